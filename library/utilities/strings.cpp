// String helpers.
#include "utilities/strings.h"

#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"
#include "utilities/letter_case.h"


namespace {
// The unsigned value keeps bytes above 127 from counting as control characters where plain char is
// signed.
bool is_control(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u <= 31 || u == 127;
}
char swap_case(char c) { return c >= 'a' && c <= 'z' ? upper_char(c) : lower_char(c); }
// A choice letter compared with trailing blanks ignored.
bool is_choice(std::string_view s, char c) { return trim(s) == std::string(1, c); }
}  // namespace

std::string NamesIn::operator()(std::int64_t i) const {
  return pad(items[static_cast<std::size_t>(i - 1)], static_cast<std::size_t>(len));
}
std::string NamesInOut::operator()(std::int64_t i) const {
  return pad(items[static_cast<std::size_t>(i - 1)], static_cast<std::size_t>(len));
}
void NamesInOut::set(std::int64_t i, std::string_view value) {
  items[static_cast<std::size_t>(i - 1)] = pad(value, static_cast<std::size_t>(len));
}

// Tries the cheap cases first: no blank at all gives the full length, and only blanks after the
// first one gives that blank's position, so "abc  " gives 3. Only a text with inner blanks is
// scanned from its end.
std::int32_t klsll(std::string_view s) {
  const std::size_t n = s.size();
  if (n == 0) return 0;
  const std::size_t f = s.find(' ');
  if (f == std::string_view::npos) return static_cast<std::int32_t>(n);
  if (s.find_first_not_of(' ', f) == std::string_view::npos)
    return static_cast<std::int32_t>(f == 0 ? 1 : f);
  // Long names are mostly blank: drop whole blocks of 100 blanks from the end first.
  std::size_t end = n;
  // With 250 characters, an inner blank and the last non-blank at 30, end drops to 150 and 50 by
  // blocks, then to 30 one by one.
  static const std::string blanks(100, ' ');
  while (end > 100 && s.substr(end - 100, 100) == blanks) end -= 100;
  while (end > 0 && s[end - 1] == ' ') --end;
  return static_cast<std::int32_t>(end);
}

std::int32_t klsll(std::string_view s, std::int32_t& length, std::string&) {
  length = klsll(s);
  return length;
}

// An empty s returns before type is looked at, so a bad type goes unreported there. Mixed
// spellings such as "Upper" are refused.
void kltrcs(std::string& s, std::string_view type, std::string& errmes) {
  if (s.empty()) return;
  if (type.empty()) return raise_error("KLTRCS", "E - Empty TYPE", errmes);
  const std::string t = trim(type);
  if (t == "UPPER" || t == "upper") {
    s = upper_case(std::move(s));
  } else if (t == "LOWER" || t == "lower") {
    s = lower_case(std::move(s));
  } else {
    raise_error("KLTRCS", "E - Invalid TYPE of case translation", errmes);
  }
}

void chcs1(char c, char& out, std::string&) { out = swap_case(c); }

void chcs(std::string_view in, std::string& out, std::string&) {
  // Only lengthens out; when it is already longer than in, the characters beyond in.size() keep
  // their values.
  if (out.size() < in.size()) out.resize(in.size(), ' ');
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = swap_case(in[i]);
}

// Compares without regard to case, each character matching as it is or with its case swapped.
// Lengths must agree, so trailing blanks count here. The result is set to false first, which
// covers the early returns.
void iccheq(std::string_view a, std::string_view b, bool& equal, std::string&) {
  equal = false;
  if (a.size() != b.size()) return;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && swap_case(a[i]) != b[i]) return;
  equal = true;
}

// Like iccheq but without trailing blanks, so "Ab  " equals "ab". An empty text differs from an
// all-blank one, as their trimmed lengths are 0 and 1.
void icceq2(std::string_view a, std::string_view b, bool& equal, std::string& errmes) {
  const std::int32_t la = klsll(a), lb = klsll(b);
  equal = false;
  if (la != lb) return;
  iccheq(a.substr(0, la), b.substr(0, lb), equal, errmes);
}

void ovislt(char c, bool& isletter, std::string&) {
  isletter = ov_lett.find(c) != std::string_view::npos;
}

void ovisdg(char c, bool& isdigit, std::string&) {
  isdigit = ov_digits.find(c) != std::string_view::npos;
}

void ovrcst(std::string& s, std::string_view inchar, std::string_view outchar,
            std::string& errmes) {
  if (inchar.size() != 1 || outchar.size() != 1)
    return raise_error("OVRCST", "E-Expect InChar and OutChar to be single characters", errmes);
  // Stops at the trimmed length so that padding survives: replacing blanks by "_" turns "a b  "
  // into "a_b  ". An all-blank text has length 1, so its first blank is replaced.
  const std::int32_t l = klsll(s);
  for (std::int32_t i = 0; i < l; ++i)
    if (s[i] == inchar[0]) s[i] = outchar[0];
}

// Blanks the characters in toblank and replaces control characters not in keep by repchar. Only
// the latter set found, firstpos and count. For a, tab, b, newline with the tab in toblank and
// keep empty, firstpos is 4 and count is 1.
void ovrmcc2(std::string_view instr, std::string_view toblank, std::string_view keep, char repchar,
             bool makeoutputstring, std::string& outstr, bool& found, std::int32_t& firstpos,
             std::int32_t& count, std::string& errmes) {
  found = false;
  firstpos = 0;
  count = 0;
  if (makeoutputstring) {
    // An empty outstr takes the length of instr. A longer one keeps its own length, and the
    // blanking leaves blanks after the copied part.
    if (outstr.empty()) outstr.assign(instr.size(), ' ');
    outstr.assign(outstr.size(), ' ');
    if (outstr.size() < instr.size()) return raise_internal("OVRMCC2", "E-OUTSTR not long enough", errmes);
  }
  for (std::size_t i = 0; i < instr.size(); ++i) {
    char c = instr[i];
    // Tested before the control check, so a control character listed in toblank is blanked without
    // being counted.
    if (toblank.find(c) != std::string_view::npos) {
      c = ' ';
    } else if (is_control(c) && keep.find(c) == std::string_view::npos) {
      c = repchar;
      ++count;
      if (!found) {
        found = true;
        firstpos = static_cast<std::int32_t>(i + 1);
      }
    }
    if (makeoutputstring) outstr[i] = c;
  }
}

void ovrmcc(std::string_view instr, std::string_view toblank, std::string_view keep,
            std::string& outstr, bool& found, std::int32_t& firstpos, std::string& errmes) {
  // The saved settings: a blank as replacement, an output string always made.
  constexpr char repchar = ' ';
  constexpr bool makeoutputstring = true;
  std::int32_t count = 0;
  ovrmcc2(instr, toblank, keep, repchar, makeoutputstring, outstr, found, firstpos, count, errmes);
  if (failed(errmes)) return peret("OVRMCC", errmes);
}

void ovcsca(std::string_view s, std::int32_t capacity, std::string_view capname,
            std::span<char> array, std::int32_t used, std::string& errmes) {
  tstlei(0, used, "E 1 110", errmes);
  if (failed(errmes)) return peret("OVCSCA", errmes);
  tsteqi(1, static_cast<std::int32_t>(sizeof(char)), "E 1 130", errmes);
  if (failed(errmes)) return peret("OVCSCA", errmes);
  // Added in 64 bits so that the sum cannot overflow, then capped below because incpar receives a
  // 32-bit value.
  const std::int64_t need = static_cast<std::int64_t>(s.size()) + used;
  incpar(need > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(need), capacity, capname, errmes);
  if (failed(errmes)) return peret("OVCSCA", errmes);
  // capacity is only a number from the caller, so the real size of the span is checked as well
  // before anything is stored.
  if (need > static_cast<std::int64_t>(array.size()))
    return raise_internal("OVCSCA", "E-Array shorter than its capacity", errmes);
  // used serves directly as the zero-based start: with used = 3, "ab" goes to array[3] and
  // array[4].
  for (std::size_t i = 0; i < s.size(); ++i) array[used + i] = s[i];
}

void initch(std::string& s, std::string_view ch, std::string& errmes) {
  if (ch.size() != 1) return raise_error("INITCH", "E-LEN(CH) not 1", errmes);
  s.assign(s.size(), ch[0]);
}

// Lays s into field, whose length is the width. posch matters only when the trimmed text fits and
// truncch only when it does not; an unknown truncch leaves field unchanged without an error.
void ovptcs2(std::string_view posch, std::string_view s, std::string& field,
             std::string_view truncch, std::string& errmes) {
  const std::int64_t w = static_cast<std::int64_t>(field.size());
  // Two dots and at least one character of text need a width of 3 or more.
  if (w <= 2) return raise_internal("OVPTCS2", "E-WIDTH too small", errmes);
  const std::int64_t l = klsll(s);
  if (l <= w) {
    if (is_choice(posch, 'l')) {
      field = pad(s.substr(0, l), w);
    } else if (is_choice(posch, 'c')) {
      field.assign(w, ' ');
      // The halving rounds down, so an odd blank goes to the right: width 8 and length 3 give 2
      // blanks before and 3 after.
      field.replace((w - l) / 2, l, s.substr(0, l));
    } else if (is_choice(posch, 'r')) {
      field.assign(w, ' ');
      field.replace(w - l, l, s.substr(0, l));
    } else {
      raise_internal("OVPTCS2", "E-Unexpected POSCH", errmes);
    }
    return;
  }
  // Too long: cut it, showing where with two dots; the field is not blanked first.
  if (is_choice(truncch, 'r')) {
    // In width 6, "abcdefgh" becomes "abcd.." here, "..efgh" with 'l' and "ab..gh" with 'c'.
    field.replace(0, w - 2, s.substr(0, w - 2));
    field.replace(w - 2, 2, "..");
  } else if (is_choice(truncch, 'l')) {
    field.replace(0, 2, "..");
    field.replace(2, w - 2, s.substr(l - (w - 2), w - 2));
  } else if (is_choice(truncch, 'c')) {
    // h + 2 + t equals w for odd and even widths; the head gets the extra character when w is odd.
    const std::int64_t h = (w - 1) / 2, t = (w - 2) / 2;
    field.replace(0, h, s.substr(0, h));
    field.replace(h, 2, "..");
    field.replace(h + 2, t, s.substr(l - t, t));
  } else if (is_choice(truncch, 'd')) {
    // Keep the suffix from the first point on, when it and the dots fit.
    const std::size_t p0 = s.find('.');
    // Without a point field keeps what it held on entry.
    if (p0 == std::string_view::npos) return;
    const std::int64_t p = static_cast<std::int64_t>(p0) + 1;
    // The tail includes the point. For "longname.txt" in width 10, p is 9, tail 4 and head 4,
    // which gives "long...txt".
    const std::int64_t tail = l - p + 1;
    // Fewer than three characters after the point, or a tail that does not fit beside the dots,
    // also leaves field unchanged.
    if (l - p <= 2 || tail + 2 > w) return;
    const std::int64_t head = w - tail - 2;
    field.replace(0, head, s.substr(0, head));
    field.replace(head, 2, "..");
    field.replace(head + 2, tail, s.substr(p - 1, tail));
  }
}

void ovptcs(std::string_view posch, std::string_view s, std::string& field, std::string& errmes) {
  ovptcs2(posch, s, field, "r", errmes);
  if (failed(errmes)) return peret("OVPTCS", errmes);
}

// Strips a pair of double quotes enclosing the text and pads the result back to the old length.
// The opening quote must be the very first character.
void ovomq(std::string& s, std::string& errmes) {
  if (klsll(s) > 1024) return raise_internal("OVOMQ ", "E-NEWSTR not long enough", errmes);
  if (s.size() <= 2 || s[0] != '"') return;
  const std::size_t q = s.find('"', 1);
  // A missing closing quote, or a pair with nothing between, leaves s as it is.
  if (q == std::string::npos || q < 2) return;
  // Only blanks may follow the closing quote; otherwise the quotes do not enclose the whole text.
  if (s.find_first_not_of(' ', q + 1) != std::string::npos) return;
  s = pad(std::string_view(s).substr(1, q - 1), s.size());
}

namespace {
void put_output(std::string_view name, const std::string& text, std::string& out,
                std::string& errmes) {
  // A non-empty out that is too short still receives the part that fits, along with the error.
  if (!out.empty() && out.size() < text.size()) {
    out = text.substr(0, out.size());
    return raise_internal(name, "E-OutputString too short", errmes);
  }
  ovutil::put_text(out, text);
}
}  // namespace

// Encloses the trimmed text in double quotes unless it already begins and ends with one. An empty
// text becomes a bare pair of quotes.
void ovadqn(std::string_view s, std::string& outputstring, std::string& errmes) {
  const std::size_t l = klsll(s);
  const bool quoted = l >= 1 && s[0] == '"' && s[l - 1] == '"';
  const std::string text = quoted ? std::string(s.substr(0, l)) : "\"" + std::string(s.substr(0, l)) + "\"";
  put_output("OVADQN", text, outputstring, errmes);
}

// Adds quotes only when the trimmed text contains a blank. Unlike ovadqn it does not look for
// quotes already there.
void ovadqn1(std::string_view s, std::string& outputstring, std::string& errmes) {
  const std::size_t l = klsll(s);
  const std::string_view body = s.substr(0, l);
  const std::string text = body.find(' ') != std::string_view::npos
                               ? "\"" + std::string(body) + "\""
                               : std::string(body);
  put_output("OVADQN1", text, outputstring, errmes);
}

void ovomsf(std::string& s, std::string_view suffix, std::string& errmes) {
  // Quotes go first, since a closing quote would hide the suffix: "run.dat" in quotes with suffix
  // ".DAT" ends as run.
  ovomq(s, errmes);
  if (failed(errmes)) return peret("OVOMSF", errmes);
  const std::int32_t ls = klsll(suffix), l = klsll(s);
  if (l > 1024) return raise_internal("OVOMSF", "E-STR2 too short", errmes);
  // A text no longer than the suffix is kept whole, so removal cannot leave the name blank.
  if (ls >= l) return;
  bool equal = false;
  iccheq(std::string_view(s).substr(l - ls, ls), suffix.substr(0, ls), equal, errmes);
  if (equal) s = pad(std::string_view(s).substr(0, l - ls), s.size());
}
