/*
 * Checks how failures are reported: the traceback lines of peretm and peret, the banner of ovpger,
 * the status texts set by the check routines, and the places to which ovtowe sends a line. Most
 * tests bracket the calls with start and stop and compare the captured lines. A status string is
 * passed by reference down and up the calls, and its first letter tells a failure from a warning.
 * The internal-error flag, the log routing and OVRCON are global, so tests set or reset them
 * before the calls that depend on them.
 */
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/terminal_capture.h"

using Lines = std::vector<std::string>;

class Traceback : public MessageTest {};

TEST_F(Traceback, FailureReportLines) {
  struct Case {
    std::string name, message;
    Lines expected;
  };
  const std::string long75(75, 'm');
  const std::string long80 = "E-" + std::string(78, 'x');
  // Both lines have room for 80 characters. The message line spends 5 on its frame, so 75
  // characters fit and 76 do not; trailing blanks are dropped before the test, but an all-blank
  // message keeps one. The routine line spends 32, so a name of 49 is too long, and then nothing
  // but the fixed line is written. The routine name keeps its trailing blank, as "OVTOG " shows.
  const std::vector<Case> cases = {
      {"OVAERR", "E-Insufficient memory",
       {"  ", "   (ERROR RETURN FROM ROUTINE: OVAERR)", "   (E-Insufficient memory)"}},
      {"OVTOG ", "E-x   ", {"  ", "   (ERROR RETURN FROM ROUTINE: OVTOG )", "   (E-x)"}},
      {"ABC", "    ", {"  ", "   (ERROR RETURN FROM ROUTINE: ABC)", "   ( )"}},
      {"ABC", long75, {"  ", "   (ERROR RETURN FROM ROUTINE: ABC)", "   (" + long75 + ")"}},
      // Too long for the line: the fixed line stands in for it.
      {"ABC", long80,
       {"  ", "   (ERROR RETURN FROM ROUTINE: ABC)", " **ERROR during internal write in PERETM."}},
      {"ABC", std::string(76, 'm') + "   ",
       {"  ", "   (ERROR RETURN FROM ROUTINE: ABC)", " **ERROR during internal write in PERETM."}},
      {std::string(49, 'N'), "E-x", {" **ERROR during internal write in PERETM."}},
  };
  for (const Case& c : cases) {
    start();
    peretm(c.name, c.message);
    EXPECT_EQ(stop(), c.expected) << c.name << " / " << c.message;
  }
}

// Given a name alone, peret writes just the routine line, without the blank line and message that
// peretm adds. 48 characters fill the line to 80, and the fixed line for 49 names PERET, not
// PERETM.
TEST_F(Traceback, RoutineLineOfPeret) {
  start();
  peret(std::string(48, 'N'));
  peret(std::string(49, 'N'));
  EXPECT_EQ(stop(), (Lines{"   (ERROR RETURN FROM ROUTINE: " + std::string(48, 'N') + ")",
                           " **ERROR during internal write in PERET."}));
}

namespace {
// The level that finds the error sets the text and reports it with peretm; the levels above add
// only their own names.
void level3(std::string& errmes) {
  errmes = "E-Read error";
  peretm("LEVEL3", errmes);
}
void level2(std::string& errmes) {
  level3(errmes);
  // Returning at once keeps the first error text. If the failure went unnoticed, the assignment
  // below would replace it and the final check of errmes would show that.
  if (failed(errmes)) return peret("LEVEL2", errmes);
  errmes = "E-not reached";
}
void level1(std::string& errmes) {
  level2(errmes);
  if (failed(errmes)) return peret("LEVEL1", errmes);
  errmes = "E-not reached";
}
}  // namespace

TEST_F(Traceback, FailurePassedUpThreeLevels) {
  std::string errmes;
  start();
  level1(errmes);
  EXPECT_EQ(stop(), (Lines{"  ", "   (ERROR RETURN FROM ROUTINE: LEVEL3)", "   (E-Read error)",
                           "   (ERROR RETURN FROM ROUTINE: LEVEL2)",
                           "   (ERROR RETURN FROM ROUTINE: LEVEL1)"}));
  EXPECT_EQ(errmes, "E-Read error");
  // An ordinary failure passed up the levels does not set the internal-error flag; ovpger does.
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
}

TEST_F(Traceback, InternalErrorBanner) {
  std::string errmes = "E-Unexpected CALLER";
  start();
  ovpger(0, errmes);
  const Lines out = stop();
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  EXPECT_EQ(errmes, "E-Unexpected CALLER");
  ASSERT_EQ(out.size(), 14u);
  const std::string percents = "   " + std::string(56, '%');
  EXPECT_EQ(out[0], "  ");
  EXPECT_EQ(out[1], percents);
  EXPECT_EQ(out[2], "   A fatal error has occurred while running this program.");
  EXPECT_EQ(out[3], "  This is probably the result of an internal program error.");
  EXPECT_EQ(out[6], "  To do this, please send email to");
  EXPECT_EQ(out[8], "  Please keep a copy of all relevant files EXACTLY as they");
  EXPECT_EQ(out[9], "   are now in case they are needed to reproduce the error.");
  EXPECT_EQ(out[10], "   (Ideally ZIP them into a single ZIP file now");
  EXPECT_EQ(out[11], "    and attach that ZIP file to your email.)");
  EXPECT_EQ(out[12], percents);
  EXPECT_EQ(out[13], "  ");
}

TEST_F(Traceback, DecodedCompactCodes) {
  struct Case {
    std::string errval, before, after;
  };
  // A code with blanks is split into type and position: "E 1 105" gives type 1, position 105.
  // Without blanks, what follows the E is the type. A bare E sets only the first character and
  // keeps the length, so five blanks become E and four blanks. An empty code leaves the earlier
  // status as it was.
  const std::vector<Case> cases = {
      {"E 1 105", "", "E--TYPE: 1  POSITION: 105"},
      {"E 2 8431", "", "E--TYPE: 2  POSITION: 8431"},
      {"E5", "", "E- TYPE:5"},
      {"E", std::string(5, ' '), "E    "},
      {"", "W-kept", "W-kept"},
  };
  for (const Case& c : cases) {
    std::string e = c.before;
    dcdev(c.errval, e);
    EXPECT_EQ(e, c.after) << c.errval;
  }
}

TEST_F(Traceback, CheckRoutines) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> call;
    std::string status;
    bool banner;
  };
  // The limits matter here: tstlei accepts 5 against 5 and rejects 6, and incpar accepts 10 where
  // 10 are needed and rejects 9.
  const std::vector<Case> cases = {
      {"tsteqi unequal", [](std::string& e) { tsteqi(3, 4, "E 1 105", e); },
       "E--TYPE: 1  POSITION: 105", true},
      {"tsteqi equal", [](std::string& e) { tsteqi(3, 3, "E 1 105", e); }, "", false},
      {"tstlei equal", [](std::string& e) { tstlei(5, 5, "E 1 110", e); }, "", false},
      {"tstlei greater", [](std::string& e) { tstlei(6, 5, "E 1 110", e); },
       "E--TYPE: 1  POSITION: 110", true},
      {"tsteqc differ", [](std::string& e) { tsteqc("AB", "AC", "E 1 120", e); },
       "E--TYPE: 1  POSITION: 120", true},
      {"incpar short", [](std::string& e) { incpar(10, 9, "MMNST", e); },
       "E-Parameter value problem", true},
      {"incpar enough", [](std::string& e) { incpar(10, 10, "MMNST", e); }, "", false},
  };
  for (const Case& c : cases) {
    // The flag stays set once a check has failed, so without this reset the passing cases would
    // inherit it.
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    start();
    c.call(e);
    stop();
    EXPECT_EQ(e, c.status) << c.what;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, c.banner ? 1 : 0) << c.what;
  }
}

TEST_F(Traceback, CheckMessagesShowTheValues) {
  std::string e;
  start();
  tstlei(6, 5, "E 1 110", e);
  // The assignment in the argument clears the failure left by tstlei before incpar receives the
  // same string.
  incpar(10, 9, "MMNST", e = "");
  const Lines out = stop();
  auto has = [&](const std::string& l) { return std::find(out.begin(), out.end(), l) != out.end(); };
  EXPECT_TRUE(has("  %% One integer with value 6  should not have been greater than 5."));
  EXPECT_TRUE(has("  (Parameter problem with 'MMNST'.)"));
  EXPECT_TRUE(has("  (Current value is 9 but should be at least 10.)"));
}

TEST_F(Traceback, UnequalLengthsWarnAndEqualTextsPass) {
  std::string e;
  start();
  // The texts differ only in trailing blanks, so they count as equal. The differing lengths, 2 and
  // 4, bring a warning and not a failure.
  tsteqc("AB", "AB  ", "E 1 110", e);
  const Lines out = stop();
  EXPECT_EQ(e, "W-Warning in TSTEQC");
  std::int32_t n = 0;
  ovwrn("hm", n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], "  %%WARNING in subroutine 'TSTEQC'");
  EXPECT_EQ(out[1], "   Unequal lengths 2 and 4.");
}

// A code that does not begin with E still gives a failure: the first character of the status is
// overwritten, so "W-previous" becomes "E-previous" and an empty status becomes "E". The misuse is
// counted as a warning too.
TEST_F(Traceback, CodeNotBeginningWithEWarnsAndFails) {
  std::string e = "W-previous";
  start();
  tsteqi(1, 2, "W 1 100", e);
  stop();
  EXPECT_EQ(e, "E-previous");
  std::int32_t n = 0;
  ovwrn("hm", n);
  EXPECT_EQ(n, 1);
  std::string clean;
  tstlei(9, 1, "X", clean);
  EXPECT_EQ(clean, "E");
}

TEST_F(Traceback, LowestWriterFollowsTheLogRouting) {
  const std::int32_t log = open_text_unit("run.log");
  std::string e;
  struct Case {
    char routing;
    bool terminal, logged;
  };
  // Routing n reaches the terminal only, l the log only and b both. Kind u with unit 0 follows the
  // same routing as kind t.
  for (const Case c : {Case{'n', true, false}, Case{'b', true, true}, Case{'l', false, true}}) {
    if (c.routing == 'n')
      ovslog(0, 0, 'n', e);
    else
      ovslog(1, log, c.routing, e);
    start();
    // Spacing x puts one blank in front and a writes the text as it stands; the trailing blanks
    // are dropped in either place.
    ovtowe('t', 0, 'x', std::string("line ") + c.routing + "   ");
    ovtowe('u', 0, 'a', std::string("unit0 ") + c.routing);
    const Lines out = stop();
    EXPECT_EQ(out.size(), c.terminal ? 2u : 0u) << c.routing;
    if (c.terminal) {
      EXPECT_EQ(out[0], std::string(" line ") + c.routing);
      EXPECT_EQ(out[1], std::string("unit0 ") + c.routing);
    }
  }
  // Kind f with a unit number writes straight to that unit, whatever the routing.
  ovtowe('f', log, 'a', "direct");
  ovtowe('t', 0, 'q', "bad space writes nothing");
  // Closed first, so that all the text is in the file when it is read.
  close_unit(log);
  EXPECT_EQ(read_bytes("run.log"), " line b\nunit0 b\n line l\nunit0 l\ndirect\n");
  EXPECT_EQ(e, "");
}

TEST_F(Traceback, NothingReachesTheTerminalBeforeStartUp) {
  // Start-up leaves another character here; with '?' in place both ovtowe and peretm stay silent.
  ovrun::OVRCON[18] = '?';
  start();
  ovtowe('t', 0, 'x', "lost");
  peretm("X", "E-y");
  EXPECT_TRUE(stop().empty());
}

TEST_F(Traceback, KindFWithUnitZeroIsStandardError) {
  ::testing::internal::CaptureStderr();
  ovtowe('f', 0, 'x', "to stderr");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), " to stderr\n");
}
