// The fatal exit's closing of the data files: a version of the extra logical file left defined
// is expected exactly when the model has updated data that need that file.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fatal_exit.h"
#include "run_state.h"
#include "statements/data_test_support.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"

namespace {

class FatalExitFiles : public DataFileTest {};

TEST_F(FatalExitFiles, TheExtraFileOfTheModelIsNoProblem) {
  const struct {
    bool extrafile;  // program flag 11
    bool problem;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extrafile);
    size_files(2);
    using namespace dvinc5;
    NUMFL = 1;
    FLLNAM(1) = pad("data", 20);
    FLTYP(1) = "old";
    FLFM(1) = "h";
    AFN(1, 1) = pad("data.har", 512);
    // The extra logical file, after the model's own: its third version was written by an update.
    AFN(2, 3) = pad("extra.ud3", 512);
    AFS(2, 3) = "d";
    write_text("extra.ud3", "version 3");
    nolvar_program::RunState s;
    s.h.flags[10] = c.extrafile;
    s.RDUN = kgun1_rdun();
    s.WRUN = kgun1_wrun();
    s.LFNORD = 0;
    s.LFNOWR = 0;
    nolvar_program::fatal_exit_setup(s);
    std::string e = "E-Something went wrong";
    start();
    s.fx.close_data_files(e);
    const auto lines = stop();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), " [EXTIF problem]") != lines.end(), c.problem)
        << ::testing::PrintToString(lines);
  }
}

}  // namespace
