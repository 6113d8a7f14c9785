// nolvar's formulas introduced during condensation on random data against a transcription
// written here in plain loops, every element equal bit for bit: each sum accumulated from 0 in
// its own single-precision variable, a nested sum finished before it is added, a minus before
// a whole sum applied to the finished value. Run again with the summed sets empty, where a
// negated empty sum is -0.0.
#include <cmath>
#include <functional>

#include "formulas_frame_fixture.h"

namespace nolvar_test {
namespace {

// Index values by letter; each letter runs over one set.
using Ix = std::array<std::int64_t, 128>;

// One formula: its coefficient number, the statement routine run, the written coefficient's
// indices (first index first), the summed indices (outer first), the summed element and what
// the finished sum becomes. A letter `c` runs over the case's own set.
struct Shape {
  // Selects three things at once: the name C00 plus this number, the record number worked out in
  // check, and a possible entry in steps_. It must belong to the same formula as the routine in
  // run.
  std::int32_t coef;
  std::function<void()> run;
  // The order of the letters carries meaning. In kept the first letter varies fastest in memory;
  // in summed the last letter is the innermost loop, so "ji" and "ij" group the additions
  // differently and may round differently.
  std::string kept, summed;
  std::int32_t cset;
  std::function<float(const Ix&)> term;
  // Receives the index values of the kept letters only; the summed letters are still 0 there. A
  // finish may therefore look up values only by letters in kept.
  std::function<float(float, const Ix&)> finish;
};

// Each row of table() pairs a nolvar routine with lambdas that recompute its result. For each row,
// check copies the inputs, runs the routine, then rebuilds every element through sum_from and
// finish and compares the bits. The lambdas read the copied inputs through in(), while the
// routines work on the fixture's arrays through R, so a routine that changes an array does not
// disturb the values expected of it.
class CondensationValues : public FormulasFrame {
 protected:
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    auto s = frame_sizes();
    // The extents 4, 5, 3 and 2 all differ, so exchanging indices of two of these sets changes the
    // stride and reaches other elements. The letters r and s share set 1, where only the data can
    // tell them apart.
    s[1] = 4;
    s[2] = 5;
    s[3] = 3;
    s[4] = 2;
    return s;
  }
  // A letter without a case of its own takes the row's cset, so a new index letter needs a case
  // here. Otherwise its loops would run over whatever set number the row happens to hold.
  std::int32_t set_of(char letter, std::int32_t cset) const {
    switch (letter) {
      case 'r': case 's': return 1;
      case 'i': return 2;
      case 'm': return 3;
      case 'j': return 7;
      case 'k': return 50;
      case 'n': return 4;
      case 'h': return 11;
      default: return cset;
    }
  }
  // A snapshot of a coefficient's values as the next formula reads them.
  Dense& in(const std::string& name) { return in_.at(name); }
  // Replaces the whole map, so references obtained from in() do not outlive the next call. Copying
  // again for each formula lets a row see coefficients that earlier rows have just written, such
  // as C00397.
  void snapshot(const std::vector<std::string>& names) {
    in_.clear();
    for (const auto& n : names) in_.emplace(n, dense(n));
  }

  // The value of one element: the sums over `summed` formed from the inside out.
  float sum_from(const Shape& c, std::size_t level, Ix& x) {
    // With every summed letter given a value, the term is evaluated at one complete index
    // combination.
    if (level == c.summed.size()) return c.term(x);
    const char l = c.summed[level];
    // Finds a replacement for the plain addition, keyed by coefficient number. It is applied only
    // at the innermost level, since outer levels always add a finished subtotal.
    const auto step = steps_.find(c.coef);
    // Each recursion level has its own accumulator, kept in float. A wider type or one accumulator
    // shared by the levels would round at other places and break the bit comparison. An empty set
    // skips the loop and returns +0.0.
    float acc = 0.0f;
    for (std::int64_t v = 1; v <= size(set_of(l, c.cset)); ++v) {
      // Overwrites this letter in the caller's index array and leaves the last value there on
      // return. Outer letters stay fixed while the inner levels run.
      x[static_cast<std::size_t>(l)] = v;
      if (level + 1 == c.summed.size() && step != steps_.end())
        acc = step->second(acc, x);
      else
        acc += sum_from(c, level + 1, x);
    }
    return acc;
  }

  // Runs each formula on its own block and compares its coefficient with the transcription,
  // taken from the inputs as they stand when the formula runs.
  void check(const std::vector<Shape>& cases, const std::vector<std::string>& inputs) {
    for (const Shape& c : cases) {
      SCOPED_TRACE("C00" + std::to_string(c.coef));
      // Must come before c.run(), so that the expected values are built from what the routine is
      // about to read and not from anything it writes.
      snapshot(inputs);
      const std::string name = "C00" + std::to_string(c.coef);
      // Copied for its shape; the loop below overwrites every value before the comparison.
      Dense want = dense(name);
      // The record number rises by two for each coefficient number: 303 gives 1509, 350 gives 1509
      // + 2 * 47 = 1603. It follows the coefficient number and not the row's position, because the
      // table skips some numbers.
      records({1509 + 2 * (c.coef - 303)});
      c.run();
      // A failed assertion leaves check at once, so the later rows are not run; some of them read
      // coefficients written by earlier ones.
      ASSERT_EQ(trim(e_), "");
      EXPECT_TRUE(all_read());
      std::int64_t n = 1;
      for (char l : c.kept) n *= size(set_of(l, c.cset));
      // Guards the writes to want.v below, which use offsets up to n - 1. If a kept set is empty
      // both sides are 0 and the element loop does not run.
      ASSERT_EQ(static_cast<std::size_t>(n), want.v.size());
      for (std::int64_t off = 0; off < n; ++off) {
        // Turns the offset into indices counted from 1, first letter fastest. For kept "ir" with
        // extents 5 and 4, offset 7 gives i = 7 % 5 + 1 = 3, leaves 7 / 5 = 1, and then gives r =
        // 1 % 4 + 1 = 2.
        Ix x{};
        std::int64_t rest = off;
        for (char l : c.kept) {
          const std::int64_t ext = size(set_of(l, c.cset));
          x[static_cast<std::size_t>(l)] = rest % ext + 1;
          rest /= ext;
        }
        // sum_from writes the summed letters into its argument, so it works on a copy and finish
        // still gets the plain kept indices.
        Ix y = x;
        const float sum = c.summed.empty() ? 0.0f : sum_from(c, 0, y);
        want.v[static_cast<std::size_t>(off)] = c.summed.empty() ? c.finish(c.term(x), x) : c.finish(sum, x);
      }
      expect_bits(name, want);
    }
  }

  // Also fills steps_, which sum_from consults, so it has to be called before the rows are
  // evaluated. Passing table() as an argument to check ensures that order.
  std::vector<Shape> table();
  static float same(float v, const Ix&) { return v; }
  // Unary minus flips the sign bit, so +0.0 becomes -0.0. Writing 0.0f - v would give +0.0 there
  // and fail the bit comparison for empty sums.
  static float negated(float v, const Ix&) { return -v; }

  // Every name that a term, finish or step looks up must be listed, because in() uses map::at and
  // throws std::out_of_range for a missing one. C00303, C00311 and C00397 are also results: they
  // start with random values and are overwritten when their own rows run, ahead of the rows that
  // read them.
  std::vector<std::string> inputs_ = {"FSHNCOAL", "FSHNELY", "FSHENY", "FSHKEN", "FSHVAEN", "VFSHEBL", "FSHEBL",
                                      "VFSHEPP", "FSHEPP", "VFSHEGEN", "FSHEGEN", "FSHELYO", "FSHOUT", "VFA",
                                      "EVSCALFACT", "XTAXD", "VXWD", "MSHRS", "VTMUSESHR", "TRNSHR", "VTFSD_MSH",
                                      "VTMFSD", "VIMS", "VIWS", "MTAX", "VXMD", "C00397", "VGAT", "CO2DGVDGA", "CO2IGVIGA", "GMSHR", "IGTAX", "IGCTAX", "IPTAX", "IPCTAX", "C00076", "CO2IPVIPA", "IFTAX", "IFCTAX", "VOA", "ETAX", "VST", "SX_IRS", "SXT_IR", "VPAT", "CO2DPVDPA", "PMSHR", "C00303", "C00311"};
  std::map<std::string, Dense> in_;
  // Formulas whose summed term takes more than one step on the running sum.
  std::map<std::int32_t, std::function<float(float, const Ix&)>> steps_;
  std::string e_;
  std::string y_ = "y";
};

// The arguments are expanded inside the lambda, so the arrays are looked up when the row runs and
// not while the table is being built. e_ is passed last and examined by check after the call.
#define RUN(fn, ...) [this] { fn(NOLVAR_LEAD(y_), __VA_ARGS__, e_); }
#define AT(name, ...) [this](const Ix& x) { return in(name)(__VA_ARGS__); }
// Refers to a variable literally named x, so a lambda that uses this macro, directly or through
// AT, must name its Ix parameter x.
#define X(l) x[static_cast<std::size_t>(l)]

// The formulas of the second and third condensation groups that read no subset map, in
// statement order: sums of one to three sets, of one value or of products, negated inside,
// outside or both, some scaled after the sum is finished.
std::vector<Shape> CondensationValues::table() {
  using Term = std::function<float(const Ix&)>;
  using Finish = std::function<float(float, const Ix&)>;
  // The minus sits on each term. Combined with negated, a nonzero sum comes out as if neither
  // minus were there, since rounding to nearest is symmetric; over an empty set the outer minus
  // still gives -0.0. C00362 puts both minuses inside the sum and so gives +0.0.
  const auto fuel = [this](const char* n) -> Term { return [this, n](const Ix& x) { return -in(n)(X('c'), X('j'), X('s')); }; };
  // The term does not say which of i, r and s is summed; the row's kept and summed letters decide,
  // so the same helper serves "ir" over s as well as "is" over r.
  const auto irs = [this](const char* n) -> Term { return [this, n](const Ix& x) { return in(n)(X('i'), X('r'), X('s')); }; };
  const auto neg = [](Term t) -> Term { return [t](const Ix& x) { return -t(x); }; };
  // a(i,r,s) * TRNSHR(i,r,s) * VTFSD_MSH(m,i,r,s), left to right.
  const auto margin = [this](const char* n) -> Term {
    return [this, n](const Ix& x) {
      return in(n)(X('i'), X('r'), X('s')) * in("TRNSHR")(X('i'), X('r'), X('s')) *
             in("VTFSD_MSH")(X('m'), X('i'), X('r'), X('s'));
    };
  };
  // C00397 is already the sum over m of TRNSHR * VTFSD_MSH, so this multiplies by a rounded total,
  // whereas margin multiplies three factors for one m. The row for C00397 stands before the rows
  // that use it, so they read its computed value.
  const auto by397 = [this](const char* n) -> Term {
    return [this, n](const Ix& x) { return in(n)(X('i'), X('r'), X('s')) * in("C00397")(X('i'), X('r'), X('s')); };
  };
  // 0.01 * EVSCALFACT(at) * v, negated where asked.
  const auto scaled = [this](char at, bool minus) -> Finish {
    // When used as a finish, the letter in at must be a kept one, because summed letters are still
    // 0 in x. Hence the rows kept by "ir" and summed over s scale by 'r'.
    return [this, at, minus](float v, const Ix& x) {
      const float w = 0.01f * in("EVSCALFACT")(X(at)) * v;
      // The minus applies to the finished product, which settles the sign of a zero. With v =
      // +0.0, a factor of 2 gives w = +0.0 and returns -0.0; a factor of -2 gives w = -0.0 and
      // returns +0.0.
      return minus ? -w : w;
    };
  };
  // Scales and rounds every term before it is added, where scaled used as a finish multiplies the
  // total once. C00364 and C00367 use the same data and sets but differ in this, so their last
  // bits can differ, and an empty sum is +0.0 in the first.
  const auto scaled_term = [this, scaled](Term t, char at, bool minus) -> Term {
    return [t, f = scaled(at, minus)](const Ix& x) { return f(t(x), x); };
  };
  const Term vfa = AT("VFA", X('k'), X('j'), X('s'));
  const Term vtmfsd = AT("VTMFSD", X('m'), X('i'), X('r'), X('s'));
  const Term vtmuse = AT("VTMUSESHR", X('m'), X('i'), X('r'), X('s'));
  // (-VXMD - XTAXD) under the sum: VXMD and then XTAXD subtracted from the running sum.
  steps_[374] = [irs](float acc, const Ix& x) { return acc - irs("VXMD")(x) - irs("XTAXD")(x); };
  // The letters of the written coefficient's own loops: s a region, i a commodity.
  const auto is = [this](const Ix& x, const char* n) { return in(n)(X('i'), X('s')); };
  // The step above matters for rounding: from a running sum of -16777216 with both values 1,
  // subtracting one at a time stays at -16777216 in float, while adding -2 at once gives
  // -16777218.
  const auto ijs = [this](const Ix& x, const char* n) { return in(n)(X('i'), X('j'), X('s')); };
  const auto e = [this](const Ix& x, char at) { return in("EVSCALFACT")(X(at)); };
  const auto c76 = [this](const Ix& x) { return in("C00076")(X('i')); };
  // VXWD or SX_IRS with its commodity a margin (map 1) or a non-margin (map 2).
  const auto mapped = [this](const char* n, char l, std::int32_t map, bool minus) -> Term {
    return [this, n, l, map, minus](const Ix& x) {
      // The result is indexed by position in the subset, but the array is read by commodity, so
      // the position goes through the map first.
      const float v = in(n)(M(map, X(l)), X('r'), X('s'));
      return minus ? -v : v;
    };
  };
  const auto plus = [this](const char* n, char l) -> Finish {
    // The second array is read with the subset position itself, without a map. It is added once to
    // the finished sum, and the minus covers both.
    return [this, n, l](float v, const Ix& x) { return -(v + in(n)(X(l), X('r'))); };
  };
  // -(PMSHR * 100 * CO2IPVIPA) - (1 - PMSHR) * 100 * CO2DPVDPA.
  const auto private_share = [is](const Ix& x) {
    const float p = is(x, "PMSHR");
    // Weights the two rates by p and 1 - p, as percentages. With p = 0.25, CO2IPVIPA = 2 and
    // CO2DPVDPA = 4 this is -(50) - 300 = -350. The factors must stay in this order, since each
    // product is rounded.
    return -(p * 100.0f * is(x, "CO2IPVIPA")) - (1.0f - p) * 100.0f * is(x, "CO2DPVDPA");
  };
  // A coefficient written earlier in the group plus the finished sum.
  const auto earlier = [this](const char* n) -> Finish {
    // The copy is taken just before the row runs, after the row that writes this coefficient: 303
    // precedes 316 and 311 precedes 315.
    return [this, n](float v, const Ix& x) { return in(n)(X('s')) + v; };
  };
  const Term voa = [this](const Ix& x) { return in("VOA")(M(9, X('j')), X('s')); };
  return {
      {303, RUN(s00324, R("VGAT"), R("CO2DGVDGA"), R("CO2IGVIGA"), R("GMSHR"), R("C00303")), "s", "i", 0,
       [is](const Ix& x) {
         const float g = is(x, "GMSHR");
         // The bracket is finished before VGAT multiplies it, and the minus comes last. With g =
         // 0.25, CO2IGVIGA = 2, CO2DGVDGA = 4 and VGAT = 10 the term is -((-50 - 300) * 10) =
         // 3500, which negated turns into -3500 for a single commodity.
         return -((-(g * 100.0f * is(x, "CO2IGVIGA")) - (1.0f - g) * 100.0f * is(x, "CO2DGVDGA")) * is(x, "VGAT"));
       },
       negated},
      {308, RUN(s00329, R("IGTAX"), R("IGCTAX"), R("EVSCALFACT"), R("C00308")), "s", "i", 0,
       [is, e](const Ix& x) { return -((is(x, "IGTAX") + is(x, "IGCTAX")) * 0.01f * e(x, 's')); }, negated},
      {311, RUN(s00332, R("IPTAX"), R("C00076"), R("CO2IPVIPA"), R("C00311")), "s", "i", 0,
       [is, c76](const Ix& x) { return -(is(x, "IPTAX") * c76(x) * 100.0f * is(x, "CO2IPVIPA")); }, negated},
      {313, RUN(s00334, R("IPTAX"), R("IPCTAX"), R("C00076"), R("CO2IPVIPA"), R("EVSCALFACT"), R("C00313")), "s", "i", 0,
       [is, e, c76](const Ix& x) {
         // The factors 0.01 and 100 are not cancelled: each multiplication rounds, so a shortened
         // product could differ in its last bit.
         return -((is(x, "IPTAX") + is(x, "IPCTAX")) * 0.01f * e(x, 's') * c76(x) * 100.0f * is(x, "CO2IPVIPA"));
       },
       negated},
      {314, RUN(s00335, R("IPTAX"), R("IPCTAX"), R("EVSCALFACT"), R("C00314")), "s", "i", 0,
       [is, e](const Ix& x) { return -((is(x, "IPTAX") + is(x, "IPCTAX")) * 0.01f * e(x, 's')); }, negated},
      {315, RUN(s00336, R("IPTAX"), R("C00076"), R("CO2DPVDPA"), R("CO2IPVIPA"), R("PMSHR"), R("C00311"), R("C00315")), "s",
       "i", 0, [is, c76, private_share](const Ix& x) { return private_share(x) * (is(x, "IPTAX") * c76(x)); }, earlier("C00311")},
      {316, RUN(s00337, R("VPAT"), R("CO2DPVDPA"), R("CO2IPVIPA"), R("PMSHR"), R("C00303"), R("C00316")), "s", "i", 0,
       [is, private_share](const Ix& x) { return private_share(x) * is(x, "VPAT"); }, earlier("C00303")},
      {344, RUN(s00365, R("IFTAX"), R("IFCTAX"), R("EVSCALFACT"), R("C00344")), "s", "ji", 0,
       [ijs, e](const Ix& x) { return -((ijs(x, "IFTAX") + ijs(x, "IFCTAX")) * 0.01f * e(x, 's')); }, negated},
      {346, RUN(s00367, R("IFTAX"), R("IFCTAX"), R("EVSCALFACT"), R("C00346")), "is", "j", 0,
       [ijs, e](const Ix& x) { return -((ijs(x, "IFTAX") + ijs(x, "IFCTAX")) * 0.01f * e(x, 's')); }, negated},
      {348, RUN(s00369, R("VOA"), R("EVSCALFACT"), R("C00348")), "s", "j", 0, scaled_term(voa, 's', true), same},
      {349, RUN(s00370, R("VOA"), R("EVSCALFACT"), R("C00349")), "s", "j", 0, voa, scaled('s', true)},
      {350, RUN(s00371, R("FSHNCOAL"), R("C00350")), "js", "c", 51, fuel("FSHNCOAL"), negated},
      {351, RUN(s00372, R("FSHNELY"), R("C00351")), "js", "c", 53, fuel("FSHNELY"), negated},
      {352, RUN(s00373, R("FSHENY"), R("C00352")), "js", "c", 55, fuel("FSHENY"), negated},
      {353, RUN(s00374, R("FSHKEN"), R("C00353")), "js", "c", 56, fuel("FSHKEN"), negated},
      {354, RUN(s00375, R("FSHVAEN"), R("C00354")), "js", "c", 59, fuel("FSHVAEN"), negated},
      {355, RUN(s00376, R("VFSHEBL"), R("C00355")), "js", "c", 61, fuel("VFSHEBL"), negated},
      {356, RUN(s00377, R("FSHEBL"), R("C00356")), "js", "c", 61, fuel("FSHEBL"), negated},
      {357, RUN(s00378, R("VFSHEPP"), R("C00357")), "js", "c", 62, fuel("VFSHEPP"), negated},
      {358, RUN(s00379, R("FSHEPP"), R("C00358")), "js", "c", 62, fuel("FSHEPP"), negated},
      {359, RUN(s00380, R("VFSHEGEN"), R("C00359")), "js", "c", 63, fuel("VFSHEGEN"), negated},
      {360, RUN(s00381, R("FSHEGEN"), R("C00360")), "js", "c", 63, fuel("FSHEGEN"), negated},
      {361, RUN(s00382, R("FSHELYO"), R("C00361")), "js", "c", 64, fuel("FSHELYO"), negated},
      {362, RUN(s00383, R("FSHOUT"), R("C00362")), "js", "c", 67, neg(fuel("FSHOUT")), same},
      {363, RUN(s00384, R("VFA"), R("EVSCALFACT"), R("C00363")), "ks", "j", 0, scaled_term(vfa, 's', true), same},
      {364, RUN(s00385, R("VFA"), R("EVSCALFACT"), R("C00364")), "js", "k", 0, scaled_term(vfa, 's', true), same},
      {365, RUN(s00386, R("VFA"), R("EVSCALFACT"), R("C00365")), "s", "jk", 0, scaled_term(vfa, 's', true), same},
      {366, RUN(s00387, R("VFA"), R("EVSCALFACT"), R("C00366")), "ks", "j", 0, vfa, scaled('s', true)},
      {367, RUN(s00388, R("VFA"), R("EVSCALFACT"), R("C00367")), "js", "k", 0, vfa, scaled('s', true)},
      {368, RUN(s00389, R("VFA"), R("EVSCALFACT"), R("C00368")), "s", "jk", 0, vfa, scaled('s', true)},
      {369, RUN(s00390, R("ETAX"), R("C00369")), "hs", "j", 0,
       [this](const Ix& x) { return in("ETAX")(M(11, X('h')), X('j'), X('s')); }, negated},
      {373, RUN(s00394, R("XTAXD"), R("C00373")), "ir", "s", 0, irs("XTAXD"), negated},
      {374, RUN(s00395, R("VXMD"), R("XTAXD"), R("C00374")), "ir", "s", 0,
       [irs](const Ix& x) { return -irs("VXMD")(x) - irs("XTAXD")(x); }, negated},
      {375, RUN(s00396, R("VXWD"), R("C00375")), "ir", "s", 0, irs("VXWD"), negated},
      {376, RUN(s00397, R("VXWD"), R("C00376")), "ir", "s", 0, neg(irs("VXWD")), negated},
      {378, RUN(s00399, R("VXWD"), R("C00378")), "ir", "s", 0, irs("VXWD"), same},
      {379, RUN(s00400, R("VXWD"), R("VST"), R("C00379")), "mr", "s", 0, mapped("VXWD", 'm', 1, false), plus("VST", 'm')},
      {380, RUN(s00401, R("VXWD"), R("C00380")), "mr", "s", 0, mapped("VXWD", 'm', 1, true), negated},
      {381, RUN(s00402, R("VXWD"), R("C00381")), "nr", "s", 0, mapped("VXWD", 'n', 2, false), negated},
      {382, RUN(s00403, R("VXWD"), R("C00382")), "nr", "s", 0, mapped("VXWD", 'n', 2, true), negated},
      {384, RUN(s00405, R("VXWD"), R("EVSCALFACT"), R("C00384")), "ir", "s", 0, scaled_term(irs("VXWD"), 'r', false), same},
      {385, RUN(s00406, R("VXWD"), R("EVSCALFACT"), R("C00385")), "ir", "s", 0, irs("VXWD"), scaled('r', true)},
      {386, RUN(s00407, R("VXWD"), R("EVSCALFACT"), R("C00386")), "ir", "s", 0, neg(irs("VXWD")), scaled('r', true)},
      {388, RUN(s00409, R("SX_IRS"), R("SXT_IR"), R("C00388")), "mr", "s", 0, mapped("SX_IRS", 'm', 1, false), plus("SXT_IR", 'm')},
      {389, RUN(s00410, R("SX_IRS"), R("C00389")), "mr", "s", 0, mapped("SX_IRS", 'm', 1, true), negated},
      {390, RUN(s00411, R("SX_IRS"), R("C00390")), "nr", "s", 0, mapped("SX_IRS", 'n', 2, false), negated},
      {391, RUN(s00412, R("SX_IRS"), R("C00391")), "nr", "s", 0, mapped("SX_IRS", 'n', 2, true), negated},
      {392, RUN(s00413, R("MSHRS"), R("C00392")), "is", "r", 0, irs("MSHRS"), negated},
      {393, RUN(s00414, R("VTMUSESHR"), R("C00393")), "m", "sri", 0, vtmuse, same},
      {394, RUN(s00415, R("VTMUSESHR"), R("C00394")), "mi", "sr", 0, vtmuse, same},
      {395, RUN(s00416, R("VTMUSESHR"), R("C00395")), "mr", "si", 0, vtmuse, same},
      {396, RUN(s00417, R("VTMUSESHR"), R("C00396")), "ms", "ri", 0, vtmuse, same},
      {397, RUN(s00418, R("VTFSD_MSH"), R("TRNSHR"), R("C00397")), "irs", "m", 0,
       [this](const Ix& x) { return in("TRNSHR")(X('i'), X('r'), X('s')) * in("VTFSD_MSH")(X('m'), X('i'), X('r'), X('s')); },
       same},
      {398, RUN(s00419, R("VTMFSD"), R("EVSCALFACT"), R("C00398")), "ms", "ri", 0, scaled_term(vtmfsd, 's', true), same},
      {399, RUN(s00420, R("VTMFSD"), R("EVSCALFACT"), R("C00399")), "is", "rm", 0, scaled_term(vtmfsd, 's', true), same},
      {400, RUN(s00421, R("VTMFSD"), R("EVSCALFACT"), R("C00400")), "rs", "im", 0, scaled_term(vtmfsd, 's', true), same},
      {401, RUN(s00422, R("VTMFSD"), R("EVSCALFACT"), R("C00401")), "s", "rim", 0, scaled_term(vtmfsd, 's', true), same},
      {402, RUN(s00423, R("VTMFSD"), R("EVSCALFACT"), R("C00402")), "ms", "ri", 0, vtmfsd, scaled('s', true)},
      {403, RUN(s00424, R("VTMFSD"), R("EVSCALFACT"), R("C00403")), "is", "rm", 0, vtmfsd, scaled('s', true)},
      {404, RUN(s00425, R("VTMFSD"), R("EVSCALFACT"), R("C00404")), "rs", "im", 0, vtmfsd, scaled('s', true)},
      {405, RUN(s00426, R("VTMFSD"), R("EVSCALFACT"), R("C00405")), "s", "rim", 0, vtmfsd, scaled('s', true)},
      {406, RUN(s00427, R("MSHRS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00406")), "mis", "r", 0, margin("MSHRS"), same},
      {407, RUN(s00428, R("MSHRS"), R("C00397"), R("C00407")), "is", "r", 0, by397("MSHRS"), same},
      {408, RUN(s00429, R("MSHRS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00408")), "mis", "r", 0, neg(margin("MSHRS")), same},
      {409, RUN(s00430, R("VIMS"), R("C00409")), "is", "r", 0, irs("VIMS"), negated},
      {410, RUN(s00431, R("MTAX"), R("VTFSD_MSH"), R("TRNSHR"), R("C00410")), "ms", "ri", 0, neg(margin("MTAX")), negated},
      {411, RUN(s00432, R("MTAX"), R("C00397"), R("C00411")), "is", "r", 0, neg(by397("MTAX")), negated},
      {412, RUN(s00433, R("MTAX"), R("C00397"), R("C00412")), "rs", "i", 0, neg(by397("MTAX")), negated},
      {413, RUN(s00434, R("MTAX"), R("C00397"), R("C00413")), "s", "ri", 0, neg(by397("MTAX")), negated},
      {414, RUN(s00435, R("MTAX"), R("VTFSD_MSH"), R("TRNSHR"), R("C00414")), "ms", "ri", 0, margin("MTAX"), negated},
      {415, RUN(s00436, R("VIWS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00415")), "ms", "ri", 0, neg(margin("VIWS")), negated},
      {416, RUN(s00437, R("VIWS"), R("C00397"), R("C00416")), "is", "r", 0, neg(by397("VIWS")), negated},
      {417, RUN(s00438, R("VIWS"), R("C00397"), R("C00417")), "rs", "i", 0, neg(by397("VIWS")), negated},
      {418, RUN(s00439, R("VIWS"), R("C00397"), R("C00418")), "s", "ri", 0, neg(by397("VIWS")), negated},
      {419, RUN(s00440, R("VIWS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00419")), "ms", "ri", 0, margin("VIWS"), negated},
      {420, RUN(s00441, R("VIWS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00420")), "ms", "ri", 0, neg(margin("VIWS")), same},
      {421, RUN(s00442, R("VIWS"), R("C00397"), R("C00421")), "is", "r", 0, neg(by397("VIWS")), same},
      {422, RUN(s00443, R("VIWS"), R("C00397"), R("C00422")), "rs", "i", 0, neg(by397("VIWS")), same},
      {423, RUN(s00444, R("VIWS"), R("C00397"), R("C00423")), "s", "ri", 0, neg(by397("VIWS")), same},
      {424, RUN(s00445, R("VIWS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00424")), "ms", "ri", 0, margin("VIWS"), same},
      {425, RUN(s00446, R("VIWS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00425")), "mis", "r", 0, neg(margin("VIWS")), negated},
      {426, RUN(s00447, R("VIWS"), R("C00397"), R("C00426")), "is", "r", 0, neg(by397("VIWS")), negated},
      {427, RUN(s00448, R("VIWS"), R("VTFSD_MSH"), R("TRNSHR"), R("C00427")), "mis", "r", 0, margin("VIWS"), negated},
  };
}

// Reuses the whole table and check with other set sizes, so the same transcription has to agree
// when loops run no times.
class CondensationEmptySets : public CondensationValues {
 protected:
  // The margins and the sets summed in the fuel and factor shares empty.
  std::array<std::int32_t, kSets + 1> test_sizes() const override {
    auto s = CondensationValues::test_sizes();
    // Covers every cset in the table together with m (set 3) and k (set 50). Regions, commodities
    // and the sets behind j, n and h are left as they were, so coefficients indexed by those still
    // have elements whose zero signs can be examined. A row with a new cset needs its number here
    // to be tested empty.
    for (std::int32_t k : {3, 50, 51, 53, 55, 56, 59, 61, 62, 63, 64, 67}) s[static_cast<std::size_t>(k)] = 0;
    return s;
  }
};

TEST_F(CondensationValues, SumsOfOneToThreeSetsBitForBit) {
  randomise(28, inputs_);
  check(table(), inputs_);
}

// Every loop over an empty set runs no times: a sum over it is 0, -0.0 under a minus, and a
// coefficient indexed by it has no elements.
TEST_F(CondensationEmptySets, EmptySumsAndTheirSigns) {
  // Must precede the two assignments below, because EVSCALFACT is among the randomised inputs and
  // they would be overwritten.
  randomise(29, inputs_);
  // Scaling factors of both signs, so that a scaled empty sum is -0.0 in some regions only.
  R("EVSCALFACT")[0] = 2.0f;
  // Element 1 is the second region. C00367 is stored with j fastest, so its offset size(7) is the
  // first j of that region, where the empty sum is +0.0, while offset 0 in the first region is
  // -0.0.
  R("EVSCALFACT")[1] = -2.0f;
  check(table(), inputs_);
  // Literal expectations, independent of the transcription, so an error in the sign of zero shared
  // by table() and the routines would still show.
  struct Want {
    const char* coef;
    std::size_t at;
    float value;  // compared bit for bit
  };
  for (const Want w : {Want{"C00350", 0, -0.0f}, Want{"C00361", 7, -0.0f}, Want{"C00362", 0, 0.0f},
                       Want{"C00364", 0, 0.0f}, Want{"C00367", 0, -0.0f}, Want{"C00367", static_cast<std::size_t>(size(7)), 0.0f},
                       Want{"C00401", 0, 0.0f}, Want{"C00403", 0, -0.0f}, Want{"C00403", static_cast<std::size_t>(size(2)), 0.0f},
                       Want{"C00405", 0, -0.0f}, Want{"C00405", 1, 0.0f}})
    EXPECT_EQ(bits(R(w.coef)[w.at]), bits(w.value)) << w.coef << " at " << w.at;
  // These all have m or k among their own indices, so check had no elements to compare for them;
  // here their size itself is tested.
  for (const char* none : {"C00363", "C00366", "C00393", "C00398", "C00402", "C00406", "C00410"}) EXPECT_EQ(count(none), 0u) << none;
}

}  // namespace
}  // namespace nolvar_test
