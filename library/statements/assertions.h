// Failed assertions: kgasf1 reports one failing position, kgasf2 the failed assertion, kgasfcv
// writes the values of the quantities it uses to the assertion-failure file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// elems/sets: the element and set numbers of the nq quantifier indices at the failing position.
void kgasf1(std::int32_t& holds, std::int32_t nq, std::string_view label,
            const std::array<std::int32_t, 7>& elems, const std::array<std::int32_t, 7>& sets,
            std::int32_t mmnst, const TableArray<std::int32_t>& elad,
            const TableArray<std::string>& stelst, std::int32_t mmel,
            const TableArray<std::string>& stel, std::string& errmes);
void kgasf2(std::string_view caller, std::string_view label, std::int32_t& holds,
            std::string& errmes);
void kgasfcv(std::string_view caller, std::int32_t igno, std::string_view label,
             std::string& errmes);
