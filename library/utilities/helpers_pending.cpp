// Placeholder definitions so that the library links while these helpers are written. Each is
// removed as its real implementation lands.
#include "utilities/compact_print.h"

void ovlstc(std::int32_t, std::int32_t, std::string&, std::int32_t, std::int32_t, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::string&) {}
