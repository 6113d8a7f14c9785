// Block writing of seven-dimensional real arrays: wr7rbss, wr1irb.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

void wr7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d,
             std::span<const float> src, const Sizes7& starts, const Sizes7& sizes,
             const OutArrayOpts& out, bool copy7, std::span<float> out7, const Sizes7& out7d,
             const SubsetMaps& maps, bool countflag, bool sparseflag, std::int32_t& nnz,
             std::string& errmes);
void wr1irb(std::int32_t iunit, std::int32_t bufsize, std::span<const std::int32_t> pos,
            std::span<const float> vals, std::int32_t first, std::int32_t n, std::string& errmes);
