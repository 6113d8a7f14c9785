// The help on program options in the older release: its topic NAX "Name AXS/T files" after CPU,
// asked for alone and in the listing of all topics.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "messages/cmdline.h"
#include "messages/messages.h"
#include "messages/program_options.h"
#include "messages/startup.h"
#include "messages/terminal_capture.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::string_view ident = "<testmodel 21-DEC-2026 (a KALTOR-generated program)>";

class OlderOptionsHelp : public MessageTest {
 protected:
  // Starts the run with the answers of the help pauses on a Stored-input file.
  void start_with_answers(const std::string& answers) {
    std::ofstream("menu.sti") << answers;
    ovsetargs({"-sti", "menu.sti"});
    std::string e;
    start();
    ovstrt(ident, 0, "KGPROG", 41000, e);
    stop();
    ASSERT_EQ(e, "");
  }
  // Where the separator block of a topic stands in the output (its line number), or -1.
  static long page_of(const Lines& out, const std::string& heading) {
    const auto at = std::find_if(out.begin(), out.end(),
                                 [&](const std::string& l) { return l.find(heading) != std::string::npos; });
    return at == out.end() ? -1 : static_cast<long>(at - out.begin());
  }
};

}  // namespace

TEST_F(OlderOptionsHelp, NaxIsATopicOfItsOwn) {
  start_with_answers("\n");
  std::string e;
  start();
  kghop("nax", e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_GE(page_of(out, " NAX  Name AXS/T files "), 0) << testing::PrintToString(out);
  EXPECT_EQ(page_of(out, "is not an option"), -1);
  // The single topic has no pause and no other page.
  EXPECT_EQ(page_of(out, " CPU  Report CPU times "), -1);
  EXPECT_EQ(page_of(out, "Enter <Carriage Return> to continue HELP information"), -1);
}

TEST_F(OlderOptionsHelp, AllTopicsListNaxAfterCpu) {
  // Go on at the pauses of EAA, CPU and NAX; stop at the pause after CMF.
  start_with_answers("\n\n\nx\n");
  std::string e;
  start();
  kghop("?", e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  const long eaa = page_of(out, " EAA  Echo all activity "), cpu = page_of(out, " CPU  Report CPU times "),
             nax = page_of(out, " NAX  Name AXS/T files "),
             cmf = page_of(out, " CMF  Input from a ORVANTA command file ");
  ASSERT_GE(eaa, 0) << testing::PrintToString(out);
  EXPECT_LT(eaa, cpu);
  EXPECT_LT(cpu, nax);
  EXPECT_LT(nax, cmf);
  // The answer at the pause after CMF ends the listing.
  EXPECT_EQ(page_of(out, " NIR  Don't do solution iterative refinement "), -1);
}
