// Memory estimates of the run and their reports.
#include "tables/memory_estimates.h"

#include <algorithm>

#include "cmdfile/kgdebg.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "tables/memory_workfiles.h"
#include "utilities/constants.h"
#include "utilities/numbers.h"

namespace {

// Estimates the bytes taken by the program's arrays from their element counts and the item sizes
// returned by ovbnf1, and reports them mainly in megabytes. kgmem1 covers the coefficient and
// simulation arrays and kgmem2 the model tables; both store their figures in kgmemwf before any
// report, so the figures are there even when debug option 96 is off. kgtmem reads those stored
// figures, adds the nonzero store and prints the total, so it depends on the other two having run
// first. fig and line turn the amounts into text for the message routines.
constexpr double kMB = 1048576.0;

// A figure in a 10-character fixed field, 2 decimals below 10000 and 1 from there on.
std::string fig(double v) {
  std::string t(10, ' '), e;
  std::int32_t n = 0;
  // The value passes through float here, and an error from the conversion lands in the local e, so
  // it does not reach the caller.
  kgr2dnc(static_cast<float>(v), "F", 10, v < 10000.0 ? 2 : 1, 0, t, n, e);
  return t.substr(0, static_cast<std::size_t>(std::max(n, 0)));
}

// One report line: the "%r" figures are written as text.
void line(std::string fmt, std::initializer_list<double> figs, std::int32_t ival, std::string& e) {
  std::vector<std::string> f;
  for (double x : figs) f.push_back(fig(x));
  for (std::size_t p = fmt.find("%r"); p != std::string::npos; p = fmt.find("%r")) fmt.replace(p, 2, "%t");
  // Just the first two figures are passed on, and a missing one becomes empty text.
  ovto2(fmt, R"(\x)", f.size() > 0 ? f[0] : "", f.size() > 1 ? f[1] : "", ival, 0, e);
}

// Debug option 96: the detailed lines of the memory estimates.
bool debug96() { return kgdebg::DEBG(96) != 0; }

}  // namespace

// Counts reals, integers and single characters in reals, ints and chars for the grand total, and
// alongside works out the bytes of separate groups, so an array that is added or resized must be
// changed in both places. Sections that do not apply keep their starting values.
void kgmem1(const Mem1Inputs& in, std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGMEM1";
  using namespace kgmemwf;
  if (in.caller != "kg" && in.caller != "dv") return raise_internal(me, "E-Unexpected CALLER", errmes);
  std::int32_t ri = 4, ii = 4;
  ovbnf1("chprl", ri, errmes);
  if (!failed(errmes)) ovbnf1("chpi", ii, errmes);
  if (failed(errmes)) return peret(me);
  // The counts are held as double so that their products do not overflow: 100000 columns times
  // 50000 would not fit 32 bits.
  const double r = ri, i = ii, cols = in.ncol, rows = in.nrow, mco = in.nmco, sb = in.mmsbt + 1.0;
  double reals = in.nrc, ints = in.nic, chars = 0;
  double mstsol = 0, vnfga = 0, dimmv = 0, sol1 = 0;
  double xmnrow = 0, xmncol = 0, mmlist = 0, mcomem = 0, mmshk = 0, xbncol = 0, levres = 0, old = 0;
  double solver = 5, solvei = 26;
  std::int32_t dimmvuse = 1, dvnfgause = 1, dlevresuse = 1;
  const bool gm = in.method.substr(0, 5) == "gragg" || in.method.substr(0, 5) == "midpt";
  if (in.lhs) {
    xmnrow = sb * r * rows + i;
    xmncol = (in.mmsbt + 2 * i + 3 * r + 6) * cols + 1;
    mmlist = 4 * (cols + 1) * i;
    mcomem = (r + 3 * i) * mco;
    reals += 4 * cols + sb * rows + 2 * mco;
    ints += 2 * cols + 1 + 4 * (cols + 1);
    // Five plus mmsbt + 1 characters a column are the same mmsbt + 6 single bytes that xmncol
    // counts.
    chars += 5 * cols + sb * cols;
  }
  const double tb = in.tbcol;
  if (in.dosim || in.shocks) {
    // With 500 columns, 300 rows and nmco 10 this gives 211 entries, or 844 bytes at 4 bytes a
    // real.
    const double shk = cols - rows + mco + 1;
    mmshk = shk * r;
    reals += shk;
    if (in.dosim) reals += in.nucv;
    mstsol = sb * tb * in.nmstsl * r;
    xbncol = 2 * tb * r;
    reals += in.newterr_dim + 2 * tb + in.nvar + sb * tb * in.nmstsl;
    // With nsubint above 1 or autoacc set, the arrays sized by this flag take one entry per tbcol
    // column; otherwise a single entry is counted.
    const bool many = in.nsubint > 1 || in.autoacc;
    dvnfgause = many ? static_cast<std::int32_t>(tb) : 1;
    vnfga = 6.0 * (many ? tb : 1);
    chars += 6.0 * (many ? tb : 1);
    dimmvuse = many ? static_cast<std::int32_t>(tb) : 1;
    // One entry holds an integer, four reals and a character, 21 bytes at 4-byte items, so tbcol
    // 1000 gives 21000 bytes. The chars, reals and ints lines below add the same pieces to the
    // total.
    dimmv = (many ? tb : 1) * (i + 4 * r + 1);
    chars += many ? tb : 1;
    reals += 4 * (many ? tb : 1);
    ints += many ? tb : 1;
    dlevresuse = in.dosim ? static_cast<std::int32_t>(tb) : 1;
    levres = dlevresuse * r;
    reals += dlevresuse;
    // For mmsbt 2 the gragg and midpt methods need 5 reals per column: the two counted for the
    // other methods plus mmsbt + 1 more.
    const double k = gm ? in.mmsbt + 3.0 : 2.0;
    sol1 = tb * k * r;
    reals += tb * k;
    old = (r * (4 * in.mmsbt + 17) + 2 * i + 28) * tb;
    if (in.dosim) {
      solver = (in.scaling ? 13 : 11) * rows;
      solvei = 19 * rows + 7;
      if (gm) reals += in.nrcow;
    }
  } else {
    xbncol = 2 * tb * r;
  }
  const double tmem1 = (ints + solvei) * i + (reals + solver + 4.0 * in.tlval) * r + chars;
  const double coeff = i * in.nic + r * in.nrc, upd = in.dosim ? r * in.nucv : 0;
  const double formulas = coeff + upd, variables = r * in.nvar, update = formulas + variables;
  const double sim1 = i * solvei + r * solver, lusolve = mstsol + sim1;
  // The groups overlap, coeff for one being part of formulas, update and backsolve, so they must
  // not be added together; kgtmem takes the largest of them for its sharing figure.
  const double backsolve = coeff + variables + dimmv + sol1 + mstsol, extrap = mstsol + dimmv + vnfga;
  const double mmlval = 4.0 * in.tlval * r, simwk = xbncol + mmlval + (i + 4 * r + 5) * cols;
  // What is left of the total after the groups that can be shared, or are reported separately, are
  // taken out. update already contains coeff, upd and the variables, so these are not subtracted
  // again.
  const double unshare = tmem1 - update - (dimmv + vnfga + sol1 + mstsol) - (sim1 + simwk) - mcomem;
  TMEM1 = static_cast<float>(tmem1);
  COEFFMEM = static_cast<float>(coeff);
  UPDATEDCOEFFMEM = static_cast<float>(upd);
  FORMULASMEM = static_cast<float>(formulas);
  VARIABLESMEM = static_cast<float>(variables);
  UPDATEMEM = static_cast<float>(update);
  SUBMATRICESMEM = static_cast<float>(mcomem);
  LUSOLVEMEMEXCMMNZ = static_cast<float>(lusolve);
  BACKSOLVEMEM = static_cast<float>(backsolve);
  EXTRAPMEM = static_cast<float>(extrap);
  SOL1MEM = static_cast<float>(sol1);
  MSTSOLMEM = static_cast<float>(mstsol);
  DIMMVMEM = static_cast<float>(dimmv);
  VNFGAMEM = static_cast<float>(vnfga);
  UNSHAREABLEKGMEM1 = static_cast<float>(unshare);
  // Debug option 96: the detailed lines of the memory estimates.
  if (!debug96()) return;
  std::string& e = errmes;
  ovtog('t', 0, R"(\n Memory required for coefficient and sim-related)",
        quilma_build ? R"(\n  arrays (KGMEM1 part) in this program is)" : R"(\n  arrays (KGMEM1 part) in this program will be)",
        R"(\n   approximately %t MB (megabytes).)", fig(tmem1 / kMB), " ", " ", 0, 0, 0.0f, 0.0f, e);
  line(R"(  [This includes %r MB for the Coefficients and\n   %r MB for the Updated Coefficients.])",
       {coeff / kMB, upd / kMB}, 0, e);
  if (in.dosim)
    line("  [It also includes %r MB for the Variables.]", {(in.caller == "kg" ? 2 : 1) * r * in.nvar / kMB}, 0, e);
  if (in.haseq) ovto("  [This does NOT include memory related to MMNZ,MMNZ1.]", e);
  if (!quilma_build)
    ovto(R"(  [Some of the associated arrays may not have been allocated memory at this\n   point.])", e);
  if (in.lhs) {
    line(R"(\n  [XMNROWMEM=%r MB (MMNROW=%i).])", {xmnrow / kMB}, in.nrow, e);
    line("  [XMNCOLMEM=%r MB (MMNCOL=%i).]", {xmncol / kMB}, in.ncol, e);
    line("  [MMLISTMEM=%r MB (MMLIST=%i).]", {mmlist / kMB}, in.ncol + 1, e);
    line("  [MCOMEM=%r MB (MMCOMP=%i).]", {mcomem / kMB}, in.nmco, e);
  }
  if (in.dosim || in.shocks) {
    const std::int32_t itb = static_cast<std::int32_t>(tb);
    line("  [XBNCOLMEM=%r MB (MBNCOL=%i).]", {xbncol / kMB}, itb, e);
    line("  [XBNCOLMEM was %r MB for Release 8.0.]", {old / kMB}, 0, e);
    line("  [MMSHKMEM=%r MB (MMSHKUSE=%i).]", {mmshk / kMB}, in.ncol - in.nrow + in.nmco + 1, e);
    line("  [DIMMVMEM=%r MB (DIMMVUSE=%i).]", {dimmv / kMB}, dimmvuse, e);
    line("  [VNFGAMEM=%r MB (DVNFGAUSE=%i).]", {vnfga / kMB}, dvnfgause, e);
    line("  [LEVRESMEM is %r MB (DLEVRESUSE=%i).]", {levres / kMB}, dlevresuse, e);
    line("  [SOL1MEM is %r MB (MBNCOL=%i).]", {sol1 / kMB}, itb, e);
    line("  [MSTSOLMEM is %r MB (MBNCOL=%i).]", {mstsol / kMB}, itb, e);
    line("  [MMLVALMEM is %r MB (TLVAL=%i).]", {mmlval / kMB}, in.tlval, e);
    line("  [SIMWKMEM is %r MB.]", {simwk / kMB}, 0, e);
  }
  line("  [FormulasMem is %r MB, LUSolveMemExcMMNZ is %r MB.]", {formulas / kMB, lusolve / kMB}, 0, e);
  line("  [BacksolveMem is %r MB, UpdateMem is %r MB.]", {backsolve / kMB, update / kMB}, 0, e);
  line("  [ExtrapMem is %r MB, UnShareableKGMem1 is %r MB.]", {extrap / kMB, unshare / kMB}, 0, e);
  line("  [SubmatricesMem is %r MB, Sim1Mem is %r MB.]", {mcomem / kMB, sim1 / kMB}, 0, e);
  if (failed(errmes)) peret(me);
}

void kgmem2(const Mem2Counts& c, std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGMEM2";
  if (c.caller != "kg" && c.caller != "dv") return raise_internal(me, "E-Unexpected CALLER", errmes);
  std::int32_t ii = 4;
  ovbnf1("chpi", ii, errmes);
  if (failed(errmes)) return peret(me);
  // j counts integers and k counts bytes. A single set adds 8 to j and 104 to k, which makes 136
  // bytes with 4-byte integers.
  double j = c.csmvc + c.ig + c.rig + 8 * c.sets + 4 * c.subsets + 16 * c.coefs + c.csstn + c.writes +
             10 * c.reads + 2 * c.files;
  double k = 3 * c.ig + 104 * c.sets + 96 * c.coefs + 4 * c.writes + 72 * c.reads + 1231 * c.files;
  if (c.haseq) {
    j += 14 * c.vars + c.vcstn + 4 * c.eqs + c.eqstn + 7 * c.cvc;
    k += 114 * c.vars + 102 * c.eqs + 31 * c.cvc;
  }
  if (c.dosim) {
    j += c.cvcstn + 3 * c.bvc + c.bvcstn;
    k += 29 * c.bvc;
  }
  const double t = k + j * ii;
  // Stored ahead of the debug test because kgtmem uses it whether or not the details are printed.
  kgmemwf::TMEM2 = static_cast<float>(t);
  // Debug option 96: the detailed lines of the memory estimates.
  if (!debug96()) return;
  std::string& e = errmes;
  const char* amount;
  // The switch is at 999999 but the divisors are 1048576 and 1024: 1000000 bytes print as 0.95 MB
  // and 512000 as 500.00 KB.
  if (t > 999999.0)
    amount = quilma_build ? R"(\n  (the KGMEM2 part) in this program is approximately %s MB (megabytes).)"
                          : R"(\n  (the KGMEM2 part) in this program will be approximately %s MB (megabytes).)";
  else
    amount = quilma_build ? R"(\n  (the KGMEM2 part) in this program is approximately %s KB (kilobytes).)"
                          : R"(\n  (the KGMEM2 part) in this program will be approximately %s KB (kilobytes).)";
  ovto2(R"(\n Memory required for arrays whose size is \n%s)", amount,
        "   determined by the KALTOR file and condensation", fig(t > 999999.0 ? t / kMB : t / 1024.0), 0, 0, e);
  if (c.haseq) ovto("  [This does NOT include memory related to MMNZ,MMNZ1.]", e);
  if (!quilma_build)
    ovto(R"(  [Some of the associated arrays may not have been allocated memory at this\n   point.])", e);
  if (failed(errmes)) peret(me);
}

void kgtmem(const TmemInputs& in, std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGTMEM";
  using namespace kgmemwf;
  // A caller may come here with an error already set. Its first 70 characters are put aside and
  // errmes is cleared so that the checks below do not stop the report, and the text is put back at
  // the end. A new error on the way returns at once and replaces it.
  const bool entered_failed = failed(errmes);
  const std::string kept = entered_failed ? errmes.substr(0, std::min<std::size_t>(70, errmes.size())) : "";
  if (entered_failed) errmes.clear();
  std::int32_t ri = 4, ii = 4;
  ovbnf1("chprl", ri, errmes);
  if (!failed(errmes)) ovbnf1("chpi", ii, errmes);
  if (failed(errmes)) return peret(me);
  const double r = ri, i = ii;
  const std::int32_t z = NZSHM ? in.zs : in.z, z1 = NZSHM ? in.z1s : in.z1, z2 = NZSHM ? in.z2s : in.z2;
  // z1 counts reals, z and z2 integers: a million of each at 4 bytes gives 12000000 bytes, about
  // 11.44 MB. The cast makes the addition in double, so large counts do not overflow.
  const double m = (z1 * r + (static_cast<double>(z) + z2) * i) / kMB;
  // The second layout swaps the parts of z and z1 and uses lhsnzbig in place of z2. When big is
  // set, the larger of the two layouts is the one counted for sharing.
  const double m2 = (z * r + (static_cast<double>(z1) + in.lhsnzbig) * i) / kMB;
  const double o = in.big ? std::max(m, m2) : m;
  const double v = m + LUSOLVEMEMEXCMMNZ / kMB, w = o + LUSOLVEMEMEXCMMNZ / kMB;
  const double inuse = NZSHM ? w : v;
  const bool many = in.autoacc || in.nsubint > 1;
  // Sharing counts only if the work files the run needs are in use: the two solution files for
  // dosim, and the other two when nsubint is above 1 or autoacc is set.
  const bool sharing = NZSHM && CSSHM && (!in.dosim || (USEMSTSOLWK && USESOL1WK)) &&
                       (!many || (USEFGAWK && USEMVWK));
  double noshare = 0, share1 = 0;
  if (in.dosim) {
    noshare = (static_cast<double>(TMEM2) + UNSHAREABLEKGMEM1 + COEFFMEM + UPDATEDCOEFFMEM + VARIABLESMEM + DIMMVMEM +
               VNFGAMEM + SOL1MEM + MSTSOLMEM) / kMB + v;
    // With sharing, the phases take turns in the same memory, so the largest one counts instead of
    // the sum: a peak of 250 MB and w of 300 MB add 300 MB to the fixed part.
    const double peak = std::max({static_cast<double>(FORMULASMEM), static_cast<double>(BACKSOLVEMEM),
                                  static_cast<double>(UPDATEMEM), static_cast<double>(EXTRAPMEM)}) / kMB;
    share1 = UNSHAREABLEKGMEM1 / kMB + std::max(peak, w);
  } else if (in.saveeq) {
    noshare = (static_cast<double>(TMEM2) + UNSHAREABLEKGMEM1 + COEFFMEM + DIMMVMEM + VNFGAMEM + SOL1MEM + MSTSOLMEM) / kMB + v;
    share1 = UNSHAREABLEKGMEM1 / kMB + std::max(w, FORMULASMEM / kMB);
  } else {
    noshare = (static_cast<double>(TMEM2) + UNSHAREABLEKGMEM1 + COEFFMEM) / kMB;
  }
  const double shared = TMEM2 / kMB + share1;
  const double total = sharing ? shared : noshare;
  std::string& e = errmes;
  if (quilma_build)
    ovto2(R"(\n Total memory used %s is approximately %t megabytes.)", R"(\x)", "so far for all arrays",
          fig(total), 0, 0, e);
  else if (NZSHM)
    ovto2(R"(\n Total memory estimate %s is approximately %t megabytes.)", R"(\x)", "for all arrays", fig(total), 0, 0, e);
  else
    ovto2(R"(\n Total memory currently %s is approximately %t megabytes.)", R"(\x)", "used for all arrays", fig(total),
          0, 0, e);
  if (failed(errmes)) return peret(me);
  if (in.dosim || in.saveeq) {
    std::string z2t, tmp;
    std::int32_t n = 0;
    // ovto2 takes two integers, which z and z1 use up, so z2 goes in as text.
    ovpitc(z2, z2t, n, tmp);
    if (z != 1 || z1 != 1 || z2 != 1 || quilma_build)
      ovto2(quilma_build ? R"( [This includes %t to \b MMNZ=%i, MMNZ1=%i and MMNZ2=%t.])"
                         : R"( [This includes %t values: \b   MMNZ=%i, MMNZ1=%i and MMNZ2=%t.])",
            R"(\x)", quilma_build ? "memory relating" : "memory relating to current", z2t, z, z1, e);
    else
      ovto(R"( [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The\n  associated arrays are not allocated.])", e);
  }
  ovto1(" [Add about %s for the memory used by the code.]", "5-10 megabytes", 0, e);
  if (sharing)
    ovto2(" [If memory sharing was not %s %t megabytes.]", R"(\x)", "being used, this would be approx", fig(noshare), 0, 0, e);
  if (failed(errmes)) return peret(me);
  // Debug option 96: the detailed lines of the memory estimates.
  if (debug96() || entered_failed) {
    line(" [FormulasMem=%r MB, LUSolveMemExcMMNZ=%r MB.]", {FORMULASMEM / kMB, LUSOLVEMEMEXCMMNZ / kMB}, 0, e);
    line(" [BacksolveMem=%r MB, UpdateMem=%r MB.]", {BACKSOLVEMEM / kMB, UPDATEMEM / kMB}, 0, e);
    line(" [ExtrapMem=%r MB.]", {EXTRAPMEM / kMB}, 0, e);
    if (in.big) ovto1(" [LHSNZBIG=%i.]", "", in.lhsnzbig, e);
    line(" In megabytes, LUSolveMemUse_RMB = %r", {inuse}, 0, e);
    line(" In megabytes, TmemUseIfShare_RMB = %r", {shared}, 0, e);
    line(" In megabytes, KGMem1UseIfShare_RMB= %r", {share1}, 0, e);
    if (in.big) {
      line(R"( In megabytes, LUSolveMemUseIfShare_RMB = %r,\n               LUSolveMemUseNoShare_RMB = %r)", {w, v}, 0, e);
      line(R"( In megabytes, MA48AMMNZMemUseIfShare_RMB= %r\n               MA48BMMNZMemUseIfShare_RMB= %r)", {m, m2}, 0, e);
      line(R"( In megabytes, MMNZMemUseIfShare_RMB = %r,\n               MMNZMemUseNoShare_RMB = %r)", {o, m}, 0, e);
    }
    if (sharing) {
      // The groups that go to work files plus the nonzero store, with 10 percent added: 50 MB and
      // o of 30 MB give 88.0 MB. A result of 0.1 or less is not printed.
      const double u = 1.1 * ((static_cast<double>(VNFGAMEM) + DIMMVMEM + SOL1MEM + MSTSOLMEM + COEFFMEM) / kMB + o);
      if (u > 0.1) {
        std::string t(10, ' '), tmp;
        std::int32_t n = 0;
        kgr2dnc(static_cast<float>(u), "F", 10, 1, 0, t, n, tmp);
        ovto2(" [Total size of work files used to share memory", " is about %t MB.]", t.substr(0, static_cast<std::size_t>(n)),
              "", 0, 0, e);
      }
    }
    if (failed(errmes)) return peret(me);
  }
  if (entered_failed) errmes = kept;
}
