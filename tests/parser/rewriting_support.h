// Stacks of the expression rewriters set up by hand, and their cells read back as a readable
// text through the token reader: coefficient n as "cn", variable n as "vn", operators and
// constants as their text, sets and indices as "sn" and "in".
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../messages/terminal_capture.h"
#include "parser/klstack.h"
#include "parser/parser_stacks.h"
#include "parser/rewriters.h"
#include "parser/token_reading.h"
#include "parser/token_records.h"
#include "utilities/fixed_text.h"

namespace rewriting_test {

// The number counts for rv, vv, st and in tokens, the text for op, rc and fn; toks() fills the
// other field with 0 or a blank.
struct Tok {
  std::string type;
  std::int32_t tkint;
  std::string text;
};

// Positions are 1-based and klttk reports in n how many cells it wrote, so pos ends one past the
// last cell and the record is cut to pos - 1. An empty list gives an empty record, which is how a
// value without cells is made.
inline std::vector<std::string> cells_of(const std::vector<Tok>& toks) {
  std::vector<std::string> rec(400, "    ");
  std::int32_t pos = 1;
  for (const Tok& t : toks) {
    std::int32_t n = 0;
    std::string e;
    klttk(0, 400, "MMREC", rec, pos, t.type, t.tkint, t.text, n, e);
    // A non-fatal check is needed because a fatal one cannot be used in a function that returns a
    // value.
    EXPECT_EQ(e, "");
    pos += n;
  }
  rec.resize(static_cast<std::size_t>(pos - 1));
  return rec;
}

// Tokens from a short text: "c3" coefficient, "v1" variable, "#1.0" a real constant, "s2" a set,
// "i1" an index, "@NAME" a function name; anything else an operator.
inline std::vector<Tok> toks(const std::string& text) {
  std::vector<Tok> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(' ', at);
    const std::string w = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (w.empty()) continue;
    // The digit test keeps operators that begin with one of these letters from being read as
    // numbered tokens. So c1 R+ c2 gives rv 1, the operator R+ and rv 2.
    const bool numbered = w.size() > 1 && std::isdigit(static_cast<unsigned char>(w[1]));
    if (numbered && w[0] == 'c') out.push_back({"rv", std::stoi(w.substr(1)), " "});
    else if (numbered && w[0] == 'v') out.push_back({"vv", std::stoi(w.substr(1)), " "});
    else if (numbered && w[0] == 's') out.push_back({"st", std::stoi(w.substr(1)), " "});
    else if (numbered && w[0] == 'i') out.push_back({"in", std::stoi(w.substr(1)), " "});
    else if (w[0] == '#') out.push_back({"rc", 0, w.substr(1)});
    else if (w[0] == '@') out.push_back({"fn", 0, w.substr(1)});
    else out.push_back({"op", 0, w});
  }
  return out;
}

// The cells first..last of a record as text.
inline std::string text_of(const std::vector<std::string>& rec, std::int32_t first,
                           std::int32_t last) {
  std::string out;
  std::int32_t pos = first;
  // Both ends are inclusive, so a first cell beyond the last gives an empty text, as for a value
  // of length 0.
  while (pos <= last) {
    std::string tktpe(2, ' '), tkcha(6, ' '), text(40, ' ');
    std::int32_t tkint = 0, offset = 0, length = 0, next = 0;
    std::string e;
    klnxpt2(0, last, rec, pos, last, next, tktpe, tkint, tkcha, offset, text, length, e);
    // A read error becomes part of the text, so the comparison in the test fails and shows the
    // reason.
    if (failed(e)) return out + " <" + e + ">";
    std::string word;
    if (tktpe == "op") word = trim(tkcha);
    else if (tktpe == "rv") word = "c" + std::to_string(tkint);
    else if (tktpe == "vv") word = "v" + std::to_string(tkint);
    else if (tktpe == "st") word = "s" + std::to_string(tkint);
    else if (tktpe == "in") word = "i" + std::to_string(tkint);
    else if (tktpe == "rc" || tktpe == "fn") word = trim(text.substr(0, static_cast<std::size_t>(length)));
    else word = tktpe + std::to_string(tkint);
    out += (out.empty() ? "" : " ") + word;
    pos = next;
  }
  return out;
}

inline std::string vesk_text(std::int32_t first, std::int32_t last) {
  return text_of(klstack::vesk, first, last);
}

class RewritingTest : public MessageTest {
 protected:
  // The stacks are globals shared between tests, so they are set up small, with 8 cells for
  // values, and emptied before each one.
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    klstack::klavek("p", 8, 8, e);
    klstack::klaoek("p", 4, 4, e);
    klstack::klaopk("p", 4, 4, e);
    klstack::klavtk("p", 4, 4, e);
    ASSERT_EQ(e, "");
    klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
  }
  // A value of the given type and complexity letter with the cells of the tokens.
  void value(const std::string& type, const std::string& cplx, const std::string& tokens) {
    const auto cells = cells_of(toks(tokens));
    std::string e;
    // Growth comes before the first write and asks for twice the cells needed: with room for 8 and
    // a need of 9 it asks for 18.
    if (klstack::tpvesk + static_cast<std::int32_t>(cells.size()) > klstack::mmvesk)
      klstack::klavek("d", 2 * (klstack::tpvesk + static_cast<std::int32_t>(cells.size())), 1, e);
    if (klstack::tpvtsk >= klstack::mmvtsk) klstack::klavtk("d", 2 * klstack::mmvtsk, 1, e);
    ASSERT_EQ(e, "");
    for (const auto& c : cells) klstack::vesk[static_cast<std::size_t>(klstack::tpvesk++)] = c;
    // The four arrays share one index per value, and the lengths in velsk must add up to tpvesk,
    // or top_text() would read cells of a neighbour.
    const auto k = static_cast<std::size_t>(klstack::tpvtsk++);
    klstack::vtsk[k] = type;
    klstack::ecsk[k] = cplx;
    klstack::eisk[k] = "    ";
    klstack::velsk[k] = static_cast<std::int32_t>(cells.size());
  }
  void op(const std::string& name) {
    const auto cells = cells_of({{"op", 0, name}});
    std::string e;
    if (klstack::tpopsk >= klstack::mmopsk) klstack::klaopk("d", 2 * klstack::mmopsk, 1, e);
    // The entry is counted before klpsop stores its cells, so that their length lands on this
    // operator.
    klstack::opsk[static_cast<std::size_t>(klstack::tpopsk++)] = pad(name, 6);
    klpsop(0, 0, cells, 1, 2, e);
    ASSERT_EQ(e, "");
  }
  std::string top_text() const {
    // At least one value must be on the stack. With 8 cells in use and a top length of 7, the text
    // is read from cells 2 to 8.
    const std::int32_t n = klstack::velsk[static_cast<std::size_t>(klstack::tpvtsk - 1)];
    return vesk_text(klstack::tpvesk - n + 1, klstack::tpvesk);
  }
  std::string top_type() const { return klstack::vtsk[static_cast<std::size_t>(klstack::tpvtsk - 1)]; }
  std::string top_cplx() const { return klstack::ecsk[static_cast<std::size_t>(klstack::tpvtsk - 1)]; }
  std::int32_t top_len() const { return klstack::velsk[static_cast<std::size_t>(klstack::tpvtsk - 1)]; }
};

}  // namespace rewriting_test
