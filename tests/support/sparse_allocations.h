// allocations, fail_allocation_after: what the test program's replaced operator new counts, and a
// switch that makes one allocation fail. The replacement is in tests/sparse/allocation_hook.cpp.
#pragma once

#include <atomic>
#include <cstdint>

namespace sparse_test {

// Allocations made through operator new since the program started.
extern std::atomic<std::int64_t> allocations;
// When set to k >= 0, the allocation after k more succeeds throws std::bad_alloc (once).
extern std::atomic<std::int64_t> fail_allocation_after;

}  // namespace sparse_test
