// Reading real arrays into a vector, and slices: gtrvad, grvade, grvdet, grvdeb, gtrslc.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// Declares reads of real arrays into a flat vector from a 1-based start position, plus the read of
// one slice. gtrvad and grvade do the whole job, without and with labels; grvdet and grvdeb are
// its two stages, for callers that need the sizes before they provide the room.
void gtrvad(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t report, std::string& errmes);
void grvade(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t labels, SetEltBlock& blk, std::int32_t report,
            std::string& errmes);
// Leaves the unit placed for grvdeb, so no other read on that unit may come between the two.
void grvdet(std::int32_t iunit, std::string_view header, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& dtype,
            std::string& stmeth, HaExtraInfo& extra, std::string& errmes);
// Takes extra, sizes, dtype and stmeth as grvdet returned them.
void grvdeb(std::int32_t iunit, std::string_view header, const HaExtraInfo& extra,
            std::span<float> v, std::int32_t cap, std::string_view vname, std::int32_t start,
            const Sizes7& sizes, std::int32_t ndecl, std::int32_t labels, SetEltBlock& blk,
            std::int32_t report, const std::string& dtype, const std::string& stmeth,
            std::string& errmes);

// Check errmes first, then found, then toosmall; argpos is an input when onepos is nonzero and
// receives the matching set's position.
void gtrslc(std::int32_t iunit, std::string_view header, std::string_view element,
            std::int32_t& argpos, std::int32_t onepos, std::span<float> slice,
            std::int32_t slicelen, std::string_view unused8, std::int32_t first, Sizes7& sizes,
            std::int32_t unused11, std::string& longname, std::int32_t unused13,
            std::int32_t& found, std::int32_t& toosmall, std::string& message,
            std::string& errmes);
