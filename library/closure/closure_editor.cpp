/*
 * Runs a prompt loop that lets a user rework a closure, the split of the model's components into
 * exogenous and endogenous ones. The working state is one letter per component, 'x' or 'n', held
 * in the caller's tables beside the counts for each variable. Commands that set or swap change
 * letters and counts together, and the query commands read both. The component lists are not
 * touched by a swap, so they are rebuilt from the letters before the closure is saved or accepted.
 * Each pass of the loop first recomputes whether the closure is valid, and saving and finishing
 * depend on that answer.
 */
#include "closure/closure_editor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "closure/terminal_choice.h"
#include "cmdfile/words.h"
#include "messages/input.h"
#include "messages/messages.h"
#include "messages/prompts.h"
#include "messages/runcontrol.h"
#include "results/environment_file.h"
#include "utilities/closing.h"
#include "closure/compact_print.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/prompted_names.h"

namespace {

constexpr const char* kNone = R"(\x)";

// Variable numbers run from 1 and the tables from 0. A variable number of 0, which find_var
// returns for an unknown name, would wrap to a huge index, so callers must rule it out first.
std::size_t ix(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Both references point into the caller's tables, so every change shows there at once and there is
// no copy to fall back on.
struct Editor {
  ClosureTables& t;
  std::string& status;
  // True when a user's slip may be followed by another prompt. When false, an unknown command, an
  // unknown name after wx or wn, or a save or finish with an invalid closure raises an error and
  // ends the editing.
  bool rec = false;
};

std::string name_of(const Editor& ed, std::int32_t v) { return trim(ed.t.cvcnam(v)); }

char& at(Editor& ed, std::int32_t v, std::int32_t k) {
  return ed.status[static_cast<std::size_t>(ed.t.colbfc[ix(v)] + k - 1)];
}

// A result of 0 stands for an unknown name, but it can also come with a failed search. Callers
// therefore look at errmes before they report the name as unknown.
std::int32_t find_var(const Editor& ed, std::string_view word, std::string& errmes) {
  std::int32_t found = 0, v = 0;
  gicfd(word, ed.t.numcvc, ed.t.cvcnam, 1, ed.t.numcvc, found, v, errmes);
  return found != 0 ? v : 0;
}

// The words of rest from position 1 on.
std::vector<std::string> words_of(std::string_view rest, std::string& errmes) {
  std::vector<std::string> words;
  // Positions count from 1 and e is the last character of the word, hence b - 1 and e - b + 1. For
  // "sx  sw" the first word has b 1 and e 2, the search resumes at 3, and the second has b 5 and e
  // 6. After a failure the words found so far are returned, so callers must test errmes.
  std::int32_t from = 1;
  for (;;) {
    std::int32_t found = 0, b = 0, e = 0;
    ovgnwl(rest, from, found, b, e, errmes);
    if (failed(errmes) || found == 0) break;
    words.emplace_back(rest.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1)));
    from = e + 1;
  }
  return words;
}

// Gives one whole variable a single letter. The report flag silences only the message about a
// change; the message that nothing needed changing is printed regardless.
void enchv(Editor& ed, char letter, bool report, std::int32_t v, std::string& errmes) {
  constexpr std::string_view me = "ENCHV";
  if (letter != 'x' && letter != 'n') return raise_internal(me, "E-invalid value for variable COMP.", errmes);
  const char* state = letter == 'x' ? "exogenous" : "endogenous";
  const std::int32_t nc = ed.t.cvcncp[ix(v)];
  // A variable without components leaves this true, so it is reported as already in the wanted
  // state and nothing is written.
  bool all = true;
  for (std::int32_t k = 1; k <= nc; ++k) all = all && at(ed, v, k) == letter;
  if (all) {
    ovto2(R"(\n All %i component(s) of variable '%t')", " were already %t.", name_of(ed, v), state, nc, 0, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  for (std::int32_t k = 1; k <= nc; ++k) at(ed, v, k) = letter;
  // The whole variable now has one letter, so the counts are set outright instead of adjusted.
  // With 4 components and letter 'x' they become 4 and 0, whatever mixture was there before.
  ed.t.excmp[ix(v)] = letter == 'x' ? nc : 0;
  ed.t.endcmp[ix(v)] = letter == 'x' ? 0 : nc;
  if (report) ovto2(R"(\n All %i component(s) of variable '%t')", " set %t.", name_of(ed, v), state, nc, 0, errmes);
  if (failed(errmes)) peret(me, errmes);
}

// Exchanges the states of two whole variables. A request that cannot be met is explained, followed
// by "(No change made.)", and is not an error, even outside recovery mode. Words after the second
// are ignored.
void enswp(Editor& ed, std::string_view rest, std::string& errmes) {
  constexpr std::string_view me = "ENSWP";
  const auto words = words_of(rest, errmes);
  if (failed(errmes)) return peret(me, errmes);
  auto nochange = [&]() {
    ovto("(No change made.)", errmes);
    if (failed(errmes)) peret(me, errmes);
  };
  if (words.empty()) {
    ovto(R"(\nNo variables specified.)", errmes);
    return nochange();
  }
  const std::int32_t v1 = find_var(ed, words[0], errmes);
  if (!failed(errmes) && v1 == 0) ovto1(R"(\nThere is no variable called '%t'.)", words[0], 0, errmes);
  // The second name is looked up even when the first is unknown, so that one attempt reports both
  // wrong names. The test for zero comes only after both searches.
  std::int32_t v2 = 0;
  if (!failed(errmes)) {
    if (words.size() < 2) {
      ovto(R"(\nOnly one variable specified.)", errmes);
    } else {
      v2 = find_var(ed, words[1], errmes);
      if (!failed(errmes) && v2 == 0) ovto1(R"(\nThere is no variable called '%t'.)", words[1], 0, errmes);
    }
  }
  if (failed(errmes)) return peret(me, errmes);
  if (v1 == 0 || v2 == 0) return nochange();
  // Equal sizes keep the total number of exogenous components the same after the swap, so a
  // closure that was valid stays valid.
  const std::int32_t nc = ed.t.cvcncp[ix(v1)];
  if (nc != ed.t.cvcncp[ix(v2)]) {
    ovto2(R"(\n'%t' does not have the same )", "number of components as '%t'.", name_of(ed, v1), name_of(ed, v2), 0,
          0, errmes);
    return nochange();
  }
  // A variable is mixed when both its counts are above zero. This relies on the counts agreeing
  // with the letters, which is why the commands that change one must change the other.
  auto mixed = [&](std::int32_t v) { return ed.t.excmp[ix(v)] != 0 && ed.t.endcmp[ix(v)] != 0; };
  if (mixed(v1) || mixed(v2)) {
    ovto1(R"(\nComponents of '%t' are a mixture of exogenous/endogenous.)", name_of(ed, mixed(v1) ? v1 : v2), 0,
          errmes);
    return nochange();
  }
  // With mixtures excluded, the first component's letter speaks for the whole variable. Without
  // components there is no letter to read, so 'n' is assumed for both; the states then match and
  // the swap is turned down.
  const char s1 = nc > 0 ? at(ed, v1, 1) : 'n', s2 = nc > 0 ? at(ed, v2, 1) : 'n';
  if (s1 == s2) {
    ovto(s1 == 'x' ? R"(\nBoth variables are all exogenous.)" : R"(\nBoth variables are all endogenous.)", errmes);
    return nochange();
  }
  // Both letters were taken before either variable is changed, so the second call still gets the
  // first variable's old state. With v1 'x' and v2 'n', v1 becomes 'n' and then v2 becomes 'x'.
  enchv(ed, s2, true, v1, errmes);
  if (!failed(errmes)) enchv(ed, s1, true, v2, errmes);
  if (failed(errmes)) peret(me, errmes);
}

// Reports one variable's components with the given letter. The counts decide between "none", "all"
// and a list, and the letters are scanned only for the list. "None" is tested first, so a variable
// without components is reported that way.
void endec(Editor& ed, char letter, std::int32_t v, std::string& errmes) {
  const char* state = letter == 'x' ? "exogenous" : "endogenous";
  const std::int32_t nc = ed.t.cvcncp[ix(v)];
  const std::int32_t have = letter == 'x' ? ed.t.excmp[ix(v)] : ed.t.endcmp[ix(v)];
  const std::int32_t other = letter == 'x' ? ed.t.endcmp[ix(v)] : ed.t.excmp[ix(v)];
  if (have == 0) {
    ovtog('t', 0, " None of the %i component(s) of '%t' are %t.", kNone, kNone, name_of(ed, v), state, " ", nc, 0,
          0.0f, 0.0f, errmes);
  } else if (other == 0) {
    ovtog('t', 0, " All of the %i component(s) of '%t' are %t.", kNone, kNone, name_of(ed, v), state, " ", nc, 0,
          0.0f, 0.0f, errmes);
  } else {
    ovto2("The following component(s) of '%t' are %t.", kNone, name_of(ed, v), state, 0, 0, errmes);
    std::vector<std::int32_t> comps;
    for (std::int32_t k = 1; k <= nc; ++k)
      if (at(ed, v, k) == letter) comps.push_back(k);
    if (!failed(errmes))
      prcmp(0, static_cast<std::int32_t>(comps.size()), comps, static_cast<std::int32_t>(comps.size()), 0, 78,
            errmes);
  }
  if (failed(errmes)) peret("ENDEC", errmes);
}

// With no names every variable is reported. With names, an unknown one is skipped in recovery mode
// and the rest are still shown; otherwise it ends the command with an error, after the names
// before it have been shown.
void enwxn(Editor& ed, char letter, std::string_view rest, std::string& errmes) {
  constexpr std::string_view me = "ENWXN";
  if (letter != 'x' && letter != 'n') return raise_internal(me, "E-illegal value in the variable COMParer.", errmes);
  const auto words = words_of(rest, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (words.empty()) {
    for (std::int32_t v = 1; v <= ed.t.numcvc && !failed(errmes); ++v) endec(ed, letter, v, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  for (const auto& w : words) {
    const std::int32_t v = find_var(ed, w, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (v == 0) {
      ovto1(R"(\nThere is no variable called '%t'.)", w, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!ed.rec) return raise_error(me, "E - Error in non-recovery mode", errmes);
      continue;
    }
    endec(ed, letter, v, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

void enhlp(std::string_view rest, std::string& errmes) {
  constexpr std::string_view me = "ENHLP";
  // Makes the underline of a heading. The length is that of the heading without its full stop, so
  // it has to be changed along with the text; for "To set ALL components of a variable exogenous"
  // it is 45.
  auto d = [](std::size_t n) { return std::string(n, '-'); };
  // This helper and the next do nothing once errmes holds a failure. That lets a long run of help
  // lines go without checks, with a single test at the end of each section.
  auto line1 = [&](std::string_view fmt, std::string_view c) {
    if (!failed(errmes)) ovto1(fmt, c, 0, errmes);
  };
  auto line = [&](std::string_view text) {
    if (!failed(errmes)) ovto(text, errmes);
  };
  const auto words = words_of(rest, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (words.empty()) {
    line1(R"(\nThe commands are:\n\n%s)", "COMMAND           MEANING");
    line1("sx  <list>        Set eXogenous   all %s", "components of all variables in the list.");
    line1("sn  <list>        Set eNdogenous  all %s", "components of all variables in the list.");
    line1("sxs <list>        Set eXogenous  Some %s", "components of the variables in the list.");
    line1("sns <list>        Set eNdogenous Some %s", "components of the variables in the list.");
    line1("sw <v1> <v2>      SWap v1 and v2 %s", "(two variables).");
    line1("wx                Which components of all %s", "variables are eXogenous?");
    line1("wn                Which components of all %s", "variables are eNdogenous?");
    line1("wx <list>         Which components of the %s", "listed variables are eXogenous?");
    line1("wn <list>         Which components of the %s", "listed variables are eNdogenous?");
    line("save              SAVE the current closure.");
    line("?                 Help.");
    line1("?  <list>         Detailed help for the %s", "specified commands.");
    line("f                 Finish.");
    line1("a                 Abort (Give up this attempt %s", "to specify closure).");
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  for (const auto& w : words) {
    if (w == "sx") {
      line1(R"(\nTo set ALL components of a variable exogenous.\n%s)", d(45));
      line1(R"(\nCommand: sx <list>  (for '%t'))", "Setting all eXogenous");
      line1(R"(\n  <list> Is the variables which are to have all\n%s)", "         components set exogenous.");
    } else if (w == "sn") {
      line1(R"(\nTo set ALL components of a variable endogenous.\n%s)", d(46));
      line1(R"(\nCommand: sn <list>  (for '%t'))", "Setting all eNdogenous");
      line1(R"(\n  <list> Is the variables which are to have all\n%s)", "         components set endogenous.");
    } else if (w == "sxs" || w == "sns") {
      const bool x = w == "sxs";
      line1(x ? R"(\nTo set SOME components of a variable exdogenous.\n%s)"
              : R"(\nTo set SOME components of a variable endogenous.\n%s)",
            d(x ? 46 : 47));
      line1(x ? R"(\nCommand: sxs <list>  (for '%t'))" : R"(\nCommand: sns <list>  (for '%t'))",
            x ? "Setting eXogenous Some" : "Setting eNdogenous Some");
      line1(R"(\n  <list> Is the variables which are to have some\n%s)",
            x ? "         components set exogenous." : "         components set endogenous.");
      line1(R"(\n  Prompted for: The number of components %s)", "to be set.");
      line("                The ACTUAL components.");
    } else if (w == "sw") {
      line1(R"(\nTo SWAP two variables.\n%s)", d(21));
      line1(R"(\nCommand: sw <v1> <v2>  (for '%t'))", "SWap two variables");
      line(R"(\n<v1> and <v2> are variables.)");
      line(R"(\nRules for use:)");
      line1("      - Variables v1 and v2 must have the same %s", "number of components.");
      line1("      - Both variables must either have all %s", "components being exogenous,");
      line("        or all components being endogenous.");
      line1("      - If v1 has all components being %s", "exogenous, then v2 must have");
      line1("        all components being endogenous %s", "(and vice-versa).");
    } else if (w == "wx" || w == "wn") {
      const bool x = w == "wx";
      line1(R"(\nTo see which components of variables %s)", x ? "are exogenous." : "are endogenous.");
      line1("-------------------------------------%s", d(x ? 13 : 14));
      line(x ? R"(\nCommands: wx)" : R"(\nCommands: wn)");
      line1(x ? "          wx <list>  (for '%t')" : "          wn <list>  (for '%t')",
            x ? "Which variables are eXogenous" : "Which variables are eNdogenous");
      line(R"(\n   <list> Is the variables which are to be viewed.)");
      line1("   (Note if NO list is specified all variables %s", "are shown.)");
    } else if (w == "save") {
      line1(R"(\nTo save a closure.\n%s)", d(17));
      line("Command: save  (for 'SAVE a closure')");
      line(R"(\nPrompted for:  The name of the file to be saved.)");
      line(R"(\nRules for use:)");
      line1(R"(      - Must have the correct numbers of exogenous and\n%s)", "        endogenous variables.");
    } else if (w == "f") {
      line1(R"(\nTo finish modification.\n%s)", d(22));
      line(R"(\nCommand: f    (for 'Finish'))");
      line(R"(\nRules for use:)");
      line1("      - Must have the correct numbers of %s", "exogenous and");
      line("        endogenous variables.");
    } else if (w == "a") {
      line1(R"(\nTo abort an attempt at specifying a closure.\n%s)", d(43));
      line(R"(\nCommand: a    (for 'Abort'))");
      line1(R"(\n(Note that if you abort you will lose any %s)", "changes you have");
      line("made, and you will have to start again from Step 1.)");
    } else if (w != "?") {
      // A plain "?" among the words gets no text of its own, and anything else that matches no
      // section is named as unknown. The loop then goes on with the next word, in either mode.
      line1(R"(\n There is no command called '%t'.)", w);
    }
    if (failed(errmes)) return peret(me, errmes);
  }
}

// The counts, lists and totals rebuilt from the status letters.
void rebuild(Editor& ed, std::string& errmes) {
  // Swaps change only letters and counts, so the two lists and their totals may be out of date
  // until this has run. It must come before anything that reads exlst or endlst.
  auto& t = ed.t;
  ssctl('x', static_cast<std::int32_t>(ed.status.size()), t.offset + 1, ed.status, t.numcvc, t.cvcncp, t.numcvc, 0,
        t.excmp, t.mmlist, "MMLIST", 0, t.exlst, *t.texlst, errmes);
  if (!failed(errmes))
    ssctl('n', static_cast<std::int32_t>(ed.status.size()), t.offset + 1, ed.status, t.numcvc, t.cvcncp, t.numcvc, 0,
          t.endcmp, t.mmlist, "MMLIST", 0, t.endlst, *t.tndlst, errmes);
}

}  // namespace

// The loop is left by finishing, by a confirmed abort or by an error. Edits go straight into t, so
// after an abort or an error its letters and counts keep the changes made so far.
void enmod(ClosureTables& t, std::int32_t totrow, const EditorFile& file, const KgSetTables* sets,
           const KgVariableTable* vars, std::int32_t& valid, std::string& errmes) {
  constexpr std::string_view me = "ENMOD";
  // Later passes overwrite this with the current verdict, so valid can be 1 when an error ends the
  // editing. A caller has to test errmes before it looks at valid.
  valid = 0;
  Editor ed{t, *t.sbset1};
  ovto("(Starting modifying your current closure.)", errmes);
  std::int32_t rec = 0;
  if (!failed(errmes)) ovrec(rec, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ed.rec = rec != 0;
  // The text is lengthened, never shortened, so that each component has a letter to write to. The
  // letters are then prepared from the exogenous counts and list, because the commands work on
  // letters.
  if (static_cast<std::int32_t>(ed.status.size()) < t.ncomp) ed.status.resize(static_cast<std::size_t>(t.ncomp), 'n');
  ssltc('x', 'n', t.excmp, t.exlst, t.cvcncp, t.ncomp, t.numcvc, t.mmlist, static_cast<std::int32_t>(ed.status.size()),
        t.offset + 1, ed.status, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ChoiceTables ct;
  ct.nvar = t.numcvc;
  ct.names = t.cvcnam;
  ct.ncomp = t.cvcncp;
  ct.elcount = t.cvcncp;
  ct.eltotal = t.ncomp;
  ct.sets = sets;
  ct.vars = vars;
  static constexpr std::array<const char*, 11> table = {"sx", "sn", "a", "f", "sw", "sxs", "sns", "wx", "wn", "save", "?"};
  for (;;) {
    // Run before each prompt, so valid describes the closure as the last command left it. The save
    // and finish branches below rely on this and do no check of their own.
    ensum(t.ncomp, totrow, t.numcvc, t.excmp, valid, errmes);
    if (!failed(errmes)) ovto(R"(\n > Next command (or ? for help)\n)", errmes);
    std::string line;
    if (!failed(errmes)) ovincs(line, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (line.size() > 80) line.resize(80);
    std::int32_t found = 0, b = 0, e = 0;
    ovgnwl(line, 1, found, b, e, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // An empty line is no mistake in either mode; the summary and the prompt simply appear again.
    if (found == 0) continue;
    const std::string word = line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
    // Since e is the 1-based place of the word's last character, it is also the 0-based place just
    // after it. For "sw a b" e is 2 and rest is " a b".
    const std::string rest = line.substr(static_cast<std::size_t>(e));
    // Only the first character is tested and the help text starts right behind it, so "?sx" works
    // like "? sx". This has to come before the table check, which would refuse "?sx" as a command.
    if (word[0] == '?') {
      enhlp(line.substr(static_cast<std::size_t>(b)), errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    const std::string cmd = trim(pad(word, 4));
    if (std::find_if(table.begin(), table.end(), [&](const char* c) { return cmd == c; }) == table.end()) {
      ovto(R"(\nThis is not one of the expected commands.)", errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!ed.rec) return raise_error(me, "E - Error in non-recovery mode", errmes);
      ovto("(Enter '?' for a list of legal commands)", errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    if (cmd == "sx" || cmd == "sn" || cmd == "sxs" || cmd == "sns") {
      const bool x = cmd[1] == 'x';
      ChoiceResult r;
      r.count = x ? t.excmp : t.endcmp;
      r.capacity = t.mmcomp;
      // The three-letter forms sxs and sns pass 's', for some components, while sx and sn pass
      // 'a', for all.
      chasl(rest, cmd.size() == 3 ? 's' : 'a', " ", x ? "exogenous" : "endogenous", x ? 'x' : 'n', ct, ed.status, r,
            errmes);
      if (failed(errmes)) return peret(me, errmes);
      // Only the count of the letter being set is handed to chasl, so the other is worked out
      // here: 5 components with 3 exogenous leave 2 endogenous. All variables are gone through
      // because the names in rest are not known at this point.
      for (std::int32_t v = 1; v <= t.numcvc; ++v) {
        const std::int32_t nc = t.cvcncp[ix(v)];
        if (x) t.endcmp[ix(v)] = nc - t.excmp[ix(v)];
        else t.excmp[ix(v)] = nc - t.endcmp[ix(v)];
      }
    } else if (cmd == "sw") {
      enswp(ed, rest, errmes);
    } else if (cmd == "wx" || cmd == "wn") {
      enwxn(ed, cmd[1], rest, errmes);
    } else if (cmd == "save") {
      if (valid != 0) {
        ovto1(R"(\nENVIRONMENT FILE TO BE SAVED\n%s)", std::string(28, '-'), 0, errmes);
        std::string name(512, ' ');
        std::int32_t opened = 0;
        if (!failed(errmes)) opapps(file.unit, "new", "unformatted", file.suffix, name, opened, errmes);
        if (failed(errmes)) return peret(me, errmes);
        // No file opened without an error means that nothing is saved and the editing goes on.
        if (opened == 0) {
          ovto("(Current closure NOT saved to an Environment file.)", errmes);
        } else {
          rebuild(ed, errmes);
          std::vector<std::string> names;
          for (std::int32_t v = 1; v <= t.numcvc; ++v) names.push_back(t.cvcnam(v));
          if (!failed(errmes))
            wren4(file.unit, file.model, file.vers, file.modid, t.numcvc, names, t.cvcncp, t.excmp, t.endcmp, t.mmlist,
                  *t.texlst, t.exlst, *t.tndlst, t.endlst, 0, 0, errmes);
          if (!failed(errmes)) clseq(file.unit, "keep", errmes);
          if (!failed(errmes)) ovto("(Environment saved.)", errmes);
        }
      } else {
        ovto("(Your current closure cannot be used,", errmes);
        if (!failed(errmes)) ovto(" and will NOT be saved to an Environment file.)", errmes);
        if (!failed(errmes) && !ed.rec) return raise_error(me, "E - Error in non-recovery mode", errmes);
      }
    } else if (cmd == "f") {
      if (valid != 0) {
        rebuild(ed, errmes);
        if (!failed(errmes)) ovto("(Finished specifying closure.)", errmes);
        if (failed(errmes)) return peret(me, errmes);
        valid = 1;
        return;
      }
      ovto("(Because your current closure is invalid,", errmes);
      if (!failed(errmes)) ovto("you must use the 'a' command to finish closure selection.)", errmes);
      if (!failed(errmes) && !ed.rec) return raise_error(me, "E - Error in non-recovery mode", errmes);
    } else if (cmd == "a") {
      ovto1(R"(\nWARNING - If you abort you will %s)", "have lost all the changes you made", 0, errmes);
      if (!failed(errmes)) ovto1("and will have to specify the %s", "closure from the start.", 0, errmes);
      // The default matters outside recovery mode, where no question is put and the abort goes
      // ahead. In recovery mode a blank is among the accepted answers, and only 'n' returns to the
      // editing.
      char ans = 'y';
      if (!failed(errmes)) {
        if (ed.rec) {
          ovto(R"(\nDo you still wish to abort?  [Y/n])", errmes);
          if (!failed(errmes)) ansck(ans, " yn", errmes);
        } else {
          ovto("(Aborting in non-recovery mode)", errmes);
        }
      }
      if (failed(errmes)) return peret(me, errmes);
      if (ans == 'n') {
        ovto(R"(\n(Continuing to modify your current closure.))", errmes);
      } else {
        valid = 0;
        ovto("(Giving up attempt to specify closure.)", errmes);
        if (failed(errmes)) peret(me, errmes);
        return;
      }
    }
    if (failed(errmes)) return peret(me, errmes);
  }
}
