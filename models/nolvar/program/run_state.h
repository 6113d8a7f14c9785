// The state nolvar's main program keeps for the whole run: its run settings and its loop state
// under one set of names, and the points at which the run loops hand control to the phases of a
// pass and take it back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cmdfile/options_menu.h"     // kgpf1
#include "cmdfile/solution_method.h"  // KgSimulationCommandLine, KgSimulationSettings
#include "program/program_startup.h"  // ProgramRun
#include "servants/exchange_files.h"   // mslave::ExchangeTables
#include "multistep/complementarity_state.h"  // cplog1
#include "statements/action_records.h"        // kgcplog
#include "statements/logical_files.h"         // kgdatafiles

namespace nolvar_program {

// The points of the run loops. The loops own the heads and the ends; every other point is a
// phase of the pass, which does its work and says where the run goes next.
enum class LoopPoint {
  before_loops,
  subinterval_head,
  try_head,
  calculation_head,
  pass_kind,
  pass_head,
  pass_setup,         // the set-up up to its routing of the special passes
  newton_reentry,     // the second half of the set-up, for a Newton correction
  extrapolation_head,
  bcv_read,           // sets and base coefficient values from the BCV file (reused Equations)
  reused_closure,     // closure and shocks of a run that reuses an old Equations file
  reads_formulas,     // statement selection, closure, shocks, reads and formulas
  extra_statements,   // extra statements, coefficient checks and coefficient files
  equations,          // the equation groups of the pass
  solve_point,
  servants_start,
  backsolve,
  update,
  end_of_update,
  servant_set_read,   // a servant's sets from the servant set file, then the memory planning
  memory_planning,
  pass_end,
  end_of_calculation,
  calculation_loop_end,
  end_of_subinterval,
  accurate_run,       // the approximate complementarity run has ended: start the accurate run
  post_simulation,    // the post-simulation job enters the subinterval head
  post_simulation_end,
  end_of_run,
  servant_stop_exit,  // end of run entered at its report of a structurally singular matrix
  stopped,            // the loops have been left for good
  closure_shock_check,  // the closure and shock check deferred past the reads or an extra statement
  coefficient_checks,   // the checks that follow the extra statements
  coefficient_files,    // the coefficient-value files and the routing of the pass
};

// The main program's state.
struct RunState : ProgramRun {
  // Identity of the program: name twice (512 characters each).
  std::string PGNAME = std::string(512, ' ');
  std::string PGNAME2 = std::string(512, ' ');

  // Command-line settings handed on to kgondf, and what kgondf settles.
  KgSimulationCommandLine scl;
  KgSimulationSettings sim;

  // Run settings (Command file, Auxiliary files, run set-up).
  std::int32_t TMPLOG = 1, KEEPTMPLOG = 0;
  std::int32_t USEMA48 = 1;
  std::int32_t NEWTON = 0;
  std::int32_t LUTRANS = 0;
  std::int32_t NOSIM = 0;
  std::int32_t DISALL = 0, DWS = 0;
  std::int32_t DOSIM = 0;
  std::int32_t DOAPPROX = 1;
  std::int32_t CPSTEPSAPPROX = -1;     // "complementarity steps_approx_run", -1 not given
  float CPREDOMINFRAC = 0.005f;        // "complementarity redo_step_min_fraction"
  std::int32_t CPREPORTCHANGES = 1;    // "complementarity report_state_changes"
  char APPROXASSUBTOT = ' ';
  std::int32_t RANDOMIZE = 1;
  std::int32_t CPTWORUNS = 0;
  std::int32_t CPNOACC = 0;            // cplog7 word 1: no accurate run follows
  std::int32_t CPNSUBINT = 0;          // the run's own subintervals, before the approximate run has 1
  std::int32_t CPSUBTOTAPPROX = 1;     // cplog8 word 1: subtotals on the approximate run
  std::int32_t WRITEUD = 1;
  std::int32_t UDCWANTED = 0;
  std::int32_t SUI = 0;
  std::string SUIFIL = std::string(512, ' ');
  std::int32_t NORAVERAZ = 0;
  std::int32_t LEVRESWANTED = 1;
  std::int32_t WANTSVI = 0, WANTCLI = 0, WANTCNSI = 0, WANTCVL = 0;
  char SSLOPT = 'n', SUPOPT = 'n';
  std::int32_t SVEF = 0;
  std::int32_t EXTRAP = 0;
  std::int32_t MAXKMSTSL = 1;
  std::int32_t EAA = 0;
  std::int32_t NUMFL = 0;
  // Counts as the Auxiliary Statement file gave them, before the extra statements added theirs,
  // and whether the program simulates as generated.
  std::int32_t NUMIG0 = 0, NUMFL0 = 0, PGDSIM0 = 0;
  std::int32_t CLOSURE = 0, SHOCKS = 0, SHOCKSNEEDCOEFFS = 0;
  std::int32_t SUIASKED = 0;
  // Data set by FORMULA(INITIAL)s are updated: as the connection of the data files left it.
  bool FIUPD = false;
  // Post-simulation statements exist and the program simulates; the job is done this run.
  bool PGDORAVERAZ = false, DORAVERAZ = false;
  // Levels results of the variables are computed.
  bool DOLEVL = true;
  // Program flags 8 and 1 (writes and displays) as the run set-up decided them; post-simulation
  // pass 3 puts them back.
  bool FLAG8KEPT = false, FLAG1KEPT = false;

  // Loop state.
  std::int32_t NTRIES = 0;
  std::int32_t KPASS = 0;
  std::int32_t LASTPASS = 0;
  double FRACDONE = 0.0, FRACSIZE = 1.0, FRACEND = 1.0;
  bool REWINDEWK = false;
  bool REWINDEWKREDO = false;  // the copy a redo hands to the solve
  bool REWINDEWKSI = false;    // the subinterval's value, given back to every try of it
  bool REUSEFIRST = false;
  std::int32_t FIRSTNZ = 0;
  bool EXTRAPASS = false;
  bool FSTPAS = false;
  bool CONTSI = true, CONTSI2 = true, RTSIOK = true;
  bool SIACCOK = true;
  bool STOPAA = false;
  bool MASTERJUMP = false;
  std::string MASTERJUMPSTO = std::string(10, ' ');
  bool repmastservelapsed = true;
  std::int32_t KMSTSLBOUND = 0;   // the calculation loop's bound, fixed at the try head
  std::int32_t NWENSTRY = 0;      // the warning count (pnwens word 1) at the try head
  bool CALCSKIPPED = false;       // the calculation loop end was reached by a skip
  // The open flags of the PNS and ENS files (kglg1 words 28 and 29) as the run set-up left them;
  // a complementarity run without subtotals clears them, the run with subtotals takes them back.
  std::int32_t PNSOPENKEPT = 0, ENSOPENKEPT = 0;
  // The servants' exchange tables: what a servant reads of the master's first step and what
  // the master reads back of every servant's calculation.
  mslave::ExchangeTables XT;
  // CPU seconds and elapsed-time start (year, day, seconds) of the try, the calculation, the
  // report "up to first solve" and the pass.
  struct Clock {
    float cpu = 0.0f;
    std::int32_t year = 0, day = 0, secs = 0;
  };
  std::array<Clock, 4> CLOCKS{};

  // Pass state.
  std::int32_t NOTFIRST = 0;
  std::int32_t PASS1CALC1 = 0;
  std::int32_t RDFSNO = 1, WRFSNO = 1;
  char NEWTMODE = ' ';
  std::int32_t NEWTCA = 0;
  std::int32_t NEWTSHK = 1;
  bool LATERSEL = false;

  // Data files as the reads and the writes of the pass left them.
  std::int32_t RDUN = 0, LFNORD = -1, WRUN = 0, LFNOWR = -1;
  std::string LFFOWR = " ";
  bool COEFFINRANGE = true;
};

// The statement routines and the data files follow the complementarity runs through flags of
// their own: set them from cplog1 and the no-accurate-run choice after every change.
inline void mirror_complementarity_runs(std::int32_t noacc) {
  kgcplog::approximate = kgdatafiles::cpapprox = CPAPPROX() != 0;
  kgcplog::accurate = CPACCURATE() != 0;
  kgcplog::noaccurate = kgdatafiles::cpnoaccurate = noacc != 0;
}

}  // namespace nolvar_program
