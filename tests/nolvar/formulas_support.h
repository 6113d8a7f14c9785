// nolvar's statements as its Auxiliary Statement file holds them, for the tests of the formula
// transcriptions: the reads-and-formulas phase walked in the order of the listing modelgen writes
// beside the files, each statement's records taken in turn, so that a statement with a record too
// many or too few puts the rest out of step and the walk must end at the equations' marker.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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
  std::string tokens;                // the coded form of a computed statement, token by token
  std::vector<std::uint8_t> record;  // an action's record after its kind record
};

// A formula or assertion is its token array (after a kind record where the frame writes one);
// a set, subset, READ or range check is its kind record and one record. The token cells are
// decoded: operators by name, constants by text, others as type and number.
inline std::vector<Statement> statements_of(const std::string& axs, const std::string& lst) {
  std::vector<Statement> out;
  const auto recs = hatest::records_of(hatest::file_bytes(axs));
  std::size_t k = 0;
  while (k < recs.size() && !(recs[k].size() == 4 && str_at(recs[k], 0, 4) == "BCBC")) ++k;
  ++k;
  std::ifstream listing(lst);
  std::string line;
  std::getline(listing, line);
  EXPECT_EQ(line, "BCBC");
  while (std::getline(listing, line) && line != "BEQS") {
    std::istringstream w(line);
    Statement s;
    w >> s.kind >> s.number;
    if (k >= recs.size()) {
      ADD_FAILURE() << "the Statement file ends before statement " << s.number;
      break;
    }
    const bool computed = s.kind == "fm" || s.kind == "as";
    const auto& r = recs[k];
    const bool kind_record = r.size() == 10 && str_at(r, 0, 4) == "    " && str_at(r, 4, 2) == s.kind &&
                             hatest::int_at(r, 6) == s.number;
    EXPECT_TRUE(kind_record || computed) << "the kind record of statement " << s.number;
    if (kind_record) ++k;
    if (k >= recs.size()) break;
    if (computed) {
      const auto& c = recs[k];
      const std::int32_t runs = hatest::int_at(c, 4), n = hatest::int_at(c, 8);
      std::vector<std::string> cells;
      for (std::int32_t i = 0; i < n; ++i) cells.push_back(str_at(c, 16 + 4 * static_cast<std::size_t>(i), 4));
      for (std::int32_t left = runs; left > 0 && k < recs.size(); --left, ++k)
        EXPECT_EQ(hatest::int_at(recs[k], 4), left) << "the array of statement " << s.number;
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

}  // namespace nolvar_formulas
