// Comment headings ahead of text values and GAMS data statements, compared line for line with
// text written by hand from the layout rules.
#include "data_test_support.h"

#include <cmath>
#include <limits>

#include "messages/release.h"
#include "statements/text_headings.h"
#include "tables/set_tables.h"

namespace {

// Checks two writers that take their set and element names from the same shared tables: kghwct,
// which puts a comment block ahead of values, and kgwrig, which writes GAMS statements. The
// fixture sets up COM and REG with named elements and IND without any. Each test opens a text
// unit, calls the writer, closes the unit and compares the whole file with the expected text. The
// GAMS tests also pass a vector of set statuses, which kgwrig updates and which links one call on
// a file to the next.
class HeadingsTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    std::string e;
    using namespace dvinc5;
    allst("p", 3, e);
    dvinc3::allel("p", 5, e);
    ASSERT_EQ(e, "");
    NUMST = 3;
    const char* names[] = {"COM", "REG", "IND"};
    const char* els[] = {"food", "mfg", "svcs", "north", "south"};
    for (int s = 1; s <= 3; ++s) STNM(s) = pad(names[s - 1], 12);
    SSZ(1) = 3, SSZ(2) = 2, SSZ(3) = 2;
    // IND is marked "n" and has no place in STEL, so it stands for a set whose elements are not
    // known. GamsStatements relies on this to provoke an error; giving IND elements would defeat
    // that check.
    STELST(1) = "k", STELST(2) = "k", STELST(3) = "n";
    ELAD(1) = 1, ELAD(2) = 4, ELAD(3) = 0;
    for (int k = 1; k <= 5; ++k) dvinc3::STEL(k) = pad(els[k - 1], 12);
  }
  // The text comes back even when e is set, so callers have to check e separately. In sets, a
  // number picks a set by its place in the tables; in els, 0 keeps the whole set and a positive
  // number fixes one element.
  std::string heading(std::string_view name, std::int32_t nind, const Sizes7& sizes,
                      std::string_view sep, std::string_view label, const Sizes7& sets,
                      const Sizes7& els, std::string& e) {
    const std::int32_t u = open_text_unit("out.txt", 200);
    using namespace dvinc5;
    kghwct(u, name, nind, {1, 1, 1, 1, 1, 1, 1}, sizes, sep, label, sets, els, MMNST, STNM, STELST,
           ELAD, dvinc3::MMEL, dvinc3::STEL, e);
    close_unit(u);
    return read_bytes("out.txt");
  }
};

TEST_F(HeadingsTest, CommentBlocks) {
  struct Case {
    const char* what;
    std::string name;
    std::int32_t nind;
    Sizes7 sizes, sets, els;
    std::string sep, label, want;
  };
  // The two lengths sit on either side of the bracket limit. With brackets, 74 characters make a
  // line of 4 + 74 + 1 = 79, while 75 would make 80, so the longer label is expected without them.
  const std::string l74(74, 'a'), l75(75, 'b');
  // The dashes run from just after the "!" to the end of the name, not under the size. For
  // SHR(COM,REG) that is one blank, 10 characters of "Values of " and 12 of name, which gives 23.
  // The six-set name gives 1 + 10 + 40 = 51; with its size on the same line the text would reach
  // 84 characters, and there the size is expected on its own line.
  const std::vector<Case> cases = {
      {"a scalar", "X", 0, {1, 1, 1, 1, 1, 1, 1}, {}, {}, ",", " ",
       " \n !\n ! Values of X  (a single number)\n !------------\n !\n"},
      {"two sets and a label", "SHR", 2, {3, 2, 1, 1, 1, 1, 1}, {1, 2}, {0, 0}, ",",
       "   Regional shares",
       " \n !\n ! Values of SHR(COM,REG) - an array of size 3x2\n !" + std::string(23, '-') +
           "\n !\n ! [Regional shares]\n !\n"},
      {"one element fixed, colon separator", "SHR", 2, {1, 2, 1, 1, 1, 1, 1}, {1, 2}, {2, 0}, ":",
       " ",
       " \n !\n ! Values of SHR(\"mfg\":REG) - an array of size 1x2\n !" + std::string(25, '-') +
           "\n !\n"},
      {"the size on a line of its own", "LONGCOEFFICIENT", 6, {3, 2, 3, 2, 3, 2, 1},
       {1, 2, 1, 2, 1, 2}, {}, ",", " ",
       " \n !\n ! Values of LONGCOEFFICIENT(COM,REG,COM,REG,COM,REG)\n !" + std::string(51, '-') +
           "\n !\n ! This array is of size 3x2x3x2x3x2\n !\n"},
      {"a label of 74 characters", "X", 0, {1, 1, 1, 1, 1, 1, 1}, {}, {}, ",", l74,
       " \n !\n ! Values of X  (a single number)\n !------------\n !\n ! [" + l74 + "]\n !\n"},
      {"a label of 75 characters", "X", 0, {1, 1, 1, 1, 1, 1, 1}, {}, {}, ",", l75,
       " \n !\n ! Values of X  (a single number)\n !------------\n !\n ! " + l75 + "\n !\n"},
  };
  for (const auto& c : cases) {
    std::string e;
    EXPECT_EQ(heading(c.name, c.nind, c.sizes, c.sep, c.label, c.sets, c.els, e), c.want) << c.what;
    EXPECT_EQ(e, "") << c.what;
  }
}

TEST_F(HeadingsTest, LabelLineKeepsItsLengthOnANarrowUnit) {
  const std::string l74(74, 'a');
  // The label line is 79 characters long and the unit is opened at 60. The writer must neither
  // split the line nor leave the unit with a changed width for whatever is written next.
  const std::int32_t u = open_text_unit("out.txt", 60);
  std::string e;
  using namespace dvinc5;
  kghwct(u, "X", 0, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, ",", l74, {}, {}, MMNST, STNM,
         STELST, ELAD, dvinc3::MMEL, dvinc3::STEL, e);
  ASSERT_EQ(e, "");
  std::int32_t width = 0;
  ovwide(u, width, e);
  EXPECT_EQ(width, 60);  // the unit's own width comes back
  close_unit(u);
  EXPECT_EQ(read_bytes("out.txt"),
            " \n !\n ! Values of X  (a single number)\n !------------\n !\n ! [" + l74 + "]\n !\n");
}

TEST_F(HeadingsTest, GamsStatements) {
  std::vector<std::string> setdn(3, "n");
  auto gams = [&](std::string_view dattp, std::int32_t nind, std::span<const float> r,
                  std::span<const std::int32_t> i, const Sizes7& dims, std::string_view name,
                  const Sizes7& sets, std::string_view label, std::string& e) {
    const std::int32_t u = open_text_unit("g.gms", 200);
    using namespace dvinc5;
    const Sizes7 one{1, 1, 1, 1, 1, 1, 1};
    // Real and integer data go in through separate arguments, and dattp says which one counts; the
    // other gets sizes of all ones. No set declarations are requested here, and a status count of
    // 1 is accepted although the tables hold three sets.
    kgwrig(u, dattp, nind, dattp == "r" ? dims : one, r, dattp == "i" ? dims : one, i, name, sets,
           MMNST, STNM, SSZ, STELST, ELAD, dvinc3::MMEL, dvinc3::STEL, false, false, 1, setdn,
           true, label, e);
    close_unit(u);
    return read_bytes("g.gms");
  };
  std::string e;
  // The first index runs fastest, so positions 1, 3 and 6 are food.north, svcs.north and
  // svcs.south. Zeros are left out of the statement, which is why three lines are expected for six
  // values.
  const std::vector<float> shr{0.5f, 0.0f, -2.0f, 0.0f, 0.0f, 1.0e-3f};
  EXPECT_EQ(gams("r", 2, shr, {}, {3, 2, 1, 1, 1, 1, 1}, "SHR", {1, 2}, " ", e),
            " \nPARAMETER SHR( COM, REG)  /\n \n"
            "\"food\".\"north\"    0.500000000000E+00\n"
            "\"svcs\".\"north\"   -0.200000000000E+01\n"
            "\"svcs\".\"south\"    0.100000004750E-02\n"  // the float nearest 0.001
            " \n/;\n");
  EXPECT_EQ(e, "");
  const std::vector<std::int32_t> zeros{0, 0};
  // With nothing but zeros, the last element is still written, so the statement is not left empty.
  // The 14-letter name is also cut to its first 10 letters, and the label goes in front of the
  // slash.
  EXPECT_EQ(gams("i", 1, {}, zeros, {2, 1, 1, 1, 1, 1, 1}, "ABCDEFGHIJKLMN", {2}, "Counts", e),
            " \nPARAMETER ABCDEFGHIJ( REG) Counts /\n \n\"south\"    0.000000000000E+00\n \n/;\n");
  // A scalar is written even when it is zero, under the keyword SCALAR and with no element names.
  const std::vector<float> scalar{0.0f};
  EXPECT_EQ(gams("r", 0, scalar, {}, {1, 1, 1, 1, 1, 1, 1}, "S", {}, " ", e),
            " \nSCALAR S  /\n \n   0.000000000000E+00\n \n/;\n");
  EXPECT_EQ(e, "");
  start();
  // Set 3 is IND, whose elements are unknown. The error must come before the PARAMETER line is
  // written, hence the empty file.
  const std::string partial = gams("r", 1, shr, {}, {2, 1, 1, 1, 1, 1, 1}, "BAD", {3}, " ", e);
  stop();
  EXPECT_EQ(e, "E-The elements of one of the sets have not been specified");
  EXPECT_EQ(partial, "");
}

TEST_F(HeadingsTest, GamsSetDeclarationsWrittenOncePerFile) {
  std::vector<std::string> setdn(3, "n");
  const std::int32_t u = open_text_unit("g.gms", 200);
  using namespace dvinc5;
  const Sizes7 one{1, 1, 1, 1, 1, 1, 1};
  std::string e;
  const std::vector<float> shr{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f};
  kgwrig(u, "r", 2, {3, 2, 1, 1, 1, 1, 1}, shr, one, {}, "SHR", {1, 2}, MMNST, STNM, SSZ, STELST,
         ELAD, dvinc3::MMEL, dvinc3::STEL, false, true, MMNST, setdn, true, " ", e);
  ASSERT_EQ(e, "");
  // Writing SHR declared COM and REG, so their statuses turned from "n" to "w"; IND was not used
  // and keeps "n". The same vector must go into the next call on this file, because the "w" is
  // what stops REG from being declared a second time ahead of POP.
  EXPECT_EQ(setdn, (std::vector<std::string>{"w", "w", "n"}));
  const std::vector<float> pop{3.0f, 4.0f};
  kgwrig(u, "r", 1, {2, 1, 1, 1, 1, 1, 1}, pop, one, {}, "POP", {2}, MMNST, STNM, SSZ, STELST,
         ELAD, dvinc3::MMEL, dvinc3::STEL, false, true, MMNST, setdn, true, " ", e);
  ASSERT_EQ(e, "");
  close_unit(u);
  EXPECT_EQ(read_bytes("g.gms"),
            " \nSET COM /\n \nfood\nmfg\nsvcs\n \n/;\n"
            " \nSET REG /\n \nnorth\nsouth\n \n/;\n"
            " \nPARAMETER SHR( COM, REG)  /\n \n"
            "\"food\".\"north\"    0.100000000000E+01\n"
            "\"svcs\".\"south\"    0.200000000000E+01\n"
            " \n/;\n"
            " \nPARAMETER POP( REG)  /\n \n"
            "\"north\"    0.300000000000E+01\n"
            "\"south\"    0.400000000000E+01\n"
            " \n/;\n");
}

TEST_F(HeadingsTest, GamsSetDeclarationChecks) {
  using namespace dvinc5;
  const Sizes7 one{1, 1, 1, 1, 1, 1, 1};
  const std::vector<float> pop{3.0f, 4.0f};
  struct Case {
    const char* what;
    std::vector<std::string> setdn;
    std::int32_t nsetdn;
    std::string want;
  };
  // The first case passes 2 statuses where the tables were set up for 3 sets. The second has the
  // right count but spoils the entry of REG, the set that POP uses.
  const std::vector<Case> cases = {
      {"a status vector of the wrong size", {"n", "n"}, 2, "E-MMNST2 problem"},
      {"a status neither n nor w", {"n", "x", "n"}, 3, "E-SETDN problem"},
  };
  for (const auto& c : cases) {
    // A copy is taken because the cases are const, while kgwrig may change the statuses it is
    // given.
    auto setdn = c.setdn;
    std::string e;
    const std::int32_t u = open_text_unit("g.gms", 200);
    start();
    kgwrig(u, "r", 1, {2, 1, 1, 1, 1, 1, 1}, pop, one, {}, "POP", {2}, MMNST, STNM, SSZ, STELST,
           ELAD, dvinc3::MMEL, dvinc3::STEL, false, true, c.nsetdn, setdn, true, " ", e);
    stop();
    close_unit(u);
    EXPECT_EQ(e, c.want) << c.what;
    // Both checks come before any output, so not even a SET line may reach the file.
    EXPECT_EQ(read_bytes("g.gms"), "") << c.what;
  }
}

// A value that is not a number is written like any nonzero value; the older release takes it for
// zero, so only the last element's line is written when nothing else is.
TEST_F(HeadingsTest, GamsValueThatIsNotANumber) {
  std::vector<std::string> setdn(1, "n");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto gams = [&](const std::vector<float>& r) {
    const std::int32_t u = open_text_unit("g.gms", 200);
    using namespace dvinc5;
    const Sizes7 one{1, 1, 1, 1, 1, 1, 1};
    std::string e;
    kgwrig(u, "r", 1, {2, 1, 1, 1, 1, 1, 1}, r, one, {}, "POP", {2}, MMNST, STNM, SSZ, STELST,
           ELAD, dvinc3::MMEL, dvinc3::STEL, false, false, 1, setdn, true, " ", e);
    EXPECT_EQ(e, "");
    close_unit(u);
    return read_bytes("g.gms");
  };
  const std::string head = " \nPARAMETER POP( REG)  /\n \n", tail = " \n/;\n";
  // NaN is set flush right with the numbers: 2 + 17 + 3 = 22 columns after the name, the same as 4
  // blanks and the 18 characters of 0.000000000000E+00.
  const std::string north_nan = "\"north\"  " + std::string(17, ' ') + "NaN\n";
  // With {nan, 0} the older release sees two zeros and falls back on the last element; with {nan,
  // 2} it drops north and writes south as usual.
  if constexpr (ovrelease::older_release) {
    EXPECT_EQ(gams({nan, 0.0f}), head + "\"south\"    0.000000000000E+00\n" + tail);
    EXPECT_EQ(gams({nan, 2.0f}), head + "\"south\"    0.200000000000E+01\n" + tail);
  } else {
    EXPECT_EQ(gams({nan, 0.0f}), head + north_nan + tail);
    EXPECT_EQ(gams({nan, 2.0f}), head + north_nan + "\"south\"    0.200000000000E+01\n" + tail);
  }
}

}  // namespace
