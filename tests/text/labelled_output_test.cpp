/*
 * Pins down the exact layout of listings of integers, reals and strings, with and without element
 * names. A call takes a start, a count and in the numeric case a step through the array, and
 * breaks the values into lines with a matching label line above. The action letter picks the
 * terminal or a unit, and the unit's lines gain one blank in front for numbers. Refused arguments
 * come back as an E status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"
#include "text_test_support.h"

namespace {

class Labelled : public TextFiles {
 protected:
  // Twelve names for the first set and one, OWN, for the second, which therefore starts at 13 in
  // elad. The twelfth name is long enough to need shortening in a label.
  std::vector<std::string> el{"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "LONGELEMENT1", "OWN"};
  std::vector<std::int32_t> elad{1, 13};
  std::string stelst = "kk";
  NamesIn stel{el, 12};
};

TEST_F(Labelled, IntegerChunksWithLabelLines) {
  std::vector<std::int32_t> v(12);
  for (int k = 0; k < 12; ++k) v[static_cast<std::size_t>(k)] = (k + 1) * 100;
  const std::int32_t u = write_unit("i.txt");
  std::string e;
  // Twelve values go out as 5, 5 and 2. The label line is repeated with the names for its own
  // values, while the trailing !%1=OWN follows just the first line of values. LONGELEMENT1 is cut
  // to 9 characters and two dots to keep the columns apart.
  ovoaie('u', u, 0, v, 1, 12, 1, 1, 1, 1, "1", "2", 2, 1, 1, 2, stelst, elad, 13, stel, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(contents("i.txt", u),
            " \n"
            " !%2=         E1          E2          E3          E4          E5\n"
            "             100         200         300         400         500  !%1=OWN\n"
            " !%2=         E6          E7          E8          E9         E10\n"
            "             600         700         800         900        1000\n"
            " !%2=        E11 LONGELEME..\n"
            "            1100        1200\n");
}

TEST_F(Labelled, TrailingLabelAndNumberedLabels) {
  std::vector<std::int32_t> v{1, -2, 3, 4, 5, 6, 7};
  std::int32_t u = write_unit("t.txt");
  std::string e;
  // No label line for a short vector that is not the first; the trailing label at position 41.
  // The terminal gets each line unchanged, the unit one more blank in front.
  EXPECT_EQ(terminal_of([&] { ovoaie('t', 0, 0, v, 1, 3, 1, 1, 1, 0, "1", "2", 2, 1, 1, 2, stelst, elad, 13, stel, e); }),
            "              1          -2           3  !%1=OWN\n");
  // The action 'f' writes to the unit and leaves the terminal empty, where 't' did the reverse.
  const std::string term = terminal_of([&] { ovoaie('f', u, 0, v, 1, 3, 1, 1, 1, 0, "1", "2", 2, 1, 1, 2, stelst, elad, 13, stel, e); });
  EXPECT_EQ(term, "");
  const std::string line = contents("t.txt", u);
  EXPECT_EQ(line, "               1          -2           3  !%1=OWN\n");
  EXPECT_EQ(line.find(" !%1"), 41u);  // position 41 of the line, shifted by the unit's extra blank
  // Names not used: "#" and the element number, continuing over the chunks.
  u = write_unit("n.txt");
  // Seven values split into 5 and 2, and the second label line goes on with #6 instead of starting
  // again at #1.
  ovoaie('u', u, 0, v, 1, 7, 1, 1, 0, 1, " ", " ", 0, 0, 1, 2, stelst, elad, 13, stel, e);
  EXPECT_EQ(contents("n.txt", u),
            " \n !            #1          #2          #3          #4          #5\n"
            "               1          -2           3           4           5\n"
            " !            #6          #7\n"
            "               6           7\n");
}

TEST_F(Labelled, RealValuesAndPlainListings) {
  // The values show what single precision holds: -0.05 is printed as -5.00000007E-02, and
  // 123456789 becomes 123456792, the nearest value that fits. Very small and very large values
  // switch to the form with an exponent.
  std::vector<float> r{1.5f, -0.05f, 12345678.0f, 123456789.0f, 0.5f};
  std::int32_t u = write_unit("r.txt");
  std::string e;
  ovtoar('u', u, 0, r, 1, 5, 1, e);
  const std::string plain = contents("r.txt", u);
  EXPECT_EQ(plain, "   1.5000000     -5.00000007E-02   12345678.      1.23456792E+08  0.50000000\n");
  EXPECT_EQ(plain.size(), 80u + 1u - 4u);  // 79 characters and the unit's blank, trailing blanks dropped
  u = write_unit("rl.txt");
  // A step of 2 picks the first, third and fifth values. The labels count the values shown, so
  // they read E1, E2, E3 and not E1, E3, E5.
  ovoare('u', u, 0, r, 1, 3, 2, 1, 1, 1, "1", "2", 2, 1, 1, 2, stelst, elad, 13, stel, e);
  EXPECT_EQ(contents("rl.txt", u),
            " \n !%2= E1             E2              E3\n"
            "   1.5000000       12345678.      0.50000000     !%1=OWN\n");
  std::vector<std::int32_t> i{-2147483647 - 1, 0};
  u = write_unit("i.txt");
  // The plain listing has no room for the 11 characters of the lowest integer and prints ten
  // asterisks. The second call has a count of 0 and still writes one empty line.
  ovtoai('u', u, 0, i, 1, 2, 1, e);
  ovtoai('u', u, 0, i, 1, 0, 1, e);
  EXPECT_EQ(contents("i.txt", u), "  **********          0\n\n");
  std::vector<std::int32_t> withlab{-2147483647 - 1};
  u = write_unit("w.txt");
  // The labelled form has wider columns, so the same number appears in full.
  ovoaie('u', u, 0, withlab, 1, 1, 1, 1, 0, 0, " ", " ", 0, 0, 0, 2, stelst, elad, 13, stel, e);
  EXPECT_EQ(contents("w.txt", u), "     -2147483648\n");
  std::vector<std::int32_t> bad{1};
  // A set number of 0 is accepted above for output without names, but -1 is an error.
  terminal_of([&] { ovoaie('u', u, 0, bad, 1, 1, 1, 1, 0, 0, " ", " ", -1, 0, 0, 2, stelst, elad, 13, stel, e); });
  EXPECT_EQ(e, "E-Bad SETNO");
}

TEST_F(Labelled, StringsOnePerLine) {
  const std::vector<std::string> s{"first line   ", "second", "third"};
  const std::int32_t u = write_unit("s.txt");
  std::string e;
  ovtoac('u', u, 3, s, 1, 2, e);
  // A count of 0 writes nothing for strings, not even the empty line that the integer listing
  // gives. The start of 3 is still within the list.
  ovtoac('u', u, 3, s, 3, 0, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(contents("s.txt", u), "first line\nsecond\n");
  terminal_of([&] { ovtoac('u', 0, 3, s, 0, 1, e); });
  EXPECT_EQ(e.substr(0, 1), "E");
  e.clear();
  // Two strings from the third would end at 4, past the 3 in the list. The call before it fails at
  // the other end, with a start of 0.
  terminal_of([&] { ovtoac('u', 0, 3, s, 3, 2, e); });
  EXPECT_EQ(e.substr(0, 1), "E");
}

}  // namespace
