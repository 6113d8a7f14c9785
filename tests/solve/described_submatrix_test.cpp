// Submatrices computed from their description: the harness matrix described as a coefficient
// gives the entries and right-hand sides of the generated-code path.
#include <gtest/gtest.h>

#include <set>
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
  std::string run(bool compute, char smnd, bool fullmode) {
    std::string e;
    std::int32_t nrhs = 0;
    kgcsm2("kg", compute, unit, 0, ssz, 0, 0, 0, 1000, 0, 1, smnd, false, 0, 0, true, 0, 0, 0, 0, 0,
           kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ, 0, 0,
           {3, 6, 1, 1, 1, 1, 1}, coef, false, false, false, 1, fullmode, 3, dvinc5::CUMCOL, 3, 3,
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

}  // namespace
