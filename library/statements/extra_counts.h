// The extra statements of the Command file counted by kind before the model tables are
// allocated: kgcexs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tables/aux_table_file.h"

// Counts the "xfile", "xset", "xsubset", "xwrite", "xdisplay" and "xtransfer" statements of the
// Command file in memory (module ovcm); an "xset" also counts one subset for each set difference
// and two for each union or intersection in it. All counts are 0 without a Command file.
void kgcexs(std::int32_t cmfinuse, ExtraCounts& counts, std::span<const std::int32_t> debg,
            std::string& errmes);
