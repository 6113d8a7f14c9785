// The ENS and PNS work files: column after column (subtotals first, the cumulative column
// last), a header record of four blanks and the subtotal number (PNS: and the last subinterval
// included), then the values as array records.
#include "multistep/solution_workfiles.h"

#include <new>

#include "headerarray/counted_runs.h"
#include "headerarray/ha_internal.h"
#include "messages/messages.h"
#include "multistep/combination.h"
#include "multistep/extrapolation.h"
#include "multistep/retained_list.h"
#include "utilities/constants.h"

namespace {

const std::string blank4 = "    ";

// ENS headers carry no subinterval and PNS headers do, so with_subint has to agree with the number
// of integers read_header is asked for.
bool write_header(std::int32_t unit, std::int32_t subtno, std::int32_t subint, bool with_subint,
                  std::string& errmes) {
  platform::RecordWriter w;
  w.put_text(blank4, 4);
  w.put_i32(subtno);
  if (with_subint) w.put_i32(subint);
  return hadetail::write_rec(unit, w, errmes) == 0;
}

// Reads a header record: ints[0] the subtotal number, ints[1] the subinterval when asked for.
bool read_header(std::int32_t unit, std::int32_t nints, std::int32_t ints[2],
                 std::string& errmes) {
  hadetail::Rec rec;
  int ios = hadetail::read_rec(unit, rec);
  std::string lead;
  if (ios == 0) ios = rec.rd.get_text(lead, 4);
  // Stops at the first item that cannot be read, so a record that is too short is reported like a
  // failed read.
  for (std::int32_t k = 0; ios == 0 && k < nints; ++k) ios = rec.rd.get_i32(ints[k]);
  if (ios != 0) {
    hadetail::report_read(unit, ios, errmes);
    return false;
  }
  return true;
}

// Callers must test errmes before using the value, which stays 0 unless the lookup sets it.
std::int32_t record_limit(std::string& errmes) {
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  return mmrlr;
}

}  // namespace

// Takes one of three paths: zeros for subinterval 1, nothing when keepnum is set, or a copy of ENS
// to PNS. With force the copy is made in the first two cases as well. pndsol is the transfer
// buffer, and it ends with the cumulative column because that column is last in the file.
void kgceps(std::int32_t mbncol, std::span<float> pndsol, std::int32_t ensun, std::int32_t pnsun,
            bool ensop, bool pnsop, std::int32_t tbcol, std::int32_t nsubto, bool keepnum,
            bool force, std::int32_t ksint, std::string& errmes) {
  if (!ensop || !pnsop) return raise_error("KGCEPS", "E - ENSUN,PNSUN not open", errmes);
  const std::int32_t mmrlr = record_limit(errmes);
  if (failed(errmes)) return peret("KGCEPS");
  if (ksint == 1 && !force) {
    for (std::int32_t i = 0; i < tbcol; ++i) pndsol[static_cast<std::size_t>(i)] = 0.0f;
    ovrew(pnsun, errmes);
    if (failed(errmes)) return peret("KGCEPS");
    for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
      // With two subtotals the numbers written are 1, 2, 0. The subinterval is 0, which is the
      // ksint - 1 that kgpext expects when ksint is 1.
      if (!write_header(pnsun, k <= nsubto ? k : 0, 0, true, errmes)) return peretm("KGCEPS", errmes);
      wr1r1b(pnsun, mbncol, pndsol, 1, tbcol, mmrlr, blank4, errmes);
      if (failed(errmes)) return peret("KGCEPS");
    }
    return;
  }
  // PNS keeps its present contents.
  if (keepnum && !force) return;
  ovrew(ensun, errmes);
  if (failed(errmes)) return peret("KGCEPS");
  ovrew(pnsun, errmes);
  if (failed(errmes)) return peret("KGCEPS");
  // Names the last subinterval included in the values. Going into subinterval 4 the tag is 3,
  // which kgpext compares with its own ksint - 1.
  const std::int32_t tag = keepnum ? ksint : ksint - 1;
  for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
    const std::int32_t subtno = k <= nsubto ? k : 0;
    std::int32_t ints[2] = {0, 0};
    if (!read_header(ensun, 1, ints, errmes)) return peretm("KGCEPS", errmes);
    // The files are read in sequence, so this check shows that the record belongs to the column
    // being copied.
    if (ints[0] != subtno)
      return raise_internal("KGCEPS", "E-Unexepcted SubtNoRead (ENSUN)", errmes);
    std::int32_t n = 0;
    std::string leadbuf(4, ' ');
    r1r1bd(ensun, mbncol, "MBNCOL", pndsol, 1, n, blank4, leadbuf, errmes);
    if (failed(errmes)) return peret("KGCEPS");
    if (n != tbcol) return raise_internal("KGCEPS", "E-Expect TBCOL values on ENSUN", errmes);
    if (!write_header(pnsun, subtno, tag, true, errmes)) return peretm("KGCEPS", errmes);
    wr1r1b(pnsun, mbncol, pndsol, 1, tbcol, mmrlr, blank4, errmes);
    if (failed(errmes)) return peret("KGCEPS");
  }
}

// With PNS open, columns must be handled in file order, subtotals first and the cumulative column
// last, because the next record is read from where the unit stands. For two subtotals that means
// col 2, 3, 1.
void kgpext(std::int32_t isextp, std::int32_t /*dmstsl*/, std::int32_t nmstsl,
            std::int32_t kmstsl, std::int32_t mbncol, std::int32_t tbcol,
            std::span<const std::int32_t> mstsl, std::int32_t mmsbt, std::int32_t nsubto,
            std::int32_t col, TableArray<float, 3>& mstsol, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::span<const std::string> bvctp,
            const BvcNaming& naming, std::int32_t tsxlst, std::int32_t& scpvoc,
            std::int32_t ksint, std::span<float> pndsol, std::span<float> endsol,
            std::int32_t pnsun, bool pnsop, std::int32_t ensun, bool ensop,
            bool subtotals_only, const KgpextLinks& links, std::int32_t& xacop_out,
            std::string& errmes) {
  const std::int32_t mmrlr = record_limit(errmes);
  if (failed(errmes)) return peret("KGPEXT");
  const std::size_t n = static_cast<std::size_t>(tbcol);
  // Ends a failure with this routine's traceback line: the header record is its own write.
  auto write_ens = [&]() {
    // Without an open ENS file there is nothing to write, and that counts as success.
    if (!ensop) return true;
    if (!write_header(ensun, col - 1, 0, false, errmes)) {
      peretm("KGPEXT", errmes);
      return false;
    }
    wr1r1b(ensun, mbncol, endsol, 1, tbcol, mmrlr, blank4, errmes);
    if (!failed(errmes)) return true;
    peret("KGPEXT");
    return false;
  };

  // No extrapolation and no combining on this path. endsol is filled from the first multi-step
  // result when nmstsl is 1 and kmstsl is 2; otherwise it is written as the caller left it.
  if (isextp == 0 && !subtotals_only) {
    // One multi-step calculation: its result is the subinterval's.
    if (nmstsl == 1 && kmstsl == 2)
      for (std::size_t i = 0; i < n; ++i) endsol[i] = mstsol(static_cast<std::int64_t>(i + 1), col, 1);
    if (!write_ens()) return;
    return;
  }

  std::vector<float> ext;
  try {
    ext.assign(static_cast<std::size_t>(mbncol), 0.0f);
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes an ordinary error in errmes, so no exception leaves the
    // routine from here.
    ovaerr(5014, errmes);
    return peret("KGPEXT");
  }
  // ext receives this subinterval's own result. With subtotals_only just column 1 is extrapolated;
  // the other columns take theirs from the first layer of mstsol.
  if (!subtotals_only || col == 1) {
    kgrext(nmstsl, mstsl, mbncol, tbcol, mstsol, ext, mmsbt, nsubto, col, numbvc, bvcncp,
           naming, errmes);
    if (failed(errmes)) return peret("KGPEXT");
  } else {
    for (std::size_t i = 0; i < n; ++i) ext[i] = mstsol(static_cast<std::int64_t>(i + 1), col, 1);
  }

  // Either way endsol goes into kgcbs2 with the results of the earlier subintervals: already there
  // when PNS is not open, with a copy put in pndsol, or read from PNS.
  if (!pnsop) {
    for (std::size_t i = 0; i < n; ++i) pndsol[i] = endsol[i];
  } else {
    std::int32_t ints[2] = {0, 0};
    if (!read_header(pnsun, 2, ints, errmes)) return peretm("KGPEXT", errmes);
    // Header numbers are one less than the column, so column 1 expects 0. A mismatch means the
    // columns are being taken out of file order.
    if (ints[0] != col - 1)
      return raise_internal("KGPEXT", "E-Unexepcted SubtNoRead (PNSUN)", errmes);
    // Guards against combining with results that leave out a subinterval or already include this
    // one.
    if (ints[1] != ksint - 1)
      return raise_internal("KGPEXT", "E-Unexpected SubIntRead (PNSUN)", errmes);
    std::int32_t nread = 0;
    std::string leadbuf(4, ' ');
    r1r1bd(pnsun, mbncol, "MBNCOL", endsol, 1, nread, blank4, leadbuf, errmes);
    if (failed(errmes)) return peret("KGPEXT");
    if (nread != tbcol) return raise_internal("KGPEXT", "E-N1/TBCOL problem", errmes);
  }

  kgcbs2(mbncol, tbcol, endsol, ext, numbvc, bvcncp, bvctp, naming, ksint, scpvoc, pndsol,
         errmes);
  if (failed(errmes)) return peret("KGPEXT");

  // Just the columns that went through kgrext are reported.
  if (!subtotals_only || col == 1) {
    if (!kgmemwf::iscndwkfil)
      return raise_internal("KGPEXT", "E-Expect ISCNDWKFIL to be true", errmes);
    std::vector<std::int32_t> counts, list;
    // With a single multi-step calculation the retained list is not read, and the report receives
    // empty counts and list.
    if (nmstsl >= 2) {
      if (!kgmemwf::slxoncndwk)
        return raise_internal("KGPEXT", "E-Expect SLXONCNDWK to be true", errmes);
      read_xac_retained("KGPEXT", numbvc, bvcncp, tsxlst, counts, list, errmes);
      // No traceback line is added, since read_xac_retained has already raised the error under
      // this routine's name.
      if (failed(errmes)) return;
      if (static_cast<std::int32_t>(list.size()) != tsxlst)
        return raise_internal("KGPEXT", "E-FoudnTSXLSTValue problem", errmes);
    }
    if (links.report) {
      links.report(ext, counts, list, xacop_out, errmes);
      if (failed(errmes)) return peret("KGPEXT");
    }
  }
  // The combined subtotal replaces the subinterval value in the first layer of mstsol. That must
  // wait until here, because ext was taken from the same place.
  if (subtotals_only && col != 1) {
    for (std::size_t i = 0; i < n; ++i) mstsol(static_cast<std::int64_t>(i + 1), col, 1) = endsol[i];
    if (!ensop) return raise_internal("KGPEXT", "E-Expect ENSOP true", errmes);
    // Column 2 is the first record in file order, so ENS is rewound there and the later columns
    // follow on, ending with column 1.
    if (col == 2) {
      ovrew(ensun, errmes);
      if (failed(errmes)) return peret("KGPEXT");
    }
  }
  if (!write_ens()) return;
}
