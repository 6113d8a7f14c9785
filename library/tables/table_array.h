// The owning array type of the model tables: rank 1 to 3, 1-based, column-major, with an
// allocated state of its own (an array of no elements still counts as allocated), as the table
// allocators and their "d" and "?" actions need it.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

template <class T, int Rank = 1>
class TableArray {
  static_assert(Rank >= 1 && Rank <= 3, "rank 1 to 3");

 public:
  bool allocated() const { return allocated_; }
  std::int64_t extent(int dim) const { return extent_[dim - 1]; }  // dim counted from 1
  std::int64_t size() const { return static_cast<std::int64_t>(data_.size()); }

  template <class... I>
  T& operator()(I... idx) {
    return data_[offset(idx...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return data_[offset(idx...)];
  }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::span<T> span() { return {data_.data(), data_.size()}; }
  std::span<const T> span() const { return {data_.data(), data_.size()}; }
  std::vector<T>& storage() { return data_; }
  const std::vector<T>& storage() const { return data_; }
  void fill(const T& v) {
    for (auto& x : data_) x = v;
  }

  // Takes over storage built elsewhere (the growth routines build the new array first).
  void adopt(std::vector<T>&& data, const std::array<std::int64_t, Rank>& extents) {
    data_ = std::move(data);
    extent_ = extents;
    allocated_ = true;
  }
  void release() {
    std::vector<T>().swap(data_);
    extent_.fill(0);
    allocated_ = false;
  }

 private:
  template <class... I>
  std::size_t offset(I... idx) const {
    static_assert(sizeof...(I) == Rank, "one index per dimension");
    const std::int64_t i[] = {static_cast<std::int64_t>(idx)...};
    std::int64_t off = 0, stride = 1;
    for (int k = 0; k < Rank; ++k) {
      assert(i[k] >= 1 && i[k] <= extent_[k]);
      off += (i[k] - 1) * stride;
      stride *= extent_[k];
    }
    return static_cast<std::size_t>(off);
  }

  std::array<std::int64_t, Rank> extent_{};
  std::vector<T> data_;
  bool allocated_ = false;
};
