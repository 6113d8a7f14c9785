/*
 * Checks the table that hands out file unit numbers 51 to 290 and keeps a description, a width and
 * flags for each. The table is module state shared by the cases, so those that allocate units
 * first call "begin" to start from an empty one. The unit argument goes in and comes out, as a
 * unit number or as a width depending on the action.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/module_state.h"
#include "utilities/unit_table.h"

namespace {

std::string err;
const bool err_kept = test_support::keep_variable(err, "err");  // blank again for every case

// The description is taken by value because ovuni2 needs a string it can write to. When no unit
// can be had, the result is 0 and the shared err holds the reason.
std::int32_t take(std::string desc = "TXTFIL") {
  std::int32_t u = 0;
  ovuni2("new", u, desc, err);
  return u;
}

}  // namespace

TEST(UnitTable, HandsOutAll240UnitsInOrderThenRefuses) {
  std::int32_t u = 0;
  ovunit("begin", u, err);
  for (std::int32_t expected = 51; expected <= 290; ++expected) {
    ASSERT_EQ(take(), expected);
    ASSERT_EQ(err, "");
  }
  std::int32_t extra = -7;
  std::string d = "EXTRA";
  ovuni2("new", extra, d, err);
  EXPECT_EQ(err, "E - No unit numbers left");
  // A refused request leaves the caller's unit number as it was.
  EXPECT_EQ(extra, -7);
}

TEST(UnitTable, GivesBackAndReusesTheLowestFreeUnit) {
  std::int32_t u = 0;
  ovunit("begin", u, err);
  for (int i = 0; i < 10; ++i) take();
  u = 55;
  ovunit("end   ", u, err);  // trailing blanks of the action do not matter
  ASSERT_EQ(err, "");
  EXPECT_EQ(take(), 55);
  // Units 51 to 60 were handed out and 55 came back, was reused, and so the next free one is 61.
  EXPECT_EQ(take(), 61);
}

TEST(UnitTable, StoresSixCharacterDescriptions) {
  std::int32_t u = 0;
  ovunit("begin", u, err);
  const std::int32_t a = take("ABCDEFGH"), b = take("XY");
  // Six characters are stored, but reading them fills the caller's field: ten are padded, three
  // are cut, and an empty string grows to six.
  std::string desc(10, '*');
  std::int32_t q = a;
  ovuni2("desc", q, desc, err);
  EXPECT_EQ(desc, "ABCDEF    ");
  q = b;
  desc.assign(3, '*');
  ovuni2("desc", q, desc, err);
  EXPECT_EQ(desc, "XY ");
  std::int32_t c = 0;
  ovunit("new", c, err);
  desc.clear();
  ovuni2("desc", c, desc, err);
  EXPECT_EQ(desc, "      ");
}

TEST(UnitTable, WidthActions) {
  std::int32_t u = 0;
  ovunit("begin", u, err);
  const std::int32_t a = take();
  std::int32_t q = a;
  ovunit("width", q, err);
  EXPECT_EQ(q, 80);
  // The "width" action has overwritten q with the width, so the unit number must be put back
  // before the next call.
  q = a;
  ovunit("w2000", q, err);
  q = a;
  ovunit("width", q, err);
  // A requested width of 2000 is held as 999, the upper limit.
  EXPECT_EQ(q, 999);
  q = a;
  ovunit("w132", q, err);
  q = a;
  ovunit("width", q, err);
  EXPECT_EQ(q, 132);
  EXPECT_EQ(err, "");
  q = a;
  ovunit("w?", q, err);
  EXPECT_EQ(err, "E - bad OVUNIT action (w?)");
}

TEST(UnitTable, RefusesUnitsOutsideTheTableAndUnknownActions) {
  struct Case {
    const char* action;
    std::int32_t unit;
    const char* expected;
  };
  // Units 50 and 291 lie just outside the table. Unit 60 lies inside but is free, and ending it is
  // no error.
  const Case cases[] = {
      {"end", 50, "E - LUNIT does not exist"},
      {"end", 291, "E - LUNIT does not exist"},
      {"end", 60, ""},  // a free unit of the table stays free
      {"close", 60, "E - Unexpected Action - close"},
  };
  for (const auto& c : cases) {
    std::int32_t u = 0;
    std::string e;
    ovunit("begin", u, e);
    u = c.unit;
    ovunit(c.action, u, e);
    EXPECT_EQ(e, c.expected) << c.action << " " << c.unit;
  }
  EXPECT_EQ(take(), 51);  // unit 60 was not handed out by "end"
}

TEST(UnitTable, TemporaryCopyFlag) {
  std::int32_t u = 0;
  ovunit("begin", u, err);
  const std::int32_t a = take();
  std::string flag(4, '*');
  std::int32_t q = a;
  ovuni2("tempc?", q, flag, err);
  EXPECT_EQ(flag, "n   ");
  ovuni2("tempcopy", q, flag, err);
  ovuni2("tempc?", q, flag, err);
  EXPECT_EQ(flag, "y   ");
  EXPECT_EQ(err, "");
  // Given back, the flag is "?" again, which "tempc?" does not accept.
  ovuni2("end", q, flag, err);
  ovuni2("tempc?", q, flag, err);
  EXPECT_EQ(err, R"(E-Unexpected value "?" in IsTempCopyOpen array)");
}

TEST(UnitTable, ShortFormRefusesDescriptionActions) {
  for (const char* action : {"desc", "tempcopy", "nottempc", "tempc?"}) {
    // The actions that pass text need the description argument of ovuni2, which ovunit does not
    // have, so it names the action in its refusal.
    std::int32_t u = 51;
    std::string e;
    ovunit(action, u, e);
    EXPECT_EQ(e, std::string("E-Unexpected ACTION:") + action);
  }
}

TEST(UnitTable, HeaderArrayFlagAndConnection) {
  std::int32_t u = 0;
  ovunit("begin", u, err);
  const std::int32_t a = take();
  ovbas1::setovishafile(a, 1, err);
  // The flag array starts at unit 51, hence the offset. Ending the unit clears the flag, and a
  // unit that is no longer allocated cannot have it set again.
  EXPECT_EQ(ovbas1::ovishafile[static_cast<std::size_t>(a - 51)], 1);
  std::int32_t q = a;
  ovunit("end", q, err);
  EXPECT_EQ(ovbas1::ovishafile[static_cast<std::size_t>(a - 51)], 0);
  ovbas1::setovishafile(a, 1, err);
  EXPECT_EQ(err, "E-Unit not allocated");

  std::int32_t connected = 5;
  std::string e;
  ovflatun(a, 0, "internal", connected, e);
  EXPECT_EQ(connected, 0);
  EXPECT_EQ(e, "");
  ovflatun(a, 1, "internal", connected, e);
  EXPECT_EQ(e, "E-No file connected to unit");
}
