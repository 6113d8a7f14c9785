// FormulaParser: the one parser of the statements the code writers compile (formulas,
// condensation formulas, backsolves, updates, assertions and set formulas). Every writer reads
// arguments the same way: an index or a fixed element, each followed by its chain of subset maps
// (`j:m5:S50`, `"EBL":m23`), or a mapping applied to an index (`MAP(r)`). What a writer's
// routines cannot compute it leaves out of its grammar (FormulaGrammar), and the parser then
// reads the text as it reads any other name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expression_grammar.h"

namespace modelgen {

struct FormulaArg {
  std::int32_t set = 0;             // the set of the argument's place
  std::int32_t fixed = 0;           // a fixed element's position in fixedset, or 0 for an index
  std::int32_t fixedset = 0;        // the set the fixed element belongs to
  std::string index;                // the index
  std::int32_t mapping = 0;         // a mapping applied to the index: its coefficient number
  std::vector<std::int32_t> chain;  // subset maps from the index's (or element's) set, first first
};

struct FormulaNode {
  // 'n' number, 'r' coefficient, 'v' variable, 'x' an index's position, 'u' sign change,
  // 'b' arithmetic, 's' sum, 'p' brackets, 'a' ABS, 'i' IF (a: the comparison, b: the value where
  // it holds), 'c' comparison, 'l' and/or (text), '!' not
  char kind = 0;
  std::string text;         // the number, the operator or the relation
  std::int32_t coef = 0;    // coefficient or variable number
  std::vector<FormulaArg> args;
  std::string index;        // a sum's index
  std::int32_t set = 0;     // a sum's set
  std::unique_ptr<FormulaNode> a, b, cond;
};

struct FormulaQuant {
  std::string index;
  std::int32_t set = 0;
  std::shared_ptr<const FormulaNode> cond;  // (all,e,SET: condition); quantifiers are copied into scopes
};

struct FormulaTree {
  std::vector<FormulaQuant> loops;
  std::unique_ptr<FormulaNode> lhs, rhs;  // an assertion or set formula: rhs is the condition
};

// What a writer's routines compute beyond sums, products, quotients and sign changes of real
// coefficients.
struct FormulaGrammar {
  bool divides = true;     // quotients (a condensation formula has none)
  bool variables = false;  // variables, read from the step's solution
  bool mappings = false;   // a mapping applied to an index, MAP(r)
  bool conditions = false; // quantifier and sum conditions, an index as a value, integer values
  bool functions = false;  // ABS and IF
  std::string what = "formula";  // names the statement in the fault of text after it
};

class FormulaParser : ExpressionGrammar<FormulaParser, FormulaNode> {
  friend class ExpressionGrammar<FormulaParser, FormulaNode>;

 public:
  FormulaParser(const Model& m, const std::string& text, std::string& bad, FormulaGrammar grammar)
      : ExpressionGrammar(m, text, bad), g_(std::move(grammar)) {}

  // kind: 'f' an assignment, 'a' an assertion (a condition), 's' a set formula (one quantifier
  // and a condition).
  FormulaTree run(char kind = 'f') {
    FormulaTree t;
    // An assertion's condition may open with a bracket.
    if (!quantifiers(t.loops, scope_, kind == 'a')) return t;
    if (kind == 'f') {
      t.lhs = object(true);
      expect('=');
      t.rhs = expr();
    } else if (kind == 'a') {
      t.rhs = condition();
    } else if (t.loops.size() != 1 || t.loops[0].cond) {
      fail("a set formula is (all,e,SUPERSET) condition");
    } else {
      t.rhs = condition();
    }
    finish(g_.what);
    return t;
  }

 private:
  using Node = FormulaNode;
  FormulaGrammar g_;
  std::vector<FormulaQuant> scope_;

  bool divides() const { return g_.divides; }
  std::string no_division() const { return "a condensation formula does not divide"; }

  bool ahead(const char* w) {
    skip();
    return s_.compare(at_, std::string(w).size(), w) == 0;
  }
  const FormulaQuant* find(const std::string& idx) const { return innermost(scope_, idx); }
  const Coef& coef(std::int32_t c) const { return m_.coefs[static_cast<std::size_t>(c - 1)]; }

  // The chain :mK:S50 from set `from`; returns the set it ends in (0 after a fault).
  std::int32_t chain(std::int32_t from, std::vector<std::int32_t>& out) {
    std::int32_t at = from;
    while (peek() == ':' && bad_.empty()) {
      ++at_;
      const std::string mp = name();
      const std::int32_t no = subset_map_step(m_, at, mp);
      if (no == 0) return fail("bad map " + mp), 0;
      const Subset& sub = m_.subsets[static_cast<std::size_t>(no - 1)];
      if (sub.small != at)
        return fail("map " + mp + " does not start from set '" + m_.sets[static_cast<std::size_t>(at - 1)].name + "'"), 0;
      out.push_back(no);
      at = sub.big;
    }
    return at;
  }

  // One argument of a coefficient or variable whose place k is over set `place`.
  bool argument(FormulaArg& a, const std::string& owner) {
    std::int32_t at = 0;
    if (peek() == '"') {
      std::string e;
      if (!element_name(e)) return false;
      // "e1":m23 is element e1 of map 23's own set, placed through the maps.
      a.fixedset = a.set;
      if (peek() == ':') {
        const std::size_t save = at_;
        ++at_;
        const std::string mp = name();
        at_ = save;
        const std::int32_t no = mp.size() > 1 ? std::atoi(mp.c_str() + 1) : 0;
        if (no >= 1 && no <= static_cast<std::int32_t>(m_.subsets.size()))
          a.fixedset = m_.subsets[static_cast<std::size_t>(no - 1)].small;
      }
      a.fixed = element_position(m_.sets[static_cast<std::size_t>(a.fixedset - 1)], e);
      if (a.fixed == 0) return false;
      at = chain(a.fixedset, a.chain);
      if (bad_.empty() && at != a.set) {
        fail("element '" + e + "' of '" + owner + "' needs a chain of subset maps to its set");
        return false;
      }
      return bad_.empty();
    }
    a.index = name();
    if (g_.mappings && peek() == '(') {
      // MAP(i): the element the mapping gives i's element, in the mapping's codomain.
      auto im = m_.coefno.find(lower(a.index));
      const Coef* mc = im == m_.coefno.end() ? nullptr : &coef(im->second);
      if (!mc || mc->mapdom == 0) return fail("'" + a.index + "' is not a mapping"), false;
      ++at_;
      a.mapping = im->second;
      a.index = name();
      expect(')');
      const FormulaQuant* q = find(a.index);
      if (!q) return fail("index '" + a.index + "' is not in use"), false;
      if (q->set != mc->mapdom) return fail("the index of mapping '" + mc->name + "' runs over its domain"), false;
      at = chain(mc->mapcod, a.chain);
    } else {
      const FormulaQuant* q = find(a.index);
      if (!q) return fail("index '" + a.index + "' is not in use"), false;
      at = chain(q->set, a.chain);
    }
    // The code generator does not guess which chain of subsets is meant.
    if (bad_.empty() && at != a.set) {
      fail("index '" + a.index + "' of '" + owner + "' needs a chain of subset maps to its set");
      return false;
    }
    return bad_.empty();
  }

  // A coefficient (or, where the grammar has them, a variable) with its arguments; target: the
  // left side of an assignment.
  std::unique_ptr<Node> object(bool target = false) {
    auto n = std::make_unique<Node>();
    const std::string c = name();
    const std::vector<std::int32_t>* sets = nullptr;
    if (auto it = m_.coefno.find(lower(c)); it != m_.coefno.end()) {
      n->kind = 'r';
      n->coef = it->second;
      const Coef& co = coef(n->coef);
      if ((target || !g_.conditions) && (co.type != 'r' || co.mapdom != 0)) {
        fail("'" + c + "' is not a real coefficient");
        return n;
      }
      sets = &co.sets;
    } else if (auto iv = g_.variables ? m_.varno.find(lower(c)) : m_.varno.end(); iv != m_.varno.end()) {
      n->kind = 'v';
      n->coef = iv->second;
      sets = &m_.vars[static_cast<std::size_t>(n->coef - 1)].sets;
    } else {
      fail(g_.variables ? "unknown coefficient or variable '" + c + "'" : "unknown coefficient '" + c + "'");
      return n;
    }
    if (sets->empty()) return n;
    expect('(');
    for (std::size_t k = 0; k < sets->size() && bad_.empty(); ++k) {
      if (k > 0) expect(',');
      FormulaArg a;
      a.set = (*sets)[k];
      if (!argument(a, c)) return n;
      n->args.push_back(std::move(a));
    }
    expect(')');
    return n;
  }

  // (all,e,SET:condition)
  void quantifier_condition(FormulaQuant& q) {
    if (g_.conditions && peek() == ':') {
      ++at_;
      q.cond = condition();
    }
  }

  std::unique_ptr<Node> condition() {
    auto l = conjunction();
    while (bad_.empty() && ahead("or ")) {
      at_ += 2;
      auto n = std::make_unique<Node>();
      n->kind = 'l';
      n->text = "||";
      n->a = std::move(l);
      n->b = conjunction();
      l = std::move(n);
    }
    return l;
  }
  std::unique_ptr<Node> conjunction() {
    auto l = negation();
    while (bad_.empty() && ahead("and ")) {
      at_ += 3;
      auto n = std::make_unique<Node>();
      n->kind = 'l';
      n->text = "&&";
      n->a = std::move(l);
      n->b = negation();
      l = std::move(n);
    }
    return l;
  }
  std::unique_ptr<Node> negation() {
    if (ahead("not ")) {
      at_ += 3;
      auto n = std::make_unique<Node>();
      n->kind = '!';
      n->a = negation();
      return n;
    }
    return comparison("expected a comparison");
  }

  // Past "sum(": index, set, [condition,] summand, the index in scope over the summand only.
  std::unique_ptr<Node> sum() {
    auto n = std::make_unique<Node>();
    n->kind = 's';
    n->index = name();
    expect(',');
    n->set = set(name());
    if (!bad_.empty()) return n;
    FormulaQuant q;
    q.index = n->index;
    q.set = n->set;
    scope_.push_back(std::move(q));
    if (g_.conditions && peek() == ':') {
      ++at_;
      n->cond = condition();
    }
    expect(',');
    if (bad_.empty()) n->a = expr();
    scope_.pop_back();
    expect(')');
    return n;
  }

  // At a name: a coefficient or variable, a sum, a function or an index's position.
  std::unique_ptr<Node> named() {
    const std::size_t save = at_;
    const std::string w = name();
    const std::string l = lower(w);
    if (g_.functions && l == "abs" && peek() == '(' && !m_.coefno.count("abs")) {
      ++at_;
      auto n = std::make_unique<Node>();
      n->kind = 'a';
      n->a = expr();
      expect(')');
      return n;
    }
    if (g_.functions && l == "if" && peek() == '(' && !m_.coefno.count("if")) {
      ++at_;
      auto n = std::make_unique<Node>();
      n->kind = 'i';
      auto c = comparison("IF needs a comparison");
      if (c->text.empty()) return n;
      expect(',');
      n->a = std::move(c);
      n->b = expr();
      expect(')');
      return n;
    }
    if (l == "sum" && peek() == '(') {
      ++at_;
      return sum();
    }
    // An index as a value: its element's position in its set (compared with a mapping's value).
    if (g_.conditions && !m_.coefno.count(l) && find(w)) {
      auto n = std::make_unique<Node>();
      n->kind = 'x';
      n->index = w;
      return n;
    }
    at_ = save;
    return object();
  }
};

}  // namespace modelgen
