/*
 * Checks the run's control string OVRCON and the setters and getters built on it, along with the
 * unit table, the counters and the input-line slots. Setters write a letter or a unit, and getters
 * check what they find before turning it into arguments. This state is global, so the fixture puts
 * the string, the unit table and the internal error flag back before each test. Setters and
 * getters are tested in pairs, and a wrong action or letter must give an error.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messages/messages.h"

// The string as it is before start-up: every position holds "?".
class RunControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ovrun::OVRCON = std::string(128, '?');
    ovruni = OvruniRecord{};
    ovbas1::ovinternalerroroccurred = 0;
  }
};

TEST_F(RunControl, CheckedGettersFailBeforeStartUp) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> get;
    std::string text;
    // Whether the failure must also raise the internal error flag.
    bool banner;
    int position;  // reset to "n" by the check, 0 when the check changes nothing
  };
  std::int32_t l = 0, u = 0;
  char c = ' ';
  std::string eha(5, ' ');
  // The getters differ in their arguments, so each is wrapped in a lambda that takes just the
  // error string. Checks of positions 1, 8, 9, 11, 19 and 23 put "n" there as well as failing; the
  // others leave the "?". No two cases use the same position, so a reset does not affect a later
  // case.
  const std::vector<Case> cases = {
      {"ovrec", [&](std::string& e) { ovrec(l, e); }, "E-UNEXPECTED VALUE OF OVRCON(1:1)", false, 1},
      {"ovfprt", [&](std::string& e) { ovfprt(l, e); }, "E-UNEXPECTED VALUE OF OVRCON(5:5)", false, 0},
      {"ovcmdf", [&](std::string& e) { ovcmdf(l, e); }, "E-UNEXPECTED VALUE OF OVRCON(7:7)", true, 0},
      {"ovsil", [&](std::string& e) { ovsil(l, e); }, "E-Unexpected Report info in OVRCON(8:8)", true, 8},
      {"ovsti", [&](std::string& e) { ovsti(c, u, e); }, "E-Unexpected STI info in OVRCON(9:9)", true, 9},
      {"ovsif", [&](std::string& e) { ovsif(l, u, e); }, "E-Unexpected SIF info in OVRCON(11:11)", true, 11},
      {"oveha", [&](std::string& e) { oveha(eha, e); }, "E-UNEXPECTED VALUE OF OVRCON(13:13)", true, 0},
      {"ovefo", [&](std::string& e) { ovefo(l, e); }, "E-UNEXPECTED VALUE OF OVRCON(15:15)", true, 0},
      {"oveci", [&](std::string& e) { oveci(l, e); }, "E-UNEXPECTED VALUE OF OVRCON(17:17)", true, 0},
      {"ovlog", [&](std::string& e) { ovlog(c, u, e); }, "E-Unexpected LOG info in OVRCON(19:19)", true, 19},
      {"ovrpt", [&](std::string& e) { ovrpt(l, u, e); }, "E-Unexpected Report info in OVRCON(23:23)", true, 23},
  };
  for (const Case& k : cases) {
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    k.get(e);
    EXPECT_EQ(e, k.text) << k.name;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, k.banner ? 1 : 0) << k.name;
    if (k.position > 0) {
      EXPECT_EQ(ovrun::OVRCON[k.position - 1], 'n') << k.name;
    }
  }
  EXPECT_EQ(ovrun::OVRCON[4], '?');  // strict checks change nothing
}

TEST_F(RunControl, ResetCheckKeepsAnEarlierFailure) {
  std::string e = "E-Earlier";
  std::int32_t l = 1, u = 5;
  // The position is still repaired and l set to 0, but the earlier error stays and the internal
  // error flag is not raised.
  ovrpt(l, u, e);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(ovrun::OVRCON[22], 'n');
  EXPECT_EQ(e, "E-Earlier");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
}

TEST_F(RunControl, HeaderArrayEcho) {
  std::string e, eha(5, ' ');
  // The answer is padded to the 5 characters of the field, and "on" is stored as y in position 13.
  for (const auto& [set, got] : {std::pair{"off", "off  "}, std::pair{"local", "local"},
                                 std::pair{"on   ", "on   "}}) {
    ovseha(set, e);
    oveha(eha, e);
    EXPECT_EQ(eha, got);
  }
  EXPECT_EQ(e, "");
  // The receiving field must have 5 characters, so 4 is an error and not a cut-off answer.
  std::string four(4, ' ');
  oveha(four, e);
  EXPECT_EQ(e, "E-LLEHA problem");
  // "loud" is an unknown word, while "local " fails on its length of 6. Neither changes the stored
  // setting.
  for (const auto& [text, fault] : {std::pair{"loud", "E-Unexpected EHA"},
                                    std::pair{"local ", "E-LEN(EHA) problem"}}) {
    std::string f;
    ovseha(text, f);
    EXPECT_EQ(f, fault);
    EXPECT_EQ(ovrun::OVRCON[12], 'y');  // unchanged since "on"
  }
}

TEST_F(RunControl, UnitsAndLetters) {
  std::string e;
  ovrun::OVRCON[18] = 'n';  // keep the banner off the terminal
  ovslog(1, 77, 'x', e);
  EXPECT_EQ(e, "E-Unexpected OUTCH");
  // The unit was stored although the letter was refused, so a failed ovslog is not without effect.
  EXPECT_EQ(ovruni(ovruniw::log_unit), 77);
  e.clear();
  ovslog(1, 78, 'b', e);
  char outch = ' ';
  std::int32_t u = 0;
  ovlog(outch, u, e);
  EXPECT_EQ(outch, 'b');
  EXPECT_EQ(u, 78);
  ovssti('a', 60, e);
  char st = ' ';
  ovsti(st, u, e);
  EXPECT_EQ(st, 'a');
  EXPECT_EQ(u, 60);
  // The second argument selects the case of the letter kept in position 12: 1 gives Y and 0 gives
  // y.
  ovsclf(1, 1, e);
  EXPECT_EQ(ovrun::OVRCON[11], 'Y');
  ovsclf(1, 0, e);
  EXPECT_EQ(ovrun::OVRCON[11], 'y');
  EXPECT_EQ(e, "");
  ovssti('q', 1, e);
  EXPECT_EQ(e, "E-Unexpected ISSTI");
}

TEST_F(RunControl, FilesToDeleteAtTheEnd) {
  std::string e;
  // "so" stores an entry and "?o" asks for it. The name comes back padded to 512 characters,
  // whatever the length of the string passed in.
  ovdfro("so", 1, 61, "keep-if-error.txt", e);
  std::int32_t l = 0, u = 0;
  std::string name;
  ovdfro("?o", l, u, name, e);
  EXPECT_EQ(l, 1);
  EXPECT_EQ(u, 61);
  EXPECT_EQ(name.substr(0, 17), "keep-if-error.txt");
  EXPECT_EQ(name.size(), 512u);
  // Storing 0 removes the entry: the unit then reads -1000 and the name is blank, whatever unit
  // was passed.
  ovdfro("so", 0, 61, "", e);
  ovdfro("?o", l, u, name, e);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(u, -1000);
  EXPECT_EQ(name, std::string(512, ' '));
  EXPECT_EQ(e, "");
  ovdfro("xx", l, u, name, e);
  EXPECT_EQ(e, "E-Unexpected ACTION xx");
}

TEST_F(RunControl, CountersNamesAndVersion) {
  std::int32_t n = 0;
  // "st" sets the count, "in" adds to it and "hm" returns it, so 0 + 3 + 3 gives 6.
  ovwrn("st", 0);
  ovwrn("in", 3);
  ovwrn("in", 3);
  ovwrn("hm", n);
  EXPECT_EQ(n, 6);
  std::string e;
  std::int32_t v = 0;
  ovpvi(v, e);
  // This is the value when no version has been set.
  EXPECT_EQ(v, 1);
  ovspvi(7);
  ovpvi(v, e);
  EXPECT_EQ(v, 7);
  // The name is kept in upper case with at most 8 characters. The length of the receiving string
  // decides whether it is padded, as to 8, or cut, as to 4.
  ovsprn("fendr", e);
  std::string name8(8, '#'), name4(4, '#');
  ovprn(name8);
  ovprn(name4);
  EXPECT_EQ(name8, "FENDR   ");
  EXPECT_EQ(name4, "FEND");
  ovsprn("verylongname", e);
  ovprn(name8);
  EXPECT_EQ(name8, "VERYLONG");
  EXPECT_EQ(e, "");
}

TEST_F(RunControl, InputLineSlots) {
  std::string e, ch = "\x1a";
  std::int32_t line = 3, pos = 9, count = 0;
  // Each 'i' adds one to the slot's count and returns the result, so two calls give 2.
  ovstil('i', 'u', ch, line, pos, count, e);
  ovstil('i', 'u', ch, line, pos, count, e);
  EXPECT_EQ(count, 2);
  ovstil('L', 'n', ch, line, pos, count, e);
  EXPECT_EQ(count, 0);  // the terminal's slot counts apart
  // count is 0 here, after the call for the other slot, yet the 'u' slot read back below still has
  // its own 2.
  ovstil('s', 'a', ch, line, pos, count, e);
  std::string got;
  std::int32_t gl = 0, gp = 0, gc = 0;
  ovstil('?', 'u', got, gl, gp, gc, e);
  EXPECT_EQ(got, "\x1a");
  EXPECT_EQ(gl, 3);
  EXPECT_EQ(gp, 9);
  EXPECT_EQ(gc, 2);
  // Blanking sets the character to one blank and the count to 0, and it reaches the 'u' slot even
  // though the call passes 'n'.
  ovstil('b', 'n', ch, line, pos, count, e);
  ovstil('?', 'u', got, gl, gp, gc, e);
  EXPECT_EQ(got, " ");
  EXPECT_EQ(gc, 0);
  EXPECT_EQ(e, "");
  ovstil('z', 'n', ch, line, pos, count, e);
  EXPECT_EQ(e, "E-Unexpected ACTION=z");
}
