// The duplicate-header policy: ovdphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void ovdphs(char action, char& dupfat, char& dupocc, std::int32_t iunit, std::string& errmes);
