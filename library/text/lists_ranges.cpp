// Heading lines with substitution marks and alignment groups, compact number lists, index texts.
#include "text/lists_ranges.h"

#include <algorithm>
#include <array>

#include "messages/messages.h"
#include "text/text_common.h"

using ovtext::detail::itos;

namespace {

// One nesting level of a heading line being laid out.
struct Level {
  // Filled with blanks, so that gaps between left, centred and right parts need no filling later.
  std::string buf = std::string(200, ' ');
  // Characters laid from the left; centred and right-aligned parts do not count.
  std::size_t used = 0;
  // One past the last place text may take. It shrinks when a right-aligned part is put in.
  std::size_t cap = 0;
  std::size_t pos = 0;  // next character of the window to read
  std::size_t end = 0;  // one past the window
  char letter = ' ';
};

// Text beyond the limit of the level is dropped without an error.
void copy_into(Level& lv, std::string_view s) {
  for (char c : s) {
    if (lv.used >= lv.cap || lv.used >= lv.buf.size()) return;
    lv.buf[lv.used++] = c;
  }
}

// A whole number as a formatted integer read takes it (surrounding blanks, an optional sign).
bool read_number(std::string_view s, std::int64_t& n) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  // Blank text or a lone sign is not a number; n keeps its value whenever false is returned.
  if (i >= s.size()) return false;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Stops long before v could overflow, however many digits follow.
    if (v > 1000000000000LL) return false;
  }
  n = neg ? -v : v;
  return true;
}

}  // namespace

void wrparl(std::int32_t iunit, std::int32_t /*unused*/, std::span<const std::string> lines,
            std::int32_t first, std::int32_t last, std::span<const std::string> texts,
            std::int32_t ntexts, std::span<const std::int32_t> lengths, std::int32_t width,
            std::string& errmes) {
  const std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
  for (std::int32_t li = first; li <= last; ++li) {
    const std::string& in = lines[static_cast<std::size_t>(li - 1)];
    // Index 0 is not used: level 1 is the line itself and levels 2 to 4 are nested groups.
    std::array<Level, 5> lv;
    for (auto& l : lv) l.cap = std::min<std::size_t>(w, 200);
    int depth = 1;
    lv[1].pos = 0;
    lv[1].end = in.size();
    for (;;) {
      Level& cur = lv[static_cast<std::size_t>(depth)];
      // A level ends when its window is read or its space is full; in the second case the rest of
      // its text is skipped.
      if (cur.pos < cur.end && cur.used < cur.cap) {
        const std::string_view win(in.data() + cur.pos, cur.end - cur.pos);
        std::size_t p = std::string_view::npos;
        char letter = ' ';
        // L is looked for first, then C, then R, so the group taken is not necessarily the
        // leftmost one in the window.
        for (char l : {'L', 'C', 'R'}) {
          const std::string tok = std::string("%") + l + "(";
          p = win.find(tok);
          if (p != std::string_view::npos) {
            letter = l;
            break;
          }
        }
        if (p != std::string_view::npos) {
          // A complete group needs at least five characters after its first %, as in %L(%L). With
          // fewer, the rest is plain text; at the deepest level just the opening mark is copied
          // and the scan goes on behind it.
          if (depth == 4 || win.size() - (p + 1) < 5) {
            const std::size_t upto = depth == 4 ? p + 3 : win.size();
            copy_into(cur, win.substr(0, upto));
            cur.pos += upto;
            continue;
          }
          const std::string close = std::string("%") + letter + ")";
          // The group ends at the first closing mark of its letter, so a group cannot hold another
          // of the same letter.
          const std::size_t q = win.find(close, p + 3);
          if (q == std::string_view::npos) {
            copy_into(cur, win.substr(0, p + 3));
            cur.pos += p + 3;
          } else if (q == p + 3) {
            copy_into(cur, win.substr(0, p));
            cur.pos += p + 6;
          } else {
            copy_into(cur, win.substr(0, p));
            const std::size_t base = cur.pos;
            // The outer level is moved past the closing mark before the inner one starts, so it
            // resumes there. For %C(Page %1%C), q is 10: the inner window is 3 to 10 and the outer
            // level goes on at 13.
            cur.pos = base + q + 3;
            Level& nl = lv[static_cast<std::size_t>(depth + 1)];
            nl = Level{};
            nl.cap = std::min<std::size_t>(w, 200);
            nl.pos = base + p + 3;
            nl.end = base + q;
            nl.letter = letter;
            ++depth;
          }
          continue;
        }
        p = win.find('%');
        if (p != std::string_view::npos) {
          bool plain = true;
          std::size_t resume = 0;
          std::int64_t n = 0;
          if (p + 1 < win.size() && win[p + 1] != ' ') {
            // The number runs to the next blank or the end of the window, and that blank stays in
            // the text. In "%2 of" text 2 is inserted, while "%2," is not a number and keeps its %
            // as text.
            std::size_t b = win.find(' ', p + 1);
            const std::size_t stop = b == std::string_view::npos ? win.size() : b;
            if (read_number(win.substr(p + 1, stop - p - 1), n) && n >= 1 && n <= ntexts) {
              plain = false;
              resume = stop;
            }
          }
          if (plain) {
            copy_into(cur, win.substr(0, p + 1));
            cur.pos += p + 1;
          } else {
            copy_into(cur, win.substr(0, p));
            const std::string& t = texts[static_cast<std::size_t>(n - 1)];
            const std::int32_t tl = lengths[static_cast<std::size_t>(n - 1)];
            // The inserted text goes straight to the buffer, so marks inside it are not replaced.
            // A negative length counts as 0.
            copy_into(cur, std::string_view(t).substr(0, std::min<std::size_t>(t.size(), tl < 0 ? 0 : static_cast<std::size_t>(tl))));
            cur.pos += resume;
          }
          continue;
        }
        std::string_view rest = win;
        // Trailing blanks are dropped from the line itself but kept in a group, where they count
        // in its width and so shift its alignment.
        if (depth == 1) {
          std::size_t n = rest.size();
          while (n > 1 && rest[n - 1] == ' ') --n;
          rest = rest.substr(0, n);
        }
        copy_into(cur, rest);
        cur.pos = cur.end;
        continue;
      }
      if (depth == 1) break;
      const Level closed = cur;
      --depth;
      Level& low = lv[static_cast<std::size_t>(depth)];
      const std::size_t t = closed.used;
      const std::string_view content(closed.buf.data(), t);
      if (closed.letter == 'L') {
        copy_into(low, content);
      } else if (closed.letter == 'C') {
        // Centred in the whole width: 10 characters in 80 start at index 35. used is not moved, so
        // later left text can overwrite this part.
        std::int64_t start = (static_cast<std::int64_t>(w) - static_cast<std::int64_t>(t)) / 2;
        if (start < 0) start = 0;
        for (std::size_t k = 0; k < t && static_cast<std::size_t>(start) + k < low.buf.size(); ++k)
          low.buf[static_cast<std::size_t>(start) + k] = content[k];
      } else if (closed.letter == 'R') {
        std::int64_t start = static_cast<std::int64_t>(low.cap) - static_cast<std::int64_t>(t);
        // Text already laid from the left pushes the right part along, and what then passes the
        // limit is cut.
        if (start < static_cast<std::int64_t>(low.used)) start = static_cast<std::int64_t>(low.used);
        std::size_t k = 0;
        for (; k < t && static_cast<std::size_t>(start) + k < low.cap; ++k)
          low.buf[static_cast<std::size_t>(start) + k] = content[k];
        // Later text must stop before this part: 8 characters in 80 start at 72, which becomes the
        // new limit, and a further right group ends there.
        low.cap = static_cast<std::size_t>(start);
      } else {
        return raise_internal("WRPARL", "E - Invalid format at nested level", errmes);
      }
    }
    std::string out = trim(lv[1].buf);
    // At most width - 1 characters are written. The test w >= 1 keeps the unsigned subtraction
    // from wrapping.
    if (w >= 1 && out.size() > w - 1) out.resize(w - 1);
    if (w < 1) out.clear();
    ovtext::detail::msg_line(iunit, out, errmes);
    if (failed(errmes)) return peret("WRPARL", errmes);
  }
}

// Adds one number or range to a list gathered in line over several calls, writing the line out
// when the next item does not fit. used carries the filled length between calls; start with 0, and
// pass a nonzero flush with the last item to write the rest.
void ovlspr(std::int32_t iunit, std::string& line, std::int32_t width, std::int32_t& used,
            std::int32_t from, std::int32_t to, std::int32_t flush, std::string& errmes) {
  std::string item = itos(from);
  if (to > from) item += "-" + itos(to);
  const std::int32_t t = static_cast<std::int32_t>(item.size());
  std::int32_t u = used;
  auto room = [&](std::int32_t n) {
    if (static_cast<std::int32_t>(line.size()) < n) line.resize(static_cast<std::size_t>(n), ' ');
  };
  // Leaves space for the comma that may end the line: with width 20 and used 10, the item 12-15
  // passes as 16 < 19 and brings used to 17.
  if (u + t + 1 < width - 1) {
    if (u <= 0) {
      room(t + 1);
      line.replace(0, static_cast<std::size_t>(t + 1), " " + item);
      u = t + 1;
    } else {
      room(u + t + 2);
      line.replace(static_cast<std::size_t>(u), static_cast<std::size_t>(t + 2), ", " + item);
      u += t + 2;
    }
  } else {
    if (u < 0) u = 0;
    room(u + 1);
    line[static_cast<std::size_t>(u)] = ',';
    ovtext::detail::msg_line(iunit, std::string_view(line).substr(0, static_cast<std::size_t>(u + 1)), errmes);
    if (failed(errmes)) return peret("OVLSPR", errmes);
    // Blanks the buffer but keeps its length. The item then starts at the very first column,
    // without the blank that opens a new list.
    std::fill(line.begin(), line.end(), ' ');
    room(t);
    line.replace(0, static_cast<std::size_t>(t), item);
    u = t;
  }
  if (flush != 0) {
    ovtext::detail::msg_line(iunit, std::string_view(line).substr(0, static_cast<std::size_t>(u)), errmes);
    if (failed(errmes)) {
      used = u;
      return peret("OVLSPR", errmes);
    }
    std::fill(line.begin(), line.end(), ' ');
    u = 0;
  }
  used = u;
}

// Builds texts such as (3-6, %1, 2) from starts 3, -1, 2 and counts 4, 1, 1. At most seven
// dimensions are shown, and on an error text and length stay as they were.
void ovcpsz(std::int32_t acdim, const Sizes7& starts, const Sizes7& counts, std::string& text,
            std::int32_t& length, std::string& errmes) {
  if (acdim < 1) {
    return raise_internal("OVCPSZ", "E-Expected ACDIM at least 1", errmes);
  }
  std::string s = "(";
  int neg = 0;
  for (int i = 0; i < acdim && i < 7; ++i) {
    if (i > 0) s += ", ";
    const std::int32_t st = starts[static_cast<std::size_t>(i)];
    const std::int32_t n = counts[static_cast<std::size_t>(i)];
    if (st < 0) {
      // A negative start is tested before the count, and its mark numbers the negative starts in
      // order, not the dimensions.
      s += "%" + itos(++neg);
    } else if (n == 1) {
      s += itos(st);
    } else if (n == 0) {
      s += "0";
    } else if (n > 1) {
      // Widened before adding, so that the end of the range cannot overflow.
      s += itos(st) + "-" + itos(static_cast<std::int64_t>(st) + n - 1);
    } else {
      return raise_internal("OVCPSZ", "E-Unexpected N value", errmes);
    }
  }
  s += ")";
  // The size of text on entry is the field to fill; a longer result is an error, not cut.
  const std::size_t field = text.empty() ? 200 : text.size();
  if (s.size() > field) {
    return raise_error("OVCPSZ", "E-CHAR not long enough", errmes);
  }
  text = pad(s, field);
  length = static_cast<std::int32_t>(s.size());
}
