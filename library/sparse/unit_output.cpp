// Formatted output of the sparse routines on integer units.
#include "sparse/unit_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/fileio.h"

namespace sparse_out {

std::string fi(std::int64_t v, int w) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string fe(double v, int w, int d) {
  char buf[64];
  std::string s;
  if (std::isnan(v)) {
    s = "NaN";
  } else if (std::isinf(v)) {
    s = v < 0 ? "-Infinity" : "Infinity";
  } else {
    std::snprintf(buf, sizeof buf, "%.*E", d, v);
    s = buf;
    auto epos = s.find('E');
    int ex = std::atoi(s.c_str() + epos + 1);
    std::string mant = s.substr(0, epos);
    char eb[16];
    if (std::abs(ex) < 100)
      std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
    else
      std::snprintf(eb, sizeof eb, "%c%03d", ex < 0 ? '-' : '+', std::abs(ex));
    s = mant + eb;
  }
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string ff(double v, int w, int d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", d, v);
  std::string s = buf;
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

void line(std::int32_t unit, std::string_view text) {
  if (unit <= 0) return;
  std::string iomsg;
  platform::unit_write_line(unit, text, iomsg);
}

void error_lines(std::int32_t unit, std::string_view banner, std::string_view detail) {
  if (unit <= 0) return;
  line(unit, "");
  line(unit, banner);
  line(unit, detail);
}

}  // namespace sparse_out
