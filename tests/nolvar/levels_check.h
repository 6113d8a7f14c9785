// The levels check of an equation: a relation among the levels of the model's variables, written
// from the economics and the model's formulas, whose derivative at the data must be the row the
// program assembles. A relation reads the base values of coefficients and the levels of
// variables by name and elements: a percentage-change variable through its level relative to the
// base (1 + x/100), an ordinary-change variable through its change; a variable that condensation
// took out of the system through its own relation (its definition), so that a condensed row is
// checked with what was substituted into it.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lhs_assembly.h"

namespace levels_check {

using Id = std::int32_t;
using Elements = std::vector<std::string>;
class Point;
// The levels relation of an equation at one of its components (the row's elements): zero when
// the levels satisfy the equation.
using Relation = std::function<double(Point&, const Elements&)>;
// The level of a variable that condensation took out: its level relative to the base for a
// percentage change, its change for an ordinary one, in terms of the other variables.
using Definition = std::function<double(Point&, const Elements&)>;

struct Check {
  std::string equation;
  Relation relation;   // empty when the equation is left out
  std::string reason;  // why it is left out
  // Variables defined only in changes that the row uses, each taken out with the row of the
  // equation that defines it (at the variable's own elements).
  std::vector<std::pair<std::string, std::string>> eliminate = {};
};

// The model's tables after the formulas of a first pass: names to numbers and element names to
// positions.
class Tables {
 public:
  Tables() {
    position_.resize(static_cast<std::size_t>(dvinc5::NUMST) + 1);
    for (Id s = 1; s <= dvinc5::NUMST; ++s) {
      auto& els = sets_[trim(dvinc5::STNM(s))];
      for (Id p = 1; p <= dvinc5::SSZ(s); ++p) {
        els.push_back(element(s, p));
        position_[static_cast<std::size_t>(s)][els.back()] = p;
      }
    }
    for (Id c = 1; c <= dvinc1::NUMCS; ++c) coef_[trim(dvinc1::CSNAM(c))] = c;
    for (Id v = 1; v <= dvinc1::NUMVC; ++v) var_[trim(dvinc1::VCNAM(v))] = v;
  }
  static std::string element(Id s, Id p) { return trim(dvinc3::STEL(dvinc5::ELAD(s) + p - 1)); }
  // Names as the model description spells them.
  const Elements& set(const std::string& name) const {
    static const Elements none;
    const auto i = sets_.find(name);
    return i == sets_.end() ? none : i->second;
  }
  Id coefficient(const std::string& name) const {
    const auto i = coef_.find(name);
    return i == coef_.end() ? 0 : i->second;
  }
  Id variable(const std::string& name) const {
    const auto i = var_.find(name);
    return i == var_.end() ? 0 : i->second;
  }
  // The 1-based position of element el in set s, 0 when it is not there.
  Id position(Id s, const std::string& el) const {
    const auto& m = position_[static_cast<std::size_t>(s)];
    const auto i = m.find(el);
    return i == m.end() ? 0 : i->second;
  }
  static std::string lower(std::string s) {
    s = trim(s);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

 private:
  std::unordered_map<std::string, Elements> sets_;
  std::unordered_map<std::string, Id> coef_, var_;
  std::vector<std::unordered_map<std::string, Id>> position_;
};

// A point at which relations are evaluated: the base data, with the variables moved from their
// base levels by the changes set here.
class Point {
 public:
  Point(const Tables& t, const std::map<std::string, Definition>& defs) : t_(t), defs_(defs) {}

  // The base value of a real coefficient at its elements.
  double c(const std::string& name, const Elements& els) {
    const Id cs = t_.coefficient(name);
    if (cs == 0) return fail("no coefficient " + name);
    const auto& d = nolvar_storage::coefficient(cs);
    const Id off = offset(dvinc1::CSNIND(cs), [&](Id j) { return dvinc1::CSSTN(dvinc1::CSSTNP(cs) + j); }, els, name);
    if (off < 0) return 0.0;
    if (d.real == nullptr) return fail("coefficient " + name + " is not real");
    return static_cast<double>(d.real[off]);
  }
  double c(const std::string& name) { return c(name, {}); }
  // The element of set `to` that the integer coefficient (a mapping) gives element el.
  std::string map(const std::string& name, const std::string& to, const std::string& el) {
    const Id cs = t_.coefficient(name);
    const auto& d = nolvar_storage::coefficient(cs);
    const Id off = offset(dvinc1::CSNIND(cs), [&](Id j) { return dvinc1::CSSTN(dvinc1::CSSTNP(cs) + j); }, {el}, name);
    if (cs == 0 || d.ints == nullptr || off < 0) return fail("no mapping " + name), "";
    const auto& els = t_.set(to);
    const Id p = d.ints[off];
    if (p < 1 || static_cast<std::size_t>(p) > els.size()) return fail("mapping " + name + " out of " + to), "";
    return els[static_cast<std::size_t>(p - 1)];
  }
  const Elements& set(const std::string& name) {
    const auto& s = t_.set(name);
    if (s.empty()) fail("no set " + name);
    return s;
  }
  bool in(const std::string& set_name, const std::string& el) {
    for (const auto& x : set(set_name))
      if (x == el) return true;
    return false;
  }

  // The level of a percentage-change variable relative to its base level.
  double p(const std::string& name, const Elements& els) { return level(name, els, "p"); }
  double p(const std::string& name) { return p(name, {}); }
  // The change in an ordinary-change variable.
  double o(const std::string& name, const Elements& els) { return level(name, els, "c"); }
  double o(const std::string& name) { return o(name, {}); }

  // The column (the global component number, COLBF + k) of a variable's elements.
  Id column(Id v, const Elements& els, const std::string& name) {
    const Id k = offset(dvinc1::VCNIND(v), [&](Id j) { return dvinc1::VCSTN(dvinc1::VCSTNP(v) + j); }, els, name);
    return k < 0 ? 0 : dvinc1::COLBF(v) + k + 1;
  }

  std::map<Id, double> change;  // by column: the change from the base
  std::set<Id> read;            // the columns of condensed variables the relations read
  std::string error;

 private:
  double level(const std::string& name, const Elements& els, const char* kind) {
    const Id v = t_.variable(name);
    if (v == 0) return fail("no variable " + name);
    if (trim(dvinc1::VCTP(v)) != kind)
      return fail("variable " + name + (kind[0] == 'p' ? " is not a percentage change" : " is not an ordinary change"));
    if (trim(dvinc1::VCSTAT(v)) != "c") {
      const auto d = defs_.find(Tables::lower(name));
      if (d == defs_.end()) return fail("variable " + name + " is substituted out and has no definition");
      return d->second(*this, els);
    }
    const Id col = column(v, els, name);
    if (col == 0) return 0.0;
    read.insert(col);
    const auto i = change.find(col);
    const double x = i == change.end() ? 0.0 : i->second;
    return kind[0] == 'p' ? 1.0 + x / 100.0 : x;
  }
  // The 0-based place of the elements in arrays over the n sets set_of(0..n-1), first fastest.
  template <class SetOf>
  Id offset(Id n, SetOf set_of, const Elements& els, const std::string& name) {
    if (static_cast<Id>(els.size()) != n) return fail(name + " takes " + std::to_string(n) + " arguments"), -1;
    Id off = 0, stride = 1;
    for (Id j = 0; j < n; ++j) {
      const Id s = set_of(j);
      const Id p = t_.position(s, els[static_cast<std::size_t>(j)]);
      if (p == 0) return fail(name + ": " + els[static_cast<std::size_t>(j)] + " is not in " + trim(dvinc5::STNM(s))), -1;
      off += (p - 1) * stride;
      stride *= dvinc5::SSZ(s);
    }
    return off;
  }
  double fail(const std::string& why) {
    if (error.empty()) error = why;
    return 0.0;
  }
  const Tables& t_;
  const std::map<std::string, Definition>& defs_;
};

// The row of every equation component of the assembled left-hand side, by global column.
struct Rows {
  std::vector<std::map<Id, double>> row;  // 0-based row
  std::vector<Id> column_of;              // LHS column (0-based) to global column
};

// The rows of the entries the equation groups left in the nonzero store (AssembledLhs::assemble).
inline Rows assembled_rows() {
  Rows r;
  r.row.resize(static_cast<std::size_t>(dvinc1::TOTROW));
  r.column_of.assign(static_cast<std::size_t>(dvinc1::TOTCOL), 0);
  for (Id v = 1; v <= dvinc1::NUMVC; ++v)
    for (Id k = 1; trim(dvinc1::VCSTAT(v)) == "c" && k <= dvinc1::NCP(v); ++k) {
      const Id c = dvinc1::COLBF(v) + k;
      r.column_of[static_cast<std::size_t>(dvinc5::LHSMAP(c) - 1)] = c;
    }
  for (Id k = 1; k <= kgmnz::EQNZ; ++k)
    r.row[static_cast<std::size_t>(kgmnz::EQROW(k) - 1)][r.column_of[static_cast<std::size_t>(kgmnz::EQCOL(k) - 1)]] +=
        kgmnz::EQCOEF(k);
  return r;
}

// The elements of component k (1-based) of equation q.
inline Elements equation_elements(const Tables& t, Id q, Id k) {
  const Id n = dvinc1::EQNIND(q);
  Elements out;
  Id rest = k - 1;
  for (Id j = 0; j < n; ++j) {
    const Id s = dvinc1::EQSTN(dvinc1::EQSTNP(q) + j);
    const Id sz = dvinc5::SSZ(s);
    out.push_back(t.element(s, rest % sz + 1));
    rest /= sz;
  }
  return out;
}

// The variable of a global column.
inline Id variable_of(Id col) {
  for (Id v = 1; v <= dvinc1::NUMVC; ++v)
    if (trim(dvinc1::VCSTAT(v)) == "c" && dvinc1::COLBF(v) < col && col <= dvinc1::COLBF(v) + dvinc1::NCP(v))
      return v;
  return 0;
}

// The elements of a global column of variable v.
inline Elements column_elements(const Tables& t, Id v, Id col) {
  Elements out;
  Id rest = col - dvinc1::COLBF(v) - 1;
  for (Id j = 0; j < dvinc1::VCNIND(v); ++j) {
    const Id set = dvinc1::VCSTN(dvinc1::VCSTNP(v) + j);
    out.push_back(t.element(set, rest % dvinc5::SSZ(set) + 1));
    rest /= dvinc5::SSZ(set);
  }
  return out;
}

// The name of a global column, "var(el,el)".
inline std::string column_text(const Tables& t, Id col) {
  const Id v = variable_of(col);
  std::string s = trim(dvinc1::VCNAM(v));
  const auto els = column_elements(t, v, col);
  for (std::size_t j = 0; j < els.size(); ++j) s += (j == 0 ? "(" : ",") + els[j];
  return els.empty() ? s : s + ")";
}

struct Outcome {
  Id components = 0, checked = 0;  // the equation's components, and those with a nonzero row
  double worst = 0.0;              // the largest misfit, relative to the row's largest entry
  std::string first_failure;       // the row and its entries beside the relation's derivative
};

// Checks the relation against every row of equation q: the derivative of the relation with
// respect to each variable (per cent of its level, or its change) must be the row times one
// factor, within tol of the row's largest entry.
inline Id equation_number(const std::string& name) {
  for (Id k = 1; k <= dvinc1::NUMEQ; ++k)
    if (trim(dvinc1::EQNAM(k)) == name) return k;
  return 0;
}

// The 0-based row of equation q at the elements, -1 when they are not its.
inline Id row_at(const Tables& t, Id q, const Elements& els) {
  const Id n = dvinc1::EQNIND(q);
  if (static_cast<Id>(els.size()) != n) return -1;
  Id off = 0, stride = 1;
  for (Id j = 0; j < n; ++j) {
    const Id s = dvinc1::EQSTN(dvinc1::EQSTNP(q) + j);
    const Id p = t.position(s, els[static_cast<std::size_t>(j)]);
    if (p == 0) return -1;
    off += (p - 1) * stride;
    stride *= dvinc5::SSZ(s);
  }
  return dvinc1::ROWBF(q) + off;
}

inline Outcome check_equation(const Tables& t, const std::map<std::string, Definition>& defs, const Rows& rows,
                              Id q, const Relation& f,
                              const std::vector<std::pair<std::string, std::string>>& eliminate, double tol) {
  Outcome out;
  out.components = dvinc1::NEQ(q);
  for (Id k = 1; k <= dvinc1::NEQ(q); ++k) {
    const Elements els = equation_elements(t, q, k);
    auto row = rows.row[static_cast<std::size_t>(dvinc1::ROWBF(q) + k - 1)];
    std::string bad;
    for (const auto& [var, eq] : eliminate) {
      const Id v = t.variable(var), qd = equation_number(eq);
      if (v == 0 || qd == 0) {
        bad = "no variable " + var + " or equation " + eq;
        break;
      }
      const auto here = row;
      for (const auto& [c, a] : here) {
        if (variable_of(c) != v || a == 0.0) continue;
        const Id r = row_at(t, qd, column_elements(t, v, c));
        const auto& def = r < 0 ? std::map<Id, double>{} : rows.row[static_cast<std::size_t>(r)];
        if (!def.count(c) || def.at(c) == 0.0) {
          bad = eq + " has no entry for " + column_text(t, c);
          break;
        }
        const double m = a / def.at(c);
        for (const auto& [cd, ad] : def) row[cd] -= m * ad;
        row.erase(c);
      }
    }
    Point pt(t, defs);
    const double f0 = f(pt, els);
    std::ostringstream where;
    where << trim(dvinc1::EQNAM(q));
    for (std::size_t j = 0; j < els.size(); ++j) where << (j == 0 ? "(" : ",") << els[j];
    if (!els.empty()) where << ")";
    if (!pt.error.empty() || !bad.empty()) {
      out.worst = 1.0;
      if (out.first_failure.empty()) out.first_failure = where.str() + ": " + pt.error + bad;
      continue;
    }
    std::set<Id> cols = pt.read;
    for (const auto& [c, a] : row) cols.insert(c);
    std::map<Id, double> d;
    for (Id c : cols) {
      const double h = trim(dvinc1::VCTP(variable_of(c))) == "p" ? 1e-3 : 1e-4;
      Point up(t, defs), down(t, defs);
      up.change[c] = h;
      down.change[c] = -h;
      d[c] = (f(up, els) - f(down, els)) / (2 * h);
    }
    double amax = 0.0, ad = 0.0, dd = 0.0;
    for (Id c : cols) {
      const double a = row.count(c) ? row.at(c) : 0.0;
      amax = std::max(amax, std::abs(a));
      ad += a * d[c];
      dd += d[c] * d[c];
    }
    if (amax == 0.0 && dd == 0.0) continue;
    ++out.checked;
    // The relation holds at the data: its value is small beside its derivatives (the relation's
    // scale; a per cent of a level is a hundredth of it).
    double dmax = 0.0;
    for (const auto& [c, x] : d) dmax = std::max(dmax, std::abs(x));
    if (std::abs(f0) > tol * 100.0 * dmax && out.first_failure.empty())
      out.first_failure = where.str() + ": the relation does not hold at the data: " + std::to_string(f0) +
                          " beside derivatives of " + std::to_string(dmax);
    const double s = dd > 0.0 ? ad / dd : 0.0;
    double misfit = 0.0;
    for (Id c : cols) misfit = std::max(misfit, std::abs((row.count(c) ? row.at(c) : 0.0) - s * d[c]));
    misfit = amax > 0.0 ? misfit / amax : 1.0;
    if (misfit > out.worst) out.worst = misfit;
    if (misfit > tol && out.first_failure.empty()) {
      std::ostringstream m;
      m << where.str() << ": misfit " << misfit << " (row, scaled derivative of the relation)";
      for (Id c : cols) m << "\n  " << column_text(t, c) << ": " << (row.count(c) ? row.at(c) : 0.0) << ", " << s * d[c];
      out.first_failure = m.str();
    }
  }
  return out;
}

}  // namespace levels_check
