// MC21A, MC21B: maximum transversal of a sparse matrix held by rows.
#pragma once

#include <cstdint>
#include <span>

// Maximum transversal. IWM has 4N words; MC21B takes them as four work vectors of N words
// (their use inside the search: mc21.cpp).
void MC21A(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IPRM, std::int32_t& NMATCH, std::span<std::int32_t> IWM);
void MC21B(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IPRM, std::int32_t& NMATCH, std::span<std::int32_t> IPATH,
           std::span<std::int32_t> ILOOK, std::span<std::int32_t> IVIS,
           std::span<std::int32_t> ILEFT);
