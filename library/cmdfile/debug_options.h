// The debug options from the Command file's "debug options = ... ;" statement: cmdbop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/array.h"

// cmch: the Command file's characters; cmst/cmen: start and end of statement k at [k-1].
void cmdbop(std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::int32_t maxdbg, OvArray<std::int32_t, 1>& debg,
            std::string& errmes);
