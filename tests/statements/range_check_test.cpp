// Range records: when a test is due, and the no-fatal-failure flag by mode.
#include "sets_test_support.h"

#include "statements/range_check.h"

namespace {

// Exercises kgpcuv, which reads a range record, decides from the run state whether its test is
// due, and calls the value test through the hook kgpcuvio::kgcuv. The hook is pointed at a
// function that counts its calls in g_tests and reports a failure, so a skipped test can be told
// from one whose failure the mode forgives. Range records are written to a unit, the routine is
// run on them, and the flags, messages and error text are compared. Records that end too early
// must be reported without the hook being reached.
std::int32_t g_tests = 0;
// A test that always finds a failing value: the flags as a fatal failure leaves them.
void failing_test(std::string_view, std::string_view, std::string_view, std::int32_t, char,
                  const std::array<std::int32_t, 7>& sizes, std::span<const float>,
                  const std::array<std::int32_t, 7>&, std::int32_t& nofail, std::int32_t& rtsiok,
                  std::string&) {
  ++g_tests;
  // The first size has to arrive as 3, the size SetUp gives to set 1.
  EXPECT_EQ(sizes[0], 3);
  // Both flags drop to 0, so a nofail of 1 seen after a test was put back by kgpcuv.
  nofail = 0;
  rtsiok = 0;
}

class RangeCheckTest : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    tables(1);
    dvinc5::SSZ(1) = 3;
    std::string e;
    dvinc1::allcs(2, e);
    dvinc1::NUMCS = 2;
    dvinc1::CSNAM(1) = pad("VFA", 12);
    dvinc1::CSNAM(2) = pad("LEVEL", 12);
    dvinc1::CSRAVERAZ(1) = dvinc1::CSRAVERAZ(2) = "n";
    // The hook and the counter are global, so both are set again for every test.
    kgpcuvio::kgcuv = failing_test;
    g_tests = 0;
  }
  // The default name is in lower case while the table holds LEVEL, so these records also show that
  // the lookup ignores case.
  std::int32_t range_file(char when, const std::string& name = "level", bool nostart = false) {
    auxfix::Body b;
    b.tag().t(std::string(1, when)).t("GE", 2).t("0", 20).i(2).i(1).i(1).t(name, 12).l(nostart);
    return records({b}, "cv");
  }
};

TEST_F(RangeCheckTest, NoFatalFlagByMode) {
  // An 's' record is tested on step 1 only, and 'u' records are tested here on step 2. Mode 'n'
  // skips the test. After a failure, modes 'y', 'u' and 'b' leave nofail at 0, while 'w' and 'e'
  // set it back to 1.
  struct Case {
    char when, initmode, updmode;
    std::int32_t kstep;
    bool tested;
    std::int32_t nofail_after;
  } cases[] = {
      {'s', 'y', 'n', 1, true, 0},  {'s', 'w', 'n', 1, true, 1},  {'s', 'n', 'n', 1, false, 0},
      {'s', 'y', 'n', 2, false, 0}, {'u', 'n', 'u', 2, true, 0},  {'u', 'n', 'b', 2, true, 0},
      {'u', 'n', 'w', 2, true, 1},  {'u', 'n', 'e', 2, true, 1},  {'u', 'y', 'n', 2, false, 0},
  };
  const std::vector<float> values = {1.0f, 2.0f, 3.0f};
  for (const auto& c : cases) {
    const auto u = range_file(c.when);
    RangeRunState run;
    run.kstep = c.kstep;
    run.kmstsl = run.ksintloop = 1;
    run.initmode = c.initmode;
    run.updmode = c.updmode;
    // Starting both at 0 makes the skipped cases telling: rtsiok must be raised to 1, while nofail
    // stays as it was.
    std::int32_t nofail = 0, rtsiok = 0;
    g_tests = 0;
    std::string e;
    start();
    kgpcuv("kg", run, u, values, 1, nofail, rtsiok, e);
    const auto lines = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(g_tests, c.tested ? 1 : 0) << c.when << c.initmode << c.updmode << c.kstep;
    EXPECT_EQ(nofail, c.nofail_after) << c.when << c.initmode << c.updmode << c.kstep;
    if (!c.tested) {
      EXPECT_EQ(rtsiok, 1);
    }
    EXPECT_EQ(has_line(lines, "(Checking that values of 'level' are in the required range.)"),
              c.tested && c.when == 's');
    expect_after(u);
    close_unit(u);
  }
  // Automatic accuracy leaves the flag as the test left it.
  const auto u = range_file('u');
  RangeRunState run;
  // Update mode 'w' restored the flag to 1 in the table above. With automatic accuracy on, the 0
  // left by the failing test must survive.
  run.autoacc = true;
  run.updmode = 'w';
  std::int32_t nofail = 1, rtsiok = 1;
  std::string e;
  kgpcuv("kg", run, u, values, 1, nofail, rtsiok, e);
  EXPECT_EQ(nofail, 0);
}

TEST_F(RangeCheckTest, UnknownNameAndRecordChecks) {
  const std::vector<float> values = {1.0f, 2.0f, 3.0f};
  RangeRunState run;
  run.updmode = 'u';
  std::int32_t nofail = 1, rtsiok = 1;
  std::string e;
  auto u = range_file('u', "NOSUCH");
  start();
  kgpcuv("kg", run, u, values, 1, nofail, rtsiok, e);
  stop();
  // The name is quoted at its full width of 12, so NOSUCH is followed by six blanks.
  EXPECT_EQ(e, "E-Unknown coefficient NOSUCH      ");
  close_unit(u);
  e.clear();
  u = range_file('x');
  start();
  kgpcuv("kg", run, u, values, 1, nofail, rtsiok, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected WHEN");
  close_unit(u);
  e.clear();
  start();
  // Unit 0 has no record behind it; the caller code is refused without one.
  kgpcuv("xx", run, 0, values, 1, nofail, rtsiok, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected CALLER");
}

// Range records cut short: the failed read is reported under the range routine's own name.
TEST_F(RangeCheckTest, RecordsCutShortEndUnderTheRangeRoutine) {
  // Caller "kg" reads this head record before the range record, while "dv" goes straight to the
  // range record.
  const auto head = auxfix::Body().tag().t("cv", 2);
  auxfix::Body cut;
  // Stops after the first integer; the two further integers, the name and the flag that range_file
  // writes are left out.
  cut.tag().t("s").t("GE", 2).t("0", 20).i(2);
  struct Case {
    const char* what;
    std::string_view caller;
    std::vector<auxfix::Body> records;
    // A record that is absent altogether gives end of file, one that is too short gives a read
    // error.
    bool eof;
  } cases[] = {
      {"no head record", "kg", {}, true},
      {"a head record only", "kg", {head}, true},
      {"a range record cut short", "kg", {head, cut}, false},
      {"no range record after the caller's head", "dv", {}, true},
  };
  const std::vector<float> values = {1.0f, 2.0f, 3.0f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto u = bare(c.records);
    RangeRunState run;
    std::int32_t nofail = 0, rtsiok = 0;
    std::string e;
    start();
    kgpcuv(c.caller, run, u, values, 1, nofail, rtsiok, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.eof ? "E--END OF FILE DURING READ" : "E-Read error");
    EXPECT_EQ(lines, read_failure(u, c.eof, {"KGPCUV"}));
    EXPECT_EQ(g_tests, 0);
    close_unit(u);
  }
}

}  // namespace
