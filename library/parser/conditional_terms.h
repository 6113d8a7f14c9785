// The marker cells of module lengths and the two tests of the real-only rewriting of
// conditional terms: klrwsc (do the two top values begin with the same condition) and klrwis
// (is there an "IN" among some cells).
#pragma once

#include <cstdint>
#include <string>

namespace lengths {
// Cells that the real-only rewriting writes into the value stack and looks for there; they
// start as four zero bytes each.
inline std::string andop(4, '\0'), bceop(4, '\0'), bcoop(4, '\0'), eceop(4, '\0'),
    ecoop(4, '\0'), esuop(4, '\0'), lbop(4, '\0'), rbop(4, '\0'), rcone(4, '\0'), rnop(4, '\0');
}  // namespace lengths

// same: the cells of the left of the two top values, from its first cell (a lengths::bcoop
// cell) to the matching lengths::ecoop cell, begin the right value too. condend: the position
// of that end cell in klstack::vesk (0 when the left value does not begin with a condition).
void klrwsc(bool& same, std::int32_t& condend, std::string& errmes);

// found: one of the tokens that start at cells first..last of klstack::vesk is the operator
// "IN".
void klrwis(std::int32_t first, std::int32_t last, bool& found, std::string& errmes);
