// FILE statements into the file table, and file locations token by token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/manref.h"
#include "parser/file_statements.h"
#include "parser/scanner.h"
#include "statement_fixture.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

// Runs FILE statements through klsfl and file locations through klsloc, and compares the table
// entries, the error counters and the terminal lines with expected ones. A test puts statement
// text in place with hold, gets the context of one statement from begin, and captures the terminal
// between start and stop. SetUp prepares the dvinc5 table, which klsfl fills and which the derived
// location fixture fills by hand with four files. The table and the klsdec counters are globals,
// so the table-driven tests zero the counters before each case.
class FileStatements : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    std::string e;
    dvinc5::allfl(6, e);
    // A fatal failure here keeps googletest from running the test body, which would otherwise
    // index table entries that allfl has not prepared.
    ASSERT_EQ(e, "");
    ovmanref::use_ovmanref = false;  // the old reference texts
  }
};

// Every expected line is found, in order, among the terminal lines.
void expect_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& want,
                     const std::string& what) {
  // The cursor is shared by all wanted texts and never moves back. Other lines may lie between two
  // matches, but a text that stands before the previous match counts as missing.
  std::size_t at = 0;
  for (const std::string& w : want) {
    bool found = false;
    // The step ++at still runs after a match, so the search for the next text begins one line
    // further on and one line cannot satisfy two texts. A missing text takes the cursor to the
    // end, so the texts after it are reported as missing too.
    for (; at < lines.size() && !found; ++at) found = lines[at].find(w) != std::string::npos;
    EXPECT_TRUE(found) << what << ": missing \"" << w << "\"";
  }
}

TEST_F(FileStatements, QualifiersNamesAndMessages) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  struct Case {
    std::string st;
    // Expected entry 1 of the table, written without trailing blanks; the checks pad too, sep,
    // lnam and anam to the widths 3, 1, 20 and 40. In stat, "a" goes with a stored actual file
    // name and "u" with none.
    std::string typ, fm, too, sep, lnam, anam, stat;
    // True only in the rows without errors: a syntax or a semantic error alike keeps the file out
    // of the count.
    bool recorded;
    std::int32_t nsyer, nsmer;
    // Texts to be found in this order. An empty list checks nothing, so the row with separator =
    // "ab" is judged by its counter and its entry alone.
    std::vector<std::string> messages;
  };
  // One character over the limit of 40: the statement counts as a syntax error, yet the first 40
  // characters are stored as the name.
  const std::string n41(41, 'n');
  // Keywords are accepted in either case. Defaults show in the expected values: no qualifier gives
  // "old" and "h", a new text file gets "row", and sse without a usable separator gets ",".
  // Statements that end before the logical name keep "und" or "u" for what was not given, as in
  // "xfile (new) (text) f9;", where the type is already "new" but the form is still "u".
  const std::vector<Case> cases = {
      {R"(xfile (new, text, SSE, separator = "tab") out "out.csv";)", "new", "t", "sse", "\t",
       "out", "out.csv", "a", true, 0, 0, {}},
      {R"(xfile (NEW,Text,spreadsheet,separator=";") o2 "o.csv";)", "new", "t", "sso", ";", "o2",
       "o.csv", "a", true, 0, 0, {}},
      {R"(xfile (gams, new) g1 "a.gms";)", "new", "g", "", "", "g1", "a.gms", "a", false, 0, 1,
       {" This is only valid for a NEW file."}},
      {R"(xfile (text, sse, new) t1 "a.txt";)", "new", "t", "", "", "t1", "a.txt", "a", false, 0, 1,
       {" This is only valid for a NEW, TEXT file."}},
      {R"(xfile (new, text) t2 "b.txt";)", "new", "t", "row", "", "t2", "b.txt", "a", true, 0, 0, {}},
      {R"(xfile (new) t3 "c.har";)", "new", "h", "", "", "t3", "c.har", "a", true, 0, 0, {}},
      {R"(xfile f4 "d.har" #about#;)", "old", "h", "", "", "f4", "d.har", "a", true, 0, 0, {}},
      {"xfile f5;", "old", "h", "", "", "f5", "", "u", true, 0, 0, {}},
      {R"(xfile 1abc "x";)", "old", "h", "", "", "1abc", "x", "a", false, 1, 0,
       {"  Logical file names must begin with a letter."}},
      {"xfile f6 \"" + n41 + "\";", "old", "h", "", "", "f6", std::string(40, 'n'), "a", false, 1,
       0, {" Actual file names are restricted to 40 characters."}},
      {R"(xfile (for_updates) f7 "u.har";)", "wuv", "h", "", "", "f7", "u.har", "a", false, 0, 1,
       {R"( File qualifier FOR_UPDATES is not allowed in "extra" statements.)"}},
      {R"(xfile (new, text, sse, separator = " ") f8;)", "new", "t", "sse", " ", "f8", "", "u",
       true, 0, 0, {}},
      {R"(xfile (new, text, sse, separator = "ab") f8;)", "new", "t", "sse", ",", "f8", "", "u",
       false, 0, 1, {}},
      {R"(xfile (old, new) f9;)", "old", "h", "", "", "f9", "", "u", false, 0, 1,
       {" File origin [OLD/NEW] has already been specified."}},
      {R"(xfile (new, text, row_order, col_order) f9;)", "new", "t", "row", "", "f9", "", "u",
       false, 0, 1,
       {" Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] has already been specified."}},
      {R"(xfile (new, separator = ",") f9;)", "new", "h", "", ",", "f9", "", "u", false, 0, 1,
       {" This is only valid for a NEW, TEXT file with SPREADSHEET or SSE order."}},
      {R"(xfile f9 "a" "b";)", "old", "h", "", "", "f9", "a", "a", false, 1, 0,
       {" More than one actual file name given. All but the first are ignored."}},
      {R"(xfile f9 #a# #b#;)", "old", "h", "", "", "f9", "", "u", false, 1, 0,
       {" More than one lot of information given.  All but the first are ignored."}},
      // Syntax errors that end the statement.
      {"xfile () f9;", "und", "u", "", "", "", "", "u", false, 1, 0,
       {" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],",
        "   [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'."}},
      {"xfile = f9;", "und", "u", "", "", "", "", "u", false, 1, 0,
       {" = is reserved as an operator. It cannot be used as the name of a FILE.",
        "   [See Section 4.2.1 of OVD-2.]"}},
      {"xfile (new) (text) f9;", "new", "u", "", "", "", "", "u", false, 1, 0,
       {" ( is reserved as an operator."}},
      {R"(xfile (new) "x";)", "new", "u", "", "", "", "", "u", false, 1, 0,
       {" Expected logical file name."}},
      {R"(xfile "x";)", "und", "u", "", "", "", "", "u", false, 1, 0,
       {" Expected logical file name or '('."}},
      {R"(xfile f9 "a" #b# x;)", "old", "h", "", "", "f9", "a", "a", false, 1, 0,
       {" Expected ';'."}},
      {R"(xfile f9 "a" x;)", "old", "h", "", "", "f9", "a", "a", false, 1, 0,
       {" Expected information or ';'."}},
      {R"(xfile f9 #b# x;)", "old", "h", "", "", "f9", "", "u", false, 1, 0,
       {" Expected actual file name or ';'."}},
      {R"(xfile f9 x;)", "old", "h", "", "", "f9", "", "u", false, 1, 0,
       {" Expected actual file name, information or ';'."}},
      {R"(xfile (old header;)", "old", "u", "", "", "", "", "u", false, 1, 0,
       {" Expected ',' or ')'."}},
      {R"(xfile (new, text, sse, header f9;)", "new", "t", "sse", ",", "", "", "u", false, 1, 1,
       {" File form [HEADER/TEXT/GAMS] has already been specified.", " Expected ')'."}},
      {R"(xfile (new, text, sse, separator ";") f9;)", "new", "t", "sse", ",", "", "", "u", false,
       1, 0, {" Expected '=' following 'SEPARATOR'."}},
      {R"(xfile (new, text, sse, separator = tab) f9;)", "new", "t", "sse", ",", "", "", "u",
       false, 1, 0, {R"( Expecting "<ch>" - SEPARATOR character.)"}},
      {"xfile f9 \"open;", "old", "h", "", "", "f9", "", "u", false, 1, 0, {" Expected '\"'."}},
  };
  for (const Case& c : cases) {
    hold({c.st});
    const StatementContext ctx = begin(1);
    // The counters are globals that the recorders add to, so without this reset a case would also
    // count the errors of the cases before it.
    klsdec::nsyer = klsdec::nsmer = 0;
    // With numfl at 0 the file goes into entry 1 in each case. The -1 in newcount and end is a
    // value no case expects, so the checks below show that klsfl has set both.
    std::int32_t numfl = 0, newcount = -1, end = -1;
    std::string info, e;
    start();
    klsfl(end, 6, numfl, newcount, info, ctx, e);
    const std::vector<std::string> lines = stop();
    // Mistakes in the statement are reported by counters and terminal lines; e stays empty even
    // for a statement that is refused.
    ASSERT_EQ(e, "") << c.st;
    EXPECT_EQ(end, 0) << c.st;
    EXPECT_EQ(numfl, c.recorded ? 1 : 0) << c.st;
    EXPECT_EQ(newcount, numfl) << c.st;
    EXPECT_EQ(klsdec::nsyer, c.nsyer) << c.st;
    EXPECT_EQ(klsdec::nsmer, c.nsmer) << c.st;
    // Entry 1 is read for refused statements as well: klsfl fills it while it parses, and only
    // numfl tells whether the entry counts.
    EXPECT_EQ(dvinc5::FLTYP(1), c.typ) << c.st;
    EXPECT_EQ(dvinc5::FLFM(1), c.fm) << c.st;
    EXPECT_EQ(dvinc5::FLTOO(1), pad(c.too, 3)) << c.st;
    EXPECT_EQ(dvinc5::FLSPSP(1), pad(c.sep, 1)) << c.st;
    // The rows with an empty lnam end before a logical name is stored, so nothing is expected of
    // that field.
    if (!c.lnam.empty()) {
      EXPECT_EQ(dvinc5::FLLNAM(1), pad(c.lnam, 20)) << c.st;
    }
    EXPECT_EQ(dvinc5::FLANAM(1), pad(c.anam, 40)) << c.st;
    EXPECT_EQ(dvinc5::FLSTAT(1), c.stat) << c.st;
    // Joined lines: a message the formatter splits over two lines reads as one.
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      joined.push_back(lines[i]);
      // The join drops the first character of the following line: "ab" and " cd" give "ab",
      // "abcd", " cd". The order of the lines is kept, which expect_in_order needs. A following
      // line must have at least one character, or substr throws.
      if (i + 1 < lines.size()) joined.push_back(lines[i] + lines[i + 1].substr(1));
    }
    expect_in_order(joined, c.messages, c.st);
  }
}

TEST_F(FileStatements, InformationAndRepeatedLogicalNames) {
  // The second name differs from the first only in case, so the clash is found only if logical
  // names are compared without regard to case.
  hold({R"(xfile abc "a.har" #Input data#;)", R"(xfile ABC "b.har";)"});
  std::int32_t numfl = 0, newcount = 0, end = 0;
  std::string info, e;
  klsfl(end, 6, numfl, newcount, info, begin(1), e);
  EXPECT_EQ(numfl, 1);
  EXPECT_EQ(info, pad("Input data", 80));
  start();
  // numfl goes in as 1 from the first call. That is how the second statement meets the earlier
  // name, and it must come out unchanged because the statement is refused.
  klsfl(end, 6, numfl, newcount, info, begin(2), e);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(numfl, 1);
  // The variable still held "Input data" from the first call, so the blanks show that klsfl clears
  // it when a statement gives no information.
  EXPECT_EQ(info, std::string(80, ' '));
  expect_in_order(lines, {"Semantic error in Command file statement number 2",
                          " This has already been used as a logical file name."},
                  "second");
  // The explanations are in the INF file as well.
  EXPECT_NE(inf_text().find(" This has already been used as a logical file name."),
            std::string::npos);
}

// Feeds the tokens of the statement's text after its keyword to klsloc until it completes or
// fails; returns the position after which the caller would go on.
struct Location {
  // fileno is the position in the file table counted from 1, -1 for the terminal, and 0 while no
  // known file has been named. At the end exactly one of complete and error is expected to be 1. A
  // consumed of 0 means that the last token was not used.
  std::int32_t fileno = 0, complete = 0, error = 0, consumed = 0;
  // Blank fields of 4 and 70 characters, the widths that the checks pad to, so a location without
  // a header or long name compares equal to padded empty text.
  std::string header = "    ", longname = std::string(70, ' ');
  std::string next;  // the token left to the caller
};

class FileLocations : public FileStatements {
 protected:
  void SetUp() override {
    FileStatements::SetUp();
    // Files: 1 old header-array, 2 new header-array, 3 new text, 4 for updates.
    const std::vector<std::vector<std::string>> files = {
        {"inp", "old", "h"}, {"out", "new", "h"}, {"txt", "new", "t"}, {"upd", "wuv", "h"}};
    // The list counts from 0 and the table from 1, so "inp" becomes file 1. Only names, types and
    // forms are set, since klsloc is handed just these three columns.
    for (std::size_t k = 0; k < files.size(); ++k) {
      dvinc5::FLLNAM(k + 1) = pad(files[k][0], 20);
      dvinc5::FLTYP(k + 1) = files[k][1];
      dvinc5::FLFM(k + 1) = files[k][2];
    }
  }
  // Reads one token at a time with klsnt2 and offers it to klsloc, again and again while it is not
  // consumed. The results build up in loc over the calls, which is why it is declared outside the
  // loop.
  Location locate(const std::string& type, bool hareq, const std::string& st) {
    hold({st});
    const StatementContext ctx = begin(1);
    Location loc;
    std::int32_t sub = 1;
    std::string kind, text, e;
    std::int32_t start = 0, length = 0;
    // Gives up after 20 tokens. Then complete and error are both 0, and the caller's checks fail
    // whichever outcome was expected.
    for (int n = 0; n < 20; ++n) {
      klsnt2(0, kind, start, text, length, ctx, e);
      do {
        klsloc(type, sub, text, length, kind, start, hareq, loc.fileno, loc.header, loc.longname,
               loc.complete, loc.error, loc.consumed, 6, 4, dvinc5::FLLNAM.span(),
               dvinc5::FLTYP.span(), dvinc5::FLFM.span(), ctx, e);
        EXPECT_EQ(e, "") << st;
        // Tested before consumed, because a location can complete on a token that it leaves to the
        // caller. This break ends only the inner loop, hence the same test after it.
        if (loc.complete || loc.error) break;
      } while (loc.consumed == 0);
      if (loc.complete || loc.error) break;
    }
    // An unconsumed token is itself the one the caller goes on with; otherwise the next one has to
    // be read. In the "S" case that token is "header", in the other completed cases ";". The text
    // is cut to length because only that part belongs to the token.
    if (loc.consumed == 0) {
      loc.next = text.substr(0, static_cast<std::size_t>(length));
    } else {
      klsnt2(0, kind, start, text, length, ctx, e);
      loc.next = text.substr(0, static_cast<std::size_t>(length));
    }
    return loc;
  }
};

TEST_F(FileLocations, LocationsAndTheirChecks) {
  struct Case {
    // "r" reads, "w" writes and "W" writes updated values, each with its own check of the file
    // type. "S" completes after the file name and leaves the header to the caller.
    std::string type;
    // When true, the terminal is a syntax error and a text file a semantic one, as the rows with
    // these two messages show.
    bool hareq;
    std::string st;
    std::int32_t fileno, error;
    std::string header, longname, next;
    std::int32_t nsyer, nsmer;
    std::vector<std::string> messages;
  };
  // One character more than a long name may have; the first 70 are still returned.
  const std::string l71(71, 'L');
  // A semantic error does not stop the location: it completes with error 0 and nsmer 1, and still
  // returns what was read, such as "abcd" for the header "abcde". A syntax error sets error to 1,
  // counts in nsyer and ends the location there.
  const std::vector<Case> cases = {
      {"r", true, R"(xs from file INP header "abc1";)", 1, 0, "abc1", "", ";", 0, 0, {}},
      {"w", false, R"(xs to file out header "h2" longname "Long";)", 2, 0, "h2", "Long", ";", 0, 0, {}},
      {"w", false, R"(xs to file out header "h3" ;)", 2, 0, "h3", "", ";", 0, 0, {}},
      {"w", false, R"(xs to file out header "h4" longname "";)", 2, 0, "h4", " % Blank long name %",
       ";", 0, 0, {}},
      {"w", false, R"(xs to terminal;)", -1, 0, "", "", ";", 0, 0, {}},
      {"w", false, R"(xs to file txt;)", 3, 0, "", "", ";", 0, 0, {}},
      {"S", true, R"(xs to file out header "x";)", 2, 0, "", "", "header", 0, 0, {}},
      {"W", false, R"(xs to file upd header "u1";)", 4, 0, "u1", "", ";", 0, 0, {}},
      {"r", true, R"(xs from file out header "abc1";)", 2, 0, "abc1", "", ";", 0, 1,
       {" Wrong file type to read from."}},
      {"w", false, R"(xs to file inp header "h";)", 1, 0, "h", "", ";", 0, 1,
       {" Wrong file type to write to."}},
      {"W", false, R"(xs to file out header "h";)", 2, 0, "h", "", ";", 0, 1,
       {" Wrong file type to write updated values to."}},
      {"w", true, R"(xs to file txt;)", 3, 0, "", "", ";", 0, 1, {" Header Array file expected."}},
      {"r", true, R"(xs from file nope header "a";)", 0, 0, "a", "", ";", 0, 1,
       {" Unknown logical file."}},
      {"w", false, R"(xs to file txt header "a";)", 3, 0, "a", "", ";", 0, 1,
       {" Header specified but file is not Header Array file."}},
      {"r", false, R"(xs from file inp;)", 1, 0, "", "", ";", 0, 1,
       {" Header not specified but file is Header Array file."}},
      {"r", true, R"(xs from file inp header "XXab";)", 1, 0, "XXab", "", ";", 0, 1,
       {" Headers beginning with XX are reserved for system use."}},
      {"r", true, R"(xs from file inp header "xx";)", 1, 0, "xx", "", ";", 0, 1,
       {" Headers beginning with XX are reserved for system use."}},
      {"r", true, R"(xs from file inp header "abcde";)", 1, 0, "abcd", "", ";", 0, 1,
       {" Headers must not have more than 4 characters."}},
      {"r", true, R"(xs from file inp header "";)", 1, 0, "", "", ";", 0, 1,
       {" Headers must contain an nonblank character."}},
      {"w", false, "xs to file out header \"h\" longname \"" + l71 + "\";", 2, 0, "h",
       std::string(70, 'L'), ";", 0, 1, {" Long names must not have more than 70 characters."}},
      {"r", true, R"(xs from terminal;)", 0, 1, "", "", ";", 1, 0,
       {" Header Array file required here.", " Expecting 'FILE' or 'TERMINAL'."}},
      {"r", true, R"(xs to file inp;)", 0, 1, "", "", "file", 1, 0, {" Expecting 'FROM'."}},
      {"r", true, R"(xs from disk inp;)", 0, 1, "", "", "inp", 1, 0,
       {" Expecting 'FILE' or 'TERMINAL'."}},
      {"r", true, R"(xs from file "inp";)", 0, 1, "", "", ";", 1, 0,
       {" Expecting a logical file name."}},
      {"r", true, R"(xs from file inp header abc;)", 1, 1, "", "", ";", 1, 0,
       {" Expecting a header."}},
      {"w", true, R"(xs to file out header "a" longname x;)", 2, 1, "a", "", ";", 1, 0,
       {" Expecting a long name."}},
  };
  for (const Case& c : cases) {
    klsdec::nsyer = klsdec::nsmer = 0;
    start();
    const Location loc = locate(c.type, c.hareq, c.st);
    const std::vector<std::string> lines = stop();
    EXPECT_EQ(loc.fileno, c.fileno) << c.st;
    EXPECT_EQ(loc.error, c.error) << c.st;
    EXPECT_EQ(loc.complete, 1 - c.error) << c.st;
    EXPECT_EQ(loc.header, pad(c.header, 4)) << c.st;
    EXPECT_EQ(loc.longname, pad(c.longname, 70)) << c.st;
    // After an error the caller does not go on from this position, so the next token carries no
    // meaning.
    if (c.error == 0) {
      EXPECT_EQ(loc.next, c.next) << c.st;
    }
    EXPECT_EQ(klsdec::nsyer, c.nsyer) << c.st;
    EXPECT_EQ(klsdec::nsmer, c.nsmer) << c.st;
    // The lines are not joined here, so each expected text has to lie within a single terminal
    // line.
    expect_in_order(lines, c.messages, c.st);
  }
}

}  // namespace

namespace {

TEST_F(FileStatements, OlderReleaseReferenceInsideTheMessage) {
  hold({"xfile = f9;"});
  std::int32_t numfl = 0, newcount = 0, end = 0;
  std::string info, e;
  start();
  // The last argument selects the older wording. The same statement in the table above ends with a
  // reference in square brackets, here with one in parentheses.
  klsfl(end, 6, numfl, newcount, info, begin(1), e, true);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(e, "");
  // The size is unsigned: with fewer than two lines, size() - 2 would wrap round and index far
  // outside the vector.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "  = is reserved as an operator. It cannot be used as the name of a FILE.");
  EXPECT_EQ(lines.back(), "  (See section 4.2.1 of OVD-2.)");
}

}  // namespace
