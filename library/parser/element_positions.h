// Linear position of one element of an array of up to 10 dimensions, first index fastest, all
// counted from 1: kldfor, klvccl.
#pragma once

#include <cstdint>
#include <string>

// The position of element (i1, ..., in) of an array with dimension sizes d1, ..., dn; the pairs
// beyond n are not read and the last size takes no part. 0 after a failure.
std::int32_t kldfor(std::int32_t n, std::int32_t i1, std::int32_t d1, std::int32_t i2,
                    std::int32_t d2, std::int32_t i3, std::int32_t d3, std::int32_t i4,
                    std::int32_t d4, std::int32_t i5, std::int32_t d5, std::int32_t i6,
                    std::int32_t d6, std::int32_t i7, std::int32_t d7, std::int32_t i8,
                    std::int32_t d8, std::int32_t i9, std::int32_t d9, std::int32_t i10,
                    std::int32_t d10, std::string& errmes);

// kldfor's result stored in position (0 after a failure); the first argument is not read.
void klvccl(std::int32_t ignored, std::int32_t n, std::int32_t i1, std::int32_t d1,
            std::int32_t i2, std::int32_t d2, std::int32_t i3, std::int32_t d3, std::int32_t i4,
            std::int32_t d4, std::int32_t i5, std::int32_t d5, std::int32_t i6, std::int32_t d6,
            std::int32_t i7, std::int32_t d7, std::int32_t i8, std::int32_t d8, std::int32_t i9,
            std::int32_t d9, std::int32_t i10, std::int32_t d10, std::int32_t& position,
            std::string& errmes);
