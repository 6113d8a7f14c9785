// LongColumnIndex, long_column_length: the index of row positions in long columns of MA50A.
//
// Where each row stands in the long columns of the active matrix during the pivot choice, so that
// the update of a long column by a short pivot column finds the shared rows without reading the
// whole column. Offsets are kept from the start of the column, so moving a column or compacting
// the file leaves them right; entries that left the column are not removed but recognised by
// checking the row at the offset. Internal to library/sparse.
#pragma once

#include <cstdint>
#include <vector>

namespace sparse_core {

class LongColumnIndex {
 public:
  // ncols columns; at most max_slots slots over all columns (8 bytes each).
  LongColumnIndex(std::int32_t ncols, std::int64_t max_slots);

  bool has(std::int32_t j) const { return !tab_[j].empty(); }
  void drop(std::int32_t j);
  // Indexes column j from its rows[0..len); false (no index) when the room allowed is used up.
  bool build(std::int32_t j, const std::int32_t* rows, std::int32_t len);
  // The offset of row i in column j (rows[0..len) as the column now is), or -1.
  std::int32_t find(std::int32_t j, std::int32_t i, const std::int32_t* rows,
                    std::int32_t len) const {
    const std::vector<std::uint64_t>& t = tab_[j];
    const std::uint64_t mask = t.size() - 1;
    for (std::uint64_t s = slot(i, shift_[j]);; s = (s + 1) & mask) {
      const std::uint64_t e = t[s];
      if (e == 0) return -1;
      if (static_cast<std::int32_t>(e >> 32) == i) {
        const std::int32_t off = static_cast<std::int32_t>(e & 0xffffffffu);
        return off < len && rows[off] == i ? off : -1;
      }
    }
  }
  // Row i now stands at offset off of column j, whose rows are rows[0..len).
  void set(std::int32_t j, std::int32_t i, std::int32_t off, const std::int32_t* rows,
           std::int32_t len);

 private:
  static std::uint64_t slot(std::int32_t i, std::uint8_t shift) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) * 0x9E3779B97F4A7C15ull) >>
           shift;
  }
  void insert(std::int32_t j, std::int32_t i, std::int32_t off);
  std::vector<std::vector<std::uint64_t>> tab_;  // row << 32 | offset; 0 is a free slot
  std::vector<std::int32_t> used_;
  std::vector<std::uint8_t> shift_;  // 64 - log2 of the table size
  std::int64_t slots_ = 0, max_slots_;
};

// Columns at least this long are indexed when a much shorter pivot column updates them.
inline std::int32_t long_column_length = 256;

}  // namespace sparse_core
