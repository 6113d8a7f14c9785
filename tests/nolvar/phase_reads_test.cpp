// The reads of a pass: where the closure and the shocks are set up on the first pass, the extra
// statements, the checks after them and the routing of the special passes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "closure/closure_records.h"
#include "phase_support.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace {

using namespace nolvar_program;
using phase_test::trace;

// Each test runs one phase function, or a short chain of them, and judges it by the Outcome
// returned, the shared globals and the trace of calls. The recorders do nothing but log their
// names, so a test that needs an effect from a library call scripts it through on(). The members s
// and model are new for each test, while p refers to the global phase_state, so state in p has to
// be set or reset on purpose.
class ReadsTest : public phase_test::PhaseTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it clears the trace and installs the recorders; any on()
    // done earlier would be overwritten.
    PhaseTest::SetUp();
    s.FSTPAS = true;
    s.KPASS = 1;
    s.NTRIES = 1;
    s.DOSIM = 1;
    KMSTSL() = 1;
    KSINT() = 1;
    dvinc1::PGDSIM = 1;
    // The checks of the first pass end in an internal error when NUMEQ is 0, so the ordinary tests
    // need a positive count here.
    dvinc1::NUMEQ = 2;
  }
  // The places kglssw finds: at the start, or after extra write statement `wr`.
  void places(bool at_start, std::int32_t wr) {
    // The handler runs later, inside the phase, so it copies at_start and wr instead of referring
    // to the parameters. With at_start true the place is "1 " with number 0; with false and wr = 7
    // it is "wr" with number 7.
    on(&PassCalls::kglssw_closure, "kglssw_closure", [this, at_start, wr](RunState&, std::string&) {
      p.CLATSTART = at_start;
      p.CLPLACE = at_start ? "1 " : "wr";
      p.CLPLACENO = at_start ? 0 : wr;
    });
    // The shocks get the same place as the closure, so one call of places() settles both.
    on(&PassCalls::kglssw_shocks, "kglssw_shocks", [this, at_start, wr](RunState&, std::string&) {
      p.SHATSTART = at_start;
      p.SHPLACE = at_start ? "1 " : "wr";
      p.SHPLACENO = at_start ? 0 : wr;
    });
  }
  // The extra-statement file gives these records in turn; "3t" records write statement 7.
  void records(std::vector<std::string> kinds) {
    // The queue sits behind a shared_ptr because the handler is copied into the call table: all
    // copies must take from one queue, and a lambda that is not mutable can still remove entries
    // through the pointer.
    auto left = std::make_shared<std::vector<std::string>>(std::move(kinds));
    // The trace entry is "read" here, not the "read_exs_record" of the default recorder.
    on(&PassCalls::read_exs_record, "read", [left](RunState&, std::string& e) {
      // A queue that has run out gives an error text instead of a record, which is how a test
      // reaches the end-of-file path.
      if (left->empty()) {
        e = "E--END OF FILE DURING READ";
        return;
      }
      phase_state.THISACTP = left->front();
      left->erase(left->begin());
    });
    // Statement number 7 matches the wr = 7 given to places(), so a "3t" record is the one that
    // releases a waiting closure.
    on(&PassCalls::kgscrs, "kgscrs", [](RunState&, std::string&) {
      phase_state.WROTE = true;
      phase_state.STMTNO = 7;
    });
  }
  // The checks after the extra statements and the coefficient files that follow them.
  Outcome checks_then_files() {
    // The coefficient files are reached only when the checks return go_on; any other outcome of
    // the checks is handed back unchanged, failure kind included.
    Outcome o = pass_coefficient_checks(s, model);
    return o.next == Next::go_on ? pass_coefficient_files(s, model) : o;
  }
};

TEST_F(ReadsTest, ClosureAndShocksTakeTheirPlaceOnTheFirstPass) {
  struct Case {
    const char* what;
    bool at_start, needcoeffs, extra;
    const char* closure_after;  // kgen comes right after this entry
    const char* shocks_after;   // kgshk comes right after this entry
  };
  // Closure and shocks move separately: SHOCKSNEEDCOEFFS holds kgshk back until group m00012 has
  // run, while kgen still follows kgcvc_c. In the other two cases kgshk follows kgen directly.
  const Case cases[] = {
      {"at the start", true, false, false, "kgcvc_c", "kgen"},
      {"shocks needing coefficients", true, true, false, "kgcvc_c", "m00012"},
      {"after the extra write statement", false, false, true, "kgcvc_c", "kgen"},
  };
  for (const Case& c : cases) {
    trace.clear();
    // Each case starts from a default PhaseState, so SZENDN and SHDONE at the end are not left
    // over from the case before. The reset has to precede SHOCKSNEEDCOEFFS, which it would wipe.
    p = PhaseState{};
    p.SHOCKSNEEDCOEFFS = c.needcoeffs;
    s.extrastatements = c.extra;
    places(c.at_start, 7);
    // Only the case with extra statements takes these records; the other two go straight to the
    // coefficient checks.
    records({"st", "3t", "dn"});
    Outcome o = pass_reads_and_formulas(s, model);
    if (c.extra) {
      // Nothing is set up in the groups' part; the extra statements come next.
      EXPECT_EQ(at("kgen"), -1) << c.what;
      ASSERT_EQ(o.next, Next::go_on) << c.what;
      do {
        o = pass_extra_statements(s, model);
        // An extra-statement round may ask for the closure and shock check. Its outcome then
        // replaces o, so the check decides whether the loop reads on.
        if (o.next == Next::closure_shock_check) o = pass_closure_shock_check(s, model);
      } while (o.next == Next::go_on);
      // The closure waits for write statement 7, and kgen comes right after it.
      EXPECT_EQ(at("kgpreq"), at("kgscrs") + 1) << c.what;
    }
    EXPECT_EQ(o.next, Next::coefficient_checks) << c.what;
    ASSERT_NE(at("kgen"), -1) << c.what;
    EXPECT_EQ(at("kgen"), at(c.closure_after) + 1) << c.what;
    EXPECT_EQ(at("kgshk"), at(c.shocks_after) + 1) << c.what;
    EXPECT_TRUE(p.SZENDN && p.SHDONE) << c.what;
    // at() finds the first occurrence only, so the count is what shows that kgen did not run a
    // second time.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "kgen"), 1) << c.what;
  }
}

TEST_F(ReadsTest, LaterPassesRunTheGroupsOnly) {
  places(true, 0);
  // The first pass has to run before the later ones, because it sets up the closure and shocks;
  // its calls are then cleared from the trace.
  ASSERT_EQ(pass_reads_and_formulas(s, model).next, Next::coefficient_checks);
  trace.clear();
  s.FSTPAS = false;
  s.KPASS = 2;
  ASSERT_EQ(pass_reads_and_formulas(s, model).next, Next::coefficient_checks);
  std::vector<std::string> want = {"kgrftd", "posfil_bcbc"};
  for (int g = 1; g <= 15; ++g) want.push_back(phase_test::group_name(g));
  // Comparing the whole trace shows more than the order: no closure, shock or subtotal call
  // slipped in between the groups.
  EXPECT_EQ(trace, want);
  // The choice of statements now stands for the later passes.
  EXPECT_TRUE(s.LATERSEL);
  trace.clear();
  s.KPASS = 3;
  // With LATERSEL true the third pass leaves out kgrftd, which the second pass still called.
  pass_reads_and_formulas(s, model);
  EXPECT_EQ(at("kgrftd"), -1);
}

TEST_F(ReadsTest, AFailingGroupStopsThePass) {
  places(true, 0);
  phase_test::failing_group = "m00004";
  Outcome o = pass_reads_and_formulas(s, model);
  // The name is a global that outlives the test, so it is emptied before the results are examined.
  phase_test::failing_group.clear();
  EXPECT_EQ(o.next, Next::fatal);
  EXPECT_EQ(o.failure, FailureKind::passed_up);
  // A group logs its name before it fails, so m00004 as the last entry means that m00005 was never
  // reached.
  EXPECT_EQ(trace.back(), "m00004");
  EXPECT_EQ(ovmain1::errmes, "E-Group failed");
}

TEST_F(ReadsTest, AReusedEquationsFileSetsUpClosureAndShocksOnly) {
  USOEBC() = 1;
  // This phase does not call kglssw_closure, as the exact trace below shows, so the place is set
  // by hand.
  p.CLATSTART = 1;
  ASSERT_EQ(pass_closure_shock_check(s, model).next, Next::coefficient_files);
  EXPECT_EQ(trace, (std::vector<std::string>{"kgpreq", "kgcvc_c", "kgen", "kgshk"}));
}

TEST_F(ReadsTest, TheUserGivingUpTheClosureEndsTheRun) {
  places(true, 0);
  // No error text is set: CLOSONLY alone makes the phase leave with end_of_run, before the first
  // group m00001.
  on(&PassCalls::kgen, "kgen", [](RunState&, std::string&) { CLOSONLY() = 1; });
  EXPECT_EQ(pass_reads_and_formulas(s, model).next, Next::end_of_run);
  EXPECT_EQ(at("m00001"), -1);
}

TEST_F(ReadsTest, SubtotalsAreCountedAfterTheShocks) {
  places(true, 0);
  dvinc5::NSUBTO = 2;
  on(&PassCalls::pnuist, "pnuist", [](RunState&, std::string&) { phase_state.subtotal_count = 2; });
  start();
  ASSERT_EQ(pass_reads_and_formulas(s, model).next, Next::coefficient_checks);
  auto out = stop();
  EXPECT_NE(std::find(out.begin(), out.end(), "  (Number of subtotal columns is 2.)"), out.end());
  EXPECT_EQ(at("pnuist"), at("kgshk") + 1);
  // pnuist counting otherwise is a faulty program.
  trace.clear();
  p = PhaseState{};
  places(true, 0);
  // One counted column against NSUBTO = 2 is the mismatch that gives the internal error; the run
  // above had 2 against 2.
  on(&PassCalls::pnuist, "pnuist", [](RunState&, std::string&) { phase_state.subtotal_count = 1; });
  Outcome o = pass_reads_and_formulas(s, model);
  EXPECT_EQ(o.failure, FailureKind::internal);
  EXPECT_EQ(trim(ovmain1::errmes), "E - Inconsistent NSUBTO");
}

TEST_F(ReadsTest, ExtraStatementRecords) {
  s.extrastatements = true;
  records({"tr", "xx"});
  // A "tr" record calls kgdeac and then sends the pass to the closure and shock check, leaving
  // "xx" for the next call.
  EXPECT_EQ(pass_extra_statements(s, model).next, Next::closure_shock_check);
  EXPECT_EQ(trace.back(), "kgdeac");
  Outcome o = pass_extra_statements(s, model);
  EXPECT_EQ(o.failure, FailureKind::internal);
  EXPECT_EQ(trim(ovmain1::errmes), "E-Unexpected ThisACTP on extra (EXS) file");
  // A file without its "dn" record ends in the end-of-file report.
  ovmain1::errmes.clear();
  o = pass_extra_statements(s, model);
  EXPECT_EQ(o.next, Next::fatal);
  EXPECT_EQ(ovmain1::errmes, "E--END OF FILE DURING READ");
}

TEST_F(ReadsTest, ASubsetGetsItsMapPositionOnce) {
  using namespace dvinc5;
  SSRAVERAZ.adopt({"n", "y"}, {2});
  SSMPST.adopt({0, 0}, {2});
  SSZ.adopt({4, 3}, {2});
  kgtpsi(1) = 10;
  on(&PassCalls::kgrssi, "kgrssi", [](RunState&, std::string&) {
    phase_state.SSNO = 1;
    phase_state.SSCODE1 = 'n';
    phase_state.SSCODE2 = 'C';
    phase_state.LITSN = 2;
  });
  records({"ss", "ss"});
  kgprei(2) = 1;  // the preliminary pass
  // SSMPST(1) = 0 means that no position has been given yet. With kgtpsi(1) = 10 the subset starts
  // at 11, and the total rises to 13, a step that equals SSZ(2) = 3 for LITSN = 2 and not SSZ(1) =
  // 4.
  pass_extra_statements(s, model);
  EXPECT_EQ(SSMPST(1), 11);
  EXPECT_EQ(kgtpsi(1), 13);
  EXPECT_EQ(p.dssmp_wanted, 13);
  // The second record names the same subset, whose position is no longer 0, so neither the
  // position nor the total moves and kgincp_dssmp is not called again.
  pass_extra_statements(s, model);
  EXPECT_EQ(SSMPST(1), 11);
  EXPECT_EQ(kgtpsi(1), 13);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "kgincp_dssmp"), 1);
}

TEST_F(ReadsTest, WhereThePassGoesAfterTheChecks) {
  struct Case {
    const char* what;
    int prelim, rav, dorav2, dosim, usoebc;
    Next next;
  };
  const Case cases[] = {
      {"ordinary pass", 0, 0, 0, 1, 0, Next::go_on},
      {"preliminary pass", 1, 0, 0, 1, 0, Next::memory_plan},
      {"no equations", 0, 0, 0, 0, 0, Next::end_of_run},
      {"reused Equations file", 0, 0, 0, 1, 1, Next::solve_point},
      {"post-sim pass 1, pass 2 follows", 0, 1, 1, 1, 0, Next::pass_end},
      {"post-sim pass 1 alone", 0, 1, 0, 1, 0, Next::end_of_post_simulation_job},
      {"post-sim pass 2", 0, 2, 1, 1, 0, Next::memory_plan},
      {"post-sim pass 3", 0, 3, 1, 1, 0, Next::end_of_post_simulation_job},
  };
  // Both flags must be true, or the internal checks would stop each case before its route is
  // chosen.
  p.SZENDN = p.SHDONE = true;
  for (const Case& c : cases) {
    kgprei(2) = c.prelim;
    kgraveraz1 = {};
    if (c.rav > 0) {
      kgraveraz1(1) = 1;
      // Element 1 is set for any post-simulation pass and element rav + 1 tells which one: pass 2
      // sets elements 1 and 3. The array is cleared for each case, so only one pass is marked.
      kgraveraz1(static_cast<std::size_t>(c.rav + 1)) = 1;
    }
    p.dorav2 = c.dorav2;
    s.DOSIM = c.dosim;
    USOEBC() = c.usoebc;
    EXPECT_EQ(checks_then_files().next, c.next) << c.what;
  }
}

TEST_F(ReadsTest, ACoefficientOutOfRangeStopsBeforeTheEquations) {
  p.SZENDN = p.SHDONE = true;
  s.COEFFINRANGE = false;
  start();
  Outcome o = checks_then_files();
  auto out = stop();
  EXPECT_EQ(o.failure, FailureKind::own);
  EXPECT_EQ(trim(ovmain1::errmes), "E-Coeff out of range");
  // The size is asserted first, since out.size() - 3 is unsigned and would wrap around for a
  // shorter list.
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[out.size() - 3], "  ");
  EXPECT_EQ(out[out.size() - 2],
            "  Values of at least one coefficient are not in the required range.");
  EXPECT_EQ(out.back(), "  (See the earlier message.)");
}

TEST_F(ReadsTest, InternalChecksOfTheFirstPass) {
  struct Case {
    bool szendn, shdone;
    int numeq;
    const char* text;
  };
  // Each case breaks just one condition, so the text identifies the check that fired.
  const Case cases[] = {{false, true, 2, "E-Expect SZENDN  true"},
                        {true, false, 2, "E-Expect SHDONE true"},
                        {true, true, 0, "E-Should not get here"}};
  for (const Case& c : cases) {
    ovmain1::errmes.clear();
    p.SZENDN = c.szendn;
    p.SHDONE = c.shdone;
    dvinc1::NUMEQ = c.numeq;
    Outcome o = checks_then_files();
    EXPECT_EQ(o.failure, FailureKind::internal) << c.text;
    EXPECT_EQ(trim(ovmain1::errmes), c.text);
  }
}

TEST_F(ReadsTest, CoefficientFilesOfThePostSimulationPasses) {
  s.DOSIM = 1;
  s.UDCWANTED = 1;
  p.DOSLC = p.AVCWANTED = true;
  p.dorav1 = true;
  std::vector<std::string> written;
  // kgwacv takes its orders from KIND and ACTION in phase_state, so the handler notes both at the
  // moment of the call, before the next file changes them.
  on(&PassCalls::kgwacv, "kgwacv", [&](RunState&, std::string&) {
    written.push_back(phase_state.KIND + " " + phase_state.ACTION);
  });
  struct Case {
    int pass;
    bool dorav2, dorav3;
    std::vector<std::string> files;
    bool avc;
  };
  // When pass 1 runs alone it writes the whole of the UDC and AVC files. When passes 2 and 3
  // follow, pass 1 writes the "notstss" part and pass 3 the "juststss" part, and kgwavc waits for
  // pass 3.
  const Case cases[] = {
      {1, false, false, {"slc juststss", "udc all", "avc all"}, true},
      {1, true, true, {"slc none", "udc notstss", "avc notstss"}, false},
      {3, true, true, {"slc juststss", "udc juststss", "avc juststss"}, true},
  };
  for (const Case& c : cases) {
    written.clear();
    trace.clear();
    kgraveraz1 = {};
    kgraveraz1(1) = 1;
    kgraveraz1(static_cast<std::size_t>(c.pass + 1)) = 1;
    s.FSTPAS = false;
    p.dorav2 = c.dorav2;
    p.dorav3 = c.dorav3;
    pass_coefficient_files(s, model);
    EXPECT_EQ(written, c.files) << c.pass;
    // This is kgwavc, a different call from the kgwacv scripted above, so its default recorder
    // still puts it in the trace.
    EXPECT_EQ(at("kgwavc") != -1, c.avc) << c.pass;
  }
  // The first pass of the run writes the SLC file only.
  written.clear();
  kgraveraz1 = {};
  s.FSTPAS = true;
  p.dorav1 = false;
  pass_coefficient_files(s, model);
  EXPECT_EQ(written, (std::vector<std::string>{"slc all"}));
}

}  // namespace

namespace {

// The pre-simulation levels values of the first pass: a variable without levels values marks
// its components in the results' levels vector with 1.0E10, the value that stands for "no
// levels value"; one whose levels value is a constant holds that constant.
TEST_F(ReadsTest, ComponentsWithoutLevelsValuesAreMarked) {
  std::string e;
  dvinc1::allvc(2, e);
  dvinc5::all_levres(4, e);
  dvinc5::alllva(2, 0, e);
  ASSERT_EQ(e, "");
  dvinc1::NUMVC = 2;
  // Two variables with two components each fill the four places of LEVRES: places 1 and 2 belong
  // to the first variable, 3 and 4 to the second.
  for (std::int32_t i = 1; i <= 2; ++i) {
    dvinc1::NCP(i) = 2;
    dvinc1::VCSTAT(i) = "c";
  }
  dvinc1::VCLEV(1) = 0;
  // A VCLEV of -1 marks a constant levels value, whose text is in VCLEVC; the 0 of the first
  // variable means it has none.
  dvinc1::VCLEV(2) = -1;
  dvinc1::VCLEVC(2) = "3.5";
  dvinc5::MBNCOL = 5;
  dvinc5::DLEVRES = 4;
  p.SZENDN = p.SHDONE = true;
  p.dolevl = true;
  const Outcome o = pass_coefficient_checks(s, model);
  ASSERT_EQ(o.next, Next::go_on) << ovmain1::errmes;
  EXPECT_EQ((std::vector<float>{dvinc5::LEVRES(1), dvinc5::LEVRES(2), dvinc5::LEVRES(3), dvinc5::LEVRES(4)}),
            (std::vector<float>{1.0e10f, 1.0e10f, 3.5f, 3.5f}));
  // PRELEV starts with the two values of the second variable, so a variable without levels values
  // takes no place in it, unlike in LEVRES.
  EXPECT_EQ((std::vector<float>{dvinc5::PRELEV(1), dvinc5::PRELEV(2)}), (std::vector<float>{3.5f, 3.5f}));
}

}  // namespace
