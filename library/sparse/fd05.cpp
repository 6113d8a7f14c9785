// Machine constants of single and double precision; an unknown constant stops the run.
#include "sparse/fd05.h"

#include <limits>
#include <string>

#include "messages/status.h"
#include "platform/process_exit.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;

// An INUM outside 1 to 5 leaves the switch and ends the process after a line on unit 6 and an
// internal error, so callers have no failure value to test.
float FD05A(int32_t INUM) {
  switch (INUM) {
    // The literals are rounded, so they differ slightly from numeric_limits: 1.1921E-07 lies just
    // above the exact 2^-23 (about 1.1920929E-07), and 3.40281E+38 just below the largest float.
    case 1: return 1.1921E-07f;
    case 2: return 5.96047E-08f;
    case 3: return std::numeric_limits<float>::denorm_min();
    case 4: return 1.1755E-38f;
    case 5: return 3.40281E+38f;
    default: break;
  }
  sparse_out::line(6,
                   " INUM =" + edit_i(INUM, 3) + " OUT OF RANGE IN FD05A. EXECUTION TERMINATED.");
  std::string errmes;
  raise_internal("FD05A", "E-Unexpected INUM in FD05A", errmes);
  platform::exit_process(4);
}

// Takes the same path as FD05A. The largest number is again rounded down, so the literal stays
// finite.
double FD05AD(int32_t INUM) {
  switch (INUM) {
    case 1: return 2.22044604925032E-16;
    case 2: return 1.11022302462517E-16;
    case 3: return std::numeric_limits<double>::denorm_min();
    case 4: return 2.22507385850721E-308;
    case 5: return 1.79769313486231E+308;
    default: break;
  }
  sparse_out::line(6,
                   " INUM =" + edit_i(INUM, 3) + " OUT OF RANGE IN FD05AD. EXECUTION TERMINATED.");
  std::string errmes;
  raise_internal("FD05AD", "E-Unexpected INUM in FD05AD", errmes);
  platform::exit_process(4);
}
