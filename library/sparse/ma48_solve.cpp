// The MA48 solve: block-triangular substitution with the factors, iterative refinement with
// componentwise backward errors, and the error estimate through the one-norm estimator.
#include "sparse/ma48_solve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "messages/messages.h"
#include "platform/process_exit.h"
#include "sparse/fd05.h"
#include "sparse/keep_layout.h"
#include "sparse/ma48_listing.h"
#include "sparse/ma50_solve.h"
#include "sparse/mc41.h"
#include "sparse/one_based.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;
using std::int64_t;

std::vector<int32_t> obtain_iqb(int32_t n, std::string_view routine) {
  std::vector<int32_t> iqb;
  try {
    // At least one element is allocated because MA48C calls this before it tests N, and iqb[0] is
    // written below even when n is zero or negative.
    iqb.assign(static_cast<std::size_t>(std::max(n, 1)), 0);
  } catch (const std::bad_alloc&) {
    std::string e;
    ovto1(R"( \%\% Problem allocating IQB in %t. Must stop)", routine, 0, e);
    // The run cannot go on; its exit status says that it failed.
    platform::exit_process(1);
  }
  iqb[0] = 0;
  return iqb;
}

// Without TRANS the blocks are taken from last to first, and each solved block's off-diagonal
// entries are moved to the right-hand side of earlier ones. With TRANS they run from first to
// last, and a block first subtracts what the solved X contributes. RHS is overwritten on the way
// and X receives the solution, both in permuted order.
void MA48D(int32_t N, int32_t /*NE*/, int32_t LFACT, std::span<const float> FACT,
           std::span<const float> AE_, std::span<const int32_t> IRNF,
           std::span<const int32_t> IRNE_, std::span<const int32_t> IPTRD_,
           std::span<const int32_t> IPTRO_, int32_t /*NB*/, std::span<const int32_t> IBLOCK_,
           std::span<const int32_t> IPTRL, std::span<const int32_t> IPTRU,
           std::span<float> RHS_, std::span<float> X_, bool TRANS,
           std::span<const int32_t> ICNTL5, std::span<float> W) {
  Vec1<const float> AE(AE_);
  Vec1<const int32_t> IRNE(IRNE_), IPTRD(IPTRD_), IPTRO(IPTRO_), IBLOCK(IBLOCK_);
  Vec1<float> RHS(RHS_), X(X_);
  const std::vector<int32_t> iqb = obtain_iqb(N, "MA48D");
  int32_t info50[7] = {0, 0, 0, 0, 0, 0, 0};
  const int32_t nb = IBLOCK(3);  // IBLOCK(3,1) holds the number of blocks
  // Three words describe a block: its number of columns, a word that is negative for a triangular
  // block and otherwise goes to MA50C, and its start in the factors. Word 2 of block 4 is IBLOCK(3
  // * 3 + 2) = IBLOCK(11).
  auto blk = [&](int32_t r, int32_t jb) { return IBLOCK(3 * (jb - 1) + r); };
  // The columns before the last block: the blocks are walked from there without a table of
  // their first columns, so that IQB is the only storage of the call.
  int32_t before_last = 0;
  // With blocks of 2, 3 and 4 columns this gives 5, so the last block starts at column 6.
  for (int32_t jb = 1; jb < nb; ++jb) before_last += blk(1, jb);
  auto block_solve = [&](int32_t jb, int32_t f) {
    const int32_t nc = blk(1, jb);
    // Word 3 of block 1 holds the number of blocks and not a start, so the first block's factors
    // are taken from position 1.
    const int64_t s = jb > 1 ? blk(3, jb) : 1;
    const std::size_t fz = static_cast<std::size_t>(f - 1), sz = static_cast<std::size_t>(s - 1);
    MA50C(nc, nc, ICNTL5, std::span<const int32_t>(iqb), blk(2, jb), TRANS,
          static_cast<int32_t>(LFACT - s + 1), FACT.subspan(sz), IRNF.subspan(sz),
          IPTRL.subspan(fz), IPTRU.subspan(fz), RHS_.subspan(fz), X_.subspan(fz), W,
          std::span<int32_t>(info50, 7));
  };
  if (!TRANS) {
    int32_t f = before_last + 1;
    // The step uses the size of block jb - 1 before jb is lowered: with sizes 2, 3 and 4, f goes
    // 6, 3, 1. At jb = 1 it subtracts 0, which avoids reading a block 0.
    for (int32_t jb = nb; jb >= 1; f -= jb > 1 ? blk(1, jb - 1) : 0, --jb) {
      const int32_t l = f + blk(1, jb) - 1;
      // A triangular block has no factors; it is solved by back substitution straight from the
      // matrix entries, last column first.
      if (blk(2, jb) < 0) {
        for (int32_t j = l; j >= f; --j) {
          // The first entry of a column must be its diagonal: it is the divisor here, and the loop
          // below starts one position after it.
          X(j) = RHS(j) / AE(IPTRD(j));
          for (int32_t p = IPTRD(j) + 1; p < IPTRD(j + 1); ++p)
            RHS(IRNE(p)) = RHS(IRNE(p)) - AE(p) * X(j);
        }
      } else {
        block_solve(jb, f);
      }
      // This needs X for the whole block and must come before the next block is solved, whose
      // right-hand side it corrects. Block 1 has no earlier block to correct.
      if (jb != 1)
        for (int32_t j = f; j <= l; ++j)
          for (int32_t p = IPTRO(j); p < IPTRO(j + 1); ++p)
            RHS(IRNE(p)) = RHS(IRNE(p)) - AE(p) * X(j);
    }
    return;
  }
  for (int32_t jb = 1, f = 1; jb <= nb; f += blk(1, jb), ++jb) {
    const int32_t l = f + blk(1, jb) - 1;
    // The row indices met here must belong to earlier blocks, whose X is final by now; so the
    // transposed solve has to run forwards.
    if (jb != 1)
      for (int32_t j = f; j <= l; ++j) {
        float sum = 0.0f;
        for (int32_t p = IPTRO(j); p < IPTRO(j + 1); ++p) sum = sum + AE(p) * X(IRNE(p));
        RHS(j) = RHS(j) - sum;
      }
    if (blk(2, jb) < 0) {
      // Column j of the block acts as row j of the transpose, so this is forward substitution: the
      // other entries of the column refer to X values found earlier in this loop.
      for (int32_t j = f; j <= l; ++j) {
        float s = RHS(j);
        float sum = 0.0f;
        for (int32_t p = IPTRD(j) + 1; p < IPTRD(j + 1); ++p) sum = sum + AE(p) * X(IRNE(p));
        s = s - sum;
        RHS(j) = s;
        X(j) = s / AE(IPTRD(j));
      }
    } else {
      block_solve(jb, f);
    }
  }
}

// The right-hand side is permuted into W and solved, for JOB > 1 in a refinement loop, and X is
// permuted back at the end. During refinement W has sections of nr words: the residual, the sums
// of |a||x|, the sums of |a| and, from 3*nr + 1, the previous X. RHS is overwritten when JOB > 1,
// so a caller that needs it again must keep a copy.
void MA48C(int32_t M, int32_t N, bool TRANS, int32_t JOB, int32_t LA, std::span<const float> A_,
           std::span<const int32_t> IRN_, std::span<const int32_t> KEEP_,
           std::span<const float> CNTL_, std::span<const int32_t> ICNTL_, std::span<float> RHS_,
           std::span<float> X_, std::span<float> ERROR_, std::span<float> W_,
           std::span<int32_t> IW_, std::span<int32_t> INFO_) {
  const std::vector<int32_t> iqb = obtain_iqb(N, "MA48C");
  Vec1<const float> A(A_), CNTL(CNTL_);
  Vec1<const int32_t> IRN(IRN_), KEEP(KEEP_), ICNTL(ICNTL_);
  Vec1<float> RHS(RHS_), X(X_), ERROR(ERROR_), W(W_);
  Vec1<int32_t> IW(IW_), INFO(INFO_);
  const int32_t lp = ICNTL(3) >= 1 ? ICNTL(1) : 0;
  const int32_t mp = ICNTL(2);
  auto err = [&](const std::string& a, const std::string& b = std::string()) {
    if (lp <= 0) return;
    sparse_out::line(lp, a);
    if (!b.empty()) sparse_out::line(lp, b);
  };
  if (N < 1 || M < 1) {
    INFO(1) = -1;
    err(" Error return from MA48C/CD because M =" + edit_i(M, 10) + " and N =" + edit_i(N, 10));
    return;
  }
  if (JOB < 1 || JOB > 4) {
    INFO(1) = -6;
    err(" Error return from MA48C/CD because JOB = " + edit_i(JOB, 10));
    return;
  }
  INFO(1) = 0;
  ERROR(3) = 0.0f;
  int32_t k = 0;
  float omega[2] = {0.0f, 0.0f}, oldomg[2] = {0.0f, 0.0f};
  const ma48keep::KeepLayout L(M, N);
  const int32_t nb = KEEP(L.nb_word());
  // The last off-diagonal pointer is one past the matrix entries, and the factors follow them
  // directly. A pointer of 51 means 50 entries and factors from A(51), which is why the solves
  // take subspan(ne) and the length LA - ne.
  const int32_t ne = KEEP(L.iptro() + N + 1) - 1;
  const float eps = FD05A(1);
  const float ctau = 1000.0f * eps;
  const int32_t icntlc[7] = {0, 0, 0, 0, ICNTL(5), 0, 0};
  // nrows is the length of the right-hand side and ncols that of the solution; TRANS swaps them.
  const int32_t nrows = TRANS ? N : M, ncols = TRANS ? M : N;
  const int32_t nr = nrows;
  float dxmax = 0.0f, om1 = 0.0f, om2 = 0.0f;
  if (mp > 0 && ICNTL(3) > 2) {
    sparse_out::line(mp, "");
    sparse_out::line(mp, " Entering MA48C with");
    sparse_out::line(mp, " M =" + edit_i(M, 8) + "     N =" + edit_i(N, 8) + "     LA =" + edit_i(LA, 8) +
                             "      JOB =" + edit_i(JOB, 2));
    sparse_out::line(mp, "   TRANS =" + std::string(TRANS ? " T" : " F") +
                             "      No. of blocks =" + edit_i(nb, 7));
    const int32_t level = ICNTL(3);
    sparse_out::line(mp, "   CNTL(5)    = " + edit_e(CNTL(5), 12, 4, 0, 1));
    sparse_out::line(mp, "   ICNTL(1:3) = " + edit_i(ICNTL(1), 6) + edit_i(ICNTL(2), 6) + edit_i(ICNTL(3), 6));
    sparse_out::line(mp, "   ICNTL(5)   = " + edit_i(ICNTL(5), 6));
    sparse_out::line(mp, "   ICNTL(9)   = " + edit_i(ICNTL(9), 6));
    ma48_listing::permuted_by_blocks(mp, level, M, N, KEEP_, IRN_, A_,
                                     " Permuted matrix by blocks", true);
    ma48_listing::factorized_by_blocks(mp, level, M, N, KEEP_, IRN_, A_, " Row indices of U");
    ma48_listing::KeepSections sections;
    sections.iptrd_iptro = sections.iptrl_iptru = sections.nblock_mblock = sections.kblock = true;
    ma48_listing::keep_contents(mp, level, M, N, KEEP_, sections);
    ma48_listing::reals(mp, level, " RHS =  ", RHS_, TRANS ? N : M);
  }
  // Solve with the factors: R is destroyed by the block solve, not by the single-block one.
  auto fsolve = [&](std::span<float> r, std::span<float> s, std::span<float> v, bool t) {
    int32_t info50[7] = {0, 0, 0, 0, 0, 0, 0};
    const std::size_t nez = static_cast<std::size_t>(ne);
    // One block that is not triangular goes directly to MA50C, which is given M and N separately,
    // so this is the path for a rectangular matrix. MA48D knows a single order N.
    if (nb == 1 && KEEP(L.mblock() + 3) >= 0) {
      MA50C(M, N, std::span<const int32_t>(icntlc, 7), std::span<const int32_t>(iqb),
            KEEP(L.mblock() + 3), t, LA - ne, A_.subspan(nez), IRN_.subspan(nez),
            KEEP_.subspan(static_cast<std::size_t>(L.iptrl())),
            KEEP_.subspan(static_cast<std::size_t>(L.iptru())), r, s, v,
            std::span<int32_t>(info50, 7));
    } else {
      MA48D(N, ne, LA - ne, A_.subspan(nez), A_, IRN_.subspan(nez), IRN_,
            KEEP_.subspan(static_cast<std::size_t>(L.iptrd())),
            KEEP_.subspan(static_cast<std::size_t>(L.iptro())), nb,
            KEEP_.subspan(static_cast<std::size_t>(L.nblock() + 2)),
            KEEP_.subspan(static_cast<std::size_t>(L.iptrl())),
            KEEP_.subspan(static_cast<std::size_t>(L.iptru())), r, s, t,
            std::span<const int32_t>(icntlc, 7), v);
    }
  };
  auto wsec = [&](int64_t from, int64_t len) {
    return W_.subspan(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(len));
  };
  auto wfrom = [&](int64_t from) { return W_.subspan(static_cast<std::size_t>(from - 1)); };
  std::string msgerr;

  // KEEP(i) is the new place of row i, while KEEP(M + i) is the original column at place i; hence
  // one loop scatters and the other gathers. With KEEP(1) = 3, RHS(1) goes to W(3).
  if (!TRANS)
    for (int32_t i = 1; i <= M; ++i) W(KEEP(i)) = RHS(i);
  else
    for (int32_t i = 1; i <= N; ++i) W(i) = RHS(KEEP(M + i));

  if (JOB == 1) {
    fsolve(wsec(1, nrows), X_, wfrom(nrows + 1), TRANS);
    goto finish;
  }
  // Starting from X = 0 makes the first residual the right-hand side itself, so the first pass of
  // the loop is the plain solve. RHS is kept in permuted order from here on because the residuals
  // are formed from it.
  for (int32_t i = 1; i <= ncols; ++i) X(i) = 0.0f;
  for (int32_t i = 1; i <= nrows; ++i) RHS(i) = W(i);
  if (ICNTL(9) < 1) {
    INFO(1) = -8;
    err(" Error return from MA48C/CD because of nonconvergence of iterative refinement",
        " Error INFO(1) = " + edit_i(INFO(1), 2) + "  with ICNTL(9) = " + edit_i(ICNTL(9), 10));
    goto finish;
  }
  for (k = 1;; ++k) {
    // The residual in the first nr words gives a correction in the next ncols words; as nr + ncols
    // = M + N, the work area begins right after them.
    fsolve(wsec(1, nr), wsec(nr + 1, ncols), wfrom(static_cast<int64_t>(M) + N + 1), TRANS);
    for (int32_t i = 1; i <= ncols; ++i) X(i) = X(i) + W(nr + i);
    for (int32_t i = 1; i <= nr; ++i) {
      W(i) = RHS(i);
      W(nr + i) = 0.0f;
      W(2 * nr + i) = 0.0f;
    }
    for (int32_t j = 1; j <= N; ++j) {
      // Adds one matrix entry to the three sums of its equation: the residual, |a||x| and |a|. The
      // equation is the entry's row or, with TRANS, its column. It is called for the diagonal
      // blocks and for the off-diagonal part, which have separate pointers.
      auto one = [&](int32_t p) {
        const float a = A(p);
        const int32_t i = IRN(p);
        if (!TRANS) {
          W(i) = W(i) - a * X(j);
          W(nr + i) = W(nr + i) + std::fabs(a * X(j));
          W(2 * nr + i) = W(2 * nr + i) + std::fabs(a);
        } else {
          W(j) = W(j) - a * X(i);
          W(nr + j) = W(nr + j) + std::fabs(a * X(i));
          W(2 * nr + j) = W(2 * nr + j) + std::fabs(a);
        }
      };
      for (int32_t p = KEEP(L.iptrd() + j); p < KEEP(L.iptrd() + j + 1); ++p) one(p);
      for (int32_t p = KEEP(L.iptro() + j); p < KEEP(L.iptro() + j + 1); ++p) one(p);
    }
    dxmax = 0.0f;
    for (int32_t i = 1; i <= ncols; ++i) dxmax = std::max(dxmax, std::fabs(X(i)));
    omega[0] = omega[1] = 0.0f;
    for (int32_t i = 1; i <= nr; ++i) {
      const float tau = ((W(2 * nr + i) * dxmax + std::fabs(RHS(i))) * static_cast<float>(ncols)) * ctau;
      // The usual divisor is |b| + |A||x|; a residual of 3e-7 with |b| = 1 and |A||x| = 2 gives
      // 1e-7. When that divisor is not above tau it is too small to be meaningful, and the second
      // class uses the row sum times the largest |x| instead. IW records the class for the error
      // estimate.
      if (std::fabs(RHS(i)) + W(nr + i) > tau) {
        omega[0] = std::max(omega[0], std::fabs(W(i)) / (std::fabs(RHS(i)) + W(nr + i)));
        IW(i) = 1;
      } else {
        // A zero tau comes with a zero right-hand side and no contribution from the row, where the
        // quotient would be 0/0.
        if (tau > 0.0f)
          omega[1] = std::max(omega[1], std::fabs(W(i)) / (W(nr + i) + W(2 * nr + i) * dxmax));
        IW(i) = 2;
      }
    }
    // JOB 2 makes a single solve and still reports its two backward errors.
    if (JOB == 2) break;
    om2 = omega[0] + omega[1];
    msgerr.clear();
    ovto2rb("MA48C. OM2=%r.", R"(\x)", om2, 0.0f, msgerr);
    msgerr.clear();
    ovto2rb("MA48C. OMEGA(1)=%r, OMEGA(2)=%r.", R"(\x)", omega[0], omega[1], msgerr);
    // In float arithmetic the sum stays 1 once om2 is below the rounding of 1, so a further step
    // could not show a gain.
    if (om2 + 1.0f <= 1.0f) {
      msgerr.clear();
      ovto2rb("OM2=%r is small - have converged.", R"(\x)", om2, 0.0f, msgerr);
      break;
    }
    // A step must bring the error down to CNTL(5) times the previous one. With CNTL(5) = 0.5 and
    // om1 = 1e-5, om2 = 6e-6 ends the loop but keeps the new X; om2 = 2e-5 also brings back the
    // previous X and its errors.
    if (k > 1 && om2 > CNTL(5) * om1) {
      if (om2 > om1) {
        omega[0] = oldomg[0];
        omega[1] = oldomg[1];
        for (int32_t i = 1; i <= ncols; ++i) X(i) = W(3 * nr + i);
        msgerr.clear();
        ovto1("MA48C. K=%i. Reject latest solution.", "", k, msgerr);
        --k;
      }
      break;
    }
    // Saved for the next pass, which returns to this X if its own result is worse.
    for (int32_t i = 1; i <= ncols; ++i) W(3 * nr + i) = X(i);
    oldomg[0] = omega[0];
    oldomg[1] = omega[1];
    om1 = om2;
    if (k == ICNTL(9)) {
      INFO(1) = -8;
      err(" Error return from MA48C/CD because of nonconvergence of iterative refinement",
          " Error INFO(1) = " + edit_i(INFO(1), 2) + "  with ICNTL(9) = " + edit_i(ICNTL(9), 10));
      goto finish;
    }
  }
  // The estimate solves with both the matrix and its transpose on vectors of one length, so it
  // needs a square matrix; otherwise ERROR(3) stays zero.
  if (JOB == 4 && M == N) {
    bool lcond[2] = {false, false};
    // Splits the divisors of the backward errors into two weight vectors, W(1..nr) for class 1 and
    // W(nr+1..2*nr) for class 2, with zeros for equations of the other class. This frees the third
    // section for the solves below.
    for (int32_t i = 1; i <= nr; ++i) {
      if (IW(i) == 1) {
        W(i) = std::fabs(RHS(i)) + W(nr + i);
        W(nr + i) = 0.0f;
        lcond[0] = true;
      } else {
        W(nr + i) = W(nr + i) + W(2 * nr + i) * dxmax;
        W(i) = 0.0f;
        lcond[1] = true;
      }
    }
    // The estimator keeps its vector in RHS between calls, so the solves get their own area.
    std::vector<float> v;
    try {
      v.assign(static_cast<std::size_t>(std::max(M, N)), 0.0f);
    } catch (const std::bad_alloc&) {
      INFO(1) = -9;
    }
    float cond[2] = {0.0f, 0.0f};
    int32_t kase = 0;
    // A failed allocation has set INFO(1) to -9, which skips this loop and leads to the message
    // after it. A class without equations is passed over.
    for (int kk = 1; kk <= 2 && INFO(1) == 0; ++kk) {
      if (!lcond[kk - 1]) continue;
      bool done = false;
      for (int call = 1; call <= 40; ++call) {
        // MC41A hands back a vector to be multiplied until it returns kase = 0, which also starts
        // the second class afresh. It overwrites RHS and IW; both have served their purpose by
        // now.
        MC41A(N, kase, wsec(3 * nr + 1, N), cond[kk - 1], RHS_, IW_);
        if (kase == 0) {
          // Division by the largest |x| makes the bound relative. A factor of 50 with a backward
          // error of 1e-7 adds 5e-6 to ERROR(3).
          if (dxmax > 0.0f) cond[kk - 1] = cond[kk - 1] / dxmax;
          ERROR(3) = ERROR(3) + cond[kk - 1] * omega[kk - 1];
          done = true;
          break;
        }
        if (kase == 1) {
          // kase 1 asks for a transposed solve followed by the weights, the other case for the
          // transpose of that product: weights first, then the solve. Changing either order would
          // estimate the norm of a different matrix.
          fsolve(wsec(3 * nr + 1, N), wsec(2 * nr + 1, N), v, !TRANS);
          for (int32_t i = 1; i <= M; ++i) W(3 * nr + i) = W((kk - 1) * nr + i) * W(2 * nr + i);
        } else {
          for (int32_t i = 1; i <= N; ++i) W(2 * nr + i) = W((kk - 1) * nr + i) * W(3 * nr + i);
          fsolve(wsec(2 * nr + 1, N), wsec(3 * nr + 1, N), v, TRANS);
        }
      }
      if (!done) INFO(1) = -9;
    }
    if (INFO(1) == -9)
      err(" Error return from MA48C/CD because of error in MC41A/AD", " ERROR(3) not calculated");
  }

finish:
  // The copy in W lets the permutation below write X without overwriting values still to be read.
  // The early exits of JOB 1 and of nonconvergence pass here too, as their X is still in permuted
  // order.
  for (int32_t i = 1; i <= ncols; ++i) W(i) = X(i);
  msgerr.clear();
  if (JOB > 2) ovto1(" [Number of iterations in MA48C was %i.]", "", k - 1, msgerr);
  if (!TRANS)
    for (int32_t j = 1; j <= N; ++j) X(KEEP(M + j)) = W(j);
  else
    for (int32_t i = 1; i <= M; ++i) X(i) = W(KEEP(i));
  if (JOB > 1) {
    ERROR(1) = omega[0];
    ERROR(2) = omega[1];
  }
  if (mp > 0 && ICNTL(3) > 2) {
    sparse_out::line(mp, "");
    sparse_out::line(mp, " Leaving MA48C with INFO(1) =" + edit_i(INFO(1), 6));
    if (JOB > 1) {
      std::string s = " ERROR =";
      const int32_t nerr = JOB == 4 && INFO(1) != -9 ? 3 : 2;
      for (int32_t i = 1; i <= nerr; ++i) s += edit_e(ERROR(i), 12, 4, 0, 1);
      sparse_out::line(mp, s);
    }
    ma48_listing::reals(mp, ICNTL(3), " X =    ", X_, ncols);
  }
}
