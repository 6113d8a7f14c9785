#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/options_menu.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::string_view ident = "<testmodel 21-DEC-2026 (a KALTOR-generated program)>";

class Menus : public MessageTest {
 protected:
  // Starts the run with its answers on a Stored-input file named on the command line.
  Lines start_with_answers(const std::string& answers, std::int32_t askbop, std::string& e) {
    std::ofstream("menu.sti") << answers;
    ovsetargs({"-sti", "menu.sti"});
    start();
    ovstrt(ident, askbop, "KGPROG", 41000, e);
    return stop();
  }
  static bool has_text(const Lines& out, const std::string& t) {
    return std::any_of(out.begin(), out.end(),
                       [&](const std::string& l) { return l.find(t) != std::string::npos; });
  }
  static std::string line_with(const Lines& out, const std::string& t) {
    for (const auto& l : out)
      if (l.find(t) != std::string::npos) return l;
    return {};
  }
};

}  // namespace

TEST_F(Menus, BasicOptionsMenuFromAStoredInputFile) {
  std::string e;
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
  EXPECT_TRUE(has_text(out, "[See Section 5.3 of OVD-1]"));
  EXPECT_TRUE(has_text(out, "End of help - Returned to main menu"));
  EXPECT_TRUE(has_text(out, "Keeping temporary log file"));
  EXPECT_TRUE(has_text(out, "Never writing V2 header arrays"));
  EXPECT_EQ(ovrun::OVRCON[4], 'b');  // brief prompts
  EXPECT_EQ(ovrun::OVRCON[0], 'n');  // no recovery in batch
  // The kept temporary log stays the log of the run.
  EXPECT_EQ(ovrun::OVRCON[18], 'b');
}

TEST_F(Menus, InvalidBasicOptionEndsABatchRun) {
  std::string e;
  const Lines out = start_with_answers("xyz\n\n", 1, e);
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(has_text(out, "Invalid option"));
}

TEST_F(Menus, ProgramOptionsMenuFromAStoredInputFile) {
  std::string e;
  start_with_answers(
      "eaa\nnrp\nssi\n3\ndto\ndpw\n150\n-dpn\n?dpn\n\ncrw\nrqf\n-2\nm28\n-iz1\nkz2\n\n", 0, e);
  ASSERT_EQ(e, "");
  KgProgramOptions opts;
  start();
  kgcop("kg", opts, ident, kgdebg::NDEBG, kgdebg::DEBG, e);
  const Lines out = stop();
  ASSERT_EQ(e, "");
  // The first screen marks CPU and IZ1 among the program options (the terminal shows each
  // screen line after one blank).
  EXPECT_EQ(line_with(out, "CPU Report CPU times").substr(3, 3), "-->");
  EXPECT_EQ(line_with(out, "IZ1 Ignore zero coefficients in step 1").substr(33, 3), "-->");
  EXPECT_EQ(line_with(out, "EAA Echo all activity").substr(3, 3), "   ");
  EXPECT_EQ(opts.eaach, 'y');
  EXPECT_EQ(kgpf1(14), 0);
  EXPECT_EQ(kgpf1(2), 3);
  EXPECT_EQ(kgpf1(11), 1);
  EXPECT_EQ(kgdspi[0], 150);
  EXPECT_EQ(kgdspi[1], 58);
  EXPECT_EQ(kgdspi[2], 6);
  EXPECT_EQ(kgdspl[0], 1);  // -DPN: each coefficient on a new page
  EXPECT_EQ(kgchel, "wwwn");
  EXPECT_EQ(dvinc1::reqf, 0);
  EXPECT_EQ(opts.usema48, 0);
  EXPECT_EQ(opts.keepzero1, 1);
  EXPECT_EQ(opts.keepzero2, 1);
  EXPECT_EQ(opts.twcorder, "row");
  EXPECT_TRUE(has_text(out, "Echoing all activity"));
  EXPECT_TRUE(has_text(out, "Not reusing pivots"));
  EXPECT_TRUE(has_text(out, "Display page width changed to 150"));
  EXPECT_TRUE(has_text(out, "Each coefficient displayed will start on a new page"));
  EXPECT_TRUE(has_text(out, "DISPLAY/TERMINAL/TEXT FILE OPTIONS"));
  EXPECT_TRUE(has_text(out, "Check-on-read discrepancies generate warnings"));
  EXPECT_TRUE(has_text(out, "Will use MA28 routines to solve equations"));
  EXPECT_TRUE(has_text(out, "[The default changed with Release 7.0."));
}

TEST_F(Menus, ProgramOptionsRefuseUnknownCodesInBatch) {
  std::string e;
  start_with_answers("xyz\n\n", 0, e);
  ASSERT_EQ(e, "");
  KgProgramOptions opts;
  start();
  kgcop("kg", opts, ident, kgdebg::NDEBG, kgdebg::DEBG, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(has_text(out, "Invalid option code"));
  EXPECT_TRUE(has_text(out, "(ERROR RETURN FROM ROUTINE: KGCOP)"));
}

TEST_F(Menus, HelpOnProgramOptionsAndRefusedCodes) {
  std::string e;
  start_with_answers("x\n", 0, e);
  ASSERT_EQ(e, "");
  start();
  kghop("eaa", e);
  kghop("xyz", e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has_text(out, " EAA  Echo all activity "));
  EXPECT_TRUE(has_text(out, R"("Echoing activity" means reporting all reads, formulas, sets,)"));
  EXPECT_TRUE(has_text(out, "Either 'xyz' is not an option or help is not available yet."));
  start();
  kghop("nsc", e);
  const Lines refused = stop();
  EXPECT_EQ(e, "E-Options NSC/NSE no longer available");
  EXPECT_TRUE(has_text(refused, "[See section 14.4 of OVD-3.]"));
}

TEST_F(Menus, ScreenRefusesAnUnknownCaller) {
  std::string e;
  start();
  kgdop("pn", ' ', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected CALLER");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

TEST_F(Menus, DebugOptionsFromTheCommandFile) {
  struct Case {
    std::string statement;
    std::string error;
    std::vector<int> set;
  };
  const Case cases[] = {{"debug options = 32 ;", "", {32}},
                        {"debug options = 5 7 5 ;", "", {5, 7}},
                        {"debug options = ;", "E-No debug options listed", {}},
                        {"debug options = 0 ;", "E-integer debug options expected", {}},
                        {"debug options = +3 ;", "E-integer debug options expected", {}},
                        {"debug options = 2.5 ;", "E-integer debug options expected", {}},
                        {"debug options = 401 ;", "E-debug option too large", {}}};
  for (const Case& c : cases) {
    for (int k = 1; k <= kgdebg::NDEBG; ++k) kgdebg::DEBG(k) = 0;
    std::vector<std::int32_t> cmst = {1};
    const std::vector<std::int32_t> cmen = {static_cast<std::int32_t>(c.statement.size())};
    std::string e;
    start();
    cmdbop(static_cast<std::int32_t>(c.statement.size()), c.statement, 1, cmst, cmen, 1,
           kgdebg::NDEBG, kgdebg::DEBG, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.statement;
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
