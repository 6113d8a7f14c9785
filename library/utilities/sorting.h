// Sorting: real keys in place with the permutation applied (`ovqsort`, `ovrank`), and names in
// place with or without regard to letter case (`lexicalsort::sortchar`). Both follow fixed steps
// so that equal keys always come out in the same order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "utilities/strings.h"

// keys(1 ... n) sorted (descending != 0: largest first); index(i) = position before the sort.
void ovqsort(std::int32_t n, std::int32_t descending, std::span<float> keys,
             std::span<std::int32_t> index);
void ovrank(std::int32_t n, std::int32_t descending, std::span<const float> keys,
            std::span<float> sorted, std::span<std::int32_t> index);

namespace lexicalsort {
// Exist only while a sort runs.
inline std::optional<std::vector<std::int32_t>> indexarray;
inline bool casesensitive = true;

char uppercase(char c);
// names sorted in place (each name kept to its first 50 characters); index(i) = the position,
// before the sort, of the name now at i.
void sortchar(NamesInOut names, std::span<std::int32_t> index, std::optional<bool> ignorecase,
              std::string& errmes);
void sortchar(NamesInOut names, std::span<std::int32_t> index, std::string& errmes);
}  // namespace lexicalsort
