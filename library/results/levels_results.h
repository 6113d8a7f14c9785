// Levels results and accuracy summaries at the end of the Solution file. Routines: wrlsl4,
// ovwiacs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// which: "A" all, "v" "LVOK", "L" "LINS" ("4b" only), "b" "LEVB", "a" "LEVA". The "4b" form's
// "STLV" block takes the cumulatively-retained components from the CND Work file.
void wrlsl4(std::int32_t iunit, std::string_view wtype, std::string_view which, std::int32_t numbvc,
            std::span<const std::string> vclvc1, std::int32_t mbncol, std::int32_t tbcol,
            std::span<const float> endsol, std::int32_t mmlval, std::int32_t tlval,
            std::span<const float> prelev, std::span<const float> pstlev,
            std::span<const std::int32_t> bvcncp, std::int32_t tcnlst, std::int32_t mmcomp,
            std::string& errmes);
// action "i" clears the summaries, "w" writes "ACSV" and "ACSD" to unitw, "rw" copies them
// from unitr to unitw.
void ovwiacs(std::string_view action, std::int32_t unitw, std::int32_t unitr, std::string& errmes);
