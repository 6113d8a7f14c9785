// Shared records of the closure and shocks: `sh0x` (word 1: shock statements for a variable with
// no exogenous component are accepted).
#pragma once

#include "tables/run_records.h"

inline WordRecord<1> sh0x;
