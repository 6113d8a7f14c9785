// The LU file of a simulation, in the header-array kind or as plain records.
#include "solve/lu_file.h"

#include <vector>

#include "headerarray/counted_runs.h"
#include "headerarray/finding.h"
#include "headerarray/identification.h"
#include "headerarray/matrix_reading.h"
#include "headerarray/matrix_writing.h"
#include "headerarray/sizes_skipping.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/write_types.h"
#include "sparse/keep_layout.h"
#include "utilities/constants.h"

namespace {

// Writes the LU factors of a simulation to a file and reads them back, either as named header
// arrays or as plain records behind four-character names. The writer puts the U value first, then
// the MA48 or MA28 arrays and, for scaled equations, the two scaling arrays; in the plain kind the
// readers depend on this order. Both readers get the kind of file from ovflwt and the solver from
// whether MA48 is found. Errors travel in errmes and end the work at once. The last routine reads
// just the head of MA28 factors on a work file, to compare their stored length with the length
// needed.
constexpr std::string_view blank4 = "    ";

// A failed write is reported here under the caller's name, so callers just return on false.
bool put_record(std::int32_t unit, const platform::RecordWriter& w, std::string_view me,
                std::string& errmes) {
  if (record_io::write_unit_record(unit, w.bytes(), errmes)) return true;
  peretm(me, errmes);
  return false;
}
// The name is a record of its own with four characters, the form in which the readers later search
// for it; the values start in the next record.
bool put_name(std::int32_t unit, std::string_view name, std::string_view me, std::string& errmes) {
  platform::RecordWriter w;
  w.put_text(name, 4);
  return put_record(unit, w, me, errmes);
}

// The next record: four blanks and one integer or real.
bool get_lead_value(std::int32_t unit, std::int32_t* ival, float* rval, std::string_view me,
                    std::string& errmes) {
  std::vector<std::uint8_t> rec;
  std::string iomsg;
  const int ios = platform::unit_read_record(unit, rec, iomsg);
  std::string e;
  // End of file is told apart from other failures, so that a file which stops too early gets its
  // own message.
  if (ios == platform::iostat_eof) {
    ovto2i(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit number %i.)",
           unit, 0, e);
    raise_error(me, "E--END OF FILE DURING READ", errmes);
    return false;
  }
  platform::RecordReader r(rec);
  std::string lead;
  // A read failure in ios skips the decoding and goes straight to the message below. Otherwise s
  // carries the first decoding failure.
  int s = ios != 0 ? ios : r.get_text(lead, 4);
  // The caller must give one target: ival is used when it is set, and rval is dereferenced when
  // ival is null.
  if (s == 0) s = ival ? r.get_i32(*ival) : r.get_f32(*rval);
  if (s == 0) return true;
  ovto2i(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", unit,
         s, e);
  raise_error(me, "E--READ ERROR", errmes);
  return false;
}

// Compares a count read from the file with the one expected, under a code that tells which test
// failed. On a mismatch the reporting is finished here, so callers can return at once.
bool check_equal(std::int32_t a, std::int32_t b, std::string_view code, std::string_view me,
                 std::string& errmes) {
  tsteqi(a, b, code, errmes);
  if (!failed(errmes)) return true;
  ovpger(0, errmes);
  peret(me);
  return false;
}

// Starts from the top of the file, so the result does not depend on what was read before. A
// missing header is no error: the return is still true and found tells the caller, which is how
// the readers tell MA48 from MA28 and scaled from unscaled.
bool rewind_and_find(std::int32_t unit, std::string_view header, std::int32_t& found, std::string& errmes) {
  ovrew(unit, errmes);
  if (failed(errmes)) return false;
  std::string buffer(4, ' ');
  psfils(unit, header, buffer, found, errmes);
  return !failed(errmes);
}

}  // namespace

void pnwlu(std::int32_t unit, std::int32_t use48, float u, std::int32_t n,
           const std::array<std::int32_t, 2>& idisp, std::int32_t mmnz1, std::span<const float> eqcoef,
           std::int32_t mmnz2, std::span<const std::int32_t> eqcol, std::int32_t mmnz,
           std::span<const std::int32_t> eqrow, std::int32_t /*mmnrow*/, std::span<const std::int32_t> keep,
           std::int32_t scaleq, std::int32_t /*dscal*/, std::span<const float> rscal,
           std::span<const float> cscal, std::string& errmes) {
  constexpr std::string_view me = "PNWLU";
  // Both limits begin at 8000. In the plain kind mmrli goes to the integer writers and mmrlr to
  // the real ones.
  std::int32_t mmrli = 8000, mmrlr = 8000;
  ovbnf1("mmrli", mmrli, errmes);
  if (!failed(errmes)) ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret(me);
  // The file's identification records its kind as the Environment files' write type.
  const bool ha = ovbas1::programenvfilewritetype.rfind("ha", 0) == 0;
  const float uv[1] = {u};
  if (ha) {
    putrv(unit, "UVAL", uv, 1, 1, 1, 1, "Value of Harwell U parameter", errmes);
    if (failed(errmes)) return peret(me);
  } else {
    platform::RecordWriter w;
    w.put_text(blank4, 4);
    w.put_f32(u);
    if (!put_name(unit, "UVAL", me, errmes) || !put_record(unit, w, me, errmes)) return;
  }
  // The stored length decides how much of each array is written, so it is checked against the
  // arrays in use: coefficients and rows for MA48, coefficients and columns for MA28. With lunz
  // 900 and mmnz 800 an MA48 write would run past eqrow, and it stops here instead.
  const std::int32_t lunz = idisp[1];
  if (use48 != 0 && std::min(mmnz, mmnz1) < lunz)
    return raise_internal(me, "E-LUNZ,DimA,DimIRN error", errmes);
  if (use48 == 0 && std::min(mmnz2, mmnz1) < lunz)
    return raise_internal(me, "E-LUNZ,DimA,DimICN error", errmes);
  const ma48keep::KeepLayout L(n, n);
  // For MA48 the length of KEEP depends on a word inside KEEP, at nb_word, so keep must already be
  // filled by the factorisation. For MA28 it is 5*n, which is 500 words for n = 100. pnrlu tests
  // the same lengths when it reads.
  const std::int32_t nkeep =
      use48 != 0 ? static_cast<std::int32_t>(L.size(keep[static_cast<std::size_t>(L.nb_word() - 1)], false)) : 5 * n;
  const std::int32_t dk = static_cast<std::int32_t>(keep.size());
  if (ha) {
    if (use48 != 0) {
      putrv(unit, "MA48", eqcoef, mmnz1, 1, lunz, 1, "A array - entries", errmes);
      if (!failed(errmes)) putiv(unit, "IR48", eqrow, mmnz, 1, lunz, 1, "IRN array - row positions", errmes);
      if (!failed(errmes)) putiv(unit, "IK48", keep, dk, 1, nkeep, 1, "IKEEP1 array", errmes);
    } else {
      // Both IDISP values are stored here, while the plain kind stores only IDISP(1) and the
      // readers recover IDISP(2) from the size of the coefficients.
      putiv(unit, "MA28", idisp, 2, 1, 2, 1, "IDISP(1,2)", errmes);
      if (!failed(errmes)) putrv(unit, "AE28", eqcoef, mmnz1, 1, lunz, 1, "A array - entries", errmes);
      if (!failed(errmes)) putiv(unit, "IC28", eqcol, mmnz2, 1, lunz, 1, "ICN array - column positions", errmes);
      if (!failed(errmes)) putiv(unit, "IK28", keep, dk, 1, nkeep, 1, "IKEEP1 array", errmes);
    }
    if (!failed(errmes) && scaleq != 0) {
      putrv(unit, "RSCL", rscal, n, 1, n, 1, "RSCAL array - row scaling values", errmes);
      if (!failed(errmes)) putrv(unit, "CSCL", cscal, n, 1, n, 1, "CSCAL array - column scaling values", errmes);
    }
    if (failed(errmes)) return peret(me);
    return;
  }
  platform::RecordWriter w;
  w.put_text(blank4, 4);
  // The lead value is the stored length for MA48 but IDISP(1) for MA28. The readers interpret it
  // by the name in front of it, so name and value must change together.
  w.put_i32(use48 != 0 ? lunz : idisp[0]);
  if (!put_name(unit, use48 != 0 ? "MA48" : "MA28", me, errmes) || !put_record(unit, w, me, errmes)) return;
  wr1r1b(unit, mmnz1, eqcoef, 1, lunz, mmrlr, blank4, errmes);
  if (!failed(errmes)) {
    // One index array goes out in either case, after the coefficients and before KEEP: row numbers
    // for MA48, column numbers for MA28.
    if (use48 != 0)
      wr1i1b(unit, mmnz, eqrow, 1, lunz, mmrli, blank4, errmes);
    else
      wr1i1b(unit, mmnz2, eqcol, 1, lunz, mmrli, blank4, errmes);
  }
  if (!failed(errmes)) wr1i1b(unit, dk, keep, 1, nkeep, mmrli, blank4, errmes);
  if (failed(errmes)) return peret(me);
  // The SCAL name is written only for scaled equations, and pnrlu takes its absence to mean that
  // there is no scaling.
  if (scaleq != 0) {
    if (!put_name(unit, "SCAL", me, errmes)) return;
    wr1r1b(unit, n, rscal, 1, n, mmrlr, blank4, errmes);
    if (!failed(errmes)) wr1r1b(unit, n, cscal, 1, n, mmrlr, blank4, errmes);
    if (failed(errmes)) return peret(me);
  }
}

// Gives the solver and the stored length without returning the factors. The place of the length
// differs: the size of the MA48 or AE28 header array, the lead value of a plain MA48 file, or the
// size of the first array of a plain MA28 file.
void pnrnlu(std::int32_t unit, std::int32_t& luse48, std::int32_t& lunz, std::string& errmes) {
  constexpr std::string_view me = "PNRNLU";
  std::string kind(2, ' ');
  ovflwt("rd", unit, kind, errmes);
  if (failed(errmes)) return peret(me);
  std::int32_t found = 0;
  if (!rewind_and_find(unit, "MA48", found, errmes)) return peret(me);
  luse48 = found != 0 ? 1 : 0;
  const bool ha = kind == "ha";
  std::int32_t f = 0;
  if (luse48 != 0) {
    if (ha) {
      rhmdv2(unit, "ha", "MA48", 1, f, lunz, errmes);
      if (failed(errmes)) return peret(me);
      return;
    }
    if (!get_lead_value(unit, &lunz, nullptr, me, errmes)) return;
    return;
  }
  if (ha) {
    // The MA28 header array has just the two IDISP values, so the length is taken from the
    // coefficients in AE28.
    rhmdv2(unit, "ha", "AE28", 1, f, lunz, errmes);
    if (failed(errmes)) return peret(me);
    return;
  }
  // The search for MA48 has moved through the file, so it is rewound before MA28 is looked for.
  ovrew(unit, errmes);
  std::string buffer(4, ' ');
  if (!failed(errmes)) posfil(unit, "MA28", buffer, errmes);
  if (failed(errmes)) return peret(me);
  std::int32_t idisp1 = 0;
  // This value is IDISP(1), not the length; it is read to step over its record.
  if (!get_lead_value(unit, &idisp1, nullptr, me, errmes)) return;
  rhmd1(unit, 1, lunz, errmes);
  if (failed(errmes)) return peret(me);
}

void pnrlu(std::int32_t unit, std::string_view action, std::int32_t n, std::array<std::int32_t, 2>& idisp,
           std::int32_t mmnz1, std::string_view mmnz1name, std::span<float> eqcoef,
           std::span<std::int32_t> eqcol, std::int32_t dkeep1, std::string_view dkeep1name,
           std::span<std::int32_t> keep, std::int32_t& luse48, std::int32_t mmnz48,
           std::string_view mmnz48name, std::span<std::int32_t> eqrow, std::int32_t& lscleq,
           std::int32_t dscal, std::string_view dscalname, std::span<float> rscal,
           std::span<float> cscal, std::int32_t licnplus1, std::int32_t nz, std::string& errmes) {
  constexpr std::string_view me = "PNRLU";
  // Only the first three characters of the action count.
  if (action.substr(0, 3) != "all") return raise_internal(me, "E-Unexpected ACTION", errmes);
  std::string kind(2, ' ');
  ovflwt("rd", unit, kind, errmes);
  if (failed(errmes)) return peret(me);
  const bool ha = kind == "ha";
  std::int32_t found = 0;
  if (!rewind_and_find(unit, "MA48", found, errmes)) return peret(me);
  luse48 = found != 0 ? 1 : 0;
  std::string lb(4, ' '), ln(70, ' ');
  std::int32_t rows = 0, cols = 0, cnt = 0;
  const std::int32_t licn = licnplus1 - 1;
  if (luse48 != 0) {
    std::int32_t lunz = 0, nkeep = 0;
    if (!ha) {
      if (!get_lead_value(unit, &lunz, nullptr, me, errmes)) return;
      r1r1bd(unit, mmnz48, mmnz48name, eqcoef, 1, cnt, blank4, lb, errmes);
      if (failed(errmes)) return peret(me);
      // The lead value, the coefficients and the row numbers must agree in count, otherwise values
      // and rows would not pair up.
      if (!check_equal(cnt, lunz, "E 2 110", me, errmes)) return;
      r1i1bd(unit, mmnz48, mmnz48name, eqrow, 1, cnt, blank4, lb, errmes);
      if (failed(errmes)) return peret(me);
      if (!check_equal(cnt, lunz, "E 2 120", me, errmes)) return;
      r1i1bd(unit, dkeep1, dkeep1name, keep, 1, nkeep, blank4, lb, errmes);
      if (failed(errmes)) return peret(me);
    } else {
      getrvn(unit, "MA48", eqcoef, mmnz48, 1, rows, cols, ln, errmes);
      if (failed(errmes)) return peret(me);
      // A header array gives its size as rows and columns, so the product is the count. The size
      // of MA48 takes the part that the lead value has in the plain kind.
      lunz = rows * cols;
      getivn(unit, "IR48", eqrow, mmnz48, 1, rows, cols, ln, errmes);
      if (failed(errmes)) return peret(me);
      if (!check_equal(rows * cols, lunz, "E 2 120", me, errmes)) return;
      getivn(unit, "IK48", keep, dkeep1, 1, rows, cols, ln, errmes);
      if (failed(errmes)) return peret(me);
      nkeep = rows * cols;
    }
    idisp[1] = lunz;
    const ma48keep::KeepLayout L(n, n);
    // The right length of KEEP can be worked out only from a word inside it. So it must first
    // reach that word, and then have exactly the length which the word implies for order n.
    if (nkeep < L.nb_word()) return raise_internal(me, "E-NIKeep1Read error", errmes);
    const std::int32_t nb = keep[static_cast<std::size_t>(L.nb_word() - 1)];
    if (!check_equal(nkeep, static_cast<std::int32_t>(L.size(nb, false)), "E 2 130", me, errmes))
      return;
    // The factors start right after the nz entries of the matrix, so this word less one is the
    // number of nonzeros when the file was written. With 500 nonzeros it holds 501. Factors made
    // for another count are refused.
    if (nz != keep[static_cast<std::size_t>(L.factor_start_word() - 1)] - 1) {
      std::string e;
      ovto2(R"(\n \%\% Cannot use this LU file since the number of %s)",
            R"(\n  LU decomp was calculated is different from the \n%s\n)", "LHS nonzeros when",
            "   current number of LHS nonzeros.", 0, 0, e);
      return raise_error(me, "E-LHSNZ mismatch on LU file", errmes);
    }
  } else if (ha) {
    std::int32_t two[2] = {0, 0};
    getivn(unit, "MA28", two, 2, 1, rows, cols, ln, errmes);
    if (failed(errmes)) return peret(me);
    idisp = {two[0], two[1]};
    getrvn(unit, "AE28", eqcoef, licn, 1, rows, cols, ln, errmes);
    if (failed(errmes)) return peret(me);
    const std::int32_t na = rows * cols;
    getivn(unit, "IC28", eqcol, licn, 1, rows, cols, ln, errmes);
    if (failed(errmes)) return peret(me);
    if (!check_equal(rows * cols, na, "E 2 212", me, errmes)) return;
    getivn(unit, "IK28", keep, dkeep1, 1, rows, cols, ln, errmes);
    if (failed(errmes)) return peret(me);
    if (!check_equal(rows * cols, 5 * n, "E 2 225", me, errmes)) return;
  } else {
    std::string buffer(4, ' ');
    ovrew(unit, errmes);
    if (!failed(errmes)) posfil(unit, "MA28", buffer, errmes);
    if (failed(errmes)) return peret(me);
    if (!get_lead_value(unit, &idisp[0], nullptr, me, errmes)) return;
    rhmd1(unit, 1, idisp[1], errmes);
    if (failed(errmes)) return peret(me);
    // The limit for the coefficients is licn, not mmnz1, so the size asked for is mmnz1 plus the
    // shortfall. With mmnz1 1000, licn 900 and 950 stored, it is 1050 against 1000; with 880
    // stored it is 980 and fits.
    incpar(idisp[1] + mmnz1 - licn, mmnz1, mmnz1name, errmes);
    if (failed(errmes)) return peret(me);
    // The size had to be known before the coefficients could be read, and that read must begin at
    // their first record, so the file is positioned anew. The lead value is read again just to
    // pass over it.
    ovrew(unit, errmes);
    if (!failed(errmes)) posfil(unit, "MA28", buffer, errmes);
    if (failed(errmes)) return peret(me);
    std::int32_t again = 0;
    if (!get_lead_value(unit, &again, nullptr, me, errmes)) return;
    std::int32_t na = 0;
    r1r1bd(unit, licn, "?LLICN", eqcoef, 1, na, blank4, lb, errmes);
    if (!failed(errmes)) r1i1bd(unit, licn, "?LLICN", eqcol, 1, cnt, blank4, lb, errmes);
    if (failed(errmes)) return peret(me);
    if (!check_equal(cnt, idisp[1], "E 2 212", me, errmes) || !check_equal(cnt, na, "E 2 210", me, errmes))
      return;
    r1i1bd(unit, dkeep1, dkeep1name, keep, 1, cnt, blank4, lb, errmes);
    if (failed(errmes)) return peret(me);
    if (!check_equal(cnt, 5 * n, "E 2 220", me, errmes)) return;
  }
  // Cleared first, since an unscaled file has no header to find; rscal and cscal then stay
  // untouched.
  lscleq = 0;
  std::int32_t sf = 0;
  if (!rewind_and_find(unit, ha ? "RSCL" : "SCAL", sf, errmes)) return peret(me);
  if (sf != 0) {
    lscleq = 1;
    if (ha) {
      getrvn(unit, "RSCL", rscal, dscal, 1, rows, cols, ln, errmes);
      // dscal is the room in the arrays, while n is the count that the system needs, so scaling
      // values for another order stop here.
      if (!failed(errmes) && rows * cols != n) check_equal(rows * cols, n, "E 2 370", me, errmes);
      if (!failed(errmes)) getrvn(unit, "CSCL", cscal, dscal, 1, rows, cols, ln, errmes);
      if (!failed(errmes) && rows * cols != n) check_equal(rows * cols, n, "E 2 370", me, errmes);
    } else {
      r1r1bd(unit, dscal, dscalname, rscal, 1, cnt, blank4, lb, errmes);
      if (!failed(errmes) && cnt != n) check_equal(cnt, n, "E 2 370", me, errmes);
      if (!failed(errmes)) r1r1bd(unit, dscal, dscalname, cscal, 1, cnt, blank4, lb, errmes);
      if (!failed(errmes) && cnt != n) check_equal(cnt, n, "E 2 370", me, errmes);
    }
    if (failed(errmes)) return peret(me);
  }
  ovto(R"(\n  (Old LU decomposition read.))", errmes);
  if (failed(errmes)) return peret(me);
  if (lscleq != 0) ovto("  (Equations are scaled.)", errmes);
  if (failed(errmes)) return peret(me);
}

void kgsim4(std::int32_t kstepa, std::int32_t kmstsl, std::int32_t reuse, std::int32_t notnwalnz,
            std::int32_t unit, std::int32_t needed, std::int32_t& needanalyse,
            std::array<std::int32_t, 2>& idisp, std::int32_t& stored, std::string_view pivath,
            std::string& errmes) {
  constexpr std::string_view me = "KGSIM4";
  // In these cases nothing stored may be used, so the answer is given before the file is touched,
  // and idisp and stored keep the values they came in with.
  if ((kstepa == 1 && kmstsl == 1) || reuse == 0 || notnwalnz == 0) {
    needanalyse = 1;
    return;
  }
  std::string buffer(4, ' ');
  // After the pivath name the file has a record with the solver's name, then the size record, then
  // the coefficients, and the reads below follow that order.
  ovrew(unit, errmes);
  if (!failed(errmes)) posfil(unit, pivath, buffer, errmes);
  if (failed(errmes)) return peret(me);
  std::vector<std::uint8_t> rec;
  if (!record_io::read_unit_record(unit, rec, errmes)) return peretm(me, errmes);
  // The copy is cut to the record's own length, so a record of fewer than four bytes is not read
  // beyond its end.
  std::string head(reinterpret_cast<const char*>(rec.data()), std::min<std::size_t>(4, rec.size()));
  tsteqc(head, "MA28", "E 1 928", errmes);
  if (failed(errmes)) return peret(me);
  // The size record: four blanks and IDISP(1); a record too short for them is a read error.
  if (!record_io::read_unit_record(unit, rec, errmes)) return peretm(me, errmes);
  {
    platform::RecordReader r(rec);
    std::string lead;
    int s = r.get_text(lead, 4);
    if (s == 0) s = r.get_i32(idisp[0]);
    if (s != 0) {
      ovrerr(unit, s, errmes);
      return peretm(me, errmes);
    }
  }
  rhmd1(unit, 1, idisp[1], errmes);
  if (failed(errmes)) return peret(me);
  stored = idisp[1];
  // Equality is enough: with 1000 needed, 1000 stored gives 1 and 999 gives 0.
  needanalyse = idisp[1] >= needed ? 1 : 0;
}
