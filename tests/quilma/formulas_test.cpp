// quilma's generated statement routines against a second transcription written here from the
// model's formulas: plain loops in double, each running total and each part of a guarded
// division rounded to single between steps, compared bit for bit on random data; the guarded
// divisions, the forbidden division's record and the sign rule element by element.
#include <cfenv>
#include <cmath>
#include <limits>

#include "quilma_fixture.h"
#include "statements/arith_report.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace quilma_test {
namespace {

class Formulas : public QuilmaTables {
 protected:
  // A running total over p = 1..n of term(p), rounded to single at every step.
  template <class F>
  float total(std::int64_t n, F term) {
    float t = 0.0f;
    for (std::int64_t p = 1; p <= n; ++p) t = static_cast<float>(static_cast<double>(t) + term(p));
    return t;
  }
  double d(float v) { return static_cast<double>(v); }
  void expect_same(float got, double want, const char* what) {
    EXPECT_EQ(bits(got), bits(static_cast<float>(want))) << what << " " << got << " " << static_cast<float>(want);
  }
};

TEST_F(Formulas, AgreeWithASecondTranscriptionOnRandomData) {
  for (std::uint32_t seed : {1u, 2u}) {
    tables(distinct_sizes(), seed);
    allocate(0.0f);
    randomise(seed * 31);
    ASSERT_EQ(run_to(115), "");
    for (std::int64_t i = 1; i <= z(1); ++i) {
      for (std::int64_t j = 1; j <= z(2); ++j) {
        // CO2: two sums over set 8 completed first, then the four coefficients left to right.
        const float s1 = total(z(8), [&](std::int64_t p) { return d(at(26, {j, p, i})); });
        const float s2 = total(z(8), [&](std::int64_t p) { return d(at(27, {j, p, i})); });
        expect_same(at(32, {i, j}), d(s1) + s2 + at(28, {j, i}) + at(29, {j, i}) + at(30, {j, i}) + at(31, {j, i}), "CO2");
        // SUFFICIENCY: the denominator rounded before the division.
        const float den = static_cast<float>(d(at(46, {j, i})) + total(z(1), [&](std::int64_t p) { return d(at(21, {j, p, i})); }));
        const float num = at(47, {map(9, map(3, j)), i});
        expect_same(at(60, {j, i}), num / den, "SUFFICIENCY");
      }
      // VEXPORTS: each step of the second sum adds the inner total and then c00013, rounding once.
      const float t1 = total(z(1), [&](std::int64_t p) { return d(total(z(4), [&](std::int64_t q) { return d(at(22, {map(2, q), i, p})); })); });
      float t2 = 0.0f;
      for (std::int64_t s = 1; s <= z(3); ++s) {
        const float inner = total(z(1), [&](std::int64_t t) { return d(at(22, {map(1, s), i, t})); });
        t2 = static_cast<float>(d(t2) + inner + at(13, {s, i}));
      }
      expect_same(at(42, {i}), d(t1) + t2, "VEXPORTS");
      // GDPEXP's fifth element: the sign of VIMPORTS flipped.
      EXPECT_EQ(bits(at(44, {i, 5})), bits(at(43, {i})) ^ 0x80000000u);
      // SURPLUS: twelve sums, then the rank-1 coefficients and the product, left to right.
      auto diff2 = [&](std::int32_t a, std::int32_t b) {
        return total(z(2), [&](std::int64_t p) { return d(at(a, {p, i})) - d(at(b, {p, i})); });
      };
      auto diff3 = [&](std::int32_t a, std::int32_t b) {
        return total(z(8), [&](std::int64_t q) {
          return d(total(z(2), [&](std::int64_t p) { return d(at(a, {p, q, i})) - d(at(b, {p, q, i})); }));
        });
      };
      const float sums[12] = {
          total(z(6), [&](std::int64_t p) { return d(at(38, {map(7, map(5, p)), i})); }),
          total(z(10), [&](std::int64_t p) { return d(at(47, {p, i})) - d(at(38, {p, i})); }),
          total(z(8), [&](std::int64_t q) {
            return d(total(z(6), [&](std::int64_t p) { return d(at(37, {map(5, p), q, i})) - d(at(14, {p, q, i})); }));
          }),
          diff2(6, 17), diff2(7, 18), diff2(8, 19), diff2(9, 20), diff3(4, 15), diff3(5, 16),
          total(z(1), [&](std::int64_t s) {
            return d(total(z(2), [&](std::int64_t p) { return d(at(22, {p, i, s})) - d(at(12, {p, i, s})); }));
          }),
          total(z(1), [&](std::int64_t s) {
            return d(total(z(2), [&](std::int64_t p) { return d(at(21, {p, s, i})) - d(at(23, {p, s, i})); }));
          }),
          total(z(2), [&](std::int64_t p) { return d(at(35, {p, i})) + d(at(40, {p, i})); })};
      double v = d(sums[0]) - at(11, {i});
      for (int k = 1; k <= 10; ++k) v += sums[k];
      v = v - sums[11] - at(3, {i}) + (d(at(25, {i})) - at(33, {i})) * at(34, {i});
      expect_same(at(75, {i}), v, "SURPLUS");
      // rTO: 100 * (q - 1) with q the single-precision quotient.
      for (std::int64_t n = 1; n <= z(10); ++n)
        expect_same(at(64, {n, i}), 100.0 * (d(at(38, {n, i}) / at(47, {n, i})) - 1.0), "rTO");
    }
    for (std::int64_t i = 1; i <= z(1); ++i) {
      // NETAXES: ten totals, each step of a difference rounded once, then added left to right.
      auto diff2 = [&](std::int32_t a, std::int32_t b) {
        return total(z(2), [&](std::int64_t p) { return d(at(a, {p, i})) - d(at(b, {p, i})); });
      };
      auto diff3 = [&](std::int32_t a, std::int32_t b) {
        return total(z(8), [&](std::int64_t q) {
          return d(total(z(2), [&](std::int64_t p) { return d(at(a, {p, q, i})) - d(at(b, {p, q, i})); }));
        });
      };
      const float terms[10] = {
          total(z(10), [&](std::int64_t p) { return d(at(47, {p, i})) - d(at(38, {p, i})); }),
          total(z(8), [&](std::int64_t q) {
            return d(total(z(6), [&](std::int64_t p) { return d(at(37, {map(5, p), q, i})) - d(at(14, {p, q, i})); }));
          }),
          diff2(6, 17), diff2(7, 18), diff2(8, 19), diff2(9, 20), diff3(4, 15), diff3(5, 16),
          total(z(1), [&](std::int64_t s) {
            return d(total(z(2), [&](std::int64_t p) { return d(at(22, {p, i, s})) - d(at(12, {p, i, s})); }));
          }),
          total(z(1), [&](std::int64_t s) {
            return d(total(z(2), [&](std::int64_t p) { return d(at(21, {p, s, i})) - d(at(23, {p, s, i})); }));
          })};
      double netaxes = 0.0;
      for (float t : terms) netaxes += t;
      expect_same(at(48, {i}), netaxes, "NETAXES");
      // CO2T and CHKMKTCLIMP.
      expect_same(at(33, {i}), total(z(2), [&](std::int64_t p) { return d(at(32, {i, p})); }), "CO2T");
      for (std::int64_t j = 1; j <= z(2); ++j) {
        const float a = total(z(1), [&](std::int64_t p) { return d(at(21, {j, p, i})); });
        const float b = total(z(8), [&](std::int64_t q) { return d(at(15, {j, q, i})); });
        expect_same(at(74, {j, i}), d(a) - b - at(17, {j, i}) - at(19, {j, i}), "CHKMKTCLIMP");
        // CURRENTACCT's third block: one value over set 2.
        expect_same(at(52, {i, 3, j}), (d(at(25, {i})) - at(33, {i})) * at(34, {i}), "CURRENTACCT");
      }
      // VOM through the chain of subsets 1, 3 and 9: VDM, then the sum, then c00013.
      for (std::int64_t k = 1; k <= z(3); ++k) {
        const float t = total(z(1), [&](std::int64_t p) { return d(at(12, {map(1, k), i, p})); });
        const std::int32_t row = map(9, map(3, map(1, k)));
        bool later = false;  // a later block of VOM may write the same row
        for (std::int64_t n = 1; n <= z(4); ++n) later = later || map(9, map(3, map(2, n))) == row;
        for (std::int64_t n = 1; n <= z(5); ++n) later = later || map(9, map(4, n)) == row;
        if (!later) expect_same(at(47, {row, i}), d(at(46, {map(1, k), i})) + t + at(13, {k, i}), "VOM");
      }
      // rTF: the numerator from row m5(p) of VFA.
      for (std::int64_t j = 1; j <= z(8); ++j)
        for (std::int64_t p = 1; p <= z(6); ++p)
          expect_same(at(65, {p, j, i}), 100.0 * (d(at(37, {map(5, p), j, i}) / at(14, {p, j, i})) - 1.0), "rTF");
    }
    // CHKTRANS_S: the total of c00024, fourth index outermost, less the total of VSTT.
    const float t24 = total(z(1), [&](std::int64_t s) {
      return d(total(z(1), [&](std::int64_t t) {
        return d(total(z(2), [&](std::int64_t q) {
          return d(total(z(3), [&](std::int64_t p) { return d(at(24, {p, q, t, s})); }));
        }));
      }));
    });
    const float tstt = total(z(1), [&](std::int64_t t) {
      return d(total(z(2), [&](std::int64_t q) { return d(at(78, {q, t})); }));
    });
    expect_same(at(79, {1}), d(t24) - tstt, "CHKTRANS_S");
    // Check sums: absolute values, one running total per level; SUMIMBALS rounded once.
    const float strd = total(z(1), [&](std::int64_t s) {
      return d(total(z(1), [&](std::int64_t q) {
        return d(total(z(2), [&](std::int64_t p) { return std::fabs(d(at(77, {p, q, s}))); }));
      }));
    });
    expect_same(at(81, {1}), strd, "SUMTRANS_D");
    expect_same(at(80, {1}), std::fabs(d(at(79, {1}))), "SUMTRANS_S");
    expect_same(at(84, {1}), d(at(80, {1})) + at(81, {1}) + at(82, {1}) + at(83, {1}), "SUMIMBALS");
    // The last sign formula of SIGNTRR reads c00023.
    for (std::int64_t k = 1; k <= z(1); ++k)
      for (std::int64_t i = 1; i <= z(2); ++i) EXPECT_EQ(at(92, {i, 1, k}), at(23, {i, 1, k}) < 0.0f ? 1.0f : 0.0f);
  }
}

TEST_F(Formulas, GuardedRatioTakesTheDefaults) {
  tables(distinct_sizes(), 5);
  allocate(0.0f);
  randomise(9);
  // SUFFICIENCY at (1,1): 0/0, (2,1): nonzero/0, (3,1): NaN/0, (4,1): nonzero/-0, (1,2): 1/NaN.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ASSERT_EQ(run_to(53), "");
  struct Case {
    std::int64_t i, j;
    float num, den;
    float want;
  };
  dvinc1::zdzval = 7.0f;
  dvinc1::ndzval = 11.0f;
  const std::vector<Case> cases = {{1, 1, 0.0f, 0.0f, 7.0f}, {2, 1, 2.0f, 0.0f, 11.0f}, {3, 1, nan, 0.0f, 11.0f},
                                   {4, 1, 3.0f, -0.0f, 11.0f}, {1, 2, -0.0f, -0.0f, 7.0f}, {2, 2, 1.0f, nan, nan}};
  for (const Case& x : cases) {
    at(47, {map(9, map(3, x.i)), x.j}) = x.num;
    at(46, {x.i, x.j}) = x.den;
    for (std::int64_t p = 1; p <= z(1); ++p) at(21, {x.i, p, x.j}) = 0.0f;
  }
  dvinc1::ECHO1 = 1;
  start();
  const std::string e = only(54);
  std::string out;
  for (const std::string& l : stop()) out += l + "\n";
  EXPECT_EQ(e.substr(0, 1) == "E", false) << e;
  // The counts of both kinds of zero divisor.
  EXPECT_NE(out.find("(Number of ZERO DIVIDED BY ZERO operations was 2.)"), std::string::npos) << out;
  EXPECT_NE(out.find("< Number of NONZERO DIVIDED BY ZERO operations was 3. >"), std::string::npos) << out;
  for (const Case& x : cases) {
    const float got = at(60, {x.i, x.j});
    if (std::isnan(x.want)) EXPECT_TRUE(std::isnan(got)) << x.i << "," << x.j;
    else EXPECT_EQ(got, x.want) << x.i << "," << x.j;
  }
}

TEST_F(Formulas, ForbiddenDivisionIsRecordedInnermostFirst) {
  tables(distinct_sizes(), 3);
  allocate(1.0f);
  ASSERT_EQ(run_to(70), "");
  dvinc1::zdzval = 1.0f;
  // rTO: 0/0 at (2,1) gives 100 * (1 - 1); nonzero/0 at (3,2) and (1,3): the first in loop
  // order, the lower set-1 index, is the one recorded.
  at(38, {2, 1}) = 0.0f, at(47, {2, 1}) = 0.0f;
  at(38, {3, 2}) = 5.0f, at(47, {3, 2}) = 0.0f;
  at(38, {1, 3}) = 6.0f, at(47, {1, 3}) = 0.0f;
  // The report also writes the values of the coefficients involved; not looked at here.
  kgierio::write_values = [](std::string_view, std::string_view, std::int32_t, std::int32_t, std::string_view,
                             std::string_view, std::string&) {};
  EXPECT_EQ(trim(only(71)), "E-Unexpected division of nonzero by zero");
  EXPECT_EQ(aritherror::numactiveind, 2);
  EXPECT_EQ(aritherror::errordivno, 1);
  EXPECT_EQ(aritherror::errorindval[0], 3);
  EXPECT_EQ(aritherror::errorindval[1], 2);
  EXPECT_EQ(aritherror::errorindsetno[0], 10);
  EXPECT_EQ(aritherror::errorindsetno[1], 1);
  EXPECT_EQ(trim(aritherror::errorindname[0]), "i");
  EXPECT_EQ(trim(aritherror::errorindname[1]), "r");
  EXPECT_EQ(aritherror::errorrval1, 5.0f);
  EXPECT_EQ(bits(at(64, {2, 1})), bits(0.0f));
  EXPECT_EQ(bits(at(64, {3, 2})), bits(0.0f));
  EXPECT_EQ(bits(at(64, {1, 3})), bits(0.0f));
}

TEST_F(Formulas, SignRule) {
  tables(distinct_sizes(), 4);
  allocate(0.0f);
  ASSERT_EQ(run_to(92), "");
  // SIGNER from c00001: negative values of any size give 1; zeros of either sign, positives and
  // a NaN give +0.
  struct Case {
    float in, want;
  };
  const std::vector<Case> cases = {{-1.0f, 1.0f}, {-std::numeric_limits<float>::denorm_min(), 1.0f},
                                   {-0.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f},
                                   {-std::numeric_limits<float>::infinity(), 1.0f}};
  ASSERT_GE(z(6) * z(1), static_cast<std::int64_t>(cases.size()));
  for (std::size_t k = 0; k < cases.size(); ++k) c(1)[k] = cases[k].in;
  const std::string e = only(93);
  EXPECT_EQ(e.substr(0, 1) == "E", false) << e;
  for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(bits(c(86)[k]), bits(cases[k].want)) << k;
  // A NaN input gives +0, and the check after the formula reports an invalid operation (here as
  // a warning, arithmetic problems not being fatal).
  ovbas1::arithmeticproblemfatal = 0;
  c(1)[0] = std::numeric_limits<float>::quiet_NaN();
  kgierio::write_values = [](std::string_view, std::string_view, std::int32_t, std::int32_t, std::string_view,
                             std::string_view, std::string&) {};
  const std::string e2 = only(93);
  EXPECT_EQ(e2.substr(0, 2), "W-");
  EXPECT_NE(e2.find("invalid operation"), std::string::npos) << e2;
  EXPECT_EQ(bits(c(86)[0]), bits(0.0f));
}

TEST_F(Formulas, EmptySetsGiveZeroSumsAndWriteNothing) {
  auto sizes = distinct_sizes();
  sizes[8] = 0;  // set 8: the sums of CO2 and the first block of VOM are +0
  tables(sizes, 6);
  allocate(-5.0f);
  randomise(2);
  ASSERT_EQ(run_to(24), "");
  for (std::int64_t i = 1; i <= z(1); ++i)
    for (std::int64_t j = 1; j <= z(2); ++j)
      expect_same(at(32, {i, j}), d(0.0f) + 0.0f + at(28, {j, i}) + at(29, {j, i}) + at(30, {j, i}) + at(31, {j, i}), "CO2");
  for (std::int64_t j = 1; j <= z(1); ++j)
    for (std::int64_t i = 1; i <= z(6); ++i) EXPECT_EQ(bits(at(47, {map(7, map(5, i)), j})), bits(0.0f));
  // VFA is over set 8 too: it has no elements to write.
  EXPECT_TRUE(c(37).empty());
}

}  // namespace
}  // namespace quilma_test
