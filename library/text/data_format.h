// The text data file: its "how much data" information, read and checked, and the comment banner
// of a new file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/components.h"
#include "utilities/strings.h"

// header and longname keep their length on entry, which is the largest accepted (empty: 4 and
// 70). order receives three characters. argsets/argels are set to 0 and blanks.
void txhmdf(std::int32_t iunit, Sizes7& sizes, std::int32_t& nsizes, std::int32_t check,
            char& dtype, std::string& order, std::int32_t& atend, std::int32_t& ok,
            std::int32_t& hflag, std::string& header, std::int32_t& lflag, std::string& longname,
            std::int32_t setinfo, std::int32_t& cflag, std::int32_t numst, std::int32_t mmnst,
            NamesIn stnm, std::string& coefname, std::span<std::int32_t> argsets,
            std::span<std::string> argels, std::string& errmes);
void txhmd2(std::int32_t iunit, std::int32_t check, char& dtype, std::int32_t& nsizes,
            Sizes7& sizes, std::string& errmes);
void txtbgf(std::string_view action, std::int32_t iunit, std::string& errmes);
