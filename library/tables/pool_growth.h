// Growth of a named pool keeping its contents: kgincp.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>
#include <string_view>

// Makes the pool selected by name ("MMEL", "DRCMEM", "DICMEM", "DRCMEMPS", "DICMEMPS", "DSSMP",
// "Dim_IINS_Values_Stack") hold at least `required` elements, keeping elements 1 to the old
// capacity. `current` must be the pool's capacity. quilma_build: that build has no index-value
// stack.
void kgincp(std::int32_t required, std::int32_t current, std::string_view name,
            std::string& errmes, bool quilma_build = ovrelease::older_release);
