// Work-file arrays: wr7rm, rd7rm, r7rdc, direct_record_count.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

void wr7rm(std::int32_t iunit, std::string_view access, std::string_view lead,
           std::int32_t recno, const Sizes7& d, std::span<const float> arr, const Sizes7& b,
           const Sizes7& s, std::int32_t mmrecl, std::string& errmes);
void rd7rm(std::int32_t iunit, std::string_view access, std::string_view lead,
           std::int32_t recno, const Sizes7& d, std::span<float> arr, const Sizes7& b, Sizes7& s,
           std::string& errmes);
void r7rdc(std::int32_t iunit, std::int32_t recno, const Sizes7& d, std::span<float> arr,
           const Sizes7& b, const Sizes7& s, std::string& errmes);

// The number of records wr7rm takes for a part of sizes s on a direct-access file (the header
// record and one per block), for a caller that places several arrays one after the other.
std::int64_t direct_record_count(const Sizes7& s, std::int32_t mmrecl);
