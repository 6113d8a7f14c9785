// Element ranges of SET statements expanded into names, their refusals, and the search for a
// name given twice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../messages/terminal_capture.h"
#include "parser/set_elements.h"
#include "tables/table_alloc.h"
#include "utilities/fixed_text.h"

namespace {

class SetElements : public MessageTest {};

TEST_F(SetElements, RangesAndTheirRefusals) {
  struct Case {
    const char *a, *b;
    std::int64_t room;
    std::vector<std::string> names;
    const char *s1, *line2;
  } cases[] = {
      {"c1", "c10", 100, {"c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10"}, "", ""},
      {"c08", "c12", 100, {"c09", "c10", "c11", "c12"}, "", ""},
      {"c8", "c12", 100, {"c9", "c10", "c11", "c12"}, "", ""},
      {"c01", "c03", 100, {"c02", "c03"}, "", ""},
      {"11", "13", 100, {"12", "13"}, "", ""},  // an all-digit prefix: an empty stem
      {"c1", "c010", 100, {}, " Digits before and after the common stem do not match.",
       "   Expected 'c1 - c10' or 'c01 - c10'"},
      {"c10", "c9", 100, {}, " After the common stem, expected first integer to be less", ""},
      {"c5", "c5", 100, {}, " After the common stem, expected first integer to be less", ""},
      {"c9", "c10", 100, {"c10"}, "", ""},
      {"a1", "b2", 100, {}, " Element names before and after this have no common stem.", ""},
      {"ab", "ab3", 100, {}, " Expected at least one digit after common stem in names", ""},
      {"a1x", "a2x", 100, {}, " Expected digits only after common stem in names", ""},
      // Ranges beyond what a 4-byte count or the element store can take are refused.
      {"c1", "c99999999999", 100, {}, R"( The element range "%t" is too large.)", ""},
      {"c1", "c2000000000", 1000, {}, R"( The element range "%t" is too large.)", ""},
      {"c1", "c6", 4, {}, R"( The element range "%t" is too large.)", ""},
      {"c1", "c5", 4, {"c2", "c3", "c4", "c5"}, "", ""},
  };
  for (const auto& c : cases) {
    ElementRange r;
    std::string e;
    element_range(pad(c.a, 12), static_cast<std::int32_t>(std::string(c.a).size()), c.b,
                  static_cast<std::int32_t>(std::string(c.b).size()), c.room, r, e);
    EXPECT_EQ(e, "");
    std::vector<std::string> want;
    for (const auto& n : c.names) want.push_back(pad(n, 12));
    EXPECT_EQ(r.names, want) << c.a << " - " << c.b;
    EXPECT_EQ(r.error, *c.s1 != '\0') << c.a << " - " << c.b;
    EXPECT_EQ(r.s1, c.s1) << c.a << " - " << c.b;
    EXPECT_EQ(r.line2, c.line2) << c.a << " - " << c.b;
    if (std::string(c.s1).find("too large") != std::string::npos) {
      EXPECT_EQ(r.c1, std::string(c.a) + " - " + c.b);
    }
  }
}

// A range whose names the memory cannot hold is refused before any is made; here the allocation
// gate says how much it can hold.
TEST_F(SetElements, RangesTheMemoryCannotHoldAreTooLarge) {
  struct Case {
    const char* b;
    std::int64_t bytes;  // what the gate lets through
    bool refused;
  } cases[] = {{"c10", 100, true}, {"c10", 1000000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ovtables::set_allocation_gate([&](std::int64_t b) { return b <= c.bytes; });
    ElementRange r;
    std::string e;
    element_range(pad("c1", 12), 2, c.b, 3, 100, r, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(r.error, c.refused);
    EXPECT_EQ(r.s1, c.refused ? R"( The element range "%t" is too large.)" : "");
    EXPECT_EQ(r.names.size(), c.refused ? 0u : 9u);
  }
  ovtables::set_allocation_gate({});
}

TEST_F(SetElements, DuplicatesWhateverFormedTheList) {
  struct Case {
    std::vector<std::string> names;
    std::int32_t found, earlier, later;
  } cases[] = {
      {{"a", "b", "A"}, 1, 1, 3},
      // (a1 - a3 - a5): a1, a2, a3, then a2 to a5 again.
      {{"a1", "a2", "a3", "a2", "a3", "a4", "a5"}, 1, 2, 4},
      {{"c1", "c2", "c3"}, 0, 0, 0},
      {{"x"}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& n : c.names) names.push_back(pad(n, 12));
    std::int32_t found = -1, earlier = -1, later = -1;
    std::string e;
    element_duplicates(names, found, earlier, later, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(found, c.found) << c.names[0];
    EXPECT_EQ(earlier, c.earlier) << c.names[0];
    EXPECT_EQ(later, c.later) << c.names[0];
  }
}

}  // namespace
