/*
 * Scales a matrix alternately to row and column targets, using one multiplier for each row and
 * each column, and writes a report as it goes. kgfras answers a negative iteration count itself
 * and passes other calls to rassit, which checks targets and matrix, iterates, and forms the
 * result from matrix and multipliers. rasrepa prints totals against targets, before the scaling
 * and again after it. Text goes out through bovto1 or the small lambdas inside rassit, and a
 * failure status in errmes ends the work early. The two error sums and the last function value
 * live at file level and outlast a call.
 */
#include "older/ras_matrix.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/format_edit.h"

namespace {

// Overwritten by every call; the errors carry over from the checks into the iterations.
double rowerror = 0.0;
double colerror = 0.0;
// What kgfras last returned after a finished scaling or a negative iteration count. A call that
// fails inside rassit returns it unchanged, which is 0 if there was no earlier value.
float lastvalue = 0.0f;

// Printed as the target/total ratio when a total is zero. It also starts the record of the
// previous iteration's change, where all that matters is that it is not zero.
constexpr float ratio_of_zero = 999.999f;
constexpr float small_fraction = 1.0e-6f;
// Share of the row sum and of the column sum that a negative element must reach, in both, to be
// listed as large.
constexpr float large_fraction = 0.05f;

std::string i5(std::int64_t v) { return edit_i(v, 5); }

// The sum in free form: its shortest form that reads back the same.
std::string free_form(double v) {
  // The number is edited into a wide field and stripped of blanks at both ends. The min turns a
  // failed search in an empty text into position 0, because substr would throw for npos.
  std::string t = edit_g(v, 25, 16);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

}  // namespace

bool bovto1(std::string_view msg, std::string_view cval, std::int32_t ival, std::string& errmes) {
  ovto1(msg, cval, ival, errmes);
  return failed(errmes);
}

// Prints one line for each position and adds up the absolute differences in error, which restarts
// from zero here. A total of 80 against a target of 100 prints a difference of 20 and a ratio of
// 1.25, and adds 20 to error. mult is read only when addmult is not 0.
void rasrepa(std::span<const float> totals, std::int32_t /*dim*/, std::span<const float> targets,
             std::int32_t n, std::span<const float> mult, std::string_view label,
             std::int32_t addmult, double& error, std::string& errmes) {
  const std::string lab(label);
  std::string line = " " + std::string("   ") + lab + "    " + lab + " Total    " + lab +
                     (addmult != 0 ? " Target    Target-Total  Target/Total   Multiplier"
                                   : " Target    Target-Total  Target/Total");
  if (bovto1("%t", line, 0, errmes)) return peret("RASREP");
  error = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double total = totals[i - 1], target = targets[i - 1];
    error += std::fabs(target - total);
    const double ratio = total == 0.0 ? static_cast<double>(ratio_of_zero) : target / total;
    line = " " + i5(i) + edit_f(total, 14, 4) + edit_f(target, 14, 4) +
           edit_f(target - total, 14, 4) + edit_f(ratio, 14, 6);
    if (addmult != 0) line += edit_f(mult[i - 1], 14, 6);
    if (bovto1("%t", line, 0, errmes)) return peret("RASREP");
  }
  line = " " + lab + " Error (ie, sum of absolute differences) = " + edit_f(error, 14, 4);
  if (bovto1("%t", line, 0, errmes)) return peret("RASREP");
}

// Odd iterations set the row multipliers r and even ones the column multipliers s, each from the
// current values of the other. m and the caller's targets are only read; result is written after
// the iterations, so an error return before that leaves it untouched, although r and s may already
// have changed.
void rassit(std::span<const float> m, std::int32_t nrow, std::int32_t ncol,
            std::span<const float> rowtargets, std::int32_t nrowtargets,
            std::span<const float> coltargets, std::int32_t ncoltargets, std::int32_t reconcile,
            std::span<float> result, std::span<float> r, std::span<float> s, std::int32_t niter,
            float& totalerror, std::string& errmes) {
  constexpr std::string_view me = "RASSIT";
  // Negative dimensions count as zero here, so the size tests and loops below never see a huge
  // unsigned value.
  const std::size_t nr = nrow > 0 ? static_cast<std::size_t>(nrow) : 0;
  const std::size_t nc = ncol > 0 ? static_cast<std::size_t>(ncol) : 0;
  if (m.size() < nr * nc || result.size() < nr * nc || r.size() < nr || s.size() < nc ||
      rowtargets.size() < nr || coltargets.size() < nc)
    return raise_internal(me, "E-RAS arrays smaller than the matrix", errmes);

  // A and B hold the row and column sums of the matrix. C and D are working copies of the row and
  // column targets, needed because reconciling the totals changes them.
  std::vector<float> A, B, C, D;
  try {
    A.resize(nr);
    B.resize(nc);
    C.resize(nr);
    D.resize(nc);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peretm(me, errmes);
  }
  // Element in row i and column j, both counted from 1, in storage by columns. With 3 rows, row 2
  // of column 3 is at (3 - 1) * 3 + (2 - 1) = 7.
  auto M = [&](std::size_t i, std::size_t j) -> double { return m[(j - 1) * nr + (i - 1)]; };
  for (std::size_t i = 0; i < nr; ++i) r[i] = 1.0f;
  for (std::size_t j = 0; j < nc; ++j) s[j] = 1.0f;

  // These helpers return true while the work may go on. On failure they have already called peretm
  // with this routine's name, so the caller only has to return.
  auto say = [&](std::string_view msg) {
    ovto(msg, errmes);
    if (failed(errmes)) peretm(me, errmes);
    return !failed(errmes);
  };
  auto say1 = [&](std::string_view msg, std::string_view text, std::int32_t ival) {
    if (bovto1(msg, text, ival, errmes)) peretm(me, errmes);
    return !failed(errmes);
  };
  auto line = [&](const std::string& text) { return say1("%t", text, 0); };

  if (!say(R"(\n ****  RAS REPORT  [See section 7.10.5 of OVD-9.]  ****)")) return;
  if (!line(" Matrix has" + i5(nrow) + " rows and" + i5(ncol) + " columns.")) return;
  if (nrowtargets != nrow || ncoltargets != ncol) {
    if (!line(" With " + i5(nrowtargets) + " row targets and" + i5(ncoltargets) +
              " column targets."))
      return;
    // Work arrays and multipliers have the matrix's dimensions: other counts cannot be met.
    return raise_internal(me, "E-Number of RAS targets differs from matrix size", errmes);
  }

  // Tells the end of the routine whether a scaling took place, and so whether the totals must be
  // formed again and reported.
  bool done = niter >= 1;
  if (nr == 0 || nc == 0) {
    if (!say("Since matrix has zero size, NO RAS WILL BE PERFORMED.")) return;
    done = false;
    totalerror = 0.0f;
  } else {
    if (!say1("Requested number of iterations = %i", " ", niter)) return;
    // Iteration 1 scales rows and the kinds alternate, so the parity of niter fixes the last kind:
    // 4 iterations run row, column, row, column. The same parity decides below which targets are
    // rescaled.
    if (niter >= 1) {
      if (!say(niter % 2 == 0 ? "Even number of iterations, so last iteration will be a column scaling"
                              : "Odd number of iterations, so last iteration will be a row scaling"))
        return;
    } else if (!say("Since number of iterations < 1, NO RAS WILL BE PERFORMED.")) {
      return;
    }

    // Checks of the targets.
    double t = 0.0;
    for (std::size_t i = 0; i < nr; ++i) t += std::fabs(static_cast<double>(rowtargets[i]));
    for (std::size_t j = 0; j < nc; ++j) t += std::fabs(static_cast<double>(coltargets[j]));
    // Threshold for zero or tiny, relative to the size of the targets. With two row and two column
    // targets of 100 each, t is 400 and tiny is about 400 * 0.000001 / 5 = 0.00008. The added 1
    // keeps the divisor positive.
    const double tiny = t * static_cast<double>(small_fraction) /
                        static_cast<double>(nrowtargets + ncoltargets + 1);
    double rowsum = 0.0, colsum = 0.0;
    bool first = true;
    for (std::size_t i = 1; i <= nr; ++i) {
      // The working copy is filled in the same pass as the test, and a tiny target is reported but
      // kept. The heading is written once, before the first such row.
      C[i - 1] = rowtargets[i - 1];
      if (std::fabs(static_cast<double>(C[i - 1])) < tiny) {
        if (first) {
          if (!say(R"(\%\%WARNING 1: These row targets were zero or tiny:)")) return;
          ovwrn("in", 1);
          first = false;
        }
        if (!line(" Row " + i5(static_cast<std::int64_t>(i)) + edit_f(C[i - 1], 16, 6))) return;
        errmes = "W-Row targets were zero or tiny";
      }
      rowsum += C[i - 1];
    }
    first = true;
    for (std::size_t j = 1; j <= nc; ++j) {
      D[j - 1] = coltargets[j - 1];
      if (std::fabs(static_cast<double>(D[j - 1])) < tiny) {
        if (first) {
          if (!say(R"(\%\%WARNING 2: These col targets were zero or tiny:)")) return;
          first = false;
        }
        ovwrn("in", 1);
        if (!line(" Col " + i5(static_cast<std::int64_t>(j)) + edit_f(D[j - 1], 16, 6))) return;
        errmes = "W-Col targets were zero or tiny";
      }
      colsum += D[j - 1];
    }
    if (!say(" ")) return;
    if (!line("       Sum of original Row targets was " + free_form(rowsum))) return;
    if (!line("       Sum of original Col targets was " + free_form(colsum))) return;
    if (rowsum == 0.0 || colsum == 0.0) {
      if (!say("Error - Row/Col targets must not have zero sum")) return;
      // Rescaling to a zero total would make every working target infinite or undefined.
      return raise_error(me, "E-Row/Col targets must not have zero sum", errmes);
    }
    // The targets of the last iteration's kind are left alone and the other side is scaled to
    // their total, since both sides cannot be met while their totals differ. With 3 iterations,
    // row targets summing to 110 and column targets to 100, each column target is multiplied by
    // 1.1. A count of 0 is even, so it scales the row targets.
    if (reconcile != 0 && std::fabs(rowsum - colsum) > tiny) {
      if (!say(R"(\%\%WARNING 3: Row and Col targets had different totals)")) return;
      ovwrn("in", 1);
      errmes = "W-Row and Col targets had different totals";
      if (niter % 2 != 0) {
        if (!say("Col targets will be scaled to sum to Row targets.")) return;
        const double f = rowsum / colsum;
        for (auto& d : D) d = static_cast<float>(d * f);
      } else {
        if (!say("Row targets will be scaled to sum to Col targets.")) return;
        const double f = colsum / rowsum;
        for (auto& c : C) c = static_cast<float>(c * f);
      }
    }

    // Checks of the matrix.
    first = true;
    // Sums are accumulated in double and then stored as float. These row sums serve the checks
    // below and the report before scaling.
    for (std::size_t i = 1; i <= nr; ++i) {
      double a = 0.0;
      for (std::size_t j = 1; j <= nc; ++j) a += M(i, j);
      A[i - 1] = static_cast<float>(a);
      if (std::fabs(a) < tiny) {
        if (first) {
          if (!say(R"(\%\%WARNING 4: these matrix rows had zero or tiny sum:)")) return;
          first = false;
        }
        ovwrn("in", 1);
        if (!line(" Row " + i5(static_cast<std::int64_t>(i)) + edit_f(A[i - 1], 16, 6))) return;
        errmes = "W-matrix rows had zero or tiny sum";
      }
    }
    first = true;
    for (std::size_t j = 1; j <= nc; ++j) {
      double b = 0.0;
      for (std::size_t i = 1; i <= nr; ++i) b += M(i, j);
      B[j - 1] = static_cast<float>(b);
      if (std::fabs(b) < tiny) {
        if (first) {
          if (!say(R"(\%\%WARNING 5: these matrix cols had zero or tiny sum:)")) return;
          ovwrn("in", 1);
          first = false;
        }
        if (!line(" Col " + i5(static_cast<std::int64_t>(j)) + edit_f(B[j - 1], 16, 6))) return;
        errmes = "W-matrix cols had zero or tiny sum";
      }
    }
    std::int32_t negatives = 0;
    first = true;
    for (std::size_t i = 1; i <= nr; ++i)
      for (std::size_t j = 1; j <= nc; ++j) {
        const double v = M(i, j);
        // Written as a negated test so that a NaN is passed over as well as zero and positive
        // values.
        if (!(v < 0.0)) continue;
        ++negatives;
        // Both shares must be reached. With a row sum of 100 and a column sum of 40, an element of
        // -6 is listed, while -4 passes the column test but fails the row test. Each negative
        // element is counted whether or not it is listed.
        if (std::fabs(v) >= std::fabs(static_cast<double>(large_fraction) * A[i - 1]) &&
            std::fabs(v) >= std::fabs(static_cast<double>(large_fraction) * B[j - 1])) {
          if (first) {
            if (!say(R"(\%\%WARNING 6: large negative elements in original matrix:)")) return;
            ovwrn("in", 1);
            first = false;
          }
          if (!line(" Row" + i5(static_cast<std::int64_t>(i)) + "  Col" +
                    i5(static_cast<std::int64_t>(j)) + " Value" + edit_f(v, 14, 4)))
            return;
          errmes = "W-large negative elements in original matrix";
        }
      }
    if (negatives > 0) {
      if (!say1(R"(\%\%WARNING 7: matrix to be RASsed contained %i%s)", " negative numbers ",
                negatives))
        return;
      ovwrn("in", 1);
      errmes = "W-matrix to be RASsed contained negative numbers";
    }
    first = true;
    for (std::size_t i = 1; i <= nr; ++i)
      for (std::size_t j = 1; j <= nc; ++j) {
        const double v = std::fabs(M(i, j));
        // An element above half of both sums dominates its row and its column, so row and column
        // scaling both act mainly on it. For example, 8 is listed with a row sum of 10 and a
        // column sum of 12, being above both 5 and 6.
        if (v > 0.5 * std::fabs(static_cast<double>(A[i - 1])) &&
            v > 0.5 * std::fabs(static_cast<double>(B[j - 1]))) {
          if (first) {
            if (!say(R"(\n\%\%WARNING 8: possible singleton problems at:)")) return;
            if (!say("   Row  Col         Value      RowTotal      ColTotal")) return;
            ovwrn("in", 1);
            first = false;
          }
          if (!line(" " + i5(static_cast<std::int64_t>(i)) + i5(static_cast<std::int64_t>(j)) +
                    edit_f(M(i, j), 14, 4) + edit_f(A[i - 1], 14, 4) + edit_f(B[j - 1], 14, 4)))
            return;
          errmes = "W-possible singleton problems";
        }
      }

    auto report = [&](bool withmult) {
      const std::int32_t add = withmult ? 1 : 0;
      rasrepa(A, nrow, C, nrowtargets, r, "Row", add, rowerror, errmes);
      if (failed(errmes)) return peretm(me, errmes), false;
      if (!say(" ")) return false;
      rasrepa(B, ncol, D, ncoltargets, s, "Col", add, colerror, errmes);
      if (failed(errmes)) return peretm(me, errmes), false;
      // Set before any iteration, so this is the error the caller receives when the iteration
      // count is below 1.
      totalerror = static_cast<float>(rowerror + colerror);
      return line(" Total RAS Error (ie, Row Error + Col Error) = " + edit_f(totalerror, 14, 4));
    };
    if (!say(R"(\n BEFORE RAS:)")) return;
    if (!report(false)) return;

    if (niter < 1) {
      if (!say1(" Requested number of iterations = %i", " ", niter)) return;
      if (!say(R"(\n\%\%WARNING 9: Requested number of iterations < 1)")) return;
      if (!say("   NO RAS WILL BE PERFORMED")) return;
      ovwrn("in", 1);
      errmes = "W-NO RAS WILL BE PERFORMED";
    } else {
      if (!say(R"(\n****  REPORT OF RAS ITERATIONS   ****)")) return;
      if (!say("Iter   Type       Error     total multiplier change")) return;
      // A nonzero start keeps the first iteration from being taken as the second of two without
      // change.
      double prev = static_cast<double>(ratio_of_zero);
      bool early = false;
      for (std::int32_t k = 1; k <= niter; ++k) {
        double change = 0.0;
        const bool rows = k % 2 != 0;
        // A reference to the file-level sum of the current kind, so the other kind keeps its value
        // from its own last pass.
        double& err = rows ? rowerror : colerror;
        err = 0.0;
        const std::size_t n = rows ? nr : nc;
        for (std::size_t i = 1; i <= n; ++i) {
          float& mult = rows ? r[i - 1] : s[i - 1];
          const double r0 = mult;
          double sum = 0.0;
          if (rows)
            for (std::size_t j = 1; j <= nc; ++j) sum += static_cast<double>(s[j - 1]) * M(i, j);
          else
            for (std::size_t q = 1; q <= nr; ++q) sum += static_cast<double>(r[q - 1]) * M(q, i);
          const double t = rows ? C[i - 1] : D[i - 1];
          // The error is measured with the old multiplier, before this pass corrects it. With a
          // weighted sum of 80, an old multiplier of 1 and a target of 100, it grows by 20 and the
          // new multiplier becomes 1.25.
          err += std::fabs(t - r0 * sum);
          // The zero target is tested first, so a row or column with a zero sum is accepted when
          // its target is also zero. Any other target cannot be reached from a zero sum and ends
          // the routine with an error.
          if (t == 0.0) {
            mult = 0.0f;
          } else if (sum == 0.0) {
            if (!say(rows ? "Error - zero denominator in RAS row scaling"
                          : "Error - zero denominator in RAS col scaling"))
              return;
            if (!say1(rows ? "   at row %i" : "   at col %i", " ", static_cast<std::int32_t>(i)))
              return;
            return raise_error(me,
                               rows ? "E- zero denominator in RAS row scaling"
                                    : "E- zero denominator in RAS col scaling",
                               errmes);
          } else {
            mult = static_cast<float>(t / sum);
          }
          // The change is taken from the multiplier as rounded to float, so it can become exactly
          // zero once further passes no longer alter the stored value.
          change += std::fabs(static_cast<double>(mult) - r0);
        }
        if (!line(" " + edit_i(k, 3) + "  " + (rows ? " Row " : " Col ") + edit_f(err, 14, 4) +
                  edit_f(static_cast<float>(change), 18, 8)))
          return;
        // Stopping needs a row pass and a column pass in succession without change, and a pass of
        // the same kind as the last one requested. With 10 iterations, no change in passes 4 and 5
        // is not enough; pass 6 must also leave the multipliers alone.
        if (k % 2 == niter % 2 && prev == 0.0 && change == 0.0) {
          if (!say("RAS finished early; multipliers stopped changing.")) return;
          early = true;
          break;
        }
        prev = change;
      }
      if (!early && !say("RAS completed all requested iterations.")) return;
    }
  }

  // With no iterations done the multipliers are all 1, so result is a plain copy of m.
  for (std::size_t j = 1; j <= nc; ++j)
    for (std::size_t i = 1; i <= nr; ++i)
      result[(j - 1) * nr + (i - 1)] = static_cast<float>(
          static_cast<double>(r[i - 1]) * M(i, j) * static_cast<double>(s[j - 1]));

  // The totals come from the stored float result rather than from the multipliers, so the final
  // errors include its rounding. They replace the errors left by the iterations.
  if (done) {
    for (std::size_t i = 1; i <= nr; ++i) {
      double a = 0.0;
      for (std::size_t j = 1; j <= nc; ++j) a += result[(j - 1) * nr + (i - 1)];
      A[i - 1] = static_cast<float>(a);
    }
    for (std::size_t j = 1; j <= nc; ++j) {
      double b = 0.0;
      for (std::size_t i = 1; i <= nr; ++i) b += result[(j - 1) * nr + (i - 1)];
      B[j - 1] = static_cast<float>(b);
    }
    if (!say(R"(\n AFTER RAS:)")) return;
    const std::int32_t add = 1;
    rasrepa(A, nrow, C, nrowtargets, r, "Row", add, rowerror, errmes);
    if (failed(errmes)) return peretm(me, errmes);
    if (!say(" ")) return;
    rasrepa(B, ncol, D, ncoltargets, s, "Col", add, colerror, errmes);
    if (failed(errmes)) return peretm(me, errmes);
    totalerror = static_cast<float>(rowerror + colerror);
    if (!line(" Total RAS Error (ie, Row Error + Col Error) = " + edit_f(totalerror, 14, 4)))
      return;
  }
  say(R"(\n****  End of RAS REPORT   ****\n )");
}

float kgfras(const std::int32_t& nrow, const std::int32_t& ncol, std::span<const float> m,
             std::span<const float> rowtargets, std::span<const float> coltargets,
             std::span<float> result, std::span<float> r, std::span<float> s,
             const std::int32_t& niter, std::string& errmes) {
  // Only counts below zero stop here, with result, r and s untouched. A count of 0 goes on to
  // rassit, which runs its checks and copies the matrix.
  if (niter < 0) {
    ovto1(R"( [RAS_MATRIX called with negative iteration count:\n %t)",
          "  Function result set to -1; no further action.]", 0, errmes);
    if (failed(errmes)) peret("KGFRAS");
    lastvalue = -1.0f;
    return lastvalue;
  }
  float total = 0.0f;
  // The target counts are passed as the matrix dimensions, so the count comparison in rassit
  // cannot fail from here, and the 1 asks for differing totals to be reconciled.
  rassit(m, nrow, ncol, rowtargets, nrow, coltargets, ncol, 1, result, r, s, niter, total, errmes);
  if (failed(errmes)) {
    peretm("KGFRAS", errmes);
    return lastvalue;
  }
  lastvalue = total;
  return lastvalue;
}
