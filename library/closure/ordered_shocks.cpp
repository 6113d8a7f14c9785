// Additional and target shocks combined with earlier ones, and the ordered insertion.
#include "closure/ordered_shocks.h"

#include <string>
#include <vector>

#include "messages/messages.h"
#include "utilities/fixed_text.h"

// Takes one shock statement's values from above the live shocks, folds those for already shocked
// components into the earlier values, and puts the rest into the variable's run in component
// order. The steps depend on each other: places of earlier shocks are found while new components
// are still marked N, then the marks are settled, later variables' shocks move up to open a gap,
// and the new values fill it. Internal checks follow, and tshock grows last, so an error return
// leaves it unchanged.
void cmshin(char family, char cvctp, std::string_view vname, std::int32_t ncomp,
            std::int32_t offset, std::string& marks, std::int32_t n, std::span<std::int32_t> list,
            std::int32_t p, std::int32_t e, std::int32_t shcomp, std::int32_t excmp,
            std::int32_t& tshock, std::span<float> shock, std::string& errmes) {
  const std::string vn = trim(vname);
  auto mark = [&](std::int32_t c) -> char& {
    return marks[static_cast<std::size_t>(offset + c - 1)];
  };
  auto sh = [&](std::int64_t pos) -> float& { return shock[static_cast<std::size_t>(pos - 1)]; };
  // The place of component c among v's shocks counted from the marks y, a and t.
  auto count_before = [&](std::int32_t c, std::string_view letters) {
    std::int32_t r = 0;
    for (std::int32_t i = 1; i < c; ++i)
      if (letters.find(mark(i)) != std::string_view::npos) ++r;
    return r;
  };
  const std::int64_t base = static_cast<std::int64_t>(tshock) + n;
  std::int32_t nnew = n;
  if (family == 'a' || family == 't') {
    std::int32_t echoed = 0, seen = 0;
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t c = list[static_cast<std::size_t>(j - 1)];
      const char m = mark(c);
      if (m != 'A' && m != 'T') continue;
      const double h = sh(base + j);
      // New components still carry N here and are not counted, because their values are not among
      // the earlier shocks yet. With p = 5 and two shocked components below c, the value is at 5 +
      // 2 + 1 = 8.
      float& s = sh(p + count_before(c, "yaAtT") + 1);
      if (m == 'A') {
        if (cvctp == 'c') {
          s = s + static_cast<float>(h);
        } else if (cvctp == 'p') {
          // Percentage changes compound instead of adding: an earlier 10 and an additional 20 give
          // 100 * (1.1 * 1.2 - 1) = 32.
          s = static_cast<float>(100.0 * ((1.0 + static_cast<double>(s) / 100.0) * (1.0 + h / 100.0) - 1.0));
        } else {
          ovto2(R"(\n \%\% ashock only allowed for change and %s.)",
                R"(\n  Hence not allowed for variable '%t'.)", "percentage-change variables", vn,
                0, 0, errmes);
          if (failed(errmes)) return peret("CMCHSH");
          return raise_error("CMCHSH", "E-Invalid ashock statement", errmes);
        }
      } else {
        s = static_cast<float>(h);
      }
      ++seen;
      if (seen <= 10) {
        if (m == 'A')
          ovtog('t', 0, "(Accumulated shock for component number %i of",
                R"(\n  variable "%t" is %r.))", R"(\x)", vn, " ", " ", c, 0, s, 0.0f, errmes);
        else
          ovtog('t', 0, "(Target shock of %r for component number %i of",
                R"(\n  variable "%t" overrides other shock to this.))", R"(\x)", vn, " ", " ", c,
                0, static_cast<float>(h), 0.0f, errmes);
        ++echoed;
      } else if (seen == 11) {
        ovto1(family == 'a'
                  ? "[Will No longer echo accumulated shock values for this shock statement.  "
                    "Have already echoed %i values.]"
                  : "[Will no longer echo target shock values for this shock statement.  Have "
                    "already echoed %i values.]",
              " ", echoed, errmes);
      }
      if (failed(errmes)) return peret("CMCHSH");
    }
    // The new components and their values, in list order, to the front of the run.
    nnew = 0;
    // nnew never passes j, so compacting forward cannot destroy a value still to be read. Since
    // each mark is lowered as it is handled, a component listed twice has neither A, T nor N on
    // its second visit and ends in the internal error.
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t c = list[static_cast<std::size_t>(j - 1)];
      char& m = mark(c);
      if (m == 'A' || m == 'T') {
        m = m == 'A' ? 'a' : 't';
      } else if (m == 'N') {
        m = family;
        ++nnew;
        sh(base + nnew) = sh(base + j);
        list[static_cast<std::size_t>(nnew - 1)] = c;
      } else {
        return raise_internal("CMCHSH", "E-Expect SSET equal to N", errmes);
      }
    }
    for (std::int32_t j = 1; j <= nnew; ++j) sh(static_cast<std::int64_t>(tshock) + nnew + j) = sh(base + j);
    if (nnew == 0) return;
  } else if (static_cast<std::size_t>(n) > list.size()) {
    return raise_internal("CMCHSH", "E-Expect NCSH=NUMBER version 2", errmes);
  }
  const std::int64_t run = static_cast<std::int64_t>(tshock) + nnew;  // new values at run + j
  // Highest first, because source and target overlap. The last shock lands on tshock + nnew, which
  // is run, so the new values from run + 1 on stay intact.
  for (std::int64_t i = tshock; i >= static_cast<std::int64_t>(p) + e + 1; --i) sh(i + nnew) = sh(i);
  bool increasing = true;
  for (std::int32_t j = 2; j <= nnew; ++j)
    if (list[static_cast<std::size_t>(j - 1)] <= list[static_cast<std::size_t>(j - 2)]) increasing = false;
  bool merged = false;
  // If the new components make up all the exogenous ones, none can have been shocked before, so e
  // must be 0.
  if (increasing && nnew == excmp && e != 0)
    return raise_internal("CMCHSH", "E-Expect ORSHKC=0", errmes);
  if (increasing && e == 0) {
    for (std::int32_t j = 1; j <= nnew; ++j) sh(static_cast<std::int64_t>(p) + j) = sh(run + j);
  } else {
    merged = true;
    // Marks of new components not yet in place must not count when the list is not ordered.
    std::vector<char> later(static_cast<std::size_t>(ncomp) + 1, 0);
    for (std::int32_t j = 1; j <= nnew; ++j) later[static_cast<std::size_t>(list[static_cast<std::size_t>(j - 1)])] = 1;
    std::int64_t end = static_cast<std::int64_t>(p) + e;
    for (std::int32_t j = 1; j <= nnew; ++j) {
      const std::int32_t c = list[static_cast<std::size_t>(j - 1)];
      later[static_cast<std::size_t>(c)] = 0;
      // Example with p = 5, component 3 already shocked and list 4, 2: for 4, component 2 is still
      // in later, so only 3 counts and the place is 7. For 2 nothing counts, the place is 6, and
      // the values of 3 and 4 move up to 7 and 8.
      std::int32_t r = 0;
      for (std::int32_t i = 1; i < c; ++i) {
        const char m = mark(i);
        if ((m == 'y' || m == 'a' || m == 't') && !(!increasing && later[static_cast<std::size_t>(i)]))
          ++r;
      }
      const std::int64_t place = static_cast<std::int64_t>(p) + 1 + r;
      if (place > static_cast<std::int64_t>(p) + e + nnew)
        return raise_internal("CMCHSH", "E-SHKPOS problem", errmes);
      for (std::int64_t i = end; i >= place; --i) sh(i + 1) = sh(i);
      sh(place) = sh(run + j);
      ++end;
    }
  }
  if (static_cast<std::int64_t>(p) + shcomp != static_cast<std::int64_t>(p) + e + nnew)
    return raise_internal("CMCHSH", "E-TPSHK error", errmes);
  // The originals above run were never overwritten, so each can be compared with the place the
  // final marks give it.
  if (merged) {
    for (std::int32_t j = 1; j <= nnew; ++j) {
      const std::int32_t c = list[static_cast<std::size_t>(j - 1)];
      const std::int64_t place = static_cast<std::int64_t>(p) + 1 + count_before(c, "yat");
      if (sh(place) != sh(run + j)) return raise_internal("CMCHSH", "E-Problem inserting shocks", errmes);
    }
  }
  tshock += nnew;
}
