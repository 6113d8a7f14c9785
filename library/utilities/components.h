// Component numbers of quantities with up to seven arguments (first argument fastest), array
// positions in either storage order, and the argument texts of messages and labels.
//
// The (dimension) arguments only declare the sizes of the tables beside them; the spans carry the
// real extent and no routine reads or writes past it. Texts received (out) keep their length on
// entry (their declared length); an empty text receives the result at its natural length.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

using Sizes7 = std::array<std::int32_t, 7>;

// Element numbers elems(1 ... narg) of component cmpno.
void ovcnta(std::int32_t cmpno, std::int32_t narg, std::int32_t maxarg,
            std::span<const std::int32_t> setsz, std::span<std::int32_t> elems,
            std::string& errmes);
// Position in the array, "f" first argument fastest or "l" last fastest; 0 on failure.
std::int32_t ovparg(std::string_view fastin, std::int32_t mmarg, std::int32_t narg,
                    std::span<const std::int32_t> setsz, std::span<const std::int32_t> elems,
                    std::string& errmes);
void ovatc2(std::int32_t narg, std::int32_t maxarg, std::span<const std::int32_t> elems,
            std::span<const std::int32_t> setnos, std::int32_t dimset,
            std::span<const std::string> setkinds, std::span<const std::int32_t> firstpos,
            std::int32_t dimel, NamesIn elnames, std::string_view sep, std::int32_t quote,
            std::string& text, std::int32_t& length, std::string& errmes);
void ovcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t dimvc, std::int32_t numvc,
            NamesIn vcnames, std::span<const std::int32_t> vcnarg, std::int32_t dimargs,
            std::span<const std::int32_t> vcargs, std::int32_t dimset,
            std::span<const std::string> setkinds, std::span<const std::int32_t> setsizes,
            std::span<const std::int32_t> firstpos, std::int32_t dimel, NamesIn elnames,
            std::string_view sep, std::int32_t quote, std::string& text, std::int32_t& length,
            std::string& errmes);
void ovses2(std::int32_t narg, std::string_view sep, const Sizes7& setnos, const Sizes7& elnos,
            std::int32_t dimset, NamesIn setnames, std::span<const std::string> setkinds,
            std::span<const std::int32_t> firstpos, std::int32_t dimel, NamesIn elnames,
            std::string& sech, std::int32_t& length, std::string& errmes);
void ovsesz(std::int32_t narg, const Sizes7& setnos, const Sizes7& elnos, std::int32_t dimset,
            NamesIn setnames, std::span<const std::string> setkinds,
            std::span<const std::int32_t> firstpos, std::int32_t dimel, NamesIn elnames,
            std::string& sech, std::int32_t& length, std::string& errmes);
// Set names of setlist(firstarg ... firstarg + narg - 1) in parentheses.
void ovagst(std::int32_t narg, std::int32_t dimlist, std::span<const std::int32_t> setlist,
            std::int32_t firstarg, std::int32_t dimset, NamesIn setnames, std::string_view sep,
            std::string& text, std::int32_t& length, std::string& errmes);
void ovcxsz(std::int32_t acdim, const Sizes7& sizes, std::string& text, std::int32_t& length,
            std::string& errmes);
void ovcxsz2(std::int32_t& acdim, const Sizes7& sizes, std::string& text, std::int32_t& length,
             std::string& errmes);
