// Token records: the cells written for each kind of token, the failures of the writer, and
// statements written token by token and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/terminal_capture.h"
#include "parser/klstack.h"
#include "parser/token_reading.h"
#include "parser/token_records.h"

namespace {

// Writes tokens as four-character cells with the klttk family and reads them back with the klnxt
// family, checking cells, positions and error texts. A token takes one or more cells, so a writer
// returns the number used and a reader returns the next position, and the tests chain calls
// through these values. Cells go to an array passed in, to the shared value stack in klstack or to
// a direct-access file, depending on the unit and the store name. Later tests read whole operands
// with their arguments and mark the tokens of one type.
class TokenRecords : public MessageTest {};

struct Tok {
  std::string type;
  std::int32_t tkint;
  std::string tkcha;
};

// Writes the tokens one after the other; returns the cells used.
std::int32_t write_all(const std::vector<Tok>& toks, std::vector<std::string>& rec,
                       std::string& e) {
  std::int32_t pos = 1;
  for (const Tok& t : toks) {
    std::int32_t n = 0;
    klttk(0, static_cast<std::int32_t>(rec.size()), "MMREC", rec, pos, t.type, t.tkint, t.tkcha, n, e);
    // On failure the result counts the cells of the tokens before the failing one.
    if (failed(e)) return pos - 1;
    pos += n;
  }
  return pos - 1;
}

TEST_F(TokenRecords, CellsOfEachKindOfToken) {
  struct Case {
    Tok tok;
    std::vector<std::string> cells;
  };
  // The first character of a cell gives the type. A number of up to three characters fits behind
  // it; a longer one puts two characters and "*" in the first cell and up to four in the second,
  // so 1000 becomes "I10*" and "00  ". Text puts three characters in each cell, and its further
  // cells begin with "*". An operator takes one cell with its first three characters, under "X"
  // when the name is longer than three and "O" otherwise.
  const std::vector<Case> cases = {
      {{"in", 999, " "}, {"I999"}},
      {{"in", 1000, " "}, {"I10*", "00  "}},
      {{"rv", -12345, " "}, {"C-1*", "2345"}},
      {{"rv", -99, " "}, {"C-99"}},
      {{"os", -1, " "}, {"o-1 "}},
      {{"np", 7, " "}, {"n7  "}},
      {{"j*", 2, " "}, {"j2  "}},
      {{"hd", 0, "ABCD"}, {"HABC", "*D  "}},
      {{"op", 0, "BWRIT"}, {"XBWR"}},
      {{"op", 0, "SUM"}, {"OSUM"}},
      {{"op", 0, "AND  "}, {"OAND"}},
      {{"op", 0, ":="}, {"O:= "}},
      {{"$p", 0, "anything"}, {"p   "}},
      {{"rc", 0, "0.00"}, {"R0.0", "*0  "}},
      {{"fn", 0, "LOGE"}, {"fLOG", "*E  "}},
  };
  for (const Case& c : cases) {
    // The dots make a cell written past the token's end visible.
    std::vector<std::string> rec(4, "....");
    std::string e;
    std::int32_t n = 0;
    klttk1(0, 4, "MMREC", rec, 1, c.tok.type, c.tok.tkint, c.tok.tkcha, n, e);
    ASSERT_EQ(e, "") << c.tok.type;
    ASSERT_EQ(n, static_cast<std::int32_t>(c.cells.size())) << c.tok.type << c.tok.tkint;
    for (std::size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(rec[i], c.cells[i]) << c.tok.type;
    EXPECT_EQ(rec[c.cells.size()], "....");
  }
  // A 128-character long name takes 43 cells; the element past 4 characters is blanked after the cell.
  std::vector<std::string> rec(50, "xxxxxx");
  std::string e;
  std::int32_t n = 0;
  klttk1(0, 50, "MMREC", rec, 1, "lg", 0, std::string(127, 'a') + "b", n, e);
  ASSERT_EQ(e, "");
  // The first cell takes 3 of the 128 characters and the other 125 need 42 more cells. The last
  // one holds characters 127 and 128 and a blank.
  EXPECT_EQ(n, 43);
  EXPECT_EQ(rec[0], "Laaa  ");
  EXPECT_EQ(rec[42], "*ab   ");
  EXPECT_EQ(rec[43], "xxxxxx");
}

TEST_F(TokenRecords, WriterFailures) {
  std::vector<std::string> rec(4, "    ");
  std::string e;
  std::int32_t n = 0;
  // Too many digits: the count says 3 cells; storing keeps the first cell, then fails.
  klttk0(0, 4, "MMREC", rec, 1, "in", 1234567, " ", n, true, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(n, 3);
  start();
  // Two cells have room for 2 + 4 = 6 characters and this number has 7. The first cell is stored
  // before the failure shows, so a caller can't count on an unchanged record after an error.
  klttk0(0, 4, "MMREC", rec, 1, "in", 1234567, " ", n, false, e);
  stop();
  EXPECT_EQ(e, "E-TKINT too large");
  EXPECT_EQ(rec[0], "I12*");
  EXPECT_EQ(rec[1], "    ");

  struct Case {
    std::int32_t stpos;
    std::string type;
    std::string tkcha;
    bool countonly;
    std::string err;
  };
  // With 4 cells, position 5 is accepted for counting but not for storing, while 6 and 0 are
  // refused even when just counting. A long name may have 128 characters, not 129.
  const std::vector<Case> cases = {
      {5, "in", " ", true, ""},
      {5, "in", " ", false, "E-Parameter value problem"},
      {6, "in", " ", true, "E-Impossible starting position"},
      {0, "in", " ", true, "E-Impossible starting position"},
      {1, "zz", " ", false, "E-Unexpected TKTP"},
      {1, "lg", std::string(129, 'a'), false, "E-TKCHA2 too short"},
  };
  for (const Case& c : cases) {
    e.clear();
    start();
    klttk0(0, 4, "MMREC", rec, c.stpos, c.type, 1, c.tkcha, n, c.countonly, e);
    stop();
    EXPECT_EQ(e, c.err) << c.stpos << c.type;
  }
  // klttk checks the room of a statement's record itself.
  e.clear();
  start();
  // The token needs cells 4 and 5 of a record with 4 cells.
  klttk(0, 4, "MMREC", rec, 4, "in", 1000, " ", n, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Not enough room in REC [declared in KGPE3T?]");
  bool shown = false;
  for (const auto& l : lines) shown = shown || l.find("KLTTK. STPOS=4, NREC0=2, DNAME=MMREC But DIM=4") != std::string::npos;
  EXPECT_TRUE(shown);
  // Any other store is the code generator's own.
  e.clear();
  start();
  klttk(0, 4, "MMXYZ", rec, 1, "in", 1, " ", n, e);
  stop();
  EXPECT_EQ(e, "E-Routine should not be called");
}

TEST_F(TokenRecords, ValueStackGrowsAndKeepsCells) {
  std::string e;
  klstack::klavek("p", 3, 3, e);
  ASSERT_EQ(e, "");
  std::int32_t n = 0, pos = 1;
  for (int i = 1; i <= 3; ++i) {
    // The store name MMVESK sends the cells to klstack::vesk, which is why the record is empty and
    // its size 0.
    klttk(0, 0, "MMVESK", {}, pos, "in", i, " ", n, e);
    pos += n;
  }
  klttk(0, 0, "MMVESK", {}, pos, "hd", 0, "ABCD", n, e);
  ASSERT_EQ(e, "");
  // The text takes cells 4 and 5, so the stack grows from 3 to 2 * 5 = 10 cells and keeps the
  // first three.
  EXPECT_EQ(klstack::mmvesk, 10);  // twice the last cell needed
  EXPECT_EQ(klstack::vesk[0], "I1  ");
  EXPECT_EQ(klstack::vesk[2], "I3  ");
  EXPECT_EQ(klstack::vesk[3], "HABC");
  EXPECT_EQ(klstack::vesk[4], "*D  ");
  start();
  klstack::klaoek("x", 3, 3, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected ACTION");
  e.clear();
  start();
  // The stack is still allocated, so making it a second time fails.
  klstack::klavek("p", 3, 3, e);
  stop();
  EXPECT_EQ(e, "E-Insufficient memory");
}

// A statement written token by token and decoded again: offset types come back as their token
// and an offset, character values blank-padded to whole cells, long operator names restored.
TEST_F(TokenRecords, StatementsReadBack) {
  struct Case {
    std::vector<Tok> written;
    std::vector<Tok> read;  // tkcha: operator name (5) or text value (whole cells)
    // Offsets by token number, counted from 0. The list may be shorter than the tokens, and a
    // missing entry means 0.
    std::vector<std::int32_t> offsets;
  };
  // In the second case "jn" 3 with "os" 1 comes back as the single token "in" 3 with offset 1, and
  // "np" 5 with "os" -2 as "mp" 5 with offset -2. The read list is therefore shorter than the
  // written one by two tokens.
  const std::vector<Case> cases = {
      // (all,j,IND) SHR(j) = V(j) / SUM(k,IND,V(k))
      {{{"op", 0, "BFARG"}, {"op", 0, "ALL"}, {"in", 1, " "}, {"st", 2, " "}, {"rv", 3, " "},
        {"in", 1, " "}, {"op", 0, ":="}, {"rv", 4, " "}, {"in", 1, " "}, {"op", 0, "/"},
        {"op", 0, "RSUM"}, {"in", 2, " "}, {"st", 2, " "}, {"rv", 4, " "}, {"in", 2, " "},
        {"op", 0, "ESUM"}, {"op", 0, "EFARG"}},
       {{"op", 0, "BFARG"}, {"op", 0, "ALL  "}, {"in", 1, ""}, {"st", 2, ""}, {"rv", 3, ""},
        {"in", 1, ""}, {"op", 0, ":=   "}, {"rv", 4, ""}, {"in", 1, ""}, {"op", 0, "/    "},
        {"op", 0, "RSUM "}, {"in", 2, ""}, {"st", 2, ""}, {"rv", 4, ""}, {"in", 2, ""},
        {"op", 0, "ESUM "}, {"op", 0, "EFARG"}},
       {}},
      // X(t+1) ^ 2 with a mapping with offset, a fixed element, a negation and an integer count
      {{{"vv", 12, " "}, {"jn", 3, " "}, {"os", 1, " "}, {"op", 0, "^"}, {"rc", 0, "2"},
        {"np", 5, " "}, {"os", -2, " "}, {"el", 2, " "}, {"st", 4, " "}, {"op", 0, "NEG"},
        {"op", 0, "ISUM"}, {"i*", 1, " "}, {"st", 1, " "}, {"op", 0, "BCOND"},
        {"ex", 123456, " "}, {"hd", 0, "ABCD"}},
       {{"vv", 12, ""}, {"in", 3, ""}, {"op", 0, "^    "}, {"rc", 0, "2  "}, {"mp", 5, ""},
        {"el", 2, ""}, {"st", 4, ""}, {"op", 0, "NEG  "}, {"op", 0, "ISUM "}, {"i*", 1, ""},
        {"st", 1, ""}, {"op", 0, "BCOND"}, {"ex", 123456, ""}, {"hd", 0, "ABCD  "}},
       {0, 1, 0, 0, -2}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rec(60, "    ");
    std::string e;
    const std::int32_t used = write_all(c.written, rec, e);
    ASSERT_EQ(e, "");
    std::int32_t pos = 1;
    for (std::size_t k = 0; k < c.read.size(); ++k) {
      std::string tktpe, tkcha(5, ' '), text(12, ' ');
      std::int32_t tkint = -7, offset = -7, length = 0, next = 0;
      // The number of cells used serves as the last position that may be read, and next gives the
      // start of the following token.
      klnxpt2(0, 60, rec, pos, used, next, tktpe, tkint, tkcha, offset, text, length, e);
      ASSERT_EQ(e, "") << k;
      const Tok& w = c.read[k];
      EXPECT_EQ(tktpe, w.type) << k;
      EXPECT_EQ(tkint, w.tkint) << k;
      EXPECT_EQ(offset, k < c.offsets.size() ? c.offsets[k] : 0) << k;
      if (w.type == "op") EXPECT_EQ(tkcha, w.tkcha) << k;
      else if (!w.tkcha.empty()) EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), w.tkcha) << k;
      else EXPECT_EQ(length, 1) << k;
      pos = next;
    }
    // Ending one past the last used cell shows that the tokens read account for the whole record.
    EXPECT_EQ(pos, used + 1);
  }
}

TEST_F(TokenRecords, ReaderEdgeCases) {
  std::string e, tktpe, tkcha(5, ' '), text(129, ' ');
  std::int32_t tkint = 0, offset = 0, length = 0, next = 0;
  // Integer forms map to real forms only through klnxpt.
  std::vector<std::string> ops = {"XISU", "XBIC", "XQQQ"};
  klnxpt2(0, 3, ops, 1, 3, next, tktpe, tkint, tkcha, offset, text, length, e);
  EXPECT_EQ(tkcha, "ISUM ");
  // The same cell gives ISUM through klnxpt2 and RSUM through klnxpt, so the choice of reader
  // decides which form the caller sees.
  klnxpt(0, 3, ops, 1, 3, next, tktpe, tkint, tkcha, offset, text, length, e);
  EXPECT_EQ(tkcha, "RSUM ");
  klnxpt(0, 3, ops, 2, 3, next, tktpe, tkint, tkcha, offset, text, length, e);
  EXPECT_EQ(tkcha, "BCE  ");
  ASSERT_EQ(e, "");
  start();
  klnxpt2(0, 3, ops, 3, 3, next, tktpe, tkint, tkcha, offset, text, length, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected operator:QQQ");
  // The second cell of a two-cell integer is read even beyond MAXPOS.
  std::vector<std::string> two = {"I12*", "3456"};
  e.clear();
  klnxpt2(0, 2, two, 1, 1, next, tktpe, tkint, tkcha, offset, text, length, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(tkint, 123456);
  EXPECT_EQ(next, 3);
  // 43 cells give 129 characters: a buffer of 128 is too short.
  std::vector<std::string> rec(43, "    ");
  std::int32_t n = 0;
  klttk1(0, 43, "MMREC", rec, 1, "lg", 0, std::string(128, 'z'), n, e);
  ASSERT_EQ(e, "");
  klnxpt2(0, 43, rec, 1, 43, next, tktpe, tkint, tkcha, offset, text, length, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(length, 129);
  // The reader returns whole cells: 43 * 3 = 129 characters, of which the last is padding. A
  // caller's buffer has to be sized for the cells, not for the name.
  EXPECT_EQ(text, std::string(128, 'z') + " ");
  std::string shorter(128, ' ');
  start();
  klnxpt2(0, 43, rec, 1, 43, next, tktpe, tkint, tkcha, offset, shorter, length, e);
  stop();
  EXPECT_EQ(e, "E-CHAR not long enough");
  struct Bad {
    std::vector<std::string> cells;
    std::string err;
  };
  // The first entry has an unknown type letter, the second has a token that needs an offset but is
  // followed by an integer, and the third announces a second cell that the record doesn't have.
  const std::vector<Bad> bad = {{{"Z12 "}, "E-Unexpected next token: \"Z12 \""},
                                {{"J3  ", "I1  "}, "E-Expected offset"},
                                {{"I12*"}, "E-Position beyond the record"}};
  for (const Bad& b : bad) {
    e.clear();
    start();
    // The size given is 2 for each entry, but the last position comes from the entry's own number
    // of cells.
    klnxpt2(0, 2, b.cells, 1, static_cast<std::int32_t>(b.cells.size()), next, tktpe, tkint, tkcha, offset, text, length, e);
    stop();
    EXPECT_EQ(e, b.err);
  }
}

TEST_F(TokenRecords, MaxposBelowStartShowsTheCellOnOneLine) {
  std::string e, tktpe, tkcha(5, ' '), text(12, ' ');
  std::int32_t tkint = 0, offset = 0, length = 0, next = 0;
  const std::vector<std::string> rec = {"I1  ", "I2  "};
  start();
  // The start, 2, lies beyond the last position, 1. The call fails, but the message still shows
  // the cell at the start.
  klnxpt2(0, 2, rec, 2, 1, next, tktpe, tkint, tkcha, offset, text, length, e);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(e, "E-MAXPOS too small");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], R"( KLNXTI. STPOS=2, MAXPOS=1, CURCON="I2  ")");
  EXPECT_TRUE(lines.size() < 2 || lines[1].find("I2") == std::string::npos)
      << ::testing::PrintToString(lines);
}

TEST_F(TokenRecords, OperandsWithTheirArguments) {
  // Coefficient 2 has two arguments, variable 1 one; set 1 has fixed (known) elements.
  const std::vector<std::int32_t> csnind = {0, 2}, vcnind = {1};
  const std::vector<std::int32_t> ssz = {3, 4};
  const std::vector<std::string> stnm = {"COM", "REG"};
  // The string "kr" has one letter for each set: the elements of set 1 are known and those of set
  // 2 are not. The calls below that meet an element of set 2 depend on this.
  TokenTables tb{csnind, vcnind, 2, "kr", ssz, stnm};
  std::vector<std::string> rec(30, "    ");
  std::string e;
  // C2( m1(i1-1), "e2" of set 1 ), then SUM(i3, set 2, BCOND...), then a lone element, then $p
  const std::int32_t used = write_all({{"rv", 2, " "}, {"np", 1, " "}, {"os", 0, " "},
                                       {"jn", 1, " "}, {"os", -1, " "}, {"el", 2, " "},
                                       {"st", 1, " "}, {"op", 0, "RSUM"}, {"in", 3, " "},
                                       {"st", 2, " "}, {"op", 0, "BCOND"}, {"el", 3, " "},
                                       {"st", 2, " "}, {"$p", 0, " "}, {"in", 1, " "},
                                       {"st", 1, " "}},
                                      rec, e);
  ASSERT_EQ(e, "");
  std::string tktpe, tkcha(5, ' '), text(12, ' ');
  std::int32_t tkint = 0, length = 0, next = 0;
  TokenOperand op;
  // One blank for each argument the call will find: two here and one for the lone element further
  // down.
  op.kinds = "  ";
  op.mapcap = 4;
  op.mapcapname = "MXMAP";
  klnxt4("kgdv", 0, 30, rec, 1, used, next, tktpe, tkint, tkcha, op, text, length, tb, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(tktpe, "rv");
  EXPECT_EQ(op.nargs, 2);
  // The first argument is an index reached through a mapping and the second is an element, hence
  // "ie".
  EXPECT_EQ(op.kinds, "ie");
  EXPECT_EQ(op.ieint, (std::vector<std::int32_t>{1, 2}));
  // The -1 belongs to the index i1. The mapping's own offset of 0 is not what is reported here.
  EXPECT_EQ(op.offsets, (std::vector<std::int32_t>{-1, 0}));
  EXPECT_EQ(op.elstn, (std::vector<std::int32_t>{0, 1}));
  // Mapping counts are kept per argument, one for the first and none for the second, and mapnums
  // lists the mapping numbers in one run.
  EXPECT_EQ(op.mapsper, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(op.mapnums, (std::vector<std::int32_t>{1}));
  // The sum-like operator with its index, set and condition.
  TokenOperand sum;
  klnxt3("kgdv", 0, 30, rec, next, used, next, tktpe, tkint, tkcha, sum, text, length, tb, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(tkcha, "RSUM ");
  EXPECT_EQ(sum.index, 3);
  EXPECT_EQ(sum.set, 2);
  // The condition is noticed but not consumed; BCOND is still the next token, and the call below
  // reads it to move on.
  EXPECT_EQ(sum.cond, 1);
  klnxpt(0, 30, rec, next, used, next, tktpe, tkint, tkcha, tkint, text, length, e);  // BCOND
  // A lone element of a set whose elements are not known to the program.
  TokenOperand lone;
  // The start is kept because the same cells are read twice, first with set 2 unknown and then
  // with it known.
  const std::int32_t at = next;
  start();
  klnxt4("kgdv", 0, 30, rec, at, used, next, tktpe, tkint, tkcha, lone, text, length, tb, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-STELST not known");
  // The type is already set when the error is raised, so a filled tktpe doesn't mean that the call
  // succeeded.
  EXPECT_EQ(tktpe, "ie");
  // With the set known it reads as one argument of kind "e".
  TokenTables known = tb;
  known.stelst = "kk";
  e.clear();
  lone.kinds = " ";
  klnxt4("kgdv", 0, 30, rec, at, used, next, tktpe, tkint, tkcha, lone, text, length, known, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(lone.nargs, 1);
  EXPECT_EQ(lone.kinds, "e");
  EXPECT_EQ(lone.elstn[0], 2);
  TokenOperand pos;
  klnxt4("kaltor", 0, 30, rec, next, used, next, tktpe, tkint, tkcha, pos, text, length, tb, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(tktpe, "$p");
  EXPECT_EQ(pos.set, 1);
  // The index and the set that follow "$p" were consumed with it, which brings the position to the
  // end of the record.
  EXPECT_EQ(next, used + 1);
  start();
  // The first argument names the caller and is checked: "kgdv" and "kaltor" are accepted above,
  // "dv" is not.
  klnxt4("dv", 0, 30, rec, 1, used, next, tktpe, tkint, tkcha, pos, text, length, tb, e);
  stop();
  EXPECT_EQ(e, "E-unexpected caller: dv");
}

TEST_F(TokenRecords, MarksOfOneTokenType) {
  std::vector<std::string> rec(20, "    ");
  std::string e;
  const std::int32_t used = write_all({{"rv", 3, " "}, {"op", 0, ":="}, {"rv", 1, " "},
                                       {"op", 0, "*"}, {"mp", 2, " "}, {"vv", 1, " "}},
                                      rec, e);
  std::string flags = "nnn";
  // Each token here takes one cell, so starting at 3 leaves out "rv" 3 in cell 1. The scan marks
  // flag 1 for "rv" 1, and the next call adds flag 2 for "mp" 2.
  kltoix(0, 20, rec, 3, used, "rv", 'y', 3, flags, e);
  kltoix(0, 20, rec, 3, used, "mp", 'y', 3, flags, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(flags, "yyn");
  // First equal to last: exactly one token.
  flags = "nnn";
  kltoix(0, 20, rec, 1, 1, "rv", 'y', 3, flags, e);
  EXPECT_EQ(flags, "nny");
  start();
  // The limit is 2, but the scan now starts at cell 1 and meets "rv" 3, which has no flag to mark.
  kltoix(0, 20, rec, 1, used, "rv", 'y', 2, flags, e);
  stop();
  EXPECT_EQ(e, "E-TKINT out of range");
}

}  // namespace

namespace {

// A token store on a direct-access file, one cell per record, read back through the same
// readers.
TEST_F(TokenRecords, TokensOnADirectAccessFile) {
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  ASSERT_EQ(e, "");
  platform::OpenRequest rq;
  rq.name = "cells.da";
  rq.status = platform::FileStatus::replace;
  rq.access = platform::FileAccess::direct;
  rq.form = platform::FileForm::unformatted;
  // A record is as long as a cell, so the position of a cell is also its record number.
  rq.recl = 4;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  std::int32_t n1 = 0, n2 = 0;
  // With a unit number given, the cells go to the file, and the record array stays empty with size
  // 0.
  klttk(u, 0, "MMREC", {}, 1, "hd", 0, "ABCD", n1, e);
  // The text before it took records 1 and 2, so this token starts at 3 and fills 3 and 4.
  klttk(u, 0, "MMREC", {}, 3, "rv", -12345, " ", n2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(n1, 2);
  std::string cell(4, ' ');
  klgtrc(u, 2, cell, e);
  EXPECT_EQ(cell, "*D  ");
  std::string tktpe, tkcha(5, ' '), text(6, ' ');
  std::int32_t tkint = 0, offset = 0, length = 0, next = 0;
  klnxpt2(u, 4, {}, 3, 4, next, tktpe, tkint, tkcha, offset, text, length, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(tktpe, "rv");
  EXPECT_EQ(tkint, -12345);
  EXPECT_EQ(next, 5);
  // A record that was never written is a read error.
  start();
  klgtrc(u, 9, cell, e);
  stop();
  EXPECT_EQ(e, "E-Read error");
  platform::unit_close(u, true, iomsg);
}

}  // namespace
