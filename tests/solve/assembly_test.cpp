// Assembly of submatrix rows into the store, the right-hand sides of closure mode, the E2K spill
// file and bringing the nonzeros into memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

#include "cmdfile/kgdebg.h"
#include "harness.h"
#include "solve/nonzeros_into_memory.h"
#include "support/terminal_capture.h"

namespace {

using Entry = std::tuple<float, std::int32_t, std::int32_t>;

std::multiset<Entry> store_entries() {
  std::multiset<Entry> s;
  for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k)
    s.insert({kgmnz::EQCOEF(k), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
  return s;
}

// The reduced matrix of the harness, written out by hand: (value, row, LHS column).
const std::multiset<Entry> reduced = {{2.0f, 1, 1}, {1.0f, 1, 2}, {3.0f, 1, 3},
                                      {1.0f, 2, 3}, {1.0f, 3, 1}, {5.0f, 3, 2}};

class Assembly : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
    ovbas1::kgmnzworkfile = (dir_ / "ovxxx.w5k").string();
    e2wk[0] = harness::open_binary((dir_ / "run.e2k").string());
    e2wk[1] = 1;
  }
  void store(std::int32_t n) {
    std::string e;
    kgmnz::allmnz2('p', n, n, n, e);
    ASSERT_EQ(e, "");
    kgmnz::EQNZ = 0;
  }
  void into_memory() {
    std::string e;
    kgcmnz(1, false, false, 1, true, false, harness::nrow, 400, kgdebg::DEBG, e);
    ASSERT_EQ(e, "");
  }
};

TEST_F(Assembly, ClosureModeKeepsEndogenousColumnsAndFormsTheRightHandSides) {
  harness::set_tables(3);
  store(50);
  harness::Pass p;
  p.nmstsl = 3;
  std::string e;
  harness::submatrix(p, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(store_entries(), reduced);
  EXPECT_EQ(p.subnz, 6);
  EXPECT_EQ(p.nshock, 4);  // the zero in a shocked column never counts
  // Whole shock in the first column, subtotal j in column j+1.
  const float cum[3][3] = {{-1.0f, 0.0f, -1.0f}, {40.0f, 40.0f, 0.0f}, {6.0f, 10.0f, -4.0f}};
  const float calc2[3] = {0.5f, 4.0f, 3.0f}, calc3[3] = {50.0f, 400.0f, 300.0f};
  for (int r = 1; r <= 3; ++r) {
    for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(dvinc5::CUMCOL(r, j), cum[r - 1][j - 1]) << r << j;
    EXPECT_FLOAT_EQ(dvinc5::MSTSOL(r, 1, 2), calc2[r - 1]);
    EXPECT_FLOAT_EQ(dvinc5::MSTSOL(r, 1, 3), calc3[r - 1]);
  }
  EXPECT_FLOAT_EQ(dvinc5::MSTSOL(2, 2, 2), 4.0f);  // subtotal 1 holds column 2 only
  EXPECT_FLOAT_EQ(dvinc5::MSTSOL(1, 2, 2), 0.0f);
  EXPECT_FLOAT_EQ(dvinc5::MSTSOL(3, 3, 3), 200.0f);
}

TEST_F(Assembly, LaterCalculationsGetRightHandSidesOnlyInPassOneAndWhenTheyExist) {
  const struct {
    std::int32_t kstep, nmstsl;
    bool c2, c3;
  } cases[] = {{1, 1, false, false}, {1, 2, true, false}, {1, 3, true, true}, {2, 3, false, false}};
  for (const auto& c : cases) {
    harness::set_tables(3);
    store(50);
    harness::Pass p;
    p.kstep = c.kstep;
    p.nmstsl = c.nmstsl;
    std::string e;
    harness::submatrix(p, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(dvinc5::MSTSOL(2, 1, 2) != 0.0f, c.c2) << c.kstep << c.nmstsl;
    EXPECT_EQ(dvinc5::MSTSOL(2, 1, 3) != 0.0f, c.c3) << c.kstep << c.nmstsl;
    EXPECT_FLOAT_EQ(dvinc5::CUMCOL(2, 1), 40.0f);
  }
}

TEST_F(Assembly, FullModeAgreesWithClosureModeAfterMapping) {
  harness::set_tables(1);
  store(50);
  harness::Pass p;
  p.fmrhsc = false;
  p.strhs = true;
  p.ewkunit = harness::open_binary((dir_ / "run.ewk").string());
  std::string e;
  harness::submatrix(p, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgmnz::EQNZ, 11);
  EXPECT_EQ(p.nshock, 0);
  EXPECT_EQ(p.nrhsrec, 4);  // the nonzeros of the shocked columns
  EXPECT_EQ(dvinc5::CUMCOL(1, 1), 0.0f);
  std::multiset<Entry> mapped;
  float rhs[3] = {0, 0, 0};
  for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) {
    const std::int32_t c = kgmnz::EQCOL(k);
    if (dvinc5::SHENV(c, 1) == "n") mapped.insert({kgmnz::EQCOEF(k), kgmnz::EQROW(k), dvinc5::LHSMAP(c)});
    if (dvinc5::SHENV(c, 1) == "s") rhs[kgmnz::EQROW(k) - 1] += kgmnz::EQCOEF(k) * dvinc5::XSHOCK(c);
  }
  EXPECT_EQ(mapped, reduced);
  EXPECT_FLOAT_EQ(rhs[0], -1.0f);
  EXPECT_FLOAT_EQ(rhs[2], 6.0f);
  // The EWK records: value, row, global column, 12 bytes each within the record frame.
  std::string iomsg;
  platform::unit_close(p.ewkunit, false, iomsg);
  const std::string b = read_bytes((dir_ / "run.ewk").string());
  ASSERT_EQ(b.size(), 4u * 20u);
  float v;
  std::int32_t r, c;
  std::memcpy(&v, b.data() + 4, 4);
  std::memcpy(&r, b.data() + 8, 4);
  std::memcpy(&c, b.data() + 12, 4);
  EXPECT_EQ(std::make_tuple(v, r, c), std::make_tuple(0.5f, 1, 5));
}

TEST_F(Assembly, ZerosNewtonTermsAndEmptyLists) {
  harness::set_tables(1);
  store(50);
  harness::Pass p;
  p.kzc = true;
  p.newton = true;
  std::string e;
  harness::submatrix(p, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgmnz::EQNZ, 9);   // the zeros of the endogenous columns are kept
  EXPECT_EQ(p.nshock, 4);      // a zero shocked entry never contributes
  EXPECT_EQ(dvinc5::NEWTERR(1), 0.0f);  // lists of several entries record no Newton term
  // A one-entry list records it; an empty one changes nothing.
  std::vector<float> ent = {6.5f};
  std::vector<std::int32_t> icn = {1};
  for (std::int32_t n0 : {1, 0}) {
    std::int32_t n = n0;
    const std::int32_t before = kgmnz::EQNZ;
    kganz2(6, n, 2, ent, icn, kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, 0, 0,
           kgmnz::EQNZ, p.subnz, true, 6, dvinc5::XSHOCK, dvinc5::XSHOC2, dvinc5::XSHOC3,
           dvinc5::LHSMAP, dvinc5::SHENV, 3, dvinc5::CUMCOL, 3, 3, dvinc5::MSTSOL, 1, 1, p.nshock,
           false, false, 0, false, p.nrhsrec, 2, 2, true, 3, dvinc5::NEWTERR, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(kgmnz::EQNZ, before + n0);
  }
  EXPECT_EQ(dvinc5::NEWTERR(2), 6.5f);
}

TEST_F(Assembly, CountPastTheIntegerLimitFailsAndKeepsTheCounts) {
  for (bool fmrhsc : {true, false}) {
    harness::set_tables(1);
    store(4);
    kgmnz::EQNZ = 2147483646;
    harness::Pass p;
    p.fmrhsc = fmrhsc;
    p.subnz = 5;
    e2wk[1] = 0;
    std::string e;
    start();
    harness::submatrix(p, e);
    const auto lines = stop();
    EXPECT_EQ(e, "E-MMNZ too large");
    EXPECT_EQ(kgmnz::EQNZ, 2147483646);  // row 1 was refused whole
    EXPECT_EQ(p.subnz, 5);
    // The longer phrase wraps at the message width.
    const std::string want = fmrhsc
        ? "  %% It seems that there are more than 2147483647 nonzeros on the LHS."
        : " in the Equations Matrix.";
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << testing::PrintToString(lines);
  }
}

TEST_F(Assembly, SpilledNonzerosComeBackIntoMemory) {
  for (bool fmrhsc : {true, false}) {
    for (std::int32_t room : {50, 2, 1}) {
      harness::set_tables(1);
      kgmnz::EQROW.clear();
      kgmnz::EQCOEF.clear();
      kgmnz::EQCOL.clear();
      kgmnz::eqrow_allocated = kgmnz::eqcoef_allocated = kgmnz::eqcol_allocated = false;
      store(room);
      std::string iomsg;
      platform::unit_rewind(e2wk[0], iomsg);
      harness::Pass p;
      p.fmrhsc = fmrhsc;
      std::string e;
      harness::submatrix(p, e);
      ASSERT_EQ(e, "");
      into_memory();
      EXPECT_GE(kgmnz::MINMMNZ, 2 * kgmnz::EQNZ + harness::nrow);
      auto got = store_entries();
      if (fmrhsc) {
        EXPECT_EQ(got, reduced) << room;
      } else {
        EXPECT_EQ(got.size(), 11u) << room;
      }
      if (fmrhsc) {
        EXPECT_FLOAT_EQ(dvinc5::CUMCOL(3, 1), 6.0f);
      }
    }
  }
}

TEST_F(Assembly, SpillCountedOnlyWhenTheE2kSwitchIsOff) {
  harness::set_tables(1);
  store(2);
  e2wk[1] = 0;
  harness::Pass p;
  std::string e;
  harness::submatrix(p, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgmnz::EQNZ, 6);
  std::string iomsg;
  std::int64_t size = -1;
  platform::unit_size(e2wk[0], size, iomsg);
  EXPECT_EQ(size, 0);
}

TEST_F(Assembly, RoomEnoughLeavesTheStoreAndTheE2kFileAlone) {
  harness::set_tables(1);
  store(15);  // exactly 2*6+3
  harness::Pass p;
  std::string e;
  harness::submatrix(p, e);
  ASSERT_EQ(e, "");
  const auto before = store_entries();
  into_memory();
  EXPECT_EQ(kgmnz::MMNZ, 15);
  EXPECT_EQ(kgmnz::NUMNWALNZ, 0);
  EXPECT_EQ(store_entries(), before);
  std::string iomsg;
  std::int64_t size = -1;
  platform::unit_size(e2wk[0], size, iomsg);
  EXPECT_EQ(size, 0);
  // One short: grown through the E2K file, contents in their order.
  kgmnz::allmnz2('d', 14, 15, 15, e);
  harness::set_tables(1);
  kgmnz::EQNZ = 0;
  harness::submatrix(p, e);
  std::vector<Entry> order;
  for (std::int32_t k = 1; k <= 6; ++k) order.push_back({kgmnz::EQCOEF(k), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
  into_memory();
  EXPECT_EQ(kgmnz::NUMNWALNZ, 1);
  for (std::int32_t k = 1; k <= 6; ++k)
    EXPECT_EQ(order[static_cast<std::size_t>(k - 1)], Entry(kgmnz::EQCOEF(k), kgmnz::EQROW(k), kgmnz::EQCOL(k)));
}

TEST_F(Assembly, RequiredSizePastTheIntegerLimit) {
  kgmnz::EQNZ = 1073741824;
  std::string e;
  kgmnz::allmnz2('p', 4, 4, 4, e);
  kgmnz::EQNZ = 3;
  kgmnz::allmnz2('d', 2, 2, 2, e);
  kgmnz::EQNZ = 1073741824;
  // No E2K reading happens: the size check comes first.
  start();
  kgcmnz(1, false, false, 1, true, false, 3, 400, kgdebg::DEBG, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-integer overflow");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   %% Integer overflow while calculating MMNZUSE."),
            lines.end()) << testing::PrintToString(lines);
}

// An E2K file that refuses the store's records (open for reading only) or holds none of the
// spilled ones (empty): the report naming the unit and its file, then KGCMNZ, which made the
// write or read, with the error; with the nonzeros in memory (case B) the same for the write.
TEST_F(Assembly, E2kFailureEndsTheCallWithTheReport) {
  const std::string name = (dir_ / "run.e2k").string();
  struct Case {
    const char* what;
    std::int32_t room;      // 2: nonzeros spilled to the E2K file; 14: all in memory, one short of 2*6+3
    std::int32_t debg125;   // keep the nonzeros in memory in scratch arrays instead of the file
    bool readonly;          // else the file is emptied
    std::vector<std::string> report;  // "#" stands for the unit number
    std::string status;
  };
  const std::vector<std::string> write_report = {
      "  ", "   ** ERROR during write to unit number #.",
      "      (IOSTAT value is " + std::to_string(platform::iostat_not_allowed) + ".)", "  Is the disk full?", "  ",
      "  File is: " + name, "  ", "  ", " %% The following is the error message from the compiler's run-time:",
      " unit " + name + " is open for reading only", "  "};
  const std::vector<std::string> eof_report = {"  ", "   **STOP since end of file reached during",
                                               "     a read statement from unit number #.", "  File is: " + name,
                                               "  "};
  const Case cases[] = {
      {"spilled, store appended", 2, 0, true, write_report, "E-WRITE ERROR"},
      {"spilled, overflow read back", 2, 1, false, eof_report, "E--END OF FILE DURING READ"},
      {"in memory, store written", 14, 0, true, write_report, "E-WRITE ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::set_tables(1);
    store(c.room);
    kgmnz::EQNZ = 0;
    harness::Pass p;
    std::string e, iomsg;
    harness::submatrix(p, e);
    ASSERT_EQ(e, "");
    kgdebg::DEBG(125) = c.debg125;
    platform::unit_close(e2wk[0], !c.readonly, iomsg);
    if (c.readonly) {
      platform::OpenRequest rq;
      rq.name = name;
      rq.status = platform::FileStatus::old_file;
      rq.form = platform::FileForm::unformatted;
      rq.action = platform::FileAction::read;
      ASSERT_EQ(platform::unit_open(e2wk[0], rq, iomsg), 0) << iomsg;
    } else {
      e2wk[0] = harness::open_binary(name);
    }
    start();
    kgcmnz(1, false, false, 1, true, false, harness::nrow, 400, kgdebg::DEBG, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.status);
    std::vector<std::string> want;
    for (std::string l : c.report) {
      if (const auto at = l.find('#'); at != std::string::npos) l.replace(at, 1, std::to_string(e2wk[0]));
      want.push_back(l);
    }
    for (const std::string& l : {std::string("  "), std::string("   (ERROR RETURN FROM ROUTINE: KGCMNZ)"),
                                 "   (" + c.status + ")"})
      want.push_back(l);
    const auto shown = lines.size() < want.size() ? lines.size() : want.size();
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(shown), lines.end()), want);
    platform::unit_close(e2wk[0], true, iomsg);
    e2wk[0] = harness::open_binary(name);
    kgdebg::DEBG(125) = 0;
  }
}

}  // namespace
