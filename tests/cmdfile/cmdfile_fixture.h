// A Command file read as a run reads it: its lines from a file of the test, then the counting
// pass, the allocation and the storing pass; the stored statements and the terminal lines.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/reader.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"

using Lines = std::vector<std::string>;

class CmdfileTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovsefo(0, e);
    ovseci(0, e);
    ASSERT_EQ(e, "");
  }
  // Writes the bytes as the file, reads it into memory and stores its statements.
  Lines read_cmf(const std::string& bytes, std::string& e, const std::string& name = "t.cmf") {
    std::ofstream(name, std::ios::binary) << bytes;
    ovbas1::cmdfil = pad(name, 512);
    start();
    std::string newname;
    kgrwcmf(name, newname, e);
    if (e.empty()) store(e);
    return stop();
  }
  // The two passes over ovcm::cmflines.
  void store(std::string& e) {
    // A run allocates once; the tables of cases here read several files in one process.
    ovcm::ovalcm(ovcm::cmallocated ? "d" : "p", 1, 1, e);
    if (e.empty()) kgrcmf(1, e);
    counted_statements = ovcm::ncm;
    counted_chars = ovcm::cmst.empty() ? 0 : ovcm::cmst[0];
    if (e.empty()) ovcm::ovalcm("d", ovcm::ncm, ovcm::cmst[0], e);
    if (e.empty()) kgrcmf(0, e);
  }
  static Lines statements() {
    Lines s;
    for (std::int32_t k = 1; k <= ovcm::ncm; ++k) {
      const auto a = static_cast<std::size_t>(ovcm::cmst[static_cast<std::size_t>(k - 1)]);
      const auto b = static_cast<std::size_t>(ovcm::cmen[static_cast<std::size_t>(k - 1)]);
      s.push_back(ovcm::cmch.substr(a - 1, b - a + 1));
    }
    return s;
  }
  std::int32_t counted_statements = 0;
  std::int32_t counted_chars = 0;
};
