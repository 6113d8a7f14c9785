// Placeholder definitions so that the library links while the left-hand-side store is written.
#include "solve/lhs_store.h"

namespace kgmnz {
// Reports failure through errmes alone, leaving the arrays and their recorded sizes exactly as
// they were before the call.
void allmnz2(char, std::int32_t, std::int32_t, std::int32_t, std::string& errmes) {
  errmes = "E-Insufficient memory";
}
void allmnz(char, std::int32_t, std::int32_t, std::string& errmes) {
  errmes = "E-Insufficient memory";
}
void kgsvraeqcol(std::int32_t, std::string& errmes) { errmes = "E-Insufficient memory"; }
void kgsvramnzxx(std::int32_t, std::int32_t, std::int32_t, std::string& errmes) {
  errmes = "E-Insufficient memory";
}
void kgsvramnz(std::string_view, std::string_view, std::int32_t, std::int32_t,
               std::int32_t& compressnow, std::string& errmes) {
  // The caller reads 1 here as compression turned on in place of growth, so 0 is set to leave
  // errmes as the one signal.
  compressnow = 0;
  errmes = "E-Insufficient memory";
}
void set_memory_gate(MemoryGate) {}
std::string workfile_name() { return ovbas1::kgmnzworkfile; }
}  // namespace kgmnz
