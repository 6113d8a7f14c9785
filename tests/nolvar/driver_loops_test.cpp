// The run loops watched alone: phases that stand in for the work of a pass record where the loops
// send the run, and the trace is compared with the order of passes written out by hand.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/solution_method.h"
#include "messages/status.h"
#include "multistep/multistep_state.h"
#include "pass_setup.h"
#include "results/coefficient_values.h"
#include "run_loops.h"
#include "servants/mslave.h"
#include "solve/step_records.h"
#include "support/terminal_capture.h"
#include "tables/run_records.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

using namespace nolvar_program;

namespace {

// Phases that do no work: each goes where a plain run of a model with equations goes, and the
// end of a subinterval accepts it unless a redo is asked for.
class Script : public LoopPhases {
 public:
  std::vector<std::string> trace_;
  std::string line_;
  std::int32_t redo_at_try = 0;      // the try whose end asks for a redo
  std::int32_t newton_per_pass = 0;  // Newton corrections after each pass
  bool servant_told_to_stop = false;
  std::string jump;                  // the jump code a servant's stop file gives the master
  bool fatal_called = false;
  FailureKind fatal_kind = FailureKind::passed_up;

  void flush() {
    if (!line_.empty()) trace_.push_back(line_);
    line_.clear();
  }
  void add(const std::string& w) { line_ += (line_.empty() ? "" : " ") + w; }

  void trace(LoopPoint p, const RunState& s) override {
    switch (p) {
      case LoopPoint::subinterval_head:
        flush();
        trace_.push_back("subinterval " + std::to_string(KSINT() + 1));
        break;
      case LoopPoint::try_head:
        flush();
        trace_.push_back("try " + std::to_string(s.NTRIES + 1));
        break;
      case LoopPoint::calculation_head: flush(); break;
      case LoopPoint::pass_setup:
        flush();
        add(std::to_string(KMSTSL()) + "." + std::to_string(s.KPASS) + ":");
        break;
      case LoopPoint::newton_reentry:
        flush();
        add(std::to_string(KMSTSL()) + "." + std::to_string(s.KPASS + 1) + "n:");
        break;
      case LoopPoint::reads_formulas: add("reads"); break;
      case LoopPoint::equations: add("eqs"); break;
      case LoopPoint::solve_point: add("solve"); break;
      case LoopPoint::backsolve: add("back"); break;
      case LoopPoint::update: add("upd"); break;
      case LoopPoint::end_of_update: add("eou"); break;
      case LoopPoint::memory_planning: add("mem"); break;
      case LoopPoint::extrapolation_head: add("extrap"); break;
      case LoopPoint::servants_start: add("start"); break;
      case LoopPoint::end_of_calculation: add("endcalc"); break;
      case LoopPoint::calculation_loop_end: add("|"); break;
      case LoopPoint::end_of_subinterval:
        flush();
        trace_.push_back("end subinterval");
        break;
      case LoopPoint::end_of_run:
        flush();
        trace_.push_back("end of run");
        break;
      case LoopPoint::servant_stop_exit:
        flush();
        trace_.push_back("servant stop exit");
        break;
      default: break;
    }
  }

  LoopPoint setup(RunState& s, bool, FailureKind&) override { return pass_route(s); }

  Outcome phase(LoopPoint p, RunState& s) override {
    auto go = [](Next n) { return Outcome{n, FailureKind::passed_up, {}}; };
    switch (p) {
      case LoopPoint::reads_formulas:
        return go(kgprei(2) != 0 ? Next::memory_plan : Next::go_on);
      case LoopPoint::closure_shock_check: return go(Next::coefficient_checks);
      case LoopPoint::coefficient_checks:
      case LoopPoint::coefficient_files: return go(Next::go_on);
      case LoopPoint::solve_point:
        return go(dvinc1::PGDSIM == 0 ? Next::end_of_run : Next::go_on);
      case LoopPoint::servants_start:
        if (mslave::ismaster != 0 && KMSTSL() == 1 && mslave::dokmstslbyslave(1) != 0)
          return go(Next::calculation_loop_end);
        return go(Next::go_on);
      case LoopPoint::backsolve:
        if (dvinc1::ISEXTP != 0) return go(Next::pass_end);
        if (NMSTSL() == 1 && KMSTSL() == 2) return go(Next::calculation_loop_end);
        return go(Next::go_on);
      case LoopPoint::end_of_update:
        if (corrections_left_ > 0) {
          --corrections_left_;
          ++s.KPASS;  // as the update does before a correction
          return go(Next::newton_reentry);
        }
        corrections_left_ = newton_per_pass;
        return go(Next::pass_end);
      case LoopPoint::end_of_subinterval:
        if (s.NTRIES == redo_at_try) return go(Next::try_head);
        s.FRACDONE = s.FRACEND;
        if (kgrcw1[0] != 0) s.FRACEND = s.FRACDONE + s.FRACSIZE;
        return go(s.FRACDONE < 1.0 ? Next::subinterval_head : Next::end_of_run);
      case LoopPoint::post_simulation: return go(Next::end_of_run);
      case LoopPoint::end_of_run:
      case LoopPoint::servant_stop_exit: return go(Next::end_of_run);
      default: return go(Next::go_on);
    }
  }

  bool head_call(HeadCall c, RunState& s) override {
    switch (c) {
      case HeadCall::servant_pause: return servant_told_to_stop;
      case HeadCall::master_stop_files:
        if (!jump.empty()) {
          s.MASTERJUMP = true;
          s.MASTERJUMPSTO = jump;
          jump.clear();
        }
        return false;
      case HeadCall::master_wait: add("wait"); return false;
      case HeadCall::servant_outputs: add("outputs"); return false;
      case HeadCall::servant_output: add("output"); return false;
      default: return false;
    }
  }

  void fatal(FailureKind kind, RunState&) override {
    flush();
    fatal_called = true;
    fatal_kind = kind;
  }

  void run(RunState& s) {
    corrections_left_ = newton_per_pass;
    run_loops(s, *this);
    flush();
  }

 private:
  std::int32_t corrections_left_ = 0;
};

class RunLoops : public MessageTest {
 protected:
  RunState s;
  Script ph;

  // A simulating run with a preliminary pass.
  void simulation(const char* method, std::vector<std::int32_t> steps, std::int32_t nsubint = 1) {
    s.DOSIM = 1;
    dvinc1::PGDSIM = 1;
    dvinc1::METHOD = pad(method, 6);
    kgprei(1) = 1;
    NMSTSL() = static_cast<std::int32_t>(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) dvinc5::mstsl[i] = steps[i];
    s.EXTRAP = steps.size() > 1 ? 1 : 0;
    NSUBINT() = nsubint;
  }
};

TEST_F(RunLoops, EulerTwoFourSixWithExtrapolation) {
  simulation("euler", {2, 4, 6});
  ph.run(s);
  const std::vector<std::string> want = {
      "subinterval 1", "try 1",
      "1.0: reads mem",
      "1.1: reads eqs solve start back upd eou",
      "1.2: reads eqs solve start back upd eou endcalc |",
      "2.1: solve start back upd eou",
      "2.2: reads eqs solve start back upd eou",
      "2.3: reads eqs solve start back upd eou",
      "2.4: reads eqs solve start back upd eou endcalc |",
      "3.1: solve start back upd eou",
      "3.2: reads eqs solve start back upd eou",
      "3.3: reads eqs solve start back upd eou",
      "3.4: reads eqs solve start back upd eou",
      "3.5: reads eqs solve start back upd eou",
      "3.6: reads eqs solve start back upd eou endcalc |",
      "4.1: extrap solve start back endcalc |",
      "end subinterval", "end of run"};
  EXPECT_EQ(ph.trace_, want);
  EXPECT_FALSE(ph.fatal_called);
  EXPECT_EQ(KSINT(), 1);
  EXPECT_EQ(s.NTRIES, 1);
}

// Gragg's method takes one pass more than its steps; the fourth round is the extrapolation.
TEST_F(RunLoops, GraggPassCounts) {
  simulation("gragg", {4, 6, 8});
  kgprei(1) = 0;
  ph.run(s);
  std::vector<std::int32_t> passes(5, 0);
  for (const std::string& l : ph.trace_)
    if (l.size() > 2 && l[1] == '.') passes[static_cast<std::size_t>(l[0] - '0')] += 1;
  EXPECT_EQ(passes, (std::vector<std::int32_t>{0, 5, 7, 9, 1}));
  EXPECT_EQ(ph.trace_[2], "1.1: reads eqs solve start back upd eou");
  EXPECT_EQ(ph.trace_[ph.trace_.size() - 3], "4.1: extrap solve start back endcalc |");
}

// One calculation: its second round has one pass that skips the solve and the end of the
// calculation.
TEST_F(RunLoops, SingleCalculationClosingRound) {
  simulation("euler", {3});
  kgprei(1) = 0;
  ph.run(s);
  const std::vector<std::string> want = {
      "subinterval 1", "try 1",
      "1.1: reads eqs solve start back upd eou",
      "1.2: reads eqs solve start back upd eou",
      "1.3: reads eqs solve start back upd eou endcalc |",
      "2.1: solve start back |",
      "end subinterval", "end of run"};
  EXPECT_EQ(ph.trace_, want);
}

TEST_F(RunLoops, SubintervalFractionsAndBanner) {
  struct Case {
    std::int32_t nsubint;
    std::vector<double> done, end;
    std::size_t banners;
  };
  const Case cases[] = {{1, {0.0}, {1.0}, 0}, {3, {0.0, 1.0 / 3, 2.0 / 3}, {1.0 / 3, 2.0 / 3, 1.0}, 3}};
  for (const Case& c : cases) {
    RunState rs;
    class Watch : public Script {
     public:
      std::vector<double> done, end;
      void trace(LoopPoint p, const RunState& r) override {
        if (p == LoopPoint::calculation_head && KMSTSL() == 1) {
          done.push_back(r.FRACDONE);
          end.push_back(r.FRACEND);
        }
      }
    } w;
    rs.DOSIM = 1;
    dvinc1::PGDSIM = 1;
    dvinc1::METHOD = pad("euler", 6);
    NMSTSL() = 1;
    dvinc5::mstsl = {1, 0, 0};
    NSUBINT() = c.nsubint;
    start();
    w.run(rs);
    const auto lines = stop();
    std::size_t banners = 0;
    for (const std::string& l : lines)
      if (l.find("+++>  Beginning subinterval number") != std::string::npos) ++banners;
    EXPECT_EQ(banners, c.banners) << c.nsubint;
    EXPECT_EQ(w.done, c.done) << c.nsubint;
    EXPECT_EQ(w.end, c.end) << c.nsubint;
    if (c.nsubint == 3) {
      EXPECT_EQ(w.end.back(), 1.0);  // exactly, not 3 x (1/3)
    }
  }
}

// Automatic accuracy: a try that reaches the end of the shock fixes the number of subintervals;
// a redo starts again at pass 1, without the preliminary pass.
TEST_F(RunLoops, AutomaticAccuracyRedo) {
  simulation("euler", {2});
  kgrcw1[0] = 1;
  NSUBINT() = 2;
  ph.redo_at_try = 1;
  ph.run(s);
  const std::vector<std::string> want = {
      "subinterval 1", "try 1",
      "1.0: reads mem",
      "1.1: reads eqs solve start back upd eou",
      "1.2: reads eqs solve start back upd eou endcalc |",
      "2.1: solve start back |",
      "end subinterval", "try 2",
      "1.1: reads eqs solve start back upd eou",
      "1.2: reads eqs solve start back upd eou endcalc |",
      "2.1: solve start back |",
      "end subinterval",
      "subinterval 2", "try 3",
      "1.1: reads eqs solve start back upd eou",
      "1.2: reads eqs solve start back upd eou endcalc |",
      "2.1: solve start back |",
      "end subinterval", "end of run"};
  EXPECT_EQ(ph.trace_, want);
  // The second subinterval reached the end of the shock: it is the last.
  EXPECT_EQ(NSUBINT(), 2);
  EXPECT_EQ(s.FRACDONE, 1.0);
}

// A try that has not reached the end plans one subinterval more.
TEST_F(RunLoops, AutomaticAccuracyShortTry) {
  simulation("euler", {1});
  kgprei(1) = 0;
  kgrcw1[0] = 1;
  NSUBINT() = 4;
  class Stop : public Script {
   public:
    std::vector<std::int32_t> planned;
    void trace(LoopPoint p, const RunState&) override {
      if (p == LoopPoint::calculation_head && KMSTSL() == 1) planned.push_back(NSUBINT());
    }
  } w;
  w.run(s);
  EXPECT_EQ(w.planned, (std::vector<std::int32_t>{2, 3, 4, 4}));
  EXPECT_EQ(KSINT(), 4);
}

// The servant of calculation 3 in subinterval 2: the preliminary pass in subinterval 1, then only
// its own calculation.
TEST_F(RunLoops, ServantSkipPattern) {
  simulation("euler", {2, 4, 6}, 2);
  mslave::isslave = 1;
  mslave::thisslavekmstsl = 3;
  mslave::thisslaveksint = 2;
  start();
  ph.run(s);
  const auto lines = stop();
  const std::vector<std::string> want = {
      "subinterval 1", "try 1",
      "1.0: mem",
      "subinterval 2", "try 2",
      "|", "|",
      "3.1: start back upd eou",
      "3.2: reads eqs solve start back upd eou",
      "3.3: reads eqs solve start back upd eou",
      "3.4: reads eqs solve start back upd eou",
      "3.5: reads eqs solve start back upd eou",
      "3.6: reads eqs solve start back upd eou endcalc | output",
      "servant stop exit"};
  EXPECT_EQ(ph.trace_, want);
  const std::string all = [&] {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    return t;
  }();
  EXPECT_NE(all.find("Is a servant but will do preliminary pass"), std::string::npos);
  EXPECT_NE(all.find("So are skipping rest of subinterval number 1."), std::string::npos);
  EXPECT_EQ(s.FRACDONE, 1.0);
}

// A servant's stop check under debug option 142 leaves for its stop exit.
TEST_F(RunLoops, ServantToldToStop) {
  simulation("euler", {2, 4});
  mslave::isslave = 1;
  mslave::thisslavekmstsl = 2;
  mslave::thisslaveksint = 1;
  kgdebg::DEBG(142) = 1;
  ph.servant_told_to_stop = true;
  ph.run(s);
  EXPECT_EQ(ph.trace_.back(), "servant stop exit");
  EXPECT_EQ(ph.trace_.size(), 3u);  // subinterval, try, stop: not even the preliminary pass
}

// The master with servants for calculations 2 and 3 runs calculation 1, skips the others at the
// head of their first pass, and waits for both before the extrapolation.
TEST_F(RunLoops, MasterSkipsServantCalculations) {
  simulation("euler", {2, 4, 6});
  mslave::ismaster = 1;
  mslave::dokmstslbyslave(2) = 1;
  mslave::dokmstslbyslave(3) = 1;
  ph.run(s);
  const std::vector<std::string> want = {
      "subinterval 1", "try 1",
      "1.0: reads mem",
      "1.1: reads eqs solve start back upd eou",
      "1.2: reads eqs solve start back upd eou endcalc |",
      "|", "|",
      "wait outputs",
      "4.1: extrap solve start back endcalc |",
      "end subinterval", "end of run"};
  EXPECT_EQ(ph.trace_, want);
}

// A master whose first calculation a servant does: the preliminary pass and the first solve are
// its own, then the calculation is left to the servant.
TEST_F(RunLoops, MasterFirstCalculationByServant) {
  simulation("euler", {2, 4});
  mslave::ismaster = 1;
  mslave::dokmstslbyslave(1) = 1;
  ph.run(s);
  const std::vector<std::string> want = {
      "subinterval 1", "try 1",
      "1.0: reads mem",
      "1.1: reads eqs solve start |",
      "2.1: solve start back upd eou",
      "2.2: reads eqs solve start back upd eou",
      "2.3: reads eqs solve start back upd eou",
      "2.4: reads eqs solve start back upd eou endcalc |",
      "wait outputs",
      "3.1: extrap solve start back endcalc |",
      "end subinterval", "end of run"};
  EXPECT_EQ(ph.trace_, want);
}

TEST_F(RunLoops, MasterJumpCodes) {
  struct Case {
    const char* code;
    bool fatal;
  };
  for (const Case c : {Case{"8260", false}, Case{"1234", true}}) {
    RunState rs;
    Script w;
    rs.DOSIM = 1;
    dvinc1::PGDSIM = 1;
    dvinc1::METHOD = pad("euler", 6);
    NMSTSL() = 2;
    dvinc5::mstsl = {1, 2, 0};
    rs.EXTRAP = 1;
    NSUBINT() = 1;
    kgprei(1) = 0;
    mslave::ismaster = 1;
    mslave::dokmstslbyslave(2) = 1;
    w.jump = c.code;
    ovmain1::errmes.clear();
    w.run(rs);
    EXPECT_EQ(w.fatal_called, c.fatal) << c.code;
    if (c.fatal) {
      EXPECT_EQ(w.fatal_kind, FailureKind::internal);
      EXPECT_EQ(trim(ovmain1::errmes), "E-Unexpected MasterJumpsTo:1234");
    } else {
      // The jump goes to the end-of-update point of the first pass, without a set-up.
      EXPECT_EQ(w.trace_[2], "wait eou endcalc |");
    }
  }
}

// Debug option 161: one extra pass after the last pass of each calculation, not one after every
// extra pass.
TEST_F(RunLoops, ExtraPassForUpdatedValues) {
  simulation("euler", {2});
  kgprei(1) = 0;
  kgdebg::DEBG(161) = 1;
  class Watch : public Script {
   public:
    std::vector<bool> extra;
    void trace(LoopPoint p, const RunState& r) override {
      Script::trace(p, r);
      if (p == LoopPoint::pass_setup) extra.push_back(r.EXTRAPASS);
    }
  } w;
  w.run(s);
  EXPECT_EQ(w.extra, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(w.trace_[4], "1.3: reads eqs solve start back upd eou endcalc |");
}

// Newton corrections raise KPASS but not KSTEP.
TEST_F(RunLoops, NewtonCorrections) {
  simulation("euler", {2});
  kgprei(1) = 0;
  class Watch : public Script {
   public:
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    void trace(LoopPoint p, const RunState& r) override {
      Script::trace(p, r);
      if (p == LoopPoint::update && KMSTSL() == 1) seen.emplace_back(r.KPASS, KSTEP());
    }
  } w;
  w.newton_per_pass = 1;
  w.run(s);
  EXPECT_EQ(w.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {2, 1}, {3, 2}, {4, 2}}));
}

TEST_F(RunLoops, PostSimulationJobWithoutPassKind) {
  simulation("euler", {1});
  kgprei(1) = 0;
  kgraveraz1(1) = 1;
  ph.run(s);
  EXPECT_TRUE(ph.fatal_called);
  EXPECT_EQ(ph.fatal_kind, FailureKind::internal);
  EXPECT_EQ(trim(ovmain1::errmes), "E-Unexpected DoRaveraz values");
}

// A run without a simulation: one calculation of one pass after the preliminary pass; a model
// without equations leaves the loops at the solve point.
TEST_F(RunLoops, NoSimulation) {
  simulation("euler", {2, 4});
  dvinc1::PGDSIM = 0;
  ph.run(s);
  const std::vector<std::string> want = {"subinterval 1", "try 1", "1.0: reads mem",
                                         "1.1: reads eqs solve", "end of run"};
  EXPECT_EQ(ph.trace_, want);
  EXPECT_EQ(s.MAXKMSTSL, 1);
  EXPECT_EQ(s.EXTRAP, 0);
}

// A structurally singular first step of a run of three calculations: calculation 1 is cut to one
// pass, and the run goes on as a single calculation, whose second round closes it.
TEST_F(RunLoops, SingularRestartBecomesOneCalculation) {
  simulation("euler", {2, 4, 6});
  kgprei(1) = 0;
  class Singular : public Script {
   public:
    Outcome phase(LoopPoint p, RunState& r) override {
      if (p == LoopPoint::solve_point && KMSTSL() == 1 && r.KPASS == 1 && orsng::word1 == 0) {
        orsng::word1 = 1;
        NPASS() = 1;
        dvinc5::mstsl[1] = 0;
        dvinc5::mstsl[2] = 0;
        r.MAXKMSTSL = 2;
        r.EXTRAP = 0;
      }
      return Script::phase(p, r);
    }
  } w;
  w.run(s);
  const std::vector<std::string> want = {
      "subinterval 1", "try 1",
      "1.1: reads eqs solve start back upd eou endcalc |",
      "2.1: solve start back |",
      "|", "|",  // rounds 3 and 4 are skipped
      "end subinterval", "end of run"};
  EXPECT_EQ(w.trace_, want);
  EXPECT_EQ(NMSTSL(), 1);
}

TEST(PassReadVersion, Table) {
  struct Case {
    std::int32_t kpass, ksint, post;
    bool prelim;
    std::int32_t want;
  };
  const Case cases[] = {
      {0, 1, 0, true, 1},  {1, 1, 0, false, 1}, {2, 1, 0, false, 3}, {3, 1, 0, false, 4},
      {4, 2, 0, false, 3}, {1, 2, 0, false, 8}, {1, 3, 0, false, 9}, {0, 4, 0, true, 8},
      {1, 5, 1, false, 3}, {2, 5, 2, false, 1}, {3, 5, 3, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pass_read_version(c.kpass, c.ksint, c.post, c.prelim), c.want)
        << c.kpass << " " << c.ksint << " " << c.post;
}

}  // namespace
