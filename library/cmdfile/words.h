// Word scanning, template-word matching and access to the statements of the Command file in
// memory: cmsubw, cmmat, cmrfpc, cmgnck, cmgnwc, cmexwd, cmsep (ovgnw3 and ovgnwl, with the other
// line and word services, are in utilities/text_settings.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/real_words.h"
#include "utilities/text_settings.h"

// Word number n (from 1) of s, only the blank separating words.
void cmsubw(std::string_view s, std::int32_t n, std::int32_t& found, std::int32_t& first,
            std::int32_t& last, std::string& errmes);
// One statement word against one template word: "*" and "..." take any word; otherwise the
// word must abbreviate exactly one of the "|" alternatives, ignoring case. match receives the
// stored spelling (its length on entry is the field; empty means 512).
void cmmat(std::string_view word, std::string_view pattern, std::int32_t& matched,
           std::string& match, std::int32_t& matchlen, std::string& errmes);

// Statements of the Command file in memory (module ovcm); cmst/cmen entry k at [k-1].
// Offsets are counted from a statement's first character (offset 1).
void cmrfpc(std::int32_t stno, std::int32_t offset, std::string& dest, std::int32_t mmcmch,
            std::string_view cmch, std::int32_t mmcm, const std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::string& errmes);
void cmgnck(std::string_view keywrd, std::int32_t& stno, std::int32_t mmcmch,
            std::string_view cmch, std::int32_t mmcm, std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes);
// Word number k (0 = the first) counted from the offset; next is the offset just after it.
void cmgnwc(std::string& word, std::int32_t stno, std::int32_t offset, std::int32_t& next,
            std::int32_t k, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::string& errmes);
void cmexwd(std::string_view expected, std::int32_t offset, std::int32_t& next, std::int32_t k,
            std::int32_t stno, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::string& errmes);
// The statement shown with "?" under character cmchps (a position in cmch) and the "Syntax"
// ("sy") or "Semantic" ("sm") error line; leaves the status blank.
void cmsep(std::string_view kind, std::int32_t stno, std::int32_t cmchps, std::int32_t mmcmch,
           std::string_view cmch, std::int32_t mmcm, const std::vector<std::int32_t>& cmst,
           const std::vector<std::int32_t>& cmen, std::string& errmes);
