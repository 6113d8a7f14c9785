// Work files the run cannot make (a file of that name that another run holds, a full disk): an
// ordinary failure that names the file, exit 1, no internal-error banner, and the file is left
// as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyWorkFiles : public SimtoyProgram {};

TEST_F(SimtoyWorkFiles, AWorkFileThatCannotBeMadeIsAnOrdinaryFailure) {
  // The held name shares its stem with the Command file s.cmf in the first case and with the
  // solution file sim in the second, where "more" also asks for automatic accuracy.
  const struct {
    const char* file;
    const char* more;
    const char* error;
  } cases[] = {{"s.e2k", "", "E-E2K file not opened"},
               {"sim.ewk", "automatic accuracy = yes ;\n", "E-EWK file not opened"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string dir = std::string("held-") + c.file;
    fs::create_directories(dir);
    const fs::path held = fs::path(dir) / c.file;
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // run starts.
    std::ofstream(held) << "another run's";
    // A flock lock belongs to the open file description, so the descriptor must stay open until
    // the run ends; O_CLOEXEC keeps an executed program from inheriting it and sharing the lock.
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock already held elsewhere fail the test at once instead of blocking it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const Outcome o = run_in(dir,
                             "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
                             "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = gragg ;\n"
                             "steps = 2 4 6 ;\nsolution file = sim ;\n" + std::string(c.more),
                             {"-cmf", "s.cmf", "-deb=191"});
    ::close(fd);
    EXPECT_EQ(o.rc, 1) << o.out;
    const std::string lines = std::string("  %% UNABLE TO CREATE NEW FILE '") + c.file +
                              "'.\n  It seems that the file already exists but cannot be deleted.\n";
    // The leading newline ties the match to the start of an output line.
    EXPECT_NE(o.out.find("\n" + lines), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\n   (ERROR RETURN FROM ROUTINE: KGONDF)\n   (" + std::string(c.error) +
                         ")\n   (ERROR RETURN FROM ROUTINE: KGPROG)\n"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("A fatal error has occurred"), std::string::npos) << o.out;
    // Unchanged text shows that the run neither truncated nor rewrote the held file.
    EXPECT_EQ(text_of(held), "another run's");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "sim.sl4"));
  }
}

}  // namespace
