// SET statements carried out from their records: sizes, names, the report lines and the
// failures of each way of giving a set.
#include "sets_test_support.h"

#include <algorithm>

#include "messages/release.h"
#include "tables/set_expressions.h"

namespace {

TEST_F(SetsTest, FixedSizeReportsNameAndSize) {
  tables(2);
  dvinc5::SZUB(1) = 3;
  dvinc5::ELAD(1) = 0;
  dvinc5::STELST(1) = "u";
  StRec r;
  r.name = "COM";
  r.szub0 = 3;
  const auto u = statements({r});
  start();
  std::string e;
  run(u, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::SSZ(1), 3);
  EXPECT_EQ(dvinc5::SZUB(1), 3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Set 'COM'");
  EXPECT_EQ(lines[1], "   [Set has size 3.]");
  expect_after(u);
}

TEST_F(SetsTest, NotDueLeavesTablesAndReadsPast) {
  tables(1);
  dvinc5::SZUB(1) = 3;
  kgprei(3) = 1;  // pool positions assigned: sizes already fixed
  StRec r;
  r.szub0 = 3;
  const auto u = statements({r});
  std::string e;
  run(u, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::SSZ(1), -1);
  expect_after(u);
}

// Intertemporal numbering: brackets while the number fits, then the stem and number joined.
TEST_F(SetsTest, IntertemporalNames) {
  struct Case {
    std::string stem;
    std::int32_t first, last;
    std::string expect_first, expect_last;
  } cases[] = {
      {"p", 0, 9, "p[0]", "p[9]"},
      {"abcdef", 1, 9999, "abcdef[1]", "abcdef[9999]"},
      {"abcdef", 0, 9999, "abcdef0", "abcdef9999"},
      {"abcdef", 1, 999999, "abcdef1", "abcdef999999"},
      {"t", -2, 1, "t[-2]", "t[1]"},
  };
  for (const auto& c : cases) {
    tables(1, 8);
    const std::int32_t size = c.last - c.first + 1;
    dvinc5::SZUB(1) = size;
    dvinc5::STTP(1) = "i";
    dvinc5::ELAD(1) = 1;
    StRec r;
    r.type = 'i';
    r.szst = 'f';
    r.elst = 'i';
    r.szub0 = size;
    r.isin = c.first;
    r.iein = c.last;
    r.istem = c.stem;
    const auto u = statements({r});
    std::string e;
    run(u, e);
    ASSERT_EQ(e, "") << c.stem << " " << size;
    ASSERT_EQ(dvinc5::SSZ(1), size);
    EXPECT_EQ(dvinc5::STIST(1), c.first);
    EXPECT_EQ(trim(dvinc3::STEL(1)), c.expect_first);
    EXPECT_EQ(trim(dvinc3::STEL(size)), c.expect_last);
    close_unit(u);
  }
}

TEST_F(SetsTest, IntertemporalTooLargeForStemAndEmptyRange) {
  tables(2, 4);
  dvinc5::STTP(1) = dvinc5::STTP(2) = "i";
  dvinc5::SZUB(1) = 1000000;
  dvinc5::ELAD(1) = 1;
  dvinc5::STELST(2) = "u";
  StRec r;
  r.type = 'i';
  r.szst = 'f';
  r.elst = 'i';
  r.szub0 = 1000000;
  r.isin = 1;
  r.iein = 1000000;
  r.istem = "abcdef";
  StRec empty = r;
  empty.setno = 2;
  empty.szst = 'c';
  empty.szub0 = 5;
  empty.isin = 4;
  empty.iein = 2;
  dvinc5::SZUB(2) = 5;
  dvinc5::ELAD(2) = 0;
  std::string e;
  const auto u = statements({empty, r});
  // szst "c" with an intertemporal numbering: the size is worked out, not given.
  run(u, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvinc5::SSZ(2), 0);
  run(u, e);
  EXPECT_EQ(e, "E-ISTEM too long");
}

TEST_F(SetsTest, EqualityWithIntertemporalDropsBrackets) {
  tables(2);
  known(1, 1, {"p[0]", "p[1]", "p[2]", "p[3]"}, "i");
  dvinc5::SZUB(2) = 4;
  dvinc5::ELAD(2) = 5;
  StRec r;
  r.setno = 2;
  r.szub0 = 4;
  r.elst = '=';
  r.setcnd = '=';
  r.setno1 = 1;
  const auto u = statements({r});
  start();
  std::string e;
  run(u, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(names_of(2), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
  EXPECT_TRUE(has_line(lines, "  [Converting intertemporal set to non-intertemporal]"));
}

TEST_F(SetsTest, SetFormulaKeepsMembersInOrder) {
  tables(2);
  known(1, 1, {"a", "b", "c", "d", "e"});
  dvinc5::SSMPST(1) = 3;
  const std::int32_t flags[] = {1, 0, 1, 1, 0};
  for (int k = 0; k < 5; ++k) dvinc6::SSMP(3 + k) = flags[k];
  dvinc5::SZUB(2) = 5;
  dvinc5::ELAD(2) = 6;
  StRec r;
  r.setno = 2;
  r.szub0 = 5;
  r.elst = 'F';
  r.iscomp = true;
  r.setno1 = 1;
  r.setno2 = 1;
  const auto u = statements({r});
  std::string e;
  run(u, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(names_of(2), (std::vector<std::string>{"a", "c", "d"}));
  const std::int32_t map[] = {1, 3, 4, 0, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(dvinc6::SSMP(3 + k), map[k]);
  EXPECT_EQ(kgtpsi(1), 5);
}

TEST_F(SetsTest, ProductNamesAndDuplicateRefusal) {
  tables(3);
  known(1, 1, {"a", "b"});
  known(2, 3, {"x", "y", "z"});
  dvinc5::SZUB(3) = 6;
  dvinc5::ELAD(3) = 6;
  StRec r;
  r.setno = 3;
  r.szub0 = 6;
  r.elst = 'p';
  r.setcnd = 'p';
  r.setno1 = 1;
  r.setno2 = 2;
  auto u = statements({r});
  std::string e;
  run(u, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"a_x", "b_x", "a_y", "b_y", "a_z", "b_z"}));
  close_unit(u);

  // (a, a_b) x (b_c, c) would give a_b_c twice.
  tables(3);
  known(1, 1, {"a", "a_b"});
  known(2, 3, {"b_c", "c"});
  dvinc5::SZUB(3) = 4;
  dvinc5::ELAD(3) = 5;
  r.szub0 = 4;
  u = statements({r});
  start();
  run(u, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Product not set up");
  EXPECT_TRUE(has_line(lines, " Unable to allocate names for elements of Set product."));
  EXPECT_TRUE(has_line(lines, "[Problem occurs with element \"a_b\" (number 2) of first"));
  EXPECT_TRUE(has_line(lines, "set, and element \"c\" (number 2) of second set.]"));
}

TEST_F(SetsTest, ExpressionSetAndThreeTermDifference) {
  tables(5);
  known(1, 1, {"a", "b", "c"});
  known(2, 4, {"c", "D"});
  dvinc5::SZUB(3) = 4;
  dvinc5::ELAD(3) = 6;
  // Sets 4 and 5 never have names.
  dvinc5::STELST(4) = dvinc5::STELST(5) = "u";
  dvinc5::SSZ(5) = dvinc5::SZUB(5) = 2;
  dvinc5::SZUB(4) = 1;
  std::string e;
  kgbas1::kgantermssetexp(5, e);
  kgbas1::kgasetexparray(6, e);
  kgbas1::kganumsetsingleton(5, e);
  kgbas1::kgasetsingletonarray(1, e);
  kgbas1::NTERMSSETEXP(3) = 3;
  kgbas1::NTERMSSETEXP(4) = 3;
  const std::int32_t terms[] = {1, -3, 2, 1, -6, 5};
  for (int k = 0; k < 6; ++k) kgbas1::SETEXPARRAY(k + 1) = terms[k];
  StRec r;
  r.setno = 3;
  r.szub0 = 4;
  r.elst = 'E';
  r.setcnd = 'e';
  StRec d = r;
  d.setno = 4;
  d.szub0 = 1;
  d.elst = ' ';
  const auto u = statements({r, d});
  run(u, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"a", "b", "c", "D"}));
  run(u, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::SSZ(4), 1);
}

// A - B with B's names unknown is sized from the two sizes, which holds only for sets that are
// not intertemporal. The older release has no such shortcut: its evaluator takes the difference
// of the sizes whatever the sets.
TEST_F(SetsTest, ThreeTermDifferenceOfIntertemporalSets) {
  tables(5);
  known(1, 1, {"a", "b", "c"});
  dvinc5::STELST(4) = dvinc5::STELST(5) = "u";
  dvinc5::SSZ(5) = dvinc5::SZUB(5) = 2;
  dvinc5::SZUB(4) = 1;
  dvinc5::STTP(1) = dvinc5::STTP(5) = "i";
  std::string e;
  kgbas1::kgantermssetexp(5, e);
  kgbas1::kgasetexparray(3, e);
  kgbas1::kganumsetsingleton(5, e);
  kgbas1::kgasetsingletonarray(1, e);
  kgbas1::NTERMSSETEXP(4) = 3;
  const std::int32_t terms[] = {1, -6, 5};
  for (int k = 0; k < 3; ++k) kgbas1::SETEXPARRAY(k + 1) = terms[k];
  StRec d;
  d.setno = 4;
  d.szub0 = 1;
  d.elst = ' ';
  d.setcnd = 'e';
  const auto u = statements({d});
  start();
  run(u, e);
  stop();
  if constexpr (ovrelease::older_release) {
    EXPECT_EQ(e, "");
    EXPECT_EQ(dvinc5::SSZ(4), 1);
  } else {
    EXPECT_EQ(e, "E-Expect Non-Intertemporal sets");
  }
}

// Names placed during the preliminary pass go before the names of higher-numbered sets, which
// move up; the packing check then holds.
TEST_F(SetsTest, PreliminaryPassRelocatesHigherSets) {
  tables(3);
  known(3, 1, {"x", "y"});
  kgtpei(1) = 2;
  kgprei(2) = 1;
  kgtpei(2) = kgtpei(3) = 1;
  dvinc5::SZUB(1) = 2;
  dvinc5::SZUB(2) = 3;
  StRec a;
  a.setno = 2;
  a.type = 'i';
  a.elst = 'i';
  a.szst = 'f';
  a.szub0 = 3;
  a.isin = 1;
  a.iein = 3;
  a.istem = "t";
  StRec b = a;
  b.setno = 1;
  b.szub0 = 2;
  b.iein = 2;
  b.istem = "q";
  dvinc5::STTP(1) = dvinc5::STTP(2) = "i";
  const auto u = statements({a, b});
  std::string e;
  run(u, e, 0);
  ASSERT_EQ(e, "");
  run(u, e, 0);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::ELAD(1), 1);
  EXPECT_EQ(dvinc5::ELAD(2), 3);
  EXPECT_EQ(dvinc5::ELAD(3), 6);
  EXPECT_EQ(names_of(1), (std::vector<std::string>{"q[1]", "q[2]"}));
  EXPECT_EQ(names_of(2), (std::vector<std::string>{"t[1]", "t[2]", "t[3]"}));
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(kgtpei(1), 7);
}

TEST_F(SetsTest, PackingCheckFindsGap) {
  tables(2);
  known(1, 1, {"a"});
  known(2, 3, {"b"});
  dvinc5::SZUB(1) = 1;
  StRec r;
  r.setno = 1;
  r.szub0 = 1;
  const auto u = statements({r});
  start();
  std::string e;
  run(u, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-ELAD,SSZ,STELST not consistent");
  EXPECT_TRUE(has_line(lines, "For set number 2, ELAD is 3 but it should be 2"));
}

TEST_F(SetsTest, SizeAboveBoundRefused) {
  tables(2);
  known(1, 1, {"a", "b", "c"});
  dvinc5::SZUB(2) = 2;
  dvinc5::ELAD(2) = 4;
  StRec r;
  r.setno = 2;
  r.name = "BIG";
  r.szub0 = 2;
  r.elst = '=';
  r.setcnd = '=';
  r.setno1 = 1;
  const auto u = statements({r});
  start();
  std::string e;
  run(u, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Unexpected set size");
  EXPECT_TRUE(has_line(lines, " Error in specifying size of set 'BIG'."));
  EXPECT_TRUE(has_line(lines, " Specified size 3 exceeds maximum size 2."));
}

}  // namespace

namespace {

// When a SET statement is carried out, by its post-simulation flag, the first-pass flag and the
// pass words of the run.
TEST_F(SetsTest, DueByFlagAndPass) {
  struct Case {
    char raveraz;
    std::int32_t fstpas, prelim_running, positions_assigned, psim_second;
    bool due;
  } cases[] = {
      {'n', 0, 0, 0, 0, false}, {'n', 0, 1, 0, 0, true},  {'n', 1, 0, 0, 0, true},
      {'n', 1, 0, 1, 0, false}, {'y', 0, 0, 0, 0, false}, {'y', 0, 0, 0, 1, true},
      {'y', 1, 0, 0, 1, true},  {'y', 1, 0, 1, 1, false}, {'x', 0, 0, 1, 0, true},
      {'x', 1, 0, 1, 0, false}, {'x', 1, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    tables(1);
    dvinc5::SZUB(1) = 2;
    dvinc5::STELST(1) = "u";
    kgprei(2) = c.prelim_running;
    kgprei(3) = c.positions_assigned;
    kgraveraz1(3) = c.psim_second;
    StRec r;
    r.szub0 = 2;
    r.raveraz = c.raveraz;
    const auto u = statements({r});
    std::string e;
    run(u, e, c.fstpas);
    ASSERT_EQ(e, "");
    EXPECT_EQ(dvinc5::SSZ(1) == 2, c.due) << c.raveraz << c.fstpas << c.prelim_running
                                          << c.positions_assigned << c.psim_second;
    expect_after(u);
    close_unit(u);
  }
}

// A damaged set record: the set and subset numbers its way of giving the set goes on to use, and
// the position of its names, are checked before they address a table (before, a set number
// beyond the tables or a position below 1 was used as it stood).
// A record whose TYPE, SZST and ELST fit no way of giving a size names each field once.
TEST_F(SetsTest, UnknownWayOfGivingTheSizeNamesTheFields) {
  tables(1);
  dvinc5::SZUB(1) = 3;
  StRec r;
  r.name = "COM";
  r.szub0 = 3;
  r.szst = 'q';
  r.elst = 'z';
  const auto u = statements({r});
  start();
  std::string e;
  run(u, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Unexpected TYPE, SZST and/or ELST");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{" Set 'COM'", R"( TYPE="n", SZST="q")", R"( ELST="z")", "  "}));
}

TEST_F(SetsTest, DamagedNumbersOfASetRecordAreRefused) {
  struct Case {
    const char* what;
    char elst, setcnd;
    bool iscomp;
    std::int32_t setno1, setno2, isin, elad;
    const char* error;
  };
  const Case cases[] = {
      {"names copied from a set beyond the tables", '=', ' ', false, 9, 0, 0, 5, "E-Unexpected SETNO1 in set record"},
      {"a product's second set of 0", 'p', ' ', false, 1, 0, 0, 5, "E-Unexpected SETNO2 in set record"},
      {"a formula's subset beyond the subsets", 'F', ' ', true, 1, 1048576, 0, 5, "E-Unexpected SETNO2 in set record"},
      {"a ranking of a set beyond the tables", 'R', ' ', false, 0, 0, 2147483647, 5, "E-Unexpected ISIN in set record"},
      {"names placed before the first position", '=', '=', false, 1, 0, 0, -1389996445,
       "E-Unexpected ELAD in set record"},
      {"names placed beyond the last position", '=', '=', false, 1, 0, 0, 2147483647, "E-Unexpected ELAD in set record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tables(2);
    known(1, 1, {"a", "b", "c", "d"});
    dvinc5::SZUB(2) = 4;
    dvinc5::ELAD(2) = c.elad;
    StRec r;
    r.setno = 2;
    r.szub0 = 4;
    r.elst = c.elst;
    r.setcnd = c.setcnd;
    r.iscomp = c.iscomp;
    r.setno1 = c.setno1;
    r.setno2 = c.setno2;
    r.isin = c.isin;
    const auto u = statements({r});
    start();
    std::string e;
    run(u, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error);
    // As the record's other checks: an internal error under KGST.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("internal program error") != std::string::npos; }));
    close_unit(u);
  }
}

// A SET statement's records cut short: the record reader of the statement reports the failed
// read under its own name, the statement routine above it adds its line. The look ahead of a
// generated call reports in the two lines of the stop alone; read without the statement's head
// record, the statement routine reads the set record itself and reports in full.
TEST_F(SetsTest, RecordsCutShortEndUnderTheirReader) {
  const auto head = auxfix::Body().tag().t("st", 2);
  auxfix::Body cut = body(StRec{});
  cut.v.resize(20);
  struct Case {
    const char* what;
    std::vector<auxfix::Body> records;
    std::string_view caller;
    bool eof;
    std::vector<std::string> routines;
  };
  const Case cases[] = {
      {"no head record", {}, "kg", true, {"KGRSTI", "KGST"}},
      {"a head record only", {head}, "kg", true, {"KGRSTI", "KGST"}},
      {"a set record cut short", {head, cut}, "kg", false, {"KGRSTI", "KGST"}},
      {"no set record after the caller's head", {}, "dv", true, {"KGST"}},
      {"the caller's set record cut short", {cut}, "dv", false, {"KGST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tables(1);
    const auto u = bare(c.records);
    std::string e;
    start();
    run(u, e, 1, 1, c.caller);
    const auto lines = stop();
    const bool plain = c.routines.front() == "KGRSTI";
    EXPECT_EQ(e, c.eof ? "E--END OF FILE DURING READ" : plain ? "E--READ ERROR" : "E-Read error");
    EXPECT_EQ(lines, read_failure(u, c.eof, c.routines, plain));
    close_unit(u);
  }
}

}  // namespace
