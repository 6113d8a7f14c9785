// nolvar's statements as its Auxiliary Statement file holds them, for the tests of the formula
// transcriptions: each statement's kind and number from its kind record, with the decoded token
// cells of the computed ones and the records that follow each kind record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headerarray/ha_test_support.h"
#include "parser/token_reading.h"

namespace nolvar_formulas {

inline std::string str_at(const std::vector<std::uint8_t>& r, std::size_t at, std::size_t n) {
  return std::string(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
}

struct Statement {
  std::string kind;
  std::int32_t number = 0;
  std::string tokens;                 // the coded form of a computed statement, token by token
  std::vector<std::uint8_t> record;   // the record after the kind record
};

// Every statement of the reads-and-formulas phase, from its kind record, with the decoded token
// cells of the computed ones (operators by name, constants by text, others as type and number).
inline std::vector<Statement> statements_of(const std::string& axs) {
  std::vector<Statement> out;
  const auto recs = hatest::records_of(hatest::file_bytes(axs));
  for (std::size_t k = 16; k + 1 < recs.size(); ++k) {
    const auto& r = recs[k];
    if (r.size() == 4 && str_at(r, 0, 4) == "BEQS") break;
    if (r.size() != 10 || str_at(r, 0, 4) != "    ") continue;
    Statement s{str_at(r, 4, 2), hatest::int_at(r, 6), "", recs[k + 1]};
    if (s.kind == "fm" || s.kind == "as") {
      const auto& c = recs[k + 1];
      const std::int32_t n = hatest::int_at(c, 8);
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
    }
    out.push_back(s);
  }
  return out;
}

inline const std::vector<Statement>& nolvar_statements() {
  static const std::vector<Statement> s = statements_of(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs");
  return s;
}

}  // namespace nolvar_formulas
