/*
 * Checks the routines that write single lines and the choice of where they go: terminal, log or a
 * file unit. ovslog sets the route that later calls follow, so its order among the writes matters,
 * and each unit is closed before its bytes are compared. Other tests cover the width limits,
 * control characters and refused arguments.
 */
#include <functional>
#include <string>
#include <vector>

#include "support/full_device.h"
#include "messages/messages.h"
#include "messages/terminal_capture.h"

using Lines = std::vector<std::string>;

class LineOutput : public MessageTest {};

TEST_F(LineOutput, RoutingToTerminalAndLog) {
  const std::int32_t log = open_text_unit("run.log");
  std::string e;
  ovslog(1, log, 'l', e);
  start();
  ovto("only in the log", e);
  EXPECT_TRUE(stop().empty());
  ovslog(1, log, 'b', e);
  start();
  ovto1("both %t", "places", 0, e);
  EXPECT_EQ(stop(), (Lines{" both places"}));
  // Mode 'n' detaches the log, so this last line must be missing from the file.
  ovslog(0, 0, 'n', e);
  start();
  ovto("terminal only", e);
  EXPECT_EQ(stop(), (Lines{" terminal only"}));
  close_unit(log);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_bytes("run.log"), " only in the log\n both places\n");
}

TEST_F(LineOutput, LogLinesMustFitTheLogWidth) {
  const std::int32_t log = open_text_unit("run.log");
  std::string e;
  ovslog(1, log, 'l', e);
  // The leading blank counts towards the width: 1 + 79 = 80 characters fit, while 80 letters make
  // 81 and are refused, not wrapped.
  ovtow('t', 0, 'x', std::string(79, 'a'), e);
  EXPECT_EQ(e, "");
  ovtow('t', 0, 'x', std::string(80, 'b'), e);
  EXPECT_EQ(e, "E - Character string too long");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  close_unit(log);
  // Compares just the first line, 80 characters and its newline; the log may hold more after the
  // refusal.
  EXPECT_EQ(read_bytes("run.log").substr(0, 81), " " + std::string(79, 'a') + "\n");
}

TEST_F(LineOutput, ShortMessageRoutines) {
  std::string e;
  start();
  ovtol("Sparse", true, e);
  ovtol("Sparse", false, e);
  // The two formats join into one line and share the values in order, giving 3 of 4.
  ovto2i("%i of", " %i", 3, 4, e);
  ovto2c("%t and", " %t", "x", "y", e);
  ovto2r("%t %r", " %r", "r", " ", 1.0f, 0.5f, e);
  // The blank third part of ovto2rb does not fit after a full line.
  ovto2rb(std::string(79, 'f'), R"(\x)", 0.0f, 0.0f, e);
  EXPECT_EQ(stop(), (Lines{"  Sparse is true", "  Sparse is false", " 3 of 4", " x and y",
                           " r 1.0000000 0.50000000", " " + std::string(79, 'f'), "  "}));
  EXPECT_EQ(e, "");
}

TEST_F(LineOutput, TabShownOnTerminalKeptInFiles) {
  const std::int32_t u = open_text_unit("tab.txt");
  std::string e;
  // ovtow adds to this shared count for each character it replaces but writes no report line of
  // its own, so the count starts from zero here.
  ovtoxx::nctrlrep = 0;
  start();
  ovtow('t', 0, 'x', "a\tb", e);
  EXPECT_EQ(stop(), (Lines{" a?b"}));
  EXPECT_EQ(ovtoxx::nctrlrep, 1);
  ovtow('f', u, 'a', "a\tb", e);
  close_unit(u);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_bytes("tab.txt"), "a\tb\n");
}

TEST_F(LineOutput, Refusals) {
  const std::int32_t narrow = open_text_unit("narrow.txt", 1);
  std::int32_t unconnected = 0;
  std::string e0;
  ovunit("new", unconnected, e0);
  struct Case {
    const char* what;
    std::function<void(std::string&)> call;
    std::string status;
    // Tells whether the refusal must also raise the internal error flag; a unit with no file
    // connected is an ordinary error and must not.
    bool banner;
  };
  const std::vector<Case> cases = {
      {"kind", [](std::string& e) { ovtow('q', 0, 'x', "x", e); }, "E-Unexpected ACT", true},
      {"space", [](std::string& e) { ovtow('t', 0, 'q', "x", e); }, "E-Unexpected SPACE", true},
      {"narrow", [&](std::string& e) { ovtow('f', narrow, 'a', "x", e); },
       "E - Output line length too short", true},
      {"not connected", [&](std::string& e) { ovtow('f', unconnected, 'a', "x", e); },
       "E-No file connected to unit", false},
      {"too long for the terminal",
       [](std::string& e) { ovtow('t', 0, 'x', std::string(4097, 'x'), e); },
       "E-TempString is too short", true},
  };
  for (const Case& c : cases) {
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    start();
    c.call(e);
    const Lines out = stop();
    EXPECT_EQ(e, c.status) << c.what;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, c.banner ? 1 : 0) << c.what;
  }
  close_unit(narrow);
}

namespace {

class TerminalFailure : public MessageTest {};

TEST_F(TerminalFailure, AFailedTerminalWriteIsReportedNotPassedAsSuccess) {
  ASSERT_FULL_DEVICE();
  // Standard output on a full device: the write fails on the line itself.
  ASSERT_NE(std::freopen("/dev/full", "w", stdout), nullptr);
  std::string e;
  ovto("A line that cannot be written", e);
  EXPECT_EQ(e, "E-WRITE ERROR in OVTOW");
}

}  // namespace
