// The basic options: the three-letter switches every program understands (batch, brief prompts,
// Stored-input files, the LOG file, the report file, files to delete, header-array writing).
#include <array>
#include <string>

#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/run_inputs.h"
#include "utilities/opening.h"
#include "utilities/pending_log.h"
#include "utilities/run_outputs.h"
#include "utilities/prompted_names.h"
#include "utilities/unit_table.h"
#include "utilities/letter_case.h"
#include "messages/release.h"

namespace {

// The codes ovbop accepts. Each has its own branch in ovpbop, so a new option has to be added in
// both places.
constexpr std::array<std::string_view, 14> codes = {"bat", "bpr", "asi", "sti", "sif",
                                                    "log", "rpt", "klg", "dro", "dre",
                                                    "sh2", "rh2", "whs", "esh"};

// Units kept between selections.
struct Units {
  // The value 0 means no unit. ovpbop's callers pass just on/off states, so the units must be
  // remembered here for a later call that closes the file. The report file's unit is fetched
  // through ovrpt instead.
  std::int32_t sti = 0, log = 0, sif = 0;
};
Units& units() {
  // One set for the whole run, created at the first call and shared by all later ones.
  static Units u;
  return u;
}

// A result that arrives empty takes the text at its own length; otherwise the text is padded to
// the length the caller's string already has.
void set_result(std::string& result, std::string_view text) {
  result = result.empty() ? std::string(text) : pad(text, result.size());
}

// Turns a failed selection into an error when the answers do not come from an interactive user who
// could choose again.
void nonrecovery(std::string& errmes) {
  raise_error("OVPBOP", "E-Unexpected input in non-recovery mode", errmes);
}

// The routing question: both terminal and log ("b") or the log file only ("l").
bool ask_routing(char& letter, std::string& errmes) {
  ovto2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
        " and the log file   [B]", "([B] is the default)", 0, 0, errmes);
  if (failed(errmes)) return false;
  // Blank is among the accepted answers and counts as b, the default named in the prompt. A false
  // return means errmes is set and letter was not changed.
  char ans = ' ';
  ansck(ans, "bl ", errmes);
  if (failed(errmes)) return false;
  letter = (ans == 'l' || ans == 'L') ? 'l' : 'b';
  return true;
}

// Returns nothing, so the caller tests errmes afterwards. The log must already be open on unit u.
void write_heading(std::int32_t u, std::string_view progid, std::string& errmes) {
  std::string when(40, ' ');
  ovtdc(when, errmes);
  if (failed(errmes)) return;
  std::string rel(70, ' ');
  relinf(rel, errmes);
  ovtog('f', u, R"(\n This ORVANTA log file was created %t by the program)",
        R"(\n  %t\n which accesses some of the routines in)",
        R"( the ORVANTA software release\n  %t\n)", trim(when), trim(progid), trim(rel), 0, 0,
        0.0f, 0.0f, errmes);
}

// A new file named at a prompt, on a unit of its own with the record width given ("w512").
// When no file was opened (opened 0) the unit is given back.
void open_named_file(std::string_view width, std::string_view prompt, std::int32_t& u,
                     std::int32_t& opened, std::string& errmes) {
  u = 0;
  opened = 0;
  ovunit("new", u, errmes);
  if (failed(errmes)) return;
  // The record width is set for the unit before opfile opens the file on it.
  ovunit(width, u, errmes);
  if (failed(errmes)) return;
  ovto(prompt, errmes);
  if (failed(errmes)) return;
  // The name typed by the user stays local; callers get the unit and opened.
  std::string name(512, ' ');
  opfile(u, "nwk", "formatted", name, opened, errmes);
  if (failed(errmes)) return;
  if (!opened) {
    // Uses its own status, so trouble in giving back the unit cannot disturb errmes.
    ovunit("end", u, quiet_status{});
  }
}

}  // namespace

void ovbop(std::string_view opt, std::int32_t& isbop, std::string& /*errmes*/) {
  // Padding and cutting to three characters makes "batch" compare as "bat" and keeps a short code
  // from matching. The comparison is with lower-case codes, so the caller must have lowered the
  // text.
  const std::string o = pad(opt, 3).substr(0, 3);
  isbop = 0;
  for (auto c : codes)
    if (o == c) isbop = 1;
  // The older release has no options for version-2 header arrays.
  if (ovrelease::older_release && (o == "sh2" || o == "rh2")) isbop = 0;
}

// Selects (+) or deselects (-) one option. Each branch updates the caller's state variables, puts
// the outcome in result and returns; what reaches the end is an invalid option. When a file could
// not be opened, an interactive user may go on, while input from batch or a Stored-input file
// usually ends in an error through nonrecovery.
void ovpbop(char onoff, std::string_view opt, std::int32_t& batch, std::int32_t& brief,
            char& stist, std::int32_t& sifon, std::int32_t& logon, std::string& result,
            std::string_view progid, std::int32_t& tmplog, std::int32_t& rpton,
            std::int32_t& klg, std::string& errmes) {
  if (onoff != '+' && onoff != '-') {
    raise_internal("OVPBOP", "E-Unexpcted ONOFF", errmes);
    return;
  }
  const bool on = onoff == '+';
  const std::string code = pad(opt, 3).substr(0, 3);
  // Taken on entry, since the sti, asi and sif branches set batch to 1 themselves.
  const bool interactive = !batch && stist == 'n';
  Units& un = units();
  using namespace ovbas1;

  if (code == "bat") {
    // Just the caller's flag changes here; ovsbop acts on batch and brief later.
    batch = on;
    set_result(result, on ? "Running in batch" : "Not running in batch");
    return;
  }
  if (code == "bpr") {
    brief = on;
    set_result(result, on ? "Brief prompts" : "Full prompts");
    return;
  }
  if (code == "klg") {
    klg = on;
    set_result(result, on ? "Keeping temporary log file" : "Not keeping temporary log file");
    return;
  }
  if (code == "whs") {
    // This switch and the one for esh live in ovbas1 and not among the parameters, so they hold
    // for the whole run.
    writesparseha = on;
    set_result(result, on ? "Writing Header Arrays in sparse format"
                          : "Not writing Header Arrays in sparse format");
    return;
  }
  if (code == "esh") {
    echosparseheaderreadswrites = on;
    set_result(result, on ? "Echoing sparse header reads and writes"
                          : "Not echoing sparse header reads and writes");
    return;
  }

  if ((code == "sti" || code == "asi") && on) {
    const bool sti = code == "sti";
    // One Stored-input file at a time: stist is n for none, u for taking inputs and a for adding
    // to an incomplete file.
    if (stist != 'n') {
      ovto(" Input is already being taken from a Stored-input file.", errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      return nonrecovery(errmes);
    }
    char letter = 'b';
    // A log already open needs its routing settled again. With the Stored-input file given on the
    // command line no question is asked, and loncml decides between log only and both.
    if (sti && logon) {
      if (sticml) {
        letter = loncml ? 'l' : 'b';
      } else if (!ask_routing(letter, errmes)) {
        return peret("OVPBOP", errmes);
      }
    }
    std::int32_t u = 0;
    ovunit("new", u, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    if (!sticml) {
      ovto(R"(\n STORED-INPUT FILE TO USE)", errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
    }
    // The setting turned off here is turned on again by ovseci(1) below, also when no file was
    // opened.
    ovseci(0, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    std::int32_t opened = 0;
    // Three ways to the file: sti uses the command-line name in stifil, or prompts and stores the
    // answer in stifil; asi prompts on a unit of width 512, as the file will also be written to.
    if (sti && sticml) {
      ovto1(R"(\n (Opening Stored-input file '%t'))", trim(stifil), 0, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      opflpn(u, trim(stifil), "old", "formatted", opened, errmes);
    } else if (sti) {
      std::string name(512, ' ');
      opfile(u, "old", "formatted", name, opened, errmes);
      if (opened) stifil = pad(name, 512);
    } else {
      ovunit("w512", u, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      std::string name(512, ' ');
      opfile(u, "wro", "formatted", name, opened, errmes);
    }
    if (failed(errmes)) return peret("OVPBOP", errmes);
    ovseci(1, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    // Nothing has been recorded yet, so an interactive user just gets the unit released and goes
    // on with stist still n.
    if (!opened) {
      set_result(result, "(Not taking inputs from a Stored-input file)");
      if (interactive) {
        ovunit("end", u, quiet_status{});
        return;
      }
      return nonrecovery(errmes);
    }
    un.sti = u;
    ovinputs::keep(stifil, "the Stored-input file");
    if (sti) {
      set_result(result, "Taking inputs from a Stored-input file");
      stist = 'u';
      // The open log keeps its unit and gets the routing letter chosen above.
      if (logon) {
        ovslog(1, un.log, letter, errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
      }
    } else {
      set_result(result, "Adding to incomplete Stored-input file");
      stist = 'a';
      // Inputs are now added to the incomplete file, so a file that was storing them is deleted
      // and its unit released before storing is switched off.
      if (sifon) {
        clseq(un.sif, "delete", errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
        ovunit("end", un.sif, quiet_status{});
        ovssif(0, 0, errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
        sifon = 0;
      }
    }
    ovssti(stist, u, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    // Input from a file implies batch, and ovsrec(0) takes effect at once, without waiting for
    // ovsbop.
    batch = 1;
    ovsrec(0, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    return;
  }
  if (code == "sti" || code == "asi") {
    const bool sti = code == "sti";
    // Deselecting an option that is not in use is harmless, but input from a file that has begun
    // cannot be undone and ends in an error, even for an interactive user who chose asi or sti
    // earlier.
    if (stist == 'n') {
      set_result(result, sti ? "Not taking inputs from a Stored-input file"
                             : "Not adding to an incomplete Stored-input file");
      return;
    }
    ovto(sti ? R"(\n Cannot turn off Stored-input file input.)"
             : R"(\n Cannot turn off adding to Stored-input file.)",
         errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    return nonrecovery(errmes);
  }

  if (code == "sif") {
    if (!on) {
      set_result(result, "Not storing inputs on a file");
      // Deselecting deletes the file with the inputs stored so far; the unit is released after the
      // close because clseq still needs it.
      if (sifon) {
        clseq(un.sif, "delete", errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
        ovunit("end", un.sif, quiet_status{});
      }
      sifon = 0;
      ovssif(0, 0, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      return;
    }
    std::int32_t u = 0, opened = 0;
    open_named_file("w512", R"(\n FILE TO STORE INPUTS ON)", u, opened, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    if (!opened) {
      set_result(result, "(Not storing inputs on a file)");
      // Storing stays off and batch is unchanged, so an interactive user can simply select again.
      if (interactive) return;
      return nonrecovery(errmes);
    }
    set_result(result, "Storing inputs on a file");
    sifon = 1;
    un.sif = u;
    ovssif(1, u, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    // Storing inputs implies batch from here on, as in the sti branch.
    batch = 1;
    ovsrec(0, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    // The first record of the new file is itself an option, so a run that takes its inputs from
    // the file selects batch too.
    ovtowe('f', u, 'a', R"(bat  !  This runs the program in "batch" mode)");
    return;
  }

  if (code == "log") {
    if (!on) {
      // A log asked for on the command line cannot be dropped here: the refusal is only put in
      // result, and logon keeps its value.
      if (logcml || loncml) {
        set_result(result, "Cannot turn off since -LOG or -LON was on command line");
        return;
      }
      set_result(result, "Not sending output to a log file");
      if (logon) {
        // The log is closed and deleted, then ovslog is told that there is none, and only then is
        // the unit given back.
        clseq(un.log, "delete", errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
        ovslog(0, un.log, 'n', errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
        ovunit("end", un.log, quiet_status{});
      }
      logon = 0;
      return;
    }
    // A second log is refused, and the one in use carries on; outside interactive use this is an
    // error.
    if (logon) {
      ovto(" There is already a log file in use.", errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      if (interactive) return;
      return nonrecovery(errmes);
    }
    char letter = 'b';
    // An interactive user who is not storing inputs is not asked about routing; the log-only form
    // then comes from loncml alone. Otherwise the command line decides, and the question comes
    // last.
    if (interactive && !sifon) {
      letter = loncml ? 'l' : 'b';
    } else if (logcml) {
      letter = 'b';
    } else if (loncml) {
      letter = 'l';
    } else {
      // The recovery setting is saved, switched off for the routing question and put back
      // afterwards even if the question failed. The restore has its own status, so the question's
      // error stays in errmes for the test after it.
      std::int32_t rec = 1;
      ovrec(rec, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      ovsrec(0, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      const bool ok = ask_routing(letter, errmes);
      ovsrec(rec, quiet_status{});
      if (!ok) return peret("OVPBOP", errmes);
    }
    std::int32_t u = 0;
    ovunit("new", u, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    std::int32_t opened = 0;
    // The files the run reads are not known yet: a file standing under the LOG's name is left
    // alone until the name has been checked against them.
    ovpendinglog::defer(true);
    // Errors in this block are tested but not returned at once, so that defer(false) below is
    // reached on every path.
    if (!logcml && !loncml) {
      ovto(R"(\n FILE TO WRITE OUTPUT TO)", errmes);
      if (!failed(errmes)) {
        std::string name(512, ' ');
        opfile(u, "nwk", "formatted", name, opened, errmes);
        // The name is kept in logfil because claim below needs it.
        if (opened) logfil = pad(name, 512);
      }
    } else {
      ovto1(R"(\n (Opening log file '%t'))", trim(logfil), 0, errmes);
      if (!failed(errmes)) opflpn(u, trim(logfil), "nwk", "formatted", opened, errmes);
    }
    ovpendinglog::defer(false);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    if (opened) {
      // silent only serves to tell the labels -los and -lon apart.
      std::int32_t silent = 0;
      ovsil(silent, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      // The first match wins: -log when logcml is set, log for a name typed at the prompt, and
      // otherwise -los or -lon according to silent.
      ovoutputs::claim(trim(logfil), logcml ? "-log" : !loncml ? "log" : silent ? "-los" : "-lon", errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
    }
    // logon and un.log have not been touched, so the run goes on without a log if the user is
    // interactive.
    if (!opened) {
      set_result(result, "(Not sending output to a log file)");
      ovunit("end", u, quiet_status{});
      if (interactive) return;
      return nonrecovery(errmes);
    }
    set_result(result, letter == 'b' ? "Sending output to a log file (and the terminal)"
                                     : "Sending output just to a log file");
    logon = 1;
    un.log = u;
    // Without a temporary log, logging is switched on and the heading written. With one, ovplog
    // gets the new unit before ovslog switches to it, no heading is written here, and tmplog drops
    // to 0 so that this happens once.
    if (!tmplog) {
      ovslog(1, u, letter, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      write_heading(u, progid, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
    } else {
      ovplog(u, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
      tmplog = 0;
      ovslog(1, u, letter, errmes);
      if (failed(errmes)) return peret("OVPBOP", errmes);
    }
    return;
  }

  if (code == "rpt") {
    std::int32_t open = 0, ru = 0;
    // Whether a report is open is asked of ovrpt and not read from rpton, which this branch only
    // sets.
    ovrpt(open, ru, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    if (!on) {
      if (open) {
        // As with the log, deselecting deletes what has been written so far.
        clseq(ru, "delete", errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
        ovunit("end", ru, quiet_status{});
        ovsrpt(0, 0, errmes);
        if (failed(errmes)) return peret("OVPBOP", errmes);
      }
      set_result(result, "Not writing a Report file");
      rpton = 0;
      return;
    }
    // Not treated as an error, even outside interactive use; the open report stays as it is.
    if (open) {
      set_result(result, "Is already a report file open");
      return;
    }
    std::int32_t u = 0, opened = 0;
    open_named_file("w612", R"(\n FILE TO WRITE REPORTS TO)", u, opened, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    // Unlike sif and log, a report that could not be opened does not stop a batch run.
    if (!opened) {
      set_result(result, "(Not writing a report file)");
      return;
    }
    set_result(result, "Writing a report file");
    rpton = 1;
    // The section heading has to be the first record, ahead of the name = value lines that follow
    // here and in ovsbop.
    ovtowe('f', u, 'a', "[Result]");
    ovsrpt(1, u, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    std::string rel(70, ' ');
    relinf(rel, errmes);
    if (ovruni(ovruniw::release) > 0)
      ovtowe('f', u, 'a', "OVVer Large = " + std::to_string(ovruni(ovruniw::release)));
    std::int32_t pv = 0;
    ovpvi(pv, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    // A version that is not positive is left out of the report, as is the release integer above.
    if (pv > 0) ovtowe('f', u, 'a', "PRVer Integer = " + std::to_string(pv));
    std::string comp(6, ' ');
    ovccmp(comp, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    ovtowe('f', u, 'a', "Compiler = " + comp);
    return;
  }

  if ((code == "dro" || code == "dre") && on) {
    const bool okend = code == "dro";
    std::int32_t named = 0, du = 0;
    std::string dname(512, ' ');
    // The codes starting with ? ask whether a file is already named, those starting with s store
    // one; the second letter, o or e, separates DRO from DRE. One file can be named for each.
    ovdfro(okend ? "?o" : "?e", named, du, dname, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    if (named) {
      set_result(result, okend ? "DRO already chosen" : "DRE already chosen");
      return;
    }
    std::int32_t u = 0;
    ovunit("new", u, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    ovto(R"(\n FILE TO DELETE IF RUN OK)", errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    std::string name(512, ' ');
    std::int32_t opened = 0;
    // The file is opened now and its unit passed on to ovdfro, so the unit is given back only when
    // the opening did not succeed.
    opfile(u, "wro", "formatted", name, opened, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    if (!opened) {
      set_result(result, "(Could not open file to delete)");
      ovunit("end", u, quiet_status{});
      return;
    }
    set_result(result, okend ? "Deleting specified file if run ok"
                             : "Deleting specified file if run with error");
    ovdfro(okend ? "so" : "se", 1, u, trim(name), errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    return;
  }

  if (code == "sh2" && on) {
    ovto2(R"(\n Enter N if never write V2 arrays, \n%t \n%t)", R"(\x)",
          " enter A if always write V2 arrays, or",
          " enter Y (the default) if write V2 arrays if needed.", 0, 0, errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    char ans = ' ';
    ansck(ans, "nay ", errmes);
    if (failed(errmes)) return peret("OVPBOP", errmes);
    ans = lower_char(ans);
    // Anything but n or a, including a blank answer, becomes y, the default named in the prompt.
    writehav2char = (ans == 'n' || ans == 'a') ? ans : 'y';
    set_result(result, std::string("Set WriteHAV2Char=") + writehav2char);
    return;
  }
  // Changes nothing: it reports the value that sh2 sets.
  if (code == "rh2" && on) {
    if (writehav2char == 'n') set_result(result, "Never writing V2 header arrays");
    if (writehav2char == 'a') set_result(result, "Always writing V2 header arrays");
    if (writehav2char == 'y') set_result(result, "Only writing V2 header arrays if needed");
    return;
  }

  // Any other code, and DRO, DRE, SH2, RH2 turned off.
  if (interactive) {
    // An interactive user only sees the message in result and can choose again; other input gets a
    // printed message and an error.
    set_result(result, "Invalid option");
    return;
  }
  ovto(R"(\n Invalid option)", errmes);
  if (failed(errmes)) return peret("OVPBOP", errmes);
  nonrecovery(errmes);
}

// Prints the part of the option menu that lies above or below a program's own options. Each print
// runs only if the one before it worked, so a single test at the end of each part reports the
// first failure.
void ovdbop(std::string_view title, std::string_view part, std::int32_t batch, std::int32_t brief,
            char stist, std::int32_t sifon, std::int32_t logon, std::string& errmes) {
  // Trimmed, so a blank-padded "top" or "bot" is accepted as well.
  const std::string p = trim(part);
  // Both marks are three characters wide, which keeps the option columns aligned.
  auto mark = [](bool on) { return std::string(on ? "-->" : "   "); };
  if (p == "top") {
    ovto2(R"(\n\n %s%s)", R"(\x)", std::string(49, '+'), std::string(11, '+'), 0, 0, errmes);
    if (!failed(errmes))
      ovto2(R"(\n\n%s%s OPTIONS)", R"(\x)", std::string(19, ' '), trim(title), 0, 0, errmes);
    if (!failed(errmes))
      ovto1("%s ( --> indicates those in effect )", std::string(13, ' '), 0, errmes);
    if (!failed(errmes))
      ovto2(R"(\n  %s BAT Run in batch          )", " %s STI Take inputs from a Stored-input file",
            mark(batch), mark(stist == 'u'), 0, 0, errmes);
    if (!failed(errmes))
      ovto2("  %s BPR Brief prompts        ", " %s SIF Store inputs on a file", mark(brief),
            mark(sifon), 0, 0, errmes);
    if (!failed(errmes))
      ovto2("  %s LOG Output to log file   ", " %s ASI Add to incomplete Stored-input file",
            mark(logon), mark(stist == 'a'), 0, 0, errmes);
    if (failed(errmes)) return peret("OVDBOP", errmes);
    return;
  }
  if (p == "bot") {
    ovto1(R"(\n Select an option   :  <opt>%s)", "      Deselect an option      : -<opt>", 0,
          errmes);
    if (!failed(errmes))
      ovto1(" Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, errmes);
    if (!failed(errmes))
      ovto1(" Redisplay options  : /%s", "           Finish option selection : Carriage return",
            0, errmes);
    if (failed(errmes)) return peret("OVDBOP", errmes);
    return;
  }
  raise_internal("OVDBOP", "E-Unexpected PART", errmes);
}

// Puts the chosen options into effect once selection is finished: batch and brief are passed on to
// the message routines, and an open report receives the release and the name of the input file.
void ovsbop(std::int32_t batch, std::int32_t brief, std::string& errmes) {
  if (batch) {
    ovsrec(0, errmes);
    if (failed(errmes)) return peret("OVSBOP", errmes);
  }
  if (brief) {
    ovsfpr(0, errmes);
    if (failed(errmes)) return peret("OVSBOP", errmes);
  }
  std::int32_t rpt = 0, ru = 0;
  ovrpt(rpt, ru, errmes);
  if (failed(errmes)) return peret("OVSBOP", errmes);
  if (rpt) {
    // rel is a 70-character text; the record takes the 53 characters after the first 17.
    std::string rel(70, ' ');
    relinf(rel, errmes);
    ovtowe('f', ru, 'a', pad("Release = " + rel.substr(17, 53), 100));
  }
  // stist and su are read back from what ovssti recorded in ovpbop, since the caller does not pass
  // them.
  char stist = 'n';
  std::int32_t su = 0;
  ovsti(stist, su, errmes);
  if (failed(errmes)) return peret("OVSBOP", errmes);
  // stist holds one value, so at most one of these two lines writes to the report; without a
  // report neither does.
  if (rpt && stist == 'u') ovfnrp("STI file", su, errmes);
  if (rpt && stist == 'a') ovfnrp("ASI file", su, errmes);
  if (failed(errmes)) return peret("OVSBOP", errmes);
}
