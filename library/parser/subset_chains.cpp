/*
 * Searches depth first for a chain of subset statements leading from one set to another. klsmis
 * calls klsmns repeatedly, and each call moves the path on by one step: deeper if it can,
 * otherwise to the next untried branch. Depth and path entries are the whole state of the search,
 * so neither may be changed between calls.
 */
#include "parser/subset_chains.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/run_tables.h"

namespace {

std::int32_t at(std::span<const std::int32_t> a, std::int32_t k) {
  return a[static_cast<std::size_t>(k - 1)];
}

// Whether subset statement j may be followed from set `from` without leaving the path: its big
// set t is usable, is not the first set and is not the small set of path entries 1..upto.
bool candidate(std::int32_t j, std::int32_t from, std::int32_t first, std::int32_t upto,
               bool skippost, std::span<const std::int32_t> small,
               std::span<const std::int32_t> big, std::int32_t pathoff,
               std::span<std::int32_t> path, bool& ok, std::string& errmes) {
  // The answer is in ok; a return of false means only that klsssp failed, which the callers read
  // from errmes instead.
  ok = false;
  if (skippost) {
    std::string flag;
    klsssp(j, flag, errmes);
    if (failed(errmes)) return false;
    if (flag == "y") return true;
  }
  const std::int32_t t = at(big, j);
  if (at(small, j) != from || t == 0 || t == first) return true;
  // With X in A, A in B and B in A, a search from X refuses the step from B back to A, because A
  // is the small set of entry 2. Without this the search could circle for ever.
  for (std::int32_t k = 1; k <= upto; ++k)
    if (at(small, path[static_cast<std::size_t>(pathoff + k - 1)]) == t) return true;
  ok = true;
  return true;
}

}  // namespace

void klsmns(std::int32_t first, std::int32_t& depth, bool skippost, std::int32_t /*dim*/,
            std::int32_t nss, std::span<const std::int32_t> small, std::span<const std::int32_t> big,
            std::int32_t pathcap, std::string_view capname, std::int32_t pathoff,
            std::span<std::int32_t> path, bool& found, std::string& errmes) {
  found = false;
  if (nss == 0) return;
  if (depth < 0) {
    errmes = "E-CURLEV must not be negative";
    return peretm("KLSMNS", errmes);
  }
  const auto entry = [&](std::int32_t k) -> std::int32_t& {
    return path[static_cast<std::size_t>(pathoff + k - 1)];
  };
  // Deeper: from the set reached so far.
  const std::int32_t current = depth == 0 ? first : at(big, entry(depth));
  for (std::int32_t j = 1; j <= nss; ++j) {
    bool ok = false;
    candidate(j, current, first, depth, skippost, small, big, pathoff, path, ok, errmes);
    if (failed(errmes)) return peret("KLSMNS", errmes);
    if (!ok) continue;
    // Only a deeper step needs room for a new entry; stepping back overwrites an existing one.
    incpar(pathoff + depth + 1, pathcap, capname, errmes);
    if (failed(errmes)) return peret("KLSMNS", errmes);
    ++depth;
    entry(depth) = j;
    found = true;
    return;
  }
  // Back: the next sibling of the deepest step, else one level up.
  while (depth > 0) {
    const std::int32_t k = entry(depth);
    const std::int32_t s = at(small, k);
    for (std::int32_t j = k + 1; j <= nss; ++j) {
      bool ok = false;
      // The limit is depth - 1 because the entry at depth is about to be replaced and is no part
      // of the path the sibling extends.
      candidate(j, s, first, depth - 1, skippost, small, big, pathoff, path, ok, errmes);
      if (failed(errmes)) return peret("KLSMNS", errmes);
      if (!ok) continue;
      entry(depth) = j;
      found = true;
      return;
    }
    --depth;
  }
}

void klsmis(std::int32_t first, std::int32_t second, bool skippost, std::int32_t dim,
            std::int32_t nss, std::span<const std::int32_t> small, std::span<const std::int32_t> big,
            bool& result, std::int32_t& depth, std::int32_t pathcap, std::string_view capname,
            std::int32_t pathoff, std::span<std::int32_t> path, std::string& errmes) {
  if (first == second) {
    result = true;
    depth = 0;
    return;
  }
  std::int32_t level = 0;
  // With statements 1: A in B, 2: A in C and 3: C in D, a search from A to D tries the paths 1,
  // then 2, then 2 3, and ends with depth 2.
  for (;;) {
    bool found = false;
    klsmns(first, level, skippost, dim, nss, small, big, pathcap, capname, pathoff, path, found,
           errmes);
    if (failed(errmes)) return peret("KLSMIS", errmes);
    // The caller's depth is not set here, so it has a meaning only when result is true.
    if (!found) {
      result = false;
      return;
    }
    if (at(big, path[static_cast<std::size_t>(pathoff + level - 1)]) == second) {
      result = true;
      depth = level;
      return;
    }
  }
}
