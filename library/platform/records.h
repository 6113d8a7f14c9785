// Building and taking apart the contents of binary records, field by field, little-endian.
// Layouts are always written byte by byte; no struct is ever written raw.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileio.h"

namespace platform {

class RecordWriter {
 public:
  RecordWriter() = default;
  void reserve(std::size_t n) { bytes_.reserve(n); }
  void clear() { bytes_.clear(); }

  void put_i32(std::int32_t v) { put_u32(static_cast<std::uint32_t>(v)); }
  void put_u32(std::uint32_t v) {
    std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                         static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    bytes_.insert(bytes_.end(), b, b + 4);
  }
  void put_i64(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    put_u32(static_cast<std::uint32_t>(u));
    put_u32(static_cast<std::uint32_t>(u >> 32));
  }
  void put_f32(float v) { put_u32(std::bit_cast<std::uint32_t>(v)); }
  void put_f64(double v) { put_i64(std::bit_cast<std::int64_t>(v)); }
  // Text in a field of the given width: cut, or padded with blanks.
  void put_text(std::string_view s, std::size_t width) {
    std::size_t n = s.size() < width ? s.size() : width;
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    bytes_.insert(bytes_.end(), width - n, static_cast<std::uint8_t>(' '));
  }
  void put_text(std::string_view s) { put_text(s, s.size()); }
  void put_bytes(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void put_f32s(std::span<const float> v) {
    std::size_t at = bytes_.size();
    bytes_.resize(at + 4 * v.size());
    if constexpr (std::endian::native == std::endian::little) {
      if (!v.empty()) std::memcpy(bytes_.data() + at, v.data(), 4 * v.size());
    } else {
      for (float f : v) {
        auto u = std::bit_cast<std::uint32_t>(f);
        for (int k = 0; k < 4; ++k) bytes_[at++] = static_cast<std::uint8_t>(u >> (8 * k));
      }
    }
  }
  void put_i32s(std::span<const std::int32_t> v) {
    std::size_t at = bytes_.size();
    bytes_.resize(at + 4 * v.size());
    if constexpr (std::endian::native == std::endian::little) {
      if (!v.empty()) std::memcpy(bytes_.data() + at, v.data(), 4 * v.size());
    } else {
      for (std::int32_t i : v) {
        auto u = static_cast<std::uint32_t>(i);
        for (int k = 0; k < 4; ++k) bytes_[at++] = static_cast<std::uint8_t>(u >> (8 * k));
      }
    }
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads the leading fields of a record. Every getter returns 0, or iostat_past_record when the
// record holds fewer bytes than asked for (nothing is then consumed).
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - pos_; }
  std::size_t position() const { return pos_; }

  int get_u32(std::uint32_t& v) {
    if (remaining() < 4) return iostat_past_record;
    const std::uint8_t* p = bytes_.data() + pos_;
    v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    pos_ += 4;
    return 0;
  }
  int get_i32(std::int32_t& v) {
    std::uint32_t u = 0;
    int s = get_u32(u);
    if (s == 0) v = static_cast<std::int32_t>(u);
    return s;
  }
  int get_i64(std::int64_t& v) {
    if (remaining() < 8) return iostat_past_record;
    std::uint32_t lo = 0, hi = 0;
    get_u32(lo);
    get_u32(hi);
    v = static_cast<std::int64_t>((static_cast<std::uint64_t>(hi) << 32) | lo);
    return 0;
  }
  int get_f32(float& v) {
    std::uint32_t u = 0;
    int s = get_u32(u);
    if (s == 0) v = std::bit_cast<float>(u);
    return s;
  }
  int get_f64(double& v) {
    std::int64_t u = 0;
    int s = get_i64(u);
    if (s == 0) v = std::bit_cast<double>(u);
    return s;
  }
  int get_text(std::string& s, std::size_t width) {
    if (remaining() < width) return iostat_past_record;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), width);
    pos_ += width;
    return 0;
  }
  int get_f32s(std::span<float> v) {
    if (remaining() / 4 < v.size()) return iostat_past_record;
    if constexpr (std::endian::native == std::endian::little) {
      if (!v.empty()) std::memcpy(v.data(), bytes_.data() + pos_, 4 * v.size());
      pos_ += 4 * v.size();
    } else {
      for (float& f : v) get_f32(f);
    }
    return 0;
  }
  int get_i32s(std::span<std::int32_t> v) {
    if (remaining() / 4 < v.size()) return iostat_past_record;
    if constexpr (std::endian::native == std::endian::little) {
      if (!v.empty()) std::memcpy(v.data(), bytes_.data() + pos_, 4 * v.size());
      pos_ += 4 * v.size();
    } else {
      for (std::int32_t& i : v) get_i32(i);
    }
    return 0;
  }
  int skip(std::size_t n) {
    if (remaining() < n) return iostat_past_record;
    pos_ += n;
    return 0;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace platform
