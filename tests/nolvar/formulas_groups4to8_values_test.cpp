// nolvar's generated formulas of groups 4 to 8 on random data against a transcription written
// here in plain loops: the member-set blocks of the government nests, and the elasticities of
// private demand with their weighted sums formed anew for every element, every coefficient
// equal bit for bit.
#include "formulas_frame_fixture.h"

namespace nolvar_test {
namespace {

class GroupsFourToEightValues : public FormulasFrame {
 protected:
  void SetUp() override {
    FormulasFrame::SetUp();
    // The member sets of the nests in set 22 and their one-position sets.
    maps(2, {{25, 26, 22}, {26, 27, 22}, {27, 28, 22}, {28, 29, 22}, {29, 30, 22}, {30, 31, 22}, {31, 32, 22}});
  }
  std::int32_t N(std::int32_t k) const { return size(k); }
  std::string e_;
  std::string y_ = "y";
};

using Count = decltype(&s00068);
using Pair = decltype(&s00069);
using Share = decltype(&s00071);

// One member-set block: the size count, the total in VGAE at a fixed element, its copy into VGA
// at the one position of the block, the two share formulas (equal share where the total is zero,
// value share where it is positive), then the same for VGGE and VGG at the one position.
struct Block {
  std::int32_t set, members, one, element;
  const char *size, *vshare, *gshare;
  std::vector<std::int32_t> statements;
  Count count;
  Pair vsum, vcopy;
  Share vequal, vvalue;
  Pair gsum, gcopy;
  Share gequal, gvalue;
};

TEST_F(GroupsFourToEightValues, MemberSetBlocksOfTheGovernmentNests) {
  const std::vector<Block> blocks = {
      {23, 22, 23, 0, "GSIZE_EBL", "", "GSHEBL", {380, 381, 383, 384}, nullptr, nullptr, nullptr, nullptr,
       nullptr, s00064, s00065, s00066, s00067},
      {26, 25, 26, 2, "GSIZE_EPP", "VGSHEPP", "GSHEPP", {395, 396, 399, 401, 402, 403, 404, 406, 407}, s00068,
       s00069, s00070, s00071, s00072, s00073, s00074, s00075, s00076},
      {28, 27, 28, 3, "GSIZE_EGEN", "VGSHEGEN", "GSHEGEN", {416, 417, 420, 422, 423, 424, 425, 427, 428}, s00077,
       s00078, s00079, s00080, s00081, s00082, s00083, s00084, s00085},
      {30, 29, 30, 4, "GSIZE_ELYO", "GSHELYO", "", {437, 438, 441, 443, 444}, s00086, s00087, s00088, s00089,
       s00090, nullptr, nullptr, nullptr, nullptr},
  };
  randomise(31, {"VGA", "VGG", "VGAE", "VGGE", "GSHEBL", "VGSHEPP", "GSHEPP", "VGSHEGEN", "GSHEGEN", "GSHELYO"});
  // Region 2 has no government spending at all: every total is zero there; negative totals
  // elsewhere leave their shares as they were.
  for (std::int64_t p = 1; p <= N(22); ++p) {
    R("VGA")[static_cast<std::size_t>((p - 1) + N(22))] = 0.0f;
    R("VGG")[static_cast<std::size_t>((p - 1) + N(22))] = 0.0f;
  }
  R("GSIZE_EBL")[0] = static_cast<float>(N(23));
  std::map<std::string, Dense> want;
  for (const char* n : {"VGA", "VGG", "VGAE", "VGGE", "VGAS", "GSIZE_EBL", "GSIZE_EPP", "GSIZE_EGEN", "GSIZE_ELYO",
                        "GSHEBL", "VGSHEPP", "GSHEPP", "VGSHEGEN", "GSHEGEN", "GSHELYO"})
    want[n] = dense(n);

  std::vector<std::int32_t> statements;
  for (const Block& b : blocks) statements.insert(statements.end(), b.statements.begin(), b.statements.end());
  statements.push_back(452);
  records(statements);
  for (const Block& b : blocks) {
    if (b.count != nullptr) {
      b.count(NOLVAR_LEAD(y_), R(b.size), e_);
      b.vsum(NOLVAR_LEAD(y_), R("VGA"), R("VGAE"), e_);
      b.vcopy(NOLVAR_LEAD(y_), R("VGA"), R("VGAE"), e_);
      b.vequal(NOLVAR_LEAD(y_), R("VGAE"), R(b.size), R(b.vshare), dvinc1::zdzval, dvinc1::ndzval, e_);
      b.vvalue(NOLVAR_LEAD(y_), R("VGA"), R("VGAE"), R(b.vshare), dvinc1::zdzval, dvinc1::ndzval, e_);
    }
    if (b.gsum != nullptr) {
      b.gsum(NOLVAR_LEAD(y_), R("VGG"), R("VGGE"), e_);
      b.gcopy(NOLVAR_LEAD(y_), R("VGG"), R("VGGE"), e_);
      b.gequal(NOLVAR_LEAD(y_), R("VGGE"), R(b.size), R(b.gshare), dvinc1::zdzval, dvinc1::ndzval, e_);
      b.gvalue(NOLVAR_LEAD(y_), R("VGG"), R("VGGE"), R(b.gshare), dvinc1::zdzval, dvinc1::ndzval, e_);
    }
    ASSERT_EQ(trim(e_), "") << b.size;
  }
  s00091(NOLVAR_LEAD(y_), R("VGA"), R("VGAS"), e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  Dense &VGA = want["VGA"], &VGG = want["VGG"], &VGAE = want["VGAE"], &VGGE = want["VGGE"];
  // A total of the members over the regions, an equal share where it is zero, a value share
  // where it is positive; each its own pass over the regions, as each is its own statement.
  const auto total = [&](Dense& from, std::int32_t map, const std::function<float&(std::int64_t)>& to) {
    for (std::int64_t r = 1; r <= N(1); ++r) {
      float t = 0.0f;
      for (std::int64_t j = 1; j <= N(map + 1); ++j) t += from(M(map, j), r);
      to(r) = t;
    }
  };
  const auto shares = [&](Dense& from, std::int32_t map, const std::function<float(std::int64_t)>& tot,
                          float size, Dense& sh) {
    for (std::int64_t r = 1; r <= N(1); ++r)
      if (tot(r) == 0.0f)
        for (std::int64_t i = 1; i <= N(map + 1); ++i) sh(i, r) = 1.0f / size;
    for (std::int64_t r = 1; r <= N(1); ++r)
      if (tot(r) > 0.0f)
        for (std::int64_t i = 1; i <= N(map + 1); ++i) sh(i, r) = from(M(map, i), r) / tot(r);
  };
  for (const Block& b : blocks) {
    ASSERT_EQ(b.members + 1, b.set);
    if (b.count != nullptr) {
      want[b.size](1) = static_cast<float>(N(b.set));
      const auto e = [&](std::int64_t r) -> float& { return VGAE(b.element, r); };
      total(VGA, b.members, e);
      for (std::int64_t r = 1; r <= N(1); ++r) VGA(M(b.one, 1), r) = VGAE(b.element, r);
      shares(VGA, b.members, e, want[b.size](1), want[b.vshare]);
    }
    if (b.gsum != nullptr) {
      const auto e = [&](std::int64_t r) -> float& { return VGGE(M(b.one, 1), r); };
      total(VGG, b.members, e);
      for (std::int64_t r = 1; r <= N(1); ++r) VGG(M(b.one, 1), r) = VGGE(M(b.one, 1), r);
      shares(VGG, b.members, e, want[b.size](1), want[b.gshare]);
    }
  }
  total(VGA, 31, [&](std::int64_t r) -> float& { return want["VGAS"](1, r); });
  for (auto& [name, values] : want) expect_bits(name, values);
  // The data reach every branch: a zero total at region 2, a positive one elsewhere.
  EXPECT_EQ(values("GSHEPP")[static_cast<std::size_t>(N(26))], 1.0f / static_cast<float>(N(26)));
}

// The elasticities of private demand: EY's three weighted sums are formed anew for every
// element, the reciprocal first, then the bracket, then ALPHA added and the third sum taken
// away; APE's diagonal and EP follow, XWCONSHR divides by UELASPRIV.
TEST_F(GroupsFourToEightValues, ElasticitiesOfPrivateDemandKeepTheirEvaluationOrder) {
  randomise(32, {"C00148", "C00149", "PSHUP"});
  auto c148 = dense("C00148"), c149 = dense("C00149"), P = dense("PSHUP"), U = dense("UELASPRIV"),
       A = dense("ALPHA"), APE = dense("APE"), EY = dense("EY"), EP = dense("EP"), X = dense("XWCONSHR");
  records({644, 646, 648, 649, 651, 653, 654, 659});
  s00146(NOLVAR_LEAD(y_), R("UELASPRIV"), R("C00148"), R("PSHUP"), e_);
  s00147(NOLVAR_LEAD(y_), R("C00149"), R("ALPHA"), e_);
  s00148(NOLVAR_LEAD(y_), R("PSHUP"), R("ALPHA"), R("APE"), e_);
  s00149(NOLVAR_LEAD(y_), R("PSHUP"), R("ALPHA"), R("APE"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00150(NOLVAR_LEAD(y_), R("C00148"), R("PSHUP"), R("ALPHA"), R("EY"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00151(NOLVAR_LEAD(y_), R("EP"), e_);
  s00152(NOLVAR_LEAD(y_), R("PSHUP"), R("APE"), R("EY"), R("EP"), e_);
  s00153(NOLVAR_LEAD(y_), R("UELASPRIV"), R("C00148"), R("PSHUP"), R("XWCONSHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  const std::int64_t n = N(47);
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float u = 0.0f;
    for (std::int64_t i = 1; i <= n; ++i) u += P(i, r) * c148(i, r);
    U(r) = u;
  }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= n; ++i) A(i, r) = 1.0f - c149(i, r);
  const auto weighted = [&](std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t m = 1; m <= n; ++m) t += P(m, r) * A(m, r);
    return t;
  };
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t j = 1; j <= n; ++j)
      for (std::int64_t k = 1; k <= n; ++k) APE(k, j, r) = A(j, r) + A(k, r) - weighted(r);
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= n; ++i) APE(i, i, r) = 2.0f * A(i, r) - weighted(r) - A(i, r) / P(i, r);
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= n; ++i) {
      float s1 = 0.0f, s2 = 0.0f;
      for (std::int64_t m = 1; m <= n; ++m) s1 += P(m, r) * c148(m, r);
      for (std::int64_t m = 1; m <= n; ++m) s2 += P(m, r) * c148(m, r) * A(m, r);
      EY(i, r) = (1.0f / s1) * (s2 + (1.0f - A(i, r)) * c148(i, r)) + A(i, r) - weighted(r);
    }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t j = 1; j <= n; ++j)
      for (std::int64_t k = 1; k <= n; ++k) EP(k, j, r) = (APE(k, j, r) - EY(k, r)) * P(j, r);
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= n; ++i) X(i, r) = P(i, r) * c148(i, r) / U(r);
  expect_bits("UELASPRIV", U);
  expect_bits("ALPHA", A);
  expect_bits("APE", APE);
  expect_bits("EY", EY);
  expect_bits("EP", EP);
  expect_bits("XWCONSHR", X);
}

}  // namespace
}  // namespace nolvar_test
