// nolvar's fifteen reads-and-formulas groups traced over the sample database: after every group
// the Auxiliary Statement file stands at the first record of the next group (after the last, at
// the equations' marker) in the preliminary pass, the first pass and a later pass alike; the
// first-pass formulas, the assertions and the mapping's read run only in the preliminary and the
// first pass; the zero-divide defaults take effect at their points; and a formula skipped by its
// flag still passes its records, so the statement after it runs as it would.
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

#include "sampledata_run.h"
#include "statement_list.h"

namespace {

using Id = std::int32_t;

// The first statement of each group, in model order. The second group opens with 32 action
// records ahead of its first formula, statement 236.
struct GroupStart {
  Id statement;
  std::size_t leading_actions;
};
const GroupStart kStarts[15] = {{1, 0},    {236, 32}, {267, 0},  {380, 0},  {455, 0},
                                {567, 0},  {644, 0},  {764, 0},  {837, 0},  {982, 0},
                                {1165, 0}, {1466, 0}, {1509, 0}, {1609, 0}, {1709, 0}};

struct PassKind {
  const char* name;
  Id prelim, fstpas, kpass;
};
const PassKind kPreliminary{"preliminary", 1, 0, 0}, kFirst{"first", 0, 1, 1}, kLater{"later", 0, 0, 2};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

class FormulaGroupsTrace : public sampledata_run::SampleDataRun {
 protected:
  // Byte offsets on the Statement file of the first record of every group, then of the
  // equations' marker "BEQS".
  std::vector<std::int64_t> group_starts() {
    const auto recs = hatest::records_of(hatest::file_bytes(sampledata_run::kStem + ".axs"));
    std::vector<std::int64_t> at(recs.size() + 1, 0);
    for (std::size_t k = 0; k < recs.size(); ++k) at[k + 1] = at[k] + static_cast<std::int64_t>(recs[k].size()) + 8;
    const auto& st = nolvar_axs::nolvar_statements();
    std::vector<std::int64_t> out;
    for (const GroupStart& g : kStarts) {
      std::size_t i = 0;
      while (i < st.size() && st[i].number < g.statement) ++i;
      EXPECT_TRUE(i < st.size() && i >= g.leading_actions) << g.statement;
      if (i >= st.size() || i < g.leading_actions) return out;
      for (std::size_t k = i - g.leading_actions; k < i; ++k) EXPECT_EQ(st[k].kind, "rd") << st[k].number;
      out.push_back(at[st[i - g.leading_actions].first_record]);
    }
    std::size_t k = st.back().first_record;
    while (k < recs.size() && !(recs[k].size() == 4 && nolvar_axs::str_at(recs[k], 0, 4) == "BEQS")) ++k;
    EXPECT_LT(k, recs.size());
    out.push_back(at[k]);
    return out;
  }

  std::int64_t tell() {
    std::int64_t at = -1;
    std::string iomsg;
    platform::unit_tell(xs_, at, iomsg);
    return at;
  }

  // A pass of groups 1 to last from the phase marker, as the main program runs it; before(g)
  // runs ahead of group g (counted from 0). The file's position before the first group and
  // after each group that ended without an error.
  std::vector<std::int64_t> trace(const PassKind& p, std::string& e,
                                  const std::function<void(std::size_t)>& before = {}, std::size_t last = 15) {
    kgprei(2) = p.prelim;
    dvinc1::zdzval = dvinc1::ndzval = 0.0f;
    // Statements are echoed in the preliminary and the first pass of a run that does not ask
    // for every pass's echo.
    dvinc1::ECHO1 = p.prelim != 0 || p.fstpas != 0 ? 1 : 0;
    std::string buf(4, ' ');
    posfil(xs_, "BCBC", buf, e);
    EXPECT_EQ(e, "");
    std::vector<std::int64_t> at{tell()};
    for (std::size_t g = 0; g < last && !failed(e); ++g) {
      if (before) before(g);
      run_group(g, p.fstpas, e, p.kpass);
      if (!failed(e)) at.push_back(tell());
    }
    return at;
  }

  // Between the preliminary pass and the first: the update arrays, and the pass's choice that
  // leaves the set formulas, done in the preliminary pass, alone.
  void after_preliminary() {
    std::string e;
    kgprei(3) = 1;
    nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(trim(e), "");
    for (Id ig = 1, at = 0; ig <= dvinc5::NUMIG; at += dvinc5::NCSRIG(ig), ++ig)
      if (dvinc5::IGTP(ig) == "fm" && dvinc5::NCSRIG(ig) >= 1 && dvinc5::CSRIG(at + 1) == -1) dvinc5::DOIG(ig) = "n";
  }

  // What an update that changes nothing leaves: every updated coefficient's update array holds
  // its values, from which a READ in a later pass takes them.
  void settle_updates() {
    for (const Id c : nolvar_catalogue::catalogue.updated) {
      const StorageDescriptor &d = nolvar_storage::coefficient(c), &u = nolvar_storage::update(c);
      ASSERT_TRUE(d.real && u.real && length(d) == length(u)) << trim(dvinc1::CSNAM(c));
      std::copy_n(d.real, length(d), u.real);
    }
  }
  std::span<float> updated(const std::string& name) {
    const StorageDescriptor& u = nolvar_storage::update(coef(name));
    EXPECT_NE(u.real, nullptr) << name;
    return u.real ? std::span<float>(u.real, length(u)) : std::span<float>();
  }

  Id coef(const std::string& name) {
    for (Id c = 1; c <= dvinc1::NUMCS; ++c)
      if (trim(dvinc1::CSNAM(c)) == name) return c;
    ADD_FAILURE() << name;
    return 1;
  }
  std::size_t length(const StorageDescriptor& d) {
    std::size_t n = 1;
    for (Id k = 0; k < d.rank; ++k) n *= static_cast<std::size_t>(std::max<std::int64_t>(0, d.upper[k] - d.lower[k] + 1));
    return n;
  }
  std::span<float> values(const std::string& name) {
    const StorageDescriptor& d = nolvar_storage::coefficient(coef(name));
    EXPECT_NE(d.real, nullptr) << name;
    return d.real ? std::span<float>(d.real, length(d)) : std::span<float>();
  }
  std::span<std::int32_t> ints(const std::string& name) {
    const StorageDescriptor& d = nolvar_storage::coefficient(coef(name));
    EXPECT_NE(d.ints, nullptr) << name;
    return d.ints ? std::span<std::int32_t>(d.ints, length(d)) : std::span<std::int32_t>();
  }
  void poison(const std::string& name) {
    for (float& v : values(name)) v = kNaN;
  }
  std::vector<std::uint32_t> bits(const std::string& name) {
    std::vector<std::uint32_t> out;
    for (float v : values(name)) out.push_back(std::bit_cast<std::uint32_t>(v));
    return out;
  }

  // Runs body with the terminal captured; the lines are shown when the test has failed, with the
  // reasons gtest wrote among them. Returns the lines.
  std::vector<std::string> captured(const std::function<void()>& body) {
    start();
    body();
    const auto lines = stop();
    if (HasFailure())
      for (const auto& l : lines) std::cerr << l << "\n";
    return lines;
  }
};

TEST_F(FormulaGroupsTrace, EveryGroupConsumesExactlyItsRecordsInEveryPass) {
  prepare();
  const auto want = group_starts();
  ASSERT_EQ(want.size(), 16u);
  captured([&] {
    std::string e;
    EXPECT_EQ(trace(kPreliminary, e), want);
    ASSERT_FALSE(failed(e)) << e;
    after_preliminary();
    EXPECT_EQ(trace(kFirst, e), want);
    ASSERT_FALSE(failed(e)) << e;
    settle_updates();
    EXPECT_EQ(trace(kLater, e), want);
    ASSERT_FALSE(failed(e)) << e;
    // Every statement's flag "n": the formulas pass their arrays unread, the library's
    // statements read their own records, and every group still ends where the next begins.
    for (Id ig = 1; ig <= dvinc5::NUMIG; ++ig) dvinc5::DOIG(ig) = "n";
    EXPECT_EQ(trace({"all skipped", 0, 0, 3}, e), want);
    EXPECT_FALSE(failed(e)) << e;
  });
}

// The formulas that only the preliminary and the first pass compute, with what each copies (no
// source: the constant 1; an empty one: a map the check leaves out). Each is followed by a
// READ that, in a later pass, takes the coefficient's updated value.
struct FirstPassFormula {
  const char* target;
  const char* source;
};
const FirstPassFormula kFirstPass[] = {
    {"PIND", nullptr},         {"PINDB", nullptr},        {"UTILPRIV", nullptr},   {"UTILGOV", nullptr},
    {"UTILSAVE", nullptr},     {"INCOMEEV", "INCOME"},    {"UTILPRIVEV", "UTILPRIV"},
    {"UTILGOVEV", "UTILGOV"},  {"UTILSAVEEV", "UTILSAVE"}, {"VPAEV", ""},          {"PRIVEXPEV", "PRIVEXP"},
    {"GOVEXPEV", "GOVEXP"},    {"SAVEEV", "SAVE"},        {"UTILELASEV", "UTILELAS"}};
constexpr float kUpdated = 3.0f;

bool echoed(const std::vector<std::string>& lines, const std::string& name) {
  const std::string want = " Formula for '" + name + "'";
  for (const auto& l : lines)
    if (l.find(want) != std::string::npos) return true;
  return false;
}

TEST_F(FormulaGroupsTrace, FirstPassFormulasAndTheMappingReadRunOnlyInThePreliminaryAndTheFirstPass) {
  prepare();
  const auto want = group_starts();
  std::string e;
  for (const PassKind& p : {kPreliminary, kFirst, kLater}) {
    const bool runs = p.prelim != 0 || p.fstpas != 0;
    if (p.fstpas != 0) after_preliminary();
    if (p.kpass > 1) {
      settle_updates();
      for (const auto& f : kFirstPass)
        for (float& v : updated(f.target)) v = kUpdated;
    }
    // The mapping's values, which the first group reads: 0 is no element of the blocs, so a
    // check of them in the third group would stop the pass.
    bool mapping_checked = false;
    auto before = [&](std::size_t g) {
      if (g == 0) dvinc1::ECHO1 = 1;  // every pass echoed
      if (g == 0 && p.prelim == 0)
        for (auto& v : ints("REGTOBLOC")) v = 0;
      if (g == 1) {
        mapping_checked = true;
        for (const std::int32_t v : ints("REGTOBLOC")) {
          if (runs) {
            EXPECT_TRUE(v >= 1 && v <= dvinc5::SSZ(19)) << p.name << " " << v;
          } else {
            EXPECT_EQ(v, 0) << p.name;
          }
        }
      }
      // Group 10 opens the first-pass formulas.
      if (g == 9)
        for (const auto& f : kFirstPass) poison(f.target);
    };
    const auto lines = captured([&] {
      EXPECT_EQ(trace(p, e, before), want) << p.name;
      EXPECT_FALSE(failed(e)) << p.name << ": " << e;
    });
    ASSERT_FALSE(failed(e));
    EXPECT_TRUE(mapping_checked);
    // Not echoed and not computed in a later pass, where the READ after each gives it the
    // updated value; the formula of the same group after it runs in every pass.
    EXPECT_TRUE(echoed(lines, "INCOMEB")) << p.name;
    // The two assertions on the sets' sizes are checked in the same passes only.
    for (const char* line : {" Assertion at line number 271", " Assertion at line number 282"}) {
      bool seen = false;
      for (const auto& l : lines) seen = seen || l.find(line) != std::string::npos;
      EXPECT_EQ(seen, runs) << p.name << line;
    }
    for (const auto& f : kFirstPass) {
      EXPECT_EQ(echoed(lines, f.target), runs) << p.name << " " << f.target;
      const auto got = values(f.target);
      ASSERT_FALSE(got.empty()) << f.target;
      for (std::size_t k = 0; k < got.size(); ++k) {
        const std::string at = std::string(p.name) + " " + f.target + "(" + std::to_string(k) + ")";
        if (!runs) {
          EXPECT_EQ(got[k], kUpdated) << at;
        } else if (f.source == nullptr) {
          EXPECT_EQ(got[k], 1.0f) << at;
        } else if (*f.source == '\0') {
          EXPECT_FALSE(std::isnan(got[k])) << at;
        } else {
          EXPECT_EQ(std::bit_cast<std::uint32_t>(got[k]), std::bit_cast<std::uint32_t>(values(f.source)[k])) << at;
        }
      }
    }
  }
}

// A ratio whose numerator and denominator are both zero at the first element takes the default
// in force at its place. The zeros are set and zdzval is given a value no point stores just
// before the group; in pass 2 of the post-simulation job the points store nothing.
constexpr float kBefore = 5.0f;
struct RatioCase {
  std::size_t group;  // from 1
  bool postsim;
  std::vector<const char*> zeros;
  std::vector<std::pair<const char*, float>> want;
  float zdzval_after;
};

TEST_F(FormulaGroupsTrace, ZeroDivideDefaultsSwitchAtTheirPoints) {
  const std::vector<RatioCase> cases = {
      {3, false, {"VDGA", "VDGANC", "CO2DG", "VIGA", "VIGANC", "CO2IG"},
       {{"SHVDGANC", 1.0f}, {"CO2DGVDGA", 0.0f}, {"SHVIGANC", 1.0f}, {"CO2IGVIGA", 0.0f}}, 0.0f},
      {3, true, {"VDGA", "VDGANC", "CO2DG", "VIGA", "VIGANC", "CO2IG"},
       {{"SHVDGANC", kBefore}, {"CO2DGVDGA", kBefore}, {"SHVIGANC", kBefore}, {"CO2IGVIGA", kBefore}}, kBefore},
      {5, false, {"VDPA", "VDPANC", "CO2DP", "VIPA", "VIPANC", "CO2IP"},
       {{"SHVDPANC", 1.0f}, {"CO2DPVDPA", 0.0f}, {"SHVIPANC", 1.0f}, {"CO2IPVIPA", 0.0f}}, 0.0f},
      {7, false, {"VDFA", "VDFANC", "CO2DF", "VIFA", "VIFANC", "CO2IF"},
       {{"SHVDFANC", 1.0f}, {"CO2DFVDFA", 0.0f}, {"SHVIFANC", 1.0f}, {"CO2IFVIFA", 0.0f}}, 0.0f},
      {7, true, {"VDFA", "VDFANC", "CO2DF", "VIFA", "VIFANC", "CO2IF"},
       {{"SHVDFANC", kBefore}, {"CO2DFVDFA", kBefore}, {"SHVIFANC", kBefore}, {"CO2IFVIFA", kBefore}}, kBefore},
      // The route's cost VIWSCOST, formed in the group, is zero: both its shares divide by it.
      {10, false, {"VXWD", "VTFSD"}, {{"FOBSHR", 0.0f}, {"TRNSHR", 0.0f}}, 0.0f},
      {10, true, {"VXWD", "VTFSD"}, {{"FOBSHR", kBefore}, {"TRNSHR", kBefore}}, kBefore},
  };
  prepare();
  captured([&] {
    std::string e;
    trace(kPreliminary, e);
    ASSERT_FALSE(failed(e)) << e;
    after_preliminary();
    for (const RatioCase& c : cases) {
      auto before = [&](std::size_t g) {
        if (g + 1 != c.group) return;
        for (const char* z : c.zeros) values(z)[0] = 0.0f;
        for (const auto& [name, v] : c.want) values(name)[0] = kNaN;
        dvinc1::zdzval = kBefore;
        kgraveraz1(3) = c.postsim ? 1 : 0;
      };
      trace(kFirst, e, before, c.group);
      kgraveraz1(3) = 0;
      ASSERT_FALSE(failed(e)) << "group " << c.group << ": " << e;
      for (const auto& [name, v] : c.want) EXPECT_EQ(values(name)[0], v) << name << (c.postsim ? " post-simulation" : "");
      EXPECT_EQ(dvinc1::zdzval, c.zdzval_after) << "after group " << c.group;
    }
  });
}

// Group 12: the first ratio divides under the default left by the groups before; the default 0
// is set ahead of SX_IRS; after the default is switched off the same zero over zero in SXT_IR
// stops the run.
TEST_F(FormulaGroupsTrace, TheLastGroupsDefaultIsSetThenSwitchedOff) {
  prepare();
  const auto lines = captured([&] {
    std::string e;
    trace(kPreliminary, e);
    ASSERT_FALSE(failed(e)) << e;
    after_preliminary();
    for (const bool postsim : {false, true}) {
      std::size_t n2 = 0, n1 = 0, m1 = 0;
      auto before = [&](std::size_t g) {
        if (g != 11) return;
        n2 = static_cast<std::size_t>(dvinc5::SSZ(2));
        n1 = static_cast<std::size_t>(dvinc5::SSZ(1));
        m1 = static_cast<std::size_t>(dvinc6::SSMP(dvinc5::SSMPST(1))) - 1;  // the first margin in set 2
        // Region 1 imports nothing and the first margin commodity leaves it on no route.
        for (std::size_t i = 0; i < n2; ++i) values("VIWDIRALL")[i] = 0.0f;
        values("VIWDATOT")[0] = 0.0f;
        for (std::size_t k = 0; k < n1; ++k) values("VXWD")[m1 + n2 * n1 * k] = 0.0f;
        values("VST")[0] = 0.0f;
        dvinc1::zdzval = kBefore;
        kgraveraz1(3) = postsim ? 1 : 0;
      };
      trace(kFirst, e, before, 12);
      kgraveraz1(3) = 0;
      ASSERT_TRUE(failed(e)) << "SXT_IR divides by zero without a default";
      for (std::size_t i = 0; i < n2; ++i) EXPECT_EQ(values("SM_IR")[i], kBefore) << i;
      for (std::size_t s = 0; s < n1; ++s)
        EXPECT_EQ(values("SX_IRS")[m1 + n2 * n1 * s], postsim ? kBefore : 0.0f) << s;
      e.clear();
    }
  });
  bool reported = false;
  for (const auto& l : lines) reported = reported || l.find("SXT_IR") != std::string::npos;
  EXPECT_TRUE(reported);
}

// A formula whose flag is "n" is not computed and keeps its values; its array is read past, so
// the statement after it (a formula, a set, a read, the range checks, the next group) runs as
// it would. The kept values are a finite mark, so that no later comparison meets a NaN.
constexpr float kMark = -12345.0f;
struct Skipped {
  Id statement;
  const char* target;
  const char* next;  // the target of the formula that follows, when one does
};
const Skipped kSkipped[] = {{318, "CO2TB", nullptr},  {659, "XWCONSHR", nullptr}, {999, "TRNSHR", "CO2QB"},
                            {1050, "PIND", "INCOMEB"}, {1490, "SW_I", nullptr},     {1491, "SW_I", nullptr},
                            {1509, "C00303", "C00304"}, {1757, "C00427", nullptr}};

TEST_F(FormulaGroupsTrace, ASkippedFormulaStillPassesItsRecords) {
  prepare();
  const auto want = group_starts();
  captured([&] {
    std::string e;
    trace(kPreliminary, e);
    ASSERT_FALSE(failed(e)) << e;
    after_preliminary();
    std::vector<std::vector<std::uint32_t>> reference;
    for (const auto& s : kSkipped) reference.push_back(s.next ? bits(s.next) : std::vector<std::uint32_t>());
    for (const auto& s : kSkipped) {
      dvinc5::DOIG(s.statement) = "n";
      for (float& v : values(s.target)) v = kMark;
    }
    EXPECT_EQ(trace(kFirst, e), want);
    ASSERT_FALSE(failed(e)) << e;
    for (std::size_t k = 0; k < std::size(kSkipped); ++k) {
      const auto& s = kSkipped[k];
      for (const float v : values(s.target)) EXPECT_EQ(v, kMark) << s.target;
      if (s.next) {
        EXPECT_EQ(bits(s.next), reference[k]) << s.next;
      }
    }
  });
}

}  // namespace
