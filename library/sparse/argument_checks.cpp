// The argument checks of the MA48 and MA50 entry routines in one place, so the four routines test
// the same conditions in the same order and word their faults alike.
#include "sparse/argument_checks.h"

#include <algorithm>
#include <limits>
#include <string>

#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

namespace sparse_core {

namespace {

// Caps a 64-bit length at the largest 32-bit value so that it fits in INFO. Only the upper end is
// limited, which is enough here because the lengths passed in are positive once NE >= 1 has been
// checked.
std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

bool is_ma48(Checked who) { return who == Checked::ma48a || who == Checked::ma48b; }

// MA48A/MA48B: the reason follows the routine's name on one line, a second line when needed.
void ma48_lines(Checked who, std::int32_t lp, const std::string& reason,
                const std::string& more = std::string()) {
  if (lp <= 0) return;
  sparse_out::line(lp, std::string(who == Checked::ma48a ? " Error return from MA48A/AD because "
                                                         : " Error return from MA48B/BD because ") +
                           reason);
  if (!more.empty()) sparse_out::line(lp, more);
}

// MA50A/MA50B: a blank line, the banner, then the detail.
void ma50_lines(Checked who, std::int32_t lp, const std::string& detail) {
  sparse_out::error_lines(lp, who == Checked::ma50a ? " **** Error return from MA50A ****"
                                                    : " **** Error return from MA50B ****",
                          detail);
}

}  // namespace

// Only writes the lines and leaves INFO alone, so the caller sets the code and the length needed.
// Any routine other than MA50A gets the MA50B wording. The lengths are 64-bit, so a need beyond
// the 32-bit range can still be passed in.
void room_fault_lines(Checked who, std::int64_t room, std::int64_t need, std::int32_t lp) {
  if (who == Checked::ma50a)
    ma50_lines(who, lp, " LA  must be increased from" + edit_i(room, 9) + " to at least" +
                            edit_i(need, 9));
  else
    sparse_out::error_lines(lp, " **** Error return from MA50B **** ",
                            " LFACT must be increased from" + edit_i(room, 7) + " to at least" +
                                edit_i(need, 7));
}

bool check_arguments(Checked who, const CheckedArguments& a, std::span<std::int32_t> INFO,
                     std::int32_t lp) {
  // Nothing else sets INFO(1), so after a successful check INFO is left exactly as the caller
  // passed it.
  auto fault = [&](std::int32_t code) {
    INFO[0] = code;
    return false;
  };
  const bool ma48 = is_ma48(who);
  if (a.m < 1 || a.n < 1) {
    if (ma48)
      ma48_lines(who, lp, "M =" + edit_i(a.m, 10) + " and N =" + edit_i(a.n, 10));
    else
      ma50_lines(who, lp, " M =" + edit_i(a.m, 8) + " N =" + edit_i(a.n, 8));
    return fault(-1);
  }
  if (a.ne < 1) {
    if (ma48)
      ma48_lines(who, lp, "NE =" + edit_i(a.ne, 10));
    else
      ma50_lines(who, lp, " NE =" + edit_i(a.ne, who == Checked::ma50a ? 10 : 6));
    return fault(-2);
  }
  // NP = 0 and NP = N are both accepted. This test comes before the one for room, so a call with
  // both faults reports -7 and not -3.
  if (who == Checked::ma50b && (a.np < 0 || a.np > a.n)) {
    ma50_lines(who, lp, " NP =" + edit_i(a.np, 8) + " N =" + edit_i(a.n, 8));
    return fault(-7);
  }
  // The least room: 2 NE for MA48, NE for MA50A, max(M, NE + 2) for MA50B.
  std::int64_t least = a.ne;
  // Widened before doubling, since 2 NE passes the 32-bit range once NE exceeds 1073741823.
  if (ma48) least = 2 * static_cast<std::int64_t>(a.ne);
  if (who == Checked::ma50b)
    least = std::max<std::int64_t>(a.m, static_cast<std::int64_t>(a.ne) + 2);
  // Compared with the unclamped length: for MA48 with NE = 1500000000 the least is 3000000000, so
  // every 32-bit room fails, and the length reported is 2147483647.
  if (a.room < least) {
    const std::int32_t need = clamp32(least);
    // INFO needs at least three elements for MA48A and MA50A, four for MA48B and MA50B.
    INFO[who == Checked::ma48a || who == Checked::ma50a ? 2 : 3] = need;
    if (ma48)
      ma48_lines(who, lp, "LA is" + edit_i(a.room, 10), " and must be at least" + edit_i(need, 10));
    else
      room_fault_lines(who, a.room, need, lp);
    return fault(-3);
  }
  if (who == Checked::ma50a) return true;
  if (a.job < 1 || a.job > 3) {
    if (ma48)
      ma48_lines(who, lp, "JOB = " + edit_i(a.job, 10));
    else
      ma50_lines(who, lp, " JOB =" + edit_i(a.job, 2));
    // The code depends on the routine because in MA50B -6 stands for the dropped entries tested
    // next.
    return fault(ma48 ? -6 : -5);
  }
  // JOB is 2 or 3 here, so one digit is wide enough for the message. A JOB = 1 call passes
  // whatever dropped_before says.
  if (who == Checked::ma50b && a.job > 1 && a.dropped_before) {
    sparse_out::error_lines(lp, " **** Error return from MA50B ***",
                            " Call with JOB=" + edit_i(a.job, 1) +
                                " follows JOB=1 call in which entries were dropped");
    return fault(-6);
  }
  return true;
}

}  // namespace sparse_core
