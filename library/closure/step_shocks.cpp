// The shock part of each step.
#include "closure/step_shocks.h"

#include <algorithm>
#include <vector>

#include "closure/closure_records.h"
#include "closure/right_hand_sides.h"
#include "closure/shock_partition.h"
#include "closure/shock_work.h"
#include "closure/subtotals.h"
#include "messages/messages.h"
#include "solve/newton_shock.h"
#include "tables/solution_stores.h"
#include "utilities/fixed_text.h"

namespace {

// The arguments of kgpshk and kgnwsh that stay the same during one call of kgprs or kgsim1. The
// calculation number and its step count are left out because they change from call to call, and so
// is the shock array, which is overwritten each time. The spans and string views own nothing, so a
// Partition must not outlive the call that built it.
struct Partition {
  std::int32_t punit, kstep, pass, ksint, nsub, numcvc;
  std::span<const std::int32_t> shcomp;
  std::span<const std::string> cvctp;
  std::int32_t mmshk, tshock;
  std::int32_t nmstsl;
  // Step counts by calculation, counted from 1: calculation 2 uses mstsl[1].
  std::span<const std::int32_t> mstsl;
  std::string_view method;
  NamesIn cvcnam;
  std::int32_t autoacc;
  double s, l;
  std::span<const std::int32_t> debg;
};

// The whole shocks read back and turned into the step shocks of calculation calc by the Newton
// letter of the pass. The first steps of calculations 2 and 3 are only partitioned (newton_shock
// false): the Newton variable's shock belongs to the current calculation alone.
void form_step_shocks(const Partition& p, std::int32_t swkunit, std::string_view header,
                      char newton, std::int32_t nstep, std::int32_t calc, std::span<float> shock,
                      std::string_view name, std::string& errmes, bool newton_shock = true) {
  // kgpshk works in place, so each calculation must start from the whole shocks again. Without
  // this read, calculation 2 would divide shocks already divided for calculation 1.
  kgrdsk(swkunit, header, p.mmshk, shock, errmes);
  if (failed(errmes)) return peret(name);
  // Letters u and c divide the shocks; with any other letter they stay whole at this point.
  if (newton == 'u' || newton == 'c') {
    kgpshk(p.punit, p.kstep, p.pass, nstep, p.ksint, p.nsub, p.numcvc, p.shcomp, p.cvctp, p.mmshk,
           p.tshock, shock, p.nmstsl, p.mstsl, calc, p.method, p.cvcnam, p.autoacc, p.s, p.l, 400,
           p.debg, errmes);
    if (failed(errmes)) return peret(name);
  }
  // Comes after the division, so that the Newton shock is not divided itself. Letter c adds it to
  // the step shocks, while n asks for it alone.
  if (newton_shock && (newton == 'c' || newton == 'n')) {
    kgnwsh(newton == 'c' ? "add" : "only", p.numcvc, p.cvcnam, p.shcomp, p.mmshk, p.tshock, shock,
           errmes);
    if (failed(errmes)) return peret(name);
  }
}

// The step shock of every shocked column into x (0 elsewhere); the columns walked are checked.
void copy_to_columns(std::int32_t numcvc, std::span<const std::int32_t> cvcncp,
                     std::span<const std::int32_t> shcomp, std::span<const std::int32_t> shlst,
                     std::span<const float> shock, std::int32_t totcol, std::span<float> x,
                     std::string_view code, std::string& errmes) {
  std::fill(x.begin(), x.begin() + totcol, 0.0f);
  // Three positions advance at different rates: col by all components of a variable, pos by its
  // shocked ones, and listpos only by those of partly shocked variables. With component counts 3,
  // 2, shocked counts 2, 2, list 1, 3 and shocks 5, 6, 7, 8, x becomes 5, 0, 6, 7, 8.
  std::int64_t col = 0, listpos = 0, pos = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t nc = cvcncp[static_cast<std::size_t>(v - 1)];
    const std::int32_t cnt = shcomp[static_cast<std::size_t>(v - 1)];
    for (std::int32_t j = 1; j <= cnt; ++j) {
      // A fully shocked variable has no entries in shlst, so its components are simply numbered 1
      // to nc.
      const std::int32_t k =
          cnt == nc ? j : shlst[static_cast<std::size_t>(listpos + j - 1)];
      x[static_cast<std::size_t>(col + k - 1)] = shock[static_cast<std::size_t>(pos + j - 1)];
    }
    // Moving on for a fully shocked variable too would make every later variable read the wrong
    // list entries.
    if (cnt != nc) listpos += cnt;
    pos += cnt;
    col += nc;
  }
  tsteqi(static_cast<std::int32_t>(col), totcol, code, errmes);
  if (failed(errmes)) return peret("KGPRS");
}

}  // namespace

// Prepares a step for the right-hand sides: the step shocks go by column into xshock, the shock
// sets into shenv, and the solution stores are cleared. On the first pass of calculation 1 the
// first steps of calculations 2 and 3 are prepared too. shock is only working space here and may
// end up holding the step of calculation 2 or 3, so the current step has to be taken from xshock.
void kgprs(std::int32_t totrow, std::int32_t totcol, std::int32_t swkunit, std::int32_t punit,
           std::int32_t kstep, std::int32_t pass, std::int32_t nstep, std::int32_t ksint,
           std::int32_t nsub, std::int32_t nmstsl, std::span<const std::int32_t> mstsl,
           std::int32_t kmstsl, std::string_view method, std::int32_t numcvc,
           std::span<const std::int32_t> cvcncp, std::span<const std::string> cvctp,
           NamesIn cvcnam, std::int32_t mmlist, std::span<const std::int32_t> excmp,
           std::span<const std::int32_t> exlst, std::span<const std::int32_t> endcmp,
           std::span<const std::int32_t> shcomp, std::span<const std::int32_t> shlst,
           std::int32_t mmshk, std::int32_t tshock, std::span<float> shock, std::int32_t mmnrow,
           std::span<float> cumcol, std::int32_t dim1, std::int32_t /*dmstsl*/,
           std::span<float> mstsol, std::int32_t mmncol, std::string& shenv,
           std::span<float> xshock, std::span<std::int32_t> lhsmap, std::span<float> xshoc2,
           std::span<float> xshoc3, std::int32_t numvc, std::span<const std::string> vcstat,
           std::span<std::string> smnd, char newton, std::int32_t autoacc, double s, double l,
           std::int32_t /*ndebg*/, std::span<const std::int32_t> debg, std::int32_t mmsbt,
           std::int32_t nsubto, std::int32_t sbtunit, std::span<std::int32_t> sblist,
           std::span<std::int32_t> sbcomp, std::string& sbdesc, std::int32_t& tsubli,
           std::int32_t flag1, std::int32_t flag2, std::string& errmes) {
  // kgwswk writes the shocks twice, and the accurate complementarity run reads the second copy.
  const std::string_view header = CPACCURATE() != 0 ? "SHCI" : "SHOC";
  // The echo setting is saved so that it can be switched off for this routine; each exit after
  // this point has to go through restore or fail.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  if (failed(errmes)) return peret("KGPRS");
  // After a failure, errors from putting the setting back go into a separate string, so the first
  // message survives. Otherwise they are reported through errmes.
  auto restore = [&]() {
    std::string quiet;
    ovseha(trim(eha), failed(errmes) ? static_cast<std::string&>(quiet) : errmes);
  };
  // For failures in calls that have not yet put KGPRS in the traceback; using it after
  // form_step_shocks or copy_to_columns would name the routine twice.
  auto fail = [&]() {
    restore();
    peret("KGPRS");
  };
  // The steps of this routine that fail name it in the traceback themselves; after them the
  // echo setting is only put back.
  tstlei(totcol, mmncol, "E 1 123", errmes);
  if (failed(errmes)) return fail();
  tstlei(totrow, mmnrow, "E 1 134", errmes);
  if (failed(errmes)) return fail();
  // When both flags are 0, only the maps of shocked columns are built; shocks, stores and marks
  // stay as they are.
  const bool forming = flag1 != 0 || flag2 != 0;
  const bool first = pass == 1 && kmstsl == 1;
  const Partition part{punit,  kstep, pass,   ksint,  nsub,    numcvc, shcomp, cvctp, mmshk,
                       tshock, nmstsl, mstsl, method, cvcnam, autoacc, s,      l,     debg};
  if (forming) {
    std::fill(xshock.begin(), xshock.begin() + totcol, 0.0f);
    if (first) {
      // Both are cleared because the loop over later calculations may not reach them: with two
      // calculations xshoc3 stays 0, with one both do.
      std::fill(xshoc2.begin(), xshoc2.begin() + totcol, 0.0f);
      std::fill(xshoc3.begin(), xshoc3.begin() + totcol, 0.0f);
    }
    form_step_shocks(part, swkunit, header, newton, nstep, kmstsl, shock, "KGPRS", errmes);
    if (failed(errmes)) return restore();
  }
  // Also done when no shocks are formed. Set 1 stands for all the shocks and the subtotals follow,
  // which makes nsubto + 1 sets.
  kgprsm(totcol, numcvc, cvcncp, mmlist, excmp, exlst, shcomp, shlst, mmncol, nsubto + 1, shenv,
         lhsmap, errmes);
  if (failed(errmes)) return restore();
  if (forming) {
    // Must come before the loop over calculations 2 and 3, which reuses shock.
    copy_to_columns(numcvc, cvcncp, shcomp, shlst, shock, totcol, xshock, "E 1 345", errmes);
    if (failed(errmes)) return restore();
  }
  if (nsubto > 0) {
    std::string iomsg;
    // The subtotal records are read in order from the first, so the unit has to be at its start.
    ovrew(sbtunit, errmes);
    if (failed(errmes)) return fail();
    for (std::int32_t j = 1; j <= nsubto; ++j) {
      // Each read replaces sbdesc, sbcomp, sblist and tsubli, so kgprss must use them before the
      // next one. Subtotal j becomes set j + 1.
      sbtrdd(sbtunit, j, sbdesc, numcvc, sbcomp, tsubli, sblist, errmes);
      if (failed(errmes)) return restore();
      kgprss(j + 1, totcol, numcvc, cvcncp, sbcomp, sblist, mmncol, shenv, errmes);
      if (failed(errmes)) return restore();
    }
  }
  if (forming) {
    if (first) {
      // At most calculations 2 and 3 exist here; with nmstsl equal to 1 the loop does not run.
      for (std::int32_t c = 2; c <= 3 && c <= nmstsl; ++c) {
        form_step_shocks(part, swkunit, header, newton, mstsl[static_cast<std::size_t>(c - 1)], c,
                         shock, "KGPRS", errmes, false);
        if (failed(errmes)) return restore();
        copy_to_columns(numcvc, cvcncp, shcomp, shlst, shock, totcol, c == 2 ? xshoc2 : xshoc3,
                        c == 2 ? "E 1 355" : "E 1 365", errmes);
        if (failed(errmes)) return restore();
        // mstsol is laid out by row, then set, then calculation, with room for mmsbt + 1 sets even
        // if fewer are used. With dim1 10 and mmsbt 2, row 1 of set 1 in calculation 2 is at (1 *
        // 3 + 0) * 10 = 30.
        for (std::int32_t m = 1; m <= nsubto + 1; ++m)
          for (std::int32_t r = 1; r <= totrow; ++r)
            mstsol[static_cast<std::size_t>((static_cast<std::int64_t>(c - 1) * (mmsbt + 1) + (m - 1)) * dim1 + r - 1)] = 0.0f;
      }
    }
    // The sets of cumcol are mmnrow apart, not dim1 as in mstsol.
    for (std::int32_t m = 1; m <= nsubto + 1; ++m)
      for (std::int32_t r = 1; r <= totrow; ++r)
        cumcol[static_cast<std::size_t>(static_cast<std::int64_t>(m - 1) * mmnrow + r - 1)] = 0.0f;
    if (first && ksint == 1) {
      // v counts only the variables with status c, since endcmp and shcomp are numbered by
      // condensed variable. With statuses c, s, c the third variable uses entry 2.
      std::int32_t v = 0;
      for (std::int32_t w = 1; w <= numvc; ++w) {
        std::string& mark = smnd[static_cast<std::size_t>(w - 1)];
        mark = "n";
        if (trim(vcstat[static_cast<std::size_t>(w - 1)]) != "c") continue;
        ++v;
        // A variable is marked y if it has an endcmp or shcomp count above 0; the others keep n.
        if (v <= numcvc && (endcmp[static_cast<std::size_t>(v - 1)] > 0 || shcomp[static_cast<std::size_t>(v - 1)] > 0))
          mark = "y";
      }
    }
  }
  restore();
  if (failed(errmes)) return peret("KGPRS");
}

// Builds the right-hand sides from the step shocks: the current calculation goes to cumcol, the
// first steps of calculations 2 and 3 to mstsol. It reads the whole shocks again instead of
// relying on what kgprs left in shock. With subtotals it also needs shenv already filled.
void kgsim1(std::int32_t fmrhsc, std::int32_t redo, std::int32_t kstep, std::int32_t pass,
            std::int32_t kmstsl, std::int32_t nmstsl, std::int32_t /*dmstsl*/,
            std::span<const std::int32_t> mstsl, std::int32_t nstep, std::int32_t ksint,
            std::int32_t nsub, std::int32_t numcvc, std::span<const std::string> cvctp,
            NamesIn cvcnam, std::string_view method, std::span<const std::int32_t> cvcncp,
            std::int32_t swkunit, std::int32_t punit, std::int32_t mmshk, std::int32_t mmcomp,
            char newton, std::int32_t /*unused*/, std::int32_t autoacc, double s, double l,
            std::int32_t /*ndebg*/, std::span<const std::int32_t> debg, std::int32_t /*mmnz*/,
            std::int32_t /*mmnz1*/, std::int32_t mmncol, std::int32_t /*mbncol*/,
            std::int32_t totcol, std::int32_t mmnrow, std::int32_t totrow,
            std::span<const float> eqcoef, std::span<const std::int32_t> eqrow,
            std::span<const std::int32_t> colptr, std::int32_t mmlist, std::int32_t tshock,
            std::span<float> shock, std::span<const std::int32_t> shcomp, std::int32_t tshlst,
            std::span<const std::int32_t> shlst, std::span<float> cumcol, std::span<float> mstsol,
            std::int32_t mmsbt, std::int32_t nsubto, std::int32_t /*sbtunit*/,
            std::span<const std::int32_t> /*sbcomp*/, std::span<const std::int32_t> /*sblist*/,
            std::string_view /*sbdesc*/, std::string_view shenv, std::string& errmes) {
  // Debug option 135: pause before the right-hand sides are built.
  if (debg[134] != 0) {
    ovto("Calling KGSIM1. C/R to continue", errmes);
    std::string line(80, ' ');
    if (!failed(errmes)) ovincs(line, errmes);
    if (failed(errmes)) return peret("KGSIM1");
  }
  std::vector<std::int32_t> work1, work2;
  try {
    // At least one element is allocated, even if mmcomp is 0.
    work1.assign(static_cast<std::size_t>(std::max(mmcomp, 1)), 0);
    work2.assign(static_cast<std::size_t>(std::max(mmcomp, 1)), 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret("KGSIM1");
  }
  const bool first = pass == 1 && kmstsl == 1;
  // If fmrhsc is nonzero, work is done only for a redo on the first pass of calculation 1.
  // Whenever later is true, current is true as well.
  const bool current = fmrhsc == 0 || (redo != 0 && first);
  const bool later = first && (fmrhsc == 0 || redo != 0);
  const std::string_view header = CPACCURATE() != 0 ? "SHCI" : "SHOC";
  const Partition part{punit,  kstep, pass,   ksint,  nsub,    numcvc, shcomp, cvctp, mmshk,
                       tshock, nmstsl, mstsl, method, cvcnam, autoacc, s,      l,     debg};
  const std::int32_t dim1 = dvinc5::DIM1_MSTSOL;
  // calc selects the place of the result, and 1 means cumcol whichever calculation is current.
  auto form = [&](std::int32_t calc) {
    // Without subtotals one right-hand side is built directly from the shock list. For calc 3 with
    // mmsbt 2 and dim1 100 it starts at 2 * 3 * 100 = 600 in mstsol.
    if (nsubto == 0) {
      std::span<float> rhs =
          calc == 1 ? cumcol.subspan(0, static_cast<std::size_t>(totrow))
                    : mstsol.subspan(static_cast<std::size_t>(static_cast<std::int64_t>(calc - 1) * (mmsbt + 1) * dim1),
                                     static_cast<std::size_t>(totrow));
      std::int32_t used = 0;
      pncirh(numcvc, cvcncp, totrow, shcomp, tshlst, mmlist, shlst, mmshk, shock, eqcoef, eqrow,
             colptr, mmnrow, rhs, used, mmcomp, work1, work2, errmes);
      if (failed(errmes)) return peret("KGSIM1");
      return;
    }
    // Each set, the whole shocks first, gets its own right-hand side, with shenv telling the sets
    // apart.
    for (std::int32_t m = 1; m <= nsubto + 1; ++m)
      kgstrh(mmshk, shock, mmnrow, totrow, mmncol, totcol, dim1, mmsbt, m, shenv, calc, eqrow,
             eqcoef, colptr, cumcol, mstsol);
  };
  if (current) {
    form_step_shocks(part, swkunit, header, newton, nstep, kmstsl, shock, "KGSIM1", errmes);
    if (failed(errmes)) return;
    // Has to run before the loop below puts the shocks of another calculation into shock.
    form(1);
    if (failed(errmes)) return;
  }
  if (later) {
    for (std::int32_t c = 2; c <= 3 && c <= nmstsl; ++c) {
      // Letters u and c start again from the whole shocks; with other letters shock keeps what the
      // current calculation left there.
      if (newton == 'u' || newton == 'c') {
        kgrdsk(swkunit, header, mmshk, shock, errmes);
        if (failed(errmes)) return peret("KGSIM1");
        kgpshk(punit, kstep, pass, mstsl[static_cast<std::size_t>(c - 1)], ksint, nsub, numcvc,
               shcomp, cvctp, mmshk, tshock, shock, nmstsl, mstsl, c, method, cvcnam, autoacc, s,
               l, 400, debg, errmes);
        if (failed(errmes)) return peret("KGSIM1");
        // Letter c with more than one calculation ends here, when the current right-hand side has
        // already been built.
        if (newton == 'c') return raise_internal("KGSIM1", "E-NEWTAN should not be c here", errmes);
      }
      form(c);
      if (failed(errmes)) return;
    }
  }
}
