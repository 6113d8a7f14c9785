// The full solution of a result column: endogenous values from the solve, zeros for exogenous
// components and the shocks (all of them, or a subtotal's), copied into the variables.
#include "multistep/backsolve_columns.h"

#include "headerarray/counted_runs.h"
#include "messages/messages.h"
#include "tables/set_expressions.h"
#include "tables/sizes.h"
#include "tables/storage_copies.h"
#include "utilities/fixed_text.h"

namespace {
// Turns the 1-based positions used throughout these routines into span indexes. The argument must
// be at least 1, because 0 would wrap to a huge unsigned index.
std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i - 1); }
}  // namespace

// Goes through the variables in order and fills each one's stretch of fulsol in three passes:
// endogenous values, zeros, then shocks. The order matters, because a shocked component that is
// also listed as exogenous is first set to zero and then receives its shock.
void fulsln(std::int32_t numcvc, std::span<const std::int32_t> cvcncp,
            std::span<const std::int32_t> endcmp, std::span<const std::int32_t> excmp,
            std::span<const std::int32_t> shcomp, std::int32_t /*mmlist*/,
            std::span<const std::int32_t> endlst, std::span<const std::int32_t> exlst,
            std::span<const std::int32_t> shlst, std::int32_t /*mmshk*/, std::int32_t /*tshock*/,
            std::span<const float> shock, std::int32_t /*mmnrow*/, std::span<const float> cumcol,
            std::int32_t /*mmncol*/, std::span<float> fulsol) {
  // base is where the current variable starts in fulsol, while cpos and spos count the values used
  // up in cumcol and shock. The other three count entries used in endlst, exlst and shlst.
  std::int64_t base = 0, cpos = 0, epos = 0, xpos = 0, spos = 0, shpos = 0;
  for (std::int32_t i = 1; i <= numcvc; ++i) {
    const std::int32_t n = cvcncp[at(i)];
    const std::int32_t ne = endcmp[at(i)], nx = excmp[at(i)], ns = shcomp[at(i)];
    // A variable that is wholly endogenous has no entries in endlst, so epos stays put; the same
    // holds for the other two lists. A list with entries for such a variable would shift the
    // components of the variables after it.
    if (ne == n) {
      for (std::int32_t j = 1; j <= n; ++j) fulsol[at(base + j)] = cumcol[at(cpos + j)];
    } else {
      // List entries are component numbers within the variable. With n = 3, ne = 2 and entries 1
      // and 3, the next two values of cumcol go to base + 1 and base + 3.
      for (std::int32_t j = 1; j <= ne; ++j) fulsol[at(base + endlst[at(++epos)])] = cumcol[at(cpos + j)];
    }
    cpos += ne;
    if (nx == n) {
      for (std::int32_t j = 1; j <= n; ++j) fulsol[at(base + j)] = 0.0f;
    } else {
      for (std::int32_t j = 1; j <= nx; ++j) fulsol[at(base + exlst[at(++xpos)])] = 0.0f;
    }
    if (ns == n) {
      for (std::int32_t j = 1; j <= n; ++j) fulsol[at(base + j)] = shock[at(spos + j)];
    } else {
      for (std::int32_t j = 1; j <= ns; ++j) fulsol[at(base + shlst[at(++shpos)])] = shock[at(spos + j)];
    }
    spos += ns;
    base += n;
  }
}

// Column 1 of shenv tells what each component is: 'n' takes the next solved value, 's' is shocked,
// and anything else stays zero. Column col then tells which of the shocked components belong to
// this subtotal.
void kgfssb(std::int32_t /*mmshk*/, std::int32_t tshock, std::span<const float> shock,
            std::int32_t /*mmnrow*/, std::int32_t totrow, std::span<const float> cumcol,
            std::int32_t /*mmncol*/, std::int32_t totcol, std::span<float> fulsol,
            std::int32_t /*mmsbt*/, std::int32_t /*nsubto*/, std::int32_t col,
            const TableArray<std::string, 2>& shenv, std::string& errmes) {
  std::int32_t i = 0, j = 0;
  for (std::int32_t k = 1; k <= totcol; ++k) {
    fulsol[at(k)] = 0.0f;
    const std::string& st = shenv(k, 1);
    const char s = st.empty() ? ' ' : st[0];
    if (s == 'n') {
      fulsol[at(k)] = cumcol[at(++i)];
    } else if (s == 's') {
      // The count advances for a shock outside this subtotal too, because shock holds the shocks
      // of all of them. With marks s, n, s and only the third in the subtotal, fulsol becomes 0,
      // cumcol(1), shock(2).
      ++j;
      const std::string& mine = shenv(k, col);
      if (!mine.empty() && mine[0] == 's') fulsol[at(k)] = shock[at(j)];
    }
  }
  // These two counts confirm that the marks agree with the number of solved rows and of shocks; a
  // mismatch means values were put on the wrong components.
  tsteqi(i, totrow, "E 1 360", errmes);
  if (failed(errmes)) return peret("KGFSSB");
  tsteqi(j, tshock, "E 2 360", errmes);
  if (failed(errmes)) peret("KGFSSB");
}

void kgspdv(std::string_view action, std::int32_t numvc, std::span<const std::string> vcstat,
            std::int32_t /*mbncol*/, std::span<const float> values, std::int64_t /*dsmres*/,
            std::span<float> simres, std::int32_t /*echo1*/, std::string& errmes) {
  constexpr std::string_view me = "KGSPDV";
  if (action != "b" && action != "c") return raise_internal(me, "E-Unexpected ACTION", errmes);
  // in advances only past variables that take values, out past each variable with status b, c or
  // B. With action "c", a b variable of 2 components followed by a c variable of 3 puts values 1
  // to 3 into simres 3 to 5.
  std::int64_t in = 0, out = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::string st = trim(vcstat[at(v)]);
    if (st != "b" && st != "c" && st != "B") continue;
    std::int32_t n = 0;
    kgcvsiz("vc", v, n, errmes);
    if (failed(errmes)) return peret(me);
    // Status B is not selected under either action, and b only under "b". Their places in simres
    // are passed over and keep what they held.
    const bool selected = st == "c" || (action == "b" && st == "b");
    if (selected) {
      if (kgbas1::ISKGPROG != 0) {
        // The variable takes the next n values of the whole input.
        kg1datcv("kg", "vc", v, static_cast<std::int32_t>(values.size()), values,
                 static_cast<std::int32_t>(in + 1), 0, {}, 1, errmes);
        if (failed(errmes)) return peret(me);
      } else {
        for (std::int32_t j = 1; j <= n; ++j) simres[at(out + j)] = values[at(in + j)];
      }
      in += n;
    }
    out += n;
  }
}

// Builds fulsol for one result column, or on a redo takes back the saved solution and scales it,
// and then hands it to kgspdv. Column 1 is saved in memory in cpfsol and cpmsol, the later columns
// on the work file cstsun.
void kgpbu(KgpbuColumn& c, std::int32_t& tbcol, std::span<float> fulsol, std::string& errmes) {
  constexpr std::string_view me = "KGPBU";
  // Computed on the first pass of the first step only. The caller has to keep tbcol between calls,
  // as later ones rely on it for the length of the mstsol copies.
  if (c.npass == 1 && c.kmstsl == 1) {
    std::int64_t s = 0;
    for (std::int32_t v = 1; v <= c.numbvc; ++v) s += c.bvcncp[at(v)];
    tbcol = static_cast<std::int32_t>(s);
  }
  const auto totcol = static_cast<std::size_t>(c.totcol);
  const auto nb = static_cast<std::size_t>(tbcol);
  // Views one column of cumcol as a contiguous block, which relies on the first index varying
  // fastest in the table.
  std::span<const float> column(&(*c.cumcol)(1, c.col), static_cast<std::size_t>(c.mmnrow));
  const std::string blank4 = "    ";
  auto scale = [&]() {
    for (std::size_t i = 0; i < totcol; ++i)
      fulsol[i] = static_cast<float>(static_cast<double>(fulsol[i]) * c.cpdbl1);
  };
  // Debug option 131: compare the multi-step and complementarity solutions.
  const bool debug131 = c.debg.size() >= 131 && c.debg[130] != 0;
  if (c.col == 1) {
    if (c.redone == 0) {
      fulsln(c.numcvc, c.cvcncp, c.endcmp, c.excmp, c.shcomp, 0, c.endlst, c.exlst, c.shlst, 0,
             c.tshock, c.shock, c.mmnrow, column, c.mmncol, fulsol);
      if (c.approx != 0) {
        for (std::size_t i = 0; i < totcol; ++i) c.cpfsol[i] = fulsol[i];
        for (std::size_t i = 0; i < nb; ++i) c.cpmsol[i] = (*c.mstsol)(static_cast<std::int64_t>(i + 1), 1, 1);
      }
    } else {
      // The saved copy itself is left unscaled, so another redo starts from the same values. Only
      // fulsol is multiplied by cpdbl1; the mstsol values are put back as they were.
      for (std::size_t i = 0; i < totcol; ++i) fulsol[i] = c.cpfsol[i];
      scale();
      for (std::size_t i = 0; i < nb; ++i) (*c.mstsol)(static_cast<std::int64_t>(i + 1), 1, 1) = c.cpmsol[i];
    }
  } else {
    const char* closed = "E-Expect Current step subtotals work file (CSTSUN) to be open";
    // A view straight into mstsol, so reading the work file into msc below restores the column in
    // place.
    std::span<float> msc(&(*c.mstsol)(1, c.col, 1), nb);
    if (c.redone == 0) {
      kgfssb(0, c.tshock, c.shock, c.mmnrow, c.totrow, column, c.mmncol, c.totcol, fulsol,
             c.mmsbt, c.nsubto, c.col, *c.shenv, errmes);
      if (failed(errmes)) return peret(me);
      if (c.approx != 0 && c.cplog5 != 0) {
        if (!c.cstsop) return raise_internal(me, closed, errmes);
        // fulsol goes out before the mstsol column, and the redo branch reads them back in that
        // order. Nothing here positions the unit, so the columns must also be redone in the order
        // they were written.
        wr1r1b(c.cstsun, c.mmncol, fulsol, 1, c.totcol, c.mmrecl, blank4, errmes);
        if (failed(errmes)) return peret(me);
        wr1r1b(c.cstsun, c.mbncol, msc, 1, tbcol, c.mmrecl, blank4, errmes);
        if (failed(errmes)) return peret(me);
      }
    } else {
      if (!c.cstsop) return raise_internal(me, closed, errmes);
      std::int32_t n = 0;
      std::string leadbuf(4, ' ');
      r1r1bd(c.cstsun, c.mmncol, "MMNCOL", fulsol, 1, n, blank4, leadbuf, errmes);
      if (failed(errmes)) return peret(me);
      // Lists each differing position, counted from 1, before raising the error. It also returns
      // false when a message fails, and in both cases errmes is already set, so the caller just
      // returns.
      auto compare = [&](std::span<const float> a, std::span<const float> b, std::size_t len,
                         const char* line, const char* fault) {
        bool differ = false;
        for (std::size_t i = 0; i < len; ++i)
          if (a[i] != b[i]) {
            differ = true;
            ovto1(line, R"(\x)", static_cast<std::int32_t>(i + 1), errmes);
            if (failed(errmes)) return false;
          }
        if (differ) raise_error(me, fault, errmes);
        return !differ;
      };
      // Has to come before scale(), because cpfsol holds unscaled values.
      if (debug131 && c.col == 2 &&
          !compare(fulsol, c.cpfsol, totcol, "FULSOL,CPFSOL differ at position %i.",
                   "E-FULSOL (subtotal 1) and CPFSOL are different"))
        return;
      scale();
      r1r1bd(c.cstsun, c.mbncol, "MBNCOL", msc, 1, n, blank4, leadbuf, errmes);
      if (failed(errmes)) return peret(me);
      if (debug131 && c.col == 2 &&
          !compare(msc, c.cpmsol, nb, "MSTSOL,CPMSOL differ at position %i.",
                   "E-MSTSOL (subtotal 1) and CPMSOL are different"))
        return;
    }
  }
  // Only the variables with status c take their values from fulsol here.
  kgspdv("c", c.numvc, c.vcstat, c.mbncol, fulsol, c.dsmres, c.simres, 0, errmes);
  if (failed(errmes)) peret(me);
}
