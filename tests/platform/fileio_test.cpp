#include <gtest/gtest.h>
#include "platform/fileio.h"
TEST(FileIo, Placeholder) { EXPECT_TRUE(platform::unit_connected(platform::unit_stdout)); }
