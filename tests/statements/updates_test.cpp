// Updated coefficients: the plain rule, the two-step rules of the midpoint and Gragg methods
// over their passes, and the sign guard, against the same operations written out here.
#include "sets_test_support.h"

#include <bit>
#include <cmath>

#include "cmdfile/kgdebg.h"
#include "statements/updates.h"

namespace {

class UpdatesTest : public SetsTest {
 protected:
  // A 3 x 2 coefficient in arrays declared 4 x 2; the previous values on a direct-access file.
  const std::array<std::int32_t, 7> dims{4, 2, 1, 1, 1, 1, 1}, counts{3, 2, 1, 1, 1, 1, 1};
  // Columns are declared four long but three are counted, so indexes 3 and 7 are padding that
  // kguda must not touch.
  std::vector<float> cur = {1.5f, -2.25f, 3.1f, 99.0f, 0.7f, 4.0f, 1e-3f, 99.0f};
  std::vector<float> chg = {0.1f, 0.0f, -5.0f, 7.0f, 0.3333f, -0.01f, 2.0f, 7.0f};
  std::vector<float> prev = {1.25f, -2.0f, 3.0f, 0.0f, 0.5f, 4.5f, 0.002f, 0.0f};
  std::int32_t du = 0;

  void SetUp() override {
    SetsTest::SetUp();
    std::string e;
    ovunit("new", du, e);
    platform::OpenRequest rq;
    rq.name = "work.dir";
    rq.status = platform::FileStatus::replace;
    rq.access = platform::FileAccess::direct;
    rq.form = platform::FileForm::unformatted;
    // Room for 40 four-byte values in a record; wr7rm is given the same 40.
    rq.recl = 4 * 40;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(du, rq, iomsg), 0) << iomsg;
    Sizes7 d{4, 2, 1, 1, 1, 1, 1}, b{1, 1, 1, 1, 1, 1, 1}, s{3, 2, 1, 1, 1, 1, 1};
    // The 2 is where the previous values are stored, and the same 2 is passed to kguda after the
    // unit.
    wr7rm(du, "dir", " ", 2, d, prev, b, s, 40, e);
    ASSERT_EQ(e, "");
  }
  // Comparing bits makes a last-digit rounding difference, or -0 against +0, count as a failure.
  static bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }
  // The expected value of one processed element.
  static float expected(int rule, float v, float u, float w, bool guard) {
    // The volatile stores round each step to float in the order written. Without them the compiler
    // might fuse or widen steps and change the last bit.
    volatile float r;
    if (rule == 0) {
      r = u + v;
    } else if (rule == 1) {
      volatile float twou = 2.0f * u;
      r = twou + w;
    } else {
      // The previous and current values are added first; another order could round differently.
      // For the first element, (1.25 + 1.5 + 0.1) * 0.5 is 1.425.
      volatile float s1 = w + v;
      volatile float s2 = s1 + u;
      r = s2 * 0.5f;
    }
    float x = r;
    // Written as a negated test so that NaN is caught too. The replacement can itself be negative:
    // -2.25 with a change of 0 becomes -0.0225.
    if (guard && !(x >= 0.0f)) x = v / 100.0f;
    return x;
  }
  void check(const std::string& method, std::int32_t kstep, std::int32_t nstep, int rule,
             char kind = 'c', bool guard = false) {
    // upd goes in holding the changes and comes back holding the updated values, so chg itself is
    // kept for working out what to expect.
    std::vector<float> upd = chg, w(8, -7.0f);
    std::string e;
    kguda(du, 2, kstep, nstep, method, dims, counts, cur, upd, w, 1, kind, e);
    ASSERT_EQ(e, "") << method << kstep;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 4; ++i) {
        const int at = i + 4 * j;
        const float want = i < 3 ? expected(rule, cur[at], chg[at], prev[at], guard) : chg[at];
        EXPECT_TRUE(same_bits(upd[at], want))
            << method << " pass " << kstep << " at " << at << ": " << upd[at] << " vs " << want;
      }
  }
};

TEST_F(UpdatesTest, RulesByMethodAndPass) {
  check("johansen", 1, 1, 0);
  check("euler", 3, 4, 0);
  for (std::int32_t k = 1; k <= 4; ++k) check("midpt", k, 4, k == 1 ? 0 : 1);
  // With four steps gragg has a fifth pass, the averaging one; midpt ends at pass 4.
  for (std::int32_t k = 1; k <= 5; ++k) check("gragg", k, 4, k == 1 ? 0 : (k <= 4 ? 1 : 2));
}

TEST_F(UpdatesTest, SignGuardOnlyForPercentageChanges) {
  kgdebg::DEBG(11) = 1;
  check("euler", 2, 4, 0, 'p', true);
  check("gragg", 5, 4, 2, 'p', true);
  // This differs from the first check only in the kind, so it is 'p' that brings the guard in.
  check("euler", 2, 4, 0, 'c', false);
  // The guarded element: 3.1 + (-5) is negative, so it becomes 3.1 / 100.
  std::vector<float> upd = chg, w(8, 0.0f);
  std::string e;
  kguda(du, 2, 1, 4, "euler", dims, counts, cur, upd, w, 1, 'p', e);
  EXPECT_TRUE(same_bits(upd[2], 3.1f / 100.0f));
}

TEST_F(UpdatesTest, WrongStoredSizesLeaveValuesAlone) {
  std::vector<float> upd = chg, w(8, 0.0f);
  std::string e;
  const std::array<std::int32_t, 7> other{2, 2, 1, 1, 1, 1, 1};
  start();
  // The file holds a 3 x 2 block while the counts say 2 x 2. The second midpt pass is used because
  // its rule needs the stored values.
  kguda(du, 2, 2, 4, "midpt", dims, other, cur, upd, w, 1, 'c', e);
  stop();
  EXPECT_EQ(e, "E-Sizes not as expected");
  EXPECT_EQ(upd, chg);
  // A count of 0 processes nothing.
  e.clear();
  const std::array<std::int32_t, 7> none{3, 0, 1, 1, 1, 1, 1};
  kguda(du, 2, 1, 4, "euler", dims, none, cur, upd, w, 1, 'c', e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(upd, chg);
}

}  // namespace
