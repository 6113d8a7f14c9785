// The complementarities of a model description: add_complementarity, complementarity_tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model.h"

namespace modelgen {

// Adds the complementarity NAME of a description line from its key=value items; the
// coefficients and variables it names must be declared above it. Returns the faults found.
std::vector<std::string> add_complementarity(Model& m, int line, const std::string& name,
                                             const std::vector<std::pair<std::string, std::string>>& items);

// The table file's "CPIN" (11 integers per complementarity) and "CPCH" (63 characters each).
void complementarity_tables(const Model& m, std::vector<std::int32_t>& cpin,
                            std::vector<std::string>& cpch);

}  // namespace modelgen
