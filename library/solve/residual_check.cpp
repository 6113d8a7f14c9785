// How well a solution satisfies the equations of a step, judged by residual ratios.
#include "solve/residual_check.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "manual/manref.h"
#include "headerarray/finding.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "solve/step_equations.h"
#include "solve/step_solutions.h"
#include "sparse/keep_layout.h"
#include "tables/coefficient_tables.h"
#include "tables/variable_tables.h"
#include "utilities/strings.h"

namespace kgsolvenames {
// Picks the name in order of preference: the equation_name callback when one is set, then the
// names of the LHS rows, then the bare number. pnrsid looks for the leading "number " of the last
// form to decide whether to print a hint about finding the equation, so that text must change in
// both places together.
std::string row_name(std::int32_t i, std::string& errmes) {
  if (equation_name) return equation_name(i);
  if (lhs_rows_named()) return lhs_row_name(i, errmes);
  return "number " + std::to_string(i);
}

// Same order of preference as row_name, with "unknown 12" as the form for column 12 when neither
// source of names is available.
std::string column_name(std::int32_t c, std::string& errmes) {
  if (unknown_name) return unknown_name(c);
  if (lhs_columns_named()) return lhs_column_name(c, errmes);
  return "unknown " + std::to_string(c);
}
}  // namespace kgsolvenames

namespace {

// One line of the check's report; false when it cannot be written (errmes then holds why).
bool say(std::string_view s1, std::string_view s2, std::string_view c1, std::string_view c2,
         std::string_view c3, std::int32_t i1, std::int32_t i2, float r1, float r2, std::string& errmes) {
  // The message is split over s1 and s2, whose % codes take their values from the strings,
  // integers and reals passed here. Unused strings are given as " " and an unused second half as
  // \x.
  ovtog('t', 0, s1, s2, R"(\x)", c1, c2, c3, i1, i2, r1, r2, errmes);
  return !failed(errmes);
}

// What one equation collects from its entries: the sum of its terms, of their sizes, and the
// largest unknown with a nonzero coefficient.
struct RowSums {
  // The signed sum is kept in double because the residual is a small difference between it and the
  // right-hand side; the sum of sizes only scales that residual, so single precision is enough.
  double lhs = 0.0;
  float abs = 0.0f, xmax = 0.0f;
  void add(float a, float xj) {
    // The product is rounded to single precision before it is widened. pnrsid does the same in its
    // own loop, so the sums follow one arithmetic wherever the entries come from.
    const float p = a * xj;
    lhs += static_cast<double>(p);
    abs += std::fabs(p);
    if (a != 0.0f && xj > xmax) xmax = xj;
  }
};

// The sums of every equation from the entries kept beside the MA48 factors, in one pass over
// them in the order they are stored. Without TRANS the entries of a column are collected by
// their permuted rows, which lie close together within the diagonal blocks, and equation i then
// takes what permuted row KEEP(i) collected; with TRANS a column is one equation, and the unknown
// of permuted row p is the i with KEEP(i) = p, whose value is looked up by p. Each equation
// takes its terms in the order the entries are stored. False when the work space cannot be had.
bool kept_sums(std::int32_t n, std::span<const std::int32_t> irn, std::span<const std::int32_t> keep, bool trans,
               std::span<const float> eqcoef, std::span<const float> x, std::span<double> lhssum,
               std::span<float> abssum, std::span<float> xmax) {
  // KEEP, the entries and x are numbered from 1, as in the Fortran library, so each accessor
  // subtracts 1. Positions are 64-bit.
  const auto K = [&](std::int64_t w) { return keep[static_cast<std::size_t>(w - 1)]; };
  const auto X = [&](std::int32_t j) { return x[static_cast<std::size_t>(j - 1)]; };
  const ma48keep::KeepLayout L(n, n);
  // The entries of permuted column q: its stretch in the diagonal blocks, then the one outside.
  const auto each = [&](std::int32_t q, auto&& f) {
    // The pointer of column q+1 is one past the end of column q. Pointers 5 and 8 give positions
    // 5, 6 and 7, at offsets 4 to 6 of the spans; equal pointers mean the column has nothing in
    // this stretch.
    for (std::int64_t pos = K(L.iptrd() + q); pos < K(L.iptrd() + q + 1); ++pos)
      f(eqcoef[static_cast<std::size_t>(pos - 1)], irn[static_cast<std::size_t>(pos - 1)]);
    for (std::int64_t pos = K(L.iptro() + q); pos < K(L.iptro() + q + 1); ++pos)
      f(eqcoef[static_cast<std::size_t>(pos - 1)], irn[static_cast<std::size_t>(pos - 1)]);
  };
  // Overwrites the three results instead of adding to them, which is why pnrsid clears the arrays
  // on its other branch but not before calling kept_sums.
  const auto put = [&](std::int32_t i, const RowSums& t) {
    lhssum[static_cast<std::size_t>(i - 1)] = t.lhs;
    abssum[static_cast<std::size_t>(i - 1)] = t.abs;
    xmax[static_cast<std::size_t>(i - 1)] = t.xmax;
  };
  try {
    if (trans) {
      // Slot 0 is spare so that permuted rows 1 to n index directly. Gathering x in this order
      // first saves inverting KEEP for each entry.
      std::vector<float> xp(static_cast<std::size_t>(n) + 1, 0.0f);  // x by permuted row
      for (std::int32_t i = 1; i <= n; ++i) xp[static_cast<std::size_t>(K(i))] = X(i);
      for (std::int32_t q = 1; q <= n; ++q) {
        RowSums t;
        each(q, [&](float a, std::int32_t p) { t.add(a, xp[static_cast<std::size_t>(p)]); });
        // Column q of the permuted matrix is original column K(colperm+q), and under TRANS that is
        // the number of the equation whose sums are complete here.
        put(K(L.colperm() + q), t);
      }
    } else {
      std::vector<RowSums> byrow(static_cast<std::size_t>(n) + 1);  // by permuted row
      for (std::int32_t q = 1; q <= n; ++q) {
        // One unknown multiplies the whole column, so it is looked up once, by the original column
        // number, as x is not permuted.
        const float xj = X(K(L.colperm() + q));
        each(q, [&](float a, std::int32_t p) { byrow[static_cast<std::size_t>(p)].add(a, xj); });
      }
      // The sums can be handed out only after the last column, since any column may still add to
      // any permuted row. If KEEP(3) = 7, equation 3 takes what byrow[7] collected.
      for (std::int32_t i = 1; i <= n; ++i) put(i, byrow[static_cast<std::size_t>(K(i))]);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The kept entries of an MA28 step on their work file: after the record of the header and the
// count, one record per entry of a 4-character field, the value, the row and the column. Each
// entry goes to sums. A damaged file ends with the read error, naming the unit. Every failure
// ends with the check's traceback line, PNRSID: a read failure found here is the check's own.
bool file_sums(std::int32_t unit, std::string_view header, std::int32_t n, std::int32_t& orignz,
               std::span<const float> x, std::span<double> lhssum, std::span<float> abssum,
               std::span<float> xmax, std::string& errmes) {
  // Puts a 32-bit word together from four bytes, lowest first, so the result does not depend on
  // the byte order of the machine. The caller must check the record length first.
  const auto word = [](const std::vector<std::uint8_t>& rec, std::size_t at) {
    return static_cast<std::uint32_t>(rec[at]) | (static_cast<std::uint32_t>(rec[at + 1]) << 8) |
           (static_cast<std::uint32_t>(rec[at + 2]) << 16) | (static_cast<std::uint32_t>(rec[at + 3]) << 24);
  };
  constexpr std::string_view me = "PNRSID";
  // For a record that was read but whose length or contents cannot be right. ovrerr gets to report
  // the unit first; its errmes is then replaced by the plain read error that is passed up.
  const auto bad_record = [&]() {
    ovrerr(unit, 1, errmes);
    errmes = "E--READ ERROR";
    peretm(me, errmes);
    return false;
  };
  // An end of file keeps its own message, while every other failure of the read is reduced to the
  // general read error. The traceback line is written here, so callers just return false.
  const auto next = [&](std::vector<std::uint8_t>& rec) {
    if (record_io::read_unit_record(unit, rec, errmes)) return true;
    if (errmes.rfind("E--END OF FILE", 0) != 0) errmes = "E--READ ERROR";
    peretm(me, errmes);
    return false;
  };
  ovrew(unit, errmes);
  if (!failed(errmes)) {
    std::string buffer(4, ' ');
    posfil(unit, header, buffer, errmes);
  }
  // The record found by its header also carries the entry count, so the unit goes back one record
  // and that record is read again in full below.
  if (!failed(errmes)) ovbsp(unit, 1, errmes);
  if (failed(errmes)) {
    peret(me);
    return false;
  }
  std::vector<std::uint8_t> rec;
  if (!next(rec)) return false;
  if (rec.size() < 8) return bad_record();
  const auto count = static_cast<std::int32_t>(word(rec, 4));
  if (count < 0) return bad_record();
  // The count on the file replaces the caller's orignz, which is passed by reference all the way
  // up through pnrsid.
  orignz = count;
  for (std::int32_t k = 1; k <= count; ++k) {
    if (!next(rec)) return false;
    // Four words of 4 bytes: the character field, the value at offset 4, the row at 8 and the
    // column at 12.
    if (rec.size() < 16) return bad_record();
    float a = 0.0f;
    const std::uint32_t bits = word(rec, 4);
    std::memcpy(&a, &bits, sizeof a);
    const auto i = static_cast<std::int32_t>(word(rec, 8)), j = static_cast<std::int32_t>(word(rec, 12));
    // Row and column are used as indices straight after this, so a value outside 1 to n has to
    // stop the check here.
    if (i < 1 || i > n || j < 1 || j > n) return bad_record();
    // Takes up the running sums of equation i, adds one term and stores them back. Entries may
    // come in any row order, and repeated ones add up, provided the arrays were zeroed before the
    // call.
    RowSums t{lhssum[static_cast<std::size_t>(i - 1)], abssum[static_cast<std::size_t>(i - 1)],
              xmax[static_cast<std::size_t>(i - 1)]};
    t.add(a, x[static_cast<std::size_t>(j - 1)]);
    lhssum[static_cast<std::size_t>(i - 1)] = t.lhs;
    abssum[static_cast<std::size_t>(i - 1)] = t.abs;
    xmax[static_cast<std::size_t>(i - 1)] = t.xmax;
  }
  return true;
}

}  // namespace

// Forms the sums of each equation, then r = b - LHS, then the ratio of |r| to the size of the
// terms. mode 0 yields just r, sumrat and maxrat apart from debug output; other modes also write
// warnings, and mode 1 adds the totals and statistics. orignz is input for entries in memory and
// output for entries on file.
void pnrsid(std::int32_t n, std::int32_t origst, std::int32_t& orignz, std::int32_t mode,
            std::string_view name, std::span<float> eqcoef, std::span<const std::int32_t> eqcol,
            std::span<const std::int32_t> irn, std::span<const float> b, std::span<const float> x,
            std::span<float> r, bool origfl, std::int32_t origun, std::string_view header,
            std::span<double> lhssum, std::span<float> abssum, std::span<float> xmax,
            std::int32_t stats, bool lma48, std::span<const std::int32_t> keep, bool trans,
            double& sumrat, double& maxrat, std::string& errmes) {
  constexpr std::string_view me = "PNRSID";
  // The name of equation i for a message; a failure of the naming routines ends the check.
  std::string ne;
  // The naming routines work on ne, and errmes is touched only when they fail, so a warning text
  // already left in errmes is not lost by asking for a name.
  const auto eqname_of = [&](std::int32_t i) {
    std::string nm = kgsolvenames::row_name(i, ne);
    if (failed(ne)) errmes = ne;
    return nm;
  };
  using kgdebg::DEBG;
  auto at = [](auto sp, std::int32_t i) -> decltype(auto) { return sp[static_cast<std::size_t>(i - 1)]; };
  if (lma48) {
    if (!kept_sums(n, irn, keep, trans, eqcoef, x, lhssum, abssum, xmax)) {
      ovaerr(5014, errmes);
      return peret(me, errmes);
    }
  } else {
    // Both sources below add to these arrays entry by entry, so they must start from zero.
    for (std::int32_t i = 1; i <= n; ++i) {
      at(lhssum, i) = 0.0;
      at(abssum, i) = 0.0f;
      at(xmax, i) = 0.0f;
    }
    // file_sums has already written the traceback line for PNRSID, hence the plain return without
    // another peret.
    if (origfl && !file_sums(origun, header, n, orignz, x, lhssum, abssum, xmax, errmes)) return;
    for (std::int32_t k = 1; !origfl && k <= orignz; ++k) {
      // eqcoef and eqcol hold the entries from position origst on, but irn is counted from 1. With
      // origst = 101, entry k = 1 has its value and column at 101 and its row at irn position 1.
      const std::int64_t pos = static_cast<std::int64_t>(origst) + k - 1;
      const std::int32_t i = irn[static_cast<std::size_t>(k - 1)];
      const float a = eqcoef[static_cast<std::size_t>(pos - 1)];
      const float xj = at(x, eqcol[static_cast<std::size_t>(pos - 1)]);
      const float p = a * xj;
      at(lhssum, i) += static_cast<double>(p);
      at(abssum, i) += std::fabs(p);
      if (a != 0.0f && xj > at(xmax, i)) at(xmax, i) = xj;
    }
  }
  // The subtraction is done in double and rounded once at the end, because b and the sum nearly
  // cancel for a good solution.
  for (std::int32_t i = 1; i <= n; ++i)
    at(r, i) = static_cast<float>(static_cast<double>(at(b, i)) - at(lhssum, i));
  // Debug option 99: trace the residual of every equation not satisfied closely.
  if (DEBG(99) != 0) {
    for (std::int32_t i = 1; i <= n; ++i) {
      const float ri = std::fabs(at(r, i));
      if (ri > 0.001f || (mode == 1 && ri > 1e-5f))
      {
        const std::string eq = eqname_of(i);
        if (failed(errmes)) return peret(me, errmes);
        say("For equation %t, residual (RHS-LHS)=%r,", "  sum of ABS values on LHS=%r. I=%i", eq, " ", " ", i, 0,
            at(r, i), at(abssum, i), errmes);
        if (failed(errmes)) return peret(me);
      }
    }
  }
  sumrat = 0.0;
  maxrat = 0.0;
  double classmax[3] = {0.0, 0.0, 0.0};
  std::int32_t classeq[3] = {0, 0, 0};
  // Maxima per size class that outlive this call. They are only raised here, through the pointers,
  // and not reset.
  float* whole[3] = {&kgbas1::MaxResidRat1WholeSim, &kgbas1::MaxResidRat2WholeSim,
                     &kgbas1::MaxResidRat3WholeSim};
  std::int32_t w = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    // With a zero right-hand side and no unknown above 1e-5 there is nothing of size to compare
    // the residual with, so the equation is left out of the ratios.
    if (at(b, i) == 0.0f && at(xmax, i) <= 1e-5f) continue;
    // |r| cannot exceed |b| plus the sizes of the terms, rounding aside, so the ratio lies between
    // 0 and about 1. With b = 3 and terms 2 and 0.9, r is 0.1, den is 5.9 and the ratio about
    // 0.017.
    const float den = std::fabs(at(b, i)) + at(abssum, i);
    const float ri = std::fabs(at(r, i));
    const double ratio = den >= 1e-5f ? static_cast<double>(ri / den) : 0.0;
    sumrat += ratio;
    if (ratio > maxrat) maxrat = ratio;
    // sumrat and maxrat are complete without the rest, so mode 0 leaves the whole-run maxima and
    // the warning count alone.
    if (mode == 0) continue;
    // Debug option 225: trace the residual ratio of every equation.
    if (DEBG(225) != 0 && ratio >= 1e-6) {
      const std::string eq = eqname_of(i);
      if (failed(errmes)) return peret(me, errmes);
      say("ThisResidRat=%r, Eqno=%i. %t", R"(\x)", eq, " ", " ", i, 0, static_cast<float>(ratio), 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    }
    int cls = -1;
    bool warn = false;
    // The smaller the terms, the looser the limit: 2 per cent from den 1 up, 10 per cent from
    // 0.01, 20 per cent from 1e-5. A residual of 0.04 passes with den 0.5, where the limit is
    // 0.05, but not with den 1, where it is 0.02. Below 1e-5 cls stays -1 and nothing is tested.
    if (den >= 1.0f) {
      cls = 0;
      warn = ri >= den / 50.0f;
    } else if (den >= 0.01f) {
      cls = 1;
      warn = ri >= den / 10.0f;
    } else if (den >= 1e-5f) {
      cls = 2;
      warn = ri >= den / 5.0f;
    }
    // The strict comparison keeps the first equation among equals, and classeq stays 0 when no
    // ratio in the class is above zero. The whole-run value needs testing only here, as it is at
    // least this call's maximum so far.
    if (cls >= 0 && ratio > classmax[cls]) {
      classmax[cls] = ratio;
      classeq[cls] = i;
      if (static_cast<float>(ratio) > *whole[cls]) *whole[cls] = static_cast<float>(ratio);
    }
    if (!warn) continue;
    // Counted before the cut-off at ten, so that w is the true total for the closing line and for
    // NWENS. The heading with name goes out once, ahead of the first warning.
    ++w;
    if (w == 1) say(R"(\n %t)", R"(\x)", name, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    if (w > 10) continue;
    const std::string eqname = eqname_of(i);
    if (failed(errmes)) return peret(me, errmes);
    say(R"( \%\%WARNING. Equation %t is not satisfied %s.)",
        R"(\n (Sum of its terms is %r while\b %s is %r.))", eqname, "very accurately",
        "sum of their absolute values", 0, 0, at(r, i), den, errmes);
    if (failed(errmes)) return peret(me);
    say(R"( This is serious since it means that the LHS matrix may\n%s)", R"(\x)",
        "  not be really invertible.", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    ovmanref::manreftt("ovd3.12.6.1", "[See Section 12.6.1 of OVD-3.]", errmes);
    if (failed(errmes)) return peret(me);
    std::string e;
    bool isnumber = false;
    // Only an equation without a name of its own has the "number " form, and for it the reader is
    // sent to the Map. The length test keeps the prefix comparison to names longer than the
    // prefix.
    if (eqname.size() > 7) iccheq(eqname.substr(0, 7), "number ", isnumber, e);
    if (isnumber)
      say(R"( (Look at Map produced by program BAVOLT to see which \n%s.))", R"(\x)",
          "  equation this is", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    ovwrn("in", 1);
    errmes = "W-One equation is not satisfied very accurately";
  }
  // Modes other than 1 stop after the individual warnings: NWENS is not raised and no line tells
  // how many warnings were suppressed.
  if (mode != 1) return;
  // Debug option 226: the largest residual ratio of each size class.
  if (DEBG(226) != 0) {
    const char* texts[3] = {"MaxResidRat1=%r, Eqno=%i. %t", "MaxResidRat2=%r, Eqno=%i. %t",
                            "MaxResidRat3=%r, Eqno=%i. %t"};
    for (int c = 0; c < 3; ++c)
      if (classeq[c] > 0) {
        const std::string eq = eqname_of(classeq[c]);
        if (failed(errmes)) return peret(me, errmes);
        say(texts[c], R"(\x)", eq, " ", " ", classeq[c], 0, static_cast<float>(classmax[c]), 0.0f, errmes);
        if (failed(errmes)) return peret(me);
      }
    // A message takes two reals: the third whole-run maximum has a line of its own.
    ovto2rb(" MaxResidRat1WholeSim=%r, MaxResidRat2WholeSim=%r", R"(\x)", kgbas1::MaxResidRat1WholeSim,
            kgbas1::MaxResidRat2WholeSim, errmes);
    if (failed(errmes)) return peret(me);
    ovto2rb(" MaxResidRat3WholeSim=%r", R"(\x)", kgbas1::MaxResidRat3WholeSim, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
  // With w = 13, ten warnings were written in full and this line accounts for the other 3.
  if (w > 10)
    say(R"( (\%\% Another %i such warnings %s.))", R"(\x)", "for this RHS have been suppressed",
        " ", " ", w - 10, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  pnwens::NWENS += w;
  // These figures are worked out afresh and differ from sumrat and maxrat: ratios are formed for
  // any nonzero den, without the 1e-5 floor. The absolute residuals cover all n equations, while
  // the ratios cover just the count that were not skipped.
  if (stats != 0) {
    double sumabs = 0.0, maxabs = 0.0, sumr = 0.0, maxr = 0.0;
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      const double ri = std::fabs(at(r, i));
      sumabs += ri;
      if (ri > maxabs) maxabs = ri;
      if (at(b, i) == 0.0f && at(xmax, i) <= 1e-5f) continue;
      const float den = std::fabs(at(b, i)) + at(abssum, i);
      if (den == 0.0f) continue;
      ++count;
      const double q = ri / den;
      sumr += q;
      if (q > maxr) maxr = q;
    }
    say(R"(\n Max (absolute) residual is %r.)", R"(\n Sum of (absolute) residuals is %r.)", " ",
        " ", " ", 0, 0, static_cast<float>(maxabs), static_cast<float>(sumabs), errmes);
    if (failed(errmes)) return peret(me);
    say(" Average (absolute) residual is %r.", R"(\x)", " ", " ", " ", 0, 0,
        static_cast<float>(sumabs / n), 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    say(R"(\n Number of residual ratios is %i.\n Max residual )",
        R"(ratio is %r.\n Sum of residual ratios is %r.)", " ", " ", " ", count, 0,
        static_cast<float>(maxr), static_cast<float>(sumr), errmes);
    if (failed(errmes)) return peret(me);
    // count is zero when every equation was skipped, and then there is no average to form.
    if (count >= 1)
      say(" Average residual ratio is %r.", R"(\x)", " ", " ", " ", 0, 0,
          static_cast<float>(sumr / count), 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}

// Repeats the check on the original problem: the coefficients and b are divided by their scale
// factors, pnrsid runs in mode 1, and the coefficients are multiplied back. x is passed on as it
// is, so it must already solve the original equations. b stays unscaled on return. The factors
// must be nonzero.
void pnrsos(std::int32_t n, std::int32_t origst, std::int32_t& orignz, std::string_view name,
            std::span<float> eqcoef, std::span<const std::int32_t> eqcol,
            std::span<const std::int32_t> irn, std::span<float> b, std::span<const float> x,
            std::span<float> r, bool origfl, std::int32_t origun, std::string_view header,
            std::span<double> lhssum, std::span<float> abssum, std::span<float> xmax,
            std::int32_t stats, bool lma48, std::span<const std::int32_t> keep, bool trans,
            double& sumrat, double& maxrat, std::span<const float> rscal,
            std::span<const float> cscal, std::string& errmes) {
  auto S = [](std::span<const float> s, std::int32_t i) { return s[static_cast<std::size_t>(i - 1)]; };
  // Factor of each kept entry: its stored row is the permuted one under MA48.
  auto factor = [&](std::int64_t pos, std::int32_t j, std::int32_t k) {
    // Here irn is indexed by the position of the entry, whereas in the other case it is indexed by
    // the running number k. rscal therefore has to be ordered by permuted row under MA48 and by
    // original row otherwise.
    if (lma48) return S(rscal, irn[static_cast<std::size_t>(pos - 1)]) * S(cscal, j);
    return S(rscal, irn[static_cast<std::size_t>(k - 1)]) * S(cscal, j);
  };
  auto rescale = [&](bool divide) {
    if (lma48) {
      const ma48keep::KeepLayout L(n, n);
      auto K = [&](std::int64_t w) { return keep[static_cast<std::size_t>(w - 1)]; };
      // Visits the same two stretches per column as kept_sums, so exactly the entries that the
      // check will read are rescaled.
      for (std::int32_t q = 1; q <= n; ++q) {
        const std::int32_t col = K(L.colperm() + q);
        const std::int64_t ranges[2][2] = {{K(L.iptrd() + q), K(L.iptrd() + q + 1)},
                                           {K(L.iptro() + q), K(L.iptro() + q + 1)}};
        for (const auto& rg : ranges)
          for (std::int64_t pos = rg[0]; pos < rg[1]; ++pos) {
            float& a = eqcoef[static_cast<std::size_t>(pos - 1)];
            const float f = factor(pos, col, 0);
            a = divide ? a / f : a * f;
          }
      }
    } else {
      for (std::int32_t k = 1; k <= orignz; ++k) {
        const std::int64_t pos = static_cast<std::int64_t>(origst) + k - 1;
        float& a = eqcoef[static_cast<std::size_t>(pos - 1)];
        const float f = factor(pos, eqcol[static_cast<std::size_t>(pos - 1)], k);
        a = divide ? a / f : a * f;
      }
    }
  };
  rescale(true);
  // b is in the original row order, so under MA48 the factor of equation i is found through its
  // permuted row KEEP(i).
  for (std::int32_t i = 1; i <= n; ++i)
    b[static_cast<std::size_t>(i - 1)] /= lma48 ? S(rscal, keep[static_cast<std::size_t>(i - 1)]) : S(rscal, i);
  ovto(R"(\n [Above relates to scaled problem, below to original.])", errmes);
  if (!failed(errmes))
    pnrsid(n, origst, orignz, 1, name, eqcoef, eqcol, irn, b, x, r, origfl, origun, header, lhssum,
           abssum, xmax, stats, lma48, keep, trans, sumrat, maxrat, errmes);
  // Done even when the message or the check failed, so that the caller gets its scaled
  // coefficients back, to within rounding. The traceback line for this routine comes after it.
  rescale(false);
  if (failed(errmes)) peret("PNRSOS");
}

// Sums up the accuracy warnings of a run. With autoacc set, nwensallok is the part of nwens from
// subintervals that were not redone: 7 and 3 are reported as 3 that matter and 4 that can be
// ignored, 7 and 0 as information only. nwensallok should not exceed nwens, as the difference is
// printed.
void pnrens(std::int32_t nwens, std::int32_t autoacc, std::int32_t nwensallok, std::string& errmes) {
  constexpr std::string_view me = "PNRENS";
  bool information = false;
  if (autoacc != 0) {
    if (nwens <= 0) return;
    if (nwens == nwensallok) {
      say(R"(\n \%\%WARNING. There have been %i warnings about\n  %s)", R"(\x)",
          "equations not being satisfied very accurately.", " ", " ", nwens, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    } else if (nwensallok <= 0) {
      information = true;
      say(R"(\n \%\%INFORMATION. Although there have been %i warnings about)",
          R"(\n  equations not being satisfied very accurately, all\n%t)",
          "  such warnings were in subintervals which were redone.", " ", " ", nwens, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
      say(R"( So you can ignore all of these warnings since redone\n%t)", R"(\x)",
          "  subintervals do not affect the solution.", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    } else {
      say(R"(\n \%\%WARNING. There have been %i warnings about)",
          R"(\n   equations not being satisfied very accurately in\n%t)",
          "   subintervals which were not redone.", " ", " ", nwensallok, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
      say(R"(\n There were also %i such warnings in subintervals which)",
          R"(\n  were redone. You can ignore warnings in these\n%t%t.)",
          "  redone subintervals since redone subintervals do not", " affect the solution", " ",
          nwens - nwensallok, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    }
  } else {
    // Without autoacc there is no split between redone and other subintervals, so a nonzero count
    // here means the caller's bookkeeping is inconsistent.
    if (nwensallok != 0) return raise_internal(me, "E-Expect NWENSAllOKSubint=0", errmes);
    if (nwens <= 0) return;
    say(R"(\n \%\%WARNING. There have been %i warnings about\n  %s)", R"(\x)",
        "equations not being satisfied very accurately.", " ", " ", nwens, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
  // The text about a doubtful solution is dropped when all the warnings came from redone
  // subintervals; the manual reference below is still written.
  if (!information)
    say(R"(\n The more of these not satisfied warnings there are,\n%s)",
        R"(\n  indeed that one or more of the LHS matrices is not %s.)",
        "   the more likely it is that the solution is not valid,", "really invertible", " ", 0, 0,
        0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  ovmanref::manreftt("ovd3.12.6.1", "[See Section 12.6.1 of OVD-3.]", errmes);
  if (failed(errmes)) return peret(me);
  // Warnings from redone subintervals do not count towards the fatal limit. With 150 warnings of
  // which 60 were not redone the run goes on; 101 that matter end it, 100 do not.
  const std::int32_t matters = autoacc != 0 ? nwensallok : nwens;
  if (matters > 100) {
    // Written on the way to the check's own failure, which is the one passed up.
    std::string e;
    if (say(R"(\n \%\% Because of the large number of not satisfied\n%s)",
            R"(\n  However ALL output files have been generated, so\n%s)",
            "   warnings, this program is ending with a fatal error.",
            "   otherwise it is as if no error occurred.", " ", 0, 0, 0.0f, 0.0f, e))
      say(R"( \%\% We suggest you check your results VERY CAREFULLY)",
          R"(\n   since it is possible (even likely) they are not %s.)", "meaningful", " ", " ", 0, 0,
          0.0f, 0.0f, e);
    raise_error(me, "E-Too many equations not well satisfied", errmes);
  }
}
