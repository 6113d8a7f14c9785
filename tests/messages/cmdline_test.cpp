/*
 * Checks how the command line is rebuilt from its arguments and split into file names, log choices
 * and extra words for the main program. A test hands its arguments to ovsetargs and then calls
 * ovpcml, which leaves its results in the ovbas1 globals and its complaints in the status text.
 * Those globals persist between calls, so tests that parse more than once reset the marks and
 * counts in between. The limits on extra words and on input and output files belong to the main
 * program, so the tests set them before parsing.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace {

struct ParseCase {
  const char* label;
  std::vector<std::string> args;
  std::string error;    // expected error text, empty for success
  std::string cmdfil;   // expected names (blank: not checked unless the flag is expected)
  std::string stifil;
  std::string logfil;
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// case.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class ParseTest : public MessageTest {
 protected:
  // Parses these arguments as the program's command line; the terminal lines it wrote.
  std::vector<std::string> parse(const std::vector<std::string>& args, std::string& e) {
    // The arguments must be in place before ovpcml runs, since it is passed only the program name
    // and the status.
    ovsetargs(args);
    start();
    ovpcml("KGPROG", e);
    return stop();
  }
};
class CommandLineRun : public ParseTest {};
class CommandLine : public ParseTest, public ::testing::WithParamInterface<ParseCase> {};

// Must stay above the case table: objects in one source file are initialised in order of
// definition, and the table copies this string.
const std::string long_name(600, 'n');

// Keys match in either case while file names keep theirs. A log name starting with % takes the
// named file and swaps its suffix for .log, so run.sti gives run.log; one starting with # replaces
// the suffix by the text after the key, so dir/run.sti with #sti-b.txt gives dir/run-b.txt. The
// file referred to must already have been given, hence the two errors for a log that comes first.
const ParseCase cases[] = {
    {"CmfNameWithBlank", {"-cmf", "my model.cmf"}, "", "my model.cmf", "", ""},
    {"KeyInCapitals", {"-CMF", "Run.CMF"}, "", "Run.CMF", "", ""},
    {"LogSuffixFromSti", {"-sti", "run.sti", "-log", "%STI"}, "", "", "run.sti", "run.log"},
    {"LogTailFromSti", {"-sti", "dir/run.sti", "-log", "#sti-b.txt"}, "", "", "dir/run.sti",
     "dir/run-b.txt"},
    {"LogSuffixFromCmf", {"-cmf", "job.cmf", "-lon", "%cmf"}, "", "job.cmf", "", "job.log"},
    {"LogBeforeSti", {"-log", "%sti", "-sti", "run.sti"}, R"(E-Need "-sti" first)", "", "", ""},
    {"LogBeforeCmf", {"-log", "#cmf.txt"}, R"(E-Need "-cmf" first)", "", "", ""},
    {"CmfTwice", {"-cmf", "a.cmf", "-cmf", "b.cmf"}, "E-Repeated key on command line", "", "", ""},
    {"LogThenLon", {"-log", "a.log", "-lon", "b.log"}, "E-log and lon both on command line", "",
     "", ""},
    {"LonThenLog", {"-lon", "a.log", "-log", "b.log"}, "E-log and lon both on command line", "",
     "", ""},
    {"StiThenCmf", {"-sti", "a.sti", "-cmf", "b.cmf"}, "E-sti and cmf both on command line", "",
     "", ""},
    {"NameMissing", {"-cmf"}, "E-File name missing on command line", "", "", ""},
    {"InRefused", {"-in=data.har"}, "E-No -in=<filename> allowed on the Command line here", "",
     "", ""},
    {"OutRefused", {"-out=x.har"}, "E-No -out=<filename> allowed on the Command line here", "",
     "", ""},
    {"LongNameIsCut", {"-cmf", long_name}, "", long_name.substr(0, 512), "", ""},
    {"QuoteWithoutPartner", {"-cmf", "a.cmf", "-deb=\"3"}, R"(E-Did not find matching " after -deb="3)",
     "", "", ""},
};

}  // namespace

TEST_P(CommandLine, Parse) {
  const ParseCase& c = GetParam();
  ovbas1::pgmaxotherwordscommandline = 15;
  std::string e;
  parse(c.args, e);
  EXPECT_EQ(trim(e), c.error);
  // After an error the names are not compared.
  if (!c.error.empty()) return;
  if (!c.cmdfil.empty()) {
    EXPECT_EQ(ovbas1::cmfcml, 1);
    EXPECT_EQ(trim(ovbas1::cmdfil), c.cmdfil);
  }
  if (!c.stifil.empty()) {
    EXPECT_EQ(ovbas1::sticml, 1);
    EXPECT_EQ(trim(ovbas1::stifil), c.stifil);
  }
  if (!c.logfil.empty()) {
    EXPECT_EQ(trim(ovbas1::logfil), c.logfil);
  }
}

// The labels become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.label); });

// Each argument is read into 512 characters when the line is rebuilt, so a longer file name keeps
// its first 512 characters (after "-in=" and "-out=", what is left of the argument's 512), whichever
// key gave it; a quoted name may hold blanks.
TEST_F(CommandLineRun, LongFileNamesAreCutTo512) {
  // The name has 508 + 13 = 521 characters, so the cut falls inside its last part. With -in= the
  // key uses 4 of the 512 and 508 are left for the name; with -out= it uses 5 and 507 are left.
  const std::string name = std::string(508, 'd') + "/abcdefgh.txt";
  const std::string cut = name.substr(0, 512);
  const std::string blank_name = std::string(300, 'e') + " " + std::string(300, 'f');
  // With no files allowed, -in= and -out= are refused outright, so one of each is permitted for
  // this test.
  ovbas1::pgmaxallowedinfiles = 1;
  ovbas1::pgmaxallowedoutfiles = 1;
  struct Case {
    std::vector<std::string> args;
    const std::string* field;
    std::string want;
  };
  const Case cases[] = {{{"-sti", name}, &ovbas1::stifil, cut},
                        {{"-log", name}, &ovbas1::logfil, cut},
                        {{"-lon", blank_name}, &ovbas1::logfil, blank_name.substr(0, 512)},
                        {{"-in=" + name}, &ovbas1::pginfiles[0], name.substr(0, 508)},
                        {{"-out=" + name}, &ovbas1::pgoutfiles[0], name.substr(0, 507)}};
  for (const Case& c : cases) {
    // Without this reset the -lon case would fail because -log was seen in the case before it.
    ovbas1::sticml = ovbas1::cmfcml = ovbas1::logcml = ovbas1::loncml = 0;
    ovbas1::pgnuminfiles = ovbas1::pgnumoutfiles = 0;
    std::string e;
    ovsetargs(c.args);
    start();
    ovpcml("KGPROG", e);
    stop();
    EXPECT_EQ(e, "") << c.args[0];
    EXPECT_EQ(trim(*c.field), c.want) << c.args[0];
  }
  // The limits are global and outlast the test; other cases expect these keys to be refused.
  ovbas1::pgmaxallowedinfiles = 0;
  ovbas1::pgmaxallowedoutfiles = 0;
}

TEST_F(CommandLineRun, NoArgumentsLeaveABlankLine) {
  ovsetargs(std::vector<std::string>{});
  std::string e;
  ovpcml("KGPROG", e);
  EXPECT_EQ(e, "");
  // The line is a fixed field of 2048 characters, blank here rather than empty.
  EXPECT_EQ(ovbas1::ovcommandline, std::string(2048, ' '));
  EXPECT_EQ(ovrun::OVRCON[7], 'n');
  EXPECT_EQ(ovbas1::pgnumotherwordscommandline, 0);
}

TEST_F(CommandLineRun, HistoryLineQuotesArgumentsWithBlanks) {
  ovbas1::pgmaxotherwordscommandline = 15;
  ovsetargs({"-cmf", "my model.cmf", "-deb=3"});
  std::string e;
  ovpcml("KGPROG", e);
  EXPECT_EQ(e, "");
  // Quotes are put back around the argument with a blank, so the rebuilt line can be split into
  // the same words again. The line starts with two blanks.
  EXPECT_EQ(trim(ovbas1::ovcommandline), R"(  -cmf "my model.cmf" -deb=3)");
  EXPECT_EQ(ovbas1::ovcommandline.size(), 2048u);
}

// The words are those of the rebuilt line: an argument holding a blank is one quoted word, tabs
// separate words, and a quoted value may run across blanks to its closing quote.
TEST_F(CommandLineRun, WordsForTheMainProgramKeepTheirCase) {
  ovbas1::pgmaxotherwordscommandline = 15;
  std::string e;
  // The pieces -p2="a and b" arrive as two arguments and join into one word of 7 characters, -p2=a
  // b, without the quotes. The argument with a tab becomes two words. The last argument holds a
  // blank, so it is quoted as a single word and not taken as a -cmf key, which is why cmdfil keeps
  // x.cmf.
  const auto out = parse({"-cmf", "x.cmf", "-DEB=3", "-p1=two words", "-p2=\"a", "b\"", "Extra",
                          "t1\tt2", "-cmf run1.cmf"},
                         e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(trim(ovbas1::cmdfil), "x.cmf");
  const std::vector<std::pair<std::string, int>> want = {
      {"-DEB=3", 6}, {"-p1=two words", 13}, {"-p2=a b", 7}, {"Extra", 5},
      {"t1", 2},     {"t2", 2},             {"-cmf run1.cmf", 13}};
  ASSERT_EQ(ovbas1::pgnumotherwordscommandline, static_cast<std::int32_t>(want.size()));
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(trim(ovbas1::pgotherwordscommandline[k]), want[k].first);
    EXPECT_EQ(ovbas1::lenpgotherwordscmdline[k], want[k].second);
  }
  // The lengths in these lines leave out the quotes that surround a word: "-p1=two words" counts
  // 13.
  const std::vector<std::string> lines = {" OVPCML. OrigWord='\"-p1=two words\"', LenThisWord=13",
                                          " LenThisWord for word '-p2=a b' is 7 [2]",
                                          " OVPCML. OrigWord='\"-cmf run1.cmf\"', LenThisWord=13"};
  for (const std::string& l : lines)
    EXPECT_NE(std::find(out.begin(), out.end(), l), out.end()) << l << "\n" << ::testing::PrintToString(out);
}

TEST_F(CommandLineRun, SixteenWordsAreTooMany) {
  for (const int n : {15, 16}) {
    // The count of extra words is global; the second pass must start from zero for the sixteenth
    // word to be the one refused.
    ovbas1::pgnumotherwordscommandline = 0;
    ovbas1::pgmaxotherwordscommandline = 15;
    std::vector<std::string> args;
    for (int k = 1; k <= n; ++k) args.push_back("w" + std::to_string(k));
    std::string e;
    parse(args, e);
    EXPECT_EQ(e, n == 15 ? "" : "E-Too many extra words on the Command line");
  }
}

TEST_F(CommandLineRun, MoreWordsThanTheTableHoldsAreRefusedNotStored) {
  // A main program that allows more words than the table holds still cannot overrun it.
  ovbas1::pgmaxotherwordscommandline = 40;
  std::vector<std::string> args;
  // The 21 words stay below the allowance of 40, so the refusal comes from the size of the table.
  for (int k = 1; k <= 21; ++k) args.push_back("w" + std::to_string(k));
  std::string e;
  parse(args, e);
  EXPECT_EQ(e, "E-Too many extra words on the Command line");
}

TEST_F(CommandLineRun, UnmatchedQuoteEndsTheParseQuietly) {
  ovbas1::pgmaxotherwordscommandline = 15;
  std::string e;
  const auto out = parse({"w1", "\"open", "-cmf", "x.cmf"}, e);
  EXPECT_EQ(e, "");
  // The word before the quote is kept, but nothing from the quote onwards is acted on, so the -cmf
  // key after it goes unseen. The status stays blank, unlike the case of an open quote inside a
  // -deb= value.
  EXPECT_EQ(ovbas1::pgnumotherwordscommandline, 1);
  EXPECT_EQ(ovbas1::cmfcml, 0);
  // The word finder's lines: the line, the pointer under the quote, a blank line, the position.
  const std::vector<std::string> want = {"   w1 \"open -cmf x.cmf", "      ?", "  ",
                                         "  %% No matching quote for quote in position 6."};
  auto at = std::search(out.begin(), out.end(), want.begin(), want.end());
  EXPECT_NE(at, out.end()) << ::testing::PrintToString(out);
}

TEST_F(CommandLineRun, SilentLogOnlyRouting) {
  // -los needs the routing that the temporary log sets up.
  std::string e;
  ovslog(1, 0, 'b', e);
  ovsetargs({"-los", "x.log"});
  ovpcml("KGPROG", e);
  EXPECT_EQ(e, "");
  // The silent form shares its mark with -lon; the values in OVRCON tell the two apart.
  EXPECT_EQ(ovbas1::loncml, 1);
  EXPECT_EQ(trim(ovbas1::logfil), "x.log");
  EXPECT_EQ(ovrun::OVRCON[18], 'l');
  EXPECT_EQ(ovrun::OVRCON[7], 's');
}
