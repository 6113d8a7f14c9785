// Small helpers shared by the MA28/MA30 sources (not part of the published interface).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "sparse/sparse.h"

namespace ma28_detail {

// One composed line through the message routines; false when the message routine failed.
inline bool line(std::string_view text, std::string& errmes) {
  ovto1("%t", text, 0, errmes);
  return !failed(errmes);
}

// Right-justified integer in a field of the given width (wider numbers take the room they need).
inline std::string iw(std::int64_t v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, static_cast<long long>(v));
  return buf;
}

// Column c (1-based) of an N-row flat work array.
template <class T>
inline std::span<T> column(std::span<T> a, std::int32_t n, int c) {
  return a.subspan(static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n),
                   static_cast<std::size_t>(n));
}

}  // namespace ma28_detail
