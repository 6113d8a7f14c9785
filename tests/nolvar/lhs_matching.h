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

// The overdetermined and underdetermined parts of a pattern under a maximum matching: the
// rows reached from an unmatched row by alternating paths (row, any of its columns, the row
// matched to that column), and the columns reached likewise from an unmatched column.
struct Parts {
  std::vector<bool> over_rows, under_cols;
};
inline Parts loose_parts(std::int32_t nrow, std::int32_t ncol,
                         const std::vector<std::pair<std::int32_t, std::int32_t>>& entries, const Matching& m) {
  std::vector<std::vector<std::int32_t>> cols(static_cast<std::size_t>(nrow)), rows(static_cast<std::size_t>(ncol));
  for (const auto& [r, c] : entries) {
    cols[static_cast<std::size_t>(r)].push_back(c);
    rows[static_cast<std::size_t>(c)].push_back(r);
  }
  Parts p;
  p.over_rows.assign(static_cast<std::size_t>(nrow), false);
  p.under_cols.assign(static_cast<std::size_t>(ncol), false);
  auto reach = [](std::vector<bool>& in, const std::vector<std::int32_t>& start,
                  const std::vector<std::vector<std::int32_t>>& out, const std::vector<std::int32_t>& mate) {
    std::vector<std::int32_t> todo = start;
    for (std::int32_t x : start) in[static_cast<std::size_t>(x)] = true;
    while (!todo.empty()) {
      const std::int32_t x = todo.back();
      todo.pop_back();
      for (std::int32_t y : out[static_cast<std::size_t>(x)]) {
        const std::int32_t z = mate[static_cast<std::size_t>(y)];
        if (z >= 0 && !in[static_cast<std::size_t>(z)]) {
          in[static_cast<std::size_t>(z)] = true;
          todo.push_back(z);
        }
      }
    }
  };
  std::vector<std::int32_t> free_rows, free_cols;
  for (std::int32_t r = 0; r < nrow; ++r)
    if (m.col_of_row[static_cast<std::size_t>(r)] < 0) free_rows.push_back(r);
  for (std::int32_t c = 0; c < ncol; ++c)
    if (m.row_of_col[static_cast<std::size_t>(c)] < 0 && !rows[static_cast<std::size_t>(c)].empty()) free_cols.push_back(c);
  reach(p.over_rows, free_rows, cols, m.row_of_col);
  reach(p.under_cols, free_cols, rows, m.col_of_row);
  return p;
}

}  // namespace lhs_matching
