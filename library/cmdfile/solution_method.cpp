/*
 * Settles how a simulation is solved: solution method, step numbers, Newton corrections,
 * subintervals, accuracy settings and range tests. kgondf drives the work: it resets the shared
 * records, reads the accuracy settings, then the method with its steps and subintervals, then the
 * test of initial values, and last hands over to kgorfl. The order matters, because the later
 * readers look at AUTOACC, NMSTSL, the step numbers in dvinc5::mstsl and the Newton counts that
 * earlier ones left behind. Helpers return false once errmes holds an error, and the caller must
 * then return at once. kgcaa stands apart and refuses options that conflict with automatic
 * accuracy.
 */
#include "cmdfile/solution_method.h"

#include <algorithm>
#include <limits>
#include <cstdlib>
#include <vector>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/command_options.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/result_files.h"
#include "cmdfile/statement_values.h"
#include "cmdfile/words.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

constexpr const char* kName = "KGONDF";

// The most steps of one multi-step calculation whose passes still fit the 4-byte pass count:
// Gragg's method has one pass more than its steps, and with Newton's corrections every step is
// followed by steps-per-euler correction passes and the last by the extra ones.
std::int32_t most_steps(const KgSimulationSettings& sim) {
  // The sums are done in 64 bits and cut to 32 only at the end, when the result can no longer
  // exceed the 32-bit maximum.
  constexpr std::int64_t big = std::numeric_limits<std::int32_t>::max();
  std::int64_t most = trim(sim.method) == "gragg" ? big - 1 : big;
  if (sim.newtl4 != 0 || kgnewton::newtl[1] != 0 || kgnewton::newtl[2] != 0) {
    // One step costs its own pass plus newti[0] corrections. With newti[0] = 2 and newti[1] = 1,
    // each is 3 and the limit is (2147483647 - 1) / 3 = 715827882 steps. Negative counts are taken
    // as 0: this keeps the divisor at 1 or more, and a negative newti[1] cannot raise the limit.
    const std::int64_t each = 1 + std::max<std::int64_t>(kgnewton::newti[0], 0);
    const std::int64_t extra = std::max<std::int64_t>(kgnewton::newti[1], 0);
    most = std::min(most, std::max<std::int64_t>(big - extra, 0) / each);
  }
  return static_cast<std::int32_t>(most);
}

// Ends a call that may have set errmes: on failure it reports this routine's name through peret
// and returns false, so that callers can write "if (!up(errmes)) return false;".
bool up(std::string& errmes) {
  if (failed(errmes)) {
    peret(kName);
    return false;
  }
  return true;
}
// Raises the error only when none is pending, so that an earlier failure is not replaced by a
// later one. The result is false in both cases, which lets a caller refuse input with "return
// fail(...)".
bool fail(std::string_view text, std::string& errmes) {
  if (!failed(errmes)) raise_error(kName, text, errmes);
  return false;
}
// The say functions print one message and give false when the printing itself failed. A refusal
// therefore prints its explanation first and calls fail after it; a false from say means that
// errmes is already set.
bool say(std::string_view f, std::string& errmes) {
  ovto(f, errmes);
  return up(errmes);
}
bool say1(std::string_view f, std::string_view t, std::int32_t i, std::string& errmes) {
  ovto1(f, t, i, errmes);
  return up(errmes);
}
bool say2(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2,
          std::int32_t i1, std::int32_t i2, std::string& errmes) {
  ovto2(f1, f2, t1, t2, i1, i2, errmes);
  return up(errmes);
}
bool sayr(std::string_view f, float r, std::string& errmes) {
  ovto2r(f, R"(\x)", " ", " ", r, 0.0f, errmes);
  return up(errmes);
}
// A word value, lower-cased; found 0 when absent.
bool word_value(std::string_view key, std::int32_t word, std::int32_t& found, std::string& value,
                std::string& errmes) {
  // cmpsc has a slot for each kind of value, and the letter passed with the key tells which one is
  // wanted; the other slots are only placeholders. The word argument is the place of the value in
  // the statement with "=" counted as a word: 4 for "accuracy criterion =", 6 for "range test
  // updated values =".
  std::int32_t ival = 0;
  float rval = 0.0f;
  std::string v(512, ' ');
  cmpsc(key, 'c', word, found, v, ival, rval, errmes);
  value = lower_case(trim(v));
  return up(errmes);
}
bool int_value(std::string_view key, std::int32_t word, std::int32_t& found, std::int32_t& value,
               std::string& errmes) {
  float rval = 0.0f;
  std::string v;
  cmpsc(key, 'i', word, found, v, value, rval, errmes);
  return up(errmes);
}
bool real_value(std::string_view key, std::int32_t word, std::int32_t& found, float& value,
                std::string& errmes) {
  std::int32_t ival = 0;
  std::string v;
  cmpsc(key, 'r', word, found, v, ival, value, errmes);
  return up(errmes);
}
// The statement shown with "?" at character pos of it.
bool show(std::int32_t stno, std::int32_t pos, std::string& errmes) {
  // With no statement behind the number there is nothing to show, and that counts as success.
  // Callers can thus pass stno = 0, as happens when the default steps 2, 4, 6 are in use.
  if (stno <= 0) return true;
  // Statement numbers start at 1 and the index at 0. The entry in cmst may be negative, so its
  // size is taken as the start. Character 1 of the statement is the start itself: with start 200,
  // pos 7 points at character 206.
  const std::int32_t start = std::abs(ovcm::cmst[static_cast<std::size_t>(stno - 1)]);
  cmsep("sm", stno, start + pos - 1, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
        errmes);
  return up(errmes);
}

// Each setting is taken from the command line if given there, otherwise from its statement,
// otherwise the value already in sim stays. Both sources go through the same range checks. The
// figures, percent, criterion and subinterval statements are looked up only when automatic
// accuracy is on; the range test of updated values is read either way.
bool accuracy(const KgSimulationCommandLine& cml, KgSimulationSettings& sim, std::string& errmes) {
  // The option switches automatic accuracy on without looking at the statement, so a statement
  // that says no does not undo it.
  if (cml.aa) {
    if (!say("[Doing automatic accuracy (command line)]", errmes)) return false;
    AUTOACC() = 1;
  } else {
    cmpyn("automatic accuracy", AUTOACC(), "Automatic accuracy testing will be done",
          "Automatic accuracy testing will not be done", errmes);
    if (!up(errmes)) return false;
  }
  std::int32_t found = 0;
  if (AUTOACC() == 1) {
    std::int32_t machf = 6;
    ovbnf1("machf", machf, errmes);
    if (!up(errmes)) return false;
    std::int32_t fig = 0;
    if (cml.af) {
      found = 1;
      fig = cml.afvalue;
      if (!say1("[Automatic accuracy figures set to %i (command line).]", " ", fig, errmes)) return false;
    } else if (!int_value("accuracy figures =", 4, found, fig, errmes)) {
      return false;
    }
    // found is set to 1 by hand for a command-line value, so that it meets the same limits as one
    // from the Command file. Here 1 and machf are themselves allowed.
    if (found != 0) {
      if (fig < 1 || fig > machf) {
        if (!say1(R"(\n \%\% Accuracy figures must be between 1 and %i)", " ", machf, errmes)) return false;
        return fail("E-Unexpected Accuracy figures", errmes);
      }
      sim.accfigures = fig;
      if (!say1("(Accuracy figures set at %i.)", " ", fig, errmes)) return false;
    } else if (!say1("(Using default accuracy figures value of %i.)", " ", sim.accfigures, errmes)) {
      return false;
    }
    float pct = 0.0f;
    if (cml.ap) {
      found = 1;
      pct = cml.apvalue;
      if (!sayr("[Automatic accuracy percent set to %r (command line).]", pct, errmes)) return false;
    } else if (!real_value("accuracy percent =", 4, found, pct, errmes)) {
      return false;
    }
    if (found != 0) {
      // Both ends of the range, 0 and 100, are accepted.
      if (pct < 0.0f || pct > 100.0f) {
        if (!say1(R"(\n \%\% Accuracy percent must be positive and %s)", "not more than 100.", 0, errmes))
          return false;
        return fail("E-Unexpected Accuracy percent", errmes);
      }
      sim.accpercent = pct;
      if (!sayr("(Accuracy percent set at %r.)", pct, errmes)) return false;
    } else if (!sayr("(Using default accuracy percent value of %r.)", sim.accpercent, errmes)) {
      return false;
    }
    std::string crit;
    if (cml.ac) {
      found = 1;
      // The value is lower-cased like the one word_value returns, so "DATA" and "data" are the
      // same; the message above all shows it as typed.
      crit = lower_case(trim(cml.acvalue));
      if (!say1("[Automatic accuracy criterion set to %t (command line).]", trim(cml.acvalue), 0, errmes))
        return false;
    } else if (!word_value("accuracy criterion =", 4, found, crit, errmes)) {
      return false;
    }
    if (found != 0) {
      if (crit == "data") {
        sim.acccriterion = 'd';
        if (!say("(Accuracy criterion is DATA.)", errmes)) return false;
      } else if (crit == "solution") {
        sim.acccriterion = 's';
        if (!say("(Accuracy criterion is the SOLUTION.)", errmes)) return false;
      } else if (crit == "both") {
        sim.acccriterion = 'b';
        if (!say("(Accuracy criterion is both DATA and the SOLUTION.)", errmes)) return false;
      } else {
        if (!say1(R"( \%\% Unexpected accuracy criterion - expect %s.)", "'data', 'solution' or 'both'", 0,
                  errmes))
          return false;
        return fail("E-Unexpected accuracy criterion", errmes);
      }
    } else if (!say("(Using default accuracy criterion DATA.)", errmes)) {
      return false;
    }
    float len = 0.0f;
    if (!real_value("minimum subinterval length =", 5, found, len, errmes)) return false;
    if (found != 0) {
      if (len < 0.0f) {
        if (!say(R"(\n \%\% Minimum subinterval length must be positive.)", errmes)) return false;
        return fail("E-Unexpected Min subinterval length", errmes);
      }
      sim.minsubint = len;
      if (!sayr("(Minimum subinterval length set at %r.)", len, errmes)) return false;
    } else if (!sayr("(Using default minimum subinterval length of %r.)", sim.minsubint, errmes)) {
      return false;
    }
    std::string fails;
    if (!word_value("minimum subinterval fails =", 5, found, fails, errmes)) return false;
    if (found != 0) {
      if (fails == "stop") {
        sim.minsubfails = 's';
        if (!say("(Will STOP if minimum subinterval length fails.)", errmes)) return false;
      } else if (fails == "continue") {
        sim.minsubfails = 'c';
        if (!say("(Will CONTINUE if minimum subinterval length fails.)", errmes)) return false;
      } else {
        if (!say1(R"( \%\% Unexpected "minimum subinterval fails =" value - %s.)",
                  "expect 'stop' or 'continue'", 0, errmes))
          return false;
        return fail("E-Unexpected min subint fails value", errmes);
      }
    } else {
      // Unlike the settings above, this default is assigned and does not keep what sim held on
      // entry.
      sim.minsubfails = 's';
      if (!say1("(Will STOP %s if minimum subinterval length fails.)", "- the default -", 0, errmes))
        return false;
    }
  } else {
    kgrcw2_updated() = 'w';
  }
  std::string rt;
  if (!word_value("range test updated values =", 6, found, rt, errmes)) return false;
  if (found != 0) {
    struct R {
      const char* word;
      char letter;
      const char* line;
    };
    // A null line marks the entry whose message is put together from two pieces by say1 after the
    // loop test. A new word needs an entry here and a place in the "Expect" message below.
    const R r[] = {{"updated", 'u', "(Will only range test updated values.)"},
                   {"extrapolated", 'e', "(Will only range test extrapolated updated values.)"},
                   {"both", 'b', "(Will range test both updated and extrapolated values.)"},
                   {"no", 'n', "(Will range test neither updated nor extrapolated values.)"},
                   {"warn", 'w', nullptr}};
    for (const R& x : r) {
      if (rt != x.word) continue;
      kgrcw2_updated() = x.letter;
      if (x.line) return say(x.line, errmes);
      return say1("(Range test of updated or extrapolated values will %s.)", "produce warnings", 0, errmes);
    }
    if (!say(R"( \%\% Unexpected "range test updated values =" value.)", errmes) ||
        !say("    Expect 'updated', 'extrapolated', 'both', 'no' or 'warn'.", errmes))
      return false;
    return fail("E-Unexpected range test upd values", errmes);
  }
  // No statement was given, so the default follows automatic accuracy: 'b' tests both kinds of
  // value when it is on, 'w' only warns when it is off.
  if (AUTOACC() == 1) {
    kgrcw2_updated() = 'b';
    return say("(Will range test both updated and extrapolated values.)", errmes);
  }
  kgrcw2_updated() = 'w';
  return say1("(Range test of updated or extrapolated values will %s.)", "produce warnings", 0, errmes);
}

// The Newton statements; only Newton's method may have them.
bool newton_statements(const KgSimulationSettings& sim, std::string& errmes) {
  // Must run after the method is chosen, since newtonmethod decides whether the statements are
  // allowed, and before most_steps, which uses the counts stored here. Each statement is refused
  // if present with another method. Without a statement, kgnewton keeps its values and these are
  // reported as defaults.
  const bool newton = sim.newtonmethod != 0;
  std::int32_t found = 0;
  std::string v;
  if (!word_value("newton shock =", 4, found, v, errmes)) return false;
  if (found != 0) {
    if (!newton) {
      if (!say(R"(\n \%\% For Command file statement "newton shock =...")", errmes) ||
          !say("     method must be newton.", errmes))
        return false;
      return fail("E - wrong method for newton shock command", errmes);
    }
    // Only the first letter of the lower-cased word counts, so "y" and "yes" do the same. An empty
    // word gives the null character here and ends in the error branch.
    if (v[0] == 'y') {
      kgnewton::newtc = 'c';
      if (!say("   (Newton correction added to shocks for each euler step.)", errmes)) return false;
    } else if (v[0] == 'n') {
      kgnewton::newtc = 'u';
      if (!say("   (Usual shocks for each euler step.)", errmes)) return false;
    } else {
      if (!say(R"(\n \%\% Expect yes or no after "newton shock =" )", errmes)) return false;
      return fail("E-Newton shock not = yes/no", errmes);
    }
  }
  std::int32_t n = 0;
  std::string word;
  float r = 0.0f;
  // Signed values are read as words here, so that a negative count gets its own message.
  auto signed_int = [&](std::string_view key, std::int32_t& out) -> bool {
    std::string w(512, ' ');
    cmpsc(key, 'c', 4, found, w, n, r, errmes);
    if (!up(errmes)) return false;
    if (found == 0) return true;
    const std::string t = trim(w);
    bool ok = false;
    std::int32_t value = 0;
    if (!t.empty() && t[0] == '-') {
      ovctip(t.substr(1), ok, value, errmes);
      value = -value;
    } else {
      ovctip(t, ok, value, errmes);
    }
    if (!up(errmes)) return false;
    if (!ok) {
      if (!say1(R"(Expected integer after \b"%t".)", trim(key), 0, errmes)) return false;
      return fail("E-Expected integer in Command file statement", errmes);
    }
    out = value;
    return true;
  };
  std::int32_t spe = 0;
  if (!signed_int("newton steps-per-euler =", spe)) return false;
  if (found != 0) {
    if (!newton) {
      if (!say1(R"(\n \%\% For Command file statement %s)", R"("newton steps-per-euler =...")", 0, errmes) ||
          !say("     method must be newton.", errmes))
        return false;
      return fail("E - wrong method for newton step-per-euler command", errmes);
    }
    kgnewton::newti[0] = spe;
    if (spe < 0) {
      if (!say(R"(\n \%\% Newton steps-per-euler must > or = 0.)", errmes)) return false;
      return fail("E-Unexpected Newton steps-per-euler", errmes);
    }
    if (!say1("   (Newton steps-per-euler set at %i.)", " ", spe, errmes)) return false;
  } else if (newton) {
    if (!say1("   (Using default Newton steps-per-euler of %i.)", " ", kgnewton::newti[0], errmes))
      return false;
  }
  std::int32_t extra = 0;
  if (!signed_int("newton extra-steps-at-end =", extra)) return false;
  if (found != 0) {
    if (!newton) {
      if (!say(R"(\n \%\% For CMF statement "newton extra-steps-at-end =...")", errmes) ||
          !say("     method must be newton.", errmes))
        return false;
      return fail(R"(E - wrong method for "newton extra-steps-at-end" command)", errmes);
    }
    kgnewton::newti[1] = extra;
    // The extra steps may be negative as long as the total after the last step is not: with 3
    // steps per euler step, -2 leaves 1 and is accepted, while -4 would leave -1 and is refused.
    // newti[0] must therefore be settled before this test.
    if (extra + kgnewton::newti[0] < 0) {
      if (!say(R"(\n \%\% Newton steps after final step must be > or = 0.)", errmes)) return false;
      return fail("E-Unexpected Newton extra-steps-at-end", errmes);
    }
    if (!say1("   (Newton extra-steps-at-end set at %i.)", " ", extra, errmes)) return false;
  } else if (newton) {
    if (!say1("   (Using default Newton extra-steps-at-end of %i.)", " ", kgnewton::newti[1], errmes))
      return false;
  }
  // Only the "method = newton" statement excludes the NWT option; NWT with Euler's method is
  // the usual way to ask for the corrections.
  if (sim.newtl4 != 0 && (kgnewton::newtl[1] != 0 || kgnewton::newtl[2] != 0)) {
    if (!say1(R"(\n \%\% NWT = yes ; or NWT option can not be used %s)",
              R"(with "method = newton" statement.)", 0, errmes))
      return false;
    return fail("E-NWT not needed with method=newton", errmes);
  }
  return true;
}

// "steps = ... ;": the step numbers in order; stno the statement (0 when absent).
bool step_numbers(const KgSimulationSettings& sim, std::int32_t& stno, std::string& errmes) {
  stno = 0;
  cmgnck("steps =", stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
  if (!up(errmes)) return false;
  if (stno == 0) {
    // Automatic accuracy can do without the statement. The numbers 2, 4, 6 meet every later rule:
    // three of them, increasing, and all even as gragg and midpt need. Without automatic accuracy
    // the statement is required even when -steps= is given, because the command line is applied
    // only after this function.
    if (AUTOACC() == 1) {
      NMSTSL() = 3;
      dvinc5::mstsl = {2, 4, 6};
      return true;
    }
    if (!say(R"(\n \%\% Number of steps has not been specified.)", errmes) ||
        !say(R"(\n (Put a statement of the form)", errmes) ||
        !say1(R"(\n  "steps = ... ;"\n%s)", " in your Command file.)", 0, errmes))
      return false;
    return fail("E-Number of steps not specified", errmes);
  }
  std::int32_t count = 0;
  for (std::int32_t k = 2;; ++k) {
    std::string w(512, ' ');
    std::int32_t next = 0;
    cmgnwc(w, stno, 1, next, k, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (!up(errmes)) return false;
    const std::string t = trim(w);
    if (t == ";") break;
    // next is taken as the position just past the word, so going back by the word's length gives
    // its first character, where show puts the "?". For a two-character word with next = 12 this
    // is 10.
    const std::int32_t at = next - static_cast<std::int32_t>(t.size());
    // Tested before the number is stored. mstsl has room for 3 entries, so maxsteps must not be
    // more than 3 unless the array grows with it.
    if (count + 1 > sim.maxsteps) {
      if (!show(stno, at, errmes) ||
          !say1(R"( \%\% At most %i separate solutions are allowed.)", " ", sim.maxsteps, errmes))
        return false;
      return fail("E-Too many solutions requested", errmes);
    }
    bool ok = false;
    std::int32_t v = 0;
    ovctip(t, ok, v, errmes);
    if (!up(errmes)) return false;
    if (!ok) {
      if (!show(stno, at, errmes) || !say(R"( \%\% Integer number of steps expected but not found.)", errmes))
        return false;
      return fail("E-integer steps expected", errmes);
    }
    dvinc5::mstsl[static_cast<std::size_t>(count)] = v;
    ++count;
  }
  // A statement with nothing before its ";" is refused. NMSTSL is set only after the whole list
  // was read, so it does not count a list that failed halfway.
  if (count == 0) {
    if (!say(R"( \%\% No step numbers present.)", errmes)) return false;
    return fail("E-No step numbers", errmes);
  }
  NMSTSL() = count;
  return true;
}

// Applied after the Command file's numbers are in place, since -msc= chooses among them. -steps=
// replaces the list and takes precedence: when it is given, -msc= is not looked at. With neither
// option the list stays as it is.
bool command_line_steps(const KgSimulationCommandLine& cml, std::string& errmes) {
  auto& m = dvinc5::mstsl;
  if (cml.steps) {
    // There is room for far more numbers than are allowed, so that a list that is too long can be
    // seen from count and refused before anything is copied into the three entries of m.
    std::vector<std::int32_t> v(64, 0);
    std::int32_t count = 0;
    bool ok = false;
    ovpli(cml.stepsvalue, 64, count, v, ok, errmes);
    if (!up(errmes)) return false;
    if (!ok || count < 1 || count > 3)
      return fail(R"(E-Expect up to 3 integers after "-steps=" on command line)", errmes);
    for (std::int32_t k = 0; k < count; ++k) m[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
    NMSTSL() = count;
    return say1(" [Steps set as %t (from command line).]", trim(cml.stepsvalue), 0, errmes);
  }
  if (!cml.msc) return true;
  const std::string v = trim(cml.mscvalue);
  if (v.empty()) return fail("E-No values after -msc= on command line", errmes);
  const std::int32_t n = NMSTSL();
  // Each calculation named must be one whose step number was given.
  bool known = true;
  // The characters are positions in the list, not step numbers, and each must lie within the n
  // calculations present. With two step numbers given, "3" is refused although it is a valid
  // digit.
  for (char c : v) known = known && c >= '1' && c <= '3' && c - '0' <= n;
  std::int32_t a = 0, b = 0;
  if (known && v.size() == 1) {
    a = v[0] - '0';
  } else if (known && v.size() == 2 && n >= 2 && (v == "12" || v == "13" || v == "23")) {
    a = v[0] - '0';
    b = v[1] - '0';
  } else {
    return fail(R"(E-Unexpected value after "msc=" on command line:)" + v, errmes);
  }
  const std::array<std::int32_t, 3> old = m;
  // The chosen numbers move to the front, where the rest of the program counts them by NMSTSL.
  // From 2, 4, 6 the value "23" gives 4, 6 with a count of 2, and "3" gives 6 with a count of 1.
  // Entries past the count are left over and must not be read.
  m[0] = old[static_cast<std::size_t>(a - 1)];
  if (b != 0) {
    m[1] = old[static_cast<std::size_t>(b - 1)];
    NMSTSL() = 2;
    return say2(" [Doing %i and %i-step solutions (from command line).]", R"(\x)", " ", " ", m[0], m[1],
                errmes);
  }
  NMSTSL() = 1;
  return say1(" [Doing a single %i-step solution (from command line).]", " ", m[0], errmes);
}

// The step numbers against the method; 1 when a final check failed (message shown).
bool final_check(const KgSimulationSettings& sim, bool& bad, std::string& errmes) {
  // A broken rule is reported through bad with its message printed, while a false result means
  // that errmes is set. The caller has to look at both.
  bad = false;
  const std::int32_t n = NMSTSL();
  const auto& m = dvinc5::mstsl;
  const std::string meth = trim(sim.method);
  // Every step number, also of a single calculation: a calculation of no step forms no step
  // shocks, and the run would stop later at the missing shocks of its work file.
  for (std::int32_t k = 0; k < n; ++k)
    if (m[static_cast<std::size_t>(k)] < 1) {
      bad = true;
      return say(" Each answer must be at least one.", errmes);
    }
  // Order and parity matter only between calculations that are extrapolated together, so a single
  // one needs just the minimum of one step.
  if (sim.extrapolating == 0) return true;
  if (meth == "gragg" || meth == "midpt")
    for (std::int32_t k = 1; k < n; ++k)
      if ((m[static_cast<std::size_t>(k)] - m[0]) % 2 != 0) {
        bad = true;
        return say(" For this method, all must be even or all must be odd.", errmes);
      }
  for (std::int32_t k = 1; k < n; ++k)
    if (m[static_cast<std::size_t>(k)] <= m[static_cast<std::size_t>(k - 1)]) {
      bad = true;
      return say(R"(\n Numbers of steps must be in increasing order.)", errmes);
    }
  return true;
}

// Chooses the method, then the Newton counts, step numbers and subintervals, each checked against
// what was settled before. sim.method is padded to 6 characters, so readers trim it before
// comparing.
bool method_steps_subintervals(const KgSimulationCommandLine& cml, KgSimulationSettings& sim,
                               std::int32_t iscmf, std::int32_t rec, std::string& errmes) {
  char code = 'g';
  if (cml.meth) {
    // Only the first letter of the option counts, in either case; an empty value becomes a blank,
    // which the switch takes as gragg. The cast to unsigned char is needed because std::tolower is
    // undefined for negative values other than EOF.
    code = static_cast<char>(std::tolower(static_cast<unsigned char>(cml.methvalue.empty() ? ' ' : cml.methvalue[0])));
    if (!say1(R"([Method is "%t" (command line)])", trim(cml.methvalue), 0, errmes)) return false;
  } else {
    std::int32_t found = 0;
    cmpsoc("method =", 3, "jemgpn", found, code, errmes);
    if (!up(errmes)) return false;
    if (found == 0) code = 'g';
  }
  std::string meth;
  switch (code) {
    case 'g': case ' ': meth = "gragg"; break;
    case 'e': meth = "euler"; break;
    case 'm': meth = "midpt"; break;
    case 'p': meth = "path"; break;
    // Newton's method runs as euler with corrections, so tests on meth treat it as euler, and
    // newtonmethod is what tells the two apart. newtl4 makes most_steps count the correction
    // passes and makes newton_statements refuse the NWT option.
    case 'n':
      meth = "euler";
      sim.newtl4 = 1;
      kgnewton::newtl[0] = 0;
      sim.newtonmethod = 1;
      break;
    case 'j': meth = "j"; break;
    default: meth = ""; break;
  }
  // Johansen's method is stored as a single one-step euler calculation and recognised by
  // sim.johansen. The function returns here before the Newton, steps and subinterval input is
  // read, so -steps=, -msc= and -si= have no effect on it.
  if (meth != "gragg" && meth != "midpt" && meth != "euler" && meth != "path") {
    NMSTSL() = 1;
    dvinc5::mstsl[0] = 1;
    sim.method = pad("euler", 6);
    if (iscmf != 0 && !say(R"(\n (Using Johansen's method.))", errmes)) return false;
    if (AUTOACC() == 1) {
      if (!say1(R"( \%\% Automatic accuracy cannot be used %s)", "with Johansen's method", 0, errmes))
        return false;
      return fail("E-Johansen and auto accuracy inconsistent", errmes);
    }
    sim.johansen = 1;
    return true;
  }
  sim.method = pad(meth, 6);
  {
    std::int32_t stno = 0;
    if (meth != "path") {
      if (!newton_statements(sim, errmes) || !step_numbers(sim, stno, errmes)) return false;
    } else {
      // The path method reads no "steps =" statement and starts from one calculation of one step,
      // though the command line can still replace that below.
      NMSTSL() = 1;
      dvinc5::mstsl[0] = 1;
    }
    if (!command_line_steps(cml, errmes)) return false;
    const std::int32_t n = NMSTSL();
    const auto& m = dvinc5::mstsl;
    // Must follow newton_statements and the setting of sim.method, as both go into the limit. It
    // is tested on the final list, after the command line has changed it.
    const std::int32_t most = most_steps(sim);
    for (std::int32_t k = 0; k < n; ++k)
      if (m[static_cast<std::size_t>(k)] > most) {
        // The statement is shown only if the numbers came from it; with -steps= the "?" would
        // point at text that is not to blame.
        if ((stno != 0 && !cml.steps && !show(stno, 1, errmes)) ||
            !say1(R"( \%\% At most %i steps are allowed in one multi-step calculation.)", " ", most,
                  errmes))
          return false;
        return fail("E-Too many steps", errmes);
      }
    if (meth != "path") {
      // n is the count after the command line was applied, so -msc=12 together with automatic
      // accuracy is refused even if the statement has three numbers.
      if (AUTOACC() == 1 && n != 3) {
        if (!show(stno, 1, errmes) ||
            !say1(R"( \%\% Three different step numbers are required if \n%s)",
                  "  you specify step numbers and automatic accuracy.", 0, errmes))
          return false;
        return fail("E-Unexpected number of steps specified", errmes);
      }
      std::int32_t second = 0;
      // Relies on step_numbers having already taken the first "steps =" statement: what this
      // second search finds is then another one. Made any earlier, it would take the only
      // statement for a duplicate.
      cmgnck("steps =", second, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm,
             errmes);
      if (!up(errmes)) return false;
      if (second != 0) {
        if (!say1(R"(\n \%\% Only one "steps = ... ;" statement is allowed %s)", "in a Command file.", 0,
                  errmes))
          return false;
        return fail("E-Two 'STEPS =' statements", errmes);
      }
    }
    // More than one calculation means that the results are extrapolated. final_check and the end
    // of kgondf depend on this flag.
    sim.extrapolating = n != 1 ? 1 : 0;
    if (sim.newtonmethod != 0) {
      if (!say(R"(\n (Method is newton.)", errmes)) return false;
    } else if (!say1(R"(\n (Method is %t.))", meth, 0, errmes)) {
      return false;
    }
    if (sim.newtonmethod != 0 && n > 1) {
      if (!show(stno, 1, errmes) ||
          !say2(R"( \%\% For Newton's method, only one number %s not %i.)", R"(\x)",
                " after steps is allowed,", " ", n, 0, errmes))
        return false;
      return fail("E-Newton's method and nmstsl > 1", errmes);
    }
    if (n > 1) {
      for (std::int32_t k = 1; k < n; ++k)
        if (m[static_cast<std::size_t>(k)] <= m[static_cast<std::size_t>(k - 1)]) {
          if (!show(stno, 1, errmes) || !say(R"( \%\% Numbers of steps must be in increasing order.)", errmes))
            return false;
          return fail("E-Step numbers not in increasing order", errmes);
        }
      if (meth == "gragg" || meth == "midpt")
        for (std::int32_t k = 1; k < n; ++k)
          if ((m[static_cast<std::size_t>(k)] - m[0]) % 2 != 0) {
            if (!show(stno, 1, errmes) ||
                !say1(R"( \%\% For this method, all step numbers %s)", "must be even or all must be odd.", 0,
                      errmes))
              return false;
            return fail("E-Step numbers inconsistent", errmes);
          }
    }
    if (n == 3) {
      std::string first;
      std::int32_t len = 0;
      // say2 takes only two integers, so the first of the three step numbers is turned into text
      // and goes in through %s.
      ovaitc(m[0], first, len, errmes);
      if (!up(errmes)) return false;
      if (!say2(" (Extrapolating from %s, %i and %i-step solutions.)", R"(\x)",
                first.substr(0, static_cast<std::size_t>(len)), " ", m[1], m[2], errmes))
        return false;
    } else if (n == 2) {
      if (!say2(" (Extrapolating from %i and %i-step solutions.)", R"(\x)", " ", " ", m[0], m[1], errmes))
        return false;
    } else {
      if (!say2(" (Doing a single %i-step %t solution.)", R"(\x)", meth, " ", m[0], 0, errmes)) return false;
      if (sim.newtonmethod != 0 &&
          !say2(" (Each euler step followed by %i newton corrections,",
                "  with %i extra newton corrections after the last step.)", " ", " ", kgnewton::newti[0],
                kgnewton::newti[1], errmes))
        return false;
    }
    std::int32_t found = 0, si = 0;
    if (cml.si) {
      found = 1;
      si = cml.sivalue;
      if (!say1("[Using %i subintervals (command line)]", " ", si, errmes)) return false;
    } else if (!int_value("subintervals =", 3, found, si, errmes)) {
      return false;
    }
    if (found != 0) {
      if (si < 1) {
        if (!say(R"(\n \%\% Error in "subintervals =" statement in Command file:)", errmes) ||
            !say(R"(\n  Number of subintervals must be at least 1.)", errmes))
          return false;
        return fail("E-Subinterval number problem", errmes);
      }
      // The shocks are cut over the passes of all subintervals with counts in 32 bits, the
      // largest being 100 times the subintervals times the passes of a calculation (the largest
      // step count + 1): a number of subintervals that makes it overflow is refused here.
      std::int64_t most = 1;
      // Starting from 1 keeps the divisor below positive, since step numbers under one are not
      // refused until final_check. For steps 2, 4, 6 the limit is 2147483647 / (100 * 7) = 3067833
      // subintervals. For very large step counts the quotient is 0, and then even one subinterval
      // is refused.
      for (std::int32_t k = 0; k < n; ++k) most = std::max<std::int64_t>(most, m[static_cast<std::size_t>(k)]);
      const std::int64_t limit = std::numeric_limits<std::int32_t>::max() / (100 * (most + 1));
      if (si > limit) {
        if (!say(cml.si ? R"(\n \%\% Error in "-si=" option on the command line:)"
                        : R"(\n \%\% Error in "subintervals =" statement in Command file:)",
                 errmes) ||
            !say1(R"(\n  Number of subintervals must be at most %i with these step numbers.)", " ",
                  static_cast<std::int32_t>(limit), errmes))
          return false;
        return fail("E-Subinterval number problem", errmes);
      }
      // Only extrapolated solutions and the path method may have more than one subinterval. A
      // stated value of 1 is accepted for a single calculation.
      if (n <= 1 && meth != "path" && si != 1) {
        if (!say2(R"(\n \%\% You have specified %i subintervals but are only\n%s.)", R"(\x)",
                  "    doing a single multi-step calculation", " ", si, 0, errmes) ||
            !say1(R"(\n  You must extrapolate from 2 or 3 multi-step \n%s.)",
                  "   calculations when you specify more than one subinterval", 0, errmes))
          return false;
        return fail("E-Subinterval/steps problem", errmes);
      }
      NSUBINT() = si;
      if (!say1(R"(\n (Number of subintervals is %i.))", " ", si, errmes)) return false;
    } else if (AUTOACC() == 1) {
      NSUBINT() = 2;
      if (!say("(Setting 2 subintervals initially, by default.)", errmes)) return false;
    }
    bool bad = false;
    if (!final_check(sim, bad, errmes)) return false;
    if (!bad) return true;
    // Asked again, the same statements and options would give the same answers, so the run
    // stops here instead of repeating them without end.
    if (rec != 0 && iscmf == 0 && !say("  Please enter the information again.", errmes)) return false;
    return fail("E-Unexpected input in non-recovery mode", errmes);
  }
}

bool range_test_initial(const KgSimulationSettings& sim, std::string& errmes) {
  // The default is stricter under automatic accuracy: 'y' does the test, 'w' only warns. Must run
  // after the method is read, because sim.johansen takes part in the choice. A statement overrides
  // the default either way.
  const bool aa = AUTOACC() == 1 && sim.pgdsim != 0 && sim.johansen == 0;
  kgrcw2_initial() = aa ? 'y' : 'w';
  std::int32_t found = 0;
  std::string v;
  if (!word_value("range test initial values =", 6, found, v, errmes)) return false;
  if (found != 0) {
    if (v == "yes") {
      kgrcw2_initial() = 'y';
      return say("(Will range test initial values.)", errmes);
    }
    if (v == "no") {
      kgrcw2_initial() = 'n';
      return say("(Will not range test initial values.)", errmes);
    }
    if (v == "warn") {
      kgrcw2_initial() = 'w';
      return say("(Range test of initial values will produce warnings.)", errmes);
    }
    if (!say1(R"( \%\% Unexpected "range test initial values =" value.\n %s.)",
              "   Expect 'yes' or 'no' or 'warn'", 0, errmes))
      return false;
    return fail("E-Unexpected range test initial values", errmes);
  }
  return say(aa ? "(Will range test initial values.)" : "(Range test of initial values will produce warnings.)",
             errmes);
}

}  // namespace

// sim must come in fresh: newtonmethod, newtl4 and johansen are set to 1 by the method but not
// cleared here, so values from an earlier run would persist. On return the caller must look at
// errmes, the only sign of failure.
void kgondf(const KgSimulationCommandLine& cml, KgSimulationSettings& sim, std::string& errmes) {
  std::int32_t rec = 0, iscmf = 0;
  ovrec(rec, errmes);
  if (!failed(errmes)) ovcmdf(iscmf, errmes);
  std::int32_t v = 0;
  const char* keys[] = {"mmrli", "mmrlr", "mmrlch"};
  // Each call is skipped once errmes is set, so that the first failure is kept and the single up
  // after the chain reports it. The three values go to kgpf1 entries 8, 9 and 10.
  for (int k = 0; k < 3 && !failed(errmes); ++k) {
    ovbnf1(keys[k], v, errmes);
    kgpf1(8 + k) = v;
  }
  if (!failed(errmes)) ovbnf1("mmrdr", sim.mmrdr, errmes);
  if (!failed(errmes)) kgunits(errmes);
  if (!up(errmes)) return;
  if (sim.doeqns != 0 && iscmf == 0) {
    if (!say2(R"( \%\% You must use a Command file when there\n%t)", R"(\x)",
              "     are Equations in the KAL file.", " ", 0, 0, errmes))
      return;
    fail("E-Must use Command file", errmes);
    return;
  }
  // Shared records outlive a call, so they are put back to one calculation, no extrapolation and
  // no automatic accuracy before any statement is read. Without pgdsim these are the values that
  // remain.
  NMSTSL() = 1;
  sim.extrapolating = 0;
  USOEBC() = 0;
  kglg1_bcv_open() = 0;
  sim.method = std::string(6, ' ');
  AUTOACC() = 0;
  if (sim.pgdsim != 0) {
    cmpyn("scale equations", sim.scaleeqs, "The equations will be scaled before solving",
          "The equations will not be scaled before solving", errmes);
    if (!up(errmes)) return;
    // Comes before the method, because AUTOACC decides whether steps may be left out, how many are
    // needed and whether Johansen's method is allowed.
    if (!accuracy(cml, sim, errmes)) return;
    if (!method_steps_subintervals(cml, sim, iscmf, rec, errmes)) return;
  }
  if (!range_test_initial(sim, errmes)) return;
  kgorfl(cml, sim, kgrunfiles, errmes);
  if (failed(errmes)) return;
  // A single calculation has exactly one subinterval. This also covers Johansen's method, which
  // returns before subintervals are read. The path method is left out, as it may have several with
  // one calculation.
  if (sim.pgdsim != 0 && sim.extrapolating == 0 && trim(sim.method) != "path") NSUBINT() = 1;
}

// Tests the conflicts one by one and stops at the first, so only one is reported at a time. It
// does not look at AUTOACC, so the caller decides when it applies. If nothing conflicts, errmes is
// left as it was.
void kgcaa(std::int32_t newton, std::int32_t lmc, std::int32_t ecs, std::int32_t scs,
           std::int32_t ucs, std::int32_t finalupdates, char supch, char sslch,
           std::string& errmes) {
  // Prints the explanation, then raises the error code. If the printing fails, that error is
  // passed on and the code is not raised over it.
  auto refuse = [&](std::string_view fmt, std::string_view text, std::string_view code) {
    ovto1(fmt, text, 0, errmes);
    if (failed(errmes)) return peret("KGCAA", errmes);
    raise_error("KGCAA", code, errmes);
  };
  if (newton != 0)
    return refuse(R"(\n \%\% Automatic accuracy cannot be used with %s)", "Newton's method.",
                  "E-Aut acc and Newton incompatible");
  if (lmc != 0 || ecs != 0 || scs != 0 || ucs != 0)
    return refuse(R"(\n \%\% Automatic accuracy cannot be used with \n%s)",
                  " low memory options LMC,ECS,SCS,UCS.", "E-Aut acc and low memory options incompatible");
  if (finalupdates == 0)
    return refuse(R"(\n \%\% Automatic accuracy cannot be used when %s)", "not doing final updates.",
                  "E-Aut acc and NUD incompatible");
  // 'n' in either case means not selected; any other character, a blank included, counts as
  // selected and is refused.
  if ((supch != 'n' && supch != 'N') || (sslch != 'n' && sslch != 'N'))
    return refuse(R"(\n \%\% Automatic accuracy cannot be used when %s)", "SUP or SSL are selected.",
                  "E-Aut acc and SUP,SSL incompatible");
}
