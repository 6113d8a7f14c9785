// ExpressionGrammar: the arithmetic the code generators' statement parsers share: sums and
// differences of products and quotients, sign changes, numbers and brackets. Each parser builds
// its own node type and parses the names (coefficients, sums, functions) itself, in named().
#pragma once

#include <cctype>
#include <memory>
#include <string>

#include "text_cursor.h"

namespace modelgen {

// Node must have kind, text, a and b: 'n' a number (text), 'p' brackets (a), 'u' a sign change
// (a), 'b' an operator (text) of a and b. Derived gives named(), called at a name, and may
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
  // Every grammar but the condensation formulas' divides.
  bool divides() const { return true; }
  std::string no_division() const { return ""; }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace modelgen
