/*
 * Checks the texts by which the library identifies itself and its surroundings: release, compiler,
 * operating system and thread count. Results come back in caller-sized strings, so the tests vary
 * the length to see padding, cutting and refusal.
 */
#include <string>

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "support/release_lane.h"

namespace {
const std::string release = "<ORVANTA Release 11.4.003   December 2026>";
}

TEST(Release, TextAndInteger) {
  ORVANTA_NEWER_RELEASE_ONLY("its own release text and integer");
  std::string e, t70(70, ' '), t10(10, ' ');
  relinf(t70, e);
  EXPECT_EQ(t70, release + std::string(70 - release.size(), ' '));
  // The integer is the release number without its dots: 11.4.003 gives 114003.
  EXPECT_EQ(ovruni(14), 114003);
  relinf(t10, e);
  // A short field cuts the release text without an error, unlike the compiler name below.
  EXPECT_EQ(t10, release.substr(0, 10));
  EXPECT_EQ(e, "");
}

TEST_F(MessageTest, CompilerNameAndCode) {
  // The build's own compiler: the 32-bit lane reports GF32.
  const bool b32 = sizeof(void*) == 4;
  std::string e;
  ovscmp(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ovrun::OVRCON.substr(26, 2), b32 ? "G3" : "G6");
  std::string six(6, ' ');
  ovccmp(six, e);
  EXPECT_EQ(six, b32 ? "GF32  " : "GF64  ");
  EXPECT_EQ(e, "");
  std::string five(5, ' ');
  start();
  ovccmp(five, e);
  stop();
  // Five characters are refused even though the name itself has only four: the field must hold
  // six.
  EXPECT_EQ(e, "E-CMPILE not long enough");
  // With a fatal error already pending the name is still given, cut to the field.
  std::string pending = "E-Earlier failure";
  five = std::string(5, ' ');
  ovccmp(five, pending);
  EXPECT_EQ(five, b32 ? "GF32 " : "GF64 ");
  EXPECT_EQ(pending, "E-Earlier failure");
}

TEST_F(MessageTest, OperatingSystemAndThreadLines) {
  std::string e;
  start();
  oveopsys(e);
  ov_echo_omp_info(e);
  const auto out = stop();
  EXPECT_EQ(e, "");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find("Operating system is Unix"), std::string::npos);
  EXPECT_NE(out[1].find("OPENMP number of threads: "), std::string::npos);
}
