// Automatic accuracy: the share of accurate values decides whether a subinterval stands; the
// length then grows, or shrinks for a redo, within fixed factors.
#include "multistep/automatic_accuracy.h"

#include <cmath>

#include "cmdfile/result_files.h"
#include "messages/clock.h"
#include "messages/messages.h"
#include "multistep/multistep_state.h"
#include "multistep/solution_workfiles.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// The values are float literals held in double, so they keep float rounding: 0.6f is about
// 0.60000002. Dropping the suffix would slightly change the computed lengths.
constexpr double shrink_unusable = 0.6f, lower_divisor = 2.5f, prop_divisor = 1.5f,
                 growth_limit = 2.0f, growth_full = 1.02f, growth_path = 1.2f,
                 last_threshold = 0.999995f;

void say(std::string_view m1, std::string_view m2, std::int32_t i, float r, std::string& e) {
  ovtog('t', 0, m1, m2, R"(\x)", "", "", "", i, 0, r, 0.0f, e);
}

}  // namespace

// Positions the accuracy file so that the report of a redone subinterval replaces the rejected
// one. It rewinds, reads forward to the line that starts subinterval ksint and steps back over it,
// ready for kgexsl to write there again. Errors are reported under the name KGACOK, so the caller
// adds no name of its own.
void kgxacbk(std::int32_t xacun, std::int32_t ksint, std::int32_t usable, bool shortened,
             float newlen, std::string& errmes) {
  constexpr std::string_view me = "KGACOK";
  ovrew(xacun, errmes);
  if (failed(errmes)) return peret(me);
  std::int32_t seen = 0;
  for (;;) {
    std::string line, iomsg;
    const int st = platform::unit_read_line(xacun, line, iomsg);
    if (st == platform::iostat_eof) {
      // With usable nonzero the start line must be found, so reaching the end of the file is an
      // error; with usable zero the end is accepted as the position.
      if (usable != 0) return raise_internal(me, "E-Problem backing up on XAC file", errmes);
      break;
    }
    if (st != 0) {
      ovrerr(xacun, st, iomsg, errmes);
      return peretm(me, errmes);
    }
    line = pad(line, 128);
    // Subinterval 1 starts at the method line, which kgexsl writes again on a redo. Later ones
    // start at their heading, and seen rises just on a matching line: for ksint = 3 the third
    // heading stops the loop.
    if (ksint == 1) {
      if (line.find("Method.") != std::string::npos) break;
    } else if (line.find(" for SUBINTERVAL number ") != std::string::npos && ++seen == ksint) {
      break;
    }
  }
  ovbsp(xacun, 1, errmes);
  if (failed(errmes)) return peret(me);
  if (shortened) {
    ovtog('f', xacun, R"( [Next subinterval was redone. Subinterval %s to %r.]\n)", R"(\x)",
          R"(\x)", "length reduced", "", "", 0, 0, newlen, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}

// First settles ok, then acts on it. An accurate subinterval lengthens the next one; an inaccurate
// one is shortened and handed back for a redo with ok = 0, or, at the minimum length, stops the
// run or is accepted according to minsfl. Acceptance moves completed to endfrac, sets the next
// endfrac and saves the solution as the new starting point. On entry completed is the start of
// this subinterval and endfrac its end.
void kgacok(std::int32_t ksint, std::int32_t nbegun, char criterion, std::int32_t accfig,
            float accpct, double& completed, double& length, double& endfrac,
            std::span<const std::int32_t> datacounts, std::span<const std::int32_t> solcounts,
            std::int32_t mbncol, std::int32_t tbcol, std::span<float> endsol,
            std::span<float> pndsol, std::span<const std::int32_t> debg, bool xacop,
            std::int32_t xacun, std::int32_t usable, float minlen, char minsfl, std::int32_t& ok,
            std::int32_t& stop, std::int32_t nsubto, std::int32_t ensun, bool ensop,
            std::int32_t pnsun, bool pnsop, std::string_view method, std::int32_t aaflsi,
            std::int32_t aaflsin, std::int32_t& aaflsiused, std::int32_t aaflsia,
            std::int32_t aaflsian, std::int32_t aafllast, std::int32_t& aafllastused,
            std::string& errmes) {
  constexpr std::string_view me = "KGACOK";
  // Option numbers start at 1, and an option beyond the end of debg counts as off.
  auto debug = [&](std::size_t k) { return k <= debg.size() && debg[k - 1] != 0; };
  stop = 0;
  // Kept for the messages and for comparisons with minlen in float precision, since length is
  // overwritten below.
  const float oldlen = static_cast<float>(length);
  const bool path = trim(method) == "path";
  float pct = 100.0f;
  const char* deemed = R"( [This subinterval deemed not sufficiently accurate %t.])";

  if (path) {
    // The main program's verdict stands.
  } else if (usable == 0) {
    ok = 0;
  } else {
    // The accuracy percent is the share of results with at least accfig figures. With accfig = 4,
    // 5 results at 3 figures and 15 at 4 or more give 75. When nothing was counted, pct stays at
    // 100, which also avoids a division by zero.
    std::int32_t machf = 0;
    ovbnf1("machf", machf, errmes);
    if (failed(errmes)) return peret(me);
    std::int64_t total = 0, accurate = 0;
    auto add = [&](std::span<const std::int32_t> c) {
      for (std::int32_t k = 0; k <= machf; ++k) {
        total += c[static_cast<std::size_t>(k)];
        if (k >= accfig) accurate += c[static_cast<std::size_t>(k)];
      }
    };
    if (criterion == 'd' || criterion == 'b') add(datacounts);
    if (criterion == 's' || criterion == 'b') add(solcounts);
    if (total >= 1)
      pct = static_cast<float>(accurate) * 100.0f / static_cast<float>(total);
    const bool below = pct < accpct;
    bool passed = false;
    // A command-line request rejects subinterval aaflsin once; aaflsiused lets the redo with the
    // same ksint be judged normally. The message appears just when the accuracy would have been
    // enough.
    if (aaflsi != 0 && ksint == aaflsin && aaflsiused == 0) {
      aaflsiused = 1;
      ok = 0;
      if (!below) {
        ovto1(deemed, "(command line)", 0, errmes);
        if (failed(errmes)) return peret(me);
      }
    } else if (aaflsi == 0 && aaflsia != 0) {
      // This request compares nbegun instead of ksint and has no used flag, so it applies whenever
      // nbegun equals aaflsian.
      if (below) {
        ok = 0;
      } else if (nbegun == aaflsian) {
        ok = 0;
        ovto1(deemed, "(command line)", 0, errmes);
        if (failed(errmes)) return peret(me);
      } else {
        passed = true;
      }
    } else {
      if (below) ok = 0;
      else passed = true;
    }
    if (passed) {
      // Rejects what would have been the last subinterval, once. The threshold 0.999995 instead of
      // 1 still recognises the end when completed + length falls slightly short through rounding.
      if (aafllast != 0 && aafllastused == 0 && completed + length >= last_threshold) {
        aafllastused = 1;
        ok = 0;
        ovto1(R"( [This subinterval (would have been the last) deemed\n%t)",
              "  not sufficiently accurate (command line).]", 0, errmes);
        if (failed(errmes)) return peret(me);
      } else {
        ok = 1;
      }
    }
  }

  if (ok == 1) {
    if (path) {
      length = length * growth_path;
    } else {
      say(R"(\n Accuracy for subinterval %i is sufficient - )", "accuracy was %r percent.", ksint,
          pct, errmes);
      if (failed(errmes)) return peret(me);
      const float d = pct - accpct;
      // Debug option 55: the growth of the subinterval length measured against the accuracy percent.
      float f = debug(55) ? 2.0f * d / accpct + 1.0f : d / 100.0f + 1.0f;
      // Option 55 divides by accpct, so accpct = 0 can give NaN or infinity; both end up at the
      // limit of 2.
      if (std::isnan(f) || f > 2.0f) f = static_cast<float>(growth_limit);
      length = f * length;
      // At a required 100 percent an accurate subinterval has d = 0 and a factor of 1, so without
      // this 2 percent the length could not grow.
      if (accpct == 100.0f) length = length * growth_full;
    }
  } else if (oldlen > minlen) {
    const bool judged = usable != 0 && !path;
    double newlen = 0.0;
    if (judged) {
      // The length follows the accuracy reached, but does not drop below the old length divided by
      // 2.5 in this step. For length 0.1 and accpct 80, 60 percent gives max(0.04, 0.05) = 0.05,
      // and 30 percent gives max(0.04, 0.025) = 0.04.
      const double a = length / lower_divisor;
      const float ratio = pct / accpct;
      const double b = (ratio * length) / prop_divisor;
      newlen = std::isnan(b) ? a : std::max(a, b);
    } else {
      newlen = shrink_unusable * length;
    }
    // The negated test sends a NaN to minlen as well, which a plain less-than test would let
    // through.
    if (!(static_cast<float>(newlen) > minlen)) newlen = minlen;
    length = newlen;
    if (judged) {
      say(R"(\n Accuracy for subinterval %i not sufficient - )", "accuracy was %r percent.", ksint,
          pct, errmes);
      if (failed(errmes)) return peret(me);
    }
    const bool shortened = static_cast<float>(length) < oldlen;
    if (shortened) {
      ovto2rb(" Reducing subinterval length from %r to %r.", R"(\x)", oldlen,
              static_cast<float>(length), errmes);
      if (failed(errmes)) return peret(me);
    }
    ovto2rb(" [Have completed about %r percent of the simulation.]", R"(\x)",
            static_cast<float>(100.0 * completed), 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    // completed has not moved, so the redo starts at the same point and just its end changes.
    endfrac = completed + length;
    // pndsol holds the solution at the start of this subinterval; copying it back removes the
    // rejected results before the redo.
    if (!path)
      for (std::int32_t i = 0; i < tbcol; ++i)
        endsol[static_cast<std::size_t>(i)] = pndsol[static_cast<std::size_t>(i)];
    // Debug option 75: leave the Extrapolation Accuracy file where it is before a redo.
    if (xacop && !debug(75) && !path) {
      kgxacbk(xacun, ksint, usable, shortened, static_cast<float>(length), errmes);
      // No peret here, because kgxacbk has already reported under this method's name.
      if (failed(errmes)) return;
    }
    ok = 0;
    return;
  } else if (minsfl == 's') {
    if (usable != 0 && !path) {
      say(R"(\n Accuracy for subinterval %i not sufficient - )", "accuracy was %r percent.", ksint,
          pct, errmes);
      if (failed(errmes)) return peret(me);
    }
    ovto2rb(" [Have completed about %r percent of the simulation.]", R"(\x)",
            static_cast<float>(100.0 * completed), 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    ovto2(R"(\n \%\% Stopping since this subinterval not ok yet it has)",
          R"(\n  minimum allowed length.\n%s)", "  (Does this simulation really have a solution?)",
          "", 0, 0, errmes);
    if (failed(errmes)) return peret(me);
    stop = 1;
    return;
  } else if (minsfl == 'c') {
    // The result is accepted at the minimum length, which is kept for the next subinterval. The
    // messages are skipped when the next one would pass the end, as its length is then cut below.
    ok = 1;
    if (!(endfrac + length > 1.0)) {
      ovto2(" Accepting these results (even though this interval not",
            R"( really successful)\n  since this subinterval %s.)", "had minumum allowed length",
            "", 0, 0, errmes);
      if (failed(errmes)) return peret(me);
      ovto2rb(R"(\n [Keeping subinterval length at %r (minimum allowed).])", R"(\x)",
              static_cast<float>(length), 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    }
  } else {
    return raise_internal(me, "E-Unexpected MINSFL", errmes);
  }

  // The subinterval stands.
  completed = endfrac;
  std::int32_t aal = 0;
  std::string now(20, ' ');
  // The log file is opened, extended at its end and closed again for each accepted subinterval; a
  // redo or a stop returns earlier and leaves no entry.
  if (kgrunfiles.kgaal2 != 0) {
    std::string desc = "AA1UN ";
    ovuni2("new", aal, desc, errmes);
    if (failed(errmes)) return peret(me);
    std::int32_t opened = 0;
    opflpn(aal, trim(kgrunfiles.kgaal1), "wro", "formatted", opened, errmes);
    if (failed(errmes)) return peret(me);
    if (opened == 0) return raise_error(me, "E-Could not open AAL file", errmes);
    std::int32_t positioned = 0;
    endseq(aal, "formatted", positioned, errmes);
    if (failed(errmes)) return peret(me);
    if (positioned == 0) return raise_error(me, "E-Could not go to end of AAL file", errmes);
    ovtime(now, errmes);
    if (failed(errmes)) return peret(me);
  }
  float done = 100.0f;
  // The comparison with exactly 1 can be relied on for a clipped last subinterval because endfrac
  // is then assigned 1.0 below and not left as a rounded sum.
  if (completed < 1.0) {
    ovtog('t', 0, " (Now have completed an interval of length %r,",
          R"(\n  which means about %r percent of the %s.))", R"(\x)", "simulation is done", "",
          "", 0, 0, static_cast<float>(completed), static_cast<float>(100.0 * completed),
          errmes);
    done = static_cast<float>(100.0 * completed);
  } else {
    ovto(" (Now have completed the whole simulation.)", errmes);
  }
  if (failed(errmes)) return peret(me);
  if (kgrunfiles.kgaal2 != 0) {
    ovtog('f', aal, " Subinterval %i. Completed %r percent. %t", R"(\x)", R"(\x)", now, "", "",
          ksint, 0, done, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    clseq(aal, "keep", errmes);
    if (failed(errmes)) return peret(me);
    ovunit("end", aal, errmes);
    if (failed(errmes)) return peret(me);
  }
  if (completed >= 1.0) return;
  endfrac = completed + length;
  // Cuts the next subinterval to what remains: completed 0.9 with length 0.3 gives endfrac 1.0 and
  // length 0.1.
  if (endfrac > 1.0) {
    endfrac = 1.0;
    length = 1.0 - completed;
    ovto2r(" Subinterval length set at %r %s.", R"(\x)", "(hopefully the last subinterval)", "",
           static_cast<float>(length), 0.0f, errmes);
  } else if (length > oldlen) {
    ovto2rb(" Increasing subinterval length from %r to %r.", R"(\x)", oldlen,
            static_cast<float>(length), errmes);
  }
  if (failed(errmes)) return peret(me);
  if (path) return;
  // The accepted solution becomes the starting point that a later redo copies back. When pnsop is
  // set, kgceps is called with both files' units instead of copying in memory.
  if (pnsop) {
    kgceps(mbncol, pndsol, ensun, pnsun, ensop, pnsop, tbcol, nsubto, true, ok == 1, ksint,
           errmes);
    if (failed(errmes)) return peret(me);
  } else {
    for (std::int32_t i = 0; i < tbcol; ++i)
      pndsol[static_cast<std::size_t>(i)] = endsol[static_cast<std::size_t>(i)];
  }
}
