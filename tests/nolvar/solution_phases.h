// Reading nolvar's backsolve and update phases back from its Auxiliary files and the statement
// notes of its description: items_after, kinds_of, numbered_comments.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "headerarray/finding.h"
#include "headerarray/ha_test_support.h"
#include "headerarray/matrix_reading.h"
#include "parser/token_reading.h"


namespace solution_phases {

using namespace hatest;

inline std::string str_at(const std::vector<std::uint8_t>& r, std::size_t at, std::size_t n) {
  return std::string(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
}

inline std::vector<std::string> axt_strings(const std::string& header, std::int32_t len) {
  const std::int32_t u = open_unit(std::string(NOLVAR_AUX_DIR) + "/nolvar.axt", false);
  std::string e, dtype(2, ' '), ln;
  std::int32_t n1 = 0, n2 = 0, found = 0;
  fndarr(u, header, dtype, n1, n2, ln, found, e);
  EXPECT_EQ(found, 1) << header;
  std::vector<std::string> v(static_cast<std::size_t>(n1), std::string(static_cast<std::size_t>(len), ' '));
  getcvc(u, header, StrArrayOut{v, len}, n1, 1, n1, len, ln, e);
  EXPECT_EQ(e, "") << header;
  close_unit(u);
  return v;
}

// One item after a marker: a kind record ("bs", "ud", "wr", "cv", ...) with the decoded token
// cells of a computed statement or the first data record of any other (operators by name, constants by text, an index by its name in
// the model, others as type and number).
struct Item {
  std::string kind;
  std::string tokens;
  std::string record;  // the first data record of an item that has no token cells
};

inline std::vector<Item> items_after(const std::string& marker) {
  const auto names = axt_strings("INNM", 12);
  const auto recs = records_of(file_bytes(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs"));
  std::vector<Item> out;
  std::size_t k = 0;
  while (k < recs.size() && !(recs[k].size() == 4 && str_at(recs[k], 0, 4) == marker)) ++k;
  EXPECT_LT(k, recs.size()) << marker;
  for (++k; k < recs.size(); ++k) {
    const auto& r = recs[k];
    if (r.size() == 4) break;  // the next marker
    if (r.size() == 10) {
      out.push_back({str_at(r, 4, 2), "", ""});
      continue;
    }
    if (out.empty()) continue;
    if (out.back().kind != "bs" && out.back().kind != "ud") {
      if (out.back().record.empty()) out.back().record = str_at(r, 0, r.size());
      continue;
    }
    if (r.size() < 16 || int_at(r, 4) != 1) continue;
    const std::int32_t n = int_at(r, 8);
    if (n < 1 || r.size() != 16 + 4 * static_cast<std::size_t>(n)) continue;
    std::vector<std::string> cells;
    for (std::int32_t i = 0; i < n; ++i) cells.push_back(str_at(r, 16 + 4 * static_cast<std::size_t>(i), 4));
    std::int32_t pos = 1;
    std::string e, t;
    while (pos <= n && e.empty()) {
      std::string tp, tkcha(5, ' '), text(20, ' ');
      std::int32_t tkint = 0, off = 0, len = 0, next = 0;
      klnxpt2(0, n, cells, pos, n, next, tp, tkint, tkcha, off, text, len, e);
      const std::string w = tp == "op"   ? trim(tkcha)
                            : tp == "rc" ? trim(text)
                            : tp == "in" ? trim(names.at(static_cast<std::size_t>(tkint - 1)))
                                         : tp + std::to_string(tkint);
      t += (t.empty() ? "" : " ") + w;
      pos = next;
    }
    if (e.empty() && (out.back().kind == "bs" || out.back().kind == "ud") && out.back().tokens.empty())
      out.back().tokens = t;
  }
  return out;
}

// The arrays a statement's token cells name, coefficients ("rvN", a mapping "mpN") before
// variables ("vvN"), each once in ascending order: "c00032 c00290 v00087 v00253".
inline std::string arrays_of(const std::string& tokens) {
  std::set<int> c, v;
  std::size_t at = 0;
  while (at < tokens.size()) {
    std::size_t end = tokens.find(' ', at);
    if (end == std::string::npos) end = tokens.size();
    const std::string w = tokens.substr(at, end - at);
    if (w.size() > 2 && (w.rfind("rv", 0) == 0 || w.rfind("mp", 0) == 0) && std::isdigit(static_cast<unsigned char>(w[2])))
      c.insert(std::atoi(w.c_str() + 2));
    if (w.size() > 2 && w.rfind("vv", 0) == 0 && std::isdigit(static_cast<unsigned char>(w[2])))
      v.insert(std::atoi(w.c_str() + 2));
    at = end + 1;
  }
  std::string out;
  char b[8];
  for (int n : c) std::snprintf(b, sizeof b, "c%05d", n), out += (out.empty() ? "" : " ") + std::string(b);
  for (int n : v) std::snprintf(b, sizeof b, "v%05d", n), out += (out.empty() ? "" : " ") + std::string(b);
  return out;
}

inline std::string kinds_of(const std::vector<Item>& v) {
  std::string s;
  for (const Item& i : v) s += i.kind + " ";
  return s;
}

// The statement numbers, variables and equations of the model's own statement list, which the
// description keeps in a comment before each backsolve and update.
inline std::vector<std::string> numbered_comments(const std::string& kind) {
  std::ifstream in(NOLVAR_MODEL);
  std::vector<std::string> out;
  std::string line, note;
  while (std::getline(in, line)) {
    if (line.rfind("# statement ", 0) == 0) note = line.substr(12);
    else if (line.rfind(kind + " ", 0) == 0) out.push_back(note);
  }
  return out;
}

}  // namespace solution_phases
