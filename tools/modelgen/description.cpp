// Reading a model description: one item per line, checked as it is read; references resolve
// only to items declared above them, and every fault is reported with its line.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "complementarity.h"
#include "model.h"
#include "messages/aux_identity.h"

namespace modelgen {
namespace {

// One line split into fields: words, quoted texts and key=value pairs.
struct Field {
  std::string key;    // empty for a plain word or text
  std::string value;
  // Set when some part of the field stood in quotes. The declarations test it first on fields
  // without a key, so a label that reads like a keyword, such as "needed", stays a label.
  bool quoted = false;
};

// Names are stored and looked up in this form, so two names that differ in case alone are the same
// name.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A # inside quotes belongs to the text: the line set A "no #1" # note keeps its label and loses
// just the note. A quote that is never closed hides a later #, and split_fields then reports the
// open quote.
std::string strip_comment(const std::string& line) {
  bool inq = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') inq = !inq;
    if (line[i] == '#' && !inq) return line.substr(0, i);
  }
  return line;
}

// Splits at blanks outside quotes. The field read=F1:"AB C" gives the key read and the value F1:AB
// C, marked as quoted. Returns false when a quote is not closed; the fields found before it are
// then already in out.
bool split_fields(const std::string& s, std::vector<Field>& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= s.size()) break;
    Field f;
    std::string word;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) {
      if (s[i] == '"') {
        const std::size_t close = s.find('"', i + 1);
        if (close == std::string::npos) return false;
        // Quoted pieces join the word they touch and lose their quotes, so blanks inside them do
        // not end the field.
        word += s.substr(i + 1, close - i - 1);
        f.quoted = true;
        i = close + 1;
        continue;
      }
      // Just the first = that comes before a quoted piece separates key from value: a=b=c has the
      // key a and the value b=c, and "a=b" in quotes is a plain text without a key.
      if (s[i] == '=' && f.key.empty() && !f.quoted) {
        f.key = word;
        word.clear();
        ++i;
        continue;
      }
      word += s[i++];
    }
    f.value = word;
    out.push_back(f);
  }
  return true;
}

// Drops parentheses, so "(i,j)" and "i,j" give the same two entries. An empty entry between
// separators is kept, which holds the positions of the others: "a,,b" gives three entries. An
// empty one at the end is dropped, so "a," gives one and an empty text gives none.
std::vector<std::string> split_list(const std::string& s, char sep = ',') {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else if (c != '(' && c != ')') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Leaves v as it was when the text is not an integer that fits 32 bits. stoll stops quietly at the
// first character it can't use, so the count of used characters is what rejects "12x"; it throws
// on a text without digits and on one beyond 64 bits, and the catch turns both into false.
bool to_int(const std::string& s, std::int32_t& v) {
  if (s.empty()) return false;
  std::size_t used = 0;
  try {
    const long long x = std::stoll(s, &used);
    if (used != s.size() || x < INT32_MIN || x > INT32_MAX) return false;
    v = static_cast<std::int32_t>(x);
  } catch (...) {
    return false;
  }
  return true;
}

// Builds the model from the lines in order, then completes it in finish. It keeps references to
// the caller's model and fault list, which must outlive it. Faults do not stop the reading: a bad
// line is reported and the next one is read, so one run shows as many faults as it can.
class Reader {
 public:
  Reader(Model& m, std::vector<Fault>& faults) : m_(m), faults_(faults) {}

  void line(int no, const std::string& raw);
  // An equation-terms statement, joined from its lines (no: its first).
  void equation_terms(int no, const std::string& text, const std::vector<LineStart>& starts);
  void finish(int last);

 private:
  Model& m_;
  std::vector<Fault>& faults_;
  // The line that fault() reports. It must be set before a line is worked on, which line,
  // equation_terms and finish do.
  int no_ = 0;
  // Kept so that finish can report a mismatch with a known program at the line that names the
  // program.
  int program_line_ = 0;
  // Turned on by the first data line and not turned off again, so the data sections form the end
  // of a description.
  bool in_data_ = false;
  // The file name that data() stamps on each array, set by the last data line that opened a
  // section.
  std::string current_data_;
  // The N of an "@N" prefix, or 0 when the line has none. line() resets it for each line, and
  // new_statement uses it.
  std::int32_t given_number_ = 0;
  bool postsim_ = false;  // below a "post-simulation" line of phase BCBC

  void fault(const std::string& text) { faults_.push_back({no_, text}); }
  void fault_at(int line, const std::string& text) { faults_.push_back({line, text}); }

  // Reference lookups: a fault when the name is not declared above.
  std::int32_t find(const std::map<std::string, std::int32_t>& table, const std::string& what,
                    const std::string& name) {
    // Yields the item's number, which is its place in the model's list plus 1, or 0 when the name
    // is unknown. Reading goes on after a 0, so a caller tests for a number above 0 before it
    // subtracts 1 and indexes a list.
    auto it = table.find(lower(name));
    if (it != table.end()) return it->second;
    fault("unknown " + what + " '" + name + "'");
    pending_.push_back({faults_.size() - 1, &table, what, name});
    return 0;
  }
  // References that failed: named again at the end when the item is declared further down.
  struct Pending {
    // A place in faults_ and not a pointer, because the vector moves its entries as it grows. The
    // place holds until finish has run, since faults are added at the end until then and sorted
    // afterwards.
    std::size_t fault;
    const std::map<std::string, std::int32_t>* table;
    std::string what, name;
  };
  std::vector<Pending> pending_;
  std::int32_t set(const std::string& n) { return find(m_.setno, "set", n); }
  std::int32_t coef(const std::string& n) { return find(m_.coefno, "coefficient", n); }
  // The terminal is no declared file and has the number -1, so "greater than 0" means a declared
  // file, 0 an unknown one.
  std::int32_t file(const std::string& n) {
    if (lower(n) == "terminal") return -1;
    return find(m_.fileno, "file", n);
  }
  // An unknown set stays in the list as 0, so the other sets keep their argument positions.
  std::vector<std::int32_t> sets_of(const std::string& list) {
    std::vector<std::int32_t> out;
    for (const std::string& s : split_list(list)) out.push_back(set(s));
    return out;
  }
  // Reports a text that is too long but does not cut it.
  void width(const std::string& what, const std::string& text, std::size_t max) {
    if (text.size() > max)
      fault(what + " '" + text + "' is longer than " + std::to_string(max) + " characters");
  }
  // The five tables share one space of names, so a set and a coefficient can't have the same name.
  // Callers pass the size of their list plus 1 and append the item just when this returns true.
  // Both steps belong together: a name entered without its item would give a number past the end
  // of the list, or later that of another item.
  bool declare(const std::string& name, std::map<std::string, std::int32_t>& table,
               std::int32_t number) {
    const std::string key = lower(name);
    for (const auto* t : {&m_.setno, &m_.fileno, &m_.coefno, &m_.varno, &m_.eqno}) {
      if (t->count(key)) {
        fault("duplicate name '" + name + "'");
        return false;
      }
    }
    // The system's own names begin with "$" ("$del_Newton", the Newton variable).
    const std::size_t first = !name.empty() && name[0] == '$' ? 1 : 0;
    // For "$del_Newton" the letter tested is the d. An empty name and a lone "$" fail the length
    // test, which also keeps the index inside the name.
    if (name.size() <= first || !std::isalpha(static_cast<unsigned char>(name[first]))) {
      fault("name '" + name + "' must begin with a letter");
      return false;
    }
    table[key] = number;
    return true;
  }
  // Yields 0 after a fault, so the caller can carry on with the rest of the line.
  std::int32_t integer(const Field& f) {
    std::int32_t v = 0;
    if (!to_int(f.value, v)) fault("'" + f.value + "' is not an integer");
    return v;
  }

  void identity(const std::string& kw, const std::vector<Field>& f);
  void add_set(const std::vector<Field>& f);
  void add_subset(const std::vector<Field>& f);
  void add_file(const std::vector<Field>& f);
  void add_coef(const std::vector<Field>& f);
  void add_var_or_eq(bool var, const std::vector<Field>& f);
  void occurrences(const std::vector<Field>& f);
  void statement(const std::string& kw, const std::vector<Field>& f, const std::string& rest);
  void budx(const std::string& kw, const std::vector<Field>& f);
  void data(const std::string& kw, const std::vector<Field>& f);
  Statement& new_statement(const std::string& kind);
};

void Reader::identity(const std::string& kw, const std::vector<Field>& f) {
  // The two exempted keywords take several values and check their own counts below; for the others
  // this test is what makes f[1] exist.
  if (f.size() != 2 && kw != "flags" && kw != "interpreter-sizes") {
    fault("'" + kw + "' takes one value");
    return;
  }
  const std::string v = f.size() > 1 ? f[1].value : "";
  if (kw == "program") {
    m_.program = v;
    program_line_ = no_;
    width("program name", v, 12);
  } else if (kw == "version") {
    m_.version = integer(f[1]);
    if (m_.version != auxid::axs_version && m_.version != auxid::axs_version_quilma)
      fault("Statement-file version must be " + std::to_string(auxid::axs_version) + " or " +
            std::to_string(auxid::axs_version_quilma));
  } else if (kw == "generated") {
    m_.generated = v;
    width("generation time", v, 40);
  } else if (kw == "identification") {
    m_.identification = v;
    width("identification", v, 70);
  } else if (kw == "definition") {
    m_.definition = v;
    width("definition file name", v, 256);
  } else if (kw == "stored-input") {
    m_.storedinput = v;
    width("Stored-input file name", v, 256);
  } else if (kw == "information") {
    m_.information = v;
    width("Information file name", v, 512);
  } else if (kw == "flags") {
    for (std::size_t i = 1; i < f.size(); ++i) {
      const std::int32_t k = integer(f[i]);
      // Flags are numbered from 1 in the description and from 0 in the array, so "flags 2 4" sets
      // flags[1] and flags[3]. A later flags line adds to them and clears none.
      if (k < 1 || k > 17) fault("program flag " + f[i].value + " is not between 1 and 17");
      else m_.flags[k - 1] = true;
    }
  } else {
    // Nine fields are the keyword and its eight integers.
    if (f.size() != 9) return fault("'interpreter-sizes' takes eight integers");
    for (int i = 0; i < 8; ++i) m_.interp[i] = integer(f[static_cast<std::size_t>(i + 1)]);
  }
}

// Reads the items into a Set first, then settles what depends on several of them (the source of
// the elements, the size) and declares the set last. As the name is entered last, a set can't
// refer to itself: its own name is still unknown while its items are read.
void Reader::add_set(const std::vector<Field>& f) {
  if (f.size() < 2 || !f[1].key.empty()) return fault("a set needs a name");
  Set s;
  s.line = no_;
  s.name = f[1].value;
  width("set name", s.name, 12);
  // Counts the items that settle where the elements or the size come from; more than one of them
  // on a line is a fault after the loop.
  int sources = 0;
  bool sized = false, fixedsize = false;
  for (std::size_t i = 2; i < f.size(); ++i) {
    const Field& x = f[i];
    if (x.key.empty() && x.quoted) {
      s.label = x.value;
    } else if (x.key == "size") {
      s.size = integer(x);
      sized = true;
    } else if (x.key == "elements") {
      s.elements = split_list(x.value);
      s.elst = 'f';
      ++sources;
    } else if (x.key == "read") {
      const auto parts = split_list(x.value, ':');
      // The file and the header are both required, so "read=F1" and "read=F1:H:X" are refused, and
      // the set then keeps the source it had before.
      if (parts.size() != 2) {
        fault("read= takes FILE:HEADER");
        continue;
      }
      s.elfn = file(parts[0]);
      s.elhd = parts[1];
      width("header", s.elhd, 4);
      s.elst = 'r';
      s.szst = 'e';
      ++sources;
    } else if (x.key.empty() && x.value == "fixed-size") {
      fixedsize = true;
    } else if (x.key == "size-coefficient") {
      s.szcn = coef(x.value);
      s.szst = 'c';
      ++sources;
    } else if (x.key.empty() && x.value == "intertemporal") {
      // This word stands before first= and last= on the line: it sets the source to 'f', and they
      // change it to 'i', which the size check below looks for.
      s.type = 'i';
      s.elst = 'f';
    } else if (x.key == "first") {
      s.isin = integer(x);
      s.elst = 'i';
    } else if (x.key == "last") {
      s.iein = integer(x);
      s.elst = 'i';
    } else if (x.key == "first-coefficient") {
      s.iscn = coef(x.value);
    } else if (x.key == "last-coefficient") {
      s.iecn = coef(x.value);
    } else if (x.key == "stem") {
      s.stem = x.value;
      width("stem", s.stem, 6);
    } else if (x.key == "equal") {
      s.setcnd = '=';
      s.elst = '=';
      s.setno1 = set(x.value);
      ++sources;
    } else if (x.key == "expression") {
      s.setcnd = 'e';
      s.elst = 'E';
      ++sources;
      std::istringstream in(x.value);
      std::string w;
      const std::string ops = "()ui+-\\";
      std::string spaced;
      for (char c : x.value) {
        // Blanks around these characters let "(A+B)" split into words. The letters u and i are not
        // set apart, since they also occur inside names, so they must stand as words of their own.
        if (c == '(' || c == ')' || c == '+' || c == '-' || c == '\\') {
          spaced += ' ';
          spaced += c;
          spaced += ' ';
        } else {
          spaced += c;
        }
      }
      std::istringstream words(spaced);
      while (words >> w) {
        const std::size_t op = ops.find(w);
        // The length test is needed because find also matches longer pieces of ops: a set named ui
        // would be found there.
        if (w.size() == 1 && op != std::string::npos) {
          s.expr.push_back(-static_cast<std::int32_t>(op + 1));
        } else if (w.size() > 1 && w.front() == '\'' && w.back() == '\'') {
          // A 0 marks an element in quotes; the names are in singletons, in the same order as the
          // zeros.
          s.expr.push_back(0);
          s.singletons.push_back(w.substr(1, w.size() - 2));
        } else {
          s.expr.push_back(set(w));
        }
      }
    } else if (x.key == "product") {
      const auto two = sets_of(x.value);
      if (two.size() != 2) {
        fault("product= takes two sets");
        continue;
      }
      s.setcnd = 'p';
      s.elst = 'p';
      s.setno1 = two[0];
      s.setno2 = two[1];
      ++sources;
    } else if (x.key == "ranked") {
      s.setcnd = 'r';
      s.elst = 'R';
      // A ranked set has no first element number, so this field holds the number of the set being
      // ranked.
      s.isin = set(x.value);
      ++sources;
    } else if (x.key == "by") {
      // The ranking key shares the field of the last element number: a coefficient is stored as
      // its number, and a variable, written with a leading minus, as minus its number. With price
      // as variable 4, by=-price gives -4.
      if (!x.value.empty() && x.value[0] == '-')
        s.iein = -find(m_.varno, "variable", x.value.substr(1));
      else
        s.iein = coef(x.value);
    } else if (x.key == "order") {
      // A ranked set keeps its direction in the field that stem= fills for other sets.
      s.stem = x.value;
      if (s.stem != "d" && s.stem != "u") fault("order= must be d or u");
    } else if (x.key == "formula") {
      s.elst = 'F';
      s.iscomp = true;
      // The set that the formula runs over. finish fills setno2 with the number of the subset line
      // that ties the two sets together.
      s.setno1 = set(x.value);
      ++sources;
    } else {
      fault("unknown set item '" + (x.key.empty() ? x.value : x.key) + "'");
    }
  }
  if (sources > 1) fault("set '" + s.name + "' has more than one element source");
  // Catches a line where elements= was given but another item changed the source, such as
  // elements=a,b first=1, which ends with the source 'i'.
  if (!s.elements.empty() && sources == 1 && (s.elst != 'f' || s.type == 'i'))
    fault("set '" + s.name + "' lists elements but its elements are not fixed");
  // Without size= the count of listed elements is the size; with it the two must agree. So this
  // kind of set can be empty.
  if (s.elst == 'f' && s.type == 'n') {
    if (!sized) s.size = static_cast<std::int32_t>(s.elements.size());
    if (static_cast<std::int32_t>(s.elements.size()) != s.size)
      fault("set '" + s.name + "' has " + std::to_string(s.elements.size()) +
            " elements but size " + std::to_string(s.size));
    for (const std::string& e : s.elements) width("element name", e, 12);
  }
  if (s.elst == 'i' && s.type == 'i') {
    // first=2 last=6 gives 5 elements. A range that runs backwards, such as first=6 last=2, gives
    // size 0 here and -3 in the test below, and so is reported. When a coefficient supplies either
    // end, the numbers need not match the size and the test is left out.
    if (!sized) s.size = std::max(0, s.iein - s.isin + 1);
    if (s.iscn == 0 && s.iecn == 0 && s.size != s.iein - s.isin + 1)
      fault("intertemporal set '" + s.name + "' has size " + std::to_string(s.size) +
            " but runs from " + std::to_string(s.isin) + " to " + std::to_string(s.iein));
  }
  // Applied after the loop so that fixed-size works on either side of read=, which sets 'e'.
  if (s.elst == 'r' && fixedsize) s.szst = 'f';
  // The size can be copied at once, because a set that is found was declared above and has its
  // final size. A product of sets of sizes 3 and 4 gets 12. An unknown set has the number 0 and is
  // passed over, so the index never falls to -1.
  if (s.setcnd == '=' && s.setno1 > 0 && !sized) s.size = m_.sets[static_cast<std::size_t>(s.setno1 - 1)].size;
  if (s.setcnd == 'p' && s.setno1 > 0 && s.setno2 > 0 && !sized)
    s.size = m_.sets[static_cast<std::size_t>(s.setno1 - 1)].size *
             m_.sets[static_cast<std::size_t>(s.setno2 - 1)].size;
  if (s.setcnd == 'r' && s.isin > 0 && !sized) s.size = m_.sets[static_cast<std::size_t>(s.isin - 1)].size;
  if (s.iscomp && s.setno1 > 0 && !sized) s.size = m_.sets[static_cast<std::size_t>(s.setno1 - 1)].size;
  if (s.size < 0) fault("set '" + s.name + "' has a negative size");
  // Just a set with the source 'f' may have size 0. For the other sources the size must be given
  // or derivable by now.
  if (s.size == 0 && s.elst != 'f') fault("set '" + s.name + "' needs size=");
  width("label", s.label, 80);
  if (declare(s.name, m_.setno, static_cast<std::int32_t>(m_.sets.size() + 1))) m_.sets.push_back(s);
}

void Reader::add_subset(const std::vector<Field>& f) {
  // subset SMALL of BIG
  if (f.size() != 4 || f[2].value != "of") return fault("a subset is written: subset SMALL of BIG");
  Subset s;
  s.line = no_;
  s.small = set(f[1].value);
  s.big = set(f[3].value);
  // The first test keeps two unknown names, both 0, from looking like the same set.
  if (s.small > 0 && s.small == s.big) fault("set '" + f[1].value + "' cannot be a subset of itself");
  if (s.small > 0 && s.big > 0) {
    const Set& a = m_.sets[static_cast<std::size_t>(s.small - 1)];
    const Set& b = m_.sets[static_cast<std::size_t>(s.big - 1)];
    if (a.size > b.size) fault("subset '" + a.name + "' is larger than '" + b.name + "'");
    // The names can be compared just when both lists stand in the description. The search runs
    // over the whole big set, so the order of the elements does not matter here.
    if (a.elst == 'f' && b.elst == 'f')
      for (const std::string& e : a.elements)
        if (std::none_of(b.elements.begin(), b.elements.end(),
                         [&](const std::string& x) { return lower(x) == lower(e); }))
          fault("element '" + e + "' of '" + a.name + "' is not in '" + b.name + "'");
  }
  // Added even after a fault. A subset's number is its place in this list plus 1, which
  // subset-action and finish rely on.
  m_.subsets.push_back(s);
}

void Reader::add_file(const std::vector<Field>& f) {
  if (f.size() < 2 || !f[1].key.empty()) return fault("a file needs a name");
  File x;
  x.line = no_;
  x.name = f[1].value;
  width("file name", x.name, 20);
  for (std::size_t i = 2; i < f.size(); ++i) {
    const Field& y = f[i];
    if (y.key.empty() && y.quoted) x.label = y.value;
    else if (y.key == "name") {
      // Giving the actual name also sets the status to 'a', so the two stay in step.
      x.actual = y.value;
      x.status = 'a';
    } else if (y.key == "type") x.type = y.value;
    else if (y.key == "form" && y.value.size() == 1) x.form = y.value[0];
    else if (y.key == "updated" && y.value.size() == 1) x.fludst = y.value[0];
    else fault("unknown file item '" + (y.key.empty() ? y.value : y.key) + "'");
  }
  width("file's actual name", x.actual, 40);
  width("file type", x.type, 3);
  // A form= of more than one letter is reported as an unknown item in the loop; here a single
  // letter other than these two is caught.
  if (x.form != 'h' && x.form != 't') fault("file form must be h or t");
  if (declare(x.name, m_.fileno, static_cast<std::int32_t>(m_.files.size() + 1))) m_.files.push_back(x);
}

void Reader::add_coef(const std::vector<Field>& f) {
  if (f.size() < 3 || !f[1].key.empty()) return fault("a coefficient is written: coefficient NAME TYPE [(SETS)] [\"label\"]");
  Coef c;
  c.line = no_;
  c.name = f[1].value;
  width("coefficient name", c.name, 12);
  const std::string t = f[2].value;
  bool mapping = false;
  if (t == "real") c.type = 'r';
  else if (t == "integer") c.type = 'i';
  else if (t == "mapping") {
    // A mapping is kept as an integer coefficient: its one argument runs over the from= set, and
    // its values refer to the to= set.
    c.type = 'i';
    mapping = true;
    c.maptype = "m ";
  } else fault("coefficient type must be real, integer or mapping");
  for (std::size_t i = 3; i < f.size(); ++i) {
    const Field& y = f[i];
    if (y.key.empty() && y.quoted) c.label = y.value;
    else if (y.key.empty() && !y.value.empty() && y.value[0] == '(') c.sets = sets_of(y.value);
    else if (y.key == "from" && mapping) c.mapdom = set(y.value);
    else if (y.key == "to" && mapping) c.mapcod = set(y.value);
    else if (y.key == "maptype") c.maptype = y.value;
    else if (y.key.empty() && y.value == "needed") c.nud = 'y';
    else if (y.key.empty() && y.value == "updated") c.updated = true;
    else if (y.key.empty() && y.value == "post-simulation") c.postsim = true;
    else fault("unknown coefficient item '" + (y.key.empty() ? y.value : y.key) + "'");
  }
  if (mapping) {
    if (c.mapdom == 0 || c.mapcod == 0) fault("mapping '" + c.name + "' needs from= and to=");
    // Replaces any argument list given on the line, so a mapping ends with exactly one argument.
    // In other code a mapdom above 0 is what tells a mapping from a plain integer coefficient.
    c.sets = {c.mapdom};
  }
  if (c.sets.size() > 7) fault("coefficient '" + c.name + "' has more than 7 arguments");
  if (c.updated && c.type != 'r') fault("only a real coefficient can be updated");
  width("label", c.label, 80);
  width("mapping type", c.maptype, 2);
  if (declare(c.name, m_.coefno, static_cast<std::int32_t>(m_.coefs.size() + 1))) m_.coefs.push_back(c);
}

// Variables and equations share the reading of their items. Those that belong to variables alone
// are guarded by var, so on an equation line levels= or type= falls through to the unknown item
// fault.
void Reader::add_var_or_eq(bool var, const std::vector<Field>& f) {
  if (f.size() < 2 || !f[1].key.empty()) return fault(std::string(var ? "a variable" : "an equation") + " needs a name");
  std::vector<std::int32_t> sets;
  std::string label;
  std::int32_t levels = 0;
  std::string status = "c";
  std::vector<std::int32_t> smcoefs;
  char kind = 'c';
  for (std::size_t i = 2; i < f.size(); ++i) {
    const Field& y = f[i];
    if (y.key.empty() && y.quoted) label = y.value;
    else if (y.key.empty() && !y.value.empty() && y.value[0] == '(') sets = sets_of(y.value);
    else if (var && y.key == "levels") levels = coef(y.value);
    else if (y.key == "status") status = y.value;
    else if (var && y.key == "submatrix-coefficients")
      for (const std::string& c : split_list(y.value)) smcoefs.push_back(coef(c));
    else if (var && y.key == "type" && (y.value == "p" || y.value == "c")) kind = y.value[0];
    else if (var && y.key == "type") fault("the type of '" + f[1].value + "' is p (percentage change) or c (change)");
    else fault("unknown item '" + (y.key.empty() ? y.value : y.key) + "'");
  }
  width("label", label, 80);
  if (sets.size() > 7) fault("'" + f[1].value + "' has more than 7 arguments");
  // The first text holds the letters a variable may have, the second those of an equation.
  const std::string statuses = var ? "cbBos" : "cos";
  if (status.size() != 1 || statuses.find(status[0]) == std::string::npos)
    fault("the status of '" + f[1].value + "' is one of the letters " + statuses);
  if (var) {
    Variable v;
    v.line = no_;
    v.name = f[1].value;
    width("variable name", v.name, 15);
    v.sets = sets;
    v.label = label;
    v.levels = levels;
    v.status = status[0];
    v.smcoefs = smcoefs;
    // Remembers whether the list came from the line itself: read_description fills it from the
    // compiled submatrices just when it did not.
    v.smcoefs_given = !smcoefs.empty();
    v.tp = kind;
    if (declare(v.name, m_.varno, static_cast<std::int32_t>(m_.vars.size() + 1))) m_.vars.push_back(v);
  } else {
    Equation e;
    e.line = no_;
    e.name = f[1].value;
    width("equation name", e.name, 20);
    e.sets = sets;
    e.label = label;
    e.status = status[0];
    // An equation substituted out or omitted has no rows in the condensed system: its row count
    // (and so the sizes the Equations file checks) is 0.
    e.pg = e.status == 'c' ? 'y' : 'n';
    if (declare(e.name, m_.eqno, static_cast<std::int32_t>(m_.eqs.size() + 1))) m_.eqs.push_back(e);
  }
}

void Reader::occurrences(const std::vector<Field>& f) {
  // A bad entry is reported and still stored, as 0, so the length of the list is that of the text.
  auto ints = [&](const std::string& list) {
    std::vector<std::int32_t> v;
    for (const std::string& x : split_list(list)) {
      std::int32_t k = 0;
      if (!to_int(x, k)) fault("'" + x + "' is not an integer");
      v.push_back(k);
    }
    return v;
  };
  for (std::size_t i = 1; i < f.size(); ++i) {
    const Field& y = f[i];
    if (y.key == "equations") m_.eqocc = ints(y.value);
    else if (y.key == "variables") m_.vcocc = ints(y.value);
    else if (y.key == "submatrices") m_.vcoccs = ints(y.value);
    else fault("unknown occurrences item '" + (y.key.empty() ? y.value : y.key) + "'");
  }
  // Compared at the end of the line, so variables= and submatrices= are given together on one
  // line.
  if (m_.vcocc.size() != m_.vcoccs.size())
    fault("the variable occurrences and their submatrices are lists of the same length");
}

// Appends a statement and yields a reference into m_.statements. The next append may move the
// list, so a caller finishes with the reference before it makes another statement. A phase must
// exist, which statement() checks first. A statement in the wrong phase is reported but still
// added, so those after it keep their numbers.
Statement& Reader::new_statement(const std::string& kind) {
  // The statements the generated code runs in one phase only stand after that phase's marker.
  const std::string& phase = m_.phases.back().marker;
  if ((kind == "ud" && phase != "BUPD") || (kind == "bs" && phase != "BBSL") || (kind == "sf" && phase != "BEQS"))
    fault(std::string(kind == "ud" ? "an update" : kind == "bs" ? "a backsolve" : "a submatrix") +
          " belongs to phase " + (kind == "ud" ? "BUPD" : kind == "bs" ? "BBSL" : "BEQS"));
  // Numbers left out before a given one are filled with statements no reader acts on.
  const auto next = static_cast<std::int32_t>(m_.statements.size() + 1);
  // With four statements so far, "@7" adds two fillers, numbers 5 and 6, and then the real one as
  // 7. This keeps a statement's number equal to its place in the list plus 1. "@4" would be a
  // fault, and that statement would get the number 5.
  if (given_number_ > 0) {
    if (given_number_ < next) {
      fault("statement number " + std::to_string(given_number_) + " is already taken");
    } else {
      while (static_cast<std::int32_t>(m_.statements.size() + 1) < given_number_) {
        Statement gap;
        gap.line = no_;
        gap.kind = "nu";
        gap.number = static_cast<std::int32_t>(m_.statements.size() + 1);
        m_.statements.push_back(gap);
        m_.phases.back().statements.push_back(m_.statements.size() - 1);
      }
    }
  }
  Statement st;
  st.line = no_;
  st.kind = kind;
  st.number = static_cast<std::int32_t>(m_.statements.size() + 1);
  st.postsim = postsim_ && phase == "BCBC";
  m_.statements.push_back(st);
  // The phase holds places in m_.statements and not copies, so what a caller fills in later is
  // seen from both.
  m_.phases.back().statements.push_back(m_.statements.size() - 1);
  return m_.statements.back();
}

// Tries the keywords in turn, and each branch returns by itself. Most make their statement first
// and then fill it in, reporting faults on the way, so a faulty statement still takes its number.
// The parameter rest holds the text after the keyword for those whose formula can't be split into
// fields.
void Reader::statement(const std::string& kw, const std::vector<Field>& f, const std::string& rest) {
  if (m_.phases.empty() || m_.phases.back().marker == "BUDX")
    return fault("'" + kw + "' must follow a phase line (BCBC, BEQS, BBSL or BUPD)");
  // Starts at 2 because the keyword and the object come first. The first match counts when an item
  // is repeated.
  auto opt = [&](const std::string& key) -> const Field* {
    for (std::size_t i = 2; i < f.size(); ++i)
      if (f[i].key == key) return &f[i];
    return nullptr;
  };
  auto flag = [&](const std::string& word) {
    for (std::size_t i = 2; i < f.size(); ++i)
      if (f[i].key.empty() && f[i].value == word) return true;
    return false;
  };
  // Compares names alone; the values are checked where they are used. The argument from is the
  // place of the first optional field, which differs between statements.
  auto check_options = [&](std::initializer_list<const char*> keys, std::size_t from = 2) {
    for (std::size_t i = from; i < f.size(); ++i) {
      bool ok = false;
      for (const char* k : keys) ok = ok || (f[i].key.empty() ? f[i].value == k : f[i].key == k);
      if (!ok) fault("unknown item '" + (f[i].key.empty() ? f[i].value : f[i].key) + "' of " + kw);
    }
  };
  if (kw == "read" || kw == "write" || kw == "display") {
    if (f.size() < 2) return fault(kw + " needs a coefficient");
    const std::string kind = kw == "read" ? "rd" : kw == "write" ? "wr" : "ds";
    std::int32_t obj = 0;
    bool isvar = false;
    // A write or display can name a variable, so that table is tried first, and without a fault,
    // before the name is looked up as a coefficient. A read takes coefficients alone.
    if (kw != "read" && m_.varno.count(lower(f[1].value))) {
      obj = m_.varno[lower(f[1].value)];
      isvar = true;
    } else {
      obj = coef(f[1].value);
    }
    Statement& st = new_statement(kind);
    st.object = obj;
    st.variable = isvar;
    if (obj > 0 && !isvar) {
      st.argsets = m_.coefs[static_cast<std::size_t>(obj - 1)].sets;
      // Changes the statement but not the local kind, which stays "wr", so the checks for a write
      // further down hold for a mapping too.
      if (kind == "wr" && m_.coefs[static_cast<std::size_t>(obj - 1)].mapdom > 0) st.kind = "wm";
    } else if (obj > 0) {
      st.argsets = m_.vars[static_cast<std::size_t>(obj - 1)].sets;
    }
    // A display goes to the terminal unless file= says otherwise. As -1 is not above 0, no header
    // is then asked for.
    st.file = kind == "ds" ? -1 : 0;
    check_options({"file", "header", "longname", "second-file", "second-header", "update",
                   "order", "separator", "prelim", "if-exists", "elements"});
    if (const Field* x = opt("file")) st.file = file(x->value);
    else if (kind == "rd") fault("read of '" + f[1].value + "' needs file=");
    if (const Field* x = opt("header")) st.header = x->value;
    else if (st.file > 0 && m_.files[static_cast<std::size_t>(st.file - 1)].form == 'h')
      fault(kw + " of '" + f[1].value + "' needs header=");
    if (const Field* x = opt("longname")) st.longname = x->value;
    if (const Field* x = opt("second-file")) st.file2 = file(x->value);
    if (const Field* x = opt("second-header")) st.header2 = x->value;
    if (const Field* x = opt("order")) st.too = x->value;
    if (const Field* x = opt("separator")) st.sep = x->value.empty() ? ' ' : x->value[0];
    if (const Field* x = opt("prelim")) st.prelim = x->value.empty() ? 'n' : x->value[0];
    if (flag("if-exists")) st.ifexists = 'y';
    st.updmod = flag("update");
    if (st.updmod && kind != "wr") fault("only a write can write updated values");
    if (st.file > 0) st.form = m_.files[static_cast<std::size_t>(st.file - 1)].form;
    width("header", st.header, 4);
    width("header", st.header2, 4);
    width("long name", st.longname, 70);
    width("text order", st.too, 3);
    // One entry per argument; 0 means that the argument runs over its whole set.
    st.fixed.assign(st.argsets.size(), 0);
    // elements=e1,-,e3: arguments fixed to one element ("-": the whole set).
    if (const Field* x = opt("elements")) {
      const auto names = split_list(x->value);
      if (names.size() != st.argsets.size()) {
        fault("elements= needs one entry per argument");
      } else {
        for (std::size_t k = 0; k < names.size(); ++k) {
          // With the elements a, b, c in the second argument's set, elements=-,c gives the entries
          // 0 and 3. An argument whose set is unknown is passed over, as there is no set to
          // search. The names must be listed in the description, so an element of a set read from
          // a file is refused.
          if (names[k] == "-" || st.argsets[k] == 0) continue;
          const Set& a = m_.sets[static_cast<std::size_t>(st.argsets[k] - 1)];
          for (std::size_t e = 0; e < a.elements.size(); ++e)
            if (lower(a.elements[e]) == lower(names[k])) st.fixed[k] = static_cast<std::int32_t>(e + 1);
          if (st.fixed[k] == 0) fault("'" + names[k] + "' is not a fixed element of '" + a.name + "'");
        }
      }
    }
    // The coefficients the statement uses. A variable, or a coefficient that was not found, leaves
    // a single 0.
    if (!isvar && obj > 0) st.csrig = {obj};
    else st.csrig = {0};
    return;
  }
  if (kw == "formula" || kw == "update" || kw == "backsolve" || kw == "assertion" || kw == "set-formula") {
    const std::string kind = kw == "formula" || kw == "set-formula" ? "fm"
                             : kw == "update"                       ? "ud"
                             : kw == "assertion"                    ? "as"
                                                                    : "bs";
    Statement& st = new_statement(kind);
    std::string text = rest;
    if (kw == "set-formula") {
      // set-formula SET [kal=N] (all,e,SUPERSET) condition: SET holds the superset's elements
      // at which the condition holds.
      if (f.size() < 2) return fault("set-formula is written: set-formula SET (all,e,SUPERSET) condition");
      st.setformula = set(f[1].value);
      if (st.setformula > 0) {
        const Set& s = m_.sets[static_cast<std::size_t>(st.setformula - 1)];
        if (s.elst != 'F') fault("set '" + s.name + "' is not defined by a set formula");
      }
      // Drops everything up to the set's name and the name itself, which leaves the optional kal=
      // and the formula for the steps below.
      const std::size_t at = lower(text).find(lower(f[1].value));
      text = at == std::string::npos ? std::string() : text.substr(at + f[1].value.size());
    }
    if (kind == "ud" || kind == "bs") {
      const std::size_t colon = text.find(':');
      // Options end at the first colon, provided no parenthesis comes before it. In "type=p
      // routine=3: X(i) = Y(i)" the first part is options; a colon that follows a parenthesis
      // belongs to the formula, and the text is then left whole.
      if (colon != std::string::npos && text.substr(0, colon).find('(') == std::string::npos) {
        std::vector<Field> o;
        split_fields(text.substr(0, colon), o);
        for (const Field& x : o) {
          if (kind == "ud" && x.key == "type" && (x.value == "p" || x.value == "c")) st.udtype = x.value[0];
          else if (kind == "bs" && x.key == "equation") st.eq = find(m_.eqno, "equation", x.value);
          else if (x.key == "routine") {
            if (!to_int(x.value, st.routine) || st.routine < 1 || st.routine > 99999)
              fault("routine= takes a number from 1 to 99999");
          } else if (x.key == "statement") {
            if (!to_int(x.value, st.igno) || st.igno < 1) fault("statement= takes a statement number");
          } else if (kind == "ud") fault("update options are: type=p or type=c, routine=N, statement=N");
          else fault("the backsolve options are: equation=EQUATION, routine=N, statement=N");
        }
        text = text.substr(colon + 1);
      }
    }
    // kal=N: the formula's line in the model's own source, named in its messages.
    {
      std::size_t b = text.find_first_not_of(' ');
      // Each of these prefixes is cut off the front before the next is looked for, so their order
      // is fixed: kal= or condensation first, then the words of the loop below.
      if (b != std::string::npos && text.compare(b, 4, "kal=") == 0) {
        const std::size_t e = text.find(' ', b);
        if (!to_int(text.substr(b + 4, e == std::string::npos ? std::string::npos : e - b - 4), st.kal) ||
            st.kal < 1)
          fault("kal= takes a line number");
        text = e == std::string::npos ? std::string() : text.substr(e);
      }
    }
    // condensation: a formula introduced when the model was condensed, which has no line of its
    // own in the model's source; its block has no kind record.
    {
      const std::size_t b = text.find_first_not_of(' ');
      // The test of the next character makes this match the whole word, so a formula for a
      // coefficient whose name merely begins that way is left alone.
      if (kw == "formula" && b != std::string::npos && text.compare(b, 12, "condensation") == 0 &&
          (b + 12 == text.size() || text[b + 12] == ' ')) {
        if (st.kal > 0) fault("a condensation formula has no kal=");
        st.condensation = true;
        text = text.substr(b + 12);
      }
    }
    // names=i,s: the index names a division's report records; first-pass: computed only in the
    // preliminary and the first pass; divisor-once: a divisor is formed before the loops it does
    // not change in.
    for (bool more = true; more;) {
      more = false;
      const std::size_t b = text.find_first_not_of(' ');
      if (b == std::string::npos) break;
      const std::size_t e = text.find(' ', b);
      const std::string word = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
      if (word.rfind("names=", 0) == 0) st.errnames = split_list(word.substr(6));
      else if (word == "first-pass") st.firstpass = true;
      else if (word == "divisor-once") st.divisoronce = true;
      else break;
      more = true;
      text = e == std::string::npos ? std::string() : text.substr(e);
    }
    st.text = text;
    // The faults are collected apart and then reported through fault(), which gives them the line
    // of this statement.
    std::vector<Fault> local;
    compile_statement(m_, st, local);
    for (Fault& x : local) fault(x.text);
    return;
  }
  if (kw == "mapping-read" || kw == "mapping-check") {
    // mapping-read MAP file=F header=H: the mapping's values, names of its codomain's elements,
    // read by the group itself in the preliminary and first pass; mapping-check MAP: its values
    // checked against the codomain and kept. Neither has records.
    if (f.size() < 2) return fault(kw + " needs a mapping");
    Statement& st = new_statement("nu");
    // Fillers for skipped numbers have the kind "nu" too; step is what tells these statements from
    // them.
    st.step = kw;
    st.object = coef(f[1].value);
    if (st.object > 0 && m_.coefs[static_cast<std::size_t>(st.object - 1)].mapdom == 0)
      fault("'" + f[1].value + "' is not a mapping");
    if (kw == "mapping-read") {
      check_options({"file", "header"});
      if (const Field* x = opt("file")) st.file = file(x->value);
      else fault("mapping-read needs file=");
      if (const Field* x = opt("header")) st.header = x->value;
      else fault("mapping-read needs header=");
      width("header", st.header, 4);
    } else if (f.size() != 2) {
      fault("mapping-check takes one mapping");
    }
    return;
  }
  if (kw == "range") {
    // range COEF OP BOUND [when=s|u] [nostart] [unlisted]
    if (f.size() < 4) return fault("range is written: range COEF GE|GT|LE|LT BOUND");
    const bool unlisted = flag("unlisted");
    // Tested before anything is made, since an unlisted check is attached to the last statement of
    // the phase, and there must be one.
    if (unlisted && (given_number_ > 0 || m_.phases.back().statements.empty()))
      return fault("an unlisted range check takes no number and follows a statement of its phase");
    Statement here;
    here.line = no_;
    here.kind = "cv";
    // An unlisted check is built in the local object and never enters the statement list, so it
    // uses up no number. Below it is copied into the statement before it, whose number it takes.
    Statement& st = unlisted ? here : new_statement("cv");
    st.object = coef(f[1].value);
    st.relation = f[2].value;
    if (st.relation != "GE" && st.relation != "GT" && st.relation != "LE" && st.relation != "LT")
      fault("relation must be GE, GT, LE or LT");
    st.bound = f[3].value;
    width("bound", st.bound, 20);
    for (std::size_t i = 4; i < f.size(); ++i) {
      if (f[i].key == "when" && (f[i].value == "s" || f[i].value == "u")) st.when = f[i].value[0];
      else if (f[i].key.empty() && f[i].value == "nostart") st.nostart = true;
      else if (!(f[i].key.empty() && f[i].value == "unlisted")) fault("unknown item '" + f[i].value + "' of range");
    }
    if (st.object > 0) st.argsets = m_.coefs[static_cast<std::size_t>(st.object - 1)].sets;
    if (unlisted) {
      Statement& before = m_.statements[m_.phases.back().statements.back()];
      here.number = before.number;
      before.unlisted.push_back(here);
    }
    return;
  }
  if (kw == "set-action") {
    if (f.size() != 2) return fault("set-action takes one set");
    Statement& st = new_statement("st");
    st.object = set(f[1].value);
    if (st.object > 0) {
      const Set& s = m_.sets[static_cast<std::size_t>(st.object - 1)];
      // Collects the coefficients the set's size and elements depend on. iein counts just for a
      // ranked set, where a positive value is a coefficient; in an intertemporal set it is the
      // last element's number and must not be mistaken for one.
      for (std::int32_t c : {s.szcn, s.iscn, s.iecn, s.setcnd == 'r' && s.iein > 0 ? s.iein : 0})
        if (c > 0) st.csrig.push_back(c);
    }
    return;
  }
  if (kw == "subset-action") {
    // subset-action SMALL of BIG [numbers=FILE:HEADER]
    if (f.size() < 4 || f[2].value != "of") return fault("subset-action is written: subset-action SMALL of BIG");
    Statement& st = new_statement("ss");
    st.object = set(f[1].value);
    st.file2 = set(f[3].value);  // the big set
    // Set to 'e' first and changed to 'n' when numbers= gives a file and header for the subset.
    st.form = 'e';
    for (std::size_t i = 4; i < f.size(); ++i) {
      const auto parts = split_list(f[i].value, ':');
      if (f[i].key != "numbers" || parts.size() != 2) {
        fault("subset-action takes only numbers=FILE:HEADER");
        continue;
      }
      st.form = 'n';
      st.file = file(parts[0]);
      st.header = parts[1];
      width("header", st.header, 4);
    }
    // Finds the declared subset line with this pair of sets; its number is its place plus 1. If
    // the pair is declared twice, the later one counts.
    for (std::size_t k = 0; k < m_.subsets.size(); ++k)
      if (m_.subsets[k].small == st.object && m_.subsets[k].big == st.file2) st.tablenum = static_cast<std::int32_t>(k + 1);
    if (st.object > 0 && st.file2 > 0 && st.tablenum == 0)
      fault("no subset " + f[1].value + " of " + f[3].value + " is declared");
    // finish numbers the statements of each kind anew in tablenum and then puts this value back.
    st.readno = st.tablenum;  // the subset number, kept apart from the count of its kind
    return;
  }
  if (kw == "subset-difference") {
    // subset-difference SMALL of BIG removing REMOVED: the map of SMALL keeps the elements of
    // BIG that REMOVED does not reach.
    if (f.size() != 6 || f[2].value != "of" || f[4].value != "removing")
      return fault("subset-difference is written: subset-difference SMALL of BIG removing SET");
    Statement& st = new_statement("ss");
    st.object = set(f[1].value);
    st.file2 = set(f[3].value);
    st.var = set(f[5].value);  // the removed set
    // The form 'd' is what finish looks for when it works out the path from the removed set to the
    // big one.
    st.form = 'd';
    return;
  }
  if (kw == "zero-divide") {
    // zero-divide [nonzero-by-zero] default=VALUE|COEF|off: the result of the divisions that
    // follow when a divisor is zero; the generated code keeps it, the list only records it.
    Statement& st = new_statement("zd");
    for (std::size_t i = 1; i < f.size(); ++i) {
      if (f[i].key.empty() && f[i].value == "nonzero-by-zero") {
        st.when = 'n';
      } else if (f[i].key == "default" && f[i].value != "off") {
        // The text is kept as written, and if it is a declared coefficient its number is noted as
        // well. default=off sets nothing and is accepted by the last test.
        st.constant = f[i].value;
        if (m_.coefno.count(lower(f[i].value))) st.csrig = {m_.coefno[lower(f[i].value)]};
      } else if (f[i].key != "default") {
        fault("zero-divide takes nonzero-by-zero and default=VALUE|COEF|off");
      }
    }
    return;
  }
  if (kw == "transfer") {
    if (f.size() < 2) return fault("transfer needs a header");
    Statement& st = new_statement("tr");
    st.header = f[1].value;
    width("header", st.header, 4);
    check_options({"from", "to", "if-exists"});
    if (const Field* x = opt("from")) st.file = file(x->value);
    if (const Field* x = opt("to")) st.file2 = file(x->value);
    if (st.file == 0 || st.file2 == 0) fault("transfer needs from= and to=");
    st.ifexists = flag("if-exists") ? 'y' : 'n';
    return;
  }
  if (kw == "compiled") {
    // compiled NUMBER EQ VAR statement=N rows=(i,SET)... [row=(i,...)] [summing]; its terms follow
    if (m_.phases.empty() || m_.phases.back().marker != "BEQS")
      return fault("a compiled submatrix belongs to phase BEQS");
    if (f.size() < 4) return fault("compiled is written: compiled NUMBER EQUATION VARIABLE rows=...");
    check_options({"statement", "rows", "row", "summing"}, 4);
    Compiled c;
    c.line = no_;
    if (!to_int(f[1].value, c.number) || c.number < 1) fault("'" + f[1].value + "' is not a submatrix number");
    c.eq = find(m_.eqno, "equation", f[2].value);
    c.var = find(m_.varno, "variable", f[3].value);
    if (const Field* x = opt("statement")) c.statement = integer(*x);
    if (const Field* x = opt("rows")) c.rows = x->value;
    if (const Field* x = opt("row")) c.row = x->value;
    c.summing = flag("summing");
    // The equation's count takes in both kinds: compiled submatrices here and described ones in
    // the submatrix branch.
    if (c.eq > 0) m_.eqs[static_cast<std::size_t>(c.eq - 1)].nsubmat += 1;
    Phase& ph = m_.phases.back();
    // A compiled submatrix is no statement, so its position is recorded as the number of phase
    // statements before it, paired with its place in m_.compiled. With three statements already in
    // the phase, the first compiled one gives the pair 3, 0.
    ph.compiled.push_back({ph.statements.size(), m_.compiled.size()});
    m_.compiled.push_back(c);
    return;
  }
  if (kw == "term") {
    // term [within=(k,SET)...] column=(arg,...) value=EXPR [divisor=EXPR guard=N] [always]
    if (m_.compiled.empty() || m_.phases.back().compiled.empty() ||
        m_.phases.back().compiled.back().second + 1 != m_.compiled.size() ||
        m_.phases.back().compiled.back().first != m_.phases.back().statements.size())
      return fault("a term follows its compiled line");
    check_options({"within", "column", "value", "divisor", "guard", "always"}, 1);
    // These two hide the ones declared above because a term has no name after its keyword: its
    // items begin at 1 and not at 2.
    auto opt = [&](const std::string& key) -> const Field* {
      for (std::size_t i = 1; i < f.size(); ++i)
        if (f[i].key == key) return &f[i];
      return nullptr;
    };
    auto flag = [&](const std::string& word) {
      for (std::size_t i = 1; i < f.size(); ++i)
        if (f[i].key.empty() && f[i].value == word) return true;
      return false;
    };
    CompiledTerm t;
    t.line = no_;
    if (const Field* x = opt("within")) t.within = x->value;
    if (const Field* x = opt("column")) t.column = x->value;
    if (const Field* x = opt("value")) t.value = x->value;
    if (const Field* x = opt("divisor")) t.divisor = x->value;
    if (const Field* x = opt("guard")) t.guard = integer(*x);
    t.always = flag("always");
    if (t.value.empty()) fault("a term needs value=");
    // A term without a divisor needs no guard number; one with a divisor needs a number from 1 up.
    if (!t.divisor.empty() && t.guard < 1) fault("a guarded division needs its number, guard=N");
    m_.compiled.back().terms.push_back(t);
    return;
  }
  if (kw == "submatrix") {
    // submatrix EQ VAR sign=+ value=COEF|constant loops=SETS further=SETS vargs=.. cargs=..
    if (f.size() < 3) return fault("submatrix is written: submatrix EQUATION VARIABLE ...");
    Statement& st = new_statement("sf");
    st.eq = find(m_.eqno, "equation", f[1].value);
    st.var = find(m_.varno, "variable", f[2].value);
    check_options({"sign", "value", "loops", "further", "vargs", "cargs", "statement"}, 3);
    std::vector<std::int32_t> further;
    if (const Field* x = opt("sign")) st.sign = x->value == "-" ? '-' : '+';
    if (const Field* x = opt("statement")) st.recordno = integer(*x);
    if (const Field* x = opt("loops")) st.loops = sets_of(x->value);
    if (const Field* x = opt("further")) further = sets_of(x->value);
    // The two lists are joined into one, equation loops first, and na and nb keep where they part.
    // With loops=A,B and further=C, na is 2, nb is 1 and C is loop number 3, the number that
    // vargs= and cargs= use for it.
    st.na = static_cast<std::int32_t>(st.loops.size());
    st.nb = static_cast<std::int32_t>(further.size());
    st.loops.insert(st.loops.end(), further.begin(), further.end());
    if (st.na > 4 || st.nb > 4) fault("a submatrix has at most 4 equation loops and 4 further loops");
    const Field* val = opt("value");
    std::int32_t vc = 0;
    // A name declared above makes the value a coefficient. Other text is kept as a constant, and a
    // missing value= counts as the constant 1.
    if (val && m_.coefno.count(lower(val->value))) {
      st.valuekind = "cf";
      vc = m_.coefno[lower(val->value)];
      st.object = vc;
      st.coefsets = m_.coefs[static_cast<std::size_t>(vc - 1)].sets;
      st.csrig = {vc};
    } else {
      st.valuekind = "ct";
      st.constant = val ? val->value : "1";
      width("constant", st.constant, 20);
    }
    // Fills one entry per argument: a positive number names a loop in the joined list, a negative
    // one is minus an element number. Without the item, argument k takes loop k, so two arguments
    // give 1, 2. Zero and numbers past the last loop are faults, and the entry is stored all the
    // same so that the count stays right.
    auto sources = [&](const char* key, std::size_t n, std::vector<std::int32_t>& out) {
      out.clear();
      if (const Field* x = opt(key)) {
        for (const std::string& s : split_list(x->value)) {
          std::int32_t v = 0;
          if (!to_int(s, v) || v == 0 || v > static_cast<std::int32_t>(st.loops.size()))
            fault("'" + s + "' in " + key + "= is neither a loop number nor minus an element");
          out.push_back(v);
        }
      } else {
        for (std::size_t k = 1; k <= n; ++k) out.push_back(static_cast<std::int32_t>(k));
      }
      if (out.size() != n) fault(std::string(key) + "= needs " + std::to_string(n) + " entries");
    };
    // The number of entries comes from the variable's own arguments, so this waits for a known
    // variable.
    if (st.var > 0) sources("vargs", m_.vars[static_cast<std::size_t>(st.var - 1)].sets.size(), st.varsrc);
    sources("cargs", st.coefsets.size(), st.coefsrc);
    if (st.eq > 0) m_.eqs[static_cast<std::size_t>(st.eq - 1)].nsubmat += 1;
    return;
  }
  fault("unknown statement '" + kw + "'");
}

// The actions are kept in the order of their lines, which carries meaning: finish checks that the
// list begins with a file or extra action and that a range stands right before the write it
// applies to.
void Reader::budx(const std::string& kw, const std::vector<Field>& f) {
  if (m_.phases.empty() || m_.phases.back().marker != "BUDX")
    return fault("'" + kw + "' must follow the line: phase BUDX");
  BudxAction a;
  a.line = no_;
  auto opt = [&](const std::string& key) -> const Field* {
    for (const Field& x : f)
      if (x.key == key) return &x;
    return nullptr;
  };
  if (kw == "budx-file") {
    if (f.size() != 4) return fault("budx-file is written: budx-file FROM TO h|t");
    a.kind = "sf";
    // The word extra stands for a file that is not declared and is stored as 0, without a lookup
    // that would report it.
    a.rdfn = lower(f[1].value) == "extra" ? 0 : file(f[1].value);
    a.wrfn = lower(f[2].value) == "extra" ? 0 : file(f[2].value);
    a.fltp = f[3].value == "t" ? 't' : 'h';
  } else if (kw == "budx-write" || kw == "budx-map") {
    if (f.size() < 2) return fault(kw + " needs a coefficient");
    a.kind = kw == "budx-write" ? "wr" : "wm";
    a.coef = coef(f[1].value);
    if (const Field* x = opt("header")) a.header = x->value;
    if (const Field* x = opt("inread")) a.inread = x->value.empty() ? 'y' : x->value[0];
    if (const Field* x = opt("extrapolate")) a.extrapolate = x->value.empty() ? 'y' : x->value[0];
    if (const Field* x = opt("read")) {
      for (const Statement& s : m_.statements)
        if (s.kind == "rd" && s.number == std::atoi(x->value.c_str())) a.readno = s.readno;
    }
    for (const Statement& s : m_.statements)
      if (s.kind == "rd" && s.object == a.coef && a.readno == 0) a.readno = s.readno;
    width("header", a.header, 4);
  } else if (kw == "budx-range") {
    if (f.size() != 3) return fault("budx-range is written: budx-range OP BOUND");
    a.kind = "cv";
    a.relation = f[1].value;
    a.bound = f[2].value;
  } else if (kw == "budx-setsize" || kw == "budx-elements") {
    if (f.size() != 3 || !opt("header")) return fault(kw + " is written: " + kw + " SET header=H");
    a.kind = kw == "budx-setsize" ? "sn" : "el";
    a.set = set(f[1].value);
    a.header = opt("header")->value;
    width("header", a.header, 4);
  } else if (kw == "budx-end") {
    a.kind = "ef";
    // The word delete gives 'd'; anything else, or nothing, gives 'k'.
    a.efact = f.size() > 1 && f[1].value == "delete" ? 'd' : 'k';
  } else if (kw == "budx-extra") {
    a.kind = "st";
  } else {
    return fault("unknown statement '" + kw + "'");
  }
  m_.budx.push_back(a);
}

void Reader::data(const std::string& kw, const std::vector<Field>& f) {
  DataArray d;
  d.line = no_;
  d.kind = kw;
  if (kw == "elements") {
    // elements HEADER a,b,c ["long name"]
    if (f.size() < 3) return fault("elements is written: elements HEADER a,b,c");
    d.header = f[1].value;
    d.names = split_list(f[2].value);
    if (f.size() > 3) d.longname = f[3].value;
  } else {
    // values COEF HEADER v1 v2 ...
    if (f.size() < 3) return fault("values is written: values COEF HEADER v1 v2 ...");
    d.coef = coef(f[1].value);
    d.header = f[2].value;
    for (std::size_t i = 3; i < f.size(); ++i) {
      // The quoted text is the long name and may stand anywhere among the values.
      if (f[i].quoted) {
        d.longname = f[i].value;
        continue;
      }
      // sample[=SCALE]: values the tool makes, one per element (see finish).
      if (f[i].value == "sample" || f[i].key == "sample") {
        // A bare sample uses the scale 1. Since 0 marks an array that asked for no sample values,
        // sample=0 makes none.
        d.sample = 1.0f;
        if (f[i].key == "sample") {
          try {
            d.sample = std::stof(f[i].value);
          } catch (...) {
            fault("sample= takes a scale");
          }
        }
        continue;
      }
      try {
        std::size_t used = 0;
        const float v = std::stof(f[i].value, &used);
        // The throw goes to the catch below, so "1.5x" gets the same fault as a text that is no
        // number at all.
        if (used != f[i].value.size()) throw 0;
        d.values.push_back(v);
      } catch (...) {
        fault("'" + f[i].value + "' is not a number");
      }
    }
  }
  width("header", d.header, 4);
  d.file = current_data_;
  m_.data.push_back(d);
}

void Reader::equation_terms(int no, const std::string& text, const std::vector<LineStart>& starts) {
  no_ = no;
  std::string bad;
  // The namespace is written out because this member has the same name and would hide the free
  // function.
  const auto lines = modelgen::equation_terms(m_, text, starts, bad);
  if (!bad.empty()) return fault(bad);
  // One described submatrix per term, each read as its submatrix line on its term's line.
  for (const auto& [at, l] : lines) line(at, l);
}

// Handles one line: comment off, fields split, an "@N" prefix taken away, then a choice by
// keyword. What no branch claims goes to statement(), which also reports an unknown keyword. The
// order of the tests matters for data lines and for group, whose meaning depends on the phase.
void Reader::line(int no, const std::string& raw) {
  no_ = no;
  const std::string s = strip_comment(raw);
  std::vector<Field> f;
  if (!split_fields(s, f)) return fault("a quoted text is not closed");
  if (f.empty()) return;
  std::string kw = f[0].value;
  given_number_ = 0;
  if (!kw.empty() && kw[0] == '@') {
    if (!to_int(kw.substr(1), given_number_) || given_number_ < 1) return fault("'" + kw + "' is not a statement number");
    // With the prefix removed, the keyword is field 0 for all that follows, as on an unnumbered
    // line.
    f.erase(f.begin());
    if (f.empty()) return fault("a statement number needs a statement");
    kw = f[0].value;
  }
  // The rest of the line after the keyword, for statements in the model's own notation.
  std::string rest = s;
  // Searched in the text and not assumed to be at the start, since blanks or an "@N" may come
  // before it.
  const std::size_t at = rest.find(kw);
  rest = rest.substr(at + kw.size());
  if (kw == "data") {
    if (f.size() != 2 && f.size() != 3) return fault("data takes one logical file and the name of the file it writes");
    // For the terminal or an unknown file no section is opened, but the lines below are still read
    // as data lines, so they do not each raise a fault of their own.
    const std::int32_t fl = file(f[1].value);
    if (fl > 0) {
      File& df = m_.files[static_cast<std::size_t>(fl - 1)];
      // A name given on the line takes the place of the file's own actual name.
      current_data_ = f.size() == 3 ? f[2].value : df.actual;
      if (current_data_.empty()) return fault("data needs the name of the file it writes");
      df.datafile = current_data_;
      // The first data file is also kept by itself; finish takes an empty name here to mean that
      // the description has no data.
      if (m_.datafile.empty()) m_.datafile = current_data_;
      if (std::find(m_.datafiles.begin(), m_.datafiles.end(), current_data_) != m_.datafiles.end())
        return fault("the data of a file come in one section");
      m_.datafiles.push_back(current_data_);
    }
    in_data_ = true;
    return;
  }
  // The keyword data was tested above, so another section can still begin from here.
  if (in_data_) {
    if (kw == "elements" || kw == "values") return data(kw, f);
    return fault("only elements, values and data lines may follow data");
  }
  if (kw == "program" || kw == "version" || kw == "generated" || kw == "identification" ||
      kw == "definition" || kw == "stored-input" || kw == "information" || kw == "flags" ||
      kw == "interpreter-sizes")
    return identity(kw, f);
  if (kw == "code-frame") {
    // code-frame catalogue groups=N: the program's code reaches its arrays through the storage
    // catalogue, and its table of reads-and-formulas groups has N entries.
    if (f.size() < 2 || f[1].value != "catalogue") return fault("code-frame takes catalogue [groups=N]");
    m_.frame = "catalogue";
    for (std::size_t i = 2; i < f.size(); ++i) {
      if (f[i].key == "groups") m_.reads_groups = integer(f[i]);
      else fault("code-frame takes only groups=N");
    }
    return;
  }
  if (kw == "unused-count") {
    if (f.size() != 2) return fault("'unused-count' takes one integer");
    m_.unused14 = integer(f[1]);
    return;
  }
  if (kw == "occurrences") return occurrences(f);
  if (kw == "set") return add_set(f);
  if (kw == "subset") return add_subset(f);
  if (kw == "file") return add_file(f);
  if (kw == "coefficient") return add_coef(f);
  if (kw == "variable") return add_var_or_eq(true, f);
  if (kw == "equation") return add_var_or_eq(false, f);
  if (kw == "complementarity") {
    if (f.size() < 2 || !f[1].key.empty()) return fault("a complementarity needs a name");
    std::vector<std::pair<std::string, std::string>> items;
    for (std::size_t i = 2; i < f.size(); ++i) {
      if (f[i].key.empty()) return fault("complementarity items are written key=value");
      items.emplace_back(f[i].key, f[i].value);
    }
    // The faults come back as plain texts and get the number of this line.
    for (const std::string& t : add_complementarity(m_, no_, f[1].value, items)) fault(t);
    return;
  }
  if (kw == "phase") {
    static const std::vector<std::string> order = {"BCBC", "BEQS", "BBSL", "BUPD", "BUDX"};
    if (f.size() != 2) return fault("phase takes one marker");
    const auto it = std::find(order.begin(), order.end(), f[1].value);
    if (it == order.end()) return fault("unknown phase '" + f[1].value + "'");
    const auto pos = static_cast<std::size_t>(it - order.begin());
    // A phase's place in the order is compared with how many are already open. After BEQS two are
    // open, so BCBC at place 0 is refused, while BUPD at place 3 opens BBSL as an empty phase and
    // then itself.
    if (pos < m_.phases.size()) return fault("phases come once each, in the order BCBC BEQS BBSL BUPD BUDX");
    // A phase left out has its marker and no statements.
    while (m_.phases.size() <= pos) m_.phases.push_back({order[m_.phases.size()], {}, {}, {}});
    return;
  }
  if (kw.rfind("budx-", 0) == 0) return budx(kw, f);
  if (kw == "post-simulation") {
    // The statements below it, to the end of phase BCBC, are the post-simulation part.
    if (f.size() != 1) return fault("post-simulation takes nothing more");
    if (m_.phases.empty() || m_.phases.back().marker != "BCBC")
      return fault("the post-simulation part belongs to phase BCBC");
    // Not reset later; new_statement also asks for phase BCBC, so the mark ends with that phase.
    postsim_ = true;
    return;
  }
  if (kw == "group" && !m_.phases.empty() && m_.phases.back().marker == "BEQS") {
    // group mNNNNN from=EQUATION: an equation group, numbered on from the reads groups, from
    // that equation up to the next group's first.
    const std::int32_t want = m_.equation_groups.empty()
                                  ? std::max<std::int32_t>(m_.reads_groups, static_cast<std::int32_t>(m_.groups.size())) + 1
                                  : m_.equation_groups.back().number + 1;
    // The name stays empty when the field count is wrong. The digits test then fails, and the
    // condition below ends before it touches f[2].
    const std::string& name = f.size() == 3 ? f[1].value : std::string();
    const bool digits = name.size() == 6 && (name[0] == 'm' || name[0] == 'M') &&
                        name.find_first_not_of("0123456789", 1) == std::string::npos;
    if (!digits || std::stoi(name.substr(1)) != want || f[2].key != "from")
      return fault("the next equation group is written: group m" + std::string(5 - std::to_string(want).size(), '0') +
                   std::to_string(want) + " from=EQUATION");
    const std::int32_t eq = find(m_.eqno, "equation", f[2].value);
    // Groups begin at ever later equations, which is what lets each run up to the start of the
    // next. An unknown equation is 0 and is passed over here, as find has reported it.
    if (eq > 0 && !m_.equation_groups.empty() && eq <= m_.equation_groups.back().first_eq)
      return fault("equation groups begin at equations in model order");
    m_.equation_groups.push_back({no_, want, eq});
    return;
  }
  if (kw == "group" && !m_.phases.empty() &&
      (m_.phases.back().marker == "BBSL" || m_.phases.back().marker == "BUPD")) {
    // A backsolve or update group: its number follows the group before it.
    Phase& ph = m_.phases.back();
    // Stays 0 until some phase has a backsolve or update group, so the first may have any number
    // from 1 up. After that the count runs on, across the phases too: if the last one of BBSL is
    // m00021, the first of BUPD is m00022.
    std::int32_t next = 0;
    for (const Phase& p : m_.phases)
      if (!p.groups.empty()) next = p.groups.back().second + 1;
    const std::string& name = f.size() == 2 ? f[1].value : std::string();
    const bool digits = name.size() == 6 && (name[0] == 'm' || name[0] == 'M') &&
                        name.find_first_not_of("0123456789", 1) == std::string::npos;
    const std::int32_t no = digits ? std::stoi(name.substr(1)) : 0;
    if (no < 1 || (next > 0 && no != next)) return fault("a backsolve or update group is mNNNNN, in turn");
    // The number of phase statements so far marks where the group begins; it reaches to the start
    // of the next.
    ph.groups.push_back({ph.statements.size(), no});
    return;
  }
  if (kw == "updated-set") {
    // updated-set SET file=FILE header=HEAD: the update group the line stands in ends by
    // writing the set's element names with the updated data of the file.
    if (m_.phases.empty() || m_.phases.back().marker != "BUPD" || m_.phases.back().groups.empty())
      return fault("an updated set belongs to an update group");
    if (f.size() != 4 || f[2].key != "file" || f[3].key != "header" || f[3].value.empty() || f[3].value.size() > 4)
      return fault("an updated set is written: updated-set SET file=FILE header=HEAD");
    Model::UpdatedSet u;
    u.line = no_;
    u.set = set(f[1].value);
    u.file = file(f[2].value);
    // Filled with blanks to four characters: "AB" becomes "AB" and two blanks.
    u.header = f[3].value + std::string(4 - f[3].value.size(), ' ');
    u.group = m_.phases.back().groups.size() - 1;
    // The terminal and files without the updated mark 'y' are refused. An unknown file, 0, passes
    // because its fault is already in the list.
    if (u.file == -1 || (u.file > 0 && m_.files[static_cast<std::size_t>(u.file - 1)].fludst != 'y'))
      return fault("the set's names go to a file of updated data");
    m_.updated_sets.push_back(u);
    return;
  }
  if (kw == "group") {
    // group mNNNNN: the statements below, up to the next group line, are one group routine.
    const std::string want = "m" + std::string(5 - std::to_string(m_.groups.size() + 1).size(), '0') +
                             std::to_string(m_.groups.size() + 1);
    // first-division: a failing division of the group's formulas is recorded as division 1.
    const bool first_division = f.size() == 3 && f[2].value == "first-division";
    if ((f.size() != 2 && !first_division) || lower(f[1].value) != want)
      return fault("the next group is '" + want + "' [first-division]");
    if (m_.phases.empty() || m_.phases.back().marker != "BCBC") return fault("groups belong to phase BCBC");
    // The statement count at this point is the place of the group's first statement.
    m_.groups.push_back({no_, m_.statements.size(), first_division});
    return;
  }
  statement(kw, f, rest);
}

// Does the work that needs the whole description. The order of its steps counts: READ numbers are
// given before writes copy them, and sample values are made before the values are counted. It is
// called once, after the last line.
void Reader::finish(int last) {
  // Tells a name that is declared too late from one that is not declared at all: a name now in its
  // table gets a new text in place of "unknown", at the same line.
  for (const Pending& p : pending_)
    if (p.table->count(lower(p.name)))
      faults_[p.fault].text = p.what + " '" + p.name + "' is used before it is declared";
  no_ = last;
  if (m_.program.empty()) fault("the description names no program");
  // A program named in this table must match its recorded time, identification and version
  // exactly. The faults go to the line that names the program, and the number is set back to the
  // last line afterwards. Other programs are not compared with anything.
  for (const auxid::ProgramIdentity& p : auxid::programs) {
    if (lower(m_.program) != p.name) continue;
    no_ = program_line_;
    if (m_.generated != p.generated)
      fault("the generation time of " + std::string(p.name) + " is \"" + std::string(p.generated) + "\"");
    if (m_.identification != p.identification)
      fault("the identification of " + std::string(p.name) + " is \"" + std::string(p.identification) + "\"");
    if (m_.version != p.axs_version)
      fault(std::string(p.name) + " reads Statement-file version " + std::to_string(p.axs_version));
    no_ = last;
  }
  if (m_.generated.empty()) fault("the description gives no generation time");
  static const std::vector<std::string> order = {"BCBC", "BEQS", "BBSL", "BUPD", "BUDX"};
  while (m_.phases.size() < order.size()) m_.phases.push_back({order[m_.phases.size()], {}, {}, {}});
  // Derived numbering: READs in statement order, each kind's own count.
  std::map<std::string, std::int32_t> counts;
  // Formulas and assertions share this count. The kinds fm, rd, as, fm in that order get 1, 1, 2,
  // 3: the READ counts by itself and the assertion takes the formulas' next number.
  std::int32_t nfm = 0;
  for (Statement& s : m_.statements) {
    s.tablenum = ++counts[s.kind];
    if (s.kind == "rd") s.readno = s.tablenum;
    // A subset action keeps the number of its subset line; one that has none keeps its place among
    // the "ss" statements.
    if (s.kind == "ss" && s.readno > 0) s.tablenum = s.readno;
    if (s.kind == "fm" || s.kind == "as") s.tablenum = ++nfm;
  }
  for (std::size_t k = 0; k < m_.budx.size(); ++k) {
    const BudxAction& a = m_.budx[k];
    if (a.kind == "cv" && (k + 1 == m_.budx.size() || (m_.budx[k + 1].kind != "wr" && m_.budx[k + 1].kind != "wm")))
      fault_at(a.line, "budx-range must be followed by budx-write or budx-map");
    if (k == 0 && a.kind != "sf" && a.kind != "st") fault_at(a.line, "the BUDX section begins with budx-file");
  }
  // The write of a coefficient's updated values repeats its READ's long name.
  for (Statement& w : m_.statements)
    if ((w.kind == "wr" || w.kind == "wm") && w.updmod && w.readno == 0)
      for (const Statement& s : m_.statements)
        if (s.kind == "rd" && s.object == w.object) w.readno = s.readno;
  for (BudxAction& a : m_.budx)
    if ((a.kind == "wr" || a.kind == "wm") && a.readno == 0)
      for (const Statement& s : m_.statements)
        if (s.kind == "rd" && s.object == a.coef) a.readno = s.readno;
  // Set formulas keep their results in the subset map of the set within the set it runs over.
  for (Set& s : m_.sets) {
    if (!s.iscomp) continue;
    // The loop runs over the list itself, so the distance from its start gives the set's number.
    const auto me = static_cast<std::int32_t>(&s - m_.sets.data() + 1);
    for (std::size_t k = 0; k < m_.subsets.size(); ++k)
      if (m_.subsets[k].small == me && m_.subsets[k].big == s.setno1) s.setno2 = static_cast<std::int32_t>(k + 1);
    if (s.setno2 == 0) fault_at(s.line, "set formula '" + s.name + "' needs: subset " + s.name + " of its set");
  }
  for (std::size_t k = 0; k < m_.statements.size(); ++k) {
    Statement& s = m_.statements[k];
    if (s.kind == "ss" && s.form == 'd') {
      // The chain of subsets that leads from the removed set to the big one.
      std::vector<std::int32_t> chain;
      std::int32_t at = s.var;
      // Goes from the removed set to a set that contains it, and so on up to the big one, taking
      // the first declared subset line at each step and not trying others. With R of M as subset 2
      // and M of BIG as subset 5, the chain is 2, 5. The limit of 100 steps ends a search that
      // would otherwise circle through sets declared as subsets of each other.
      for (int guard = 0; at != s.file2 && guard < 100; ++guard) {
        std::int32_t step = 0;
        for (std::size_t j = 0; j < m_.subsets.size() && step == 0; ++j)
          if (m_.subsets[j].small == at) step = static_cast<std::int32_t>(j + 1);
        if (step == 0) break;
        chain.push_back(step);
        at = m_.subsets[static_cast<std::size_t>(step - 1)].big;
      }
      if (at != s.file2 || s.var == 0) fault_at(s.line, "no subset chain leads from the removed set to the big set");
      // Kept in argsets, which a subset difference does not use for arguments.
      s.argsets = chain;
    }
  }
  for (const Coef& c : m_.coefs)
    if (std::find(c.sets.begin(), c.sets.end(), 0) != c.sets.end())
      fault_at(c.line, "coefficient '" + c.name + "' has an unknown set");
  // A levels coefficient held by name gets its number here, when the coefficients are complete.
  for (Variable& v : m_.vars)
    if (!v.levelsname.empty()) v.levels = m_.coefno[lower(v.levelsname)];
  if (!m_.vars.empty() && !m_.flags[1]) fault("a model with variables and equations needs program flag 2");
  // The programs look at these flags before they look for the statements.
  const auto first_of = [&](std::initializer_list<const char*> kinds) {
    for (const Statement& s : m_.statements)
      for (const char* k : kinds)
        if (s.kind == k) return s.line;
    return 0;
  };
  const struct {
    // Flag numbers here count from 1, as in the description and the fault texts, hence the
    // subtraction below.
    std::initializer_list<const char*> kinds;
    int flag;
    const char* what;
  } needs[] = {{{"ds"}, 1, "displays"}, {{"ud"}, 3, "updates"}, {{"wr", "wm"}, 8, "writes"}, {{"as"}, 16, "assertions"}};
  for (const auto& n : needs)
    if (const int at = first_of(n.kinds); at > 0 && !m_.flags[n.flag - 1])
      fault_at(at, std::string("a model with ") + n.what + " needs program flag " + std::to_string(n.flag));
  // The indexes are one below the flag numbers: 5, 8 and 12 are flags 6, 9 and 13, while 13 and 3
  // are flags 14 and 4.
  if (m_.flags[1] && (m_.flags[5] || m_.flags[8] || m_.flags[12] || (m_.flags[13] && !m_.flags[3])))
    fault("program flags 6, 9 and 13 must be off, and flag 14 needs flag 4, in a model with variables");
  // Sample values: positive, varied and exact in single precision, each coefficient and file
  // with values of its own.
  for (DataArray& d : m_.data) {
    if (d.kind != "values" || d.coef == 0 || d.sample == 0.0f) continue;
    const Coef& c = m_.coefs[static_cast<std::size_t>(d.coef - 1)];
    if (std::find(c.sets.begin(), c.sets.end(), 0) != c.sets.end()) continue;
    // One value for each combination of elements; a coefficient without arguments has one.
    std::int64_t n = 1;
    for (std::int32_t v : c.sets) n *= actual_size(m_, m_.sets[static_cast<std::size_t>(v - 1)]);
    const auto file = static_cast<std::int64_t>(
        std::find(m_.datafiles.begin(), m_.datafiles.end(), d.file) - m_.datafiles.begin());
    // Numbers written beside sample on the line are replaced. Each value is the scale times 1 plus
    // a count of eighths from 0 to 16, so it lies between 1 and 3 times the scale. For coefficient
    // 1 in the first file with scale 1, the first two are 2.625 (13 eighths) and 1.375 (20 modulo
    // 17 is 3).
    d.values.clear();
    for (std::int64_t k = 0; k < n; ++k)
      d.values.push_back(d.sample * (1.0f + static_cast<float>((k * 7 + d.coef * 13 + file * 5) % 17) / 8.0f));
  }
  // Covers sample arrays too, which have their full count by now. Arrays of an unknown
  // coefficient, or of one with an unknown set, are left out, since no count can be formed for
  // them.
  for (const DataArray& d : m_.data) {
    if (d.kind != "values" || d.coef == 0) continue;
    const Coef& c = m_.coefs[static_cast<std::size_t>(d.coef - 1)];
    if (std::find(c.sets.begin(), c.sets.end(), 0) != c.sets.end()) continue;
    std::int64_t n = 1;
    for (std::int32_t v : c.sets) n *= actual_size(m_, m_.sets[static_cast<std::size_t>(v - 1)]);
    if (static_cast<std::int64_t>(d.values.size()) != n)
      fault_at(d.line, "'" + c.name + "' needs " + std::to_string(n) + " values, " +
                           std::to_string(d.values.size()) + " given");
  }
  for (const Set& s : m_.sets)
    if (s.elst == 'r' && actual_size(m_, s) > s.size)
      fault_at(s.line, "the data give set '" + s.name + "' more elements than its size");
  for (const Statement& s : m_.statements) {
    // Looks at READs from declared files when the description has data. A file without a data
    // section is passed over below, so data may be given for some files and not for others.
    if (s.kind != "rd" || m_.datafile.empty() || s.file < 1) continue;
    const std::string& actual = m_.files[static_cast<std::size_t>(s.file - 1)].datafile;
    if (std::find(m_.datafiles.begin(), m_.datafiles.end(), actual) == m_.datafiles.end()) continue;
    const bool given = std::any_of(m_.data.begin(), m_.data.end(), [&](const DataArray& d) {
      return d.kind == "values" && d.coef == s.object && lower(d.header) == lower(s.header) && d.file == actual;
    });
    if (!given) fault_at(s.line, "the data give no values at header '" + s.header + "' for this read");
  }
}

}  // namespace

// Numbers the lines from 1, hands them to the Reader and completes the model. Faults are returned
// in the order of their lines. The model is filled in as far as possible even when there are
// faults, so a caller must look at the list before using it.
void read_description(const std::string& text, Model& m, std::vector<Fault>& faults) {
  Reader r(m, faults);
  std::istringstream in(text);
  std::string line;
  int no = 0;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    // getline removes just the line feed, so the carriage return of a text with CR LF ends is
    // taken off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string s = strip_comment(lines[k]);
    // The 15 characters are the keyword and the blank after it, so the statement must begin in the
    // first column and have a blank, not a tab, behind the keyword.
    if (s.compare(0, 15, "equation-terms ") != 0) {
      r.line(static_cast<int>(k + 1), lines[k]);
      continue;
    }
    // The equation runs on over the indented lines below it, comment lines between them.
    std::string text = s;
    // Pairs a place in the joined text with the line it came from, so that each term can be traced
    // to its own line.
    std::vector<LineStart> starts{{0, static_cast<int>(k + 1)}};
    std::size_t last = k;
    for (std::size_t next = k + 1; next < lines.size(); ++next) {
      const std::string c = strip_comment(lines[next]);
      // Tested before the column rule: a comment line is empty once stripped, and it must not end
      // the equation although it may begin in the first column.
      if (c.find_first_not_of(" \t") == std::string::npos) continue;
      if (c[0] != ' ' && c[0] != '\t') break;
      // The blank keeps the last word of one line apart from the first of the next. The place is
      // taken after it: if the text so far has 40 characters, the next line begins at 41.
      text += " ";
      starts.push_back({text.size(), static_cast<int>(next + 1)});
      text += c;
      last = next;
    }
    r.equation_terms(static_cast<int>(k + 1), text, starts);
    // Continues after the last line that was joined. Blank and comment lines after it were not
    // counted and are read again, to no effect.
    k = last;
  }
  no = static_cast<int>(lines.size());
  // Runs before the fault list is tested below, as it can add faults of its own.
  r.finish(no);
  // A variable's compiled submatrices need their coefficients in every pass that builds them:
  // without a list on its line, the variable takes them from the routines, in submatrix order.
  if (faults.empty())
    for (const Compiled& c : m.compiled) {
      if (c.var <= 0 || c.var > static_cast<std::int32_t>(m.vars.size())) continue;
      // Filled just when there are no faults, so the numbers used here refer to real items.
      Variable& v = m.vars[static_cast<std::size_t>(c.var - 1)];
      if (v.smcoefs_given) continue;
      for (std::int32_t k : compiled_coefficients(m, c))
        if (std::find(v.smcoefs.begin(), v.smcoefs.end(), k) == v.smcoefs.end()) v.smcoefs.push_back(k);
    }
  // The updates and backsolves of every pass start from the current values of the coefficients
  // they read (an update its own coefficient's too): those coefficients are needed on every pass,
  // or their reads would not be chosen after the first and they would keep their base values.
  if (faults.empty())
    for (const Statement& s : m.statements)
      if (s.kind == "ud" || s.kind == "bs")
        for (std::int32_t c : s.csrig)
          if (c > 0 && c <= static_cast<std::int32_t>(m.coefs.size())) m.coefs[static_cast<std::size_t>(c - 1)].nud = 'y';
  // Sorted last, because until finish is done its pending references point to places in this list.
  // The stable sort keeps faults of one line in the order they were found.
  std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.line < b.line; });
}

}  // namespace modelgen
