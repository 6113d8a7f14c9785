// The routine of a compiled submatrix, written from its description lines: the row loops, each
// row's terms (value, column, the loops within the row), with the frame variants the description
// asks for (terms summed by column, guarded divisions, the integer difference 1 - c). The frame
// itself is the library's CompiledSubmatrix; a routine holds only what is its own.
#include <cctype>
#include <set>
#include <sstream>

#include "model.h"
#include "code_text.h"
#include "routine_text.h"

namespace modelgen {
namespace {

// An empty string is not a number here, so a missing position, map number or guard number is
// rejected by the same test as a malformed one. The cast matters because isdigit is undefined for
// a negative char.
bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}
std::string trim_blanks(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// The items of a bracketed list "(a,b(c,d),e)", split at its top-level commas.
bool split_args(const std::string& text, std::vector<std::string>& out) {
  const std::string t = trim_blanks(text);
  out.clear();
  if (t.size() < 2 || t.front() != '(' || t.back() != ')') return false;
  int depth = 0;
  std::string cur;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    const char c = t[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(trim_blanks(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  out.push_back(trim_blanks(cur));
  return depth == 0;
}

// One loop of the generated code: the index as spelled in the description, which becomes the C++
// variable x_index, and the number of its set, counted from 1.
struct Loop {
  std::string index;
  std::int32_t set = 0;
};

// Translates one submatrix into the text of one routine. Translating an expression has side
// effects: it notes the sets and coefficients it touches and queues logarithm statements. The
// routine's opening declarations can therefore be written only after its body is complete, which
// is the order run() keeps. A Writer serves a single run(), since these notes are not reset.
class Writer {
 public:
  const std::set<std::int32_t>& coefficients() const { return coefs_; }
  Writer(const Model& m, const Compiled& c, std::vector<Fault>& faults)
      : m_(m), c_(c), faults_(faults), line_(c.line) {}

  std::string run();

 private:
  const Model& m_;
  const Compiled& c_;
  std::vector<Fault>& faults_;
  int line_;
  std::vector<Loop> scope_;            // the loops active where an expression stands
  // Numbers of the sets and coefficients used so far; run() declares one z constant per set and
  // one k pointer per coefficient from them. Being ordered, they make the generated text the same
  // on each run.
  std::set<std::int32_t> sets_, coefs_;
  bool bad_ = false;
  // Guarded logarithms of the current term, evaluated before it: their statements, in order.
  std::vector<std::string> pre_;
  // nlog_ numbers the ln variables across the whole routine and is not reset per term, because
  // terms without inner loops share one C++ block and their names must differ. sums_ is the
  // current nesting depth of sum().
  int nlog_ = 0, sums_ = 0;

  // The loops in force as a brace list for the guard calls, outermost first. With i over set 2 and
  // j over set 5 it gives {"i", x_i, 2}, {"j", x_j, 5}, assuming quoted() puts plain quotes around
  // the name.
  std::string active() const {
    std::string a;
    for (const Loop& l : scope_)
      a += std::string(a.empty() ? "" : ", ") + "{" + quoted(l.index) + ", x_" + l.index + ", " +
           std::to_string(l.set) + "}";
    return a;
  }

  // Keeps just the first fault of a routine, since translation carries on with "0" in place of the
  // bad part and later messages could be mere consequences. line_ is the line of the term being
  // translated, or that of the submatrix outside the terms.
  void fault(const std::string& text) {
    if (!bad_) faults_.push_back({line_, text});
    bad_ = true;
  }
  // Searches from the innermost loop outwards, so an inner index hides an outer one of the same
  // name, as in the generated C++. Case is ignored, so callers must take the spelling from the
  // returned Loop to match the declared variable. The pointer holds only until scope_ changes.
  const Loop* loop(const std::string& name) const {
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
      if (lower(it->index) == lower(name)) return &*it;
    return nullptr;
  }
  std::string set_name(std::int32_t set) const {
    return set >= 1 && set <= static_cast<std::int32_t>(m_.sets.size()) ? m_.sets[static_cast<std::size_t>(set - 1)].name
                                                                        : std::to_string(set);
  }
  // Names a set's size and also records the set. Any size used in generated code must be obtained
  // here, or the routine would use a z constant it never declares.
  std::string z(std::int32_t set) {
    sets_.insert(set);
    return "z" + std::to_string(set);
  }

  // "(i,SET)(all,j,SET)..." as loops.
  std::vector<Loop> loops(const std::string& text) {
    std::vector<Loop> out;
    std::size_t at = 0;
    const std::string t = trim_blanks(text);
    while (at < t.size()) {
      // The first closing bracket ends the loop, so nothing inside may be bracketed. The next loop
      // must start right after it, as a blank between two loops fails the test for an opening
      // bracket. On a fault the loops read so far are returned.
      const std::size_t close = t.find(')', at);
      if (t[at] != '(' || close == std::string::npos) {
        fault("loops are written (index,SET)(index,SET)...");
        return out;
      }
      std::vector<std::string> parts;
      split_args(t.substr(at, close - at + 1), parts);
      // In the three-part form the leading "all" is dropped, so (all,j,SET) and (j,SET) give the
      // same loop.
      if (parts.size() == 3 && lower(parts[0]) == "all") parts.erase(parts.begin());
      if (parts.size() != 2) {
        fault("a loop is written (index,SET)");
        return out;
      }
      auto s = m_.setno.find(lower(parts[1]));
      if (s == m_.setno.end()) {
        fault("unknown set '" + parts[1] + "'");
        return out;
      }
      out.push_back({parts[0], s->second});
      at = close + 1;
    }
    return out;
  }

  // The position an index expression stands for, as a 4-byte integer expression: a loop index,
  // a fixed position or an integer coefficient's value, followed by its chain of subset maps,
  // j:m3:m9 (map 3 first, then map 9; 1:m23 is element 1 of map 23's subset).
  std::string position(const std::string& raw) {
    std::int32_t into = 0;
    return position(raw, into);
  }
  // into: the set the position belongs to (0 for a plain number, which fits any place).
  std::string position(const std::string& raw, std::int32_t& into) {
    into = 0;
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    for (char ch : trim_blanks(raw)) {
      if (ch == '(') ++depth;
      if (ch == ')') --depth;
      // Only a colon outside brackets starts a map; one inside a coefficient's arguments, as in
      // c(j:m3), belongs to that argument and is handled when element() translates it.
      if (ch == ':' && depth == 0) {
        parts.push_back(trim_blanks(cur));
        cur.clear();
        continue;
      }
      cur += ch;
    }
    parts.push_back(trim_blanks(cur));
    const std::string& a = parts[0];
    std::string e;
    if (all_digits(a)) {
      e = a;
    } else if (const Loop* l = loop(a)) {
      // Uses the loop's own spelling, not the expression's, because the C++ variable is
      // case-sensitive while the lookup is not.
      e = "x_" + l->index;
      into = l->set;
    } else {
      // Without a bracket, open is npos and the substr takes the whole text as the name, which
      // then stands for a scalar coefficient. Coefficient numbers count from 1 and the vector from
      // 0, hence the - 1.
      const std::size_t open = a.find('(');
      auto co = m_.coefno.find(lower(a.substr(0, open)));
      if (co == m_.coefno.end() || m_.coefs[static_cast<std::size_t>(co->second - 1)].type != 'i') {
        fault("'" + a + "' is neither a loop index, a position nor an integer coefficient");
        return "0";
      }
      e = element(co->second, open == std::string::npos ? "" : a.substr(open));
      into = m_.coefs[static_cast<std::size_t>(co->second - 1)].mapcod;
    }
    // Each map wraps the expression built so far, so the first map written ends up innermost. For
    // j:m3:m9 the result is SSMP(SSMPST(9) + SSMP(SSMPST(3) + x_j - 1) - 1), leaving out the
    // namespaces.
    for (std::size_t k = 1; k < parts.size(); ++k) {
      const std::string& mk = parts[k];
      std::int32_t no = 0;
      // The order of these tests matters: stoi runs only once the rest of the part is known to be
      // digits, and it sets no for the range test that follows.
      if (mk.size() < 2 || (mk[0] != 'm' && mk[0] != 'M') || !all_digits(mk.substr(1)) ||
          (no = std::stoi(mk.substr(1))) < 1 || no > static_cast<std::int32_t>(m_.subsets.size())) {
        fault("'" + mk + "' in '" + a + "' is not a subset map :mK of the description");
        return "0";
      }
      const Subset& sub = m_.subsets[static_cast<std::size_t>(no - 1)];
      // A map's domain is its small set, so the position reached so far must belong to that set. A
      // plain number has into 0 and skips the check. Afterwards the position belongs to the big
      // set, which the next map or the caller checks in turn.
      if (into != 0 && into != sub.small) {
        fault("map " + mk.substr(1) + " does not start from set " + set_name(into) + " in '" + raw + "'");
        return "0";
      }
      into = sub.big;
      e = "dvinc6::SSMP(dvinc5::SSMPST(" + mk.substr(1) + ") + " + e + " - 1)";
    }
    return e;
  }

  // An integer expression: c, -c, int1m(c) (1 - c in integer arithmetic) or -int1m(c); the
  // negation is a plain 4-byte one, without an overflow test.
  std::string integer_expr(const std::string& raw) {
    std::string a = trim_blanks(raw);
    if (!a.empty() && a[0] == '-')
      return "static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(" + integer_expr(a.substr(1)) + "))";
    if (lower(a.substr(0, 6)) == "int1m(") {
      std::vector<std::string> one;
      // Offset 5 is the opening bracket of "int1m(", which split_args needs to see.
      if (!split_args(a.substr(5), one) || one.size() != 1) {
        fault("int1m takes one integer coefficient");
        return "0";
      }
      return "int_one_minus(" + position(one[0]) + ")";
    }
    return position(a);
  }

  // The column-major place, from 0, of the indices args over the sets.
  std::string place(const std::vector<std::int32_t>& sets, const std::vector<std::string>& args) {
    if (args.size() != sets.size()) {
      fault("expected " + std::to_string(sets.size()) + " indices, not " + std::to_string(args.size()));
      return "0";
    }
    if (sets.empty()) return "0";
    std::string e;
    for (std::size_t k = sets.size(); k-- > 0;) {
      std::int32_t into = 0;
      const std::string a = "static_cast<std::int64_t>(" + position(args[k], into) + ") - 1";
      // An element of one set may not index a dimension over another, even if the numbers would
      // fit; a subset map has to carry it across. Plain numbers have into 0 and pass.
      if (into != 0 && into != sets[k])
        fault("'" + args[k] + "' is an element of set " + set_name(into) + ", its place one of set " +
              set_name(sets[k]));
      e = e.empty() ? a : a + " + " + z(sets[k]) + " * (" + e + ")";
    }
    return e;
  }

  // One element of coefficient csno; args is "(...)" or empty for a scalar.
  std::string element(std::int32_t csno, const std::string& args) {
    coefs_.insert(csno);
    std::vector<std::string> list;
    if (!args.empty() && !split_args(args, list)) fault("unbalanced brackets in '" + args + "'");
    const Coef& co = m_.coefs[static_cast<std::size_t>(csno - 1)];
    return "k" + std::to_string(csno) + "[" + place(co.sets, list) + "]";
  }

  // The entry, in the model's notation, as a single-precision C++ expression evaluated in the
  // same order: numbers, real coefficients, + - * / and brackets, sum(k,SET,e), and an integer
  // expression converted to a real, real(c), real(-c), real(-int1m(c)), int1m(c), and
  // if(a=b,e), e where two positions agree and +0.0 elsewhere.
  std::string value(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
      const char ch = text[i];
      if (std::isspace(static_cast<unsigned char>(ch))) {
        ++i;
        continue;
      }
      if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.') {
        std::size_t j = i;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) ++j;
        // The text needs a decimal point before the f suffix to be a C++ float literal: 2 becomes
        // 2.0f and .5 becomes 0.5f. Without the suffix the constant would be double and draw the
        // arithmetic around it into double precision.
        std::string num = text.substr(i, j - i);
        if (num.find('.') == std::string::npos) num += ".0";
        if (num.front() == '.') num = "0" + num;
        out += num + "f";
        i = j;
        continue;
      }
      if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_') {
        std::size_t j = i;
        while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
        const std::string name = text.substr(i, j - i);
        std::string args;
        // Only a bracket directly after the name is taken as its argument list. The scan runs to
        // the matching bracket and call() receives the text with both brackets, in the form
        // split_args expects.
        if (j < text.size() && text[j] == '(') {
          int depth = 0;
          std::size_t k = j;
          for (; k < text.size(); ++k) {
            if (text[k] == '(') ++depth;
            if (text[k] == ')' && --depth == 0) break;
          }
          if (k >= text.size()) {
            fault("unbalanced brackets after '" + name + "'");
            return "0";
          }
          args = text.substr(j, k - j + 1);
          j = k + 1;
        }
        out += call(name, args);
        i = j;
        continue;
      }
      if (std::string("+-*/()").find(ch) != std::string::npos) {
        // Operators are copied in place, and C++ precedence and left-to-right grouping give the
        // same order of evaluation. The blanks around them keep two minus signs in a row from
        // joining into a decrement operator.
        out += ch == '(' || ch == ')' ? std::string(1, ch) : std::string(" ") + ch + " ";
        ++i;
        continue;
      }
      fault(std::string("unexpected '") + ch + "' in an entry");
      return "0";
    }
    return out;
  }

  // Translates a name with its bracketed arguments, recursing through value() for nested entries.
  // The built-in names are tested before the coefficient table, so a coefficient called sum, real,
  // int1m, div, ln, lnd or if cannot be reached in an entry.
  std::string call(const std::string& name, const std::string& args) {
    const std::string n = lower(name);
    if (n == "sum") {
      std::vector<std::string> p;
      if (!split_args(args, p) || p.size() != 3) {
        fault("a sum is written sum(index,SET,entry)");
        return "0";
      }
      auto s = m_.setno.find(lower(p[1]));
      if (s == m_.setno.end()) {
        fault("unknown set '" + p[1] + "'");
        return "0";
      }
      // The index must be in scope while the summand is translated and gone afterwards. The raised
      // sums_ makes ln refuse to work in the summand, because its statements are placed before the
      // term, where the sum's index does not exist.
      scope_.push_back({p[0], s->second});
      ++sums_;
      const std::string body = value(p[2]);
      --sums_;
      scope_.pop_back();
      const std::string x = "x_" + p[0];
      // The sum becomes a lambda called on the spot, so a loop can stand inside an expression. It
      // captures by reference to reach the outer indices, sizes and coefficient pointers, and
      // nested sums each have their own t. The total is kept in single precision, in index order,
      // and is 0 for an empty set.
      return "[&] {\n          float t = 0.0f;\n          for (std::int32_t " + x + " = 1; " + x + " <= " + z(s->second) +
             "; ++" + x + ") t += " + body + ";\n          return t;\n        }()";
    }
    if (n == "real" || n == "int1m") {
      std::vector<std::string> p;
      if (!split_args(args, p) || p.size() != 1) {
        fault(n + " takes one integer expression");
        return "0";
      }
      return "static_cast<float>(" + integer_expr(n == "int1m" ? "int1m(" + p[0] + ")" : p[0]) + ")";
    }
    if (n == "div") {
      // div(a,b,N): a / b inside an entry, guarded as division N of the equation (a zero b gives
      // 1, reported after the rows).
      std::vector<std::string> p;
      if (!split_args(args, p) || p.size() != 3 || !all_digits(p[2])) {
        fault("a guarded division inside an entry is written div(entry,entry,N)");
        return "0";
      }
      // active() is read here, inside any enclosing sum, so the list passed to the guard includes
      // the sum's index as well as the row and term loops.
      return "sm.divide(" + value(p[0]) + ", " + value(p[1]) + ", " + p[2] + ", {" + active() + "})";
    }
    if (n == "ln" || n == "lnd") {
      // ln(e,N): the natural logarithm of e, guarded as logarithm N of the equation; the routine
      // ends at once on an argument of zero or below, so it is taken before the term. lnd takes
      // it in double precision and rounds it to single.
      std::vector<std::string> p;
      if (!split_args(args, p) || p.size() != 2 || !all_digits(p[1]) || sums_ > 0) {
        fault("a logarithm is written " + n + "(entry,N), outside a sum");
        return "0";
      }
      const std::string g = "ln" + std::to_string(++nlog_);
      pre_.push_back("float " + g + " = 0.0f;");
      // The argument is translated before this statement is queued, so a logarithm nested in it
      // queues its own guard first. For ln(ln(a,1),2) the outer one is ln1 and the inner ln2, yet
      // ln2 is computed before the guard for ln1 uses it.
      pre_.push_back(std::string("if (!sm.") + (n == "lnd" ? "log_guard_double(" : "log_guard(") + value(p[0]) + ", " + g + ", " + p[1] + ", {" + active() +
                     "}, errmes)) return;");
      return g;
    }
    if (n == "if") {
      // if(a=b,e): e where the two positions are equal, else +0.0.
      std::vector<std::string> p;
      const std::size_t eq = args.find('=');
      if (!split_args(args, p) || p.size() != 2 || eq == std::string::npos || p[0].find('=') == std::string::npos) {
        fault("a condition is written if(position=position,entry)");
        return "0";
      }
      const std::size_t at = p[0].find('=');
      // Both sides are compared as integer positions. The C++ conditional evaluates the entry only
      // when they agree.
      return "(" + position(p[0].substr(0, at)) + " == " + position(p[0].substr(at + 1)) + " ? " + value(p[1]) +
             " : 0.0f)";
    }
    auto co = m_.coefno.find(n);
    if (co == m_.coefno.end()) {
      fault("unknown coefficient '" + name + "'");
      return "0";
    }
    if (m_.coefs[static_cast<std::size_t>(co->second - 1)].type != 'r') {
      fault("integer coefficient '" + name + "' enters an entry through real() or int1m()");
      return "0";
    }
    return element(co->second, args);
  }
};

// Builds the loops and terms first, in body, then writes the heading and declarations from what
// that translation recorded, and appends the body last. The equation and variable numbers must be
// at least 1, which the callers check.
std::string Writer::run() {
  const Equation& eq = m_.eqs[static_cast<std::size_t>(c_.eq - 1)];
  const Variable& var = m_.vars[static_cast<std::size_t>(c_.var - 1)];
  const std::string name = "s" + five(c_.number);
  std::vector<Loop> rows = loops(c_.rows);
  scope_ = rows;
  std::vector<std::string> rowargs;
  if (c_.row.empty()) {
    // Without row= the loop indices are taken in reverse, so the innermost loop is the equation's
    // first, fastest varying index. Rows (j,REG)(i,COM) address the row as (i,j), and successive
    // passes of the inner loop go to successive rows.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) rowargs.push_back(it->index);
  } else if (!split_args(c_.row, rowargs)) {
    fault("row= is written (index,...)");
  }
  std::ostringstream body;
  std::string indent = "    ";
  for (const Loop& l : rows) {
    body << indent << "for (std::int32_t x_" << l.index << " = 1; x_" << l.index << " <= " << z(l.set)
         << "; ++x_" << l.index << ") {\n";
    indent += "  ";
  }
  // place() counts from 0 and the row number passed on counts from 1, hence the + 1; the column in
  // the term call gets the same treatment. An equation without sets has the single row 1.
  body << indent << "sm.at(static_cast<std::int32_t>(" << (eq.sets.empty() ? std::string("0") : place(eq.sets, rowargs))
       << " + 1));\n";
  if (c_.terms.empty()) fault("a compiled submatrix needs at least one term");
  for (const CompiledTerm& t : c_.terms) {
    line_ = t.line;
    const std::size_t outer = scope_.size();
    // The whole within list is parsed before its loops enter the scope, and the scope is cut back
    // to the row loops after the term, so one term's indices are unknown to the next.
    std::vector<Loop> within = t.within.empty() ? std::vector<Loop>{} : loops(t.within);
    std::string in = indent;
    for (const Loop& l : within) {
      body << in << "for (std::int32_t x_" << l.index << " = 1; x_" << l.index << " <= " << z(l.set)
           << "; ++x_" << l.index << ") {\n";
      in += "  ";
      scope_.push_back(l);
    }
    std::vector<std::string> colargs;
    if (!split_args(t.column, colargs)) fault("column= is written (index,...)");
    const std::string col = var.sets.empty() ? "0" : place(var.sets, colargs);
    std::string v = value(t.value);
    // The divisor has to be translated before pre_ is written out, since it may queue logarithms
    // of its own.
    if (!t.divisor.empty())
      v = "sm.divide(" + v + ", " + value(t.divisor) + ", " + std::to_string(t.guard) + ", {" + active() + "})";
    // These statements go inside the term's own loops, because their arguments may use those
    // indices, and just ahead of the term that reads the results. Clearing the list keeps the next
    // term from repeating them.
    for (const std::string& p : pre_) body << in << p << "\n";
    pre_.clear();
    body << in << "if (!sm." << (t.always ? "term_always" : "term") << "(static_cast<std::int32_t>(" << col
         << " + 1), " << v << ", errmes)) return;\n";
    for (std::size_t k = 0; k < within.size(); ++k) {
      in.resize(in.size() - 2);
      body << in << "}\n";
    }
    scope_.resize(outer);
  }
  line_ = c_.line;
  // Stands inside the row loops but after the terms' loops are closed, so it runs once per row,
  // when that row's terms have been passed on.
  body << indent << "if (!sm.row(errmes)) return;\n";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    indent.resize(indent.size() - 2);
    body << indent << "}\n";
  }

  std::ostringstream o;
  o << "// " << eq.name << " on " << var.name << ", rows " << c_.rows << (c_.summing ? ", summing" : "") << "\n";
  for (const CompiledTerm& t : c_.terms)
    o << "//   " << (t.within.empty() ? "" : "within " + t.within + " ") << "column " << t.column << ": " << t.value
      << (t.divisor.empty() ? "" : " / (" + t.divisor + ")") << "\n";
  // Reuses the declaration and cuts its last two characters, the semicolon and the newline, so the
  // definition cannot drift from it. compiled_declaration must keep ending in exactly those two.
  o << compiled_declaration(c_).substr(0, compiled_declaration(c_).size() - 2) << " {\n";
  o << "  static constexpr SubmatrixId id{" << quoted(upper(name)) << ", " << c_.statement << ", " << c_.eq << ", "
    << c_.var << ", " << quoted(eq.name) << ", " << quoted(var.name) << "};\n";
  o << "  CompiledSubmatrix sm(pass, id, " << (c_.summing ? "true" : "false") << ");\n";
  // Declarations and loops go inside this block, while close is written after it, so the generated
  // routine also calls close when open returns false.
  o << "  if (sm.open(errmes)) {\n";
  for (std::int32_t s : sets_) o << "    const std::int32_t z" << s << " = dvinc5::SSZ(" << s << ");\n";
  // Each coefficient is looked up once, ahead of the loops, and its typed pointer is what the k
  // names in the body refer to. The integer or real member is chosen by the same type code that
  // position() and call() test.
  for (std::int32_t k : coefs_) {
    const bool integer = m_.coefs[static_cast<std::size_t>(k - 1)].type == 'i';
    o << "    StorageDescriptor d" << k << ";\n";
    o << "    ssctp(" << k << ", d" << k << ", errmes);\n";
    o << "    if (failed(errmes)) return peret(id.routine);\n";
    o << "    const " << (integer ? "std::int32_t" : "float") << "* const k" << k << " = d" << k
      << (integer ? ".ints" : ".real") << ";  // " << m_.coefs[static_cast<std::size_t>(k - 1)].name << "\n";
  }
  std::istringstream lines(body.str());
  // The body is passed on line by line; a sum spans several lines, so named_arrays may see only
  // part of an expression at a time.
  for (std::string l; std::getline(lines, l);) o << named_arrays(l, m_) << "\n";
  o << "  }\n";
  o << "  sm.close(errmes);\n";
  o << "}\n";
  return o.str();
}

}  // namespace

std::string compiled_declaration(const Compiled& c) {
  return "void s" + five(c.number) + "(SubmatrixPass& pass, std::string& errmes);\n";
}

// A submatrix without an equation or variable number gives no text. The test must come before
// run(), which uses both numbers less 1 as vector positions.
std::string compiled_routine(const Model& m, const Compiled& c, std::vector<Fault>& faults) {
  if (c.eq <= 0 || c.var <= 0) return "";
  Writer w(m, c, faults);
  return w.run();
}

// Finds the coefficients by writing the routine and discarding the text, so the list agrees with
// what the real routine loads. It comes out in ascending order without duplicates.
std::vector<std::int32_t> compiled_coefficients(const Model& m, const Compiled& c) {
  if (c.eq <= 0 || c.var <= 0) return {};
  std::vector<Fault> faults;  // reported when the routines themselves are written
  Writer w(m, c, faults);
  w.run();
  return {w.coefficients().begin(), w.coefficients().end()};
}

// Writes the declarations of all phases first and then the routines in the same order. Text is
// returned even when faults were found, with "0" standing in for what could not be translated, so
// it is usable only if faults gained nothing. Each routine adds at most one.
std::string generate_submatrices(const Model& m, std::vector<Fault>& faults) {
  const std::string prog = lower(m.program);
  std::ostringstream o;
  o << "// Generated by modelgen from " << prog << ".model: the compiled submatrix routines.\n"
    << "#include <cstdint>\n#include <string>\n\n"
    << "#include \"messages/status.h\"\n#include \"messages/traceback.h\"\n"
    << "#include \"solve/compiled_submatrix.h\"\n#include \"tables/model_storage.h\"\n"
    << "#include \"tables/set_tables.h\"\n\n";
  for (const Phase& ph : m.phases)
    for (const auto& [at, k] : ph.compiled) o << compiled_declaration(m.compiled[k]);
  o << "\n";
  for (const Phase& ph : m.phases)
    for (const auto& [at, k] : ph.compiled) o << compiled_routine(m, m.compiled[k], faults) << "\n";
  return o.str();
}

}  // namespace modelgen
