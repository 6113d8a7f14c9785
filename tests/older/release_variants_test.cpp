// What the older release does differently from the newer one, in the routines both have.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cmdfile/templates.h"
#include "headerarray/headerarray.h"
#include "messages/basic_options.h"
#include "messages/identification.h"
#include "messages/terminal_capture.h"
#include "headerarray/array_reports.h"
#include "support/ha_bytes.h"
#include "support/ordinary_run.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

using test_support::Body;
using test_support::Fixture;
using Lines = std::vector<std::string>;

namespace {

class OlderRelease : public MessageTest {
 protected:
  std::string bytes(const std::string& name) { return read_bytes(name); }
};

TEST_F(OlderRelease, IdentityAndConstants) {
  std::string text(60, ' '), e;
  relinf(text, e);
  EXPECT_EQ(trim(text), "<ORVANTA Release 11.3.001   July 2011>");
  EXPECT_EQ(ovruni(ovruniw::release), 113001);
  std::int32_t v = 0;
  ovbnf1("page width", v, e);
  EXPECT_EQ(v, 80);
  // On this platform the older release answers as the system does.
  ovbnf1("dirsep", v, e);
  EXPECT_EQ(v, 47);
  ovbnf1("case-sensitive file names", v, e);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(e, "");
}

TEST_F(OlderRelease, TwelveBasicOptions) {
  std::string e;
  for (const char* code : {"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg", "dro", "dre", "whs", "esh"}) {
    std::int32_t is = 0;
    ovbop(code, is, e);
    EXPECT_EQ(is, 1) << code;
  }
  for (const char* code : {"sh2", "rh2"}) {
    std::int32_t is = 1;
    ovbop(code, is, e);
    EXPECT_EQ(is, 0) << code;
  }
}

TEST_F(OlderRelease, CommandFileTemplates) {
  std::vector<std::string> t;
  kgtmpl(t);
  ASSERT_EQ(t.size(), 104u);
  EXPECT_EQ(trim(t[28]), "simulation = YES|no|analyse-closure ;");
  EXPECT_EQ(trim(t[77]), "xtransfer * from file * to updated|file * ;");
}

// Version-1 arrays only: a header of another length never reaches the file.
TEST_F(OlderRelease, HeaderArraysOfVersionOneOnly) {
  test_support::ordinary_run_settings();
  ovbas1::writehav2char = 'a';  // asks for version 2: the older release writes version 1 anyway
  const std::int32_t u = test_support::open_binary_unit("v1.har", true);
  std::vector<float> vals{1.5f, 2.5f};
  std::string e;
  start();
  putrv(u, "LONGER", vals, 2, 1, 2, 1, "name", e);
  stop();
  EXPECT_EQ(e, "E-UNEXPECTED HEADER LENGTH");
  e.clear();
  start();
  putrv(u, "ABCD", vals, 2, 1, 2, 1, std::string(75, 'L'), e);
  const Lines got = stop();
  EXPECT_EQ(e, "W-Long name truncated");
  close_unit(u);
  // The header record, then the version-1 description with the long name cut to 70.
  Fixture want;
  want.header("ABCD");
  want.rec(Body().blank().t("2R").t("FULL").t(std::string(70, 'L'), 70).i(2).i(2).i(1));
  const std::string file = bytes("v1.har");
  const std::string start_bytes(want.bytes.begin(), want.bytes.end());
  EXPECT_EQ(file.substr(0, start_bytes.size()), start_bytes);

  // Reading: a header that is not 4 characters is refused before the file is read.
  const std::int32_t r = test_support::open_binary_unit("v1.har", false);
  std::vector<float> back(2, 0.0f);
  std::int32_t rows = 0, cols = 0;
  std::string ln(70, ' ');
  e.clear();
  start();
  getrvn(r, "ABCDE", back, 2, 1, rows, cols, ln, e);
  stop();
  EXPECT_EQ(e, "E-UNEXPECTED HEADER LENGTH");
  e.clear();
  getrvn(r, "abcd", back, 2, 1, rows, cols, ln, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(back, vals);
  close_unit(r);
}

TEST_F(OlderRelease, HeaderSearchAndCopy) {
  test_support::ordinary_run_settings();
  Fixture fx;
  fx.header("ABCD");
  fx.rec(Body().blank().t("2I").t("FULL").t("ints", 70).i(2).i(1).i(1));
  fx.rec(Body().blank().i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(9));
  std::ofstream("src.har", std::ios::binary) << std::string(fx.bytes.begin(), fx.bytes.end());
  const std::int32_t src = test_support::open_binary_unit("src.har", false);
  std::string e;
  std::int32_t found = 0;
  start();
  ps4bfs(src, "ABCDE", found, e);
  stop();
  EXPECT_EQ(e, "E-HEADER HAS WRONG LENGTH");
  e.clear();
  ps4bfs(src, "abcd", found, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(e, "");

  // A missing header is reported by the search itself.
  const std::int32_t tgt = test_support::open_binary_unit("tgt.har", true);
  start();
  ovtrhd("WXYZ", src, tgt, e);
  const Lines got = stop();
  EXPECT_EQ(e, "E-header \"WXYZ\" not found");
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[1], "  %% while searching unit number " + std::to_string(src) +
                        ", unable to find header \"WXYZ\".");
  close_unit(src);
  close_unit(tgt);
}

TEST_F(OlderRelease, ReportLinesNameFourCharacterHeadersInSingleQuotes) {
  ovrun::OVRCON[12] = 'y';  // header-array echo on
  const std::int32_t sizes[] = {3, 4, 2};
  std::string e;
  start();
  rprwhs("r", "r", 3, sizes, 1, "ABCD", 78, e);
  rprwhs("w", "r", 3, sizes, 1, "AB", 78, e);
  EXPECT_EQ(stop(), (Lines{" (Read real array, size 3x4x2, header 'ABCD'.)",
                           " (Written real array, size 3x4x2, header 'AB'.)"}));
  EXPECT_EQ(e, "");
  start();
  rprwhs("r", "r", 3, sizes, 1, "ABCDE", 78, e);
  stop();
  EXPECT_EQ(e, "E-length error");
  // The position after the 28 characters of "(Read real array, size 3x4x2" is 29; plus 16 it
  // must not exceed the width.
  e.clear();
  start();
  rprwhs("r", "r", 3, sizes, 1, "ABCD", 44, e);
  const Lines refused = stop();
  EXPECT_TRUE(failed(e));
  for (const auto& l : refused) EXPECT_EQ(l.find("(Read"), std::string::npos);
  e.clear();
  start();
  rprwhs("r", "r", 3, sizes, 1, "ABCD", 45, e);
  stop();
  EXPECT_EQ(e, "");
}

}  // namespace
