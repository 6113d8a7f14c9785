// The run settings start-up every run gets, quietened for the sparse tests and benchmarks: no
// echo of file openings, messages to the terminal only, no log or report file.
#pragma once

#include <cstdint>
#include <string>

#include "messages/runcontrol.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace sparse_test {

// A failing setting leaves its text in e.
inline void start_run_settings(std::string& e) {
  std::int32_t u = 0;
  ovunit("begin", u, e);
  ovopening::pausefactor = 0;
  ovsrec(1, e);
  ovstlf(1, e);
  ovsclf(1, 1, e);
  ovsefo(0, e);
  ovseci(0, e);
  ovsstp(0);
  ovsrpt(0, 0, e);
  ovslog(0, 0, 'n', e);
}

}  // namespace sparse_test
