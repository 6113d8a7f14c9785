// In-place sort of coordinate entries into column order, by following permutation cycles.
#include "sparse/mc20.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "sparse/one_based.h"

namespace {

// The cycle-following sort in place: for a store small enough to stay in cache, when some column
// is out of range (its placing is then not a permutation), and when there is no room for the
// work space of the faster form.
template <class T>
void mc20_cycles(std::int32_t ne, Vec1<T>& a, Vec1<std::int32_t>& row,
                 Vec1<std::int32_t>& start, Vec1<std::int32_t>& col, std::int32_t shift) {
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
}

// The same placing without the chain of dependent cache misses over the whole store. A slot
// holds its own entry until the cycle fills it, so the entry a cycle moves on to is the one first
// at the slot it fills; and the column of the next free slot of every column is kept beside the
// column's next free slot. Following a cycle then reads only those two per-column words (small
// enough to stay in cache); the load that refills them is not on the chain, and each entry's
// column, once followed, is replaced by its destination. The values and rows then move by
// independent stores. False, with nothing changed, when its work space cannot be had.
template <class T>
bool mc20_destinations(std::int32_t nc, std::int32_t ne, Vec1<T>& a, Vec1<std::int32_t>& row,
                       Vec1<std::int32_t>& start, Vec1<std::int32_t>& col, std::int32_t shift) {
  struct Next {
    std::int32_t slot;    // next free slot of the column
    std::int32_t column;  // column of the entry still at that slot
  };
  const auto count = static_cast<std::size_t>(ne);
  std::vector<Next> next;
  std::vector<bool> moved;
  std::vector<std::uint32_t> moving;
  try {
    next.resize(static_cast<std::size_t>(nc) + 1);
    moved.assign(count + 1, false);
    moving.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::int32_t c = 1; c <= nc; ++c) {
    const std::int32_t s = start(c);
    next[static_cast<std::size_t>(c)] = {s, s <= ne ? col(s) + shift : 0};
  }
  for (std::int32_t k = 1; k <= ne; ++k) {
    if (moved[static_cast<std::size_t>(k)]) continue;
    std::int32_t e = k;
    std::int32_t c = col(k) + shift;
    for (;;) {
      moved[static_cast<std::size_t>(e)] = true;
      Next& nx = next[static_cast<std::size_t>(c)];
      const std::int32_t pos = nx.slot;
      const std::int32_t c2 = nx.column;
      nx.slot = pos + 1;
      // The slot after belongs to this column or to a later one; in the later case the column
      // has no entry left to place and the word is never read.
      if (pos < ne) nx.column = col(pos + 1) + shift;
      col(e) = pos;
      if (pos == k) break;  // back at the slot the cycle started from
      e = pos;
      c = c2;
    }
  }
  for (std::int32_t j = 1; j <= nc; ++j) start(j) = next[static_cast<std::size_t>(j)].slot;
  for (std::int32_t k = 1; k <= ne; ++k)
    moving[static_cast<std::size_t>(col(k) - 1)] = std::bit_cast<std::uint32_t>(a(k));
  for (std::int32_t k = 1; k <= ne; ++k) a(k) = std::bit_cast<T>(moving[static_cast<std::size_t>(k - 1)]);
  for (std::int32_t k = 1; k <= ne; ++k)
    moving[static_cast<std::size_t>(col(k) - 1)] = static_cast<std::uint32_t>(row(k));
  for (std::int32_t k = 1; k <= ne; ++k) row(k) = static_cast<std::int32_t>(moving[static_cast<std::size_t>(k - 1)]);
  for (std::int32_t k = 1; k <= ne; ++k) col(k) = -shift;
  return true;
}

template <class T>
void mc20_sort(std::int32_t nc, std::int32_t ne, std::span<T> a_, std::span<std::int32_t> row_,
               std::span<std::int32_t> start_, std::span<std::int32_t> col_, std::int32_t shift) {
  static_assert(sizeof(T) == 4, "values are moved as 4-byte words");
  Vec1<T> a(a_);
  Vec1<std::int32_t> row(row_), start(start_), col(col_);
  for (std::int32_t j = 1; j <= nc; ++j) start(j) = 0;
  bool inrange = true;
  for (std::int32_t k = 1; k <= ne; ++k) {
    const std::int32_t c = col(k) + shift;
    inrange = inrange && c >= 1 && c <= nc;
  }
  for (std::int32_t k = 1; k <= ne; ++k) start(col(k) + shift) += 1;
  std::int32_t next = 1;
  for (std::int32_t j = 1; j <= nc; ++j) {
    std::int32_t count = start(j);
    start(j) = next;
    next += count;
  }
  constexpr std::int32_t cached = 1 << 14;  // entries of a store whose cycles stay in cache
  if (ne < cached || !inrange || !mc20_destinations(nc, ne, a, row, start, col, shift))
    mc20_cycles(ne, a, row, start, col, shift);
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
