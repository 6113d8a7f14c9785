// The range checks of nolvar's initial values run as a run has them: the Command file's "range
// test initial values" read by the settings of the run, the formula groups called by the main
// program's own group call over the sample database with values out of range, and the checks
// after the reads stopping the run. Also the reports of the private-demand shares and
// elasticities (PSHUP, APE) when the data leave their divisors zero.
#include <algorithm>

#include "sampledata_run.h"

#include "cmdfile/solution_method.h"
#include "multistep/range_tests.h"
#include "tables/startup_settings.h"
#include "pass_calls.h"
#include "pass_common.h"
#include "pass_phases.h"
#include "run_state.h"

namespace {

using nolvar_program::RunState;

bool has_text(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class RangeChecksRun : public sampledata_run::SampleDataRun {
 protected:
  // The sample database written here, with the changes made to its base data.
  void write_database(const std::vector<std::tuple<std::string, std::size_t, float>>& changes) {
    std::string e;
    nolvar_data::Database db = nolvar_data::nolvar_database({3, 18, 2}, e);
    ASSERT_EQ(e, "");
    for (const auto& [header, at, value] : changes) {
      bool found = false;
      for (auto& a : db.data)
        if (a.header == header) {
          ASSERT_LT(at, a.values.size());
          a.values[at] = value;
          found = true;
        }
      ASSERT_TRUE(found) << header;
    }
    nolvar_data::write_nolvar_database(db, "", e);
    ASSERT_EQ(e, "");
  }

  // The run's settings from a Command file that holds the statement given.
  void settings_from(const std::string& statement) {
    std::ofstream("r.cmf", std::ios::binary) << "method = gragg ;\nsteps = 2 4 6 ;\n" << statement;
    std::string e;
    start();
    read_command_file("r.cmf", e);
    KgSimulationSettings sim;
    sim.pgdsim = 1;
    if (e.empty()) kgondf(KgSimulationCommandLine{}, sim, e);
    stop();
    ASSERT_EQ(e, "");
  }

  // A pass of the fifteen groups through the main program's group call.
  void program_pass(RunState& s, std::int32_t prelim, bool first) {
    kgprei(2) = prelim;
    kgun1[7] = xs_;
    kgun1[8] = xt_;
    s.FSTPAS = first;
    s.KPASS = first ? 1 : 0;
    s.PASS1CALC1 = first ? 1 : 0;
    s.NTRIES = 1;
    s.LASTPASS = 1;
    s.DOSIM = 1;
    s.LFNORD = s.LFNOWR = 0;
    KSINT() = KMSTSL() = 1;  // subinterval 1, calculation 1  // no file open for reading or writing at the start of a pass
    std::string buf(4, ' ');
    posfil(xs_, "BCBC", buf, ovmain1::errmes);
    ASSERT_EQ(ovmain1::errmes, "");
    for (std::size_t g = 0; g < nolvar_model::reads_groups.size() && trim(ovmain1::errmes).empty(); ++g)
      nolvar_program::run_reads_group(nolvar_model::reads_groups[g].routine, s);
  }

  // The preliminary pass and the memory plan after it, then the first pass.
  std::vector<std::string> first_pass(RunState& s) {
    start();
    program_pass(s, 1, false);
    stop();
    EXPECT_EQ(trim(ovmain1::errmes), "");
    EXPECT_TRUE(s.COEFFINRANGE);  // the initial values are tested in the first pass only
    kgprei(3) = 1;
    nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, ovmain1::errmes);
    EXPECT_EQ(trim(ovmain1::errmes), "");
    skip_set_formulas();
    start();
    program_pass(s, 0, true);
    return stop();
  }
};

// With "range test initial values = yes", VDEP(r2) and CO2DG(e1,r3) below zero are both
// reported and the run stops after the reads with "E-Coeff out of range"; with "warn" they are
// reported and the run goes on.
TEST_F(RangeChecksRun, ValuesOutOfRangeAreReportedThenStopTheRun) {
  struct Case {
    const char* statement;
    char mode;
    bool stops;
  };
  const Case cases[] = {{"range test initial values = yes ;\n", 'y', true},
                        {"range test initial values = warn ;\n", 'w', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EXIT(
        {
          prepare(false);
          write_database({{"D031", 1, -1.0f}, {"D039", 2 * 18, -2.0f}});
          settings_from(c.statement);
          kgirwa(ovmain1::errmes);
          kgmels(ovmain1::errmes);  // the start-up's element statuses: names known
          bool ok = kgrcw2_initial() == c.mode;
          RunState s;
          const auto lines = first_pass(s);
          // Both values reported, each check of the group made: a failure only warns until the
          // checks after the reads.
          ok = ok && !failed(ovmain1::errmes) && s.COEFFINRANGE == !c.stops;
          for (const char* text : {"Test that initial values of VDEP GE 0 fails since", "    VDEP(r2)=-1.0000000",
                                   "Test that initial values of CO2DG GE 0 fails since", "    CO2DG(e1,r3)=-2.0000000",
                                   "(Checking that values of 'VDGA' are in the required range.)",
                                   "(Checking that values of 'CO2Q' are in the required range.)"})
            ok = ok && has_text(lines, text);
          // The 36 checks of group 12, each once.
          ok = ok && std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                       return l.find("(Checking that values of '") != std::string::npos;
                     }) == 36;
          // The checks after the reads: the main program's own stop.
          nolvar_program::pass_calls.kgcdf_c = [](RunState&, std::string&) {};
          nolvar_program::pass_calls.ovseha_off = [](RunState&, std::string&) {};
          nolvar_program::phase_state.SZENDN = nolvar_program::phase_state.SHDONE = true;
          const nolvar_program::ModelGroups model{};
          start();
          nolvar_program::Outcome o = nolvar_program::pass_coefficient_checks(s, model);
          if (o.next == nolvar_program::Next::go_on) o = nolvar_program::pass_coefficient_files(s, model);
          const auto after = stop();
          ok = ok && (trim(ovmain1::errmes) == "E-Coeff out of range") == c.stops;
          ok = ok && (o.next == nolvar_program::Next::go_on) == !c.stops;
          ok = ok && has_text(after, "Values of at least one coefficient are not in the required range.") == c.stops;
          if (!ok)
            for (const auto& l : lines) std::cerr << l << "\n";
          std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A private demand share with a zero divisor: a region without private purchases (VPA zero at
// every element of set 39, the traded goods and the composites already formed, so that the
// energy nest's total formed from them is zero too) fails PSHUP,
// one member of set 47 without purchases fails APE's diagonal; each report names the formula and
// the member and region of the failing element.
TEST_F(RangeChecksRun, ZeroDivisorsOfThePrivateDemandSharesNameTheirElements) {
  struct Case {
    const char* coefficient;
    std::vector<std::pair<std::int32_t, std::int32_t>> zeros;  // (position in set 39, region)
    const char *member, *region;
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> region2;
  for (std::int32_t k = 1; k <= 18 + 5; ++k) region2.emplace_back(k, 2);
  const Case cases[] = {{"PSHUP", region2, "ENY", "r2"}, {"APE", {{17, 3}}, "e17", "r3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coefficient);
    const auto run = [&]() {
      prepare();
      std::string e;
      kgmels(e);
      start();
      pass(1, 0, e);
      stop();
      kgprei(3) = 1;
      nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
      bool ok = trim(e).empty();
      // The first pass to the end of group 5, where VPA is complete; then the zeros and the
      // groups after it.
      kgprei(2) = 0;
      skip_set_formulas();
      std::string buf(4, ' ');
      posfil(xs_, "BCBC", buf, e);
      start();
      for (std::size_t g = 0; g < nolvar_model::reads_groups.size() && trim(e).empty(); ++g) {
        if (g == 5)
          for (const auto& [k, r] : c.zeros)
            R(118)[k - 1 + (r - 1) * dvinc5::SSZ(39)] = 0.0f;
        run_group(g, 1, e);
      }
      const auto lines = stop();
      ok = ok && e.substr(0, 2) == "E-";
      const std::string want[] = {std::string("formula for coefficient \"") + c.coefficient + "\"",
                                  std::string("index \"i\" from set \"S47\", value \"") + c.member + "\"",
                                  std::string("index \"r\" from set \"REG\", value \"") + c.region + "\""};
      for (const std::string& w : want) ok = ok && has_text(lines, w);
      if (!ok)
        for (const auto& l : lines) std::cerr << l << "\n";
      return ok;
    };
    EXPECT_EXIT(std::exit(run() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
