// The structure of nolvar's left-hand side on the sample database: the pattern the equation
// groups store with every column on the left, matched against the rows (a maximum matching).
// With every variable free each equation row must find a column of its own; under each
// Command file's closure the endogenous columns must match every row. Rows and columns left
// out are listed by equation and variable component.
#include <cctype>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cmdfile/end_of_run.h"
#include "lhs_assembly.h"
#include "lhs_matching.h"
#include "utilities/letter_case.h"

namespace {

using Id = std::int32_t;

class StructuralRank : public lhs_assembly::AssembledLhs {
 protected:
  // The (row, column) pattern of the whole left-hand side, 0-based.
  std::vector<std::pair<Id, Id>> pattern() {
    assemble();
    std::vector<std::pair<Id, Id>> p;
    for (Id k = 1; k <= kgmnz::EQNZ; ++k) p.emplace_back(kgmnz::EQROW(k) - 1, kgmnz::EQCOL(k) - 1);
    return p;
  }
  // The positions of component k of variable v in its sets.
  static std::vector<Id> positions(Id v, Id k, std::vector<Id>& sets) {
    const Id n = dvinc1::VCNIND(v);
    std::vector<Id> sz, pos(7, 0);
    sets.clear();
    for (Id j = 0; j < n; ++j) {
      sets.push_back(dvinc1::VCSTN(dvinc1::VCSTNP(v) + j));
      sz.push_back(dvinc5::SSZ(sets.back()));
    }
    std::string e;
    ovcnta(k, n, 7, sz, pos, e);
    pos.resize(static_cast<std::size_t>(n));
    return pos;
  }
  static Id set_number(const std::string& name) {
    for (Id s = 1; s <= dvinc5::NUMST; ++s)
      if (lower_case(trim(dvinc5::STNM(s))) == lower_case(name)) return s;
    ADD_FAILURE() << "no set " << name;
    return 0;
  }
  // Whether position p of set big is an element of set small (the set itself, or a subset of
  // it by a chain of subsets): 1 or 0, or -1 when small is not a subset of big.
  static int member(Id small, Id big, Id p) {
    if (small == big) return 1;
    for (Id n = 1; n <= dvinc5::NUMSS; ++n) {
      if (dvinc5::SSBGSN(n) != big || dvinc5::SSLTSN(n) == big) continue;
      const Id mid = dvinc5::SSLTSN(n);
      Id q = 0;
      for (Id k = 1; k <= dvinc5::SSZ(mid) && q == 0; ++k)
        if (dvinc6::SSMP(dvinc5::SSMPST(n) + k - 1) == p) q = k;
      const int in = member(small, mid, q == 0 ? 1 : q);
      if (in >= 0) return q == 0 ? 0 : in;
    }
    return -1;
  }

  // The 0-based columns a Command file's "exogenous" statement names (whole variables, or
  // variables over subsets of their sets).
  std::set<Id> exogenous_columns(const std::string& cmf) {
    std::ifstream in(std::string(NOLVAR_DATA_DIR) + "/" + cmf);
    std::string text, line;
    while (std::getline(in, line)) text += line.substr(0, line.find('!')) + " ";
    const auto from = lower_case(text).find("exogenous ");
    const std::string list = text.substr(from + 10, text.find(';', from) - from - 10);
    std::set<Id> out;
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
      const auto open = word.find('(');
      const std::string var = lower_case(word.substr(0, open));
      std::vector<Id> args;
      if (open != std::string::npos) {
        std::string inner = word.substr(open + 1, word.size() - open - 2), a;
        std::istringstream parts(inner);
        while (std::getline(parts, a, ',')) args.push_back(set_number(a));
      }
      bool found = false;
      for (Id v = 1; v <= dvinc1::NUMVC; ++v) {
        if (lower_case(trim(dvinc1::VCNAM(v))) != var || trim(dvinc1::VCSTAT(v)) != "c") continue;
        found = true;
        for (Id k = 1; k <= dvinc1::NCP(v); ++k) {
          std::vector<Id> sets;
          const auto pos = positions(v, k, sets);
          bool in_all = true;
          for (std::size_t j = 0; j < args.size() && j < sets.size(); ++j) {
            const int in = member(args[j], sets[j], pos[j]);
            EXPECT_GE(in, 0) << trim(dvinc5::STNM(args[j])) << " in " << trim(dvinc5::STNM(sets[j]));
            in_all = in_all && in == 1;
          }
          if (in_all) out.insert(lhs_column(v, k));
        }
      }
      EXPECT_TRUE(found) << word;
    }
    return out;
  }

  // Names of every 0-based left-hand-side column.
  std::vector<std::string> column_names() {
    std::vector<std::string> out(static_cast<std::size_t>(dvinc1::TOTCOL));
    for (Id v = 1; v <= dvinc1::NUMVC; ++v)
      for (Id k = 1; trim(dvinc1::VCSTAT(v)) == "c" && k <= dvinc1::NCP(v); ++k)
        out[static_cast<std::size_t>(lhs_column(v, k))] = column_name(v, k);
    return out;
  }
};

// The rows outside a matching of the rows with the allowed columns, and the allowed columns
// outside it, as names.
std::string unmatched(const std::vector<std::pair<Id, Id>>& p, Id nrow, const std::vector<bool>& allowed,
                      const std::vector<std::string>& names, std::function<std::string(Id)> row_name) {
  std::vector<std::pair<Id, Id>> kept;
  for (const auto& x : p)
    if (allowed[static_cast<std::size_t>(x.second)]) kept.push_back(x);
  const auto m = lhs_matching::maximum_matching(nrow, static_cast<Id>(allowed.size()), kept);
  std::ostringstream s;
  if (m.size == nrow) return "";
  s << "structural rank " << m.size << " of " << nrow << "\n rows:";
  std::string last;
  auto list = [&](const std::string& n) {
    const std::string head = n.substr(0, n.find('('));
    if (head != last) s << "\n  " << head << ":";
    last = head;
    s << " " << n.substr(head.size());
  };
  for (Id r = 0; r < nrow; ++r)
    if (m.col_of_row[static_cast<std::size_t>(r)] < 0) list(row_name(r + 1));
  s << "\n columns:";
  last.clear();
  for (std::size_t c = 0; c < allowed.size(); ++c)
    if (allowed[c] && m.row_of_col[c] < 0) list(names[c]);
  // Where the freedom lies: the equations of the overdetermined part and the variables of the
  // underdetermined one, with their numbers of components.
  const auto parts = lhs_matching::loose_parts(nrow, static_cast<Id>(allowed.size()), kept, m);
  std::map<std::string, Id> over, under;
  for (Id r = 0; r < nrow; ++r)
    if (parts.over_rows[static_cast<std::size_t>(r)]) {
      const std::string n = row_name(r + 1);
      ++over[n.substr(0, n.find('('))];
    }
  for (std::size_t c = 0; c < allowed.size(); ++c)
    if (parts.under_cols[c]) ++under[names[c].substr(0, names[c].find('('))];
  std::map<std::string, std::set<std::size_t>> candidates;
  for (const auto& [r, c] : p)
    if (!allowed[static_cast<std::size_t>(c)] && parts.over_rows[static_cast<std::size_t>(r)])
      candidates[names[static_cast<std::size_t>(c)].substr(0, names[static_cast<std::size_t>(c)].find('('))].insert(
          static_cast<std::size_t>(c));
  s << "\n exogenous in them:";
  for (const auto& [n, k] : candidates) s << " " << n << "=" << k.size();
  s << "\n overdetermined:";
  for (const auto& [n, k] : over) s << " " << n << "=" << k;
  s << "\n underdetermined:";
  for (const auto& [n, k] : under) s << " " << n << "=" << k;
  return s.str();
}

TEST(LhsMatching, FindsTheLargestMatching) {
  // A greedy choice (row 0 takes column 0) must be undone for row 1; row 3 has no column.
  const auto m = lhs_matching::maximum_matching(4, 3, {{0, 0}, {0, 1}, {1, 0}, {2, 1}, {2, 2}, {0, 0}});
  EXPECT_EQ(m.size, 3);
  EXPECT_EQ(m.col_of_row, (std::vector<Id>{1, 0, 2, -1}));
  EXPECT_EQ(m.row_of_col, (std::vector<Id>{1, 0, 2}));
  EXPECT_EQ(lhs_matching::maximum_matching(2, 2, {{0, 0}, {1, 0}}).size, 1);
}

TEST(LhsMatching, FindsTheOverAndUnderdeterminedParts) {
  // Rows 0 and 1 compete for column 0; columns 1 and 2 for row 2; row 3 with column 3 is
  // neither. Empty columns start no search.
  const std::vector<std::pair<Id, Id>> e = {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {3, 3}};
  const auto m = lhs_matching::maximum_matching(4, 5, e);
  ASSERT_EQ(m.size, 3);
  const auto p = lhs_matching::loose_parts(4, 5, e, m);
  EXPECT_EQ(p.over_rows, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(p.under_cols, (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(StructuralRank, EveryRowFindsAColumnOfItsOwn) {
  prepare();
  formulas();
  const auto p = pattern();
  const auto names = column_names();
  EXPECT_EQ(unmatched(p, dvinc1::TOTROW, std::vector<bool>(names.size(), true), names, row_name), "");
}

// The standard closure of each Command file leaves a structurally regular system; a closure
// that does not lists the rows and columns left out.
TEST_F(StructuralRank, TheStandardClosureMatchesEveryRow) {
  prepare();
  formulas();
  const auto p = pattern();
  const Id nrow = dvinc1::TOTROW;
  const auto names = column_names();
  for (const char* cmf : {"nolvar_tariff.cmf", "nolvar_numeraire.cmf", "nolvar_productivity.cmf"}) {
    const auto exo = exogenous_columns(cmf);
    std::vector<bool> allowed(names.size(), true);
    for (Id c : exo) allowed[static_cast<std::size_t>(c)] = false;
    EXPECT_EQ(static_cast<Id>(names.size() - exo.size()), nrow) << cmf;
    EXPECT_EQ(unmatched(p, nrow, allowed, names, row_name), "") << cmf;
  }
}

}  // namespace
