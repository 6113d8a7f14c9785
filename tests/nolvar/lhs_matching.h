// A maximum matching of the rows and columns of a sparse pattern (augmenting paths, each row's
// search breadth-first through its columns), for finding where a square system is structurally
// singular: the rows and columns left outside the matching.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace lhs_matching {

struct Matching {
  std::vector<std::int32_t> col_of_row;  // 0-based column matched to each row, -1 if none
  std::vector<std::int32_t> row_of_col;
  std::int32_t size = 0;
};

// entries: (row, column) pairs, 0-based, rows < nrow, columns < ncol; duplicates allowed.
inline Matching maximum_matching(std::int32_t nrow, std::int32_t ncol,
                                 const std::vector<std::pair<std::int32_t, std::int32_t>>& entries) {
  std::vector<std::vector<std::int32_t>> cols(static_cast<std::size_t>(nrow));
  for (const auto& [r, c] : entries) cols[static_cast<std::size_t>(r)].push_back(c);
  Matching m;
  m.col_of_row.assign(static_cast<std::size_t>(nrow), -1);
  m.row_of_col.assign(static_cast<std::size_t>(ncol), -1);
  std::vector<std::int32_t> seen(static_cast<std::size_t>(ncol), -1), from(static_cast<std::size_t>(ncol), -1);
  std::vector<std::int32_t> queue;
  for (std::int32_t r0 = 0; r0 < nrow; ++r0) {
    // Breadth-first over alternating paths from row r0; from[c] is the row that reached c.
    queue.assign(1, r0);
    std::int32_t free_col = -1;
    for (std::size_t q = 0; q < queue.size() && free_col < 0; ++q) {
      const std::int32_t r = queue[q];
      for (std::int32_t c : cols[static_cast<std::size_t>(r)]) {
        if (seen[static_cast<std::size_t>(c)] == r0) continue;
        seen[static_cast<std::size_t>(c)] = r0;
        from[static_cast<std::size_t>(c)] = r;
        const std::int32_t next = m.row_of_col[static_cast<std::size_t>(c)];
        if (next < 0) {
          free_col = c;
          break;
        }
        queue.push_back(next);
      }
    }
    if (free_col < 0) continue;
    for (std::int32_t c = free_col; c >= 0;) {
      const std::int32_t r = from[static_cast<std::size_t>(c)];
      const std::int32_t before = m.col_of_row[static_cast<std::size_t>(r)];
      m.col_of_row[static_cast<std::size_t>(r)] = c;
      m.row_of_col[static_cast<std::size_t>(c)] = r;
      c = before;
    }
    ++m.size;
  }
  return m;
}

}  // namespace lhs_matching
