// The closure and shocks of nolvar's Command files in models/nolvar/data, read through the
// library's closure and shock routines over nolvar's tables at the sample database's set sizes
// (a preliminary pass of the formula groups gives them): the closure is valid, with as many
// endogenous components as the equations have components, no backsolved variable is exogenous
// and every shock falls on exogenous components. No solve is needed.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sampledata_run.h"

#include "closure/closure_statements.h"
#include "closure/shock_statements.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/kgdebg.h"
#include "tables/component_names.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/startup_settings.h"
#include "utilities/letter_case.h"

namespace {

// Each Command file with the variable it shocks and the number of components shocked.
struct Experiment {
  const char* cmf;
  const char* shocked;
  std::int32_t components;
};
const Experiment kExperiments[] = {{"nolvar_tariff.cmf", "tms", 18 * 3 * 3},
                                    {"nolvar_numeraire.cmf", "pfactwld", 1},
                                    {"nolvar_productivity.cmf", "aoall", 19 * 3}};

std::string file_text(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The statements of the Command file in memory, in lower case, as the reader stored them.
std::vector<std::string> stored_statements() {
  std::vector<std::string> out;
  for (std::int32_t k = 0; k < ovcm::ncm; ++k) {
    const auto from = static_cast<std::size_t>(std::abs(ovcm::cmst[static_cast<std::size_t>(k)]) - 1);
    const auto to = static_cast<std::size_t>(ovcm::cmen[static_cast<std::size_t>(k)]);
    out.push_back(trim(lower_case(ovcm::cmch.substr(from, to - from))));
  }
  return out;
}

// The variable names of a closure statement's list ("exogenous a b(REG) c 1-3").
std::vector<std::string> names_in(const std::string& statement) {
  std::vector<std::string> names;
  std::string word;
  int depth = 0;
  for (std::size_t k = statement.find(' '); k != std::string::npos && k <= statement.size(); ++k) {
    const char c = k < statement.size() ? statement[k] : ' ';
    if (c == '(') ++depth;
    if (depth == 0 && c != ')' && !std::isspace(static_cast<unsigned char>(c))) word += c;
    else if (!word.empty()) {
      if (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '$') names.push_back(word);
      word.clear();
    }
    if (c == ')') --depth;
  }
  return names;
}

class StandardClosure : public sampledata_run::SampleDataRun {
 protected:
  // The tables at the sample sizes: a preliminary pass of the formula groups, then the
  // components of every variable and equation and the condensed variables.
  void SetUp() override {
    SampleDataRun::SetUp();
    prepare();
    std::string e;
    start();
    pass(1, 0, e);
    stop();
    ASSERT_EQ(trim(e), "");
    // Room for any system of the sample's size: kgpreq only checks the limits.
    dvinc5::MMNROW = dvinc5::MMNCOL = 1 << 20;
    kgpreq(e);
    ASSERT_EQ(e, "");
    kgcvc("c", dvinc1::NUMVC, dvinc1::NUMCVC, e);
    ASSERT_EQ(e, "");
    using namespace dvinc1;
    for (std::int32_t v = 1; v <= NUMVC; ++v) {
      if (VCSTAT(v) != "c") continue;
      cvc_.push_back(v);
      nargs_.push_back(VCNIND(v));
      for (std::int32_t k = 0; k < VCNIND(v); ++k) argsets_.push_back(VCSTN(VCSTNP(v) + k));
      names_.push_back(trim(VCNAM(v)));
      ncp_.push_back(NCP(v));
      colbfc_.push_back(ncomp_);
      ncomp_ += NCP(v);
      types_.push_back(VCTP(v));
      levnames_.push_back("");
    }
  }

  // The components of a table's object over its sets at the sizes of the pass.
  static std::int64_t components(std::int32_t nind, std::int32_t first, const TableArray<std::int32_t>& stn) {
    std::int64_t n = 1;
    for (std::int32_t k = 0; k < nind; ++k) n *= dvinc5::SSZ(stn(first + k));
    return n;
  }

  // The Command-file readers over the condensed variables and the sets of the pass.
  ClosureStatementReader reader() const {
    KgVariableTable v;
    std::size_t at = 0;
    for (std::size_t k = 0; k < cvc_.size(); ++k) {
      v.names.push_back(names_[k]);
      v.ncmp.push_back(ncp_[k]);
      v.narg.push_back(nargs_[k]);
      v.argsets.emplace_back(argsets_.begin() + static_cast<std::ptrdiff_t>(at),
                             argsets_.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(nargs_[k])));
      at += static_cast<std::size_t>(nargs_[k]);
    }
    return bound_command_file_reader(std::move(v), ovtables::run_set_tables(), ncomp_);
  }

  ComponentNameTables name_tables() const {
    ComponentNameTables n;
    n.vcnarg = nargs_;
    n.vcargs = argsets_;
    n.setkinds = std::as_const(dvinc5::STELST).span();
    n.setsizes = std::as_const(dvinc5::SSZ).span();
    n.firstpos = std::as_const(dvinc5::ELAD).span();
    n.elnames = NamesIn{std::as_const(dvinc3::STEL).span(), 12};
    return n;
  }

  // The closure statements of the Command file in memory; valid as ensum finds it.
  std::int32_t closure(std::string& e) {
    const auto n = static_cast<std::size_t>(cvc_.size());
    excmp_.assign(n, 0);
    endcmp_.assign(n, 0);
    exlst_.assign(static_cast<std::size_t>(ncomp_) + 1, 0);
    endlst_.assign(static_cast<std::size_t>(ncomp_) + 1, 0);
    status_ = std::string(static_cast<std::size_t>(ncomp_), ' ');
    texlst_ = tndlst_ = 0;
    ClosureTables t;
    t.numcvc = static_cast<std::int32_t>(n);
    t.ncomp = ncomp_;
    t.cvcncp = ncp_;
    t.cvcnam = NamesIn{names_, 15};
    t.colbfc = colbfc_;
    t.mmncol = ncomp_;
    t.sbset1 = &status_;
    t.mmcomp = ncomp_;
    t.excmp = excmp_;
    t.endcmp = endcmp_;
    t.mmlist = ncomp_;
    t.texlst = &texlst_;
    t.exlst = exlst_;
    t.tndlst = &tndlst_;
    t.endlst = endlst_;
    t.cvclvn = NamesIn{levnames_, 12};
    t.names = name_tables();
    enincf(t, 0, 0, reader(), e);
    std::int32_t valid = 0;
    if (e.empty()) ensum(ncomp_, dvinc1::TOTROW, t.numcvc, excmp_, valid, e);
    return valid;
  }

  // The shock statements read against the closure just formed.
  void shocks(std::string& e) {
    const auto n = static_cast<std::size_t>(cvc_.size());
    shcomp_.assign(n, 0);
    shlst_.assign(static_cast<std::size_t>(ncomp_) + 1, 0);
    shock_.assign(static_cast<std::size_t>(ncomp_) + 1, 0.0f);
    tshlst_ = tshock_ = 0;
    ShockTables t;
    t.numcvc = static_cast<std::int32_t>(n);
    t.cvcnam = NamesIn{names_, 15};
    t.cvcncp = ncp_;
    t.cvctp = types_;
    t.cvclvn = NamesIn{levnames_, 12};
    t.mmlist = ncomp_;
    t.excmp = excmp_;
    t.texlst = texlst_;
    t.exlst = exlst_;
    t.shcomp = shcomp_;
    t.tshlst = &tshlst_;
    t.shlst = shlst_;
    t.tshock = &tshock_;
    t.mmshk = ncomp_;
    t.shock = shock_;
    t.mmcomp = ncomp_;
    t.names = name_tables();
    t.debg = std::as_const(kgdebg::DEBG).storage();
    cmchsh("kg", t, ShockSettings{}, reader(), e);
  }

  // The condensed variable of a name (0 when it is not one).
  std::size_t condensed(const std::string& name) const {
    for (std::size_t k = 0; k < names_.size(); ++k)
      if (lower_case(names_[k]) == name) return k + 1;
    return 0;
  }

  std::vector<std::int32_t> cvc_, nargs_, argsets_, ncp_, colbfc_, excmp_, endcmp_, exlst_, endlst_,
      shcomp_, shlst_;
  std::vector<std::string> names_, types_, levnames_;
  std::vector<float> shock_;
  std::string status_;
  std::int32_t ncomp_ = 0, texlst_ = 0, tndlst_ = 0, tshlst_ = 0, tshock_ = 0;
};

TEST_F(StandardClosure, EachCommandFileHasAValidClosureAndShocksOnlyExogenousComponents) {
  using namespace dvinc1;
  // The equations' components counted here from their sets: those of the condensed system, and
  // those the backsolves solve, which must match the backsolved variables' components.
  std::int64_t rows = 0, substituted = 0, backsolved = 0;
  for (std::int32_t q = 1; q <= NUMEQ; ++q) {
    const std::int64_t n = components(EQNIND(q), EQSTNP(q), EQSTN);
    (EQSTAT(q) == "c" ? rows : substituted) += n;
  }
  for (std::int32_t v = 1; v <= NUMVC; ++v)
    if (VCSTAT(v) == "b") backsolved += components(VCNIND(v), VCSTNP(v), VCSTN);
  EXPECT_EQ(rows, TOTROW);
  EXPECT_GT(rows, 0);
  EXPECT_EQ(substituted, backsolved);
  for (const Experiment& x : kExperiments) {
    const char* cmf = x.cmf;
    SCOPED_TRACE(cmf);
    const std::string text = file_text(std::string(NOLVAR_DATA_DIR) + "/" + cmf);
    ASSERT_FALSE(text.empty());
    std::ofstream(cmf, std::ios::binary) << text;
    std::string e;
    start();
    read_command_file(cmf, e);
    ASSERT_EQ(e, "");
    const std::vector<std::string> statements = stored_statements();
    const std::int32_t valid = closure(e);
    auto lines = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(valid, 1);
    std::int64_t exogenous = 0;
    for (std::int32_t x : excmp_) exogenous += x;
    EXPECT_EQ(ncomp_ - exogenous, rows);
    // No backsolved variable named exogenous.
    std::size_t named = 0;
    for (const std::string& st : statements)
      if (st.rfind("exogenous ", 0) == 0)
        for (const std::string& name : names_in(st)) {
          std::int32_t v = 1;
          while (v <= NUMVC && lower_case(trim(VCNAM(v))) != name) ++v;
          ASSERT_LE(v, NUMVC) << name;
          EXPECT_EQ(VCSTAT(v), "c") << name;
          ++named;
        }
    EXPECT_GT(named, 40u);
    start();
    shocks(e);
    lines = stop();
    ASSERT_EQ(e, "") << lines.back();
    EXPECT_EQ(tshock_, x.components);
    const std::size_t v = condensed(x.shocked);
    ASSERT_GT(v, 0u);
    EXPECT_EQ(shcomp_[v - 1], x.components);
    EXPECT_EQ(excmp_[v - 1], ncp_[v - 1]);
    for (std::size_t k = 0; k < shcomp_.size(); ++k) EXPECT_LE(shcomp_[k], excmp_[k]) << names_[k];
  }
}

// Wrong Command files refused with the system's own messages: one exogenous too many, a
// backsolved variable named exogenous, a shock on endogenous components.
TEST_F(StandardClosure, WrongClosuresAndShocksAreRefused) {
  const std::string base = file_text(std::string(NOLVAR_DATA_DIR) + "/nolvar_tariff.cmf");
  struct Case {
    std::string more;
    std::int32_t valid;
    std::string closure_error, shock_error, line;
  };
  const Case cases[] = {
      {"exogenous walraslack ;\n", 0, "", "", "    (You require 1 more endogenous.)"},
      {"exogenous pms ;\n", 0, "E-Unknown variable", "", "  'pms' is not one of the variables (linear or levels)."},
      {"shock walraslack = 1 ;\n", 1, "", "E-CHAI1V error", "  No components of 'walraslack' are exogenous."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.more);
    std::ofstream("wrong.cmf", std::ios::binary) << base + c.more;
    std::string e;
    start();
    read_command_file("wrong.cmf", e);
    ASSERT_EQ(e, "");
    const std::int32_t valid = closure(e);
    EXPECT_EQ(e, c.closure_error);
    EXPECT_EQ(valid, c.valid);
    if (e.empty() && valid == 1) shocks(e);
    const auto lines = stop();
    if (c.closure_error.empty()) {
      EXPECT_EQ(e, c.shock_error);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
  }
}

}  // namespace
