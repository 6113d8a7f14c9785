// The check that the results moved every shocked component by its shock and left the other
// exogenous components at zero: kgcshs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// when "endmstsl", "endint" or "end"; works on the model tables and the SWK file on unit.
void kgcshs(std::string_view when, std::int32_t unit, std::int32_t kmstsl, std::int32_t ksint,
            std::int32_t unused, double s, double l, std::string& errmes);

// A servant's closure lists, shocks and pivot threshold read back from the file on unit.
void kgresl(std::int32_t unit, float& pivot, std::string& errmes);
