// The write-failure tests write to the full device and expect every write to fail for want of
// room. A machine where that name is something else (a regular file takes every write) would
// fail them with misleading expectations, so they check it first: full_device_ready.
#pragma once

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

namespace test_support {

inline const std::string kFullDevice = "/dev/full";

// Success when the path is a character device; otherwise a failure that says what stands there.
inline ::testing::AssertionResult is_character_device(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return ::testing::AssertionFailure() << path << " does not exist, so writes to it cannot fail for want of room";
  if (!S_ISCHR(st.st_mode))
    return ::testing::AssertionFailure() << path << " is not a character device ("
                                         << (S_ISREG(st.st_mode) ? "a regular file" : "another kind of file")
                                         << "), so writes to it do not fail for want of room";
  return ::testing::AssertionSuccess();
}

}  // namespace test_support

// The first line of a test that writes to the full device.
#define ASSERT_FULL_DEVICE() ASSERT_TRUE(test_support::is_character_device(test_support::kFullDevice))
