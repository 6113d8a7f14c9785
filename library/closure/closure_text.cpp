// The closure reported as Command-file statements grouped by argument type.
#include "closure/closure_text.h"

#include <algorithm>
#include <vector>

#include "manual/manref.h"
#include "messages/messages.h"
#include "closure/compact_print.h"
#include "utilities/fixed_text.h"

// Prints the closure as Endogenous and Exogenous statements, one group per argument type, and
// checks each group for balance. Variables and equations are first sorted into types, a type being
// the exact ordered list of set numbers they range over. For each type the equations with status
// "c" are then weighed against the endogenous variables or components, and the result is kept as a
// mark. Types whose counts differ are flagged where they are printed and listed again at the end.
// Printing stops at the first failure in errmes, so each step tests it before going on.
void enecl(std::int32_t /*dimcvc*/, std::int32_t numcvc, NamesIn cvcnam,
           std::span<const std::int32_t> cvcncp, std::span<const std::int32_t> cvcnin,
           std::int32_t /*dcvcsn*/, std::span<const std::int32_t> cvcstn, std::int32_t /*mmneq*/,
           std::int32_t numeq, NamesIn /*eqnam*/, std::span<const std::int32_t> eqnind,
           std::span<const std::string> eqstat, std::int32_t /*deqstn*/,
           std::span<const std::int32_t> eqstn, std::int32_t /*mmnst*/, std::int32_t /*numst*/,
           NamesIn stnm, std::span<const std::int32_t> ssz, std::span<const std::int32_t> excmp,
           std::span<const std::int32_t> endcmp, std::int32_t mmlist, std::int32_t /*texlst*/,
           std::span<const std::int32_t> exlst, std::int32_t /*tndlst*/,
           std::span<const std::int32_t> endlst, std::string& errmes) {
  using Sets = std::vector<std::int32_t>;
  // The index in types is the type number used in vtype and etype; marks runs parallel to it, so
  // the two must grow together.
  std::vector<Sets> types;
  std::vector<std::string> marks;
  // Order counts in the comparison: sets {1,2} and {2,1} make two types. An unseen list is
  // appended, so numbers already given out stay valid.
  auto type_of = [&](const Sets& sets) {
    for (std::size_t t = 0; t < types.size(); ++t)
      if (types[t] == sets) return static_cast<std::int32_t>(t);
    types.push_back(sets);
    marks.emplace_back("  ");
    return static_cast<std::int32_t>(types.size() - 1);
  };
  std::vector<std::int32_t> vtype(static_cast<std::size_t>(numcvc)), etype;
  // The set numbers of all variables lie end to end in cvcstn, so at must move on by each
  // variable's argument count.
  std::int64_t at = 0;
  for (std::int32_t v = 0; v < numcvc; ++v) {
    const std::int32_t n = cvcnin[static_cast<std::size_t>(v)];
    Sets sets(cvcstn.begin() + at, cvcstn.begin() + at + n);
    at += n;
    vtype[static_cast<std::size_t>(v)] = type_of(sets);
  }
  at = 0;
  for (std::int32_t q = 0; q < numeq; ++q) {
    const std::int32_t n = eqnind[static_cast<std::size_t>(q)];
    Sets sets(eqstn.begin() + at, eqstn.begin() + at + n);
    at += n;
    // Tested only after at has moved on, since skipped equations also take up room in eqstn.
    if (trim(eqstat[static_cast<std::size_t>(q)]) == "c") etype.push_back(type_of(sets));
  }
  std::size_t maxarg = 0;
  for (const auto& t : types) maxarg = std::max(maxarg, t.size());
  auto set_names = [&](const Sets& sets) {
    std::string s;
    for (std::size_t k = 0; k < sets.size(); ++k) {
      if (k) s += "*";
      s += trim(stnm(sets[k]));
    }
    return s;
  };
  // Positions in the component lists advance over every variable in model order.
  std::vector<std::int64_t> endpos(static_cast<std::size_t>(numcvc)), expos(static_cast<std::size_t>(numcvc));
  // Only partly covered variables take up room in the lists. With 10 components, 3 endogenous ones
  // move pe on by 3, while 0 or all 10 leave it where it is.
  std::int64_t pe = 0, px = 0;
  for (std::int32_t v = 0; v < numcvc; ++v) {
    endpos[static_cast<std::size_t>(v)] = pe;
    expos[static_cast<std::size_t>(v)] = px;
    const std::int32_t nc = cvcncp[static_cast<std::size_t>(v)];
    const std::int32_t en = endcmp[static_cast<std::size_t>(v)], ex = excmp[static_cast<std::size_t>(v)];
    if (en > 0 && en < nc) pe += en;
    if (ex > 0 && ex < nc) px += ex;
  }
  std::int32_t problems = 0;
  // Writes one statement for type t. A variable with all its components gets its name alone; one
  // with only some also gets its component list, read from pos.
  auto statement = [&](const char* word, std::int32_t t, std::span<const std::int32_t> counts,
                       std::span<const std::int32_t> list, const std::vector<std::int64_t>& pos) {
    ovto(word, errmes);
    if (failed(errmes)) return;
    for (std::int32_t v = 0; v < numcvc && !failed(errmes); ++v) {
      if (vtype[static_cast<std::size_t>(v)] != t) continue;
      const std::int32_t c = counts[static_cast<std::size_t>(v)], nc = cvcncp[static_cast<std::size_t>(v)];
      if (c < 1) continue;
      ovto1(" %t", trim(cvcnam(v + 1)), 0, errmes);
      if (!failed(errmes) && c < nc)
        prcmp(0, mmlist, list, c, static_cast<std::int32_t>(pos[static_cast<std::size_t>(v)]), 80,
              errmes);
    }
    if (!failed(errmes)) ovto(" ;", errmes);
  };
  // Types come out by number of arguments, scalars first, and within that in order of first
  // appearance.
  for (std::size_t n = 0; n <= maxarg; ++n) {
    for (std::size_t t = 0; t < types.size(); ++t) {
      if (types[t].size() != n) continue;
      const auto ti = static_cast<std::int32_t>(t);
      const std::int32_t e = static_cast<std::int32_t>(std::count(etype.begin(), etype.end(), ti));
      std::int32_t a = 0, s = 0, tt = 0, x = 0;
      for (std::int32_t v = 0; v < numcvc; ++v) {
        if (vtype[static_cast<std::size_t>(v)] != ti) continue;
        const std::int32_t nc = cvcncp[static_cast<std::size_t>(v)], en = endcmp[static_cast<std::size_t>(v)];
        if (en == nc) ++a;
        else if (en > 0) {
          ++s;
          tt += en;
        }
        // Counts partly exogenous variables too, so one variable can appear in both statements.
        if (excmp[static_cast<std::size_t>(v)] > 0) ++x;
      }
      std::string desc;
      // Stays 1 for scalars, so the component totals below work for them as well.
      std::int64_t p = 1;
      if (n > 0) {
        desc = set_names(types[t]) + "  [Size: ";
        for (std::size_t k = 0; k < n; ++k) {
          if (k) desc += "x";
          // Set numbers start at 1, ssz at 0.
          const std::int32_t z = ssz[static_cast<std::size_t>(types[t][k] - 1)];
          desc += std::to_string(z);
          p *= z;
        }
        if (n > 1) desc += "=" + std::to_string(p);
        desc += ".]";
      } else {
        desc = "SCALARS (ie MACROS)";
      }
      const auto p32 = static_cast<std::int32_t>(p);
      ovto1(R"(\n! %t)", desc, 0, errmes);
      if (!failed(errmes)) ovto1("! %i equations", " ", e, errmes);
      if (!failed(errmes)) ovto1("! %i variables with ALL components %t", "endogenous", a, errmes);
      if (failed(errmes)) return peret("ENECL");
      if (s > 0) {
        ovto2("! %i var with SOME endog components.%t", " (Total these endog comps is %i.)", " ", " ",
              s, tt, errmes);
        if (!failed(errmes))
          ovto2i("! Total equations here is %i. Total endog comps here is %i.", R"(\x)", p32 * e,
                 p32 * a + tt, errmes);
        if (failed(errmes)) return peret("ENECL");
        // Equal totals earn only "?", as they don't show that the components match. With size 10,
        // 3 equations, 2 whole variables and 10 further components, 30 equals 20 + 10; with 8
        // further components, 28 gives "b".
        marks[t] = p32 * e == p32 * a + tt ? "?" : "b";
      } else {
        // With no partly endogenous variable, comparing whole variables with equations is enough.
        marks[t] = e == a ? "o" : "b";
      }
      if (marks[t] == "b") {
        ++problems;
        ovto(" ?? Possible closure problem here ??", errmes);
        if (failed(errmes)) return peret("ENECL");
      }
      if (a + s > 0) statement("Endogenous", ti, endcmp, endlst, endpos);
      if (!failed(errmes) && x > 0) statement("Exogenous", ti, excmp, exlst, expos);
      if (failed(errmes)) return peret("ENECL");
    }
  }
  // Repeats only the types marked "b"; those marked "?" are covered by the general caution that
  // follows.
  if (problems > 0) {
    ovto1(R"(\n There may be a problem with the following %i%t)", " argument types:", problems,
          errmes);
    for (std::size_t n = 0; n <= maxarg && !failed(errmes); ++n)
      for (std::size_t t = 0; t < types.size() && !failed(errmes); ++t)
        if (types[t].size() == n && marks[t] == "b")
          ovto1("  %t", n > 0 ? set_names(types[t]) : std::string("SCALARS (ie MACROS)"), 0, errmes);
    if (!failed(errmes)) ovto(" Of course there may be problems with other argument types.", errmes);
    if (!failed(errmes))
      ovmanref::manreftt("ovd3.5.2.6", "[See section 5.2.6 of OVD-3 for more details.]", errmes);
    if (failed(errmes)) return peret("ENECL");
  }
}
