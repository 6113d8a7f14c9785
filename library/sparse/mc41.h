// MC41A: one-norm estimate of a matrix known only by products with it and its transpose.
#pragma once

#include <cstdint>
#include <span>

// By reverse communication: start with KASE = 0; on return KASE 1 asks for X := A X, KASE 2 for
// X := A^T X, KASE 0 means EST holds the estimate. Static state: one estimate at a time.
void MC41A(std::int32_t N, std::int32_t& KASE, std::span<float> X, float& EST,
           std::span<float> W, std::span<std::int32_t> IW);
