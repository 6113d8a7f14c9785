// Arithmetic problems: the floating-point status flags are cleared before and read after each
// generated formula; a problem found is reported once, against the place where it arose (an
// integer overflow is reported by every later report until its flag is cleared).
#include <string>

#include "manual/manref.h"
#include "messages/arithmetic_component.h"
#include "messages/messages.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

void mxcsr::mxcsr_init() {
  // The platform layer reads and clears the flags itself; nothing needs preparing.
  if (mxcsr_allocated) return;
  mxcsr_allocated = 1;
}

void ovaprb(std::int32_t iclear, std::int32_t& iprob, std::string& prbtxt, std::string& /*errmes*/) {
  mxcsr::mxcsr_init();
  const platform::FpFlags f = platform::fp_test();
  // The flags are already copied into f; cleared any earlier, the problem would be lost.
  if (iclear != 0) platform::fp_clear();
  iprob = (f.overflow || f.divbyzero || f.invalid) ? 1 : 0;
  std::string text;
  if (iprob) {
    if (f.overflow) text += ", arithmetic overflow";
    if (f.divbyzero) text += ", division by zero";
    if (f.invalid) text += ", invalid operation";
    // The pieces each start with a comma and a blank. Replacing the first two characters by one
    // blank turns overflow plus invalid into " arithmetic overflow, invalid operation".
    text = " " + text.substr(2);
  }
  prbtxt = pad(text, prbtxt.empty() ? 78 : prbtxt.size());
}

bool arithmetic_problem_set() {
  const platform::FpFlags f = platform::fp_test();
  return f.overflow || f.divbyzero || f.invalid;
}

// Joins the floating-point flags and the integer flag into one problem text, then warns or stops
// as arithmeticproblemfatal says. A warning leaves found 0 and a W- text in errmes. A fatal
// problem sets found to 1, and with stopflag 0 it returns without raising an error, so the caller
// has to act on found.
void ovapw3(std::int32_t ireport, std::int32_t auxval1, std::int32_t isel, std::int32_t auxval2,
            std::string_view where, std::string_view extra, std::int32_t stopflag,
            std::int32_t& found, std::string& errmes) {
  found = 0;
  std::string problem(78, ' ');
  std::int32_t iprob = 0;
  // Clearing on this read lets the next report start afresh, so one floating-point problem is not
  // reported twice.
  ovaprb(1, iprob, problem, errmes);
  if (ovbas1::intarithproblem != 0) {
    if (iprob)
      problem = pad(trim(problem) + ", integer overflow", 78);
    else
      problem = pad("integer overflow", 78);
    iprob = 1;
    // The flag stays set: every later report repeats it until the code that wants a fresh
    // test of its own conversions clears it.
  }
  if (!iprob) return;

  // Counted ahead of the limit below, so warnings that are no longer printed still count.
  const std::int32_t n = ++ovbas1::numberarithmeticproblemsfound;
  const bool fatal = ovbas1::arithmeticproblemfatal != 0;
  // Warnings 1 to 20 are printed in full; from the 21st on there is just the call of ovwrn and the
  // text in errmes. Fatal problems are exempt from the limit.
  if (!fatal && n > 20) {
    ovwrn("in", 1);
    errmes = "W-Arithmetic problem - " + trim(problem);
    return;
  }
  if (fatal) {
    if (ireport != 0) {
      ovto1(R"(\n    Arithmetic error report\n%t)", "    -----------------------", 0, errmes);
      if (failed(errmes)) return peret("OVAPW3");
    }
    ovto2(R"(\n \%\% Have encountered the following arithmetic problem(s))", R"(\n   %t)",
          problem, " ", 0, 0, errmes);
  } else {
    ovto2(R"(\n \%\%WARNING. Have encountered the following arithmetic problem(s))",
          R"(\n   %t)", problem, " ", 0, 0, errmes);
  }
  if (failed(errmes)) return peret("OVAPW3");
  // With ireport not 0 the place is not printed here; a fatal problem passes auxval1 or auxval2 to
  // statement_report instead.
  if (ireport == 0) {
    ovto1(R"( This problem occurred \b %t)", where, 0, errmes);
    if (failed(errmes)) return peret("OVAPW3");
    if (!trim(extra).empty()) {
      ovto1(" %t", extra, 0, errmes);
      if (failed(errmes)) return peret("OVAPW3");
    }
    ovmanref::manreftt("ovd9.7.4", "[See section 7.4 of OVD-9 about arithmetic problems.]",
                       errmes);
    if (failed(errmes)) return peret("OVAPW3");
  }
  if (fatal) {
    found = 1;
    if (stopflag == 0) return;
    if (ireport != 0) {
      if (ovarith::statement_report == nullptr) {
        // No statement report in this program: the problem still stops the run.
        raise_error("OVAPW3", "E-Arithmetic problem - " + problem, errmes);
        return;
      }
      // isel 0 sends code -100 with auxval1, any other value -120 with auxval2.
      if (isel == 0)
        ovarith::statement_report(-100, auxval1, errmes);
      else
        ovarith::statement_report(-120, auxval2, errmes);
      return peret("OVAPW3");
    }
    raise_error("OVAPW3", "E-Arithmetic problem - " + problem, errmes);
    return;
  }
  ovwrn("in", 1);
  errmes = "W-Arithmetic problem - " + trim(problem);
}

void ovaprw2(std::int32_t ireport, std::int32_t auxval1, std::int32_t isel, std::int32_t auxval2,
             std::string_view where, std::string_view extra, std::string& errmes) {
  std::int32_t found = 0;
  // Passing the fatal switch as stopflag makes a fatal problem end in an error, which is why found
  // can be dropped here.
  ovapw3(ireport, auxval1, isel, auxval2, where, extra, ovbas1::arithmeticproblemfatal, found,
         errmes);
  if (failed(errmes)) peret("OVAPRW2");
}

void ovaprw(std::string_view where, std::string_view extra, std::string& errmes) {
  ovaprw2(0, 0, 0, 0, where, extra, errmes);
  if (failed(errmes)) peret("OVAPRW");
}

// Unlike ovaprw, leaves the choice of stopping to the caller's stopflag and hands found back.
void ovapw2(std::string_view where, std::string_view extra, std::int32_t stopflag,
            std::int32_t& found, std::string& errmes) {
  ovapw3(0, 0, 0, 0, where, extra, stopflag, found, errmes);
  if (failed(errmes)) peret("OVAPW2");
}

void ovapsc(std::int32_t stopflag, std::int32_t vcno, std::int32_t cmpno, std::int32_t dimvc,
            std::int32_t numvc, NamesIn vcnames, std::span<const std::int32_t> vcnarg,
            std::int32_t dimargs, std::span<const std::int32_t> vcargs, std::int32_t dimset,
            std::span<const std::string> setkinds, std::span<const std::int32_t> setsizes,
            std::span<const std::int32_t> firstpos, std::int32_t dimel, NamesIn elnames,
            std::string_view sep, std::int32_t quote, std::string_view where,
            std::string_view desc, std::int32_t& found, std::string& errmes) {
  found = 0;
  std::string problem(128, ' ');
  std::int32_t iprob = 0;
  // Reads with iclear 0 because ovapw2 reads the flags again for its report; cleared here, the
  // floating-point problem would be missing from it. An integer overflow alone does not get past
  // the next test.
  ovaprb(0, iprob, problem, errmes);
  if (!iprob) return;
  std::string text;
  std::int32_t length = 0;
  // The component's name is built only after a problem was found, so the usual call stays cheap.
  ovcta2(vcno, cmpno, dimvc, numvc, vcnames, vcnarg, dimargs, vcargs, dimset, setkinds, setsizes,
         firstpos, dimel, elnames, sep, quote, text, length, errmes);
  if (failed(errmes)) return peret("OVAPSC");
  std::string extra = trim(desc) + " " + text.substr(0, static_cast<std::size_t>(length)) + ".";
  // The cut is at the end, so a long component text loses its tail and the full stop.
  if (extra.size() > 128) extra.resize(128);
  ovapw2(where, extra, stopflag, found, errmes);
  if (failed(errmes)) peret("OVAPSC");
}
