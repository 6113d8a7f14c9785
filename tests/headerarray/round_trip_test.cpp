// Arrays written and read back: random shapes of up to seven dimensions, random sparsity,
// versions 1 and 2 and labelled arguments, including two arguments over one set.
#include <map>
#include <random>

#include "ha_test_support.h"
#include "support/release_lane.h"

using namespace hatest;

namespace {

// The per-argument vectors run in parallel, one entry for each of the acdim arguments, while sizes
// has all seven places with 1 in the unused ones. elad holds the 1-based place in eltlist of an
// argument's first label, or 0 if it has none.
struct Labelled {
  Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};
  int acdim = 0;
  std::vector<std::string> setnames;
  std::string letters;
  std::vector<std::int32_t> argints, elad;
  std::vector<std::string> eltlist;
  std::vector<float> values;
  std::string coef;
};

// The same generator state gives the same array, so the order of the draws matters: a draw added
// or moved changes every array that follows in the run. A rank of 0 gives a single value without
// arguments.
Labelled random_array(std::mt19937& g, bool longnames) {
  Labelled a;
  std::uniform_int_distribution<int> rank(0, 7), small(1, 4), big(1, 12), pick(0, 9);
  a.acdim = rank(g);
  const std::vector<std::string> pool = {"COM", "REG", longnames ? "COMMODITIES_AND_SERVICES" : "IND"};
  std::map<std::string, std::int32_t> set_size, set_elad;
  for (int k = 0; k < a.acdim; ++k) {
    std::string set = pool[static_cast<std::size_t>(pick(g) % 3)];
    // Of the ten possible draws, six give 'k', whose labels are stored, two give 'u', which has no
    // labels, and two give 'e', a single named element.
    char let = "kkkue"[pick(g) % 5];
    // Later arguments are kept small to bound the number of values, but one that repeats the first
    // argument's set takes over that size, which can be up to 12.
    std::int32_t size = k == 0 ? big(g) : small(g);
    if (let == 'e') {
      // A single element, under a set name of its own.
      set = "SGL" + std::to_string(k);
      size = 1;
      // The place is taken before the label is appended, hence the + 1: with three labels already
      // in the list it is 4.
      a.elad.push_back(static_cast<std::int32_t>(a.eltlist.size()) + 1);
      a.eltlist.push_back((longnames ? "single_element_" : "e") + std::to_string(k));
    } else {
      if (set_size.count(set))
        size = set_size[set];  // another argument over the same set
      else
        set_size[set] = size;
      // Labels are added once per set, at its first 'k' use. If COM has size 3 and comes first,
      // COM1 to COM3 are stored at place 1, and a second 'k' argument over COM also points to 1
      // instead of adding a copy.
      if (let == 'k' && !set_elad.count(set)) {
        set_elad[set] = static_cast<std::int32_t>(a.eltlist.size()) + 1;
        for (int i = 1; i <= size; ++i) a.eltlist.push_back(set.substr(0, 3) + std::to_string(i));
      }
      a.elad.push_back(let == 'k' ? set_elad[set] : 0);
    }
    a.sizes[static_cast<std::size_t>(k)] = size;
    a.setnames.push_back(set);
    a.letters += let;
    a.argints.push_back(let == 'e' ? 2 : 0);
  }
  // Sets seen first as 'u' and later as 'k' share the size too.
  std::int64_t n = 1;
  for (auto s : a.sizes) n *= s;
  // The densities lie on both sides of the 0.4 share at which the writer changes from SPSE to
  // FULL, so both kinds of storage can turn up. In a small array the share actually drawn can be
  // far from the density.
  const double density[] = {0.0, 0.01, 0.3, 0.45, 1.0};
  double d = density[pick(g) % 5];
  std::bernoulli_distribution nz(d);
  std::uniform_real_distribution<float> val(-100.0f, 100.0f);
  a.values.assign(static_cast<std::size_t>(n), 0.0f);
  for (auto& v : a.values)
    if (nz(g)) v = val(g);
  a.coef = longnames ? "coefficient1" : "coef";
  return a;
}

SetEltInfo info_of(const Labelled& a) {
  SetEltInfo info;
  info.isre = 1;
  info.ardim = true;
  info.acdim = a.acdim;
  info.coefname = a.coef;
  info.eltnames = true;
  info.setnames = a.setnames;
  info.letters = a.letters;
  info.argints = a.argints;
  info.elad = a.elad;
  // The list is empty when the rank is 0 or every argument is 'u'; its stated length is then still
  // 1.
  info.mmel = std::max<std::int32_t>(1, static_cast<std::int32_t>(a.eltlist.size()));
  info.eltlist = a.eltlist;
  return info;
}

}  // namespace

TEST(RoundTrip, RandomLabelledArraysReadBackWithTheirLabels) {
  ORVANTA_NEWER_RELEASE_ONLY("version-1 arrays only");
  struct Run {
    char setting;
    bool longnames;
    unsigned seed;
  };
  // Names too long for the short form, such as the 24 characters of COMMODITIES_AND_SERVICES, are
  // used only with the setting 'y'. The seeds are fixed so that a failing array can be produced
  // again.
  for (const Run run : {Run{'n', false, 11u}, Run{'a', false, 12u}, Run{'y', true, 13u}}) {
    SCOPED_TRACE(std::string("version setting ") + run.setting);
    ovbas1::writehav2char = run.setting;
    std::mt19937 g(run.seed);
    std::vector<Labelled> arrays;
    // All arrays are made before the first write and kept, since they are what the reading loop
    // compares with.
    for (int k = 0; k < 25; ++k) arrays.push_back(random_array(g, run.longnames));
    TempDir dir;
    const std::string name = dir.file("rt.har");
    const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
    std::int32_t u = open_unit(name, true);
    std::string e;
    for (std::size_t k = 0; k < arrays.size(); ++k) {
      char h[24];
      // The padded number keeps each header at four characters, A000 to A024.
      std::snprintf(h, sizeof h, "A%03zu", k);
      put7re(u, h, arrays[k].values, arrays[k].sizes, ones, arrays[k].sizes, info_of(arrays[k]), "random array", 0, 0, e);
      ASSERT_EQ(e, "") << h;
    }
    close_unit(u);
    u = open_unit(name, false);
    // Read in reverse order so that every search wraps round the file.
    for (std::size_t k = arrays.size(); k-- > 0;) {
      const Labelled& a = arrays[k];
      char h[24];
      std::snprintf(h, sizeof h, "A%03zu", k);
      SCOPED_TRACE(h);
      // The buffer starts with a value of its own, so an element the reader skips does not pass
      // for a zero that was read.
      std::vector<float> got(a.values.size(), -7.0f), work(1);
      std::string ln(70, ' ');
      SetEltBlock blk;
      // The capacity is exactly the number of labels written, which leaves no room for a second
      // copy when two arguments share a set.
      blk.eltcap = static_cast<std::int32_t>(a.eltlist.size());
      blk.eltcapname = "MMEL";
      blk.namelen = 40;
      fgr7ce(u, h, got, a.sizes, ones, a.sizes, 0, ln, 1, blk, 1, work, 1, e);
      ASSERT_EQ(e, "");
      EXPECT_EQ(got, a.values);
      EXPECT_EQ(trim(blk.coefname), a.coef);
      // Must hold before the loop, which uses the argument number as an index into the vectors of
      // the block.
      ASSERT_EQ(blk.nargs, a.acdim);
      for (int j = 0; j < a.acdim; ++j) {
        const std::size_t jj = static_cast<std::size_t>(j);
        EXPECT_EQ(trim(blk.setnames[jj]), a.setnames[jj]);
        EXPECT_EQ(blk.letters[jj], a.letters[jj]);
        EXPECT_EQ(blk.argints[jj], a.argints[jj]);
        // A 'u' argument has no labels, and its elad of 0 would give the index -1 below.
        if (a.letters[jj] == 'u') continue;
        // Each side starts from its own 1-based first place, so the labels may lie elsewhere in
        // the list that was read than in the one written. An 'e' argument has just one label to
        // compare.
        for (std::int32_t i = 0; i < (a.letters[jj] == 'e' ? 1 : a.sizes[jj]); ++i)
          EXPECT_EQ(trim(blk.eltlist[static_cast<std::size_t>(blk.firstpos[jj] - 1 + i)]),
                    a.eltlist[static_cast<std::size_t>(a.elad[jj] - 1 + i)]);
      }
      // The same values into a vector, the labels passed over, and through maps that change
      // nothing.
      std::vector<float> vec(a.values.size() + 1, -7.0f);
      Sizes7 sz{};
      // Reading starts at position 2 of a vector one element longer than the data, so the values
      // are expected from vec.begin() + 1.
      gtrvad(u, h, vec, static_cast<std::int32_t>(vec.size()), "vec", 2, sz, 7, ln, 0, e);
      ASSERT_EQ(e, "");
      EXPECT_EQ(sz, a.sizes);
      EXPECT_TRUE(std::equal(a.values.begin(), a.values.end(), vec.begin() + 1));
      std::vector<float> viamaps(a.values.size(), -7.0f);
      SetEltBlock b2;
      fgr7cess(u, h, viamaps, a.sizes, ones, a.sizes, SubsetMaps{}, 0, ln, 0, b2, e);
      ASSERT_EQ(e, "");
      EXPECT_EQ(viamaps, a.values);
    }
    close_unit(u);
  }
}

// Version 2 stores every set name at the longest length over all arguments, so the set name
// of a 'u' argument longer than those of the 'k' arguments is not cut.
TEST(RoundTrip, LongSetNameOfUnknownArgumentIsKept) {
  ORVANTA_NEWER_RELEASE_ONLY("version-1 arrays only");
  ovbas1::writehav2char = 'y';
  TempDir dir;
  const std::string name = dir.file("u.har");
  const Sizes7 s{2, 3, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  // The second name has 25 characters against 3 for REG. A length taken from the 'k' arguments
  // alone would reduce it to "A_V".
  std::vector<std::string> sets = {"REG", "A_VERY_LONG_SET_NAME_HERE"};
  std::vector<std::string> elts = {"usa", "row"};
  std::vector<std::int32_t> ints = {0, 0}, elad = {1, 0};
  const SetEltInfo info = labelled_info("C", sets, "ku", ints, elad, elts, false);
  std::vector<float> v = {1, 2, 3, 4, 5, 6};
  std::int32_t u = open_unit(name, true);
  std::string e;
  put7re(u, "LONG", v, s, ones, s, info, "ln", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(name, false);
  std::vector<float> got(6), work(1);
  std::string ln(70, ' ');
  SetEltBlock blk;
  blk.eltcap = 2;
  blk.namelen = 40;
  fgr7ce(u, "LONG", got, s, ones, s, 0, ln, 1, blk, 1, work, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(blk.setnames[1]), "A_VERY_LONG_SET_NAME_HERE");
  EXPECT_EQ(got, v);
  close_unit(u);
}

// Readers accept any valid record split, not only where this writer cuts: a FULL array stored as
// blocks of one column each, and a sparse array in chunks of one entry.
TEST(RoundTrip, ReadersAcceptOtherValidSplits) {
  TempDir dir;
  const std::string name = dir.file("split.har");
  // The file is put together by hand because the writer would store six values in one block. Every
  // record must carry the countdown the readers expect.
  Fixture fx;
  fx.header("BLKS").rec(Body().blank().t("RL").t("FULL").t("blocks", 70).i(7).i(2).i(3).i(1).i(1).i(1).i(1).i(1));
  // Three blocks of two records each and this one make 7 for the countdown; the next 7 is the
  // number of dimensions, followed by the sizes.
  fx.rec(Body().blank().i(7).i(7).i(2).i(3).i(1).i(1).i(1).i(1).i(1));
  for (int c = 1; c <= 3; ++c) {
    Body pos;
    // A position record gives the first and last index for each of the seven dimensions: rows 1 to
    // 2, column c only, and 1 to 1 for the other five. Its countdown is 6, 4, 2 and that of the
    // value records 5, 3, 1. Column c holds 2c - 1 and 2c, so column 2 is 3 and 4.
    pos.blank().i(7 - 2 * c + 1).i(1).i(2).i(c).i(c);
    for (int k = 0; k < 5; ++k) pos.i(1).i(1);
    fx.rec(pos);
    fx.rec(Body().blank().i(7 - 2 * c).f(static_cast<float>(2 * c - 1)).f(static_cast<float>(2 * c)));
  }
  fx.header("SPRS").rec(Body().blank().t("RL").t("SPSE").t("sparse", 70).i(7).i(6).i(1).i(1).i(1).i(1).i(1).i(1));
  fx.rec(Body().blank().i(2).i(4).i(4).t("", 80));
  // The integers are the countdown, the total of nonzero values, the number of entries in this
  // chunk and the 1-based position of the entry. Position 2 is therefore sp[1], and position 5 in
  // the next chunk is sp[4].
  fx.rec(Body().blank().i(2).i(2).i(1).i(2).f(20.0f));
  fx.rec(Body().blank().i(1).i(2).i(1).i(5).f(50.0f));
  write_bytes(name, fx.bytes);
  std::int32_t u = open_unit(name, false);
  const Sizes7 s{2, 3, 1, 1, 1, 1, 1}, s6{6, 1, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> got(6), work(1);
  std::string ln(70, ' '), e;
  SetEltBlock blk;
  fgr7ce(u, "BLKS", got, s, ones, s, 0, ln, 0, blk, 1, work, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(got, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  std::vector<float> viamaps(6, -1.0f);
  fgr7cess(u, "BLKS", viamaps, s, ones, s, SubsetMaps{}, 0, ln, 0, blk, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(viamaps, got);
  // Starting from -1 shows that the reader itself writes the zeros between the entries.
  std::vector<float> sp(6, -1.0f);
  fgr7ce(u, "SPRS", sp, s6, ones, s6, 0, ln, 0, blk, 1, work, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(sp, (std::vector<float>{0, 20, 0, 0, 50, 0}));
  // Refilled so that the second reader cannot pass on what the first one left in the buffer.
  std::fill(sp.begin(), sp.end(), -1.0f);
  fgr7cess(u, "SPRS", sp, s6, ones, s6, SubsetMaps{}, 0, ln, 0, blk, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(sp, (std::vector<float>{0, 20, 0, 0, 50, 0}));
  close_unit(u);
}

// Data over a 3-element subset of a 5-element set goes through the map 2, 4, 5.
TEST(RoundTrip, SubsetMapsPlaceValuesInTheLargerSet) {
  TempDir dir;
  const std::string name = dir.file("map.har");
  const Sizes7 s3{3, 1, 1, 1, 1, 1, 1}, s5{5, 1, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> v = {10, 20, 30};
  std::int32_t u = open_unit(name, true);
  std::string e, ln(70, ' ');
  put7r(u, "SUBS", v, s3, ones, s3, "sub", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(name, false);
  struct Case {
    std::int32_t count;
    std::vector<std::int32_t> pool, starts, offsets;
    std::vector<float> want;
  };
  // The pool sends the values 10, 20, 30 to places 2, 4, 5. A count of -1 shifts by the offset
  // instead: 2 added to 1, 2, 3 gives places 3, 4, 5. Places that no value is sent to keep their
  // -1.
  const std::vector<Case> cases = {
      {1, {2, 4, 5}, {1}, {0}, {-1, 10, -1, 20, 30}},
      {-1, {0}, {1}, {2}, {-1, -1, 10, 20, 30}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> list = {1};
    SubsetMaps maps;
    maps.counts = {c.count, 0, 0, 0, 0, 0, 0};
    maps.list = list;
    maps.pool = c.pool;
    maps.starts = c.starts;
    maps.offsets = c.offsets;
    std::vector<float> got(5, -1.0f);
    SetEltBlock blk;
    // s5 is the shape of the receiving array and s3 that of the data on the file; the map leads
    // from the second to the first.
    fgr7cess(u, "SUBS", got, s5, ones, s3, maps, 0, ln, 0, blk, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(got, c.want);
  }
  close_unit(u);
}
