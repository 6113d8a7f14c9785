// Solving the right-hand sides of a step with the factors left by the factorisation.
#include "solve/step_solutions.h"

#include <algorithm>
#include <cmath>

#include "cmdfile/kgdebg.h"
#include "manual/manref.h"
#include "messages/arithmetic.h"
#include "messages/clock.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "solve/factor_reports.h"
#include "solve/residual_check.h"
#include "sparse/ma28.h"
#include "sparse/sparse.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

// One line of the solve's report; false when it cannot be written (errmes then holds why).
bool say(std::string_view s1, std::string_view s2, std::string_view c1, std::string_view c2,
         std::int32_t i1, float r1, float r2, std::string& errmes) {
  ovtog('t', 0, s1, s2, R"(\x)", c1, c2, " ", i1, 0, r1, r2, errmes);
  return !failed(errmes);
}

// Indexing from 1: at(x, 1) is x[0]. An index of 0 would wrap to a huge subscript, so i must be at
// least 1.
template <class S>
auto& at(S& s, std::int32_t i) {
  return s[static_cast<std::size_t>(i - 1)];
}

// One message of the refinement; a failure to write it ends m4828i with that failure.
bool told(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view c1, std::string_view c2,
          std::int32_t i1, std::int32_t i2, float r1, float r2, std::string& errmes) {
  // The message gets its own status, because errmes may already hold the accuracy warning and must
  // not be overwritten by a line that was written without trouble.
  std::string e;
  ovtog('t', 0, s1, s2, s3, c1, c2, " ", i1, i2, r1, r2, e);
  if (!failed(e)) return true;
  errmes = e;
  peret("M4828I");
  return false;
}

// The accuracy warnings of one solve: results that moved by orders of magnitude while refined.
void accuracy_warnings(std::int32_t n, std::string_view name, std::span<const float> x,
                       bool all, std::string& errmes) {
  using kgdebg::DEBG;
  constexpr std::string_view x_ = R"(\x)";
  // tested numbers the components as columns of the LHS, counted is how many qualify for a
  // warning, and written is how many were printed.
  std::int32_t tested = 0, counted = 0, written = 0;
  for (std::int32_t v = 1; v <= dvinc1::NUMCVC; ++v) {
    // Without the table of types the blank matches neither 'p' nor 'c', so nothing qualifies
    // unless debug option 29 is on.
    const char type = dvinc1::CVCTP.allocated() ? dvinc1::CVCTP(v)[0] : ' ';
    for (std::int32_t c = 1; c <= dvinc1::ENDCMP(v); ++c) {
      const std::int32_t i = ++tested;
      // Leaves only the inner loop, but tested is already above n by then, so the comparison after
      // the loops reports the mismatch.
      if (i > n) break;
      const float xi = at(x, i);
      // A zero result has no relative change, and the division below needs a nonzero value.
      if (xi == 0.0f) continue;
      // The largest absolute value this component took during refinement. With a candidate of 5000
      // and a result of 2, the ratio is log10(2500), about 3.4, so the component passes the limit
      // of 3.
      const float cand = dvinc5::ITREFACCWARNVALUES(i);
      const float ratio = std::log10(cand / std::fabs(xi));
      if (ratio < 3.0f) continue;
      // Debug option 29: warn about every variable, whatever its type and size.
      if (DEBG(29) == 0 &&
          !((type == 'p' && std::fabs(xi) >= 0.1f) || (type == 'c' && std::fabs(xi) >= 5.0f)))
        continue;
      ++counted;
      // The heading comes out once, just before the first variable that qualifies, so a solve
      // without warnings prints nothing.
      if (counted == 1 &&
          !(told(R"(\n ITERATIVE REFINEMENT ACCURACY WARNINGS)", R"(\n --------------------------------------)", x_,
                 " ", " ", 0, 0, 0.0f, 0.0f, errmes) &&
            told(R"( \%\%WARNING. Relatively large changes during iterative %t)",
                 R"(\n   that the %t results for the following variables)", x_, "refinement indicate", name, 0, 0,
                 0.0f, 0.0f, errmes) &&
            told("   may not be very accurate. Please be careful when %t", R"(\n   results for these variables.)", x_,
                 "using/reporting", " ", 0, 0, 0.0f, 0.0f, errmes) &&
            told(" [NOTE. If you are able to backsolve for these variables,",
                 R"(\n         you may avoid these problems.])", x_, " ", " ", 0, 0, 0.0f, 0.0f, errmes)))
        return;
      // Counting goes on past the tenth, so that the closing message can give the number left out:
      // 14 counted means 4 suppressed.
      if (counted > 10 && !all) continue;
      std::string e;
      const std::string label = kgsolvenames::column_name(i, e);
      if (failed(e)) {
        errmes = e;
        return peret("M4828I");
      }
      // The cast drops the fraction, so a ratio of 3.4 prints as 3 figures lost; above 11 a fixed
      // text is used instead of a number.
      if (!(ratio <= 11.0f ? told(R"(  %t. Result:%r, \bOne candidate:%r\b [Lose %i figs.])", x_, x_, label, " ",
                                  static_cast<std::int32_t>(ratio), 0, xi, cand, errmes)
                           : told(R"(  %t. Result:%r, \bOne candidate:%r\b [Lose at least 10 figs.])", x_, x_, label,
                                  " ", 0, 0, xi, cand, errmes)))
        return;
      ++written;
      ovwrn("in", 1);
      // A warning status, not a failure: m4828i returns normally with it, and kgs1c recognises it
      // with warned and passes it on.
      errmes = "W-Iterative refinement accuracy warnings";
    }
  }
  if (tested != n) return raise_internal("M4828I", "E-numTested/N mismatch", errmes);
  if (counted > 10 && !all &&
      !told(R"( (\%\% Another %i iterative refinement accurace warnings\n%s)", x_, x_,
            "  for this RHS have been suppressed.)", " ", counted - 10, 0, 0.0f, 0.0f, errmes))
    return;
  if (written > 0) {
    if (!told(R"( [End of iterative refinement accuracy warnings for %t]\n)", x_, x_, name, " ", 0, 0, 0.0f, 0.0f,
              errmes))
      return;
    std::string e;
    ovmanref::manreftt("ovd9.7.6", "[See section 7.6 of OVD-9.]", e);
    if (failed(e)) {
      errmes = e;
      return peret("M4828I");
    }
  }
}

}  // namespace

// Solves for x with the existing factors and then refines. Throughout the loop x holds the last
// accepted solution, y the trial one, and r first the residual of y and then the correction solved
// from it. When an iterate is rejected, x is therefore still the best accepted result.
void m4828i(std::string_view caller, std::int32_t n, std::int32_t origst, std::int32_t& orignz,
            std::int32_t mmnz2, std::int32_t mmnz1, std::span<float> eqcoef,
            std::span<std::int32_t> eqcol, std::span<std::int32_t> irn,
            std::span<std::int32_t> ikeep1, std::span<const float> b, std::span<float> x,
            std::span<float> r, std::span<float> simrw, std::span<float> y,
            std::span<double> itrfdr, std::span<float> itrfar, bool origfl, std::int32_t origun,
            std::string_view header, std::string_view name, bool litref, bool lma48,
            std::int32_t mmnz48, std::span<std::int32_t> iww, std::span<float> cntl,
            std::span<std::int32_t> icntl, std::span<float> error, std::span<std::int32_t> info,
            bool trans, std::string& errmes) {
  constexpr std::string_view me = "M4828I";
  using kgdebg::DEBG;
  // Debug comparison of four refinement strategies on the same right-hand side; the solution
  // returned is that of the last.
  static bool comparing = false;
  // Debug option 228: compare the four refinement strategies.
  if (DEBG(228) != 0 && !comparing) {
    // The nested calls see the flag set and do an ordinary solve, which is what ends the
    // recursion.
    comparing = true;
    for (std::int32_t kpass = 1; kpass <= 4; ++kpass) {
      // Pass 1 judges by absolute residuals, pass 2 switches on option 77, pass 3 goes back to
      // residual ratios but never stops for bad iterations, and pass 4 uses the ratios with the
      // normal stopping rule. Each pass relies on the settings left by the one before, so their
      // order matters.
      if (kpass == 1) {
        DEBG(231) = 1;
        DEBG(77) = 0;
      } else if (kpass == 2) {
        DEBG(77) = 1;
      } else if (kpass == 3) {
        DEBG(77) = 0;
        DEBG(229) = 1;
        DEBG(231) = 0;
      } else {
        DEBG(229) = 0;
      }
      m4828i(caller, n, origst, orignz, mmnz2, mmnz1, eqcoef, eqcol, irn, ikeep1, b, x, r, simrw, y, itrfdr,
             itrfar, origfl, origun, header, name, litref, lma48, mmnz48, iww, cntl, icntl, error, info, trans,
             errmes);
      if (failed(errmes)) break;
      double s = 0.0, m = 0.0;
      // The same measure is taken after each strategy, whatever that strategy used to judge
      // itself, so the printed figures can be compared.
      pnrsid(n, origst, orignz, 0, name, eqcoef, eqcol, irn, b, x, r, origfl, origun, header, itrfdr, itrfar,
             simrw, 0, lma48, ikeep1, trans, s, m, errmes);
      if (failed(errmes)) break;
      ovtog('t', 0, " KPASS=%i. SumResidRat=%r, MaxResidRat=%r", R"(\x)", R"(\x)", " ", " ", " ", kpass, 0,
            static_cast<float>(s), static_cast<float>(m), errmes);
      if (failed(errmes)) break;
    }
    // Also reached after a break, so that a failure does not leave the comparison marked as
    // running.
    DEBG(231) = 0;
    comparing = false;
    if (failed(errmes)) peret(me);
    return;
  }
  auto& h = ma28h;
  std::int32_t nbad = 0;
  h.NOITER = 0;
  h.ERRMAX = 0.0f;
  // Debug option 42: all the warnings, none suppressed.
  const bool all = DEBG(42) != 0;
  // For the caller "pn" neither the record of candidate values nor the warnings are touched.
  const bool warnings = caller != "pn";
  const std::size_t un = static_cast<std::size_t>(n);
  // One solve with the factors: the right-hand side in rhs, the solution into sol.
  auto solve = [&](std::int32_t job, std::span<const float> rhs, std::span<float> sol) {
    if (lma48) {
      // MA48C receives the right-hand side and the solution as separate arrays. The copy lets rhs
      // and sol be the same storage, as they are when the correction is solved into r.
      std::copy(rhs.begin(), rhs.begin() + n, itrfar.begin());
      sparse_settings::large_value_lines = DEBG(24) != 0;  // 24: lines for large solution values
      MA48C(n, n, trans, job, mmnz48, eqcoef, irn, ikeep1, cntl, icntl, itrfar, sol, error, simrw,
            iww, info);
      // A nonzero INFO(1) is reported by pniflg, but the solve counts as failed only if errmes
      // then holds a failure.
      if (at(info, 1) != 0) {
        pniflg("kg", "ma48c", 0, info, " ", 0, " ", 0, " ", 0, 0, errmes);
        if (failed(errmes)) return peret(me), false;
      }
    } else {
      // MA28C works in place: sol holds the right-hand side on entry and the solution on return.
      // The copy is skipped when both are already the same storage.
      if (rhs.data() != sol.data()) std::copy(rhs.begin(), rhs.begin() + n, sol.begin());
      MA28C(n, eqcoef, std::min(mmnz1, mmnz2), eqcol, ikeep1, sol, simrw, 1);
    }
    return true;
  };
  std::int32_t job = 2;
  if (lma48) {
    h.MAXIT = at(icntl, 9);
    // Debug option 77: the solver's own iterative refinement.
    job = litref && DEBG(77) != 0 ? 4 : 2;
    if (!solve(job, b, x)) return;
  } else if (h.ISTART != 1) {
    // With ISTART = 1 no solve is made, and the x passed in is the starting point of the
    // refinement.
    if (!solve(1, b, x)) return;
  }
  // The record starts with the first solution and is only ever raised later, so it ends as the
  // largest size each component reached.
  if (warnings)
    for (std::int32_t i = 1; i <= n; ++i) dvinc5::ITREFACCWARNVALUES(i) = std::fabs(at(x, i));
  // Skipped when job is 4, because the solver has then refined the solution itself.
  if (h.MAXIT != 0 && litref && job != 4) {
    std::copy(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(un), y.begin());
    // Sizes of the first solution and of the right-hand side, used only by the condition estimate
    // of debug option 7.
    float xmax0 = 0.0f, bmax = 0.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
      xmax0 = std::max(xmax0, std::fabs(at(x, i)));
      bmax = std::max(bmax, std::fabs(at(b, i)));
    }
    double s0 = 0.0, m0 = 0.0, sumres0 = 0.0, maxres0 = 0.0;
    for (std::int32_t j = 0;; ++j) {
      // An accepted pass leaves NOITER equal to j, and the loop ends when NOITER reaches MAXIT, so
      // for a positive MAXIT this is a guard against a broken loop.
      if (j > h.MAXIT) return raise_internal(me, "E-Should not reach here", errmes);
      double s = 0.0, m = 0.0;
      // Measures the trial solution y, leaving its residual in r and the sum and maximum of the
      // residual ratios in s and m.
      pnrsid(n, origst, orignz, 0, name, eqcoef, eqcol, irn, b, y, r, origfl, origun, header,
             itrfdr, itrfar, simrw, 0, lma48, ikeep1, trans, s, m, errmes);
      if (failed(errmes)) return peret(me);
      double sumres = 0.0, maxres = 0.0;
      for (std::int32_t i = 1; i <= n; ++i) {
        const double ri = std::fabs(static_cast<double>(at(r, i)));
        sumres += ri;
        maxres = std::max(maxres, ri);
      }
      if (j == 0) {
        // The residual is exactly zero, so x from the first solve stands and NOITER stays 0.
        // Otherwise pass 0 only sets the values that pass 1 is compared with.
        if (maxres == 0.0) break;
        s0 = s;
        m0 = m;
      } else {
        // Debug option 231: compare the absolute residuals with those of the previous iteration.
        const bool absolute = DEBG(231) != 0;
        const double ss = absolute ? sumres : s, mm = absolute ? maxres : m;
        const double ss0 = absolute ? sumres0 : s0, mm0 = absolute ? maxres0 : m0;
        // The sum and the maximum are judged separately, each using the other to settle a tie, and
        // nbad adds up over the whole loop. If the sum falls from 0.5 to 0.4 while the maximum
        // rises from 0.1 to 0.2, nbad grows by 1 and refinement goes on; a second such pass stops
        // it. Two unchanged measures add 2 and stop it at once.
        if (ss > ss0 || (ss == ss0 && mm >= mm0)) ++nbad;
        if (mm > mm0 || (mm == mm0 && ss >= ss0)) ++nbad;
        // Debug option 10: trace every iteration of the refinement.
        if (DEBG(10) != 0) {
          constexpr std::string_view x_ = R"(\x)";
          const float a = static_cast<float>(absolute ? sumres : s), a0 = static_cast<float>(absolute ? sumres0 : s0);
          const float b = static_cast<float>(absolute ? maxres : m), b0 = static_cast<float>(absolute ? maxres0 : m0);
          if (!told("ITERATION number %i. NBAD = %i.",
                    absolute ? " SUMRES=%r, SUMRS0=%r." : " SumResidRat=%r, SumResidRat0=%r.", x_, " ", " ", j, nbad,
                    a, a0, errmes) ||
              !told(absolute ? "MAXRES=%r, MAXRS0=%r " : "MaxResidRat=%r, MaxResidRat0=%r ",
                    "[0 ones from previous iteration]", x_, " ", " ", 0, 0, b, b0, errmes))
            return;
        }
        // Debug option 7: the condition estimate.
        if (DEBG(7) != 0 && maxres != 0.0 && xmax0 != 0.0f && bmax != 0.0f &&
            !told(R"(("Condition" estimate=%r, Iteration number=%i))", R"(\x)", R"(\x)", " ", " ", j, 0,
                  static_cast<float>((h.ERRMAX / xmax0) / (maxres / bmax)), 0.0f, errmes))
          return;
        // Debug option 229: never stop the refinement for bad iterations.
        if (nbad > 1 && DEBG(229) == 0) break;
        // Reached only when the iterate is accepted. The break above comes before the copy into x,
        // so a rejected y is never returned.
        ++h.NOITER;
        s0 = s;
        m0 = m;
        std::copy(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(un), x.begin());
        if (h.NOITER == h.MAXIT || maxres == 0.0) break;
      }
      // The correction, solved into R.
      if (!solve(2, r, r)) return;
      float emax = 0.0f;
      for (std::int32_t i = 1; i <= n; ++i) {
        emax = std::max(emax, std::fabs(at(r, i)));
        at(y, i) += at(r, i);
        // Iterates that are rejected in the next pass count as candidates too, so the record shows
        // swings that the returned x no longer does.
        if (warnings)
          dvinc5::ITREFACCWARNVALUES(i) = std::max(dvinc5::ITREFACCWARNVALUES(i), std::fabs(at(y, i)));
      }
      h.ERRMAX = emax;
      // Kept in step with the residuals of pass 0 as well, so that the absolute comparison has a
      // base in pass 1.
      sumres0 = sumres;
      maxres0 = maxres;
    }
  }
  if (warnings) {
    accuracy_warnings(n, name, x, all, errmes);
    if (failed(errmes)) return;
  }
}

// Solves the nsubto subtotals first and the cumulative solution last, each in place in its column
// of cols. With nsubto = 2 the order is the second column, the third, then the first; with nsubto
// = 0 only the first column is solved.
void kgs1c(std::int32_t n, std::span<float> cols, std::span<float> rhs, std::int32_t mmnz1,
           std::int32_t /*mmnz*/, std::int32_t mmnz2, std::int32_t mmnz48, std::span<float> eqcoef,
           std::span<std::int32_t> eqcol, std::span<std::int32_t> eqrow,
           std::span<std::int32_t> ikeep1, std::span<float> simrw, bool litref, bool lwens,
           std::int32_t origst, std::int32_t rowoff, std::int32_t& orignz,
           std::span<float> itrefr, std::span<float> itrefy, std::span<double> itrfdr,
           std::span<float> itrfar, bool origfl, std::int32_t origun, bool lcpu,
           std::span<std::int32_t> debg, bool lma48, std::span<float> cntl,
           std::span<std::int32_t> icntl, std::span<float> error, std::span<std::int32_t> info,
           std::span<std::int32_t> iww, bool trans, bool scaled, std::span<const float> rscal,
           std::span<const float> cscal, std::int32_t nsubto, std::int32_t ldcol,
           std::string& errmes) {
  constexpr std::string_view me = "KGS1C";
  float t0 = 0.0f, t1 = 0.0f;
  ovcpu(t0, quiet_status{});
  // rowoff counts from 1, so rowoff = 1 starts at the first entry of eqrow.
  const std::span<std::int32_t> irn = eqrow.subspan(static_cast<std::size_t>(rowoff - 1));
  for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
    std::string name;
    if (k <= nsubto) {
      std::string digits;
      std::int32_t count = 0;
      ovpitc(k, digits, count, errmes);
      if (failed(errmes)) return peret(me);
      name = "Subtotal number " + digits.substr(0, static_cast<std::size_t>(count));
    } else {
      name = "Cumulative solution";
    }
    name = pad(name, 64);
    ovaprw(pad("before calculating " + name, 132), " ", errmes);
    if (failed(errmes)) return peret(me);
    // Subtotal k is column k+1; the whole shock column 1.
    const std::size_t col = k <= nsubto ? static_cast<std::size_t>(k) : 0;
    // A view into cols, so the solution replaces the shocks. With ldcol = 1000, column index 2
    // starts at offset 2000.
    std::span<float> x = cols.subspan(col * static_cast<std::size_t>(ldcol), static_cast<std::size_t>(n));
    for (std::int32_t i = 1; i <= n; ++i) {
      // The shock terms move to the other side of the equations and so change sign. rhs keeps a
      // copy because x is overwritten by the solve, while the residual checks still need the
      // right-hand side.
      at(x, i) = -at(x, i);
      at(rhs, i) = at(x, i);
    }
    // A fresh status for each solve. A failure replaces errmes and ends the routine; a warning is
    // copied, and a later solve without one does not erase it.
    std::string w;
    m4828i("kgdv", n, origst, orignz, mmnz2, mmnz1, eqcoef, eqcol, irn, ikeep1, rhs, x, itrefr,
           simrw, itrefy, itrfdr, itrfar, origfl, origun, "LIW ", name, litref, lma48, mmnz48, iww,
           cntl, icntl, error, info, trans, w);
    if (failed(w)) {
      errmes = w;
      return peret(me);
    }
    if (warned(w)) errmes = w;
    if (lma48 && info[0] != 0) {
      std::string w1;
      pniflg("kg", "ma48c", 0, info, " ", 0, " ", 0, " ", 0, 0, w1);
      if (failed(w1)) {
        errmes = w1;
        return peret(me);
      }
      if (warned(w1)) errmes = w1;
    }
    ovcpu(t1, quiet_status{});
    // Times are given per solve when there are no subtotals; otherwise t0 stays at the start of
    // the routine and one total is printed after the loop.
    if (lcpu && nsubto == 0 && !say(" [CPU time for MA48C/MA28I is %r seconds.]", R"(\x)", " ", " ", 0, t1 - t0, 0.0f, errmes))
      return peret(me);
    // The check runs before the column scaling is undone, because eqcoef, rhs and x still belong
    // to the same scaled system here.
    if (lwens) {
      if (nsubto == 0) ovcpu(t0, quiet_status{});
      double s = 0.0, m = 0.0;
      std::string w2;
      pnrsid(n, origst, orignz, 1, name, eqcoef, eqcol, irn, rhs, x, itrefr, origfl, origun,
             "LIW ", itrfdr, itrfar, simrw, debg[9], lma48, ikeep1, trans, s, m, w2);
      if (failed(w2)) {
        errmes = w2;
        return peret(me);
      }
      if (warned(w2)) errmes = w2;
      ovcpu(t1, quiet_status{});
      if (lcpu && nsubto == 0 &&
          !say(" [CPU time for solution accuracy check is %r seconds.]", R"(\x)", " ", " ", 0, t1 - t0, 0.0f, errmes))
        return peret(me);
    }
    if (scaled) {
      // The factors belong to the scaled matrix, so its solution is multiplied by the column
      // factors to give the values of the real variables.
      for (std::int32_t i = 1; i <= n; ++i) at(x, i) *= cscal[static_cast<std::size_t>(i - 1)];
      // Debug option 10: check the unscaled system as well.
      if (lwens && debg[9] != 0) {
        double s = 0.0, m = 0.0;
        std::string w3;
        // Takes both sets of scale factors, since x is now unscaled while eqcoef and rhs are not.
        pnrsos(n, origst, orignz, name, eqcoef, eqcol, irn, rhs, x, itrefr, origfl, origun, "LIW ",
               itrfdr, itrfar, simrw, debg[9], lma48, ikeep1, trans, s, m, rscal, cscal, w3);
        if (failed(w3)) {
          errmes = w3;
          return peret(me);
        }
        if (warned(w3)) errmes = w3;
      }
    }
    ovaprw(pad("while calculating " + name, 132), " ", errmes);
    if (failed(errmes)) return peret(me);
  }
  ovcpu(t1, quiet_status{});
  if (lcpu && nsubto >= 1 && !say(" [CPU time for solving all RH sides is %r seconds.]", R"(\x)", " ", " ", 0, t1 - t0, 0.0f, errmes))
    return peret(me);
}

// Solves the right-hand sides of the current step in cumcol and, in the first step of the first
// calculation, also those of the second and third calculations held in mstsol, so that one
// factorisation serves them all.
void kgs3c(std::int32_t mmnrow, std::int32_t n, std::span<float> cumcol, std::span<float> rhs,
           std::int32_t mmnz1, std::int32_t mmnz, std::int32_t mmnz2, std::int32_t mmnz48,
           std::span<float> eqcoef, std::span<std::int32_t> eqcol, std::span<std::int32_t> eqrow,
           std::span<std::int32_t> ikeep1, std::span<float> simrw, bool litref, bool lwens,
           std::int32_t kstep, std::int32_t origst, std::int32_t rowoff, std::int32_t& orignz,
           std::span<float> itrefr, std::span<float> itrefy, std::span<double> itrfdr,
           std::span<float> itrfar, bool origfl, std::int32_t origun, bool lcpu,
           std::span<std::int32_t> debg, bool lma48, std::span<float> cntl,
           std::span<std::int32_t> icntl, std::span<float> error, std::span<std::int32_t> info,
           std::span<std::int32_t> iww, bool trans, bool scaled, std::span<const float> rscal,
           std::span<const float> cscal, std::int32_t kmstsl, std::int32_t nmstsl,
           std::int32_t mbncol, std::span<float> mstsol, std::int32_t mmsbt, std::int32_t nsubto,
           std::string& errmes) {
  constexpr std::string_view me = "KGS3C";
  // Multiplies the cumulative column and the nsubto subtotal columns by the row factors. It must
  // come before the solve, since the factors are those of the scaled matrix, and must run once
  // only for each block.
  auto scale = [&](std::span<float> m, std::int32_t ld) {
    if (!scaled) return;
    for (std::int32_t j = 0; j <= nsubto; ++j)
      for (std::int32_t i = 1; i <= n; ++i)
        m[static_cast<std::size_t>(j) * static_cast<std::size_t>(ld) + static_cast<std::size_t>(i - 1)] *=
            rscal[static_cast<std::size_t>(i - 1)];
  };
  // The blocks differ only in their storage and in the distance between columns, which is mmnrow
  // for cumcol and mbncol for mstsol.
  auto solve = [&](std::span<float> m, std::int32_t ld) {
    kgs1c(n, m, rhs, mmnz1, mmnz, mmnz2, mmnz48, eqcoef, eqcol, eqrow, ikeep1, simrw, litref,
          lwens, origst, rowoff, orignz, itrefr, itrefy, itrfdr, itrfar, origfl, origun, lcpu,
          debg, lma48, cntl, icntl, error, info, iww, trans, scaled, rscal, cscal, nsubto, ld,
          errmes);
  };
  scale(cumcol, mmnrow);
  solve(cumcol, mmnrow);
  if (failed(errmes)) return peret(me);
  ovto(" (Cumulative solution obtained.)", errmes);
  if (failed(errmes)) return peret(me);
  const char* done[2] = {" (Second cumulative solution obtained.)",
                         " (Third cumulative solution obtained.)"};
  for (std::int32_t s = 2; s <= 3; ++s) {
    // With nmstsl = 2 only the second block is solved; in a later step or calculation the loop
    // ends at once.
    if (!(kstep == 1 && kmstsl == 1 && nmstsl >= s)) break;
    // Each calculation owns mmsbt + 1 columns of length mbncol. With mbncol = 100 and mmsbt = 2
    // the second block starts at 300 and the third at 600. The spacing follows mmsbt even when
    // nsubto is smaller.
    const std::size_t start = static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(mbncol) *
                              static_cast<std::size_t>(mmsbt + 1);
    std::span<float> slice = mstsol.subspan(start);
    scale(slice, mbncol);
    solve(slice, mbncol);
    if (failed(errmes)) return peret(me);
    ovto(done[s - 2], errmes);
    if (failed(errmes)) return peret(me);
  }
}
