// Subset statements: maps from names and from element numbers, intertemporal offsets, set
// differences, and the pass in which each runs.
#include "sets_test_support.h"

#include "cmdfile/kgdebg.h"
#include "statements/subsets.h"
#include "support/release_lane.h"

namespace {

// Builds a subset record whose set names are always "SMALL" and "BIG", whatever the set table
// holds, so a test can tell a name taken from the record from one taken from STNM. With sstp 'e'
// the map comes from matching element names; with 'n' it comes from the integers stored at header.
auxfix::Body subset_body(std::int32_t ssno, std::int32_t small, std::int32_t big, char sstp,
                         const std::string& header = "    ", char flag = 'n') {
  auxfix::Body b;
  b.tag().i(ssno).i(small).i(big).t(std::string(1, sstp)).i(1).t(header, 4).t("SMALL", 12)
      .t("BIG", 12).t(std::string(1, flag));
  return b;
}

class SubsetsTest : public SetsTest {
 protected:
  // Each call reads one statement from u, so repeated calls on a unit take successive records.
  // lfnord_ and rdun_ stay 0 until data_file has run, which a statement of the 'n' kind needs
  // first.
  void niss(std::int32_t u, std::int32_t ssno, std::string& e, std::int32_t fstpas = 1) {
    kgniss("kg", u, ssno, dvinc6::DSSMP, dvinc6::SSMP, dvinc5::MMNST, dvinc5::STNM, dvinc5::SSZ,
           dvinc5::SZUB, dvinc5::ELAD, dvinc3::MMEL, dvinc3::STEL, dvinc5::MMNFL, dvinc5::AFN,
           dvinc5::AFS, lfnord_, 1, rdun_, fstpas, dvinc5::MMNSS, dvinc5::SSMPST, e);
  }
  // Copies n entries from the place in SSMP that SSMPST gives. n is not checked against the size
  // of the set, so it must not go past what the test had mapped.
  std::vector<std::int32_t> map(std::int32_t ssno, std::int32_t n) {
    std::vector<std::int32_t> v;
    for (std::int32_t k = 0; k < n; ++k) v.push_back(dvinc6::SSMP(dvinc5::SSMPST(ssno) + k));
    return v;
  }
};

TEST_F(SubsetsTest, NamesMatchedInAnyCaseWithOrWithoutDebugCheck) {
  ORVANTA_NEWER_RELEASE_ONLY("one subset check, in the subset's order");
  for (int debug : {0, 1}) {
    tables(2);
    known(1, 1, {"usa", "EU"});
    known(2, 3, {"EU", "JPN", "USA"});
    // The map starts at 2 rather than 1, so entries written without regard to SSMPST would be
    // noticed.
    dvinc5::SSMPST(1) = 2;
    kgdebg::DEBG(248) = debug;
    const auto u = records({subset_body(1, 1, 2, 'e')});
    start();
    std::string e;
    niss(u, 1, e);
    const auto lines = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(lines[0], " 'SMALL' as a subset of 'BIG'");
    // "usa" is third in BIG and "EU" first: entries are positions in BIG, listed in SMALL's order.
    EXPECT_EQ(map(1, 2), (std::vector<std::int32_t>{3, 1}));
    // The debug flag only adds a line to the report; the map checked above is the same with it on
    // or off.
    EXPECT_EQ(has_line(lines, "debg(248): SSMAP agrees with SSMAP_FAST"), debug == 1);
    expect_after(u);
    close_unit(u);
  }
}

TEST_F(SubsetsTest, FirstMissingInSortedOrderAndTheQuotedElementNote) {
  ORVANTA_NEWER_RELEASE_ONLY("one subset check, in the subset's order");
  tables(3);
  // Both names are missing from BIG. CHN comes first in the set, but AUS sorts before it and is
  // the one reported.
  known(1, 1, {"CHN", "AUS"});
  known(2, 3, {"USA", "EU"});
  known(3, 5, {"xyz"});
  dvinc5::STNM(1) = pad("SMALL", 12);
  dvinc5::STNM(2) = pad("BIG", 12);
  // The record calls this set SMALL, so the 'S@xyz' expected in the note has to come from STNM.
  dvinc5::STNM(3) = pad("S@xyz", 12);
  dvinc5::SSMPST(1) = 1;
  dvinc5::SSMPST(2) = 3;
  // The second statement can be read although the first one fails, because the first record has
  // been consumed by the time the error is returned.
  const auto u = records({subset_body(1, 1, 2, 'e'), subset_body(2, 3, 2, 'e')});
  start();
  std::string e;
  niss(u, 1, e);
  auto lines = stop();
  EXPECT_EQ(e, "E-Subset declaration not satisfied");
  EXPECT_TRUE(has_line(lines, " Must stop because set 'SMALL' is not"));
  EXPECT_TRUE(has_line(lines, "  a subset of the set 'BIG'. This is because"));
  EXPECT_TRUE(has_line(lines, "   element 'AUS' of set 'SMALL' is not"));
  EXPECT_TRUE(has_line(lines, "    an element of set 'BIG'."));
  EXPECT_FALSE(has_line(lines, "probably a set"));
  EXPECT_EQ(dvinc6::SSMP(1), 0);  // the map is only written on success
  e.clear();
  start();
  niss(u, 2, e);
  lines = stop();
  EXPECT_EQ(e, "E-Subset declaration not satisfied");
  EXPECT_TRUE(has_line(lines, " Please note that the set 'S@xyz' is probably a set"));
  EXPECT_TRUE(has_line(lines, "  \"xyz\" in a statement in your KALTOR Input file."));
}

TEST_F(SubsetsTest, NotRunInOtherPassesAndBadFlag) {
  tables(2);
  known(1, 1, {"a"});
  known(2, 2, {"a"});
  dvinc5::SSMPST(1) = 1;
  dvinc6::SSMP(1) = 77;
  const auto u = records({subset_body(1, 1, 2, 'e'), subset_body(1, 1, 2, 'e', "    ", 'x')});
  start();
  std::string e;
  // With fstpas 0 the record is still read, which brings the unit to the second statement, but the
  // map keeps its 77 and nothing is printed.
  niss(u, 1, e, 0);
  const auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(dvinc6::SSMP(1), 77);
  // The flag 'x' is refused even in a pass that leaves the map alone.
  niss(u, 1, e, 0);
  EXPECT_EQ(e, "E-Invalid value for SSRAVERAZ");
}

TEST_F(SubsetsTest, ElementNumbersFromFile) {
  // The values are written as a rows by cols integer matrix, and n is the size of SMALL. An empty
  // error means the map must equal 3, 1, 2. A single row and a single column both count as
  // vectors; 4 is out of range because BIG has three elements.
  struct Case {
    std::vector<std::int32_t> values;
    std::int32_t rows, cols;
    std::string error;
    std::string line;
    std::int32_t n = 3;
  } cases[] = {
      {{3, 1, 2}, 3, 1, "", ""},
      {{3, 1, 2}, 1, 3, "", ""},
      {{1, 2, 3, 4, 5, 6}, 2, 3, "E-Matrix found when vector expected",
       "   found a matrix of size 2 by 3.", 6},
      {{1, 2}, 2, 1, "E-Size mismatch", "  At header 'NUMS' expected 3 integers but found 2."},
      {{1, 2, 4}, 3, 1, "E-Value out of range", "    but one is equal to 4."},
      {{3, 1, 3}, 3, 1, "E-Values not distinct", "   found two equal to 3."},
  };
  for (const auto& c : cases) {
    tables(2);
    const std::vector<std::string> six = {"x", "y", "z", "u", "v", "w"};
    known(1, 1, std::vector<std::string>(six.begin(), six.begin() + c.n));
    // With three elements, BIG shares no name with SMALL, so the expected map can come only from
    // the integers. In the 2 by 3 case both sets have six elements: the count fits and the shape
    // alone is refused. BIG starts at 7, after the longest SMALL.
    known(2, 7, c.n == 3 ? std::vector<std::string>{"a", "b", "c"} : six);
    dvinc5::SSMPST(1) = 1;
    dvinc6::allssm("d", 20, quiet_status{});
    data_file(1, [&](std::int32_t w, std::string& e) {
      putim(w, "NUMS", c.values, c.rows, c.cols, c.rows, c.cols, "numbers", e);
    });
    const auto u = records({subset_body(1, 1, 2, 'n', "NUMS")});
    start();
    std::string e;
    niss(u, 1, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error);
    if (c.error.empty()) EXPECT_EQ(map(1, 3), (std::vector<std::int32_t>{3, 1, 2}));
    else EXPECT_TRUE(has_line(lines, c.line)) << c.line;
    // The next case writes the same two files again, so both units are released first.
    close_unit(u);
    close_unit(rdun_);
  }
}

// Record for kgiss, with no header field. elst picks the comparison: 'i' works from the STIST
// values, 'f' and '=' from the element names.
auxfix::Body it_body(std::int32_t ssno, std::int32_t small, std::int32_t big, char elst) {
  auxfix::Body b;
  b.tag().i(ssno).i(small).i(big).t(std::string(1, elst)).t("T2", 12).t("T", 12).t("n");
  return b;
}

TEST_F(SubsetsTest, IntertemporalOffsets) {
  // offset is the distance from the start of T to the start of T2: stist 2 against 0 gives 2, and
  // a first name t[1] gives 1. Three elements from 3 would reach 5, past T's last step 4. "T[1]"
  // matches t[1] in another case, but t[3] then stands where t[2] is due.
  struct Case {
    char elst;
    std::vector<std::string> small;
    std::int32_t stist;
    std::string error;
    std::int32_t offset;
    std::string line;
    bool firstonly = false;  // the older release checks only the first element: accepted there
  } cases[] = {
      {'i', {"", ""}, 2, "", 2, ""},
      {'i', {"", ""}, -1, "E-Not a subset", -1, " The first element of 'T2' is not in 'T'."},
      {'i', {"", "", ""}, 3, "E-Not a subset", 3, " The last element of 'T2' is not in 'T'."},
      {'f', {"t[1]", "t[2]"}, 0, "", 1, ""},
      {'=', {"T[1]", "t[3]"}, 0, "E-Not an intertemporal subset", 1,
       " Intertemporal set T2 is not a subset of intertemporal set T.", true},
      {'f', {"t[2]", "t[1]"}, 0, "E-Not an intertemporal subset", 2,
       " The elements of T2 have gaps or do not respect the order of T.", true},
      {'f', {"t[1]", "u[2]"}, 0, "E-Expected element not found", 1, "", true},
      {'f', {}, 0, "", 0, ""},
  };
  for (const auto& c : cases) {
    tables(2);
    known(1, 1, {"t[0]", "t[1]", "t[2]", "t[3]", "t[4]"}, "i");
    dvinc5::STIST(1) = 0;
    std::vector<std::string> small = c.small;
    known(2, 6, small, "i");
    dvinc5::STIST(2) = c.stist;
    const auto u = records({it_body(1, 2, 1, c.elst)});
    start();
    std::string e;
    kgiss("kg", u, 1, dvinc5::MMNSS, dvinc5::SSIOS, dvinc5::MMNST, dvinc5::SSZ, dvinc5::STIST,
          dvinc5::ELAD, dvinc3::MMEL, dvinc3::STEL, 1, e);
    const auto lines = stop();
    // For these cases the older release gives no error but the same offset, so the offset is
    // checked whichever release runs.
    const bool older_accepts = ovrelease::older_release && c.firstonly;
    EXPECT_EQ(e, older_accepts ? "" : c.error);
    EXPECT_EQ(dvinc5::SSIOS(1), c.offset);
    if (!c.line.empty() && !older_accepts) {
      EXPECT_TRUE(has_line(lines, c.line)) << c.line;
    }
    close_unit(u);
  }
}

TEST_F(SubsetsTest, SetDifferenceThroughAChain) {
  tables(4);
  // A = (a b c d e); C (c, e) is a subset of B (b c e), B a subset of A.
  known(1, 1, {"a", "b", "c", "d", "e"});
  known(2, 6, {"b", "c", "e"});
  known(3, 9, {"c", "e"});
  // The size of the difference is set before the call: five elements less two.
  dvinc5::SSZ(4) = 3;
  dvinc5::SSMPST(1) = 1;  // B in A
  dvinc6::SSMP(1) = 2;
  dvinc6::SSMP(2) = 3;
  dvinc6::SSMP(3) = 5;
  dvinc5::SSMPST(2) = 4;  // C in B
  // C's places 2 and 3 in B lead through B's entries 2, 3, 5 to places 3 and 5 of A, which leaves
  // 1, 2 and 4 for the difference.
  dvinc6::SSMP(4) = 2;
  dvinc6::SSMP(5) = 3;
  // The result starts at 10, clear of the two input maps in 1 to 5.
  dvinc5::SSMPST(3) = 10;
  auxfix::Body b;
  // Big set 1, removed set 3, then a chain of two subsets: 2 (C in B) before 1 (B in A). The order
  // matters, since a place in C must become a place in B before it can become one in A.
  b.tag().i(1).i(3).i(2).i(2).i(1).t("D", 12).t("A", 12);
  auxfix::Body all;
  all.tag().i(3).i(3).i(0).t("E", 12).t("C", 12);
  const auto u = records({b, all});
  std::string e;
  kgssc("kg", u, 1, dvinc5::MMNSS, 3, dvinc5::SSMPST, 4, 0, 0, dvinc5::MMNST, dvinc5::SSZ,
        dvinc6::DSSMP, "DSSMP", dvinc6::SSMP, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(map(3, 3), (std::vector<std::int32_t>{1, 2, 4}));
  // Removing a set from itself leaves an empty map.
  dvinc5::SSZ(4) = 0;
  // 99 marks the first place of the result and survives, because an empty difference writes no
  // entries.
  dvinc6::SSMP(10) = 99;
  kgssc("kg", u, 1, dvinc5::MMNSS, 3, dvinc5::SSMPST, 4, 0, 0, dvinc5::MMNST, dvinc5::SSZ,
        dvinc6::DSSMP, "DSSMP", dvinc6::SSMP, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvinc6::SSMP(10), 99);
}

// A subset statement's records cut short, for each of the three readers: the failed read is
// reported under the reader's own name, in the two lines of the stop alone, whether it was the
// head record or the subset record.
TEST_F(SubsetsTest, RecordsCutShortEndUnderTheirReader) {
  using Reader = std::function<void(std::int32_t, std::string&)>;
  const Reader niss = [this](std::int32_t u, std::string& e) { this->niss(u, 1, e); };
  const Reader iss = [](std::int32_t u, std::string& e) {
    kgiss("kg", u, 1, dvinc5::MMNSS, dvinc5::SSIOS, dvinc5::MMNST, dvinc5::SSZ, dvinc5::STIST,
          dvinc5::ELAD, dvinc3::MMEL, dvinc3::STEL, 1, e);
  };
  const Reader ssc = [](std::int32_t u, std::string& e) {
    kgssc("kg", u, 1, dvinc5::MMNSS, 1, dvinc5::SSMPST, 1, 0, 0, dvinc5::MMNST, dvinc5::SSZ,
          dvinc6::DSSMP, "DSSMP", dvinc6::SSMP, e);
  };
  const auto head = auxfix::Body().tag().t("ss", 2);
  auxfix::Body cut = subset_body(1, 1, 2, 'e');
  // Fourteen bytes cannot hold even the two 12-character names, so the same cut record is too
  // short for each of the three readers, though their layouts differ.
  cut.v.resize(14);
  // The records decide which read fails: with none the head read meets the end of the file, with
  // the head alone the next read does, and with the cut record that read runs out of data.
  struct Case {
    const char* name;
    Reader read;
    std::vector<auxfix::Body> records;
    bool eof;
  };
  const Case cases[] = {
      {"KGNISS", niss, {}, true},        {"KGNISS", niss, {head}, true},
      {"KGNISS", niss, {head, cut}, false}, {"KGISS", iss, {head}, true},
      {"KGISS", iss, {head, cut}, false},   {"KGSSC", ssc, {}, true},
      {"KGSSC", ssc, {head}, true},         {"KGSSC", ssc, {head, cut}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(c.records.size()) + " records");
    tables(2);
    // records() would add a closing marker, and a reader would find it where these cases need the
    // end of the file.
    const auto u = bare(c.records);
    std::string e;
    start();
    c.read(u, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.eof ? "E--END OF FILE DURING READ" : "E--READ ERROR");
    EXPECT_EQ(lines, read_failure(u, c.eof, {c.name}, true));
    close_unit(u);
  }
}

}  // namespace
