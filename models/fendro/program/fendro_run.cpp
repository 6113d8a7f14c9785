#include "fendro_run.h"

#include <optional>
#include <string>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/command_options.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/reader.h"
#include "cmdfile/result_files.h"
#include "cmdfile/solution_method.h"
#include "cmdfile/start_sizes.h"
#include "cmdfile/words.h"
#include "headerarray/finding.h"
#include "messages/clock.h"
#include "messages/cmdline.h"
#include "messages/debug.h"
#include "messages/endrun.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/logfile.h"
#include "messages/ossvc.h"
#include "messages/run_variables.h"
#include "messages/runcontrol.h"
#include "messages/startup.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "model/fendro_model.h"
#include "multistep/range_tests.h"
#include "multistep/updated_memory.h"
#include "program/command_words.h"
#include "program/fatal_exit.h"
#include "program/program_state.h"
#include "results/coefficient_values.h"
#include "results/model_report.h"
#include "servants/exchange_files.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "statements/data_closing.h"
#include "statements/element_file.h"
#include "statements/logical_files.h"
#include "statements/pass_statements.h"
#include "statements/write_values.h"
#include "closure/subtotals.h"
#include "tables/aux_files.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/file_tables.h"
#include "tables/memory_estimates.h"
#include "tables/pool_positions.h"
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/startup_settings.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

namespace fendro_program {
namespace {

std::string& E = ovmain1::errmes;

// The run's state that the Parts of the main program share.
struct Run {
  ProgramCommandLine cl;
  FatalExitState fx;
  KgProgramOptions opts;
  KgOptionSettings set;
  AxsHeader h;
  ExtraCounts extra;
  KgSimulationCommandLine scl;
  KgSimulationSettings sim;
  std::int32_t cmfinuse = 0;
  std::int32_t reportused = 0, reportunit = 0;
  std::string pnv = std::string(70, ' ');
  std::int32_t approxrun = 0;
  std::int32_t nucs = 0;
  float cpustart = 0.0f;
  // Data files as kgoadf connected them.
  std::int32_t lfnord = -1, lfnowr = -1;
  std::string lffowr = " ";
  bool fiupd = false, fiupdrpt = false;
  std::string fiupnam = std::string(512, ' ');
  // Loop state.
  std::int32_t ksirnd = 0;
  double fracstart = 0.0, fraclength = 1.0, fracend = 1.0;
  std::int32_t pass = 0, npass = 1;
  std::int32_t rdfsno = 1, dataread = 0, firststep = 0, fstpas = 0, laterstep = 0;
  std::int32_t inrange = 1;
};

Run R;

[[noreturn]] void fatal(FailureKind kind) { program_fatal_exit(kind, R.fx, E); }
// After every call: a failure of the callee is passed up to the fatal exit.
void up() {
  if (failed(E)) fatal(FailureKind::passed_up);
}
[[noreturn]] void own(std::string_view text) {
  E = pad(text, 70);
  fatal(FailureKind::own);
}
[[noreturn]] void internal(std::string_view text) {
  E = pad(text, 70);
  fatal(FailureKind::internal);
}

bool flag(int k) { return R.h.flag(k); }

void close_data_files(std::string& errmes) {
  using namespace dvinc5;
  kgcdfe(MMNFL, NUMFL, AFN, FLTYP, FLFM, AFS, FLUDST, FLTEMPCOPY, kgun1[5], R.lfnord, kgun1[6],
         R.lfnowr, R.rdfsno, R.rdfsno, false, dvinc5::ISEXTP != 0, kgun1[18], kgun1[19], kgun1[20],
         kgun1[21], 0, kgdebg::DEBG, errmes);
}

void end_of_run_report(std::string& errmes) {
  std::array<std::int32_t, 3> mstsl{dvinc5::mstsl[0], dvinc5::mstsl[1], dvinc5::mstsl[2]};
  std::int32_t rdtopen = rdti[0];
  kgcmf(kgpf1(17), dvinc1::PGDSIM, 0, kgpf1(13), R.cmfinuse, R.sim.method, rdti[1], rdtopen, 0,
        dvinc5::NSUBTO, kgpf1(2), kgpf1(7), mstsl, dvcomp::NUMCP, kgrcw1[0], errmes);
}

// ---------------------------------------------------------------------------------------------
// Start-up and the command line.

void starting_values() {
  kgbas1::ISKGPROG = 1;
  kgbas1::ISDRAVIK = 0;
  e2wk[2] = 0;
  kgipfl();
  rdti[1] = 0;
  e2wk[1] = 1;
  kgincf::init_flag = 1;
  kgincf::init_value = 0.0f;
  kgraveraz1 = {};
  psimmod1::DORAVERAZPASS1 = false;
  psimmod1::DORAVERAZPASS3 = false;
  kgslc2[0] = 0;
  for (std::size_t k = 1; k <= 9; ++k) {
    kgbas1::cmfparam[k] = std::string(512, ' ');
    kgbas1::cmfparamset[k] = 0;
  }
  kgbas1::cmfparamset[0] = 0;
  ovbas1::pgmaxotherwordscommandline = identity.maxwords;
}

void command_line() {
  starting_values();
  ovstrt(identity.identification, 0, identity.progid, identity.version, E);
  if (failed(E)) {
    R.fx.startfailed = true;
    fatal(FailureKind::passed_up);
  }
  FailureKind kind = FailureKind::passed_up;
  read_program_options(R.cl, kind, E);
  R.fx.logoption = R.cl.logoption != 0;
  if (failed(E)) fatal(kind);
  pivot_reuse_notices(E);
  up();
}

// ---------------------------------------------------------------------------------------------
// The Command file and the run options.

std::optional<std::string> auxiliary_files_statement() {
  if (R.cmfinuse == 0) return std::nullopt;
  std::int32_t stno = 0;
  cmgnck("auxiliary files", stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
         ovcm::ncm, E);
  up();
  if (stno <= 0) return std::nullopt;
  std::string word;
  std::int32_t next = 0;
  cmgnwc(word, stno, 1, next, 3, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, E);
  up();
  std::string name = trim(word);
  kgecmf(name, E);
  up();
  return name;
}

void command_file_and_options() {
  kgcop(identity.caller, R.opts, identity.identification, kgdebg::NDEBG, kgdebg::DEBG, E);
  up();
  R.cmfinuse = R.opts.iscmdf;
  if (R.cmfinuse != 0) {
    kgbas1::origcmfname = ovbas1::cmdfil;
    clseq(R.opts.cmfunit, "keep", E);
    up();
    std::string newname;
    kgrwcmf(trim(ovbas1::cmdfil), newname, E);
    up();
    if (kgbas1::newcmffilewritten != 0) ovbas1::cmdfil = pad(trim(newname), 512);
  } else if (kgbas1::newcmfsetcommandline != 0) {
    ovtog('t', 0, R"(\n \%\%WARNING. Command line option -newcmf= ignored\n%t.)", R"(\x)",
          R"(\x)", "   since no Command file being used here", "", "", 0, 0, 0.0f, 0.0f, E);
    up();
    ovwrn("in", 1);
    E = "W-NEWCMF= on command line ignored";
  }
  if (R.opts.newton != 0) {
    kgnewton::newtl[0] = 1;
    kgnewton::newtl[1] = 1;
  }
  ovrpt(R.reportused, R.reportunit, E);
  up();
  ovcm::ovalcm("p", 1, 1, E);
  up();
  if (R.cmfinuse != 0) {
    kgrcmf(1, E);
    up();
    ovcm::ovalcm("d", ovcm::ncm, ovcm::cmst.empty() ? 1 : ovcm::cmst[0], E);
    up();
    kgrcmf(0, E);
    up();
    cmdbop(ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, kgdebg::NDEBG,
           kgdebg::DEBG, E);
    up();
  }
  if (kgdebg::DEBG(95) != 0) {
    float amount = 0.0f;
    ovhmem("at the start", amount, E);
    up();
  }
  // The extra statements of a Command file are not offered by this build: their counts stay 0.
  R.extra = ExtraCounts{};
  kgprei(1) = 1;
  kgprei(2) = 0;
  kgprei(3) = 0;
  kgtpei(2) = 1;
  kgtpei(3) = 1;
  kgtpsi(2) = 1;
  std::string xsstem = trim(std::string(fendro_model::aux_dir) + "/" + fendro_model::aux_stem);
  std::string xtstem = xsstem;
  const auto auxfiles = auxiliary_files_statement();
  std::int32_t xsop = 0, xtop = 0;
  kgoaxf(identity.caller, xsstem, xtstem, kgun1[7], kgun1[8], xsop, xtop, R.cmfinuse, auxfiles, E);
  up();
  kglg1[0] = xsop;
  kglg1[1] = xtop;
  kgipnv(identity.caller, identity.identification, kgun1[8], R.pnv, E);
  up();
  if (R.cmfinuse != 0) {
    R.set.isslave = mslave::isslave;
    R.set.servcml = R.cl.serv;
    R.set.servcmlnum = R.cl.servnumber;
    kgopcf(identity.caller, R.opts, R.set, identity.identification, E);
    up();
    mslave::ismaster = R.set.ismaster;
    mslave::numberslaves = R.set.numberslaves;
  }
  if (R.cl.tr != 0) {
    R.set.lutranspose = 1;
    ovto("[Will LU decompose transpose (command line)]", E);
    up();
  }
  if (R.cl.shm != 0) {
    R.set.nzshm = 1;
    ovto("[Will share memory (command line)]", E);
    up();
  }
  if (R.cl.nrp != 0) {
    kgpf1(14) = 0;
    ovto("[Will not reuse pivots (command line)]", E);
    up();
  }
  if (R.cl.m28 != 0) {
    R.opts.usema48 = 0;
    ovto("[Will use MA28 (command line)]", E);
    up();
  }
  if (R.cl.nosim != 0) {
    R.opts.nosim = 1;
    ovto("[Not doing a simulation (command line)]", E);
    up();
  }
  if (R.set.lutranspose != 0 && R.opts.usema48 == 0) {
    ovto2(R"(\n \%\% Sorry. You cannot LU decompose the tranpose %t)",
          R"(\n   when using the MA28 routines.)", "of the LHS Matrix", " ", 0, 0, E);
    up();
    own("E-Cannot LU decomp tranpose if using MA28");
  }
  ovbnf1("machf", dvinc1::machf, E);
  up();
  if (dvinc1::reqf < 0) dvinc1::reqf = 0;
  if (dvinc1::reqf > dvinc1::machf) dvinc1::reqf = dvinc1::machf;
  const char* kind = kgdebg::DEBG(184) != 0 ? "4b" : "ha";
  ovbas1::programslfilewritetype = kind;
  ovbas1::programenvfilewritetype = kind;
  ovbas1::programeqfilewritetype = kind;
  if (mslave::isslave != 0) {
    cplog1a = 1;
    if (R.opts.dwsdisp != 0) {
      R.opts.dwsdisp = 0;
      ovto2(R"(\n [This servant program will not do Displays at all steps)",
            R"(\n   though the master program will do so for steps %t.])", "it carries out", " ", 0,
            0, E);
      up();
      if (R.opts.dwsterm != 0)
        ovto2(" [However this program will do writes to the terminal",
              R"(\n  for all steps it carries out.]\n)", " ", " ", 0, 0, E);
      else
        ovto(" ", E);
      up();
    }
    R.set.cpapprox = 0;
  }
  R.approxrun = mslave::isslave == 0 && R.set.cpapprox != 0 ? 1 : 0;
  ovsrnd(kgun1[8], R.set.randstart, E);
  up();
  ovcpu(R.cpustart, E);
  up();
}

// ---------------------------------------------------------------------------------------------
// The Auxiliary files and the model tables.

void model_tables() {
  std::int32_t cprun = 0;
  kgraxs(kgun1[7], identity.axsversion, R.h, cprun, E);
  up();
  if (dvinc1::NUMEQ == 0 || dvinc1::NUMVC == 0) {
    R.set.cliflag = 0;
    R.set.sviflag = 0;
    R.set.cifflag = 0;
  }
  ovtables::allocate_model_tables(R.h, R.extra, kgdebg::DEBG(165) != 0, E);
  up();
  kgiafs(E);
  up();
  kgslc1[1] = 0;
  kgslc1[2] = 0;
  R.fx.files_set_up = true;
  ovseha("off", E);
  up();
  std::string axttime(40, ' ');
  if (kgdebg::DEBG(26) == 0) {
    kgcaxd(identity.caller, R.h.created, axttime, kgun1[8], pad(identity.generated, 40), E);
    up();
  }
  kgcgrn(kgun1[8], E);
  up();
  if (flag(7)) {
    own("E-LOWMEM and RUNTSS incompatible");
  } else if (flag(2)) {
    if (flag(9) || flag(13) || flag(6) || !flag(14) || !flag(4))
      internal("E-Program flag inconsistency");
  }
  kgpf1(13) = 0;
  kgrxt0(kgun1[8], E);
  up();
  std::string created(40, ' ');
  kgrxt1(kgun1[8], identity.caller, created, flag(2), flag(5) ? 1 : 0, R.nucs, E);
  up();
  kgrxmf(kgun1[8], E);
  up();
  if (flag(2) || flag(6)) {
    kgrxt2(kgun1[8], identity.caller, flag(2), flag(5) ? 1 : 0, R.h.ncsmvc, E);
    up();
  }
  dvinc3::kgaiinsvsk("p", 1, 1, E);
  up();
  std::int32_t el2un = 0;
  kgrfe(kgun1[8], dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2un,
        E);
  up();
  ovseha("on", E);
  up();
  kglg1[25] = 0;
  if (kgdebg::DEBG(81) != 0) {
    using namespace dvinc5;
    ovto2(R"(\n [NUMST=%i, MMNST=%i])", R"(\x)", " ", " ", NUMST, MMNST, E);
    ovto2(" [NUMSS=%i, MMNSS=%i]", R"(\x)", " ", " ", NUMSS, MMNSS, E);
    ovto2(" [NUMIG=%i, MMNIG=%i]", R"(\x)", " ", " ", NUMIG, MMNIG, E);
    ovto2(" [NUMFL=%i, MMNFL=%i]", R"(\x)", " ", " ", NUMFL, MMNFL, E);
    ovto2(" [NUMWR=%i, MMNWR=%i]", R"(\x)", " ", " ", NUMWR, MMNWR, E);
    ovto2(R"( [NUMTR=%i, MMNTR=%i]\n)", R"(\x)", " ", " ", NUMTR, MMNTR, E);
    up();
  }
  kgtem(dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2un, E);
  up();
  decide_actions();
  kgmels(E);
  up();
  kgcsbt(R.cmfinuse, flag(5) ? 1 : 0, dvinc5::NSUBTO, kgdebg::DEBG.span(), E);
  up();
  dvinc5::MMSBT = dvinc5::NSUBTO;
  ovto(R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)", E);
  ovto(R"(\n This program was written by the ORVANTA program KALTOR )", E);
  ovto1(R"(\n as described in the Information file\n '%t')", trim(R.h.infofile), 0, E);
  ovto(R"(\n This run of the KALTOR-generated program)", E);
  up();
  klcdpd(0, R.h.eqfile_equations, dvinc1::NUMEQ, R.nds, R.nwr, R.nas, dvinc5::NUMTR, flag(4),
         flag(5), true, E);
  up();
  ovto(R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)", E);
  up();
  kgdspi[0] = kgdspi[0];
}

}  // namespace
}  // namespace fendro_program
