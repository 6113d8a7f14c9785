// Range tests of coefficient values: relations, counting and reporting by kind, warning mode,
// automatic accuracy, and the end-of-run summary.
#include <limits>

#include "cmdfile/kgdebg.h"
#include "cmdfile/solution_method.h"
#include "multistep/multistep_state.h"
#include "multistep/range_tests.h"
#include "multistep_support.h"
#include "tables/coefficient_tables.h"

using namespace mstest;

namespace {

// Built first in each test: it registers SHR as the one coefficient and calls kgirwa. The warning
// counts are kept outside the tests, so the exact totals expected below hold only if they start
// from zero.
struct Coef {
  Coef() {
    dvinc1::CSNAM.adopt({pad("SHR", 12)}, {1});
    dvinc1::CSNIND.adopt({0}, {1});
    dvinc1::CSSTNP.adopt({1}, {1});
    std::string e;
    kgirwa(e);
  }
};

std::span<const std::int32_t> debg() {
  return {kgdebg::DEBG.data(), static_cast<std::size_t>(kgdebg::NDEBG)};
}

// The starting values are markers. A usable of -1 after the call means no verdict on redoing was
// given, and an inrange of 1 means a failure did not ask for the run to stop.
struct Outcome {
  std::string err, out;
  std::int32_t inrange = 1, usable = -1;
};

// Runs kgcuv on v as a one-dimensional coefficient, so the first extent and the first count are
// both the length of v and the rest are 1. The minimum subinterval length is fixed at 0.1; only
// sublen and minsfl vary between callers.
Outcome test(const std::string& rel, const std::string& bound, char kind, std::vector<float> v,
             double sublen = 0.5, char minsfl = 's') {
  Outcome o;
  const std::array<std::int32_t, 6> ext = {static_cast<std::int32_t>(v.size()), 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 7> cnt = {ext[0], 1, 1, 1, 1, 1, 1};
  testing::internal::CaptureStdout();
  kgcuv(rel, pad(bound, 20), pad("SHR", 12), 1, kind, ext, v, cnt, debg(), sublen, 0.1f, minsfl,
        o.inrange, o.usable, o.err);
  o.out = testing::internal::GetCapturedStdout();
  return o;
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

}  // namespace

// A value fails when the opposite comparison is true, not when the relation is false. That is why
// NaN passes both GE and LT, and -0.0 passes GE 0. There is no tolerance either: -1e-30 already
// fails GE 0.
TEST(RangeTests, Relations) {
  Coef c;
  kgrcw2 = "ww";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::string rel, bound;
    float v;
    bool fails;
  };
  const Case cases[] = {
      {"GE", "0", -0.0f, false}, {"GE", "0", nan, false}, {"GE", "0", -1e-30f, true},
      {"GT", "0", 0.0f, true},   {"GT", "0", 1e-30f, false}, {"LE", "1", 1.5f, true},
      {"LE", "1.0", 1.0f, false}, {"LT", "1", 1.0f, true},  {"LT", "1", nan, false},
  };
  for (const Case& k : cases) {
    const Outcome o = test(k.rel, k.bound, 's', {k.v});
    EXPECT_EQ(o.err, k.fails ? "W-Initial value out of range" : "") << k.rel << " " << k.v;
    EXPECT_EQ(o.usable, k.fails ? -1 : 1);
  }
  EXPECT_EQ(test("EQ", "0", 's', {1.0f}).err, "E-Unexpected OP:EQ");
  EXPECT_EQ(test("GE", "zero", 's', {1.0f}).err, "E-Not a real");
}

TEST(RangeTests, CountingAndReportingByKind) {
  Coef c;
  kgrcw2 = "yb";
  Outcome o = test("GE", "0", 's', {-1, -2, -3, -4, -5, -6});
  // All six failures are counted although only five are printed, so the count must not be taken
  // from the number of messages.
  EXPECT_EQ(kgrcw1_initcount(), 6);
  EXPECT_EQ(count(o.out, "Test that initial values of SHR GE 0 fails since"), 5u);
  EXPECT_EQ(count(o.out, "   SHR="), 5u);  // each with its value ...
  EXPECT_EQ(o.err, "W-Initial value out of range");
  EXPECT_EQ(o.inrange, 0);  // ... and the run is to stop
  o = test("GE", "0", 'u', {-1, 2, -3, -4});
  // Three of the four values fail, but checking ends at the first failure, so the count rises by
  // one only.
  EXPECT_EQ(kgrcw1_updcount(), 1);
  EXPECT_EQ(count(o.out, "Test that updated values of SHR GE 0 fails since"), 1u);
  EXPECT_EQ(o.err, "W-Updated value out of range");
  kgdebg::DEBG(76) = 1;
  o = test("GE", "0", 'u', {-1, 2, -3, -4});
  // With debug option 76 on, the scan goes through the whole array: its three failures are added
  // to the one already counted, giving 4.
  EXPECT_EQ(kgrcw1_updcount(), 4);
  EXPECT_EQ(count(o.out, "Test that updated values"), 3u);
  kgdebg::DEBG(76) = 0;
  // Extrapolated values in warning mode: the flag stays as it was.
  kgrcw2 = "yu";
  o = test("LT", "1", 'e', {2});
  EXPECT_EQ(o.inrange, 1);
  EXPECT_EQ(o.err, "W-Extrapolated value out of range");
  testing::internal::CaptureStdout();
  std::string e;
  kgerwa(e);
  const std::string out = testing::internal::GetCapturedStdout();
  // The total adds up the earlier calls: 6 initial, 4 updated and 1 extrapolated make 11.
  EXPECT_NE(out.find("There have been 11 range-check warnings."), std::string::npos) << out;
  EXPECT_NE(out.find("file to see the first few of each type of these warnings.]"),
            std::string::npos);
  EXPECT_NE(out.find(" Initial Updated Extrapolated"), std::string::npos) << out;
}

TEST(RangeTests, AutomaticAccuracyRedoesOrContinues) {
  Coef c;
  kgrcw2 = "yb";
  AUTAC0() = 1;
  // The length equals the minimum and minsfl is 'c', so the failing value is accepted: usable is 1
  // while inrange still records the failure. With 's' at the same length, the next call asks for a
  // redo instead.
  Outcome o = test("GE", "0", 'u', {-1}, 0.1, 'c');
  EXPECT_EQ(o.usable, 1);
  EXPECT_EQ(o.inrange, 0);
  EXPECT_NE(o.out.find("(But continuing since subinterval length is minimum.)"), std::string::npos);
  EXPECT_EQ(o.out.find("Redoing"), std::string::npos);
  EXPECT_EQ(o.err, "");
  o = test("GE", "0", 'u', {-1}, 0.1, 's');
  EXPECT_EQ(o.usable, 0);
  EXPECT_NE(o.out.find(" Redoing this subinterval."), std::string::npos);
  o = test("GE", "0", 'e', {-1}, 0.5, 'c');
  EXPECT_EQ(o.usable, 0);
  EXPECT_NE(o.out.find(" (Will redo this subinterval.)"), std::string::npos);
  // Under automatic accuracy every failing initial value is reported.
  o = test("GE", "0", 's', {-1, -1, -1, -1, -1, -1, -1});
  // Seven messages, against the limit of five that holds without automatic accuracy.
  EXPECT_EQ(count(o.out, "Test that initial values"), 7u);
  EXPECT_EQ(o.err, "");
  // Nothing to test: usable.
  Outcome none;
  const std::array<std::int32_t, 6> ext = {0, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 7> cnt = {0, 1, 1, 1, 1, 1, 1};
  std::vector<float> v;
  kgcuv("GE", "0", "SHR", 1, 'u', ext, v, cnt, debg(), 0.5, 0.1f, 's', none.inrange, none.usable,
        none.err);
  EXPECT_EQ(none.usable, 1);
}

TEST(RangeTests, SummaryOfExtrapolatedFailuresOnly) {
  Coef c;
  std::string e;
  testing::internal::CaptureStdout();
  kgerwa(e);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The accessor returns a reference, so the count can be set without running a check. With only
  // this count nonzero, the list of kinds must hold just the one name.
  kgrcw1_extcount() = 2;
  testing::internal::CaptureStdout();
  kgerwa(e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("types of values:\n  Extrapolated\n"), std::string::npos) << out;
}
