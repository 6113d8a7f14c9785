// The accuracy tolerances of the complementarities from the Command file: kgcpbt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Sets CPBACTOL and CPEACTOL of every complementarity from the "complementarity tolerance",
// "expression_tolerance" and "variable_tolerance" statements; 2.0E-5 where none applies.
void kgcpbt(bool iscmdf, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::string& errmes);
