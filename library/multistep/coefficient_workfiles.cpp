// Copies of the coefficient values of an earlier moment: the start of the subinterval, the
// moment the coefficient memory is lent to the factorisation, and the start of the current step
// for the update of the next one.
#include "multistep/coefficient_workfiles.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "headerarray/finding.h"
#include "headerarray/matrix_reading.h"
#include "headerarray/matrix_writing.h"
#include "headerarray/real_reading.h"
#include "headerarray/real_writing.h"
#include "headerarray/workfile_arrays.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "cmdfile/end_of_run.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/storage_copies.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/sections.h"

namespace {

// Gives the header under which a coefficient's array is stored, for example "0042" for 42. Writing
// and reading must both use it to find the same array.
std::string four_digits(std::int32_t i) {
  std::string s = std::to_string(i);
  return std::string(4 - std::min<std::size_t>(4, s.size()), '0') + s;
}

// The seven sizes of coefficient i and the first of its sets in csstn.
Sizes7 sizes_of(std::int32_t i, const TableArray<std::int32_t>& csnind,
                const TableArray<std::int32_t>& csstn, const TableArray<std::int32_t>& ssz,
                std::int64_t& n) {
  // The start is found by adding up the set counts of the earlier coefficients: with csnind of 2
  // and 3, the second one's sets begin at csstn(3). n ends as the number of values, which is 1
  // without sets and 0 if a set is empty.
  std::int64_t at = 1;
  for (std::int32_t k = 1; k < i; ++k) at += csnind(k);
  Sizes7 s{1, 1, 1, 1, 1, 1, 1};
  n = 1;
  for (std::int32_t k = 0; k < csnind(i); ++k) {
    s[static_cast<std::size_t>(k)] = ssz(csstn(at + k));
    n *= s[static_cast<std::size_t>(k)];
  }
  return s;
}

// The pools grown (never shrunk) so that a coefficient of n reals or n integers fits from 1.
bool room(bool real, std::int64_t n, std::string& errmes) {
  // An empty coefficient still asks for one element. The pool of the other type is asked for one
  // as well, so both exist when they are passed together to ssctri or ssritc.
  const auto want = static_cast<std::int32_t>(std::max<std::int64_t>(n, 1));
  dvinc4::allrcm("?", real ? want : 1, errmes);
  if (!failed(errmes)) dvinc4::allicm("?", real ? 1 : want, errmes);
  return !failed(errmes);
}

// The current SLC file, closed, opened again for writing and positioned at its end.
void to_slc_end(std::string_view me, std::int32_t unit, std::string_view name,
                std::string& errmes) {
  clseq(unit, "keep", errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t opened = 0;
  opflpn(unit, trim(name), "wro", "unformatted", opened, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!opened) return raise_internal(me, "E-Unable to open current SLC file for repositioning", errmes);
  std::int32_t positioned = 0;
  endseq(unit, "header", positioned, errmes);
  // Whatever endseq reported is cleared, so that an error and a plain failure to position end in
  // the same message.
  if (failed(errmes) || !positioned) {
    errmes.clear();
    return raise_internal(me, "E-Could not go to end of SLC file", errmes);
  }
}

}  // namespace

// Works in three stages: act, cfhtp and ksint decide which file is used and how it is made ready,
// one loop then moves the coefficients in either direction, and the file is finally closed or put
// back in position. The skip tests in the loop must give the same result for writing and reading,
// or a header will be looked for that was not written.
void kgrwcv(std::string_view caller, char act, char cfhtp, std::int32_t unit,
            std::string_view name, std::int32_t ksint, std::int32_t iwkun, std::int32_t /*mmncs*/,
            std::int32_t numcs, const TableArray<std::string>& csnam,
            const TableArray<std::int32_t>& csnind, const TableArray<std::int32_t>& csstn,
            const TableArray<std::int32_t>& csow, const TableArray<std::string>& cstp,
            const TableArray<std::int32_t>& cswkst, const TableArray<std::string>& csraveraz,
            TableArray<std::string>& cscalc, std::int32_t /*mmnst*/,
            const TableArray<std::int32_t>& ssz, std::int32_t /*mmnrd*/, std::int32_t numrd,
            TableArray<std::string>& rdtxor, TableArray<std::string>& rdlnm, std::int32_t echo1,
            std::int32_t& uwkopen, std::span<const std::int32_t> debg, std::string& errmes) {
  constexpr std::string_view me = "KGRWCV";
  if (cfhtp != 'b' && cfhtp != 'u') return raise_internal(me, "E-Unexpected CFHTP", errmes);
  if (act != 'w' && act != 'r') return raise_internal(me, "E-Unexpected ACT", errmes);
  // For the first subinterval the starting values are read from the SLC file, so there is nothing
  // to write to the Interval Work file.
  if (act == 'w' && cfhtp == 'b' && ksint == 1) return raise_internal(me, "E-Should not be called here", errmes);
  // For callers other than "dv", the pool is only a staging area: each coefficient passes through
  // it from position 1. For "dv", the values live in the pool at cswkst(i) and are written or read
  // in place.
  const bool kg = caller != "dv";
  auto say = [&](std::string_view msg, bool always) {
    if (always || echo1) ovto(msg, errmes);
    return !failed(errmes);
  };
  std::int32_t un = unit;
  bool fromslc = false, currentslc = false;
  if (cfhtp == 'b' && ksint > 1) {
    un = iwkun;
    if (!say(act == 'w' ? R"(\n (Writing the Interval Work file.))" : R"(\n (Reading the Interval Work file.))", false))
      return peret(me, errmes);
    ovrew(un, errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if (cfhtp == 'b') {
    fromslc = true;
    std::string ln;
    // The current SLC file is still being written, so it is closed and opened again as an old file
    // before it can be read. currentslc makes sure that it is returned to its end afterwards.
    if (unit == kgslc1_unit()) {
      currentslc = true;
      clnwhf(unit, "keep", errmes);
      if (failed(errmes)) return peret(me, errmes);
      std::int32_t opened = 0;
      opflpn(unit, trim(name), "old", "unformatted", opened, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!opened) return raise_internal(me, "E-Unable to re-open current SLC file", errmes);
      if (!say(R"(\n (Reading pre-sim values from the current SLC file.))", true)) return peret(me, errmes);
    } else {
      if (!say(R"(\n (Reading pre-sim values from the old SLC file.))", true)) return peret(me, errmes);
      ovrew(unit, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (numrd > 0) {
        getcvc(unit, "RDTX", StrArrayOut{rdtxor.span(), 1}, numrd, 1, numrd, 1, ln, errmes);
        if (failed(errmes)) return peret(me, errmes);
        getcvc(unit, "RDLN", StrArrayOut{rdlnm.span(), 70}, numrd, 1, numrd, 70, ln, errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
    }
    if (numcs > 0) {
      // Fetched before the loop because the flags must describe the file being read: the loop
      // passes over coefficients marked "n" there.
      getcvc(unit, "CSCL", StrArrayOut{cscalc.span(), 1}, numcs, 1, numcs, 1, ln, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    // Reading the arrays above moved the file on, so it goes back to the start before the
    // coefficients are read.
    ovrew(unit, errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if (act == 'w') {
    // The setting is saved, set to 0 for the open alone, and put back before the result of the
    // open is examined.
    std::int32_t echo = 0;
    ovefo(echo, errmes);
    if (!failed(errmes)) ovsefo(0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t opened = 0;
    opflpn(unit, trim(name), "new", "unformatted", opened, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovsefo(echo, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!opened) return raise_error(me, "E-Unable to open UW file", errmes);
    // Marks the Update Work file as open from here until the read with cfhtp 'u' closes it and
    // resets the mark to 0.
    uwkopen = 1;
    if (!say(R"(\n (Writing the Update Work file.))", false)) return peret(me, errmes);
  } else {
    if (!say(R"(\n (Reading the Update Work file.))", false)) return peret(me, errmes);
    ovrew(unit, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }

  std::string echo(5, ' ');
  oveha(echo, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (failed(errmes)) return peret(me, errmes);
  for (std::int32_t i = 1; i <= numcs; ++i) {
    const bool real = pad(cstp(i), 1)[0] == 'r';
    // Only reals may have values kept outside memory, which a nonzero csow indicates. This stops
    // an integer coefficient before the next line would pass over it silently.
    if (!real && csow(i) != 0) return raise_internal(me, "E-Integers should be in memory", errmes);
    if (csow(i) != 0 || trim(csraveraz(i)) == "y") continue;
    // The old contents in memory are left as they are for a coefficient that the SLC file marks
    // "n".
    if (fromslc && trim(cscalc(i)) == "n") continue;
    std::int64_t n = 0;
    const Sizes7 s = sizes_of(i, csnind, csstn, ssz, n);
    const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
    const std::string header = four_digits(i);
    const std::int32_t pos = kg ? 1 : cswkst(i);
    // Must come before the spans below are taken, since enlarging a pool may move its storage.
    if (kg && !room(real, n, errmes)) return peret(me, errmes);
    std::string ln;
    if (real) {
      std::span<float> at = dvinc4::RCMEM.span().subspan(static_cast<std::size_t>(pos - 1));
      if (act == 'w') {
        // ssctri brings the coefficient's values into the pool before they are written. On the
        // read side ssritc does the reverse, and only after the read has succeeded, so a failed
        // read does not overwrite the stored values.
        if (kg) {
          ssctri(i, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
        put7r(un, header, at, s, ones, s, pad(csnam(i), 12), 0, 0, errmes);
      } else {
        std::vector<float> work(1, 0.0f);
        fgtr7c(un, header, at, s, ones, s, 0, ln, 1, work, 1, errmes);
        if (!failed(errmes) && kg)
          ssritc(i, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
      }
    } else {
      std::span<std::int32_t> at = dvinc4::ICMEM.span().subspan(static_cast<std::size_t>(pos - 1));
      if (act == 'w') {
        if (kg) {
          ssctri(i, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
        // Integer arrays are handled as matrices, so only the first two sizes are passed on.
        putim(un, header, at, s[0], s[1], s[0], s[1], std::string(70, ' '), errmes);
      } else {
        getimc(un, header, at, s[0], s[1], s[0], s[1], ln, errmes);
        if (!failed(errmes) && kg)
          ssritc(i, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
      }
    }
    if (failed(errmes)) return peret(me, errmes);
  }
  // The Update Work file serves for one read. It is deleted on closing unless the debug option is
  // set, and the next write opens a new one.
  if (cfhtp == 'u' && act == 'r') {
    // Debug option 124: keep the work files.
    const bool keep = debg.size() >= 124 && debg[123] != 0;
    clseq(unit, keep ? "keep" : "delete", errmes);
    if (failed(errmes)) return peret(me, errmes);
    uwkopen = 0;
  }
  // Later output is appended to this file, so it must not be left where the reading stopped.
  if (currentslc) {
    to_slc_end(me, unit, name, errmes);
    if (failed(errmes)) return;
  }
  ovseha(trim(echo), errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Stores the values of each coefficient with a positive dwkpos, either on the direct-access Data
// Work file or in memarr. They come from a file written earlier when docbc is 0, from cwkun when
// csow is nonzero, and otherwise from the pool.
void kgwdwk(std::string_view caller, std::int32_t cwkun, std::int32_t docbc, std::int32_t slcun,
            std::string_view slcname, std::int32_t ksint, std::int32_t iwkun,
            std::int32_t dwkun, bool daflag, std::span<float> memarr, std::int32_t numcs,
            const TableArray<std::int32_t>& csnind, const TableArray<std::int32_t>& csstn,
            const TableArray<std::int32_t>& dwkpos, const TableArray<std::int32_t>& cswkst,
            const TableArray<std::int32_t>& csow, std::int32_t /*mmnst*/,
            const TableArray<std::int32_t>& ssz, std::int32_t mmrecl, std::int32_t echo1,
            std::string& errmes) {
  constexpr std::string_view me = "KGWDWK";
  if (echo1) {
    ovto(daflag ? R"(\n (Writing the Data Work file.))"
                : R"(\n (Storing coefficient values for update at next step.))",
         errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  const bool kg = caller != "dv";
  // Used only when docbc is 0. The values from the start of the first subinterval are on the SLC
  // file, those of later ones on the Interval Work file.
  const std::int32_t source = ksint == 1 ? slcun : iwkun;
  if (docbc == 0) {
    std::string echo(5, ' ');
    oveha(echo, errmes);
    if (!failed(errmes)) ovseha("off", errmes);
    if (!failed(errmes)) ovrew(source, errmes);
    if (!failed(errmes)) ovseha(trim(echo), errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  for (std::int32_t i = 1; i <= numcs; ++i) {
    // Zero is what kgdwkpos gives a coefficient that needs no storage for the update.
    if (dwkpos(i) <= 0) continue;
    std::int64_t n = 0;
    const Sizes7 s = sizes_of(i, csnind, csstn, ssz, n);
    // Declared outside the branches because values may point into it until the store at the end of
    // the pass. When the values are in the pool, it stays empty and values views the pool
    // directly, which saves a copy.
    std::vector<float> heap;
    std::span<const float> values;
    if (docbc == 0 || csow(i) != 0) {
      try {
        heap.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0.0f);
      } catch (const std::bad_alloc&) {
        ovaerr(5014, errmes);
        return peret(me, errmes);
      }
      if (docbc == 0) {
        std::string ln;
        std::vector<float> work(1, 0.0f);
        fgtr7c(source, four_digits(i), heap, s, ones, s, 0, ln, 1, work, 1, errmes);
      } else {
        // Here cswkst(i) is a position on the unit cwkun, whereas in the branch below it is a
        // position in the pool.
        r7rdc(cwkun, cswkst(i), s, heap, ones, s, errmes);
      }
      if (failed(errmes)) return peret(me, errmes);
      values = heap;
    } else {
      const std::int32_t pos = kg ? 1 : cswkst(i);
      if (kg) {
        if (!room(true, n, errmes)) return peret(me, errmes);
        ssctri(i, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
      // The last element used is n + pos - 1, so 12 values from position 5 need a pool of at least
      // 16. The check comes before subspan, whose range must lie inside the pool.
      if (dvinc4::DRCMEM < n + pos - 1) return raise_internal(me, "E-RCMEM size error", errmes);
      values = dvinc4::RCMEM.span().subspan(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(n));
    }
    if (daflag) {
      // dwkpos(i) is a record number on the file but a 1-based element position in memarr, so the
      // positions must have been laid out for the destination that daflag selects.
      wr7rm(dwkun, "dir", "    ", dwkpos(i), s, values, ones, s, mmrecl, errmes);
    } else {
      // With dwkpos 21 and 10 values, memarr must hold at least 30 elements.
      if (memarr.size() < static_cast<std::size_t>(dwkpos(i) - 1 + n))
        return raise_internal(me, "E-Array in memory too small", errmes);
      oveqar(s, values, memarr.subspan(static_cast<std::size_t>(dwkpos(i) - 1)), ones, s, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
  }
  // Only the SLC file needs this, as more will be written to its end; the Interval Work file is
  // left where the reading stopped.
  if (docbc == 0 && ksint == 1) {
    to_slc_end(me, slcun, slcname, errmes);
    if (failed(errmes)) return;
  }
}

// Gives each coefficient with CSIUFM "y" and CSRAVERAZ other than "y" a run of consecutive
// records, starting at 1. Coefficients that need 3 and 2 records get positions 1 and 4, and the
// next would start at 6.
void kgdwkpos(std::int32_t mmrecl, std::string& errmes) {
  using namespace dvinc1;
  std::int64_t next = 1;
  for (std::int32_t i = 1; i <= NUMCS; ++i) {
    // Set first, so that a coefficient passed over below has no position left from an earlier call
    // and kgwdwk skips it.
    DWKPOS(i) = 0;
    if (trim(CSIUFM(i)) != "y" || trim(CSRAVERAZ(i)) == "y") continue;
    std::int64_t n = 0;
    const Sizes7 s = sizes_of(i, CSNIND, CSSTN, dvinc5::SSZ, n);
    // next is kept in 64 bits so that it can be compared before it is narrowed. Only starting
    // records are tested here, not the last record of a coefficient.
    if (next > std::numeric_limits<std::int32_t>::max())
      return raise_internal("KGDWKPOS", "E-Data Work file records out of range", errmes);
    DWKPOS(i) = static_cast<std::int32_t>(next);
    // The number of records depends on mmrecl, so kgwdwk must be given the same record length.
    // With a shorter one, a coefficient would run into the records of the next.
    next += direct_record_count(s, mmrecl);
  }
}
