// Every one of quilma's 115 formulas against a second transcription written here: the formulas
// run one at a time, in model order, and before each the coefficients are copied; the table
// below then computes, from that copy alone, what the formula must leave in every coefficient
// (its own blocks written, all else unchanged), with plain loops in double, each running total
// and each part of a division rounded to single between steps. Compared bit for bit.
#include <cmath>
#include <functional>

#include "quilma_fixture.h"
#include "tables/coefficient_tables.h"

namespace quilma_test {
namespace {

using Index = std::initializer_list<std::int64_t>;

class FormulaTable : public QuilmaTables {
 protected:
  // The coefficients before the formula, and what they must be after it.
  std::vector<std::vector<float>> before_, want_;

  float& element(std::vector<std::vector<float>>& arrays, std::int32_t n, Index index) {
    const CoefShape& s = quilma_storage::shapes[n - 1];
    std::int64_t off = 0, stride = 1, k = 0;
    for (std::int64_t x : index) {
      const CoefDim& dim = s.dims[static_cast<std::size_t>(k++)];
      EXPECT_GE(x, 1) << n;
      off += (x - 1) * stride;
      stride *= dim.fixed != 0 ? dim.fixed : z(dim.set);
    }
    return arrays[static_cast<std::size_t>(n - 1)].at(static_cast<std::size_t>(off));
  }
  // Value of coefficient n before the formula, widened.
  double v(std::int32_t n, Index index) { return static_cast<double>(element(before_, n, index)); }
  float f(std::int32_t n, Index index) { return element(before_, n, index); }
  // The element the formula must leave.
  float& w(std::int32_t n, Index index) { return element(want_, n, index); }
  static float one(double x) { return static_cast<float>(x); }

  // A running total over p = 1..size of set, each step rounded once.
  float sum(std::int32_t set, const std::function<double(std::int64_t)>& term) {
    float t = 0.0f;
    for (std::int64_t p = 1; p <= z(set); ++p) t = one(static_cast<double>(t) + term(p));
    return t;
  }
  // The same where a step applies several operands to the total before it is rounded.
  float steps(std::int32_t set, const std::function<double(double, std::int64_t)>& step) {
    float t = 0.0f;
    for (std::int64_t p = 1; p <= z(set); ++p) t = one(step(static_cast<double>(t), p));
    return t;
  }
  void loop(std::int32_t a, const std::function<void(std::int64_t)>& body) {
    for (std::int64_t x = 1; x <= z(a); ++x) body(x);
  }
  void loop(std::int32_t a, std::int32_t b, const std::function<void(std::int64_t, std::int64_t)>& body) {
    for (std::int64_t x = 1; x <= z(a); ++x)
      for (std::int64_t y = 1; y <= z(b); ++y) body(x, y);
  }
  void loop(std::int32_t a, std::int32_t b, std::int32_t c,
            const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& body) {
    for (std::int64_t x = 1; x <= z(a); ++x)
      for (std::int64_t y = 1; y <= z(b); ++y)
        for (std::int64_t t = 1; t <= z(c); ++t) body(x, y, t);
  }
  // A guarded quotient: both parts already single. Counts the zero divisors seen.
  float guarded(float num, float den, bool allow_nonzero) {
    if (den != 0.0f || std::isnan(den)) return one(static_cast<double>(num) / den);
    if (num == 0.0f) return ++zero_by_zero_, dvinc1::zdzval;
    EXPECT_TRUE(allow_nonzero) << "the data would stop the run";
    return ++nonzero_by_zero_, allow_nonzero ? dvinc1::ndzval : 1.0f;
  }
  std::int32_t zero_by_zero_ = 0, nonzero_by_zero_ = 0;
  // Changes to the data just before formula k runs.
  std::function<void(std::int32_t)> before_formula_;

  // Each family, written once, in the loop order its formulas share (outermost first).
  // target(i,j,k[,fixed...]) = a(i,j,k) - b(i,j,k) (b 0: a copy), over set 1, set 1 or 8, set 2.
  void block3(std::int32_t target, std::int32_t mid, std::int32_t a, std::int32_t b, std::int64_t fixed) {
    loop(1, mid, 2, [&](std::int64_t k, std::int64_t j, std::int64_t i) {
      float& out = fixed ? w(target, {i, j, k, fixed}) : w(target, {i, j, k});
      out = b ? one(v(a, {i, j, k}) - v(b, {i, j, k})) : f(a, {i, j, k});
    });
  }
  void block2(std::int32_t target, std::int32_t a, std::int32_t b, std::int64_t f1, std::int64_t f2) {
    loop(1, 2, [&](std::int64_t j, std::int64_t i) {
      w(target, {i, j, f1, f2}) = b ? one(v(a, {i, j}) - v(b, {i, j})) : f(a, {i, j});
    });
  }
  // NVFA rows through subset n (5 from set 6, 6 from set 2): a - b, a copy, or zero (a 0).
  void nvfa(std::int32_t n, std::int32_t a, std::int32_t b, std::int64_t e19, std::int64_t e18) {
    loop(1, 8, n == 5 ? 6 : 2, [&](std::int64_t k, std::int64_t j, std::int64_t i) {
      w(61, {map(n, i), j, k, e19, e18}) =
          a == 0 ? 0.0f : b ? one(v(a, {i, j, k}) - v(b, {i, j, k})) : f(a, {i, j, k});
    });
  }
  // A rate: 100 * (q - 1), q the single quotient of num over den at the same place.
  void rate2(std::int32_t target, std::int32_t row_set, std::int32_t num, std::int32_t den) {
    loop(1, row_set, [&](std::int64_t j, std::int64_t i) {
      w(target, {i, j}) = one(100.0 * (static_cast<double>(guarded(f(num, {i, j}), f(den, {i, j}), false)) - 1.0));
    });
  }
  void rate3(std::int32_t target, std::int32_t mid, std::int32_t num, std::int32_t den) {
    loop(1, mid, 2, [&](std::int64_t k, std::int64_t j, std::int64_t i) {
      w(target, {i, j, k}) =
          one(100.0 * (static_cast<double>(guarded(f(num, {i, j, k}), f(den, {i, j, k}), false)) - 1.0));
    });
  }
  // A sign indicator: every element, from the element of the input at the same place.
  void sign(std::int32_t target, std::int32_t input) {
    auto& out = want_[static_cast<std::size_t>(target - 1)];
    const auto& in = before_[static_cast<std::size_t>(input - 1)];
    ASSERT_EQ(out.size(), in.size()) << target;
    for (std::size_t x = 0; x < in.size(); ++x) out[x] = in[x] < 0.0f ? 1.0f : 0.0f;
  }
  // sum(p in set 2: a(p,i) - b(p,i)) and sum(q in set 8 or 1: sum(p in set 2: ...)).
  float diff2(std::int64_t i, std::int32_t a, std::int32_t b) {
    return steps(2, [&](double t, std::int64_t p) { return t + v(a, {p, i}) - v(b, {p, i}); });
  }
  float diff3(std::int64_t i, std::int32_t a, std::int32_t b) {
    return sum(8, [&](std::int64_t q) {
      return steps(2, [&](double t, std::int64_t p) { return t + v(a, {p, q, i}) - v(b, {p, q, i}); });
    });
  }
  // Terms 2 to 11 of SURPLUS, which are the ten terms of NETAXES.
  std::array<float, 10> tax_terms(std::int64_t i) {
    return {steps(10, [&](double t, std::int64_t p) { return t + v(47, {p, i}) - v(38, {p, i}); }),
            sum(8, [&](std::int64_t q) {
              return steps(6, [&](double t, std::int64_t p) { return t + v(37, {map(5, p), q, i}) - v(14, {p, q, i}); });
            }),
            diff2(i, 6, 17), diff2(i, 7, 18), diff2(i, 8, 19), diff2(i, 9, 20), diff3(i, 4, 15), diff3(i, 5, 16),
            sum(1, [&](std::int64_t s) {
              return steps(2, [&](double t, std::int64_t p) { return t + v(22, {p, i, s}) - v(12, {p, i, s}); });
            }),
            sum(1, [&](std::int64_t s) {
              return steps(2, [&](double t, std::int64_t p) { return t + v(21, {p, s, i}) - v(23, {p, s, i}); });
            })};
  }

  // What formula k does to want_, from before_ alone.
  void transcribe(std::int32_t k) {
    switch (k) {
      case 1:  // CO2
        return loop(1, 2, [&](std::int64_t i, std::int64_t j) {
          const float s1 = sum(8, [&](std::int64_t p) { return v(26, {j, p, i}); });
          const float s2 = sum(8, [&](std::int64_t p) { return v(27, {j, p, i}); });
          w(32, {i, j}) = one(static_cast<double>(s1) + s2 + v(28, {j, i}) + v(29, {j, i}) + v(30, {j, i}) + v(31, {j, i}));
        });
      case 2:  // CO2T
        return loop(1, [&](std::int64_t i) { w(33, {i}) = sum(2, [&](std::int64_t p) { return v(32, {i, p}); }); });
      case 3:  // VPA
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) { w(35, {i, j}) = one(v(6, {i, j}) + v(7, {i, j})); });
      case 4:  // PRIVEXP
        return loop(1, [&](std::int64_t i) { w(36, {i}) = sum(2, [&](std::int64_t p) { return v(35, {p, i}); }); });
      case 5:  // VFA from set 6
        return loop(1, 8, 6, [&](std::int64_t k3, std::int64_t j, std::int64_t i) {
          w(37, {map(5, i), j, k3}) = f(2, {i, j, k3});
        });
      case 6:  // VFA from set 2
        return loop(1, 8, 2, [&](std::int64_t k3, std::int64_t j, std::int64_t i) {
          w(37, {map(6, i), j, k3}) = one(v(4, {i, j, k3}) + v(5, {i, j, k3}));
        });
      case 7:  // VOA from set 6
        return loop(1, 6, [&](std::int64_t j, std::int64_t i) { w(38, {map(7, map(5, i)), j}) = f(1, {i, j}); });
      case 8:  // VOA from set 8
        return loop(1, 8, [&](std::int64_t j, std::int64_t i) {
          w(38, {map(9, i), j}) = sum(9, [&](std::int64_t p) { return v(37, {p, i, j}); });
        });
      case 9:  // REGINV
        return loop(1, [&](std::int64_t i) {
          w(39, {i}) = sum(5, [&](std::int64_t p) { return v(38, {map(9, map(4, p)), i}); });
        });
      case 10:  // VGA
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) { w(40, {i, j}) = one(v(8, {i, j}) + v(9, {i, j})); });
      case 11:  // GOVEXP
        return loop(1, [&](std::int64_t i) { w(41, {i}) = sum(2, [&](std::int64_t p) { return v(40, {p, i}); }); });
      case 12:  // VEXPORTS
        return loop(1, [&](std::int64_t i) {
          const float t1 = sum(1, [&](std::int64_t p) { return sum(4, [&](std::int64_t q) { return v(22, {map(2, q), i, p}); }); });
          // Each step adds the inner total, then c00013, rounding once.
          const float t2 = steps(3, [&](double t, std::int64_t s) {
            return t + sum(1, [&](std::int64_t r) { return v(22, {map(1, s), i, r}); }) + v(13, {s, i});
          });
          w(42, {i}) = one(static_cast<double>(t1) + t2);
        });
      case 13:  // VIMPORTS
        return loop(1, [&](std::int64_t i) {
          w(43, {i}) = sum(1, [&](std::int64_t p) { return sum(2, [&](std::int64_t q) { return v(23, {q, p, i}); }); });
        });
      case 14: case 15: case 16: case 17: case 18: {  // GDPEXP, elements 1 to 5 of set 11
        static constexpr std::int32_t from[5] = {36, 39, 41, 42, 43};
        const std::int64_t e = k - 13;
        return loop(1, [&](std::int64_t i) {
          w(44, {i, e}) = e == 5 ? -f(from[e - 1], {i}) : f(from[e - 1], {i});
        });
      }
      case 19:  // NETFACTINC
        return loop(1, [&](std::int64_t i) {
          w(45, {i}) = one(static_cast<double>(sum(6, [&](std::int64_t p) { return v(38, {map(7, map(5, p)), i}); })) - v(11, {i}));
        });
      case 20:  // VDM
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) {
          const float t = sum(8, [&](std::int64_t p) { return v(16, {i, p, j}); });
          w(46, {i, j}) = one(v(18, {i, j}) + v(20, {i, j}) + t);
        });
      case 21:  // VOM through subsets 5 and 7
        return loop(1, 6, [&](std::int64_t j, std::int64_t i) {
          w(47, {map(7, map(5, i)), j}) = sum(8, [&](std::int64_t p) { return v(14, {i, p, j}); });
        });
      case 22:  // VOM through subsets 1, 3 and 9
        return loop(1, 3, [&](std::int64_t j, std::int64_t i) {
          const std::int64_t r = map(1, i);
          const float t = sum(1, [&](std::int64_t p) { return v(12, {r, j, p}); });
          w(47, {map(9, map(3, r)), j}) = one(v(46, {r, j}) + t + v(13, {i, j}));
        });
      case 23:  // VOM through subsets 2, 3 and 9
        return loop(1, 4, [&](std::int64_t j, std::int64_t i) {
          const std::int64_t r = map(2, i);
          const float t = sum(1, [&](std::int64_t p) { return v(12, {r, j, p}); });
          w(47, {map(9, map(3, r)), j}) = one(v(46, {r, j}) + t);
        });
      case 24:  // VOM copied from VOA through subsets 4 and 9
        return loop(1, 5, [&](std::int64_t j, std::int64_t i) {
          w(47, {map(9, map(4, i)), j}) = f(38, {map(9, map(4, i)), j});
        });
      case 25:  // NETAXES
        return loop(1, [&](std::int64_t i) {
          const std::array<float, 10> t = tax_terms(i);
          double x = t[0];
          for (std::size_t n = 1; n < t.size(); ++n) x += t[n];
          w(48, {i}) = one(x);
        });
      case 26: case 27: case 28: {  // GDPSRC, elements 1 to 3 of set 12
        static constexpr std::int32_t from[3] = {45, 48, 11};
        return loop(1, [&](std::int64_t i) { w(49, {i, k - 25}) = f(from[k - 26], {i}); });
      }
      case 29:  // NETINV
        return loop(1, [&](std::int64_t i) { w(50, {i}) = one(v(39, {i}) - v(11, {i})); });
      case 30:  // CAPITALACCT
        return loop(1, [&](std::int64_t i) { w(51, {i, 1}) = f(3, {i}); });
      case 31:
        return loop(1, [&](std::int64_t i) { w(51, {i, 2}) = -f(50, {i}); });
      case 32:  // CURRENTACCT, element 1 of set 14 through subset 1
        return loop(1, 3, [&](std::int64_t i, std::int64_t k3) {
          const float t = sum(1, [&](std::int64_t p) { return v(22, {map(1, k3), i, p}); });
          w(52, {i, 1, map(1, k3)}) = one(v(13, {k3, i}) + t);
        });
      case 33:  // through subset 2
        return loop(1, 4, [&](std::int64_t i, std::int64_t k3) {
          w(52, {i, 1, map(2, k3)}) = sum(1, [&](std::int64_t p) { return v(22, {map(2, k3), i, p}); });
        });
      case 34:
        return loop(1, 2, [&](std::int64_t i, std::int64_t k3) {
          w(52, {i, 2, k3}) = -sum(1, [&](std::int64_t p) { return v(23, {k3, p, i}); });
        });
      case 35:
        return loop(2, 1, [&](std::int64_t k3, std::int64_t i) {
          w(52, {i, 3, k3}) = one((v(25, {i}) - v(33, {i})) * v(34, {i}));
        });
      case 36: return block3(53, 1, 12, 0, 1);   // VALEXPORTS
      case 37: return block3(53, 1, 22, 12, 2);
      case 38: return block3(54, 1, 23, 0, 1);   // VALIMPORTS
      case 39: return block3(54, 1, 21, 23, 2);
      case 40: return block3(55, 1, 22, 0, 1);   // CIFFENDRO
      case 41: return block3(55, 1, 23, 22, 2);
      case 42:  // OUTDISP cleared
        return loop(1, 16, 2, [&](std::int64_t k3, std::int64_t j, std::int64_t i) { w(56, {i, j, k3}) = 0.0f; });
      case 43:
        return loop(1, 2, [&](std::int64_t k3, std::int64_t i) { w(56, {i, 1, k3}) = f(46, {i, k3}); });
      case 44:
        return loop(1, 3, [&](std::int64_t k3, std::int64_t i) { w(56, {map(1, i), 2, k3}) = f(13, {i, k3}); });
      case 45:
        return loop(1, 2, [&](std::int64_t k3, std::int64_t i) {
          w(56, {i, 3, k3}) = sum(1, [&](std::int64_t p) { return v(12, {i, k3, p}); });
        });
      case 46: case 47: case 48: case 49: case 50: case 51: {  // DOMSALESDISP and IMPSALESDISP
        const std::int32_t target = k <= 48 ? 57 : 58;
        const std::int64_t col = (k - 46) % 3 + 1;
        static constexpr std::int32_t from[6] = {16, 18, 20, 15, 17, 19};
        const std::int32_t a = from[k - 46];
        return loop(1, 2, [&](std::int64_t k3, std::int64_t i) {
          w(target, {i, col, k3}) = col == 1 ? sum(8, [&](std::int64_t p) { return v(a, {i, p, k3}); }) : f(a, {i, k3});
        });
      }
      case 52:  // VALOUTPUT
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) { w(59, {i, j, 1}) = f(38, {map(9, map(3, i)), j}); });
      case 53:
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) {
          const std::int64_t r = map(9, map(3, i));
          w(59, {i, j, 2}) = one(v(47, {r, j}) - v(38, {r, j}));
        });
      case 54:  // SUFFICIENCY, guarded, nonzero over zero allowed
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) {
          const float den = one(v(46, {i, j}) + sum(1, [&](std::int64_t p) { return v(21, {i, p, j}); }));
          w(60, {i, j}) = guarded(f(47, {map(9, map(3, i)), j}), den, true);
        });
      case 55: return nvfa(5, 14, 0, 1, 1);
      case 56: return nvfa(5, 0, 0, 2, 1);
      case 57: return nvfa(6, 16, 0, 1, 1);
      case 58: return nvfa(6, 15, 0, 2, 1);
      case 59: return nvfa(5, 2, 14, 1, 2);
      case 60: return nvfa(5, 0, 0, 2, 2);
      case 61: return nvfa(6, 5, 16, 1, 2);
      case 62: return nvfa(6, 4, 15, 2, 2);
      case 63: return block2(62, 18, 0, 1, 1);  // NVPA
      case 64: return block2(62, 17, 0, 2, 1);
      case 65: return block2(62, 7, 18, 1, 2);
      case 66: return block2(62, 6, 17, 2, 2);
      case 67: return block2(63, 20, 0, 1, 1);  // NVGA
      case 68: return block2(63, 19, 0, 2, 1);
      case 69: return block2(63, 9, 20, 1, 2);
      case 70: return block2(63, 8, 19, 2, 2);
      case 71: return rate2(64, 10, 38, 47);  // rTO
      case 72:  // rTF: the numerator from row m5(i) of VFA
        return loop(1, 8, 6, [&](std::int64_t k3, std::int64_t j, std::int64_t i) {
          w(65, {i, j, k3}) =
              one(100.0 * (static_cast<double>(guarded(f(37, {map(5, i), j, k3}), f(14, {i, j, k3}), false)) - 1.0));
        });
      case 73: return rate2(66, 2, 7, 18);
      case 74: return rate2(67, 2, 6, 17);
      case 75: return rate2(68, 2, 9, 20);
      case 76: return rate2(69, 2, 8, 19);
      case 77: return rate3(70, 8, 5, 16);
      case 78: return rate3(71, 8, 4, 15);
      case 79: return rate3(72, 1, 12, 22);
      case 80: return rate3(73, 1, 21, 23);
      case 81:  // CHKMKTCLIMP
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) {
          const float a = sum(1, [&](std::int64_t p) { return v(21, {i, p, j}); });
          const float b = sum(8, [&](std::int64_t q) { return v(15, {i, q, j}); });
          w(74, {i, j}) = one(static_cast<double>(a) - b - v(17, {i, j}) - v(19, {i, j}));
        });
      case 82:  // SURPLUS
        return loop(1, [&](std::int64_t i) {
          const float s1 = sum(6, [&](std::int64_t p) { return v(38, {map(7, map(5, p)), i}); });
          const std::array<float, 10> mid = tax_terms(i);
          const float s12 = steps(2, [&](double t, std::int64_t p) { return t + v(35, {p, i}) + v(40, {p, i}); });
          double x = static_cast<double>(s1) - v(11, {i});
          for (float t : mid) x += t;
          x = x - s12 - v(3, {i}) + (v(25, {i}) - v(33, {i})) * v(34, {i});
          w(75, {i}) = one(x);
        });
      case 83: return block3(76, 1, 23, 22, 0);  // VTWR_M
      case 84:  // CHKTRANS_D
        return loop(1, 1, 2, [&](std::int64_t k3, std::int64_t j, std::int64_t i) {
          w(77, {i, j, k3}) = one(v(76, {i, j, k3}) - sum(3, [&](std::int64_t p) { return v(24, {p, i, j, k3}); }));
        });
      case 85:  // VSTT
        return loop(1, 2, [&](std::int64_t j, std::int64_t i) { w(78, {i, j}) = 0.0f; });
      case 86:
        return loop(1, 3, [&](std::int64_t j, std::int64_t i) { w(78, {map(1, i), j}) = f(13, {i, j}); });
      case 87: {  // CHKTRANS_S
        const float a = sum(1, [&](std::int64_t s) {
          return sum(1, [&](std::int64_t t) {
            return sum(2, [&](std::int64_t q) { return sum(3, [&](std::int64_t p) { return v(24, {p, q, t, s}); }); });
          });
        });
        const float b = sum(1, [&](std::int64_t t) { return sum(2, [&](std::int64_t q) { return v(78, {q, t}); }); });
        w(79, {1}) = one(static_cast<double>(a) - b);
        return;
      }
      case 88: w(80, {1}) = std::fabs(f(79, {1})); return;
      case 89:
        w(81, {1}) = sum(1, [&](std::int64_t s) {
          return sum(1, [&](std::int64_t q) { return sum(2, [&](std::int64_t p) { return std::fabs(v(77, {p, q, s})); }); });
        });
        return;
      case 90: w(82, {1}) = sum(1, [&](std::int64_t p) { return std::fabs(v(75, {p})); }); return;
      case 91:
        w(83, {1}) = sum(1, [&](std::int64_t q) { return sum(2, [&](std::int64_t p) { return std::fabs(v(74, {p, q})); }); });
        return;
      case 92: w(84, {1}) = one(v(80, {1}) + v(81, {1}) + v(82, {1}) + v(83, {1})); return;
      default: break;
    }
    // The 23 sign indicators: target and input of statements 93 to 115.
    static constexpr std::array<std::array<std::int32_t, 2>, 23> signs = {{
        {86, 1},  {85, 2},  {90, 4},  {90, 5},  {91, 6},  {91, 7},  {91, 8},  {91, 9},
        {89, 10}, {89, 11}, {92, 12}, {87, 13}, {88, 24}, {85, 14}, {90, 15}, {90, 16},
        {91, 17}, {91, 18}, {91, 19}, {91, 20}, {92, 21}, {92, 22}, {92, 23},
    }};
    ASSERT_GE(k, 93);
    ASSERT_LE(k, 115);
    sign(signs[static_cast<std::size_t>(k - 93)][0], signs[static_cast<std::size_t>(k - 93)][1]);
  }

  // Runs the 115 formulas one by one on the current data, checking each against the table; on
  // data where every value differs, each formula must change some element.
  void check_all(bool every_formula_writes) {
    const std::int32_t u = formula_records();
    for (std::int32_t k = 1; k <= 115; ++k) {
      if (before_formula_) before_formula_(k);
      before_.clear();
      for (std::int32_t n = 1; n <= 92; ++n) before_.push_back(c(n));
      want_ = before_;
      std::string e;
      std::int32_t unit = u;
      quilma_model::formula_step(k, unit, e);
      ASSERT_EQ(e, "") << "formula " << k;
      transcribe(k);
      if (every_formula_writes) {
        EXPECT_NE(want_, before_) << "formula " << k << " changes nothing";
      }
      for (std::int32_t n = 1; n <= 92; ++n) {
        const auto& got = c(n);
        const auto& want = want_[static_cast<std::size_t>(n - 1)];
        ASSERT_EQ(got.size(), want.size());
        std::size_t bad = 0;
        for (std::size_t x = 0; x < got.size(); ++x)
          if (bits(got[x]) != bits(want[x]) && bad++ == 0)
            ADD_FAILURE() << "formula " << k << ", coefficient " << n << ", element " << x + 1 << ": " << got[x]
                          << " against " << want[x];
        EXPECT_EQ(bad, 0u) << "formula " << k << ", coefficient " << n;
      }
    }
  }
};

// Random data of either sign, on two sets of random subset maps (with positions that several
// elements share, so that the later writer of a block must win), and once with sets 1 to 10
// all of different sizes but smaller.
TEST_F(FormulaTable, EveryFormulaAgreesWithTheTranscription) {
  for (std::uint32_t seed : {1u, 7u}) {
    tables(distinct_sizes(), seed);
    allocate(0.0f);
    randomise(seed * 13);
    dvinc1::zdzval = 1.0f;
    dvinc1::ndzval = 0.0f;
    check_all(true);
  }
  auto sizes = distinct_sizes();
  for (int n = 1; n <= 10; ++n) sizes[static_cast<std::size_t>(n)] = 1 + n % 4;
  tables(sizes, 3);
  allocate(0.5f);
  randomise(5);
  check_all(true);
}

// A third of the values +-2^40, the rest between 2^-4 and 2^5: a small total plus 2^40 is then
// not exact even in double, and 2^40 cancels, so the grouping of each step (the running total
// first, then each operand in turn) and the point of every rounding show in the result.
TEST_F(FormulaTable, WideMagnitudesAgreeWithTheTranscription) {
  for (std::uint32_t seed : {2u, 9u}) {
    tables(distinct_sizes(), seed);
    allocate(0.0f);
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    for (CoefArray* a : quilma_storage::arrays)
      for (float& x : a->values)
        x = (g() % 3 == 0 ? 0x1p40f : std::ldexp(mantissa(g), static_cast<int>(g() % 9) - 4)) *
            ((g() & 1) ? 1.0f : -1.0f);
    // 2^40 cancelling in VOM would make rTO divide a nonzero by zero.
    before_formula_ = [&](std::int32_t k) {
      if (k == 71)
        for (float& x : c(47)) x = x == 0.0f ? 1.0f : x;
    };
    check_all(true);
  }
}

// Zeros in the data: sums that cancel, the divisions' defaults and every sign of zero.
TEST_F(FormulaTable, ZerosAndDefaultsAgreeWithTheTranscription) {
  tables(distinct_sizes(), 11);
  allocate(0.0f);
  std::mt19937 g(4);
  // Values from {-1, -0, +0, 1, 2}: sums cancel to zero and zero denominators are common.
  static constexpr float pick[5] = {-1.0f, -0.0f, 0.0f, 1.0f, 2.0f};
  for (CoefArray* a : quilma_storage::arrays)
    for (float& x : a->values) x = pick[g() % 5];
  // The rates divide a value by itself or by zero only where both are zero: a nonzero over
  // zero would stop the run before the later formulas.
  for (std::int32_t n : {6, 7, 8, 9}) c(n) = c(n + 11);
  c(12) = c(22), c(21) = c(23);
  c(14).assign(c(14).size(), 0.0f);
  c(2).assign(c(2).size(), 0.0f);
  dvinc1::zdzval = 3.0f;
  dvinc1::ndzval = -2.0f;
  // rTO and rTF divide what the formulas before them wrote: their numerators are zero when VOA
  // and VFA are built from zeros and start at zero.
  for (std::int32_t n = 32; n <= 92; ++n) c(n).assign(c(n).size(), 0.0f);
  c(1).assign(c(1).size(), 0.0f);
  c(4).assign(c(4).size(), 0.0f), c(5).assign(c(5).size(), 0.0f), c(15) = c(4), c(16) = c(5);
  // SUFFICIENCY in row 1 of set 2: a zero denominator under a nonzero numerator.
  before_formula_ = [&](std::int32_t k) {
    if (k != 54) return;
    for (std::int64_t j = 1; j <= z(1); ++j) {
      at(46, {1, j}) = -0.0f;
      for (std::int64_t p = 1; p <= z(1); ++p) at(21, {1, p, j}) = at(23, {1, p, j}) = 0.0f;
      at(47, {map(9, map(3, 1)), j}) = 2.0f;
    }
  };
  check_all(false);
  // Both defaults were taken somewhere.
  EXPECT_GT(zero_by_zero_, 0);
  EXPECT_GT(nonzero_by_zero_, 0);
}

}  // namespace
}  // namespace quilma_test
