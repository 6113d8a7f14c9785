#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/component_numbers.h"
#include "cmdfile_fixture.h"

namespace {

struct ListCase {
  const char* line;
  std::int32_t ntot, endni, endsco, repok;
  std::vector<std::int32_t> numbers;  // stored, when ok
  std::int32_t ok, increasing;
  Lines message;  // the lines written
};

const ListCase list_cases[] = {
    {"1 2 3", 0, 1, 0, 0, {1, 2, 3}, 1, 1, {}},
    {"1,2,3", 0, 1, 0, 0, {1, 2, 3}, 1, 1, {}},
    {"1-3", 0, 1, 0, 0, {1, 2, 3}, 1, 1, {}},
    {"1-3, 5", 0, 1, 0, 0, {1, 2, 3, 5}, 1, 1, {}},
    {"1 - 3 5", 0, 1, 0, 0, {1, 2, 3, 5}, 1, 1, {}},
    {"1-3,5", 0, 1, 0, 0, {1, 2, 3, 5}, 1, 1, {}},
    {"2 1", 0, 1, 0, 0, {2, 1}, 1, 0, {}},
    {"1 2 1", 0, 1, 0, 1, {1, 2, 1}, 1, 0, {}},
    {"3-1", 0, 1, 0, 0, {}, 0, 1,
     {" 3-1", "   ?", "  Input of the form M - N is only accepted if M is less than or equal to N."}},
    {"1,,2", 0, 1, 0, 0, {}, 0, 1, {" 1,,2", "   ?", "  Expecting an integer."}},
    {", 1", 0, 1, 0, 0, {}, 0, 1, {" , 1", " ?", "  Expecting an integer."}},
    {"1-2 , , 4", 0, 1, 0, 0, {}, 0, 1, {" 1-2 , , 4", "       ?", "  Expecting an integer."}},
    {"1 2 1", 0, 1, 0, 0, {}, 0, 0, {" 1 2 1", "     ?", "  Number 1 is duplicated."}},
    {"1-4 2", 0, 1, 0, 0, {}, 0, 0, {" 1-4 2", "     ?", "  Number 2 is duplicated."}},
    {"4 7 x", 0, 1, 0, 0, {4, 7}, 1, 1, {}},
    {"5 - x", 0, 1, 0, 0, {}, 0, 1, {" 5 - x", "     ?", "  Expecting an integer."}},
    // What may follow the word before the bad one: a lone number, a range, a comma. Only a
    // typed list (an expected count) says that a comma or a dash could have followed a number.
    {"1 2 x", 0, 0, 1, 0, {}, 0, 1, {" 1 2 x", "     ?", "  Expecting an integer."}},
    {"1 2 x", 3, 0, 0, 0, {}, 0, 1, {" 1 2 x", "     ?", "  Expecting ',', '-' or an integer."}},
    {"1-2 x", 0, 0, 1, 0, {}, 0, 1, {" 1-2 x", "     ?", "  Expecting ',' or an integer."}},
    {"1 , x", 0, 0, 1, 0, {}, 0, 1, {" 1 , x", "     ?", "  Expecting an integer."}},
    {"1 2 ; 9", 0, 0, 1, 0, {1, 2}, 1, 1, {}},
    {"1 2 3", 3, 0, 0, 0, {1, 2, 3}, 1, 1, {}},
    {"1 2 3 4", 3, 0, 0, 0, {}, 0, 1, {"  ", "  Expected 3 integers but found 4."}},
    {"1 2", 3, 0, 0, 0, {}, 0, 1, {"  ", "  Expected 3 integers but found 2."}},
    {"-1", 0, 1, 0, 0, {}, 1, 1, {}},
};

}  // namespace

TEST_F(CmdfileTest, ComponentNumberLists) {
  for (const ListCase& c : list_cases) {
    std::vector<std::int32_t> list(10, 0);
    std::int32_t count = -1, ok = -1, inc = -1, ended = -1, endpos = -1;
    std::string e;
    start();
    clcmp2('w', c.line, 0, " ", 0, 10, "MAXLIST", list, 0, c.ntot, count, ok, inc, ended, endpos,
           c.endni, c.endsco, c.repok, e);
    const Lines out = stop();
    EXPECT_EQ(e, "") << c.line;
    EXPECT_EQ(ok, c.ok) << c.line;
    EXPECT_EQ(out, c.message) << c.line;
    if (c.ok) {
      EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + count), c.numbers) << c.line;
      EXPECT_EQ(inc, c.increasing) << c.line;
    }
  }
}

TEST_F(CmdfileTest, ComponentListsOverSeveralLinesAndTheirEnds) {
  std::vector<std::int32_t> list(10, 0);
  std::int32_t count = 0, ok = 0, inc = 0, ended = 0, endpos = 0;
  std::string e;
  clcmp2('s', "1 2", 0, " ", 0, 10, "MAXLIST", list, 0, 3, count, ok, inc, ended, endpos, 0, 0, 0, e);
  EXPECT_EQ(std::make_tuple(ok, ended), std::make_tuple(1, 0));
  clcmp2('c', "3", 0, " ", 0, 10, "MAXLIST", list, 0, 3, count, ok, inc, ended, endpos, 0, 0, 0, e);
  EXPECT_EQ(std::make_tuple(ok, ended, count), std::make_tuple(1, 1, 3));
  EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + 3), (std::vector<std::int32_t>{1, 2, 3}));
  // A line whose last range reaches the expected count leaves the list open: only a pending
  // number completes it, so a further line may still add one too many.
  clcmp2('s', "1-3", 0, " ", 0, 10, "MAXLIST", list, 0, 3, count, ok, inc, ended, endpos, 0, 0, 0, e);
  EXPECT_EQ(std::make_tuple(ok, ended, count), std::make_tuple(1, 0, 3));
  start();
  clcmp2('c', "4", 0, " ", 0, 10, "MAXLIST", list, 0, 3, count, ok, inc, ended, endpos, 0, 0, 0, e);
  EXPECT_EQ(stop(), (Lines{"  ", "  Expected 3 integers but found 4."}));
  EXPECT_EQ(std::make_tuple(ok, ended, count), std::make_tuple(0, 1, 4));

  // A range spread over two lines, then the end at a word that is no number, from an offset.
  clcmp2('s', "2 -", 0, " ", 0, 10, "MAXLIST", list, 4, 0, count, ok, inc, ended, endpos, 1, 0, 0, e);
  clcmp2('c', "4 y 9", 0, " ", 0, 10, "MAXLIST", list, 4, 0, count, ok, inc, ended, endpos, 1, 0, 0, e);
  EXPECT_EQ(std::make_tuple(ok, ended, endpos, count), std::make_tuple(1, 1, 3, 3));
  EXPECT_EQ(std::vector<std::int32_t>(list.begin() + 4, list.begin() + 7), (std::vector<std::int32_t>{2, 3, 4}));
  EXPECT_EQ(e, "");

  // More numbers than the variable has.
  start();
  clcmp2('w', "1-12", 1, "xtr", 5, 10, "MAXLIST", list, 0, 0, count, ok, inc, ended, endpos, 1, 0, 0, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Too many components specified");
  EXPECT_EQ(Lines(out.begin(), out.begin() + 3),
            (Lines{"  ", "  You have specified at least 12 components of",
                   "  variable 'xtr' but this only has 5 components."}));
  e.clear();
  clcmp2('w', "1-12", 0, " ", 0, 10, "MAXLIST", list, 0, 0, count, ok, inc, ended, endpos, 1, 0, 0, e);
  EXPECT_EQ(e, "E-Parameter value problem");
}
