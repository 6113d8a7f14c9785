/*
 * Exercises the reader of the "how much data" line, the free-form text ended by ; that gives an
 * array's sizes, type, order and names. Small texts are put in a file and read through a unit, and
 * the result is judged by flags, a status string and what appeared on the terminal. A refused text
 * sets ok to 0 and explains itself on the terminal, while the status stays free of errors unless
 * recovery is switched off. The last tests cover the short form of the reader, which turns such
 * outcomes into an error status, and the banner that explains comments in a written file.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/text.h"
#include "text_test_support.h"

namespace {

// One input text and the outcome wanted from it. When ok is 1 the sizes are compared; otherwise
// reason is searched for in the terminal text, so a row fills in one or the other.
struct HmdCase {
  const char* text;
  // With check at 1 the type found must match expected; with 0, expected is merely the starting
  // value of type.
  std::int32_t check;
  char expected;
  std::int32_t ok;
  Sizes7 sizes;
  std::int32_t nsizes;
  char type;
  const char* order;
  const char* reason;  // text that the refusal shows
};

class HowMuchData : public TextFiles {
 protected:
  // Counts the files, so that repeated reads within one test get their own names: hmd1.txt,
  // hmd2.txt and so on.
  int files_ = 0;
  struct Result {
    Sizes7 sizes{};
    std::int32_t nsizes = 0, atend = 0, ok = 0, hflag = 0, lflag = 0, cflag = 0;
    char type = ' ';
    std::string order, header, longname, coef, errmes, terminal;
  };
  // Runs the reader on text and gathers what it hands back. The header, longname and coef strings
  // go in as blanks of a set length, because results come back padded to it: the name COEF fills
  // 12 places in coef. type carries the expected type in and the type found out.
  Result read(const std::string& text, std::int32_t check = 0, char expected = ' ', std::size_t hlen = 4) {
    Result r;
    const std::int32_t u = read_unit("hmd" + std::to_string(++files_) + ".txt", text);
    r.type = expected;
    r.header = std::string(hlen, ' ');
    r.longname = std::string(70, ' ');
    r.coef = std::string(12, ' ');
    r.terminal = terminal_of([&] {
      txhmdf(u, r.sizes, r.nsizes, check, r.type, r.order, r.atend, r.ok, r.hflag, r.header, r.lflag,
             r.longname, 0, r.cflag, 0, 0, NamesIn{}, r.coef, {}, {}, r.errmes);
    });
    return r;
  }
};

TEST_F(HowMuchData, GrammarTable) {
  // Sizes that the text leaves out come back as 1, the type defaults to 'r' and the order to
  // "row", so "5;" gives {5, 1, 1, 1, 1, 1, 1} with nsizes 1. For strings the length is stored as
  // a second size: "10 strings length 12" gives 10 and 12. A text refused here leaves 'x' and
  // "xxx" in type and order.
  const HmdCase cases[] = {
      {"3 4  real row_order;\n", 0, ' ', 1, {3, 4, 1, 1, 1, 1, 1}, 2, 'r', "row", ""},
      {"3,4,real,spreadsheet,;\n", 0, ' ', 1, {3, 4, 1, 1, 1, 1, 1}, 2, 'r', "sso", ""},
      {"5;\n", 0, ' ', 1, {5, 1, 1, 1, 1, 1, 1}, 1, 'r', "row", ""},
      {"3 4\nreal ;\n", 0, ' ', 1, {3, 4, 1, 1, 1, 1, 1}, 2, 'r', "row", ""},
      {"3 4 col_order header\n\"ABCD\" ;\n", 0, ' ', 1, {3, 4, 1, 1, 1, 1, 1}, 2, 'r', "col", ""},
      {"3\t4 integer ;\n", 0, ' ', 1, {3, 4, 1, 1, 1, 1, 1}, 2, 'i', "row", ""},
      {"3 4 real ;\r\n1 2\r\n", 0, ' ', 1, {3, 4, 1, 1, 1, 1, 1}, 2, 'r', "row", ""},
      {"! comment\n\n   \n2 10 4 spreadsheet header \"ABCD\" ;\n", 0, ' ', 1, {2, 10, 4, 1, 1, 1, 1}, 3, 'r', "sso", ""},
      {"10 strings length 12 ;\n", 0, ' ', 1, {10, 12, 1, 1, 1, 1, 1}, 2, 'c', "row", ""},
      {"3 REAL Row_Order ;\n", 0, ' ', 1, {3, 1, 1, 1, 1, 1, 1}, 1, 'r', "row", ""},
      {"0 real ;\n", 0, ' ', 1, {0, 1, 1, 1, 1, 1, 1}, 1, 'r', "row", ""},
      {"3 real 4 ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "found an integer after one of order, type etc was specified"},
      {"REAL 3 ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "found an integer after one of order, type etc was specified"},
      {"2 3 4 integer ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "more than 2 sizes were specified for integer data"},
      {"1 2 3 4 5 6 7 8 real ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "found more than 7 sizes"},
      {"3 4 header \"ABCDE\" ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "found header name with more than 4 characters"},
      {"3 header \"\" ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "did not expect two adjacent \""},
      {"3 header ABCD ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "was expecting \""},
      {"3 header \"ABCD ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "was expecting closing \""},
      {"10 strings 12 ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "expecting 'length'"},
      {"10 strings length x ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "expecting integer to indicate length"},
      {"2 3 strings length 4 ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "more than one size was given before the word 'strings'"},
      {"real 3 strings ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "found an integer after one of order"},
      {"3 real strings length 2 ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "Type already specified in character case"},
      {"strings length 2 ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "no sizes were specified"},
      {";\n", 0, ' ', 0, {}, 0, 'x', "xxx", "no sizes were specified"},
      {"3 real integer ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "type was specified twice"},
      {"3 row_order col_order ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "order found specified twice"},
      {"3 coefficient ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "no coefficient name was specified"},
      {"3 reel ;\n", 0, ' ', 0, {}, 0, 'x', "xxx", "encoutered unexpected word 'reel'"},
      {"3 4\n", 0, ' ', 0, {}, 0, 'x', "xxx", "End of file reached unexpectedly while reading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Result r = read(c.text, c.check, c.expected);
    EXPECT_EQ(r.ok, c.ok);
    // A text that stops before its ; is a refusal, not a plain end of file: "3 4" gives ok 0 with
    // atend still 0.
    EXPECT_EQ(r.atend, 0);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.order, c.order);
    // The row with a tab ends with a warning status, which failed() must not count as an error.
    // Refusals leave no error status either, so ok is what tells them apart.
    EXPECT_FALSE(failed(r.errmes)) << r.errmes;
    if (c.ok == 1) {
      EXPECT_EQ(r.sizes, c.sizes);
      EXPECT_EQ(r.nsizes, c.nsizes);
    } else {
      EXPECT_NE(r.terminal.find(c.reason), std::string::npos) << r.terminal;
      EXPECT_NE(r.terminal.find("Line: "), std::string::npos);
    }
  }
}

TEST_F(HowMuchData, TheCheckedTypeAndTheHeaderAndLongName) {
  // The default type is real, so an integer reader refuses a plain size list.
  Result r = read("3 ;\n", 1, 'i');
  // The mismatch is reported through ok, and type keeps the 'i' that was passed in rather than
  // turning into 'x'.
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.type, 'i');
  // Inside quotes the comment mark is doubled to stand for itself, so A!!B is read as A!B and
  // padded to 4 places. Commas, blanks and ; are plain text there, and a second longname replaces
  // the first.
  r = read("3 4 integer header \"A!!B\" longname \"Long, name; here\" longname \"Second\" ;\n", 1, 'i');
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.header, "A!B ");
  EXPECT_EQ(r.hflag, 1);
  EXPECT_EQ(r.lflag, 1);
  EXPECT_EQ(trim(r.longname), "Second");
  r = read("12 strings length 12 longname \"Long, name; here\" ;\n", 1, 'c');
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(trim(r.longname), "Long, name; here");
}

// The syntax help shows the forms the type read so far still allows, each form's heading and
// its first line as one message (no blank line between them).
TEST_F(HowMuchData, SyntaxHelpShowsTheFormsStillAllowed) {
  const std::string numeric =
      "\n  For real or integer data, the expected format is\n"
      "    <sizes>  <type>  <order>  <header>  <longname> ;\n"
      "   where <sizes> is a list of 1 to 7 positive integers,\n";
  const std::string strings =
      "\n  For character string data, the expected format is\n"
      "    <n1>  strings length <n2>  <header> <longname> ;\n"
      "        where <n1> and <n2> are positive integers specifying respectively\n";
  // A bad word met before the type is known brings up both forms. After "real" the strings form is
  // gone, and after "strings" the numeric one.
  const struct {
    const char* text;
    bool numeric, strings;
  } cases[] = {
      {"3 reel ;\n", true, true},
      {"3 real reel ;\n", true, false},
      {"10 strings 12 ;\n", false, true},
  };
  for (const auto& c : cases) {
    const Result r = read(c.text);
    EXPECT_EQ(r.ok, 0) << c.text;
    // Both patterns start with a newline, so one is put in front of the output to let a heading
    // match when it is the first thing on the terminal.
    const std::string seen = "\n" + r.terminal;
    EXPECT_EQ(seen.find(numeric) != std::string::npos, c.numeric) << r.terminal;
    EXPECT_EQ(seen.find(strings) != std::string::npos, c.strings) << r.terminal;
  }
}

TEST_F(HowMuchData, CoefficientNameAndArguments) {
  // The bracketed arguments are echoed on the terminal but do not enter coef, which holds the bare
  // name. The unknown word after the coefficient causes no refusal, unlike "reel" in the grammar
  // table.
  Result r = read("3 4 real coefficient COEF(REG,COM) whatever ;\n");
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.cflag, 1);
  EXPECT_EQ(r.coef, "COEF        ");
  EXPECT_NE(r.terminal.find(" Coefficient = COEF (REG,COM)."), std::string::npos) << r.terminal;
  r = read("3 coefficient COEF() ;\n");
  EXPECT_EQ(r.ok, 0);
  EXPECT_NE(r.terminal.find(" Did not expect adjacent brackets ()"), std::string::npos);
  r = read("3 coefficient COEF(REG ;\n");
  EXPECT_EQ(r.ok, 0);
  EXPECT_NE(r.terminal.find(" Expecting closing )"), std::string::npos);
}

TEST_F(HowMuchData, EndOfFileBeforeAnyWord) {
  // Comments and blank lines are skipped, so the file ends before a word is seen. That counts as
  // ok 1 with atend 1, which means a caller has to look at atend before it uses the sizes.
  const Result r = read("! only a comment\n\n   \n");
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.atend, 1);
  EXPECT_EQ(r.nsizes, 0);
}

TEST_F(HowMuchData, ControlCharactersWarnButAreRead) {
  // The tab still separates 3 from 4. It is counted as the one control character and leads to a W-
  // status while ok stays 1.
  const Result r = read("3\t4 real ;\n");
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.errmes, "W-Is this really a text file?");
  EXPECT_NE(r.terminal.find("contains 1 control characters."), std::string::npos) << r.terminal;
}

TEST_F(HowMuchData, LongLinesAreReadWholeAndReported) {
  // Text past position 500 is refused; the same text after a comment mark is not.
  std::string longline = "3 real ;" + std::string(492, ' ') + "x\n";
  Result r = read(longline);
  EXPECT_EQ(r.ok, 0);
  EXPECT_NE(r.terminal.find("more than 500 characters."), std::string::npos);
  // Here the ! stands at position 400 and the comment runs on to 600, so no data lies past 500.
  std::string commented = "3 real ;" + std::string(391, ' ') + "!" + std::string(200, 'x') + "\n";
  r = read(commented);
  EXPECT_EQ(r.ok, 1);
  // A character far past the old 512-character buffer is reported too, not dropped.
  r = read("3 real ;" + std::string(600, ' ') + "x\n");
  EXPECT_EQ(r.ok, 0);
}

TEST_F(HowMuchData, NonRecoveryModeFails) {
  // With 'n' in this position, a word that otherwise gives ok 0 and no error status also gives an
  // E- status.
  ovrun::OVRCON[0] = 'n';
  const Result r = read("3 reel ;\n");
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.errmes, "E-Unexpected input in non-recovery mode") << r.terminal;
}

TEST_F(HowMuchData, ShortFormTurnsProblemsIntoErrors) {
  const std::int32_t u = read_unit("s.txt", "2 3 ;\n");
  char t = ' ';
  std::int32_t ns = 0;
  Sizes7 sz{};
  std::string e;
  // The short form hands back neither ok nor atend, so the status has to be checked before the
  // sizes are used.
  txhmd2(u, 0, t, ns, sz, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(ns, 2);
  EXPECT_EQ(t, 'r');
  // A file with nothing but a blank line holds no words. The long form treats that as a normal end
  // of file, but here it becomes an error.
  const std::int32_t u2 = read_unit("e.txt", "\n");
  terminal_of([&] { txhmd2(u2, 0, t, ns, sz, e); });
  EXPECT_EQ(e, "E-Error reading how much data is on text file");
}

TEST_F(HowMuchData, Banner) {
  const std::int32_t u = write_unit("b.txt");
  std::string e;
  txtbgf("top", u, e);
  EXPECT_EQ(e, "");
  // The note on comments stands between * lines, and the two $ lines that make ! the end-of-line
  // comment mark follow it, set off by lines holding one blank.
  EXPECT_EQ(contents("b.txt", u),
            "*\n* In what follows, any part of a line beginning with !\n* is treated as a comment.\n"
            "* [This is the ORVANTA comment style.]\n*\n \n$offeolcom\n$eolcom !\n \n");
  terminal_of([&] { txtbgf("end", u, e); });
  EXPECT_EQ(e, "E-Unexpected ACTION");
}

}  // namespace
