// Values between the model's storage and flat vectors (kgcuvtv, kg1datcv), the glue wrappers
// over them (ssritc, ssctri, ssctu), and all variables between storage and the solution vectors
// (kgcmpv, kgetsp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Positions are 1-based; the vectors' sizes are their spans' lengths unless given smaller.
void kgcuvtv(std::string_view caller, std::string_view kind, std::int32_t number,
             std::int32_t updated, std::int32_t rsize, std::span<float> rvec, std::int32_t rpos,
             std::int32_t isize, std::span<std::int32_t> ivec, std::int32_t ipos,
             std::string& errmes);
void kg1datcv(std::string_view caller, std::string_view kind, std::int32_t number,
              std::int32_t rsize, std::span<const float> rvec, std::int32_t rpos,
              std::int32_t isize, std::span<const std::int32_t> ivec, std::int32_t ipos,
              std::string& errmes);
void ssritc(std::int32_t csno, std::int32_t rsize, std::span<const float> rvec, std::int32_t isize,
            std::span<const std::int32_t> ivec, std::string& errmes);
void ssctri(std::int32_t csno, std::int32_t rsize, std::span<float> rvec, std::int32_t isize,
            std::span<std::int32_t> ivec, std::string& errmes);
void ssctu(std::int32_t csno, std::int32_t rsize, std::span<float> rvec, std::string& errmes);
void kgcmpv(std::int32_t numvc, std::int32_t mbncol, std::span<float> fulsol, std::string& errmes);
void kgetsp(std::int32_t numvc, std::int32_t mbncol, std::span<const float> endsol,
            std::string& errmes);
