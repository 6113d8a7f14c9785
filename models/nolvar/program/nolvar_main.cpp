#include "nolvar_main.h"

#include <bit>
#include <new>

#include "closure/closure_statements.h"
#include "closure/shock_check.h"
#include "closure/simulation_shocks.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/component_choice.h"
#include "cmdfile/set_arguments.h"
#include "tables/simulation_arrays.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "messages/cmdline.h"
#include "messages/endrun.h"
#include "messages/status.h"
#include "multistep/solution_workfiles.h"
#include "fatal_exit.h"
#include "pass_calls.h"
#include "pass_library.h"
#include "pass_setup.h"
#include "platform/stop_signals.h"
#include "program/fatal_exit.h"
#include "program/library_hooks.h"
#include "results/solution_top.h"
#include "statements/file_opening.h"
#include "statements/sets.h"
#include "statements/extra_statements.h"
#include "statements/transfers.h"
#include "tables/statement_tables.h"
#include "program_phases.h"
#include "run_loops.h"
#include "tables/bcv_sets.h"
#include "tables/component_names.h"
#include "tables/run_records.h"
#include "tables/run_tables.h"
#include "tables/coefficient_tables.h"
#include "multistep/coefficient_workfiles.h"
#include "messages/reports.h"
#include "messages/traceback.h"
#include "statements/element_file.h"
#include "utilities/closing.h"
#include "tables/memory_workfiles.h"
#include "tables/set_tables.h"
#include "utilities/unit_table.h"
#include "tables/solution_stores.h"
#include "solve/residual_check.h"
#include "tables/startup_settings.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace nolvar_program {
namespace {

RunState run;


// The condensed variables and the sets as they stand when a statement is read.
KgVariableTable condensed_variables() { return ovtables::run_condensed_variables(); }

// The Command-file readers of the closure and shock statements.
ClosureStatementReader closure_reader() {
  return bound_command_file_reader(condensed_variables(), ovtables::run_set_tables(), dvinc5::MMCOMP);
}

// The components a subtotal statement sums over, chosen among the exogenous ones.
void subtotal_components(std::int32_t stno, std::vector<std::int32_t>& sbcomp, std::int32_t& tsubli,
                         std::vector<std::int32_t>& sblist, std::string& desc, std::int32_t& nchosen,
                         std::string& errmes) {
  // The caller has found the statement; the chooser takes it itself.
  ovcm::cmst[static_cast<std::size_t>(stno - 1)] = std::abs(ovcm::cmst[static_cast<std::size_t>(stno - 1)]);
  const KgVariableTable vars = condensed_variables();
  const KgSetTables sets = ovtables::run_set_tables();
  KgChoice candidates;
  for (std::int32_t k = 1; k <= dvinc1::NUMCVC; ++k) candidates.counts.push_back(dvinc1::EXCMP(k));
  // The exogenous list names the components of the partly exogenous variables only.
  std::int32_t at = 1;
  for (std::int32_t k = 1; k <= dvinc1::NUMCVC; ++k) {
    const std::int32_t n = dvinc1::EXCMP(k), ncp = dvinc1::CVCNCP(k);
    if (n == ncp) {
      for (std::int32_t c = 1; c <= ncp; ++c) candidates.list.push_back(c);
    } else {
      for (std::int32_t c = 0; c < n; ++c) candidates.list.push_back(dvinc5::EXLST(at++));
    }
  }
  KgChoice chosen;
  desc = std::string(77, ' ');
  cmchss("exogenous", "subtotal", '?', vars, candidates, KgChoice{}, chosen, nchosen, &sets, 1, desc,
         std::max(dvinc5::MMCOMP, 1), "MMCOMP", errmes);
  if (failed(errmes)) return;
  sbcomp = chosen.counts;
  sbcomp.resize(static_cast<std::size_t>(dvinc1::NUMCVC), 0);
  // The list form keeps the components of the partly chosen variables only.
  sblist.clear();
  std::size_t p = 0;
  for (std::int32_t k = 1; k <= dvinc1::NUMCVC; ++k) {
    const std::int32_t n = sbcomp[static_cast<std::size_t>(k - 1)];
    for (std::int32_t c = 0; c < n; ++c, ++p)
      if (n < dvinc1::CVCNCP(k)) sblist.push_back(chosen.list[p]);
  }
  tsubli = static_cast<std::int32_t>(sblist.size());
}

// A reader that builds the bound readers anew for each call, since the tables change as the
// run sets them up.
ClosureStatementReader live_closure_reader() {
  ClosureStatementReader rd = command_file_reader();
  rd.variable = [](std::int32_t stno, std::int32_t from, std::int32_t& next, std::string& name,
                   char& choice, std::vector<std::int32_t>& list, std::string& errmes) {
    closure_reader().variable(stno, from, next, name, choice, list, errmes);
  };
  rd.arguments = [](std::int32_t stno, std::int32_t from, std::int32_t& next, std::string_view vname,
                    std::vector<std::int32_t>& list, std::int32_t& ok, std::string& errmes) {
    closure_reader().arguments(stno, from, next, vname, list, ok, errmes);
  };
  const ClosureStatementReader bound = closure_reader();
  rd.expect = bound.expect;
  rd.cmf_stem = bound.cmf_stem;
  return rd;
}

// A transfer among the extra statements, its kind record read already.
void extra_transfer(std::string_view caller, std::int32_t unit, std::int32_t fstpas,
                    std::string& errmes) {
  using namespace dvinc5;
  RunState& r = run;
  std::int32_t dataread = r.WRFSNO;
  kgtrhd(caller, unit, r.h.flag(8), r.WRITEUD != 0, fstpas != 0, dvinc1::ECHO1 != 0, kgun1_rdun(),
         kgun1_wrun(), r.LFNORD, r.LFNOWR, r.LFFOWR, MMNFL, NUMFL, AFN, AFS, FLLNAM, FLFM, FLTYP,
         FLUDST, FLNTRU, r.RDFSNO, dataread, dvinc1::MMNRD, dvinc1::NUMRD, dvinc1::RDHD,
         dvinc1::RDFLN, MMNWR, NUMWR, WRHD, WRFLN, MMNTR, NUMTR, TRHD, TRFLN1, TRFLN2,
         TRIFHEADEREXISTS, MMNST, NUMST, STELHD, STELFN, MMNSS, NUMSS, SSENHD, SSENFN, errmes);
}

// The sets and the base coefficient values of a run that reuses an old Equations file, from its
// BCV file.
void bcv_sets(RunState&, std::string& e) {
  using namespace dvinc5;
  const std::int32_t bcv = kgun1_bcvun();
  std::int32_t nstf = 0, numssf = 0, nssmp = 0;
  kgntb1(bcv, NUMST, NUMSS, nstf, numssf, nssmp, e);
  if (failed(e)) return;
  if (nstf > NUMST) {
    allst("d", nstf, e);
    if (!failed(e)) incpar(nstf, MMNST, "MMNST", e);
    if (failed(e)) return;
  }
  if (numssf > NUMSS) {
    allss("d", numssf, e);
    if (failed(e)) return;
    NUMSS = numssf;
    incpar(numssf, MMNSS, "MMNSS", e);
    if (failed(e)) return;
  }
  kgtpsi_ssmp_used() = nssmp;
  if (nssmp > dvinc6::DSSMP) {
    dvinc6::allssm("d", nssmp, e);
    if (!failed(e)) incpar(nssmp, dvinc6::DSSMP, "DSSMP", e);
    if (failed(e)) return;
  }
  std::vector<std::int32_t> limits(static_cast<std::size_t>(std::max(nstf, 1)), 0);
  std::int32_t known = 0;
  kgrtb1(bcv, nstf, limits, known, e);
  // The sizes the file gives its sets must hold the sets of this run: a file that says less is
  // damaged, which in the user's file is the user's to mend.
  for (std::int32_t i = 1; !failed(e) && i <= nstf && i <= SSZ.size(); ++i)
    if (limits[static_cast<std::size_t>(i - 1)] < SSZ(i)) ovuserfiles::damaged("KGSZUB", bcv, "E-SZUBF/SSZ problem", e);
  if (!failed(e)) kgszub("e", nstf, limits, e);
  if (failed(e)) return;
  if (known > kgtpei_stel_used()) {
    dvinc3::allel("d", known + 1, e);
    if (failed(e)) return;
  }
  kgrtb2(bcv, MMNST, NUMST, SSZ, SZUB, ELAD, STELST, dvinc3::MMEL, dvinc3::STEL, dvinc1::ECHO1, e);
}

void bcv_values(RunState&, std::string& e) {
  using namespace dvinc1;
  std::int32_t uwkopen = 0;
  kgrwcv("kg", 'r', 'b', kgun1_bcvun(), " ", KSINT(), kgun1_iwkun(), MMNCS, NUMCS, CSNAM, CSNIND, CSSTN,
         CSOW, CSTP, CSWKST, CSRAVERAZ, CSCALC, dvinc5::MMNST, dvinc5::SSZ, MMNRD, NUMRD, RDTXOR,
         RDLNM, ECHO1, uwkopen, std::span<const std::int32_t>(kgdebg::DEBG.data(), kgdebg::NDEBG), e);
  if (failed(e)) return;
  clseq(kgun1_bcvun(), "keep", e);
  if (failed(e)) return;
  kglg1_bcv_open() = 0;
}

// The library calls of the pass set-up that are not shared with the phases of the pass.
void bind_setup_calls() {
  setup_calls.kgpreq = [](RunState&, std::string& e) { kgpreq(e); };
  setup_calls.kgcvc_c = [](RunState&, std::string& e) {
    kgcvc("c", dvinc1::NUMVC, dvinc1::NUMCVC, e);
  };
  setup_calls.kgbvc1 = [](RunState&, std::string& e) { kgbvc1(e); };
  // The master's pivot threshold comes with the closure: a servant runs no closure of its own.
  setup_calls.kgresl = [](RunState&, std::string& e) {
    float u = 0.0f;
    kgresl(kgun1_swkun(), u, e);
    if (!failed(e)) set_pivot_threshold(u);
  };
  setup_calls.kgprs = kgprs_marks;
  setup_calls.bcv_sets = bcv_sets;
  setup_calls.bcv_values = bcv_values;
  setup_calls.kgarmstsol = [](RunState&, std::string& e) {
    std::int32_t n = dvinc5::TBCOL;
    dvinc5::kgarmstsol(1, n, kgdebg::DEBG(123), e);
  };
  setup_calls.kgwdmstsol = [](RunState&, std::string& e) {
    dvinc5::kgwdmstsol(dvinc5::TBCOL, kgdebg::DEBG(123), e);
  };
}

}  // namespace

void install_hooks(const ProgramModel& model) {
  fatal_exit_setup(run);
  if (model.install_storage != nullptr) model.install_storage();
  program_library_hooks();
  kgsetio::open_element_file = open_element_file_for_reading;
  kgdeacio::transfer = extra_transfer;
  closure_glue::reader = live_closure_reader();
  phase_state.subtotal_parse = subtotal_components;
  kgsolvenames::model_row_name = model.oveqn1;
  bind_setup_calls();
}

void nolvar_main(int argc, const char* const* argv, const ProgramModel& model) {
  std::string& E = ovmain1::errmes;
  ovsetargs(argc, argv);
  install_hooks(model);
  // A signal that asks the run to end is acted on at the checks between the run's calls, where
  // the fatal exit can close the files in order.
  platform::catch_stop_signals();
  // An allocation that fails where no routine expected it still ends as a lack of memory.
  try {
    program_start(run, model.id);
    end_if_signalled(run);
    run_options(run);
    end_if_signalled(run);
    aux_tables(run);
    end_if_signalled(run);
    // The set table must hold every set the model's arrays are shaped by.
    if (model.check_set_table != nullptr) {
      model.check_set_table(dvinc5::MMNST, E);
      if (failed(E)) program_fatal_exit(FailureKind::passed_up, run.fx, E);
    }
    run_setup(run);
    end_if_signalled(run);
    ProgramPhases phases(model.groups);
    run_loops(run, phases);
  } catch (const std::bad_alloc&) {
    E.assign(70, ' ');
    ovaerr(5014, E);
    program_fatal_exit(FailureKind::own, run.fx, E);
  }
  // The end of run stops the program; the loops return only when a phase has left them without
  // an end.
  if (!failed(E)) E = pad("E-Run loops ended without an end of run", 70);
  program_fatal_exit(FailureKind::internal, run.fx, E);
}

}  // namespace nolvar_program
