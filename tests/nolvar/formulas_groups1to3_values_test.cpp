// nolvar's generated formulas of the first three groups on random data against a transcription
// written here in plain loops: the size counts, the element-wise differences and sums, the totals
// (with two-part terms and nested sums), the formulas that place or read elements through subset
// maps, and the ratios with a zero-divide default, every coefficient equal bit for bit.
#include <algorithm>
#include <cmath>

#include "formulas_frame_fixture.h"

namespace nolvar_test {
namespace {

using F1 = decltype(&s00005);
using F2 = decltype(&s00011);
using F3 = decltype(&s00010);
using F4 = decltype(&s00013);
using FZ = decltype(&s00054);

class GroupsOneToThreeValues : public FormulasFrame {
 protected:
  std::int32_t N(std::int32_t k) const { return size(k); }
  // The routine's coefficient arguments come in ascending coefficient number.
  static std::vector<float*> args(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return number(a) < number(b); });
    std::vector<float*> out;
    for (const std::string& n : names) out.push_back(R(n));
    return out;
  }
  void run(F1 f, const std::vector<std::string>& n) {
    const auto a = args(n);
    f(NOLVAR_LEAD(y_), a[0], e_);
  }
  void run(F2 f, const std::vector<std::string>& n) {
    const auto a = args(n);
    f(NOLVAR_LEAD(y_), a[0], a[1], e_);
  }
  void run(F3 f, const std::vector<std::string>& n) {
    const auto a = args(n);
    f(NOLVAR_LEAD(y_), a[0], a[1], a[2], e_);
  }
  void run(F4 f, const std::vector<std::string>& n) {
    const auto a = args(n);
    f(NOLVAR_LEAD(y_), a[0], a[1], a[2], a[3], e_);
  }
  std::string e_;
  std::string y_ = "y";
};

// The counts of group 1 not tied to the first assertion: the size of their set, as a real.
TEST_F(GroupsOneToThreeValues, SizeCounts) {
  struct Case {
    F1 f;
    std::int32_t statement;
    const char* target;
    std::int32_t set;
  };
  const Case cases[] = {{s00005, 33, "SIZE_CGDS", 5}, {s00006, 35, "SIZE_PROD", 7}};
  std::vector<std::int32_t> st;
  for (const Case& c : cases) st.push_back(c.statement);
  records(st);
  for (const Case& c : cases) {
    R(c.target)[0] = -9.0f;
    run(c.f, {c.target});
    ASSERT_EQ(trim(e_), "") << c.target;
    EXPECT_EQ(bits(R(c.target)[0]), bits(static_cast<float>(N(c.set)))) << c.target;
  }
  EXPECT_TRUE(all_read());
}

// Element-wise differences and sums of two coefficients over the same sets, in model order.
TEST_F(GroupsOneToThreeValues, ElementWiseDifferencesAndSums) {
  struct Case {
    F3 f;
    std::int32_t statement;
    const char *target, *a, *b;
    bool minus;
  };
  const Case cases[] = {
      {s00018, 249, "VGAT", "VDGA", "VIGA", false},     {s00020, 253, "VPAT", "VDPA", "VIPA", false},
      {s00023, 259, "DFTAX", "VDFANC", "VDFM", true},   {s00024, 261, "DFCTAX", "VDFA", "VDFANC", true},
      {s00025, 263, "IFTAX", "VIFANC", "VIFM", true},   {s00026, 265, "IFCTAX", "VIFA", "VIFANC", true},
      {s00028, 269, "DPTAX", "VDPANC", "VDPM", true},   {s00029, 271, "DPCTAX", "VDPA", "VDPANC", true},
      {s00030, 273, "IPTAX", "VIPANC", "VIPM", true},   {s00031, 275, "IPCTAX", "VIPA", "VIPANC", true},
      {s00033, 279, "DGTAX", "VDGANC", "VDGM", true},   {s00034, 281, "DGCTAX", "VDGA", "VDGANC", true},
      {s00035, 283, "IGTAX", "VIGANC", "VIGM", true},   {s00036, 285, "IGCTAX", "VIGA", "VIGANC", true},
      {s00040, 293, "PTAX", "VOM", "VOA", true},        {s00042, 297, "XTAXD", "VXWD", "VXMD", true},
      {s00044, 301, "MTAX", "VIMS", "VIWS", true},
  };
  std::vector<std::string> names;
  std::vector<std::int32_t> st;
  for (const Case& c : cases) {
    for (const char* n : {c.target, c.a, c.b})
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    st.push_back(c.statement);
  }
  randomise(41, names);
  records(st);
  for (const Case& c : cases) {
    const Dense a = dense(c.a), b = dense(c.b);
    Dense want = dense(c.target);
    ASSERT_EQ(want.v.size(), a.v.size()) << c.target;
    ASSERT_EQ(want.v.size(), b.v.size()) << c.target;
    for (std::size_t k = 0; k < want.v.size(); ++k) want.v[k] = c.minus ? a.v[k] - b.v[k] : a.v[k] + b.v[k];
    run(c.f, {c.a, c.b, c.target});
    ASSERT_EQ(trim(e_), "") << c.target;
    expect_bits(c.target, want);
  }
  EXPECT_TRUE(all_read());
}

// The totals: a sum over the first index per region, two-part terms added one part after the
// other, nested sums formed in an accumulator of their own, and the sums over the second and
// third index of the trade coefficients.
TEST_F(GroupsOneToThreeValues, TotalsWithTwoPartTermsAndNestedSums) {
  randomise(43, {"VGAT", "VPAT", "DPTAX", "IPTAX", "DGTAX", "IGTAX", "ETAX", "XTAXD", "MTAX", "NETINV", "GOVEXP",
                 "PRIVEXP", "TPC", "TGC", "TFU", "TEX", "TIM", "GLOBINV"});
  std::map<std::string, Dense> in;
  for (const char* n : {"VGAT", "VPAT", "DPTAX", "IPTAX", "DGTAX", "IGTAX", "ETAX", "XTAXD", "MTAX", "NETINV"}) in[n] = dense(n);
  records({251, 255, 277, 287, 291, 299, 303, 311});
  run(s00019, {"VGAT", "GOVEXP"});
  run(s00021, {"VPAT", "PRIVEXP"});
  run(s00032, {"DPTAX", "IPTAX", "TPC"});
  run(s00037, {"DGTAX", "IGTAX", "TGC"});
  run(s00039, {"ETAX", "TFU"});
  run(s00043, {"XTAXD", "TEX"});
  run(s00045, {"MTAX", "TIM"});
  run(s00048, {"NETINV", "GLOBINV"});
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  Dense gov = dense("GOVEXP"), priv = dense("PRIVEXP"), tpc = dense("TPC"), tgc = dense("TGC"), tfu = dense("TFU"),
        tex = dense("TEX"), tim = dense("TIM"), glob = dense("GLOBINV");
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float g = 0.0f, p = 0.0f, t1 = 0.0f, t2 = 0.0f;
    for (std::int64_t i = 1; i <= N(2); ++i) {
      g += in["VGAT"](i, r);
      p += in["VPAT"](i, r);
      t1 += in["DPTAX"](i, r);
      t1 += in["IPTAX"](i, r);
      t2 += in["DGTAX"](i, r);
      t2 += in["IGTAX"](i, r);
    }
    gov(r) = g, priv(r) = p, tpc(r) = t1, tgc(r) = t2;
    float f = 0.0f;
    for (std::int64_t j = 1; j <= N(7); ++j) {
      float inner = 0.0f;
      for (std::int64_t i = 1; i <= N(6); ++i) inner += in["ETAX"](i, j, r);
      f += inner;
    }
    tfu(r) = f;
    float x = 0.0f;
    for (std::int64_t s = 1; s <= N(1); ++s) {
      float inner = 0.0f;
      for (std::int64_t i = 1; i <= N(2); ++i) inner += in["XTAXD"](i, r, s);
      x += inner;
    }
    tex(r) = x;
  }
  for (std::int64_t s = 1; s <= N(1); ++s) {
    float m = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) {
      float inner = 0.0f;
      for (std::int64_t i = 1; i <= N(2); ++i) inner += in["MTAX"](i, r, s);
      m += inner;
    }
    tim(s) = m;
  }
  float gl = 0.0f;
  for (std::int64_t r = 1; r <= N(1); ++r) gl += in["NETINV"](r);
  glob() = gl;
  for (const auto& [n, d] : std::map<std::string, Dense>{{"GOVEXP", gov}, {"PRIVEXP", priv}, {"TPC", tpc}, {"TGC", tgc},
                                                         {"TFU", tfu}, {"TEX", tex}, {"TIM", tim}, {"GLOBINV", glob}})
    expect_bits(n, d);
}

// The formulas that place their target or read an operand through one or more subset maps, and
// the regional sums of three terms, in model order, each reading what the one before wrote.
TEST_F(GroupsOneToThreeValues, FormulasThroughSubsetMaps) {
  const std::vector<std::string> all = {"VDFA", "VIFA", "VFAD", "VOA", "VFM", "VOM", "VXMD", "VDM", "PRIVEXP",
                                        "GOVEXP", "SAVE", "INCOME", "ETAX", "VDEP", "REGINV", "NETINV"};
  randomise(47, all);
  std::map<std::string, Dense> w;
  for (const std::string& n : all) w[n] = dense(n);
  records({237, 240, 244, 246, 247, 257, 289, 307, 309});
  run(s00010, {"VDFA", "VIFA", "VFAD"});
  run(s00012, {"VFAD", "VOA"});
  run(s00014, {"VFM", "VOM"});
  run(s00016, {"VXMD", "VDM", "VOM"});
  run(s00017, {"VOA", "VOM"});
  run(s00022, {"SAVE", "GOVEXP", "PRIVEXP", "INCOME"});
  run(s00038, {"VFAD", "VFM", "ETAX"});
  run(s00046, {"VOA", "REGINV"});
  run(s00047, {"VOA", "VDEP", "NETINV"});
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  // Each statement its own pass over the regions.
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t j = 1; j <= N(7); ++j)
      for (std::int64_t i = 1; i <= N(2); ++i) w["VFAD"](M(6, i), j, r) = w["VDFA"](i, j, r) + w["VIFA"](i, j, r);
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t j = 1; j <= N(7); ++j) {
      float t = 0.0f;
      for (std::int64_t i = 1; i <= N(8); ++i) t += w["VFAD"](i, j, r);
      w["VOA"](M(9, j), r) = t;
    }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= N(6); ++i) {
      float t = 0.0f;
      for (std::int64_t j = 1; j <= N(7); ++j) t += w["VFM"](i, j, r);
      w["VOM"](M(7, M(5, i)), r) = t;
    }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= N(4); ++i) {
      float t = 0.0f;
      for (std::int64_t s = 1; s <= N(1); ++s) t += w["VXMD"](M(2, i), r, s);
      w["VOM"](M(9, M(3, M(2, i))), r) = t + w["VDM"](M(2, i), r);
    }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= N(5); ++i) w["VOM"](M(9, M(4, i)), r) = w["VOA"](M(9, M(4, i)), r);
  for (std::int64_t r = 1; r <= N(1); ++r) w["INCOME"](r) = w["PRIVEXP"](r) + w["GOVEXP"](r) + w["SAVE"](r);
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t j = 1; j <= N(7); ++j)
      for (std::int64_t i = 1; i <= N(6); ++i) w["ETAX"](i, j, r) = w["VFAD"](M(5, i), j, r) - w["VFM"](i, j, r);
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float t = 0.0f;
    for (std::int64_t j = 1; j <= N(5); ++j) t += w["VOA"](M(9, M(4, j)), r);
    w["REGINV"](r) = t;
  }
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float t = 0.0f;
    for (std::int64_t j = 1; j <= N(5); ++j) t += w["VOA"](M(9, M(4, j)), r);
    w["NETINV"](r) = t - w["VDEP"](r);
  }
  for (auto& [n, d] : w) expect_bits(n, d);
}

// The ratios with a zero-divide default: a quotient where the denominator is not zero, the
// default where both are zero (also a negative zero), each with the default its group sets.
TEST_F(GroupsOneToThreeValues, RatiosWithAZeroDivideDefault) {
  struct Case {
    FZ f;
    std::int32_t statement;
    const char *target, *num, *den;
    float zdz;
  };
  const Case cases[] = {{s00054, 348, "CO2DGVDGA", "CO2DG", "VDGA", 0.0f},
                        {s00055, 353, "SHVIGANC", "VIGANC", "VIGA", 1.0f},
                        {s00056, 357, "CO2IGVIGA", "CO2IG", "VIGA", 0.0f}};
  randomise(53, {"VDGA", "VIGA"}, true);
  randomise(54, {"CO2DG", "VIGANC", "CO2IG", "CO2DGVDGA", "SHVIGANC", "CO2IGVIGA"});
  R("VDGA")[1] = -0.0f;
  std::size_t zeros = 0;
  for (const Case& c : cases)
    for (std::size_t k = 0; k < count(c.den); ++k)
      if (R(c.den)[k] == 0.0f) R(c.num)[k] = 0.0f, ++zeros;
  ASSERT_GT(zeros, 2u);
  records({348, 353, 357});
  for (const Case& c : cases) {
    const Dense num = dense(c.num), den = dense(c.den);
    Dense want = dense(c.target);
    for (std::size_t k = 0; k < want.v.size(); ++k) want.v[k] = den.v[k] != 0.0f ? num.v[k] / den.v[k] : c.zdz;
    dvinc1::zdzval = c.zdz;
    dvinc1::ndzval = 7.0f;
    const auto a = args({c.num, c.den, c.target});
    c.f(NOLVAR_LEAD(y_), a[0], a[1], a[2], dvinc1::zdzval, dvinc1::ndzval, e_);
    ASSERT_EQ(trim(e_), "") << c.target;
    expect_bits(c.target, want);
  }
  EXPECT_TRUE(all_read());
}

}  // namespace
}  // namespace nolvar_test
