// line, lines, message_line, pairs_lines, heading_rows, rows, int_items, value_index_items,
// error_lines, message_units: the lines of the sparse routines on the units their ICNTL words
// name, laid out as their formats do; the fields themselves come from utilities/format_edit.h.
// Internal to library/sparse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sparse_out {

void line(std::int32_t unit, std::string_view text);  // nothing when unit <= 0
void lines(std::int32_t unit, const std::vector<std::string>& texts);  // each as one line

// One composed line through the message routines (terminal and log, as the run settings route
// them); false when the message routine failed.
bool message_line(std::string_view text, std::string& errmes);

// The listings' repeated items, each already edited (e.g. edit_e(v, 12, 4, 0, 1) + edit_i(row, 5)).
//
// pairs_lines: a leading text, then per_line items a line from column tab_col, the line layout of
// "(A,I5,(T13,3(1P,E12.4,I5)))" with head = " Column" + fi(j,5), tab_col 13, per_line 3. As with a
// Tc tab the items overwrite a head longer than tab_col-1 from that column on; continuation lines
// are tab_col-1 blanks then items. No items: the head alone. Also serves "(A,(T6,10(I7)))" and
// "(I4,1P,6E12.4:/(4X,1P,6E12.4))" (head fi(i,4), tab_col 5).
std::vector<std::string> pairs_lines(std::string_view head, int tab_col, int per_line,
                                     const std::vector<std::string>& items);
// heading_rows: the heading on its own line, then rows of per_line items each after indent blanks,
// the layout of "(' JCN (MAP) ='/ (6X,10I6))" (indent 6, per_line 10). No items: the heading and
// one empty line (the '/' has ended the heading's line).
std::vector<std::string> heading_rows(std::string_view heading, int indent, int per_line,
                                      const std::vector<std::string>& items);
// rows: per_line items a line after indent blanks, as "(10I6)" or "((6I12))"; no items: one empty
// line (a write always ends at least one line).
std::vector<std::string> rows(int indent, int per_line, const std::vector<std::string>& items);
// v[0], ..., v[n-1] each edited as Iw: the items of the helpers above (none when n <= 0).
std::vector<std::string> int_items(const std::int32_t* v, std::int64_t n, int w);
// (value, index) pairs v[k], idx[k], k = 0..n-1, each edited as 1PE12.4 then I5.
std::vector<std::string> value_index_items(const float* v, const std::int32_t* idx, std::int64_t n);
// An error return as the routines print it: a blank line, the banner, then the detail line.
void error_lines(std::int32_t unit, std::string_view banner, std::string_view detail);
// The error (lp) and diagnostic (mp) units of a call from its first three control words: none
// below print level 1, errors only at level 1.
inline void message_units(std::int32_t icntl1, std::int32_t icntl2, std::int32_t icntl3,
                          std::int32_t& lp, std::int32_t& mp) {
  lp = icntl1;
  mp = icntl2;
  if (icntl3 < 1) lp = mp = 0;
  if (icntl3 == 1) mp = 0;
}

}  // namespace sparse_out
