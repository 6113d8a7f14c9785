// The check of shocked results against the shocks.
#include "closure/shock_check.h"

#include <cmath>
#include <utility>
#include <vector>

#include "closure/closure_records.h"
#include "closure/shock_partition.h"
#include "closure/shock_work.h"
#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "results/component_lists_writing.h"
#include "tables/component_names.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

namespace {

// A counts header and its list header (fourth letter "L") of the shock work file, checked
// against the components of the condensed variables.
void read_lists(std::int32_t unit, std::string_view header, std::int32_t numcvc,
                std::vector<std::int32_t>& counts, std::vector<std::int32_t>& list,
                std::int32_t& total, std::string& errmes) {
  // The size of list is passed as its capacity, so the caller must size it before the call; total
  // returns the number of entries read.
  counts.assign(static_cast<std::size_t>(std::max(numcvc, 1)), 0);
  rptrd(unit, header, true, "ha", numcvc, std::as_const(dvinc1::CVCNCP).span(), counts, total,
        static_cast<std::int32_t>(list.size()), "MMLIST", list, errmes);
}

std::string padded(std::string s) { return pad(s, 80); }

}  // namespace

// Compares the solution of exogenous components with the shocks they should show, at the end of a
// multi-step solution (MSTSOL) or of a subinterval or the run (ENDSOL). Failed comparisons do not
// set errmes: they are counted in shsolcheck1 and the first is described in shsolcheck2, so the
// caller has to look there. errmes reports only trouble in the routine itself. With "end" the
// shocked solution values are also replaced by their shocks.
void kgcshs(std::string_view when, std::int32_t unit, std::int32_t kmstsl, std::int32_t ksint,
            std::int32_t /*unused*/, double s, double l, std::string& errmes) {
  using namespace dvinc1;
  using dvinc5::MMLIST;
  using dvinc5::MMSHK;
  const bool atmst = when == "endmstsl", atint = when == "endint", atend = when == "end";
  if (!atmst && !atint && !atend)
    return raise_internal("KGCSHS", "E-Unexpected WhenCalled:" + std::string(when), errmes);
  const auto debug = [](int k) { return kgdebg::DEBG(k) != 0; };
  // Debug option 198: much tighter tolerances for the shock and solution check.
  const float lower = debug(198) ? 0.9999999f : 0.99f, upper = debug(198) ? 1.0000001f : 1.01f,
              difftol = debug(198) ? 2e-11f : 0.0002f;
  std::vector<float> shval;
  std::vector<std::int32_t> oexc, oexl, oshc, oshl;
  try {
    shval.assign(static_cast<std::size_t>(std::max(MMSHK, 1)), 0.0f);
    oexl.assign(static_cast<std::size_t>(std::max(MMLIST, 1)), 0);
    oshl.assign(static_cast<std::size_t>(std::max(MMLIST, 1)), 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret("KGCSHS");
  }
  std::int32_t toex = 0, tosh = 0;
  // The lists stand after the shocks' own records, which the header search cannot pass over.
  kgrdsk(unit, "SHOC", MMSHK, shval, errmes);
  if (failed(errmes)) return peret("KGCSHS");
  // The current setting is saved, switched off for the two list reads and put back even after a
  // failure. In that case the restore writes to quiet, so the first error message survives.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (!failed(errmes)) read_lists(unit, "OREX", NUMCVC, oexc, oexl, toex, errmes);
  if (!failed(errmes)) read_lists(unit, "SHCK", NUMCVC, oshc, oshl, tosh, errmes);
  {
    std::string quiet;
    ovseha(trim(eha), failed(errmes) ? static_cast<std::string&>(quiet) : errmes);
  }
  if (failed(errmes)) return peret("KGCSHS");

  const bool accurate = CPACCURATE() != 0;
  // Summing the counts gives the number of shocks, fully shocked variables included, which the
  // lists alone would not show.
  std::int64_t nshval = 0;
  for (auto c : oshc) nshval += c;
  std::vector<std::string> types(static_cast<std::size_t>(NUMCVC));
  for (std::int32_t v = 1; v <= NUMCVC; ++v) types[static_cast<std::size_t>(v - 1)] = CVCTP(v);
  // The number of shock values obtained, which the shocked columns walked must match.
  std::int32_t nobtained = static_cast<std::int32_t>(nshval);
  // Once s + l reaches 1, within rounding, the full shocks apply and are read as they stand.
  // Otherwise a part is computed: with s = 0.25 and l = 0.25, "endmstsl" passes 0.25 and 0.25,
  // while "endint" passes 0 and 0.5 because ENDSOL is compared with the shock accumulated from the
  // start.
  if (atend || (atint && s + l >= static_cast<double>(0.999995f))) {
    kgrdsk(unit, "SHOC", MMSHK, shval, nobtained, errmes);
  } else if (atmst && accurate) {
    kgrdsk(unit, "SHCI", MMSHK, shval, nobtained, errmes);
  } else {
    kgcpsi(unit, NUMCVC, oshc, types, MMSHK, static_cast<std::int32_t>(nshval), shval,
           atmst ? s : 0.0, atmst ? l : s + l, 400, kgdebg::DEBG.storage(), errmes);
  }
  if (failed(errmes)) return peret("KGCSHS");

  // The shocked list in use: the current one in the accurate complementarity run.
  const bool current = atmst && accurate;
  // These lists say which columns the values in shval belong to. The original lists still decide
  // which components are checked as shocked, so the two must be kept apart.
  std::vector<std::int32_t> ushc = oshc, ushl = oshl;
  std::int32_t tush = tosh;
  if (current) {
    ushc.assign(SHCOMP.storage().begin(), SHCOMP.storage().end());
    ushl.assign(dvinc5::SHLST.storage().begin(), dvinc5::SHLST.storage().end());
    tush = dvinc5::TSHLST;
  }
  std::vector<std::int32_t> ncp(static_cast<std::size_t>(NUMCVC));
  for (std::int32_t v = 1; v <= NUMCVC; ++v) ncp[static_cast<std::size_t>(v - 1)] = CVCNCP(v);
  const std::int32_t tcol = TOTCOL;
  // One mark per condensed column: mex for exogenous, msh for originally shocked, and mus for
  // columns that own a value in shval.
  std::string mex(static_cast<std::size_t>(std::max(tcol, 1)), 'n'), msh = mex, mus = mex;
  ssltc('y', 'n', oexc, oexl, ncp, tcol, NUMCVC, MMLIST, static_cast<std::int32_t>(mex.size()), 1,
        mex, errmes);
  if (!failed(errmes))
    ssltc('y', 'n', oshc, oshl, ncp, tcol, NUMCVC, MMLIST, static_cast<std::int32_t>(msh.size()),
          1, msh, errmes);
  if (!failed(errmes))
    ssltc('y', 'n', ushc, ushl, ncp, tcol, NUMCVC, MMLIST, static_cast<std::int32_t>(mus.size()),
          1, mus, errmes);
  if (failed(errmes)) return peret("KGCSHS");
  std::int32_t nwork = dvinc5::DIM1_MSTSOL;
  if (atmst) {
    dvinc5::kgarmstsol(1, nwork, 0, errmes);
    if (failed(errmes)) return peret("KGCSHS");
  }

  // shsolcheck1.count carries over between calls, so the entry value is needed to report only the
  // new failures.
  const std::int32_t before = shsolcheck1.count;
  float largest = 0.0f;
  // Three positions run side by side: col over the columns of condensed variables, solcol over the
  // solution, which also includes variables with status "b", and p over the shock values. Each
  // must advance even where nothing is checked.
  std::int64_t col = 0, solcol = 0, p = 0;
  std::int32_t cv = 0;
  for (std::int32_t w = 1; w <= NUMVC; ++w) {
    const std::string st = trim(VCSTAT(w));
    if (st == "c") {
      ++cv;
      const std::int32_t nc = CVCNCP(cv);
      const bool anyex = oexc[static_cast<std::size_t>(cv - 1)] > 0 && EXCMP(cv) > 0;
      const std::string vname = trim(VCNAM(w));
      for (std::int32_t j = 1; j <= nc; ++j) {
        const std::size_t at = static_cast<std::size_t>(col + j - 1);
        // p moves before any continue, because skipping a component that owns a shock value would
        // pair all later components with the wrong one.
        if (mus[at] == 'y') ++p;
        if (!anyex) continue;
        const bool shocked = msh[at] == 'y', exog = mex[at] == 'y';
        if (!shocked && !exog) continue;
        float& solval = atmst ? dvinc5::MSTSOL(solcol + j, 1, kmstsl)
                              : dvinc5::ENDSOL(solcol + j);
        // p is still 0 for an unshocked exogenous component ahead of the first shock. The lower
        // bound of 1 keeps the index valid, and sv is not used for such a component.
        const float sv = shval[static_cast<std::size_t>(std::max<std::int64_t>(p, 1) - 1)];
        bool bad = false, ratio = false;
        float size = 0.0f;
        if (shocked) {
          // Debug option 139: trace the shock and solution values of every shocked component.
          if (debug(139)) {
            ovtog('t', 0, "%t. %t, component %i. SHVAL=%r, SOLVAL=%r", R"(\x)", R"(\x)", "KGCSHS",
                  vname, " ", j, 0, sv, solval, errmes);
            if (failed(errmes)) return peret("KGCSHS");
          }
          // This variable is left out of the comparison, though its values are still traced and,
          // at the end, overwritten.
          if (vname != "$del_Newton") {
            // A ratio means little near zero and cannot be formed at zero, so small shocks are
            // judged by difference: shock 0.0001 against solution 0.00025 differs by 0.00015,
            // within the usual 0.0002.
            if (std::fabs(sv) < 0.0002f) {
              // A difference counts towards the largest error only when it is an error.
              size = std::fabs(solval - sv);
              bad = size > difftol;
              if (bad) largest = std::max(largest, size);
            } else {
              size = std::fabs(1.0f - solval / sv);
              ratio = true;
              largest = std::max(largest, size);
              // The bounds change places for a negative shock, as multiplying by it reverses their
              // order. With the usual limits, shock 5 accepts 4.95 to 5.05 and shock -5 accepts
              // -5.05 to -4.95.
              bad = sv > 0.0f ? (solval < sv * lower || solval > sv * upper)
                              : (solval < sv * upper || solval > sv * lower);
            }
          }
        } else if (solval != 0.0f) {
          // An exogenous component without a shock must be exactly zero; no tolerance applies.
          bad = true;
          size = std::fabs(solval);
          largest = std::max(largest, size);
        }
        if (bad) {
          // Debug option 197: describe every failed check, not only the first of the run.
          if (shsolcheck1.found == 0 || debug(197)) {
            std::string text(128, ' ');
            std::int32_t len = 0;
            // Failure to build the component's name must not hide the result of the check, so its
            // message is dropped and the plain variable name is used.
            std::string quiet;
            kgcvac("va", w, 1, j, {}, ",", 0, text, len, quiet);
            const std::string cname = failed(quiet) ? vname : text.substr(0, static_cast<std::size_t>(len));
            shsolcheck2[0] = padded(" %%  There was a problem accumulating the results for");
            shsolcheck2[1] = padded(" " + cname + (shocked ? " (which is a shocked component)."
                                                          : " which is exogenous and not shocked."));
            // For "endmstsl" the sentence goes on in the next line, hence the full stop only in
            // the other cases.
            shsolcheck2[2] = padded(" This happened in subinterval number " + std::to_string(ksint) +
                                    (atmst ? "" : "."));
            std::size_t next = 3;
            if (atmst)
              shsolcheck2[next++] = padded("    at the end of multi-step solution number " +
                                           std::to_string(kmstsl) + ".");
            shsolcheck2[next] = padded(ratio ? " [Error reported is a ratio.]"
                                             : " [Error reported is a difference.]");
            shsolcheck1.found = 1;
            shsolcheck1.size = size;
          }
          ++shsolcheck1.count;
          // Debug option 197: print each failed check at once, with its size and values.
          if (debug(197)) {
            for (const auto& t : shsolcheck2)
              if (!trim(t).empty()) ovto1("%t", t, 0, errmes);
            if (!failed(errmes)) ovto2r(" [Size of error is %r.]", R"(\x)", " ", " ", size, 0.0f, errmes);
            if (!failed(errmes)) {
              if (shocked)
                ovto2r("SHVAL=%r, SOLVAL=%r", R"(\x)", " ", " ", sv, solval, errmes);
              else
                ovto2r("SOLVAL=%r", R"(\x)", " ", " ", solval, 0.0f, errmes);
            }
            if (failed(errmes)) return peret("KGCSHS");
          }
        }
        // Runs after the comparison, so the error is measured on the computed value, and whether
        // or not the check passed. solval is a reference, so the assignment changes ENDSOL itself.
        if (atend && shocked) {
          // Debug option 199: report each solution value overwritten by its shock.
          if (debug(199)) {
            ovtog('t', 0, " [%t. Overwriting ENDSOL value=%r", R"(\n            with Shock value=%r.])",
                  R"(\x)", vname, " ", " ", 0, 0, solval, sv, errmes);
            if (failed(errmes)) return peret("KGCSHS");
          }
          solval = sv;
        }
      }
      col += nc;
    }
    if (st == "c" || st == "b") solcol += NCP(w);
  }
  // These totals show that the walk stayed in step with the arrays; a mismatch means values were
  // compared with the wrong components.
  if (p != nobtained) return raise_internal("KGCSHS", "E-SHKPOS/UseTShock problem", errmes);
  if (solcol != dvinc5::TBCOL) return raise_internal("KGCSHS", "E-SOLSKIP/TBCOL problem", errmes);
  // Each list holds entries only for the variables partly in it.
  auto entries = [&](const std::vector<std::int32_t>& counts) {
    std::int64_t n = 0;
    for (std::int32_t v = 1; v <= NUMCVC && static_cast<std::size_t>(v) <= counts.size(); ++v) {
      const std::int32_t c = counts[static_cast<std::size_t>(v - 1)];
      // A fully listed variable has no entries of its own: counts 3 of 3, 2 of 5 and 0 of 4 give 2
      // entries, not 5.
      if (c > 0 && c < ncp[static_cast<std::size_t>(v - 1)]) n += c;
    }
    return n;
  };
  if (entries(oexc) != toex) return raise_internal("KGCSHS", "E-OrigExLstSkip/TOrigExLst problem", errmes);
  if (entries(ushc) != tush) return raise_internal("KGCSHS", "E-UseShLstSkip/UseTShLst problem", errmes);
  if (entries(oshc) != tosh) return raise_internal("KGCSHS", "E-OrigShLstSkip/TOrigShLst problem", errmes);
  // Debug option 192: report the largest error of the check.
  if (debug(192)) {
    ovto2r("[%t. Maximum error SOLVAL/SHVAL from 1 is %r.]", R"(\x)", "KGCSHS", " ", largest, 0.0f,
           errmes);
    if (failed(errmes)) return peret("KGCSHS");
  }
  // Pairs with the kgarmstsol call above, which is likewise made only for "endmstsl".
  if (atmst) {
    dvinc5::kgwdmstsol(nwork, 0, errmes);
    if (failed(errmes)) return peret("KGCSHS");
  }
  if (shsolcheck1.count > before) {
    ovtog('t', 0, " [Information only. Found %i new fatal errors in routine %t.",
          "   On this call, WhenCalled=%t, KMSTSL=%i.]", R"(\x)", "KGCSHS", when, " ",
          shsolcheck1.count - before, kmstsl, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("KGCSHS");
  }
}

// Restores the shocks, the exogenous, ORND and shocked lists and the pivot value from the work
// file into the shared tables. Reading stops at the first failure, and tables filled before it
// keep their new contents, so after an error they may be only partly replaced. pivot is assigned
// only when everything has succeeded.
void kgresl(std::int32_t unit, float& pivot, std::string& errmes) {
  using namespace dvinc1;
  ovto(" [Reading closure and shock information.]", errmes);
  if (failed(errmes)) return peret("KGRESL");
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (failed(errmes)) return peret("KGRESL");
  // Every exit after this point has to call restore. When an error is already pending, the outcome
  // of the restore goes to quiet and leaves the first message alone.
  auto restore = [&]() {
    std::string quiet;
    ovseha(trim(eha), failed(errmes) ? static_cast<std::string&>(quiet) : errmes);
  };
  // The shocks' own records come first: the header search cannot pass over them.
  ovrew(unit, errmes);
  std::string buffer(4, ' ');
  if (!failed(errmes)) posfil(unit, "SHOC", buffer, errmes);
  std::int32_t n1 = 0;
  std::string lead(4, ' ');
  if (!failed(errmes))
    r1r1bd(unit, dvinc5::MMSHK, "MMSHK", dvinc5::SHOCK.span(), 1, n1, "    ", lead, errmes);
  // list gets its full size here because read_lists takes that size as the limit; counts is sized
  // on each read.
  std::vector<std::int32_t> counts, list(static_cast<std::size_t>(std::max(dvinc5::MMLIST, 1)));
  struct Target {
    const char* header;
    TableArray<std::int32_t>* counts;
    TableArray<std::int32_t>* list;
    std::int32_t* total;
  };
  // Each header is tied to the count table, list table and total it fills, so another list of this
  // kind needs only a new row.
  const Target targets[] = {{"OREX", &EXCMP, &dvinc5::EXLST, &dvinc5::TEXLST},
                            {"ORND", &ENDCMP, &dvinc5::ENDLST, &dvinc5::TNDLST},
                            {"SHCK", &SHCOMP, &dvinc5::SHLST, &dvinc5::TSHLST}};
  for (const auto& t : targets) {
    if (failed(errmes)) break;
    read_lists(unit, t.header, NUMCVC, counts, list, *t.total, errmes);
    if (failed(errmes)) break;
    // Values are copied only after the read has succeeded, and the list only up to its total, so
    // older entries beyond that remain.
    for (std::int32_t v = 1; v <= NUMCVC; ++v) (*t.counts)(v) = counts[static_cast<std::size_t>(v - 1)];
    for (std::int32_t k = 1; k <= *t.total; ++k) (*t.list)(k) = list[static_cast<std::size_t>(k - 1)];
  }
  if (failed(errmes)) {
    restore();
    return peret("KGRESL");
  }
  std::int64_t total = 0;
  for (std::int32_t v = 1; v <= NUMCVC; ++v) total += SHCOMP(v);
  dvinc5::TSHOCK = static_cast<std::int32_t>(total);
  // n1 is the number of values read from the shock records and the sum comes from the SHCK counts.
  // They must agree, or values and components would no longer correspond.
  if (n1 != dvinc5::TSHOCK) {
    restore();
    return raise_internal("KGRESL", "E-N1/TSHOCK problem", errmes);
  }
  float u[1] = {0.0f};
  std::string longname;
  getrmc(unit, "UVAL", u, 1, 1, 1, 1, longname, errmes);
  // Called before the test, so a failure of either getrmc or the restore itself is caught by the
  // one check below.
  restore();
  if (failed(errmes)) return peret("KGRESL");
  pivot = u[0];
}
