// What the phases of a pass keep between their steps (phase_state), and the library calls they
// make (pass_calls), one named entry per call so that a test can stand in for the library and see
// the order of the calls. Routines: library_pass_calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "closure/subtotals.h"
#include "pass_library.h"
#include "pass_phases.h"

namespace nolvar_program {

// Main-program variables of the phases that the run loops do not own. The run set-up fills the
// first block (kgclos, the Auxiliary Statement file and the run options).
struct PhaseState {
  // Set up before the loops.
  bool CLOSURE = false;           // the Command file has closure statements
  bool SHOCKSNEEDCOEFFS = false;  // a shock statement takes its values from coefficients
  bool HASEXS = false;            // the Command file has extra statements
  bool DOSLC = false;             // an SLC file is written
  bool AVCWANTED = false;         // an AVC file is written
  bool dolevl = false;            // levels values of the variables are computed
  bool newtrpt3 = false;          // Newton report: post-simulation pass 1 is wanted
  bool delnewtl1 = false;         // the model has the Newton variable
  bool SCALEEQS = false;
  bool dorav1 = false, dorav2 = false, dorav3 = false;  // the post-simulation job's passes
  bool doraveraz = false;                               // the run has a post-simulation job
  bool approx_subtotal_file = false;  // the approximate-run subtotal file is in use
  // kglg1 words 28, 29 as the run set-up kept them (the backsolve reads RunState's copies).
  std::int32_t pns_open_saved = 0, ens_open_saved = 0;
  std::int32_t LIKESERV1 = 0, LIKESERV2 = 0;  // -likeserv1, -likeserv2
  char cpch2 = ' ';               // the approximate solution as a subtotal: ' ', 'f' or 'l'
  SubtotalParser subtotal_parse;  // the Command-file reader of the subtotal statements
  // Names of the files the master copies for its servants.
  std::string cifname, sviname, cliname;  // condensation, SVI and closure information files
  std::string swkname, iwkname, axsname, axtname;

  // Closure and shocks, once per run.
  bool SZENDN = false, SHDONE = false;
  std::string CLPLACE = "1 ", SHPLACE = "1 ", CURPLACE = "1 ";
  std::int32_t CLPLACENO = 0, SHPLACENO = 0, CURPLACENO = 0;
  std::int32_t CLATSTART = 0, SHATSTART = 0;
  std::int32_t subtotal_count = 0;  // what pnuist counted

  // The extra statement being carried out.
  std::string THISACTP = "  ";
  std::int32_t SSNO = 0, LITSN = 0, SETNO = 0, STMTNO = 0;
  char SSCODE1 = ' ', SSCODE2 = ' ';
  bool WROTE = false;
  std::int32_t dssmp_wanted = 0;

  // Coefficient files.
  std::string KIND = "slc", ACTION = "all";

  // Clocks: reads, equations, solve point, backsolve, update (CPU seconds and elapsed start).
  struct Clock {
    float cpu = 0.0f;
    std::int32_t y = 0, d = 0, sec = 0;
  };
  Clock reads, equations, solve, backsolve, update;

  // The nonzero store and the value pools around the solve.
  std::int32_t MMNZ0 = 0, MMNZ10 = 0, MMNZ20 = 0;
  std::int32_t SAVEDMMNZ = 0, SAVEDMMNZ1 = 0, SAVEDDRCMEM = 0, SAVEDDICMEM = 0;
  bool allocated_ok = false;  // the first allocation of the store succeeded
  std::int32_t SERVNZ[3] = {0, 0, 0};
  std::int32_t XBNCOL = 0, NUCMEM = 0, NCOW = 0;
  bool mstsol_read = true;  // the read flag of kgarmstsol
  std::string ssim_action = "all";
  float CUMNORM = 0.0f;

  // Backsolve.
  std::int32_t ICOL = 1;
  bool first_column = true;
  std::int32_t echo_kept = 0;

  // Update.
  bool CSIFLUD = false, CSIFLUDDONE = false;
  std::int32_t CSIFLUDKSINT = 0, CSIFLUDKMSTSL = 0;
  std::int32_t NEWTCD = 0;
  std::int32_t servant_i = 0;  // the servant a per-servant call is about
  std::int32_t STSLSHOW = 7;   // the window code the servants are started with

  // Memory planning.
  std::int32_t NROWS = 0, NCOLS = 0, MAXCOMP = 0;
  std::int32_t eq_ncvc = 0, eq_rows = 0, eq_cols = 0, eq_nz = 0;  // what rdneq read
  double pool_sums[2] = {0.0, 0.0};  // real and integer values the pools hold (kgapr1)

  // Ends of calculations and subintervals.
  bool CSIFLUDEXSISET = false, CSIFLUDEXSIDONE = false;
  std::int32_t CSIFLUDEXSI = 0;
  std::int32_t nwensalloksubint = 0;  // warnings of the accepted subintervals
  std::string dealloc_label = "KGDVBS1";
  // Accuracy counts of the subinterval: codes and figures of the data and of the solution.
  std::vector<std::int32_t> data_codes = std::vector<std::int32_t>(19, 0),
                            data_figs = std::vector<std::int32_t>(21, 0),
                            sol_figs = std::vector<std::int32_t>(21, 0);
  std::int32_t aaflsi = 0, aaflsin = 0, aaflsiused = 0, aaflsia = 0, aaflsian = 0, aafllast = 0,
               aafllastused = 0;  // the accuracy test options of the command line

  // Accurate run and post-simulation job.
  std::int32_t SAVEDAUTOACC = 0, SAVEDNMSTSL = 1;
  // Whether the run was set up as an approximate and an accurate run: the end-of-run check of
  // the states needs it after the accurate run and the post-simulation job have cleared it.
  std::int32_t CPTWORUNS0 = 0;
  bool loops_ended_once = false;  // the results after the loops ran at this end of the loops
};

inline PhaseState phase_state;

using Call = std::function<void(RunState&, std::string&)>;
// An allocation of the memory planning: the allocator's name and the size asked.
using Allocation = std::function<void(std::string_view name, std::int32_t size, std::string&)>;

// Every library call of the phases. Results go to the run state or phase_state.
struct PassCalls {
  // Reads and formulas.
  Call kgrftd, posfil_bcbc, kglssw_closure, kglssw_shocks, kgpreq, kgcnsi, kgcvc_c, svi_file,
      close_write_file, kgen, cli_file, kgshk, pnuist, ovrew_exs;
  // Extra statements, checks and coefficient files.
  Call read_exs_record, kgrssi, kgincp_dssmp, kgdeac, kgscrs, ovbsp_exs, kgst, alllva, kgcdf_c,
      kgwacv, kgwavc, kgwacv_udctmp, ovseha_off, kgrwcv_wb;
  // Equations and solve.
  Call ovhmem, allmnz2_p, kgtmem_first, ovrew_e2wk, kgarmstsol, kgprs, kgwdmstsol, allmco1,
      allmco1_free, posfil_beqs, kgrwcv_wu, kgssim, kgeqb, complementarity_states, allmnz_d,
      kgrwcv_ru;
  // Servants' start and backsolve.
  Call ovdfld, kgwfsl, kgstsl, first_solve_elapsed, kgrjsl_rest, kgpshk, rewind_pns, read_solutions,
      rewind_ens, rewind_approx_subtotals, extrapolate_column, final_results, kgpbu, kgrwcv_rb,
      posfil_bbsl, kgcmpv, moves, kgcbsl, kgesl, write_solutions, kgrlut;
  // Update.
  Call kgmsse, kgmwsf, kgocuf, posfil_bupd, kgwdwk, slc_close, approx_listing,
      complementarity_end_step, kgcprs, kgucm567, kgcssf, kgcdf_u, kgcmsf_outrange;
  // Memory planning.
  Call kgrssl, kgapr1, kgapr2, kgucwkst, kgdwkpos, kgobsz, kgcvc_b, kglevc, kgmem1, kgmem2, kgtmem_plan,
      rdneq, kgtmem_eqfile, ovhmem_eqfile;
  Allocation allocate;
  // Ends of a calculation and a subinterval.
  Call kgcshs_endmstsl, kgucmext, kgudex, kgfnlv_post, kgfnlv_subint, complementarity_end_subint, kgface_endint,
      kgcshs_endint, kgacok, kgcrmv, kgcdf_e, allmnz2_redo;
  // Accurate run and post-simulation job.
  Call approx_intermediates_delete, approx_subtotals, kgcpsi, kgcppr_accurate, complementarity_acc,
      approx_listing_132, allmnz2_release, sui_delete;
  // End of run.
  Call cumulative_results, wrvctp, kgwoas, ovwiacs, lina, kgcshs_end, wrlsl4, complementarity_end,
      kgcdfe, manref_compress, manref_mmnz, report_sizes, kgtmem_end, kgwmve, kgerwa,
      kgface_veryend, ovhmem_end, kgcmf, pnrens, slave_finished, ovstop;
};


inline PassCalls pass_calls = library_pass_calls();

}  // namespace nolvar_program
