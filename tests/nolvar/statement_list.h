// nolvar's reads-and-formulas statements as its Auxiliary Statement file holds them: every
// statement's kind and number from its kind record, the decoded token cells of a computed one,
// and the map number and sets of a subset statement.
#pragma once

#include <map>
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
};

inline std::vector<Statement> statements_of(const std::string& axs) {
  using namespace hatest;
  std::vector<Statement> out;
  const auto recs = records_of(file_bytes(axs));
  for (std::size_t k = 16; k + 1 < recs.size(); ++k) {
    const auto& r = recs[k];
    if (r.size() == 4 && str_at(r, 0, 4) == "BEQS") break;
    if (r.size() != 10 || str_at(r, 0, 4) != "    ") continue;
    Statement s{str_at(r, 4, 2), int_at(r, 6), ""};
    if (s.kind == "fm" || s.kind == "as") {
      const auto& c = recs[k + 1];
      const std::int32_t n = int_at(c, 8);
      std::vector<std::string> cells;
      for (std::int32_t i = 0; i < n; ++i) cells.push_back(str_at(c, 16 + 4 * static_cast<std::size_t>(i), 4));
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
    } else if (s.kind == "ss") {
      const auto& c = recs[k + 1];
      s.tokens = "m" + std::to_string(int_at(c, 4)) + " s" + std::to_string(int_at(c, 8)) + " s" +
                 std::to_string(int_at(c, 12));
    }
    out.push_back(s);
  }
  return out;
}

inline const std::vector<Statement>& nolvar_statements() {
  static const std::vector<Statement> s = statements_of(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs");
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
      {"k", "in6"}, {"m", "in7"}, {"a", "in8"}, {"c", "in9"}};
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
