// Value-pool positions of the coefficients and the run sizes derived from the set sizes.
#include "tables/pool_positions.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/coefficient_tables.h"
#include "tables/mapping_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/sizes.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

// Places the coefficients of one pass kind end to end in their real or integer pool: those flagged
// "n" while PRELIM is set, those flagged "y" otherwise. The set sizes in SSZ must be final before
// the call, since dimensions, positions and the mapping-value store all follow from them.
void kgapr1(std::string_view /*caller*/, std::int32_t& tprcmps, std::int32_t& tpicmps, double& sumr,
            double& sumi, double& sumrps, double& sumips, std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGAPR1";
  {
    // The largest integer is written as text and read back, and the run stops if that fails.
    // Errors go to the local e, so errmes receives only the internal error raised here.
    std::string text(10, ' ');
    std::int32_t len = 0, v = 0;
    bool isint = false;
    std::string e;
    ovbnfc("max int", text, len, e);
    ovctip(trim(text), isint, v, e);
    if (!isint || failed(e)) return raise_internal(me, "E-Expect integer from max int call", errmes);
  }
  const bool pre = PRELIM() != 0;
  kgprei_pools_placed() = 1;
  // Used lengths in 64 bits: a pool whose total passes the largest integer is refused.
  std::int64_t usedr = 0, usedi = 0;
  if (pre) {
    // Only the totals of the current pass kind are reset; those of the other kind keep their
    // values.
    kgtpri_rcmem_used() = kgtpri_icmem_used() = 0;
    sumr = sumi = 0.0;
  } else {
    tprcmps = tpicmps = 0;
    sumrps = sumips = 0.0;
  }
  for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c) {
    if (dvinc1::CSRAVERAZ(c) != (pre ? "n" : "y")) continue;
    const std::int32_t n = dvinc1::CSNIND(c);
    // The sets of coefficient c lie one after another in CSSTN from CSSTNP(c), so dimension j has
    // the size of the j-th of them.
    for (std::int32_t j = 1; j <= n; ++j)
      dvinc1::CSDIM(c, j) = dvinc5::SSZ(dvinc1::CSSTN(dvinc1::CSSTNP(c) + j - 1));
    std::int32_t f = 0;
    kgcvsiz("cs", c, f, errmes);
    if (failed(errmes)) return peret(me);
    // Unused dimensions become 1, so a product over all seven still gives the element count.
    for (std::int32_t j = n + 1; j <= 7; ++j) dvinc1::CSDIM(c, j) = 1;
    // In the preliminary pass a position of -1 marks a coefficient that gets no pool space. It
    // becomes 0, its dimensions are already set, and the totals do not count it.
    if (dvinc1::CSWKST(c) == -1 && pre) {
      dvinc1::CSWKST(c) = 0;
      continue;
    }
    const std::string& tp = dvinc1::CSTP(c);
    std::int64_t* used = nullptr;
    std::string pool;
    if (tp == "r") {
      used = &usedr;
      pool = pre ? "the real value pool RCMEM" : "the real value pool RCMEMPS";
    } else if (tp == "i") {
      used = &usedi;
      pool = pre ? "the integer value pool ICMEM" : "the integer value pool ICMEMPS";
    } else {
      return raise_internal(me, "E-Unexpected CSTP", errmes);
    }
    // The first test matters when f is 0: with 2147483647 elements used the sum still fits, but
    // the position one past them does not.
    if (*used + 1 > INT32_MAX || *used + f > INT32_MAX) return ovtables::too_large(me, pool, errmes);
    // Positions count from 1: sizes 6 and 4 in one pool give positions 1 and 7 and a used length
    // of 10. A coefficient of size 0 adds nothing, so the next one in that pool gets the same
    // position.
    dvinc1::CSWKST(c) = static_cast<std::int32_t>(*used + 1);
    *used += f;
    if (tp == "r") (pre ? sumr : sumrps) += f;
    else (pre ? sumi : sumips) += f;
  }
  if (pre) {
    // The narrowing loses nothing, because the loop refused any total above the 32-bit limit.
    kgtpri_rcmem_used() = static_cast<std::int32_t>(usedr);
    kgtpri_icmem_used() = static_cast<std::int32_t>(usedi);
  } else {
    tprcmps = static_cast<std::int32_t>(usedr);
    tpicmps = static_cast<std::int32_t>(usedi);
    psimmod2::TPRCMPS = tprcmps;
    psimmod2::TPICMPS = tpicmps;
  }
  // The entry after the last subset holds the position just past the used part of SSMP, so SSMPST
  // needs room for NUMSS + 1 entries.
  const std::int64_t end = static_cast<std::int64_t>(kgtpsi_ssmp_used()) + 1;
  if (end > INT32_MAX) return ovtables::too_large(me, "the subset-map pool SSMP", errmes);
  dvinc5::SSMPST(dvinc5::NUMSS + 1) = static_cast<std::int32_t>(end);
  if (quilma_build) return;

  using namespace klkgcom1;
  if (pre) {
    // The preliminary pass expects the store to be allocated already and releases it, so that
    // kgallmfval can allocate it again at the new size.
    if (!MFVALUESARRAY.allocated()) {
      ovderr(1, errmes);
      return peret(me);
    }
    MFVALUESARRAY.release();
  } else if (kgraveraz1_pass1() == 0) {
    // Outside the preliminary pass, only pass 1 of the post-simulation job sizes the store.
    return;
  }
  std::int64_t total = 0;
  for (std::int32_t i = 1; i <= dvinc5::NUMIG; ++i) {
    if (dvinc5::IGTP(i) != "mf") continue;
    if (pre && dvinc5::IGRAVERAZ(i) != "n") continue;
    const std::int32_t k = dvinc5::IGTBN(i);
    // k indexes the mapping tables below, so it is checked before use.
    if (k < 1 || k > NUMMF) return raise_internal(me, "E-Unexpected IGTN of a mapping", errmes);
    // The interpreter's own mappings take no room in the generated program.
    if (MFNEEDEDFORKGORDV(k) == "d") continue;
    // Each mapping needs one value for every element of its domain set.
    total += dvinc5::SSZ(MFDOMAIN(k));
  }
  // The sum is dropped in this case and the store gets a single element.
  if (HAVECONVERTEDIINSTOSUMS) total = 1;
  if (total > INT32_MAX) return ovtables::too_large(me, "the mapping-value store", errmes);
  if (pre) {
    kgallmfval("p", static_cast<std::int32_t>(total), errmes);
    if (failed(errmes)) return peret(me);
    // The new store starts with nothing used and -1 in every value and skip position. With no
    // mappings at all, the first pass counts as done at once.
    TOPMFVALUESARRAY = 0;
    MFVALUESARRAY.fill(-1);
    MFSKIPPOS.fill(-1);
    MFALLDONEFSTPAS = NUMMF == 0;
  } else {
    kgallmfval("d", static_cast<std::int32_t>(total), errmes);
    if (failed(errmes)) return peret(me);
  }
}

void kgobsz(std::int32_t numvc, std::string& errmes) {
  constexpr std::string_view me = "KGOBSZ";
  // p is the place in VCSTN where the current variable's sets begin. It must advance for every
  // variable, including those that get no components, or later ones would read the wrong sets.
  std::int64_t p = 1;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::int32_t n = dvinc1::VCNIND(v);
    const std::string& pg = dvinc1::VCPGCH(v);
    if (pg == "y") {
      std::int64_t prod = 1;
      for (std::int32_t k = 0; k < n; ++k) {
        prod *= dvinc5::SSZ(dvinc1::VCSTN(p + k));
        // Holding the product at 2147483648 keeps the next multiplication within 64 bits and still
        // marks it as too large. A later size of 0 brings it back to 0: 100000, 100000 and 0 end
        // at 0, not in an error.
        if (prod > INT32_MAX) prod = static_cast<std::int64_t>(INT32_MAX) + 1;
      }
      for (std::int32_t k = 0; k < n; ++k)
        if (dvinc5::SSZ(dvinc1::VCSTN(p + k)) == 0) prod = 0;
      if (prod > INT32_MAX)
        return ovtables::too_large(me, "Variable " + pad(dvinc1::VCNAM(v), 15), errmes);
      dvinc1::NCP(v) = static_cast<std::int32_t>(prod);
    } else if (pg == "n") {
      dvinc1::NCP(v) = 0;
    } else {
      return raise_internal(me, "E-Unexpected OBINCH", errmes);
    }
    p += n;
  }
}

// Needs the component counts that kgobsz puts in NCP.
void kglevc(std::int32_t numvc, std::int32_t numbvc, std::int32_t& tlval, std::string& errmes) {
  std::int64_t t = 0;
  std::int32_t k = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::string& st = dvinc1::VCSTAT(v);
    if (st != "c" && st != "b") continue;
    // k numbers only the condensed and backsolved variables, in variable order, and VCLVC1 is
    // indexed by k, not by v. Two such variables with 10 and 4 components, of which only the first
    // has levels, give "y", "n" and a tlval of 10.
    ++k;
    // Checked before the write, so a surplus variable cannot store past the end of VCLVC1.
    if (k > dvinc1::VCLVC1.size()) return raise_internal("KGLEVC", "E-Unexpected KBVC", errmes);
    if (dvinc1::VCLEV(v) != 0) {
      dvinc1::VCLVC1(k) = "y";
      t += dvinc1::NCP(v);
    } else {
      dvinc1::VCLVC1(k) = "n";
    }
  }
  // The count found must equal the caller's numbvc. tlval is assigned only after this test and the
  // size test, so it is unchanged on an error.
  if (k != numbvc) return raise_internal("KGLEVC", "E-Unexpected KBVC", errmes);
  if (t > INT32_MAX) return ovtables::too_large("KGLEVC", "the levels values", errmes);
  tlval = static_cast<std::int32_t>(t);
}
