/*
 * Checks how answers are read from a Stored-input file, from the terminal or from a plain text
 * unit. ovincs takes the next answer from the current source, skips comment lines and moves from
 * an incomplete file to the terminal when the file runs out; ovinc2 reads from a unit given by
 * number. Tests first set the source, through use_stored_input() or console_set_input(), then read
 * between start() and stop() so that echoes and messages can be checked.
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

class Input : public MessageTest {
 protected:
  // A Stored-input file on a unit of the table, in state "u" (complete) or "a" (incomplete).
  std::int32_t use_stored_input(const std::string& text, char state) {
    {
      // The inner scope closes the stream, so the text is on disk before the unit opens the same
      // file.
      std::ofstream f("answers.sti", std::ios::binary);
      f << text;
    }
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    std::int32_t w = u;
    ovunit("w512", w, e);
    platform::OpenRequest rq;
    rq.name = "answers.sti";
    rq.status = platform::FileStatus::old_file;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    ovssti(state, u, e);
    EXPECT_EQ(e, "");
    return u;
  }
  // Matches a whole line, leading blanks included, not a part of one.
  static bool has(const Lines& out, const std::string& l) {
    return std::find(out.begin(), out.end(), l) != out.end();
  }
};

TEST_F(Input, AnswersFromAStoredInputFile) {
  // Five lines give four answers: the comment line is skipped, while the blank line counts as an
  // answer. A doubled !! stands for one literal !, and the tab becomes a blank.
  use_stored_input("y ! yes please\n! only a comment\na!!b\n   \nx\ty\n", 'u');
  struct Case {
    std::string answer;
  };
  std::string e;
  start();
  std::vector<std::string> got;
  for (int k = 0; k < 4; ++k) {
    // Filled with # so that a position the call fails to overwrite shows up in the comparison;
    // short answers must be padded with blanks to all six characters.
    std::string line(6, '#');
    ovincs(line, e);
    got.push_back(line);
  }
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(got, (std::vector<std::string>{"y     ", "a!b   ", "      ", "x y   "}));
  // Every line read is echoed, comment lines included.
  EXPECT_TRUE(has(out, " y ! yes please"));
  EXPECT_TRUE(has(out, " ! only a comment"));
  EXPECT_TRUE(has(out, " x y"));
}

TEST_F(Input, EndOfTheStoredInputFile) {
  const std::int32_t u = use_stored_input("only\n", 'u');
  std::string e, line;
  start();
  ovincs(line, e);
  ovincs(line, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
  EXPECT_TRUE(has(out, "   ** END OF FILE reached during a read from"));
  EXPECT_TRUE(has(out, "     the Stored-input file on unit number " + std::to_string(u) + "."));
  EXPECT_TRUE(has(out, "   (ERROR RETURN FROM ROUTINE: OVINC2)"));
}

TEST_F(Input, EndOfTerminalInput) {
  platform::console_set_input("");
  std::string e, line;
  start();
  ovincs(line, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
  EXPECT_TRUE(has(out, "   **STOP since end of file reached during"));
  EXPECT_TRUE(has(out, "     a read statement from default input unit *."));
}

TEST_F(Input, IncompleteStoredInputFileContinuesAtTheTerminal) {
  // State 'a' marks the file as incomplete: after its one line, reading goes on at the terminal,
  // and the state ends as 'n'.
  use_stored_input("first\n", 'a');
  platform::console_set_input("second ! typed\nthird\n");
  std::string e;
  std::vector<std::string> got;
  start();
  for (int k = 0; k < 3; ++k) {
    std::string line;
    ovincs(line, e);
    got.push_back(trim(line));
  }
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(has(out, " (Finished reading incomplete Stored-input file 'answers.sti'.)"));
  EXPECT_TRUE(has(out, "   Please respond to the previous prompt and to all that follow."));
  EXPECT_TRUE(has(out, "   Your answers will be added to this Stored-input file."));
  char state = '?';
  std::int32_t u = 0;
  ovsti(state, u, e);
  EXPECT_EQ(state, 'n');
  // The units are closed first so that the added answers are in the file when its bytes are read.
  platform::unit_close_all();
  // The answers given at the terminal complete the file.
  EXPECT_EQ(read_bytes("answers.sti"), "first\nsecond ! typed\nthird\n");
}

TEST_F(Input, AnswersAreStoredWhenAsked) {
  const std::int32_t store = open_text_unit("stored.sti", 512);
  std::string e;
  ovssif(1, store, e);
  // Two reads use up three lines, since the note is passed over, yet all three are stored,
  // comments included.
  platform::console_set_input("3 ! steps\n! note\nyes\n");
  std::string a, b;
  start();
  ovincs(a, e);
  ovincs(b, e);
  stop();
  close_unit(store);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_bytes("stored.sti"), "3 ! steps\n! note\nyes\n");
}

TEST_F(Input, ControlZEndsTheUsefulLines) {
  use_stored_input(std::string("abc\x1a\n\nnext\n"), 'u');
  std::string e, a, b, c;
  start();
  ovincs(a, e);
  ovincs(b, e);
  EXPECT_EQ(e, "");
  ovincs(c, e);
  const Lines out = stop();
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, " ");
  EXPECT_EQ(e, "E-Control character in Stored-input file/terminal input");
  EXPECT_TRUE(has(out, "  %% Found a Control-Z character in the Stored-input file"));
  EXPECT_TRUE(has(out, "    at character position 4 in line 1."));
  EXPECT_TRUE(has(out, " [Having such a character before the end of the file will"));
}

TEST_F(Input, RefusedControlCharacters) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // Text after a Control-Z on the same line is refused at once, and a form feed is refused
  // wherever the line goes on.
  for (const Case& c : {Case{"a\fb", "    [The offending character has ICHAR value 12.]"},
                        Case{"z\x1az", "    at character position 2 in line 1"}}) {
    platform::console_set_input(c.line + "\n");
    std::string e, line, none;
    std::int32_t zero = 0;
    ovstil('b', 'n', none, zero, zero, zero, e);
    start();
    ovincs(line, e);
    const Lines out = stop();
    EXPECT_EQ(e, "E-Control character in Stored-input file/terminal input") << c.shown;
    EXPECT_TRUE(has(out, c.shown)) << ::testing::PrintToString(out);
  }
}

TEST_F(Input, AnswersLongerThanTheLimit) {
  struct Case {
    std::string line;
    std::int32_t count;
  };
  // A character far past the limit is reported too, not dropped with the rest of the line.
  const std::string far = "x" + std::string(598, ' ') + "y";
  // Only non-comment characters count. 501 letters are too many, and x, 598 blanks and y make 600;
  // the last line is longer still, but 499 letters and a blank come to 500 before its comment, so
  // it passes. A count of -1 marks that case.
  for (const Case& c : {Case{std::string(501, 'a'), 501}, Case{far, 600},
                        Case{std::string(499, 'b') + " ! a comment running past the limit" + std::string(60, '-'), -1}}) {
    platform::console_set_input(c.line + "\n");
    std::string e, line;
    start();
    ovincs(line, e);
    const Lines out = stop();
    if (c.count < 0) {
      EXPECT_EQ(e, "");
      EXPECT_EQ(line, std::string(499, 'b') + " ");
      continue;
    }
    EXPECT_EQ(e, "E-Terminal input too long");
    // The over-long answer is still handed back whole along with the error.
    EXPECT_EQ(trim(line), trim(c.line));
    EXPECT_TRUE(has(out, "    input line has at least " + std::to_string(c.count) +
                             " non-comment characters."));
  }
}

TEST_F(Input, LinesOfATextFile) {
  const std::int32_t u = open_text_unit("data.txt");
  std::string iomsg, e;
  platform::unit_write_line(u, "value ! comment", iomsg);
  platform::unit_write_line(u, std::string(700, 'w'), iomsg);
  platform::unit_rewind(u, iomsg);
  std::string line;
  std::int32_t got = 0;
  ovinc2(u, line, got, e);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(line, "value ");
  line.clear();
  ovinc2(u, line, got, e);
  EXPECT_EQ(line, std::string(700, 'w'));  // read whole
  start();
  ovinc2(u, line, got, e);
  EXPECT_EQ(stop(), (Lines{"  ", "  Error reading from file."}));
  EXPECT_EQ(got, 0);
  EXPECT_EQ(e, "");
  // Until here, reading past the end gave a message, got = 0 and a clean status. With recovery
  // off, the same third read sets an error.
  ovsrec(0, e);
  platform::unit_rewind(u, iomsg);
  for (int k = 0; k < 3; ++k) ovinc2(u, line, got, e);
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  close_unit(u);
}
