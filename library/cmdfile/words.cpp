// Word finders of the Command-file layer.
#include "cmdfile/words.h"

#include <cstdlib>
#include <string>

#include "messages/messages.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "messages/letter_case.h"

namespace {

bool blank_or_tab(char c, char tab) { return c == ' ' || c == tab; }

// Start and end (1-based) of statement stno, and its text bounds checked against cmch.
bool statement_bounds(std::int32_t stno, const std::vector<std::int32_t>& cmst,
                      const std::vector<std::int32_t>& cmen, std::string_view cmch,
                      std::int32_t& s, std::int32_t& e) {
  if (stno < 1 || static_cast<std::size_t>(stno) > cmst.size() ||
      static_cast<std::size_t>(stno) > cmen.size())
    return false;
  s = std::abs(cmst[static_cast<std::size_t>(stno - 1)]);
  e = cmen[static_cast<std::size_t>(stno - 1)];
  if (e > static_cast<std::int32_t>(cmch.size())) e = static_cast<std::int32_t>(cmch.size());
  return s >= 1;
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> w;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) w.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return w;
}

}  // namespace

// Blanks and tabs separate words. With delimiters active each delimiter is a word of its own;
// with quotes active a word opened by a double quote runs to the next one, both included.
void ovgnw3(std::string_view s, std::int32_t pos, std::int32_t delimactive,
            std::string_view delims, std::int32_t quotesactive, std::int32_t& found,
            std::int32_t& first, std::int32_t& last, std::string& errmes) {
  found = 0;
  std::int32_t tabv = 9;
  std::string local;
  ovbnf1("tab", tabv, local);
  const char tab = static_cast<char>(tabv);
  const auto n = static_cast<std::int32_t>(s.size());
  std::int32_t i = pos < 1 ? 1 : pos;
  while (i <= n && blank_or_tab(s[static_cast<std::size_t>(i - 1)], tab)) ++i;
  if (i > n) return;
  const char c = s[static_cast<std::size_t>(i - 1)];
  if (delimactive && delims.find(c) != std::string_view::npos) {
    found = 1;
    first = last = i;
    return;
  }
  if (quotesactive && c == '"') {
    const std::size_t q = s.find('"', static_cast<std::size_t>(i));
    if (q == std::string_view::npos) {
      ovto1("%t", s, 0, errmes);
      if (!failed(errmes)) ovto1("%t", std::string(static_cast<std::size_t>(i - 1), ' ') + "?", 0, errmes);
      if (!failed(errmes))
        ovto1(R"( \%\% No matching quote for quote in position %i.)", " ", i, errmes);
      if (failed(errmes)) return peret("OVGNW3", errmes);
      return;
    }
    found = 1;
    first = i;
    last = static_cast<std::int32_t>(q) + 1;
    return;
  }
  std::int32_t j = i;
  while (j < n) {
    const char d = s[static_cast<std::size_t>(j)];
    if (blank_or_tab(d, tab) || (delimactive && delims.find(d) != std::string_view::npos)) break;
    ++j;
  }
  found = 1;
  first = i;
  last = j;
}

void ovgnwl(std::string_view line, std::int32_t start, std::int32_t& found, std::int32_t& begin,
            std::int32_t& end, std::string& errmes) {
  std::int32_t f = 0;
  ovgnw2(line, start, 0, " ", f, begin, end, errmes);
  if (failed(errmes)) return peret("OVGNWL", errmes);
  found = f != 0 ? 1 : 0;
}

void cmgnck(std::string_view keywrd, std::int32_t& stno, std::int32_t /*mmcmch*/,
            std::string_view cmch, std::int32_t /*mmcm*/, std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes) {
  stno = 0;
  const std::vector<std::string> keys = words_of(keywrd);
  if (keys.empty()) {
    errmes = "E-Word not found in KEYWRD";
    ovpger(0, errmes);
    peretm("CMGNCK", errmes);
    return;
  }
  for (std::int32_t k = 1; k <= ncm && static_cast<std::size_t>(k) <= cmst.size(); ++k) {
    if (cmst[static_cast<std::size_t>(k - 1)] <= 0) continue;
    std::int32_t s = 0, e = 0;
    if (!statement_bounds(k, cmst, cmen, cmch, s, e) || e < s) continue;
    const std::vector<std::string> w =
        words_of(cmch.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1)));
    if (w.size() < keys.size()) continue;
    bool same = true;
    // Keywords are compared ignoring letter case.
    for (std::size_t j = 0; j < keys.size() && same; ++j) same = lower_case(w[j]) == lower_case(keys[j]);
    if (!same) continue;
    cmst[static_cast<std::size_t>(k - 1)] = -cmst[static_cast<std::size_t>(k - 1)];
    stno = k;
    return;
  }
}

void cmgnwc(std::string& word, std::int32_t stno, std::int32_t from, std::int32_t& pos,
            std::int32_t k, std::int32_t /*mmcmch*/, std::string_view cmch, std::int32_t /*mmcm*/,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::string& errmes) {
  word = std::string(512, ' ');
  std::int32_t s = 0, e = 0;
  if (statement_bounds(stno, cmst, cmen, cmch, s, e)) {
    std::int32_t i = s + (from > 1 ? from - 1 : 0);
    std::int32_t count = -1;
    while (i <= e) {
      while (i <= e && (cmch[static_cast<std::size_t>(i - 1)] == ' ' ||
                        cmch[static_cast<std::size_t>(i - 1)] == '\t'))
        ++i;
      if (i > e) break;
      std::int32_t j = i;
      while (j <= e && cmch[static_cast<std::size_t>(j - 1)] != ' ' &&
             cmch[static_cast<std::size_t>(j - 1)] != '\t')
        ++j;
      if (++count == k) {
        word = pad(cmch.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(j - i)), 512);
        pos = j;
        return;
      }
      i = j;
    }
  }
  errmes = "E-Word not found";
  ovpger(0, errmes);
  peretm("CMGNWC", errmes);
}

void cmsep(std::string_view /*mode*/, std::int32_t /*mmcm*/, std::int32_t stno,
           const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
           std::int32_t /*unused*/, std::int32_t cmchps, std::string_view cmch,
           std::string& errmes) {
  std::int32_t s = 0, e = 0;
  if (!statement_bounds(stno, cmst, cmen, cmch, s, e) || cmchps < s || cmchps > e + 3) {
    errmes = "E-CMCHPS is out of range";
    peretm("CMSEP", errmes);
    return;
  }
  // At most 76 characters of the statement, placed so that the marked position is shown.
  std::int32_t a = s;
  if (cmchps - a > 60) a = cmchps - 60;
  std::int32_t b = std::min(e, a + 75);
  const std::string shown(cmch.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)));
  ovto1("%t", shown, 0, errmes);
  if (!failed(errmes))
    ovto1("%t", std::string(static_cast<std::size_t>(cmchps - a), ' ') + "?", 0, errmes);
  if (failed(errmes)) return peret("CMSEP", errmes);
}
