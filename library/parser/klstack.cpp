/*
 * Allocates and resizes the value and operator cell stacks, whose arrays, sizes and flags are
 * shared variables of the header. Both entry points hand one stack's variables to a common
 * routine, which builds the new cells aside and swaps them in last, so an error leaves the stack
 * as it was. The tops are not adjusted.
 */
#include "parser/klstack.h"

#include <algorithm>
#include <new>

#include "messages/messages.h"

namespace klstack {
namespace {

void grow(std::string_view me, std::vector<std::string>& cells, std::int32_t& mm, bool& allocated,
          std::string_view action, std::int32_t size, std::int32_t smallest, std::string& errmes) {
  // Only "d" carries old cells over; after "dnc" the whole stack is blank.
  const bool keep = action == "d";
  if (action != "p" && action != "d" && action != "dnc")
    return raise_internal(me, "E-Unexpected ACTION", errmes);
  // Allocating a stack that is allocated already fails like any allocation.
  if (action == "p" && allocated) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  std::vector<std::string> fresh;
  std::int32_t got = size < 1 ? 1 : size;
  try {
    fresh.assign(static_cast<std::size_t>(got), std::string(4, ' '));
  } catch (const std::bad_alloc&) {
    got = smallest < 1 ? 1 : smallest;
    try {
      fresh.assign(static_cast<std::size_t>(got), std::string(4, ' '));
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret(me, errmes);
    }
  }
  if (keep) {
    // Going from 100 cells to 50 copies the first 50 and drops the rest.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(mm), cells.size());
    for (std::size_t i = 0; i < n && i < fresh.size(); ++i) fresh[i] = cells[i];
  }
  cells.swap(fresh);
  mm = got;
  allocated = true;
}

}  // namespace

void klavek(std::string_view action, std::int32_t size, std::int32_t smallest, std::string& errmes) {
  grow("KLAVEK", vesk, mmvesk, vesk_allocated, action, size, smallest, errmes);
}
void klaoek(std::string_view action, std::int32_t size, std::int32_t smallest, std::string& errmes) {
  grow("KLAOEK", oesk, mmoesk, oesk_allocated, action, size, smallest, errmes);
}

}  // namespace klstack
