// The allocation steps every table allocator shares: obtaining an array of a given shape with
// its start contents, failing through the memory report with status 5014; releasing a group of
// arrays in order, failing through the release report with status 1; the gate through which a
// test refuses an allocation. Routines: set_allocation_gate, build_array, Allocation, Release,
// tbname.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_array.h"

namespace ovtables {

// Answers whether an allocation of so many bytes may go ahead. Tests install their own to
// inject a failure; an empty gate lets every allocation through.
using AllocationGate = std::function<bool(std::int64_t bytes)>;
inline AllocationGate allocation_gate;  // the gate installed
void set_allocation_gate(AllocationGate gate);
bool allocation_allowed(std::int64_t bytes);

// A traceback name of fewer than 6 characters padded with blanks to 6.
std::string tbname(std::string_view name);

// Builds the storage of an array of the given extents, every element `init`. False when the
// byte count does not fit a signed 64-bit count, the gate refuses or memory is exhausted.
template <class T, int Rank>
bool build_array(const std::array<std::int64_t, Rank>& ext, const T& init, std::vector<T>& out) {
  std::int64_t n = 1;
  for (std::int64_t e : ext) {
    const std::int64_t x = e < 0 ? 0 : e;
    if (x != 0 && n > INT64_MAX / x) return false;
    n *= x;
  }
  if (n > INT64_MAX / static_cast<std::int64_t>(sizeof(T))) return false;
  if (!allocation_allowed(n * static_cast<std::int64_t>(sizeof(T)))) return false;
  try {
    std::vector<T> v(static_cast<std::size_t>(n), init);
    out.swap(v);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// Allocates the arrays of one table in turn; the first failure reports "E-Insufficient memory"
// through ovaerr with status 5014 and the routine's traceback line, and the later arrays are not
// touched. An array already allocated is a failure too.
class Allocation {
 public:
  Allocation(std::string_view name, std::string& errmes) : name_(tbname(name)), errmes_(errmes) {}
  bool ok() const { return ok_; }

  template <class T, int Rank>
  bool operator()(TableArray<T, Rank>& a,
                  const std::type_identity_t<std::array<std::int64_t, Rank>>& ext,
                  const std::type_identity_t<T>& init = T{}) {
    if (!ok_) return false;
    std::vector<T> v;
    if (a.allocated() || !build_array<T, Rank>(ext, init, v)) return fail();
    std::array<std::int64_t, Rank> e = ext;
    for (auto& x : e) x = x < 0 ? 0 : x;
    a.adopt(std::move(v), e);
    return true;
  }
  template <class T>
  bool operator()(TableArray<T, 1>& a, std::int64_t n, const std::type_identity_t<T>& init = T{}) {
    return (*this)(a, std::array<std::int64_t, 1>{n}, init);
  }
  bool text(TableArray<std::string, 1>& a, std::int64_t n, std::size_t width) {
    return (*this)(a, std::array<std::int64_t, 1>{n}, std::string(width, ' '));
  }
  bool text2(TableArray<std::string, 2>& a, std::int64_t n1, std::int64_t n2, std::size_t width) {
    return (*this)(a, std::array<std::int64_t, 2>{n1, n2}, std::string(width, ' '));
  }
  bool fail();

 private:
  std::string name_;
  std::string& errmes_;
  bool ok_ = true;
};

// Releases the arrays of one table in turn; one that is not allocated reports through ovderr
// with status 1 and the routine's traceback line, the arrays before it staying released.
class Release {
 public:
  Release(std::string_view name, std::string& errmes) : name_(tbname(name)), errmes_(errmes) {}
  bool ok() const { return ok_; }
  template <class T, int Rank>
  bool operator()(TableArray<T, Rank>& a) {
    if (!ok_) return false;
    if (!a.allocated()) return fail();
    a.release();
    return true;
  }
  bool fail();

 private:
  std::string name_;
  std::string& errmes_;
  bool ok_ = true;
};

// "E-Unexpected ACTION" as an internal error with the routine's traceback line.
void unexpected_action(std::string_view name, std::string& errmes);

}  // namespace ovtables
