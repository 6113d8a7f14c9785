// Component numbers printed compactly.
#include "closure/compact_print.h"

#include <algorithm>

#include "closure/prseqc.h"
#include "text/lists_ranges.h"
#include "messages/messages.h"
#include "utilities/strings_errors.h"

namespace {
constexpr std::int32_t line_buffer = 200;
}

// Fills one line and reports how far it got, so that prcmp can call again for the rest. start is
// the number of entries to skip, not the position of the first one printed.
void prcmpc(std::int32_t size, std::span<const std::int32_t> list, std::int32_t count,
            std::int32_t start, std::int32_t width, std::string& buffer, std::int32_t& used,
            std::int32_t& written, std::string& errmes) {
  tstlei(0, start, "E 1 110", errmes);
  if (failed(errmes)) return peretm("PRCMPC", errmes);
  tstlei(1, count, "E 1 120", errmes);
  if (failed(errmes)) return peretm("PRCMPC", errmes);
  // Added in 64 bits, because start + count could overflow 32 bits before the range check sees it.
  const std::int64_t end = static_cast<std::int64_t>(start) + count;
  tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(end, INT32_MAX)), size, "E 1 130", errmes);
  if (failed(errmes)) return peretm("PRCMPC", errmes);
  tstlei(1, width, "E 1 140", errmes);
  if (failed(errmes)) return peretm("PRCMPC", errmes);
  if (end > static_cast<std::int64_t>(list.size()))
    return raise_internal("PRCMPC", ovutil::outside_array, errmes);
  const std::int32_t w = std::min(width, line_buffer);
  if (static_cast<std::int32_t>(buffer.size()) < line_buffer) buffer.resize(line_buffer, ' ');
  std::fill(buffer.begin(), buffer.end(), ' ');
  std::int32_t r = w;
  written = 0;
  std::int64_t k = static_cast<std::int64_t>(start) + 1;
  while (k <= end) {
    // k and e are 1-based, so list[e] is the entry after position e. With 1, 2, 3, 7 from start 0
    // the first run has k = 1 and e = 3, and the next has k = e = 4.
    std::int64_t e = k;
    while (e < end && list[e] == list[e - 1] + 1) ++e;  // list(e+1) = list(e) + 1
    std::int32_t placed = 0, fits = 0;
    prseqc(list, static_cast<std::int32_t>(k), static_cast<std::int32_t>(e), w, r, buffer, placed,
           fits, errmes);
    if (failed(errmes)) return peret("PRCMPC");
    written += placed;
    // The line is full. written already includes what was placed of this run, so the next line
    // resumes inside it.
    if (fits == 0) break;
    k = e + 1;
  }
  used = w - r;
}

void prcmp(std::int32_t unit, std::int32_t size, std::span<const std::int32_t> list,
           std::int32_t count, std::int32_t start, std::int32_t width, std::string& errmes) {
  const std::int32_t w = std::min(width, line_buffer);
  std::string buffer(line_buffer, ' ');
  for (;;) {
    std::int32_t used = 0, written = 0;
    prcmpc(size, list, count, start, w, buffer, used, written, errmes);
    if (failed(errmes)) return peret("PRCMP ");
    // Without this stop a width too small for a single number would repeat the same call forever.
    if (written == 0) return raise_error("PRCMP ", "E-No room to write next part", errmes);
    const std::string line = buffer.substr(0, used);
    if (unit == 0)
      ovto1(" %s", line, 0, errmes);
    else
      ovtog('u', unit, " %s", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("PRCMP ");
    if (written >= count) return;
    // Moves past the printed part: with start 0, count 10 and 6 written, the next line has start 6
    // and count 4.
    start += written;
    count -= written;
  }
}

// The caller keeps open, first, last and used between calls, and ends with add = 0 to write the
// pending run. For 1, 2, 3, 7 the run 1 to 3 goes out when 7 arrives, and 7 goes out at the
// closing call. A repeated or smaller number also starts a new run.
void ovlstc(std::int32_t unit, std::int32_t width, std::string& buffer, std::int32_t add,
            std::int32_t number, std::int32_t& open, std::int32_t& last, std::int32_t& first,
            std::int32_t& used, std::string& errmes) {
  const std::int32_t w = static_cast<std::int32_t>(
      std::min<std::int64_t>(width, static_cast<std::int64_t>(buffer.size())));
  if (add != 0) {
    if (open == 0) {
      open = 1;
      first = last = number;
      used = 0;  // a new list begins
    } else if (static_cast<std::int64_t>(number) == static_cast<std::int64_t>(last) + 1) {
      last = number;
    } else {
      ovlspr(unit, buffer, w, used, first, last, 0, errmes);
      if (failed(errmes)) return peret("OVLSTC");
      first = last = number;
    }
    return;
  }
  // Closing a list that never received a number writes nothing.
  if (open != 0) {
    ovlspr(unit, buffer, w, used, first, last, 1, errmes);
    if (failed(errmes)) return peret("OVLSTC");
    open = 0;
  }
}
