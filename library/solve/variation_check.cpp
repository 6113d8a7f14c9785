// The pass-to-pass variation check of the step solve.
#include "solve/variation_check.h"

#include <cmath>

#include "manual/manref.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"

namespace {
// Compares the size of the current pass's solution with that of the previous pass and reports a
// large change as possible nonconvergence. The sum of absolute values is the measure, and prvsum
// carries it from one call to the next, so the calls must come in pass order with the same
// variable. Newton corrections get a printed sum and norm instead of the comparison. Messages go
// out through a small wrapper that yields false once the formatter has failed, which lets calls be
// chained.
bool say(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view c1, std::int32_t i1,
         float r1, float r2, std::string& errmes) {
  ovtog('t', 0, s1, s2, s3, c1, " ", " ", i1, 0, r1, r2, errmes);
  return !failed(errmes);
}
}  // namespace

void variation_check(std::span<const float> solution, std::int32_t kstepa, std::string_view nwtknd,
                     std::int32_t nwtcnt, std::int32_t kstep, const ComplementarityState& cp,
                     float& prvsum, std::string& errmes) {
  constexpr std::string_view me = "KGSIM";
  double sum = 0.0, sq = 0.0;
  for (const float v : solution) {
    sum += static_cast<double>(std::fabs(v));
    sq += static_cast<double>(v * v);
  }
  // Both totals are built up in double, then narrowed to float for the comparison and the
  // printout.
  const float s = static_cast<float>(sum), r = static_cast<float>(std::sqrt(sq));
  const float p = prvsum;
  // Stored before the first return, so pass 1 sets the base for pass 2 and Newton calls update it
  // too.
  prvsum = s;
  if (kstepa <= 1) return;
  std::string e;
  if (nwtknd == "n") {
    ovtog('t', 0, R"(\n [After Newton correction number %i after %i Euler steps.])", R"(\x)", R"(\x)",
          " ", " ", " ", nwtcnt, kstep, 0.0f, 0.0f, e);
    if (failed(e) ||
        !say(" Sum of absolute values of endogenous variables", " for Newton correction is %r.",
             R"(\n The norm of this Newton correction vector is %r.\n)", " ", 0, s, r, e)) {
      errmes = e;
      return peret(me);
    }
    return;
  }
  // A sum that is not a number is outside every range.
  const bool inside = 0.5f * p <= s && s <= p + p;
  // With a previous sum of 10, anything from 5 to 20 passes quietly, while 21 or 4 goes on towards
  // the warning.
  if (inside) return;
  // In an approximate run the sum may change because the step itself did: a fraction more than
  // about 0.01 percent off the standard one, or a changed state, suppresses the warning.
  if (cp.approximate_run &&
      (cp.step_fraction > cp.standard_fraction * 1.000100016593933 ||
       cp.step_fraction < cp.standard_fraction * 0.9998999834060669 || cp.changed_state))
    return;
  if (!say(R"(\n \%\%WARNING. Variation in endogenous values between this)",
           R"(\n   and the previous pass may indicate nonconvergence %s.)", R"(\x)", "of the solutions", 0, 0.0f,
           0.0f, e) ||
      !say(" Sum of absolute values of the endogenous variables", " on pass %i is %r",
           R"(\n  while this sum was %r on the previous pass.)", " ", kstepa, s, p, e)) {
    errmes = e;
    return peret(me);
  }
  ovmanref::manreftt("ovd3.12.6.2", "[See section 12.6.2 of OVD-3 for more information.]", e);
  if (failed(e)) {
    errmes = e;
    return peret(me);
  }
  // Set only after the whole warning has been printed; an output failure returns earlier with its
  // own message.
  errmes = "W-Variation in solutions between passes";
  ovwrn("in", 1);
}
