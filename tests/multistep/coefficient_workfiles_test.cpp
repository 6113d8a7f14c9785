// The work files of coefficient values: the Update Work and Interval Work round trips, the start
// values from the current SLC file, and the Data Work copies of the next step's update.
#include <filesystem>

#include "cmdfile/end_of_run.h"
#include "headerarray/finding.h"
#include "headerarray/ha_test_support.h"
#include "headerarray/headerarray.h"
#include "multistep/coefficient_workfiles.h"
#include "multistep_support.h"
#include "support/ordinary_run.h"
#include "support/storage_desc.h"
#include "tables/coefficient_tables.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "utilities/opening.h"

using namespace mstest;

namespace {

// Sets: COM (2). Coefficients: 1 A real (COM,COM), 2 N integer (COM), 3 P a post-simulation real,
// 4 S a real scalar. The model's arrays live here.
struct Model {
  hatest::TempDir dir;
  float a[4] = {1, 2, 3, 4}, p[2] = {7, 8}, s = 5;
  std::int32_t n[2] = {10, 20};
  std::vector<std::string> rdtx = {"r"}, rdln = {std::string(70, ' ')};
  TableArray<std::string> rdtxor, rdlnm;
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  std::int32_t uwk = 0;

  Model() {
    test_support::ordinary_run_settings();
    std::string e;
    // The tables are allocated once per test; later models of a test only refill them.
    if (dvinc5::MMNST == 0) {
      std::string x;
      dvinc5::allst("p", 1, x);
      dvinc1::allcs(4, x);
      dvinc1::allcss(4, x);
      EXPECT_EQ(x, "");
    }
    dvinc5::NUMST = 1;
    dvinc5::SSZ(1) = 2;
    dvinc5::STNM(1) = pad("COM", 12);
    dvinc5::STELST(1) = "u";
    dvinc1::NUMCS = 4;
    const std::vector<std::vector<std::int32_t>> args = {{1, 1}, {1}, {1}, {}};
    std::int32_t q = 1;
    for (std::int32_t c = 1; c <= 4; ++c) {
      dvinc1::CSNAM(c) = pad(std::string(1, "ANPS"[c - 1]), 12);
      dvinc1::CSNIND(c) = static_cast<std::int32_t>(args[static_cast<std::size_t>(c - 1)].size());
      dvinc1::CSSTNP(c) = q;
      for (auto x : args[static_cast<std::size_t>(c - 1)]) dvinc1::CSSTN(q++) = x;
      dvinc1::CSTP(c) = c == 2 ? "i" : "r";
      dvinc1::CSRAVERAZ(c) = c == 3 ? "y" : "n";
      dvinc1::CSIUFM(c) = "n";
      dvinc1::CSOW(c) = 0;
      dvinc1::CSCALC(c) = "y";
      dvinc1::DWKPOS(c) = 0;
    }
    EXPECT_EQ(e, "");
    rdtxor.adopt({"r"}, {1});
    rdlnm.adopt({std::string(70, ' ')}, {1});
    ovtables::set_model_storage(
        [this](std::int32_t c, StorageDescriptor& d, std::string& err) {
          switch (c) {
            case 1: d = test_support::storage_desc(a, nullptr, {2, 2}); break;
            case 2: d = test_support::storage_desc(nullptr, n, {2}); break;
            case 3: d = test_support::storage_desc(p, nullptr, {2}); break;
            case 4: d = test_support::storage_desc(&s, nullptr, {1}); break;
            default: err = "E-Unexpected CSNO";
          }
        },
        {}, {});
  }
  void rwcv(char act, char cfhtp, std::int32_t unit, const std::string& name, std::int32_t ksint,
            std::int32_t iwkun, std::string& e) {
    using namespace dvinc1;
    kgrwcv("kg", act, cfhtp, unit, name, ksint, iwkun, 4, 4, CSNAM, CSNIND, CSSTN, CSOW, CSTP, CSWKST,
           CSRAVERAZ, CSCALC, 1, dvinc5::SSZ, 1, 1, rdtxor, rdlnm, 0, uwk, debg, e);
  }
  void spoil() {
    for (float& x : a) x = -1;
    n[0] = n[1] = -1;
    p[0] = p[1] = -1;
    s = -1;
  }
  std::vector<std::string> headers(const std::string& file) {
    std::int32_t u = test_support::open_binary_unit(file, false);
    std::vector<std::string> h;
    std::int32_t k = 0;
    std::string e;
    list_all_headers(u, h, k, e);
    hatest::close_unit(u);
    h.resize(static_cast<std::size_t>(k));
    for (auto& x : h) x = trim(x);
    return h;
  }
};

}  // namespace

// The values lent to the factorisation come back; post-simulation coefficients are not kept;
// the file goes after it is read, unless debug option 124 keeps it.
TEST(CoefficientWorkFiles, UpdateWorkRoundTrip) {
  for (bool keep : {false, true}) {
    Model m;
    m.debg[123] = keep ? 1 : 0;
    const std::string name = m.dir.file("run.uwk");
    std::int32_t u = 0;
    std::string e;
    ovunit("new", u, e);
    m.rwcv('w', 'u', u, name, 1, 0, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(m.uwk, 1);
    m.spoil();
    m.rwcv('r', 'u', u, name, 1, 0, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(m.uwk, 0);
    EXPECT_EQ(std::vector<float>(m.a, m.a + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(m.n[1], 20);
    EXPECT_EQ(m.s, 5.0f);
    EXPECT_EQ(m.p[0], -1.0f);
    EXPECT_EQ(std::filesystem::exists(name), keep);
    if (keep) {
      EXPECT_EQ(m.headers(name), (std::vector<std::string>{"0001", "0002", "0004"}));
    }
  }
}

TEST(CoefficientWorkFiles, IntervalWorkRoundTrip) {
  Model m;
  std::int32_t iwk = test_support::open_binary_unit(m.dir.file("run.iwk"), true);
  std::string e;
  m.rwcv('w', 'b', 0, "", 2, iwk, e);
  ASSERT_EQ(e, "");
  m.spoil();
  m.rwcv('r', 'b', 0, "", 3, iwk, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(std::vector<float>(m.a, m.a + 4), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(m.n[0], 10);
}

// In subinterval 1 the start values come from the current SLC file, which lacks a coefficient
// marked "n" in its "CSCL" array; the file is left open at its end for the arrays that follow.
TEST(CoefficientWorkFiles, StartValuesFromCurrentSlc) {
  Model m;
  const std::string name = m.dir.file("run.slc");
  std::int32_t slc = test_support::open_binary_unit(name, true);
  kgslc1_unit() = slc;
  std::string e;
  const std::vector<std::string> cscl = {"y", "n", "y", "y"};
  putcv(slc, "CSCL", StrArrayIn{cscl, 1}, 4, 1, 4, 1, "CSCALC", e);
  const std::vector<float> a = {9, 8, 7, 6}, s = {4};
  const Sizes7 d{2, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  put7r(slc, "0001", a, d, ones, d, "A", 0, 0, e);
  put7r(slc, "0004", s, ones, ones, ones, "S", 0, 0, e);
  ASSERT_EQ(e, "");
  testing::internal::CaptureStdout();
  m.rwcv('r', 'b', slc, name, 1, 0, e);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(e, "");
  EXPECT_NE(out.find("(Reading pre-sim values from the current SLC file.)"), std::string::npos);
  EXPECT_EQ(std::vector<float>(m.a, m.a + 4), a);
  EXPECT_EQ(m.s, 4.0f);
  EXPECT_EQ(m.n[0], 10);  // not on the SLC file: left as it was
  EXPECT_EQ(trim(dvinc1::CSCALC(2)), "n");
  const std::vector<std::int32_t> one = {1};
  putim(slc, "LAST", one, 1, 1, 1, 1, "After", e);
  ASSERT_EQ(e, "");
  hatest::close_unit(slc);
  EXPECT_EQ(m.headers(name), (std::vector<std::string>{"CSCL", "0001", "0004", "LAST"}));
}

TEST(CoefficientWorkFiles, Refusals) {
  const struct {
    char act, cfhtp;
    std::int32_t ksint;
    const char* status;
  } cases[] = {{'w', 'x', 2, "E-Unexpected CFHTP"}, {'x', 'u', 2, "E-Unexpected ACT"},
               {'w', 'b', 1, "E-Should not be called here"}};
  for (const auto& c : cases) {
    Model m;
    std::string e;
    m.rwcv(c.act, c.cfhtp, 0, "", c.ksint, 0, e);
    EXPECT_EQ(e, c.status);
  }
  Model m;
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  m.rwcv('w', 'u', u, m.dir.file("no/such/dir.uwk"), 1, 0, e);
  EXPECT_EQ(e, "E-Unable to open UW file");
}

// The next step's update starts from the values of this step: those in memory in a pass that
// evaluated its formulas, those at the start of the subinterval otherwise.
TEST(CoefficientWorkFiles, DataWorkCopies) {
  Model m;
  dvinc1::DWKPOS(1) = 3;
  dvinc1::DWKPOS(4) = 1;
  std::vector<float> mem(8, 0.0f);
  std::string e;
  using namespace dvinc1;
  kgwdwk("kg", 0, 1, 0, "", 2, 0, 0, false, mem, 4, CSNIND, CSSTN, DWKPOS, CSWKST, CSOW, 1,
         dvinc5::SSZ, 0, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(mem, (std::vector<float>{5, 0, 1, 2, 3, 4, 0, 0}));
  std::int32_t iwk = test_support::open_binary_unit(m.dir.file("run.iwk"), true);
  m.rwcv('w', 'b', 0, "", 2, iwk, e);
  ASSERT_EQ(e, "");
  m.spoil();
  std::fill(mem.begin(), mem.end(), 0.0f);
  kgwdwk("kg", 0, 0, 0, "", 2, iwk, 0, false, mem, 4, CSNIND, CSSTN, DWKPOS, CSWKST, CSOW, 1,
         dvinc5::SSZ, 0, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(mem, (std::vector<float>{5, 0, 1, 2, 3, 4, 0, 0}));
}
