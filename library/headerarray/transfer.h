// Copying one array from one header-array file to another: ovtrhd.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

void ovtrhd(std::string_view header, std::int32_t srcunit, std::int32_t tgtunit,
            std::string& errmes);
