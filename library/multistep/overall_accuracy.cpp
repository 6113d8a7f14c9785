// Accuracy over the whole run: moves compared across subintervals, and the summary built from
// each component's worst figures and code over all subintervals.
#include "multistep/overall_accuracy.h"

#include <algorithm>
#include <array>

#include "messages/messages.h"
#include "multistep/accuracy_report.h"
#include "multistep/face_numbers.h"
#include "multistep/multistep_state.h"
#include "multistep/retained_list.h"
#include "tables/component_names.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

namespace {

// The name of component s of the results vector.
bool component_name(std::string_view me, std::int64_t s, std::int32_t numbvc,
                    std::span<const std::int32_t> bvcncp, std::string& name,
                    std::string& errmes) {
  // Component numbers run on through the variables, so with 3 and 2 components s = 4 is component
  // 1 of the second variable. An s past the last one raises an internal error.
  std::int64_t before = 0;
  for (std::int32_t v = 1; v <= numbvc; ++v) {
    const std::int64_t upto = before + bvcncp[static_cast<std::size_t>(v - 1)];
    if (s <= upto) {
      std::int32_t len = 0;
      kgcvac("vb", v, 1, static_cast<std::int32_t>(s - before), {}, ",", 0, name, len, errmes);
      if (failed(errmes)) {
        peret(me);
        return false;
      }
      name.resize(static_cast<std::size_t>(len));
      return true;
    }
    before = upto;
  }
  raise_internal(me, "E-I,BVC problem", errmes);
  return false;
}

}  // namespace

// Keeps the largest move so far of each component in mvmaxp and its mean move in mvmeap. The first
// subinterval sets both, whatever ok says; later ones compare the new move with the old mean
// before merging it in.
void kgcrmv(std::int32_t autoacc, std::int32_t ok, std::int32_t stop, std::int32_t /*nsubint*/,
            std::int32_t ksint, double completed, double length, std::int32_t numbvc,
            std::span<const std::string> /*bvcnam*/, std::span<const std::int32_t> bvcncp,
            std::int32_t /*dimmv*/, std::int32_t tbcol, std::span<float> mvmaxp,
            std::span<const float> mvmaxc, std::span<float> mvmeap,
            std::span<const float> mvmeac, std::span<std::int32_t> mvsint,
            std::span<const std::string> mvxtpc, std::string& errmes) {
  constexpr std::string_view me = "KGCRMV";
  const auto n = static_cast<std::size_t>(tbcol);
  if (ksint == 1) {
    for (std::size_t i = 0; i < n; ++i) {
      mvmaxp[i] = mvmaxc[i];
      mvmeap[i] = mvmeac[i];
    }
  } else {
    // With automatic accuracy, a call with ok and stop both 0 leaves the running values untouched,
    // so these moves do not enter the mean.
    if (autoacc != 0 && ok == 0 && stop == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
      // With a mean of 0.5, a move above 10 is reported. The test has to come before the mean is
      // updated, or the new move would raise its own yardstick.
      if (trim(mvxtpc[i]) == "b" && mvmaxc[i] > 20.0f * mvmeap[i]) {
        std::string name;
        if (!component_name(me, static_cast<std::int64_t>(i + 1), numbvc, bvcncp, name, errmes))
          return;
        ovto1(R"( \%\%Convergence problem with %t.\x)", name, 0, errmes);
        if (failed(errmes)) return peret(me);
        ovto2rb("  [This subinterval moved by %r. Previous average is %r.]", R"(\x)", mvmaxc[i],
                mvmeap[i], errmes);
        if (failed(errmes)) return peret(me);
        // Holds the latest subinterval with a problem, for kgwmve. Entries without one are not
        // written, so the array must be zero before the first call.
        mvsint[i] = ksint;
      }
      // The mean is weighted by subinterval length: 2 over a completed 0.5 and 5 over a further
      // 0.25 give (1 + 1.25) / 0.75 = 3.
      mvmeap[i] = static_cast<float>(
          (static_cast<double>(mvmeap[i]) * completed + static_cast<double>(mvmeac[i]) * length) /
          (completed + length));
      mvmaxp[i] = std::max(mvmaxp[i], mvmaxc[i]);
    }
  }
  if (autoacc != 0 && stop != 0) raise_error(me, "E-Insufficient accuracy", errmes);
}

// Tallies the packed records in vnfga over the XAC-retained components, then prints the summary
// through kgwexs and the face number through kgface. The caller must pass exactly LMMRES and
// LMMFIG, and without three calculations nothing is written.
void kgwoas(std::int32_t xacun, bool xacop, std::int32_t nmstsl, std::int32_t autoacc,
            std::int32_t nsubint, std::int32_t /*mmnbvc*/, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::int32_t tsxlst, std::int32_t /*dvnfga*/,
            std::span<const std::string> vnfga, std::int32_t lmmres, std::int32_t lmmfig,
            std::string& errmes) {
  constexpr std::string_view me = "KGWOAS";
  if (lmmres != LMMRES || lmmfig != LMMFIG)
    return raise_internal(me, "E-LMMRES,LMMFIG problem", errmes);
  if (nmstsl != 3) return;
  std::int32_t machf = 0;
  ovbnf1("machf", machf, errmes);
  if (failed(errmes)) return peret(me);
  tstlei(machf, lmmfig, "E 1 861", errmes);
  if (failed(errmes)) return peret(me);
  const char route = xacop ? 'b' : 't';
  const std::int32_t unit = xacop ? xacun : 0;
  std::array<std::int32_t, 18> counts{}, minfig{};
  minfig.fill(machf);
  std::vector<std::int32_t> figs(static_cast<std::size_t>(LMMFIG + 1), 0),
      levs(static_cast<std::size_t>(LMMFIG + 1), 0);
  if (!kgmemwf::iscndwkfil) return raise_internal(me, "E-Expect ISCNDWKFIL to be true", errmes);
  if (!kgmemwf::slxoncndwk) return raise_internal(me, "E-Expect SLXONCNDWK to be true", errmes);
  std::vector<std::int32_t> retc, list;
  read_xac_retained(me, numbvc, bvcncp, tsxlst, retc, list, errmes);
  if (failed(errmes)) return;
  std::int64_t s = 0;
  std::size_t used = 0;
  for (std::int32_t v = 1; v <= numbvc; ++v) {
    const std::int32_t p = bvcncp[static_cast<std::size_t>(v - 1)];
    const std::int32_t r = v <= static_cast<std::int32_t>(retc.size()) ? retc[static_cast<std::size_t>(v - 1)] : 0;
    std::int32_t taken = 0;
    for (std::int32_t c = 1; c <= p; ++c) {
      ++s;
      // A variable retained in full uses no entries of list, so used must not move. For a partly
      // retained one, list gives the component numbers in rising order: with 4 components and
      // entries 2 and 4, c = 2 and c = 4 are taken.
      bool retained = r > 0 && r == p;
      if (!retained && taken < r && used < list.size() && list[used] == c) {
        retained = true;
        ++used;
        ++taken;
      }
      if (!retained) continue;
      const std::string rec = pad(vnfga[static_cast<std::size_t>(s - 1)], 6);
      // Each number is one character, read as its offset from '0'. Codes above 9 run past the
      // digits, so in ASCII code 12 is '<'. A blank record gives -16 and is refused below.
      const std::int32_t f = rec[1] - '0', l = rec[3] - '0', code = rec[5] - '0';
      if (f < 0 || f > LMMFIG || l < 0 || l > LMMFIG || code < 1 || code > 18)
        return raise_internal(me, "E-LISTUS problem", errmes);
      figs[static_cast<std::size_t>(f)] += 1;
      levs[static_cast<std::size_t>(l)] += 1;
      counts[static_cast<std::size_t>(code - 1)] += 1;
      minfig[static_cast<std::size_t>(code - 1)] = std::min(minfig[static_cast<std::size_t>(code - 1)], f);
    }
  }
  // Entries left over mean that the list and the component counts disagree.
  if (static_cast<std::int32_t>(used) != tsxlst)
    return raise_internal(me, "E-LISTUS problem", errmes);
  ovtog(route, unit, R"(\n)", std::string(53, '-') + R"(\n ACCURACY SUMMARY FOR OVERALL RESULTS)",
        R"(\x)", "", "", "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  std::vector<std::string> texts(18);
  kgwexs(route, unit, machf, 0, 1, LMMRES, counts, minfig, texts, LMMFIG, figs, 1, levs, 1, "ov",
         errmes);
  if (failed(errmes)) return peret(me);
  ovtog(route, unit, R"(\n (The summary above covers %s.)\n)", R"(\x)", R"(\x)",
        (xacop || autoacc != 0) ? "the XAC-retained variables" : "all endogenous variables", "",
        "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  // Case "v" reads only the second set of counts, so levs in the first place is just a filler.
  kgface("end", "v", nmstsl, autoacc, 0, nsubint, LMMFIG, levs, levs, errmes);
  if (failed(errmes)) return peret(me);
  ovtog(route, unit, " END OF ACCURACY SUMMARY FOR OVERALL RESULTS", R"(\n)" + std::string(54, '-'),
        R"(\x)", "", "", "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) peret(me);
}

// Lists the components that kgcrmv marked in mvsint, with the heading printed once, before the
// first of them.
void kgwmve(std::int32_t numbvc, std::span<const std::string> /*bvcnam*/,
            std::span<const std::int32_t> bvcncp, std::int32_t /*dimmv*/, std::int32_t tbcol,
            std::span<const std::int32_t> mvsint, std::string& errmes) {
  constexpr std::string_view me = "KGWMVE";
  if (tbcol < 1) return;
  bool any = false;
  for (std::int64_t s = 1; s <= tbcol; ++s) {
    const std::int32_t k = mvsint[static_cast<std::size_t>(s - 1)];
    if (k <= 0) continue;
    if (!any) {
      ovto2(R"(\%\%WARNING. One or more convergence problems have %s;)",
            R"(\n search for '\%\%Convergence problem' in your log %s.)", "been reported",
            "file to see them", 0, 0, errmes);
      if (failed(errmes)) return peret(me);
      any = true;
    }
    std::string name;
    if (!component_name(me, s, numbvc, bvcncp, name, errmes)) return;
    ovto1(R"( \%\% %t in subinterval number %i.)", name, k, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Set only once the list is complete, and left in errmes for the caller as a warning text.
  if (any) errmes = "W-Convergence problems";
}
