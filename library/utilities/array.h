// Model arrays and tables: rank 1 to 7, 1-based, column-major (first index fastest), contiguous.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Holds the values in one vector and turns 1-based indices into a place in it, the first index
// running fastest. resize sets the extents and the storage together, and element access relies on
// their agreement. data and storage hand out that same memory, so changing the vector's length
// through storage would break the indexing.
template <class T, int Rank>
class OvArray {
  static_assert(Rank >= 1 && Rank <= 7, "rank 1 to 7");

 public:
  OvArray() { extent_.fill(0); }
  template <class... I>
  explicit OvArray(I... extents) {
    static_assert(sizeof...(I) == Rank, "one extent per dimension");
    resize(extents...);
  }

  template <class... I>
  void resize(I... extents) {
    static_assert(sizeof...(I) == Rank, "one extent per dimension");
    std::int64_t e[] = {static_cast<std::int64_t>(extents)...};
    std::int64_t n = 1;
    for (int k = 0; k < Rank; ++k) {
      // A negative extent counts as 0, which leaves the whole array without elements.
      extent_[k] = e[k] < 0 ? 0 : e[k];
      n *= extent_[k];
    }
    // Old values are not kept: after a resize every element is T{}, even if the extents are
    // unchanged.
    data_.assign(static_cast<std::size_t>(n), T{});
  }
  void clear() {
    data_.clear();
    data_.shrink_to_fit();
    extent_.fill(0);
  }
  // The extent test lets an array without elements count as allocated, for example one of 3 by 0.
  bool allocated() const { return !data_.empty() || extent_[0] != 0; }

  template <class... I>
  T& operator()(I... idx) {
    return data_[offset(idx...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return data_[offset(idx...)];
  }

  std::int64_t extent(int dim) const { return extent_[dim - 1]; }  // dim counted from 1
  std::int64_t size() const { return static_cast<std::int64_t>(data_.size()); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::vector<T>& storage() { return data_; }
  const std::vector<T>& storage() const { return data_; }
  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }

 private:
  template <class... I>
  std::size_t offset(I... idx) const {
    static_assert(sizeof...(I) == Rank, "one index per dimension");
    std::int64_t i[] = {static_cast<std::int64_t>(idx)...};
    std::int64_t off = 0, stride = 1;
    for (int k = 0; k < Rank; ++k) {
      // Bounds are checked only in builds with assertions on; with NDEBUG defined the caller must
      // keep them.
      assert(i[k] >= 1 && i[k] <= extent_[k]);
      // In a 4 by 5 array, element (2, 3) is at 1 * 1 + 2 * 4 = 9, counted from 0.
      off += (i[k] - 1) * stride;
      stride *= extent_[k];
    }
    return static_cast<std::size_t>(off);
  }

  std::array<std::int64_t, Rank> extent_;
  std::vector<T> data_;
};

using RealArray1 = OvArray<float, 1>;
using RealArray2 = OvArray<float, 2>;
using IntArray1 = OvArray<std::int32_t, 1>;
using IntArray2 = OvArray<std::int32_t, 2>;
