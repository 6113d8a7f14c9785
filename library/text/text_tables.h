// The run's set tables as the text and label writers receive them from their callers: set names,
// one kind character per set ("k": element names known), the position of each set's first
// element name, and the element names themselves. Set s and element e count from 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

namespace ovtext {
// Kind character of set s (blank outside the table).
inline char set_kind(std::string_view stelst, std::int32_t s) {
  return (s >= 1 && static_cast<std::size_t>(s) <= stelst.size()) ? stelst[static_cast<std::size_t>(s - 1)] : ' ';
}
// Position of the first element name of set s (0 outside the table).
inline std::int32_t set_first(std::span<const std::int32_t> elad, std::int32_t s) {
  return (s >= 1 && static_cast<std::size_t>(s) <= elad.size()) ? elad[static_cast<std::size_t>(s - 1)] : 0;
}
}  // namespace ovtext
