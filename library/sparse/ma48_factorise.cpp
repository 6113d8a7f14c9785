// The MA48 factorise: the new values go into the arranged layout through the map of the analyse,
// triangular blocks are checked, every other diagonal block is factorised in place behind the
// permuted matrix, and the off-diagonal part is kept for the solve.
#include "sparse/ma48_factorise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "sparse/argument_checks.h"
#include "sparse/ma48_solve.h"
#include "sparse/factor_core.h"
#include "sparse/keep_layout.h"
#include "sparse/ma48_listing.h"
#include "sparse/ma50_factorise.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;
using std::int64_t;

namespace sparse_core {

// Sets the views for block jb from the 1-based start k of its entries and the kk factor words
// already used behind position e. With LA = 100, e = 20 and kk = 5 the factors begin at A(26) and
// lfact is 75. The views point into arr, so they must be rebound if its arrays or the offsets
// change.
void Ma50bCall::rebind(const Ma48Arrays& arr) {
  lfact = static_cast<int32_t>(static_cast<int64_t>(arr.LA) - e - kk);
  AVAL = arr.A.subspan(static_cast<std::size_t>(k - 1));
  IRNM = arr.IRN.subspan(static_cast<std::size_t>(k - 1));
  FVAL = arr.A.subspan(static_cast<std::size_t>(e + kk));
  IRNF = arr.IRN.subspan(static_cast<std::size_t>(e + kk));
}

// The plain policy calls MA50B once on the arrays as they are. It returns true whatever MA50B
// reports, because ma48b_core reads the outcome from c.INFO.
bool Ma48bPolicy::factorise_block(Ma48Arrays& /*arr*/, Ma50bCall& c) {
  MA50B(c.nr, c.nc, c.nzb, c.job, c.AVAL, c.IRNM, c.IPTRM, c.CNTL, c.ICNTL, c.IP, c.IQ, c.np,
        c.lfact, c.FVAL, c.IRNF, c.IPTRL, c.IPTRU, c.W, c.IWK, std::span<int32_t>(c.INFO, 7),
        c.RINFO);
  return true;
}

namespace {

// The entry listing: scalars and controls, the new values, the arranged pattern, the map and the
// analysis in KEEP.
void entry_listing(int32_t mp, int32_t M, int32_t N, int32_t NE, int32_t JOB,
                   const Ma48Arrays& arr, std::span<const int32_t> KEEP,
                   std::span<const float> CNTL, std::span<const int32_t> ICNTL) {
  const int32_t level = ICNTL[2];
  sparse_out::line(mp, "");
  sparse_out::line(mp, " Entering MA48B with");
  sparse_out::line(mp, " M =" + edit_i(M, 8) + " N =" + edit_i(N, 8) + " NE =" + edit_i(NE, 8) +
                           " JOB =" + edit_i(JOB, 2) + " LA =" + edit_i(arr.LA, 8));
  std::string s = " CNTL (2:4) =";
  for (std::size_t k = 1; k < 4; ++k) s += edit_e(CNTL[k], 12, 4, 0, 1);
  sparse_out::line(mp, s);
  sparse_out::line(mp, " ICNTL(1:3) =" + edit_i(ICNTL[0], 8) + edit_i(ICNTL[1], 8) + edit_i(ICNTL[2], 8));
  sparse_out::line(mp, " ICNTL(5)   =" + edit_i(ICNTL[4], 8));
  sparse_out::line(mp, " ICNTL(8)   =" + edit_i(ICNTL[7], 8));
  ma48_listing::reals(mp, level, " A =", arr.A, NE);
  ma48_listing::permuted_by_blocks(mp, level, M, N, KEEP, arr.IRN, {},
                                   " Indices for permuted matrix by blocks", true);
  ma48_listing::jcn_map(mp, level, NE, arr.JCN);
  ma48_listing::KeepSections sections;
  sections.iptrd_iptro = sections.nblock_mblock = true;
  // These pointers are input only when an earlier factorisation is reused; with JOB = 1 the
  // factorise has yet to write them.
  sections.iptrl_iptru = JOB > 1;
  sections.kblock = JOB >= 2;
  sections.lblock = ICNTL[7] != 0;
  ma48_listing::keep_contents(mp, level, M, N, KEEP, sections);
}

// The exit listing after the scalars: the permuted matrix with its values, the factors and the
// pointers the factorise wrote.
void exit_listing(int32_t mp, int32_t M, int32_t N, const Ma48Arrays& arr,
                  std::span<const int32_t> KEEP, std::span<const int32_t> ICNTL) {
  const int32_t level = ICNTL[2];
  ma48_listing::permuted_by_blocks(mp, level, M, N, KEEP, arr.IRN, arr.A,
                                   " Permuted matrix by blocks", false);
  ma48_listing::factorized_by_blocks(mp, level, M, N, KEEP, arr.IRN, arr.A, " Row indices");
  ma48_listing::KeepSections sections;
  sections.iptrl_iptru = sections.kblock = true;
  ma48_listing::keep_contents(mp, level, M, N, KEEP, sections);
}

}  // namespace

// Runs the whole factorise on 1-based views of the caller's arrays. False means only that the
// policy gave up on a block; argument, storage and pivot errors return true with the code in
// INFO(1). KEEP must come from the analyse, and its pointers, block words and KBLOCK are updated
// here for the solve.
bool ma48b_core(int32_t M, int32_t N, int32_t NE, int32_t JOB, Ma48Arrays& arr,
                std::span<int32_t> KEEP_, std::span<const float> CNTL_,
                std::span<const int32_t> ICNTL_, std::span<float> W, std::span<int32_t> IW_,
                std::span<int32_t> INFO_, std::span<float> RINFO_, std::span<const int32_t> iqb,
                Ma48bPolicy& policy) {
  Vec1<int32_t> KEEP(KEEP_), IW(IW_), INFO(INFO_);
  Vec1<const float> CNTL(CNTL_);
  Vec1<const int32_t> ICNTL(ICNTL_);
  // The accessors look into arr at every use, so they follow a policy that puts other arrays there
  // during the block loop.
  auto A = [&](int64_t k) -> float& { return arr.A[static_cast<std::size_t>(k - 1)]; };
  auto IRN = [&](int64_t k) -> int32_t& { return arr.IRN[static_cast<std::size_t>(k - 1)]; };
  auto JCN = [&](int64_t k) -> int32_t { return arr.JCN[static_cast<std::size_t>(k - 1)]; };
  const int32_t lp = ICNTL(3) > 0 ? ICNTL(1) : 0;
  const int32_t mp = ICNTL(3) > 2 ? ICNTL(2) : 0;
  auto err = [&](const std::string& a, const std::string& b = std::string()) {
    if (lp <= 0) return;
    sparse_out::line(lp, a);
    if (!b.empty()) sparse_out::line(lp, b);
  };

  // INFO is cleared only after this check, so a failed check leaves what it put there for the
  // caller.
  if (!check_arguments(Checked::ma48b, {M, N, NE, arr.LA, JOB}, INFO_, lp)) return true;
  INFO(1) = 0;
  const int32_t icntl5[7] = {ICNTL(1), ICNTL(2), 0, ICNTL(4), ICNTL(5), 0, 0};
  int32_t icntl5v[7];
  std::copy(icntl5, icntl5 + 7, icntl5v);
  const ma48keep::KeepLayout L(M, N);
  if (mp > 0) entry_listing(mp, M, N, NE, JOB, arr, KEEP_, CNTL_, ICNTL_);
  // NE is the starting value for the storage figure in INFO(4), which the blocks raise below.
  // INFO(5) and INFO(6) are sums over the blocks, so they must start at zero.
  INFO(4) = NE;
  INFO(5) = 0;
  INFO(6) = 0;
  RINFO_[0] = 0.0f;

  // New values into the arranged layout, through a copy in A(NE+1:2NE). When only the changed
  // columns are refactorised, the factors kept from the last call may lie in that range, so the
  // copy then goes to a vector of its own.
  std::vector<float> held;
  // The copy is needed because scattering in place would overwrite values not yet read: with the
  // map (2, 1), storing A(1) in A(2) would lose the second value.
  std::span<const float> given = arr.A.subspan(static_cast<std::size_t>(NE), static_cast<std::size_t>(NE));
  if (JOB > 1 && ICNTL(8) != 0) {
    try {
      held.assign(arr.A.begin(), arr.A.begin() + NE);
    } catch (const std::bad_alloc&) {
      // MA48B returns its status in INFO: the report is shown and the text dropped.
      quiet_status shown;
      ovaerr(5014, shown);
      peretm("MA48B", shown.text);
      INFO(1) = -3;
      INFO(4) = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(arr.LA) + NE,
                                                       std::numeric_limits<int32_t>::max()));
      return true;
    }
    given = held;
  } else {
    for (int32_t k = 1; k <= NE; ++k) A(NE + k) = A(k);
  }
  auto V = [&](int32_t k) { return given[static_cast<std::size_t>(k - 1)]; };
  // A positive first map word means one position for each value, so plain assignment is enough. A
  // negative one marks duplicates, which are summed into zeroed storage. With the map (-2, 1, 2)
  // and the values 3, 4, 5 the result is A(1) = 4, A(2) = 8 and A(3) = 0.
  if (JCN(1) >= 1) {
    for (int32_t k = 1; k <= NE; ++k) A(JCN(k)) = V(k);
  } else {
    for (int32_t k = 1; k <= NE; ++k) A(k) = 0.0f;
    A(-JCN(1)) = V(1);
    for (int32_t k = 2; k <= NE; ++k) A(JCN(k)) += V(k);
  }

  kgma48b1_lunz() = 0;
  kgma48b1_maxlunz() = 0;
  // Block -1 stands until some block has a positive LuNz; the word for the block's entries is
  // written only together with a block number.
  kgma48b1_block() = -1;
  const int64_t e = KEEP(L.kblock()) - 1;
  // NB shares its word with KBLOCK of block 1, which the loop overwrites. It is therefore held
  // here, and each way out after this point has to call restore_nb.
  const int32_t nb = KEEP(L.nb_word());
  // kk counts the factor words in use behind e; it is 64-bit so that the sums with e cannot wrap
  // before they are clamped.
  int64_t kk = 0;
  // A negative CNTL(4) counts as zero, and since the test below is <=, an exactly zero diagonal is
  // still caught.
  const float small = std::max(CNTL(4), 0.0f);
  auto restore_nb = [&]() { KEEP(L.nb_word()) = nb; };
  int32_t j1 = 1;
  for (int32_t jb = 1; jb <= nb; ++jb) {
    const int32_t nc = KEEP(L.nblock() + 3 * jb);
    const int32_t j2 = j1 + nc - 1;
    // Zero means no stored factors. It stays so for a triangular block that passes the check and
    // for a block that falls under a storage shortage.
    KEEP(L.kblock() + 3 * jb) = 0;
    // A negative MBLOCK marks a triangular block. The first entry of each of its columns is the
    // diagonal, so testing that entry against small is enough. If all pass, the block needs no
    // factors and its nc columns count in INFO(5).
    if (KEEP(L.mblock() + 3 * jb) < 0) {
      bool any_small = false;
      for (int32_t j = j1; j <= j2; ++j) {
        KEEP(L.iptrl() + j) = 0;
        KEEP(L.iptru() + j) = 0;
        if (std::fabs(A(KEEP(L.iptrd() + j))) <= small) any_small = true;
      }
      if (!any_small) {
        INFO(5) += nc;
        j1 = j2 + 1;
        continue;
      }
      // JOB = 2 relies on an earlier factorisation, and a block taken as triangular has none to
      // follow, so a small diagonal ends the call.
      if (JOB == 2) {
        INFO(1) = -7;
        err(" Error return from MA48B/BD with JOB=2 because ",
            " the matrix is incompatible with expectations");
        restore_nb();
        return true;
      }
      // From here the block is treated like any other, with all nc columns passed as np. The
      // change stays in KEEP, so the listings also see it as factorised.
      KEEP(L.mblock() + 3 * jb) = nc;
    }
    // Only a single block can be rectangular; with several, each diagonal block is square.
    const int32_t nr = nb == 1 ? M : nc;
    const int32_t k0 = KEEP(L.iptrd() + j1);
    const int32_t nzb = KEEP(L.iptrd() + j2 + 1) - k0;
    if (ICNTL(8) != 0) icntl5v[5] = KEEP(L.lblock(nb) + jb);
    // MA50B works with numbering local to the block. For a block starting at column 4 with k0 =
    // 11, row 5 becomes 2 and pointer 11 becomes 1. The shift must be undone after the call, since
    // the solve and later calls use the global numbers.
    for (int32_t k = k0; k < k0 + nzb; ++k) IRN(k) -= j1 - 1;
    for (int32_t j = j1; j <= j2; ++j) {
      IW(j) = j - j1 + 1;
      KEEP(L.iptrd() + j) -= k0 - 1;
    }
    // The column loop filled the identity row order only up to nc; a tall single block needs the
    // remaining rows too.
    if (nr > nc)
      for (int32_t i = nc + 1; i <= nr; ++i) IW(j1 + i - 1) = i;
    const int32_t np = KEEP(L.mblock() + 3 * jb);
    Ma50bCall call;
    call.jb = jb;
    call.nr = nr;
    call.nc = nc;
    call.nzb = nzb;
    call.job = JOB;
    call.np = np;
    call.e = e;
    call.kk = kk;
    call.k = k0;
    call.rebind(arr);
    const std::size_t j1z = static_cast<std::size_t>(j1 - 1);
    call.IPTRM = KEEP_.subspan(static_cast<std::size_t>(L.iptrd()) + j1z, static_cast<std::size_t>(nc));
    call.IQ = iqb;
    call.CNTL = CNTL_.subspan(0, 4);
    call.ICNTL = std::span<const int32_t>(icntl5v, 7);
    // The row permutations of the blocks lie side by side in IW(1:M), so the workspace for MA50B
    // starts behind them at IW(M+1).
    call.IP = IW_.subspan(j1z, static_cast<std::size_t>(nr));
    call.IPTRL = KEEP_.subspan(static_cast<std::size_t>(L.iptrl()) + j1z, static_cast<std::size_t>(nc));
    call.IPTRU = KEEP_.subspan(static_cast<std::size_t>(L.iptru()) + j1z, static_cast<std::size_t>(nc));
    call.W = W;
    call.IWK = IW_.subspan(static_cast<std::size_t>(M));
    if (!policy.factorise_block(arr, call)) {
      restore_nb();
      return false;
    }
    {
      // LuNz is the end of the packed columns plus the square of the order found in IRN, less 2:
      // an end of 12 and an order of 3 give 19. The square is taken in 64 bits and then clamped.
      int64_t mfb = IRN(e + kk + 2);
      int64_t lunz = static_cast<int64_t>(KEEP(L.iptrl() + j1 - 1 + nr)) + mfb * mfb - 2;
      int32_t v = static_cast<int32_t>(std::clamp<int64_t>(lunz, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
      kgma48b1_lunz() = static_cast<int32_t>(std::min<int64_t>(
          static_cast<int64_t>(kgma48b1_lunz()) + v, std::numeric_limits<int32_t>::max()));
      // The strict comparison keeps the first of several blocks with equal LuNz.
      if (v > kgma48b1_maxlunz()) {
        kgma48b1_maxlunz() = v;
        kgma48b1_block() = jb;
        kgma48b1_blocknz() = nzb;
      }
    }
    // Undoing the shift before the status is examined means the error returns below also leave
    // IPTRD and IRN in global numbering.
    for (int32_t j = j1; j <= j2; ++j) KEEP(L.iptrd() + j) += k0 - 1;
    for (int32_t k = k0; k < k0 + nzb; ++k) IRN(k) += j1 - 1;
    const int32_t r = call.INFO[0];
    if (r == -6) {
      INFO(1) = -6;
      err(" Error return from MA48B/BD with JOB greater than 1",
          " and entries dropped during previous factorization");
      restore_nb();
      return true;
    }
    // Codes below -7 are all reported to the caller as -7; -7 itself goes on to the internal error
    // below.
    if (r < -7) {
      INFO(1) = -7;
      err(" Error return from MA48B/BD with JOB=2 because ",
          " the matrix is incompatible with expectations");
      restore_nb();
      return true;
    }
    if (r < 0 && r != -3) {
      // A correct analysis excludes these: the factors would be wrong.
      raise_internal("MA48B", "E-Unexpected result " + std::to_string(r) + " from MA50B",
                     quiet_status{});
      INFO(1) = r;
      restore_nb();
      return true;
    }
    // After a shortage the loop goes on only to add up what is needed. Resetting kk gives each
    // later block the whole factor area, overwriting earlier factors. If INFO(4) stands at 60 and
    // the next two blocks ask for 50 and 10, it ends at 120.
    if (r == -3) {
      INFO(1) = -3;
      kk = 0;
      INFO(4) = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(INFO(4)) + call.INFO[3],
                                                       std::numeric_limits<int32_t>::max()));
    } else if (INFO(1) == -3) {
      kk = 0;
      INFO(4) = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(INFO(4)) + call.INFO[3],
                                                       std::numeric_limits<int32_t>::max()));
    } else {
      // Without a shortage the need is the furthest point reached by a block, so this takes a
      // maximum and not a sum.
      INFO(4) = static_cast<int32_t>(std::min<int64_t>(
          std::max<int64_t>(INFO(4), e + kk + call.INFO[3]), std::numeric_limits<int32_t>::max()));
      KEEP(L.kblock() + 3 * jb) = static_cast<int32_t>(kk + 1);
      // The dense part keeps its reals in A and its row and pivot indices in IRN at the same
      // positions, so the larger count sets the length. With nr = nc = 5, np = 4 gives max(1, 2) =
      // 2 and np = 2 gives max(9, 6) = 9.
      kk += KEEP(L.iptrl() + j2) +
            std::max(static_cast<int64_t>(nr - np) * (nc - np), static_cast<int64_t>(nr) + nc - 2 * np);
    }
    // A warning must not replace an earlier -3, which the code after the loop still tests.
    if (r == 1 && INFO(1) != -3) INFO(1) = 2;
    RINFO_[0] += call.RINFO;
    INFO(5) += call.INFO[4];
    INFO(6) += call.INFO[5];
    j1 = j2 + 1;
  }
  // Even with small factors LA must cover the copy of the new values in A(NE+1:2NE).
  INFO(4) = std::max<int32_t>(INFO(4), static_cast<int32_t>(std::min<int64_t>(
                                           2 * static_cast<int64_t>(NE), std::numeric_limits<int32_t>::max())));
  restore_nb();
  // The shortage is reported only here, when INFO(4) includes the needs of all blocks.
  if (INFO(1) == -3) {
    err(" Error return from MA48B/BD because LA is" + edit_i(arr.LA, 10),
        " and must be at least" + edit_i(INFO(4), 10));
  } else if (mp > 0) {
    sparse_out::line(mp, "");
    sparse_out::line(mp, " Leaving MA48B with");
    sparse_out::line(mp, " INFO(1)   = " + edit_i(INFO(1), 6));
    sparse_out::line(mp, " INFO(4:6) = " + edit_i(INFO(4), 6) + edit_i(INFO(5), 6) + edit_i(INFO(6), 6));
    sparse_out::line(mp, " RINFO     =" + edit_f(RINFO_[0], 12, 1));
    exit_listing(mp, M, N, arr, KEEP_, ICNTL_);
  }
  return true;
}

}  // namespace sparse_core

// Wraps the caller's arrays and runs the core with the plain policy. The core's result can be
// ignored because that policy never returns false; errors reach the caller through INFO.
void MA48B(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, std::span<float> A,
           std::span<int32_t> IRN, std::span<const int32_t> JCN, std::span<int32_t> KEEP,
           std::span<const float> CNTL, std::span<const int32_t> ICNTL, std::span<float> W,
           std::span<int32_t> IW, std::span<int32_t> INFO, std::span<float> RINFO) {
  // The core never writes JCN; it shares the array type of the analyse.
  std::span<int32_t> jcn(const_cast<int32_t*>(JCN.data()), JCN.size());
  sparse_core::Ma48Arrays arr{A, IRN, jcn, LA};
  // The column permutation of every block is the natural order: IQB(1) = 0.
  const std::vector<int32_t> iqb = obtain_iqb(N, "MA48B");
  sparse_core::Ma48bPolicy policy;
  sparse_core::ma48b_core(M, N, NE, JOB, arr, KEEP, CNTL, ICNTL, W, IW, INFO, RINFO, iqb, policy);
}
