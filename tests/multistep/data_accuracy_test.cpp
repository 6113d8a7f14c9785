// Accuracy summaries of the updated data: per file, over all the data, what is kept for the
// Solution file, and the counts returned.
#include "multistep/data_accuracy.h"
#include "multistep_support.h"
#include "tables/simulation_modules.h"

using namespace mstest;

namespace {
std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}
}  // namespace

TEST(DataAccuracy, TwoFilesThenAllData) {
  DataAccuracy d;
  std::string e;
  std::vector<std::int32_t> codes(18, -1), figs(7, -1);
  testing::internal::CaptureStdout();
  d.start_update(3, e);
  d.start_file();
  d.count(7, 4, false);
  d.count(5, -1, false);  // counted under its code only
  d.file_summary(1, 2, "BASEDATA", 1, 1, e);
  d.start_file();
  d.count(13, 0, false);
  d.file_summary(3, 2, "", 1, 1, e);
  d.finish(false, 1, 1, codes, figs, e);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(e, "");
  EXPECT_NE(out.find("NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE BASEDATA"), std::string::npos);
  EXPECT_NE(out.find("NEXT SUMMARY IS FOR UPDATED DATA READ FROM TERMINAL and/or"), std::string::npos);
  EXPECT_NE(out.find("INITIALISED VIA FORMULA(INITIAL)s (not written elsewhere)"), std::string::npos);
  EXPECT_NE(out.find("NEXT SUMMARY IS FOR ALL UPDATED DATA"), std::string::npos);
  EXPECT_EQ(count(out, "SUMMARY OF CONVERGENCE RESULTS"), 3u);
  EXPECT_EQ(d.printed(), 2);
  EXPECT_EQ(codes[6], 1);
  EXPECT_EQ(codes[4], 1);
  EXPECT_EQ(codes[12], 1);
  EXPECT_EQ(figs, (std::vector<std::int32_t>{1, 0, 0, 0, 1, 0, 0}));
  // The first file summary is kept as a data summary of a one-subinterval run, then the
  // all-data summary replaces it as the overall one.
  EXPECT_EQ(ovaccsum::DATAACCSUMTYPE, 'o');
}

TEST(DataAccuracy, OneFileOrTwoCalculations) {
  DataAccuracy d;
  std::string e;
  std::vector<std::int32_t> codes(18, -1), figs(7, -1);
  testing::internal::CaptureStdout();
  d.start_update(3, e);
  d.start_file();
  d.count(3, 6, false);
  d.file_summary(1, 1, "F", 1, 1, e);
  d.finish(false, 1, 1, codes, figs, e);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("ALL UPDATED DATA"), std::string::npos);
  EXPECT_EQ(ovaccsum::DATAACCSUMTYPE, '1');
  EXPECT_EQ(figs[6], 1);
  DataAccuracy two;
  testing::internal::CaptureStdout();
  two.start_update(2, e);
  two.start_file();
  two.count(3, 6, false);
  two.file_summary(1, 1, "F", 1, 1, e);
  two.finish(false, 1, 1, codes, figs, e);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
  EXPECT_EQ(codes, std::vector<std::int32_t>(18, 0));
  EXPECT_EQ(figs, std::vector<std::int32_t>(7, 0));
}

// Only the formula-initial file was updated, in a one-subinterval run: its summary is the one
// the Solution file keeps; in a run of two subintervals nothing is kept.
TEST(DataAccuracy, FormulaInitialSummaryKeptForTheSolutionFile) {
  for (std::int32_t nsubint : {1, 2}) {
    ovaccsum::DATAACCSUMTYPE = ' ';
    DataAccuracy d;
    std::string e;
    std::vector<std::int32_t> codes(18, -1), figs(7, -1);
    testing::internal::CaptureStdout();
    d.start_update(3, e);
    d.start_file();
    d.count(3, 6, true);
    d.finish(true, nsubint, nsubint, codes, figs, e);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(e, "") << nsubint;
    EXPECT_NE(out.find("NEXT SUMMARY IS FOR UPDATED FORMULA INITIAL DATA FILE"), std::string::npos);
    EXPECT_EQ(ovaccsum::DATAACCSUMTYPE, nsubint == 1 ? '1' : ' ') << nsubint;
  }
}
