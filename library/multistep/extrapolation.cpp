// Richardson extrapolation: the results of two or three multi-step calculations taken to an
// infinite number of steps, one component at a time, with the classification of how they agree.
#include "multistep/extrapolation.h"

#include <array>
#include <cmath>

#include "cmdfile/kgdebg.h"
#include "messages/arithmetic_component.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"

namespace {

// Estimates what a solution would be with infinitely many steps from the results of two or three
// step counts, and rates how well those results agree. kgrext walks one column of the solutions
// and hands each component to kgrex1, which weights the results so that the leading error terms
// cancel. With three results kgrex1 also calls kgtds, whose code decides whether the extrapolated
// value is kept or replaced. kgtds rests on kgnfa, which counts agreeing figures. The texts here
// are indexed by code minus 1, so their order is fixed by the codes.
const std::array<const char*, 18> code_texts = {
    "Last two results equal to machine accuracy",
    "Last two results equal to required accuracy",
    "Three extrapolations equal to machine accuracy",
    "Three extrapolations equal to required accuracy",
    "Confidence that the result is zero",
    "Fair confidence that the result is zero",
    "Confidence in the extrapolated result",
    "Fair confidence in the extrapolated result",
    "Monotonic, results very close together",
    "Monotonic, results near zero",
    "Monotonic, appears to be converging",
    "Monotonic, but may be diverging",
    "Monotonic, but appears to be diverging",
    "Oscillating, but results very close together",
    "Oscillating, but results near zero",
    "Oscillating, but appears to be converging",
    "Oscillating and may be diverging",
    "Oscillating and appears to be diverging"};

// 10 to the power -k in 4-byte reals (k >= 0), as 1 divided by the k-th power.
float ten_to_minus(std::int32_t k) {
  float p = 1.0f;
  for (std::int32_t i = 0; i < k; ++i) p *= 10.0f;
  return 1.0f / p;
}

// The method name is blank padded, hence the trim. Any name other than euler is treated as second
// order.
bool is_euler(std::string_view method) { return trim(method) == "euler"; }

// The result x2 of n2 steps and x1 of n1 steps taken to infinitely many steps, with the error
// of each proportional to 1/n (n squared already for the methods of second order).
template <typename T>
T two_point(T n1, T n2, T x1, T x2) {
  // Solves x = a + b/n for a. With 2 and 4 Euler steps giving 10 and 11, the weights are 2 and -1
  // and the value is 22 - 10 = 12. Equal step counts would divide by zero.
  return n2 / (n2 - n1) * x2 - n1 / (n2 - n1) * x1;
}

}  // namespace

std::string accuracy_code_text(std::int32_t code) {
  if (code < 1 || code > 18) return std::string(47, ' ');
  return pad(code_texts[static_cast<std::size_t>(code - 1)], 47);
}

void kgnfa(float a, float b, std::int32_t machf, std::int32_t& nfig, std::string& errmes) {
  if (a == b) {
    nfig = machf;
    return;
  }
  // The difference is measured against b, or against a when b is zero. A difference larger than
  // that base, as with opposite signs, gives 0 figures at once.
  float r = (b == 0.0f) ? std::fabs(a) : std::fabs(b);
  float d = std::fabs(b - a);
  if (d > r) {
    nfig = 0;
    return;
  }
  if (d <= 0.5f * r * ten_to_minus(machf)) {
    nfig = machf;
    return;
  }
  std::int32_t power = 0;
  while (r >= 10.0f) {
    if (power >= 1000) {
      // An overflowed value never comes below 10: warn once while the text stays set.
      nfig = 0;
      if (errmes.rfind("W-Implied floating point", 0) != 0) {
        ovwrn("in", 1);
        ovto1(R"(\n \%\%Warning. %t)",
              "Implied floating point overflow detected while extrapolating.", 0, errmes);
        if (failed(errmes)) return peret("KGNFA");
      }
      errmes = "W-Implied floating point overflow detected in routineKGNFA";
      return;
    }
    r /= 10.0f;
    ++power;
  }
  while (r < 1.0f) {
    r *= 10.0f;
    --power;
  }
  // d gets the same decimal shift that brought r into the range 1 to 10. Beyond 20 decades it is
  // shifted one decade at a time, because a single factor such as 10^40 would overflow a 4-byte
  // real.
  if (power > 20) {
    for (std::int32_t i = 0; i < power; ++i) d /= 10.0f;
  } else if (power < -20) {
    for (std::int32_t i = 0; i < -power; ++i) d *= 10.0f;
  } else if (power > 0) {
    float p = 1.0f;
    for (std::int32_t i = 0; i < power; ++i) p *= 10.0f;
    d /= p;
  } else if (power < 0) {
    float p = 1.0f;
    for (std::int32_t i = 0; i < -power; ++i) p *= 10.0f;
    d *= p;
  }
  nfig = 0;
  // The largest k with d below 5 * 10^-k wins. For 123.4 and 123.5, r becomes 1.235 and d about
  // 0.001, which is below 0.005 but not below 0.0005, so the values agree in 3 figures.
  for (std::int32_t k = machf; k >= 0; --k) {
    if (d < 5.0f * ten_to_minus(k)) {
      nfig = k;
      return;
    }
  }
}

void kgtds(std::int32_t /*dmstsl*/, std::int32_t nres, std::span<const std::int32_t> steps,
           float x1, float x2, float x3, std::string_view method, std::int32_t machf,
           std::int32_t reqf, std::int32_t& code, std::int32_t& fig, char vtype,
           std::int32_t& figl, std::string& errmes) {
  code = -1;
  if (nres != 3) return raise_internal("KGTDS", "E-Not implemented", errmes);
  float n1 = static_cast<float>(steps[0]);
  float n2 = static_cast<float>(steps[1]);
  float n3 = static_cast<float>(steps[2]);
  // Squaring the step counts lets the formulas below treat the error as proportional to 1/n for a
  // second-order method too.
  if (!is_euler(method)) {
    n1 *= n1;
    n2 *= n2;
    n3 *= n3;
  }
  std::array<float, 3> e = {two_point(n1, n2, x1, x2), two_point(n2, n3, x2, x3),
                            two_point(n1, n3, x1, x3)};
  // A problem already set before the agreements are found is not theirs.
  const bool earlier = arithmetic_problem_set();

  auto min_agreement = [&](const std::array<float, 3>& v, std::int32_t& out) {
    std::int32_t f12 = 0, f23 = 0, f31 = 0;
    kgnfa(v[0], v[1], machf, f12, errmes);
    if (failed(errmes)) return false;
    kgnfa(v[1], v[2], machf, f23, errmes);
    if (failed(errmes)) return false;
    kgnfa(v[2], v[0], machf, f31, errmes);
    if (failed(errmes)) return false;
    out = std::min(f12, std::min(f23, f31));
    return true;
  };
  if (!min_agreement(e, fig)) return peret("KGTDS");
  if (vtype == 'p') {
    std::array<float, 3> lv{};
    // A percentage change e becomes half of the level 100 + e. Changes of 0.10 and 0.12 agree in 1
    // figure, but their values here, 50.05 and 50.06, agree in 3.
    for (std::size_t i = 0; i < 3; ++i) lv[i] = 0.5f * e[i] + 50.0f;
    if (!min_agreement(lv, figl)) return peret("KGTDS");
  } else {
    figl = fig;
  }
  if (!earlier && arithmetic_problem_set()) {
    std::string prb2(78, ' ');
    std::int32_t iprob2 = 0;
    ovaprb(0, iprob2, prb2, errmes);
    ovto1(R"(\%\% Has been arithmetic problems in KGNFA. PRBDSC="%t")", prb2, 0, errmes);
    if (failed(errmes)) return peret("KGTDS");
    return raise_internal("KGTDS", "E-Arithmetic problems in KGNFA", errmes);
  }

  if (fig >= machf) {
    code = 3;
    return;
  }
  if (reqf > 0 && fig >= reqf) {
    code = 4;
    return;
  }
  const float a1 = std::fabs(x1), a2 = std::fabs(x2), a3 = std::fabs(x3);
  const float zero5 = ten_to_minus(2 + machf);
  // With MACHF 6 this bound is 10^-8. The code rests on the size of the three results, so fig
  // becomes -1 instead of a count, and figl is set to full accuracy.
  if (a1 <= zero5 && a2 <= zero5 && a3 <= zero5) {
    code = 5;
    fig = -1;
    figl = machf;
    return;
  }
  // 10^(1-MACHF): the power is negative for every MACHF above 1.
  const float zero6 = (machf >= 1) ? ten_to_minus(machf - 1) : 10.0f;
  if (a1 <= zero6 && a2 <= zero6 && a3 <= zero6) {
    code = 6;
    fig = -1;
    figl = machf;
    return;
  }
  const float d1 = x2 - x1, d2 = x3 - x2;
  // The ratio d2/d1 that an error exactly proportional to 1/n would give. Euler steps 2, 4 and 6
  // give 1/3, so 10, 11 and 11.3 with d1 = 1 and d2 = 0.3 fall in the band from 2/9 to 4/9 and get
  // code 7.
  const float r = n1 * (n3 - n2) / (n3 * (n2 - n1));
  auto within = [&](float lo, float hi) {
    if (d1 > 0.0f) return lo * r * d1 <= d2 && d2 <= hi * r * d1;
    // A negative d1 reverses both comparisons; a zero d1 matches no band.
    if (d1 < 0.0f) return lo * r * d1 >= d2 && d2 >= hi * r * d1;
    return false;
  };
  if (within(2.0f / 3.0f, 4.0f / 3.0f)) {
    code = (fig == 0) ? 11 : 7;
    return;
  }
  if (within(2.0f / 5.0f, 8.0f / 5.0f)) {
    code = (fig == 0) ? 11 : 8;
    return;
  }
  const bool monotonic = (d1 >= 0.0f && d2 >= 0.0f) || (d1 <= 0.0f && d2 <= 0.0f);
  // From here fig counts the agreement of the last two results, while figl still rests on the
  // extrapolations.
  kgnfa(x2, x3, machf, fig, errmes);
  if (failed(errmes)) return peret("KGTDS");
  std::int32_t fig12 = 0;
  kgnfa(x1, x2, machf, fig12, errmes);
  if (failed(errmes)) return peret("KGTDS");
  if (fig >= machf - 1 && fig12 >= machf - 1) {
    code = 9;
  } else if (a1 <= 0.0001f && a2 <= 0.0001f && a3 <= 0.0001f) {
    code = 10;
    figl = std::max(figl, 5);
  } else if (std::fabs(d1) > std::fabs(d2)) {
    code = 11;
  } else if (2.0f * std::fabs(d1) < std::fabs(d2)) {
    code = 13;
  } else {
    code = 12;
  }
  // Turns codes 9 to 13 into their oscillating counterparts 14 to 18. Results 10, 11 and 10.5 have
  // shrinking differences but change direction, so 11 becomes 16.
  if (!monotonic) code += 5;
}

void kgrex1(std::int32_t nres, std::span<const std::int32_t> steps, double x1, double x2,
            double x3, double& xout, std::string& errmes) {
  double n1 = steps[0], n2 = steps[1];
  double n3 = (nres == 3) ? steps[2] : 0.0;
  if (!is_euler(dvinc1::METHOD)) {
    n1 *= n1;
    n2 *= n2;
    n3 *= n3;
  }
  if (nres == 2) {
    xout = two_point(n1, n2, x1, x2);
    return;
  }
  if (nres != 3) return;
  const double d = (n3 - n1) * (n2 - n1) * (n3 - n2);
  // Fits x = a + b/n + c/n^2 through the three results and takes a, so two error terms cancel.
  // Euler steps 2, 4 and 6 with 10, 11 and 11.3 give 50.85 + 5 - 44 = 11.85. The step counts must
  // all differ, or d is zero.
  xout = n3 * n3 * (n2 - n1) / d * x3 + n1 * n1 * (n3 - n2) / d * x1 -
         n2 * n2 * (n3 - n1) / d * x2;
  std::int32_t code = 0, fig = 0, figl = 0;
  kgtds(3, 3, steps, static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x3),
        dvinc1::METHOD, dvinc1::MACHF, dvinc1::reqf, code, fig, ' ', figl, errmes);
  if (failed(errmes)) return peret("KGREX1");
  // Debug option 194: keep the extrapolated value whatever the results' code.
  if (kgdebg::DEBG(194) != 0) return;
  // Very close or near-zero results are averaged, and results without confidence fall back to x3.
  // Codes 3 to 8 keep the extrapolated value.
  switch (code) {
    case 9: case 10: case 14: case 15:
      xout = (x1 + x2 + x3) / 3.0;
      break;
    case 12: case 13: case 17: case 18:
      // Debug option 195: keep the extrapolated value of diverging results.
      if (kgdebg::DEBG(195) == 0) xout = x3;
      break;
    case 11: case 16:
      // Debug option 196: keep the extrapolated value of results converging without confidence.
      if (kgdebg::DEBG(196) == 0) xout = x3;
      break;
    default:
      break;
  }
}

void kgrext(std::int32_t nres, std::span<const std::int32_t> steps, std::int32_t /*mbncol*/,
            std::int32_t tbcol, const TableArray<float, 3>& mstsol, std::span<float> ext,
            std::int32_t /*mmsbt*/, std::int32_t nsubto, std::int32_t col, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, const BvcNaming& nm, std::string& errmes) {
  if (nsubto == 0)
    ovto(R"(\n (Extrapolating.))", errmes);
  else if (col == 1)
    ovto(R"(\n (Extrapolating - Cumulative results.))", errmes);
  else
    ovto1(R"(\n (Extrapolating - Subtotal %i.))", R"(\x)", col - 1, errmes);
  if (failed(errmes)) return peret("KGREXT");
  ovaprw("before calling subroutine KGREXT", "", errmes);
  if (failed(errmes)) return peret("KGREXT");
  std::int64_t sum = 0;
  for (std::int32_t v = 1; v <= numbvc; ++v) sum += bvcncp[static_cast<std::size_t>(v - 1)];
  // i runs over both ext and the rows of mstsol, so the component counts have to add up to exactly
  // TBCOL.
  if (sum != tbcol) return raise_internal("KGREXT", "E-TBCOL,BVCNCP problem", errmes);
  if (nres != 2 && nres != 3) return raise_internal("KGREXT", "E-not implemented", errmes);
  std::int32_t anyprob = 0;
  std::int64_t i = 0;
  for (std::int32_t v = 1; v <= numbvc; ++v) {
    for (std::int32_t c = 1; c <= bvcncp[static_cast<std::size_t>(v - 1)]; ++c) {
      ++i;
      const double x3 = (nres == 3) ? mstsol(i, col, 3) : 0.0;
      double xout = 0.0;
      kgrex1(nres, steps, mstsol(i, col, 1), mstsol(i, col, 2), x3, xout, errmes);
      if (failed(errmes)) return peret("KGREXT");
      ext[static_cast<std::size_t>(i - 1)] = static_cast<float>(xout);
      std::int32_t found = 0;
      ovapsc(0, v, c, nm.mmnbvc, numbvc, nm.bvcnam, nm.bvcnin, nm.dbvcsn, nm.bvcstn, nm.mmnst,
             nm.stelst, nm.ssz, nm.elad, nm.mmel, nm.stel, ",", 0,
             "while extrapolating multistep solutions", "  for", found, errmes);
      if (failed(errmes)) return peret("KGREXT");
      // The loop goes on after a problem, so that later components are still checked before the
      // routine fails.
      if (found) anyprob = 1;
    }
  }
  if (anyprob)
    return raise_error("KGREXT", "E-Arithmetic problem encountered during routine KGREXT",
                       errmes);
  ovaprw("while extrapolating in subroutine KGREXT", "", errmes);
  if (failed(errmes)) peret("KGREXT");
}
