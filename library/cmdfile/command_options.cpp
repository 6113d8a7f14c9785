/*
 * Turns the option statements of the Command file into program settings and echoes choices as it
 * goes. The entry routine runs five stages in a fixed order, the log file first, and a stage that
 * fails gives false with errmes set, which stops the rest. The stages find statements by keyword
 * in the shared ovcm store, which must be filled beforehand. Results go partly into the two option
 * structures and partly into variables shared with other modules. Some defaults are worked out
 * from statements read earlier, so the order of the reads matters.
 */
#include "cmdfile/command_options.h"

#include <algorithm>
#include <vector>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/result_files.h"
#include "cmdfile/statement_values.h"
#include "cmdfile/words.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/opening.h"
#include "utilities/run_outputs.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace {

// Errors from the helpers and from all stages carry this one routine name.
constexpr const char* kName = "KGOPCF";

// Raises a new error with the given text. The result is constantly false, so a stage can end with
// "return fail_here(...)".
bool fail_here(std::string_view text, std::string& errmes) {
  raise_error(kName, text, errmes);
  return false;
}
// For an error that a called routine has already put in errmes: names this routine to peret,
// raises no new text, and gives false for the caller to return.
bool pass_up(std::string& /*errmes*/) {
  peret(kName);
  return false;
}

// The next statement with the keyword, taken; 0 when none is left.
std::int32_t statement(std::string_view key, std::string& errmes) {
  // Stays 0 when the search finds nothing, which callers use as the end of the list. A statement
  // that is found counts as taken, so a second call with the same keyword moves on to the next
  // one.
  std::int32_t stno = 0;
  cmgnck(key, stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
  return stno;
}

// "keyword = yes|no ;" into a flag; inverted where the setting says the opposite.
bool yes_no(std::string_view key, std::int32_t& flag, bool inverted, std::string_view yes,
            std::string_view no, std::string& errmes) {
  // The flag must be 0 or 1 for the inversion to work. For "NIR = yes" with the refinement flag at
  // 1, v starts as 0, becomes 1 for yes, and the flag ends as 1 - 1 = 0, so refinement is off.
  // With no statement v is unchanged, and inverting twice gives the old flag back.
  std::int32_t v = inverted ? 1 - flag : flag;
  cmpyn(key, v, yes, no, errmes);
  if (failed(errmes)) return pass_up(errmes);
  flag = inverted ? 1 - v : v;
  return true;
}

// Reads a statement whose value is one of a few words, told apart by the letters listed. The word
// number counts from 1 and includes the equals sign: in "check-on-read exact = yes" the value is
// word 4, in "simulation = yes" word 3.
bool option(std::string_view key, std::int32_t word, std::string_view letters, std::int32_t& found,
            char& letter, std::string& errmes) {
  // Cleared before the search because callers use the same two variables for one statement after
  // another; a letter from the previous statement must not look like an answer to this one.
  found = 0;
  letter = ' ';
  cmpsoc(key, word, letters, found, letter, errmes);
  if (failed(errmes)) return pass_up(errmes);
  return true;
}

// Writes a message through ovto and turns a failure to write into the false that ends the stage,
// so callers test a single result.
bool say(std::string_view text, std::string& errmes) {
  ovto(text, errmes);
  if (failed(errmes)) return pass_up(errmes);
  return true;
}

// The same for a format with one text or one integer in it. Callers give " " or 0 for the argument
// their format does not use.
bool say1(std::string_view fmt, std::string_view t, std::int32_t i, std::string& errmes) {
  ovto1(fmt, t, i, errmes);
  if (failed(errmes)) return pass_up(errmes);
  return true;
}

// The same for a message made of two formats. The two integers that ovto2 takes are fixed at 0
// here, so only texts can be put in.
bool say2(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2,
          std::string& errmes) {
  ovto2(f1, f2, t1, t2, 0, 0, errmes);
  if (failed(errmes)) return pass_up(errmes);
  return true;
}

// A word value of at most `width` characters with "<cmf>" replaced.
bool file_name(std::string_view key, std::int32_t word, std::int32_t& flag, std::string& name,
               std::string& errmes) {
  std::int32_t found = 0, ival = 0;
  float rval = 0.0f;
  std::string v(512, ' ');
  cmpsc(key, 'c', word, found, v, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  // Without the statement both flag and name keep what the caller's settings held.
  if (found == 0) return true;
  // The root is put in before the name is stored and claimed, so both steps see the final file
  // name and not the "<cmf>" marker.
  kgecmf(v, errmes);
  if (failed(errmes)) return pass_up(errmes);
  flag = 1;
  name = pad(trim(v), 512);
  std::string_view statement = key;
  // The claim is made under the statement's name without its equals sign: "SVI file =" is claimed
  // as "SVI file".
  if (statement.size() > 2 && statement.substr(statement.size() - 2) == " =") statement.remove_suffix(2);
  ovoutputs::claim(name, statement, errmes);
  if (failed(errmes)) return pass_up(errmes);
  return true;
}

// Settles the log file: picks the name and routing, checks that no other log is in the way, takes
// a unit, works out the final name, opens the file and switches the output to it. The result is
// true also when no log is asked for.
bool log_file(KgProgramOptions& o, KgOptionSettings& set, std::string_view identification,
              std::string& errmes) {
  std::int32_t found1 = 0, found2 = 0, ival = 0;
  float rval = 0.0f;
  std::string name1(512, ' '), name2(512, ' ');
  cmpsc("log file", 'c', 4, found1, name1, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  cmpsc("log only", 'c', 4, found2, name2, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (found1 != 0 && found2 != 0) {
    if (!say(R"(\n "LOG FILE =" and "LOG ONLY =" cannot both occur.)", errmes)) return false;
    return fail_here("E-Unexpected input in non-recovery mode", errmes);
  }
  // Routing 'b' sends output to the log and the terminal, 'l' to the log only.
  char routing = 'b';
  std::string name;
  // A slave takes its log name from the settings, whatever the Command file says, and keeps
  // routing 'b'. This test comes first so that a slave gets a log even when neither statement is
  // there.
  if (set.isslave != 0) {
    name = trim(set.slavelogfile);
  } else if (found1 == 0 && found2 == 0) {
    // No log wanted: no unit has been taken yet, and o.templog stays as it was.
    return true;
  } else if (found2 != 0) {
    routing = 'l';
    name = trim(name2);
  } else {
    name = trim(name1);
  }
  char current = 'n';
  std::int32_t lu = 0;
  ovlog(current, lu, errmes);
  if (failed(errmes)) return pass_up(errmes);
  // A log that is already open is accepted only while o.templog is set, since the permanent log
  // then takes over from it. Otherwise a second log is refused before a unit is taken.
  if (o.templog == 0 && current != 'n') {
    if (!say1(R"(\n \%\% LOG file command invalid since a %s.)", "log file is already open.", 0,
              errmes))
      return false;
    return fail_here("E-Log command invalid", errmes);
  }
  std::int32_t unit = 0;
  std::string desc = "LOGUN ";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (!say(routing == 'b' ? R"(\n (Writing output to log file, and also to the terminal.))"
                          : R"(\n (Writing output to log file only.))",
           errmes))
    return false;
  // Padded to 512 characters for the "<cmf>" replacement, then trimmed again, so the length test
  // below sees just the name itself.
  std::string full = pad(name, 512);
  kgecmf(full, errmes);
  if (failed(errmes)) return pass_up(errmes);
  name = trim(full);
  // Only the whole word "yes" asks for a name made from the Command file: for sim.cmf, "log file =
  // yes ;" gives sim.log. The length is tested first so that a name such as yes.log is kept as a
  // file name. A slave's name is not treated this way.
  if (set.isslave == 0 && name.size() == 3) {
    bool yes = false;
    iccheq(name, "yes", yes, errmes);
    if (yes) {
      std::int32_t iscmf = 0, rootlen = 0;
      std::string root(512, ' ');
      kgcmrt(iscmf, root, rootlen, errmes);
      if (failed(errmes)) return pass_up(errmes);
      // Without the .cmf ending there is no root to build the log name from, so "yes" cannot be
      // honoured.
      if (iscmf == 0) {
        if (!say1(routing == 'b' ? R"(\n \%\% "log file = yes ;" statement not allowed\n%s)"
                                 : R"(\n \%\% "log only = yes ;" statement not allowed\n%s)",
                  R"(    because Command file name does not end with ".CMF".)", 0, errmes))
          return false;
        return fail_here(R"(E-"Log=yes" problem)", errmes);
      }
      name = trim(root) + ".log";
    }
  }
  // Done only once the name is final, after "yes" and "<cmf>" have been worked out. A slave's log
  // is not claimed.
  if (set.isslave == 0) {
    ovoutputs::claim(name, routing == 'b' ? "log file" : "log only", errmes);
    if (failed(errmes)) return pass_up(errmes);
  }
  std::int32_t opened = 0;
  opflpn(unit, name, "nwk", "formatted", opened, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (opened == 0) {
    // The unit is given back before the error is raised. The separate quiet_status keeps this
    // release from writing to errmes, so the failed opening is what gets reported.
    ovunit("end", unit, quiet_status{});
    return fail_here("E-Unable to open log file", errmes);
  }
  ovbas1::logfil = pad(name, 512);
  // When taking over from a temporary log, ovplog is given the new unit before ovslog switches
  // output to it, and no creation heading is written. A log started afresh is switched to first,
  // so that the heading goes into it.
  if (o.templog != 0) {
    ovplog(unit, errmes);
    if (!failed(errmes)) ovslog(1, unit, routing, errmes);
    if (failed(errmes)) return pass_up(errmes);
  } else {
    ovslog(1, unit, routing, errmes);
    std::string when(40, ' '), release(70, ' ');
    // Each step runs only if the ones before it worked; the single test after the chain then
    // reports whichever failed first.
    if (!failed(errmes)) ovtdc(when, errmes);
    if (!failed(errmes)) relinf(release, errmes);
    if (!failed(errmes))
      ovtog('t', 0, R"(\n This ORVANTA log file was created %t by the program)",
            R"(\n  %t\n which accesses some of the routines in)",
            R"( the ORVANTA software release\n  %t\n)", trim(when), trim(identification),
            trim(release), 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return pass_up(errmes);
  }
  // From here on the log counts as permanent, so the check above would refuse another log
  // statement.
  o.templog = 0;
  return true;
}

// Reads what kind of run is wanted, then the solution, output and display switches. Statements
// that are absent leave their settings alone, apart from the assertion letter, which is set in
// either case.
bool program_options(KgProgramOptions& o, KgOptionSettings& set, std::string& errmes) {
  std::int32_t found = 0;
  char l = ' ';
  const bool older = ovcm::olderrelease != 0;
  // The letter 'p', for Policy closure, is offered only by the newer release, so the last branch
  // below cannot be reached in the older one.
  if (!option("simulation", 3, older ? "yna" : "ynap", found, l, errmes)) return false;
  if (found != 0) {
    if (l == 'y') {
      o.nosim = 0;
      if (!say(R"(\n (Doing a simulation.))", errmes)) return false;
    } else if (l == 'n') {
      o.nosim = 1;
      if (!say(R"(\n (Not doing a simulation.))", errmes)) return false;
    } else if (l == 'a') {
      // The two closure choices, 'a' here and 'p' below, set a flag of their own and leave o.nosim
      // untouched.
      set.kgclospluszeros = 1;
      if (!say(R"(\n (Creating SLC and SL4 files for closure analysis.))", errmes)) return false;
    } else {
      set.kganalpolclosure = 1;
      if (!say(R"(\n (Creating SLC and SL4 files for analysis of Policy closure.))", errmes))
        return false;
    }
  }
  // yes_no gives true on success, so the chain stops at the first statement that fails. The third
  // argument is true where the keyword says the opposite of the stored flag, as "NIR" does for the
  // refinement flag.
  if (!yes_no("NIR", ITREFINE(), true, "Not doing iterative refinement of solutions",
              "Doing iterative refinement of solutions", errmes) ||
      !yes_no("CPU", CPUREP(), false, "Reporting CPU times", "Not reporting CPU times", errmes))
    return false;
  // Either statement, with whatever value, ends the run of options with an error, so that an old
  // Command file is not silently run without its effect.
  for (const char* k : {"nsc =", "nse ="}) {
    const std::int32_t stno = statement(k, errmes);
    if (failed(errmes)) return pass_up(errmes);
    if (stno == 0) continue;
    if (!say2(R"(\n \%\% The statements "NSC = yes|no ;" and %t)", R"(\n  are no longer available.)",
              R"("NSE = yes|no ;")", " ", errmes))
      return false;
    if (older) {
      if (!say(R"(\n See section 14.4 of OVD-3.)", errmes)) return false;
    } else {
      ovmanref::manreftt("ovd3.14.4", "[See section 14.4 of OVD-3.]", errmes);
      if (failed(errmes)) return pass_up(errmes);
    }
    return fail_here("E-NSC/NSE statements no longer available", errmes);
  }
  if (!option("EAA", 3, "yn", found, l, errmes)) return false;
  if (found != 0) {
    o.eaach = l;
    if (!say(l == 'y' ? R"(\n (Echoing all activity.))" : R"(\n (Not echoing all activity.))", errmes))
      return false;
  }
  // The order is kept as the text "col" or "row", but yes_no works on 0 and 1, so it is converted
  // here and back again after the statement is read.
  std::int32_t twc = o.twcorder == "col" ? 1 : 0;
  if (!yes_no("NRP", REUSEPIV(), true, "Not reusing pivots", "Reusing pivots", errmes) ||
      !yes_no("NWE", WARNEQS(), true, "Not warning how well equations are solved",
              "Warning how well equations are solved", errmes) ||
      !yes_no("IZ1", o.keepzero1, true, "Ignoring zero coefficients on step 1",
              "Not ignoring zero coefficients on step 1", errmes) ||
      !yes_no("KZ2", o.keepzero2, false, "Keeping zero coefficients on steps 2,3 etc",
              "Not keeping zero coefficients on steps 2,3 etc", errmes) ||
      !yes_no("DWS", o.dwsterm, false, "Doing displays and writes to terminal at all steps",
              "Not doing displays and writes to terminal at all steps", errmes))
    return false;
  // Copied only after DWS has been read, so that displays follow the same choice as writes. Moving
  // it up would copy the value from before the statement.
  o.dwsdisp = o.dwsterm;
  if (!yes_no("TWC", twc, false, "Writes to the terminal will be in column order",
              "Writes to the terminal will be in row order", errmes))
    return false;
  o.twcorder = twc != 0 ? "col" : "row";
  if (!yes_no("NEQ", o.noeqns, false, "Doing no equations", "Doing equations", errmes) ||
      !yes_no("NDS", o.nodisp, false, "Doing no displays", "Doing displays", errmes) ||
      !yes_no("NWR", o.nowrite, false, "Doing no writes", "Doing writes", errmes) ||
      !yes_no("NUD", o.noupdate, false, "Not doing the final updates", "Doing the final updates",
              errmes) ||
      !yes_no("NAS", o.noassert, false, "Doing no assertions", "Doing assertions", errmes))
    return false;
  // This statement has the last word over NAS read just above. With "NAS = yes" and "assertions =
  // warn" the letter becomes 'w' and o.noassert goes back to 0, so assertions are done.
  if (!option("assertions =", 3, "ywn", found, l, errmes)) return false;
  if (found != 0) {
    kgbas1::doasch = l;
    o.noassert = l == 'n' ? 1 : 0;
    if (!say(l == 'y'   ? "(Assertion failures will be treated as fatal.)"
             : l == 'w' ? "(Will only warn about assertion failures.)"
                        : "(Will ignore any assertion failures.)",
             errmes))
      return false;
  } else {
    // With no assertions statement the letter follows the NAS flag: 'n' when assertions are off,
    // otherwise 'y', which makes failures fatal.
    kgbas1::doasch = o.noassert == 1 ? 'n' : 'y';
  }
  std::int32_t ival = 0;
  float rval = 0.0f;
  std::string word;
  cmpsc("RQF =", 'i', 3, found, word, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (found != 0) {
    dvinc1::reqf = ival;
    if (!say1(R"(\n (Requiring %i figures accuracy.))", " ", ival, errmes)) return false;
  }
  // One row for each display setting with limits. The limits are inclusive, and word is a function
  // giving a reference to the shared setting, so the loop can store into it directly.
  struct Range {
    const char* key;
    std::int32_t low, high;
    std::int32_t& (*word)();
    const char* done;
    const char* refused;
  };
  // The high limit for the length is the largest 32-bit integer, so in effect only the lower limit
  // of 20 applies.
  const Range ranges[] = {
      {"display width =", 70, 200, kgdspi_width, R"(\n (Display file width set to %i.))",
       R"(\n \%\% Display width must be between 70 and 200.)"},
      {"display length =", 20, 2147483647, kgdspi_length,
       R"(\n (Display file length set to %i.))", R"(\n \%\% Display length must be at least 20.)"},
      {"display decimals =", 0, 10, kgdspi_decimals,
       R"(\n (%i figures after decimal place in display files.))",
       R"(\n \%\% Display decimals must be between 0 and 10.)"}};
  for (const Range& r : ranges) {
    cmpsc(r.key, 'i', 4, found, word, ival, rval, errmes);
    if (failed(errmes)) return pass_up(errmes);
    if (found == 0) continue;
    // Tested before storing, so a refused value leaves the old setting in place. A width of 200 is
    // accepted, 201 is an error.
    if (ival < r.low || ival > r.high) {
      if (!say(r.refused, errmes)) return false;
      return fail_here("E-Unexpected input in non-recovery mode", errmes);
    }
    r.word() = ival;
    if (!say1(r.done, " ", ival, errmes)) return false;
  }
  if (!yes_no("DPN", kgdspl_newpage(), true,
              "New page will be started on display file only when needed",
              "New page will be started on display file for each coefficient", errmes) ||
      !yes_no("D1C", kgdspl_onedrow(), true, "Will display 1-dimensional arrays as columns",
              "Will display 1-dimensional arrays as rows", errmes) ||
      !yes_no("DOI", kgdspl_allvalues(), false,
              R"("Identical" row messages will be suppressed in displays)",
              R"("Identical" row messages will be shown in displays)", errmes) ||
      !yes_no("NEL", o.noeltlab, false, "No element labels will be written on text files",
              "Element labels will be written on text files", errmes) ||
      !yes_no("M28", o.usema48, true, "Using MA28 routines (rather than MA48)",
              "Using MA48 routines (rather than MA28)", errmes) ||
      !yes_no("NWT", kgnewton::newtl[2], false, "Using Newtons method", "Not using Newtons method",
              errmes))
    return false;
  // Choosing Newton's method also turns on the first of the Newton report flags. This must come
  // before the report statements are read in the next stage, where "report newton errors = no" can
  // turn it off again.
  if (kgnewton::newtl[2] == 1) {
    set.newtrptlog[0] = 1;
    o.newton = 1;
    kgnewton::newtl[0] = 1;
  }
  return yes_no("SUI", o.saveupdinit, false, "Saving updated formula(initial) data",
                "Not saving updated formula(initial) data", errmes);
}

// Reads the Newton error reports, the names of the information files and the checks made while
// reading data. It runs after program_options because the report flags may already have been set
// there.
bool reports_and_checks(KgOptionSettings& set, std::string& errmes) {
  std::int32_t found = 0, ival = 0;
  float rval = 0.0f;
  std::string word;
  char l = ' ';
  cmpsc("report newton min_error =", 'r', 5, found, word, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (found != 0) {
    set.newtr = rval;
    // Giving a limit also asks for the report at the start. The statement read next can still
    // clear it.
    set.newtrptlog[0] = 1;
    ovto2r("(Will only report equations where %t exceeds %r.)", R"(\x)", "Newton residual", " ",
           rval, 0.0f, errmes);
    if (failed(errmes)) return pass_up(errmes);
  }
  if (!option("report newton errors =", 5, "ifsan", found, l, errmes)) return false;
  if (found != 0) {
    auto& w = set.newtrptlog;
    const char* line = "";
    // The four flags stand for the stages at which errors are reported. Letters 'i', 'f' and 's'
    // only add flags: 'f' sets the first and third and leaves the second as it was. Letter 'a'
    // sets all four, and 'n' clears all four, including those set by earlier statements.
    switch (l) {
      case 'i': w[0] = 1; line = "(Report Newton errors at the start)"; break;
      case 'f': w[0] = w[2] = 1; line = "(Report Newton errors after the simulation)"; break;
      case 's': w[0] = w[1] = w[2] = 1; line = "(Report Newton errors after each subinterval)"; break;
      case 'a': w = {1, 1, 1, 1}; line = "(Report Newton errors at all stages)"; break;
      default: w = {0, 0, 0, 0}; line = "(Do not report Newton errors)"; break;
    }
    if (!say(line, errmes)) return false;
  }
  if (!option("SSL", 3, "aln", found, l, errmes)) return false;
  // The letters of SSL and SUP are stored as given and not echoed.
  if (found != 0) set.sslch = l;
  if (!option("SUP", 3, "aln", found, l, errmes)) return false;
  if (found != 0) set.supch = l;
  // The chain ends at the first failure, so a file name that cannot be claimed stops the reading
  // of the names after it.
  if (!yes_no("Statements to shock variable with none exogenous are ok", set.sh0x, false,
              R"("Shock <x> = select from .." ok even if <x> has none exogenous)",
              R"("Shock <x> = select from .." not ok if <x> has none exogenous)", errmes) ||
      !yes_no("levels results", set.levresults, false, "Will put levels results on Solution file",
              "Will not put levels results on Solution file", errmes) ||
      !file_name("closure information file =", 5, set.cliflag, set.cliname, errmes) ||
      !file_name("SVI file =", 4, set.sviflag, set.sviname, errmes) ||
      !file_name("condensation information file =", 5, set.cifflag, set.cifname, errmes))
    return false;

  // Check-on-read; the letters of kgchel that the sets, elements and coefficients statements set.
  char& (*const letters[])() = {kgchel_sets, kgchel_elements, kgchel_coefficients};
  if (!option("check-on-read exact =", 4, "ywn", found, l, errmes)) return false;
  if (found != 0) {
    // "warn" is among the accepted letters only so that it can be refused here with a message of
    // its own.
    if (l == 'w') {
      if (!say1(R"(\n \%\% The statement "check-on-read exact = warn ;" %s.)", "is not allowed", 0,
                errmes))
        return false;
      return fail_here("E-Unexpected check-on-read statement", errmes);
    }
    kgchel_exact() = l;
  }
  if (!option("check-on-read all =", 4, "ywn", found, l, errmes)) return false;
  if (found != 0) {
    kgchel_sets() = kgchel_elements() = kgchel_coefficients() = l;
    // Searches by the shared first word, so that any further check-on-read statement is found,
    // whichever kind it is. It depends on the exact and all statements having been read already;
    // otherwise they would be found here too.
    const std::int32_t other = statement("check-on-read", errmes);
    if (failed(errmes)) return pass_up(errmes);
    if (other != 0) {
      if (!say2(R"(\n \%\% Since is a "check-on-read all" statement,\n%s)",
                R"(  cannot have any "check-on-read coeff|sets|elem" ones.)", " ", " ", errmes))
        return false;
      return fail_here("E:Check-on-read problem", errmes);
    }
  } else {
    const char* keys[] = {"check-on-read sets =", "check-on-read elements =",
                          "check-on-read coefficients ="};
    // The three keywords stand in the same order as the functions in letters, so index k joins a
    // statement to its setting. A new kind must be added to both arrays at the same place.
    for (std::size_t k = 0; k < 3; ++k) {
      if (!option(keys[k], 4, "ywn", found, l, errmes)) return false;
      if (found != 0) letters[k]() = l;
    }
  }
  // Sets, elements and coefficients hold 'f', for fatal, where the statement says yes. The change
  // is made after both branches, so it covers "all" and the single statements alike. The exact
  // setting is not in the list and keeps its 'y'.
  for (const auto letter : letters)
    if (letter() == 'y') letter() = 'f';

  if (!option("duplicate headers =", 4, "dkwi", found, l, errmes)) return false;
  if (found != 0) {
    char fat = l, occ = ' ';
    ovdphs('s', fat, occ, 0, errmes);
    if (failed(errmes)) return pass_up(errmes);
    // Both 'd' and 'k' make duplicates fatal; they differ only in whether a new file that has them
    // is deleted or kept.
    const bool fatal = l == 'd' || l == 'k';
    const char* second = l == 'd'   ? " A new file with them will be DELETED.)"
                         : l == 'k' ? " A new file with them will be KEPT.)"
                         : l == 'w' ? " A warning only will be issued.)"
                                    : " They will be ignored - not even a warning  will be issued.)";
    if (!say1(fatal ? R"((Duplicate headers on any file are a fatal error.\n%s)"
                    : R"((Duplicate headers on any file are not a fatal error.\n%s)",
              second, 0, errmes))
      return false;
  }
  if (!yes_no("randomize", set.randstart, false, "Randomizing at the start",
              "Not randomizing at the start", errmes))
    return false;
  if (!option("set elements read style =", 6, "kf", found, l, errmes)) return false;
  if (found != 0) {
    set.eltstyle = l == 'k' ? 1 : 0;
    if (!say(l == 'k' ? "(Will check set elements read using KALTOR style syntax.)"
                      : "(Will check set elements read using flexible style syntax.)",
             errmes))
      return false;
  }
  return true;
}

// Reads the statements on complementarities, then automatic shocks, singular systems and starting
// values for coefficients. The approximate run is read first because the choice of subtotals falls
// back on it.
bool complementarities(KgOptionSettings& set, std::string& errmes) {
  std::int32_t found = 0, ival = 0;
  float rval = 0.0f;
  std::string word;
  char l = ' ';
  if (!yes_no("complementarity do_approx_run", set.cpapprox, false,
              "Will do approx run for complementarities",
              "Will not do approx run for complementarities", errmes) ||
      !yes_no("complementarity report_state_changes", set.cpreport, false,
              "Will report state changes for complementarities",
              "Not reporting state changes for complementarities", errmes))
    return false;
  cmpsc("complementarity steps_approx_run", 'i', 4, found, word, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (found != 0) {
    // Zero steps is refused as well as a negative number, and the old step count then stays.
    if (ival <= 0) return fail_here("E-Must be at least 1 Euler step in approx run", errmes);
    set.cpapproxsteps = ival;
    if (!say1(R"(\n (Approximate run will use %i Euler steps.))", " ", ival, errmes)) return false;
  }
  if (!yes_no("complementarity redo_steps", set.cplog5, false,
              "Will redo steps if state changes during approx run",
              "Will not redo steps if state changes during approx run", errmes))
    return false;
  cmpsc("complementarity redo_step_min_fraction", 'r', 4, found, word, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (found != 0) {
    set.cpredomin = rval;
    // Both ends are allowed: 0 and 0.9 pass, while 0.95 or a negative fraction is an error.
    if (rval < 0.0f || rval > 0.9f) {
      if (!say1(R"(\n \%\% redo_step_min_fraction value must be %t)", "between zero and 0.9.", 0,
                errmes))
        return false;
      return fail_here("E-Unexpected redo_step_min_fraction", errmes);
    }
    ovto2r("(Complmentarities: redo_step_min_fraction set at %r.)", R"(\x)", " ", " ", rval, 0.0f,
           errmes);
    if (failed(errmes)) return pass_up(errmes);
  }
  if (!option("complementarity state/bound_error", 4, "fw", found, l, errmes)) return false;
  if (found != 0) {
    set.cplog6 = l == 'f' ? 1 : 0;
    if (!say(l == 'f' ? "(State/bound errors for complementarities will be fatal.)"
                      : "(State/bound errors for complementarities will not be fatal.)",
             errmes))
      return false;
  }
  // Stored inverted: set.cplog7 is 1 when the accurate run is left out.
  if (!yes_no("complementarity do_acc_run", set.cplog7, true,
              "Will do accurate run for complementarities",
              "Will not do accurate run for complementarities", errmes))
    return false;
  std::string sub(80, ' ');
  cmpsc("complementarity subtotals", 'c', 4, found, sub, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (found != 0) {
    bool ap = false, ac = false;
    // Only the first two characters are compared, so "approx" and "APPROXIMATE" both choose the
    // approximate run, and whatever starts with neither "ap" nor "ac" is refused.
    iccheq(sub.substr(0, 2), "ap", ap, errmes);
    iccheq(sub.substr(0, 2), "ac", ac, errmes);
    if (ap) {
      set.cplog8 = 1;
      if (!say(R"(\n (Subtotals will be calculated on approximate run.))", errmes)) return false;
    } else if (ac) {
      set.cplog8 = 0;
      if (!say(R"(\n (Subtotals will be calculated on accurate run.))", errmes)) return false;
    } else {
      if (!say2(R"(\n \%\% Invalid statement "COMPLEMENTARITY SUBTOTALS = %t")",
                R"(\n   [Should be "APPROXIMATE" or "ACCURATE" after "=".])", trim(sub), " ", errmes))
        return false;
      return fail_here("E-Unexpected input in non-recovery mode", errmes);
    }
  } else {
    // With no statement, subtotals come from the approximate run when there is one and from the
    // accurate run otherwise. This uses set.cpapprox, so do_approx_run must have been read by now.
    set.cplog8 = set.cpapprox;
  }
  if (!option("complementarity approx_as_subtot", 4, "flyn", found, l, errmes)) return false;
  if (found != 0) {
    // "yes" means the same as "first", so only 'f', 'l' and 'n' are ever stored from this
    // statement.
    set.cpsubtotch = l == 'y' ? 'f' : l;
    if (!say(set.cpsubtotch == 'f'   ? R"(\n (Approximate solution will be first subtotal.))"
             : set.cpsubtotch == 'l' ? R"(\n (Approximate solution will be last subtotal.))"
                                     : R"(\n (Approximate solution will not be a subtotal.))",
             errmes))
      return false;
  }
  if (!yes_no("auto_shocks", set.autoshocks, false, "Will appply any automatic shocks",
              "Will not appply any automatic shocks", errmes) ||
      !yes_no("structurally singular solve modified equations", set.orsng[1], false,
              "Will solve modified equations if structurally singular",
              "Will not solve modified equations if structurally singular", errmes))
    return false;
  // The step solve reads the choice from its own record.
  orsng::word2 = set.orsng[1];

  std::string v1(80, ' '), v2(80, ' ');
  std::int32_t f1 = 0, f2 = 0;
  // Both spellings are looked up, so that having one of each is caught as an error instead of one
  // being quietly preferred.
  cmpsc("initialise coefficients", 'c', 4, f1, v1, ival, rval, errmes);
  if (!failed(errmes)) cmpsc("initialize coefficients", 'c', 4, f2, v2, ival, rval, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (f1 != 0 && f2 != 0) {
    if (!say2(R"(\n "INITIALISE COEFFICIENTS =" and)", R"(\n "INITIALIZE COEFFICIENTS =" cannot both occur.)",
              " ", " ", errmes))
      return false;
    return fail_here("E-Unexpected input in non-recovery mode", errmes);
  }
  if (f1 == 0 && f2 == 0) return true;
  const std::string v = trim(f1 != 0 ? v1 : v2);
  bool yes = false, no = false;
  // The length is tested first so that only the full words count. Anything else goes on to be read
  // as a number.
  if (v.size() == 3) iccheq(v, "yes", yes, errmes);
  if (v.size() == 2) iccheq(v, "no", no, errmes);
  if (yes) {
    set.initcoefflag = 1;
    set.initcoefvalue = 0.0f;
    return say(R"(\n (Will initialise all coefficients to zero.))", errmes);
  }
  if (no) {
    set.initcoefflag = 0;
    set.initcoefvalue = 0.0f;
    return say(R"(\n (Will not initialise coefficients.))", errmes);
  }
  bool isreal = false;
  float x = 0.0f;
  // For "0.5" the flag becomes 1 and the value 0.5; a word such as "maybe" is no number and gives
  // the error below. The old settings stay in place until the conversion has worked.
  ovchtr(v, isreal, x, errmes);
  if (failed(errmes)) return pass_up(errmes);
  if (!isreal) {
    if (!say2(R"(\n Problem interpreting "INITIALISE COEFFICIENTS =" statement)",
              R"(\n  since "%t" does not represent a real number.)", v, " ", errmes))
      return false;
    return fail_here("E-Unexpected input in non-recovery mode", errmes);
  }
  set.initcoefflag = 1;
  set.initcoefvalue = x;
  return say1(R"(\n (Will initialise all coefficients to %t.))", v, 0, errmes);
}

// Reads memory sharing first, because it supplies the defaults for the MA48 choices below, then
// the solver, header array, servant and pivot statements.
bool memory_and_solver(std::string_view caller, KgOptionSettings& set,
                       std::string& errmes) {
  // With caller "dv" the settings must already offer the sharing of coefficients; finding it 0 is
  // an internal error and not a mistake in the Command file.
  if (caller == "dv" && set.offer_csshm == 0)
    return raise_internal(kName, "E-OFFER_CSSHM problem in DRAVIK", errmes), false;
  // Every share_memory statement adds its word; the list grows as far as the statements go.
  std::vector<std::string> words;
  // Ends because each statement found is marked as taken, so the search gives 0 once all have been
  // used.
  for (;;) {
    const std::int32_t stno = statement("share_memory", errmes);
    if (failed(errmes)) return pass_up(errmes);
    if (stno == 0) break;
    std::string w(80, ' ');
    std::int32_t next = 0;
    cmgnwc(w, stno, 1, next, 1, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    // The equals sign is optional: in "share_memory = yes ;" the first word after the keyword is
    // "=", so the second is fetched, while in "share_memory yes ;" the first is already the value.
    if (!failed(errmes) && trim(w) == "=")
      cmgnwc(w, stno, 1, next, 2, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (failed(errmes)) return pass_up(errmes);
    // Only the first 20 characters are kept, which is ample for the three words compared below.
    words.push_back(trim(w.substr(0, 20)));
  }
  // All words are gathered before anything is decided, so the order of the statements does not
  // matter. A word that matches none of the three is passed over.
  bool shyes = false, shno = false, nocoeff = false;
  for (const std::string& w : words) {
    bool eq = false;
    iccheq(w, "yes", eq, errmes);
    if (eq) shyes = true;
    iccheq(w, "no", eq, errmes);
    if (eq) shno = true;
    iccheq(w, "no_coeff", eq, errmes);
    if (eq) nocoeff = true;
  }
  if (shyes && shno) {
    if (!say2(R"(\%\% Statements "%t" and "%t" not both allowed.)", R"(\x)", "share_memory yes ;",
              "share_memory no ;", errmes))
      return false;
    return fail_here("E-Problem with share_memory statements", errmes);
  }
  // Only "yes" changes the sharing settings. "no" or "no_coeff" alone leaves them as they were,
  // and "no_coeff" matters just as a limit on "yes".
  if (shyes) {
    if (set.offer_csshm == 1 && !nocoeff) {
      set.csshm = 1;
      if (!say(" [Sharing memory.]", errmes)) return false;
    } else if (set.csshm == 1) {
      if (!say(" [Sharing memory.]", errmes)) return false;
    } else {
      if (!say(" [Sharing memory, but coefficients do not.]", errmes)) return false;
    }
    // Set for either form of sharing. The compress and increase_mmnz defaults below test this
    // flag, so it must be set before them.
    set.nzshm = 1;
  }
  if (!yes_no("Markowitz pivots in MA48", set.kgmkow, false, "Will select Markowitz pivots in MA48",
              "Will not select Markowitz pivots in MA48", errmes) ||
      !yes_no("ma48 use_original", set.kg48or, false, "Will use original version of MA48 routines",
              "Will not use original version of MA48 routines", errmes))
    return false;
  std::int32_t found = 0;
  char l = ' ';
  if (!option("ma48 compress =", 4, "yfn", found, l, errmes)) return false;
  if (found != 0) {
    // The value for no has a trailing blank, so all three values are three characters long; a
    // comparison has to allow for that.
    ovbas1::compressma48a = l == 'y' ? "yes" : l == 'f' ? "few" : "no ";
    if (!say(l == 'y'   ? "(Will do compressions in MA48A.)"
             : l == 'f' ? "(Will do only a FEW compressions in MA48A.)"
                        : "(Will NOT do compressions in MA48A.)",
             errmes))
      return false;
  } else if (set.nzshm == 1) {
    // Memory sharing brings its own default, used only when the Command file does not choose:
    // compression on here, and a medium rate of increase below. An explicit statement wins over
    // both.
    ovbas1::compressma48a = "yes";
    if (!say1("(Will do compressions in MA48A %t.)", "since are sharing memory", 0, errmes))
      return false;
  }
  if (!option("ma48 increase_mmnz =", 4, "smfv", found, l, errmes)) return false;
  if (found != 0) {
    ovbas1::increasemmnzratema48 = l == 's' ? "slow" : l == 'm' ? "medium" : l == 'f' ? "fast" : "veryfast";
    if (!say(l == 's'   ? "(Will increase MMNZ slowly in MA48.)"
             : l == 'm' ? "(Will increase MMNZ at a medium rate in MA48.)"
             : l == 'f' ? "(Will increase MMNZ fast in MA48.)"
                        : "(Will increase MMNZ very fast in MA48.)",
             errmes))
      return false;
  } else if (set.nzshm == 1) {
    ovbas1::increasemmnzratema48 = "medium";
    if (!say1("(Will increase MMNZ at a medium rate in MA48 %t.)", "since are sharing memory", 0,
              errmes))
      return false;
  }
  if (!yes_no("LU decompose transpose", set.lutranspose, false,
              "Will LU decompose transpose of LHS Matrix",
              "Will LU decompose the usual LHS Matrix (not its transpose)", errmes))
    return false;
  if (!option("arithmetic problems", 4, "fw", found, l, errmes)) return false;
  if (found != 0) {
    ovbas1::arithmeticproblemfatal = l == 'f' ? 1 : 0;
    if (!say(l == 'f' ? R"(\n (Arithmetic problems will be fatal.))"
                      : R"(\n (Arithmetic problems will not be fatal.))",
             errmes))
      return false;
  }
  // These two settings are bool, while yes_no needs an integer it can write to, so they go through
  // 0 or 1 and are stored back after the chain has succeeded.
  std::int32_t whs = ovbas1::writesparseha ? 1 : 0, esh = ovbas1::echosparseheaderreadswrites ? 1 : 0;
  if (!yes_no("raveraz", set.noraveraz, true, "Will do raveraz processing",
              "Will NOT do raveraz processing", errmes) ||
      !yes_no("WHS", whs, false, "Writing Header arrays Sparsely", "Not Writing Header arrays Sparsely",
              errmes) ||
      !yes_no("ESH", esh, false, "Echoing Sparse Header Reads and Writes",
              "Not Echoing Sparse Header Reads and Writes", errmes))
    return false;
  ovbas1::writesparseha = whs != 0;
  ovbas1::echosparseheaderreadswrites = esh != 0;
  // A slave cannot become a master, so it neither uses the command line count nor reads the
  // servants statement.
  if (set.isslave == 0) {
    // The command line goes before the Command file: when it gave a number of servants, the
    // servants statement is not looked at.
    if (set.servcml == 1) {
      set.ismaster = 1;
      set.numberslaves = set.maxnumberslaves = set.servcmlnum;
      if (!say1("[Will be master with %i servants (from command line)]", " ", set.servcmlnum, errmes))
        return false;
    } else {
      if (!option("servants", 3, "n12", found, l, errmes)) return false;
      if (found != 0) {
        if (l == 'n') {
          set.ismaster = 0;
          if (!say(R"(\n (Will not be a master program.))", errmes)) return false;
        } else {
          set.ismaster = 1;
          // The letter is '1' or '2' here, so taking away '0' gives the count: '2' - '0' = 2. This
          // holds only while the accepted choices are single digits.
          set.numberslaves = set.maxnumberslaves = l - '0';
          if (!say1(R"(\n (Will be a master program with %i servants.))", " ", l - '0', errmes))
            return false;
        }
      }
    }
  }
  if (!option("pivots modify MA48", 5, "nay", found, l, errmes)) return false;
  if (found != 0) {
    if (l == 'n') {
      // Kept at a fixed width of 5 characters, blank filled, so "no" is stored with three blanks
      // after it.
      set.pivmodify = pad("no", 5);
      if (!say(R"(\n (Will not modify pivots for MA48.))", errmes)) return false;
    } else {
      set.pivmodify = pad(l == 'a' ? "above" : "yes", 5);
      if (!say1(R"(\n (Will modify pivots for MA48\n   %t.))",
                l == 'a' ? "only if all new entries are above diagonal in permuted LHS"
                         : "if all new entries are above or in diagonal in permuted LHS",
                0, errmes))
        return false;
    }
  }
  if (!option("pivots keep adding MA48", 6, "ny", found, l, errmes)) return false;
  if (found != 0) {
    // The same fixed form with a width of 3: "no" is followed by one blank.
    set.pivkeepadd = pad(l == 'n' ? "no" : "yes", 3);
    if (!say(l == 'n' ? R"(\n (Will NOT keep adding to pivot set for MA48.))"
                      : R"(\n (Will keep adding to pivot set for MA48.))",
             errmes))
      return false;
  }
  // The older release does not know writehav2, so the statement is not looked for and the shared
  // letter keeps its value. Options meant for both releases must be read above this line.
  if (ovcm::olderrelease != 0) return true;
  if (!option("writehav2", 3, "nai", found, l, errmes)) return false;
  if (found != 0) {
    // "if needed" is stored as 'y', while 'n' for never and 'a' for always are stored unchanged.
    ovbas1::writehav2char = l == 'i' ? 'y' : l;
    if (!say(l == 'n'   ? R"(\n (Will never write version 2 header arrays.))"
             : l == 'a' ? R"(\n (Will always write version 2 header arrays.))"
                        : R"(\n (Will write version 2 header arrays only if needed.))",
             errmes))
      return false;
  }
  return true;
}

}  // namespace

// Runs the stages in order and stops at the first that fails. There is no result value: the caller
// must look at errmes, and settings made before the failure stay made.
void kgopcf(std::string_view caller, KgProgramOptions& o, KgOptionSettings& set,
            std::string_view identification, std::string& errmes) {
  const std::string c = trim(caller);
  // Only "kg" and "dv" are known callers, compared after trimming, so a blank-filled name is
  // accepted.
  if (c != "kg" && c != "dv") return raise_internal(kName, "E-Unexpected CALLER", errmes);
  kg_keep_cmf_inputs();
  // The log comes first so that output is already switched to it when the later stages echo their
  // choices.
  if (!log_file(o, set, identification, errmes)) return;
  if (!program_options(o, set, errmes)) return;
  if (!reports_and_checks(set, errmes)) return;
  if (!complementarities(set, errmes)) return;
  // The result is not tested because nothing follows; a failure is already in errmes.
  memory_and_solver(c, set, errmes);
}
