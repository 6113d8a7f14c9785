// Writing real arrays with set and element information: put7r, put7re, put7ress, writeseteltinfo.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// Declares the ways to write a real array, from the simplest to the most general. put7r takes no
// set information and calls put7re, which takes it in a SetEltInfo and, as a rule, calls put7ress.
// The errmes argument carries the outcome back to the caller.
void put7r(std::int32_t iunit, std::string_view header, std::span<const float> values,
           const Sizes7& dims, const Sizes7& starts, const Sizes7& sizes,
           std::string_view longname, std::int32_t unused, std::int32_t report,
           std::string& errmes);
void put7re(std::int32_t iunit, std::string_view header, std::span<const float> values,
            const Sizes7& dims, const Sizes7& starts, const Sizes7& sizes, const SetEltInfo& info,
            std::string_view longname, std::int32_t unused, std::int32_t report,
            std::string& errmes);
// The general form, which adds output options and subset maps. starts count from 1, and sizes give
// the extent of the block in each dimension.
void put7ress(std::int32_t iunit, std::string_view header, const OutArrayOpts& out,
              std::span<const float> values, const Sizes7& dims, const Sizes7& starts,
              const Sizes7& sizes, const SubsetMaps& maps, const SetEltInfo& info,
              std::string_view longname, std::int32_t unused, std::int32_t report,
              std::string& errmes);
// Call it with writeflag 0 to get the four counts, and with another value to write the records
// too.
void writeseteltinfo(std::int32_t iunit, std::string_view header, std::int32_t version,
                     const Sizes7& sizes, bool ardim, std::int32_t acdim,
                     std::string_view coefname, bool eltnames, std::int32_t unused,
                     std::span<const std::string> setnames, std::string_view letters,
                     std::span<const std::int32_t> argints, std::span<const std::int32_t> elad,
                     std::int32_t mmel, std::span<const std::string> eltlist,
                     std::int32_t writeflag, std::int32_t& nruns, std::int32_t& nnames,
                     std::int32_t& maxsetlen, std::int32_t& maxeltlen, std::string& errmes);
