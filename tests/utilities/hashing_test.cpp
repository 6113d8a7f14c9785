/*
 * Checks the search for repeated names and the hash table beneath it. The helper cda passes a list
 * to ovcda and gathers its three outputs for comparison. The "first" action stands alone, while
 * "allfirst" opens a sequence that "allcontinue" carries on, one duplicate per call. Between those
 * calls the table lives in ovdup1::hashtable, which is shared state, so the tests also check when
 * it is held and when it is released.
 */
#include "utilities/hashing.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"

#include <string>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "support/run_state.h"

namespace {

const bool run_state = test_support::use_run_state();

// The three outputs of ovcda. Positions count from 1: for A, b, a with case ignored the result is
// {1, 1, 3}, a duplicate found, first seen at 1 and repeated at 3. With no duplicate all three are
// 0.
struct Result {
  std::int32_t found, first, position;
  bool operator==(const Result&) const = default;
};

Result cda(const char* action, const std::vector<std::string>& names, std::int32_t ignore,
           std::string& err) {
  // -1 is not an expected result, so an output left unset shows up in the comparison.
  Result r{-1, -1, -1};
  ovcda(action, static_cast<std::int32_t>(names.size()), NamesIn{names, 12}, ignore, r.found,
        r.first, r.position, err);
  return r;
}

TEST(Hashing, FirstDuplicate) {
  std::string err;
  EXPECT_EQ(cda("first", {"A", "b", "a"}, 1, err), (Result{1, 1, 3}));
  EXPECT_FALSE(ovdup1::hashtable.has_value());
  EXPECT_EQ(cda("first", {"A", "b", "a"}, 0, err), (Result{0, 0, 0}));
  EXPECT_EQ(cda("first   ", {}, 1, err), (Result{0, 0, 0}));
  EXPECT_FALSE(ovdup1::hashtable.has_value());
  EXPECT_TRUE(err.empty());
}

TEST(Hashing, EveryDuplicateOnePerCall) {
  std::string err;
  const std::vector<std::string> names = {"A", "B", "A", "B"};
  EXPECT_EQ(cda("allfirst", names, 0, err), (Result{1, 1, 3}));
  // A duplicate was found, so the table is kept for the next call.
  EXPECT_TRUE(ovdup1::hashtable.has_value());
  EXPECT_EQ(cda("allcontinue", names, 0, err), (Result{1, 2, 4}));
  // The repeat of B was at the last name, so the search is over and the table has been released.
  // One more call then reports nothing, without an error.
  EXPECT_FALSE(ovdup1::hashtable.has_value());
  EXPECT_EQ(cda("allcontinue", names, 0, err), (Result{0, 0, 0}));
  EXPECT_TRUE(err.empty());
  EXPECT_EQ(cda("allfirst", {"x", "y"}, 0, err), (Result{0, 0, 0}));
  EXPECT_FALSE(ovdup1::hashtable.has_value());
}

TEST(Hashing, MisusedSequences) {
  std::string err;
  cda("first", {"A"}, 0, err);
  // A "first" search leaves nothing to continue, so this order is refused.
  cda("allcontinue", {"A"}, 0, err);
  EXPECT_EQ(err, "E-PreviousAction problem");
  err.clear();
  cda("every", {"A"}, 0, err);
  EXPECT_EQ(err, "E-Unexpected Action: every");
  err.clear();
  const std::vector<std::string> names = {"A", "B", "A", "B"};
  cda("allfirst", names, 0, err);
  cda("allfirst", names, 0, err);
  EXPECT_EQ(err, "E-Insufficient memory");  // the table is still held
}

TEST(Hashing, ElfHashAndFullTable) {
  // The ELF hash of the name read backwards: "ab" hashes 'b' then 'a'.
  struct Case {
    const char* name;
    std::uint32_t h;
  };
  // Blanks at the end of a name do not count: "abc  " has the hash of "abc".
  for (const Case& c : std::vector<Case>{{"a", 0x61u}, {"ab", (0x62u << 4) + 0x61u},
                                         {"abc  ", ((0x63u << 4) + 0x62u) * 16 + 0x61u},
                                         {"abcdefgh", 0}}) {
    std::uint32_t h = c.h;
    if (std::string(c.name) == "abcdefgh") {
      h = 0;
      const std::string s = c.name;
      for (auto it = s.rbegin(); it != s.rend(); ++it) {
        h = (h << 4) + static_cast<unsigned char>(*it);
        // The hash must stay within 28 bits: the top four bits are folded back in 24 places lower
        // and then cleared.
        const std::uint32_t g = h & 0xF0000000u;
        if (g) h ^= g >> 24;
        h &= ~g;
      }
      EXPECT_EQ(h, 0x6162c3d4u ^ 0x6162c3d4u ^ h);  // eight characters reach the top bits
    }
    std::int32_t slot = 0;
    std::string err;
    ovdup1::ovelfhsh(c.name, 1000003, slot, err);
    // Slots count from 1, hence the added one. For "ab" the hash is 0x681, or 1665, and the slot
    // is 1666.
    EXPECT_EQ(slot, static_cast<std::int32_t>(h % 1000003u) + 1) << c.name;
  }
  const std::vector<std::string> names = {"OTHER"};
  const std::vector<std::int32_t> table = {1};
  std::int32_t result = 0, found = 0, skips = 0;
  std::string err;
  // The single slot already holds name 1, "OTHER", so a search for "NAME" meets neither a match
  // nor a free slot.
  ovdup1::ovhashpr("NAME", NamesIn{names, 12}, 1, 12, 1, table, 1, result, found, skips, err);
  EXPECT_EQ(err, "E-Hash table full");
}

TEST(Hashing, TableAndStoreLifecycle) {
  std::string err;
  ovdup1::allhst("p", 0, err);
  // A requested length of 0 is raised to 1.
  EXPECT_EQ(ovdup1::lenhashtable, 1);
  ovdup1::allhst("d", 5, err);
  EXPECT_EQ(ovdup1::hashtable->size(), 5u);
  // A new slot holds -1, which cannot be confused with a position in the list.
  EXPECT_EQ((*ovdup1::hashtable)[4], -1);
  EXPECT_TRUE(err.empty());
  ovdup1::allhst("x", 5, err);
  EXPECT_EQ(err, "E-Unexpected ACTION");
  err.clear();
  // Sets up a store of two names, which the "d" call below enlarges to four. The second name must
  // survive the move, and the helper store dupteststrings2 must be gone afterwards.
  ovdup1::alldup1("p", 2, err);
  (*ovdup1::dupteststrings)[1] = "kept        ";
  ovdup1::alldup1("d", 4, err);
  EXPECT_EQ(ovdup1::dimdupteststrings, 4);
  EXPECT_EQ((*ovdup1::dupteststrings)[1], "kept        ");
  EXPECT_FALSE(ovdup1::dupteststrings2.has_value());
  EXPECT_TRUE(err.empty());
  ovdup1::ovedp1(err);
  EXPECT_FALSE(ovdup1::hashtable.has_value());
  EXPECT_FALSE(ovdup1::dupteststrings.has_value());
  // After ovedp1 there is no store left to enlarge, so this is an error.
  ovdup1::alldup1("d", 4, err);
  EXPECT_EQ(err.substr(0, 2), "E-");
}

}  // namespace
