// RaveRaz brackets, FILE statements of the checking, and the end of checking.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parser/extra_checking.h"
#include "platform/fileio.h"
#include "statement_fixture.h"
#include "messages/run_variables.h"
#include "support/ordinary_run.h"
#include "utilities/unit_table.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"

namespace {

class ExtraChecking : public StatementTest {};

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// The flag changes as soon as BEGIN or END has been read, before the rest of the statement is
// checked. That is why "(begin) ) ;" and "(begin ;" each count a syntax error and still leave the
// flag at "y", while "(beg)" leaves it as it was.
TEST_F(ExtraChecking, RaveRazBrackets) {
  struct Case {
    const char* statement;
    const char* before;
    const char* after;
    const char* expectation;  // empty: accepted
  } cases[] = {
      {"xraveraz (begin) ;", "n", "y", ""},
      {"xraveraz (Begin) ;", "y", "y", ""},  // BEGIN inside a block changes nothing
      {"xraveraz (END) ;", "y", "n", ""},
      {"xraveraz (end) ;", "n", "n", ""},
      {"xraveraz (beg) ;", "n", "n", R"( Expected "BEGIN" or "END".)"},
      {"xraveraz begin ;", "n", "n", " Expected '('."},
      {"xraveraz (begin) ) ;", "n", "y", " Expected ';'."},
      {"xraveraz (begin ;", "n", "y", " Expected ')'."},
  };
  std::vector<std::string> statements;
  for (const auto& c : cases) statements.push_back(c.statement);
  hold(statements);
  std::int32_t k = 0;
  for (const auto& c : cases) {
    ++k;
    // The flag and the error count are shared state that would carry over from one case to the
    // next, so each case sets both before klsps runs.
    klsdec::dfraveraz = c.before;
    const StatementContext ctx = begin(k);
    klsdec::nsyer = 0;
    std::int32_t eof = 0;
    std::string e;
    start();
    klsps(eof, ctx, e);
    const auto lines = stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(eof, 0);
    EXPECT_EQ(klsdec::dfraveraz, c.after) << c.statement;
    EXPECT_EQ(klsdec::nsyer, *c.expectation ? 1 : 0) << c.statement;
    if (*c.expectation) {
      EXPECT_TRUE(mentions(lines, c.expectation)) << c.statement << ::testing::PrintToString(lines);
    }
  }
}

TEST_F(ExtraChecking, FileOfAnExtraStatementHasNoUpdatedVersion) {
  std::string e;
  // The file table is set up by hand with room for three files and one already in use, so the file
  // of the statement becomes number 2.
  dvinc5::allfl(3, e);
  dvinc5::NUMFL = 1;
  hold({R"(xfile (new) out "out.har" ;)"});
  kgpefl(begin(1), e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::NUMFL, 2);
  EXPECT_EQ(dvinc5::FLSM(2), 1);
  EXPECT_EQ(dvinc5::FLUDST(2), "n");
}

TEST_F(ExtraChecking, EndOfChecking) {
  // Free of errors with code written: the end record, the file rewound; the INF file deleted.
  const std::int32_t exs = test_support::open_binary_unit("x.exs", true, false);
  const std::int32_t inf = open_text_unit("x.inx");
  bool infopen = true;
  std::string e;
  // kgpend reads this flag: 1 lets it write the end record, 0 makes it report errors and stop. The
  // second half of the test sets it to 0.
  pflgl[pflgl_record] = 1;
  kgpend(exs, true, inf, infopen, e);
  ASSERT_EQ(e, "");
  EXPECT_FALSE(infopen);
  EXPECT_FALSE(std::filesystem::exists("x.inx"));
  std::vector<std::uint8_t> r;
  std::string iomsg;
  // No rewind is done here, so the read finds the end record only because kgpend has left the file
  // at its start.
  ASSERT_EQ(platform::unit_read_record(exs, r, iomsg), 0);
  EXPECT_EQ(std::string(r.begin(), r.end()), "    dn");
  // With an error found: no end record, and the run stops.
  const std::int32_t exs2 = test_support::open_binary_unit("y.exs", true, false);
  const std::int32_t inf2 = open_text_unit("y.inx");
  // The first kgpend call set this to false when it deleted its INF file, so it must be true again
  // for the second file to be treated as open.
  infopen = true;
  pflgl[pflgl_record] = 0;
  start();
  kgpend(exs2, true, inf2, infopen, e);
  const auto lines = stop();
  EXPECT_EQ(e, R"(E-Errors found in "extra" statements on Command file)");
  EXPECT_TRUE(mentions(lines, "%% Stopping because errors have been found in"));
  EXPECT_TRUE(mentions(lines, R"(the "extra" KALTOR-like statements on the Command file.)"));
  EXPECT_FALSE(std::filesystem::exists("y.inx"));
  EXPECT_EQ(std::filesystem::file_size("y.exs"), 0u);
}

TEST_F(ExtraChecking, ScratchFilesNamedAfterTheCommandFile) {
  // The name is padded to the present length of cmdfil, which is a fixed-width text. Its ending is
  // replaced to name the scratch files: sim.cmf gives sim.exs and sim.inx.
  ovbas1::cmdfil = pad("sim.cmf", static_cast<std::size_t>(ovbas1::cmdfil.size()));
  std::int32_t exs = 0, inf = 0;
  std::string e, desc = "INFUN ";
  // The INF unit number is obtained before kgpebg, which opens the file on it; exs goes in as 0.
  ovuni2("new", inf, desc, e);
  bool exsopen = false, infopen = false;
  kgpebg(exs, exsopen, inf, infopen, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(exsopen);
  EXPECT_TRUE(infopen);
  EXPECT_TRUE(std::filesystem::exists("sim.exs"));
  EXPECT_TRUE(std::filesystem::exists("sim.inx"));
  // The flag has to be 1 at this point, or the kgpend call below would take the run as one with
  // errors.
  EXPECT_EQ(pflgl[pflgl_record], 1);
  kgpend(exs, false, inf, infopen, e);
  ASSERT_EQ(e, "");
  EXPECT_FALSE(std::filesystem::exists("sim.inx"));
  EXPECT_TRUE(std::filesystem::exists("sim.exs"));
  EXPECT_EQ(std::filesystem::file_size("sim.exs"), 0u);  // no code: nothing written
}

}  // namespace
