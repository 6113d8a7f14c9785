// MC19AX, MC29A, bdmc19: logarithmic row and column scaling factors; the record mc19b.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sparse/one_based.h"

// MC19AX: word 1 a print unit (6 after bdmc19), word 2 its failure code IFAIL.
inline CommonWords<std::int32_t, 2> mc19b{{0, 0}};

// Logarithmic row and column scaling factors (least squares on ln|a|).
void MC19AX(std::int32_t N, std::int32_t NZ, std::span<const float> A,
            std::span<const std::int32_t> IRN, std::span<const std::int32_t> ICN,
            std::span<float> R, std::span<float> C, std::span<float> work, std::string& errmes);
void MC29A(std::int32_t M, std::int32_t N, std::int32_t NZ, std::span<const float> A,
           std::span<const std::int32_t> IRN, std::span<const std::int32_t> ICN,
           std::span<float> R, std::span<float> C, std::span<float> work,
           std::int32_t printUnit, std::int32_t& IFAIL);
void bdmc19();
