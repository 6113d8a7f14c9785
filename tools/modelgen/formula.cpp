// Computed statements in the model language's notation turned into their token cells, in the
// order the stored form is read back: begin operator, quantifiers, left side, ":=", right side
// with its operators in written (infix) order, the quantifier closings and the end operator.
#include <algorithm>
#include <cctype>

#include "model.h"
#include "messages/status.h"
#include "parser/token_records.h"

namespace modelgen {
namespace {

// Compiles one statement in a single pass from left to right. lex() splits the text into tokens,
// and the Compiler methods descend through them by precedence, check names against the model and
// append cells as they go, with no tree in between. The methods share the token position, the list
// of indices in use and a fault flag; once a fault is recorded, tok() writes no more cells.
// Coefficients and variables met on the way are noted, and run() turns them into the statement's
// lists at the end. The model is changed too: an index name it does not have yet joins its index
// table.
bool to_number(const std::string& t, std::int32_t& v) {
  if (t.empty() || t.size() > 6) return false;
  v = 0;
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Kinds matter beside the text: is_op() asks for kind 'o', so a quoted element whose text is "("
// or ":" does not pass for an operator there.
struct Lex {
  char kind;  // 'n' name, 'd' number, 'q' quoted element, 'o' operator character, 'e' end
  std::string text;
};

// Splits the text into tokens. On a fault it sets bad and returns an empty list without the 'e'
// token, so the caller must test bad before it looks at a token.
std::vector<Lex> lex(const std::string& s, std::string& bad) {
  std::vector<Lex> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      // A name starts with a letter or "_"; digits and "@" may follow but not lead.
      std::size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '@')) ++j;
      out.push_back({'n', s.substr(i, j - i)});
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      std::size_t j = i;
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
      out.push_back({'d', s.substr(i, j - i)});
      i = j;
    } else if (c == '"') {
      const std::size_t close = s.find('"', i + 1);
      if (close == std::string::npos) {
        bad = "an element name is not closed";
        return {};
      }
      out.push_back({'q', s.substr(i + 1, close - i - 1)});
      i = close + 1;
    } else if (c == '<' || c == '>') {
      std::string t(1, c);
      // Two-character relations become one token here, so "<=" can never be taken for "<" followed
      // by "=". Of the pairs, "<>" is joined only in that order.
      if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) t += s[i + 1];
      out.push_back({'o', t});
      i += t.size();
    } else if (std::string("()+-*/^=,:").find(c) != std::string::npos) {
      out.push_back({'o', std::string(1, c)});
      ++i;
    } else {
      bad = std::string("unexpected character '") + c + "'";
      return {};
    }
  }
  // The end token lets peek() look at the current position without a bounds check, because the
  // parser steps only over tokens it has recognised as something else.
  out.push_back({'e', ""});
  return out;
}

// Holds the state for one statement; a new one is made for each, so open indices, noted
// coefficients and the fault flag do not carry over.
class Compiler {
 public:
  Compiler(Model& m, Statement& st, std::vector<Fault>& faults)
      : m_(m), st_(st), faults_(faults) {}

  void run();

 private:
  Model& m_;
  Statement& st_;
  std::vector<Fault>& faults_;
  std::vector<Lex> lx_;
  std::size_t at_ = 0;
  bool bad_ = false;
  std::int32_t quantified_set_ = 0;  // the set of the last quantifier
  std::int32_t first_map_small_ = 0;  // the subset of the first map of the last chain
  // Quantifier indices stay here to the end of the statement; the index of a sum is taken off
  // again when the sum closes.
  std::vector<std::pair<std::int32_t, std::int32_t>> active_;  // index number, set
  // Coefficients and variables in the order of first use, each once, by their numbers from 1. That
  // leaves the sign free to mark variables in the lists run() builds.
  std::vector<std::int32_t> used_coefs_;
  std::vector<std::int32_t> used_vars_;

  // Only the first fault of a statement is reported, since later ones would mostly follow from it.
  // The flag stays set and ends the parsing loops.
  void fault(const std::string& t) {
    if (!bad_) faults_.push_back({st_.line, t});
    bad_ = true;
  }
  const Lex& peek() const { return lx_[at_]; }
  bool is_op(const char* c) const { return peek().kind == 'o' && peek().text == c; }
  bool take_op(const char* c) {
    if (!is_op(c)) return false;
    ++at_;
    return true;
  }
  void expect_op(const char* c) {
    if (!take_op(c)) fault(std::string("expected '") + c + "' near '" + peek().text + "'");
  }
  std::string take_name() {
    if (peek().kind != 'n') {
      fault("expected a name near '" + peek().text + "'");
      return "";
    }
    return lx_[at_++].text;
  }

  // Encodes one token into blank four-character cells and appends the n cells it took. After a
  // fault it does nothing, so callers may run on to their next check of bad_; cells appended
  // before the fault stay in the statement.
  void tok(const std::string& type, std::int32_t tkint, const std::string& tkcha = " ") {
    if (bad_) return;
    std::vector<std::string> cells(64, "    ");
    std::int32_t n = 0;
    std::string e;
    klttk0(0, 64, "MMREC", cells, 1, type, tkint, tkcha, n, false, e);
    if (failed(e)) return fault("token " + type + " cannot be stored: " + e);
    st_.cells.insert(st_.cells.end(), cells.begin(), cells.begin() + n);
  }
  void op(const std::string& name) { tok("op", 0, name); }

  // The number of an index is its position in the model's table, from 1, compared without regard
  // to case. An unknown name is added, so statements that use the same index name share one
  // number.
  std::int32_t index_number(const std::string& name) {
    const std::string key = lower(name);
    for (std::size_t k = 0; k < m_.indices.size(); ++k)
      if (lower(m_.indices[k]) == key) return static_cast<std::int32_t>(k + 1);
    if (name.size() > 12) fault("index name '" + name + "' is longer than 12 characters");
    m_.indices.push_back(name);
    return static_cast<std::int32_t>(m_.indices.size());
  }
  // Returns 0 for an unknown set. Callers must test bad_ before using the number, because sets are
  // looked up at number - 1.
  std::int32_t set_number(const std::string& name) {
    auto it = m_.setno.find(lower(name));
    if (it == m_.setno.end()) {
      fault("unknown set '" + name + "'");
      return 0;
    }
    return it->second;
  }
  // Whether set a lies within set b through the declared subsets.
  bool within(std::int32_t a, std::int32_t b, int depth = 0) const {
    if (a == b) return true;
    // The depth limit ends the search where subset declarations form a circle. With A in B and B
    // in C, within(A, C) goes A, B, C and holds at depth 2.
    if (depth > 100) return false;
    for (const Subset& s : m_.subsets)
      if (s.small == a && within(s.big, b, depth + 1)) return true;
    return false;
  }
  // Finds an index among those in use, or gives null. The pointer is into active_, so it must not
  // be kept across an open_index() or the end of a sum.
  const std::pair<std::int32_t, std::int32_t>* active(const std::string& name) {
    const std::string key = lower(name);
    for (std::size_t k = 0; k < m_.indices.size(); ++k)
      if (lower(m_.indices[k]) == key)
        for (const auto& a : active_)
          if (a.first == static_cast<std::int32_t>(k + 1)) return &a;
    return nullptr;
  }
  // An index may not be reopened while in use, even in a nested sum; after its sum has closed, the
  // same name can be used again.
  void open_index(const std::string& idx, std::int32_t set) {
    if (active(idx)) fault("index '" + idx + "' is already in use");
    active_.push_back({index_number(idx), set});
  }

  // A chain of subset maps, :m5:m7 (map 5 first), from set `at` (0: from the first map's
  // subset, kept in first_map_small_); `at` becomes the set the chain ends in.
  bool map_chain(std::int32_t& at) {
    bool first = true;
    while (take_op(":")) {
      const std::string mname = take_name();
      std::int32_t n = 0;
      // A name of the form m and digits is read as a map number first, even where a set has that
      // name.
      const bool numbered = mname.size() >= 2 && (mname[0] == 'm' || mname[0] == 'M') && to_number(mname.substr(1), n);
      // A step named by a set needs a known starting set. With `at` still 0, as for a quoted
      // element, the first step must therefore be a numbered map.
      if (!numbered && at != 0 && m_.setno.count(lower(mname))) {
        // A step named by the set it leads into (k:S50).
        n = subset_map_step(m_, at, mname);
        if (n == 0) {
          fault("no subset map leads from set '" + m_.sets[static_cast<std::size_t>(at - 1)].name + "' into '" +
                mname + "'");
          return false;
        }
      } else if (!numbered || n < 1 || n > static_cast<std::int32_t>(m_.subsets.size())) {
        fault("'" + mname + "' is not a subset map (m1 to m" + std::to_string(m_.subsets.size()) + ")");
        return false;
      }
      const Subset& sub = m_.subsets[static_cast<std::size_t>(n - 1)];
      if (first && at == 0) at = first_map_small_ = sub.small;
      first = false;
      // Each map must start where the one before ended. For an index over set 3 with :m5:m7, map 5
      // must have subset 3; if it leads into set 8, map 7 must have subset 8.
      if (sub.small != at) {
        fault("subset map " + mname + " does not start from set '" +
              m_.sets[static_cast<std::size_t>(at - 1)].name + "'");
        return false;
      }
      at = sub.big;
    }
    return !bad_;
  }

  void note_coef(std::int32_t c) {
    if (std::find(used_coefs_.begin(), used_coefs_.end(), c) == used_coefs_.end()) used_coefs_.push_back(c);
  }

  void quantifier();
  void condition();
  void conjunction();
  void negation();
  void relation();
  bool word(const char* w) const { return peek().kind == 'n' && lower(peek().text) == w; }
  void arguments(const std::string& name, const std::vector<std::int32_t>& sets);
  void argument(std::int32_t set, const std::string& owner);
  void object();
  void expr();
  void term();
  void factor();
  void unary();
  void primary();
};

void Compiler::quantifier() {
  // (all, i, SET)
  expect_op("(");
  const std::string all = take_name();
  if (lower(all) != "all") fault("expected all in a quantifier");
  expect_op(",");
  const std::string idx = take_name();
  expect_op(",");
  const std::int32_t s = set_number(take_name());
  if (bad_) return;
  // The index is opened before the condition is read, so that the condition can use it, together
  // with the indices of the quantifiers before it.
  open_index(idx, s);
  quantified_set_ = s;
  // Only the opening cells are written here. The matching EALL cells come from run() after the
  // right side, one for each quantifier.
  op("ALL");
  tok("in", index_number(idx));
  tok("st", s);
  if (take_op(":")) {
    if (st_.kind == "bs") return fault("a backsolve's quantifiers take no condition");
    op("BCOND");
    condition();
    op("ECOND");
  }
  expect_op(")");
}

// Conditions: comparisons joined by and, or, not.
void Compiler::condition() {
  // "or" binds loosest, then "and", then "not": a < b or c < d and e < f is read as the first
  // comparison or the pair. The cells keep the written order, with each connective between its
  // operands.
  conjunction();
  while (!bad_ && word("or")) {
    ++at_;
    op("OR");
    conjunction();
  }
}

void Compiler::conjunction() {
  negation();
  while (!bad_ && word("and")) {
    ++at_;
    op("AND");
    negation();
  }
}

void Compiler::negation() {
  if (word("not")) {
    ++at_;
    op("NOT");
    // The recursion admits repeated "not", and each writes its own NOT cell before the comparison.
    negation();
    return;
  }
  relation();
}

void Compiler::relation() {
  // Both sides are arithmetic expressions, so a bracket here opens arithmetic, not a group of
  // comparisons.
  expr();
  static const std::vector<std::pair<std::string, std::string>> rel = {
      {"<", "LT"}, {"<=", "LE"}, {">", "GT"}, {">=", "GE"}, {"=", "EQ"}, {"<>", "NE"}};
  for (const auto& r : rel) {
    // is_op() compares the whole token, so the order of the table does not matter: "<" does not
    // match a "<=" token.
    if (is_op(r.first.c_str())) {
      ++at_;
      op(r.second);
      expr();
      return;
    }
  }
  fault("expected a comparison near '" + peek().text + "'");
}

// Reads one argument and checks that it fits `set`, the set the owner declares at that place. It
// may be a quoted element, a mapping applied to an argument, or an index in use with an optional
// map chain or offset; owner only serves the fault texts.
void Compiler::argument(std::int32_t set, const std::string& owner) {
  if (peek().kind == 'q') {
    const std::string elt = lx_[at_++].text;
    // A fixed element of a subset placed through its maps, "EBL":m23: the element belongs to
    // the first map's subset, whose set its cells name, and the chain must end in the
    // argument's set. The position in the argument's set is found through the maps at run time.
    std::int32_t home = set;
    if (is_op(":")) {
      std::int32_t at = 0;
      if (!map_chain(at)) return;
      if (at != set) return fault("the chain of element '" + elt + "' does not end in the set of '" + owner + "'");
      // first_map_small_ belongs to the chain just read, and the next chain that starts from an
      // element overwrites it, so it is taken at once.
      home = first_map_small_;
    }
    const Set& s = m_.sets[static_cast<std::size_t>(home - 1)];
    if (s.elst != 'f' || s.type != 'n') return fault("set '" + s.name + "' of '" + owner + "' has no fixed elements");
    // Positions count from 1, which leaves 0 to mean not found. The set cell after the position
    // says which set it counts in.
    std::int32_t k = 0;
    for (std::size_t e = 0; e < s.elements.size(); ++e)
      if (lower(s.elements[e]) == lower(elt)) k = static_cast<std::int32_t>(e + 1);
    if (k == 0) return fault("'" + elt + "' is not an element of '" + s.name + "'");
    tok("el", k);
    tok("st", home);
    return;
  }
  const std::string name = take_name();
  // A mapping applied to an index: MAP(i), its value lies in the mapping's codomain.
  if (auto it = m_.coefno.find(lower(name)); it != m_.coefno.end() && is_op("(")) {
    const Coef& c = m_.coefs[static_cast<std::size_t>(it->second - 1)];
    if (c.mapdom == 0) return fault("'" + name + "' is not a mapping");
    // The mapping's values must lie in the expected set, directly or through declared subsets. Its
    // own argument is then checked against its domain instead, so mappings can be nested, as in
    // M1(M2(i)).
    if (!within(c.mapcod, set)) return fault("mapping '" + name + "' does not lead into the set of '" + owner + "'");
    note_coef(it->second);
    tok("mp", it->second);
    expect_op("(");
    argument(c.mapdom, name);
    expect_op(")");
    return;
  }
  const auto* a = active(name);
  if (!a) return fault("index '" + name + "' is not in use here");
  // An explicit chain of subset maps, i:m5:m7 (map 5 first), says how the index reaches the
  // argument's set where more than one chain could.
  if (is_op(":")) {
    // The chain starts from the set the index runs over and must end exactly in the argument's
    // set; lying within it is not enough here. The cell is the same as for a plain index, and no
    // offset may follow a chain.
    std::int32_t at = a->second;
    if (!map_chain(at)) return;
    if (at != set)
      return fault("the chain of index '" + name + "' does not end in the set of '" + owner + "'");
    tok("in", a->first);
    return;
  }
  if (!within(a->second, set))
    return fault("index '" + name + "' ranges over '" + m_.sets[static_cast<std::size_t>(a->second - 1)].name +
                 "', not within '" + m_.sets[static_cast<std::size_t>(set - 1)].name + "' of '" + owner + "'");
  std::int32_t offset = 0;
  if (is_op("+") || is_op("-")) {
    const bool minus = is_op("-");
    ++at_;
    if (peek().kind != 'd') return fault("an index offset is a whole number");
    offset = std::atoi(lx_[at_++].text.c_str()) * (minus ? -1 : 1);
    // The test is on the argument's set, not on the set the index runs over.
    if (m_.sets[static_cast<std::size_t>(set - 1)].type != 'i')
      return fault("offsets are only allowed on intertemporal sets");
  }
  // i+1 gives a jn cell for i and an os cell of 1, and i-2 an os cell of -2. A written offset of 0
  // gives the same in cell as plain i.
  if (offset == 0) {
    tok("in", a->first);
  } else {
    tok("jn", a->first);
    tok("os", offset);
  }
}

void Compiler::arguments(const std::string& name, const std::vector<std::int32_t>& sets) {
  // A set number of 0 stands for a set that was not found; it has to be refused before argument()
  // uses it as a position.
  if (std::find(sets.begin(), sets.end(), 0) != sets.end())
    return fault("'" + name + "' has an unknown set");
  if (sets.empty()) {
    if (is_op("(")) fault("'" + name + "' takes no arguments");
    return;
  }
  expect_op("(");
  // The declared sets fix the number of arguments: too few fail at a comma, too many at the
  // closing bracket.
  for (std::size_t k = 0; k < sets.size() && !bad_; ++k) {
    if (k > 0) expect_op(",");
    argument(sets[k], name);
  }
  expect_op(")");
}

// Reads a coefficient or variable with its arguments. Coefficients are looked up first, so a name
// that is both counts as the coefficient.
void Compiler::object() {
  const std::string name = take_name();
  if (bad_) return;
  if (auto it = m_.coefno.find(lower(name)); it != m_.coefno.end()) {
    // Noted before the arguments are read, so a coefficient stands in the list ahead of the
    // mappings first met inside its brackets.
    note_coef(it->second);
    tok("rv", it->second);
    arguments(name, m_.coefs[static_cast<std::size_t>(it->second - 1)].sets);
    return;
  }
  if (auto it = m_.varno.find(lower(name)); it != m_.varno.end()) {
    if (st_.kind == "fm") return fault("a formula cannot use the variable '" + name + "'");
    if (std::find(used_vars_.begin(), used_vars_.end(), it->second) == used_vars_.end())
      used_vars_.push_back(it->second);
    tok("vv", it->second);
    arguments(name, m_.vars[static_cast<std::size_t>(it->second - 1)].sets);
    return;
  }
  fault("unknown coefficient or variable '" + name + "'");
}

// The operator is written between its operands as they are read, so a - b + c gives a, R-, b, R+,
// c. As the cells record no grouping, the levels of these methods decide what is accepted rather
// than what is stored.
void Compiler::expr() {
  term();
  while (!bad_ && (is_op("+") || is_op("-"))) {
    op(lx_[at_++].text == "+" ? "R+" : "R-");
    term();
  }
}

void Compiler::term() {
  factor();
  while (!bad_ && (is_op("*") || is_op("/"))) {
    op(lx_[at_++].text);
    factor();
  }
}

// The exponent is read by factor() again, so a^b^c and a^-b are both accepted.
void Compiler::factor() {
  unary();
  if (!bad_ && is_op("^")) {
    ++at_;
    op("^");
    factor();
  }
}

void Compiler::unary() {
  if (is_op("-") || is_op("+")) {
    // A sign gets its own operator, RN or RP, distinct from the R- and R+ between two terms: a -
    // -b gives a, R-, RN, b.
    op(lx_[at_++].text == "-" ? "RN" : "RP");
    unary();
    return;
  }
  primary();
}

void Compiler::primary() {
  if (bad_) return;
  if (peek().kind == 'd') {
    // A number is stored as its written text; no conversion takes place here.
    tok("rc", 0, lx_[at_++].text);
    return;
  }
  if (take_op("(")) {
    op("(");
    expr();
    expect_op(")");
    op(")");
    return;
  }
  if (peek().kind == 'n') {
    const std::string w = lower(peek().text);
    static const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> sums = {
        {"sum", {"RSUM", "ESUM"}}, {"prod", {"RPROD", "EPROD"}},
        {"maxs", {"MAXS", "EMAXS"}}, {"mins", {"MINS", "EMINS"}}};
    for (const auto& s : sums) {
      // These words count as sums only when "(" follows. Otherwise the name goes on to be tried as
      // an index or an object.
      if (w != s.first || at_ + 1 >= lx_.size() || lx_[at_ + 1].text != "(") continue;
      at_ += 2;
      const std::string idx = take_name();
      expect_op(",");
      const std::int32_t set = set_number(take_name());
      // With a condition the comma stands after it, as in sum(i,S: x(i) > 0, y(i)), so it is
      // expected here only where no ":" follows the set.
      if (!is_op(":")) expect_op(",");
      if (bad_) return;
      open_index(idx, set);
      op(s.second.first);
      tok("in", index_number(idx));
      tok("st", set);
      if (take_op(":")) {
        op("BCOND");
        condition();
        op("ECOND");
        expect_op(",");
      }
      expr();
      expect_op(")");
      op(s.second.second);
      // No path leaves between opening the index and this line, and nested sums remove their own,
      // so the entry taken off is this sum's index.
      active_.pop_back();
      return;
    }
    // A conditional value, IF(condition, expression): the expression where the condition holds,
    // else 0. Its cells: the name, "(", the condition between BCOND and ECOND, ",", the
    // expression between BFARG and EFARG, ")".
    if (w == "if" && at_ + 1 < lx_.size() && lx_[at_ + 1].text == "(" && !m_.coefno.count(w)) {
      at_ += 2;
      tok("fn", 0, "IF");
      op("(");
      op("BCOND");
      condition();
      op("ECOND");
      expect_op(",");
      op(",");
      op("BFARG");
      expr();
      op("EFARG");
      expect_op(")");
      op(")");
      return;
    }
    // A function call: its name, "(", each argument between BFARG and EFARG, "," between them, ")".
    static const std::vector<std::string> functions = {
        "abs", "max", "min", "sqrt", "exp", "loge", "log10", "id01", "id0v", "random", "normal",
        "cumnormal", "lognormal", "cumlognormal", "round", "trunc0", "truncb"};
    // A coefficient or variable named like a function takes precedence, and the bracket then holds
    // its arguments.
    if (std::find(functions.begin(), functions.end(), w) != functions.end() && at_ + 1 < lx_.size() &&
        lx_[at_ + 1].text == "(" && !m_.coefno.count(w) && !m_.varno.count(w)) {
      std::string name = lx_[at_].text;
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      at_ += 2;
      // Marks the whole statement as one that draws random numbers, wherever in it the call
      // stands.
      if (name == "RANDOM") st_.random = true;
      tok("fn", 0, name);
      op("(");
      do {
        op("BFARG");
        expr();
        op("EFARG");
        // The comma's cell is written while the token is still ahead; the loop condition then
        // steps over it. max(a,b) gives MAX, "(", BFARG, a, EFARG, ",", BFARG, b, EFARG, ")". At
        // least one argument is needed, because expr() runs before any test.
        if (is_op(",")) op(",");
      } while (!bad_ && take_op(","));
      expect_op(")");
      op(")");
      return;
    }
    // An index as a value: its element's position, compared with a mapping's value.
    if (const auto* a = active(lx_[at_].text); a && !m_.coefno.count(w) && !m_.varno.count(w)) {
      ++at_;
      tok("in", a->first);
      return;
    }
    object();
    return;
  }
  fault("unexpected '" + peek().text + "'");
}

// Compiles the whole statement. Cells and udcvi are appended to, not cleared, so a second run on
// the same statement would add to the first result.
void Compiler::run() {
  std::string bad;
  lx_ = lex(st_.text, bad);
  if (!bad.empty()) return fault(bad);
  const bool formula = st_.kind == "fm" || st_.kind == "as";
  const char* begin = formula ? "BFM" : st_.kind == "ud" ? "BUD" : "BEQ";
  const char* end = formula ? "EFM" : st_.kind == "ud" ? "EUD" : "EEQ";
  op(begin);
  std::size_t nquant = 0;
  // A bracket at the start is always taken for a quantifier, also in an assertion, so a condition
  // cannot itself begin with a bracket.
  while (is_op("(") && !bad_) {
    quantifier();
    ++nquant;
  }
  if (st_.kind == "as" || st_.setformula > 0) {
    // An assertion: the condition that must hold, with no left side. Its list starts with the
    // assertion marker, then the coefficients (positive) and variables (negative) it uses. A set
    // formula has the same form over its set's superset; its list starts with -1.
    if (st_.setformula > 0) {
      const Set& s = m_.sets[static_cast<std::size_t>(st_.setformula - 1)];
      if (nquant != 1 || quantified_set_ != s.setno1)
        return fault("a set formula runs over one index of the set's superset");
    }
    condition();
    if (!bad_ && peek().kind != 'e') fault("unexpected '" + peek().text + "' after the statement");
    for (std::size_t k = 0; k < nquant; ++k) op("EALL");
    op(end);
    if (bad_) return;
    // An assertion using coefficients 4 and 7 and variable 2 gives -100, 4, 7, -2; a set formula
    // with the same uses starts with -1 instead.
    st_.csrig = {st_.setformula > 0 ? -1 : -100};
    st_.csrig.insert(st_.csrig.end(), used_coefs_.begin(), used_coefs_.end());
    for (std::int32_t v : used_vars_) st_.csrig.push_back(-v);
    return;
  }
  // Left side: a coefficient (formula, update) or a variable (backsolve).
  const std::string lhs = peek().kind == 'n' ? peek().text : "";
  std::int32_t lhscoef = 0;
  if (st_.kind == "bs") {
    if (!m_.varno.count(lower(lhs))) return fault("a backsolve gives values to a variable");
  } else {
    auto it = m_.coefno.find(lower(lhs));
    if (it == m_.coefno.end()) return fault("unknown coefficient '" + lhs + "' on the left side");
    lhscoef = it->second;
  }
  object();
  // Except in a backsolve, coefficients noted in the quantifier conditions and on the left side
  // are dropped, so the list below holds those of the right side. Variables are dropped for every
  // kind, including a backsolve's own left side.
  if (st_.kind != "bs") used_coefs_.clear();
  used_vars_.clear();
  expect_op("=");
  op(":=");
  expr();
  if (!bad_ && peek().kind != 'e') fault("unexpected '" + peek().text + "' after the statement");
  for (std::size_t k = 0; k < nquant; ++k) op("EALL");
  op(end);
  if (bad_) return;
  st_.csrig.clear();
  // The left-side coefficient leads the list and is not repeated, except in an update whose right
  // side uses it. With coefficient 5 on the left and 5 and 8 on the right, a formula gives 5, 8
  // and an update 5, 5, 8. A backsolve has no such coefficient, so its list starts with the used
  // ones and its object is 0.
  if (lhscoef > 0) st_.csrig.push_back(lhscoef);
  for (std::int32_t c : used_coefs_)
    if (c != lhscoef || st_.kind == "ud") st_.csrig.push_back(c);
  st_.object = lhscoef;
  if (st_.kind == "ud") {
    for (std::int32_t c : used_coefs_) st_.udcvi.push_back(c);
    for (std::int32_t v : used_vars_) st_.udcvi.push_back(-v);
  }
}

}  // namespace

// Adds at most one fault for the statement. After a fault the statement may hold part of its
// cells, so the caller has to go by the faults and not by whether cells are present.
void compile_statement(Model& m, Statement& st, std::vector<Fault>& faults) {
  Compiler(m, st, faults).run();
}

}  // namespace modelgen
