// The values of one coefficient or variable sent to a header-array file, the terminal, a text
// file, the Display file or an array of the caller: kgwcvva, and its short form kgwcvv.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/headerarray.h"

namespace kgdatafiles {
// The model program's own arrays (caller "kg"): kind "cs" current values of a coefficient, "uc"
// its updated values, "vc" a variable; the real or the integer span is filled. This and
// model_array_out are installed by nolvar, fendro and quilma at start-up
// (program_library_hooks); a write or read of values while one is not set is an internal error
// naming it.
inline std::function<void(std::string_view kind, std::int32_t number, std::span<const float>& reals,
                          std::span<const std::int32_t>& ints, std::string& errmes)>
    model_arrays;
// The array of a coefficient's current values, to be written into (caller "kg").
inline std::function<void(std::int32_t number, std::span<float>& reals, std::string& errmes)>
    model_array_out;
// The Display file's page state (kgdspi words 4 and 5: the page number and the lines used on
// it), carried from one display to the next.
inline std::int32_t dsp_pageno = 1, dsp_used = 15;
}  // namespace kgdatafiles

void kgwcvva(std::string_view caller, std::string_view csvctp, std::int32_t csvcno,
             bool writeupdated, std::string_view writeto, std::int32_t unit,
             std::string_view header, std::string_view longname, bool writecomments,
             bool intasreal, std::int32_t dimout, std::span<float> outarray,
             std::int32_t outstart, bool useargs, const Sizes7& argsetno, const Sizes7& eltno,
             bool skipraveraz, std::int32_t numssknown, std::string& errmes);

// The updated values of a real coefficient, or of the part the sets and elements choose, copied
// into the array of its current values.
void kgutca(std::string_view caller, std::int32_t csno, bool useargs, const Sizes7& sets,
            const Sizes7& elts, bool skipraveraz, std::int32_t numssknown, std::string& errmes);

void kgwcvv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno,
            std::string_view writeto, std::int32_t unit, std::string_view header,
            std::string_view longname, bool writecomments, bool intasreal, std::string& errmes);
