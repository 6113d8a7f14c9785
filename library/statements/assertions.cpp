// Assertion failures: positions reported up to a limit, the assertion named with its line, the
// values it uses kept on the assertion-failure file, then a fatal error or a counted warning.
#include "statements/assertions.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "statements/arith_report.h"
#include "tables/coefficient_tables.h"
#include "tables/set_expressions.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

bool warn_mode() { return std::string(1, kgbas1::doasch) == "w"; }

std::int32_t assertion_line() {
  const std::int32_t ig = aritherror::currentigno;
  return (ig >= 1 && ig <= dvinc5::NUMIG) ? dvinc5::IGLNO(ig) : 0;
}

// Pads with zeros on the left, 7 becoming "0007"; a longer number is not cut, so the caller keeps
// it at 9999 or below.
std::string four_digits(std::int32_t n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

}  // namespace

void kgasf1(std::int32_t& holds, std::int32_t nq, std::string_view label,
            const std::array<std::int32_t, 7>& elems, const std::array<std::int32_t, 7>& sets,
            std::int32_t /*mmnst*/, const TableArray<std::int32_t>& elad,
            const TableArray<std::string>& stelst, std::int32_t mmel,
            const TableArray<std::string>& stel, std::string& errmes) {
  constexpr std::string_view me = "KGASF1";
  // Counted before the limit is tested, so that kgasf2 can work out how many positions went
  // unreported: 27 failures against a limit of 20 give 7.
  ++kgbas1::NUMASSFAILPOS;
  holds = 0;
  const std::string mode = std::string(1, kgbas1::doasch);
  bool report = true;
  // Modes other than "y" and "w" keep report true and have no limit. kgasf2 raises NASWN only
  // after its own report, so this test sees the number of assertions already warned about, without
  // the present one.
  if (mode == "y")
    report = kgbas1::NUMASSFAILPOS <= kgbas1::MXASSFAILPOS;
  else if (mode == "w")
    report = kgbas1::NUMASSFAILPOS <= kgbas1::MXASSFAILPOS && kgbas1::NASWN <= kgbas1::MXASWN;
  if (!report) return;
  if (!trim(label).empty())
    ovto1(R"(\n \%\% Assertion "%t" does not hold)", label, 0, errmes);
  else
    ovto1(R"(\n \%\% The assertion at line number %i does not hold)", " ", assertion_line(),
          errmes);
  if (failed(errmes)) return peret(me);
  // Without quantifiers there is no position to name, and the line above is the whole report.
  if (nq <= 0) return;
  const std::int32_t n = std::min(nq, 7);
  std::string text;
  for (std::int32_t k = 0; k < n; ++k) {
    if (k > 0) text += ",";
    const std::int32_t s = sets[static_cast<std::size_t>(k)], v = elems[static_cast<std::size_t>(k)];
    // The element's name is used only if the set number is valid, the set is marked "k" and the
    // name lies within stel; otherwise the element number is printed. With elad(s) = 41, element 3
    // is stel(43). The range test on s must stay first, as the later terms index by it.
    const bool named = s >= 1 && s <= elad.size() && stelst(s) == "k" && elad(s) > 0 &&
                       elad(s) + v - 1 >= 1 && elad(s) + v - 1 <= mmel;
    text += named ? "\"" + trim(stel(elad(s) + v - 1)) + "\"" : std::to_string(v);
  }
  if (n > 1) text = "(" + text + ")";
  ovto2(R"(  when %t %t.)", R"(\x)", n == 1 ? "quantifier is" : "quantifiers are", text, 0, 0,
        errmes);
  if (failed(errmes)) peret(me);
}

// Closes the report of a failed assertion. The values are written before the outcome is decided,
// so they are on file even when the run then stops.
void kgasf2(std::string_view caller, std::string_view label, std::int32_t& holds,
            std::string& errmes) {
  constexpr std::string_view me = "KGASF2";
  const bool warn = warn_mode();
  // Once the warning limit is passed kgasf1 reports no positions at all, so the line about
  // suppressed ones is left out as well.
  if (kgbas1::NUMASSFAILPOS > kgbas1::MXASSFAILPOS && (!warn || kgbas1::NASWN <= kgbas1::MXASWN)) {
    ovto1(R"(\n [Suppressed another %i positions where assertion failed.])", " ",
          kgbas1::NUMASSFAILPOS - kgbas1::MXASSFAILPOS, errmes);
    if (failed(errmes)) return peret(me);
  }
  if (!trim(label).empty()) {
    ovto1(R"(\n Assertion "%t" does not hold.)", label, 0, errmes);
    ovto1(R"( This Assertion is at line number %i in the KAL file\b  "%t".)",
          kgbas1::KALFILENAME, assertion_line(), errmes);
  } else {
    ovto1(R"(\n Assertion at line number %i does not hold. KAL file is\b  "%t".)",
          kgbas1::KALFILENAME, assertion_line(), errmes);
  }
  if (failed(errmes)) return peret(me);
  kgasfcv(caller, aritherror::currentigno, label, errmes);
  if (failed(errmes)) return peret(me);
  // Setting holds back to 1 lets the caller go on as if the assertion were true. A failure while
  // writing the values has returned before this, with the warning uncounted.
  if (warn) {
    ++kgbas1::NASWN;
    holds = 1;
    return;
  }
  raise_error(me, "E-Assertion does not hold", errmes);
}

void kgasfcv(std::string_view caller, std::int32_t igno, std::string_view label,
             std::string& errmes) {
  constexpr std::string_view me = "KGASFCV";
  std::int64_t at = 0;
  // CSRIG holds the lists of all formulas one after another, and NCSRIG their lengths. With
  // lengths 3 and 4 for the first two, at is 7 for formula 3 and its list starts at CSRIG(8).
  for (std::int32_t i = 1; i < igno; ++i) at += dvinc5::NCSRIG(i);
  const std::int32_t n = (igno >= 1 && igno <= dvinc5::NUMIG) ? dvinc5::NCSRIG(igno) : 0;
  // An assertion's list opens with the marker -100. Without it only a note is printed, and the
  // caller carries on with its warning or stop.
  if (n < 1 || at + 1 > dvinc5::CSRIG.size() || dvinc5::CSRIG(at + 1) != -100) {
    ovto(R"( \%\%  [Unable to write values - the formula is NOT\n     an assertion OR no information yet in csrig()])",
         errmes);
    if (failed(errmes)) peret(me);
    return;
  }
  if (n < 2) return;
  std::string firsthd, lasthd;
  // Starts at 2 to step over the marker. A positive entry is a coefficient number, a negative one
  // a variable number with its sign turned.
  for (std::int32_t k = 2; k <= n; ++k) {
    const std::int32_t cv = dvinc5::CSRIG(at + k);
    const bool cs = cv > 0;
    const std::string name = cs ? pad(dvinc1::CSNAM(cv), 15) : pad(dvinc1::VCNAM(-cv), 15);
    // Headers have four digits, so numbering ends at 9999. Leaving the loop rather than returning
    // still lets the closing line name the headers already written.
    if (kgbas1::numheadassertfailwritten >= 9999) {
      ovto1(R"( [Sorry unable to write values of "%t" - have run out of headers])", name, 0,
            errmes);
      if (failed(errmes)) return peret(me);
      break;
    }
    ++kgbas1::numheadassertfailwritten;
    const std::string hd = four_digits(kgbas1::numheadassertfailwritten);
    if (firsthd.empty()) firsthd = hd;
    lasthd = hd;
    const std::string longname =
        pad("Values of " + trim(name) + " in assertion " + trim(label), 70);
    // Tested inside the loop, so an assertion that uses no coefficients or variables never needs
    // the hook.
    if (kgierio::write_values == nullptr)
      return raise_internal(me, "E-Hook kgierio::write_values not installed", errmes);
    kgierio::write_values(caller, cs ? "cs" : "vc", cs ? cv : -cv, kgbas1::assertfailunit, hd,
                          longname, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Empty when the headers had run out before the first quantity, which leaves nothing to
  // announce.
  if (firsthd.empty()) return;
  // Header numbers go up by one for each quantity, so the first and last are enough to describe
  // the range, such as "0005" to "0007" for three quantities.
  if (firsthd == lasthd)
    ovto2(R"( [Have written coeff/var values to header "%t")", R"(\n  of file "%t".])", firsthd,
          kgbas1::ASSERTFAILFILENAME, 0, 0, errmes);
  else
    ovtog('t', 0, R"( [Have written coeff/var values to headers "%t" to "%t")",
          R"(\n  of file "%t".])", R"(\x)", firsthd, lasthd, kgbas1::ASSERTFAILFILENAME, 0, 0,
          0.0f, 0.0f, errmes);
  if (failed(errmes)) peret(me);
}
