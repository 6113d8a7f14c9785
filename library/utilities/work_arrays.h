// Process-wide scratch arrays of reals, integers and 1024-character texts, allocated and
// released around their use. The size variable changes only when an allocation succeeds.
#pragma once

#include <cstdint>
#include <string>

#include "utilities/array.h"

namespace ovrwk {
inline OvArray<float, 1> rwork;
inline bool rworkallocated = false;
inline std::int32_t drwork = 0;
void ovarw(std::int32_t n, std::string& errmes);
void ovdrw(std::string& errmes);
}  // namespace ovrwk

namespace oviwk {
inline OvArray<std::int32_t, 1> iwork;
inline bool iworkallocated = false;
inline std::int32_t diwork = 0;
void ovaiw(std::int32_t n, std::string& errmes);
void ovdiw(std::string& errmes);
}  // namespace oviwk

namespace ovcwk {
inline constexpr std::size_t cworklength = 1024;
inline OvArray<std::string, 1> cwork;
inline bool cworkallocated = false;
inline std::int32_t dcwork = 0;
void ovacw(std::int32_t n, std::string& errmes);
void ovdcw(std::string& errmes);
}  // namespace ovcwk
