// The write types of the result files: "ha" normally, "4b" (a debugging form) when debug
// option 184 is on. Routine: ovsetwritetypes.
#pragma once

#include <string>

namespace ovbas1 {
inline std::string programslfilewritetype = "ha";
inline std::string programenvfilewritetype = "ha";
inline std::string programeqfilewritetype = "ha";
}  // namespace ovbas1

// Sets the three write types from the debug options.
void ovsetwritetypes();
