// nolvar's generated formulas of groups 4 to 8 on random data against a transcription written
// here in plain loops: the member-set nests of the government and private values, and the
// elasticities of private demand with their weighted sums formed anew for every element, every
// coefficient equal bit for bit.
#include <algorithm>
#include <cmath>
#include <functional>

#include "formulas_frame_fixture.h"

namespace nolvar_test {
namespace {

class GroupsFourToEightValues : public FormulasFrame {
 protected:
  // Sets 39 and 50, the supersets of the private and the firms' nests, large enough for all
  // their subsets.
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    auto s = frame_sizes();
    s[39] = 20;
    s[50] = 20;
    return s;
  }
  void SetUp() override {
    FormulasFrame::SetUp();
    // The member sets of the nests and their one-position sets, in sets 22 and 39.
    maps(2, {{25, 26, 22}, {26, 27, 22}, {27, 28, 22}, {28, 29, 22}, {29, 30, 22}, {30, 31, 22}, {31, 32, 22},
             {32, 33, 22}, {37, 2, 39}, {38, 37, 39}, {40, 40, 39}, {41, 24, 39}, {42, 41, 39}, {43, 27, 39},
             {44, 42, 39}, {45, 29, 39}, {46, 43, 39}, {47, 31, 39}, {48, 44, 39}, {53, 8, 50}, {56, 51, 50},
             {57, 52, 50}, {58, 53, 50}, {59, 54, 50}, {60, 55, 50}, {61, 33, 50}, {62, 56, 50}, {63, 57, 50},
             {66, 59, 50}, {67, 60, 50}, {68, 61, 50}, {69, 24, 50}, {70, 62, 50}, {71, 27, 50}, {72, 63, 50},
             {73, 29, 50}, {74, 64, 50}, {75, 31, 50}, {79, 67, 50}, {33, 34, 2}, {35, 35, 22}, {52, 47, 39}});
  }
  std::int32_t N(std::int32_t k) const { return size(k); }
  std::string e_;
  std::string y_ = "y";
};

using Count = decltype(&s00068);
using Pair = decltype(&s00069);
using Share = decltype(&s00071);

// One nest total of a member set: the members' values summed into the total (at a fixed element
// of its first set, or at the one position of the nest), the total copied to the one position of
// the value array, the size counted (before the total or after the copy, or not at all), then the
// equal share 1 / size where the total is zero and the value share where it is positive.
struct Nest {
  const char *value, *total;
  std::int32_t element;  // 0: the total is at the one position
  std::int32_t set, members, one;
  const char *size, *share;
  enum { none, first, after_copy } counted;
  std::vector<std::int32_t> statements;
  Count count;
  Pair sum, copy;  // no copy: the total has no element of the value array
  Share equal, valued;
  std::int32_t outer = 0;  // a second map that carries the members' positions on
};

// The nests of groups 4 to 6 in model order, as a table: the government nests in VGA/VGAE,
// VGAS and VGG/VGGE over set 22, the private ones in VPA/VPAE, VPAS and VGP/VGPE over set 39.
TEST_F(GroupsFourToEightValues, MemberSetNestsOfGroupsFourToSix) {
  using enum decltype(Nest::counted);
  const std::vector<Nest> nests = {
      {"VGG", "VGGE", 0, 23, 22, 23, "GSIZE_EBL", "GSHEBL", none, {380, 381, 383, 384}, nullptr, s00064, s00065, s00066, s00067},
      {"VGA", "VGAE", 2, 26, 25, 26, "GSIZE_EPP", "VGSHEPP", first, {395, 396, 399, 401, 402}, s00068, s00069, s00070, s00071, s00072},
      {"VGG", "VGGE", 0, 26, 25, 26, "GSIZE_EPP", "GSHEPP", none, {403, 404, 406, 407}, nullptr, s00073, s00074, s00075, s00076},
      {"VGA", "VGAE", 3, 28, 27, 28, "GSIZE_EGEN", "VGSHEGEN", first, {416, 417, 420, 422, 423}, s00077, s00078, s00079, s00080, s00081},
      {"VGG", "VGGE", 0, 28, 27, 28, "GSIZE_EGEN", "GSHEGEN", none, {424, 425, 427, 428}, nullptr, s00082, s00083, s00084, s00085},
      {"VGA", "VGAE", 4, 30, 29, 30, "GSIZE_ELYO", "GSHELYO", first, {437, 438, 441, 443, 444}, s00086, s00087, s00088, s00089, s00090},
      {"VGA", "VGAS", 1, 32, 31, 32, "GSIZE_ENY", "GSHENY", after_copy, {452, 455, 457, 459, 460}, s00093, s00091, s00092, s00094, s00095},
      {"VGA", "VGAS", 2, 34, 33, 35, "GSIZE_NENY", "GSHNENY", after_copy, {468, 471, 473, 475, 476}, s00098, s00096, s00097, s00099, s00100, 19},
      {"VPA", "VPAE", 1, 40, 40, 41, "PSIZE_EBL", "VPSHEBL", first, {546, 547, 549, 551, 552}, s00108, s00109, s00110, s00111, s00112},
      {"VGP", "VGPE", 0, 40, 40, 41, "PSIZE_EBL", "PSHEBL", none, {553, 554, 556, 557}, nullptr, s00113, s00114, s00115, s00116},
      {"VPA", "VPAE", 2, 41, 42, 43, "PSIZE_EPP", "VPSHEPP", first, {566, 567, 569, 571, 572}, s00117, s00118, s00119, s00120, s00121},
      {"VGP", "VGPE", 0, 41, 42, 43, "PSIZE_EPP", "PSHEPP", none, {573, 574, 576, 577}, nullptr, s00122, s00123, s00124, s00125},
      {"VPA", "VPAE", 3, 42, 44, 45, "PSIZE_EGEN", "VPSHEGEN", first, {586, 587, 589, 591, 592}, s00126, s00127, s00128, s00129, s00130},
      {"VGP", "VGPE", 0, 42, 44, 45, "PSIZE_EGEN", "PSHEGEN", none, {593, 594, 596, 597}, nullptr, s00131, s00132, s00133, s00134},
      {"VPA", "VPAE", 4, 43, 46, 47, "PSIZE_ELYO", "PSHELYO", after_copy, {605, 607, 609, 611, 612}, s00137, s00135, s00136, s00138, s00139},
      {"VPA", "VPAS", 1, 44, 48, 38, "PSIZE_ENY", "PSHENY", after_copy, {620, 621, 623, 625, 626}, s00142, s00140, s00141, s00143, s00144},
  };
  const std::vector<std::string> values_in = {"VGA", "VGG", "VPA", "VGP"};
  std::vector<std::string> all = values_in;
  for (const Nest& n : nests)
    for (const char* c : {n.total, n.size, n.share})
      if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
  randomise(31, all);
  // Region 2 has no spending at all, so that every total is zero there; negative totals
  // elsewhere leave their shares as they were.
  for (const std::string& v : values_in) {
    const std::size_t rows = count(v) / static_cast<std::size_t>(N(1));
    for (std::size_t p = 0; p < rows; ++p) R(v)[rows + p] = 0.0f;
  }
  R("GSIZE_EBL")[0] = static_cast<float>(N(23));
  std::map<std::string, Dense> want;
  for (const std::string& n : all) want[n] = dense(n);

  std::vector<std::int32_t> statements;
  for (const Nest& n : nests) statements.insert(statements.end(), n.statements.begin(), n.statements.end());
  records(statements);
  for (const Nest& n : nests) {
    if (n.counted == first) n.count(NOLVAR_LEAD(y_), R(n.size), e_);
    n.sum(NOLVAR_LEAD(y_), R(n.value), R(n.total), e_);
    if (n.copy != nullptr) n.copy(NOLVAR_LEAD(y_), R(n.value), R(n.total), e_);
    if (n.counted == after_copy) n.count(NOLVAR_LEAD(y_), R(n.size), e_);
    n.equal(NOLVAR_LEAD(y_), R(n.total), R(n.size), R(n.share), dvinc1::zdzval, dvinc1::ndzval, e_);
    n.valued(NOLVAR_LEAD(y_), R(n.value), R(n.total), R(n.share), dvinc1::zdzval, dvinc1::ndzval, e_);
    ASSERT_EQ(trim(e_), "") << n.share;
  }
  EXPECT_TRUE(all_read());

  // Each statement its own pass over the regions, as the routines run one after the other.
  for (const Nest& n : nests) {
    Dense &value = want[n.value], &total = want[n.total], &share = want[n.share];
    const auto tot = [&](std::int64_t r) -> float& {
      return n.element > 0 ? total(n.element, r) : total(M(n.one, 1), r);
    };
    if (n.counted == first) want[n.size](1) = static_cast<float>(N(n.set));
    const auto at = [&](std::int64_t j) { return n.outer > 0 ? M(n.outer, M(n.members, j)) : M(n.members, j); };
    for (std::int64_t r = 1; r <= N(1); ++r) {
      float t = 0.0f;
      for (std::int64_t j = 1; j <= N(n.set); ++j) t += value(at(j), r);
      tot(r) = t;
    }
    for (std::int64_t r = 1; r <= N(1); ++r) value(M(n.one, 1), r) = tot(r);
    if (n.counted == after_copy) want[n.size](1) = static_cast<float>(N(n.set));
    for (std::int64_t r = 1; r <= N(1); ++r)
      if (tot(r) == 0.0f)
        for (std::int64_t i = 1; i <= N(n.set); ++i) share(i, r) = 1.0f / want[n.size](1);
    for (std::int64_t r = 1; r <= N(1); ++r)
      if (tot(r) > 0.0f)
        for (std::int64_t i = 1; i <= N(n.set); ++i) share(i, r) = value(at(i), r) / tot(r);
  }
  for (auto& [name, v] : want) expect_bits(name, v);
  // The data reach every branch: a zero total at region 2, a positive one elsewhere.
  EXPECT_EQ(values("GSHEPP")[static_cast<std::size_t>(N(26))], 1.0f / static_cast<float>(N(26)));
  EXPECT_EQ(values("PSHENY")[static_cast<std::size_t>(N(44))], 1.0f / static_cast<float>(N(44)));
}

// The firms' nests of groups 7 to 9 in VFA/VFAS, VFA/VFAE and VGF/VGFE over set 50, per
// commodity j: the same table as the nests above, with a second index.
TEST_F(GroupsFourToEightValues, FirmNestsOfGroupsSevenToNine) {
  using enum decltype(Nest::counted);
  const std::vector<Nest> nests = {
      {"VFA", "VFAS", 5, 51, 56, 57, "FSIZE_NCOAL", "FSHNCOAL", after_copy, {727, 730, 732, 734, 735}, s00163, s00161, s00162, s00164, s00165},
      {"VFA", "VFAS", 4, 53, 58, 59, "FSIZE_NELY", "FSHNELY", after_copy, {742, 745, 747, 749, 750}, s00168, s00166, s00167, s00169, s00170},
      {"VFA", "VFAS", 3, 55, 60, 61, "FSIZE_ENY", "FSHENY", first, {758, 759, 761, 763, 764}, s00171, s00172, s00173, s00174, s00175},
      {"VFA", "VFAS", 2, 56, 62, 63, "FSIZE_KEN", "FSHKEN", after_copy, {771, 774, 776, 778, 779}, s00178, s00176, s00177, s00179, s00180},
      {"VFA", "VFAS", 1, 59, 66, 67, "FSIZE_VAEN", "FSHVAEN", after_copy, {789, 792, 794, 796, 797}, s00183, s00181, s00182, s00184, s00185},
      {"VFA", "VFAE", 3, 61, 68, 69, "FSIZE_EBL", "VFSHEBL", first, {805, 806, 808, 810, 811}, s00186, s00187, s00188, s00189, s00190},
      {"VGF", "VGFE", 3, 61, 68, 69, "FSIZE_EBL", "FSHEBL", none, {812, 813, 815, 816}, nullptr, s00191, s00192, s00193, s00194},
      {"VFA", "VFAE", 4, 62, 70, 71, "FSIZE_EPP", "VFSHEPP", first, {825, 826, 828, 830, 831}, s00195, s00196, s00197, s00198, s00199},
      {"VGF", "VGFE", 4, 62, 70, 71, "FSIZE_EPP", "FSHEPP", none, {832, 833, 835, 836}, nullptr, s00200, s00201, s00202, s00203},
      // The last nests, in group 9; the outputs' total has no element of VFA.
      {"VFA", "VFAE", 2, 63, 72, 73, "FSIZE_EGEN", "VFSHEGEN", first, {845, 846, 848, 850, 851}, s00204, s00205, s00206, s00207, s00208},
      {"VGF", "VGFE", 2, 63, 72, 73, "FSIZE_EGEN", "FSHEGEN", none, {852, 853, 855, 856}, nullptr, s00209, s00210, s00211, s00212},
      {"VFA", "VFAE", 1, 64, 74, 75, "FSIZE_ELYO", "FSHELYO", after_copy, {864, 866, 868, 870, 871}, s00215, s00213, s00214, s00216, s00217},
      {"VFA", "VFATOT", 0, 67, 79, 0, "FSIZE_OUT", "FSHOUT", after_copy, {893, 895, 897, 898}, s00219, s00218, nullptr, s00220, s00221},
  };
  std::vector<std::string> all = {"VFA", "VGF"};
  for (const Nest& n : nests)
    for (const char* c : {n.total, n.size, n.share})
      if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
  randomise(35, all);
  // Commodity 2 of region 3 is not used at all, so that every total is zero there.
  for (const char* v : {"VFA", "VGF"})
    for (std::int64_t p = 1; p <= N(50); ++p) R(v)[static_cast<std::size_t>((p - 1) + N(50) + 2 * N(50) * N(7))] = 0.0f;
  std::map<std::string, Dense> want;
  for (const std::string& n : all) want[n] = dense(n);

  std::vector<std::int32_t> statements;
  for (const Nest& n : nests) statements.insert(statements.end(), n.statements.begin(), n.statements.end());
  records(statements);
  for (const Nest& n : nests) {
    if (n.counted == first) n.count(NOLVAR_LEAD(y_), R(n.size), e_);
    n.sum(NOLVAR_LEAD(y_), R(n.value), R(n.total), e_);
    if (n.copy != nullptr) n.copy(NOLVAR_LEAD(y_), R(n.value), R(n.total), e_);
    if (n.counted == after_copy) n.count(NOLVAR_LEAD(y_), R(n.size), e_);
    n.equal(NOLVAR_LEAD(y_), R(n.total), R(n.size), R(n.share), dvinc1::zdzval, dvinc1::ndzval, e_);
    n.valued(NOLVAR_LEAD(y_), R(n.value), R(n.total), R(n.share), dvinc1::zdzval, dvinc1::ndzval, e_);
    ASSERT_EQ(trim(e_), "") << n.share;
  }
  EXPECT_TRUE(all_read());

  for (const Nest& n : nests) {
    Dense &value = want[n.value], &totals = want[n.total], &share = want[n.share];
    const auto total = [&](std::int64_t j, std::int64_t r) -> float& {
      return n.element > 0 ? totals(n.element, j, r) : totals(j, r);
    };
    if (n.counted == first) want[n.size](1) = static_cast<float>(N(n.set));
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t j = 1; j <= N(7); ++j) {
        float t = 0.0f;
        for (std::int64_t m = 1; m <= N(n.set); ++m) t += value(M(n.members, m), j, r);
        total(j, r) = t;
      }
    if (n.copy != nullptr)
      for (std::int64_t r = 1; r <= N(1); ++r)
        for (std::int64_t j = 1; j <= N(7); ++j) value(M(n.one, 1), j, r) = total(j, r);
    if (n.counted == after_copy) want[n.size](1) = static_cast<float>(N(n.set));
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t j = 1; j <= N(7); ++j)
        if (total(j, r) == 0.0f)
          for (std::int64_t i = 1; i <= N(n.set); ++i) share(i, j, r) = 1.0f / want[n.size](1);
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t j = 1; j <= N(7); ++j)
        if (total(j, r) > 0.0f)
          for (std::int64_t i = 1; i <= N(n.set); ++i) share(i, j, r) = value(M(n.members, i), j, r) / total(j, r);
  }
  for (auto& [name, v] : want) expect_bits(name, v);
  EXPECT_EQ(values("FSHKEN")[static_cast<std::size_t>(N(56) + 2 * N(56) * N(7))], 1.0f / static_cast<float>(N(56)));
}

using Ratio = decltype(&s00102);

// The ratios of groups 5 and 7 element by element, the denominators zero at some elements:
// with the zero-by-zero default (its value the one passed) where the numerator is zero there
// too, and PMSHR, without a default, on nonzero denominators. FMSHR finds its denominator at the
// commodity's position in the demanded commodities. With them, the copies through chains of maps.
TEST_F(GroupsFourToEightValues, RatiosAndCopiesThroughChainsOfMaps) {
  struct Row {
    std::int32_t statement;
    Ratio routine;
    const char *first, *second, *target;  // the arrays in the order passed
    bool numerator_first;
  };
  const Row rows[] = {
      {516, s00102, "VDPA", "VDPANC", "SHVDPANC", false}, {520, s00103, "VDPA", "CO2DP", "CO2DPVDPA", false},
      {527, s00104, "VIPA", "VIPANC", "SHVIPANC", false}, {531, s00105, "VIPA", "CO2IP", "CO2IPVIPA", false},
      {536, s00106, "VIPA", "VPAT", "PMSHR", true},       {692, s00155, "VDFA", "VDFANC", "SHVDFANC", false},
      {696, s00156, "VDFA", "CO2DF", "CO2DFVDFA", false}, {701, s00157, "VIFA", "VIFANC", "SHVIFANC", false},
      {705, s00158, "VIFA", "CO2IF", "CO2IFVIFA", false}, {711, s00159, "VIFA", "VFAD", "FMSHR", true},
  };
  randomise(33, {"VDPANC", "CO2DP", "VIPANC", "CO2IP", "VPAT", "VDFANC", "CO2DF", "VIFANC", "CO2IF", "VFAD",
                 "VGPD", "VGPM", "VGFD", "VGFM", "VPA", "VGP", "VGF", "VFA"});
  randomise(34, {"VDPA", "VIPA", "VDFA", "VIFA"}, true);
  // Where a default is in force, a zero denominator has a zero numerator.
  for (const Row& r : rows)
    if (!r.numerator_first)
      for (std::size_t k = 0; k < count(r.first); ++k)
        if (R(r.first)[k] == 0.0f) R(r.second)[k] = 0.0f;
  for (std::size_t k = 0; k < count("VIPA"); ++k)
    if (R("VIPA")[k] == 0.0f) R("VIPA")[k] = -0.0f;  // a negative zero is a zero
  std::map<std::string, Dense> in;
  for (const Row& r : rows) in[r.first] = dense(r.first), in[r.second] = dense(r.second), in[r.target] = dense(r.target);
  for (const char* n : {"VGPD", "VGPM", "VGFD", "VGFM", "VPA", "VGP", "VGF", "VFA"}) in[n] = dense(n);

  dvinc1::zdzval = 0.75f;
  records({509, 516, 520, 527, 531, 536, 540, 684, 692, 696, 701, 705, 711, 715});
  s00101(NOLVAR_LEAD(y_), R("VGPD"), R("VGPM"), R("VGP"), e_);
  for (const Row& r : rows) {
    if (r.statement == 692) {  // VPA's and VGF's copies stand between the two groups' ratios
      s00107(NOLVAR_LEAD(y_), R("VPAT"), R("VPA"), e_);
      s00154(NOLVAR_LEAD(y_), R("VGFD"), R("VGFM"), R("VGF"), e_);
    }
    r.routine(NOLVAR_LEAD(y_), R(r.first), R(r.second), R(r.target), dvinc1::zdzval, dvinc1::ndzval, e_);
    ASSERT_EQ(trim(e_), "") << r.target;
  }
  s00160(NOLVAR_LEAD(y_), R("VFAD"), R("VFA"), e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  for (const Row& r : rows) {
    Dense &a = in[r.first], &b = in[r.second], &t = in[r.target];
    for (std::int64_t s = 1; s <= N(1); ++s)
      for (std::int64_t j = 1; j <= (t.ext.size() == 3 ? N(7) : 1); ++j)
        for (std::int64_t i = 1; i <= N(2); ++i) {
          const bool three = t.ext.size() == 3;
          const float num = r.numerator_first ? (three ? a(i, j, s) : a(i, s)) : (three ? b(i, j, s) : b(i, s));
          const float den = r.statement == 711 ? b(M(6, i), j, s)
                            : r.numerator_first ? b(i, s)
                            : three             ? a(i, j, s)
                                                : a(i, s);
          (three ? t(i, j, s) : t(i, s)) = den != 0.0f ? num / den : num == 0.0f ? 0.75f : 1.0f;
        }
  }
  for (std::int64_t r = 1; r <= N(1); ++r) {
    for (std::int64_t k = 1; k <= N(18); ++k) {
      const std::int64_t p = M(18, k);
      in["VGP"](M(37, M(16, p)), r) = in["VGPD"](p, r) + in["VGPM"](p, r);
    }
    for (std::int64_t i = 1; i <= N(2); ++i) in["VPA"](M(37, i), r) = in["VPAT"](i, r);
    for (std::int64_t a = 1; a <= N(7); ++a) {
      for (std::int64_t c = 1; c <= N(18); ++c)
        in["VGF"](M(53, M(6, M(16, M(18, c)))), a, r) = in["VGFD"](M(18, c), a, r) + in["VGFM"](M(18, c), a, r);
      for (std::int64_t k = 1; k <= N(8); ++k) in["VFA"](M(53, k), a, r) = in["VFAD"](k, a, r);
    }
  }
  for (auto& [name, v] : in) expect_bits(name, v);
  const auto shares = values("SHVDPANC");
  EXPECT_GT(std::count(shares.begin(), shares.end(), 0.75f), 0);  // the data reach the default
}

// A zero divisor where no default saves it, one row per kind: the ratio without a default names
// its second index "s" as the model writes it; an equal share over a member set of size zero is
// an error whatever the default (a nonzero constant over zero); the report names the first
// failing element in loop order.
TEST_F(GroupsFourToEightValues, ZeroDivisorsAreReportedWithTheFormulasIndices) {
  struct Row {
    const char* coefficient;
    std::int32_t statement, line;
    const char* problem;
    std::function<void()> zero, run;
    std::vector<std::string> indices;
  };
  const Row rows[] = {
      {"PMSHR", 536, 1908, "Division by zero",
       [&] { R("VPAT")[static_cast<std::size_t>(2 + 1 * N(2))] = 0.0f, R("VPAT")[static_cast<std::size_t>(1 + 2 * N(2))] = 0.0f; },
       [&] { s00106(NOLVAR_LEAD(y_), R("VIPA"), R("VPAT"), R("PMSHR"), dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"i\" from set \"S2\", value \"3\" (element 3)", "index \"s\" from set \"S1\", value \"2\" (element 2)"}},
      {"APE", 649, 2271, "Division by zero", [&] { R("PSHUP")[static_cast<std::size_t>(1 + 2 * N(47))] = 0.0f; },
       [&] { s00149(NOLVAR_LEAD(y_), R("PSHUP"), R("ALPHA"), R("APE"), dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"i\" from set \"S47\", value \"2\" (element 2)", "index \"r\" from set \"S1\", value \"3\" (element 3)"}},
      {"VGSHEPP", 401, 1488, "Division by zero",
       [&] { R("GSIZE_EPP")[0] = 0.0f, R("VGAE")[static_cast<std::size_t>(1 + 1 * N(21))] = -0.0f; },
       [&] { s00071(NOLVAR_LEAD(y_), R("VGAE"), R("GSIZE_EPP"), R("VGSHEPP"), dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"i\" from set \"S26\", value \"1\" (element 1)", "index \"r\" from set \"S1\", value \"2\" (element 2)"}},
      {"FSHNCOAL", 734, 2672, "Division of a nonzero by zero",
       [&] { R("FSIZE_NCOAL")[0] = 0.0f, R("VFAS")[static_cast<std::size_t>(4 + 3 * N(48))] = 0.0f; },
       [&] { s00164(NOLVAR_LEAD(y_), R("VFAS"), R("FSIZE_NCOAL"), R("FSHNCOAL"), dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"i\" from set \"S51\", value \"1\" (element 1)", "index \"j\" from set \"S7\", value \"4\" (element 4)",
        "index \"r\" from set \"S1\", value \"1\" (element 1)"}},
  };
  for (const Row& row : rows) {
    randomise(41, {"VIPA", "VPAT", "PSHUP", "ALPHA", "GSIZE_EPP", "VGAE", "FSIZE_NCOAL", "VFAS"});
    // No total is zero but the one a row makes zero.
    for (const char* total : {"VGAE", "VFAS"})
      for (std::size_t k = 0; k < count(total); ++k) R(total)[k] = std::abs(R(total)[k]);
    row.zero();
    e_.clear();
    records({row.statement});
    start();
    row.run();
    const auto lines = stop();
    EXPECT_EQ(e_.substr(0, 2), "E-") << row.coefficient;
    EXPECT_TRUE(has_text(lines, row.problem)) << row.coefficient;
    EXPECT_TRUE(has_text(lines, std::string("formula for coefficient \"") + row.coefficient + "\"")) << row.coefficient;
    EXPECT_TRUE(has_text(lines, "at line " + std::to_string(row.line) + " in the KAL file")) << row.coefficient;
    EXPECT_TRUE(has_text(lines, "(There are " + std::to_string(row.indices.size()) + " active indices)")) << row.coefficient;
    for (const std::string& index : row.indices) EXPECT_TRUE(has_text(lines, index)) << row.coefficient << ": " << index;
  }
}

// The elasticities of private demand, from the shares PSHUP of the nest members: EY's three weighted sums are formed anew for every
// element, the reciprocal first, then the bracket, then ALPHA added and the third sum taken
// away; APE's diagonal and EP follow, XWCONSHR divides by UELASPRIV.
TEST_F(GroupsFourToEightValues, ElasticitiesOfPrivateDemandKeepTheirEvaluationOrder) {
  randomise(32, {"C00148", "C00149", "VPA"});
  auto c148 = dense("C00148"), c149 = dense("C00149"), VPA = dense("VPA"), P = dense("PSHUP"), U = dense("UELASPRIV"),
       A = dense("ALPHA"), APE = dense("APE"), EY = dense("EY"), EP = dense("EP"), X = dense("XWCONSHR");
  records({643, 644, 646, 648, 649, 651, 653, 654, 659});
  s00145(NOLVAR_LEAD(y_), R("VPA"), R("PSHUP"), dvinc1::zdzval, dvinc1::ndzval, e_);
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
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= n; ++i) {
      float t = 0.0f;
      for (std::int64_t k = 1; k <= n; ++k) t += VPA(M(52, k), r);
      P(i, r) = VPA(M(52, i), r) / t;
    }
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
  expect_bits("PSHUP", P);
  expect_bits("UELASPRIV", U);
  expect_bits("ALPHA", A);
  expect_bits("APE", APE);
  expect_bits("EY", EY);
  expect_bits("EP", EP);
  expect_bits("XWCONSHR", X);
}

}  // namespace
}  // namespace nolvar_test
