/*
 * Prints matrices and pieces of larger arrays as paged tables and compares the text with the
 * expected lines. The fixture keeps the page, layout and number format records together with the
 * page heads and feet, and hands them to the printing calls. Those calls change the page record
 * and, after an answer at a pause, also the pause flag and the count of feet, so a test that
 * prints twice must reset what it relies on. Output to a file unit is read back through
 * contents(), output to unit 0 through terminal_of(). Arrays are stored by columns, the first
 * index running fastest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "text/text.h"
#include "text_test_support.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class Pages : public TextFiles {
 protected:
  // Entry 0 is the page length in lines, entry 1 the width in columns, entry 2 the number of pages
  // begun and entry 4 the lines used. Printing updates the last two.
  ovtext::PageRecord page{60, 80, 0, 3, 0, 9};
  ovtext::LayoutRecord layout{1, 1, 1, 1};
  // Fields are 9 wide with 2 decimals. Entry 3 is the least number of repeated rows that is folded
  // into one "IDENTICAL" line; at 1 a single repeat is folded.
  ovtext::NumberFormat fmt{9, 2, 1, 1, 0};
  // The three vectors hold 3, 3 and 5 lines, the same numbers that the calls pass as 3, 3, 5, so
  // both must change together.
  std::vector<std::string> ph = std::vector<std::string>(3, std::string(200, ' '));
  std::vector<std::string> pf = std::vector<std::string>(3, std::string(200, ' '));
  std::vector<std::string> dh = std::vector<std::string>(5, std::string(200, ' '));
  std::int32_t nph = 0, npf = 0, ndh = 0, pause = 0;
  std::string pgerr = std::string(70, ' ');

  // Takes the values by columns and returns the printed text. Without err the call must succeed;
  // with err the error text is handed back for the test to check.
  std::string matrix(const std::vector<float>& a, std::int32_t nr, std::int32_t nc, std::string* err = nullptr) {
    const std::string name = "p" + std::to_string(++files_) + ".txt";
    const std::int32_t u = write_unit(name);
    std::string e;
    std::int32_t has = 0;
    char answer = ' ';
    const std::int32_t none[1] = {0};
    terminal_of([&] {
      // The declared sizes are raised to at least 1, while nr and nc go in unchanged, so an empty
      // part still reaches the printing code as empty.
      wr2dmt('r', a, none, std::max(nr, 1), std::max(nc, 1), 1, 1, nr, nc, 1, 1, has, page, layout, fmt, 3, 3, 5, nph, npf, ndh, ph, pf, dh, u,
             pgerr, pause, answer, 1, 0, 0, 0, 0, 0, 0, "", {}, NamesIn{}, e);
    });
    if (err) *err = e;
    else EXPECT_EQ(e, "");
    return contents(name, u);
  }
  int files_ = 0;
};

// Builds a line as printed: the label filled up to 17 columns, then the fields with one blank
// between them. The label must not exceed 17 characters, or the unsigned subtraction wraps round.
std::string row(const std::string& label, std::initializer_list<const char*> fields) {
  std::string l = label + std::string(17 - label.size(), ' ');
  bool first = true;
  for (const char* f : fields) {
    if (!first) l += " ";
    l += f;
    first = false;
  }
  return l;
}

TEST_F(Pages, BlockWithTotalsAndFoldedRows) {
  // Columns (1.5, 1.5, 0) and (2.25, 2.25, -1): row 2 repeats row 1.
  const std::string text = matrix({1.5f, 1.5f, 0.0f, 2.25f, 2.25f, -1.0f}, 3, 2);
  // The folded row still counts in the totals: column 1 gives 1.5 + 1.5 + 0 = 3.00, column 2 gives
  // 2.25 + 2.25 - 1 = 3.50, and together 6.50.
  const std::vector<std::string> expect{
      "\f",
      " ",
      "  COLUMN" + std::string(15, ' ') + "1" + std::string(9, ' ') + "2" + std::string(6, ' ') + "ROW",
      "  ROW" + std::string(35, ' ') + "TOTALS",
      row("         1", {"     1.50", "     2.25", "     3.75"}),
      "                      NEXT 1 ROWS ARE IDENTICAL WITH ROW 1.",
      row("         3", {"     0.0*", "    -1.00", "    -1.00"}),
      "   COLUMN",
      row("   TOTALS", {"     3.00", "     3.50", "     6.50"}),
  };
  EXPECT_EQ(lines_of(text), expect) << text;
  EXPECT_EQ(page[2], 1);                     // one page begun
  EXPECT_EQ(page[4], 60 - 2);                // closed: lines used set to the lines available
  EXPECT_EQ(layout[0], 1);                   // the caller's layout code is kept
}

// The label and six fields need 17 + 9 + 5 * 10 = 76 of the 80 columns. A seventh field would end
// at 86, so the row totals move to a block of their own.
TEST_F(Pages, ThresholdAndBlocksOfColumns) {
  // Six columns on a page that holds six places: six columns, then a block of row totals only.
  std::vector<float> a;
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) a.push_back(i == 0 ? 1.0f : 2.0f);
  fmt[3] = 5;  // rows 3 to 6 repeat row 2, fewer than five: printed
  const std::vector<std::string> l = lines_of(matrix(a, 6, 6));
  std::size_t totalsonly = 0, printed = 0;
  for (const auto& s : l) {
    // In the block without columns the header holds just "ROW" above the totals, so counting such
    // lines counts those blocks.
    if (s == std::string(17 + 3, ' ') + "ROW") ++totalsonly;
    // A row number below 10 stands at index 9 after nine blanks; the digit test keeps header lines
    // out of the count.
    if (s.rfind("         ", 0) == 0 && s.size() > 17 && s[9] >= '1' && s[9] <= '6') ++printed;
  }
  EXPECT_EQ(totalsonly, 1u);
  EXPECT_EQ(printed, 12u);  // every row, in both blocks
  // The first row sums to 6 and the five others to 12 each, so the whole matrix gives 6 + 5 * 12 =
  // 66.
  EXPECT_NE(std::find(l.begin(), l.end(), row("   TOTAL", {"    66.00"})), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "   MATRIX"), l.end());
}

TEST_F(Pages, PageBreaksHeadsAndFeet) {
  page = {20, 80, 0, 3, 0, 9};
  // %L( and %L) enclose the left part, %R( and %R) the right part, and %1 becomes the page number.
  // The expected head is 7 + 66 + 6 = 79 columns long; the blank after %1 does not show in it.
  ph[0] = "%L(Display%L)%R(Page %1 %R)";
  pf[0] = "End of page %1 ";
  nph = npf = 1;
  std::vector<float> a;
  for (int i = 1; i <= 30; ++i) a.push_back(static_cast<float>(i));
  const std::vector<std::string> l = lines_of(matrix(a, 30, 1));
  std::vector<std::vector<std::string>> pages;
  for (const auto& s : l) {
    // A form feed on its own line starts a new page; anything before the first one is dropped.
    if (s == "\f") pages.emplace_back();
    else if (!pages.empty()) pages.back().push_back(s);
  }
  ASSERT_EQ(pages.size(), 4u);
  // A full page: head, block header, rows, blank lines up to its end and the foot.
  EXPECT_EQ(pages[0].size(), 19u);
  // First and last row number on each page. The ranges follow on without a gap: 12 + 3 + 3 + 12 =
  // 30 rows.
  const std::pair<int, int> rows[] = {{1, 12}, {13, 15}, {16, 18}, {19, 30}};
  for (std::size_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(pages[p].front(), "Display" + std::string(66, ' ') + "Page " + std::to_string(p + 1));
    EXPECT_EQ(pages[p].back(), "End of page " + std::to_string(p + 1));
    EXPECT_EQ(pages[p][1], " ");
    EXPECT_EQ(pages[p][3], "  ROW");
    int first = 0, last = 0;
    for (const auto& s : pages[p]) {
      // Only data rows may pass this test, because std::stoi throws on text without a number. The
      // row number is right-aligned in columns 6 to 10.
      if (s.size() > 17 && s.substr(0, 5) == "     " && s[16] == ' ' && s.find('.') != std::string::npos &&
          s.substr(0, 9) != "   TOTALS") {
        const int n = std::stoi(s.substr(5, 5));
        if (first == 0) first = n;
        last = n;
      }
    }
    EXPECT_EQ(first, rows[p].first);
    EXPECT_EQ(last, rows[p].second);
  }
}

// A part without rows prints a notice and begins no page. A page of 15 lines with three heads and
// three feet is refused, and the error comes back both in e and in pgerr.
TEST_F(Pages, EmptyPartsAndShortPages) {
  const std::string t = matrix({}, 0, 3);
  EXPECT_EQ(t, " \n \n This array has a zero dimension and hence contains no data.\n \n");
  EXPECT_EQ(page[2], 0);
  page = {15, 80, 0, 3, 0, 9};
  nph = npf = 3;
  std::string e;
  matrix({1.0f}, 1, 1, &e);
  EXPECT_EQ(e, "E-Page length too small");
  EXPECT_EQ(trim(pgerr), "E-Page length too small");
}

TEST_F(Pages, RowLabelsAndValues) {
  std::vector<std::string> el(1234, "E");
  el[1] = "NORTH";
  el[1233] = "AVERYLONGNAM";
  const std::vector<std::int32_t> elad{1};
  std::string label(17, ' '), e;
  // elad gives the 1-based place of the first element name, so element 2 is el[1]. The number and
  // its blank take 5 columns, leaving 12 for the name.
  wr2drs(label, 2, 1, 0, 1, "k", elad, NamesIn{el, 12}, e);
  EXPECT_EQ(label, "   2 NORTH       ");
  // A four-digit number leaves 11 columns, one too few for this 12-character name, so it is cut to
  // nine characters and "..".
  wr2drs(label, 1234, 1, 0, 1, "k", elad, NamesIn{el, 12}, e);
  EXPECT_EQ(label, " 1234 AVERYLONG..");
  wr2drs(label, 1234, 0, 0, 0, "k", elad, NamesIn{el, 12}, e);
  EXPECT_EQ(label, "      1234       ");
  // Without a name the number has five places; six digits do not fit and become asterisks.
  wr2drs(label, 123456, 0, 0, 0, "k", elad, NamesIn{el, 12}, e);
  EXPECT_EQ(label, "     *****       ");
  const struct {
    float v;
    std::int32_t d, w;
    const char* field;
  } cases[] = {{0.0f, 2, 9, "     0.0*"},         {0.001f, 2, 9, "     0.00"},  {999999.0f, 2, 9, " 0.10E+07"},
               {-100000.0f, 2, 9, "-0.10E+06"},     {-99999.0f, 2, 9, "-99999.00"},    {123.456f, 2, 9, "   123.46"}, {0.0f, 0, 9, "       0.*"},
               {123456.0f, 4, 10, "0.1235E+06"},  {12345.0f, 4, 10, "12345.0000"},   {-0.5f, 4, 10, "   -0.5000"}};
  // Only an exact zero gets the star; 0.001 rounds to a plain 0.00. -99999.00 fills the nine
  // places and stays as it is, while -100000.00 would need ten and changes to exponent form, as
  // does 999999.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    const std::string name = "r" + std::to_string(++files_) + ".txt";
    const std::int32_t u = write_unit(name);
    const float rv[1] = {c.v};
    wr2d1r('r', u, c.d, c.w, "x", 101, rv, {}, 1, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(contents(name, u), "x" + std::string(16, ' ') + c.field + "\n");
  }
  const float rv[1] = {1.0f};
  terminal_of([&] { wr2d1r('r', 0, 2, 40, "x", 101, rv, {}, 1, e); });
  EXPECT_EQ(e, "E-VALWID problem");
}

TEST_F(Pages, ArraysOfSevenDimensionsAsPieces) {
  std::vector<float> a(12);
  for (int k = 0; k < 12; ++k) a[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  const Sizes7 dims{2, 3, 2, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  const std::int32_t u = write_unit("s.txt");
  std::string e;
  std::int32_t has = 0;
  char answer = ' ';
  std::vector<float> rwk(6);
  std::vector<std::int32_t> iwk(1);
  const std::int32_t none[1] = {0};
  terminal_of([&] {
    wr7dmt('r', a, none, dims, ones, dims, ones, 0, 1, 6, "MMRWK", rwk, 1, "MMIWK", iwk, has, page, layout, fmt, 3, 3, 5,
           nph, npf, ndh, ph, pf, dh, u, pgerr, pause, answer, 1, 0, 0, "COEF", ones, Sizes7{}, NamesIn{}, "", {},
           NamesIn{}, 0, e);
  });
  EXPECT_EQ(e, "");
  EXPECT_EQ(ndh, 0);  // counts come back as given
  EXPECT_EQ(page[3], 3);
  const std::string text = contents("s.txt", u);
  const std::vector<std::string> l = lines_of(text);
  EXPECT_EQ(std::count(l.begin(), l.end(), "\f"), 1) << text;
  const auto h1 = std::find(l.begin(), l.end(), "Next submatrix contains numbers from (1-2, 1-3, 1)");
  const auto h2 = std::find(l.begin(), l.end(), "Next submatrix contains numbers from (1-2, 1-3, 2)");
  // The search must have succeeded before h2 + 4 is read below, so a missing heading ends the test
  // here.
  ASSERT_NE(h1, l.end()) << text;
  ASSERT_NE(h2, l.end()) << text;
  EXPECT_LT(h1, h2);
  // The second piece holds the values 7 to 12 by columns, so its first row is 7, 9, 11 with total
  // 27.
  EXPECT_EQ(*(h2 + 4), row("         1", {"     7.00", "     9.00", "    11.00", "    27.00"})) << text;
  // A work array too small for a piece.
  terminal_of([&] {
    // A piece has 2 * 3 = 6 values. The stated length of 5 decides, although rwk itself holds 6.
    wr7dmt('r', a, none, dims, ones, dims, ones, 0, 1, 5, "MMRWK", rwk, 1, "MMIWK", iwk, has, page, layout, fmt, 3, 3, 5,
           nph, npf, ndh, ph, pf, dh, u, pgerr, pause, answer, 1, 0, 0, "COEF", ones, Sizes7{}, NamesIn{}, "", {},
           NamesIn{}, 0, e);
  });
  EXPECT_EQ(e, "E-Parameter value problem");
  e.clear();
  // Without the work array the part must be the whole array.
  const Sizes7 part{2, 3, 1, 1, 1, 1, 1};
  terminal_of([&] {
    wr7dmt('r', a, none, dims, ones, part, ones, 0, 0, 6, "MMRWK", rwk, 1, "MMIWK", iwk, has, page, layout, fmt, 3, 3, 5,
           nph, npf, ndh, ph, pf, dh, u, pgerr, pause, answer, 1, 0, 0, "COEF", ones, Sizes7{}, NamesIn{}, "", {},
           NamesIn{}, 0, e);
  });
  EXPECT_EQ(e, "E-USEWK problem");
}

TEST_F(Pages, OneDimensionalPartAsARow) {
  std::vector<float> a(10);
  for (int k = 0; k < 10; ++k) a[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  const Sizes7 dims{10, 1, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1}, part{8, 1, 1, 1, 1, 1, 1}, st{3, 1, 1, 1, 1, 1, 1};
  // The label, eight values and the total take 17 + 9 + 8 * 10 = 106 columns, which would not fit
  // in one block at width 80.
  page[1] = 120;
  const std::int32_t u = write_unit("o.txt");
  std::string e;
  std::int32_t has = 0;
  char answer = ' ';
  std::vector<float> rwk(8);
  std::vector<std::int32_t> iwk(1);
  const std::int32_t none[1] = {0};
  terminal_of([&] {
    wr7dmt('r', a, none, dims, ones, part, st, 0, 1, 8, "MMRWK", rwk, 1, "MMIWK", iwk, has, page, layout, fmt, 3, 3, 5,
           nph, npf, ndh, ph, pf, dh, u, pgerr, pause, answer, 1, 0, 0, "COEF", ones, Sizes7{}, NamesIn{}, "", {},
           NamesIn{}, 1, e);
  });
  EXPECT_EQ(e, "");
  const std::string text = contents("o.txt", u);
  EXPECT_NE(text.find("Next submatrix contains numbers from (3-10)"), std::string::npos) << text;
  // Columns keep their positions in the whole vector, 3 to 10, and the total is 3 + 4 + ... + 10 =
  // 52.
  EXPECT_NE(text.find("      3         4         5         6         7         8         9        10      ROW"),
            std::string::npos) << text;
  EXPECT_NE(text.find(row("         1", {"     3.00", "     4.00", "     5.00", "     6.00", "     7.00", "     8.00",
                                       "     9.00", "    10.00", "    52.00"})),
            std::string::npos) << text;
}

TEST_F(Pages, PausingOnTheTerminal) {
  page = {20, 80, 0, 3, 0, 9};
  pf[0] = "End of page %1 ";
  npf = 1;
  pause = 1;
  std::vector<float> a;
  for (int i = 1; i <= 30; ++i) a.push_back(static_cast<float>(i));
  const std::int32_t none[1] = {0};
  std::string e;
  std::int32_t has = 0;
  char answer = ' ';
  // Displays on unit 0, where pausing applies. Input must be queued before the call, and answer,
  // page, pause and npf carry over from one call to the next.
  auto show = [&] {
    return terminal_of([&] {
      wr2dmt('r', a, none, 30, 1, 1, 1, 30, 1, 1, 1, has, page, layout, fmt, 3, 3, 5, nph, npf, ndh, ph, pf, dh, 0,
             pgerr, pause, answer, 1, 0, 0, 0, 0, 0, 0, "", {}, NamesIn{}, e);
    });
  };
  // "F" ends the display before the first page is begun.
  platform::console_set_input("F\n");
  std::string term = show();
  EXPECT_EQ(answer, 'f');
  EXPECT_EQ(term.find("1.00"), std::string::npos) << term;
  // "N" ends pausing and all page feet for the rest of the display.
  page = {20, 80, 0, 3, 0, 9};
  // This case comes second because "N" clears pause and npf. The 'f' still held in answer does not
  // stop the new display.
  platform::console_set_input("n\n");
  term = show();
  EXPECT_EQ(e, "");
  EXPECT_EQ(pause, 0);
  EXPECT_EQ(npf, 0);
  EXPECT_NE(term.find("30.00"), std::string::npos);
  EXPECT_EQ(term.find("End of page"), std::string::npos) << term;
}

}  // namespace
