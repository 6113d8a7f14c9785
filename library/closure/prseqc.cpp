// Writing one run of consecutive component numbers onto a line of limited width.
#include "closure/prseqc.h"

#include <string>

#include "messages/messages.h"
#include "utilities/strings_errors.h"

void prseqc(std::span<const std::int32_t> list, std::int32_t first, std::int32_t last,
            std::int32_t width, std::int32_t& remaining, std::string& buffer,
            std::int32_t& placed, std::int32_t& fits, std::string& errmes) {
  placed = 0;
  fits = 0;
  tstlei(1, first, "E 1 110", errmes);
  if (failed(errmes)) return peret("PRSEQC");
  tstlei(first, last, "E 1 120", errmes);
  if (failed(errmes)) return peret("PRSEQC");
  if (static_cast<std::size_t>(last) > list.size())
    return raise_internal("PRSEQC", ovutil::outside_array, errmes);
  // Text goes to the next free column; the line holds text when remaining < width.
  auto write = [&](std::string_view s) -> bool {
    const std::int64_t col = static_cast<std::int64_t>(width) - remaining;  // 0-based
    if (col < 0 || col + static_cast<std::int64_t>(s.size()) > static_cast<std::int64_t>(buffer.size()) ||
        static_cast<std::int64_t>(s.size()) > remaining) {
      raise_internal("PRSEQC", "E-Expected room", errmes);
      return false;
    }
    buffer.replace(static_cast<std::size_t>(col), s.size(), s);
    remaining -= static_cast<std::int32_t>(s.size());
    return true;
  };
  const std::int32_t length = last - first + 1;
  if (length <= 2) {
    for (std::int32_t k = first; k <= last; ++k) {
      if (remaining < width) {
        if (remaining >= 2) {
          if (!write(", ")) return;
        } else if (remaining == 1) {
          if (!write(",")) return;
        }
      }
      const std::string digits = std::to_string(list[k - 1]);
      if (static_cast<std::int32_t>(digits.size()) < remaining) {
        if (!write(digits)) return;
        ++placed;
      } else {
        fits = 0;
        return;
      }
    }
    fits = 1;
    return;
  }
  const std::string a = std::to_string(list[first - 1]), b = std::to_string(list[last - 1]);
  const bool holds = remaining < width;
  const std::int64_t need = static_cast<std::int64_t>(a.size()) + b.size() + (holds ? 6 : 4);
  if (need <= remaining) {
    if (holds && !write(", ")) return;
    if (!write(a + " - " + b)) return;
    placed = length;
    fits = 1;
    return;
  }
  if (holds && remaining >= 1 && !write(",")) return;
  placed = 0;
  fits = 0;
}
