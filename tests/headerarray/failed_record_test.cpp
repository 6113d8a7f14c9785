// A record that cannot be read or written: the library's report naming the unit and its file,
// then the routine that made the read or write, with the error, and each routine above it once.
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "support/full_device.h"
#include "support/ha_bytes.h"
#include "support/terminal_capture.h"
#include "ha_test_support.h"

using namespace hatest;

namespace {

const Sizes7 kOnes{1, 1, 1, 1, 1, 1, 1};

std::vector<std::string> tail_of(const std::vector<std::string>& lines, std::size_t n) {
  return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
}

}  // namespace

TEST(FailedRecord, ACutFileEndsTheReaderThatMetItsEnd) {
  TempDir dir;
  const std::string name = dir.file("cut.har");
  const std::string eof = "   (E--END OF FILE DURING READ)";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::function<void(std::int32_t, std::string&)> call;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases = {
      {"description record missing", Fixture().header("ABCD").bytes,
       [](std::int32_t u, std::string& e) {
         std::vector<std::string> s(1, std::string(4, ' '));
         std::string ln(70, ' ');
         getcvc(u, "ABCD", StrArrayOut{s, 4}, 1, 1, 1, 4, ln, e);
       },
       {"Error when header is: ABCD", "  ", "   (ERROR RETURN FROM ROUTINE: RDR2HAV2)", eof,
        "   (ERROR RETURN FROM ROUTINE: GETCVC)"}},
      {"counted run missing", {},
       [](std::int32_t u, std::string& e) {
         std::vector<std::int32_t> a(3, 0);
         std::int32_t n = 0;
         std::string lead(4, ' ');
         rd1i1b(u, 3, a, 1, n, "    ", lead, e);
       },
       {"  ", "   (ERROR RETURN FROM ROUTINE: RD1I1B)", eof}},
      {"size record missing", {},
       [](std::int32_t u, std::string& e) {
         std::int32_t total = 0;
         rhmd1(u, 1, total, e);
       },
       {"  ", "   (ERROR RETURN FROM ROUTINE: RHMD1V2)", eof, "   (ERROR RETURN FROM ROUTINE: RHMD1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(name, c.bytes);
    const std::int32_t u = open_unit(name, false, false);
    std::string e;
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    c.call(u, e);
    std::fflush(stdout);
    const std::vector<std::string> lines = split_lines(testing::internal::GetCapturedStdout());
    close_unit(u);
    EXPECT_EQ(e, "E--END OF FILE DURING READ");
    // The end-of-file report comes first, naming the unit's file.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   **STOP since end of file reached during"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  File is: " + name), lines.end());
    EXPECT_EQ(tail_of(lines, c.tail.size()), c.tail);
  }
}

// On a full device a put whose record cannot be written (here: every record after the first
// failure on the unit, so the header's own record) ends in the routine that wrote it, with the
// write error.
TEST(FailedRecord, AWriteThatFailsEndsTheWriterThatMadeIt) {
  ASSERT_FULL_DEVICE();
  std::int32_t u = open_unit(test_support::kFullDevice, true);
  std::string e;
  std::vector<std::int32_t> m{1, 2};
  putiv(u, "INTS", m, 2, 1, 2, 1, "two integers", e);
  ASSERT_EQ(e, "E-WRITE ERROR");
  e.clear();
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  putiv(u, "INTS", m, 2, 1, 2, 1, "two integers", e);
  std::fflush(stdout);
  const std::vector<std::string> lines = split_lines(testing::internal::GetCapturedStdout());
  close_unit(u);
  EXPECT_EQ(e, "E-WRITE ERROR");
  const std::vector<std::string> tail = {"  ", "   (ERROR RETURN FROM ROUTINE: WriteR2HA7)", "   (E-WRITE ERROR)",
                                         "   (ERROR RETURN FROM ROUTINE: WriteR2HAM)",
                                         "   (ERROR RETURN FROM ROUTINE: PUTIV)"};
  EXPECT_EQ(tail_of(lines, tail.size()), tail);
}
