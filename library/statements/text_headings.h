// Text written for people around the values of one array: the comment block ahead of values in
// a text data file (kghwct) and the GAMS data statement of a coefficient (kgwrig).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/headerarray.h"
#include "tables/table_array.h"

// starts are not used; setnos/elnos per index position (element 0: the whole set).
void kghwct(std::int32_t iunit, std::string_view name, std::int32_t nind, const Sizes7& starts,
            const Sizes7& sizes, std::string_view sep, std::string_view label,
            const Sizes7& setnos, const Sizes7& elnos, std::int32_t mmnst,
            const TableArray<std::string>& stnm, const TableArray<std::string>& stelst,
            const TableArray<std::int32_t>& elad, std::int32_t mmel,
            const TableArray<std::string>& stel, std::string& errmes);

// dattp "r" (rvals with rdims) or "i" (ivals with idims).
void kgwrig(std::int32_t iunit, std::string_view dattp, std::int32_t nind, const Sizes7& rdims,
            std::span<const float> rvals, const Sizes7& idims, std::span<const std::int32_t> ivals,
            std::string_view name, const Sizes7& setnos, std::int32_t mmnst,
            const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
            const TableArray<std::string>& stelst, const TableArray<std::int32_t>& elad,
            std::int32_t mmel, const TableArray<std::string>& stel, bool echo, bool declare_sets,
            std::int32_t nsetdn, std::span<std::string> setdn, bool domain, std::string_view label,
            std::string& errmes);
