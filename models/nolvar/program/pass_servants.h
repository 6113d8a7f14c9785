// The run's tables as the files a master and its servants exchange carry them: exchange_tables,
// take_exchange_tables.
#pragma once

#include "servants/exchange_files.h"

namespace nolvar_program {

// What the exchange files take from the run: the sets, the closure and shocks, the first-step and
// multi-step results with their sizes, the largest residual ratios and the updated values kept
// for extrapolation.
mslave::ExchangeTables exchange_tables();

// What a servant's first pass reads back ("rest": the master's first-step results) and what the
// master reads of its servants' outputs (their multi-step results, residual ratios and updated
// values), put where the rest of the run reads them.
enum class ExchangeRead { first_step, servant_outputs };
void take_exchange_tables(ExchangeRead what, const mslave::ExchangeTables& t);

}  // namespace nolvar_program
