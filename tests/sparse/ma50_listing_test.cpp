// The diagnostic listings of the MA50 block routines on their unit: the line layout of the
// repeated items, the exact text at print levels 3 and 4 for a block whose analysis and factors
// are worked out by hand below, silence at level 2, and results untouched by the listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "platform/system.h"
#include "run_settings.h"
#include "sparse/sparse.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

namespace fs = std::filesystem;
using std::int32_t;
using Lines = std::vector<std::string>;

namespace {

// The line layouts the listings share, checked on their own.
TEST(ListingLayout, RepeatedItemsFromATabColumn) {
  const Lines three = {"  1.0000E+00    1", " -2.5000E-03   12", "  3.0000E+10    3",
                       "  4.0000E+00    4"};
  // (A,I5,(T13,3(1P,E12.4,I5))): three pairs, then the fourth on a line tabbed to column 13.
  EXPECT_EQ(sparse_out::pairs_lines(" Column    7", 13, 3, three),
            (Lines{" Column    7  1.0000E+00    1 -2.5000E-03   12  3.0000E+10    3",
                   "              4.0000E+00    4"}));
  // Exactly one full line, and a head with no items.
  EXPECT_EQ(sparse_out::pairs_lines(" Column    7", 13, 3, Lines(three.begin(), three.end() - 1)),
            (Lines{" Column    7  1.0000E+00    1 -2.5000E-03   12  3.0000E+10    3"}));
  EXPECT_EQ(sparse_out::pairs_lines(" Column    7", 13, 3, {}), (Lines{" Column    7"}));

  std::vector<int32_t> v;
  for (int32_t k = 1; k <= 12; ++k) v.push_back(k * 11);
  const Lines ints = sparse_out::int_items(v.data(), static_cast<int64_t>(v.size()), 7);
  // (A,(T10,10(I7))): a short head is blank-filled to the tab.
  EXPECT_EQ(sparse_out::pairs_lines(" IP = ", 10, 10, ints),
            (Lines{" IP =         11     22     33     44     55     66     77     88     99    110",
                   "             121    132"}));
  // (A,(T6,10(I7))): the tab moves back over the head's last blank, which the field overwrites.
  EXPECT_EQ(sparse_out::pairs_lines(" IQ = ", 6, 10, Lines(ints.begin(), ints.begin() + 2)),
            (Lines{" IQ =     11     22"}));
  EXPECT_EQ(sparse_out::pairs_lines(" IQ = ", 6, 1, {edit_i(1234567, 7)}),
            (Lines{" IQ =1234567"}));
  // (I4,1P,6E12.4:/(4X,1P,6E12.4)) as a head of four columns and a tab to column 5.
  Lines reals;
  for (int k = 1; k <= 7; ++k) reals.push_back(edit_e(k * 0.5, 12, 4, 0, 1));
  EXPECT_EQ(sparse_out::pairs_lines(edit_i(9, 4), 5, 6, reals),
            (Lines{"   9  5.0000E-01  1.0000E+00  1.5000E+00  2.0000E+00  2.5000E+00  3.0000E+00",
                   "      3.5000E+00"}));

  // (' JCN (MAP) ='/ (6X,10I6)) and (10I6): heading alone on its line, rows after the indent.
  const Lines i6 = sparse_out::int_items(v.data(), 11, 6);
  EXPECT_EQ(sparse_out::heading_rows(" JCN (MAP) =", 6, 10, i6),
            (Lines{" JCN (MAP) =", "          11    22    33    44    55    66    77    88    99   110",
                   "         121"}));
  EXPECT_EQ(sparse_out::heading_rows(" JCN (MAP) =", 6, 10, {}), (Lines{" JCN (MAP) =", ""}));
  EXPECT_EQ(sparse_out::rows(0, 10, Lines(i6.begin(), i6.begin() + 3)),
            (Lines{"    11    22    33"}));
  EXPECT_EQ(sparse_out::rows(0, 10, {}), (Lines{""}));
}

// The 4 x 4 block of the listings, by columns:
//   column 1: rows 1..4 values 4, 1, -2, 0.5; column 2: row 2 value 5; column 3: row 3 value 6;
//   column 4: rows 1 and 4 values 1.5 and 2.5.
// Analysis (full Markowitz search, density limit 1): column 2 (row 2), then column 3 (row 3) are
// pivots of cost 0; the remaining 2 x 2 block is then full, so NP = 2 with IP = 3 1 2 4 and
// IQ = 2 3 1 4, RINFO = 2 + 2 + (2+2) + 1 = 9, INFO(4) = 6 + 8 + 4 = 18.
// Factors: L of column 1 is row 2 with 1/5, of column 2 row 3 with 1/6; column 3 has U entries
// -0.2 (step 1) and 2/6 (step 2); the dense block (rows 1 and 4) [4 1.5; 0.5 2.5] factorises with
// no interchange into multiplier 0.125 and U(2,2) = 2.5 - 0.125*1.5 = 2.3125; RINFO = 9.
class Ma50Listing : public ::testing::Test {
 protected:
  static constexpr int32_t M = 4, N = 4, NE = 8, LA = 40, LFACT = 40;
  const std::vector<float> a0{4.0f, 1.0f, -2.0f, 0.5f, 5.0f, 6.0f, 1.5f, 2.5f};
  const std::vector<int32_t> irn0{1, 2, 3, 4, 2, 3, 1, 4};
  const std::vector<int32_t> start{1, 5, 6, 7};
  std::vector<float> cntl{1.0f, 0.1f, 0.0f, 0.0f};
  fs::path dir;
  int32_t unit = 0;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("ma50_listing_" + std::to_string(platform::process_id()));
    fs::create_directories(dir);
    std::string e;
    sparse_test::start_run_settings(e);
    ASSERT_EQ(e, "");
    open_listing();
  }
  // A fresh listing file on a unit of the unit table (the previous one closed by written()).
  void open_listing() {
    std::string e;
    ovunit("new", unit, e);
    ASSERT_EQ(e, "");
    platform::OpenRequest r;
    r.name = (dir / "mp.txt").string();
    r.status = platform::FileStatus::replace;
    r.action = platform::FileAction::write;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(unit, r, iomsg), 0) << iomsg;
  }
  void TearDown() override {
    platform::unit_close_all();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // What the unit holds so far, split into lines (the unit is closed).
  Lines written() {
    std::string iomsg;
    platform::unit_close(unit, false, iomsg);
    std::ifstream in(dir / "mp.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    Lines out;
    std::size_t b = 0;
    while (b < s.size()) {
      std::size_t e = s.find('\n', b);
      if (e == std::string::npos) e = s.size();
      out.push_back(s.substr(b, e - b));
      b = e + 1;
    }
    return out;
  }
  std::vector<int32_t> icntl(int32_t level) const { return {0, unit, level, 0, 32, 0, 0}; }
  // The unit number in an I4 / I8 field, the only part of the text not fixed in advance.
  std::string unit_field(std::size_t w) const {
    std::string s = std::to_string(unit);
    return std::string(w - s.size(), ' ') + s;
  }

  struct Analysis {
    std::vector<float> a;
    std::vector<int32_t> irn, jcn, iq, ip, info = std::vector<int32_t>(7);
    int32_t np = -1;
    float rinfo = -1;
  };
  Analysis analyse(const std::vector<int32_t>& ic) {
    Analysis r;
    r.a = a0;
    r.a.resize(LA);
    r.irn = irn0;
    r.irn.resize(LA);
    r.jcn.assign(LA, 0);
    r.iq = start;
    r.ip.assign(M, 0);
    std::vector<int32_t> jfirst(M), lenr(M), lastr(M), nextr(M), iw(M), ifirst(N), lenc(N),
        lastc(N), nextc(N);
    MA50A(M, N, NE, LA, r.a, r.irn, r.jcn, r.iq, cntl, ic, r.ip, r.np, jfirst, lenr, lastr,
          nextr, iw, ifirst, lenc, lastc, nextc, r.info, r.rinfo);
    return r;
  }
  struct Factors {
    std::vector<float> fval = std::vector<float>(LFACT);
    std::vector<int32_t> irnf = std::vector<int32_t>(LFACT), iptrl = std::vector<int32_t>(N),
                         iptru = std::vector<int32_t>(N), ip, info = std::vector<int32_t>(7);
    float rinfo = -1;
  };
  void factorise(int32_t job, const std::vector<int32_t>& ic, Factors& f) {
    const std::vector<int32_t> iq{2, 3, 1, 4};
    if (job == 1) f.ip = {3, 1, 2, 4};
    std::vector<float> w(M);
    std::vector<int32_t> iwk(M + 2 * N);
    MA50B(M, N, NE, job, a0, irn0, start, cntl, ic, f.ip, iq, 2, LFACT, f.fval, f.irnf, f.iptrl,
          f.iptru, w, iwk, f.info, f.rinfo);
  }
  Lines entry_columns() const {
    return {" Column    1  4.0000E+00    1  1.0000E+00    2 -2.0000E+00    3",
            "              5.0000E-01    4",
            " Column    2  5.0000E+00    2",
            " Column    3  6.0000E+00    3",
            " Column    4  1.5000E+00    1  2.5000E+00    4"};
  }
};

Lines join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(Ma50Listing, AnalyseAtLevelsThreeAndFour) {
  for (int32_t level : {3, 4}) {
    SCOPED_TRACE(level);
    if (level != 3) open_listing();
    const Analysis r = analyse(icntl(level));
    const Lines head = {"",
                        " Entering MA50A with M =     4 N =     4 NE =       8 LA =      40",
                        " CNTL =  1.00E+00  1.00E-01  0.00E+00  0.00E+00",
                        " ICNTL =   0" + unit_field(4) + "   " + std::to_string(level) +
                            "   0  32   0   0"};
    const Lines leaving = {" Leaving MA50A with NP =     2 RINFO =         9.0",
                           " INFO =       0       0       8      18       4       0       2"};
    const Lines cols = entry_columns();
    if (level == 3)
      EXPECT_EQ(written(), join({head, Lines(cols.begin(), cols.begin() + 2), leaving}));
    else
      EXPECT_EQ(written(), join({head, cols, leaving,
                                 {" IP =      3      1      2      4",
                                  " IQ =      2      3      1      4"}}));
    EXPECT_EQ(r.np, 2);
    EXPECT_EQ(r.ip, (std::vector<int32_t>{3, 1, 2, 4}));
    EXPECT_EQ(std::vector<int32_t>(r.iq.begin(), r.iq.begin() + N),
              (std::vector<int32_t>{2, 3, 1, 4}));
  }
}

TEST_F(Ma50Listing, AnalyseWithAGivenOrderListsIpAndIfirst) {
  // A diagonal 2 x 2 block with the pivot order given: IP and IFIRST follow the column listing.
  const std::vector<int32_t> ic{0, unit, 3, 1, 32, 0, 2};
  std::vector<float> a{2.0f, 3.0f};
  std::vector<int32_t> irn{1, 2}, jcn(2), iq{1, 2}, ip{2, 1}, jfirst(2), lenr(2), lastr(2),
      nextr(2), iw(2), ifirst{2, 1}, lenc(2), lastc(2), nextc(2), info(7);
  int32_t np = 0;
  float rinfo = 0;
  MA50A(2, 2, 2, 2, a, irn, jcn, iq, cntl, ic, ip, np, jfirst, lenr, lastr, nextr, iw, ifirst,
        lenc, lastc, nextc, info, rinfo);
  const Lines got = written();
  ASSERT_GE(got.size(), 7u);
  EXPECT_EQ(Lines(got.begin() + 4, got.begin() + 7),
            (Lines{" Column    1  2.0000E+00    1", " IP =          2      1",
                   " IFIRST =      2      1"}));
}

TEST_F(Ma50Listing, FactoriseAtLevelFour) {
  Factors f;
  factorise(1, icntl(4), f);
  const Lines entry = {"",
                       " Entering MA50B with M =     4 N =     4 NE =       8 JOB =  1",
                       " LFACT =      40 NP =      2",
                       " CNTL =  1.00E+00  1.00E-01  0.00E+00  0.00E+00",
                       " ICNTL =       0" + unit_field(8) + "       4       0      32       0       0",
                       " IP =      3      1      2      4",
                       " IQ =      2      3      1      4"};
  const Lines factors = {" Column    1 of L  2.0000E-01    2",
                         " Column    2 of U",
                         " Column    2 of L  1.6667E-01    3",
                         " Column    3 of U -2.0000E-01    1  3.3333E-01    2",
                         " Column    3 of L",
                         " Column    4 of U",
                         " Column    4 of L",
                         " Full part",
                         "           1           2",
                         "   1  4.0000E+00  1.5000E+00",
                         "   4  1.2500E-01  2.3125E+00"};
  EXPECT_EQ(written(),
            join({entry, entry_columns(),
                  {" Leaving MA50B with IRNF(2) =     2 RINFO =         9.0",
                   " INFO(1) =  0 INFO(4:7) =      16       4       0       2",
                   " IP =      3      1      2      4"},
                  factors}));
  EXPECT_EQ(f.info, (std::vector<int32_t>{0, 0, 0, 16, 4, 0, 2}));
}

TEST_F(Ma50Listing, FactoriseLevelThreeHeadingsAndJobTwoWithoutIp) {
  Factors f;
  factorise(1, icntl(3), f);
  const Lines level3 = written();
  EXPECT_EQ(level3,
            (Lines{"", " Entering MA50B with M =     4 N =     4 NE =       8 JOB =  1",
                   " LFACT =      40 NP =      2",
                   " CNTL =  1.00E+00  1.00E-01  0.00E+00  0.00E+00",
                   " ICNTL =       0" + unit_field(8) + "       3       0      32       0       0",
                   " Leaving MA50B with IRNF(2) =     2 RINFO =         9.0",
                   " INFO(1) =  0 INFO(4:7) =      16       4       0       2"}));
  // A refactorisation lists the factors but not IP, which it neither reads nor changes.
  open_listing();
  Factors g = f;
  g.ip = {-7, -7, -7, -7};
  factorise(2, icntl(4), g);
  const Lines got = written();
  ASSERT_GE(got.size(), 13u);
  EXPECT_EQ(got[1], " Entering MA50B with M =     4 N =     4 NE =       8 JOB =  2");
  EXPECT_EQ(got[5], " IP =     -7     -7     -7     -7");
  // Its INFO(4) is the length the stored factors use, IPTRL(N) + MF + NF = 10; INFO(7) stays 0.
  const auto leaving = std::find(got.begin(), got.end(),
                                 std::string(" INFO(1) =  0 INFO(4:7) =      10       4       0       0"));
  ASSERT_NE(leaving, got.end()) << ::testing::PrintToString(got);
  EXPECT_EQ(*(leaving + 1), " Column    1 of L  2.0000E-01    2");
  EXPECT_EQ(g.fval, f.fval);

  // With the natural column order (IQ(1) <= 0) only IQ(1) is shown.
  open_listing();
  Factors h;
  h.ip = {1, 2, 3, 4};
  const std::vector<int32_t> natural{0, 0, 0, 0};
  std::vector<float> w(M);
  std::vector<int32_t> iwk(M + 2 * N);
  MA50B(M, N, NE, 1, a0, irn0, start, cntl, icntl(4), h.ip, natural, 2, LFACT, h.fval, h.irnf,
        h.iptrl, h.iptru, w, iwk, h.info, h.rinfo);
  const Lines nat = written();
  ASSERT_GE(nat.size(), 8u);
  EXPECT_EQ(nat[5], " IP =      1      2      3      4");
  EXPECT_EQ(nat[6], " IQ =      0");
  EXPECT_EQ(nat[7], " Column    1  4.0000E+00    1  1.0000E+00    2 -2.0000E+00    3");
}

TEST_F(Ma50Listing, SilentUpToLevelTwoAndResultsUnchanged) {
  // Reference results with no printing at all.
  const Analysis r0 = analyse({0, 0, 0, 0, 32, 0, 0});
  Factors f0;
  factorise(1, {0, 0, 0, 0, 32, 0, 0}, f0);
  Factors g0 = f0;
  factorise(2, {0, 0, 0, 0, 32, 0, 0}, g0);
  for (int32_t level : {1, 2, 3, 4}) {
    SCOPED_TRACE(level);
    if (level != 1) open_listing();
    const Analysis r = analyse(icntl(level));
    Factors f;
    factorise(1, icntl(level), f);
    Factors g = f;
    factorise(2, icntl(level), g);
    const Lines got = written();
    if (level <= 2) {
      EXPECT_TRUE(got.empty()) << got.front();
    }
    EXPECT_EQ(r.a, r0.a);
    EXPECT_EQ(r.irn, r0.irn);
    EXPECT_EQ(r.jcn, r0.jcn);
    EXPECT_EQ(r.iq, r0.iq);
    EXPECT_EQ(r.ip, r0.ip);
    EXPECT_EQ(r.info, r0.info);
    EXPECT_EQ(r.np, r0.np);
    EXPECT_EQ(r.rinfo, r0.rinfo);
    for (const auto* pair : {&f, &g}) {
      const Factors& x = *pair;
      const Factors& y = pair == &f ? f0 : g0;
      EXPECT_EQ(x.fval, y.fval);
      EXPECT_EQ(x.irnf, y.irnf);
      EXPECT_EQ(x.iptrl, y.iptrl);
      EXPECT_EQ(x.iptru, y.iptru);
      EXPECT_EQ(x.ip, y.ip);
      EXPECT_EQ(x.info, y.info);
      EXPECT_EQ(x.rinfo, y.rinfo);
    }
  }
}

}  // namespace
