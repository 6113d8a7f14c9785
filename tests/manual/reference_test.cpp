#include <gtest/gtest.h>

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
  ASSERT_EQ(out.size(), from + 4);
  EXPECT_EQ(out[from], "   The reference given above is for the version of OVMANUAL.HTM dated");
  EXPECT_EQ(out[from + 1],
            "   31 January 2016. A local copy of OVMANUAL.HTM was not found. Download");
  EXPECT_EQ(out[from + 2], "   the appropriate version at:");
  EXPECT_EQ(out[from + 3].substr(0, 5), "     ");
  EXPECT_GT(out[from + 3].size(), 6u);
  EXPECT_EQ(out[from + 3].back(), '.');
}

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
  EXPECT_TRUE(ovmanref::ovrefinitialised);
  EXPECT_FALSE(ovmanref::havehtmmanrefs);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
}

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
    std::string e, l1(79, 'x'), l2(79, 'x');
    std::int32_t n1 = 0, n2 = 0;
    start();
    ovmanref::manrefr2l(c.topic, "[old form]", 67, 11, l1, n1, 12, l2, n2, e);
    const Lines out = stop();
    EXPECT_EQ(e, "");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(l1, pad(c.line1, 79));
    EXPECT_EQ(l2, pad(c.line2, 79));
    EXPECT_EQ(n1, static_cast<std::int32_t>(c.line1.size()));
    EXPECT_EQ(n2, static_cast<std::int32_t>(c.line2.size()));
  }
}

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
  ovmanref::ovimanrefs(e);
  ASSERT_EQ(e, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    std::int32_t row = -1;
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
  const Lines tail(out.end() - 4, out.end());
  EXPECT_EQ(tail, (Lines{"   (ERROR RETURN FROM ROUTINE: OVFindManRefID)",
                         "   (E-ManRef identifier not found:nosuchtopic)",
                         "   (ERROR RETURN FROM ROUTINE: OVWhichManRef)",
                         "   (ERROR RETURN FROM ROUTINE: MANREFTT)"}));
  // The tables themselves were loaded; the next reference does not load them again.
  EXPECT_TRUE(ovmanref::ovrefinitialised);
}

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
    if (c.error.empty() && !c.line.empty()) {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0], c.line);
    }
  }
  EXPECT_FALSE(ovmanref::ovrefinitialised);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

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
      // Rows whose sections are not given stay blank.
      {2, "", "", ""},
      {1373, "", "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.k);
    EXPECT_EQ(ids(r.k), pad(r.id, 20));
    EXPECT_EQ(secs(r.k), pad(r.sec, 12));
    EXPECT_EQ(texts(r.k), pad(r.title, 70));
  }
  EXPECT_EQ(ids(1375), std::string(20, '\0'));
  EXPECT_EQ(secs(2000), std::string(12, '\0'));
  EXPECT_EQ(texts(1375), std::string(70, '\0'));
}

}  // namespace
