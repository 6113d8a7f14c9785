// Process-wide scratch arrays. The size variable takes every requested size, also one that
// fails; a failed request leaves the array as it was.
#include "utilities/work_arrays.h"

#include <new>
#include <stdexcept>

#include "messages/messages.h"

namespace {
// The new array is built in a local and moved in only once complete, and the flag is set last, so
// an exception on the way leaves the caller's array and flag unchanged.
template <class Array, class Init>
void allocate(std::string_view name, Array& array, bool& allocated, std::int32_t& size,
              std::int32_t n, Init init, std::string& errmes) {
  size = n;
  // An array still held is refused with the same code as exhausted memory, so each allocation must
  // be released before the next.
  if (allocated) {
    ovaerr(5014, errmes);
    return peretm(name, errmes);
  }
  try {
    // A negative n counts as 0. The empty array is still marked allocated and needs its release.
    Array fresh(n > 0 ? n : 0);
    // Runs inside the try because filling with texts can itself exhaust memory.
    init(fresh);
    array = std::move(fresh);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peretm(name, errmes);
  } catch (const std::length_error&) {
    ovaerr(5014, errmes);
    return peretm(name, errmes);
  }
  allocated = true;
}

// The flag decides, not the size, so an array of no elements can be released once; the size
// variable is left alone.
template <class Array>
void release(std::string_view name, Array& array, bool& allocated, std::string& errmes) {
  if (!allocated) {
    ovderr(1, errmes);
    return peretm(name, errmes);
  }
  array.clear();
  allocated = false;
}
}  // namespace

namespace ovrwk {
void ovarw(std::int32_t n, std::string& errmes) {
  allocate("OVARW ", rwork, rworkallocated, drwork, n, [](auto&) {}, errmes);
}
void ovdrw(std::string& errmes) { release("OVDRW ", rwork, rworkallocated, errmes); }
}  // namespace ovrwk

namespace oviwk {
void ovaiw(std::int32_t n, std::string& errmes) {
  allocate("OVAIW ", iwork, iworkallocated, diwork, n, [](auto&) {}, errmes);
}
void ovdiw(std::string& errmes) { release("OVDIW ", iwork, iworkallocated, errmes); }
}  // namespace oviwk

namespace ovcwk {
void ovacw(std::int32_t n, std::string& errmes) {
  allocate("OVACW ", cwork, cworkallocated, dcwork, n,
           [](auto& a) { a.fill(std::string(cworklength, ' ')); }, errmes);
}
void ovdcw(std::string& errmes) { release("OVDCW ", cwork, cworkallocated, errmes); }
}  // namespace ovcwk
