// MA50A, MA50D: pivot choice of one sparse block, and the compaction of its column or row file.
#pragma once

#include <cstdint>
#include <span>

// MA50 pivot choice of one block (plain form: a lack of room gives INFO(1) = -3).
void MA50A(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t LA,
           std::span<float> AVAL, std::span<std::int32_t> IRN, std::span<std::int32_t> JCN,
           std::span<std::int32_t> IQ, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP, std::int32_t& NP,
           std::span<std::int32_t> JFIRST, std::span<std::int32_t> LENR,
           std::span<std::int32_t> LASTR, std::span<std::int32_t> NEXTR,
           std::span<std::int32_t> IW, std::span<std::int32_t> IFIRST,
           std::span<std::int32_t> LENC, std::span<std::int32_t> LASTC,
           std::span<std::int32_t> NEXTC, std::span<std::int32_t> INFO, float& RINFO);
// Compaction of the column file (WITHVALS) or the row file.
void MA50D(std::int32_t LA, std::span<float> AVAL, std::span<std::int32_t> IDX,
           std::span<std::int32_t> PTR, std::int32_t NLINES, std::int32_t& DISP, bool WITHVALS);
