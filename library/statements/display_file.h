// One array, or the part of one that a DISPLAY names, printed on the Display file: kgdsp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/headerarray.h"
#include "tables/table_array.h"

// caller "kg" or "lx"; dattp "r" or "i". newpage, allvalues, onedrow: the three Display switches.
// pageno and used are the running page state; decimals is clamped to 0..10 in place.
void kgdsp(std::string_view caller, std::int32_t iunit, std::string_view dattp,
           std::span<const float> rvals, std::span<const std::int32_t> ivals,
           std::string_view name, std::int32_t nind, const Sizes7& rdims, const Sizes7& idims,
           const Sizes7& starts, const Sizes7& psizes, const Sizes7& fsizes, const Sizes7& dsets,
           const Sizes7& psets, const Sizes7& pels, std::int32_t mmnst,
           const TableArray<std::string>& stnm, const TableArray<std::string>& stelst,
           const TableArray<std::int32_t>& elad, std::int32_t mmel,
           const TableArray<std::string>& stel, std::int32_t nlabel,
           std::span<const std::string> labels, bool newpage, bool allvalues, bool onedrow,
           std::int32_t& pageno, std::int32_t& used, std::int32_t width, std::int32_t length,
           std::int32_t& decimals, std::int32_t usewk, std::int32_t rwkcap,
           std::string_view rwkname, std::span<float> rwk, std::int32_t iwkcap,
           std::string_view iwkname, std::span<std::int32_t> iwk, std::string& errmes);
