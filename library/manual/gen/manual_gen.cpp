// Writes the built-in table of manual references (a C++ source) and the local manual index
// ovmanual.htm from the one data file that holds the table's rows.
//
//   ovmanual_gen <data file> <table source> <ovmanual.htm>
//
// The data file is checked first; nothing is written when it is not sound.
#include "manual_gen.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace manual_gen {
namespace {

// Turns a checked text table into two outputs that other code reads by position. Control runs
// straight through: read_table fills a Table or ends the program, then write_source and
// write_index each build their text in memory and write it out. A Table keeps only the rows given,
// in rising order, so a number may be skipped: the source fills the gap with an empty row, the
// index leaves it out. The widths here must agree with the 20, 12 and 70 spelled out in the
// generated setters, in the index reader and in manref.cpp.
constexpr std::size_t id_width = 20, sec_width = 12, title_width = 70, max_rows = 2000;

// Ends the program with status 1, so code after a failed check can rely on the condition it
// tested.
[[noreturn]] void die(const std::string& where, const std::string& what) {
  std::cerr << "ovmanual_gen: " << where << ": " << what << "\n";
  std::exit(1);
}

// True for an empty string as well, so callers test for empty separately.
bool all_of(const std::string& s, const std::string& allowed) {
  return s.find_first_not_of(allowed) == std::string::npos;
}

// Takes bare digits only: a sign, a blank or an empty string is refused and leaves value as it
// was. The limit of nine digits keeps std::stol inside the range of a 32-bit long.
bool whole_number(const std::string& s, long& value) {
  if (s.empty() || s.size() > 9 || !all_of(s, "0123456789")) return false;
  value = std::stol(s);
  return true;
}

// Keeps empty parts and returns at least one: "a||b" gives three parts, and a separator at the end
// gives an empty last part. The check for four fields depends on this.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// The parts of a section number as numbers ("26.5" gives 26, 5).
std::vector<long> section_parts(const std::string& sec) {
  // Each part must hold digits, since std::stol throws on an empty string; read_table checks the
  // points before it calls this.
  std::vector<long> v;
  for (const auto& p : split(sec, '.')) v.push_back(std::stol(p));
  return v;
}

const char* const month_names[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};

// The month test is what keeps the index into month_names within 0 to 11.
bool valid_date(long d) { return d >= 10000000 && d <= 99999999 && (d / 100) % 100 >= 1 && (d / 100) % 100 <= 12; }

// Takes a date that valid_date has accepted. The day's two digits are written one by one to keep a
// leading zero: 20240305 gives "05 March 2024".
std::string printable_date(long d) {
  return std::to_string(d % 100 / 10) + std::to_string(d % 10) + " " +
         month_names[(d / 100) % 100 - 1] + " " + std::to_string(d / 10000);
}

}  // namespace

Table read_table(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) die(name, "cannot be read");
  Table t;
  std::string line;
  long lineno = 0;
  std::set<std::string> ids, secs;
  while (std::getline(in, line)) {
    ++lineno;
    // The file is opened in binary mode, so a line ending of CR LF leaves its CR here, where it
    // would otherwise become part of the title.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = name + ":" + std::to_string(lineno);
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("date ", 0) == 0) {
      // Just the digits may follow the single blank of the prefix; a second blank makes
      // whole_number fail.
      if (!whole_number(line.substr(5), t.date) || !valid_date(t.date))
        die(where, "the date must be yyyymmdd");
      continue;
    }
    if (line.rfind("rows ", 0) == 0) {
      // The upper limit also keeps the count within the four columns the index header gives it.
      if (!whole_number(line.substr(5), t.count) || t.count < 1 ||
          t.count > static_cast<long>(max_rows))
        die(where, "the row count must be 1 to 2000");
      continue;
    }
    // No escape exists for the separator, so a title holding '|' yields a fifth field and is
    // refused.
    const auto f = split(line, '|');
    if (f.size() != 4) die(where, "a row has four fields separated by |");
    Row r;
    if (!whole_number(f[0], r.number) || r.number < 1) die(where, "bad row number");
    r.id = f[1];
    r.sec = f[2];
    r.title = f[3];
    // Zero can only mean that no count line has been read, because an accepted count is at least
    // 1.
    if (t.count == 0) die(where, "the row count must come before the rows");
    if (r.number > t.count) die(where, "row number beyond the row count");
    // Numbers may jump but not fall or repeat; write_source relies on this to place the rows in
    // one pass.
    if (!t.rows.empty() && r.number <= t.rows.back().number) die(where, "rows out of order");
    if (r.id.empty() || r.id.size() > id_width ||
        !all_of(r.id, "abcdefghijklmnopqrstuvwxyz0123456789.-_"))
      die(where, "an identifier is 1 to 20 lower-case letters, digits, '.', '-' or '_'");
    // Refusing points at either end or side by side leaves no empty part for section_parts to
    // convert.
    if (r.sec.empty() || r.sec.size() > sec_width || !all_of(r.sec, "0123456789.") ||
        r.sec.front() == '.' || r.sec.back() == '.' || r.sec.find("..") != std::string::npos)
      die(where, "a section number is 1 to 12 characters of numbers joined by points");
    if (r.title.empty() || r.title.size() > title_width || r.title.front() == ' ' ||
        r.title.back() == ' ')
      die(where, "a title is 1 to 70 characters without leading or trailing blanks");
    // The index block is plain text inside the page: it must not hold markup.
    if (r.title.find_first_of("<&") != std::string::npos) die(where, "'<' and '&' are not allowed");
    for (unsigned char c : r.title)
      if (c < 32 || c == 127) die(where, "control character in a title");
    if (!ids.insert(r.id).second) die(where, "identifier given twice");
    if (!secs.insert(r.sec).second) die(where, "section number given twice");
    // Compared part by part as numbers: 26.10 follows 26.9, which a text comparison would reverse,
    // and 26 comes before 26.1. It also refuses 26.05 after 26.5, which the set of strings takes
    // for two different sections.
    if (!t.rows.empty() && !(section_parts(t.rows.back().sec) < section_parts(r.sec)))
      die(where, "section numbers must rise from row to row");
    t.rows.push_back(r);
  }
  // An accepted date has eight digits, so zero means that no date line was read.
  if (t.date == 0) die(name, "no date");
  // Numbers between the first and the last may be missing. With a count of 3, rows 1 and 3 are
  // enough.
  if (t.rows.empty() || t.rows.front().number != 1 || t.rows.back().number != t.count)
    die(name, "the first and the last row must be given");
  return t;
}

namespace {

// The loop variable is unsigned so that bytes above 127 reach the octal branch as positive values.
std::string cxx_literal(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char buf[8];
      // Three octal digits are the longest such escape, so a digit that follows in the text can't
      // be drawn into it: byte 233 followed by "1" becomes \351 and then 1.
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Works one character at a time, so the '&' of an entity just written is not escaped again.
std::string html_text(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// Would cut a longer value, but read_table has already held the fields to their widths.
std::string padded(const std::string& s, std::size_t width) {
  std::string r = s;
  r.resize(width, ' ');
  return r;
}

std::string right(long v, std::size_t width) {
  std::string s = std::to_string(v);
  return std::string(s.size() < width ? width - s.size() : 0, ' ') + s;
}

}  // namespace

void write_source(const Table& t, const std::string& name) {
  std::ostringstream o;
  o << "// Written by the build from library/manual/manual_references.txt: edit that file.\n"
       "#include \"manual/ovref1.h\"\n\n"
       "#include <algorithm>\n#include <string_view>\n\n"
       "namespace {\n\n"
       "struct Row {\n  std::string_view id, sec, title;\n};\n\n"
       "constexpr std::int32_t count = "
    << t.count << ";\nconstexpr std::int32_t date = " << t.date
    << ";\n\n// Row k at [k - 1]; rows without a section are empty.\nconstexpr Row rows[count] = {\n";
  // Index of the next given row. It moves on only when its number equals k, so with rows 1 and 3
  // of 3, k = 2 writes an empty entry and row 3 still lands at position 3.
  std::size_t next = 0;
  for (long k = 1; k <= t.count; ++k) {
    if (next < t.rows.size() && t.rows[next].number == k) {
      const Row& r = t.rows[next++];
      o << "    {" << cxx_literal(r.id) << ", " << cxx_literal(r.sec) << ", "
        << cxx_literal(r.title) << "},\n";
    } else {
      o << "    {},\n";
    }
  }
  // The generated fill stops at the smaller of count and the column's size, and leaves later
  // elements untouched, which ovimanrefs uses to notice a short fill.
  o << "};\n\n"
       "// Rows 1 to count of the column, each value blank-padded to the width; nothing else.\n"
       "void fill(OvArray<std::string, 1>& column, std::size_t width, std::string_view Row::*field) {\n"
       "  const std::int64_t n = std::min<std::int64_t>(count, column.size());\n"
       "  for (std::int64_t k = 1; k <= n; ++k) {\n"
       "    std::string v(rows[k - 1].*field);\n"
       "    v.resize(width, ' ');\n"
       "    column(k) = v;\n"
       "  }\n"
       "}\n\n"
       "}  // namespace\n\n"
       "void getnhelpid(std::int32_t& n) { n = count; }\n"
       "void gethelpdate(std::int32_t& d) { d = date; }\n"
       "void setmanref_id(OvArray<std::string, 1>& ids, std::int32_t) { fill(ids, 20, &Row::id); }\n"
       "void setmanref_sectionno(OvArray<std::string, 1>& secs, std::int32_t) {\n"
       "  fill(secs, 12, &Row::sec);\n}\n"
       "void setmanref_text(OvArray<std::string, 1>& texts, std::int32_t) {\n"
       "  fill(texts, 70, &Row::title);\n}\n";
  std::ofstream out(name, std::ios::binary);
  out << o.str();
  if (!out) die(name, "cannot be written");
}

void write_index(const Table& t, const std::string& name) {
  std::ostringstream o;
  const std::string when = printable_date(t.date);
  o << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n"
       "<title>ORVANTA Manual: topics</title>\n</head>\n<body>\n"
       "<h1>ORVANTA Manual: topics</h1>\n<p>Index of the manual's topics dated "
    << when << ".</p>\n<table>\n<tr><th>Section</th><th>Title</th><th>Topic identifier</th></tr>\n";
  for (const Row& r : t.rows)
    o << "<tr><td>" << html_text(r.sec) << "</td><td>" << html_text(r.title) << "</td><td>"
      << html_text(r.id) << "</td></tr>\n";
  // The header's columns are fixed: count in 1-4, date in 7-14, widths in 17-18, 21-22 and 25-26.
  // read_header cuts at exactly these places. The count is the number of rows written, not the
  // table's count, because the reader takes that many lines and then expects the end marker.
  o << "</table>\n<h2>Index read by the programs</h2>\n<pre>\n<!-- BeginHelpIDs -->\n"
    << right(static_cast<long>(t.rows.size()), 4) << "  " << t.date << "  " << id_width << "  "
    << sec_width << "  " << title_width << "\n";
  // Written without html_text, since an entity would shift the columns; the ban on '<' and '&' in
  // titles makes this possible.
  for (const Row& r : t.rows) o << padded(r.id, id_width) << padded(r.sec, sec_width) << r.title << "\n";
  o << "<!-- EndHelpIDs -->\n</pre>\n</body>\n</html>\n";
  std::ofstream out(name, std::ios::binary);
  out << o.str();
  if (!out) die(name, "cannot be written");
}

}  // namespace manual_gen

int main(int argc, char** argv) {
  using namespace manual_gen;
  if (argc != 4) die("usage", "ovmanual_gen <data file> <table source> <ovmanual.htm>");
  // Both outputs come from this one Table and so carry the same date, which ovwhichmanref compares
  // to decide whether the index matches the built-in table.
  const Table t = read_table(argv[1]);
  write_source(t, argv[2]);
  write_index(t, argv[3]);
  return 0;
}
