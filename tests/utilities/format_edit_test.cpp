/*
 * Pins the text that Fortran edit descriptors produce, character by character, with leading blanks
 * and overflow stars included. Tables of cases go through edit_real_text and edit_int_text, which
 * take the descriptor as text, return whether they accept it and put the result in their last
 * argument. The helpers edit_pg15, edit_i and edit_ints take no descriptor and return their field
 * directly. One test ties the two routes together by comparing edit_pg15 with a descriptor that
 * gives the same field.
 */
#include "utilities/format_edit.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Initialised at namespace scope, so the call runs before the first test body here.
const bool run_state = test_support::use_run_state();

struct EditCase {
  const char* edit;
  double value;
  const char* expected;
};

TEST(FormatEdit, RealEditsLayOutFieldsExactly) {
  // The 1P prefix multiplies an F field by ten (3.14159 gives 31.42), but in an E field it only
  // moves the point. In the ES rows 12345 and 12355 are exact ties at four digits and go to the
  // even neighbour, 1.234 and 1.236. G sets 3.14159 as "  3.14" and fills the place of the
  // exponent with four blanks.
  const std::vector<EditCase> cases = {
      {"(F7.2)", 3.14159, "   3.14"},
      {"(F7.2)", 9400.0, "9400.00"},
      {"(F7.2)", -2.5, "  -2.50"},
      {"(F4.2)", 0.5, "0.50"},
      {"(F3.2)", 0.5, ".50"},          // the zero before the point gives way
      {"(F4.2)", -0.5, "-.50"},
      {"(F5.2)", -0.001, "-0.00"},
      {"(F4.0)", 123.0, "123."},
      {"(F3.0)", 1234.0, "***"},
      {"(F6.2)", 0.125, "  0.12"},     // exact tie in binary: nearest even
      {"(F6.2)", 0.375, "  0.38"},
      {"(1PF8.2)", 3.14159, "   31.42"},
      {"(E7.2)", 9600.0, ".96E+04"},
      {"(E8.2)", 9600.0, "0.96E+04"},
      {"(E10.3)", 0.0, " 0.000E+00"},
      {"(E10.3)", 1e120, " 0.100+121"},  // three exponent digits drop the letter
      {"(E10.3E2)", 1e120, "**********"},
      {"(E12.4E3)", -1.5e-7, "-0.1500E-006"},
      {"(1PE15.8)", 123456789.0, " 1.23456789E+08"},
      {"(D10.3)", 1.5, " 0.150D+01"},
      {"(ES10.3)", 12345.0, " 1.234E+04"},
      {"(ES10.3)", 12355.0, " 1.236E+04"},
      {"(EN10.3)", 12345.0, "12.345E+03"},
      {"(EN10.3)", 999.9999, " 1.000E+03"},  // rounding moves to the next power of ten
      {"(EN10.3)", 0.00123, " 1.230E-03"},
      {"(G10.3)", 3.14159, "  3.14    "},
      {"(G10.3)", 1234.0, " 0.123E+04"},
      {"(G10.3)", 0.0999, " 0.999E-01"},
      {"(G10.3)", 0.09996, " 0.100    "},  // rounds up into the fixed range
      {"(F8.3)", std::numeric_limits<double>::infinity(), "Infinity"},
      {"(F4.1)", -std::numeric_limits<double>::infinity(), "-Inf"},
      {"(F5.1)", std::nan(""), "  NaN"},
  };
  for (const auto& c : cases) {
    std::string field;
    ASSERT_TRUE(edit_real_text(c.edit, c.value, field)) << c.edit;
    EXPECT_EQ(field, c.expected) << c.edit << " of " << c.value;
  }
}

TEST(FormatEdit, SharedRealFieldOfMessagesAndTextFiles) {
  // The last literal, 0.099999999f, rounds to the same float as 0.1f, slightly above 0.1, so it
  // stays in the fixed form.
  const std::vector<std::pair<float, const char*>> cases = {
      {1.5f, "  1.5000000    "},
      {0.5f, " 0.50000000    "},
      {12345678.0f, "  12345678.    "},
      {0.0f, "  0.0000000    "},
      {-0.05f, "-5.00000007E-02"},     // the float's own value, correctly rounded
      {100000000.0f, " 1.00000000E+08"},
      {-3.4e38f, "-3.39999995E+38"},
      {1e-30f, " 1.00000000E-30"},
      {0.099999999f, " 0.10000000    "},
  };
  for (const auto& [v, expected] : cases) EXPECT_EQ(edit_pg15(v), expected) << v;
  std::string field;
  // 1.5 is exact as float and as double, so both routes start from the same value.
  ASSERT_TRUE(edit_real_text("(1PG15.8E2)", 1.5, field));
  EXPECT_EQ(field, edit_pg15(1.5f));
}

TEST(FormatEdit, IntegerFieldsAndRows) {
  EXPECT_EQ(edit_i(-42, 5), "  -42");
  EXPECT_EQ(edit_i(123456, 5), "*****");
  EXPECT_EQ(edit_i(0, 1), "0");
  const std::vector<std::int32_t> sizes = {5, 2, 10, 1, 1, 1, 1};
  // Seven values of width 7 make a row of 49 characters with no separator.
  EXPECT_EQ(edit_ints(sizes, 7),
            "      5      2     10      1      1      1      1");
  std::string field;
  ASSERT_TRUE(edit_int_text("(I20)", 2147483647, field));
  EXPECT_EQ(field, "          2147483647");
}

TEST(FormatEdit, TextsThatAreNotEditsAreRefused) {
  // In turn: unknown letter, no decimals, exponent width on F, no field width, no opening bracket,
  // an integer edit, and a G width of zero.
  for (const char* bad : {"(X8.2)", "(F8)", "(F8.2E2)", "(F.2)", "F8.2)", "(I5)", "(G0.3)"}) {
    std::string field = "untouched";
    EXPECT_FALSE(edit_real_text(bad, 1.0, field)) << bad;
    // A refused descriptor must leave the caller's text as it was.
    EXPECT_EQ(field, "untouched");
  }
  std::string field;
  EXPECT_FALSE(edit_int_text("(F5.1)", 1, field));
}

}  // namespace
