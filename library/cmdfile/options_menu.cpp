// The options menu of a model program.
#include "cmdfile/options_menu.h"

#include <string>

#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/run_inputs.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/unit_table.h"
#include "cmdfile/cmfile_memory.h"
#include "utilities/numbers.h"

// Sets the defaults, then reads selections until a blank one or an opened Command file ends the
// loop. Some options go straight into o or the shared settings, while others are held in local
// variables and stored after the loop. A return through an error skips that last step, so the
// settings are then incomplete.
void kgcop(std::string_view caller, KgProgramOptions& o, std::string_view identification,
           std::int32_t ndebg, OvArray<std::int32_t, 1>& debg, std::string& errmes) {
  const std::string c = trim(caller);
  // Checked before any default is set, so an unknown caller leaves o and the shared settings
  // untouched.
  if (c != "kg" && c != "dv") {
    errmes = "E-Unexpected CALLER";
    ovpger(0, errmes);
    peretm("KGCOP", errmes);
    return;
  }
  using namespace ovbas1;
#define KGCOP_CHECK \
  if (failed(errmes)) return peret("KGCOP", errmes)

  // Defaults.
  dvinc1::reqf = 0;
  dvinc1::ascpv = 1;
  dvinc1::scpvoc = 0;
  // Wipes whatever the caller had put in o; values to be carried in must be set after this call.
  o = KgProgramOptions{};
  NSUBINT() = 1;
  CPUREP() = 1;
  SELVARS() = 0;
  REUSEPIV() = 1;
  ITREFINE() = 1;
  WARNEQS() = 1;
  // 132 and 58 are the starting values handed to ovbnf1. The results are also kept in pw and pl,
  // because the dto menu needs them as defaults beside the current page size.
  std::int32_t pw = 132, pl = 58;
  ovbnf1("page width", pw, errmes);
  KGCOP_CHECK;
  ovbnf1("page length", pl, errmes);
  KGCOP_CHECK;
  kgdspi_width() = pw;
  kgdspi_length() = pl;
  kgdspi_decimals() = 6;
  kgdspl_newpage() = 0;
  kgdspl_allvalues() = 0;
  kgdspl_onedrow() = 1;
  kgchel = "wynn";

  // State of the menu.
  std::int32_t batch = 0, brief = 0, sifon = 0, logon = 0, rpton = 0, crchosen = 0;
  // Anything but 'n' here makes an invalid code fatal later on instead of a reason to ask again.
  char stist = sticml ? 'u' : 'n';
  if (logcml || loncml) {
    logon = 1;
    o.templog = 0;
  }
  // Several of these hold the option as typed, which is the opposite of the stored setting: nwe,
  // m28, dpn and d1c are turned round after the loop.
  std::int32_t nwe = 0, ssi = 0, m28 = 0, dws = 0, twc = 0, dpn = 1, d1c = 0, doi = 0, nel = 0;
  std::int32_t dplchanged = 0, dpwchanged = 0, ddcchanged = 0;

  // The menu is drawn at the start and again after "/" or dto. Other selections just print their
  // effect, so the screen is not refilled each time.
  bool draw = true;
  for (;;) {
    if (draw) {
      kgdop(c, o.eaach, dvinc1::reqf, o.keepzero1, o.keepzero2, o.iscmdf, CPUREP(), SELVARS(),
            o.noeqns, o.nodisp, o.nowrite, o.noupdate, REUSEPIV(), ITREFINE(), batch, brief, stist,
            sifon, logon, o.nosim, nwe, ssi, m28, o.newton, o.noassert, o.saveupdinit, crchosen,
            errmes);
      KGCOP_CHECK;
      draw = false;
    }
    std::string sel;
    // With the Command file given on the command line nothing is asked. The selection is forced to
    // "cmf", which either leaves the loop or returns with an error, so this cannot go round for
    // ever.
    if (cmfcml) {
      sel = "cmf";
      ovsrec(0, errmes);
      KGCOP_CHECK;
    } else {
      ovto("Your selection >", errmes);
      KGCOP_CHECK;
      sel = std::string(70, ' ');
      ovincs(sel, errmes);
      KGCOP_CHECK;
      sel = lower_case(pad(sel, 70));
    }
    // Padding to 70 guarantees that sel[0] and the three characters of the code exist, even for an
    // empty reply.
    sel = pad(sel, 70);
    // "?cr" becomes the plain selection "cr", which lists the check-on-read options, and so does
    // not go to the general help.
    if (trim(sel) == "?cr") sel = pad("cr", 70);
    if (trim(sel).empty()) break;
    if (sel[0] == '/') {
      draw = true;
      continue;
    }
    if (sel[0] == '?') {
      kghop(sel.substr(1), errmes);
      KGCOP_CHECK;
      continue;
    }
    // A leading "-" turns an option off, and the code is the next three characters at most: "-neq"
    // gives neq with on false, and "cpuxx" is taken as cpu.
    const bool on = sel[0] != '-';
    const std::string code = trim(sel.substr(on ? 0 : 1, 3));
    std::string state;

    std::int32_t isbop = 0;
    // Basic options are tried first, so a code that ovbop recognises does not reach the chain
    // below. They can change batch, stist and logon, which later selections test.
    ovbop(code, isbop, errmes);
    KGCOP_CHECK;
    if (isbop) {
      state = std::string(70, ' ');
      ovpbop(on ? '+' : '-', code, batch, brief, stist, sifon, logon, state, identification,
             o.templog, rpton, o.keeptemplog, errmes);
      KGCOP_CHECK;
      ovto1("%t", state, 0, errmes);
      KGCOP_CHECK;
      continue;
    }

    // onvalue is what the setting becomes when the option is selected, and 1 - onvalue when it is
    // turned off, so it must be 0 or 1. An option worded as "no" passes 0 for a positive setting:
    // "nir" sets ITREFINE to 0 and "-nir" sets it back to 1.
    auto flag = [&](std::int32_t& f, std::int32_t onvalue, std::string_view yes,
                    std::string_view no) {
      f = on ? onvalue : 1 - onvalue;
      state = std::string(on ? yes : no);
    };
    bool invalid = false;
    if (code == "cmf") {
      if (!on) {
        if (o.iscmdf) {
          ovto(R"(\n Cannot turn off Command file input.)", errmes);
          KGCOP_CHECK;
          errmes = "E-Unexpected input in non-recovery mode";
          peretm("KGCOP", errmes);
          return;
        }
        state = "Not taking inputs from a Command file";
      } else {
        bool asked = false;
        char routing = 'b';
        // Asked while replies still come from the user, before ovscmf switches the input. The
        // question makes sense only with a log file on and none of the batch or stored-input modes
        // in use.
        if (logon && stist == 'n' && !batch && !sifon && !cmfcml) {
          char cur = 'n';
          std::int32_t lu = 0;
          ovlog(cur, lu, errmes);
          KGCOP_CHECK;
          ovto2(" Do you want output to go both to the terminal%s",
                "  or just to the log file  [L]?  %s", " and the log file   [B]",
                "([B] is the default)", 0, 0, errmes);
          KGCOP_CHECK;
          char ans = ' ';
          ansck(ans, "bl ", errmes);
          KGCOP_CHECK;
          // Any answer but "l" means both, the default.
          routing = (ans == 'l' || ans == 'L') ? 'l' : 'b';
          asked = true;
        }
        if (!cmfcml) {
          ovto(R"(\n Command file to use)", errmes);
          KGCOP_CHECK;
        }
        std::string desc = "CMDFUN";
        ovuni2("new", o.cmfunit, desc, errmes);
        KGCOP_CHECK;
        ovseci(0, errmes);
        KGCOP_CHECK;
        std::int32_t opened = 0;
        // A name from the command line is opened as it stands. Otherwise opfile asks for one, and
        // it is stored in cmdfil, from which kgcmf names the Command file at the end of the run.
        if (cmfcml) {
          opflpn(o.cmfunit, trim(cmdfil), "old", "formatted", opened, errmes);
        } else {
          std::string name(512, ' ');
          opfile(o.cmfunit, "old", "formatted", name, opened, errmes);
          if (opened) cmdfil = pad(name, 512);
        }
        KGCOP_CHECK;
        ovseci(1, errmes);
        KGCOP_CHECK;
        if (opened) {
          ovinputs::keep(cmdfil, "the Command file");
          o.iscmdf = 1;
          ovto(" (Taking inputs from a command file.)", errmes);
          KGCOP_CHECK;
          ovscmf(1, errmes);
          KGCOP_CHECK;
          batch = 1;
          ovsrec(0, errmes);
          KGCOP_CHECK;
          // The log routing is changed only now that the Command file is open; after a failed open
          // the log goes on as before.
          if (asked) {
            char cur = 'n';
            std::int32_t lu = 0;
            ovlog(cur, lu, errmes);
            KGCOP_CHECK;
            ovslog(1, lu, routing, errmes);
            KGCOP_CHECK;
          }
          // Leaves the menu at once, so options must be chosen before "cmf".
          break;
        }
        std::string local;
        // Gives the unit back, since another "cmf" will ask for a new one.
        ovunit("end", o.cmfunit, local);
        // Asking again is no use when the name came from the command line: the same file would
        // fail each time round.
        if (cmfcml) {
          errmes = "E-Unable to open Command file";
          peretm("KGCOP", errmes);
          return;
        }
        state = "Unable to open command file";
      }
    } else if (code == "eaa") {
      o.eaach = on ? 'y' : 'n';
      state = on ? "Echoing all activity" : "Not echoing all activity";
    } else if (code == "iz1") {
      flag(o.keepzero1, 0, "Ignoring zero coefficients in step 1",
           "Not ignoring zero coefficients in step 1");
    } else if (code == "kz2") {
      flag(o.keepzero2, 1, "Keeping zero coefficients in steps 2,3 etc",
           "Not keeping zero coefficients in steps 2,3 etc");
    } else if (code == "cpu") {
      flag(CPUREP(), 1, "Reporting CPU times", "Not reporting CPU times");
    } else if (code == "svx") {
      flag(SELVARS(), 1, "Selecting variables on SLX file (later)",
           "Not selecting variables on SLX file");
    } else if (code == "neq") {
      flag(o.noeqns, 1, "Not doing equations", "Doing equations");
    } else if (code == "nds") {
      flag(o.nodisp, 1, "Not doing displays", "Doing displays");
    } else if (code == "nwr") {
      flag(o.nowrite, 1, "Not doing writes", "Doing writes");
    } else if (code == "nud") {
      flag(o.noupdate, 1, "Not doing updates", "Doing updates");
    } else if (code == "nsm") {
      flag(o.nosim, 1, "Not doing simulation", "Doing simulation");
    } else if (code == "rqf") {
      if (on) {
        ovto(R"(\n Input number of figures required)", errmes);
        KGCOP_CHECK;
        std::int32_t n = 0;
        ovinnt(n, errmes);
        KGCOP_CHECK;
        // A negative number counts as 0, the same value that "-rqf" sets.
        dvinc1::reqf = n < 0 ? 0 : n;
        state = "Default figures of accuracy changed";
      } else {
        dvinc1::reqf = 0;
        state = "Not changing default figures of accuracy";
      }
    } else if (code == "nir") {
      flag(ITREFINE(), 0, "Not doing iterative refinement", "Doing iterative refinement");
    } else if (code == "nrp") {
      flag(REUSEPIV(), 0, "Not reusing pivots", "Reusing pivots");
    } else if (code == "nwe") {
      flag(nwe, 1, "Warnings will not be given re how well equations are solved",
           "Warnings will be given re how well equations are solved");
    } else if (code == "ssi") {
      if (on) {
        ovto(R"(\n How many subintervals?)", errmes);
        KGCOP_CHECK;
        std::int32_t n = 2;
        ovinim(n, 2, errmes);
        KGCOP_CHECK;
        NSUBINT() = n;
        // ssi is there for the menu display; the number of subintervals itself is in NSUBINT.
        ssi = 1;
        state = "More than one subinterval";
      } else {
        ssi = 0;
        NSUBINT() = 1;
        state = "Only one subinterval";
      }
    } else if (code == "nax") {
      // Retired codes end with an error even at the terminal, and "-nax" is treated just like
      // "nax".
      errmes = "E-Option NAX no longer supported";
      peretm("KGCOP", errmes);
      return;
    } else if (code == "nsc" || code == "nse") {
      ovto(R"(\n \%\% The options NSC and NSE are no longer available.)", errmes);
      KGCOP_CHECK;
      ovto(ovcm::olderrelease != 0 ? R"(\n See section 14.4 of OVD-3.)"
                                   : R"(\n See section 14.4 of the Release 8 version of OVD-3.)",
           errmes);
      KGCOP_CHECK;
      errmes = "E-Options NSC/NSE no longer available";
      peretm("KGCOP", errmes);
      return;
    } else if (code == "m28") {
      flag(m28, 1, "Will use MA28 routines to solve equations",
           "Will use MA48 routines to solve equations");
    } else if (code == "nwt") {
      flag(o.newton, 1, "Will use Newton's method to solve equations",
           "Will not use Newton's method to solve equations");
    } else if (code == "nas") {
      flag(o.noassert, 1, "Not checking assertions", "Will check assertions");
    } else if (code == "sui") {
      flag(o.saveupdinit, 1, "Saving updated values of data initialised via formula(initial)s",
           "Not saving updated values of data initialised via formula(initial)s");
    } else if (code == "cr" && on) {
      ovto2(R"(\n %t)", R"(\n %t)", "There are several options related to how check-on-read",
            " discrepancies are treated.", 0, 0, errmes);
      if (!failed(errmes))
        ovto2(R"(\n %t)", R"(\n %t)", "You can select these options directly from the main",
              " options menu (even though they are not shown on it).", 0, 0, errmes);
      if (!failed(errmes))
        ovto2(R"(\n %t)", R"(\n %t)", "  Option      Meaning",
              "   CRN       No check-on-read (ie, turned off)", 0, 0, errmes);
      if (!failed(errmes))
        ovto2(" %t", R"(\n %t\n)", "   CRW       Check-on-read discrepancies generate warnings",
              "   CRF       Check-on-read discrepancies are fatal", 0, 0, errmes);
      KGCOP_CHECK;
      continue;
    } else if (code == "crn" || code == "crw" || code == "crf") {
      if (on) {
        // The latest choice replaces an earlier one: crn then crf leaves "yyyn". Turning off any
        // of the three restores "wynn", so "-crw" also cancels a crf.
        kgchel = code == "crn" ? "nnnn" : code == "crw" ? "wwwn" : "yyyn";
        crchosen = 1;
        state = code == "crn"   ? "Check-on-read turned off"
                : code == "crw" ? "Check-on-read discrepancies generate warnings"
                                : "Check-on-read discrepancies are fatal";
      } else {
        kgchel = "wynn";
        crchosen = 0;
        state = "Check-on-read reverts to the default checks";
      }
    } else if (code == "deb" && on) {
      ovdbsl(ndebg, debg, errmes);
      KGCOP_CHECK;
      state = "Debug options selected";
    } else if (code == "dto") {
      // Hands over the current display settings together with their defaults. A leading "-" makes
      // no difference here, and the menu is drawn afresh on return.
      kgcxo1(batch, stist, dws, twc, dplchanged, kgdspi_length(), pl, dpwchanged, kgdspi_width(), pw,
             ddcchanged, kgdspi_decimals(), 6, dpn, d1c, doi, nel, errmes);
      KGCOP_CHECK;
      draw = true;
      continue;
    } else {
      invalid = true;
    }
    if (invalid) {
      ovto(R"(\n Invalid option code)", errmes);
      KGCOP_CHECK;
      // At the terminal the user gets another try. In batch or with stored input nobody can
      // correct the code, and reading on would take the following lines for the wrong questions.
      if (batch || stist != 'n') {
        errmes = "E-Unexpected input in non-recovery mode";
        peretm("KGCOP", errmes);
        return;
      }
      continue;
    }
    ovto1("%t", pad(state, 70), 0, errmes);
    KGCOP_CHECK;
  }

  // End of the menu.
  ovsbop(batch, brief, errmes);
  KGCOP_CHECK;
  // The one dws answer governs both the display files and the terminal.
  o.dwsdisp = dws;
  o.dwsterm = dws;
  o.twcorder = twc ? "col" : "row";
  WARNEQS() = 1 - nwe;
  o.neweqfile = 0;
  // dpn starts at 1, so an untouched menu gives 0 here, the same as the default set at the top. In
  // the same way d1c 0 gives kgdspl_onedrow 1 and m28 0 gives usema48 1.
  kgdspl_newpage() = 1 - dpn;
  kgdspl_allvalues() = doi;
  kgdspl_onedrow() = 1 - d1c;
  o.noeltlab = nel;
  o.usema48 = 1 - m28;
#undef KGCOP_CHECK
}


// Belongs before the run's files are opened: kgcmf passes over a file whose open flag is 0, so
// clearing the flags later would leave open files unclosed.
void kgipfl() { kglg1.fill(0); }
