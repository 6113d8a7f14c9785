// The debug echo of the step and multi-step solutions into the Extrapolation Accuracy file:
// kgesl.
#pragma once

#include <cstdint>
#include <string>

// Reads FULSOL, MSTSOL, MBNCOL, the number of subtotals, the list length TSXLST, the
// results-vector tables and the XAC-retained list of the CND Work file.
void kgesl(std::int32_t unit, std::int32_t pass, std::int32_t npasses, std::int32_t col,
           std::int32_t kmstsl, std::int32_t nmstsl, std::string& errmes);
