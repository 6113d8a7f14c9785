// Coefficient-value files: the header of a coefficient number, what the SLC file holds, the
// temporary UDC file's name and the SLC file's end when it is not wanted.
#include "results_test_support.h"

#include "results/coefficient_values.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

namespace {

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

class CoefficientValues : public ResultsTest {
 protected:
  // Coefficients: V real (calculated), N integer over three sets (calculated), U (not
  // calculated), P a post-simulation coefficient.
  void SetUp() override {
    ResultsTest::SetUp();
    using namespace dvinc1;
    NUMCS = MMNCS = 4;
    set(CSNAM, VS{"V", "N", "U", "P"});
    set(CSNIND, VI{1, 3, 0, 0});
    set(CSSTN, VI{1, 1, 1, 1});
    set(CSLB, VS{"values", "counts", "unused", "post"});
    set(CSTP, VS{"r", "i", "r", "r"});
    set(CSMPDM, VI{0, 0, 0, 0});
    set(CSMPCD, VI{0, 0, 0, 0});
    set(CSRAVERAZ, VS{"n", "n", "n", "y"});
    set(CSCALC, VS{"y", "y", "n", "y"});
    set(CSOW, VI{0, 0, 0, 0});
    dvinc5::NUMST = dvinc5::MMNST = 1;
    set(dvinc5::SSZ, VI{2});
    set(dvinc5::SZUB, VI{2});
    set(dvinc5::STIST, VI{0});
    set(dvinc5::STNM, VS{"COM"});
    set(dvinc5::STTP, VS{"n"});
    set(dvinc5::STISTM, VS{""});
    set(dvinc5::STELST, VS{"k"});
    set(dvinc5::STLB, VS{"goods"});
    set(dvinc5::ELAD, VI{1});
    set(dvinc5::STRAVERAZ, VS{"n"});
    dvinc3::MMEL = 2;
    set(dvinc3::STEL, VS{"g1", "g2"});
    // A stand-in for the values writer: one real under the header, recording what it was asked.
    kgwacv_settings::kgwcvv = [this](std::string_view, std::string_view, std::int32_t csno, std::string_view,
                                     std::int32_t u, std::string_view h, std::string_view ln, std::string_view,
                                     bool asreals, std::string& e) {
      asked.push_back(std::string(h) + (asreals ? " r" : " i"));
      const float v[1] = {static_cast<float>(csno)};
      putrv(u, h, v, 1, 1, 1, 1, ln, e);
    };
  }
  std::vector<std::string> asked;
};

TEST_F(CoefficientValues, HeaderNames) {
  struct C {
    std::int32_t n;
    bool lettered;
    const char* header;
  };
  for (const C& c : {C{7, false, "0007"}, C{9999, false, "9999"}, C{7, true, "U007"}, C{1007, true, "V007"},
                     C{5999, true, "Z999"}, C{7007, true, "A007"}, C{23999, true, "Q999"}, C{24001, true, "T001"}}) {
    std::string h, e;
    kgcvhdr(c.n, c.lettered, h, e);
    EXPECT_EQ(e, "") << c.n;
    EXPECT_EQ(h, c.header) << c.n;
  }
  // Numbers with no header of their own.
  for (const C& c : {C{10000, false, ""}, C{6007, true, ""}, C{25000, true, ""}, C{0, false, ""}}) {
    std::string h, e;
    kgcvhdr(c.n, c.lettered, h, e);
    EXPECT_EQ(e, "E-Not enough headers") << c.n;
  }
}

TEST_F(CoefficientValues, FirstStepOfTheSlcFile) {
  kgslc1_unit() = open_binary("run.slc", true);
  kgslc1_open() = 1;
  std::string e;
  kgwacv("nv", "all", "slc", 0, "", 0, 1, 4, 0, true, 0, false, false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgslc1_open(), 1);  // stays open for the post-simulation passes
  EXPECT_EQ(kgslc1_kept(), 1);
  close_unit(kgslc1_unit());
  LayoutReader r("run.slc");
  const VS h = r.headers();
  EXPECT_EQ(h.front(), "VRNO");
  EXPECT_EQ(r.find("VRNO")->ints, (VI{6}));
  EXPECT_EQ(r.find("CSNM")->strings.size(), 4u);
  EXPECT_EQ(r.find("CSCL")->strings, (VS{"y", "y", "n", "y"}));
  EXPECT_EQ(r.find("STEL")->strings, (VS{pad("g1", 12), pad("g2", 12)}));
  EXPECT_EQ(r.find("SSMS")->dims[0], 1);
  // Values: not the uncalculated U, not the post-simulation P; N with three arguments as reals.
  EXPECT_EQ(asked, (VS{"0001 r", "0002 r"}));
  EXPECT_EQ(r.find("0001")->longname, pad("V            values", 70));
  EXPECT_EQ(r.find("0003"), nullptr);
}

TEST_F(CoefficientValues, TemporaryUdcFileAndUpdatedHeaders) {
  std::string e;
  kgwacv("nv", "all", "udctmp", 0, "sim.UDC", 0, 1, 4, 1, false, 0, false, false, e);
  ASSERT_EQ(e, "");
  ASSERT_TRUE(std::filesystem::exists("sim.uc5"));
  EXPECT_EQ(LayoutReader("sim.uc5").headers(), (VS{"0001", "0002"}));  // values only

  // Post-simulation pass 1 on the SLC file: updated values under lettered headers; the SLC file
  // is closed when no pass 3 follows, and deleted when it is not wanted.
  asked.clear();
  kgraveraz1(2) = 1;
  kgslc1_unit() = open_binary("del.slc", true);
  kgslc1_open() = 1;
  kgslc2_noslc() = 1;
  start();
  kgwacv("nv", "none", "slc", 0, "", 0, 1, 4, 0, false, 0, false, false, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(asked, (VS{"U001 r", "U002 r"}));
  EXPECT_EQ(kgslc1_open(), 0);
  EXPECT_FALSE(std::filesystem::exists("del.slc"));
  bool said = false;
  for (const auto& l : out) said = said || l.find("Closing and deleting new SLC file") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(CoefficientValues, EchoSettingComesBackAfterAvcInUpdatedPass) {
  std::string e;
  ovseha("on", e);
  kgraveraz1(2) = 1;
  kgwacv("nv", "none", "avc", 0, "", 0, 1, 4, 0, false, 0, false, false, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(asked.empty());
  std::string eha(5, ' ');
  oveha(eha, e);
  EXPECT_EQ(trim(eha), "on");
}

TEST_F(CoefficientValues, NoSlcNorCvlFileWritesNothing) {
  std::string e;
  kgwacv("nv", "all", "slc", 0, "", 0, 1, 4, 1, true, 0, false, false, e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(asked.empty());
  kgwacv("nv", "some", "slc", 0, "", 0, 1, 4, 1, true, 0, false, false, e);
  EXPECT_EQ(e, "E-Unexpected STSSACT:some");
}

}  // namespace
