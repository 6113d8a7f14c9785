// The MA48 defaults and analyse: checks of the entries, block triangular form of a square matrix
// (transversal, then strongly connected blocks), pivot choice of every non-triangular block, and
// the arrangement of the entries with the map of every given entry to its place.
#include "sparse/ma48_analyse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sparse/argument_checks.h"
#include "sparse/factor_core.h"
#include "sparse/keep_layout.h"
#include "sparse/ma48_listing.h"
#include "sparse/ma50_analyse.h"
#include "sparse/mc13.h"
#include "sparse/mc20.h"
#include "sparse/mc21.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;
using std::int64_t;

// Prepares a sparse matrix for factorisation by choosing row and column orders and mapping each
// given entry to its place. MA48I stores the defaults, and MA48A runs ma48a_core with the default
// policy. The core links the entries by column, looks for diagonal blocks, distributes the entries
// over them, has the policy choose pivots from the last block to the first, and rearranges
// everything in the final order. The given entries stay in positions 1 to NE while the space
// behind them serves as workspace. KEEP carries the permutations and block data, and IW is reused
// from step to step.
void MA48I(std::span<float> CNTL, std::span<int32_t> ICNTL) {
  CNTL[0] = 0.4f;
  CNTL[1] = 0.1f;
  CNTL[2] = 0.0f;
  CNTL[3] = 0.0f;
  CNTL[4] = 0.5f;
  // Stored from ICNTL(1) on, so the print level ICNTL(3) is 0 and nothing is listed. ICNTL(6) = 1
  // leaves small blocks unmerged, and ICNTL(7) = 1 makes a structurally singular matrix an error
  // when the block form is tried.
  const int32_t defaults[9] = {0, 0, 0, 3, 32, 1, 1, 0, 10};
  for (int k = 0; k < 9; ++k) ICNTL[static_cast<std::size_t>(k)] = defaults[k];
}

namespace sparse_core {

// The spans are views into arr and must be set again if its arrays change. With LA = 100, ne = 20
// and start = 6, AVAL begins at position 26 and la50 is 75. JCN begins right after the map in
// 1..ne for every block, as it holds no entries there.
void Ma50aCall::rebind(const Ma48Arrays& arr) {
  la50 = static_cast<int32_t>(static_cast<int64_t>(arr.LA) - ne - (start - 1));
  AVAL = arr.A.subspan(static_cast<std::size_t>(ne + start - 1));
  IRN = arr.IRN.subspan(static_cast<std::size_t>(ne + start - 1));
  JCN = arr.JCN.subspan(static_cast<std::size_t>(ne));
}

// Failures of the pivot choice travel in c.INFO. A false result would instead make ma48a_core stop
// at once.
bool Ma48aPolicy::analyse_block(Ma48Arrays& /*arr*/, Ma50aCall& c) {
  MA50A(c.nr, c.nc, c.nz, c.la50, c.AVAL, c.IRN, c.JCN, c.IQ, c.CNTL, c.ICNTL, c.IP, *c.NP,
        c.JFIRST, c.LENR, c.LASTR, c.NEXTR, c.IW, c.IFIRST, c.LENC, c.LASTC, c.NEXTC,
        std::span<int32_t>(c.INFO, 7), c.RINFO);
  return true;
}

namespace {

// The entry listing: scalars and controls, the entries, the given permutations (JOB = 2) and the
// changed-column flags (ICNTL(8) not 0).
void entry_listing(int32_t mp, int32_t M, int32_t N, int32_t NE, int32_t JOB,
                   const Ma48Arrays& arr, std::span<const int32_t> KEEP,
                   std::span<const float> CNTL, std::span<const int32_t> ICNTL,
                   std::span<const int32_t> IW) {
  const int32_t level = ICNTL[2];
  sparse_out::line(mp, "");
  sparse_out::line(mp, " Entering MA48A with");
  sparse_out::line(mp, " M =" + edit_i(M, 7) + " N =" + edit_i(N, 6) + " NE =" + edit_i(NE, 7) +
                           " JOB =" + edit_i(JOB, 2) + " LA =" + edit_i(arr.LA, 7));
  std::string s = " CNTL (1:4) =";
  for (std::size_t k = 0; k < 4; ++k) s += edit_e(CNTL[k], 12, 4, 0, 1);
  sparse_out::line(mp, s);
  s = " ICNTL(1:4) = ";
  for (std::size_t k = 0; k < 4; ++k) s += edit_i(ICNTL[k], 8);
  sparse_out::line(mp, s);
  s = " ICNTL(6:8) = ";
  for (std::size_t k = 5; k < 8; ++k) s += edit_i(ICNTL[k], 8);
  sparse_out::line(mp, s);
  // "(' Entries:'/3 (1PE12.4,2I6))": value, row and column of the first 9 entries, or all.
  std::vector<std::string> items;
  const int64_t ne = ma48_listing::shown(level, NE, 9);
  for (std::size_t k = 0; k < static_cast<std::size_t>(ne); ++k)
    items.push_back(edit_e(arr.A[k], 12, 4, 0, 1) + edit_i(arr.IRN[k], 6) + edit_i(arr.JCN[k], 6));
  sparse_out::lines(mp, sparse_out::heading_rows(" Entries:", 0, 3, items));
  if (JOB == 2) {
    sparse_out::line(mp, " Permutations input (JOB=2)");
    ma48_listing::permutations(mp, level, M, N, KEEP);
  }
  if (ICNTL[7] != 0) {
    sparse_out::line(mp, " Value of IW entries on call with ICNTL(8) =" + edit_i(ICNTL[7], 6));
    sparse_out::lines(mp, sparse_out::rows(0, 10, sparse_out::int_items(
                                                      IW.data(), ma48_listing::shown(level, N), 6)));
  }
}

// The exit listing after the scalars: the arranged pattern, the map and KEEP.
void exit_listing(int32_t mp, int32_t M, int32_t N, int32_t NE, const Ma48Arrays& arr,
                  std::span<const int32_t> KEEP, std::span<const int32_t> ICNTL) {
  const int32_t level = ICNTL[2];
  ma48_listing::permuted_by_blocks(mp, level, M, N, KEEP, arr.IRN, {},
                                   " Permuted matrix by blocks (IRN)", true);
  ma48_listing::jcn_map(mp, level, NE, arr.JCN);
  ma48_listing::KeepSections sections;
  sections.iptrd_iptro = sections.nblock_mblock = true;
  // LBLOCK is filled only when changed columns were flagged, so it is listed only then.
  sections.lblock = ICNTL[7] != 0;
  ma48_listing::keep_contents(mp, level, M, N, KEEP, sections);
}

}  // namespace

// Returns false only when the policy stops the run. Argument errors, singularity and lack of space
// return true and are reported through INFO.
bool ma48a_core(int32_t M, int32_t N, int32_t NE, int32_t JOB, Ma48Arrays& arr,
                std::span<int32_t> KEEP_, std::span<const float> CNTL_,
                std::span<const int32_t> ICNTL_, std::span<int32_t> IW_,
                std::span<int32_t> INFO_, std::span<float> RINFO_, Ma48aPolicy& policy) {
  Vec1<int32_t> KEEP(KEEP_), IW(IW_), INFO(INFO_);
  Vec1<const float> CNTL(CNTL_);
  Vec1<const int32_t> ICNTL(ICNTL_);
  // These one-based accessors look into arr at each use, so they follow arr if its arrays are
  // replaced during the run.
  auto A = [&](int64_t k) -> float& { return arr.A[static_cast<std::size_t>(k - 1)]; };
  auto IRN = [&](int64_t k) -> int32_t& { return arr.IRN[static_cast<std::size_t>(k - 1)]; };
  auto JCN = [&](int64_t k) -> int32_t& { return arr.JCN[static_cast<std::size_t>(k - 1)]; };
  const int32_t lp = ICNTL(3) >= 1 ? ICNTL(1) : 0;
  const int32_t wp = ICNTL(3) >= 2 ? ICNTL(2) : 0;
  const int32_t mp = ICNTL(3) >= 3 ? ICNTL(2) : 0;
  auto err = [&](const std::string& a, const std::string& b = std::string()) {
    if (lp <= 0) return;
    sparse_out::line(lp, a);
    if (!b.empty()) sparse_out::line(lp, b);
  };

  if (!check_arguments(Checked::ma48a, {M, N, NE, arr.LA, JOB}, INFO_, lp)) return true;
  const ma48keep::KeepLayout L(M, N);
  if (JOB == 2) {
    // A value in range that was not seen before must give a permutation after M (or N) steps: 1,
    // 3, 3 fails at the third. The marks start at IW(N+1) because IW(1..N) may hold the caller's
    // changed-column flags.
    bool ok = true;
    const int32_t mx = std::max(M, N);
    for (int32_t k = 1; k <= mx; ++k) IW(N + k) = 0;
    for (int32_t i = 1; i <= M && ok; ++i) {
      int32_t p = KEEP(i);
      if (p < 1 || p > M || IW(N + p) != 0) ok = false; else IW(N + p) = 1;
    }
    for (int32_t k = 1; k <= mx; ++k) IW(N + k) = 0;
    for (int32_t j = 1; j <= N && ok; ++j) {
      int32_t p = KEEP(M + j);
      if (p < 1 || p > N || IW(N + p) != 0) ok = false; else IW(N + p) = 1;
    }
    if (!ok) {
      INFO(1) = -5;
      err(" Error return from MA48A/AD because faulty permutations input when JOB = 2");
      return true;
    }
  }
  if (mp > 0) entry_listing(mp, M, N, NE, JOB, arr, KEEP_, CNTL_, ICNTL_, IW_);

  // Start values and the controls of the block pivot choice.
  INFO(1) = 0;
  INFO(2) = 0;
  // Twice NE is the least space, since the distribution writes a second copy of the entries behind
  // the first. The sum is formed in 64 bits and capped, so a huge NE cannot overflow.
  INFO(3) = static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(NE),
                                                   std::numeric_limits<int32_t>::max()));
  INFO(4) = NE;
  for (int k = 5; k <= 9; ++k) INFO(k) = 0;
  INFO(10) = std::min(M, N);
  INFO(11) = INFO(12) = 0;
  RINFO_[0] = 0.0f;
  // Local copies, because JOB alters the controls here and the sixth integer is set anew for each
  // block.
  float cntl5[4] = {CNTL(1), CNTL(2), CNTL(3), CNTL(4)};
  int32_t icntl5[7] = {ICNTL(1), ICNTL(2), 0, ICNTL(4), ICNTL(5), 0, 0};
  if (JOB == 2) {
    icntl5[6] = 2;
    icntl5[3] = 1;
  } else if (JOB == 3) {
    icntl5[6] = 1;
  }
  const int32_t minblk = std::max<int32_t>(1, ICNTL(6));
  const float pivtol = std::max(0.0f, CNTL(4));

  // Column lists, each running from the last given entry to the first.
  for (int32_t j = 1; j <= N; ++j) IW(N + 1 + j) = 0;
  for (int32_t k = 1; k <= NE; ++k) {
    int32_t i = IRN(k), j = JCN(k);
    if (i < 1 || i > M || j < 1 || j > N) {
      if (!policy.entry_out_of_range(k, i, j, N, INFO_)) return false;
      INFO(12) += 1;
      // A zero keeps the entry out of every list and later sends it to position NE in the map.
      JCN(k) = 0;
      if (wp > 0 && INFO(12) <= 10)
        sparse_out::line(wp, " Message from MA48A/AD .. indices for entry " + edit_i(k, 7) + " are" +
                                 edit_i(i, 6) + edit_i(j, 6));
      continue;
    }
    JCN(k) = IW(N + 1 + j);
    IW(N + 1 + j) = k;
  }

  int32_t nb = 0;
  bool dups_counted = false;
  const int64_t nbw = L.nblock(), mbw = L.mblock(), kbw = L.kblock();
  if (minblk < N && M == N && JOB == 1) {
    // Pattern by columns (these are the rows of the transversal's matrix), duplicates dropped.
    // Work vectors: IRST IW(2N+2..), LENR IW(3N+2..), row marks IW(5N+2..) (later the
    // permutation), the transversal's four vectors in KEEP(M+N+1..M+5N).
    for (int32_t i = 1; i <= N; ++i) IW(5 * N + 1 + i) = 0;
    int64_t nz = 0;
    for (int32_t j = 1; j <= N; ++j) {
      IW(2 * N + 1 + j) = static_cast<int32_t>(nz + 1);
      for (int32_t k = IW(N + 1 + j); k > 0; k = JCN(k)) {
        int32_t i = IRN(k);
        // The mark holds the last column that met row i, so nothing needs clearing between
        // columns. A duplicate is left out of the pattern only; it stays in its list and is summed
        // later.
        if (IW(5 * N + 1 + i) == j) {
          if (!policy.duplicate_in_pattern(nz + 1, i, j, INFO_)) return false;
          INFO(11) += 1;
          if (wp > 0 && INFO(11) <= 10)
            sparse_out::line(wp, " Message from MA48A/AD .. duplicate in position " +
                                     edit_i(nz + 1, 8) + " with indices" + edit_i(i, 6) + edit_i(j, 6));
          continue;
        }
        IW(5 * N + 1 + i) = j;
        ++nz;
        IRN(NE + nz) = i;
      }
      IW(3 * N + 1 + j) = static_cast<int32_t>(nz + 1 - IW(2 * N + 1 + j));
    }
    dups_counted = true;
    std::span<int32_t> icn = arr.IRN.subspan(static_cast<std::size_t>(NE));
    const std::size_t n = static_cast<std::size_t>(N);
    std::span<int32_t> irst = IW_.subspan(2 * n + 1, n), lenr = IW_.subspan(3 * n + 1, n);
    std::span<int32_t> iprm = IW_.subspan(5 * n + 1, n);
    int32_t nmatch = 0;
    // On return iprm[p] is the column matched to row p, and it replaces the row marks. The pattern
    // lies behind NE, so the given row indices survive.
    MC21A(N, icn, static_cast<int32_t>(arr.LA - NE), irst, lenr, iprm, nmatch,
          KEEP_.subspan(static_cast<std::size_t>(M) + n, 4 * n));
    INFO(10) = nmatch;
    // With ICNTL(7) = 0 a deficient matching is no error: nb stays 0 and the whole matrix becomes
    // one block below.
    if (nmatch < N) {
      if (ICNTL(7) != 0) {
        INFO(1) = -4;
        err(" Error return from MA48A/AD because matrix structurally  singular",
            " order is " + edit_i(N, 7) + " and structural rank" + edit_i(nmatch, 7));
        return true;
      }
    } else {
      // Blocks of the column-permuted pattern.
      std::span<int32_t> irst2 = KEEP_.subspan(static_cast<std::size_t>(M) + n, n);
      std::span<int32_t> lenr2 = IW_.subspan(4 * n + 1, n);
      // Only the starts and lengths are permuted; the row indices in icn stay where they are.
      for (std::size_t p = 0; p < n; ++p) {
        irst2[p] = irst[static_cast<std::size_t>(iprm[p] - 1)];
        lenr2[p] = lenr[static_cast<std::size_t>(iprm[p] - 1)];
      }
      std::span<int32_t> iord = irst, iblk = lenr;  // their inputs are no longer needed
      int32_t nblk = 0;
      MC13D(N, icn, static_cast<int32_t>(arr.LA - NE), irst2, lenr2, iord, iblk, nblk,
            KEEP_.subspan(static_cast<std::size_t>(M) + 2 * n, 3 * n));
      // Block orders; runs of one-column blocks become one triangular block.
      int32_t run = 0;
      // iblk holds the first position of each block, with N + 1 closing the last. For N = 6 and
      // starts 1, 2, 3, 5 the orders are 1, 1, 2, 2, stored as -2, 2, 2. The minus sign marks a
      // triangular block.
      for (int32_t b = 1; b <= nblk; ++b) {
        int32_t order = (b < nblk ? iblk[static_cast<std::size_t>(b)] : N + 1) -
                        iblk[static_cast<std::size_t>(b - 1)];
        if (order == 1) {
          ++run;
          continue;
        }
        if (run > 0) {
          ++nb;
          KEEP(mbw + 3 * nb) = -run;
          run = 0;
        }
        ++nb;
        KEEP(mbw + 3 * nb) = order;
      }
      if (run > 0) {
        ++nb;
        KEEP(mbw + 3 * nb) = -run;
      }
      // Neighbours are joined until they reach minblk, and a joined block loses its triangular
      // mark. With minblk = 4, orders -2, 3, -5 become 5, -5. The last block may stay smaller.
      // nbnew never passes b, so the list can be rewritten in place.
      if (minblk > 1) {
        int32_t nbnew = 0;
        int32_t cur = 0;
        bool open = false, merged = false;
        int32_t cur_signed = 0;
        for (int32_t b = 1; b <= nb; ++b) {
          int32_t s = KEEP(mbw + 3 * b);
          int32_t order = std::abs(s);
          if (!open) {
            cur = order;
            cur_signed = s;
            open = true;
            merged = false;
          } else {
            cur += order;
            merged = true;
          }
          if (cur >= minblk) {
            ++nbnew;
            KEEP(mbw + 3 * nbnew) = merged ? cur : cur_signed;
            open = false;
          }
        }
        if (open) {
          ++nbnew;
          KEEP(mbw + 3 * nbnew) = merged ? cur : cur_signed;
        }
        nb = nbnew;
      }
      for (int32_t b = 1; b <= nb; ++b) KEEP(nbw + 3 * b) = std::abs(KEEP(mbw + 3 * b));
      // The two halves of KEEP run in opposite directions: KEEP(i) is the new position of row i,
      // while KEEP(M+j) is the given column now at position j. All later steps rely on this.
      for (int32_t j = 1; j <= N; ++j) {
        int32_t p = iord[static_cast<std::size_t>(j - 1)];
        KEEP(p) = j;
        KEEP(M + j) = iprm[static_cast<std::size_t>(p - 1)];
      }
    }
  }
  // Reached when the block form was not tried or the matching was deficient. The 0 in MBLOCK marks
  // the block as not triangular, and with JOB = 2 the caller's permutations stay as they are.
  if (nb == 0) {
    nb = 1;
    KEEP(nbw + 3) = N;
    KEEP(mbw + 3) = 0;
    if (JOB != 2) {
      for (int32_t i = 1; i <= M; ++i) KEEP(i) = i;
      for (int32_t j = 1; j <= N; ++j) KEEP(M + j) = j;
    }
  }
  KEEP(kbw + 3) = nb;
  const int64_t lbw = L.lblock(nb);

  // Changed columns go last in their blocks.
  if (ICNTL(8) != 0) {
    if (JOB == 2) {
      // The given column order is kept, so the columns are only counted, from the first zero flag
      // to N. With N = 10 and the first zero at 8 the count is 3; without a zero it is 0.
      int32_t j0 = N + 1;
      for (int32_t j = 1; j <= N; ++j)
        if (IW(j) == 0) {
          j0 = j;
          break;
        }
      KEEP(lbw + 1) = N - j0 + 1;
    } else {
      int32_t j1 = 1;
      for (int32_t b = 1; b <= nb; ++b) {
        int32_t j2 = j1 + KEEP(nbw + 3 * b) - 1;
        int32_t count = 0;
        // Triangular blocks are passed over, because moving a column would take its pivot off the
        // diagonal.
        if (KEEP(mbw + 3 * b) >= 0) {
          int32_t last = j2, j = j1;
          while (j <= last) {
            // A zero flag means changed. After the swap j stays put, since the column brought in
            // from the end has not been tested yet.
            if (IW(KEEP(M + j)) == 0) {
              std::swap(KEEP(M + j), KEEP(M + last));
              --last;
              ++count;
            } else {
              ++j;
            }
          }
        }
        KEEP(lbw + b) = count;
        j1 = j2 + 1;
      }
    }
  }

  // Distribution: entries inside the diagonal blocks upwards from 1, the others downwards from
  // NE; duplicates summed into the first occurrence. Row marks IW(2N+2..), positions after them.
  const int64_t mark0 = 2 * static_cast<int64_t>(N) + 1, pos0 = mark0 + M;
  for (int32_t i = 1; i <= M; ++i) IW(mark0 + i) = 0;
  int32_t up = 1, down = NE;
  {
    int32_t j1 = 1;
    for (int32_t b = 1; b <= nb; ++b) {
      int32_t j2 = j1 + KEEP(nbw + 3 * b) - 1;
      const bool tri = KEEP(mbw + 3 * b) < 0;
      for (int32_t j = j1; j <= j2; ++j) {
        // Column j runs upwards from IPTRD(j) to IPTRD(j+1) - 1 inside its block, but downwards
        // from IPTRO(j) to IPTRO(j+1) + 1 outside it.
        KEEP(L.iptrd() + j) = up;
        KEEP(L.iptro() + j) = down;
        // Reserving the diagonal place first makes it the start of the column, where the rank
        // count below reads it. A given diagonal entry then finds its row marked and is added to
        // the zero.
        if (tri) {
          A(NE + up) = 0.0f;
          IRN(NE + up) = j;
          IW(mark0 + j) = j;
          IW(pos0 + j) = up;
          ++up;
        }
        int32_t jg = KEEP(M + j);
        for (int32_t k = IW(N + 1 + jg); k > 0;) {
          // The link must be read first, because JCN(k) is about to receive the position of the
          // entry.
          int32_t next = JCN(k);
          int32_t r = KEEP(IRN(k));
          if (IW(mark0 + r) == j) {
            int32_t p = IW(pos0 + r);
            A(NE + p) += A(k);
            JCN(k) = p;
            // Without the block form the duplicates were not counted yet (triangular blocks
            // exist only with it, so their diagonal slot is never counted).
            if (!dups_counted) {
              INFO(11) += 1;
              if (wp > 0 && INFO(11) <= 10)
                sparse_out::line(wp, " Message from MA48A/AD .. duplicate in position " +
                                         edit_i(k, 8) + " with indices" + edit_i(IRN(k), 6) + edit_i(jg, 6));
            }
          } else {
            // A rectangular matrix has a single block, so all its entries go up. For a block at
            // 3..5, row 4 goes up and row 1 goes down.
            int32_t p = (M != N || (r >= j1 && r <= j2)) ? up++ : down--;
            A(NE + p) = A(k);
            IRN(NE + p) = r;
            JCN(k) = p;
            IW(mark0 + r) = j;
            IW(pos0 + r) = p;
          }
          k = next;
        }
      }
      j1 = j2 + 1;
    }
  }
  KEEP(L.iptrd() + N + 1) = up;
  KEEP(L.iptro() + N + 1) = down;
  // Only the pattern returns to 1..NE; the summed values stay behind NE for the pivot choice.
  // Duplicates and dropped entries leave a gap between the two parts, which is filled with zeros.
  for (int32_t p = 1; p < up; ++p) IRN(p) = IRN(NE + p);
  for (int32_t p = down + 1; p <= NE; ++p) IRN(p) = IRN(NE + p);
  for (int32_t p = up; p <= down; ++p) IRN(p) = 0;

  kgma48a1_nz() = 0;
  kgma48a1_block() = -1;
  kgma48a1_rows() = -1;

  // Pivot choice of the blocks, from the last to the first.
  int32_t kb = 0;
  {
    std::vector<int32_t> first(static_cast<std::size_t>(nb) + 2);
    int32_t j1 = 1;
    for (int32_t b = 1; b <= nb; ++b) {
      first[static_cast<std::size_t>(b)] = j1;
      j1 += KEEP(nbw + 3 * b);
    }
    const std::size_t m = static_cast<std::size_t>(M), n = static_cast<std::size_t>(N);
    // The workspace of a block runs from its own start behind NE to the end of the arrays, over
    // the places of later blocks. Those are finished by then, while the values of earlier blocks
    // lie below and are untouched.
    for (int32_t b = nb; b >= 1; --b) {
      int32_t j1b = first[static_cast<std::size_t>(b)];
      int32_t nc = KEEP(nbw + 3 * b);
      int32_t j2 = j1b + nc - 1;
      // A triangular block needs no pivot choice: its order stays, and diagonals larger than
      // pivtol count towards the rank in INFO(5).
      if (KEEP(mbw + 3 * b) < 0) {
        for (int32_t j = j1b; j <= j2; ++j) {
          if (std::fabs(A(NE + KEEP(L.iptrd() + j))) > pivtol) INFO(5) += 1;
          IW(j) = j;
          IW(M + j) = j;
        }
        continue;
      }
      int32_t start = KEEP(L.iptrd() + j1b);
      int32_t nz = KEEP(L.iptrd() + j2 + 1) - start;
      int32_t nr = nb == 1 ? M : nc;
      // The pivot choice sees the block as a matrix of its own. In a block starting at 4, row 6
      // becomes row 3, and the column starts are shifted to begin at 1.
      for (int32_t k = start; k < start + nz; ++k) IRN(NE + k) = IRN(k) - j1b + 1;
      for (int32_t q = 0; q < nc; ++q) IW(M + j1b + q) = KEEP(L.iptrd() + j1b + q) - start + 1;
      // The entries already stand in the given order, so the prescribed pivot order is the
      // identity.
      if (JOB == 2) {
        for (int32_t q = 0; q < nr; ++q) IW(j1b + q) = q + 1;
        for (int32_t q = 0; q < nc; ++q) IW(M + N + j1b + q) = q + 1;
      }
      if (nz > kgma48a1_nz()) {
        kgma48a1_nz() = nz;
        kgma48a1_block() = b;
        kgma48a1_rows() = nr;
      }
      INFO(7) = std::max(INFO(7), nr);
      INFO(8) += nc;
      INFO(9) += nz;
      ++kb;
      if (ICNTL(8) != 0) icntl5[5] = KEEP(lbw + b);
      Ma50aCall call;
      call.jb = b;
      call.nr = nr;
      call.nc = nc;
      call.nz = nz;
      call.ne = NE;
      call.start = start;
      call.rebind(arr);
      const std::size_t j1z = static_cast<std::size_t>(j1b - 1);
      call.IQ = IW_.subspan(m + j1z, static_cast<std::size_t>(nc));
      call.IP = IW_.subspan(j1z, static_cast<std::size_t>(nr));
      call.IFIRST = IW_.subspan(m + n + j1z, static_cast<std::size_t>(nc));
      // From here on IW is scratch shared by all blocks. Its first M + N places hold the chosen
      // permutations and must survive until the final arrangement.
      call.JFIRST = IW_.subspan(m + 2 * n, m);
      call.LENR = IW_.subspan(2 * m + 2 * n, m);
      call.LASTR = IW_.subspan(3 * m + 2 * n, m);
      call.NEXTR = IW_.subspan(4 * m + 2 * n, m);
      call.IW = IW_.subspan(5 * m + 2 * n, m);
      call.LASTC = IW_.subspan(6 * m + 2 * n, n);
      // These two work vectors begin at slot kb, so the results of the blocks already treated, in
      // slots below kb, are not overwritten.
      call.LENC = KEEP_.subspan(static_cast<std::size_t>(L.iptrl() + kb - 1), static_cast<std::size_t>(nc));
      call.NEXTC = KEEP_.subspan(static_cast<std::size_t>(L.iptru() + kb - 1), static_cast<std::size_t>(nc));
      call.CNTL = std::span<const float>(cntl5, 4);
      call.ICNTL = std::span<const int32_t>(icntl5, 7);
      // The number returned here replaces the signed order in MBLOCK; the order itself remains in
      // NBLOCK.
      call.NP = &KEEP(mbw + 3 * b);
      if (!policy.analyse_block(arr, call)) return false;
      for (int32_t q = 0; q < nr; ++q) IW(j1b + q) += j1b - 1;
      for (int32_t q = 0; q < nc; ++q) IW(M + j1b + q) += j1b - 1;
      const int32_t* r = call.INFO;
      // Each warning is added once, whatever the number of blocks reporting it: one block with 1
      // and another with 2 give 2 + 4 = 6. Once -3 is set it stays, but the loop goes on so that
      // INFO(3) covers all blocks.
      if (r[0] == 1 && (INFO(1) == 0 || INFO(1) == 4)) INFO(1) += 2;
      if (r[0] == 2 && (INFO(1) == 0 || INFO(1) == 2)) INFO(1) += 4;
      if (r[0] == 3 && INFO(1) >= 0) INFO(1) = 6;
      if (r[0] == -3) INFO(1) = -3;
      INFO(2) += r[1];
      INFO(5) += r[4];
      INFO(6) += r[5];
      RINFO_[0] += call.RINFO;
      INFO(3) = static_cast<int32_t>(std::min<int64_t>(
          std::max<int64_t>(INFO(3), static_cast<int64_t>(NE) + start - 1 + r[2]),
          std::numeric_limits<int32_t>::max()));
      // Both slots hold sizes for the moment: the space the block needs at its peak and the part
      // it leaves occupied.
      KEEP(L.iptrl() + kb) = r[3];
      KEEP(L.iptru() + kb) = r[3] - 2 * nr;
    }
  }
  {
    // Slot kb belongs to the first block treated in this sum. With NE = 10, a first block needing
    // 30 with 5 rows peaks at 40 and leaves 10 + 20 = 30; a second one needing 25 gives INFO(4) =
    // 55.
    int64_t total = NE, best = NE;
    for (int32_t k = kb; k >= 1; --k) {
      best = std::max(best, total + KEEP(L.iptrl() + k));
      total += KEEP(L.iptru() + k);
    }
    INFO(4) = static_cast<int32_t>(std::min<int64_t>(best, std::numeric_limits<int32_t>::max()));
  }
  if (INFO(1) == -3) {
    err(" Error return from MA48A/AD because LA is" + edit_i(arr.LA, 10),
        " and must be at least" + edit_i(INFO(3), 10));
    return true;
  }

  // Final arrangement in the order the pivot choices gave.
  {
    // The old pointers and column order are copied behind the permutations in IW, because KEEP is
    // rewritten while they are still being read.
    const int64_t sd = static_cast<int64_t>(M) + N, so = sd + N + 1, sp = so + N + 1;
    for (int32_t j = 1; j <= N + 1; ++j) {
      IW(sd + j) = KEEP(L.iptrd() + j);
      IW(so + j) = KEEP(L.iptro() + j);
    }
    for (int32_t j = 1; j <= N; ++j) IW(sp + j) = KEEP(M + j);
    for (int32_t k = 1; k <= NE; ++k) IRN(NE + k) = IRN(k);
    int32_t next = 1;
    for (int32_t j = 1; j <= N; ++j) {
      int32_t q = IW(M + j);
      KEEP(L.iptrd() + j) = next;
      for (int32_t p = IW(sd + q); p < IW(sd + q + 1); ++p) {
        int32_t row = IRN(NE + p);
        IRN(next) = IW(row);
        // Once its row index has been read, the copy behind NE turns into a table from old to new
        // position, used for the map below.
        IRN(NE + p) = next;
        ++next;
      }
    }
    KEEP(L.iptrd() + N + 1) = next;
    for (int32_t j = 1; j <= N; ++j) {
      int32_t q = IW(M + j);
      KEEP(L.iptro() + j) = next;
      // The old places are read downwards, as they were filled, but written upwards, so IPTRO
      // ascends from now on.
      for (int32_t p = IW(so + q); p > IW(so + q + 1); --p) {
        int32_t row = IRN(NE + p);
        IRN(next) = IW(row);
        IRN(NE + p) = next;
        ++next;
      }
    }
    KEEP(L.iptro() + N + 1) = next;
    // Rows map old to new and columns new to old, so the two compositions nest the opposite way
    // round.
    for (int32_t i = 1; i <= M; ++i) KEEP(i) = IW(KEEP(i));
    for (int32_t j = 1; j <= N; ++j) KEEP(M + j) = IW(sp + IW(M + j));
    // Dropped entries have JCN(k) = 0 and so read IRN(NE), which is set to NE for this loop. When
    // an entry was dropped, fewer than NE places are filled, so NE holds no kept entry. Without
    // drops IRN(NE) may be a real row index, hence the restore.
    int32_t saved = IRN(NE);
    IRN(NE) = NE;
    for (int32_t k = 1; k <= NE; ++k) JCN(k) = IRN(NE + JCN(k));
    IRN(NE) = saved;
  }

  // Warnings.
  if (INFO(11) > 0 || INFO(12) > 0) {
    INFO(1) += 1;
    if (wp > 0 && INFO(11) > 0)
      sparse_out::line(wp, " Message from MA48A/AD .." + edit_i(INFO(11), 8) + " duplicates found");
    if (wp > 0 && INFO(12) > 0)
      sparse_out::line(wp, " Message from MA48A/AD .." + edit_i(INFO(12), 8) + " out-of-range indices found");
    // Map values are at least 1, so the sign is free to show that several entries share a place.
    // Readers of the map must take the absolute value.
    if (INFO(11) > 0) JCN(1) = -JCN(1);
  }
  // The rank cannot exceed the structural rank. The rank warning is added only if INFO(1) lacks
  // it: 0, 1, 4 and 5 become 2, 3, 6 and 7.
  if (INFO(10) < INFO(5)) {
    INFO(5) = INFO(10);
    if (INFO(1) != 2 && INFO(1) != 3 && INFO(1) <= 5) INFO(1) += 2;
  }
  {
    int32_t tri = 0, j1 = 1;
    for (int32_t b = 1; b <= nb; ++b) {
      int32_t j2 = j1 + KEEP(nbw + 3 * b) - 1;
      if (KEEP(mbw + 3 * b) < 0) tri += KEEP(L.iptrd() + j2 + 1) - KEEP(L.iptrd() + j1);
      j1 = j2 + 1;
    }
    kgma48a2_trinz() = tri;
    kgma48a2_offnz() = KEEP(L.iptrd() + N + 1) < KEEP(L.iptro() + N + 1)
                      ? KEEP(L.iptro() + N + 1) - KEEP(L.iptrd() + N + 1)
                      : 0;
  }
  if (mp > 0) {
    sparse_out::line(mp, "");
    sparse_out::line(mp, " Leaving MA48A with");
    std::string s = " INFO  =" + edit_i(INFO(1), 5);
    for (int k = 2; k <= 12; ++k) s += edit_i(INFO(k), 6);
    sparse_out::line(mp, s);
    sparse_out::line(mp, " RINFO =" + edit_f(RINFO_[0], 12, 1));
    exit_listing(mp, M, N, NE, arr, KEEP_, ICNTL_);
  }
  return true;
}

}  // namespace sparse_core

// The result of the core is dropped, so callers must read the outcome from INFO.
void MA48A(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, std::span<float> A,
           std::span<int32_t> IRN, std::span<int32_t> JCN, std::span<int32_t> KEEP,
           std::span<const float> CNTL, std::span<const int32_t> ICNTL, std::span<int32_t> IW,
           std::span<int32_t> INFO, std::span<float> RINFO) {
  sparse_core::Ma48Arrays arr{A, IRN, JCN, LA};
  sparse_core::Ma48aPolicy policy;
  sparse_core::ma48a_core(M, N, NE, JOB, arr, KEEP, CNTL, ICNTL, IW, INFO, RINFO, policy);
}
