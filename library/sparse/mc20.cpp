// In-place sort of coordinate entries into column order, by following permutation cycles.
#include "sparse/mc20.h"

#include <cstring>

#include "sparse/one_based.h"

namespace {

template <class T>
void mc20_sort(std::int32_t nc, std::int32_t ne, std::span<T> a_, std::span<std::int32_t> row_,
               std::span<std::int32_t> start_, std::span<std::int32_t> col_, std::int32_t shift) {
  static_assert(sizeof(T) == 4, "values are moved as 4-byte words");
  Vec1<T> a(a_);
  Vec1<std::int32_t> row(row_), start(start_), col(col_);
  for (std::int32_t j = 1; j <= nc; ++j) start(j) = 0;
  for (std::int32_t k = 1; k <= ne; ++k) start(col(k) + shift) += 1;
  std::int32_t next = 1;
  for (std::int32_t j = 1; j <= nc; ++j) {
    std::int32_t count = start(j);
    start(j) = next;
    next += count;
  }
  for (std::int32_t k = 1; k <= ne; ++k) {
    std::int32_t c = col(k) + shift;
    if (c == 0) continue;  // already placed
    T val = a(k);
    std::int32_t r = row(k);
    col(k) = -shift;
    for (std::int32_t moves = 1; moves <= ne; ++moves) {
      std::int32_t pos = start(c);
      start(c) = pos + 1;
      T v2 = a(pos);
      std::int32_t r2 = row(pos);
      std::int32_t c2 = col(pos) + shift;
      a(pos) = val;
      row(pos) = r;
      col(pos) = -shift;
      if (c2 == 0) break;  // reached the slot the cycle started from
      val = v2;
      r = r2;
      c = c2;
    }
  }
  // start(j) is now one past the end of column j: shift by one column.
  for (std::int32_t j = nc; j >= 2; --j) start(j) = start(j - 1);
  if (nc >= 1) start(1) = 1;
}

}  // namespace

void MC20A(std::int32_t nCols, std::int32_t nEntries, std::span<float> A,
           std::span<std::int32_t> rowIndex, std::span<std::int32_t> colStart,
           std::span<std::int32_t> colIndex, std::int32_t colShift) {
  mc20_sort(nCols, nEntries, A, rowIndex, colStart, colIndex, colShift);
}

void MC20A(std::int32_t nCols, std::int32_t nEntries, std::span<std::int32_t> A,
           std::span<std::int32_t> rowIndex, std::span<std::int32_t> colStart,
           std::span<std::int32_t> colIndex, std::int32_t colShift) {
  mc20_sort(nCols, nEntries, A, rowIndex, colStart, colIndex, colShift);
}
