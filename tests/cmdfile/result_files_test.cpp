#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/end_of_run.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/result_files.h"
#include "cmdfile/solution_method.h"
#include "cmdfile_fixture.h"
#include "platform/fileio.h"

namespace {

// The headers of a header-array file in their order: the records of exactly four characters.
std::vector<std::string> headers_of(const std::string& name) {
  std::vector<std::string> h;
  const int u = 289;
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  if (platform::unit_open(u, rq, iomsg) != 0) return h;
  std::vector<std::uint8_t> rec;
  while (platform::unit_read_record(u, rec, iomsg) == 0)
    if (rec.size() == 4) h.emplace_back(rec.begin(), rec.end());
  platform::unit_close(u, false, iomsg);
  return h;
}

class ResultFiles : public CmdfileTest {
 protected:
  Lines run(const std::string& text, const std::string& cmf, std::int32_t pgdsim, std::string& e,
            std::int32_t doeqns = -1) {
    new_run();
    kgrunfiles = KgRunFiles{};
    kgslc1 = {0, 0, 0};
    kgslc2 = {0};
    sim = KgSimulationSettings{};
    auxiliary_table();
    read_cmf(text, e, cmf);
    EXPECT_EQ(e, "") << text;
    ovscmf(1, e);
    ovsrec(0, e);
    sim.pgdsim = pgdsim;
    sim.doeqns = doeqns < 0 ? pgdsim : doeqns;
    kgrunfiles.progid = pad("<testmodel 21-DEC-2026>", 70);
    start();
    kgondf(KgSimulationCommandLine{}, sim, e);
    return stop();
  }
  KgSimulationSettings sim;
};

using H = std::vector<std::string>;

}  // namespace

TEST_F(ResultFiles, NewSolutionFileAndItsHistoryHeaders) {
  std::string e;
  run("steps = 2 4 6 ;\n", "run.cmf", 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(kgrunfiles.slnname), "run.sl4");
  EXPECT_EQ(trim(kgrunfiles.slcname), "run.slc");
  EXPECT_EQ(kglg1[9], 1);
  EXPECT_EQ(kgslc1[1], 1);
  std::string iomsg;
  platform::unit_close(kgun1[11], false, iomsg);
  platform::unit_close(kgslc1[0], false, iomsg);
  EXPECT_EQ(headers_of("run.sl4"), (H{"XXCR", "XXCD", "XXCP", "XXTD", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN",
                                      "PGNM", "WDIR", "CMDL", "KLFL", "XXTT", "CMFN"}));
  EXPECT_EQ(headers_of("run.slc"), (H{"XXCR", "XXCD", "XXCP", "XXTD", "XXWT", "XXNB", "XXTT", "CMFN"}));
}

TEST_F(ResultFiles, NamesFromTheCommandFile) {
  struct C {
    const char* cmf;
    const char* text;
    std::int32_t pgdsim;
    const char* error;
    const char* sl4;
    const char* slc;
  };
  const C cases[] = {
      {"run.cmf", "steps = 2 ; solution file = <cmf>-a ;\n", 1, "", "run-a.sl4", "run-a.slc"},
      {"run.cmf", "steps = 2 ; solution file = \"<cmf>-a.SL4\" ;\n", 1, "", "run-a.sl4", "run-a.slc"},
      {"run.txt", "steps = 2 ;\n", 1, "E-Solution file name not specified", nullptr, nullptr},
      {"run.cmf", "steps = 2 ; AVC file = yes ;\n", 1, "E-AVC/SLC/UDC problem", nullptr, nullptr},
      {"run.cmf", "steps = 2 ; BCV file = x ;\n", 1, "E-BCV files no longer produced", nullptr, nullptr},
      {"run.cmf", "steps = 2 ; UDC file = yes ; AVC file = yes ; slc file = no ;\n", 1, "", "run.sl4", "run.slc"},
  };
  for (const C& c : cases) {
    std::string e;
    kgrunfiles = KgRunFiles{};
    const Lines out = run(c.text, c.cmf, c.pgdsim, e);
    EXPECT_EQ(e, c.error) << c.text << ::testing::PrintToString(out);
    if (c.sl4) {
      EXPECT_EQ(trim(kgrunfiles.slnname), c.sl4);
      EXPECT_EQ(trim(kgrunfiles.slcname), c.slc);
      EXPECT_TRUE(std::filesystem::exists(c.sl4));
    }
  }
}

TEST_F(ResultFiles, CvlFileOfAFormulaOnlyRun) {
  std::string e;
  run("CVL file = yes ;\n", "run.cmf", 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(kgrunfiles.cvlname), "run.cvl");
  std::string iomsg;
  platform::unit_close(kgslc1[0], false, iomsg);
  EXPECT_EQ(headers_of("run.cvl"), (H{"XXTD", "XXWT", "XXNB", "XXCR", "XXCD", "XXCP", "KLFL", "XXTT", "CMFN"}));
  // In a simulation the request is ignored.
  const Lines out = run("steps = 2 ; CVL file = x ;\n", "run.cmf", 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgrunfiles.wrcvl, 0);
  EXPECT_NE(std::find(out.begin(), out.end(), "  Ignoring request to write CVL file since are doing simulation."),
            out.end());
}

TEST_F(ResultFiles, ExistingEquationsAndSlcFiles) {
  std::string e;
  // The Equations file and SLC file of an earlier run.
  for (const char* f : {"old.eq4", "old.slc"}) std::ofstream(f) << "x";
  auto prepare = [&] {
    new_run();
    for (const char* f : {"old.eq4", "old.slc"}) std::ofstream(f) << "x";
  };
  prepare();
  kgslc1 = {0, 0, 0};
  auxiliary_table();
  read_cmf("steps = 2 ; use equations file old ; use slc file ; solution file = new ;\n", e, "run.cmf");
  ASSERT_EQ(e, "");
  ovscmf(1, e);
  sim = KgSimulationSettings{};
  sim.pgdsim = sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgpf1(17), 1);
  EXPECT_EQ(kglg1[19], 1);
  EXPECT_EQ(trim(kgrunfiles.slcexname), "old.slc");
  // The new SLC file would have the old one's name.
  prepare();
  kgslc1 = {0, 0, 0};
  auxiliary_table();
  read_cmf("steps = 2 ; use equations file old ; use slc file ; solution file = OLD ;\n", e, "run.cmf");
  ovscmf(1, e);
  sim = KgSimulationSettings{};
  sim.pgdsim = sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  stop();
  EXPECT_EQ(e, "E-Old/new SLC name clash");
}

TEST_F(ResultFiles, NewEquationsFileWithTheModelIdentification) {
  std::string e;
  const Lines out = run("equations file = eqs ; model = toy ; version = 3 ; identifier = two words ;\n", "run.cmf",
                        0, e, 1);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(kgrunfiles.eqname), "eqs.eq4");
  EXPECT_EQ(trim(kgrunfiles.ewkname), "eqs.ewk");
  EXPECT_EQ(std::make_tuple(trim(dvinc1::model), dvinc1::vers, trim(dvinc1::modid)),
            std::make_tuple(std::string("toy"), 3, std::string("two words")));
  EXPECT_NE(std::find(out.begin(), out.end(), "  (Model is 'toy'.   Version number is 3.)"), out.end());
  std::string iomsg;
  platform::unit_close(kgun1[0], false, iomsg);
  EXPECT_EQ(headers_of("eqs.eq4"), (H{"XXCR", "XXCD", "XXCP", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN"}));
}
