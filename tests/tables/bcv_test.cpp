// Set and subset tables from a BCV file written with the header-array writers.
#include "tables_test_support.h"

#include "tables/bcv_sets.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "utilities/fixed_text.h"

namespace {

class Bcv : public TablesTest {
 protected:
  void write(const std::string& name, std::int32_t vrno) {
    const std::int32_t u = open_binary(name, true);
    std::string e;
    auto I = [&](const char* hd, std::vector<std::int32_t> v) {
      const auto n = static_cast<std::int32_t>(v.size());
      putim(u, hd, v, n, 1, n, 1, hd, e);
    };
    auto S = [&](const char* hd, std::vector<std::string> v, std::int32_t w) {
      for (auto& x : v) x = pad(x, static_cast<std::size_t>(w));
      const auto n = static_cast<std::int32_t>(v.size());
      putcv(u, hd, StrArrayIn{v, w}, n, 1, n, w, hd, e);
    };
    I("VRNO", {vrno});
    I("SSZ ", {3, 4, 5});
    I("SZUB", {3, 9, 5});
    I("SIST", {0, 0, 0});
    S("STNM", {"A", "B", "C"}, 12);
    S("STTP", {"n", "n", "n"}, 1);
    I("SSMP", {1, 3});
    I("SSIO", {0});
    I("SSMS", {1, 3});
    I("SSLS", {1});
    I("SSBS", {3});
    S("ELST", {"k", "u", "k"}, 1);
    ASSERT_EQ(e, "");
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
  }
};

TEST_F(Bcv, CompatibilityAndTables) {
  write("b.bcv", 6);
  const std::int32_t u = open_binary("b.bcv", false);
  std::string e;
  std::int32_t nstf = 0, numssf = 0, nssmp = 0;
  kgntb1(u, 2, 1, nstf, numssf, nssmp, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(nstf, 3);
  EXPECT_EQ(numssf, 1);
  EXPECT_EQ(nssmp, 2);
  start();
  kgntb1(u, 4, 2, nstf, numssf, nssmp, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Incompatible BCV file");
  EXPECT_TRUE(has_line(lines, " The BCV file has 3 sets but the model has 4."));
  EXPECT_TRUE(has_line(lines, " The BCV file has 1 subsets but the model has 2."));
  e.clear();
  dvinc5::allst("p", 3, e);
  dvinc5::allss("p", 1, e);
  dvinc5::NUMSS = 1;
  dvinc6::allssm("p", 2, e);
  kgtpsi(1) = 2;
  ovseha("on", e);
  std::vector<std::int32_t> limits(3, 0);
  std::int32_t known = 0;
  kgrtb1(u, 3, limits, known, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(known, 8);
  EXPECT_EQ(limits, (std::vector<std::int32_t>{3, 9, 5}));
  EXPECT_EQ(dvinc5::SSZ(2), 4);
  EXPECT_EQ(dvinc5::STNM(3), pad("C", 12));
  EXPECT_EQ(dvinc6::SSMP(2), 3);
  EXPECT_EQ(dvinc5::SSMPST(2), 3);
  EXPECT_EQ(dvinc5::STELST(2), "u");
  std::string eha(5, ' ');
  oveha(eha, e);
  EXPECT_EQ(trim(eha), "off");  // no echo asked for the run
}

TEST_F(Bcv, OtherLayoutIsRefused) {
  write("b.bcv", 5);
  const std::int32_t u = open_binary("b.bcv", false);
  std::string e;
  std::vector<std::int32_t> limits(3, 0);
  std::int32_t known = 0;
  dvinc5::allst("p", 3, e);
  start();
  kgrtb1(u, 3, limits, known, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Not current BCV file");
  const std::vector<std::string> want = {
      "  ", "  %% This BCV file cannot be used. It must have been",
      "   written by a different release of ORVANTA.",
      "  Rerun this program and create new Equations/BCV files.", "  "};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + std::min(lines.size(), want.size())), want);
}

}  // namespace
