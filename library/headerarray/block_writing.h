// Block writing of seven-dimensional real arrays: wr7rbss, wr7rbss1, wr1irb.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "headerarray/ha_types.h"

void wr7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d,
             std::span<const float> src, const Sizes7& starts, const Sizes7& sizes,
             const OutArrayOpts& out, bool copy7, std::span<float> out7, const Sizes7& out7d,
             const SubsetMaps& maps, bool countflag, bool sparseflag, std::int32_t& nnz,
             std::string& errmes);
// The block step of wr7rbss's plain mode at cut level kdim (0 to 6): "st" opens the runs of the
// cut dimension at its current index, "end" writes one block (position and value records) from
// the first nbuf values of the buffer and moves to the next run. Indices count from 1 in the box.
void wr7rbss1(std::string_view action, std::int32_t iunit, std::int32_t kdim, std::int32_t runlen,
              std::int32_t& first, std::int32_t& last, std::int64_t& krec, std::int32_t& remaining,
              std::int32_t& count, std::int32_t capacity, std::span<const float> buffer,
              std::int32_t& nbuf, const Sizes7& sizes, const Sizes7& current, const Sizes7& starts,
              std::string& errmes);
// The description record of a sparse real array with nnz nonzeros (4-byte positions and 4-byte
// values), and room for the nnz positions and values that follow it; false, with errmes set,
// when the record cannot be written or the room cannot be had (reported, the traceback left to
// the caller, whose write it is).
bool start_sparse_array(std::int32_t iunit, std::int32_t nnz, std::vector<std::int32_t>& pos,
                        std::vector<float>& val, std::string& errmes);
void wr1irb(std::int32_t iunit, std::int32_t bufsize, std::span<const std::int32_t> pos,
            std::span<const float> vals, std::int32_t first, std::int32_t n, std::string& errmes);
