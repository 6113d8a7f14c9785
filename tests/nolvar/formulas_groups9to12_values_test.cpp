// nolvar's generated formulas of groups 9 to 12 on random data against a transcription written
// here in plain loops: nested sums formed inner first, conditions tested where the loops test
// them, denominators formed once, every coefficient equal bit for bit.
#include <cmath>
#include <functional>

#include "formulas_frame_fixture.h"

namespace nolvar_test {
namespace {

// Runs the s-routines on seeded random coefficients and compares their results, bit for bit, with
// sums and quotients worked out in the test bodies. Where there is such a transcription, the data
// are fixed first, copies are taken with dense, the record numbers are listed, and the routines
// run in an order that lets one's output feed the next. The transcription then works on the
// copies, so the two sides share only their starting values. Float addition is not associative, so
// the nesting of the loops and the order of the terms are themselves under test and must not be
// tidied. The tests of zero divisors and of overflow look at the error text and the printed lines
// instead.
class GroupsNineToTwelveValues : public FormulasFrame {
 protected:
  // More regions, commodities and margins than elsewhere, so that the sums have an order to keep.
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    // Starts from the frame's sizes, so sets not named here keep theirs. The array has one entry
    // more than there are sets, which lets a set number serve directly as the index. S3 and S4 get
    // 3 and 2 elements against the 5 of S2, enough for the two subsets to fill S2 between them
    // where formulas write it in two turns.
    auto s = frame_sizes();
    s[1] = 5;
    s[2] = 5;
    s[3] = 3;
    s[4] = 2;
    s[39] = 20;
    return s;
  }
  // Takes the set number, not a position in a list; the loops below run from 1 to N(k) inclusive,
  // so an empty set gives no pass at all.
  std::int32_t N(std::int32_t k) const { return size(k); }
  // The routines receive this string by reference and leave their outcome in it: blank after trim
  // means success, while "E-" and "W-" open an error and a warning. A test that provokes one of
  // these must clear it before the next run.
  std::string e_;
  std::string y_ = "y";
};

// The investment and import ratios: a bracketed denominator, a sum read through three maps in
// turn (S12 into S6 into S8 into S9) in numerator and denominator, and import shares over the
// sources, where a commodity imported from nowhere takes the zero-by-zero default.
TEST_F(GroupsNineToTwelveValues, InvestmentAndImportRatios) {
  randomise(24, {"REGINV", "NETINV", "VKB", "VDEP", "VOA", "VIMS"});
  // Commodity 2 is imported into region 3 from nowhere.
  for (std::int64_t r = 1; r <= N(1); ++r) R("VIMS")[static_cast<std::size_t>(1 + (r - 1) * N(2) + 2 * N(2) * N(1))] = 0.0f;
  // The copies come after the zeroing above, or the transcription would still see imports of
  // commodity 2 into region 3. The three outputs are copied too, which gives them the right shape
  // before their elements are overwritten.
  auto REGINV = dense("REGINV"), NETINV = dense("NETINV"), VKB = dense("VKB"), VDEP = dense("VDEP"),
       VOA = dense("VOA"), VIMS = dense("VIMS"), INVK = dense("INVKERATIO"), GRNET = dense("GRNETRATIO"),
       MSHRS = dense("MSHRS");
  // One half is neither of the values 0 and 1 that a quotient of zeros might be given by mistake,
  // so an element that took the default can be recognised.
  dvinc1::zdzval = 0.5f;
  // One record number for each routine call, in call order: 918 for s00222, 921 for s00223, 945
  // for s00224. A call added, dropped or moved needs the same change here, since all_read() is
  // checked at the end.
  records({918, 921, 945});
  s00222(NOLVAR_LEAD(y_), R("REGINV"), R("NETINV"), R("VKB"), R("INVKERATIO"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00223(NOLVAR_LEAD(y_), R("VDEP"), R("VOA"), R("GRNETRATIO"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00224(NOLVAR_LEAD(y_), R("VIMS"), R("MSHRS"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  for (std::int64_t r = 1; r <= N(1); ++r) {
    INVK(r) = REGINV(r) / (VKB(r) + NETINV(r));
    float a = 0.0f, b = 0.0f;
    for (std::int64_t k = 1; k <= N(12); ++k) a += VOA(M(7, M(5, M(12, k))), r);
    // The same sum is formed a second time because the formula has it in both places. The divisor
    // is this sum less VDEP, so with a sum of 10 and a VDEP of 2 the ratio is 10 / 8 = 1.25.
    for (std::int64_t k = 1; k <= N(12); ++k) b += VOA(M(7, M(5, M(12, k))), r);
    GRNET(r) = a / (b - VDEP(r));
  }
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t i = 1; i <= N(2); ++i) {
        float t = 0.0f;
        // The total runs over the sources k for one commodity and one destination s. It does not
        // depend on r and comes out the same for each source's share.
        for (std::int64_t k = 1; k <= N(1); ++k) t += VIMS(i, k, s);
        // The divisor is tested first. With imports of 1 and 3 and three zeros the total is 4 and
        // the shares are 0.25, 0.75 and 0; with five zeros the total is 0 and each source gets
        // 0.5.
        MSHRS(i, r, s) = t != 0.0f ? VIMS(i, r, s) / t : VIMS(i, r, s) == 0.0f ? 0.5f : 1.0f;
      }
  expect_bits("INVKERATIO", INVK);
  expect_bits("GRNETRATIO", GRNET);
  expect_bits("MSHRS", MSHRS);
  // Makes sure that the default was really reached: commodity 2 into region 3 is the case emptied
  // at the top, and source 1 stands for all five.
  EXPECT_EQ(MSHRS(2, 1, 3), 0.5f);
}

// The margin sums and shares: VTMUSE and VT are sums of sums, each inner sum finished before it
// is added; VTMUSESHR's second formula writes only the margins whose use is not zero (a -0.0
// use counts as zero, a negative one does not) and keeps the first formula's values elsewhere.
TEST_F(GroupsNineToTwelveValues, MarginSumsOfSumsAndTheShareOfAMarginInItsUse) {
  randomise(21, {"VTMFSD", "VST"});
  auto VTMFSD = dense("VTMFSD"), VST = dense("VST"), VTFSD = dense("VTFSD"), VTMUSE = dense("VTMUSE"),
       VTMPROV = dense("VTMPROV"), VTRPROV = dense("VTRPROV"), VT = dense("VT"), SHR = dense("VTMUSESHR");
  records({967, 969, 971, 973, 975, 978});
  // s00225 has to run before s00230, which reads VTFSD, and s00229 before it too, for VT. The
  // other three only read the random inputs.
  s00225(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTFSD"), e_);
  s00226(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTMUSE"), e_);
  s00227(NOLVAR_LEAD(y_), R("VST"), R("VTMPROV"), e_);
  s00228(NOLVAR_LEAD(y_), R("VST"), R("VTRPROV"), e_);
  s00229(NOLVAR_LEAD(y_), R("VST"), R("VT"), e_);
  s00230(NOLVAR_LEAD(y_), R("VTFSD"), R("VT"), R("VTMUSESHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t i = 1; i <= N(2); ++i) {
        float sum = 0.0f;
        for (std::int64_t m = 1; m <= N(3); ++m) sum += VTMFSD(m, i, r, s);
        VTFSD(i, r, s) = sum;
      }
  for (std::int64_t m = 1; m <= N(3); ++m) {
    float outer = 0.0f;
    // Each level has its own accumulator that starts at zero. In single precision this matters: if
    // region 1 gives 16777216 and region 2 has two terms of 1, the inner sum is 2 and the result
    // 16777218, whereas adding the ones singly to 16777216 loses both and leaves 16777216.
    for (std::int64_t s = 1; s <= N(1); ++s) {
      float middle = 0.0f;
      for (std::int64_t r = 1; r <= N(1); ++r) {
        float inner = 0.0f;
        for (std::int64_t i = 1; i <= N(2); ++i) inner += VTMFSD(m, i, r, s);
        middle += inner;
      }
      outer += middle;
    }
    VTMUSE(m) = outer;
    float prov = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) prov += VST(m, r);
    VTMPROV(m) = prov;
  }
  float vt = 0.0f;
  // One pass serves two formulas: the finished sum of a region is stored as VTRPROV and then added
  // to the world total. VT is therefore a sum over margins inside a sum over regions, not the
  // other way round.
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float inner = 0.0f;
    for (std::int64_t m = 1; m <= N(3); ++m) inner += VST(m, r);
    VTRPROV(r) = inner;
    vt += inner;
  }
  VT(1) = vt;
  // The quotient has no m in it, so the first formula gives the margins of a route one common
  // value. These are the values that the conditional formula later leaves standing.
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t i = 1; i <= N(2); ++i)
        for (std::int64_t m = 1; m <= N(3); ++m) SHR(m, i, r, s) = VTFSD(i, r, s) / vt;
  expect_bits("VTFSD", VTFSD);
  expect_bits("VTMUSE", VTMUSE);
  expect_bits("VTMPROV", VTMPROV);
  expect_bits("VTRPROV", VTRPROV);
  expect_bits("VT", VT);
  expect_bits("VTMUSESHR", SHR);

  struct Case {
    float use1, use2;
  };
  // Margin 1 is skipped and margin 2 divided by -2.5 in the first case; in the second, margin 1 is
  // divided by 3 and margin 2 is skipped. Margin 3 keeps its computed use throughout.
  for (const Case c : {Case{-0.0f, -2.5f}, Case{3.0f, 0.0f}}) {
    // The new use goes both into the coefficient that the routine reads and into the copy that the
    // transcription reads. The first counts from 0 and the copy from 1, hence [0] beside (1).
    R("VTMUSE")[0] = VTMUSE(1) = c.use1;
    R("VTMUSE")[1] = VTMUSE(2) = c.use2;
    // Taken afresh for each case, because skipped margins must keep whatever is stored just before
    // the run. In the second case margin 2 must still show the quotients by -2.5 written in the
    // first.
    auto want = dense("VTMUSESHR");
    records({979});
    s00231(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTMUSE"), R("VTMUSESHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
    ASSERT_EQ(trim(e_), "");
    EXPECT_TRUE(all_read());
    for (std::int64_t m = 1; m <= N(3); ++m) {
      // The comparison -0.0f != 0.0f is false, so a negative zero is skipped like a positive one.
      // A test for greater than zero would wrongly skip -2.5 as well.
      if (!(VTMUSE(m) != 0.0f)) continue;
      for (std::int64_t s = 1; s <= N(1); ++s)
        for (std::int64_t r = 1; r <= N(1); ++r)
          for (std::int64_t i = 1; i <= N(2); ++i) want(m, i, r, s) = VTMFSD(m, i, r, s) / VTMUSE(m);
    }
    expect_bits("VTMUSESHR", want);
  }
}

// The margin shares of group 10 on group 9's sums: VTSUPPSHR's second formula only for margins
// supplied somewhere (tested in the outer loop), VTUSE as four nested sums, VTFSD_MSH's pair
// split on whether the route carries margins at all, and the cost shares of the routes.
TEST_F(GroupsNineToTwelveValues, MarginSharesOfTheRoutes) {
  // The outputs VTSUPPSHR and VTFSD_MSH are filled with random values too, so an element that a
  // conditional formula fails to write shows up as a mismatch rather than as a plausible zero.
  randomise(25, {"VTMFSD", "VST", "VXWD", "VTSUPPSHR", "VTFSD_MSH"});
  // Route (1, 1, 1) carries no margins; margin 2 is supplied nowhere.
  for (std::int64_t m = 1; m <= N(3); ++m) R("VTMFSD")[static_cast<std::size_t>(m - 1)] = 0.0f;
  // The first index runs fastest, so margin 2 of region r lies at 1 + (r - 1) * 3, that is at 1,
  // 4, 7, 10 and 13. With all of them zero, VTMPROV(2) becomes exactly 0.
  for (std::int64_t r = 1; r <= N(1); ++r) R("VST")[static_cast<std::size_t>(1 + (r - 1) * N(3))] = 0.0f;
  // One list covers both batches: the first five numbers belong to the sums s00225 to s00229, the
  // other eight to s00232 to s00239.
  records({967, 969, 971, 973, 975, 982, 983, 986, 988, 989, 994, 997, 999});
  s00225(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTFSD"), e_);
  s00226(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTMUSE"), e_);
  s00227(NOLVAR_LEAD(y_), R("VST"), R("VTMPROV"), e_);
  s00228(NOLVAR_LEAD(y_), R("VST"), R("VTRPROV"), e_);
  s00229(NOLVAR_LEAD(y_), R("VST"), R("VT"), e_);
  // The group 9 results are about to become the starting values of the transcription, so a failure
  // among them has to stop the test here.
  ASSERT_EQ(trim(e_), "");
  // From here on the values the transcription starts from.
  auto VTMFSD = dense("VTMFSD"), VST = dense("VST"), VXWD = dense("VXWD"), VTFSD = dense("VTFSD"),
       VTMUSE = dense("VTMUSE"), VTMPROV = dense("VTMPROV"), VTRPROV = dense("VTRPROV"), VT = dense("VT");
  // Copied before the second batch runs, while VTSUPPSHR and VTFSD_MSH still hold their random
  // fill. Later copies would already contain the results to be checked.
  auto SUPP = dense("VTSUPPSHR"), VTUSE = dense("VTUSE"), MSH = dense("VTFSD_MSH"), COST = dense("VIWSCOST"),
       FOB = dense("FOBSHR"), TRN = dense("TRNSHR");
  s00232(NOLVAR_LEAD(y_), R("VTRPROV"), R("VT"), R("VTSUPPSHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00233(NOLVAR_LEAD(y_), R("VST"), R("VTMPROV"), R("VTSUPPSHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00234(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTUSE"), e_);
  s00235(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTFSD"), R("VTFSD_MSH"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00236(NOLVAR_LEAD(y_), R("VTFSD"), R("VTMUSE"), R("VTUSE"), R("VTFSD_MSH"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00237(NOLVAR_LEAD(y_), R("VXWD"), R("VTFSD"), R("VIWSCOST"), e_);
  s00238(NOLVAR_LEAD(y_), R("VXWD"), R("VIWSCOST"), R("FOBSHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00239(NOLVAR_LEAD(y_), R("VTFSD"), R("VIWSCOST"), R("TRNSHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  // First the fallback, a region's share in the supply of all margins, for each margin alike. It
  // has to come before the conditional loop, which overwrites it for the margins with a supply;
  // margin 2 has none and keeps VTRPROV(r) / VT.
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t m = 1; m <= N(3); ++m) SUPP(m, r) = VTRPROV(r) / VT(1);
  for (std::int64_t m = 1; m <= N(3); ++m)
    if (VTMPROV(m) != 0.0f)
      for (std::int64_t r = 1; r <= N(1); ++r) SUPP(m, r) = VST(m, r) / VTMPROV(m);
  // Four accumulators, one for each level, with the margins innermost. VTMUSE could not be added
  // up to give this value: it sums the same flows in another order and may differ in the last
  // bits.
  float use = 0.0f;
  for (std::int64_t s = 1; s <= N(1); ++s) {
    float rs = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) {
      float is = 0.0f;
      for (std::int64_t i = 1; i <= N(2); ++i) {
        float ms = 0.0f;
        for (std::int64_t m = 1; m <= N(3); ++m) ms += VTMFSD(m, i, r, s);
        is += ms;
      }
      rs += is;
    }
    use += rs;
  }
  VTUSE(1) = use;
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t i = 1; i <= N(2); ++i)
        for (std::int64_t m = 1; m <= N(3); ++m) {
          // Two separate tests rather than an if and an else: a negative route sum meets neither,
          // and its shares keep the value they had.
          if (VTFSD(i, r, s) > 0.0f) MSH(m, i, r, s) = VTMFSD(m, i, r, s) / VTFSD(i, r, s);
          // A route without margins borrows the world pattern. If the three margins are used 2, 1
          // and 5 in a total of 8, they get shares of 0.25, 0.125 and 0.625, and nothing is
          // divided by the zero route sum.
          if (VTFSD(i, r, s) == 0.0f) MSH(m, i, r, s) = VTMUSE(m) / use;
        }
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t i = 1; i <= N(2); ++i) {
        // The cost is stored as a float first and both shares divide by that rounded value, as
        // s00238 and s00239 do when they read VIWSCOST. Flows of 6 and 2 give a cost of 8 and
        // shares of 0.75 and 0.25.
        COST(i, r, s) = VXWD(i, r, s) + VTFSD(i, r, s);
        FOB(i, r, s) = VXWD(i, r, s) / COST(i, r, s);
        TRN(i, r, s) = VTFSD(i, r, s) / COST(i, r, s);
      }
  expect_bits("VTSUPPSHR", SUPP);
  expect_bits("VTUSE", VTUSE);
  expect_bits("VTFSD_MSH", MSH);
  expect_bits("VIWSCOST", COST);
  expect_bits("FOBSHR", FOB);
  expect_bits("TRNSHR", TRN);
  // Without these two zeros the fallback branches would go untested while the comparisons above
  // still passed.
  EXPECT_EQ(VTMPROV(2), 0.0f);  // the data reach both branches
  EXPECT_EQ(VTFSD(1, 1, 1), 0.0f);
}

// Regional incomes and their bloc sums: sums over the regions of a bloc in region order, the
// expenditure shares and the utility elasticity with its parts, the tax total added left to
// right, the sums of the endowments through two maps, and the revenue shares.
TEST_F(GroupsNineToTwelveValues, IncomesTaxesAndBlocSums) {
  const std::vector<std::string> in = {"CO2Q", "PRIVEXP", "INCOME", "GOVEXP", "SAVE", "PTAX", "VFM", "NCTAXLEV",
                                       "CO2T", "CO2TB", "VOM", "VDEP", "TPC", "TGC", "TIU", "TFU", "TOUT", "TEX",
                                       "TIM", "UELASPRIV", "DPARSUM"};
  randomise(26, in);
  // Puts regions 2 and 5 into bloc 1 and regions 1, 3 and 4 into bloc 2. The members are not
  // adjacent, so a routine that took blocs as runs of regions would fail.
  const std::int32_t blocs[] = {2, 1, 2, 2, 1};
  for (std::int64_t r = 1; r <= N(1); ++r) I("REGTOBLOC")[r - 1] = blocs[r - 1];
  // The copies are kept by name and compared in one loop at the end. That loop covers the inputs
  // as well, so a routine that changed one of its inputs would be caught too.
  std::map<std::string, Dense> v;
  for (const std::string& n : in) v[n] = dense(n);
  for (const char* n : {"CO2QB", "XSHRPRIV", "XSHRGOV", "XSHRSAVE", "TINC", "REVSHR", "INCOMEB", "NCTAXLEVB", "FY",
                        "INDTAX", "UTILELAS", "DPARPRIV", "DPARGOV", "DPARSAVE"})
    v[n] = dense(n);
  records({1012, 1017, 1019, 1021, 1029, 1032, 1055, 1063, 1071, 1082, 1097, 1099, 1101, 1103});
  // The order of the calls matters from s00252 on: it reads the three expenditure shares made by
  // s00241 to s00243, and s00253 to s00255 read its UTILELAS.
  s00240(NOLVAR_LEAD(y_), I("REGTOBLOC"), R("CO2Q"), R("CO2QB"), e_);
  s00241(NOLVAR_LEAD(y_), R("PRIVEXP"), R("INCOME"), R("XSHRPRIV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00242(NOLVAR_LEAD(y_), R("GOVEXP"), R("INCOME"), R("XSHRGOV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00243(NOLVAR_LEAD(y_), R("SAVE"), R("INCOME"), R("XSHRSAVE"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00244(NOLVAR_LEAD(y_), R("PTAX"), R("TINC"), e_);
  s00245(NOLVAR_LEAD(y_), R("VFM"), R("REVSHR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00247(NOLVAR_LEAD(y_), I("REGTOBLOC"), R("INCOME"), R("INCOMEB"), e_);
  s00249(NOLVAR_LEAD(y_), I("REGTOBLOC"), R("NCTAXLEV"), R("CO2T"), R("CO2TB"), R("NCTAXLEVB"), dvinc1::zdzval,
         dvinc1::ndzval, e_);
  s00250(NOLVAR_LEAD(y_), R("VDEP"), R("VOM"), R("FY"), e_);
  s00251(NOLVAR_LEAD(y_), R("TIU"), R("TPC"), R("TGC"), R("TFU"), R("TOUT"), R("TEX"), R("TIM"), R("INDTAX"), e_);
  s00252(NOLVAR_LEAD(y_), R("UELASPRIV"), R("XSHRPRIV"), R("XSHRGOV"), R("XSHRSAVE"), R("DPARSUM"), R("UTILELAS"),
         dvinc1::zdzval, dvinc1::ndzval, e_);
  s00253(NOLVAR_LEAD(y_), R("UELASPRIV"), R("XSHRPRIV"), R("UTILELAS"), R("DPARPRIV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00254(NOLVAR_LEAD(y_), R("XSHRGOV"), R("UTILELAS"), R("DPARGOV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00255(NOLVAR_LEAD(y_), R("XSHRSAVE"), R("UTILELAS"), R("DPARSAVE"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  // For bloc 2 the sums take regions 1, 3 and 4 in that order. The level of the tax is weighted by
  // CO2T, but the divisor is the given CO2TB, which the random data do not make equal to the sum
  // of the weights.
  for (std::int64_t b = 1; b <= N(19); ++b) {
    float co2 = 0.0f, inc = 0.0f, tax = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r)
      if (blocs[r - 1] == b) {
        co2 += v["CO2Q"](r);
        inc += v["INCOME"](r);
        tax += v["NCTAXLEV"](r) * v["CO2T"](r);
      }
    v["CO2QB"](b) = co2;
    v["INCOMEB"](b) = inc;
    v["NCTAXLEVB"](b) = tax / v["CO2TB"](b);
  }
  for (std::int64_t r = 1; r <= N(1); ++r) {
    v["XSHRPRIV"](r) = v["PRIVEXP"](r) / v["INCOME"](r);
    v["XSHRGOV"](r) = v["GOVEXP"](r) / v["INCOME"](r);
    v["XSHRSAVE"](r) = v["SAVE"](r) / v["INCOME"](r);
    float tinc = 0.0f, fy = 0.0f;
    // PTAX and VOM are reached through the same pair of maps, so j and k count endowments while
    // the element read belongs to the set at the end of the chain.
    for (std::int64_t j = 1; j <= N(6); ++j) tinc += v["PTAX"](M(7, M(5, j)), r);
    for (std::int64_t k = 1; k <= N(6); ++k) fy += v["VOM"](M(7, M(5, k)), r);
    v["TINC"](r) = tinc;
    // The deduction comes after the finished sum; starting the sum from -VDEP would round
    // differently.
    v["FY"](r) = fy - v["VDEP"](r);
    for (std::int64_t j = 1; j <= N(7); ++j)
      for (std::int64_t i = 1; i <= N(6); ++i) {
        float t = 0.0f;
        // The total is over all users k of endowment i in region r, so it is the same for each j.
        // Uses of 1 and 3 with the rest zero give shares of 0.25 and 0.75.
        for (std::int64_t k = 1; k <= N(7); ++k) t += v["VFM"](i, k, r);
        v["REVSHR"](i, j, r) = v["VFM"](i, j, r) / t;
      }
    // TPC comes first here although s00251 takes TIU as its first coefficient: the order of the
    // arguments says nothing about the order of the additions, and only the latter decides the
    // last bits.
    v["INDTAX"](r) = v["TPC"](r) + v["TGC"](r) + v["TIU"](r) + v["TFU"](r) + v["TOUT"](r) + v["TEX"](r) + v["TIM"](r);
    const float u = v["UELASPRIV"](r);
    // With u = 0.5, shares of 0.6, 0.2 and 0.2 and DPARSUM = 1, the elasticity is 0.3 + 0.2 + 0.2
    // = 0.7. The three parts below are then 0.3 / 0.7, 0.2 / 0.7 and 0.2 / 0.7, which add up to 1.
    v["UTILELAS"](r) = (u * v["XSHRPRIV"](r) + v["XSHRGOV"](r) + v["XSHRSAVE"](r)) / v["DPARSUM"](r);
    v["DPARPRIV"](r) = (u * v["XSHRPRIV"](r)) / v["UTILELAS"](r);
    v["DPARGOV"](r) = v["XSHRGOV"](r) / v["UTILELAS"](r);
    v["DPARSAVE"](r) = v["XSHRSAVE"](r) / v["UTILELAS"](r);
  }
  for (auto& [name, d] : v) expect_bits(name, d);
}

// The shares of domestic and imported use in group 10: each over its own total, the output
// found through chains of maps (S2 into S7 into S9, S3 further through S2, S11 through S6 and S8),
// and VIM added left to right after its sum.
TEST_F(GroupsNineToTwelveValues, SharesOfDomesticAndImportedUse) {
  const std::vector<std::string> in = {"VDFM", "VDM", "VDPM", "VDGM", "VOM", "VST", "VXMD", "VIFM", "VIPM", "VIGM", "VFM"};
  randomise(27, in);
  std::map<std::string, Dense> v;
  for (const std::string& n : in) v[n] = dense(n);
  for (const char* n : {"SHRDFM", "SHRDPM", "SHRDGM", "SHRDM", "SHRST", "SHRXMD", "VIM", "SHRIFM", "SHRIPM", "SHRIGM", "SHREM"})
    v[n] = dense(n);
  records({1120, 1122, 1124, 1128, 1130, 1132, 1137, 1139, 1141, 1143, 1146});
  // s00265 has to run before s00266 to s00268, since VIM is the divisor of all three; the other
  // routines here read only random inputs.
  s00259(NOLVAR_LEAD(y_), R("VDFM"), R("VDM"), R("SHRDFM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00260(NOLVAR_LEAD(y_), R("VDPM"), R("VDM"), R("SHRDPM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00261(NOLVAR_LEAD(y_), R("VDGM"), R("VDM"), R("SHRDGM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00262(NOLVAR_LEAD(y_), R("VDM"), R("VOM"), R("SHRDM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00263(NOLVAR_LEAD(y_), R("VST"), R("VOM"), R("SHRST"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00264(NOLVAR_LEAD(y_), R("VXMD"), R("VOM"), R("SHRXMD"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00265(NOLVAR_LEAD(y_), R("VIGM"), R("VIPM"), R("VIFM"), R("VIM"), e_);
  s00266(NOLVAR_LEAD(y_), R("VIFM"), R("VIM"), R("SHRIFM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00267(NOLVAR_LEAD(y_), R("VIPM"), R("VIM"), R("SHRIPM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00268(NOLVAR_LEAD(y_), R("VIGM"), R("VIM"), R("SHRIGM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00269(NOLVAR_LEAD(y_), R("VFM"), R("VOM"), R("SHREM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  // References into a std::map stay valid when other names are inserted, so these short names may
  // be used beside further lookups in v.
  Dense &VOM = v["VOM"], &VDM = v["VDM"], &VIM = v["VIM"];
  // The output that belongs to commodity i of S2, found through two maps. A margin is not an
  // element of S2 by number, so the caller first takes it through map 1.
  const auto out = [&](std::int64_t i, std::int64_t r) { return VOM(M(9, M(3, i)), r); };
  for (std::int64_t r = 1; r <= N(1); ++r) {
    for (std::int64_t j = 1; j <= N(7); ++j)
      for (std::int64_t i = 1; i <= N(2); ++i) v["SHRDFM"](i, j, r) = v["VDFM"](i, j, r) / VDM(i, r);
    for (std::int64_t i = 1; i <= N(2); ++i) {
      v["SHRDPM"](i, r) = v["VDPM"](i, r) / VDM(i, r);
      v["SHRDGM"](i, r) = v["VDGM"](i, r) / VDM(i, r);
      v["SHRDM"](i, r) = VDM(i, r) / out(i, r);
    }
    for (std::int64_t m = 1; m <= N(3); ++m) v["SHRST"](m, r) = v["VST"](m, r) / out(M(1, m), r);
    for (std::int64_t i = 1; i <= N(2); ++i) {
      float t = 0.0f;
      for (std::int64_t j = 1; j <= N(7); ++j) t += v["VIFM"](i, j, r);
      // The sum over users is finished in t before private and government imports are added, in
      // that order, though the call names VIGM first.
      VIM(i, r) = t + v["VIPM"](i, r) + v["VIGM"](i, r);
    }
  }
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t i = 1; i <= N(2); ++i) v["SHRXMD"](i, r, s) = v["VXMD"](i, r, s) / out(i, r);
  // A loop of its own, because the shares divide by VIM and that is filled in the first loop.
  // Moved up there, they would have to stand after the VIM of the same region.
  for (std::int64_t r = 1; r <= N(1); ++r) {
    for (std::int64_t j = 1; j <= N(7); ++j)
      for (std::int64_t i = 1; i <= N(2); ++i) v["SHRIFM"](i, j, r) = v["VIFM"](i, j, r) / VIM(i, r);
    for (std::int64_t i = 1; i <= N(2); ++i) {
      v["SHRIPM"](i, r) = v["VIPM"](i, r) / VIM(i, r);
      v["SHRIGM"](i, r) = v["VIGM"](i, r) / VIM(i, r);
    }
    // Here i is a position in S11. One step of the chain gives the S6 element that indexes VFM,
    // and two more give the element of VOM, so numerator and divisor use different lengths of the
    // same chain.
    for (std::int64_t j = 1; j <= N(7); ++j)
      for (std::int64_t i = 1; i <= N(11); ++i)
        v["SHREM"](i, j, r) = v["VFM"](M(11, i), j, r) / VOM(M(7, M(5, M(11, i))), r);
  }
  for (auto& [name, d] : v) expect_bits(name, d);
}

// The world totals of group 11: exports and imports by region and commodity, endowment values,
// and GDP from six sums, the nested ones inner first, added and subtracted in the order written.
TEST_F(GroupsNineToTwelveValues, WorldTotalsAndGdp) {
  const std::vector<std::string> in = {"VXWD", "VST", "VIWS", "VOM", "VPAT", "VGAT", "VOA"};
  randomise(28, in);
  std::map<std::string, Dense> v;
  for (const std::string& n : in) v[n] = dense(n);
  for (const char* n : {"VXW", "VXWREGION", "VIW", "VIWREGION", "VENDWREG", "VENDWWLD", "GDP", "VXWCOMMOD", "VXWLD"})
    v[n] = dense(n);
  records({1160, 1161, 1163, 1165, 1167, 1171, 1175, 1185, 1196, 1198});
  // s00270 writes the margin commodities of VXW and s00271 the others; both have to be done before
  // s00272, s00278 and s00279 build on VXW directly or through VXWREGION.
  s00270(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("VXW"), e_);
  s00271(NOLVAR_LEAD(y_), R("VXWD"), R("VXW"), e_);
  s00272(NOLVAR_LEAD(y_), R("VXW"), R("VXWREGION"), e_);
  s00273(NOLVAR_LEAD(y_), R("VIWS"), R("VIW"), e_);
  s00274(NOLVAR_LEAD(y_), R("VIW"), R("VIWREGION"), e_);
  s00275(NOLVAR_LEAD(y_), R("VOM"), R("VENDWREG"), e_);
  s00276(NOLVAR_LEAD(y_), R("VENDWREG"), R("VENDWWLD"), e_);
  s00277(NOLVAR_LEAD(y_), R("VIWS"), R("VXWD"), R("VST"), R("VOA"), R("VGAT"), R("VPAT"), R("GDP"), e_);
  s00278(NOLVAR_LEAD(y_), R("VXW"), R("VXWCOMMOD"), e_);
  s00279(NOLVAR_LEAD(y_), R("VXWREGION"), R("VXWLD"), e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  Dense &VXWD = v["VXWD"], &VST = v["VST"], &VIWS = v["VIWS"], &VXW = v["VXW"];
  const auto partners = [&](std::int64_t i, std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t s = 1; s <= N(1); ++s) t += VXWD(i, r, s);
    return t;
  };
  // A margin commodity also earns the margin supply VST, added after the sum over partners is
  // complete. The loop below writes the commodities of S4, which have no such term.
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t m = 1; m <= N(3); ++m) VXW(M(1, m), r) = partners(M(1, m), r) + VST(m, r);
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t k = 1; k <= N(4); ++k) VXW(M(2, k), r) = partners(M(2, k), r);
  // The world totals grow by finished regional sums, one for each region, because VENDWWLD and
  // VXWLD are formed from VENDWREG and VXWREGION and not from the single flows.
  float wld = 0.0f, xwld = 0.0f;
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float x = 0.0f, m = 0.0f, e = 0.0f;
    for (std::int64_t i = 1; i <= N(2); ++i) x += VXW(i, r);
    v["VXWREGION"](r) = x;
    for (std::int64_t i = 1; i <= N(2); ++i) {
      // The second index of VIWS is the source and the third the importer, so this adds the
      // sources of one commodity. The finished t then joins the regional total m.
      float t = 0.0f;
      for (std::int64_t s = 1; s <= N(1); ++s) t += VIWS(i, s, r);
      v["VIW"](i, r) = t;
      m += t;
    }
    v["VIWREGION"](r) = m;
    for (std::int64_t k = 1; k <= N(6); ++k) e += v["VOM"](M(7, M(5, k)), r);
    v["VENDWREG"](r) = e;
    wld += e;
    xwld += x;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f, st = 0.0f, im = 0.0f;
    for (std::int64_t i = 1; i <= N(2); ++i) a += v["VPAT"](i, r);
    for (std::int64_t i = 1; i <= N(2); ++i) b += v["VGAT"](i, r);
    for (std::int64_t k = 1; k <= N(5); ++k) c += v["VOA"](M(9, M(4, k)), r);
    // Exports by partner, with the commodities innermost. The regional total x cannot stand in for
    // d: it includes the margin supplies and adds the flows by commodity first.
    for (std::int64_t s = 1; s <= N(1); ++s) {
      float t = 0.0f;
      for (std::int64_t i = 1; i <= N(2); ++i) t += VXWD(i, r, s);
      d += t;
    }
    for (std::int64_t mm = 1; mm <= N(3); ++mm) st += VST(mm, r);
    // These are the same flows as in m, but summed over commodities inside sources, where m sums
    // over sources inside commodities. The two can differ in the last bits, so m must not be
    // reused for GDP.
    for (std::int64_t s = 1; s <= N(1); ++s) {
      float t = 0.0f;
      for (std::int64_t i = 1; i <= N(2); ++i) t += VIWS(i, s, r);
      im += t;
    }
    // Evaluated strictly from left to right, with imports subtracted last from the sum of the
    // other five.
    v["GDP"](r) = a + b + c + d + st - im;
  }
  v["VENDWWLD"](1) = wld;
  v["VXWLD"](1) = xwld;
  for (std::int64_t i = 1; i <= N(2); ++i) {
    float t = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) t += VXW(i, r);
    v["VXWCOMMOD"](i) = t;
  }
  for (auto& [name, d] : v) expect_bits(name, d);
}

// Group 11's balances, total demand, the base-period copies and the consumer block built on
// them (EYEV as EY, on the base-period shares), the scale factor with its two divisions in the
// order written, and the direct imports that group 12 divides by.
TEST_F(GroupsNineToTwelveValues, BalancesBaseCopiesAndDirectImports) {
  // The transcription reads VPA through map 52 with i running over set 47, so the map has to be
  // set up before any routine runs.
  maps(1, {{52, 47, 39}});
  const std::vector<std::string> in = {"CO2Q", "CO2T", "NCTAXLEV", "VXWREGION", "VIWREGION", "VDFA", "VIFA", "VDPA",
                                       "VIPA", "VDGA", "VIGA", "INCOME", "VPA", "C00148", "ALPHA", "PRIVEXP",
                                       "GOVEXP", "SAVE", "UTILELAS", "VTMFSD", "VXWD", "VST"};
  randomise(29, in);
  std::map<std::string, Dense> v;
  for (const std::string& n : in) v[n] = dense(n);
  for (const char* n : {"TBALCTRA", "TBAL", "TOTDEM", "INCOMEEV", "VPAEV", "VPAREGEV", "CONSHREV", "EYEV",
                        "UELASPRIVEV", "XWCONSHREV", "PRIVEXPEV", "GOVEXPEV", "SAVEEV", "XSHRPRIVEV", "XSHRGOVEV",
                        "XSHRSAVEEV", "UTILELASEV", "EVSCALFACT", "VTMD", "SX_IR", "VTICOMM", "VIWDIRALL", "VIWDATOT"})
    v[n] = dense(n);
  records({1269, 1273, 1277, 1293, 1311, 1315, 1317, 1319, 1322, 1325, 1329, 1333, 1337, 1341, 1343, 1345, 1354,
           1363, 1365, 1456, 1457, 1459, 1461, 1462, 1464});
  // Beyond the copies, the order carries a chain: VPAEV gives VPAREGEV, both give CONSHREV, and
  // the consumer formulas read that. Likewise VTICOMM has to exist before VIWDIRALL, and VIWDIRALL
  // before its total.
  s00286(NOLVAR_LEAD(y_), R("NCTAXLEV"), R("CO2T"), R("CO2Q"), R("VXWREGION"), R("VIWREGION"), R("TBALCTRA"), e_);
  s00287(NOLVAR_LEAD(y_), R("VXWREGION"), R("VIWREGION"), R("TBAL"), e_);
  s00288(NOLVAR_LEAD(y_), R("VDGA"), R("VIGA"), R("VDPA"), R("VIPA"), R("VDFA"), R("VIFA"), R("TOTDEM"), e_);
  s00289(NOLVAR_LEAD(y_), R("INCOME"), R("INCOMEEV"), e_);
  s00293(NOLVAR_LEAD(y_), R("VPA"), R("VPAEV"), e_);
  s00294(NOLVAR_LEAD(y_), R("VPAEV"), R("VPAREGEV"), e_);
  s00295(NOLVAR_LEAD(y_), R("VPAEV"), R("VPAREGEV"), R("CONSHREV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00296(NOLVAR_LEAD(y_), R("C00148"), R("ALPHA"), R("CONSHREV"), R("EYEV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00297(NOLVAR_LEAD(y_), R("C00148"), R("CONSHREV"), R("UELASPRIVEV"), e_);
  s00298(NOLVAR_LEAD(y_), R("C00148"), R("CONSHREV"), R("UELASPRIVEV"), R("XWCONSHREV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00299(NOLVAR_LEAD(y_), R("PRIVEXP"), R("PRIVEXPEV"), e_);
  s00300(NOLVAR_LEAD(y_), R("GOVEXP"), R("GOVEXPEV"), e_);
  s00301(NOLVAR_LEAD(y_), R("SAVE"), R("SAVEEV"), e_);
  s00302(NOLVAR_LEAD(y_), R("INCOMEEV"), R("PRIVEXPEV"), R("XSHRPRIVEV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00303(NOLVAR_LEAD(y_), R("INCOMEEV"), R("GOVEXPEV"), R("XSHRGOVEV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00304(NOLVAR_LEAD(y_), R("INCOMEEV"), R("SAVEEV"), R("XSHRSAVEEV"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00305(NOLVAR_LEAD(y_), R("UTILELAS"), R("UTILELASEV"), e_);
  s00306(NOLVAR_LEAD(y_), R("INCOME"), R("UTILELAS"), R("INCOMEEV"), R("UTILELASEV"), R("EVSCALFACT"), dvinc1::zdzval,
         dvinc1::ndzval, e_);
  s00307(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTMD"), e_);
  s00308(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SX_IR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00309(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SX_IR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00310(NOLVAR_LEAD(y_), R("VTMFSD"), R("VTICOMM"), e_);
  s00311(NOLVAR_LEAD(y_), R("VXWD"), R("VTICOMM"), R("VIWDIRALL"), e_);
  s00312(NOLVAR_LEAD(y_), R("VXWD"), R("VIWDIRALL"), e_);
  s00313(NOLVAR_LEAD(y_), R("VIWDIRALL"), R("VIWDATOT"), e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  Dense &VXWD = v["VXWD"], &VST = v["VST"], &VTMFSD = v["VTMFSD"], &CSH = v["CONSHREV"], &c148 = v["C00148"],
        &A = v["ALPHA"];
  for (std::int64_t r = 1; r <= N(1); ++r) {
    // Both differences are formed before they are combined. With CO2Q = 5, CO2T = 3, a tax level
    // of 2 and a trade balance of 1 the result is (5 - 3) * 2 + 1 = 5.
    v["TBALCTRA"](r) = (v["CO2Q"](r) - v["CO2T"](r)) * v["NCTAXLEV"](r) + (v["VXWREGION"](r) - v["VIWREGION"](r));
    v["TBAL"](r) = v["VXWREGION"](r) - v["VIWREGION"](r);
    for (std::int64_t j = 1; j <= N(15); ++j) {
      // TOTDEM is stored by the position j in S15, but the six demands are read by the element i
      // that the map gives for it.
      const std::int64_t i = M(15, j);
      float a = 0.0f, b = 0.0f;
      for (std::int64_t k = 1; k <= N(7); ++k) a += v["VDFA"](i, k, r);
      for (std::int64_t k = 1; k <= N(7); ++k) b += v["VIFA"](i, k, r);
      v["TOTDEM"](j, r) = a + b + v["VDPA"](i, r) + v["VIPA"](i, r) + v["VDGA"](i, r) + v["VIGA"](i, r);
    }
    v["INCOMEEV"](r) = v["INCOME"](r);
    float reg = 0.0f;
    // Copies one element and adds it in a single step. The value added is the stored float, so
    // this equals running s00293 for the whole region and then summing its result.
    for (std::int64_t i = 1; i <= N(47); ++i) reg += v["VPAEV"](i, r) = v["VPA"](M(52, i), r);
    v["VPAREGEV"](r) = reg;
    // Needs a second loop, because the divisor is complete only after the last element has been
    // added.
    for (std::int64_t i = 1; i <= N(47); ++i) CSH(i, r) = v["VPAEV"](i, r) / reg;
  }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= N(47); ++i) {
      // The three sums do not depend on i and are formed again for each element, which gives the
      // same floats each time. In s2 the product goes from left to right, share times C00148 and
      // then times ALPHA.
      float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
      for (std::int64_t k = 1; k <= N(47); ++k) s1 += CSH(k, r) * c148(k, r);
      for (std::int64_t k = 1; k <= N(47); ++k) s2 += CSH(k, r) * c148(k, r) * A(k, r);
      for (std::int64_t k = 1; k <= N(47); ++k) s3 += CSH(k, r) * A(k, r);
      // Multiplies by the reciprocal of s1, which may round differently from dividing by s1. For
      // two goods with shares of 0.5, C00148 of 1 and 3 and ALPHA of 0.5, s1 = 2, s2 = 1 and s3 =
      // 0.5; good 1 gets 0.5 * (1 + 0.5) + 0.5 - 0.5 = 0.75 and good 2 gets 1.25.
      v["EYEV"](i, r) = (1.0f / s1) * (s2 + (1.0f - A(i, r)) * c148(i, r)) + A(i, r) - s3;
    }
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float u = 0.0f;
    for (std::int64_t i = 1; i <= N(47); ++i) u += CSH(i, r) * c148(i, r);
    v["UELASPRIVEV"](r) = u;
    for (std::int64_t i = 1; i <= N(47); ++i) v["XWCONSHREV"](i, r) = CSH(i, r) * c148(i, r) / u;
    v["PRIVEXPEV"](r) = v["PRIVEXP"](r);
    v["GOVEXPEV"](r) = v["GOVEXP"](r);
    v["SAVEEV"](r) = v["SAVE"](r);
    // Divides the originals, not the copies: the base-period values were copied unchanged just
    // before, so the bits are the same.
    v["XSHRPRIVEV"](r) = v["PRIVEXP"](r) / v["INCOME"](r);
    v["XSHRGOVEV"](r) = v["GOVEXP"](r) / v["INCOME"](r);
    v["XSHRSAVEEV"](r) = v["SAVE"](r) / v["INCOME"](r);
    v["UTILELASEV"](r) = v["UTILELAS"](r);
    // The base-period values are copies of the current ones, so each quotient is a number divided
    // by itself and the factor comes out as 1 for any finite nonzero data.
    v["EVSCALFACT"](r) = (v["UTILELAS"](r) / v["UTILELAS"](r)) * (v["INCOME"](r) / v["INCOME"](r));
  }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t m = 1; m <= N(3); ++m) {
      float t = 0.0f;
      for (std::int64_t s = 1; s <= N(1); ++s) {
        float u = 0.0f;
        // Partner s stands third and region r fourth, so this sums the margin use on routes that
        // end in r. Commodities are added first and partners second.
        for (std::int64_t i = 1; i <= N(2); ++i) u += VTMFSD(m, i, s, r);
        t += u;
      }
      // Two routines, s00307 and s00310, form this same sum into different coefficients, so one
      // value serves as the expectation for both.
      v["VTMD"](m, r) = v["VTICOMM"](m, r) = t;
    }
  const auto partners = [&](std::int64_t i, std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t s = 1; s <= N(1); ++s) t += VXWD(i, r, s);
    return t;
  };
  // Exports of region r to all partners, commodities innermost. It is kept apart from partners,
  // which sums one commodity only.
  const auto world = [&](std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t s = 1; s <= N(1); ++s) {
      float u = 0.0f;
      for (std::int64_t i = 1; i <= N(2); ++i) u += VXWD(i, r, s);
      t += u;
    }
    return t;
  };
  const auto margins = [&](std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t k = 1; k <= N(3); ++k) t += VST(k, r);
    return t;
  };
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t m = 1; m <= N(3); ++m) v["SX_IR"](M(1, m), r) = (partners(M(1, m), r) + VST(m, r)) / (world(r) + margins(r));
  // The divisor has its two terms the other way round from the loop above. Adding two floats gives
  // the same result in either order, so both subsets share one divisor.
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= N(4); ++i) v["SX_IR"](M(2, i), r) = partners(M(2, i), r) / (margins(r) + world(r));
  // The mirror image of partners: the region is now the destination, third index, and the sum runs
  // over the sources in the second.
  const auto sources = [&](std::int64_t i, std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t s = 1; s <= N(1); ++s) t += VXWD(i, s, r);
    return t;
  };
  // Reads the VTICOMM of the transcription, which is filled further up, so this loop cannot move
  // above that one. Commodities of S4 get no margin term.
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t m = 1; m <= N(3); ++m) v["VIWDIRALL"](M(1, m), r) = sources(M(1, m), r) + v["VTICOMM"](m, r);
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t n = 1; n <= N(4); ++n) v["VIWDIRALL"](M(2, n), r) = sources(M(2, n), r);
  for (std::int64_t r = 1; r <= N(1); ++r) {
    float t = 0.0f;
    for (std::int64_t i = 1; i <= N(2); ++i) t += v["VIWDIRALL"](i, r);
    v["VIWDATOT"](r) = t;
  }
  for (auto& [name, d] : v) expect_bits(name, d);
}

// The first-pass constants and copies: 1.0 in every element, the base-period utilities copied.
TEST_F(GroupsNineToTwelveValues, FirstPassConstantsAndCopies) {
  // Outputs get random values as well, so that the ones and the copies have to be written by the
  // routines and cannot be left from an earlier state.
  randomise(30, {"PIND", "PINDB", "UTILPRIV", "UTILGOV", "UTILSAVE", "UTILPRIVEV", "UTILGOVEV", "UTILSAVEEV"});
  records({1050, 1060, 1105, 1109, 1113, 1297, 1301, 1305});
  s00246(NOLVAR_LEAD(y_), R("PIND"), e_);
  s00248(NOLVAR_LEAD(y_), R("PINDB"), e_);
  s00256(NOLVAR_LEAD(y_), R("UTILPRIV"), e_);
  s00257(NOLVAR_LEAD(y_), R("UTILGOV"), e_);
  s00258(NOLVAR_LEAD(y_), R("UTILSAVE"), e_);
  // The copies see values of their own, so that a copy of the wrong source shows.
  for (std::int64_t r = 1; r <= N(1); ++r) R("UTILGOV")[r - 1] = 2.0f, R("UTILSAVE")[r - 1] = 3.0f;
  // The three sources now hold 1, 2 and 3, so each copy has its own expected value and a mix-up
  // cannot pass.
  s00290(NOLVAR_LEAD(y_), R("UTILPRIV"), R("UTILPRIVEV"), e_);
  s00291(NOLVAR_LEAD(y_), R("UTILGOV"), R("UTILGOVEV"), e_);
  s00292(NOLVAR_LEAD(y_), R("UTILSAVE"), R("UTILSAVEEV"), e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());
  const std::pair<const char*, float> want[] = {{"PIND", 1.0f},       {"PINDB", 1.0f},     {"UTILPRIV", 1.0f},
                                                {"UTILPRIVEV", 1.0f}, {"UTILGOVEV", 2.0f}, {"UTILSAVEEV", 3.0f}};
  for (const auto& [name, value] : want) EXPECT_EQ(values(name), std::vector<float>(count(name), value)) << name;
}

// A zero divisor where no default saves it, one row per division kind and shape: the report
// names the formula's own index names in storage order, the sets and element numbers of the
// failing element, and which division of the formula failed.
TEST_F(GroupsNineToTwelveValues, ZeroDivisorsAreReportedWithTheFormulasIndices) {
  // One failing formula: zero plants the zero divisor in fresh data, run makes the single call,
  // and the other members are what the report must show. division counts the divisions within the
  // formula from 1.
  struct Row {
    const char* coefficient;
    std::int32_t statement, line, division;
    std::function<void()> zero, run;
    std::vector<std::string> indices;
  };
  // Turns element numbers that count from 1 into a storage offset with the first index fastest.
  // For (4, 2, 3) and sizes 5 and 5 this is 3 + 1 * 5 + 2 * 25 = 58.
  const auto at3 = [&](std::int64_t i, std::int64_t j, std::int64_t k, std::int64_t n1, std::int64_t n2) {
    return static_cast<std::size_t>((i - 1) + (j - 1) * n1 + (k - 1) * n1 * n2);
  };
  // The expected element is the first in storage order that fails. In REVSHR users 1 and 2 have a
  // zero numerator over the zero total and pass, so user 3 is named. In EVSCALFACT the zero is in
  // INCOME alone; INCOMEEV keeps its random values, since s00306 runs here without the routine
  // that copies it.
  const Row rows[] = {
      {"MSHRS", 945, 3557, 1,
       // Commodity 4's imports into region 3 sum to zero, with nonzero terms.
       [&] {
         // The running sum goes to -1, back to 0 and stays there, exact in floats. Source 1 has a
         // nonzero numerator, so it is the first element to fail.
         for (std::int64_t k = 1; k <= N(1); ++k) R("VIMS")[at3(4, k, 3, N(2), N(1))] = k == 2 ? 1.0f : (k == 1 ? -1.0f : 0.0f);
       },
       [&] { s00224(NOLVAR_LEAD(y_), R("VIMS"), R("MSHRS"), dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"i\" from set \"S2\", value \"4\" (element 4)", "index \"r\" from set \"S1\", value \"1\" (element 1)",
        "index \"s\" from set \"S1\", value \"3\" (element 3)"}},
      {"REVSHR", 1032, 3958, 1,
       [&] { for (std::int64_t k = 1; k <= N(7); ++k) R("VFM")[at3(2, k, 4, N(6), N(7))] = k == 3 ? 2.0f : (k == 4 ? -2.0f : 0.0f); },
       [&] { s00245(NOLVAR_LEAD(y_), R("VFM"), R("REVSHR"), dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"i\" from set \"S6\", value \"2\" (element 2)", "index \"j\" from set \"S7\", value \"3\" (element 3)",
        "index \"r\" from set \"S1\", value \"4\" (element 4)"}},
      {"EVSCALFACT", 1363, 5435, 2, [&] { R("INCOME")[1] = 0.0f; },
       [&] { s00306(NOLVAR_LEAD(y_), R("INCOME"), R("UTILELAS"), R("INCOMEEV"), R("UTILELASEV"), R("EVSCALFACT"),
                    dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"r\" from set \"S1\", value \"2\" (element 2)"}},
      {"SXT_IR", 1473, 5949, 1,
       [&] { R("VST")[static_cast<std::size_t>(2 + 4 * N(3))] = 0.0f;
             // Margin 3 in region 5 has neither trade nor supply, so numerator and divisor are
             // both zero, and this formula must still report it.
             for (std::int64_t k = 1; k <= N(1); ++k) R("VXWD")[at3(M(1, 3), 5, k, N(2), N(1))] = 0.0f; },
       [&] { s00317(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SXT_IR"), dvinc1::zdzval, dvinc1::ndzval, e_); },
       {"index \"m\" from set \"S3\", value \"3\" (element 3)", "index \"r\" from set \"S1\", value \"5\" (element 5)"}},
  };
  for (const Row& row : rows) {
    // Fresh data for each row, from the same seed, so that the zeros planted for one row do not
    // reach the next.
    randomise(40, {"VIMS", "VFM", "INCOME", "UTILELAS", "INCOMEEV", "UTILELASEV", "VXWD", "VST"});
    row.zero();
    e_.clear();
    records({row.statement});
    // The printed report is collected between start and stop, so only the routine under test runs
    // in between.
    start();
    row.run();
    const auto lines = stop();
    EXPECT_EQ(e_.substr(0, 2), "E-") << row.coefficient;
    EXPECT_EQ(aritherror::errordivno, row.division) << row.coefficient;
    EXPECT_TRUE(has_text(lines, std::string("formula for coefficient \"") + row.coefficient + "\"")) << row.coefficient;
    EXPECT_TRUE(has_text(lines, "at line " + std::to_string(row.line) + " in the KAL file")) << row.coefficient;
    // The report changes its wording with the number of indices, as the row for EVSCALFACT with
    // its single index shows.
    const std::string active = row.indices.size() == 1 ? "(There is 1 active index)"
                                                       : "(There are " + std::to_string(row.indices.size()) + " active indices)";
    EXPECT_TRUE(has_text(lines, active)) << row.coefficient;
    for (const std::string& index : row.indices) EXPECT_TRUE(has_text(lines, index)) << row.coefficient << ": " << index;
  }
}

// World output and use: sums over the regions of bodies with several terms, each term added on
// its own to the running sum (VWOU: VPAT, then VGAT, then the finished inner sum).
TEST_F(GroupsNineToTwelveValues, WorldOutputAndUseAddTheirTermsOneByOne) {
  randomise(22, {"VIW", "VXWD", "VXMD", "VST", "VDM", "VOW", "VPAT", "VGAT", "VFAD"});
  auto VIW = dense("VIW"), VXWD = dense("VXWD"), VXMD = dense("VXMD"), VST = dense("VST"), VDM = dense("VDM"),
       VOW = dense("VOW"), VPAT = dense("VPAT"), VGAT = dense("VGAT"), VFAD = dense("VFAD");
  auto VIWCOMMOD = dense("VIWCOMMOD"), PW = dense("PW_PM"), VWOW = dense("VWOW"), VWOU = dense("VWOU");
  dvinc1::zdzval = 0.0f;
  records({1200, 1202, 1204, 1205, 1207, 1209});
  // s00281 has to come before s00282 and s00283, which read PW_PM, and these two before s00284,
  // which sums the VOW they fill between them.
  s00280(NOLVAR_LEAD(y_), R("VIW"), R("VIWCOMMOD"), e_);
  s00281(NOLVAR_LEAD(y_), R("VXWD"), R("VXMD"), R("PW_PM"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00282(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("VDM"), R("PW_PM"), R("VOW"), e_);
  s00283(NOLVAR_LEAD(y_), R("VXWD"), R("VDM"), R("PW_PM"), R("VOW"), e_);
  s00284(NOLVAR_LEAD(y_), R("VOW"), R("VWOW"), e_);
  s00285(NOLVAR_LEAD(y_), R("VFAD"), R("VGAT"), R("VPAT"), R("VWOU"), e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  auto sum_s = [&](Dense& a, std::int64_t i, std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t s = 1; s <= N(1); ++s) t += a(i, r, s);
    return t;
  };
  for (std::int64_t i = 1; i <= N(2); ++i) {
    float t = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) t += VIW(i, r);
    VIWCOMMOD(i) = t;
  }
  // A ratio of two sums over the partners, not a sum of ratios: flows of 2 and 4 over 1 and 3 give
  // 6 / 4 = 1.5.
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t i = 1; i <= N(2); ++i) PW(i, r) = sum_s(VXWD, i, r) / sum_s(VXMD, i, r);
  // The product comes first, then the finished sum over partners, then the margin supply; the loop
  // for S4 has the same body without that last term.
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t m = 1; m <= N(3); ++m) {
      const std::int64_t i = M(1, m);
      VOW(i, r) = VDM(i, r) * PW(i, r) + sum_s(VXWD, i, r) + VST(m, r);
    }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t n = 1; n <= N(4); ++n) {
      const std::int64_t i = M(2, n);
      VOW(i, r) = VDM(i, r) * PW(i, r) + sum_s(VXWD, i, r);
    }
  for (std::int64_t i = 1; i <= N(2); ++i) {
    float ow = 0.0f, ou = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) {
      ow += VOW(i, r);
      // Formed completely before it is added, but VPAT and VGAT go in on their own. With ou at
      // 16777216 and terms of 1, 1 and 2, the steps give 16777216, 16777216 and 16777218; adding
      // the body of 4 at once would give 16777220.
      float inner = 0.0f;
      for (std::int64_t k = 1; k <= N(7); ++k) inner += VFAD(M(6, i), k, r);
      ou += VPAT(i, r);
      ou += VGAT(i, r);
      ou += inner;
    }
    VWOW(i) = ow;
    VWOU(i) = ou;
  }
  expect_bits("VIWCOMMOD", VIWCOMMOD);
  expect_bits("PW_PM", PW);
  expect_bits("VOW", VOW);
  expect_bits("VWOW", VWOW);
  expect_bits("VWOU", VWOU);
}

// The trade shares of the last group: denominators formed once (per margin and region, per
// margin, once for the whole formula) and the two subsets of S2 written in turn; a margin and
// region without trade gives the zero-by-zero default to every partner.
TEST_F(GroupsNineToTwelveValues, TradeSharesFormTheirDenominatorsOnce) {
  randomise(23, {"VXWD", "VST", "VIWDIRALL", "VIWDATOT", "VTICOMM", "SX_IRS", "SW_IR", "SW_I"});
  // Margin supplies small beside the trade flows, so that the order of the additions shows.
  for (std::size_t k = 0; k < count("VST"); ++k) R("VST")[k] *= 0.001f;
  // Taken after VST has been scaled down, so that both sides use the small supplies.
  auto VXWD = dense("VXWD"), VST = dense("VST"), DIR = dense("VIWDIRALL"), TOT = dense("VIWDATOT"),
       TIC = dense("VTICOMM");
  auto SM_IR = dense("SM_IR"), SX = dense("SX_IRS"), SXT = dense("SXT_IR"), SM_IRS = dense("SM_IRS"),
       SMT = dense("SMT_IR"), SW_IR = dense("SW_IR"), SW_I = dense("SW_I");
  dvinc1::zdzval = 0.0f;
  records({1466, 1469, 1470, 1473, 1478, 1480, 1485, 1486, 1490, 1491});
  s00314(NOLVAR_LEAD(y_), R("VIWDIRALL"), R("VIWDATOT"), R("SM_IR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00315(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SX_IRS"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00316(NOLVAR_LEAD(y_), R("VXWD"), R("SX_IRS"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00317(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SXT_IR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00318(NOLVAR_LEAD(y_), R("VXWD"), R("VIWDIRALL"), R("SM_IRS"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00319(NOLVAR_LEAD(y_), R("VTICOMM"), R("VIWDIRALL"), R("SMT_IR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00320(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SW_IR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00321(NOLVAR_LEAD(y_), R("VXWD"), R("SW_IR"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00322(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SW_I"), dvinc1::zdzval, dvinc1::ndzval, e_);
  s00323(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SW_I"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  EXPECT_TRUE(all_read());

  // The sum over partners of one exporter and region.
  auto partners = [&](std::int64_t i, std::int64_t r) {
    float t = 0.0f;
    for (std::int64_t k = 1; k <= N(1); ++k) t += VXWD(i, r, k);
    return t;
  };
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t i = 1; i <= N(2); ++i) SM_IR(i, s) = DIR(i, s) / TOT(s);
  // Writes only the margin commodities of SX_IRS. It reads the copies at the time of the call, so
  // the second call near the end sees the zeros put into them, and the default comes in as a
  // parameter because it differs between the two runs.
  const auto margins_first = [&](float zdzval) {
    for (std::int64_t m = 1; m <= N(3); ++m)
      for (std::int64_t r = 1; r <= N(1); ++r) {
        // One divisor for all partners of a margin and region. The sum over partners is finished
        // before the much smaller supply is added, and starting with VST could round differently.
        const float d = partners(M(1, m), r) + VST(m, r);
        for (std::int64_t s = 1; s <= N(1); ++s) {
          const float a = VXWD(M(1, m), r, s);
          SX(M(1, m), r, s) = d != 0.0f ? a / d : a == 0.0f ? zdzval : 1.0f;
        }
      }
  };
  margins_first(0.0f);
  for (std::int64_t n = 1; n <= N(4); ++n)
    for (std::int64_t r = 1; r <= N(1); ++r) {
      const float d = partners(M(2, n), r);
      for (std::int64_t s = 1; s <= N(1); ++s) SX(M(2, n), r, s) = VXWD(M(2, n), r, s) / d;
    }
  for (std::int64_t r = 1; r <= N(1); ++r)
    for (std::int64_t m = 1; m <= N(3); ++m) SXT(m, r) = VST(m, r) / (partners(M(1, m), r) + VST(m, r));
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t r = 1; r <= N(1); ++r)
      for (std::int64_t i = 1; i <= N(2); ++i) SM_IRS(i, r, s) = VXWD(i, r, s) / DIR(i, s);
  // VTICOMM is indexed by the margin itself, VIWDIRALL by the commodity that the margin maps to.
  for (std::int64_t s = 1; s <= N(1); ++s)
    for (std::int64_t m = 1; m <= N(3); ++m) SMT(m, s) = TIC(m, s) / DIR(M(1, m), s);
  for (std::int64_t m = 1; m <= N(3); ++m) {
    float d = 0.0f;
    for (std::int64_t t = 1; t <= N(1); ++t) {
      // For each region the trade sum and the supply are added to d in two steps, while the
      // numerator below adds the pair first. The two ways may round differently, so the numerators
      // of the regions need not add up to d exactly.
      d += partners(M(1, m), t);
      d += VST(m, t);
    }
    for (std::int64_t r = 1; r <= N(1); ++r) SW_IR(M(1, m), r) = (partners(M(1, m), r) + VST(m, r)) / d;
  }
  for (std::int64_t n = 1; n <= N(4); ++n) {
    float d = 0.0f;
    for (std::int64_t t = 1; t <= N(1); ++t) d += partners(M(2, n), t);
    for (std::int64_t r = 1; r <= N(1); ++r) SW_IR(M(2, n), r) = partners(M(2, n), r) / d;
  }
  // The world total is kept in two parts, trade over all commodities and supply over all margins,
  // with regions innermost in both. They meet only in a + b, which divides the commodities of both
  // subsets.
  float a = 0.0f, b = 0.0f;
  for (std::int64_t i = 1; i <= N(2); ++i) {
    float ai = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) ai += partners(i, r);
    a += ai;
  }
  for (std::int64_t m = 1; m <= N(3); ++m) {
    float bm = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) bm += VST(m, r);
    b += bm;
  }
  for (std::int64_t m = 1; m <= N(3); ++m) {
    float t = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) {
      t += partners(M(1, m), r);
      t += VST(m, r);
    }
    SW_I(M(1, m)) = t / (a + b);
  }
  for (std::int64_t n = 1; n <= N(4); ++n) {
    float t = 0.0f;
    for (std::int64_t r = 1; r <= N(1); ++r) t += partners(M(2, n), r);
    SW_I(M(2, n)) = t / (a + b);
  }
  expect_bits("SM_IR", SM_IR);
  expect_bits("SX_IRS", SX);
  expect_bits("SXT_IR", SXT);
  expect_bits("SM_IRS", SM_IRS);
  expect_bits("SMT_IR", SMT);
  expect_bits("SW_IR", SW_IR);
  expect_bits("SW_I", SW_I);

  // Margin 2 in region 3 without trade or margin supply: 0/0 takes the default for every partner.
  for (std::int64_t k = 1; k <= N(1); ++k) {
    // Changed in the copy and in the coefficient alike; region 3 is the second index, hence the
    // fixed step of 2 * N(2).
    VXWD(M(1, 2), 3, k) = 0.0f;
    R("VXWD")[static_cast<std::size_t>((M(1, 2) - 1) + 2 * N(2) + (k - 1) * N(2) * N(1))] = 0.0f;
  }
  // The negative zero is added to a sum of 0.0, which gives 0.0, so the divisor counts as zero and
  // the default applies.
  VST(2, 3) = R("VST")[static_cast<std::size_t>(1 + 2 * N(3))] = -0.0f;
  // Differs from the 0.0 of the first run, so a default that was not read again would show.
  dvinc1::zdzval = 0.5f;
  records({1469});
  s00315(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SX_IRS"), dvinc1::zdzval, dvinc1::ndzval, e_);
  ASSERT_EQ(trim(e_), "");
  // Rewrites the margin part only. The commodities of S4 keep their earlier expectation, which is
  // right because s00316 is not run again.
  margins_first(0.5f);
  EXPECT_EQ(SX(M(1, 2), 3, 1), 0.5f);
  expect_bits("SX_IRS", SX);
}

// With no margins and no other traded goods (S3 and S4 empty) the world total A + B of SW_I is
// still formed, before the loop: an overflow in it is reported.
class GroupTwelveWithoutSubsets : public GroupsNineToTwelveValues {
 protected:
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    // Builds on the sizes of the parent class, so trade flows stay at 5 by 5 by 5 while both
    // subsets are empty.
    auto s = GroupsNineToTwelveValues::test_sizes();
    s[3] = 0;
    s[4] = 0;
    return s;
  }
};

TEST_F(GroupTwelveWithoutSubsets, WorldTotalOfTheCommodityShareIsStillFormed) {
  // Both routines have the same signature, so one pointer type and one loop serve for them.
  struct Case {
    const char* name;
    std::int32_t record;
    void (*routine)(const program_groups::StatementArgs&, float*, float*, float*, float&, float&,
                    std::string&);
  };
  const Case cases[] = {{"S00322", 1490, s00322}, {"S00323", 1491, s00323}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The overflow is to come back as a warning, so that its text and the printed lines can be
    // compared.
    ovbas1::arithmeticproblemfatal = 0;
    // The largest float is about 3.4e38: the first flow still fits, and adding the second gives
    // about 6e38, which overflows. With no element of S3 or S4 to loop over, only the world total
    // can cause this.
    for (std::size_t k = 0; k < count("VXWD"); ++k) R("VXWD")[k] = 3.0e38f;
    e_.clear();
    records({c.record});
    start();
    c.routine(NOLVAR_LEAD(y_), R("VXWD"), R("VST"), R("SW_I"), dvinc1::zdzval, dvinc1::ndzval, e_);
    const auto lines = stop();
    EXPECT_EQ(e_.substr(0, 23), "W-Arithmetic problem - ") << e_;
    // The whole output is compared, not just searched, so one overflow must give one report with
    // nothing before or after it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "  ", "  %%WARNING. Have encountered the following arithmetic problem(s)",
                         "     arithmetic overflow"}));
    EXPECT_TRUE(all_read());
  }
}

}  // namespace
}  // namespace nolvar_test
