/*
 * Works out the size of the condensed system from the variable and equation tables and prints the
 * model report. kgapr2 adds up components by status letter in Total, refuses totals above the
 * largest integer through too_many, and only then narrows them to the 32-bit results. The report
 * follows, with its sizes turned into short text by ovrpsize. With report at 0 it returns zero
 * sizes and prints nothing.
 */
#include "results/model_report.h"

#include <algorithm>
#include <climits>

#include "manual/manref.h"
#include "messages/messages.h"
#include "tables/sizes.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

constexpr std::string_view me = "KGAPR2";

std::string digits(std::int64_t v) { return std::to_string(v); }

// A total of sizes kept as an integer and as an 8-byte real; over the limit when either says so.
struct Total {
  std::int64_t i = 0;
  double d = 0.0;
  // The integer test is exact, while the real one leaves a margin of one percent for rounding.
  // With a limit of 1000, i is over at 1001 but d only above about 1010.
  bool over(std::int32_t maxint) const {
    const float lim = static_cast<float>(maxint) * 1.01f;
    return i > maxint || d > static_cast<double>(lim);
  }
  void add(std::int64_t n) {
    i += n;
    d += static_cast<double>(n);
  }
};

// The size of an item: the product of its argument sets' sizes (1 without arguments).
std::int64_t product(std::int32_t nind, std::int32_t start, std::span<const std::int32_t> stn,
                     std::span<const std::int32_t> ssz) {
  // Sizes 3 and 4 give 12, and a negative size counts as 0. start counts from 1, as do the set
  // numbers in stn.
  std::int64_t p = 1;
  for (std::int32_t j = 0; j < nind; ++j) {
    const std::int32_t s = stn[static_cast<std::size_t>(start - 1 + j)];
    p *= std::max<std::int64_t>(ssz[static_cast<std::size_t>(s - 1)], 0);
    // The loop stops once the product is far beyond any 32-bit limit. The value returned may then
    // be a partial product, which is still enough for the caller's test.
    if (p > INT64_MAX / 4096) break;
  }
  return p;
}

void too_many(std::int32_t maxint, std::string_view first, std::string_view second, std::string_view error,
              std::string& errmes) {
  // The printing calls report into e rather than errmes, so trouble while printing does not
  // replace the error raised at the end.
  std::string e;
  ovtog('t', 0, first, R"(\x)", R"(\x)", second, " ", " ", maxint, 0, 0.0f, 0.0f, e);
  ovto(R"(\n    At present ORVANTA does not allow this.)", e);
  ovmanref::manreftt("ovd9.4.1.1", "[See section 4.1.1 of OVD-9.]", e);
  raise_error(me, error, errmes);
}

}  // namespace

void ovrpsize(float count, std::string& text, std::string& errmes) {
  // The length of text on entry sets the length of the result; an empty text asks for 20.
  const std::size_t len = text.empty() ? 20 : text.size();
  if (count < 0.0f) return raise_internal("OVRPSIZE", "E-Expect InputReal to be positive", errmes);
  std::string d, word;
  // Larger counts are cut down, not rounded: 9999 stays "9999", 12345 gives "12 thousand" and
  // 25600000 gives "25 million".
  if (count < 10000.0f) {
    d = digits(static_cast<std::int64_t>(count));
  } else if (count < 10000000.0f) {
    d = digits(static_cast<std::int64_t>(count / 1000.0f));
    word = "thousand";
  } else {
    d = digits(static_cast<std::int64_t>(count / 1000000.0f));
    word = "million";
  }
  // The test leaves room for the blank between number and word: "12 thousand" has 2 + 8 characters
  // and needs a length of at least 11.
  if (d.size() + word.size() >= len) return raise_internal("OVRPSIZE", "E-OutputString too short", errmes);
  text = pad(word.empty() ? d : d + " " + word, len);
}

void kgapr2(std::string_view, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const std::int32_t> vcnind, std::span<const std::int32_t> vcstnp,
            TableArray<std::int32_t, 2>& vcdim, std::span<const std::string> vcstat,
            std::int32_t, std::span<const std::int32_t> vcstn, std::int32_t,
            std::span<const std::int32_t> ssz, std::int32_t, std::int32_t numeq,
            std::span<const std::int32_t> eqnind, std::span<const std::int32_t> eqstnp,
            std::span<const std::string> eqstat, std::int32_t,
            std::span<const std::int32_t> eqstn, std::int32_t report, std::int32_t pgdsim,
            std::int32_t& nrow, std::int32_t& ncol, std::int32_t& maxcmp, double& drow,
            double& dcol, double& dmaxcmp, std::string& errmes) {
  std::string mx;
  std::int32_t ml = 0, maxint = 0;
  ovbnfc("max int", mx, ml, errmes);
  bool isint = false;
  if (!failed(errmes)) ovctip(trim(mx), isint, maxint, errmes);
  if (failed(errmes) || !isint) {
    // Whatever the two calls left in errmes is dropped, so the caller sees just this one internal
    // error.
    errmes.clear();
    return raise_internal(me, "E-Expect integer from max int call", errmes);
  }
  // The results are cleared before the early return, so a caller that asks for no report gets
  // zeros; vcdim is then left as it was.
  nrow = ncol = maxcmp = 0;
  drow = dcol = dmaxcmp = 0.0;
  if (report == 0) return;
  const auto st = [](std::span<const std::string> s, std::int32_t i) { return s[i].empty() ? ' ' : s[i][0]; };
  // Places beyond a variable's own arguments get size 1, so the product over all seven is still
  // its size. Two arguments of sizes 5 and 3 give 5, 3, 1, 1, 1, 1, 1.
  for (std::int32_t i = 1; i <= numvc && i <= mmnvc; ++i)
    for (std::int32_t j = 1; j <= 7; ++j)
      vcdim(i, j) = j <= vcnind[i - 1] ? ssz[static_cast<std::size_t>(vcstn[vcstnp[i - 1] - 1 + j - 1] - 1)] : 1;
  // A variable's number of components is the one its storage and its reads use.
  std::vector<std::int64_t> vsize(static_cast<std::size_t>(numvc));
  for (std::int32_t i = 0; i < numvc; ++i) {
    std::int32_t size = 0;
    kgcvsiz("vc", i + 1, size, errmes);
    if (failed(errmes)) return peret(me, errmes);
    vsize[i] = size;
  }

  Total rows;
  std::int32_t nceq = 0;
  for (std::int32_t b = 0; b < numeq; ++b) {
    // Only equations with status 'c' give rows; the others enter the report through the component
    // totals of the variables.
    if (st(eqstat, b) != 'c') continue;
    ++nceq;
    rows.add(product(eqnind[b], eqstnp[b], eqstn, ssz));
  }
  if (rows.over(maxint))
    return too_many(maxint, R"(\n \%\% It seems that there are more than %i rows \n%t)", "     in the Equations Matrix.",
                    "E-Too many rows", errmes);
  Total cols, cb, cbB, back, subst, omit;
  std::int32_t nc = 0, nb = 0, ns = 0, no = 0;
  // Starting from 1 keeps maxcmp at 1 or more even when no variable has status 'c' or 'b'.
  std::int64_t largest = 1;
  for (std::int32_t i = 0; i < numvc; ++i) {
    const char s = st(vcstat, i);
    const std::int64_t n = vsize[i];
    if (s == 'c') {
      cols.add(n);
      ++nc;
    }
    if (s == 'c' || s == 'b') {
      cb.add(n);
      largest = std::max(largest, n);
    }
    // Status 'B' counts here and again under subst below: it belongs to the simulation's variables
    // but is reported as substituted out.
    if (s == 'c' || s == 'b' || s == 'B') cbB.add(n);
    if (s == 'b') {
      back.add(n);
      ++nb;
    }
    if (s == 's' || s == 'B') {
      subst.add(n);
      ++ns;
    }
    if (s == 'o') {
      omit.add(n);
      ++no;
    }
  }
  if (cols.over(maxint))
    return too_many(maxint, R"(\n \%\% It seems that there are more than %i columns \n%t)",
                    "     in the Equations Matrix.", "E-Too many columns", errmes);
  // These wider totals matter only when pgdsim is set; without it just the rows and columns are
  // held to the limit.
  if (pgdsim) {
    if (cb.over(maxint))
      return too_many(maxint, R"(\n \%\% It seems that there are more than %i total\n%t)",
                      "     components in all condensed+backsolved variables.",
                      "E-Too many condensed+backsolved components", errmes);
    if (cbB.over(maxint))
      return too_many(maxint, R"(\n \%\% It seems that there are more than %i total\n%t)",
                      "     components in all variables in the simulation.",
                      "E-Too many components of simulation variables", errmes);
    Total rb = rows;
    rb.add(back.i);
    if (rb.over(maxint))
      return too_many(maxint, R"(\n \%\% It seems that there are more than %i components \n%t)",
                      "     of endogenous (including backsolved) variables.", "E-Too many endog+backsolved components",
                      errmes);
  }
  // The narrowing must stay below the limit tests, which have shown that both totals fit.
  nrow = static_cast<std::int32_t>(rows.i);
  ncol = static_cast<std::int32_t>(cols.i);
  maxcmp = static_cast<std::int32_t>(largest);
  drow = rows.d;
  dcol = cols.d;
  dmaxcmp = static_cast<double>(largest);

  // Each backsolved or substituted component stands for one equation removed from the system,
  // while omitted ones take none. With 100 rows, 110 columns, 30 backsolved, 20 substituted and 5
  // omitted this gives 150 equations and 165 components.
  const float uneq = static_cast<float>(rows.i) + static_cast<float>(back.i) + static_cast<float>(subst.i);
  const float uncmp = static_cast<float>(cols.i) + static_cast<float>(back.i) + static_cast<float>(subst.i) +
                      static_cast<float>(omit.i);
  std::string a(20, ' '), b(20, ' ');
  const auto sz = [&](float v, std::string& t) {
    // The text is set back to 20 blanks each time, because ovrpsize takes its width from the
    // length it is given.
    t.assign(20, ' ');
    ovrpsize(v, t, errmes);
    return trim(t);
  };
  const auto two = [&](std::int32_t nv, float comps, std::int32_t neqs, float eqs) {
    // Both sizes are made before anything is printed, so a failure in either leaves no
    // half-finished line.
    const std::string c = sz(comps, a), q = sz(eqs, b);
    if (failed(errmes)) return;
    ovto2("     %i variables comprising %t components", R"(\n and %i equation blocks comprising %t separate equations.)",
          c, q, nv, neqs, errmes);
  };
  const auto line = [&](std::string_view msg, std::int32_t nv, float comps, std::string_view word) {
    const std::string c = sz(comps, a);
    if (failed(errmes)) return;
    ovtog('t', 0, msg, R"(\x)", R"(\x)", c, word, " ", nv, 0, 0.0f, 0.0f, errmes);
  };
  ovto(R"(\n ------- MODEL REPORT ------)", errmes);
  if (!failed(errmes)) ovto(" The un-condensed model contains:", errmes);
  if (!failed(errmes)) two(numvc, uncmp, numeq, uneq);
  if (!failed(errmes))
    line(R"(\n     %i variables (comprising %t components) will be %t.)", nb, static_cast<float>(back.i), "backsolved for");
  if (!failed(errmes))
    line("     %i variables (comprising %t components) were %t.", ns, static_cast<float>(subst.i), "substituted out");
  if (!failed(errmes))
    line("     %i variables (comprising %t components) were omitted.", no, static_cast<float>(omit.i), " ");
  if (!failed(errmes)) ovto(R"(\n So the condensed model contains:)", errmes);
  if (!failed(errmes)) two(nc, static_cast<float>(cols.i), nceq, static_cast<float>(rows.i));
  if (!failed(errmes)) ovto(R"( ------- END OF MODEL REPORT ------\n)", errmes);
  if (failed(errmes)) return peret(me, errmes);
}
