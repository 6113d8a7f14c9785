// Accuracy face numbers of the solution and the updated data, and the stop when accuracy is too
// low: kgface, face_number.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Face 0..10 from figure counts 0..machf; -1 when nothing was counted.
std::int32_t face_number(std::span<const std::int32_t> counts, std::int32_t machf,
                         std::string& errmes);
// moment "endint", "end" or "veryend"; fcase "b" both faces or "v" the variable face only.
void kgface(std::string_view moment, std::string_view fcase, std::int32_t nmstsl,
            std::int32_t autoacc, std::int32_t ksint, std::int32_t nsubint, std::int32_t mmfig,
            std::span<const std::int32_t> datacounts, std::span<const std::int32_t> solcounts,
            std::string& errmes);
