// What the phases of a nolvar pass and the ends of a calculation, a subinterval and the run take
// and give back (where the loops go next), and the table through which the model's generated code
// plugs in. The phases themselves are declared beside their sources and all included at the end,
// so that the loops reach every phase through this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program/program_state.h"
#include "program/statement_group.h"
#include "tables/table_array.h"
#include "utilities/array.h"

namespace nolvar_program {

// The main program's state (run settings, loop state), defined in run_state.h.
struct RunState;

// Where the loops go after a phase. go_on is the phase's normal successor in the order of a pass
// (reads -> extra statements -> coefficient checks -> equations -> solve point -> servants' start
// -> backsolve -> update -> end-of-update point -> pass end).
enum class Next {
  go_on,
  closure_shock_check,  // the deferred closure and shock check (after an extra statement)
  coefficient_files,    // straight to the coefficient files (reused Equations file)
  coefficient_checks,   // the checks that follow the extra statements
  solve_point,
  servants_start,
  backsolve,
  update,
  end_of_update,   // also the master's jump "8260" and the singular-matrix redo
  newton_reentry,  // the Newton re-entry of the pass set-up, KPASS + 1
  memory_plan,
  pass_end,
  pass_head,  // the extra pass for updated coefficient values
  end_of_calculation,
  calculation_loop_end,
  end_of_subinterval,
  try_head,          // redo of the subinterval
  subinterval_head,  // next subinterval, the accurate run or the post-simulation job
  end_of_approximate_run,
  end_of_post_simulation_job,
  end_of_run,         // the end of run after the loops
  servant_stop_exit,  // the end of run entered at its structural-singularity report
  fatal,              // ovmain1::errmes holds the failure; Outcome::failure says its kind
};

struct Outcome {
  Next next = Next::go_on;
  FailureKind failure = FailureKind::passed_up;  // meaningful with Next::fatal only
  std::string jump;                              // a master's jump code ("8260"), else empty
};

// ---- The model's generated code ----------------------------------------------------------------

// A reads-and-formulas group routine (m00001..m00015): the 55 arguments of every generated
// program's statement groups (here word 16 is the coefficients-in-range flag, 24 RTSIOK, 51
// PASS1CALC1).
using ReadsGroup = program_groups::StatementGroup;

// An equation group routine (m00016..m00035): 43 values and the error text, the same for every
// group. It appends the nonzeros of its submatrices after entry eqnz and raises eqnz.
using EquationGroup = void(
    std::int32_t& rdun, std::int32_t& pf1w8, std::int32_t& pf1w9, std::int32_t& lfnord,
    std::int32_t& lfnowr, std::string& lffowr, std::int32_t& rdfsno, std::int32_t& wrfsno,
    std::int32_t& a9, std::int32_t& ksint, std::int32_t& nsubint, std::int32_t& ntries,
    std::int32_t& a13, std::int32_t& kgext, std::int32_t& numfl, std::int32_t& ewkun,
    std::int32_t& minmmnz, OvArray<float, 1>& eqcoef, OvArray<std::int32_t, 1>& eqrow,
    OvArray<std::int32_t, 1>& eqcol, std::int32_t& eqnz, std::int32_t& kstep, std::int32_t& kpass,
    std::int32_t& mco, TableArray<float>& ent, TableArray<std::int32_t>& icn,
    TableArray<std::int32_t>& adr, TableArray<std::int32_t>& lrw, std::int32_t& nmstsl,
    std::int32_t& axsun, std::int32_t& un9, std::int32_t& wrun, std::int32_t& un10,
    std::int32_t& a34, std::int32_t& rewindewk, std::int32_t& firstnz, std::int32_t& dosim,
    std::int32_t& a38, std::int32_t& delnewtl2, std::int32_t& pass1calc1, std::int32_t& fstpas,
    std::int32_t& notfirst, std::int32_t& a43, std::string& errmes);

// A backsolve group routine (m00036..): its backsolves for column icol, records at "BBSL".
using BacksolveGroup = void(std::int32_t icol, std::string& errmes);

// An update group routine (m00039..): its updates, records at "BUPD"; the reads groups'
// arguments, among them the version of the updated files (8), the continue flag (24, 1 on
// entry), cleared when an updated value out of range asks for a redo, and CONTSI (16), cleared
// when the subinterval cannot go on.
using UpdateGroup = ReadsGroup;

// The model's storage routines the phases call (nolvar_c0::ssalac, nolvar_c6::ssdaac, ...).
struct ModelStorage {
  void (*ssalac)(std::int32_t doalloc, std::string& errmes) = nullptr;  // non-post-sim coefficients
  void (*ssdaac)(std::string& errmes) = nullptr;                        // free all coefficients
  void (*ssaluc)(std::string& errmes) = nullptr;                        // allocate update arrays
  void (*ssdauc)(std::string& errmes) = nullptr;                        // free update arrays
  void (*ssalvc)(std::string& errmes) = nullptr;                        // allocate variable arrays
  void (*ssdavc)(std::string& errmes) = nullptr;                        // free variable arrays
  // Copies coefficient csno's values to the start of the real (or integer) pool.
  void (*ssctri)(std::int32_t csno, std::string& errmes) = nullptr;
  // Allocates and initialises coefficient csno.
  void (*ssal1c)(std::int32_t csno, std::string& errmes) = nullptr;
  // Fails when a set that an array is stored with at a fixed extent has another size.
  void (*check_fixed_extents)(const TableArray<std::int32_t>& ssz, std::string& errmes) = nullptr;
};

// What a model program fills: its group routines in model order and its storage.
struct ModelGroups {
  std::vector<ReadsGroup*> reads;         // the fifteen reads-and-formulas groups
  std::vector<EquationGroup*> equations;  // the twenty equation groups
  std::vector<BacksolveGroup*> backsolves;
  std::vector<UpdateGroup*> updates;
  ModelStorage storage;
  // Shocks need the coefficients: they are processed after this many reads groups (twelve).
  std::size_t shocks_after_group = 12;
};

}  // namespace nolvar_program

#include "pass_reads.h"
#include "pass_solve.h"
#include "pass_backsolve.h"
#include "pass_update.h"
#include "memory_plan.h"
#include "pass_calculation_end.h"
#include "pass_accurate_run.h"
#include "end_of_run.h"
