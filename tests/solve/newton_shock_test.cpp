// The Newton variable's shock, the unpermuted coordinates rebuilt after an analyse, and the
// comparison of two matrices by columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "solve/newton_shock.h"
#include "sparse/ma48_analyse.h"
#include "support/terminal_capture.h"

namespace {

class NewtonShock : public MessageTest {};

TEST_F(NewtonShock, ShockOfTheNewtonVariable) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::int32_t> shcomp;
    const char* action;
    std::vector<float> shock, expect;
    const char* error;
  };
  const Case cases[] = {
      {"first variable, add", {"$del_Newton", "v"}, {1, 2}, "add", {5, 6, 7}, {1, 6, 7}, ""},
      {"after others, add", {"v1", "$del_Newton"}, {2, 1}, "add", {5, 6, 7}, {5, 6, 1}, ""},
      {"only, one shock", {"$del_Newton"}, {1}, "only", {9}, {1}, ""},
      {"only clears the rest", {"v1", "$del_Newton"}, {2, 1}, "only", {5, 6, 7}, {0, 0, 1}, ""},
      {"action on its first characters", {"$del_Newton"}, {1}, "addition", {9}, {1}, ""},
      {"unknown action", {"$del_Newton"}, {1}, "set", {9}, {9}, "E-Unexpected ACTION"},
      {"no Newton variable", {"v1", "v2"}, {1, 1}, "add", {5, 6}, {5, 6}, "E-Newton variable not found"},
      {"its shock beyond the shocks", {"v1", "$del_Newton"}, {2, 1}, "add", {5, 6}, {5, 6}, "E-NBEF problem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> s = c.shock;
    std::string e;
    kgnwsh(c.action, static_cast<std::int32_t>(c.names.size()), NamesIn{c.names, 15}, c.shcomp, 3,
           static_cast<std::int32_t>(s.size()), s, e);
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
    if (*c.error == '\0') {
      EXPECT_EQ(e, "");
    }
    EXPECT_EQ(s, c.expect);
  }
}

// A 4 by 4 matrix with a triangular part (row 4 and column 4 hold only their diagonal beside
// one entry) analysed by MA48A; kgolhs must give back every (row, column, value) triple.
TEST_F(NewtonShock, RebuiltCoordinatesAreTheAnalysedMatrix) {
  const std::vector<std::tuple<std::int32_t, std::int32_t, float>> given = {
      {1, 1, 4.0f}, {2, 1, 1.0f}, {1, 2, 2.0f}, {2, 2, 5.0f}, {3, 2, 1.0f},
      {2, 3, 3.0f}, {3, 3, 6.0f}, {1, 4, 1.0f}, {4, 4, 2.0f}};
  const std::int32_t n = 4, ne = static_cast<std::int32_t>(given.size()), la = 100;
  std::vector<float> a(la), cntl(5), rinfo(10);
  std::vector<std::int32_t> irn(la), jcn(la), keep(200), icntl(9), iw(100), info(20);
  for (std::int32_t k = 0; k < ne; ++k) std::tie(irn[k], jcn[k], a[k]) = given[static_cast<std::size_t>(k)];
  MA48I(cntl, icntl);
  MA48A(n, n, ne, 1, la, a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
  ASSERT_EQ(info[0], 0);
  // The analyse leaves the entries permuted; the values follow the position map in JCN.
  std::vector<float> v(static_cast<std::size_t>(ne));
  for (std::int32_t k = 0; k < ne; ++k) v[static_cast<std::size_t>(jcn[k] - 1)] = std::get<2>(given[static_cast<std::size_t>(k)]);
  std::string e;
  kgolhs(la, ne, n, irn, jcn, 200, keep, e);
  ASSERT_EQ(e, "");
  std::set<std::tuple<std::int32_t, std::int32_t, float>> got, want(given.begin(), given.end());
  for (std::int32_t k = 0; k < ne; ++k) got.insert({irn[k], jcn[k], v[static_cast<std::size_t>(k)]});
  EXPECT_EQ(got, want);
}

TEST_F(NewtonShock, MatricesComparedByColumns) {
  // Matrix 1: columns {1: rows 1,2} {2: rows 1,3}; matrix 2 differs by one value and one entry.
  const std::vector<float> a1 = {1.0f, 2.0f, 3.0f, 0.0f};
  const std::vector<std::int32_t> r1 = {1, 2, 1, 3}, c1 = {1, 3};
  std::string e;
  kgcsp(2, 10, 4, a1, r1, c1, 0, 4, a1, r1, c1, e);
  EXPECT_EQ(e, "");
  const std::vector<float> a2 = {1.0f, 2.5f, 3.0f};
  const std::vector<std::int32_t> r2 = {1, 2, 1}, c2 = {1, 3};
  start();
  kgcsp(2, 10, 4, a1, r1, c1, 0, 3, a2, r2, c2, e);
  const auto out = stop();
  EXPECT_EQ(e.rfind("E-Matrices not equal", 0), 0u) << e;
  // Entry 2 differs in value, and so is also missing; entry 4 is zero: not looked for.
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](const std::string& l) { return l.find("Entry number 2 in matrix 1") != std::string::npos; }),
            2);
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](const std::string& l) { return l.find("Entry number 4") != std::string::npos; }),
            0);
  e.clear();
  kgcsp(2, 10, 3, a2, r2, c2, 0, 4, a1, r1, c1, e);
  EXPECT_EQ(e.rfind("E-NZ problem", 0), 0u) << e;
}

}  // namespace
