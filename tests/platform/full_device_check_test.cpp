// The check that the write-failure tests make before writing to the full device: a character
// device passes; a regular file or a missing name in its place fails, with the reason.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/full_device.h"

TEST(FullDeviceCheck, OnlyACharacterDevicePasses) {
  const std::string dir = ::testing::TempDir();
  const std::string regular = dir + "/full_device_check_regular";
  std::ofstream(regular) << "takes every write";
  struct Case {
    std::string path;
    bool passes;
    std::string reason;
  };
  const Case cases[] = {
      {"/dev/null", true, ""},  // only looked at, never written
      {regular, false, regular + " is not a character device (a regular file), so writes to it do not fail for want of room"},
      {dir + "/full_device_check_missing", false,
       dir + "/full_device_check_missing does not exist, so writes to it cannot fail for want of room"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ::testing::AssertionResult r = test_support::is_character_device(c.path);
    EXPECT_EQ(static_cast<bool>(r), c.passes);
    EXPECT_EQ(std::string(r.message()), c.reason);
  }
  std::remove(regular.c_str());
}
