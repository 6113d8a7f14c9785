// Small utilities of the older release: ovrand, ovyno.
#pragma once

#include <cstdint>

// b + r*(a - b) for a uniform r in [0, 1), from a generator that is never seeded by the run.
float ovrand(const float& a, const float& b);
// A two-digit year as four digits: below 90 in the 2000s, otherwise in the 1900s.
std::int32_t ovyno(const std::int32_t& y);
