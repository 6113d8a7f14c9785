// One printed row of a matrix, as written to a unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_state.h"
#include "support/unit_capture.h"
#include "text/printed_matrices.h"

namespace {

const bool run_state = test_support::use_run_state();

// Integer fields take 11 columns, so the most negative 4-byte integer still fits; a real exact
// zero is marked with "*" in place of its last digit.
TEST(PrintedRow, FieldsOfIntegersAndReals) {
  std::string e;
  const std::vector<std::int32_t> ints{0, -2147483647 - 1, 123};
  const std::vector<float> reals{0.0f, 1.5f, -2.25f};
  const auto int_lines = test_support::lines_written([&](std::int32_t u) {
    wr2d1r('i', u, 0, 11, "row 1", 3, {}, ints, 3, e);
  });
  EXPECT_EQ(e, "");
  const auto real_lines = test_support::lines_written([&](std::int32_t u) {
    wr2d1r('r', u, 2, 9, "row 2", 3, reals, {}, 3, e);
  });
  EXPECT_EQ(e, "");
  EXPECT_EQ(int_lines, (std::vector<std::string>{"row 1                      0 -2147483648         123"}));
  EXPECT_EQ(real_lines, (std::vector<std::string>{"row 2                 0.0*      1.50     -2.25"}));
}

}  // namespace
