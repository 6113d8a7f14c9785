// The shocks of a simulation from the Command file: kgshk. The readers of the shock statements
// and the model glue that copies a coefficient into the real pool are connected here by the
// Command-file layer and the model program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "closure/closure_statements.h"

namespace closure_glue {
// The Command-file readers the shock statements are read with, bound to the model's condensed
// variables and sets. Installed by nolvar at start-up (the only program with shocks); kgshk
// stops with an internal error naming it when it is not set.
inline ClosureStatementReader reader;
}  // namespace closure_glue

void kgshk(std::string_view caller, std::int32_t swkunit, std::int32_t setup,
           std::int32_t lastcoef, std::int32_t npass, std::int32_t nmstsl,
           std::int32_t shockunit, std::int32_t complementarities, std::int32_t nsub,
           std::int32_t autoacc, std::int32_t arginfo, std::int32_t& datafile, char& datakind,
           std::int32_t dataunit, std::int32_t dataversion, std::int32_t pgdsim,
           std::int32_t autoshocks, std::int32_t newton, std::string& errmes);
