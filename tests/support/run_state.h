// The run state of an ordinary run after start-up, set up once for every test program that needs
// it: every switch of the run-control string off, then error recovery on, terminal lines to
// standard output only (no LOG file, no temporary log), answers from the terminal, no
// Stored-input file, not stopping, not silent, no report file, file openings and closings echoed,
// duplicate headers a warning only, no pauses between tries of an opening, and the unit table
// begun.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace test_support {

inline void start_run_state(std::string& e) {
  std::string& c = ovrun::OVRCON;
  c.assign(128, 'n');
  c[15] = 'w';  // duplicate headers: a warning only
  c[26] = 'U';  // compiler code as an unknown compiler
  c[27] = 'N';
  std::int32_t u = 0;
  ovunit("begin", u, e);
  ovopening::pausefactor = 0;  // failing tries of an opening need no real pauses in tests
  ovslog(0, 0, 'n', e);
  ovsrec(1, e);
  ovstlf(1, e);
  ovsclf(1, 1, e);
  ovsefo(1, e);
  ovseci(1, e);
  ovssti('n', 0, e);
  ovssif(0, 0, e);
  ovsstp(0);
  ovssil(0, e);
  ovsrpt(0, 0, e);
  ovdfro("so", 0, -1000, "", e);
  ovdfro("se", 0, -1000, "", e);
  ovwrn("st", 0);
  ovbas1::ovinternalerroroccurred = 0;
  std::string none;
  std::int32_t zero = 0;
  ovstil('b', 'n', none, zero, zero, zero, e);
}

// The run state as the global set-up of a test program; each test runs in its own process, so
// each starts from it. Returns true, for use as the initialiser of a file-scope constant.
inline bool use_run_state() {
  struct RunState : ::testing::Environment {
    void SetUp() override {
      std::string e;
      start_run_state(e);
      ASSERT_EQ(e, "");
    }
  };
  static const bool registered = (::testing::AddGlobalTestEnvironment(new RunState), true);
  return registered;
}

}  // namespace test_support
