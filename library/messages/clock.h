// Clock and calendar: ovtime, ovdate, ovtdc, ovmnth, ovcmn, ovdno, ovcpu, ovsrnd, ovrsrnd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klkgcom1 {
// The random generator's seed as recorded by ovsrnd.
inline std::vector<std::int32_t> origseedvalues;
inline bool origseedallocated = false;
}  // namespace klkgcom1

// Output texts keep their length on entry (empty: the natural width).
void ovtime(std::string& text, std::string& errmes);
void ovdate(std::string& text, std::string& errmes);
void ovtdc(std::string& text, std::string& errmes);
void ovmnth(std::string_view mm, std::string& letters, std::string& errmes);
void ovcmn(std::string_view letters, std::int32_t& month, std::int32_t& valid, std::string& errmes);
std::int32_t ovdno(std::int32_t month, std::int32_t day, std::int32_t year);
void ovcpu(float& cpu, std::string& errmes);
void ovsrnd(std::int32_t iunit, std::int32_t reseed, std::string& errmes);
// Puts the random generator back to the state ovsrnd recorded, so that a pass draws the same
// numbers as the one before it.
void ovrsrnd(std::string& errmes);
