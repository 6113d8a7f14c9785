#include "sparse/column_index.h"

#include <new>

namespace sparse_core {

LongColumnIndex::LongColumnIndex(std::int32_t ncols, std::int64_t max_slots)
    : tab_(static_cast<std::size_t>(ncols) + 1),
      used_(static_cast<std::size_t>(ncols) + 1, 0),
      shift_(static_cast<std::size_t>(ncols) + 1, 64),
      max_slots_(max_slots) {}

void LongColumnIndex::drop(std::int32_t j) {
  slots_ -= static_cast<std::int64_t>(tab_[j].size());
  std::vector<std::uint64_t>().swap(tab_[j]);
  used_[j] = 0;
}

bool LongColumnIndex::build(std::int32_t j, const std::int32_t* rows, std::int32_t len) {
  drop(j);
  // Room for the column to double before the table is made again.
  std::size_t size = 16;
  int b = 4;
  while (size < 4 * static_cast<std::size_t>(len)) {
    size *= 2;
    ++b;
  }
  if (slots_ + static_cast<std::int64_t>(size) > max_slots_) return false;
  try {
    tab_[j].assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;  // the column is read in full instead
  }
  slots_ += static_cast<std::int64_t>(size);
  shift_[j] = static_cast<std::uint8_t>(64 - b);
  for (std::int32_t k = 0; k < len; ++k) insert(j, rows[k], k);
  return true;
}

void LongColumnIndex::insert(std::int32_t j, std::int32_t i, std::int32_t off) {
  std::vector<std::uint64_t>& t = tab_[j];
  const std::uint64_t mask = t.size() - 1;
  const std::uint64_t e = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) |
                          static_cast<std::uint32_t>(off);
  for (std::uint64_t s = slot(i, shift_[j]);; s = (s + 1) & mask) {
    if (t[s] == 0) {
      t[s] = e;
      ++used_[j];
      return;
    }
    if (static_cast<std::int32_t>(t[s] >> 32) == i) {
      t[s] = e;
      return;
    }
  }
}

void LongColumnIndex::set(std::int32_t j, std::int32_t i, std::int32_t off,
                          const std::int32_t* rows, std::int32_t len) {
  // Rows that left the column keep their slots; when three quarters are taken the table is
  // made again from the column as it is.
  if (4 * static_cast<std::int64_t>(used_[j]) + 4 > 3 * static_cast<std::int64_t>(tab_[j].size())) {
    build(j, rows, len);
    return;
  }
  insert(j, i, off);
}

}  // namespace sparse_core
