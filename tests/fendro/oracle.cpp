// The oracle: fendro's coefficient table and its 105 formulas as plain nested loops.
#include "oracle.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace oracle {
namespace {

// The coefficient table: numbers (or a run of numbers) and dimensions; "fN" is a fixed extent.
const char* const kTable = R"(1 6,1
2 6,8,1
3-4 2,8,1
5 10,1
6-13 1
14 1,f8
15 9,1
16 1,9
17-29 1
30 1,f7
31-32 2,1
33 2,8,1
34-35 2,1
36-38 2,8,1
39-40 2,1,1
41-42 10,1
43 6,8,1
44 2,1
45 3,1
46-48 10,1
49 6,8,1
50 2,1
51 3,1
52 6,1
53 6,8,1
54-56 10,1
57 10,1,f4
58-63 2,1
64 2,f3,1,f2
65-66 2,8,1
67 2,8,1,f2
68-71 2,8,1
72 2,8,1,f2,f4
73-80 2,1
81 2,1,f2,f4
82-89 2,1
90 2,1,f2,f4
91-92 2,1,1
93 2,1,1,f2
94-104 2,1,1
105 2,1,1,f4,f2
106 6,1
107-110 6,8,1
111 6,8,1,f4
112 6,1
113 1,6
114-118 1
119 1,f4
120 8,1
121 23,8,1
122 3,2,1,1
123 2,1,1
124-126 2,1
127 2,1,f3,f2
128-133 1
134 1,f3)";

// Reads the table as whitespace-separated pairs of a number range and a dimension list. "6-13 1"
// gives each of eight coefficients one dimension over set 1, and "64 2,f3,1,f2" mixes set and
// fixed extents. The result has 135 entries so that a coefficient's number is its index; entry 0
// stays empty.
std::vector<std::vector<Dim>> build() {
  std::vector<std::vector<Dim>> t(135);
  std::istringstream in(kTable);
  std::string range, list;
  while (in >> range >> list) {
    int a = 0, b = 0;
    // sscanf returns 2 only for a run such as "3-4"; for a single number such as "5" it returns 1,
    // and both ends are then set to that number so the loop below runs once.
    if (std::sscanf(range.c_str(), "%d-%d", &a, &b) != 2) b = a = std::stoi(range);
    std::vector<Dim> d;
    std::istringstream l(list);
    std::string x;
    while (std::getline(l, x, ',')) d.push_back(x[0] == 'f' ? Dim{0, std::stoi(x.substr(1))} : Dim{std::stoi(x), 0});
    for (int c = a; c <= b; ++c) t[static_cast<std::size_t>(c)] = d;
  }
  return t;
}

using I = std::int64_t;

}  // namespace

// The table is parsed on the first call and kept, so the returned reference stays valid. The index
// is not checked: csno has to be within 0 to 134.
const std::vector<Dim>& dims(std::int32_t csno) {
  static const std::vector<std::vector<Dim>> t = build();
  return t[static_cast<std::size_t>(csno)];
}

// ssz must be filled in before this call. The extents are frozen here while formula reads ssz
// afresh on each call, so a set size changed later needs a new allocate. Failures and division
// counters are left as they were.
void State::allocate(float v) {
  for (std::int32_t k = 1; k <= 134; ++k) {
    std::int64_t n = 1;
    ext[static_cast<std::size_t>(k)].fill(0);
    const auto& d = dims(k);
    for (std::size_t j = 0; j < d.size(); ++j) {
      // A fixed extent wins over the set. A negative set size counts as 0 and leaves the array
      // empty. With ssz[2] = 4 and ssz[1] = 2, coefficient 64 gets extents 4, 3, 2, 2 and 48
      // elements.
      const std::int64_t e = d[j].fixed ? d[j].fixed : std::max(ssz[static_cast<std::size_t>(d[j].set)], 0);
      ext[static_cast<std::size_t>(k)][j] = e;
      n *= e;
    }
    c[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(n), v);
  }
}

// Indices are 1-based and the first one varies fastest. With extents 4, 3, 2, 2 the index {2, 3,
// 1, 2} gives 1 + 2*4 + 0*12 + 1*24 = offset 33. The bounds check sees only this total, so callers
// must keep each index within its own extent.
float& State::at(std::int32_t csno, std::initializer_list<std::int64_t> idx) {
  std::int64_t off = 0, stride = 1;
  std::size_t j = 0;
  for (std::int64_t i : idx) {
    off += (i - 1) * stride;
    stride *= ext[static_cast<std::size_t>(csno)][j++];
  }
  return c[static_cast<std::size_t>(csno)].at(static_cast<std::size_t>(off));
}

// formula does not touch ndzval itself; the caller acts on this answer. A value set before 49, 56
// or 63 also has to serve the quotients that follow, 52-55, 59-62 and 66-69, while 28 and 36
// divide themselves.
bool reset_before(std::int32_t k) { return k == 28 || k == 36 || k == 49 || k == 56 || k == 63; }

// Applies one formula in place. Many formulas read what lower-numbered ones wrote, for example 28
// reads coefficient 46 after 24 to 27 have filled it, so a full pass runs k upwards on an
// allocated state.
void formula(State& s, std::int32_t k) {
  // Clamped at 0 just as in allocate, so a loop over an empty or negative set does nothing and
  // stays in step with the array extents.
  const I n1 = std::max(s.ssz[1], 0), n2 = std::max(s.ssz[2], 0), n3 = std::max(s.ssz[3], 0),
          n4 = std::max(s.ssz[4], 0), n5 = std::max(s.ssz[5], 0), n6 = std::max(s.ssz[6], 0),
          n8 = std::max(s.ssz[8], 0), n9 = std::max(s.ssz[9], 0), n10 = std::max(s.ssz[10], 0),
          n15 = std::max(s.ssz[15], 0), n16 = std::max(s.ssz[16], 0);
  auto m = [&](std::int32_t map, I j) -> I { return s.map(map, static_cast<std::int32_t>(j)); };
  auto C = [&](std::int32_t c, std::initializer_list<I> idx) -> float& { return s.at(c, idx); };
  // Guarded divisions: with the nonzero-by-zero default, and without it (1.0 and the failure
  // recorded once, with the target's index positions).
  auto with_default = [&](float num, float den) {
    if (den != 0.0f) return num / den;
    if (num == 0.0f) {
      ++s.zero_by_zero[static_cast<std::size_t>(k)];
      return s.zdzval;
    }
    // The default is returned as it is, and what is stored depends on the caller. With ndzval = 5,
    // formulas 28 and 36 multiply the quotient by 100 and store 500, while 52 to 55 have the 100
    // inside the numerator and store 5.
    ++s.nonzero_by_zero[static_cast<std::size_t>(k)];
    return s.ndzval;
  };
  auto without_default = [&](float num, float den, std::vector<std::int32_t> at) {
    if (den != 0.0f) return num / den;
    if (num == 0.0f) {
      ++s.zero_by_zero[static_cast<std::size_t>(k)];
      return s.zdzval;
    }
    // Only the first failure of a formula is kept, so the loop order decides which one it is. The
    // formulas using this helper run the target's first index innermost, which makes it the first
    // failing element in storage order.
    if (s.failures[static_cast<std::size_t>(k)].empty())
      s.failures[static_cast<std::size_t>(k)].push_back({std::move(at), num, den});
    return 1.0f;
  };
  // Copies a vector over set 1 into column pos of a two-dimensional target, leaving the other
  // columns alone.
  auto copy_r = [&](std::int32_t target, I pos, std::int32_t from) {
    for (I i = 1; i <= n1; ++i) C(target, {i, pos}) = C(from, {i});
  };
  switch (k) {
    // Map 5 is applied first and map 7 to its result, giving a position in set 10. Only the mapped
    // positions of coefficient 5 are written; formula 2 writes those reached through map 9.
    case 1:
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n6; ++j) C(5, {m(7, m(5, j)), i}) = C(1, {j, i});
      return;
    case 2:
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n8; ++j) {
          // The two sums are kept apart, and coefficients 3 and 4 are added alternately. Float
          // addition is not associative, so regrouping the terms can change the last bits of the
          // result.
          float s1 = 0.0f;
          for (I kk = 1; kk <= n6; ++kk) s1 = s1 + C(2, {kk, j, i});
          float s2 = 0.0f;
          for (I mm = 1; mm <= n2; ++mm) {
            s2 = s2 + C(3, {mm, j, i});
            s2 = s2 + C(4, {mm, j, i});
          }
          C(5, {m(9, j), i}) = s2 + s1;
        }
      return;
    // Formula 3 copies coefficient 6 to column 1, and so on up to formula 10, which copies 13 to
    // column 8.
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
      return copy_r(14, k - 2, 6 + (k - 3));
    case 11:
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n9; ++j) C(16, {i, j}) = C(15, {j, i});
      return;
    case 12:
      for (I i = 1; i <= n1; ++i) C(21, {i}) = C(19, {i}) + C(20, {i});
      return;
    case 13:
      for (I i = 1; i <= n1; ++i) C(24, {i}) = C(22, {i}) + C(23, {i});
      return;
    case 14:
      for (I i = 1; i <= n1; ++i) C(27, {i}) = C(25, {i}) + C(26, {i});
      return;
    // Formulas 15 to 21 fill the seven columns of coefficient 30. Columns 3 to 5 take the totals
    // of formulas 12 to 14, which must have run; columns 1 and 2 take 18 and 17, in that order.
    case 15: return copy_r(30, 1, 18);
    case 16: return copy_r(30, 2, 17);
    case 17: return copy_r(30, 3, 21);
    case 18: return copy_r(30, 4, 24);
    case 19: return copy_r(30, 5, 27);
    case 20: return copy_r(30, 6, 28);
    case 21: return copy_r(30, 7, 29);
    case 22:
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n10; ++j) C(42, {j, i}) = C(41, {j, i});
      return;
    case 23: case 29: {
      // BVDM and UVDM: two values, then a sum over set 8.
      const std::int32_t a = k == 23 ? 31 : 34, b = k == 23 ? 32 : 35, c = k == 23 ? 33 : 36,
                         t = k == 23 ? 44 : 50;
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n2; ++j) {
          float sum = 0.0f;
          for (I kk = 1; kk <= n8; ++kk) sum = sum + C(c, {j, kk, i});
          C(t, {j, i}) = (C(a, {j, i}) + C(b, {j, i})) + sum;
        }
      return;
    }
    // Formulas 24 to 27 each write their own mapped positions of coefficient 46, and 32 to 35 do
    // the same for 55. Here the position comes through maps 5 and 7, as in formula 1.
    case 24: case 32: {
      const std::int32_t from = k == 24 ? 43 : 49, t = k == 24 ? 46 : 55;
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n6; ++j) {
          float sum = 0.0f;
          for (I kk = 1; kk <= n8; ++kk) sum = sum + C(from, {j, kk, i});
          C(t, {m(7, m(5, j)), i}) = sum;
        }
      return;
    }
    case 25: case 33: {
      const std::int32_t tr = k == 25 ? 39 : 40, dm = k == 25 ? 44 : 50, mg = k == 25 ? 45 : 51,
                         t = k == 25 ? 46 : 55;
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n3; ++j) {
          // p is the set 2 position of element j of set 3. It selects the rows read from tr and
          // dm, while mg is indexed by j itself; maps 3 and 9 then turn p into the target
          // position.
          const I p = m(1, j);
          float sum = 0.0f;
          for (I kk = 1; kk <= n1; ++kk) sum = sum + C(tr, {p, i, kk});
          C(t, {m(9, m(3, p)), i}) = (sum + C(dm, {p, i})) + C(mg, {j, i});
        }
      return;
    }
    // The same sum as formulas 25 and 33, over set 4 through map 2 and without the mg term.
    case 26: case 34: {
      const std::int32_t tr = k == 26 ? 39 : 40, dm = k == 26 ? 44 : 50, t = k == 26 ? 46 : 55;
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n4; ++j) {
          const I p = m(2, j);
          float sum = 0.0f;
          for (I kk = 1; kk <= n1; ++kk) sum = sum + C(tr, {p, i, kk});
          C(t, {m(9, m(3, p)), i}) = sum + C(dm, {p, i});
        }
      return;
    }
    // Copies these positions unchanged from 5 to 46 (or 54 to 55), so the difference taken by
    // formula 28 or 36 is zero there.
    case 27: case 35: {
      const std::int32_t from = k == 27 ? 5 : 54, t = k == 27 ? 46 : 55;
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n5; ++j) {
          const I p = m(9, m(4, j));
          C(t, {p, i}) = C(from, {p, i});
        }
      return;
    }
    // The change is taken relative to om, not oa: with om = 50 and oa = 40 the result is 100 * (10
    // / 50) = 20.
    case 28: case 36: {
      const std::int32_t om = k == 28 ? 46 : 55, oa = k == 28 ? 5 : 54, t = k == 28 ? 48 : 56;
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n10; ++j)
          C(t, {j, i}) = 100.0f * with_default(C(om, {j, i}) - C(oa, {j, i}), C(om, {j, i}));
      return;
    }
    case 30:
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n6; ++j) C(54, {m(7, m(5, j)), i}) = C(52, {j, i});
      return;
    // Formula 2 again for coefficient 54, with 53, 37 and 38 as the sources and the same order of
    // additions.
    case 31:
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n8; ++j) {
          float s1 = 0.0f;
          for (I kk = 1; kk <= n6; ++kk) s1 = s1 + C(53, {kk, j, i});
          float s2 = 0.0f;
          for (I mm = 1; mm <= n2; ++mm) {
            s2 = s2 + C(37, {mm, j, i});
            s2 = s2 + C(38, {mm, j, i});
          }
          C(54, {m(9, j), i}) = s2 + s1;
        }
      return;
    // Each formula fills one column of coefficient 57, k - 36. Columns 3 and 4 need the
    // percentages from formulas 28 and 36.
    case 37: case 38: case 39: case 40:
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n10; ++j) {
          float v = 0.0f;
          if (k == 37) v = C(42, {j, i});
          if (k == 38) v = (C(46, {j, i}) * C(47, {j, i})) / 100.0f;
          if (k == 39) v = C(48, {j, i});
          if (k == 40) v = C(56, {j, i});
          C(57, {j, i, k - 36}) = v;
        }
      return;
    case 41: case 42: case 43: case 44: case 45: case 46: {
      // The six formulas run through three agents for part 1, then three for part 2. Formula 45
      // gives agent 2, part 2 and reads coefficient 62.
      const I agent = (k - 41) % 3 + 1, part = (k - 41) / 3 + 1;
      for (I i = 1; i <= n1; ++i)
        for (I j = 1; j <= n2; ++j) C(64, {j, agent, i, part}) = C(58 + (k - 41), {j, i});
      return;
    }
    case 47: case 48:
      for (I i = 1; i <= n1; ++i)
        for (I kk = 1; kk <= n8; ++kk)
          for (I j = 1; j <= n2; ++j) C(67, {j, kk, i, k - 46}) = C(k == 47 ? 65 : 66, {j, kk, i});
      return;
    case 49:
      // l runs over set 16 but indexes a dimension fixed at 2 in both arrays, so ssz[16] must not
      // exceed 2. Formulas 56 and 63 rely on the same limit.
      for (I l = 1; l <= n16; ++l)
        for (I i = 1; i <= n1; ++i)
          for (I kk = 1; kk <= n8; ++kk)
            for (I j = 1; j <= n2; ++j) C(72, {j, kk, i, l, 1}) = C(67, {j, kk, i, l});
      return;
    case 50: case 51: case 52: case 53: case 54: case 55: {
      // FIRM(j,k,i,part,kind).
      static const std::int32_t part[] = {1, 2, 1, 1, 2, 2}, kind[] = {2, 2, 3, 4, 3, 4};
      // The operands for formulas 50 to 55, by x. Formula 53 has x = 3: it stores 100 * (c37 -
      // c71) / c71 at part 1, kind 4.
      static const std::int32_t a[] = {68, 33, 3, 37, 4, 38}, b[] = {69, 70, 68, 71, 33, 36};
      const std::size_t x = static_cast<std::size_t>(k - 50);
      for (I i = 1; i <= n1; ++i)
        for (I kk = 1; kk <= n8; ++kk)
          for (I j = 1; j <= n2; ++j) {
            const float va = C(a[x], {j, kk, i}), vb = C(b[x], {j, kk, i});
            C(72, {j, kk, i, part[x], kind[x]}) =
                k <= 51 ? (va * vb) / 100.0f : with_default(100.0f * (va - vb), vb);
          }
      return;
    }
    // Takes agent 2 of coefficient 64 for 81 and agent 3 for 90, as stored by formulas 42, 43, 45
    // and 46.
    case 56: case 63:
      for (I kk = 1; kk <= n16; ++kk)
        for (I r = 1; r <= n1; ++r)
          for (I i = 1; i <= n2; ++i) C(k == 56 ? 81 : 90, {i, r, kk, 1}) = C(64, {i, k == 56 ? 2 : 3, r, kk});
      return;
    case 57: case 58: case 59: case 60: case 61: case 62:
    case 64: case 65: case 66: case 67: case 68: case 69: {
      // PRIVATE (57-62) and GOVT (64-69): two products, four form-B quotients.
      const bool priv = k <= 62;
      // x restarts at 0 for each block, so formulas 60 and 67 both have x = 3 and write part 1,
      // kind 4, the first from 77 and 78, the second from 86 and 87.
      const std::size_t x = static_cast<std::size_t>(priv ? k - 57 : k - 64);
      static const std::int32_t part[] = {1, 2, 1, 1, 2, 2}, kind[] = {2, 2, 3, 4, 3, 4};
      static const std::int32_t pa[] = {73, 31, 76, 77, 79, 80}, pb[] = {74, 75, 73, 78, 31, 34};
      static const std::int32_t ga[] = {82, 32, 85, 86, 88, 89}, gb[] = {83, 84, 82, 87, 32, 35};
      const std::int32_t a = priv ? pa[x] : ga[x], b = priv ? pb[x] : gb[x], t = priv ? 81 : 90;
      for (I r = 1; r <= n1; ++r)
        for (I i = 1; i <= n2; ++i) {
          const float va = C(a, {i, r}), vb = C(b, {i, r});
          C(t, {i, r, part[x], kind[x]}) = x < 2 ? (va * vb) / 100.0f : with_default(100.0f * (va - vb), vb);
        }
      return;
    }
    case 70: case 71:
      for (I ss = 1; ss <= n1; ++ss)
        for (I r = 1; r <= n1; ++r)
          for (I i = 1; i <= n2; ++i) C(93, {i, r, ss, k - 69}) = C(k == 70 ? 91 : 92, {i, r, ss});
      return;
    case 72: case 73: case 74: case 75: {
      // Form A without a default; 73 and 75 divide by their first operand.
      static const std::int32_t a[] = {94, 97, 99, 102}, b[] = {95, 39, 100, 40}, t[] = {96, 98, 101, 103};
      const std::size_t x = static_cast<std::size_t>(k - 72);
      for (I ss = 1; ss <= n1; ++ss)
        for (I r = 1; r <= n1; ++r)
          for (I i = 1; i <= n2; ++i) {
            const float va = C(a[x], {i, r, ss}), vb = C(b[x], {i, r, ss});
            // The divisor differs by formula: with va = 80 and vb = 60, formula 73 gives 100 * 20
            // / 80 = 25, formula 72 about 33.3. On a failed division the 1.0 is scaled too, so 100
            // is stored, while the recorded numerator is the plain difference.
            const float den = (k == 73 || k == 75) ? va : vb;
            C(t[x], {i, r, ss}) =
                100.0f * without_default(va - vb, den, {static_cast<std::int32_t>(i), static_cast<std::int32_t>(r),
                                                        static_cast<std::int32_t>(ss)});
          }
      return;
    }
    case 76: case 77: case 78: case 79: case 80: case 81: case 82: case 83:
      for (I ss = 1; ss <= n1; ++ss)
        for (I r = 1; r <= n1; ++r)
          for (I i = 1; i <= n2; ++i) {
            float v = 0.0f;
            // d and e are the last two indices of coefficient 105. Formulas 76 and 77 read the
            // columns of 93 crosswise, column 2 into e = 1 and column 1 into e = 2; 78 and 79
            // store the same product under both.
            I d = 0, e = 0;
            switch (k) {
              case 76: v = C(93, {i, r, ss, 2}), d = 1, e = 1; break;
              case 77: v = C(93, {i, r, ss, 1}), d = 1, e = 2; break;
              case 78: v = (C(39, {i, r, ss}) * C(104, {i, r, ss})) / 100.0f, d = 2, e = 1; break;
              case 79: v = (C(39, {i, r, ss}) * C(104, {i, r, ss})) / 100.0f, d = 2, e = 2; break;
              case 80: v = C(96, {i, r, ss}), d = 3, e = 1; break;
              case 81: v = C(101, {i, r, ss}), d = 4, e = 1; break;
              case 82: v = C(98, {i, r, ss}), d = 3, e = 2; break;
              default: v = C(103, {i, r, ss}), d = 4, e = 2; break;
            }
            C(105, {i, r, ss, d, e}) = v;
          }
      return;
    // Percentage differences relative to the second operand, 43 or 49. The results in 108 and 109
    // are read by formulas 88 and 89.
    case 84: case 85: {
      const std::int32_t a = k == 84 ? 2 : 53, b = k == 84 ? 43 : 49, t = k == 84 ? 108 : 109;
      for (I r = 1; r <= n1; ++r)
        for (I j = 1; j <= n8; ++j)
          for (I i = 1; i <= n6; ++i) {
            const float va = C(a, {i, j, r}), vb = C(b, {i, j, r});
            C(t, {i, j, r}) = 100.0f * without_default(va - vb, vb, {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j),
                                                                     static_cast<std::int32_t>(r)});
          }
      return;
    }
    case 86: case 87: case 88: case 89:
      for (I r = 1; r <= n1; ++r)
        for (I j = 1; j <= n8; ++j)
          for (I i = 1; i <= n6; ++i) {
            float v = 0.0f;
            if (k == 86) v = C(107, {i, j, r});
            if (k == 87) v = (C(43, {i, j, r}) * C(110, {i, j, r})) / 100.0f;
            if (k == 88) v = C(108, {i, j, r});
            if (k == 89) v = C(109, {i, j, r});
            C(111, {i, j, r, k - 85}) = v;
          }
      return;
    case 90:
      for (I r = 1; r <= n1; ++r)
        for (I i = 1; i <= n6; ++i) C(113, {r, i}) = C(112, {i, r});
      return;
    case 91: case 92: case 93: case 94:
      return copy_r(119, k - 90, 115 + (k - 91));
    case 95: case 96: case 97:
      for (I r = 1; r <= n1; ++r)
        for (I i = 1; i <= n2; ++i) {
          float v = C(k == 95 ? 124 : k == 96 ? 125 : 126, {i, r});
          // The third flow enters with its sign reversed, so the total that formulas 98 to 100
          // take over this index is net of it.
          if (k == 97) v = -v;
          C(127, {i, r, k - 94, 1}) = v;
        }
      return;
    case 98: case 99: case 100:
      for (I r = 1; r <= n1; ++r)
        for (I i = 1; i <= n2; ++i) {
          // d totals the values formulas 95 to 97 stored for r, so all three must run first, and
          // ssz[15] must not exceed the fixed extent 3. If the three flows sum to 30, 20 and -10,
          // d is 40; with c11 = 8 and c124 = 15, formula 98 stores 120 / 40 = 3.
          float d = 0.0f;
          for (I kk = 1; kk <= n15; ++kk) {
            float inner = 0.0f;
            for (I l = 1; l <= n2; ++l) inner = inner + C(127, {l, r, kk, 1});
            d = d + inner;
          }
          float num = 0.0f;
          if (k == 98) num = C(11, {r}) * C(124, {i, r});
          if (k == 99) num = C(11, {r}) * C(125, {i, r});
          if (k == 100) num = -(C(126, {i, r}) * C(11, {r}));
          C(127, {i, r, k - 97, 2}) =
              without_default(num, d, {static_cast<std::int32_t>(i), static_cast<std::int32_t>(r)});
        }
      return;
    // Formulas 101 to 103 form a chain: the sum over set 5 less 129 goes to 130, that less 128 to
    // 131, and 131 to column 1 of 134. Columns 2 and 3 come from 132 and 133, which no formula
    // computes.
    case 101:
      for (I r = 1; r <= n1; ++r) {
        float sum = 0.0f;
        for (I kk = 1; kk <= n5; ++kk) sum = sum + C(5, {m(9, m(4, kk)), r});
        C(130, {r}) = sum - C(129, {r});
      }
      return;
    case 102:
      for (I r = 1; r <= n1; ++r) C(131, {r}) = C(130, {r}) - C(128, {r});
      return;
    case 103: return copy_r(134, 1, 131);
    case 104: return copy_r(134, 2, 132);
    case 105: return copy_r(134, 3, 133);
    // A number outside 1 to 105 leaves the state unchanged.
    default: break;
  }
}

}  // namespace oracle
