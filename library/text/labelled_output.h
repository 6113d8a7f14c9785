// Vectors of values written a few to a line, optionally under element labels and with a trailing
// label, to the terminal, a unit or both; plain listings of reals and integers (of texts: ovtoac,
// messages/lines.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "messages/lines.h"
#include "utilities/strings.h"

// values(first), values(first + stride), ... counted from 1. owntext and headtext are one
// character ("1", "2" or blank).
void ovoare(char mode, std::int32_t iunit, std::int32_t unused, std::span<const float> values,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::int32_t labels,
            std::int32_t names, std::int32_t firstflag, std::string_view owntext,
            std::string_view headtext, std::int32_t ownset, std::int32_t ownindex,
            std::int32_t headset, std::int32_t mmnst, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, NamesIn stel,
            std::string& errmes);
void ovoaie(char mode, std::int32_t iunit, std::int32_t unused,
            std::span<const std::int32_t> values, std::int32_t first, std::int32_t count,
            std::int32_t stride, std::int32_t labels, std::int32_t names, std::int32_t firstflag,
            std::string_view owntext, std::string_view headtext, std::int32_t ownset,
            std::int32_t ownindex, std::int32_t headset, std::int32_t mmnst,
            std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            NamesIn stel, std::string& errmes);
void ovtoar(char mode, std::int32_t iunit, std::int32_t unused, std::span<const float> values,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::string& errmes);
void ovtoai(char mode, std::int32_t iunit, std::int32_t unused,
            std::span<const std::int32_t> values, std::int32_t first, std::int32_t count,
            std::int32_t stride, std::string& errmes);
