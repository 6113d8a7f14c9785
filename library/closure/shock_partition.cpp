// The whole shocks cut into the shocks of one step or of one stretch of the simulation.
//
// Arithmetic is double precision from the stored single-precision values, in the order the
// formulas are written, and rounded to single precision when stored. Every denominator is
// tested for an exact zero and every result for being finite, so that no infinite shock reaches
// a right-hand side.
#include "closure/shock_partition.h"

#include <cmath>
#include <limits>

#include "closure/closure_records.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"

namespace {

// Passed as the second format of a message call when the first one already carries the whole text.
constexpr const char* kNone = R"(\x)";

// Integer products of the step counts, formed in 64 bits and refused when they leave 32.
bool product(std::int64_t a, std::int64_t b, std::int64_t& out, std::string_view name,
             std::string& errmes) {
  // Callers pass 32-bit values or products already accepted here, so the 64-bit multiplication
  // cannot wrap and the range test sees the true result. With nsub 1000 and m 30000 the product
  // 30,000,000 passes, but 100 times that is 3,000,000,000, above 2,147,483,647, and is refused. A
  // refused value is still left in out, so a caller must stop on false.
  out = a * b;
  if (out > std::numeric_limits<std::int32_t>::max() ||
      out < std::numeric_limits<std::int32_t>::min()) {
    raise_internal(name, "E-Step count product too large", errmes);
    return false;
  }
  return true;
}

// Both ways out report through errmes: if the message itself fails, that failure is kept and the
// routine's name goes with it; otherwise the partition error is raised. Callers then need only
// return.
void zero_level(std::string_view name, bool autorow, std::string_view where,
                std::string& errmes) {
  // The heading and the reason are one message.
  ovto2(autorow ? R"(\n Error partitioning shock in automatic accuracy case.)" : R"(\n Error partitioning shock.)",
        where, " ", " ", 0, 0, errmes);
  if (failed(errmes)) return peret(name);
  raise_error(name, "E-Partition shock error", errmes);
}

bool store(double value, bool autorow, std::string_view name, std::string_view where, float& out,
           std::string& errmes) {
  // The test comes after the narrowing because a finite double can be too large for single
  // precision: 1e39 is an ordinary double but not a finite float. On failure out keeps its old
  // value.
  const float f = static_cast<float>(value);
  if (!std::isfinite(f)) {
    zero_level(name, autorow, where, errmes);
    return false;
  }
  out = f;
  return true;
}

// num / den stored in single precision; false (with the failure set) when the level before the
// step is zero or the result is not a finite single-precision number.
bool divide(double num, double den, bool autorow, std::string_view name, std::string_view where,
            float& out, std::string& errmes) {
  // Only an exact zero stops here. A tiny denominator is allowed through, and store refuses the
  // quotient if it does not fit in single precision.
  if (den == 0.0) {
    zero_level(name, autorow, where, errmes);
    return false;
  }
  return store(num / den, autorow, name, where, out, errmes);
}

// Blanks around the name are dropped but case counts, so the stored method has to be in lower case
// to match.
bool is_gragg(std::string_view method) { return trim(method) == "gragg"; }

// The first partition: a percentage-change shock that would make the level exactly zero before
// some pass, or very close to zero before Gragg's last step.
void first_checks(double h, std::int32_t nsub, std::int32_t nmstsl,
                  std::span<const std::int32_t> mstsl, std::string_view vname,
                  std::span<const std::int32_t> debg, std::string& errmes) {
  // The method comes from the shared cpch1, not from the method argument of kgpshk, which is
  // unnamed there.
  const bool gragg = is_gragg(cpch1);
  // With a shock above -100 the scaled level tested below stays positive, since at most nsub * m
  // moves are counted against a start of 100 * nsub * m. The search for an exact zero is therefore
  // needed only from -100 downwards.
  if (h <= -100.0) {
    for (std::int32_t j = 1; j <= nsub; ++j) {
      for (std::int32_t im = 1; im <= nmstsl; ++im) {
        const std::int64_t m = mstsl[static_cast<std::size_t>(im - 1)];
        // Gragg's method has one pass more than m, and that pass starts from the end point of the
        // subinterval. A shock of -100 with nsub 1 and m 4 gives 4 * -100 + 400 = 0 on pass 5,
        // which exists for Gragg alone.
        const std::int64_t passes = gragg ? m + 1 : m;
        std::int64_t nm = 0, hnm = 0, jm = 0;
        if (!product(nsub, m, nm, "KGPSHK", errmes) || !product(100, nm, hnm, "KGPSHK", errmes) ||
            !product(j - 1, m, jm, "KGPSHK", errmes))
          return;
        for (std::int64_t q = 2; q <= passes; ++q) {
          // The level before pass q of subinterval j, starting from 100 and multiplied through by
          // nsub * m so that no division can blur an exact zero. A shock of -200 with nsub 1 and m
          // 4 gives 2 * -200 + 400 = 0 at q = 3, reported as zero after 2 passes of 4.
          const double before = static_cast<double>(q - 1 + jm) * h + static_cast<double>(hnm);
          if (before != 0.0) continue;
          const auto qq = static_cast<std::int32_t>(q), pp = static_cast<std::int32_t>(passes);
          const float hr = static_cast<float>(h);
          if (nsub == 1) {
            ovtog('t', 0, R"(\n The shock of %r %s to one of the components of '%t')",
                  R"(\n  would result in that variable being exactly zero (in)",
                  R"(\n  levels) after %i passes of the %i-pass simulation.)", "per cent", vname,
                  " ", qq - 1, pp, hr, 0.0f, errmes);
          } else {
            ovtog('t', 0, R"(\n The shock of %r %s to one of the components of '%t')",
                  R"(\n  would result in that variable being exactly zero (in)",
                  R"(\n  levels) during subinterval number %i,)", "per cent", vname, " ", j, 0,
                  hr, 0.0f, errmes);
            if (!failed(errmes))
              ovto2i("  after %i passes of the %i-pass simulation.", kNone, qq - 1, pp, errmes);
          }
          if (!failed(errmes))
            ovto2i(" This would make it impossible to assign a shock to this",
                   R"(\n  percentage-change variable on pass number %i.)", qq, 0, errmes);
          if (!failed(errmes))
            ovto2i(R"(\n To rectify this, either change the number of passes)",
                   R"(\n  in this simulation or change the shock slightly.)", 0, 0, errmes);
          // The hint about midpoint is given only when the zero falls on Gragg's extra pass, which
          // the other methods do not have.
          if (!failed(errmes) && gragg && q == passes) {
            ovto2i(R"(\n You may be able to apply this shock if you use the)",
                   R"(\n  midpoint method rather than Gragg's method.)", 0, 0, errmes);
            if (!failed(errmes)) ovmanref::manreftt("ovd3.12.2", "[See section 12.2 of OVD-3.]", errmes);
          }
          if (failed(errmes)) return peret("KGPSHK");
          return raise_error("KGPSHK", "E-Will not be able to partition shock", errmes);
        }
      }
    }
  }
  // The bound is the single-precision -99.9 widened to double, as the shock is. A shock entered as
  // -99.9 then equals the bound and is not below it; the double -99.9 lies slightly higher and
  // would catch it.
  const double bound = static_cast<double>(-99.9f);
  if (h >= -100.0 && h < bound && gragg) {
    for (std::int32_t im = 1; im <= nmstsl; ++im) {
      const std::int64_t m = mstsl[static_cast<std::size_t>(im - 1)];
      std::int64_t nm = 0, hmn = 0, tail = 0;
      if (!product(nsub - 1, m, tail, "KGPSHK", errmes) || !product(m, nsub, nm, "KGPSHK", errmes) ||
          !product(100, nm, hmn, "KGPSHK", errmes))
        return;
      // t equals nsub * m, so v reduces to (100 / t) / (1 + h / 100): the size of the last step
      // against the little that is left of the level. For h = -99.99 and t = 4 this is about 25 /
      // 0.0001 = 250,000, over the limit of 200,000.
      const double t = static_cast<double>(m + tail);
      const float v = static_cast<float>((100.0 / t) / ((static_cast<double>(hmn) + t * h) /
                                                        static_cast<double>(hmn)));
      if (!(std::fabs(v) >= 200000.0f)) continue;
      ovtog('t', 0, R"(\n \%\% The shock of %r %s to one of the components of '%t')",
            R"(\n  would result in that variable being very close to zero)",
            R"(\n  (in levels) prior to the last Gragg step in %t %i.)", "per cent", vname,
            "subinterval number", nsub, 0, static_cast<float>(h), 0.0f, errmes);
      if (!failed(errmes))
        ovtog('t', 0, " That would result in a very large shock of %r to",
              R"(\n  that component on this last Gragg step.)",
              R"(\n As a consequence, numerical results after that step\n%t.)",
              "  would be completely unreliable", " ", " ", 0, 0, v, 0.0f, errmes);
      if (!failed(errmes))
        ovto2c(R"(\n Hence Gragg's method is not suitable for this simulation.)",
               R"(\n We STRONGLY recommend that you change to the \n%t\n%t.)",
               R"(  midpoint method ["method = midpoint ;"] or)",
               R"(  to Euler's method ["method = Euler ;"])", errmes);
      if (!failed(errmes))
        ovto2c(" [If you want to insist on Gragg, you can put the statement",
               R"(   "debug options = 223 ;" in your Command file\n%t.])",
               "   but we STRONGLY recommend against doing that", " ", errmes);
      if (failed(errmes)) return peret("KGPSHK");
      // Debug option 223: a shock Gragg's method does not suit is only a warning.
      if (debg[222] == 0) return raise_error("KGPSHK", "E-Gragg not suitable this shock", errmes);
      // The W- text stays in errmes while the remaining entries of mstsl are tested, and goes back
      // to kgpshk, which carries on with the partition.
      ovwrn("in", 1);
      errmes = "W-Gragg not suitable this shock";
    }
  }
}

}  // namespace

void kgpshk(std::int32_t /*unit*/, std::int32_t kstep, std::int32_t pass, std::int32_t nstep,
            std::int32_t ksint, std::int32_t nsub, std::int32_t numcvc,
            std::span<const std::int32_t> shcomp, std::span<const std::string> cvctp,
            std::int32_t /*mmshk*/, std::int32_t tshock, std::span<float> shock,
            std::int32_t nmstsl, std::span<const std::int32_t> mstsl, std::int32_t calcno,
            std::string_view /*method*/, NamesIn cvcnam, std::int32_t autoacc, double s, double l,
            std::int32_t /*ndebg*/, std::span<const std::int32_t> debg, std::string& errmes) {
  constexpr const char* kSubstep = R"(\n Levels value is zero before this substep.)";
  const bool accurate = CPACCURATE() != 0, partstep = CPSTEPFRAC() != 0;
  // The checks run in the first pass of the first calculation of the first subinterval, because
  // first_checks itself goes through all subintervals and all entries of mstsl. Repeating them
  // later would only repeat the messages.
  const bool firstpart = ksint == 1 && calcno == 1 && pass == 1;
  const double n = nstep, k = kstep, f1 = CPSLEN(), f2 = CPDONE();
  // nn is the number of steps in the whole simulation, n100n is 100 times that, and nk is the
  // number of steps finished in earlier subintervals.
  std::int64_t nn = 0, n100n = 0, nk = 0;
  if (!product(nstep, nsub, nn, "KGPSHK", errmes) || !product(100, nn, n100n, "KGPSHK", errmes) ||
      !product(nstep, static_cast<std::int64_t>(ksint) - 1, nk, "KGPSHK", errmes))
    return;
  const double dnn = static_cast<double>(nn);
  // The exponent is formed in single precision and widened again for pow. Forming it in double
  // would change the last digits of the compounded shocks.
  const float expo = 1.0f / static_cast<float>(nn);
  std::int64_t p = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t cnt = shcomp[static_cast<std::size_t>(v - 1)];
    const char tp = cvctp[static_cast<std::size_t>(v - 1)].empty()
                        ? ' '
                        : cvctp[static_cast<std::size_t>(v - 1)][0];
    if (tp != 'p' && tp != 'c' && tp != 'n')
      return raise_error("KGPSHK", "E-Cannot shock this type of variable", errmes);
    // The components of an 'n' variable are left as they are, but p still moves past them below,
    // so the next variable starts at the right place.
    for (std::int32_t j = 1; j <= cnt && tp != 'n'; ++j) {
      // The step's shock overwrites the whole shock in place. The array must hold whole shocks
      // again before the next call, or a shock already cut would be cut a second time.
      float& out = shock[static_cast<std::size_t>(p + j - 1)];
      const double h = out;
      bool fine = true;
      if (tp == 'p') {
        if (firstpart) {
          first_checks(h, nsub, nmstsl, mstsl, trim(cvcnam(v)), debg, errmes);
          if (failed(errmes)) return;
        }
        if (autoacc != 0 && accurate) {
          // The step's equal share of the shock as a percentage of the level reached so far. For h
          // = 10, n = 4 and k = 3 this is 2.5 * 100 / 105, about 2.381.
          fine = divide((h / n) * 100.0, (k - 1.0) * h / n + 100.0, true, "KGPSHK", kSubstep, out,
                        errmes);
        } else if (autoacc != 0) {
          // The same for a stretch of length l that starts at fraction s. With h = 10, s = 0.5, l
          // = 0.25, n = 2 and k = 2 it is 125 / (5 + 100 + 1.25), about 1.176.
          fine = divide((l * h / n) * 100.0, h * s + 100.0 + (k - 1.0) * l * h / n, true, "KGPSHK",
                        kSubstep, out, errmes);
        } else if (partstep && accurate) {
          return raise_internal("KGPSHK", "E-CPVRSL and CPCASE not consistent", errmes);
        } else if (partstep) {
          // Here f1 is the share of the stretch taken by this step and f2 the share already behind
          // it, so steps may differ in length. With h = 10, s = 0, l = 1, f1 = 0.25 and f2 = 0.5
          // the result is 250 / 105.
          fine = divide(l * h * f1 * 100.0, h * s + 100.0 + l * h * f2, true, "KGPSHK", kSubstep,
                        out, errmes);
          // Debug option 43: compounding partition of a percentage-change shock over the steps.
        } else if (debg[42] != 0 && h > -100.0) {
          // Each step gets the same percentage, whatever k is: 21 per cent over 2 steps is 10 per
          // cent twice. The base of the power must be positive, so shocks of -100 or less fall
          // through to the formulas below.
          fine = store((std::pow(1.0 + h / 100.0, static_cast<double>(expo)) - 1.0) * 100.0, false,
                       "KGPSHK", kSubstep, out, errmes);
        } else if (accurate) {
          fine = divide(h * 100.0, n * 100.0 + (k - 1.0) * h, false, "KGPSHK", kSubstep, out,
                        errmes);
        } else {
          // The level now counts the steps of earlier subintervals too. With h = 10, nstep = 2,
          // nsub = 2, ksint = 2 and k = 1 two steps are done, giving 1000 / (400 + 20).
          fine = divide(h * 100.0,
                        static_cast<double>(n100n) + (static_cast<double>(nk) + k - 1.0) * h,
                        false, "KGPSHK", kSubstep, out, errmes);
        }
      } else {
        // A change is not relative to a level, so the step number does not enter and each step
        // gets an equal part: 8 over 4 steps is 2 a step.
        if (autoacc != 0) {
          fine = accurate ? divide(h, n, true, "KGPSHK", kSubstep, out, errmes)
                          : divide(h * l, n, true, "KGPSHK", kSubstep, out, errmes);
        } else if (partstep && accurate) {
          return raise_internal("KGPSHK", "E-CPVRSL and CPCASE not consistent", errmes);
        } else if (partstep) {
          fine = store(h * l * f1, true, "KGPSHK", kSubstep, out, errmes);
        } else {
          fine = accurate ? divide(h, n, false, "KGPSHK", kSubstep, out, errmes)
                          : divide(h, dnn, false, "KGPSHK", kSubstep, out, errmes);
        }
      }
      // divide or store has already set the failure under this routine's name. Entries before this
      // one are cut and the rest are still whole, so the array cannot be used for a retry.
      if (!fine) return;
    }
    p += cnt;
  }
  std::string e2;  // a Gragg warning in errmes stays
  // The component counts must add up to tshock; otherwise the shocks were matched to the wrong
  // variables.
  tsteqi(static_cast<std::int32_t>(p), tshock, "E 1 150", e2);
  if (failed(e2)) {
    errmes = e2;
    return peretm("KGPSHK", errmes);
  }
}

void kgcpsi(std::int32_t unit, std::int32_t numcvc, std::span<const std::int32_t> shcomp,
            std::span<const std::string> cvctp, std::int32_t mmshk, std::int32_t tshock,
            std::span<float> shock, double s, double l, std::int32_t /*ndebg*/,
            std::span<const std::int32_t> /*debg*/, std::string& errmes) {
  constexpr const char* kInterval = R"(\n Levels value is zero before this subinterval.)";
  // The whole shocks are read afresh from the file on each call, so cutting them in place does not
  // build up from one stretch to the next. The rewind comes before the search for "SHOC", whatever
  // the unit was last used for.
  ovrew(unit, errmes);
  if (failed(errmes)) return peret("KGCPSI");
  std::string buffer(4, ' ');
  posfil(unit, "SHOC", buffer, errmes);
  if (failed(errmes)) return peret("KGCPSI");
  std::int32_t ntot = 0;
  std::string lead(4, ' ');
  r1r1bd(unit, mmshk, "MMSHK", shock, 1, ntot, "    ", lead, errmes);
  if (failed(errmes)) return peret("KGCPSI");
  std::int64_t p = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t cnt = shcomp[static_cast<std::size_t>(v - 1)];
    const std::string& t = cvctp[static_cast<std::size_t>(v - 1)];
    const char tp = t.empty() ? ' ' : t[0];
    if (tp != 'p' && tp != 'c' && tp != 'n')
      return raise_error("KGCPSI", "E-Cannot shock this type of variable", errmes);
    for (std::int32_t j = 1; j <= cnt && tp != 'n'; ++j) {
      float& out = shock[static_cast<std::size_t>(p + j - 1)];
      const double h = out;
      // The move over the stretch is taken against the level at its start. For h = 10, s = 0.5 and
      // l = 0.25 a percentage change becomes 250 / 105, about 2.381, and a change becomes 2.5.
      const bool fine = tp == 'p'
                            ? divide(h * l * 100.0, h * s + 100.0, false, "KGCPSI", kInterval, out,
                                     errmes)
                            : store(h * l, false, "KGCPSI", kInterval, out, errmes);
      if (!fine) return;
    }
    p += cnt;
  }
  tsteqi(static_cast<std::int32_t>(p), tshock, "E 1 150", errmes);
  if (failed(errmes)) return peretm("KGCPSI", errmes);
}
