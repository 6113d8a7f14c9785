// The Closure Information and Set/Variable Information files as golden text; the model tables
// are left as they were.
#include "support/table_values.h"
#include "closure/information_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "messages/terminal_capture.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"

namespace {

using test_support::fill;

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class InformationFileTest : public MessageTest {
 protected:
  std::string e;
  void SetUp() override {
    MessageTest::SetUp();
    ovsefo(0, e);
    ovseci(0, e);
    ovseha("off", e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    using namespace dvinc5;
    NUMST = 3;
    fill(STNM, {std::string("REG"), std::string("COM"), std::string("UNK")});
    // The negative size of UNK is written to the file as -1, not as -3.
    fill(SSZ, {2, 5, -3});
    fill(STELST, {std::string("k"), std::string("n"), std::string("n")});
    fill(STLB, {std::string("Regions"), std::string(""), std::string("Unknown")});
    // The elements of REG are at places 1 and 2 of STEL. Only REG has its elements written to the
    // file, the other two sets having n in STELST.
    fill(ELAD, {1, 3, 3});
    fill(dvinc3::STEL, {std::string("north"), std::string("south")});
    NUMSS = 1;
    // Set 1, REG, is a subset of set 2, COM, which gives the line "1 1 2" under #SUBSETS.
    fill(SSLTSN, {1});
    fill(SSBGSN, {2});
    // The four exogenous components of p. The file gives them as first and last numbers of runs, 3
    // to 5 and 9 to 9, ended by a pair of zeros.
    fill(EXLST, {3, 4, 5, 9});
    using namespace dvinc1;
    NUMVC = 4;
    fill(VCNAM, {std::string("p"), std::string("q"), std::string("r"), std::string("t")});
    fill(VCSTAT, {std::string("c"), std::string("b"), std::string("B"), std::string("c")});
    fill(NCP, {10, 2, 1, 1});
    fill(VCNIND, {2, 1, 0, 0});
    // p has two arguments and takes the entries 1 and 2; q takes the third. DVCSTN is the number
    // of entries.
    fill(VCSTN, {1, 2, 1});
    DVCSTN = 3;
    DBVCSN = 3;
    fill(VCLB, {std::string("prices"), std::string("quantities"), std::string("rate"),
                std::string("tax")});
    fill(VCTP, {std::string("p"), std::string("c"), std::string("c"), std::string("c")});
    fill(BVCTP, {std::string("p"), std::string("c"), std::string("c")});
    // Counted by condensed variable, so the second entry belongs to t and not to q. p has 4 of 10
    // exogenous and is marked x, while t has 1 of 1 and is marked X.
    fill(EXCMP, {4, 1});
  }
  // Writes the whole file in two steps on one unit: kgwcli opens it and vncsvi continues on it,
  // unless the first step failed.
  std::vector<std::string> write(const char* action) {
    std::int32_t u = 0;
    start();
    kgwcli(action, 0, "info.txt", u, e);
    if (!failed(e)) vncsvi("svi", u, e);
    stop();
    std::string iomsg;
    // The unit is closed before the file is read back, so that buffered output has reached it.
    platform::unit_close(u, false, iomsg);
    return split_lines(read_bytes("info.txt"));
  }
};

TEST_F(InformationFileTest, ClosureInformationFile) {
  const auto lines = write("cli");
  ASSERT_EQ(e, "");
  const std::vector<std::string> expect = {
      "#SETS",
      "    3",
      "    1 REG              2  kRegions",
      "north       ",
      "south       ",
      "    2 COM              5  n",
      "    3 UNK             -1  nUnknown",
      "#VARIABLES",
      "         3",
      "    1 p" + sp(23) + "10" + sp(5) + "2 xprices",
      "    1    2",
      "        4",
      "        3        5",
      "        9        9",
      "        0        0",
      "    2 q" + sp(24) + "2" + sp(5) + "1 Nquantities",
      "    1",
      "    3 t" + sp(24) + "1" + sp(5) + "0 Xtax",
      "#VCSTAT",
      "cbc",
      "#VCTP",
      "pcc",
      "#SUBSETS",
      "     1",
      "     1     1     2",
      "#NCVARIABLES",
      "    1",
      "    3 r" + sp(24) + "1" + sp(5) + "0 srate",
  };
  EXPECT_EQ(lines, expect);
  // The model's labels and statuses are as they were.
  EXPECT_EQ(dvinc1::VCLB(2), "quantities");
  // r is left out of the main list and t takes its number 3 there, but the model's own tables must
  // still hold r with status B.
  EXPECT_EQ(dvinc1::VCSTAT(3), "B");
}

TEST_F(InformationFileTest, SetVariableInformationFileAndFailure) {
  const auto lines = write("svi");
  ASSERT_EQ(e, "");
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[9], "    1 p" + sp(23) + "10" + sp(5) + "2 ?prices");
  // With this action the set numbers of p are followed directly by q: no list of exogenous
  // components is written, and the mark before a label is a question mark.
  EXPECT_EQ(lines[10], "    1    2");
  EXPECT_EQ(lines[11], "    2 q" + sp(24) + "2" + sp(5) + "1 ?quantities");
  // A file that cannot be made: the tables are untouched as well.
  std::int32_t u = 0;
  start();
  kgwcli("cli", 0, "no/such/dir/info.txt", u, e);
  stop();
  EXPECT_EQ(e, "E-Unable to open Closure Info file");
  EXPECT_EQ(dvinc1::VCLB(3), "rate");
  EXPECT_EQ(dvinc1::VCSTAT(2), "b");
  e.clear();
  // An unknown action is refused with its own text in the message; e is cleared first, so the
  // error found is from this call.
  kgwcli("xyz", 0, "info.txt", u, e);
  EXPECT_EQ(e, "E-Unexpected ACTION xyz");
}

}  // namespace
