#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/set_arguments.h"
#include "cmdfile/words.h"
#include "cmdfile_fixture.h"
#include "support/table_values.h"
#include "tables/set_tables.h"

namespace {

const std::vector<std::string> setnames = {"COM", "REG", "SUBCOM"};

struct ArgCase {
  const char* text;
  std::int32_t eltsok, colon;
  std::int32_t allright, ended;
  std::vector<std::int32_t> codes;
  std::vector<std::string> elements;
  Lines lines;
};

const ArgCase arg_cases[] = {
    {"(COM,REG)", 1, 0, 1, 1, {1, 2}, {"", ""}, {}},
    {"(com, \"food\")", 1, 0, 1, 1, {1, 0}, {"", "food"}, {}},
    {"(\"food\":COM)", 1, 1, 1, 1, {-1}, {"food"}, {}},
    {"(COM,\"food\")", 0, 0, 0, 1, {1}, {""},
     {" (COM,\"food\")", "      ?", " Element names not allowed here"}},
    {"(COM,\"abcdefghijklm\")", 1, 0, 0, 1, {1}, {""},
     {" (COM,\"abcdefghijklm\")", "      ?", " Element names are restricted to 12 characters."}},
    {"(COM,REG", 1, 0, 0, 0, {1, 2}, {"", ""},
     {" (COM,REG", "         ?", " Expecting ')' to end arguments"}},
    {"(COM,", 1, 0, 0, 0, {1}, {""},
     {" (COM,", "      ?", " Expecting set/element followed by ')' to end arguments"}},
    {"(\"food\")", 1, 1, 0, 0, {0}, {"food"},
     {" (\"food\")", "        ?", " Expected ':' and setname."}},
    {"(COM,XYZ)", 1, 0, 0, 1, {1}, {""}, {" (COM,XYZ)", "      ?", " Unknown set name 'XYZ'."}},
    {"COM", 1, 0, 0, 0, {}, {}, {" COM", " ?", " Expecting '('."}},
    {"(COM REG)", 1, 0, 0, 0, {1}, {""}, {" (COM REG)", "      ?", " Expected ',' or ')'."}},
    // An eighth argument is refused and never stored.
    {"(COM,REG,COM,REG,COM,REG,COM,REG)", 1, 0, 0, 1, {1, 2, 1, 2, 1, 2, 1}, {"", "", "", "", "", "", ""},
     {" (COM,REG,COM,REG,COM,REG,COM,REG)", "                              ?",
      " Too many arguments. At most 7 are allowed."}},
};

}  // namespace

TEST_F(CmdfileTest, SetArgumentLists) {
  for (const ArgCase& c : arg_cases) {
    std::string e;
    std::int32_t narg = -1, goon = -1, allright = -1, ended = -1, endpos = -1;
    std::vector<std::int32_t> codes;
    std::vector<std::string> elts;
    start();
    clas('w', c.text, 3, setnames, c.eltsok, 7, narg, codes, elts, goon, allright, ended, endpos, c.colon, e);
    Lines out = stop();
    for (auto& l : out) l = trim(l);
    EXPECT_EQ(e, "") << c.text;
    EXPECT_EQ(allright, c.allright) << c.text;
    EXPECT_EQ(ended, c.ended) << c.text;
    ASSERT_EQ(narg, static_cast<std::int32_t>(c.codes.size())) << c.text;
    for (std::int32_t k = 0; k < narg; ++k) {
      EXPECT_EQ(codes[static_cast<std::size_t>(k)], c.codes[static_cast<std::size_t>(k)]) << c.text;
      EXPECT_EQ(trim(elts[static_cast<std::size_t>(k)]), c.elements[static_cast<std::size_t>(k)]) << c.text;
    }
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

namespace {
// COM (c1 c2 c3), REG (r1 r2), SUBCOM (c3 c1) a subset of COM; x(COM,REG), y(REG).
KgSetTables tables() {
  KgSetTables t;
  t.stnm = setnames;
  t.ssz = {3, 2, 2};
  t.sttp = {'n', 'n', 'n'};
  t.stel = {"c1", "c2", "c3", "r1", "r2", "c3", "c1"};
  t.elad = {1, 4, 6};
  t.ssltsn = {3};
  t.ssbgsn = {1};
  t.ssmp = {3, 1};
  t.ssmpst = {1};
  return t;
}
KgVariableTable variables() {
  KgVariableTable v;
  v.names = {"x", "y"};
  v.ncmp = {6, 2};
  v.narg = {2, 1};
  v.argsets = {{1, 2}, {2}};
  return v;
}
}  // namespace

TEST_F(CmdfileTest, ComponentsChosenByArguments) {
  struct C {
    const char* var;
    std::vector<std::int32_t> codes;
    std::vector<std::string> elts;
    std::vector<std::int32_t> comps;
    std::int32_t increasing;
  };
  const C cases[] = {
      {"x", {1, 0}, {"", "r2"}, {4, 5, 6}, 1},
      {"X", {0, 2}, {"C1", ""}, {1, 4}, 1},
      {"x", {3, 2}, {"", ""}, {3, 1, 6, 4}, 0},
      {"y", {2}, {""}, {1, 2}, 1},
  };
  const KgSetTables sets = tables();
  const KgVariableTable vars = variables();
  dvinc5::NUMSS = 1;
  test_support::fill(dvinc5::SSRAVERAZ, {std::string("n")});
  for (const C& c : cases) {
    std::string e;
    std::vector<std::int32_t> list(20, 0);
    std::int32_t count = 0, ok = -1, inc = -1;
    clcmpa(c.var, c.elts, c.codes, static_cast<std::int32_t>(c.codes.size()), sets, vars, 20, "MAXC", 0,
           list, count, 0, ok, inc, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + count), c.comps) << c.var;
    EXPECT_EQ(inc, c.increasing);
  }
  // Wrong element, wrong set, wrong number of arguments: in recovery mode ok = 0 only.
  struct Bad {
    const char* var;
    std::vector<std::int32_t> codes;
    std::vector<std::string> elts;
    Lines lines;
  };
  const Bad bad[] = {
      {"x", {1, 0}, {"", "r9"}, {"  ", R"(  Argument number 2 of variable 'x' is '"r9"'.)", "  ",
                                 "   This is not an element of the required set 'REG'."}},
      {"y", {1}, {""}, {"  ", "  Argument number 1 of variable 'y' is 'COM'.", "  ",
                        "   This is not a subset of the required set 'REG'."}},
      {"y", {2, 2}, {"", ""}, {"  ", "  Expected 1 arguments for variable 'y', but found 2."}},
      {"z", {2}, {""}, {"  ", "  Unknown variable 'z'."}},
  };
  for (const Bad& b : bad) {
    std::string e;
    std::vector<std::int32_t> list(20, 0);
    std::int32_t count = 0, ok = -1, inc = -1;
    start();
    clcmpa(b.var, b.elts, b.codes, static_cast<std::int32_t>(b.codes.size()), sets, vars, 20, "MAXC", 0,
           list, count, 0, ok, inc, e);
    const Lines out = stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out, b.lines);
  }
  ovsrec(0, quiet_status{});
  std::string e;
  std::vector<std::int32_t> list(20, 0);
  std::int32_t count = 0, ok = -1, inc = -1;
  clcmpa("z", {""}, {2}, 1, sets, vars, 20, "MAXC", 0, list, count, 0, ok, inc, e);
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
}

// x(A) with S a subset of C and of B, and B of A, listed in that order: the chain from S to A
// is found past the dead end at C; without the statement S of B (post-simulation) S is not a
// subset of A.
TEST_F(CmdfileTest, ComponentsThroughAChainFoundPastADeadEnd) {
  KgSetTables t;
  t.stnm = {"A", "B", "C", "S"};
  t.ssz = {3, 2, 2, 1};
  t.sttp = {'n', 'n', 'n', 'n'};
  t.stel = {"a1", "a2", "a3", "a3", "a1", "c1", "a3", "a3"};
  t.elad = {1, 4, 6, 8};
  t.ssltsn = {4, 4, 2};
  t.ssbgsn = {3, 2, 1};
  t.ssmp = {2, 1, 3, 1};
  t.ssmpst = {1, 2, 3};
  KgVariableTable v;
  v.names = {"x"};
  v.ncmp = {3};
  v.narg = {1};
  v.argsets = {{1}};
  struct Case {
    std::string sbpost;  // post-simulation flag of the statement S of B
    std::int32_t ok;
    std::vector<std::int32_t> comps;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"n", 1, {3}, {}},
      {"y", 0, {}, {"  ", "  Argument number 1 of variable 'x' is 'S'.", "  ",
                    "   This is not a subset of the required set 'A'."}},
  };
  for (const Case& c : cases) {
    dvinc5::NUMSS = 3;
    test_support::fill(dvinc5::SSRAVERAZ, {std::string("n"), c.sbpost, std::string("n")});
    std::string e;
    std::vector<std::int32_t> list(20, 0);
    std::int32_t count = 0, ok = -1, inc = -1;
    start();
    clcmpa("x", {""}, {4}, 1, t, v, 20, "MAXC", 0, list, count, 0, ok, inc, e);
    const Lines out = stop();
    EXPECT_EQ(e, "") << c.sbpost;
    EXPECT_EQ(ok, c.ok) << c.sbpost;
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + count), c.comps) << c.sbpost;
    EXPECT_EQ(out, c.lines) << c.sbpost;
  }
}

TEST_F(CmdfileTest, VariablesWithComponentNumbersInStatements) {
  std::string e;
  read_cmf("XAC-retained x 2 4-5 y ;\nXAC-retained y x(COM, \"r1\") ;\nXAC-retained w ;\n", e);
  ASSERT_EQ(e, "");
  const KgVariableTable vars = variables();
  std::vector<std::int32_t> list(10, 0);
  std::int32_t next = 0, ivar = 0, count = 0, inc = 0;
  std::string name;
  char kind = ' ';
  cmgvcl(1, 14, next, name, kind, ivar, vars, 0, 10, "MAXC", list, count, inc, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(std::make_tuple(name, kind, ivar, count), std::make_tuple(std::string("x"), 's', 1, 3));
  EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + 3), (std::vector<std::int32_t>{2, 4, 5}));
  std::string w(20, ' ');
  std::int32_t after = 0;
  cmgnwc(w, 1, next, after, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, e);
  EXPECT_EQ(trim(w), "y");
  cmgvcl(1, next, next, name, kind, ivar, vars, 0, 10, "MAXC", list, count, inc, e);
  EXPECT_EQ(std::make_tuple(name, kind, ivar, count), std::make_tuple(std::string("y"), 'a', 2, 0));

  // An argument list spread over two words, read from the second statement.
  std::int32_t narg = 0;
  std::vector<std::int32_t> codes;
  std::vector<std::string> elts;
  cmgas(2, 16, next, setnames, 1, 7, narg, codes, elts, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(narg, 2);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(trim(elts[1]), "r1");

  start();
  cmgvcl(3, 14, next, name, kind, ivar, vars, 0, 10, "MAXC", list, count, inc, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Unknown variable");
  EXPECT_EQ(out[5], "  'w' is not one of the variables.");
}
