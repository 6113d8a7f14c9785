/*
 * Checks what the error reporters print and what they leave behind: the error string, the internal
 * error flag and the stored opening message. Each reporter gets a status number directly, so no
 * real failure has to be provoked. The tests show the order of precedence: an earlier error is
 * kept, and a message given with a report wins over the stored one. The stored message is global,
 * so the test that sets it must blank it again.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"

using Lines = std::vector<std::string>;

class Reports : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovscmp(e);  // the compiler code of this build
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_EQ(e, "");
  }
};

TEST_F(Reports, InsufficientMemory) {
  std::string e;
  start();
  ovaerr(5014, e);
  EXPECT_EQ(stop(), (Lines{"  ", "  %% Unable to allocate sufficient memory.",
                           "  (IOSTAT value is 5014.)"}));
  EXPECT_EQ(e, "E-Insufficient memory");
  // Running out of memory is no program mistake, so the flag stays 0, unlike for the deallocation
  // below.
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
}

TEST_F(Reports, DeallocatingSomethingNotAllocated) {
  std::string e;
  start();
  ovderr(1, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Trying to deallocate something not allocated");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[1], "  %% Trying to deallocate something not allocated.");
  // The routine's name is expected on the last line but one of the report.
  EXPECT_EQ(out[out.size() - 2], "   (ERROR RETURN FROM ROUTINE: OVDERR)");
  e.clear();
  start();
  // Status 1 has a message of its own; another status such as 77 gives the general error.
  ovderr(77, e);
  stop();
  EXPECT_EQ(e, "E-Deallocation error");
}

TEST_F(Reports, EndfileErrorKeepsAnEarlierFailure) {
  // The report is still printed, but e is filled in only when it holds no failure yet, as the
  // second call with an empty string shows.
  std::string e = "E-Earlier";
  start();
  ovefer(60, 28, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Earlier");
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[1], "   **STOP since error putting ENDFILE record on unit number 60.");
  EXPECT_EQ(out[2], "      (IOSTAT value is 28.)");
  std::string clean;
  start();
  ovefer(60, 28, clean);
  stop();
  EXPECT_EQ(clean, "E-ENDFILE error");
}

TEST_F(Reports, BackspaceRepeatsRecords) {
  const std::int32_t u = open_text_unit("three.txt");
  std::string iomsg, line, e;
  for (const char* l : {"one", "two", "three"}) platform::unit_write_line(u, l, iomsg);
  platform::unit_rewind(u, iomsg);
  // Reading all three lines puts the unit after "three". Going back 0 records changes nothing, and
  // going back 2 puts it before "two", which is the next line read.
  for (int k = 0; k < 3; ++k) platform::unit_read_line(u, line, iomsg);
  start();
  ovbsp(u, 0, e);
  ovbsp(u, 2, e);
  EXPECT_TRUE(stop().empty());
  platform::unit_read_line(u, line, iomsg);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(e, "");
  close_unit(u);
}

TEST_F(Reports, WriteErrorReport) {
  std::string e;
  start();
  ovwerr(61, 28, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-WRITE ERROR");
  // The report also records the write error in position 25 of the control string.
  EXPECT_EQ(ovrun::OVRCON[24], 'y');
  EXPECT_NE(std::find(out.begin(), out.end(), "  Is the disk full?"), out.end());
}

TEST_F(Reports, StatusDescriptions) {
  struct Case {
    std::int32_t status;
    std::string text;
  };
  // The report has four lines, with the text on the third. Status 0 means no error and prints
  // nothing as long as no opening message is stored.
  for (const Case& c : {Case{5016, "Attempted to read more data than exists in a record"},
                        Case{-1, "end-of-file condition occurred"},
                        Case{5008, "Tried to read past end-of-file record"}}) {
    start();
    ovtios(c.status);
    const Lines out = stop();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2], " " + c.text);
  }
  start();
  ovtios(0);
  EXPECT_TRUE(stop().empty());
}

// The message a failed opening left is never cleared: every later status text shows it, whatever
// the status, unless the failing operation gave its own.
TEST_F(Reports, OpeningMessageIsShownByEveryLaterReport) {
  // The field has a fixed length of 1024, so the text is padded with blanks.
  ovbas1::iomsgstring = pad("No such file or directory: missing.har", 1024);
  struct Case {
    void (*report)();
    const char* text;
  };
  // With a message stored, even status 0 prints it, and 5016 loses its usual description. Only the
  // last case, which passes its own text, shows something else.
  const Case cases[] = {
      {[] { ovtios(2); }, " No such file or directory: missing.har"},
      {[] { ovtios(5016); }, " No such file or directory: missing.har"},
      {[] { ovtios(0); }, " No such file or directory: missing.har"},
      {[] { oviwer(1, quiet_status{}); }, " No such file or directory: missing.har"},
      {[] { ovaerr(5014, quiet_status{}); }, " No such file or directory: missing.har"},
      {[] { ovtios(5016, "short record on unit 70"); }, " short record on unit 70"},
  };
  for (const Case& c : cases) {
    start();
    c.report();
    const Lines out = stop();
    EXPECT_NE(std::find(out.begin(), out.end(), c.text), out.end()) << c.text;
  }
  // Left in place, the text would appear in the reports of tests that run later in the same
  // process.
  ovbas1::iomsgstring = std::string(1024, ' ');
}
