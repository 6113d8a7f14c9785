// The update after the extrapolation: action records written by hand after the marker, the
// intermediate versions of the calculations written as small header-array files, and the
// updated data read back from the versions the routine writes.
#include <filesystem>
#include <functional>

#include "headerarray/finding.h"
#include "headerarray/headerarray.h"
#include "headerarray/ha_test_support.h"
#include "multistep/data_update.h"
#include "multistep_support.h"
#include "platform/records.h"
#include "support/ordinary_run.h"
#include "support/terminal_capture.h"
#include "cmdfile/solution_method.h"
#include "results/coefficient_values.h"
#include "results/run_state.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"

using namespace mstest;

namespace {

template <class T>
TableArray<T> table(std::vector<T> v) {
  TableArray<T> a;
  const auto n = static_cast<std::int64_t>(v.size());
  a.adopt(std::move(v), {n});
  return a;
}

// The action records of the update, as the code generator lays them out.
struct Actions {
  std::vector<std::vector<std::uint8_t>> recs;
  platform::RecordWriter w;
  void begin() {
    w.clear();
    w.put_text("    ");
  }
  void put() { recs.push_back(w.bytes()); }
  Actions& type(const std::string& actp) {
    begin();
    w.put_text(actp, 2);
    w.put_i32(0);
    put();
    return *this;
  }
  Actions& sf(std::int32_t rdfn, std::int32_t wrfn, char fltp) {
    type("sf");
    begin();
    w.put_i32(rdfn);
    w.put_i32(wrfn);
    w.put_text(std::string(1, fltp));
    put();
    return *this;
  }
  // One array: coefficient name, type, argument sets, header, INREAD, extrapolate switch.
  Actions& wr(const std::string& name, char cstp, std::vector<std::int32_t> sets,
              const std::string& header, char inread = 'y', char extrap = 'y',
              std::int32_t flno = 1, std::int32_t readno = 1, const std::string& lname = "") {
    type("wr");
    return fields(name, cstp, sets, header, inread, extrap, flno, readno, lname);
  }
  Actions& wm(char form, const std::string& name, std::vector<std::int32_t> sets,
              const std::string& header) {
    type("wm");
    begin();
    w.put_text(std::string(1, form));
    put();
    return fields(name, 'i', sets, header, 'y', 'n', 1, 1, "");
  }
  Actions& fields(const std::string& name, char cstp, std::vector<std::int32_t> sets,
                  const std::string& header, char inread, char extrap, std::int32_t flno,
                  std::int32_t readno, const std::string& lname) {
    begin();
    w.put_text("s");
    w.put_i32(0);
    w.put_i32(static_cast<std::int32_t>(sets.size()));
    for (auto s : sets) w.put_i32(s);
    w.put_i32(flno);
    w.put_i32(0);
    w.put_text("h");
    w.put_text(header, 4);
    w.put_text("", 4);
    w.put_i32(70);
    w.put_text(std::string(1, cstp));
    w.put_i32(0);
    w.put_text(name, 15);
    w.put_i32(0);
    w.put_text(std::string(1, inread));
    w.put_text("row");
    w.put_text(",");
    w.put_i32(readno);
    w.put_text(std::string(1, extrap));
    w.put_text("label", 80);
    put();
    begin();
    w.put_text(lname, 70);
    put();
    return *this;
  }
  Actions& cv(const std::string& rel, const std::string& bound) {
    type("cv");
    begin();
    w.put_text(rel, 2);
    w.put_text(bound, 20);
    put();
    return *this;
  }
  Actions& el(std::int32_t set, const std::string& header) {
    type("el");
    begin();
    w.put_i32(set);
    w.put_text(header, 4);
    put();
    return *this;
  }
  Actions& ef(char efact) {
    type("ef");
    begin();
    w.put_text(std::string(1, efact));
    put();
    return *this;
  }
  Actions& dn() { return type("dn"); }
  // The array just added takes its arguments from subsets: its kind becomes "S" and the record
  // of element positions, sets, map counts and map list follows the long name.
  Actions& subset(std::vector<std::int32_t> ieint, std::vector<std::int32_t> sets,
                  std::vector<std::int32_t> nssmap, std::vector<std::int32_t> maps) {
    recs[recs.size() - 2][4] = 'S';
    begin();
    for (const auto* v : {&ieint, &sets, &nssmap})
      for (auto x : *v) w.put_i32(x);
    w.put_i32(static_cast<std::int32_t>(maps.size()));
    for (auto x : maps) w.put_i32(x);
    w.put_i32(0);
    put();
    return *this;
  }
  // The records end inside the last one, cut to n bytes; without n they end before it.
  Actions& cut(std::size_t n = 0) {
    if (n == 0) recs.pop_back();
    else recs.back().resize(n);
    return *this;
  }
};

// A model of sets COM (3), REG (2) and IND (2, names read from header "INDN"), coefficients V
// real (COM,REG), NY integer (COM), MP a mapping of COM written as names, and one data file
// whose versions live in the test's directory; file 2 is the extra-data file.
struct UpdateRun {
  hatest::TempDir dir;
  std::int32_t axsun = 0, un5 = 0, un6 = 0, un7 = 0, wrun = 0;
  TableArray<std::int32_t> ssz = table<std::int32_t>({3, 2, 2}), elad = table<std::int32_t>({1, 4, 6});
  TableArray<std::string> stel = table<std::string>({"food", "mnfcs", "svces", "usa", "eu", "a", "b"});
  TableArray<std::string> stnm = table<std::string>({"COM", "REG", "IND"}),
                          stelst = table<std::string>({"k", "k", "k"});
  TableArray<std::string> csnam = table<std::string>({"V", "NY", "MP"});
  TableArray<std::int32_t> csnind = table<std::int32_t>({2, 1, 1}),
                           csstn = table<std::int32_t>({1, 2, 1, 1});
  TableArray<std::string, 2> afn, afs;
  TableArray<std::int32_t> flrls = table<std::int32_t>({0, 0});
  TableArray<std::string> fludst = table<std::string>({"y", "y"}), fllnam = table<std::string>({"BASEDATA", " "}),
                          fludh1 = table<std::string>({"    ", "    "});
  TableArray<std::string> rdtxor = table<std::string>({"r"}), rdlnm = table<std::string>({"Values of flows"});
  std::vector<std::int32_t> steps = {2, 4, 0};
  std::int32_t nmstsl = 2, ksint = 1, nsubint = 2, reqf = 4, contsi = 1, rtsiok = -1;
  std::int32_t xdend = 0, xdfile = 0, sui = 0;
  char sup = 'n', rtupd = 'w';
  std::vector<std::int32_t> codes = std::vector<std::int32_t>(18, -1), figs = std::vector<std::int32_t>(21, -1);
  std::vector<std::int32_t> kgrcw1 = {0}, debg = std::vector<std::int32_t>(400, 0);
  std::string out;

  UpdateRun() {
    dvinc5::NUMST = 3;
    dvinc5::NUMFL = 1;
    dvinc1::NUMCS = 3;
    dvinc1::METHOD = "euler ";
    // The range test names failing components from the run's own tables.
    dvinc1::CSNAM = csnam;
    dvinc1::CSNIND = csnind;
    dvinc1::CSSTN = csstn;
    dvinc1::CSSTNP = table<std::int32_t>({1, 3, 4});
    dvinc5::SSZ = ssz;
    dvinc5::ELAD = elad;
    dvinc5::STELST = stelst;
    dvinc5::STNM = stnm;
    dvinc3::STEL = stel;
    afn.adopt(std::vector<std::string>(18, std::string(512, ' ')), {2, 9});
    afs.adopt(std::vector<std::string>(18, " "), {2, 9});
    for (std::int32_t v = 1; v <= 9; ++v) {
      afn(1, v) = pad(name(1, v), 512);
      afn(2, v) = pad(name(2, v), 512);
    }
    std::string e;
    for (std::int32_t* u : {&un5, &un6, &un7, &wrun}) ovunit("new", *u, e);
  }
  std::string name(std::int32_t f, std::int32_t v) const {
    return dir.file((f == 1 ? "data" : "extra") + std::to_string(v) + ".har");
  }
  // The updated file as the update statements left it: one array of their own.
  void prior(std::int32_t f) {
    std::int32_t u = test_support::open_binary_unit(name(f, 2), true);
    std::string e;
    const std::vector<std::int32_t> one = {1};
    putim(u, "PRE ", one, 1, 1, 1, 1, "Transferred", e);
    ASSERT_EQ(e, "");
    hatest::close_unit(u);
  }
  bool exists(std::int32_t f, std::int32_t v) const { return std::filesystem::exists(name(f, v)); }

  void actions(const Actions& a) {
    const std::string file = dir.file("model.axs");
    std::int32_t u = test_support::open_binary_unit(file, true, false);
    platform::RecordWriter w;
    w.put_text("BCBC");
    std::string iomsg;
    platform::unit_write_record(u, w.bytes(), iomsg);
    w.clear();
    w.put_text("BUDX");
    platform::unit_write_record(u, w.bytes(), iomsg);
    for (const auto& r : a.recs) platform::unit_write_record(u, r, iomsg);
    hatest::close_unit(u);
    axsun = test_support::open_binary_unit(file, false, false);
  }
  // Version v of file f written with V, NY, MP and the names of IND.
  void version(std::int32_t f, std::int32_t v, const std::vector<float>& vals,
               std::vector<std::int32_t> ny = {7, 8, 9},
               std::vector<std::string> mp = {"food", "mnfcs", "mnfcs"},
               std::vector<std::string> ind = {"x", "y"}) {
    std::int32_t u = test_support::open_binary_unit(name(f, v), true);
    std::string e;
    const std::vector<std::string> sets = {"COM", "REG"};
    const std::vector<std::string> names = {"food", "mnfcs", "svces", "usa", "eu"};
    const std::vector<std::int32_t> ints = {0, 0}, ad = {1, 4};
    SetEltInfo info;
    info.isre = 1;
    info.acdim = 2;
    info.coefname = "V";
    info.eltnames = true;
    info.setnames = sets;
    info.letters = "kk";
    info.argints = ints;
    info.elad = ad;
    info.mmel = 5;
    info.eltlist = names;
    const Sizes7 sz{3, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
    put7re(u, "VVAL", vals, sz, ones, sz, info, "Values read", 0, 0, e);
    putim(u, "NYR ", ny, 3, 1, 3, 1, "Years", e);
    putcv(u, "MPC ", StrArrayIn{mp, 12}, 3, 1, 3, 12, "Groups", e);
    putcv(u, "INDN", StrArrayIn{ind, 12}, 2, 1, 2, 12, "Industries", e);
    ASSERT_EQ(e, "");
    hatest::close_unit(u);
  }
  void run(std::string& e) {
    testing::internal::CaptureStdout();
    kgudex("kg", axsun, un5, un6, un7, wrun, 3, nmstsl, steps, 3, ssz, elad, 7, stel, 3, 3, csnam,
           csnind, 4, csstn, 2, 1, afn, afs, flrls, fludst, fllnam, fludh1, 1, rdtxor, rdlnm, 0,
           "euler ", 0, ksint, nsubint, "<test program>", xdend, xdfile, stnm, stelst, 0, sup, sui,
           dir.file("fi.har"), reqf, 18, codes, 20, figs, kgrcw1, rtupd, 0.5, 0.01f, 'n', 400,
           debg, contsi, rtsiok, e);
    out = testing::internal::GetCapturedStdout();
  }
  std::vector<float> values(std::int32_t f, std::int32_t v, const std::string& header = "VVAL") {
    std::int32_t u = test_support::open_binary_unit(name(f, v), false);
    std::vector<float> vals(6, -99.0f);
    Sizes7 sz{};
    std::string ln, e;
    gtrvad(u, header, vals, 6, "T", 1, sz, 7, ln, 0, e);
    hatest::close_unit(u);
    EXPECT_EQ(e, "");
    return vals;
  }
  std::vector<std::string> headers(std::int32_t f, std::int32_t v) {
    std::int32_t u = test_support::open_binary_unit(name(f, v), false);
    std::vector<std::string> h;
    std::int32_t n = 0;
    std::string e;
    list_all_headers(u, h, n, e);
    hatest::close_unit(u);
    h.resize(static_cast<std::size_t>(n));
    for (auto& s : h) s = trim(s);
    return h;
  }
};

const std::vector<float> kCalc1 = {1, 2, 3, 4, 5, 6}, kCalc2 = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
// Euler with 2 and 4 steps: the extrapolation is 2 x2 - x1.
const std::vector<float> kEuler24 = {2, 3, 4, 5, 6, 7};

}  // namespace

// Subintervals 1 and 2 of 3 carry the data in versions 8 and 9; subinterval 3 adds it to the
// updated file, after what the update statements put there.
TEST(DataUpdate, VersionBySubinterval) {
  for (std::int32_t k = 1; k <= 3; ++k) {
    UpdateRun r;
    r.ksint = k;
    r.nsubint = 3;
    r.version(1, 5, kCalc1);
    r.version(1, 6, kCalc2);
    if (k == 3) r.prior(1);
    r.actions(Actions().sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").wr("NY", 'i', {1}, "NYR", 'y', 'n').ef('d').dn());
    std::string e;
    r.run(e);
    ASSERT_EQ(e, "") << k;
    const std::int32_t v = k == 1 ? 8 : k == 2 ? 9 : 2;
    for (std::int32_t other : {2, 8, 9}) {
      if (other != v) {
        EXPECT_FALSE(r.exists(1, other)) << k << " " << other;
      }
    }
    EXPECT_EQ(r.values(1, v), kEuler24) << k;
    EXPECT_EQ(r.afs(1, v), "k");
    if (k == 3) {
      const auto h = r.headers(1, 2);
      ASSERT_GE(h.size(), 3u);
      EXPECT_EQ(h.front(), "PRE");  // what the update statements wrote comes first
      EXPECT_EQ(h[h.size() - 2], "VVAL");
      EXPECT_EQ(h.back(), "NYR");
    } else {
      EXPECT_EQ(r.headers(1, v), (std::vector<std::string>{"VVAL", "NYR"}));
    }
    EXPECT_EQ(r.fludh1(1), "VVAL");
    EXPECT_EQ(r.rtsiok, 1);
    EXPECT_NE(r.out.find("(Beginning the update after the extrapolation.)"), std::string::npos);
  }
}

// Which intermediate versions survive the end of a section.
TEST(DataUpdate, KeepOrDeleteVersions) {
  struct Case {
    char sup, efact;
    bool debug173;
    std::array<bool, 3> kept;
  } cases[] = {
      {'n', 'd', false, {false, false, false}}, {'l', 'd', false, {false, false, true}},
      {'a', 'd', false, {true, true, true}},    {'n', 'k', false, {true, true, true}},
      {'n', 'd', true, {true, true, true}},
  };
  for (const Case& c : cases) {
    UpdateRun r;
    r.nmstsl = 3;
    r.steps = {1, 2, 4};
    r.sup = c.sup;
    r.debg[172] = c.debug173 ? 1 : 0;
    for (std::int32_t v = 5; v <= 7; ++v) r.version(1, v, kCalc1);
    r.actions(Actions().sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").ef(c.efact).dn());
    std::string e;
    r.run(e);
    ASSERT_EQ(e, "");
    for (std::int32_t j = 0; j < 3; ++j) {
      EXPECT_EQ(r.exists(1, 5 + j), c.kept[static_cast<std::size_t>(j)]) << c.sup << c.efact << j;
      EXPECT_EQ(r.afs(1, 5 + j), c.kept[static_cast<std::size_t>(j)] ? "k" : "d");
    }
  }
}

// Three Euler calculations of 1, 2 and 4 steps of y' = y give 1.0, 1.25 and 1.4414062; their
// extrapolation is 1.6770833, code 8. Every component is counted, and the file's summary is
// printed without a summary over all the data.
TEST(DataUpdate, ThreeCalculationsCounted) {
  UpdateRun r;
  r.nmstsl = 3;
  r.steps = {1, 2, 4};
  r.ksint = r.nsubint = 1;
  r.prior(1);
  r.version(1, 5, std::vector<float>(6, 1.0f));
  r.version(1, 6, std::vector<float>(6, 1.25f));
  r.version(1, 7, std::vector<float>(6, 1.4414062f));
  r.actions(Actions().sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").ef('d').dn());
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  for (float x : r.values(1, 2)) EXPECT_FLOAT_EQ(x, 1.6770833f);
  EXPECT_EQ(r.codes[7], 6);
  std::int32_t total = 0;
  for (std::int32_t k = 0; k < 18; ++k) total += r.codes[static_cast<std::size_t>(k)];
  EXPECT_EQ(total, 6);
  std::int32_t nf = 0;
  for (std::int32_t f = 0; f <= 6; ++f) nf += r.figs[static_cast<std::size_t>(f)];
  EXPECT_EQ(nf, 6);
  EXPECT_EQ(r.figs[7], -1);  // only entries 0 to MACHF are returned
  EXPECT_NE(r.out.find("NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE BASEDATA"), std::string::npos);
  EXPECT_EQ(r.out.find("ALL UPDATED DATA"), std::string::npos);
}

// Integers and mappings are copied from the first calculation; element names of a set are read
// into the set's names and written too; an array that is not extrapolated is copied unchanged.
TEST(DataUpdate, CopiesFromFirstCalculation) {
  UpdateRun r;
  r.version(1, 5, kCalc1, {7, 8, 9}, {"food", "mnfcs", "mnfcs"}, {"x", "y"});
  r.version(1, 6, kCalc2, {1, 1, 1}, {"a", "a", "a"}, {"p", "q"});
  r.actions(Actions()
                .sf(1, 1, 'h')
                .el(3, "INDN")
                .wr("V", 'r', {1, 2}, "VVAL", 'y', 'n')
                .wr("NY", 'i', {1}, "NYR", 'y', 'n')
                .wm('c', "MP", {1}, "MPC")
                .ef('d')
                .dn());
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(r.stel(6)), "x");
  EXPECT_EQ(trim(r.stel(7)), "y");
  EXPECT_EQ(r.values(1, 8), kCalc1);
  std::int32_t u = test_support::open_binary_unit(r.name(1, 8), false);
  std::vector<std::int32_t> ny(3, 0);
  std::vector<std::string> mp(3), ind(2);
  std::string ln;
  std::int32_t n = 0, l = 12;
  getisc(u, "NYR ", ny, 3, 1, 1, 1, 3, 1, ln, e);
  getcvn(u, "MPC ", StrArrayOut{mp, 12}, 3, 1, n, l, ln, e);
  getcvn(u, "INDN", StrArrayOut{ind, 12}, 2, 1, n, l, ln, e);
  hatest::close_unit(u);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ny, (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_EQ(trim(mp[0]), "food");
  EXPECT_EQ(trim(mp[2]), "mnfcs");
  EXPECT_EQ(trim(ind[1]), "y");
}

// Faults of the records and of what they ask for.
TEST(DataUpdate, Refusals) {
  struct Case {
    std::function<void(Actions&)> build;
    std::string status;
  } cases[] = {
      {[](Actions& a) { a.sf(1, 1, 'h').cv("GE", "0").ef('d'); }, "E-Expect write after cv"},
      {[](Actions& a) { a.sf(1, 1, 'h').type("zz"); }, "E-Unexpected ACTP:zz"},
      {[](Actions& a) { a.sf(1, 1, 'h').wm('i', "MP", {1}, "MPC"); }, "E-Expect WRMAPC2=c but found i"},
      {[](Actions& a) { a.sf(1, 1, 'h').wr("QQ", 'r', {1}, "VVAL"); }, "E-Unknown coefficient QQ          "},
      {[](Actions& a) { a.sf(1, 1, 'h').wr("NY", 'i', {1}, "NYR"); }, "E-Cannot update integers"},
      {[](Actions& a) { a.sf(1, 1, 'h').wr("NY", 'i', {1, 2, 3}, "NYR", 'y', 'n'); },
       "E-Unexpected NIND for integer"},
      {[](Actions& a) { a.sf(1, 1, 'h').ef('x'); }, "E-Unexpected EFACT"},
      {[](Actions& a) { a.sf(1, 1, 'q'); }, "E-Unexpected WRFLTP"},
  };
  for (const Case& c : cases) {
    UpdateRun r;
    r.version(1, 5, kCalc1);
    r.version(1, 6, kCalc2);
    Actions a;
    c.build(a);
    a.dn();
    r.actions(a);
    std::string e;
    r.run(e);
    EXPECT_EQ(e, c.status);
  }
}

// The text layout a READ noted for its read number is "c", "r" or "s"; a table holding anything
// else (here blank, as for a read never noted) stops the update as an internal error.
TEST(DataUpdate, UnexpectedTextLayoutOfARead) {
  for (const char* layout : {" ", "x"}) {
    UpdateRun r;
    r.nmstsl = 1;
    r.steps = {4, 0, 0};
    r.ksint = 2;
    r.rdtxor(1) = layout;
    r.afn(1, 2) = pad(r.dir.file("data2.txt"), 512);
    r.version(1, 5, kCalc1);
    r.actions(Actions().sf(1, 1, 't').wr("V", 'r', {1, 2}, "VVAL").ef('k').dn());
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    r.run(e);
    EXPECT_EQ(e, "E-Unexpected RDTXOR") << layout;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1) << layout;
  }
}

// An extrapolated value out of its range: under automatic accuracy the subinterval is marked to
// be redone, otherwise the update fails at its end after the values were written.
TEST(DataUpdate, ExtrapolatedValueOutOfRange) {
  for (std::int32_t autoacc : {0, 1}) {
    UpdateRun r;
    r.kgrcw1[0] = autoacc;
    AUTAC0() = autoacc;
    r.rtupd = 'e';
    kgrcw2 = "ne";
    r.version(1, 5, kCalc1);
    r.version(1, 6, {1.5f, 2.5f, -3, 4.5f, 5.5f, 6.5f});  // component 3 extrapolates to -9
    r.actions(Actions().sf(1, 1, 'h').cv("GE", "0").wr("V", 'r', {1, 2}, "VVAL").ef('d').dn());
    std::string e;
    r.run(e);
    if (autoacc) {
      EXPECT_EQ(e, "");
      EXPECT_NE(r.out.find("(Will redo this subinterval.)"), std::string::npos);
      EXPECT_EQ(r.rtsiok, 0);
    } else {
      EXPECT_EQ(e, "E-Extrap value out of range");
      EXPECT_EQ(r.contsi, 0);
      // One message: the reminder follows on the next line, without a blank line between.
      EXPECT_NE(r.out.find("\n  Extrapolated values of at least one coefficient are\n   not in the required range.\n"
                           "  (See the earlier message(s) referring to \"test that extrapolated value\".)\n"),
                std::string::npos)
          << r.out;
    }
    EXPECT_EQ(r.values(1, 8)[2], -9.0f);
  }
}

// One calculation: header-array sections write nothing; a text section before the last
// subinterval goes, as header arrays, into the extra-data file's version 2, and in the last
// subinterval it is written as text.
TEST(DataUpdate, OneCalculationTextSections) {
  for (std::int32_t k = 1; k <= 2; ++k) {
    UpdateRun r;
    r.nmstsl = 1;
    r.steps = {4, 0, 0};
    r.ksint = k;
    r.nsubint = 2;
    r.afn(1, 2) = pad(r.dir.file("data2.txt"), 512);
    r.version(1, 5, kCalc1);
    if (k == 1) {
      std::int32_t u = test_support::open_binary_unit(r.name(2, 2), true);
      hatest::close_unit(u);
    }
    r.actions(Actions()
                  .sf(1, 1, 'h')
                  .wr("V", 'r', {1, 2}, "VVAL")
                  .ef('k')
                  .sf(1, 1, 't')
                  .wr("V", 'r', {1, 2}, "VVAL")
                  .ef('k')
                  .dn());
    std::string e;
    r.run(e);
    ASSERT_EQ(e, "") << k;
    EXPECT_FALSE(r.exists(1, 8));
    if (k == 1) {
      EXPECT_EQ(r.values(2, 2), kCalc1);
      EXPECT_FALSE(std::filesystem::exists(r.dir.file("data2.txt")));
    } else {
      const std::string text = read_bytes(r.dir.file("data2.txt"));
      EXPECT_NE(text.find("\n 3 2  real row_order;\n"), std::string::npos);
      EXPECT_NE(text.find("\n   1.0000000       4.0000000     !%1=food\n"), std::string::npos);
      EXPECT_NE(text.find("\n   3.0000000       6.0000000     !%1=svces\n"), std::string::npos);
      EXPECT_FALSE(r.exists(2, 2));
    }
  }
}

// The last subinterval with the formula-initial switch on: the arrays set by formulas go to that
// file, with its own summary; with the file's summary that makes two, so the summary over all
// the data follows.
TEST(DataUpdate, FormulaInitialFile) {
  UpdateRun r;
  r.nmstsl = 3;
  r.steps = {1, 2, 4};
  r.ksint = r.nsubint = 1;
  r.sui = 1;
  r.prior(1);
  const std::vector<float> x[3] = {std::vector<float>(6, 1.0f), std::vector<float>(6, 1.25f),
                                   std::vector<float>(6, 1.4414062f)};
  for (std::int32_t j = 0; j < 3; ++j) {
    r.version(1, 5 + j, x[j]);
    r.version(2, 5 + j, x[j]);
  }
  r.actions(Actions()
                .sf(1, 1, 'h')
                .wr("V", 'r', {1, 2}, "VVAL")
                .ef('d')
                .sf(0, 0, 'h')
                .wr("V", 'r', {1, 2}, "VVAL", 'n', 'y', -1)
                .ef('d')
                .dn());
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  std::int32_t u = test_support::open_binary_unit(r.dir.file("fi.har"), false);
  std::vector<float> vals(6, 0.0f);
  Sizes7 sz{};
  std::string ln;
  gtrvad(u, "VVAL", vals, 6, "T", 1, sz, 7, ln, 0, e);
  hatest::close_unit(u);
  ASSERT_EQ(e, "");
  for (float v : vals) EXPECT_FLOAT_EQ(v, 1.6770833f);
  EXPECT_FALSE(r.exists(2, 2));
  for (std::int32_t j = 5; j <= 7; ++j) EXPECT_FALSE(r.exists(2, j));
  EXPECT_EQ(r.codes[7], 12);
  const auto fi = r.out.find("NEXT SUMMARY IS FOR UPDATED FORMULA INITIAL DATA FILE");
  ASSERT_NE(fi, std::string::npos);
  EXPECT_LT(r.out.find("FROM LOGICAL FILE BASEDATA"), fi);
  EXPECT_GT(r.out.find("NEXT SUMMARY IS FOR ALL UPDATED DATA"), fi);
}

// The post-simulation pass of the last subinterval: the section that reads the extra-data file
// writes its arrays to the post-simulation extra-data file and, as the file is updated, to it.
TEST(DataUpdate, PostSimulationPass) {
  UpdateRun r;
  psimmod1::DORAVERAZPASS1 = true;
  r.ksint = r.nsubint = 1;
  r.xdfile = 1;
  r.prior(1);
  r.version(2, 5, kCalc1);
  r.version(2, 6, kCalc2);
  r.actions(Actions().type("st").sf(0, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").ef('d').dn());
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.values(2, 8), kEuler24);
  EXPECT_EQ(r.values(1, 2), kEuler24);
  EXPECT_EQ(r.afs(2, 8), "d");  // deleted at the end of the run
}

// In that pass an array of a logical file must belong to it.
TEST(DataUpdate, PostSimulationRefusesForeignArray) {
  UpdateRun r;
  psimmod1::DORAVERAZPASS1 = true;
  r.ksint = r.nsubint = 1;
  r.xdfile = 1;
  r.prior(1);
  r.version(2, 5, kCalc1);
  r.version(2, 6, kCalc2);
  r.actions(Actions().type("st").sf(0, 1, 'h').wr("V", 'r', {1, 2}, "VVAL", 'y', 'y', -1).ef('d').dn());
  std::string e;
  r.run(e);
  EXPECT_EQ(e, "E-Expect WRFN=FLNO here");
}

// Before the last subinterval the extra-data version is made empty by "st", and a text file's
// arrays are carried in it as header arrays.
TEST(DataUpdate, TextFileCarriedInExtraVersion) {
  UpdateRun r;
  r.xdfile = 1;
  r.version(1, 5, kCalc1);
  r.version(1, 6, kCalc2);
  r.actions(Actions().type("st").sf(1, 1, 't').wr("V", 'r', {1, 2}, "VVAL").ef('d').dn());
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.headers(2, 8), (std::vector<std::string>{"VVAL"}));
  EXPECT_EQ(r.values(2, 8), kEuler24);
  EXPECT_FALSE(r.exists(1, 8));
  EXPECT_EQ(r.afs(2, 8), "d");  // a carrier only: deleted at the end of the run
}

// The debug lines of the walk and of each extrapolated component.
TEST(DataUpdate, DebugLines) {
  UpdateRun r;
  r.nmstsl = 3;
  r.steps = {1, 2, 4};
  r.debg[83] = 1;
  r.debg[202] = 1;
  r.version(1, 5, std::vector<float>(6, 1.0f));
  r.version(1, 6, std::vector<float>(6, 1.25f));
  r.version(1, 7, std::vector<float>(6, 1.4414062f));
  r.actions(Actions().sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").ef('d').dn());
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  for (const char* line : {R"(KGUDEX. ACTP=sf. RDFN=1, WRFN=1, WRFLTP="h")", R"( Coefficient "V")",
                           " Component number 1: 1 figures agree, code FCX.",
                           " Component number 6: 1 figures agree, code FCX."})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// One calculation in the last subinterval with the formula-initial switch on: the extra-data
// section of header arrays is skipped before anything is opened, so its formula-set arrays are
// passed over and its end closes nothing.
TEST(DataUpdate, OneCalculationSkippedSectionReadsNothing) {
  UpdateRun r;
  r.nmstsl = 1;
  r.steps = {4, 0, 0};
  r.ksint = r.nsubint = 1;
  r.sui = 1;
  r.actions(Actions().sf(0, 0, 'h').wr("V", 'r', {1, 2}, "VVAL", 'n', 'y', -1).ef('d').dn());
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  std::int32_t u = test_support::open_binary_unit(r.dir.file("fi.har"), false);
  std::vector<std::string> h;
  std::int32_t n = 0;
  list_all_headers(u, h, n, e);
  hatest::close_unit(u);
  ASSERT_EQ(e, "");
  h.resize(static_cast<std::size_t>(n));
  for (const auto& x : h) EXPECT_NE(trim(x), "VVAL");
  EXPECT_EQ(r.afs(2, 5), " ");
}

// The update's records cut short: the end of the file, or a record shorter than its fields, is
// reported for the unit of the Auxiliary Statement file and the update ends under its own name.
TEST(DataUpdate, RecordsCutShortEndTheUpdate) {
  struct Case {
    const char* what;
    std::function<void(Actions&)> build;
    bool eof;
  } cases[] = {
      {"no action after the marker", [](Actions&) {}, true},
      {"a section's file record missing", [](Actions& a) { a.sf(1, 1, 'h').cut(); }, true},
      {"a section's file record cut short", [](Actions& a) { a.sf(1, 1, 'h').cut(10); }, false},
      {"an array's field record cut short",
       [](Actions& a) { a.sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").cut().cut(40); }, false},
      {"an array's long name missing", [](Actions& a) { a.sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").cut(); },
       true},
      {"an array's subset record cut short",
       [](Actions& a) { a.sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").subset({0, 0}, {1, 2}, {0, 0}, {}).cut(12); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateRun r;
    r.version(1, 5, kCalc1);
    r.version(1, 6, kCalc2);
    Actions a;
    c.build(a);
    r.actions(a);
    std::string e;
    r.run(e);
    EXPECT_EQ(e, c.eof ? "E--END OF FILE DURING READ" : "E-Read error");
    const std::string unit = std::to_string(r.axsun), file = r.dir.file("model.axs");
    std::vector<std::string> want{"  ", "  (Beginning the update after the extrapolation.)"};
    const std::vector<std::string> report =
        c.eof ? std::vector<std::string>{"  ", "   **STOP since end of file reached during",
                                         "     a read statement from unit number " + unit + ".",
                                         "  File is: " + file, "  ", "  ",
                                         "   (ERROR RETURN FROM ROUTINE: KGUDEX)",
                                         "   (E--END OF FILE DURING READ)"}
              : std::vector<std::string>{"  ", "   **STOP since error during read from unit number " + unit + ".",
                                         "      (IOSTAT value is 5016.)", "  File is: " + file, "  ", "  ",
                                         " %% The following is the error message from the compiler's run-time:",
                                         " Attempted to read more data than exists in a record", "  ", "  ",
                                         "   (ERROR RETURN FROM ROUTINE: KGUDEX)", "   (E-Read error)"};
    want.insert(want.end(), report.begin(), report.end());
    EXPECT_EQ(split_lines(r.out), want);
  }
}

// The checks of an array's subset record are the update's own: an argument fixed at an element
// that also takes maps is refused here (no internal error), map counts that miss the count of
// entries fail the integer check, which starts the traceback, and more than 60 entries are read
// as far as they are needed, which is not at all.
TEST(DataUpdate, SubsetRecordOfAnArray) {
  struct Case {
    std::vector<std::int32_t> ieint, nssmap, maps;
    std::string status;
    std::vector<std::string> trace;
    bool internal;
  } cases[] = {
      {{1, 0}, {1, 0}, {1}, "E-IEINT,NSSMAP error", {"   (ERROR RETURN FROM ROUTINE: KGUDEX)"}, false},
      {{0, 0}, {1, 0}, {1, 1}, "E--TYPE: 1  POSITION: 123",
       {"   (ERROR RETURN FROM ROUTINE: TSTEQI)", "   (ERROR RETURN FROM ROUTINE: KGUDEX)"}, true},
      {{0, 0}, {61, 0}, std::vector<std::int32_t>(61, 1), "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    UpdateRun r;
    dvinc5::NUMSS = 1;
    r.version(1, 5, kCalc1);
    r.version(1, 6, kCalc2);
    r.actions(Actions().sf(1, 1, 'h').wr("V", 'r', {1, 2}, "VVAL").subset(c.ieint, {1, 2}, c.nssmap, c.maps)
                  .ef('d').dn());
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    r.run(e);
    EXPECT_EQ(e, c.status);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, c.internal ? 1 : 0);
    std::vector<std::string> trace;
    for (const auto& l : split_lines(r.out))
      if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) trace.push_back(l);
    EXPECT_EQ(trace, c.trace);
    if (c.status.empty()) {
      EXPECT_EQ(r.values(1, 8), kEuler24);
    }
  }
}
