// SET statements and mappings that take values from the model's coefficients: a size given by
// an integer coefficient, a set ranked by a real coefficient, and the pool of mapping values.
#include "sets_test_support.h"

#include "statements/mappings.h"
#include "tables/model_storage.h"
#include "tables/simulation_modules.h"
#include "support/storage_desc.h"

namespace {

class SetsStorageTest : public SetsTest {
 protected:
  // Set 1 COM (a, b, c); coefficients 1 real over COM, 2 an integer scalar, 3 an integer
  // mapping over COM.
  void SetUp() override {
    SetsTest::SetUp();
    tables(3);
    known(1, 1, {"a", "b", "c"});
    std::string e;
    dvinc1::allcs(3, e);
    dvinc1::NUMCS = 3;
    dvinc1::allcss(4, e);
    const std::vector<std::vector<std::int32_t>> args = {{1}, {}, {1}};
    std::int32_t p = 1;
    for (std::int32_t c = 1; c <= 3; ++c) {
      dvinc1::CSNAM(c) = pad("c" + std::to_string(c), 12);
      dvinc1::CSNIND(c) = static_cast<std::int32_t>(args[c - 1].size());
      dvinc1::CSSTNP(c) = p;
      for (auto s : args[c - 1]) dvinc1::CSSTN(p++) = s;
      dvinc1::CSTP(c) = c == 1 ? "r" : "i";
      dvinc1::CSRAVERAZ(c) = "n";
      dvinc1::CSIUFM(c) = "n";
    }
    ASSERT_EQ(e, "");
    ovtables::set_model_storage(
        [this](std::int32_t n, StorageDescriptor& d, std::string& err) {
          switch (n) {
            case 1: d = test_support::storage_desc(values_, nullptr, {3}); break;
            case 2: d = test_support::storage_desc(nullptr, &size_, {1}); break;
            case 3: d = test_support::storage_desc(nullptr, map_, {3}); break;
            default: err = "E-Unexpected CSNO";
          }
        },
        [](std::int32_t, StorageDescriptor&, std::string&) {},
        [this](std::int32_t n, StorageDescriptor& d, std::string& err) {
          if (n == 1) d = test_support::storage_desc(variable_, nullptr, {3});
          else err = "E-Unexpected VCNO";
        });
    // Variable 1 over COM, in the condensed model.
    dvinc1::allvc(1, e);
    dvinc1::NUMVC = 1;
    dvinc1::allvcs(1, e);
    dvinc1::VCNAM(1) = pad("v", 15);
    dvinc1::VCSTAT(1) = "c";
    dvinc1::VCNIND(1) = 1;
    dvinc1::VCSTNP(1) = 1;
    dvinc1::VCSTN(1) = 1;
    ASSERT_EQ(e, "");
    kgprei(2) = 1;  // the preliminary pass works the sets out
  }
  float variable_[3] = {2.0f, 9.0f, 4.0f};
  float values_[3] = {5.0f, 5.0f, 1.0f};
  std::int32_t size_ = 2;
  std::int32_t map_[3] = {2, 1, 2};
};

TEST_F(SetsStorageTest, SizeFromCoefficientAndRankedSet) {
  dvinc5::SZUB(2) = 4;
  dvinc5::STELST(2) = "u";
  dvinc5::SZUB(3) = 3;
  dvinc5::ELAD(3) = 4;
  StRec sized;
  sized.setno = 2;
  sized.szub0 = 4;
  sized.szst = 'c';
  sized.szcn = 2;
  StRec ranked;
  ranked.setno = 3;
  ranked.szub0 = 3;
  ranked.setcnd = 'r';
  ranked.elst = 'R';
  ranked.isin = 1;
  ranked.iein = 1;
  ranked.istem = "u";
  StRec down = ranked;
  down.istem = "d";
  StRec bad = ranked;
  bad.istem = "x";
  const auto u = statements({sized, ranked, down, bad});
  std::string e;
  run(u, e, 0);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::SSZ(2), 2);
  run(u, e, 0);
  ASSERT_EQ(e, "");
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"c", "b", "a"}));
  dvinc5::SZUB(3) = 3;
  run(u, e, 0);
  ASSERT_EQ(e, "");
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"a", "b", "c"}));
  dvinc5::SZUB(3) = 3;
  start();
  run(u, e, 0);
  stop();
  EXPECT_EQ(e, "E-Unexpected ISTEM value for Set Ranked:x     ");
}

// A set ranked by the values of a variable (IEIN negative) or a coefficient, up and down: the
// program takes them from the model's arrays; the interpreter ("dv", which has read the head
// record itself) from SIMRES at the variable's start and from the coefficient pools at the
// coefficient's position.
TEST_F(SetsStorageTest, SetRankedByAVariableOrFromThePools) {
  dvinc4::RCMEM.adopt({0, 0, 0, 8, 6, 7}, {6});
  psimmod2::RCMEMPS.adopt({0, 3, 1, 2}, {4});
  simres0::SIMRES.adopt({0, 0, 7, 1, 3}, {5});
  dvinc1::CSPOS.adopt({4, 0, 0}, {3});
  dvinc1::VCWKST(1) = 3;
  struct Case {
    const char* what;
    std::string caller;
    std::int32_t iein;
    std::string dir, raveraz;
    std::vector<std::string> names;
  } cases[] = {
      {"program, variable, up", "kg", -1, "u", "n", {"a", "c", "b"}},
      {"program, variable, down", "kg", -1, "d", "n", {"b", "c", "a"}},
      {"interpreter, variable, up", "dv", -1, "u", "n", {"b", "c", "a"}},
      {"interpreter, variable, down", "dv", -1, "d", "n", {"a", "c", "b"}},
      {"interpreter, coefficient, up", "dv", 1, "u", "n", {"b", "c", "a"}},
      {"interpreter, coefficient, down", "dv", 1, "d", "n", {"a", "c", "b"}},
      {"interpreter, post-simulation coefficient", "dv", 1, "u", "y", {"b", "c", "a"}},
  };
  for (const Case& c : cases) {
    if (c.raveraz == "y") dvinc1::CSPOS(1) = 2;
    dvinc1::CSRAVERAZ(1) = c.raveraz;
    dvinc5::SSZ(3) = -1;
    dvinc5::SZUB(3) = 3;
    dvinc5::ELAD(3) = 4;
    StRec ranked;
    ranked.setno = 3;
    ranked.szub0 = 3;
    ranked.setcnd = 'r';
    ranked.elst = 'R';
    ranked.isin = 1;
    ranked.iein = c.iein;
    ranked.istem = c.dir;
    const auto u = c.caller == "kg" ? statements({ranked}) : records({body(ranked)}, "st", false);
    std::string e;
    std::int32_t setno = 0;
    kgst(c.caller, u, setno, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::SZUB,
         dvinc5::STIST, dvinc5::ELAD, dvinc5::STNM, dvinc5::STELST, dvinc5::STTP, dvinc5::MMNFL,
         dvinc5::AFN, dvinc5::AFS, lfnord_, 1, rdun_, 0, dvinc1::MMNCS,
         c.caller == "kg" ? dvinc1::CSWKST : dvinc1::CSPOS, dvinc1::CSRAVERAZ, dvinc1::MMNVC,
         dvinc1::VCWKST, dvinc6::DSSMP, dvinc6::SSMP, dvinc5::MMNSS, dvinc5::SSMPST, 1, e);
    ASSERT_EQ(e, "") << c.what;
    EXPECT_EQ(setno, 3) << c.what;
    EXPECT_EQ(names_of(3), c.names) << c.what;
    close_unit(u);
  }
}

TEST_F(SetsStorageTest, MappingValuesPooled) {
  std::string e;
  dvinc1::NUMCS = 3;
  smvlst0::all_smvlst(3, e);
  kgsmvl::allsmv("p", 1, e);
  kgsmvl::TPSMVL = 0;
  kgrsmv(3, 1, dvinc5::MMNST, dvinc5::SSZ, dvinc1::MMNCS, smvlst0::SMVLST, e);
  ASSERT_EQ(e, "");
  kgrsmv(3, 1, dvinc5::MMNST, dvinc5::SSZ, dvinc1::MMNCS, smvlst0::SMVLST, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgsmvl::TPSMVL, 6);
  EXPECT_EQ(smvlst0::SMVLST(3), 4);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(kgsmvl::STMVAL(k + 1), map_[k % 3]);
}

}  // namespace
