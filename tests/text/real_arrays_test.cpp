/*
 * Writes real arrays as text and reads them back, checking the exact layout, the free-format
 * reading rules and the refusals. Most tests go through move(), which calls rwr7tx with the
 * fixture's set and element names and returns its ok flag: 1 for success, 0 when the data was
 * refused. A file starts with the sizes and keywords up to a semicolon, followed by the values; on
 * reading, these words decide the order of the values. Arrays are stored by columns, so text in
 * row order does not follow the order in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "text/text.h"
#include "text_test_support.h"

namespace {

// Heading lines are filled with "+" up to 78 columns: the text before it takes 47, and 47 + 31 =
// 78.
const std::string kPlus31(31, '+');

class RealText : public TextFiles {
 protected:
  std::vector<std::string> setnames{"REG", "COM", "SRC"};
  std::vector<std::string> elnames{"NORTH", "SOUTH", "AGRI", "MANUF", "SERV", "X", "Y", "Z", "W"};
  // 1-based place of each set's first name in elnames: REG starts at NORTH, COM at AGRI and SRC at
  // X.
  std::vector<std::int32_t> elad{1, 3, 6};
  std::string stelst = "kkk";
  // Members are initialised in the order of declaration, so both name vectors must stay above the
  // NamesIn objects built from them.
  NamesIn stnm{setnames, 12};
  NamesIn stel{elnames, 12};

  // Writes (or reads) an array held in a vector of its own.
  std::int32_t move(char act, std::int32_t unit, std::vector<float>& v, Sizes7 n, const std::string& opt,
                    std::int32_t nd, std::int32_t plain = 1, std::int32_t names = 0, char sep = ',',
                    std::int32_t linwid = 0, std::int32_t knowsz = 1, std::string* errout = nullptr) {
    // opt and n are copies, so whatever the call stores in them does not reach the test; the
    // values in v and the returned flag do.
    std::string dft = opt, e;
    // Neither 0 nor 1, so a call that leaves ok alone cannot pass for a success or a refusal.
    std::int32_t ok = -1;
    Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
    Sizes7 sets{1, 2, 3, 0, 0, 0, 0};
    Sizes7 fix{0, 0, 0, 0, 0, 0, 0};
    // The vector's own length is passed as the room available, which is what a read of unknown
    // size is checked against.
    rwr7tx(act, unit, 'v', knowsz, 0, nd, n, {}, ones, static_cast<std::int32_t>(v.size()), "NVEC", v, 1, n, dft,
           sep, 0, linwid, plain, names, "COEF", sets, fix, 3, stnm, stelst, elad, 9, stel, 1, ok, 0, "", "", e);
    if (errout) *errout = e;
    // Refused data must show through ok and the terminal text alone; an error in e fails the test
    // here. Calls that should set e therefore cannot go through move().
    EXPECT_FALSE(failed(e)) << e;
    return ok;
  }
  // Each value is its 1-based place in memory, so printed numbers show at once which element was
  // taken. In a 3 x 4 matrix element (i, j) is i + 3 * (j - 1), and row 1 reads 1, 4, 7, 10.
  static std::vector<float> counting(int n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    return v;
  }
};

TEST_F(RealText, MatrixInRowAndColumnOrder) {
  std::vector<float> v = counting(12);
  std::int32_t u = write_unit("row.txt");
  EXPECT_EQ(move('w', u, v, {3, 4, 1, 1, 1, 1, 1}, "row", 2), 1);
  EXPECT_EQ(contents("row.txt", u),
            " \n"
            " ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n"
            " \n"
            " 3 4  real row_order;\n \n"
            " ! The (%1, %2) submatrix with %1=1-3, %2=1-4. " + kPlus31 + "\n"
            "   1.0000000       4.0000000       7.0000000       10.000000\n"
            "   2.0000000       5.0000000       8.0000000       11.000000\n"
            "   3.0000000       6.0000000       9.0000000       12.000000\n"
            " \n");
  u = write_unit("col.txt");
  // With "col" each line is one column of the matrix, which is the order in memory.
  EXPECT_EQ(move('w', u, v, {3, 4, 1, 1, 1, 1, 1}, "col", 2), 1);
  EXPECT_EQ(contents("col.txt", u),
            " \n"
            " ! (Entries are written one \"column\" at a time - maximum of 5 per line.)\n"
            " \n"
            " 3 4  real col_order;\n \n"
            " ! The (%1, %2) submatrix with %1=1-3, %2=1-4. " + kPlus31 + "\n"
            "   1.0000000       2.0000000       3.0000000\n"
            "   4.0000000       5.0000000       6.0000000\n"
            "   7.0000000       8.0000000       9.0000000\n"
            "   10.000000       11.000000       12.000000\n"
            " \n");
}

TEST_F(RealText, ThreeDimensionalArrayAsMatrices) {
  std::vector<float> v = counting(12);
  const std::int32_t u = write_unit("a.txt");
  EXPECT_EQ(move('w', u, v, {2, 3, 2, 1, 1, 1, 1}, "col", 3), 1);
  // The fixed third index adds the three characters ", 1" to the heading, leaving 31 - 3 = 28 for
  // the filler.
  const std::string plus = std::string(28, '+');
  EXPECT_EQ(contents("a.txt", u),
            " \n"
            " ! (Entries are written one \"column\" at a time - maximum of 5 per line.)\n"
            " \n"
            " 2 3 2  real col_order;\n \n"
            " ! (This array is shown as 2 matrices - each of size 2x3.)\n \n"
            " ! The (%1, %2, 1) submatrix with %1=1-2, %2=1-3. " + plus + "\n"
            "   1.0000000       2.0000000\n"
            "   3.0000000       4.0000000\n"
            "   5.0000000       6.0000000\n"
            " \n"
            " ! The (%1, %2, 2) submatrix with %1=1-2, %2=1-3. " + plus + "\n"
            "   7.0000000       8.0000000\n"
            "   9.0000000       10.000000\n"
            "   11.000000       12.000000\n"
            " \n");
}

TEST_F(RealText, VectorAndSizeOneDimensions) {
  // The values cover both forms: 0.5 is written plainly, while 0.01234 and 123456789 get an
  // exponent. The last one appears as 1.23456792E+08 because the nearest float is 123456792.
  std::vector<float> v{0.5f, -1.5f, 0.01234f, 123456789.0f, 0.0f};
  std::int32_t u = write_unit("v.txt");
  EXPECT_EQ(move('w', u, v, {5, 1, 1, 1, 1, 1, 1}, "row", 1), 1);
  EXPECT_EQ(contents("v.txt", u),
            " \n"
            " 5  real ;\n \n"
            "  0.50000000      -1.5000000      1.23399999E-02  1.23456792E+08   0.0000000\n"
            " \n");
  // A 3 x 1 x 4 coefficient is shown as a 3 x 4 matrix.
  std::vector<float> w = counting(12);
  u = write_unit("s.txt");
  EXPECT_EQ(move('w', u, w, {3, 1, 4, 1, 1, 1, 1}, "row", 3), 1);
  const std::string text = contents("s.txt", u);
  EXPECT_EQ(text.substr(0, text.find("real")),
            " \n ! Showing this as an array of size 3x4\n"
            " \n ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n"
            " \n 3 4  ");
  // The size line drops the dimension of size 1, but the heading keeps it in place, so a reader
  // can still find the element in the real array.
  EXPECT_NE(text.find(" ! The (%1, 1, %2) submatrix with %1=1-3, %2=1-4."), std::string::npos) << text;
}

TEST_F(RealText, LabelledRowsName) {
  std::vector<float> v = counting(6);
  const std::int32_t u = write_unit("l.txt");
  // With names switched on, at most 4 values go on a line instead of 5. The names stand behind
  // "!", so they are comments to a reader of the file.
  EXPECT_EQ(move('w', u, v, {2, 3, 1, 1, 1, 1, 1}, "row", 2, 0, 1), 1);
  EXPECT_EQ(contents("l.txt", u),
            " \n"
            " ! (Entries are written one \"row\" at a time - maximum of 4 per line.)\n"
            " \n"
            " 2 3  real row_order;\n \n"
            " ! The matrix COEF(%1,%2) with %1 in REG and %2 in COM. " + std::string(22, '+') + "\n"
            " \n"
            " !%2= AGRI           MANUF           SERV\n"
            "   1.0000000       3.0000000       5.0000000     !%1=NORTH\n"
            "   2.0000000       4.0000000       6.0000000     !%1=SOUTH\n"
            " \n");
}

TEST_F(RealText, EmptyArrayAndSpreadsheetToTerminal) {
  std::vector<float> v(1);
  const std::int32_t u = write_unit("z.txt");
  // A zero dimension still gets its size line, so the file tells the shape even though no values
  // follow.
  EXPECT_EQ(move('w', u, v, {3, 0, 1, 1, 1, 1, 1}, "row", 2), 1);
  EXPECT_EQ(contents("z.txt", u),
            " \n ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n \n"
            " 3 0  real row_order;\n \n ! (Is no data to show.)\n \n");
  std::string dft = "sso", e;
  std::int32_t ok = 0;
  Sizes7 n{2, 1, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  // This calls rwr7tx directly because an error in e is expected, which move() would count as a
  // failure.
  const std::string term = terminal_of([&] {
    rwr7tx('w', 0, 'v', 1, 0, 1, n, {}, ones, 1, "NVEC", v, 1, n, dft, ',', 0, 0, 1, 0, "C", ones, ones, 0,
           NamesIn{}, "", {}, 0, NamesIn{}, 0, ok, 0, "", "", e);
  });
  EXPECT_EQ(e, "E - bad call to RWR7TX");
  EXPECT_NE(term.find("Terminal writes (unit 0) are not allowed for DFTOPT = 'sso'"), std::string::npos) << term;
}

TEST_F(RealText, PlainSpreadsheetLinesAndReadBack) {
  std::vector<float> v = counting(24);
  v[0] = -0.001f;
  std::int32_t u = write_unit("ss.txt");
  // Twelve values per row are broken into 5 + 5 + 2, and each row starts a new line. The break
  // does not go by the text itself: the first line has 55 characters, and a sixth value would
  // bring it to only 65 of the 81 allowed.
  EXPECT_EQ(move('w', u, v, {2, 12, 1, 1, 1, 1, 1}, "sso", 2, 1, 0, ',', 81), 1);
  const std::string text = contents("ss.txt", u);
  EXPECT_EQ(text,
            " \n"
            " 2,12, real spreadsheet;\n \n"
            "-1.00000005E-03,3.0000000,5.0000000,7.0000000,9.0000000\n"
            "11.000000,13.000000,15.000000,17.000000,19.000000\n"
            "21.000000,23.000000\n"
            "2.0000000,4.0000000,6.0000000,8.0000000,10.000000\n"
            "12.000000,14.000000,16.000000,18.000000,20.000000\n"
            "22.000000,24.000000\n"
            " \n");
  // The filler -7 occurs nowhere in v, so an element the read skipped would show up in the
  // comparison.
  std::vector<float> back(24, -7.0f);
  u = read_unit("ss2.txt", text);
  // The option says "row" although the file is a spreadsheet; the keyword in the file decides.
  EXPECT_EQ(move('r', u, back, {2, 12, 1, 1, 1, 1, 1}, "row", 2), 1);
  EXPECT_EQ(back, v);
}

TEST_F(RealText, ReadFreeFormRules) {
  // One free-format read per row: blanks, commas and line ends separate; n*v repeats; the rest
  // of the line after the row's last value is skipped.
  std::vector<float> back(6, -7.0f);
  std::int32_t u = read_unit("f.txt", "2 3 spreadsheet ;\n 1,\n 2*2.5 junk after\n4\n\n 5 , 6 ! more\n");
  EXPECT_EQ(move('r', u, back, {2, 3, 1, 1, 1, 1, 1}, "row", 2), 1);
  // Row 1 reads as 1, 2.5, 2.5 and row 2 as 4, 5, 6, running over line ends; in memory the two
  // rows interleave.
  EXPECT_EQ(back, (std::vector<float>{1.0f, 4.0f, 2.5f, 5.0f, 2.5f, 6.0f}));
  // Empty values and a slash leave the values as they were; other words are refused.
  const struct {
    const char* values;
    std::int32_t ok;
    float a, b;
  } cases[] = {{" 1,,2\n", 1, 1.0f, -7.0f},  {" ,1 2\n", 1, -7.0f, 1.0f},  {" 1 / 2\n", 1, 1.0f, -7.0f},
               {" 2*\n", 1, -7.0f, -7.0f},  {" 3*4\n", 1, 4.0f, 4.0f},   {" 1\n\n 2\n", 1, 1.0f, 2.0f},
               {" 0*1 2\n", 0, 0, 0},       {" 1 x\n", 0, 0, 0},         {" 1 ! 2\n", 0, 0, 0},
               {" 1\n", 0, 0, 0}};
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    // A new vector for each case, so that -7 means "left as it was" and not a leftover from the
    // case before.
    std::vector<float> w(2, -7.0f);
    u = read_unit("r" + std::to_string(++k) + ".txt", std::string("2 spreadsheet ;\n") + c.values);
    std::int32_t ok = -1;
    const std::string term = terminal_of([&] { ok = move('r', u, w, {2, 1, 1, 1, 1, 1, 1}, "row", 1); });
    EXPECT_EQ(ok, c.ok);
    if (c.ok == 1) {
      EXPECT_EQ(w, (std::vector<float>{c.a, c.b}));
    } else {
      EXPECT_TRUE(term.find("There was an error reading") != std::string::npos ||
                  term.find("End of file reached unexpectedly while reading") !=
                      std::string::npos)
          << term;
    }
  }
}

TEST_F(RealText, ReadBackEachLayout) {
  std::vector<float> v(24);
  // Signs alternate and sizes run from about 1.4E-04 to 2.9E+07, so both number forms occur. The
  // exponent k - 8 is always whole; std::pow of a negative base would give NaN otherwise.
  for (int k = 0; k < 24; ++k) v[static_cast<std::size_t>(k)] = std::pow(-3.1f, static_cast<float>(k - 8)) * 1.234567f;
  const struct {
    const char* opt;
    Sizes7 n;
    std::int32_t nd, plain, names;
  } layouts[] = {{"row", {2, 3, 4, 1, 1, 1, 1}, 3, 1, 0}, {"col", {2, 3, 4, 1, 1, 1, 1}, 3, 1, 0},
                 {"row", {2, 3, 4, 1, 1, 1, 1}, 3, 0, 1}, {"col", {4, 6, 1, 1, 1, 1, 1}, 2, 0, 1},
                 {"sso", {2, 3, 4, 1, 1, 1, 1}, 3, 1, 0}, {"row", {24, 1, 1, 1, 1, 1, 1}, 1, 1, 0},
                 {"sso", {24, 1, 1, 1, 1, 1, 1}, 1, 1, 0}};
  int k = 0;
  for (const auto& l : layouts) {
    SCOPED_TRACE(std::string(l.opt) + std::to_string(k));
    const std::string name = "rb" + std::to_string(++k) + ".txt";
    std::int32_t u = write_unit(name);
    EXPECT_EQ(move('w', u, v, l.n, l.opt, l.nd, l.plain, l.names, ',', 90), 1);
    const std::string text = contents(name, u);
    std::vector<float> back(24, 0.0f);
    u = read_unit("in" + name, text);
    Sizes7 n{};
    // No sizes are given and the option is "row" whatever the file holds, so shape and order must
    // both come from the text.
    EXPECT_EQ(move('r', u, back, n, "row", l.nd, 1, 0, ',', 0, 0), 1) << text;
    for (int j = 0; j < 24; ++j) {
      const float a = v[static_cast<std::size_t>(j)], b = back[static_cast<std::size_t>(j)];
      // The printed digits need not give back the same float, so a relative difference of 1.2e-7,
      // about one float epsilon, is allowed.
      EXPECT_LE(std::fabs(a - b), std::fabs(a) * 1.2e-7f + 1e-38f) << j << " " << a << " " << b;
    }
  }
}

TEST_F(RealText, ReaderRefusesARowWithOneValueTooMany) {
  std::vector<float> back(6);
  std::int32_t u = read_unit("bad.txt", "2 3 real row_order ;\n1 2 3 4\n5 6 7\n");
  std::int32_t ok = -1;
  const std::string term = terminal_of([&] { ok = move('r', u, back, {2, 3, 1, 1, 1, 1, 1}, "row", 2); });
  EXPECT_EQ(ok, 0);
  // In a row_order file a surplus value is an error, whereas the spreadsheet reading above skips
  // the rest of the line.
  EXPECT_NE(term.find("Expecting 3 real numbers but found (at least) 4."), std::string::npos) << term;
  // Against other expected sizes the information is refused before any value is read.
  u = read_unit("other.txt", "3 2 real ;\n1 2\n3 4\n5 6\n");
  // Both shapes have six elements; 3 x 2 is still refused for 2 x 3, so the sizes are compared one
  // by one and not by their product.
  terminal_of([&] { ok = move('r', u, back, {2, 3, 1, 1, 1, 1, 1}, "row", 2); });
  EXPECT_EQ(ok, 0);
  // The vector must hold what the file has.
  std::vector<float> small(4);
  u = read_unit("big.txt", "2 3 real ;\n1 2 3\n4 5 6\n");
  // The file's 2 * 3 = 6 values do not fit into 4, and the message names both numbers.
  const std::string t2 = terminal_of([&] { ok = move('r', u, small, {}, "row", 2, 1, 0, ',', 0, 0); });
  EXPECT_EQ(ok, 0);
  EXPECT_NE(t2.find("be increased from its present value of 4 to at least 6."), std::string::npos) << t2;
}

TEST_F(RealText, ReportLineAfterAFileRead) {
  // Switches on the report line; it is shared run state, so it must be set before the read.
  ovrun::OVRCON[12] = 'y';
  std::vector<float> back(12);
  const std::int32_t u = read_unit("rep.txt", "3 4 ;\n1 2 3 4\n5 6 7 8\n9 10 11 12\n");
  std::int32_t ok = 0;
  const std::string term = terminal_of([&] { ok = move('r', u, back, {3, 4, 1, 1, 1, 1, 1}, "row", 2); });
  EXPECT_EQ(ok, 1);
  EXPECT_NE(term.find("(Read real array, size 3x4.)"), std::string::npos) << term;
  // The sizes come without any keyword, and the values are then taken in row order: the second
  // element in memory is row 2, column 1, which is 5.
  EXPECT_EQ(back[1], 5.0f);
}

}  // namespace
