// Word finders of the Command-file layer: words of a line, repeat-count words n*value, and the
// statements of the Command file held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdfile/real_words.h"
#include "cmdfile/text_settings.h"

// The next word of s from position pos (1-based); see the comments in words.cpp.
void ovgnw3(std::string_view s, std::int32_t pos, std::int32_t delimactive,
            std::string_view delims, std::int32_t quotesactive, std::int32_t& found,
            std::int32_t& first, std::int32_t& last, std::string& errmes);
// The next blank-separated word of line at or after start.
void ovgnwl(std::string_view line, std::int32_t start, std::int32_t& found, std::int32_t& begin,
            std::int32_t& end, std::string& errmes);
// Statements of the Command file in memory (module ovcm); cmst/cmen entry k at [k-1].
void cmgnck(std::string_view keywrd, std::int32_t& stno, std::int32_t mmcmch,
            std::string_view cmch, std::int32_t mmcm, std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes);
void cmgnwc(std::string& word, std::int32_t stno, std::int32_t from, std::int32_t& pos,
            std::int32_t k, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::string& errmes);
void cmsep(std::string_view mode, std::int32_t mmcm, std::int32_t stno,
           const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
           std::int32_t unused, std::int32_t cmchps, std::string_view cmch, std::string& errmes);
