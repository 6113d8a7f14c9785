// Automatic accuracy: whether a subinterval is accepted, the length of the next or the redone
// one, and the repositioning of the Extrapolation Accuracy file before a redo: kgacok, kgxacbk.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void kgacok(std::int32_t ksint, std::int32_t nbegun, char criterion, std::int32_t accfig,
            float accpct, double& completed, double& length, double& endfrac,
            std::span<const std::int32_t> datacounts, std::span<const std::int32_t> solcounts,
            std::int32_t mbncol, std::int32_t tbcol, std::span<float> endsol,
            std::span<float> pndsol, std::span<const std::int32_t> debg, bool xacop,
            std::int32_t xacun, std::int32_t usable, float minlen, char minsfl, std::int32_t& ok,
            std::int32_t& stop, std::int32_t nsubto, std::int32_t ensun, bool ensop,
            std::int32_t pnsun, bool pnsop, std::string_view method, std::int32_t aaflsi,
            std::int32_t aaflsin, std::int32_t& aaflsiused, std::int32_t aaflsia,
            std::int32_t aaflsian, std::int32_t aafllast, std::int32_t& aafllastused,
            std::string& errmes);
// Rewinds the Extrapolation Accuracy file and leaves it at the line where the results of
// subinterval ksint begin, so that the redo writes over them.
void kgxacbk(std::int32_t xacun, std::int32_t ksint, std::int32_t usable, bool shortened,
             float newlen, std::string& errmes);
