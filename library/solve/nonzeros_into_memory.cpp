// Bringing every assembled nonzero into the left-hand-side store with room for the
// factorisation. The E2K file holds the nonzeros while the arrays are reallocated.
#include "solve/nonzeros_into_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <vector>

#include "messages/clock.h"
#include "messages/messages.h"
#include "messages/ossvc.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "solve/e2k_records.h"
#include "solve/lhs_assembly.h"
#include "solve/lhs_store.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"

namespace {

// Makes sure that all EQNZ nonzeros are in the arrays EQCOEF, EQROW and EQCOL and, for a
// simulation, that these arrays also have room for the factorisation. If EQNZ exceeds MINMMNZ,
// some nonzeros are only on the E2K file: those in memory are saved, the arrays reallocated and
// the full set brought back. Otherwise all are in memory, and the file is used only when the
// arrays are too small. The order save, rewind, reallocate, read must be kept, as the old contents
// are not relied on after a reallocation. The kgnzbg words remember the largest sizes in the NZSHM
// case.
constexpr std::string_view me = "KGCMNZ";

void free_memory_report(const OvArray<std::int32_t, 1>& debg, std::string_view when, std::string& errmes) {
  // Debug option 95: report the memory in use.
  if (debg(95) == 0) return;
  float amount = 0.0f;
  ovhmem(when, amount, errmes);
}

void memory_report(bool autoacc, bool pgdsim, bool saveeq, std::int32_t kgpf1w2,
                   std::string& errmes) {
  TmemInputs in;
  in.autoacc = autoacc;
  in.dosim = pgdsim;
  in.saveeq = saveeq;
  in.nsubint = kgpf1w2;
  in.z = kgmnz::MMNZ;
  in.z1 = kgmnz::MMNZ1;
  in.z2 = kgmnz::MMNZ2;
  // The fields z, z1 and z2 get the present sizes, and these three the largest reached so far, so
  // the estimate covers both.
  in.zs = std::max(kgnzbg::word1, kgmnz::MMNZ);
  in.z1s = std::max(kgnzbg::word2, kgmnz::MMNZ1);
  in.z2s = std::max(kgnzbg::word3, kgmnz::MMNZ2);
  kgtmem(in, errmes);
}

// 2*EQNZ + TOTROW (or 2*EQNZ), checked against the largest 4-byte integer before it is kept.
bool required_size(std::int32_t eqnz, std::int32_t totrow, bool no_rows, std::string_view name,
                   std::int32_t& size, std::string& errmes) {
  // The sum is formed in 64 bits, because it can pass the 4-byte limit. With eqnz 1000000000 and
  // totrow 200000000 it is 2200000000 and is refused, while without the rows 2000000000 still
  // fits.
  const std::int64_t s = 2 * static_cast<std::int64_t>(eqnz) + (no_rows ? 0 : totrow);
  if (s <= 2147483647) {
    size = static_cast<std::int32_t>(s);
    return true;
  }
  std::string e;
  ovto1(R"(\n  \%\% Integer overflow while calculating %t.)", name, 0, e);
  ovto(R"(\n  Overflow occurred because of large number of nonzeros. ORVANTA\n  cannot solve this system because the maximum array size has\n  been exceeded.)", e);
  ovto2i(R"(  [Must have 2*EQNZ+TOTROW <= 2^31-1, where \n  EQNZ=%i and TOTROW=%i.])", R"(\x)",
         eqnz, totrow, e);
  raise_error(me, "E-integer overflow", errmes);
  return false;
}

// The recorded sizes only grow: a recorded 500 stays 500 when an array of 300 is reported.
void raise_big(std::int32_t n1, std::int32_t n2, std::int32_t n3) {
  kgnzbg::word1 = std::max(kgnzbg::word1, n1);
  kgnzbg::word2 = std::max(kgnzbg::word2, n2);
  kgnzbg::word3 = std::max(kgnzbg::word3, n3);
}

}  // namespace

void kgcmnz(std::int32_t pgdsim, bool autoacc, bool saveeq, std::int32_t kgpf1w2, bool usema48,
            bool cpurep, std::int32_t totrow, std::int32_t /*ndebg*/,
            OvArray<std::int32_t, 1>& debg, std::string& errmes) {
  using namespace kgmnz;
  const bool shm = kgmemwf::NZSHM;
  float cpu0 = 0.0f;
  if (shm && cpurep) ovcpu(cpu0, quiet_status{});
  const std::int32_t eqnz = EQNZ;
  const std::int32_t oldmin = MINMMNZ;
  if (eqnz > oldmin) {
    ovto1(saveeq ? "  [Organising the %i nonzeros on Equations file into memory.]"
                 : "  [Organising LHS into memory - are %i nonzeros.]",
          " ", eqnz, errmes);
    if (failed(errmes)) return peret(me);
    std::vector<float> keepcoef;
    std::vector<std::int32_t> keeprow, keepcol;
    bool kept = false;
    // Debug option 125: keep the nonzeros in memory in scratch arrays, not on the E2K file.
    if (pgdsim != 0 && debg(125) != 0) {
      try {
        keepcoef.assign(EQCOEF.data(), EQCOEF.data() + oldmin);
        keeprow.assign(EQROW.data(), EQROW.data() + oldmin);
        keepcol.assign(EQCOL.data(), EQCOL.data() + oldmin);
        kept = true;
      } catch (const std::bad_alloc&) {
        // Without memory for all three copies, the swaps give back what was obtained, which
        // clearing alone need not do. kept stays false, so the entries go to the E2K file instead,
        // and option 125 is switched off for later calls.
        std::vector<float>().swap(keepcoef);
        std::vector<std::int32_t>().swap(keeprow);
        std::vector<std::int32_t>().swap(keepcol);
        debg(125) = 0;
      }
    }
    if (!kept) {
      // There is no rewind before this write, unlike in the branch further down, because the file
      // already holds the other nonzeros and these are added to them.
      write_store_entries(e2wk[0], 1, 1, oldmin, errmes);
      if (failed(errmes)) return peretm(me, errmes);
    }
    rewind_e2k(errmes);
    if (failed(errmes)) return peret(me);
    free_memory_report(debg, "before reallocation in KGCMNZ", errmes);
    if (failed(errmes)) return peret(me);
    // The sizes are noted before the reallocation changes them, to tell afterwards whether an
    // array has grown.
    const std::int32_t before1 = MMNZ, before2 = MMNZ1, before3 = MMNZ2;
    if (pgdsim == 0) {
      // Without a simulation there is no factorisation, so room for the nonzeros alone is asked
      // for.
      allmnz('d', eqnz, eqnz, errmes);
      if (failed(errmes)) {
        // The report does not get errmes, so it cannot disturb the allocation failure held there.
        memory_report(autoacc, pgdsim != 0, saveeq, kgpf1w2, quiet_status{});
        return peret(me);
      }
    } else {
      // Debug option 106: arrays of twice the nonzeros, without room for the rows.
      const bool tight = debg(106) != 0;
      std::int32_t s1 = 0, s2 = 0, s3 = 0;
      if (!required_size(eqnz, totrow, tight, "MMNZUSE", s1, errmes) ||
          !required_size(eqnz, totrow, tight, "MMNZ1USE", s2, errmes) ||
          !required_size(eqnz, totrow, tight, "MMNZ2USE", s3, errmes))
        return;
      char mode = tight ? 'd' : 'e';
      const bool starts = kgstmnz_mmnz() > 0 && kgstmnz_mmnz1() > 0;
      if (shm) {
        // MA48 gets three arrays of one size. With eqnz 1000 and totrow 200 the need is 2200; a
        // recorded word3 of 3000 lifts all three to 3000; starting sizes 2500, 4000 and 3500 make
        // them 3000, 4000 and 3500, and the smallest, 3000, is taken for all. The result cannot
        // fall below the need, since each step before the minimum only raises.
        if (usema48) {
          s3 = std::max(s3, kgnzbg::word3);
          s1 = s2 = s3;
          if (starts) {
            s1 = std::max(s1, kgstmnz_mmnz());
            s2 = std::max(s2, kgstmnz_mmnz1());
            s3 = std::max(s3, kgstmnz_mmnz2());
          }
          s1 = s2 = s3 = std::min({s1, s2, s3});
        } else {
          // Otherwise each array keeps its own size, the largest of the need, the recorded size
          // and, when given, the starting size.
          s1 = std::max(s1, kgnzbg::word1);
          s2 = std::max(s2, kgnzbg::word2);
          s3 = std::max(s3, kgnzbg::word3);
          if (starts) {
            s1 = std::max(s1, kgstmnz_mmnz());
            s2 = std::max(s2, kgstmnz_mmnz1());
            s3 = std::max(s3, kgstmnz_mmnz2());
          }
        }
      }
      // Sizes equal to those already recorded are asked for in mode 'd', as in the tight case.
      if (s1 == kgnzbg::word1 && s2 == kgnzbg::word2 && s3 == kgnzbg::word3) mode = 'd';
      if (shm && usema48) {
        const std::int32_t least = std::min({kgnzbg::word1, kgnzbg::word2, kgnzbg::word3});
        if (s1 == least || s1 == kgstmnz_mmnz2()) mode = 'd';
      }
      allmnz2(mode, s1, s2, s3, errmes);
      if (failed(errmes)) {
        memory_report(autoacc, true, saveeq, kgpf1w2, quiet_status{});
        return peret(me);
      }
    }
    // These must be taken before raise_big, which lifts the recorded sizes to the new ones and
    // would hide any growth from the test below.
    const std::int32_t ref1 = shm ? kgnzbg::word1 : before1, ref2 = shm ? kgnzbg::word2 : before2,
                       ref3 = shm ? kgnzbg::word3 : before3;
    if (shm) raise_big(MMNZ, MMNZ1, MMNZ2);
    if ((MMNZ > ref1 || MMNZ1 > ref2 || MMNZ2 > ref3) && (pgdsim != 0 || saveeq)) {
      memory_report(autoacc, pgdsim != 0, saveeq, kgpf1w2, errmes);
      if (failed(errmes)) return peret(me);
    }
    free_memory_report(debg, "after reallocation in KGCMNZ", errmes);
    if (failed(errmes)) return peret(me);
    if (kept) {
      // The copies hold the first oldmin entries, and the new arrays are longer than that because
      // eqnz is greater than oldmin.
      std::copy(keepcoef.begin(), keepcoef.end(), EQCOEF.data());
      std::copy(keeprow.begin(), keeprow.end(), EQROW.data());
      std::copy(keepcol.begin(), keepcol.end(), EQCOL.data());
      std::vector<float>().swap(keepcoef);
      std::vector<std::int32_t>().swap(keeprow);
      std::vector<std::int32_t>().swap(keepcol);
      // Only the rest comes from the file, since the first oldmin entries were not written to it
      // in this case.
      read_store_entries(e2wk[0], oldmin + 1, eqnz, errmes);
    } else {
      read_store_entries(e2wk[0], 1, eqnz, errmes);
    }
    if (failed(errmes)) return peretm(me, errmes);
  } else if (pgdsim != 0) {
    // Debug option 106: arrays of twice the nonzeros, without room for the rows.
    const bool tight = debg(106) != 0;
    std::int32_t req = 0;
    if (!required_size(eqnz, totrow, tight, "MMNZUSE", req, errmes)) return;
    const char mode = (tight || shm) ? 'd' : 'e';
    // The smallest array decides, since an entry needs a place in all three. If all are large
    // enough, nothing is moved and the file is not touched.
    if (std::min({MMNZ, MMNZ1, MMNZ2}) < req) {
      // All nonzeros are in memory here, so the file is written afresh from its start with the
      // whole set.
      rewind_e2k(errmes);
      if (failed(errmes)) return peret(me);
      write_store_entries(e2wk[0], 1, 1, eqnz, errmes);
      if (failed(errmes)) return peretm(me, errmes);
      free_memory_report(debg, "before reallocation in KGCMNZ", errmes);
      if (failed(errmes)) return peret(me);
      // An array already larger than the need keeps its size: with 5000 present and 2200 needed,
      // 5000 is asked for again.
      const std::int32_t n1 = std::max(shm ? kgnzbg::word1 : MMNZ, req);
      const std::int32_t n2 = std::max(shm ? kgnzbg::word2 : MMNZ1, req);
      const std::int32_t n3 = std::max(shm ? kgnzbg::word3 : MMNZ2, req);
      allmnz2(mode, n1, n2, n3, errmes);
      if (failed(errmes)) {
        memory_report(autoacc, true, saveeq, kgpf1w2, quiet_status{});
        return peret(me);
      }
      if (shm) raise_big(MMNZ, MMNZ1, MMNZ2);
      // Counts the reallocations made in this branch; it goes up only after the allocation has
      // succeeded.
      ++NUMNWALNZ;
      memory_report(autoacc, true, saveeq, kgpf1w2, errmes);
      if (failed(errmes)) return peret(me);
      free_memory_report(debg, "after reallocation in KGCMNZ", errmes);
      if (failed(errmes)) return peret(me);
      // The write has left the file at its end, so it is rewound before the entries are read back.
      rewind_e2k(errmes);
      if (failed(errmes)) return peret(me);
      read_store_entries(e2wk[0], 1, eqnz, errmes);
      if (failed(errmes)) return peretm(me, errmes);
    }
  }
  // The condition is the same as for the first clock reading, so cpu0 holds a real start time
  // whenever the difference is reported.
  if (shm && cpurep) {
    float cpu1 = 0.0f;
    ovcpu(cpu1, quiet_status{});
    ovto2r("[CPU for %t is %r seconds.]", R"(\x)", "putting nonzeros into memory (NZSHM case)",
           " ", cpu1 - cpu0, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}
