// What the user sees of each status of the sparse routines for the left-hand side of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "messages/runcontrol.h"
#include "solve/endogenous_columns.h"
#include "solve/factor_reports.h"
#include "support/terminal_capture.h"

namespace {

// Both tests run pniflg between start() and stop() of the capture fixture, then judge it by the
// error text it leaves in e and by the terminal lines that stop() returns.
class Reports : public MessageTest {};

// One table drives every case: each row gives a status and the error, line and singular flag that
// must follow. Warning count, advice and remark have no column; they are derived from the row's
// inputs after the call.
TEST_F(Reports, EveryStatusOfEachRoutine) {
  const std::string n1 = "MMNZ1 declared in the main program", n2 = "MMNZ";
  // MA28A rows carry their status in iflag and leave info1 at 0; the MA48 rows do the reverse. The
  // last three rows each pass one bad selector (routine, calctp, caller) with a zero status, so
  // the error can come only from the selector.
  const struct {
    const char* whichr;
    std::int32_t iflag, info1;
    const char* calctp;
    const char* caller;
    std::string error;
    std::string line;  // a line the report must hold ("" none)
    std::int32_t singular;
  } cases[] = {
      {"ma28a", 0, 0, "1", "kg", "", "", 0},
      {"ma28a", -1, 0, "1", "kg", "E-LHS structurally singular", "   %% Left-hand-side matrix is STRUCTURALLY singular.", 1},
      {"ma28a", -2, 0, "1", "kg", "E-LHS numerically singular", "   %% Left-hand-side matrix is NUMERICALLY singular.", 1},
      {"ma28a", -5, 0, "1", "kg", "E-Must increase " + n1, "     (IFLAG returned from MA28A has the value -5.)", 0},
      {"ma28a", -3, 0, "1", "kg", "E-Must increase " + n1 + " and/or " + n2, "    (IFLAG returned from MA28A has the value -3.)", 0},
      {"ma28a", -4, 0, "1", "pn", "E-Must increase " + n1 + " and/or " + n2, "    (IFLAG returned from MA28A has the value -4.)", 0},
      {"ma28a", -6, 0, "1", "kg", "E-Must increase " + n1 + " and/or " + n2, "", 0},
      {"ma28a", -7, 0, "1", "kg", "E--Problem detected in MA28A", "   After call to MA28A, IFLAG = -7.", 0},
      {"ma48a", 0, 0, "1", "kg", "", "", 0},
      {"ma48a", 0, -4, "1", "kg", "E-LHS structurally singular", "    (Structural rank is 7.)", 1},
      {"ma48a", 0, 2, "m", "kg", "E-LHS numerically singular", "   (Numerical rank seems to be 6.)", 1},
      {"ma48a", 0, -3, "1", "dv", "E-Must increase " + n1 + " and/or " + n2, "    (INFO(1) returned from MA48A has the value -3.)", 0},
      {"ma48a", 0, 4, "1", "kg", "", "   [After call to ma48a, INFO(1) = 4.]", 0},
      {"ma48a", 0, 1, "1", "kg", "E--Problem detected in MA48A/MA48B", "   After call to ma48a, INFO(1) = 1.", 0},
      {"ma48a", 0, 3, "1", "kg", "E--Problem detected in MA48A/MA48B", "", 0},
      {"ma48b", 0, 0, "1", "kg", "", "", 0},
      {"ma48b", 0, 2, "1", "kg", "E-LHS numerically singular", "   (Numerical rank seems to be 6.)", 1},
      {"ma48b", 0, -3, "m", "kg", "E-Must increase " + n1, "     (INFO(1) returned from MA48B has the value -3.)", 0},
      {"ma48b", 0, -1, "1", "kg", "E--Problem detected in MA48A/MA48B", "   After call to ma48b, INFO(1) = -1.", 0},
      {"ma48c", 0, 0, "x", "z", "", "", 0},
      {"ma48c", 0, -8, "x", "z", "W-Iterative refinement in MA48C did not converge", "    The LHS matrix may be very ill-conditioned.", 0},
      {"ma48c", 0, -1, "x", "z", "E--Problem detected in MA48C", "   After call to MA48C, INFO(1) = -1.", 0},
      {"ma48d", 0, 0, "1", "kg", "E-Unexpected WHICHR", "", 0},
      {"ma48a", 0, 0, "2", "kg", "E-Unexpected CALCTP", "", 0},
      {"ma48a", 0, 0, "1", "xx", "E-Unexpected CALLER", "", 0},
  };
  for (const auto& c : cases) {
    // Fresh zeros for each row, so no status word survives from the row before. Indices are one
    // below the INFO numbers: info[9] is INFO(10), the 7 in "Structural rank is 7".
    std::array<std::int32_t, 20> info{};
    info[0] = c.info1;
    info[2] = 5000;  // INFO(3), INFO(4): sizes needed
    info[3] = 6000;
    info[4] = 6;     // INFO(5): numerical rank
    info[9] = 7;     // INFO(10): structural rank
    // Cleared for each row, or the 1 left by a singular row such as IFLAG -2 would fail the -5 row
    // after it, which expects 0.
    kgsin1::word1 = 0;
    // The warning count runs on across rows, so it is read before and after the call and only the
    // difference is tested.
    std::int32_t w0 = 0;
    ovwrn("hm", w0);
    std::string e;
    start();
    pniflg(c.caller, c.whichr, c.iflag, info, c.calctp, 100, n1, 200, n2, 4000, 300, e);
    const auto lines = stop();
    const std::string tag = std::string(c.whichr) + " " + std::to_string(c.iflag) + " " + std::to_string(c.info1);
    EXPECT_EQ(e, c.error) << tag;
    // An empty line means the text goes unchecked, not that nothing is printed. A given line must
    // match whole, leading blanks included.
    if (!c.line.empty()) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << tag << testing::PrintToString(lines);
    }
    EXPECT_EQ(kgsin1::word1, c.singular) << tag;
    const bool advice = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("KALTOR-generated") != std::string::npos;
    });
    // Advice goes with a size error for caller "kg" only: the "pn" and "dv" rows get the same kind
    // of error without it.
    EXPECT_EQ(advice, std::string(c.caller) == "kg" && c.error.rfind("E-Must", 0) == 0) << tag;
    const bool remark = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Increasing to this value") != std::string::npos;
    });
    // Of the two ma48b size and rank rows, just -3 with calctp "m" qualifies; ma48a with -3 must
    // not show the remark.
    EXPECT_EQ(remark, std::string(c.whichr) == "ma48b" && c.info1 == -3 && std::string(c.calctp) == "m") << tag;
    std::int32_t w1 = 0;
    ovwrn("hm", w1);
    EXPECT_EQ(w1 - w0, c.info1 == -8 ? 1 : 0) << tag;
  }
}

// The full text is 16 + 43 + 8 + 4 = 71 characters, one too many, so the final Z of MMNZ is lost.
TEST_F(Reports, SecondKindTextIsCutTo70) {
  std::array<std::int32_t, 20> info{};
  info[0] = -3;
  const std::string name1(43, 'A');
  std::string e;
  start();
  pniflg("pn", "ma48a", 0, info, "1", 1, name1, 1, "MMNZ", 0, 0, e);
  stop();
  EXPECT_EQ(e, ("E-Must increase " + name1 + " and/or MMNZ").substr(0, 70));
  EXPECT_EQ(e.size(), 70u);
  // MA28 with both sizes large enough: only the advice, and still the error naming both.
  e.clear();
  start();
  // Sizes of 500 against 400 needed leave nothing short. The status is the -4 passed as IFLAG;
  // info still holds the -3 of the call above.
  pniflg("kg", "ma28a", -4, info, "1", 500, "MMNZ1", 500, "MMNZ", 400, 400, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Must increase MMNZ1 and/or MMNZ");
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Not enough memory") != std::string::npos;
  }));
}

}  // namespace
