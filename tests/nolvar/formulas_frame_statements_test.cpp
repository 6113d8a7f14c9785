// nolvar's generated statement routines of the first three groups on small data: the values
// against a transcription written here in plain loops from the model's own definitions, the
// division rules and their reports, the counts, the assertions, the set formula and the
// records each routine reads.
#include "cmdfile/command_options.h"
#include "formulas_frame_fixture.h"

namespace nolvar_test {
namespace {

// Column-major offsets, indices from 1.
std::size_t at2(std::int64_t i, std::int64_t j, std::int64_t n1) { return static_cast<std::size_t>((i - 1) + (j - 1) * n1); }
std::size_t at3(std::int64_t i, std::int64_t j, std::int64_t k, std::int64_t n1, std::int64_t n2) {
  return static_cast<std::size_t>((i - 1) + (j - 1) * n1 + (k - 1) * n1 * n2);
}

class FrameStatements : public FormulasFrame {
 protected:
  std::string e_;
  std::string y_ = "y", n_ = "n";
  std::int32_t N(std::int32_t k) const { return size(k); }
};

// The formulas of groups 2 and 3 that place elements through chains of subset maps, add in
// loop order, nest sums, sum through the mapping, count, copy to a position a map gives, and
// share with and without a zero total, in model order.
TEST_F(FrameStatements, FormulasOfTheSecondAndThirdGroupsAgainstTheirTranscription) {
  randomise(7, {"EVFA", "EVOA", "VDPM", "VDGM", "VDFM", "VXMD", "VST", "DFTAX", "IFTAX", "PTAX",
                "CO2DF", "CO2IF", "CO2DG", "CO2IG", "CO2DP", "CO2IP", "VGGD", "VGGM", "VGAT", "VGA",
                "VFAD", "VOA", "VOM", "VGG", "VGSHEBL"});
  // The divisions of SHVDGANC meet zero only as zero by zero.
  randomise(8, {"VDGA"}, true);
  randomise(9, {"VDGANC"});
  for (std::size_t k = 0; k < count("VDGA"); ++k)
    if (R("VDGA")[k] == 0.0f) R("VDGANC")[k] = 0.0f;
  I("REGTOBLOC")[0] = 2, I("REGTOBLOC")[1] = 2, I("REGTOBLOC")[2] = 1;
  dvinc1::zdzval = 1.0f;
  // The transcription's copies, before anything is computed.
  auto VFAD = values("VFAD"), VOA = values("VOA"), VOM = values("VOM"), VGG = values("VGG"),
       VGA = values("VGA"), VGSHEBL = values("VGSHEBL");
  const auto EVFA = values("EVFA"), EVOA = values("EVOA"), VDPM = values("VDPM"), VDGM = values("VDGM"),
             VDFM = values("VDFM"), VXMD = values("VXMD"), VST = values("VST"), DFTAX = values("DFTAX"),
             IFTAX = values("IFTAX"), PTAX = values("PTAX"), CO2DF = values("CO2DF"), CO2IF = values("CO2IF"),
             CO2DG = values("CO2DG"), CO2IG = values("CO2IG"), CO2DP = values("CO2DP"), CO2IP = values("CO2IP"),
             VGGD = values("VGGD"), VGGM = values("VGGM"), VGAT = values("VGAT"), VDGA = values("VDGA"),
             VDGANC = values("VDGANC");

  records({236, 239, 242, 245, 267, 295, 314, 316, 318, 340, 344, 366, 372, 373, 376, 378, 379});
  s00009(NOLVAR_LEAD(y_), R("EVFA"), R("VFAD"), e_);
  s00011(NOLVAR_LEAD(y_), R("EVOA"), R("VOA"), e_);
  s00013(NOLVAR_LEAD(y_), R("VDGM"), R("VDPM"), R("VDFM"), R("VDM"), e_);
  s00015(NOLVAR_LEAD(y_), R("VXMD"), R("VST"), R("VDM"), R("VOM"), e_);
  s00027(NOLVAR_LEAD(y_), R("DFTAX"), R("IFTAX"), R("TIU"), e_);
  s00041(NOLVAR_LEAD(y_), R("PTAX"), R("TOUT"), e_);
  s00049(NOLVAR_LEAD(y_), R("CO2DF"), R("CO2IF"), R("CO2DG"), R("CO2IG"), R("CO2DP"), R("CO2IP"), R("CO2"), e_);
  s00050(NOLVAR_LEAD(y_), R("CO2"), R("CO2T"), e_);
  s00051(NOLVAR_LEAD(y_), I("REGTOBLOC"), R("CO2T"), R("CO2TB"), e_);
  s00052(NOLVAR_LEAD(y_), R("VGGD"), R("VGGM"), R("VGG"), e_);
  s00053(NOLVAR_LEAD(y_), R("VDGA"), R("VDGANC"), R("SHVDGANC"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00058(NOLVAR_LEAD(y_), R("VGAT"), R("VGA"), e_);
  s00059(NOLVAR_LEAD(y_), R("GSIZE_EBL"), e_);
  s00060(NOLVAR_LEAD(y_), R("VGA"), R("VGAE"), e_);
  s00061(NOLVAR_LEAD(y_), R("VGA"), R("VGAE"), e_);
  ASSERT_EQ(trim(e_), "");
  // One total exactly zero (a negative zero), one negative: the shares take 1/size, and none.
  R("VGAE")[at2(1, 2, N(21))] = -0.0f;
  R("VGAE")[at2(1, 3, N(21))] = -1.5f;
  const auto VGAE = values("VGAE");
  s00062(NOLVAR_LEAD(y_), R("VGAE"), R("GSIZE_EBL"), R("VGSHEBL"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00063(NOLVAR_LEAD(y_), R("VGA"), R("VGAE"), R("VGSHEBL"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  // The transcription.
  std::vector<float> VDM(static_cast<std::size_t>(N(2) * N(1))), TIU(3), TOUT(3), CO2(static_cast<std::size_t>(N(1) * N(2))),
      CO2T(3), CO2TB(2), SHV(static_cast<std::size_t>(N(2) * N(1)));
  for (std::int64_t r = 1; r <= N(1); ++r) {
    for (std::int64_t j = 1; j <= N(7); ++j)
      for (std::int64_t i = 1; i <= N(6); ++i) VFAD[at3(M(5, i), j, r, N(8), N(7))] = EVFA[at3(i, j, r, N(6), N(7))];
    for (std::int64_t i = 1; i <= N(6); ++i) VOA[at2(M(7, M(5, i)), r, N(9))] = EVOA[at2(i, r, N(6))];
    for (std::int64_t i = 1; i <= N(2); ++i) {
      float sum = 0.0f;
      for (std::int64_t j = 1; j <= N(7); ++j) sum += VDFM[at3(i, j, r, N(2), N(7))];
      VDM[at2(i, r, N(2))] = VDPM[at2(i, r, N(2))] + VDGM[at2(i, r, N(2))] + sum;
    }
    for (std::int64_t i = 1; i <= N(3); ++i) {
      float sum = 0.0f;
      for (std::int64_t s = 1; s <= N(1); ++s) sum += VXMD[at3(M(1, i), r, s, N(2), N(1))];
      VOM[at2(M(9, M(3, M(1, i))), r, N(9))] = sum + VDM[at2(M(1, i), r, N(2))] + VST[at2(i, r, N(3))];
    }
    float tiu = 0.0f;
    for (std::int64_t j = 1; j <= N(7); ++j) {
      float inner = 0.0f;
      for (std::int64_t i = 1; i <= N(2); ++i) {
        inner += DFTAX[at3(i, j, r, N(2), N(7))];
        inner += IFTAX[at3(i, j, r, N(2), N(7))];
      }
      tiu += inner;
    }
    TIU[static_cast<std::size_t>(r - 1)] = tiu;
    float tout = 0.0f;
    for (std::int64_t j = 1; j <= N(7); ++j) tout += PTAX[at2(M(9, j), r, N(9))];
    TOUT[static_cast<std::size_t>(r - 1)] = tout;
    for (std::int64_t i = 1; i <= N(2); ++i) {
      float a = 0.0f, b = 0.0f;
      for (std::int64_t j = 1; j <= N(7); ++j) a += CO2IF[at3(i, j, r, N(2), N(7))];
      for (std::int64_t j = 1; j <= N(7); ++j) b += CO2DF[at3(i, j, r, N(2), N(7))];
      CO2[at2(r, i, N(1))] = a + b + CO2DG[at2(i, r, N(2))] + CO2IG[at2(i, r, N(2))] + CO2DP[at2(i, r, N(2))] +
                             CO2IP[at2(i, r, N(2))];
    }
    float t = 0.0f;
    for (std::int64_t j = 1; j <= N(14); ++j) t += CO2[at2(r, M(14, j), N(1))];
    CO2T[static_cast<std::size_t>(r - 1)] = t;
    for (std::int64_t i = 1; i <= N(18); ++i)
      VGG[at2(M(19, M(16, M(18, i))), r, N(22))] = VGGD[at2(M(18, i), r, N(16))] + VGGM[at2(M(18, i), r, N(16))];
    for (std::int64_t i = 1; i <= N(2); ++i) {
      const float a = VDGANC[at2(i, r, N(2))], b = VDGA[at2(i, r, N(2))];
      SHV[at2(i, r, N(2))] = b != 0.0f ? a / b : 1.0f;
    }
    for (std::int64_t i = 1; i <= N(2); ++i) VGA[at2(M(19, i), r, N(22))] = VGAT[at2(i, r, N(2))];
  }
  // Blocs: regions 1 and 2 map to bloc 2, region 3 to bloc 1.
  CO2TB[0] = 0.0f + CO2T[2];
  CO2TB[1] = (0.0f + CO2T[0]) + CO2T[1];
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float total = 0.0f;
    for (std::int64_t j = 1; j <= N(23); ++j) total += VGA[at2(M(22, j), r, N(22))];
    EXPECT_EQ(bits(values("VGAE")[at2(1, r, N(21))]), bits(r == 1 ? total : VGAE[at2(1, r, N(21))])) << r;
    VGA[at2(M(23, 1), r, N(22))] = total;
    for (std::int64_t i = 1; i <= N(23); ++i) {
      const float e = VGAE[at2(1, r, N(21))];
      if (e == 0.0f) VGSHEBL[at2(i, r, N(23))] = 1.0f / 7.0f;
      if (e > 0.0f) VGSHEBL[at2(i, r, N(23))] = VGA[at2(M(22, i), r, N(22))] / e;
    }
  }

  auto same = [](const std::vector<float>& got, const std::vector<float>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(bits(got[k]), bits(want[k])) << what << " at " << k;
  };
  same(values("VFAD"), VFAD, "VFAD");
  same(values("VOA"), VOA, "VOA");
  same(values("VDM"), VDM, "VDM");
  same(values("VOM"), VOM, "VOM");
  same(values("TIU"), TIU, "TIU");
  same(values("TOUT"), TOUT, "TOUT");
  same(values("CO2"), CO2, "CO2");
  same(values("CO2T"), CO2T, "CO2T");
  same(values("CO2TB"), CO2TB, "CO2TB");
  same(values("VGG"), VGG, "VGG");
  same(values("SHVDGANC"), SHV, "SHVDGANC");
  same(values("VGA"), VGA, "VGA");
  same(values("GSIZE_EBL"), {7.0f}, "GSIZE_EBL");
  same(values("VGSHEBL"), VGSHEBL, "VGSHEBL");
}

// A division without a default: every zero divisor gives 1.0, the first in loop order (first
// index innermost) is reported with the index names the model records, and the run stops.
TEST_F(FrameStatements, ZeroShareDivisorIsReportedAtItsFirstElement) {
  randomise(3, {"VIGA", "VGAT"});
  R("VGAT")[at2(2, 3, N(2))] = 0.0f;
  R("VGAT")[at2(4, 1, N(2))] = 0.0f;
  records({361});
  start();
  s00057(NOLVAR_LEAD(y_), R("VIGA"), R("VGAT"), R("GMSHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  const auto lines = stop();
  EXPECT_EQ(e_.substr(0, 2), "E-");
  EXPECT_EQ(R("GMSHR")[at2(4, 1, N(2))], 1.0f);
  EXPECT_EQ(R("GMSHR")[at2(2, 3, N(2))], 1.0f);
  EXPECT_EQ(R("GMSHR")[at2(1, 1, N(2))], R("VIGA")[0] / R("VGAT")[0]);
  EXPECT_EQ(aritherror::errordivno, 1);
  EXPECT_EQ(aritherror::errorrval2, 0.0f);
  EXPECT_TRUE(has_text(lines, "Arithmetic error report"));
  EXPECT_TRUE(has_text(lines, "formula for coefficient \"GMSHR\""));
  EXPECT_TRUE(has_text(lines, "at line 1352 in the KAL file"));
  EXPECT_TRUE(has_text(lines, "(There are 2 active indices)"));
  EXPECT_TRUE(has_text(lines, "index \"i\" from set \"S2\", value \"4\" (element 4)"));
  EXPECT_TRUE(has_text(lines, "index \"s\" from set \"S1\", value \"1\" (element 1)"));
  EXPECT_TRUE(has_line(lines, trace("S00057")));
  EXPECT_TRUE(all_read());  // the report reads the statement's array back
}

// With the zero-by-zero default in force, zero over zero takes zdzval and is counted; a nonzero
// over zero is still an arithmetic error (problem 4), named by the indices i and r.
TEST_F(FrameStatements, ZeroByZeroDefaultAndANonzeroOverZero) {
  randomise(4, {"VDGA", "VDGANC"});
  R("VDGA")[at2(1, 1, N(2))] = 0.0f;
  R("VDGANC")[at2(1, 1, N(2))] = 0.0f;
  dvinc1::zdzval = 1.0f;
  dvinc1::ECHO1 = 1;
  records({344});
  start();
  s00053(NOLVAR_LEAD(y_), R("VDGA"), R("VDGANC"), R("SHVDGANC"), dvinc1::zdzval, dvinc1::ndzval, e_);
  auto lines = stop();
  EXPECT_EQ(trim(e_), "");
  EXPECT_EQ(R("SHVDGANC")[0], 1.0f);
  EXPECT_TRUE(has_text(lines, "(Number of ZERO DIVIDED BY ZERO operations was 1.)"));
  EXPECT_TRUE(all_read());

  R("VDGANC")[at2(1, 1, N(2))] = 2.5f;
  R("VDGA")[at2(3, 2, N(2))] = 0.0f;
  records({344});
  start();
  s00053(NOLVAR_LEAD(y_), R("VDGA"), R("VDGANC"), R("SHVDGANC"), dvinc1::zdzval, dvinc1::ndzval, e_);
  lines = stop();
  EXPECT_EQ(e_.substr(0, 2), "E-");
  EXPECT_TRUE(has_text(lines, "Division of a nonzero by zero"));
  EXPECT_TRUE(has_text(lines, "index \"i\" from set \"S2\", value \"1\" (element 1)"));
  EXPECT_TRUE(has_text(lines, "index \"r\" from set \"S1\", value \"1\" (element 1)"));
  EXPECT_EQ(aritherror::errorrval1, 2.5f);
}

// The size counts and the assertion on them: it holds at the sizes of the data and fails when
// N(8) is not N(2) + N(6), stopping the run, or only warning when assertions warn.
TEST_F(FrameStatements, SizeCountsAndTheAssertionOnThem) {
  struct Case {
    std::int32_t n8;
    char doasch;
    bool fails;
  };
  for (const Case c : {Case{7, 'y', false}, Case{8, 'y', true}, Case{8, 'w', false}}) {
    set_size(8, c.n8);
    kgbas1::doasch = c.doasch;
    e_.clear();
    records({26, 28, 30, 31});
    start();
    s00001(NOLVAR_LEAD(y_), R("SIZE_TRAD"), e_);
    s00002(NOLVAR_LEAD(y_), R("SIZE_ENDW"), e_);
    s00003(NOLVAR_LEAD(y_), R("SIZE_DEMD"), e_);
    s00004(NOLVAR_LEAD(y_), R("SIZE_TRAD"), R("SIZE_ENDW"), R("SIZE_DEMD"), e_);
    const auto lines = stop();
    EXPECT_EQ(R("SIZE_TRAD")[0], 4.0f);
    EXPECT_EQ(R("SIZE_ENDW")[0], 3.0f);
    EXPECT_EQ(R("SIZE_DEMD")[0], static_cast<float>(c.n8));
    EXPECT_EQ(e_.substr(0, 1) == "E", c.fails) << c.n8 << c.doasch << " " << e_;
    if (c.fails) {
      EXPECT_TRUE(has_text(lines, "Assertion at line number 271 does not hold."));
      EXPECT_TRUE(has_line(lines, trace("S00004")));
      EXPECT_EQ(aritherror::currentigtp, "as");
      EXPECT_EQ(trim(aritherror::currentaction2), "at line 271 in the KAL file");
    } else {
      EXPECT_EQ(has_text(lines, "Assertion at line number 271 does not hold."), c.doasch == 'w');
      EXPECT_TRUE(all_read());
    }
  }
}

// The set formula writes 1 where C00007 is positive, else 0, at map 10's start; in the pass that
// places the maps it gives map 10 the next free start and the pool room for the superset, in any
// other pass it keeps the start it has.
TEST_F(FrameStatements, SetFormulaFlagsTheElementsWithAPositiveCondition) {
  I("C00007")[0] = 2, I("C00007")[1] = 0, I("C00007")[2] = -1;
  struct Case {
    std::int32_t prelim;
    std::int32_t start;  // map 10's start afterwards
  };
  const std::int32_t used = dvinc6::DSSMP, kept = dvinc5::SSMPST(10);
  kgtpsi(1) = used;
  kgtpsi(2) = 1;
  for (const Case c : {Case{0, kept}, Case{1, used + 1}}) {
    kgprei(2) = c.prelim;
    records({40});
    s00008(NOLVAR_LEAD(y_), I("C00007"), e_);
    ASSERT_EQ(trim(e_), "");
    EXPECT_EQ(dvinc5::SSMPST(10), c.start);
    EXPECT_GE(dvinc6::DSSMP, c.start + 2);
    EXPECT_EQ(dvinc6::SSMP(c.start), 1);
    EXPECT_EQ(dvinc6::SSMP(c.start + 1), 0);
    EXPECT_EQ(dvinc6::SSMP(c.start + 2), 0);
    EXPECT_EQ(kgtpsi(1), used);  // the set statement advances the used length, not the formula
    EXPECT_EQ(aritherror::currentigtp, "st");
    EXPECT_TRUE(all_read());
  }
}

// A do flag "n": nothing is computed and the records are still read past; a count over an
// empty set is 0; an element placed through the map of an empty subset stops the run.
TEST_F(FrameStatements, SkippedFormulasEmptySetsAndAnEmptyPlacingSubset) {
  R("GSIZE_EBL")[0] = 5.0f;
  records({372});
  s00059(NOLVAR_LEAD(n_), R("GSIZE_EBL"), e_);
  EXPECT_EQ(trim(e_), "");
  EXPECT_EQ(R("GSIZE_EBL")[0], 5.0f);
  EXPECT_TRUE(all_read());

  set_size(23, 0);
  records({372});
  s00059(NOLVAR_LEAD(y_), R("GSIZE_EBL"), e_);
  EXPECT_EQ(trim(e_), "");
  EXPECT_EQ(bits(R("GSIZE_EBL")[0]), bits(0.0f));

  const auto before = values("VGA");
  set_size(24, 0);
  records({376});
  start();
  s00061(NOLVAR_LEAD(y_), R("VGA"), R("VGAE"), e_);
  const auto lines = stop();
  EXPECT_EQ(trim(e_).rfind("E-Set 'S24' has no element 1", 0), 0u) << e_;
  EXPECT_TRUE(has_line(lines, trace("S00061")));
  EXPECT_EQ(values("VGA"), before);
}

// The nests' shares test the composite element of their nest's total, placed through the map of
// its one-element subset, in the condition of their loops: with that subset empty the statement
// stops before its loops (it would read another subset's map entry) and writes nothing.
TEST_F(FrameStatements, ShareConditionsOnAnEmptyPlacingSubset) {
  using Routine = void (*)(const program_groups::StatementArgs&, float*, float*, float*, float&, float&,
                           std::string&);
  struct Case {
    std::int32_t statement, subset;
    Routine routine;
    const char *total, *size, *share, *trace;
  };
  const Case cases[] = {
      {383, 24, s00066, "VGGE", "GSIZE_EBL", "GSHEBL", "S00066"},
      {406, 27, s00075, "VGGE", "GSIZE_EPP", "GSHEPP", "S00075"},
      {427, 29, s00084, "VGGE", "GSIZE_EGEN", "GSHEGEN", "S00084"},
      {556, 24, s00115, "VGPE", "PSIZE_EBL", "PSHEBL", "S00115"},
      {576, 27, s00124, "VGPE", "PSIZE_EPP", "PSHEPP", "S00124"},
      {596, 29, s00133, "VGPE", "PSIZE_EGEN", "PSHEGEN", "S00133"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    e_.clear();
    set_size(c.subset, 0);
    std::fill_n(R(c.total), count(c.total), 0.0f);
    R(c.size)[0] = 2.0f;
    const auto before = values(c.share);
    records({c.statement});
    start();
    c.routine(NOLVAR_LEAD(y_), R(c.total), R(c.size), R(c.share), dvinc1::zdzval, dvinc1::ndzval, e_);
    const auto lines = stop();
    const std::string want = "E-Set 'S" + std::to_string(c.subset) + "' has no element 1 to place";
    EXPECT_EQ(trim(e_).rfind(want, 0), 0u) << e_;
    EXPECT_TRUE(has_line(lines, trace(c.trace)));
    EXPECT_EQ(values(c.share), before);
  }
}

// An integer overflow stays set: the checks before and after the formula both report it, and the
// formula's own count is still made.
TEST_F(FrameStatements, IntegerOverflowIsReportedUntilCleared) {
  ovbas1::arithmeticproblemfatal = 0;
  ovbas1::intarithproblem = 1;
  const std::int32_t before = ovbas1::numberarithmeticproblemsfound;
  records({372});
  start();
  s00059(NOLVAR_LEAD(y_), R("GSIZE_EBL"), e_);
  const auto lines = stop();
  EXPECT_EQ(e_.substr(0, 23), "W-Arithmetic problem - ");
  EXPECT_TRUE(has_text(lines, "integer overflow"));
  EXPECT_TRUE(has_text(lines, "before calculating formula for coefficient \"GSIZE_EBL\""));
  EXPECT_EQ(ovbas1::numberarithmeticproblemsfound, before + 2);
  EXPECT_EQ(ovbas1::intarithproblem, 1);
  EXPECT_EQ(R("GSIZE_EBL")[0], 7.0f);
  EXPECT_TRUE(all_read());
  ovbas1::intarithproblem = 0;
}

}  // namespace
}  // namespace nolvar_test
