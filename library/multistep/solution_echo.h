// The debug echo of the step and multi-step solutions into the Extrapolation Accuracy file:
// kgesl.
#pragma once

#include <cstdint>
#include <string>

#include "multistep/overall_accuracy.h"

// Reads FULSOL, MSTSOL, MBNCOL, the number of subtotals, the list length TSXLST and the
// results-vector tables; read_retained stands in for the read of the CND Work file's list.
void kgesl(std::int32_t unit, std::int32_t pass, std::int32_t npasses, std::int32_t col,
           std::int32_t kmstsl, std::int32_t nmstsl, const RetainedReader& read_retained,
           std::string& errmes);
