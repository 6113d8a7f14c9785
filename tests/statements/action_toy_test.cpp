// The toy model's READ of V carried out from its own action record: the tables and the data file
// that modelgen writes, the set REG known from the data file, check-on-read in the first step.
#include <filesystem>

#include "data_test_support.h"

#include "platform/fileio.h"
#include "platform/records.h"
#include "statements/action_records.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_records.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"

namespace {

const std::string kStem = std::string(ORVANTA_BINARY_DIR) + "/toy/toy";
const std::string kToyTime = "at 10:45:37 on 22-SEP-2017";

class ToyActions : public DataFileTest {
 protected:
  void read_tables() {
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(kStem, 512);
    std::string xs = "toy", xt = "toy", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, e);
    ASSERT_EQ(e, "");
    kgraxs(xs_, auxid::axs_version, h_, cprun, e);
    ASSERT_EQ(e, "");
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h_.created, axttime, xt_, kToyTime, e);
    kgcgrn(xt_, e);
    kgrxt0(xt_, e);
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    kgrxt1(xt_, "kg", created, h_.flag(2), h_.flag(5) ? 1 : 0, nucs, e);
    kgrxmf(xt_, e);
    kgrxt2(xt_, "kg", h_.flag(2), h_.flag(5) ? 1 : 0, h_.ncsmvc, e);
    ASSERT_EQ(e, "");
  }
  std::int32_t xs_ = 0, xt_ = 0;
  AxsHeader h_;
};

TEST_F(ToyActions, ReadOfVFromTheToyDataFile) {
  read_tables();
  std::filesystem::copy_file(kStem + ".har", "toy.har");
  keep({"toy.har"});
  using namespace dvinc5;
  AFN(1, 1) = pad("toy.har", 512);
  // The element names are put in place as the SET actions of the run would: COM's from the
  // description, REG's from the data file.
  ASSERT_EQ(trim(STNM(1)), "COM");
  ASSERT_EQ(trim(STNM(2)), "REG");
  std::string e;
  dvinc3::allel("p", 6, e);
  ASSERT_EQ(e, "");
  const char* names[] = {"food", "mnfcs", "svces", "usa", "eu", "row"};
  for (int k = 0; k < 6; ++k) dvinc3::STEL(k + 1) = pad(names[k], 12);
  SSZ(1) = 3, ELAD(1) = 1, STELST(1) = "k";
  SSZ(2) = 3, ELAD(2) = 4, STELST(2) = "k";
  std::vector<float> v(9, -1.0f);
  auto lookup = [&v](std::int32_t, StorageDescriptor& d, std::string&) {
    d.rank = 2;
    d.upper = {3, 3, 0, 0, 0, 0, 0};
    d.real = v.data();
  };
  ovtables::set_model_storage(lookup, lookup, lookup);
  // The body up to the READ: the two SET actions and the subset action.
  std::vector<std::uint8_t> r;
  std::string iomsg;
  ASSERT_EQ(platform::unit_read_record(xs_, r, iomsg), 0);  // phase marker
  for (const char* kind : {"st", "st", "ss"}) {
    axsrec::KindRecord k;
    axsrec::read_kind(xs_, k, e);
    ASSERT_EQ(k.kind, kind);
    if (k.kind == "st") {
      axsrec::SetRecord s;
      axsrec::read_set(xs_, s, e);
    } else {
      axsrec::SubsetRecord s;
      axsrec::read_subset(xs_, s, e);
    }
    ASSERT_EQ(e, "");
  }
  bool iswr = true;
  std::int32_t wrst = 0, page = 1, used = 0, lfnord = 0, lfnowr = 0;
  std::string lffowr = " ";
  kgscrs("kg", 1, true, 0, true, false, xs_, kgun1_rdun(), kgun1_wrun(), 0, 0, lfnord, lfnowr, lffowr,
         NUMFL, 1, 1, 80, 60, 3, 0, 0, 1, 1, 1, 1, 1, 0, true, "row", false, false, false, false,
         page, used, 0, false, iswr, wrst, e);
  ASSERT_EQ(e, "");
  EXPECT_FALSE(iswr);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(dvinc1::RDLNM(1), pad("Values of flows", 70));
  // The file is left at the next statement, the first formula.
  axsrec::KindRecord next;
  axsrec::read_kind(xs_, next, e);
  EXPECT_EQ(next.kind, "fm");
  std::string ce;
  clseq(kgun1_rdun(), "keep", ce);
  expect_kept();
}

}  // namespace
