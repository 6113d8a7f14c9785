/*
 * Checks what closing a unit does to the file, to the unit and to the caller's error text. Tests
 * open a file through the open routines, close it with clseq or clfile, and then look at the disk
 * and at the platform layer's view of the unit. The error text goes in as well as out: a call that
 * starts with an error already set behaves differently from one that starts clean. The last two
 * tests cover appending after the existing records and writes that fail only at the close.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/full_device.h"
#include "opening_test_support.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// File names are relative throughout, so the tests depend on the current directory being the one
// that write_text fills.
class Closing : public TempDirTest {
 protected:
  // A file opened through the open routines on a unit of the table.
  std::int32_t open(const std::string& name, const char* status, const char* type) {
    std::int32_t u = 0, opened = 0;
    std::string e;
    ovunit("new", u, e);
    opflpn(u, name, status, type, opened, e);
    // The opened flag is checked here, so a failed open shows up under the file's name before any
    // test of the close.
    EXPECT_EQ(opened, 1) << name;
    return u;
  }
};

}  // namespace

TEST_F(Closing, KeepAndDelete) {
  write_text("a.txt", "a\n");
  write_text("b.txt", "b\n");
  const std::int32_t a = open("a.txt", "old", "formatted");
  const std::int32_t b = open("b.txt", "old", "formatted");
  std::string e;
  // The trailing blanks are deliberate: a padded disposition word has to work like the bare one.
  clseq(a, "keep  ", e);
  clseq(b, "delete", e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(std::filesystem::exists("a.txt"));
  EXPECT_FALSE(std::filesystem::exists("b.txt"));
  EXPECT_FALSE(platform::unit_connected(a));
  // Closed but still handed out: the caller gives the unit back.
  EXPECT_EQ(ovbas1::unitalloc[static_cast<std::size_t>(a - 51)], 1);
}

TEST_F(Closing, TemporaryCopyIsDeletedEvenWhenKept) {
  write_text("copy.txt", "c\n");
  const std::int32_t u = open("copy.txt", "old", "formatted");
  std::string flag(1, ' '), e;
  std::int32_t q = u;
  // Marks the unit as holding a temporary copy. The mark outranks the disposition, so the file
  // goes although "keep" is asked for.
  ovuni2("tempcopy", q, flag, e);
  clfile(u, "keep", e);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(std::filesystem::exists("copy.txt"));
  // The close must also clear the mark, or the next file on the same unit would be deleted too.
  ovuni2("tempc?", q, flag, e);
  EXPECT_EQ(flag, "n");
}

TEST_F(Closing, DispositionWordIsLowerCaseOnly) {
  write_text("k.txt", "k\n");
  const std::int32_t u = open("k.txt", "old", "formatted");
  std::string e;
  clfile(u, "KEEP", e);
  EXPECT_EQ(e, "E-Unexpected status");
  EXPECT_TRUE(platform::unit_connected(u));  // no close was made

  // While a fatal error is handled, an unknown word keeps the file and the error stays.
  std::string fatal = "E-Something else failed";
  testing::internal::CaptureStdout();
  // The error text is already set on entry, so the same bad word now leads to a close with "keep"
  // and a notice on the terminal instead of a new error.
  clfile(u, "KEEP", fatal);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(fatal, "E-Something else failed");
  EXPECT_FALSE(platform::unit_connected(u));
  EXPECT_TRUE(std::filesystem::exists("k.txt"));
  EXPECT_NE(out.find("status set to 'keep' for file in fatal error situation.)"), std::string::npos);
}

TEST_F(Closing, NothingConnected) {
  std::int32_t u = 0;
  std::string e;
  ovunit("new", u, e);
  clseq(u, "keep", e);
  EXPECT_EQ(e, "E-No file connected to unit");
  std::string fatal = "E-Earlier failure";
  clseq(u, "keep", fatal);  // quiet on the way out of a failed run
  EXPECT_EQ(fatal, "E-Earlier failure");
  e.clear();
  clfile(300, "keep", e);  // not a unit of the table
  EXPECT_EQ(e, "E-No file connected to unit");
}

// Writes some records, closes, reopens, moves to the end with endseq and adds one more record.
// With 3 records the file must read back as 4, and with 0 as 1, the last being "added" in both
// cases. The empty file is the edge case, as there is no record to move past.
TEST_F(Closing, PositionsAfterTheLastRecord) {
  struct Case {
    const char* type;
    int records;
  };
  for (const Case c : {Case{"formatted", 3}, Case{"formatted", 0}, Case{"unformatted", 3}}) {
    const std::string name = std::string("p") + c.type + std::to_string(c.records);
    std::int32_t u = open(name, "new", c.type);
    std::string iomsg, e;
    const bool text = c.type[0] == 'f';
    auto put = [&](const std::string& s) {
      if (text) return platform::unit_write_line(u, s, iomsg);
      return platform::unit_write_record(
          u, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()),
          iomsg);
    };
    for (int i = 1; i <= c.records; ++i) put("r" + std::to_string(i));
    clseq(u, "keep", e);
    // clseq leaves the unit allocated, so it is given back before the next open asks for a new
    // one.
    ovunit("end", u, e);
    u = open(name, "wro", c.type);
    std::int32_t positioned = 0;
    endseq(u, c.type, positioned, e);
    ASSERT_EQ(e, "") << name;
    EXPECT_EQ(positioned, 1);
    put("added");
    clseq(u, "keep", e);
    u = open(name, "old", c.type);
    std::vector<std::string> got;
    for (;;) {
      std::string line;
      std::vector<std::uint8_t> rec;
      const int s = text ? platform::unit_read_line(u, line, iomsg)
                         : platform::unit_read_record(u, rec, iomsg);
      // Any nonzero status ends the loop, so the end of the file and a read error both stop it;
      // the count below tells them apart.
      if (s != 0) break;
      got.push_back(text ? line : std::string(rec.begin(), rec.end()));
    }
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.records + 1)) << name;
    EXPECT_EQ(got.back(), "added");
  }
  std::int32_t positioned = 0;
  std::string e;
  // The type is refused on its own account: "text" is neither of the two words used above.
  endseq(51, "text", positioned, e);
  EXPECT_EQ(e, "E-UNEXPECTED FILE TYPE");
}

TEST_F(Closing, LostLastWritesAreAnErrorNotASuccessfulClose) {
  ASSERT_FULL_DEVICE();
  // The full device accepts the buffered line and refuses it when the close pushes it out.
  std::int32_t u = 0;
  std::string iomsg, e;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = "/dev/full";
  rq.status = platform::FileStatus::replace;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  // This write has to succeed, otherwise the failure would not be the one raised by the close.
  ASSERT_EQ(platform::unit_write_line(u, "lost", iomsg), 0);
  clfile(u, "keep", e);
  EXPECT_EQ(e, "E-Error closing unit");
  // The unit is released even though the close reported an error.
  EXPECT_FALSE(platform::unit_connected(u));
}
