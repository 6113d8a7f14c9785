// Word scanning, template-word matching and statement access.
#include "cmdfile/words.h"

#include <cstdlib>
#include <string>

#include "messages/messages.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

// Turns a number counted from 1, as positions and statements are, into an index from 0. k must be
// at least 1, since 0 would wrap to a huge index.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Start and end (positions in cmch) of statement stno; false when there is no such statement.
bool statement_bounds(std::int32_t stno, const std::vector<std::int32_t>& cmst,
                      const std::vector<std::int32_t>& cmen, std::string_view cmch,
                      std::int32_t& s, std::int32_t& e) {
  if (stno < 1 || at(stno) >= cmst.size() || at(stno) >= cmen.size()) return false;
  // abs, because cmgnck leaves the start of a found statement negative. The end is held to the
  // length of cmch so that pieces cut from it stay within the text.
  s = std::abs(cmst[at(stno)]);
  e = cmen[at(stno)];
  if (e > static_cast<std::int32_t>(cmch.size())) e = static_cast<std::int32_t>(cmch.size());
  return s >= 1;
}

}  // namespace

// Finds word n, counted from 1, where blanks alone part the words. Positions count from 1 and last
// is inclusive: word 2 of "start with MMNZ" gives 7 and 10. If there is no such word, found is 0
// and first and last keep their old values.
void cmsubw(std::string_view s, std::int32_t n, std::int32_t& found, std::int32_t& first,
            std::int32_t& last, std::string& errmes) {
  found = 0;
  tstlei(1, n, "E 1 110", errmes);
  if (failed(errmes)) return peret("CMSUBW", errmes);
  std::size_t i = 0;
  std::int32_t count = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (++count == n) {
      found = 1;
      first = static_cast<std::int32_t>(i + 1);
      last = static_cast<std::int32_t>(j);
      return;
    }
    i = j;
  }
}

// Matches a word, shortened or whole, against the alternatives of a template word and returns the
// full alternative in match. Against "file|terminal|formula", "t" gives "terminal", while "f" fits
// two and is refused. No fit and two fits both return matched 0 without an error. word must have
// no trailing blanks, as its length counts.
void cmmat(std::string_view word, std::string_view pattern, std::int32_t& matched,
           std::string& match, std::int32_t& matchlen, std::string& errmes) {
  const std::size_t field = match.empty() ? 512 : match.size();
  matched = 0;
  match.assign(field, ' ');
  matchlen = 1;
  const std::string pat = trim(pattern);
  std::string candidate;
  if (pat == "*" || pat == "...") {
    candidate = std::string(word);
  } else {
    bool ambiguous = false;
    std::size_t b = 0;
    while (b <= pat.size()) {
      std::size_t e = pat.find('|', b);
      if (e == std::string::npos) e = pat.size();
      const std::string_view alt = std::string_view(pat).substr(b, e - b);
      if (alt.size() >= word.size() && !word.empty()) {
        bool same = false;
        iccheq(word, alt.substr(0, word.size()), same, errmes);
        if (failed(errmes)) return peret("CMMAT", errmes);
        if (same) {
          // An exact fit has no priority: with "no|none" the word "no" would fit both, so no
          // alternative should be the beginning of another.
          if (!candidate.empty()) {
            ambiguous = true;
            break;
          }
          candidate = std::string(alt);
        }
      }
      b = e + 1;
    }
    if (ambiguous || candidate.empty()) return;
  }
  matchlen = static_cast<std::int32_t>(candidate.size());
  if (field < candidate.size()) return raise_internal("CMMAT", "E-MATCH too short", errmes);
  match = pad(candidate, field);
  matched = 1;
}

void cmrfpc(std::int32_t stno, std::int32_t offset, std::string& dest, std::int32_t /*mmcmch*/,
            std::string_view cmch, std::int32_t /*mmcm*/, const std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::string& /*errmes*/) {
  dest.assign(dest.size(), ' ');
  std::int32_t s = 0, e = 0;
  if (!statement_bounds(stno, cmst, cmen, cmch, s, e)) return;
  // offset 1 is the statement's first character. An offset outside the statement leaves dest
  // blank, and the length of dest, which is kept, limits what is copied.
  const std::int32_t from = s + offset - 1;
  if (from < 1 || from > e) return;
  const std::string_view piece = cmch.substr(at(from), static_cast<std::size_t>(e - from + 1));
  dest.replace(0, std::min(dest.size(), piece.size()), piece.substr(0, std::min(dest.size(), piece.size())));
}

// Finds the first unmarked statement whose leading words equal those of keywrd, case ignored, and
// marks it by making its start negative. Repeated calls thus walk through the matches one by one
// and end with stno 0. A keywrd with no words would take the first unmarked statement.
void cmgnck(std::string_view keywrd, std::int32_t& stno, std::int32_t /*mmcmch*/,
            std::string_view cmch, std::int32_t /*mmcm*/, std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes) {
  stno = 0;
  std::int32_t nkey = 0;
  for (std::int32_t p = 1;;) {
    std::int32_t found = 0, f = 0, l = 0;
    ovgnwl(keywrd, p, found, f, l, errmes);
    if (failed(errmes)) return peret("CMGNCK", errmes);
    if (found == 0) break;
    ++nkey;
    p = l + 1;
  }
  for (std::int32_t k = 1; k <= ncm && at(k) < cmst.size(); ++k) {
    if (cmst[at(k)] <= 0) continue;
    std::int32_t s = 0, e = 0;
    if (!statement_bounds(k, cmst, cmen, cmch, s, e) || e < s) continue;
    const std::string_view text = cmch.substr(at(s), static_cast<std::size_t>(e - s + 1));
    bool same = true;
    for (std::int32_t w = 1; w <= nkey && same; ++w) {
      std::int32_t fk = 0, kf = 0, kl = 0, fs = 0, sf = 0, sl = 0;
      cmsubw(keywrd, w, fk, kf, kl, errmes);
      if (failed(errmes)) return peret("CMGNCK", errmes);
      if (fk == 0) return raise_internal("CMGNCK", "E-Word not found in KEYWRD", errmes);
      cmsubw(text, w, fs, sf, sl, errmes);
      if (failed(errmes)) return peret("CMGNCK", errmes);
      // Equal lengths keep "MMNZ" from matching "MMNZ1" and rule out shortened keywords.
      if (fs == 0 || sl - sf != kl - kf) {
        same = false;
        break;
      }
      bool eq = false;
      iccheq(keywrd.substr(at(kf), static_cast<std::size_t>(kl - kf + 1)),
             text.substr(at(sf), static_cast<std::size_t>(sl - sf + 1)), eq, errmes);
      if (failed(errmes)) return peret("CMGNCK", errmes);
      same = eq;
    }
    if (!same) continue;
    cmst[at(k)] = -cmst[at(k)];
    stno = k;
    return;
  }
}

// The rest of the statement is scanned at once rather than through a fixed window, so that a
// long statement never has a word cut at the window's edge.
void cmgnwc(std::string& word, std::int32_t stno, std::int32_t offset, std::int32_t& next,
            std::int32_t k, std::int32_t /*mmcmch*/, std::string_view cmch, std::int32_t /*mmcm*/,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::string& errmes) {
  const std::size_t width = word.empty() ? 512 : word.size();
  word.assign(width, ' ');
  std::int32_t s = 0, e = 0;
  if (statement_bounds(stno, cmst, cmen, cmch, s, e) && offset >= 1 && s + offset - 1 <= e) {
    const std::string_view rest =
        cmch.substr(at(s + offset - 1), static_cast<std::size_t>(e - (s + offset - 1) + 1));
    // Starts at -1 so that k = 0 is the first word at or after offset.
    std::int32_t count = -1;
    for (std::int32_t p = 1;;) {
      std::int32_t found = 0, f = 0, l = 0;
      ovgnw3(rest, p, 0, " ", 1, found, f, l, errmes);
      if (failed(errmes)) return peret("CMGNWC", errmes);
      if (found == 0) break;
      if (++count == k) {
        word = pad(rest.substr(at(f), static_cast<std::size_t>(l - f + 1)), width);
        // Offset, from the statement's start, of the character after the word. In "start with MMNZ
        // = 500 ;" the word "500" ends at 21, so with offset 1 next is 22.
        next = offset + l;
        return;
      }
      p = l + 1;
    }
  }
  raise_internal("CMGNWC", "E-Word not found", errmes);
}

void cmexwd(std::string_view expected, std::int32_t offset, std::int32_t& next, std::int32_t k,
            std::int32_t stno, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            const std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::string& errmes) {
  std::string word(512, ' ');
  cmgnwc(word, stno, offset, next, k, mmcmch, cmch, mmcm, cmst, cmen, errmes);
  if (failed(errmes)) return peret("CMEXWD", errmes);
  bool eq = false;
  icceq2(word, expected, eq, errmes);
  if (failed(errmes)) return peret("CMEXWD", errmes);
  if (eq) return;
  // The marker goes under the found word's first character.
  const std::int32_t start = std::abs(cmst[at(stno)]);
  const std::int32_t len = static_cast<std::int32_t>(trim(word).size());
  // next lies one past the word, so going back by its length gives its first character. With start
  // 100 and "600" at characters 23 to 25, next is 26 and the position is 100 + 26 - 1 - 3 = 122.
  cmsep("sm", stno, start + next - 1 - len, mmcmch, cmch, mmcm, cmst, cmen, errmes);
  if (failed(errmes)) return peret("CMEXWD", errmes);
  ovto2(" Expected '%t' but found '%t'.", R"(\x)", expected, trim(word), 0, 0, errmes);
  if (failed(errmes)) return peret("CMEXWD", errmes);
  raise_error("CMEXWD", "E-Error in Command file statement", errmes);
}

// Prints the statement, or a window of 76 characters of it, with a "?" under position cmchps of
// cmch, then the statement number and the place. It raises no error for a position within range,
// so callers add their own message and raise the error themselves.
void cmsep(std::string_view kind, std::int32_t stno, std::int32_t cmchps, std::int32_t /*mmcmch*/,
           std::string_view cmch, std::int32_t /*mmcm*/, const std::vector<std::int32_t>& cmst,
           const std::vector<std::int32_t>& cmen, std::string& errmes) {
  std::int32_t start = 0, end = 0;
  if (!statement_bounds(stno, cmst, cmen, cmch, start, end))
    return raise_internal("CMSEP", "E-Unexpected statement number", errmes);
  std::int32_t pos = cmchps;
  // A position up to 3 characters past the end is drawn under the last character; one further out
  // is an internal error.
  if (pos > end && pos <= end + 3) pos = end;
  if (pos > end || pos < start) {
    ovto2(R"(\n \%\% START=%i, END=%i)", R"(\x)", " ", " ", start, end, errmes);
    if (!failed(errmes)) ovto1(" but CMCHPS=%i", " ", cmchps, errmes);
    if (failed(errmes)) return peret("CMSEP", errmes);
    return raise_internal("CMSEP", "E-CMCHPS is out of range", errmes);
  }
  std::int32_t a = start, b = end, c = pos - start + 1;
  // The window ends with the statement when pos is near its end, starts with it when pos is near
  // its start, and otherwise puts pos in column 38. For a statement from 1 to 200, pos 180 gives a
  // = 125 and c = 56, pos 100 gives a = 63 and c = 38, and pos 20 gives a = 1 and c = 20.
  if (end - start + 1 > 76) {
    if (end - pos <= 38) {
      a = end - 75;
      c = pos - end + 76;
    } else if (pos - start > 38) {
      a = pos - 37;
      c = 38;
    } else {
      c = pos - start + 1;
    }
    b = a + 75;
  }
  if (c < 1 || c > 76) return raise_internal("CMSEP", "E-Unexpected LNPOS", errmes);
  std::string what;
  if (kind == "sy")
    what = "Syntax";
  else if (kind == "sm")
    what = "Semantic";
  else
    return raise_internal("CMSEP", "E-Unexpected TYPE", errmes);
  std::string marker(76, ' ');
  marker[at(c)] = '?';
  const std::string window(cmch.substr(at(a), static_cast<std::size_t>(b - a + 1)));
  ovto2(R"(\n %t\n %t)", R"(\x)", window, marker, 0, 0, errmes);
  // The character number counts from the statement's start, not the window's, so it can differ
  // from the column of the "?".
  if (!failed(errmes))
    ovto2(R"( \%\% %t error in Command file statement number %i near)",
          R"(\n      character number %i.)", what, " ", stno, pos - start + 1, errmes);
  if (failed(errmes)) return peret("CMSEP", errmes);
}
