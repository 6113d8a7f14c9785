// A disk that fills while arrays are written: the put routine that wrote the array reports
// "E-WRITE ERROR" itself, and every later write on the unit fails too.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>

#include "support/full_device.h"
#include "ha_test_support.h"

using namespace hatest;

namespace {

const Sizes7 kOnes{1, 1, 1, 1, 1, 1, 1};

// One real array of n values and then a small integer matrix, each by its own put routine.
std::string put_two(std::int32_t u, std::int32_t n) {
  std::vector<float> v(static_cast<std::size_t>(n), 2.5f);
  const Sizes7 s{n, 1, 1, 1, 1, 1, 1};
  std::string e1, e2;
  put7r(u, "REAL", v, s, kOnes, s, "real values", 0, 0, e1);
  std::vector<std::int32_t> m{1, 2};
  putiv(u, "INTS", m, 2, 1, 2, 1, "two integers", e2);
  return "[" + e1 + "][" + e2 + "]";
}

// In a child process: a file-size limit of 4096 bytes (the signal ignored, so the write itself
// fails), a first pair of arrays below it and a second that crosses it.
void write_past_the_limit(const std::string& name) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit lim{};
  lim.rlim_cur = lim.rlim_max = 4096;
  ::setrlimit(RLIMIT_FSIZE, &lim);
  std::int32_t u = open_unit(name, true);
  const std::string small = put_two(u, 10);
  const std::string large = put_two(u, 5000);
  std::fprintf(stderr, "small %s large %s\n", small.c_str(), large.c_str());
  std::fflush(stderr);
  std::_Exit(0);
}

}  // namespace

TEST(WriteFailure, FullDeviceFailsThePutThatWroteTheArray) {
  ASSERT_FULL_DEVICE();
  std::int32_t u = open_unit("/dev/full", true);
  EXPECT_EQ(put_two(u, 10), "[E-WRITE ERROR][E-WRITE ERROR]");
  close_unit(u);
}

TEST(WriteFailure, FileSizeLimitFailsThePutAndEveryLaterOne) {
  TempDir dir;
  const std::string name = dir.file("limit.har");
  EXPECT_EXIT(write_past_the_limit(name),
      ::testing::ExitedWithCode(0), R"(small \[\]\[\] large \[E-WRITE ERROR\]\[E-WRITE ERROR\])");
}
