// The debug options from a prompted list: ovdbsl (cmdbop, from the Command file, is in
// cmdfile/debug_options.h).
#pragma once

#include <cstdint>
#include <string>

#include "utilities/array.h"

void ovdbsl(std::int32_t maxdbg, OvArray<std::int32_t, 1>& debg, std::string& errmes);
