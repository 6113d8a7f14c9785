/*
 * Checks manreftt with old style text, which is written as one line after two blanks, or refused
 * as an internal error when it is too long.
 */
#include <gtest/gtest.h>

#include <string>

#include "manual/manref.h"
#include "messages/terminal_capture.h"

namespace {

class ManualReference : public MessageTest {};

TEST_F(ManualReference, OldStyleTextIsWrittenAfterTwoBlanks) {
  std::string e;
  start();
  ovmanref::manreftt("ovd3.4.4", "[See section 4.4 of OVD-3.]", e);
  auto out = stop();
  EXPECT_EQ(e, "");
  ASSERT_EQ(out.size(), 1u);
  // The terminal writer's own blank, then the reference's two.
  EXPECT_EQ(out[0], "   [See section 4.4 of OVD-3.]");
}

TEST_F(ManualReference, OldStyleTextOverSeventyNineCharactersIsAnInternalError) {
  std::string e;
  start();
  // 80 characters is one over the limit, so this tests the bound itself.
  ovmanref::manreftt("ovd3.4.4", std::string(80, 'x'), e);
  stop();
  EXPECT_EQ(e, "E-Old manual reference string too long");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

}  // namespace
