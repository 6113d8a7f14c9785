#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "utilities/pending_log.h"
#include "run_setup.h"

#include "closure/closure_records.h"
#include "closure/environment_checks.h"
#include "closure/subtotals.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/result_files.h"
#include "cmdfile/solution_method.h"
#include "cmdfile/start_sizes.h"
#include "manual/manref.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/logfile.h"
#include "messages/run_variables.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "multistep/complementarity_state.h"
#include "multistep/multistep_state.h"
#include "multistep/range_tests.h"
#include "multistep/step_length.h"
#include "program/command_words.h"
#include "program/fatal_exit.h"
#include "parser/write_statements.h"
#include "pass_calls.h"
#include "program/library_hooks.h"
#include "results/coefficient_values.h"
#include "results/levels_results.h"
#include "results/run_state.h"
#include "servants/exchange_files.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "solve/step_records.h"
#include "startup.h"
#include "statements/element_file.h"
#include "statements/logical_files.h"
#include "statements/write_values.h"
#include "tables/memory_workfiles.h"
#include "results/cnd_workfile.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/startup_settings.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/fs_commands.h"

namespace nolvar_program {
namespace {

std::string& E = ovmain1::errmes;
RunState* S = nullptr;

void up() {
  if (failed(E)) program_fatal_exit(FailureKind::passed_up, S->fx, E);
}
[[noreturn]] void own(std::string_view text) {
  E = pad(text, 70);
  program_fatal_exit(FailureKind::own, S->fx, E);
}

bool flag(int k) { return S->h.flag(k); }

// Which kinds of action the run carries out; the counts of the kinds not done are cleared.
void actions(RunState& s) {
  auto& f = s.h.flags;
  std::int32_t doeq = f[1], dods = f[0], dowr = f[7], dosim = dvinc1::PGDSIM, doupd = f[2],
               doas = f[15], dofupd = 0, echo = 0, neweqf = 0;
  std::int32_t nds = s.h.numds, nwr = s.h.numwr, nas = s.h.numas;
  kgpop(doeq, dods, dowr, dosim, doupd, doas, dvcomp::NUMCP > 0 ? 1 : 0, s.opts.noeqns,
        s.opts.nodisp, s.opts.nowrite, s.NOSIM, s.opts.noupdate, s.opts.eaach, dofupd, echo,
        neweqf, s.opts.noassert, klsrwdc::numds, s.h.numds, nds, dvinc5::NUMWR, s.h.numwr, nwr,
        s.h.numas, s.h.numas, nas, dvinc5::NUMTR, E);
  up();
  f[1] = doeq != 0;
  f[0] = dods != 0;
  f[7] = dowr != 0;
  f[2] = doupd != 0;
  f[15] = doas != 0;
  dvinc1::PGDSIM = dosim;
  if (dosim == 0) s.DOSIM = 0;
  s.WRITEUD = s.opts.noupdate == 0 ? 1 : 0;
  s.FLAG8KEPT = f[7];
  s.FLAG1KEPT = f[0];
  if (!f[0]) nds = 0;
  if (!f[7]) nwr = 0;
  if (!f[15]) nas = 0;
  const std::int32_t eqcount = s.DOSIM != 0 ? s.h.eqfile_count : 0;
  kgmels(E);
  up();
  // Closure and subtotals.
  s.CLOSURE = s.SHOCKS = 0;
  if (s.cmfinuse != 0 && s.PGDSIM0 != 0) {
    kgclos(s.CLOSURE, s.SHOCKS, s.SHOCKSNEEDCOEFFS, E);
    up();
  }
  kgcsbt(s.cmfinuse, dvinc1::PGDSIM, dvinc5::NSUBTO,
         std::span<const std::int32_t>(kgdebg::DEBG.data(), kgdebg::NDEBG), E);
  up();
  NSUBTOAC() = dvinc5::NSUBTO;
  cpch2 = " ";
  if (s.CPTWORUNS != 0 && s.CPSUBTOTAPPROX != 0) {
    if (s.APPROXASSUBTOT == 'n') {
      cpch2 = " ";
    } else if (s.APPROXASSUBTOT != ' ') {
      cpch2 = std::string(1, s.APPROXASSUBTOT);
    } else if (dvinc5::NSUBTO > 0 && s.DOAPPROX != 0) {
      cpch2 = "f";
      ovto(R"(\n (Approximate solution will be first subtotal.))", E);
      up();
    }
    if (cpch2 != " ") {
      dvinc5::NSUBTO += 1;
      NSUBTOAC() += 1;
    }
  }
  if (mslave::isslave != 0 && dvcomp::NUMCP > 0) {
    dvinc5::NSUBTO = 0;
    NSUBTOAC() = 0;
  }
  dvinc5::MMSBT = NSUBTOAC();
  ovtog('t', 0, R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)",
        R"(\n This program was written by the ORVANTA program KALTOR )",
        R"(\n as described in the Information file\n '%t')", trim(s.h.infofile), " ", " ", 0, 0,
        0.0f, 0.0f, E);
  up();
  ovto(R"(\n This run of the KALTOR-generated program)", E);
  up();
  klcdpd(eqcount, s.h.eqfile_equations, dvinc1::NUMEQ, nds, nwr, nas, dvinc5::NUMTR, flag(4),
         dvinc1::PGDSIM != 0, s.CLOSURE == 0 && s.WANTSVI == 0, E);
  up();
  ovto(R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)", E);
  up();
  kgdatafiles::dsp_pageno = 1;
  kgdatafiles::dsp_used = 15;
}

void method_and_files(RunState& s) {
  s.scl = simulation_command_line(s.cl);
  s.sim.pgdsim = dvinc1::PGDSIM;
  // The model's equations are done when it has them and the run has not switched them off.
  s.sim.doeqns = flag(2) ? 1 : 0;
  s.sim.newtonmethod = s.NEWTON;
  kgrunfiles.progid = pad(s.pnv, 70);
  kgrunfiles.cansimulate = dvinc1::PGDSIM;
  kgrunfiles.dodisplays = flag(1) ? 1 : 0;
  kgrunfiles.isslave = mslave::isslave;
  kgrunfiles.thisslavekmstsl = mslave::thisslavekmstsl;
  kgrunfiles.thisslaveoutputfile = mslave::thisslaveoutputfile;
  kgrunfiles.thisslaveslcinfofile = mslave::thisslaveslcinfofile;
  kgrunfiles.thisslavepwkfile = mslave::thisslavepwkfile;
  kgrunfiles.thisslaveiwkfile = mslave::thisslaveiwkfile;
  kgrunfiles.thisslavepnsfile = mslave::thisslavepnsfile;
  kgrunfiles.thisslaveensfile = mslave::thisslaveensfile;
  kgrunfiles.thisslavesbtfile = mslave::thisslavesbtfile;
  kgrunfiles.wrsvi = s.WANTSVI;
  kgrunfiles.cplog7 = s.CPNOACC;
  kgrunfiles.nzshm = s.set.nzshm;
  kgrunfiles.csshm = s.set.csshm;
  // The low-memory choice of the generated program that keeps the equations on their work file.
  kgrunfiles.ewkmodelflag = s.h.flag(9) ? 1 : 0;
  // Newton errors reported at the start need the equations; reported later, the Interval Work
  // file keeps the coefficients between the simulation and the report.
  kgrunfiles.newtrptlog1 = s.set.newtrptlog[0];
  kgrunfiles.newtrptlog3 = s.set.newtrptlog[2];
  // A step of the approximate run that is redone starts its subtotal columns from the step's
  // own: they are kept on the Current step subtotals work file when the subtotals are done on
  // the approximate run and steps may be redone.
  const bool keep_step_subtotals =
      s.CPTWORUNS != 0 && s.CPSUBTOTAPPROX != 0 && dvinc5::NSUBTO > 0 && cplog5_redo_steps() != 0;
  kgrunfiles.wantcss = keep_step_subtotals ? 1 : 0;
  kgondf(s.scl, s.sim, E);
  up();
  // "equations file = ..." asks for a new Equations file.
  s.SVEF = kgrunfiles.neweqfile;
  // "method = newton ;" turns Newton's method on here.
  s.NEWTON = s.sim.newtonmethod;
  // The CND work file carries the retained lists from the top of the Solution file to the result
  // writers.
  kgmemwf::cndwkfil = kgrunfiles.cndwkfil;
  ovprogram::minsubint = s.sim.minsubint;
  ovprogram::minsubfails = s.sim.minsubfails;
  s.EXTRAP = s.sim.extrapolating;
  s.UDCWANTED = kgrunfiles.wantudc != 0 || s.cl.udc != 0 ? 1 : 0;
  s.WANTCVL = kgrunfiles.wrcvl;
  dvinc1::METHOD = pad(s.sim.method, 6).substr(0, 6);
}

void post_simulation(RunState& s) {
  bool pgdoraveraz = false;
  for (std::int32_t k = 1; k <= dvinc5::NUMIG; ++k)
    if (trim(dvinc5::IGRAVERAZ(k)) == "y") pgdoraveraz = true;
  if (pgdoraveraz && (s.PGDSIM0 == 0 || dvinc1::PGDSIM == 0)) {
    const bool noeq = s.PGDSIM0 == 0;
    ovtog('t', 0, R"(\n %s)",
          noeq ? R"(\n    There are no EQUATIONs or UPDATEs so the raveraz)"
               : R"(\n    Are not doing a simulation so the raveraz)",
          R"(\n     statements will be ignored.)", "%%WARNING. ", "", "", 0, 0, 0.0f, 0.0f, E);
    up();
    ovwrn("in", 1);
    E = noeq ? "W-Raveraz actions will be ignored (no Eq etc)"
             : "W-Raveraz actions will be ignored (not doing sim)";
    pgdoraveraz = false;
  }
  bool doraveraz = pgdoraveraz && kgclospluszeros == 0 && kganalpolclosure == 0;
  if (pgdoraveraz && s.WRITEUD == 0) {
    ovto2c(R"(\n \%\% Cannot do raveraz statements since you are %t.)",
           R"(  [Remove "nud = yes ;" from your Command file if %t.])", "not writing updated data",
           "it is there", E);
    up();
    own("E-Must do updated data for raveraz statements");
  }
  if (pgdoraveraz && USOEBC() != 0) {
    for (std::int32_t k = 1; k <= dvinc5::NUMST; ++k) {
      if (trim(dvinc5::STRAVERAZ(k)) != "y") continue;
      ovto2c(R"(\n \%\% Sorry, you cannot start from Equations %t)",
             R"(\n   since there are raveraz sets in the model.\n)", "and BCV files", " ", E);
      up();
      own("E-Using Eq,SLC not allowed with raveraz sets");
    }
  }
  if (s.cl.nps != 0) {
    s.NORAVERAZ = 1;
    ovto("[Raveraz processing suppressed (from command line)]", E);
    up();
  }
  if (s.NORAVERAZ != 0) doraveraz = false;
  psimmod1::DORAVERAZPASS1 = doraveraz;
  psimmod1::DORAVERAZPASS3 = doraveraz;
  s.DORAVERAZ = doraveraz;
  s.PGDORAVERAZ = pgdoraveraz;
}

void information(std::string_view why) {
  ovtog('t', 0, R"(\n \%\% INFORMATION. Ignoring servants statement in Command)", why, R"(\x)",
        " [Will not be a master.]", "", "", 0, 0, 0.0f, 0.0f, E);
  up();
  mslave::ismaster = 0;
}

void master_decision(RunState& s) {
  if (mslave::ismaster == 0) return;
  s.MASTERJUMP = false;
  s.MASTERJUMPSTO = std::string(10, ' ');
  if (dvinc1::PGDSIM == 0) return information(" file since are not doing a simulation. %t");
  if (NMSTSL() == 1) return information(R"( file since only doing 1 multi-step calculation.\n  %t)");
  if (kgmemwf::NZSHM || kgmemwf::CSSHM || s.set.nzshm != 0 || s.set.csshm != 0) {
    ovto2(R"(\n \%\% INFORMATION. Ignoring servants statement in Command)",
          " file since are sharing memory. [Will not be a master.]", " ", " ", 0, 0, E);
    up();
    mslave::ismaster = 0;
    return;
  }
  if (USOEBC() != 0) own("E-Cannot be a master since are using existing EQ/BCV files");
  if (dvcomp::NUMCP > 0 && s.DOAPPROX == 0)
    own("E-Not be master. Are complementarities but not doing approx run");
  if (dvcomp::NUMCP > 0 && s.CPNOACC != 0)
    own("E-Not a master. Complementarities but not doing accurate run");
  if (dvcomp::NUMCP > 0 && dvinc5::NSUBTO > 0 && s.CPSUBTOTAPPROX == 0) {
    ovto2c(R"(\n \%\% Cannot be a master. There are complementarities %t)",
           R"(\n   but you are not doing subtotals on the %t.\n)", "and subtotals", "approximate run", E);
    up();
    own("E-When a master, complement subtots must be done on approx run");
  }
  const std::int32_t n = NMSTSL();
  if (n == 2 && mslave::numberslaves == 2) {
    mslave::numberslaves = 1;
    ovto1(" [Will only use one servant since only doing 2 %t.]", "multi-step calculations", 0, E);
    up();
  }
  for (std::int32_t k = 1; k <= 3; ++k) mslave::dokmstslbyslave(k) = 0;
  // Debug option 145: a servant does the first calculation of two or three.
  const bool d145 = kgdebg::DEBG(145) != 0;
  if (mslave::numberslaves == 1) {
    mslave::dokmstslbyslave(d145 ? n - 1 : n) = 1;
  } else {
    mslave::dokmstslbyslave(d145 ? 1 : 2) = 1;
    mslave::dokmstslbyslave(d145 ? 2 : 3) = 1;
  }
  for (std::int32_t k = 1; k <= 3; ++k)
    mslave::slavekmstsl(k) = mslave::dokmstslbyslave(k) != 0 ? k : 0;
  mslave::masterslavefilenames("kg", trim(kgrunfiles.slnname), E);
  up();
  for (std::int32_t k = 1; k <= 3; ++k) {
    if (mslave::dokmstslbyslave(k) == 0) continue;
    // Recorded as made by this run, so that the end of the run removes it again.
    mslave::mastermakeslaveworkdir(k, E);
    up();
  }
}

void newton_and_levels(RunState& s) {
  // The levels values are worked out whenever the run simulates a model with a levels form;
  // "levels results = no" only keeps them off the Solution file.
  const bool levels = s.DOLEVL && dvinc1::PGDSIM != 0;
  bool haslev = false;
  for (std::int32_t k = 1; k <= dvinc1::NUMVC && levels && !haslev; ++k)
    if (dvinc1::VCLEV(k) != 0) haslev = true;
  if (levels && haslev && USOEBC() != 0 && s.LEVRESWANTED != 0) {
    ovto1(R"(\n Levels results will not be available since are\n%s.)",
          " starting from existing Equations and BCV files", 0, E);
    up();
  }
  s.DOLEVL = levels && haslev && USOEBC() == 0;
  if (dvinc1::PGDSIM == 0) s.CPTWORUNS = 0;
  phase_state.CPTWORUNS0 = s.CPTWORUNS;
  delnewtl::word1 = 0;
  delnewti::word1 = -1;
  if (s.DOSIM != 0) {
    std::int32_t found = 0, pos = 0;
    gicfd("$del_Newton", dvinc1::MMNVC,
          NamesIn{std::span<const std::string>(dvinc1::VCNAM.data(), static_cast<std::size_t>(dvinc1::VCNAM.size())), 12}, 1, dvinc1::NUMVC, found, pos, E);
    up();
    if (found != 0) {
      delnewtl::word1 = 1;
      delnewti::word1 = pos;
    }
  }
  if (delnewtl::word1 == 0) {
    if (s.NEWTON != 0) {
      ovto2(R"(\n \%\% The Newton variable "$del_Newton" is not %s.)",
            R"(\n   Did you use option NWT when you ran KALTOR?)", "in the model", " ", 0, 0, E);
      up();
      ovmanref::manreftt("ovd3.7.5", "[See section 7.5 of OVD-3.]", E);
      up();
      own("E-Newton variable not found");
    }
    for (std::size_t k = 0; k < 4; ++k) s.set.newtrptlog[k] = 0;
  }
  if (s.set.newtrptlog[2] != 0) psimmod1::DORAVERAZPASS1 = true;
}

// What the phases of a pass take from the set-up.
void hand_to_phases(const RunState& s) {
  PhaseState& p = phase_state;
  p.CLOSURE = s.CLOSURE != 0;
  p.SHOCKSNEEDCOEFFS = s.SHOCKSNEEDCOEFFS != 0;
  p.HASEXS = s.extrastatements;
  p.dolevl = s.DOLEVL;
  p.DOSLC = kgslc1_unit() != 0;
  p.AVCWANTED = kgrunfiles.wantavc != 0;
  p.newtrpt3 = s.set.newtrptlog[2] != 0;
  p.delnewtl1 = delnewtl::word1 != 0;
  p.SCALEEQS = s.sim.scaleeqs != 0;
  p.dorav1 = psimmod1::DORAVERAZPASS1;
  p.dorav2 = s.DORAVERAZ;
  p.dorav3 = psimmod1::DORAVERAZPASS3;
  p.doraveraz = s.DORAVERAZ;
  p.axsname = trim(s.xsstem);
  p.axtname = trim(s.xtstem);
  p.LIKESERV1 = s.cl.likeserv1;
  p.LIKESERV2 = s.cl.likeserv2;
  p.cpch2 = cpch2.empty() ? ' ' : cpch2_subtotal();
  p.approx_subtotal_file = kgrunfiles.cssopen != 0;
  p.CSIFLUD = s.cl.csiflud != 0;
  p.CSIFLUDKSINT = s.cl.csifludksint;
  p.CSIFLUDKMSTSL = s.cl.csifludkmstsl;
  p.CSIFLUDDONE = false;
  p.CSIFLUDEXSISET = s.cl.csifludexsiset != 0;
  p.CSIFLUDEXSI = s.cl.csifludexsi;
  p.CSIFLUDEXSIDONE = false;
  p.aaflsi = s.cl.aaflsi;
  p.aaflsin = s.cl.aaflsivalue;
  p.aaflsiused = 0;
  p.aaflsia = s.cl.aaflsia;
  p.aaflsian = s.cl.aaflsiavalue;
  p.aafllast = s.cl.aafllast;
  p.aafllastused = 0;
  p.SZENDN = false;
  p.SHDONE = false;
  p.CLPLACE = p.SHPLACE = p.CURPLACE = "1 ";
  p.CLPLACENO = p.SHPLACENO = p.CURPLACENO = 0;
}

}  // namespace

void run_setup(RunState& s) {
  S = &s;
  kgtem(dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, s.el2un, E);
  up();
  actions(s);
  method_and_files(s);
  post_simulation(s);
  master_decision(s);
  if (s.UDCWANTED != 0) psimmod1::DORAVERAZPASS1 = true;
  dvinc5::DMSTSL = NMSTSL();
  cpch1 = dvinc1::METHOD;
  cpin1_nmstsl() = NMSTSL();
  if (dvinc1::PGDSIM != 0)
    for (std::size_t k = 0; k < 3; ++k) cpin1(k + 2) = dvinc5::mstsl[k];
  AUTAC0() = AUTOACC();
  s.PNSOPENKEPT = kglg1_pns_open();
  s.ENSOPENKEPT = kglg1_ens_open();
  if (dvinc1::PGDSIM != 0) {
    ovwiacs("i", kgun1_slnun(), 0, E);
    up();
  }
  if (dvinc5::NUMIG > s.NUMIG0 && USOEBC() != 0) {
    ovto1(R"(\n Using existing BCV file is not compatible with\n%s)",
          "  extra KALTOR-like statements on Command file.", 0, E);
    up();
    own("E-BCV and extra statements not compatible");
  }
  if (AUTOACC() != 0) {
    // The four low-memory choices are LOWMEM, the shared-memory choice and program flags 9 and
    // 13; the final updates are those of the run ("nud = yes ;" switches them off). Existing
    // Equations and BCV files do not clash with automatic accuracy.
    kgcaa(s.NEWTON, flag(7) ? 1 : 0, dvinc1::SCSHM, flag(9) ? 1 : 0, flag(13) ? 1 : 0, s.WRITEUD,
          s.SUPOPT, s.SSLOPT, E);
    up();
  }
  newton_and_levels(s);
  if (mslave::isslave != 0) {
    std::int32_t ks = 0, ksa = 0, lhsnz1 = 0, use48 = s.USEMA48, z = 0, z1 = 0, z2 = 0, cp = 0,
                 psp1 = 0;
    double fb = 0.0, fl = 0.0, fe = 0.0;
    mslave::kgrjsl("psp1", dvinc1::TOTROW, ks, ksa, fb, fl, fe, lhsnz1, use48, z, z1, z2, cp,
                   psp1, s.XT, E);
    up();
    psimmod1::DORAVERAZPASS1 = psp1 != 0;
  }
  s.SUI = s.opts.saveupdinit;
  s.SUIASKED = s.SUI;
  if (psimmod1::DORAVERAZPASS1) s.SUI = 1;
  kgdatafiles::isslave = mslave::isslave != 0;
  kgdatafiles::thisslavekmstsl = mslave::thisslavekmstsl;
  kgdatafiles::doraverazpass1 = psimmod1::DORAVERAZPASS1;
  {
    using namespace dvinc5;
    s.FIUPD = s.SUI != 0;
    bool fiupdrpt = s.SUIASKED != 0;
    std::string fiupnam(512, ' ');
    kgoadf(MMNFL, NUMFL, AFN, AFS, kgun1_rdun(), kgun1_wrun(), kgun1_axtun(), flag(3), s.WRITEUD != 0,
           flag(8), dvinc1::PGDSIM != 0, USOEBC() != 0, 3, NMSTSL(), dvinc5::mstsl,
           s.sim.method, s.pnv, s.LFNORD, s.LFNOWR, s.LFFOWR, FLRLS, ovcm::mmcmch, ovcm::cmch,
           ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, FLSM, FLTYP, FLSTAT, FLFM, FLLNAM,
           FLANAM, FLUDST, FLNTRU, FLTEMPCOPY, flag(10), flag(11), NSUBINT(), AUTOACC() != 0,
           flag(13), s.FIUPD, fiupdrpt, fiupnam, flag(12), E);
    up();
    // Every file the run reads is known now: the start-up's LOG may take its name.
    ovpendinglog::settle(E);
    up();
    // Starting from Equations and BCV files names no original file, so the post-simulation job
    // has nothing to read for a header-array file that the simulation does not update: refuse
    // the run now rather than fail on the blank name after the simulation.
    if (psimmod1::DORAVERAZPASS1 && USOEBC() != 0)
      for (std::int32_t i = 1; i <= NUMFL; ++i) {
        const std::string typ = trim(FLTYP(i));
        if (FLSM(i) == 0 || (typ != "old" && typ != "wuv") || trim(FLFM(i)) != "h") continue;
        if (!trim(AFN(i, trim(FLUDST(i)) == "y" ? 2 : 1)).empty()) continue;
        ovto2(R"(\n \%\% Nothing on data file with logical name '%t' is %s.)",
              R"(\n Consequently, at present you cannot carry out this)", trim(FLLNAM(i)), "updated", 0, 0,
              E);
        ovto2(R"(  simulation starting from existing Equations and BCV files.)",
              R"(\n Please re-run this starting from the original data\n%s)",
              "  files (rather than from the Equations/BCV files).", "", 0, 0, E);
        up();
        own("E-Must start from original data");
      }
    // The update writes the FORMULA(INITIAL) data into this file, the post-simulation job's end
    // deletes it again; a model without FORMULA(INITIAL)s has no such file to write.
    s.SUI = s.FIUPD ? 1 : 0;
    s.SUIFIL = pad(trim(fiupnam), 512);
    s.RDUN = kgun1_rdun();
    s.WRUN = kgun1_wrun();
    // The Display file must not take the name of a file the data files were connected to.
    kgntds_run(NUMFL, E);
    up();
  }
  // Sharing as the run settings left it: they clear a sharing that has nothing to share.
  kgsnz("kg", s.USEMA48, s.set.kg48or, kgmemwf::NZSHM ? 1 : 0, kgstmnz_mmnz(), kgstmnz_mmnz1(), kgstmnz_mmnz2(), E);
  up();
  kgirwa(E);
  up();
  if (s.DOSIM != 0)
    for (std::int32_t k = 1; k <= dvinc1::NUMVC; ++k) dvinc1::SMND(k) = "y";
  for (std::int32_t k = 1; k <= dvinc1::NUMRD; ++k) dvinc1::RDTXOR(k) = " ";
  ovseha("off", E);
  up();
  ovtlg(s.TMPLOG, s.KEEPTMPLOG, E);
  up();
  s.fx.before_tlg = false;
  ovseha("on", E);
  up();
  s.MAXKMSTSL = NMSTSL() + 1;
  if (s.DOSIM == 0 || dvinc1::PGDSIM == 0) {
    s.MAXKMSTSL = 1;
    s.EXTRAP = 0;
  }
  if (NSUBINT() > 1 && (s.SSLOPT != 'n' || s.SUPOPT != 'n')) {
    ovto2c(R"(\n \%\% Options SSL and SUP %t)", "   allowed when you have more than one subinterval.",
           "are not", " ", E);
    ovmanref::manreftt("ovd3.7.7.1", "[See section 7.7.1 of OVD-3.]", E);
    up();
    own("E-SSL/SUP incompatible with more than one subinterval");
  }
  if (NMSTSL() == 1) {
    s.SSLOPT = 'n';
    s.SUPOPT = 'n';
  }
  if (AUTOACC() != 0) {
    s.FRACSIZE = 1.0 / NSUBINT();
    s.FRACDONE = 0.0;
    s.FRACEND = s.FRACSIZE;
  }
  KSINT() = 0;
  s.NTRIES = 0;
  s.LATERSEL = false;
  hand_to_phases(s);
}

}  // namespace nolvar_program
