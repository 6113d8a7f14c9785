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
#include "cmdfile/options_menu.h"
#include "headerarray/headerarray.h"
#include "utilities/closing.h"
#include "utilities/opening.h"

using Lines = std::vector<std::string>;

class CmdfileTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovsefo(0, e);
    ovseci(0, e);
    ovseha("off", e);
    // No conversion of binary files between record layouts.
    ovrun::OVRCON[9] = 'n';
    ovrun::OVRCON[11] = 'n';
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
  // Each case of a table is a run of its own: no unit, file or file flag of the one before.
  void new_run() {
    for (std::int32_t u = ovbas1::ovfirstunit; u <= ovbas1::ovlastunit; ++u) {
      std::string iomsg, e;
      if (platform::unit_connected(u)) platform::unit_close(u, false, iomsg);
      if (ovbas1::unitalloc[static_cast<std::size_t>(u - ovbas1::ovfirstunit)] != 0) {
        std::int32_t v = u;
        ovunit("end", v, e);
      }
    }
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::current_path()))
      std::filesystem::remove(f.path(), ec);
    kglg1.fill(0);
    kgun1.fill(0);
  }
  // A small Auxiliary Table file with its time stamp and a line of the model definition, open on
  // the run's unit for it.
  void auxiliary_table(bool withtime = true) {
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    std::int32_t opened = 0;
    opflpn(u, "model.axt", "new", "header", opened, e);
    if (withtime) wrtmdt(u, "unformatted", pad("at 09:00:00 on 01-JAN-2026", 40), "DTXT", "created", e);
    const std::vector<std::string> lines{pad("coefficient x ;", 80)};
    putcv(u, "KLFL", StrArrayIn{lines, 80}, 1, 1, 1, 80, "model definition", e);
    const std::vector<std::string> tsfn{pad("model.tab", 256), pad("model.sti", 256)};
    putcv(u, "TSFN", StrArrayIn{tsfn, 256}, 2, 1, 2, 256, "generator files", e);
    clseq(u, "keep", e);
    opflpn(u, "model.axt", "old", "header", opened, e);
    ASSERT_EQ(e, "");
    kgun1[8] = u;
    kglg1[1] = 1;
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
