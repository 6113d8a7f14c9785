// The statement routines of the formulas the code generator introduced when it condensed the
// model, and the step by which their group runs each one. Their frame differs from an ordinary
// formula's: the location is "introduced during condensation" (they have no line in the model's
// source), and their group reads no kind record: it echoes, steps over the token cells of a
// skipped statement or calls the routine. Their formulas use only sums, products, differences
// and sign changes, in single precision, evaluated left to right as written.
#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <sstream>

#include "model.h"
#include "code_text.h"
#include "expression_grammar.h"

namespace modelgen {
namespace {


const char* const kLocation = "introduced during condensation";

struct Arg {
  std::int32_t fixed = 0;           // a fixed element's position, or 0 for an index
  std::string index;
  std::vector<std::int32_t> chain;  // subset maps from the index's set to the place's, first first
};

struct Node {
  char kind = 0;  // 'n' number, 'r' coefficient, 'u' sign change, 'b' operator, 's' sum, 'p' brackets
  std::string text;
  std::int32_t coef = 0;
  std::vector<Arg> args;
  std::string index;
  std::int32_t set = 0;
  std::unique_ptr<Node> a, b;
};

struct Quant {
  std::string index;
  std::int32_t set = 0;
};

struct Formula {
  std::vector<Quant> loops;
  std::unique_ptr<Node> lhs, rhs;
};

class Parser : ExpressionGrammar<Parser, Node> {
  friend class ExpressionGrammar<Parser, Node>;

 public:
  Parser(const Model& m, const std::string& text, std::string& bad) : ExpressionGrammar(m, text, bad) {}

  Formula run() {
    Formula f;
    while (peek() == '(') {
      ++at_;
      if (lower(name()) != "all") {
        fail("a quantifier is (all,index,SET)");
        return f;
      }
      expect(',');
      Quant q;
      q.index = name();
      expect(',');
      q.set = set(name());
      expect(')');
      if (!bad_.empty()) return f;
      f.loops.push_back(q);
      scope_.push_back(q);
    }
    f.lhs = object();
    expect('=');
    f.rhs = expr();
    if (bad_.empty() && peek() != '\0') fail("unexpected text after the formula");
    return f;
  }

 private:
  std::vector<Quant> scope_;
  const Quant* find(const std::string& idx) const {
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
      if (lower(it->index) == lower(idx)) return &*it;
    return nullptr;
  }

  std::unique_ptr<Node> object() {
    auto n = std::make_unique<Node>();
    n->kind = 'r';
    const std::string c = name();
    auto it = m_.coefno.find(lower(c));
    if (it == m_.coefno.end()) {
      fail("unknown coefficient '" + c + "'");
      return n;
    }
    n->coef = it->second;
    const Coef& co = m_.coefs[static_cast<std::size_t>(n->coef - 1)];
    if (co.type != 'r' || co.mapdom != 0) {
      fail("'" + c + "' is not a real coefficient");
      return n;
    }
    if (co.sets.empty()) return n;
    expect('(');
    for (std::size_t k = 0; k < co.sets.size() && bad_.empty(); ++k) {
      if (k > 0) expect(',');
      Arg a;
      if (peek() == '"') {
        const std::size_t close = s_.find('"', at_ + 1);
        if (close == std::string::npos) {
          fail("an element name is not closed");
          return n;
        }
        const std::string e = s_.substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        const Set& st = m_.sets[static_cast<std::size_t>(co.sets[k] - 1)];
        for (std::size_t p = 0; p < st.elements.size(); ++p)
          if (lower(st.elements[p]) == lower(e)) a.fixed = static_cast<std::int32_t>(p + 1);
        if (a.fixed == 0) {
          fail("'" + e + "' is not an element of '" + st.name + "'");
          return n;
        }
      } else {
        a.index = name();
        const Quant* q = find(a.index);
        if (!q) {
          fail("index '" + a.index + "' is not in use");
          return n;
        }
        std::int32_t at = q->set;
        while (peek() == ':') {
          ++at_;
          const std::string mp = name();
          const std::int32_t no = mp.size() > 1 ? std::atoi(mp.c_str() + 1) : 0;
          if (no < 1 || no > static_cast<std::int32_t>(m_.subsets.size())) {
            fail("bad map " + mp);
            return n;
          }
          a.chain.push_back(no);
          at = m_.subsets[static_cast<std::size_t>(no - 1)].big;
        }
        if (at != co.sets[k]) {
          fail("index '" + a.index + "' of '" + c + "' needs a chain of subset maps to its set");
          return n;
        }
      }
      n->args.push_back(std::move(a));
    }
    expect(')');
    return n;
  }

  bool divides() const { return false; }
  std::string no_division() const { return "a condensation formula does not divide"; }
  // At a name: a coefficient, a sum or a function.
  std::unique_ptr<Node> named() {
    const std::size_t save = at_;
    const std::string w = name();
    if (lower(w) == "sum" && peek() == '(') {
      ++at_;
      auto n = std::make_unique<Node>();
      n->kind = 's';
      n->index = name();
      expect(',');
      n->set = set(name());
      expect(',');
      if (!bad_.empty()) return n;
      scope_.push_back({n->index, n->set});
      n->a = expr();
      scope_.pop_back();
      expect(')');
      return n;
    }
    at_ = save;
    return object();
  }
};


class Routine {
 public:
  Routine(const Model& m, const Statement& st, const Formula& f, std::int32_t number)
      : m_(m), st_(st), f_(f), number_(number) {
    survey(*f_.rhs);
    // The coefficients read, in increasing order of their numbers, then the one written.
    std::sort(arrays_.begin(), arrays_.end());
    arrays_.erase(std::remove(arrays_.begin(), arrays_.end(), f_.lhs->coef), arrays_.end());
    arrays_.push_back(f_.lhs->coef);
  }

  std::string name() const { return "s" + five(number_); }
  const std::vector<std::int32_t>& arrays() const { return arrays_; }

  std::string signature(bool definition) const {
    std::ostringstream o;
    o << "void " << name() << "(";
    for (const Leading& l : kLeading) o << (definition ? "[[maybe_unused]] " : "") << l.type << " " << l.name << ", ";
    for (std::int32_t c : arrays_) o << "float* " << cname(c) << ", ";
    o << "std::string& errmes)";
    return o.str();
  }

  std::string definition() {
    const Coef& target = m_.coefs[static_cast<std::size_t>(f_.lhs->coef - 1)];
    const std::string action = "formula for coefficient \"" + target.name + "\"";
    std::ostringstream o;
    o << "// " << st_.text.substr(st_.text.find_first_not_of(' ')) << "\n";
    o << signature(true) << " {\n";
    o << "  constexpr std::string_view me = " << quoted(upper(name())) << ";\n";
    // The arithmetic-problem code stays 0: these formulas neither divide nor call functions.
    o << "  const std::int32_t ier = 0;\n";
    o << "  aritherror::currentaction = pad(" << quoted(action) << ", 120);\n";
    o << "  aritherror::currentaction2 = pad(" << quoted(kLocation) << ", 120);\n";
    o << "  aritherror::currentigno = " << st_.number << ";\n";
    o << "  aritherror::currentigtp = \"fm\";\n";
    o << "  ovaprw(" << quoted(" before calculating " + action) << ", " << quoted(kLocation) << ", errmes);\n";
    o << "  if (failed(errmes)) return peret(me, errmes);\n";
    o << "  if (doig != \"n\") {\n";
    // The sizes of every set that a loop or a stride uses, read once; a size below 0 runs none.
    std::set<std::int32_t> sets;
    for (const Quant& q : f_.loops) sets.insert(q.set);
    collect_sets(*f_.rhs, sets);
    for (std::int32_t c : arrays_)
      for (std::int32_t s : m_.coefs[static_cast<std::size_t>(c - 1)].sets) sets.insert(s);
    for (std::int32_t s : sets)
      o << "    [[maybe_unused]] const std::int64_t z" << s << " = std::max<std::int32_t>(ssz(" << s << "), 0);\n";
    for (std::int32_t c : arrays_) {
      const auto& cs = m_.coefs[static_cast<std::size_t>(c - 1)].sets;
      for (std::size_t k = 1; k < cs.size(); ++k) {
        o << "    const std::int64_t " << cname(c) << "_s" << k + 1 << " = ";
        if (k == 1) o << "z" << cs[0];
        else o << cname(c) << "_s" << k << " * z" << cs[k - 1];
        o << ";\n";
      }
    }
    std::string indent = "    ";
    for (const Quant& q : f_.loops) {
      lines_.push_back(indent + "for (std::int64_t x_" + q.index + " = 1; x_" + q.index + " <= z" +
                       std::to_string(q.set) + "; ++x_" + q.index + ") {");
      indent += "  ";
    }
    indent_ = indent;
    const std::string value = emit(*f_.rhs);
    lines_.push_back(indent_ + ref(*f_.lhs) + " = " + value + ";");
    for (std::size_t k = f_.loops.size(); k > 0; --k) {
      indent.resize(indent.size() - 2);
      lines_.push_back(indent + "}");
    }
    for (const std::string& l : lines_) o << l << "\n";
    o << "    if (ier != 0) {\n";
    o << "      kgier(ier, axsun, errmes);\n";
    o << "      return peret(me, errmes);\n";
    o << "    }\n";
    o << "    ovaprw2(1, axsun, 0, 0, " << quoted(" while calculating " + action) << ", " << quoted(kLocation)
      << ", errmes);\n";
    o << "    if (failed(errmes)) return peret(me, errmes);\n";
    o << "  }\n";
    o << "  skarb(axsun, 1, \"    \", ovbas1::tfilpb, errmes);\n";
    o << "  if (failed(errmes)) return peret(me, errmes);\n";
    o << "}\n";
    return o.str();
  }

 private:
  const Model& m_;
  const Statement& st_;
  const Formula& f_;
  std::int32_t number_;
  std::vector<std::int32_t> arrays_;
  std::vector<std::string> lines_;
  std::string indent_;
  int temps_ = 0;

  void survey(const Node& n) {
    if (n.kind == 'r' && std::find(arrays_.begin(), arrays_.end(), n.coef) == arrays_.end())
      arrays_.push_back(n.coef);
    if (n.a) survey(*n.a);
    if (n.b) survey(*n.b);
  }
  void collect_sets(const Node& n, std::set<std::int32_t>& sets) {
    if (n.kind == 's') sets.insert(n.set);
    if (n.a) collect_sets(*n.a, sets);
    if (n.b) collect_sets(*n.b, sets);
  }
  // A mapped value is used directly as a position, as the subset statements filled it.
  static std::string position(const Arg& a) {
    if (a.fixed > 0) return std::to_string(a.fixed);
    std::string p = "x_" + a.index;
    for (std::int32_t map : a.chain) p = "dvinc6::SSMP(ssmpst(" + std::to_string(map) + ") + " + p + " - 1)";
    return p;
  }
  static std::string ref(const Node& n) {
    std::string off;
    for (std::size_t k = 0; k < n.args.size(); ++k) {
      const std::string p = "(" + position(n.args[k]) + " - 1)";
      if (k > 0) off += " + ";
      off += k == 0 ? p : p + " * " + cname(n.coef) + "_s" + std::to_string(k + 1);
    }
    return cname(n.coef) + "[" + (off.empty() ? "0" : off) + "]";
  }

  // A sign change is a negation, so that a zero it changes is stored as -0.0; the sums of a
  // value are complete, in temporaries, before the value is formed.
  std::string emit(const Node& n) {
    switch (n.kind) {
      case 'n': return n.text.find('.') == std::string::npos ? n.text + ".0f" : n.text + "f";
      case 'r': return ref(n);
      case 'p': return "(" + emit(*n.a) + ")";
      case 'u': return "(-" + emit(*n.a) + ")";
      case 's': return sum(n);
      default: break;
    }
    const std::string a = emit(*n.a);
    const std::string b = emit(*n.b);
    return "(" + a + " " + n.text + " " + b + ")";
  }

  // A running total from 0.0f over the set in increasing order; a summand of several terms
  // adds (or subtracts) each term in turn, and a nested sum is complete before it is added.
  std::string sum(const Node& n) {
    const std::string t = "sum" + std::to_string(++temps_);
    lines_.push_back(indent_ + "float " + t + " = 0.0f;");
    lines_.push_back(indent_ + "for (std::int64_t x_" + n.index + " = 1; x_" + n.index + " <= z" +
                     std::to_string(n.set) + "; ++x_" + n.index + ") {");
    const std::string outer = indent_;
    indent_ += "  ";
    std::vector<std::pair<std::string, const Node*>> terms;
    flatten(*n.a, "+", terms);
    for (const auto& [sign, node] : terms) {
      const std::string v = emit(*node);
      lines_.push_back(indent_ + t + " = " + t + " " + sign + " " + v + ";");
    }
    indent_ = outer;
    lines_.push_back(indent_ + "}");
    return t;
  }
  static void flatten(const Node& n, const std::string& sign, std::vector<std::pair<std::string, const Node*>>& out) {
    if (n.kind == 'b' && (n.text == "+" || n.text == "-")) {
      flatten(*n.a, sign, out);
      out.push_back({sign == "+" ? n.text : (n.text == "+" ? "-" : "+"), n.b.get()});
      return;
    }
    out.push_back({sign, &n});
  }
};

bool parse(const Model& m, const Statement& st, Formula& f, std::vector<Fault>& faults) {
  std::string bad;
  Parser p(m, st.text, bad);
  f = p.run();
  if (bad.empty() && f.lhs && f.lhs->kind == 'r') return true;
  faults.push_back({st.line, "code cannot be generated for this condensation formula: " + bad});
  return false;
}

}  // namespace

std::int32_t condensation_routine_number(const Model& m, const Statement& st) {
  std::int32_t n = 1;
  for (const Statement& s : m.statements) {
    if (&s == &st) break;
    if (s.kind == "fm" || s.kind == "as") ++n;
  }
  return n;
}

CondensationCode condensation_routine(const Model& m, const Statement& st, std::int32_t number,
                                      std::vector<Fault>& faults) {
  CondensationCode out;
  Formula f;
  if (!parse(m, st, f, faults)) return out;
  Routine r(m, st, f, number);
  out.name = r.name();
  out.declaration = r.signature(false) + ";\n";
  out.definition = r.definition();
  out.arrays = r.arrays();
  out.target = m.coefs[static_cast<std::size_t>(f.lhs->coef - 1)].name;
  return out;
}

std::string condensation_step(const Model& m, const Statement& st, const CondensationCode& r,
                              const std::function<std::string(std::int32_t)>& array) {
  static_cast<void>(m);
  const std::string doig = "dvinc5::DOIG(" + std::to_string(st.number) + ")";
  std::ostringstream o;
  o << "  // statement " << st.number << ": " << r.target << "\n";
  o << "  if (dvinc1::ECHO1 != 0 && " << doig << " == \"y\") {\n";
  o << "    ovto1(R\"( Formula for '%t')\", " << quoted(r.target) << ", 0, errmes);\n";
  o << "    if (failed(errmes)) return peret(me, errmes);\n";
  o << "  }\n";
  o << "  if (" << doig << " == \"n\") {\n";
  o << "    skarb(axsun, 1, \"    \", ovbas1::tfilpb, errmes);\n";
  o << "  } else {\n";
  o << "    " << r.name << "(";
  for (const Leading& l : kLeading) o << (std::string(l.name) == "doig" ? doig : std::string(l.module)) << ", ";
  for (std::int32_t c : r.arrays) o << array(c) << ", ";
  o << "errmes);\n";
  o << "  }\n";
  o << "  if (failed(errmes)) return peret(me, errmes);\n";
  return o.str();
}

std::vector<std::pair<std::string, std::string>> generate_condensation(const Model& m,
                                                                        std::vector<Fault>& faults) {
  const std::string prog = lower(m.program);
  std::ostringstream h, c;
  h << "// Generated by modelgen from " << prog
    << ".model: the statement routines of the formulas introduced during condensation.\n"
    << "#pragma once\n\n#include <cstdint>\n#include <string>\n\n#include \"tables/table_array.h\"\n\n";
  c << "// Generated by modelgen from " << prog
    << ".model: the statement routines of the formulas introduced during condensation.\n"
    << "#include <algorithm>\n#include <cstdint>\n#include <string>\n#include <string_view>\n\n"
    << "#include \"headerarray/sizes_skipping.h\"\n#include \"messages/arithmetic.h\"\n"
    << "#include \"messages/status.h\"\n#include \"messages/traceback.h\"\n"
    << "#include \"statements/arith_report.h\"\n#include \"tables/set_tables.h\"\n"
    << "#include \"utilities/fixed_text.h\"\n"
    << "#include \"" << prog << "_condensation.h\"\n\n";
  std::vector<CondensationCode> routines(m.statements.size());
  bool any = false;
  for (std::size_t k = 0; k < m.statements.size(); ++k) {
    const Statement& st = m.statements[k];
    if (!st.condensation) continue;
    any = true;
    routines[k] = condensation_routine(m, st, condensation_routine_number(m, st), faults);
    h << routines[k].declaration;
    c << routines[k].definition << "\n";
  }
  if (!any) faults.push_back({0, "the description has no condensation formulas"});
  // A group of nothing but condensation formulas runs them in model order, passing the arrays of
  // the program's storage.
  std::ostringstream g;
  for (std::size_t n = 0; n < m.groups.size(); ++n) {
    const std::size_t first = m.groups[n].first;
    const std::size_t last = n + 1 < m.groups.size() ? m.groups[n + 1].first : m.statements.size();
    bool only = first < last;
    for (std::size_t k = first; k < last; ++k)
      only = only && (m.statements[k].condensation || m.statements[k].kind == "nu");
    if (!only) continue;
    const std::string gname = "m" + five(static_cast<std::int32_t>(n + 1));
    h << group_routine_signature(gname) << ";\n";
    g << group_routine_signature(gname) << " {\n";
    g << "  constexpr std::string_view me = " << quoted(upper(gname)) << ";\n";
    for (std::size_t k = first; k < last; ++k)
      if (m.statements[k].condensation)
        g << condensation_step(m, m.statements[k], routines[k], [&](std::int32_t co) {
          return prog + "_storage::coefficient(" + std::to_string(co) + ").real";
        });
    g << "}\n\n";
  }
  std::string code = c.str();
  if (!g.str().empty()) {
    const std::string last = "#include \"utilities/fixed_text.h\"\n";
    code.insert(code.find(last) + last.size(),
                "#include \"messages/lines.h\"\n#include \"tables/statement_tables.h\"\n"
                "#include \"tables/variable_tables.h\"\n#include \"" + prog + "_storage.h\"\n");
    code += g.str();
  }
  return {{prog + "_condensation.h", h.str()}, {prog + "_condensation.cpp", code}};
}

}  // namespace modelgen
