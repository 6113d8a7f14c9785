// The run settings the table tests share: an ordinary run of a 64-bit program (compiler code of
// that build, recovery mode, header-array echo off), terminal lines captured, and binary units.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/runcontrol.h"
#include "messages/traceback.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "tables/table_alloc.h"
#include "support/ordinary_run.h"
#include "../messages/terminal_capture.h"

class TablesTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    ovtables::set_allocation_gate({});
  }
  void TearDown() override {
    ovtables::set_allocation_gate({});
    MessageTest::TearDown();
  }
  // A binary unit of the table connected to the named file.
  std::int32_t open_binary(const std::string& name, bool fresh, bool ha = true) {
    return test_support::open_binary_unit(name, fresh, ha);
  }
  // Refuses every allocation of at least `bytes` bytes.
  static void refuse_from(std::int64_t bytes) {
    ovtables::set_allocation_gate([bytes](std::int64_t b) { return b < bytes; });
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};
