// Values between a small model storage made here and flat vectors, component names and the
// condensed-system tables.
#include "tables_test_support.h"

#include <map>

#include "tables/coefficient_tables.h"
#include "tables/component_names.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/simulation_arrays.h"
#include "tables/storage_copies.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "support/storage_desc.h"

namespace {

// Sets: 1 COM (food, mnfcs), 2 REG (USA, EU), 3 of size 3 without names, 4 empty, 5 of size 20.
// Coefficients: 1 a(COM3... ) see below; the model's arrays live in `reals`/`ints`.
class Copies : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    std::string e;
    dvinc5::allst("p", 5, e);
    dvinc5::NUMST = 5;
    const std::int32_t sizes[5] = {2, 2, 3, 0, 20};
    const char* names[5] = {"COM", "REG", "S3", "EMPTY", "S20"};
    for (int s = 1; s <= 5; ++s) {
      dvinc5::SSZ(s) = sizes[s - 1];
      dvinc5::STNM(s) = pad(names[s - 1], 12);
      dvinc5::STELST(s) = s <= 2 ? "k" : "u";
    }
    dvinc3::allel("p", 4, e);
    dvinc5::ELAD(1) = 1;
    dvinc5::ELAD(2) = 3;
    const char* el[4] = {"food", "mnfcs", "USA", "EU"};
    for (int k = 1; k <= 4; ++k) dvinc3::STEL(k) = pad(el[k - 1], 12);
    // Coefficients: 1 over (S3, COM) real; 2 scalar; 3 over EMPTY; 4 integer over S3; 5 over S20.
    dvinc1::allcs(5, e);
    dvinc1::NUMCS = 5;
    dvinc1::allcss(6, e);
    const std::vector<std::vector<std::int32_t>> args = {{3, 1}, {}, {4}, {3}, {5}};
    std::int32_t p = 1;
    for (std::int32_t c = 1; c <= 5; ++c) {
      dvinc1::CSNAM(c) = pad("a" + std::to_string(c), 12);
      dvinc1::CSNIND(c) = static_cast<std::int32_t>(args[c - 1].size());
      dvinc1::CSSTNP(c) = p;
      for (auto s : args[c - 1]) dvinc1::CSSTN(p++) = s;
      dvinc1::CSTP(c) = c == 4 ? "i" : "r";
      dvinc1::CSRAVERAZ(c) = "n";
      dvinc1::CSIUFM(c) = "n";
    }
    // Variables: pm(COM,REG) c, x(S3) o, y b, z c, w B.
    dvinc1::allvc(5, e);
    dvinc1::NUMVC = 5;
    dvinc1::allvcs(5, e);
    const std::vector<std::vector<std::int32_t>> vargs = {{1, 2}, {3}, {}, {1}, {3}};
    const char* vst[5] = {"c", "o", "b", "c", "B"};
    const char* vnm[5] = {"pm", "x", "y", "z", "w"};
    p = 1;
    for (std::int32_t v = 1; v <= 5; ++v) {
      dvinc1::VCNAM(v) = pad(vnm[v - 1], 15);
      dvinc1::VCSTAT(v) = vst[v - 1];
      dvinc1::VCNIND(v) = static_cast<std::int32_t>(vargs[v - 1].size());
      dvinc1::VCSTNP(v) = p;
      for (auto s : vargs[v - 1]) dvinc1::VCSTN(p++) = s;
    }
    ASSERT_EQ(e, "");
    for (int k = 0; k < 6; ++k) a1_[k] = 10.0f + k;  // a(i,j) = 10 + (i-1) + 3(j-1)
    ovtables::set_model_storage(
        [this](std::int32_t n, StorageDescriptor& d, std::string& err) {
          switch (n) {
            case 1: d = test_support::storage_desc(a1_, nullptr, {3, 2}); break;
            case 2: d = test_support::storage_desc(&a2_, nullptr, {1}); break;
            case 3: d = test_support::storage_desc(&a2_, nullptr, {0}); break;
            case 4: d = test_support::storage_desc(nullptr, a4_, {3}); break;
            case 5: d = test_support::storage_desc(a5_, nullptr, {20}); break;
            default: err = "E-Unexpected CSNO";
          }
        },
        [](std::int32_t, StorageDescriptor&, std::string&) {},
        [this](std::int32_t n, StorageDescriptor& d, std::string&) {
          if (n == 1) d = test_support::storage_desc(pm_, nullptr, {2, 2});
          if (n == 3) d = test_support::storage_desc(&y_, nullptr, {1});
          if (n == 4) d = test_support::storage_desc(z_, nullptr, {2});
          if (n == 5) d = test_support::storage_desc(w_, nullptr, {3});
        });
  }
  float a1_[6]{}, a2_ = 2.5f, a5_[20]{}, pm_[4] = {1, 2, 3, 4}, y_ = 5, z_[2] = {6, 7}, w_[3]{};
  std::int32_t a4_[3] = {7, 8, 9};
};

TEST_F(Copies, ColumnMajorIntoAVectorAndTheRoomCheck) {
  std::vector<float> v(10, -1.0f);
  std::string e;
  kgcuvtv("kg", "cs", 1, 0, 10, v, 5, 0, {}, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(v[3], -1.0f);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v[static_cast<std::size_t>(4 + k)], 10.0f + k);
  std::vector<float> nine(9, 0.0f);
  start();
  kgcuvtv("kg", "cs", 1, 0, 9, nine, 5, 0, {}, 1, e);
  stop();
  EXPECT_EQ(e, "E-DimOutArray is too small");
  e.clear();
  std::vector<float> one(1, 0.0f);
  kgcuvtv("kg", "cs", 2, 0, 1, one, 1, 0, {}, 1, e);
  EXPECT_EQ(one[0], 2.5f);
  kgcuvtv("kg", "cs", 3, 0, 1, one, 1, 0, {}, 1, e);  // a set of size 0: nothing copied
  EXPECT_EQ(e, "");
  std::vector<std::int32_t> iv(3, 0);
  kgcuvtv("kg", "cs", 4, 0, 0, {}, 1, 3, iv, 1, e);
  EXPECT_EQ(iv, (std::vector<std::int32_t>{7, 8, 9}));
  start();
  kgcuvtv("kg", "cs", 4, 0, 0, {}, 1, 3, iv, 2, e);
  stop();
  EXPECT_EQ(e, "E-DimOutArray is too small");
}

TEST_F(Copies, RefusedCopies) {
  struct Case {
    std::string kind;
    std::int32_t number, updated;
    std::string err;
  };
  for (const Case& c : {Case{"vc", 2, 0, "E-Variable not in condensed model"},
                        Case{"cs", 4, 1, "E-Invalid CSNO"}, Case{"cs", 1, 1, "E-Invalid CSNO"},
                        Case{"vc", 1, 1, "E-Expect CS when are copying updated values"},
                        Case{"cs", 6, 0, "E - csno out of range"},
                        Case{"cv", 1, 0, "E - bad csvctp (cs/vc)"}}) {
    std::vector<float> v(10);
    std::string e;
    start();
    kgcuvtv("kg", c.kind, c.number, c.updated, 10, v, 1, 0, {}, 1, e);
    stop();
    EXPECT_EQ(e, c.err) << c.kind << c.number;
  }
}

// The interpreter's copies ("dv") read the library's value pools, each from the item's start in
// it and laid out with the extents of the sets; every pool holds its own run of values.
TEST_F(Copies, InterpreterCopiesFromThePools) {
  auto run_of = [](float base, std::int64_t n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = base + static_cast<float>(k + 1);
    return v;
  };
  dvinc4::RCMEM.adopt(run_of(100, 10), {10});
  psimmod2::RCMEMPS.adopt(run_of(200, 10), {10});
  dvinc7::UCMEM.adopt(run_of(300, 10), {10});
  simres0::SIMRES.adopt(run_of(400, 10), {10});
  dvinc4::ICMEM.adopt({501, 502, 503, 504, 505}, {5});
  psimmod2::ICMEMPS.adopt({601, 602, 603, 604, 605}, {5});
  dvinc1::CSWKST(1) = 3;
  dvinc1::UCWKST(1) = 5;
  dvinc1::CSWKST(4) = 2;
  dvinc1::VCWKST(1) = 2;
  dvinc1::VCWKST(4) = 7;
  dvinc1::CSIUFM(1) = "y";
  struct Case {
    const char* what;
    std::string kind;
    std::int32_t number, updated;
    std::string raveraz;
    std::vector<float> reals;
    std::vector<std::int32_t> ints;
  } cases[] = {
      {"real coefficient", "cs", 1, 0, "n", {103, 104, 105, 106, 107, 108}, {}},
      {"post-simulation real", "cs", 1, 0, "y", {203, 204, 205, 206, 207, 208}, {}},
      {"updated values", "cs", 1, 1, "n", {305, 306, 307, 308, 309, 310}, {}},
      {"integer coefficient", "cs", 4, 0, "n", {}, {502, 503, 504}},
      {"post-simulation integer", "cs", 4, 0, "y", {}, {602, 603, 604}},
      {"variable", "vc", 1, 0, "n", {402, 403, 404, 405}, {}},
      {"ranking variable", "vcd", 4, 0, "n", {407, 408}, {}},
  };
  for (const Case& c : cases) {
    if (c.kind == "cs") dvinc1::CSRAVERAZ(c.number) = c.raveraz;
    std::vector<float> rv(c.reals.size(), -1.0f);
    std::vector<std::int32_t> iv(c.ints.size(), -1);
    std::string e;
    kgcuvtv("dv", c.kind, c.number, c.updated, static_cast<std::int32_t>(rv.size()), rv, 1,
            static_cast<std::int32_t>(iv.size()), iv, 1, e);
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(rv, c.reals) << c.what;
    EXPECT_EQ(iv, c.ints) << c.what;
  }
  // A stretch that would run past the end of its pool is refused, not read.
  dvinc1::CSRAVERAZ(1) = "n";
  dvinc1::CSWKST(1) = 6;
  std::vector<float> rv(6);
  std::string e;
  start();
  kgcuvtv("dv", "cs", 1, 0, 6, rv, 1, 0, {}, 1, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected model array");
}

TEST_F(Copies, FillingStorageFromAVector) {
  std::vector<float> v(25);
  for (int k = 0; k < 25; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  std::string e;
  kg1datcv("kg", "cs", 5, 25, v, 6, 0, {}, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(a5_[0], 6.0f);
  EXPECT_EQ(a5_[19], 25.0f);
  start();
  kg1datcv("kg", "cs", 5, 25, v, 7, 0, {}, 1, e);
  stop();
  EXPECT_EQ(e, "E-Not enough values in InRealArray");
}

TEST_F(Copies, ComponentNames) {
  struct Case {
    std::string kind;
    std::int32_t number, cmpno, quote;
    std::string text, err;
  };
  for (const Case& c : {Case{"va", 1, 3, 0, "pm(food,EU)", ""}, Case{"va", 1, 0, 0, "pm(COM,REG)", ""},
                        Case{"va", 1, 2, 1, "pm(\"mnfcs\",\"USA\")", ""},
                        Case{"va", 4, 2, 1, "z(\"mnfcs\")", ""}, Case{"va", 2, 3, 0, "x(3)", ""},
                        Case{"cs", 2, 1, 0, "a2", ""}, Case{"va", 1, 5, 0, "", "E-CMPNO out of range"},
                        Case{"va", 1, -1, 0, "", "E-Unexpected Cmpno"},
                        Case{"xx", 1, 1, 0, "", "E-Unexpected CSVCTP:xx"}}) {
    std::string text(4, '#'), e;
    std::int32_t len = -1;
    start();
    kgcvac(c.kind, c.number, 1, c.cmpno, {}, ",", c.quote, text, len, e);
    stop();
    EXPECT_EQ(e, c.err) << c.text;
    if (c.err.empty()) {
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(len, static_cast<std::int32_t>(c.text.size()));
    }
  }
  std::string text, e;
  std::int32_t len = 0;
  kgcvac("va", 1, 0, 0, {2, 1, 9, 9, 9, 9, 9}, ",", 0, text, len, e);  // by positions
  EXPECT_EQ(text, "pm(mnfcs,USA)");
}

TEST_F(Copies, CondensedTablesAndClosureLists) {
  std::string e;
  for (std::int32_t v = 1; v <= 5; ++v) dvinc1::NCP(v) = v;
  dvinc1::allcvc(2, e);
  dvinc1::allbvc(3, e);
  kgcvc("c", 5, 2, e);
  kgcvc("b", 5, 3, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::CVCNAM(2), pad("z", 15));
  EXPECT_EQ(dvinc1::BVCNAM(2), pad("y", 15));
  EXPECT_EQ(dvinc1::BVCNCP(3), 4);
  start();
  kgcvc("c", 5, 3, e);
  stop();
  EXPECT_EQ(e, "E--TYPE: 1  POSITION: 100");
  // Closure codes: the first variable x,n,x,x, the second x,x.
  e.clear();
  dvinc1::NUMCVC = 2;
  dvinc1::CVCNCP(1) = 4;
  dvinc1::CVCNCP(2) = 2;
  dvinc5::allmnc(7, e);
  dvinc5::allmli(7, e);
  const std::string x = "xnxxxx", y = "nnyynn";
  for (int k = 1; k <= 6; ++k) {
    dvinc5::CPXNAP(k) = std::string(1, x[static_cast<std::size_t>(k - 1)]);
    dvinc5::CPSHAP(k) = std::string(1, y[static_cast<std::size_t>(k - 1)]);
  }
  kgcpep(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::EXCMP(1), 3);
  EXPECT_EQ(dvinc1::ENDCMP(1), 1);
  EXPECT_EQ(dvinc1::EXCMP(2), 2);
  EXPECT_EQ(dvinc5::TEXLST, 3);
  EXPECT_EQ(dvinc5::EXLST(3), 4);
  EXPECT_EQ(dvinc5::TNDLST, 1);
  EXPECT_EQ(dvinc5::ENDLST(1), 2);
  EXPECT_EQ(dvinc5::TSHLST, 2);
  EXPECT_EQ(dvinc5::SHLST(2), 4);
  dvinc5::CPXNAP(2) = "e";
  start();
  kgcpep(e);
  stop();
  EXPECT_EQ(e, "E-Unexpected CPXNAP character e");
}

TEST_F(Copies, VariablesAndTheSolutionVectors) {
  // Statuses c (4 values), o, b (1), c (2), B (3).
  std::string e;
  dvinc1::VCWKST(1) = 1;
  dvinc1::VCWKST(3) = 5;
  dvinc1::VCWKST(4) = 6;
  dvinc1::VCWKST(5) = 8;
  std::vector<float> ful(8, 0.0f);
  kgcmpv(5, 8, ful, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ful, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 0}));
  std::vector<float> endsol = {10, 20, 30, 40, 50, 60, 70, 80};
  kgetsp(5, 8, endsol, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(pm_[3], 40.0f);
  EXPECT_EQ(y_, 50.0f);
  EXPECT_EQ(z_[1], 70.0f);
  EXPECT_EQ(w_[0], 0.0f);
  dvinc1::VCWKST(4) = 7;
  start();
  kgetsp(5, 8, endsol, e);
  stop();
  EXPECT_EQ(e, "E-VCWKST/SimResStart problem");
}

}  // namespace
