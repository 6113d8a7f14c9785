// A set mapping written to a text data file as integer positions or as element names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

// The value of domain element i is values[offset + i - 1]. ssz(s), elad(s) for set s are
// ssz[s-1], elad[s-1].
void wrmptx(char wrtp, std::int32_t iunit, std::string_view mapname, std::int32_t unused,
            std::span<const std::int32_t> values, std::int32_t offset, std::int32_t domset,
            std::int32_t codset, std::int32_t mmnst, std::span<const std::int32_t> ssz,
            NamesIn stnm, std::span<const std::int32_t> elad, std::int32_t mmel, NamesIn stel,
            std::string& errmes);
