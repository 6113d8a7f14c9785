// Mistakes of the user that the program used to take for faults of its own (the internal-error
// banner and exit 4): each is an ordinary error with its own message, exit 1, and the run makes
// no output file.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyUserErrors : public SimtoyProgram {};

std::string command_file(const std::string& shock = "uniform 1", const std::string& more = "") {
  return "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
         "exogenous p ;\nrest endogenous ;\nshock p = " + shock + " ;\nmethod = gragg ;\n"
         "steps = 2 4 6 ;\n" + more + "solution file = sim ;\n"
         "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n";
}

void expect_no_internal_error(const Outcome& o, const std::string& what) {
  EXPECT_EQ(o.out.find("internal program error"), std::string::npos) << what << "\n" << o.out;
  EXPECT_EQ(o.out.find("%%%%%%%%"), std::string::npos) << what;
}

// A shock read from a header of integers or characters of a sound Solution file: the lines that
// say what the header holds, the shock file named, exit 1.
TEST_F(SimtoyUserErrors, AShockFromAHeaderThatHoldsNoReals) {
  const Outcome first = run_in("prev", command_file(), {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(first.rc, 0) << first.out;
  const struct {
    const char* header;
    const char* found;
  } cases[] = {{"VNCP", "Expected real data, found integer data"},
               {"VARS", "Expected real data, found character data"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    const std::string dir = std::string("from-") + c.header;
    fs::create_directories(dir);
    fs::copy_file(fs::path("prev") / "sim.sl4", fs::path(dir) / "prev.sl4");
    const Outcome o = run_in(dir, command_file("file prev.sl4 header \"" + std::string(c.header) + "\""),
                             {"-cmf", "s.cmf", "-deb=191"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(std::string(" ") + c.found + "\n   at header '" + c.header + "'.\n"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("'.\n   (The shock file is \"prev.sl4\".)\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("   (E-Unexpected data type)\n"), std::string::npos) << o.out;
    expect_no_internal_error(o, c.header);
    EXPECT_FALSE(fs::exists(fs::path(dir) / "sim.sl4"));
  }
}

// More subintervals than the 32-bit pass counts of the shock partition can number, from the
// Command file or the command line: refused where they are read, before any output file.
TEST_F(SimtoyUserErrors, TooManySubintervals) {
  const struct {
    const char* dir;
    std::string cmf;
    std::vector<std::string> args;
    const char* first;
  } cases[] = {
      {"statement", command_file("uniform 1", "subintervals = 2147483647 ;\n"), {},
       R"(  %% Error in "subintervals =" statement in Command file:)"},
      {"option", command_file(), {"-si=2147483647"}, R"(  %% Error in "-si=" option on the command line:)"},
      // 7 passes a calculation at most (steps 6, Gragg), counted 100 times over: 3067833
      // subintervals fit, one more does not.
      {"one-more", command_file("uniform 1", "subintervals = 3067834 ;\n"), {},
       R"(  %% Error in "subintervals =" statement in Command file:)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    std::vector<std::string> args = {"-cmf", "s.cmf", "-deb=191"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = run_in(c.dir, c.cmf, args);
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(std::string(c.first) + "\n  \n   Number of subintervals must be at most 3067833 "
                                                 "with these step numbers.\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("   (E-Subinterval number problem)\n"), std::string::npos) << o.out;
    expect_no_internal_error(o, c.dir);
    for (const char* f : {"sim.sl4", "sim.slc", "simupd.har", "simout.har"})
      EXPECT_FALSE(fs::exists(fs::path(c.dir) / f)) << f;
  }
}

// A command-line option that needs a file name and has none: its own message, exit 1, and no
// second error from the end of the run.
TEST_F(SimtoyUserErrors, AnOptionWithoutItsFileName) {
  for (const char* option : {"-cmf", "-sti", "-log", "-lon", "-los"}) {
    SCOPED_TRACE(option);
    const std::string dir = std::string("option") + option;
    const Outcome o = run_in(dir, command_file(), {option});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(std::string("  %% Expected a file name to follow '") + option +
                         "' on the command line.\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("   (E-File name missing on command line)\n"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("OVRCON"), std::string::npos) << o.out;
    // One error: one message line in parentheses beginning with E.
    std::size_t errors = 0;
    for (std::size_t at = o.out.find("   (E-"); at != std::string::npos; at = o.out.find("   (E-", at + 1)) ++errors;
    EXPECT_EQ(errors, 1u) << o.out;
    expect_no_internal_error(o, option);
  }
}

// A shock may not take its values from a coefficient the system made: simtoy's program with an
// Auxiliary Table file that counts only its first three coefficients as the model's own (so
// that SH, the fourth, is system-initiated) refuses "shock p = coefficient SH", which the
// program as built takes.
TEST_F(SimtoyUserErrors, AShockFromASystemInitiatedCoefficient) {
  const std::string axt = text_of(fs::path(SIMTOY_DIR) / "simtoy.axt");
  // The last record of header "NUCS" holds its value, the number of the model's own coefficients.
  std::size_t value = 0;
  std::string header;
  for (std::size_t at = 0; at + 4 <= axt.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, axt.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > axt.size()) break;
    const std::string body = axt.substr(at + 4, static_cast<std::size_t>(n));
    if (n == 4) header = body;
    if (header == "NUCS" && body != "NUCS") value = at + 4 + static_cast<std::size_t>(n) - 4;
    at += 8 + static_cast<std::size_t>(n);
  }
  ASSERT_GT(value, 0u);
  std::int32_t nucs = 0;
  std::memcpy(&nucs, axt.data() + value, 4);
  ASSERT_EQ(nucs, 4);
  const struct {
    std::int32_t nucs;
    int rc;
  } cases[] = {{4, 0}, {3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nucs);
    const fs::path dir = fs::current_path() / ("nucs" + std::to_string(c.nucs));
    fs::create_directories(dir);
    fs::copy_file(ORVANTA_SIMTOY, dir / "simtoy");
    fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.axs", dir / "simtoy.axs");
    std::string b = axt;
    std::memcpy(b.data() + value, &c.nucs, 4);
    std::ofstream(dir / "simtoy.axt", std::ios::binary) << b;
    const Outcome o = run_in((dir / "run").string(),
                             "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
                             "exogenous p ;\nrest endogenous ;\n"
                             "shock p = coefficient SH ;\nmethod = johansen ;\nsolution file = sim ;\n"
                             "verbal description = simtoy test ;\n",
                             {"-cmf", "s.cmf"}, "simtoy.har", (dir / "simtoy").string());
    EXPECT_EQ(o.rc, c.rc) << o.out;
    const bool refused = o.out.find("\n     Sorry, system-initiated Coefficients cannot be used here.\n") != std::string::npos;
    EXPECT_EQ(refused, c.rc != 0) << o.out;
    EXPECT_EQ(o.out.find("(E-System-initiated coefficients not allowed)") != std::string::npos, c.rc != 0) << o.out;
    expect_no_internal_error(o, "nucs");
  }
}

// A statement that names a variable with no component of the kind it needs (a swap of a
// variable with itself, results retained from a variable that has none of the kind): the
// statement shown with its marker, the variable and its component named, the statement's own
// error, exit 1 (before, an internal error from the routine that writes the component's name,
// or from the choice of components).
TEST_F(SimtoyUserErrors, AVariableWithoutComponentsOfTheKindNeeded) {
  const struct {
    const char* dir;
    const char* statement;
    const char* lines;
  } cases[] = {
      {"swap-whole", "swap p = p ;",
       "\n  swap p = p ;\n       ?\n  %% Semantic error in Command file statement number 9 near\n"
       "       character number 6.\n  \n"
       "  p(food) [this is component number 1] on the RHS side of the\n"
       "   swap statement is of the SAME exogenous/endogenous type as all\n"
       "   components on the LHS of the swap statement, namely exogenous.\n"
       "   [Those on RHS should be of opposite type from those on LHS.]\n  \n"
       "   (ERROR RETURN FROM ROUTINE: ENCKSW)\n   (E-Swap failed)\n"},
      {"swap-arguments", "swap p = p(COM) ;",
       "\n  swap p = p(COM) ;\n       ?\n  %% Semantic error in Command file statement number 9 near\n"
       "       character number 6.\n  \n"
       "  p(food) [this is component number 1] on the RHS side of the\n"
       "   swap statement is of the SAME exogenous/endogenous type as all\n"
       "   components on the LHS of the swap statement, namely exogenous.\n"
       "   [Those on RHS should be of opposite type from those on LHS.]\n  \n"
       "   (ERROR RETURN FROM ROUTINE: ENCKSW)\n   (E-Swap failed)\n"},
      {"xac", "XAC-retained p ;",
       "\n  XAC-retained p ;\n               ?\n  %% Semantic error in Command file statement number 9 near\n"
       "       character number 14.\n  \n  No components of 'p' are all.\n"
       "  Hence none can be chosen to be XAC-retained.\n  (No change made to components of 'p'.)\n  \n"
       "   (ERROR RETURN FROM ROUTINE: CAI1V2)\n   (E-Unexpected input in non-recovery mode)\n"
       "   (ERROR RETURN FROM ROUTINE: CMCHSS)\n"},
      {"cumulative", "cumulatively-retained endogenous p ;",
       "\n  cumulatively-retained endogenous p ;\n                                   ?\n"
       "  %% Semantic error in Command file statement number 9 near\n"
       "       character number 34.\n  \n  No components of 'p' are endogenous.\n"
       "  Hence none can be chosen to be cumulatively-retained endogenous.\n"
       "  (No change made to components of 'p'.)\n  \n"
       "   (ERROR RETURN FROM ROUTINE: CAI1V2)\n   (E-Unexpected input in non-recovery mode)\n"
       "   (ERROR RETURN FROM ROUTINE: CMCHSS)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    const Outcome o = run_in(c.dir, command_file("uniform 1", std::string(c.statement) + "\n"), {"-cmf", "s.cmf", "-deb=191"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(c.lines), std::string::npos) << o.out;
    expect_no_internal_error(o, c.statement);
    EXPECT_FALSE(fs::exists(fs::path(c.dir) / "sim.sl4"));
  }
}

}  // namespace

// Options SSL and SUP with more than one subinterval: the message is one text, then the manual
// reference, exit 1.
TEST_F(SimtoyUserErrors, SavedStepSolutionsWithSubintervals) {
  const Outcome o = run_in("ssl", command_file("uniform 1", "subintervals = 2 ;\nSSL = all ;\n"),
                           {"-cmf", "s.cmf", "-deb=191"});
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("  %% Options SSL and SUP are not\n"
                       "    allowed when you have more than one subinterval.\n"
                       "   [See Section 26.7.1 of the ORVANTA Manual"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("(E-SSL/SUP incompatible with more than one subinterval)"), std::string::npos) << o.out;
  expect_no_internal_error(o, "ssl");
}
