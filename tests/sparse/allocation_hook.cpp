// The test program's global operator new and delete: they count allocations and can be told to
// fail one, so that the routines' handling of a failed allocation can be tested.
#include <cstdlib>
#include <new>

#include "support/sparse_allocations.h"

namespace sparse_test {
std::atomic<std::int64_t> allocations{0};
std::atomic<std::int64_t> fail_allocation_after{-1};
}  // namespace sparse_test

namespace {
void* allocate(std::size_t size) {
  sparse_test::allocations.fetch_add(1, std::memory_order_relaxed);
  std::int64_t left = sparse_test::fail_allocation_after.load(std::memory_order_relaxed);
  if (left >= 0) {
    sparse_test::fail_allocation_after.store(left - 1, std::memory_order_relaxed);
    if (left == 0) throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
