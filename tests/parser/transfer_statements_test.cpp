// TRANSFER statements into the transfer table, the duplicate-write checks, and the driver that
// writes their code records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/release.h"
#include "parser/code_records.h"
#include "parser/extra_drivers.h"
#include "parser/transfer_statements.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "statement_fixture.h"
#include "support/ordinary_run.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

// Parses TRANSFER statements with klstr and checks the rows they leave in the transfer table, then
// runs kgpetr on two of them and compares the code records byte by byte. A test first hands its
// statements to hold, and parse(k) or begin(k) then picks one by its position, counting from 1.
// The tables are global, so a row accepted by one parse is what later statements in the same test
// are checked against, and the order of the statements matters. SetUp puts the tables back to four
// files and no transfers, writes or reads.
class Transfers : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    using namespace dvinc5;
    std::string e;
    allfl(4, e);
    alltr(6, e);
    allwr(4, e);
    dvinc1::allrd(2, e);
    ASSERT_EQ(e, "");
    // IN old, OUT new, TXT a new text file, OLD2 old.
    const char* names[] = {"IN", "OUT", "TXT", "OLD2"};
    const char* types[] = {"old", "new", "new", "old"};
    const char* forms[] = {"h", "h", "t", "h"};
    // The tables count from 1, so IN, OUT, TXT and OLD2 are files 1 to 4, the numbers expected in
    // f1 and f2 below. IN and OLD2 are both old "h" files and differ in FLUDST, which is why the
    // driver test takes a transfer from IN to the updated file but refuses the same one from OLD2.
    for (std::int32_t f = 1; f <= 4; ++f) {
      FLLNAM(f) = pad(names[f - 1], 20);
      FLTYP(f) = types[f - 1];
      FLFM(f) = forms[f - 1];
      FLUDST(f) = f == 1 ? "y" : "n";
    }
    NUMFL = 4;
    NUMTR = NUMWR = 0;
    dvinc1::NUMRD = 0;
  }
  // Parses statement k; returns the new row and the terminal lines.
  std::int32_t parse(std::int32_t k, std::vector<std::string>& lines, std::int32_t& eof) {
    const StatementContext ctx = begin(k);
    // Stays 0 when the statement is refused, so callers test the returned row against 0.
    std::int32_t newtr = 0;
    std::string e;
    start();
    klstr(eof, newtr, ctx, e);
    lines = stop();
    // A refused statement shows in the row number and the terminal lines; e must be empty even
    // then.
    EXPECT_EQ(e, "");
    return newtr;
  }
};

// Looks for the text inside single lines, so a message that is split over two lines has to be
// checked piece by piece.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(Transfers, StatementsIntoTheTable) {
  ORVANTA_NEWER_RELEASE_ONLY("no IFHEADEREXISTS qualifier");
  // What the table slot must hold after the parse, for refused statements too. In f1 and f2, -1
  // stands for the updated file and 0 for a file that was unknown or not reached. The headers " %
  // r" and " % w" mark unread and unwritten.
  struct Case {
    std::string statement;
    bool added;
    std::string hd;
    std::int32_t f1, f2;
    std::string ifexists, message;
  } cases[] = {
      {R"(xtransfer "ABCD" from file IN to file OUT ;)", true, "ABCD", 1, 2, "n", ""},
      {R"(xtransfer (ifheaderexists) "EFG" from file in to updated file ;)", true, "EFG ", 1, -1, "y", ""},
      {"xtransfer unread from file IN to file OUT ;", true, " % r", 1, 2, "n", ""},
      {R"(xtransfer "ABCDE" from file IN to file OUT ;)", false, "ABCD", 1, 2, "n",
       " Headers are limited to 4 characters."},
      {"xtransfer unwritten from file IN to updated file ;", false, " % w", 1, -1, "n",
       R"( "Transfer Unwritten from File xx to Updated File" is not allowed.)"},
      {R"(xtransfer "H1" from file OUT to file OLD2 ;)", false, "H1  ", 2, 4, "n",
       " New file required here."},
      {R"(xtransfer "H1" from file IN to file TXT ;)", false, "H1  ", 1, 3, "n",
       " Transfer statements only apply to Header Array files."},
      {R"(xtransfer "H1" from file NOWHERE to file OUT ;)", false, "H1  ", 0, 2, "n",
       " Unknown logical file."},
      {R"(xtransfer "H1" from file IN to OUT ;)", false, "H1  ", 1, 0, "n", ""},
      {R"(xtransfer from file IN to file OUT ;)", false, "    ", 0, 0, "n",
       R"x( Expecting header or "UNREAD" or "UNWRITTEN" or "(IFHEADEREXISTS)".)x"},
      {R"(xtransfer (ifheaderexists) unread from file IN to file OUT ;)", false, " % r", 1, 2, "y",
       " Expecting header after qualifier (IFHEADEREXISTS)."},
      {R"(xtransfer "H1" from file IN to file OUT "x" ;)", false, "H1  ", 1, 2, "n",
       " Expecting ';'."},
  };
  std::vector<std::string> statements;
  for (const auto& c : cases) statements.push_back(c.statement);
  hold(statements);
  std::int32_t k = 0;
  for (const auto& c : cases) {
    ++k;
    const std::int32_t before = dvinc5::NUMTR;
    std::vector<std::string> lines;
    std::int32_t eof = 0;
    const std::int32_t row = parse(k, lines, eof);
    EXPECT_EQ(eof, 0);
    EXPECT_EQ(row != 0, c.added) << c.statement;
    EXPECT_EQ(dvinc5::NUMTR, before + (c.added ? 1 : 0)) << c.statement;
    // The slot just after the counted rows. The first three cases are accepted, so the other nine
    // use slot 4 one after another. The case with no header expects blanks and zeros there
    // although the case before it left "H1  " and file 1, so a parse must clear the slot before
    // filling it.
    const std::int32_t r = before + 1;
    EXPECT_EQ(dvinc5::TRHD(r), c.hd) << c.statement;
    EXPECT_EQ(dvinc5::TRFLN1(r), c.f1) << c.statement;
    EXPECT_EQ(dvinc5::TRFLN2(r), c.f2) << c.statement;
    EXPECT_EQ(dvinc5::TRIFHEADEREXISTS(r), c.ifexists) << c.statement;
    // An empty message in a refused case leaves its wording unchecked; the word "error" is still
    // required below.
    if (!c.message.empty()) {
      EXPECT_TRUE(mentions(lines, c.message)) << c.statement << "\n" << ::testing::PrintToString(lines);
    }
    if (!c.added) {
      EXPECT_TRUE(mentions(lines, "error")) << c.statement;
    }
  }
}

TEST_F(Transfers, DuplicateWrites) {
  using namespace dvinc5;
  // An earlier WRITE of "abcd" to OUT and a READ of "RDH" from IN.
  NUMWR = 1;
  // Lower case here against "ABCD" in the fourth statement, and "RDH " against "rdh" in the fifth,
  // so the header comparison has to ignore case.
  WRFLN(1) = 2, WRHD(1) = "abcd";
  dvinc1::NUMRD = 1;
  dvinc1::RDFLN(1) = 1, dvinc1::RDHD(1) = "RDH ";
  // The first statement is the row that the second and third collide with. The sixth has the same
  // source but goes to the updated file, so it is accepted, and the seventh then repeats it.
  hold({"xtransfer unread from file IN to file OUT ;", "xtransfer unread from file IN to file OUT ;",
        "xtransfer unwritten from file IN to file OUT ;", R"(xtransfer "ABCD" from file IN to file OUT ;)",
        R"(xtransfer "rdh" from file IN to updated file ;)",
        "xtransfer unread from file IN to updated file ;", "xtransfer unread from file IN to updated file ;"});
  const std::vector<std::pair<bool, std::string>> want = {
      {true, ""},
      {false, " A previous TRANSFER statement already does this."},
      {false, " This transfers all unwritten from file \"IN\" to file \"OUT\"."},
      {false, " A previous WRITE statement writes to the"},
      {false, " A previous READ statement means is a write to the"},
      {true, ""},
      {false, " A previous TRANSFER statement already does this."},
  };
  for (std::size_t k = 0; k < want.size(); ++k) {
    std::vector<std::string> lines;
    std::int32_t eof = 0;
    const std::int32_t row = parse(static_cast<std::int32_t>(k + 1), lines, eof);
    EXPECT_EQ(row != 0, want[k].first) << k + 1;
    if (!want[k].second.empty()) {
      EXPECT_TRUE(mentions(lines, want[k].second)) << k + 1 << ::testing::PrintToString(lines);
    }
  }
}

// Each explanation is one message: its lines follow one another without a blank line.
TEST_F(Transfers, ExplanationsInOnePiece) {
  hold({"xtransfer unread from file IN to file OUT ;", "xtransfer unwritten from file IN to file OUT ;",
        "xtransfer unwritten from file IN to updated file ;"});
  std::vector<std::string> lines;
  std::int32_t eof = 0;
  // This row must exist, or the second statement would have no unread transfer to conflict with.
  ASSERT_NE(parse(1, lines, eof), 0);
  const std::vector<std::vector<std::string>> want = {
      {"  This transfers all unwritten from file \"IN\" to file \"OUT\".",
       "  A previous TRANSFER statement transfers all unread", "   between the same files.",
       "  Together these will produce duplicate headers on the new file."},
      {"  \"Transfer Unwritten from File xx to Updated File\" is not allowed.",
       "   Use \"Transfer Unread (etc)\" instead."}};
  for (std::size_t k = 0; k < want.size(); ++k) {
    // Set afresh so that neither parse depends on what the one before left in the flag.
    klsdec::ovok = true;
    EXPECT_EQ(parse(static_cast<std::int32_t>(k + 2), lines, eof), 0);
    // Guards the step of five lines below; the comparison then fixes the exact number of lines, so
    // a blank line in between fails.
    ASSERT_GE(lines.size(), 5u + want[k].size());
    // The statement, its marker and the two lines of the error's place come first.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), want[k])
        << ::testing::PrintToString(lines);
  }
}

TEST_F(Transfers, DriverWritesTheCodeRecords) {
  hold({R"(xtransfer "ABCD" from file IN to updated file ;)",
        R"(xtransfer "ABCD" from file OLD2 to updated file ;)"});
  const std::int32_t u = test_support::open_binary_unit("x.exs", true, false);
  bool written = false;
  std::string e;
  kgpetr(u, begin(1), written, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(written);
  // Cleared so that the check below shows whether the second call sets it.
  written = false;
  start();
  kgpetr(u, begin(2), written, e);
  const auto lines = stop();
  // The refusal is reported through written, ovok and the terminal, while e stays empty.
  ASSERT_EQ(e, "");
  EXPECT_FALSE(written);
  EXPECT_FALSE(klsdec::ovok);
  EXPECT_TRUE(mentions(lines, "%% Semantic problem. Nothing on file 'OLD2' is being"));
  EXPECT_TRUE(mentions(lines, "Hence transferring to updated version is not allowed."));
  exs_end_record("KGPEND", u, e);
  std::string iomsg;
  platform::unit_rewind(u, iomsg);
  std::vector<std::uint8_t> r;
  // The expected file is three records: kind, body and end. Finding the end record straight after
  // the first statement's body shows that the refused statement wrote nothing.
  platform::RecordWriter kind, body, end;
  kind.put_text("    tr");
  body.put_text("    ABCD");
  body.put_i32(1);
  body.put_i32(-1);
  // The older release's record ends after the target file.
  if (!ovrelease::older_release) body.put_text("n");
  end.put_text("    dn");
  for (const auto* w : {&kind, &body, &end}) {
    ASSERT_EQ(platform::unit_read_record(u, r, iomsg), 0);
    EXPECT_EQ(r, w->bytes());
  }
}

}  // namespace
