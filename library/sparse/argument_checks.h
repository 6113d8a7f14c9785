// check_arguments, room_fault_lines: the argument checks at the start of MA48A, MA48B, MA50A and
// MA50B, with the error lines each routine writes. Internal to library/sparse.
#pragma once

#include <cstdint>
#include <span>

namespace sparse_core {

enum class Checked { ma48a, ma48b, ma50a, ma50b };

// What the checks read. room is LA (MA48A, MA48B, MA50A) or LFACT (MA50B); job and np are read
// only by the routines that take them; dropped_before is MA50B's IRNF(1) != 0 (entries dropped by
// the JOB = 1 call that a JOB 2 or 3 call follows).
struct CheckedArguments {
  std::int32_t m = 0, n = 0, ne = 0, room = 0, job = 1, np = 0;
  bool dropped_before = false;
};

// The first failing check sets INFO(1), for a lack of room also the length needed (INFO(3) of
// MA48A and MA50A, INFO(4) of MA48B and MA50B), and writes its error lines on lp (none when
// lp <= 0). True when every check passed.
bool check_arguments(Checked who, const CheckedArguments& a, std::span<std::int32_t> INFO,
                     std::int32_t lp);

// The lines of a lack of room found by MA50A (LA) or MA50B (LFACT) later on: room is the length
// given, need the length asked for.
void room_fault_lines(Checked who, std::int64_t room, std::int64_t need, std::int32_t lp);

}  // namespace sparse_core
