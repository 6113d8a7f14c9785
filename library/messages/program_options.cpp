// The program-options screen of a model program and the help on its options.
#include <string>
#include <vector>

#include "manual/manref.h"
#include "messages/help_pages.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/run.h"
#include "utilities/fixed_text.h"

namespace {

// Draws the menu that shows which options are selected, and prints the help pages on them. kgdop
// turns the current settings into two-column rows, each option led by an arrow or by blanks of the
// same width, and sets them between the top and bottom parts drawn by ovdbop. kghop takes the text
// of a help request, passes batch options on to ovbhop and looks up the others in a table of
// topics, which is built on first use. A request for everything walks that table in order and ends
// with the batch options.
std::string mark(bool on) { return on ? "-->" : "   "; }

// Left column, positions 3 to 31.
std::string left(bool on, std::string_view code, std::string_view text) {
  if (code.empty()) return std::string(29, ' ');
  // The two-letter code has an extra blank after it, so its text starts 8 characters in like the
  // others. The cell is one character wider, which does not matter because its row has no right
  // column.
  if (code == "CR") return mark(on) + " CR  " + pad(text, 22);
  return mark(on) + " " + std::string(code) + " " + pad(text, 21);
}

// Right column, from position 33.
std::string right(bool on, std::string_view code, std::string_view text) {
  if (code == "SVX" || code == "RQF") return mark(on) + "   " + std::string(code) + " " + std::string(text);
  return mark(on) + " " + std::string(code) + " " + std::string(text);
}

// A pointer to the manual: the page line it goes on, the key it is looked up by and the words to
// show.
struct Ref {
  int line;
  std::string_view key, text;
};
// One help page. Any of its codes selects it, so NEQ and NUD bring up the same page; sepcode and
// title go into the heading, and count is handed to print. The views point at string literals,
// which last for the whole run.
struct Topic {
  std::vector<std::string_view> codes;
  std::string_view sepcode, title;
  int count;
  std::vector<Ref> refs;
  // Line numbers within the page, and the text for each. They start at 4 because the heading block
  // takes the first three, and a number left out, such as 7 under EAA, has no text.
  std::vector<std::pair<int, std::string_view>> body;
};

// The older release has one more topic after CPU, for the option NAX that its menu refuses: its
// page is the separator block with the title.
std::vector<Topic> with_older_topics(std::vector<Topic> t) {
  // The position assumes that EAA and CPU come first in the table; putting a topic before them
  // moves NAX away from its place after CPU.
  if (ovrelease::older_release) t.insert(t.begin() + 2, Topic{{"NAX"}, "NAX", "Name AXS/T files", 3, {}, {}});
  return t;
}

// Built on the first call and kept, so older_release has to be settled before any help is asked
// for; a later change would not add or remove NAX. The order here is the order of the pages when
// all help is requested. A new code must also be added to the list in kghop, or a request for it
// is turned away before this table is searched.
const std::vector<Topic>& topics() {
  static const std::vector<Topic> t = with_older_topics({
      {{"EAA"}, "EAA", "Echo all activity", 18, {},
       {{4, R"( "Echoing activity" means reporting all reads, formulas, sets,)"},
        {5, "  subsets, displays, writes, backsolves and updates as they are"},
        {6, "  calculated, and reporting how many nonzeros are in each submatrix."},
        {8, " If you are carrying out a simulation, the default is to echo"},
        {9, "  activity only during the first step. In this case,"},
        {10, R"(  selecting EAA (or putting "eaa = yes ;" in your Command file))"},
        {11, "  means that activity will be echoed during all steps"},
        {12, "  of a multi-step calculation."},
        {14, " If you are not carrying out a simulation, the default is to echo"},
        {15, R"(  all activity. In this case, de-selecting EAA by entering "-eaa")"},
        {16, R"(  (or putting "eaa = no ;" in your Command file))"},
        {17, "  means that no activity echoing is done."}}},
      {{"CPU"}, "CPU", "Report CPU times", 12, {},
       {{4, " Option CPU reports the CPU (processing) time, not the"},
        {5, "  elapsed time, of each stage of the simulation."},
        {7, " The times are reported on the screen and in the LOG file."},
        {9, " These reports are valid only under some operating"},
        {10, "  systems (such as VAX/VMS)."}}},
      {{"CMF"}, "CMF", "Input from a ORVANTA command file", 22,
       {{15, "ovd1.2.8.1", "[See also Section 2.8.1 of OVD-1.]"},
        {18, "ovd3.2", "[See also Chapter 2 of OVD-3 for further details.]"}},
       {{4, " A KALTOR-generated program can be run from a Command file"},
        {5, "  of brief statements giving the method, the number of"},
        {6, "  steps, file names, the closure and the shocks."},
        {8, " Most of these statements can be given in any order."},
        {10, " After you select CMF and give the name of the Command"},
        {11, "  file, the program runs without any further input, except"},
        {12, "  reads from files or from the terminal that the Command"},
        {13, "  file asks for."}}},
      {{"NEQ", "NDS", "NWR", "NAS", "NUD", "NSM"}, "N**",
       "Do no eq,displays,writes,assertions,updates,simulations", 15,
       {{13, "ovd3.6.1", "[See Section 6.1 of OVD-3.]"}},
       {{4, " Options NEQ, NDS, NWR, NAS, NUD, and NSM allow"},
        {5, " you to omit the specified action."},
        {7, " For the NUD option, updates occur at intermediate steps"},
        {8, " but the final update of the data file does not occur."},
        {10, " For NEQ, no equations are calculated so no simulation"},
        {11, " can be carried out."}}},
      {{"NIR"}, "NIR", "Don't do solution iterative refinement", 15,
       {{11, "ovd3.12.1", "[See Section 12.1 of OVD-3.]"}},
       {{4, " By default, iterative refinement of the solution is done."},
        {5, "  This usually improves the accuracy of the solution and"},
        {6, "  takes little extra time or memory."},
        {8, " Select NIR to turn iterative refinement off, for example"},
        {9, "  if the time it takes is excessive."}}},
      {{"NRP"}, "NRP", "Don't reuse pivots", 17,
       {{12, "ovd3.12.3", "[See Section 12.3 of OVD-3.]"}},
       {{4, " By default, the pivots of the LU factorisation of the"},
        {5, "  first step are saved and reused in later steps."},
        {7, " This is often faster, but it does not work for all"},
        {8, "  models."},
        {10, " Select NRP to turn off the reuse of pivots."}}},
      {{"IZ1", "KZ2"}, "IZ1 and KZ2", "Zero coefficients options", 20,
       {{16, "ovd3.12.5", "[See Section 12.5 of OVD-3 for definitions.]"}},
       {{4, " Zero coefficients are entries of the Equations matrix C"},
        {5, "  which are zero for the current base data but may be"},
        {6, "  nonzero for other data."},
        {8, " By default they are not stored on the Equations file in"},
        {9, "  step 1 (option IZ1) and are not kept in steps 2, 3 etc."},
        {11, " Keeping them at step 1 (enter -IZ1) helps the reuse of"},
        {12, "  pivots and may be more efficient when more than one or"},
        {13, "  two steps are done. Select KZ2 to keep them in steps"},
        {14, "  2, 3 etc."}}},
      {{"RQF"}, "RQF", "Required figures agreement (extrap)", 18,
       {{12, "ovd3.7.2.3", "[See Section 7.2.3 of OVD-3.]"}},
       {{4, " The Extrapolation Accuracy (XAC) file reports how many"},
        {5, "  figures of accuracy each component of each endogenous"},
        {6, "  and backsolved variable has."},
        {8, " Option RQF sets the number of figures of agreement"},
        {9, "  required. This number decides which results are"},
        {10, "  annotated with the comments ERA and XRA."}}},
      {{"SVX"}, "SVX", "Select variables on XAC file (later)", 21,
       {{11, "ovd3.7.2.4", "[See Section 7.2.4.2 of OVD-3.]"},
        {14, "ovd3.14.2", "[See also Section 14.2 of OVD-3.]"}},
       {{4, " By default, the accuracy information on the Extrapolation"},
        {5, "  Accuracy (XAC) file is reported for all endogenous"},
        {6, "  variables plus backsolved variables."},
        {8, " Select SVX to choose (later) the variables for which this"},
        {9, "  information is reported."}}},
      {{"NWE"}, "NWE", "Dont't warn how well equations solved", 15,
       {{11, "ovd3.12.6.1", "[See Section 12.6.1 of OVD-3.]"}},
       {{4, " By default, warnings are given when an equation is not"},
        {5, "  solved accurately (that is, when its LHS differs from"},
        {6, "  its RHS)."},
        {8, " Select NWE to suppress these warnings. We advise you"},
        {9, "  never to do so."}}},
      {{"SSI"}, "SSI", "Several subintervals; extrap after each", 16,
       {{11, "ovd3.7.3", "[See Section 7.3 of OVD-3.]"}},
       {{4, " Normally the extrapolation is done after the third and"},
        {5, "  final multi-step solution."},
        {7, " Select SSI to split the simulation into several"},
        {8, "  subintervals. Each has 3 multi-step calculations and its"},
        {9, "  own extrapolation before the next subinterval starts."}}},
      {{"DTO"}, "DTO", "Display, Terminal/Text write Options", 10, {},
       {{4, " Selecting DTO shows a further options screen for displays"},
        {5, "  and for writes to text files or to the terminal."},
        {7, " A carriage return at that screen returns you to the main"},
        {8, "  options menu."}}},
      {{"M28"}, "M28", "Use MA28 routines (rather than MA48)", 9, {},
       {{4, " By default the newer Harwell routines MA48 are used to"},
        {5, "  solve the linear equations."},
        {7, " Select M28 to use the older MA28 routines instead."}}},
      {{"SUI"}, "SUI", "Save updated formula(initial) data", 16, {},
       {{4, " By default, updated values of coefficients whose initial"},
        {5, "  values are set by a FORMULA(INITIAL) are not saved."},
        {7, " Select SUI to save them in an extra updated data file."},
        {9, " Set this up on the Command file with the statements"},
        {10, R"(  "sui = yes ;" and)"},
        {11, R"(  "updated formula initial data = <filename> ;".)"}}},
      {{"NWT"}, "NWT", "Use Newton's method", 12,
       {{9, "ovd3.7.5", "[See Section 7.5 of OVD-3.]"}},
       {{4, " Newton's method may help models whose equations are all"},
        {5, "  levels equations in the KALTOR Input file."},
        {7, " It should rarely be used otherwise."}}},
  });
  return t;
}

}  // namespace

// Shows the options without changing them. Each value arrives by position in a long run of
// integers, so a swapped pair at a call compiles and simply marks the wrong option. Work stops at
// the first failed write, which can leave the screen half drawn.
void kgdop(std::string_view caller, char eaa, std::int32_t rqf, std::int32_t iz1, std::int32_t kz2,
           std::int32_t cmf, std::int32_t cpu, std::int32_t svx, std::int32_t neq,
           std::int32_t nds, std::int32_t nwr, std::int32_t nud, std::int32_t nrp,
           std::int32_t nir, std::int32_t bat, std::int32_t bpr, char stist, std::int32_t sif,
           std::int32_t log, std::int32_t nsm, std::int32_t nwe, std::int32_t ssi,
           std::int32_t m28, std::int32_t nwt, std::int32_t nas, std::int32_t sui,
           std::int32_t cr, std::string& errmes) {
  const std::string c = trim(caller);
  // Only these two callers have a title for the top of the screen; anything else is treated as an
  // internal error before a line is written.
  if (c != "kg" && c != "dv") {
    raise_internal("KGDOP", "E-Unexpected CALLER", errmes);
    return;
  }
  ovdbop(c == "kg" ? "KALTOR-GENERATED PROGRAM" : "DRAVIK", "top", bat, bpr, stist, sif, log,
         errmes);
  if (failed(errmes)) return peret("KGDOP", errmes);
  // The arrow means that the wording of the option applies, which is not the same as a nonzero
  // value. nrp, nir and iz1 are marked when they are 0: nrp 0 puts the arrow beside "Don't reuse
  // pivots". neq, nds, nwr and the others in the "Do no" group are marked when nonzero, and eaa
  // only when it is the letter y. The DTO row has fixed text and never carries an arrow, since it
  // opens a further screen rather than being switched on.
  const std::string lines[14] = {
      "  " + left(false, "", "") + " " + right(cmf != 0, "CMF", "Take inputs from a Command file"),
      "  " + left(eaa == 'y', "EAA", "Echo all activity") + " " +
          right(svx != 0, "SVX", "Select variables on XAC file (later)"),
      "  " + left(cpu != 0, "CPU", "Report CPU times") + " " +
          right(rqf != 0, "RQF", "Required figures agreement (extrap)"),
      "  " + left(nrp == 0, "NRP", "Don't reuse pivots") + " " +
          right(nir == 0, "NIR", "Don't do solution iterative refinement"),
      "  " + left(false, "", "") + " " + right(iz1 == 0, "IZ1", "Ignore zero coefficients in step 1"),
      "  " + left(false, "", "") + " " + right(kz2 != 0, "KZ2", "Keep zero coefficients in steps 2,3 etc"),
      "  " + left(neq != 0, "NEQ", "Do no equations") + " " +
          right(nwe != 0, "NWE", "Don't warn how well equations solved"),
      "  " + left(nds != 0, "NDS", "Do no displays") + " " +
          right(ssi != 0, "SSI", "Several subintervals; extrap after each"),
      "  " + left(nwr != 0, "NWR", "Do no writes") + " " +
          right(m28 != 0, "M28", "Use MA28 routines (rather than MA48)"),
      "  " + left(nas != 0, "NAS", "Do no assertions") + " " +
          right(sui != 0, "SUI", "Save updated formula(initial) data"),
      "  " + left(nud != 0, "NUD", "Do no final updates") + " " + std::string(11, ' ') +
          "Extra Options Screen",
      "  " + left(nsm != 0, "NSM", "Don't do simulation") + " " + std::string(11, ' ') +
          std::string(20, '-'),
      "  " + left(nwt != 0, "NWT", "Use Newton's method") + " " + "   DTO Display, Terminal/Text write Options",
      "  " + left(cr != 0, "CR", "Check-on-read options"),
  };
  for (const std::string& l : lines) {
    // 79 is the exact length of the longest rows. SSI takes 2 + 29 + 1 for the left side, 8 for
    // mark and code and 39 for its text, so a longer wording in that column would not fit.
    ovto1("%t", pad(l, 79), 0, errmes);
    if (failed(errmes)) return peret("KGDOP", errmes);
  }
  ovdbop(" ", "bot", bat, bpr, stist, sif, log, errmes);
  if (failed(errmes)) return peret("KGDOP", errmes);
}

// Answers one help request. ovibop sorts the text into a batch option, a request for all, or a
// code of up to three letters. An unknown code only gets a message and returns without an error,
// while the withdrawn NSC and NSE do raise one.
void kghop(std::string_view text, std::string& errmes) {
  std::string line(text);
  std::string opt(3, ' ');
  std::int32_t isbop = 0, all = 0;
  ovibop(line, 3, opt, isbop, all, errmes);
  if (failed(errmes)) return peret("KGHOP", errmes);
  // Batch options have their own help, and the second argument 0 asks for just this one; the call
  // at the end passes 1 for all of them.
  if (isbop) {
    ovbhop(opt, 0, errmes);
    if (failed(errmes)) return peret("KGHOP", errmes);
    return;
  }
  // The table and the list below are in capitals, so the comparison needs the code in capitals
  // too. The refusal message shows opt as it was given.
  const std::string code = upper_case(trim(opt));
  if (!all) {
    // Must hold each code in topics() apart from NAX, which is tested separately. NSC and NSE have
    // no topic and are listed only so that they reach their own message below instead of the
    // general refusal.
    static const std::vector<std::string_view> known = {
        "EAA", "CPU", "CMF", "NSM", "NIR", "RQF", "IZ1", "KZ2", "NWE", "NRP", "NEQ", "NDS",
        "NWR", "NUD", "SVX", "DTO", "NSC", "NSE", "SSI", "M28", "NWT", "NAS", "SUI"};
    // Accepted under the same condition that adds its topic, so that the code is never let through
    // without a page to show.
    bool ok = ovrelease::older_release && code == "NAX";
    for (auto k : known) ok = ok || code == k;
    if (!ok) {
      ovto1(" Either '%t' is not an option or help is not available yet.", trim(opt), 0, errmes);
      if (failed(errmes)) return peret("KGHOP", errmes);
      return;
    }
    if (code == "NSC" || code == "NSE") {
      ovto1(R"(\n \%\% The options NSC and NSE are no longer available.)", " ", 0, errmes);
      if (failed(errmes)) return peret("KGHOP", errmes);
      ovmanref::manreftt("ovd3.14.4", " [See section 14.4 of OVD-3.]", errmes);
      if (failed(errmes)) return peret("KGHOP", errmes);
      // Raised after the explanation and the manual reference have been written, so the user sees
      // the reason before the error is passed up.
      raise_error("KGHOP", "E-Options NSC/NSE no longer available", errmes);
      return;
    }
  }
  for (const Topic& t : topics()) {
    bool shown = all != 0;
    // A request for all shows each topic whatever the code is; otherwise one match among the
    // topic's codes is enough. NWR, for example, matches the third code of the N** page.
    for (auto c : t.codes) shown = shown || c == code;
    if (!shown) continue;
    // A new page for each topic, so no lines are carried over from the one before.
    ovhelp::HelpPage page;
    if (!page.heading(t.sepcode, t.title, errmes)) return peret("KGHOP", errmes);
    for (const auto& [n, s] : t.body) page.text(n, s, 10);
    for (const Ref& r : t.refs)
      if (!page.reference(r.line, r.key, r.text, 11, 12, errmes)) return peret("KGHOP", errmes);
    if (!page.print(t.count, errmes)) return peret("KGHOP", errmes);
    // A code belongs to a single topic, so there is nothing further to find after its page.
    if (!all) return;
    std::int32_t stop = 0;
    // Asked after each page, the last topic included. A nonzero stop ends the whole request, so
    // the batch options page that would follow the topics is skipped too.
    ovbbm(stop, errmes);
    if (failed(errmes)) return peret("KGHOP", errmes);
    if (stop) return;
  }
  if (all) {
    ovbhop(" ", 1, errmes);
    if (failed(errmes)) return peret("KGHOP", errmes);
  }
}
