// Heading lines with substitutions and alignment groups, compact lists of numbers, and the index
// text of an array part.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/components.h"

// lines(first ... last) are lines[first-1 ... last-1]; texts(k) is texts[k-1] of which the first
// lengths[k-1] characters are inserted.
void wrparl(std::int32_t iunit, std::int32_t unused, std::span<const std::string> lines,
            std::int32_t first, std::int32_t last, std::span<const std::string> texts,
            std::int32_t ntexts, std::span<const std::int32_t> lengths, std::int32_t width,
            std::string& errmes);
// line is the caller's buffer (made at least width characters long); used is in and out.
void ovlspr(std::int32_t iunit, std::string& line, std::int32_t width, std::int32_t& used,
            std::int32_t from, std::int32_t to, std::int32_t flush, std::string& errmes);
// text keeps its length on entry (its field; empty: 200).
void ovcpsz(std::int32_t acdim, const Sizes7& starts, const Sizes7& counts, std::string& text,
            std::int32_t& length, std::string& errmes);
