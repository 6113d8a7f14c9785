// nolvar's own simulations on the sample database, run through the program from the shipped
// Command files, and checked against the economics the code does not compute for itself: a
// zero shock changes nothing, a rise of the numeraire moves every price and value by it and
// nothing real, Walras' law holds, two subintervals agree with one, the updated database of a
// tariff cut balances again, and servants give the single-process results bit for bit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <utility>

#include <gtest/gtest.h>

#include "database_balance.h"
#include "nolvar_database.h"
#include "nolvar_runs.h"

namespace {

using namespace nolvar_runs;

// The real values of a header on a header-array file (its last record); none for an integer
// array or one written in the sparse form (all zero here: the base carbon tax).
std::vector<float> values_at(const fs::path& har, const std::string& h) {
  const auto r = array_records(records_of(har), h);
  std::vector<float> v;
  if (r.empty() || r.back().size() < 8 || r.front().substr(6, 4) == "SPSE" || r.front()[4] != 'R') return v;
  v.resize((r.back().size() - 8) / 4);
  std::memcpy(v.data(), r.back().data() + 8, 4 * v.size());
  return v;
}

// The type of each variable's results: 'p' percentage changes, 'c' ordinary changes.
std::map<std::string, char> types_of(const fs::path& sl4) {
  const auto all = records_of(sl4);
  const auto vr = array_records(all, "VARS"), tr = array_records(all, "VCT0");
  std::map<std::string, char> out;
  if (vr.size() < 2 || tr.size() < 2) return out;
  for (std::size_t v = 0; 16 + v < tr[1].size() && 16 + 15 * (v + 1) <= vr[1].size(); ++v) {
    std::string name = vr[1].substr(16 + 15 * v, 15);
    name.erase(name.find_last_not_of(' ') + 1);
    out[name] = tr[1][16 + v];
  }
  return out;
}

class NolvarSimulation : public NolvarProgram {
 protected:
  // 1e-4 % of the largest region's income (private and government spending and saving) in the
  // base data: the accuracy of the percentage results carried over to ordinary changes of values.
  static float value_tolerance() {
    const auto& db = base();
    auto at = [&](const char* h) { return nolvar_balance::View{nolvar_data::find_array(db, h)}; };
    const auto vdpa = at("D016"), vipa = at("D019"), vdga = at("VDGA"), viga = at("D013"), save = at("SAVE");
    double income = 0;
    for (std::int32_t r = 1; r <= db.sizes.regions; ++r) {
      double y = save(r);
      for (std::int32_t i = 1; i <= db.sizes.commodities; ++i) y += vdpa(i, r) + vipa(i, r) + vdga(i, r) + viga(i, r);
      income = std::max(income, y);
    }
    return static_cast<float>(1e-6 * income);
  }
  static const nolvar_data::Database& base() {
    static const nolvar_data::Database db = [] {
      std::string e;
      return nolvar_data::nolvar_database({3, 18, 2}, e);
    }();
    return db;
  }
};

// Every result of a zero shock is zero, and the updated data are the data.
TEST_F(NolvarSimulation, AZeroShockChangesNothing) {
  const Outcome o = run("zero", with(shipped("nolvar_numeraire.cmf"), "shock pfactwld = 1 ;", "shock pfactwld = 0 ;"));
  ASSERT_EQ(o.rc, 0) << o.out;
  const Results r = results_of("zero/nolvar_numeraire.sl4");
  ASSERT_GT(r.size(), 200u);
  for (const auto& [name, comps] : r)
    for (const auto& [c, x] : comps) EXPECT_LE(std::fabs(x), 1e-6f) << name << "(" << c << ")";
  std::size_t compared = 0;
  for (const nolvar_data::Array& a : base().data) {
    const std::vector<float> u = values_at("zero/nolvar_numeraire_upd.har", a.header);
    if (u.empty()) continue;
    ++compared;
    ASSERT_EQ(u.size(), a.values.size()) << a.header;
    for (std::size_t k = 0; k < u.size(); ++k)
      EXPECT_NEAR(u[k], a.values[k], 1e-6 * std::fabs(a.values[k]) + 1e-6) << a.header << " " << k;
  }
  EXPECT_GT(compared, 50u);
}

// A 1 % rise of the numeraire: every percentage-change price and value +1 %, every real
// quantity, share and ratio 0, no welfare change and no Walras slack; the ordinary change of the
// trade balance is 1 % of its level (exports at world prices and margin services less imports
// at their landed price); the updated flows are the base flows times 1.01. The ordinary changes
// are values in the units of the data, held to the accuracy of the percentage results (1e-4 %)
// at the size of a region's income.
TEST_F(NolvarSimulation, TheNumeraireMovesPricesAndValuesAndNothingReal) {
  const Outcome o = run("num", shipped("nolvar_numeraire.cmf"));
  ASSERT_EQ(o.rc, 0) << o.out;
  const Results r = results_of("num/nolvar_numeraire.sl4");
  ASSERT_GT(r.size(), 200u);
  const std::map<std::string, char> type = types_of("num/nolvar_numeraire.sl4");
  const float values = value_tolerance();
  for (const auto& [name, comps] : r) {
    if (name == "DTBALi") continue;
    ASSERT_EQ(type.count(name), 1u) << name;
    const float tol = type.at(name) == 'c' ? values : 1e-4f;
    for (const auto& [c, x] : comps)
      EXPECT_TRUE(std::fabs(x) < tol || std::fabs(x - 1.0f) < tol) << name << "(" << c << ") = " << x;
  }
  const std::map<std::string, float> expected = {
      {"pm", 1}, {"ps", 1}, {"pf", 1}, {"pg", 1}, {"pp", 1}, {"pfe", 1}, {"pmes", 1}, {"pim", 1}, {"pms", 1},
      {"p", 1}, {"pgdp", 1}, {"psave", 1}, {"pcgds", 1}, {"pfactor", 1}, {"y", 1}, {"yp", 1}, {"yg", 1},
      {"vgdp", 1}, {"fincome", 1}, {"qo", 0}, {"qf", 0}, {"qg", 0}, {"qp", 0}, {"qxs", 0}, {"qim", 0},
      {"qgdp", 0}, {"u", 0}, {"qcgds", 0}, {"globalcgds", 0}, {"walraslack", 0}, {"EV", 0}, {"tot", 0}};
  for (const auto& [name, want] : expected) {
    ASSERT_EQ(r.count(name), 1u) << name;
    ASSERT_FALSE(r.at(name).empty()) << name;
    const float tol = type.at(name) == 'c' ? values : 1e-4f;
    for (const auto& [c, x] : r.at(name)) EXPECT_NEAR(x, want, tol) << name << "(" << c << ")";
  }
  // The trade balance by commodity and region, at its level.
  const auto& db = base();
  const std::int32_t R = 3, C = 18;
  auto at = [&](const char* h) { return nolvar_balance::View{nolvar_data::find_array(db, h)}; };
  const auto vxwd = at("D034"), viws = at("D033"), vst = at("D036");
  ASSERT_EQ(r.at("DTBALi").size(), static_cast<std::size_t>(C * R));
  for (std::int32_t s = 1; s <= R; ++s)
    for (std::int32_t i = 1; i <= C; ++i) {
      double level = i == C ? vst(1, s) : 0.0;
      for (std::int32_t t = 1; t <= R; ++t) level += vxwd(i, s, t) - viws(i, t, s);
      EXPECT_NEAR(r.at("DTBALi").at(i + C * (s - 1)), 0.01 * level, values) << i << " " << s;
    }
  for (const char* h : {"SAVE", "VDGA", "D016", "D023", "D024", "D031", "D034", "D202"}) {
    const auto u = values_at("num/nolvar_numeraire_upd.har", h);
    const auto* a = nolvar_data::find_array(db, h);
    ASSERT_EQ(u.size(), a->values.size()) << h;
    for (std::size_t k = 0; k < u.size(); ++k) EXPECT_NEAR(u[k], 1.01 * a->values[k], 1e-4 * a->values[k]) << h << " " << k;
  }
  // The price index, 1 at the start, rises with the prices; the utility levels stay.
  for (const auto& [h, want] : std::map<std::string, float>{{"D230", 1.01f}, {"D242", 1.0f}, {"D243", 1.0f}}) {
    const auto u = values_at("num/nolvar_numeraire_upd.har", h);
    ASSERT_EQ(u.size(), static_cast<std::size_t>(R)) << h;
    for (float x : u) EXPECT_NEAR(x, want, 1e-5) << h;
  }
}

// A tariff cut: Walras' law holds and the updated database balances again; the same run in two
// subintervals gives the results of one to the accuracy the extrapolation reports (five figures
// or better for nearly all), and with two servants the files of the single-process run.
TEST_F(NolvarSimulation, ATariffCutKeepsTheAccountsAndDoesNotDependOnThePath) {
  const Outcome one = run("one", shipped("nolvar_tariff.cmf"));
  ASSERT_EQ(one.rc, 0) << one.out;
  const Results r = results_of("one/nolvar_tariff.sl4");
  ASSERT_EQ(r.at("walraslack").size(), 1u);
  EXPECT_NEAR(r.at("walraslack").at(1), 0.0, 1e-3);
  // The updated flows in place of the base ones.
  nolvar_data::Database db = base();
  for (nolvar_data::Array& a : db.data) {
    const auto u = values_at("one/nolvar_tariff_upd.har", a.header);
    if (!u.empty()) a.values = u;
  }
  nolvar_balance::expect_balanced(db, 2e-5);

  const Outcome two = run("two", with(shipped("nolvar_tariff.cmf"), "steps = 2 4 6 ;", "steps = 2 4 6 ;\nsubintervals = 2 ;"));
  ASSERT_EQ(two.rc, 0) << two.out;
  const Results r2 = results_of("two/nolvar_tariff.sl4");
  for (const char* name : {"qgdp", "EV", "u", "y", "pm", "qo", "qxs", "pfactor"})
    for (const auto& [c, x] : r.at(name))
      EXPECT_NEAR(r2.at(name).at(c), x, 1e-3 * std::max(1.0f, std::fabs(x))) << name << "(" << c << ")";

  // The levels that only updates move (the utility levels and the bases of the equivalent
  // variation, 1 at the start) follow their percentage changes from step to step, so end where
  // the results say.
  for (const auto& [header, var] : std::map<std::string, std::string>{
           {"D242", "up"}, {"D243", "ug"}, {"D274", "upev"}, {"D275", "ugev"}}) {
    const auto u = values_at("one/nolvar_tariff_upd.har", header);
    ASSERT_EQ(u.size(), r.at(var).size()) << header;
    for (std::size_t k = 0; k < u.size(); ++k)
      EXPECT_NEAR(u[k], 1.0 + r.at(var).at(static_cast<std::int32_t>(k + 1)) / 100.0, 1e-4)
          << header << "(" << k + 1 << ")";
  }

  // Servants start calculations 2 and 3 from the first step's pivots, the run without them from
  // the last pivots of the calculation before; -likeserv2 makes it start where they do. The
  // servants give that run's results and every array of its updated data bit for bit (the files
  // differ only in their creation records, XXCD and XXHS, which carry the time), and the plain
  // run's to the accuracy of the results.
  const Outcome serv = run("serv", shipped("nolvar_tariff.cmf"), {"-serv2"});
  ASSERT_EQ(serv.rc, 0) << serv.out;
  EXPECT_NE(serv.out.find("[Servant to do multi-step calculation 3 started"), std::string::npos);
  const Outcome like = run("like", shipped("nolvar_tariff.cmf"), {"-likeserv2"});
  ASSERT_EQ(like.rc, 0) << like.out;
  const auto a = records_of("like/nolvar_tariff.sl4"), b = records_of("serv/nolvar_tariff.sl4");
  EXPECT_EQ(array_records(a, "CUMS"), array_records(b, "CUMS"));
  const std::vector<float> plain = reals_at(records_of("one/nolvar_tariff.sl4"), "CUMS"), served = reals_at(b, "CUMS");
  ASSERT_EQ(plain.size(), served.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_NEAR(served[i], plain[i], 1e-4 * std::max({1.0f, std::fabs(plain[i])})) << "component " << i + 1;
  const auto ua = records_of("like/nolvar_tariff_upd.har"), ub = records_of("serv/nolvar_tariff_upd.har");
  ASSERT_EQ(ua.size(), ub.size());
  std::size_t compared = 0;
  for (std::size_t k = 0; k < ua.size(); ++k) {
    ASSERT_EQ(ua[k].header, ub[k].header);
    if (ua[k].header == "XXCD" || ua[k].header == "XXHS") continue;
    EXPECT_EQ(ua[k].bytes, ub[k].bytes) << ua[k].header;
    ++compared;
  }
  EXPECT_GT(compared, 600u);
}

// Subtotals of the tariff cut: the whole cut as one subtotal, and the tariffs on imports into r1
// apart from the others. Each subtotal is described on the Solution file, the subtotals add up
// to the whole result of every retained component (to 3e-4 of it: each is extrapolated apart,
// and the run's results carry about four figures), and each of two carries a part of it. With
// one or two servants the Solution file is that of the single-process run that starts the
// servants' calculations from the first step's pivots as they do (-likeserv1, -likeserv2).
TEST_F(NolvarSimulation, SubtotalsOfATariffCutAddUpToTheTotal) {
  struct Case {
    const char* dir;
    std::string statements;
    std::vector<std::string> descriptions;
    std::vector<std::int32_t> lists;  // the components listed: tms has 18 x 3 x 3, r1 last
  };
  const Case cases[] = {
      {"whole", "subtotal tms = tariff cut ;", {"tariff cut"}, {}},
      {"parts",
       "subtotal tms(TRAD_COMM,REG,\"r1\") = tariffs on imports into r1 ;\n"
       "subtotal tms(TRAD_COMM,REG,\"r2\") tms(TRAD_COMM,REG,\"r3\") = the other tariffs ;",
       {"tariffs on imports into r1", "the other tariffs"},
       {54, 108}},
  };
  for (const Case& c : cases) {
    const std::string cmf =
        with(shipped("nolvar_tariff.cmf"), "shock tms = uniform -10 ;", "shock tms = uniform -10 ;\n" + c.statements);
    const Outcome o = run(c.dir, cmf);
    ASSERT_EQ(o.rc, 0) << c.dir << "\n" << o.out;
    const auto all = records_of(fs::path(c.dir) / "nolvar_tariff.sl4");
    const std::vector<float> total = reals_at(all, "CUMS");
    ASSERT_GT(total.size(), 20000u) << c.dir;
    const auto n = static_cast<std::int32_t>(c.descriptions.size());
    EXPECT_EQ(ints_at(all, "STLS"), (std::vector<std::int32_t>{n, static_cast<std::int32_t>(total.size())})) << c.dir;
    EXPECT_EQ(ints_at(all, "STNL"), c.lists) << c.dir;
    std::string descs;
    for (const std::string& r : array_records(all, "STDS")) descs += r;
    std::vector<float> sum(total.size(), 0.0f);
    for (std::int32_t k = 1; k <= n; ++k) {
      EXPECT_NE(descs.find(c.descriptions[static_cast<std::size_t>(k - 1)]), std::string::npos) << c.dir << " " << k;
      const std::string group = std::string(k < 10 ? "00" : "0") + std::to_string(k);
      const std::vector<float> part = reals_at(all, group + "S");
      ASSERT_EQ(part.size(), total.size()) << c.dir << " " << group;
      double mine = 0.0, whole = 0.0;
      for (std::size_t i = 0; i < total.size(); ++i) {
        sum[i] += part[i];
        mine += std::fabs(part[i]);
        whole += std::fabs(total[i]);
      }
      if (n > 1) {
        EXPECT_TRUE(mine > 0.1 * whole && mine < 0.9 * whole) << c.dir << " " << group << ": " << mine / whole;
      }
    }
    for (std::size_t i = 0; i < total.size(); ++i)
      EXPECT_NEAR(sum[i], total[i], 3e-4 * std::max({1.0f, std::fabs(total[i]), std::fabs(sum[i])}))
          << c.dir << " component " << i + 1;
  }
  for (const char* n : {"1", "2"}) {
    const std::string serv = std::string("-serv") + n, like = std::string("-likeserv") + n;
    const std::string cmf = with(shipped("nolvar_tariff.cmf"), "shock tms = uniform -10 ;",
                                 "shock tms = uniform -10 ;\n" + cases[1].statements);
    const Outcome o = run("parts" + serv, cmf, {serv});
    ASSERT_EQ(o.rc, 0) << serv << "\n" << o.out;
    EXPECT_NE(o.out.find("[Servant to do multi-step calculation 3 started"), std::string::npos) << serv;
    const Outcome l = run("parts" + like, cmf, {like});
    ASSERT_EQ(l.rc, 0) << like << "\n" << l.out;
    expect_same_results(fs::path("parts" + like) / "nolvar_tariff.sl4", fs::path("parts" + serv) / "nolvar_tariff.sl4",
                        serv);
  }
}

// The first step's equations hold no coefficient that is exactly zero for the base data unless
// IZ1 is turned off; then they hold the same nonzeros and the zeros besides, as the Equations
// file of each run shows.
TEST_F(NolvarSimulation, ZeroCoefficientsStayOutOfTheFirstStepUnlessIZ1IsOff) {
  struct Count {
    std::size_t entries = 0, zeros = 0;
  };
  auto count = [](const fs::path& eq4) {
    Count c;
    for (float v : reals_at(records_of(eq4), "NONZ")) {
      ++c.entries;
      if (v == 0.0f) ++c.zeros;
    }
    return c;
  };
  const std::string cmf = with(shipped("nolvar_tariff.cmf"), "steps = 2 4 6 ;", "steps = 2 4 6 ;\nequations file = eqf ;");
  const Outcome dropped = run("dropped", cmf);
  ASSERT_EQ(dropped.rc, 0) << dropped.out;
  const Outcome kept = run("kept", cmf + "IZ1 = no ;\n");
  ASSERT_EQ(kept.rc, 0) << kept.out;
  EXPECT_NE(kept.out.find("(Not ignoring zero coefficients on step 1.)"), std::string::npos);
  const Count d = count("dropped/eqf.eq4"), k = count("kept/eqf.eq4");
  ASSERT_GT(d.entries, 40000u);
  EXPECT_EQ(d.zeros, 0u);
  EXPECT_GT(k.zeros, 0u);
  EXPECT_EQ(k.entries - k.zeros, d.entries);
}

// With IZ1 turned off the first step keeps its zero coefficients, so its pattern holds every
// later step's and each calculation goes on from the first step's pivots wherever it runs: one
// or two servants give the files of the run without them, bit for bit. Each servant's whole log,
// from its own passes to its last line, stands in the master's LOG file.
TEST_F(NolvarSimulation, ServantsGiveTheSingleProcessFilesWhenTheFirstStepKeepsItsZeros) {
  const std::string cmf = shipped("nolvar_tariff.cmf") + "IZ1 = no ;\n";
  const Outcome plain = run("plain", cmf);
  ASSERT_EQ(plain.rc, 0) << plain.out;
  struct Case {
    const char* serv;
    std::vector<std::pair<std::string, std::string>> served;  // calculation, its last pass line
  };
  const Case cases[] = {{"-serv1", {{"3", "7 of 7"}}}, {"-serv2", {{"2", "5 of 5"}, {"3", "7 of 7"}}}};
  for (const Case& c : cases) {
    const Outcome o = run(c.serv, cmf, {c.serv});
    ASSERT_EQ(o.rc, 0) << c.serv << "\n" << o.out;
    EXPECT_NE(o.out.find("[Servant to do multi-step calculation 3 started"), std::string::npos) << c.serv;
    for (const char* f : {"nolvar_tariff.sl4", "nolvar_tariff_upd.har"})
      expect_same_results(fs::path("plain") / f, fs::path(c.serv) / f, std::string(c.serv) + " " + f);
    const std::string log = text_of(fs::path(c.serv) / "nolvar_tariff.log");
    for (const auto& [k, last] : c.served) {
      const std::string what = std::string(c.serv) + " calculation " + k;
      const auto begin = log.find("&&& SERVANT LOG && Begin servant log file for multi-step calculation number " + k);
      const auto end = log.find("&&& SERVANT LOG && End of servant log file for multi-step calculation number " + k);
      ASSERT_NE(begin, std::string::npos) << what;
      ASSERT_NE(end, std::string::npos) << what;
      const std::string block = log.substr(begin, end - begin);
      const std::string lines[] = {"This ORVANTA log file was created at",
                                   "--->  Beginning pass number " + last + "-pass calculation.",
                                   "(The program has completed without error.)", "This run ended at"};
      for (const std::string& line : lines)
        EXPECT_NE(block.find(line), std::string::npos) << what << ": " << line;
    }
  }
}

// The Command file's statements on the reuse of pivots reach the step solve: by default new
// entries are fitted by modifying the pivots and the set of entries sent to the analyse keeps
// growing; "pivots modify MA48 = no ;" and "pivots keep adding MA48 = no ;" each turn their part off.
TEST_F(NolvarSimulation, ThePivotReuseStatementsReachTheStepSolve) {
  const std::string modified = "as part of modifying pivots for reuse.)", adding = "always increase",
                    notadding = " ** KeepAddingToRUPivLHSMA48 is false. **";
  struct Case {
    const char* dir;
    const char* statement;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {{"default", "", {modified, adding}, {notadding}},
                        {"nomodify", "pivots modify MA48 = no ;\n", {adding}, {modified, notadding}},
                        {"noadding", "pivots keep adding MA48 = no ;\n", {modified, notadding}, {adding}}};
  for (const Case& c : cases) {
    const Outcome o = run(c.dir, shipped("nolvar_tariff.cmf") + c.statement, {"-deb=47"});
    ASSERT_EQ(o.rc, 0) << c.dir << "\n" << o.out;
    for (const std::string& t : c.present) EXPECT_NE(o.out.find(t), std::string::npos) << c.dir << ": " << t;
    for (const std::string& t : c.absent) EXPECT_EQ(o.out.find(t), std::string::npos) << c.dir << ": " << t;
  }
}

// The two MA48 choices of the Command file change the factorisation, not only its echo: the
// original routines analyse and factorise in place of the growing ones, and a Markowitz search
// picks other pivots, so the store the first analyse asks for is not the default run's.
TEST_F(NolvarSimulation, TheMa48ChoicesReachTheFactorisation) {
  const std::string first_need = "[MA48AG. Minimum value of MMNZ to analyse is ";
  auto need = [&](const std::string& out) {
    const std::size_t at = out.find(first_need);
    return at == std::string::npos ? std::string() : out.substr(at, first_need.size() + 8);
  };
  const Outcome plain = run("default", shipped("nolvar_tariff.cmf"));
  ASSERT_EQ(plain.rc, 0) << plain.out;
  ASSERT_NE(need(plain.out), "");
  const Outcome original = run("original", shipped("nolvar_tariff.cmf") + "ma48 use_original = yes ;\n");
  ASSERT_EQ(original.rc, 0) << original.out;
  EXPECT_NE(original.out.find(" [Calling MA48A.]"), std::string::npos);
  EXPECT_NE(original.out.find(" [Calling MA48B.]"), std::string::npos);
  EXPECT_EQ(original.out.find("[Calling MA48AG"), std::string::npos);
  EXPECT_EQ(original.out.find("[Calling MA48BG.]"), std::string::npos);
  const Outcome markowitz = run("markowitz", shipped("nolvar_tariff.cmf") + "Markowitz pivots in MA48 = yes ;\n");
  ASSERT_EQ(markowitz.rc, 0) << markowitz.out;
  ASSERT_NE(need(markowitz.out), "");
  EXPECT_NE(need(markowitz.out), need(plain.out));
}

// A deep tariff cut under automatic accuracy fails the accuracy of its first subinterval, which
// is redone from the factors its first pass kept on the pivot work file. With MA28 the factors
// and the copy of the LHS the solve refines with come back from there, and the results are those
// of the same run factorised by MA48, to the accuracy the run asks for (to 1.5e-3: the
// contribution of the tariffs to the terms of trade of r3, a sum of others, carries only about
// three figures and moves by 1e-3 between factorisations).
TEST_F(NolvarSimulation, Ma28RedoesASubintervalFromItsKeptFactors) {
  const std::string cmf =
      with(shipped("nolvar_tariff.cmf"), "shock tms = uniform -10 ;",
           "shock tms = uniform -40 ;\nsubintervals = 1 ;\nautomatic accuracy = yes ;\naccuracy figures = 4 ;\n"
           "accuracy percent = 100 ;\nequations file = eq28 ;");
  const Outcome ma28 = run("ma28", cmf + "m28 = yes ;\n");
  ASSERT_EQ(ma28.rc, 0) << ma28.out;
  const Outcome ma48 = run("ma48", cmf);
  ASSERT_EQ(ma48.rc, 0) << ma48.out;
  for (const Outcome* o : {&ma28, &ma48}) {
    EXPECT_NE(o->out.find("+++>  Redoing subinterval number 1."), std::string::npos);
    EXPECT_NE(o->out.find(" (Read LU decomposition from PWK file.)"), std::string::npos);
  }
  EXPECT_NE(ma28.out.find(" (Read LHS from PWK file.)"), std::string::npos);
  EXPECT_NE(ma28.out.find("MA28A"), std::string::npos);
  EXPECT_EQ(ma48.out.find("MA28A"), std::string::npos);
  const std::vector<float> a = reals_at(records_of("ma28/nolvar_tariff.sl4"), "CUMS"),
                           b = reals_at(records_of("ma48/nolvar_tariff.sl4"), "CUMS");
  ASSERT_GT(a.size(), 20000u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_NEAR(a[i], b[i], 1.5e-3 * std::max({1.0f, std::fabs(a[i]), std::fabs(b[i])})) << "component " << i + 1;
}

// Output-augmenting technical change: Walras' law holds and real GDP rises everywhere.
TEST_F(NolvarSimulation, ProductivityRaisesRealIncomeAndKeepsWalrasLaw) {
  const Outcome o = run("prod", shipped("nolvar_productivity.cmf"));
  ASSERT_EQ(o.rc, 0) << o.out;
  const Results r = results_of("prod/nolvar_productivity.sl4");
  EXPECT_NEAR(r.at("walraslack").at(1), 0.0, 1e-3);
  for (const auto& [c, x] : r.at("qgdp")) EXPECT_GT(x, 1.0f) << c;
  for (const auto& [c, x] : r.at("EV")) EXPECT_GT(x, 0.0f) << c;
}

// The Solution, updated data and SLC files of two tariff-cut runs hold the same bytes, header by
// header, apart from the run's identity and its Command file.
void expect_same_tariff_files(const fs::path& one, const fs::path& other) {
  for (const char* f : {"nolvar_tariff.sl4", "nolvar_tariff_upd.har", "nolvar_tariff.slc"}) {
    const auto a = records_of(one / f), b = records_of(other / f);
    ASSERT_EQ(a.size(), b.size()) << f;
    std::size_t compared = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      ASSERT_EQ(a[k].header, b[k].header) << f;
      if (run_identity_headers().count(a[k].header) != 0 || a[k].header == "CMDF") continue;
      EXPECT_EQ(a[k].bytes, b[k].bytes) << f << " " << a[k].header;
      ++compared;
    }
    EXPECT_GT(compared, a.size() / 2) << f;
  }
}

// The tariff cut with memory shared: the model's values and the solution side leave memory
// around each factorisation and come back, so the files are those of the run without sharing
// under the solver settings that sharing implies (compressions in MA48A, medium growth of the
// store, new pivots above the diagonal only, no adding to the pivot set) and the same store sizes.
TEST_F(NolvarSimulation, SharingMemoryKeepsTheResults) {
  std::string cmf = shipped("nolvar_tariff.cmf");
  for (const char* start : {"start with MMNZ = 250000 ;\n", "start with MMNZ1 = 250000 ;\n", "start with MMNZ2 = 200000 ;\n"})
    cmf = with(cmf, start, "");
  const Outcome plain = run("plain", cmf + "ma48 compress = yes ;\nma48 increase_mmnz = medium ;\n"
                                           "pivots modify MA48 = above ;\npivots keep adding MA48 = no ;\n");
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const Outcome shared = run("shared", cmf + "share_memory yes ;\n");
  ASSERT_EQ(shared.rc, 0) << shared.out;
  EXPECT_NE(shared.out.find("\n  [Sharing memory.]\n"), std::string::npos);
  expect_same_tariff_files("plain", "shared");
  // One subinterval without automatic accuracy: the face values and moves stay in memory.
  for (const char* x : {".s1k", ".msk", ".smk"}) {
    const std::string name = "nolvar_tariff" + std::string(x);
    EXPECT_NE(shared.out.find(" (Opened new binary file '" + name + "'.)"), std::string::npos) << x;
    EXPECT_FALSE(fs::exists(fs::path("shared") / name)) << x;
  }
  for (const char* x : {".fak", ".mvk"}) EXPECT_EQ(shared.out.find("nolvar_tariff" + std::string(x)), std::string::npos) << x;
}

// The tariff cut with MA28 and a store that holds the assembled equations but not their factors:
// the pass runs again on a grown store with the LHS kept on the E2K file meanwhile. The results are
// those of the run started large enough, to the accuracy of the extrapolated solution (MA28 chooses
// its pivots with other room, so the last figures differ), and the E2K file is gone at the end.
// Both agree with the MA48 run.
TEST_F(NolvarSimulation, Ma28GrowsTheStoreFromTheLhsOnTheE2kFile) {
  const std::string large = shipped("nolvar_tariff.cmf") + "m28 = yes ;\n";
  std::string small = large;
  for (const char* start : {"start with MMNZ = 250000 ;", "start with MMNZ1 = 250000 ;", "start with MMNZ2 = 200000 ;"})
    small = with(small, start, std::string(start).substr(0, std::string(start).find('=') + 2) + "60000 ;");
  const Outcome roomy = run("roomy", large);
  ASSERT_EQ(roomy.rc, 0) << roomy.out;
  const Outcome grown = run("grown", small);
  ASSERT_EQ(grown.rc, 0) << grown.out;
  EXPECT_EQ(roomy.out.find("(Redoing simulation with MMNZ allocation number"), std::string::npos);
  EXPECT_NE(grown.out.find("\n  (Redoing simulation with MMNZ allocation number "), std::string::npos);
  const Results a = results_of("roomy/nolvar_tariff.sl4"), b = results_of("grown/nolvar_tariff.sl4");
  ASSERT_EQ(a.size(), b.size());
  std::size_t compared = 0;
  for (const auto& [v, comps] : a) {
    ASSERT_EQ(b.count(v), 1u) << v;
    for (const auto& [c, x] : comps) {
      EXPECT_NEAR(b.at(v).at(c), x, 1e-3 * (1.0 + std::fabs(x))) << v << " " << c;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000u);
  for (const char* d : {"roomy", "grown"}) EXPECT_FALSE(fs::exists(fs::path(d) / "s.e2k")) << d;
  // And those of MA48, to the accuracy of the MA28 run redone from its kept factors above.
  const Outcome ma48 = run("ma48", shipped("nolvar_tariff.cmf"));
  ASSERT_EQ(ma48.rc, 0) << ma48.out;
  const Results m = results_of("ma48/nolvar_tariff.sl4");
  ASSERT_EQ(m.size(), b.size());
  for (const auto& [v, comps] : m) {
    ASSERT_EQ(b.count(v), 1u) << v;
    for (const auto& [c, x] : comps) {
      const float y = b.at(v).at(c);
      EXPECT_NEAR(y, x, 1.5e-3 * std::max({1.0f, std::fabs(x), std::fabs(y)})) << v << " " << c;
    }
  }
}

// Each shipped Command file asks for the Extrapolation Accuracy file, which lists every variable
// of the Solution file, and the SLC file with one header per coefficient after the descriptions;
// and starts the LU store large enough that the run never advises start sizes.
TEST_F(NolvarSimulation, TheSampleRunsWriteTheirListingsAndNeedNoStartSizes) {
  for (const std::string name : {"nolvar_tariff", "nolvar_numeraire", "nolvar_productivity"}) {
    const Outcome o = run(name, shipped(name + ".cmf"));
    ASSERT_EQ(o.rc, 0) << name << "\n" << o.out;
    for (const char* advice : {"%% ADVICE.", "extra reallocations of MMNZ", "start with MMNZ = <value>",
                               "start with mmnz = <value>", "A local copy of OVMANUAL.HTM was not found"})
      EXPECT_EQ(o.out.find(advice), std::string::npos) << name << ": " << advice;
    EXPECT_NE(o.out.find(" (Extrapolation accuracy file is '" + name + ".xac'.)\n (SLC file is '" + name + ".slc'.)\n"),
              std::string::npos)
        << name;
    const std::string xac = text_of(fs::path(name) / (name + ".xac"));
    EXPECT_EQ(xac.rfind(" \n Results shown in the extrapolation part of this file are\n"
                        "   2-step,  4-step,  6-step  and extrapolated results.\n",
                        0),
              0u)
        << name;
    // The listing holds the endogenous variables: all but those the closure makes wholly
    // exogenous (a name without arguments in the exogenous statement).
    const std::string cmf = shipped(name + ".cmf");
    const auto from = cmf.find("\nexogenous ");
    ASSERT_NE(from, std::string::npos) << name;
    std::istringstream words(cmf.substr(from + 11, cmf.find(';', from) - from - 11));
    std::set<std::string> exogenous;
    for (std::string w; words >> w;)
      if (w.find('(') == std::string::npos) exogenous.insert(w);
    const Results r = results_of(fs::path(name) / (name + ".sl4"));
    std::size_t listed = 0;
    for (const auto& [variable, comps] : r) {
      if (exogenous.count(variable) != 0) continue;
      ++listed;
      const std::string head = "\n  -->  Variable " + variable;
      EXPECT_TRUE(xac.find(head + "(") != std::string::npos || xac.find(head + " ") != std::string::npos)
          << name << ": " << variable;
    }
    EXPECT_GT(listed, 150u) << name;
    std::set<std::string> headers;
    for (const Record& rec : records_of(fs::path(name) / (name + ".slc"))) headers.insert(rec.header);
    for (const char* h : {"CSNM", "CSLB", "0001", "0100"}) EXPECT_EQ(headers.count(h), 1u) << name << ": " << h;
  }
}

// A carbon tax, with the quotas following the emissions: the tax the buyers of fuels pay is the
// tax the regions collect, so Walras' law holds, and real income falls.
TEST_F(NolvarSimulation, ACarbonTaxKeepsWalrasLaw) {
  std::string cmf = with(shipped("nolvar_tariff.cmf"), "shock tms = uniform -10 ;", "shock NCTAXB = uniform 1 ;");
  const Outcome o = run("ctax", with(cmf, "gco2q ;", "v00125 ;"));
  ASSERT_EQ(o.rc, 0) << o.out;
  const Results r = results_of("ctax/nolvar_tariff.sl4");
  EXPECT_NEAR(r.at("walraslack").at(1), 0.0, 1e-5);
  for (const auto& [c, x] : r.at("gco2t")) EXPECT_LT(x, -0.1f) << c;
  for (const auto& [c, x] : r.at("u")) EXPECT_LT(x, 0.0f) << c;
}

// A carbon tax far beyond what the data can carry drives a backsolved price to thousands of per
// cent: the run warns that it may be an ordinary change and names the component the warning
// comes from, then stops on its accuracy, as a user's error.
TEST_F(NolvarSimulation, AWarningOnABacksolvedVariableNamesItsComponent) {
  const Outcome o = run("huge", with(shipped("nolvar_tariff.cmf"), "shock tms = uniform -10 ;", "shock NCTAXB = uniform 350 ;"));
  EXPECT_EQ(o.rc, 1) << o.out;
  const auto at = o.out.find("  %%WARNING. Should \"pfm\" be a \"Variable (Change)\" in the KALTOR file?\n");
  ASSERT_NE(at, std::string::npos) << o.out;
  EXPECT_EQ(o.out.compare(o.out.find('\n', at) + 1, 46, "   [Warning generated from results for pfm(e4,"), 0) << o.out.substr(at, 200);
  EXPECT_EQ(o.out.find("Position outside the array"), std::string::npos);
  EXPECT_NE(o.out.find("   (E-Accuracy too low)\n"), std::string::npos);
}

}  // namespace
