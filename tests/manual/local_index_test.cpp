/*
 * Exercises the reading of a manual index page, ovmanual.htm, and the choice between its rows and
 * a built-in table when a reference is written. The tests put pages in a package directory and an
 * installed data directory, then either call ovreadhtmmanrefs directly or go through manreftt,
 * which reads the index on first use. The rows, count, date and file name are kept in shared
 * ovmanref state, so an index must be read before a test inspects or searches it. A damaged page
 * leads to a warning and the built-in table, not to an error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "manual/local_index.h"
#include "manual/manref.h"
#include "manual/ovref1.h"
#include "manual_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class LocalIndex : public ManualTest {
 protected:
  // Reads the index once with the terminal captured. The result is 1 when an index was read and 0
  // when it was missing or damaged; the start value -1 shows up if the call sets neither.
  std::int32_t read(Lines& out, std::string& e) {
    std::int32_t found = -1;
    start();
    ovmanref::ovreadhtmmanrefs(found, e);
    out = stop();
    return found;
  }
  // Counts the lines that hold the text, not its occurrences: a line with the text twice counts
  // once.
  static std::size_t count_of(const Lines& out, const std::string& text) {
    return static_cast<std::size_t>(std::count_if(out.begin(), out.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  // The stored name is padded with blanks to 260 characters, so it is cut to its separately kept
  // length before it is compared with a path.
  static std::string name_used() {
    return ovmanref::fullnameovhtmmanfile.substr(
        0, static_cast<std::size_t>(ovmanref::lenfullnameovhtm));
  }
};

// First line of the warning; the name of the file follows on a line of its own.
const std::string corrupt = "  %%WARNING. Corrupt OVMANUAL.HTM file. An error occurred reading";

const std::vector<IndexRow> three = {
    {"ovd1.1", "1", "Introduction"},
    {"ovd3.2", "20", "Command (CMF) files"},
    {"docend", "84", "End of document"},
};

TEST_F(LocalIndex, DamagedIndexesGiveOneWarningAndAreNotUsed) {
  const std::string r1 = row_line(three[0]), r2 = row_line(three[1]);
  const std::string h3 = "   3  20160131  20  12  70";
  struct Case {
    const char* what;
    std::string text;
  };
  // A title starts in column 33, so a row of 20 + 12 = 32 characters has none and counts as
  // damage. With three rows announced and two given, the end marker arrives where row 3 is due;
  // the short form is under 33 characters and the long one is not, so both are tried. In the
  // column 200 case, 191 blanks plus the 10 letters of the marker end in column 201. The negative
  // date is eight characters wide, so its sign is at fault and not its width.
  const std::vector<Case> cases = {
      {"no begin marker", "<html><body>No index here.</body></html>\n"},
      {"empty file", ""},
      {"2001 rows", page("2001  20160131  20  12  70", {r1, r2})},
      {"bad character in the header", page("   3x 20160131  20  12  70", {r1, r2})},
      {"no header", "<!-- BeginHelpIDs -->\n"},
      {"a row of 32 characters", page(h3, {r1, pad("ovd9.9", 20) + "        99.9", r2})},
      {"a blank row", page(h3, {r1, "", r2})},
      {"more rows counted than given, short end marker", page(h3, {r1, r2})},
      {"more rows counted than given, long end marker",
       page(h3, {r1, r2, "<!-- EndHelpIDs ---------------------------------- -->"}, false)},
      {"no end marker", page("   2  20160131  20  12  70", {r1, r2}, false)},
      {"end marker after column 200",
       page("   2  20160131  20  12  70", {r1, r2, std::string(191, ' ') + "EndHelpIDs"}, false)},
      {"a date of 7 digits", page(2016013, three)},
      {"month 13", page(20161331, three)},
      {"a negative date", page("   3  -2016013  20  12  70", {r1, r2, row_line(three[2])})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(pkg_index(), c.text);
    write_file(inst_index(), page(20160131, three));  // never reached after a damaged file
    std::string e;
    Lines out;
    const std::int32_t found = read(out, e);
    // Damage is not reported through e or the internal error flag: the caller sees found at 0, and
    // the user sees the warning.
    EXPECT_EQ(e, "");
    EXPECT_EQ(found, 0);
    EXPECT_EQ(count_of(out, "Corrupt OVMANUAL.HTM"), 1u);
    const auto at = std::find(out.begin(), out.end(), corrupt);
    ASSERT_NE(at, out.end());
    // This has to hold before at + 1 to at + 3 are read below. It also demands a fourth line after
    // the first, whose text is not compared.
    ASSERT_LT(at + 4, out.end());
    EXPECT_EQ(*(at + 1), "     " + pkg_index().string() + ".");
    EXPECT_EQ(*(at + 2),
              "   To fix this please re-install the manual using the ovmanual.exe install");
    EXPECT_EQ(*(at + 3), "   program. You can download the ORVANTA manual from");
    EXPECT_EQ(name_used(), pkg_index().string());
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
  }
}

TEST_F(LocalIndex, SoundIndexesAreRead) {
  struct Case {
    const char* what;
    std::string text;
    std::int32_t rows;
    IndexRow last;  // the last row read
  };
  const std::string r1 = row_line(three[0]);
  std::vector<IndexRow> many;
  // 2000 is the largest count accepted, as 2001 is refused in the test above. Its four digits also
  // fill the count field that page() pads to four columns.
  for (int k = 1; k <= 2000; ++k) many.push_back({"t" + std::to_string(k), std::to_string(k), "T"});
  // The count sits in columns 1 to 4 and the date in columns 7 to 14, so blanks around the 1 do no
  // harm. The widths after the date may be absent and do not steer the reading: the fields stay at
  // 20, 12 and 70 columns and end at column 102. A row of 32 columns and 70 a's is therefore full,
  // and the b's after it are dropped. A count of -5 is stored as it is, with no rows read.
  const std::vector<Case> cases = {
      {"no rows", page("   0  20160131  20  12  70", {}), 0, {}},
      {"a negative count reads no rows", page("  -5  20160131  20  12  70", {}), -5, {}},
      {"other widths do not move the columns", page("   1  20160131  10  10  10", {r1}), 1,
       three[0]},
      {"blanks inside header fields", page(" 1    20160131   2  1   7", {r1}), 1, three[0]},
      {"a title of one character in column 33", page("   1  20160131", {pad("x", 32) + "T"}), 1,
       {"x", "", "T"}},
      {"columns after 102 are ignored",
       page("   1  20160131  20  12  70", {pad("x", 32) + std::string(70, 'a') + "bbbbbbbbbb"}),
       1, {"x", "", std::string(70, 'a')}},
      {"text after the begin marker, CRLF lines",
       "<p>x</p>\r\n<!-- BeginHelpIDs ignored -->\r\n   1  20160131  20  12  70\r\n" + r1 +
           "\r\n<!-- EndHelpIDs -->\r\n",
       1, three[0]},
      {"2000 rows", page(20160131, many), 2000, many.back()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(pkg_index(), c.text);
    std::string e;
    Lines out;
    EXPECT_EQ(read(out, e), 1);
    EXPECT_EQ(e, "");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ovmanref::htm_nmanref, c.rows);
    EXPECT_EQ(ovmanref::htm_manref_creation_date, 20160131);
    EXPECT_EQ(name_used(), pkg_index().string());
    // Counts of 0 and -5 have no last row to compare. Rows are numbered from 1, so the count
    // itself names the last one.
    if (c.rows > 0) {
      EXPECT_EQ(ovmanref::htm_manref_id(c.rows), pad(c.last.id, 20));
      EXPECT_EQ(ovmanref::htm_manref_sectionno(c.rows), pad(c.last.sec, 12));
      EXPECT_EQ(ovmanref::htm_manref_text(c.rows), pad(c.last.title, 70));
    }
  }
  EXPECT_EQ(ovmanref::htm_manref_id_fwidth, 20);
}

TEST_F(LocalIndex, PlacesAreTriedInTurn) {
  const std::string good = page(20160131, three);
  std::string e;
  Lines out;
  // A directory of the index's name is passed over for the installed data directory.
  std::filesystem::create_directory(pkg_index());
  write_file(inst_index(), good);
  EXPECT_EQ(read(out, e), 1);
  EXPECT_EQ(name_used(), inst_index().string());
  // No package directory (OVDIR unset): the installed data directory alone.
  std::filesystem::remove(pkg_index());
  ovbas1::envvalueovdirasstring = std::string(512, ' ');
  EXPECT_EQ(read(out, e), 1);
  EXPECT_EQ(name_used(), inst_index().string());
  // Nothing anywhere: not found, silently.
  std::filesystem::remove(inst_index());
  EXPECT_EQ(read(out, e), 0);
  EXPECT_TRUE(out.empty());
  // After a search that finds nothing, the name still holds the last place tried, padded to its
  // full width.
  EXPECT_EQ(ovmanref::fullnameovhtmmanfile, pad(inst_index().string(), 260));
  EXPECT_EQ(e, "");
}

TEST_F(LocalIndex, TheInstalledDataDirectoryIsFoundFromTheProgramsPath) {
  // The build keeps its copy of the index where an installed program would look for it.
  ovbas1::envvalueovdirasstring = std::string(512, ' ');
  // SetUp pointed this at the test's own directory; emptying it makes the reader work out the
  // directory from the path of the running program.
  ovmanref::ovinstalleddatadir.clear();
  std::string e;
  Lines out;
  ASSERT_EQ(read(out, e), 1);
  // equivalent asks whether both names lead to the same file, so it would accept a path with ".."
  // steps; the check after it rules those out.
  EXPECT_TRUE(std::filesystem::equivalent(
      name_used(), std::string(ORVANTA_BINARY_DIR) + "/share/orvanta/ovmanual.htm"));
  EXPECT_EQ(name_used().find(".."), std::string::npos);
}

TEST_F(LocalIndex, FindingAnIdentifier) {
  // Two rows share an identifier to show that the first one wins, and the third differs from the
  // later search text in letter case alone, to show that case matters.
  write_file(pkg_index(), page(20160131, {{"ovd1.1", "1", "First"},
                                          {"ovd1.1", "2", "Second"},
                                          {"OVD3.2", "3", "Capitals"}}));
  std::string e;
  Lines out;
  ASSERT_EQ(read(out, e), 1);
  std::int32_t row = -1;
  // Blanks at the end of the identifier do not count in the match.
  ovmanref::ovfindhtmmanrefid("ovd1.1   ", row, e);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(e, "");
  start();
  ovmanref::ovfindhtmmanrefid("ovd3.2", row, e);
  stop();
  // A failed search sets row to 0, replacing the 1 left by the search before.
  EXPECT_EQ(row, 0);
  EXPECT_EQ(e, "E-HTM_ManRef identifier not found:ovd3.2");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

// References through a local index of the table's own date: looked up by identifier, so a
// reordered or shorter index still names the right section.
TEST_F(LocalIndex, IndexOfTheSameDateIsLookedUpByIdentifier) {
  // Section 99.1 and this title differ from the built-in chapter 20, "Command (CMF) files", so the
  // output shows which source was used.
  write_file(pkg_index(), page(20160131, {{"ovd3.2", "99.1", "Local chapter title"},
                                          {"ovd1.1", "1", "Introduction"}}));
  std::string e;
  Lines out = reference("ovd3.2", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(out, (Lines{R"(   [See Section 99.1 of the ORVANTA Manual, "Local chapter title".])",
                        "   [TopicID:ovd3.2]"}));
  EXPECT_TRUE(ovmanref::havehtmmanrefs);
  // Absent from the index: the built-in row, still without notes.
  out = reference("ovd3.7.5", e);
  // With equal dates a missing identifier is no error; with another date it is, as the next test
  // shows.
  EXPECT_EQ(e, "");
  EXPECT_EQ(out, (Lines{R"(   [See Section 26.5 of the ORVANTA Manual, "Newton's method for levels)",
                        R"(    models".][TopicID:ovd3.7.5])"}));
}

TEST_F(LocalIndex, IndexOfAnotherDate) {
  // The title decides whether the local section number is used. ovd3.7.5 has the built-in title in
  // other letter case, so 27.5 replaces 26.5. ovd3.2 has a different title, so its 21 is ignored,
  // chapter 20 is given and the notes follow.
  write_file(pkg_index(), page(20170930, {{"ovd3.7.5", "27.5", "NEWTON'S METHOD FOR LEVELS models"},
                                          {"ovd3.2", "21", "Command files"}}));
  const Lines notes = {
      "   The reference given above is for the version of OVMANUAL.HTM dated",
      "   31 January 2016. The local file",
      "     " + pkg_index().string(),
      "   is dated 30 September 2017 and may be significantly different at the",
      "   given reference. Download the appropriate version at:"};
  std::string e;
  // The same title apart from letter case: the local section number, the built-in title.
  Lines out = reference("ovd3.7.5", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(out, (Lines{R"(   [See Section 27.5 of the ORVANTA Manual, "Newton's method for levels)",
                        R"(    models".][TopicID:ovd3.7.5])"}));
  // Another title: the built-in row and six notes.
  const Lines ref = {R"(   [See Chapter 20 of the ORVANTA Manual, "Command (CMF) files".])",
                     "   [TopicID:ovd3.2]"};
  out = reference("ovd3.2", e);
  EXPECT_EQ(e, "");
  ASSERT_EQ(out.size(), ref.size() + 6);
  EXPECT_EQ(Lines(out.begin(), out.begin() + static_cast<long>(ref.size())), ref);
  // Five of the six notes are compared word for word. The last is checked by its shape alone: five
  // blanks at the start and a point at the end. The size assertion above keeps these iterator
  // ranges inside the output.
  EXPECT_EQ(Lines(out.end() - 6, out.end() - 1), notes);
  EXPECT_EQ(out.back().substr(0, 5), "     ");
  EXPECT_EQ(out.back().back(), '.');
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
  // An identifier that an index of another date lacks ends the reference with an internal error.
  out = reference("ovd1.1", e);
  EXPECT_EQ(e, "E-HTM_ManRef identifier not found:ovd1.1");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  // The trail runs outwards from the failure: the routine that failed, its message, then the two
  // callers it passed through. Four lines must exist before end() - 4 may be formed.
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(Lines(out.end() - 4, out.end()), (Lines{"   (ERROR RETURN FROM ROUTINE: OVFindHTMManRefID)",
                                                     "   (E-HTM_ManRef identifier not found:ovd1.1)",
                                                     "   (ERROR RETURN FROM ROUTINE: OVWhichManRef)",
                                                     "   (ERROR RETURN FROM ROUTINE: MANREFTT)"}));
}

TEST_F(LocalIndex, ADamagedIndexIsReportedOnceAndTheBuiltInTableUsed) {
  write_file(pkg_index(), page(2016013, three));
  std::string e;
  Lines first = reference("ovd3.2", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(count_of(first, "Corrupt OVMANUAL.HTM"), 1u);
  // The set-up counts as done although no local rows are in use, so the second call goes straight
  // to the built-in table without another warning.
  EXPECT_TRUE(ovmanref::ovrefinitialised);
  EXPECT_FALSE(ovmanref::havehtmmanrefs);
  Lines again = reference("ovd3.2", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(count_of(again, "Corrupt OVMANUAL.HTM"), 0u);
  // Two lines of reference and four of notes. The notes treat a damaged index like one that was
  // not found.
  ASSERT_EQ(again.size(), 6u);
  EXPECT_EQ(again[0], R"(   [See Chapter 20 of the ORVANTA Manual, "Command (CMF) files".])");
  EXPECT_EQ(again[3], "   31 January 2016. A local copy of OVMANUAL.HTM was not found. Download");
  // The reference after the warning is the same as the later one.
  EXPECT_EQ(Lines(first.end() - 6, first.end()), again);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
}

// The index the build writes beside the programs holds the built-in table's rows, in order.
TEST_F(LocalIndex, TheGeneratedIndexMatchesTheBuiltInTable) {
  // The package directory becomes the build's copy, and the second place is a directory that is
  // not created, so no other index can stand in if the build's copy is absent.
  ovbas1::envvalueovdirasstring = pad(std::string(ORVANTA_BINARY_DIR) + "/share/orvanta", 512);
  ovmanref::ovinstalleddatadir = (dir_ / "none").string();
  std::string e;
  Lines out;
  ASSERT_EQ(read(out, e), 1);
  EXPECT_TRUE(out.empty());
  std::int32_t n = 0, d = 0;
  getnhelpid(n);
  gethelpdate(d);
  EXPECT_EQ(ovmanref::htm_manref_creation_date, d);
  OvArray<std::string, 1> ids(2000), secs(2000), texts(2000);
  setmanref_id(ids, n);
  setmanref_sectionno(secs, n);
  setmanref_text(texts, n);
  std::int32_t h = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    // The table may have gaps, and a gap must be blank in all three columns. The index leaves gaps
    // out, so k counts table rows and h index rows: after one gap, table row 5 is compared with
    // index row 4.
    if (trim(ids(k)).empty()) {
      EXPECT_EQ(trim(secs(k)), "");
      EXPECT_EQ(trim(texts(k)), "");
      continue;
    }
    ++h;
    // Stops the test before a row past the end of the index is asked for.
    ASSERT_LE(h, ovmanref::htm_nmanref);
    EXPECT_EQ(ovmanref::htm_manref_id(h), ids(k)) << k;
    EXPECT_EQ(ovmanref::htm_manref_sectionno(h), secs(k)) << k;
    EXPECT_EQ(ovmanref::htm_manref_text(h), texts(k)) << k;
  }
  // Equal counts rule out extra rows at the end of the index, which the loop would not visit.
  EXPECT_EQ(h, ovmanref::htm_nmanref);
  // The fixed number also catches a row lost from both the table and the index, which comparing
  // the two would miss.
  EXPECT_EQ(h, 1374);
}

}  // namespace
