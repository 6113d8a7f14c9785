// Start-up of a run: ovstrt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ovstrt(std::string_view identification, std::int32_t askbop, std::string_view progid,
            std::int32_t progversion, std::string& errmes);
