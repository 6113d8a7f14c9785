// Code records of WRITE and DISPLAY statements made from their tokens, read back with the readers
// of the statement file's action records.
#include "../statements/sets_test_support.h"
#include "rewriting_support.h"

#include <algorithm>

#include "parser/code_records.h"
#include "platform/fileio.h"
#include "tables/aux_records.h"

namespace {

using rewriting_test::Tok;

// Turns token lists into code records with klcd3t and reads them back field by field. The tests
// share one path: compile writes the records and rewinds the unit, heading reads the first two,
// then action, long_name and, where arguments run over subsets, read_subset_args follow in file
// order. Each reader moves the unit on by what it reads, so a call left out or swapped makes the
// next one read the wrong record. The expected numbers are positions in the tables that SetUp
// fills.
class WriteRecords : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    using namespace dvinc5;
    // COM (2), REG (3), SUB < COM, ONE < REG with one fixed element, set 5 spare.
    tables(5);
    const char* names[] = {"COM", "REG", "SUB", "ONE", "T"};
    const std::int32_t sizes[] = {2, 3, 1, 1, 2};
    for (std::int32_t s = 1; s <= 5; ++s) {
      STNM(s) = pad(names[s - 1], 12);
      STELST(s) = "f";
      SZUB(s) = SSZ(s) = sizes[s - 1];
    }
    NUMSS = 2;
    // Pair 1 places set 3 (SUB) in set 1 (COM), and pair 2 places set 4 (ONE) in set 2 (REG). The
    // maps lists checked below hold these pair numbers.
    SSLTSN(1) = 3, SSBGSN(1) = 1;
    SSLTSN(2) = 4, SSBGSN(2) = 2;
    SSRAVERAZ(1) = SSRAVERAZ(2) = "n";
    std::string e;
    dvinc1::allcs(5, e);
    dvinc1::allcss(20, e);
    dvinc1::NUMCS = 5;
    // V(COM,REG), MAP from COM to REG, INT3(COM,REG,COM) integer, W(COM), BIG with 8 arguments.
    const char* cs[] = {"V", "MAP", "INT3", "W", "BIG"};
    const std::vector<std::vector<std::int32_t>> csets = {{1, 2}, {1}, {1, 2, 1}, {1}, {1, 1, 1, 1, 1, 1, 1, 1}};
    // The next free place in the shared list of argument sets. The coefficients start at 1, 3, 4,
    // 7 and 8, and BIG ends at 15, within the 20 places allocated.
    std::int32_t at = 1;
    for (std::int32_t c = 1; c <= 5; ++c) {
      dvinc1::CSNAM(c) = pad(cs[c - 1], 12);
      dvinc1::CSNIND(c) = static_cast<std::int32_t>(csets[static_cast<std::size_t>(c - 1)].size());
      dvinc1::CSSTNP(c) = at;
      for (std::int32_t s : csets[static_cast<std::size_t>(c - 1)]) dvinc1::CSSTN(at++) = s;
      dvinc1::CSTP(c) = c == 3 ? "i" : "r";
      dvinc1::CSOW(c) = c == 4 ? 1 : 0;
      // Makes MAP the one mapping, with set 2 as its codomain; the element form of a write depends
      // on this.
      dvinc1::CSMPDM(c) = c == 2 ? 1 : 0;
      dvinc1::CSMPCD(c) = c == 2 ? 2 : 0;
    }
    dvinc1::allvc(2, e);
    dvinc1::allvcs(4, e);
    dvinc1::NUMVC = 2;
    for (std::int32_t v = 1; v <= 2; ++v) {
      dvinc1::VCNAM(v) = pad(v == 1 ? "p" : "q", 15);
      dvinc1::VCNIND(v) = 1;
      dvinc1::VCSTNP(v) = v;
      dvinc1::VCSTN(v) = 1;
      // The "s" makes q the variable that is refused as substituted out, while p can be written
      // and displayed.
      dvinc1::VCSTAT(v) = v == 1 ? "c" : "s";
    }
    dvinc5::allfl(3, e);
    NUMFL = 1;
    // The "ssv" and the comma come back in the action record of a write to this file.
    FLFM(1) = "h", FLTOO(1) = "ssv", FLSPSP(1) = ",";
    NUMIG = 10;  // the statement numbers the records carry
    ASSERT_EQ(e, "");
    unit_ = open_binary("x.exs", true, false);
  }
  // Compiles one statement; the records are then read from the start.
  std::string compile(const std::string& code, const std::vector<Tok>& tokens, std::int32_t stno = 7) {
    const auto cells = rewriting_test::cells_of(tokens);
    std::string e;
    start();
    // Both labels are passed whatever the code is; the tests expect the first in a "wr" record and
    // the second in a "ds" record.
    klcd3t(stno, unit_, code, 0, cells, 1, static_cast<std::int32_t>(cells.size()), "n",
           pad("write info", 80), pad("display info", 80), dvinc5::NUMSS, e);
    lines_ = stop();
    std::string iomsg;
    // The unit is rewound after writing, not before, so a second compile starts wherever the reads
    // stopped. Tests that read back a second statement therefore open a new file first.
    platform::unit_rewind(unit_, iomsg);
    return e;
  }
  // Reads the "3t" kind record and then the record with the code and statement number. The code
  // can differ from the one compiled: a mapping written by elements goes in as "wr" and comes out
  // as "wm".
  void heading(const std::string& code, std::int32_t stno = 7) {
    axsrec::KindRecord k;
    std::string e;
    axsrec::read_kind(unit_, k, e);
    EXPECT_EQ(k.kind, "3t");
    axsrec::read_kind(unit_, k, e);
    EXPECT_EQ(k.kind, code);
    EXPECT_EQ(k.statement, stno);
    EXPECT_EQ(e, "");
  }
  axsrec::ActionRecord action(const std::string& code) {
    axsrec::ActionRecord a;
    std::string e;
    axsrec::read_action(unit_, code, a, e);
    EXPECT_EQ(e, "");
    return a;
  }
  // Has to be called even when the name is of no interest, because its record lies before the
  // subset arguments. A blank name is stored with length 1 and comes back empty after trimming.
  std::string long_name(std::int32_t length) {
    std::string name, e;
    axsrec::read_long_name(unit_, length, name, e);
    EXPECT_EQ(e, "");
    return trim(name);
  }
  // Tries to read one more record, and uses it up if there is one, so this belongs after the other
  // reads.
  bool at_end() {
    std::vector<std::uint8_t> r;
    std::string iomsg;
    return platform::unit_read_record(unit_, r, iomsg) == platform::iostat_eof;
  }
  std::int32_t unit_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(WriteRecords, WholeCoefficientToAHeaderFile) {
  // A token is a kind, a number and a text. Here "ar" 1 is coefficient 1 (V), "ln" 1 is file 1,
  // "hd" gives the header and "lg" the long name.
  ASSERT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"ar", 1, " "},
                           {"ln", 1, " "}, {"hd", 0, "VV"}, {"lg", 0, "Values of V"},
                           {"op", 0, "EWRIT"}}),
            "");
  heading("wr");
  const auto a = action("wr");
  // A small 's' marks a whole array; writes with ALL quantifiers give a capital 'S'.
  EXPECT_EQ(a.actp, 's');
  EXPECT_EQ(a.csno, 1);
  EXPECT_EQ(a.nargs, 2);
  EXPECT_EQ(a.sets[0], 1);
  EXPECT_EQ(a.sets[1], 2);
  EXPECT_EQ(a.flno, 1);
  EXPECT_EQ(a.nwflno, 1);
  EXPECT_EQ(a.flform, 'h');
  EXPECT_EQ(a.header, "VV  ");
  EXPECT_EQ(a.header2, "VV  ");
  EXPECT_EQ(a.lnlen, 11);
  EXPECT_EQ(a.cstp, 'r');
  EXPECT_FALSE(a.csow);
  EXPECT_EQ(a.cvname, pad("V", 15));
  EXPECT_FALSE(a.updmod);
  EXPECT_EQ(a.prelim, 'y');
  EXPECT_EQ(a.txoo, "ssv");
  EXPECT_EQ(a.separator, ',');
  EXPECT_EQ(a.readno, 0);
  EXPECT_EQ(a.updated, ' ');
  EXPECT_EQ(a.label, pad("write info", 80));
  EXPECT_EQ(a.unused21, 'n');
  EXPECT_FALSE(a.isvar);
  EXPECT_EQ(a.ifexists, ' ');
  EXPECT_EQ(long_name(a.lnlen), "Values of V");
  EXPECT_TRUE(at_end());
}

TEST_F(WriteRecords, MappingByElements) {
  ASSERT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "el"}, {"ar", 2, " "},
                           {"ln", 1, " "}, {"hd", 0, "MP"}, {"lg", 0, " "}, {"op", 0, "EWRIT"}}),
            "");
  heading("wm");
  axsrec::MappingRecord m;
  std::string e;
  // The mapping record lies between the heading and the action record, so it must be read here.
  axsrec::read_mapping(unit_, m, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(m.form, 'c');
  EXPECT_EQ(m.csno, 2);
  EXPECT_EQ(m.name, pad("MAP", 12));
  EXPECT_EQ(m.domain, 1);
  EXPECT_EQ(m.codomain, 2);
  const auto a = action("wm");
  EXPECT_EQ(a.lnlen, 1);
  EXPECT_EQ(long_name(1), "");
  // An ordinary coefficient in the element form is refused.
  EXPECT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "el"}, {"ar", 1, " "},
                           {"ln", 1, " "}, {"hd", 0, "VV"}, {"lg", 0, " "}, {"op", 0, "EWRIT"}}),
            "E-WRMAP problem");
}

TEST_F(WriteRecords, VariableDisplayedAndWrittenOverASubset) {
  ASSERT_EQ(compile("ds", {{"op", 0, "BDISP"}, {"ar", -1, " "}, {"op", 0, "EDISP"}}), "");
  heading("ds");
  auto a = action("ds");
  EXPECT_EQ(a.actp, 's');
  // A whole variable is shown by the negative number, with isvar false. In the ALL form below the
  // same variable has number 1 and isvar true.
  EXPECT_EQ(a.csno, -1);
  EXPECT_EQ(a.cstp, 'r');
  EXPECT_FALSE(a.isvar);
  EXPECT_EQ(a.flno, 0);
  EXPECT_EQ(a.nwflno, 0);
  EXPECT_EQ(a.flform, ' ');
  EXPECT_EQ(a.header, "    ");
  EXPECT_EQ(a.lnlen, 1);
  EXPECT_EQ(a.cvname, pad("p", 15));
  EXPECT_EQ(a.label, pad("display info", 80));
  EXPECT_TRUE(at_end());
  // (ALL,c,SUB) p(c) to the terminal: the index ranges over a subset of the declared set.
  std::string iomsg;
  platform::unit_close(unit_, true, iomsg);
  unit_ = open_binary("y.exs", true, false);
  // Index 1 runs over set 3 (SUB) and is the argument of variable 1 (p), which is declared over
  // COM. The "ln" of -1 sends the output to the terminal.
  ASSERT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"op", 0, "vv"}, {"op", 0, "in"}, {"op", 0, "ALL"},
                           {"in", 1, " "}, {"st", 3, " "}, {"vv", 1, " "}, {"in", 1, " "},
                           {"op", 0, "EALL"}, {"ln", -1, " "}, {"op", 0, "EWRIT"}}),
            "");
  heading("wr");
  a = action("wr");
  EXPECT_EQ(a.actp, 'S');
  EXPECT_EQ(a.csno, 1);
  EXPECT_TRUE(a.isvar);
  EXPECT_EQ(a.flno, -1);
  EXPECT_EQ(a.nwflno, -1);
  EXPECT_EQ(a.flform, 't');
  EXPECT_EQ(a.txoo, "???");
  EXPECT_EQ(a.separator, ' ');
  EXPECT_EQ(long_name(1), "");
  axsrec::SubsetArgRecord s;
  std::string e;
  axsrec::read_subset_args(unit_, 1, s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(s.ieint[0], 0);
  EXPECT_EQ(s.sets[0], 3);
  // One subset step leads from SUB to the declared set COM, and maps names it as pair 1.
  EXPECT_EQ(s.nssmap[0], 1);
  EXPECT_EQ(s.maps, std::vector<std::int32_t>{1});
}

TEST_F(WriteRecords, ElementOfAOneElementSubsetBecomesAnIndex) {
  // V is written with an index over COM as first argument and element 1 of set 4 (ONE) as second.
  ASSERT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"op", 0, "ALL"},
                           {"in", 1, " "}, {"st", 1, " "}, {"rv", 1, " "}, {"in", 1, " "},
                           {"el", 1, " "}, {"st", 4, " "}, {"op", 0, "EALL"}, {"ln", 1, " "},
                           {"hd", 0, "VE"}, {"lg", 0, "x"}, {"op", 0, "EWRIT"}}),
            "");
  heading("wr");
  const auto a = action("wr");
  EXPECT_EQ(a.actp, 'S');
  long_name(a.lnlen);
  axsrec::SubsetArgRecord s;
  std::string e;
  axsrec::read_subset_args(unit_, 2, s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(s.ieint[0], 0);
  // The fixed element is recorded as an index over ONE, which has a single element. So ieint is 0,
  // the set is 4, and pair 2 leads from ONE to REG.
  EXPECT_EQ(s.ieint[1], 0);
  EXPECT_EQ(s.sets[0], 1);
  EXPECT_EQ(s.sets[1], 4);
  EXPECT_EQ(s.nssmap[0], 0);
  EXPECT_EQ(s.nssmap[1], 1);
  EXPECT_EQ(s.maps, std::vector<std::int32_t>{2});
}

TEST_F(WriteRecords, SetsAndAllSets) {
  // After the "st" operator the number -2 means set 2 (REG), not a variable.
  ASSERT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"op", 0, "st"}, {"op", 0, "in"}, {"ar", -2, " "},
                           {"ln", 1, " "}, {"hd", 0, "ST"}, {"lg", 0, "Regions"},
                           {"op", 0, "EWRIT"}}),
            "");
  heading("wr");
  auto a = action("wr");
  EXPECT_EQ(a.csno, -2);
  EXPECT_EQ(a.nargs, 0);
  EXPECT_EQ(a.cstp, 's');
  EXPECT_EQ(a.cvname, pad("REG", 15));
  EXPECT_EQ(a.txoo, "???");
  EXPECT_EQ(a.separator, ' ');
  EXPECT_EQ(a.readno, 0);
  EXPECT_EQ(a.updated, 'n');
  EXPECT_EQ(a.label, std::string(80, ' '));
  EXPECT_EQ(long_name(a.lnlen), "Regions");
  std::string iomsg;
  platform::unit_close(unit_, true, iomsg);
  unit_ = open_binary("y.exs", true, false);
  // With no operator between BWRIT and "ar", the -1 asks for all sets, not set 1. The record then
  // has type 'S' and a blank name.
  ASSERT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"ar", -1, " "}, {"ln", 1, " "}, {"hd", 0, "xXaS"},
                           {"lg", 0, " "}, {"op", 0, "EWRIT"}}),
            "");
  heading("wr");
  a = action("wr");
  EXPECT_EQ(a.csno, -1);
  EXPECT_EQ(a.cstp, 'S');
  EXPECT_EQ(a.cvname, std::string(15, ' '));
  EXPECT_EQ(a.header, "xXaS");
}

TEST_F(WriteRecords, Refusals) {
  // The cases break in turn the variable's status, the limit of seven arguments, the use of index
  // 2 when ALL opened only index 1, the opening operator, the type of write, and the token
  // expected after BDISP.
  struct Case {
    const char* code;
    std::vector<Tok> tokens;
    const char* error;
  } cases[] = {
      {"ds", {{"op", 0, "BDISP"}, {"ar", -2, " "}, {"op", 0, "EDISP"}},
       "E-Cannot write subbed out variable"},
      {"wr", {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"ar", 5, " "},
              {"ln", -1, " "}, {"op", 0, "EWRIT"}},
       "E-Cannot handle more than 7 arguments"},
      {"wr", {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"op", 0, "ALL"},
              {"in", 1, " "}, {"st", 1, " "}, {"rv", 3, " "}, {"in", 1, " "}, {"in", 2, " "},
              {"in", 1, " "}, {"op", 0, "EALL"}, {"ln", -1, " "}, {"op", 0, "EWRIT"}},
       "E-Index not active"},
      {"wr", {{"op", 0, "BDISP"}, {"op", 0, "EWRIT"}}, "E-Expected begin operator"},
      {"wr", {{"op", 0, "BWRIT"}, {"op", 0, "xx"}}, "E-Unexpected TKOP for type of write: xx"},
      {"ds", {{"op", 0, "BDISP"}, {"ln", 1, " "}}, "E-Expected AR, CS or ALL"},
  };
  for (const auto& c : cases) EXPECT_EQ(compile(c.code, c.tokens), c.error) << c.error;
  // The subbed-out variable is named; its kind and statement records are on the file.
  compile("ds", {{"op", 0, "BDISP"}, {"ar", -2, " "}, {"op", 0, "EDISP"}});
  // One message: the reason follows the name with no blank line between.
  auto at = std::find(lines_.begin(), lines_.end(), R"(  %% Sorry, cannot write or display values of variable "q")");
  ASSERT_NE(at, lines_.end());
  // Makes sure there is a following line before at[1] is read.
  ASSERT_LT(at + 1, lines_.end());
  EXPECT_EQ(at[1], "   since it has been substituted out of the model.");
}

TEST_F(WriteRecords, IntegerCoefficientsOfThreeArguments) {
  // INT3(c,r,c) with c over COM and r over REG. The same tokens are put inside a write and a
  // display, so the different results come from the kind of statement alone.
  const std::vector<Tok> all = {{"op", 0, "ALL"}, {"in", 1, " "}, {"st", 1, " "}, {"op", 0, "ALL"},
                                {"in", 2, " "}, {"st", 2, " "}, {"rv", 3, " "}, {"in", 1, " "},
                                {"in", 2, " "}, {"in", 1, " "}, {"op", 0, "EALL"}, {"op", 0, "EALL"}};
  std::vector<Tok> wr = {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}};
  wr.insert(wr.end(), all.begin(), all.end());
  wr.insert(wr.end(), {{"ln", -1, " "}, {"op", 0, "EWRIT"}});
  EXPECT_EQ(compile("wr", wr), "E-Only simple write of int coeff of dim 3 plus allowed");
  std::vector<Tok> ds = {{"op", 0, "BDISP"}};
  ds.insert(ds.end(), all.begin(), all.end());
  ds.push_back({"op", 0, "EDISP"});
  EXPECT_EQ(compile("ds", ds), "");
  // The same coefficient is accepted when written whole, so the refusal above concerns the ALL
  // form of the write.
  EXPECT_EQ(compile("wr", {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"ar", 3, " "},
                           {"ln", -1, " "}, {"op", 0, "EWRIT"}}),
            "");
}

}  // namespace
