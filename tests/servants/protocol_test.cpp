// The master-servant protocol with the stand-in servant program: starting, waiting, stop files,
// crashes, log appending and the sweep of a master's fatal exit.
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "cmdfile/kgdebg.h"
#include "messages/run.h"
#include "servant_test_support.h"
#include "platform/process.h"
#include "platform/system.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "servants/servant_protocol.h"
#include "program/fatal_exit.h"
#include "utilities/fixed_text.h"
#include "utilities/fs_commands.h"

namespace fs = std::filesystem;

namespace {

int g_sleeps2000 = 0, g_sleeps1000 = 0;

// Polls run a hundred times faster, and are counted.
void fast_sleep(std::int32_t ms) {
  if (ms == 2000) ++g_sleeps2000;
  if (ms == 1000) ++g_sleeps1000;
  platform::sleep_milliseconds(ms / 100);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

class ProtocolTest : public ServantTest {
 protected:
  void SetUp() override {
    ServantTest::SetUp();
    mslave::sleephook = fast_sleep;
    g_sleeps2000 = g_sleeps1000 = 0;
    ovbas1::programfullpathname = pad(ORVANTA_FAKE_SERVANT, 512);
    ovbas1::programfullpathnameknown = 1;
    mslave::ismaster = 1;
    std::string e;
    mslave::masterslavefilenames("kg", "sim.sl4", e);
    for (int i = 1; i <= 3; ++i) mslave::mastermakeslaveworkdir(i, e);
    ASSERT_EQ(e, "");
  }
  void TearDown() override {
    mslave::masterfatalstopslaves();  // no test leaves a servant behind
    ServantTest::TearDown();
  }
  // Starts servant i in the given mode; returns the error text.
  std::string start_servant(std::int32_t i, const std::string& mode, int delay = 50,
                            std::int32_t autoacc = 0, std::int32_t transpose = 0) {
    ::setenv("ORVANTA_FAKE_MODE", mode.c_str(), 1);
    ::setenv("ORVANTA_FAKE_DELAY", std::to_string(delay).c_str(), 1);
    std::string e;
    mslave::kgstsl(i, 7, autoacc, transpose, e);
    if (e.empty()) mslave::doingkmstslbyslave(i) = 1;
    return e;
  }
  void open_master_log() {
    std::string e, iomsg;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = "master.log";
    rq.status = platform::FileStatus::replace;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
    ovslog(1, u, 'b', e);
    log_unit_ = u;
  }
  std::string master_log() {
    std::string iomsg;
    platform::unit_flush(log_unit_, iomsg);
    return read_bytes("master.log");
  }
  std::int32_t log_unit_ = 0;
};

struct Wait {
  std::int32_t stopped = 0, rtsiok = 1, contsi = 1;
  std::string reason = std::string(70, ' '), jump = std::string(10, ' '), e;
  void kgmwsf(std::int32_t autac0 = 1) {
    mslave::kgmwsf(3, autac0, 0, stopped, reason, jump, rtsiok, contsi, e);
  }
  void kgmsse(std::int32_t autac0 = 1) {
    mslave::kgmsse(3, autac0, stopped, reason, jump, rtsiok, contsi, e);
  }
};

}  // namespace

TEST_F(ProtocolTest, ServantFinishesAndItsWholeLogIsAppended) {
  open_master_log();
  start();
  ASSERT_EQ(start_servant(3, "finish", 50, 1, 1), "");
  Wait w;
  w.kgmwsf();
  const std::string out = joined(stop());
  EXPECT_EQ(w.e, "");
  EXPECT_EQ(w.stopped, 0);
  EXPECT_EQ(mslave::doingkmstslbyslave(3), 0);
  EXPECT_NE(out.find(" [Servant to do multi-step calculation 3 started at "), std::string::npos);
  EXPECT_NE(out.find("Appending servant log from KMSTSL=3 to master log file"), std::string::npos);
  const std::string log = master_log();
  // Lines cut to their first 256 characters, trailing blanks gone, an empty line as one blank,
  // and the lines written after the finished marker included.
  EXPECT_NE(log.find("\na long line " + std::string(244, 'x') + "\n \nafter the empty line\n"),
            std::string::npos);
  const auto begin = log.find("&&& SERVANT LOG && Begin servant log file for multi-step calculation number 3");
  const auto last = log.find("servant last line\n");
  const auto end = log.find("&&& SERVANT LOG && End of servant log file for multi-step calculation number 3");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(begin, last);
  EXPECT_LT(last, end);
  // The servant was started with its directory, -aa and -tr and nothing else, through an
  // argument vector, its own output going to one file in its directory.
  EXPECT_NE(read_bytes("sim-ms3/servant-log.ms0")
                .find("servant 3 started in mode finish\ncommand line: -servant3=sim-ms3 -aa -tr\n"),
            std::string::npos);
  EXPECT_TRUE(fs::exists("sim-ms3/servant-console.ms0"));
}

TEST_F(ProtocolTest, StartGivesUpAfterTheHundredAndFirstCheck) {
  start();
  const std::string e = start_servant(1, "nomarker", 0);
  const std::string out = joined(stop());
  EXPECT_EQ(e, "E-Servant did not start running");
  EXPECT_EQ(g_sleeps2000, 1 + 101);  // the pause before the launch and 101 checks
  EXPECT_NE(out.find("Sorry. It seems that the servant to do multi-step calculation 1"),
            std::string::npos);
  EXPECT_NE(out.find("did not start running."), std::string::npos);
}

TEST_F(ProtocolTest, WaitWithoutAnyMarkerStopsAtTheEleventhCheck) {
  mslave::doingkmstslbyslave(2) = 1;  // no process, no marker ever
  start();
  Wait w;
  w.kgmwsf();
  const std::string out = joined(stop());
  EXPECT_EQ(w.e, "E-Servant job did not actually run");
  EXPECT_EQ(g_sleeps1000, 10);
  EXPECT_NE(out.find("Sorry, it seems that the servant to run KMSTSL=2 did not"), std::string::npos);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

TEST_F(ProtocolTest, CrashedServantIsReportedAndNeverCountsAsFinished) {
  for (int debug143 : {0, 1}) {
    kgdebg::DEBG(143) = debug143;
    std::string e;
    ovdfld(mslave::slaveworkdir(2), e);
    ASSERT_EQ(start_servant(2, "crash", 20), "");
    start();
    Wait w;
    w.kgmwsf();
    const std::string out = joined(stop());
    EXPECT_EQ(w.e, "E-Servant job has terminated abnormally") << debug143;
    EXPECT_NE(out.find("Sorry, it seems that the servant running multi-step calculation 2"),
              std::string::npos);
    EXPECT_NE(out.find("has terminated abnormally."), std::string::npos);
    EXPECT_FALSE(fs::exists("sim-ms2/servant-finished.ms0"));
    mslave::doingkmstslbyslave(2) = 0;
  }
}

TEST_F(ProtocolTest, FatalStopOfAServantEndsTheMaster) {
  open_master_log();
  ASSERT_EQ(start_servant(2, "fatal"), "");
  ASSERT_EQ(start_servant(3, "listen", 5000), "");
  start();
  Wait w;
  w.kgmwsf();
  const std::string out = joined(stop());
  EXPECT_EQ(w.e, "E-Stopping because a servant has stopped with fatal error");
  EXPECT_NE(out.find("Servant running KMSTSL=2 has had fatal error"), std::string::npos);
  EXPECT_NE(out.find("E-Fake servant failure"), std::string::npos);
  EXPECT_NE(out.find("Master telling servant 3 to stop ASAP"), std::string::npos);
  EXPECT_EQ(read_bytes("sim-ms2/master-stop"), "E-Fake servant failure\n");
  EXPECT_NE(master_log().find("servant last line"), std::string::npos);
}

TEST_F(ProtocolTest, OutOfRangeStopTellsTheOthersAndAsksForARedo) {
  ASSERT_EQ(start_servant(2, "outrange"), "");
  ASSERT_EQ(start_servant(3, "listen", 5000), "");
  start();
  Wait w;
  w.kgmwsf();
  const std::string out = joined(stop());
  EXPECT_EQ(w.e, "");
  EXPECT_EQ(w.stopped, 1);
  EXPECT_EQ(trim(w.reason), "outrange");
  EXPECT_EQ(trim(w.jump), "8260");
  EXPECT_EQ(w.rtsiok, 0);
  EXPECT_EQ(w.contsi, 0);
  EXPECT_NE(out.find("Servant running KMSTSL=2 has encountered"), std::string::npos);
  EXPECT_NE(out.find("Coefficient out of range, so must stop."), std::string::npos);
  EXPECT_NE(out.find("Master telling servant 3 to stop ASAP"), std::string::npos);
  // Servant 3 saw the stop file, deleted it and ended normally with its finished marker.
  EXPECT_TRUE(fs::exists("sim-ms3/servant-finished.ms0"));
  EXPECT_FALSE(fs::exists("sim-ms3/servant-stop"));
  EXPECT_NE(read_bytes("sim-ms3/servant-console.ms0").find("has been told to stop by"),
            std::string::npos);
  EXPECT_EQ(mslave::doingkmstslbyslave(3), 0);
  // No LOG file: no servant log is appended and none of its messages is printed.
  EXPECT_EQ(out.find("Appending servant log"), std::string::npos);
  EXPECT_EQ(out.find("SERVANT LOG"), std::string::npos);
}

TEST_F(ProtocolTest, StopFilesReadInOneCheck) {
  // Master Stop files written by hand; no processes are involved.
  struct Case {
    std::string rec2, rec3;
    std::int32_t autac0;
    std::string error;
  } cases[] = {
      {"outrange", "E-Something broke", 1, "E-Stopping because a servant has stopped with fatal error"},
      {"E-Something broke", "outrange", 1, "E-Stopping because a servant has stopped with fatal error"},
      {"outrange", "", 0, "E-Expect AUTAC0 true here"},
      {"finished", "", 1, "E-Unexpected word in stop file: finished"},
      {"", "", 1, ""},
  };
  for (const auto& c : cases) {
    std::string e;
    for (int i = 2; i <= 3; ++i) {
      ovdfld(mslave::slaveworkdir(i), e);
      mslave::doingkmstslbyslave(i) = 1;
    }
    if (!c.rec2.empty()) std::ofstream("sim-ms2/master-stop") << c.rec2 << "\n";
    if (!c.rec3.empty()) std::ofstream("sim-ms3/master-stop") << c.rec3 << "\n";
    Wait w;
    start();
    w.kgmsse(c.autac0);
    stop();
    EXPECT_EQ(w.e, c.error) << c.rec2 << "/" << c.rec3;
    EXPECT_EQ(w.stopped, c.rec2.empty() ? 0 : 1);
    EXPECT_EQ(w.rtsiok, 1);  // only a sound out-of-range stop asks for a redo
  }
}

TEST_F(ProtocolTest, StaleMarkersInTheDirectoryAreRefusedBeforeAnyStart) {
  for (const char* name : {"servant-finished.ms0", "servant-running.ms0", "master-stop"}) {
    std::string e;
    ovdfld(mslave::slaveworkdir(1), e);
    std::ofstream(std::string("sim-ms1/") + name) << "old\n";
    start();
    e = start_servant(1, "finish");
    stop();
    EXPECT_EQ(e, std::string("E-Servant directory holds files of an earlier subinterval: sim-ms1/") + name);
    EXPECT_EQ(mslave::slaveprocesshandle(1), 0);  // nothing was started
    EXPECT_EQ(g_sleeps2000, 0);
  }
}

TEST_F(ProtocolTest, FatalSweepLeavesNoServantRunning) {
  ASSERT_EQ(start_servant(1, "listen", 60000), "");
  ASSERT_EQ(start_servant(3, "stubborn", 60000), "");
  const int t0 = static_cast<int>(platform::monotonic_seconds());
  mslave::masterfatalstopslaves();
  EXPECT_LT(platform::monotonic_seconds() - t0, 20.0);
  int status = 0;
  EXPECT_TRUE(platform::child_ended(mslave::slaveprocesshandle(1), status));
  EXPECT_EQ(status, 0);  // it obeyed its stop file
  EXPECT_TRUE(platform::child_ended(mslave::slaveprocesshandle(3), status));
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_TRUE(fs::exists("sim-ms1/servant-finished.ms0"));
  // No child process of any kind is left.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// A master that fails stops the servants it started before it ends: the one working is told to
// stop through its stop file and has ended, with its finished marker, once the master is gone.
TEST_F(ProtocolTest, MastersFatalExitStopsItsServants) {
  // The master is a copy of this process, in this directory.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        if (!start_servant(1, "listen", 20000).empty()) std::_Exit(9);
        FatalExitState fx;
        fx.logoption = true;
        std::string e = pad("E-Master failed", 70);
        program_fatal_exit(FailureKind::own, fx, e);
      },
      testing::ExitedWithCode(1), "");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_TRUE(fs::exists("sim-ms1/servant-finished.ms0"));
  EXPECT_FALSE(fs::exists("sim-ms1/servant-stop"));
  EXPECT_NE(read_bytes("sim-ms1/servant-console.ms0").find("has been told to stop by"),
            std::string::npos);
}

TEST_F(ProtocolTest, LaunchFailureAndTheDebugCommandText) {
  kgdebg::DEBG(202) = 1;
  ovbas1::programfullpathname = pad("/no/such dir/program", 512);
  start();
  std::string e;
  mslave::kgstsl(3, 7, 1, 1, e);
  const std::string out = joined(stop());
  EXPECT_EQ(e, "E-Unable to launch servant job");
  EXPECT_NE(out.find("\"/no/such dir/program\" -servant3=sim-ms3 -aa -tr"), std::string::npos);
  EXPECT_NE(out.find("Did not launch servant to do multi-step calculation 3."), std::string::npos);
}

// The path servants are started with, by operating system: under Windows only the full path
// that start-up recorded; under Unix the system's name for the running program; any other
// system is an internal error.
TEST_F(ProtocolTest, ThePathServantsAreStartedWith) {
  struct Case {
    const char* opsys;
    bool known;
    std::string path, error;
  };
  const std::string self = platform::program_path();
  const Case cases[] = {
      {"windows", true, "C:\\m\\nolvar.exe", ""},
      {"windows", false, "", "E-Expect to know full path name under Windows"},
      {"unix", true, "/m/nolvar", ""},
      {"unix", false, self, ""},
      {"solaris", true, "", "E-Unexpected operating system: solaris"},
  };
  for (const Case& c : cases) {
    ovbas1::programfullpathname = pad(c.known && !c.path.empty() ? c.path : "/recorded", 512);
    ovbas1::programfullpathnameknown = c.known ? 1 : 0;
    std::string path = "x", e;
    start();
    mslave::servant_program_path(c.opsys, path, e);
    const std::string out = joined(stop());
    EXPECT_EQ(trim(e), c.error) << c.opsys << c.known;
    EXPECT_EQ(path, c.path) << c.opsys << c.known;
    if (!c.error.empty()) {
      EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KGSTSL)"), std::string::npos) << out;
      EXPECT_NE(out.find("internal program error"), std::string::npos) << out;
    }
  }
}
