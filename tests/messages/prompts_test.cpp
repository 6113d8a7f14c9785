/*
 * Feeds the prompt routines prepared answers from the console, from text files and from a
 * Stored-input file, then checks the values stored, the error and the exact report lines. What a
 * bad answer does depends on the recovery setting: the question is repeated with recovery on, and
 * after ovsrec(0, e) the call fails. Reading a text file differs again, since a failure there
 * shows as got 0 with a printed report and an empty error. Tests therefore set the mode and the
 * input first, then make the call between start() and stop().
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/terminal_capture.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"

using Lines = std::vector<std::string>;

class Prompts : public MessageTest {
 protected:
  // Compares whole lines, so leading blanks in the expected text count.
  static bool has(const Lines& out, const std::string& l) {
    return std::find(out.begin(), out.end(), l) != out.end();
  }
  // Writes the text, opens it on a new unit and returns that unit; the caller has to close it.
  std::int32_t text_file(const std::string& name, const std::string& text) {
    {
      // Binary mode keeps the line ends as given, and the inner block closes the stream before the
      // unit is opened on the same file.
      std::ofstream f(name, std::ios::binary);
      f << text;
    }
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::old_file;
    std::string iomsg;
    // A fatal ASSERT needs a function returning void, so a failed opening is recorded here and the
    // unit is still returned.
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    return u;
  }
};

TEST_F(Prompts, BadIntegerListsAreMarked) {
  struct Case {
    std::int32_t num;
    std::string answer;
    std::string message;
    // Column of the "?" under the echoed answer, counted from 1.
    std::size_t marker;
  };
  // The marker stands under the item that broke the rule. "4*0" means four zeros where three are
  // wanted; in "1,,2" the second comma, column 3, closes an empty item; "0*5" fails because a
  // repeat count must be positive. A tab counts as one column, so in the last case the surplus 6
  // is in column 4.
  const std::vector<Case> cases = {
      {3, "4*0", "Expecting 3 integers but found (at least) 4.", 3},
      {3, "1,,2", "Expecting an integer.", 3},
      {2, ",1", "Expecting an integer.", 1},
      {2, "2*", "Expecting an integer.", 2},
      {2, "*5", "Expecting (a positive) integer.", 1},
      {2, "0*5", "Expecting (a positive) integer.", 1},
      {2, "1 x7", "Expecting an integer.", 3},
      {1, "\t5 6", "Expecting 1 integers but found (at least) 2.", 4},
  };
  std::string e;
  // Without this a bad answer would be asked for again instead of ending the call.
  ovsrec(0, e);
  for (const Case& c : cases) {
    platform::console_set_input(c.answer + "\n");
    // Filled with 9 so that stored values can be told from untouched ones. "4*0" leaves three
    // zeros: the wanted places are filled before the surplus is found.
    std::vector<std::int32_t> a(3, 9);
    std::int32_t got = 0;
    e.clear();
    start();
    ovini2(0, "ov", 3, a, 1, c.num, 1, got, e);
    const Lines out = stop();
    EXPECT_EQ(e, "E-Unexpected input in non-recovery mode") << c.answer;
    std::string marker(c.marker, ' ');
    marker[c.marker - 1] = '?';
    // The report repeats the answer with one leading blank and with a tab turned into a blank, so
    // the marker line, shifted by the same blank, stays in step with it.
    const Lines tail = {"  ", " " + trim(c.answer[0] == '\t' ? " 5 6" : c.answer), " " + marker,
                        " " + c.message};
    // The answer is echoed first; the report follows it.
    ASSERT_GE(out.size(), 5u) << c.answer;
    EXPECT_EQ(Lines(out.begin() + 1, out.begin() + 5), tail) << c.answer;
    if (c.answer == "4*0") {
      EXPECT_EQ(a, (std::vector<std::int32_t>{0, 0, 0}));
    }
  }
}

TEST_F(Prompts, ListsRunOverLinesWithStride) {
  platform::console_set_input("1, 2\n3 4\n");
  std::vector<std::int32_t> a(8, 0);
  std::string e;
  start();
  // Four values from position 1 with stride 2 go to positions 1, 3, 5 and 7 of the 8, and the
  // places between keep their 0. The second line is read because the first holds just two values.
  ovinia(8, a, 1, 4, 2, e);
  stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(a, (std::vector<std::int32_t>{1, 0, 2, 0, 3, 0, 4, 0}));
  // No values wanted: no line is read at all.
  platform::console_set_input("");
  std::int32_t got = 0;
  ovini2(0, "ov", 8, a, 1, 0, 1, got, e);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(e, "");
}

TEST_F(Prompts, RecoveryAsksAgain) {
  // Each question gets one bad answer and then a good one: "x" then 5, 7 then 3 for the range 1 to
  // 5, and 1 then 2 for the minimum of 2.
  platform::console_set_input("x\n5\n7\n3\n1\n2\n");
  std::string e;
  std::int32_t v = 0, b = 0, m = 0;
  start();
  ovinnt(v, e);
  ovbet(1, 5, b, e);
  ovinim(m, 2, e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(v, 5);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(m, 2);
  EXPECT_TRUE(has(out, "  Please input the integer again."));
  EXPECT_TRUE(has(out, "  Your input 7 is larger than expected."));
  EXPECT_TRUE(has(out, "   It must not be more than 5."));
  EXPECT_TRUE(has(out, "   (It must be between 1 and 5.)"));
  EXPECT_TRUE(has(out, "  Your response must be greater than or equal to 2."));
}

TEST_F(Prompts, BadSingleAnswersEndABatchRun) {
  std::string e;
  ovsrec(0, e);
  platform::console_set_input("0\n");
  std::int32_t v = 0;
  start();
  ovbet(1, 5, v, e);
  Lines out = stop();
  EXPECT_EQ(e, "E-INVALID INPUT IN NON-RECOVERY MODE");
  EXPECT_TRUE(has(out, "  Your input 0 is lower than expected."));
  EXPECT_TRUE(has(out, "   It must be at least 1."));
  // The same string serves both calls, so the first failure is cleared before the second is
  // tested.
  e.clear();
  platform::console_set_input("x\n");
  char c = ' ';
  start();
  ansck(c, "yn", e);
  out = stop();
  EXPECT_EQ(e, "E-Unexpected choice in batch");
  EXPECT_TRUE(has(out, "  Your choice 'x' is not one of those expected."));
  EXPECT_TRUE(has(out, "   y  n"));
}

TEST_F(Prompts, Choices) {
  // Letter case is ignored and the first letter of a longer answer decides, so "Y" gives y and
  // "no" gives n.
  platform::console_set_input("Y\nno\n");
  std::string e;
  char a = ' ', b = ' ';
  start();
  ansck(a, "yn", e);
  ansck(b, "yn", e);
  stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(a, 'y');
  EXPECT_EQ(b, 'n');
}

TEST_F(Prompts, Reals) {
  platform::console_set_input("2*1.5 0.25\n");
  std::vector<float> r(3, 0.0f);
  std::int32_t got = 0;
  std::string e;
  start();
  ovinra(0, "ov", 3, r, 1, 3, 1, got, e);
  stop();
  EXPECT_EQ(r, (std::vector<float>{1.5f, 1.5f, 0.25f}));
  ovsrec(0, e);
  // The repeat count is good but the value is not, so the marker goes under the x in column 3.
  platform::console_set_input("2*x\n");
  start();
  ovinra(0, "ov", 3, r, 1, 2, 1, got, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(has(out, "   ?"));
  EXPECT_TRUE(has(out, " Expecting one or more real numbers."));
}

TEST_F(Prompts, FreeFormatReadsFromATextFile) {
  // The first read spans two lines: 1, then 3 twice, an empty item that leaves its place at -1,
  // then 5 and 7. The second stops at the slash after 4, so its other places keep -1. The 8 is
  // dropped with the rest of its line, and the third read meets the end of the file.
  const std::int32_t u = text_file("values.txt", "1 2*3 , ,5\n7\n4 / 8\n");
  std::vector<std::int32_t> a(6, -1);
  std::int32_t got = 0;
  std::string e;
  ovini2(u, "ft", 6, a, 1, 6, 1, got, e);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(a, (std::vector<std::int32_t>{1, 3, 3, -1, 5, 7}));
  std::vector<std::int32_t> b(3, -1);
  ovini2(u, "ft", 3, b, 1, 3, 1, got, e);
  EXPECT_EQ(b, (std::vector<std::int32_t>{4, -1, -1}));
  start();
  ovini2(u, "ft", 3, b, 1, 1, 1, got, e);
  const Lines out = stop();
  EXPECT_EQ(got, 0);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has(out, "   End of file reached unexpectedly while reading data from a text file."))
      << ::testing::PrintToString(out);
  close_unit(u);
  // A line end separates like a blank, so a comma opening the next line follows the value
  // before it and is no empty value.
  const std::int32_t v = text_file("more.txt", "1\n,2\nx\n");
  std::vector<std::int32_t> c(2, -1);
  ovini2(v, "ft", 2, c, 1, 2, 1, got, e);
  EXPECT_EQ(c, (std::vector<std::int32_t>{1, 2}));
  start();
  ovini2(v, "ft", 2, c, 1, 1, 1, got, e);
  const Lines bad = stop();
  EXPECT_EQ(got, 0);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has(bad, "   There was an error reading data from a text file."))
      << ::testing::PrintToString(bad);
  close_unit(v);
}

TEST_F(Prompts, StyleMisuseIsAnInternalError) {
  std::vector<std::int32_t> a(2, 0);
  std::int32_t got = 0;
  // Style "ft" is refused on unit 0, the terminal, and an unknown style is refused by name. Both
  // count as program errors and raise the flag, which is cleared before each pass.
  for (const auto& [style, text] : {std::pair{"ft", "E-Bad terminal STYLE"},
                                    std::pair{"xx", "E-Unexpected STYLE"}}) {
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    start();
    ovini2(0, style, 2, a, 1, 1, 1, got, e);
    stop();
    EXPECT_EQ(e, text);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  }
  std::string e;
  start();
  // Two values from position 2 would need position 3 of an array of 2.
  ovini2(0, "ov", 2, a, 2, 2, 1, got, e);
  stop();
  EXPECT_EQ(e, "E--TYPE: 1  POSITION: 130");
}

TEST_F(Prompts, LongLineOfATextFile) {
  // The line has 505 characters, 5 over the limit of 500. got starts at 1 so that the 0 below must
  // come from the call.
  const std::int32_t u = text_file("long.txt", std::string(505, '1') + "\n");
  std::vector<std::int32_t> a(1, 0);
  std::int32_t got = 1;
  std::string e;
  start();
  ovini2(u, "ov", 1, a, 1, 1, 1, got, e);
  const Lines out = stop();
  EXPECT_EQ(got, 0);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has(out, "  (Reading integer data from a text file.)"));
  EXPECT_TRUE(has(out, "  %% Line is too long. Line length should not exceed 500."));
  EXPECT_TRUE(has(out, "  Positions 460 to 510 in this line are"));
  close_unit(u);
}

TEST_F(Prompts, AnsweredFromAnIncompleteStoredInputFileThenTheTerminal) {
  {
    std::ofstream f("run.sti", std::ios::binary);
    // The text after "!" is a remark and is not part of the answer 3.
    f << "3 ! number of steps\n";
  }
  std::string e, iomsg;
  std::int32_t u = 0;
  ovunit("new", u, e);
  std::int32_t w = u;
  ovunit("w512", w, e);
  platform::OpenRequest rq;
  rq.name = "run.sti";
  rq.status = platform::FileStatus::old_file;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
  ovssti('a', u, e);
  ovsrec(0, e);  // answers from files run in batch
  // The file answers the first question alone; these two lines answer the rest once it is used up.
  platform::console_set_input("Y\n2*0.5\n");
  std::int32_t steps = 0;
  char choice = ' ';
  std::vector<float> r(2, 0.0f);
  std::int32_t got = 0;
  start();
  ovinnt(steps, e);
  ansck(choice, "yn", e);
  ovinra(0, "ov", 2, r, 1, 2, 1, got, e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(choice, 'y');
  EXPECT_EQ(r, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_TRUE(has(out, " (Finished reading incomplete Stored-input file 'run.sti'.)"));
  // The units are closed before the file is read back, so that written lines have reached it. The
  // terminal answers were added as typed: the file has "Y" although the choice returned is y.
  platform::unit_close_all();
  EXPECT_EQ(read_bytes("run.sti"), "3 ! number of steps\nY\n2*0.5\n");
}
