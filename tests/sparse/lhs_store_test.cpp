// The left-hand-side store: allocation tries, growth keeping the contents, the work file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/runcontrol.h"
#include "platform/system.h"
#include "solve/lhs_store.h"
#include "utilities/files.h"
#include "run_settings.h"

namespace fs = std::filesystem;

namespace {

class Store : public ::testing::Test {
 protected:
  fs::path dir;
  std::vector<std::int64_t> asked;  // bytes the gate was asked for, in order
  std::int64_t limit = -1;          // the gate refuses requests above this (-1: none)

  void SetUp() override {
    dir = fs::temp_directory_path() / ("lhs_store_" + std::to_string(platform::process_id()));
    fs::create_directories(dir);
    ovbas1::kgmnzworkfile = (dir / "ovxxx.w5k").string();
    reset_store();
    ovbas1::increasemmnzratema48 = "fast";
    ovbas1::compressma48a = "no ";
    kgmnz::NUMNWALNZ = kgmnz::NUMTRY1FAILS = kgmnz::NUMTRY2FAILS = 0;
    kgdebg::DEBG.fill(0);
    std::string e;
    sparse_test::start_run_settings(e);
    ASSERT_EQ(e, "");
    kgmnz::set_memory_gate([this](std::int64_t bytes) {
      asked.push_back(bytes);
      return limit < 0 || bytes <= limit;
    });
  }
  void TearDown() override {
    // The work file never outlives a call.
    for (auto& entry : fs::directory_iterator(dir))
      ADD_FAILURE() << "left behind: " << entry.path();
    fs::remove_all(dir);
  }
  // Back to no store at all.
  static void reset_store() {
    kgmnz::EQROW.clear();
    kgmnz::EQCOEF.clear();
    kgmnz::EQCOL.clear();
    kgmnz::eqrow_allocated = kgmnz::eqcoef_allocated = kgmnz::eqcol_allocated = false;
  }
  // A store holding a recognisable pattern.
  void fill_store(std::int32_t n1, std::int32_t n2, std::int32_t n3) {
    std::string e;
    kgmnz::allmnz2('p', n1, n2, n3, e);
    ASSERT_EQ(e, "");
    for (std::int32_t k = 1; k <= n2; ++k) kgmnz::EQCOEF(k) = 0.5f * static_cast<float>(k);
    for (std::int32_t k = 1; k <= n1; ++k) kgmnz::EQROW(k) = 3 * k;
    for (std::int32_t k = 1; k <= n3; ++k) kgmnz::EQCOL(k) = -7 * k;
  }
  void expect_pattern_kept(std::int32_t n1, std::int32_t n2, std::int32_t n3) {
    for (std::int32_t k = 1; k <= n2; ++k)
      ASSERT_EQ(kgmnz::EQCOEF(k), 0.5f * static_cast<float>(k)) << k;
    for (std::int32_t k = 1; k <= n1; ++k) ASSERT_EQ(kgmnz::EQROW(k), 3 * k) << k;
    for (std::int32_t k = 1; k <= n3; ++k) ASSERT_EQ(kgmnz::EQCOL(k), -7 * k) << k;
  }
  void expect_sizes(std::int32_t mmnz, std::int32_t mmnz1, std::int32_t mmnz2) {
    EXPECT_EQ(kgmnz::MMNZ, mmnz);
    EXPECT_EQ(kgmnz::MMNZ1, mmnz1);
    EXPECT_EQ(kgmnz::MMNZ2, mmnz2);
    EXPECT_EQ(kgmnz::EQROW.size(), mmnz);
    EXPECT_EQ(kgmnz::EQCOEF.size(), mmnz1);
    EXPECT_EQ(kgmnz::EQCOL.size(), mmnz2);
    EXPECT_EQ(kgmnz::MMNZ48, std::min(mmnz, mmnz1));
    EXPECT_EQ(kgmnz::MINMMNZ, std::min({mmnz, mmnz1, mmnz2}));
  }
  // Entries a grown array got, from the bytes of the gate's requests of one element type.
  static std::int64_t entries(std::int64_t bytes) { return bytes / 4; }
};

TEST_F(Store, AllocationActions) {
  struct Case {
    char action;
    std::int32_t n1, n2, n3;
    std::int64_t limit;
    std::int32_t mmnz, mmnz1, mmnz2;
  };
  const Case cases[] = {
      {'e', 100, 200, 300, -1, 110, 220, 330},       // first try fits: 1.1 times
      {'e', 1000, 1000, 1000, 4 * 1150, 1050, 1050, 1050},  // 1.2 refused, 1.1 fits: 1.05
      {'e', 1000, 1000, 1000, 4 * 1000, 1000, 1000, 1000},  // only the exact sizes fit
      {'d', 100, 200, 300, -1, 100, 200, 300},
      {'p', 100, 200, 300, -1, 100, 200, 300},
      {'d', 0, 5, -3, -1, 0, 5, 0},  // sizes of 0 or less give empty arrays
  };
  for (const Case& c : cases) {
    std::string e;
    limit = -1;
    reset_store();
    if (c.action != 'p') {
      kgmnz::allmnz2('p', 10, 10, 10, e);
      ASSERT_EQ(e, "");
    }
    limit = c.limit;
    kgmnz::allmnz2(c.action, c.n1, c.n2, c.n3, e);
    EXPECT_EQ(e, "") << c.action << c.n1;
    expect_sizes(c.mmnz, c.mmnz1, c.mmnz2);
    for (std::int64_t k = 1; k <= kgmnz::EQCOEF.size(); ++k)
      ASSERT_EQ(kgmnz::EQCOEF(k), -246.123f);
  }
}

TEST_F(Store, AllocationRefusals) {
  std::string e;
  kgmnz::allmnz2('p', 20, 10, 10, e);
  EXPECT_EQ(e, "E-MMNZ/MMNZ1 problem");
  e.clear();
  kgmnz::allmnz2('x', 1, 1, 1, e);
  EXPECT_EQ(e, "E-Unexpected ACTION");
  e.clear();
  // Re-allocation of a store that was never allocated.
  kgmnz::allmnz2('d', 1, 1, 1, e);
  EXPECT_EQ(e, "E-Deallocation error");
  // Nothing fits: the checks stop the allocation before it is made, and the last try reports.
  e.clear();
  kgmnz::allmnz2('p', 5, 5, 5, e);
  ASSERT_EQ(e, "");
  limit = 0;
  asked.clear();
  kgmnz::allmnz2('e', 1900000000, 1900000000, 1900000000, e);
  EXPECT_EQ(e, "E-Insufficient memory");
  // 1.2 times the sizes leaves the integer range and is skipped; 1.1, 1.05 and 1 are asked for.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(entries(asked[0]), 2090000000LL);
  EXPECT_EQ(entries(asked[1]), 1994999936LL);  // 1.05 * 1.9e9 in single precision
  EXPECT_EQ(entries(asked[2]), 1900000000LL);
}

TEST_F(Store, DefaultGateRefusesMoreThanTheMachineHas) {
  const std::int64_t avail = platform::available_memory_bytes();
  ASSERT_GT(avail, 0);
  EXPECT_TRUE(kgmnz::default_memory_gate(1 << 20));
  EXPECT_FALSE(kgmnz::default_memory_gate(avail));
  EXPECT_FALSE(kgmnz::default_memory_gate(avail + (1LL << 30)));
  // With the default gate a store larger than the machine is refused, not overcommitted.
  kgmnz::set_memory_gate({});
  const std::int64_t n = std::min<std::int64_t>(avail / 4 + 1000, INT32_MAX);
  if (n * 4 > avail) {
    std::string e;
    kgmnz::allmnz2('p', static_cast<std::int32_t>(n), static_cast<std::int32_t>(n), 1, e);
    EXPECT_EQ(e, "E-Insufficient memory");
  }
}

TEST_F(Store, GrowthSizesByRate) {
  struct Case {
    const char* rate;
    std::int32_t withfactors;
    std::int64_t limit;  // bytes
    std::int32_t expect;
    std::int32_t fails1, fails2;
  };
  const Case cases[] = {
      {"fast", 1, -1, 1250, 0, 0},
      {"veryfast", 1, -1, 1500, 0, 0},
      {"medium", 1, -1, 1100, 0, 0},
      {"slow", 1, -1, 1000, 0, 0},
      {"fast", 0, -1, 1000, 0, 0},
      // 1.2 and 1.1 refused, 1.05 fits: keeps (1 + 1.05) / 2.
      {"medium", 1, 4 * 1060, 1025, 1, 1},
      // Every first-series try refused: a new series 1.0333, 1.0167, 1 from the failed 1.05.
      {"medium", 1, 4 * 1020, 1008, 2, 1},
  };
  for (const Case& c : cases) {
    kgmnz::NUMNWALNZ = kgmnz::NUMTRY1FAILS = kgmnz::NUMTRY2FAILS = 0;
    limit = -1;
    fill_store(900, 900, 900);
    ovbas1::increasemmnzratema48 = c.rate;
    limit = c.limit;
    std::string e;
    std::int32_t cn = -1;
    kgmnz::kgsvramnz("KGSIM3", "3", c.withfactors, 1000, cn, e);
    ASSERT_EQ(e, "") << c.rate;
    EXPECT_EQ(cn, 0);
    expect_sizes(c.expect, c.expect, c.expect);
    expect_pattern_kept(900, 900, 900);
    for (std::int32_t k = 901; k <= c.expect; ++k) ASSERT_EQ(kgmnz::EQCOEF(k), -123.123f);
    EXPECT_EQ(kgmnz::NUMNWALNZ, 1) << c.rate;
    EXPECT_EQ(kgmnz::NUMTRY1FAILS, c.fails1) << c.rate;
    EXPECT_EQ(kgmnz::NUMTRY2FAILS, c.fails2) << c.rate;
    limit = -1;
  }
}

TEST_F(Store, GrowthOfSomeArraysOnly) {
  // EQCOEF lies between the minimum and the first try: it still grows, never shrinks.
  fill_store(900, 1100, 900);
  std::string e;
  std::int32_t cn = 0;
  kgmnz::kgsvramnz("KGSIM", "3", 1, 1000, cn, e);
  ASSERT_EQ(e, "");
  expect_sizes(1250, 1250, 1250);
  expect_pattern_kept(900, 1100, 900);
}

TEST_F(Store, GrowthFrLeavesColumnsAlone) {
  fill_store(500, 600, 700);
  std::string e;
  std::int32_t cn = 0;
  kgmnz::kgsvramnz("ma48bg", "fr", 0, 800, cn, e);
  ASSERT_EQ(e, "");
  expect_sizes(800, 800, 700);
  expect_pattern_kept(500, 600, 700);
}

TEST_F(Store, GrowthArgumentErrors) {
  struct Case {
    const char* which;
    std::int32_t newmin;
    const char* err;
  };
  const Case cases[] = {{"x", 2000, "E-Unexpected DOWHICH: x"},
                        {"3", 0, "E-Negative NewMinValue"},
                        {"3", 100, "E-NewMinValue not bigger than TESTVAL"},
                        {"fr", 150, "E-NewMinValue not bigger than TESTVAL"}};
  for (const Case& c : cases) {
    fill_store(200, 200, 100);
    std::string e;
    std::int32_t cn = 0;
    kgmnz::kgsvramnz("KGSIM", c.which, 1, c.newmin, cn, e);
    EXPECT_EQ(e, c.err);
    expect_sizes(200, 200, 100);
  }
}

TEST_F(Store, NearTheIntegerLimit) {
  // The rate is lowered for the rest of the run; the exact try is then refused by the gate.
  struct Case {
    const char* rate;
    std::int32_t newmin;
    const char* after;
  };
  const Case cases[] = {{"medium", 1800000000, "slow"},
                        {"veryfast", 1650000000, "medium"},
                        {"fast", 1000, "fast"}};
  for (const Case& c : cases) {
    limit = -1;
    fill_store(10, 10, 10);
    ovbas1::increasemmnzratema48 = c.rate;
    limit = 4 * 2000;
    std::string e;
    std::int32_t cn = 0;
    kgmnz::kgsvramnz("KGSIM3", "3", 1, c.newmin, cn, e);
    EXPECT_EQ(ovbas1::increasemmnzratema48, c.after);
    if (c.newmin > 2000) {
      EXPECT_EQ(e, "E-Insufficient memory");
    } else {
      EXPECT_EQ(e, "");
    }
    limit = -1;
  }
  // 1.5 times leaves the integer range although 1.3 times stays below the bound.
  fill_store(10, 10, 10);
  ovbas1::increasemmnzratema48 = "veryfast";
  std::string e;
  std::int32_t cn = 0;
  asked.clear();
  kgmnz::kgsvramnz("KGSIM3", "3", 1, 1500000000, cn, e);
  EXPECT_EQ(e, "E-Bad TryValue");
  EXPECT_TRUE(asked.empty());
}

TEST_F(Store, AnalyseTurnsCompressionOnInstead) {
  // After more than three growths the analyse is told to compress; the sizes stay.
  fill_store(100, 100, 100);
  kgmnz::NUMNWALNZ = 4;
  ovbas1::compressma48a = "no ";
  std::string e;
  std::int32_t cn = 0;
  kgmnz::kgsvramnz("ma48ag", "3", 1, 200, cn, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(cn, 1);
  EXPECT_EQ(ovbas1::compressma48a, "yes");
  expect_sizes(100, 100, 100);
  // Once compressing, it grows as usual.
  kgmnz::kgsvramnz("ma48ag", "3", 0, 200, cn, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(cn, 0);
  expect_sizes(200, 200, 200);
  expect_pattern_kept(100, 100, 100);
  // Not for other callers, and not with DEBG(138).
  for (int debug138 : {0, 1}) {
    fill_store(100, 100, 100);
    ovbas1::compressma48a = "no ";
    kgdebg::DEBG(138) = debug138;
    kgmnz::kgsvramnz(debug138 ? "ma48ag" : "KGSIM3", "3", 0, 300, cn, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(cn, 0);
    EXPECT_EQ(ovbas1::compressma48a, "no ");
    expect_sizes(300, 300, 300);
  }
}

TEST_F(Store, AnalyseCompressesWhenMemoryRunsOut) {
  fill_store(100, 100, 100);
  ovbas1::compressma48a = "no ";
  limit = 4 * 150;
  std::string e;
  std::int32_t cn = 0;
  kgmnz::kgsvramnz("ma48ag", "3", 1, 200, cn, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(cn, 1);
  EXPECT_EQ(ovbas1::compressma48a, "yes");
  expect_sizes(100, 100, 100);
  expect_pattern_kept(100, 100, 100);
  EXPECT_EQ(kgmnz::NUMNWALNZ, 0);
  // Any other caller gets the memory error.
  ovbas1::compressma48a = "no ";
  kgmnz::kgsvramnz("ma48bg", "fr", 1, 200, cn, e);
  EXPECT_EQ(e, "E-Insufficient memory");
}

TEST_F(Store, ColumnsCutBack) {
  fill_store(50, 60, 70);
  std::string e;
  kgmnz::kgsvraeqcol(40, e);
  ASSERT_EQ(e, "");
  expect_sizes(50, 60, 40);
  expect_pattern_kept(50, 60, 40);
  kgmnz::kgsvraeqcol(40, e);
  ASSERT_EQ(e, "");
  expect_pattern_kept(50, 60, 40);
  kgmnz::kgsvraeqcol(41, e);
  EXPECT_EQ(e, "E-NewValue,DimOrig problem");
  expect_sizes(50, 60, 40);
}

TEST_F(Store, GrowthByIncrements) {
  fill_store(50, 60, 70);
  std::string e;
  kgmnz::kgsvramnzxx(5, 0, 30, e);
  ASSERT_EQ(e, "");
  expect_sizes(50, 65, 100);
  expect_pattern_kept(50, 60, 70);
}

TEST_F(Store, WorkFileNameIsPerProcessAndLeftoversDoNotHurt) {
  const std::string name = kgmnz::workfile_name();
  EXPECT_EQ(fs::path(name).parent_path(), dir);
  EXPECT_NE(name.find(std::to_string(platform::process_id())), std::string::npos);
  EXPECT_NE(name, ovbas1::kgmnzworkfile);
  // A stale file from a crashed run under the same name.
  { std::ofstream(name) << "stale"; }
  fill_store(10, 10, 10);
  std::string e;
  std::int32_t cn = 0;
  kgmnz::kgsvramnz("KGSIM", "3", 0, 20, cn, e);
  ASSERT_EQ(e, "");
  expect_pattern_kept(10, 10, 10);
  EXPECT_FALSE(fs::exists(name));
}

TEST_F(Store, UnopenableWorkFileIsAnError) {
  ovbas1::kgmnzworkfile = (dir / "missing" / "ovxxx.w5k").string();
  fill_store(10, 10, 10);
  std::string e;
  std::int32_t cn = 0;
  kgmnz::kgsvramnz("KGSIM", "3", 0, 20, cn, e);
  EXPECT_EQ(e, "E-Unable to open work file");
  expect_sizes(10, 10, 10);
}

}  // namespace
