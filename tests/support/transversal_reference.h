// The maximum transversal's search written out plainly, one step after another, on 1-based
// vectors: the reference the library's MC21B is checked against, and the counter of the work the
// search does (the entries its look-ahead and its depth-first search examine, the columns it
// enters, the length of the augmenting paths).
//
// The rows are taken in order; each first looks for an unmatched column among the entries its
// look-ahead has not yet examined (resuming where it stopped last time), then searches depth
// first through the matched columns not yet visited in this pass, entering the row matched to
// each. When a row reached has an unmatched column, the path is reversed along the way back.
// Afterwards unmatched rows are given the unmatched positions, both in increasing order.
#pragma once

#include <cstdint>
#include <vector>

namespace transversal_reference {

// Work of one call, summed over the passes, with the largest figure of any one pass.
struct Counts {
  std::int64_t look = 0, search = 0;          // entries examined by the look-ahead, by the search
  std::int64_t entered = 0, backups = 0;      // columns entered by the search, steps back
  std::int64_t path = 0;                      // rows on the augmenting paths found
  std::int64_t cheap = 0;                     // passes matched by their own row's look-ahead
  std::int64_t max_search = 0, max_entered = 0, max_path = 0;
};

struct Result {
  std::vector<std::int32_t> iprm;  // 1-based: iprm[i] is the row placed in position i
  std::int32_t nmatch = 0;
  Counts counts;
};

// rows[j] (j = 1..n) holds the column indices of row j in stored order; rows[0] is unused.
inline Result maximum_transversal(const std::vector<std::vector<std::int32_t>>& rows) {
  const std::int32_t n = static_cast<std::int32_t>(rows.size()) - 1;
  Result r;
  Counts& c = r.counts;
  r.iprm.assign(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t>& iprm = r.iprm;
  // For each row: where the look-ahead resumes (0-based into the row), the row before it on the
  // path, where the search resumes. For each column: the pass that last visited it.
  std::vector<std::size_t> look(static_cast<std::size_t>(n) + 1, 0), left(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> before(static_cast<std::size_t>(n) + 1, 0), visited(static_cast<std::size_t>(n) + 1, 0);
  std::vector<bool> exhausted(static_cast<std::size_t>(n) + 1, false);
  for (std::int32_t jord = 1; jord <= n; ++jord) {
    std::int32_t j = jord;
    before[j] = -1;
    std::int64_t search = 0, entered = 0;
    bool matched = false, failed = false;
    std::int32_t col = 0;
    while (!matched && !failed) {
      // Look-ahead in row j.
      const std::vector<std::int32_t>& row = rows[static_cast<std::size_t>(j)];
      if (!exhausted[j]) {
        for (std::size_t p = look[j]; p < row.size(); ++p) {
          ++c.look;
          if (iprm[row[p]] == 0) {
            col = row[p];
            look[j] = p + 1;
            matched = true;
            break;
          }
        }
        if (matched) break;
        exhausted[j] = true;
      }
      // Search from the start of row j, and on from where it stopped in each row backed into.
      left[j] = 0;
      bool descended = false;
      while (!descended) {
        const std::vector<std::int32_t>& here = rows[static_cast<std::size_t>(j)];
        for (std::size_t p = left[j]; p < here.size(); ++p) {
          ++search;
          const std::int32_t i = here[p];
          if (visited[i] == jord) continue;
          visited[i] = jord;
          left[j] = p + 1;
          before[iprm[i]] = j;
          j = iprm[i];
          ++entered;
          descended = true;
          break;
        }
        if (descended) break;
        ++c.backups;
        j = before[j];
        if (j == -1) {
          failed = true;
          break;
        }
      }
    }
    c.search += search;
    c.entered += entered;
    c.max_search = std::max(c.max_search, search);
    c.max_entered = std::max(c.max_entered, entered);
    if (!matched) continue;
    if (entered == 0) ++c.cheap;
    // Reverse the path: each row takes the column through which the search left it.
    iprm[col] = j;
    ++r.nmatch;
    std::int64_t path = 1;
    for (std::int32_t k = before[j]; k != -1; k = before[k]) {
      iprm[rows[static_cast<std::size_t>(k)][left[k] - 1]] = k;
      ++path;
    }
    c.path += path;
    c.max_path = std::max(c.max_path, path);
  }
  if (r.nmatch < n) {
    std::vector<bool> placed(static_cast<std::size_t>(n) + 1, false);
    std::vector<std::int32_t> free_positions;
    for (std::int32_t i = 1; i <= n; ++i) {
      if (iprm[i] != 0)
        placed[iprm[i]] = true;
      else
        free_positions.push_back(i);
    }
    std::size_t k = 0;
    for (std::int32_t j = 1; j <= n; ++j)
      if (!placed[j]) iprm[free_positions[k++]] = j;
  }
  return r;
}

}  // namespace transversal_reference
