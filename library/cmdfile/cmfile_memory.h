// Module ovcm: the Command file held in memory, its characters and the bounds of its
// statements. Statement k (1-based) is cmch(cmst[k-1] .. cmen[k-1]), positions from 1; a
// negative start marks a statement already taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ovcm {
inline std::int32_t mmcmch = 0;
inline std::string cmch;
inline std::int32_t mmcm = 0;
inline std::vector<std::int32_t> cmst;
inline std::vector<std::int32_t> cmen;
inline std::int32_t ncm = 0;
}  // namespace ovcm
