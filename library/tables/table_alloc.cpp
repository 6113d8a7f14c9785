// The allocation steps every table allocator shares.
#include "tables/table_alloc.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/fixed_text.h"

namespace ovtables {

namespace {
// Holds the shared end of a failed allocation or release: clearing ok_ makes later calls on the
// same object return false, leaving the remaining arrays alone. The gate is consulted before
// memory is requested.
AllocationGate& gate() { return allocation_gate; }
}  // namespace

void set_allocation_gate(AllocationGate g) { gate() = std::move(g); }

bool allocation_allowed(std::int64_t bytes) {
  const AllocationGate& g = gate();
  return !g || g(bytes);
}

// "ALLVC" gains one blank; longer names are kept whole.
std::string tbname(std::string_view name) { return name.size() >= 6 ? std::string(name) : pad(name, 6); }

bool Allocation::fail() {
  ok_ = false;
  ovaerr(5014, errmes_);
  peret(name_);
  return false;
}

bool Release::fail() {
  ok_ = false;
  ovderr(1, errmes_);
  peret(name_);
  return false;
}

void unexpected_action(std::string_view name, std::string& errmes) {
  raise_internal(tbname(name), "E-Unexpected ACTION", errmes);
}

}  // namespace ovtables
