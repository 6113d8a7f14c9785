// Component lists on result files: the encoding read back from the bytes, both write types,
// and the checks of the reader.
#include "results_test_support.h"

#include "results/component_lists_writing.h"

namespace {

class ComponentLists : public ResultsTest {};

// Three variables of 3, 3 and 4 components: all of the first, components 1 and 3 of the second,
// none of the fourth.
const std::vector<std::int32_t> kNcp = {3, 3, 4};
const std::vector<std::int32_t> kCounts = {3, 2, 0};
const std::vector<std::int32_t> kList = {1, 3};

TEST_F(ComponentLists, EncodingAsWrittenAndReadInBothForms) {
  for (std::string wt : {"ha", "4b"}) {
    SCOPED_TRACE(wt);
    const std::string name = "l" + wt + ".bin";
    std::int32_t u = open_binary(name, true, wt == "ha");
    std::string e;
    if (wt == "ha") ovflwt("wr", u, wt, e);
    wrptr(u, "OREX", wt, "Exogenous components", 3, 3, kCounts, 2, 5, kList, e);
    ASSERT_EQ(e, "");
    close_unit(u);
    if (wt == "ha") {
      LayoutReader r(name);
      ASSERT_EQ(r.headers(), (std::vector<std::string>{"XXWT", "OREX", "OREL"}));
      EXPECT_EQ(r.find("OREX")->ints, kCounts);
      EXPECT_EQ(r.find("OREX")->longname, pad("Exogenous components", 70));
      EXPECT_EQ(r.find("OREL")->ints, kList);
      EXPECT_EQ(r.find("OREL")->longname, pad("LIST for Exogenous components", 70));
      EXPECT_EQ(r.find("OREL")->type, "2I");
    }
    u = open_binary(name, false, wt == "ha");
    std::vector<std::int32_t> counts(3, -1), list(5, -1);
    std::int32_t len = -1;
    rptrd(u, "OREX", true, wt, 3, kNcp, counts, len, 5, "MMLIST", list, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(counts, kCounts);
    ASSERT_EQ(len, 2);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 3);
    close_unit(u);
  }
}

TEST_F(ComponentLists, AListHeaderEqualToTheCountsHeaderIsRefused) {
  std::int32_t u = open_binary("x.bin", true);
  std::string e;
  wrptr(u, "OREL", "ha", "x", 3, 3, kCounts, 2, 5, kList, e);
  EXPECT_EQ(e, "E-Headers must not agree");
}

// Lists written as raw header arrays, as a damaged or foreign file might hold them.
struct BadList {
  const char* what;
  std::vector<std::int32_t> counts, list;
  std::string expect;  // start of the error text, or the warning
};

TEST_F(ComponentLists, ReaderChecksTable) {
  const std::vector<BadList> cases = {
      {"out of order", {0, 2, 0}, {3, 2}, "W-Components not in increasing order"},
      {"duplicate", {0, 2, 0}, {2, 2}, "E-Duplicate components in list"},
      {"duplicate apart", {0, 0, 3}, {1, 3, 1}, "E-Duplicate components in list"},
      {"count above components", {4, 0, 0}, {}, "E--TYPE: 2  POSITION: 220"},
      {"entry above components", {0, 1, 0}, {4}, "E--TYPE: 2  POSITION: 240"},
      {"list longer than counts", {0, 1, 0}, {2, 3}, "E--TYPE: 4  POSITION: 240"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string(c.what) + ".bin";
    std::int32_t u = open_binary(name, true);
    std::string e, wt = "ha";
    ovflwt("wr", u, wt, e);
    std::vector<std::int32_t> l = c.list;
    if (l.empty()) l.push_back(0);
    putim(u, "OREX", c.counts, 3, 1, 3, 1, "c", e);
    putim(u, "OREL", l, static_cast<std::int32_t>(l.size()), 1, static_cast<std::int32_t>(c.list.size()), 1, "l", e);
    ASSERT_EQ(e, "");
    reopen(u, name);
    std::vector<std::int32_t> counts(3), list(5);
    std::int32_t len = 0;
    start();
    rptrd(u, "OREX", false, "  ", 3, kNcp, counts, len, 5, "MMLIST", list, e);
    const auto lines = stop();
    EXPECT_EQ(e.substr(0, c.expect.size()), c.expect);
    if (c.expect[0] == 'W') {
      // The list comes back as read, with the lines of the warning.
      EXPECT_EQ(len, 2);
      EXPECT_EQ(list[0], 3);
      EXPECT_EQ(list[1], 2);
      std::int32_t nw = 0;
      ovwrn("hm", nw);
      EXPECT_EQ(nw, 1);
      bool seen = false;
      for (const auto& ln : lines) seen = seen || ln.find("N3= 3 and N4= 2") != std::string::npos;
      EXPECT_TRUE(seen);
    }
    close_unit(u);
  }
}

}  // namespace
