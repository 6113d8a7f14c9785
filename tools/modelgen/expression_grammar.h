// ExpressionGrammar: the arithmetic the code generators' statement parsers share: sums and
// differences of products and quotients, sign changes, numbers and brackets. Each parser builds
// its own node type and parses the names (coefficients, sums, functions) itself, in named().
#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "code_text.h"
#include "text_cursor.h"

namespace modelgen {

// A quantifier (all,index,SET) or the index of a sum in scope.
struct Quantifier {
  std::string index;
  std::int32_t set = 0;
};
// A statement "quantifiers lhs = rhs" as the parsers without conditions build it.
template <class Node>
struct QuantifiedTree {
  std::vector<Quantifier> loops;
  std::unique_ptr<Node> lhs, rhs;
};

// Node must have kind, text, a and b: 'n' a number (text), 'p' brackets (a), 'u' a sign change
// (a), 'b' an operator (text) of a and b; for sum(), 's' a sum (index, set, summand a). Derived gives named(), called at a name, and may
// refuse division (divides() false, with the reason of no_division()).
template <class Derived, class Node>
class ExpressionGrammar : protected TextCursor {
 protected:
  using TextCursor::TextCursor;

  std::unique_ptr<Node> expr() {
    auto l = term();
    while (bad_.empty() && (peek() == '+' || peek() == '-')) {
      const char op = s_[at_++];
      l = binary(op, std::move(l), term());
    }
    return l;
  }
  std::unique_ptr<Node> term() {
    auto l = unary();
    while (bad_.empty() && (peek() == '*' || peek() == '/')) {
      if (s_[at_] == '/' && !self().divides()) {
        fail(self().no_division());
        return l;
      }
      const char op = s_[at_++];
      l = binary(op, std::move(l), unary());
    }
    return l;
  }
  std::unique_ptr<Node> unary() {
    if (peek() == '-') {
      ++at_;
      auto n = std::make_unique<Node>();
      n->kind = 'u';
      n->a = unary();
      return n;
    }
    return primary();
  }
  std::unique_ptr<Node> primary() {
    const char c = peek();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      auto n = std::make_unique<Node>();
      n->kind = 'n';
      std::size_t j = at_;
      while (j < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[j])) || s_[j] == '.')) ++j;
      n->text = s_.substr(at_, j - at_);
      at_ = j;
      return n;
    }
    if (c == '(') {
      ++at_;
      auto n = std::make_unique<Node>();
      n->kind = 'p';
      n->a = expr();
      expect(')');
      return n;
    }
    return self().named();
  }
  static std::unique_ptr<Node> binary(char op, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    auto n = std::make_unique<Node>();
    n->kind = 'b';
    n->text = std::string(1, op);
    n->a = std::move(l);
    n->b = std::move(r);
    return n;
  }
  // The quantifiers (all,index,SET) that open a statement, each index in scope from its own on;
  // false after a fault. Derived may read a quantifier's condition before its closing bracket
  // (quantifier_condition). Where other_brackets, a bracket that opens no quantifier ends them.
  template <class Quant>
  bool quantifiers(std::vector<Quant>& loops, std::vector<Quant>& scope, bool other_brackets = false) {
    while (peek() == '(') {
      const std::size_t save = at_;
      ++at_;
      if (lower(name()) != "all") {
        if (other_brackets) {
          bad_.clear();
          at_ = save;
          return true;
        }
        fail("a quantifier is (all,index,SET)");
        return false;
      }
      expect(',');
      Quant q;
      q.index = name();
      expect(',');
      q.set = set(name());
      if (!bad_.empty()) return false;
      scope.push_back(in_scope<Quant>(q.index, q.set));
      self().quantifier_condition(q);
      expect(')');
      if (!bad_.empty()) return false;
      loops.push_back(std::move(q));
    }
    return true;
  }
  // A comparison "a REL b" as a node of kind 'c' (text: the relation); why is the fault where
  // no relation follows a (the node then has no text).
  std::unique_ptr<Node> comparison(const std::string& why) {
    auto c = std::make_unique<Node>();
    c->kind = 'c';
    c->a = expr();
    static const char* const rel[] = {"<=", ">=", "<>", "<", ">", "="};
    skip();
    for (const char* r : rel)
      if (s_.compare(at_, std::string(r).size(), r) == 0) {
        c->text = r;
        at_ += std::string(r).size();
        break;
      }
    if (c->text.empty()) {
      fail(why);
      return c;
    }
    c->b = expr();
    return c;
  }
  // A statement "quantifiers object = expression" (Derived gives object()); what names the
  // statement in the fault of text after it.
  QuantifiedTree<Node> assignment(std::vector<Quantifier>& scope, const std::string& what) {
    QuantifiedTree<Node> t;
    if (!quantifiers(t.loops, scope)) return t;
    t.lhs = self().object();
    expect('=');
    t.rhs = expr();
    finish(what);
    return t;
  }
  // The quantifier or sum of the index that is innermost in scope, or none.
  template <class Quant>
  static const Quant* innermost(const std::vector<Quant>& scope, const std::string& idx) {
    for (auto it = scope.rbegin(); it != scope.rend(); ++it)
      if (lower(it->index) == lower(idx)) return &*it;
    return nullptr;
  }
  // Past "sum(": index, set and summand, the index in scope over the summand only.
  template <class Quant>
  std::unique_ptr<Node> sum(std::vector<Quant>& scope) {
    auto n = std::make_unique<Node>();
    n->kind = 's';
    n->index = name();
    expect(',');
    n->set = set(name());
    expect(',');
    if (!bad_.empty()) return n;
    scope.push_back(in_scope<Quant>(n->index, n->set));
    n->a = expr();
    scope.pop_back();
    expect(')');
    return n;
  }
  // At the opening quote of an element name: the name, past its closing quote; false after a fault.
  bool element_name(std::string& e) {
    const std::size_t close = s_.find('"', at_ + 1);
    if (close == std::string::npos) {
      fail("an element name is not closed");
      return false;
    }
    e = s_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    return true;
  }
  // The position of element e in set st (the last of equal names); 0, a fault, where it is none.
  std::int32_t element_position(const Set& st, const std::string& e) {
    std::int32_t at = 0;
    for (std::size_t p = 0; p < st.elements.size(); ++p)
      if (lower(st.elements[p]) == lower(e)) at = static_cast<std::int32_t>(p + 1);
    if (at == 0) fail("'" + e + "' is not an element of '" + st.name + "'");
    return at;
  }
  // Nothing but blanks after the statement.
  void finish(const std::string& what) {
    skip();
    if (bad_.empty() && at_ < s_.size()) fail("unexpected text after the " + what);
  }

  // Quantifiers carry no condition but where Derived reads one.
  template <class Quant>
  void quantifier_condition(Quant&) {}
  // Every grammar but the condensation formulas' divides.
  bool divides() const { return true; }
  std::string no_division() const { return ""; }

 private:
  // An index in scope: its name and set only (a quantifier's condition stays with the quantifier).
  template <class Quant>
  static Quant in_scope(const std::string& index, std::int32_t set) {
    Quant q;
    q.index = index;
    q.set = set;
    return q;
  }
  Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace modelgen
