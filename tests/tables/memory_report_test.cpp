// Memory estimates and the lines of the memory report.
#include "tables_test_support.h"

#include <algorithm>

#include "cmdfile/kgdebg.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "support/release_lane.h"

namespace {

class MemoryReport : public TablesTest {};

// A formula-only run counts the coefficients, the step-solve arrays at size 1 and the levels.
TEST_F(MemoryReport, FormulaOnlyRun) {
  ORVANTA_NEWER_RELEASE_ONLY("its own memory report texts");
  Mem1Inputs in;
  in.nrc = 1000;
  in.nic = 100;
  in.tlval = 2;
  std::string e;
  kgmem1(in, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgmemwf::TMEM1, (100 + 26) * 4 + (1000 + 5 + 8) * 4);
  EXPECT_EQ(kgmemwf::COEFFMEM, 4400.0f);
  Mem2Counts c;
  c.coefs = 10;
  c.sets = 2;
  kgmem2(c, e);
  EXPECT_EQ(kgmemwf::TMEM2, 10 * 96 + 2 * 104 + (10 * 16 + 2 * 8) * 4);
  start();
  kgtmem(TmemInputs{}, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_line(lines, " Total memory currently used for all arrays is approximately 0.01 megabytes."));
  EXPECT_TRUE(has_line(lines, " [Add about 5-10 megabytes for the memory used by the code.]"));
  EXPECT_FALSE(has_line(lines, "MMNZ"));
}

TEST_F(MemoryReport, SimulationWithAndWithoutSharing) {
  ORVANTA_NEWER_RELEASE_ONLY("its own memory report texts");
  Mem1Inputs in;
  in.dosim = in.haseq = in.lhs = true;
  in.nrc = 2e6;
  in.ncol = in.nrow = 1000;
  in.nmco = 10;
  in.tbcol = 1200;
  in.nvar = 1200;
  std::string e;
  kgmem1(in, e);
  kgmem2(Mem2Counts{}, e);
  TmemInputs t;
  t.dosim = true;
  start();
  kgtmem(t, e);
  auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_line(lines, " Total memory currently used for all arrays is approximately"));
  EXPECT_TRUE(has_line(lines, " [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The"));
  kgmemwf::NZSHM = kgmemwf::CSSHM = kgmemwf::USEMSTSOLWK = kgmemwf::USESOL1WK = true;
  t.zs = 5000;
  t.z1s = 4000;
  t.z2s = 3000;
  start();
  kgtmem(t, e);
  lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_line(lines, " Total memory estimate for all arrays is approximately"));
  EXPECT_TRUE(has_line(lines, "MMNZ=5000, MMNZ1=4000 and MMNZ2=3000.]"));
  EXPECT_TRUE(has_line(lines, " [If memory sharing was not being used, this would be approx"));
  // Entered with an error: the detailed lines, and the error text comes back.
  e = "E-Something failed before";
  start();
  kgtmem(t, e);
  lines = stop();
  EXPECT_EQ(e, "E-Something failed before");
  EXPECT_TRUE(has_line(lines, " In megabytes, TmemUseIfShare_RMB ="));
  EXPECT_TRUE(has_line(lines, " [Total size of work files used to share memory is about"));
}

TEST_F(MemoryReport, UnitsAndFigures) {
  kgdebg::DEBG(96) = 1;
  struct Case {
    double coefs;
    std::string text;
  };
  // Each coefficient counts 96 bytes and 16 integers of 4 bytes: 160 bytes.
  for (const Case& c : {Case{999999.0 / 160.0, "KB (kilobytes)"}, Case{1000000.0 / 160.0, "MB (megabytes)"}}) {
    Mem2Counts m;
    m.coefs = c.coefs;
    std::string e;
    start();
    kgmem2(m, e);
    const auto lines = stop();
    EXPECT_TRUE(has_line(lines, c.text)) << c.coefs;
  }
  // The total in two decimals below 10000 megabytes, one from there on.
  for (const auto& [mb, text] : {std::pair{9999.99, "approximately 9999.99 megabytes."},
                                 std::pair{10000.0, "approximately 10000.0 megabytes."}}) {
    kgmemwf::TMEM2 = static_cast<float>(mb * 1048576.0);
    kgmemwf::UNSHAREABLEKGMEM1 = kgmemwf::COEFFMEM = 0;
    std::string e;
    start();
    kgtmem(TmemInputs{}, e);
    const auto lines = stop();
    EXPECT_TRUE(has_line(lines, text)) << text;
  }
}

// The debug-96 reports of both parts: the newer wording, and quilma's older one ("is" for
// "will be", no line about arrays not yet allocated), in either lane.
TEST_F(MemoryReport, DetailedReportsInBothWordings) {
  kgdebg::DEBG(96) = 1;
  const std::string later = "   [Some of the associated arrays may not have been allocated memory at this";
  const struct {
    bool quilma;
    const char* mem1;
    const char* mem2;
  } cases[] = {
      {false, "   arrays (KGMEM1 part) in this program will be",
       "   (the KGMEM2 part) in this program will be approximately 0.16 KB (kilobytes)."},
      {true, "   arrays (KGMEM1 part) in this program is",
       "   (the KGMEM2 part) in this program is approximately 0.16 KB (kilobytes)."},
  };
  for (const auto& c : cases) {
    Mem1Inputs in;
    in.nrc = 1000;
    Mem2Counts m;
    m.coefs = 1;
    std::string e;
    start();
    kgmem1(in, e, c.quilma);
    kgmem2(m, e, c.quilma);
    const auto lines = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.mem1), 1) << c.quilma << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.mem2), 1) << c.quilma << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), later), c.quilma ? 0 : 2) << c.quilma;
    // The model-table part is one message: no blank line between its heading and its amount.
    start();
    kgmem2(m, e, c.quilma);
    const auto mem2 = stop();
    ASSERT_EQ(e, "");
    std::vector<std::string> want = {"  ", "  Memory required for arrays whose size is",
                                     "    determined by the KALTOR file and condensation", c.mem2};
    if (!c.quilma) want.insert(want.end(), {later, "    point.]"});
    EXPECT_EQ(mem2, want) << c.quilma;
  }
}

}  // namespace
