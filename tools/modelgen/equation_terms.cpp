// An authored equation written as an equation, `equation-terms EQ (all,r,REG) yg(r) - y(r) =
// dpgov(r) + uelas(r)`, turned into the described submatrices it stands for: one per term, each
// as the line `submatrix EQ VAR sign=.. value=.. loops=.. further=.. vargs=.. cargs=..` would
// give it, in the order of their variables, and each on the line its term begins on (the
// equation may run on over indented lines). A term is a variable, a number or a coefficient
// times a variable, or a SUM of a term; a term on the right-hand side changes its sign.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "code_text.h"
#include "model.h"
#include "text_cursor.h"

namespace modelgen {
namespace {

class TermsReader : TextCursor {
 public:
  TermsReader(const Model& m, const std::string& text, const std::vector<LineStart>& starts, std::string& bad)
      : TextCursor(m, text, bad), starts_(starts) {
    at_ = std::string("equation-terms").size();
  }

  std::vector<std::pair<int, std::string>> run() {
    equation_ = name();
    if (bad_.empty() && !m_.eqno.count(lower(equation_))) fail("unknown equation '" + equation_ + "'");
    while (bad_.empty() && peek() == '(') {
      ++at_;
      if (lower(name()) != "all") return fail("a quantifier is (all,index,SET)"), std::vector<std::pair<int, std::string>>{};
      expect(',');
      const std::string index = name();
      expect(',');
      const std::string s = name();
      const std::int32_t no = set(s);
      expect(')');
      loops_.push_back({index, no, s});
    }
    side(false);
    expect('=');
    side(true);
    skip();
    if (bad_.empty() && at_ < s_.size()) fail("unexpected text after the equation");
    std::vector<std::pair<int, std::string>> lines;
    if (!bad_.empty()) return lines;
    // The submatrices of an equation stand in the order of their variables.
    std::stable_sort(out_.begin(), out_.end(), [](const Term& a, const Term& b) { return a.var < b.var; });
    for (Term& t : out_) lines.push_back({t.line, std::move(t.text)});
    return lines;
  }

 private:
  struct Index {
    std::string name;
    std::int32_t set = 0;
    std::string set_name;
  };
  std::string equation_;
  std::vector<Index> loops_;
  int term_line_ = 0;

  struct Term {
    std::int32_t var = 0;  // the variable's number
    int line = 0;          // the line the term begins on
    std::string text;      // its submatrix line
  };
  const std::vector<LineStart>& starts_;
  std::vector<Term> out_;

  // The line of the description that the text at offset `at` stands on.
  int line_of(std::size_t at) const {
    int line = 0;
    for (const LineStart& s : starts_)
      if (s.offset <= at) line = s.line;
    return line;
  }

  // The terms of one side, each with its sign; right: the side after "=".
  void side(bool right) {
    if (peek() == '0') {
      ++at_;
      return;
    }
    char sign = '+';
    if (peek() == '+' || peek() == '-') sign = s_[at_++];
    while (bad_.empty()) {
      std::vector<Index> sums;
      skip();
      term_line_ = line_of(at_);
      term(right ? (sign == '+' ? '-' : '+') : sign, sums);
      const char c = peek();
      if (c != '+' && c != '-') return;
      sign = s_[at_++];
    }
  }

  // The position of an index among the equation's loops and the term's sums, from 1.
  std::string source(const std::string& index, const std::vector<Index>& sums, std::int32_t set) {
    std::int32_t k = 0;
    for (const std::vector<Index>* list : std::initializer_list<const std::vector<Index>*>{&loops_, &sums})
      for (const Index& x : *list) {
        ++k;
        if (lower(x.name) == lower(index)) {
          if (x.set != set) fail("index '" + index + "' does not run over the set of its place");
          return std::to_string(k);
        }
      }
    fail("index '" + index + "' is not in use");
    return "0";
  }
  // "(i,r)" after an object over sets: the list of sources, comma-separated.
  std::string arguments(const std::vector<std::int32_t>& sets, const std::vector<Index>& sums) {
    std::string list;
    if (sets.empty()) return list;
    expect('(');
    for (std::size_t k = 0; k < sets.size() && bad_.empty(); ++k) {
      if (k > 0) expect(',');
      list += (k > 0 ? "," : "") + source(name(), sums, sets[k]);
    }
    expect(')');
    return list;
  }

  void term(char sign, std::vector<Index>& sums) {
    const char c = peek();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      // A number times a variable.
      std::size_t j = at_;
      while (j < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[j])) || s_[j] == '.')) ++j;
      const std::string number = s_.substr(at_, j - at_);
      at_ = j;
      expect('*');
      return variable(sign, number, "", sums);
    }
    const std::size_t save = at_;
    const std::string w = name();
    if (!bad_.empty()) return;
    if (lower(w) == "sum" && peek() == '(') {
      ++at_;
      Index x;
      x.name = name();
      expect(',');
      x.set_name = name();
      x.set = set(x.set_name);
      expect(',');
      sums.push_back(x);
      term(sign, sums);
      expect(')');
      return;
    }
    if (auto c = m_.coefno.find(lower(w)); c != m_.coefno.end()) {
      const std::string cargs = arguments(m_.coefs[static_cast<std::size_t>(c->second - 1)].sets, sums);
      expect('*');
      return variable(sign, w, cargs, sums);
    }
    at_ = save;
    variable(sign, "1", "", sums);
  }

  void variable(char sign, const std::string& value, const std::string& cargs, const std::vector<Index>& sums) {
    const std::string v = name();
    const auto it = m_.varno.find(lower(v));
    if (bad_.empty() && it == m_.varno.end()) fail("unknown variable '" + v + "'");
    if (!bad_.empty()) return;
    const std::string vargs = arguments(m_.vars[static_cast<std::size_t>(it->second - 1)].sets, sums);
    std::string line = "submatrix " + equation_ + " " + v + " sign=" + sign + " value=" + value;
    auto sets = [](const std::vector<Index>& list) {
      std::string s;
      for (const Index& x : list) s += (s.empty() ? "" : ",") + x.set_name;
      return s;
    };
    if (!loops_.empty()) line += " loops=" + sets(loops_);
    if (!sums.empty()) line += " further=" + sets(sums);
    if (!vargs.empty()) line += " vargs=" + vargs;
    if (!cargs.empty()) line += " cargs=" + cargs;
    out_.push_back({it->second, term_line_, line});
  }
};

}  // namespace

std::vector<std::pair<int, std::string>> equation_terms(const Model& m, const std::string& text,
                                                        const std::vector<LineStart>& starts, std::string& bad) {
  return TermsReader(m, text, starts, bad).run();
}

}  // namespace modelgen
