// The phases' library calls bound to the library routines and the run's tables.
#include "pass_library.h"
#include "program/end_of_run_files.h"
#include "pass_servants.h"

#include "pass_common.h"
#include "startup.h"

#include <algorithm>
#include <vector>

#include "closure/closure_records.h"
#include "closure/environment_choice.h"
#include "closure/information_files.h"
#include "closure/shock_partition.h"
#include "closure/simulation_shocks.h"
#include "closure/step_shocks.h"
#include "closure/subtotals.h"
#include "cmdfile/end_of_run.h"
#include "results/cnd_workfile.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/result_files.h"
#include "cmdfile/solution_method.h"
#include "cmdfile/start_sizes.h"
#include "tables/sizes.h"
#include "headerarray/finding.h"
#include "headerarray/matrix_writing.h"
#include "messages/ossvc.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "multistep/backsolve_columns.h"
#include "multistep/coefficient_workfiles.h"
#include "multistep/combination.h"
#include "multistep/complementarity_checks.h"
#include "multistep/complementarity_state.h"
#include "multistep/multistep_state.h"
#include "multistep/solution_echo.h"
#include "multistep/solution_workfiles.h"
#include "multistep/step_length.h"
#include "multistep/updated_memory.h"
#include "multistep/average_values.h"
#include "multistep/accuracy_lines.h"
#include "multistep/accuracy_report.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "program/library_hooks.h"
#include "results/coefficient_values.h"
#include "results/condensation_info.h"
#include "results/run_state.h"
#include "results/solution_top.h"
#include "servants/exchange_files.h"
#include "servants/mslave.h"
#include "servants/servant_protocol.h"
#include "solve/lhs_store.h"
#include "solve/nonzeros_into_memory.h"
#include "solve/step_driver.h"
#include "solve/step_records.h"
#include "statements/action_records.h"
#include "statements/data_closing.h"
#include "statements/extra_statements.h"
#include "statements/header_update_files.h"
#include "statements/pass_statements.h"
#include "statements/sets.h"
#include "statements/write_values.h"
#include "tables/component_names.h"
#include "tables/coefficient_tables.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "tables/statement_tables.h"
#include "tables/simulation_modules.h"
#include "tables/coefficient_tables.h"
#include "solve/step_records.h"
#include "servants/servant_protocol.h"
#include "tables/memory_workfiles.h"
#include "tables/pool_growth.h"
#include "tables/run_records.h"
#include "tables/run_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/startup_settings.h"
#include "tables/statement_tables.h"
#include "tables/storage_copies.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fs_commands.h"
#include "utilities/file_names.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/lines.h"
#include "messages/run_variables.h"
#include "multistep/cumulative_results.h"
#include <bit>
#include "text/labelled_output.h"
#include "messages/formatter.h"
#include "servants/servant_files.h"
#include "utilities/unit_table.h"
#include "utilities/opening.h"
#include "solve/endogenous_columns.h"
#include "solve/residual_check.h"
#include "messages/endrun.h"
#include "manual/manref.h"
#include "results/levels_results.h"
#include "results/variable_headers.h"
#include "multistep/accuracy_report.h"
#include "multistep/data_update.h"
#include "multistep/levels_values.h"
#include "multistep/range_tests.h"
#include "multistep/overall_accuracy.h"
#include "multistep/face_numbers.h"
#include "multistep/automatic_accuracy.h"
#include "closure/shock_check.h"
#include "results/equations_file.h"
#include "results/model_report.h"
#include "tables/pool_positions.h"
#include "multistep/updated_memory.h"

namespace nolvar_program {

namespace {

// The lambdas below use P without capturing it. They see the phase state as it is when the entry
// is called, not as it was when the table was built.
PhaseState& P = phase_state;

// A view of the first NDEBG options rather than a copy, so it costs nothing to make one for every
// call.
std::span<const std::int32_t> debg() {
  return {kgdebg::DEBG.data(), static_cast<std::size_t>(kgdebg::NDEBG)};
}
bool debug(int k) { return kgdebg::DEBG(k) != 0; }

// Built afresh for each kgrftd call, because the pass, step and subinterval counters and the
// first-pass and extra-pass flags change between calls.
PassSettings pass_settings(const RunState& s) {
  PassSettings p;
  // Option 14 chooses every read and formula; the preliminary pass only finds the sets, and the
  // selection refuses the choice there.
  // Debug option 14: every read and formula, needed or not.
  p.doalli = PRELIM() != 0 ? 0 : kgdebg::DEBG(14);
  p.axtunit = kgun1_axtun();
  p.rangetest = kgrcw2_initial();
  p.kstep = KSTEP();
  p.kmstsl = KMSTSL();
  p.ksint = KSINT();
  p.dowr = s.h.flag(8);
  p.runds = s.h.flag(1);
  p.runas = s.h.flag(16);
  // The file's own flags, before the options: they decide for the model's own statements.
  p.mdlds = s.h.flag1_copy;
  p.mdlwr = s.h.flag8_copy;
  p.mdlas = s.h.flag16_copy;
  p.allstwr = s.DWS != 0;
  p.allstds = s.DISALL != 0;
  p.pgdsim = dvinc1::PGDSIM != 0;
  p.runeq = s.DOSIM != 0;
  p.nigmdl = s.NUMIG0;
  // On the first pass one of the three wants is enough: an open SLC file, WANTCVL, or shocks taken
  // from coefficients. On later passes the result is false whatever is wanted.
  const bool allfirst = s.FSTPAS && (kgslc1_open() != 0 || s.WANTCVL || P.SHOCKSNEEDCOEFFS);
  p.prevals = allfirst;
  // Holds on the extra pass alone, and there only when the UDC values are wanted.
  p.postvals = s.UDCWANTED && s.EXTRAPASS;
  p.nucs = s.nucs;
  p.cvlsys = s.WANTCVL != 0;
  p.dolevl = P.dolevl;
  p.accurate_cp_run = CPACCURATE() != 0;
  p.accurate_cp_done = kgcplog::written;
  return p;
}

std::span<const std::int32_t> mstsl_span() { return {dvinc5::mstsl.data(), dvinc5::mstsl.size()}; }

// Bundles views of the naming tables for the routines that print component names. The tables can
// grow (kgrssl below enlarges the room for STEL), so the result is made for one call and must not
// be kept across a reallocation.
BvcNaming bvc_naming() {
  BvcNaming n;
  n.mmnbvc = dvinc1::MMNBVC;
  // The 15 is the width of one variable name in the table; the element names further down are 12
  // wide. A wrong width would shift every name after the first.
  n.bvcnam = NamesIn{dvinc1::BVCNAM.span(), 15};
  n.bvcnin = dvinc1::BVCNIN.span();
  n.dbvcsn = dvinc1::DBVCSN;
  n.bvcstn = dvinc1::BVCSTN.span();
  n.mmnst = dvinc5::MMNST;
  n.stelst = dvinc5::STELST.span();
  n.ssz = dvinc5::SSZ.span();
  n.elad = dvinc5::ELAD.span();
  n.mmel = dvinc3::MMEL;
  n.stel = NamesIn{dvinc3::STEL.span(), 12};
  return n;
}

// The memory report's inputs every call shares; the callers add the store sizes.
TmemInputs tmem_inputs(const RunState& s) {
  // kgtmem_plan passes this result on as it is; the other callers first fill z, z1, z2 and their
  // partners zs, z1s, z2s.
  TmemInputs in;
  in.autoacc = AUTOACC() != 0;
  in.nsubint = NSUBINT();
  in.dosim = dvinc1::PGDSIM != 0;
  in.saveeq = s.SVEF != 0;
  return in;
}

// The shock check at an end (of a calculation, a subinterval or the run). Only the end of a
// calculation names its calculation; the others check the cumulative results.
void check_shocks(std::string_view when, const RunState& s, std::string& e) {
  // In calculation 2, "endmstsl" passes 2, while "endint" and "end" pass 0 whatever KMSTSL()
  // holds.
  const std::int32_t kmstsl = when == "endmstsl" ? KMSTSL() : 0;
  kgcshs(when, kgun1_swkun(), kmstsl, KSINT(), 0, s.FRACDONE, s.FRACSIZE, e);
}

// The Auxiliary Statement file's flags 11 and 13 say whether the extra logical file and the
// intermediate versions between the steps take part, as for the opening of the files.
void close_data_files(std::string_view phase, RunState& s, std::string& e) {
  using namespace dvinc5;
  // The entries kgcdf_c, kgcdf_u and kgcdf_e differ in the phase letter alone. SIACCOK goes in
  // with it, so the "e" call must come after kgacok has judged the subinterval, as subinterval_end
  // arranges.
  kgcdf(phase, MMNFL, NUMFL, AFN, AFS, FLSM, FLTYP, FLFM, FLUDST, FLSTAT, kgun1_rdun(), s.LFNORD,
        kgun1_wrun(), s.LFNOWR, s.LFFOWR, s.RDFSNO, s.WRFSNO, s.h.flag(11), s.h.flag(13), 0, kgdebg::DEBG,
        AUTOACC() != 0, s.SIACCOK, KSINT(), NSUBINT(), e);
}

// Reads the two sets of figure counts held in the phase state: data_figs, handed to kgudex, and
// sol_figs, handed to the accuracy report in extrapolate_column. Those two must therefore have run
// for the counts to belong to this subinterval.
void face_numbers(std::string_view when, std::string& e) {
  kgface(when, "b", NMSTSL(), AUTOACC(), KSINT(), NSUBINT(), LMMFIG, P.data_figs, P.sol_figs, e);
}

void high_memory(std::string_view when, std::string& e) {
  // ovhmem hands back a figure that no caller here needs, so it ends with this function.
  float mb = 0.0f;
  ovhmem(when, mb, e);
}

// The complementarity arrays sized for the checks that follow.
void complementarity_arrays(std::string& e) {
  // kgcpms is given n to set, and both allocations then use that same n, so the arrays of the two
  // modules have equal size. The start value of 1 keeps the size positive. A failure stops the
  // sequence, leaving the error in e.
  std::int32_t n = 1;
  kgcpms(n, e);
  if (failed(e)) return;
  dvinc4::allrcm("?", n, e);
  if (failed(e)) return;
  dvinc7::allucm("?", n, e);
}

// A complementarity check of the accepted results; step is KSTEP at the end of a step, else 0.
void complementarity_check(RunState& s, std::string_view action, std::int32_t step,
                           std::span<const float> levels, std::string& e) {
  // The arrays are sized before kgcpsc is called, since the check works on them.
  complementarity_arrays(e);
  if (failed(e)) return;
  CpscCall c;
  c.step = step;
  c.ksint = KSINT();
  c.nsubint = NSUBINT();
  c.approx = s.CPTWORUNS;
  // CPTWORUNS can be cleared during the run, so the value from the set-up goes along as well.
  c.approx0 = P.CPTWORUNS0;
  c.autoacc = AUTOACC();
  c.accepted = s.CONTSI2 ? 1 : 0;
  c.slcout = kgslc1_open();
  c.swkunit = kgun1_swkun();
  c.levels = levels;
  kgcpsc(action, c, debg(), e);
  // The verdict travels in and out through c.accepted. A CONTSI2 that is false on entry is passed
  // as 0, and whatever kgcpsc leaves is taken back, also when it reports an error. kgacok later
  // reads it.
  s.CONTSI2 = c.accepted != 0;
}

// The servants' stop and accuracy flags as the exchange routines take them, and back.
template <class Exchange>
void servant_flags(RunState& s, Exchange exchange, std::string& e) {
  // The exchange routines work on integers where the run state mostly keeps truth values, so they
  // get local copies, and any nonzero value comes back as true. The copies are taken back even
  // after an error. The 70-character reason is received and then dropped.
  std::int32_t stopped = s.MASTERJUMP ? 1 : 0, rtsiok = s.RTSIOK, contsi = s.CONTSI;
  std::string reason(70, ' ');
  exchange(stopped, reason, rtsiok, contsi, e);
  s.MASTERJUMP = stopped != 0;
  s.RTSIOK = rtsiok != 0;
  s.CONTSI = contsi != 0;
}

// A call on the moves tables, restored from their work file first (when read_first) and dumped
// back after, when they live on the file.
template <class Use>
void with_moves(bool read_first, Use use, std::string& e) {
  // The two halves are not symmetrical: the restore can be left out through read_first, while the
  // dump depends on USEMVWK alone. When use fails, nothing is dumped and its error is returned.
  if (read_first && kgmemwf::USEMVWK) {
    dvinc5::kgarmv(1, e);
    if (failed(e)) return;
  }
  use(e);
  if (failed(e) || !kgmemwf::USEMVWK) return;
  dvinc5::kgwdmv(e);
}

// A write to the Solution file without the header-array echo, which is put back after.
template <class Write>
void without_echo(Write write, std::string& e) {
  // The setting comes back padded to five characters and is trimmed before it is put back: "off  "
  // returns to ovseha as "off".
  std::string eha(5, ' ');  // oveha fills exactly five characters
  oveha(eha, e);
  if (failed(e)) return;
  ovseha("off", e);
  if (failed(e)) return;
  write(e);
  if (failed(e)) return;
  ovseha(trim(eha), e);
}

// The debug listing of the cumulative column and the first subtotal column of the multi-step
// solution.
void solution_listing(std::string_view when, std::string& e) {
  using namespace dvinc5;
  // TBCOL is the length of one solution column, so both listings cover the whole column.
  const std::int32_t n = TBCOL;
  ovto("Cumulative solution, " + std::string(when), e);
  if (failed(e)) return;
  ovtoar('t', 0, 0, MSTSOL.span(), 1, n, 1, e);
  if (failed(e) || NSUBTO <= 0) return;
  ovto("Subtotal number 1, " + std::string(when), e);
  if (failed(e)) return;
  // The table lies in memory column by column, and the listing takes a start position counted from
  // 1. With a first extent of 100, subtotal 1 starts at position 101.
  ovtoar('t', 0, 0, MSTSOL.span(), static_cast<std::int32_t>(MSTSOL.extent(1)) + 1, n, 1, e);
}

// The nonzero store released after its largest use is reported, then the cumulative results and
// the subtotals go to the Solution file; label names the place in the release message.
void cumulative_results(RunState& s, const std::string& label, std::string& e) {
  // The order matters. The sizes are noted first, then reported, and only then is the store
  // released, because afterwards the sizes in kgmnz no longer show what the run used. With NZSHM
  // set the three words are left as they stand.
  if (!kgmemwf::NZSHM) {
    kgnzbg::word1 = kgmnz::MMNZ;
    kgnzbg::word2 = kgmnz::MMNZ1;
    kgnzbg::word3 = kgmnz::MMNZ2;
  }
  TmemInputs in = tmem_inputs(s);
  // Each size and its partner get the same value here, as one set of figures serves for both.
  in.z = in.zs = kgnzbg::word1;
  in.z1 = in.z1s = kgnzbg::word2;
  in.z2 = in.z2s = kgnzbg::word3;
  kgtmem(in, e);
  if (failed(e)) return;
  ovto1(R"( [This is probably the most memory that will be used %t.]\n)", "in this run", 0, e);
  if (failed(e)) return;
  // Sizes of 1 stand for a release: the arrays stay allocated but take next to no room while the
  // results are written.
  kgmnz::allmnz2('d', 1, 1, 1, e);
  if (failed(e)) return;
  ovto("[Deallocated MMNZ memory before KGCMST call (" + label + ").]", e);
  if (failed(e)) return;
  using namespace dvinc1;
  // Runs after the release, so the memory of the nonzero store is available while the cumulative
  // results and subtotals are put together.
  kgcmst(kgun1_slnun(), s.SSLOPT, NMSTSL(), AUTOACC(), NSUBINT(), NUMBVC, BVCNCP.span(),
         static_cast<std::int32_t>(simres0::DSMRES), MMNVC, NUMVC, VCSTAT, NUMCVC, TCNDR,
         kglg1_sbt_open() != 0, kgun1_sbtun(), kglg1_ens_open() != 0, kgun1_ensun(), SHCOMP.span(), e);
}

// The marks of the columns by shock set and, when either flag is set, the step shocks (kgprs).
void step_shocks(RunState& s, std::int32_t flag1, std::int32_t flag2, std::string& e) {
  using namespace dvinc5;
  // One column of marks per shock set: the whole shock, then each subtotal.
  const std::int32_t nsets = SHENV.allocated() ? std::min<std::int32_t>(MMSBT, NSUBTO) + 1 : 1;
  // SHENV is a table of one-character strings, while kgprs takes plain characters, column after
  // column. With MMSBT = 5 and NSUBTO = 2 there are 3 columns. The max keeps a negative MMNCOL
  // from turning into a huge unsigned size. When SHENV is not allocated, one blank column is
  // passed.
  std::string shenv(static_cast<std::size_t>(std::max<std::int32_t>(MMNCOL, 0)) * static_cast<std::size_t>(nsets), ' ');
  // Position of mark k in set m: with MMNCOL = 4, k = 2 and m = 3, the index is 2 * 4 + 1 = 9. The
  // copy back after the call uses the same formula, and the two must stay alike.
  for (std::int32_t m = 1; m <= nsets && SHENV.allocated(); ++m)
    for (std::int32_t k = 1; k <= MMNCOL; ++k)
      shenv[static_cast<std::size_t>(m - 1) * static_cast<std::size_t>(MMNCOL) + static_cast<std::size_t>(k - 1)] =
          SHENV(k, m)[0];
  // kgprs needs a place for this text, but nothing here uses it afterwards.
  std::string desc;
  kgprs(dvinc1::TOTROW, dvinc1::TOTCOL, kgun1_swkun(), kgun1_axtun(), KSTEP(), s.KPASS, NSTEP(), KSINT(),
        NSUBINT(), NMSTSL(), mstsl_span(), KMSTSL(), dvinc1::METHOD, dvinc1::NUMCVC,
        dvinc1::CVCNCP.span(), dvinc1::CVCTP.span(), NamesIn{dvinc1::CVCNAM.span(), 15}, MMLIST,
        dvinc1::EXCMP.span(), EXLST.span(), dvinc1::ENDCMP.span(), dvinc1::SHCOMP.span(),
        SHLST.span(), MMSHK, TSHOCK, SHOCK.span(), MMNROW, CUMCOL.span(), DIM1_MSTSOL, DMSTSL,
        MSTSOL.span(), MMNCOL, shenv, XSHOCK.span(), LHSMAP.span(), XSHOC2.span(), XSHOC3.span(),
        dvinc1::NUMVC, dvinc1::VCSTAT.span(), dvinc1::SMND.span(), s.NEWTMODE, AUTOACC(),
        s.FRACDONE, s.FRACSIZE, kgdebg::NDEBG, debg(), MMSBT, NSUBTO, kgun1_sbtun(), SBLIST.span(),
        dvinc1::SBCOMP.span(), desc, TSUBLI, flag1, flag2, e);
  // The marks are copied back without testing e, so SHENV holds what kgprs left even when it
  // failed; the caller tests the error.
  for (std::int32_t m = 1; m <= nsets && SHENV.allocated(); ++m)
    for (std::int32_t k = 1; k <= MMNCOL; ++k)
      SHENV(k, m) = std::string(1, shenv[static_cast<std::size_t>(m - 1) * static_cast<std::size_t>(MMNCOL) +
                                         static_cast<std::size_t>(k - 1)]);
}

}  // namespace

void kgprs_marks(RunState& s, std::string& errmes) { step_shocks(s, 0, 0, errmes); }

// Binds every entry of PassCalls to its library routine. pass_calls is initialised from this
// during program start, before a run has state or tables, so the body may do no more than store
// lambdas; all reading of tables has to stay inside them.
PassCalls library_pass_calls() {
  PassCalls C;
  using S = RunState;
  using Str = std::string;

  // ---- Reads and formulas.
  C.kgrftd = [](S& s, Str& e) { kgrftd(pass_settings(s), e); };
  // Positions the Auxiliary Statement file at a tag. The four posfil entries differ in the tag
  // they look for: BCBC, BEQS, BBSL and BUPD. tfilpb is the same variable that read_exs_record
  // fills with the tag of the record it has read.
  C.posfil_bcbc = [](S&, Str& e) { posfil(kgun1_axsun(), "BCBC", ovbas1::tfilpb, e); };
  // The closure and the shocks each have their own place, number and start in the phase state, so
  // the choice made for one does not overwrite the other. The zero here stands where the shocks
  // pass their need for coefficients.
  C.kglssw_closure = [](S& s, Str& e) {
    kglssw(s.NUMIG0, 0, P.CLPLACE, P.CLPLACENO, P.CLATSTART, e);
  };
  C.kglssw_shocks = [](S& s, Str& e) {
    kglssw(s.NUMIG0, P.SHOCKSNEEDCOEFFS ? 1 : 0, P.SHPLACE, P.SHPLACENO, P.SHATSTART, e);
  };
  C.kgpreq = [](S&, Str& e) { kgpreq(e); };
  // The information files under the names their Command-file statements give.
  C.kgcnsi = [](S& s, Str& e) {
    using namespace dvinc1;
    // The trimmed name is kept in the phase state, from where it can be used after this call has
    // ended.
    P.cifname = trim(s.set.cifname);
    kgcnsi(P.cifname, MMNVC, NUMVC, VCNAM.span(), NCP.span(), VCSTAT.span(), MMNEQ, NUMEQ,
           EQNAM.span(), NEQ.span(), EQSTAT.span(), e);
  };
  C.kgcvc_c = [](S&, Str& e) { kgcvc("c", dvinc1::NUMVC, dvinc1::NUMCVC, e); };
  // Shared by the SVI and CLI entries: kgwcli opens the file and gives its unit in u, vncsvi
  // writes on that unit, and clseq closes it. Both entries capture this lambda by value, because
  // the local variable is gone by the time they are called.
  auto info_file = [](std::string_view kind, const std::string& name, Str& e) {
    std::int32_t u = 0;
    kgwcli(kind, kgun1_axtun(), name, u, e);
    if (failed(e)) return;
    vncsvi("svi", u, e);
    if (failed(e)) return;
    clseq(u, "keep", e);
  };
  C.svi_file = [info_file](S& s, Str& e) {
    P.sviname = trim(s.set.sviname);
    info_file("svi", P.sviname, e);
  };
  C.cli_file = [info_file](S& s, Str& e) {
    P.cliname = trim(s.set.cliname);
    info_file("cli", P.cliname, e);
  };
  C.close_write_file = [](S& s, Str& e) {
    // A header-array file, marked "h", is closed by its own routine; any other write file goes
    // through clseq. The mark must still describe the file now on the unit.
    if (s.LFFOWR == "h")
      clnwhf(kgun1_wrun(), "keep", e);
    else
      clseq(kgun1_wrun(), "keep", e);
  };
  C.kgen = [](S& s, Str& e) {
    // kgen may change these settings, so it works on local copies, which are written back
    // afterwards. The write-back does not wait for a test of e, so the flags for open units are up
    // to date on a failure too. luopen starts at 0 and ends in kglg1_lu_open().
    std::int32_t endrun = CLOSONLY(), luinuse = kglg1_env_open();
    float pivot = pivot_threshold();
    std::int32_t luunit = kgun1_luun(), luopen = 0;
    kgen("kg", dvinc1::TOTROW, dvinc1::model, dvinc1::vers, dvinc1::modid, USOEBC(), endrun, pivot,
         dvinc1::PGDSIM, s.pnv, s.LUTRANS != 0, kgun1_envun(), luinuse, luunit, luopen,
         closure_glue::reader, e);
    CLOSONLY() = endrun;
    kglg1_env_open() = luinuse;
    kgun1_luun() = luunit;
    kglg1_lu_open() = luopen;
    set_pivot_threshold(pivot);
  };
  C.kgshk = [](S& s, Str& e) {
    // kgshk takes the file kind as one character, so an empty LFFOWR becomes a blank. On return
    // the character is put back as a one-character string, which means an empty LFFOWR comes out
    // as " ".
    char kind = s.LFFOWR.empty() ? ' ' : s.LFFOWR[0];
    // The closure codes of the complementarity variables are kept for the approximate runs of
    // later subintervals: the run's own subintervals count, not the approximate run's one.
    const std::int32_t nsub = CPAPPROX() != 0 ? std::max(NSUBINT(), s.CPNSUBINT) : NSUBINT();
    // For an approximate run with NSUBINT() = 1 in a run with CPNSUBINT = 3, nsub is 3; outside
    // the approximate run it is simply NSUBINT().
    kgshk("kg", kgun1_swkun(), P.SZENDN ? 1 : 0, s.nucs, s.LASTPASS, NMSTSL(), kgun1_shun(), s.CPTWORUNS,
          nsub, AUTAC0(), 1, s.LFNOWR, kind, kgun1_wrun(), s.WRFSNO, dvinc1::PGDSIM,
          s.set.autoshocks, s.NEWTON, e);
    s.LFFOWR = std::string(1, kind);
  };
  C.pnuist = [](S&, Str& e) {
    // Parses the subtotal statements with the reader kept in phase_state and returns their number
    // in n, which is kept as subtotal_count.
    std::int32_t n = 0;
    pnuist("kg", 1, kglg1_sbt_open(), kgun1_sbtun(), trim(kgrunfiles.slnname), n, dvinc1::NUMCVC, dvinc1::CVCNCP.span(), dvinc5::MMLIST,
           dvinc1::SHCOMP.span(), dvinc5::TSHLST, dvinc5::SHLST.span(), P.cpch2, P.subtotal_parse,
           e);
    P.subtotal_count = n;
  };
  C.ovrew_exs = [](S&, Str& e) { ovrew(kgun1_exsun(), e); };

  // ---- Extra statements, checks and coefficient files.
  C.read_exs_record = [](S&, Str& e) {
    // Reads the head of the next extra-statement record: four characters of tag, then two of
    // action type. The caller expects a record to be there, so the end of the file is an error and
    // is reported through oveofe.
    const std::int32_t exsun = kgun1_exsun();
    std::vector<std::uint8_t> rec;
    std::string iomsg;
    const int st = platform::unit_read_record(exsun, rec, iomsg);
    if (st == platform::iostat_eof) {
      oveofe(exsun, e);
      return;
    }
    platform::RecordReader rd(rec);
    std::string tag, actp;
    // Carries the first failure, whether from the read or from unpacking. Once it is nonzero the
    // remaining fields are not touched, and tfilpb and THISACTP keep their old values.
    int bad = st;
    if (bad == 0) bad = rd.get_text(tag, 4);
    if (bad == 0) bad = rd.get_text(actp, 2);
    if (bad != 0) {
      ovrerr(exsun, bad, iomsg, e);
      return;
    }
    ovbas1::tfilpb = tag;
    P.THISACTP = actp;
  };
  // The statement and set numbers and the two codes land in the phase state, where the entries for
  // the same statement find them.
  C.kgrssi = [](S&, Str& e) { kgrssi(kgun1_exsun(), 1, P.SSNO, P.SSCODE1, P.LITSN, P.SSCODE2, e); };
  // The caller puts the size it needs in dssmp_wanted first; kgincp then enlarges the table to it
  // and updates DSSMP.
  C.kgincp_dssmp = [](S&, Str& e) { kgincp(P.dssmp_wanted, dvinc6::DSSMP, "DSSMP", e); };
  C.kgdeac = [](S& s, Str& e) {
    // A copy is passed, so CURPLACE keeps its value whatever kgdeac does with the text.
    std::string copy = P.CURPLACE;
    kgdeac("kg", kgun1_exsun(), P.THISACTP, s.FSTPAS ? 1 : 0, s.h.flag(7), copy, P.SSNO, s.LFNORD,
           s.RDFSNO, kgun1_rdun(), e);
  };
  C.kgscrs = [](S& s, Str& e) {
    // Makes the order text exactly three characters: "ab" becomes "ab " and "abcd" becomes "abc".
    const std::string tertxoo = pad(s.opts.twcorder, 3).substr(0, 3);
    // Carries out a write or display statement. P.WROTE and P.STMTNO are where it reports back,
    // while the display page number and the used flag are passed from kgdatafiles so that they
    // carry over from one statement to the next.
    kgscrs("kg", 1, s.PASS1CALC1 != 0, s.h.flag(1) ? 1 : 0, s.h.flag(8), s.NOTFIRST != 0, kgun1_exsun(),
           kgun1_rdun(), kgun1_wrun(), kgun1_dspun(), kgun1_cwkun(), s.LFNORD, s.LFNOWR, s.LFFOWR, dvinc5::NUMFL,
           s.RDFSNO, s.WRFSNO, kgdspi_width(), kgdspi_length(), kgdspi_decimals(), MMRLR(), 0, s.KPASS, s.LASTPASS,
           KSINT(), s.NTRIES, NSUBINT(), s.DISALL, s.DWS != 0, tertxoo, false, kgdspl_newpage() != 0,
           kgdspl_allvalues() != 0, kgdspl_onedrow() != 0, kgdatafiles::dsp_pageno, kgdatafiles::dsp_used,
           s.opts.noeltlab, false, P.WROTE, P.STMTNO, e);
  };
  C.ovbsp_exs = [](S&, Str& e) { ovbsp(kgun1_exsun(), 1, e); };
  C.kgst = [](S& s, Str& e) {
    using namespace dvinc5;
    kgst("kg", kgun1_exsun(), P.SETNO, MMNST, NUMST, SSZ, SZUB, STIST, ELAD, STNM, STELST, STTP, MMNFL,
         AFN, AFS, s.LFNORD, s.RDFSNO, kgun1_rdun(), s.FSTPAS ? 1 : 0, dvinc1::MMNCS, dvinc1::CSPOS,
         dvinc1::CSRAVERAZ, dvinc1::MMNVC, dvinc1::VCWKST, dvinc6::DSSMP, dvinc6::SSMP, MMNSS,
         SSMPST, s.set.eltstyle, e);
  };
  // TLVAL is 0 when no levels values are kept; the max still asks for one element, so the array
  // exists.
  C.alllva = [](S&, Str& e) { dvinc5::alllva(std::max<std::int32_t>(dvinc5::TLVAL, 1), 0, e); };
  C.kgcdf_c = [](S& s, Str& e) { close_data_files("c", s, e); };
  C.kgwacv = [](S& s, Str& e) {
    // The UDC kinds write to the UDC file opened at set-up, not to the coefficient work file.
    kgwacv("kg", P.ACTION, P.KIND, kgrunfiles.udcunit, kgrunfiles.udcname, kgrunfiles.avcunit, KMSTSL(),
           s.nucs, dvinc1::ECHO1, s.FSTPAS, dvcomp::NUMCP, s.WANTCVL != 0, P.ACTION == "all", e);
  };
  C.kgwacv_udctmp = [](S& s, Str& e) {
    // Unlike kgwacv above, this ignores P.ACTION and P.KIND: it takes all values as kind "udctmp"
    // and writes them to the coefficient work unit.
    kgwacv("kg", "all", "udctmp", kgun1_cwkun(), kgrunfiles.udcname, kgrunfiles.avcunit, KMSTSL(),
           s.nucs, dvinc1::ECHO1, s.FSTPAS, dvcomp::NUMCP, s.WANTCVL != 0, true, e);
  };
  C.kgwavc = [](S& s, Str& e) {
    using namespace dvinc5;
    kgwavc(kgrunfiles.udcname, kgrunfiles.avcunit, kgrunfiles.slcname, SSZ, SZUB, STELST, STNM,
           ELAD, dvinc3::MMEL, dvinc3::STEL, dvinc1::CSNAM, dvinc1::CSNIND, dvinc1::CSSTN,
           dvinc1::CSOW, dvinc1::CSTP, dvinc1::CSRAVERAZ, s.nucs, e);
  };
  // Turns the echo off for good as far as this entry goes; the earlier setting is not remembered,
  // which is what without_echo is for.
  C.ovseha_off = [](S&, Str& e) { ovseha("off", e); };
  // One body for the four value transfers: act is 'w' or 'r', and kind is 'b' or 'u'. The Interval
  // Work unit is passed in every case, while u and name are for the other file.
  auto rwcv = [](char act, char kind, std::int32_t u, std::string_view name, Str& e) {
    using namespace dvinc1;
    // The Update Work file's open flag, so that the end of a run that fails between the write
    // and the read closes and deletes the file.
    kgrwcv("kg", act, kind, u, name, KSINT(), kgun1_iwkun(), MMNCS, NUMCS, CSNAM, CSNIND, CSSTN, CSOW,
           CSTP, CSWKST, CSRAVERAZ, CSCALC, dvinc5::MMNST, dvinc5::SSZ, MMNRD, NUMRD, RDTXOR, RDLNM,
           ECHO1, kglg1_uwk_open(), debg(), e);
  };
  // Has no file of its own to name, hence unit 0 and a blank name; the Interval Work unit reaches
  // kgrwcv inside rwcv.
  C.kgrwcv_wb = [rwcv](S&, Str& e) { rwcv('w', 'b', 0, " ", e); };
  // In the first subinterval the start values are those of the SLC file; later ones those of
  // the Interval Work file.
  C.kgrwcv_rb = [rwcv](S&, Str& e) { rwcv('r', 'b', kgslc1_unit(), kgrunfiles.slcname, e); };
  // Writes the values that kgrwcv_ru reads back. Both use the same unit and name, so the write has
  // to come first.
  C.kgrwcv_wu = [rwcv](S&, Str& e) { rwcv('w', 'u', kgun1_uwun(), kgrunfiles.uwkname, e); };
  C.kgrwcv_ru = [rwcv](S&, Str& e) { rwcv('r', 'u', kgun1_uwun(), kgrunfiles.uwkname, e); };

  // ---- Equations and solve.
  C.ovhmem = [](S&, Str& e) { high_memory("before preliminary allocation of MMNZ,MMNZ1", e); };
  // The planned sizes come from the phase state, and kgtmem_first below reports those same three
  // figures.
  C.allmnz2_p = [](S&, Str& e) { kgmnz::allmnz2('p', P.MMNZ0, P.MMNZ10, P.MMNZ20, e); };
  C.kgtmem_first = [](S& s, Str& e) {
    TmemInputs in = tmem_inputs(s);
    // After a successful allocation z, z1 and z2 are what the store now holds; otherwise they fall
    // back to what was asked. The partners zs, z1s and z2s are the sizes asked in both cases.
    in.z = P.allocated_ok ? kgmnz::MMNZ : P.MMNZ0;
    in.z1 = P.allocated_ok ? kgmnz::MMNZ1 : P.MMNZ10;
    in.z2 = P.allocated_ok ? kgmnz::MMNZ2 : P.MMNZ20;
    in.zs = P.MMNZ0;
    in.z1s = P.MMNZ10;
    in.z2s = P.MMNZ20;
    in.lhsnzbig = kgnzbg::word4;
    kgtmem(in, e);
  };
  C.ovrew_e2wk = [](S&, Str& e) { ovrew(e2wk[0], e); };
  C.kgarmstsol = [](S&, Str& e) {
    // The caller chooses through mstsol_read whether the earlier contents are read or the array is
    // just made. kgwdmstsol is the matching write and uses the same column length, TBCOL.
    dvinc5::kgarmstsol(P.mstsol_read ? 1 : 0, dvinc5::TBCOL, kgdebg::DEBG(123), e);
  };
  C.kgwdmstsol = [](S&, Str& e) { dvinc5::kgwdmstsol(dvinc5::TBCOL, kgdebg::DEBG(123), e); };
  C.kgprs = [](S& s, Str& e) { step_shocks(s, dvinc1::FMRHSC, s.REWINDEWK ? 1 : 0, e); };
  // The row buffer holds the longest row of a compiled submatrix, at most one entry per
  // component of its variable.
  C.allmco1 = [](S&, Str& e) {
    // Takes the largest component count: for variables with 3, 12 and 5 components n is 12.
    // Starting from 1 keeps the size valid for a model with no variables.
    std::int32_t n = 1;
    for (std::int64_t v = 1; v <= dvinc1::NCP.size(); ++v) n = std::max(n, dvinc1::NCP(v));
    dvinc5b::allmco1(n, e);
  };
  // Cuts the buffer back to one element once the equations have been built.
  C.allmco1_free = [](S&, Str& e) { dvinc5b::allmco1(1, e); };
  C.posfil_beqs = [](S&, Str& e) { posfil(kgun1_axsun(), "BEQS", ovbas1::tfilpb, e); };
  C.kgssim = [](S& s, Str& e) {
    kgssim(P.ssim_action, dvinc1::FMRHSC, std::string(1, s.SSLOPT), s.LASTPASS, AUTOACC() != 0, e);
  };
  C.kgeqb = [](S& s, Str& e) {
    // These values go into the step arguments as variables because some of them come back changed.
    // The ones taken back after the call are nwtcnt, npassa, use48 and prvsum; changes to autoac
    // and scaleq would be dropped.
    std::int32_t nwtcnt = P.NEWTCD, use48 = s.USEMA48, npassa = s.LASTPASS, autoac = AUTOACC(),
                 scaleq = P.SCALEEQS ? 1 : 0;
    float prvsum = P.CUMNORM;
    const std::string nwtknd(1, s.NEWTMODE);
    // The member names can mislead: kstepa receives the pass number, npassa the last pass, and
    // ksinta the number of tries rather than the subinterval. FIRSTNZ is passed twice, as strhnz
    // and as lhsnz1.
    const StepArgs step{.nwtknd = nwtknd, .nwtcnt = nwtcnt, .use48 = use48,
                        .kstepa = s.KPASS, .npassa = npassa, .ksinta = s.NTRIES, .autoac = autoac,
                        .frdone = s.FRACDONE, .frsubi = s.FRACSIZE, .scaleq = scaleq,
                        .redosi = s.REUSEFIRST ? 1 : 0, .keeplh = s.REWINDEWKREDO ? 1 : 0,
                        .strhnz = s.FIRSTNZ, .ludecomposetranspose = s.LUTRANS, .lhsnz1 = s.FIRSTNZ,
                        .prvsum = prvsum, .keepad = s.set.pivkeepadd, .modpiv = s.set.pivmodify, .likeserv1 = P.LIKESERV1,
                        .likeserv2 = P.LIKESERV2};
    kgeqb("kg", step,
          {.svef = s.SVEF, .newton = s.NEWTON, .cptworuns = s.CPTWORUNS, .accurate = CPACCURATE(),
           .doapprox = s.DOAPPROX},
          e);
    // Taken back without testing e. LASTPASS can thus differ after a solve, so code that compares
    // KPASS with it must read it again. CUMNORM carries the size of this pass's solution to the
    // next one.
    P.NEWTCD = nwtcnt;
    s.LASTPASS = npassa;
    s.USEMA48 = use48;
    P.CUMNORM = prvsum;
  };
  C.complementarity_states = [](S&, Str& e) {
    // Stays apart from complementarity_check because it reports states without judging them: no
    // acceptance flag goes in and CONTSI2 is left alone.
    complementarity_arrays(e);
    if (failed(e)) return;
    CpscCall c;
    c.step = KSTEP();
    c.ksint = KSINT();
    c.nsubint = NSUBINT();
    c.levels = dvinc5::PRELVI.span();
    kgcpsc("rep-states", c, debg(), e);
  };
  C.allmnz_d = [](S&, Str& e) { kgmnz::allmnz('d', P.SAVEDMMNZ, P.SAVEDMMNZ1, e); };

  // ---- Servants' start and backsolve.
  C.ovdfld = [](S&, Str& e) { ovdfld(mslave::slaveworkdir(P.servant_i), e); };
  C.kgwfsl = [](S& s, Str& e) {
    // Hands kgwfsl the names and units of the files, the sizes of the nonzero store and the place
    // within the run. A stem of "run1" gives "run1.swk", "run1.iwk" and "run1.pwk".
    const auto& f = kgrunfiles;
    // The work files are named from the Solution file's stem, as the file part opened them.
    const std::string stem = trim(f.slnstem);
    P.swkname = stem + ".swk";
    P.iwkname = stem + ".iwk";
    mslave::kgwfsl("kg", ovbas1::cmdfil, kgun1_swkun(), P.swkname, kgun1_sbtun(), kglg1_sbt_open(), kgslc1_open(),
                   kgslc1_unit(), f.slcname, kglg1_iwk_open(), kgun1_iwkun(), P.iwkname, kglg1_ens_open(), kgun1_ensun(),
                   f.ensname, kglg1_pns_open(), kgun1_pnsun(), f.pnsname, kgun1_pwkun(), stem + ".pwk", kgun1_axsun(),
                   kgun1_axtun(), P.axsname, P.axtname, KSINT(), s.NTRIES, s.FRACDONE,
                   s.FRACSIZE, s.FRACEND, pivot_threshold(), s.USEMA48, REUSEPIV(),
                   s.FIRSTNZ, kgmnz::MMNZ, kgmnz::MMNZ1, kgmnz::MMNZ2, CPACCURATE(), P.dorav1 ? 1 : 0,
                   exchange_tables(), e);
  };
  // Needs both servant_i and STSLSHOW set beforehand; pass_servants_start sets the window code
  // once and the servant number in every round.
  C.kgstsl = [](S& s, Str& e) { mslave::kgstsl(P.servant_i, P.STSLSHOW, AUTOACC(), s.LUTRANS, e); };
  C.first_solve_elapsed = [](S& s, Str& e) {
    // Reports on this clock and then restarts it. The second half matters to calculation_end,
    // which uses CLOCKS[2] to time the part after the first solve.
    auto& c = s.CLOCKS[2];
    ovrelaps(pad("Elapsed time to do up to first solve (this subinterval) is", 80), "", "", "",
             c.year, c.day, c.secs, e);
    if (failed(e)) return;
    ovielaps(c.year, c.day, c.secs, e);
  };
  C.kgrjsl_rest = [](S& s, Str& e) {
    // XT is prepared from the present tables, filled by kgrjsl, and then taken into the tables
    // again. The two counters ks and ksa are received but not used, and a failed read returns
    // before anything is taken over.
    s.XT = exchange_tables();
    std::int32_t ks = 0, ksa = 0, use48 = s.USEMA48, cp = s.DOAPPROX, psp1 = P.dorav1 ? 1 : 0;
    mslave::kgrjsl("rest", dvinc1::TOTROW, ks, ksa, s.FRACDONE, s.FRACSIZE, s.FRACEND, s.FIRSTNZ,
                   use48, P.SERVNZ[0], P.SERVNZ[1], P.SERVNZ[2], cp, psp1, s.XT, e);
    if (failed(e)) return;
    take_exchange_tables(ExchangeRead::first_step, s.XT);
    s.USEMA48 = use48;
    // The length of the subinterval is also kept in ovprogram, so that copy has to follow FRACSIZE
    // whenever the exchange changes it.
    ovprogram::sublength = s.FRACSIZE;
    // The servant's calculation belongs to the master's accurate run when the master was in it:
    // its shocks are then those of that run.
    CPACCURATE() = cp;
    mirror_complementarity_runs(s.CPNOACC);
  };
  C.kgpshk = [](S& s, Str& e) {
    using namespace dvinc5;
    kgpshk(kgun1_swkun(), KSTEP(), s.KPASS, NSTEP(), KSINT(), NSUBINT(), dvinc1::NUMCVC,
           dvinc1::SHCOMP.span(), dvinc1::CVCTP.span(), MMSHK, TSHOCK, SHOCK.span(), NMSTSL(),
           mstsl_span(), KMSTSL(), dvinc1::METHOD, NamesIn{dvinc1::CVCNAM.span(), 15}, AUTOACC(),
           s.FRACDONE, s.FRACSIZE, kgdebg::NDEBG, debg(), e);
  };
  C.rewind_pns = [](S&, Str& e) { ovrew(kgun1_pnsun(), e); };
  C.rewind_ens = [](S&, Str& e) { ovrew(kgun1_ensun(), e); };
  C.rewind_approx_subtotals = [](S&, Str& e) { ovrew(kgrunfiles.cssunit, e); };
  C.read_solutions = [](S& s, Str& e) {
    // The read flag for the step solution is 0 on pass 1, when the calculation has no earlier pass
    // to take it from, and 1 from pass 2 on. The multi-step solution is read on every pass.
    std::int32_t n = dvinc5::MBNCOL;
    dvinc5::kgarsol1(s.KPASS > 1 ? 1 : 0, n, dvinc1::METHOD, e);
    if (failed(e)) return;
    dvinc5::kgarmstsol(1, n, kgdebg::DEBG(123), e);
  };
  C.write_solutions = [](S&, Str& e) {
    // kgwdsol1 releases the step solution even without its work file: only with the file.
    if (kgmemwf::USESOL1WK) dvinc5::kgwdsol1(dvinc5::MBNCOL, dvinc1::METHOD, e);
    if (failed(e)) return;
    dvinc5::kgwdmstsol(dvinc5::TBCOL, kgdebg::DEBG(123), e);
  };
  // Handles one column, P.ICOL, in three stages: restore the face values and moves from their work
  // files, extrapolate with kgpext, and dump them again. The stages around the extrapolation run
  // even when it is skipped, so that every restore has its dump.
  C.extrapolate_column = [](S& s, Str& e) {
    using namespace dvinc5;
    // The subtotal columns of a run whose subtotals were done on the approximate run were
    // combined when that run ended.
    const bool subtotal_only = P.ICOL != 1 && CPACCURATE() != 0 && s.CPSUBTOTAPPROX != 0;
    // The restores and dumps release and reallocate even without their work files: only with
    // the files, or the face values and moves of the earlier subintervals are lost.
    TVNFGA = TBCOL;
    // Reading starts with the second subinterval; in the first one there are no face values from
    // an earlier subinterval to read.
    if (kgmemwf::USEFGAWK) kgarfga(KSINT() > 1 ? 1 : 0, e);
    if (failed(e)) return;
    if (kgmemwf::USEMVWK) kgarmv(1, e);
    if (failed(e)) return;
    // The cumulative column is always extrapolated. A subtotal column is skipped when both
    // CPACCURATE() and CPSUBTOTAPPROX are set, because approx_subtotals has already combined it.
    if (!subtotal_only) {
      std::int32_t xacop = kglg1_slx_open();
      // The accuracy report of the column: its lines, the summary and the run's per-component
      // records of the worst agreement met (which the accuracy summaries read).
      KgpextLinks links;
      // kgpext gets this as a callback, handing it the extrapolated values, the counts and the
      // list of the column. It captures nothing and reads the rest from the tables, and it returns
      // the open flag of the Extrapolation Accuracy file through xacop_out.
      links.report = [](std::span<const float> ext, const std::vector<std::int32_t>& counts,
                        const std::vector<std::int32_t>& list, std::int32_t& xacop_out, Str& re) {
        // The levels-figure counts of the cumulative column come back in the solution figure
        // counts, which the face numbers and the accuracy test of the subinterval read.
        std::vector<std::int32_t> codes(LMMRES, 0);
        // A reference, so the counts written by kgexsl stay in the phase state after the callback
        // returns; codes, by contrast, is thrown away.
        std::vector<std::int32_t>& levels = P.sol_figs;
        kgexsl(kgun1_slxun(), kglg1_slx_open(), DMSTSL, NMSTSL(), mstsl_span(), MBNCOL, MSTSOL, ext, counts, 0,
               TSXLST, list, MMLIST, SHLST.span(), TSHLST, 0, KSINT(), NSUBINT(), LMMRES, codes, LMMFIG,
               levels, AUTOACC(), DIMMV, MVXTPC.span(), MMSBT, NSUBTO, P.ICOL, DVNFGA, VNFGA.span(), re);
        xacop_out = kglg1_slx_open();
      };
      kgpext(dvinc1::ISEXTP, DMSTSL, NMSTSL(), KMSTSL(), MBNCOL, TBCOL, mstsl_span(), MMSBT, NSUBTO,
             P.ICOL, MSTSOL, dvinc1::NUMBVC, dvinc1::BVCNCP.span(), dvinc1::BVCTP.span(),
             bvc_naming(), TSXLST, dvinc1::scpvoc, KSINT(), PNDSOL.span(), ENDSOL.span(), kgun1_pnsun(),
             kglg1_pns_open() != 0, kgun1_ensun(), kglg1_ens_open() != 0, false, links, xacop, e);
      // Taken back before the error test, so the open flag is current on a failure as well.
      kglg1_slx_open() = xacop;
      if (failed(e)) return;
    }
    // Written to the work file first and released afterwards; the other order would lose the
    // values.
    if (kgmemwf::USEFGAWK) {
      kgwfga(e);
      if (failed(e)) return;
      dalfga(e);
      if (failed(e)) return;
    }
    if (kgmemwf::USEMVWK) kgwdmv(e);
  };
  // Passes a fixed label for the release message, whereas the end-of-run entry cumulative_results
  // takes its label from the phase state.
  C.final_results = [](S& s, Str& e) { cumulative_results(s, "KGDVBS1", e); };
  C.kgpbu = [](S& s, Str& e) {
    using namespace dvinc5;
    // Gathers what kgpbu needs to build the column P.ICOL. The members are mostly pointers and
    // views into the tables, so the structure is good for this one call. The results are TBCOL and
    // FULSOL, and pass_backsolve checks TBCOL straight afterwards.
    KgpbuColumn c;
    c.kmstsl = KMSTSL();
    c.mbncol = MBNCOL;
    c.mmncol = MMNCOL;
    c.totcol = dvinc1::TOTCOL;
    c.mmsbt = MMSBT;
    c.nsubto = NSUBTO;
    c.col = P.ICOL;
    c.mmnrow = MMNROW;
    c.totrow = dvinc1::TOTROW;
    c.cumcol = &CUMCOL;
    c.mstsol = &MSTSOL;
    c.numcvc = dvinc1::NUMCVC;
    c.cvcncp = dvinc1::CVCNCP.span();
    c.endcmp = dvinc1::ENDCMP.span();
    c.excmp = dvinc1::EXCMP.span();
    c.shcomp = dvinc1::SHCOMP.span();
    c.numbvc = dvinc1::NUMBVC;
    c.bvcncp = dvinc1::BVCNCP.span();
    c.endlst = ENDLST.span();
    c.exlst = EXLST.span();
    c.shlst = SHLST.span();
    c.tshock = TSHOCK;
    c.shock = SHOCK.span();
    c.numvc = dvinc1::NUMVC;
    c.vcstat = dvinc1::VCSTAT.span();
    c.dsmres = simres0::DSMRES;
    c.simres = simres0::SIMRES.span();
    c.debg = debg();
    c.npass = s.KPASS;  // the pass within the calculation, not the calculation's pass count
    c.shenv = &SHENV;
    c.approx = CPAPPROX();
    c.redone = CPRDOS();
    c.cpdbl1 = CPFRAC();
    c.cpfsol = CPFSOL.span();
    c.cpmsol = CPMSOL.span();
    c.cplog5 = cplog5_redo_steps();
    c.mmrecl = MMRLR();
    // This is the same unit that rewind_approx_subtotals rewinds before the column loop, so the
    // records are met in column order from the start of the file.
    c.cstsun = kgrunfiles.cssunit;
    c.cstsop = kgrunfiles.cssopen != 0;
    kgpbu(c, TBCOL, FULSOL.span(), e);
  };
  C.posfil_bbsl = [](S&, Str& e) { posfil(kgun1_axsun(), "BBSL", ovbas1::tfilpb, e); };
  // Works on the full column after the model's backsolve groups and before the moves and kgcbsl
  // take their values from it.
  C.kgcmpv = [](S&, Str& e) { kgcmpv(dvinc1::NUMVC, dvinc5::MBNCOL, dvinc5::FULSOL.span(), e); };
  C.moves = [](S& s, Str& e) {
    // On the first pass of the run the work file has no moves to restore yet, so the read is left
    // out; the dump afterwards still takes place.
    with_moves(!s.FSTPAS, [&s](Str& x) {
      using namespace dvinc5;
      kgsmv(MBNCOL, TBCOL, FULSOL.span(), DIMMV, MVMAXC.span(), MVMEAC.span(), MVXTPC.span(),
            MVSINT.span(), s.FRACSIZE, NSTEP(), KSTEP(), KMSTSL(), KSINT(), x);
    }, e);
  };
  C.kgcbsl = [](S& s, Str& e) {
    using namespace dvinc5;
    // Combines the column just solved, FULSOL, into the multi-step solution MSTSOL, with LSTSOL
    // for the methods that need the step before. The order of calls matters: the next round of the
    // loop fills FULSOL again.
    kgcbsl(MBNCOL, TBCOL, DMSTSL, MSTSOL, KMSTSL(), FULSOL.span(), DIM1_LSTSOL, LSTSOL, CPRDOS(),
           CPMSOL.span(), dvinc1::NUMBVC, dvinc1::BVCNCP.span(), dvinc1::BVCTP.span(), bvc_naming(),
           dvinc1::METHOD, KSTEP(), s.KPASS, NSTEP(), dvinc1::scpvoc, MMSBT, P.ICOL, e);
  };
  C.kgesl = [](S& s, Str& e) {
    kgesl(kgun1_slxun(), s.KPASS, s.LASTPASS, P.ICOL, KMSTSL(), NMSTSL(), e);
  };
  C.kgrlut = [](S&, Str& e) { kgrlut(e); };

  // ---- Update.
  C.kgmsse = [](S& s, Str& e) {
    // MASTERJUMPSTO is handed over directly and can be changed in place, unlike the three flags,
    // which go through the copies made by servant_flags.
    servant_flags(s, [&s](std::int32_t& stopped, std::string& reason, std::int32_t& rtsiok,
                          std::int32_t& contsi, Str& x) {
      mslave::kgmsse(NMSTSL(), AUTAC0(), stopped, reason, s.MASTERJUMPSTO, rtsiok, contsi, x);
    }, e);
  };
  C.kgmwsf = [](S& s, Str& e) {
    // Takes the same route as kgmsse, with the wish for elapsed times added.
    servant_flags(s, [&s](std::int32_t& stopped, std::string& reason, std::int32_t& rtsiok,
                          std::int32_t& contsi, Str& x) {
      mslave::kgmwsf(NMSTSL(), AUTAC0(), s.repmastservelapsed ? 1 : 0, stopped, reason,
                     s.MASTERJUMPSTO, rtsiok, contsi, x);
    }, e);
  };
  C.kgocuf = [](S& s, Str& e) {
    using namespace dvinc5;
    kgocuf(MMNFL, NUMFL, AFN, FLSM, FLTYP, FLFM, FLRLS, FLUDST, FLNTRU, kgun1_wrun(), s.WRFSNO,
           s.pnv, s.h.flag(10), s.h.flag(11), s.h.flag(13), DMSTSL, NMSTSL(), mstsl_span(),
           dvinc1::METHOD, s.FIUPD, e);
  };
  C.posfil_bupd = [](S&, Str& e) { posfil(kgun1_axsun(), "BUPD", ovbas1::tfilpb, e); };
  C.kgwdwk = [](S&, Str& e) {
    using namespace dvinc1;
    // The update statements read the previous values back from the file (kguda), so this
    // program always keeps them there, never in memory.
    std::int32_t mmrlr = 0;
    ovbnf1("mmrlr", mmrlr, e);
    if (failed(e)) return;
    // The positions come from DWKPOS, which kgdwkpos works out from the same "mmrlr" value looked
    // up here. The two calls must agree on it, or the values would be read from the wrong place.
    kgwdwk("kg", kgun1_cwkun(), DOCBC, kgslc1_unit(), kgrunfiles.slcname, KSINT(), kgun1_iwkun(), kgun1_dwkun(),
           true, {}, NUMCS, CSNIND, CSSTN, DWKPOS, CSWKST, CSOW, dvinc5::MMNST, dvinc5::SSZ,
           mmrlr, ECHO1, e);
  };
  C.slc_close = [](S&, Str& e) {
    // Debug option 124: keep the work files.
    if (!debug(124)) {
      // The message is written before the file is deleted; with option 124 set the file is closed
      // and kept, without a message.
      oviefn(0, kgslc1_unit(), " Deleted new SLC file", e);
      if (failed(e)) return;
      clseq(kgslc1_unit(), "delete", e);
    } else {
      clseq(kgslc1_unit(), "keep", e);
    }
  };
  C.approx_listing = [](S&, Str& e) {
    // Debug option 131: compare the multi-step and complementarity solutions.
    if (debug(131)) {
      solution_listing("after this step.", e);
      if (failed(e)) return;
    }
    // Debug option 133: check the cumulative solution against subtotal 1.
    if (!debug(133)) return;
    using namespace dvinc5;
    // Differences are collected rather than stopping at the first one, so every differing position
    // is listed before the error is raised. The comparison is exact, as both columns are expected
    // to hold the same numbers. Without subtotals the loop does not run.
    bool differ = false;
    for (std::int32_t i = 1; i <= TBCOL && NSUBTO > 0; ++i) {
      if (MSTSOL(i, 1, 1) != MSTSOL(i, 2, 1)) {
        differ = true;
        ovto1("Cum and subtotal 1 differ in position %i.", "", i, e);
        if (failed(e)) return;
      }
    }
    // The main program's own error: its fatal exit reports it.
    if (differ) e = "E-cum and subtotal 1 different";
  };
  C.complementarity_end_step = [](S& s, Str& e) {
    // Passes KSTEP() as the step, where the checks at the end of a subinterval or a run pass 0.
    complementarity_check(s, "end-step", KSTEP(), dvinc5::PRELVI.span(), e);
  };
  C.kgcprs = [](S& s, Str& e) {
    // The redo flag is cplog2's, the longer-redo flag cplog3's. A redone step starts the
    // Equations work file again (its count with it) and, without an accurate run, opens the
    // file of its writes again.
    std::int32_t longer = cplog3_redo_longer();
    double cpfrac = CPFRAC();
    // The share of one step is 1 / NSTEP(): 0.25 for four steps. The max guards the division, so a
    // step count of 0 gives 1.
    kgcprs(CPRDOS(), longer, s.CPNOACC, 0, s.LFNOWR, CPSLEN(), CPDONE(), CPNEXT(),
           1.0 / std::max<std::int32_t>(NSTEP(), 1), cpfrac, s.CPREDOMINFRAC, s.REWINDEWK ? 1 : 0,
           s.FIRSTNZ, kgun1_ewkun(), kgdebg::NDEBG, debg(), e);
    // Both values went in as local copies, so they are stored again here; the redo flag CPRDOS()
    // was passed directly and needs no such step.
    cplog3_redo_longer() = longer;
    CPFRAC() = cpfrac;
  };
  C.kgucm567 = [](S&, Str& e) { kgucm567(KMSTSL(), e); };
  C.kgcssf = [](S&, Str& e) { mslave::kgcssf(P.servant_i, e); };
  C.kgcdf_u = [](S& s, Str& e) { close_data_files("u", s, e); };
  C.kgcmsf_outrange = [](S&, Str& e) { mslave::kgcmsf("outrange", e); };

  // ---- Memory planning.
  C.kgrssl = [](S&, Str& e) {
    // The reading side of the exchange tables. Those with a known length are sized from the set
    // and read counts first; the element names and the subset map get their length from the read
    // itself.
    mslave::ExchangeTables t;
    using namespace dvinc5;
    t.ssz.assign(static_cast<std::size_t>(NUMST), 0);
    t.elad.assign(static_cast<std::size_t>(NUMST), 0);
    t.ssios.assign(static_cast<std::size_t>(NUMSS), 0);
    t.ssmpst.assign(static_cast<std::size_t>(NUMSS + 1), 0);
    t.rdtxor.assign(static_cast<std::size_t>(dvinc1::NUMRD), " ");
    mslave::kgrssl(t, e);
    if (failed(e)) return;
    // Turns the tables' counting from 1 into vector positions: entry 1 is at position 0.
    auto at = [](std::int32_t k) { return static_cast<std::size_t>(k - 1); };
    for (std::int32_t k = 1; k <= NUMST; ++k) {
      SSZ(k) = t.ssz[at(k)];
      ELAD(k) = t.elad[at(k)];
    }
    // The number of names is known only after the read, so room is made before the copy. The copy
    // would otherwise run past the end of STEL when nel is larger than MMEL.
    const auto nel = static_cast<std::int32_t>(t.stel.size());
    if (nel > dvinc3::MMEL) {
      kgincp(nel, dvinc3::MMEL, "MMEL", e);
      if (failed(e)) return;
    }
    for (std::int32_t k = 1; k <= nel; ++k) dvinc3::STEL(k) = t.stel[at(k)];
    // Records how much of the table is in use, which can be less than its size MMEL.
    kgtpei_stel_used() = nel;
    const auto nmap = static_cast<std::int32_t>(t.ssmp.size());
    // The same order as for the element names: compare with the room, enlarge, copy, then record
    // the amount in use.
    if (nmap > dvinc6::DSSMP) {
      kgincp(nmap, dvinc6::DSSMP, "DSSMP", e);
      if (failed(e)) return;
    }
    for (std::int32_t k = 1; k <= nmap; ++k) dvinc6::SSMP(k) = t.ssmp[at(k)];
    kgtpsi_ssmp_used() = nmap;
    for (std::int32_t k = 1; k <= NUMSS; ++k) {
      SSIOS(k) = t.ssios[at(k)];
      SSMPST(k) = t.ssmpst[at(k)];
    }
    for (std::int32_t k = 1; k <= dvinc1::NUMRD; ++k) dvinc1::RDTXOR(k) = t.rdtxor[at(k)];
  };
  C.kgapr1 = [](S&, Str& e) {
    // The first two sums are kept, as the real and integer counts that kgmem1 reports; the other
    // two are received and dropped.
    double sumr = 0, sumi = 0, sumrps = 0, sumips = 0;
    kgapr1("kg", psimmod2::TPRCMPS, psimmod2::TPICMPS, sumr, sumi, sumrps, sumips, e);
    P.pool_sums[0] = sumr;
    P.pool_sums[1] = sumi;
  };
  C.kgapr2 = [](S& s, Str& e) {
    using namespace dvinc1;
    double drow = 0, dcol = 0, dmax = 0;
    // Becomes 1 when flag 2 is set or the Command file has closure statements; otherwise the wish
    // for an SVI file decides.
    const std::int32_t report = (s.h.flag(2) || P.CLOSURE) ? 1 : s.WANTSVI;
    // NROWS, NCOLS and MAXCOMP come back in the phase state and feed kgmem1, so this has to run
    // before it.
    kgapr2("kg", MMNVC, NUMVC, VCNIND.span(), VCSTNP.span(), VCDIM, VCSTAT.span(), DVCSTN,
           VCSTN.span(), dvinc5::MMNST, dvinc5::SSZ.span(), MMNEQ, NUMEQ, EQNIND.span(),
           EQSTNP.span(), EQSTAT.span(), DEQSTN, EQSTN.span(), report, PGDSIM, P.NROWS, P.NCOLS,
           P.MAXCOMP, drow, dcol, dmax, e);
  };
  C.kgucwkst = [](S&, Str& e) { kgucwkst(e); };
  C.kgdwkpos = [](S&, Str& e) {
    // Looks up the value by name at each call and skips the positions when the look-up fails,
    // leaving that error in e.
    std::int32_t mmrlr = 0;
    ovbnf1("mmrlr", mmrlr, e);
    if (!failed(e)) kgdwkpos(mmrlr, e);
  };
  C.kgobsz = [](S&, Str& e) { kgobsz(dvinc1::NUMVC, e); };
  C.kgcvc_b = [](S&, Str& e) { kgcvc("b", dvinc1::NUMVC, dvinc1::NUMBVC, e); };
  C.kglevc = [](S&, Str& e) { kglevc(dvinc1::NUMVC, dvinc1::NUMBVC, dvinc5::TLVAL, e); };
  C.kgmem1 = [](S& s, Str& e) {
    // Collects the figures for the memory report. Much of it comes from earlier steps through the
    // phase state: the pool sums from kgapr1 and the row, column and component counts from kgapr2.
    Mem1Inputs m;
    m.dosim = dvinc1::PGDSIM != 0;
    m.shocks = s.SHOCKS != 0;
    m.haseq = s.DOSIM != 0;
    m.lhs = dvinc1::PGDSIM != 0;
    m.scaling = P.SCALEEQS;
    m.method = dvinc1::METHOD;
    m.tlval = dvinc5::TLVAL;
    m.nrc = P.pool_sums[0];
    m.nic = P.pool_sums[1];
    m.ncol = P.NCOLS;
    m.nrow = P.NROWS;
    m.nmco = P.MAXCOMP;
    m.newterr_dim = dvinc5::NEWTERR_DIM;
    m.nucv = P.NUCMEM;
    // The values of all variables, which the variable store holds.
    double nvar = 0;
    // Adds up the sizes of all variables in double, which holds totals beyond the range of a
    // 32-bit integer. Sizes of 10, 200 and 5 give 215. A size that cannot be found ends the entry
    // before the report.
    for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) {
      std::int32_t size = 0;
      kgcvsiz("vc", v, size, e);
      if (failed(e)) return;
      nvar += size;
    }
    m.nvar = nvar;
    m.tbcol = P.XBNCOL;
    m.nrcow = P.NCOW;
    m.mmsbt = dvinc5::MMSBT;
    m.nsubint = NSUBINT();
    m.autoacc = AUTOACC() != 0;
    m.nmstsl = NMSTSL();
    kgmem1(m, e);
  };
  C.kgmem2 = [](S& s, Str& e) {
    Mem2Counts m;
    m.haseq = s.DOSIM != 0;
    m.dosim = dvinc1::PGDSIM != 0;
    m.csmvc = s.h.ncsmvc;
    m.ig = dvinc5::NUMIG;
    // The statement lists with the entries of the extra writes and displays.
    m.rig = static_cast<double>(s.h.ncsrig) + s.extra.nexwr + s.extra.nexds;
    // The conversion to double covers the first term, so the whole sum is made in double: 120
    // entries with 3 extra writes and 2 extra displays give 125.
    m.sets = dvinc5::NUMST;
    m.subsets = dvinc5::NUMSS;
    m.coefs = dvinc1::NUMCS;
    m.csstn = s.h.ncsstn;
    m.writes = dvinc5::NUMWR;
    m.reads = dvinc1::NUMRD;
    m.files = dvinc5::NUMFL + 3;
    m.vars = dvinc1::NUMVC;
    m.vcstn = s.h.nvcstn;
    m.eqs = dvinc1::NUMEQ;
    m.eqstn = s.h.neqstn;
    m.cvc = dvinc1::NUMCVC;
    m.cvcstn = s.h.ncvcstn;
    m.bvc = dvinc1::NUMBVC;
    m.bvcstn = s.h.nbvcstn;
    kgmem2(m, e);
  };
  C.kgtmem_plan = [](S& s, Str& e) {
    TmemInputs in = tmem_inputs(s);
    kgtmem(in, e);
  };
  C.rdneq = [](S&, Str& e) {
    // Reads the sizes from the Equations file; the four that the planning needs are copied to the
    // phase state under their eq_ names. They are meaningful only when e reports no failure.
    EqFileSizes z;
    rdneq(kgun1_eqsun(), false, " ", z, e);
    P.eq_ncvc = z.numvars;
    P.eq_rows = z.nrow;
    P.eq_cols = z.ncptr;
    P.eq_nz = z.nnonz;
  };
  C.kgtmem_eqfile = [](S& s, Str& e) {
    TmemInputs in = tmem_inputs(s);
    // After a failed allocation every size is the one asked for the store.
    in.z = in.zs = kgmnz::MMNZ;
    // After a failed allocation with MMNZ = 8000, all six sizes are reported as 8000. After a
    // successful one, the plain members show what the store holds and the partners come from the
    // kgnzbg words.
    in.z1 = P.allocated_ok ? kgmnz::MMNZ1 : kgmnz::MMNZ;
    in.z2 = P.allocated_ok ? kgmnz::MMNZ2 : kgmnz::MMNZ;
    in.z1s = P.allocated_ok ? kgnzbg::word2 : kgmnz::MMNZ;
    in.z2s = P.allocated_ok ? kgnzbg::word3 : kgmnz::MMNZ;
    if (P.allocated_ok) in.zs = kgnzbg::word1;
    // An allocation's error stays while the memory is reported.
    std::string kept = e;
    // Cleared so that kgtmem starts without an error and its own result can be told apart. The
    // earlier error is put back afterwards and wins over one from the report; if there was none,
    // the report's error stands.
    e.clear();
    kgtmem(in, e);
    if (failed(kept)) e = kept;
  };
  C.ovhmem_eqfile = [](S&, Str& e) { high_memory("after preliminary allocation of MMNZ,MMNZ1 (USOEBC case)", e); };
  C.allocate = [](std::string_view name, std::int32_t n, Str& e) {
    // Chooses the allocator by its name, which must match exactly. A new allocation in the memory
    // planning needs a branch here, as an unknown name ends in an internal error.
    if (name == "allmnr")
      dvinc5::allmnr(n, e);
    else if (name == "all_newterr")
      dvinc5::all_newterr(n, e);
    else if (name == "allmnc")
      dvinc5::allmnc(n, e);
    else if (name == "allmli")
      dvinc5::allmli(n, e);
    else if (name == "allsh")
      dvinc5::allsh(n, e);
    else if (name == "allucm")
      dvinc7::allucm("d", n, e);
    else if (name == "allsmr")
      simres0::allsmr(n, e);
    else if (name == "allbnc")
      dvinc5::allbnc(n, e);
    else if (name == "all_sol1")
      dvinc5::all_sol1(n, e);
    else if (name == "all_lstsol")
      dvinc5::all_lstsol(n, e);
    else if (name == "all_mstsol")
      dvinc5::all_mstsol(n, e);
    else if (name == "all_levres")
      dvinc5::all_levres(n, e);
    else if (name == "allsrw")
      dvinc5::allsrw(n, e);
    else if (name == "allcow")
      dvinc8::allcow("d", n, e);
    else if (name == "allfga")
      dvinc5::allfga(n, e);
    else if (name == "allmv")
      dvinc5::allmv(n, e);
    else if (name == "all_sim1")
      dvinc5::all_sim1(n, e);
    else if (name == "all_scal")
      dvinc5::all_scal(n, e);
    else
      raise_internal("KGPROG", "E-Unexpected allocator", e);
  };

  // ---- Ends of a calculation and a subinterval.
  C.kgcshs_endmstsl = [](S& s, Str& e) { check_shocks("endmstsl", s, e); };
  // Both this and the end-of-run check pass 0 as the calculation number, as they look at
  // cumulative results.
  C.kgcshs_endint = [](S& s, Str& e) { check_shocks("endint", s, e); };
  C.kgcshs_end = [](S& s, Str& e) { check_shocks("end", s, e); };
  C.kgucmext = [](S&, Str& e) { kgucmext(dvinc5::DMSTSL, NMSTSL(), mstsl_span(), KSINT(), e); };
  C.kgudex = [](S& s, Str& e) {
    using namespace dvinc5;
    // The file being written goes on the unit the fatal exit closes for it (the other data-file
    // versions), so that an update cut short deletes it rather than leave it under its name.
    std::int32_t contsi = s.CONTSI, rtsiok = s.RTSIOK, reqf = dvinc1::reqf;
    // A view of the table kgrcw1, valid for the length of the call.
    std::span<const std::int32_t> rcw1(kgrcw1.data(), kgrcw1.size());
    // Extrapolates the updated data. The accuracy codes and figures go to the phase state, where
    // the face numbers and kgacok read them. When kgrcw2 has fewer than two entries, 'w' is passed
    // in place of the updated-value setting.
    kgudex("kg", kgun1_axsun(), kgun1_uxun1(), kgun1_uxun2(), kgun1_uxun3(), kgun1_uxun4(), DMSTSL, NMSTSL(), mstsl_span(), MMNST,
           SSZ, ELAD, dvinc3::MMEL, dvinc3::STEL, dvinc1::MMNCS, dvinc1::NUMCS, dvinc1::CSNAM,
           dvinc1::CSNIND, dvinc1::DCSSTN, dvinc1::CSSTNP, MMNFL, NUMFL, AFN, AFS, FLRLS, FLUDST,
           FLLNAM, FLUDH1, dvinc1::MMNRD, dvinc1::RDTXOR, dvinc1::RDLNM, 0, dvinc1::METHOD,
           dvinc1::ECHO1, KSINT(), NSUBINT(), s.pnv, 0, 0, STNM, STELST, s.opts.noeltlab, s.SUPOPT,
           s.SUI, s.SUIFIL, reqf, LMMRES, P.data_codes, LMMFIG, P.data_figs, rcw1,
           kgrcw2.size() < 2 ? 'w' : kgrcw2_updated(), s.FRACSIZE, s.sim.minsubint, s.sim.minsubfails,
           kgdebg::NDEBG, debg(), contsi, rtsiok, e);
    // subinterval_end tests RTSIOK right after this call: false means that the update was not kept
    // and the subinterval is redone.
    s.CONTSI = contsi != 0;
    s.RTSIOK = rtsiok != 0;
  };
  // The post-simulation levels values: at the end of a subinterval those of the latest
  // subinterval, at the end of the run those the Solution file's levels results are written from.
  auto final_levels = [](TableArray<float>& into, Str& e) {
    using namespace dvinc1;
    // The two entries below differ only in the target: PSTLEV for the run, which wrlsl4 writes
    // out, and PSTLVI for the subinterval. Both start from ENDSOL, so the extrapolation must
    // already have filled it.
    kgfnlv(1, "post", MMNVC, NUMVC, NCP.span(), VCSTAT.span(), VCLEV.span(), MMNBVC, BVCTP.span(),
           dvinc5::MBNCOL, dvinc5::ENDSOL.span(), dvinc5::DLEVRES, dvinc5::LEVRES.span(),
           dvinc5::MMLVAL, dvinc5::PRELEV.span(), into.span(), e);
  };
  C.kgfnlv_post = [final_levels](S&, Str& e) { final_levels(dvinc5::PSTLEV, e); };
  C.kgfnlv_subint = [final_levels](S&, Str& e) { final_levels(dvinc5::PSTLVI, e); };
  C.complementarity_end_subint = [](S& s, Str& e) {
    complementarity_check(s, "end-subint", 0, dvinc5::PRELVI.span(), e);
  };
  C.complementarity_acc = [](S& s, Str& e) {
    complementarity_check(s, "acc", 0, dvinc5::PRELVI.span(), e);
  };
  C.complementarity_end = [](S& s, Str& e) {
    // The check for the whole run takes its levels from PRELEV, as wrlsl4 does; the checks within
    // the run take them from PRELVI.
    complementarity_check(s, "end", 0, dvinc5::PRELEV.span(), e);
  };
  C.kgface_endint = [](S&, Str& e) { face_numbers("endint", e); };
  C.kgface_veryend = [](S&, Str& e) { face_numbers("veryend", e); };
  C.kgacok = [](S& s, Str& e) {
    using namespace dvinc5;
    std::int32_t ok = s.SIACCOK, stop = s.STOPAA;
    // All three conditions are needed for 1: CONTSI, CONTSI2 and a zero word in kgsin1. A CONTSI
    // cleared by the update, or a CONTSI2 cleared by the complementarity check, gives 0, so both
    // must have run before this entry.
    const std::int32_t usable = s.CONTSI && s.CONTSI2 && kgsin1::word1 == 0 ? 1 : 0;
    kgacok(KSINT(), s.NTRIES, s.sim.acccriterion, s.sim.accfigures, s.sim.accpercent, s.FRACDONE,
           s.FRACSIZE, s.FRACEND, P.data_figs, P.sol_figs, MBNCOL, TBCOL, ENDSOL.span(),
           PNDSOL.span(), debg(), kglg1_slx_open() != 0, kgun1_slxun(), usable, s.sim.minsubint,
           s.sim.minsubfails, ok, stop, NSUBTO, kgun1_ensun(), kglg1_ens_open() != 0, kgun1_pnsun(),
           kglg1_pns_open() != 0, dvinc1::METHOD, P.aaflsi, P.aaflsin, P.aaflsiused, P.aaflsia,
           P.aaflsian, P.aafllast, P.aafllastused, e);
    // subinterval_end reads SIACCOK next: true goes on to the following subinterval or the end,
    // false redoes this one.
    s.SIACCOK = ok != 0;
    s.STOPAA = stop != 0;
  };
  C.kgcrmv = [](S& s, Str& e) {
    // Needs the SIACCOK and STOPAA that kgacok has just set, since they are passed with the moves
    // of this subinterval. The moves are always restored first here.
    with_moves(true, [&s](Str& x) {
      using namespace dvinc5;
      kgcrmv(AUTOACC(), s.SIACCOK, s.STOPAA, NSUBINT(), KSINT(), s.FRACDONE, s.FRACSIZE,
             dvinc1::NUMBVC, dvinc1::BVCNAM.span(), dvinc1::BVCNCP.span(), DIMMV, TBCOL,
             MVMAXP.span(), MVMAXC.span(), MVMEAP.span(), MVMEAC.span(), MVSINT.span(),
             MVXTPC.span(), x);
    }, e);
  };
  C.kgcdf_e = [](S& s, Str& e) { close_data_files("e", s, e); };
  C.allmnz2_redo = [](S&, Str& e) {
    // Brings the store back to the sizes noted in kgnzbg before a redo that reuses the first
    // left-hand side; allmnz2_release uses the same call with sizes of 1.
    kgmnz::allmnz2('d', kgnzbg::word1, kgnzbg::word2, kgnzbg::word3, e);
  };

  // ---- Accurate run and post-simulation job.
  C.approx_subtotals = [](S&, Str& e) {
    using namespace dvinc5;
    // Combines the subtotal columns when the approximate run ends. The multi-step solution is read
    // back first, and the file behind kgun1_pnsun() is rewound if it is open, because the columns
    // are taken from its start.
    std::int32_t n = TBCOL;
    kgarmstsol(1, n, kgdebg::DEBG(123), e);
    if (failed(e)) return;
    if (kglg1_pns_open() != 0) {
      ovrew(kgun1_pnsun(), e);
      if (failed(e)) return;
    }
    // With NSUBTOAC() = 2 the columns are 2 and 3; column 1, the cumulative one, is left out. The
    // empty links mean that no accuracy report is made for these columns.
    for (std::int32_t col = 2; col <= NSUBTOAC() + 1; ++col) {
      std::int32_t xacop = kglg1_slx_open();
      kgpext(dvinc1::ISEXTP, DMSTSL, NMSTSL(), KMSTSL(), MBNCOL, TBCOL, mstsl_span(), MMSBT, NSUBTO,
             col, MSTSOL, dvinc1::NUMBVC, dvinc1::BVCNCP.span(), dvinc1::BVCTP.span(), bvc_naming(),
             TSXLST, dvinc1::scpvoc, KSINT(), PNDSOL.span(), ENDSOL.span(), kgun1_pnsun(),
             kglg1_pns_open() != 0, kgun1_ensun(), kglg1_ens_open() != 0, true, KgpextLinks{}, xacop, e);
      kglg1_slx_open() = xacop;
      if (failed(e)) return;
    }
  };
  // When the accurate run follows, the approximate run's last step writes an intermediate version
  // (3 or 4) of each updated data file rather than the updated file, and no later pass reads it:
  // it goes as the version a step reads goes after its update. A name that is also the original
  // or the updated file's is never one of these.
  C.approx_intermediates_delete = [](S&, Str& e) {
    using namespace dvinc5;
    // One row beyond the logical files is looked at as well, as far as the table has room: NUMFL =
    // 6 gives 7 rows with MMNFL = 10, but 6 with MMNFL = 6.
    const std::int32_t rows = std::min(NUMFL + 1, MMNFL);
    for (std::int32_t i = 1; i <= rows; ++i)
      for (std::int32_t v : {3, 4}) {
        // Versions 3 and 4 are the candidates. An unnamed one is skipped, as is one marked "r" or
        // "w" or one sharing its name with version 1 or 2, so that a file still needed is not
        // deleted.
        const std::string name = trim(AFN(i, v));
        if (name.empty() || AFS(i, v) == "r" || AFS(i, v) == "w" || name == trim(AFN(i, 1)) ||
            name == trim(AFN(i, 2)))
          continue;
        std::int32_t opened = 0;
        opflpn(kgun1_wrun(), name, "wro", "unformatted", opened, e);
        if (failed(e)) return;
        // A version that could not be opened is passed over without an error.
        if (!opened) continue;
        std::string echo_e;
        // The routine has two error texts. The main one is tested first; the one from the echo is
        // passed up if the deletion itself went well.
        delete_open_version(kgun1_wrun(), AFS(i, v), echo_e, e);
        if (failed(e)) return;
        if (failed(echo_e)) {
          e = echo_e;
          return;
        }
      }
  };
  C.kgcpsi = [](S& s, Str& e) {
    using namespace dvinc5;
    kgcpsi(kgun1_swkun(), dvinc1::NUMCVC, dvinc1::SHCOMP.span(), dvinc1::CVCTP.span(), MMSHK, TSHOCK,
           SHOCK.span(), s.FRACDONE, s.FRACSIZE, kgdebg::NDEBG, debg(), e);
  };
  C.kgcppr_accurate = [](S& s, Str& e) {
    // kgcppr changes the settings of the run for the accurate part, so they go in as local
    // integers and come back below. dolevl and AUTOACC() are passed as values, and nothing is
    // taken back for them.
    std::int32_t nmstsl = NMSTSL(), nsubint = NSUBINT(), extrap = s.EXTRAP, neweqf = s.SVEF;
    std::int32_t dowr = s.h.flag(8) ? 1 : 0, dods = s.h.flag(1) ? 1 : 0;
    kgcppr("accurate", s.CPSTEPSAPPROX, s.CPNOACC, dvinc1::METHOD, 0, nmstsl, 0,
           std::span<std::int32_t>(dvinc5::mstsl), nsubint, extrap, AUTOACC(), neweqf, s.DWS,
           s.DISALL, dowr, dods, P.dolevl ? 1 : 0, USOEBC(), s.NTRIES, e);
    NMSTSL() = nmstsl;
    NSUBINT() = nsubint;
    s.EXTRAP = extrap;
    s.SVEF = neweqf;
    // The array counts from 0 while flag() counts from 1: flags[7] is flag(8) and flags[0] is
    // flag(1), the same two that were read above.
    s.h.flags[7] = dowr != 0;
    s.h.flags[0] = dods != 0;
    // Makes room for one round after the last calculation, the one that extrapolates or closes:
    // NMSTSL() = 3 gives 4, and a single calculation gives 2, the value closing_round looks for.
    s.MAXKMSTSL = NMSTSL() + 1;
  };
  C.approx_listing_132 = [](S&, Str& e) {
    // Debug option 132: list the solutions after the approximate run.
    if (debug(132)) solution_listing("after approx run.", e);
  };
  C.allmnz2_release = [](S&, Str& e) { kgmnz::allmnz2('d', 1, 1, 1, e); };
  C.sui_delete = [](S& s, Str& e) {
    // The unit is taken with "new" and given back with "end" around the work. When the file cannot
    // be opened there is nothing to delete, and the unit is still given back.
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    if (failed(e)) return;
    opflpn(u, s.SUIFIL, "old", "header", opened, e);
    if (failed(e)) return;
    if (opened != 0) {
      clseq(u, "delete", e);
      if (failed(e)) return;
      ovto(" [Deleted temporary SUIFIL \"" + trim(s.SUIFIL) + "\".]", e);
      if (failed(e)) return;
    }
    ovunit("end", u, e);
  };

  // ---- End of run.
  C.cumulative_results = [](S& s, Str& e) { cumulative_results(s, P.dealloc_label, e); };
  C.wrvctp = [](S&, Str& e) {
    wrvctp(kgun1_slnun(), ovbas1::programslfilewritetype, "b", dvinc1::NUMBVC, dvinc1::BVCTP.span(), e);
  };
  C.kgwoas = [](S&, Str& e) {
    using namespace dvinc5;
    // The face values are read back for this last report and then released without being written
    // again, as no later subinterval will need them.
    if (kgmemwf::USEFGAWK) {
      kgarfga(1, e);
      if (failed(e)) return;
    }
    kgwoas(kgun1_slxun(), kglg1_slx_open() != 0, NMSTSL(), AUTOACC(), NSUBINT(), dvinc1::MMNBVC,
           dvinc1::NUMBVC, dvinc1::BVCNCP.span(), TSXLST, DVNFGA, VNFGA.span(), LMMRES, LMMFIG, e);
    if (failed(e) || !kgmemwf::USEFGAWK) return;
    dalfga(e);
  };
  C.ovwiacs = [](S&, Str& e) { ovwiacs("w", kgun1_slnun(), 0, e); };
  C.lina = [](S&, Str& e) {
    // The accumulated linear solution as the last closing stage left it (the cumulative column,
    // shocked components included), written without the header-array echo like the levels.
    without_echo([](Str& x) {
      using namespace dvinc5;
      // Writes column 1 of ENDSOL, TBCOL values long, under the header LINA.
      putrv(kgun1_slnun(), "LINA", ENDSOL.span(), MBNCOL, 1, TBCOL, 1,
            "Linear solution accumulated (including shocked components)", x);
    }, e);
  };
  C.wrlsl4 = [](S&, Str& e) {
    without_echo([](Str& x) {
      using namespace dvinc5;
      // Takes the levels before and after from PRELEV and PSTLEV, so kgfnlv_post must have filled
      // PSTLEV before this entry is called.
      wrlsl4(kgun1_slnun(), ovbas1::programslfilewritetype, "A", dvinc1::NUMBVC, dvinc1::VCLVC1.span(),
             MBNCOL, TBCOL, ENDSOL.span(), MMLVAL, TLVAL, PRELEV.span(), PSTLEV.span(),
             dvinc1::BVCNCP.span(), TCNLST, MMCOMP, x);
    }, e);
  };
  C.kgcdfe = [](S& s, Str& e) {
    using namespace dvinc5;
    kgcdfe(MMNFL, NUMFL, AFN, FLTYP, FLFM, AFS, FLUDST, FLTEMPCOPY, kgun1_rdun(), s.LFNORD, kgun1_wrun(),
           s.LFNOWR, s.RDFSNO, s.WRFSNO, s.h.flag(11), dvinc1::ISEXTP != 0, kgun1_uxun1(), kgun1_uxun2(), kgun1_uxun3(),
           kgun1_uxun4(), 0, kgdebg::DEBG, e);
  };
  C.manref_compress = [](S&, Str& e) {
    ovmanref::manreftt("ovd5.5.2.1", "[See section 5.2.1 of OVD-5.]", e);
  };
  C.manref_mmnz = [](S&, Str& e) {
    ovmanref::manreftt("ovd3.13.3", "[See section 13.3 of OVD-3.]", e);
  };
  C.report_sizes = [](S& s, Str& e) {
    // The MMNZUSE figures come from the kgnzbg words and not from the store itself, which has been
    // cut down by the time of the final report.
    const std::pair<const char*, std::int32_t> lines[] = {
        {"MINNZ = %i", pnnz2::word1},    {"MINNZ1 = %i", pnnz2::word2},
        {"MINNZ2 = %i", pnnz2::word3},   {"NUMNWALNZ = %i", kgmnz::NUMNWALNZ},
        {"MMNZUSE = %i", kgnzbg::word1}, {"MMNZ1USE = %i", kgnzbg::word2},
        {"MMNZ2USE = %i", kgnzbg::word3}};
    for (const auto& [text, v] : lines) {
      ovtog('f', s.reportunit, text, R"(\x)", R"(\x)", "", "", "", v, 0, 0.0f, 0.0f, e);
      if (failed(e)) return;
    }
    // Written only when the program knows its CPU times; the value is converted to a whole number
    // to suit %i.
    if (ovbas1::pgknowscputimes != 0)
      ovtog('f', s.reportunit, "TotalCPUForReallocatesMA48 = %i", R"(\x)", R"(\x)", "", "", "",
            static_cast<std::int32_t>(ovbas1::totalcpuforreallocatesma48), 0, 0.0f, 0.0f, e);
  };
  C.kgtmem_end = [](S& s, Str& e) {
    TmemInputs in = tmem_inputs(s);
    // Uses the sizes noted before the release, since the store no longer has its working size at
    // the end of the run.
    in.z = in.zs = kgnzbg::word1;
    in.z1 = in.z1s = kgnzbg::word2;
    in.z2 = in.z2s = kgnzbg::word3;
    kgtmem(in, e);
  };
  C.kgwmve = [](S&, Str& e) {
    with_moves(true, [](Str& x) {
      using namespace dvinc5;
      kgwmve(dvinc1::NUMBVC, dvinc1::BVCNAM.span(), dvinc1::BVCNCP.span(), DIMMV, TBCOL,
             MVSINT.span(), x);
      // A warning is dropped here so that it does not travel on as the result of the entry; an
      // error stays in x and is passed up.
      if (warned(x)) x.clear();
    }, e);
  };
  C.kgerwa = [](S&, Str& e) { kgerwa(e); };
  C.ovhmem_end = [](S&, Str& e) { high_memory("at the end", e); };
  C.kgcmf = [](S& s, Str& e) {
    note_end_of_run_files();
    // A copy of the first three step counts, as kgcmf takes an array of exactly three.
    std::array<std::int32_t, 3> mstsl{dvinc5::mstsl[0], dvinc5::mstsl[1], dvinc5::mstsl[2]};
    kgcmf(USOEBC(), dvinc1::PGDSIM, s.h.flag(3) ? 1 : 0, CLOSONLY(), s.cmfinuse, dvinc1::METHOD,
          rdti[0], rdti[1], P.dolevl ? s.LEVRESWANTED : 0, dvinc5::NSUBTO, NSUBINT(), NMSTSL(),
          mstsl, dvcomp::NUMCP, AUTOACC(), e);
  };
  // Passes the total of warnings together with those of accepted subintervals. subinterval_end
  // adds NWENS - NWENSTRY for each accepted one: a count going from 4 to 6 adds 2, while the
  // warnings of a redone try are left out.
  C.pnrens = [](S&, Str& e) { pnrens(pnwens::NWENS, AUTOACC(), P.nwensalloksubint, e); };
  C.slave_finished = [](S& s, Str& e) {
    // The finished file is written first and its error is the one that counts. The elapsed-time
    // line that follows reports into a text of its own, so a failure there does not turn a
    // finished servant into a failed one.
    mslave::writeslavefinishedfile(e);
    if (!s.repmastservelapsed) return;
    std::string quiet;
    ovrelaps(pad("Elapsed time for servant to do this", 80),
             pad(" " + std::to_string(NPASS()) + "-pass calculation is:", 80), "", "",
             ovbas1::runstartyear, ovbas1::runstartdayno, ovbas1::runstartsecondsno, quiet);
  };
  C.ovstop = [](S&, Str& e) { ovstop(e); };
  return C;
}

}  // namespace nolvar_program
