// The arithmetic error report: what failed and where, the active indices, the statement's
// expression read back from the statement file and printed, and the values of the quantities it
// uses written to the assertion-failure file.
#include "statements/arith_report.h"

#include <algorithm>
#include <new>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "parser/expression_text.h"
#include "parser/klstack.h"
#include "parser/reprocess.h"
#include "parser/token_reading.h"
#include "tables/coefficient_tables.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

constexpr std::string_view kMe = "KGIER ";

// One row per error code, holding the report's texts and the operation to look for in the
// expression. The op text is five characters, padded with blanks, and is compared as it stands in
// the debug lines, so a new row must keep the padding.
struct Problem {
  std::int32_t code;
  const char* kind;
  const char* kind_s;  // the %s of the kind line
  const char* value;   // the value line, empty for none
  // Only the value 2 is tested in kgier: it puts ERRORRVAL2 in the first %r. With 1 or 3 the first
  // %r takes ERRORRVAL1, and a second %r in the value line takes ERRORRVAL2.
  int values;          // 1: ERRORRVAL1, 2: ERRORRVAL2, 3: both
  const char* error;
  const char* op;      // the operation located in the expression
};

constexpr const char* kFirst = R"(\n    This occurred first when:\n)";

const Problem kProblems[] = {
    {2, R"(\n    Division by zero when this is not allowed.)", "", R"(    numerator=%r)", 1,
     "E-Division by zero", "divz "},
    {3, R"(\n    Division of zero by zero when this is not allowed.)", "", "", 0,
     "E-Unexpected division of zero by zero", "divz "},
    {4, R"(\n    Division of a nonzero by zero when this is not allowed.)", "",
     R"(    nonzero numerator=%r)", 1, "E-Unexpected division of nonzero by zero", "divz "},
    {11, R"(\n    Zero raised to the power zero.)", "", "", 0, "E-Zero raised to power zero",
     "power"},
    {12, R"(\n    Zero raised to a negative power.)", "", R"(    power = %r)", 2,
     "E-Zero raised to negative power", "power"},
    {13, R"(\n    Negative number raised to the power zero.)", "",
     R"(    negative number = %r)", 1, "E-Negative number raised to power zero", "power"},
    {14, R"(\n    Negative number raised to %s.)", "non-integer power",
     R"(    negative = %r, non-integer power= %r)", 3, "E-Negative raised to non-integer power",
     "power"},
    {24, R"(\n    Integer raised to negative power %s.)", "in an integer expression",
     R"(    integer = %r, negative power = %r)", 3,
     "E-integer raised to negative power in int expression", "power"},
    {31, R"(\n    Attempt to take square root %s.)", "of a negative number",
     R"(    value of square root argument is %r)", 1, "E-square root of a negative number",
     "sqrt "},
    {32, R"(\n    Attempt to take LOGE %s.)", "of zero or of a negative number",
     R"(    value of LOGE argument is %r)", 1, "E-loge of zero or of a negative number", "loge "},
    {33, R"(\n    Attempt to take LOG10 %s.)", "of zero or of a negative number",
     R"(    value of LOG10 argument is %r)", 1, "E-log10 of zero or of a negative number",
     "log10"},
    {34, R"(\n    Attempt to take LOGNORMAL %s.)", "of zero or of a negative number",
     R"(    value of LOGNORMAL argument is %r)", 1,
     "E-LOGNORMAL of zero or of a negative number", "logn "},
    {35, R"(\n    Attempt to take CUMLOGNORMAL %s.)", "of zero or of a negative number",
     R"(    value of CUMLOGNORMAL argument is %r)", 1,
     "E-CUMLOGNORMAL of zero or of a negative number", "clogn"},
};

// The caller gets null for a code without a row and must test for it. For example 22 is looked up
// as 12, while 24 keeps its own row.
const Problem* problem_of(std::int32_t ier) {
  // 21, 22 and 23 print as 11, 12 and 13.
  const std::int32_t code = (ier >= 21 && ier <= 23) ? ier - 10 : ier;
  for (const auto& p : kProblems)
    if (p.code == code) return &p;
  return nullptr;
}

// Pads on the left with zeros, so 7 gives "0007". The size test comes before the subtraction
// because sizes are unsigned: with five digits, 4 - s.size() would wrap to a huge count.
std::string four_digits(std::int32_t n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

// Leaves the failure test to the caller, which has to look at errmes straight afterwards.
void where_line(std::string& errmes) {
  ovto2(R"(\n    This occurred doing %t,\n    %t.)", R"(\x)", aritherror::currentaction,
        aritherror::currentaction2, 0, 0, errmes);
}

// The expression (or a stretch of it) printed to the terminal.
void print_tokens(std::span<const std::string> rec, std::int32_t first, std::int32_t last,
                  std::string& errmes) {
  // The print routine gets its own message, copied to errmes only on failure, so a successful
  // print leaves errmes as it was.
  std::string e;
  // One status letter per set, joined in set order, so that the letter at offset k-1 belongs to
  // set k.
  const std::string stelst = [] {
    std::string s;
    for (std::int32_t k = 1; k <= dvinc5::NUMST; ++k) s += dvinc5::STELST(k).substr(0, 1);
    return s;
  }();
  klcndm2("kgdv", 0, static_cast<std::int32_t>(rec.size()), rec, first, last, "TER", 0,
          dvinc1::MMNCS, dvinc1::NUMCS, dvinc1::CSNAM.span(), dvinc1::CSNIND.span(),
          dvinc1::MMNVC, dvinc1::NUMVC, dvinc1::VCNAM.span(), dvinc1::VCNIND.span(),
          dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM.span(), stelst, dvinc5::SSZ.span(),
          dvinc5::ELAD.span(), dvinc3::MMEL, dvinc3::STEL.span(), dvinc5::MMNIN, dvinc5::NUMIN,
          dvinc5::INNAM.span(), e);
  if (failed(e)) errmes = e;
}

}  // namespace

// The sign of a list entry tells its table: 5 is coefficient 5 and -5 is variable 5, so 0 has no
// meaning and is an internal error. Each quantity goes under its own numbered header. The count is
// global and runs on from one call to the next, and wrote becomes true only if at least one header
// was written.
void kgwrite_failure_values(std::string_view caller, std::span<const std::int32_t> list,
                            bool& wrote, std::string& errmes) {
  wrote = false;
  std::string firsthd, lasthd;
  bool anycs = false, anyvc = false, sorry = false;
  for (const std::int32_t cv : list) {
    if (cv == 0) return raise_internal(kMe, "E-Unexpected ThisCVNO=0", errmes);
    const bool cs = cv > 0;
    const std::string name =
        cs ? pad(dvinc1::CSNAM(cv), 15) : pad(dvinc1::VCNAM(-cv), 15);
    // Headers are four digits long, so 9999 is the last number that fits. Running out is a message
    // and not an error: the loop stops, and the headers already written are still announced below.
    if (kgbas1::numheadassertfailwritten >= 9999) {
      if (!sorry) {
        ovto1(R"( [Sorry unable to write values of "%t" - have run out of headers])", name, 0,
              errmes);
        if (failed(errmes)) return peret(kMe);
      }
      sorry = true;
      break;
    }
    // Raised before use: with 41 headers already counted, this quantity gets "0042".
    ++kgbas1::numheadassertfailwritten;
    const std::string hd = four_digits(kgbas1::numheadassertfailwritten);
    // The first header is kept and the last one moves on, so the two are equal exactly when a
    // single quantity was written.
    if (firsthd.empty()) firsthd = hd;
    lasthd = hd;
    const std::string longname = pad("Values of " + trim(name), 70);
    if (kgierio::write_values == nullptr)
      return raise_internal(kMe, "E-Hook kgierio::write_values not installed", errmes);
    // The writer is reached through a function pointer, tested for null just above. It takes the
    // table as "cs" or "vc" and the number without its sign, so -7 is passed as "vc" and 7.
    kgierio::write_values(caller, cs ? "cs" : "vc", cs ? cv : -cv, kgbas1::assertfailunit, hd,
                          longname, errmes);
    if (failed(errmes)) return peret(kMe);
    (cs ? anycs : anyvc) = true;
  }
  // An empty list, or headers that were used up before the first quantity, ends here with wrote
  // false and no "Have written" message.
  if (firsthd.empty()) return;
  wrote = true;
  const std::string kind = pad(!anycs ? "Variable" : (anyvc ? "Coeff/Variable" : "Coefficient"), 20);
  // Either form opens a bracket that the file name line after it closes, so the two messages
  // belong together.
  if (firsthd == lasthd)
    ovto2(R"( [Have written %t values to header "%t")", R"(\x)", kind, firsthd, 0, 0, errmes);
  else
    ovtog('t', 0, R"( [Have written %t values to headers "%t" to "%t")", R"(\x)", R"(\x)", kind,
          firsthd, lasthd, 0, 0, 0.0f, 0.0f, errmes);
  ovto1(R"(  of file "%t".])", kgbas1::ASSERTFAILFILENAME, 0, errmes);
  if (failed(errmes)) peret(kMe);
}

// Prints the report step by step and returns early, with that failure in errmes, if a step fails.
// Codes above -100 are looked up in the table and get index lines; -100 prints the expression
// without a problem line; -120 concerns the updates of a coefficient. The meaning of arg follows
// the code: it is the coefficient number for -120, and otherwise it is handed to the routines that
// read the expression back.
void kgier(std::int32_t ier, std::int32_t arg, std::string& errmes) {
  // 1. Caller.
  std::string caller;
  // Exactly one of the two flags must be set; both or neither is an internal error. The result is
  // only needed much later, when the values are written.
  if (kgbas1::ISKGPROG != 0 && kgbas1::ISDRAVIK == 0)
    caller = "kg";
  else if (kgbas1::ISDRAVIK != 0 && kgbas1::ISKGPROG == 0)
    caller = "dv";
  else
    return raise_internal(kMe, "E-Unexpected caller", errmes);
  if (ier == 1) return raise_internal(kMe, "E-Do not expect IER=1 here", errmes);

  // 3. Heading.
  const bool located = ier > -100;
  if (located) {
    ovto1(R"(\n    Arithmetic error report\n%t)", "    -----------------------", 0, errmes);
    ovto2(R"(\n \%\% Error doing %t,\n    %t.)", R"(\x)", aritherror::currentaction,
          aritherror::currentaction2, 0, 0, errmes);
  } else if (ier == -120) {
    ovto1(R"(\n   This occurred while completing %t.)", aritherror::currentaction, 0, errmes);
  } else {
    ovto2(R"(\n   This occurred doing %t,\n    %t.)", R"(\x)", aritherror::currentaction,
          aritherror::currentaction2, 0, 0, errmes);
  }
  if (failed(errmes)) return peret(kMe);

  // 4. Problem lines.
  std::string final_text = "E-Arithmetic error";
  // Stays null for -100 and -120. The later uses of pr are all under the located test, and there a
  // code without a row has already returned, so they need no null test of their own.
  const Problem* pr = nullptr;
  if (ier != -100 && ier != -120) {
    pr = problem_of(ier);
    if (pr == nullptr)
      return raise_internal(kMe, "E-Unexpected IER=" + std::to_string(ier), errmes);
    ovtog('t', 0, pr->kind, kFirst, R"(\x)", *pr->kind_s ? pr->kind_s : " ", " ", " ", 0, 0,
          0.0f, 0.0f, errmes);
    if (*pr->value) {
      // Code 12 prints only the power, which is held in ERRORRVAL2, so it must move to the first
      // place. Code 14 prints both values in their stored order.
      const float r1 = pr->values == 2 ? aritherror::errorrval2 : aritherror::errorrval1;
      ovtog('t', 0, pr->value, R"(\x)", R"(\x)", " ", " ", " ", 0, 0, r1, aritherror::errorrval2,
            errmes);
    }
    if (failed(errmes)) return peret(kMe);
    final_text = pr->error;
  }

  // 5. Index lines.
  if (located && aritherror::numactiveind > 0) {
    // Caps the count at ten, which keeps k within 0 to 9 in the index arrays. Both the message and
    // the loop use the capped count, so 12 active indices are reported as 10.
    const std::int32_t n = std::min(aritherror::numactiveind, 10);
    if (n == 1)
      ovto(R"(    (There is 1 active index))", errmes);
    else
      ovto1(R"(    (There are %i active indices))", " ", n, errmes);
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t s = aritherror::errorindsetno[static_cast<std::size_t>(k)];
      const std::int32_t v = aritherror::errorindval[static_cast<std::size_t>(k)];
      std::string value = std::to_string(v);
      std::string setname = " ";
      // A set number out of range leaves the set name blank, and the element number then stands as
      // the value.
      if (s >= 1 && s <= dvinc5::NUMST) {
        setname = dvinc5::STNM(s);
        // The element name is looked up only for a set with status "k", a positive element number
        // and a positive start address. The address is that of element 1: with ELAD 101 and
        // element 3, the name is STEL(103).
        if (dvinc5::STELST(s) == "k" && v >= 1 && dvinc5::ELAD(s) > 0)
          value = dvinc3::STEL(dvinc5::ELAD(s) + v - 1);
      }
      ovtog('t', 0, R"(    index "%t" from set "%t", value "%t" (element %i))", R"(\x)", R"(\x)",
            aritherror::errorindname[static_cast<std::size_t>(k)], setname, value, v, 0, 0.0f,
            0.0f, errmes);
    }
    if (failed(errmes)) return peret(kMe);
  }

  // Filled by step 9 or step 10 and written out by step 11, with coefficients positive and
  // variables negative as kgwrite_failure_values expects.
  std::vector<std::int32_t> list;
  const std::string igtp = aritherror::currentigtp.substr(0, 2);
  if (ier != -120) {
    // 6. The expression read back.
    static constexpr std::string_view kinds[] = {"fm", "ud", "sm", "bs", "as", "st"};
    // Checked before anything is read, since the type steers the steps below: "sm" skips the
    // search for the failing operation, the search for ":=" and the variables.
    if (std::find(std::begin(kinds), std::end(kinds), igtp) == std::end(kinds))
      return raise_internal(kMe, "E-Unexpected currentIGTP:" + igtp, errmes);
    std::int32_t nrec = 0, nrec2 = 0;
    rhmd1v2(arg, 1, 1, nrec, errmes);
    if (failed(errmes)) return peret(kMe);
    std::vector<std::string> expr;
    try {
      // At least one cell is allocated, so the read has somewhere to go even when nrec is 0. The
      // vector is cut back to nrec once the count actually read has been found equal to the count
      // announced.
      expr.assign(static_cast<std::size_t>(std::max(1, nrec)), std::string(4, ' '));
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret(kMe);
    }
    std::string leadbuf(4, ' ');
    rd1c1b(arg, static_cast<std::int32_t>(expr.size()), StrArrayOut{expr, 4}, 1, nrec2, "    ",
           leadbuf, errmes);
    if (failed(errmes)) return peret(kMe);
    if (nrec2 != nrec) return raise_internal(kMe, "E-nrec/nrec2 problem", errmes);
    expr.resize(static_cast<std::size_t>(nrec));

    // 7. The failing sub-expression, located by rewriting the stored expression again.
    if (located && igtp != "sm") {
      // The report runs once in a run: the stack is not yet allocated. A later report in the
      // same process grows it instead of allocating it twice.
      const std::int32_t cells = std::max(10 * nrec, klstack::vesk_allocated ? klstack::mmvesk : 0);
      klstack::klavek(klstack::vesk_allocated ? "d" : "p", cells, cells, errmes);
      if (failed(errmes)) return peret(kMe);
      // The rewriting works on this copy in the stack. The vector expr keeps the stored expression
      // for steps 8 and 9, which print and scan it.
      for (std::int32_t k = 0; k < nrec; ++k) klstack::vesk[static_cast<std::size_t>(k)] = expr[k];
      const std::string keep(static_cast<std::size_t>(std::max(1, dvinc1::MMNVC)), 'k');
      // Types "as" and "st" are passed to the rewriting as "fm"; the others go under their own
      // type.
      const std::string kind = (igtp == "as" || igtp == "st") ? "fm" : igtp;
      std::string cstp;
      for (std::int32_t k = 1; k <= dvinc1::NUMCS; ++k) cstp += dvinc1::CSTP(k).substr(0, 1);
      std::string stelst;
      for (std::int32_t k = 1; k <= dvinc5::NUMST; ++k) stelst += dvinc5::STELST(k).substr(0, 1);
      bool zdivfound = false, found = false;
      std::int32_t outbeg = 0, outend = 0, nquant = 0, lastcell = 0, len1 = 0, len2 = 0;
      std::string rw;
      // Runs in "check" mode with the operation wanted and the occurrence number recorded for each
      // kind of operation. What comes back is whether it was found, the last cell of its operands
      // and their lengths. The message goes to rw and not to errmes, so that a failure here can be
      // told apart from a failure of the report.
      klrwov2("kgdv", 0, kind, 0, false, "check", 1, nrec, dvinc1::NUMVC, keep, false, zdivfound,
              1, outbeg, outend, 1, nquant, dvinc1::MMNCS, dvinc1::CSNIND.span(), cstp,
              dvinc1::MMNVC, dvinc1::VCNIND.span(), dvinc5::MMNST, dvinc5::NUMST, stelst,
              dvinc5::SSZ.span(), dvinc5::STNM.span(), false, true, pr->op,
              aritherror::errordivno, aritherror::errorpowerno, aritherror::errorlog10no,
              aritherror::errorlogeno, aritherror::errorsqrtno, aritherror::errorlognormalno,
              aritherror::errorcumlognormalno, found, lastcell, len1, len2, rw);
      if (failed(rw)) {
        // The report goes on without the located operands.
        ovwrn("in", 1);
        errmes = "W-Fatal error from KLRWOV2. Please notify suppliers of this code.";
        ovto2(R"(\n  \%\%INFORMATION. Suppressing the fatal error in %t)",
              R"(   so that can continue with this error report.\n)", "KLRWOV2", " ", 0, 0, errmes);
        // The cell positions cannot be relied on after a failure, so the operand prints are
        // skipped and the "not found" line is printed instead.
        found = false;
      }
      if (found) {
        const std::span<const std::string> rebuilt(klstack::vesk);
        const std::string op = trim(pr->op);
        // The operands lie side by side and end at lastcell, the second one last. With lastcell
        // 50, len1 4 and len2 6, the first is cells 41 to 44 and the second 45 to 50.
        const std::int32_t first1 = lastcell - len1 - len2 + 1, first2 = lastcell - len2 + 1;
        if (op == "divz" || op == "power") {
          ovto(op == "divz" ? R"(\n    Expression for numerator is:\n)"
                            : R"(\n    Expression for value being raised to power is:\n)",
               errmes);
          if (failed(errmes)) return peret(kMe);
          print_tokens(rebuilt, first1, first2 - 1, errmes);
          if (failed(errmes)) return peret(kMe);
          ovto(op == "divz" ? R"(\n    Expression for the denominator is:\n)"
                            : R"(\n    Expression for the power is:\n)",
               errmes);
        } else {
          // A function has a single argument, which sits in the place of the second operand, so
          // the print below serves both cases.
          ovto(R"(\n    Expression for the function argument is:\n)", errmes);
        }
        if (failed(errmes)) return peret(kMe);
        print_tokens(rebuilt, first2, lastcell, errmes);
        if (failed(errmes)) return peret(kMe);
      } else {
        ovto(R"( [Extra info about the error not found in KLRWOV2])", errmes);
      }
      // Debug option 45: the occurrence number of the failed operation.
      if (!found && kgdebg::DEBG(45) != 0) {
        struct Counter {
          const char* op;
          const char* text;
          std::int32_t value;
        } counters[] = {{"divz ", R"( [ErrorDivNo=%i])", aritherror::errordivno},
                        {"power", R"( [ErrorPowerNo=%i])", aritherror::errorpowerno},
                        {"sqrt ", R"( [ErrorSqrtNo=%i])", aritherror::errorsqrtno},
                        {"loge ", R"( [ErrorLogeNo=%i])", aritherror::errorlogeno},
                        {"log10", R"( [ErrorLog10No=%i])", aritherror::errorlog10no},
                        {"logn ", R"( [ErrorLogNormalNo=%i])", aritherror::errorlognormalno},
                        {"clogn", R"( [ErrorCumLogNormalNo=%i])",
                         aritherror::errorcumlognormalno}};
        // Prints only the counter of the operation that failed. The texts are compared in full,
        // trailing blank included.
        for (const auto& c : counters)
          if (std::string_view(c.op) == pr->op) ovto1(c.text, " ", c.value, errmes);
      }
      if (failed(errmes)) return peret(kMe);
    }

    // 8. The whole expression.
    ovto(R"(\n    Expression being evaluated is:\n)", errmes);
    if (failed(errmes)) return peret(kMe);
    print_tokens(expr, 1, nrec, errmes);
    if (failed(errmes)) return peret(kMe);

    // 9. The coefficients and variables of the right-hand side.
    std::int32_t startpos = 1;
    // Only what follows ":=" is scanned, so that the quantity being assigned is not listed unless
    // it is also used on the right. Type "sm" has no such search and is scanned from record 1.
    if (igtp != "sm") {
      std::int32_t pos = 1;
      bool found = false;
      while (pos <= nrec) {
        std::string tktpe(2, ' '), tkcha(5, ' '), text(80, ' ');
        std::int32_t tkint = 0, offset = 0, length = 0, next = 0;
        klnxpt(0, nrec, expr, pos, nrec, next, tktpe, tkint, tkcha, offset, text, length,
               errmes);
        if (failed(errmes)) return peret(kMe);
        // Has to come before the test for ":=", so that on leaving the loop pos is already at the
        // token after the operator.
        pos = next;
        if (tktpe == "op" && trim(tkcha) == ":=") {
          found = true;
          break;
        }
      }
      if (!found) return raise_internal(kMe, "E-Did not find assignment operator", errmes);
      startpos = pos;
    }
    // One flag per coefficient or variable, at offset number minus 1. The strings have at least
    // one character even when there are none of the kind.
    std::string csflags(static_cast<std::size_t>(std::max(1, dvinc1::NUMCS)), 'n');
    std::string vcflags(static_cast<std::size_t>(std::max(1, dvinc1::NUMVC)), 'n');
    // Nothing is scanned if ":=" was the last token, or if the expression has no records.
    if (startpos <= nrec) {
      // Both token types mark the same coefficient flags, so a coefficient met as both is still
      // listed once.
      for (const char* t : {"rv", "mp"}) {
        kltoix(0, nrec, expr, startpos, nrec, t, 'y', dvinc1::NUMCS, csflags, errmes);
        if (failed(errmes)) return peret(kMe);
      }
      if (igtp != "sm") {
        kltoix(0, nrec, expr, startpos, nrec, "vv", 'y', dvinc1::NUMVC, vcflags, errmes);
        if (failed(errmes)) return peret(kMe);
      }
    }
    // Coefficients come first and then variables, each in ascending order. Flags on coefficient 3
    // and variable 2 give the list 3, -2.
    for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c)
      if (csflags[static_cast<std::size_t>(c - 1)] == 'y') list.push_back(c);
    for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v)
      if (vcflags[static_cast<std::size_t>(v - 1)] == 'y') list.push_back(-v);
    // Without quantities step 11 is passed over, so the line saying where the error occurred is
    // printed here. Otherwise it follows the written values.
    if (list.empty()) {
      where_line(errmes);
      if (failed(errmes)) return peret(kMe);
    }
  } else {
    // 10. The quantities of the updates of coefficient arg.
    std::int32_t at = 1, total = 0;
    // UDCVI holds the lists of all the updates end to end, so the start position must move on past
    // the updates of other coefficients too. With lengths 2 and 3, the second list starts at entry
    // 3.
    for (std::int32_t i = 1; i <= dvinc1::NUMUD; ++i) {
      const std::int32_t n = dvinc1::UDNCVI(i);
      // One past the end is allowed, because an update with no entries may follow a completely
      // full table.
      if (at > dvinc1::DIMUDCVI + 1) return raise_internal(kMe, "E-UDCVISkip problem", errmes);
      if (dvinc1::UDLSCN(i) == arg) {
        total += n;
        for (std::int32_t k = 0; k < n; ++k) {
          const std::int32_t cv = dvinc1::UDCVI(at + k);
          // A quantity used by several updates is listed once, and so takes up a single header.
          // The total counts repeats as well, so the list of distinct quantities stays within it.
          if (std::find(list.begin(), list.end(), cv) != list.end()) continue;
          if (static_cast<std::int32_t>(list.size()) >= total)
            return raise_internal(kMe, "E-NumCoefVar problem", errmes);
          list.push_back(cv);
        }
      }
      at += n;
    }
  }

  // 11. Values written.
  if (!list.empty()) {
    bool wrote = false;
    kgwrite_failure_values(caller, list, wrote, errmes);
    if (failed(errmes)) return peret(kMe);
    // For -120 the heading has already said what was being completed, so no second line is
    // printed.
    if (ier != -120) {
      where_line(errmes);
      if (failed(errmes)) return peret(kMe);
    }
  }

  // 12. Closing lines.
  if (ovrelease::older_release)
    ovto1(R"(\n [See section 7.4 of OVD-9 for documentation %t.])", "about arithmetic error reports", 0,
          errmes);
  else
    ovmanref::manreftt("ovd9.7.4", "[See section 7.4 of OVD-9.]", errmes);
  if (failed(errmes)) return peret(kMe);
  ovto(R"(\n    If you have a log file search for "Arithmetic error report" to locate the\n    start of the report.)",
       errmes);
  ovto1(R"(\n    End of arithmetic error report\n%t)", "    ------------------------------", 0,
        errmes);
  if (failed(errmes)) return peret(kMe);
  // A report printed to the end still returns an error: code 2 leaves "E-Division by zero", and
  // -100 and -120 leave the general text. This must come after the last print, because errmes
  // serves as the message of each print before it.
  errmes = pad(final_text, 70);
  errmes = trim(errmes);
  peretm(kMe, errmes);
}
