// Submatrices computed from their description: the harness matrix described as a coefficient
// gives the entries and right-hand sides of the generated-code path.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <span>
#include <string>
#include <vector>
#include <tuple>

#include "cmdfile/kgdebg.h"
#include "harness.h"
#include "platform/records.h"
#include "solve/described_submatrix.h"
#include "support/terminal_capture.h"

namespace {

using Entry = std::tuple<float, std::int32_t, std::int32_t>;

std::multiset<Entry> entries() {
  std::multiset<Entry> s;
  for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) s.insert({kgmnz::EQCOEF(k), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
  return s;
}

class Described : public MessageTest {
 protected:
  TableArray<std::int32_t> ssz;
  std::vector<float> coef;
  std::int32_t unit = 0;
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
    std::string e;
    kgmnz::allmnz2('p', 50, 50, 50, e);
    ssz.adopt({3, 6}, {2});  // set 1: the equation's, set 2: the variable's
    for (int j = 0; j < harness::ncol; ++j)
      for (int i = 0; i < harness::nrow; ++i) coef.push_back(harness::A[i][j]);
  }
  // One kind record and one description record: sign, kind, constant; one equation loop over
  // set 1 and one further loop over set 2; the variable indexed by loop 2, the coefficient by
  // loops 1 and 2.
  void write(const std::string& sign, const std::string& kind, const std::string& constant) {
    std::string iomsg;
    platform::RecordWriter k;
    k.put_text("SUBM", 4);
    k.put_text("sf", 2);
    platform::unit_write_record(unit, k.bytes(), iomsg);
    platform::RecordWriter d;
    d.put_text("SUBM", 4);
    d.put_text(sign, 1);
    d.put_text(kind, 2);
    d.put_i32(static_cast<std::int32_t>(constant.size()));
    d.put_text(constant, 20);
    d.put_text("", 20);
    for (std::int32_t v : {1, 1, 2, 1, 2, 7}) d.put_i32(v);  // NA NB NALL sets, variable 7
    d.put_text("x", 15);
    for (std::int32_t v : {1, 2, 2}) d.put_i32(v);           // NV, source loop 2, set 2
    for (std::int32_t v : {2, 1, 2, 1, 2}) d.put_i32(v);     // NC, sources, sets
    platform::unit_write_record(unit, d.bytes(), iomsg);
  }
  // The same record with the numbers that address the tables given: the two loop sets, the
  // variable's index source and set, and the coefficient's two index sources.
  void write_numbers(const std::array<std::int32_t, 2>& loops, std::int32_t vsrc, std::int32_t vset,
                     const std::array<std::int32_t, 2>& csrc) {
    std::string iomsg;
    platform::RecordWriter k;
    k.put_text("SUBM", 4);
    k.put_text("sf", 2);
    platform::unit_write_record(unit, k.bytes(), iomsg);
    platform::RecordWriter d;
    d.put_text("SUBM", 4);
    d.put_text("+", 1);
    d.put_text("cf", 2);
    d.put_i32(0);
    d.put_text("", 20);
    d.put_text("", 20);
    for (std::int32_t v : {1, 1, 2, loops[0], loops[1], 7}) d.put_i32(v);
    d.put_text("x", 15);
    for (std::int32_t v : {1, vsrc, vset, 2, csrc[0], csrc[1], 1, 2}) d.put_i32(v);
    platform::unit_write_record(unit, d.bytes(), iomsg);
  }
  std::string run(bool compute, char smnd, bool fullmode, std::span<const float> values = {}) {
    std::string e;
    std::int32_t nrhs = 0;
    kgcsm2("kg", compute, unit, 0, ssz, 0, 0, 0, 1000, 0, 1, smnd, false, 0, 0, true, 0, 0, 0, 0, 0,
           kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ, 0, 0,
           {3, 6, 1, 1, 1, 1, 1}, values.empty() ? std::span<const float>(coef) : values, false, false, false, 1,
           fullmode, 3, dvinc5::CUMCOL, 3, 3,
           dvinc5::MSTSOL, 1, 6, dvinc5::SHENV, dvinc5::LHSMAP, dvinc5::XSHOCK, dvinc5::XSHOC2,
           dvinc5::XSHOC3, false, nrhs, 2, 2, false, 3, dvinc5::NEWTERR, 0, e);
    return e;
  }
};

TEST_F(Described, CoefficientTimesVariableMatchesTheGeneratedPath) {
  for (bool fullmode : {false, true}) {
    harness::set_tables(1);
    std::string e;
    kgmnz::EQNZ = 0;
    harness::Pass p;
    p.fmrhsc = !fullmode;
    harness::submatrix(p, e);
    ASSERT_EQ(e, "");
    const auto want = entries();
    std::vector<float> cum(dvinc5::CUMCOL.storage());
    harness::set_tables(1);
    kgmnz::EQNZ = 0;
    unit = harness::open_binary((dir_ / (fullmode ? "full.stt" : "closure.stt")).string());
    write("+", "cf", "");
    std::string iomsg;
    platform::unit_rewind(unit, iomsg);
    ASSERT_EQ(run(true, 'y', fullmode), "");
    EXPECT_EQ(entries(), want) << fullmode;
    EXPECT_EQ(dvinc5::CUMCOL.storage(), cum) << fullmode;
  }
}

TEST_F(Described, RecordsAreReadEvenWhenNothingIsComputed) {
  harness::set_tables(1);
  kgmnz::EQNZ = 0;
  unit = harness::open_binary((dir_ / "group.stt").string());
  write("+", "cf", "");
  write("+", "cf", "");
  write("-", "ct", "0");
  write("-", "ct", "2.5");
  std::string iomsg;
  platform::unit_rewind(unit, iomsg);
  ASSERT_EQ(run(false, 'y', false), "");
  ASSERT_EQ(run(true, 'n', false), "");
  EXPECT_EQ(kgmnz::EQNZ, 0);
  ASSERT_EQ(run(true, 'y', false), "");  // the constant 0 adds nothing
  EXPECT_EQ(kgmnz::EQNZ, 0);
  ASSERT_EQ(run(true, 'y', false), "");  // -2.5 for each row and endogenous column
  EXPECT_EQ(kgmnz::EQNZ, 9);
  EXPECT_EQ(kgmnz::EQCOEF(1), -2.5f);
  EXPECT_FLOAT_EQ(dvinc5::CUMCOL(1, 1), -2.5f * (10.0f - 2.0f));
  EXPECT_EQ(run(true, 'y', false), "E--END OF FILE DURING READ");
}

// A damaged description: every set number, loop number and coefficient position is checked
// before it addresses a table, and the record is refused as the description checks refuse one
// (an internal error under KGCSM2), where it read outside the set sizes, the variable's columns
// or the coefficient's values before.
TEST_F(Described, DamagedNumbersAreRefusedBeforeTheyAddressATable) {
  struct Case {
    const char* what;
    std::array<std::int32_t, 2> loops;
    std::int32_t vsrc, vset;
    std::array<std::int32_t, 2> csrc;
    std::size_t values;  // how many coefficient values there are (0: all)
    const char* error;
  };
  const Case cases[] = {
      {"a loop set beyond the sets", {1, 3}, 2, 2, {1, 2}, 0, "E-Unexpected loop set in sf record"},
      {"a loop set of 0", {0, 2}, 2, 2, {1, 2}, 0, "E-Unexpected loop set in sf record"},
      {"a damaged loop set", {1, -1389996445}, 2, 2, {1, 2}, 0, "E-Unexpected loop set in sf record"},
      {"an index set beyond the sets", {1, 2}, 2, 1048576, {1, 2}, 0, "E-Unexpected variable index set in sf record"},
      {"a loop number beyond NALL", {1, 2}, 3, 2, {1, 2}, 0, "E-Unexpected variable index in sf record"},
      {"a loop number of 0", {1, 2}, 0, 2, {1, 2}, 0, "E-Unexpected variable index in sf record"},
      {"a fixed element beyond its set", {1, 2}, -7, 2, {1, 2}, 0, "E-Unexpected variable index in sf record"},
      {"a variable index beyond its set", {1, 2}, 2, 1, {1, 2}, 0, "E-Unexpected variable index in sf record"},
      {"a coefficient loop beyond NALL", {1, 2}, 2, 2, {1, 2147483647}, 0, "E-Unexpected coefficient index in sf record"},
      {"a coefficient element beyond its size", {1, 2}, 2, 2, {1, -1073741824}, 0,
       "E-Unexpected coefficient index in sf record"},
      {"fewer coefficient values than its sizes", {1, 2}, 2, 2, {1, 2}, 5, "E-Unexpected coefficient offset in sf record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool fullmode : {false, true}) {
      harness::set_tables(1);
      kgmnz::EQNZ = 0;
      unit = harness::open_binary((dir_ / (std::string(fullmode ? "f" : "c") + ".stt")).string());
      write_numbers(c.loops, c.vsrc, c.vset, c.csrc);
      std::string iomsg;
      platform::unit_rewind(unit, iomsg);
      const std::vector<float> few(coef.begin(), coef.begin() + static_cast<std::ptrdiff_t>(c.values));
      start();
      const std::string e = run(true, 'y', fullmode, c.values == 0 ? std::span<const float>() : std::span<const float>(few));
      std::string lines;
      for (const std::string& l : stop()) lines += l + "\n";
      EXPECT_EQ(e.substr(0, e.find_last_not_of(' ') + 1), c.error);
      EXPECT_NE(lines.find("internal program error"), std::string::npos) << lines;
      EXPECT_NE(lines.find("KGCSM2"), std::string::npos) << lines;
      close_unit(unit);
    }
  }
}

}  // namespace
