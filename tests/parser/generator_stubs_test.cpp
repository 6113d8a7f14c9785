// Entry points only the code generator has work for, and the error recorders' two modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "parser/generator_stubs.h"
#include "statement_fixture.h"

namespace {

// Checks two kinds of entry point: those that must fail whenever they are called, and the
// recorders klsme2 and klsse2. The first kind is run from a table of callables, with the terminal
// captured to compare error text and traceback. The recorders are followed through the global
// klsdec counters and flags and the pflgl settings, which begin and the calls change in turn.
class GeneratorOnly : public StatementTest {};

TEST_F(GeneratorOnly, EveryEntryPointReportsItsCallAndFails) {
  std::string line;
  std::int32_t n = 0;
  bool flag = false;
  char ch = ' ';
  // Each call is wrapped to take only the error text, so that routines with different parameters
  // fit one table. The captured locals are mere placeholders for reference parameters.
  const std::vector<std::pair<std::string, std::function<void(std::string&)>>> points = {
      {"KLCDFA", [](std::string& e) { klcdfa(e); }},
      {"KLCDSC", [](std::string& e) { klcdsc(e); }},
      {"KLSAOR", [](std::string& e) { klsaor(e); }},
      {"KLSCVI", [](std::string& e) { klscvi(e); }},
      {"KLSEL", [](std::string& e) { klsel(e); }},
      {"KLSESC", [](std::string& e) { klsesc(0, false, e); }},
      {"KLSGNL", [&](std::string& e) { klsgnl(0, line, n, n, flag, e); }},
      {"KLSGNT", [](std::string& e) { klsgnt(e); }},
      {"KLSGSC", [&](std::string& e) { klsgsc(0, flag, flag, ch, false, e); }},
      {"KLSME", [](std::string& e) { klsme(0, 0, e); }},
      {"KLSSE", [](std::string& e) { klsse(0, 0, e); }},
      {"KLSSNM", [](std::string& e) { klssnm(e); }},
      {"KLINCP", [](std::string& e) { klincp(e); }},
      {"KLTMO", [](std::string& e) { kltmo(e); }},
  };
  for (const auto& [name, call] : points) {
    std::string e;
    start();
    call(e);
    const std::vector<std::string> lines = stop();
    EXPECT_EQ(e, "E-Routine should not be called") << name;
    ASSERT_GE(lines.size(), 3u);
    // The traceback names are 6 characters, blank-padded.
    EXPECT_EQ(lines.back(), "   (ERROR RETURN FROM ROUTINE: " + (name + "  ").substr(0, 6) + ")");
    // These two lines may stand anywhere in the output; only the routine's own traceback line has
    // to be the last.
    bool said = false, ovncal_line = false;
    for (const std::string& l : lines) {
      said = said || l == "  Subroutine '" + name + "' should not be called in this setting.";
      ovncal_line = ovncal_line || l == "   (ERROR RETURN FROM ROUTINE: OVNCAL)";
    }
    EXPECT_TRUE(said) << name;
    EXPECT_TRUE(ovncal_line) << name;
  }
}

TEST_F(GeneratorOnly, RecordersCountAndMarkTheStatement) {
  hold({"xwrite a;", "xwrite b;"});
  StatementContext ctx = begin(1);
  std::string e;
  klsme2(0, 8, ctx, e);
  EXPECT_EQ(klsdec::nsmer, 1);
  EXPECT_FALSE(klsdec::ovok);
  // A semantic error lowers ovok but leaves the syntax flag up; the two are kept apart.
  EXPECT_TRUE(klsdec::ovsyok);
  EXPECT_EQ(pflgl[pflgl_record], 0);
  ctx = begin(2);
  // begin raises ovok for the next statement, so the error in statement 1 does not mark statement
  // 2.
  EXPECT_TRUE(klsdec::ovok);
  klsse2(0, 17, ctx, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(klsdec::nsyer, 1);
  EXPECT_FALSE(klsdec::ovsyok);
  // Without semantic checks there can be no semantic error; off the extra-statement path the
  // generator's own recorders would be needed.
  pflgl[pflgl_semchk] = 0;
  klsme2(0, 8, ctx, e);
  EXPECT_EQ(e.substr(0, 46), "E-Cannot be semantic error if SEMCHK is FALSE");
  // Cleared so that the next check sees only the text set by klsse2.
  e.clear();
  ctx.extra = false;
  klsse2(0, 8, ctx, e);
  EXPECT_EQ(e, "E-Routine should not be called");
  // The refused call was not counted: the total is still the 1 from the call before.
  EXPECT_EQ(klsdec::nsyer, 1);
}

}  // namespace
