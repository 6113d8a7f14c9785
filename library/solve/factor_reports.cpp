// Reports of the status the sparse routines returned for the left-hand side of a step.
#include "solve/factor_reports.h"

#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "solve/endogenous_columns.h"

namespace {

// Turns the status of a sparse routine into messages for the user and, where the status calls for
// it, an error for the caller. pniflg tests for a singular matrix first, then for too little
// storage, then for whatever remains for the routine named. Most texts go out through say, whose
// result tells whether they were written, so a failed print ends the report with the traceback
// already made. Status errors end in fail, and the singular ones set kgsin1 word 1 before it.
constexpr std::string_view me = "PNIFLG";

// One message of up to two texts; false (with the traceback) when it could not be written.
bool say(std::string_view s1, std::string_view s2, std::string_view c1, std::string_view c2,
         std::string_view c3, std::int32_t i1, std::int32_t i2, std::string& errmes) {
  // A fresh status is used so that only this message's own failure is seen, whatever errmes held
  // on entry; errmes is overwritten only when the print fails.
  std::string e;
  ovtog('t', 0, s1, s2, R"(\x)", c1, c2, c3, i1, i2, 0.0f, 0.0f, e);
  if (!failed(e)) return true;
  errmes = e;
  peret(me);
  return false;
}
bool say1(std::string_view s, std::string& errmes) {
  return say(s, R"(\x)", " ", " ", " ", 0, 0, errmes);
}

void fail(std::string text, std::string& errmes) {
  // The text can carry two parameter names supplied by the caller, so it is cut to 70 characters
  // before the traceback.
  if (text.size() > 70) text.resize(70);
  errmes = text;
  peretm(me, errmes);
}

}  // namespace

void pniflg(std::string_view caller, std::string_view whichr, std::int32_t iflag,
            std::span<const std::int32_t> info, std::string_view calctp, std::int32_t size1,
            std::string_view name1, std::int32_t size2, std::string_view name2, std::int32_t need1,
            std::int32_t need2, std::string& errmes) {
  const bool ma28a = whichr == "ma28a", ma48a = whichr == "ma48a", ma48b = whichr == "ma48b",
             ma48c = whichr == "ma48c";
  if (!ma28a && !ma48a && !ma48b && !ma48c)
    return raise_internal(me, "E-Unexpected WHICHR", errmes);
  // For MA48C neither calctp nor caller affects the report, so neither is checked.
  if (!ma48c) {
    if (calctp != "1" && calctp != "m") return raise_internal(me, "E-Unexpected CALCTP", errmes);
    if (caller != "kg" && caller != "dv" && caller != "pn")
      return raise_internal(me, "E-Unexpected CALLER", errmes);
  }
  // k counts from 1, as in the Fortran array; an entry beyond the span reads as 0, so a short info
  // acts like a zero status or count.
  auto INFO = [&](int k) { return info.size() >= static_cast<std::size_t>(k) ? info[static_cast<std::size_t>(k - 1)] : 0; };
  const std::int32_t info1 = ma28a ? 0 : INFO(1);
  // Structural singularity comes from the pattern of nonzeros, whatever their values. MA48A also
  // gives the rank it found, in INFO(10); for MA28 no rank is printed.
  if ((ma28a && iflag == -1) || (ma48a && info1 == -4)) {
    if (!say1(R"(\n  \%\% Left-hand-side matrix is STRUCTURALLY singular.)", errmes) ||
        !say("   This indicates that either the exogenous/endogenous %s", R"(\x)", "split is not", " ",
             " ", 0, 0, errmes) ||
        !say("    appropriate or else there is an error in %s", R"(\x)", "the model implementation.",
             " ", " ", 0, 0, errmes))
      return;
    if (ma48a && !say("   (Structural rank is %i.)", R"(\x)", " ", " ", " ", INFO(10), 0, errmes)) return;
    kgsin1::word1 = 1;
    return fail("E-LHS structurally singular", errmes);
  }
  if ((ma28a && iflag == -2) || ((ma48a || ma48b) && info1 == 2)) {
    if (!say1(R"(\n  \%\% Left-hand-side matrix is NUMERICALLY singular.)", errmes)) return;
    if (!ma28a && !say("  (Numerical rank seems to be %i.)", R"(\x)", " ", " ", " ", INFO(5), 0, errmes))
      return;
    kgsin1::word1 = 1;
    return fail("E-LHS numerically singular", errmes);
  }
  auto header = [&]() {
    return say(R"(\n  \%\% Not enough memory has been allocated to carry out)",
               R"(\n    the LU decomposition of the left-hand-side matrix.)", " ", " ", " ", 0, 0, errmes);
  };
  auto one_size = [&](std::string_view name, std::int32_t size, std::int32_t need) {
    return say(R"(\n  The parameter %t must be increased)", R"(\n   from its present value of %i to %i.)",
               name, " ", " ", size, need, errmes);
  };
  // One needed value serves both names here, so the present sizes are not shown, unlike in
  // one_size.
  auto both_sizes = [&](std::int32_t need) {
    return say(R"(\n  The parameters %t and %t)", R"(\n   must be increased from their present value to %i.)",
               name2, name1, " ", need, 0, errmes);
  };
  auto may_not = [&](std::int32_t need) {
    return say("  However the value %i may not be large enough to %s", R"(\x)", "ensure completion of",
               " ", " ", need, 0, errmes) &&
           say("   the LU decomposition, so we suggest using a larger %s", R"(\x)", "value if possible.",
               " ", " ", 0, 0, errmes);
  };
  std::string text;
  bool storage = false;
  // The need found here is taken as enough for the current step, so may_not is not called as it is
  // in the next branch. A multi-step calculation is told that later steps may need more.
  if ((ma28a && iflag == -5) || (ma48b && info1 == -3)) {
    storage = true;
    const std::int32_t need = ma28a ? need1 : INFO(4);
    if (!header()) return;
    if (ma28a) {
      if (!say("    (IFLAG returned from MA28A has the value %i.)", R"(\x)", " ", " ", " ", iflag, 0, errmes) ||
          !one_size(name1, size1, need))
        return;
    } else {
      if (!say("    (INFO(1) returned from MA48B has the value %i.)", R"(\x)", " ", " ", " ", info1, 0, errmes) ||
          !both_sizes(need))
        return;
    }
    if (calctp == "m" &&
        (!say("  (Increasing to this value will ensure completion of %s", R"(\x)", "the LU decomposition",
              " ", " ", 0, 0, errmes) ||
         !say("   for the current step of your multi-step ", R"(calculation, but it may need to \n%s)",
              "   be more for subsequent steps.)", " ", " ", 0, 0, errmes)))
      return;
    text = "E-Must increase " + std::string(name1);
  } else if ((ma28a && (iflag == -3 || iflag == -4 || iflag == -6)) || (ma48a && info1 == -3)) {
    storage = true;
    const std::int32_t need = ma28a ? need1 : INFO(3);
    // MA28 has two separate needs, and each size is reported only if it is short. With size1 5000
    // against need1 4000 and size2 3000 against need2 3500, just the second is reported, from 3000
    // to 3500. MA48A has a single need, so its message is printed without comparing sizes.
    if (!(ma28a && size1 >= need1)) {
      if (!header()) return;
      if (ma28a) {
        if (!say("   (IFLAG returned from MA28A has the value %i.)", R"(\x)", " ", " ", " ", iflag, 0, errmes) ||
            !one_size(name1, size1, need))
          return;
      } else {
        if (!say("   (INFO(1) returned from MA48A has the value %i.)", R"(\x)", " ", " ", " ", info1, 0, errmes) ||
            !both_sizes(need))
          return;
      }
      if (!may_not(need)) return;
    }
    // Written directly because say takes two texts and this header adds the MA28 status as a
    // third; a print failure is handled as in say.
    if (ma28a && size2 < need2) {
      std::string e;
      ovtog('t', 0, R"(\n  \%\% Not enough memory has been allocated to carry out)",
            R"(\n    the LU decomposition of the left-hand-side matrix.)",
            R"(\n   (IFLAG returned from MA28A has the value %i.))", " ", " ", " ", iflag, 0, 0.0f, 0.0f, e);
      if (failed(e)) {
        errmes = e;
        return peret(me);
      }
      if (!one_size(name2, size2, need2) || !may_not(need2)) return;
    }
    text = "E-Must increase " + std::string(name1) + " and/or " + std::string(name2);
  }
  // Both storage branches meet here, so the advice on changing the program follows their size
  // messages and precedes the error.
  if (storage) {
    if (caller == "kg" &&
        (!say(R"(\n  You should edit this KALTOR-generated program to %s)",
              R"(\n   rerun KALTOR and choose Code option CDM to set %s)", "make this change or",
              "the desired values.", " ", 0, 0, errmes) ||
         !say(R"(  In either case you must then recompile and relink\n%s)", R"(\x)",
              "   the program before running it again.", " ", " ", 0, 0, errmes)))
      return;
    return fail(text, errmes);
  }
  if (ma28a) {
    if (iflag == 0) return;
    if (!say(R"(\n  After call to MA28A, IFLAG = %i.)", R"(\x)", " ", " ", " ", iflag, 0, errmes)) return;
    return fail("E--Problem detected in MA28A", errmes);
  }
  if (ma48c) {
    if (info1 == 0) return;
    // Status -8 is treated as a warning: the W- text is left in errmes and ovwrn is called, but no
    // traceback is made.
    if (info1 == -8) {
      if (!say(R"(\n \%\%WARNING. Iterative refinement in MA48C %s)",
               R"(\n   The LHS matrix may be very ill-conditioned.)", "has not converged.", " ", " ", 0, 0,
               errmes))
        return;
      errmes = "W-Iterative refinement in MA48C did not converge";
      ovwrn("in", 1);
      return;
    }
    if (!say(R"(\n  After call to MA48C, INFO(1) = %i.)", R"(\x)", " ", " ", " ", info1, 0, errmes)) return;
    return fail("E--Problem detected in MA48C", errmes);
  }
  if (info1 == 0) return;
  // This status leaves only a note from MA48A; errmes changes only if the note cannot be written.
  if (ma48a && info1 == 4) {
    say("  [After call to %t, INFO(1) = %i.]", R"(\x)", whichr, " ", " ", info1, 0, errmes);
    return;
  }
  if (!say(R"(\n  After call to %t, INFO(1) = %i.)", R"(\x)", whichr, " ", " ", info1, 0, errmes)) return;
  fail("E--Problem detected in MA48A/MA48B", errmes);
}
