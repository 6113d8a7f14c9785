/*
 * Checks conversion between two layouts of unformatted record files, here called Lahey and
 * Fujitsu, and what opening and closing a file make of it. Small builders put together the
 * expected bytes by hand, so the results do not depend on the code under test. The tests climb
 * from single record markers (wr_lse, get_rl) through whole copies (ovtclf) to opsfpn, which may
 * open a converted temporary copy in place of the file named. That copy is recorded in the shared
 * ovcvnm and must be gone once clfile has closed the unit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "opening_test_support.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/layout_conversion.h"
#include "utilities/opening.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Fills n bytes with a pattern that steps by 7 and wraps at 256, so a shifted or lost byte is
// noticed. Different seeds make the records distinct.
Bytes data(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return b;
}

// Spells out the four bytes lowest first, whatever the byte order of the machine.
Bytes le(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// The length stands before and after the data, so a record takes 8 bytes more than its contents,
// and an empty one takes 8.
Bytes fujitsu_record(const Bytes& d) {
  return cat({le(static_cast<std::uint32_t>(d.size())), d, le(static_cast<std::uint32_t>(d.size()))});
}

// Records of 4, 100 and 0 bytes in both layouts, the Lahey markers written out by hand.
const Bytes rec4 = data(4, 1), rec100 = data(100, 9);
// A marker holds four times a length, plus the number of further marker bytes in its two low bits.
// For 100 bytes that is 401, or 0x0191, stored low byte first as 91 01. The trailing marker counts
// the leading one as well: 102 gives 409, or 0x0199, stored high byte first as 01 99. The file
// itself starts with a single 0xFD.
const Bytes lahey3 = cat({{0xFD}, {0x10}, rec4, {0x14}, {0x91, 0x01}, rec100, {0x01, 0x99}, {0x00}, {0x04}});
const Bytes fujitsu3 = cat({fujitsu_record(rec4), fujitsu_record(rec100), fujitsu_record({})});

class LayoutTest : public TempDirTest {
 protected:
  // The base class must run first, because dir_ is needed here. TEMP then points into it, so the
  // temporary copies land where the tests can count them.
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directory(dir_ / "temp");
    temp_ = (dir_ / "temp").string();
    ::setenv("TEMP", temp_.c_str(), 1);
  }
  std::string temp_;
};

// Takes a free unit number and opens a new file on it as a plain byte stream. The caller has to
// close the unit.
std::int32_t open_stream_new(const std::string& name) {
  std::int32_t u = 0;
  std::string e;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::new_file;
  rq.access = platform::FileAccess::stream;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  return u;
}

// Reads from the start until the first nonzero status. End of file and a read error both end the
// loop, so a damaged file shows up as a shorter list.
std::vector<Bytes> records_on(std::int32_t unit) {
  std::vector<Bytes> recs;
  std::string iomsg;
  platform::unit_rewind(unit, iomsg);
  Bytes r;
  while (platform::unit_read_record(unit, r, iomsg) == 0) recs.push_back(r);
  return recs;
}

}  // namespace

TEST_F(LayoutTest, LaheyMarkersAreWrittenAndReadBack) {
  struct Case {
    std::int32_t n;
    Bytes leading, trailing;
  };
  // The lengths sit at the points where a marker grows. 63 still fits one byte (252, or 0xFC), but
  // its trailing marker counts 64 and needs two. 64, 16384 and 4194304 are the first lengths whose
  // leading marker takes two, three and four bytes.
  const Case cases[] = {
      {4, {0x10}, {0x14}},
      {100, {0x91, 0x01}, {0x01, 0x99}},
      {0, {0x00}, {0x04}},
      {63, {0xFC}, {0x01, 0x01}},
      {64, {0x01, 0x01}, {0x01, 0x09}},
      {16384, {0x02, 0x00, 0x01}, {0x01, 0x00, 0x0E}},
      {4194304, {0x03, 0x00, 0x00, 0x01}, {0x01, 0x00, 0x00, 0x13}},
  };
  for (const auto& c : cases) {
    const std::string name = "m" + std::to_string(c.n);
    const std::int32_t u = open_stream_new(name);
    std::int32_t k = -1, k2 = -1;
    std::string e;
    wr_lse(u, 's', c.n, k, e);
    // The trailing marker needs the data length plus the size of the leading marker, which is the
    // k further bytes reported by the first call and the one before them. No data is written
    // between the two here.
    wr_lse(u, 'e', c.n + k + 1, k2, e);
    ASSERT_EQ(e, "");
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
    EXPECT_EQ(read_file(name), cat({c.leading, c.trailing})) << c.n;

    // Opened again as an old file, so that get_rl starts at the first byte and must recover both
    // the length and k.
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::old_file;
    rq.access = platform::FileAccess::stream;
    rq.form = platform::FileForm::unformatted;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
    std::int32_t len = 0, further = 0, eof = 0;
    get_rl(u, 0, len, further, eof, e);
    EXPECT_EQ(len, c.n);
    EXPECT_EQ(further, k);
    EXPECT_EQ(eof, 0);
    platform::unit_close(u, false, iomsg);
  }
  std::int32_t k = 0;
  std::string e;
  wr_lse(51, 'x', 1, k, e);
  EXPECT_EQ(e, "E-Unexpected ACTION");
}

TEST_F(LayoutTest, CopiesRecordForRecordBothWays) {
  write_file("in.lah", lahey3);
  std::int32_t finished = 0, inlayout = 0;
  std::string e;
  ovtclf("lah", "in.lah", "fuj", "out.fuj", 1, finished, inlayout, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(inlayout, 1);
  // Each record has grown by its 8 bytes of length fields: 4, 100 and 0 become 12, 108 and 8.
  EXPECT_EQ(read_file("out.fuj").size(), 12u + 108u + 8u);
  EXPECT_EQ(read_file("out.fuj"), fujitsu3);

  // Converts the file just made, so the way there and back must give the original bytes.
  ovtclf("fuj", "out.fuj", "lah", "back.lah", 1, finished, inlayout, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(read_file("back.lah"), lahey3);
}

TEST_F(LayoutTest, LayoutTests) {
  struct Case {
    const char* code;
    Bytes file;
    std::int32_t inlayout;
  };
  // These codes ask only whether the file is in the layout, and the output names stay blank. An
  // empty file counts as neither layout, while a lone 0xFD is a Lahey file without records.
  const Case cases[] = {
      {"laq", lahey3, 1},
      {"fuq", fujitsu3, 1},
      {"laq", fujitsu3, 0},  // first byte is not 0xFD
      {"fuq", lahey3, 0},
      {"laq", {}, 0},
      {"fuq", {}, 0},
      {"laq", {0xFD}, 1},
  };
  for (const auto& c : cases) {
    write_file("t.bin", c.file);
    // Starts at -1, so an answer of 0 has to be stored by the call.
    std::int32_t finished = 0, inlayout = -1;
    std::string e;
    ovtclf(c.code, "t.bin", " ", " ", 1, finished, inlayout, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(inlayout, c.inlayout) << c.code << " " << c.file.size();
  }
  write_file("mark.lah", {0xFD});
  std::int32_t finished = 0, inlayout = 0;
  std::string e;
  ovtclf("lah", "mark.lah", "fuj", "empty.fuj", 1, finished, inlayout, e);
  EXPECT_EQ(inlayout, 1);
  EXPECT_TRUE(read_file("empty.fuj").empty());
  EXPECT_TRUE(std::filesystem::exists("empty.fuj"));
}

TEST_F(LayoutTest, FailedCopyLeavesNoPartialOutput) {
  Bytes bad = lahey3;
  // The file ends in 01 99 00 04, so this replaces the 99.
  bad[bad.size() - 3] = 0x02;  // trailing marker of the 100-byte record no longer matches
  write_file("bad.lah", bad);
  std::int32_t finished = 0, inlayout = 1;
  std::string e;
  ovtclf("lah", "bad.lah", "fuj", "part.fuj", 1, finished, inlayout, e);
  // A file that breaks the layout is an answer, not an error: e stays empty and inlayout drops to
  // 0.
  EXPECT_EQ(e, "");
  EXPECT_EQ(inlayout, 0);
  EXPECT_FALSE(std::filesystem::exists("part.fuj"));
}

TEST_F(LayoutTest, OldLaheyFileIsOpenedAsAConvertedCopy) {
  write_file("data.har", lahey3);
  std::int32_t u = 0, reclused = 0, opened = 0;
  std::string e;
  ovunit("new", u, e);
  opsfpn(u, "data.har", "old", "unformatted", 0, reclused, opened, e);
  ASSERT_EQ(e, "");
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(ovcvnm.flag, 'y');
  EXPECT_EQ(trim(ovcvnm.givenname), "data.har");
  const std::string copy = trim(ovcvnm.openedname);
  // The name is g, three digits that the test leaves open, and a four-digit counter starting at
  // 0001.
  EXPECT_TRUE(std::regex_match(copy, std::regex(temp_ + "/g[0-9]{3}0001\\.tmg"))) << copy;
  EXPECT_EQ(records_on(u), (std::vector<Bytes>{rec4, rec100, Bytes{}}));

  clfile(u, "keep", e);  // a converted copy is deleted even when asked to keep it
  EXPECT_EQ(e, "");
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_EQ(read_file("data.har"), lahey3);
  std::string flag(1, ' ');
  ovuni2("tempc?", u, flag, e);
  // Closing has also cleared the record of the conversion for this unit.
  EXPECT_EQ(flag, "n");
}

TEST_F(LayoutTest, ValidNativeFileIsNeverConverted) {
  // A first record of 0x10FD bytes: the file begins with 0xFD 0x10, just as a Lahey file of
  // one 4-byte record would.
  const Bytes big = data(0x10FD, 3);
  // The length 0x10FD is stored low byte first as FD 10 00 00, which is where the likeness comes
  // from.
  const Bytes native = cat({fujitsu_record(big), fujitsu_record(rec4)});
  ASSERT_EQ(native[0], 0xFD);
  write_file("native.bin", native);
  std::int32_t u = 0, reclused = 0, opened = 0;
  std::string e;
  ovunit("new", u, e);
  opsfpn(u, "native.bin", "old", "unformatted", 0, reclused, opened, e);
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(ovcvnm.flag, 'n');
  EXPECT_EQ(records_on(u), (std::vector<Bytes>{big, rec4}));
  // No trial copy may be left behind either.
  EXPECT_TRUE(names_in(temp_).empty());
}

TEST_F(LayoutTest, DamagedLaheyFileFailsAfterThirtyTriesAndLeavesNothing) {
  Bytes bad = lahey3;
  bad[bad.size() - 3] = 0x02;
  write_file("bad.har", bad);
  std::int32_t u = 0, reclused = 0, opened = 0;
  std::string e;
  ovunit("new", u, e);
  opsfpn(u, "bad.har", "old", "header", 0, reclused, opened, e);
  // When opening, a failed conversion is a real error, unlike the direct ovtclf call on the same
  // damage.
  EXPECT_EQ(e, "E-Could not do file conversion");
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(names_in(temp_).empty());
}

TEST_F(LayoutTest, TemporaryNamesInTheTempDirectory) {
  std::string name(512, ' '), e;
  ovlahtmn(".tmg", name, e);
  ASSERT_EQ(e, "");
  const std::string first = trim(name);
  EXPECT_TRUE(std::regex_match(first, std::regex(temp_ + "/g[0-9]{3}0001\\.tmg"))) << first;
  // The call hands out a name that is free but does not create the file.
  EXPECT_FALSE(std::filesystem::exists(first));
  write_text(first, "someone else's");
  ovlahtmn(".tmg", name, e);
  // The last five characters, "1.tmg", are cut off and replaced: the taken name moves the counter
  // on to 2.
  EXPECT_EQ(trim(name), first.substr(0, first.size() - 5) + "2.tmg");
  EXPECT_EQ(read_file(first).size(), 14u);  // never removed
}

TEST_F(LayoutTest, WithoutTempTheCopyGoesToTheCurrentDirectory) {
  ::unsetenv("TEMP");
  ::setenv("TMPDIR", temp_.c_str(), 1);  // not a place the copies go
  // An empty name takes the length of the result, so it is matched without trimming.
  std::string name, e;
  ovlahtmn(".tmg", name, e);
  ::unsetenv("TMPDIR");
  EXPECT_EQ(e, "");
  EXPECT_TRUE(std::regex_match(name, std::regex("\\./g[0-9]{3}0001\\.tmg"))) << name;
}

TEST_F(LayoutTest, TheCounterRunsPastFourDigits) {
  std::string name(512, ' '), e;
  ovlahtmn(".tmg", name, e);
  ASSERT_EQ(e, "");
  const std::string first = trim(name);
  // Drops the eight characters of "0001.tmg".
  const std::string stem = first.substr(0, first.size() - 8);  // .../gDDD
  char digits[8];
  // Occupies each four-digit number. 0001 is included, because the first call only named it.
  for (int c = 1; c <= 9999; ++c) {
    std::snprintf(digits, sizeof digits, "%04d", c);
    std::ofstream(stem + digits + ".tmg");
  }
  ovlahtmn(".tmg", name, e);
  EXPECT_EQ(e, "");
  // The counter grows to five digits and does not start again at 0001.
  EXPECT_EQ(trim(name), stem + "10000.tmg");
}

TEST_F(LayoutTest, SwitchesDecideBetweenConvertingRefusingAndOpening) {
  write_file("data.bin", lahey3);
  struct Case {
    std::int32_t convert, test;
    std::int32_t opened, omess;
    char flag;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 'y'},   // converted into a temporary copy
      {0, 1, 0, 22, 'n'},  // not converted: refused as a Lahey file
      {0, 0, 1, 0, 'n'},   // neither: opened as it is
  };
  for (const auto& c : cases) {
    std::string e;
    // Both switches must be set before opsfpn, which consults them when it opens the file.
    ovsclf(c.convert, 0, e);
    ovstlf(c.test, e);
    std::int32_t u = 0, reclused = 0, opened = -1;
    ovunit("new", u, e);
    opsfpn(u, "data.bin", "old", "unformatted", 0, reclused, opened, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(opened, c.opened) << c.convert << c.test;
    EXPECT_EQ(oseq.omess, c.omess) << c.convert << c.test;
    EXPECT_EQ(ovcvnm.flag, c.flag) << c.convert << c.test;
    // A refused file must not leave its unit connected.
    EXPECT_EQ(platform::unit_connected(u), c.opened == 1);
    // Closing also deletes the converted copy of the first case, which the empty listing at the
    // end depends on.
    if (c.opened == 1) clfile(u, "keep", e);
  }
  EXPECT_EQ(read_file("data.bin"), lahey3);
  EXPECT_TRUE(names_in(temp_).empty());
}

TEST(LayoutSwitches, ReadersResetAnUnsetSwitch) {
  struct Case {
    char value;
    std::int32_t on, report;
    const char* error;
  };
  // A small y switches on quietly, a capital Y also asks for a report, and n is off. Another
  // character is an error and counts as off.
  const Case cases[] = {{'y', 1, 0, ""}, {'Y', 1, 1, ""}, {'n', 0, 0, ""},
                        {'?', 0, 0, "E-Unexpected Report info in OVRCON(12:12)"}};
  for (const auto& c : cases) {
    // Index 11 counts from 0 and is position 12 in the message above.
    ovrun::OVRCON[11] = c.value;
    std::int32_t on = -1, report = -1;
    std::string e;
    ovclf(on, report, e);
    EXPECT_EQ(on, c.on) << c.value;
    EXPECT_EQ(report, c.report) << c.value;
    EXPECT_EQ(e, c.error) << c.value;
  }
  // The last case stored '?', and reading it has put 'n' in its place.
  EXPECT_EQ(ovrun::OVRCON[11], 'n');
  ovrun::OVRCON[9] = 'x';
  std::int32_t on = -1;
  std::string fatal = "E-Already failing";
  ovtlf(on, fatal);
  // An error already present is kept and not overwritten, yet the switch is still put right.
  EXPECT_EQ(fatal, "E-Already failing");
  EXPECT_EQ(ovrun::OVRCON[9], 'n');
}
