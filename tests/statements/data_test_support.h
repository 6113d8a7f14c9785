// The fixture of the data-file tests: the message settings of an ordinary run in a fresh
// temporary directory, the logical-file table sized for a few files, the two data units, and
// snapshots of files that a test must leave as they were.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "statements/file_opening.h"
#include "tables/statement_tables.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"
#include "support/ordinary_run.h"
#include "../messages/terminal_capture.h"

class DataFileTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    std::string e;
    ovopening::pausefactor = 0;
    std::string d = "RDUN  ";
    ovuni2("new", kgun1_rdun(), d, e);
    d = "WRUN  ";
    ovuni2("new", kgun1_wrun(), d, e);
    ASSERT_EQ(e, "");
  }

  static void write_text(const std::string& name, const std::string& bytes) {
    std::ofstream f(name, std::ios::binary);
    f << bytes;
  }
  // A header-array file holding one real vector per header.
  void write_ha(const std::string& name, const std::vector<std::pair<std::string, std::vector<float>>>& arrays) {
    std::string e;
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, name, "new", "header", opened, e);
    ASSERT_EQ(opened, 1) << e;
    for (const auto& [h, v] : arrays) {
      putrv(u, h, v, static_cast<std::int32_t>(v.size()), 1, static_cast<std::int32_t>(v.size()), 1,
            "values of " + h, e);
      ASSERT_EQ(e, "");
    }
    clnwhf(u, "keep", e);
    ASSERT_EQ(e, "");
    ovunit("end", u, e);
  }
  // The values of one header of a header-array file.
  std::vector<float> read_ha(const std::string& name, const std::string& header, std::string& e) {
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, name, "old", "header", opened, e);
    std::vector<float> v(20, 0.0f);
    std::int32_t rows = 0, cols = 0;
    std::string ln(70, ' ');
    if (opened) getrvn(u, header, v, 20, 1, rows, cols, ln, e);
    std::string ce;
    clseq(u, "keep", ce);
    ovunit("end", u, ce);
    v.resize(static_cast<std::size_t>(rows > 0 ? rows * (cols > 0 ? cols : 1) : 0));
    return v;
  }

  // The headers of a header-array file, in file order.
  static std::vector<std::string> headers(const std::string& name) {
    std::string e;
    std::int32_t u = 0, opened = 0, n = 0;
    ovunit("new", u, e);
    opflpn(u, name, "old", "header", opened, e);
    std::vector<std::string> h(20, std::string(40, ' '));
    lsthd2(u, 0, 20, "MMHEAD", StrArrayOut{h, 40}, n, e);
    clseq(u, "keep", e);
    ovunit("end", u, e);
    h.resize(static_cast<std::size_t>(n));
    for (auto& x : h) x = trim(x);
    return h;
  }

  // Remembers the bytes of files that must survive the test.
  void keep(const std::vector<std::string>& names) {
    for (const auto& n : names) kept_[n] = read_bytes(n);
  }
  void expect_kept() {
    for (const auto& [n, bytes] : kept_) {
      EXPECT_TRUE(std::filesystem::exists(n)) << n;
      EXPECT_EQ(read_bytes(n), bytes) << n;
    }
  }

  static void size_files(std::int32_t mmnfl) {
    dvinc5::MMNFL = mmnfl;
    std::string e;
    using namespace dvinc5;
    for (auto* t : {&FLTYP, &FLFM, &FLUDST, &FLSTAT, &FLSPSP, &FLLNAM, &FLANAM, &FLTOO, &FLUDH1,
                    &FLTEMPCOPY})
      t->release();
    AFN.release(), AFS.release(), FLRLS.release(), FLSM.release(), FLNTRU.release();
    allfl(mmnfl, e);
    ASSERT_EQ(e, "");
    dvinc5::AFN.fill(std::string(512, ' '));
    dvinc5::AFS.fill("n");
  }

  static bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }

  std::map<std::string, std::string> kept_;
};
