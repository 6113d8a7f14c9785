// Formatted output of the sparse routines on integer units.
#include "sparse/unit_output.h"

#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/format_edit.h"

namespace sparse_out {

void line(std::int32_t unit, std::string_view text) {
  if (unit <= 0) return;
  // The message of a failed write stays in this local string and is dropped, so a listing that
  // cannot be written does not stop the calculation.
  std::string iomsg;
  platform::unit_write_line(unit, text, iomsg);
}

bool message_line(std::string_view text, std::string& errmes) {
  ovto1("%t", text, 0, errmes);
  return !failed(errmes);
}

void lines(std::int32_t unit, const std::vector<std::string>& texts) {
  if (unit <= 0) return;
  for (const auto& t : texts) line(unit, t);
}

namespace {
// Writes text at column pos+1 of s as a tab does: overwriting what is there, blank-filling a gap.
void put_at(std::string& s, std::size_t pos, const std::string& text) {
  // Only a gap is padded. With 8 characters in s and pos 12, four blanks are added first; with pos
  // 5, writing starts over the sixth character.
  if (s.size() < pos) s.resize(pos, ' ');
  for (char c : text) {
    if (pos < s.size())
      s[pos] = c;
    else
      s.push_back(c);
    ++pos;
  }
}
}  // namespace

std::vector<std::string> pairs_lines(std::string_view head, int tab_col, int per_line,
                                     const std::vector<std::string>& items) {
  std::vector<std::string> out;
  out.emplace_back(head);
  if (per_line < 1) per_line = 1;
  // The 1-based column becomes a 0-based offset, so tab_col 13 gives 12; columns of 1 or less
  // start at the line's beginning.
  const std::size_t tab = tab_col > 1 ? static_cast<std::size_t>(tab_col - 1) : 0;
  std::size_t pos = tab;
  int on_line = 0;
  for (const auto& item : items) {
    // A new line is opened only when another item is waiting, so 6 items at 3 a line give two
    // lines and no empty third.
    if (on_line == per_line) {
      out.emplace_back();
      pos = tab;
      on_line = 0;
    }
    put_at(out.back(), pos, item);
    pos += item.size();
    ++on_line;
  }
  return out;
}

std::vector<std::string> rows(int indent, int per_line, const std::vector<std::string>& items) {
  std::vector<std::string> out;
  if (per_line < 1) per_line = 1;
  const std::string lead(indent > 0 ? static_cast<std::size_t>(indent) : 0, ' ');
  // Starting as if a line were full makes the first item open one, so out.back() is valid below.
  int on_line = per_line;
  for (const auto& item : items) {
    if (on_line == per_line) {
      out.push_back(lead);
      on_line = 0;
    }
    out.back() += item;
    ++on_line;
  }
  if (out.empty()) out.emplace_back();
  return out;
}

std::vector<std::string> heading_rows(std::string_view heading, int indent, int per_line,
                                      const std::vector<std::string>& items) {
  std::vector<std::string> out;
  out.emplace_back(heading);
  const std::vector<std::string> body = rows(indent, per_line, items);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::string> int_items(const std::int32_t* v, std::int64_t n, int w) {
  std::vector<std::string> out;
  if (n > 0) out.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) out.push_back(edit_i(v[i], w));
  return out;
}

std::vector<std::string> value_index_items(const float* v, const std::int32_t* idx, std::int64_t n) {
  std::vector<std::string> out;
  if (n > 0) out.reserve(static_cast<std::size_t>(n));
  // The value takes 12 characters and its index 5, so each pair is one 17-character item that a
  // line break cannot split.
  for (std::int64_t k = 0; k < n; ++k) out.push_back(edit_e(v[k], 12, 4, 0, 1) + edit_i(idx[k], 5));
  return out;
}

void error_lines(std::int32_t unit, std::string_view banner, std::string_view detail) {
  if (unit <= 0) return;
  line(unit, "");
  line(unit, banner);
  line(unit, detail);
}

}  // namespace sparse_out
