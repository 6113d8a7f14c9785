// fendro's LOG file on a full disk (writes beyond a file-size limit fail): the LOG is flushed
// before the completion line, so a LOG that cannot be written ends the run in error, named,
// before the line; a write that fails after the line is told on standard error.
#if defined(ORVANTA_FENDRO)  // built only together with the program

#include "fendro_support.h"
#include "support/limited_run.h"

namespace {

using namespace fendro_e2e;

class FendroFullDisk : public FendroRun {
 protected:
  // The sample run once without a limit, its Command file made longer with comments, which the
  // LOG echoes, so that the LOG is the largest file the run writes.
  void clean_run() {
    for (const auto& e : fs::directory_iterator(kDataDir)) fs::copy_file(e.path(), e.path().filename());
    std::string cmf = text_of("fendro.cmf");
    for (int k = 1; k <= 200; ++k)
      cmf += "! a comment line of the Command file, which the LOG echoes, number " + std::to_string(k) + "\n";
    write_text("long.cmf", cmf);
    const Outcome o = run({"-cmf", "long.cmf"});
    EXPECT_EQ(o.rc, 0) << o.out;
    log_ = static_cast<std::int64_t>(fs::file_size("fendro.log"));
    out_ = static_cast<std::int64_t>(fs::file_size("fendro_out.har"));
    ASSERT_GT(log_ - 1000, out_);
    fs::remove("fendro.log");
    fs::remove("fendro_out.har");
  }
  std::int64_t log_ = 0, out_ = 0;
};

TEST_F(FendroFullDisk, ALogThatCannotBeWrittenEndsTheRunBeforeTheCompletionLine) {
  clean_run();
  // The results fit, the LOG does not: its flush before the completion line fails.
  const auto o = limited_run::run(dir_.string(), {kFendro, "-cmf", "long.cmf"}, (log_ + out_) / 2, true);
  EXPECT_EQ(o.rc, 1) << o.out;
  const auto named = o.out.find("  [Unit is LOGUN ]\n  File is: fendro.log\n");
  const auto end = o.out.find(" (The program terminated with an error.)");
  EXPECT_NE(named, std::string::npos) << o.out;
  EXPECT_NE(end, std::string::npos) << o.out;
  EXPECT_LT(named, end);
  EXPECT_NE(o.out.find("  ** ERROR during write to unit number"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("(The program has completed without error.)"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("internal program error"), std::string::npos);
  EXPECT_EQ(fs::file_size("fendro_out.har"), static_cast<std::uintmax_t>(out_));
}

TEST_F(FendroFullDisk, AWriteFailingAfterTheCompletionLineIsToldOnStandardError) {
  clean_run();
  // All but the closing lines fit: the flush before the completion line succeeds, the last fails.
  const auto o = limited_run::run(dir_.string(), {kFendro, "-cmf", "long.cmf"}, log_ - 5, true);
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find(" (The program has completed without error.)"), std::string::npos) << o.out;
  EXPECT_NE(o.errors.find(" ** ERROR during write to the LOG file fendro.log\n"), std::string::npos)
      << o.errors;
  EXPECT_EQ(o.out.find("internal program error"), std::string::npos);
}

// A disk too full for even the first lines of the temporary log: copying them into the LOG file
// named on the command line fails, and the copy names itself with the failure's message.
TEST_F(FendroFullDisk, ATemporaryLogThatCannotBeCopiedIsReportedWithItsMessage) {
  const auto o = limited_run::run(dir_.string(), {kFendro, "-log", "f.log"}, 100, true);
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("\n   (ERROR RETURN FROM ROUTINE: OVPLOG)\n   (E-WRITE ERROR)\n"
                       "   (ERROR RETURN FROM ROUTINE: OVPBOP)\n"),
            std::string::npos)
      << o.out;
}

}  // namespace

#endif
