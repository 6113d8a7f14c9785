// Which closure and shock statements a Command file has, the compatibility of a closure read
// from a file, and closure statements beside one that takes the closure from a file.
#include "closure/environment_checks.h"

#include <gtest/gtest.h>

#include <vector>

#include "closure/command_file_fixture.h"
#include "messages/terminal_capture.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "|";
  return all;
}

class EnvironmentTest : public MessageTest {
 protected:
  std::string e;
};

TEST_F(EnvironmentTest, StatementFlags) {
  struct Case {
    std::vector<std::string> statements;
    std::int32_t closure, shocks, data;
  };
  // A shock with no closure statement gives zero for all three flags. The third flag stays 0 for
  // plain numbers after "shock" and is set by a rate, a coefficient, a selection or a "change"
  // statement. In the last case two plain shocks give the same flags as one.
  const std::vector<Case> cases = {
      {{"shock x = 1 ;"}, 0, 0, 0},
      {{"exogenous x ;"}, 1, 0, 0},
      {{"exogenous x ;", "shock x = 1 ;"}, 1, 1, 0},
      {{"rest endogenous ;", "shock x = rate% 5 ;"}, 1, 1, 1},
      {{"take closure from environment file a ;", "tshock x = select from coefficient C ;"}, 1, 1, 1},
      {{"swap a = b ;", "ashock x = coefficient C ;"}, 1, 1, 1},
      {{"exogenous x ;", "change x = 4 ;"}, 1, 1, 1},
      {{"exogenous x ;", "shock x = 2 ;", "shock y = 3 ;"}, 1, 1, 0},
  };
  for (const auto& c : cases) {
    load_command_file(c.statements);
    const std::vector<std::int32_t> before = ovcm::cmst;
    // Starting from -1 shows that kgclos sets all three flags itself, zeros included.
    std::int32_t cl = -1, sh = -1, da = -1;
    e.clear();
    kgclos(cl, sh, da, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(cl, c.closure) << c.statements.back();
    EXPECT_EQ(sh, c.shocks) << c.statements.back();
    EXPECT_EQ(da, c.data) << c.statements.back();
    EXPECT_EQ(ovcm::cmst, before) << "every statement stays untaken";
  }
}

TEST_F(EnvironmentTest, CompatibilityMismatches) {
  // The names P and p count as equal, so the first case is compatible; q against r is not.
  std::vector<std::string> names{"p", "q"}, same{"P", "q"}, other{"p", "r"};
  std::vector<std::int32_t> n{3, 2}, longer{3, 4};
  struct Case {
    std::int32_t nfile;
    const std::vector<std::string>* fnames;
    const std::vector<std::int32_t>* fcomp;
    const char* answer;
    const char* line;
  };
  // Each failing case differs from the model in one respect: 1 variable instead of 2, the second
  // name, or length 4 instead of 2 for q.
  const std::vector<Case> cases = {
      {2, &same, &n, "ok", ""},
      {1, &same, &n, "no", "   1 vector variables"},
      {2, &other, &n, "no", "   variable number 2 has name 'r'"},
      {2, &same, &longer, "no", "   variable 'q' has length 4"},
  };
  for (const auto& c : cases) {
    std::string answer;
    start();
    compat("m", 1, 2, NamesIn{names, 15}, n, 0, 0, c.nfile, NamesIn{*c.fnames, 15}, *c.fcomp,
           "current model", "old.en4", 0, answer, e);
    const std::string all = joined(stop());
    EXPECT_EQ(e, "");
    EXPECT_EQ(answer, c.answer);
    // The compatible case has no line to look for.
    if (*c.line) {
      EXPECT_NE(all.find(c.line), std::string::npos) << all;
    }
  }
}

TEST_F(EnvironmentTest, ClosureStatementsBesideAClosureFile) {
  // "exogenous" builds a closure by hand and so clashes with taking the whole closure from a file.
  // The message points to the modify form, which allows both.
  load_command_file({"use environment file old ;", "exogenous x ;"});
  std::int32_t conflict = 0;
  start();
  cmusck(conflict, "use environment file", e);
  const std::string all = joined(stop());
  EXPECT_EQ(conflict, 1);
  EXPECT_NE(all.find(" 'use environment file' cannot be used with statements:"), std::string::npos)
      << all;
  EXPECT_NE(all.find("'modify closure from .....'"), std::string::npos);
  // A shock is not a closure statement. The flag still holds 1 from the first call, so the 0 shows
  // that cmusck clears it.
  load_command_file({"use environment file old ;", "shock x = 1 ;"});
  cmusck(conflict, "use environment file", e);
  EXPECT_EQ(conflict, 0);
}

}  // namespace
