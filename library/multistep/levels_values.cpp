// Levels values: pre-simulation values from the model's levels coefficients or constants, and
// post-simulation values compounded (percentage changes) or added (changes) from the results.
#include "multistep/levels_values.h"

#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {
// Computes levels values before and after a simulation for variables of the results vector. kgorlv
// packs the pre-simulation levels into prelev, and kgfnlv applies the solved changes to them to
// give post. Both must skip the same variables, those outside the results and those with a zero
// vclev, because positions in prelev are not stored but counted again in each routine. Positions
// start at 1, and at turns them into span indexes.
std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i - 1); }
bool in_results(const std::string& s) {
  const std::string t = trim(s);
  return t == "c" || t == "b";
}
}  // namespace

void kgorlv(std::string_view action, std::int32_t which, std::int32_t prelevonly,
            std::int32_t /*mmnvc*/, std::int32_t numvc, std::span<const std::int32_t> ncp,
            std::span<const std::string> vcstat, std::span<const std::int32_t> vclev,
            std::span<const std::string> vclevc, std::int32_t mbncol, std::int32_t dlevres,
            std::span<float> levres, std::int32_t /*mmlval*/, std::span<float> prelev,
            std::int32_t /*mmncs*/, std::span<const std::int32_t> cswkst,
            std::int64_t /*drcmem*/, std::span<const float> rcmem, float fill,
            std::string& errmes) {
  constexpr std::string_view me = "KGORLV";
  if (action != "a" && action != "1")
    return raise_internal(me, "E-Unexpected ACTION:" + std::string(action), errmes);
  const bool fill_levres = prelevonly == 0;
  if (fill_levres && dlevres < mbncol - 1)
    return raise_internal(me, "E-DLEVRES problem", errmes);
  const bool one = action == "1";
  // lpos moves over the components of all results variables, ppos only over those with levels. For
  // variables of 3, 2 and 4 components with vclev 5, 0 and -1, the third starts after 5 values in
  // levres but after 3 in prelev.
  std::int64_t lpos = 0, ppos = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!in_results(vcstat[at(v)])) continue;
    if (one && v > which) break;
    const std::int32_t n = ncp[at(v)];
    const std::int32_t lev = vclev[at(v)];
    // With action "1" the earlier variables are still walked, because the offsets of the wanted
    // one depend on their sizes.
    if (!one || v == which) {
      if (lev == 0) {
        if (fill_levres)
          for (std::int32_t j = 1; j <= n; ++j) levres[at(lpos + j)] = fill;
      } else {
        float constant = 0.0f;
        // A negative vclev means one constant for all components, held as text in vclevc.
        if (lev < 0) {
          bool isreal = false;
          ovchtr(trim(vclevc[at(v)]), isreal, constant, errmes);
          if (failed(errmes)) return peret(me);
          if (!isreal) return raise_internal(me, "E-VCLEVC conversion error", errmes);
        }
        for (std::int32_t j = 1; j <= n; ++j) {
          // With action "1" the coefficient is read from the first entry of rcmem. Otherwise
          // cswkst gives its start, so a start of 101 puts component 3 at entry 103.
          const float x = lev < 0  ? constant
                          : one    ? rcmem[at(j)]
                                   : rcmem[at(cswkst[at(lev)] - 1 + j)];
          prelev[at(ppos + j)] = x;
          if (fill_levres) levres[at(lpos + j)] = x;
        }
      }
    }
    if (fill_levres) lpos += n;
    if (lev != 0) ppos += n;
  }
}

void kgfnlv(std::int32_t flag, std::string_view which, std::int32_t /*mmnvc*/,
            std::int32_t numvc, std::span<const std::int32_t> ncp,
            std::span<const std::string> vcstat, std::span<const std::int32_t> vclev,
            std::int32_t /*mmnbvc*/, std::span<const std::string> bvctp,
            std::int32_t /*mbncol*/, std::span<const float> endsol, std::int32_t /*dlevres*/,
            std::span<const float> /*levres*/, std::int32_t /*mmlval*/,
            std::span<const float> prelev, std::span<float> post, std::string& errmes) {
  constexpr std::string_view me = "KGFNLV";
  if (which != "post" && which != "change")
    return raise_internal(me, "E-Unexpected WHICH", errmes);
  if (which == "change" || flag == 0)
    return raise_internal(me, "E-Unexpected call to KGFNLV", errmes);
  ovaprw("before working out final levels values in routine KGFNLV", "", errmes);
  if (failed(errmes)) return peret(me);
  std::int64_t rpos = 0, lpos = 0;
  std::int32_t numbered = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!in_results(vcstat[at(v)])) continue;
    // bvctp is indexed by the place among the results variables, not by v, so this count advances
    // even for variables without levels.
    ++numbered;
    const std::int32_t n = ncp[at(v)];
    if (vclev[at(v)] != 0) {
      const std::string t = trim(bvctp[at(numbered)]);
      for (std::int32_t j = 1; j <= n; ++j) {
        // A level of 200 with a result of 5 becomes 210 as a percentage change and 205 as a
        // change.
        const float pre = prelev[at(lpos + j)], r = endsol[at(rpos + j)];
        if (t == "p")
          post[at(lpos + j)] = static_cast<float>(pre * (1.0 + static_cast<double>(r) / 100.0));
        else if (t == "c")
          post[at(lpos + j)] = pre + r;
        else
          return raise_internal(me, "E-Unexpected TYPE,VCLEV", errmes);
      }
      lpos += n;
    }
    rpos += n;
  }
  ovaprw("while working out final levels values in routine KGFNLV", "", errmes);
  if (failed(errmes)) peret(me);
}
