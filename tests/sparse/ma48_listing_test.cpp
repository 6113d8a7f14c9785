// The diagnostic listings of the MA48 analyse, factorise and solve on the unit ICNTL(2): the lines
// against texts written out from the format rules, the shortening at print level 3, silence below
// it, and that listing changes none of the results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_settings.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_ma48.h"
#include "utilities/closing.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

using namespace sparse_test;

namespace {

// Runs in a temporary directory with the run settings of the sparse tests; the listing goes to a
// unit of the table opened on a file there.
class Ma48Listing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ma48lstXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    std::string e;
    start_run_settings(e);
    ASSERT_EQ(e, "");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::int32_t open_listing(const std::string& name) {
    std::int32_t u = 0, opened = 0;
    std::string e;
    ovunit("new", u, e);
    opflpn(u, name, "new", "formatted", opened, e);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(e, "");
    return u;
  }
  // Closes the unit and returns the lines of its file.
  std::vector<std::string> close_and_read(std::int32_t u, const std::string& name) {
    std::string e;
    clseq(u, "keep", e);
    EXPECT_EQ(e, "");
    std::ifstream f(name, std::ios::binary);
    std::vector<std::string> out;
    for (std::string s; std::getline(f, s);) out.push_back(s);
    return out;
  }
  std::filesystem::path dir_;
};

// Two diagonal blocks: rows and columns 1-3 an irreducible 3x3 block (a cycle with its diagonal),
// columns 4-5 a triangular block with its entry (4,5), and the entry (2,4) above the blocks.
Coo two_blocks() {
  Coo c;
  c.m = c.n = 5;
  c.add(1, 1, 4.0f);
  c.add(2, 1, 1.0f);
  c.add(2, 2, 3.0f);
  c.add(3, 2, 1.0f);
  c.add(3, 3, 5.0f);
  c.add(1, 3, 2.0f);
  c.add(2, 4, 5.0f);
  c.add(4, 4, 6.0f);
  c.add(4, 5, 7.0f);
  c.add(5, 5, -8.0f);
  return c;
}

// Eleven irreducible 2x2 diagonal blocks and one entry above them: more blocks, columns and
// entries than print level 3 shows.
Coo eleven_blocks() {
  Coo c;
  c.m = c.n = 22;
  for (int32_t k = 1; k <= 11; ++k) {
    const int32_t f = 2 * k - 1;
    c.add(f, f, 4.0f);
    c.add(f + 1, f, 1.0f);
    c.add(f, f + 1, 1.0f);
    c.add(f + 1, f + 1, 4.0f);
  }
  c.add(1, 3, 0.5f);
  return c;
}

std::vector<float> ramp(int32_t n) {
  std::vector<float> b(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = 1.0f + static_cast<float>(i);
  return b;
}

// The lines from the first one equal to `from` up to (not including) the first later one equal
// to `to`; empty when `from` is missing.
std::vector<std::string> between(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to, std::size_t start = 0) {
  auto b = std::find(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end(), from);
  if (b == lines.end()) return {};
  auto e = std::find(b + 1, lines.end(), to);
  return {b, e};
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t q = text.find('\n', p);
    if (q == std::string::npos) q = text.size();
    out.push_back(text.substr(p, q - p));
    p = q + 1;
  }
  return out;
}

std::size_t count(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.compare(0, prefix.size(), prefix) == 0;
  }));
}

// Everything a sequence analyse, factorise, solve (JOB = 4) leaves, for the comparison of runs.
struct Results {
  std::vector<float> a, rinfo, x, error;
  std::vector<int32_t> irn, jcn, keep, info;
  bool operator==(const Results& o) const {
    auto same = [](const std::vector<float>& p, const std::vector<float>& q) {
      return p.size() == q.size() && std::memcmp(p.data(), q.data(), p.size() * sizeof(float)) == 0;
    };
    return same(a, o.a) && same(rinfo, o.rinfo) && same(x, o.x) && same(error, o.error) &&
           irn == o.irn && jcn == o.jcn && keep == o.keep && info == o.info;
  }
};

}  // namespace

// Runs analyse, factorise and solve at a print level with the listing on a unit of its own.
class Ma48ListingRun : public Ma48Listing {
 protected:
  std::vector<std::string> run(const Coo& c, int32_t level, Results* results = nullptr,
                               const std::string& name = "listing.txt") {
    Ma48 s(c);
    const std::int32_t u = open_listing(name);
    s.icntl[1] = u;
    s.icntl[2] = level;
    s.cntl[0] = 1.0f;  // keep the first pivots of a block in packed form
    s.analyse();
    std::vector<int32_t> info_a(s.info.begin(), s.info.begin() + 12);
    s.factorise();
    std::vector<float> err;
    std::vector<float> x = s.solve(ramp(c.n), false, 4, &err);
    if (results) {
      *results = Results{s.a, s.rinfo, x, err, s.irn, s.jcn, s.keep, s.info};
      results->info.insert(results->info.end(), info_a.begin(), info_a.end());
    }
    return close_and_read(u, name);
  }
};

// Print level 4: the lines of all three listings as the format rules lay them out.
TEST_F(Ma48ListingRun, Level4LinesAsTheFormatsLayThemOut) {
  const std::vector<std::string> out = run(two_blocks(), 4);
  // "(/A/A,I7,A,I6,A,I7,A,I2,A,I7/A,1P,4E12.4/A,4I8/A,3I8)" and "(' Entries:'/3 (1PE12.4,2I6))".
  EXPECT_EQ(between(out, "", " Leaving MA48A with"), split(
      "\n Entering MA48A with\n"
      " M =      5 N =     5 NE =     10 JOB = 1 LA =    205\n"
      " CNTL (1:4) =  1.0000E+00  1.0000E-01  0.0000E+00  0.0000E+00\n"
      " ICNTL(1:4) =        0      51       4       3\n"
      " ICNTL(6:8) =        1       1       0\n"
      " Entries:\n"
      "  4.0000E+00     1     1  1.0000E+00     2     1  3.0000E+00     2     2\n"
      "  1.0000E+00     3     2  5.0000E+00     3     3  2.0000E+00     1     3\n"
      "  5.0000E+00     2     4  6.0000E+00     4     4  7.0000E+00     4     5\n"
      " -8.0000E+00     5     5\n"
      "\n"));
  // Identity permutations; block 1 is columns 1-3 with one packed pivot, block 2 the triangular
  // columns 4-5; each column lists its entries from the last given to the first, the triangular
  // columns their diagonal first; the entry (2,4) lies above the blocks.
  EXPECT_EQ(between(out, " Permuted matrix by blocks (IRN)", ""), split(
      " Permuted matrix by blocks (IRN)\n"
      " Diagonal blocks\n"
      " Block     1\n"
      " Column    1     2     1\n"
      " Column    2     3     2\n"
      " Column    3     1     3\n"
      " Block     2\n"
      " Column    4     4\n"
      " Column    5     5     4\n"
      " Off-diagonal entries\n"
      " Column    4     2\n"
      " JCN (MAP) =\n"
      "           2     1     4     3     6     5    10     7     9     8\n"
      " Contents of KEEP array\n"
      " Positions of original rows in the permuted matrix\n"
      "     1     2     3     4     5\n"
      " Positions of columns of permuted matrix in original matrix \n"
      "     1     2     3     4     5\n"
      " Pointer information from KEEP\n"
      " IPTRD =\n"
      "             1     3     5     7     8    10\n"
      " IPTRO =\n"
      "            10    10    10    10    11    11\n"
      " Block structure information from KEEP\n"
      " NBLOCK (order blocks) =\n"
      "             3     2\n"
      " MBLOCK (triangular flag and number packed rows) =\n"
      "             1    -2\n"));
  EXPECT_EQ(between(out, " CNTL (2:4) =  1.0000E-01  0.0000E+00  0.0000E+00",
                    " Indices for permuted matrix by blocks"), split(
      " CNTL (2:4) =  1.0000E-01  0.0000E+00  0.0000E+00\n"
      " ICNTL(1:3) =       0      51       4\n"
      " ICNTL(5)   =      32\n"
      " ICNTL(8)   =       0\n"
      " A =  4.0000E+00  1.0000E+00  3.0000E+00  1.0000E+00  5.0000E+00\n"
      "      2.0000E+00  5.0000E+00  6.0000E+00  7.0000E+00 -8.0000E+00\n"));
  // The factors of block 1: pivot (1,1) in packed form (reciprocal 1/4, then l(2,1) = 1), the
  // U part -u(1,3) = -2/4 of column 3, and the 2x2 dense rest by columns with its LU factors:
  // 3, 1/3 and 0 - 1*0.5, 5 - (1/3)(-0.5).
  const std::vector<std::string> leaving_b = between(out, " Leaving MA48B with", "");
  EXPECT_EQ(between(leaving_b, " Permuted matrix by blocks", " Contents of KEEP array"), split(
      " Permuted matrix by blocks\n"
      " Diagonal blocks\n"
      " Block     1\n"
      " Column    1  1.0000E+00    2  4.0000E+00    1\n"
      " Column    2  1.0000E+00    3  3.0000E+00    2\n"
      " Column    3  2.0000E+00    1  5.0000E+00    3\n"
      " Block     2\n"
      " Column    4  6.0000E+00    4\n"
      " Column    5 -8.0000E+00    5  7.0000E+00    4\n"
      " Off-diagonal entries\n"
      " Column    4  5.0000E+00    2\n"
      " Factorized matrix by blocks\n"
      " Block     1\n"
      " Column    1 of L  2.5000E-01    1  1.0000E+00    2\n"
      " Column    2 of U\n"
      " Column    3 of U -5.0000E-01    1\n"
      " Full block\n"
      " Row indices\n"
      "     2     3\n"
      " Column pivoting information\n"
      "     1     2\n"
      " Reals by columns\n"
      "  3.0000E+00  3.3333E-01 -5.0000E-01  5.1667E+00\n"));
  EXPECT_EQ(between(out, " Leaving MA48B with", " Permuted matrix by blocks"), split(
      " Leaving MA48B with\n"
      " INFO(1)   =      0\n"
      " INFO(4:6) =     23     5     0\n"
      " RINFO     =         9.0\n"));
  // The solve: its controls, the right-hand side 1..5 and, on exit, the error bounds and X.
  const std::vector<std::string> entering_c = between(out, " Entering MA48C with", "");
  ASSERT_GE(entering_c.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(entering_c.begin(), entering_c.begin() + 7), split(
      " Entering MA48C with\n"
      " M =       5     N =       5     LA =     205      JOB = 4\n"
      "   TRANS = F      No. of blocks =      2\n"
      "   CNTL(5)    =   5.0000E-01\n"
      "   ICNTL(1:3) =      0    51     4\n"
      "   ICNTL(5)   =     32\n"
      "   ICNTL(9)   =     10\n"));
  EXPECT_EQ(entering_c.back(), " RHS =    1.0000E+00  2.0000E+00  3.0000E+00  4.0000E+00  5.0000E+00");
  EXPECT_EQ(count(entering_c, " Row indices of U"), 1u);
  EXPECT_EQ(count(entering_c, " IPTRL ="), 1u);
  EXPECT_EQ(count(entering_c, " KBLOCK (position of beginning of block) ="), 1u);
  const std::vector<std::string> leaving_c = between(out, " Leaving MA48C with INFO(1) =     0", "");
  ASSERT_EQ(leaving_c.size(), 3u);
  EXPECT_EQ(leaving_c[1].substr(0, 8), " ERROR =");
  EXPECT_EQ(leaving_c[1].size(), 8u + 3 * 12);
  EXPECT_EQ(leaving_c[2].substr(0, 8), " X =    ");
  EXPECT_EQ(leaving_c[2].size(), 8u + 5 * 12);
}

// Print level 3: one column of each of the first 10 blocks, 9 entries, 10 items of every list.
TEST_F(Ma48ListingRun, Level3ShowsTheFirstColumnOfTenBlocksAndTenItems) {
  const std::vector<std::string> small = run(two_blocks(), 3, nullptr, "small.txt");
  EXPECT_EQ(between(small, " Permuted matrix by blocks (IRN)", " JCN (MAP) ="), split(
      " Permuted matrix by blocks (IRN)\n"
      " Only first column of up to 10 blocks printed\n"
      " Diagonal blocks\n"
      " Block     1\n"
      " Column    1     2     1\n"
      " Block     2\n"
      " Column    4     4\n"
      " Off-diagonal entries\n"
      " Column    4     2\n"));
  EXPECT_EQ(between(small, " Factorized matrix by blocks", " Full block"), split(
      " Factorized matrix by blocks\n"
      " Block     1\n"
      " Column    1 of L  2.5000E-01    1  1.0000E+00    2\n"));

  for (int32_t level : {3, 4}) {
    SCOPED_TRACE(level);
    const std::string name = "big" + std::to_string(level) + ".txt";
    const std::vector<std::string> out = run(eleven_blocks(), level, nullptr, name);
    const bool cut = level == 3;
    const auto diag = between(out, " Diagonal blocks", " Off-diagonal entries");
    EXPECT_EQ(count(diag, " Block"), cut ? 10u : 11u);
    EXPECT_EQ(count(diag, " Column"), cut ? 10u : 22u);
    // 45 entries: 9 (three lines) or all (15 lines).
    EXPECT_EQ(between(out, " Entries:", "").size(), cut ? 4u : 16u);
    const auto jcn = between(out, " JCN (MAP) =", " Contents of KEEP array");
    ASSERT_EQ(jcn.size(), cut ? 2u : 6u);
    EXPECT_EQ(jcn[1].size(), 6u + 10 * 6);
    const auto iptrd = between(out, " IPTRD =", " IPTRO =");
    ASSERT_EQ(iptrd.size(), cut ? 2u : 4u);
    EXPECT_EQ(iptrd[1], "             1     3     5     7     9    11    13    15    17    19");
    const auto nblock = between(out, " NBLOCK (order blocks) =", " MBLOCK (triangular flag and number packed rows) =");
    ASSERT_EQ(nblock.size(), cut ? 2u : 3u);
    EXPECT_EQ(nblock[1], "             2     2     2     2     2     2     2     2     2     2");
    const auto rows = between(out, " Positions of original rows in the permuted matrix",
                              " Positions of columns of permuted matrix in original matrix ");
    EXPECT_EQ(rows.size(), cut ? 2u : 4u);
    const auto x = between(out, " Leaving MA48C with INFO(1) =     0", "");
    EXPECT_EQ(x.size(), 2u + (cut ? 2u : 5u));  // heading, ERROR, then X five a line
  }
}

// Below print level 3 nothing is listed.
TEST_F(Ma48ListingRun, NothingBelowLevelThree) {
  for (int32_t level : {0, 1, 2}) {
    const std::string name = "quiet" + std::to_string(level) + ".txt";
    EXPECT_TRUE(run(two_blocks(), level, nullptr, name).empty()) << level;
  }
}

// The listing changes no result of the analyse, factorise or solve.
TEST_F(Ma48ListingRun, ResultsDoNotDependOnThePrintLevel) {
  const std::vector<std::pair<const char*, Coo>> cases = {
      {"two blocks", two_blocks()},
      {"eleven blocks", eleven_blocks()},
      {"block triangular", block_triangular({1, 4, 1, 1, 6, 3, 1}, 5)}};
  int k = 0;
  for (const auto& [label, c] : cases) {
    SCOPED_TRACE(label);
    Results quiet, listed3, listed4;
    const std::string tag = std::to_string(++k);
    run(c, 0, &quiet, "q" + tag + ".txt");
    run(c, 3, &listed3, "l3" + tag + ".txt");
    run(c, 4, &listed4, "l4" + tag + ".txt");
    EXPECT_TRUE(quiet == listed3);
    EXPECT_TRUE(quiet == listed4);
  }
}


// The changed-column flags and counts (ICNTL(8) not 0), the sections of KEEP a refactorisation
// lists, and the permutations given to the analyse (JOB = 2).
TEST_F(Ma48ListingRun, ChangedColumnsRefactorisationAndGivenPermutations) {
  Ma48 s(two_blocks());
  const std::int32_t u = open_listing("changed.txt");
  s.icntl[1] = u;
  s.icntl[2] = 4;
  s.icntl[7] = 1;
  s.cntl[0] = 1.0f;
  for (int32_t j = 0; j < 5; ++j) s.iw[static_cast<std::size_t>(j)] = j == 2 ? 0 : 1;  // column 3 changed
  s.analyse();
  ASSERT_GE(s.info[0], 0);
  s.factorise(1);
  s.factorise(2);
  ASSERT_EQ(s.info[0], 0);
  const std::vector<std::string> out = close_and_read(u, "changed.txt");
  EXPECT_EQ(between(out, " Value of IW entries on call with ICNTL(8) =     1", " Leaving MA48A with"), split(
      " Value of IW entries on call with ICNTL(8) =     1\n"
      "     1     1     0     1     1\n"
      "\n"));
  const auto leaving_a = between(out, " Leaving MA48A with", " Entering MA48B with");
  // Column 3 is already the last of block 1; the triangular block has none.
  EXPECT_EQ(between(leaving_a, " LBLOCK (number of changed columns) =", ""), split(
      " LBLOCK (number of changed columns) =\n"
      "             1     0\n"));
  const auto first = between(out, " Entering MA48B with", " Leaving MA48B with");
  ASSERT_FALSE(first.empty());
  const auto again = between(out, " Entering MA48B with", " Leaving MA48B with",
                             static_cast<std::size_t>(std::find(out.begin(), out.end(), " Leaving MA48B with") - out.begin()));
  ASSERT_FALSE(again.empty());
  EXPECT_NE(first[1].find("JOB = 1"), std::string::npos);
  EXPECT_NE(again[1].find("JOB = 2"), std::string::npos);
  for (const char* name : {" IPTRL =", " IPTRU =", " KBLOCK (position of beginning of block) ="}) {
    EXPECT_EQ(count(first, name), 0u) << name;
    EXPECT_EQ(count(again, name), 1u) << name;
  }
  EXPECT_EQ(count(first, " LBLOCK (number of changed columns) ="), 1u);
  EXPECT_EQ(count(again, " LBLOCK (number of changed columns) ="), 1u);

  // JOB = 2: rows and columns reversed, given in KEEP.
  Ma48 g(two_blocks());
  const std::int32_t v = open_listing("given.txt");
  g.icntl[1] = v;
  g.icntl[2] = 3;
  for (int32_t k = 0; k < 5; ++k) {
    g.keep[static_cast<std::size_t>(k)] = 5 - k;
    g.keep[static_cast<std::size_t>(5 + k)] = 5 - k;
  }
  g.analyse(2);
  const std::vector<std::string> given = close_and_read(v, "given.txt");
  EXPECT_EQ(between(given, " Permutations input (JOB=2)", ""), split(
      " Permutations input (JOB=2)\n"
      " Positions of original rows in the permuted matrix\n"
      "     5     4     3     2     1\n"
      " Positions of columns of permuted matrix in original matrix \n"
      "     5     4     3     2     1\n"));
}
