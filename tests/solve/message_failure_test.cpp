// A line of the step solve that cannot be written ends the routine that writes it: the write
// error is passed up with the routine's name in the traceback, never dropped on the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "cmdfile/kgdebg.h"
#include "harness.h"
#include "messages/runcontrol.h"
#include "solve/endogenous_columns.h"
#include "solve/equation_organisation.h"
#include "solve/lhs_scaling.h"
#include "solve/residual_check.h"
#include "solve/step_factorise.h"
#include "support/full_device.h"
#include "support/terminal_capture.h"

namespace {

using Lines = std::vector<std::string>;

class MessageFailure : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
  }

  // Standard output on the full device while the call runs, the log on run.log: every terminal
  // line fails, the traceback reaches the log. The status the call leaves; the log's traceback.
  std::string with_terminal_full(const std::function<void(std::string&)>& call, Lines& traceback) {
    const std::int32_t log = open_text_unit("run.log");
    std::string e;
    ovslog(1, log, 'b', e);
    EXPECT_EQ(e, "");
    std::fflush(stdout);
    const int saved = ::dup(1);
    EXPECT_NE(std::freopen(test_support::kFullDevice.c_str(), "w", stdout), nullptr);
    call(e);
    std::fflush(stdout);
    std::clearerr(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::string off;
    ovslog(0, 0, 'n', off);
    close_unit(log);
    traceback.clear();
    for (const auto& l : split_lines(read_bytes("run.log")))
      if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) traceback.push_back(l);
    return e;
  }
};

Lines trace(std::initializer_list<const char*> names) {
  Lines out;
  for (const char* n : names) out.push_back(std::string("   (ERROR RETURN FROM ROUTINE: ") + n + ")");
  return out;
}

TEST_F(MessageFailure, TheRoutineThatWritesTheLinePassesItsFailureUp) {
  ASSERT_FULL_DEVICE();
  struct Case {
    const char* name;
    std::function<void(std::string&)> call;
    Lines traceback;
  };
  // The store of the LHS listing, made while the terminal takes its lines.
  std::string e0;
  kgmnz::allmnz2('p', 12, 12, 12, e0);
  ASSERT_EQ(e0, "");
  for (int k = 1; k <= 3; ++k) {
    kgmnz::EQCOEF(k) = static_cast<float>(k);
    kgmnz::EQROW(k) = k;
    kgmnz::EQCOL(k) = 0;
  }
  const std::int32_t unit = harness::open_binary((dir_ / "run.sl4").string());
  const std::vector<Case> cases = {
      // The progress line of a factorisation that reuses the pivots.
      {"factorisation progress", [](std::string& e) {
         std::vector<std::int32_t> keep(40), icntl(20), iw(40), info(20);
         std::vector<float> cntl(10), w(10), rinfo(10);
         std::int32_t nwmnz = 0, nwmnz1 = 0, grow = 0, retry = 0;
         kgsim48b(3, 5, false, false, false, true, 0.1f, false, "s", keep, cntl, icntl, w, iw, info, rinfo, nwmnz,
                  nwmnz1, grow, retry, e);
       }, trace({"OVTOW ", "OVTOG ", "OVTO  ", "KGSIM"})},
      // The end-of-run summary of the residual check.
      {"residual check", [](std::string& e) { pnrens(5, 0, 0, e); }, trace({"OVTOW ", "OVTOG ", "PNRENS"})},
      // The Newton error report.
      {"Newton report", [](std::string& e) {
         TableArray<std::string> names;
         names.adopt({"p_x", "$del_Newton"}, {2});
         TableArray<std::int32_t> ncp;
         ncp.adopt({4, 1}, {2});
         TableArray<float> newterr;
         newterr.adopt({0.5f, -2.0f, 0.0f, 2.0f}, {4});
         kgrele(1, 0, 1, "s", 0, {}, 0, {}, 0, 2, names, ncp, {}, 0, 4, newterr, 4, e);
       }, trace({"OVTOW ", "OVTOG ", "OVTO  ", "KGRELE"})},
      // The debug listing of the LHS before its rows are altered.
      {"LHS listing", [unit](std::string& e) {
         kgdebg::DEBG(166) = 1;
         std::vector<float> rhs = {9, 9, 9};
         const std::vector<std::string> eqn = {"E_a"}, varn = {"x(1)"};
         const std::vector<std::int32_t> colptr = {1, 2, 3}, rows = {2}, colfor = {0, 2, 0};
         std::int32_t nz = 3;
         kgsing(kgmnz::MMNZ, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(), unit, 3,
                rhs, 0.0f, nz, eqn, varn, colptr, 1, rows, colfor, e);
       }, trace({"OVTOW ", "OVTOG ", "OVTO  ", "KGSING"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines traceback;
    const std::string e = with_terminal_full(c.call, traceback);
    EXPECT_EQ(e, "E-WRITE ERROR in OVTOW");
    EXPECT_EQ(traceback, c.traceback);
    kgdebg::DEBG.fill(0);
  }
}

}  // namespace
