/*
 * Checks how ovtog builds lines from three text parts and their values, from escapes and
 * placeholders through wrapping to the faults it reports. Layout tests go through terminal(),
 * which captures one call between start() and stop(); file tests open a unit, write, close it and
 * only then compare bytes. Terminal lines come back with an extra leading blank. The fault tests
 * also read the shared flag ovbas1::ovinternalerroroccurred.
 */
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/terminal_capture.h"

using Lines = std::vector<std::string>;

class Formatter : public MessageTest {
 protected:
  // Parts left out are passed as \x, which adds no text. The status is checked in here, so a test
  // that compares only the lines still fails when ovtog reports an error.
  Lines terminal(std::string_view s1, std::string_view s2 = R"(\x)", std::string_view s3 = R"(\x)",
                 std::string_view c1 = " ", std::string_view c2 = " ", std::string_view c3 = " ",
                 std::int32_t i1 = 0, std::int32_t i2 = 0, float r1 = 0, float r2 = 0) {
    std::string e;
    start();
    ovtog('t', 0, s1, s2, s3, c1, c2, c3, i1, i2, r1, r2, e);
    Lines out = stop();
    EXPECT_EQ(e, "") << s1;
    return out;
  }
};

TEST_F(Formatter, EscapesAndLineEnds) {
  struct Case {
    std::string s1, s2;
    Lines expected;
  };
  // An empty line shows as two blanks, the leading one and one for the empty text. A \n alone
  // gives two such lines: the one it ends and the one after it.
  const std::vector<Case> cases = {
      {R"(\n \%\% Unable to allocate sufficient memory.)", R"(\x)",
       {"  ", "  %% Unable to allocate sufficient memory."}},
      {"abc", R"(\n)", {" abc", "  "}},
      {R"(\x)", R"(\x)", {"  "}},
      {R"(\n)", R"(\x)", {"  ", "  "}},
      {R"(one\ntwo)", R"(\x)", {" one", " two"}},
      {R"(a back\\slash and 50\%)", R"(\x)", {" a back\\slash and 50%"}},
      // The parts form one text: the second continues the line the first left.
      {"first part", " continues", {" first part continues"}},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal(c.s1, c.s2), c.expected) << c.s1;
}

TEST_F(Formatter, Placeholders) {
  EXPECT_EQ(terminal("%i and %i", R"(\x)", R"(\x)", " ", " ", " ", -42, 7),
            (Lines{" -42 and 7"}));
  // Both %t and %s take c1 to c3 in order. %s keeps the value at full length; %t drops trailing
  // blanks, but leaves one blank of an all-blank value.
  EXPECT_EQ(terminal("[%t][%s][%t]", R"(\x)", R"(\x)", "   ", "AB        ", "xy  "),
            (Lines{" [ ][AB        ][xy]"}));
  // Values are placed as they are, never scanned for escapes or placeholders.
  EXPECT_EQ(terminal("%t", R"(\x)", R"(\x)", R"(50% \n)"), (Lines{R"( 50% \n)"}));
  struct Real {
    float value;
    std::string text;
  };
  for (const Real& r : {Real{1.0f, "1.0000000"}, Real{1.0e10f, "1.00000000E+10"},
                       Real{-0.0625f, "-6.25000000E-02"}, Real{0.5f, "0.50000000"},
                       Real{0.0f, "0.0000000"}, Real{123.456f, "123.45600"}}) {
    EXPECT_EQ(terminal("<%r>", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, r.value),
              (Lines{" <" + r.text + ">"}));
  }
}

TEST_F(Formatter, WrapsAtTheTerminalWidth) {
  std::string words;
  for (char c = 'a'; c < 'a' + 12; ++c) words += (words.empty() ? "" : " ") + std::string(9, c);
  ASSERT_EQ(words.size(), 119u);
  const Lines w = terminal(R"(\n)", words);
  ASSERT_EQ(w.size(), 3u);
  // Eight words with their blanks are exactly 79 characters and would fit, yet the break falls at
  // index 69: only the first 79 characters are searched for a blank, and the next one is at index
  // 79. The blank at the break is dropped.
  EXPECT_EQ(w[1], " " + words.substr(0, 69));
  EXPECT_EQ(w[2], " " + words.substr(70));

  // No blank in the second half of the piece: the text is cut at the full width.
  const std::string late = std::string(30, 'x') + " " + std::string(89, 'y');
  // The only blank, at index 30, is in the first half and is passed over. The first line takes 30
  // + 1 + 48 characters, which leaves 89 - 48 = 41 for the second.
  EXPECT_EQ(terminal(R"(\n)", late),
            (Lines{"  ", " " + late.substr(0, 79), " " + std::string(41, 'y')}));
  EXPECT_EQ(terminal(std::string(85, 'z')),
            (Lines{" " + std::string(79, 'z'), " " + std::string(6, 'z')}));
  EXPECT_EQ(terminal(std::string(120, 'q')),
            (Lines{" " + std::string(79, 'q'), " " + std::string(41, 'q')}));
  EXPECT_EQ(terminal(std::string(79, 'k')), (Lines{" " + std::string(79, 'k')}));
}

TEST_F(Formatter, ItemThatDoesNotFitStartsANewLine) {
  // The text before the value has 21 characters, and 21 + 70 = 91 is more than the 79 that fit on
  // a line.
  const std::string value(70, 'v');
  // Without a break mark the line is written as it stands and the value starts the next one.
  EXPECT_EQ(terminal(" The value given is '%t'.", R"(\x)", R"(\x)", value),
            (Lines{"  The value given is '", " " + value + "'."}));
  // With the mark the quote moves with the value.
  EXPECT_EQ(terminal(R"( The value given is \b'%t'.)", R"(\x)", R"(\x)", value),
            (Lines{"  The value given is", " '" + value + "'."}));
  // Items are not filled word by word: a short value that fits stays on the line.
  EXPECT_EQ(terminal(R"( The value given is \b'%t'.)", R"(\x)", R"(\x)", "short"),
            (Lines{"  The value given is 'short'."}));
}

TEST_F(Formatter, ControlCharactersOnTheTerminalAndInFiles) {
  EXPECT_EQ(terminal(R"(a\tb)"),
            (Lines{" a?b", " [[1 control characters replaced in above by ?]]"}));
  const std::int32_t u = open_text_unit("out.txt");
  std::string e;
  start();
  ovtog('f', u, R"(col1\tcol2)", R"(\f)", R"(\x)", " ", " ", " ", 0, 0, 0, 0, e);
  ovtog('u', u, R"(\f)", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0, 0, e);
  ovtog('f', u, R"(\x)", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0, 0, e);
  EXPECT_TRUE(stop().empty());
  close_unit(u);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_bytes("out.txt"), "col1\tcol2\n\f\n\f\n \n");
}

TEST_F(Formatter, CommentLinesStayCommentsWhenWrapped) {
  const std::int32_t u = open_text_unit("data.txt", 20);
  std::string e;
  // At 20 columns the text breaks after jkl, and the rest gets its own ! so that it still reads as
  // a comment.
  ovtog('f', u, "!abc def ghi jkl mno pqr stu", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0, 0, e);
  // A comment line broken at its mark carries the comment mark to the rest.
  ovtog('f', u, R"(! first \b%t)", R"(\x)", R"(\x)", "value of fifteen", " ", " ", 0, 0, 0, 0, e);
  close_unit(u);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_bytes("data.txt"),
            "!abc def ghi jkl\n!mno pqr stu\n! first\n !value of fifteen\n");
}

TEST_F(Formatter, BothTargetsAndUnitWidth) {
  const std::int32_t u = open_text_unit("both.txt", 10);
  std::string e;
  start();
  // Each target wraps at its own width: the 12 characters stay whole on the terminal but break at
  // the blank in the 10-column file.
  ovtog('b', u, "twelve chars", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0, 0, e);
  EXPECT_EQ(stop(), (Lines{" twelve chars"}));
  close_unit(u);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_bytes("both.txt"), "twelve\nchars\n");
}

TEST_F(Formatter, FormatFaultsAreInternalErrors) {
  struct Case {
    std::string s1;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {R"(bad \q)", "E Error in escape character"},
      {"trailing \\", "E Missing escape character"},
      {"%q", "E - Error in percent character"},
      {"ends in %", "E Missing percent character"},
      {"%i %i %i", "E - Too many integer strings"},
      {"%r %r %r", "E - Too many real strings"},
      {"", "E - Error in format message"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because a flag left set by an earlier fault would satisfy the check
    // below.
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    start();
    ovtog('t', 0, c.s1, R"(\x)", R"(\x)", " ", " ", " ", 1, 2, 1, 2, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.fault) << c.s1;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1) << c.s1;
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "   (" + c.fault + ")");
  }
}

TEST_F(Formatter, FourthTextValueFailsAfterTheTextBeforeIt) {
  std::string e;
  start();
  // There are only three text values to take, so the fourth %t is the fault. The text built up to
  // that point is still written, ahead of the error lines.
  ovtog('t', 0, "values %t %t %t %t", R"(\x)", R"(\x)", "A", "B", "C", 0, 0, 0, 0, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E -Too many character strings");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], " values A B C");
  EXPECT_EQ(out[out.size() - 2], "   (ERROR RETURN FROM ROUTINE: OVTOG )");
}

TEST_F(Formatter, BothWithUnitZeroIsRefused) {
  std::string e;
  start();
  ovtog('b', 0, "x", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0, 0, e);
  stop();
  EXPECT_EQ(e, "E Unit number = 0 for 'b' output in OVTOG");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

TEST_F(Formatter, CalledWithAFailedStatusEndsTheRun) {
  // With an error already in the status, ovtog ends the process instead of returning, so the call
  // has to run in a child process.
  EXPECT_EXIT(
      {
        std::string e = "E-Earlier failure";
        ovtog('t', 0, "never shown", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0, 0, e);
      },
      ::testing::ExitedWithCode(1), "");
}
