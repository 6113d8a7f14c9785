/*
 * Checks a growable list of text entries held in fixed 50-character fields and numbered from 1. A
 * list goes through creation, edits and destruction, and the number of slots it holds is separate
 * from the number of entries in use. Use outside that order or outside the bounds ends the
 * process, apart from asking the size or destroying a list that is not in use.
 */
#include "utilities/string_lists.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <string>

namespace {

const bool run_state = test_support::use_run_state();

using namespace ov_list_str;

// Needs s of at most 50 characters: for a longer one the unsigned subtraction wraps and the string
// constructor throws.
std::string padded(const std::string& s) { return s + std::string(50 - s.size(), ' '); }

TEST(StringLists, GrowsByDoublingAndKeepsOrder) {
  list_str l = create_list_str();
  EXPECT_EQ(l.name, "UKNOWN    ");
  for (int i = 1; i <= 20; ++i) list_str_append(l, "item" + std::to_string(i));
  // Slots against entries: 20 entries fill 20 slots, the 21st doubles them to 40, and clearing
  // sets the count to 0 but keeps the 40.
  EXPECT_EQ(l.entries->size(), 20u);
  list_str_append(l, "item21");
  EXPECT_EQ(l.entries->size(), 40u);
  ASSERT_EQ(list_str_size(l), 21);
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(list_str_get(l, i), padded("item" + std::to_string(i)));
  list_str_clear(l);
  EXPECT_EQ(list_str_size(l), 0);
  EXPECT_EQ(l.entries->size(), 40u);
  list_str_destroy(l);
}

TEST(StringLists, EditingOperations) {
  list_str l = create_list_str(2, "sslist");
  EXPECT_EQ(l.name, "sslist    ");
  list_str_append(l, std::string(60, 'x'));
  EXPECT_EQ(list_str_get(l, 1), std::string(50, 'x'));
  list_str_set(l, "abc", 1);
  EXPECT_EQ(list_str_get(l, 1), padded("abc"));
  // From here the list runs: first, abc; then first, abc, last; then first, mid, abc, last.
  // Deleting entry 1 leaves mid, abc, last, which the pops return from the end.
  list_str_insert(l, "first", 1);
  list_str_insert(l, "last", 3);  // count + 1 works like append
  list_str_insert(l, "mid", 2);
  ASSERT_EQ(list_str_size(l), 4);
  EXPECT_EQ(list_str_get(l, 2), padded("mid"));
  list_str_delete(l, 1);
  EXPECT_EQ(list_str_get(l, 1), padded("mid"));
  EXPECT_EQ(list_str_top(l), padded("last"));
  EXPECT_EQ(list_str_pop(l), padded("last"));
  EXPECT_EQ(list_str_pop(l), padded("abc"));
  EXPECT_EQ(list_str_pop(l), padded("mid"));
  // Popping an empty list gives a blank field and leaves the size at 0 rather than ending the
  // process.
  EXPECT_EQ(list_str_pop(l), std::string(50, ' '));
  EXPECT_EQ(list_str_top(l), std::string(50, ' '));
  EXPECT_EQ(list_str_size(l), 0);
}

TEST(StringLists, JoinDropsBlanksAroundFields) {
  list_str l = create_list_str();
  list_str_append(l, "  a");
  list_str_append(l, "b");
  list_str_append(l, " ");
  // Leading blanks of "  a" go, and the blank third entry adds nothing although the separator
  // before it stays. The result is cut or padded to the given width, so width 6 ends in two
  // blanks.
  EXPECT_EQ(join_list_str(l, 4, ','), "a,b,");
  EXPECT_EQ(join_list_str(l, 6, ';'), "a;b;  ");
}

TEST(StringLists, MisuseEndsTheProcessWithStatusFour) {
  // EXPECT_EXIT runs the block in a child process, so the exit does not end the test program; the
  // text is matched against the child's standard error.
  EXPECT_EXIT(
      {
        list_str l;
        list_str_get(l, 1);
      },
      testing::ExitedWithCode(4), "list is not initialized");
  list_str never;
  EXPECT_EQ(list_str_size(never), -1);
  EXPECT_EXIT(
      {
        list_str l = create_list_str();
        list_str_insert(l, "x", 2);
      },
      testing::ExitedWithCode(4), "entry out of bounds");
  EXPECT_EXIT(
      {
        list_str l = create_list_str();
        list_str_append(l, "x");
        list_str_get(l, 2);
      },
      testing::ExitedWithCode(4), "list_get out of bounds");
  // Joining an empty list fails with the bounds message of list_str_get, not with a blank result.
  EXPECT_EXIT(
      {
        list_str l = create_list_str();
        join_list_str(l, 1, ',');
      },
      testing::ExitedWithCode(4), "list_get out of bounds");
  EXPECT_EXIT(
      {
        list_str l = create_list_str();
        list_str_set(l, "x", 1);
      },
      testing::ExitedWithCode(4), "xxx entry out of bounds");
  EXPECT_EXIT(
      {
        list_str l = create_list_str();
        list_str_delete(l, 1);
      },
      testing::ExitedWithCode(4), "entry out of bounds");
  EXPECT_EXIT(
      {
        list_str l = create_list_str();
        list_str_destroy(l);
        list_str_append(l, "x");
      },
      testing::ExitedWithCode(4), "list is not initialized");
}

TEST(StringLists, DestroyingAListNotInUseWarns) {
  list_str l;
  testing::internal::CaptureStdout();
  list_str_destroy(l);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " WARNING: list is not in use check code for destructor\n");
}

}  // namespace
