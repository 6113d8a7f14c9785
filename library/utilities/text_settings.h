// The line and word services that the Command file and text files share: cutting the comment off
// a line and finding the next word. Routines: ovisex, ovgnw2, ovgnw3, ovgnwl.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The first "!" that is not doubled starts a comment, which becomes blanks to the end of the
// first `length` characters; each "!!" before it becomes one "!" (the rest moves left, a blank
// comes in at the end). nc: characters before the comment, or the shortened length.
void ovisex(std::string& text, std::int32_t length, std::int32_t& nc, std::string& errmes);
// The next word at or after position start (from 1): blanks and tabs separate words; with
// sepflag nonzero each character of seps is a word of its own and ends the word before it.
// found 0 when the rest holds no word; wstart/wend are its first and last positions.
void ovgnw2(std::string_view line, std::int32_t start, std::int32_t sepflag, std::string_view seps,
            std::int32_t& found, std::int32_t& wstart, std::int32_t& wend, std::string& errmes);
// The next word of s from position pos (1-based). With delimactive each character of delims is
// a word of its own; with quotesactive a word opened by a double quote runs to the next one,
// both included. An unmatched quote is reported and gives found 0 with no error.
void ovgnw3(std::string_view s, std::int32_t pos, std::int32_t delimactive,
            std::string_view delims, std::int32_t quotesactive, std::int32_t& found,
            std::int32_t& first, std::int32_t& last, std::string& errmes);
// The next run of characters between blanks and tabs at or after start.
void ovgnwl(std::string_view line, std::int32_t start, std::int32_t& found, std::int32_t& begin,
            std::int32_t& end, std::string& errmes);
