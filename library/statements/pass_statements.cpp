// Which reads, formulas, writes and displays run in this pass: the needs of the pass marked
// first, then the statement list swept backwards so that every statement that gives values to
// a needed coefficient is chosen and the coefficients it uses become needed in turn.
#include "statements/pass_statements.h"

#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "statements/arith_report.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "text/labelled_output.h"

namespace {

// Two sets of flags carry the whole decision: DOIG, one per statement, and CSCALC, one per
// coefficient. The entry routine clears both, marks the first needs in CSCALC and hands over to
// Sweep, which chooses statements and marks what they use. Reads that share a second entry are
// then drawn in together. In the preliminary pass and post-simulation pass 2, assertions and
// writes are settled afterwards from the marks, and the sweep is repeated while that turns a flag
// on. Marks are only added during sweeping, never removed.
constexpr std::string_view kMe = "KGRFTD";

// The state of one choice of statements. It refers to the caller's settings and error text, so it
// must not outlive the call. The pass flags and start must be filled before the first sweep.
struct Sweep {
  Sweep(const PassSettings& settings, std::string& e) : s(settings), errmes(e) {}
  const PassSettings& s;
  std::string& errmes;
  bool prelim = false, first = false, ps1 = false, ps2 = false, ps3 = false;
  // Once set this stays set, also over repeated sweeps, so it affects random formulas met after
  // the one that set it.
  bool random_on = false;
  std::vector<std::int64_t> start;  // position before each statement's entries

  // Passes 2 and 3 look only at statements marked "y" in IGRAVERAZ; all other passes, pass 1
  // included, look only at the rest.
  bool takes_part(std::int32_t ig) const {
    const bool post = dvinc5::IGRAVERAZ(ig) == "y";
    return (ps2 || ps3) ? post : !post;
  }
  // Special codes such as -1 and -100 stand where a coefficient number is expected, so numbers
  // outside 1 to NUMCS count as unmarked, and marking them does nothing.
  bool marked(std::int32_t c) const { return c >= 1 && c <= dvinc1::NUMCS && dvinc1::CSCALC(c) == "y"; }
  void mark(std::int32_t c) {
    if (c >= 1 && c <= dvinc1::NUMCS) dvinc1::CSCALC(c) = "y";
  }
  // k counts from 1 within the statement. If the first statement has 3 entries, start[2] is 3 and
  // entry(2, 1) is CSRIG(4).
  std::int32_t entry(std::int32_t ig, std::int32_t k) const { return dvinc5::CSRIG(start[ig] + k); }
  bool is_mapping(std::int32_t c) const {
    return c >= 1 && c <= dvinc1::NUMCS && dvinc1::CSMPDM(c) > 0 && dvinc1::CSMPCD(c) > 0;
  }
  // Always gives false, which makes decide and then sweep stop at once.
  bool fail_internal(std::string_view text) { return raise_internal(kMe, text, errmes), false; }

  // One decision of the backward sweep.
  bool decide(std::int32_t ig, std::int32_t writes_upto) {
    const std::string kind = dvinc5::IGTP(ig).substr(0, 2);
    const std::int32_t n = dvinc5::NCSRIG(ig);
    const std::int32_t c = n >= 1 ? entry(ig, 1) : 0;
    const bool extra = ig > s.nigmdl;
    auto& doig = dvinc5::DOIG(ig);
    if (kind == "ds" || kind == "wr") {
      tsteqi(n, 1, "E 1 110", errmes);
      if (failed(errmes)) return peret(kMe), false;
      const bool ds = kind == "ds";
      // Extra statements, numbered above nigmdl, need only the general switch; the model's own
      // need the model's switch as well.
      const bool enabled = ds ? (s.runds && (extra || s.mdlds)) : (s.dowr && (extra || s.mdlwr));
      if (!prelim && !ps1 && !ps2 && enabled &&
          (ps3 || first || (ds ? s.allstds : s.allstwr) ||
           (s.accurate_cp_run && !s.accurate_cp_done)))
        doig = "y";
      // The flag can also be "y" from late_choices in an earlier round, so the marking depends on
      // the flag and not on the test above.
      if (doig == "y" && c > 0) {
        if (ds) {
          mark(c);
        } else {
          // WRVLTP is indexed by write number, not statement number, hence the running count. Only
          // type c needs its coefficient computed; type v marks nothing.
          const std::string tp = dvinc5::WRVLTP(writes_upto);
          if (tp == "c")
            mark(c);
          else if (tp != "v")
            return fail_internal("E-Expect WRVLTP to be c or v");
        }
      }
      return true;
    }
    if (kind == "zd") {
      if (n > 1) return fail_internal("E-NCSIV/zd problem");
      if (n == 1) mark(c);
      return true;
    }
    if (kind == "st") {
      if ((prelim && dvinc5::IGRAVERAZ(ig) == "n") || ps2)
        for (std::int32_t k = 1; k <= n; ++k) mark(entry(ig, k));
      return true;
    }
    if (kind == "rd") {
      const bool post = dvinc5::IGRAVERAZ(ig) == "y";
      // Reads of mappings are chosen by the pass alone, whether or not anything has marked the
      // mapping.
      if (is_mapping(c)) {
        if (((first || prelim) && !post) || ps2 || ps3) doig = "y";
      } else if (s.doalli != 0 || marked(c) || ps1 || ps3 ||
                 (prelim && n == 2 && entry(ig, 2) == -1)) {
        doig = "y";
      }
      // A read chosen for another reason than need still marks its coefficient, so that earlier
      // statements giving values to the same coefficient are chosen too.
      if (doig == "y") mark(c);
      return true;
    }
    if (kind == "fm") {
      const bool post = dvinc5::IGRAVERAZ(ig) == "y";
      bool chosen = false, by_need = false;
      // The first entry selects the rule: -1 is tied to particular passes, -100 is an assertion,
      // and a positive number is the coefficient computed. Any other value below 1 is an internal
      // error.
      if (c == -1) {
        chosen = post ? ps2 : ((kgprei_has_prelim() != 0 && prelim) || (kgprei_has_prelim() == 0 && first));
        by_need = chosen;
      } else if (c == -100) {
        chosen = s.runas && !prelim && !ps2;
      } else if (c < 1) {
        return fail_internal("E-Unexpected CSNO here");
      } else if (is_mapping(c)) {
        chosen = ((first || prelim) && !post) || ps2 || ps3;
      } else {
        by_need = marked(c);
        chosen = s.doalli != 0 || by_need;
      }
      const std::int32_t fno = dvinc5::IGTBN(ig);
      const bool random = fno >= 1 && fno <= dvinc5::FMHASRANDOM.size() &&
                          dvinc5::FMHASRANDOM(fno) == "y";
      // The older release has no random-formula rule.
      if (random && by_need && !ovrelease::older_release) random_on = true;
      // After a needed random formula has been seen, the random formulas reached later in the
      // sweep are chosen even if nothing needs their results, but only in the passes named here.
      if (random_on && random && ((!post && (prelim || first)) || (post && ps2))) chosen = true;
      const std::string ras =
          (fno >= 1 && fno <= dvinc5::FMHASRAS.size()) ? dvinc5::FMHASRAS(fno) : "n";
      if (ras == "y" || ras == "Y") {
        if (n != 7 && n != 8) {
          ovto1(R"(  [NCSIV=%i])", " ", n, errmes);
          return fail_internal("E-Unexpected NCSIV for RAS formula");
        }
        // Three consecutive entries are tested, and one marked is enough to choose the formula.
        // With 8 entries, "y" tests 6, 7 and 8, while the other form tests 5, 6 and 7.
        const std::int32_t top = ras == "y" ? n : n - 1;
        for (std::int32_t k = top - 2; k <= top; ++k)
          if (marked(entry(ig, k))) chosen = true;
      }
      if (ps3 && post && c > 0) chosen = true;
      if (ps1 && c >= 1 && c <= s.nucs) chosen = true;
      if (chosen) doig = "y";
      if (doig == "y") {
        for (std::int32_t k = 2; k <= n; ++k) {
          const std::int32_t e = entry(ig, k);
          // Entries that are not positive cannot be marked; passes 2 and 3 skip them, and
          // elsewhere they are an internal error.
          if (e <= 0) {
            if (ps2 || ps3) continue;
            return fail_internal("E-Expect CSRIG positive except on RaveRazPass3 or 2");
          }
          mark(e);
        }
        if (c > 0) mark(c);
      }
      return true;
    }
    return true;
  }

  bool sweep() {
    // Writes counted up to each statement, worked out forwards because the sweep runs backwards.
    // The kinds rd, wr, fm, wr give 0, 1, 1, 2.
    std::vector<std::int32_t> writes(static_cast<std::size_t>(dvinc5::NUMIG) + 1, 0);
    std::int32_t nw = 0;
    for (std::int32_t ig = 1; ig <= dvinc5::NUMIG; ++ig) {
      if (dvinc5::IGTP(ig).substr(0, 2) == "wr") ++nw;
      writes[static_cast<std::size_t>(ig)] = nw;
    }
    // Going backwards lets a user mark its inputs before their suppliers are judged: if statement
    // 5 uses a coefficient that statement 3 reads, the mark is there when 3 is reached.
    for (std::int32_t ig = dvinc5::NUMIG; ig >= 1; --ig) {
      if (!takes_part(ig)) continue;
      if (!decide(ig, writes[static_cast<std::size_t>(ig)])) return false;
    }
    return true;
  }

  // Two-entry reads with the same second entry are carried out together: one chosen read turns on
  // the others. Only DOIG changes here; the coefficients of the added reads are marked if a
  // further sweep follows.
  void read_groups() {
    if (!prelim && !first) return;
    for (std::int32_t ig = dvinc5::NUMIG; ig >= 1; --ig) {
      if (dvinc5::IGTP(ig).substr(0, 2) != "rd" || dvinc5::NCSRIG(ig) != 2 ||
          dvinc5::DOIG(ig) != "y")
        continue;
      const std::int32_t key = entry(ig, 2);
      // The preliminary pass searches the whole list for partners, the first pass only the
      // statements before ig.
      const std::int32_t last = first && !prelim ? ig - 1 : dvinc5::NUMIG;
      for (std::int32_t j = 1; j <= last; ++j)
        if (j != ig && dvinc5::IGTP(j).substr(0, 2) == "rd" && dvinc5::NCSRIG(j) == 2 &&
            entry(j, 2) == key)
          dvinc5::DOIG(j) = "y";
    }
  }

  // Assertions and writes chosen once the needs are known; true when a flag turned to "y".
  bool late_choices() {
    bool turned = false;
    for (std::int32_t j = 1; j <= dvinc5::NUMIG; ++j) {
      const std::string kind = dvinc5::IGTP(j).substr(0, 2);
      const std::int32_t n = dvinc5::NCSRIG(j);
      const std::string before = dvinc5::DOIG(j);
      if (kind == "fm" && n >= 1 && entry(j, 1) == -100) {
        std::string v = "n";
        if (takes_part(j) && std::string(1, kgbas1::doasch) != "n") {
          v = "y";
          // An assertion is carried out only if every coefficient it uses is marked. Pass 2
          // ignores entries that are not coefficients with CSRAVERAZ "y", so they do not hold it
          // back.
          for (std::int32_t k = 2; k <= n; ++k) {
            const std::int32_t e = entry(j, k);
            if (ps2 && (e <= 0 || e > dvinc1::NUMCS || dvinc1::CSRAVERAZ(e) != "y")) continue;
            if (!marked(e)) v = "n";
          }
        }
        dvinc5::DOIG(j) = v;
      } else if (kind == "wr") {
        if (!takes_part(j) || !s.dowr) {
          dvinc5::DOIG(j) = "n";
        } else {
          const std::int32_t c = n >= 1 ? entry(j, 1) : 0;
          // A write with no positive coefficient keeps the flag that decide left.
          if (c > 0) dvinc5::DOIG(j) = marked(c) ? "y" : "n";
        }
      } else {
        continue;
      }
      if (before != "y" && dvinc5::DOIG(j) == "y") turned = true;
    }
    return turned;
  }
};

}  // namespace

void kgrftd(const PassSettings& s, std::string& errmes) {
  // eha receives the present setting before it is switched off, and the last call hands it back.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (failed(errmes)) return peret(kMe);
  ovseha("off", errmes);
  if (failed(errmes)) return peret(kMe);

  Sweep w(s, errmes);
  w.prelim = PRELIM() != 0;
  // All three counters must be 1, so the first pass happens once in a run and not once per step.
  w.first = s.kstep == 1 && s.kmstsl == 1 && s.ksint == 1;
  w.ps1 = kgraveraz1_pass1() != 0;
  w.ps2 = kgraveraz1_pass2() != 0;
  w.ps3 = kgraveraz1_pass3() != 0;
  if (w.prelim && s.doalli != 0) return raise_internal(kMe, "E-PRELIM/DOALLI problem", errmes);
  for (std::int32_t ig = 1; ig <= dvinc5::NUMIG; ++ig) dvinc5::DOIG(ig) = "n";
  for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c) dvinc1::CSCALC(c) = "n";
  // Running totals of the entry counts: counts 3, 2, 4 give starts 0, 3, 5. Slot 0 is unused.
  w.start.assign(static_cast<std::size_t>(dvinc5::NUMIG) + 1, 0);
  for (std::int32_t ig = 2; ig <= dvinc5::NUMIG; ++ig)
    w.start[static_cast<std::size_t>(ig)] = w.start[static_cast<std::size_t>(ig - 1)] + dvinc5::NCSRIG(ig - 1);

  // Needs at the start.
  if (w.first && s.rangetest != 'n' && dvinc1::NUMCS > 0) {
    std::string ln(70, ' ');
    // This read fills the whole of CSCALC, so it must come before the marking below, which it
    // would otherwise overwrite.
    getcvc(s.axtunit, "CSRC", StrArrayOut{dvinc1::CSCALC.span(), 1}, dvinc1::NUMCS, 1,
           dvinc1::NUMCS, 1, ln, errmes);
    if (failed(errmes)) return peret(kMe);
  }
  for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c) {
    if (!w.is_mapping(c) || dvinc1::CSMPTP(c).size() < 2 || dvinc1::CSMPTP(c)[1] != 'p') continue;
    const bool post = dvinc1::CSRAVERAZ(c) == "y";
    if ((!post && (w.first || w.prelim)) || (post && (w.ps2 || w.ps3))) w.mark(c);
  }
  if (s.prevals || s.postvals) {
    // The bound is held to NUMCS because CSOW and CSRAVERAZ are looked up directly with c.
    const std::int32_t last = s.cvlsys ? dvinc1::NUMCS : std::min(s.nucs, dvinc1::NUMCS);
    for (std::int32_t c = 1; c <= last; ++c) {
      if (dvinc1::CSOW(c) != 0) continue;
      if (s.prevals && dvinc1::CSRAVERAZ(c) == "y") continue;
      w.mark(c);
    }
  }
  if (w.first && s.dolevl)
    for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v)
      if (dvinc1::VCLEV(v) > 0) w.mark(dvinc1::VCLEV(v));
  const bool ordinary = !w.prelim && !w.ps1 && !w.ps2 && !w.ps3;
  if (s.pgdsim && ordinary)
    for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c)
      if (dvinc1::CSNUD(c) == "y") w.mark(c);
  if (s.runeq && ordinary) {
    std::int64_t at = 0;
    for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) {
      const std::int32_t n = dvinc1::NCSMVC(v);
      if (dvinc1::SMND(v) == "y")
        for (std::int32_t k = 1; k <= n; ++k) w.mark(dvinc1::CSMVC(at + k));
      // The position moves on for skipped variables too; with counts 2 and 3, the second
      // variable's entries are 3 to 5 whether or not the first was used.
      at += n;
    }
  }

  // In the passes that repeat, marks only accumulate, so a flag turned on by late_choices stays on
  // and the rounds come to an end. Other passes need one round.
  for (;;) {
    if (!w.sweep()) return;
    w.read_groups();
    if (!(w.prelim || w.ps2)) break;
    if (!w.late_choices()) break;
  }

  // Debug option 176: list the DOIG flags at the end.
  if (kgdebg::DEBG(176) != 0) {
    ovto("DOIG values at end of KGRFTD:", errmes);
    if (failed(errmes)) return peret(kMe);
    ovtoac('t', 0, dvinc5::NUMIG, dvinc5::DOIG.span(), 1, dvinc5::NUMIG, errmes);
    if (failed(errmes)) return peret(kMe);
  }
  ovseha(eha, errmes);
  if (failed(errmes)) peret(kMe);
}
