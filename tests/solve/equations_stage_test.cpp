// The equation stage of the first pass writes the Equations file: its headers in their order,
// and the matrix read back as a later run reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "cmdfile/options_menu.h"
#include "harness.h"
#include "headerarray/finding.h"
#include "headerarray/identification.h"
#include "results/equations_file.h"
#include "results/write_types.h"
#include "solve/step_driver.h"
#include "solve/step_records.h"
#include "support/ordinary_run.h"
#include "support/terminal_capture.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

namespace {

void model();

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

class EquationsStage : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
  }
  // The equation stage of the first pass with the Equations file asked for; no_row: row 2 has no
  // entries.
  std::vector<std::string> first_stage(bool no_row, std::string& e) {
    model();
    kgmnz::allmnz2('p', 400, 400, 400, e);
    kgmnz::EQNZ = 0;
    harness::Pass p;
    p.fmrhsc = false;
    harness::submatrix(p, e);
    if (!e.empty()) return {};
    if (no_row) {
      std::int32_t kept = 0;
      for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) {
        if (kgmnz::EQROW(k) == 2) continue;
        ++kept;
        kgmnz::EQCOEF(kept) = kgmnz::EQCOEF(k);
        kgmnz::EQROW(kept) = kgmnz::EQROW(k);
        kgmnz::EQCOL(kept) = kgmnz::EQCOL(k);
      }
      kgmnz::EQNZ = kept;
    }
    ovbas1::programeqfilewritetype = "ha";
    const std::string name = (dir_ / "run.eq4").string();
    kgun1[0] = test_support::open_binary_unit(name, true);
    std::string wt = "ha";
    ovflwt("wr", kgun1[0], wt, e);
    kgpf1(3) = 1;
    std::int32_t nwtcnt = 0, use48 = 1, npassa = 3, autoac = 0, scaleq = 0, lhsnz1 = 0;
    float prvsum = 0.0f;
    start();
    kgeqb("kg", {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
          .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
          .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1, .prvsum = prvsum, .keepad = " ",
          .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, {.svef = 1, .newton = 0, .cptworuns = 0,
          .accurate = 0, .doapprox = 0}, e);
    return stop();
  }
};

// The harness as a model: p over COL (c1..c6), one condensed equation E over ROW (r1..r3).
void model() {
  harness::set_tables(3);
  using namespace dvinc1;
  dvinc5::MMNST = dvinc5::NUMST = 2;
  dvinc5::STNM.adopt({"COL", "ROW"}, {2});
  dvinc5::SSZ.adopt({6, 3}, {2});
  dvinc5::SZUB.adopt({6, 3}, {2});
  dvinc5::STLB.adopt({"columns", "rows"}, {2});
  dvinc5::STRAVERAZ.adopt({"n", "n"}, {2});
  dvinc5::STELST.adopt({"k", "k"}, {2});
  dvinc5::ELAD.adopt({1, 7}, {2});
  dvinc5::STTP.adopt({"n", "n"}, {2});
  dvinc3::MMEL = 9;
  dvinc3::STEL.adopt({"c1", "c2", "c3", "c4", "c5", "c6", "r1", "r2", "r3"}, {9});
  dvinc5::NUMSS = 0;
  NUMVC = NUMBVC = NUMCVC = 1;
  VCNAM.adopt({"p"}, {1});
  VCSTAT.adopt({"c"}, {1});
  VCNIND.adopt({1}, {1});
  VCSTNP.adopt({1}, {1});
  DVCSTN = 1;
  VCSTN.adopt({1}, {1});
  VCLB.adopt({"the unknowns"}, {1});
  VCLEV.adopt({0}, {1});
  CVCNAM.adopt({"p"}, {1});
  CVCTP.adopt({"c"}, {1});
  MMNEQ = NUMEQ = 1;
  EQNAM.adopt({"E"}, {1});
  EQSTAT.adopt({"c"}, {1});
  EQNIND.adopt({1}, {1});
  EQSTNP.adopt({1}, {1});
  DEQSTN = 1;
  EQSTN.adopt({2}, {1});
  NEQ.adopt({3}, {1});
  EQLB.adopt({"the equations"}, {1});
  PGDSIM = 0;  // the stage ends after organising
  FMRHSC = 0;  // the store holds every column
}

TEST_F(EquationsStage, FirstPassWritesTheEquationsFile) {
  std::string e;
  const auto out = first_stage(false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kglg1[19], 1);
  EXPECT_NE(std::find(out.begin(), out.end(), "  (Writing the Equations file.)"), out.end());

  // The headers in the order the stage writes them.
  std::vector<std::string> heads;
  std::int32_t listed = 0;
  ASSERT_TRUE(list_all_headers(kgun1[0], heads, listed, e));
  ASSERT_EQ(e, "");
  heads.resize(static_cast<std::size_t>(listed));
  for (auto& h : heads) h.resize(4);
  // Behind the write type: levels, sets, elements, variables, equations, subsets, model and
  // matrix, types.
  const VS order = {"XXWT", "VCLE", "STNM", "SSZ ", "STLB", "ELST", "STEL", "ELAD", "VCNA", "VCAR",
                    "VCLB", "EQNM", "EQSZ", "EQNA", "EQAR", "EQLB", "STTP", "SSLS", "SSBS", "SSIO",
                    "SSMS", "SSMP", "MODL", "VARS", "VNCP", "NROW", "NONZ", "RPOS", "CPTR", "VCTP"};
  EXPECT_EQ(heads, order);

  // The matrix as a later run reads it: every nonzero of the harness by columns.
  std::string model(8, ' '), modid(60, ' ');
  std::int32_t vers = 0, ncvc = 0, nrow = 0, nnz = 0, ncol = 0;
  VS names(1);
  VI ncp(1), rows(20), cptr(7);
  std::vector<float> vals(20);
  rdeq4(kgun1[0], 1, "NUMCVC", 3, "MMNROW", 20, "MMNZ1", 20, "MMNZ", 6, "MMNCOL", model, vers, modid, ncvc, names, ncp,
        nrow, nnz, vals, rows, ncol, cptr, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(nrow, 3);
  EXPECT_EQ(ncol, 6);
  std::map<std::pair<int, int>, float> got, want;
  for (int j = 1; j <= ncol; ++j)
    for (int k = cptr[j - 1]; k < cptr[j]; ++k) got[{rows[k - 1], j}] = vals[k - 1];
  for (int i = 0; i < harness::nrow; ++i)
    for (int j = 0; j < harness::ncol; ++j)
      if (harness::A[i][j] != 0.0f) want[{i + 1, j + 1}] = harness::A[i][j];
  EXPECT_EQ(got, want);
  std::string ln(70, ' ');
  VS tp(1);
  std::int32_t n = 0, l = 0;
  getcvn(kgun1[0], "VCTP", StrArrayOut{tp, 1}, 1, 1, n, l, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(tp, VS{"c"});
}

TEST_F(EquationsStage, ARowWithoutEntriesKeepsTheEquationsFileAndStopsTheStage) {
  std::string e;
  const auto out = first_stage(true, e);
  EXPECT_EQ(e.substr(0, 17), "E-One row is zero");
  // The file is complete and kept, its matrix written; the types behind it and the step are not.
  EXPECT_EQ(kglg1[19], 1);
  EXPECT_NE(std::find(out.begin(), out.end(), "    are zero (see the earlier message to check which rows),"), out.end());
  EXPECT_EQ(std::find(out.begin(), out.end(), " (Equations file deleted.)"), out.end());
  EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const std::string& l) {
    return l.find("Beginning simulation") != std::string::npos;
  }));
  for (const char* name : {"KGOREQ", "KGEQB"})
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.find(name) != std::string::npos; }))
        << name;
  // The file as a later run opens it.
  std::vector<std::string> heads;
  std::int32_t listed = 0;
  e.clear();
  close_unit(kgun1[0]);
  ASSERT_TRUE(list_all_headers(test_support::open_binary_unit((dir_ / "run.eq4").string(), false), heads, listed, e));
  heads.resize(static_cast<std::size_t>(listed));
  ASSERT_FALSE(heads.empty());
  EXPECT_EQ(heads.back().substr(0, 4), "CPTR");
}

}  // namespace
