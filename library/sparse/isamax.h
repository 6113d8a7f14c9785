// isamax: position of the entry of largest modulus of a strided vector.
#pragma once

#include <cstdint>
#include <span>

// Fortran-semantics ISAMAX: 1-based position of the first entry of largest modulus; 0 when n < 1
// or incx < 1. A NaN is never larger than anything, so it is chosen only when it is the first
// entry and nothing later is finite and larger (the comparison is strictly greater).
std::int32_t isamax(std::int32_t n, std::span<const float> x, std::int32_t incx);
