// Sections of seven-dimensional arrays.
#include "utilities/sections.h"

#include "messages/messages.h"
#include "utilities/strings_errors.h"

namespace {

// Values beyond 32 bits stop at the limit instead of wrapping, so an oversized section end still
// compares as too large.
std::int32_t clamp32(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v));
}

// The bound checks in their fixed order; false (error set and traced) at the first that fails.
bool check_section(std::string_view name, const Sizes7& n, const Sizes7& s, const Sizes7& e,
                   std::int32_t least_extent, std::string& errmes) {
  for (int k = 0; k < 7; ++k) {
    tstlei(1, s[k], "E 1 1" + std::to_string(k + 1) + "0", errmes);
    if (failed(errmes)) return peretm(name, errmes), false;
  }
  // least_extent decides whether an empty section is allowed: the copies pass 0, while ovcvar
  // passes 1.
  for (int k = 0; k < 7; ++k) {
    tstlei(least_extent, e[k], "E 1 2" + std::to_string(k + 1) + "0", errmes);
    if (failed(errmes)) return peretm(name, errmes), false;
  }
  // The last index, start plus extent less 1, must not pass the array's size: start 3 and extent 4
  // end at 6. The sum is formed in 64 bits before it is clamped.
  for (int k = 0; k < 7; ++k) {
    tstlei(clamp32(static_cast<std::int64_t>(s[k]) + e[k] - 1), n[k],
           "E 1 3" + std::to_string(k + 1) + "0", errmes);
    if (failed(errmes)) return peretm(name, errmes), false;
  }
  return true;
}

// Offsets of the section's elements in storage order, dimension 1 fastest.
template <class Visit>
void for_section(const Sizes7& n, const Sizes7& s, const Sizes7& e, Visit visit) {
  // An empty section must return here, since the loop below visits an element before it tests any
  // end.
  for (int k = 0; k < 7; ++k)
    if (e[k] <= 0) return;
  std::int64_t stride[7];
  stride[0] = 1;
  // For sizes 4, 3, 2 the strides begin 1, 4, 12, so element (2,3,1) lies at offset 1 + 2*4 = 9.
  for (int k = 1; k < 7; ++k) stride[k] = stride[k - 1] * n[k - 1];
  std::int64_t idx[7];
  for (int k = 0; k < 7; ++k) idx[k] = s[k];
  for (;;) {
    std::int64_t off = 0;
    for (int k = 0; k < 7; ++k) off += (idx[k] - 1) * stride[k];
    visit(off);
    int k = 0;
    // The indices turn like an odometer: one that passes its end goes back to its start and
    // carries into the next dimension. When k reaches 7 every dimension has wrapped and the
    // section is done.
    while (k < 7) {
      if (++idx[k] <= static_cast<std::int64_t>(s[k]) + e[k] - 1) break;
      idx[k] = s[k];
      ++k;
    }
    if (k == 7) return;
  }
}

// The last element offset the section touches must lie in the storage given.
bool storage_holds(const Sizes7& n, const Sizes7& s, const Sizes7& e, std::size_t size) {
  // With sizes 4 and 3, starts 2 and 1 and extents 2 and 3 (all others 1), last is 2*1 + 2*4 = 10,
  // so the storage needs at least 11 elements.
  std::int64_t last = 0, stride = 1;
  for (int k = 0; k < 7; ++k) {
    // An empty section touches nothing, so it fits storage of any size.
    if (e[k] <= 0) return true;
    last += (static_cast<std::int64_t>(s[k]) + e[k] - 2) * stride;
    stride *= n[k];
  }
  return last < static_cast<std::int64_t>(size);
}

// Both spans are laid out by the same sizes n, and the section has the same place in each. Bounds
// and storage are checked before the first write, so a refused copy leaves target as it was.
template <class T>
void copy_section(std::string_view name, const Sizes7& n, std::span<const T> source,
                  std::span<T> target, const Sizes7& s, const Sizes7& e, std::string& errmes) {
  if (!check_section(name, n, s, e, 0, errmes)) return;
  if (!storage_holds(n, s, e, source.size()) || !storage_holds(n, s, e, target.size()))
    return raise_internal(name, ovutil::outside_array, errmes);
  for_section(n, s, e, [&](std::int64_t off) { target[off] = source[off]; });
}

}  // namespace

// Sets each element of the section to one value. Unlike the copies, it refuses a section with a
// zero extent.
void ovcvar(const Sizes7& n, std::span<float> array, float value, const Sizes7& s,
            const Sizes7& e, std::string& errmes) {
  if (!check_section("OVCVAR", n, s, e, 1, errmes)) return;
  if (!storage_holds(n, s, e, array.size()))
    return raise_internal("OVCVAR", ovutil::outside_array, errmes);
  for_section(n, s, e, [&](std::int64_t off) { array[off] = value; });
}

void oveqai(const Sizes7& n, std::span<const std::int32_t> source, std::span<std::int32_t> target,
            const Sizes7& s, const Sizes7& e, std::string& errmes) {
  copy_section<std::int32_t>("OVEQAI", n, source, target, s, e, errmes);
}

void oveqar(const Sizes7& n, std::span<const float> source, std::span<float> target,
            const Sizes7& s, const Sizes7& e, std::string& errmes) {
  copy_section<float>("OVEQAR", n, source, target, s, e, errmes);
}

// Copies the whole array as the section that starts at 1 in each dimension and has the sizes
// themselves as extents; a size of 0 copies nothing.
void oveqi7(const Sizes7& n, std::span<const std::int32_t> source, std::span<std::int32_t> target,
            std::string& errmes) {
  oveqai(n, source, target, Sizes7{1, 1, 1, 1, 1, 1, 1}, n, errmes);
  if (failed(errmes)) return peret("OVEQI7");
}

// The same whole-array copy for reals, with oveqar doing the checks.
void oveqr7(const Sizes7& n, std::span<const float> source, std::span<float> target,
            std::string& errmes) {
  oveqar(n, source, target, Sizes7{1, 1, 1, 1, 1, 1, 1}, n, errmes);
  if (failed(errmes)) return peret("OVEQR7");
}
