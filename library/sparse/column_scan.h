// ColumnScan, ScanKind, column_scan, best_scan_kind, scan_kind: the scans of one column of the
// active matrix in MA50A's pivot search and pivot steps, in plain, SSE2 and AVX2 forms that give the same results.
// Internal to library/sparse.
#pragma once

#include <cmath>
#include <cstdint>

namespace sparse_core {

struct ColumnScan {
  // Offset of the first position of rows[0..n) that holds row, or n.
  std::int32_t (*find)(const std::int32_t* rows, std::int32_t n, std::int32_t row);
  // The update of a column by the pivot column: for every position k of rows[0..n) whose row i
  // has iw[i-1] = m > 0 (its offset in the pivot column), vals[k] = vals[k] + mult * pivot[m].
  // Returns the number of such positions.
  std::int32_t (*update)(const std::int32_t* rows, float* vals, const std::int32_t* iw,
                         std::int32_t n, const float* pivot, float mult);
  // Marks the rows of rows[0..n) with iw[i-1] > 0 as met: iw[i-1] = -iw[i-1].
  void (*mark)(const std::int32_t* rows, std::int32_t* iw, std::int32_t n);
  // The modulus of the entry isamax(n, vals, 1) picks: the largest, NaNs after the first entry
  // passed over; 0 when n <= 0.
  float (*max_modulus)(const float* vals, std::int32_t n);

  // The same, short columns done here without the call through the pointer.
  std::int32_t find_row(const std::int32_t* rows, std::int32_t n, std::int32_t row) const {
    if (n >= 16) return find(rows, n, row);
    for (std::int32_t k = 0; k < n; ++k)
      if (rows[k] == row) return k;
    return n;
  }
  float largest_modulus(const float* vals, std::int32_t n) const {
    if (n >= 16) return max_modulus(vals, n);
    if (n <= 0) return 0.0f;
    float best = std::fabs(vals[0]);
    for (std::int32_t k = 1; k < n; ++k) {
      const float v = std::fabs(vals[k]);
      if (v > best) best = v;  // a NaN is never larger, and a NaN first stays
    }
    return best;
  }
};

enum class ScanKind { plain, sse2, avx2 };

// The kernels of a kind (a kind the processor lacks gives the SSE2 ones).
ColumnScan column_scan(ScanKind kind);
// AVX2 when the processor has it, else SSE2.
ScanKind best_scan_kind();
// The kind MA50A uses; the tests set it to compare the kinds.
inline ScanKind scan_kind = best_scan_kind();

}  // namespace sparse_core
