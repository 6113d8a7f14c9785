// nolvar run as a program on the files its Command file names: the data under a name of the
// user's; and files that must stay: an Equations file that a run starts from is never deleted,
// whether the run fails before its SLC file opens or runs to the end without one, and neither it
// nor its SLC file can be taken as the name of the LOG file.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class NolvarFilesKept : public SimtoyProgram {
 protected:
  // The tariff cut of the sample database in two Euler steps, with further statements; the
  // database is copied into the run's directory under the name given.
  Outcome run(const std::string& extra, const std::string& database = "nolvar_data.har") {
    std::string cmf = text_of(fs::path(NOLVAR_DATA_DIR) / "nolvar_tariff.cmf");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"method = gragg ;", "method = euler ;"}, {"steps = 2 4 6 ;", "steps = 2 ;"},
             {"solution file = nolvar_tariff ;", ""}, {"log file = nolvar_tariff.log ;", ""},
             {"file data = nolvar_data.har ;",
              "file data = " + (database.find(' ') == std::string::npos ? database : '"' + database + '"') + " ;"}}) {
      const auto at = cmf.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) cmf.replace(at, from.size(), to);
    }
    fs::create_directories("run");
    for (const char* f : {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har"})
      fs::copy_file(fs::path(NOLVAR_DATA_DIR) / f, fs::path("run") / f, fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(NOLVAR_DATA_DIR) / "nolvar_data.har", fs::path("run") / database,
                  fs::copy_options::overwrite_existing);
    return run_in("run", cmf + extra, {"-cmf", "s.cmf"}, "nolvar_sets.har", ORVANTA_NOLVAR, NOLVAR_DATA_DIR);
  }
};

// The database under another name: the run reads the file the Command file names, with no file
// of the sample's name beside it, and gives the results of the sample's name.
TEST_F(NolvarFilesKept, TheDataFileIsTheOneTheCommandFileNames) {
  const Outcome mine = run("solution file = mine ;\n", "my_database.har");
  ASSERT_EQ(mine.rc, 0) << mine.out;
  EXPECT_FALSE(fs::exists("run/nolvar_data.har"));
  EXPECT_NE(mine.out.find("(Opened, as header, existing file 'my_database.har'.)"), std::string::npos) << mine.out;
  const Outcome sample = run("solution file = sample ;\n");
  ASSERT_EQ(sample.rc, 0) << sample.out;
  EXPECT_TRUE(text_of("run/mine.sl4").size() > 0);
  const auto cums = [](const std::string& f) {
    std::vector<std::string> v;
    for (const Record& r : records_of(f))
      if (r.header == "CUMS") v.push_back(r.bytes);
    return v;
  };
  EXPECT_FALSE(cums("run/mine.sl4").empty());
  EXPECT_EQ(cums("run/mine.sl4"), cums("run/sample.sl4"));
}

// A name with a blank, in quotes on the Command file: the quotes are not part of the name.
TEST_F(NolvarFilesKept, ADataFileWithABlankInItsName) {
  const Outcome blank = run("solution file = blank ;\n", "my data.har");
  ASSERT_EQ(blank.rc, 0) << blank.out;
  EXPECT_NE(blank.out.find("(Opened, as header, existing file 'my data.har'.)"), std::string::npos) << blank.out;
  const Outcome sample = run("solution file = sample ;\n");
  ASSERT_EQ(sample.rc, 0) << sample.out;
  std::vector<std::string> results[2];
  for (int k = 0; k < 2; ++k)
    for (const Record& r : records_of(k == 0 ? "run/blank.sl4" : "run/sample.sl4"))
      if (r.header == "CUMS") results[k].push_back(r.bytes);
  EXPECT_FALSE(results[0].empty());
  EXPECT_EQ(results[0], results[1]);
}

TEST_F(NolvarFilesKept, AnEquationsFileTheRunStartsFromIsKept) {
  const Outcome made = run("equations file = eqf ;\nsolution file = eqf ;\n");
  ASSERT_EQ(made.rc, 0) << made.out;
  const std::string eq4 = text_of("run/eqf.eq4"), slc = text_of("run/eqf.slc");
  ASSERT_FALSE(eq4.empty());
  ASSERT_FALSE(slc.empty());
  struct Case {
    std::string what;
    std::string statements;
    int rc;
    std::string last;  // a line the run ends with
  };
  const std::vector<Case> cases = {
      {"its SLC file missing", "use equations file eqf ;\nuse slc file oldslc ;\nsolution file = s1 ;\n", 1,
       "   (E-Unexpected input in non-recovery mode)\n"},
      {"no SLC file", "use equations file eqf ;\nsolution file = s2 ;\n", 0,
       " (The program has completed without error.)\n"},
      {"the LOG file named after it",
       "use equations file eqf ;\nsolution file = s3 ;\nlog file = eqf.eq4 ;\n", 1,
       "  This run reads that file (the Equations file in use), so it is not replaced.\n"},
      {"the LOG file named after its SLC file",
       "use equations file eqf ;\nuse slc file ;\nsolution file = s4 ;\nlog file = eqf.slc ;\n", 1,
       "  This run reads that file (the SLC file in use), so it is not replaced.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = run(c.statements);
    EXPECT_EQ(o.rc, c.rc) << o.out;
    EXPECT_NE(o.out.find(c.last), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Incomplete new Equations file"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("A fatal error has occurred"), std::string::npos) << o.out;
    EXPECT_TRUE(text_of("run/eqf.eq4") == eq4);
    EXPECT_TRUE(text_of("run/eqf.slc") == slc);
  }
  // The run without an SLC file solved the model from its data and kept its results.
  EXPECT_GT(header_count("run/s2.sl4", "CUMS"), 0);
}

}  // namespace
