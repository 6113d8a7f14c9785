// Combining step solutions: Euler compounding, the leapfrog of the midpoint and Gragg methods
// with Gragg's end correction, and the compounding of successive subintervals.
#include "multistep/combination.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "messages/arithmetic_component.h"
#include "messages/messages.h"
#include "platform/system.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i - 1); }

char type_of(std::span<const std::string> bvctp, std::int32_t v) {
  const std::string& t = bvctp[at(v)];
  return t.empty() ? ' ' : t[0];
}

void check_value(const BvcNaming& nm, std::int32_t numbvc, std::int32_t v, std::int32_t c,
                 std::string_view where, std::int32_t& anyprob, std::string& errmes) {
  std::int32_t found = 0;
  ovapsc(0, v, c, nm.mmnbvc, numbvc, nm.bvcnam, nm.bvcnin, nm.dbvcsn, nm.bvcstn, nm.mmnst,
         nm.stelst, nm.ssz, nm.elad, nm.mmel, nm.stel, ",", 0, where, "  for", found, errmes);
  if (found) anyprob = 1;
}

// kgwnch's test: the product term of the compounding outweighs the sum.
bool kgwnch_due(double w, double x) {
  const double s = std::fabs(w) + std::fabs(x);
  return s >= 100.0 && std::fabs(w * x) / 100.0 >= 100.0 * s;
}

bool valid_type(char t) { return t == 'p' || t == 'c' || t == 'n'; }

// No arithmetic problem is pending (what the tests of ovaprb report).
bool no_problem_pending() {
  return !arithmetic_problem_set() && ovbas1::intarithproblem == 0;
}

}  // namespace

void kgcbsl(std::int32_t /*mbncol*/, std::int32_t& tbcol, std::int32_t /*dmstsl*/,
            TableArray<float, 3>& mstsol, std::int32_t kmstsl, std::span<const float> fulsol,
            std::int32_t /*dim1_lstsol*/, TableArray<float, 2>& lstsol, std::int32_t cprdos,
            std::span<const float> cpmsol, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::span<const std::string> bvctp,
            const BvcNaming& nm, std::string_view method, std::int32_t kstep,
            std::int32_t npass, std::int32_t nstep, std::int32_t& scpvoc, std::int32_t /*mmsbt*/,
            std::int32_t col, std::string& errmes) {
  ovaprw("before calling subroutine KGCBSL", "", errmes);
  if (failed(errmes)) return peret("KGCBSL");
  const std::string meth = trim(method);
  const bool euler = meth == "euler";
  const bool leapfrog = meth == "midpt" || meth == "gragg";
  if (cprdos != 0 && !euler)
    return raise_internal("KGCBSL", "E-Expect CPRDOS false except for Euler", errmes);

  if (npass == 1) {
    if (kmstsl == 1) {
      std::int64_t sum = 0;
      for (std::int32_t v = 1; v <= numbvc; ++v) sum += bvcncp[at(v)];
      tbcol = static_cast<std::int32_t>(sum);
    }
    for (std::int64_t i = 1; i <= tbcol; ++i) mstsol(i, col, kmstsl) = fulsol[at(i)];
    if (leapfrog)
      for (std::int64_t i = 1; i <= tbcol; ++i) lstsol(i, col) = 0.0f;
    return;
  }

  const bool gragg_end = meth == "gragg" && kstep == nstep + 1;
  // The new value of component i and, for kgwnch, its W and X.
  struct Combined {
    double w, x;
  };
  const auto combine = [&](std::int64_t i, char type) {
    const double x = fulsol[at(i)];
    const double a = mstsol(i, col, kmstsl);
    double w = mstsol(i, 1, kmstsl);
    if (euler && cprdos != 0) w = cpmsol[at(i)];
    double result = 0.0;
    if (euler) {
      result = (type == 'p') ? a + x + x * w / 100.0 : a + x;
    } else if (leapfrog) {
      const double z = lstsol(i, col);
      if (gragg_end)
        result = (type == 'p') ? 0.5 * (a + z + x + x * w / 100.0) : 0.5 * (a + z + x);
      else
        result = (type == 'p') ? z + 2.0 * x + w * 2.0 * x / 100.0 : z + 2.0 * x;
      lstsol(i, col) = static_cast<float>(a);
    } else {
      result = a;
    }
    mstsol(i, col, kmstsl) = static_cast<float>(result);
    return Combined{w, x};
  };
  const auto vanishing = [&](std::int64_t i) {
    const float tested = euler ? mstsol(i, col, kmstsl) : mstsol(i, 1, kmstsl);
    return tested <= -100.0f;
  };

  // The values go by blocks. A block is first combined without a test of the floating-point
  // flags; when they are still clear at its end, and no variable of the block is to be warned
  // about, nothing in it would have been reported. Otherwise the block is put back as it was
  // and combined again with the flags tested after each value, which finds and reports the
  // first value that raised them as before. A block starts with the flags clear.
  constexpr std::int64_t block = 2048;
  struct Place {
    std::int32_t v = 1, c = 1;  // next variable and component
    std::int64_t i = 0;         // components passed
    std::int32_t warned = 0;
  };
  std::vector<float> keptsol, keptlst;
  std::int32_t anyprob = 0;
  Place at0;
  // On to the next component; a variable without components is passed over, unless its type
  // is one that stops the combination.
  const auto skip_empty = [&](Place& p) {
    while (p.v <= numbvc && p.c > bvcncp[at(p.v)] && (p.c > 1 || valid_type(type_of(bvctp, p.v)))) {
      ++p.v;
      p.c = 1;
      p.warned = 0;
    }
  };
  skip_empty(at0);
  bool clear = true;
  while (at0.v <= numbvc) {
    // The quiet combination of up to one block of values; false when it must be done again.
    Place p = at0;
    bool quiet = clear;
    std::int32_t scp = scpvoc;
    keptsol.clear();
    keptlst.clear();
    if (quiet) {
      for (std::int64_t n = 0; n < block && p.v <= numbvc; ++n) {
        const char type = type_of(bvctp, p.v);
        if (!valid_type(type)) {
          quiet = false;
          break;
        }
        const std::int64_t i = p.i + 1;
        keptsol.push_back(mstsol(i, col, kmstsl));
        keptlst.push_back(leapfrog ? lstsol(i, col) : 0.0f);
        if (type == 'n') {
          mstsol(i, col, kmstsl) = fulsol[at(i)];
        } else {
          const Combined r = combine(i, type);
          if (type == 'p') {
            // A comparison with a NaN may raise the invalid-operation flag, or may not, as the
            // compiler chose to compare; such a value goes the tested way.
            const float tested = euler ? mstsol(i, col, kmstsl) : mstsol(i, 1, kmstsl);
            const bool warns = col == 1 && p.warned == 0;
            if (std::isnan(tested) || (warns && (std::isnan(r.w) || std::isnan(r.x) || kgwnch_due(r.w, r.x)))) {
              quiet = false;
              break;
            }
            if (tested <= -100.0f) scp = 1;
          }
        }
        p.i = i;
        ++p.c;
        skip_empty(p);
      }
      if (quiet && no_problem_pending()) {
        scpvoc = scp;
        at0 = p;
        continue;
      }
      // Back as it was, with the flags clear as they were at the start.
      for (std::size_t k = 0; k < keptsol.size(); ++k) {
        const std::int64_t i = at0.i + 1 + static_cast<std::int64_t>(k);
        mstsol(i, col, kmstsl) = keptsol[k];
        if (leapfrog) lstsol(i, col) = keptlst[k];
      }
      platform::fp_clear();
    }
    // The same values again, each tested as it is combined.
    p = at0;
    const std::int64_t end = at0.i + std::max<std::int64_t>(static_cast<std::int64_t>(keptsol.size()) + 1, block);
    while (p.v <= numbvc && p.i < end) {
      const std::int32_t v = p.v;
      const char type = type_of(bvctp, v);
      if (!valid_type(type)) {
        ovto2(R"(\n Combining solutions for variables of\n%s)", R"(\x)",
              "  unspecified type is not yet implemented.", "", 0, 0, errmes);
        if (failed(errmes)) return peret("KGCBSL");
        return raise_error("KGCBSL", "E-Not implemented", errmes);
      }
      const std::int32_t c = p.c;
      const std::int64_t i = ++p.i;
      ++p.c;
      skip_empty(p);
      if (type == 'n') {
        mstsol(i, col, kmstsl) = fulsol[at(i)];
      } else {
        const Combined r = combine(i, type);
        check_value(nm, numbvc, v, c, "while combining multistep solutions", anyprob, errmes);
        if (failed(errmes)) return peret("KGCBSL");
        if (type == 'p') {
          if (col == 1 && at0.warned == 0) {
            kgwnch(nm.bvcnam(v), r.w, r.x, at0.warned, v, c, numbvc, nm, errmes);
            if (failed(errmes)) return peret("KGCBSL");
          }
          if (vanishing(i)) scpvoc = 1;
        }
      }
      if (p.v != v) at0.warned = 0;  // cleared per variable; only column 1 warns
    }
    at0 = Place{p.v, p.c, p.i, at0.warned};
    clear = no_problem_pending();
  }
  if (anyprob)
    return raise_error("KGCBSL", "E-Arithmetic problem encountered during routine KGCBSL",
                       errmes);
  ovaprw("while combining solutions in subroutine KGCBSL", "", errmes);
  if (failed(errmes)) peret("KGCBSL");
}

void kgwnch(std::string_view name, double w, double x, std::int32_t& warned, std::int32_t vcno,
            std::int32_t cmpno, std::int32_t numbvc, const BvcNaming& nm,
            std::string& errmes) {
  if (warned != 0) return;
  if (kgwnch_due(w, x)) {
    warned = 1;
    ovto2(R"( \%\%WARNING. Should "%t" be %s?)", R"(\x)", trim(name),
          R"~(a "Variable (Change)" in the KALTOR file)~", 0, 0, errmes);
    if (failed(errmes)) return peret("KGWNCH");
    std::string text;
    std::int32_t length = 0;
    ovcta2(vcno, cmpno, nm.mmnbvc, numbvc, nm.bvcnam, nm.bvcnin, nm.dbvcsn, nm.bvcstn, nm.mmnst,
           nm.stelst, nm.ssz, nm.elad, nm.mmel, nm.stel, ",", 0, text, length, errmes);
    if (failed(errmes)) return peret("KGWNCH");
    ovto1(R"(  [Warning generated from results for %t.])",
          text.substr(0, static_cast<std::size_t>(length)), 0, errmes);
    if (failed(errmes)) return peret("KGWNCH");
    ovwrn("in", 1);
    errmes = "W-Should " + pad(name, 15) + " be a Change variable?";
  }
  std::string status;
  ovaprw("while checking solutions in subroutine KGWNCH", "", status);
  if (failed(status)) {
    errmes = status;
    peret("KGWNCH");
  }
}

void kgsmv(std::int32_t /*mbncol*/, std::int32_t tbcol, std::span<const float> fulsol,
           std::int32_t /*dimmv*/, std::span<float> mvmaxc, std::span<float> mvmeac,
           std::span<std::string> mvxtpc, std::span<std::int32_t> mvsint, double l,
           std::int32_t nstep, std::int32_t kstep, std::int32_t kmstsl, std::int32_t ksint,
           std::string& /*errmes*/) {
  const double a = l / nstep;
  const bool restart = kstep == 1 && kmstsl == 1;
  for (std::int64_t i = 1; i <= tbcol; ++i) {
    const float m = static_cast<float>(std::fabs(fulsol[at(i)] / a));
    if (restart) {
      if (ksint == 1) mvsint[at(i)] = 0;
      mvmaxc[at(i)] = m;
      mvmeac[at(i)] = m;
      mvxtpc[at(i)] = " ";
    } else {
      mvmaxc[at(i)] = std::max(mvmaxc[at(i)], m);
      const double w = ((kmstsl - 1) + static_cast<double>(kstep - 1) / nstep) * l;
      mvmeac[at(i)] = static_cast<float>((mvmeac[at(i)] * w + m * a) / (w + a));
    }
  }
}

void kgcbs2(std::int32_t /*mbncol*/, std::int32_t tbcol, std::span<float> cum,
            std::span<const float> newsol, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::span<const std::string> bvctp,
            const BvcNaming& nm, std::int32_t ksint, std::int32_t& scpvoc,
            std::span<const float> tot, std::string& errmes) {
  ovaprw("before combining subtotal solutions", " in subroutine KGCBS2", errmes);
  if (failed(errmes)) return peret("KGCBS2");
  if (ksint == 1) {
    for (std::int64_t i = 1; i <= tbcol; ++i) cum[at(i)] = newsol[at(i)];
  } else {
    std::int32_t anyprob = 0;
    std::int64_t i = 0;
    for (std::int32_t v = 1; v <= numbvc; ++v) {
      const char type = type_of(bvctp, v);
      if (type != 'p' && type != 'c' && type != 'n')
        return raise_internal("KGCBS2", "E-Unexpected variable type", errmes);
      for (std::int32_t c = 1; c <= bvcncp[at(v)]; ++c) {
        ++i;
        const std::size_t k = at(i);
        if (type == 'n') {
          cum[k] = newsol[k];
          continue;
        }
        if (type == 'p') {
          cum[k] = cum[k] + newsol[k] + tot[k] * newsol[k] / 100.0f;
          if (cum[k] <= -100.0f) scpvoc = 1;
        } else {
          cum[k] = cum[k] + newsol[k];
        }
        check_value(nm, numbvc, v, c, "while combining multistep solutions", anyprob, errmes);
        if (failed(errmes)) return peret("KGCBS2");
      }
    }
    if (anyprob)
      return raise_error("KGCBS2", "E-Arithmetic problem encountered during routine KGCBS2",
                         errmes);
  }
  ovaprw("while combining solutions in subroutine KGCBS2", "", errmes);
  if (failed(errmes)) peret("KGCBS2");
}
