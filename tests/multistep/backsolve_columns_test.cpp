// The full solution of a result column: endogenous values, zeros and shocks, a subtotal's
// shocks only, the redone step scaled from the kept copies, and the copy into the variables.
#include "headerarray/ha_test_support.h"
#include "multistep/backsolve_columns.h"
#include "multistep_support.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

using namespace mstest;

namespace {

// v1: 3 components, all endogenous; v2: 5 components, 2 and 5 exogenous, 5 shocked; v3 a
// backsolved scalar.
struct Closure {
  std::vector<std::int32_t> cvcncp = {3, 5}, endcmp = {3, 3}, excmp = {0, 2}, shcomp = {0, 1};
  // The lists hold component numbers within a variable, not places in the whole solution. v1 has
  // no entry in endlst because all its components are endogenous, so 1, 3 and 4 belong to v2.
  std::vector<std::int32_t> endlst = {1, 3, 4}, exlst = {2, 5}, shlst = {5}, bvcncp = {3, 5, 1};
  std::vector<float> shock = {9};
  std::vector<std::string> vcstat = {"c", "c", "b"};
  TableArray<float, 2> cumcol = make<float, 2>({6, 3});
  TableArray<float, 3> mstsol = make<float, 3>({10, 3, 1});
  TableArray<std::string, 2> shenv = make<std::string, 2>({8, 3}, std::string(" "));
  std::vector<float> simres = std::vector<float>(9, -1.0f), cpfsol = std::vector<float>(8, 0.0f),
                     cpmsol = std::vector<float>(9, 0.0f);
  Closure() {
    for (int r = 1; r <= 6; ++r) {
      cumcol(r, 1) = static_cast<float>(r);
      cumcol(r, 2) = 0.5f * static_cast<float>(r);
    }
    for (int k = 1; k <= 8; ++k) shenv(k, 1) = "n";
    // Rows of shenv count through v1 and v2 together: v2(2) is row 3 + 2 = 5 and v2(5) is row 3 +
    // 5 = 8.
    shenv(5, 1) = "x";
    shenv(8, 1) = "s";
    shenv(8, 2) = "s";  // the shock belongs to subtotal 1
    for (int i = 1; i <= 9; ++i) mstsol(i, 1, 1) = static_cast<float>(10 * i);
    dvinc1::NUMVC = 3;
    dvinc1::VCNIND.adopt({1, 1, 0}, {3});
    dvinc1::VCSTNP.adopt({1, 2, 3}, {3});
    dvinc1::VCSTN.adopt({1, 2}, {2});
    dvinc1::VCNAM.adopt({pad("v1", 15), pad("v2", 15), pad("v3", 15)}, {3});
    dvinc1::VCSTAT.adopt(std::vector<std::string>(vcstat), {3});
    dvinc5::SSZ.adopt({3, 5}, {2});
    kgbas1::ISKGPROG = 0;
  }
  // Sets up the request for one result column: 1 is the cumulative solution, 2 and 3 are subtotals
  // 1 and 2. The request refers to this Closure's own vectors and tables, so what kgpbu writes to
  // simres, cpfsol and cpmsol shows up in them, and the Closure must outlive it.
  KgpbuColumn column(std::int32_t col) {
    KgpbuColumn c;
    c.mbncol = 10;
    c.mmncol = 8;
    c.totcol = 8;
    c.mmsbt = 2;
    c.nsubto = 2;
    c.col = col;
    c.mmnrow = 6;
    c.totrow = 6;
    c.cumcol = &cumcol;
    c.mstsol = &mstsol;
    c.numcvc = 2;
    c.cvcncp = cvcncp;
    c.endcmp = endcmp;
    c.excmp = excmp;
    c.shcomp = shcomp;
    c.numbvc = 3;
    c.bvcncp = bvcncp;
    c.endlst = endlst;
    c.exlst = exlst;
    c.shlst = shlst;
    c.tshock = 1;
    c.shock = shock;
    c.numvc = 3;
    c.vcstat = vcstat;
    c.dsmres = 9;
    c.simres = simres;
    c.shenv = &shenv;
    c.cpfsol = cpfsol;
    c.cpmsol = cpmsol;
    return c;
  }
};

}  // namespace

TEST(BacksolveColumns, CumulativeAndSubtotalColumns) {
  Closure z;
  std::vector<float> fulsol(8, -1.0f);
  std::int32_t tbcol = 0;
  std::string e;
  KgpbuColumn c = z.column(1);
  c.approx = 1;
  kgpbu(c, tbcol, fulsol, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(tbcol, 9);
  // v1 takes rows 1 to 3 of cumcol. In v2 components 1, 3 and 4 take rows 4 to 6, the unshocked
  // component 2 gets 0 and component 5 its shock of 9.
  EXPECT_EQ(fulsol, (std::vector<float>{1, 2, 3, 4, 0, 5, 6, 9}));
  // Into the condensed-system variables; the backsolved one is left alone.
  EXPECT_EQ(z.simres, (std::vector<float>{1, 2, 3, 4, 0, 5, 6, 9, -1}));
  EXPECT_EQ(z.cpfsol, fulsol);
  EXPECT_EQ(z.cpmsol[8], 90.0f);
  // Subtotal 1 holds the shock, subtotal 2 none.
  c = z.column(2);
  kgpbu(c, tbcol, fulsol, e);
  EXPECT_EQ(fulsol, (std::vector<float>{0.5f, 1, 1.5f, 2, 0, 2.5f, 3, 9}));
  c = z.column(3);
  kgpbu(c, tbcol, fulsol, e);
  EXPECT_EQ(fulsol[7], 0.0f);
  EXPECT_EQ(fulsol[4], 0.0f);
  ASSERT_EQ(e, "");
  // A redone step: half the kept full solution, the kept results vector unscaled.
  for (int i = 1; i <= 9; ++i) z.mstsol(i, 1, 1) = 0.0f;
  c = z.column(1);
  c.redone = 1;
  c.cpdbl1 = 0.5;
  kgpbu(c, tbcol, fulsol, e);
  // The kept solution is scaled as a whole, so the shock is halved too, from 9 to 4.5.
  EXPECT_EQ(fulsol, (std::vector<float>{0.5f, 1, 1.5f, 2, 0, 2.5f, 3, 4.5f}));
  EXPECT_EQ(z.mstsol(9, 1, 1), 90.0f);
}

TEST(BacksolveColumns, SubtotalKeptOnTheWorkFileForARedo) {
  Closure z;
  hatest::TempDir dir;
  const std::int32_t u = hatest::open_unit(dir.file("cst.wk"), true, false);
  std::vector<float> fulsol(8, 0.0f);
  // No cumulative column is solved first in this test, so the count of components is given by
  // hand: 3 + 5 + 1 = 9.
  std::int32_t tbcol = 9;
  std::string e;
  KgpbuColumn c = z.column(2);
  c.approx = 1;
  c.cplog5 = 1;
  c.cstsun = u;
  c.cstsop = true;
  for (int i = 1; i <= 9; ++i) z.mstsol(i, 2, 1) = static_cast<float>(i);
  kgpbu(c, tbcol, fulsol, e);
  ASSERT_EQ(e, "");
  std::string iomsg;
  platform::unit_rewind(u, iomsg);
  // With the results cleared, the 9 expected below can only come from the work file, which was
  // rewound so that the redo reads what the first call wrote.
  for (int i = 1; i <= 9; ++i) z.mstsol(i, 2, 1) = 0.0f;
  z.cpfsol = {1, 2, 3, 4, 0, 5, 6, 9};  // the cumulative column differs from subtotal 1
  c.redone = 1;
  c.cpdbl1 = 0.5;
  // The assignment to the vector may replace its storage, so the request is pointed at it again.
  c.cpfsol = z.cpfsol;
  kgpbu(c, tbcol, fulsol, e);
  ASSERT_EQ(e, "");
  // The first value is half of the kept subtotal, 0.5 * 0.5 = 0.25. Scaling the cumulative column
  // by mistake would give 0.5 * 1 = 0.5.
  EXPECT_EQ(fulsol, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0, 1.25f, 1.5f, 4.5f}));
  EXPECT_EQ(z.mstsol(9, 2, 1), 9.0f);
  // Under debug option 131 the first subtotal must equal the kept cumulative column.
  std::vector<std::int32_t> debg(400, 0);
  // Options are numbered from 1, so option 131 is at index 130.
  debg[130] = 1;
  platform::unit_rewind(u, iomsg);
  c.redone = 0;
  c.debg = {};
  kgpbu(c, tbcol, fulsol, e);
  platform::unit_rewind(u, iomsg);
  c.redone = 1;
  c.debg = debg;
  testing::internal::CaptureStdout();
  kgpbu(c, tbcol, fulsol, e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-FULSOL (subtotal 1) and CPFSOL are different");
  EXPECT_NE(out.find("FULSOL,CPFSOL differ at position 1."), std::string::npos);
  EXPECT_EQ(out.find("differ at position 5."), std::string::npos);  // both 0 there
  e.clear();
  // The unit number stays set, so the refusal depends on the flag alone.
  c.cstsop = false;
  testing::internal::CaptureStdout();
  kgpbu(c, tbcol, fulsol, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Expect Current step subtotals work file (CSTSUN) to be open");
}
