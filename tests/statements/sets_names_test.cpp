// Element names read from a header of a data file: the strict and flexible styles, blank and
// duplicate names, and the count against the bound.
#include "sets_test_support.h"

#include <algorithm>

#include "messages/kgdebg.h"

namespace {

// Fixture that carries out one SET statement whose element names come from a header of a data
// file, so a test supplies only the names, the style, the way of sizing and the bound.
class SetNamesTest : public SetsTest {
 protected:
  // Writes the names under header ELEM on file 3, runs a single set record pointing there and
  // returns the error text, empty on success. A serkal of 1 selects the strict style and 0 the
  // flexible one. lines is overwritten with the report of this run, while set 1 stays in the
  // tables for the caller to inspect.
  std::string read_names(const std::vector<std::string>& names, std::int32_t serkal,
                         std::vector<std::string>& lines, char szst = 'e',
                         std::int32_t szub0 = 5) {
    tables(1);
    dvinc5::SZUB(1) = szub0;
    dvinc5::ELAD(1) = 1;
    data_file(3, [&](std::int32_t w, std::string& e) {
      putcv(w, "ELEM", StrArrayIn{names, 12}, static_cast<std::int32_t>(names.size()), 1,
            static_cast<std::int32_t>(names.size()), 12, "names", e);
    });
    StRec r;
    r.szub0 = szub0;
    r.szst = szst;
    r.elst = 'r';
    r.elfn = 3;
    r.elhd = "ELEM";
    dvinc5::NUMFL = 3;
    const auto u = statements({r});
    std::string e;
    start();
    run(u, e, 1, serkal);
    lines = stop();
    // Both units are closed on failure too, since the tests call this repeatedly within one body.
    close_unit(u);
    close_unit(rdun_);
    return e;
  }
};

TEST_F(SetNamesTest, StrictAndFlexibleStyles) {
  struct Case {
    std::vector<std::string> names;
    std::string strict_error, flexible_error, line;
  } cases[] = {
      {{"agr", "Mfg_2", "s@x"}, "", "", ""},
      {{"agr", "2mfg"}, "E-Illegal element name (KALTOR style)", "",
       " Element number 2 \"2mfg\" does not begin with a letter."},
      {{"agr", "mf g"}, "E-Illegal element name (KALTOR style)", "",
       " Element number 2 \"mf g\" has a space in its name."},
      {{"agr", "m-f"}, "E-Illegal element name (KALTOR style)", "",
       " Element number 2 \"m-f\" contains character \"-\"."},
      {{"agr", " "}, "E-One name blank", "E-One name blank",
       "  Element name number 2 is all blanks."},
      {{"agr", "Mfg", "AGR"}, "E-Duplicate names", "E-Duplicate names",
       "  Element numbers 1 and 3 are the same 'agr' (ignoring case)."},
  };
  // Each case runs strict first and then flexible. The report checks sit between the two because
  // the second run replaces lines.
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    EXPECT_EQ(read_names(c.names, 1, lines), c.strict_error) << c.names.back();
    if (!c.line.empty()) {
      EXPECT_TRUE(has_line(lines, c.line)) << c.line;
    }
    // Only style errors carry the hint about the flexible style; blank and duplicate names fail in
    // both styles.
    if (c.strict_error.find("KALTOR") != std::string::npos) {
      EXPECT_TRUE(has_line(lines, " If you wish to use this element name, add the statement"));
      EXPECT_TRUE(has_line(lines, "\"set elements read style = flexible ;\""));
    }
    EXPECT_EQ(read_names(c.names, 0, lines), c.flexible_error) << c.names.back();
  }
  std::vector<std::string> lines;
  ASSERT_EQ(read_names({"a", "B", "c"}, 1, lines), "");
  EXPECT_EQ(dvinc5::SSZ(1), 3);
  EXPECT_EQ(names_of(1), (std::vector<std::string>{"a", "B", "c"}));
}

// The names are searched by the library's duplicate search, in list order: the first later name
// that repeats an earlier one is reported, and debug option 185 shows the search's probe count.
TEST_F(SetNamesTest, RepeatedNamesAreFoundByTheDuplicateSearch) {
  // The first list holds two repeats, x at 1 and 4 and Y at 2 and 3. The pair 2 and 3 is expected
  // because its later name comes first in the list.
  struct Case {
    std::vector<std::string> names;
    std::string error, line;
  } cases[] = {
      {{"x", "Y", "y", "X"}, "E-Duplicate names", "  Element numbers 2 and 3 are the same 'Y' (ignoring case)."},
      {{"x", "y", "z"}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.size());
    kgdebg::DEBG(185) = 1;
    std::vector<std::string> lines;
    EXPECT_EQ(read_names(c.names, 1, lines), c.error);
    // The option is global, so it is switched off before anything else runs.
    kgdebg::DEBG(185) = 0;
    if (!c.line.empty()) {
      EXPECT_TRUE(has_line(lines, c.line)) << c.line;
    }
    // One probe line is expected whether or not a duplicate turns up.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("[OVCDA") != std::string::npos; }),
              1);
  }
}

TEST_F(SetNamesTest, CountsAgainstTheBound) {
  std::vector<std::string> lines;
  EXPECT_EQ(read_names({"a", "b", "c"}, 1, lines, 'e', 2), "E-Too many names");
  EXPECT_TRUE(has_line(lines, "  At header 'ELEM' expected at most 2 names but found 3."));
  // With a preliminary pass the bound is not yet firm.
  kgtpei(3) = 1;
  // The same three names against the same bound of 2 now pass.
  EXPECT_EQ(read_names({"a", "b", "c"}, 1, lines, 'e', 2), "");
  kgtpei(3) = 0;
  // A fixed size that the header does not match.
  EXPECT_EQ(read_names({"a", "b"}, 1, lines, 'f', 3), "E-Unexpected number of names");
  // Two names would fit a bound of 3, but szst 'f' demands an exact match, hence no "at most" in
  // the message.
  EXPECT_TRUE(has_line(lines, "  At header 'ELEM' expected 3 names but found 2."));
}

}  // namespace
