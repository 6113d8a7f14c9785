// Dense LU with row interchanges of the trailing block of a sparse factorisation: vector
// (left-looking), matrix-vector (Crout) and blocked matrix-matrix forms. A column whose best
// candidate does not exceed the pivot tolerance is set aside at the end, so the rank comes out.
#include "sparse/dense_kernels.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "sparse/isamax.h"
#include "sparse/one_based.h"

namespace {

// The BLAS kernels run on one thread while a guard lives: a threaded kernel may split its sums
// differently with the number of threads, and the factors must not depend on it. The caller's
// thread count is restored afterwards.
class OneBlasThread {
 public:
  OneBlasThread() : before_(openblas_get_num_threads()) {
    if (before_ != 1) openblas_set_num_threads(1);
  }
  ~OneBlasThread() {
    if (before_ != 1) openblas_set_num_threads(before_);
  }
  OneBlasThread(const OneBlasThread&) = delete;
  OneBlasThread& operator=(const OneBlasThread&) = delete;

 private:
  int before_;
};

struct Dense {
  float* base;
  std::int64_t lda;
  float* at(std::int64_t r, std::int64_t c) const { return base + (r - 1) + (c - 1) * lda; }
  float& operator()(std::int64_t r, std::int64_t c) const { return *at(r, c); }
};

void swap_rows(const Dense& a, std::int32_t r1, std::int32_t r2, std::int32_t c1, std::int32_t c2) {
  if (r1 == r2) return;
  for (std::int32_t c = c1; c <= c2; ++c) std::swap(a(r1, c), a(r2, c));
}

// The pivot step shared by the kernels. Returns true when a pivot was accepted (j then advanced);
// otherwise column j was set aside and the last active column moved into its place.
// Row exchanges cover columns c1..c2.
bool pivot_step(std::int32_t md, std::int32_t nd, const Dense& a, float pivtol,
                Vec1<std::int32_t>& ipiv, std::int32_t& rank, std::int32_t& j, std::int32_t step,
                std::int32_t c1, std::int32_t c2) {
  if (md >= j) {
    std::int32_t p = j - 1 +
        isamax(md - j + 1, std::span<const float>(a.at(j, j), static_cast<std::size_t>(md - j + 1)), 1);
    ipiv(j) = p;
    if (std::fabs(a(p, j)) > pivtol) {
      swap_rows(a, j, p, c1, c2);
      if (j < md) cblas_sscal(md - j, 1.0f / a(j, j), a.at(j + 1, j), 1);
      rank = j;
      ++j;
      return true;
    }
    for (std::int32_t r = j; r <= md; ++r) a(r, j) = 0.0f;
  }
  std::int32_t last = nd + j - step;
  if (step < nd) cblas_sswap(md, a.at(1, j), 1, a.at(1, last), 1);
  ipiv(last) = -j;
  return false;
}

}  // namespace

void MA50E(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA, float PIVTOL,
           std::span<std::int32_t> IPIV_, std::int32_t& RANK) {
  const OneBlasThread one_thread;
  RANK = 0;
  if (ND <= 0) return;
  Dense a{AD.data(), LDA};
  Vec1<std::int32_t> ipiv(IPIV_);
  std::int32_t j = 1;
  for (std::int32_t step = 1; step <= ND; ++step) {
    pivot_step(MD, ND, a, PIVTOL, ipiv, RANK, j, step, 1, ND + j - step);
    if (step == ND) break;
    // Bring the next current column up to date with every accepted pivot, in increasing order.
    for (std::int32_t k = 2; k <= j && k <= MD; ++k)
      cblas_saxpy(MD - k + 1, -a(k - 1, j), a.at(k, k - 1), 1, a.at(k, j), 1);
  }
}

void MA50F(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA, float PIVTOL,
           std::span<std::int32_t> IPIV_, std::int32_t& RANK) {
  const OneBlasThread one_thread;
  RANK = 0;
  if (ND <= 0) return;
  Dense a{AD.data(), LDA};
  Vec1<std::int32_t> ipiv(IPIV_);
  std::int32_t j = 1;
  for (std::int32_t step = 1; step <= ND; ++step) {
    if (j <= MD && j > 1)
      cblas_sgemv(CblasColMajor, CblasNoTrans, MD - j + 1, j - 1, -1.0f, a.at(j, 1), LDA,
                  a.at(1, j), 1, 1.0f, a.at(j, j), 1);
    std::int32_t jold = j;
    if (pivot_step(MD, ND, a, PIVTOL, ipiv, RANK, j, step, 1, j + ND - step) && jold < ND &&
        jold > 1)
      cblas_sgemv(CblasColMajor, CblasTrans, jold - 1, ND - jold, -1.0f, a.at(1, jold + 1), LDA,
                  a.at(jold, 1), LDA, 1.0f, a.at(jold, jold + 1), LDA);
  }
}

void MA50G(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA,
           std::int32_t NB, float PIVTOL, std::span<std::int32_t> IPIV_, std::int32_t& RANK) {
  const OneBlasThread one_thread;
  RANK = 0;
  if (ND <= 0) return;
  if (NB < 1) NB = 1;
  Dense a{AD.data(), LDA};
  Vec1<std::int32_t> ipiv(IPIV_);
  std::int32_t j = 1, j1 = 1, i = std::min(NB, ND);
  for (std::int32_t step = 1; step <= ND; ++step) {
    if (j <= MD && j > j1)
      cblas_sgemv(CblasColMajor, CblasNoTrans, MD - j + 1, j - j1, -1.0f, a.at(j, j1), LDA,
                  a.at(j1, j), 1, 1.0f, a.at(j, j), 1);
    std::int32_t jold = j;
    if (pivot_step(MD, ND, a, PIVTOL, ipiv, RANK, j, step, j1, i)) {
      if (jold < i && jold > j1)
        cblas_sgemv(CblasColMajor, CblasTrans, jold - j1, i - jold, -1.0f, a.at(j1, jold + 1),
                    LDA, a.at(jold, j1), LDA, 1.0f, a.at(jold, jold + 1), LDA);
    } else {
      std::int32_t d = ND + j - step;  // the column that moved into position j
      if (step < ND && d > i) {
        // It has every earlier block applied but not this one.
        for (std::int32_t k = j1; k < j; ++k) swap_rows(a, k, ipiv(k), j, j);
        if (j > j1)
          cblas_strsv(CblasColMajor, CblasLower, CblasNoTrans, CblasUnit, j - j1, a.at(j1, j1),
                      LDA, a.at(j1, j), 1);
      } else if (d <= i) {
        i = i - 1;
      }
    }
    if (j > i) {
      // Block finished: its interchanges go to the other columns, then the trailing update.
      std::int32_t last = ND - step + i;  // last active column
      for (std::int32_t k = j1; k <= i; ++k) {
        std::int32_t p = ipiv(k);
        if (p == k) continue;
        for (std::int32_t c = 1; c < j1; ++c) std::swap(a(k, c), a(p, c));
        for (std::int32_t c = i + 1; c <= last; ++c) std::swap(a(k, c), a(p, c));
      }
      if (step < ND) {
        std::int32_t nrem = ND - step;
        if (i >= j1) {
          cblas_strsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, i - j1 + 1,
                      nrem, 1.0f, a.at(j1, j1), LDA, a.at(j1, i + 1), LDA);
          if (i < MD)
            cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, MD - i, nrem, i - j1 + 1,
                        -1.0f, a.at(i + 1, j1), LDA, a.at(j1, i + 1), LDA, 1.0f,
                        a.at(i + 1, i + 1), LDA);
        }
        j1 = i + 1;
        i = std::min(i + NB, last);
      }
    }
  }
}

void MA50H(bool TRANS, std::int32_t M, std::int32_t N, std::span<const float> A, std::int32_t LDA,
           std::span<const std::int32_t> IPIV_, std::span<float> B_, std::int32_t ICNTL5) {
  const OneBlasThread one_thread;
  Vec1<const std::int32_t> ipiv(IPIV_);
  Vec1<float> b(B_);
  const float* a0 = A.data();
  auto a = [&](std::int64_t r, std::int64_t c) -> const float& { return a0[(r - 1) + (c - 1) * LDA]; };
  auto ap = [&](std::int64_t r, std::int64_t c) { return a0 + (r - 1) + (c - 1) * LDA; };
  std::int32_t rank = std::min(M, N);
  while (rank >= 1 && ipiv(rank) <= 0) --rank;
  if (!TRANS) {
    for (std::int32_t i = 1; i <= rank; ++i) std::swap(b(i), b(ipiv(i)));
    if (ICNTL5 > 0) {
      if (rank > 0) {
        cblas_strsv(CblasColMajor, CblasLower, CblasNoTrans, CblasUnit, rank, a0, LDA, B_.data(), 1);
        cblas_strsv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, rank, a0, LDA, B_.data(), 1);
      }
    } else {
      for (std::int32_t k = 1; k <= rank - 1; ++k)
        if (b(k) != 0.0f) cblas_saxpy(rank - k, -b(k), ap(k + 1, k), 1, &b(k + 1), 1);
      for (std::int32_t k = rank; k >= 2; --k) {
        if (b(k) == 0.0f) continue;
        b(k) = b(k) / a(k, k);
        cblas_saxpy(k - 1, -b(k), ap(1, k), 1, &b(1), 1);
      }
      if (rank > 0) b(1) = b(1) / a(1, 1);
    }
    for (std::int32_t k = rank + 1; k <= N; ++k) b(k) = 0.0f;
    for (std::int32_t i = rank + 1; i <= N; ++i) std::swap(b(i), b(-ipiv(i)));
  } else {
    for (std::int32_t i = N; i >= rank + 1; --i) std::swap(b(i), b(-ipiv(i)));
    if (ICNTL5 > 0) {
      if (rank > 0) {
        cblas_strsv(CblasColMajor, CblasUpper, CblasTrans, CblasNonUnit, rank, a0, LDA, B_.data(), 1);
        cblas_strsv(CblasColMajor, CblasLower, CblasTrans, CblasUnit, rank, a0, LDA, B_.data(), 1);
      }
    } else {
      if (rank > 0) b(1) = b(1) / a(1, 1);
      for (std::int32_t i = 2; i <= rank; ++i)
        b(i) = (b(i) - cblas_sdot(i - 1, ap(1, i), 1, &b(1), 1)) / a(i, i);
      for (std::int32_t i = rank - 1; i >= 1; --i)
        b(i) = b(i) - cblas_sdot(rank - i, ap(i + 1, i), 1, &b(i + 1), 1);
    }
    for (std::int32_t i = rank + 1; i <= M; ++i) b(i) = 0.0f;
    for (std::int32_t i = rank; i >= 1; --i) std::swap(b(i), b(ipiv(i)));
  }
}
