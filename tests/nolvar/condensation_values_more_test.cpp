// The long condensation formulas (several sums, shared sub-expressions, earlier coefficients
// of the group) on random data against a transcription written here in plain loops, every
// element equal bit for bit. Each sum is accumulated from 0 in its own single-precision
// variable, products and chains are formed left to right, and a minus before a whole sum or
// parenthesis is applied to the finished value. Run again with set 7 or set 2 empty.
#include <algorithm>
#include <functional>
#include <tuple>

#include "formulas_frame_fixture.h"

namespace nolvar_test {
namespace {

// One formula: its coefficient number, the statement routine run and the transcription, which
// fills every element of the coefficient from the values the routine reads.
struct Formula {
  // The number gives both the coefficient's name and its statement in check(), and the routines in
  // the table follow it too: coefficient 304 is written by s00325, 370 by s00391, always 21
  // higher.
  std::int32_t coef;
  // Takes no arguments: RUN wraps the call in a closure, so the arrays are looked up when check()
  // runs the formula and not when the table is built.
  std::function<void()> run;
  // Receives the coefficient's own Dense and assigns into it. It reads its operands through in(),
  // so it sees the values saved before the routine ran.
  std::function<void(Dense&)> want;
};

// Drives the formula table: check() saves the inputs, lets the transcription compute the expected
// coefficient from that copy, runs the routine on the live arrays and compares the bits. The
// derived fixtures change set sizes and reuse the same table, whose loops ask for the sizes when
// they run.
class CondensationMore : public FormulasFrame {
 protected:
  // Starts from the frame's sizes and changes two of them. The derived fixtures call this version
  // first and then set further sizes to 0.
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    auto s = frame_sizes();
    s[2] = 5;  // map 15 then leaves an element of set 2 out
    s[3] = 3;
    return s;
  }

  // Looks a name up in the saved copy. map::at throws for a name that is not in inputs_, so a new
  // operand in a transcription must be added to that list as well.
  Dense& in(const std::string& name) { return in_.at(name); }
  // Set sizes as 64-bit values, to match the loop counters of the transcriptions. A size of 0
  // makes a loop run no times and leaves its sum at +0.
  std::int64_t n(std::int32_t set) const { return size(set); }

  // Runs the formulas in statement order, each on its own block, and compares each coefficient
  // with its transcription from the values as they stand when it runs.
  void check(const std::vector<Formula>& fs, const std::vector<std::int32_t>& skip = {}) {
    // The list order matters: a routine writes its coefficient into the live arrays, and formulas
    // further down read it from there.
    for (const Formula& f : fs) {
      // A skipped formula is not run at all, so its coefficient keeps what it held. That is
      // harmless for 310, which no other formula in the table reads.
      if (std::find(skip.begin(), skip.end(), f.coef) != skip.end()) continue;
      const std::string name = "C00" + std::to_string(f.coef);
      SCOPED_TRACE(name);
      // The copy is rebuilt for each formula, since earlier ones have changed coefficients that
      // later ones read: 305 is written first and then read by 312. The clear is needed because
      // emplace leaves an existing key alone, which would keep the old values.
      in_.clear();
      for (const auto& c : inputs_) in_.emplace(c, dense(c));
      // Supplies a Dense of the coefficient's own dimensions for the transcription to fill.
      Dense want = dense(name);
      // Computed before the routine runs, so nothing the routine writes can reach the expected
      // values.
      f.want(want);
      // Statements of the group carry odd numbers from 1509, one per coefficient from 303 on: 304
      // gives 1509 + 2 * 1 = 1511, and 387 gives 1509 + 2 * 84 = 1677.
      records({1509 + 2 * (f.coef - 303)});
      f.run();
      // A message in e_ ends check() here, because later formulas may build on this coefficient
      // and would then fail for the wrong reason. The next two checks let the loop go on after a
      // failure.
      ASSERT_EQ(trim(e_), "");
      EXPECT_TRUE(all_read());
      expect_bits(name, want);
    }
  }

  // Builds the list anew on each call. Nothing is read from the arrays here; the closures hold
  // this and do their reading when check() calls them.
  std::vector<Formula> table();

  // Names to fill with random data and to copy before each formula. Of the coefficients listed,
  // C00076 and C00313 keep their random values, as no formula in the table writes them. The
  // others, such as C00305 and C00338, are overwritten by their own formula before a later one
  // reads them.
  const std::vector<std::string> inputs_ = {
      "VDGA", "VIGA", "VDPA", "VIPA", "VDFA", "VIFA", "VDEP", "VFAD", "VOA", "VGAT", "VPAT", "DFTAX", "DFCTAX",
      "IFTAX", "IFCTAX", "DPTAX", "DPCTAX", "IPTAX", "IPCTAX", "DGTAX", "DGCTAX", "IGTAX", "IGCTAX", "ETAX",
      "PTAX", "XTAXD", "MTAX", "C00076", "SHVDGANC", "CO2DGVDGA", "SHVIGANC", "CO2IGVIGA", "GMSHR", "SHVDPANC",
      "CO2DPVDPA", "SHVIPANC", "CO2IPVIPA", "PMSHR", "SHVDFANC", "CO2DFVDFA", "SHVIFANC", "CO2IFVIFA", "FMSHR",
      "SHRIFM", "SHRIPM", "SHRIGM", "INCOMEEV", "EVSCALFACT", "VXWD", "VST", "VTMD", "C00305", "C00312",
      "C00313", "C00317", "C00319", "C00320", "C00321", "C00322", "C00338"};
  // The copy of the inputs that in() and V read, valid for the formula being checked and replaced
  // at the next one.
  std::map<std::string, Dense> in_;
  // Passed as the last argument to each routine run through RUN. One string serves the whole table
  // and check() requires it to be blank after each call.
  std::string e_;
  std::string y_ = "y";
};

// The arguments after the routine's name are its arrays in calling order, with the coefficient
// being written last. They are expanded inside the closure, so every R(...) is evaluated at the
// call.
#define RUN(fn, ...) [this] { fn(NOLVAR_LEAD(y_), __VA_ARGS__, e_); }
// Turns a bare name into a lookup in the saved copy, so V(C00076) is in("C00076"). R reaches the
// live arrays that the routines read and write; a transcription that used R would depend on when
// it is called.
#define V(name) in(#name)

// Statement order. In the first group i is a region (set 1, the last index), j a commodity
// (set 2) or an element of set 15 (x its commodity), k an element of set 7 and l of set 6;
// in the second r and s are regions, i a commodity, m a margin, e an element of set 6 and j of
// set 7.
std::vector<Formula> CondensationMore::table() {
  // The recurring sub-expressions, each formed where it is used.
  const auto eg = [this](std::int64_t j, std::int64_t i) {
    // With GMSHR 0.25, CO2IGVIGA 2 and CO2DGVDGA 4 this is -(0.25 * 100 * 2) - 0.75 * 100 * 4 =
    // -50 - 300 = -350. The first product is finished before its sign is changed, and the second
    // is subtracted from it.
    return -(V(GMSHR)(j, i) * 100.0f * V(CO2IGVIGA)(j, i)) - (1.0f - V(GMSHR)(j, i)) * 100.0f * V(CO2DGVDGA)(j, i);
  };
  const auto ep = [this](std::int64_t j, std::int64_t i) {
    // Built like eg, with the PMSHR share and its own pair of operands.
    return -(V(PMSHR)(j, i) * 100.0f * V(CO2IPVIPA)(j, i)) - (1.0f - V(PMSHR)(j, i)) * 100.0f * V(CO2DPVDPA)(j, i);
  };
  const auto ef = [this](std::int64_t j, std::int64_t k, std::int64_t i) {
    // The same shape as eg with a further index k of set 7, so it has to be formed again for each
    // pass of a sum over that set.
    return -(V(FMSHR)(j, k, i) * 100.0f * V(CO2IFVIFA)(j, k, i)) -
           (1.0f - V(FMSHR)(j, k, i)) * 100.0f * V(CO2DFVDFA)(j, k, i);
  };
  const auto cg = [this, eg](std::int64_t j, std::int64_t i) {
    // Continuing the figures of eg with C00076 equal to 1: -350 + 1 * 100 * 2 = -150. Algebra
    // would shorten this to 100 * (1 - GMSHR) * (CO2IGVIGA - CO2DGVDGA), but that rounds
    // differently and would break the bit comparison.
    return V(C00076)(j) * eg(j, i) + V(C00076)(j) * 100.0f * V(CO2IGVIGA)(j, i);
  };
  const auto cf = [this, ef](std::int64_t j, std::int64_t k, std::int64_t i) {
    // The counterpart of cg with index k, built on ef. The two products are kept apart for the
    // same reason of rounding.
    return V(C00076)(j) * ef(j, k, i) + V(C00076)(j) * 100.0f * V(CO2IFVIFA)(j, k, i);
  };
  const auto mg = [this](std::int64_t j, std::int64_t i) {
    // Equal in algebra to C00076 * SHVIGANC * (1 - GMSHR), but formed as a difference of two
    // products. With 0.5, 4 and 0.25 it is 0.5 * 4 - 0.5 * 0.25 * 4 = 2 - 0.5 = 1.5.
    return V(C00076)(j) * V(SHVIGANC)(j, i) - V(C00076)(j) * V(GMSHR)(j, i) * V(SHVIGANC)(j, i);
  };
  const auto mf = [this](std::int64_t j, std::int64_t k, std::int64_t i) {
    return V(C00076)(j) * V(SHVIFANC)(j, k, i) - V(C00076)(j) * V(FMSHR)(j, k, i) * V(SHVIFANC)(j, k, i);
  };
  const auto ev = [this](std::int64_t i) { return V(EVSCALFACT)(i); };
  const auto ig = [this](std::int64_t j, std::int64_t i) { return V(IGTAX)(j, i) + V(IGCTAX)(j, i); };
  const auto ip = [this](std::int64_t j, std::int64_t i) { return V(IPTAX)(j, i) + V(IPCTAX)(j, i); };
  const auto ift = [this](std::int64_t j, std::int64_t k, std::int64_t i) { return V(IFTAX)(j, k, i) + V(IFCTAX)(j, k, i); };
  // The ten tax sums, added from left to right.
  const auto tsum = [this](std::int64_t i) {
    // One accumulator for each of the ten sums. They must not be merged, because a single running
    // total would round at other places.
    float s[10] = {};
    // The model sums negated terms. Subtracting x from the accumulator gives the same bits as
    // adding -x, and for x = 0 both leave +0.
    for (std::int64_t j = 1; j <= n(9); ++j) s[0] -= V(PTAX)(j, i);
    for (std::int64_t k = 1; k <= n(7); ++k) {
      // The inner sums restart from 0 for each k and are added to the outer sum when complete.
      // Subtracting their terms straight from s[1] to s[3] would change the rounding.
      float a = 0.0f, b = 0.0f, c = 0.0f;
      for (std::int64_t l = 1; l <= n(6); ++l) a -= V(ETAX)(l, k, i);
      // The pair is added first and then subtracted as one value, as the model negates the
      // parenthesis and not its two parts.
      for (std::int64_t j = 1; j <= n(2); ++j) b -= V(IFTAX)(j, k, i) + V(IFCTAX)(j, k, i);
      for (std::int64_t j = 1; j <= n(2); ++j) c -= V(DFTAX)(j, k, i) + V(DFCTAX)(j, k, i);
      s[1] += a;
      s[2] += b;
      s[3] += c;
    }
    // Four independent sums share this loop. As each has its own accumulator, the result is the
    // same as from four loops run one after another.
    for (std::int64_t j = 1; j <= n(2); ++j) {
      s[4] -= V(IPTAX)(j, i) + V(IPCTAX)(j, i);
      s[5] -= V(DPTAX)(j, i) + V(DPCTAX)(j, i);
      s[6] -= V(IGTAX)(j, i) + V(IGCTAX)(j, i);
      s[7] -= V(DGTAX)(j, i) + V(DGCTAX)(j, i);
    }
    // Here k runs over regions. XTAXD has region i in its second place and MTAX has it in its
    // third, so the two arrays are summed over different positions.
    for (std::int64_t k = 1; k <= n(1); ++k) {
      float a = 0.0f, b = 0.0f;
      for (std::int64_t j = 1; j <= n(2); ++j) a -= V(XTAXD)(j, i, k);
      for (std::int64_t j = 1; j <= n(2); ++j) b -= V(MTAX)(j, k, i);
      s[8] += a;
      s[9] += b;
    }
    // The chain starts at the first sum and takes s[1] to s[9] in index order; another order could
    // change the last bits.
    float t = s[0];
    for (int q = 1; q < 10; ++q) t += s[q];
    return t;
  };
  // Loops of a coefficient over (set 1), (set 2, set 1) and (set 15, set 1) with x = map 15.
  const auto by_i = [this](std::function<float(std::int64_t)> f) {
    // The function is copied into the returned closure, which outlives this call and the table()
    // call around it. A reference to f would dangle by the time check() uses it.
    return [this, f](Dense& w) {
      for (std::int64_t i = 1; i <= n(1); ++i) w(i) = f(i);
    };
  };
  // Passes the commodity first and the region second, the order in which the coefficient is
  // indexed. With set 2 empty nothing is assigned.
  const auto by_ji = [this](std::function<float(std::int64_t, std::int64_t)> f) {
    return [this, f](Dense& w) {
      for (std::int64_t i = 1; i <= n(1); ++i)
        for (std::int64_t j = 1; j <= n(2); ++j) w(j, i) = f(j, i);
    };
  };
  // The coefficient is stored at position j of set 15, while the data over commodities is read at
  // x, the commodity map 15 gives for j. The function gets both, since terms taken from another
  // coefficient over set 15 need j.
  const auto by_xi = [this](std::function<float(std::int64_t, std::int64_t, std::int64_t)> f) {
    return [this, f](Dense& w) {
      for (std::int64_t i = 1; i <= n(1); ++i)
        for (std::int64_t j = 1; j <= n(15); ++j) w(j, i) = f(j, M(15, j), i);
    };
  };

  // Order carries meaning: 305 feeds 312, then 317, then 340; 319 feeds 332; 320 feeds 322, then
  // 334; 321 feeds 333; 338 feeds 383. The closures copy the helpers above by value, so they stay
  // usable after table() returns.
  return {
      {304, RUN(s00325, R("IGTAX"), R("C00076"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"), R("C00304")),
       by_i([=, this](std::int64_t i) {
         // The terms are negated and so is the finished sum. The two signs cancel for ordinary
         // values but not for an empty sum: s stays +0 and the result is -0, which adding the
         // terms and dropping both signs would lose.
         float s = 0.0f;
         for (std::int64_t j = 1; j <= n(2); ++j) s -= cg(j, i) * V(IGTAX)(j, i);
         return -s;
       })},
      {305, RUN(s00326, R("IGTAX"), R("IGCTAX"), R("C00076"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"), R("EVSCALFACT"), R("C00305")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t j = 1; j <= n(2); ++j) s -= cg(j, i) * ig(j, i);
         // The scale multiplies the completed sum once, and the minus comes last. The f suffix
         // keeps the arithmetic in single precision; a plain 0.01 would promote the product to
         // double.
         return -(0.01f * ev(i) * s);
       })},
      {306, RUN(s00327, R("VDEP"), R("VOA"), R("DFTAX"), R("DFCTAX"), R("IFTAX"), R("IFCTAX"), R("DPTAX"), R("DPCTAX"),
                R("IPTAX"), R("IPCTAX"), R("DGTAX"), R("DGCTAX"), R("IGTAX"), R("IGCTAX"), R("ETAX"), R("PTAX"), R("XTAXD"),
                R("MTAX"), R("INCOMEEV"), R("EVSCALFACT"), R("C00306")),
       by_i([=, this](std::int64_t i) {
         float o = 0.0f;
         // VOA is read at the place reached from element j of set 6 through map 5 and then map 7.
         for (std::int64_t j = 1; j <= n(6); ++j) o -= V(VOA)(M(7, M(5, j)), i);
         return -(0.01f * V(INCOMEEV)(i) + 0.01f * ev(i) * (tsum(i) + o + V(VDEP)(i)));
       })},
      {307, RUN(s00328, R("IGTAX"), R("IGCTAX"), R("C00076"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"), R("EVSCALFACT"), R("C00307")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         // In algebra the same as 305, but here the scale is inside the terms: ig * 0.01 * ev is
         // formed first and then multiplied by cg. Sharing code between the two would lose the
         // difference in rounding.
         for (std::int64_t j = 1; j <= n(2); ++j) s -= cg(j, i) * (ig(j, i) * 0.01f * ev(i));
         return -s;
       })},
      {309, RUN(s00330, R("DFTAX"), R("DFCTAX"), R("IFTAX"), R("IFCTAX"), R("DPTAX"), R("DPCTAX"), R("IPTAX"), R("IPCTAX"),
                R("DGTAX"), R("DGCTAX"), R("IGTAX"), R("IGCTAX"), R("ETAX"), R("PTAX"), R("XTAXD"), R("MTAX"), R("EVSCALFACT"),
                R("C00309")),
       by_i([=, this](std::int64_t i) { return -(0.01f * ev(i) * tsum(i)); })},
      {310, RUN(s00331, R("DFTAX"), R("DFCTAX"), R("IFTAX"), R("IFCTAX"), R("DPTAX"), R("DPCTAX"), R("IPTAX"), R("IPCTAX"),
                R("DGTAX"), R("DGCTAX"), R("IGTAX"), R("IGCTAX"), R("PTAX"), R("XTAXD"), R("MTAX"), R("EVSCALFACT"), R("C00310")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         // Much like tsum for a single commodity: the sums over set 7 and over regions remain, the
         // other taxes become single elements, and ETAX has no part in it.
         float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) a -= ift(j, k, i);
         for (std::int64_t k = 1; k <= n(7); ++k) b -= V(DFTAX)(j, k, i) + V(DFCTAX)(j, k, i);
         for (std::int64_t k = 1; k <= n(1); ++k) c -= V(XTAXD)(j, i, k);
         for (std::int64_t k = 1; k <= n(1); ++k) d -= V(MTAX)(j, k, i);
         // PTAX is reached from commodity j through map 3 and then map 9, which is why this
         // formula is left out when map 3 is empty. Where a pair stands in parentheses it is added
         // first and subtracted as one value.
         const float t = a - V(PTAX)(M(9, M(3, j)), i) + b - ip(j, i) - (V(DPTAX)(j, i) + V(DPCTAX)(j, i)) - ig(j, i) -
                         (V(DGTAX)(j, i) + V(DGCTAX)(j, i)) + c + d;
         return -(0.01f * ev(i) * t);
       })},
      {312, RUN(s00333, R("IPTAX"), R("IPCTAX"), R("C00076"), R("CO2IPVIPA"), R("EVSCALFACT"), R("C00305"), R("C00312")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         // Multiplied from the left, starting with 0.01 * ev. The sum is completed before it is
         // added to C00305, here the value written two formulas after the start of the table.
         for (std::int64_t j = 1; j <= n(2); ++j) s += 0.01f * ev(i) * ip(j, i) * V(C00076)(j) * 100.0f * V(CO2IPVIPA)(j, i);
         return V(C00305)(i) + s;
       })},
      {317, RUN(s00338, R("IPTAX"), R("IPCTAX"), R("C00076"), R("CO2DPVDPA"), R("CO2IPVIPA"), R("PMSHR"), R("EVSCALFACT"), R("C00312"), R("C00317")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t j = 1; j <= n(2); ++j) s += 0.01f * ev(i) * ip(j, i) * V(C00076)(j) * ep(j, i);
         // Builds on the C00312 just written, which itself contains C00305.
         return V(C00312)(i) + s;
       })},
      {318, RUN(s00339, R("IPTAX"), R("IPCTAX"), R("C00076"), R("CO2DPVDPA"), R("CO2IPVIPA"), R("PMSHR"), R("EVSCALFACT"), R("C00313"), R("C00318")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         // The same factors as in 317, but with the tax pair before 0.01 and ev, so the products
         // round differently. C00313 is random data here, not the result of a formula in the
         // table.
         for (std::int64_t j = 1; j <= n(2); ++j) s += ip(j, i) * 0.01f * ev(i) * V(C00076)(j) * ep(j, i);
         return V(C00313)(i) + s;
       })},
      {319, RUN(s00340, R("VDGA"), R("VIGA"), R("VDPA"), R("VIPA"), R("VDFA"), R("C00076"), R("SHVDGANC"), R("GMSHR"), R("SHVDPANC"),
                R("PMSHR"), R("SHVDFANC"), R("C00319")),
       by_xi([=, this](std::int64_t, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s -= V(VDFA)(x, k, i) * V(SHVDFANC)(x, k, i);
         // The groupings of the VIGA and VIPA terms differ: the first multiplies (1 - GMSHR) by a
         // finished C00076 * VIGA, the second puts its share factor last. Making them alike would
         // alter bits.
         return -(V(SHVDGANC)(x, i) * V(VDGA)(x, i)) -
                V(SHVDGANC)(x, i) * ((1.0f - V(GMSHR)(x, i)) * (V(C00076)(x) * V(VIGA)(x, i))) -
                V(SHVDPANC)(x, i) * V(VDPA)(x, i) -
                V(SHVDPANC)(x, i) * (V(C00076)(x) * V(VIPA)(x, i) * (1.0f - V(PMSHR)(x, i))) + s;
       })},
      {320, RUN(s00341, R("VDGA"), R("VIGA"), R("VDPA"), R("VIPA"), R("VDFA"), R("C00076"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"),
                R("CO2DPVDPA"), R("CO2IPVIPA"), R("PMSHR"), R("CO2DFVDFA"), R("C00320")),
       by_xi([=, this](std::int64_t, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s -= 100.0f * V(VDFA)(x, k, i) * V(CO2DFVDFA)(x, k, i);
         // The sum over set 7 comes first and the other terms follow from left to right. cg and ep
         // bring their own signs, so their products are added.
         return s + V(C00076)(x) * V(VIPA)(x, i) * 100.0f * V(CO2IPVIPA)(x, i) - V(VIPA)(x, i) * 100.0f * V(CO2IPVIPA)(x, i) -
                100.0f * V(VDPA)(x, i) * V(CO2DPVDPA)(x, i) + cg(x, i) * V(VIGA)(x, i) -
                V(VIGA)(x, i) * 100.0f * V(CO2IGVIGA)(x, i) - 100.0f * V(VDGA)(x, i) * V(CO2DGVDGA)(x, i) +
                V(C00076)(x) * V(VIPA)(x, i) * ep(x, i);
       })},
      {321, RUN(s00342, R("VIGA"), R("VIPA"), R("VIFA"), R("C00076"), R("SHVIGANC"), R("GMSHR"), R("SHVIPANC"), R("PMSHR"),
                R("SHVIFANC"), R("C00321")),
       by_xi([=, this](std::int64_t, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s -= V(VIFA)(x, k, i) * V(SHVIFANC)(x, k, i);
         // The VIGA part uses mg as a finished value, while the matching VIPA part is written out
         // as two separate terms of the chain. The two forms round differently.
         return mg(x, i) * V(VIGA)(x, i) - V(SHVIGANC)(x, i) * V(VIGA)(x, i) - V(VIPA)(x, i) * V(SHVIPANC)(x, i) +
                V(C00076)(x) * V(VIPA)(x, i) * V(SHVIPANC)(x, i) -
                V(C00076)(x) * V(VIPA)(x, i) * V(PMSHR)(x, i) * V(SHVIPANC)(x, i) + s;
       })},
      {322, RUN(s00343, R("VIFA"), R("CO2IFVIFA"), R("C00320"), R("C00322")),
       by_xi([=, this](std::int64_t j, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s -= 100.0f * V(VIFA)(x, k, i) * V(CO2IFVIFA)(x, k, i);
         // C00320 is over set 15 and is read at j, while VIFA and CO2IFVIFA are read at the
         // commodity x. Swapping the two would go unnoticed only where the map gives x = j.
         return V(C00320)(j, i) + s;
       })},
      {323, RUN(s00344, R("VFAD"), R("VGAT"), R("VPAT"), R("SHVDGANC"), R("GMSHR"), R("SHVDPANC"), R("PMSHR"), R("SHVDFANC"),
                R("FMSHR"), R("C00323")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         // VFAD does not take the commodity itself as its first index but the element map 6 gives
         // for it; the share and SHVDFANC are read at j.
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k)
           s -= (1.0f - V(FMSHR)(j, k, i)) * V(VFAD)(M(6, j), k, i) * V(SHVDFANC)(j, k, i);
         return -((1.0f - V(GMSHR)(j, i)) * V(VGAT)(j, i) * V(SHVDGANC)(j, i)) -
                (1.0f - V(PMSHR)(j, i)) * V(VPAT)(j, i) * V(SHVDPANC)(j, i) + s;
       })},
      {324, RUN(s00345, R("VFAD"), R("VGAT"), R("VPAT"), R("SHVIGANC"), R("GMSHR"), R("SHVIPANC"), R("PMSHR"), R("SHVIFANC"),
                R("FMSHR"), R("C00324")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         // The counterpart of 323 with the share itself in place of 1 less the share, which also
         // changes the order of the factors.
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s -= V(VFAD)(M(6, j), k, i) * V(FMSHR)(j, k, i) * V(SHVIFANC)(j, k, i);
         return -(V(VGAT)(j, i) * V(GMSHR)(j, i) * V(SHVIGANC)(j, i)) - V(VPAT)(j, i) * V(PMSHR)(j, i) * V(SHVIPANC)(j, i) + s;
       })},
      {325, RUN(s00346, R("VFAD"), R("VGAT"), R("VPAT"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"), R("CO2DPVDPA"), R("CO2IPVIPA"),
                R("PMSHR"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("C00325")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         // ef already contains its minus signs, so the terms are added. The ep and eg products are
         // then added to each other before they meet s.
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += ef(j, k, i) * V(VFAD)(M(6, j), k, i);
         return s + (ep(j, i) * V(VPAT)(j, i) + eg(j, i) * V(VGAT)(j, i));
       })},
      {326, RUN(s00347, R("DFTAX"), R("IFTAX"), R("C00076"), R("SHVDFANC"), R("FMSHR"), R("C00326")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         // Two complete sums over set 7, added and then negated together. With that set empty this
         // is -(0 + 0) = -0.
         float a = 0.0f, b = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) a += V(DFTAX)(j, k, i);
         for (std::int64_t k = 1; k <= n(7); ++k)
           b += (1.0f - V(FMSHR)(j, k, i)) * (V(C00076)(j) * V(IFTAX)(j, k, i)) * V(SHVDFANC)(j, k, i);
         return -(a + b);
       })},
      {327, RUN(s00348, R("IFTAX"), R("C00076"), R("SHVIFANC"), R("FMSHR"), R("C00327")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         // With mf 0.25 and IFTAX 8 the term is (1 - 0.25) * 8 = 6. The minus is applied after the
         // loop, so an empty set gives -0.
         for (std::int64_t k = 1; k <= n(7); ++k) s += (1.0f - mf(j, k, i)) * V(IFTAX)(j, k, i);
         return -s;
       })},
      {328, RUN(s00349, R("IFTAX"), R("C00076"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("C00328")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) {
           // The sum over commodities is completed for each k before it enters s. If set 2 is
           // empty but set 7 is not, t adds +0 each time and the result is still -0.
           float t = 0.0f;
           for (std::int64_t j = 1; j <= n(2); ++j) t -= cf(j, k, i) * V(IFTAX)(j, k, i);
           s += t;
         }
         return -s;
       })},
      {329, RUN(s00350, R("C00076"), R("SHVDGANC"), R("GMSHR"), R("SHVDPANC"), R("PMSHR"), R("SHVDFANC"), R("FMSHR"), R("SHRIFM"),
                R("SHRIPM"), R("SHRIGM"), R("C00329")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k)
           s -= (1.0f - V(FMSHR)(j, k, i)) * (V(C00076)(j) * V(SHRIFM)(j, k, i)) * V(SHVDFANC)(j, k, i);
         // C00076 times the share is formed as one value before it is multiplied by 1 less the
         // other share, as the parentheses show.
         return -((1.0f - V(GMSHR)(j, i)) * (V(C00076)(j) * V(SHRIGM)(j, i)) * V(SHVDGANC)(j, i)) -
                (1.0f - V(PMSHR)(j, i)) * (V(C00076)(j) * V(SHRIPM)(j, i)) * V(SHVDPANC)(j, i) + s;
       })},
      {330, RUN(s00351, R("C00076"), R("SHVIGANC"), R("GMSHR"), R("SHVIPANC"), R("PMSHR"), R("SHVIFANC"), R("FMSHR"), R("SHRIFM"),
                R("SHRIPM"), R("SHRIGM"), R("C00330")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += mf(j, k, i) * V(SHRIFM)(j, k, i);
         // The three terms after s are reduced to one value first. Without the outer parentheses
         // they would be added to s one at a time, with other rounding.
         return s + (mg(j, i) * V(SHRIGM)(j, i) + V(C00076)(j) * V(SHRIPM)(j, i) * V(SHVIPANC)(j, i) -
                     V(C00076)(j) * V(SHRIPM)(j, i) * V(PMSHR)(j, i) * V(SHVIPANC)(j, i));
       })},
      {331, RUN(s00352, R("C00076"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"), R("CO2DPVDPA"), R("CO2IPVIPA"), R("PMSHR"),
                R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("SHRIFM"), R("SHRIPM"), R("SHRIGM"), R("C00331")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += cf(j, k, i) * V(SHRIFM)(j, k, i);
         // The sum over set 7 is the second term of the chain, not the first, so it is added to
         // the first product before the cg and ep terms.
         return V(C00076)(j) * V(SHRIPM)(j, i) * 100.0f * V(CO2IPVIPA)(j, i) + s + cg(j, i) * V(SHRIGM)(j, i) +
                V(C00076)(j) * V(SHRIPM)(j, i) * ep(j, i);
       })},
      {332, RUN(s00353, R("VIFA"), R("C00076"), R("SHVDFANC"), R("FMSHR"), R("C00319"), R("C00332")),
       by_xi([=, this](std::int64_t j, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k)
           s -= (1.0f - V(FMSHR)(x, k, i)) * (V(C00076)(x) * V(VIFA)(x, k, i)) * V(SHVDFANC)(x, k, i);
         // Adds to the C00319 written earlier in the run, read at the set 15 position j, while the
         // sum was taken at commodity x.
         return V(C00319)(j, i) + s;
       })},
      {333, RUN(s00354, R("VIFA"), R("C00076"), R("SHVIFANC"), R("FMSHR"), R("C00321"), R("C00333")),
       by_xi([=, this](std::int64_t j, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += mf(x, k, i) * V(VIFA)(x, k, i);
         // mf is evaluated at x, like VIFA, while C00321 is read at j.
         return V(C00321)(j, i) + s;
       })},
      {334, RUN(s00355, R("VIFA"), R("C00076"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("C00322"), R("C00334")),
       by_xi([=, this](std::int64_t j, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += cf(x, k, i) * V(VIFA)(x, k, i);
         // The last step from 320 through 322: C00322 already holds the sum from its own formula,
         // and the cf sum is added to it as a finished value.
         return V(C00322)(j, i) + s;
       })},
      {335, RUN(s00356, R("VIGA"), R("VIPA"), R("VIFA"), R("C00076"), R("SHVDGANC"), R("GMSHR"), R("SHVDPANC"), R("PMSHR"),
                R("SHVDFANC"), R("FMSHR"), R("C00335")),
       by_xi([=, this](std::int64_t, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k)
           s -= (1.0f - V(FMSHR)(x, k, i)) * (V(C00076)(x) * V(VIFA)(x, k, i)) * V(SHVDFANC)(x, k, i);
         // Contains the same sum over set 7 as 332, but with the VIGA and VIPA terms in place of
         // the stored C00319.
         return -((1.0f - V(GMSHR)(x, i)) * (V(C00076)(x) * V(VIGA)(x, i)) * V(SHVDGANC)(x, i)) -
                (1.0f - V(PMSHR)(x, i)) * (V(C00076)(x) * V(VIPA)(x, i)) * V(SHVDPANC)(x, i) + s;
       })},
      {336, RUN(s00357, R("VIGA"), R("VIPA"), R("VIFA"), R("C00076"), R("SHVIGANC"), R("GMSHR"), R("SHVIPANC"), R("PMSHR"),
                R("SHVIFANC"), R("FMSHR"), R("C00336")),
       by_xi([=, this](std::int64_t, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += mf(x, k, i) * V(VIFA)(x, k, i);
         // The mg term stands last here, whereas it comes first in 330. Copying the order of one
         // formula into the other would break the bit comparison.
         return s + (V(C00076)(x) * V(VIPA)(x, i) * V(SHVIPANC)(x, i) -
                     V(C00076)(x) * V(VIPA)(x, i) * V(PMSHR)(x, i) * V(SHVIPANC)(x, i) + mg(x, i) * V(VIGA)(x, i));
       })},
      {337, RUN(s00358, R("VIGA"), R("VIPA"), R("VIFA"), R("C00076"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"), R("CO2DPVDPA"),
                R("CO2IPVIPA"), R("PMSHR"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("C00337")),
       by_xi([=, this](std::int64_t, std::int64_t x, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += cf(x, k, i) * V(VIFA)(x, k, i);
         // The VIFA sum is again the second term, as in 331, but the data is read at the mapped
         // commodity x.
         return V(C00076)(x) * V(VIPA)(x, i) * 100.0f * V(CO2IPVIPA)(x, i) + s + cg(x, i) * V(VIGA)(x, i) +
                V(C00076)(x) * V(VIPA)(x, i) * ep(x, i);
       })},
      {338, RUN(s00359, R("IFTAX"), R("IFCTAX"), R("IPTAX"), R("IPCTAX"), R("IGTAX"), R("IGCTAX"), R("C00076"), R("SHVDGANC"),
                R("GMSHR"), R("SHVDPANC"), R("PMSHR"), R("SHVDFANC"), R("FMSHR"), R("EVSCALFACT"), R("C00338")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k)
           s -= 0.01f * ev(i) * ift(j, k, i) * V(C00076)(j) * (1.0f - V(FMSHR)(j, k, i)) * V(SHVDFANC)(j, k, i);
         // Three groupings of the same kind of product occur here: the sum starts from 0.01 * ev,
         // the IGTAX term multiplies its pair by a finished 0.01 * ev, and the IPTAX term puts
         // C00076 in front. The result is read again by 383.
         return -(ig(j, i) * (0.01f * ev(i)) * V(C00076)(j) * (1.0f - V(GMSHR)(j, i)) * V(SHVDGANC)(j, i)) -
                V(C00076)(j) * (ip(j, i) * (0.01f * ev(i))) * (1.0f - V(PMSHR)(j, i)) * V(SHVDPANC)(j, i) + s;
       })},
      {339, RUN(s00360, R("IFTAX"), R("IFCTAX"), R("IPTAX"), R("IPCTAX"), R("IGTAX"), R("IGCTAX"), R("C00076"), R("SHVIGANC"),
                R("GMSHR"), R("SHVIPANC"), R("PMSHR"), R("SHVIFANC"), R("FMSHR"), R("EVSCALFACT"), R("C00339")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += 0.01f * ev(i) * ift(j, k, i) * mf(j, k, i);
         // The IGTAX term starts from 0.01 * ev, unlike in 338, and the three terms are reduced to
         // one value before s is added.
         return s + (0.01f * ev(i) * ig(j, i) * mg(j, i) + ip(j, i) * (0.01f * ev(i)) * V(C00076)(j) * V(SHVIPANC)(j, i) -
                     ip(j, i) * (0.01f * ev(i)) * V(C00076)(j) * V(PMSHR)(j, i) * V(SHVIPANC)(j, i));
       })},
      {340, RUN(s00361, R("IFTAX"), R("IFCTAX"), R("C00076"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("EVSCALFACT"),
                R("C00317"), R("C00340")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) {
           float t = 0.0f;
           for (std::int64_t j = 1; j <= n(2); ++j) t += cf(j, k, i) * (0.01f * ev(i) * ift(j, k, i));
           s += t;
         }
         // The end of the chain from 305 through 312 and 317. An error in one of those routines
         // can therefore also appear here, though check() takes the expected value from the same
         // live C00317.
         return V(C00317)(i) + s;
       })},
      {341, RUN(s00362, R("IFTAX"), R("IFCTAX"), R("C00076"), R("SHVDFANC"), R("FMSHR"), R("EVSCALFACT"), R("C00341")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         // Positive terms are added and the finished sum is negated, while 342 negates both. With
         // set 7 empty both give -0.
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k)
           s += ift(j, k, i) * 0.01f * ev(i) * V(C00076)(j) * (1.0f - V(FMSHR)(j, k, i)) * V(SHVDFANC)(j, k, i);
         return -s;
       })},
      {342, RUN(s00363, R("IFTAX"), R("IFCTAX"), R("C00076"), R("SHVIFANC"), R("FMSHR"), R("EVSCALFACT"), R("C00342")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s -= ift(j, k, i) * 0.01f * ev(i) * mf(j, k, i);
         return -s;
       })},
      {343, RUN(s00364, R("IFTAX"), R("IFCTAX"), R("C00076"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("EVSCALFACT"), R("C00343")),
       by_i([=, this](std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) {
           float t = 0.0f;
           // In algebra this is 345 summed over commodities, but cf comes first here and last
           // there, and there is an inner sum for each k.
           for (std::int64_t j = 1; j <= n(2); ++j) t -= cf(j, k, i) * (ift(j, k, i) * 0.01f * ev(i));
           s += t;
         }
         return -s;
       })},
      {345, RUN(s00366, R("IFTAX"), R("IFCTAX"), R("C00076"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"), R("EVSCALFACT"), R("C00345")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s -= ift(j, k, i) * 0.01f * ev(i) * cf(j, k, i);
         return -s;
       })},
      {347, RUN(s00368, R("IFTAX"), R("IFCTAX"), R("IPTAX"), R("IPCTAX"), R("IGTAX"), R("IGCTAX"), R("C00076"), R("CO2DGVDGA"),
                R("CO2IGVIGA"), R("GMSHR"), R("CO2DPVDPA"), R("CO2IPVIPA"), R("PMSHR"), R("CO2DFVDFA"), R("CO2IFVIFA"), R("FMSHR"),
                R("EVSCALFACT"), R("C00347")),
       by_ji([=, this](std::int64_t j, std::int64_t i) {
         float s = 0.0f;
         for (std::int64_t k = 1; k <= n(7); ++k) s += 0.01f * ev(i) * ift(j, k, i) * cf(j, k, i);
         // The third and fourth factors group differently in the middle and outer terms: 0.01 * ev
         // leads the IGTAX product but is a finished right-hand factor in the IPTAX ones.
         return s + ip(j, i) * (0.01f * ev(i)) * V(C00076)(j) * 100.0f * V(CO2IPVIPA)(j, i) + 0.01f * ev(i) * ig(j, i) * cg(j, i) +
                ip(j, i) * (0.01f * ev(i)) * V(C00076)(j) * ep(j, i);
       })},
      // Second group: 0.01 times the ETAX element first in 370 and 371.
      {370, RUN(s00391, R("ETAX"), R("EVSCALFACT"), R("C00370")),
       by_i([=, this](std::int64_t s) {
         float a = 0.0f;
         for (std::int64_t j = 1; j <= n(7); ++j) {
           float t = 0.0f;
           // The factor ev comes last, after 0.01 has been multiplied by the tax, so it sits
           // inside the sum. The sign of an empty sum then does not depend on ev.
           for (std::int64_t e = 1; e <= n(6); ++e) t -= 0.01f * V(ETAX)(e, j, s) * ev(s);
           a += t;
         }
         return -a;
       })},
      {371, RUN(s00392, R("ETAX"), R("EVSCALFACT"), R("C00371")),
       [=, this](Dense& w) {
         // The loops are written out because none of the helpers covers a coefficient over set 6
         // and set 1.
         for (std::int64_t s = 1; s <= n(1); ++s)
           for (std::int64_t e = 1; e <= n(6); ++e) {
             float a = 0.0f;
             for (std::int64_t j = 1; j <= n(7); ++j) a -= 0.01f * V(ETAX)(e, j, s) * ev(s);
             w(e, s) = -a;
           }
       }},
      {372, RUN(s00393, R("ETAX"), R("PTAX"), R("EVSCALFACT"), R("C00372")),
       [=, this](Dense& w) {
         for (std::int64_t s = 1; s <= n(1); ++s)
           for (std::int64_t e = 1; e <= n(6); ++e) {
             float a = 0.0f;
             for (std::int64_t j = 1; j <= n(7); ++j) a -= V(ETAX)(e, j, s);
             // The ETAX sum is completed before PTAX is taken off, and the scale and the minus
             // follow. With a = -5, PTAX 3 and ev 2 this is about -(0.02 * -8) = 0.16.
             w(e, s) = -(0.01f * ev(s) * (a - V(PTAX)(M(7, M(5, e)), s)));
           }
       }},
      {377, RUN(s00398, R("VXWD"), R("VGAT"), R("VPAT"), R("SHVDGANC"), R("GMSHR"), R("SHVDPANC"), R("PMSHR"), R("C00377")),
       by_ji([=, this](std::int64_t i, std::int64_t r) {
         float a = 0.0f;
         // by_ji hands over commodity and region, here named i and r. Region r is the second index
         // of VXWD and the sum runs over the third.
         for (std::int64_t s = 1; s <= n(1); ++s) a -= V(VXWD)(i, r, s);
         return -((1.0f - V(GMSHR)(i, r)) * V(VGAT)(i, r) * V(SHVDGANC)(i, r)) -
                (1.0f - V(PMSHR)(i, r)) * V(VPAT)(i, r) * V(SHVDPANC)(i, r) + a;
       })},
      {383, RUN(s00404, R("VXWD"), R("EVSCALFACT"), R("C00338"), R("C00383")),
       by_ji([=, this](std::int64_t i, std::int64_t r) {
         float a = 0.0f;
         for (std::int64_t s = 1; s <= n(1); ++s) a -= 0.01f * ev(r) * V(VXWD)(i, r, s);
         // The value written by 338 in the same run is added after the sum, at the same commodity
         // and region. The scale inside the sum uses r, not the summed region s.
         return a + V(C00338)(i, r);
       })},
      {387, RUN(s00408, R("VXWD"), R("VST"), R("EVSCALFACT"), R("VTMD"), R("C00387")),
       by_i([=, this](std::int64_t r) {
         float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
         for (std::int64_t s = 1; s <= n(1); ++s) {
           // t and u read the same array with the two regions exchanged, so a sums over the third
           // index and c over the second.
           float t = 0.0f, u = 0.0f;
           for (std::int64_t i = 1; i <= n(2); ++i) t -= V(VXWD)(i, r, s);
           for (std::int64_t i = 1; i <= n(2); ++i) u -= V(VXWD)(i, s, r);
           a += t;
           c += u;
         }
         for (std::int64_t m = 1; m <= n(3); ++m) b -= V(VST)(m, r);
         for (std::int64_t m = 1; m <= n(3); ++m) d -= V(VTMD)(m, r);
         // The sums over s share a loop but are combined in the model's order, a + b - c - d.
         // Accumulating them together would round differently.
         return -(0.01f * ev(r) * (a + b - c - d));
       })},
  };
}

// Set 7 empty, so every sum over it is +0 and a negated one -0; map 3 (set 2 into set 7) has
// no elements then, and the one formula reading it is left out.
class CondensationNoSet7 : public CondensationMore {
 protected:
  // Calls the parent's version, so the altered sizes of sets 2 and 3 stay in force. Sets 1, 2 and
  // 6 keep their elements, and with them the coefficients whose signs the test reads.
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    auto s = CondensationMore::test_sizes();
    s[5] = 0;  // the subset of set 7 in map 4
    s[7] = 0;
    return s;
  }
  std::vector<std::array<std::int32_t, 3>> test_maps() const override { return {{3, 0, 0}}; }
};

// Set 2 empty with the sets mapped into it.
class CondensationNoSet2 : public CondensationMore {
 protected:
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    auto s = CondensationMore::test_sizes();
    // A set with elements cannot be mapped into an empty one, so these sets are emptied together.
    // Coefficients over set 15 then have no elements either.
    for (std::int32_t k : {2, 3, 4, 14, 15, 16, 18}) s[static_cast<std::size_t>(k)] = 0;
    return s;
  }
};

// Runs the whole table on one filling of the data. The values are drawn once, so later formulas
// work on results of earlier routines and not on fresh numbers.
TEST_F(CondensationMore, LongFormulasBitForBit) {
  randomise(31, inputs_);
  check(table());
}

// Zeros among the data, so that products and sums of zeros meet their signs.
TEST_F(CondensationMore, LongFormulasWithZerosBitForBit) {
  randomise(32, inputs_, true);
  check(table());
}

// Besides the bit comparison of the table, this fixes the signs of empty sums by explicit values,
// so an error shared by routine and transcription would still show.
TEST_F(CondensationNoSet7, EmptySumsAndTheirSigns) {
  randomise(33, inputs_);
  // Set after randomise, which fills EVSCALFACT too. The first region gets a positive scale and
  // the second a negative one.
  R("EVSCALFACT")[0] = 2.0f;
  R("EVSCALFACT")[1] = -2.0f;
  check(table(), {310});
  struct Want {
    const char* coef;
    std::size_t at;
    // Compared through bits(), as -0.0f == 0.0f is true and an ordinary comparison would miss a
    // wrong sign.
    float value;  // compared bit for bit
  };
  // These formulas negate a sum whose scale, if any, lies inside the terms, so the result is -0
  // whatever the sign of EVSCALFACT. C00371 is read at two places for that reason.
  for (const Want w : {Want{"C00326", 0, -0.0f}, Want{"C00327", 0, -0.0f}, Want{"C00328", 0, -0.0f}, Want{"C00341", 0, -0.0f},
                       Want{"C00342", 0, -0.0f}, Want{"C00343", 0, -0.0f}, Want{"C00345", 0, -0.0f}, Want{"C00370", 0, -0.0f},
                       Want{"C00371", 0, -0.0f}, Want{"C00371", 4, -0.0f}})
    EXPECT_EQ(bits(R(w.coef)[w.at]), bits(w.value)) << w.coef << " at " << w.at;
  // With the ETAX sum empty only the PTAX element is left: -(0.01 * EVSCALFACT * (0 - PTAX)).
  const float p = R("PTAX")[M(7, M(5, 2)) - 1 + size(9)];
  // Element 2 of set 6 in the second region, where the scale is -2. If p were 3, the value would
  // be about -(-0.02 * -3) = -0.06.
  EXPECT_EQ(bits(R("C00372")[1 + static_cast<std::size_t>(size(6))]), bits(-(0.01f * -2.0f * (0.0f - p))));
}

// Sums over commodities are empty while regions and set 7 remain. 304, 307, 328 and 343 negate a
// bare sum and give -0; 305 and 387 multiply it by the scale first, so their sign follows the
// region's EVSCALFACT.
TEST_F(CondensationNoSet2, EmptySumsAndTheirSigns) {
  randomise(34, inputs_);
  R("EVSCALFACT")[0] = 2.0f;
  R("EVSCALFACT")[1] = -2.0f;
  // Formula 310 need not be skipped here: it has no element to compute when set 2 is empty, so map
  // 3 is not read.
  check(table());
  // -(0.01 * EVSCALFACT * 0) is -0 where the factor is positive and +0 where it is negative.
  for (const auto& [coef, at, value] : std::vector<std::tuple<const char*, std::size_t, float>>{
           {"C00304", 0, -0.0f}, {"C00305", 0, -0.0f}, {"C00305", 1, 0.0f}, {"C00307", 0, -0.0f}, {"C00328", 0, -0.0f},
           {"C00343", 0, -0.0f}, {"C00387", 0, -0.0f}, {"C00387", 1, 0.0f}})
    EXPECT_EQ(bits(R(coef)[at]), bits(value)) << coef << " at " << at;
  // With a commodity index over an empty set these coefficients have no elements, which the
  // comparison in check() alone would not bring out.
  for (const char* none : {"C00310", "C00323", "C00341", "C00377", "C00383"}) EXPECT_EQ(count(none), 0u) << none;
}

}  // namespace
}  // namespace nolvar_test
