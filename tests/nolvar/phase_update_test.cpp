// The servants' start, the backsolve column by column, the update and the end-of-update point.
#include <tuple>

#include <gtest/gtest.h>

#include "cmdfile/kgdebg.h"
#include "headerarray/finding.h"
#include "headerarray/matrix_writing.h"
#include "messages/runcontrol.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "closure/closure_records.h"
#include "multistep/multistep_state.h"
#include "phase_support.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "tables/memory_workfiles.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "solve/step_records.h"
#include "multistep/complementarity_state.h"
#include "pass_library.h"
#include "utilities/opening.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace {

using namespace nolvar_program;
using phase_test::trace;

// What the backsolve groups saw: the column and the echo switch.
std::vector<std::string> columns;
void backsolve_group(std::int32_t icol, std::string&) {
  columns.push_back(std::to_string(icol) + (dvinc1::ECHO1 != 0 ? " echo" : ""));
}
// Update groups: the second clears the continue flag or CONTSI (the in-range flag) when asked
// to.
bool clear_rtsiok = false, clear_contsi = false;
const auto update_a = [](auto&...) { trace.push_back("m00039"); };
const auto update_b = [](program_groups::GroupArgs& args, std::string&) {
  trace.push_back("m00040");
  if (clear_rtsiok) args.rtsiok = 0;
  if (clear_contsi) args.inrange = 0;
};
const auto update_c = [](auto&...) { trace.push_back("m00041"); };

class UpdateTest : public phase_test::PhaseTest {
 protected:
  void SetUp() override {
    PhaseTest::SetUp();
    columns.clear();
    clear_rtsiok = clear_contsi = false;
    model.backsolves = {backsolve_group};
    model.updates = {static_cast<UpdateGroup*>(update_a), static_cast<UpdateGroup*>(update_b),
                     static_cast<UpdateGroup*>(update_c)};
    s.KPASS = 2;
    s.LASTPASS = 4;
    s.DOSIM = 1;
    KMSTSL() = 1;
    NMSTSL() = 1;
    KSINT() = 1;
    NSUBINT() = 1;
    dvinc1::PGDSIM = 1;
    dvinc1::METHOD = "euler ";
  }
};

TEST_F(UpdateTest, SubtotalColumnsAreBacksolvedBeforeTheCumulativeColumn) {
  dvinc5::NSUBTO = 2;
  dvinc1::ECHO1 = 1;
  ASSERT_EQ(pass_backsolve(s, model).next, Next::update);
  EXPECT_EQ(columns, (std::vector<std::string>{"2", "3", "1 echo"}));
  EXPECT_EQ(dvinc1::ECHO1, 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "kgcbsl"), 3);
  // Base coefficient values come from the BCV file once when the formulas did not run.
  trace.clear();
  dvinc1::DOCBC = 0;
  pass_backsolve(s, model);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "kgrwcv_rb"), 1);
}

TEST_F(UpdateTest, WhereTheBacksolveGoes) {
  struct Case {
    const char* what;
    int isextp, kmstsl, nmstsl, writeud, kpass;
    Next next;
  };
  const Case cases[] = {
      {"ordinary pass", 0, 1, 1, 1, 2, Next::update},
      {"extrapolation stage", 1, 4, 3, 1, 1, Next::pass_end},
      {"closing round of one calculation", 0, 2, 1, 1, 1, Next::calculation_loop_end},
      {"last pass without updated data", 0, 1, 1, 0, 4, Next::pass_end},
      {"last pass of one of three calculations", 0, 1, 3, 0, 4, Next::update},
  };
  for (const Case& c : cases) {
    dvinc1::ISEXTP = c.isextp;
    KMSTSL() = c.kmstsl;
    NMSTSL() = c.nmstsl;
    s.WRITEUD = c.writeud;
    s.KPASS = c.kpass;
    EXPECT_EQ(pass_backsolve(s, model).next, c.next) << c.what;
  }
}

// The window code each servant is started with: 7, or 3 under debug option 179.
TEST_F(UpdateTest, TheWindowCodeTheServantsAreStartedWith) {
  mslave::ismaster = 1;
  mslave::dokmstslbyslave(2) = 1;
  s.KPASS = 1;
  for (const auto& [debug179, code] : {std::pair{0, 7}, std::pair{1, 3}}) {
    kgdebg::DEBG(179) = debug179;
    std::vector<int> codes;
    on(&PassCalls::kgstsl, "kgstsl",
       [&](RunState&, std::string&) { codes.push_back(phase_state.STSLSHOW); });
    mslave::doingkmstslbyslave(2) = 0;
    ASSERT_EQ(pass_servants_start(s, model).next, Next::update);
    EXPECT_EQ(codes, std::vector<int>{code}) << debug179;
  }
  kgdebg::DEBG(179) = 0;
}

TEST_F(UpdateTest, AMasterStartsItsServantsAfterTheFirstSolve) {
  mslave::ismaster = 1;
  mslave::dokmstslbyslave(2) = 1;
  mslave::dokmstslbyslave(3) = 1;
  s.KPASS = 1;
  std::vector<int> started;
  on(&PassCalls::kgstsl, "kgstsl",
     [&](RunState&, std::string&) { started.push_back(phase_state.servant_i); });
  ASSERT_EQ(pass_servants_start(s, model).next, Next::update);
  EXPECT_EQ(started, (std::vector<int>{2, 3}));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "ovdfld"), 2);
  EXPECT_LT(at("kgwfsl"), at("kgstsl"));
  EXPECT_EQ(mslave::doingkmstslbyslave(2), 1);
  // A master whose first calculation is a servant's leaves it after the first solve.
  mslave::dokmstslbyslave(1) = 1;
  start();
  EXPECT_EQ(pass_servants_start(s, model).next, Next::calculation_loop_end);
  auto out = stop();
  EXPECT_EQ(out.back(),
            "  [Skipping rest of first multi-step calc since will be done by a servant.]");
}

TEST_F(UpdateTest, TheVersionOfTheUpdatedFiles) {
  struct Case {
    int kpass, lastpass, extrap, kmstsl, wrfsno;
  };
  const Case cases[] = {{1, 4, 0, 1, 3}, {2, 4, 0, 1, 4}, {4, 4, 0, 1, 2}, {4, 4, 1, 2, 6}};
  for (const Case& c : cases) {
    s.KPASS = c.kpass;
    s.LASTPASS = c.lastpass;
    s.EXTRAP = c.extrap;
    KMSTSL() = c.kmstsl;
    NMSTSL() = 3;
    pass_update(s, model);
    EXPECT_EQ(s.WRFSNO, c.wrfsno) << c.kpass << " " << c.extrap;
  }
}

TEST_F(UpdateTest, AnUpdatedValueOutOfRange) {
  // Redo possible: the later groups are skipped and the subinterval ends.
  clear_rtsiok = true;
  EXPECT_EQ(pass_update(s, model).next, Next::end_of_subinterval);
  EXPECT_EQ(at("m00041"), -1);
  EXPECT_GT(at("kgcdf_u"), at("m00040"));
  // A servant tells its master and stops.
  trace.clear();
  mslave::isslave = 1;
  EXPECT_EQ(pass_update(s, model).next, Next::servant_stop_exit);
  EXPECT_NE(at("kgcmsf_outrange"), -1);
  mslave::isslave = 0;
  // Cannot go on: the run stops after the two message lines.
  clear_rtsiok = false;
  clear_contsi = true;
  s.CONTSI = true;
  start();
  Outcome o = pass_update(s, model);
  auto out = stop();
  EXPECT_EQ(o.failure, FailureKind::own);
  EXPECT_EQ(trim(ovmain1::errmes), "E-Updated value out of range");
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[out.size() - 4], "  ");
  EXPECT_EQ(out[out.size() - 3], "  Updated values of at least one coefficient are");
  EXPECT_EQ(out[out.size() - 2], "   not in the required range.");
  EXPECT_EQ(out.back(), "  (See the earlier message(s) referring to \"test that updated value\".)");
}

TEST_F(UpdateTest, AMasterRedoesAfterAServantsOutrange) {
  mslave::ismaster = 1;
  on(&PassCalls::kgmsse, "kgmsse", [](RunState& r, std::string&) {
    r.MASTERJUMP = true;
    r.MASTERJUMPSTO = "8260      ";
    r.RTSIOK = r.CONTSI = false;
  });
  Outcome o = pass_update(s, model);
  EXPECT_EQ(o.next, Next::end_of_update);
  EXPECT_EQ(o.jump, "8260");
  EXPECT_FALSE(s.MASTERJUMP);
  EXPECT_EQ(at("m00039"), -1);
  // Any other jump is a faulty program.
  on(&PassCalls::kgmwsf, "kgmwsf",
     [](RunState& r, std::string&) { r.MASTERJUMPSTO = "9999      "; });
  o = pass_update(s, model);
  EXPECT_EQ(o.failure, FailureKind::internal);
  EXPECT_EQ(trim(ovmain1::errmes), "E-Unexpected MasterJumpsTo:9999");
}

TEST_F(UpdateTest, ANewtonCorrectionReentersThePassSetUp) {
  s.NEWTCA = 2;
  s.NEWTMODE = ' ';
  KSTEP() = 2;
  start();
  Outcome o = pass_end_of_update(s, model);
  auto out = stop();
  EXPECT_EQ(o.next, Next::newton_reentry);
  EXPECT_EQ(s.KPASS, 3);
  EXPECT_EQ(KSTEP(), 2);
  EXPECT_EQ(s.NEWTMODE, 'n');
  EXPECT_EQ(out.back(), "   ---> Beginning Newton correction step number 1 after 2 Euler steps.");
  // The corrections count down to the pass end.
  EXPECT_EQ(pass_end_of_update(s, model).next, Next::newton_reentry);
  EXPECT_EQ(s.NEWTCA, 1);
  EXPECT_EQ(pass_end_of_update(s, model).next, Next::pass_end);
  EXPECT_EQ(s.NEWTCA, 0);
}

TEST_F(UpdateTest, TheApproximateRunEndsAtItsLastStep) {
  CPAPPROX() = 1;
  s.CPTWORUNS = 1;
  KSTEP() = 4;
  NPASS() = 4;
  EXPECT_EQ(pass_end_of_update(s, model).next, Next::end_of_approximate_run);
  s.CPNOACC = 1;
  EXPECT_EQ(pass_end_of_update(s, model).next, Next::pass_end);
}

}  // namespace

namespace {

// The library's own binding: debug option 133 compares the cumulative column with subtotal 1.
TEST_F(UpdateTest, TheApproximateRunComparesItsCumulativeColumnWithSubtotalOne) {
  kgdebg::DEBG(133) = 1;
  dvinc5::TBCOL = 3;
  dvinc5::NSUBTO = 1;
  dvinc5::MSTSOL.adopt({1.0f, 2.0f, 3.0f, 1.0f, 2.5f, 3.0f}, {3, 2, 1});
  const PassCalls library = library_pass_calls();
  std::string e;
  start();
  library.approx_listing(s, e);
  auto out = stop();
  EXPECT_EQ(e, "E-cum and subtotal 1 different");
  EXPECT_EQ(std::count(out.begin(), out.end(), " Cum and subtotal 1 differ in position 2."), 1);
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](const std::string& l) { return l.find("differ in position") != l.npos; }),
            1);
  // Equal columns pass.
  dvinc5::MSTSOL(2, 2, 1) = 2.0f;
  e.clear();
  start();
  library.approx_listing(s, e);
  stop();
  EXPECT_EQ(e, "");
}

}  // namespace

namespace {

// A redone step of the approximate run starts the Equations work file again and, without an
// accurate run, opens the file of its writes again: the main program's record count of the
// work file and its number of the write file go back to 0 with the rewound unit.
TEST_F(UpdateTest, ARedoneStepStartsItsWorkFileAndWriteFileAgain) {
  std::string e;
  std::int32_t opened = 0;
  std::string d = "EWKUN ";
  ovuni2("new", kgun1_ewkun(), d, e);
  opflpn(kgun1_ewkun(), "sim.ewk", "new", "unformatted", opened, e);
  ASSERT_EQ(opened, 1) << e;
  const PassCalls library = library_pass_calls();
  CPRDOS() = 1;
  cplog3_redo_longer() = 0;
  CPSLEN() = 0.5;
  CPDONE() = 0.0;
  CPFRAC() = 0.5;
  NSTEP() = 2;
  s.CPREDOMINFRAC = 0.005f;
  s.REWINDEWK = true;
  s.CPNOACC = 1;
  s.FIRSTNZ = 37;
  s.LFNOWR = 2;
  library.kgcprs(s, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(s.FIRSTNZ, 0);
  EXPECT_EQ(s.LFNOWR, 0);
  EXPECT_DOUBLE_EQ(CPSLEN(), 0.25);
  // With an accurate run to follow, the write file stays as it is.
  s.CPNOACC = 0;
  s.FIRSTNZ = 12;
  s.LFNOWR = 2;
  library.kgcprs(s, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(s.FIRSTNZ, 0);
  EXPECT_EQ(s.LFNOWR, 2);
}

}  // namespace

namespace {

// A servant takes the master's sets after its preliminary pass from the Slave Set file: the
// element names become its pool, used up to the last of them, so that elements added later
// follow the master's.
TEST_F(UpdateTest, AServantsElementPoolIsTheMastersAfterItsPreliminaryPass) {
  dvinc5::NUMST = 2;
  dvinc5::SSZ.adopt({0, 0}, {2});
  dvinc5::ELAD.adopt({0, 0}, {2});
  dvinc5::NUMSS = 1;
  dvinc5::SSIOS.adopt({0}, {1});
  dvinc5::SSMPST.adopt({0, 0}, {2});
  dvinc1::NUMRD = 0;
  dvinc3::MMEL = 10;
  dvinc3::STEL.adopt(std::vector<std::string>(10, std::string(12, ' ')), {10});
  dvinc6::DSSMP = 4;
  dvinc6::SSMP.adopt({0, 0, 0, 0}, {4});
  kgtpei_stel_used() = 2;  // the servant's own pool before
  std::string e, desc = "TEST  ";
  ovstlf(0, e);  // no test of a foreign record layout on opening
  std::int32_t u = 0, opened = 0;
  ovuni2("new", u, desc, e);
  opflpn(u, "servant-set.ms0", "new", "header", opened, e);
  ASSERT_EQ(opened, 1) << e;
  const std::vector<std::int32_t> ssz = {2, 3}, elad = {1, 3}, ssmp = {1, 3}, ssios = {7},
                                  ssmpst = {1, 3};
  const std::vector<std::string> stel = {"agric", "manuf", "usa", "eu", "row"};
  putim(u, "SSZ ", ssz, 2, 1, 2, 1, "SSZ - set sizes", e);
  putim(u, "ELAD", elad, 2, 1, 2, 1, "ELAD", e);
  putcv(u, "STEL", StrArrayIn{stel, 12}, 5, 1, 5, 12, "STEL", e);
  putim(u, "SSMP", ssmp, 2, 1, 2, 1, "SSMAP", e);
  putim(u, "SSIO", ssios, 1, 1, 1, 1, "SSIOS", e);
  putim(u, "SSMS", ssmpst, 2, 1, 2, 1, "SSMPST", e);
  clnwhf(u, "keep", e);
  ovunit("end", u, e);
  ASSERT_EQ(e, "");
  mslave::thisslavesetinfofile = pad("servant-set.ms0", 512);
  const PassCalls library = library_pass_calls();
  library.kgrssl(s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgtpei_stel_used(), 5);
  EXPECT_EQ(trim(dvinc3::STEL(5)), "row");
  EXPECT_EQ(dvinc5::SSZ(2), 3);
  EXPECT_EQ(dvinc5::ELAD(2), 3);
}

}  // namespace
