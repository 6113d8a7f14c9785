/*
 * Checks how integer matrices and lists of strings are written to text files and how integers are
 * read back. Most tests call one helper that moves a rectangular part of a stored matrix to or
 * from a unit, then compare the file's exact text or the values returned. Matrices are stored by
 * columns whatever order the file uses, and the size line in a file decides how its values are
 * placed. Refusals, the lowest 32-bit integer and typed input with prompts are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "text/text.h"
#include "text_test_support.h"

namespace {

class IntText : public TextFiles {
 protected:
  std::vector<std::string> setnames{"REG", "COM"};
  std::vector<std::string> elnames{"NORTH", "SOUTH", "AGRI", "MANUF", "SERV"};
  std::vector<std::int32_t> elad{1, 3};
  NamesIn stnm{setnames, 12};
  NamesIn stel{elnames, 12};

  // Moves an n1 x n2 part of a d1 x d2 matrix, starting at row s1 and column s2, both counted from
  // 1. act is 'w' or 'r', and plain 0 adds labels. The caller's array is passed by reference and
  // filled by a read. opt is copied, so an order changed during the call is not seen outside.
  std::int32_t move(char act, std::int32_t unit, std::vector<std::int32_t>& a, std::int32_t d1, std::int32_t d2,
                    std::int32_t s1, std::int32_t s2, std::int32_t n1, std::int32_t n2, const std::string& opt,
                    std::int32_t plain = 1, std::int32_t linwid = 0, std::string* err = nullptr) {
    std::string dft = opt, e;
    // Left at -1 by a call that stops before setting it, which no test can mistake for 0 or 1.
    std::int32_t ok = -1;
    rwi2tx(act, unit, dft, 2, a, ',', linwid, d1, d2, s1, s2, n1, n2, plain, 1, "ICOEF", 1, 2, 0, 0, 2, stnm, "kk",
           elad, 5, stel, 1, ok, 0, "", "", e);
    // A test that expects a failure passes err and inspects the status itself. Without err, an
    // error status fails the test here.
    if (err) *err = e;
    else EXPECT_FALSE(failed(e)) << e;
    return ok;
  }
};

TEST_F(IntText, SpreadsheetLinesAndWideValues) {
  // The lowest integer is written as a subtraction because 2147483648 does not fit in a 32-bit
  // int. It takes 11 characters, one more than the 10 that the other values are padded to.
  const std::vector<std::int32_t> v{7, -12, 3, 4, -2147483647 - 1, 6};
  // A width of 0 sets no limit here. At 37, three values of 10 places with their separators take
  // 33, and a fourth would make 44, so a new line starts. At 12, one value fits, even the wide one
  // with its comma.
  const struct {
    std::int32_t linwid;
    const char* text;
  } cases[] = {
      {0, "          7,       -12,         3,         4,-2147483648,         6,\n"},
      {37, "          7,       -12,         3,\n          4,-2147483648,         6,\n"},
      {12, "          7,\n        -12,\n          3,\n          4,\n -2147483648,\n          6,\n"},
  };
  int k = 0;
  for (const auto& c : cases) {
    const std::string name = "w" + std::to_string(++k) + ".txt";
    const std::int32_t u = write_unit(name);
    std::string e;
    std::int32_t ok = 0;
    txwiss(u, 6, v, 1, 6, 1, c.linwid, ',', ok, e);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(contents(name, u), c.text);
  }
  // The wide value reads back from a spreadsheet file; a listing keeps its asterisks.
  std::vector<std::int32_t> a{1, 2, -2147483647 - 1, 4};
  std::int32_t u = write_unit("s.txt");
  // Storage by columns makes the first row 1 and the lowest integer, and the second row 2 and 4.
  EXPECT_EQ(move('w', u, a, 2, 2, 1, 1, 2, 2, "sso"), 1);
  const std::string text = contents("s.txt", u);
  EXPECT_EQ(text, " \n 2,2, integer spreadsheet;\n \n          1,-2147483648,\n          2,         4,\n");
  std::vector<std::int32_t> back(4, 0);
  u = read_unit("in.txt", text);
  // The file says spreadsheet and the call says "row". The values still come back in place, so the
  // order in the file wins over the one passed in.
  EXPECT_EQ(move('r', u, back, 2, 2, 1, 1, 2, 2, "row"), 1);
  EXPECT_EQ(back, a);
}

TEST_F(IntText, LabelledRowsAndReadBack) {
  // A 2 x 3 part of a 3 x 4 array, rows 2-3 and columns 2-4: the trailing labels name the rows'
  // elements, the label line the first elements of the column set.
  std::vector<std::int32_t> a(12);
  // Entry (i, j) sits at index 3(j-1) + i-1 and holds ten times that index plus ten. Entry (2, 2)
  // is index 4, or 50, which is the first value in the listing.
  for (int k = 0; k < 12; ++k) a[static_cast<std::size_t>(k)] = (k + 1) * 10;
  std::vector<std::string> more{"NORTH", "SOUTH", "EAST", "AGRI", "MANUF", "SERV", "TRADE"};
  elnames = more;
  // stel was built from the earlier names when the fixture was set up, so it is built again after
  // elnames changes. The positions in elad must agree with the new list: COM now starts at 4.
  stel = NamesIn{elnames, 12};
  elad = {1, 4};
  std::int32_t u = write_unit("r.txt");
  EXPECT_EQ(move('w', u, a, 3, 4, 2, 2, 2, 3, "row", 0), 1);
  const std::string text = contents("r.txt", u);
  EXPECT_EQ(text,
            " \n"
            " ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n"
            " \n"
            " 2 3  integer row_order;\n"
            " \n"
            " ! The matrix ICOEF(%1,%2) with %1 in REG and %2 in COM. " + std::string(21, '+') + "\n"
            " \n"
            " !%2=       AGRI       MANUF        SERV\n"
            "              50          80         110  !%1=SOUTH\n"
            "              60          90         120  !%1=EAST\n");
  std::vector<std::int32_t> back(12, 0);
  u = read_unit("in.txt", text);
  EXPECT_EQ(move('r', u, back, 3, 4, 2, 2, 2, 3, "row"), 1);
  // These are the six places of the part, two in each of columns 2 to 4. A read must leave the
  // rest of the array alone, as the 0 at the front shows.
  for (int k : {4, 5, 7, 8, 10, 11}) EXPECT_EQ(back[static_cast<std::size_t>(k)], a[static_cast<std::size_t>(k)]);
  EXPECT_EQ(back[0], 0);
}

TEST_F(IntText, ColumnOrderVectorsAndReadBack) {
  std::vector<std::int32_t> a{1, 2, 3, 4, 5, 6};
  // The shapes include a single row, a single column and a single value, where the size line may
  // say less about the order. Reading passes "row" for them all, including those written by
  // columns.
  const struct {
    const char* opt;
    std::int32_t n1, n2;
  } shapes[] = {{"col", 2, 3}, {"row", 1, 6}, {"col", 6, 1}, {"row", 1, 1}};
  int k = 0;
  for (const auto& s : shapes) {
    const std::string name = "c" + std::to_string(++k) + ".txt";
    std::int32_t u = write_unit(name);
    EXPECT_EQ(move('w', u, a, s.n1, s.n2, 1, 1, s.n1, s.n2, s.opt), 1);
    const std::string text = contents(name, u);
    std::vector<std::int32_t> back(6, 0);
    u = read_unit("in" + name, text);
    EXPECT_EQ(move('r', u, back, s.n1, s.n2, 1, 1, s.n1, s.n2, "row"), 1) << text;
    // The product of the sizes limits the comparison to the values that were written; for the 1x1
    // shape that is the first one.
    for (int j = 0; j < s.n1 * s.n2; ++j) EXPECT_EQ(back[static_cast<std::size_t>(j)], a[static_cast<std::size_t>(j)]) << text;
  }
  // A 1 x 1 array: one value line, no label line and no trailing label.
  std::int32_t u = write_unit("one.txt");
  EXPECT_EQ(move('w', u, a, 1, 1, 1, 1, 1, 1, "row", 0), 1);
  EXPECT_EQ(contents("one.txt", u), " \n ! Showing this as an array of size 1\n \n 1  integer ;\n \n               1\n");
}

TEST_F(IntText, Failures) {
  std::vector<std::int32_t> a(6);
  std::string e;
  std::int32_t u = write_unit("f.txt");
  // Row 0 lies before the first row. The position is tested before output starts, so the file
  // stays empty.
  std::string term = terminal_of([&] { move('w', u, a, 2, 3, 0, 1, 2, 3, "row", 1, 0, &e); });
  EXPECT_EQ(e, "E-Start pos error");
  EXPECT_NE(term.find("A fatal error"), std::string::npos);
  EXPECT_EQ(contents("f.txt"), "");
  // Emptied before the next call, so that an old status cannot satisfy the next check.
  e.clear();
  // Two rows from row 2 would end at row 3 of a matrix that has 2. Unlike the start error, this
  // one shows no fatal message.
  term = terminal_of([&] { move('w', u, a, 2, 3, 2, 1, 2, 3, "row", 1, 0, &e); });
  EXPECT_EQ(e, "E-End pos error");
  EXPECT_EQ(term.find("A fatal error"), std::string::npos);
  e.clear();
  terminal_of([&] { move('w', 0, a, 2, 3, 1, 1, 2, 3, "sso", 1, 0, &e); });
  EXPECT_EQ(e, "E-Spreadsheet to terminal not allowed");
  // Reading "sse" is refused; reading a bad row is not an error in recovery mode.
  e.clear();
  std::int32_t ok = 0;
  // Called directly, because the order word is normally settled before the values are read. "sse"
  // is a form for writing and is refused here.
  terminal_of([&] { r2iatx(u, 2, 3, a, 1, 1, 2, 3, 2, 2, 3, "sse", ok, e); });
  EXPECT_EQ(e, "E-Unexpected DFTOPT");
  u = read_unit("bad.txt", "2 3 integer ;\n1 2 3 4\n4 5 6\n");
  // The row has four numbers where three are wanted. No err is passed, so the helper also checks
  // that the refusal comes back as ok 0 and not as an error status.
  term = terminal_of([&] { ok = move('r', u, a, 2, 3, 1, 1, 2, 3, "row"); });
  EXPECT_EQ(ok, 0);
  EXPECT_NE(term.find("Expecting 3 integers but found (at least) 4."), std::string::npos) << term;
}

TEST_F(IntText, StringsAndTheirInformation) {
  const std::vector<std::string> s{"ALPHA", "BETA", "GAMMA-LONGER"};
  std::int32_t u = write_unit("s.txt");
  std::string e;
  // Three strings from the first, cut to 6 characters: GAMMA-LONGER becomes GAMMA-, and the
  // shorter ones get no trailing blanks in the file.
  txwcar(u, s, 12, 3, 1, 3, 6, 0, "", "", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(contents("s.txt", u), " 3 strings length 6 ;\nALPHA\nBETA\nGAMMA-\n");
  u = write_unit("h.txt");
  // A count of 0 still writes the size line, with no strings after it. The long name loses its
  // trailing blanks and goes on a line of its own.
  txwcar(u, s, 12, 3, 2, 0, 12, 1, "SETS", "Names of things  ", e);
  EXPECT_EQ(contents("h.txt", u), " 0 strings length 12 header \"SETS\"  longname\n  \"Names of things\" ;\n");
  // Reading the information back gives the sizes and type of the strings.
  u = read_unit("in.txt", " 3 strings length 6 ;\nALPHA\n");
  char t = 'c';
  std::int32_t ns = 0;
  Sizes7 sz{};
  txhmd2(u, 1, t, ns, sz, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(sz[0], 3);
  EXPECT_EQ(sz[1], 6);
  // A string length of 0 is refused with an error status.
  terminal_of([&] { txwcar(u, s, 12, 3, 1, 3, 0, 0, "", "", e); });
  EXPECT_EQ(e.substr(0, 1), "E");
}

TEST_F(IntText, TerminalReadPromptsPerColumnOrRow) {
  ovrun::OVRCON[12] = 'y';  // reports on: none is written after a terminal read
  std::vector<std::int32_t> a(6, 0);
  // The same routine prompts by columns or by rows according to the first typed line. With "c" the
  // numbers are stored as typed; with "r" below, 1 2 3 and 4 5 6 are stored as 1, 4, 2, 5, 3, 6.
  platform::console_set_input("c\n1 2\n3 4\n5 6\n");
  std::string term = terminal_of([&] { EXPECT_EQ(move('r', 0, a, 2, 3, 1, 1, 2, 3, "row"), 1); });
  EXPECT_EQ(a, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  for (const char* p : {"Please input the 2 entries in column 1 of this matrix.", "column 3 of this matrix."})
    EXPECT_NE(term.find(p), std::string::npos) << term;
  platform::console_set_input("r\n1 2 3\n4 5 6\n");
  term = terminal_of([&] { EXPECT_EQ(move('r', 0, a, 2, 3, 1, 1, 2, 3, "row"), 1); });
  EXPECT_EQ(a, (std::vector<std::int32_t>{1, 4, 2, 5, 3, 6}));
  EXPECT_NE(term.find("Please input the 3 entries in row 2 of this matrix."), std::string::npos) << term;
  // A 2x3 matrix has two rows, so a prompt for a third would mean that the loop ran over the wrong
  // size.
  EXPECT_EQ(term.find("row 3 of"), std::string::npos);
  EXPECT_EQ(term.find("(Read integer"), std::string::npos);
}

}  // namespace
