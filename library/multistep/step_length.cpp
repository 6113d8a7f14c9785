// The flags of what a run does, and the switch between the approximate and the accurate
// complementarity run with the lengths of redone steps.
#include "multistep/step_length.h"

#include <algorithm>

#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "multistep/complementarity_state.h"
#include "utilities/fixed_text.h"

namespace {

// The accurate run's settings, kept by the "approx" call of the first subinterval.
struct AccurateSettings {
  // Filled from the arguments of kgcppr: nstep is the sum of the step counts, nmstp0 the
  // subintervals, extra0 the extrapolation flag, dowr0 and dods0 the writes and displays flags.
  std::int32_t nstep = 0, nmstp0 = 0, extra0 = 0, dowr0 = 0, dods0 = 0;
};
// State that lasts between calls of kgcppr. An "approx" call with nsubent 1 must come first, since
// "accurate" and the later "approx" calls read what it left here; until then every field is zero.
AccurateSettings saved;

// Options count from 1, so option k sits at index k - 1. A list too short to hold the option reads
// as off.
bool debug_on(std::span<const std::int32_t> debg, std::size_t k) {
  return debg.size() >= k && debg[k - 1] != 0;
}

// A part done at the end of a step this close to the whole run is the whole run.
constexpr double whole_run = 0.9999995;

// Cuts a step that would pass the end of the run, and rounds an end just short of it.
void end_of_step(double done, double& length, double& next) {
  // With done 0.75 and length 0.5 the end would be 1.25, so length becomes 0.25 and next exactly
  // 1.
  next = length + done;
  if (next > 1.0) {
    length = 1.0 - done;
    next = 1.0;
  } else if (next >= whole_run) {
    // Only the end is rounded here; length keeps its value, so done + length may stay a hair below
    // next.
    next = 1.0;
  }
}

}  // namespace

void kgpop(std::int32_t& doeq, std::int32_t& dods, std::int32_t& dowr, std::int32_t& dosim,
           std::int32_t& doupd, std::int32_t& doas, std::int32_t hascp, std::int32_t neq,
           std::int32_t nds, std::int32_t nwr, std::int32_t nsm, std::int32_t nud, char eaa,
           std::int32_t& dofupd, std::int32_t& echo, std::int32_t& neweqf, std::int32_t nas,
           std::int32_t ndisp, std::int32_t ndisp0, std::int32_t& disps, std::int32_t nwrnow,
           std::int32_t nwr0, std::int32_t& writs, std::int32_t nasnow, std::int32_t nas0,
           std::int32_t& assrs, std::int32_t numtr, std::string& errmes) {
  // disps, writs and assrs are running totals carried from call to call. Each grows by the current
  // count less the earlier one: disps 2, ndisp 5 and ndisp0 3 give 4. A nonzero nds, nwr or nas
  // sets its total back to zero.
  disps = nds == 0 ? disps + ndisp - ndisp0 : 0;
  dods = disps > 0 ? 1 : 0;
  if (nwr != 0) {
    dowr = 0;
    writs = 0;
  } else {
    writs = writs + nwrnow - nwr0;
    // A positive numtr turns the writes on even when none are counted, but a nonzero nwr still
    // wins.
    dowr = (writs > 0 || numtr > 0) ? 1 : 0;
  }
  assrs = nas == 0 ? assrs + nasnow - nas0 : 0;
  doas = assrs > 0 ? 1 : 0;
  // Without equations there is nothing to simulate or update, so those flags are all cleared
  // whatever the caller asked for. neweqf keeps its value here.
  if (doeq == 0 || neq != 0) {
    doeq = 0;
    dosim = 0;
    doupd = 0;
    dofupd = 0;
    echo = eaa != 'n' ? 1 : 0;
  } else if (dosim != 0 && nsm == 0) {
    if (doupd != 0) {
      dofupd = nud == 0 ? 1 : 0;
    } else {
      doupd = 0;
      dofupd = 0;
    }
    // In a simulation the echo must be asked for with 'y'; in the other two branches anything but
    // 'n' gives it.
    echo = eaa == 'y' ? 1 : 0;
    // Tested after dofupd is settled, because either a zero doupd or a nonzero nud can have turned
    // the final updates off.
    if (hascp != 0 && dofupd == 0) {
      ovtog('t', 0, R"(\n \%\% You must do final updates for models containing %t.)",
            R"(\n   [Remove "nud = yes ;" from %t.])", R"(\x)", "Complementarity statements",
            "your Command file if it is there", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("KGPOP", errmes);
      return raise_error("KGPOP", "E-Must do final updates when are complementarities", errmes);
    }
  } else {
    // Reached with equations wanted but no simulation, either because dosim was zero or because
    // nsm cancelled it. This is the one branch that sets neweqf.
    dosim = 0;
    if (doupd != 0 && nsm == 0) {
      dofupd = nud == 0 ? 1 : 0;
    } else {
      doupd = 0;
      dofupd = 0;
    }
    echo = eaa != 'n' ? 1 : 0;
    neweqf = 1;
  }
}

void kgcppr(std::string_view which, std::int32_t nstapx, std::int32_t noacc, std::string& method,
            std::int32_t /*unused5*/, std::int32_t& nmstsl, std::int32_t /*unused7*/,
            std::span<std::int32_t> steps, std::int32_t& nsubint, std::int32_t& extrap,
            std::int32_t& autoacc, std::int32_t& neweqf, std::int32_t dws, std::int32_t tws,
            std::int32_t& dowr, std::int32_t& dods, std::int32_t dolevl, std::int32_t oldeq,
            std::int32_t nsubent, std::string& errmes) {
  constexpr const char* me = "KGCPPR";
  constexpr const char* why = "   when model contains complementarities";
  const std::string w = trim(which);
  if (w == "approx") {
    if (nsubent == 1) {
      // Both refusals come before anything is saved or changed, so a rejected run leaves the
      // settings as they were. They are tested only in the first subinterval.
      if (oldeq != 0) {
        ovtog('t', 0, R"(\n \%\% Cannot use existing Equations and BCV file\n%t.)", R"(\x)",
              R"(\x)", why, "", "", 0, 0, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E-Using old Eq/BCV not allowed with complementarities", errmes);
      }
      if (dolevl == 0) {
        ovtog('t', 0, R"(\n \%\% You must calculate levels results \n%s.)",
              R"(\n  Remove "levels results = no ;" statement from CMF file.)", R"(\x)", why, "",
              "", 0, 0, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return peret(me, errmes);
        return raise_error(me, "E-Ignoring levels results not allowed with complementarities",
                           errmes);
      }
      // The sum covers the nmstsl separate calculations: steps 2, 4, 6 give 12. It must be taken
      // before nmstsl and steps[0] are overwritten below.
      saved.nstep = 0;
      for (std::int32_t k = 1; k <= nmstsl && k <= static_cast<std::int32_t>(steps.size()); ++k)
        saved.nstep += steps[static_cast<std::size_t>(k - 1)];
      saved.nmstp0 = nsubint;
      saved.extra0 = extrap;
      saved.dowr0 = dowr;
      saved.dods0 = dods;
    }
    method = pad("euler", 6);
    nmstsl = 1;
    // A nonzero noacc means no accurate run follows, so the subintervals and the writes and
    // displays flags are left alone.
    if (noacc == 0) nsubint = 1;
    extrap = 0;
    // A positive nstapx is used as given; otherwise the saved total is, 12 in the example above.
    // steps must have at least one element.
    steps[0] = nstapx > 0 ? nstapx : saved.nstep;
    autoacc = 0;
    // With an accurate run to follow, tws keeps the writes on in the approximate run and dws keeps
    // the displays on; a zero switch clears its flag. "accurate" later puts both back.
    if (tws != 0) {
      if (dws == 0 && noacc == 0) dods = 0;
    } else if (noacc == 0) {
      dowr = 0;
      if (dws == 0) dods = 0;
    }
    ovtog('t', 0, R"(\n ===> Beginning approximate %t run (%i-step Euler).)", R"(\x)", R"(\x)",
          "complementarity", "", "", steps[0], 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  if (w == "accurate") {
    // The method, the number of calculations and their step counts come from the stored run
    // records, not from saved, which holds only the step total.
    method = cpch1;
    nmstsl = cpin1_nmstsl();
    nsubint = saved.nmstp0;
    const std::int32_t n = std::min<std::int32_t>(nmstsl, 3);
    // Up to three step counts are read from places 2, 3 and 4 of the record, hence k + 1.
    for (std::int32_t k = 1; k <= n && k <= static_cast<std::int32_t>(steps.size()); ++k)
      steps[static_cast<std::size_t>(k - 1)] = cpin1(static_cast<std::size_t>(k + 1));
    autoacc = AUTAC0();
    extrap = saved.extra0;
    dowr = saved.dowr0;
    dods = saved.dods0;
    neweqf = 0;
    ovto(R"(\n ===> Beginning accurate complementarity calculation.\n)", errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  return raise_internal(me, "E-Unexpected WHICH", errmes);
}

void kgcprs(std::int32_t redo, std::int32_t& longer, std::int32_t noacc, std::int32_t /*unused4*/,
            std::int32_t& wfile, double& cpslen, double& cpdone, double& cpnext, double nomlen,
            double& cpfrac, float minfrac, std::int32_t ewkrew, std::int32_t& ewkcnt,
            std::int32_t ewkunit, std::int32_t /*ndebg*/, std::span<const std::int32_t> debg,
            std::string& errmes) {
  constexpr const char* me = "KGCPRS";
  if (redo == 0) {
    longer = 0;
    cpdone = cpdone + cpslen;
    // At the end of the run cpslen, cpnext and the last length stay as they are, since no step
    // follows.
    if (cpdone >= 1.0) return;
    // The length just done must be kept before cpslen goes back to the nominal length.
    cpdbl3_last_length() = cpslen;
    cpslen = nomlen;
    end_of_step(cpdone, cpslen, cpnext);
    return;
  }
  const double c = cpslen, d = cpfrac;
  double f = 0.0;
  if (longer != 0) {
    // Shorter steps grow faster, so that a tiny redone step soon reaches the change.
    if (c >= 0.001f) {
      f = c * 1.01f;
    } else if (c >= 0.0001f) {
      f = c * 1.08f;
    } else if (c >= 0.00001f) {
      f = c * 1.15f;
    } else {
      f = c * 1.3f;
    }
    // Debug option 190: no smallest fraction for the next step length.
  } else if (debug_on(debg, 190)) {
    f = c * d;
  } else {
    const float df = static_cast<float>(d);
    // The larger fraction wins, so one redo cannot shrink the step too far: length 0.1, cpfrac 0.1
    // and minfrac 0.25 give 0.025.
    f = c * (minfrac > df ? minfrac : df);
  }
  // This may cut f, so cpslen and cpfrac are set only afterwards, from the length really used.
  end_of_step(cpdone, f, cpnext);
  cpslen = f;
  // When lengthening, the ratio multiplies the old fraction, which keeps it relative to the length
  // before the shortening. After 0.1 was cut to 0.025 (fraction 0.25), growth to 0.02525 gives
  // 0.2525.
  cpfrac = longer != 0 ? f / c * d : f / c;
  ovto(R"(\n (Redoing this step to change state more gradually.))", errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovtog('t', 0, " Have completed %r of the approximate run so far.",
        R"(\n Will have done %r by the end of this (redone) step.\n)", R"(\x)", "", "", "", 0, 0,
        static_cast<float>(cpdone), static_cast<float>(cpnext), errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Debug option 188: report the new step length.
  if (debug_on(debg, 188)) {
    ovtog('t', 0, "  [CPSLEN=%r.]", R"(\x)", R"(\x)", "", "", "", 0, 0,
          static_cast<float>(cpslen), 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // The count and the file position go back together, so that the redone step starts its records
  // afresh.
  if (ewkrew != 0) {
    ewkcnt = 0;
    ovrew(ewkunit, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (noacc != 0) wfile = 0;
}
