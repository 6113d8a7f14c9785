// Automatic accuracy: the verdict, the next or redone length and the fractions, the test aids,
// and the Extrapolation Accuracy file cut back before a redo.
#include "cmdfile/kgdebg.h"
#include "cmdfile/result_files.h"
#include "headerarray/ha_test_support.h"
#include "multistep/automatic_accuracy.h"
#include "multistep/multistep_state.h"
#include "multistep_support.h"
#include "platform/fileio.h"

using namespace mstest;

namespace {

// A view of the global debug options, not a copy, so it shows whatever value a test has just set.
std::span<const std::int32_t> debg() {
  return {kgdebg::DEBG.data(), static_cast<std::size_t>(kgdebg::NDEBG)};
}

// One case for kgacok. The members up to minsfl are what goes in, and those from ok on are what
// must come out. An empty says matches any output.
struct Verdict {
  std::string what;
  std::vector<std::int32_t> sol;  // figure counts 0..6
  float accpct;
  double completed, length, endfrac;
  std::int32_t usable, debg55;
  float minlen;
  char minsfl;
  std::int32_t ok, stop;
  double new_length, new_completed, new_endfrac;
  std::string says;
};

}  // namespace

TEST(AutomaticAccuracy, VerdictsAndLengths) {
  // Kept as float values widened to double: 1.2f is not exactly 1.2, and EXPECT_DOUBLE_EQ is
  // strict enough to notice the difference.
  const double f12 = 1.2f, f102 = 1.02f, f06 = 0.6f;
  // The calls ask for 4 figures. In at80, 8 of 10 results reach them, which is 80 percent; in
  // at40, 4 of 10 do.
  const std::vector<std::int32_t> none(7, 0), at80 = {0, 0, 2, 0, 8, 0, 0},
                                  at40 = {0, 0, 6, 0, 4, 0, 0};
  // On acceptance the length grows by 1.2, from 0.25 to 0.3, but never past the end: with 0.75
  // completed, 0.6 is cut to 0.25. Just meeting the percentage leaves it unchanged. A redo divides
  // by 2.5, from 0.5 to 0.2, or multiplies by 0.6 if the results are unusable. It does not go
  // below the minimum: 0.15 would give 0.06 and is held at 0.1. When already at the minimum, s
  // stops the run and c accepts the subinterval.
  const Verdict cases[] = {
      {"nothing counted", none, 80, 0, 0.25, 0.25, 1, 0, 0.01f, 's', 1, 0, f12 * 0.25, 0.25,
       0.25 + f12 * 0.25, "Increasing subinterval length from"},
      {"exactly the percent", at80, 80, 0, 0.25, 0.25, 1, 0, 0.01f, 's', 1, 0, 0.25, 0.25, 0.5,
       "accuracy was 80"},
      {"100 required", none, 100, 0, 0.25, 0.25, 1, 0, 0.01f, 's', 1, 0, 0.25 * f102, 0.25,
       0.25 + 0.25 * f102, "sufficient"},
      {"debug 55", none, 80, 0, 0.25, 0.25, 1, 1, 0.01f, 's', 1, 0, 1.5 * 0.25, 0.25, 0.625, ""},
      {"debug 55 limited", none, 20, 0, 0.25, 0.25, 1, 1, 0.01f, 's', 1, 0, 0.5, 0.25, 0.75, ""},
      {"last one", none, 80, 0.5, 0.5, 1.0, 1, 0, 0.01f, 's', 1, 0, f12 * 0.5, 1.0, 1.0,
       "(Now have completed the whole simulation.)"},
      {"to the end", none, 80, 0.25, 0.5, 0.75, 1, 0, 0.01f, 's', 1, 0, 0.25, 0.75, 1.0,
       "(hopefully the last subinterval)"},
      {"too few accurate", at40, 80, 0, 0.5, 0.5, 1, 0, 0.01f, 's', 0, 0, 0.5 / 2.5, 0, 0.5 / 2.5,
       "Reducing subinterval length from"},
      {"not usable", at80, 80, 0.1, 0.5, 0.6, 0, 0, 0.1f, 's', 0, 0, f06 * 0.5, 0.1,
       0.1 + f06 * 0.5, "[Have completed about"},
      {"down to the minimum", at40, 80, 0, 0.15, 0.15, 1, 0, 0.1f, 's', 0, 0, 0.1f, 0, 0.1f,
       "Reducing"},
      {"minimum stops", at40, 80, 0, 0.1f, 0.1f, 1, 0, 0.1f, 's', 0, 1, 0.1f, 0, 0.1f,
       "minimum allowed length."},
      {"minimum continues", at40, 80, 0.9, 0.1f, 1.0, 1, 0, 0.1f, 'c', 1, 0, 0.1f, 1.0, 1.0,
       "whole simulation"},
  };
  for (const Verdict& c : cases) {
    kgdebg::DEBG(55) = c.debg55;
    double completed = c.completed, length = c.length, endfrac = c.endfrac;
    // Different values in the two vectors show which way kgacok copied.
    std::vector<float> endsol = {5, 6}, pndsol = {1, 2};
    std::int32_t ok = -1, stop = -1, used1 = 0, used2 = 0;
    std::string e;
    testing::internal::CaptureStdout();
    // completed, length and endfrac go in describing the subinterval just done and come back
    // describing the next one, or the one to be redone.
    kgacok(1, 1, 's', 4, c.accpct, completed, length, endfrac, none, c.sol, 3, 2, endsol, pndsol,
           debg(), false, 0, c.usable, c.minlen, c.minsfl, ok, stop, 0, 0, false, 0,
           false, "euler ", 0, 0, used1, 0, 0, 0, used2, e);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(stop, c.stop) << c.what;
    EXPECT_DOUBLE_EQ(length, c.new_length) << c.what;
    EXPECT_DOUBLE_EQ(completed, c.new_completed) << c.what;
    EXPECT_DOUBLE_EQ(endfrac, c.new_endfrac) << c.what;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << out;
    // Unusable results have no accuracy to state, so that line must be absent.
    if (c.usable == 0) {
      EXPECT_EQ(out.find("Accuracy for subinterval"), std::string::npos);
    }
    // Results go back to the last accepted subinterval on a redo, forward on acceptance.
    if (c.ok == 0 && c.stop == 0) {
      EXPECT_EQ(endsol, (std::vector<float>{1, 2})) << c.what;
    }
    // The cases that complete the whole simulation are left out, so nothing is claimed here about
    // pndsol after the last subinterval.
    if (c.ok == 1 && c.new_completed < 1.0) {
      EXPECT_EQ(pndsol, (std::vector<float>{5, 6})) << c.what;
    }
  }
}

TEST(AutomaticAccuracy, TestAidsActOnce) {
  const std::vector<std::int32_t> none(7, 0);
  std::vector<float> endsol = {0}, pndsol = {0};
  struct Case {
    std::int32_t aaflsi, aaflsin, aaflsia, aaflsian, aafllast, ksint, nbegun;
    double completed, length;
    std::int32_t ok;
  };
  // These live outside the loop because kgacok records in them that a test aid has acted. The rows
  // therefore depend on their order: row 2 has the same switches as row 1 and passes only because
  // used1 is already set, and the last row relies on used2 in the same way.
  std::int32_t used1 = 0, used2 = 0;
  const Case cases[] = {
      {1, 2, 0, 0, 0, 2, 2, 0.2, 0.2, 0},   // subinterval 2 rejected once
      {1, 2, 0, 0, 0, 2, 3, 0.2, 0.2, 1},   // then passes
      {0, 0, 1, 4, 0, 3, 4, 0.2, 0.2, 0},   // the fourth subinterval begun
      {0, 0, 1, 4, 0, 3, 5, 0.2, 0.2, 1},
      {0, 0, 0, 0, 1, 3, 5, 0.5, 0.5, 0},   // would end the simulation
      {0, 0, 0, 0, 1, 3, 6, 0.5, 0.5, 1},
  };
  for (const Case& c : cases) {
    double completed = c.completed, length = c.length, endfrac = c.completed + c.length;
    std::int32_t ok = -1, stop = 0;
    std::string e;
    testing::internal::CaptureStdout();
    // No figures are counted and the results are usable, so each subinterval would be accepted on
    // its merits; a rejection can come only from a test aid.
    kgacok(c.ksint, c.nbegun, 's', 4, 80, completed, length, endfrac, none, none, 2, 1, endsol,
           pndsol, debg(), false, 0, 1, 0.01f, 's', ok, stop, 0, 0, false, 0, false,
           "euler ", c.aaflsi, c.aaflsin, used1, c.aaflsia, c.aaflsian, c.aafllast, used2, e);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, c.ok) << c.ksint << " " << c.nbegun;
    if (c.ok == 0) {
      EXPECT_NE(out.find("deemed"), std::string::npos) << out;
    }
  }
}

TEST(AutomaticAccuracy, AccuracyFileCutBackBeforeARedo) {
  hatest::TempDir dir;
  const std::string name = dir.file("run.xac");
  {
    // The inner block closes the stream, so the whole text is on disk before the unit opens the
    // same file.
    std::ofstream f(name);
    f << "  Euler's Method.\n \n  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.\n"
         " x 1\n \n  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 2.\n x 2\n x 3\n";
  }
  std::string e, iomsg;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  // Opened as an existing file, because its contents are what has to be cut back.
  rq.status = platform::FileStatus::old_file;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
  std::vector<std::int32_t> at40 = {0, 0, 6, 0, 4, 0, 0}, none(7, 0);
  std::vector<float> endsol = {0}, pndsol = {0};
  // Only 40 percent reach 4 figures where 80 is required, so subinterval 2 is redone with length
  // 0.5 / 2.5 = 0.2, the number in the note expected below.
  double completed = 0.4, length = 0.5, endfrac = 0.9;
  std::int32_t ok = -1, stop = 0, u1 = 0, u2 = 0;
  testing::internal::CaptureStdout();
  kgacok(2, 2, 's', 4, 80, completed, length, endfrac, none, at40, 2, 1, endsol, pndsol,
         debg(), true, u, 1, 0.01f, 's', ok, stop, 0, 0, false, 0, false, "euler ",
         0, 0, u1, 0, 0, 0, u2, e);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(e, "");
  EXPECT_EQ(ok, 0);
  platform::unit_close(u, false, iomsg);
  const auto b = hatest::file_bytes(name);
  const std::string text(b.begin(), b.end());
  // Everything up to the heading of subinterval 2 stays, including the blank line before it. The
  // heading and its results go, and the note about the redo follows.
  const std::string kept =
      "  Euler's Method.\n \n  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.\n x 1\n \n";
  EXPECT_EQ(text.substr(0, kept.size()), kept);
  EXPECT_NE(text.find("[Next subinterval was redone. Subinterval length reduced to 0.2"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("number 2"), std::string::npos) << text;
  EXPECT_EQ(text.find("x 3"), std::string::npos) << text;
}

TEST(AutomaticAccuracy, AcceptedSubintervalsAppendToTheAalFile) {
  hatest::TempDir dir;
  const std::string name = dir.file("run.aal");
  { std::ofstream f(name); }
  // kgacok gets no argument for this file; it finds the switch and the name, padded to 512
  // characters, in the global kgrunfiles.
  kgrunfiles.kgaal2 = 1;
  kgrunfiles.kgaal1 = pad(name, 512);
  const std::vector<std::int32_t> none(7, 0);
  std::vector<float> endsol = {0}, pndsol = {0};
  // Declared outside the loop so that the second call goes on from the first. That one completes
  // 0.5 and asks for 0.6, cut to the 0.5 that is left, so the second ends at 1.0.
  double completed = 0.0, length = 0.5, endfrac = 0.5;
  for (std::int32_t k = 1; k <= 2; ++k) {
    std::int32_t ok = -1, stop = 0, u1 = 0, u2 = 0;
    std::string e;
    testing::internal::CaptureStdout();
    kgacok(k, k, 's', 4, 80, completed, length, endfrac, none, none, 2, 1, endsol, pndsol,
           debg(), false, 0, 1, 0.01f, 's', ok, stop, 0, 0, false, 0, false, "euler ", 0, 0, u1,
           0, 0, 0, u2, e);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(e, "");
    ASSERT_EQ(ok, 1);
  }
  std::ifstream in(name);
  std::string l1, l2, l3;
  std::getline(in, l1);
  std::getline(in, l2);
  // Exactly two lines show that the second call added to the file and did not replace it.
  EXPECT_FALSE(std::getline(in, l3));
  // Searching backwards from position 0 can match only at the start, so this is a test of the
  // line's beginning; the rest of the line is left open.
  EXPECT_EQ(l1.rfind(" Subinterval 1. Completed 50", 0), 0u) << l1;
  EXPECT_EQ(l2.rfind(" Subinterval 2. Completed 100", 0), 0u) << l2;
}
