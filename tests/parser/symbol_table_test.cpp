// The code generator's symbol table: set intersections, system set names, mappings, and the
// allocation, growth and initial entries of its tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/terminal_capture.h"
#include "parser/symbol_table.h"
#include "tables/mapping_tables.h"
#include "tables/set_expressions.h"
#include "tables/table_alloc.h"
#include "utilities/fixed_text.h"

namespace {

// Checks how the symbol table names, records and finds set intersections and mappings, and how its
// tables are made, enlarged and given initial entries. The tables are shared state in namespaces,
// so each test first allocates what it uses with action "p" and then enlarges it with "d" or
// through a routine that needs more room. The sets helper prepares a set table together with the
// subset and set-expression tables that kladdsetint also writes.
class SymbolTable : public MessageTest {
 protected:
  // A set table of n sets named A1, A2, ... with room for `room`, and what an intersection
  // needs besides.
  void sets(std::int32_t n, std::int32_t room, std::int32_t ssroom = 4) {
    std::string e;
    table::klalst("p", room, room, e);
    table::klalss("p", ssroom, ssroom, e);
    kgbas1::kgantermssetexp(room + 2, e);
    kgbas1::kganumsetsingleton(room + 2, e);
    // Three entries are the terms of one intersection, so the terms of a second one, at 4 to 6,
    // need more room than is made here.
    kgbas1::kgasetexparray(3, e);
    ASSERT_EQ(e, "");
    for (std::int32_t k = 1; k <= n; ++k) {
      table::STNAM(k) = pad("A" + std::to_string(k), 12);
      table::STELST(k) = "f";
    }
    table::NUMST = n;
  }
};

TEST_F(SymbolTable, SystemSetNames) {
  const std::vector<std::string> names = {pad("SYS1", 12), pad("sys2", 12), pad("SYS4", 12)};
  std::string name(12, '?'), e;
  // The name "sys2" counts as taken although its case differs, so 3 is the first free number.
  table::klfindsyssetname(3, 3, names, name, e);
  EXPECT_EQ(name, pad("SYS3", 12));
  // With a count of 0 none of the names is looked at, and numbering starts at 1.
  table::klfindsyssetname(3, 0, names, name, e);
  EXPECT_EQ(name, pad("SYS1", 12));
  std::string shortname(4, '?');
  // A count of 1 leaves "sys2" out of the search, so number 2 is free. The result keeps the length
  // of the string passed in, here 4.
  table::klfindsyssetname(3, 1, names, shortname, e);
  EXPECT_EQ(shortname, "SYS2");
  EXPECT_EQ(e, "");
}

TEST_F(SymbolTable, IntersectionsNamedFoundAndRecorded) {
  sets(7, 10);
  std::string e;
  table::kladdsetint(3, 7, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(table::NUMST, 8);
  EXPECT_EQ(table::STNAM(8), pad("S3INTS7", 12));
  EXPECT_EQ(table::STNAMEDBY(8), "s");
  EXPECT_EQ(table::STLB(8), pad(R"(Intersection of set 3 "A3" and set 7 "A7")", 80));
  EXPECT_EQ(table::STELST(8), "E");
  EXPECT_EQ(table::STSZST(8), "e");
  EXPECT_EQ(table::STTP(8), "n");
  EXPECT_EQ(table::STISCN(8), -150);
  EXPECT_EQ(table::STIECN(8), -150);
  EXPECT_EQ(kgbas1::NTERMSSETEXP(8), 3);
  EXPECT_EQ(kgbas1::SETEXPARRAY(1), 3);
  EXPECT_EQ(kgbas1::SETEXPARRAY(2), -4);
  EXPECT_EQ(kgbas1::SETEXPARRAY(3), 7);
  // The new set 8 is entered as a subset of both its operands, one record for each.
  EXPECT_EQ(table::NUMSS, 2);
  EXPECT_EQ(table::SSLTSN(1), 8);
  EXPECT_EQ(table::SSBGSN(1), 3);
  EXPECT_EQ(table::SSLTSN(2), 8);
  EXPECT_EQ(table::SSBGSN(2), 7);
  EXPECT_EQ(table::SSTP(2), "e");
  std::int32_t found = 0, setno = 0;
  table::klfindsetint(3, 7, found, setno, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(setno, 8);
  // The order of the operands matters: the terms were stored as 3 and then 7, so asking for 7 and
  // 3 finds nothing and sets both results to 0.
  table::klfindsetint(7, 3, found, setno, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(setno, 0);
  // The name taken already: the first free system name. Its terms follow the first three.
  table::STNAM(1) = pad("S2INTS5", 12);
  table::kladdsetint(2, 5, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(table::STNAM(9), pad("SYS1", 12));
  EXPECT_EQ(kgbas1::SETEXPARRAY(4), 2);
  EXPECT_EQ(kgbas1::SETEXPARRAY(6), 5);
  // Set 1 now carries the name S2INTS5, yet the search returns 9, so it doesn't go by the name.
  table::klfindsetint(2, 5, found, setno, e);
  EXPECT_EQ(setno, 9);
}

TEST_F(SymbolTable, IntersectionNameCutToTwelve) {
  sets(56789, 56790);
  std::string e;
  // The full name S1234INTS56789 has 14 characters and a set name holds 12, so the last two digits
  // are lost.
  table::kladdsetint(1234, 56789, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(table::STNAM(56790), "S1234INTS567");
}

TEST_F(SymbolTable, TablesGrowForNewIntersections) {
  sets(5, 5, 3);
  table::NUMSS = 2;  // one free record, two needed
  std::string e;
  table::kladdsetint(1, 2, e);
  ASSERT_EQ(e, "");
  // Both new sizes are twice the old one plus one: 5 gives 11 sets and 3 gives 7 subset records.
  EXPECT_EQ(table::MMNST, 11);
  EXPECT_EQ(table::MMNSS, 7);
  EXPECT_EQ(table::STNAM(5), pad("A5", 12));
  EXPECT_EQ(table::STNAMEDBY(6), "s");
  // Rows gained by growth but not yet used carry "u", while the new intersection in row 6 has "s".
  for (std::int32_t k = 7; k <= 11; ++k) EXPECT_EQ(table::STNAMEDBY(k), "u");
  EXPECT_EQ(table::NUMSS, 4);
  EXPECT_EQ(table::SSBGSN(4), 2);
  // Not bigger: nothing to do. An unknown action or a table never made: refused.
  table::klalst("d", 11, 11, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(table::MMNST, 11);
  table::klalst("x", 12, 12, e);
  EXPECT_EQ(e.substr(0, 19), "E-Unexpected ACTION");
  EXPECT_EQ(table::MMNST, 11);
}

TEST_F(SymbolTable, MappingsRecordedOncePerLetter) {
  std::string e;
  klkgcom1::klalmf("p", 1, 1, e);
  table::kladdmf("t", 2, 5, e);
  // The same letter, domain and codomain again add no row. Another letter for the same pair does,
  // and the table then grows from 1 to 3.
  table::kladdmf("t", 2, 5, e);
  EXPECT_EQ(klkgcom1::NUMMF, 1);
  table::kladdmf("g", 2, 5, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(klkgcom1::NUMMF, 2);
  EXPECT_EQ(klkgcom1::MMNMF, 3);
  EXPECT_EQ(klkgcom1::MFNEEDEDFORKGORDV(2), "g");
  EXPECT_EQ(klkgcom1::MFDOMAIN(1), 2);
  EXPECT_EQ(klkgcom1::MFCODOMAIN(1), 5);
  table::kladdmf("x", 2, 5, e);
  EXPECT_EQ(e.substr(0, 25), "E-Unexpected NeededFor: x");
}

TEST_F(SymbolTable, GrowableTables) {
  std::string e;
  table::klalcs("p", 10, 10, e);
  ASSERT_EQ(e, "");
  for (std::int32_t k = 1; k <= 10; ++k) {
    table::klnewcs(k);
    table::csnam(k) = pad("C" + std::to_string(k), 12);
    table::csnind(k) = k;
  }
  // The new size cannot be had: the fallback, with the entries kept.
  ovtables::set_allocation_gate([](std::int64_t bytes) {
    // Refuses requests for exactly 21 strings or 21 four-byte integers, so size 21 fails while the
    // fallback size 11 passes.
    return bytes != 21 * static_cast<std::int64_t>(sizeof(std::string)) && bytes != 21 * 4;
  });
  table::klalcs("d", 21, 11, e);
  ovtables::set_allocation_gate({});
  ASSERT_EQ(e, "");
  EXPECT_EQ(table::mmncs, 11);
  EXPECT_EQ(table::csnam.size(), 11);
  // With the gate lifted the same request reaches 21, and the ten entries have now been through
  // two moves.
  table::klalcs("d", 21, 11, e);
  EXPECT_EQ(table::mmncs, 21);
  for (std::int32_t k = 1; k <= 10; ++k) {
    EXPECT_EQ(table::csnam(k), pad("C" + std::to_string(k), 12));
    EXPECT_EQ(table::csnind(k), k);
    EXPECT_EQ(table::csmptp(k), "? ");
  }
  table::klnewcs(12);
  EXPECT_EQ(table::csraveraz(12), "n");
  EXPECT_EQ(table::csmptp(11), "  ");  // untouched
  // Unlike "d", this action doesn't keep the entries: row 1 is blank afterwards.
  table::klalcs("dnc", 30, 30, e);
  EXPECT_EQ(table::csnam(1), std::string(12, ' '));
  // Refusals.
  start();
  // The arrays exist already, so asking for a first allocation with "p" fails.
  table::klalcs("p", 40, 40, e);
  stop();
  EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
  EXPECT_EQ(table::mmncs, 40);  // the size last asked for
  e.clear();
  table::klalfm("x", 4, 4, e);
  EXPECT_EQ(e.substr(0, 19), "E-Unexpected ACTION");
  EXPECT_EQ(table::mmnfm, 0);
  e.clear();
  table::klalig("d", 4, 4, e);
  EXPECT_TRUE(failed(e));  // through the release report
  EXPECT_FALSE(table::igtp.allocated());
}

TEST_F(SymbolTable, TablesAllocatedOnceAndOccurrences) {
  std::string e;
  table::klalvc("x", 5, e);
  ASSERT_EQ(e, "");
  // The index array has one element more than the name array.
  EXPECT_EQ(table::vcnind.size(), 6);
  EXPECT_EQ(table::vcnam.size(), 5);
  table::klnewvc(5);
  EXPECT_EQ(table::vctp(5), "p");
  EXPECT_EQ(table::vcstat(5), "c");
  table::klalrd("p", 3, e);
  // Each cell holds ten times its row plus its column, so 17 and 31 show that klnewrd(2) left rows
  // 1 and 3 alone.
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t j = 1; j <= 7; ++j) table::rdarg(r, j) = 10 * r + j;
  table::klnewrd(2);
  EXPECT_EQ(table::rdarg(1, 7), 17);
  EXPECT_EQ(table::rdarg(2, 4), 0);
  EXPECT_EQ(table::rdarg(3, 1), 31);
  EXPECT_EQ(table::rdinit(2), "n");
  table::klaleq("d", 2, e);
  EXPECT_TRUE(failed(e));  // through the release report
  EXPECT_FALSE(table::eqnam.allocated());
  e.clear();
  table::klalvcoccinfo("p", 4, 0, e);
  table::vcoccinfo(4) = 44;
  table::vcoccsinfo(1) = 11;
  table::klalvcoccinfo("d", 4, 0, e);
  // The table already has 4 entries, so a request for 3 ends before the action is looked at and
  // "q" raises no error. The equation table below was never made, and there the same letter is
  // refused.
  table::klalvcoccinfo("q", 3, 0, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(table::dimvcoccinfo, 4);
  // Growth goes to exactly the size asked for, and both arrays keep their entries.
  table::klalvcoccinfo("d", 9, 0, e);
  EXPECT_EQ(table::dimvcoccinfo, 9);
  EXPECT_EQ(table::vcoccinfo(4), 44);
  EXPECT_EQ(table::vcoccsinfo(1), 11);
  table::klaleqoccinfo("q", 3, 0, e);
  EXPECT_EQ(e.substr(0, 19), "E-Unexpected ACTION");
}

}  // namespace
