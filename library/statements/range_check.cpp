// Range records: read, decided for this pass, the coefficient found by name and its values
// tested; the no-fatal-failure flag restored where failures of the mode only warn.
#include "statements/range_check.h"

#include <algorithm>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/aux_records.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

// One range record is taken from the unit, judged for the present moment of the run, and, if due,
// handed with the right stretch of values to the installed hook kgcuv. A start check depends on
// the step counters or on psim3, an update check on updmode. With caller "kg" the kind record is
// read first; with "dv" the unit must already stand at the range record. nofail and rtsiok carry
// the outcome back.
void kgpcuv(std::string_view caller, const RangeRunState& run, std::int32_t axsunit,
            std::span<const float> values, std::int32_t start, std::int32_t& nofail,
            std::int32_t& rtsiok, std::string& errmes) {
  constexpr std::string_view me = "KGPCUV";
  if (caller == "kg") {
    axsrec::KindRecord head;
    axsrec::read_kind(axsunit, head, errmes);
    if (failed(errmes)) return peretm(me, errmes);
    if (head.kind != "cv") return raise_internal(me, "E-Unexpected ACTP", errmes);
  } else if (caller != "dv") {
    return raise_internal(me, "E-Unexpected CALLER", errmes);
  }
  axsrec::RangeRecord r;
  // The record is read before deciding whether it is due, so a skipped check still moves the unit
  // past it.
  axsrec::read_range(axsunit, r, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  // Unused dimensions keep set 1 and size 1, so the hook always gets seven of each.
  std::array<std::int32_t, 7> sets{1, 1, 1, 1, 1, 1, 1}, sizes{1, 1, 1, 1, 1, 1, 1};
  const std::int32_t nind = std::clamp(r.nind, 0, 7);
  for (std::int32_t k = 0; k < nind; ++k) sets[static_cast<std::size_t>(k)] = r.sets[static_cast<std::size_t>(k)];
  const std::string post = (r.csno >= 1 && r.csno <= dvinc1::NUMCS) ? dvinc1::CSRAVERAZ(r.csno) : " ";
  bool due = false;
  if (r.when == 's') {
    if (post == "n")
      due = run.kstep == 1 && run.kmstsl == 1 && run.ksintloop == 1;
    else if (post == "y")
      due = run.psim3;
    else
      return raise_internal(me, "E-Unexpected CSRAVERAZ value:" + post, errmes);
    if (r.nostart || run.initmode == 'n') due = false;
  } else if (r.when == 'u') {
    due = run.updmode != 'n';
  } else {
    return raise_internal(me, "E-Unexpected WHEN", errmes);
  }
  if (!due) {
    rtsiok = 1;
    return;
  }
  for (std::int32_t k = 0; k < nind; ++k) sizes[static_cast<std::size_t>(k)] = dvinc5::SSZ(sets[static_cast<std::size_t>(k)]);
  if (r.when == 's') {
    ovto1(R"( (Checking that values of '%t' are in the required range.))", r.name, 0, errmes);
    if (failed(errmes)) return peret(me);
  }
  std::int32_t found = 0, pos = 0;
  gicfd(r.name, dvinc1::NUMCS, NamesIn{dvinc1::CSNAM.span(), 12}, 1, dvinc1::NUMCS, found, pos,
        errmes);
  if (failed(errmes)) return peret(me);
  if (found == 0) return raise_internal(me, "E-Unknown coefficient " + r.name, errmes);
  // The position found by name, not the number in the record, is used from here on.
  const std::int32_t csno = pos;
  const std::string kind = dvinc1::CSRAVERAZ(csno);
  std::span<const float> tested;
  bool test = true;
  if (caller == "kg" || kind == "n") {
    tested = values.subspan(static_cast<std::size_t>(std::max(0, start - 1)));
  } else if (kind == "y") {
    // For "dv", coefficients marked "y" have their values in RCMEMPS instead of the caller's
    // array. start counts from 1 in both.
    tested = psimmod2::RCMEMPS.span().subspan(static_cast<std::size_t>(std::max(0, start - 1)));
  } else {
    test = false;
  }
  if (test) {
    if (kgpcuvio::kgcuv == nullptr)
      return raise_internal(me, "E-Hook kgpcuvio::kgcuv not installed", errmes);
    kgpcuvio::kgcuv(r.op, r.bound, r.name, csno, r.when, sizes, tested, sets, nofail, rtsiok,
                    errmes);
    if (failed(errmes)) return peret(me);
  }
  // Only a zero flag is raised to 1, and with autoacc it is left as the hook set it.
  if (!run.autoacc && nofail == 0) {
    if (r.when == 's' && run.initmode != 'y') nofail = 1;
    if (r.when == 'u' && run.updmode != 'u' && run.updmode != 'b') nofail = 1;
  }
}
