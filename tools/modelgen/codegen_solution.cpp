// The generated code that runs after the solve of a pass: the backsolve routines with their group
// (phase BBSL) and the update routines with theirs (phase BUPD). A backsolve computes a
// substituted variable from the step's solution; an update computes the change of a coefficient
// over the step and kguda turns it into the updated values in the coefficient's update array.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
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


using Arg = FormulaArg;
using Node = FormulaNode;
using Quant = FormulaQuant;
using Tree = FormulaTree;
// Backsolves and updates read the step's solution and may apply mappings to their indices.
const FormulaGrammar kGrammar{.variables = true, .mappings = true, .what = "statement"};



// The name of an array as a routine argument: c00001 for a coefficient, v00001 for a variable,
// u00001 for a coefficient's update array.
std::string array_name(char kind, std::int32_t number) {
  // Coefficient nodes carry kind 'r', but their arrays are named with c, so only that letter is
  // replaced. Kinds 'v' and 'u' go through unchanged.
  return std::string(1, kind == 'r' ? 'c' : kind) + five(number);
}

// The name of the coefficient an update statement gives values to: the name after its quantifiers.
std::string update_target(const std::string& text) {
  // Works on the raw text without the parser, so that a neighbouring statement can be compared
  // before it has been parsed itself. For "(all,i,IND) X(i) = p(i);" it steps over the
  // parenthesised quantifier and returns X.
  std::size_t at = 0;
  // The cast to unsigned char is needed because isspace is undefined for negative char values.
  auto skip = [&] { while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at; };
  // Each turn drops one parenthesised group and the blanks after it. A group ends at the first
  // closing parenthesis, so a quantifier with parentheses nested inside it would be cut short.
  for (skip(); at < text.size() && text[at] == '('; skip()) {
    const std::size_t close = text.find(')', at);
    // An unclosed quantifier gives the empty name; the parser is what reports a malformed
    // statement.
    if (close == std::string::npos) return "";
    at = close + 1;
  }
  std::size_t end = at;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
  return text.substr(at, end - at);
}

// A variable's values and an update array as the group passes them.
std::string variable_array(const std::string& prog, const SolutionFrame& frame, std::int32_t v) {
  // The two storage forms differ in how the address is obtained, but both yield the float pointer
  // that the routine's argument list and the missing() check expect.
  return frame.catalogue ? prog + "_storage::variable(" + std::to_string(v) + ").real"
                         : prog + "_storage::variable_values(" + std::to_string(v) + ")";
}
std::string update_array(const std::string& prog, const SolutionFrame& frame, std::int32_t c) {
  return frame.catalogue ? prog + "_storage::update(" + std::to_string(c) + ").real"
                         : prog + "_storage::update_values(" + std::to_string(c) + ")";
}

// One backsolve or update statement as a routine: its arrays in argument order (coefficients,
// then variables, each ascending; an update's change array last), its loops and its formula.
class Routine {
 public:
  // Both sides are surveyed, so an update's own coefficient is among coefs_ (its current values
  // are read) and a backsolve's variable is among vars_ (its values are written). The model,
  // statement, tree and frame are held by reference and must outlive the routine.
  Routine(const Model& m, const Statement& st, const Tree& t, std::int32_t number, bool update,
          const SolutionFrame& frame)
      : m_(m), st_(st), t_(t), number_(number), update_(update), frame_(frame) {
    survey(*t.lhs);
    survey(*t.rhs);
    // Ascending order is what signature() and call() both rely on: they walk the same vectors, so
    // the parameters and the arguments agree in position.
    std::sort(coefs_.begin(), coefs_.end());
    std::sort(vars_.begin(), vars_.end());
  }

  // The routine's name, which its traceback gives; a later part of a routine that carries two
  // statements of one coefficient has a function of its own under the same name.
  std::string name() const { return "s" + five(number_); }
  // The first part has no suffix and the second gets 'b', since 'a' + 2 - 1 is 'b'. Three parts of
  // routine 12 are thus s00012, s00012b and s00012c. The suffix is a single letter, which bounds
  // the number of parts.
  std::string function() const { return name() + (part_ > 1 ? std::string(1, static_cast<char>('a' + part_ - 1)) : ""); }
  void set_part(std::int32_t k) { part_ = k; }
  const Node& lhs() const { return *t_.lhs; }
  bool update() const { return update_; }
  const std::vector<std::int32_t>& coefs() const { return coefs_; }
  const std::vector<std::int32_t>& vars() const { return vars_; }
  // Numbers in the tree count from 1, hence the subtraction. The lhs number refers to coefficients
  // for an update and to variables for a backsolve.
  std::string target_name() const {
    return update_ ? m_.coefs[static_cast<std::size_t>(lhs().coef - 1)].name
                   : m_.vars[static_cast<std::size_t>(lhs().coef - 1)].name;
  }

  // The record first, then the arrays in argument order; an update's own record after its arrays.
  std::string signature(bool definition = false) const {
    // The definition flag adds nothing but the [[maybe_unused]] mark, so the declaration and the
    // definition stay the same function type.
    std::ostringstream o;
    o << "void " << function() << "(" << kSolutionArgs << ", ";
    for (std::int32_t c : coefs_) o << (is_mapping(c) ? "std::int32_t* " : "float* ") << array_name('r', c) << ", ";
    for (std::int32_t v : vars_) o << "float* " << array_name('v', v) << ", ";
    if (update_)
      // Only the part that applies the changes uses the update's own record.
      o << "float* " << array_name('u', lhs().coef) << ", " << (definition && !apply ? "[[maybe_unused]] " : "")
        << kUpdateArgs << ", ";
    o << "std::string& errmes)";
    return o.str();
  }

  // The call of the routine from its group.
  std::string call(const std::string& prog) const {
    // Must list its arguments in exactly the order of signature(). A mapping is passed as integers
    // and other coefficients as floats, as decided by is_mapping() in both places.
    std::ostringstream o;
    o << function() << "(program_groups::solution_args(axsun), ";
    for (std::int32_t c : coefs_)
      o << (frame_.catalogue ? prog + "_storage::coefficient(" + std::to_string(c) + ")." + (is_mapping(c) ? "ints" : "real")
                             : prog + "_c1::" + array_name('r', c) + ".data()") << ", ";
    for (std::int32_t v : vars_) o << variable_array(prog, frame_, v) << ", ";
    if (update_) o << update_array(prog, frame_, lhs().coef) << ", program_groups::update_args(), ";
    o << "errmes)";
    return o.str();
  }

  // Builds the whole text of the routine. zero_first, apply and the part must be set before the
  // call because they decide what is written, and fault can be read only afterwards, since
  // change() sets it along the way. The equation name is used only for a backsolve.
  std::string definition(const std::string& equation) {
    const std::string tname = target_name();
    const std::string action = update_ ? "update of coefficient \"" + tname + "\""
                                       : "backsolve for variable \"" + tname + "\"";
    const std::string where = update_ ? "at line " + std::to_string(st_.kal) + " in the KAL file"
                                      : " using equation \"" + equation + "\"";
    std::ostringstream o;
    routine_head(o, st_.text, signature(true), name());
    if (update_) {
      // Generated code carries errors in errmes: a call that may fail is followed by a test that
      // returns through peret, which is given the routine's own name me.
      o << "  ovaprw(" << quoted(" before calculating " + action) << ", \" \", errmes);\n";
      o << "  if (failed(errmes)) return peret(me, errmes);\n";
    }
    o << "  std::int32_t ier = 0;\n";
    // The record number is igno when the statement has one, and otherwise the statement's own
    // number.
    action_records(o, action, where, st_.igno > 0 ? st_.igno : st_.number, update_ ? "ud" : "bs");
    // Sizes of every set the loops and offsets use.
    set_sizes(o, set_list(), "  ");
    // Collected from both sides, because a left side may also need its positions guarded before
    // the loops index with them.
    std::set<std::int32_t> placed;
    collect_placed(*t_.lhs, placed);
    collect_placed(*t_.rhs, placed);
    placed_guards(o, m_, placed, "  ");
    if (update_ && zero_first) {
      // The change of every element starts at 0, so that what no part writes keeps its value;
      // the fill needs every set of the coefficient to have an element.
      const auto& zsets = m_.coefs[static_cast<std::size_t>(lhs().coef - 1)].sets;
      // The dimensions are padded with 1 to seven, as Sizes7 wants. A coefficient over sets 3 and
      // 5 gives z3, z5, 1, 1, 1, 1, 1, and one without sets gives seven ones, a single element.
      o << "  {\n    const Sizes7 whole{";
      for (std::size_t k = 0; k < 7; ++k)
        o << (k ? ", " : "") << (k < zsets.size() ? "static_cast<std::int32_t>(z" + std::to_string(zsets[k]) + ")" : "1");
      o << "};\n";
      // The span covers the product of the set sizes, so the fill reaches the whole update array
      // and not just the elements this part assigns.
      o << "    ovcvar(whole, std::span<float>(" << array_name('u', lhs().coef) << ", static_cast<std::size_t>(1";
      for (std::int32_t s : zsets) o << " * z" << s;
      o << ")), 0.0f, Sizes7{1, 1, 1, 1, 1, 1, 1}, whole, errmes);\n";
      o << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
    }
    // The order matters here: open_loops writes the loop heads, then emitting the value appends
    // the sums and divisions it needs, and only then is the assignment that uses their temporaries
    // added.
    lines_.clear();
    indent_ = open_loops(lines_, t_.loops, "  ");
    const std::string value = update_ ? change() : emit(*t_.rhs);
    // A node made up to stand for the assigned element. For an update it is the same position as
    // the left side but in the u array, so the loops store changes and leave the coefficient's
    // current values untouched for the formula to read.
    Node target;
    target.kind = update_ ? 'u' : 'v';
    target.coef = lhs().coef;
    for (const Arg& a : lhs().args) target.args.push_back(a);
    lines_.push_back(indent_ + ref(target) + " = " + value + ";");
    close_loops(lines_, t_.loops, indent_);
    for (const std::string& l : lines_) o << named_arrays(l, m_) << "\n";
    // These come after the loops are closed, because a zero divisor is only recorded inside them
    // and the calculation runs on to the end.
    problem_exit(o, "  ");
    after_action(o, "  ", action, where);
    pass_token_cells(o);
    // Only the last part gets here. By then the update array holds the changes of all parts, and
    // kguda replaces them with updated values; doing so earlier would make later parts add their
    // changes to an array that no longer holds changes.
    if (update_ && apply) {
      const std::string u = array_name('u', lhs().coef), c = array_name('r', lhs().coef);
      const auto& csets = m_.coefs[static_cast<std::size_t>(lhs().coef - 1)].sets;
      // Both dimension arguments of kguda are this same array, padded with 1 to seven entries, so
      // the product below is the number of elements of the coefficient.
      o << "  const std::array<std::int32_t, 7> dims{";
      for (std::size_t k = 0; k < 7; ++k)
        o << (k ? ", " : "") << (k < csets.size() ? "static_cast<std::int32_t>(z" + std::to_string(csets[k]) + ")" : "1");
      o << "};\n";
      // The count is taken in 64 bits while multiplying, and then narrowed to 32 bits for the
      // ovarw call.
      o << "  std::int64_t count = 1;\n";
      o << "  for (std::int32_t d : dims) count *= d;\n";
      // The work array must be obtained for count elements before the span over rwork is formed,
      // and ovdrw follows once kguda has finished with it.
      o << "  ovrwk::ovarw(static_cast<std::int32_t>(count), errmes);\n";
      o << "  if (failed(errmes)) return peret(me, errmes);\n";
      o << "  const auto n = static_cast<std::size_t>(count);\n";
      o << "  kguda(dwkun, dwkpos(" << lhs().coef << "), kstep, nstep, method, dims, dims,\n"
        << "        std::span<const float>(" << c << ", n), std::span<float>(" << u << ", n),\n"
        << "        std::span<float>(ovrwk::rwork.data(), n), 1, '" << st_.udtype << "', errmes);\n";
      o << "  if (failed(errmes)) return peret(me, errmes);\n";
      o << "  ovrwk::ovdrw(errmes);\n";
      o << "  if (failed(errmes)) return peret(me, errmes);\n";
      o << "  ovaprw2(1, axsun, 1, " << lhs().coef << ", " << quoted(" while completing " + action)
        << ", \" \", errmes);\n";
      o << "  if (failed(errmes)) return peret(me, errmes);\n";
    }
    o << "}\n";
    // The two field lists are applied one after the other to the finished text: the update
    // record's fields under the name update, then the solution record's under args.
    return with_fields(with_fields(o.str(), kUpdateFields, "update"), kSolutionFields, "args");
  }

  std::string fault;  // why the routine cannot be written (empty when it can)
  // A coefficient updated in parts, statement by statement: the first part clears the changes
  // of the whole array, and only the last applies them.
  bool zero_first = false;
  bool apply = true;

 private:
  const Model& m_;
  const Statement& st_;
  const Tree& t_;
  std::int32_t number_;
  std::int32_t part_ = 1;
  bool update_;
  const SolutionFrame& frame_;
  std::vector<std::int32_t> coefs_, vars_;
  std::vector<std::string> lines_;
  std::string indent_;
  // One counter serves all stems, so the numbers never repeat within a routine: the first division
  // takes num1, den2 and q3, and a sum after it is sum4.
  int temps_ = 0;
  int divisions_ = 0;
  std::vector<Quant> sums_;  // the sums being written, outermost first

  // Collects each array once, however often the formula names it, because each becomes one
  // parameter. A mapping applied to an index is itself read as an array and joins the
  // coefficients.
  void survey(const Node& n) {
    auto add = [](std::vector<std::int32_t>& v, std::int32_t x) {
      if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    };
    if (n.kind == 'r') add(coefs_, n.coef);
    if (n.kind == 'v') add(vars_, n.coef);
    for (const Arg& a : n.args)
      if (a.mapping > 0) add(coefs_, a.mapping);
    if (n.a) survey(*n.a);
    if (n.b) survey(*n.b);
  }
  // The union of the loop sets, the sets summed over on the right, and the dimensions of every
  // array passed. The last are needed even where no loop runs over them, because ref() uses their
  // sizes as strides.
  std::set<std::int32_t> set_list() const {
    std::set<std::int32_t> sets;
    for (const Quant& q : t_.loops) sets.insert(q.set);
    collect_sum_sets(*t_.rhs, sets);
    for (std::int32_t c : coefs_)
      for (std::int32_t s : m_.coefs[static_cast<std::size_t>(c - 1)].sets) sets.insert(s);
    for (std::int32_t v : vars_)
      for (std::int32_t s : m_.vars[static_cast<std::size_t>(v - 1)].sets) sets.insert(s);
    return sets;
  }
  // Anything but a variable is looked up among the coefficients, which is right for kind 'u' too:
  // an update array has the shape of its coefficient.
  const std::vector<std::int32_t>& sets_of(const Node& n) const {
    return n.kind == 'v' ? m_.vars[static_cast<std::size_t>(n.coef - 1)].sets
                         : m_.coefs[static_cast<std::size_t>(n.coef - 1)].sets;
  }

  // A coefficient with a domain set is a mapping; its array holds integers, which are used as
  // positions counted from 1.
  bool is_mapping(std::int32_t c) const { return m_.coefs[static_cast<std::size_t>(c - 1)].mapdom > 0; }
  // A fixed element or an unmapped index goes straight to mapped_position. Otherwise the mapping's
  // array is read at the index, as in c00004[x_r - 1], and the result is passed on through the
  // rest of the chain. The value counts from 1, and ref() takes the 1 off.
  std::string position(const Arg& a) const {
    if (a.fixed > 0 || a.mapping == 0) return mapped_position(a, "ssmp");
    return through_maps("static_cast<std::int64_t>(" + array_name('r', a.mapping) + "[x_" + a.index + " - 1])",
                        a.chain, "ssmp");
  }
  // An element of an array over sets (a1, a2, ...), first index fastest, each extent the size
  // of its set.
  std::string ref(const Node& n) const {
    // Builds the offset and the running stride side by side. With sets 1 and 3 the offset is (p1 -
    // 1) + (p2 - 1) * z1; if z1 is 4, positions 3 and 2 give 2 + 1 * 4 = 6. A third argument would
    // be multiplied by z1 * z3.
    const auto& sets = sets_of(n);
    std::string off, stride;
    for (std::size_t k = 0; k < n.args.size(); ++k) {
      const std::string p = "(" + position(n.args[k]) + " - 1)";
      if (k == 0) {
        off = p;
        stride = "z" + std::to_string(sets[0]);
      } else {
        off += " + " + p + " * " + stride;
        stride += " * z" + std::to_string(sets[k]);
      }
    }
    // An array without arguments is a scalar, held as element 0.
    if (off.empty()) off = "0";
    return array_name(n.kind, n.coef) + "[" + off + "]";
  }
  std::string temp(const char* stem) { return std::string(stem) + std::to_string(++temps_); }

  // Returns a C++ expression for the node. Sums and divisions cannot be written as one expression,
  // so they first append statements to lines_ and return the name of their temporary; the caller
  // must therefore add its own line after emitting. Kind 'u' means a minus sign here, while ref()
  // takes it as an update array, so the assignment's target node goes to ref() directly and never
  // through emit().
  std::string emit(const Node& n) {
    switch (n.kind) {
      case 'n': return float_literal(n.text);
      case 'r':
      case 'v': return ref(n);
      case 'p': return "(" + emit(*n.a) + ")";
      case 'u': return "(-" + emit(*n.a) + ")";
      case 's': return sum(n);
      default: break;
    }
    // Only a divisor written as a plain number stays an inline quotient. Any other one is known
    // only at run time and needs the zero test.
    if (n.text == "/" && n.b->kind != 'n') return division(n);
    // The operands are emitted in separate statements to fix their order. Within one expression
    // C++ may evaluate either first, and the numbering of the temporaries and the order of the
    // appended lines would then vary.
    const std::string a = emit(*n.a);
    const std::string b = emit(*n.b);
    // The parentheses keep the grouping of the tree whatever the precedence around it.
    return "(" + a + " " + n.text + " " + b + ")";
  }
  // The total is declared just before its loop and inside any enclosing loops, so it starts again
  // at 0 for each of their elements. A sum over an empty set gives 0.
  std::string sum(const Node& n) {
    const std::string t = temp("sum");
    lines_.push_back(indent_ + "float " + t + " = 0.0f;");
    lines_.push_back(indent_ + loop_head(n.index, n.set));
    const std::string outer = indent_;
    indent_ += "  ";
    // The sum's index is active only while its body is emitted, so a division inside the body
    // reports it and one after the sum does not.
    sums_.push_back({n.index, n.set, nullptr});
    const std::string v = emit(*n.a);
    sums_.pop_back();
    lines_.push_back(indent_ + t + " = " + t + " + " + v + ";");
    // The indentation is restored before the brace is closed, so that the caller's next line falls
    // outside the loop.
    indent_ = outer;
    lines_.push_back(indent_ + "}");
    return t;
  }
  // A zero divisor gives the quotient 1; its first occurrence is recorded for the arithmetic
  // error report, which follows the loops (division by zero, problem 2), with every index active
  // there: the quantifiers', then those of the sums around the division, outermost first.
  std::string division(const Node& n) {
    // The number and the three names are taken before the operands are emitted, so an outer
    // division has lower numbers than those inside it. For a / (b / c) the outer one is division 1
    // with num1, den2 and q3, the inner one division 2 with num4, den5 and q6.
    const int no = ++divisions_;
    const std::string num = temp("num"), den = temp("den"), q = temp("q");
    // The operand is emitted while the argument of push_back is being formed, so statements it
    // appends land above this line. In a / (b / c), q6 is complete before den2 is set from it.
    lines_.push_back(indent_ + "const float " + num + " = " + emit(*n.a) + ";");
    lines_.push_back(indent_ + "const float " + den + " = " + emit(*n.b) + ";");
    lines_.push_back(indent_ + "float " + q + " = 1.0f;");
    lines_.push_back(indent_ + "if (" + den + " != 0.0f) {");
    lines_.push_back(indent_ + "  " + q + " = " + num + " / " + den + ";");
    // The record is written only while ier is still 0, so later zero divisors take the quotient 1
    // without overwriting the first report.
    lines_.push_back(indent_ + "} else if (ier == 0) {");
    std::int32_t k = 0;
    // A copy, because the indices of the surrounding sums are added behind those of the
    // quantifiers. Slots are filled from 0, and k ends as the number of active indices, which
    // division_record is given.
    std::vector<Quant> active = t_.loops;
    active.insert(active.end(), sums_.begin(), sums_.end());
    for (const Quant& qq : active) {
      const std::string at = "[" + std::to_string(k) + "]";
      lines_.push_back(indent_ + "  aritherror::errorindname" + at + " = pad(" + quoted(qq.index) + ", 12);");
      lines_.push_back(indent_ + "  aritherror::errorindsetno" + at + " = " + std::to_string(qq.set) + ";");
      lines_.push_back(indent_ + "  aritherror::errorindval" + at + " = static_cast<std::int32_t>(x_" + qq.index + ");");
      ++k;
    }
    division_record(lines_, indent_ + "  ", k, no, num, den, "2");
    lines_.push_back(indent_ + "}");
    return q;
  }

  // The change over the step. Kind "p": the right-hand side is the product of the variables
  // whose percentage changes make the coefficient's, x1 * x2 * ... * xn: one variable gives
  // c × x1 / 100, several give (x1/100 + (x2/100 + ... + xn/100)) × c. Kind "c": the right-hand
  // side is the change itself.
  std::string change() {
    // A change given directly needs no shape check: the right-hand side may be any formula the
    // grammar accepts.
    if (st_.udtype == 'c') return emit(*t_.rhs);
    // A coefficient whose change is written as 0 keeps its value.
    if (t_.rhs->kind == 'n' && std::strtod(t_.rhs->text.c_str(), nullptr) == 0.0) return "0.0f";
    std::vector<const Node*> factors;
    bool product = true;
    // Walks down through the multiplications and gathers the variables from left to right.
    // Anything else, including a coefficient, a number or a parenthesised part, means the
    // right-hand side is not a plain product.
    std::function<void(const Node&)> walk = [&](const Node& n) {
      if (n.kind == 'b' && n.text == "*") {
        walk(*n.a);
        walk(*n.b);
      } else if (n.kind == 'v') {
        factors.push_back(&n);
      } else {
        product = false;
      }
    };
    walk(*t_.rhs);
    if (!product || factors.empty()) {
      fault = "a percentage-change update is a product of variables";
      // Only a filler so that the routine's text can be completed; the caller tests fault and
      // drops that text.
      return "0.0f";
    }
    // The coefficient's current value at the element being assigned, read from its c array.
    Node cur;
    cur.kind = 'r';
    cur.coef = lhs().coef;
    for (const Arg& a : lhs().args) cur.args.push_back(a);
    if (factors.size() == 1) return "(" + ref(cur) + " * " + ref(*factors[0]) + ") / 100.0f";
    // Built from the last factor backwards. For three it starts as x3/100, becomes x2/100 +
    // x3/100, then x1/100 + (x2/100 + x3/100). The percentages are added, not compounded: 10 and 5
    // on a value of 200 give a change of 0.15 * 200 = 30. The grouping also fixes the order of the
    // float additions.
    std::string s = ref(*factors.back()) + " / 100.0f";
    for (std::size_t k = factors.size() - 1; k > 0; --k)
      s = ref(*factors[k - 1]) + " / 100.0f + " + (k + 1 == factors.size() ? s : "(" + s + ")");
    return "(" + s + ") * " + ref(cur);
  }
};

// A backsolve's or update's step in its group after its echo: the statement's kind record (kind
// "bs" or "ud"), every array the routine reads (and an update's own array) checked, the call.
void routine_step(std::ostream& g, const Model& m, const std::string& prog, const SolutionFrame& frame,
                  const Statement& st, const Routine& r) {
  // A failure of the kind check leaves through peretm, because statement_kind adds no traceback
  // line of its own; the other checks and the call leave through peret.
  g << "  statement_kind(axsun, \"" << (r.update() ? "ud" : "bs") << "\", " << st.number << ", errmes);\n"
    << "  if (failed(errmes)) return peretm(me, errmes);\n";
  // Coefficients can be absent only in the catalogue form, where they are reached through
  // pointers. Otherwise the call takes the address of the program's own arrays.
  if (frame.catalogue)
    for (std::int32_t c : r.coefs())
      g << "  if (missing(" << prog << "_storage::coefficient(" << c << ")."
        << (m.coefs[static_cast<std::size_t>(c - 1)].mapdom > 0 ? "ints" : "real") << ", errmes)) return peret(me, errmes);\n";
  for (std::int32_t v : r.vars())
    g << "  if (missing(" << variable_array(prog, frame, v) << ", errmes)) return peret(me, errmes);\n";
  // The update array is not in coefs() or vars(), so it needs a check of its own.
  if (r.update())
    g << "  if (missing(" << update_array(prog, frame, r.lhs().coef) << ", errmes)) return peret(me, errmes);\n";
  g << "  " << r.call(prog) << ";\n";
  g << "  if (failed(errmes)) return peret(me, errmes);\n";
}

}  // namespace

// Returns at most one file, as a pair of name and text, and puts the prototypes in declarations.
// Statements that cannot be generated are added to faults and skipped, so one run reports as many
// as it can; the caller has to look at faults before using the text.
std::vector<std::pair<std::string, std::string>> generate_solution_code(
    const Model& m, std::int32_t first_group, std::int32_t first_routine, std::string& declarations,
    std::vector<Fault>& faults, const SolutionFrame& frame) {
  std::vector<std::pair<std::string, std::string>> files;
  auto group_header = frame.group_signature ? frame.group_signature : reads_group_signature;
  const std::string prog = lower(m.program);
  const Phase* bbsl = nullptr;
  const Phase* bupd = nullptr;
  // A phase without statements counts as absent. Should a marker occur more than once, the last
  // such phase with statements is the one taken.
  for (const Phase& ph : m.phases) {
    if (ph.marker == "BBSL" && !ph.statements.empty()) bbsl = &ph;
    if (ph.marker == "BUPD" && !ph.statements.empty()) bupd = &ph;
  }
  // Nothing to generate gives an empty list, and declarations is left as the caller passed it.
  if (!bbsl && !bupd) return files;

  std::ostringstream o, decl;
  o << "// Generated by modelgen from " << prog << ".model: the backsolves and the updates.\n"
    << "#include <algorithm>\n#include <array>\n#include <cstdint>\n#include <span>\n#include <string>\n"
    << "#include <string_view>\n\n"
    << (frame.catalogue ? "#include \"" + frame.include + "\"\n"
                        : "#include \"" + prog + "_c1.h\"\n#include \"" + prog + "_model.h\"\n")
    << "#include \"" << prog << "_statements.h\"\n"
    << "#include \"closure/closure_records.h\"\n#include \"cmdfile/options_menu.h\"\n"
    << "#include \"headerarray/sizes_skipping.h\"\n#include \"messages/arithmetic.h\"\n"
    << "#include \"messages/lines.h\"\n#include \"messages/status.h\"\n#include \"messages/traceback.h\"\n"
    << "#include \"results/run_state.h\"\n#include \"statements/action_records.h\"\n"
    << "#include \"statements/arith_report.h\"\n#include \"statements/range_check.h\"\n"
    << "#include \"statements/updates.h\"\n#include \"tables/aux_records.h\"\n"
    << "#include \"tables/coefficient_tables.h\"\n#include \"tables/run_records.h\"\n"
    << "#include \"tables/set_tables.h\"\n#include \"tables/variable_tables.h\"\n"
    << "#include \"utilities/fixed_text.h\"\n#include \"utilities/sections.h\"\n"
    << "#include \"utilities/work_arrays.h\"\n"
    << (m.updated_sets.empty() ? "" : "#include \"statements/set_writing.h\"\n#include \"tables/statement_tables.h\"\n")
    << "\n";
  // Helpers that the group functions call, placed ahead of them in the generated source and kept
  // local to it.
  o << "namespace {\n"
    << "// The kind record that opens a statement's records, which must be this statement's. A\n"
    << "// failure is reported without a traceback line; the group that reads the record names itself.\n"
    << "void statement_kind(std::int32_t axsun, std::string_view kind, std::int32_t number, std::string& errmes) {\n"
    << "  axsrec::KindRecord head;\n"
    << "  axsrec::read_kind(axsun, head, errmes);\n"
    << "  if (failed(errmes)) return;\n"
    << "  if (head.kind != kind || head.statement != number) {\n"
    << "    errmes = \"E-Unexpected ACTP\";\n"
    << "    ovpger(0, errmes);\n"
    << "  }\n"
    << "}\n"
    << "// An array the storage has not allocated is an internal error, never a null access.\n"
    << "bool missing(const float* a, std::string& errmes) {\n"
    << "  if (a != nullptr) return false;\n"
    << "  raise_internal(\"ARRAYS\", \"E-Array not allocated\", errmes);\n"
    << "  return true;\n"
    << "}\n";
  // The overload for integer arrays is needed only in this form, where mappings are checked by
  // pointer too; elsewhere nothing would call it.
  if (frame.catalogue)
    o << "bool missing(const std::int32_t* a, std::string& errmes) {\n"
      << "  if (a != nullptr) return false;\n"
      << "  raise_internal(\"ARRAYS\", \"E-Array not allocated\", errmes);\n"
      << "  return true;\n"
      << "}\n";
  o << "}  // namespace\n\n";
  std::int32_t routine = first_routine;
  std::int32_t group = first_group;
  // A routine takes the number its statement gives, else the next one; a number serves one
  // routine only (two statements of one coefficient in a row may share it: one routine's parts).
  std::set<std::int32_t> taken;
  // Numbers given in the model do not move the counter. If the counter stands at 5, a statement
  // that asks for 5 followed by one without a number gives 5 twice, and the second is reported.
  auto number_of = [&](const Statement& st, bool part_of_previous, std::int32_t previous) {
    // A further part of the same routine returns early, so its repeated number is not taken for a
    // clash.
    if (st.routine > 0 && part_of_previous && st.routine == previous) return st.routine;
    const std::int32_t n = st.routine > 0 ? st.routine : routine++;
    if (!taken.insert(n).second) faults.push_back({st.line, "routine number " + std::to_string(n) + " is used twice"});
    return n;
  };
  std::int32_t previous = 0, piece = 1;
  // The groups are collected apart and appended at the end, so that every routine is defined above
  // the groups that call it.
  std::ostringstream groups;

  // The group numbers of a phase's statements: the phase's group lines, else one group.
  auto numbers = [&](const Phase& ph) {
    // Each group line pairs the position of its first statement with a group number. With the
    // pairs (0, 7) and (3, 9) and five statements the result is 7, 7, 7, 9, 9, and the next free
    // number becomes 10.
    std::vector<std::int32_t> no(ph.statements.size(), 0);
    if (ph.groups.empty()) {
      // Without group lines the whole phase shares one number. The backsolves are numbered first,
      // so with first_group 20 they take 20 and the updates, if they have no lines either, take
      // 21.
      std::fill(no.begin(), no.end(), group++);
      return no;
    }
    for (std::size_t k = 0, at = 0; k < no.size(); ++k) {
      while (at + 1 < ph.groups.size() && ph.groups[at + 1].first <= k) ++at;
      no[k] = ph.groups[at].second;
    }
    group = ph.groups.back().second + 1;
    return no;
  };
  std::vector<std::string> bgroups, ugroups;

  if (bbsl) {
    const std::vector<std::int32_t> gno = numbers(*bbsl);
    std::ostringstream g;
    std::string gname;
    for (std::size_t at = 0; at < bbsl->statements.size(); ++at) {
      // A new number closes the current function and opens the next. This comes before the
      // statement is examined, so a group exists, possibly with no steps, even if its statements
      // are skipped.
      if (gname != "m" + five(gno[at])) {
        if (!gname.empty()) {
          g << "}\n\n";
          decl << "void " << gname << "(std::int32_t icol, std::string& errmes);\n";
        }
        gname = "m" + five(gno[at]);
        bgroups.push_back(gname);
        g << "void " << gname << "([[maybe_unused]] std::int32_t icol, std::string& errmes) {\n"
          << "  constexpr std::string_view me = " << quoted(upper(gname)) << ";\n"
          << "  std::int32_t axsun = kgun1_axsun();\n";
      }
      const std::size_t idx = bbsl->statements[at];
      const Statement& st = m.statements[idx];
      if (st.kind == "nu") continue;
      if (st.kind != "bs") {
        faults.push_back({st.line, "no backsolve code is generated for a statement of kind " + st.kind});
        continue;
      }
      std::string bad;
      FormulaParser p(m, st.text, bad, kGrammar);
      Tree t = p.run();
      // The tree is looked at only when the parser reported nothing, since after a failure its
      // left side may not be there.
      if (bad.empty() && t.lhs->kind != 'v') bad = "a backsolve gives values to a variable";
      if (!bad.empty()) {
        faults.push_back({st.line, "code cannot be generated for this backsolve: " + bad});
        continue;
      }
      // Equation numbers count from 1, and 0 means that none was given; the check protects the
      // lookup that follows.
      if (st.eq == 0) {
        faults.push_back({st.line, "a backsolve of a program with code names its equation (equation=)"});
        continue;
      }
      const std::string eq = m.eqs[static_cast<std::size_t>(st.eq - 1)].name;
      // The number is drawn only after all checks have passed, so a rejected backsolve uses none
      // up. Backsolves are never split into parts.
      Routine r(m, st, t, number_of(st, false, 0), false, frame);
      o << r.definition(eq) << "\n";
      decl << r.signature() << ";\n";
      g << "  // statement " << st.number << ": backsolve for " << r.target_name() << "\n";
      // The echo is written only when the run asks for it, and comes before the statement's
      // records are read.
      g << "  if (dvinc1::ECHO1 != 0) {\n"
        << "    ovto2(\" Backsolving for variable '%t'\", \" using equation '%t'\", "
        << quoted(r.target_name()) << ", " << quoted(eq) << ", 0, 0, errmes);\n"
        << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
      routine_step(g, m, prog, frame, st, r);
    }
    // The loop closes a group only when the next one starts, so the last is closed here.
    if (!gname.empty()) {
      g << "}\n\n";
      decl << "void " << gname << "(std::int32_t icol, std::string& errmes);\n";
    }
    groups << g.str();
  }

  if (bupd) {
    const std::vector<std::int32_t> gno = numbers(*bupd);
    std::ostringstream g;
    std::string gname;
    // True from the last part of an update until the statement that writes its values. A range
    // check in between is reported as well, because only a write with updmod ends the wait.
    bool wants_write = false;
    // The calls of an update's parts but the last, held back so that the echoes of all its
    // parts come first.
    std::string held_parts;
    int update_line = 0;  // the update whose write is still to come
    // The set names a group writes with the updated data once its updates are done; not while
    // the approximate run of a complementarity simulation goes on towards an accurate one.
    auto updated_sets = [&](const std::string& group) {
      bool first = true;
      for (const Model::UpdatedSet& u : m.updated_sets) {
        // The group is stored as a position among the phase's group lines. If the phase has no
        // such lines, every entry is skipped.
        if (u.group >= bupd->groups.size() || "m" + five(bupd->groups[u.group].second) != group) continue;
        const std::string n = std::to_string(u.set);
        // The test is written once, ahead of the first set, and covers the sets after it.
        if (first) g << "  if (CPAPPROX() != 0 && !kgcplog::noaccurate) return;\n";
        first = false;
        g << "  // the element names of " << m.sets[static_cast<std::size_t>(u.set - 1)].name << " with the updated data\n"
          << "  kgusel(" << quoted(u.header) << ", " << u.file << ", dvinc5::SSZ(" << n << "), dvinc3::MMEL, dvinc3::STEL, "
          << "dvinc5::ELAD(" << n << "), dvinc5::STNM(" << n << "),\n"
          << "         dvinc5::STLB(" << n << "), \" \", wrun, lfnowr, lffowr, wrfsno, dvinc5::MMNFL, dvinc5::AFN, "
          << "dvinc5::AFS, errmes);\n"
          << "  if (failed(errmes)) return peret(me, errmes);\n";
      }
    };
    for (std::size_t at = 0; at < bupd->statements.size(); ++at) {
      const std::size_t idx = bupd->statements[at];
      const Statement& st = m.statements[idx];
      if (gname != "m" + five(gno[at])) {
        if (!gname.empty()) {
          // Given the old name, before gname changes, so the sets go into the group they belong
          // to.
          updated_sets(gname);
          g << "}\n\n";
          decl << group_header(gname) << ";\n";
        }
        gname = "m" + five(gno[at]);
        ugroups.push_back(gname);
        g << group_header(gname) << " {\n" << (frame.group_fields ? frame.group_fields() : group_fields())
          << "  constexpr std::string_view me = " << quoted(upper(gname)) << ";\n"
          << "  [[maybe_unused]] std::int32_t wrstatement = 0;\n"
          << "  [[maybe_unused]] bool iswr = false;\n"
          << "  // The updated values are written on the last pass of the calculation; in the\n"
          << "  // approximate run of a complementarity simulation only once that run is complete.\n"
          << "  " << (frame.catalogue ? "[[maybe_unused]] " : "") << "bool final = pass == " << frame.npass
          << " && CPAPPROX() == 0;\n"
          << "  if (CPAPPROX() != 0 && kgcplog::noaccurate) final = CPNEXT() == 1.0;\n";
      }
      // Passed over before the wait for a write is checked, so these may stand between an update
      // and its write.
      if (st.kind == "nu") continue;
      if (wants_write && !((st.kind == "wr" || st.kind == "wm") && st.updmod)) {
        faults.push_back({update_line, "an update is followed by the write of its updated values (write ... update)"});
        wants_write = false;
      }
      if (st.kind == "ud") {
        std::string bad;
        FormulaParser p(m, st.text, bad, kGrammar);
        Tree t = p.run();
        if (bad.empty() && t.lhs->kind != 'r') bad = "an update gives values to a coefficient";
        // The checks run in turn and each needs bad still empty, so the first problem found is
        // reported and later ones can rely on the earlier: here the left side is known to be a
        // coefficient.
        if (bad.empty() && !m.coefs[static_cast<std::size_t>(t.lhs->coef - 1)].updated)
          bad = "the coefficient is not declared updated";
        if (bad.empty() && t.lhs->args.size() != m.coefs[static_cast<std::size_t>(t.lhs->coef - 1)].sets.size())
          bad = "the left side has an argument per set";
        // Set when an argument of the left side has a chain. Such a statement may not reach every
        // element, so the changes have to be cleared first.
        bool part = false;
        for (std::size_t k = 0; bad.empty() && k < t.lhs->args.size(); ++k) {
          const Arg& a = t.lhs->args[k];
          part = part || !a.chain.empty();
          // The loops must be the arguments in reverse: for X(c,r) the quantifiers run over r,
          // then c. The first index then moves fastest, as the array is stored. The test k >=
          // loops.size() comes first because the subtraction after it is unsigned and would wrap.
          if (a.fixed != 0 || a.mapping != 0 || k >= t.loops.size() ||
              lower(t.loops[t.loops.size() - 1 - k].index) != lower(a.index) ||
              t.loops.size() != t.lhs->args.size())
            bad = "an update runs over the whole coefficient, its last index outermost";
        }
        if (bad.empty() && st.kal == 0) bad = "an update of a program with code needs kal=";
        if (!bad.empty()) {
          faults.push_back({st.line, "code cannot be generated for this update: " + bad});
          continue;
        }
        // The neighbouring updates of the same coefficient (before its write) are its other parts.
        auto same_target = [&](std::size_t k) {
          for (; k < bupd->statements.size(); k = k + (k < at ? -1 : 1)) {
            const Statement& o2 = m.statements[bupd->statements[k]];
            if (o2.kind == "nu") {
              // Going backwards, position 0 is the end; a further step would wrap the unsigned
              // index.
              if (k == 0) return false;
              continue;
            }
            return o2.kind == "ud" && lower(update_target(o2.text)) == lower(update_target(st.text));
          }
          return false;
        };
        // The test on at keeps at - 1 from wrapping. Looking past the last statement needs no such
        // test, since the loop in same_target then never runs.
        const bool after = at > 0 && same_target(at - 1);
        const bool before = same_target(at + 1);
        const std::int32_t number = number_of(st, after, previous);
        // Counts up only when the neighbour's routine number is really shared. Parts with numbers
        // of their own are separate routines, each with piece 1 and no letter.
        piece = after && number == previous ? piece + 1 : 1;
        previous = number;
        Routine r(m, st, t, number, true, frame);
        r.set_part(piece);
        // For three parts, zero_first is true, false, false and apply is false, false, true.
        // Clearing again in a later part would lose the changes already stored.
        r.apply = !before;
        r.zero_first = !after && (part || before);
        const std::string text = r.definition("");
        // Known only now, because the shape of a percentage change is examined while its text is
        // written.
        if (!r.fault.empty()) {
          faults.push_back({st.line, "code cannot be generated for this update: " + r.fault});
          continue;
        }
        o << text << "\n";
        decl << r.signature() << ";\n";
        g << "  // statement " << st.number << ": update of " << r.target_name() << "\n";
        g << "  if (dvinc1::ECHO1 != 0) {\n"
          << "    ovto1(\" Update of '%t'\", " << quoted(r.target_name()) << ", 0, errmes);\n"
          << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
        // The step is written apart from the echo, which went straight to the group. Two parts
        // thus give echo 1, echo 2, call 1, call 2.
        std::ostringstream step;
        routine_step(step, m, prog, frame, st, r);
        held_parts += step.str();
        if (!before) {
          g << held_parts;
          held_parts.clear();
        }
        // Earlier parts do not start the wait, since what follows them is the next part and not
        // the write.
        wants_write = !before;
        update_line = st.line;
      } else if ((st.kind == "wr" || st.kind == "wm") && st.updmod) {
        g << "  // statement " << st.number << ": the updated values of "
          << m.coefs[static_cast<std::size_t>(st.object - 1)].name << "\n";
        // final is worked out once at the head of the group, so every write of the group follows
        // the same decision on whether this is the last pass.
        g << "  kgscrs(\"kg\", 1, final, 0, final, " << frame.laterstep << " != 0, axsun, rdun, wrun, dspun, 0,\n"
             "         lfnord, lfnowr, lffowr, numfl, rdfsno, wrfsno, 0, 0, dspdecimals, put7rarg,\n"
             "         0, pass, " << frame.npass << ", ksint, " << frame.ksirnd << ", nsubint, 0, false, tertxoo, false,\n"
             "         true, true, true, dsppageno, dspused, textarg,\n"
             "         " << frame.keeplastupd << " != 0, iswr, wrstatement, errmes);\n";
        g << "  if (failed(errmes)) return peret(me, errmes);\n";
        wants_write = false;
      } else if (st.kind == "cv") {
        const std::string arr = update_array(prog, frame, st.object);
        g << "  // statement " << st.number << ": range check of the updated values\n";
        // The block gives u, n and the run state a scope of their own, so a group can hold several
        // range checks without names clashing.
        g << "  {\n";
        range_run_state(g, frame.ksirnd);
        g << "    const float* u = " << arr << ";\n"
          << "    if (missing(u, errmes)) return peret(me, errmes);\n"
          << "    std::int64_t n = 1;\n";
        // The number of values is the product of the set sizes: sizes 3 and 4 give 12, an empty
        // set gives 0, and no sets at all leave 1. The lower bound of 0 keeps a negative size from
        // reaching the cast to size_t.
        for (std::int32_t s : m.coefs[static_cast<std::size_t>(st.object - 1)].sets)
          g << "    n *= std::max<std::int32_t>(dvinc5::SSZ(" << s << "), 0);\n";
        // The status variable is tested after the error text: when it is 0 without an error, the
        // group returns and its remaining steps are not run.
        g << "    kgpcuv(\"kg\", run, axsun, std::span<const float>(u, static_cast<std::size_t>(n)), 1, inrange, "
          << frame.rtsiok << ",\n"
          << "           errmes);\n"
          << "    if (failed(errmes)) return peret(me, errmes);\n"
          << "    if (" << frame.rtsiok << " == 0) return;\n  }\n";
      } else {
        faults.push_back({st.line, "no update code is generated for a statement of kind " + st.kind});
      }
    }
    // Catches an update at the very end of the phase, where no later statement would trigger the
    // check in the loop.
    if (wants_write) faults.push_back({update_line, "an update is followed by the write of its updated values (write ... update)"});
    if (!gname.empty()) {
      updated_sets(gname);
      g << "}\n\n";
      decl << group_header(gname) << ";\n";
    }
    groups << g.str();
  }
  // Everything before this point in the text is includes, helpers and routines.
  o << groups.str();
  if (frame.catalogue) {
    // The tables the main program binds: the backsolve groups, then the update groups, in order.
    auto table = [&](const char* name, const std::vector<std::string>& gs) {
      // An empty table is left out, because std::array cannot deduce its type from empty braces.
      if (gs.empty()) return;
      decl << "inline constexpr std::array " << name << "{";
      for (std::size_t k = 0; k < gs.size(); ++k) decl << (k ? ", " : "") << "&" << gs[k];
      decl << "};\n";
    };
    // The tables take the addresses of the groups, so they come after the prototypes already
    // written to the same text.
    decl << "namespace " << prog << "_model {\n";
    table("backsolve_groups", bgroups);
    table("update_groups", ugroups);
    decl << "}  // namespace " << prog << "_model\n";
  }
  declarations = decl.str();
  files.push_back({prog + "_solution.cpp", o.str()});
  return files;
}

}  // namespace modelgen
