// The summary of convergence results and the code table, written on the terminal and log and on
// the Extrapolation Accuracy file, and kept for the Solution file when asked.
#include "multistep/accuracy_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "multistep/extrapolation.h"
#include "tables/simulation_modules.h"
#include "utilities/fixed_text.h"

namespace {

// Indexed by code - 1. Shorter texts carry a trailing blank because the report columns count on 3
// characters.
const std::array<const char*, 18> short_texts = {"EMA", "ERA", "XMA", "XRA", "C0 ", "FC0",
                                                 "CX ", "FCX", "MVC", "MN0", "MC?", "MD?",
                                                 "MD!", "OVC", "ON0", "OC?", "OD?", "OD!"};

// Right-justifies in width characters; a longer number is kept whole and widens the line.
std::string int_field(std::int32_t v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace

std::string accuracy_code_short(std::int32_t code) {
  if (code < 1 || code > 18) return "   ";
  return short_texts[static_cast<std::size_t>(code - 1)];
}

// Both finite forms put the last digit in character 11. The remaining four characters hold the
// exponent, such as E+07, or blanks, so fixed and exponent values line up in one column.
std::string xac_number_field(float value) {
  const double a = std::fabs(static_cast<double>(value));
  char buf[64];
  if (!std::isfinite(a)) {
    std::snprintf(buf, sizeof buf, "%15.6E", static_cast<double>(value));
    return buf;
  }
  // The digits come from std::to_chars, which rounds the exact binary value to the nearest
  // (ties to even) as printf does, without printf's parsing of the format on every value.
  std::string s;
  if (value == 0.0f || (a >= 0.1 && a < 1000000.0)) {
    // Six significant digits: the number of decimals follows the magnitude.
    int decimals = 0;
    // Examples: 0 gives 0.00000, 0.5 gives 0.500000, and 123.456 has floor(log10) = 2, hence 3
    // decimals and 123.456. Zero is handled first because log10 has no finite value for it.
    if (value == 0.0f)
      decimals = 5;
    else if (a < 1.0)
      decimals = 6;
    else
      decimals = 6 - (1 + static_cast<int>(std::floor(std::log10(a))));
    decimals = std::max(decimals, 0);
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, decimals);
    auto len = static_cast<std::size_t>(r.ptr - buf);
    // std::to_chars writes no point when there are no decimals, so 123456 becomes "123456." here.
    if (decimals == 0) buf[len++] = '.';  // the point is always written
    // Rounding may carry into one more digit (999999.5): keep the field width.
    const std::size_t skip = len > 11 ? len - 11 : 0;
    s.reserve(15);
    s.assign(11 - (len - skip), ' ');
    s.append(buf + skip, len - skip);
    s.append(4, ' ');
    return s;
  }
  // Example: 12345678 gives 1.234568E+07, which is 12 characters and gets 3 leading blanks.
  // std::to_chars writes a lower-case e, hence the replacement below.
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::scientific, 6);
  const auto len = static_cast<std::size_t>(r.ptr - buf);
  for (std::size_t k = 0; k < len; ++k)
    if (buf[k] == 'e') buf[k] = 'E';
  if (len < 15) s.assign(15 - len, ' ');
  s.append(buf, len);
  return s;
}

// Special pairs are tried in both orders, so swapping a and b gives the same result; other pairs
// take the larger code. Codes 3 and 5 give 7, and 2 and 12 give 12. Codes 9 and 10 give 9, and 15
// and 9 give 14, where the larger code would have been wrong to use.
std::int32_t combine_codes(std::int32_t a, std::int32_t b) {
  auto one_way = [](std::int32_t x, std::int32_t y, std::int32_t& out) {
    if ((x == 3 || x == 4) && y == 5) out = 7;
    else if ((x == 3 || x == 4) && y == 6) out = 8;
    else if (x >= 3 && x <= 8 && (y == 9 || y == 14 || y == 15)) out = 8;
    else if (x == 9 && y == 10) out = 9;
    else if (x == 15 && (y == 9 || y == 14)) out = 14;
    else return false;
    return true;
  };
  std::int32_t out = 0;
  if (one_way(a, b, out) || one_way(b, a, out)) return out;
  return std::max(a, b);
}

// Works in up to three stages: the code table, the summary with its figure counts, and the storing
// of the summary lines. kgexsl calls it once for the table before any component is classified and
// again for the summary after the last one. codetexts is refilled on each call that passes the
// size check.
void kgwexs(char where, std::int32_t unit, std::int32_t machf, std::int32_t table,
            std::int32_t summary, std::int32_t lmmres, std::span<const std::int32_t> codecounts,
            std::span<const std::int32_t> codeminfig, std::span<std::string> codetexts,
            std::int32_t lmmfig, std::span<const std::int32_t> figcounts, std::int32_t levels,
            std::span<const std::int32_t> levcounts, std::int32_t store, std::string_view form,
            std::string& errmes) {
  // The figure counts are read from 0 to machf, so the caller's arrays must reach at least that
  // far.
  if (lmmres != LMMRES || lmmfig < machf) return raise_internal("KGWEXS", "E-Dim error", errmes);
  for (std::int32_t k = 1; k <= 18; ++k) codetexts[static_cast<std::size_t>(k - 1)] = accuracy_code_short(k);

  // The table goes to unit whatever where says, and leaves out codes 1 and 2.
  if (table == 1) {
    // Plain writes: the lines go to the file exactly as built.
    std::vector<std::string> lines = {"", "  CODE      MEANING", "  -----------------", "   "};
    for (std::int32_t k = 3; k <= 18; ++k)
      lines.push_back("   " + accuracy_code_short(k) + "      " + accuracy_code_text(k));
    for (const auto& l : lines) {
      std::string iomsg;
      const int st = platform::unit_write_line(unit, l, iomsg);
      if (st != 0) {
        ovwerr(unit, st, iomsg, errmes);
        return peretm("KGWEXS", errmes);
      }
    }
  }

  std::vector<std::string> kept;
  // Sends one line along the chosen route and, when storing, collects it in kept. Text is cut at
  // 128 characters, and a failed terminal write stops the file write. A false result means errmes
  // is set and the caller must return.
  auto line = [&](const std::string& text, bool keep) {
    std::string t = text.size() > 128 ? text.substr(0, 128) : text;
    // As every message: a leading blank on the terminal and the LOG, the line as built on a file.
    const bool terminal = where == 't' || where == 'b' || (where == 'u' && unit == 0);
    const bool file = where == 'b' || where == 'f' || (where == 'u' && unit != 0);
    if (!terminal && !file) {
      ovtow(where, unit, 'a', t, errmes);  // refuses the route
      return false;
    }
    if (terminal) ovtow('t', 0, 'x', t, errmes);
    if (file && !failed(errmes)) ovtow('f', unit, 'a', t, errmes);
    if (failed(errmes)) return false;
    if (store == 1 && keep) kept.push_back(pad(t, 132));
    return true;
  };
  // Prints a line for each figure count that occurs, from 0 up to machf, and stops at the first
  // failed write.
  auto figure_lines = [&](std::span<const std::int32_t> counts) {
    for (std::int32_t i = 0; i <= machf; ++i) {
      const std::int32_t n = counts[static_cast<std::size_t>(i)];
      if (n > 0 && !line("  " + std::to_string(n) + " results are judged accurate to " +
                             std::to_string(i) + " figures.",
                         true))
        return false;
    }
    return true;
  };
  if (summary == 1) {
    if (!line("", false)) return peret("KGWEXS");
    if (!line(std::string(6, ' ') + " SUMMARY OF CONVERGENCE RESULTS" + std::string(17, ' ') +
                  " Number   Min Figs Agree",
              true))
      return peret("KGWEXS");
    if (!line(std::string(6, ' ') + " " + std::string(30, '-') + std::string(17, ' ') +
                  " ------   --------------",
              true))
      return peret("KGWEXS");
    for (std::int32_t k = 1; k <= 18; ++k) {
      const std::int32_t n = codecounts[static_cast<std::size_t>(k - 1)];
      if (n <= 0) continue;
      std::string l = "  " + accuracy_code_short(k) + "  " + accuracy_code_text(k) + int_field(n, 7);
      // Codes 5 and 6 show no minimum figures, matching the component lines of kgexsl, which print
      // no figures for them either.
      if (k != 5 && k != 6) l += std::string(7, ' ') + int_field(codeminfig[static_cast<std::size_t>(k - 1)], 3);
      if (!line(l, true)) return peret("KGWEXS");
    }
    if (!line("", true)) return peret("KGWEXS");
    if (!figure_lines(figcounts)) return peret("KGWEXS");
  }
  // This blank line is written even when no summary is asked for, but it is stored just as part of
  // one.
  if (!line("", summary == 1)) return peret("KGWEXS");
  if (levels == 1) {
    if (!line(" Above is for linearised variables.", true) ||
        !line(" Below are for levels values of percent-change and change results.", true) ||
        !line("", true) || !figure_lines(levcounts))
      return peret("KGWEXS");
  }
  if (store != 1) return;
  const std::string f = trim(form);
  char kind = ' ';
  std::string sumtype;
  // The last letter chooses the variable or data store, and a leading 'o' is recorded as kind 'o'
  // instead of '1'.
  if (f == "v" || f == "d") {
    kind = '1';
    sumtype = f;
  } else if (f == "ov" || f == "od") {
    kind = 'o';
    sumtype = f.substr(1);
  } else {
    return raise_internal("KGWEXS", "E-Unexpected FormAccSumType:" + std::string(form), errmes);
  }
  const auto n = static_cast<std::int32_t>(kept.size());
  // kgacsall is given the number of lines before dest(1) to dest(n) are assigned, so this order
  // must stay.
  ovaccsum::kgacsall(sumtype, n, errmes);
  if (failed(errmes)) return peret("KGWEXS");
  TableArray<std::string>& dest =
      sumtype == "v" ? ovaccsum::VARACCSUMSTRINGS : ovaccsum::DATAACCSUMSTRINGS;
  for (std::int32_t i = 1; i <= n; ++i) dest(i) = kept[static_cast<std::size_t>(i - 1)];
  if (sumtype == "v") {
    ovaccsum::VARACCSUMTYPE = kind;
    ovaccsum::NUMVARSUMSTRINGS = n;
  } else {
    ovaccsum::DATAACCSUMTYPE = kind;
    ovaccsum::NUMDATASUMSTRINGS = n;
  }
  // Storing "ov" discards the data summary, whereas "od" leaves the variable summary alone. To
  // keep both, "ov" has to be stored before "od".
  if (f == "ov") {
    if (ovaccsum::DATAACCSUMSTRINGS.allocated()) ovaccsum::DATAACCSUMSTRINGS.release();
    ovaccsum::DATAACCSUMTYPE = ' ';
    ovaccsum::NUMDATASUMSTRINGS = 0;
  }
}
