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
#include "formula_parser.h"
#include "group_text.h"
#include "routine_text.h"

namespace modelgen {
namespace {


const char* const kLocation = "introduced during condensation";

using Arg = FormulaArg;
using Node = FormulaNode;
using Quant = FormulaQuant;
using Formula = FormulaTree;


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

  std::string signature() const {
    std::ostringstream o;
    o << "void " << name() << "(";
    o << kStatementArgs << ", ";
    for (std::int32_t c : arrays_) o << "float* " << cname(c) << ", ";
    o << "std::string& errmes)";
    return o.str();
  }

  std::string definition() {
    const Coef& target = m_.coefs[static_cast<std::size_t>(f_.lhs->coef - 1)];
    const std::string action = "formula for coefficient \"" + target.name + "\"";
    std::ostringstream o;
    routine_head(o, st_.text, signature(), name());
    // The arithmetic-problem code stays 0: these formulas neither divide nor call functions.
    o << "  const std::int32_t ier = 0;\n";
    action_records(o, action, kLocation, st_.number, "fm");
    o << "  if (doig != \"n\") {\n";
    // The sizes of every set that a loop or a stride uses, read once; a size below 0 runs none.
    std::set<std::int32_t> sets;
    for (const Quant& q : f_.loops) sets.insert(q.set);
    collect_sum_sets(*f_.rhs, sets);
    for (std::int32_t c : arrays_)
      for (std::int32_t s : m_.coefs[static_cast<std::size_t>(c - 1)].sets) sets.insert(s);
    set_sizes(o, sets, "    ");
    strides(o, m_, arrays_, false);
    std::set<std::int32_t> placed;
    collect_placed(*f_.lhs, placed);
    collect_placed(*f_.rhs, placed);
    placed_guards(o, m_, placed, "    ");
    indent_ = open_loops(lines_, f_.loops, "    ");
    const std::string value = emit(*f_.rhs);
    lines_.push_back(indent_ + ref(*f_.lhs) + " = " + value + ";");
    close_loops(lines_, f_.loops, indent_);
    for (const std::string& l : lines_) o << named_arrays(l, m_) << "\n";
    problem_exit(o, "    ");
    after_action(o, "    ", action, kLocation);
    o << "  }\n";
    pass_token_cells(o);
    o << "}\n";
    return with_statement_fields(o.str());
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
  // A mapped value is used directly as a position, as the subset statements filled it; a fixed
  // element is placed through its maps.
  static std::string ref(const Node& n) { return strided_element(n); }

  // A sign change is a negation, so that a zero it changes is stored as -0.0; the sums of a
  // value are complete, in temporaries, before the value is formed.
  std::string emit(const Node& n) {
    switch (n.kind) {
      case 'n': return float_literal(n.text);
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
    lines_.push_back(indent_ + loop_head(n.index, n.set));
    const std::string outer = indent_;
    indent_ += "  ";
    std::vector<std::pair<std::string, const Node*>> terms;
    flatten_terms(*n.a, "+", terms);
    for (const auto& [sign, node] : terms) {
      const std::string v = emit(*node);
      lines_.push_back(indent_ + t + " = " + t + " " + sign + " " + v + ";");
    }
    indent_ = outer;
    lines_.push_back(indent_ + "}");
    return t;
  }
};

bool parse(const Model& m, const Statement& st, Formula& f, std::vector<Fault>& faults) {
  std::string bad;
  FormulaParser p(m, st.text, bad, {.divides = false});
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
  out.declaration = r.signature() + ";\n";
  out.definition = r.definition();
  out.arrays = r.arrays();
  out.target = m.coefs[static_cast<std::size_t>(f.lhs->coef - 1)].name;
  return out;
}

std::string condensation_step(const Model& m, const Statement& st, const CondensationCode& r,
                              const std::function<std::string(std::int32_t)>& array) {
  static_cast<void>(m);
  const std::string doig = "dvinc5::DOIG(" + std::to_string(st.number) + ")";
  std::ostringstream call, o;
  call << r.name << "(";
  call << statement_args_call(doig) << ", ";
  for (std::int32_t c : r.arrays) call << array(c) << ", ";
  call << "errmes);";
  o << "  // statement " << st.number << ": " << r.target << "\n";
  formula_call(o, "  ", "", r.target, doig, call.str());
  return o.str();
}

std::vector<std::pair<std::string, std::string>> generate_condensation(const Model& m,
                                                                        std::vector<Fault>& faults) {
  const std::string prog = lower(m.program);
  std::ostringstream h, c;
  h << "// Generated by modelgen from " << prog
    << ".model: the statement routines of the formulas introduced during condensation.\n"
    << "#pragma once\n\n#include <cstdint>\n#include <string>\n\n#include \"program/statement_group.h\"\n#include \"tables/table_array.h\"\n\n";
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
    g << group_routine_signature(gname) << " {\n" << group_fields();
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
