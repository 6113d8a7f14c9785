// A complementarity line: its type, bounds, levels coefficients and variables, checked against
// the declarations above it, and the two tables the run reads them from.
#include "complementarity.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace modelgen {
namespace {

std::string lowered(std::string s) {
  // The cast matters: std::tolower is undefined for a negative value, which a plain char outside
  // ASCII can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A bound written as a number: the whole text reads as one.
bool is_number(const std::string& s) {
  // strtod reads nothing from an empty text and leaves end at its start, which is also the end of
  // the text, so without this test an empty bound would pass for a number.
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  // "1.5x" stops at the x and is therefore taken for a coefficient name, while "1e5" and "inf"
  // read to the end and count as numbers.
  return end == s.c_str() + s.size();
}

// Cuts or fills to exactly n characters, so that the fields of a table record stand at fixed
// columns.
std::string padded(const std::string& s, std::size_t n) {
  std::string out = s.substr(0, n);
  out.resize(n, ' ');
  return out;
}

}  // namespace

// Gathers the faults of the whole line instead of stopping at the first, and adds the
// complementarity to the model just when there are none.
std::vector<std::string> add_complementarity(Model& m, int line, const std::string& name,
                                             const std::vector<std::pair<std::string, std::string>>& items) {
  std::vector<std::string> faults;
  Complementarity c;
  c.line = line;
  c.name = name;
  if (name.empty() || name.size() > 20) faults.push_back("complementarity name '" + name + "' must have 1 to 20 characters");
  // An unknown name yields 0, which stands for no item, and leaves its fault in the list.
  auto lookup = [&](const std::map<std::string, std::int32_t>& table, const char* what,
                    const std::string& n) -> std::int32_t {
    const auto it = table.find(lowered(n));
    if (it != table.end()) return it->second;
    faults.push_back(std::string("unknown ") + what + " '" + n + "'");
    return 0;
  };
  std::string type, lower, upper;
  bool lvar = false, uvar = false;
  std::map<std::string, int> seen;
  for (const auto& [key, value] : items) {
    if (++seen[key] > 1) faults.push_back("complementarity item '" + key + "' given twice");
    if (key == "type") type = value;
    else if (key == "lower") lower = value;
    else if (key == "upper") upper = value;
    else if (key == "variable-levels") c.variable_levels() = lookup(m.coefno, "coefficient", value);
    else if (key == "expression-levels") c.expression_levels() = lookup(m.coefno, "coefficient", value);
    else if (key == "variable") c.variable() = lookup(m.varno, "variable", value);
    else if (key == "expression") c.expression() = lookup(m.varno, "variable", value);
    else if (key == "dummy") c.dummy() = lookup(m.varno, "variable", value);
    else if (key == "lower-variable") {
      c.lower_variable() = lookup(m.varno, "variable", value);
      lvar = true;
    } else if (key == "upper-variable") {
      c.upper_variable() = lookup(m.varno, "variable", value);
      uvar = true;
    } else {
      faults.push_back("unknown complementarity item '" + key + "'");
    }
  }
  if (type != "L" && type != "U" && type != "B") faults.push_back("complementarity type must be L, U or B");
  else c.type = type[0];
  const bool wantl = c.type == 'L' || c.type == 'B', wantu = c.type == 'U' || c.type == 'B';
  // Checks one bound against the type and sets its kind: 's' for a number, 'a' for a coefficient.
  // The argument moving says that a lower-variable or upper-variable was given, which needs a
  // bound of kind 'a'. So type L with upper=5 is a fault, and so is type L with lower=0 and
  // lower-variable=V.
  auto bound = [&](bool want, const std::string& text, const char* which, char& kind, std::string& out,
                   std::int32_t& coef, bool moving) {
    if (!want) {
      if (!text.empty() || moving) faults.push_back(std::string("a complementarity of type ") + c.type + " has no " + which + " bound");
      return;
    }
    if (text.empty()) return faults.push_back(std::string("a complementarity of type ") + c.type + " needs its " + which + " bound");
    if (text.size() > 20) faults.push_back(std::string("the ") + which + " bound '" + text + "' is longer than 20 characters");
    out = text;
    if (is_number(text)) {
      kind = 's';
      if (moving) faults.push_back(std::string("a ") + which + " bound that is a number does not move");
    } else {
      kind = 'a';
      coef = lookup(m.coefno, "coefficient", text);
    }
  };
  bound(wantl, lower, "lower", c.lkind, c.ltext, c.lower_coefficient(), lvar);
  bound(wantu, upper, "upper", c.ukind, c.utext, c.upper_coefficient(), uvar);
  // An item given with an unknown name also leaves 0 here, but lookup has reported it already;
  // seen keeps it from being reported again as missing.
  if (c.variable_levels() == 0 && !seen.count("variable-levels")) faults.push_back("a complementarity needs variable-levels=COEF");
  if (c.expression_levels() == 0 && !seen.count("expression-levels")) faults.push_back("a complementarity needs expression-levels=COEF");
  if (c.variable() == 0 && !seen.count("variable")) faults.push_back("a complementarity needs variable=VAR");
  if (c.expression() == 0 && !seen.count("expression")) faults.push_back("a complementarity needs expression=VAR");
  if (c.dummy() == 0 && !seen.count("dummy")) faults.push_back("a complementarity needs dummy=VAR");
  for (const Complementarity& o : m.comps)
    if (lowered(o.name) == lowered(c.name)) faults.push_back("complementarity '" + c.name + "' declared twice");
  if (faults.empty()) m.comps.push_back(c);
  return faults;
}

// Both tables follow the order of m.comps, so the k-th string of cpch belongs to the k-th run of
// integers in cpin.
void complementarity_tables(const Model& m, std::vector<std::int32_t>& cpin,
                            std::vector<std::string>& cpch) {
  cpin.clear();
  cpch.clear();
  for (const Complementarity& c : m.comps) {
    cpin.insert(cpin.end(), std::begin(c.cpint), std::end(c.cpint));
    // Three letters and three texts of 20 characters make the 63 of a record.
    cpch.push_back(std::string(1, c.type) + c.lkind + c.ukind + padded(c.name, 20) + padded(c.ltext, 20) +
                   padded(c.utext, 20));
  }
}

}  // namespace modelgen
