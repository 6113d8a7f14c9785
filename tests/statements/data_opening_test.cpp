// Switching the data units between logical files: reading from the start, writing at the end,
// the states of the files closed and opened, the refused calls, and the name check of a version.
#include "data_test_support.h"

#include "platform/fileio.h"
#include "utilities/closing.h"

namespace {

using dvinc5::AFN;
using dvinc5::AFS;

// Checks kgcofl, which moves one data unit from logical file to logical file, and kgcfn, which
// checks a file's name. The caller keeps the number of the file now open on the unit, 0 for none,
// and hands it to each kgcofl call, which updates it. States are kept in AFS by file and
// direction, column 1 for reading and 2 for writing: "n" before use, "r" or "w" while open, "k"
// once closed.
class OpeningTest : public DataFileTest {};

// Each call moves the unit on by a line, so the text returned shows where the unit stands. The
// read message is dropped; a failed read would show up as a wrong line.
std::string first_line(std::int32_t u) {
  std::string line, iomsg;
  platform::unit_read_line(u, line, iomsg);
  return line;
}

TEST_F(OpeningTest, ReadingAnotherFileClosesTheOpenOneAndStartsAtTheTop) {
  size_files(4);
  write_text("two.txt", "two first\ntwo second\n");
  write_text("four.txt", "four first\nfour second\n");
  keep({"two.txt", "four.txt"});
  std::int32_t lfnord = 0;
  std::string e;
  kgcofl("two.txt", kgun1_rdun(), lfnord, " ", "r", "t", 2, 1, 4, AFS, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(first_line(kgun1_rdun()), "two first");
  kgcofl("four.txt", kgun1_rdun(), lfnord, " ", "r", "t", 4, 1, 4, AFS, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(lfnord, 4);
  EXPECT_EQ(AFS(2, 1), "k");
  EXPECT_EQ(AFS(4, 1), "r");
  EXPECT_EQ(first_line(kgun1_rdun()), "four first");
  // Back to file 2: from its start again, not where the last read stopped.
  kgcofl("two.txt", kgun1_rdun(), lfnord, " ", "r", "t", 2, 1, 4, AFS, 0, e);
  EXPECT_EQ(first_line(kgun1_rdun()), "two first");
  EXPECT_EQ(AFS(4, 1), "k");
  std::string ce;
  clseq(kgun1_rdun(), "keep", ce);
  expect_kept();
}

TEST_F(OpeningTest, WritingAppendsToHeaderArrayAndTextFiles) {
  size_files(3);
  write_ha("one.har", {{"AAAA", {1, 2, 3}}});
  write_ha("two.har", {{"CCCC", {7}}});
  write_text("three.txt", "! kept line\n");
  const std::string one = read_bytes("one.har"), three = read_bytes("three.txt");
  std::int32_t lfnowr = 0;
  std::string e;
  kgcofl("one.har", kgun1_wrun(), lfnowr, " ", "w", "h", 1, 2, 3, AFS, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(AFS(1, 2), "w");
  putrv(kgun1_wrun(), "BBBB", std::vector<float>{4, 5}, 2, 1, 2, 1, "more", e);
  ASSERT_EQ(e, "");
  // Switching to the text file closes the header-array file through its duplicate check.
  kgcofl("three.txt", kgun1_wrun(), lfnowr, "h", "w", "t", 3, 2, 3, AFS, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(AFS(1, 2), "k");
  EXPECT_EQ(AFS(3, 2), "w");
  EXPECT_EQ(lfnowr, 3);
  std::string iomsg;
  platform::unit_write_line(kgun1_wrun(), "  1.0 2.0", iomsg);
  std::string ce;
  clseq(kgun1_wrun(), "keep", ce);

  EXPECT_EQ(read_bytes("three.txt"), three + "  1.0 2.0\n");
  const std::string grown = read_bytes("one.har");
  ASSERT_GT(grown.size(), one.size());
  // The old bytes must stay as an exact prefix, which shows that BBBB was added at the end and the
  // file was not rewritten.
  EXPECT_EQ(grown.substr(0, one.size()), one);
  EXPECT_EQ(read_ha("one.har", "AAAA", e), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(read_ha("one.har", "BBBB", e), (std::vector<float>{4, 5}));
  EXPECT_EQ(e, "");
  // File 2 was never opened for writing, so switching from 1 to 3 must leave its state alone.
  EXPECT_EQ(AFS(2, 2), "n");
}

TEST_F(OpeningTest, RefusedCalls) {
  struct Case {
    const char* what;
    const char* name;
    const char* action;
    const char* form;
    std::int32_t recl;
    const char* err;
    std::int32_t open_after;  // logical file left on the unit
    const char* state2;       // state of file 2 (open before the call) afterwards
  };
  // A bad action or form is refused before anything is touched: file 2 stays open and in state
  // "r". The other errors come after the old file has been closed, so the unit is left with no
  // file (0) and file 2 is at "k". In all five cases file 1 keeps its "n".
  const Case cases[] = {
      {"action x", "a.txt", "x", "t", 0, "E-Unexpected type", 2, "r"},
      {"form g", "a.txt", "r", "g", 0, "E-Unexpected form", 2, "r"},
      {"text with a record length", "a.txt", "r", "t", 5, "E-Expect RECL=0", 0, "k"},
      {"missing file to read", "none.txt", "r", "t", 0, "E-New file not opened", 0, "k"},
      {"missing header file to write", "none.har", "w", "h", 0, "E-New file not opened", 0, "k"},
  };
  write_text("a.txt", "a\n");
  write_text("b.txt", "b\n");
  keep({"a.txt", "b.txt"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_files(3);
    std::int32_t open = 0;
    std::string e;
    kgcofl("b.txt", kgun1_rdun(), open, " ", "r", "t", 2, 1, 3, AFS, 0, e);
    ASSERT_EQ(e, "");
    start();
    kgcofl(c.name, kgun1_rdun(), open, " ", c.action, c.form, 1, 1, 3, AFS, c.recl, e);
    stop();
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(open, c.open_after);
    EXPECT_EQ(AFS(2, 1), c.state2);
    EXPECT_EQ(AFS(1, 1), "n");
    std::string ce;
    clseq(kgun1_rdun(), "keep", ce);
  }
  // A failed open must not leave an empty file behind, even when the action was to write.
  EXPECT_FALSE(std::filesystem::exists("none.txt"));
  EXPECT_FALSE(std::filesystem::exists("none.har"));
  expect_kept();
}

TEST_F(OpeningTest, NameCheckOfAVersion) {
  size_files(3);
  AFN(2, 1) = pad("data.har", 512);
  // With 3 files, numbers 0 and 4 are out of range, as are versions 0 and 10. Version 2 is in
  // range but has no name, and that case alone must also print the line about the blank entry.
  struct Case {
    std::int32_t lfno, v;
    const char* err;
  } cases[] = {{2, 1, ""}, {0, 1, "E-ARG1 problem"}, {4, 1, "E-ARG1 problem"},
               {2, 0, "E-ARG2 problem"}, {2, 10, "E-ARG2 problem"}, {2, 2, "E-AFN problem"}};
  for (const auto& c : cases) {
    std::string e;
    start();
    kgcfn(3, AFN, c.lfno, c.v, e);
    auto lines = stop();
    EXPECT_EQ(e, c.err) << c.lfno << "," << c.v;
    EXPECT_EQ(has_line(lines, "  [AFN(2,2) is blank.]"), c.v == 2 && c.lfno == 2);
  }
}

}  // namespace
