/*
 * Checks the conversion between a component's number and its element numbers, and the texts built
 * from them. ovcnta splits a number into one element per argument and ovparg puts the elements
 * together again, with either the first or the last argument changing fastest. The text routines
 * then look up elements through the set tables to print a component, a variable with its
 * component, or a list of sets. Output strings have two modes: an empty one grows to fit, while
 * one with a length keeps it, and the routines differ in whether a cut text is an error.
 */
#include "utilities/components.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"

#include <random>
#include <string>
#include <vector>

#include "messages/status.h"
#include "support/run_state.h"

namespace {

const bool run_state = test_support::use_run_state();

TEST(Components, ComponentNumbersAndElements) {
  const std::vector<std::int32_t> sizes = {3, 2, 4};
  struct Case {
    std::int32_t cmpno;
    std::vector<std::int32_t> elems;
  };
  // The first argument changes fastest, so with sizes 3, 2, 4 the steps are 1, 3 and 6. Component
  // 4 is 1 + 3, giving 1, 2, 1, and component 7 is 1 + 6, giving 1, 1, 2. The last of the 24 is 3,
  // 2, 4.
  for (const Case& c : std::vector<Case>{{1, {1, 1, 1}}, {4, {1, 2, 1}}, {7, {1, 1, 2}}, {24, {3, 2, 4}}}) {
    std::vector<std::int32_t> e(3, 0);
    std::string err;
    ovcnta(c.cmpno, 3, 7, sizes, e, err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(e, c.elems) << c.cmpno;
  }
  struct Bad {
    std::int32_t cmpno, narg;
    std::vector<std::int32_t> sizes;
    const char* err;
  };
  // One case for each check: a number past the 24 components, a number below 1, more arguments
  // than the limit of 7, a size of zero, and fewer sizes than arguments.
  for (const Bad& b : std::vector<Bad>{{25, 3, {3, 2, 4}, "E-CMPNO too big"},
                                       {0, 3, {3, 2, 4}, "E-Argument out of range"},
                                       {1, 8, {1, 1, 1, 1, 1, 1, 1, 1}, "E-NARG too big"},
                                       {1, 3, {3, 0, 4}, "E-Cannot divide by DIV here"},
                                       {5, 3, {3, 2}, "E-Position outside the array"}}) {
    std::vector<std::int32_t> e(8, 0);
    std::string err;
    ovcnta(b.cmpno, b.narg, 7, b.sizes, e, err);
    EXPECT_EQ(err, b.err) << b.cmpno;
  }
}

TEST(Components, PositionsInBothOrders) {
  const std::vector<std::int32_t> sizes = {3, 2, 4};
  std::string err;
  EXPECT_EQ(ovparg("f", 7, 3, sizes, std::vector<std::int32_t>{3, 2, 4}, err), 24);
  EXPECT_EQ(ovparg("l", 7, 3, sizes, std::vector<std::int32_t>{3, 2, 4}, err), 24);
  EXPECT_EQ(ovparg("f", 7, 3, sizes, std::vector<std::int32_t>{2, 1, 1}, err), 2);
  // With the last argument fastest the steps are 8, 4 and 1, so elements 2, 1, 1 give 1 + 8 = 9,
  // against 2 in the other order.
  EXPECT_EQ(ovparg("l", 7, 3, sizes, std::vector<std::int32_t>{2, 1, 1}, err), 9);
  // No arguments means a single component, so the position is 1 in both orders.
  EXPECT_EQ(ovparg("f", 7, 0, {}, {}, err), 1);
  EXPECT_EQ(ovparg("l", 7, 0, {}, {}, err), 1);
  const std::vector<std::int32_t> ones(10, 1);
  EXPECT_EQ(ovparg("f", 10, 10, ones, ones, err), 1);
  EXPECT_TRUE(err.empty());
  struct Bad {
    const char* order;
    std::int32_t mmarg, narg;
    const char* err;
  };
  // The order letter must be lower case. The two orders have different limits: first-fastest works
  // with ten arguments and refuses eleven, while last-fastest works with seven and refuses eight
  // even when the room given is 10.
  for (const Bad& b : std::vector<Bad>{{"F", 7, 3, "E-Unexpected FASTIN"},
                                       {"l", 10, 8, "E-Not implemented"},
                                       {"f", 12, 11, "E-Not implemented"},
                                       {"f", 2, 3, "E-MMARG is not large enough"}}) {
    std::string e;
    // Valid positions start at 1, so a result of 0 cannot be mistaken for one.
    EXPECT_EQ(ovparg(b.order, b.mmarg, b.narg, ones, ones, e), 0);
    EXPECT_EQ(e, b.err) << b.order << b.narg;
  }
}

// Every component of random shapes of up to seven arguments goes to its elements and back; the
// last-fastest position equals the first-fastest position of the reversed shape.
TEST(Components, RoundTripOverRandomShapes) {
  // A fixed seed, and plain remainders instead of library distributions, give the same shapes on
  // each platform, so a failure can be repeated.
  std::mt19937 rng(20261221);
  for (int trial = 0; trial < 300; ++trial) {
    const std::int32_t narg = 1 + static_cast<std::int32_t>(rng() % 7);
    std::vector<std::int32_t> sizes(narg);
    std::int64_t total = 1;
    for (auto& s : sizes) {
      // Sizes stay at 5 or less, so seven arguments give at most 5 to the power 7, or 78125
      // components, which fits 32 bits easily.
      s = 1 + static_cast<std::int32_t>(rng() % 5);
      total *= s;
    }
    std::vector<std::int32_t> rsizes(sizes.rbegin(), sizes.rend());
    // Positions start at 1, hence the extra entry; entry 0 stays unused.
    std::vector<bool> seen(total + 1, false);
    for (std::int32_t c = 1; c <= total; ++c) {
      std::vector<std::int32_t> e(narg);
      std::string err;
      ovcnta(c, narg, 7, sizes, e, err);
      ASSERT_TRUE(err.empty()) << err;
      for (int i = 0; i < narg; ++i) ASSERT_TRUE(e[i] >= 1 && e[i] <= sizes[i]);
      ASSERT_EQ(ovparg("f", 7, narg, sizes, e, err), c);
      std::vector<std::int32_t> re(e.rbegin(), e.rend());
      const std::int32_t l = ovparg("l", 7, narg, sizes, e, err);
      ASSERT_EQ(l, ovparg("f", 7, narg, rsizes, re, err));
      // No last-fastest position may come up twice. Together with the bounds on the elements, this
      // shows that the two numberings match one to one.
      ASSERT_FALSE(seen[l]);
      seen[l] = true;
    }
    std::string err;
    std::vector<std::int32_t> e(narg);
    ovcnta(static_cast<std::int32_t>(total + 1), narg, 7, sizes, e, err);
    EXPECT_EQ(err, "E-CMPNO too big");
  }
}

// Three sets over one shared table of elements. firstpos is the 1-based place of a set's first
// element: COM takes entries 1 and 2, REG takes 3 to 5. IND has kind "n" and no named elements, so
// its elements are printed as numbers.
struct SetTables {
  std::vector<std::string> setnames = {"COM", "REG", "IND"};
  std::vector<std::string> kinds = {"k", "k", "n"};
  std::vector<std::int32_t> sizes = {2, 3, 4};
  std::vector<std::int32_t> firstpos = {1, 3, 0};
  std::vector<std::string> elements = {"food", "manufacturing", "usa", "eu", "row"};
  NamesIn setn() const { return {setnames, 12}; }
  NamesIn elts() const { return {elements, 15}; }
};

TEST(Components, ArgumentTextsOfOneComponent) {
  SetTables t;
  struct Case {
    std::int32_t narg;
    std::vector<std::int32_t> elems, sets;
    const char* sep;
    std::int32_t quote;
    const char* text;
  };
  // Element 2 of REG is entry 3 + 2 - 1 = 4 of the table, "eu". A single argument is printed
  // without brackets, several get them, and no arguments at all give "1".
  const std::vector<Case> cases = {
      {1, {2}, {2}, ",", 0, "eu"},
      {2, {1, 3}, {1, 2}, ",", 1, "(\"food\",\"row\")"},
      {2, {2, 3}, {1, 3}, ", ", 0, "(manufacturin, 3)"},  // names cut to 12 characters
      {0, {}, {}, ",", 0, "1"},
  };
  for (const auto& c : cases) {
    std::string text, err;
    std::int32_t len = -1;
    ovatc2(c.narg, 7, c.elems, c.sets, 3, t.kinds, t.firstpos, 5, t.elts(), c.sep, c.quote, text,
           len, err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(len, static_cast<std::int32_t>(std::string(c.text).size()));
  }
  // Nine characters hold the text just up to the opening quote of the second name; what fits is
  // kept and the error is set as well.
  std::string shorttext(9, ' '), err;
  std::int32_t len = 0;
  ovatc2(2, 7, std::vector<std::int32_t>{1, 3}, std::vector<std::int32_t>{1, 2}, 3, t.kinds,
         t.firstpos, 5, t.elts(), ",", 1, shorttext, len, err);
  EXPECT_EQ(err, "E-CHAR too short");
  EXPECT_EQ(shorttext, "(\"food\",\"");
  std::vector<std::string> shortnames = {"ab", "cd"};
  err.clear();
  ovatc2(1, 7, std::vector<std::int32_t>{1}, std::vector<std::int32_t>{1}, 3, t.kinds, t.firstpos,
         2, NamesIn{shortnames, 8}, ",", 0, shorttext, len, err);
  EXPECT_TRUE(failed(err));
}

TEST(Components, VariableWithComponent) {
  SetTables t;
  const std::vector<std::string> vnames = {"p", "xtrade", "scalar"};
  const std::vector<std::int32_t> nargs = {1, 2, 0};
  const std::vector<std::int32_t> args = {1, 1, 2};
  struct Case {
    std::int32_t vcno, cmpno;
    const char* text;
  };
  // args holds the sets of all variables end to end: the first entry belongs to p and the next
  // two, COM and REG, to xtrade. Component 6 of the 2 by 3 xtrade is therefore elements 2 and 3,
  // manufacturing and row.
  for (const Case& c : std::vector<Case>{{1, 2, "p(manufacturin)"},
                                         {2, 6, "xtrade(manufacturin,row)"},
                                         {3, 1, "scalar"}}) {
    std::string text, err;
    std::int32_t len = 0;
    ovcta2(c.vcno, c.cmpno, 3, 3, NamesIn{vnames, 20}, nargs, 3, args, 3, t.kinds, t.sizes,
           t.firstpos, 5, t.elts(), ",", 0, text, len, err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(text, c.text);
  }
  std::string text(8, ' '), err;
  std::int32_t len = 0;
  ovcta2(2, 6, 3, 3, NamesIn{vnames, 20}, nargs, 3, args, 3, t.kinds, t.sizes, t.firstpos, 5,
         t.elts(), ",", 0, text, len, err);
  EXPECT_EQ(text, "xtrade(m");
  // The length is that of the full text, 24, although only 8 characters were stored. This routine
  // reports no error for a cut text, so a caller has to compare the two lengths.
  EXPECT_EQ(len, 24);
  EXPECT_TRUE(err.empty());
  ovcta2(4, 1, 3, 3, NamesIn{vnames, 20}, nargs, 3, args, 3, t.kinds, t.sizes, t.firstpos, 5,
         t.elts(), ",", 0, text, len, err);
  EXPECT_EQ(err, "E-VCNO out of range");
}

TEST(Components, SetNamesPlaceholdersAndSizes) {
  SetTables t;
  std::string sech, err;
  std::int32_t len = 0;
  // A -1 in the second list prints a numbered placeholder, counted over the placeholders alone, so
  // the third argument becomes %2. A 0 prints the set's name.
  ovsesz(3, Sizes7{1, 2, 1}, Sizes7{-1, 0, -1}, 3, t.setn(), t.kinds, t.firstpos, 5, t.elts(),
         sech, len, err);
  EXPECT_EQ(sech, "(%1,REG,%2)");
  EXPECT_EQ(len, 11);
  // Must be emptied first, because a string that already has characters is treated as one of fixed
  // length.
  sech.clear();
  // A positive number picks an element: 2 of COM is a quoted name, here at its full 13 characters,
  // and 4 of IND stays a bare number.
  ovses2(3, "", Sizes7{1, 3, 2}, Sizes7{2, 4, 0}, 3, t.setn(), t.kinds, t.firstpos, 5, t.elts(),
         sech, len, err);
  EXPECT_EQ(sech, "(\"manufacturing\" 4 REG)");
  EXPECT_TRUE(err.empty());
  std::string small(6, '#');
  ovsesz(3, Sizes7{1, 2, 1}, Sizes7{-1, 0, -1}, 3, t.setn(), t.kinds, t.firstpos, 5, t.elts(), small,
         len, err);
  EXPECT_EQ(small, "(%1,RE");
  EXPECT_EQ(err, "E-SECH too small");

  std::string agst;
  err.clear();
  // Reading starts at the second entry, so the sets are 3 and 1. The 9s on either side are no
  // valid set numbers and would fail if they were touched.
  ovagst(2, 4, std::vector<std::int32_t>{9, 3, 1, 9}, 2, 3, t.setn(), ",", agst, len, err);
  EXPECT_EQ(agst, "(IND,COM)");
  EXPECT_EQ(len, 9);
  std::string agsmall(8, ' ');
  ovagst(2, 4, std::vector<std::int32_t>{9, 3, 1, 9}, 2, 3, t.setn(), ",", agsmall, len, err);
  EXPECT_TRUE(failed(err));
  // Unlike the texts above, a name that does not fit is left out whole and the rest stays blank.
  EXPECT_EQ(agsmall, "(IND,   ");

  struct Size {
    std::int32_t acdim;
    Sizes7 sizes;
    const char* text;
    std::int32_t after;
  };
  // A dimension of -1 asks the routine to find it as the last size that is not 1: 4, 1, 3 gives 3
  // and a leading 1, 0 gives 2. With no such size the result is 1, as it is for a dimension of 0.
  // The trailing 9s must not show up in the text.
  for (const Size& s : std::vector<Size>{{3, {5, 2, 10, 9, 9, 9, 9}, "5x2x10", 3},
                                         {0, {5, 2, 10, 9, 9, 9, 9}, "1", 1},
                                         {-1, {4, 1, 3, 1, 1, 1, 1}, "4x1x3", 3},
                                         {-1, {1, 1, 1, 1, 1, 1, 1}, "1", 1},
                                         {-1, {1, 0, 1, 1, 1, 1, 1}, "1x0", 2}}) {
    std::string text, e;
    std::int32_t n = s.acdim, l = 0;
    ovcxsz2(n, s.sizes, text, l, e);
    EXPECT_EQ(text, s.text);
    EXPECT_EQ(l, static_cast<std::int32_t>(std::string(s.text).size()));
    EXPECT_EQ(n, s.after);
    // ovcxsz is given the dimension and does not work it out, so the -1 cases are left out.
    if (s.acdim >= 0) {
      std::string t2;
      ovcxsz(s.acdim, s.sizes, t2, l, e);
      EXPECT_EQ(t2, s.text);
    }
    EXPECT_TRUE(e.empty()) << e;
  }
  std::string text;
  ovcxsz(8, Sizes7{}, text, len, err);
  EXPECT_EQ(err, "E-ACDIM is out of range");
  // The text would be 5x2x10. Two characters end just before the size 2, three just before the
  // second x, and five in the middle of 10; each place of failure has its own message.
  for (const auto& [width, msg] : std::vector<std::pair<std::size_t, const char*>>{
           {2, "E-CHAR is not long enough (case 2)"}, {3, "E-CHAR is not long enough (case 1)"},
           {5, "E-CHAR not long enough"}}) {
    std::string out(width, ' '), e;
    ovcxsz(3, Sizes7{5, 2, 10, 1, 1, 1, 1}, out, len, e);
    EXPECT_EQ(e, msg) << width;
  }
}

}  // namespace
