// The statement and group routines of a program whose storage is a catalogue (nolvar): its
// arrays are reached through the storage's handles by coefficient number, its coefficients may
// be scalars, integers or mappings, and its groups follow the simulating programs' frame (no kind
// record before a formula, assertions and mapping reads only in the preliminary and first pass,
// the reads-and-formulas table of a fixed number of groups). One template per family.
#include <algorithm>
#include <cctype>
#include <cstdlib>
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

std::string str(std::int32_t n) { return std::to_string(n); }

// ---------------------------------------------------------------------------------------------
// Statements as trees.

using Arg = FormulaArg;
using Node = FormulaNode;
using Quant = FormulaQuant;
using Tree = FormulaTree;

// ---------------------------------------------------------------------------------------------
// Statement routines.


// The division settings in force at a formula.
struct DivisionMode {
  bool zd = true;          // a zero-by-zero default is in force ([zd]); else every zero divisor is an error ([err])
  bool first_only = false; // errordivno is 1 whatever division failed
};

class Routine {
 public:
  Routine(const Model& m, const Statement& st, const Tree& t, std::int32_t number, char kind, DivisionMode mode)
      : m_(m), st_(st), t_(t), number_(number), kind_(kind), mode_(mode) {}

  std::string name() const { return "s" + five(number_); }
  std::vector<std::int32_t> arrays;  // coefficient numbers, ascending
  bool divides = false;

  void survey(const Node* n) {
    if (!n) return;
    if (n->kind == 'r' && std::find(arrays.begin(), arrays.end(), n->coef) == arrays.end()) arrays.push_back(n->coef);
    if (n->kind == 'b' && n->text == "/" && n->b->kind != 'n') divides = true;
    survey(n->a.get());
    survey(n->b.get());
    survey(n->cond.get());
  }
  void survey_all() {
    for (const Quant& q : t_.loops) survey(q.cond.get());
    survey(t_.lhs.get());
    survey(t_.rhs.get());
    std::sort(arrays.begin(), arrays.end());
  }
  bool integer(std::int32_t c) const { return m_.coefs[static_cast<std::size_t>(c - 1)].type == 'i' || m_.coefs[static_cast<std::size_t>(c - 1)].mapdom > 0; }

  std::string signature() const {
    std::ostringstream o;
    o << "void " << name() << "(";
    o << kStatementArgs << ", ";
    for (std::int32_t c : arrays) o << (integer(c) ? "std::int32_t* " : "float* ") << cname(c) << ", ";
    if (divides) o << "float& zdzval, float& ndzval, ";
    o << "std::string& errmes)";
    return o.str();
  }

  std::string action() const {
    if (kind_ == 'a') return "assertion";
    if (kind_ == 's') return "formula for set \"" + m_.sets[static_cast<std::size_t>(st_.setformula - 1)].name + "\"";
    return "formula for coefficient \"" + m_.coefs[static_cast<std::size_t>(t_.lhs->coef - 1)].name + "\"";
  }

  std::string definition(std::vector<Fault>& faults) {
    const std::string act = action();
    const std::string where = "at line " + str(st_.kal) + " in the KAL file";
    std::ostringstream o;
    routine_head(o, st_.text, signature(), name());
    o << "  [[maybe_unused]] std::int32_t ier = 0;\n";
    action_records(o, act, where, st_.number, kind_ == 'a' ? "as" : kind_ == 's' ? "st" : "fm");
    o << "  if (doig != \"n\") {\n";
    std::set<std::int32_t> sets;
    for (const Quant& q : t_.loops) sets.insert(q.set);
    collect_sets(t_.rhs.get(), sets);
    for (const Quant& q : t_.loops) collect_sets(q.cond.get(), sets);
    for (std::int32_t c : arrays)
      for (std::int32_t s : m_.coefs[static_cast<std::size_t>(c - 1)].sets) sets.insert(s);
    set_sizes(o, sets, "    ");
    strides(o, m_, arrays, true);
    // A fixed element placed through a subset map, on either side or in a condition of the
    // loops, needs the subset to have it.
    std::set<std::pair<std::int32_t, std::int32_t>> placed;
    collect_placed(t_.lhs.get(), placed);
    collect_placed(t_.rhs.get(), placed);
    for (const Quant& q : t_.loops) collect_placed(q.cond.get(), placed);
    for (const auto& [set, pos] : placed) {
      const std::string sname = m_.sets[static_cast<std::size_t>(set - 1)].name;
      o << "    if (ssz(" << set << ") < " << pos << ")\n";
      o << "      return raise_error(me, " << quoted("E-Set '" + sname + "' has no element " + str(pos) + " to place") << ", errmes);\n";
    }
    if (divides) o << "    [[maybe_unused]] std::int32_t n00 = 0, nx0 = 0;\n";
    if (kind_ == 'a') o << "    std::int32_t held = 1;\n    kgbas1::NUMASSFAILPOS = 0;\n";
    lines_.clear();
    std::string indent = "    ";
    if (kind_ == 's') {
      set_formula(o, faults);
    } else {
      body_at_.assign(1, 0);
      for (const Quant& q : t_.loops) {
        lines_.push_back(indent + loop_head(q.index, q.set));
        indent += "  ";
        if (q.cond) {
          indent_ = indent;
          const std::string c = emit_cond(*q.cond);
          lines_.push_back(indent + "if (!" + c + ") continue;");
          conds_.push_back(q.cond.get());
        }
        body_at_.push_back(lines_.size());
      }
      indent_ = indent;
      if (kind_ == 'f') {
        const std::string value = emit(*t_.rhs).first;
        lines_.push_back(indent_ + ref(*t_.lhs) + " = " + value + ";");
      } else {
        assertion();
      }
      for (std::size_t k = t_.loops.size(); k > 0; --k) {
        indent.resize(indent.size() - 2);
        lines_.push_back(indent + "}");
      }
      for (const std::string& l : lines_) o << named_arrays(l, m_) << "\n";
    }
    if (divides) zero_divisor_report(o);
    if (records_) problem_exit(o, "    ");
    after_action(o, "    ", act, where);
    if (kind_ == 'a') {
      o << "    if (held == 0) {\n";
      o << "      kgasf2(\"kg\", \" \", held, errmes);\n";
      o << "      if (failed(errmes)) return peret(me, errmes);\n";
      o << "    }\n";
    }
    o << "  }\n";
    pass_token_cells(o);
    o << "}\n";
    return with_statement_fields(o.str());
  }

 private:
  const Model& m_;
  const Statement& st_;
  const Tree& t_;
  std::int32_t number_;
  char kind_;
  DivisionMode mode_;
  bool records_ = false;  // a division may record an arithmetic problem
  std::vector<std::string> lines_;
  std::vector<const Node*> conds_;  // the quantifier conditions in force
  std::string indent_;
  int temps_ = 0;
  int divisions_ = 0;
  // Where the body of each loop level begins in lines_ (level 0: before the outermost loop).
  std::vector<std::size_t> body_at_;

  static bool has_sum(const Node* n) {
    return n && (n->kind == 's' || has_sum(n->a.get()) || has_sum(n->b.get()) || has_sum(n->cond.get()));
  }
  // The indices a node uses that no sum inside it binds.
  static void free_indices(const Node* n, std::set<std::string> bound, std::set<std::string>& out) {
    if (!n) return;
    if (n->kind == 's') bound.insert(lower(n->index));
    if (n->kind == 'x' && !bound.count(lower(n->index))) out.insert(lower(n->index));
    for (const Arg& a : n->args)
      if (a.fixed == 0 && !a.index.empty() && !bound.count(lower(a.index))) out.insert(lower(a.index));
    free_indices(n->a.get(), bound, out);
    free_indices(n->b.get(), bound, out);
    free_indices(n->cond.get(), bound, out);
  }
  // The loop level at which a divisor holding a sum is formed once, for a formula marked
  // divisor-once: the depth of the innermost loop whose index it uses; the number of loops when
  // it is formed in the innermost loop (not marked, it uses the innermost index or an index of
  // an enclosing sum, or the loops have conditions).
  std::size_t divisor_level(const Node& b) const {
    const std::size_t nloops = t_.loops.size();
    if (!st_.divisoronce || !has_sum(&b) || !conds_.empty() || body_at_.size() != nloops + 1)
      return nloops;
    std::set<std::string> used;
    free_indices(&b, {}, used);
    std::size_t level = 0;
    for (const std::string& i : used) {
      std::size_t at = nloops + 1;
      for (std::size_t k = 0; k < nloops; ++k)
        if (lower(t_.loops[k].index) == i) at = k + 1;
      if (at > nloops) return nloops;
      level = std::max(level, at);
    }
    return level;
  }

  void collect_sets(const Node* n, std::set<std::int32_t>& sets) {
    if (!n) return;
    if (n->kind == 's') sets.insert(n->set);
    for (const Arg& a : n->args)
      if (a.fixedset > 0) sets.insert(a.fixedset);
    collect_sets(n->a.get(), sets);
    collect_sets(n->b.get(), sets);
    collect_sets(n->cond.get(), sets);
  }
  void collect_placed(const Node* n, std::set<std::pair<std::int32_t, std::int32_t>>& out) {
    if (!n) return;
    for (const Arg& a : n->args)
      if (a.fixed > 0 && !a.chain.empty()) out.insert({a.fixedset, a.fixed});
    collect_placed(n->a.get(), out);
    collect_placed(n->b.get(), out);
    collect_placed(n->cond.get(), out);
  }

  static std::string ref(const Node& n) { return strided_element(n); }
  std::string temp(const char* stem) { return std::string(stem) + std::to_string(++temps_); }
  static std::string real(const std::pair<std::string, bool>& v) { return v.second ? "static_cast<float>(" + v.first + ")" : v.first; }

  // The value of a node and whether it is a 4-byte integer; sums and guarded divisions are
  // worked out first, on lines of their own.
  std::pair<std::string, bool> emit(const Node& n) {
    switch (n.kind) {
      case 'n': return {float_literal(n.text), false};
      case 'r': return {ref(n), integer(n.coef)};
      case 'x': return {"static_cast<std::int32_t>(x_" + n.index + ")", true};
      case 'p': return {"(" + real(emit(*n.a)) + ")", false};
      case 'u': return {"(-" + real(emit(*n.a)) + ")", false};
      case 's': return {sum(n), false};
      default: break;
    }
    if (n.text == "/" && n.b->kind != 'n') return {division(n), false};
    const std::string a = real(emit(*n.a));
    const std::string b = real(emit(*n.b));
    return {"(" + a + " " + n.text + " " + b + ")", false};
  }

  // A comparison with a value that is not a number is false.
  std::string emit_cond(const Node& n) {
    if (n.kind == 'l') return "(" + emit_cond(*n.a) + " " + n.text + " " + emit_cond(*n.b) + ")";
    if (n.kind == '!') return "(!" + emit_cond(*n.a) + ")";
    auto a = emit(*n.a);
    auto b = emit(*n.b);
    // A whole number compared with an integer stays an integer comparison.
    if (a.second && n.b->kind == 'n' && n.b->text.find('.') == std::string::npos) b = {n.b->text, true};
    if (b.second && n.a->kind == 'n' && n.a->text.find('.') == std::string::npos) a = {n.a->text, true};
    const bool ints = a.second && b.second;
    const std::string x = ints ? a.first : real(a), y = ints ? b.first : real(b);
    if (n.text == "<>") return "(" + x + " < " + y + " || " + x + " > " + y + ")";
    return "(" + x + " " + (n.text == "=" ? "==" : n.text) + " " + y + ")";
  }

  // A running total from 0.0; a summand of several terms adds each term in turn. A count (the
  // sum of a whole number) runs in a 4-byte integer, through ovintop only outside plus or minus
  // 1,000,000,000, and is then taken as a real.
  std::string sum(const Node& n) {
    const bool count = n.a->kind == 'n' && n.a->text.find_first_not_of("0123456789") == std::string::npos;
    const std::string t = temp(count ? "count" : "sum");
    lines_.push_back(indent_ + (count ? "std::int32_t " + t + " = 0;" : "float " + t + " = 0.0f;"));
    lines_.push_back(indent_ + loop_head(n.index, n.set));
    const std::string outer = indent_;
    indent_ += "  ";
    if (n.cond) lines_.push_back(indent_ + "if (!" + emit_cond(*n.cond) + ") continue;");
    if (count) {
      lines_.push_back(indent_ + t + " = " + t + " >= -1000000000 && " + t + " <= 1000000000 ? " + t + " + " +
                       n.a->text + " : ovintop(\"+\", " + t + ", " + n.a->text + ");");
    } else {
      std::vector<std::pair<std::string, const Node*>> terms;
      flatten_terms(*n.a, "+", terms);
      for (const auto& [sign, node] : terms) {
        const std::string v = real(emit(*node));
        lines_.push_back(indent_ + t + " = " + t + " " + sign + " " + v + ";");
      }
    }
    indent_ = outer;
    lines_.push_back(indent_ + "}");
    return count ? "static_cast<float>(" + t + ")" : t;
  }

  // Whether a condition in force requires the divisor to be positive.
  bool positive(const std::string& den) {
    for (const Node* c : conds_)
      if (c->kind == 'c' && c->text == ">" && c->b->kind == 'n' && std::atof(c->b->text.c_str()) == 0.0 &&
          real(emit(*c->a)) == den)
        return true;
    return false;
  }

  // A division by a coefficient's value. [zd]: zero by zero takes zdzval and is counted, a
  // nonzero by zero is problem 4; [err]: every zero divisor is problem 2. A failing quotient is
  // 1.0 and only the first problem of the call is recorded.
  std::string division(const Node& n) {
    const int no = ++divisions_;
    const std::string num = temp("num"), den = temp("den"), q = temp("q");
    const std::string a = real(emit(*n.a));
    // A divisor that does not change in the inner loops is formed once, before them (and so
    // also when they have no elements).
    const std::size_t level = indent_ == std::string(4 + 2 * t_.loops.size(), ' ') ? divisor_level(*n.b)
                                                                                  : t_.loops.size();
    if (level < t_.loops.size()) {
      std::vector<std::string> inner;
      inner.swap(lines_);
      const std::string here = indent_;
      indent_ = std::string(4 + 2 * level, ' ');
      const std::string b = real(emit(*n.b));
      lines_.push_back(indent_ + "const float " + den + " = " + b + ";");
      indent_ = here;
      std::vector<std::string> hoisted;
      hoisted.swap(lines_);
      lines_.swap(inner);
      const std::size_t at = body_at_[level];
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), hoisted.begin(), hoisted.end());
      for (std::size_t k = level; k < body_at_.size(); ++k) body_at_[k] += hoisted.size();
    }
    const std::string b = level < t_.loops.size() ? den : real(emit(*n.b));
    if (level == t_.loops.size() && positive(b)) return "(" + a + " / " + b + ")";
    records_ = true;
    const bool constant = n.a->kind == 'n' && std::atof(n.a->text.c_str()) != 0.0;
    lines_.push_back(indent_ + "const float " + num + " = " + a + ";");
    if (level == t_.loops.size()) lines_.push_back(indent_ + "const float " + den + " = " + b + ";");
    lines_.push_back(indent_ + "float " + q + ";");
    guarded_quotient(lines_, indent_, num, den, q, mode_.zd && !constant);
    lines_.push_back(indent_ + "} else {");
    lines_.push_back(indent_ + "  " + q + " = 1.0f;");
    lines_.push_back(indent_ + "  if (ier == 0) {");
    std::int32_t k = 0;
    std::vector<std::string> recorded;  // a diagonal's repeated index is one index of the formula
    for (const Arg& arg : t_.lhs->args) {
      if (arg.fixed > 0) continue;
      if (std::find(recorded.begin(), recorded.end(), lower(arg.index)) != recorded.end()) continue;
      recorded.push_back(lower(arg.index));
      std::int32_t set = 0;
      for (const Quant& qq : t_.loops)
        if (lower(qq.index) == lower(arg.index)) set = qq.set;
      const std::string shown = static_cast<std::size_t>(k) < st_.errnames.size() ? st_.errnames[static_cast<std::size_t>(k)] : arg.index;
      const std::string at = "[" + str(k) + "]";
      lines_.push_back(indent_ + "    aritherror::errorindname" + at + " = pad(" + quoted(shown) + ", 12);");
      lines_.push_back(indent_ + "    aritherror::errorindval" + at + " = static_cast<std::int32_t>(x_" + arg.index + ");");
      lines_.push_back(indent_ + "    aritherror::errorindsetno" + at + " = " + str(set) + ";");
      ++k;
    }
    division_record(lines_, indent_ + "    ", k, mode_.first_only ? 1 : no, num, den, mode_.zd ? "4" : "2");
    lines_.push_back(indent_ + "  }");
    lines_.push_back(indent_ + "}");
    return q;
  }

  // An assertion fails where its relation does not hold (a NaN fails it).
  void assertion() {
    const std::string c = emit_cond(*t_.rhs);
    lines_.push_back(indent_ + "if (!" + c + ") {");
    std::string elems = "{", sets = "{";
    for (std::size_t k = 0; k < 7; ++k) {
      const bool used = k < t_.loops.size();
      elems += std::string(k ? ", " : "") + (used ? "static_cast<std::int32_t>(x_" + t_.loops[k].index + ")" : "0");
      sets += std::string(k ? ", " : "") + (used ? str(t_.loops[k].set) : "0");
    }
    lines_.push_back(indent_ + "  kgasf1(held, " + str(static_cast<std::int32_t>(t_.loops.size())) + ", \" \", std::array<std::int32_t, 7>" + elems +
                     "}, std::array<std::int32_t, 7>" + sets + "}, mmnst, elad, stelst, mmel, stel, errmes);");
    lines_.push_back(indent_ + "  if (failed(errmes)) return peret(me, errmes);");
    lines_.push_back(indent_ + "  held = 0;");
    lines_.push_back(indent_ + "}");
  }

  // The set formula writes a flag per element of the superset where the subset's map begins;
  // in the pass that places the maps it gives the map its start and the pool its room first.
  void set_formula(std::ostringstream& o, std::vector<Fault>& faults) {
    const Quant& q = t_.loops[0];
    std::int32_t map = 0;
    for (std::size_t k = 0; k < m_.subsets.size(); ++k)
      if (m_.subsets[k].small == st_.setformula && m_.subsets[k].big == q.set) map = static_cast<std::int32_t>(k + 1);
    if (map == 0) {
      faults.push_back({st_.line, "the set formula's set needs a subset of its superset"});
      return;
    }
    o << "    if ((PRELIM() != 0 || kgraveraz1_pass2() != 0) && kgtpsi_prelim() != 0) {\n";
    o << "      ssmpst(" << map << ") = kgtpsi_ssmp_used() + 1;\n";
    o << "      kgincp(kgtpsi_ssmp_used() + static_cast<std::int32_t>(z" << q.set << "), dvinc6::DSSMP, \"DSSMP\", errmes);\n";
    o << "      if (failed(errmes)) return peret(me, errmes);\n";
    o << "    }\n";
    indent_ = "      ";
    lines_.clear();
    const std::string c = emit_cond(*t_.rhs);
    o << "    " << loop_head(q.index, q.set) << "\n";
    for (const std::string& l : lines_) o << named_arrays(l, m_) << "\n";
    o << "      dvinc6::SSMP(ssmpst(" << map << ") + static_cast<std::int32_t>(x_" << q.index << ") - 1) = " << c << " ? 1 : 0;\n";
    o << "    }\n";
  }
};

// ---------------------------------------------------------------------------------------------
// Group routines.

// The record's fields under the names nolvar's group code knows them by.
std::string nolvar_group_fields() {
  return group_fields({{"ksirnd", "ntries"},
                       {"wtalls", "dws"},
                       {"npass", "lastpass"},
                       {"serkal", "sertab"},
                       {"firststep", "pass1calc1"},
                       {"laterstep", "notfirst"},
                       {"keeplastupd", "p54"}});
}

// The head of a group routine; a definition of a group with no statements leaves its
// arguments unused.
std::string group_signature(const std::string& name, bool definition, bool empty = false) {
  return group_head(name, definition && empty);
}

const char* kScrs =
    "kgscrs(\"kg\", 1, pass1calc1 != 0, 0, dowr != 0, notfirst != 0, axsun, rdun, wrun, dspun, 0,\n"
    "         lfnord, lfnowr, lffowr, numfl, rdfsno, wrfsno, dspwidth, dsplength, dspdecimals, put7rarg,\n"
    "         0, pass, lastpass, ksint, ntries, nsubint, 0, dws != 0, tertxoo, false,\n"
    "         dspnewpage != 0, dspallvalues != 0, dsponedrow != 0, dsppageno, dspused, textarg,\n"
    "         p54 != 0, work1, work2, errmes);";

// The handle's data of coefficient c, as its statement routines take it.
std::string data_of(const Model& m, std::int32_t c) {
  const Coef& co = m.coefs[static_cast<std::size_t>(c - 1)];
  return "nolvar_storage::coefficient(" + str(c) + ")." + (co.type == 'i' || co.mapdom > 0 ? "ints" : "real");
}

}  // namespace

std::vector<std::pair<std::string, std::string>> generate_catalogue_code(const Model& m, std::vector<Fault>& faults) {
  std::vector<std::pair<std::string, std::string>> files;
  const std::string prog = lower(m.program);
  const std::string ns = prog + "_model";
  const std::string includes =
      "#include <algorithm>\n#include <array>\n#include <cstdint>\n#include <span>\n#include <string>\n"
      "#include <string_view>\n\n"
      "#include \"headerarray/sizes_skipping.h\"\n#include \"messages/arithmetic.h\"\n"
      "#include \"messages/lines.h\"\n#include \"messages/status.h\"\n#include \"messages/traceback.h\"\n"
      "#include \"nolvar_storage.h\"\n"
      "#include \"statements/action_records.h\"\n#include \"statements/arith_report.h\"\n"
      "#include \"statements/assertions.h\"\n#include \"statements/mappings.h\"\n"
      "#include \"statements/range_check.h\"\n#include \"statements/sets.h\"\n"
      "#include \"statements/statement_reports.h\"\n#include \"statements/subsets.h\"\n"
      "#include \"tables/coefficient_tables.h\"\n#include \"tables/pool_growth.h\"\n"
      "#include \"tables/run_records.h\"\n#include \"tables/set_tables.h\"\n"
      "#include \"tables/simulation_modules.h\"\n"
      "#include \"tables/statement_tables.h\"\n#include \"tables/variable_tables.h\"\n"
      "#include \"utilities/fixed_text.h\"\n#include \"utilities/numbers.h\"\n";
  std::ostringstream sr, decl, gr, gh;
  sr << "// Generated by modelgen from " << prog << ".model: one statement routine per formula, set\n"
     << "// formula and assertion.\n" << includes << "#include \"" << prog << "_statements.h\"\n\n";
  decl << "// Generated by modelgen from " << prog << ".model: the statement routines.\n#pragma once\n\n"
       << "#include <array>\n#include <cstdint>\n#include <string>\n\n#include \"program/statement_group.h\"\n#include \"tables/table_array.h\"\n\n";
  gr << "// Generated by modelgen from " << prog << ".model: the reads-and-formulas groups.\n" << includes
     << "#include \"" << prog << "_statements.h\"\n#include \"" << prog << "_groups.h\"\n\n";

  // Where each set is worked out: the position of its set statement in the body.
  const std::vector<std::size_t>& body = m.phases.front().statements;
  std::vector<std::size_t> worked(m.sets.size() + 1, SIZE_MAX);
  for (std::size_t idx : body)
    if (m.statements[idx].kind == "st" && m.statements[idx].object > 0 &&
        worked[static_cast<std::size_t>(m.statements[idx].object)] == SIZE_MAX)
      worked[static_cast<std::size_t>(m.statements[idx].object)] = idx;
  // A coefficient is allocated after the set statement of the last of its sets to be worked out;
  // one over a set no statement works out yet is left to the group that will.
  std::vector<std::size_t> alloc_at(m.coefs.size(), SIZE_MAX);
  for (std::size_t k = 0; k < m.coefs.size(); ++k) {
    std::size_t at = 0;
    for (std::int32_t s : m.coefs[k].sets) at = std::max(at, worked[static_cast<std::size_t>(s)]);
    alloc_at[k] = m.coefs[k].sets.empty() ? SIZE_MAX - 1 : at;
  }
  auto allocations = [&](std::ostringstream& o, std::size_t where) {
    bool any = false;
    for (std::size_t k = 0; k < m.coefs.size(); ++k) {
      if (alloc_at[k] != where) continue;
      if (!any) o << "  if (PRELIM() != 0) {\n";
      any = true;
      o << "    " << prog << "_c5::ssal1c(1, 1, " << k + 1 << ", dvinc5::MMNST, dvinc5::SSZ, errmes);  // "
        << m.coefs[k].name << "\n";
      o << "    if (failed(errmes)) return peret(me, errmes);\n";
    }
    if (any) o << "  }\n";
  };

  DivisionMode mode;
  std::int32_t nroutine = 0;
  for (std::size_t g = 0; g < m.groups.size(); ++g) {
    const std::string gname = "m" + five(static_cast<std::int32_t>(g + 1));
    const std::size_t first = m.groups[g].first;
    const std::size_t last = g + 1 < m.groups.size() ? m.groups[g + 1].first : m.statements.size();
    mode.first_only = m.groups[g].first_division;
    std::ostringstream o;
    o << group_signature(gname, true) << " {\n" << nolvar_group_fields();
    o << "  [[maybe_unused]] constexpr std::string_view me = " << quoted(upper(gname)) << ";\n";
    if (first == last) o << "  static_cast<void>(errmes);  // a group with no statements yet\n";
    o << "  [[maybe_unused]] std::int32_t setno = 0, work2 = 0;\n";
    o << "  [[maybe_unused]] bool work1 = false;\n";
    if (g == 0) allocations(o, SIZE_MAX - 1);
    // The range checks a statement carries outside the statement list come right after it.
    for (const auto& [idx, piece] : body_pieces(m, body)) {
      if (idx < first || idx >= last) continue;
      const Statement& st = *piece;
      const bool computed = st.kind == "fm" || st.kind == "as";
      if (st.kind == "fm" && st.condensation) {
        // A formula introduced during condensation: its own frame, called straight from the group.
        const CondensationCode r = condensation_routine(m, st, ++nroutine, faults);
        sr << r.definition << "\n";
        decl << r.declaration;
        o << condensation_step(m, st, r, [&](std::int32_t c) { return data_of(m, c); });
      } else if (computed) {
        const char kind = st.kind == "as" ? 'a' : st.setformula > 0 ? 's' : 'f';
        std::string bad;
        FormulaParser p(m, st.text, bad, {.conditions = true});
        Tree t = p.run(kind);
        if (!bad.empty()) {
          faults.push_back({st.line, "code cannot be generated for this statement: " + bad});
          continue;
        }
        if (st.kal == 0) faults.push_back({st.line, "a computed statement of a program with code needs kal="});
        Routine r(m, st, t, ++nroutine, kind, mode);
        r.survey_all();
        sr << r.definition(faults) << "\n";
        decl << r.signature() << ";\n";
        std::ostringstream call;
        call << r.name() << "(";
        call << statement_args_call("dvinc5::DOIG(" + str(st.number) + ")") << ", ";
        for (std::int32_t a : r.arrays) call << data_of(m, a) << ", ";
        if (r.divides) call << "dvinc1::zdzval, dvinc1::ndzval, ";
        call << "errmes);";
        const std::string doig = "dvinc5::DOIG(" + str(st.number) + ")";
        o << "  // statement " << st.number << "\n";
        std::string in = "  ";
        if (kind == 'a') {
          // Assertions are checked in the preliminary and the first pass only.
          o << "  if (PRELIM() != 0 || fstpas != 0) {\n";
          o << "    if (dvinc1::ECHO1 != 0 && " << doig << " == \"y\") {\n";
          o << "      ovto1(R\"( Assertion at line number %i)\", \"\", " << st.kal << ", errmes);\n";
          o << "      if (failed(errmes)) return peret(me, errmes);\n    }\n";
          o << "  }\n";
          o << "  if ((PRELIM() == 0 && fstpas == 0) || " << doig << " == \"n\") {\n";
          o << "    skarb(axsun, 1, \"    \", ovbas1::tfilpb, errmes);\n";
          o << "  } else {\n    " << call.str() << "\n  }\n";
          o << "  if (failed(errmes)) return peret(me, errmes);\n";
          continue;
        }
        if (st.firstpass) {
          // A first-pass formula keeps its values after the first pass.
          o << "  if (PRELIM() == 0 && fstpas == 0) {\n";
          o << "    skarb(axsun, 1, \"    \", ovbas1::tfilpb, errmes);\n";
          o << "    if (failed(errmes)) return peret(me, errmes);\n";
          o << "  } else {\n";
          in = "    ";
        }
        const std::string what = kind == 's' ? m.sets[static_cast<std::size_t>(st.setformula - 1)].name
                                             : m.coefs[static_cast<std::size_t>(t.lhs->coef - 1)].name;
        formula_call(o, in, kind == 's' ? "set " : "", what, doig, call.str());
        if (st.firstpass) o << "  }\n";
      } else if (st.kind == "st") {
        set_statement(o, m, st, "sertab");
        if (worked[static_cast<std::size_t>(st.object)] == idx) allocations(o, idx);
      } else if (st.kind == "ss") {
        subset_statement(o, m, st);
      } else if (st.kind == "rd" || st.kind == "wr" || st.kind == "wm" || st.kind == "ds") {
        o << "  // statement " << st.number << ": " << st.kind << " "
          << (st.object > 0 && !st.variable ? m.coefs[static_cast<std::size_t>(st.object - 1)].name : std::string()) << "\n";
        o << "  " << kScrs << "\n";
        o << "  if (failed(errmes)) return peret(me, errmes);\n";
      } else if (st.kind == "zd") {
        if (st.when == 'n') {
          if (!st.constant.empty()) faults.push_back({st.line, "this program's formulas take no nonzero-by-zero default"});
          continue;
        }
        mode.zd = !(st.constant.empty() && st.csrig.empty());
        if (!mode.zd) continue;
        char* end = nullptr;
        static_cast<void>(std::strtof(st.constant.c_str(), &end));
        if (end == st.constant.c_str() || *end != '\0') {
          faults.push_back({st.line, "the generated code sets the zero-by-zero default to a number only"});
          continue;
        }
        zero_by_zero_default(o, st, float_literal(st.constant));
      } else if (st.kind == "nu" && st.step == "mapping-read") {
        const Coef& co = m.coefs[static_cast<std::size_t>(st.object - 1)];
        const std::string dom = m.sets[static_cast<std::size_t>(co.mapdom - 1)].name;
        const std::string cod = m.sets[static_cast<std::size_t>(co.mapcod - 1)].name;
        o << "  // statement " << st.number << ": mapping " << co.name << " read from its file\n";
        o << "  if (PRELIM() != 0 || fstpas != 0) {\n";
        o << "    const StorageDescriptor& h = nolvar_storage::coefficient(" << st.object << ");\n";
        o << "    const std::int32_t length = h.rank > 0 ? static_cast<std::int32_t>(h.upper[0] - h.lower[0] + 1) : 0;\n";
        o << "    kgrmpe(" << st.file << ", " << quoted(st.header) << ", dvinc5::SSZ(" << co.mapdom << "), dvinc5::SSZ(" << co.mapcod
          << "), dvinc5::SSZ(" << co.mapdom << "),\n"
          << "           pad(" << quoted(co.name) << ", 12), pad(" << quoted(dom) << ", 12), pad(" << quoted(cod) << ", 12), length,\n"
          << "           std::span<std::int32_t>(h.ints, static_cast<std::size_t>(std::max(length, 0))), 1, dvinc3::MMEL,\n"
          << "           dvinc3::STEL, dvinc5::ELAD(" << co.mapcod << "), dvinc5::ELAD(" << co.mapdom << "), 0, {1, 1, 1, 1, 1, 1},\n"
          << "           std::string(12, ' '), ' ', \" \", dvinc6::DSSMP, dvinc6::SSMP, dvinc5::MMNSS, dvinc5::SSMPST,\n"
          << "           dvinc5::SSIOS, rdun, lfnord, rdfsno, dvinc5::MMNFL, dvinc5::AFN, dvinc5::AFS, errmes);\n";
        o << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
      } else if (st.kind == "nu" && st.step == "mapping-check") {
        const Coef& co = m.coefs[static_cast<std::size_t>(st.object - 1)];
        const std::string dom = m.sets[static_cast<std::size_t>(co.mapdom - 1)].name;
        const std::string cod = m.sets[static_cast<std::size_t>(co.mapcod - 1)].name;
        o << "  // statement " << st.number << ": the values of mapping " << co.name << " checked and kept\n";
        o << "  if (PRELIM() != 0 || fstpas != 0) {\n";
        o << "    const StorageDescriptor& h = nolvar_storage::coefficient(" << st.object << ");\n";
        o << "    const std::int32_t length = h.rank > 0 ? static_cast<std::int32_t>(h.upper[0] - h.lower[0] + 1) : 0;\n";
        o << "    kgchmr(true, pad(" << quoted(co.name) << ", 12), " << co.mapdom << ", " << co.mapcod
          << ", dvinc5::MMNST, dvinc5::SSZ, 0,\n"
          << "           std::span<const std::int32_t>(h.ints, static_cast<std::size_t>(std::max(length, 0))), 1, '?',\n"
          << "           pad(" << quoted(dom) << ", 12), pad(" << quoted(cod) << ", 12), dvinc3::MMEL, dvinc3::STEL,\n"
          << "           dvinc5::ELAD(" << co.mapcod << ") - 1, errmes);\n";
        o << "    if (failed(errmes)) return peret(me, errmes);\n";
        o << "    kgrsmv(" << st.object << ", " << co.mapdom << ", dvinc5::MMNST, dvinc5::SSZ, dvinc1::MMNCS, smvlst0::SMVLST, errmes);\n";
        o << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
      } else if (st.kind == "cv") {
        o << "  // statement " << st.number << ": range check of " << m.coefs[static_cast<std::size_t>(st.object - 1)].name << "\n";
        o << "  {\n"
          << "    const StorageDescriptor& h = nolvar_storage::coefficient(" << st.object << ");\n"
          << "    std::int64_t length = h.rank > 0 ? 1 : 0;\n"
          << "    for (std::int32_t d = 0; d < h.rank; ++d) length *= std::max<std::int64_t>(0, h.upper[static_cast<std::size_t>(d)] - h.lower[static_cast<std::size_t>(d)] + 1);\n";
        range_run_state(o, "ntries");
        o << "    kgpcuv(\"kg\", run, axsun, std::span<const float>(h.real, static_cast<std::size_t>(length)), 1, inrange, rtsiok, errmes);\n"
          << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
      } else if (st.kind != "nu" && st.kind != "tr") {
        faults.push_back({st.line, "no code is generated for a statement of kind " + st.kind});
      }
    }
    o << "}\n\n";
    gr << o.str();
  }
  // The table the main program calls: every reads-and-formulas group in order, those the
  // description does not have yet marked as missing; they return at once.
  const std::int32_t total = std::max<std::int32_t>(m.reads_groups, static_cast<std::int32_t>(m.groups.size()));
  gh << "// Generated by modelgen from " << prog << ".model: the reads-and-formulas groups and their table"
     << (m.equation_groups.empty() ? "" : ", the\n// equation groups and theirs") << ".\n"
     << "#pragma once\n\n#include <array>\n#include <cstdint>\n#include <string>\n\n#include \"program/statement_group.h\"\n"
     << (m.equation_groups.empty() ? "\n" : "#include \"tables/table_array.h\"\n#include \"utilities/array.h\"\n\n")
     << "// The " << total << " reads-and-formulas group routines in model order.\n";
  for (std::int32_t g = 1; g <= total; ++g) gh << group_signature("m" + five(g), false) << ";\n";
  gh << "\nnamespace " << ns << " {\nusing ReadsGroupRoutine = decltype(m00001);\n"
     << "struct ReadsGroupEntry {\n  ReadsGroupRoutine* routine;\n  bool written;  // false: not yet in the description; returns at once\n};\n"
     << "extern const std::array<ReadsGroupEntry, " << total << "> reads_groups;\n}  // namespace " << ns << "\n";
  // The equation groups follow the reads groups, one source each.
  std::string equation_decl;
  const auto equations = generate_equation_groups(m, equation_decl, faults);
  gh << equation_decl;
  for (std::int32_t g = static_cast<std::int32_t>(m.groups.size()) + 1; g <= total; ++g)
    gr << group_signature("m" + five(g), true, true) << " {}\n\n";
  gr << "namespace " << ns << " {\nconst std::array<ReadsGroupEntry, " << total << "> reads_groups = {{\n";
  for (std::int32_t g = 1; g <= total; ++g)
    gr << "    {&m" << five(g) << ", " << (g <= static_cast<std::int32_t>(m.groups.size()) ? "true" : "false") << "},\n";
  gr << "}};\n}  // namespace " << ns << "\n";
  decl << "\nnamespace " << ns << " {\ninline constexpr std::int32_t nroutine = " << nroutine << ";\n}  // namespace " << ns << "\n";
  // The backsolve and update groups follow the equation groups; their routines follow the formulas'.
  SolutionFrame frame;
  frame.catalogue = true;
  frame.include = prog + "_storage.h";
  frame.group_fields = nolvar_group_fields;
  frame.group_signature = [](const std::string& name) { return group_signature(name, true); };
  frame.npass = "lastpass";
  frame.ksirnd = "ntries";
  frame.laterstep = "notfirst";
  frame.keeplastupd = "p54";
  std::string solution_decl;
  const auto solution = generate_solution_code(m, total + 1, nroutine + 1, solution_decl, faults, frame);
  if (!solution_decl.empty()) decl << "\n" << solution_decl;
  files.push_back({prog + "_statements.h", decl.str()});
  files.push_back({prog + "_statements.cpp", sr.str()});
  files.push_back({prog + "_groups.h", gh.str()});
  files.push_back({prog + "_groups.cpp", gr.str()});
  files.insert(files.end(), equations.begin(), equations.end());
  files.insert(files.end(), solution.begin(), solution.end());
  return files;
}

}  // namespace modelgen
