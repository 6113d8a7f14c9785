// The model tables fendro reads from its Auxiliary files against its storage: names, argument
// sets and, at the sample sizes, the number of elements of every coefficient.
#include "fendro_fixture.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/sizes.h"
#include "utilities/fixed_text.h"
#include "messages/run.h"
#include "utilities/opening.h"

namespace fendro_test {
namespace {

// Reads fendro's Auxiliary files into the global model tables and holds them against the shapes
// and arrays of the storage. read_tables opens both files, takes the counts from the statement
// file's header, allocates the tables with them and only then reads the table file. The test then
// sets the set sizes by hand, since the tables are wanted at the sample sizes, and allocates each
// coefficient to compare its number of elements.
class FendroAuxTables : public MessageTest {
 protected:
  void read_tables() {
    test_support::ordinary_run_settings();
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(std::string(FENDRO_AUX_DIR) + "/fendro", 512);
    std::string xs = "fendro", xt = "fendro", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1, xs_ = 0, xt_ = 0;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, e);
    ASSERT_EQ(e, "");
    AxsHeader h;
    // The header must be read first, because allocate_model_tables sizes the tables from it.
    kgraxs(xs_, auxid::axs_version, h, cprun, e);
    ASSERT_EQ(e, "");
    ovtables::allocate_model_tables(h, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h.created, axttime, xt_, std::string(auxid::fendro.generated), e);
    kgcgrn(xt_, e);
    kgrxt0(xt_, e);
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    kgrxt1(xt_, "kg", created, h.flag(2), h.flag(5) ? 1 : 0, nucs, e);
    ASSERT_EQ(e, "");
  }
};

TEST_F(FendroAuxTables, CoefficientTablesAgreeWithTheStorage) {
  read_tables();
  ASSERT_EQ(dvinc1::NUMCS, 134);
  ASSERT_EQ(dvinc5::NUMST, 23);
  ASSERT_EQ(dvinc5::NUMSS, 13);
  // The sizes kgst gives the sets on the sample data.
  const std::int32_t sample[] = {3, 4, 1, 3, 1, 3, 1, 5, 7, 8};
  for (std::int32_t s = 1; s <= 10; ++s) dvinc5::SSZ(s) = sample[s - 1];
  dvinc5::SSZ(22) = 1;
  dvinc5::SSZ(23) = 8;
  // These belong to sets 11 to 21 in order: set 17 takes fixed[6], which is 3, the extent ATAX
  // needs.
  const std::int32_t fixed[] = {7, 2, 8, 4, 3, 2, 3, 4, 2, 2, 3};
  for (std::int32_t s = 11; s <= 21; ++s) dvinc5::SSZ(s) = fixed[s - 11];
  std::string e;
  fendro_storage::check_fixed_extents(dvinc5::SSZ, e);
  EXPECT_EQ(e, "");
  kgincf::init_flag = 1;
  for (std::int32_t c = 1; c <= 134; ++c) {
    const CoefShape& s = fendro_storage::shapes[c - 1];
    EXPECT_EQ(trim(dvinc1::CSNAM(c)), s.name);
    ASSERT_EQ(dvinc1::CSNIND(c), s.rank) << c;
    // CSSTNP gives the position of the first argument's set in CSSTN; the sets of the other
    // arguments follow it.
    for (std::int32_t k = 0; k < s.rank; ++k)
      EXPECT_EQ(dvinc1::CSSTN(dvinc1::CSSTNP(c) + k), s.dims[static_cast<std::size_t>(k)].set) << c;
    EXPECT_EQ(trim(dvinc1::CSTP(c)), "r");
    std::int32_t size = 0;
    kgcvsiz("cs", c, size, e);
    fendro_c5::ssal1c(1, 1, c, dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "") << c;
    EXPECT_EQ(static_cast<std::int64_t>(fendro_storage::arrays[c - 1]->values.size()), size) << c;
  }
}

}  // namespace
}  // namespace fendro_test
