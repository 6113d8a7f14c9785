// The lines every statement routine writer shares (formulas, condensation formulas, backsolves,
// updates, the catalogue frame's statements): the head and the records of the action, the set
// sizes and strides, the loops, element references, the running totals' terms and the report
// of a failed division. What differs between the writers is a parameter.
#pragma once

#include <cctype>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model.h"
#include "code_text.h"

namespace modelgen {

// The fields of program_groups::StatementArgs, the record every statement routine takes first.
struct StatementField {
  const char* type;
  const char* name;
};
inline constexpr StatementField kStatementFields[] = {
    {"std::int32_t", "echo1"},    {"std::int32_t", "mmnst"},
    {"TableArray<std::int32_t>", "ssz"}, {"TableArray<std::int32_t>", "elad"},
    {"TableArray<std::string>", "stelst"}, {"std::int32_t", "mmel"},
    {"TableArray<std::string>", "stel"}, {"TableArray<std::int32_t>", "ssmpst"},
    {"std::int32_t", "axsun"},    {"std::string", "doig"}};
inline constexpr const char* kStatementArgs = "const program_groups::StatementArgs& args";

// What a group passes for the record, for the statement whose DOIG entry is doig.
inline std::string statement_args_call(const std::string& doig) {
  return "program_groups::statement_args(axsun, " + doig + ")";
}

// The fields of program_groups::SolutionArgs, the record every backsolve and update routine
// takes first, and of program_groups::UpdateArgs, the one an update routine takes after its arrays.
inline constexpr StatementField kSolutionFields[] = {
    {"std::int32_t", "mmnss"},  {"TableArray<std::int32_t>", "ssios"},
    {"std::int32_t", "echo1"},  {"std::int32_t", "mmnst"},
    {"TableArray<std::int32_t>", "ssz"}, {"TableArray<std::int32_t>", "stist"},
    {"TableArray<std::int32_t>", "ssmpst"}, {"std::int32_t", "dssmp"},
    {"TableArray<std::int32_t>", "ssmp"}, {"std::int32_t", "axsun"}};
inline constexpr const char* kSolutionArgs = "const program_groups::SolutionArgs& args";
inline constexpr StatementField kUpdateFields[] = {
    {"std::string", "method"}, {"std::int32_t", "dwkun"},  {"std::int32_t", "kstep"},
    {"std::int32_t", "nstep"}, {"std::int32_t", "mmncs"},
    {"TableArray<std::int32_t>", "dwkpos"}};
inline constexpr const char* kUpdateArgs = "const program_groups::UpdateArgs& update";

// A routine's definition (from routine_head on) with the fields of the record `record` that the
// body uses named after the traceback name.
template <std::size_t N>
std::string with_fields(std::string routine, const StatementField (&record_fields)[N],
                        const std::string& record) {
  const std::string me = "  constexpr std::string_view me = ";
  std::size_t at = routine.find(me);
  if (at == std::string::npos) return routine;
  at = routine.find('\n', at) + 1;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  std::string fields;
  for (const StatementField& f : record_fields) {
    const std::string name = f.name;
    bool used = false;
    for (std::size_t k = routine.find(name, at); k != std::string::npos && !used; k = routine.find(name, k + 1))
      used = !word(routine[k - 1]) && routine[k - 1] != '.' && routine[k - 1] != ':' &&
             (k + name.size() >= routine.size() || !word(routine[k + name.size()]));
    if (used) fields += std::string("  ") + f.type + "& " + name + " = " + record + "." + name + ";\n";
  }
  return routine.insert(at, fields);
}

// A statement routine's definition with the fields of its record that the body uses named.
inline std::string with_statement_fields(std::string routine) {
  return with_fields(std::move(routine), kStatementFields, "args");
}

// The statement's text as a comment, then the routine's head and its traceback name.
inline void routine_head(std::ostream& o, const std::string& text, const std::string& signature,
                         const std::string& name) {
  o << "// " << text.substr(std::min(text.size(), text.find_first_not_of(' '))) << "\n";
  o << signature << " {\n";
  o << "  constexpr std::string_view me = " << quoted(upper(name)) << ";\n";
}

// The action an arithmetic problem is reported against, then the check before it starts.
inline void action_records(std::ostream& o, const std::string& action, const std::string& where,
                           std::int32_t number, const std::string& igtp) {
  o << "  aritherror::currentaction = pad(" << quoted(action) << ", 120);\n";
  o << "  aritherror::currentaction2 = pad(" << quoted(where) << ", 120);\n";
  o << "  aritherror::currentigno = " << number << ";\n";
  o << "  aritherror::currentigtp = " << quoted(igtp) << ";\n";
  o << "  ovaprw(" << quoted(" before calculating " + action) << ", " << quoted(where) << ", errmes);\n";
  o << "  if (failed(errmes)) return peret(me, errmes);\n";
}

// The size of each set, read once; a size below 0 runs no loop.
inline void set_sizes(std::ostream& o, const std::set<std::int32_t>& sets, const std::string& indent) {
  for (std::int32_t s : sets)
    o << indent << "[[maybe_unused]] const std::int64_t z" << s << " = std::max<std::int32_t>(ssz(" << s << "), 0);\n";
}

// The stride of each dimension after the first of each array (c00012_s2, ...), first index fastest.
inline void strides(std::ostream& o, const Model& m, const std::vector<std::int32_t>& arrays, bool maybe_unused) {
  for (std::int32_t c : arrays) {
    const auto& cs = m.coefs[static_cast<std::size_t>(c - 1)].sets;
    for (std::size_t k = 1; k < cs.size(); ++k) {
      o << "    " << (maybe_unused ? "[[maybe_unused]] " : "") << "const std::int64_t " << cname(c) << "_s" << k + 1 << " = ";
      if (k == 1) o << "z" << cs[0];
      else o << cname(c) << "_s" << k << " * z" << cs[k - 1];
      o << ";\n";
    }
  }
}

// The loop of an index over its set.
inline std::string loop_head(const std::string& index, std::int32_t set) {
  return "for (std::int64_t x_" + index + " = 1; x_" + index + " <= z" + std::to_string(set) + "; ++x_" + index + ") {";
}
// A loop per quantifier, each one deeper; the indent inside them all.
template <class Quant>
std::string open_loops(std::vector<std::string>& lines, const std::vector<Quant>& loops, std::string indent) {
  for (const Quant& q : loops) {
    lines.push_back(indent + loop_head(q.index, q.set));
    indent += "  ";
  }
  return indent;
}
// Closes what open_loops opened; indent is the one it returned.
template <class Quant>
void close_loops(std::vector<std::string>& lines, const std::vector<Quant>& loops, std::string indent) {
  for (std::size_t k = loops.size(); k > 0; --k) {
    indent.resize(indent.size() - 2);
    lines.push_back(indent + "}");
  }
}

// The sets summed over in a tree of nodes with kind, set, a and b.
template <class Node>
void collect_sum_sets(const Node& n, std::set<std::int32_t>& sets) {
  if (n.kind == 's') sets.insert(n.set);
  if (n.a) collect_sum_sets(*n.a, sets);
  if (n.b) collect_sum_sets(*n.b, sets);
}

// The sets of the subsets whose element an argument places through their maps ("EBL":m23).
template <class Node>
void collect_placed(const Node& n, std::set<std::int32_t>& sets) {
  for (const auto& a : n.args)
    if (a.fixed > 0 && !a.chain.empty()) sets.insert(a.fixedset);
  if (n.a) collect_placed(*n.a, sets);
  if (n.b) collect_placed(*n.b, sets);
}
// An empty subset has no entry of its own in the map pool: an element placed through its map
// would read another subset's entry, so the run stops instead.
inline void placed_guards(std::ostream& o, const Model& m, const std::set<std::int32_t>& placed, const std::string& indent) {
  for (std::int32_t s : placed)
    o << indent << "if (std::max<std::int32_t>(ssz(" << s << "), 0) < 1) return raise_error(me, "
      << quoted("E-Set " + m.sets[static_cast<std::size_t>(s - 1)].name + " is empty: its element has no place") << ", errmes);\n";
}

// A line of generated code with the names of the arrays whose elements it uses in a comment
// after it: c00044 and u00044 (coefficient 44 and its update array), v00012 (variable 12), k44
// (a submatrix routine's view of coefficient 44).
inline std::string named_arrays(const std::string& line, const Model& m) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::string names;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if ((c != 'c' && c != 'u' && c != 'v' && c != 'k') || (i > 0 && word(line[i - 1]))) continue;
    std::size_t j = i + 1;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
    if (j == i + 1 || j - i > 7 || (c != 'k' && j - i != 6) || j >= line.size() || line[j] != '[') continue;
    const std::size_t n = static_cast<std::size_t>(std::stoi(line.substr(i + 1, j - i - 1)));
    const bool variable = c == 'v';
    if (n < 1 || n > (variable ? m.vars.size() : m.coefs.size())) continue;
    const std::string entry = line.substr(i, j - i) + " " + (variable ? m.vars[n - 1].name : m.coefs[n - 1].name);
    if (names.find(entry) == std::string::npos) names += (names.empty() ? "" : ", ") + entry;
  }
  return names.empty() ? line : line + "  // " + names;
}

// A number as a single-precision literal.
inline std::string float_literal(const std::string& text) {
  return text.find('.') == std::string::npos ? text + ".0f" : text + "f";
}

// A position carried through a chain of subset maps, first first; ssmp names the map pool.
inline std::string through_maps(std::string p, const std::vector<std::int32_t>& chain, const std::string& ssmp) {
  for (std::int32_t map : chain) p = ssmp + "(ssmpst(" + std::to_string(map) + ") + " + p + " - 1)";
  return p;
}
// The position of an argument (a fixed element or an index, through its maps) in its place's set.
template <class Arg>
std::string mapped_position(const Arg& a, const std::string& ssmp) {
  return through_maps(a.fixed > 0 ? std::to_string(a.fixed) : "x_" + a.index, a.chain, ssmp);
}
// An element of a coefficient's array through the strides strides() writes.
template <class Node>
std::string strided_element(const Node& n) {
  std::string off;
  for (std::size_t k = 0; k < n.args.size(); ++k) {
    const std::string p = "(" + mapped_position(n.args[k], "dvinc6::SSMP") + " - 1)";
    if (k > 0) off += " + ";
    off += k == 0 ? p : p + " * " + cname(n.coef) + "_s" + std::to_string(k + 1);
  }
  return cname(n.coef) + "[" + (off.empty() ? "0" : off) + "]";
}

// The terms of a summand of sums and differences, each with its sign, in order.
template <class Node>
void flatten_terms(const Node& n, const std::string& sign, std::vector<std::pair<std::string, const Node*>>& out) {
  if (n.kind == 'b' && (n.text == "+" || n.text == "-")) {
    flatten_terms(*n.a, sign, out);
    out.push_back({sign == "+" ? n.text : (n.text == "+" ? "-" : "+"), n.b.get()});
    return;
  }
  out.push_back({sign, &n});
}

// The quotient of a guarded division: num / den where den is not zero and, with a zero-by-zero
// default, zdzval (counted) where both are zero. The caller writes what a nonzero by zero gives.
inline void guarded_quotient(std::vector<std::string>& lines, const std::string& indent, const std::string& num,
                             const std::string& den, const std::string& q, bool zero_by_zero) {
  lines.push_back(indent + "if (" + den + " != 0.0f) {");
  lines.push_back(indent + "  " + q + " = " + num + " / " + den + ";");
  if (zero_by_zero) {
    lines.push_back(indent + "} else if (" + num + " == 0.0f) {");
    lines.push_back(indent + "  " + q + " = zdzval;");
    lines.push_back(indent + "  ++n00;");
  }
}
// The end of the record of a failed division: how many indices are active, the division's
// number, its operands and the problem code.
inline void division_record(std::vector<std::string>& lines, const std::string& indent, std::int32_t active,
                            std::int32_t division, const std::string& num, const std::string& den, const char* ier) {
  lines.push_back(indent + "aritherror::numactiveind = " + std::to_string(active) + ";");
  lines.push_back(indent + "aritherror::errordivno = " + std::to_string(division) + ";");
  lines.push_back(indent + "aritherror::errorrval1 = " + num + ";");
  lines.push_back(indent + "aritherror::errorrval2 = " + den + ";");
  lines.push_back(indent + "ier = " + ier + ";");
}

// The report of the zero divisors counted (echoed runs only).
inline void zero_divisor_report(std::ostream& o) {
  o << "    if (echo1 != 0 && ier == 0) {\n";
  o << "      kledz(n00, zdzval, nx0, ndzval, \"fm\", errmes);\n";
  o << "      if (failed(errmes)) return peret(me, errmes);\n";
  o << "    }\n";
}
// An arithmetic problem recorded in the loops ends the routine.
inline void problem_exit(std::ostream& o, const std::string& indent) {
  o << indent << "if (ier != 0) {\n";
  o << indent << "  kgier(ier, axsun, errmes);\n";
  o << indent << "  return peret(me, errmes);\n";
  o << indent << "}\n";
}
// The check after the calculation.
inline void after_action(std::ostream& o, const std::string& indent, const std::string& action, const std::string& where) {
  o << indent << "ovaprw2(1, axsun, 0, 0, " << quoted(" while calculating " + action) << ", " << quoted(where)
    << ", errmes);\n";
  o << indent << "if (failed(errmes)) return peret(me, errmes);\n";
}
// The statement's token cells passed over once it is done.
inline void pass_token_cells(std::ostream& o) {
  o << "  skarb(axsun, 1, \"    \", ovbas1::tfilpb, errmes);\n";
  o << "  if (failed(errmes)) return peret(me, errmes);\n";
}

}  // namespace modelgen
