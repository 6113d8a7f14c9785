// nolvar's equation groups m00016 to m00035 run as the main program's equations phase runs them,
// over the sample database after a preliminary and a first pass of the formulas: the echo lines
// and the counts of each group, the closure's routing of every entry (checked against the same
// phase run with every column on the left-hand side) and the Auxiliary Statement file standing
// at the next group's first record after each group.
#include <bit>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

#include "cmdfile/end_of_run.h"
#include "description_records.h"
#include "lhs_assembly.h"

namespace {

using Id = std::int32_t;

// The first equation of every group, m00016 first.
const char* const kFirst[20] = {"GHHLDDOM",      "GOVDMNDS",       "EGENPDEMAND", "PFEEQ",       "VAENFPRICE",
                                "EGENFCPRICE",   "TOUTRATIO",      "DPRICEIMP",   "PTRANSPORT",  "FDEMISSIONS",
                                "DTAXRATIO",     "MKTCLTRD_MARG",  "TOTeq",       "VREGEX_ir_NMRG", "PREGEX_r",
                                "QWLDOUTU",      "AVPRICE",        "WORLDEV",     "CONT_EV_tech_aor", "c1_rEQ"};

struct Entry {
  std::uint32_t bits;  // the value's bits
  Id row, col;
  bool operator==(const Entry&) const = default;
};

// What one run of the twenty groups left: the store, its count after each group, the position
// of the Statement file after each group, and the lines written during each group.
struct Phase {
  std::vector<Entry> store;
  std::vector<Id> eqnz;
  std::vector<std::int64_t> at;
  std::vector<std::vector<std::string>> lines;
  Id nrhsrec = 0;
};

class EquationGroupsRun : public lhs_assembly::AssembledLhs {
 protected:
  Id var(const std::string& name) {
    for (Id v = 1; v <= dvinc1::NUMVC; ++v)
      if (trim(dvinc1::VCNAM(v)) == name) return v;
    ADD_FAILURE() << name;
    return 1;
  }
  Id eq(const std::string& name) {
    for (Id q = 1; q <= dvinc1::NUMEQ; ++q)
      if (trim(dvinc1::EQNAM(q)) == name) return q;
    ADD_FAILURE() << name;
    return 1;
  }

  // The closure of the condensed system's columns: "pop" shocked in the total and in subtotal 1, "atpd" shocked in the total and
  // in subtotal 2, "y" and "tgm" exogenous and not shocked, every other column endogenous, its
  // left-hand-side columns numbered in order.
  void closure() {
    const Id pop = var("pop"), atpd = var("atpd"), y = var("y"), tgm = var("tgm");
    Id lhs = 0;
    for (Id v = 1; v <= dvinc1::NUMVC; ++v)
      for (Id k = 1; trim(dvinc1::VCSTAT(v)) == "c" && k <= dvinc1::NCP(v); ++k) {
        const Id c = dvinc1::COLBF(v) + k;
        const char* total = v == pop || v == atpd ? "s" : v == y || v == tgm ? "x" : "n";
        dvinc5::SHENV(c, 1) = total;
        dvinc5::SHENV(c, 2) = v == pop ? "s" : *total == 'n' ? "n" : "x";
        dvinc5::SHENV(c, 3) = v == atpd ? "s" : *total == 'n' ? "n" : "x";
        dvinc5::XSHOCK(c) = v == pop ? 1.0f + 0.5f * static_cast<float>(k) : v == atpd ? -2.0f + 0.25f * static_cast<float>(k) : 0.0f;
        dvinc5::LHSMAP(c) = *total == 'n' ? ++lhs : 0;
      }
    nlhs_ = lhs;
  }

  // The main program's equations phase: the store emptied, the Statement file at "BEQS", then
  // the twenty groups with the 44 values of a first pass.
  Phase run(Id fmrhsc, Id equations = 1) {
    Phase p;
    std::string e, buf(4, ' ');
    dvinc1::FMRHSC = fmrhsc;
    dvinc1::ECHO1 = 1;
    for (Id r = 1; r <= dvinc1::TOTROW; ++r)
      for (Id s = 1; s <= 3; ++s) dvinc5::CUMCOL(r, s) = 0.0f;
    kgmnz::EQNZ = 0;
    posfil(xs_, "BEQS", buf, e);
    EXPECT_EQ(e, "");
    for (const auto g : nolvar_model::equation_groups) {
      start();
      equation_group(g, equations, p.nrhsrec, e);
      p.lines.push_back(stop());
      EXPECT_EQ(e, "") << "group " << p.lines.size() + 15;
      if (!e.empty()) {
        for (const auto& l : p.lines.back()) std::cerr << l << "\n";
        break;
      }
      p.eqnz.push_back(kgmnz::EQNZ);
      std::int64_t at = 0;
      std::string iomsg;
      platform::unit_tell(xs_, at, iomsg);
      p.at.push_back(at);
    }
    EXPECT_LE(kgmnz::EQNZ, kgmnz::MINMMNZ);
    for (Id k = 1; k <= std::min(kgmnz::EQNZ, kgmnz::MINMMNZ); ++k)
      p.store.push_back({std::bit_cast<std::uint32_t>(kgmnz::EQCOEF(k)), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
    return p;
  }

  // The next record of the Statement file from offset at.
  std::vector<std::uint8_t> record_at(std::int64_t at) {
    std::string iomsg;
    std::vector<std::uint8_t> bytes;
    platform::unit_seek(xs_, at, iomsg);
    EXPECT_EQ(platform::unit_read_record(xs_, bytes, iomsg), 0) << iomsg;
    return bytes;
  }

  Id nlhs_ = 0;
};

// The counts a group's lines report: submatrices echoed, and the nonzeros on the left-hand
// side and for shocks their count lines give.
struct Counts {
  Id submatrices = 0, reports = 0, lhs = 0, shocks = 0;
  std::vector<std::string> equations;
};
// The whole number at the start of s (after any blanks), and the rest of s after it.
bool number(std::string& s, Id& n) {
  std::size_t at = 0;
  while (at < s.size() && s[at] == ' ') ++at;
  std::size_t end = at;
  while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])) != 0) ++end;
  if (end == at) return false;
  n = std::stoi(s.substr(at, end - at));
  s = s.substr(end);
  return true;
}
bool starts(std::string& s, const std::string& head) {
  if (s.rfind(head, 0) != 0) return false;
  s = s.substr(head.size());
  return true;
}

Counts counts_of(const std::vector<std::string>& lines) {
  // Each line as the terminal shows it: its carriage-control blank, then the message.
  Counts c;
  for (const std::string& line : lines) {
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    std::string s = line;
    Id a = 0, b = 0;
    if (starts(s, "  Equation '") && s.size() > 1 && s.back() == '\'') {
      c.equations.push_back(s.substr(0, s.size() - 1));
    } else if (starts(s, "     Submatrix for variable '") && !s.empty() && s.back() == '\'') {
      ++c.submatrices;
    } else if (starts(s, "     (Number of nonzeros is") && number(s, a) &&
               (s == ".)" || s == ", all on the LHS.)" || s == ", all corresponding to shocks.)")) {
      ++c.reports;
      (s == ", all corresponding to shocks.)" ? c.shocks : c.lhs) += a;
    } else if (starts(s, "     (There are") && number(s, a) && starts(s, " nonzeros on the LHS and") &&
               number(s, b) && s == " corresponding to shocks.)") {
      ++c.reports;
      c.lhs += a;
      c.shocks += b;
    } else {
      ADD_FAILURE() << "unexpected line '" << line << "'";
    }
  }
  return c;
}

TEST_F(EquationGroupsRun, EchoesCountsAndTheStatementFileGroupByGroup) {
  prepare();
  formulas();
  equation_tables();
  closure();
  const Phase full = run(0);
  ASSERT_EQ(full.eqnz.size(), 20u);
  ASSERT_GT(full.store.size(), 1000u);

  // Each group echoes its equations in model order, from its first to before the next group's
  // first; the first two groups echo every equation of theirs.
  const std::vector<std::string> m16 = {"GHHLDDOM", "TGCRATIO", "PGTEQ", "EBLGPRICE", "EBLGCPRICE",
      "EBLGDEMAND", "EPPGPRICE", "EPPGCPRICE", "EPPGDEMAND", "EGENPGPRICE", "EGENGCPRICE", "EGENGDEMAND",
      "ELYOGPRICE", "ELYOCGPRICE", "ELYOGDEMAND", "ENYGPRICE", "ENYGDEMAND", "NENYGPRICE", "NENYGDEMAND"};
  const std::vector<std::string> m17 = {"GOVDMNDS", "GOVU", "TPDSHIFT", "TPMSHIFT", "TPCRATIO", "PHHLDDOM",
      "PPTEQ", "EBLPPRICE", "EBLPCPRICE", "EBLPDEMAND", "EPPPPRICE", "EPPPCPRICE", "EPPPDEMAND", "EGENPPRICE",
      "EGENPCPRICE"};
  Id before = 0;
  std::set<std::pair<Id, Id>> seen;
  for (std::size_t g = 0; g < 20; ++g) {
    const Counts c = counts_of(full.lines[g]);
    const Id from = eq(kFirst[g]), to = g + 1 < 20 ? eq(kFirst[g + 1]) : dvinc1::NUMEQ + 1;
    if (g == 0) {
      EXPECT_EQ(c.equations, m16);
    } else if (g == 1) {
      EXPECT_EQ(c.equations, m17);
    }
    if (!c.equations.empty()) {
      EXPECT_EQ(c.equations.front(), kFirst[g]) << g + 16;
    }
    Id last = 0;
    for (const std::string& name : c.equations) {
      const Id q = eq(name);
      EXPECT_TRUE(q > last && q >= from && q < to) << name << " in group " << g + 16;
      last = q;
    }
    // One count line per submatrix; the counts add up to what the group stored.
    EXPECT_EQ(c.reports, c.submatrices) << g + 16;
    EXPECT_EQ(c.lhs, full.eqnz[g] - before) << g + 16;
    EXPECT_EQ(c.shocks, 0) << g + 16;
    std::cout << "group m000" << g + 16 << ": " << c.equations.size() << " equations, " << c.submatrices
              << " submatrices, " << c.lhs << " nonzeros\n";
    // Every entry in the rows of the group's equations, in the system's columns, and no place
    // filled twice.
    const Id lo = dvinc1::ROWBF(from), hi = to <= dvinc1::NUMEQ ? dvinc1::ROWBF(to) : dvinc1::TOTROW;
    for (Id k = before; k < full.eqnz[g]; ++k) {
      const Entry& x = full.store[static_cast<std::size_t>(k)];
      EXPECT_TRUE(x.row > lo && x.row <= hi) << "group " << g + 16 << " row " << x.row;
      EXPECT_TRUE(x.col >= 1 && x.col <= dvinc1::TOTCOL) << x.col;
      EXPECT_TRUE(seen.insert({x.row, x.col}).second) << x.row << " " << x.col;
    }
    before = full.eqnz[g];
  }

  // After each group the file stands at the next group's first record: a described submatrix's
  // kind record, with the variable of the next group's first call, or a compiled routine's
  // block; after the last, the backsolves' marker.
  auto described_at = [&](std::int64_t at) {
    const auto kind = record_at(at);
    if (kind.size() != 10 || kind[4] != 's' || kind[5] != 'f') return std::string();
    std::vector<std::uint8_t> bytes;
    std::string iomsg;
    EXPECT_EQ(platform::unit_read_record(xs_, bytes, iomsg), 0);
    return nolvar_test::decode(bytes).var;
  };
  const std::map<std::size_t, std::string> described_first = {
      {17, "pop"}, {25, "qfd"}, {26, "del_ctaxr"}, {28, "psw"}};
  for (const auto& [g, v] : described_first) EXPECT_EQ(described_at(full.at[g - 17]), v) << "group " << g;
  for (std::size_t g : {18u, 22u, 23u, 24u, 27u}) EXPECT_EQ(described_at(full.at[g - 17]), "") << "group " << g;
  const auto marker = record_at(full.at.back());
  EXPECT_EQ(std::string(marker.begin(), marker.begin() + 4), "BBSL");

  // Without the equations switch nothing is echoed or stored, and the file moves the same way.
  const Phase off = run(1, 0);
  EXPECT_EQ(off.at, full.at);
  EXPECT_TRUE(off.store.empty());
  for (const auto& lines : off.lines) EXPECT_TRUE(lines.empty());
}

TEST_F(EquationGroupsRun, TheClosureRoutesEveryEntry) {
  prepare();
  formulas();
  equation_tables();
  closure();
  const Phase full = run(0);
  const Phase closed = run(1);
  ASSERT_EQ(closed.eqnz.size(), 20u);
  EXPECT_EQ(closed.at, full.at);

  // From the entries of the phase with every column on the left: endogenous ones to the store,
  // in the same order, at their left-hand-side columns; shocked ones into the right-hand side of
  // the total and of each subtotal they belong to; the others dropped.
  std::vector<Entry> want;
  std::vector<float> rhs(static_cast<std::size_t>(3 * dvinc1::TOTROW), 0.0f);
  std::vector<Id> shocks(20, 0);
  std::size_t g = 0;
  for (std::size_t k = 0; k < full.store.size(); ++k) {
    while (static_cast<Id>(k) >= full.eqnz[g]) ++g;
    const Entry& x = full.store[k];
    const float v = std::bit_cast<float>(x.bits);
    const char flag = dvinc5::SHENV(x.col, 1)[0];
    if (flag == 'n') want.push_back({x.bits, x.row, dvinc5::LHSMAP(x.col)});
    if (flag != 's') continue;
    ++shocks[g];
    for (Id s = 1; s <= 3; ++s)
      if (dvinc5::SHENV(x.col, s)[0] == 's')
        rhs[static_cast<std::size_t>((s - 1) * dvinc1::TOTROW + x.row - 1)] += v * dvinc5::XSHOCK(x.col);
  }
  EXPECT_EQ(closed.store, want);
  for (const Entry& x : closed.store) EXPECT_TRUE(x.col >= 1 && x.col <= nlhs_) << x.col;
  Id nonzero = 0;
  for (Id s = 1; s <= 3; ++s)
    for (Id r = 1; r <= dvinc1::TOTROW; ++r) {
      const float got = dvinc5::CUMCOL(r, s);
      EXPECT_EQ(got, rhs[static_cast<std::size_t>((s - 1) * dvinc1::TOTROW + r - 1)]) << "row " << r << " subtotal " << s - 1;
      nonzero += got != 0.0f;
    }
  EXPECT_GT(nonzero, 0);
  // Both shocked variables reach the right-hand side, each in its own subtotal only.
  for (Id s = 2; s <= 3; ++s) {
    bool any = false;
    for (Id r = 1; r <= dvinc1::TOTROW; ++r) any = any || dvinc5::CUMCOL(r, s) != 0.0f;
    EXPECT_TRUE(any) << "subtotal " << s - 1;
  }
  // The groups' count lines say how many entries went each way.
  Id before = 0;
  for (std::size_t k = 0; k < 20; ++k) {
    const Counts c = counts_of(closed.lines[k]);
    EXPECT_EQ(c.lhs, closed.eqnz[k] - before) << k + 16;
    EXPECT_EQ(c.shocks, shocks[k]) << k + 16;
    before = closed.eqnz[k];
  }

  // A variable whose submatrices are not needed adds nothing; the others are unchanged.
  const Id tgd = var("tgd");
  dvinc1::SMND(tgd) = "n";
  const Phase without = run(0);
  std::vector<Entry> rest;
  for (const Entry& x : full.store)
    if (x.col <= dvinc1::COLBF(tgd) || x.col > dvinc1::COLBF(tgd) + dvinc1::NCP(tgd)) rest.push_back(x);
  EXPECT_LT(rest.size(), full.store.size());
  EXPECT_EQ(without.store, rest);
  EXPECT_EQ(without.at, full.at);
}

}  // namespace
