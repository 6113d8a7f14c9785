/*
 * Checks the table that turns a codeword into a four-character file suffix. Codewords match whole
 * and in lower case, with trailing blanks ignored. The suffix goes into the caller's field at its
 * own length, or at four characters if the field is empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "utilities/suffixes.h"

TEST(Suffixes, KnownCodewords) {
  const std::pair<const char*, const char*> cases[] = {
      {"sln", ".sl4"},      {"sln     ", ".sl4"}, {"eq", ".eq4"},  {"lu", ".lu4"},
      {"vespil_print", ".vp5"}, {"smd", ".d4t"}, {"cdc", ".klc"}, {"kal", ".kal"},
      {"kll", ".klt"},      {"ud3", ".ud3"},     {"ud9", ".ud9"},  {"inx", ".inx"},
      {"log", ".log"},      {"cwk", ".cwk"},
  };
  for (const auto& [code, expected] : cases) {
    std::string suffix, e;
    std::int32_t len = 0;
    ovsuf(code, suffix, len, e);
    EXPECT_EQ(suffix, expected) << code;
    EXPECT_EQ(len, 4);
    EXPECT_EQ(e, "");
  }
}

TEST(Suffixes, UnknownCodewordsLeaveTheFieldAlone) {
  for (const char* code : {"eqx", "Eq", "SLN", "sl", "slnx", "vespil", "ud2", "ud10", "", "   "}) {
    std::string suffix = "keep", e;
    std::int32_t len = 0;
    ovsuf(code, suffix, len, e);
    EXPECT_EQ(e, "E-Unknown codeword") << code;
    EXPECT_EQ(suffix, "keep");
    // The length is set to 4 even when the codeword is refused.
    EXPECT_EQ(len, 4);
  }
}

TEST(Suffixes, FieldLengthOfTheCaller) {
  std::string wide(20, '*'), narrow(3, '*'), e;
  std::int32_t len = 0;
  ovsuf("log", wide, len, e);
  EXPECT_EQ(wide, ".log" + std::string(16, ' '));
  // A field of three cuts the suffix short, yet the reported length is not checked here.
  ovsuf("log", narrow, len, e);
  EXPECT_EQ(narrow, ".lo");
}
