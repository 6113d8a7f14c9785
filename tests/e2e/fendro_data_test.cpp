#if defined(ORVANTA_FENDRO)  // built only together with the program

// fendro on its sample data and on variants of it, run as a program: the variants are the
// sample's own description with the values of a few inputs given by hand, written by modelgen,
// so that each shows one fault: a division by zero without a default, a coefficient out of its
// range, a set of the wrong size. Each gives its exact message and exit code, and keeps the
// files written before it.
#include <algorithm>

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";
const std::string kModel = FENDRO_MODEL;

// n copies of a value, as a values line takes them.
std::string repeat(const std::string& v, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " " + v;
  return s;
}

class FendroData : public FendroRun {
 protected:
  // The sample's Command file, copied into the test's directory, with extra statements.
  std::string command_file(const std::string& extra = "") {
    std::string cmf;
    for (const auto& e : fs::directory_iterator(kDataDir))
      if (e.path().extension() == ".cmf") cmf = e.path().filename().string();
    EXPECT_FALSE(cmf.empty());
    write_text(cmf, text_of(fs::path(kDataDir) / cmf) + extra);
    return cmf;
  }

  // The sample's data files, written afresh by modelgen from the description with the values
  // lines of the given inputs replaced.
  void data(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string model = text_of(kModel);
    for (const auto& [input, list] : values) {
      const std::string from = "\nvalues " + input + " " + input + " sample";
      const auto at = model.find(from);
      ASSERT_NE(at, std::string::npos) << input;
      const auto end = model.find('\n', at + 1);
      model.replace(at, end - at, "\nvalues " + input + " " + input + list);
    }
    write_text("variant.model", model);
    const Outcome o = run_program(kModelgen, {"variant.model", "--data-dir", "."});
    ASSERT_EQ(o.rc, 0) << o.out;
  }

  // The sample data as shipped.
  void sample_data() {
    for (const auto& e : fs::directory_iterator(kDataDir))
      if (e.path().extension() == ".har") fs::copy_file(e.path(), e.path().filename());
  }
};

TEST_F(FendroData, SampleDataRunsToTheEnd) {
  sample_data();
  const std::string cmf = command_file();
  const Outcome o = run({"-cmf", cmf});
  EXPECT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("--->  Beginning the preliminary pass (aimed at sets and subsets)."),
            std::string::npos);
  EXPECT_NE(o.out.find("--->  Beginning the reads, formulas (etc)."), std::string::npos);
  EXPECT_NE(o.out.find(" (The program has completed without error.)"), std::string::npos);
  EXPECT_EQ(o.out.find("Beginning subinterval"), std::string::npos);
  EXPECT_TRUE(fs::exists("fendro_out.har"));
}

// "eaa = no ;" leaves the echo of the preliminary pass and turns it off in the formula pass.
TEST_F(FendroData, EchoOfAllActivityOffLeavesThePreliminaryPass) {
  sample_data();
  const Outcome o = run({"-cmf", command_file("eaa = no ;\n")});
  EXPECT_EQ(o.rc, 0) << o.out;
  const auto prelim = o.out.find("--->  Beginning the preliminary pass");
  const auto reads = o.out.find("--->  Beginning the reads, formulas (etc).");
  ASSERT_NE(prelim, std::string::npos);
  ASSERT_NE(reads, std::string::npos);
  EXPECT_NE(o.out.find(" Set 'REG'", prelim), std::string::npos);
  EXPECT_EQ(o.out.find("Reading '", reads), std::string::npos);
  EXPECT_EQ(o.out.find("Formula for '", reads), std::string::npos);
  EXPECT_TRUE(fs::exists("fendro_out.har"));
}

struct Fault {
  const char* what;
  std::vector<std::pair<std::string, std::string>> values;
  std::string extra;               // statements added to the Command file
  int rc;
  std::vector<std::string> texts;  // in the order the run prints them
};

TEST_F(FendroData, FaultsOfTheDataEndTheRunWithTheirMessages) {
  // The arithmetic error report of a division without a default, from its heading to the
  // traceback through the statement and group routines.
  auto division = [](const char* coef, const char* line, std::vector<std::string> indices,
                     const char* stmt, const char* group) {
    std::vector<std::string> t = {"     Arithmetic error report\n     -----------------------",
                                  std::string("  %% Error doing formula for coefficient \"") + coef +
                                      "\",\n     at line " + line + " in the KAL file.",
                                  "     Division of a nonzero by zero when this is not allowed."};
    t.insert(t.end(), indices.begin(), indices.end());
    t.push_back("     End of arithmetic error report");
    t.push_back("   (E-Unexpected division of nonzero by zero)\n   (ERROR RETURN FROM ROUTINE: " +
                std::string(stmt) + ")\n   (ERROR RETURN FROM ROUTINE: " + group +
                ")\n   (ERROR RETURN FROM ROUTINE: KGPROG)");
    return t;
  };
  const std::vector<Fault> faults = {
      {"BIMTAX divides by a zero X095 with X094 nonzero",
       {{"X095", repeat("0", 36)}},
       "",
       1,
       division("BIMTAX", "986",
                {"     (There are 3 active indices)\n"
                 "     index \"i\" from set \"TRAD\", value \"agr\" (element 1)\n"
                 "     index \"r\" from set \"REG\", value \"usa\" (element 1)\n"
                 "     index \"s\" from set \"REG\", value \"usa\" (element 1)"},
                "S00072", "M00004")},
      {"BENDTAX divides by a zero X043 with X002 nonzero",
       {{"X043", repeat("0", 45)}},
       "",
       1,
       division("BENDTAX", "1075",
                {"     index \"i\" from set \"ENDW\", value \"land\" (element 1)\n"
                 "     index \"j\" from set \"PROD\", value \"agr\" (element 1)\n"
                 "     index \"r\" from set \"REG\", value \"usa\" (element 1)"},
                "S00084", "M00005")},
      {"TOT divides by a zero total of the first stage in region 1",
       {{"X124", repeat("1", 12)}, {"X125", repeat("1", 12)},
        {"X126", repeat("2", 4) + repeat("0.5", 8)}},
       "",
       1,
       division("TOT", "1277",
                {"     (There are 2 active indices)\n"
                 "     index \"i\" from set \"TRAD\", value \"agr\" (element 1)\n"
                 "     index \"r\" from set \"REG\", value \"usa\" (element 1)"},
                "S00098", "M00005")},
      {"X129 below its range, range test of initial values fatal",
       {{"X129", " -1 1 1"}},
       "range test initial values = yes ;\n",
       1,
       {"  (Checking that values of 'X129' are in the required range.)",
        "  %% Test that initial values of X129 GE 0 fails since",
        "  Values of at least one coefficient are not in the required range.",
        "  (See the earlier message.)", "   (ERROR RETURN FROM ROUTINE: KGPROG)\n   (E-Coeff out of range)"}},
      {"X129 below its range, range test of initial values a warning",
       {{"X129", " -1 1 1"}},
       "",
       0,
       {"  %% Test that initial values of X129 GE 0 fails since",
        " (The program has completed without error.)"}},
  };
  for (const Fault& f : faults) {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    data(f.values);
    const std::string cmf = command_file(f.extra);
    const Outcome o = run({"-cmf", cmf});
    EXPECT_EQ(o.rc, f.rc) << f.what << "\n" << o.out;
    std::size_t at = 0;
    for (const std::string& t : f.texts) {
      const auto found = o.out.find(t, at);
      EXPECT_NE(found, std::string::npos) << f.what << ": " << t << "\n" << o.out;
      if (found != std::string::npos) at = found;
    }
    // The results written before the fault are kept.
    EXPECT_TRUE(fs::exists("fendro_out.har")) << f.what;
  }
}

// A set whose coefficients are stored at a fixed extent must have that size once the sets are
// worked out: Auxiliary files that give it another stop the run before any formula.
TEST_F(FendroData, SetOfTheWrongFixedSizeStopsTheRunBeforeTheFormulas) {
  const std::string prog = local_program();
  std::string model = text_of(kModel);
  const std::string from = "elements=k1,k2,k3,k4,k5,k6,k7", to = "elements=k1,k2,k3,k4,k5,k6,k7,k8";
  ASSERT_NE(model.find("set EFFKR \"Parts of the allocative effect\" " + from), std::string::npos);
  model.replace(model.find(from), from.size(), to);
  write_text("variant.model", model);
  Outcome o = run_program(kModelgen, {"variant.model", "--axs", "fendro.axs", "--axt", "fendro.axt"});
  ASSERT_EQ(o.rc, 0) << o.out;
  sample_data();
  o = run_program(prog, {"-cmf", command_file()});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.out.find("   (ERROR RETURN FROM ROUTINE: FIXEXT)\n"
                       "   (E-CNTalleffkr needs 7 elements of set EFFKR, not 8)\n"
                       "   (ERROR RETURN FROM ROUTINE: KGPROG)"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Beginning the preliminary pass"), std::string::npos);
  EXPECT_EQ(o.out.find("Beginning the reads, formulas"), std::string::npos);
}

}  // namespace

#endif
