// The analyse of a step's left-hand side and the stored pivot group on the pivot work file.
#include "solve/analyse_call.h"

#include <algorithm>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/counted_runs.h"
#include "headerarray/finding.h"
#include "messages/arithmetic.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "solve/debug_modes.h"
#include "solve/factor_reports.h"
#include "solve/growable_store.h"
#include "solve/lhs_store.h"
#include "solve/nonzeros_into_memory.h"
#include "solve/step_records.h"
#include "sparse/keep_layout.h"
#include "sparse/sparse.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"

namespace {

constexpr std::string_view lead = "    ";

// Leaves the unit just past the name record of group, so the next read or write is the first
// record inside the group. Rewinding first makes the result independent of where the file stood.
bool rewind_to(std::int32_t unit, std::string_view group, std::string& errmes) {
  ovrew(unit, errmes);
  if (failed(errmes)) return false;
  std::string buffer(4, ' ');
  posfil(unit, group, buffer, errmes);
  return !failed(errmes);
}

std::span<std::int32_t> whole(OvArray<std::int32_t, 1>& a) { return a.storage(); }


}  // namespace

// Passes the sizes in use (z, z1, z2) beside the largest known (zs, z1s, z2s). The kgnzbg record
// may lag behind a store that has just grown, hence the maximum: word1 = 500 with MMNZ = 800 gives
// zs = 800. lhsnzbig is the largest NE that kgsim5 has met.
void store_memory_report(std::int32_t kgpf1w2, std::int32_t autoac, bool use48, std::string& errmes) {
  TmemInputs in;
  in.autoacc = autoac != 0;
  in.dosim = true;
  in.big = use48;
  in.nsubint = kgpf1w2;
  in.z = kgmnz::MMNZ;
  in.z1 = kgmnz::MMNZ1;
  in.z2 = kgmnz::MMNZ2;
  in.zs = std::max(kgnzbg::word1, kgmnz::MMNZ);
  in.z1s = std::max(kgnzbg::word2, kgmnz::MMNZ1);
  in.z2s = std::max(kgnzbg::word3, kgmnz::MMNZ2);
  in.lhsnzbig = kgnzbg::word4;
  kgtmem(in, errmes);
}

// Record order is the contract with kgsim5a: name "MA48", row indices, column indices, name "IKP1"
// or "IKP2", then KEEP. A change here needs the same change in the reader. The lengths irnlen, nb
// and keeplen are taken from KEEP itself and handed back to the caller.
void kgsim5w(std::int32_t unit, std::int32_t n, std::int32_t ne, std::int32_t kstepa,
             std::int32_t mmrecl, std::span<const std::int32_t> keep, std::string& pivath,
             std::int32_t& irnlen, std::int32_t& nb, std::int32_t& keeplen, std::string& errmes) {
  constexpr std::string_view me = "KGSIM5";
  const std::int64_t N = n;
  // KeepLayout numbers its words from 1, the span counts from 0.
  auto K = [&](std::int64_t w) { return keep[static_cast<std::size_t>(w - 1)]; };
  if (!rewind_to(unit, kstepa == 1 ? "PIV1" : "PIV2", errmes)) return peret(me);
  if (!record_io::write_record_name(unit, "MA48", errmes)) return peretm(me, errmes);
  const ma48keep::KeepLayout L(N, N);
  // The word holds the position just after the row indices to be stored, so a value of 101 gives
  // irnlen = 100. There may be fewer row indices than entries but not more, while the column
  // indices are written for all NE entries.
  irnlen = K(L.factor_start_word()) - 1;
  if (irnlen > ne) return raise_internal(me, "E-ROWKP problem", errmes);
  wr1i1b(unit, kgmnz::MMNZ, kgmnz::EQROW.storage(), 1, irnlen, mmrecl, lead, errmes);
  if (!failed(errmes)) wr1i1b(unit, kgmnz::MMNZ2, kgmnz::EQCOL.storage(), 1, ne, mmrecl, lead, errmes);
  if (failed(errmes)) return peret(me);
  // The used length of KEEP depends on the block count, so nb has to be fetched and checked
  // against n before L.size is asked. Only those keeplen words are written, not the whole span.
  nb = K(L.nb_word());
  if (nb > n) return raise_internal(me, "E-NunDiagBlocks problem", errmes);
  keeplen = static_cast<std::int32_t>(L.size(nb, false));
  if (!record_io::write_record_name(unit, kstepa == 1 ? "IKP1" : "IKP2", errmes)) return peretm(me, errmes);
  wr1i1b(unit, static_cast<std::int32_t>(keep.size()), keep, 1, keeplen, mmrecl, lead, errmes);
  if (failed(errmes)) return peret(me);
  if (kstepa == 1) {
    pivath = "PIV1";
    // Only the first step's group is followed by an "LH2 " name record. The word set beside it, 0
    // here and 1 for the other steps, records which group was written last.
    if (!record_io::write_record_name(unit, "LH2 ", errmes)) return peretm(me, errmes);
    kgpiv2lh2::word1 = 0;
  } else {
    pivath = "PIV2";
    kgpiv2lh2::word1 = 1;
  }
}

// Reads back what kgsim5w wrote, in the same order, and tests names and lengths on the way, so
// that a file that does not match this system's n and NE ends in an error instead of reaching the
// factorisation.
void kgsim5a(std::int32_t unit, std::int32_t n, std::int32_t ne, std::int32_t cpurep,
             std::string_view pivath, std::int32_t mode, std::int32_t& keeplen, std::int32_t& nb,
             std::int32_t& irnread, std::span<std::int32_t> keep, std::string& errmes) {
  constexpr std::string_view me = "KGSIM5A";
  using kgdebg::DEBG;
  float t0 = 0.0f;
  ovcpu(t0, quiet_status{});
  std::string name;
  if (!rewind_to(unit, pivath, errmes)) return peret(me);
  if (!record_io::read_record_name(unit, name, errmes)) return peretm(me, errmes);
  if (name != "MA48") return raise_internal(me, "E-THEAD should be MA48", errmes);
  irnread = -1;
  std::string leadbuf(4, ' ');
  std::int32_t ntot = 0;
  if (mode == 0) {
    rd1i1b(unit, kgmnz::MMNZ48, whole(kgmnz::EQROW), 1, ntot, lead, leadbuf, errmes);
    if (failed(errmes)) return peret(me);
    // ntot is reused by each read that follows, so the row-index count has to be saved now.
    irnread = ntot;
    rd1i1b(unit, kgmnz::MMNZ2, whole(kgmnz::EQCOL), 1, ntot, lead, leadbuf, errmes);
    if (failed(errmes)) return peret(me);
    // Only the column indices are held to NE, since the writer may store fewer row indices than
    // entries.
    tsteqi(ntot, ne, "E 1 843", errmes);
    if (failed(errmes)) return peret(me);
  }
  // The KEEP record carries the digit of its group: "PIV2" looks for "IKP2".
  const std::string keepname = "IKP" + std::string(1, pivath.size() >= 4 ? pivath[3] : ' ');
  if (mode == 0) {
    if (!record_io::read_record_name(unit, name, errmes)) return peretm(me, errmes);
    if (name != keepname) return raise_internal(me, "E-THEAD should be " + keepname, errmes);
  } else {
    // The index arrays have not been read in this mode, so the KEEP record is looked up by name
    // instead of being the next record.
    std::string buffer(4, ' ');
    posfil(unit, keepname, buffer, errmes);
    if (failed(errmes)) return peret(me);
  }
  rd1i1b(unit, static_cast<std::int32_t>(keep.size()), keep, 1, ntot, lead, leadbuf, errmes);
  if (failed(errmes)) return peret(me);
  const ma48keep::KeepLayout L(n, n);
  // KEEP must have been filled at least as far as the block-count word. Otherwise nb would come
  // from whatever the array held before the read.
  if (ntot < L.nb_word()) return raise_internal(me, "E-N1 problem", errmes);
  nb = keep[static_cast<std::size_t>(L.nb_word() - 1)];
  // The expected length is worked out again from the nb just read and must equal the number of
  // words that arrived, which ties the record to this n.
  keeplen = static_cast<std::int32_t>(L.size(nb, false));
  tsteqi(keeplen, ntot, "E 1 844", errmes);
  if (failed(errmes)) return peret(me);
  // Debug option 53: check the stored row-index length against the one read.
  if (DEBG(53) != 0 && mode == 0) {
    tsteqi(keep[static_cast<std::size_t>(L.factor_start_word() - 1)] - 1, irnread, "E 1 842", errmes);
    if (failed(errmes)) return peret(me);
  }
  // Debug option 3: report the pivot information read and its CPU time.
  if (DEBG(3) != 0) {
    ovto1(R"(\n (Pivot info read from '%s', ready for MA48B.))", pivath, 0, errmes);
    if (failed(errmes)) return peret(me);
    if (cpurep != 0) {
      float t1 = 0.0f;
      ovcpu(t1, quiet_status{});
      ovto2r(R"(\n  [CPU time for reading %s MA48B is %r seconds.])", R"(\x)", "pivot info for", " ",
             t1 - t0, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    }
  }
}

// Three stages: analyse the store if asked, bring the store up to the shared-memory sizes if
// nzshm, and read the stored pivot group if no analyse ran. A growth request returns from the
// first stage, so the later ones are not reached and the caller has to enlarge the store and call
// again.
void kgsim5(std::int32_t needanalyse, std::int32_t growok, std::int32_t cpurep, std::int32_t reusepiv,
            std::int32_t n, std::int32_t /*mmnrow*/, std::int32_t ne, std::int32_t& job,
            std::string_view caller, bool nzshm, std::int32_t kgpf1w2, std::int32_t autoac,
            std::int32_t pwkunit, std::int32_t kstepa, std::int32_t mmrecl, std::int32_t& growreq,
            std::int32_t& analysed, std::int32_t& nwmnz, std::int32_t& nwmnz1, std::int32_t ma28flag,
            std::int32_t ma28need1, std::int32_t ma28need2, float cpu0, float& cpu1,
            std::int32_t year0, std::int32_t day0, std::int32_t sec0, std::int32_t& irnlen,
            std::int32_t& nb, std::int32_t& keeplen, std::int32_t /*dkeep1*/, std::string& pivath,
            std::span<std::int32_t> keep, std::span<float> cntl, std::span<float> rinfo,
            std::span<std::int32_t> icntl, std::span<std::int32_t> info, std::span<std::int32_t> iww,
            std::int32_t& pnnz1, std::int32_t& pnnz2w2, std::int32_t& pnnz3, std::int32_t& info3,
            std::int32_t modifypivotinfo, std::int32_t analyseflag180, std::int32_t& keepread,
            std::string& errmes) {
  constexpr std::string_view me = "KGSIM5";
  using kgdebg::DEBG;
  using namespace kgmnz;
  growreq = 0;
  bool ran = false;
  // Progress lines put their message in e, apart from errmes, so a failed print is not taken for a
  // failed analyse. Only the compression report tests it.
  std::string e;
  if (needanalyse != 0) {
    // The analyse may enlarge the store, so the sizes before it are kept to decide afterwards
    // whether a new memory report is due.
    const std::int32_t was = MMNZ, was1 = MMNZ1, was2 = MMNZ2;
    // Raised before the analyse so that a memory report made below already counts this NE.
    kgnzbg::word4 = std::max(kgnzbg::word4, ne);
    ovaprw("before call to MA48A", " ", errmes);
    if (failed(errmes)) return peret(me);
    // MA48A is handed the store arrays and their length and can come back asking for more room.
    // MA48AG gets neither as an argument and reports its failures through errmes.
    const bool plain = kg48or::word1 != 0;
    if (plain) {
      ovto(" [Calling MA48A.]", e);
      MA48A(n, n, ne, job, MMNZ48, EQCOEF.storage(), EQROW.storage(), EQCOL.storage(), keep, cntl,
            icntl, iww, info, rinfo);
    } else {
      pause_for_enter("About to call MA48AG. C/R to continue", errmes);
      if (failed(errmes)) return peret(me);
      ovto1(" [Calling MA48AG with LHSNZ=%i.]", " ", ne, e);
      if (analyseflag180 != 0) {
        // JOB = 2 starts from the KEEP of an earlier analyse. keepread belongs to the caller, so
        // while it stays 1 the file is read only once.
        if (keepread == 0) {
          std::int32_t irn = 0;
          // Mode 1 loads KEEP alone. Mode 0 would overwrite EQROW and EQCOL, which hold the matrix
          // about to be analysed.
          kgsim5a(pwkunit, n, ne, cpurep, pivath, 1, keeplen, nb, irn, keep, errmes);
          if (failed(errmes)) return peret(me);
          keepread = 1;
        }
        job = 2;
        ovto("Calling MA48AG with JOB=2", e);
      }
      // Debug option 154: analyse with JOB = 3.
      if (DEBG(154) != 0) {
        // Coming after the choice of JOB = 2, this overrides it when both are set.
        job = 3;
        iww[0] = 1;
        iww[1] = 1;
        iww[2] = 0;
      }
      MA48AG(n, n, ne, job, keep, cntl, icntl, iww, info, rinfo, 400, DEBG.storage(), kgma48a1_nz(),
             kgma48a1_block(), kgma48a1_rows(), kgma48a2_trinz(), kgma48a2_offnz(), errmes);
      if (failed(errmes)) return peret(me);
    }
    ovaprw("during call to MA48A", " ", errmes);
    if (failed(errmes)) return peret(me);
    analysed = 1;
    ran = true;
    // info[2] is INFO(3) in Fortran numbering, the store size that the growth branch below asks
    // for. The three running maxima keep the largest value over all calls, so it is noted even
    // when the analyse asks for growth.
    info3 = info[2];
    pnnz1 = std::max(pnnz1, info3);
    pnnz2w2 = std::max(pnnz2w2, info3);
    pnnz3 = std::max(pnnz3, info3);
    if (nzshm) {
      // These records only ever rise here; the sharing stage below compares the store with them.
      kgnzbg::word1 = std::max(kgnzbg::word1, MMNZ);
      kgnzbg::word2 = std::max(kgnzbg::word2, MMNZ1);
      kgnzbg::word3 = std::max(kgnzbg::word3, MMNZ2);
    }
    if (MMNZ > was || MMNZ1 > was1 || MMNZ2 > was2) {
      store_memory_report(kgpf1w2, autoac, true, errmes);
      if (failed(errmes)) return peret(me);
    }
    // Debug option 113: report the compressions.
    if (DEBG(113) != 0) {
      // Debug option 115: the compressions reported as suppressed.
      if (!plain && DEBG(115) == 0)
        ovto2(" [There were %i compressions in %t.]", R"(\x)", "MA48AG", " ", info[1], 0, e);
      else if (!plain)
        ovto2(" [%i compressions in %t were suppressed by DEBG(115).]", R"(\x)", "MA48AG", " ", info[1], 0, e);
      else
        ovto1(" [There were %i compressions in MA48A.]", " ", info[1], e);
      if (failed(e)) {
        errmes = e;
        return peret(me);
      }
    }
    if (info[0] != 0) {
      // A store too small is not an error when growth is allowed. With MMNZ = MMNZ1 = 1000 and
      // info[2] = 1400, both new sizes become 1400 and growreq = 1. analysed is already 1 by then,
      // so growreq has to be looked at first. If neither size is below info[2], growing could not
      // help and the run ends with an internal error.
      if (growok != 0 && info[0] == -3) {
        nwmnz = nwmnz1 = info[2];
        if (info[2] > MMNZ1 || info[2] > MMNZ) {
          // Debug option 107: trace the growths of the nonzero store.
          if (DEBG(107) != 0) ovto(" [KGSIM5. Need to increase MMNZ etc found in MA48A.]", e);
          growreq = 1;
          return;
        }
        return raise_internal(me, "E-NWMNZ,NWMNZ1 problem", errmes);
      }
      if (caller == "kg" || caller == "dv") {
        pniflg(caller, "ma48a", ma28flag, info, "m", MMNZ1,
               caller == "kg" ? "MMNZ1 declared in the main program"
                              : "MMNZ1 declared in DRAVIK Include file DVINC",
               MMNZ, "MMNZ", ma28need1, ma28need2, errmes);
        if (failed(errmes)) return peret(me);
      }
    }
    ovcpu(cpu1, quiet_status{});
    if (cpurep != 0) {
      ovto2r("  [CPU time for MA48A is %r seconds.]", R"(\x)", " ", " ", cpu1 - cpu0, 0.0f, e);
      ovrelaps("  Elapsed time for MA48A is:", " ", " ", " ", year0, day0, sec0, e);
    }
    // Debug option 53: write the pivot information right after the analyse.
    if (reusepiv != 0 && DEBG(53) != 0) {
      // The writer is a part of this routine: its failures already name it.
      kgsim5w(pwkunit, n, ne, kstepa, mmrecl, keep, pivath, irnlen, nb, keeplen, errmes);
      if (failed(errmes)) return;
    }
  }
  if (nzshm) {
    // The sizes are taken over only when both are positive, so a pair that is not fully set leaves
    // the records alone.
    if (kgstmnz_mmnz() > 0 && kgstmnz_mmnz1() > 0) {
      kgnzbg::word1 = std::max(kgnzbg::word1, kgstmnz_mmnz());
      kgnzbg::word2 = std::max(kgnzbg::word2, kgstmnz_mmnz1());
    }
    // An analyse that has just run takes this path even when no size differs. The store itself is
    // enlarged only if a recorded size exceeds the one in use, and one figure, the larger, is
    // requested: records of 1200 and 1500 ask for 1500.
    if (kgnzbg::word1 > MMNZ || kgnzbg::word2 > MMNZ1 || ran) {
      kgsvraeqcol(ne, errmes);
      if (failed(errmes)) return peret(me);
      if (kgnzbg::word1 > MMNZ || kgnzbg::word2 > MMNZ1) {
        std::int32_t compress = 0;
        kgsvramnz("KGSIM5", "fr", 0, std::max(kgnzbg::word1, kgnzbg::word2), compress, errmes);
        if (failed(errmes)) return peret(me);
      }
    }
  }
  // The read comes last because it fills EQROW and EQCOL, which by now have reached their shared
  // size. After an analyse, or with modifypivotinfo, the pivot information is already in memory
  // and a read would replace it.
  if (ran || modifypivotinfo != 0) return;
  std::int32_t irn = 0;
  kgsim5a(pwkunit, n, ne, cpurep, pivath, 0, keeplen, nb, irn, keep, errmes);
  if (failed(errmes)) return peret(me);
}
