// Duplicate names (letter case optionally ignored) found in one pass through an open-addressing
// hash table of name positions, and a growable store of 12-character texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/strings.h"

namespace ovdup1 {
// Slots 1 ... lenhashtable at [0 ... lenhashtable-1]; -1 marks an empty slot.
inline std::optional<std::vector<std::int32_t>> hashtable;
inline std::int32_t lenhashtable = 0;
inline std::optional<std::vector<std::string>> dupteststrings;
inline std::int32_t dimdupteststrings = 0;
inline std::optional<std::vector<std::string>> dupteststrings2;
inline std::int32_t dimdupteststrings2 = 0;

void ovhashpr(std::string_view name, NamesIn names, std::int32_t declen, std::int32_t keylen,
              std::int32_t ignorecase, std::span<const std::int32_t> table,
              std::int32_t tablesize, std::int32_t& result, std::int32_t& found,
              std::int32_t& skips, std::string& errmes);
void ovelfhsh(std::string_view name, std::int32_t tablesize, std::int32_t& slot,
              std::string& errmes);
void allhst(std::string_view action, std::int32_t size, std::string& errmes);
void dallhst(std::string& errmes);
void alldup1(std::string_view action, std::int32_t size, std::string& errmes);
void dalldup1(std::string& errmes);
void ovedp1(std::string& errmes);
}  // namespace ovdup1

// action "first", "allfirst" or "allcontinue".
void ovcda(std::string_view action, std::int32_t n, NamesIn names, std::int32_t ignorecase,
           std::int32_t& found, std::int32_t& first, std::int32_t& position, std::string& errmes);
