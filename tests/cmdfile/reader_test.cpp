/*
 * Feeds Command-file texts to the reader and checks the statements it stores, the lines it shows
 * and the error it returns. Most tests pass a text through read_cmf() and then look at
 * statements() or at the returned lines. Two older-release tests write q.cmf instead, open it on a
 * unit and call store() between start() and stop(). The results sit in shared ovcm state, so a
 * test sets its release flag, debug option or unit before the read and examines the store
 * afterwards.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/kgdebg.h"
#include "cmdfile/templates.h"
#include "utilities/opening.h"
#include "cmdfile_fixture.h"
#include "support/release_lane.h"

namespace {

// Pairs an input text with the statements expected from it, in file order. An abbreviated word is
// completed and takes the letter case of its template, so "meth = eu" becomes "method = euler" and
// "METHOD" becomes "method". File names and variable lists are kept as typed.
struct StoreCase {
  const char* text;
  // Line ends, tabs and runs of blanks between words come out as one blank. A single "!" starts a
  // comment while "!!" stands for a literal one, so "exogenous a !! b ! note" followed by ";"
  // gives "exogenous a ! b ;". An empty list means the text holds no statement.
  Lines stored;
};

// Command-file texts that read without error and the statements they store.
const StoreCase store_cases[] = {
    {"meth = eu ;\nmeth=eu;\n", {"method = euler ;", "method = euler ;"}},
    {"METHOD = GRAGG ;\nmethod = gr ;\n", {"method = GRAGG ;", "method = GRAGG ;"}},
    {"ext acc fi = y ;\nextrapolation accuracy file = n ;\n",
     {"extrapolation accuracy file = yes ;", "extrapolation accuracy file = NO ;"}},
    {"SSL = a ; SSL = n ;\n", {"SSL = all ;", "SSL = NONE ;"}},
    {"ma48 increase_mmnz = fa ;\nWriteHAV2 = i ;\n",
     {"ma48 increase_mmnz = fast ;", "WriteHAV2 = IfNeeded ;"}},
    {"range test initial values = no ;\nrange test updated values = extrapolated ;\n",
     {"range test initial values = no ;", "range test updated values = extrapolated ;"}},
    {"file mydata = base.har ;\nchange x = 1 ;\nfinal_level x = 2 ;\n",
     {"file mydata = base.har ;", "change x = 1 ;", "final_level x = 2 ;"}},
    // A missing ";" inside a "..." statement joins the next statement to it.
    {"exogenous a b\nendogenous c ;\n", {"exogenous a b endogenous c ;"}},
    {"solution file = ;\nexogenous ;\n", {"solution file = ;", "exogenous ;"}},
    {"file x = \"my data.har\" ;\n", {"file x = \"my data.har\" ;"}},
    {"shock\n  x\n = 1 ;\n", {"shock x = 1 ;"}},
    {"initialis coefficients = 1 ; initializ coef = 2 ;\n",
     {"initialise coefficients = 1 ;", "initialize coefficients = 2 ;"}},
    {"exogenous a !! b ! note\n ;\n", {"exogenous a ! b ;"}},
    {"exogenous a !\n;\n", {"exogenous a ;"}},
    {"\texogenous\ta ;\t\n", {"exogenous a ;"}},
    {"exogenous a ;\x1a\n\n   \n", {"exogenous a ;"}},
    {"exogenous a ;\r\nendogenous b ;\r\n", {"exogenous a ;", "endogenous b ;"}},
    {"", {}},
    {"! only a comment\n\n", {}},
};

}  // namespace

TEST_F(CmdfileTest, StatementsAreStoredInTheTemplatesSpelling) {
  ORVANTA_NEWER_RELEASE_ONLY("Command file read from its unit");
  for (const StoreCase& c : store_cases) {
    std::string e;
    read_cmf(c.text, e);
    // A read error ends the test here, so the checks below look at a store whose text was read to
    // its end.
    ASSERT_EQ(e, "") << c.text;
    EXPECT_EQ(statements(), c.stored) << c.text;
    // The counting pass sized the store exactly and statements follow one another.
    EXPECT_EQ(counted_statements, ovcm::ncm);
    EXPECT_EQ(ovcm::mmcm, ovcm::ncm);
    // The character capacity must equal the end of the last statement. With no statements there is
    // no last one, and the index ncm - 1 would wrap round to a huge value, so zero is expected
    // instead.
    EXPECT_EQ(ovcm::mmcmch, ovcm::ncm == 0 ? 0 : ovcm::cmen[static_cast<std::size_t>(ovcm::ncm - 1)]);
    // Starts and ends are 1-based positions in one run of text without gaps. A first statement
    // ending at 11 makes the second start at 12.
    for (std::int32_t k = 1; k <= ovcm::ncm; ++k)
      EXPECT_EQ(ovcm::cmst[static_cast<std::size_t>(k - 1)],
                k == 1 ? 1 : ovcm::cmen[static_cast<std::size_t>(k - 2)] + 1);
    EXPECT_FALSE(ovcm::cmflinesallocated);
  }
}

TEST_F(CmdfileTest, ReaderReportsAndLines) {
  std::string e;
  // The echo shows the input as typed, with one blank in front, so the abbreviation and the
  // comment that the store drops are still there. The whole list is compared, so an extra line
  // also fails.
  const Lines out = read_cmf("meth = eu ; ! the method\nsteps = 2 4 ;\n", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(out, (Lines{"  ", "  --> Reading the Command file.", "  ",
                        " meth = eu ; ! the method", " steps = 2 4 ;", "  ",
                        "  (Finished reading the command file.)"}));
}

namespace {
struct ErrorCase {
  const char* text;
  Lines errors;  // the "%%" lines, in order
};
// After an error the rest of the statement is skipped up to its ";" and reading goes on, so one
// text can give several messages. Where "method = euler" lacks its ";", the next word "steps" is
// the unexpected input and "2 4 6" brings no further message.
const ErrorCase error_cases[] = {
    {"s = 2 ;\nxyz = 1 ;\nmethod = eu ;\n",
     {"  %% Ambiguous keyword 's'", "  %% Unknown keyword 'xyz'"}},
    {"initiali coefficients = 1 ;\n", {"  %% Unknown keyword 'initiali'"}},
    {"method = euler gragg ;\nxyz ;\n",
     {"  %% Unexpected input 'gragg'", "  %% Unknown keyword 'xyz'"}},
    {"method = euler\nsteps = 2 4 6 ;\n", {"  %% Unexpected input 'steps'"}},
    {"method = euler\n", {"  %% Last command not complete 'euler'"}},
    {"method = euler gragg\n", {"  %% Unexpected input 'gragg'", "  %% Last command not complete 'gragg'"}},
    // The words skipped after an error still count as the last word read.
    {"method = euler gragg more\n", {"  %% Unexpected input 'gragg'", "  %% Last command not complete 'more'"}},
    {";;\nmethod = eu ;\nsteps = 1 ;\n", {"  %% Unknown keyword ';'"}},
    {"file mydata base.har ;\n", {"  %% Unexpected input 'base.har'"}},
    {"ma48 increase_mmnz = f ;\n", {"  %% Unexpected input 'f'"}},
    {"method = path ;\n", {"  %% Unexpected input 'path'"}},
    {"base analyse-closure file = x ;\n", {}},
    // An unmatched quote is shown in both passes; the rest of its line is not read and its
    // statement goes on with the next line, whose words are still checked. The file is in error.
    {"file x = \"my data.har ;\nmethod = eu ;\n", {"  %% No matching quote for quote in position 10.",
      "  %% No matching quote for quote in position 10.", "  %% Unexpected input '='"}},
    {"\"abc ;\nmethod = eu gragg ;\n", {"  %% No matching quote for quote in position 1.",
      "  %% No matching quote for quote in position 1.", "  %% Unexpected input 'gragg'"}},
    {"exogenous a \"b c ;\nendogenous d ;\n", {"  %% No matching quote for quote in position 13.",
      "  %% No matching quote for quote in position 13."}},
};
}  // namespace

// Reading goes on to the end of the text before the error comes back, so the number of bad
// statements changes the messages but not the returned error text.
TEST_F(CmdfileTest, StatementErrorsAreAllReportedThenTheRunStops) {
  ORVANTA_NEWER_RELEASE_ONLY("Command file read from its unit");
  for (const ErrorCase& c : error_cases) {
    std::string e;
    const Lines out = read_cmf(c.text, e);
    Lines errors;
    // Picks the messages out of the echoed input by their "%%" mark. A case text must not contain
    // "%%" itself, or its echo would be taken for a message.
    for (const auto& l : out)
      if (l.find("%%") != std::string::npos) errors.push_back(l);
    // A row without messages is a text that must be accepted, so it has no closing error block to
    // look for.
    if (c.errors.empty()) {
      EXPECT_EQ(e, "") << c.text;
      continue;
    }
    EXPECT_EQ(e, "E-Error in command file input") << c.text;
    EXPECT_EQ(errors, c.errors) << c.text;
    // Guards the iterator arithmetic below, as end() - 5 is undefined for a shorter list.
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(Lines(out.end() - 5, out.end()),
              (Lines{"  ", "  There is at least one error in your Command file.", "  ",
                     "   (ERROR RETURN FROM ROUTINE: KGRCMF)", "   (E-Error in command file input)"}));
  }
}

// The option has to be set before the read. Without it the value is refused, as the "method =
// path" row of error_cases shows; with it even the abbreviation "pa" is completed.
TEST_F(CmdfileTest, DebugOptionLetsTheMethodTakePath) {
  kgdebg::DEBG(130) = 1;
  std::string e;
  read_cmf("method = pa ;\n", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(statements(), Lines{"method = path ;"});
}

TEST_F(CmdfileTest, OlderReleaseTemplates) {
  ORVANTA_NEWER_RELEASE_ONLY("104 templates only");
  std::vector<std::string> t;
  kgtmpl(t);
  // Indexes count from 0, so t[104] is the 105th template, one that the older list of 104 does not
  // reach.
  ASSERT_EQ(t.size(), 106u);
  EXPECT_EQ(trim(t[104]), "base analyse-closure file = * ;");
  ovcm::olderrelease = 1;
  // The vector still holds the 106 newer templates here. A size of 104 afterwards shows that the
  // list is replaced and not added to.
  kgtmpl(t);
  ASSERT_EQ(t.size(), 104u);
  EXPECT_EQ(trim(t[28]), "simulation = YES|no|analyse-closure ;");
  EXPECT_EQ(trim(t[77]), "xtransfer * from file * to updated|file * ;");
  EXPECT_EQ(trim(t[103]), "pivots ... ;");
  // Templates are padded to 256 characters, which is why the texts above are compared after
  // trim().
  for (const auto& s : t) EXPECT_EQ(s.size(), 256u);
}

TEST_F(CmdfileTest, OlderReleaseReadsItsUnit) {
  // The older release has no lines in memory: the reader reads the Command file's unit.
  ovcm::olderrelease = 1;
  // The temporary stream closes at the end of this statement, so the text is complete on disk
  // before the unit is opened.
  std::ofstream("q.cmf") << "WriteHAV2 = a ;\nsimulation = policy ;\nmeth = eu ;\n";
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  std::int32_t opened = 0;
  opflpn(u, "q.cmf", "old", "formatted", opened, e);
  ASSERT_EQ(opened, 1);
  ovcm::cmfunit = u;
  start();
  store(e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Error in command file input");
  // WriteHAV2 is accepted in store_cases but is no keyword of the older release. "policy" fails at
  // the value instead, since the older template for simulation lists YES, no and analyse-closure.
  EXPECT_NE(std::find(out.begin(), out.end(), "  %% Unknown keyword 'WriteHAV2'"), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), "  %% Unexpected input 'policy'"), out.end());
  // The two bad statements do not keep the good one after them from being stored.
  EXPECT_EQ(statements().back(), "method = euler ;");
}

TEST_F(CmdfileTest, ControlCharactersStopTheCountingPass) {
  struct C {
    const char* text;
    Lines lines;
  };
  // A Control-Z is refused when text follows it, on the same line or a later one; with only blank
  // lines after it, store_cases expects it to be accepted. Positions and line numbers count from
  // 1: "exogenous a ;" has 13 characters, so the Control-Z behind it is at 14.
  const C cases[] = {
      {"exogenous a ;\x1a\nendogenous b ;\n",
       {"  ", "  %% Found a Control-Z character in the Command file", "    at character position 14 of line number 1.",
        "    Please remove this character and try again.", "  ",
        " [Having such a character before the end of the file will",
        "   confuse some compilers and editors.]", "  "}},
      {"exo\x1a a ;\n",
       {"  ", "  %% Found a Control-Z character in the Command file", "    at character position 4 of line number 1.",
        "    Please remove this character and try again.", "  ",
        " [Having such a character before the end of the file will",
        "   confuse some compilers and editors.]", "  "}},
      {"\nexo a\x07 ;\n",
       {"  ", "  %% Found a Control Character in the Command file", "    at character position 6 of line number 2.",
        "    Please remove this character and try again.", "  ",
        "    [The offending character has ICHAR value 7.]", "  "}},
  };
  for (const C& c : cases) {
    std::string e;
    const Lines out = read_cmf(c.text, e);
    EXPECT_EQ(e, "E-Control character in Command file");
    // Nothing of the storing pass was written: the counting pass stopped.
    ASSERT_GE(out.size(), c.lines.size());
    EXPECT_EQ(Lines(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.lines.size())), c.lines);
    EXPECT_EQ(std::find(out.begin(), out.end(), "  --> Reading the Command file."), out.end());
  }
}

TEST_F(CmdfileTest, VerbalDescriptionLinesAreBroken) {
  std::string l100(100, 'x');
  // The two blanks offer two places to break, index 59 and index 74. The expected text keeps the
  // first and breaks at the second.
  l100[59] = ' ';
  l100[74] = ' ';
  std::string n100(100, 'y');
  n100[10] = ' ';
  std::string e;
  read_cmf("verbal description = first words\n" + l100 + "\n" + n100 + "\nlast ;\nmethod = eu ;\n", e);
  ASSERT_EQ(e, "");
  // The mark \x01 stands for a line break and replaces the blank at index 74, the 75th character
  // of this line.
  std::string b1 = l100;
  b1[74] = '\x01';
  // In b1, 25 characters follow the mark. With the mark that joins the two lines and 48 letters
  // they make 74, so index 48 is again the 75th character after a break.
  std::string b2 = n100;
  b2[48] = '\x01';
  EXPECT_EQ(statements(),
            (Lines{"verbal description = first words" + b1 + "\x01" + b2 + "\x01" + "last ;",
                   "method = euler ;"}));
}

TEST_F(CmdfileTest, OlderReleaseRefusesAnOverlongLine) {
  ovcm::olderrelease = 1;
  // The length is 10 + 480 + 1 + 8 + 4 = 503, three more than the 500 the message allows.
  const std::string text = "exogenous " + std::string(480, 'a') + " " + std::string(8, 'b') + " c ;";  // 503
  std::ofstream("q.cmf") << text << "\n";
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  std::int32_t opened = 0;
  opflpn(u, "q.cmf", "old", "formatted", opened, e);
  ASSERT_EQ(opened, 1);
  ovcm::cmfunit = u;
  start();
  store(e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Line too long");
  const auto at = std::find(out.begin(), out.end(), "  %% This line of the Command file is too long.");
  ASSERT_NE(at, out.end());
  // The message quotes the last 41 characters: 28 of the a's, a blank, the eight b's and " c ;".
  EXPECT_EQ(Lines(at, at + 5), (Lines{"  %% This line of the Command file is too long.",
                                      "   At most 500 characters are allowed in each line.",
                                      "  The line in question ends with", "   '" + text.substr(text.size() - 41) + "'.",
                                      "  "}));
}
