/*
 * Checks the routines that fetch statements, words and values from the statement store, and the
 * reports they write on bad input. read_cmf fills the shared ovcm arrays; cmgnck then finds a
 * statement by its key, cmgnwc and cmrfpc take words or characters out of it, and cmsep prints the
 * part around a position. cmpsc, cmpyn and cmpsoc read one value, a yes/no or an option letter in
 * a single call. Taking a statement changes the store, so the order of calls within a test
 * matters. Only ovctmr works on plain text without the store.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/statement_values.h"
#include "cmdfile/words.h"
#include "cmdfile_fixture.h"

namespace {
// Gives the number of the statement, counted from 1, or 0 when no untaken statement has the key.
// Each successful call uses up a statement.
std::int32_t next_statement(std::string_view key) {
  std::string e;
  std::int32_t stno = -1;
  cmgnck(key, stno, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, e);
  EXPECT_EQ(e, "");
  return stno;
}
// k is the number of words to pass over from the offset, so 0 takes the next word. The 512 blanks
// give the routine a fixed field to fill, and trim removes the padding.
std::string word_of(std::int32_t stno, std::int32_t offset, std::int32_t k, std::int32_t& next) {
  std::string e, w(512, ' ');
  cmgnwc(w, stno, offset, next, k, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, e);
  EXPECT_EQ(e, "");
  return trim(w);
}
}  // namespace

TEST_F(CmdfileTest, StatementsAreTakenOnce) {
  std::string e;
  read_cmf("log file = a ;\nlog only = yes ;\nfile x = \"my data.har\" ;\n", e);
  ASSERT_EQ(e, "");
  // The key must end where a word ends: "log fi" does not find "log file", while "log" finds "log
  // only" further down. Case does not matter.
  EXPECT_EQ(next_statement("log fi"), 0);
  EXPECT_EQ(next_statement("LOG FILE"), 1);
  // A taken statement is marked by making its start negative, which is why the same key gives 0 on
  // the next line.
  EXPECT_LT(ovcm::cmst[0], 0);
  EXPECT_EQ(next_statement("log file"), 0);
  EXPECT_EQ(next_statement("log"), 2);
  std::int32_t next = 0;
  EXPECT_EQ(word_of(3, 1, 3, next), "\"my data.har\"");
  // The closing quote is character 22 of the statement, so next is the place just after it and can
  // be handed straight back as the offset of the following call.
  EXPECT_EQ(next, 23);
  EXPECT_EQ(word_of(3, next, 0, next), ";");
  std::string dest(6, 'x');
  // Copies as many characters as dest holds, here characters 3 to 8 of statement 3.
  cmrfpc(3, 3, dest, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, e);
  EXPECT_EQ(dest, "le x =");
  // A word the statement does not have is the caller's fault.
  std::string w(512, ' ');
  cmgnwc(w, 3, 1, next, 9, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, e);
  EXPECT_EQ(e, "E-Word not found");
}

TEST_F(CmdfileTest, ErrorReportWindow) {
  std::string e;
  // 100 characters: the window is the last 76 when the position is near the end.
  const std::string list = "exogenous " + std::string(86, 'a') + " b ;";
  read_cmf(list + "\nexogenous c ;\n", e);
  ASSERT_EQ(e, "");
  struct C {
    std::int32_t stno, pos;
    Lines lines;
  };
  // Drops characters 1 to 24, leaving 25 to 100. Position 91 is then 66 places into the window,
  // and the two leading blanks put the "?" after 68. For position 50 the window starts at
  // character 13, so the mark follows 37 + 2 = 39 blanks.
  const std::string tail = list.substr(24);
  const C cases[] = {
      {1, 91, {"  ", "  " + tail, std::string(68, ' ') + "?",
               "  %% Semantic error in Command file statement number 1 near",
               "       character number 91."}},
      {1, 1, {"  ", "  " + list.substr(0, 76), "  ?",
              "  %% Semantic error in Command file statement number 1 near",
              "       character number 1."}},
      {1, 50, {"  ", "  " + list.substr(12, 76), std::string(39, ' ') + "?",
               "  %% Semantic error in Command file statement number 1 near",
               "       character number 50."}},
      // One to three characters past the ";" stand for the ";".
      {2, 115, {"  ", "  exogenous c ;", "              ?",
                "  %% Semantic error in Command file statement number 2 near",
                "       character number 13."}},
  };
  for (const C& c : cases) {
    start();
    // The position counts through the whole stored text, not from the start of the statement.
    // Statement 2 covers 101 to 113, so 115 is pulled back to 113 and reported as character 13.
    cmsep("sm", c.stno, c.pos, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, e);
    const Lines out = stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(out, c.lines) << c.pos;
  }
  start();
  // 117 is four past the ";" at 113, one more than is tolerated, so the position is refused.
  cmsep("sy", 2, 117, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-CMCHPS is out of range");
  EXPECT_EQ(out[1], "  %% START=101, END=113");
}

namespace {
// kind selects which of cval, ival and rval is filled: 'c', 'i' or 'r'. The others come back blank
// or -1. word is the place of the value counted from 1, with the "=" counted as a word.
struct ValueCase {
  const char* text;
  const char* key;
  char kind;
  std::int32_t word;
  std::int32_t found;
  const char* cval;
  std::int32_t ival;
  float rval;
  const char* error;
  const char* message;  // a line the refusal writes
};
// A refused row can still carry a value: the repeated statement leaves 80 and "steps = 4 5" leaves
// 4, because the fault lies after the value. A value that cannot be read leaves blank or -1.
const ValueCase value_cases[] = {
    {"exogenous a ;", "display width =", 'i', 4, 0, "", -1, -1.0f, "", nullptr},
    {"display width = 80 ;", "display width =", 'i', 4, 1, "", 80, -1.0f, "", nullptr},
    {"display width = 80 ;\ndisplay width = 80 ;", "display width =", 'i', 4, 1, "", 80, -1.0f,
     "E-Repeated command not allowed here", "  'display width ='"},
    {"display width = -5 ;", "display width =", 'i', 4, 1, "", -1, -1.0f,
     "E-Expected integer in Command file statement", R"( Expected integer after "display width =".)"},
    {"display width = 99999999999 ;", "display width =", 'i', 4, 1, "", -1, -1.0f,
     "E-Integer is too large",
     R"(   After "display width =", largest integer allowed is 2147483647.)"},
    {"log file = run.log ;", "log file", 'c', 4, 1, "run.log", -1, -1.0f, "", nullptr},
    {"log file = ;", "log file", 'c', 4, 1, "", -1, -1.0f,
     "E-Expected word in Command file statement", R"( Expected word after "log file".)"},
    {"accuracy percent = 1.5D1 ;", "accuracy percent", 'r', 4, 1, "", -1, 15.0f, "", nullptr},
    {"accuracy percent = x ;", "accuracy percent", 'r', 4, 1, "", -1, -1.0f,
     "E-Expected real number in Command file statement",
     R"( Expected real number after "accuracy percent".)"},
    {"steps = 4 5 ;", "steps =", 'i', 3, 1, "", 4, -1.0f,
     "E-Error in Command file statement", "  Expected ';' but found '5'."},
};
}  // namespace

TEST_F(CmdfileTest, SingleValues) {
  for (const ValueCase& c : value_cases) {
    std::string e;
    read_cmf(std::string(c.text) + "\n", e);
    ASSERT_EQ(e, "") << c.text;
    // Prefilled with 'x', and the numbers with 0, so the blanks and -1 expected for unread values
    // must have been written by cmpsc.
    std::string cval(512, 'x');
    std::int32_t found = -1, ival = 0;
    float rval = 0.0f;
    start();
    cmpsc(c.key, c.kind, c.word, found, cval, ival, rval, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.text;
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(trim(cval), c.cval) << c.text;
    EXPECT_EQ(ival, c.ival) << c.text;
    EXPECT_EQ(rval, c.rval) << c.text;
    if (c.message) {
      EXPECT_NE(std::find(out.begin(), out.end(), c.message), out.end()) << c.text;
    }
  }
}

TEST_F(CmdfileTest, RefusalPointsAtTheValue) {
  std::string e;
  read_cmf("display width = -5 ;\n", e);
  std::string cval;
  std::int32_t found = 0, ival = 0;
  float rval = 0.0f;
  start();
  cmpsc("display width =", 'i', 4, found, cval, ival, rval, e);
  const Lines out = stop();
  // The "-" is character 17, so the mark stands after 2 + 16 blanks. The reason comes after the
  // window, and the error-return trace last.
  EXPECT_EQ(out, (Lines{"  ", "  display width = -5 ;", "                  ?",
                        "  %% Semantic error in Command file statement number 1 near",
                        "       character number 17.", R"( Expected integer after "display width =".)", "  ",
                        "   (ERROR RETURN FROM ROUTINE: CMPSC)",
                        "   (E-Expected integer in Command file statement)"}));
}

TEST_F(CmdfileTest, WordsAreCutToTheirField) {
  std::string e;
  const std::string name(300, 'f');
  read_cmf("solution file = " + name + "g ;\n", e);
  ASSERT_EQ(e, "");
  std::string cval(256, ' ');
  std::int32_t found = 0, ival = 0;
  float rval = 0.0f;
  cmpsc("solution file", 'c', 4, found, cval, ival, rval, e);
  EXPECT_EQ(e, "");
  // The word has 301 characters; the field takes the first 256 and the cut raises no error.
  EXPECT_EQ(cval, std::string(256, 'f'));
  // Turns the start positive again, so the statement counts as untaken and can be read into a
  // wider field.
  ovcm::cmst[0] = -ovcm::cmst[0];
  cval = std::string(512, ' ');
  cmpsc("solution file", 'c', 4, found, cval, ival, rval, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(trim(cval), name + "g");
}

TEST_F(CmdfileTest, OptionsAndYesNo) {
  std::string e;
  read_cmf("NIR = Yes ;\nCPU = n ;\nNRP = y ;\nservants = 2 ;\nmethod = euler ;\n", e);
  ASSERT_EQ(e, "");
  // Each start value differs from what its statement sets, and NAS has no statement, so its 7 must
  // survive and no line is written for it.
  std::int32_t nir = 0, cpu = 1, nrp = 0, nas = 7;
  start();
  cmpyn("NIR", nir, "Not doing iterative refinement", " ", e);
  cmpyn("CPU", cpu, "Reporting CPU times", " ", e);
  cmpyn("NRP", nrp, "Not reusing pivots", "Reusing pivots", e);
  cmpyn("NAS", nas, "x", "y", e);
  const Lines out = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(std::make_tuple(nir, cpu, nrp, nas), std::make_tuple(1, 0, 1, 7));
  EXPECT_EQ(out, (Lines{"  ", "  (Not doing iterative refinement.)", "  ", "  (Not reporting CPU times.)",
                        "  ", "  (Not reusing pivots.)"}));
  char opt = 'n';
  std::int32_t found = 0;
  cmpsoc("servants", 3, "n12", found, opt, e);
  EXPECT_EQ(opt, '2');
  opt = 'x';
  start();
  // None of the allowed letters "jmgpn" begins "euler", so the word is refused and opt keeps the
  // 'x' set above.
  cmpsoc("method =", 3, "jmgpn", found, opt, e);
  const Lines bad = stop();
  EXPECT_EQ(e, "E-Unexpected option euler in Command file statement");
  EXPECT_EQ(opt, 'x');
  EXPECT_EQ(bad[1], R"(  %% Unexpected word number 3 "euler" in Command file)");
  EXPECT_EQ(bad[2], R"(     statement beginning "method =".)");
}

TEST(RepeatedReals, ItemsOfTheFormCountTimesValue) {
  struct C {
    const char* item;
    std::int32_t ok, nrep;
    float v;
    std::int32_t pos;
    const char* msg;
  };
  const C cases[] = {
      {"3*2.5", 1, 3, 2.5f, 1, ""},
      {"2.5", 1, 1, 2.5f, 1, ""},
      {"0*1", 1, 0, 1.0f, 1, ""},
      {"*2", 0, 1, 0.0f, 1, R"(Expecting a (positive) integer before the "*".)"},
      {"3*", 0, 1, 0.0f, 2, R"(Expecting a real number after the "*".)"},
      {"x*2", 0, 1, 0.0f, 1, R"(Expecting a (positive) integer before "*" but found "x".)"},
      {"3*y", 0, 3, 0.0f, 3, R"(Expecting a real number but found "y".)"},
      {"1.5E", 0, 1, 0.0f, 1, R"(Expecting a real number but found "1.5E".)"},
  };
  for (const C& c : cases) {
    std::string e, msg;
    std::int32_t ok = -1, nrep = -1, pos = -1;
    float v = 0.0f;
    ovctmr(c.item, ok, nrep, v, msg, pos, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(ok, c.ok) << c.item;
    // Count and value are compared only for accepted items, position and message only for refused
    // ones. A count of 0 is accepted, and a bare value counts as 1.
    if (ok) {
      EXPECT_EQ(nrep, c.nrep) << c.item;
      EXPECT_EQ(v, c.v) << c.item;
    } else {
      EXPECT_EQ(pos, c.pos) << c.item;
      EXPECT_EQ(trim(msg), c.msg) << c.item;
    }
  }
}
