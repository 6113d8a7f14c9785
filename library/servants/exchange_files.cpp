/*
 * Carries a multi-step calculation from the master to a servant and its results back, through
 * files. kgwfsl runs in the master: for each calculation handed over it writes the set,
 * top-solution and job info files and copies the work files the servant needs. The servant picks
 * these up with kgrjsl, which reads the job info in portions, and kgrssl, which reads the sets; it
 * sends its results with kgwslo, and the master merges them with kgrslo. Writer and reader must
 * agree on header names, shapes and widths. Errors travel in errmes, and units come from a shared
 * table and are given back to it.
 */
#include "servants/exchange_files.h"

#include <algorithm>
#include <new>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/component_lists_writing.h"
#include "servants/mslave.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/fs_commands.h"
#include "utilities/opening.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"

namespace mslave {

namespace {

constexpr std::string_view kBlank4 = "    ";

// A unit from the table with the file opened on it; false (unit given back) when it cannot be.
bool open_on_new_unit(std::string_view name, std::string_view status, std::string_view kind,
                      std::int32_t& unit, std::string& errmes) {
  // False comes back in two states that callers must tell apart. With errmes set, a called routine
  // has reported the failure and the caller adds its traceback line. With errmes still empty, the
  // file was just not opened, and the caller raises its own message naming the file.
  std::string desc = "SERVNT";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) return false;
  std::int32_t opened = 0;
  opflpn(unit, trim(name), status, kind, opened, errmes);
  if (failed(errmes) || opened == 0) {
    // The unit is given back with a separate message string, so the outcome of this call cannot
    // replace what errmes already says about the failed open.
    std::string e;
    ovunit("end", unit, e);
    return false;
  }
  return true;
}

// A unit of a file being written or read here is given back when the work fails, so that a
// later attempt can open the file again.
void release(std::int32_t unit) {
  // Works in whatever state the unit is: the close is tried when a file is still connected, and
  // the unit number is given back in either case. Messages go to throwaway strings so that the
  // first failure stays in errmes.
  std::string quiet;
  if (platform::unit_connected(unit)) clseq(unit, "keep", quiet);
  std::string quiet2;
  ovunit("end", unit, quiet2);
}

// Releasing comes before the traceback line, and callers return straight afterwards. Use it when a
// called routine has already put its message in errmes.
void give_up(std::int32_t unit, std::string_view me, std::string& errmes) {
  release(unit);
  peret(me, errmes);
}

// The same after a read or write that failed here, reported by ovrerr, oveofe or ovwerr: the
// routine's own failure report follows.
void give_up_reported(std::int32_t unit, std::string_view me, std::string& errmes) {
  release(unit);
  peretm(me, errmes);
}

// The header flag picks the closing routine: clnwhf for the header files written here, clseq
// otherwise. If the close fails the unit stays in the table, so the caller still has to release
// it.
void close_and_free(std::int32_t unit, bool header, std::string& errmes) {
  if (header)
    clnwhf(unit, "keep", errmes);
  else
    clseq(unit, "keep", errmes);
  if (failed(errmes)) return;
  ovunit("end", unit, errmes);
}

// Closes the master's file on unit, copies it and opens it again on the same unit, so that the
// master's own run goes on with the same units. A failure ends with KGWFSL's traceback line.
void copy_and_reopen(std::int32_t unit, std::string_view from, std::string_view to,
                     std::string_view status, std::string_view kind, std::string_view failtext,
                     std::string& errmes) {
  // The close comes first so that everything the master has written is in the file before it is
  // copied. The unit is not given back to the table in between, because the reopening uses the
  // same number and the master goes on using it.
  clseq(unit, "keep", errmes);
  if (failed(errmes)) return peret("KGWFSL", errmes);
  ovcpfl(trim(from), trim(to), errmes);
  if (failed(errmes)) return peret("KGWFSL", errmes);
  std::int32_t opened = 0;
  opflpn(unit, trim(from), status, kind, opened, errmes);
  if (failed(errmes)) return peret("KGWFSL", errmes);
  // An open that fails without a message leaves errmes empty, so the caller's text is put there;
  // otherwise the failure would look like success to kgwfsl, which tests errmes.
  if (opened == 0) {
    errmes = std::string(failtext);
    peretm("KGWFSL", errmes);
  }
}

// Any nonzero value is stored as 1, for example 7 becomes 1. get_flag relies on this, since it
// refuses anything but 0 and 1.
void put_flag(std::int32_t unit, std::string_view header, std::int32_t value,
              std::string_view longname, std::string& errmes) {
  const std::int32_t v = value != 0 ? 1 : 0;
  putim(unit, header, std::span<const std::int32_t>(&v, 1), 1, 1, 1, 1, longname, errmes);
}

// The span's length gives both the room and the number of values written, as an n by 1 matrix, so
// the caller must pass exactly the values wanted.
void put_int(std::int32_t unit, std::string_view header, std::span<const std::int32_t> v,
             std::string_view longname, std::string& errmes) {
  const auto n = static_cast<std::int32_t>(v.size());
  putim(unit, header, v, n, 1, n, 1, longname, errmes);
}

// Reads as many values as the span holds, so the caller's size must be set beforehand and match
// what put_int or put_flag wrote. The long name read along with the data is dropped.
void get_int(std::int32_t unit, std::string_view header, std::span<std::int32_t> v,
             std::string& errmes) {
  std::string longname;
  const auto n = static_cast<std::int32_t>(v.size());
  getimc(unit, header, v, n, 1, n, 1, longname, errmes);
}

// A stored flag must be 1 or 0; anything else means the file is not what this program wrote.
bool get_flag(std::int32_t unit, std::string_view header, std::int32_t& flag,
              std::string_view badtext, std::string_view me, std::string& errmes) {
  // The flag is read into a local first, so the caller's variable changes only when the value is
  // good. On failure the error report is already complete, traceback included, which is why
  // callers just release the unit and return.
  std::int32_t v = 0;
  get_int(unit, header, std::span<std::int32_t>(&v, 1), errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  if (v != 0 && v != 1) {
    raise_internal(me, badtext, errmes);
    return false;
  }
  flag = v;
  return true;
}

void write_raw(std::int32_t unit, const platform::RecordWriter& w, std::string& errmes) {
  record_io::write_unit_record(unit, w.bytes(), errmes);
}

// Slice k counts from 1 and the slices lie one after another. With mbncol = 10 and mmsbt = 2 a
// slice has 10 * 3 = 30 values, so k = 3 covers elements 60 to 89. The vector must hold all slices
// up to k, because subspan does not check.
std::span<const float> slice_of(const ExchangeTables& t, std::int32_t k) {
  const std::size_t n = static_cast<std::size_t>(t.mbncol) * static_cast<std::size_t>(t.mmsbt + 1);
  return std::span<const float>(t.mstsol).subspan(static_cast<std::size_t>(k - 1) * n, n);
}

// The writable twin of the function above, used by kgrslo to read a servant's results straight
// into their place in mstsol. Both must compute the same layout.
std::span<float> slice_of(ExchangeTables& t, std::int32_t k) {
  const std::size_t n = static_cast<std::size_t>(t.mbncol) * static_cast<std::size_t>(t.mmsbt + 1);
  return std::span<float>(t.mstsol).subspan(static_cast<std::size_t>(k - 1) * n, n);
}

// The writers of the three exchange files end every failure with KGWFSL's traceback lines.
void write_set_file(std::int32_t i, const ExchangeTables& t, std::string& errmes) {
  std::int32_t unit = 0;
  if (!open_on_new_unit(slavesetinfofile(i), "new", "header", unit, errmes)) {
    if (failed(errmes)) return peret("KGWFSL", errmes);
    return raise_error("KGWFSL", "E-Unable to open Slave Set file", errmes);
  }
  // Counts are taken from the vectors, so these must hold just the used part. elad is written with
  // the length of ssz, and rdlnm with the length of rdtxor, so each pair needs equal lengths.
  const auto numst = static_cast<std::int32_t>(t.ssz.size());
  const auto nel = static_cast<std::int32_t>(t.stel.size());
  const auto nrd = static_cast<std::int32_t>(t.rdtxor.size());
  // Each step runs only if the one before it succeeded. The first failure therefore skips the rest
  // and reaches the single give_up at the end with its message intact.
  put_int(unit, "SSZ ", t.ssz, "SSZ - set sizes", errmes);
  if (!failed(errmes)) putim(unit, "ELAD", t.elad, numst, 1, numst, 1, "ELAD", errmes);
  if (!failed(errmes)) putcv(unit, "STEL", StrArrayIn{t.stel, 12}, nel, 1, nel, 12, "STEL", errmes);
  if (!failed(errmes)) put_int(unit, "SSMP", t.ssmp, "SSMAP", errmes);
  if (!failed(errmes)) put_int(unit, "SSIO", t.ssios, "SSIOS", errmes);
  if (!failed(errmes)) put_int(unit, "SSMS", t.ssmpst, "SSMPST", errmes);
  if (!failed(errmes)) putcv(unit, "RDTX", StrArrayIn{t.rdtxor, 1}, nrd, 1, nrd, 1, "RDTXOR", errmes);
  if (!failed(errmes)) putcv(unit, "RDLN", StrArrayIn{t.rdlnm, 70}, nrd, 1, nrd, 70, "RDLNM", errmes);
  if (!failed(errmes)) close_and_free(unit, true, errmes);
  if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
}

void write_top_solution(std::int32_t i, std::int32_t swkunit, std::int32_t cpdoac, float uval,
                        const ExchangeTables& t, std::string& errmes) {
  std::int32_t unit = 0;
  if (!open_on_new_unit(slaveswkfile(i), "new", "unformatted", unit, errmes)) {
    if (failed(errmes)) return peret("KGWFSL", errmes);
    return raise_error("KGWFSL", "E-Unable to open Slave Top-Solution file", errmes);
  }
  const auto numcvc = static_cast<std::int32_t>(t.excmp.size());
  // Counts and lists are held by reference, so the table below copies no vectors. Each entry
  // becomes one pointer-style section: the counts per condensed variable followed by the
  // components, stored end to end.
  struct Lists {
    const char* header;
    const std::vector<std::int32_t>& counts;
    const std::vector<std::int32_t>& list;
    const char* longname;
  };
  const Lists lists[] = {
      {"OREX", t.excmp, t.exlst, "Exogenous components (condensed only)"},
      {"ORND", t.endcmp, t.endlst, "Endogenous components (condensed only)"},
      {"SHCK", t.shcomp, t.shlst, "Shocked components (condensed only)"},
  };
  for (const auto& l : lists) {
    const auto n = static_cast<std::int32_t>(l.list.size());
    wrptr(unit, l.header, "ha", l.longname, numcvc, numcvc, l.counts, n, n, l.list, errmes);
    if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
  }
  // The shocks as the master's own work file has them for this run.
  ovrew(swkunit, errmes);
  if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
  // The unit is rewound first, as the search for the header must not depend on where the master
  // last stood in the file. With cpdoac set, the shocks are taken from the SHCI section instead of
  // SHOC.
  std::string buffer(4, ' ');
  posfil(swkunit, cpdoac != 0 ? "SHCI" : "SHOC", buffer, errmes);
  if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
  std::vector<float> shocks;
  try {
    // At least one element is allocated even when mmshk is 0, and the write below uses the same
    // minimum as its room.
    shocks.assign(static_cast<std::size_t>(std::max(t.mmshk, 1)), 0.0f);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peretm("KGWFSL", errmes);
  }
  std::int32_t ntot = 0;
  std::string leadbuf(4, ' ');
  r1r1bd(swkunit, t.mmshk, "MMSHK", shocks, 1, ntot, kBlank4, leadbuf, errmes);
  if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
  // The number of values read must equal the count the master holds. A difference means the work
  // file and the tables do not belong to the same state, so nothing is written from it.
  if (ntot != t.tshock) {
    release(unit);
    return raise_internal("KGWFSL", "E-N1/TSHOCK problem", errmes);
  }
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
  // SHOC is written in every case. With cpdoac set, the same values are written a second time
  // under SHCI, so a search for either header succeeds; with cpdoac 0 the loop stops after the
  // first.
  for (const char* head : {"SHOC", "SHCI"}) {
    if (std::string_view(head) == "SHCI" && cpdoac == 0) break;
    platform::RecordWriter w;
    w.put_text(head, 4);
    write_raw(unit, w, errmes);
    if (failed(errmes)) return give_up_reported(unit, "KGWFSL", errmes);
    wr1r1b(unit, std::max(t.mmshk, 1), shocks, 1, t.tshock, mmrlr, kBlank4, errmes);
    if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
  }
  putrm(unit, "UVAL", std::span<const float>(&uval, 1), 1, 1, 1, 1, "UMA28", errmes);
  if (!failed(errmes)) close_and_free(unit, false, errmes);
  if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
}

void write_job_info(std::int32_t i, std::string_view cmffile, std::int32_t ksint,
                    std::int32_t ksinta, double fracbefore, double fraclength, double fracend,
                    std::int32_t use48, std::int32_t reusepivots, std::int32_t lhsnz1,
                    std::int32_t mmnz, std::int32_t mmnz1, std::int32_t mmnz2,
                    std::int32_t cpdoac, std::int32_t psp1, const ExchangeTables& t,
                    std::string& errmes) {
  std::int32_t unit = 0;
  if (!open_on_new_unit(slavejobinfofile(i), "new", "unformatted", unit, errmes)) {
    if (failed(errmes)) return peret("KGWFSL", errmes);
    return raise_error("KGWFSL", "E-Unable to open Slave Job Info file", errmes);
  }
  // The name is padded to namelen and stored as one element of 512 characters. kgrjsl reads it
  // back with the same width under the action "cmffile".
  const std::string cmf[1] = {pad(cmffile, namelen)};
  putcv(unit, "MCMF", StrArrayIn{cmf, 512}, 1, 1, 1, 512, "Master Command file name", errmes);
  // LHSNZ1 is passed on only when use48 and reusepivots are both set. With use48 = 1 and
  // reusepivots = 0, for instance, 0 is stored whatever lhsnz1 holds.
  const std::int32_t nz1 = (use48 != 0 && reusepivots != 0) ? lhsnz1 : 0;
  if (!failed(errmes)) put_int(unit, "LNZ1", std::span<const std::int32_t>(&nz1, 1), "LHSNZ1", errmes);
  const std::int32_t sizes[3] = {mmnz, mmnz1, mmnz2};
  if (!failed(errmes)) put_int(unit, "NZBG", sizes, "LHSNZ1", errmes);
  if (!failed(errmes))
    put_flag(unit, "US48", use48, "USE48 - true if value is 1, false if value is 0", errmes);
  const std::int32_t ks[2] = {ksint, ksinta};
  if (!failed(errmes)) put_int(unit, "KSNT", ks, "KSINT", errmes);
  if (!failed(errmes)) {
    // The three fractions are doubles and go out as raw records: one with the four-character
    // header, then one with four blanks and 3 * 8 = 24 bytes of data. kgrjsl takes this record
    // apart in the same order, so a change here needs the same change there.
    platform::RecordWriter head;
    head.put_text("SIDN", 4);
    write_raw(unit, head, errmes);
    platform::RecordWriter body;
    body.put_text(kBlank4, 4);
    body.put_f64(fracbefore);
    body.put_f64(fraclength);
    body.put_f64(fracend);
    if (!failed(errmes)) write_raw(unit, body, errmes);
    if (failed(errmes)) return give_up_reported(unit, "KGWFSL", errmes);
  }
  if (!failed(errmes))
    put_flag(unit, "CPDA", cpdoac, "CPDOAC - true if value is 1, false if value is 0", errmes);
  if (!failed(errmes))
    put_flag(unit, "PSP1", psp1, "DoRaverazPass1 - true if value is 1, false if value is 0",
             errmes);
  if (!failed(errmes)) {
    // Calculation 1 has its results in cumcol, the others in their slice of mstsol. The two have
    // different first dimensions, mmnrow and mbncol, so array and dimension must be chosen
    // together. The part written is the same for both: totrow rows and nsubto + 1 columns, for
    // example 3 columns when nsubto is 2.
    const bool first = i == 1;
    putrm(unit, "MSTS", first ? std::span<const float>(t.cumcol) : slice_of(t, i),
          first ? t.mmnrow : t.mbncol, t.mmsbt + 1, t.totrow, t.nsubto + 1,
          "Endogenous results from first step (inc subtotals)", errmes);
  }
  if (!failed(errmes))
    put_flag(unit, "P2L2", t.piv2lh2valid,
             "PIV2LH2Valid - true if value is 1, false if value is 0", errmes);
  if (!failed(errmes)) close_and_free(unit, false, errmes);
  if (failed(errmes)) return give_up(unit, "KGWFSL", errmes);
}

}  // namespace

void kgwfsl(std::string_view caller, std::string_view cmffile, std::int32_t swkunit,
            std::string_view swkfile, std::int32_t sbtunit, std::int32_t sbtopen,
            std::int32_t slcop, std::int32_t slcunit, std::string_view slcfile,
            std::int32_t iwkopen, std::int32_t iwkunit, std::string_view iwkfile,
            std::int32_t ensopen, std::int32_t ensunit, std::string_view ensfile,
            std::int32_t pnsopen, std::int32_t pnsunit, std::string_view pnsfile,
            std::int32_t pwkunit, std::string_view pwkfile, std::int32_t axsunit,
            std::int32_t axtunit, std::string_view axsname, std::string_view axtname,
            std::int32_t ksint, std::int32_t ksinta, double fracbefore, double fraclength,
            double fracend, float uval, std::int32_t use48, std::int32_t reusepivots,
            std::int32_t lhsnz1, std::int32_t mmnz, std::int32_t mmnz1, std::int32_t mmnz2,
            std::int32_t cpdoac, std::int32_t doraverazpass1, const ExchangeTables& tables,
            std::string& errmes) {
  // The echo setting is saved here, switched off while the files are made, and put back after the
  // loop.
  std::int32_t echo = 0;
  ovefo(echo, errmes);
  if (failed(errmes)) return peret("KGWFSL", errmes);
  ovsefo(0, errmes);
  if (failed(errmes)) return peret("KGWFSL", errmes);
  // Gives the trimmed file suffix for a code. A failure shows only in errmes, so callers test that
  // before using a name built from the result.
  auto suffix = [&](std::string_view code) {
    std::string s;
    std::int32_t len = 0;
    ovsuf(code, s, len, errmes);
    return trim(s);
  };
  // The file writers and copy_and_reopen end their failures with this routine's traceback.
  for (std::int32_t i = 1; i <= 3; ++i) {
    // The three passes stand for the three multi-step calculations. Those not assigned to a
    // servant need no files and are passed over.
    if (dokmstslbyslave(i) == 0) continue;
    if (slcop == 0) return raise_internal("KGWFSL", "E-Expect SLCOP to be true", errmes);
    copy_and_reopen(slcunit, slcfile, slaveslcinfofile(i), "wro", "header",
                    "E-Could not reopen SLC file", errmes);
    if (failed(errmes)) return;
    std::int32_t positioned = 0;
    // After the reopening the SLC file is moved to its end, so that what the master writes next
    // follows the existing contents. Not getting there counts as an internal error.
    endseq(slcunit, "header", positioned, errmes);
    if (failed(errmes)) return peret("KGWFSL", errmes);
    if (positioned == 0)
      return raise_internal("KGWFSL", "E-Could not go to end of SLC file", errmes);

    write_set_file(i, tables, errmes);
    if (failed(errmes)) return;
    write_top_solution(i, swkunit, cpdoac, uval, tables, errmes);
    if (failed(errmes)) return;

    // The Command file is copied by name alone; no unit for it is handed to this routine, so there
    // is nothing to close and reopen.
    ovcpfl(trim(cmffile), trim(slavecmffile(i)), errmes);
    if (failed(errmes)) return peret("KGWFSL", errmes);

    // The caller's code decides which pair of files is copied: "kg" takes the suffixes for axs and
    // axt, "dv" those for dvs and dvt. The same suffix is put on the master's name and on the
    // copy's name.
    const std::string c = trim(caller);
    if (c != "kg" && c != "dv")
      return raise_internal("KGWFSL", "E-Unexpected CALLER:" + c, errmes);
    const std::string sufs = suffix(c == "kg" ? "axs" : "dvs");
    if (failed(errmes)) return peret("KGWFSL", errmes);
    copy_and_reopen(axsunit, trim(axsname) + sufs, trim(slavexsfile(i)) + sufs, "old",
                    "unformatted", "E-Could not reopen AXS/DVS file", errmes);
    if (failed(errmes)) return;
    const std::string suft = suffix(c == "kg" ? "axt" : "dvt");
    if (failed(errmes)) return peret("KGWFSL", errmes);
    copy_and_reopen(axtunit, trim(axtname) + suft, trim(slavextfile(i)) + suft, "old",
                    "unformatted", "E-Could not reopen AXT/DVT file", errmes);
    if (failed(errmes)) return;

    write_job_info(i, cmffile, ksint, ksinta, fracbefore, fraclength, fracend, use48,
                   reusepivots, lhsnz1, mmnz, mmnz1, mmnz2, cpdoac, doraverazpass1, tables,
                   errmes);
    if (failed(errmes)) return;

    if (sbtopen != 0) {
      const std::string swksuf = suffix("swk"), sbtsuf = suffix("sbt");
      if (failed(errmes)) return peret("KGWFSL", errmes);
      // No SBT name is passed in. It is derived from the SWK file's name by exchanging the suffix,
      // so the two files must share the rest of their name.
      std::string sbtname(namelen, ' ');
      ovchsf(pad(trim(swkfile), namelen), swksuf, sbtsuf, sbtname, errmes);
      if (failed(errmes)) return peret("KGWFSL", errmes);
      copy_and_reopen(sbtunit, sbtname, slavesbtfile(i), "old", "unformatted",
                      "E-Could not reopen SBT file", errmes);
      if (failed(errmes)) return;
    }
    copy_and_reopen(pwkunit, pwkfile, slavepwkfile(i), "wro", "unformatted",
                    "E-Could not reopen PWK file", errmes);
    if (failed(errmes)) return;
    struct Work {
      std::int32_t open, unit;
      std::string_view name;
      const OvArray<std::string, 1>& copy;
      const char* failtext;
    };
    // These three files may not be in use in a given run, so each is copied only when its open
    // flag is set. The PWK file above has no such flag and is copied for every servant. The copy
    // member refers to the whole table of names, indexed by i in the loop.
    const Work works[] = {{iwkopen, iwkunit, iwkfile, slaveiwkfile, "E-Could not reopen IWK file"},
                          {ensopen, ensunit, ensfile, slaveensfile, "E-Could not reopen ENS file"},
                          {pnsopen, pnsunit, pnsfile, slavepnsfile, "E-Could not reopen PNS file"}};
    for (const auto& w : works) {
      if (w.open == 0) continue;
      copy_and_reopen(w.unit, w.name, w.copy(i), "wro", "unformatted", w.failtext, errmes);
      if (failed(errmes)) return;
    }
  }
  ovsefo(echo, errmes);
  if (failed(errmes)) return peret("KGWFSL", errmes);
}

// Each call opens the file, reads one portion and closes it, so the portions can be fetched
// separately. Arguments outside the chosen portion keep their values. "cmffile" changes none of
// the arguments but sets mastercmffile. For "rest", tables.cumcol must already have room for
// mmnrow by mmsbt + 1 values.
void kgrjsl(std::string_view action, std::int32_t totrow, std::int32_t& ksint,
            std::int32_t& ksinta, double& fracbefore, double& fraclength, double& fracend,
            std::int32_t& lhsnz1, std::int32_t& use48, std::int32_t& mmnz, std::int32_t& mmnz1,
            std::int32_t& mmnz2, std::int32_t& cpdoac, std::int32_t& doraverazpass1,
            ExchangeTables& tables, std::string& errmes) {
  constexpr std::string_view me = "KGRJSL";
  // Two settings, those behind oveha and ovefo, are saved and switched off for the reading. They
  // are put back at the end of the routine, after the file is closed.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovseha("off", errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t echo = 0;
  ovefo(echo, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovsefo(0, errmes);
  if (failed(errmes)) return peret(me, errmes);
  const std::string act = trim(action);
  // The action is checked before a unit is taken, so this return has nothing to release.
  if (act != "cmffile" && act != "ksint" && act != "rest" && act != "psp1")
    return raise_internal(me, "E-Unexpected ACTION: " + act, errmes);
  std::int32_t unit = 0;
  if (!open_on_new_unit(thisslavejobinfofile, "old", "unformatted", unit, errmes)) {
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Unable to open Slave Job file", errmes);
  }
  if (act == "psp1") {
    if (!get_flag(unit, "PSP1", doraverazpass1, "E-Unexpected integer value for MasterDoRaverazPass1",
                  me, errmes))
      return release(unit);
  }
  if (act == "cmffile") {
    std::string cmf[1] = {std::string(namelen, ' ')};
    std::string longname;
    getcvc(unit, "MCMF", StrArrayOut{cmf, 512}, 1, 1, 1, 512, longname, errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
    mastercmffile = pad(cmf[0], namelen);
  }
  // "rest" includes the whole of "ksint", so a servant asking for "rest" also gets the step
  // numbers and the fractions again.
  if (act == "rest" || act == "ksint") {
    std::int32_t ks[2] = {0, 0};
    get_int(unit, "KSNT", ks, errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
    ksint = ks[0];
    ksinta = ks[1];
    std::string buffer(4, ' ');
    posfil(unit, "SIDN", buffer, errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
    std::vector<std::uint8_t> rec;
    std::string iomsg;
    int ios = platform::unit_read_record(unit, rec, iomsg);
    platform::RecordReader rd(rec);
    std::string lead;
    double f[3] = {0.0, 0.0, 0.0};
    // ios keeps the first failure: once it is nonzero the remaining fields are not read. A record
    // too short for its fields is thus caught here as well as a failed read.
    if (ios == 0) ios = rd.get_text(lead, 4);
    for (double& x : f)
      if (ios == 0) ios = rd.get_f64(x);
    // End of file has its own report; other failures are reported with the system's message. The
    // fractions are handed to the caller only after both tests, so a failed read leaves them
    // unchanged.
    if (ios == platform::iostat_eof) {
      oveofe(unit, errmes);
      return give_up_reported(unit, me, errmes);
    }
    if (ios != 0) {
      ovrerr(unit, ios, iomsg, errmes);
      return give_up_reported(unit, me, errmes);
    }
    fracbefore = f[0];
    fraclength = f[1];
    fracend = f[2];
  }
  if (act == "rest") {
    // CPDA is asked for before LNZ1, although write_job_info writes it later. The reading
    // therefore depends on finding data by header, not on its position in the file.
    if (!get_flag(unit, "CPDA", cpdoac, "E-Unexpected integer value for MasterCPDOAC", me, errmes))
      return release(unit);
    get_int(unit, "LNZ1", std::span<std::int32_t>(&lhsnz1, 1), errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
    std::int32_t sizes[3] = {0, 0, 0};
    get_int(unit, "NZBG", sizes, errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
    mmnz = sizes[0];
    mmnz1 = sizes[1];
    mmnz2 = sizes[2];
    if (!get_flag(unit, "US48", use48, "E-Unexpected value for USE48", me, errmes))
      return release(unit);
    std::string longname;
    // The values go into cumcol whichever calculation this is, even when the master took them from
    // mstsol. The room is this program's own mmnrow, while totrow and nsubto must match what the
    // master wrote.
    getrmc(unit, "MSTS", tables.cumcol, tables.mmnrow, tables.mmsbt + 1, totrow,
           tables.nsubto + 1, longname, errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
    if (!get_flag(unit, "P2L2", tables.piv2lh2valid, "E-Unexpected value for PIV2LH2", me, errmes))
      return release(unit);
  }
  close_and_free(unit, false, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovseha(trim(eha), errmes);
  if (!failed(errmes)) ovsefo(echo, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

void kgrssl(ExchangeTables& t, std::string& errmes) {
  constexpr std::string_view me = "KGRSSL";
  std::int32_t unit = 0;
  if (!open_on_new_unit(thisslavesetinfofile, "old", "header", unit, errmes)) {
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Unable to open Slave Set file", errmes);
  }
  get_int(unit, "SSZ ", t.ssz, errmes);
  if (!failed(errmes)) get_int(unit, "ELAD", t.elad, errmes);
  std::int64_t nel = 0;
  // The number of elements is asked of the file before reading, as the vector has to be sized
  // first. With no elements, stel becomes empty and the read is skipped.
  if (!failed(errmes)) hahmd1(unit, "STEL", nel, errmes);
  if (failed(errmes)) return give_up(unit, me, errmes);
  // The pool takes the master's elements, however many there are.
  t.stel.assign(static_cast<std::size_t>(nel), std::string(12, ' '));
  std::string longname;
  const auto n = static_cast<std::int32_t>(nel);
  if (n > 0) getcvc(unit, "STEL", StrArrayOut{t.stel, 12}, n, 1, n, 12, longname, errmes);
  if (failed(errmes)) return give_up(unit, me, errmes);
  std::int32_t found = 0, nmap = 0;
  // The length of the subset map is asked for first. The vector gets at least one element for the
  // read and is then cut to the true length, so an empty map ends as an empty vector.
  rhmdv2(unit, "ha", "SSMP", 1, found, nmap, errmes);
  if (failed(errmes)) return give_up(unit, me, errmes);
  t.ssmp.assign(static_cast<std::size_t>(std::max(nmap, 1)), 0);
  if (nmap > 0) {
    getimc(unit, "SSMP", t.ssmp, nmap, 1, nmap, 1, longname, errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
  }
  t.ssmp.resize(static_cast<std::size_t>(nmap));
  get_int(unit, "SSIO", t.ssios, errmes);
  if (!failed(errmes)) get_int(unit, "SSMS", t.ssmpst, errmes);
  const auto nrd = static_cast<std::int32_t>(t.rdtxor.size());
  // Each entry is set to a single blank first, which gives it the one-character width used in the
  // read.
  for (auto& s : t.rdtxor) s = " ";
  if (!failed(errmes) && nrd > 0)
    getcvc(unit, "RDTX", StrArrayOut{t.rdtxor, 1}, nrd, 1, nrd, 1, longname, errmes);
  if (!failed(errmes)) close_and_free(unit, false, errmes);
  if (failed(errmes)) return give_up(unit, me, errmes);
}

void kgwslo(std::int32_t numcp, const ExchangeTables& t, std::string& errmes) {
  constexpr std::string_view me = "KGWSLO";
  // The calculation this servant does, counted from 1, selects both the slice of mstsol and the
  // entry of ucmemud.
  const std::int32_t k = thisslavekmstsl;
  std::int32_t unit = 0;
  if (!open_on_new_unit(thisslaveoutputfile, "new", "header", unit, errmes)) {
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Unable to open Slave Output file", errmes);
  }
  putrm(unit, "MSTS", slice_of(t, k), t.mbncol, t.mmsbt + 1, t.tbcol, t.nsubto + 1,
        olderslaveoutput != 0 ? "MSTSOL results from slave" : "MSTSOL results from servant",
        errmes);
  // The older form of the file ends after the solution values. kgrslo stops at the same point
  // under the same flag, so master and servant must have the same setting.
  if (!failed(errmes) && olderslaveoutput != 0) {
    close_and_free(unit, true, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  if (!failed(errmes))
    putrm(unit, "MXRR", t.maxresidrat, 3, 1, 3, 1,
          "MaxResidRatxWholeSim results (x=1,2,3) from servant", errmes);
  if (failed(errmes)) return give_up(unit, me, errmes);
  // kgrslo looks for UCMX under the same test, so numcp must be positive on both sides or on
  // neither.
  if (numcp > 0) {
    const auto& uc = t.ucmemud[k - 1];
    // The values must exist by now, since the master will expect them. The name in the message
    // comes from 4 + k: k = 1 gives UcmemUD5 and k = 3 gives UcmemUD7.
    if (!uc) {
      release(unit);
      return raise_internal(me, "E-Expect UcmemUD" + std::to_string(4 + k) + " to be allocated", errmes);
    }
    const auto n = static_cast<std::int32_t>(uc->size());
    putrm(unit, "UCMX", *uc, n, 1, n, 1,
          k == 1 ? "UcmemUD5 results from servant" : "UcmemUD7 results from servant", errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
  }
  close_and_free(unit, true, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

void kgrslo(std::int32_t i, std::int32_t numcp, ExchangeTables& t, std::string& errmes) {
  constexpr std::string_view me = "KGRSLO";
  std::int32_t unit = 0;
  if (!open_on_new_unit(slaveoutputfile(i), "old", "header", unit, errmes)) {
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Unable to open Slave Output file", errmes);
  }
  std::string longname;
  // Servant i's results replace slice i of mstsol, leaving the other calculations alone. mstsol
  // must have its full size before the call.
  getrmc(unit, "MSTS", slice_of(t, i), t.mbncol, t.mmsbt + 1, t.tbcol, t.nsubto + 1, longname,
         errmes);
  if (failed(errmes)) return give_up(unit, me, errmes);
  if (olderslaveoutput != 0) {
    close_and_free(unit, false, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  float r[3] = {0.0f, 0.0f, 0.0f};
  getrmc(unit, "MXRR", r, 3, 1, 3, 1, longname, errmes);
  if (failed(errmes)) return give_up(unit, me, errmes);
  // The ratios are merged by taking the larger value, not overwritten. If the master holds 0.2 and
  // the servant sends 0.5, 0.5 is kept; a servant's 0.1 would change nothing. The order in which
  // servants are read therefore does not matter.
  for (int k = 0; k < 3; ++k) t.maxresidrat[k] = std::max(t.maxresidrat[k], r[k]);
  if (numcp > 0) {
    auto& uc = t.ucmemud[i - 1];
    // Space is made on first use, with ducmemudx values and never a negative count. If the entry
    // already exists, its own size is used for the read instead.
    if (!uc) {
      try {
        uc.emplace(static_cast<std::size_t>(std::max(t.ducmemudx, 0)), 0.0f);
      } catch (const std::bad_alloc&) {
        ovaerr(5014, errmes);
        return peretm(me, errmes);
      }
    }
    const auto n = static_cast<std::int32_t>(uc->size());
    getrmc(unit, "UCMX", *uc, n, 1, n, 1, longname, errmes);
    if (failed(errmes)) return give_up(unit, me, errmes);
  }
  close_and_free(unit, false, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

}  // namespace mslave
