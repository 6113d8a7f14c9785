// Shared records of the step solve: kg48or, pnnz2, nwnz, cd9077, kgpiv2lh2.
#pragma once

#include <cstdint>

namespace kg48or {
inline std::int32_t word1 = 0;  // "ma48 use_original": the plain MA48 routines
}  // namespace kg48or
namespace pnnz2 {
inline std::int32_t word1 = 0, word2 = 0, word3 = 0;  // store sizes that would have sufficed
}  // namespace pnnz2
namespace nwnz {
// NWMNZ, NWMNZ1: what MMNZ and MMNZ1 must grow to; word 3: 1 in the first run of a pass (0 after
// a restart for growth).
inline std::int32_t word1 = 0, word2 = 0, word3 = 1;
}  // namespace nwnz
namespace cd9077 {
inline std::int32_t word2 = 1;  // the store may grow when a factorisation needs more room
}  // namespace cd9077
namespace kgpiv2lh2 {
inline std::int32_t word1 = 0;  // 1: the group "PIV2" is current
}  // namespace kgpiv2lh2
