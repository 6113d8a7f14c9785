// The older release's subset check: one lookup per element, in the subset's own order.
#include "../statements/sets_test_support.h"

#include "cmdfile/kgdebg.h"
#include "statements/subsets.h"

namespace {

auxfix::Body subset_body(std::int32_t ssno, std::int32_t small, std::int32_t big) {
  auxfix::Body b;
  b.tag().i(ssno).i(small).i(big).t("e").i(1).t("    ", 4).t("SMALL", 12).t("BIG", 12).t("n");
  return b;
}

class OlderSubsetCheck : public SetsTest {
 protected:
  void niss(std::int32_t u, std::int32_t ssno, std::string& e) {
    kgniss("kg", u, ssno, dvinc6::DSSMP, dvinc6::SSMP, dvinc5::MMNST, dvinc5::STNM, dvinc5::SSZ,
           dvinc5::SZUB, dvinc5::ELAD, dvinc3::MMEL, dvinc3::STEL, dvinc5::MMNFL, dvinc5::AFN,
           dvinc5::AFS, lfnord_, 1, rdun_, 1, dvinc5::MMNSS, dvinc5::SSMPST, e);
  }
};

TEST_F(OlderSubsetCheck, ElementsLookedUpInTheirOwnOrder) {
  tables(3);
  known(1, 1, {"usa", "EU"});
  known(2, 3, {"EU", "JPN", "USA"});
  known(3, 6, {"CHN", "AUS"});
  dvinc5::STNM(3) = pad("SMALL2", 12);
  dvinc5::SSMPST(1) = 1;
  dvinc5::SSMPST(2) = 3;
  kgdebg::DEBG(248) = 1;  // no second method to compare with
  const auto u = records({subset_body(1, 1, 2), subset_body(2, 3, 2)});
  start();
  std::string e;
  niss(u, 1, e);
  auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc6::SSMP(1), 3);
  EXPECT_EQ(dvinc6::SSMP(2), 1);
  EXPECT_FALSE(has_line(lines, "debg(248): SSMAP agrees with SSMAP_FAST"));
  // CHN comes first in the subset, AUS first in sorted order: the older check names CHN.
  start();
  niss(u, 2, e);
  lines = stop();
  EXPECT_EQ(e, "E-Subset declaration not satisfied");
  EXPECT_TRUE(has_line(lines, "   element 'CHN' of set 'SMALL2' is not"));
  close_unit(u);
}

}  // namespace
