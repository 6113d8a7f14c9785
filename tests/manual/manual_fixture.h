// A run with manual references: terminal capture, a package directory (as OVDIR names it) and an
// installed data directory inside the test's own directory, and writers of index files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manual/local_index.h"
#include "manual/manref.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"

struct IndexRow {
  std::string id, sec, title;
};

class ManualTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    pkg_ = dir_ / "pkg";
    inst_ = dir_ / "inst";
    std::filesystem::create_directories(pkg_);
    std::filesystem::create_directories(inst_);
    ovbas1::envvalueovdirknown = 1;
    ovbas1::envvalueovdirasstring = pad(pkg_.string(), 512);
    ovmanref::ovinstalleddatadir = inst_.string();
  }

  // One row line of an index: identifier, section number and title in their fixed columns.
  static std::string row_line(const IndexRow& r) {
    return pad(r.id, 20) + pad(r.sec, 12) + r.title;
  }
  // A whole index page around the given header and lines.
  static std::string page(const std::string& header, const std::vector<std::string>& lines,
                          bool endmarker = true) {
    std::string s = "<html><body>\n<pre>\n<!-- BeginHelpIDs -->\n" + header + "\n";
    for (const auto& l : lines) s += l + "\n";
    if (endmarker) s += "<!-- EndHelpIDs -->\n";
    return s + "</pre></body></html>\n";
  }
  static std::string page(std::int32_t date, const std::vector<IndexRow>& rows) {
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(row_line(r));
    std::string n = std::to_string(rows.size());
    return page(std::string(4 - n.size(), ' ') + n + "  " + std::to_string(date) + "  20  12  70",
                lines);
  }
  static void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
  }
  std::filesystem::path pkg_index() const { return pkg_ / "ovmanual.htm"; }
  std::filesystem::path inst_index() const { return inst_ / "ovmanual.htm"; }

  // Output of one manreftt call.
  std::vector<std::string> reference(const std::string& topic, std::string& e) {
    start();
    ovmanref::manreftt(topic, "[old form]", e);
    return stop();
  }

  std::filesystem::path pkg_, inst_;
};
