// Values of single-value statements of the Command file in memory and the "<cmf>" placeholder.
// Routines: cmpsc, cmpsoc, cmpyn, ovreps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value (word "c", integer "i" or real "r") at word number valueword of the statement that
// begins with keywrd; a repeated statement fails. cval keeps its length (empty: 512); a word
// is padded or cut to it.
void cmpsc(std::string_view keywrd, char exval, std::int32_t valueword, std::int32_t& found,
           std::string& cval, std::int32_t& ival, float& rval, std::int32_t mmcmch,
           std::string_view cmch, std::int32_t mmcm, std::vector<std::int32_t>& cmst,
           const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes);
// An option chosen by the first letter of its value among letters; option unchanged when the
// statement is absent.
void cmpsoc(std::string_view keywrd, std::int32_t valueword, std::string_view letters,
            std::int32_t& found, char& option, std::int32_t mmcmch, std::string_view cmch,
            std::int32_t mmcm, std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes);
// "keyword = yes|no ;": yn 1 or 0 with the line saying the choice; unchanged when absent.
void cmpyn(std::string_view keywrd, std::int32_t& yn, std::string_view yestext,
           std::string_view notext, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
           std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
           std::int32_t ncm, std::string& errmes);
// "<name>" (case ignored) in text replaced by the replacement, after enclosing quotes are
// removed; refused when the replacement is not allowed.
void ovreps(std::string_view name, std::int32_t allowed, std::string_view replacement,
            std::string& text, std::string& errmes);

// The same readers on the run's Command file (module ovcm).
void cmpsc(std::string_view keywrd, char exval, std::int32_t valueword, std::int32_t& found,
           std::string& cval, std::int32_t& ival, float& rval, std::string& errmes);
void cmpsoc(std::string_view keywrd, std::int32_t valueword, std::string_view letters,
            std::int32_t& found, char& option, std::string& errmes);
void cmpyn(std::string_view keywrd, std::int32_t& yn, std::string_view yestext,
           std::string_view notext, std::string& errmes);
