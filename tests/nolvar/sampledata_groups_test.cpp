// nolvar's generated reads-and-formulas groups, all fifteen, run over the sample database kept in
// models/nolvar/data: a preliminary pass and a first pass end without an error, and the values a
// few formulas give are the ones worked out by hand from the data, with the balance the
// database was built for holding on the model's own totals.
#include <filesystem>
#include <iostream>

#include "../statements/data_test_support.h"

#include "headerarray/finding.h"
#include "nolvar_database.h"
#include "nolvar_groups.h"
#include "nolvar_storage.h"
#include "platform/fileio.h"
#include "program/library_hooks.h"
#include "statements/sets.h"
#include "statements/element_file.h"
#include "statements/file_opening.h"
#include "support/table_values.h"
#include "statements/arith_report.h"
#include "tables/aux_files.h"
#include "tables/aux_identity.h"
#include "tables/aux_records.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"

namespace {

const std::string kStem = std::string(NOLVAR_AUX_DIR) + "/nolvar";
const char* const kFiles[] = {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har", "nolvar_data.har"};

class SampleDataGroups : public DataFileTest {
 protected:
  void read_tables() {
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(kStem, 512);
    std::string xs = "nolvar", xt = "nolvar", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, std::nullopt, e);
    ASSERT_EQ(e, "");
    kgraxs(xs_, auxid::axs_version, h_, cprun, e);
    ASSERT_EQ(e, "");
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h_.created, axttime, xt_, "at 10:45:37 on 22-SEP-2017", e);
    kgcgrn(xt_, e);
    kgrxt0(xt_, e);
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    kgrxt1(xt_, "kg", created, h_.flag(2), h_.flag(5) ? 1 : 0, nucs, e);
    kgrxmf(xt_, e);
    kgrxt2(xt_, "kg", h_.flag(2), h_.flag(5) ? 1 : 0, h_.ncsmvc, e);
    ASSERT_EQ(e, "");
    // The names of the sets with fixed elements, by way of their work file, as the run set-up
    // puts them first in the element pool.
    kgprei(1) = 1;
    kgtpei(2) = 1;
    std::int32_t el2un = 0;
    kgrfe(xt_, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2un, e);
    ASSERT_EQ(e, "");
    kgtem(dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2un, e);
    ASSERT_EQ(e, "");
  }

  // The reads-and-formulas groups' 55 arguments as a pass of the main program holds them.
  void run_group(std::size_t g, std::int32_t fstpas, std::string& errmes) {
    std::int32_t rdun = kgun1_rdun(), p2 = 0, p3 = 0, lfnord = 0, lfnowr = 0, rdfsno = 1, wrfsno = 1;
    std::string lffowr = " ", a9 = "row";
    std::int32_t ksint = 1, nsubint = 1, ntries = 1, kgext1 = 0, numfl = dvinc5::NUMFL, kgext2 = 0,
                 inrange = 1, kmstsl = 1, autoacc = 0;
    double fracsize = 1.0;
    std::int32_t a20 = 0;
    std::string a21 = " ", rcw2c2 = "n", rcw2c1 = "n";
    std::int32_t rtsiok = 1, axsun = xs_, un9 = xt_, wrun = kgun1_wrun(), un10 = 0, a29 = 0, dspun = 0,
                 dspi1 = 80, dspi2 = 60, dspi3 = 3, a34 = 1, a35 = 1, dosim = 1, disall = 0, dws = 0,
                 kpass = fstpas ? 1 : 0, lastpass = 1, sertab = 0, dspl1 = 0, dspl2 = 0, dspl3 = 0,
                 page = 1, used = 0, a47 = 0, a48 = 1, a49 = 0, writeud = 0, pass1calc1 = fstpas,
                 notfirst = 0, a54 = 0;
    nolvar_model::reads_groups[g].routine(
        rdun, p2, p3, lfnord, lfnowr, lffowr, rdfsno, wrfsno, a9, ksint, nsubint, ntries, kgext1, numfl,
        kgext2, inrange, kmstsl, autoacc, fracsize, a20, a21, rcw2c2, rcw2c1, rtsiok, axsun, un9, wrun,
        un10, a29, dspun, dspi1, dspi2, dspi3, a34, a35, dosim, disall, dws, kpass, lastpass, sertab,
        dspl1, dspl2, dspl3, page, used, a47, a48, a49, writeud, pass1calc1, fstpas, notfirst, a54, errmes);
  }

  // A pass of all the groups from the phase marker of the Statement file.
  void pass(std::int32_t prelim, std::int32_t fstpas, std::string& e) {
    kgprei(2) = prelim;
    std::string buf(4, ' ');
    posfil(xs_, "BCBC", buf, e);
    ASSERT_EQ(e, "");
    for (std::size_t g = 0; g < nolvar_model::reads_groups.size() && trim(e).empty(); ++g) run_group(g, fstpas, e);
  }

  // The tables, the storage, the library's hooks, the four files of the sample database and the
  // run's switches of a preliminary pass.
  void prepare(bool kept_files = true) {
    read_tables();
    nolvar_storage::install(nolvar_catalogue::catalogue);
    program_library_hooks();
    kgsetio::open_element_file = open_element_file_for_reading;
    for (const char* f : kFiles)
      if (kept_files)
        std::filesystem::copy_file(std::string(NOLVAR_DATA_DIR) + "/" + f, f,
                                 std::filesystem::copy_options::overwrite_existing);
    for (int f = 1; f <= 4; ++f) dvinc5::AFN(f, 1) = pad(kFiles[f - 1], 512);
    test_support::fill(dvinc5::DOIG, std::vector<std::string>(static_cast<std::size_t>(dvinc5::NUMIG), "y"));
    std::string e;
    smvlst0::all_smvlst(dvinc1::MMNCS, e);
    ASSERT_EQ(e, "");
    kgtpsi(2) = 1;
    // The program has a preliminary pass, as its start-up records: sets may be larger than the
    // sizes the description gives.
    kgtpei(3) = 1;
  }

  float* R(std::int32_t c) { return nolvar_storage::coefficient(c).real; }

  // Values worked by hand from the generator's rules for region r1 (3 regions, commodities e1-e4
  // with e4 the margin, capital goods fifth), and the balance on the model's own totals; every
  // flow is a whole number, so the sums are exact.
  void check_values() {
    EXPECT_EQ(R(2)[0], 4.0f);  // SIZE_TRAD
    EXPECT_EQ(R(6)[0], 5.0f);  // SIZE_PROD
    // GOVEXP(r1): VDGA 9 10 11 9 and VIGA 4 5 4 5.
    EXPECT_EQ(R(49)[0], 57.0f);
    EXPECT_EQ(R(95)[0], 4.0f / 13.0f);  // GMSHR(e1,r1): VIGA 4 of VGAT 13
    // REGINV(r1): endowments 10 7 8, domestic 4 5 3 4, imported 2 3 2 3; a quarter (12)
    // depreciates.
    EXPECT_EQ(R(77)[0], 51.0f);
    EXPECT_EQ(R(31)[0], 12.0f);
    EXPECT_EQ(R(78)[0], 39.0f);
    // CO2T(r1): one unit on each of the 2 x 5 + 4 purchases of the two members of set 14.
    EXPECT_EQ(R(82)[0], 28.0f);
    // Margins: one unit on each of the 4 x 3 x 3 routes, supplied 12 by each region.
    EXPECT_EQ(R(211)[0], 36.0f);  // VTMUSE
    EXPECT_EQ(R(212)[0], 36.0f);  // VTMPROV
    check_balance(3, 4);
  }

  // The balance on the model's own totals, at R regions and C commodities.
  void check_balance(std::size_t nreg, std::size_t ncom) {
    const float *save = R(9), *income = R(52), *evoa = R(22), *vdep = R(31), *netinv = R(78);
    float globsave = 0.0f, globinv = 0.0f;
    for (std::size_t r = 0; r < nreg; ++r) {
      float factor = -vdep[r];
      for (std::size_t e = 0; e < 3; ++e) factor += evoa[3 * r + e];
      float taxes = 0.0f;
      for (std::int32_t c : {57, 62, 67, 69, 71, 73, 75}) taxes += R(c)[r];  // TIU .. TIM
      EXPECT_EQ(income[r], factor + taxes) << "income of region " << r + 1;
      globsave += save[r];
      globinv += netinv[r];
    }
    EXPECT_EQ(globsave, globinv);
    EXPECT_EQ(R(79)[0], globinv);  // GLOBINV
    // VIWS = VXWD + VTFSD on every route.
    for (std::size_t k = 0; k < ncom * nreg * nreg; ++k) EXPECT_EQ(R(33)[k], R(34)[k] + R(210)[k]) << k;
    // Shares sum to one: the energy bundle of government purchases over set 23's seven members
    // and the private demand shares over set 47.
    for (std::size_t r = 0; r < nreg; ++r) {
      float ebl = 0.0f, up = 0.0f;
      for (std::size_t i = 0; i < 7; ++i) ebl += R(97)[7 * r + i];
      for (std::size_t i = 0; i < 2; ++i) up += R(150)[2 * r + i];
      EXPECT_NEAR(ebl, 1.0f, 1e-6f) << r;
      EXPECT_NEAR(up, 1.0f, 1e-6f) << r;
      // The distribution parameters of income sum to the DPARSUM of one the data give, the
      // utility elasticity is positive, and the price indices start at one.
      EXPECT_NEAR(R(239)[r] + R(240)[r] + R(241)[r], 1.0f, 1e-6f) << r;
      EXPECT_GT(R(238)[r], 0.0f);
      EXPECT_EQ(R(230)[r], 1.0f);
      EXPECT_GT(R(49)[r], 0.0f);  // GOVEXP
      EXPECT_GT(netinv[r], 0.0f);
      EXPECT_NEAR(R(290)[r], 1.0f, 1e-6f);  // EVSCALFACT in the base
    }
    EXPECT_GT(R(79)[0], 0.0f);  // GLOBINV
  }

  std::int32_t xs_ = 0, xt_ = 0;
  AxsHeader h_;
};

TEST_F(SampleDataGroups, AllGroupsRunAPreliminaryAndAFirstPass) {
  prepare();
  std::string e;
  start();
  pass(1, 0, e);
  auto lines = stop();
  if (!trim(e).empty())
    for (const auto& l : lines) std::cerr << l << "\n";
  ASSERT_EQ(trim(e), "");
  check_values();
  kgprei(3) = 1;
  nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
  ASSERT_EQ(trim(e), "");
  start();
  pass(0, 1, e);
  lines = stop();
  if (!trim(e).empty())
    for (const auto& l : lines) std::cerr << l << "\n";
  ASSERT_EQ(trim(e), "");
  check_values();
}

// A larger database from the generator, written here, passes the same way and balances.
TEST_F(SampleDataGroups, ALargerGeneratedDatabaseRunsAndBalances) {
  prepare(false);
  std::string e;
  const nolvar_data::Database db = nolvar_data::nolvar_database({5, 9, 3}, e);
  ASSERT_EQ(e, "");
  nolvar_data::write_nolvar_database(db, "", e);
  ASSERT_EQ(e, "");
  start();
  pass(1, 0, e);
  auto lines = stop();
  ASSERT_EQ(trim(e), "");
  EXPECT_EQ(dvinc5::SSZ(1), 5);
  EXPECT_EQ(dvinc5::SSZ(2), 9);
  check_balance(5, 9);
  kgprei(3) = 1;
  nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
  ASSERT_EQ(trim(e), "");
  start();
  pass(0, 1, e);
  lines = stop();
  ASSERT_EQ(trim(e), "");
  check_balance(5, 9);
}

}  // namespace
