// The extrapolation accuracy report: kgwexs (code table and summary of convergence results),
// the 3-character code texts, the 15-character number field of the Extrapolation Accuracy file
// (xac_number_field) and the combination of codes across subintervals (combine_codes).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::int32_t LMMRES = 18;
inline constexpr std::int32_t LMMFIG = 20;

// Text of code 1..18, 3 characters.
std::string accuracy_code_short(std::int32_t code);
// A value right-justified in 15 characters: six significant digits in fixed form for a
// magnitude in [0.1, 1000000) or zero, otherwise d.ddddddE+xx.
std::string xac_number_field(float value);
// The code of a component over the subintervals so far, from its old code and this one.
std::int32_t combine_codes(std::int32_t a, std::int32_t b);

// where: 't' terminal and log, 'b' also unit. Counts are indexed 1..18 (code) and 0..MACHF
// (figures). codetexts receives the 18 texts. form "v", "ov", "d" or "od" when store is 1.
void kgwexs(char where, std::int32_t unit, std::int32_t machf, std::int32_t table,
            std::int32_t summary, std::int32_t lmmres, std::span<const std::int32_t> codecounts,
            std::span<const std::int32_t> codeminfig, std::span<std::string> codetexts,
            std::int32_t lmmfig, std::span<const std::int32_t> figcounts, std::int32_t levels,
            std::span<const std::int32_t> levcounts, std::int32_t store, std::string_view form,
            std::string& errmes);
