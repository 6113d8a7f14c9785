// Range tests of coefficient values and the run's range-check warnings: kgirwa, kgcuv, kgerwa.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void kgirwa(std::string& errmes);
// kind 's' initial, 'u' updated, 'e' extrapolated values; extents and counts of dimensions 1..7.
void kgcuv(std::string_view relation, std::string_view bound, std::string_view coefname,
           std::int32_t coefno, char kind, const std::array<std::int32_t, 6>& extents,
           std::span<const float> values, const std::array<std::int32_t, 7>& counts,
           std::span<const std::int32_t> debg, double sublen, float minlen, char minsfl,
           std::int32_t& inrange, std::int32_t& usable, std::string& errmes);
void kgerwa(std::string& errmes);
