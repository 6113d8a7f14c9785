// Paths of the main program that the other runs of the test models do not take: an Equations
// file of a model with a substituted equation written and used again with its SLC file, a
// post-simulation job that a start from those files cannot feed, shared memory, the extra pass
// for updated coefficient values and extra statements in a simulating run.
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyPaths : public SimtoyProgram {};

std::string simtoy_cmf(const std::string& more) {
  return "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
         "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nverbal description = simtoy test ;\n"
         "cumulatively-retained endogenous y z ;\n" +
         more;
}

// Every record of two files equal but those that tell how and where the run was made (its
// Command file among them, when the runs' Command files differ on purpose).
void expect_same_but_run(const fs::path& a, const fs::path& b, const std::string& what) {
  std::set<std::string> skip = run_identity_headers();
  skip.insert("CMDF");
  const auto ra = records_of(a), rb = records_of(b);
  ASSERT_EQ(ra.size(), rb.size()) << what;
  ASSERT_FALSE(ra.empty()) << what;
  for (std::size_t k = 0; k < ra.size(); ++k) {
    EXPECT_EQ(ra[k].header, rb[k].header) << what << ": record " << k;
    if (skip.count(ra[k].header) != 0) continue;
    EXPECT_EQ(ra[k].bytes, rb[k].bytes) << what << ": record " << k << " of header '" << ra[k].header << "'";
  }
}

// How many times the extra file is written: once, on the first pass.
std::size_t count_of_writes(const std::string& out) {
  std::size_t n = 0;
  const std::string w = " Writing 'SH'\n";
  for (auto at = out.find(w); at != std::string::npos; at = out.find(w, at + 1)) ++n;
  return n;
}

// simtoy's E_z (status s) only serves the backsolve of z: the Equations file holds the one
// condensed block E_y with its 2 rows. The run that takes the file and the SLC file again solves
// and backsolves to the same results: y = SH = 30/16, 22/16 and z = 50.
TEST_F(SimtoyPaths, EquationsFileWithASubstitutedEquation) {
  const Outcome first = run_in("run", simtoy_cmf("method = johansen ;\nsolution file = sim ;\nequations file = eqf ;\n"),
                               {"-cmf", "s.cmf"});
  ASSERT_EQ(first.rc, 0) << first.out;
  const fs::path eqf = fs::path("run") / "eqf.eq4";
  ASSERT_TRUE(fs::exists(eqf)) << first.out;
  for (const char* h : {"EQNM", "EQSZ", "EQNA", "NROW", "NONZ", "CPTR"}) EXPECT_EQ(header_count(eqf, h), 1) << h;
  // The last record of a header holds its values: one block of 2 rows, named E_y.
  const auto recs = records_of(eqf);
  const Record *eqsz = nullptr, *eqnm = nullptr;
  for (const Record& r : recs) {
    if (r.header == "EQSZ" && r.bytes != "EQSZ") eqsz = &r;
    if (r.header == "EQNM" && r.bytes != "EQNM") eqnm = &r;
  }
  ASSERT_TRUE(eqsz != nullptr && eqnm != nullptr);
  std::int32_t rows = 0;
  ASSERT_GE(eqsz->bytes.size(), 4u);
  std::memcpy(&rows, eqsz->bytes.data() + eqsz->bytes.size() - 4, 4);
  EXPECT_EQ(rows, 2);
  const std::string block = "E_y" + std::string(17, ' ');
  ASSERT_GE(eqnm->bytes.size(), block.size());
  EXPECT_EQ(eqnm->bytes.substr(eqnm->bytes.size() - block.size()), block);
  EXPECT_EQ(eqnm->bytes.find("E_z"), std::string::npos);

  const fs::path home = fs::current_path();
  fs::current_path("run");
  const Outcome again = run_in(".", simtoy_cmf("method = johansen ;\nsolution file = sim2 ;\n"
                                               "use equations file eqf ;\nuse slc file sim ;\n"),
                               {"-cmf", "s.cmf"});
  fs::current_path(home);
  ASSERT_EQ(again.rc, 0) << again.out;
  EXPECT_NE(again.out.find(" (Using existing Equations file 'eqf.eq4'.)"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("  Backsolving for variable 'z' using equation 'E_z'"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("(Writing the Equations file.)"), std::string::npos);
  const std::vector<float> y = header_values(fs::path("run") / "sim.sl4", "CUMS", 4);
  EXPECT_EQ(header_values(fs::path("run") / "sim2.sl4", "CUMS", 4), y);
  EXPECT_EQ(y, (std::vector<float>{1.875f, 1.375f, 50.0f, 50.0f}));
}

// Automatic accuracy goes with a start from an existing Equations file and its SLC file: the
// run that takes them (its subintervals all accepted) ends with the results of the run that
// wrote them. Switching the final updates off is still refused.
TEST_F(SimtoyPaths, AutomaticAccuracyFromAnExistingEquationsFile) {
  const std::string aa = "method = euler ;\nsteps = 1 2 4 ;\nautomatic accuracy = yes ;\naccuracy percent = 0 ;\n";
  const Outcome first = run_in("run", simtoy_cmf(aa + "solution file = sim ;\nequations file = eqf ;\n"),
                               {"-cmf", "s.cmf"});
  ASSERT_EQ(first.rc, 0) << first.out;
  const fs::path home = fs::current_path();
  fs::current_path("run");
  const Outcome again = run_in(".", simtoy_cmf(aa + "solution file = sim2 ;\n"
                                                    "use equations file eqf ;\nuse slc file sim ;\n"),
                               {"-cmf", "s.cmf"});
  const Outcome nud = run_in("nud", simtoy_cmf(aa + "solution file = sim3 ;\nnud = yes ;\n"), {"-cmf", "s.cmf"});
  fs::current_path(home);
  ASSERT_EQ(again.rc, 0) << again.out;
  EXPECT_NE(again.out.find(" (Using existing Equations file 'eqf.eq4'.)"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("  +++>  Beginning subinterval number 2.\n"), std::string::npos) << again.out;
  EXPECT_EQ(header_values(fs::path("run") / "sim2.sl4", "CUMS", 4),
            header_values(fs::path("run") / "sim.sl4", "CUMS", 4));
  EXPECT_EQ(nud.rc, 1) << nud.out;
  EXPECT_NE(nud.out.find("\n  %% Automatic accuracy cannot be used when not doing final updates.\n"),
            std::string::npos) << nud.out;
  EXPECT_NE(nud.out.find("(E-Aut acc and NUD incompatible)"), std::string::npos) << nud.out;
}

// With the default accuracy the first subinterval is redone: the redo takes the first step's
// left-hand side from the existing Equations file and the base coefficient values from the SLC
// file the run writes, as the run that wrote the files takes them from its own (before, the redo
// ran the reads on the data file, which a start from the files does not name, and stopped with
// an internal error). Both runs end with the same results.
TEST_F(SimtoyPaths, AutomaticAccuracyRedoFromAnExistingEquationsFile) {
  const std::string aa = "method = euler ;\nsteps = 1 2 4 ;\nautomatic accuracy = yes ;\n";
  const Outcome first = run_in("run", simtoy_cmf(aa + "solution file = sim ;\nequations file = eqf ;\n"),
                               {"-cmf", "s.cmf"});
  ASSERT_EQ(first.rc, 0) << first.out;
  const fs::path home = fs::current_path();
  fs::current_path("run");
  const Outcome again = run_in(".", simtoy_cmf(aa + "solution file = sim2 ;\n"
                                                    "use equations file eqf ;\nuse slc file sim ;\n"),
                               {"-cmf", "s.cmf"});
  fs::current_path(home);
  ASSERT_EQ(again.rc, 0) << again.out;
  for (const Outcome* o : {&first, &again})
    EXPECT_NE(o->out.find("\n  +++>  Redoing subinterval number 1.\n"), std::string::npos) << o->out;
  EXPECT_EQ(again.out.find("is blank.]"), std::string::npos) << again.out;
  EXPECT_EQ(header_values(fs::path("run") / "sim2.sl4", "CUMS", 4),
            header_values(fs::path("run") / "sim.sl4", "CUMS", 4));
}

// simnewt's post-simulation job reads its data file, which the simulation does not update; a
// run started from the Equations and SLC files names no data file, so it is refused before the
// simulation instead of failing on the blank name after it.
TEST_F(SimtoyPaths, PostSimulationJobAfterAReusedEquationsFile) {
  const std::string cmf =
      "file data = simnewt.har ;\nfile out = simout.har ;\nfile post = simpost.har ;\n"
      "exogenous p $del_Newton ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
      "verbal description = simnewt test ;\n";
  const Outcome first = run_in("run", cmf + "solution file = sim ;\nequations file = eqf ;\n", {"-cmf", "s.cmf"},
                               "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR);
  ASSERT_EQ(first.rc, 0) << first.out;
  EXPECT_EQ(header_values(fs::path("run") / "simpost.har", "PSH ", 2), (std::vector<float>{3.75f, 2.75f}));

  const fs::path home = fs::current_path();
  fs::current_path("run");
  const Outcome again = run_in(".", cmf + "solution file = sim2 ;\nuse equations file eqf ;\nuse slc file sim ;\n",
                               {"-cmf", "s.cmf"}, "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR);
  fs::current_path(home);
  EXPECT_EQ(again.rc, 1) << again.out;
  for (const char* line : {"  %% Nothing on data file with logical name 'data' is updated.",
                           "   simulation starting from existing Equations and BCV files.",
                           "   (E-Must start from original data)"})
    EXPECT_NE(again.out.find(line), std::string::npos) << line << "\n" << again.out;
  EXPECT_EQ(again.out.find("Post-sim Job"), std::string::npos);
  EXPECT_EQ(again.out.find("AFN("), std::string::npos);
}

// Shared memory frees the model's values and the nonzero store around the factorisation and
// brings them back: the results, the updated data and (with simnewt) the post-simulation job's
// values equal those of the run without it.
TEST_F(SimtoyPaths, SharedMemoryGivesTheSameResults) {
  const std::string gragg = "method = gragg ;\nsteps = 2 4 6 ;\nsolution file = sim ;\n";
  const Outcome plain = run_in("plain", simtoy_cmf(gragg), {"-cmf", "s.cmf"});
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const Outcome shared = run_in("shared", simtoy_cmf(gragg + "share_memory = yes ;\n"), {"-cmf", "s.cmf"});
  ASSERT_EQ(shared.rc, 0) << shared.out;
  EXPECT_NE(shared.out.find("  [Sharing memory.]"), std::string::npos) << shared.out;
  for (const char* f : {"sim.sl4", "simupd.har", "simout.har"})
    expect_same_but_run(fs::path("plain") / f, fs::path("shared") / f, f);

  const std::string post = "file data = simnewt.har ;\nfile out = simout.har ;\nfile post = simpost.har ;\n"
                           "exogenous p $del_Newton ;\nrest endogenous ;\nshock p = uniform 1 ;\n"
                           "verbal description = simnewt test ;\nmethod = euler ;\nsteps = 1 2 ;\n"
                           "solution file = sim ;\n";
  const Outcome nplain = run_in("nplain", post, {"-cmf", "s.cmf"}, "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR);
  ASSERT_EQ(nplain.rc, 0) << nplain.out;
  const Outcome nshared = run_in("nshared", post + "share_memory = yes ;\n", {"-cmf", "s.cmf"}, "simnewt.har",
                                 ORVANTA_SIMNEWT, SIMNEWT_DIR);
  ASSERT_EQ(nshared.rc, 0) << nshared.out;
  EXPECT_NE(nshared.out.find("  [Finished the Post-sim Job.]"), std::string::npos) << nshared.out;
  EXPECT_EQ(header_values(fs::path("nshared") / "simpost.har", "PSH ", 2), (std::vector<float>{3.75f, 2.75f}));
  for (const char* f : {"sim.sl4", "simpost.har"})
    expect_same_but_run(fs::path("nplain") / f, fs::path("nshared") / f, f);
}

// With two subintervals all five groups of the solution side live on their work files while
// memory is shared: the files are opened after the run's other work files, removed at the end
// (kept with debug option 124, each holding its last dump), the memory reports give the shared
// estimate with the unshared figure of the run without sharing, and the results are that run's.
TEST_F(SimtoyPaths, SharedMemoryMovesTheSolutionSideThroughItsWorkFiles) {
  const std::string cmf =
      simtoy_cmf("method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nsolution file = sim ;\n");
  const Outcome plain = run_in("plain", cmf, {"-cmf", "s.cmf"});
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const Outcome shared = run_in("shared", cmf + "share_memory = yes ;\n", {"-cmf", "s.cmf"});
  ASSERT_EQ(shared.rc, 0) << shared.out;
  const Outcome kept = run_in("kept", cmf + "share_memory = yes ;\n", {"-cmf", "s.cmf", "-deb=124"});
  ASSERT_EQ(kept.rc, 0) << kept.out;

  const char* const suffixes[] = {".fak", ".mvk", ".s1k", ".msk", ".smk"};
  std::string opened;
  for (const char* x : suffixes) opened += " (Opened new binary file 'sim" + std::string(x) + "'.)\n";
  EXPECT_NE(shared.out.find(opened), std::string::npos) << shared.out;
  EXPECT_EQ(plain.out.find("'sim.s1k'"), std::string::npos);
  for (const char* x : suffixes) {
    EXPECT_FALSE(fs::exists(fs::path("shared") / ("sim" + std::string(x)))) << x;
    EXPECT_FALSE(fs::exists(fs::path("plain") / ("sim" + std::string(x)))) << x;
    ASSERT_TRUE(fs::exists(fs::path("kept") / ("sim" + std::string(x)))) << x;
    EXPECT_GT(fs::file_size(fs::path("kept") / ("sim" + std::string(x))), 0u) << x;
  }

  // The figures after a fixed text, in the order the run printed them.
  const auto figures = [](const std::string& out, const std::string& before) {
    std::vector<std::string> v;
    for (auto at = out.find(before); at != std::string::npos; at = out.find(before, at + 1)) {
      const auto from = at + before.size();
      v.push_back(out.substr(from, out.find(' ', from) - from));
    }
    return v;
  };
  const auto unshared = figures(plain.out, "  Total memory currently used for all arrays is approximately ");
  ASSERT_GE(unshared.size(), 3u) << plain.out;
  EXPECT_EQ(figures(shared.out, "  [If memory sharing was not being used, this would be approx "), unshared);
  EXPECT_EQ(figures(shared.out, "  Total memory estimate for all arrays is approximately ").size(), unshared.size());
  EXPECT_EQ(shared.out.find("Total memory currently used"), std::string::npos);

  for (const char* f : {"sim.sl4", "simupd.har", "simout.har"})
    expect_same_but_run(fs::path("plain") / f, fs::path("shared") / f, f);
}

// With the CPU option the factorisation of every pass, by MA48 or by MA28, ends with the CPU
// and elapsed times of the whole LU decomposition, after the solver's own times; with the option
// off neither line is printed.
TEST_F(SimtoyPaths, TimesOfTheWholeLuDecomposition) {
  const std::string cmf = simtoy_cmf("method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nsolution file = sim ;\n");
  const struct {
    const char* dir;
    const char* more;
    const char* solver_time;  // the solver's own CPU line, which comes first
  } cases[] = {
      {"ma48", "cpu = yes ;\n", "   [CPU time for MA48B is "},
      {"ma28", "cpu = yes ;\nm28 = yes ;\n", "  [CPU time for MA28"},
      {"nocpu", "cpu = no ;\n", nullptr},
  };
  for (const auto& c : cases) {
    const Outcome o = run_in(c.dir, cmf + c.more, {"-cmf", "s.cmf"});
    ASSERT_EQ(o.rc, 0) << c.dir << "\n" << o.out;
    std::vector<std::string> lines;
    std::istringstream in(o.out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::size_t passes = 0, times = 0;
    std::size_t last_solver = 0, last_pass = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& l = lines[k];
      if (l.find("(Beginning simulation for pass number") != std::string::npos ||
          l.find("(Beginning a simulation.)") != std::string::npos) {
        // One decomposition per pass: the previous pass has had its times.
        EXPECT_EQ(times, c.solver_time == nullptr ? 0u : passes) << c.dir << " line " << k;
        ++passes;
        last_pass = k;
      }
      if (c.solver_time != nullptr && l.rfind(c.solver_time, 0) == 0) last_solver = k;
      if (l.rfind("  [CPU time for LU decomposition is ", 0) != 0) continue;
      ++times;
      ASSERT_LT(k + 1, lines.size());
      EXPECT_EQ(lines[k + 1].rfind(" Elapsed time for LU decomposition is: ", 0), 0u) << c.dir << " line " << k;
      EXPECT_GT(last_solver, last_pass) << c.dir << " line " << k;
    }
    EXPECT_GE(passes, 10u) << c.dir;
    EXPECT_EQ(times, c.solver_time == nullptr ? 0u : passes) << c.dir;
  }
}

// Debug option 161 adds, after the last pass of each of the three calculations, one pass that
// writes the updated coefficient values to a temporary UDC file and ends the calculation there:
// results, updated data and the UDC file equal those of the run without it.
TEST_F(SimtoyPaths, ExtraPassForUpdatedCoefficientValues) {
  const std::string cmf = simtoy_cmf("method = gragg ;\nsteps = 2 4 6 ;\nsolution file = sim ;\nudc file = yes ;\n");
  const Outcome plain = run_in("plain", cmf, {"-cmf", "s.cmf"});
  ASSERT_EQ(plain.rc, 0) << plain.out;
  EXPECT_NE(plain.out.find(" (Writing post-simulation values of all Coefficients to UDC file.)"), std::string::npos)
      << plain.out;
  const Outcome extra = run_in("extra", cmf, {"-cmf", "s.cmf", "-deb=161"});
  ASSERT_EQ(extra.rc, 0) << extra.out;
  std::size_t passes = 0, tmp = 0;
  for (std::size_t at = extra.out.find("[Doing extra pass to get updated coefficient values"); at != std::string::npos;
       at = extra.out.find("[Doing extra pass to get updated coefficient values", at + 1))
    ++passes;
  for (std::size_t at = extra.out.find("(Writing Coefficient values to temporary UDC file.)"); at != std::string::npos;
       at = extra.out.find("(Writing Coefficient values to temporary UDC file.)", at + 1))
    ++tmp;
  EXPECT_EQ(passes, 3u);
  EXPECT_EQ(tmp, 3u);
  for (const char* f : {"sim.uc5", "sim.uc6", "sim.uc7"}) EXPECT_TRUE(fs::exists(fs::path("extra") / f)) << f;
  for (const char* f : {"sim.sl4", "simupd.har", "sim.udc"})
    expect_same_but_run(fs::path("plain") / f, fs::path("extra") / f, f);

  // Without a UDC file the extra passes end with their formulas just the same (an update after
  // them had stopped the run): the results are those of the run without the option.
  const std::string noudc = simtoy_cmf("method = gragg ;\nsteps = 2 4 6 ;\nsolution file = sim ;\n");
  const Outcome base = run_in("base", noudc, {"-cmf", "s.cmf"});
  ASSERT_EQ(base.rc, 0) << base.out;
  const Outcome more = run_in("more", noudc, {"-cmf", "s.cmf", "-deb=161"});
  ASSERT_EQ(more.rc, 0) << more.out;
  EXPECT_NE(more.out.find("[Doing extra pass to get updated coefficient values"), std::string::npos);
  for (const char* f : {"sim.sl4", "simupd.har"}) expect_same_but_run(fs::path("base") / f, fs::path("more") / f, f);
}

// Extra statements in a simulating run: the closure and the shocks are set up right after the
// last extra statement that writes a new file, which the first pass writes with the values before
// the simulation; the solution is that of the run without them.
TEST_F(SimtoyPaths, ExtraStatementsOfASimulatingRun) {
  const std::string euler = "method = euler ;\nsteps = 1 2 ;\nsolution file = sim ;\n";
  const Outcome plain = run_in("plain", simtoy_cmf(euler), {"-cmf", "s.cmf"});
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const Outcome extra = run_in("extra",
                               simtoy_cmf(euler + "xfile (new) copy ;\nfile copy = copy.har ;\n"
                                                  "xwrite SHR to file copy header \"XSHR\" ;\n"
                                                  "xwrite SH to file copy header \"XSH\" ;\n"),
                               {"-cmf", "s.cmf"});
  ASSERT_EQ(extra.rc, 0) << extra.out;
  const auto written = extra.out.find(
      " (Opened, for writing, header file 'copy.har'.)\n Writing 'SHR'\n"
      " (Written real array, size 2x3, header \"XSHR\".)\n Writing 'SH'\n"
      " (Written real array, size 2, header \"XSH\".)\n");
  ASSERT_NE(written, std::string::npos) << extra.out;
  EXPECT_GT(extra.out.find("  CHOICE OF ECONOMIC ENVIRONMENT"), written);
  EXPECT_EQ(count_of_writes(extra.out), 1u);
  EXPECT_EQ(header_values(fs::path("extra") / "copy.har", "XSH ", 2), (std::vector<float>{1.875f, 1.375f}));
  EXPECT_EQ(header_values(fs::path("extra") / "sim.sl4", "CUMS", 4),
            header_values(fs::path("plain") / "sim.sl4", "CUMS", 4));
}

}  // namespace

namespace {

// A failed run keeps its CND Work file; the next run of the same Command file deletes that copy,
// says so, and runs as if it were not there (the open of the work file had stopped it).
TEST_F(SimtoyPaths, AWorkFileLeftByAFailedRunDoesNotStopTheNext) {
  const std::string cmf = simtoy_cmf("method = euler ;\nsteps = 2 ;\nsolution file = sim ;\n");
  const Outcome clean = run_in("clean", cmf, {"-cmf", "s.cmf"});
  ASSERT_EQ(clean.rc, 0) << clean.out;
  fs::create_directories("again");
  std::ofstream("again/sim.cdk") << "left by an earlier run";
  const Outcome again = run_in("again", cmf, {"-cmf", "s.cmf"});
  ASSERT_EQ(again.rc, 0) << again.out;
  EXPECT_NE(again.out.find("(Existing file 'sim.cdk' has been deleted.)"), std::string::npos) << again.out;
  EXPECT_FALSE(fs::exists("again/sim.cdk"));
  expect_same_results("clean/sim.sl4", "again/sim.sl4", "Solution file");
}

}  // namespace
