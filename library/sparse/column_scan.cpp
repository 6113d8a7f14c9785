// The column scans of MA50A's pivot steps. The build targets generic x86-64, so SSE2 is always
// there and AVX2 is chosen at run time. Every kind does the same arithmetic on the same entries,
// so the factors do not depend on the processor.
#include "sparse/column_scan.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace sparse_core {

namespace {

using std::int32_t;

int32_t find_plain(const int32_t* rows, int32_t n, int32_t row) {
  for (int32_t k = 0; k < n; ++k)
    if (rows[k] == row) return k;
  return n;
}

int32_t update_plain(const int32_t* rows, float* vals, const int32_t* iw, int32_t n,
                     const float* pivot, float mult) {
  int32_t common = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t m = iw[rows[k] - 1];
    if (m > 0) {
      vals[k] = vals[k] + mult * pivot[m];
      ++common;
    }
  }
  return common;
}

void mark_plain(const int32_t* rows, int32_t* iw, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = rows[k] - 1;
    if (iw[i] > 0) iw[i] = -iw[i];
  }
}

float max_plain(const float* vals, int32_t n) {
  if (n <= 0) return 0.0f;
  float best = std::fabs(vals[0]);
  for (int32_t k = 1; k < n; ++k) {
    const float v = std::fabs(vals[k]);
    if (v > best) best = v;  // a NaN is never larger
  }
  return best;
}

// With the first entry not a NaN, the largest modulus is a maximum over the entries that are not
// NaNs, in any order; maxps returns its second operand when the first is a NaN.
float max_sse2(const float* vals, int32_t n) {
  if (n <= 0) return 0.0f;
  const float first = std::fabs(vals[0]);
  if (std::isnan(first) || n < 8) return max_plain(vals, n);
  const __m128 abs_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 a = _mm_set1_ps(first), b = a;
  int32_t k = 1;
  for (; k + 8 <= n; k += 8) {
    a = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(vals + k), abs_mask), a);
    b = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(vals + k + 4), abs_mask), b);
  }
  a = _mm_max_ps(a, b);
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, a);
  float best = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
  for (; k < n; ++k) {
    const float v = std::fabs(vals[k]);
    if (v > best) best = v;
  }
  return best;
}

int32_t find_sse2(const int32_t* rows, int32_t n, int32_t row) {
  int32_t k = 0;
  const __m128i key = _mm_set1_epi32(row);
  for (; k + 16 <= n; k += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(rows + k);
    const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(p), key);
    const __m128i b = _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), key);
    const __m128i c = _mm_cmpeq_epi32(_mm_loadu_si128(p + 2), key);
    const __m128i d = _mm_cmpeq_epi32(_mm_loadu_si128(p + 3), key);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
  }
  for (; k < n; ++k)
    if (rows[k] == row) return k;
  return n;
}

// Four marks compared at a time; a group without a shared row is passed over, the others are
// updated entry by entry.
int32_t update_sse2(const int32_t* rows, float* vals, const int32_t* iw, int32_t n,
                    const float* pivot, float mult) {
  int32_t common = 0, k = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; k + 4 <= n; k += 4) {
    const __m128i m = _mm_set_epi32(iw[rows[k + 3] - 1], iw[rows[k + 2] - 1], iw[rows[k + 1] - 1],
                                    iw[rows[k] - 1]);
    if (_mm_movemask_epi8(_mm_cmpgt_epi32(m, zero)) == 0) continue;
    for (int32_t q = k; q < k + 4; ++q) {
      const int32_t mq = iw[rows[q] - 1];
      if (mq > 0) {
        vals[q] = vals[q] + mult * pivot[mq];
        ++common;
      }
    }
  }
  return common + update_plain(rows + k, vals + k, iw, n - k, pivot, mult);
}

[[gnu::target("avx2")]] int32_t find_avx2(const int32_t* rows, int32_t n, int32_t row) {
  int32_t k = 0;
  const __m256i key = _mm256_set1_epi32(row);
  for (; k + 32 <= n; k += 32) {
    const __m256i* p = reinterpret_cast<const __m256i*>(rows + k);
    const __m256i a = _mm256_cmpeq_epi32(_mm256_loadu_si256(p), key);
    const __m256i b = _mm256_cmpeq_epi32(_mm256_loadu_si256(p + 1), key);
    const __m256i c = _mm256_cmpeq_epi32(_mm256_loadu_si256(p + 2), key);
    const __m256i d = _mm256_cmpeq_epi32(_mm256_loadu_si256(p + 3), key);
    if (!_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d)),
                            _mm256_set1_epi32(-1)))
      break;
  }
  for (; k < n; ++k)
    if (rows[k] == row) return k;
  return n;
}

// Eight marks gathered and compared at a time. A group without a shared row is passed over;
// in the others every lane is computed and the shared ones kept, without a branch per entry.
[[gnu::target("avx2")]] int32_t update_avx2(const int32_t* rows, float* vals, const int32_t* iw,
                                            int32_t n, const float* pivot, float mult) {
  int32_t common = 0, k = 0;
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
  const __m256 factor = _mm256_set1_ps(mult);
  for (; k + 8 <= n; k += 8) {
    const __m256i i =
        _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + k)), one);
    const __m256i m = _mm256_i32gather_epi32(iw, i, 4);
    const __m256i shared = _mm256_cmpgt_epi32(m, zero);
    const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(shared));
    if (bits == 0) continue;
    const __m256 p = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), pivot, m,
                                              _mm256_castsi256_ps(shared), 4);
    const __m256 v = _mm256_loadu_ps(vals + k);
    const __m256 updated = _mm256_add_ps(v, _mm256_mul_ps(factor, p));
    _mm256_storeu_ps(vals + k, _mm256_blendv_ps(v, updated, _mm256_castsi256_ps(shared)));
    common += __builtin_popcount(static_cast<unsigned>(bits));
  }
  return common + update_plain(rows + k, vals + k, iw, n - k, pivot, mult);
}

// Eight marks gathered at a time; only the groups with a shared row are written.
[[gnu::target("avx2")]] void mark_avx2(const int32_t* rows, int32_t* iw, int32_t n) {
  int32_t k = 0;
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
  for (; k + 8 <= n; k += 8) {
    const __m256i i =
        _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + k)), one);
    const __m256i m = _mm256_i32gather_epi32(iw, i, 4);
    if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(m, zero))) == 0) continue;
    mark_plain(rows + k, iw, 8);
  }
  mark_plain(rows + k, iw, n - k);
}

[[gnu::target("avx2")]] float max_avx2(const float* vals, int32_t n) {
  if (n <= 0) return 0.0f;
  const float first = std::fabs(vals[0]);
  if (std::isnan(first) || n < 16) return max_plain(vals, n);
  const __m256 abs_mask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  __m256 a = _mm256_set1_ps(first), b = a;
  int32_t k = 1;
  for (; k + 16 <= n; k += 16) {
    a = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(vals + k), abs_mask), a);
    b = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(vals + k + 8), abs_mask), b);
  }
  a = _mm256_max_ps(a, b);
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, a);
  float best = lanes[0];
  for (int q = 1; q < 8; ++q) best = std::max(best, lanes[q]);
  for (; k < n; ++k) {
    const float v = std::fabs(vals[k]);
    if (v > best) best = v;
  }
  return best;
}

bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace

ScanKind best_scan_kind() { return has_avx2() ? ScanKind::avx2 : ScanKind::sse2; }

ColumnScan column_scan(ScanKind kind) {
  switch (kind) {
    case ScanKind::plain:
      return {find_plain, update_plain, mark_plain, max_plain};
    case ScanKind::avx2:
      if (has_avx2()) return {find_avx2, update_avx2, mark_avx2, max_avx2};
      break;
    case ScanKind::sse2:
      break;
  }
  return {find_sse2, update_sse2, mark_plain, max_sse2};
}

}  // namespace sparse_core
