// The arithmetic error report of the statement in progress, and the state a statement routine
// leaves for it.
#pragma once

#include <cstdint>
#include <string>

namespace aritherror {
// What is being computed ("formula for coefficient "X"") and where ("at line 935 in the KAL
// file"), 120 characters each.
inline std::string currentaction = std::string(120, ' ');
inline std::string currentaction2 = std::string(120, ' ');
inline std::int32_t currentigno = 0;
inline std::string currentigtp = std::string(2, ' ');
}  // namespace aritherror

// ier: the problem code (-100 floating-point problem after a statement, -120 while completing an
// update); arg: the unit of the Auxiliary Statement file, or the updated coefficient's number.
// Always leaves a failed status.
void kgier(std::int32_t ier, std::int32_t arg, std::string& errmes);
