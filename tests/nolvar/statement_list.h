// nolvar's reads-and-formulas statements as its Auxiliary Statement file holds them: every
// statement's kind and number (from the listing and its records), the decoded token cells of a computed one,
// and the map number and sets of a subset statement.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headerarray/ha_test_support.h"
#include "parser/token_reading.h"

namespace nolvar_axs {

inline std::string str_at(const std::vector<std::uint8_t>& r, std::size_t at, std::size_t n) {
  return std::string(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
}

struct Statement {
  std::string kind;
  std::int32_t number = 0;
  // A computed statement: its coded form, token by token (operators by name, constants by text,
  // others as type and number). A subset statement: "mK sA sB", map K of set A in set B.
  std::string tokens;
  std::size_t first_record = 0;      // where its records begin on the Statement file (from 0)
  std::vector<std::uint8_t> record;  // an action's record after its kind record
};

inline std::string read_text(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream t;
  t << f.rdbuf();
  return t.str();
}

// Every statement of the reads-and-formulas phase, in the order of the listing modelgen writes
// beside the files, with the records each has on the Statement file, which must follow one
// another exactly: a set, subset, READ or range check is its kind record and one record; a
// formula or assertion is its token array (after a kind record where the frame writes one).
inline std::vector<Statement> statements_of(const std::string& axs, const std::string& lst) {
  using namespace hatest;
  std::vector<Statement> out;
  const auto recs = records_of(file_bytes(axs));
  std::size_t k = 0;
  while (k < recs.size() && !(recs[k].size() == 4 && str_at(recs[k], 0, 4) == "BCBC")) ++k;
  ++k;
  std::istringstream in(read_text(lst));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "BCBC");
  while (std::getline(in, line) && line != "BEQS") {
    std::istringstream w(line);
    Statement s;
    w >> s.kind >> s.number;
    s.first_record = k;
    if (k >= recs.size()) {
      ADD_FAILURE() << "the Statement file ends before statement " << s.number;
      break;
    }
    // A computed statement may have a kind record, as a frame that reads one writes it.
    const bool computed = s.kind == "fm" || s.kind == "as";
    const auto& r = recs[k];
    const bool kind_record = r.size() == 10 && str_at(r, 0, 4) == "    " && str_at(r, 4, 2) == s.kind &&
                             int_at(r, 6) == s.number;
    EXPECT_TRUE(kind_record || computed) << "the kind record of statement " << s.number;
    if (kind_record) ++k;
    if (k >= recs.size()) break;
    if (computed) {
      const auto& c = recs[k];
      const std::int32_t runs = int_at(c, 4);
      const std::int32_t n = int_at(c, 8);
      std::vector<std::string> cells;
      for (std::int32_t i = 0; i < n; ++i) cells.push_back(str_at(c, 16 + 4 * static_cast<std::size_t>(i), 4));
      for (std::int32_t left = runs; left > 0 && k < recs.size(); --left, ++k)
        EXPECT_EQ(int_at(recs[k], 4), left) << "the array of statement " << s.number;
      std::int32_t pos = 1;
      std::string e;
      while (pos <= n && e.empty()) {
        std::string tp, tkcha(5, ' '), text(20, ' ');
        std::int32_t tkint = 0, off = 0, len = 0, next = 0;
        klnxpt2(0, n, cells, pos, n, next, tp, tkint, tkcha, off, text, len, e);
        const std::string t = tp == "op" ? trim(tkcha) : tp == "rc" ? trim(text) : tp + std::to_string(tkint);
        s.tokens += (s.tokens.empty() ? "" : " ") + t;
        pos = next;
      }
      EXPECT_EQ(e, "") << s.number;
    } else {
      EXPECT_TRUE(s.kind == "st" || s.kind == "ss" || s.kind == "rd" || s.kind == "cv") << s.kind;
      s.record = recs[k++];
      if (s.kind == "ss")
        s.tokens = "m" + std::to_string(int_at(s.record, 4)) + " s" + std::to_string(int_at(s.record, 8)) + " s" +
                   std::to_string(int_at(s.record, 12));
    }
    out.push_back(s);
  }
  EXPECT_TRUE(k < recs.size() && str_at(recs[k], 0, 4) == "BEQS") << "records left before the equations";
  return out;
}

inline const std::vector<Statement>& nolvar_statements() {
  static const std::vector<Statement> s = statements_of(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs",
                                                     std::string(NOLVAR_AUX_DIR) + "/nolvar.lst");
  return s;
}

// The coded form: ALL, index and set per quantifier, outermost first; "rvN" coefficient N, "stN"
// set N, "elK stN" fixed element K of set N (of a subset of the argument's set where the element
// is placed through subset maps). Index names are written as in the model and numbered as the
// file numbers them, model-wide in order of first use. A subset index's map chain is not in the
// coded form: the tables derive it from the argument's set.
inline std::string coded(const std::string& text) {
  static const std::map<std::string, std::string> number = {
      {"j", "in1"}, {"e", "in2"}, {"r", "in3"}, {"i", "in4"}, {"s", "in5"},
      {"b", "in6"}, {"k", "in7"}, {"m", "in8"}, {"a", "in9"}, {"c", "in10"}};
  std::string out, word;
  auto flush = [&] {
    if (word.empty()) return;
    const auto it = number.find(word);
    out += (out.empty() ? "" : " ") + (it == number.end() ? word : it->second);
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') flush();
    else word += c;
  }
  flush();
  return out;
}

}  // namespace nolvar_axs
