// The average coefficient values file: SLC and UDC files written by hand-set tables, the AVC
// file's arrays read back.
#include "headerarray/finding.h"
#include "headerarray/ha_test_support.h"
#include "headerarray/headerarray.h"
#include "multistep/average_values.h"
#include "multistep_support.h"
#include "support/ordinary_run.h"

using namespace mstest;

namespace {

// Checks kgwavc from end to end on a small model of five coefficients. AvcRun holds the set and
// coefficient tables, built with table(), and a temporary directory; file() writes one solution's
// values under headers 0001 to 0004, and run() calls kgwavc on the two solution files and keeps
// what it prints. A test calls file() for each input that is to exist, then run(), and then looks
// at the status or reads run.avc back.
template <class T>
TableArray<T> table(std::vector<T> v) {
  TableArray<T> a;
  const auto n = static_cast<std::int64_t>(v.size());
  a.adopt(std::move(v), {n});
  return a;
}

// COM has 2 of at most 3 elements, REG 2 of 2. Coefficients: V real (COM,REG), NY integer
// (COM), P a post-simulation real, S a real scalar, W kept on the CWK work file.
struct AvcRun {
  hatest::TempDir dir;
  // elad gives the place in stel where each set's names start. COM starts at 1 and takes up its
  // upper bound of 3 slots, so REG starts at 4 and the blank third name must stay.
  TableArray<std::int32_t> ssz = table<std::int32_t>({2, 2}), szub = table<std::int32_t>({3, 2}),
                           elad = table<std::int32_t>({1, 4});
  TableArray<std::string> stelst = table<std::string>({"k", "k"}), stnm = table<std::string>({"COM", "REG"}),
                          stel = table<std::string>({"food", "mnfcs", " ", "usa", "eu"});
  TableArray<std::string> csnam = table<std::string>({"V", "NY", "P", "S", "W"}),
                          cstp = table<std::string>({"r", "i", "r", "r", "r"}),
                          csraveraz = table<std::string>({"n", "n", "y", "n", "n"});
  // csstn is one flat list of argument sets, divided up by csnind: 2 entries for V, then 1 each
  // for NY, P and W. The scalar S has no entry.
  TableArray<std::int32_t> csnind = table<std::int32_t>({2, 1, 1, 0, 1}),
                           csstn = table<std::int32_t>({1, 2, 1, 1, 1}),
                           csow = table<std::int32_t>({0, 0, 0, 0, 1});
  std::string out;

  AvcRun() { test_support::ordinary_run_settings(); }
  void file(const std::string& name, const std::vector<float>& v, const std::vector<std::int32_t>& ny,
            float s) {
    std::int32_t u = test_support::open_binary_unit(dir.file(name), true);
    std::string e;
    const std::vector<std::string> sets = {"COM", "REG"}, names = {"food", "mnfcs", " ", "usa", "eu"};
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
    const Sizes7 sz{2, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
    put7re(u, "0001", v, sz, ones, sz, info, "V", 0, 0, e);
    putim(u, "0002", ny, 2, 1, 2, 1, "NY", e);
    // P goes onto both files, so its absence from the AVC file shows that it was passed over and
    // not merely unavailable. W is written to neither.
    const std::vector<float> p = {9, 9}, sv = {s};
    put7r(u, "0003", p, Sizes7{2, 1, 1, 1, 1, 1, 1}, ones, Sizes7{2, 1, 1, 1, 1, 1, 1}, "P", 0, 0, e);
    put7r(u, "0004", sv, ones, ones, ones, "S", 0, 0, e);
    ASSERT_EQ(e, "");
    hatest::close_unit(u);
  }
  void run(std::string& e) {
    std::int32_t avc = test_support::open_binary_unit(dir.file("run.avc"), true);
    testing::internal::CaptureStdout();
    kgwavc(dir.file("run.udc"), avc, dir.file("run.slc"), ssz, szub, stelst, stnm, elad, 5, stel, csnam,
           csnind, csstn, csow, cstp, csraveraz, 5, e);
    out = testing::internal::GetCapturedStdout();
  }
};

}  // namespace

// Each element carries the average of the same element on both files, although COM is smaller
// than its upper bound; integers keep their values before the simulation.
TEST(AverageValues, AveragesPerElement) {
  AvcRun r;
  r.file("run.slc", {1, 2, 3, 4}, {5, 6}, 10.0f);
  r.file("run.udc", {3, 4, 5, 8}, {7, 7}, 11.0f);
  std::string e;
  r.run(e);
  ASSERT_EQ(e, "");
  EXPECT_NE(r.out.find("(Writing Average values of all Coefficients to AVC file.)"), std::string::npos);
  std::int32_t u = test_support::open_binary_unit(r.dir.file("run.avc"), false);
  std::vector<std::string> h;
  std::int32_t n = 0;
  list_all_headers(u, h, n, e);
  h.resize(static_cast<std::size_t>(n));
  for (auto& s : h) s = trim(s);
  // Headers are numbered by place in the coefficient tables, so S stays 0004 although 0003 is left
  // out.
  EXPECT_EQ(h, (std::vector<std::string>{"0001", "0002", "0004"}));
  std::vector<float> v(4, 0.0f), s(1, 0.0f);
  Sizes7 sz{};
  std::string ln;
  gtrvad(u, "0001", v, 4, "T", 1, sz, 7, ln, 0, e);
  // The first value is (1 + 3) / 2 = 2 and the last (4 + 8) / 2 = 6.
  EXPECT_EQ(v, (std::vector<float>{2, 3, 4, 6}));
  EXPECT_EQ(sz, (Sizes7{2, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ln, pad("V             (Average values)", 70));
  gtrvad(u, "0004", s, 1, "T", 1, sz, 7, ln, 0, e);
  EXPECT_EQ(s[0], 10.5f);
  std::vector<std::int32_t> ny(2, 0);
  getisc(u, "0002", ny, 2, 1, 1, 1, 2, 1, ln, e);
  hatest::close_unit(u);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ny, (std::vector<std::int32_t>{5, 6}));
}

TEST(AverageValues, MissingFiles) {
  AvcRun r;
  std::string e;
  r.run(e);
  EXPECT_EQ(e, "E-Unable to reopen SLC file");
  // A second AvcRun has a directory of its own. With the SLC file present there, the run gets as
  // far as the UDC file.
  AvcRun q;
  q.file("run.slc", {1, 2, 3, 4}, {5, 6}, 10.0f);
  e.clear();
  q.run(e);
  EXPECT_EQ(e, "E-Unable to reopen UDC file");
}
