// Reading one word of a list of reals: value or n*value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ok 1 when the word is valid; otherwise mpos is the position in the word where the problem
// lies and msg (kept at its length on entry, empty: 510) says what was expected.
void ovctmr(std::string_view word, std::int32_t& ok, std::int32_t& nrep, float& rval,
            std::string& msg, std::int32_t& mpos, std::string& errmes);
