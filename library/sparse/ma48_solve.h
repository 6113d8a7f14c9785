// MA48C, MA48D: the MA48 solve with refinement, and the block-triangular solve with the factors;
// obtain_iqb, the column-permutation vector they and MA48B hand to the block routines.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// IQB of MA48B, MA48C and MA48D: N integers (at least one) from the heap, IQB(1) = 0, which tells
// the block routines to take a block's columns in their natural order. When the heap cannot give
// them the run stops at once, after " %% Problem allocating IQB in <routine>. Must stop", with
// the exit status of a failed run.
std::vector<std::int32_t> obtain_iqb(std::int32_t n, std::string_view routine);

void MA48C(std::int32_t M, std::int32_t N, bool TRANS, std::int32_t JOB, std::int32_t LA,
           std::span<const float> A, std::span<const std::int32_t> IRN,
           std::span<const std::int32_t> KEEP, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<float> RHS, std::span<float> X,
           std::span<float> ERROR, std::span<float> W, std::span<std::int32_t> IW,
           std::span<std::int32_t> INFO);
void MA48D(std::int32_t N, std::int32_t NE, std::int32_t LFACT, std::span<const float> FACT,
           std::span<const float> AE, std::span<const std::int32_t> IRNF,
           std::span<const std::int32_t> IRNE, std::span<const std::int32_t> IPTRD,
           std::span<const std::int32_t> IPTRO, std::int32_t NB,
           std::span<const std::int32_t> IBLOCK, std::span<const std::int32_t> IPTRL,
           std::span<const std::int32_t> IPTRU, std::span<float> RHS, std::span<float> X,
           bool TRANS, std::span<const std::int32_t> ICNTL5, std::span<float> W);
