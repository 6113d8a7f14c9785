// Reports of the step solve.
#include "solve/step_reports.h"

#include "cmdfile/kgdebg.h"
#include "manual/manref.h"
#include "messages/clock.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "sparse/sparse.h"
#include "utilities/numbers.h"

namespace {
// Returns true when the line was written. The reports chain these calls with &&, so the first
// failure stops the rest and its reason stays in errmes.
bool say(std::string_view s1, std::string_view s2, std::string_view c1, std::string_view c2,
         std::int32_t i1, std::int32_t i2, float r1, float r2, std::string& errmes) {
  ovtog('t', 0, s1, s2, R"(\x)", c1, c2, " ", i1, i2, r1, r2, errmes);
  return !failed(errmes);
}
}  // namespace

// A run without subintervals names the pass, or just says "a simulation" when there is a single
// pass; with subintervals the heading adds the subinterval number. Pass 2 of 3 gives "pass number
// 2 of a 3-pass simulation".
void report_pass_heading(std::int32_t kstepa, std::int32_t npassa, std::int32_t ksint,
                         std::int32_t subintervals, std::int32_t eqnz, std::string& errmes) {
  bool ok = true;
  if (subintervals == 1) {
    if (kstepa == 1 && npassa == 1)
      ok = say(R"(\n (Beginning a simulation.))", R"(\x)", " ", " ", 0, 0, 0, 0, errmes);
    else
      ok = say(R"(\n (Beginning simulation for pass number %i )", "of a %i-pass simulation.)", " ", " ",
               kstepa, npassa, 0, 0, errmes);
  } else {
    std::string digits;
    std::int32_t count = 0;
    // Both integer places of say are taken by the pass numbers, so the subinterval number is
    // turned into text and goes in through a character argument.
    ovpitc(ksint, digits, count, errmes);
    if (failed(errmes)) return peret("KGSIM");
    ok = say(R"(\n (Beginning simulation for pass number %i)", R"( of a %i-pass simulation,\n   %s%t.))",
             "subinterval ", digits.substr(0, static_cast<std::size_t>(count)), kstepa, npassa, 0, 0, errmes);
  }
  // Debug option 240: trace lines with the time of day.
  if (ok && kgdebg::DEBG(240) != 0) {
    std::string when(40, ' ');
    ovtdc(when, errmes);
    ok = !failed(errmes) && say("%t -- starting SIMULATION [kgsim]", R"(\x)", when, " ", 0, 0, 0, 0, errmes);
  }
  // The count of nonzeros is reported from the second pass on.
  if (ok && kstepa >= 2)
    ok = say(R"( (There are now %i nonzeros in those parts of\n%s\n)", R"(\x)",
             "   the equations calculated for this step.)", " ", eqnz, 0, 0, 0, errmes);
  if (!ok) peret("KGSIM");
}

// The number of variables is printed in the first pass only, the number of nonzeros at each call.
// When the first line fails, the || skips the second and goes straight to the traceback.
void report_lhs_size(bool first, std::int32_t n, std::int32_t lhsnz, std::string& errmes) {
  if ((first && !say(R"(\n  (Total number of endogenous variables is %i.))", R"(\x)", " ", " ", n, 0, 0, 0, errmes)) ||
      !say("  (Total number of nonzero entries ", R"(\n   in the left hand side matrix is %i.))", " ", " ",
           lhsnz, 0, 0, 0, errmes))
    peret("KGSIM");
}

void report_factorisation_heading(std::int32_t kstepa, std::int32_t npassa, std::int32_t numnwalnz,
                                  bool complementarity, float frdone, std::int32_t ksint,
                                  float frsubi, std::string& errmes) {
  bool ok = say(R"(\n (Calculating the LU decomposition.))", R"(\x)", " ", " ", 0, 0, 0, 0, errmes) &&
            say(" [KSTEPA=%i, NPASSA=%i]", R"(\x)", " ", " ", kstepa, npassa, 0, 0, errmes);
  // Written only after the store has been reallocated during the run: it gives the number of
  // reallocations, suggests a larger starting MMNZ, and then adds the manual reference.
  if (ok && numnwalnz > 0) {
    ok = say(" [Have been %i extra reallocations of MMNZ,MMNZ1. This may be",
             R"(\n   slowing down this sim considerably. A suitable\n%t\n%t.])",
             R"(   "start with MMNZ = <value> ;" statement)", "    may speed things up", numnwalnz, 0, 0, 0,
             errmes);
    if (ok) {
      ovmanref::manreftt("ovd3.13.3", "[See section 13.3 of OVD-3.]", errmes);
      ok = !failed(errmes);
    }
  }
  // The fractions are turned into percentages, so frdone = 0.25 prints as 25. The format takes
  // reals and integers from separate lists, which is why ksint stands before both reals here
  // although its number is printed between them.
  if (ok && complementarity)
    ok = say(" [Completed %r %t. Subint %i will do %r.]", R"(\x)", "percent of the whole sim", " ", ksint, 0,
             100.0f * frdone, 100.0f * frsubi, errmes);
  if (!ok) peret("KGSIM");
}

// One long && chain: a line that cannot be written suppresses the rest. The lines built on I(7),
// I(8) and I(9) are left out when pivots were reused, because those values come from the analyse;
// the left-out line counts as success, so the chain goes on. The remaining figures come from the
// kgma48 functions.
void report_ma48_structure(bool analysed, std::span<const std::int32_t> info, std::string& errmes) {
  // Gives info its MA48 numbering from 1, so I(7) is info[6].
  auto I = [&](int k) { return info[static_cast<std::size_t>(k - 1)]; };
  const bool ok =
      say("[Information about diagonal and off-diagonal blocks.] ----", R"(\x)", " ", " ", 0, 0, 0, 0, errmes) &&
      (!analysed || say(" (Largest non-triangular diag block is of order %i.)",
                        R"(\n (Sum of orders of all non-triangular diag blocks is %i.))", " ", " ", I(7), I(8), 0,
                        0, errmes)) &&
      say(" (Largest number of nonzeros in %t block before LU is %i.)", R"(\x)", "non-triang", " ",
          kgma48a1_nz(), 0, 0, 0, errmes) &&
      say("   [This is diagonal block number %i. It has %i rows.]", R"(\x)", " ", " ", kgma48a1_block(),
          kgma48a1_rows(), 0, 0, errmes) &&
      (!analysed || say(" (Total number of %t in all non-triang diag blocks is %i.)", R"(\x)",
                        "entries before LU", " ", I(9), 0, 0, 0, errmes)) &&
      say(" (Largest number of nonzeros in %t block after LU is %i.)", R"(\n   [This is diagonal block number %i.])",
          "non-triang", " ", kgma48b1_maxlunz(), kgma48b1_block(), 0, 0, errmes) &&
      say("    [This block had %i nonzeros before LU decomp.]",
          R"(\n (Total number of nonzeros in LU decomp of all %t is %i.))", "non-triang diag blocks", " ",
          kgma48b1_blocknz(), kgma48b1_lunz(), 0, 0, errmes) &&
      say(" (Are %i nonzeros in triangular digaonal blocks and", R"(\n   %i nonzeros in the off-diagonal blocks.))",
          " ", " ", kgma48a2_trinz(), kgma48a2_offnz(), 0, 0, errmes) &&
      say("[End of info about diagonal and off-diagonal blocks.] ----", R"(\x)", " ", " ", 0, 0, 0, 0, errmes);
  if (!ok) peret("KGSIM");
}

// Writes the advice in three pieces, each only if the previous one succeeded. Unlike the other
// reports it adds no traceback entry of its own; a failure is simply left in errmes for the
// caller.
void report_compiler_fault(std::string& errmes) {
  ovto1(R"(\n \%\% An internal error has occurred. This seems to\n%s)", "  be caused by a compiler bug.", 0,
        errmes);
  if (!failed(errmes))
    ovto1(R"(\n  We suggest that you rerun this again, not reusing\n%s)",
          R"(  pivots. [That is, put "NRP = YES ;" in your Command file.])", 0, errmes);
  if (!failed(errmes))
    ovto1(R"(\n If the rerun crashes again, please notify the%t.\n)", " ORVANTA developers", 0, errmes);
}
