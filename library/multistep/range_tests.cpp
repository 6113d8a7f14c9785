// Range tests: every value of a coefficient against one restriction, with a reaction that
// depends on the kind of values, the run's settings and automatic accuracy.
#include "multistep/range_tests.h"

#include <cmath>

#include "cmdfile/solution_method.h"
#include "messages/messages.h"
#include "multistep/multistep_state.h"
#include "tables/component_names.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

// Tests coefficient values against a bound, counts the failures by kind of value and sums them up
// at the end of the run. The counters and their limits are shared state outside these routines:
// kgirwa has to run first to zero the counts and set the limits, kgcuv raises a count as it meets
// failing values, and kgerwa turns the totals into warnings. The assertion counter NASWN is zeroed
// and reported here too, though kgcuv does not touch it.
void kgirwa(std::string& /*errmes*/) {
  kgrcw1_initcount() = kgrcw1_updcount() = kgrcw1_extcount() = 0;
  kgrcw1_initlimit() = kgrcw1_updlimit() = kgrcw1_extlimit() = 5;
  kgbas1::NASWN = 0;
  kgbas1::MXASWN = 5;
  kgbas1::MXASSFAILPOS = 20;
}

// The caller must set inrange and usable beforehand. If nothing fails, usable becomes 1 and
// inrange stays as passed. A failure that is not a mere warning sets inrange to 0, and usable to 0
// as well under automatic accuracy.
void kgcuv(std::string_view relation, std::string_view bound, std::string_view coefname,
           std::int32_t coefno, char kind, const std::array<std::int32_t, 6>& extents,
           std::span<const float> values, const std::array<std::int32_t, 7>& counts,
           std::span<const std::int32_t> debg, double sublen, float minlen, char minsfl,
           std::int32_t& inrange, std::int32_t& usable, std::string& errmes) {
  constexpr std::string_view me = "KGCUV";
  bool isreal = false;
  float b = 0.0f;
  ovchtr(trim(bound), isreal, b, errmes);
  if (failed(errmes)) return peret(me);
  if (!isreal) return raise_internal(me, "E-Not a real", errmes);
  // Two characters decide the test; a shorter relation matches none of the four and is an error.
  const std::string op(relation.substr(0, std::min<std::size_t>(2, relation.size())));
  if (op != "GE" && op != "GT" && op != "LE" && op != "LT")
    return raise_internal(me, "E-Unexpected OP:" + op, errmes);
  // An empty seventh dimension ends here. A zero count in another dimension leaves the loops
  // without a pass and reaches the same result through anyfail.
  if (counts[6] < 1) {
    usable = 1;
    return;
  }
  // Debug option 76: report every value out of range.
  const bool debug76 = debg.size() >= 76 && debg[75] != 0;
  const bool aa = AUTAC0() != 0;
  const char* heading = kind == 's'   ? R"(\n \%\% Test that initial values of %t %t %t fails since)"
                        : kind == 'u' ? R"(\n \%\% Test that updated values of %t %t %t fails since)"
                                      : R"(\n \%\% Test that extrapolated values of %t %t %t fails since)";
  // True means out of range, so each comparison is the opposite of its relation: with bound 0, the
  // value 0 fails GT but passes GE. A NaN never counts as failing.
  auto fails = [&](float v) {
    if (std::isnan(v)) return false;
    if (op == "GE") return v < b;
    if (op == "GT") return v <= b;
    if (op == "LE") return v > b;
    return v >= b;
  };
  bool first = true, anyfail = false;
  // The report lambda holds idx by reference, so it names the element the loops stand at.
  std::array<std::int32_t, 7> idx{1, 1, 1, 1, 1, 1, 1};
  auto report = [&](float v) {
    ovtog('t', 0, heading, R"(\x)", R"(\x)", trim(coefname), op, trim(bound), 0, 0, 0.0f, 0.0f,
          errmes);
    if (failed(errmes)) return false;
    std::string name;
    std::int32_t len = 0;
    kgcvac("cs", coefno, 0, 0, idx, ",", 0, name, len, errmes);  // the failing component by its elements
    if (failed(errmes)) return false;
    ovto2r("   %t=%r", R"(\x)", name.substr(0, static_cast<std::size_t>(len)), "", v, 0.0f, errmes);
    return !failed(errmes);
  };
  for (std::int32_t i7 = 1; i7 <= counts[6]; ++i7)
    for (std::int32_t i6 = 1; i6 <= counts[5]; ++i6)
      for (std::int32_t i5 = 1; i5 <= counts[4]; ++i5)
        for (std::int32_t i4 = 1; i4 <= counts[3]; ++i4)
          for (std::int32_t i3 = 1; i3 <= counts[2]; ++i3)
            for (std::int32_t i2 = 1; i2 <= counts[1]; ++i2)
              for (std::int32_t i1 = 1; i1 <= counts[0]; ++i1) {
                idx = {i1, i2, i3, i4, i5, i6, i7};
                // The first dimension varies fastest, and strides come from extents, not counts.
                // With extents 3 and 4, element (2,3,1,1,1,1,1) is at 1 + 2*3 = 7. The seventh
                // dimension needs no extent because no stride follows it.
                std::int64_t pos = 0, stride = 1;
                for (int d = 0; d < 7; ++d) {
                  pos += (idx[static_cast<std::size_t>(d)] - 1) * stride;
                  if (d < 6) stride *= extents[static_cast<std::size_t>(d)];
                }
                const float v = values[static_cast<std::size_t>(pos)];
                if (!fails(v)) continue;
                anyfail = true;
                bool show = false;
                if (kind == 's') {
                  // Every failing initial value is counted, even when it is not shown.
                  kgrcw1_initcount() += 1;
                  if (!aa) {
                    errmes = "W-Initial value out of range";
                    show = kgrcw1_initcount() <= kgrcw1_initlimit() || debug76;
                  } else {
                    show = true;
                  }
                } else if (first || debug76) {
                  // Without debug option 76 just the first failing value of a call gets here, so
                  // these counts grow by one per failing test, not per value.
                  std::int32_t& count = kind == 'u' ? kgrcw1_updcount() : kgrcw1_extcount();
                  const std::int32_t limit = kind == 'u' ? kgrcw1_updlimit() : kgrcw1_extlimit();
                  count += 1;
                  if (!aa) {
                    errmes = kind == 'u' ? "W-Updated value out of range"
                                         : "W-Extrapolated value out of range";
                    show = count <= limit || debug76;
                  } else {
                    show = true;
                  }
                }
                if (show) {
                  // The report checks errmes for its own failures, so the pending warning is set
                  // aside and put back afterwards.
                  std::string keep = errmes;
                  errmes.clear();
                  if (!report(v)) return peret(me);
                  errmes = keep;
                }
                first = false;
              }
  if (!anyfail) {
    usable = 1;
    return;
  }
  const char c1 = kgrcw2.size() > 0 ? kgrcw2_initial() : ' ',
             c2 = kgrcw2.size() > 1 ? kgrcw2_updated() : ' ';
  // A setting of 'w' makes failures of either later kind warnings. With 'e' updated values merely
  // warn while extrapolated ones still act, and 'u' does the reverse.
  const bool warnmode = (kind == 's' && c1 == 'w') || (kind == 'u' && (c2 == 'w' || c2 == 'e')) ||
                        (kind == 'e' && (c2 == 'w' || c2 == 'u'));
  if (!warnmode) {
    inrange = 0;
    if (aa) usable = 0;
  }
  // A subinterval at or below the minimum length is accepted when minsfl is 'c': usable returns to
  // 1, but an inrange of 0 stays. The length is narrowed to float so both sides have the same
  // precision.
  if (aa && (kind == 'u' || kind == 'e') && !(static_cast<float>(sublen) > minlen) &&
      minsfl == 'c') {
    usable = 1;
    std::string e2;
    ovto("(But continuing since subinterval length is minimum.)", e2);
    if (failed(e2)) {
      errmes = e2;
      return peret(me);
    }
  }
  if (usable == 0 && kind != 's') {
    // A separate string keeps what errmes already holds unless the message itself fails.
    std::string e2;
    ovto(kind == 'u' ? R"( Redoing this subinterval.\n)" : " (Will redo this subinterval.)", e2);
    if (failed(e2)) {
      errmes = e2;
      return peret(me);
    }
  }
}

void kgerwa(std::string& errmes) {
  constexpr std::string_view me = "KGERWA";
  // The total includes warnings that were counted but not printed once a limit was passed.
  const std::int32_t n = kgrcw1_initcount() + kgrcw1_updcount() + kgrcw1_extcount();
  if (n > 0) {
    ovtog('t', 0, R"(\n \%\%WARNING. There have been %i range-check warnings.)",
          R"(\n  [Search for '\%\% Test that ' in your log \n%s)", R"(\x)",
          "    file to see the first few of each type of these warnings.]", "", "", n, 0, 0.0f,
          0.0f, errmes);
    if (failed(errmes)) return peret(me);
    std::string kinds = " ";
    if (kgrcw1_initcount() > 0) kinds += "Initial ";
    if (kgrcw1_updcount() > 0) kinds += "Updated ";
    if (kgrcw1_extcount() > 0) kinds += "Extrapolated ";
    ovto1(R"(  These warnings relate to the following types of values:\n%t)", pad(kinds, 80), 0,
          errmes);
    if (failed(errmes)) return peret(me);
  }
  // Independent of the range checks: either block can print without the other.
  if (kgbas1::NASWN > 0) {
    ovtog('t', 0, R"(\n \%\%WARNING. There have been %i warnings that %s.)",
          R"(\n  [Search for "\%\% Assertion " or "\%\% This assertion"\n%s)", R"(\x)",
          "an assertion failed", " in your log file to see the first few of these warnings.]",
          "", kgbas1::NASWN, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    ovto2(" The values of the Coefficients and Variables involved in",
          R"(  these assertion failures are in Header Array file\n  "%t".)",
          trim(kgbas1::ASSERTFAILFILENAME), "", 0, 0, errmes);
    if (failed(errmes)) return peret(me);
  }
}
