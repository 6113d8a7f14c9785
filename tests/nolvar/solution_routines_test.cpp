// nolvar's generated backsolve and update routines on small data: their values against sums
// worked here from the model's statements, through chains of subset maps, the zero change of
// VERNUM and the update of VFM in two parts over subsets of its first index.
#include "formulas_frame_fixture.h"
#include "tables/coefficient_tables.h"

namespace nolvar_test {
namespace {

std::size_t at2(std::int64_t i, std::int64_t j, std::int64_t n1) { return static_cast<std::size_t>((i - 1) + (j - 1) * n1); }
std::size_t at3(std::int64_t i, std::int64_t j, std::int64_t k, std::int64_t n1, std::int64_t n2) {
  return static_cast<std::size_t>((i - 1) + (j - 1) * n1 + (k - 1) * n1 * n2);
}

#define SOLUTION_LEAD program_groups::solution_args(axsun_)

// Small set and superset of the maps these statements use (maps 3, 5, 7, 9, 10, 11 and 19).
constexpr std::array<std::array<std::int32_t, 2>, 20> kSolutionMaps = {{
    {0, 0}, {3, 2}, {4, 2}, {2, 7}, {5, 7}, {6, 8}, {2, 8}, {8, 9}, {5, 9}, {7, 9}, {10, 6}, {11, 6},
    {12, 9}, {13, 8}, {14, 2}, {15, 9}, {16, 2}, {17, 9}, {18, 16}, {2, 22},
}};

class SolutionRoutines : public FormulasFrame {
 protected:
  void SetUp() override {
    FormulasFrame::SetUp();
    std::string e;
    nolvar_v3::ssalvc(dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "");
    nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "");
    std::mt19937 g(5);
    std::vector<std::int32_t> pool, start;
    for (std::size_t n = 1; n < kSolutionMaps.size(); ++n) {
      start.push_back(static_cast<std::int32_t>(pool.size() + 1));
      std::vector<std::int32_t> big(static_cast<std::size_t>(size(kSolutionMaps[n][1])));
      for (std::size_t j = 0; j < big.size(); ++j) big[j] = static_cast<std::int32_t>(j + 1);
      std::shuffle(big.begin(), big.end(), g);
      for (std::int32_t j = 0; j < size(kSolutionMaps[n][0]); ++j) pool.push_back(big[static_cast<std::size_t>(j)]);
    }
    dvinc5::MMNSS = dvinc5::NUMSS = static_cast<std::int32_t>(start.size());
    test_support::fill(dvinc5::SSMPST, start);
    dvinc6::DSSMP = static_cast<std::int32_t>(pool.size());
    test_support::fill(dvinc6::SSMP, pool);
    test_support::fill(dvinc1::DWKPOS, std::vector<std::int32_t>(static_cast<std::size_t>(dvinc1::NUMCS), 0));
  }

  static void vrandom(std::uint32_t seed, const std::vector<std::string>& names) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    for (const std::string& n : names) {
      const StorageDescriptor& s = nolvar_storage::variable(vnumber(n));
      std::size_t c = 1;
      for (std::int32_t k = 0; k < s.rank; ++k) c *= static_cast<std::size_t>(s.upper[static_cast<std::size_t>(k)]);
      for (std::size_t k = 0; k < c; ++k) s.real[k] = d(g);
    }
  }

  // A Statement file with the token arrays of the backsolves and updates given, in that order,
  // each by its place after the first backsolve in the description's statement numbering (0: the
  // first backsolve), which stays when statements are added to the phases before.
  void solution_records(const std::vector<std::int32_t>& places) {
    const auto recs = hatest::records_of(hatest::file_bytes(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs"));
    std::string iomsg;
    axsun_ = test_support::open_binary_unit("solution.axs", true);
    std::int32_t first = 0;
    for (std::size_t k = 0; k < recs.size() && first == 0; ++k)
      if (recs[k].size() == 10 && std::memcmp(recs[k].data() + 4, "bs", 2) == 0) first = hatest::int_at(recs[k], 6);
    ASSERT_GT(first, 0);
    for (std::int32_t place : places) {
      const std::int32_t s = first + place;
      std::size_t k = 0;
      while (k + 1 < recs.size() &&
             !(recs[k].size() == 10 && (std::memcmp(recs[k].data() + 4, "bs", 2) == 0 ||
                                        std::memcmp(recs[k].data() + 4, "ud", 2) == 0) &&
               hatest::int_at(recs[k], 6) == s))
        ++k;
      ASSERT_LT(k + 1, recs.size()) << s;
      const std::int32_t runs = hatest::int_at(recs[k + 1], 4);
      for (std::int32_t r = 1; r <= runs; ++r)
        ASSERT_EQ(platform::unit_write_record(axsun_, recs[k + static_cast<std::size_t>(r)], iomsg), 0);
    }
    platform::unit_rewind(axsun_, iomsg);
  }

  std::int32_t N(std::int32_t set) const { return size(set); }
  std::string e_;
};

TEST_F(SolutionRoutines, BacksolvesAgainstTheirStatements) {
  // pfob = pm at c's place in NSAV_COMM (maps 3 then 9) - tx - txs; CNTqimisr =
  // (qxs - pop) * (0.01 * MTAX * EVSCALFACT), over REG x REG x TRAD_COMM.
  vrandom(3, {"pm", "tx", "txs", "qxs", "pop"});
  randomise(4, {"MTAX", "EVSCALFACT"});
  solution_records({6, 35});
  s01497(SOLUTION_LEAD, R("MTAX"), R("EVSCALFACT"), V("qxs"), V("pop"), V("CNTqimisr"), e_);
  ASSERT_EQ(e_, "");
  s01526(SOLUTION_LEAD, V("pm"), V("pfob"), V("tx"), V("txs"), e_);
  ASSERT_EQ(e_, "");
  EXPECT_TRUE(all_read());
  const std::int64_t nr = N(1), nc = N(2), nn = N(9);
  for (std::int64_t r = 1; r <= nr; ++r)
    for (std::int64_t s = 1; s <= nr; ++s)
      for (std::int64_t c = 1; c <= nc; ++c) {
        const std::size_t at = at3(c, s, r, nc, nr);
        const float want = (V("qxs")[at] - V("pop")[r - 1]) * ((0.01f * R("MTAX")[at]) * R("EVSCALFACT")[r - 1]);
        EXPECT_EQ(V("CNTqimisr")[at], want) << c << s << r;
        const std::int64_t place = M(9, M(3, c));
        ASSERT_LE(place, nn);
        const float pf = V("pm")[at2(place, s, nn)] - V("tx")[at2(c, s, nc)] - V("txs")[at3(c, s, r, nc, nr)];
        EXPECT_EQ(V("pfob")[at3(c, s, r, nc, nr)], pf) << c << s << r;
      }
}

TEST_F(SolutionRoutines, ABacksolveThroughAMapping) {
  // CNTqgmr with every variable but NCTAXB at 0: -(C00307(r) * NCTAXB(REGTOBLOC(r))), the bloc
  // the mapping gives each region.
  randomise(5, {"C00307", "C00308", "C00076", "EVSCALFACT"});
  I("REGTOBLOC")[0] = 2, I("REGTOBLOC")[1] = 2, I("REGTOBLOC")[2] = 1;
  for (const char* v : {"pm", "tgd", "pim", "tgm", "pop", "qg"}) {
    const StorageDescriptor& d = nolvar_storage::variable(vnumber(v));
    std::size_t c = 1;
    for (std::int32_t k = 0; k < d.rank; ++k) c *= static_cast<std::size_t>(d.upper[static_cast<std::size_t>(k)]);
    std::fill_n(d.real, c, 0.0f);
  }
  V("NCTAXB")[0] = 3.0f, V("NCTAXB")[1] = -5.0f;
  auto c = [](std::int32_t n) { return nolvar_storage::coefficient(n).real; };
  auto v = [](std::int32_t n) { return nolvar_storage::variable(n).real; };
  solution_records({13});
  s01504(SOLUTION_LEAD, I("REGTOBLOC"), c(65), c(66), c(76), c(91), c(93), c(95), c(290), c(307), c(308), v(5), v(6),
         v(9), v(10), v(41), v(44), v(70), v(231), e_);
  ASSERT_EQ(e_, "");
  EXPECT_TRUE(all_read());
  const float bloc[] = {-5.0f, -5.0f, 3.0f};
  for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(V("CNTqgmr")[r], -(R("C00307")[r] * bloc[r])) << r;
}

TEST_F(SolutionRoutines, UpdatesAgainstTheirStatements) {
  // Johansen: the updated value is the current value plus the change.
  std::string method = "johansen";
  std::int32_t dwkun = 0, kstep = 1, nstep = 1;
  vrandom(6, {"psave", "qsave", "qfe", "pm", "pmes"});
  randomise(7, {"VERNUM", "SAVE", "VFM"});
  // Stale values in the update arrays, which the updates must not keep.
  for (const char* c : {"VERNUM", "SAVE", "VFM"})
    for (std::size_t k = 0; k < count(c); ++k) U(c)[k] = 99.0f;
  solution_records({55, 57, 113, 114});
  const program_groups::UpdateArgs update{.method = method,
                                           .dwkun = dwkun,
                                           .kstep = kstep,
                                           .nstep = nstep,
                                           .mmncs = dvinc1::MMNCS,
                                           .dwkpos = dvinc1::DWKPOS};
#define UPDATE_TAIL update, e_
  s01546(SOLUTION_LEAD, R("VERNUM"), U("VERNUM"), UPDATE_TAIL);
  ASSERT_EQ(e_, "");
  s01549(SOLUTION_LEAD, R("SAVE"), V("psave"), V("qsave"), U("SAVE"), UPDATE_TAIL);
  ASSERT_EQ(e_, "");
  s01568(SOLUTION_LEAD, R("VFM"), V("pm"), V("qfe"), U("VFM"), UPDATE_TAIL);
  ASSERT_EQ(e_, "");
  s01568b(SOLUTION_LEAD, R("VFM"), V("qfe"), V("pmes"), U("VFM"), UPDATE_TAIL);
  ASSERT_EQ(e_, "");
  EXPECT_TRUE(all_read());
  // VERNUM's change is 0.
  EXPECT_EQ(U("VERNUM")[0], R("VERNUM")[0]);
  // SAVE = qsave * psave: (qsave/100 + psave/100) * SAVE, the variables in the order of the sum.
  for (std::int64_t i = 1; i <= N(1); ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const float change = (V("qsave")[k] / 100.0f + V("psave")[k] / 100.0f) * R("SAVE")[k];
    EXPECT_EQ(U("SAVE")[k], change + R("SAVE")[k]) << i;
  }
  // VFM: the change over S11 (map 11), then over ENDWS_COMM (map 10), which has the last word
  // where the two meet; elsewhere no change.
  const std::int64_t ne = N(6), nj = N(7), nr = N(1), nn = N(9), n10 = N(10);
  std::vector<float> change(count("VFM"), 0.0f);
  for (std::int64_t i = 1; i <= nr; ++i)
    for (std::int64_t j = 1; j <= nj; ++j) {
      for (std::int64_t t = 1; t <= N(11); ++t) {
        const std::size_t at = at3(M(11, t), j, i, ne, nj);
        change[at] = (V("qfe")[at] / 100.0f + V("pm")[at2(M(7, M(5, M(11, t))), i, nn)] / 100.0f) * R("VFM")[at];
      }
      for (std::int64_t t = 1; t <= n10; ++t) {
        const std::size_t at = at3(M(10, t), j, i, ne, nj);
        change[at] = (V("qfe")[at] / 100.0f + V("pmes")[at3(t, j, i, n10, nj)] / 100.0f) * R("VFM")[at];
      }
    }
  std::size_t untouched = 0;
  for (std::size_t k = 0; k < change.size(); ++k) {
    EXPECT_EQ(U("VFM")[k], change[k] + R("VFM")[k]) << k;
    untouched += change[k] == 0.0f;
  }
  // The data leave one element of ENDW_COMM outside both subsets.
  EXPECT_GT(untouched, 0u);
}

}  // namespace
}  // namespace nolvar_test
