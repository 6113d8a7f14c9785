// The step solve of a simulation pass and the equation stage that calls it: kgsim, kgeqb.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the main program hands the equation stage and the step solve of a pass: the pass's
// counters and settings (values) and the words the solve writes back (references). Flags are 0
// or nonzero.
struct StepArgs {
  std::string_view nwtknd;            // Newton kind (1 character)
  std::int32_t& nwtcnt;               // Newton count
  std::int32_t& use48;                // MA48 factorises
  std::int32_t kstepa = 0;            // pass number
  std::int32_t& npassa;               // number of passes of the calculation
  std::int32_t ksinta = 0;            // subinterval
  std::int32_t& autoac;               // automatic accuracy
  double frdone = 0.0;                // fraction of the shocks done before this subinterval
  double frsubi = 0.0;                // fraction done in this subinterval
  std::int32_t& scaleq;               // scale the equations
  std::int32_t redosi = 0;            // the subinterval is being redone
  std::int32_t keeplh = 0;            // a redo reads back the kept left-hand side
  std::int32_t strhnz = 0;
  std::int32_t ludecomposetranspose = 0;
  std::int32_t& lhsnz1;
  float& prvsum;
  std::string_view keepad = " ";
  std::string_view modpiv = " ";
  std::int32_t likeserv1 = 0;
  std::int32_t likeserv2 = 0;
};

// One pass of the solve phase after the store holds the pass's LHS: right-hand sides, LHS checks,
// the factors (fresh, reused pivots, old LU file, pivot work file, or none at pass 1 of a later
// calculation), the solve into dvinc5::CUMCOL and the variation check.
// errmes: blank on success, "W..." after the variation warning, "E..." on failure.
void kgsim(std::string_view caller, std::int32_t fmrhsc, const StepArgs& step, std::string& txtbuf,
           std::string& errmes);

// What only the equation stage reads: whether an Equations file is written, the Newton
// correction, and the three complementarity flags that are all set in the accurate run that
// follows an approximate complementarity run (that run leaves out VCLE).
struct EquationStageArgs {
  std::int32_t svef = 0;       // a new Equations file is written
  std::int32_t newton = 0;     // Newton's correction
  std::int32_t cptworuns = 0;  // the complementarity simulation runs twice
  std::int32_t accurate = 0;   // the accurate run is under way (cplog1 word 1)
  std::int32_t doapprox = 0;   // an approximate run was done
};

// The equation stage of a pass: size checks, VCLE, nonzeros into memory, Equations file or the
// sort by columns, the Newton report, then kgsim.
void kgeqb(std::string_view caller, const StepArgs& step, const EquationStageArgs& stage,
           std::string& errmes);
