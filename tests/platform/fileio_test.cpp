/*
 * Checks file access through numbered units that behave like Fortran ones: framed binary records,
 * text lines, direct access, positioning and the status each call returns. A test builds an
 * OpenRequest with binary or text, opens a unit on a file in a scratch directory, writes,
 * repositions, and compares what comes back with what was put in. Some tests go round the units
 * and look at or damage the raw bytes on disk. Calls return 0 or a status and put their text in a
 * message string. Open units outlive a single test, so the fixture closes them all before it
 * removes the directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/full_device.h"
#include "platform/fileio.h"
#include "platform/records.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run at the same time out of each other's files.
    // Tests within one process share the name, and rely on TearDown to leave the directory empty
    // for the next.
    dir_ = fs::temp_directory_path() / ("ovfileio-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Closing comes first: a unit left open would still be connected in the next test, where the
    // same unit numbers and file names may be used again.
    unit_close_all();
    fs::remove_all(dir_);
  }
  std::string path(const std::string& n) const { return (dir_ / n).string(); }

  // Reads the file without the unit layer, so framing bytes are seen as they lie on disk. Data
  // still held in a unit's buffer would be missing, which is why tests close the unit first.
  static std::vector<std::uint8_t> bytes_of(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  static void write_bytes(const std::string& p, const std::vector<std::uint8_t>& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  static OpenRequest binary(const std::string& name, FileStatus st) {
    OpenRequest r;
    r.name = name;
    r.status = st;
    r.form = FileForm::unformatted;
    return r;
  }
  // Leaves form at its default, which is the one that takes line calls; binary has to ask for
  // unformatted.
  static OpenRequest text(const std::string& name, FileStatus st) {
    OpenRequest r;
    r.name = name;
    r.status = st;
    return r;
  }

  fs::path dir_;
  std::string msg_;
};

TEST_F(FileIo, RecordFramingIsLittleEndianLengthBeforeAndAfter) {
  std::string p = path("r.bin");
  ASSERT_EQ(unit_open(51, binary(p, FileStatus::new_file), msg_), 0) << msg_;
  RecordWriter w;
  w.put_text("AB", 4);
  w.put_i32(-2);
  w.put_f32(1.0f);
  ASSERT_EQ(unit_write_record(51, w.bytes(), msg_), 0);
  // A record without data still gets both length words, so it takes 8 zero bytes in the file.
  ASSERT_EQ(unit_write_record(51, {}, msg_), 0);
  ASSERT_EQ(unit_close(51, false, msg_), 0);
  // The first record holds 4+4+4 = 12 bytes, with "AB" filled up with blanks to 4. -2 is FFFFFFFE
  // and 1.0 is 3F800000, each stored low byte first. With its two length words it takes 20 bytes,
  // and the file 28.
  const std::vector<std::uint8_t> expected = {
      12, 0, 0, 0, 'A', 'B', ' ', ' ', 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 12, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(bytes_of(p), expected);
}

TEST_F(FileIo, LeadingFieldsOnlyThenNextRecordAndReadingPastRecordEnd) {
  std::string p = path("r.bin");
  ASSERT_EQ(unit_open(52, binary(p, FileStatus::new_file), msg_), 0);
  RecordWriter a, b;
  a.put_i32(7);
  a.put_i32(8);
  a.put_i32(9);
  b.put_i32(42);
  unit_write_record(52, a.bytes(), msg_);
  unit_write_record(52, b.bytes(), msg_);
  ASSERT_EQ(unit_rewind(52, msg_), 0);

  std::vector<std::uint8_t> rec;
  ASSERT_EQ(unit_read_record(52, rec, msg_), 0);
  RecordReader r(rec);
  std::int32_t v = 0;
  ASSERT_EQ(r.get_i32(v), 0);
  EXPECT_EQ(v, 7);  // the rest of the record is passed over
  ASSERT_EQ(unit_read_record(52, rec, msg_), 0);
  RecordReader r2(rec);
  ASSERT_EQ(r2.get_i32(v), 0);
  EXPECT_EQ(v, 42);
  // The second record holds a single number, so asking for another is an error of the record and
  // does not run on into the file.
  EXPECT_EQ(r2.get_i32(v), iostat_past_record);

  EXPECT_EQ(unit_read_record(52, rec, msg_), iostat_eof);
  // The first read at the end reports the end of file and steps past it, so a second one is a
  // different error. A loop that reads until end of file must stop at the first.
  EXPECT_EQ(unit_read_record(52, rec, msg_), iostat_past_endfile);
  EXPECT_EQ(msg_, "Tried to read past end-of-file record");
}

TEST_F(FileIo, BackspaceStepsOverWholeRecordsAndTheEndOfFile) {
  std::string p = path("b.bin");
  ASSERT_EQ(unit_open(53, binary(p, FileStatus::new_file), msg_), 0);
  // Record k holds k numbers, so the sizes are 4, 8 and 12 bytes and the size alone tells which
  // record was read.
  for (std::int32_t k = 1; k <= 3; ++k) {
    RecordWriter w;
    for (int j = 0; j < k; ++j) w.put_i32(k);
    unit_write_record(53, w.bytes(), msg_);
  }
  std::vector<std::uint8_t> rec;
  ASSERT_EQ(unit_backspace(53, msg_), 0);
  ASSERT_EQ(unit_read_record(53, rec, msg_), 0);
  EXPECT_EQ(rec.size(), 12u);
  ASSERT_EQ(unit_read_record(53, rec, msg_), iostat_eof);
  // The end of file counts as a step of its own. From behind it, three steps back lead over the
  // end, record 3 and record 2, and the next read gives the 8 bytes of record 2.
  ASSERT_EQ(unit_backspace(53, msg_), 0);  // over the end of file
  ASSERT_EQ(unit_backspace(53, msg_), 0);  // over record 3
  ASSERT_EQ(unit_backspace(53, msg_), 0);  // over record 2
  ASSERT_EQ(unit_read_record(53, rec, msg_), 0);
  EXPECT_EQ(rec.size(), 8u);

  // A write after positioning makes that record the last one.
  ASSERT_EQ(unit_rewind(53, msg_), 0);
  ASSERT_EQ(unit_read_record(53, rec, msg_), 0);
  RecordWriter w;
  w.put_i32(99);
  ASSERT_EQ(unit_write_record(53, w.bytes(), msg_), 0);
  ASSERT_EQ(unit_read_record(53, rec, msg_), iostat_eof);
  unit_close(53, false, msg_);
  // Records 2 and 3 are gone after the write. What is left is record 1 and the new one, each 4
  // bytes of data and 8 of framing.
  EXPECT_EQ(fs::file_size(p), 12u + 12u);
}

TEST_F(FileIo, LargeRecordsBetweenSmallOnesKeepTheirPlaceAndBytes) {
  std::string p = path("big.bin");
  ASSERT_EQ(unit_open(62, binary(p, FileStatus::new_file), msg_), 0);
  std::vector<std::uint8_t> big(100000);
  // As 7 is odd, the bytes run through all 256 values before they repeat, so data shifted by a few
  // places would not compare equal.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint8_t> small = {1, 2, 3};
  ASSERT_EQ(unit_write_record(62, small, msg_), 0);
  ASSERT_EQ(unit_write_record(62, big, msg_), 0);
  ASSERT_EQ(unit_write_record(62, small, msg_), 0);
  ASSERT_EQ(unit_backspace(62, msg_), 0);
  ASSERT_EQ(unit_backspace(62, msg_), 0);
  std::vector<std::uint8_t> rec;
  ASSERT_EQ(unit_read_record(62, rec, msg_), 0);
  EXPECT_EQ(rec, big);
  ASSERT_EQ(unit_write_record(62, big, msg_), 0);  // replaces the last record
  unit_close(62, false, msg_);
  auto bytes = bytes_of(p);
  // The small record takes 3+8 = 11 bytes and each big one 100008, together 200027. The length
  // word checked next is 100000, or 000186A0, low byte first.
  ASSERT_EQ(bytes.size(), 11u + 2 * (big.size() + 8));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 11, bytes.begin() + 15),
            (std::vector<std::uint8_t>{0xA0, 0x86, 0x01, 0x00}));
  // The second big record's data starts 8 bytes after the end of the first one's: 4 for the
  // trailing length and 4 for the next leading one.
  EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes.begin() + 15 + static_cast<long>(big.size()) + 8));
}

TEST_F(FileIo, PrefixReadsTakeTheLeadingBytesAndPassOverTheRest) {
  std::string p = path("pre.bin");
  ASSERT_EQ(unit_open(63, binary(p, FileStatus::new_file), msg_), 0);
  std::vector<std::uint8_t> big(50000, 7), small = {1, 2};
  big[0] = 'H';
  unit_write_record(63, big, msg_);
  unit_write_record(63, small, msg_);
  unit_rewind(63, msg_);
  std::vector<std::uint8_t> rec;
  std::int64_t len = 0;
  // The returned length is that of the whole record, so a caller can tell that 4 of 50000 bytes
  // were taken. A record shorter than the prefix, like the next one, is given in full and is no
  // error.
  ASSERT_EQ(unit_read_record_prefix(63, 4, rec, len, msg_), 0);
  EXPECT_EQ(rec, (std::vector<std::uint8_t>{'H', 7, 7, 7}));
  EXPECT_EQ(len, 50000);
  ASSERT_EQ(unit_read_record_prefix(63, 4, rec, len, msg_), 0);
  EXPECT_EQ(rec, small);
  EXPECT_EQ(unit_read_record_prefix(63, 4, rec, len, msg_), iostat_eof);
  ASSERT_EQ(unit_backspace(63, msg_), 0);
  ASSERT_EQ(unit_backspace(63, msg_), 0);
  ASSERT_EQ(unit_backspace(63, msg_), 0);
  ASSERT_EQ(unit_read_record(63, rec, msg_), 0);
  EXPECT_EQ(rec, big);
  unit_close(63, false, msg_);
  // A damaged trailing length is still seen.
  auto bytes = bytes_of(p);
  // Position 4 + 50000 is the lowest byte of the trailing length. Flipping its last bit turns
  // 50000 into 50001, which no longer agrees with the leading length.
  bytes[4 + 50000] ^= 1;
  write_bytes(p, bytes);
  ASSERT_EQ(unit_open(63, binary(p, FileStatus::old_file), msg_), 0);
  EXPECT_EQ(unit_read_record_prefix(63, 4, rec, len, msg_), iostat_bad_framing);
}

TEST_F(FileIo, DamagedFramingGivesAnErrorNotGarbage) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Each case must come back as a status, also the last, which announces 2147483632 bytes in a
  // file of 8.
  const std::vector<Case> cases = {
      {"trailing length differs", {4, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}},
      {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}},
      {"record past end of file", {16, 0, 0, 0, 1, 2, 3, 4}},
      {"truncated leading length", {4, 0}},
      {"missing trailing length", {4, 0, 0, 0, 1, 2, 3, 4}},
      {"huge length", {0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::string p = path("bad.bin");
    write_bytes(p, c.bytes);
    OpenRequest r = binary(p, FileStatus::old_file);
    r.action = FileAction::read;
    ASSERT_EQ(unit_open(60, r, msg_), 0) << c.what;
    std::vector<std::uint8_t> rec;
    EXPECT_EQ(unit_read_record(60, rec, msg_), iostat_bad_framing) << c.what;
    EXPECT_FALSE(msg_.empty()) << c.what;
    std::int64_t len = 0;
    // The failed read may have moved the unit, so skipping starts again from the beginning. It has
    // to find the same damage although it returns no data.
    unit_rewind(60, msg_);
    EXPECT_EQ(unit_skip_record(60, len, msg_), iostat_bad_framing) << c.what;
    unit_close(60, false, msg_);
  }
}

TEST_F(FileIo, TextLinesAcceptLfCrlfAndMissingFinalNewline) {
  std::string p = path("t.txt");
  // Four lines with four kinds of ending: CR LF, an empty line, a plain LF, and a last line that
  // just stops. The CR must not stay in "ab", and "de" must not be lost.
  write_bytes(p, {'a', 'b', '\r', '\n', '\n', 'c', '\n', 'd', 'e'});
  ASSERT_EQ(unit_open(54, text(p, FileStatus::old_file), msg_), 0);
  std::string line;
  std::vector<std::string> got;
  while (unit_read_line(54, line, msg_) == 0) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"ab", "", "c", "de"}));
  // Backspace from the end of file, then over the last line without newline.
  ASSERT_EQ(unit_backspace(54, msg_), 0);
  ASSERT_EQ(unit_backspace(54, msg_), 0);
  ASSERT_EQ(unit_read_line(54, line, msg_), 0);
  EXPECT_EQ(line, "de");
  // Reading "de" left the unit behind it, so the first step goes back over "de" and the second
  // over "c".
  ASSERT_EQ(unit_backspace(54, msg_), 0);
  ASSERT_EQ(unit_backspace(54, msg_), 0);
  ASSERT_EQ(unit_read_line(54, line, msg_), 0);
  EXPECT_EQ(line, "c");

  std::string q = path("w.txt");
  ASSERT_EQ(unit_open(55, text(q, FileStatus::replace), msg_), 0);
  std::string longline(100000, 'x');
  unit_write_line(55, "one", msg_);
  unit_write_line(55, longline, msg_);
  unit_close(55, false, msg_);
  auto b = bytes_of(q);
  ASSERT_EQ(b.size(), 4u + longline.size() + 1u);
  EXPECT_EQ(b[3], '\n');
  ASSERT_EQ(unit_open(55, text(q, FileStatus::old_file), msg_), 0);
  unit_read_line(55, line, msg_);
  unit_read_line(55, line, msg_);
  EXPECT_EQ(line.size(), longline.size());
}

TEST_F(FileIo, OpenStatusesAndConnections) {
  std::string p = path("s.txt");
  EXPECT_NE(unit_open(56, text(p, FileStatus::old_file), msg_), 0);
  EXPECT_FALSE(unit_connected(56));
  ASSERT_EQ(unit_open(56, text(p, FileStatus::new_file), msg_), 0);
  unit_write_line(56, "x", msg_);
  // The same file is never connected to two units.
  EXPECT_EQ(unit_open(57, text(p, FileStatus::old_file), msg_), iostat_already_connected);
  NameInquiry q = inquire_name(p);
  EXPECT_TRUE(q.exists);
  EXPECT_TRUE(q.connected);
  EXPECT_EQ(q.unit, 56);
  // Opening a connected unit on another file closes the first.
  std::string p2 = path("s2.txt");
  ASSERT_EQ(unit_open(56, text(p2, FileStatus::new_file), msg_), 0);
  EXPECT_FALSE(inquire_name(p).connected);
  // The file holds "x" and its newline, which shows that the close forced by the new open wrote
  // out what was buffered.
  EXPECT_EQ(fs::file_size(p), 2u);
  EXPECT_NE(unit_open(58, text(p, FileStatus::new_file), msg_), 0);  // exists
  ASSERT_EQ(unit_open(58, text(p, FileStatus::replace), msg_), 0);
  unit_close(58, true, msg_);
  EXPECT_FALSE(fs::exists(p));
  // Formatted calls on an unformatted unit are refused.
  ASSERT_EQ(unit_open(59, binary(path("u.bin"), FileStatus::new_file), msg_), 0);
  EXPECT_EQ(unit_write_line(59, "x", msg_), iostat_wrong_form);
  std::string line;
  EXPECT_EQ(unit_read_line(59, line, msg_), iostat_wrong_form);
  // A read-only unit refuses writes.
  OpenRequest ro = text(p2, FileStatus::old_file);
  ro.action = FileAction::read;
  // Unit 56 is already on this file. Opening it again on the same unit is allowed, unlike from a
  // second unit, and changes it to reading only.
  ASSERT_EQ(unit_open(56, ro, msg_), 0);
  EXPECT_EQ(unit_write_line(56, "y", msg_), iostat_not_allowed);
}

TEST_F(FileIo, DirectAccessRecords) {
  OpenRequest r = binary(path("d.bin"), FileStatus::new_file);
  r.access = FileAccess::direct;
  r.recl = 8;
  ASSERT_EQ(unit_open(61, r, msg_), 0);
  std::vector<std::uint8_t> a = {1, 2, 3, 4, 5, 6, 7, 8}, c = {9, 9};
  // Record 3 is written first, so records can come in any order. The 2 bytes given for record 1
  // are filled up with zeros to the record length of 8.
  ASSERT_EQ(unit_write_direct(61, 3, a, msg_), 0);
  ASSERT_EQ(unit_write_direct(61, 1, c, msg_), 0);
  std::vector<std::uint8_t> got;
  ASSERT_EQ(unit_read_direct(61, 3, got, msg_), 0);
  EXPECT_EQ(got, a);
  ASSERT_EQ(unit_read_direct(61, 1, got, msg_), 0);
  EXPECT_EQ(got, (std::vector<std::uint8_t>{9, 9, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(unit_read_direct(61, 4, got, msg_), iostat_no_record);
  // Nine bytes do not fit a record of 8. The write is refused rather than cut short or run into
  // the next record.
  EXPECT_EQ(unit_write_direct(61, 2, std::vector<std::uint8_t>(9, 0), msg_), iostat_past_record);
}

}  // namespace

// A write that fails when the buffer goes out is not forgotten: the flush reports it, and every
// later write and flush on the unit fails with the same status.
TEST_F(FileIo, AWriteErrorStaysWithTheUnit) {
  ASSERT_FULL_DEVICE();
  std::string m;
  ASSERT_EQ(unit_open(20, binary("/dev/full", FileStatus::unknown), m), 0) << m;
  const std::vector<std::uint8_t> rec{1, 2, 3};
  // Success here means only that the 11 bytes, 3 of data and 8 of framing, were taken into the
  // buffer. The device is not asked until the flush, so a caller who needs to know must look at
  // the flush's status.
  EXPECT_EQ(unit_write_record(20, rec, m), 0);  // still in the buffer
  EXPECT_EQ(unit_flush(20, m), ENOSPC);
  EXPECT_EQ(unit_write_record(20, rec, m), ENOSPC);
  // The repeated failure still names the file in its message, so the later error can be traced to
  // its unit's file.
  EXPECT_NE(m.find("/dev/full"), std::string::npos) << m;
  EXPECT_EQ(unit_flush(20, m), ENOSPC);
}
