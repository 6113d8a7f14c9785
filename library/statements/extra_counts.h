// The extra statements of the Command file counted by kind before the model tables are
// allocated: kgcexs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tables/aux_table_file.h"

// The counts of the Command file in memory (module ovcm), by the counting of
// parser/extra_counting.h, and besides them the "xraveraz" brackets (nexps). All counts are 0
// without a Command file.
void kgcexs(std::int32_t cmfinuse, ExtraCounts& counts, std::span<const std::int32_t> debg,
            std::string& errmes);
