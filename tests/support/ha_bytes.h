// A byte builder for header-array fixtures written by hand from the record layouts, not by the
// writer under test: the fields of one record (Body) and a file of framed records (Fixture).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

// The contents of one record, field by field, little-endian.
struct Body {
  std::vector<std::uint8_t> v;
  Body& i(std::int32_t x) {
    auto u = static_cast<std::uint32_t>(x);
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
    return *this;
  }
  Body& f(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, 4);
    return i(static_cast<std::int32_t>(u));
  }
  Body& t(const std::string& s, std::size_t width) {
    for (std::size_t k = 0; k < width; ++k) v.push_back(static_cast<std::uint8_t>(k < s.size() ? s[k] : ' '));
    return *this;
  }
  Body& t(const std::string& s) { return t(s, s.size()); }
  Body& blank() { return t("    "); }
};

// A sequence of records, each framed by its length before and after.
struct Fixture {
  std::vector<std::uint8_t> bytes;
  Fixture& rec(const Body& b) {
    Body len;
    len.i(static_cast<std::int32_t>(b.v.size()));
    bytes.insert(bytes.end(), len.v.begin(), len.v.end());
    bytes.insert(bytes.end(), b.v.begin(), b.v.end());
    bytes.insert(bytes.end(), len.v.begin(), len.v.end());
    return *this;
  }
  Fixture& header(const std::string& h) { return rec(Body().t(h, 4)); }
};

}  // namespace test_support
