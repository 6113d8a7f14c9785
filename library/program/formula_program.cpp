#include "utilities/pending_log.h"
#include "program/formula_program.h"

#include <new>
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
#include "manual/manref.h"
#include "multistep/multistep_state.h"
#include "multistep/overall_accuracy.h"
#include "multistep/step_length.h"
#include "multistep/range_tests.h"
#include "multistep/updated_memory.h"
#include "parser/write_statements.h"
#include "program/command_words.h"
#include "program/end_of_run_files.h"
#include "program/fatal_exit.h"
#include "program/program_startup.h"
#include "program/library_hooks.h"
#include "program/program_state.h"
#include "results/coefficient_values.h"
#include "results/levels_results.h"
#include "results/model_report.h"
#include "results/run_state.h"
#include "results/solution_top.h"
#include "servants/exchange_files.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "servants/servant_protocol.h"
#include "solve/step_records.h"
#include "messages/input.h"
#include "statements/action_records.h"
#include "statements/data_closing.h"
#include "statements/extra_statements.h"
#include "statements/transfers.h"
#include "messages/reports.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "platform/stop_signals.h"
#include "tables/run_tables.h"
#include "statements/element_file.h"
#include "statements/file_opening.h"
#include "statements/sets.h"
#include "statements/logical_files.h"
#include "statements/pass_statements.h"
#include "statements/write_values.h"
#include "closure/closure_records.h"
#include "closure/shock_check.h"
#include "closure/step_shocks.h"
#include "closure/subtotals.h"
#include "results/write_types.h"
#include "tables/aux_files.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/component_names.h"
#include "tables/memory_workfiles.h"
#include "tables/memory_estimates.h"
#include "tables/pool_growth.h"
#include "tables/pool_positions.h"
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/startup_settings.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

namespace formula_program {
namespace {

std::string& E = ovmain1::errmes;

// The run's state: what the shared start-up fills, and the formula-only program's own.
struct Run : ProgramRun {
  KgSimulationCommandLine scl;
  KgSimulationSettings sim;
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
  // What the run does (the program flags of the header after the run options).
  std::int32_t nds = 0, nwr = 0, nas = 0;
  std::int32_t doud = 1, sui = 0, suiearlier = 0;
  // The previous extra action: its code and number.
  std::string prevact = "1 ";
  std::int32_t prevno = 0;
  std::int32_t p49 = 0, p50 = 0;
  bool stopped = false;  // a servant told by its master to stop
  // Levels results of the variables are wanted (common dolevl).
  std::int32_t dolevl = 1;
  // Kept for an accurate complementarity run: automatic accuracy (cplog4) and kglg1 words 29
  // and 28.
  std::int32_t autoacc_copy = 0, kglg1_29_copy = 0, kglg1_28_copy = 0;
};

Run R;
// The model program being run.
const FormulaModel* model = nullptr;
const Identity& identity() { return model->identity; }
bool older() { return model->older_generator; }

[[noreturn]] void fatal(FailureKind kind) { program_fatal_exit(kind, R.fx, E); }
// After every call: a failure of the callee is passed up to the fatal exit, and a run that a
// stop signal has asked to end ends here, where the fatal exit can close the files in order.
void up() {
  if (failed(E)) fatal(FailureKind::passed_up);
  program_end_if_signalled(R.fx, E);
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
  kgcdfe(MMNFL, NUMFL, AFN, FLTYP, FLFM, AFS, FLUDST, FLTEMPCOPY, kgun1_rdun(), R.lfnord, kgun1_wrun(),
         R.lfnowr, R.rdfsno, older() ? R.dataread : R.rdfsno, false, dvinc1::ISEXTP != 0, kgun1_uxun1(), kgun1_uxun2(), kgun1_uxun3(),
         kgun1_uxun4(), 0, kgdebg::DEBG, errmes);
}


void end_of_run_report(std::string& errmes) {
  note_end_of_run_files();
  std::array<std::int32_t, 3> mstsl{dvinc5::mstsl[0], dvinc5::mstsl[1], dvinc5::mstsl[2]};
  kgcmf(USOEBC(), dvinc1::PGDSIM, 0, CLOSONLY(), R.cmfinuse, R.sim.method, rdti[0], rdti[1], 0,
        dvinc5::NSUBTO, NSUBINT(), NMSTSL(), mstsl, dvcomp::NUMCP, AUTOACC(), errmes);
}

// ---------------------------------------------------------------------------------------------
// The Auxiliary files and the model tables.

// Which kinds of action the run carries out, from the model's flags and counts and the run
// options; the counts now include the extra statements of the Command file.
void decide_actions() {
  auto& f = R.h.flags;
  std::int32_t doeq = f[1], dods = f[0], dowr = f[7], dosim = dvinc1::PGDSIM, doupd = f[2],
               doas = f[15], dofupd = 0, echo = 0, neweqf = 0;
  R.nds = R.h.numds;
  R.nwr = R.h.numwr;
  R.nas = R.h.numas;
  kgpop(doeq, dods, dowr, dosim, doupd, doas, dvcomp::NUMCP > 0 ? 1 : 0, R.opts.noeqns,
        R.opts.nodisp, R.opts.nowrite, R.opts.nosim, R.opts.noupdate, R.opts.eaach, dofupd, echo,
        neweqf, R.opts.noassert, klsrwdc::numds, R.h.numds, R.nds, dvinc5::NUMWR, R.h.numwr,
        R.nwr, R.h.numas, R.h.numas, R.nas, dvinc5::NUMTR, E);
  up();
  f[1] = doeq != 0;
  f[0] = dods != 0;
  f[7] = dowr != 0;
  f[2] = doupd != 0;
  f[15] = doas != 0;
  dvinc1::PGDSIM = dosim;
  R.p50 = doas;
  // Kinds not done have nothing to count.
  if (!f[0]) R.nds = 0;
  if (!f[7]) R.nwr = 0;
  if (!f[15]) R.nas = 0;
}
void model_tables() {
  program_model_tables(R);
  kgtem(dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, R.el2un, E);
  up();
  decide_actions();
  kgmels(E);
  up();
  kgcsbt(R.cmfinuse, flag(5) ? 1 : 0, dvinc5::NSUBTO, std::span<const std::int32_t>(kgdebg::DEBG.data(), kgdebg::NDEBG), E);
  up();
  program_subtotals(R, E);
  up();
  // The identification is one message; the older generator wrote its second piece without the
  // trailing blank.
  ovtog('t', 0, R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)",
        older() ? R"(\n This program was written by the ORVANTA program KALTOR)"
                : R"(\n This program was written by the ORVANTA program KALTOR )",
        R"(\n as described in the Information file\n '%t')", trim(R.h.infofile), "", "", 0, 0,
        0.0f, 0.0f, E);
  up();
  ovto(R"(\n This run of the KALTOR-generated program)", E);
  up();
  klcdpd(0, R.h.eqfile_equations, dvinc1::NUMEQ, R.nds, R.nwr, R.nas, dvinc5::NUMTR, flag(4),
         flag(5), true, E);
  up();
  ovto(R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)", E);
  up();
  kgdatafiles::dsp_pageno = 1;
  kgdatafiles::dsp_used = 15;
}

// ---------------------------------------------------------------------------------------------
// Run settings, servant decisions and the data files.

void run_settings() {
  R.scl = simulation_command_line(R.cl);
  R.sim.pgdsim = dvinc1::PGDSIM;
  R.sim.newtonmethod = R.opts.newton;
  kgrunfiles.progid = pad(R.pnv, 70);
  kgrunfiles.cansimulate = dvinc1::PGDSIM;
  kgrunfiles.dodisplays = flag(1) ? 1 : 0;
  kgrunfiles.isslave = mslave::isslave;
  kgrunfiles.thisslavekmstsl = mslave::thisslavekmstsl;
  kgrunfiles.thisslaveoutputfile = mslave::thisslaveoutputfile;
  kgrunfiles.thisslaveslcinfofile = mslave::thisslaveslcinfofile;
  kgrunfiles.nzshm = R.set.nzshm;
  kgrunfiles.csshm = R.set.csshm;
  // The low-memory choice of the generated program that keeps the equations on their work file.
  kgrunfiles.ewkmodelflag = flag(9) ? 1 : 0;
  kgondf(R.scl, R.sim, E);
  up();
  ovprogram::minsubint = R.sim.minsubint;
  ovprogram::minsubfails = R.sim.minsubfails;

  // Post-simulation statements: a model without equations or updates has nothing for them.
  bool pgdoraveraz = false;
  for (std::int32_t k = 1; k <= dvinc5::NUMIG; ++k)
    if (trim(dvinc5::IGRAVERAZ(k)) == "y") pgdoraveraz = true;
  if (pgdoraveraz) {
    const bool noeq = !flag(5);
    ovtog('t', 0, R"(\n %s)",
          noeq ? R"(\n    There are no EQUATIONs or UPDATEs so the raveraz)"
               : R"(\n    Are not doing a simulation so the raveraz)",
          R"(\n     statements will be ignored.)", "%%WARNING. ", "", "", 0, 0, 0.0f, 0.0f, E);
    up();
    ovwrn("in", 1);
    E = noeq ? "W-Raveraz actions will be ignored (no Eq etc)"
             : "W-Raveraz actions will be ignored (not doing sim)";
  }
  if (R.cl.nps != 0) {
    ovto("[Raveraz processing suppressed (from command line)]", E);
    up();
  }

  // A formula-only program does no simulation, so it never becomes a master.
  if (mslave::ismaster != 0 && dvinc1::PGDSIM == 0) {
    ovtog('t', 0, R"(\n \%\% INFORMATION. Ignoring servants statement in Command)",
          " file since are not doing a simulation. %t", R"(\x)", " [Will not be a master.]", "", "",
          0, 0, 0.0f, 0.0f, E);
    up();
    mslave::ismaster = 0;
  }
  if (older() ? dvinc1::PGDSIM != 0 && kgrunfiles.wantudc != 0
              : R.cl.udc != 0 || kgrunfiles.wantudc != 0)
    psimmod1::DORAVERAZPASS1 = true;
  dvinc5::DMSTSL = NMSTSL();
  // Copies for the complementarity runs: the calculations, their step numbers only when
  // simulating, the method and automatic accuracy.
  cpch1 = pad(dvinc1::METHOD, 6).substr(0, 6);
  cpin1_nmstsl() = NMSTSL();
  if (dvinc1::PGDSIM != 0)
    for (std::int32_t k = 1; k <= std::min<std::int32_t>(NMSTSL(), 3); ++k)
      cpin1(static_cast<std::size_t>(k) + 1) = dvinc5::mstsl[static_cast<std::size_t>(k - 1)];
  AUTAC0() = AUTOACC();
  R.autoacc_copy = AUTAC0();
  R.kglg1_29_copy = kglg1_ens_open();
  R.kglg1_28_copy = kglg1_pns_open();
  if (dvinc1::PGDSIM != 0) {
    ovwiacs("i", kgun1_slnun(), 0, E);
    up();
  }
  dvinc1::ISEXTP = 0;

  // Levels results need a simulation and a variable with levels values.
  if (dvinc1::PGDSIM == 0) R.dolevl = 0;
  if (R.dolevl != 0) {
    bool levels = false;
    for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) levels = levels || dvinc1::VCLEV(v) > 0;
    if (!levels) R.dolevl = 0;
  }
  // Without a simulation there is no approximate complementarity run.
  if (dvinc1::PGDSIM == 0) R.approxrun = 0;

  // Newton's method: a formula-only model has no Newton variable.
  delnewtl::word1 = 0;
  delnewti::word1 = -1;

  if (R.sim.newtonmethod != 0) {
    if (older()) {
      ovto2(R"(\n \%\% The Newton variable "$del_Newton" is not %s.)",
            R"(\n   Did you use option NWT when you ran KALTOR?\n%s)", "in the model",
            "   [See section 7.5 of OVD-3 for more details.]", 0, 0, E);
    } else {
      ovto2(R"(\n \%\% The Newton variable "$del_Newton" is not %s.)",
            R"(\n   Did you use option NWT when you ran KALTOR?)", "in the model", " ", 0, 0, E);
      up();
      ovmanref::manreftt("ovd3.7.5", "[See section 7.5 of OVD-3.]", E);
    }
    up();
    own("E-Newton variable not found");
  }
  for (std::size_t k = 0; k < 4; ++k) R.set.newtrptlog[k] = 0;

  if (mslave::isslave != 0) {
    std::int32_t ks = 0, ksa = 0, lhsnz1 = 0, use48 = R.opts.usema48, z = 0, z1 = 0, z2 = 0, cp = 0,
                 psp1 = 0;
    double fb = 0.0, fl = 0.0, fe = 0.0;
    mslave::ExchangeTables t;
    mslave::kgrjsl("psp1", 0, ks, ksa, fb, fl, fe, lhsnz1, use48, z, z1, z2, cp, psp1, t, E);
    up();
    psimmod1::DORAVERAZPASS1 = psp1 != 0;
  }
  R.suiearlier = R.opts.saveupdinit;
  R.sui = R.opts.saveupdinit;
  if (psimmod1::DORAVERAZPASS1) R.sui = 1;

  kgdatafiles::isslave = mslave::isslave != 0;
  kgdatafiles::mastercmffile = trim(mslave::mastercmffile);
  kgdatafiles::thisslavekmstsl = mslave::thisslavekmstsl;
  kgdatafiles::doraverazpass1 = psimmod1::DORAVERAZPASS1;
  // The nonzero store's settings: the older programs set them before the data files.
  auto nonzero_settings = [] {
    // Whether memory is shared as the run settings left it: they clear a sharing that has
    // nothing to share.
    kgsnz(identity().caller, R.opts.usema48, R.set.kg48or, kgmemwf::NZSHM ? 1 : 0, kgstmnz_mmnz(), kgstmnz_mmnz1(),
          kgstmnz_mmnz2(), E);
    up();
  };
  if (older()) nonzero_settings();
  R.doud = R.opts.noupdate == 0 ? 1 : 0;
  {
    using namespace dvinc5;
    bool fiupd = R.sui != 0, fiupdrpt = R.suiearlier != 0;
    kgoadf(MMNFL, NUMFL, AFN, AFS, kgun1_rdun(), kgun1_wrun(), kgun1_axtun(), flag(3), R.doud != 0, flag(8),
           dvinc1::PGDSIM != 0, USOEBC() != 0, 3, NMSTSL(), dvinc5::mstsl, R.sim.method, R.pnv,
           R.lfnord, R.lfnowr, R.lffowr, FLRLS, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst,
           ovcm::cmen, ovcm::ncm, FLSM, FLTYP, FLSTAT, FLFM, FLLNAM, FLANAM, FLUDST, FLNTRU,
           FLTEMPCOPY, flag(10), flag(11), NSUBINT(), AUTOACC() != 0, flag(13), fiupd, fiupdrpt,
           R.fiupnam, flag(12), E);
    up();
  }
  // Every file the run reads is known now: the start-up's LOG may take its name.
  ovpendinglog::settle(E);
  up();
  // The Display file must not take the name of a file the data files were connected to, the
  // files of the Command file's extra statements among them.
  kgntds_run(dvinc5::NUMFL, E);
  up();
  if (!older()) nonzero_settings();
  kgirwa(E);
  up();
  for (std::int32_t k = 1; k <= dvinc1::NUMRD; ++k) dvinc1::RDTXOR(k) = " ";
  ovseha("off", E);
  up();
  ovtlg(R.opts.templog, R.opts.keeptemplog, E);
  up();
  R.fx.before_tlg = false;
}

// ---------------------------------------------------------------------------------------------
// The groups and the record they share.

void run_groups() {
  std::int32_t rtsiok = 1;
  program_groups::GroupArgs args{.lfnord = R.lfnord,
                                 .lfnowr = R.lfnowr,
                                 .lffowr = R.lffowr,
                                 .rdfsno = R.rdfsno,
                                 .wrfsno = R.dataread,
                                 .tertxoo = pad(R.opts.twcorder, 3).substr(0, 3),
                                 .ksirnd = R.ksirnd,
                                 .inrange = R.inrange,
                                 .rtsiok = rtsiok,
                                 .dowr = flag(8) ? 1 : 0,
                                 .wtalls = R.opts.dwsterm,
                                 .pass = R.pass,
                                 .npass = R.npass,
                                 .serkal = R.set.eltstyle,
                                 .dsppageno = kgdatafiles::dsp_pageno,
                                 .dspused = kgdatafiles::dsp_used,
                                 .firststep = R.firststep,
                                 .fstpas = R.fstpas,
                                 .laterstep = R.laterstep};
  program_groups::copy_run_records(args);
  // NEL: the text files in row or column order are written without element labels.
  args.textarg = R.opts.noeltlab;
  for (StatementGroup* g : model->groups) {
    g(args, E);
    up();
  }
}

// Debug option 141: the sets whose elements are known, with their elements, and every subset
// map, as they stand in pass 1. Written without testing the status: a failure shows at the next
// tested call.
void dump_sets_and_subsets() {
  using namespace dvinc5;
  const std::string_view none = R"(\x)";
  ovto2(" NUMST=%i, NUMSS=%i", none, " ", " ", NUMST, NUMSS, E);
  ovto2(" TPSTEL=%i, NSSMP=%i", none, " ", " ", kgtpei_stel_used(), kgtpsi_ssmp_used(), E);
  for (std::int32_t i = 1; i <= NUMST; ++i) {
    if (trim(STELST(i)) != "k") continue;
    ovto2(R"(I=%i, STNM(I)="%t", ELAD(I)=%i)", none, pad(STNM(i), wSTNM), " ", i, ELAD(i), E);
    for (std::int32_t j = 1; j <= SSZ(i); ++j)
      ovto2(R"(J=%i, STEL(TMPI1)="%t")", none, pad(dvinc3::STEL(ELAD(i) + j - 1), dvinc3::wSTEL),
            " ", j, 0, E);
  }
  for (std::int32_t k = 1; k <= NUMSS; ++k) {
    ovto2("Subset mapping from %t to %t", none, pad(STNM(SSLTSN(k)), wSTNM),
          pad(STNM(SSBGSN(k)), wSTNM), 0, 0, E);
    ovto2("This is subset mapping %i. SSMPST=%i", none, " ", " ", k, SSMPST(k), E);
    if (SSMPST(k) < 1) continue;
    for (std::int32_t j = 1; j <= SSZ(SSLTSN(k)); ++j)
      ovto2("J=%i, SSMP(TMPI1)=%i", none, " ", " ", j, dvinc6::SSMP(SSMPST(k) + j - 1), E);
  }
}

// The extra statements of the Command file, one action of the EXS file after another up to its
// end mark.
void run_extra_statements() {
  const std::int32_t exsun = kgun1_exsun();
  ovrew(exsun, E);
  up();
  R.prevact = "??";
  R.prevno = -4;
  std::int32_t rdun = kgun1_rdun(), wrun = kgun1_wrun(), dspun = kgun1_dspun(), un10 = kgun1_cwkun();
  const std::string tertxoo = pad(R.opts.twcorder, 3).substr(0, 3);
  for (;;) {
    std::vector<std::uint8_t> rec;
    std::string iomsg;
    const int st = platform::unit_read_record(exsun, rec, iomsg);
    if (st == platform::iostat_eof) {
      oveofe(exsun, E);
      fatal(FailureKind::own);
    }
    platform::RecordReader rd(rec);
    std::string tag, actp;
    int bad = st;
    if (bad == 0) bad = rd.get_text(tag, 4);
    if (bad == 0) bad = rd.get_text(actp, 2);
    if (bad != 0) {
      ovrerr(exsun, bad, iomsg, E);
      fatal(FailureKind::own);
    }
    ovbas1::tfilpb = tag;
    if (actp == "dn") break;
    if (actp == "ss" || actp == "tr") {
      std::int32_t ssno = 0;
      if (actp == "ss" && KSTEP() == 0) {
        std::int32_t setno = 0;
        char kind = ' ', form = ' ';
        kgrssi(exsun, 1, ssno, kind, setno, form, E);
        up();
        using namespace dvinc5;
        if ((form == 'C' || kind == 'n') && SSRAVERAZ(ssno) == "n" && SSMPST(ssno) <= 0) {
          SSMPST(ssno) = kgtpsi_ssmp_used() + 1;
          kgtpsi_ssmp_used() += SSZ(setno);
          kgincp(kgtpsi_ssmp_used() + std::max<std::int32_t>(1, SSZ(setno)) - SSZ(setno), dvinc6::DSSMP,
                 "DSSMP", E);
          up();
        }
      }
      kgdeac("kg", exsun, actp, R.fstpas, flag(7), R.prevact, ssno, R.lfnord, R.rdfsno, rdun, E);
      up();
      if (actp == "ss") R.prevno = ssno;
    } else if (actp == "3t") {
      bool iswr = false;
      std::int32_t wrstatement = 0;
      kgscrs("kg", 1, R.firststep != 0, flag(1) ? 1 : 0, flag(8), R.laterstep != 0, exsun, rdun,
             wrun, dspun, un10, R.lfnord, R.lfnowr, R.lffowr, dvinc5::NUMFL, R.rdfsno, R.dataread,
             kgdspi_width(), kgdspi_length(), kgdspi_decimals(), MMRLR(), 0, R.pass, R.npass, KSINT(), R.ksirnd,
             NSUBINT(), R.opts.dwsdisp, R.opts.dwsterm != 0, tertxoo, false, kgdspl_newpage() != 0,
             kgdspl_allvalues() != 0, kgdspl_onedrow() != 0, kgdatafiles::dsp_pageno, kgdatafiles::dsp_used,
             R.opts.noeltlab, false, iswr, wrstatement, E);
      up();
      R.prevact = iswr ? "wr" : "??";
      R.prevno = iswr ? wrstatement : R.prevno;
    } else if (actp == "st") {
      ovbsp(exsun, 1, E);
      up();
      std::int32_t setno = 0;
      kgst("kg", exsun, setno, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::SZUB,
           dvinc5::STIST, dvinc5::ELAD, dvinc5::STNM, dvinc5::STELST, dvinc5::STTP, dvinc5::MMNFL,
           dvinc5::AFN, dvinc5::AFS, R.lfnord, R.rdfsno, rdun, R.fstpas, dvinc1::MMNCS,
           dvinc1::CSWKST, dvinc1::CSRAVERAZ, dvinc1::MMNVC, dvinc1::VCWKST, dvinc6::DSSMP,
           dvinc6::SSMP, dvinc5::MMNSS, dvinc5::SSMPST, R.set.eltstyle, E);
      up();
      R.prevact = "st";
      R.prevno = setno;
    } else {
      internal("E-Unexpected ThisACTP on extra (EXS) file");
    }
  }
}

// A transfer of the extra statements, its kind record read already.
void extra_transfer(std::string_view caller, std::int32_t unit, std::int32_t fstpas,
                    std::string& errmes) {
  using namespace dvinc5;
  kgtrhd(caller, unit, flag(8), R.doud != 0, fstpas != 0, dvinc1::ECHO1 != 0, kgun1_rdun(), kgun1_wrun(),
         R.lfnord, R.lfnowr, R.lffowr, MMNFL, NUMFL, AFN, AFS, FLLNAM, FLFM, FLTYP, FLUDST,
         FLNTRU, R.rdfsno, R.dataread, dvinc1::MMNRD, dvinc1::NUMRD, dvinc1::RDHD, dvinc1::RDFLN,
         MMNWR, NUMWR, WRHD, WRFLN, MMNTR, NUMTR, TRHD, TRFLN1, TRFLN2, TRIFHEADEREXISTS, MMNST,
         NUMST, STELHD, STELFN, MMNSS, NUMSS, SSENHD, SSENFN, errmes);
}

// ---------------------------------------------------------------------------------------------
// Planning after the preliminary pass, the coefficient-value file and the range check.

// The sets, elements, subset maps and reads of the master, as a servant's set file gives them,
// put in place of the servant's own.
void servant_tables(const mslave::ExchangeTables& t) {
  auto at = [](std::int32_t k) { return static_cast<std::size_t>(k - 1); };
  for (std::int32_t k = 1; k <= dvinc5::NUMST; ++k) {
    dvinc5::SSZ(k) = t.ssz[at(k)];
    if (at(k) < t.elad.size()) dvinc5::ELAD(k) = t.elad[at(k)];
  }
  const auto nel = static_cast<std::int32_t>(t.stel.size());
  if (nel > dvinc3::MMEL) {
    kgincp(nel, dvinc3::MMEL, "MMEL", E);
    up();
  }
  for (std::int32_t k = 1; k <= nel; ++k) dvinc3::STEL(k) = t.stel[at(k)];
  const auto nmap = static_cast<std::int32_t>(t.ssmp.size());
  if (nmap > dvinc6::DSSMP) {
    kgincp(nmap, dvinc6::DSSMP, "DSSMP", E);
    up();
  }
  for (std::int32_t k = 1; k <= nmap; ++k) dvinc6::SSMP(k) = t.ssmp[at(k)];
  kgtpsi_ssmp_used() = nmap;
  for (std::int32_t k = 1; k <= dvinc5::NUMSS; ++k) {
    if (at(k) < t.ssios.size()) dvinc5::SSIOS(k) = t.ssios[at(k)];
    if (at(k) < t.ssmpst.size()) dvinc5::SSMPST(k) = t.ssmpst[at(k)];
  }
  for (std::int32_t k = 1; k <= dvinc1::NUMRD; ++k)
    if (at(k) < t.rdtxor.size()) dvinc1::RDTXOR(k) = t.rdtxor[at(k)];
}

void planning() {
  if (mslave::isslave != 0) {
    mslave::ExchangeTables t;
    t.ssz.assign(static_cast<std::size_t>(dvinc5::NUMST), 0);
    t.elad.assign(static_cast<std::size_t>(dvinc5::NUMST), 0);
    t.ssios.assign(static_cast<std::size_t>(dvinc5::NUMSS), 0);
    t.ssmpst.assign(static_cast<std::size_t>(dvinc5::NUMSS + 1), 0);
    t.rdtxor.assign(static_cast<std::size_t>(dvinc1::NUMRD), " ");
    mslave::kgrssl(t, E);
    up();
    servant_tables(t);
  }
  if (model->check_fixed_extents) {
    // A set that a coefficient is stored with at a fixed extent must have that size before any
    // formula runs.
    model->check_fixed_extents(dvinc5::SSZ, E);
    up();
  }
  if (R.set.csshm != 0) {
    model->release_coefficients(E);
    up();
  }
  std::int32_t tprcmps = 0, tpicmps = 0;
  double sumr = 0, sumi = 0, sumrps = 0, sumips = 0;
  kgapr1(identity().caller, tprcmps, tpicmps, sumr, sumi, sumrps, sumips, E);
  up();
  {
    // No model report: the model has no variables or equations.
    using namespace dvinc1;
    std::int32_t nrow = 0, ncol = 0, maxcmp = 0;
    double drow = 0, dcol = 0, dmax = 0;
    kgapr2(identity().caller, MMNVC, NUMVC, VCNIND.span(), VCSTNP.span(), VCDIM, VCSTAT.span(), DVCSTN,
           VCSTN.span(), dvinc5::MMNST, dvinc5::SSZ.span(), MMNEQ, NUMEQ, EQNIND.span(), EQSTNP.span(),
           EQSTAT.span(), DEQSTN, EQSTN.span(), 0, PGDSIM, nrow, ncol, maxcmp, drow, dcol, dmax, E);
    up();
  }
  kgucwkst(E);
  up();
  dvinc7::DUCMEMUDX = 2;
  dvinc5::TBCOL = 0;
  dvinc5::NEWTERR_DIM = 1;
  Mem1Inputs m1;
  m1.nrc = sumr;
  m1.nic = sumi;
  m1.mmsbt = dvinc5::MMSBT;
  m1.nsubint = NSUBINT();
  m1.nmstsl = NMSTSL();
  kgmem1(m1, E);
  up();
  Mem2Counts m2;
  m2.csmvc = R.h.ncsmvc;
  // Each count with what the Command file's extra statements add to it: the tables' counts
  // already hold the extra statements, sets, subsets, writes and files; the header's action
  // count takes two actions for each extra set, one for each extra write and display.
  const ExtraCounts& x = R.extra;
  m2.ig = dvinc5::NUMIG;
  m2.rig = R.h.ncsrig + 2.0 * x.nexst + x.nexwr + x.nexds;
  m2.sets = dvinc5::NUMST;
  m2.subsets = dvinc5::NUMSS;
  m2.coefs = dvinc1::NUMCS;
  m2.csstn = R.h.ncsstn;
  m2.writes = dvinc5::NUMWR;
  m2.reads = dvinc1::NUMRD;
  m2.files = dvinc5::NUMFL + 3;
  kgmem2(m2, E);
  up();
  TmemInputs tm;
  tm.nsubint = NSUBINT();
  kgtmem(tm, E);
  up();
  // The simulation tables, one element each: the first allocation that fails ends the run.
  dvinc5::allsh(1, E);
  up();
  simres0::allsmr(1, E);
  up();
  dvinc5::allbnc(1, E);
  up();
  dvinc5::all_sol1(1, E);
  up();
  dvinc5::all_lstsol(1, E);
  up();
  dvinc5::all_mstsol(1, E);
  up();
  dvinc5::all_levres(1, E);
  up();
  dvinc5::allsrw(1, E);
  up();
  dvinc5::allfga(1, E);
  up();
  dvinc5::allmv(1, E);
  up();
  dvinc5::all_sim1(1, E);
  up();
  dvinc5::all_scal(1, E);
  up();
  if (R.set.csshm != 0 || mslave::isslave != 0) {
    model->allocate_coefficients(E);
    up();
  }
}

void coefficient_file_and_range_check() {
  const bool doslc = kgslc1_open() != 0,
             wantudc = older() ? dvinc1::PGDSIM != 0 && kgrunfiles.wantudc != 0
                               : kgrunfiles.wantudc != 0 || R.cl.udc != 0,
             wrcvl = kgrunfiles.wrcvl != 0;
  if ((doslc || wantudc || wrcvl) && R.fstpas != 0 && R.ksirnd == 1) {
    const char* choice = psimmod1::DORAVERAZPASS1 ? "notstss" : "all";
    kgwacv(identity().caller, choice, "slc", kgun1_cwkun(), kgrunfiles.udcname, kgrunfiles.avcunit,
           KMSTSL(), R.nucs, dvinc1::ECHO1, R.fstpas != 0, dvcomp::NUMCP, wrcvl,
           std::string_view(choice) == "all", E);
    up();
  }
  if (R.inrange == 0) {
    ovto2(R"(\n Values of at least one coefficient are not in the %s.)", R"(\n (See the earlier message.))",
          "required range", "", 0, 0, E);
    up();
    own("E-Coeff out of range");
  }
}

// ---------------------------------------------------------------------------------------------
// The loops: one subinterval, one multi-step calculation, the preliminary and the formula pass.

// A servant's step from its master's files: the sizes of the equations, the condensed and
// backsolved variables, the closure and shocks with the pivot threshold, and the shock columns.
void servant_step_setup() {
  using namespace dvinc5;
  kgpreq(E);
  up();
  kgcvc("c", dvinc1::NUMVC, dvinc1::NUMCVC, E);
  up();
  kgbvc1(E);
  up();
  float u = 0.0f;
  kgresl(kgun1_swkun(), u, E);
  up();
  set_pivot_threshold(u);
  std::int32_t n = TBCOL;
  kgarmstsol(1, n, kgdebg::DEBG(123), E);
  up();
  const std::int32_t nsets = SHENV.allocated() ? std::min<std::int32_t>(MMSBT, NSUBTO) + 1 : 1;
  const auto cols = static_cast<std::size_t>(std::max<std::int32_t>(MMNCOL, 0));
  std::string shenv(cols * static_cast<std::size_t>(nsets), ' ');
  for (std::int32_t m = 1; m <= nsets && SHENV.allocated(); ++m)
    for (std::int32_t k = 1; k <= MMNCOL; ++k)
      shenv[static_cast<std::size_t>(m - 1) * cols + static_cast<std::size_t>(k - 1)] = SHENV(k, m)[0];
  std::string desc;
  const std::span<const std::int32_t> debg(kgdebg::DEBG.data(), static_cast<std::size_t>(kgdebg::NDEBG));
  kgprs(dvinc1::TOTROW, dvinc1::TOTCOL, kgun1_swkun(), kgun1_axtun(), KSTEP(), R.pass, NSTEP(), KSINT(),
        NSUBINT(), NMSTSL(), std::span<const std::int32_t>(mstsl.data(), mstsl.size()), KMSTSL(),
        dvinc1::METHOD, dvinc1::NUMCVC, dvinc1::CVCNCP.span(), dvinc1::CVCTP.span(),
        NamesIn{dvinc1::CVCNAM.span(), 15}, MMLIST, dvinc1::EXCMP.span(), EXLST.span(),
        dvinc1::ENDCMP.span(), dvinc1::SHCOMP.span(), SHLST.span(), MMSHK, TSHOCK, SHOCK.span(), MMNROW,
        CUMCOL.span(), DIM1_MSTSOL, DMSTSL, MSTSOL.span(), MMNCOL, shenv, XSHOCK.span(), LHSMAP.span(),
        XSHOC2.span(), XSHOC3.span(), dvinc1::NUMVC, dvinc1::VCSTAT.span(), dvinc1::SMND.span(), 'n',
        AUTOACC(), R.fracstart, R.fraclength, kgdebg::NDEBG, debg, MMSBT, NSUBTO, kgun1_sbtun(),
        SBLIST.span(), dvinc1::SBCOMP.span(), desc, TSUBLI, 0, 0, E);
  up();
  for (std::int32_t m = 1; m <= nsets && SHENV.allocated(); ++m)
    for (std::int32_t k = 1; k <= MMNCOL; ++k)
      SHENV(k, m) = std::string(1, shenv[static_cast<std::size_t>(m - 1) * cols + static_cast<std::size_t>(k - 1)]);
  kgwdmstsol(TBCOL, kgdebg::DEBG(123), E);
  up();
}

PassSettings pass_settings() {
  PassSettings s;
  // Debug option 14: every read and formula, needed or not.
  s.doalli = kgdebg::DEBG(14);
  s.axtunit = kgun1_axtun();
  s.rangetest = kgrcw2_initial();
  s.kstep = KSTEP();
  s.kmstsl = KMSTSL();
  s.ksint = KSINT();
  s.dowr = flag(8);
  s.runds = flag(1);
  s.runas = flag(16);
  // The file's own flags, before the options: they decide for the model's own statements.
  s.mdlds = R.h.flag1_copy;
  s.mdlwr = R.h.flag8_copy;
  s.mdlas = R.h.flag16_copy;
  s.allstwr = R.opts.dwsterm != 0;
  s.allstds = R.opts.dwsdisp != 0;
  s.pgdsim = dvinc1::PGDSIM != 0;
  s.nigmdl = R.h.numig;
  s.prevals = KSTEP() == 1 && (kgslc1_open() != 0 || kgrunfiles.wrcvl != 0);
  s.nucs = R.nucs;
  s.cvlsys = kgrunfiles.wrcvl != 0;
  s.dolevl = R.dolevl != 0;
  return s;
}

void pass_loop() {
  ovseha("on", E);
  up();
  if (NSUBINT() > 1 && (R.set.sslch != 'n' || R.set.supch != 'n')) {
    ovto1(R"(\n \%\% Options SSL and SUP %t)", "are not", 0, E);
    up();
    ovto("   allowed when you have more than one subinterval.", E);
    up();
    ovmanref::manreftt("ovd3.7.7.1", "[See section 7.7.1 of OVD-3.]", E);
    up();
    own("E-SSL/SUP incompatible with more than one subinterval");
  }
  if (NMSTSL() == 1) {
    R.set.sslch = 'n';
    R.set.supch = 'n';
  }
  KSINT() = 0;
  R.ksirnd = 0;
  for (;;) {  // subinterval head; a servant may skip to a later subinterval
    KSINT() += 1;
    const std::int32_t ksint = KSINT(), nsubint = NSUBINT();
    if (nsubint > 1 && (mslave::isslave == 0 || ksint == mslave::thisslaveksint)) {
      ovto1(R"(\n +++>  Beginning subinterval number %i.)", " ", ksint, E);
      up();
    }
    R.fracstart = static_cast<double>(ksint - 1) / nsubint;
    R.fraclength = 1.0 / nsubint;
    R.fracend = ksint < nsubint ? static_cast<double>(ksint) / nsubint : 1.0;
    R.ksirnd += 1;
    if (mslave::isslave != 0 && ksint == 1) {
      std::int32_t lhsnz1 = 0, use48 = R.opts.usema48, z = 0, z1 = 0, z2 = 0, cp = 0, psp1 = 0;
      mslave::ExchangeTables t;
      mslave::kgrjsl("ksint", dvinc1::TOTROW, mslave::thisslaveksint, mslave::thisslaveksinta,
                     R.fracstart, R.fraclength, R.fracend, lhsnz1, use48, z, z1, z2, cp, psp1, t,
                     E);
      up();
    }
    if (mslave::isslave != 0 && ksint != mslave::thisslaveksint) {
      if (ksint == 1) {
        ovto1(R"(Is a servant but will do preliminary pass\n%t.)",
              "   and then skip rest of subinterval number 1.", 0, E);
        up();
      } else {
        ovto2("Is a servant, only doing subinterval number %i.",
              R"(\n So are skipping subinterval number %i.)", " ", " ", mslave::thisslaveksint,
              ksint, E);
        up();
        continue;
      }
    }
    float cpucalc = 0.0f;
    std::int32_t y = 0, d = 0, sec = 0;
    ovcpu(cpucalc, E);
    ovielaps(y, d, sec, E);
    up();
    if (kgmemwf::UDCSHM && kgbas1::ISKGPROG != 0) {
      if (model->release_update_arrays == nullptr) internal("E-Hook release_update_arrays not installed");
      model->release_update_arrays(E);
      up();
    }
    KMSTSL() = 1;
    dvinc1::ISEXTP = 0;
    NPASS() = 1;
    R.npass = 1;
    const std::int32_t first = R.ksirnd == 1 ? 0 : 1;
    KSTEP() = first - 1;
    R.pass = first - 1;
    bool skipped = false, othercalc = false;
    // Debug option 161 adds one pass after the last, at most once per calculation: it reads the
    // updated coefficient values (version 3 of the data files).
    bool extrapass = false;
    for (;;) {  // the calculation's passes, and the extra pass once
    while (KSTEP() < R.npass) {
      KSTEP() += 1;
      const std::int32_t kstep = KSTEP();
      kgraveraz1_pass1() = kgraveraz1_pass2() = kgraveraz1_pass3() = 0;
      PRELIM() = kstep == 0 ? 1 : 0;
      R.pass += 1;
      if (mslave::isslave != 0 && kstep > 0) {
        if (ksint != mslave::thisslaveksint) {
          ovto2("Is a servant, only doing subinterval number %i.",
                R"(\n So are skipping rest of subinterval number %i.)", " ", " ",
                mslave::thisslaveksint, ksint, E);
          up();
          skipped = true;
          break;
        }
        if (KMSTSL() < mslave::thisslavekmstsl) {
          // Another servant's calculation: to its end, without its reports.
          othercalc = true;
          break;
        }
        if (KMSTSL() > mslave::thisslavekmstsl) internal("E-Should not get here with servant program");
        // Debug option 142: pause a servant at the start of its calculation.
        if (kgdebg::DEBG(142) != 0) {
          ovto1("Is servant doing KMSTSL=%i. C/R to continue", " ", KMSTSL(), quiet_status{});
          std::string line;
          ovincs(line, quiet_status{});
          std::int32_t stop = 0;
          mslave::kgslst(stop, E);
          up();
          if (stop != 0) {
            R.stopped = true;
            break;
          }
        }
      }
      if (kstep == 0) {
        kgbpre(E);
        up();
        dvinc4::allrcm("p", 1, E);
        up();
        dvinc4::allicm("p", 1, E);
        up();
        psimmod2::allrcmps("p", 1, E);
        up();
        psimmod2::allicmps("p", 1, E);
        up();
        dvinc7::allucm("p", 1, E);
        up();
        dvinc8::allcow("p", 1, E);
        up();
        dvinc6::allssm("p", 1, E);
        up();
        ovto1(R"(\n --->  Beginning the preliminary %s)", "pass (aimed at sets and subsets).", 0,
              E);
      } else {
        ovto(R"(\n --->  Beginning the reads, formulas (etc).)", E);
      }
      up();
      // Debug option 240: trace lines with the time of day.
      if (kgdebg::DEBG(240) != 0) {
        std::string when;
        ovtdc(when, E);
        up();
        ovto1(kstep == 0 ? "%t -- starting PRELIMINARY PASS [kgdvcod3]"
                         : "%t -- starting READs & FORMULAs [kgdvcod3]",
              trim(when), 0, E);
        up();
      }
      R.laterstep = (ksint > 1 || R.pass > 1) ? 1 : 0;
      R.fstpas = (R.pass == 1 && KMSTSL() == 1 && ksint == 1) ? 1 : 0;
      // Debug option 141: list the sets and subset maps.
      if (kgdebg::DEBG(141) != 0 && R.fstpas != 0) dump_sets_and_subsets();
      if (kstep == 0 || R.fstpas != 0) kgsmvl::TPSMVL = 0;
      if (kstep == 0) {
        smvlst0::all_smvlst(dvinc1::MMNCS, E);
        up();
      }
      if (mslave::isslave != 0 && kstep == 0) {
        planning();
        continue;
      }
      if (mslave::isslave != 0) {
        // A servant prepares its step from its master's files and ends the pass without running
        // the groups.
        if (KMSTSL() != mslave::thisslavekmstsl) internal("E-Expect KMSTSL=ThisSlaveKMSTSL");
        servant_step_setup();
        dvinc1::ECHO1 = (R.opts.eaach != 'n' || R.ksirnd == 1) ? 1 : 0;
        R.firststep = 0;
        continue;
      }
      if (kstep == 0 || R.fstpas != 0) {
        ovrsrnd(E);
        up();
      }
      if (kstep > 0) dvinc1::KZC = (R.pass == 1 ? R.opts.keepzero1 : R.opts.keepzero2) != 0 ? 1 : 0;
      dvinc1::ECHO1 = (kstep == 0 || R.opts.eaach != 'n') ? 1 : 0;
      // No right-hand side comes from shocks: the newer main program clears the flag in every
      // pass; the older one sets it but for an existing Equations file in subinterval 1 or debug
      // option 12 (it writes no new Equations file).
      dvinc1::FMRHSC = older() && !(USOEBC() != 0 && ksint == 1) && kgdebg::DEBG(12) == 0 ? 1 : 0;
      ovsefo(dvinc1::ECHO1, E);
      up();
      if (!older()) R.rdfsno = 1;
      else if (R.pass <= 1) R.rdfsno = ksint == 1 ? 1 : 8 + ksint % 2;
      else R.rdfsno = R.pass % 2 == 0 ? 3 : 4;
      R.firststep = (R.pass == 1 && KMSTSL() == 1) ? 1 : 0;
      R.dataread = (R.pass == 1 && KMSTSL() == 1 && USOEBC() == 0) ? 1 : 0;
      ovseha(dvinc1::ECHO1 != 0 ? "on" : "off", E);
      up();
      // The coefficients are computed by the reads and formulas, not taken from a BCV file.
      dvinc1::DOCBC = 1;
      ovseha(dvinc1::ECHO1 != 0 ? "on" : "off", E);
      up();
      kgrftd(pass_settings(), E);
      up();
      std::string buf(4, ' ');
      posfil(kgun1_axsun(), "BCBC", buf, E);
      up();
      float cpureads = 0.0f;
      std::int32_t ry = 0, rd = 0, rs = 0;
      ovcpu(cpureads, E);
      ovielaps(ry, rd, rs, E);
      up();
      dvinc1::zdzval = 0.0f;
      dvinc1::ndzval = 0.0f;
      // The generated statement routines read their own copy of the echo switch.
      R.prevact = "1 ";
      R.prevno = 0;
      run_groups();
      if (R.extrastatements) run_extra_statements();
      {
        using namespace dvinc5;
        kgcdf("c", MMNFL, NUMFL, AFN, AFS, FLSM, FLTYP, FLFM, FLUDST, FLSTAT, kgun1_rdun(), R.lfnord,
              kgun1_wrun(), R.lfnowr, R.lffowr, R.rdfsno, older() ? R.dataread : R.rdfsno, false,
              false, 0, kgdebg::DEBG,
              AUTOACC() != 0, true, ksint, nsubint, E);
        up();
      }
      if (CPUREP() != 0) {
        float now = 0.0f;
        ovcpu(now, E);
        up();
        ovtog('t', 0, "[CPU for %t is %r seconds.]", R"(\x)", R"(\x)", "reads, formulas etc", "",
              "", 0, 0, now - cpureads, 0.0f, E);
        up();
        ovrelaps("Elapsed time for reads, formulas etc is:", "", "", "", ry, rd, rs, E);
        up();
      }
      coefficient_file_and_range_check();
      if (kstep == 0) planning();
    }
    // Debug option 161: one extra pass for updated coefficient values.
    if (!older() || skipped || R.stopped || extrapass || kgdebg::DEBG(161) == 0 || dvinc1::ISEXTP != 0 ||
        (kgcplog::approximate && !kgcplog::noaccurate))
      break;
    ovto1(R"(\n [Doing extra pass to get updated coefficient values\n%s)", "   from this solution.]", 0, E);
    up();
    extrapass = true;
    R.npass += 1;
    }
    if (skipped) continue;
    if (R.stopped) break;
    if (CPUREP() != 0 && !othercalc) {
      float now = 0.0f;
      ovcpu(now, E);
      up();
      const std::int32_t steps = dvinc5::mstsl[static_cast<std::size_t>(KMSTSL() - 1)];
      ovtog('t', 0, "[CPU for all of this %i-step calculation is %r seconds.]", R"(\x)", R"(\x)",
            "", "", "", steps, 0, now - cpucalc, 0.0f, E);
      up();
      ovrelaps(pad("Elapsed time for all this " + std::to_string(steps) + "-step calculation is:", 80),
               "", "", "", y, d, sec, E);
      up();
    }
    if (mslave::isslave != 0 && KMSTSL() == mslave::thisslavekmstsl) {
      mslave::ExchangeTables t;
      mslave::kgwslo(dvcomp::NUMCP, t, E);
      up();
    }
    break;
  }
}

// ---------------------------------------------------------------------------------------------
// The end of the run.

[[noreturn]] void end_of_run() {
  if (CPUREP() != 0 && !R.stopped) {
    float now = 0.0f;
    ovcpu(now, E);
    up();
    ovtog('t', 0, " [Total CPU is %r seconds.]", R"(\x)", R"(\x)", "", "", "", 0, 0,
          now - R.cpustart, 0.0f, E);
    up();
  }
  if (mslave::isslave == 0) {
    close_data_files(E);
    up();
    // The convergence problems of the subintervals; the summary is read back from its work file
    // and written out again when it lives there.
    if (NSUBINT() > 1 || AUTOACC() != 0) {
      if (kgmemwf::USEMVWK) {
        dvinc5::kgarmv(1, E);
        up();
      }
      kgwmve(dvinc1::NUMBVC, dvinc1::BVCNAM.span(), dvinc1::BVCNCP.span(), dvinc5::DIMMV,
             dvinc5::TBCOL, dvinc5::MVSINT.span(), E);
      up();
      if (kgmemwf::USEMVWK) {
        dvinc5::kgwdmv(E);
        up();
      }
    }
    kgerwa(E);
    up();
  } else {
    kglg1_sln_done() = 1;
    kglg1_slx_done() = 1;
  }
  // Debug option 95: report the memory in use.
  if (kgdebg::DEBG(95) != 0) {
    float amount = 0.0f;
    ovhmem("at the end", amount, E);
    up();
  }
  if (older()) {
    // The sizes the value pools reached; this program has no work arrays, hence 1 and 1.
    ovto2("  [DRCMEM=%i, DICMEM=%i]", R"(\x)", " ", " ", dvinc4::DRCMEM, dvinc4::DICMEM, E);
    ovto1("  [DUCMEM=%i]", " ", dvinc7::DUCMEM, E);
    ovto2("  [DWA=%i, DIWA=%i]", R"(\x)", " ", " ", 1, 1, E);
    up();
  }
  end_of_run_report(E);
  // The older main program does not test the report's error text: the run goes on to its stop,
  // which reports the failure; the newer one takes it to the fatal exit.
  if (!older()) up();
  if (mslave::isslave != 0) {
    // Neither the finished marker nor the elapsed-time report can fail the servant's run.
    std::string local;
    mslave::writeslavefinishedfile(local);
    ovrelaps("Elapsed time for servant to do this",
             pad(" " + std::to_string(NPASS()) + "-pass calculation is:", 80), "", "",
             ovbas1::runstartyear, ovbas1::runstartdayno, ovbas1::runstartsecondsno, quiet_status{});
  }
  ovstop(E);
}

}  // namespace

void install_program_hooks(const FormulaModel& m) {
  R.fx.close_data_files = close_data_files;
  R.fx.end_of_run_report = end_of_run_report;
  m.install_storage();
  program_library_hooks();
  kgsetio::open_element_file = open_element_file_for_reading;
  kgdeacio::transfer = extra_transfer;
}

void run_formula_program(int argc, const char* const* argv, const FormulaModel& m) {
  model = &m;
  ovsetargs(argc, argv);
  install_program_hooks(m);
  R.id.identification = pad(identity().identification, 70);
  R.id.version = identity().version;
  R.id.generated = identity().generated;
  R.id.maxwords = identity().maxwords;
  R.id.axsversion = identity().axsversion;
  R.id.auxstem = m.auxstem;
  // A signal that asks the run to end is acted on at the tests after the run's calls and between
  // its stages.
  platform::catch_stop_signals();
  // An allocation that fails where no routine expected it still ends as a lack of memory.
  try {
    program_command_line(R);
    program_end_if_signalled(R.fx, E);
    program_command_file(R);
    program_end_if_signalled(R.fx, E);
    model_tables();
    program_end_if_signalled(R.fx, E);
    run_settings();
    program_end_if_signalled(R.fx, E);
    pass_loop();
    program_end_if_signalled(R.fx, E);
    end_of_run();
  } catch (const std::bad_alloc&) {
    E.assign(70, ' ');
    ovaerr(5014, E);
    program_fatal_exit(FailureKind::own, R.fx, E);
  }
}

}  // namespace formula_program

