// The generated routines of formulas introduced during condensation, run on a small model
// (tests/fixtures/condensation/condensed.model) with hand-set tables and arrays: values worked
// by hand, the sign of a zero after a negated sum, the statement switch, the echo, the records of
// the Auxiliary Statement file each routine steps over, and failures on the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "condensed_condensation.h"
#include "condensed_storage.h"
#include "headerarray/finding.h"
#include "headerarray/sizes_skipping.h"
#include "messages/arithmetic.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "statements/arith_report.h"
#include "support/ordinary_run.h"
#include "support/table_values.h"
#include "support/terminal_capture.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

using condensed_storage::values;

// Coefficient numbers of the fixture.
enum : int { A = 1, B, G, V, S, Q, W, X, Y, K1, K2, K3, K4, K5, K6, K7, K8 };

std::uint32_t bits(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, 4);
  return b;
}

using Group = program_groups::StatementGroup;

class Condensed : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    sizes(2, 2, 1, 3, 4);
    // Maps: M into T (1 -> 2), T into P (1 -> 3, 2 -> 1), P into N (1 -> 4, 2 -> 2, 3 -> 1).
    dvinc5::MMNSS = dvinc5::NUMSS = 3;
    test_support::fill(dvinc5::SSMPST, std::vector<std::int32_t>{1, 2, 4});
    dvinc6::DSSMP = 6;
    test_support::fill(dvinc6::SSMP, std::vector<std::int32_t>{2, 3, 1, 4, 2, 1});
    test_support::fill(dvinc5::DOIG, std::vector<std::string>(25, "y"));
    dvinc1::ECHO1 = 0;
    ovbas1::arithmeticproblemfatal = 1;
    platform::fp_clear();
  }

  void TearDown() override {
    std::string iomsg;
    if (axsun_ != 0) platform::unit_close(axsun_, false, iomsg);
    MessageTest::TearDown();
  }

  // Set sizes of R, T, M, P and N; every array is shaped from them.
  void sizes(std::int32_t r, std::int32_t t, std::int32_t m, std::int32_t p, std::int32_t n) {
    dvinc5::MMNST = dvinc5::NUMST = 5;
    test_support::fill(dvinc5::SSZ, std::vector<std::int32_t>{r, t, m, p, n});
    const auto z = [](std::int32_t k) { return static_cast<std::size_t>(std::max(k, 0)); };
    const std::size_t R = z(r), T = z(t), M = z(m), P = z(p), N = z(n);
    const std::vector<std::size_t> count = {0,     T * R,     T * R, T * R, T * R, R, N * R, T * P * R, T * R * R,
                                            T * R * R, R, R, T * R, T * R, R * R, R * R, M * R, R};
    // Unset elements hold 7, so that a value read or kept by mistake shows.
    for (int c = 1; c <= K8; ++c) values[static_cast<std::size_t>(c)].assign(std::max<std::size_t>(count[static_cast<std::size_t>(c)], 1), 7.0f);
  }

  // The Auxiliary Statement file at the start of the formulas.
  void open_statements(const std::string& name = std::string(CONDENSED_DIR) + "/condensed.axs") {
    std::string iomsg;
    if (axsun_ != 0) platform::unit_close(axsun_, false, iomsg);
    axsun_ = test_support::open_binary_unit(name, false);
    std::string buf(4, ' '), e;
    posfil(axsun_, "BCBC", buf, e);
    ASSERT_EQ(e, "");
  }
  // The four characters of the next record of the file.
  std::string next_record() {
    std::vector<std::uint8_t> r;
    std::string iomsg;
    if (platform::unit_read_record(axsun_, r, iomsg) != 0) return "(none)";
    return std::string(r.begin(), r.begin() + std::min<std::ptrdiff_t>(4, static_cast<std::ptrdiff_t>(r.size())));
  }

  void run(Group& g, std::string& e) {
    std::int32_t i[14] = {};
    std::string lffowr = " ";
    program_groups::GroupArgs args{.lfnord = i[0],
                                   .lfnowr = i[1],
                                   .lffowr = lffowr,
                                   .rdfsno = i[2],
                                   .wrfsno = i[3],
                                   .tertxoo = "   ",
                                   .ksirnd = i[4],
                                   .inrange = i[5],
                                   .rcw2c2 = " ",
                                   .rcw2c1 = " ",
                                   .rtsiok = i[6],
                                   .axsun = axsun_,
                                   .pass = i[7],
                                   .npass = i[8],
                                   .dsppageno = i[9],
                                   .dspused = i[10],
                                   .firststep = i[11],
                                   .fstpas = i[12],
                                   .laterstep = i[13]};
    g(args, e);
  }

  void inputs() {
    values[A].assign(4, 1.0f);
    values[B].assign(4, 2.0f);
    values[G] = {0.5f, 0.5f, 0.5f, 0.25f};
    values[V] = {1.0f, 2.0f, 3.0f, 4.0f};
    values[S] = {2.0f, 4.0f};
    for (std::size_t k = 0; k < 8; ++k) values[Q][k] = static_cast<float>(10 * (k % 4 + 1) + k / 4 + 1);
    values[W].assign(12, 1.0f);
    values[X] = {1, 2, 3, 4, 3, 6, 7, 8};
    values[Y] = {99999992.0f, 1, 2, 0.5f, 3, 0.25f, 1, 2};
  }

  std::int32_t axsun_ = 0;
};

TEST_F(Condensed, ValuesWorkedByHand) {
  inputs();
  open_statements();
  std::string e;
  run(m00001, e);
  ASSERT_EQ(e, "");
  run(m00002, e);
  ASSERT_EQ(e, "");
  // Each routine stepped over its own block: the next record is the equations' marker.
  EXPECT_EQ(next_record(), "BEQS");
  const std::vector<std::pair<int, std::vector<float>>> want = {
      // -sum of -(eg * V): eg = -(G*100*A) - (1-G)*100*B is -150, and -175 where G is 0.25.
      {K1, {-450.0f, -1150.0f}},
      // K1 as just written (not the 7 it held) plus the sum of eg * V.
      {K2, {-900.0f, -2300.0f}},
      // -(0.01 * S * (sum of -W, less Q at N(P(j)), plus the sum of -X)).
      {K3, {-(0.01f * 2.0f * -18.0f), -(0.01f * 2.0f * -52.0f), -(0.01f * 4.0f * -25.0f), -(0.01f * 4.0f * -57.0f)}},
      // X then Y subtracted in turn: -1 - 99999992 rounds to -99999992, and 3 and 3 more leave it
      // there (3 + 3 subtracted at once would reach -100000000).
      {K4, {99999992.0f, 9.25f, 13.0f, 14.5f}},
      {K5, {99999992.0f, 8.0f, 10.5f, 23.0f}},
      {K6, {-99999992.0f, -8.0f, -10.5f, -23.0f}},
      // The sum over the regions of -X at the margin's place in T (2).
      {K7, {8.0f, 12.0f}},
      {K8, {-(0.01f * 2.0f * 10.0f), -(0.01f * 4.0f * 24.0f)}},
  };
  for (const auto& [c, v] : want) {
    ASSERT_EQ(values[static_cast<std::size_t>(c)].size(), v.size()) << c;
    for (std::size_t k = 0; k < v.size(); ++k)
      EXPECT_EQ(bits(values[static_cast<std::size_t>(c)][k]), bits(v[k])) << "coefficient " << c << " element " << k;
  }
}

TEST_F(Condensed, SignOfZeroAfterANegatedSum) {
  struct Case {
    const char* what;
    std::int32_t t;      // size of T
    float fill;          // every input value
    std::vector<std::pair<int, float>> want;  // a coefficient and the value of all its elements
  };
  const float nz = -0.0f;
  const std::vector<Case> cases = {
      // A sum over an empty set is +0; a minus in front of it makes -0; adding +0 to -0 gives +0.
      {"empty T", 0, 1.0f, {{K1, nz}, {K2, 0.0f}, {K5, nz}, {K6, 0.0f}, {K8, nz}}},
      // Every term zero: -(0 * 0) added to 0 leaves +0, so again -0 only where the minus stands.
      {"zero terms", 2, 0.0f, {{K1, nz}, {K2, 0.0f}, {K3, nz}, {K4, nz}, {K5, nz}, {K6, 0.0f}, {K7, nz}, {K8, nz}}},
  };
  for (const Case& c : cases) {
    sizes(2, c.t, c.t > 0 ? 1 : 0, 3, 4);
    for (int k = A; k <= Y; ++k) values[static_cast<std::size_t>(k)].assign(values[static_cast<std::size_t>(k)].size(), c.fill);
    values[S] = {2.0f, 4.0f};
    open_statements();
    std::string e;
    run(m00001, e);
    run(m00002, e);
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(next_record(), "BEQS") << c.what;
    for (const auto& [k, v] : c.want)
      for (float x : values[static_cast<std::size_t>(k)])
        EXPECT_EQ(bits(x), bits(v)) << c.what << ": coefficient " << k;
  }
}

TEST_F(Condensed, EmptyRegionsStoreNothingAndStillPassTheRecords) {
  sizes(0, 2, 1, 3, 4);
  open_statements();
  std::string e;
  run(m00001, e);
  run(m00002, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(next_record(), "BEQS");
  for (int c = K1; c <= K8; ++c) EXPECT_EQ(values[static_cast<std::size_t>(c)], std::vector<float>{7.0f}) << c;
  // The last routine described itself.
  EXPECT_EQ(aritherror::currentaction, pad("formula for coefficient \"K8\"", 120));
  EXPECT_EQ(aritherror::currentaction2, pad("introduced during condensation", 120));
  EXPECT_EQ(aritherror::currentigno, 25);
  EXPECT_EQ(aritherror::currentigtp, "fm");
}

TEST_F(Condensed, SkippedStatementsAndTheEcho) {
  inputs();
  dvinc1::ECHO1 = 1;
  dvinc5::DOIG(11) = "n";  // K1 keeps its 7s, and K2 reads them
  dvinc5::DOIG(17) = "-";  // neither y nor n: computed, not echoed
  open_statements();
  std::string e;
  start();
  run(m00001, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  // The terminal's lines begin with the carriage-control blank.
  EXPECT_EQ(lines, (std::vector<std::string>{"  Formula for 'K2'", "  Formula for 'K3'"}));
  EXPECT_EQ(values[K1], (std::vector<float>{7.0f, 7.0f}));
  EXPECT_EQ(values[K2], (std::vector<float>{7.0f - 450.0f, 7.0f - 1150.0f}));
  EXPECT_EQ(values[K4][0], 99999992.0f);
  // A routine handed "n" itself computes nothing but describes itself and steps over its block.
  std::string buf(4, ' ');
  posfil(axsun_, "BCBC", buf, e);
  std::string n = "n";
  values[K1] = {1.0f, 1.0f};
  s00001(program_groups::statement_args(axsun_, n), values[A].data(), values[B].data(), values[G].data(),
         values[V].data(), values[K1].data(), e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(values[K1], (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(aritherror::currentaction, pad("formula for coefficient \"K1\"", 120));
  EXPECT_EQ(aritherror::currentigno, 11);
  // The next block is K2's: skipping it leaves K3's, then K4's, then the second group.
  for (int k = 0; k < 3; ++k) {
    skarb(axsun_, 1, "    ", ovbas1::tfilpb, e);
    ASSERT_EQ(e, "") << k;
  }
  skarb(axsun_, 1, "    ", ovbas1::tfilpb, e);
  EXPECT_EQ(e, "");  // m00002's first block
}

TEST_F(Condensed, OverflowAsAWarningKeepsTheGroupGoing) {
  inputs();
  ovbas1::arithmeticproblemfatal = 0;
  values[V] = {3e38f, 3e38f, 1.0f, 1.0f};  // K1(1) overflows
  open_statements();
  std::string e;
  start();
  run(m00001, e);
  stop();
  // K2, K3 and K4 come after the overflow and are still computed.
  EXPECT_EQ(e.rfind("W-Arithmetic problem - ", 0), 0u) << e;
  EXPECT_NE(e.find("overflow"), std::string::npos) << e;
  EXPECT_TRUE(std::isinf(values[K1][0]));
  EXPECT_EQ(values[K1][1], -325.0f);
  EXPECT_EQ(values[K4][3], 14.5f);
  EXPECT_EQ(next_record(), "    ");  // m00002's first block is next
}

TEST_F(Condensed, AFailingBlockEndsTheGroupAtItsRoutine) {
  // A statement file whose third block is damaged: K3's routine fails in skarb after computing,
  // the group stops, and K4 is neither computed nor stepped over.
  {
    const std::int32_t in = test_support::open_binary_unit(std::string(CONDENSED_DIR) + "/condensed.axs", false);
    const std::int32_t out = test_support::open_binary_unit("damaged.axs", true);
    std::vector<std::uint8_t> r;
    std::string iomsg;
    int blocks = 0;
    bool body = false;
    while (platform::unit_read_record(in, r, iomsg) == 0) {
      if (body && r.size() > 8 && r[0] == ' ') {
        std::int32_t left = 0;
        std::memcpy(&left, r.data() + 4, 4);
        if (left == 1 && ++blocks == 2) {
          platform::unit_write_record(out, r, iomsg);
          r.assign({'X', 'X', 'X', 'X', 1, 0, 0, 0});
        }
      }
      body = body || (r.size() == 4 && std::string(r.begin(), r.end()) == "BCBC");
      platform::unit_write_record(out, r, iomsg);
    }
    platform::unit_close(in, false, iomsg);
    platform::unit_close(out, false, iomsg);
  }
  inputs();
  open_statements("damaged.axs");
  std::string e;
  start();
  run(m00001, e);
  const auto lines = stop();
  EXPECT_EQ(e.substr(0, 1), "E");
  std::vector<std::string> trace;
  for (const std::string& l : lines)
    if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) trace.push_back(l);
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[trace.size() - 2], "   (ERROR RETURN FROM ROUTINE: S00003)");
  EXPECT_EQ(trace.back(), "   (ERROR RETURN FROM ROUTINE: M00001)");
  EXPECT_EQ(bits(values[K3][0]), bits(-(0.01f * 2.0f * -18.0f)));
  EXPECT_EQ(values[K4], std::vector<float>(4, 7.0f));
}

}  // namespace
