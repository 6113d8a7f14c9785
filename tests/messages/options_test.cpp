/*
 * Exercises the option menus and option statements the way a batch user meets them, through typed
 * answers, captured terminal lines, the returned error string and global option state. In the menu
 * tests a run is first started on a Stored-input file; answers that the start-up does not take are
 * left for the menu called next. Output is collected between start() and stop(), so the report of
 * one call can be checked apart from the next. Debug flags and the OVRCON string are globals,
 * which is why some tests set or clear entries before the call under test.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/debug_options.h"
#include "cmdfile/options_menu.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::string_view ident = "<testmodel 21-DEC-2026 (a KALTOR-generated program)>";

class Menus : public MessageTest {
 protected:
  // Starts the run with its answers on a Stored-input file named on the command line.
  Lines start_with_answers(const std::string& answers, std::int32_t askbop, std::string& e) {
    // The temporary stream is destroyed at the end of this statement, so the answers are flushed
    // and the file closed before ovstrt runs.
    std::ofstream("menu.sti") << answers;
    ovsetargs({"-sti", "menu.sti"});
    start();
    // askbop decides whether the basic options menu is asked. With 1 the answers are taken by that
    // menu; with 0 the first answer is still unread when this returns, and the later tests rely on
    // that.
    ovstrt(ident, askbop, "KGPROG", 41000, e);
    return stop();
  }
  // Matches a part of a line, so leading blanks and text after the phrase do not matter.
  static bool has_text(const Lines& out, const std::string& t) {
    return std::any_of(out.begin(), out.end(),
                       [&](const std::string& l) { return l.find(t) != std::string::npos; });
  }
  // Gives the first line holding t, or an empty string if there is none. A search for the arrow in
  // that empty string finds nothing, so a missing menu line fails the test just as an unmarked one
  // does.
  static std::string line_with(const Lines& out, const std::string& t) {
    for (const auto& l : out)
      if (l.find(t) != std::string::npos) return l;
    return {};
  }
};

}  // namespace

TEST_F(Menus, BasicOptionsMenuFromAStoredInputFile) {
  ORVANTA_NEWER_RELEASE_ONLY("twelve basic options");
  std::string e;
  // The answers choose brief prompts, ask for help on BAT, keep the log and choose RH2; the empty
  // line ends the menu. Help in between must not disturb the choices already made.
  const Lines out = start_with_answers("bpr\n?bat\nklg\nrh2\n\n", 1, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_text(out, "ORVANTA OPTIONS"));
  // STI from the command line marks STI and, through batch mode, BAT.
  EXPECT_NE(line_with(out, "BAT Run in batch").find("-->"), std::string::npos);
  EXPECT_NE(line_with(out, "STI Take inputs from a Stored-input file").find("-->"),
            std::string::npos);
  EXPECT_TRUE(has_text(out, "Brief prompts"));
  EXPECT_TRUE(has_text(out, " BAT  Run in batch "));
  EXPECT_TRUE(has_text(out, "If you select option STI, SIF or ASI then BAT is selected"));
  EXPECT_TRUE(has_text(out, R"([See Section 48.3 of the ORVANTA Manual, "Interactive)"));
  EXPECT_TRUE(has_text(out, "End of help - Returned to main menu"));
  EXPECT_TRUE(has_text(out, "Keeping temporary log file"));
  EXPECT_TRUE(has_text(out, "Never writing V2 header arrays"));
  // Indexes into OVRCON count from 0, while the program's own messages count positions from 1, so
  // OVRCON[4] is position 5.
  EXPECT_EQ(ovrun::OVRCON[4], 'b');  // brief prompts
  EXPECT_EQ(ovrun::OVRCON[0], 'n');  // no recovery in batch
  // The kept temporary log stays the log of the run.
  EXPECT_EQ(ovrun::OVRCON[18], 'b');
}

TEST_F(Menus, InvalidBasicOptionEndsABatchRun) {
  std::string e;
  // Answers from a Stored-input file put the run in batch mode, where a bad option is not asked
  // for again: the report is printed and the error returned at once.
  const Lines out = start_with_answers("xyz\n\n", 1, e);
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(has_text(out, "Invalid option"));
}

TEST_F(Menus, HelpOnProgramOptionsAndRefusedCodes) {
  ORVANTA_NEWER_RELEASE_ONLY("manual references as plain text");
  std::string e;
  start_with_answers("x\n", 0, e);
  ASSERT_EQ(e, "");
  start();
  kghop("eaa", e);
  // An unknown code is answered with a message and is no failure, so e is still empty after both
  // requests.
  kghop("xyz", e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has_text(out, " EAA  Echo all activity "));
  EXPECT_TRUE(has_text(out, R"("Echoing activity" means reporting all reads, formulas, sets,)"));
  EXPECT_TRUE(has_text(out, "Either 'xyz' is not an option or help is not available yet."));
  start();
  kghop("nsc", e);
  const Lines refused = stop();
  // A withdrawn code differs from an unknown one: the error is set, yet the manual reference is
  // still printed.
  EXPECT_EQ(e, "E-Options NSC/NSE no longer available");
  EXPECT_TRUE(has_text(refused, "[See Section 33.4 of the ORVANTA Manual"));
}

TEST_F(Menus, ScreenRefusesAnUnknownCaller) {
  std::string e;
  start();
  // An unrecognised first argument counts as a mistake in the program, not in the input, so the
  // internal error flag is raised along with the message.
  kgdop("pn", ' ', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected CALLER");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

TEST_F(Menus, DebugOptionsFromTheCommandFile) {
  struct Case {
    std::string statement;
    std::string error;
    // Holds the distinct numbers expected to be switched on; it is empty for a refused statement.
    std::vector<int> set;
  };
  // Accepted numbers are plain integers from 1 to 400. A sign, a decimal point or a 0 gives the
  // same message as something that is no integer, while 401 has its own. A repeated number is no
  // error: 5 7 5 leaves two flags on.
  const Case cases[] = {{"debug options = 32 ;", "", {32}},
                        {"debug options = 5 7 5 ;", "", {5, 7}},
                        {"debug options = ;", "E-No debug options listed", {}},
                        {"debug options = 0 ;", "E-integer debug options expected", {}},
                        {"debug options = +3 ;", "E-integer debug options expected", {}},
                        {"debug options = 2.5 ;", "E-integer debug options expected", {}},
                        {"debug options = 401 ;", "E-debug option too large", {}}};
  for (const Case& c : cases) {
    // DEBG is global and counts from 1. Clearing it for each case keeps the flags of the case
    // before out of the count below.
    for (int k = 1; k <= kgdebg::NDEBG; ++k) kgdebg::DEBG(k) = 0;
    // Start and end of a statement are columns counted from 1, both inclusive. "debug options = 32
    // ;" has 20 characters, so it runs from 1 to 20.
    std::vector<std::int32_t> cmst = {1};
    const std::vector<std::int32_t> cmen = {static_cast<std::int32_t>(c.statement.size())};
    std::string e;
    start();
    cmdbop(static_cast<std::int32_t>(c.statement.size()), c.statement, 1, cmst, cmen, 1,
           kgdebg::NDEBG, kgdebg::DEBG, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.statement;
    // The total together with the check of each listed number proves that exactly the expected
    // flags are on. For the refused statements it proves that no flag was touched.
    int count = 0;
    for (int k = 1; k <= kgdebg::NDEBG; ++k) count += kgdebg::DEBG(k) != 0;
    EXPECT_EQ(count, static_cast<int>(c.set.size())) << c.statement;
    for (int k : c.set) EXPECT_EQ(kgdebg::DEBG(k), 1) << c.statement;
    if (c.error == "E-debug option too large") {
      EXPECT_TRUE(has_text(out, "Debug options cannot exceed 400."));
    }
  }
  // A second statement is refused after the first has been applied.
  const std::string text = "debug options = 3 ;debug options = 4 ;";
  // Each statement has 19 characters, so the first fills columns 1 to 19 and the second 20 to 38.
  // The last case of the loop left no flag on, which the checks of 3 and 4 depend on.
  std::vector<std::int32_t> cmst = {1, 20};
  const std::vector<std::int32_t> cmen = {19, 38};
  std::string e;
  start();
  cmdbop(38, text, 2, cmst, cmen, 2, kgdebg::NDEBG, kgdebg::DEBG, e);
  stop();
  EXPECT_EQ(e, "E-Two 'DEBUG OPTIONS =' statements");
  EXPECT_EQ(kgdebg::DEBG(3), 1);
  EXPECT_EQ(kgdebg::DEBG(4), 0);
}

TEST_F(Menus, HelpRequestsAtTheBasicOptionsMenu) {
  std::string e;
  const Lines out = start_with_answers("??\nx\n?\nbatch\n?rpt\n?zzz\n\n", 1, e);
  ASSERT_EQ(e, "");
  // "??" shows the first page and its pause; any answer there ends the listing.
  EXPECT_TRUE(has_text(out, "Enter <Carriage Return> to continue HELP information, or"));
  // BPR comes after the pause, so its absence shows that the listing really stopped there.
  EXPECT_FALSE(has_text(out, " BPR  Brief Prompts "));
  EXPECT_TRUE(has_text(out, "Please enter help option"));
  EXPECT_TRUE(has_text(out, "Either 'zzz' is not an option or no help is available yet."));
  const auto pages = std::count_if(out.begin(), out.end(), [](const std::string& l) {
    return l.find(" BAT  Run in batch ") != std::string::npos;
  });
  EXPECT_EQ(pages, 2);
  const auto closings = std::count_if(out.begin(), out.end(), [](const std::string& l) {
    return l.find("End of help - Returned to main menu") != std::string::npos;
  });
  EXPECT_EQ(closings, 3);  // "??", "?" then batch, and "?rpt" (no page of its own)
}

TEST_F(Menus, DebugOptionsFromAPromptedList) {
  std::string e;
  // The first ovdbsl call takes the line "0"; the second takes the total 3 and then the list.
  start_with_answers("0\n3\n5 9 401\n", 0, e);
  ASSERT_EQ(e, "");
  // Switched on by hand so that the clearing can be seen.
  kgdebg::DEBG(7) = 1;
  start();
  ovdbsl(kgdebg::NDEBG, kgdebg::DEBG, e);  // a total of 0 clears everything
  EXPECT_EQ(e, "");
  EXPECT_EQ(kgdebg::DEBG(7), 0);
  // Both prompts are shown, even for an empty list.
  EXPECT_EQ(stop(), (Lines{"  ", "  Setting DEBUG options", "  ", "  Enter the total number of DEBUG options:",
                           " 0", "  ", "  Enter the list of DEBUG numbers:"}));
  start();
  ovdbsl(kgdebg::NDEBG, kgdebg::DEBG, e);
  const Lines out = stop();
  // One bad number makes the call fail, but the valid 5 and 9 of the same list stay set.
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(kgdebg::DEBG(5), 1);
  EXPECT_EQ(kgdebg::DEBG(9), 1);
  EXPECT_TRUE(has_text(out, "DEBUG option number 401 is invalid and has been ignored."));
}

TEST_F(Menus, DisplayOptionsNumbersAndMarks) {
  std::string e;
  // The first call sets 10 decimals, widens the page to 150, undoes that with "-dpw", redraws with
  // "/" and leaves on the empty line. "dpl" and "19" wait for the second call.
  start_with_answers("ddc\n10\ndpw\n150\n-dpw\n/\n\ndpl\n19\n", 0, e);
  ASSERT_EQ(e, "");
  std::int32_t dws = 0, twc = 0, dplc = 0, pl = 58, dpwc = 0, pw = 132, ddcc = 0, dec = 6,
               dpn = 1, d1c = 0, doi = 0, nel = 0;
  start();
  // The constants 58, 132 and 6 follow the current values as their defaults; "-dpw" goes back to
  // such a default, and dpwc then returns to 0.
  kgcxo1(1, 'u', dws, twc, dplc, pl, 58, dpwc, pw, 132, ddcc, dec, 6, dpn, d1c, doi, nel, e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(dec, 10);
  EXPECT_EQ(ddcc, 1);
  EXPECT_EQ(pw, 132);
  EXPECT_EQ(dpwc, 0);
  EXPECT_TRUE(has_text(out, "Resetting number of figures after decimal point indisplays to 10"));
  EXPECT_TRUE(has_text(out, "Display page width changed to 150"));
  EXPECT_TRUE(has_text(out, "Resetting display page width to its default value of 132"));
  // The redrawn screen marks DPN and DDC only.
  std::vector<std::string> marked;
  // A marked line has the arrow in columns 5 to 7, counted from 0, and the code in 9 to 11. The
  // length is tested first because substr throws when its start lies beyond the end of the line.
  for (const auto& l : out)
    if (l.size() > 12 && l.substr(5, 3) == "-->") marked.push_back(l.substr(9, 3));
  ASSERT_GE(marked.size(), 3u);
  // Just the last two marks are compared, since earlier drawings of the screen add marks of their
  // own.
  EXPECT_EQ(std::vector<std::string>(marked.end() - 2, marked.end()),
            (std::vector<std::string>{"DDC", "DPN"}));
  // A page length below 20 is refused, and in batch mode that ends the sub-menu.
  start();
  kgcxo1(1, 'u', dws, twc, dplc, pl, 58, dpwc, pw, 132, ddcc, dec, 6, dpn, d1c, doi, nel, e);
  stop();
  EXPECT_TRUE(failed(e));
  EXPECT_EQ(pl, 58);
}
