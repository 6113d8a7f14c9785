// Checks and the Newton report of the organisation of a step's equations.
#include "solve/equation_organisation.h"

#include <cmath>

#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "solve/residual_check.h"
#include "utilities/component_lists.h"
#include "utilities/strings.h"

// Guards the sizes of the left-hand-side store and prints how far the Newton error terms are from
// zero. The size checks print their advice with a separate status before raising the error, so a
// failed print does not touch errmes. The Newton report changes no model data: it finds its
// variable by name, chooses a heading for the point in the run, then goes through the rows once
// for the listing, the sums and the largest term.
void kgtzz1(std::string_view /*caller*/, std::int32_t mmnz1, std::int32_t mmnz,
            std::int32_t /*unused*/, std::string& errmes) {
  if (mmnz1 >= mmnz) return;
  std::string e;
  ovto(R"(\n MMNZ1 must be at least as large as MMNZ.)", e);
  ovto2i("  But MMNZ=%i and MMNZ1=%i.", R"(\x)", mmnz, mmnz1, e);
  raise_internal("KGTZZ1", "E-MMNZ1 less than MMNZ", errmes);
}

void klinz(std::string_view type, std::int32_t, std::int32_t, std::int32_t,
           std::string_view /*caller*/, std::int32_t size, std::string_view sizename,
           std::int32_t nnz, std::int32_t, std::string& errmes) {
  constexpr std::string_view me = "KLINZ";
  if (type != "eq") return raise_internal(me, "E-Unexpected type ", errmes);
  // Equal sizes pass: a store of 5000 holds 5000 nonzeros, while 5001 are reported as an increase
  // from 5000 to at least 5001.
  if (size >= nnz) return;
  std::string e;
  ovto1(" ** There are %i nonzeros in the Equations file.", " ", nnz, e);
  ovto1(" ** You must increase %t from", sizename, 0, e);
  ovto2i("    its present value of %i to at least %i.", R"(\x)", size, nnz, e);
  ovto("    (With MA48 make MMNZ1 as large as MMNZ; with MA28 make it", e);
  ovto("     about 20 per cent larger than MMNZ.)", e);
  raise_error(me, "E-Must increase MMNZ", errmes);
}

void kgrele(std::int32_t kstep, std::int32_t /*arg3*/, std::int32_t ksint,
            std::string_view stepkind, std::int32_t, std::span<const float>, std::int32_t,
            std::span<const std::int32_t>, std::int32_t, std::int32_t numcvc,
            const TableArray<std::string>& cvcnam, const TableArray<std::int32_t>& cvcncp,
            std::span<const std::int32_t>, std::int32_t, std::int32_t,
            const TableArray<float>& newterr, std::int32_t totrow, std::string& errmes) {
  constexpr std::string_view me = "KGRELE";
  std::int32_t found = 0, pos = 0;
  // The name is sought among the first numcvc entries. When it is absent a message is printed and
  // the report ends without raising an error.
  gicfd("$del_Newton", static_cast<std::int32_t>(cvcnam.size()), NamesIn{cvcnam.span(), 15}, 1,
        numcvc, found, pos, errmes);
  if (failed(errmes)) return peret(me);
  if (found == 0) {
    ovto(" Variable $del_newton not found.", errmes);
    if (failed(errmes)) return peret(me);
    return;
  }
  if (cvcncp(pos) > 1) return;
  // The post-simulation job comes before the other cases, then a Newton correction step. ksint
  // matters only in the first step, where it tells the initial data from a later subinterval.
  if (RAVERAZ() != 0) {
    ovto(R"(\n Final Newton error terms (based on updated data).)", errmes);
    if (failed(errmes)) return peret(me);
  } else if (stepkind == "n") {
    ovto1(R"(\n Newton error terms (%t).)", "as at the start of this Newton correction step", 0, errmes);
    if (failed(errmes)) return peret(me);
  } else if (kstep == 1) {
    ovto(ksint == 1 ? R"(\n Newton error terms (based on initial data).)"
                    : R"(\n Newton error terms (at the start of this subinterval).)",
         errmes);
    if (failed(errmes)) return peret(me);
  } else {
    ovto1(R"(\n Newton error terms (%t).)", "as at the start of this simulation step", 0, errmes);
    if (failed(errmes)) return peret(me);
  }
  double sumabs = 0.0, sumsq = 0.0;
  float largest = 0.0f;
  std::int32_t largestrow = 0;
  for (std::int32_t r = 1; r <= totrow; ++r) {
    const float v = newterr(r);
    // The threshold decides only what is listed; the sums and the largest term take in smaller
    // terms too. At its initial value of 0 each nonzero term is listed.
    if (std::fabs(v) > newtr::word1) {
      const std::string eq = kgsolvenames::row_name(r, errmes);
      if (failed(errmes)) return peret(me);
      ovtog('t', 0, R"( Newton error = %r in equation\b %t.)", R"(\x)", R"(\x)", eq, " ", " ", 0, 0, v, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    }
    sumabs += std::fabs(v);
    sumsq += static_cast<double>(v) * v;
    // The strict comparison keeps the first of equal magnitudes, with its sign. Terms 3, -4, 4
    // give the sum 11, a norm of about 6.4 (the root of 41) and -4 in row 2 as the largest. If all
    // are zero, largestrow stays 0 and no largest term is printed.
    if (std::fabs(v) > std::fabs(largest)) {
      largest = v;
      largestrow = r;
    }
  }
  ovto2r(" Sum of absolute values of the del_Newton terms is %r.",
         R"(\n  The norm of this del_Newton terms vector is %r.)", " ", " ",
         static_cast<float>(sumabs), static_cast<float>(std::sqrt(sumsq)), errmes);
  if (failed(errmes)) return peret(me);
  if (largestrow > 0) {
    const std::string eq = kgsolvenames::row_name(largestrow, errmes);
    if (failed(errmes)) return peret(me);
    ovto1(R"( Largest $del_Newton term is in equation\b %t.)", eq, 0, errmes);
    if (failed(errmes)) return peret(me);
    ovto2r(R"(\n The $del_newton term in this is %r.)", R"(\x)", " ", " ", largest, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}
