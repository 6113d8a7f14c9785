// Writing component numbers onto a line of limited width.
#include "closure/prseqc.h"

#include <string>

#include "messages/messages.h"
#include "utilities/numbers.h"
#include "utilities/strings_errors.h"

namespace {

// Text at the next free column; the line holds text when remaining < width.
bool put(std::string_view s, std::int32_t width, std::int32_t& remaining, std::string& buffer,
         std::string_view name, std::string& errmes) {
  // The free column follows from remaining alone, so callers must keep width and remaining in step
  // with the buffer: width 80 with 70 remaining writes from 0-based column 10.
  const std::int64_t col = static_cast<std::int64_t>(width) - remaining;  // 0-based
  if (col < 0 || col + static_cast<std::int64_t>(s.size()) > static_cast<std::int64_t>(buffer.size()) ||
      static_cast<std::int64_t>(s.size()) > remaining) {
    raise_internal(name, "E-Expected room", errmes);
    return false;
  }
  buffer.replace(static_cast<std::size_t>(col), s.size(), s);
  remaining -= static_cast<std::int32_t>(s.size());
  return true;
}

}  // namespace

void prnumc(std::int32_t number, std::int32_t separator, std::int32_t width,
            std::int32_t& remaining, std::string& buffer, std::int32_t& fits,
            std::string& errmes) {
  fits = 0;
  // The separator is written before it is known whether the number fits. If it does not, the comma
  // stays, remaining has shrunk and fits is 0.
  if (separator == 1 && remaining < width) {
    if (remaining >= 2) {
      if (!put(", ", width, remaining, buffer, "PRNUMC", errmes)) return;
    } else if (remaining == 1) {
      if (!put(",", width, remaining, buffer, "PRNUMC", errmes)) return;
    } else {
      return;
    }
  }
  std::string digits(12, ' ');
  std::int32_t n = 0;
  ovpitc(number, digits, n, errmes);
  if (failed(errmes)) return peret("PRNUMC");
  // The strict comparison keeps one column free after the number, so a comma can still follow it
  // on this line.
  if (n < remaining) {
    if (!put(std::string_view(digits).substr(0, static_cast<std::size_t>(n)), width, remaining,
             buffer, "PRNUMC", errmes))
      return;
    fits = 1;
  }
}

void prdshc(std::int32_t from, std::int32_t to, std::int32_t width, std::int32_t& remaining,
            std::string& buffer, std::int32_t& fits, std::string& errmes) {
  fits = 0;
  const bool holds = remaining < width;
  // The 4 is three columns for " - " and one left free at the end. For 3 to 12 that is 1 + 2 + 4 =
  // 7, or 9 when the line already holds text and ", " comes first.
  const std::int64_t need = static_cast<std::int64_t>(std::to_string(from).size()) +
                            static_cast<std::int64_t>(std::to_string(to).size()) + 4 + (holds ? 2 : 0);
  if (need > remaining) {
    // A range is never split, so only the closing comma goes on the line, and fits stays 0.
    if (holds && remaining >= 1) put(",", width, remaining, buffer, "PRDSHC", errmes);
    return;
  }
  std::int32_t ok1 = 0, ok2 = 0;
  prnumc(from, 1, width, remaining, buffer, ok1, errmes);
  if (failed(errmes)) return peret("PRDSHC");
  if (ok1 == 1 && remaining > 2) {
    if (!put(" - ", width, remaining, buffer, "PRDSHC", errmes)) return;
    prnumc(to, 2, width, remaining, buffer, ok2, errmes);
    if (failed(errmes)) return peret("PRDSHC");
  }
  // The room was worked out beforehand, so a number that does not fit here means the count above
  // and the writing disagree.
  if (ok1 != 1 || ok2 != 1) return raise_internal("PRDSHC", "E-Expected room", errmes);
  fits = 1;
}

void prseqc(std::span<const std::int32_t> list, std::int32_t first, std::int32_t last,
            std::int32_t width, std::int32_t& remaining, std::string& buffer,
            std::int32_t& placed, std::int32_t& fits, std::string& errmes) {
  placed = 0;
  fits = 0;
  tstlei(1, first, "E 1 110", errmes);
  if (failed(errmes)) return peretm("PRSEQC", errmes);
  tstlei(first, last, "E 1 120", errmes);
  if (failed(errmes)) return peretm("PRSEQC", errmes);
  if (static_cast<std::size_t>(last) > list.size())
    return raise_internal("PRSEQC", ovutil::outside_array, errmes);
  // One or two numbers are written singly. If only the first of two fits, placed is 1 and fits is
  // 0, so the caller can tell where to resume.
  if (last - first < 2) {
    for (std::int32_t k = first; k <= last; ++k) {
      prnumc(list[static_cast<std::size_t>(k - 1)], 1, width, remaining, buffer, fits, errmes);
      if (failed(errmes)) return peret("PRSEQC");
      if (fits == 0) return;
      ++placed;
    }
    return;
  }
  prdshc(list[static_cast<std::size_t>(first - 1)], list[static_cast<std::size_t>(last - 1)], width,
         remaining, buffer, fits, errmes);
  if (failed(errmes)) return peret("PRSEQC");
  // A range counts as a whole: first = 3 and last = 7 gives 5 placed, or 0 if it did not fit.
  placed = fits == 1 ? last - first + 1 : 0;
}
