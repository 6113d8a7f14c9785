/*
 * Takes a generated program from the first values of its shared records to filled model tables and
 * a settled subtotal count. The steps run in this order: the command line, the Command file and
 * run options, the model tables, then the subtotals, and each uses what the ones before left in
 * ProgramRun and in the library's own records. Library calls report through the single error text
 * E, and the up that follows a call ends the run if that text shows a failure. The servant
 * settings and the subtotal count take an error text as an argument and return on failure, so
 * their caller has to test it.
 */
#include "program/program_startup.h"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <vector>
#include <string>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/debug_options.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/reader.h"
#include "cmdfile/words.h"
#include "messages/clock.h"
#include "messages/debug.h"
#include "messages/formatter.h"
#include "closure/closure_records.h"
#include "messages/lines.h"
#include "messages/ossvc.h"
#include "messages/aux_identity.h"
#include "messages/reports.h"
#include "messages/run_variables.h"
#include "messages/runcontrol.h"
#include "messages/startup.h"
#include "messages/status.h"
#include "multistep/complementarity_tolerance.h"
#include "results/coefficient_values.h"
#include "results/run_state.h"
#include "results/write_types.h"
#include "servants/mslave.h"
#include "solve/step_records.h"
#include "statements/action_records.h"
#include "statements/element_file.h"
#include "parser/extra_checking.h"
#include "parser/write_statements.h"
#include "statements/extra_counts.h"
#include "tables/aux_files.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/startup_settings.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

namespace {

// A reference, not a copy: a text put here by a library call is the one the fatal exit and the
// rest of the main program see.
std::string& E = ovmain1::errmes;

// Goes after a library call, before anything relies on its result. It tests the error text first
// and a signalled end of the run second, so a failure is reported as passed up even when a signal
// is also waiting.
void up(ProgramRun& r) {
  if (failed(E)) program_fatal_exit(FailureKind::passed_up, r.fx, E);
  program_end_if_signalled(r.fx, E);
}
// For a condition the main program itself refuses. The text replaces whatever E held and is padded
// to 70 characters; control does not come back, so callers need no return after it.
[[noreturn]] void own(ProgramRun& r, std::string_view text) {
  E = pad(text, 70);
  program_fatal_exit(FailureKind::own, r.fx, E);
}
[[noreturn]] void internal(ProgramRun& r, std::string_view text) {
  E = pad(text, 70);
  program_fatal_exit(FailureKind::internal, r.fx, E);
}

// ---------------------------------------------------------------------------------------------
// Start-up and the command line.

void starting_values(ProgramRun& r) {
  kgbas1::ISKGPROG = 1;
  kgbas1::ISDRAVIK = 0;
  e2wk[2] = 0;
  kgipfl();
  rdti[1] = 0;
  e2wk[1] = 1;
  pnnz2::word1 = 1;
  pnnz2::word2 = 1;
  kgincf::init_flag = 1;
  kgincf::init_value = 0.0f;
  kgraveraz1 = {};
  psimmod1::DORAVERAZPASS1 = false;
  psimmod1::DORAVERAZPASS3 = false;
  kgslc2_noslc() = 0;
  // Parameters 1 to 9 get a blank text of 512 characters and a cleared flag. Entry 0 has its flag
  // cleared after the loop, and its text is not touched here.
  for (std::size_t k = 1; k <= 9; ++k) {
    kgbas1::cmfparam[k] = std::string(512, ' ');
    kgbas1::cmfparamset[k] = 0;
  }
  kgbas1::cmfparamset[0] = 0;
  // Set before ovstrt and read_program_options run, so the program's own word limit is in place
  // when they are called.
  ovbas1::pgmaxotherwordscommandline = r.id.maxwords;
}

}  // namespace

void program_command_line(ProgramRun& r) {
  // Has to come first: ovstrt and the option reader run on the shared records this sets.
  starting_values(r);
  ovstrt(r.id.identification, 0, r.id.progid, r.id.version, E);
  if (failed(E)) {
    // Set before the exit is called, so that the exit can tell a failed library start from a later
    // failure.
    r.fx.startfailed = true;
    program_fatal_exit(FailureKind::passed_up, r.fx, E);
  }
  // The starting kind is passed_up; whatever read_program_options leaves in it decides how its
  // failure is reported, which is why up is not used for that call.
  FailureKind kind = FailureKind::passed_up;
  read_program_options(r.cl, kind, E, r.id.axsversion == auxid::axs_version_quilma);
  // Copied before the failure test, so the fatal exit has the log choice even when another option
  // on the command line was refused.
  r.fx.logoption = r.cl.logoption != 0;
  if (failed(E)) program_fatal_exit(kind, r.fx, E);
  pivot_reuse_notices(E);
  up(r);
}

// ---------------------------------------------------------------------------------------------
// The Command file and the run options.

void servant_display_settings(ProgramRun& r, std::string& errmes) {
  if (mslave::isslave != 0) {
    // cplog1a: a servant never holds back a write for an accurate run that has yet to give its
    // first files.
    kgcplog::written = true;
    // The note is written only when a setting is really being changed; a servant that had no
    // displays at all steps says nothing.
    if (r.opts.dwsdisp != 0) {
      r.opts.dwsdisp = 0;
      ovto2(R"(\n [This servant program will not do Displays at all steps)",
            R"(\n   though the master program will do so for steps %t.])", "it carries out", " ", 0,
            0, errmes);
      if (failed(errmes)) return;
      // The first note leaves its bracket open. With terminal writes on, the second note goes on
      // to say they still happen at all steps; otherwise a blank text follows it.
      if (r.opts.dwsterm != 0)
        ovto2(" [However this program will do writes to the terminal",
              R"(\n  for all steps it carries out.]\n)", " ", " ", 0, 0, errmes);
      else
        ovto(" ", errmes);
      if (failed(errmes)) return;
    }
    // Cleared for a servant whether or not the displays were changed. A failed note returns before
    // this line, and program_command_file then ends the run.
    r.set.cpapprox = 0;
  }
}

void program_command_file(ProgramRun& r) {
  // Must precede kgcop, which is handed the whole options record.
  r.opts.templog = r.cl.templog;
  kgcop(r.id.caller, r.opts, r.id.identification, kgdebg::NDEBG, kgdebg::DEBG, E);
  up(r);
  // This flag decides every later Command-file step, here and in program_model_tables.
  r.cmfinuse = r.opts.iscmdf;
  if (ovcm::olderrelease != 0) {
    // The older release has no Command-file parameters and no new Command file: its reader takes
    // the statements from the Command file's own unit, still open, and closes it when done.
    ovcm::cmfunit = r.cmfinuse != 0 ? r.opts.cmfunit : 0;
    if (r.cmfinuse != 0) kgbas1::origcmfname = ovbas1::cmdfil;
  } else if (r.cmfinuse != 0) {
    // Saved before cmdfil can be replaced below, so the name the user gave stays available after a
    // new Command file takes over.
    kgbas1::origcmfname = ovbas1::cmdfil;
    // The file is closed, and kept, before kgrwcmf is given it by name.
    clseq(r.opts.cmfunit, "keep", E);
    up(r);
    std::string newname;
    kgrwcmf(trim(ovbas1::cmdfil), newname, E);
    up(r);
    if (kgbas1::newcmffilewritten != 0) ovbas1::cmdfil = pad(trim(newname), 512);
  } else if (kgbas1::newcmfsetcommandline != 0) {
    ovtog('t', 0, R"(\n \%\%WARNING. Command line option -newcmf= ignored\n%t.)", R"(\x)",
          R"(\x)", "   since no Command file being used here", "", "", 0, 0, 0.0f, 0.0f, E);
    up(r);
    ovwrn("in", 1);
    E = "W-NEWCMF= on command line ignored";
  }
  if (r.opts.newton != 0) {
    kgnewton::newtl[0] = 1;
    kgnewton::newtl[1] = 1;
  }
  ovrpt(r.reportused, r.reportunit, E);
  up(r);
  // This call with sizes 1 and 1 is made with or without a Command file. With one, kgrcmf runs
  // twice: the allocation between the two calls takes its sizes from ncm and cmst[0] as they stand
  // after the first, so the order of the three calls must stay.
  ovcm::ovalcm("p", 1, 1, E);
  up(r);
  if (r.cmfinuse != 0) {
    kgrcmf(1, E);
    up(r);
    // An empty cmst has no entry 0 to read, so a size of 1 is used instead.
    ovcm::ovalcm("d", ovcm::ncm, ovcm::cmst.empty() ? 1 : ovcm::cmst[0], E);
    up(r);
    kgrcmf(0, E);
    up(r);
    cmdbop(ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, kgdebg::NDEBG,
           kgdebg::DEBG, E);
    up(r);
  }
  // Debug option 95: report the memory in use.
  if (kgdebg::DEBG(95) != 0) {
    float amount = 0.0f;
    ovhmem("at the start", amount, E);
    up(r);
  }
  kgcexs(r.cmfinuse, r.extra, std::span<const std::int32_t>(kgdebg::DEBG.data(), kgdebg::NDEBG), E);
  up(r);
  kgprei_has_prelim() = 1;
  PRELIM() = 0;
  kgprei_pools_placed() = 0;
  kgtpei_prelim_positions() = 1;
  kgtpei_prelim_sizes() = 1;
  kgtpsi_prelim() = 1;
  // Both stems start from the program's own auxstem but are passed as two variables, so the
  // Statement and Table files can end up with different stems. The values after kgoaxf are the
  // ones kept in the run.
  std::string xsstem = r.id.auxstem;
  std::string xtstem = xsstem;
  std::int32_t xsop = 0, xtop = 0;
  kgoaxf(r.id.caller, xsstem, xtstem, kgun1_axsun(), kgun1_axtun(), xsop, xtop, r.cmfinuse, E);
  up(r);
  r.xsstem = xsstem;
  r.xtstem = xtstem;
  kglg1_axs_open() = xsop;
  kglg1_axt_open() = xtop;
  kgipnv(r.id.caller, r.id.identification, kgun1_axtun(), r.pnv, E);
  up(r);
  if (r.cmfinuse != 0) {
    // The servant facts and the command line's server settings go into the settings record before
    // kgopcf reads the options; the master settings are copied back to mslave once it has
    // succeeded.
    r.set.isslave = mslave::isslave;
    r.set.slavelogfile = pad(trim(mslave::thisslavelogfile), 512);
    r.set.servcml = r.cl.serv;
    r.set.servcmlnum = r.cl.servnumber;
    kgopcf(r.id.caller, r.opts, r.set, r.id.identification, E);
    up(r);
    mslave::ismaster = r.set.ismaster;
    mslave::numberslaves = r.set.numberslaves;
    mslave::maxnumberslaves = r.set.maxnumberslaves;
    // "initialise coefficients =": the value every new value pool starts with.
    kgincf::init_flag = r.set.initcoefflag;
    kgincf::init_value = r.set.initcoefvalue;
  }
  // The command-line switches are applied after kgopcf, so they win over what the Command file
  // asked for.
  if (r.cl.tr != 0) {
    r.set.lutranspose = 1;
    ovto("[Will LU decompose transpose (command line)]", E);
    up(r);
  }
  if (r.cl.shm != 0) {
    r.set.nzshm = 1;
    ovto("[Will share memory (command line)]", E);
    up(r);
  }
  if (r.cl.nrp != 0) {
    REUSEPIV() = 0;
    ovto("[Will not reuse pivots (command line)]", E);
    up(r);
  }
  if (r.cl.m28 != 0) {
    r.opts.usema48 = 0;
    ovto("[Will use MA28 (command line)]", E);
    up(r);
  }
  if (r.cl.nosim != 0) {
    r.opts.nosim = 1;
    ovto("[Not doing a simulation (command line)]", E);
    up(r);
  }
  // Tested after both sources of options are merged, so a transpose asked for in one place and
  // MA28 in the other are still caught together. For example, lutranspose 1 from the options with
  // m28 on the command line gives usema48 0 and ends the run.
  if (r.set.lutranspose != 0 && r.opts.usema48 == 0) {
    ovto2(R"(\n \%\% Sorry. You cannot LU decompose the tranpose %t)",
          R"(\n   when using the MA28 routines.)", "of the LHS Matrix", " ", 0, 0, E);
    up(r);
    own(r, "E-Cannot LU decomp tranpose if using MA28");
  }
  std::int32_t machf = 6;
  ovbnf1("machf", machf, E);
  up(r);
  // Holds reqf within 0 to machf. With machf at 6, a request of 9 becomes 6 and one of -1 becomes
  // 0.
  if (dvinc1::reqf < 0) dvinc1::reqf = 0;
  if (dvinc1::reqf > machf) dvinc1::reqf = machf;
  ovsetwritetypes();
  servant_display_settings(r, E);
  up(r);
  // Worked out after the servant settings and the run options are final; program_model_tables
  // passes it to kgraxs and program_subtotals tests it.
  r.approxrun = mslave::isslave == 0 && r.set.cpapprox != 0 ? 1 : 0;
  ovsrnd(kgun1_axtun(), r.set.randstart, E);
  up(r);
  ovcpu(r.cpustart, E);
  up(r);
}

void program_model_tables(ProgramRun& r) {
  // The header comes first because the table sizes, the flags and the creation time used below are
  // taken from it.
  kgraxs(kgun1_axsun(), r.id.axsversion, r.h, r.approxrun, E);
  up(r);
  // With no equations or no variables the three flags are turned off, whatever the options asked.
  if (dvinc1::NUMEQ == 0 || dvinc1::NUMVC == 0) {
    r.set.cliflag = 0;
    r.set.sviflag = 0;
    r.set.cifflag = 0;
  }
  // Allocation is tried only when the sizes fit; the one up below serves both calls.
  if (ovtables::table_sizes_fit(r.h, kgun1_axtun(), E))
    ovtables::allocate_model_tables(r.h, r.extra, kgdebg::DEBG(165) != 0, E);
  up(r);
  // CSPOS must not be allocated yet; finding it so ends the run with the same error number as
  // running out of memory for it.
  if (dvinc1::CSPOS.allocated()) {
    ovaerr(5014, E);
    program_fatal_exit(FailureKind::own, r.fx, E);
  }
  try {
    // At least one entry is allocated, even when MMNCS is 0. A failed allocation is caught and
    // turned into the fatal exit, so no exception leaves the start-up.
    dvinc1::CSPOS.adopt(std::vector<std::int32_t>(static_cast<std::size_t>(std::max(dvinc1::MMNCS, 1))),
                        {std::max(dvinc1::MMNCS, 1)});
  } catch (const std::bad_alloc&) {
    ovaerr(5014, E);
    program_fatal_exit(FailureKind::own, r.fx, E);
  }
  kgiafs(E);
  up(r);
  // kgwacv tests the open word before it writes solution coefficients, so both words must start at
  // 0.
  kgslc1_open() = 0;
  kgslc1_kept() = 0;
  r.fx.files_set_up = true;
  // Off while the tables are read, and on again after kgrfe.
  ovseha("off", E);
  up(r);
  std::string axttime(40, ' ');
  // Debug option 26: no check of the Auxiliary files' creation times.
  if (kgdebg::DEBG(26) == 0) {
    kgcaxd(r.id.caller, r.h.created, axttime, kgun1_axtun(), pad(r.id.generated, 40), E);
    up(r);
  }
  kgcgrn(kgun1_axtun(), E);
  up(r);
  // Flag 7 is refused outright. Otherwise flag 2 requires flags 4 and 14 on and flags 6, 9 and 13
  // off; any other mix counts as a fault of the program, not of the user.
  if (r.h.flag(7)) {
    own(r, "E-LOWMEM and RUNTSS incompatible");
  } else if (r.h.flag(2)) {
    if (r.h.flag(9) || r.h.flag(13) || r.h.flag(6) || !r.h.flag(14) || !r.h.flag(4))
      internal(r, "E-Program flag inconsistency");
  }
  dvinc1::zdzval = 0.0f;
  dvinc1::ndzval = 0.0f;
  CLOSONLY() = 0;
  kgrxt0(kgun1_axtun(), E);
  up(r);
  std::string created(40, ' ');
  // A program of the older release reads the older table file.
  kgrxt1(kgun1_axtun(), r.id.caller, created, r.h.flag(2), r.h.flag(5) ? 1 : 0, r.nucs, E,
         r.id.axsversion == auxid::axs_version_quilma);
  up(r);
  kgrxmf(kgun1_axtun(), E);
  up(r);
  if (r.h.flag(2) || r.h.flag(6)) {
    kgrxt2(kgun1_axtun(), r.id.caller, r.h.flag(2), r.h.flag(5) ? 1 : 0, r.h.ncsmvc, E);
    up(r);
  }
  dvinc3::kgaiinsvsk("p", 1, 1, E);
  up(r);
  // A simulating program reads the tolerance statements whatever its model, so that one naming a
  // complementarity the model does not have is refused; the formula-only programs only when their
  // model has complementarities.
  if (dvcomp::NUMCP > 0 || r.h.flag(5)) {
    kgcpbt(r.cmfinuse != 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, E);
    up(r);
  }
  kgrfe(kgun1_axtun(), dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, r.el2un,
        E);
  up(r);
  ovseha("on", E);
  up(r);
  kglg1_exs_open() = 0;
  r.extrastatements = false;
  // Extra displays are numbered after the model's own.
  klsrwdc::numds = r.h.numds;
  if (r.cmfinuse != 0) {
    using namespace dvinc5;
    // The count of logical files before the extra statements, needed below to tell the added ones
    // from the model's.
    const std::int32_t numfl0 = NUMFL;
    bool exsopen = false;
    // The extra statements append their coefficients after the model's own.
    NCSRIGUSED = 0;
    // Sums the coefficients the model's NUMIG entries already use: counts of 3 and 5 give 8.
    for (std::int32_t ig = 1; ig <= NUMIG; ++ig) NCSRIGUSED += NCSRIG(ig);
    kgpeac(kgun1_exsun(), exsopen, r.extrastatements, r.h.flag(17), r.h.ds_to_produce, r.el2un,
           E);
    kglg1_exs_open() = exsopen ? 1 : 0;
    if (failed(E)) {
      // The fixed set elements are still on their temporary file, which kgtem would delete.
      clfile(r.el2un, "delete", quiet_status{});
      up(r);
    }
    // The entry after the last subset says where a next map would begin, so one less is the length
    // in use: 41 there means 40 entries used. set_description later writes that many.
    kgtpsi_ssmp_used() = SSMPST(NUMSS + 1) - 1;
    if (NUMFL > numfl0) {
      // The entry just past the old last file is moved past the new last one before the loop
      // overwrites its place. With 3 files grown to 5, entry 4 goes to 6, then entries 4 and 5
      // become "n".
      FLUDST(NUMFL + 1) = FLUDST(numfl0 + 1);
      for (std::int32_t k = numfl0 + 1; k <= NUMFL; ++k) FLUDST(k) = "n";
    }
  }
  // Debug option 81: report the extra-statement counts.
  if (kgdebg::DEBG(81) != 0) {
    using namespace dvinc5;
    ovto2(R"(\n [NUMST=%i, MMNST=%i])", R"(\x)", " ", " ", NUMST, MMNST, E);
    ovto2(" [NUMSS=%i, MMNSS=%i]", R"(\x)", " ", " ", NUMSS, MMNSS, E);
    ovto2(" [NUMIG=%i, MMNIG=%i]", R"(\x)", " ", " ", NUMIG, MMNIG, E);
    ovto2(" [NUMFL=%i, MMNFL=%i]", R"(\x)", " ", " ", NUMFL, MMNFL, E);
    ovto2(" [NUMWR=%i, MMNWR=%i]", R"(\x)", " ", " ", NUMWR, MMNWR, E);
    ovto2(R"( [NUMTR=%i, MMNTR=%i]\n)", R"(\x)", " ", " ", NUMTR, MMNTR, E);
    up(r);
  }
}

// A blank cpch2 means no extra subtotal. With a blank choice and 2 subtotals, an approximate run
// with cplog8 set gets "f" and a count of 3; with no subtotals it stays at 0. An explicit choice
// other than "n" adds one even to a count of 0. After a failed note MMSBT is not set, so errmes
// must be tested.
void program_subtotals(const ProgramRun& r, std::string& errmes) {
  using dvinc5::NSUBTO;
  NSUBTOAC() = NSUBTO;  // the count the accurate run takes back
  cpch2 = " ";
  if (r.approxrun != 0 && r.set.cplog8 != 0) {
    const char choice = r.set.cpsubtotch;
    if (choice == 'n') {
      cpch2 = " ";
    } else if (choice != ' ') {
      cpch2 = std::string(1, choice);
    } else if (NSUBTO > 0 && r.set.cpapprox != 0) {
      cpch2 = "f";
      ovto(R"(\n (Approximate solution will be first subtotal.))", errmes);
      if (failed(errmes)) return;
    }
    if (cpch2 != " ") {
      NSUBTO += 1;
      NSUBTOAC() = NSUBTO;
    }
  }
  // Comes after the choice above so that zero is the final count for such a servant.
  if (mslave::isslave != 0 && dvcomp::NUMCP > 0) {
    NSUBTO = 0;
    NSUBTOAC() = 0;
  }
  dvinc5::MMSBT = NSUBTOAC();
}
