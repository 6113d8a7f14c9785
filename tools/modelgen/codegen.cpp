// The model program's code written from its description: the coefficient arrays with their
// shapes, one statement routine per formula and one group routine per group line. Each family
// has one template here; a formula is written only in the description.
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


// ---------------------------------------------------------------------------------------------
// Formulas as expression trees.

using Arg = FormulaArg;
using Node = FormulaNode;
using Quant = FormulaQuant;
using Formula = FormulaTree;

// ---------------------------------------------------------------------------------------------
// The statement routine of one formula.


class Routine {
 public:
  // older: the older release's arithmetic, in double precision with each stored value, running
  // total and operand of a guarded division rounded to single.
  Routine(const Model& m, const Statement& st, const Formula& f, std::int32_t number, bool nzdefault,
          bool zdzoff, bool older = false)
      : m_(m), st_(st), f_(f), number_(number), nzdefault_(nzdefault), zdzoff_(zdzoff), older_(older) {}

  // Formula 12 gives s00012. The number is also the formula's case in the generated formula_step.
  std::string name() const { return "s" + five(number_); }
  // survey appends in the order found; generate_code sorts the list before it asks for any text,
  // and the declaration, the definition and the call all follow this one order.
  std::vector<std::int32_t> arrays;  // coefficient numbers, ascending
  // Adds the two default values to the parameters and to the call, so it must be settled by survey
  // before signature is used.
  bool divides = false;
  // Set while definition works through the sums, so it means nothing before that call.
  bool counts = false;  // the routine counts in integer arithmetic

  // Collects the arrays and whether a division is guarded, before any text is written.
  void survey(const Node& n) {
    // A coefficient used several times is listed once, since a second parameter of the same name
    // would not compile.
    if (n.kind == 'r' && std::find(arrays.begin(), arrays.end(), n.coef) == arrays.end()) arrays.push_back(n.coef);
    // Dividing by a literal needs no guard. emit applies the same test, and the two must agree: a
    // guarded division in a routine that survey found free of them would use zdzval without having
    // it as a parameter.
    if (n.kind == 'b' && n.text == "/" && n.b->kind != 'n') divides = true;
    if (n.a) survey(*n.a);
    if (n.b) survey(*n.b);
  }

  // The record first, then the arrays in argument order.
  std::string signature() const {
    // The same text serves the definition and, with a semicolon added, the declaration. The call
    // written in generate_code repeats the order by hand, and the compiler would not notice two
    // exchanged arrays because each is a float pointer.
    std::ostringstream o;
    o << "void " << name() << "(";
    o << kStatementArgs << ", ";
    for (std::int32_t c : arrays) o << "float* " << cname(c) << ", ";
    if (divides) o << "float& zdzval, float& ndzval, ";
    o << "std::string& errmes)";
    return o.str();
  }

  // Writes the whole routine as text: head, action records, then a block that runs unless doig is
  // "n", holding the set sizes, strides, guards, loops and reports. The token cells are passed
  // over outside that block, so the record is read to its end either way. survey must have run on
  // both sides and arrays must be sorted beforehand.
  std::string definition() {
    // Coefficients are numbered from 1 and stored from 0.
    const Coef& target = m_.coefs[static_cast<std::size_t>(f_.lhs->coef - 1)];
    const std::string action = "formula for coefficient \"" + target.name + "\"";
    const std::string where = "at line " + std::to_string(st_.kal) + " in the KAL file";
    std::ostringstream o;
    routine_head(o, st_.text, signature(), name());
    o << "  [[maybe_unused]] std::int32_t ier = 0;\n";
    action_records(o, action, where, st_.number, "fm");
    o << "  if (doig != \"n\") {\n";
    // Sizes of every set the loops and strides use, read once at the start.
    std::set<std::int32_t> sets;
    // An ordered set, so a set met in a loop, a sum and an array's dimensions is declared once.
    for (const Quant& q : f_.loops) sets.insert(q.set);
    collect_sum_sets(*f_.rhs, sets);
    collect_sum_sets(*f_.lhs, sets);
    for (std::int32_t c : arrays)
      for (std::int32_t s : m_.coefs[static_cast<std::size_t>(c - 1)].sets) sets.insert(s);
    set_sizes(o, sets, "    ");
    strides(o, m_, arrays, true);
    std::set<std::int32_t> placed;
    collect_placed(*f_.lhs, placed);
    collect_placed(*f_.rhs, placed);
    placed_guards(o, m_, placed, "    ");
    if (divides) o << "    std::int32_t n00 = 0, nx0 = 0;\n";
    // The loop body is gathered in lines_ because emit returns just the final expression and
    // appends the lines that expression depends on. For a target equal to a sum, the total's
    // declaration and its loop land in lines_ first, and the assignment naming the total comes
    // after them.
    lines_.clear();
    indent_ = open_loops(lines_, f_.loops, "    ");
    const std::string value = emit(*f_.rhs);
    lines_.push_back(indent_ + ref(*f_.lhs) + " = " + (older_ ? single(value) : value) + ";");
    close_loops(lines_, f_.loops, indent_);
    for (const std::string& l : lines_) o << named_arrays(l, m_) << "\n";
    if (divides) zero_divisor_report(o);
    // Known only now: division sets the flag while emit runs above.
    if (any_without_default_) problem_exit(o, "    ");
    after_action(o, "    ", action, where);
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
  bool nzdefault_;
  bool zdzoff_;  // the model has turned the zero-by-zero default off: every zero divisor is an error
  bool older_;
  // Set by division when a zero divisor is an error, and read by definition to decide whether the
  // routine needs its problem exit after the loops.
  bool any_without_default_ = false;
  std::vector<std::string> lines_;
  // The margin for appended lines. sum deepens it while writing its summand, so nested temporaries
  // fall inside the loop whose index they use.
  std::string indent_;
  // One counter for all stems, so the first division of a formula makes num1, den2 and q3, and no
  // two temporaries share a name.
  int temps_ = 0;
  // Numbers the guarded divisions within the formula, so that an error record can tell which one
  // failed.
  int divisions_ = 0;

  static std::string ref(const Node& n) { return strided_element(n); }
  std::string temp(const char* stem) { return std::string(stem) + std::to_string(++temps_); }

  // The value of a node as a C++ expression; sums and guarded divisions are worked out first,
  // into temporaries, on lines of their own.
  std::string emit(const Node& n) {
    // Both arithmetics share sum and division, which call back here, so this one test keeps a
    // nested expression in the arithmetic of its routine.
    if (older_) return emit_wide(n);
    switch (n.kind) {
      case 'n': return float_literal(n.text);
      case 'r': return ref(n);
      case 'p': return "(" + emit(*n.a) + ")";
      case 'u': return "(-" + emit(*n.a) + ")";
      case 's': return sum(n);
      case 'a': return "std::fabs(" + emit(*n.a) + ")";
      // The node's first child is the comparison, its text the relation, and the second child the
      // value. Lines that a sum or guarded division appends for either child stand ahead of this
      // expression, so they run whichever way the comparison goes.
      case 'i': return "(" + emit(*n.a->a) + " " + relation(n.a->text) + " " + emit(*n.a->b) + " ? " + emit(*n.b) + " : 0.0f)";
      default: break;
    }
    // Literal divisors fall through to plain division, in step with the test in survey.
    if (n.text == "/" && n.b->kind != 'n') return division(n);
    // Two statements rather than one expression, because each call may append lines and number
    // temporaries, and C++ leaves the order of the operands of + open. This fixes the left
    // operand's lines first.
    const std::string a = emit(*n.a);
    const std::string b = emit(*n.b);
    return "(" + a + " " + n.text + " " + b + ")";
  }

  // Only equality and inequality are spelled differently in C++; other relations pass through
  // unchanged.
  static std::string relation(const std::string& r) {
    if (r == "=") return "==";
    if (r == "<>") return "!=";
    return r;
  }
  static std::string single(const std::string& v) { return "static_cast<float>(" + v + ")"; }
  static std::string wide(const std::string& v) { return "static_cast<double>(" + v + ")"; }
  // The older release's value of a node, in double precision; what is held between steps (an
  // element, a running total, a guarded division's operands and quotient) is single precision.
  // Comparisons are ordered, so that a NaN raises the invalid-operation flag.
  std::string emit_wide(const Node& n) {
    switch (n.kind) {
      // A whole number gets ".0" so that it is a double in the generated code: a literal 1 divided
      // by a literal 3 would otherwise be integer division and give 0.
      case 'n': return n.text.find('.') == std::string::npos ? n.text + ".0" : n.text;
      case 'r': return wide(ref(n));
      case 'p': return "(" + emit_wide(*n.a) + ")";
      case 'u': return "(-" + emit_wide(*n.a) + ")";
      case 's': return wide(sum(n));
      case 'a': return "std::fabs(" + emit_wide(*n.a) + ")";
      case 'i':
        return "(" + emit_wide(*n.a->a) + " " + relation(n.a->text) + " " + emit_wide(*n.a->b) + " ? " +
               emit_wide(*n.b) + " : 0.0)";
      default: break;
    }
    if (n.text == "/" && n.b->kind != 'n') return wide(division(n));
    const std::string a = emit_wide(*n.a);
    const std::string b = emit_wide(*n.b);
    return "(" + a + " " + n.text + " " + b + ")";
  }

  // A running total from 0.0; a summand of several terms adds each term in turn. A count (the
  // sum of a whole number) runs in a 4-byte integer, through ovintop only once the total leaves
  // plus or minus 1,000,000,000, and is then taken as a real.
  std::string sum(const Node& n) {
    // Only a summand written purely in digits is a count; "1.0" takes the real path below. Summing
    // 3 over a set of four elements gives 12. In single precision, adding 1 would stop having an
    // effect at 16,777,216, which the integer total avoids.
    if (n.a->kind == 'n' && n.a->text.find_first_not_of("0123456789") == std::string::npos) {
      counts = true;
      const std::string t = temp("count");
      lines_.push_back(indent_ + "std::int32_t " + t + " = 0;");
      lines_.push_back(indent_ + loop_head(n.index, n.set));
      lines_.push_back(indent_ + "  " + t + " = " + t + " >= -1000000000 && " + t + " <= 1000000000 ? " + t +
                       " + " + n.a->text + " : ovintop(\"+\", " + t + ", " + n.a->text + ");");
      lines_.push_back(indent_ + "}");
      return "static_cast<float>(" + t + ")";
    }
    const std::string t = temp("sum");
    // Declared outside the loop that fills it, because the returned expression is used after the
    // loop has closed.
    lines_.push_back(indent_ + "float " + t + " = 0.0f;");
    lines_.push_back(indent_ + loop_head(n.index, n.set));
    const std::string outer = indent_;
    indent_ += "  ";
    std::vector<std::pair<std::string, const Node*>> terms;
    // Splits the summand into signed terms, which matters for rounding. From a total of 100000000,
    // where neighbouring floats are 8 apart, adding 5 and then taking 3 away in separate float
    // steps ends at 100000008. Working out the whole step in double and rounding once gives
    // 100000000, as in the older arithmetic below.
    flatten_terms(*n.a, "+", terms);
    if (older_) {
      // The older release rounds once per step: the total and the summand's terms, in order.
      std::string step = wide(t);
      // A nested sum or division appends its own lines during emit, so the step is put together
      // first and its line added last.
      for (const auto& [sign, node] : terms) step += " " + sign + " " + emit(*node);
      lines_.push_back(indent_ + t + " = " + single(step) + ";");
    } else {
      for (const auto& [sign, node] : terms) {
        const std::string v = emit(*node);
        lines_.push_back(indent_ + t + " = " + t + " " + sign + " " + v + ";");
      }
    }
    // Back to the outer margin before the closing brace; the caller goes on writing outside the
    // loop.
    indent_ = outer;
    lines_.push_back(indent_ + "}");
    return t;
  }

  // A division by a coefficient's value: zero by zero takes zdzval; nonzero by zero takes
  // ndzval where the model has that default, and is otherwise an error recorded at its first
  // element, with 1.0 in the quotient's place.
  std::string division(const Node& n) {
    // Numbered before the operands are worked out, so in (a/b)/c the outer division is number 1
    // and the inner one 2, although the inner one's lines come first.
    const int no = ++divisions_;
    const std::string num = temp("num"), den = temp("den"), q = temp("q");
    // The numerator's lines and its constant are complete before the denominator starts. Each
    // operand is evaluated once and held, so the test for zero and the quotient use the same
    // value.
    const std::string a = emit(*n.a);
    lines_.push_back(indent_ + "const float " + num + " = " + (older_ ? single(a) : a) + ";");
    const std::string b = emit(*n.b);
    lines_.push_back(indent_ + "const float " + den + " = " + (older_ ? single(b) : b) + ";");
    // Left without a value here, as each branch of the text that follows must assign it.
    lines_.push_back(indent_ + "float " + q + ";");
    // Leaves its chain of conditions open; the else written next closes it and takes the zero
    // divisors not handled there.
    guarded_quotient(lines_, indent_, num, den, q, !zdzoff_);
    lines_.push_back(indent_ + "} else {");
    // Switching the zero-by-zero default off overrides a nonzero default too, so both conditions
    // are needed before ndzval may be used.
    if (nzdefault_ && !zdzoff_) {
      lines_.push_back(indent_ + "  " + q + " = ndzval;");
      lines_.push_back(indent_ + "  ++nx0;");
    } else {
      any_without_default_ = true;
      lines_.push_back(indent_ + "  " + q + " = 1.0f;");
      lines_.push_back(indent_ + "  if (ier == 0) {");
      std::int32_t k = 0;
      for (const Arg& arg : f_.lhs->args) {
        // A fixed element has no loop variable to report. Since k moves on for the others alone,
        // the slots have no gaps: for a target with a loop index, a fixed element and another loop
        // index, slots 0 and 1 are filled.
        if (arg.fixed > 0) continue;
        std::int32_t set = 0;
        // Index names match regardless of case. The quantifiers of the formula itself are
        // searched, not those of sums, because the target's indexes belong to them.
        for (const Quant& qq : f_.loops)
          if (lower(qq.index) == lower(arg.index)) set = qq.set;
        const std::string at = "[" + std::to_string(k) + "]";
        lines_.push_back(indent_ + "    aritherror::errorindname" + at + " = pad(" + quoted(arg.index) + ", 12);");
        lines_.push_back(indent_ + "    aritherror::errorindval" + at + " = static_cast<std::int32_t>(x_" + arg.index + ");");
        lines_.push_back(indent_ + "    aritherror::errorindsetno" + at + " = " + std::to_string(set) + ";");
        ++k;
      }
      division_record(lines_, indent_ + "    ", k, no, num, den, zdzoff_ ? "2" : "4");
      lines_.push_back(indent_ + "  }");
    }
    lines_.push_back(indent_ + "}");
    return q;
  }
};

// ---------------------------------------------------------------------------------------------
// Group routines.

std::string group_signature(const std::string& name) { return group_head(name); }

// The same call text for reads, writes and displays: it carries no statement number, and its
// arguments are names that must exist inside the group routine. generate_code declares iswr and
// wrstatement in each group for it.
const char* kScrs =
    "kgscrs(\"kg\", 1, firststep != 0, 0, dowr != 0, laterstep != 0, axsun, rdun, wrun, dspun, 0,\n"
    "           lfnord, lfnowr, lffowr, numfl, rdfsno, wrfsno, dspwidth, dsplength, dspdecimals, put7rarg,\n"
    "           0, pass, npass, ksint, ksirnd, nsubint, 0, wtalls != 0, tertxoo, false,\n"
    "           dspnewpage != 0, dspallvalues != 0, dsponedrow != 0, dsppageno, dspused, textarg,\n"
    "           keeplastupd != 0, iswr, wrstatement, errmes);";

// The parameters of an equation group routine: 43 values and the error text, the same list for
// every group of a simulating program.
const char* const kEquationParams =
    "[[maybe_unused]] std::int32_t& rdun, [[maybe_unused]] std::int32_t& pf1w8,\n"
    "    [[maybe_unused]] std::int32_t& pf1w9, [[maybe_unused]] std::int32_t& lfnord,\n"
    "    [[maybe_unused]] std::int32_t& lfnowr, [[maybe_unused]] std::string& lffowr,\n"
    "    [[maybe_unused]] std::int32_t& rdfsno, [[maybe_unused]] std::int32_t& wrfsno,\n"
    "    [[maybe_unused]] std::int32_t& a9, [[maybe_unused]] std::int32_t& ksint,\n"
    "    [[maybe_unused]] std::int32_t& nsubint, [[maybe_unused]] std::int32_t& ntries,\n"
    "    [[maybe_unused]] std::int32_t& a13, [[maybe_unused]] std::int32_t& kgext,\n"
    "    [[maybe_unused]] std::int32_t& numfl, [[maybe_unused]] std::int32_t& ewkun,\n"
    "    [[maybe_unused]] std::int32_t& minmmnz, OvArray<float, 1>& eqcoef,\n"
    "    OvArray<std::int32_t, 1>& eqrow, OvArray<std::int32_t, 1>& eqcol, std::int32_t& eqnz,\n"
    "    [[maybe_unused]] std::int32_t& kstep, [[maybe_unused]] std::int32_t& kpass,\n"
    "    [[maybe_unused]] std::int32_t& mco, [[maybe_unused]] TableArray<float>& ent,\n"
    "    [[maybe_unused]] TableArray<std::int32_t>& icn, [[maybe_unused]] TableArray<std::int32_t>& adr,\n"
    "    [[maybe_unused]] TableArray<std::int32_t>& lrw, [[maybe_unused]] std::int32_t& nmstsl,\n"
    "    [[maybe_unused]] std::int32_t& axsun, [[maybe_unused]] std::int32_t& un9,\n"
    "    [[maybe_unused]] std::int32_t& wrun, [[maybe_unused]] std::int32_t& un10,\n"
    "    [[maybe_unused]] std::int32_t& a34, [[maybe_unused]] std::int32_t& rewindewk,\n"
    "    [[maybe_unused]] std::int32_t& firstnz, [[maybe_unused]] std::int32_t& dosim,\n"
    "    [[maybe_unused]] std::int32_t& a38, [[maybe_unused]] std::int32_t& delnewtl2,\n"
    "    [[maybe_unused]] std::int32_t& pass1calc1, [[maybe_unused]] std::int32_t& fstpas,\n"
    "    [[maybe_unused]] std::int32_t& notfirst, [[maybe_unused]] std::int32_t& a43,\n"
    "    std::string& errmes)";

// One equation group routine for phase BEQS: each equation's name echoed where its submatrices
// begin, then, in model order, its compiled routines and its described submatrices, which
// kgcsm2 reads and, when their variable's submatrices are needed, adds. One pass context
// carries the row buffer, the store and the group's items to all of them.
std::string equation_group(const Model& m, const std::string& prog, const std::string& gname,
                           std::vector<Fault>& faults) {
  // The group routine is built here while the compiled submatrix routines it calls are built
  // separately below and returned in front of it, so each is defined before its call.
  std::ostringstream o;
  o << "void " << gname << "(" << kEquationParams << " {\n";
  o << "  constexpr std::string_view me = " << quoted(upper(gname)) << ";\n";
  o << "  SubmatrixPass pass{mco, ent, icn, adr, lrw, minmmnz, eqcoef, eqrow, eqcol, eqnz};\n";
  o << "  pass.kstep = kstep;\n  pass.kpass = kstep;\n  pass.nmstsl = nmstsl;\n  pass.axsun = axsun;\n"
       "  pass.ewkun = ewkun;\n  pass.newton = delnewtl2 != 0;\n";
  // Equations count from 1, so 0 matches none and the first is echoed. Submatrices of equations 1,
  // 1, 2 give an echo at the first and the third; an equation that came up again later would be
  // echoed again.
  std::int32_t last_eq = 0;
  auto echo = [&](std::int32_t eq) {
    if (eq == last_eq) return;
    last_eq = eq;
    o << "  if (pass.equations && dvinc1::ECHO1 != 0) {\n"
      << "    ovto1(R\"(\\n Equation '%t')\", " << quoted(m.eqs[static_cast<std::size_t>(eq - 1)].name)
      << ", 0, errmes);\n"
      << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
  };
  for (const Phase& ph : m.phases) {
    if (ph.marker != "BEQS") continue;
    // A cursor into the phase's compiled list, whose entries pair a position with an index. The
    // position is the number of described statements that go before the entry, and the list must
    // be in ascending order because the cursor never goes back. With two statements and positions
    // 0, 2, 2, one call comes first and two follow the second statement.
    std::size_t c = 0;
    auto compiled_before = [&](std::size_t at) {
      for (; c < ph.compiled.size() && ph.compiled[c].first == at; ++c) {
        const Compiled& cs = m.compiled[ph.compiled[c].second];
        echo(cs.eq);
        o << "  s" << five(cs.number) << "(pass, errmes);\n";
        o << "  if (failed(errmes)) return peret(me, errmes);\n";
      }
    };
    for (std::size_t at = 0; at < ph.statements.size(); ++at) {
      compiled_before(at);
      const Statement& st = m.statements[ph.statements[at]];
      if (st.kind != "sf") {
        faults.push_back({st.line, "no equation code is generated for a statement of kind " + st.kind});
        continue;
      }
      echo(st.eq);
      // A coefficient's submatrix passes its values and the extents of its dimensions, with unused
      // ones left at 1; otherwise kgcsm2 gets seven ones and an empty span.
      const bool cf = st.valuekind == "cf";
      const Variable& var = m.vars[static_cast<std::size_t>(st.var - 1)];
      o << "  {  // statement " << st.number << ": submatrix of " << var.name << "\n";
      if (cf) {
        const std::string arr = prog + "_c1::" + cname(st.object);
        o << "    const CoefArray& a = " << arr << ";\n";
        o << "    std::array<std::int32_t, 7> cdim{1, 1, 1, 1, 1, 1, 1};\n";
        o << "    for (std::int32_t k = 0; k < a.rank; ++k) cdim[static_cast<std::size_t>(k)] = "
             "static_cast<std::int32_t>(a.extent[static_cast<std::size_t>(k)]);\n";
        o << "    kgcsm2(pass, " << st.eq << ", " << st.var << ", cdim, std::span<const float>(a.values), errmes);\n";
      } else {
        o << "    kgcsm2(pass, " << st.eq << ", " << st.var << ", {1, 1, 1, 1, 1, 1, 1}, {}, errmes);\n";
      }
      o << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
    }
    // Compiled submatrices placed after the last described one are reached only by this call.
    compiled_before(ph.statements.size());
  }
  o << "}\n\n";
  std::ostringstream r;
  for (const Phase& ph : m.phases)
    if (ph.marker == "BEQS")
      for (const auto& [at, k] : ph.compiled) r << compiled_routine(m, m.compiled[k], faults) << "\n";
  return r.str() + o.str();
}

}  // namespace

std::string reads_group_signature(const std::string& name) { return group_signature(name); }

// Turns the model into a list of file names with their text. One pass over the groups fills
// several streams at once: statement routines, declarations, group routines and the formula
// switch. Problems are appended to faults and the pass goes on where it can, so one run reports
// several. The returned text may therefore be incomplete, and a caller must look at faults before
// using it.
std::vector<std::pair<std::string, std::string>> generate_code(const Model& m, std::vector<Fault>& faults) {
  std::vector<std::pair<std::string, std::string>> files;
  const std::string prog = lower(m.program);
  // Tested first because the code below takes the first phase and walks the groups; the 0 stands
  // where a fault has no line of the description.
  if (m.groups.empty()) {
    faults.push_back({0, "the description has no group lines to generate code from"});
    return files;
  }
  if (m.frame == "catalogue") return generate_catalogue_code(m, faults);
  const std::size_t ncoef = m.coefs.size();
  // The older release (Statement-file version 61): its own arithmetic, a scalar held as a
  // one-element array, its storage entries' argument lists and its zero-by-zero settings.
  const bool older = m.version == auxid::axs_version_quilma;

  // Coefficient arrays and their shapes. A dimension over a set with fixed elements is stored
  // at that set's fixed size.
  std::ostringstream h, c;
  h << "// Generated by modelgen from " << prog << ".model: the coefficient arrays, by number.\n"
    << "#pragma once\n\n#include \"coefficient_array.h\"\n\nnamespace " << prog << "_c1 {\n";
  for (std::size_t k = 0; k < ncoef; ++k)
    h << "inline CoefArray " << cname(static_cast<std::int32_t>(k + 1)) << ";  // " << m.coefs[k].name << "\n";
  h << "}  // namespace " << prog << "_c1\n";
  c << "// Generated by modelgen from " << prog << ".model: the shape of every coefficient.\n"
    << "#include \"" << prog << "_c1.h\"\n\nnamespace " << prog << "_storage {\n"
    << "static_assert(ncoef == " << ncoef << ", \"one shape per coefficient of the description\");\n"
    << "const CoefShape shapes[ncoef] = {\n";
  for (const Coef& co : m.coefs) {
    // Scalars are accepted only for the older release, which stores them as one-element arrays.
    // Seven is the most dimensions a shape may have, the same as the seven extents the equation
    // code passes. Generation continues after the fault, so further coefficients are checked too.
    if (co.type != 'r' || co.mapdom != 0 || (co.sets.empty() && !older) || co.sets.size() > 7)
      faults.push_back({co.line, "'" + co.name + "' is not a real array coefficient, which the code generator needs"});
    if (co.sets.empty()) {
      c << "    {" << quoted(co.name) << ", 1, {{{0, 1, \"\"}}}},\n";
      continue;
    }
    c << "    {" << quoted(co.name) << ", " << co.sets.size() << ", {{";
    for (std::size_t k = 0; k < co.sets.size(); ++k) {
      const Set& s = m.sets[static_cast<std::size_t>(co.sets[k] - 1)];
      // A set that is not fixed gets size 0. A dimension over set 2 with five fixed elements is
      // written as 2, 5 and its name, and otherwise as 2, 0 and its name.
      const bool fixed = s.elst == 'f' && s.type == 'n';
      c << (k ? ", " : "") << "{" << co.sets[k] << ", " << (fixed ? s.size : 0) << ", " << quoted(s.name) << "}";
    }
    c << "}}},\n";
  }
  c << "};\nCoefArray* const arrays[ncoef] = {\n";
  for (std::size_t k = 0; k < ncoef; ++k)
    c << "    &" << prog << "_c1::" << cname(static_cast<std::int32_t>(k + 1)) << ",\n";
  c << "};\n}  // namespace " << prog << "_storage\n";
  files.push_back({prog + "_c1.h", h.str()});
  files.push_back({prog + "_coefficients.cpp", c.str()});

  // Statement routines, one per formula, numbered in model order; group routines.
  const std::string includes =
      std::string(older ? "#include <algorithm>\n#include <cmath>\n" : "#include <algorithm>\n") +
      "#include <cstdint>\n#include <span>\n#include <string>\n#include <string_view>\n\n"
      "#include \"" + prog + "_c1.h\"\n#include \"" + prog + "_model.h\"\n"
      "#include \"headerarray/sizes_skipping.h\"\n#include \"messages/arithmetic.h\"\n"
      "#include \"messages/lines.h\"\n#include \"messages/status.h\"\n#include \"messages/traceback.h\"\n"
            "#include \"statements/action_records.h\"\n#include \"statements/arith_report.h\"\n"
      "#include \"statements/formula_records.h\"\n"
      "#include \"statements/range_check.h\"\n#include \"statements/sets.h\"\n"
      "#include \"statements/statement_reports.h\"\n#include \"statements/subsets.h\"\n"
      "#include \"tables/coefficient_tables.h\"\n#include \"tables/pool_growth.h\"\n"
      "#include \"tables/run_records.h\"\n#include \"tables/set_tables.h\"\n"
      "#include \"tables/statement_tables.h\"\n#include \"tables/variable_tables.h\"\n"
      "#include \"utilities/fixed_text.h\"\n";
  std::ostringstream sr, decl, gr;
  sr << "// Generated by modelgen from " << prog << ".model: one statement routine per formula.\n"
     << includes << "#include \"" << prog << "_statements.h\"\n\n";
  decl << "// Generated by modelgen from " << prog << ".model: the statement routines.\n#pragma once\n\n"
       << "#include <cstdint>\n#include <string>\n\n#include \"program/statement_group.h\"\n#include \"tables/table_array.h\"\n\n";
  // A BEQS phase without any submatrix does not count. The answer decides the extra includes,
  // whether an equation group is written, and the number at which the solution routines start.
  bool has_equations = false;
  for (const Phase& ph : m.phases)
    if (ph.marker == "BEQS" && (!ph.statements.empty() || !ph.compiled.empty())) has_equations = true;
  gr << "// Generated by modelgen from " << prog << ".model: the statement groups.\n" << includes
     << (has_equations ? "#include \"solve/compiled_submatrix.h\"\n#include \"solve/described_submatrix.h\"\n"
                         "#include \"solve/step_records.h\"\n#include \"tables/model_storage.h\"\n"
                         "#include \"tables/simulation_arrays.h\"\n#include \"tables/solution_stores.h\"\n"
                       : "")
     << "#include \"" << prog << "_statements.h\"\n\n";

  const std::vector<std::size_t>& body = m.phases.front().statements;
  // A group's formula step: the echo, then the statement routine or, for a formula the pass
  // skips, the records passed over.
  std::ostringstream step;
  // Left open here: each ordinary formula adds its case during the pass over the groups, and the
  // default and closing braces follow once all are in.
  step << "namespace " << prog << "_model {\n"
       << "void formula_step(std::int32_t k, std::int32_t& axsun, std::string& errmes) {\n"
       << "  switch (k) {\n";
  // The defaults in force at the current statement. They live outside the group loop because a
  // setting lasts into later groups, and each Routine receives the values of that moment, so a
  // change affects just the formulas after it.
  bool nzdefault = false, zdzoff = false, any_counts = false;
  // Condensation formulas draw on the same numbers but get no case in the switch, so its cases may
  // have gaps. A formula that cannot be parsed takes no number.
  std::int32_t nformula = 0, nsetaction = 0;
  std::vector<std::int32_t> allocated(ncoef, 0);
  bool range_seen = false;
  for (std::size_t g = 0; g < m.groups.size(); ++g) {
    const std::string gname = "m" + five(static_cast<std::int32_t>(g + 1));
    const std::size_t first = m.groups[g].first;
    // A group runs up to the start of the next, and the last one to the end of the statements:
    // with starts 0 and 40 among 100 statements, the groups are 0 to 39 and 40 to 99.
    const std::size_t last = g + 1 < m.groups.size() ? m.groups[g + 1].first : m.statements.size();
    std::ostringstream o;
    o << group_signature(gname) << " {\n" << group_fields();
    o << "  constexpr std::string_view me = " << quoted(upper(gname)) << ";\n";
    o << "  [[maybe_unused]] std::int32_t setno = 0, wrstatement = 0;\n";
    o << "  [[maybe_unused]] bool iswr = false;\n";
    // The range checks a statement carries outside the statement list come right after it.
    for (const auto& [idx, piece] : body_pieces(m, body)) {
      if (idx < first || idx >= last) continue;
      const Statement& st = *piece;
      if (range_seen && st.kind != "cv")
        faults.push_back({st.line, "the range checks are the last statements of the last group"});
      // The older release allocates the scalars before the first statement of the first group.
      if (older && g == 0 && piece == &m.statements[body.front()])
        for (std::size_t k = 0; k < ncoef; ++k) {
          if (!m.coefs[k].sets.empty()) continue;
          allocated[k] = 1;
          o << "  if (PRELIM() != 0) {  // " << m.coefs[k].name << "\n";
          o << "    " << prog << "_c5::ssal1c(" << k + 1 << ", dvinc5::MMNST, dvinc5::SSZ, errmes);\n";
          o << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
        }
      if (st.kind == "fm" && st.condensation) {
        // A formula introduced during condensation: its own frame, called straight from the group.
        const CondensationCode r = condensation_routine(m, st, ++nformula, faults);
        sr << r.definition << "\n";
        decl << r.declaration;
        o << condensation_step(m, st, r, [&](std::int32_t c) { return prog + "_c1::" + cname(c) + ".data()"; });
      } else if (st.kind == "fm") {
        std::string bad;
        FormulaParser p(m, st.text, bad, {.functions = true});
        Formula f = p.run();
        if (!bad.empty()) {
          faults.push_back({st.line, "code cannot be generated for this formula: " + bad});
          continue;
        }
        if (st.kal == 0) faults.push_back({st.line, "a formula of a program with code needs kal="});
        Routine r(m, st, f, ++nformula, nzdefault, zdzoff, older);
        // Order matters from here: both sides are surveyed and the list sorted before any text is
        // asked for, otherwise the parameters and the call below could disagree.
        r.survey(*f.lhs);
        r.survey(*f.rhs);
        std::sort(r.arrays.begin(), r.arrays.end());
        sr << r.definition() << "\n";
        // Read after definition, which is what sets it.
        any_counts = any_counts || r.counts;
        decl << r.signature() << ";\n";
        const std::string target = m.coefs[static_cast<std::size_t>(f.lhs->coef - 1)].name;
        std::ostringstream& x = step;
        // The case echoes the formula if asked, skips its records if the flag is "n", and
        // otherwise runs the routine. Both ends are returns, so no case runs into the next.
        x << "    case " << nformula << ":  // statement " << st.number << "\n";
        x << "      if (dvinc1::ECHO1 != 0 && dvinc5::DOIG(" << st.number << ") == \"y\") {\n";
        x << "        ovto1(R\"( Formula for '%t')\", " << quoted(target) << ", 0, errmes);\n";
        x << "        if (failed(errmes)) return;\n      }\n";
        // The older release's file has no kind record before a formula's token cells.
        if (!older) {
          x << "      kgfmkd(axsun, " << st.number << ", errmes);\n";
          x << "      if (failed(errmes)) return;\n";
        }
        x << "      if (dvinc5::DOIG(" << st.number << ") == \"n\") return skarb(axsun, 1, \"    \", ovbas1::tfilpb, errmes);\n";
        x << "      return " << r.name() << "(";
        x << statement_args_call("dvinc5::DOIG(" + std::to_string(st.number) + ")") << ", ";
        // The addresses are taken when the formula runs, not earlier, because the group routines
        // allocate the arrays during the run.
        for (std::int32_t a : r.arrays) x << prog << "_c1::" << cname(a) << ".data(), ";
        if (r.divides) x << "dvinc1::zdzval, dvinc1::ndzval, ";
        x << "errmes);\n";
        o << "  " << prog << "_model::formula_step(" << nformula << ", axsun, errmes);  // " << target << "\n";
        o << "  if (failed(errmes)) return peret(me, errmes);\n";
      } else if (st.kind == "st") {
        ++nsetaction;
        // Sets must be defined in the order of their numbers. The allocation below relies on it:
        // once the highest-numbered set of a coefficient is defined, its other sets are too.
        if (st.object != nsetaction)
          faults.push_back({st.line, "set statement " + std::to_string(nsetaction) + " must define set " +
                                         std::to_string(nsetaction)});
        set_statement(o, m, st, "serkal");
        // A coefficient is allocated after the set statement of the highest-numbered of its sets.
        for (std::size_t k = 0; k < ncoef; ++k) {
          const auto& sets = m.coefs[k].sets;
          // A coefficient over sets 2, 5 and 3 is allocated right after the statement of set 5,
          // when its sizes can be known. Scalars are passed over first, as an empty list has no
          // largest element to read.
          if (sets.empty() || *std::max_element(sets.begin(), sets.end()) != st.object) continue;
          allocated[k] = 1;
          o << "  if (PRELIM() != 0) {  // " << m.coefs[k].name << "\n";
          if (older)
            o << "    " << prog << "_c5::ssal1c(" << k + 1 << ", dvinc5::MMNST, dvinc5::SSZ, errmes);\n";
          else
            o << "    " << prog << "_c5::ssal1c(1, 1, " << k + 1 << ", dvinc5::MMNST, dvinc5::SSZ, errmes);\n";
          o << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
        }
      } else if (st.kind == "ss") {
        subset_statement(o, m, st);
      } else if (st.kind == "rd" || st.kind == "wr" || st.kind == "wm" || st.kind == "ds") {
        o << "  // statement " << st.number << ": " << st.kind << " "
          << (st.object > 0 ? m.coefs[static_cast<std::size_t>(st.object - 1)].name : std::string()) << "\n";
        o << "  " << kScrs << "\n";
        o << "  if (failed(errmes)) return peret(me, errmes);\n";
      } else if (st.kind == "zd") {
        if (st.when != 'n') {
          // The zero-by-zero default: the group sets it where the model does, outside passes 2
          // and 3 of the post-simulation job; off makes every zero divisor an error.
          zdzoff = st.constant.empty() && st.csrig.empty();
          if (zdzoff) continue;
          char* end = nullptr;
          // Only the end pointer is of interest: the whole text must be a number. "0.5x" stops at
          // the x and is a fault, and so is an empty constant when a coefficient was given
          // instead.
          static_cast<void>(std::strtof(st.constant.c_str(), &end));
          if (end == st.constant.c_str() || *end != '\0') {
            faults.push_back({st.line, "the generated code sets the zero-by-zero default to a number only"});
            continue;
          }
          zero_by_zero_default(o, st, float_literal(st.constant));
          continue;
        }
        // An empty constant withdraws the default, again without code: later formulas treat
        // nonzero by zero as an error. The test below compares text, so "0.0" is a fault just as
        // "1" is.
        nzdefault = !st.constant.empty();
        if (!nzdefault) continue;
        if (st.constant != "0")
          faults.push_back({st.line, "the generated code resets the nonzero-by-zero default to 0 only"});
        o << "  // statement " << st.number << ": nonzero-by-zero default\n";
        o << "  if (kgraveraz1_pass2() == 0 && kgraveraz1_pass3() == 0) dvinc1::ndzval = 0.0f;\n";
      } else if (st.kind == "cv") {
        if (g + 1 != m.groups.size()) faults.push_back({st.line, "the range check belongs to the last group"});
        // From here on, any statement of another kind is a fault.
        range_seen = true;
        const std::string arr = prog + "_c1::" + cname(st.object);
        o << "  // statement " << st.number << ": range check\n";
        o << "  {\n";
        range_run_state(o, "ksirnd");
        o << "    kgpcuv(\"kg\", run, axsun, std::span<const float>(" << arr << ".values), 1, inrange, rtsiok, errmes);\n"
          << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
      } else if (st.kind != "nu") {
        // A statement of kind "nu" passes in silence; it needs no code.
        faults.push_back({st.line, "no code is generated for a statement of kind " + st.kind});
      }
    }
    o << "}\n\n";
    gr << o.str();
  }
  // Catches a coefficient with a set that no set statement defined, which would otherwise reach
  // its formula without storage.
  for (std::size_t k = 0; k < ncoef; ++k)
    if (!allocated[k]) faults.push_back({m.coefs[k].line, "no set statement defines the sets of '" + m.coefs[k].name + "'"});
  step << "    default:\n      return raise_internal(\"FORMULA_STEP\", \"E-Unexpected formula\", errmes);\n"
       << "  }\n}\n}  // namespace " << prog << "_model\n";
  decl << "\nnamespace " << prog << "_model {\n"
       << "// The group routines' step for formula k (1 to " << nformula << ", in model order).\n"
       << "void formula_step(std::int32_t k, std::int32_t& axsun, std::string& errmes);\n"
       << "inline constexpr std::int32_t nformula = " << nformula << ";\n"
       << "}  // namespace " << prog << "_model\n";
  // The equation group of a simulating model follows the reads-and-formulas groups.
  if (has_equations) {
    // Numbered after the ordinary groups. With three of them the equation group is m00004 and the
    // solution routines start at 5; without equations they start at 4.
    const std::string ename = "m" + five(static_cast<std::int32_t>(m.groups.size() + 1));
    gr << equation_group(m, prog, ename, faults);
  }
  gr << step.str();
  // The backsolves and updates follow the equation group.
  std::string solution_decl;
  const auto solution = generate_solution_code(
      m, static_cast<std::int32_t>(m.groups.size() + (has_equations ? 2 : 1)), nformula + 1,
      solution_decl, faults);
  if (!solution_decl.empty()) decl << "\n" << solution_decl;
  files.push_back({prog + "_statements.h", decl.str()});
  std::string statements = sr.str();
  // Whether a routine counts is known only after all have been written, when the includes already
  // head the text. The extra include is therefore inserted after a line that must stay in that
  // list word for word, since the position found is used without a check.
  if (any_counts) {
    const std::string last = "#include \"utilities/fixed_text.h\"\n";
    statements.insert(statements.find(last) + last.size(), "#include \"utilities/numbers.h\"\n");
  }
  files.push_back({prog + "_statements.cpp", statements});
  files.push_back({prog + "_groups.cpp", gr.str()});
  files.insert(files.end(), solution.begin(), solution.end());
  return files;
}

std::string group_routine_signature(const std::string& name) { return group_signature(name); }

// Writes the catalogue as one text: shapes and types of the coefficients, shapes of the variables,
// and the numbers of the updated coefficients. The types stand in the order of the coefficients,
// so both arrays are read with the same index.
std::string generate_catalogue(const Model& m, std::vector<Fault>& faults) {
  const std::string prog = lower(m.program);
  // One shape: a dimension over a set with fixed elements is stored at that set's fixed size.
  auto shape = [&](const std::string& name, const std::vector<std::int32_t>& sets) {
    std::string t = "    {" + quoted(name) + ", " + std::to_string(sets.size()) + ", {{";
    for (std::size_t k = 0; k < sets.size(); ++k) {
      const Set& s = m.sets[static_cast<std::size_t>(sets[k] - 1)];
      const bool fixed = s.elst == 'f' && s.type == 'n';
      t += (k ? ", " : "") + std::string("{") + std::to_string(sets[k]) + ", " +
           std::to_string(fixed ? s.size : 0) + ", " + quoted(s.name) + "}";
    }
    return t + "}}},\n";
  };
  std::ostringstream c;
  c << "// Generated by modelgen from " << prog << ".model: the storage catalogue.\n"
    << "#include \"nolvar_storage.h\"\n\nnamespace {\n";
  // C++ does not accept an array of unknown size with an empty list, so the text written after
  // this fault would not compile.
  if (m.coefs.empty() || m.vars.empty())
    faults.push_back({0, "a storage catalogue needs coefficients and variables"});
  c << "constexpr CoefShape coefficients[] = {\n";
  for (const Coef& co : m.coefs) c << shape(co.name, co.sets);
  c << "};\nconstexpr char types[] = {";
  for (std::size_t k = 0; k < m.coefs.size(); ++k) c << (k % 20 ? " '" : "\n    '") << m.coefs[k].type << "',";
  c << "\n};\nconstexpr CoefShape variables[] = {\n";
  for (const Variable& v : m.vars) c << shape(v.name, v.sets);
  c << "};\nconstexpr std::int32_t updated[] = {";
  // Serves three purposes: it breaks the line after 15 numbers, tells whether any were written,
  // and chooses the last member of the catalogue.
  std::int32_t nupd = 0;
  for (std::size_t k = 0; k < m.coefs.size(); ++k)
    if (m.coefs[k].updated) c << (nupd++ % 15 ? " " : "\n    ") << k + 1 << ",";
  // An array cannot have zero elements, so a lone 0 fills it when nothing is updated. The
  // catalogue then takes an empty span in its place, and the 0 is not read as a coefficient
  // number.
  if (nupd == 0) c << "0";
  // The extern declaration ahead of the definition is needed because a const object at namespace
  // scope is otherwise local to its own source file.
  c << "\n};\n}  // namespace\n\nnamespace " << prog << "_catalogue {\n"
    << "extern const nolvar_storage::Catalogue catalogue;\n"
    << "const nolvar_storage::Catalogue catalogue{coefficients, types, variables, "
    << (nupd ? "updated" : "std::span<const std::int32_t>{}") << "};\n"
    << "}  // namespace " << prog << "_catalogue\n";
  return c.str();
}

}  // namespace modelgen
