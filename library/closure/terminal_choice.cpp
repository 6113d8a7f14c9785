/*
 * Lets a user at the terminal choose components of variables and returns the choice as counts per
 * variable plus a component list. chss asks for a choice letter; some letters fill the result
 * straight from the tables, while the others mark letters in a Work through chfew, chsome or
 * chssl, and ssctl turns the marks into counts and list. chssl reads commands in a loop and passes
 * them to chasl, chwch, whichc and chhlp. Errors travel in errmes, which must be tested after each
 * call before going on. In recovery mode bad input leads to a new question, otherwise it ends the
 * choice with an error.
 */
#include "closure/terminal_choice.h"

#include <algorithm>
#include <vector>

#include "closure/choose_components.h"
#include "closure/typed_components.h"
#include "cmdfile/words.h"
#include "messages/input.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/prompts.h"
#include "messages/runcontrol.h"
#include "closure/compact_print.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

namespace {

// Passed where ovto2 or ovtog takes a further format but there is no more text. As a raw string it
// holds a backslash and an x, two characters.
constexpr const char* kNone = R"(\x)";

// Variables and components are numbered from 1, vectors from 0. k must be at least 1, since 0
// would wrap to a huge index.
std::size_t ix(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// The working state of one choice: the eligible and mark letters, the offsets of the variables
// in the flat numbering and the chosen counts.
struct Work {
  // Both are references: the tables are only read, while counts and lists are changed directly in
  // the caller's result, even by an attempt that is later given up.
  const ChoiceTables& t;
  ChoiceResult& r;
  // Views of the caller's texts, used only to word the messages; the texts must outlive the Work.
  std::string_view kind, target;
  // One letter per component over all variables. eligible says which may be chosen, marks which
  // have been chosen so far.
  std::string eligible, marks;
  // Component k of variable v is at offset[v - 1] + k - 1. With component counts 3 and 2 the
  // offsets are 0 and 3, so component 2 of variable 2 is at index 4.
  std::vector<std::int32_t> offset;
  std::int32_t ncomp = 0;
  // The letter that marks a chosen component. It is a view, so a caller setting another letter
  // must keep its string alive while the Work is used.
  std::string_view finalmark = "y";
  // 1 when eligible restricts the choice; the public chasl sets it to 0.
  std::int32_t usefilter = 1;
};

// Tells whether bad input may be answered with a new question. ovrec can itself fail, so callers
// test errmes as well as the result.
bool recovery(std::string& errmes) {
  std::int32_t rec = 0;
  ovrec(rec, errmes);
  return rec != 0;
}

// The list entries before variable v (only partly counted variables have entries).
std::int32_t entries_before(std::span<const std::int32_t> counts, std::span<const std::int32_t> ncomp,
                            std::int32_t v) {
  // With component counts 4, 3, 5 and counts 2, 3, 1, the result for v = 3 is 2: variable 1 is
  // partly counted and has two entries, variable 2 is complete and has none. Passing nvar + 1
  // gives the length of the whole list.
  std::int32_t n = 0;
  for (std::int32_t k = 1; k < v; ++k)
    if (counts[ix(k)] > 0 && counts[ix(k)] < ncomp[ix(k)]) n += counts[ix(k)];
  return n;
}

// Keeps the variables in the order they were first chosen, each once. It does nothing unless the
// caller asked for them, and a full vars is an internal error.
void add_var(Work& w, std::int32_t v, std::string& errmes) {
  if (!w.r.wantvars) return;
  for (std::int32_t k = 0; k < w.r.nvars; ++k)
    if (w.r.vars[static_cast<std::size_t>(k)] == v) return;
  if (w.r.nvars >= static_cast<std::int32_t>(w.r.vars.size()))
    return raise_internal("CHSS", "E-DVORD is too small", errmes);
  w.r.vars[static_cast<std::size_t>(w.r.nvars++)] = v;
}

// Marks components of the variable named vname: which 'a' all eligible, 's' the listed ones.
void mark(Work& w, std::string_view vname, char which, std::span<const std::int32_t> list,
          std::int32_t& vcno, std::int32_t& newly, std::int32_t& already, std::int32_t& ok,
          std::string& errmes) {
  // An empty list is replaced by one dummy element so that chai1v still gets an array, while the
  // length passed to it stays the true size, 0.
  std::vector<std::int32_t> one(list.begin(), list.end());
  if (one.empty()) one.push_back(0);
  chai1v(w.t.nvar, w.t.names, w.t.ncomp, w.offset, w.kind, w.target,
         static_cast<std::int32_t>(w.eligible.size()), 0, w.eligible,
         static_cast<std::int32_t>(w.marks.size()), 0, w.marks, vname, which, w.finalmark, "t", vcno,
         static_cast<std::int32_t>(one.size()), 0, static_cast<std::int32_t>(list.size()), one, w.usefilter, 'y',
         w.t.elcount, w.r.count, w.t.width, newly, already, ok, errmes);
}

// howmany is the number of variables to ask for, or 0 to ask the user for that number first. The
// result is true only when each name was accepted. False with errmes empty means that chss should
// offer the whole choice again.
bool chfew(Work& w, std::int32_t howmany, std::string& errmes) {
  constexpr std::string_view me = "CHFEW";
  if (howmany < 0) {
    raise_internal(me, "E-Unexpected NUMCHO", errmes);
    return false;
  }
  // Gives false in all cases. In recovery mode errmes stays empty, which chss takes as a request
  // to start again; otherwise an error is raised.
  auto refuse = [&]() {
    if (failed(errmes)) return false;
    if (!recovery(errmes) && !failed(errmes)) raise_error(me, "E - Error in non-recovery mode", errmes);
    return false;
  };
  std::int32_t k = 1;
  if (howmany == 0) {
    std::int32_t n = 0;
    // Only variables with at least one eligible component can be named, so their number is the
    // upper limit. The limit is kept at 1 or more so that the range given to ovbet is never empty.
    for (std::int32_t v = 1; v <= w.t.nvar; ++v) n += w.t.elcount[ix(v)] > 0 ? 1 : 0;
    ovto2(R"(\n  Type in the NUMBER of %t vector variables you)", R"(\n   wish to be %t.)", w.kind, w.target,
          0, 0, errmes);
    if (!failed(errmes)) ovbet(1, std::max(n, 1), k, errmes);
    // peret returns nothing; the comma operator lets one statement add the routine name and return
    // false. The same form is used throughout the functions that return bool.
    if (failed(errmes)) return peret(me, errmes), false;
  }
  if (k > 1) {
    ovto2(R"(\n  Type in the %i NAMES of the vectors you want)", R"(\n   to be %t    (one per line).)", w.target,
          " ", k, 0, errmes);
    if (failed(errmes)) return peret(me, errmes), false;
  }
  for (std::int32_t i = 1; i <= k; ++i) {
    // For three names the prompts say first, next and last; for a single name the word is just a
    // blank.
    const char* where = k == 1 ? " " : i == 1 ? " first " : i == k ? " last " : " next ";
    ovtog('t', 0, " Enter the NAME of the%svector to be %t.", kNone, kNone, where, w.target, " ", 0, 0, 0.0f,
          0.0f, errmes);
    std::string line;
    if (!failed(errmes)) ovincs(line, errmes);
    if (failed(errmes)) return peret(me, errmes), false;
    std::int32_t vcno = 0, newly = 0, already = 0, ok = 0;
    mark(w, trim(line), 'a', {}, vcno, newly, already, ok, errmes);
    if (failed(errmes)) return peret(me, errmes), false;
    if (ok == 0) return refuse();
    const std::string name = trim(w.t.names(vcno));
    // Tested before newly, so that a name given twice is reported as a repetition and not as a
    // variable without eligible components. Either case gives up the whole attempt, including
    // names accepted earlier.
    if (already > 0) {
      ovto2(R"(\n   This is a repetition since vector '%t' has\n)", "    already been chosen to be %t.", name,
            w.target, 0, 0, errmes);
      return refuse();
    }
    if (newly == 0) {
      ovto2(R"(\n   No components of '%t' are %t.)", kNone, name, w.target, 0, 0, errmes);
      return refuse();
    }
    add_var(w, vcno, errmes);
    if (failed(errmes)) return false;
  }
  return true;
}

// Goes through the variables in order and repeats the question for one variable until its answer
// is accepted, so a mistake does not lose the earlier answers. Unlike chfew, it returns false only
// with an error set.
bool chsome(Work& w, std::string& errmes) {
  constexpr std::string_view me = "CHSOME";
  std::int32_t full = 0;
  ovfprt(full, errmes);
  if (failed(errmes)) return peret(me, errmes), false;
  if (full != 0) {
    ovto1(R"(\n What follows is a list of all the %t variables.)", w.kind, 0, errmes);
    if (!failed(errmes))
      ovto1(R"(\n In each case type:     a, s or n     and RETURN\n%s)",
            " depending on whether you wish  ALL, SOME or NONE  of the", 0, errmes);
    if (!failed(errmes))
      ovto2(" %t components of this variable to", R"(\n  be %t.)", w.kind, w.target, 0, 0, errmes);
    if (!failed(errmes))
      ovto1(" (Alternatively, type:   w   and RETURN  to find out %s", " which are the ", 0, errmes);
    if (!failed(errmes)) ovto1("  %t components of this variable.", w.kind, 0, errmes);
  } else {
    ovto2("   In each case enter A(ll)/S(ome)/N(one)/W(hich) to ", R"(say which \n     are to be %t.)", w.target,
          kNone, 0, 0, errmes);
  }
  if (!failed(errmes)) ovto(" ", errmes);
  if (failed(errmes)) return peret(me, errmes), false;
  for (std::int32_t v = 1; v <= w.t.nvar; ++v) {
    // A variable without eligible components is not asked about.
    if (w.t.elcount[ix(v)] == 0) {
      w.r.count[ix(v)] = 0;
      continue;
    }
    const std::string name = trim(w.t.names(v));
    ovto1("%t", name, 0, errmes);
    if (failed(errmes)) return peret(me, errmes), false;
    for (;;) {
      char ans = ' ';
      ansck(ans, "asnw", errmes);
      if (failed(errmes)) return peret(me, errmes), false;
      if (ans == 'w') {
        // ellist has no entries for variables that are wholly eligible, so the place where v's
        // entries begin has to be worked out from the variables before it.
        avlc(w.kind, v, w.t, entries_before(w.t.elcount, w.t.ncomp, v), errmes);
        if (!failed(errmes)) ovto1(" Now enter a response  (a/s/n) %s", " for variable '" + name + "'.", 0, errmes);
        if (failed(errmes)) return peret(me, errmes), false;
        continue;
      }
      if (ans == 'n') {
        w.r.count[ix(v)] = 0;
        break;
      }
      std::vector<std::int32_t> list(static_cast<std::size_t>(std::max(w.t.ncomp[ix(v)], 1)), 0);
      // ok starts at 1 because answer a needs no list and goes straight to mark. For s, chgcn sets
      // it, and 0 skips mark and leads to the repeated question below.
      std::int32_t ok = 1, n = 0;
      if (ans == 's') {
        chgcn(name, w.t.ncomp[ix(v)], w.target, static_cast<std::int32_t>(list.size()), "MMCOMP", 0, list, 200,
              n, ok, errmes);
        if (failed(errmes)) return peret(me, errmes), false;
        // The vector was sized for all components; cutting it to n makes its size the number mark
        // should take.
        list.resize(static_cast<std::size_t>(std::max(n, 0)));
      }
      std::int32_t vcno = 0, newly = 0, already = 0;
      if (ok != 0) mark(w, name, ans, ans == 's' ? std::span<const std::int32_t>(list) : std::span<const std::int32_t>(),
                        vcno, newly, already, ok, errmes);
      if (failed(errmes)) return peret(me, errmes), false;
      if (ok != 0) {
        // mark looks the variable up again by name, so this confirms that it found the one being
        // asked about.
        tsteqi(vcno, v, "E 1 200", errmes);
        if (failed(errmes)) return peretm(me, errmes), false;
        break;
      }
      if (!recovery(errmes)) {
        if (!failed(errmes)) raise_error(me, "E - Error in non-recovery mode", errmes);
        return false;
      }
      ovto1(" Please enter the information for %s", "variable '" + name + "' again.", 0, errmes);
      if (!failed(errmes)) ovto1(" Begin by entering again the %s", "response (a/s/n/w) for this variable.", 0, errmes);
      if (failed(errmes)) return peret(me, errmes), false;
    }
  }
  return true;
}

// chsvs on the working state: every eligible component of the variables whose arguments are
// exactly the wanted sets.
void choose_by_sets(Work& w, std::span<const std::int32_t> wanted, std::int32_t& nchosen, std::string& errmes) {
  // The tables for sets and variables are optional. Without them the spans stay empty instead of a
  // null pointer being followed.
  std::span<const std::string> setnames;
  if (w.t.sets != nullptr) setnames = w.t.sets->stnm;
  std::span<const std::int32_t> narg;
  std::span<const std::vector<std::int32_t>> argsets;
  if (w.t.vars != nullptr) {
    narg = w.t.vars->narg;
    argsets = w.t.vars->argsets;
  }
  // Marks, counts and, if wanted, the variable list are all handed over for updating, so callers
  // do not use add_var after this.
  chsvs(w.kind, w.target, w.t.nvar, w.t.names, w.t.ncomp, w.offset, setnames, w.t.elcount, w.eligible,
        w.usefilter, w.marks, w.finalmark, w.r.count, w.t.width, narg, argsets,
        static_cast<std::int32_t>(wanted.size()), wanted, nchosen, w.r.wantvars ? 1 : 0,
        static_cast<std::int32_t>(w.r.vars.size()), w.r.vars, w.r.nvars, errmes);
}

// Shows the choice made so far. The numbers come from the marks and are recognised by the letter
// 'y', so it suits only a Work with the default finalmark.
void chwch(Work& w, std::string& errmes) {
  std::int32_t total = 0;
  for (std::int32_t v = 1; v <= w.t.nvar; ++v) total += w.r.count[ix(v)];
  ovto2(R"(\n  TOTAL NUMBER OF %t VARIABLES (SO FAR) IS %i.)", R"(\n    THEY ARE AS FOLLOWS:\n)", w.target, " ",
        total, 0, errmes);
  for (std::int32_t v = 1; v <= w.t.nvar && !failed(errmes); ++v) {
    const std::int32_t c = w.r.count[ix(v)], nc = w.t.ncomp[ix(v)];
    // A count outside 0 to nc means that counts and tables disagree, so printing stops with an
    // error.
    tstlei(0, c, "E 1 110", errmes);
    if (!failed(errmes)) tstlei(c, nc, "E 1 120", errmes);
    if (failed(errmes)) return peretm("CHWCH", errmes);
    if (c == 0) continue;
    const std::string name = trim(w.t.names(v));
    if (c == nc) {
      ovto2(" All %i components of '%t'", kNone, name, " ", c, 0, errmes);
      continue;
    }
    ovto2(" Just %i of the %i components of '%t'", " -- namely components:", name, " ", c, nc, errmes);
    // Turns the letters back into component numbers: with offset 3 and a 'y' at index 4, component
    // 2 is listed.
    std::vector<std::int32_t> comps;
    for (std::int32_t k = 1; k <= nc; ++k)
      if (w.marks[static_cast<std::size_t>(w.offset[ix(v)] + k - 1)] == 'y') comps.push_back(k);
    if (!failed(errmes))
      prcmp(0, static_cast<std::int32_t>(comps.size()), comps, static_cast<std::int32_t>(comps.size()), 0, 79,
            errmes);
  }
  if (failed(errmes)) peret("CHWCH", errmes);
}

// Explains each command named in rest, or prints the whole table when rest has no word. An unknown
// word gets a message and the remaining words are still handled.
void chhlp(std::string_view rest, std::string_view kind, std::string_view target, std::string& errmes) {
  auto all = [&]() {
    ovto1(R"(\nThe commands are:\n%s)", "COMMAND          MEANING", 0, errmes);
    if (!failed(errmes))
      ovto2("a <list>         All  %t components of", "                 the variables in the list.", kind, " ",
            0, 0, errmes);
    if (!failed(errmes))
      ovto2("s <list>         Some %t components of", "                 the variables in the list.", kind, " ",
            0, 0, errmes);
    if (!failed(errmes)) ovto1("m                Choose all %t MACRO variables.", kind, 0, errmes);
    if (!failed(errmes)) ovto1("w                Which are the %t variables?", kind, 0, errmes);
    if (!failed(errmes)) ovto1("c                Which are the %t variables (so far)?", target, 0, errmes);
    if (!failed(errmes)) ovto("f                Finish.", errmes);
    if (!failed(errmes))
      ovto1(R"(q                Quit. (Give up this attempt\n%s)", "                 to choose a set of variables.)",
            0, errmes);
    if (!failed(errmes))
      ovto1(R"(?                Help.\n)" "? <list>         Detailed help for the %s", "specified commands.", 0,
            errmes);
  };
  // Word positions count from 1 and e is the last character of the word. For \" a s\" the first
  // word has b = e = 2, which gives substr(1, 1), and the search goes on from 3.
  std::int32_t at = 1;
  bool any = false;
  for (;;) {
    std::int32_t found = 0, b = 0, e = 0;
    ovgnwl(rest, at, found, b, e, errmes);
    if (failed(errmes) || found == 0) break;
    any = true;
    const std::string word = lower_case(std::string(rest.substr(static_cast<std::size_t>(b - 1),
                                                                  static_cast<std::size_t>(e - b + 1))));
    at = e + 1;
    if (word == "a" || word == "s") {
      const bool a = word == "a";
      ovto2(a ? R"(\n TO CHOOSE ALL %t COMPONENTS OF A VARIABLE)" : R"(\n TO CHOOSE SOME %t COMPONENTS OF A VARIABLE)",
            R"(\n\n Command:  )" + std::string(a ? "a" : "s") + " <list>     %t", kind,
            a ? "(for 'choosing ALL components')" : "(for 'choosing SOME components')", 0, 0, errmes);
      if (!failed(errmes))
        ovto1(R"(\n  <list>  is the variables which %s)",
              a ? "are to have all components selected." : "are to have some components selected.", 0, errmes);
    } else if (word == "m") {
      ovto2(R"(\n TO CHOOSE ALL %t MACRO VARIABLES)", R"(\n\n Command:  m   (for 'MACRO'))", kind, " ", 0, 0, errmes);
      if (!failed(errmes))
        ovto1(R"(\n [Here, MACRO just means %s)", "variables with exactly 1 component.]", 0, errmes);
    } else if (word == "w") {
      ovto(R"(\n TO BE REMINDED OF WHICH COMPONENTS OF)", errmes);
      if (!failed(errmes))
        ovto2(" THE VARIABLES ARE %t", R"(\n\n%t)", kind, " Command:  w     (for 'WHICH')", 0, 0, errmes);
    } else if (word == "c") {
      ovto(R"(\n TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES)", errmes);
      if (!failed(errmes))
        ovto2(" HAVE ALREADY BEEN CHOSEN AS %t", R"(\n\n%t)", kind, " Command:  c     (for 'CHOSEN?')", 0, 0, errmes);
    } else if (word == "f") {
      ovto1(R"(\n TO FINISH SELECTING A SET OF VARIABLES\n\n%s)", " Command:  f     (for 'FINISH')", 0, errmes);
    } else if (word == "q") {
      ovto1(R"(\n TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\n\n%s)", " Command  q     (for 'QUIT')", 0,
            errmes);
      if (!failed(errmes))
        ovto2(R"(\n (Note that if you quit you will %s)", R"(\n and will be able to start %s)",
              "lose any changes you have made,", "choosing a set of variables again.)", 0, 0, errmes);
    } else {
      ovto1(R"(\n There is no command called '%t'.)", word, 0, errmes);
    }
    if (failed(errmes)) break;
  }
  if (!failed(errmes) && !any) all();
  if (failed(errmes)) peret("CHHLP", errmes);
}

// One a or s command: the words of rest from position at.
void chasl(Work& w, std::string_view rest, char command, std::string& errmes) {
  constexpr std::string_view me = "CHASL";
  std::int32_t at = 1;
  bool any = false;
  // Read once, so that all words of the command are treated in the same mode.
  const bool rec = recovery(errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Raises an error only outside recovery mode. After it the callers test errmes: if set they
  // return, otherwise the bad word is skipped and the next one tried.
  auto refused = [&](std::string_view text) {
    if (!rec && !failed(errmes)) raise_error(me, text, errmes);
  };
  // Each word takes one of four paths: with s its components are asked for; a word starting with
  // '(' selects variables by their argument sets; a name with arguments selects the matching
  // components; a plain name takes all. Words accepted before a bad one keep their marks.
  for (;;) {
    std::int32_t found = 0, b = 0, e = 0;
    ovgnwl(rest, at, found, b, e, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (found == 0) break;
    any = true;
    const std::string word(rest.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1)));
    at = e + 1;
    std::int32_t vcno = 0, newly = 0, already = 0, ok = 0;
    const std::size_t paren = word.find('(');
    // Tested before the parenthesis, so under s the whole word is taken as a variable name.
    if (command == 's') {
      std::int32_t gfound = 0, v = 0;
      // When the name is not found, list stays empty and mark is still called, so an unknown name
      // goes through the same ok test as the other paths.
      gicfd(word, w.t.nvar, w.t.names, 1, w.t.nvar, gfound, v, errmes);
      if (failed(errmes)) return peret(me, errmes);
      std::vector<std::int32_t> list;
      if (gfound != 0) {
        list.assign(static_cast<std::size_t>(std::max(w.t.ncomp[ix(v)], 1)), 0);
        std::int32_t n = 0, cok = 0;
        chgcn(trim(w.t.names(v)), w.t.ncomp[ix(v)], w.target, static_cast<std::int32_t>(list.size()), "MMCOMP", 0,
              list, 200, n, cok, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (cok == 0) {
          ovto1(" No change made to the variable '%t'.)", trim(w.t.names(v)), 0, errmes);
          if (failed(errmes)) return peret(me, errmes);
          continue;
        }
        list.resize(static_cast<std::size_t>(n));
      }
      mark(w, word, 's', list, vcno, newly, already, ok, errmes);
    } else if (paren != std::string::npos) {
      const bool pattern = paren == 0;
      // Arguments can be interpreted only with both tables, so without them the word is refused
      // before clas and clcmpa use the pointers.
      if (w.t.sets == nullptr || w.t.vars == nullptr) {
        ovto2("Cannot process '%t'.",
              pattern ? R"(\n Set name and/or variable argument info is not available.)"
                      : R"(\n Set,subset and/or variable argument info is not available.)",
              word, " ", 0, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        refused("E-Unexpected input in non-recovery mode");
        if (failed(errmes)) return;
        continue;
      }
      std::int32_t narg = 0, goon = 1, allright = 1, ended = 0, endpos = 0;
      std::vector<std::int32_t> codes(kgmaxarg, 0);
      std::vector<std::string> eltnames(kgmaxarg, std::string(12, ' '));
      clas('w', word.substr(paren), static_cast<std::int32_t>(w.t.sets->stnm.size()), w.t.sets->stnm,
           pattern ? 0 : 1, kgmaxarg, narg, codes, eltnames, goon, allright, ended, endpos, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // An argument list that is wrong or not closed ends the whole command, even in recovery
      // mode, whereas the other refusals go on to the next word.
      if (allright == 0 || ended == 0) {
        ovto(R"(\n Ignoring the rest of this input line.)", errmes);
        if (failed(errmes)) return peret(me, errmes);
        return refused("E-Unexpected input in non-recovery mode");
      }
      if (pattern) {
        std::int32_t nchosen = 0;
        // codes has room for kgmaxarg entries, but only the first narg belong to this word, so the
        // span is cut to them.
        choose_by_sets(w, std::span<const std::int32_t>(codes.data(), static_cast<std::size_t>(narg)), nchosen, errmes);
        if (failed(errmes)) return peret(me, errmes);
        // Skips mark and add_var below, since choose_by_sets has already updated the marks and the
        // variable list.
        continue;
      }
      const std::string vname = word.substr(0, paren);
      if (vname.size() > 80) return raise_internal(me, "E-VNAME not long enough", errmes);
      std::vector<std::int32_t> list(static_cast<std::size_t>(std::max(w.r.capacity, 1)), 0);
      std::int32_t count = 0, increasing = 0, cok = 0;
      clcmpa(vname, eltnames, codes, narg, *w.t.sets, *w.t.vars, static_cast<std::int32_t>(list.size()), "MMCOMP", 0,
             list, count, 0, cok, increasing, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (cok == 0) {
        refused("E-CLCMPA errors");
        if (failed(errmes)) return;
        continue;
      }
      list.resize(static_cast<std::size_t>(count));
      // Sorting a copy brings repeats together, so 3, 1, 3 becomes 1, 3, 3 and the neighbours show
      // the duplicate. list itself keeps its order for mark.
      std::vector<std::int32_t> sorted = list;
      std::sort(sorted.begin(), sorted.end());
      if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        ovto2(R"(\n Some components of '%t' have been specified )", "more than once.", vname, " ", 0, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        refused("E-Unexpected input in non-recovery mode");
        if (failed(errmes)) return;
        continue;
      }
      mark(w, vname, 's', list, vcno, newly, already, ok, errmes);
    } else {
      mark(w, word, 'a', {}, vcno, newly, already, ok, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    if (ok == 0) {
      refused("E-CHAI1V error");
      if (failed(errmes)) return;
      continue;
    }
    add_var(w, vcno, errmes);
    if (failed(errmes)) return;
  }
  // A command without any word is itself bad input and changes nothing.
  if (!any) {
    ovto(R"(\n No variables specified. (No change made.))", errmes);
    if (failed(errmes)) return peret(me, errmes);
    refused("E-Unexpected input in non-recovery mode");
  }
}

// The list commands; redo is set when the user quits.
bool chssl(Work& w, bool& redo, std::string& errmes) {
  constexpr std::string_view me = "CHSSL";
  // f returns true with redo false, q returns true with redo true, and false is returned only with
  // an error set. chss converts the marks only when the result is true and redo is false.
  redo = false;
  // add_var only appends, so each attempt has to start from an empty list.
  if (w.r.wantvars) w.r.nvars = 0;
  const bool rec = recovery(errmes);
  if (failed(errmes)) return peret(me, errmes), false;
  for (;;) {
    ovto(R"(\n > Next command (or ? for help))", errmes);
    std::string line;
    if (!failed(errmes)) ovincs(line, errmes);
    if (failed(errmes)) return peret(me, errmes), false;
    // Only the first 200 characters of a line are used; the rest is dropped.
    if (line.size() > 200) line.resize(200);
    // The one-letter commands m, w, c, f and q must be the whole line, in either case. \"f x\" is
    // therefore not a finish and goes on to the word test below.
    const std::string whole = lower_case(trim(line));
    if (whole == "m") {
      std::int32_t n = 0;
      // An empty list of wanted sets asks for the variables that have no arguments.
      choose_by_sets(w, {}, n, errmes);
    } else if (whole == "w") {
      whichc(0, w.kind, w.t, errmes);
    } else if (whole == "c") {
      chwch(w, errmes);
    } else if (whole == "f") {
      return true;
    } else if (whole == "q") {
      // Outside recovery mode the question is skipped and the preset 'y' quits at once. In
      // recovery mode the answer n returns to the command prompt with the marks kept.
      char ans = 'y';
      if (rec) {
        ovto(R"(\n Are you sure [y/n] ?   )", errmes);
        if (!failed(errmes)) ansck(ans, "yn", errmes);
      }
      if (failed(errmes)) return peret(me, errmes), false;
      if (ans == 'y') {
        redo = true;
        return true;
      }
    } else {
      std::int32_t found = 0, b = 0, e = 0;
      ovgnwl(line, 1, found, b, e, errmes);
      if (failed(errmes)) return peret(me, errmes), false;
      if (found == 0) continue;
      const std::string first = line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
      // e counts from 1, so as an index from 0 it is the character after the word: for \"a x\" e
      // is 1 and rest is \" x\". It is cut from line, not from the lower-case copy, so names are
      // passed on as they were read.
      const std::string rest = line.substr(static_cast<std::size_t>(e));
      if (first[0] == '?') {
        // Takes everything after the question mark itself, so \"?a\" and \"? a\" both ask about
        // the command a.
        chhlp(line.substr(static_cast<std::size_t>(b)), w.kind, w.target, errmes);
      } else if (first == "a" || first == "s") {
        chasl(w, rest, first[0], errmes);
      } else {
        ovto(R"(\n This is not one of the expected commands.)", errmes);
        if (failed(errmes)) return peret(me, errmes), false;
        if (!rec) return raise_error(me, "E - Error in non-recovery mode", errmes), false;
        char ans = ' ';
        ovto(" Do you want a list of the legal commands?   [Y/n]", errmes);
        // A blank counts as yes: only n suppresses the list of commands.
        if (!failed(errmes)) ansck(ans, " yn", errmes);
        if (!failed(errmes) && ans != 'n') chhlp("", w.kind, w.target, errmes);
      }
    }
    if (failed(errmes)) return peret(me, errmes), false;
  }
}

}  // namespace

// start is the number of entries in ellist before those of v, and matters only when v is partly
// eligible. v must have at least one eligible component, so callers leave out variables with a
// count of 0.
void avlc(std::string_view kind, std::int32_t v, const ChoiceTables& t, std::int32_t start,
          std::string& errmes) {
  constexpr std::string_view me = "AVLC";
  const std::int32_t c = t.elcount[ix(v)], nc = t.ncomp[ix(v)];
  tstlei(1, c, "E 1 110", errmes);
  if (!failed(errmes)) tstlei(c, nc, "E 1 120", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  const std::string name = trim(t.names(v));
  ovto(" ", errmes);
  if (!failed(errmes)) {
    if (c == nc) {
      if (trim(kind).empty() || kind == "original")
        ovto2(" Variable '%t' has %i components.", kNone, name, " ", c, 0, errmes);
      else
        ovtog('t', 0, " All %i components of variable '%t' are", R"(\n     %t.)", kNone, name, kind, " ", c, 0,
              0.0f, 0.0f, errmes);
    } else {
      ovtog('t', 0, " Just %i of the %i components of variable '%t' are", R"(\n   %t. These are components numbered:)",
            kNone, name, kind, " ", c, nc, 0.0f, 0.0f, errmes);
      if (!failed(errmes))
        prcmp(0, static_cast<std::int32_t>(t.ellist.size()), t.ellist, c, start, t.width, errmes);
    }
  }
  if (!failed(errmes)) ovto(" ", errmes);
  if (failed(errmes)) peret(me, errmes);
}

void whichc(std::int32_t unit, std::string_view kind, const ChoiceTables& t, std::string& errmes) {
  constexpr std::string_view me = "WHICHC";
  ovto2(R"(\n  TOTAL NUMBER OF %t VARIABLES IS %i.)", R"(\n    THEY ARE AS FOLLOWS:\n)", kind, " ", t.eltotal, 0,
        errmes);
  // Runs through ellist alongside the variables. It moves on only after a partly eligible one,
  // because the others have no entries: with 2 of 4, 3 of 3 and 1 of 5 eligible, the third
  // variable's entries start at 2.
  std::int32_t pos = 0;
  for (std::int32_t v = 1; v <= t.nvar && !failed(errmes); ++v) {
    const std::int32_t c = t.elcount[ix(v)], nc = t.ncomp[ix(v)];
    tstlei(0, c, "E 1 110", errmes);
    if (!failed(errmes)) tstlei(c, nc, "E 1 120", errmes);
    if (failed(errmes)) return peretm(me, errmes);
    if (c == 0) continue;
    const std::string name = trim(t.names(v));
    if (c == nc) {
      ovto2(" All %i components of '%t'", kNone, name, " ", c, 0, errmes);
      continue;
    }
    ovto2(" Just %i of the %i components of '%t'", " -- namely components:", name, " ", c, nc, errmes);
    if (!failed(errmes)) prcmp(unit, static_cast<std::int32_t>(t.ellist.size()), t.ellist, c, pos, t.width, errmes);
    pos += c;
  }
  if (failed(errmes)) peret(me, errmes);
}

// Asks for the number of components and then for the components themselves, which rdcmp puts into
// list. ok is 0 both after an error and when the input was refused, so errmes must be tested
// first.
void chgcn(std::string_view vname, std::int32_t ncomp, std::string_view purpose,
           std::int32_t capacity, std::string_view capname, std::int32_t already,
           std::span<std::int32_t> list, std::int32_t linelen, std::int32_t& count,
           std::int32_t& ok, std::string& errmes) {
  constexpr std::string_view me = "CHGCN";
  ok = 0;
  ovto2(R"(\n Type in the NUMBER of components of '%t' you)", " wish to set %t.", vname, purpose, 0, 0, errmes);
  // The smallest number accepted is 1, so no components at all cannot be chosen here.
  if (!failed(errmes)) ovbet(1, std::max(ncomp, 1), count, errmes);
  if (!failed(errmes))
    ovto2(R"(\n Type in the %i ACTUAL COMPONENT(S) of '%t' you)", " wish to set %t.", vname, purpose, count, 0,
          errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string answer(2, ' ');
  rdcmp(capacity, capname, list, count, already, linelen, answer, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // rdcmp reports a refusal by returning an answer that begins with \"no\"; anything else counts
  // as accepted.
  ok = answer.substr(0, 2) == "no" ? 0 : 1;
}

// choices holds the letters on offer, out of a, m, n, 1, f, s, L and w, at most 20 of them. With a
// single letter there is no menu and that choice is carried out directly. The loop ends only with
// a valid choice or an error, and each new round replaces the earlier result.
void chss(std::string_view kind, std::string_view target, std::string_view choices,
          const ChoiceTables& t, ChoiceResult& r, std::string& errmes) {
  constexpr std::string_view me = "CHSS";
  const auto nch = static_cast<std::int32_t>(choices.size());
  tstlei(nch, 20, "E 1 133", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  for (char c : choices)
    if (std::string_view("amn1fsLw").find(c) == std::string_view::npos)
      return raise_internal(me, "E--UNEXPECTED CHOICE IN GLOBANSC", errmes);
  const bool hasL = choices.find('L') != std::string_view::npos;
  const bool hasn = choices.find('n') != std::string_view::npos;
  // No heading is shown for a single a, m, n, L or w. The length is tested first, so choices[0] is
  // not read from an empty string.
  const bool heading = !(nch == 1 && std::string_view("amnLw").find(choices[0]) != std::string_view::npos);
  incpar(t.nvar, r.capacity, r.capname, errmes);
  if (failed(errmes)) return peret(me, errmes);
  Work w{t, r, kind, target, {}, {}, {}, 0};
  w.offset.assign(static_cast<std::size_t>(std::max(t.nvar, 1)), 0);
  for (std::int32_t v = 1; v <= t.nvar; ++v) {
    // The running total before adding is the variable's offset: component counts 3 and 2 give
    // offsets 0 and 3, and ncomp ends at 5.
    w.offset[ix(v)] = w.ncomp;
    w.ncomp += t.ncomp[ix(v)];
  }
  std::int32_t full = 0;
  ovfprt(full, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // True means that the loop may start another round. False means that errmes is set, so callers
  // add their name and return.
  auto again = [&]() {
    ovto(R"(\n Please make your choice again.)", errmes);
    if (failed(errmes)) return false;
    if (!recovery(errmes)) {
      if (!failed(errmes)) raise_error(me, "E-Unexpected input in non-recovery mode", errmes);
      return false;
    }
    return !failed(errmes);
  };
  for (;;) {
    if (heading) {
      ovto2(R"(\n   CHOICE OF WHICH %t VARIABLES YOU WANT)", R"(\n                TO BE %t.)", kind, target, 0, 0,
            errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    // An empty choices leaves a blank, which none of the tests below match, so it ends in chssl
    // just as L does.
    char choice = choices.empty() ? ' ' : choices[0];
    if (nch > 1) {
      if (full != 0) {
        ovto(" Make ONE of the following choices:", errmes);
        if (!failed(errmes) && hasL)
          ovto2("  L     LISTS of %s", R"(\n         components are to be %t.)", "variables, all or some of whose",
                target, 0, 0, errmes);
        for (char c : choices) {
          if (failed(errmes)) break;
          switch (c) {
            case 'a': ovto2(R"(  a     ALL components of ALL\b )", R"(%t \n         variables to be %t.)", kind, target, 0, 0, errmes); break;
            case 'm': ovto2("  m     All %t MACRO", R"(\n           variables to be %t.)", kind, target, 0, 0, errmes); break;
            case 'n': ovto2("  n     NO %t", R"(\n           variables to be %t.)", kind, target, 0, 0, errmes); break;
            case '1': ovto2(R"(  1     All components of ONE\b )", R"(%t \n         variable to be %t.)", kind, target, 0, 0, errmes); break;
            case 'f': ovto2(R"(  f     All components of a FEW\b )", R"(%t \n         variables to be %t.)", kind, target, 0, 0, errmes); break;
            case 's': ovto2(R"(  s     SOME components of SOME\b )", R"(%t \n         variables to be %t.)", kind, target, 0, 0, errmes); break;
            case 'w': ovto1("  w     WHICH are the %t variables.", kind, 0, errmes); break;
            default: break;
          }
        }
        if (!failed(errmes))
          ovto(hasL ? " Enter your choice now. ('L' is the default.)" : " Enter your choice now.", errmes);
      } else {
        std::string line = "  ";
        // The two blanks and this text make 23 characters, so padding to 24 leaves one blank
        // before the next word.
        if (hasL) line = pad(line + "L(ists - the default)", 24);
        for (char c : choices) {
          // L has no entry here because its text was already put at the front of the line, and the
          // null result skips it.
          const char* word = c == 'a' ? "A(ll)" : c == 'm' ? "M(acros)" : c == 'n' ? "N(one)" : c == '1' ? "1(one)"
                           : c == 'f' ? "F(ew)" : c == 's' ? "S(ome)" : c == 'w' ? "W(hich)" : nullptr;
          if (word) line += std::string(word) + " ";
        }
        // The line must fit both the given width and 79 columns, so longer words in this menu can
        // make the check fail.
        incpar(static_cast<std::int32_t>(line.size()), t.width, "LLINEW in CHSS", errmes);
        if (!failed(errmes)) incpar(static_cast<std::int32_t>(line.size()), 79, "LLTMPL in CHSS", errmes);
        if (!failed(errmes)) ovto1("%t", line, 0, errmes);
      }
      // A blank is allowed only when L is on offer, and is then turned into 'L' below.
      if (!failed(errmes)) ansck(choice, hasL ? std::string(choices) + " " : std::string(choices), errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (choice == ' ') choice = 'L';
    }
    bool redo = false;
    if (choice == 'a') {
      // Choosing everything means copying the eligible counts and list. entries_before with nvar +
      // 1 gives the length of that list.
      eqptr(t.nvar, t.elcount, t.nvar, entries_before(t.elcount, t.ncomp, t.nvar + 1), t.ellist, r.count,
            r.listlen, r.list, errmes);
    } else if (choice == 'm') {
      std::int32_t nchosen = 0;
      mcptr(t.nvar, t.ncomp, t.elcount, r.count, r.listlen, nchosen, errmes);
      if (!failed(errmes) && nchosen == 0) {
        ovto1(R"(\n  None of the %t variables are macros.)", kind, 0, errmes);
        if (failed(errmes) || !again()) return peret(me, errmes);
        continue;
      }
    } else if (choice == 'n') {
      zroptr(t.nvar, r.count, r.listlen, r.list, errmes);
    } else if (choice == 'w') {
      whichc(0, kind, t, errmes);
      if (!failed(errmes))
        ovto2(R"(\n You will now be asked again to choose the)", R"(\n      %t variables.)", target, " ", 0, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    } else {
      w.eligible.assign(static_cast<std::size_t>(std::max(w.ncomp, 1)), 'n');
      // Turns the eligible counts and list into letters. These, the marks and the counts are all
      // set afresh in each round, so nothing from a refused attempt gets into the next.
      ssltc('y', 'n', t.elcount, t.ellist, t.ncomp, w.ncomp, t.nvar, static_cast<std::int32_t>(t.ellist.size()),
            static_cast<std::int32_t>(w.eligible.size()), 1, w.eligible, errmes);
      if (failed(errmes)) return peret(me, errmes);
      w.marks.assign(w.eligible.size(), 'n');
      for (std::int32_t v = 1; v <= t.nvar; ++v) r.count[ix(v)] = 0;
      // chfew only appends, so the variable list is emptied here. chssl empties it itself, and for
      // the other letters it is rebuilt at the end.
      if (choice == '1' || choice == 'f') r.nvars = 0;
      bool ok = false;
      if (choice == '1' || choice == 'f') ok = chfew(w, choice == '1' ? 1 : 0, errmes);
      else if (choice == 's') ok = chsome(w, errmes);
      else ok = chssl(w, redo, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // The marks become the result only after a finished attempt. An attempt that was refused or
      // quit goes to again instead.
      if (ok && !redo) {
        ssctl('y', static_cast<std::int32_t>(w.marks.size()), 1, w.marks, t.nvar, t.ncomp, t.nvar, 0, r.count,
              r.capacity, r.capname, 0, r.list, r.listlen, errmes);
        if (failed(errmes)) return peret(me, errmes);
      } else {
        if (!again()) return peret(me, errmes);
        continue;
      }
    }
    if (failed(errmes)) return peret(me, errmes);
    // Added up in 64 bits, so the sum itself cannot overflow before it is stored in the 32-bit
    // total.
    std::int64_t total = 0;
    for (std::int32_t v = 1; v <= t.nvar; ++v) total += r.count[ix(v)];
    r.total = static_cast<std::int32_t>(total);
    if (heading) {
      ovto2(R"(\n  Total number (of components) chosen to)", R"(\n   be %t is %i.)", target, " ", r.total, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    // An empty result is accepted only when n is among the letters on offer, whichever letter was
    // actually used.
    if (r.total == 0 && !hasn) {
      ovto("This is not a valid choice since there must be at least one.", errmes);
      if (!failed(errmes)) ovto("   Please choose again. ", errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    ovto(" ", errmes);
    if (failed(errmes)) return peret(me, errmes);
    // For these letters the variable list is built from the counts, in table order. For 1, f and L
    // it is left alone, because there it holds the order in which the user chose the variables.
    if (r.wantvars && (choice == 'a' || choice == 'm' || choice == 's' || choice == 'n')) {
      r.nvars = 0;
      if (choice != 'n')
        for (std::int32_t v = 1; v <= t.nvar; ++v) {
          if (r.count[ix(v)] == 0) continue;
          if (r.nvars >= static_cast<std::int32_t>(r.vars.size()))
            return raise_internal(me, "E-DVORD is too small", errmes);
          r.vars[static_cast<std::size_t>(r.nvars++)] = v;
        }
    }
    return;
  }
}

// Carries out one a or s command on marks kept by the caller, with any letter as the final mark
// and without restricting the choice to eligible components. marks needs one letter for each
// component of all variables, in the flat numbering. r.count is not reset, so results of earlier
// calls stay in it.
void chasl(std::string_view rest, char command, std::string_view kind, std::string_view target,
           char finalmark, const ChoiceTables& t, std::string& marks, ChoiceResult& r,
           std::string& errmes) {
  Work w{t, r, kind, target, {}, {}, {}, 0};
  w.offset.assign(static_cast<std::size_t>(std::max(t.nvar, 1)), 0);
  for (std::int32_t v = 1; v <= t.nvar; ++v) {
    w.offset[ix(v)] = w.ncomp;
    w.ncomp += t.ncomp[ix(v)];
  }
  // finalmark in the Work is only a view, so the letter needs a string that lives until the
  // command is done.
  const std::string fm(1, finalmark);
  w.finalmark = fm;
  w.usefilter = 0;
  // Swapping avoids copying the letters. It must come before the next line, which takes the length
  // of eligible from w.marks; before the swap that is 0.
  w.marks.swap(marks);
  w.eligible.assign(w.marks.size(), 'y');
  // The four arguments select the version above that works on a Work, so this is not a recursive
  // call.
  chasl(w, rest, command, errmes);
  // Done before any test of errmes, so the caller gets its marks back after a failure too,
  // including those set before it.
  w.marks.swap(marks);
}
