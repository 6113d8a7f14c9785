/*
 * Checks the rules for names of different kinds, all through ovchname. The kind selects the length
 * limit and the wording of the refusal, and testrest selects whether characters after the first
 * are checked too. A refusal is an answer given in valid and reason, while an unknown kind is an
 * error reported in err. Each case runs twice, once with a fixed-length reason and once with an
 * empty one.
 */
#include "utilities/names.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <string>
#include <vector>

namespace {

const bool run_state = test_support::use_run_state();

TEST(Names, RulesOfEachKind) {
  struct Case {
    const char *kind, *name;
    std::int32_t testrest;
    bool valid;
    const char* reason;
  };
  // The same 13 letters are too long for a coefficient but valid for a variable. With testrest 0 a
  // later character such as the hyphen in a-b passes, but the first must still be a letter. Blanks
  // at the end of a kind or name are ignored.
  const std::vector<Case> cases = {
      {"Coefficient", "p_x1", 1, true, ""},
      {"Coefficient", "abcdefghijklm", 1, false, "Coefficient names are restricted to 12 characters."},
      {"variable", "abcdefghijklm", 1, true, ""},
      {"set", "1reg", 1, false, "Set names must begin with a letter."},
      {"set", "    ", 1, false, "Set names must begin with a letter."},
      {"set", "_reg", 0, false, "Set names must begin with a letter."},
      {"complementarity", "abcdefghijk", 1, false,
       "Complementarity names are restricted to 10 characters."},
      {"set element", "a-b", 0, true, ""},
      {"set element", "a-b", 1, false,
       R"(Set element names can contain only letters, digits, "_" or "@".)"},
      {"set element", "a@b_1", 1, true, ""},
      {"set element", "a@b_1", 0, true, ""},
      {"logical file  ", "abcdefghijklmnopqrst   ", 1, true, ""},
      {"LEVELS VARIABLE", "abcdefghijklm", 1, false,
       "LEVELS VARIABLE names are restricted to 12 characters."},
      {"equation", "e", 1, true, ""},
  };
  for (const auto& c : cases) {
    // "unchanged" has nine characters, so a refusal is cut to nine, and a valid name must leave
    // the word standing.
    std::string reason = "unchanged", err;
    // Starts as the opposite of the expected answer, so the call has to set it.
    bool valid = !c.valid;
    ovchname(c.kind, c.name, c.testrest, valid, reason, err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(valid, c.valid) << c.kind << " " << c.name;
    if (c.valid)
      EXPECT_EQ(reason, "unchanged");
    else
      EXPECT_EQ(reason, std::string(c.reason).substr(0, 9)) << "reason keeps its declared length";
    // An empty string grows to take the whole message.
    std::string full;
    ovchname(c.kind, c.name, c.testrest, valid, full, err);
    if (!c.valid) {
      EXPECT_EQ(full, c.reason);
    }
  }
}

TEST(Names, UnknownKindsAreInternalErrors) {
  std::string reason, err;
  bool valid = true;
  ovchname("parameter", "x", 1, valid, reason, err);
  EXPECT_EQ(err, "E-Unexpected TypeString: parameter");
  EXPECT_FALSE(valid);
  err.clear();
  // A kind longer than the routine's limit gets its own error, not the one for unknown kinds.
  ovchname("a kind that is far too long", "x", 1, valid, reason, err);
  EXPECT_EQ(err, "E-MaxLenTypeString is too small");
}

}  // namespace
