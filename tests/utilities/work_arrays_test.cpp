/*
 * Checks the real, integer and character work arrays, each a module-level array with its own size
 * variable. An array must be released before it can be allocated again, and each case releases
 * what it allocated. The arrays are independent, so they may be held together and released in a
 * different order.
 */
#include "utilities/work_arrays.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <string>

namespace {

const bool run_state = test_support::use_run_state();

TEST(WorkArrays, AllocateReleaseAndSizes) {
  std::string err;
  ovrwk::ovarw(10, err);
  // Elements count from 1, so this writes the last of the ten.
  ovrwk::rwork(10) = 1.5f;
  ovrwk::ovdrw(err);
  ovrwk::ovarw(3, err);
  EXPECT_EQ(ovrwk::drwork, 3);
  EXPECT_EQ(ovrwk::rwork.size(), 3);
  EXPECT_TRUE(err.empty());
  // A second allocation fails and leaves the array, but its size variable takes the request.
  ovrwk::rwork(3) = 2.5f;
  ovrwk::ovarw(7, err);
  EXPECT_EQ(err, "E-Insufficient memory");
  EXPECT_EQ(ovrwk::drwork, 7);
  EXPECT_EQ(ovrwk::rwork.size(), 3);
  EXPECT_EQ(ovrwk::rwork(3), 2.5f);
  err.clear();
  ovrwk::ovdrw(err);
  // Releasing an array that is not allocated is an error.
  ovrwk::ovdrw(err);
  EXPECT_EQ(err.substr(0, 2), "E-");
}

// Each size variable takes the size of every request, also of one that fails.
TEST(WorkArrays, SizeVariablesTakeEveryRequest) {
  struct Case {
    void (*allocate)(std::int32_t, std::string&);
    void (*release)(std::string&);
    const std::int32_t* size;
  };
  const Case cases[] = {{ovrwk::ovarw, ovrwk::ovdrw, &ovrwk::drwork},
                        {oviwk::ovaiw, oviwk::ovdiw, &oviwk::diwork},
                        {ovcwk::ovacw, ovcwk::ovdcw, &ovcwk::dcwork}};
  for (const Case& c : cases) {
    std::string err;
    c.allocate(4, err);
    EXPECT_EQ(*c.size, 4);
    c.allocate(9, err);
    EXPECT_EQ(err, "E-Insufficient memory");
    EXPECT_EQ(*c.size, 9);
    err.clear();
    c.release(err);
    EXPECT_EQ(err, "");
  }
}

TEST(WorkArrays, EmptyAndIndependentArrays) {
  std::string err;
  oviwk::ovaiw(0, err);
  // A request for zero elements still counts as an allocation and needs its release.
  EXPECT_TRUE(oviwk::iworkallocated);
  ovrwk::ovarw(5, err);
  ovcwk::ovacw(2, err);
  EXPECT_EQ(ovcwk::cwork(2).size(), 1024u);
  EXPECT_TRUE(err.empty());
  oviwk::ovdiw(err);
  ovcwk::ovdcw(err);
  ovrwk::ovdrw(err);
  EXPECT_TRUE(err.empty());
  EXPECT_FALSE(oviwk::iworkallocated);
}

}  // namespace
