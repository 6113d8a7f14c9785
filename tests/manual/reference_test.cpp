/*
 * Checks the routines that turn a topic identifier into a printed manual reference, together with
 * the table of identifiers, sections and titles behind them. A test either calls the fixture's
 * reference helper or brackets a direct call with start and stop, then compares the captured
 * terminal lines, the status text and the flags left in ovmanref and ovbas1. Those flags are
 * shared state: switching use_ovmanref off selects the older text form, and ovrefinitialised tells
 * whether the tables have been loaded. Row numbers such as 580 for ovd3.7.5 are positions in the
 * built-in table, so inserting a row shifts the expectations of several tests at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "manual/manref.h"
#include "manual/ovref1.h"
#include "manual_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class References : public ManualTest {};

// The note lines after a reference when no local copy of the manual is found (the terminal
// writer puts one blank before each line).
void expect_no_local_copy_notes(const Lines& out, std::size_t from) {
  // Exactly four lines must follow, so the notes are also the end of the output. This assertion
  // guards the indexing below, but it leaves only this helper: the calling test carries on after a
  // failure.
  ASSERT_EQ(out.size(), from + 4);
  EXPECT_EQ(out[from], "   The reference given above is for the version of OVMANUAL.HTM dated");
  EXPECT_EQ(out[from + 1],
            "   31 January 2016. A local copy of OVMANUAL.HTM was not found. Download");
  EXPECT_EQ(out[from + 2], "   the appropriate version at:");
  // The last note is checked by shape alone: five leading blanks, more than six characters in all
  // and a closing full stop.
  EXPECT_EQ(out[from + 3].substr(0, 5), "     ");
  EXPECT_GT(out[from + 3].size(), 6u);
  EXPECT_EQ(out[from + 3].back(), '.');
}

// The cases cover both ways a reference breaks over two lines. For ovd3.2 the text takes 65
// columns and its bracketed identifier 16, and 81 passes the 80-character terminal line, so the
// identifier moves down whole. For ovd3.7.5 the title itself breaks, the continuation is indented
// one blank further, and the identifier then fits behind it.
TEST_F(References, ExampleLinesWithoutALocalCopy) {
  struct Case {
    std::string topic;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"ovd1.2.13.2",
       {R"(   [See Section 3.12.2 of the ORVANTA Manual, "Johansen solutions".])",
        "   [TopicID:ovd1.2.13.2]"}},
      {"ovd3.7.5",
       {R"(   [See Section 26.5 of the ORVANTA Manual, "Newton's method for levels)",
        R"(    models".][TopicID:ovd3.7.5])"}},
      {"ovd3.2",
       {R"(   [See Chapter 20 of the ORVANTA Manual, "Command (CMF) files".])",
        "   [TopicID:ovd3.2]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    std::string e;
    const Lines out = reference(c.topic, e);
    EXPECT_EQ(e, "");
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], c.lines[0]);
    EXPECT_EQ(out[1], c.lines[1]);
    expect_no_local_copy_notes(out, 2);
  }
  // The references came from the built-in table: loading was completed, no local copy was taken
  // up, and a missing copy does not count as an internal error.
  EXPECT_TRUE(ovmanref::ovrefinitialised);
  EXPECT_FALSE(ovmanref::havehtmmanrefs);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
}

// The two-line form fills the caller's fields and prints nothing. The results fit a right edge of
// 67 columns: in the first case "Newton's" ends at column 61, and a blank plus "method" would
// reach 68. In the second case line two ends at column 53, and the 19 characters of its bracketed
// identifier would reach 72, so the identifier is left out.
TEST_F(References, HelpPageLinesHaveNoNotes) {
  struct Case {
    std::string topic, line1, line2;
  };
  const std::vector<Case> cases = {
      {"ovd3.7.5", R"(           [See Section 26.5 of the ORVANTA Manual, "Newton's)",
       R"(            method for levels models".][TopicID:ovd3.7.5])"},
      {"ovd3.15.1", R"(           [See Section 34.1 of the ORVANTA Manual, "Simulation)",
       R"(            fails because of a singular LHS matrix".])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    // Filling the fields with x shows that the routine blanks the unused tail itself, since the
    // comparisons expect blanks up to column 79.
    std::string e, l1(79, 'x'), l2(79, 'x');
    std::int32_t n1 = 0, n2 = 0;
    start();
    ovmanref::manrefr2l(c.topic, "[old form]", 67, 11, l1, n1, 12, l2, n2, e);
    const Lines out = stop();
    EXPECT_EQ(e, "");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(l1, pad(c.line1, 79));
    EXPECT_EQ(l2, pad(c.line2, 79));
    // The returned lengths include the indentation of 11 or 12 blanks but not the padding.
    EXPECT_EQ(n1, static_cast<std::int32_t>(c.line1.size()));
    EXPECT_EQ(n2, static_cast<std::int32_t>(c.line2.size()));
  }
}

// A match needs the whole identifier. Trailing blanks are ignored, but a leading blank, capitals
// or a mere prefix such as ovd3.7 find nothing, even though ovd3.7.5 is in the table.
TEST_F(References, IdentifiersAreMatchedWithCaseAndWithoutTrailingBlanks) {
  struct Case {
    std::string topic;
    std::int32_t row;  // 0: not found
  };
  const std::vector<Case> cases = {
      {"ovd1.1", 1},         {"ovd1.2.8.1", 80},  {"cmfparm", 457},   {"newcmf", 458},
      {"ovd3.5.5.4b", 505},  {"ovd3.7.5", 580},   {"ovd9.4.1.1", 1031},
      {"ovd3.5.8", 1256},    {"docend", 1374},    {"ovd3.7.5      ", 580},
      {" ovd3.7.5", 0},      {"OVD3.7.5", 0},     {"ovd3.7", 0},
  };
  std::string e;
  // The lookup is called directly below, so the tables have to be loaded first.
  ovmanref::ovimanrefs(e);
  ASSERT_EQ(e, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    std::int32_t row = -1;
    // A miss sets this flag and nothing in the loop clears it, so without the reset a second miss
    // would pass on the mark left by the first.
    ovbas1::ovinternalerroroccurred = 0;
    start();
    ovmanref::ovfindmanrefid(c.topic, row, e);
    stop();
    if (c.row > 0) {
      EXPECT_EQ(e, "");
      EXPECT_EQ(row, c.row);
    } else {
      EXPECT_EQ(e, "E-ManRef identifier not found:" + trim(c.topic));
      EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
      // The status is shared by the loop and must be blank again before the next lookup.
      e.clear();
    }
  }
}

TEST_F(References, AnUnknownIdentifierEndsTheReferenceWithAnInternalError) {
  std::string e;
  const Lines out = reference("nosuchtopic", e);
  EXPECT_EQ(e, "E-ManRef identifier not found:nosuchtopic");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  ASSERT_GE(out.size(), 4u);
  // Only the end of the output is compared. The trace grows from the inside out: the lookup
  // reports first, followed by the message itself, then each caller adds its own line.
  const Lines tail(out.end() - 4, out.end());
  EXPECT_EQ(tail, (Lines{"   (ERROR RETURN FROM ROUTINE: OVFindManRefID)",
                         "   (E-ManRef identifier not found:nosuchtopic)",
                         "   (ERROR RETURN FROM ROUTINE: OVWhichManRef)",
                         "   (ERROR RETURN FROM ROUTINE: MANREFTT)"}));
  // The tables themselves were loaded; the next reference does not load them again.
  EXPECT_TRUE(ovmanref::ovrefinitialised);
}

// The older text is printed behind three blanks. Its limit of 79 characters does not count
// trailing blanks: t79 followed by four blanks is accepted, while t79 plus an x makes 80 and is
// refused. With t77 the printed line is 3 + 77 = 80 characters and still fits on one line.
TEST_F(References, OlderFormWhenReferencesAreOff) {
  ovmanref::use_ovmanref = false;
  struct Case {
    std::string old;
    std::string line, error;
  };
  const std::string t79 = "[" + std::string(77, 'o') + "]";
  const std::string t77 = "[" + std::string(75, 'o') + "]";
  const std::vector<Case> cases = {
      {"[See section 4.4 of OVD-3.]", "   [See section 4.4 of OVD-3.]", ""},
      {" [See section 5.5.3 of OVD-3.]", "    [See section 5.5.3 of OVD-3.]", ""},
      // The terminal line holds 80 characters: a longer text is accepted and broken there.
      {t77, "   " + t77, ""},
      {t79 + "    ", "", ""},
      {" ", "  ", ""},  // a line of blanks
      {t79 + "x", "", "E-Old manual reference string too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old);
    std::string e;
    start();
    ovmanref::manreftt("ovd3.4.4", c.old, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error);
    // An empty expected line means that only the status is compared, as for t79, whose 3 + 79 = 82
    // characters do not fit on one line.
    if (c.error.empty() && !c.line.empty()) {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0], c.line);
    }
  }
  // The older form works from the caller's text alone, so it does not load the tables.
  EXPECT_FALSE(ovmanref::ovrefinitialised);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

// Indentation and text together may fill 79 columns: 11 + 68 = 79 passes and 11 + 69 = 80 is an
// error. The width of 67 passed below does not limit the older text, as the 68-character case
// shows.
TEST_F(References, OlderFormLinesWhenReferencesAreOff) {
  ovmanref::use_ovmanref = false;
  struct Case {
    std::int32_t indent;
    std::string old, error;
  };
  const std::vector<Case> cases = {
      {11, "[See Section 5.3 of OVD-1]", ""},
      {11, std::string(68, 'o'), ""},
      {11, std::string(69, 'o'), "E-Old manual ref string longer than defaultMaxLL"},
      {0, std::string(79, 'o'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old.size());
    std::string e, l1(79, 'x'), l2(79, 'x');
    std::int32_t n1 = -1, n2 = -1;
    start();
    ovmanref::manrefr2l("ovd1.5.3", c.old, 67, c.indent, l1, n1, 12, l2, n2, e);
    stop();
    EXPECT_EQ(e, c.error);
    // The second line is blanked and its length set to zero on success and on error alike, so a
    // caller does not see old contents there.
    EXPECT_EQ(l2, std::string(79, ' '));
    EXPECT_EQ(n2, 0);
    if (c.error.empty()) {
      EXPECT_EQ(l1, pad(std::string(static_cast<std::size_t>(c.indent), ' ') + c.old, 79));
      EXPECT_EQ(n1, c.indent + static_cast<std::int32_t>(c.old.size()));
    }
  }
}

TEST_F(References, OneLoadPerRun) {
  std::string e;
  reference("ovd3.2", e);
  ASSERT_EQ(e, "");
  // An index that appears later in the run is not seen.
  write_file(pkg_index(), page(20160131, {{"ovd3.2", "99", "Moved"}}));
  const Lines out = reference("ovd3.2", e);
  EXPECT_EQ(e, "");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], R"(   [See Chapter 20 of the ORVANTA Manual, "Command (CMF) files".])");
  expect_no_local_copy_notes(out, 2);
}

TEST_F(References, TheBuiltInTable) {
  std::int32_t n = 0, d = 0;
  getnhelpid(n);
  gethelpdate(d);
  EXPECT_EQ(n, 1374);
  EXPECT_EQ(d, 20160131);
  // The arrays are larger than the table and start out filled with zero bytes, which tells
  // elements the setters wrote from elements they left alone. Rows count from 1.
  OvArray<std::string, 1> ids(2000), secs(2000), texts(2000);
  ids.fill(std::string(20, '\0'));
  secs.fill(std::string(12, '\0'));
  texts.fill(std::string(70, '\0'));
  setmanref_id(ids, 0);  // the count passed is not read
  setmanref_sectionno(secs, 0);
  setmanref_text(texts, 0);
  struct Row {
    std::int32_t k;
    std::string id, sec, title;
  };
  const std::vector<Row> rows = {
      {1, "ovd1.1", "1", "Introduction"},
      {90, "ovd1.2.13.2", "3.12.2", "Johansen solutions"},
      {457, "cmfparm", "20.9", "Replaceable parameters in CMF files"},
      {505, "ovd3.5.5.4b", "24.6.2",
       "Shock statements using component numbers and/or lists of values"},
      {1208, "ovd9.5.4", "61.1.5",
       "Never modify pivots if a triangular block would become non-triangular"},
      {1214, "ovd5.5.2.1", "61.2.3.1", "Compressions if using new MA48A routine"},
      {1256, "ovd3.5.8", "66.2", "Shock files -- fine print"},
      {1374, "docend", "84", "End of document"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.k);
    EXPECT_EQ(ids(r.k), pad(r.id, 20));
    EXPECT_EQ(secs(r.k), pad(r.sec, 12));
    EXPECT_EQ(texts(r.k), pad(r.title, 70));
  }
  // Writing stops at row 1374; the rows after it keep their zero bytes.
  EXPECT_EQ(ids(1375), std::string(20, '\0'));
  EXPECT_EQ(secs(2000), std::string(12, '\0'));
  EXPECT_EQ(texts(1375), std::string(70, '\0'));
}

// Every row of the built-in table is filled, under the table's rules: sections in the manual's
// order, 84 chapters and the counts of each depth, unique identifiers of the four forms with the
// documents' counts, and titles within their column.
TEST_F(References, EveryRowOfTheBuiltInTableKeepsTheTablesRules) {
  std::int32_t n = 0;
  getnhelpid(n);
  ASSERT_EQ(n, 1374);
  OvArray<std::string, 1> ids(2000), secs(2000), texts(2000);
  setmanref_id(ids, n);
  setmanref_sectionno(secs, n);
  setmanref_text(texts, n);
  // Splits a section number into its parts, so "3.12.2" gives 3, 12, 2. Comparing numbers instead
  // of text puts section 10 after section 9. An empty part between two points would make std::stol
  // throw.
  const auto numbers = [](const std::string& s) {
    std::vector<long> v;
    std::size_t at = 0;
    while (at < s.size()) {
      const std::size_t dot = s.find('.', at);
      v.push_back(std::stol(s.substr(at, dot == std::string::npos ? std::string::npos : dot - at)));
      at = dot == std::string::npos ? s.size() : dot + 1;
    }
    return v;
  };
  // True when the text is not empty and holds no character outside the given set.
  const auto only = [](const std::string& s, const std::string& set) {
    return !s.empty() && s.find_first_not_of(set) == std::string::npos;
  };
  std::map<std::size_t, int> depths;
  std::map<std::string, int> forms;
  std::map<int, int> documents;
  std::set<std::string> seen_ids, seen_secs;
  std::vector<long> chapters, before;
  int zeros = 0, full_titles = 0, non_ascii = 0;
  std::size_t longest_id = 0, longest_sec = 0;
  const std::regex ovd(R"(ovd(\d)\.\d+(\.\d+)*)"), ovd_more(R"(ovd\d\.\d+.*)"), word("[a-z0-9]+");
  for (std::int32_t k = 1; k <= n; ++k) {
    SCOPED_TRACE(k);
    const std::string id = trim(ids(k)), sec = trim(secs(k)), title = trim(texts(k));
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(only(sec, "0123456789."));
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(ids(k), pad(id, 20));
    EXPECT_EQ(secs(k), pad(sec, 12));
    EXPECT_EQ(texts(k), pad(title, 70));
    EXPECT_TRUE(only(id, "abcdefghijklmnopqrstuvwxyz0123456789.-_"));
    EXPECT_TRUE(seen_ids.insert(id).second);
    EXPECT_TRUE(seen_secs.insert(sec).second);
    const std::vector<long> v = numbers(sec);
    // Vectors compare part by part and a shorter prefix sorts first, so 3.12 < 3.12.2 < 3.13. The
    // empty starting value is below any section, and the strict comparison also rejects a repeated
    // one.
    EXPECT_TRUE(before < v);
    before = v;
    ++depths[v.size()];
    if (v.size() == 1) chapters.push_back(v[0]);
    // Adds one for a row with at least one zero part, however many zeros it has.
    zeros += std::count(v.begin(), v.end(), 0L) > 0;
    longest_id = std::max(longest_id, id.size());
    longest_sec = std::max(longest_sec, sec.size());
    full_titles += title.size() == 70;
    // The unsigned type matters: where plain char is signed, bytes from 128 up would be negative
    // and slip past the test.
    for (unsigned char c : title)
      if (c >= 128) {
        ++non_ascii;
        EXPECT_EQ(k, 1318);
        EXPECT_EQ(c, 0x96);
      }
    std::smatch m;
    if (std::regex_match(id, m, ovd)) {
      ++forms["ovd"];
      ++documents[m[1].str()[0] - '0'];
    } else if (std::regex_match(id, ovd_more)) {
      ++forms["ovd and more"];
    } else if (std::regex_match(id, word)) {
      ++forms["word"];
    } else {
      ++forms["word with a point or hyphen"];
    }
  }
  std::vector<long> all(84);
  std::iota(all.begin(), all.end(), 1L);
  EXPECT_EQ(chapters, all);
  // The depth counts add up to the table: 84 + 406 + 819 + 65 = 1374. The identifier forms do the
  // same, and the document counts add up to the 1224 of the strict form, so a changed row usually
  // moves more than one of these expectations.
  EXPECT_EQ(depths, (std::map<std::size_t, int>{{1, 84}, {2, 406}, {3, 819}, {4, 65}}));
  EXPECT_EQ(zeros, 39);
  EXPECT_EQ(forms, (std::map<std::string, int>{{"ovd", 1224}, {"ovd and more", 47}, {"word", 90},
                                               {"word with a point or hyphen", 13}}));
  EXPECT_EQ(documents, (std::map<int, int>{{1, 137}, {2, 201}, {3, 300}, {4, 169}, {5, 127}, {6, 43},
                                           {8, 165}, {9, 82}}));
  EXPECT_EQ(longest_id, 20u);
  EXPECT_EQ(longest_sec, 9u);
  EXPECT_EQ(full_titles, 8);
  EXPECT_EQ(non_ascii, 1);
  const std::string dash = trim(texts(1318));
  const std::size_t at = dash.find('\x96');
  ASSERT_NE(at, std::string::npos);
  // The bounds are tested first, so the neighbouring characters are read only when they exist.
  EXPECT_TRUE(at > 0 && at + 1 < dash.size() && dash[at - 1] == ' ' && dash[at + 1] == ' ');
}

}  // namespace
