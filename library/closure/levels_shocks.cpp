// Levels-based and rate shocks of one shock statement.
#include "closure/levels_shocks.h"

#include <string>

#include "messages/messages.h"
#include "tables/coefficient_tables.h"
#include "tables/storage_copies.h"
#include "text/labelled_output.h"
#include "utilities/component_lists.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {
// Converts the values of one shock statement, given as final levels, changes, percent changes or
// rates, into shocks of the variable's own type, change or percent change. cmshlv runs first and
// fills one levels value per component, from a constant or from a coefficient's stored values;
// cmshcv then uses that array to overwrite the statement's values in place. Both report failures
// under the name CMCHSH through errmes. A failure during conversion can leave earlier values
// already converted, so the caller must check errmes before using the shocks.
constexpr const char* kNone = R"(\x)";
}

// Finds vname among the full model's names, giving w, the index into vclev and vclevc; this is not
// the condensed number vcno that cmshcv takes. The entry in vclev then selects the source: 0 is an
// error, -1 a constant, a positive number a coefficient. csno stays 0 unless a coefficient is
// used.
void cmshlv(std::string_view caller, char kind, std::int32_t rate, std::string_view vname,
            std::string_view levname, std::int32_t ncomp, const LevelsTables& t,
            std::vector<float>& levels, std::int32_t& csno, std::string& errmes) {
  csno = 0;
  std::int32_t found = 0, w = 0;
  gicfd(vname, t.numvc, t.vcnam, 1, t.numvc, found, w, errmes);
  if (failed(errmes)) return peret("CMCHSH");
  if (found == 0) return raise_internal("CMCHSH", "E-Error finding non-condensed number", errmes);
  const std::int32_t lev = t.vclev[static_cast<std::size_t>(w - 1)];
  const std::string vn = trim(t.vcnam(w)), ln = trim(levname);
  if (lev == 0) {
    if (!ln.empty())
      ovtog('t', 0, R"(\n \%\% The values of the coefficient "%t" giving the levels)",
            R"(   values assocated with linear variable "%t" %s.)", kNone, ln, vn,
            "are not available", 0, 0, 0.0f, 0.0f, errmes);
    else
      ovtog('t', 0, R"(\n \%\% No levels values %t for variable "%t".)",
            R"(\n  This linear variable is not associated with a)",
            R"(\n    levels variable, and there is no ORIG_LEVEL\n%t.)", "have been specified", vn,
            "     qualifier in its declaration", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    // rate is tested before kind because kind is blank for rate statements and would otherwise
    // fall through to the percent_change text.
    const char* which = rate != 0    ? R"(  Hence the corresponding "rate\%" statement %t.)"
                        : kind == 'l' ? R"(  Hence the corresponding "final_level" statement %t.)"
                        : kind == 'c' ? R"(  Hence the corresponding "change" statement %t.)"
                                      : R"(  Hence the corresponding "percent_change" statement %t.)";
    ovto1(which, "is not allowed", 0, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    return raise_error("CMCHSH", "E-Values of coeff not available", errmes);
  }
  levels.assign(static_cast<std::size_t>(ncomp > 0 ? ncomp : 0), 0.0f);
  if (lev < 0) {
    // A constant has no coefficient behind it, so a coefficient name given together with -1 means
    // the tables disagree.
    if (lev != -1 || !ln.empty())
      return raise_internal("CMCHSH", "E-VCLEV/CVCLVN problem", errmes);
    bool isreal = false;
    float value = 0.0f;
    ovchtr(trim(t.vclevc[static_cast<std::size_t>(w - 1)]), isreal, value, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    if (!isreal) return raise_internal("CMCHSH", "E-VCLEVC conversion error", errmes);
    // The one constant serves each component: 1.0 with three components gives 1.0, 1.0, 1.0.
    for (auto& l : levels) l = value;
    return;
  }
  csno = lev;
  if (trim(t.cscalc[static_cast<std::size_t>(lev - 1)]) != "y")
    return raise_internal("CMCHSH", "E-Values of coeff " + trim(t.csnam(lev)) + " not calculated",
                          errmes);
  std::int64_t start = 1;
  // The arrays must be allocated before ssctri copies into them, and the pool span below is taken
  // only afterwards so that it covers the new storage. start stays 1 on this path.
  if (caller == "kg") {
    dvinc4::allrcm("?", ncomp, errmes);
    if (!failed(errmes)) dvinc4::allicm("?", 1, errmes);
    if (!failed(errmes))
      ssctri(lev, dvinc4::DRCMEM, dvinc4::RCMEM.span(), dvinc4::DICMEM, dvinc4::ICMEM.span(), errmes);
    if (failed(errmes)) return peret("CMCHSH");
  } else {
    start = t.cswkst[static_cast<std::size_t>(lev - 1)];
  }
  const std::span<const float> pool =
      caller == "kg" ? std::span<const float>(dvinc4::RCMEM.span()) : t.rcmem;
  // start counts from 1: with start 11 and ncomp 5 the entries 11 to 15 are read, so the pool
  // needs at least 15.
  if (start < 1 || start - 1 + ncomp > static_cast<std::int64_t>(pool.size()))
    return raise_internal("CMCHSH", "E-Levels values outside the pool", errmes);
  for (std::int32_t k = 1; k <= ncomp; ++k)
    levels[static_cast<std::size_t>(k - 1)] = pool[static_cast<std::size_t>(start + k - 2)];
}

// levels and marks are indexed by component number, while the statement's values follow the order
// of list, so value j belongs to component list(j). Earlier shocks are read from the same shock
// array that receives the results.
void cmshcv(std::string_view keyword, char kind, std::int32_t rate, char cvctp,
            std::int32_t vcno, std::int32_t numcvc, NamesIn cvcnam, std::string_view csname,
            std::span<const float> levels, std::int32_t n, std::span<const std::int32_t> list,
            std::string_view marks, std::int32_t p, std::span<float> shock, std::int32_t base,
            const ComponentNameTables& names, std::span<const std::int32_t> debg,
            std::string& errmes) {
  const std::string vn = trim(cvcnam(vcno));
  if (cvctp != 'c' && cvctp != 'p')
    return raise_internal("CMCHSH", std::string("E-Unexpected CVCTP: ") + cvctp, errmes);
  // The rate conversion below yields a percent change, which does not fit a variable whose shocks
  // are changes.
  if (rate != 0 && cvctp == 'c') {
    ovto2(R"(\n \%\% Change variables such as "%t" are not allowed in)",
          R"(\n    Rate\% shock statements.)", vn, " ", 0, 0, errmes);
    if (failed(errmes)) return peret("CMCHSH");
    return raise_error("CMCHSH", "E-Change variables not allowed with Rate%", errmes);
  }
  // Additional statements on a component already shocked start from its level after that
  // shock.
  const bool afterearlier = (keyword == "achange" && cvctp == 'p') ||
                            (keyword == "apercent_change" && cvctp == 'c');
  // Shocks are held only for marked components, packed in component order. With marks y, blank, A,
  // component 3 has rank 2, so its earlier shock is the second entry after the p held for
  // preceding variables.
  auto rank = [&](std::int32_t c) {
    std::int32_t r = 0;
    for (std::int32_t i = 1; i <= c; ++i) {
      const char m = marks[static_cast<std::size_t>(i - 1)];
      if (m == 'y' || m == 'a' || m == 'A' || m == 't' || m == 'T') ++r;
    }
    return r;
  };
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t c = list[static_cast<std::size_t>(j - 1)];
    float& out = shock[static_cast<std::size_t>(base + j - 1)];
    const double h = out;
    double l = levels[static_cast<std::size_t>(c - 1)];
    // The held shock is already in the variable's type. From a level of 50, a shock of 10 gives 60
    // for a change variable and 55 for a percent-change variable.
    if (afterearlier && marks[static_cast<std::size_t>(c - 1)] == 'A') {
      const float s = shock[static_cast<std::size_t>(p + rank(c) - 1)];
      if (cvctp == 'c')
        l = l + s;
      else
        l = l * static_cast<double>(s / 100.0f + 1.0f);
    }
    double v = h;
    if (rate != 0) {
      // Written as a negation so that NaN is refused too; a positive l also keeps the division
      // below defined.
      if (!(l > 0.0)) {
        ovto2r(R"(\n \%\% %t value in this Rate\% shock is zero or negative.)",
               R"(\n  This is not allowed. [Pre-sim value is %r.])", "A pre-simulation", " ",
               static_cast<float>(l), 0.0f, errmes);
        if (failed(errmes)) return peret("CMCHSH");
        return raise_error("CMCHSH", "E-Pre-sim value must be positive for Rate%", errmes);
      }
      // The level is a power, one plus the rate, and h is the percent change in the rate. With l
      // 1.25 and h 20, the rate goes from 25 to r = 30, and the shock is 100 * (1.30 - 1.25) /
      // 1.25 = 4.
      const double r = (h / 100.0 + 1.0) * 100.0 * (l - 1.0);
      // At -100 the new power would be zero; l 0.5 with h 100 reaches exactly that and is refused.
      if (r <= -100.0) {
        ovtog('t', 0, R"(\n \%\% %t rate in this Rate\% shock is negative)",
              R"(\n  and larger than 100. This is not allowed.)",
              R"(\n  [Pre-sim power is %r, Post-sim ad valorem rate %t %r.])", "A post-simulation",
              "would be", " ", 0, 0, static_cast<float>(l), static_cast<float>(r), errmes);
        if (failed(errmes)) return peret("CMCHSH");
        return raise_error("CMCHSH", "E-Post-sim rate out of range in Rate% case", errmes);
      }
      v = 100.0 * ((r / 100.0 + 1.0) - l) / l;
    } else if (cvctp == 'c') {
      // With a level of 50, a final level of 60 gives 10, a change of 5 stays 5, and a percent
      // change of 10 gives 5.
      v = kind == 'l' ? h - l : kind == 'c' ? h : h * l / 100.0;
    } else if (kind == 'p') {
      // Tested ahead of the zero level, because a percent change needs no conversion and is
      // therefore accepted even when l is 0.
      v = h;
    } else if (l == 0.0) {
      // From zero, no percent change can reach another value, so only h = 0 passes, and it gives a
      // zero shock.
      if (h != 0.0) {
        std::string text;
        std::int32_t len = 0;
        ovcta2(vcno, c, numcvc, numcvc, cvcnam, names.vcnarg, names.dimargs, names.vcargs,
               names.dimset, names.setkinds, names.setsizes, names.firstpos, names.dimel,
               names.elnames, ",", 0, text, len, errmes);
        if (failed(errmes)) return peret("CMCHSH");
        text.resize(static_cast<std::size_t>(len));
        std::string elems;
        // The coefficient borrows the element names of the variable's component: x(a,b) with
        // coefficient C is reported as C(a,b). Without arguments the text equals the variable name
        // and nothing is appended.
        if (text != vn) {
          const auto at = text.find('(');
          if (at == std::string::npos)
            return raise_internal("CMCHSH", "E-Problem converting component to string", errmes);
          elems = text.substr(at);
        }
        const std::string coef = trim(csname) + elems;
        ovtog('t', 0, R"(\n \%\% Coefficient "%t" corresponding to linear variable "%t".)",
              R"(\n  Original levels value of %t is zero.)", kNone, coef, vn, coef, 0, 0, 0.0f,
              0.0f, errmes);
        if (!failed(errmes))
          ovtog('t', 0, "  Cannot %t %r via a %t.", kNone, kNone,
                kind == 'l' ? "move to levels value" : "change value by",
                "percentage-change shock", " ", 0, 0, static_cast<float>(h), 0.0f, errmes);
        if (failed(errmes)) return peret("CMCHSH");
        return raise_error("CMCHSH",
                           kind == 'l' ? "E-LEVEL not possible via %-change shock"
                                       : "E-CHANGE not possible via %-change shock",
                           errmes);
      }
      v = 0.0;
    } else {
      // With a level of 50, a final level of 60 gives 20 percent and a change of 5 gives 10
      // percent.
      v = kind == 'l' ? 100.0 * (h - l) / l : 100.0 * h / l;
    }
    out = static_cast<float>(v);
  }
  // The echo shows converted values, not those on the statement, and comes after the loop, so a
  // statement that fails echoes none.
  if (n >= 1) {
    ovto(cvctp == 'c' ? "Shock values (changes):" : "Shock values (percent changes):", errmes);
    if (!failed(errmes)) {
      // Debug option 168: echo the shock values even when there are more than 200.
      if (n > 200 && debg[167] == 0)
        ovto1("  [Values not echoed - more than %i of them]", " ", 200, errmes);
      else
        ovtoar('t', 0, 0, shock, base + 1, n, 1, errmes);
    }
    if (failed(errmes)) return peret("CMCHSH");
  }
}
