// The model tables nolvar reads from the Auxiliary files written from nolvar.model against its
// storage catalogue: counts, types, updated coefficients, argument sets, and every array's
// element count agreeing with the size check.
#include <optional>

#include "storage_fixture.h"
#include "messages/run.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/sizes.h"
#include "tables/statement_tables.h"
#include "utilities/opening.h"

namespace nolvar_test {
namespace {

class AuxTables : public MessageTest {
 protected:
  void read_tables() {
    test_support::ordinary_run_settings();
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(std::string(NOLVAR_AUX_DIR) + "/nolvar", 512);
    std::string xs = "nolvar", xt = "nolvar", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1, xs_ = 0, xt_ = 0;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, e);
    ASSERT_EQ(e, "");
    kgraxs(xs_, auxid::axs_version, h_, cprun, e);
    ASSERT_EQ(e, "");
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h_.created, axttime, xt_, std::string(auxid::nolvar.generated), e);
    ASSERT_EQ(e, "");
    kgcgrn(xt_, e);
    kgrxt0(xt_, e);
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    kgrxt1(xt_, "kg", created, h_.flag(2), h_.flag(5) ? 1 : 0, nucs, e);
    ASSERT_EQ(e, "");
    kgrxmf(xt_, e);
    ASSERT_EQ(e, "");
    kgrxt2(xt_, "kg", h_.flag(2), h_.flag(5) ? 1 : 0, h_.ncsmvc, e);
    ASSERT_EQ(e, "");
  }
  AxsHeader h_;
};

TEST_F(AuxTables, TheTablesAgreeWithTheCatalogue) {
  read_tables();
  const nolvar_storage::Catalogue& cat = nolvar_catalogue::catalogue;
  ASSERT_EQ(dvinc1::NUMCS, 427);
  ASSERT_EQ(dvinc1::NUMVC, 265);
  ASSERT_EQ(dvinc5::NUMST, 67);
  ASSERT_EQ(dvinc5::NUMSS, 79);  // maps 1-18 of the first group, 19-23 of the third, 24-71 of groups 4-8, 72-79 of the ninth
  EXPECT_EQ(trim(dvinc5::STNM(1)), "REG");
  EXPECT_EQ(trim(dvinc5::STNM(19)), "BLOC");
  EXPECT_EQ(trim(dvinc5::STNM(10)), "ENDWS_COMM");
  for (std::int32_t c = 1; c <= 427; ++c) {
    const CoefShape& s = cat.coefficients[static_cast<std::size_t>(c - 1)];
    EXPECT_EQ(trim(dvinc1::CSNAM(c)), s.name) << c;
    EXPECT_EQ(dvinc1::CSTP(c), std::string(1, cat.types[static_cast<std::size_t>(c - 1)])) << c;
    ASSERT_EQ(dvinc1::CSNIND(c), s.rank) << c;
    for (std::int32_t k = 0; k < s.rank; ++k)
      EXPECT_EQ(dvinc1::CSSTN(dvinc1::CSSTNP(c) + k), s.dims[static_cast<std::size_t>(k)].set) << c;
    const bool updated = std::find(cat.updated.begin(), cat.updated.end(), c) != cat.updated.end();
    EXPECT_EQ(dvinc1::CSIUFM(c), updated ? "y" : "n") << c;
  }
  for (std::int32_t v = 1; v <= 265; ++v) {
    const CoefShape& s = cat.variables[static_cast<std::size_t>(v - 1)];
    EXPECT_EQ(trim(dvinc1::VCNAM(v)), s.name) << v;
    ASSERT_EQ(dvinc1::VCNIND(v), s.rank) << v;
    for (std::int32_t k = 0; k < s.rank; ++k)
      EXPECT_EQ(dvinc1::VCSTN(dvinc1::VCSTNP(v) + k), s.dims[static_cast<std::size_t>(k)].set) << v;
  }
}

TEST_F(AuxTables, ZeroDivideSettingsOfGroupsFourToEight) {
  // Group 5 sets the default before each of its four ratios and turns it off before PMSHR;
  // group 7 sets it before each of its four ratios and again before FMSHR. No other statement of
  // groups 4 to 8 changes it.
  read_tables();
  const std::vector<std::int32_t> want = {510, 517, 521, 528, 532, 685, 693, 697, 702, 706};
  std::vector<std::int32_t> got;
  for (std::int32_t k = 380; k <= 836; ++k)
    if (dvinc5::IGTP(k) == "zd") got.push_back(k);
  EXPECT_EQ(got, want);
}

TEST_F(AuxTables, EveryArrayHasTheSizeTheTablesGiveIt) {
  read_tables();
  nolvar_storage::install(nolvar_catalogue::catalogue);
  // Every set at the size the description gives it.
  for (std::int32_t s = 1; s <= 67; ++s) dvinc5::SSZ(s) = dvinc5::SZUB(s);
  std::string e;
  nolvar_storage::check_set_table(dvinc5::MMNST, e);
  nolvar_storage::check_fixed_extents(dvinc5::SSZ, e);
  ASSERT_EQ(e, "");
  kgincf::init_flag = 1;
  for (std::int32_t c = 1; c <= 427; ++c) {
    nolvar_c5::ssal1c(1, 1, c, dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "") << c;
  }
  nolvar_v3::ssalvc(dvinc5::MMNST, dvinc5::SSZ, e);
  nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
  ASSERT_EQ(e, "");
  auto elements = [](const StorageDescriptor& d) {
    std::int64_t n = 1;
    for (std::int32_t k = 0; k < d.rank; ++k) n *= d.upper[static_cast<std::size_t>(k)];
    return n;
  };
  for (std::int32_t c = 1; c <= 427; ++c) {
    std::int32_t size = 0;
    kgcvsiz("cs", c, size, e);
    EXPECT_EQ(elements(nolvar_storage::coefficient(c)), size) << c;
  }
  for (std::int32_t c : nolvar_catalogue::catalogue.updated) {
    std::int32_t size = 0;
    kgcvsiz("cs", c, size, e);
    EXPECT_EQ(elements(nolvar_storage::update(c)), size) << c;
  }
  for (std::int32_t v = 1; v <= 265; ++v) {
    std::int32_t size = 0;
    kgcvsiz("vc", v, size, e);
    EXPECT_EQ(elements(nolvar_storage::variable(v)), size) << v;
  }
  ASSERT_EQ(e, "");
}

}  // namespace
}  // namespace nolvar_test
