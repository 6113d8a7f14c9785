/*
 * Checks the text that surrounds array data: the comment naming a matrix, the size line written
 * ahead of the values, and the comparison of a size line with the array it is read into. The
 * fixture supplies set and element names, and the tests compare whole files or captured terminal
 * text with what is wanted. Two tests go through the full array routine, one reading typed values
 * with prompts and one writing a labelled spreadsheet. Arrays are stored by columns, so the order
 * in which values appear in a file or are typed differs from storage when rows are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "text/text.h"
#include "text_test_support.h"

namespace {

class Headings : public TextFiles {
 protected:
  std::vector<std::string> setnames{"REG", "COM", "SRC"};
  std::vector<std::string> elnames{"NORTH", "SOUTH", "AGRI", "MANUF", "SERV", "X", "Y"};
  // Positions, counted from 1, where the elements of each set begin in elnames: REG has NORTH and
  // SOUTH, COM starts at 3 with AGRI, and SRC starts at 6 with X.
  std::vector<std::int32_t> elad{1, 3, 6};
  // These two are built from the vectors above, and members are initialised in the order of
  // declaration, so they have to stay below them.
  NamesIn stnm{setnames, 12};
  NamesIn stel{elnames, 12};
};

TEST_F(Headings, MatrixCommentsAndComponentText) {
  std::int32_t u = write_unit("c.txt");
  Sizes7 idx{0, 0, 1, 0, 0, 0, 0};
  const Sizes7 sets{1, 2, 3, 0, 0, 0, 0};
  std::string cs(128, ' '), e;
  std::int32_t len = 0;
  // The first two arguments run over the matrix and the third is fixed at 1, the first element of
  // SRC. That is entry 6 of elnames, which gives "X" in the component text.
  txsmhd(1, u, 3, 1, "COEF", ',', sets, idx, 1, 2, 2, 3, 3, stnm, "kkk", elad, 7, stel, cs, len, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(cs.substr(0, static_cast<std::size_t>(len)), "COEF(REG,COM,\"X\")");
  EXPECT_EQ(idx[0], 0);
  // Without labels, the third matrix of a 4 x 5 x 3 array.
  idx = {0, 0, 3, 0, 0, 0, 0};
  txsmhd(1, u, 3, 0, "COEF", ',', sets, idx, 1, 2, 4, 5, 3, stnm, "kkk", elad, 7, stel, cs, len, e);
  // The unlabelled form marks the running arguments by writing -1 into idx, whereas the labelled
  // call left the 0 alone. For this reason idx is filled afresh between the calls.
  EXPECT_EQ(idx[0], -1);
  // A comment that would pass 70 characters goes over two lines, as the labelled one does.
  idx = {0, 0, 1000000, 2000000, 3000000, 4000000, 5000000};
  txsmhd(1, u, 7, 0, "COEF", ',', sets, idx, 1, 2, 4, 5, 3, stnm, "kkk", elad, 7, stel, cs, len, e);
  EXPECT_EQ(e, "");
  const std::vector<std::string> sets2{"AVERYLONGSET", "ANOTHERLONGS", "SRC"};
  idx = {0, 0, 1, 0, 0, 0, 0};
  txsmhd(1, u, 3, 1, "LONGCOEFNAME", ',', sets, idx, 1, 2, 2, 3, 3, NamesIn{sets2, 12}, "kkk", elad, 7, stel, cs,
         len, e);
  // Plus signs fill each comment line to 78 characters, counting the leading blank. The first has
  // 60 characters of text and 18 plus signs. When the text is split, both lines are filled in this
  // way.
  EXPECT_EQ(contents("c.txt", u),
            " ! The matrix COEF(%1,%2,\"X\") with %1 in REG and %2 in COM. " + std::string(18, '+') + "\n" +
                " ! The (%1, %2, 3) submatrix with %1=1-4, %2=1-5. " + std::string(28, '+') + "\n" +
                " ! The (%1, %2, 1000000, 2000000, 3000000, 4000000, 5000000) " + std::string(17, '+') + "\n" +
                " !  submatrix with %1=1-4, %2=1-5. " + std::string(43, '+') + "\n" +
                " ! The matrix LONGCOEFNAME(%1,%2,\"X\") " + std::string(40, '+') + "\n" +
                " !  with %1 in AVERYLONGSET and %2 in ANOTHERLONGS. " + std::string(26, '+') + "\n");
  // The component text COEF(REG,COM,"X") needs 17 places, so 10 are refused with an error instead
  // of a shortened text.
  std::string small(10, ' ');
  idx = {0, 0, 1, 0, 0, 0, 0};
  terminal_of([&] { txsmhd(0, u, 3, 1, "COEF", ',', sets, idx, 1, 2, 2, 3, 3, stnm, "kkk", elad, 7, stel, small, len, e); });
  EXPECT_EQ(e, "E-CSEXP too short");
}

TEST_F(Headings, WrittenLinesForEachOrder) {
  // A spreadsheet of 4x5x2x3 is announced as 2 times 3, or 6, matrices. The labelled "sse" form
  // writes no size line at all. Trailing sizes of 1 are left out, and a single value gets neither
  // an order word nor a comment on rows. The separator ',' shows in the spreadsheet sizes but not
  // in the "row" ones.
  const struct {
    const char* opt;
    Sizes7 sizes;
    char type;
    char sep;
    std::int32_t labels;
    const char* text;
  } cases[] = {
      {"sso", {4, 5, 2, 3, 1, 1, 1}, 'r', ',', 0,
       " \n ! (The next array is shown as 6 matrices - each of size 4x5.)\n \n 4,5,2,3, real spreadsheet;\n \n"},
      {"sse", {4, 5, 2, 3, 1, 1, 1}, 'r', ',', 1, ""},
      {"row", {3, 4, 1, 1, 1, 1, 1}, 'i', ',', 0,
       " \n ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n \n 3 4  integer row_order;\n \n"},
      {"col", {1, 1, 1, 1, 1, 1, 1}, 'r', ',', 1, " \n 1  real ;\n \n"},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opt);
    const std::string name = "h" + std::to_string(++k) + ".txt";
    const std::int32_t u = write_unit(name);
    std::string dft = c.opt, e;
    std::int32_t r = 0, w = 0, t = 0, ns = 0, ex = 0, ok = 0;
    Sizes7 sig{}, map{};
    txphmd('w', u, c.type, 1, 0, dft, c.sep, 0, 0, c.sizes, r, w, t, sig, ns, map, c.labels, ex, ok, 0, "", "", e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(contents(name, u), c.text);
  }
  // An unknown order word is an error status even with no file involved, since unit 0 is the
  // terminal.
  std::string dft = "xyz", e;
  std::int32_t r = 0, w = 0, t = 0, ns = 0, ex = 0, ok = 0;
  Sizes7 sig{}, map{};
  terminal_of([&] {
    txphmd('w', 0, 'r', 1, 0, dft, ',', 0, 0, {3, 1, 1, 1, 1, 1, 1}, r, w, t, sig, ns, map, 0, ex, ok, 0, "", "", e);
  });
  EXPECT_EQ(e, "E-Unexpected DFTOPT");
}

TEST_F(Headings, ReadingMatchesTheExpectedSizes) {
  // Sizes of 1 are ignored in the comparison, so "3 4" fits an array of 3x1x4. The order of the
  // others counts: "3 4" does not fit 4x3.
  const struct {
    const char* text;
    Sizes7 expected;
    std::int32_t ok;
    const char* says;
  } cases[] = {{"3 4 ;\n", {3, 4, 1, 1, 1, 1, 1}, 1, ""},
               {"3 4 ;\n", {3, 1, 4, 1, 1, 1, 1}, 1, ""},
               {"3 4 ;\n", {4, 3, 1, 1, 1, 1, 1}, 0, ""},
               {"! nothing\n", {4, 3, 1, 1, 1, 1, 1}, 0, "There is no \"how much data\" information on the file."}};
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(k);
    const std::int32_t u = read_unit("r" + std::to_string(++k) + ".txt", c.text);
    std::string dft(3, ' '), e;
    // Starting ok at -1 shows up a call that leaves it unset. A mismatch comes back as ok 0 with
    // an empty status.
    std::int32_t r = 0, w = 0, t = 0, ns = 0, ex = 0, ok = -1;
    Sizes7 sig{}, map{};
    const std::string term = terminal_of([&] {
      txphmd('r', u, 'r', 1, 0, dft, ',', 0, 0, c.expected, r, w, t, sig, ns, map, 0, ex, ok, 0, "", "", e);
    });
    EXPECT_EQ(e, "");
    EXPECT_EQ(ok, c.ok);
    // An empty says is found at position 0 of whatever was shown, so those rows make no demand on
    // the terminal text.
    EXPECT_NE(term.find(c.says), std::string::npos) << term;
  }
}

TEST_F(Headings, TerminalReadAsksForTheOrderAndEachColumn) {
  // The first line answers the question about order, and the other three are the columns. Typed by
  // columns, the numbers land in storage order, and dft changes from "row" to "col" to report the
  // answer.
  platform::console_set_input("c\n1 2\n3 4\n5 6\n");
  std::vector<float> v(6);
  Sizes7 n{2, 3, 1, 1, 1, 1, 1};
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  std::string dft = "row", e;
  std::int32_t ok = 0;
  const std::string term = terminal_of([&] {
    rwr7tx('r', 0, 'v', 1, 0, 2, n, {}, ones, 6, "NVEC", v, 1, n, dft, ',', 0, 0, 1, 0, "C", ones, ones, 0, NamesIn{}, "",
           {}, 0, NamesIn{}, 1, ok, 0, "", "", e);
  });
  EXPECT_EQ(e, "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(dft, "col");
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  const std::size_t a = term.find("Expecting input of an array of size 2x3");
  const std::size_t b = term.find("Are you going to input the data in row order [R]");
  const std::size_t c1 = term.find("Please input the (1-2, 1) entries.");
  const std::size_t c3 = term.find("Please input the (1-2, 3) entries.");
  // A text that is not found gives npos, the largest value, so this chain together with the last
  // check proves that the four prompts are present as well as in order.
  EXPECT_LT(a, b);
  EXPECT_LT(b, c1);
  EXPECT_LT(c1, c3);
  EXPECT_NE(c3, std::string::npos) << term;
  EXPECT_EQ(term.find("(Read real"), std::string::npos);  // no report after a terminal read
  // An empty answer keeps the order passed in dft. The rows 1 2 3 and 4 5 6 are then stored by
  // columns as 1, 4, 2, 5, 3, 6.
  platform::console_set_input("\n1 2 3\n4 5 6\n");
  dft = "row";
  terminal_of([&] {
    rwr7tx('r', 0, 'v', 1, 0, 2, n, {}, ones, 6, "NVEC", v, 1, n, dft, ',', 0, 0, 1, 0, "C", ones, ones, 0, NamesIn{}, "",
           {}, 0, NamesIn{}, 1, ok, 0, "", "", e);
  });
  EXPECT_EQ(dft, "row");
  EXPECT_EQ(v, (std::vector<float>{1, 4, 2, 5, 3, 6}));
}

TEST_F(Headings, LabelledSpreadsheet) {
  std::vector<float> v{1, 2, 3, 4, 5, 6};
  const std::int32_t u = write_unit("l.txt");
  Sizes7 n{2, 3, 1, 1, 1, 1, 1};
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1}, sets{1, 2, 0, 0, 0, 0, 0};
  std::string dft = "sse", e;
  std::int32_t ok = 0;
  // The 'n' in "nkk" has the REG rows shown as #1 and #2, while the 'k' for COM gives its element
  // names along the top. Row 1 holds the stored values 1, 3 and 5, two apart because a column has
  // two entries.
  rwr7tx('w', u, 'v', 1, 0, 2, n, {}, ones, 6, "NVEC", v, 1, n, dft, ',', 0, 100, 0, 1, "COEF", sets, Sizes7{}, 3, stnm,
         "nkk", elad, 7, stel, 0, ok, 0, "", "", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(contents("l.txt", u),
            "COEF(REG:COM),AGRI,MANUF,SERV\n"
            "#1,1.0000000,3.0000000,5.0000000\n"
            "#2,2.0000000,4.0000000,6.0000000\n"
            " \n");
}

}  // namespace
