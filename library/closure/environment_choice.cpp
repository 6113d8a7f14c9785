/*
 * Settles which components are exogenous and which endogenous, from the Command file or in a
 * dialogue at the terminal, and then saves the result. kgen builds the tables of the condensed
 * variables, lets enini fill in the closure, copies the results back to the shared modules, and
 * calls pnesv and then pnusp. enini works through ClosureTables on the callers' arrays, where a
 * count per variable goes with packed component lists and their used lengths. An LU file whose
 * factorisation will be reused stays open on oldunit from enini until pnusp, while other closure
 * files are closed once read.
 */
#include "closure/environment_choice.h"

#include <algorithm>
#include <vector>

#include "closure/closure_editor.h"
#include "closure/closure_text.h"
#include "closure/environment_checks.h"
#include "closure/terminal_choice.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/statement_values.h"
#include "cmdfile/words.h"
#include "headerarray/identification.h"
#include "headerarray/sizes_skipping.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "multistep/complementarity_closure.h"
#include "results/solution_closure.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"
#include "utilities/prompted_names.h"
#include "utilities/strings.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"

namespace {

constexpr const char* kNone = R"(\x)";

// Where the closure comes from.
enum class Source { statements, lu, env, take, modify };

// The statement that begins with key, its word number k (from 1) and a repeated one refused.
// Returns 0 when there is none; the statement is marked as taken.
std::int32_t find_once(std::string_view key, std::string& errmes) {
  std::int32_t st = 0;
  cmgnck(key, st, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
  if (failed(errmes)) peret("ENINI", errmes);
  if (failed(errmes) || st == 0) return 0;
  // The negative start makes the second search pass over this statement, so whatever it finds is a
  // repeat. Taking abs first keeps the result negative if the mark is already there.
  ovcm::cmst[static_cast<std::size_t>(st - 1)] = -std::abs(ovcm::cmst[static_cast<std::size_t>(st - 1)]);
  std::int32_t again = 0;
  cmgnck(key, again, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
  if (failed(errmes)) {
    peret("ENINI", errmes);
    return 0;
  }
  if (again != 0) {
    cmsep("sm", again, std::abs(ovcm::cmst[static_cast<std::size_t>(again - 1)]), ovcm::mmcmch,
          ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (!failed(errmes))
      ovto2(R"(\%\% Found more than one command beginning with \n '%t')", R"(\n This should not happen.)",
            key, " ", 0, 0, errmes);
    if (failed(errmes)) peret("ENINI", errmes);
    else raise_error("ENINI", "E-Repeated command not allowed here", errmes);
    // 0 is returned for errors as well as for no statement, so the caller has to test errmes
    // before it trusts a 0.
    return 0;
  }
  return st;
}

std::string word_of(std::int32_t st, std::int32_t k, std::string& errmes) {
  std::string w(512, ' ');
  std::int32_t next = 0;
  // cmgnwc counts words from 0 and this function from 1, hence k - 1: word 4 is asked for as 3.
  cmgnwc(w, st, 1, next, k - 1, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
  return trim(w);
}

// A file name from a statement: quotes and the kind's suffix taken off.
std::string bare_name(std::string name, std::string_view suffix, std::string& errmes) {
  // Both quotes must be there before either is removed. The length test keeps a name that is a
  // single quote mark from passing as a quoted pair.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  ovomsf(name, suffix, errmes);
  return trim(name);
}

}  // namespace

// Leaves the chosen closure in t. giveup = 1 means the user stopped without one, and luinuse = 1
// means oldunit is still open on an accepted LU file. Errors come back in errmes, which the caller
// must test before using these flags.
void enini(std::string_view caller, ClosureTables& t, std::span<std::int32_t> colbfc,
           std::int32_t totrow, std::string_view modid, std::string_view model, std::int32_t vers,
           std::int32_t oldunit, std::string_view envsuf, std::string_view lusuf,
           std::string_view slnsuf, bool luusable, std::int32_t& giveup, std::int32_t& luinuse,
           std::span<std::string> ovname, std::span<std::int32_t> oncomp, std::string& oldname,
           std::int32_t& modifyenv, const ClosureStatementReader& rd, std::string& errmes) {
  constexpr std::string_view me = "ENINI";
  if (caller != "kg" && caller != "dv" && caller != "pn")
    return raise_internal(me, "E-Unexpected CALLER: " + std::string(caller), errmes);
  giveup = 0;
  luinuse = 0;
  modifyenv = 0;
  oldname = std::string(512, ' ');
  std::int32_t cmdf = 0, rec = 0, full = 0;
  ovcmdf(cmdf, errmes);
  if (!failed(errmes)) ovrec(rec, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int64_t ncomp64 = 0;
  // Summed in 64 bits and capped, so that a very large total reaches the size check as a large
  // number and not as a wrapped negative one.
  for (std::int32_t v = 1; v <= t.numcvc; ++v) ncomp64 += t.cvcncp[static_cast<std::size_t>(v - 1)];
  const auto ncomp = static_cast<std::int32_t>(std::min<std::int64_t>(ncomp64, INT32_MAX));
  tstlei(ncomp, t.mmncol, "E 1 110", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  if (static_cast<std::int32_t>(colbfc.size()) < t.numcvc)
    return raise_internal(me, "E-COLBFC too small", errmes);
  // colbfc holds the number of components before each variable: counts 3, 1, 4 give 0, 3, 4.
  // Component i of variable v is therefore column colbfc[v - 1] + i.
  if (t.numcvc > 0) colbfc[0] = 0;
  for (std::int32_t v = 1; v < t.numcvc; ++v)
    colbfc[static_cast<std::size_t>(v)] = colbfc[static_cast<std::size_t>(v - 1)] + t.cvcncp[static_cast<std::size_t>(v - 1)];
  t.colbfc = colbfc;
  t.ncomp = ncomp;
  ovfprt(full, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The set and variable-argument tables, so that a component can be chosen by its arguments in
  // the editor and in the prompts.
  const KgSetTables sets = ovtables::run_set_tables();
  const KgVariableTable vars = ovtables::run_condensed_variables();
  // Empties the closure: no component is exogenous or endogenous and the status letters all return
  // to 'u'. The list contents may stay, because with a length of 0 they are no longer in use.
  auto clear = [&]() {
    t.sbset1->assign(static_cast<std::size_t>(std::max(t.mmncol, ncomp)), 'u');
    for (std::int32_t v = 1; v <= t.numcvc; ++v)
      t.excmp[static_cast<std::size_t>(v - 1)] = 0, t.endcmp[static_cast<std::size_t>(v - 1)] = 0;
    *t.texlst = 0;
    *t.tndlst = 0;
  };
  clear();
  // The system variables of the complementarities are fixed before any closure statement is
  // read, so that "rest endogenous" and the like leave them as they are.
  if (caller == "kg") {
    kgcpbc(0, NamesIn{dvinc1::VCNAM.span(), dvinc1::wVCNAM}, dvinc1::VCSTAT.span(), t.numcvc, t.cvcnam,
           t.cvcncp, t.excmp, t.endcmp, t.mmncol, 0, *t.sbset1, cmdf != 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }

  // Reads the closure of an old file of kind 'e', 's' or 'l'; answer "ok" or "no".
  auto read_file = [&](char kind, const std::string& given, bool factorisation, std::string& answer) {
    const char* head = kind == 'e' ? R"(\nENVIRONMENT FILE TO BE USED\n%s)"
                       : kind == 's' ? R"(\nSOLUTION FILE TO BE USED\n%s)"
                                     : R"(\nLU FILE TO BE USED\n%s)";
    // The dashes underline the heading, so each number is the length of its heading text: 27, 24
    // and 18 characters.
    const std::size_t dashes = kind == 'e' ? 27 : kind == 's' ? 24 : 18;
    ovto1(head, std::string(dashes, '-'), 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string_view suf = kind == 'e' ? envsuf : kind == 's' ? slnsuf : lusuf;
    std::string name(512, ' ');
    std::int32_t opened = 0;
    // The name from a statement is used with a Command file. At the terminal given is not passed
    // on, which is why the menu can call this with an empty one.
    if (cmdf != 0) opflps(oldunit, "old", "unformatted", given, suf, name, opened, errmes);
    else opapps(oldunit, "old", "unformatted", suf, name, opened, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Kept before the file is checked, and still set if the closure is then refused. kgen trims
    // the padding off again before it passes the name to pnesv.
    oldname = pad(trim(name), 512);
    // At the terminal an LU file may give its closure alone; the file is then read as an
    // Environment file is.
    if (cmdf == 0 && kind == 'l') {
      char bc = 'b';
      ovtog('t', 0, R"(\n Do you want to use)", R"(\n    both the closure AND LU decomposition on this file%s)",
            R"(\n               or just take the closure from this file%s)", "?  [B]", "?  [c]", " ", 0, 0,
            0.0f, 0.0f, errmes);
      if (!failed(errmes)) ansck(bc, " bc", errmes);
      if (failed(errmes)) return peret(me, errmes);
      // Anything but 'c' keeps both, so the default answer takes the factorisation as well.
      factorisation = bc != 'c';
    }
    std::string wt(2, ' ');
    std::int32_t found = 0, nv = 0;
    ovflwt("rd", oldunit, wt, errmes);
    if (!failed(errmes)) rhmdv2(oldunit, wt, "VARS", 1, found, nv, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::string fmodel(8, ' '), fmodid(60, ' ');
    std::int32_t fvers = 0, nfile = 0, maxncp = 0;
    // The readers fill one entry per file variable in all four arrays, so the shortest array sets
    // the limit.
    const auto cap = static_cast<std::int32_t>(
        std::min({ovname.size(), oncomp.size(), t.excmp.size(), t.endcmp.size()}));
    // nv is the file's own count of variables. If it does not exceed the current count the file is
    // read directly, and compat then decides whether it fits. Of the files with more variables,
    // only a header array Solution file is tried further.
    if (t.numcvc >= nv) {
      rden4(oldunit, fmodel, fvers, fmodid, cap, "MMNCVC", nfile, ovname, oncomp, maxncp, t.excmp,
            t.endcmp, t.mmlist, "MMLIST", *t.texlst, t.exlst, *t.tndlst, t.endlst, true, errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else if (kind == 's' && wt == "ha") {
      // At least one element, so that the work array is not empty when mmcomp is 0.
      std::vector<std::int32_t> work(static_cast<std::size_t>(std::max(t.mmcomp, 1)), 0);
      rdensl(oldunit, true, nfile, t.mmcomp, work, fmodel, fvers, fmodid, ovname, oncomp, t.excmp,
             t.endcmp, t.mmlist, "MMLIST", *t.texlst, t.exlst, *t.tndlst, t.endlst, false, cap,
             static_cast<std::int32_t>(work.size()), t.mmlist, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // The first rdensl call delivers nfile. The second is made only when that count equals the
      // number of condensed variables, so a Solution file for another model is refused before it.
      if (nfile != t.numcvc) {
        ovto1(R"(\n Sorry, the closure specified to use or modify is not\n%s)",
              "  suitable since it relates to a model with", 0, errmes);
        if (!failed(errmes))
          ovto2i("  %i variables in the condensed system but the current model",
                 R"(\n  has %i variables in the condensed system.)", nfile, t.numcvc, errmes);
        if (failed(errmes)) return peret(me, errmes);
        // The close reports into q, so a failure there cannot replace the error raised on the next
        // line.
        quiet_status q;
        clseq(oldunit, "keep", q);
        return raise_error(me, "E-Inappropriate closure from Solution file", errmes);
      }
      rdensl(oldunit, false, nfile, t.mmcomp, work, fmodel, fvers, fmodid, ovname, oncomp, t.excmp,
             t.endcmp, t.mmlist, "MMLIST", *t.texlst, t.exlst, *t.tndlst, t.endlst, true, cap,
             static_cast<std::int32_t>(work.size()), t.mmlist, errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else {
      ovto1(R"(\n The closure specified to use or modify is not\n%s)",
            " suitable since it relates to a model with", 0, errmes);
      if (!failed(errmes))
        ovto2i(" %i variables but the current model only has %i variables",
               R"(\n  in the condensed system.)", nv, t.numcvc, errmes);
      if (!failed(errmes) && kind == 's') {
        ovto2(" [Note that a pre-Release 9 Solution file containing %s",
              R"(\n  variables which are backsolved for cannot be used\n%s)", "solutions for",
              "   to specify a closure for the associated condensed model.]", 0, 0, errmes);
      }
      if (failed(errmes)) return peret(me, errmes);
      quiet_status q;
      clseq(oldunit, "keep", q);
      return raise_error(me, "E-Inappropriate closure", errmes);
    }
    // Set to "no" before the call, so that compat has to confirm the match.
    answer = "no";
    compat(model, vers, t.numcvc, t.cvcnam, t.cvcncp, 0, 0, nfile, NamesIn{ovname, 15}, oncomp,
           "current model", trim(name), 0, answer, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (answer == "ok") {
      // compat has compared the file with the current model, but not with the room for components
      // of a single variable, so that limit is tested here.
      for (std::int32_t v = 1; v <= nfile; ++v)
        if (oncomp[static_cast<std::size_t>(v - 1)] > t.mmcomp) {
          ovto(" Incompatible environment not handled by call to COMPAT", errmes);
          return raise_internal(me, "E-MMCOMP too small", errmes);
        }
      // When the factorisation is to be reused the function returns before clseq, since pnusp
      // later receives the same unit. If it cannot be reused, the closure is still taken and the
      // file is closed like the others.
      if (kind == 'l' && factorisation) {
        if (luusable) {
          luinuse = 1;
          return;
        }
        ovto1(R"(\n (Will calculate LU decomposition of LHS matrix %s)", "from scratch - not reading", 0,
              errmes);
        if (!failed(errmes)) ovto("  it from the old LU file accessed.)", errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
      clseq(oldunit, "keep", errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
    // An unsuitable file is reported without an error, and answer stays "no". With a Command file
    // the caller turns that into a failure, while at the terminal in recovery mode the menu comes
    // back.
    ovtog('t', 0, R"(\n (The environment on file '%t' %s)", kNone, kNone, trim(name),
          "is not compatible with your model.)", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (!failed(errmes)) ovto(" (Giving up attempt to specify a closure.)", errmes);
    if (failed(errmes)) return peret(me, errmes);
    clseq(oldunit, "keep", errmes);
    if (failed(errmes)) return peret(me, errmes);
  };
  if (cmdf != 0) {
    // The first of the statements that name a closure file decides.
    Source src = Source::statements;
    char kind = ' ';
    std::string given, statement;
    std::int32_t found = 0, ival = 0;
    float rval = 0.0f;
    std::string cval(512, ' ');
    // Precedence is the order of the tests here, not the order of the statements in the Command
    // file: LU file, Environment file, "take closure from", "modify". Once one is found the later
    // ones are not looked for.
    cmpsc("use lu file", 'c', 4, found, cval, ival, rval, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (found != 0) {
      // The old factorisation cannot serve this run, so the statement is refused outright instead
      // of being treated as a request for the closure alone.
      if (!luusable) {
        ovto1(R"(\n Cannot use LU file here. Can only %s)", "take closure from it.", 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E-Cannot use LU file", errmes);
      }
      src = Source::lu, kind = 'l', statement = "use lu file";
      given = bare_name(trim(cval), ".lu4", errmes);
    }
    if (src == Source::statements) {
      cmpsc("use environment file", 'c', 4, found, cval, ival, rval, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (found != 0) {
        src = Source::env, kind = 'e', statement = "use environment file";
        given = bare_name(trim(cval), ".en4", errmes);
      }
    }
    for (const char* key : {"take closure from", "modify"}) {
      if (src != Source::statements) break;
      const std::int32_t st = find_once(key, errmes);
      if (failed(errmes)) return;
      if (st == 0) continue;
      // In "modify closure from environment file abc" word 4 gives the kind of file and word 6 its
      // name. "take closure from" has the same word positions, so both statements share this code.
      const std::string w4 = lower_case(word_of(st, 4, errmes));
      const std::string w6 = word_of(st, 6, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (w4 == "environment") kind = 'e';
      else if (w4 == "solution") kind = 's';
      else if (w4 == "lu") kind = 'l';
      else return raise_internal(me, "E-Unexpected CLFLTP", errmes);
      given = bare_name(w6, kind == 'e' ? ".en4" : kind == 's' ? ".sl4" : ".lu4", errmes);
      src = std::string_view(key) == "modify" ? Source::modify : Source::take;
      statement = "take closure from...";
      // Set for an Environment file alone, not for a Solution or LU file. kgen passes it to pnesv
      // together with the old file's name.
      if (src == Source::modify && kind == 'e') modifyenv = 1;
    }
    if (failed(errmes)) return peret(me, errmes);
    // These sources supply the whole closure, so exogenous, endogenous and swap statements beside
    // them are refused. modify is left out because such statements are what it applies to the
    // file's closure.
    if (src == Source::lu || src == Source::env || src == Source::take) {
      std::int32_t conflict = 0;
      cmusck(conflict, statement, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (conflict != 0) return raise_error(me, "E-Error in command file input", errmes);
    }
    if (src != Source::statements) {
      std::string answer;
      // Just "use lu file" asks for the factorisation. Taking or modifying the closure of an LU
      // file reads the closure and closes the file.
      read_file(kind, given, src == Source::lu, answer);
      if (failed(errmes)) return;
      if (answer != "ok") return raise_error(me, "E - Error in batch mode", errmes);
    }
    // The other sources are complete at this point. The flag of 1 tells enincf that it starts from
    // the closure just read, and 0 that it starts from the cleared one.
    if (src == Source::statements || src == Source::modify) {
      enincf(t, 0, src == Source::modify ? 1 : 0, rd, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    std::int32_t valid = 0;
    // The number of exogenous components required is ncomp - totrow: 12 components and 9 equations
    // need 3. The check also covers a closure that came from a file.
    ensum(ncomp, totrow, t.numcvc, t.excmp, valid, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (valid != 0) {
      ovto(R"(\n(Completed specifying a closure.))", errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
    using namespace dvinc1;
    using namespace dvinc5;
    // With no user to correct it, an unsuitable closure is printed in full, followed by the
    // summary again, before the run stops with an error.
    ovto1(R"(\n  Current Closure on Command file:\n%t)", "   [Variables are grouped according to their set arguments.]",
          0, errmes);
    if (!failed(errmes))
      ovto1(R"(   [Only variables and equations in the condensed system\n%s)", "     are mentioned in this report.]",
            0, errmes);
    if (!failed(errmes))
      enecl(t.numcvc, t.numcvc, t.cvcnam, t.cvcncp, CVCNIN.span(), DCVCSN, CVCSTN.span(), MMNEQ, NUMEQ,
            NamesIn{EQNAM.span(), 20}, EQNIND.span(), EQSTAT.span(), DEQSTN, EQSTN.span(), MMNST, NUMST,
            NamesIn{STNM.span(), 12}, SSZ.span(), t.excmp, t.endcmp, t.mmlist, *t.texlst, t.exlst,
            *t.tndlst, t.endlst, errmes);
    if (!failed(errmes)) ovto(R"(\n End of Closure on Command file.\n)", errmes);
    if (!failed(errmes)) ovto(R"(\n \%\% E-Environment not ok for using.\n)", errmes);
    if (!failed(errmes)) ensum(ncomp, totrow, t.numcvc, t.excmp, valid, errmes);
    // With as many equations as components, or more, no component is left to be exogenous. For 10
    // equations and 8 components the required number comes out as -2, which the message explains.
    if (!failed(errmes) && totrow >= ncomp) {
      ovto2i("NEQUAT=%i, NCOL=%i", kNone, totrow, ncomp, errmes);
      if (!failed(errmes))
        ovto2(R"(\n \%\% Serious problem. You do not have more equations\n%t)",
              R"(\n [That is why required number of exog is shown as %i.])",
              "   than variables so do not have a valid model.", " ", ncomp - totrow, 0, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E - Error in batch mode", errmes);
  }

  // Giving up at the terminal, asked once more in recovery mode; false when the user is not sure.
  auto give_up = [&]() {
    // Starts as 'y', so that outside recovery mode, where no question is asked, giving up takes
    // effect at once.
    char sure = 'y';
    if (rec != 0) {
      ovto(R"(\nAre you sure?   [Y/n])", errmes);
      if (!failed(errmes)) ansck(sure, " yn", errmes);
      if (failed(errmes)) {
        peret(me, errmes);
        return false;
      }
    }
    // The result is false for an error as well as for a change of mind, so both callers test
    // errmes before they look at it.
    if (sure == 'n') return false;
    giveup = 1;
    return true;
  };

  // At the terminal: the menu, then use, modify, start again or give up.
  for (;;) {
    ovto(R"(\nHow do you want to start specifying your closure ?)", errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (full != 0) {
      // Each row is one menu line in two halves, the second going into the %s of the first.
      const char* rows[5][2] = {
          {"    From an EXISTING closure (which you %s", "may modify if you wish)?   [e]"},
          {"    By responding to PROMPTS about the v%s", "ariables one at a time?    [p]"},
          {"    By setting all components of all var%s", "iables EXOGENOUS?          [x]"},
          {"    By setting all components of all var%s", "iables ENDOGENOUS?         [n]"},
          {"    GIVE UP trying to specify a closure%s", "                            [g]"}};
      for (const auto& r : rows) {
        ovto1(r[0], r[1], 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
      ovto(R"(\nPlease enter your choice now.   )", errmes);
    } else {
      ovto1(" E(xisting) P(rompts) X(exogenous) N(endogenous)%s", " G(ive up)", 0, errmes);
    }
    char choice = ' ';
    if (!failed(errmes)) ansck(choice, "epxng", errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Cleared after each menu answer, because a refused file or an abandoned attempt may have left
    // counts and lists behind.
    clear();
    std::int32_t valid = 0;
    if (choice == 'g') {
      const bool gone = give_up();
      if (failed(errmes)) return;
      if (!gone) continue;
      return;
    }
    if (choice == 'p') {
      // Every component may be chosen exogenous; the rest is endogenous.
      ChoiceTables ct;
      ct.nvar = t.numcvc;
      ct.names = t.cvcnam;
      ct.ncomp = t.cvcncp;
      ct.elcount = t.cvcncp;
      ct.eltotal = ncomp;
      ct.sets = &sets;
      ct.vars = &vars;
      ChoiceResult cr;
      // The choice is written straight into the closure arrays. The length of the list is the
      // exception: it comes back in cr and is copied to texlst once chss has succeeded.
      cr.count = t.excmp;
      cr.capacity = t.mmlist;
      cr.list = t.exlst;
      chss(" ", "exogenous", "s", ct, cr, errmes);
      if (failed(errmes)) return peret(me, errmes);
      *t.texlst = cr.listlen;
      std::vector<std::int32_t> work(static_cast<std::size_t>(std::max(t.mmcomp, 1)), 0);
      // Builds the endogenous counts and list from the exogenous ones, which have to be complete
      // by now.
      opptr(t.numcvc, t.cvcncp, t.excmp, t.numcvc, t.exlst, t.mmlist, t.numcvc, t.endcmp, *t.tndlst, t.endlst,
            work, errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else if (choice == 'e') {
      char kind = ' ';
      ovto1(R"(Is the closure on an ENVIRONMENT file [e],\n%s)", "a SOLUTION file [s], or on a LU file [l]?", 0,
            errmes);
      if (!failed(errmes)) ansck(kind, "esl", errmes);
      if (failed(errmes)) return peret(me, errmes);
      std::string answer;
      // An LU file starts out as a request for both closure and factorisation. The question inside
      // read_file can still reduce that to the closure alone.
      read_file(kind, "", kind == 'l', answer);
      if (failed(errmes)) return;
      if (answer != "ok") {
        if (rec == 0) return raise_error(me, "E - Error in batch mode", errmes);
        continue;
      }
    } else if (choice == 'x') {
      // A wholly exogenous variable is recorded by its full count. The lists stay empty after
      // clear(), so no entry is needed for it.
      for (std::int32_t v = 1; v <= t.numcvc; ++v)
        t.excmp[static_cast<std::size_t>(v - 1)] = t.cvcncp[static_cast<std::size_t>(v - 1)];
    } else {
      for (std::int32_t v = 1; v <= t.numcvc; ++v)
        t.endcmp[static_cast<std::size_t>(v - 1)] = t.cvcncp[static_cast<std::size_t>(v - 1)];
    }
    // The summary and the question, again after an edit that leaves a valid closure.
    for (bool ask = true; ask;) {
      // Another round needs a successful edit. Otherwise this loop ends and the outer one shows
      // the menu, which is all that the answer 's' has to do.
      ask = false;
      ensum(ncomp, totrow, t.numcvc, t.excmp, valid, errmes);
      if (failed(errmes)) return peret(me, errmes);
      char next = ' ';
      if (valid != 0) {
        if (full != 0) {
          ovto2(R"(\nDo you wish to USE this closure? %s)", R"(\n                   or MODIFY it? %s)",
                "     [U]   (the default)", "     [m]", 0, 0, errmes);
        } else {
          ovto(R"(\n U(se) M(odify) S(tart again) G(ive up) ?)", errmes);
        }
      } else {
        ovto2(R"(\nType a CARRIAGE RETURN (or [m]) if you wish)",
              " to modify the current exogenous/endogenous split.", " ", " ", 0, 0, errmes);
      }
      if (!failed(errmes) && (valid == 0 || full != 0))
        ovto("(Alternativly, type [s] to start again", errmes);
      if (!failed(errmes) && (valid == 0 || full != 0))
        ovto1("                 or [g] to give up trying%s", " to specify a closure.)", 0, errmes);
      // 'u' is offered just for a valid closure, so an invalid one cannot leave through the use
      // branch below.
      if (!failed(errmes)) ansck(next, valid != 0 ? " umsg" : " msg", errmes);
      if (failed(errmes)) return peret(me, errmes);
      // A carriage return means use when the closure is valid and modify when it is not, as the
      // prompts above say.
      if (next == ' ') next = valid != 0 ? 'u' : 'm';
      // The factorisation on the file belongs to the closure as it was read, so any answer but use
      // gives it up. Closing here also frees oldunit, which the editor or the next file choice
      // will want.
      if (next != 'u' && luinuse != 0) {
        clseq(oldunit, "keep", errmes);
        if (failed(errmes)) return peret(me, errmes);
        luinuse = 0;
      }
      if (next == 'u') {
        ovto(R"(\n(Completed specifying a closure.))", errmes);
        if (failed(errmes)) return peret(me, errmes);
        return;
      }
      if (next == 'g') {
        const bool gone = give_up();
        if (failed(errmes)) return;
        if (gone) return;
        break;  // not sure: the menu again
      }
      if (next == 'm') {
        EditorFile file;
        file.unit = oldunit;
        file.suffix = envsuf;
        file.model = model;
        file.modid = modid;
        file.vers = vers;
        std::int32_t edited = 0;
        enmod(t, totrow, file, &sets, &vars, edited, errmes);
        if (failed(errmes)) return peret(me, errmes);
        // A nonzero edited brings the summary and the question back for the changed closure. With
        // 0 the menu appears again and its next answer clears the tables.
        ask = edited != 0;
      }
    }
  }
}

// Runs the whole step for caller "kg" or "dv". endrun is set to 1 when the user gives up or when
// saving the closure was all there was to do, and in both cases pivot is left as it was. It is not
// reset here, so the caller must give it a starting value.
void kgen(std::string_view caller, std::int32_t totrow, std::string_view model, std::int32_t vers,
          std::string_view modid, std::int32_t slcused, std::int32_t& endrun, float& pivot,
          std::int32_t pgdsim, std::string_view progid, bool transpose, std::int32_t oldunit,
          std::int32_t& luinuse, std::int32_t& luunit, std::int32_t& luopen,
          const ClosureStatementReader& rd, std::string& errmes) {
  constexpr std::string_view me = "KGEN";
  luopen = 0;
  using namespace dvinc1;
  using namespace dvinc5;
  if (caller != "kg" && caller != "dv")
    return raise_internal(me, "E-Unexpected CALLER: " + std::string(caller), errmes);
  std::string slnsuf, envsuf, lusuf;
  std::int32_t len = 0;
  ovsuf("sln", slnsuf, len, errmes);
  if (!failed(errmes)) ovsuf("env", envsuf, len, errmes);
  if (!failed(errmes)) ovsuf("lu", lusuf, len, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t nc = 0, ncb = 0;
  // Recounts the variables from their status letters: "c" counts in both totals and "b" in the
  // second alone. The letters c, b, c give 2 and 3, which must match NUMCVC and NUMBVC, or the
  // tables filled below would not line up.
  for (std::int32_t v = 1; v <= NUMVC; ++v) {
    const std::string s = trim(VCSTAT(v));
    if (s == "c") ++nc;
    if (s == "c" || s == "b") ++ncb;
  }
  if (nc != NUMCVC) return raise_internal(me, "E - NUMCVC incorrect", errmes);
  if (ncb != NUMBVC) return raise_internal(me, "E - NUMBVC incorrect", errmes);
  // Three separate positions: k counts the "c" variables, kb the "c" and "b" ones together, and at
  // the argument sets copied so far.
  std::int32_t k = 0, at = 0, kb = 0;
  for (std::int32_t v = 1; v <= NUMVC; ++v) {
    const std::string s = trim(VCSTAT(v));
    if (s != "c" && s != "b") continue;
    if (s == "c") {
      ++k;
      CVCNIN(k) = VCNIND(v);
      // The sets are packed without gaps. If a "c" variable with 2 arguments is followed by a "b"
      // with 1 and a "c" with 3, at ends at 5, because those of the "b" are not copied.
      for (std::int32_t i = 0; i < VCNIND(v); ++i) {
        if (++at > DCVCSN) return raise_internal(me, "E-DCVCSN error", errmes);
        CVCSTN(at) = VCSTN(VCSTNP(v) + i);
      }
    }
    std::int32_t found = 0, pos = 0;
    // v is looked up by its number in the full system, not by k or kb. When it is not found, or
    // the table is empty, the name stays 12 blanks.
    if (NUMCS > 0) iarfd(v, NUMCS, CSDIF.span(), 1, NUMCS, found, pos, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string lv = found != 0 ? pad(CSNAM(pos), 12).substr(0, 12) : std::string(12, ' ');
    BVCLVN(++kb) = lv;
    if (s == "c") CVCLVN(k) = lv;
  }
  ovto(R"(\n CHOICE OF ECONOMIC ENVIRONMENT)", errmes);
  std::int32_t cmdf = 0;
  if (!failed(errmes)) ovcmdf(cmdf, errmes);
  if (failed(errmes)) return peret(me, errmes);

  // The closure in memory as the choice works on it; the status letters come back afterwards.
  std::string status(static_cast<std::size_t>(std::max<std::int32_t>(MMNCOL, 1)), 'u');
  // Local copies, because ClosureTables holds pointers to these two lengths. They go back to the
  // module after enini.
  std::int32_t texlst = TEXLST, tndlst = TNDLST;
  ClosureTables t;
  t.numcvc = NUMCVC;
  t.cvcncp = CVCNCP.span();
  t.cvcnam = NamesIn{CVCNAM.span(), 15};
  t.mmncol = MMNCOL;
  t.sbset1 = &status;
  t.mmcomp = MMCOMP;
  t.excmp = EXCMP.span();
  t.endcmp = ENDCMP.span();
  t.mmlist = MMLIST;
  t.texlst = &texlst;
  t.exlst = EXLST.span();
  t.tndlst = &tndlst;
  t.endlst = ENDLST.span();
  t.cvclvn = NamesIn{CVCLVN.span(), 12};
  // The arguments and set elements of the variables, from which the statements' messages name
  // a component.
  t.names.vcnarg = std::as_const(CVCNIN).span();
  t.names.vcargs = std::as_const(CVCSTN).span();
  t.names.setkinds = std::as_const(STELST).span();
  t.names.setsizes = std::as_const(SSZ).span();
  t.names.firstpos = std::as_const(ELAD).span();
  t.names.elnames = NamesIn{std::as_const(dvinc3::STEL).span(), 12};
  // An old factorisation may be reused only when slcused is set and the run is not transposed.
  // Otherwise enini refuses "use lu file" and takes just the closure from an LU file.
  const bool luusable = slcused != 0 && !transpose;
  std::int32_t giveup = 0, modifyenv = 0;
  std::string oldname;
  enini("kg", t, COLBFC.span(), totrow, modid, model, vers, oldunit, envsuf, lusuf, slnsuf, luusable,
        giveup, luinuse, OVNAME.span(), ONCOMP.span(), oldname, modifyenv, rd, errmes);
  // Copied back before errmes is tested, so the module's list lengths agree with lists that enini
  // has already changed, even after a failure.
  TEXLST = texlst;
  TNDLST = tndlst;
  // Bounded by both sizes, because enini resizes status and its length need not equal that of
  // SBSET1.
  for (std::int64_t c = 1; c <= SBSET1.size() && static_cast<std::size_t>(c) <= status.size(); ++c)
    SBSET1(c) = std::string(1, status[static_cast<std::size_t>(c - 1)]);
  if (failed(errmes)) return peret(me, errmes);
  // Giving up is not an error: the run is told to end and no closure is saved.
  if (giveup != 0) {
    endrun = 1;
    return;
  }
  std::int32_t unit = 0;
  std::string desc = "SAVEUN";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) return peret(me, errmes);
  bool fileopen = false;
  SaveStatements save;
  // With no Command file save keeps its default values.
  if (cmdf != 0) pnesv_statements(save, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Must follow the copying back above, since it takes the list lengths from TEXLST and TNDLST and
  // not from the local copies.
  pnesv(luinuse != 0, pgdsim != 0, unit, transpose, progid, model, vers, modid, NUMCVC, CVCNAM.span(),
        CVCNCP.span(), EXCMP.span(), ENDCMP.span(), MMLIST, TEXLST, EXLST.span(), TNDLST, ENDLST.span(),
        fileopen, trim(oldname), modifyenv != 0, save, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // luunit is set only when pnesv leaves the file open, so the caller has to look at luopen before
  // using it.
  if (fileopen) {
    luunit = unit;
    luopen = 1;
  }
  // With pgdsim 0 and slcused set the run ends here, before any pivot is chosen.
  if (pgdsim == 0 && slcused != 0) {
    endrun = 1;
    return;
  }
  HarwellStatement harwell;
  // The statement is read only when there is a Command file and no old factorisation is in use. In
  // other cases pnusp receives harwell with its default values.
  if (cmdf != 0 && luinuse == 0) pnusp_statement(harwell, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Has oldunit as well as the flag, because with luinuse set that unit is still open on the LU
  // file accepted by enini.
  pnusp(luinuse != 0, oldunit, pivot, harwell, errmes);
  if (failed(errmes)) return peret(me, errmes);
}
