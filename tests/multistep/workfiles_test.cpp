// The ENS and PNS work files carried through three subintervals with a subtotal, their tags and
// checks, and the copy under automatic accuracy.
#include "headerarray/ha_test_support.h"
#include "multistep/solution_workfiles.h"
#include "multistep_support.h"

using namespace mstest;
using hatest::Body;
using hatest::Fixture;

namespace {

// Two components (a percentage change and a change), one subtotal: column 1 cumulative, 2 the
// subtotal; two Euler calculations of 2 and 4 steps whose results extrapolate to (10, 2) for the
// cumulative column and (5, 1) for the subtotal in every subinterval.
struct SubintervalRun {
  hatest::TempDir dir;
  std::int32_t ens = 0, pns = 0;
  Vars v;
  TableArray<float, 3> mstsol = make<float, 3>({3, 2, 2});
  std::vector<float> pndsol = std::vector<float>(3, 0.0f), endsol = std::vector<float>(3, 0.0f);
  const std::array<std::int32_t, 3> steps = {2, 4, 0};
  std::int32_t scpvoc = 0;
  std::vector<std::pair<std::int32_t, std::vector<float>>> reports;

  SubintervalRun() {
    v.add("pv", "p");
    v.add("cv", "c");
    ens = hatest::open_unit(dir.file("run.en0"), true, false);
    pns = hatest::open_unit(dir.file("run.pn0"), true, false);
    write_xac_retained(dir.file("run.cdk"), {1, 1}, {});
    dvinc1::METHOD = "euler ";
    const float cum[2][2] = {{8, 1}, {9, 1.5f}}, sub[2][2] = {{4, 0.5f}, {4.5f, 0.75f}};
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < 2; ++i) {
        mstsol(i + 1, 1, k + 1) = cum[k][i];
        mstsol(i + 1, 2, k + 1) = sub[k][i];
      }
  }
  KgpextLinks links() {
    KgpextLinks l;
    l.report = [this](std::span<const float> ext, const std::vector<std::int32_t>&,
                      const std::vector<std::int32_t>&, std::int32_t& xacop, std::string&) {
      reports.emplace_back(0, std::vector<float>(ext.begin(), ext.begin() + 2));
      xacop = 1;
    };
    return l;
  }
  // The closing stage of subinterval ksint: the copy, the rewinds, subtotal then cumulative.
  void close_subinterval(std::int32_t ksint, std::string& e) {
    kgceps(3, pndsol, ens, pns, true, true, 2, 1, false, false, ksint, e);
    if (failed(e)) return;
    ovrew(ens, e);
    ovrew(pns, e);
    for (std::int32_t col : {2, 1}) {
      std::int32_t xacop = 0;
      testing::internal::CaptureStdout();
      kgpext(1, 3, 2, 3, 3, 2, steps, 1, 1, col, mstsol, 2, v.ncp, v.types, v.naming(), 0, scpvoc,
             ksint, pndsol, endsol, pns, true, ens, true, false, links(), xacop, e);
      testing::internal::GetCapturedStdout();
      if (failed(e)) return;
      if (col == 2) sub_end = {endsol[0], endsol[1]};
    }
  }
  std::vector<float> sub_end;
  std::vector<std::uint8_t> bytes(std::int32_t unit, const std::string& name) {
    std::string iomsg;
    platform::unit_flush(unit, iomsg);
    return hatest::file_bytes(dir.file(name));
  }
};

Fixture columns(const std::vector<std::vector<std::int32_t>>& heads,
                const std::vector<std::vector<float>>& values) {
  Fixture f;
  for (std::size_t k = 0; k < heads.size(); ++k) {
    Body h;
    h.blank();
    for (auto x : heads[k]) h.i(x);
    f.rec(h);
    Body b;
    b.blank().i(1).i(2).i(2);
    for (auto x : values[k]) b.f(x);
    f.rec(b);
  }
  return f;
}

}  // namespace

TEST(SolutionWorkFiles, ThreeSubintervalsWithASubtotal) {
  SubintervalRun r;
  std::string e;
  r.close_subinterval(1, e);
  ASSERT_EQ(e, "");
  // Subinterval 1: the PNS file holds zeros tagged 0, and the extrapolations are the results.
  EXPECT_EQ(r.bytes(r.pns, "run.pn0"),
            columns({{1, 0}, {0, 0}}, {{0, 0}, {0, 0}}).bytes);
  EXPECT_EQ(r.endsol, (std::vector<float>{10, 2, 0}));
  EXPECT_EQ(r.sub_end, (std::vector<float>{5, 1}));
  EXPECT_EQ(r.bytes(r.ens, "run.en0"),
            columns({{1}, {0}}, {{5, 1}, {10, 2}}).bytes);
  r.close_subinterval(2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.bytes(r.pns, "run.pn0"),
            columns({{1, 1}, {0, 1}}, {{5, 1}, {10, 2}}).bytes);
  // The subtotal compounds with the cumulative total through the previous subinterval.
  EXPECT_EQ(r.sub_end, (std::vector<float>{5 + 5 + 0.5f, 2}));
  EXPECT_EQ(r.endsol, (std::vector<float>{21, 4, 0}));
  r.close_subinterval(3, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.bytes(r.pns, "run.pn0"),
            columns({{1, 2}, {0, 2}}, {{10.5f, 2}, {21, 4}}).bytes);
  EXPECT_FLOAT_EQ(r.sub_end[0], 10.5f + 5 + 21 * 5 / 100.0f);
  EXPECT_FLOAT_EQ(r.endsol[0], 33.1f);  // 1.1 cubed
  EXPECT_EQ(r.endsol[1], 6.0f);
  EXPECT_EQ(r.pndsol[0], 21.0f);
  ASSERT_EQ(r.reports.size(), 6u);
  EXPECT_EQ(r.reports[1].second, (std::vector<float>{10, 2}));
}

TEST(SolutionWorkFiles, AutomaticAccuracyCopiesOnlyAtAcceptance) {
  SubintervalRun r;
  std::string e;
  r.close_subinterval(1, e);
  ASSERT_EQ(e, "");
  const auto before = r.bytes(r.pns, "run.pn0");
  // The call of the main program under automatic accuracy leaves the file alone ...
  kgceps(3, r.pndsol, r.ens, r.pns, true, true, 2, 1, true, false, 2, e);
  EXPECT_EQ(r.bytes(r.pns, "run.pn0"), before);
  // ... and the acceptance of subinterval 1 tags the copy with it.
  kgceps(3, r.pndsol, r.ens, r.pns, true, true, 2, 1, true, true, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.bytes(r.pns, "run.pn0"),
            columns({{1, 1}, {0, 1}}, {{5, 1}, {10, 2}}).bytes);
}

TEST(SolutionWorkFiles, DamagedFilesAndClosedUnits) {
  struct Case {
    std::string what;
    Fixture ens, pns;
    std::int32_t ksint;
    std::string err;
  };
  const Case cases[] = {
      {"ENS subtotal 3", columns({{1}, {3}}, {{5, 1}, {10, 2}}), Fixture(), 2,
       "E-Unexepcted SubtNoRead (ENSUN)"},
      {"PNS subinterval", columns({{1}, {0}}, {{5, 1}, {10, 2}}),
       columns({{1, 0}, {0, 0}}, {{5, 1}, {10, 2}}), 3, "E-Unexpected SubIntRead (PNSUN)"},
      {"PNS subtotal", columns({{1}, {0}}, {{5, 1}, {10, 2}}),
       columns({{0, 2}, {0, 2}}, {{5, 1}, {10, 2}}), 3, "E-Unexepcted SubtNoRead (PNSUN)"},
  };
  for (const Case& c : cases) {
    SubintervalRun r;
    hatest::close_unit(r.ens);
    hatest::close_unit(r.pns);
    hatest::write_bytes(r.dir.file("run.en0"), c.ens.bytes);
    hatest::write_bytes(r.dir.file("run.pn0"), c.pns.bytes);
    r.ens = hatest::open_unit(r.dir.file("run.en0"), false, false);
    r.pns = hatest::open_unit(r.dir.file("run.pn0"), false, false);
    std::string e;
    testing::internal::CaptureStdout();
    if (c.pns.bytes.empty()) {
      kgceps(3, r.pndsol, r.ens, r.pns, true, true, 2, 1, false, false, c.ksint, e);
    } else {
      std::int32_t xacop = 0;
      kgpext(1, 3, 2, 3, 3, 2, r.steps, 1, 1, 2, r.mstsol, 2, r.v.ncp, r.v.types, r.v.naming(),
             0, r.scpvoc, c.ksint, r.pndsol, r.endsol, r.pns, true, r.ens, true, false,
             r.links(), xacop, e);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, c.err) << c.what;
    EXPECT_NE(out.find(c.pns.bytes.empty() ? "KGCEPS" : "KGPEXT"), std::string::npos) << out;
  }
  SubintervalRun r;
  std::string e;
  kgceps(3, r.pndsol, r.ens, r.pns, true, false, 2, 1, false, false, 1, e);
  EXPECT_EQ(e, "E - ENSUN,PNSUN not open");
}

TEST(SolutionWorkFiles, OneCalculationAndTheSubtotalsOnlyPass) {
  SubintervalRun r;
  std::string e;
  std::int32_t xacop = 0;
  // One calculation: copied from MSTSOL to ENDSOL and the ENS file, no report.
  kgpext(0, 3, 1, 2, 3, 2, r.steps, 1, 1, 1, r.mstsol, 2, r.v.ncp, r.v.types, r.v.naming(), 0,
         r.scpvoc, 1, r.pndsol, r.endsol, r.pns, false, r.ens, true, false, r.links(), xacop, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.endsol, (std::vector<float>{8, 1, 0}));
  EXPECT_TRUE(r.reports.empty());
  EXPECT_EQ(r.bytes(r.ens, "run.en0"), columns({{0}}, {{8, 1}}).bytes);
  // The subtotals-only pass, subinterval 2 without a PNS file: the subtotal's result compounds
  // with the ENDSOL left by the previous subinterval, goes back into calculation 1, and the
  // ENS file is rewritten from its start.
  r.endsol = {10, 2, 0};
  kgpext(0, 3, 2, 3, 3, 2, r.steps, 1, 1, 2, r.mstsol, 2, r.v.ncp, r.v.types, r.v.naming(), 0,
         r.scpvoc, 2, r.pndsol, r.endsol, r.pns, false, r.ens, true, true, r.links(), xacop, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.mstsol(1, 2, 1), 10 + 4 + 10 * 4 / 100.0f);
  EXPECT_EQ(r.mstsol(2, 2, 1), 2.5f);
  EXPECT_TRUE(r.reports.empty());
  EXPECT_EQ(r.bytes(r.ens, "run.en0"), columns({{1}}, {{14.4f, 2.5f}}).bytes);
}

// The cumulative column's report needs the CND Work file and, with two or more calculations, its
// list of XAC-retained components.
TEST(SolutionWorkFiles, CndWorkFileFlags) {
  SubintervalRun r;
  expect_cnd_work_file_flags_checked([&](std::string& e) {
    std::int32_t xacop = 0;
    kgpext(1, 3, 2, 3, 3, 2, r.steps, 1, 1, 1, r.mstsol, 2, r.v.ncp, r.v.types, r.v.naming(), 0, r.scpvoc, 1,
           r.pndsol, r.endsol, r.pns, false, r.ens, true, false, r.links(), xacop, e);
  });
  EXPECT_TRUE(r.reports.empty());
}
