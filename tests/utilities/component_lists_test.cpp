/*
 * Checks the routines that handle a choice of components across several items. A choice is held as
 * one count per item plus a shared list, and the list has entries only for items that are chosen
 * in part: a count equal to the size means all and 0 means none. The tests turn this form into
 * characters or flags and back, take its complement, copy and clear it, and search and sum plain
 * arrays. Positions are counted from 1, and each failure is told by its error text.
 */
#include "utilities/component_lists.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"

#include <string>
#include <vector>

#include "messages/status.h"
#include "support/run_state.h"

namespace {

// The constant is there for its initialiser, which sets up the run state before any test of this
// file starts.
const bool run_state = test_support::use_run_state();

using V = std::vector<std::int32_t>;

// Three items: all of item 1 chosen, components 2 and 4 of item 2, none of item 3, the single
// component of item 4.
struct Lists {
  V sizes = {3, 5, 2, 1};
  V counts = {3, 2, 0, 1};
  V list = {2, 4};
};

TEST(ComponentLists, CharacterFormRoundTrip) {
  Lists l;
  std::string buffer(14, '.'), err;
  // Item by item the characters are yyy, nynyn, nn and y, 11 in all. They start at position 2 of
  // the 14, so the dots on either side show that nothing outside the range is written.
  ssltc('y', 'n', l.counts, l.list, l.sizes, 11, 4, 2, 13, 2, buffer, err);
  ASSERT_TRUE(err.empty()) << err;
  EXPECT_EQ(buffer, ".yyynynynnny..");
  V newlist(5, 0);
  std::int32_t newlen = -1;
  ssctl('y', 14, 2, buffer, 4, l.sizes, 4, 0, l.counts, 5, "MMLIST", 0, newlist, newlen, err);
  ASSERT_TRUE(err.empty()) << err;
  EXPECT_EQ(newlen, 2);
  EXPECT_EQ(V(newlist.begin(), newlist.begin() + 2), l.list);

  // keep leaves the other characters alone
  std::string kept(11, '?');
  // Only the chosen components are written in this form; each place that would get an n keeps its
  // question mark.
  ssltc2(1, 'y', 'n', l.counts, l.list, l.sizes, 11, 4, 0, 11, 1, kept, err);
  EXPECT_EQ(kept, "yyy?y?y???y");

  // The count for item 2 says 1 while the characters hold two y's, so the two forms disagree.
  V wrong = {3, 1, 0, 1};
  ssctl('y', 14, 2, buffer, 4, l.sizes, 4, 0, wrong, 5, "MMLIST", 0, newlist, newlen, err);
  EXPECT_EQ(err, "E-Count mismatch");
  err.clear();
  // Room for one list entry is too little for 2 and 4.
  ssctl('y', 14, 2, buffer, 4, l.sizes, 4, 0, l.counts, 1, "MMLIST", 0, newlist, newlen, err);
  EXPECT_EQ(err, "E-Parameter value problem");
  err.clear();
  // Eleven characters do not fit into ten, and the buffer must come back untouched, not partly
  // filled.
  std::string small(10, '.');
  ssltc('y', 'n', l.counts, l.list, l.sizes, 11, 4, 2, 10, 1, small, err);
  EXPECT_TRUE(failed(err));
  EXPECT_EQ(small, std::string(10, '.'));
}

TEST(ComponentLists, ComplementPlacesAndCopies) {
  Lists l;
  V newcounts(4), newlist(10, 0), work(5);
  std::int32_t newlen = 0;
  std::string err;
  // The complement turns counts 3, 2, 0, 1 of sizes 3, 5, 2, 1 into 0, 3, 2, 0. Item 3 is now
  // chosen whole and needs no list entries, so the list holds only 1, 3 and 5 of item 2.
  opptr(4, l.sizes, l.counts, 2, l.list, 10, 10, newcounts, newlen, newlist, work, err);
  ASSERT_TRUE(err.empty()) << err;
  EXPECT_EQ(newcounts, (V{0, 3, 2, 0}));
  EXPECT_EQ(newlen, 3);
  EXPECT_EQ(V(newlist.begin(), newlist.begin() + 3), (V{1, 3, 5}));

  // A repeated entry leaves four components of item 2 unchosen, while its count of 2 out of 5
  // promises three.
  V dup = {2, 2};
  opptr(4, l.sizes, l.counts, 2, dup, 10, 10, newcounts, newlen, newlist, work, err);
  EXPECT_EQ(err, "E-addition check failed");
  err.clear();
  // The new list needs three places and is given two.
  opptr(4, l.sizes, l.counts, 2, l.list, 2, 10, newcounts, newlen, newlist, work, err);
  EXPECT_EQ(err, "E-Parameter value problem");
  err.clear();

  V places(5, 9);
  std::int32_t pos = 0;
  // All three are chosen, so the places are simply 1 to 3; the list is not consumed and pos stays
  // at 0.
  cntpos(3, 3, 0, 0, l.list, pos, places, err);
  EXPECT_EQ(V(places.begin(), places.begin() + 3), (V{1, 2, 3}));
  EXPECT_EQ(pos, 0);
  // Each chosen component gets its rank among the chosen ones: component 2 is first and component
  // 4 second, the others get 0. pos moves on by the two entries used, ready for the next item.
  cntpos(5, 2, 0, 0, l.list, pos, places, err);
  EXPECT_EQ(places, (V{0, 1, 0, 2, 0}));
  EXPECT_EQ(pos, 2);

  V flags(5, 0);
  pos = 0;
  vlset(5, 2, 7, 0, 0, l.list, pos, flags, err);
  EXPECT_EQ(flags, (V{0, 7, 0, 7, 0}));
  EXPECT_EQ(pos, 2);
  // Component 6 does not exist in an item of five.
  V badlist = {6};
  pos = 0;
  vlset(5, 1, 7, 0, 0, badlist, pos, flags, err);
  EXPECT_EQ(err, "E-Position outside the array");
  err.clear();

  V counts2(4), list2(2);
  std::int32_t len2 = 0, chosen = 0;
  eqptr(4, l.counts, 2, 2, l.list, counts2, len2, list2, err);
  EXPECT_EQ(counts2, l.counts);
  EXPECT_EQ(list2, l.list);
  EXPECT_EQ(len2, 2);
  V tooshort(1);
  eqptr(4, l.counts, 2, 2, l.list, counts2, len2, tooshort, err);
  EXPECT_EQ(err, "E-Position outside the array");
  err.clear();
  // One component is left of the whole choice, that of item 4. Its count equals its size of 1, so
  // the list becomes empty.
  mcptr(4, l.sizes, l.counts, counts2, len2, chosen, err);
  EXPECT_EQ(counts2, (V{0, 0, 0, 1}));
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(len2, 0);
  zroptr(4, counts2, len2, list2, err);
  EXPECT_EQ(counts2, (V{0, 0, 0, 0}));
  EXPECT_TRUE(err.empty());
}

TEST(ComponentLists, FlagFormOfTwoLists) {
  const V sizes = {3, 4, 2};
  const V counts1 = {3, 4, 0};
  const V counts2 = {1, 4, 2};
  const V list2 = {2};
  V flags(10, -9), work(4);
  std::int32_t entries = 0, ones = 0;
  std::string err;
  // The flags run over the components chosen in the first list, 3 + 4 + 0 = 7, and are 1 where the
  // second list has them too. Item 1 gives 0, 1, 0 from list2, item 2 gives four ones, and item 3
  // gives nothing because the first list has none of it. That makes 5 ones.
  sbset(3, sizes, counts1, 0, 0, {}, counts2, 0, list2, 10, 4, flags, entries, ones, work, err);
  ASSERT_TRUE(err.empty()) << err;
  EXPECT_EQ(entries, 7);
  EXPECT_EQ(ones, 5);
  EXPECT_EQ(V(flags.begin(), flags.begin() + 7), (V{0, 1, 0, 1, 1, 1, 1}));
  // Room for 6 flags is one short of the 7 entries.
  sbset(3, sizes, counts1, 0, 0, {}, counts2, 0, list2, 6, 4, flags, entries, ones, work, err);
  EXPECT_NE(err.find("120"), std::string::npos) << err;
  err.clear();
  sbset(3, sizes, counts1, 0, 0, {}, counts2, 0, list2, 10, 3, flags, entries, ones, work, err);
  EXPECT_NE(err.find("110"), std::string::npos) << err;
}

TEST(ComponentLists, SearchesAndSums) {
  const V a = {5, 7, 9, 7};
  std::int32_t found = -1, pos = -1, total = 0;
  std::string err;
  iarfd(7, 4, a, 1, 4, found, pos, err);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(pos, 2);
  // The search covers entries 3 and 4, but the position returned counts from the start of the
  // whole array.
  iarfd(7, 4, a, 3, 2, found, pos, err);
  EXPECT_EQ(pos, 4);
  iarfd(7, 4, a, 2, 0, found, pos, err);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(err.empty());
  // A start of 6 with a count of 0 ends at 5, past the 4 entries, so even an empty range is
  // checked against the array.
  iarfd(7, 4, a, 6, 0, found, pos, err);
  EXPECT_EQ(err, "E-END too large");
  err.clear();

  inttot(4, 0, a, total, err);
  EXPECT_EQ(total, 0);
  inttot(4, 3, a, total, err);
  EXPECT_EQ(total, 21);
  EXPECT_TRUE(err.empty());
  inttot(4, -1, a, total, err);
  EXPECT_NE(err.find("110"), std::string::npos);
  err.clear();

  const std::vector<std::string> names = {"COMMOD", "COMM", "comm", "    "};
  struct Case {
    const char* name;
    std::int32_t start, count, found, pos;
  };
  // Upper and lower case and trailing blanks make no difference, but the whole name must match:
  // neither "Com" nor the overlong "COMMODITY" finds anything. A blank name matches the blank
  // entry, and a count of 0 finds nothing.
  for (const Case& c : std::vector<Case>{{"Comm", 1, 4, 1, 2},
                                         {"Comm  ", 3, 2, 1, 3},
                                         {"Com", 1, 4, 0, 0},
                                         {"COMMODITY", 1, 4, 0, 0},
                                         {"", 1, 4, 1, 4},
                                         {"commod", 1, 0, 0, 0}}) {
    std::string e;
    gicfd(c.name, 4, NamesIn{names, 6}, c.start, c.count, found, pos, e);
    EXPECT_TRUE(e.empty()) << e;
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(pos, c.pos) << c.name;
  }
  gicfd("x", 4, NamesIn{names, 6}, 0, 2, found, pos, err);
  EXPECT_NE(err.find("110"), std::string::npos);
  err.clear();
  // Three names from position 3 would end at 5, beyond the 4 there are.
  gicfd("x", 4, NamesIn{names, 6}, 3, 3, found, pos, err);
  EXPECT_NE(err.find("120"), std::string::npos);
}

}  // namespace
