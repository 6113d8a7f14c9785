// Set mappings read as element names, checked for range and onto, and kept in the value pool.
#include "sets_test_support.h"

#include "statements/mappings.h"

namespace {

// Runs kgrmpe, which turns element names from a data file into positions in a codomain, and
// kgchmr, which tests stored positions for range and onto. The tests write a small header or text
// file, call the reader between start() and stop() to catch the terminal lines, then compare error
// text, values and messages. SetUp puts both sets into the shared name tables, so an expected
// value of 2 means the second codomain name. The read unit rdun_ and its connected flag lfnord_
// belong to the fixture, so loops over cases release the unit before the next one.
class MappingsTest : public SetsTest {
 protected:
  // Domain set 1 (d1..d4) at 1, codomain set 2 (c1..c3) at 5.
  void SetUp() override {
    SetsTest::SetUp();
    tables(2);
    // The four domain names fill places 1 to 4 of the pool, which leaves 5 free for the codomain.
    // The start places are also passed as literals in the kgrmpe calls, so moving a set means
    // changing those calls as well.
    known(1, 1, {"d1", "d2", "d3", "d4"});
    known(2, 5, {"c1", "c2", "c3"});
  }
  // With the defaults the whole mapping of four values is read. With sstp0 'e' and an element name
  // the same call reads a single string, even though the count passed stays 4.
  void read(std::vector<std::int32_t>& values, std::string& e, char sstp0 = ' ',
            const std::string& element = "") {
    kgrmpe(1, "MAPS", 4, 3, 4, "MAP", "DOM", "COD", 4, values, 1, dvinc3::MMEL, dvinc3::STEL, 5,
           1, 0, {}, "", sstp0, element, dvinc6::DSSMP, dvinc6::SSMP, dvinc5::MMNSS,
           dvinc5::SSMPST, dvinc5::SSIOS, rdun_, lfnord_, 1, dvinc5::MMNFL, dvinc5::AFN,
           dvinc5::AFS, e);
  }
};

TEST_F(MappingsTest, NamesReadInAnyCase) {
  data_file(1, [](std::int32_t w, std::string& e) {
    std::vector<std::string> s = {"c2", "C1", "c2", "c3"};
    putcv(w, "MAPS", StrArrayIn{s, 12}, 4, 1, 4, 12, "map", e);
  });
  std::vector<std::int32_t> values(4, 0);
  start();
  std::string e;
  read(values, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  // Each value is the position of the name within the codomain: c2 gives 2, C1 gives 1 in spite of
  // its case, the repeated c2 gives 2 again, and c3 gives 3.
  EXPECT_EQ(values, (std::vector<std::int32_t>{2, 1, 2, 3}));
  EXPECT_TRUE(has_line(lines, " Reading the values of set mapping 'MAP'"));
}

TEST_F(MappingsTest, HeaderFaults) {
  // Each case writes its own file. The lines listed are those that must appear among the output,
  // not the whole output.
  struct Case {
    std::function<void(std::int32_t, std::string&)> write;
    char sstp0;
    std::string element;
    std::string error;
    std::vector<std::string> lines;
  } cases[] = {
      {[](std::int32_t w, std::string& e) {
         // Five names, each of them valid, so only the count can be at fault against the four
         // expected.
         std::vector<std::string> s = {"c1", "c1", "c1", "c1", "c1"};
         putcv(w, "MAPS", StrArrayIn{s, 12}, 5, 1, 5, 12, "map", e);
       },
       ' ', "", "E-Unexpected number of strings",
       {"  %% Error reading elements for set mapping 'MAP'.",
        "   Expected 4 strings at header 'MAPS' but found 5."}},
      {[](std::int32_t w, std::string& e) {
         // The header name and the count of 4 are both right here; the data type alone causes the
         // refusal.
         std::vector<std::int32_t> v = {1, 2, 3, 1};
         putim(w, "MAPS", v, 4, 1, 4, 1, "map", e);
       },
       ' ', "", "E-Expected character data, found integer data",
       {"  Expected character data, found integer data", "   at header 'MAPS'."}},
      {[](std::int32_t w, std::string& e) {
         // The count matches, so the read gets as far as looking up the names, and c9 in second
         // place is the one with no match.
         std::vector<std::string> s = {"c1", "c9", "c1", "c1"};
         putcv(w, "MAPS", StrArrayIn{s, 12}, 4, 1, 4, 12, "map", e);
       },
       ' ', "", "E-Element not in codomain",
       {"  %% The element 'c9' is not in the codomain of", "      the set mapping 'MAP'."}},
      {[](std::int32_t w, std::string& e) {
         // One string is the right amount for a single element. The fault lies in d9, which is not
         // a domain name, and the mapping's title shows the element in quotes.
         std::vector<std::string> s = {"c1"};
         putcv(w, "MAPS", StrArrayIn{s, 12}, 1, 1, 1, 12, "map", e);
       },
       'e', "d9", "E-Element not in domain of mapping",
       {"  Reading the values of set mapping 'MAP(\"d9\")'",
        "  %% Element \"d9\" is not in the domain \"DOM\" of this mapping."}},
  };
  for (const auto& c : cases) {
    data_file(1, c.write);
    std::vector<std::int32_t> values(4, 0);
    start();
    std::string e;
    read(values, e, c.sstp0, c.element);
    const auto lines = stop();
    EXPECT_EQ(e, c.error);
    // Each message is its own line (as the terminal shows it, after the carriage-control blank).
    for (const auto& l : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l << ::testing::PrintToString(lines);
    // The unit is reused by the next case, which writes and connects a different file.
    close_unit(rdun_);
  }
}

TEST_F(MappingsTest, OneElementStoredAtItsPlace) {
  data_file(1, [](std::int32_t w, std::string& e) {
    std::vector<std::string> s = {"C3"};
    putcv(w, "MAPS", StrArrayIn{s, 12}, 1, 1, 1, 12, "map", e);
  });
  std::vector<std::int32_t> values(4, 0);
  std::string e;
  read(values, e, 'e', "D3");
  ASSERT_EQ(e, "");
  // D3 is matched to the third domain element whatever its case, and C3 to codomain position 3.
  // The other places keep the zeros they started with, so a one-element read must not touch them.
  EXPECT_EQ(values, (std::vector<std::int32_t>{0, 0, 3, 0}));
}

TEST_F(MappingsTest, ReadsOverSubsets) {
  // Subset 1 maps its two elements to d2 and d4 of the domain; subset 2 is an intertemporal
  // run starting at the domain's third element.
  dvinc5::SSMPST(1) = 1;
  // SSMPST(1) = 1 says that the map of subset 1 starts at SSMP(1). Its elements are therefore
  // domain places 2 and 4, so c3 and c1 are stored as 3 at place 2 and 1 at place 4, giving 0 3 0
  // 1.
  dvinc6::SSMP(1) = 2;
  dvinc6::SSMP(2) = 4;
  // An intertemporal subset needs only an offset: element k lies at 2 + k, so the two values go to
  // places 3 and 4, giving 0 0 3 1.
  dvinc5::SSIOS(2) = 2;
  data_file(1, [](std::int32_t w, std::string& e) {
    std::vector<std::string> s = {"c3", "c1"};
    putcv(w, "MAPS", StrArrayIn{s, 12}, 2, 1, 2, 12, "map", e);
  });
  struct Case {
    char sstp0;
    std::int32_t subset;
    std::vector<std::int32_t> values;
  } cases[] = {{'n', 1, {0, 3, 0, 1}}, {'i', 2, {0, 0, 3, 1}}};
  for (const auto& c : cases) {
    std::vector<std::int32_t> values(4, 0);
    std::string e;
    // The file is not open on the read unit: the read connects it by its name.
    close_unit(rdun_);
    ovunit("new", rdun_, e);
    // The file name table outlives a single case, so it is allocated only when that has not been
    // done already.
    if (!dvinc5::AFN.allocated()) dvinc5::allfl(1, e);
    dvinc5::AFN(1, 1) = pad("data.har", 512);
    // Zero tells the read that the unit is not connected, which makes it open the name stored in
    // AFN.
    lfnord_ = 0;
    start();
    // The count is now 2, the size of the subset, while the domain still has 4 elements. One
    // subset argument is given, in the first of six slots.
    kgrmpe(1, "MAPS", 2, 3, 4, "MAP", "DOM", "COD", 4, values, 1, dvinc3::MMEL, dvinc3::STEL, 5,
           1, 1, {c.subset, 0, 0, 0, 0, 0}, "SUB", c.sstp0, "", dvinc6::DSSMP, dvinc6::SSMP,
           dvinc5::MMNSS, dvinc5::SSMPST, dvinc5::SSIOS, rdun_, lfnord_, 1, dvinc5::MMNFL,
           dvinc5::AFN, dvinc5::AFS, e);
    const auto lines = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(values, c.values);
    EXPECT_TRUE(has_line(lines, " Reading the values of set mapping 'MAP(SUB)'"));
  }
}

// A text data file holds the mapping as strings; the amount-of-data line must say so.
TEST_F(MappingsTest, TextFileHoldsStrings) {
  // When open is false the test leaves the connection to kgrmpe; the other cases connect the unit
  // beforehand.
  struct Case {
    std::string head;
    std::string error;
    std::vector<std::int32_t> values;
    std::vector<std::string> lines;
    bool open = true;
  } cases[] = {
      {"4 strings length 12 ;", "", {2, 1, 2, 3}, {}},
      {"4 real ;", "E-Read error", {0, 0, 0, 0},
       {"Expected character data but found real data on the file."}},
      {"4 strings length 12 header \"MAPSX\" ;", "E-Read error",
       {0, 0, 0, 0},
       {"  found header name with more than 4 characters."}},
      // Not yet open on the read unit: opened by its name as a text file.
      {"4 strings length 12 ;", "", {2, 1, 2, 3}, {}, false},
  };
  for (const auto& c : cases) {
    {
      // The inner block ends the stream's life, so the text is flushed and the file closed before
      // it is opened for reading. Opening it for output again also discards the text of the
      // previous case.
      std::ofstream o("map.txt");
      o << c.head << "\nc2\nC1\nc2\nc3\n";
    }
    std::string e, iomsg;
    ovunit("new", rdun_, e);
    if (c.open) {
      platform::OpenRequest rq;
      rq.name = "map.txt";
      rq.status = platform::FileStatus::old_file;
      rq.action = platform::FileAction::read;
      ASSERT_EQ(platform::unit_open(rdun_, rq, iomsg), 0) << iomsg;
      // Must agree with the real state of the unit: 1 after the open above, 0 where the read has
      // to connect the file by name.
      lfnord_ = 1;
    } else {
      if (!dvinc5::AFN.allocated()) dvinc5::allfl(1, e);
      dvinc5::AFN(1, 1) = pad("map.txt", 512);
      lfnord_ = 0;
    }
    std::vector<std::int32_t> values(4, 0);
    start();
    kgrmpe(1, "    ", 4, 3, 4, "MAP", "DOM", "COD", 4, values, 1, dvinc3::MMEL, dvinc3::STEL, 5,
           1, 0, {}, "", ' ', "", dvinc6::DSSMP, dvinc6::SSMP, dvinc5::MMNSS, dvinc5::SSMPST,
           dvinc5::SSIOS, rdun_, lfnord_, 1, dvinc5::MMNFL, dvinc5::AFN, dvinc5::AFS, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.head;
    // Both refused heads must leave the values at zero: the wrong data type, and the header name
    // MAPSX with five characters.
    EXPECT_EQ(values, c.values) << c.head;
    for (const auto& l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
    close_unit(rdun_);
  }
}

TEST_F(MappingsTest, RangeAndOntoReports) {
  // Shortens the domain from four elements to three, to match the three-value vectors below.
  dvinc5::SSZ(1) = 3;
  std::string e;
  start();
  // The first value is in range, 4 lies above the codomain size of 3 and 0 below 1. Both bad
  // positions must be reported, so the check may not stop at the first.
  const std::vector<std::int32_t> bad = {1, 4, 0};
  kgchmr(true, "MAP", 1, 2, dvinc5::MMNST, dvinc5::SSZ, 0, bad, 1, 'o', "DOM", "COD",
         dvinc3::MMEL, dvinc3::STEL, 4, e);
  auto lines = stop();
  EXPECT_EQ(e, "E-Set mapping goes out of range");
  EXPECT_TRUE(has_line(lines, "  %% The value 4 in position 2 of set mapping 'MAP'"));
  EXPECT_TRUE(has_line(lines, "  %% The value 0 in position 3 of set mapping 'MAP'"));
  EXPECT_TRUE(has_line(lines, " (This value should be between 1 and 3.)"));

  e.clear();
  start();
  // All values are in range, but 2 never occurs, so the second codomain element c2 is the one left
  // out.
  const std::vector<std::int32_t> notonto = {1, 1, 3};
  kgchmr(true, "MAP", 1, 2, dvinc5::MMNST, dvinc5::SSZ, 0, notonto, 1, 'o', "DOM", "COD",
         dvinc3::MMEL, dvinc3::STEL, 4, e);
  lines = stop();
  // The mapping name appears in the error text padded to 12 characters, hence the run of blanks.
  EXPECT_EQ(e, "E-Mapping MAP          is not onto");
  EXPECT_TRUE(has_line(lines, " %% Set mapping \"MAP\" is not onto since nothing from"));
  EXPECT_TRUE(has_line(lines, "  set \"DOM\" maps onto element \"c2\" of set \"COD\"."));
  // The error text is cleared because the next call must leave it empty: '?' accepts the same
  // mapping that 'o' refuses, and a letter such as 'x' is an error of its own.
  e.clear();
  kgchmr(true, "MAP", 1, 2, dvinc5::MMNST, dvinc5::SSZ, 0, notonto, 1, '?', "DOM", "COD",
         dvinc3::MMEL, dvinc3::STEL, 4, e);
  EXPECT_EQ(e, "");
  kgchmr(true, "MAP", 1, 2, dvinc5::MMNST, dvinc5::SSZ, 0, notonto, 1, 'x', "DOM", "COD",
         dvinc3::MMEL, dvinc3::STEL, 4, e);
  EXPECT_EQ(e, "E-Unexpected ONTOCH: x");
}

}  // namespace
