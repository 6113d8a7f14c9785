// Face numbers from figure counts, and what too low an accuracy does.
#include "cmdfile/kgdebg.h"
#include "multistep/face_numbers.h"
#include "multistep_support.h"

using namespace mstest;

TEST(FaceNumbers, ScoresToFaces) {
  struct Case {
    // The index is the number of agreeing figures and the entry is how many values reached it.
    std::vector<std::int32_t> counts;  // figures 0..6
    std::int32_t face;
  };
  // The score is ten times the average number of figures, which then maps to a face: one value at
  // 0 and one at 6 average 3, score 30 and get face 3. With no values there is no average, and the
  // face is -1.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, -1}, {{0, 0, 0, 0, 0, 9, 0}, 6}, {{0, 0, 0, 4, 0, 0, 0}, 3},
      {{0, 0, 0, 0, 0, 0, 3}, 10}, {{5, 0, 0, 0, 0, 0, 0}, 0}, {{1, 0, 0, 0, 0, 0, 1}, 3},
      // 10 * (4*1 + 6*1) / 2 = 50 is face 6; 10 * 17 / 3 = 56.67 rounds to 57, face 8
      {{0, 0, 0, 0, 1, 0, 1}, 6}, {{0, 0, 0, 0, 0, 1, 2}, 8},
      // 0.85 figures on average: 8.5 rounds away from zero to 9, face 1
      {{3, 17, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    std::string e;
    EXPECT_EQ(face_number(c.counts, 6, e), c.face);
    EXPECT_EQ(e, "");
  }
}

TEST(FaceNumbers, TooLowStopsOrContinuesToTheEnd) {
  // Entries 0 to 20, one more than the 20 passed to kgface as the highest figure.
  std::vector<std::int32_t> low(21, 0), good(21, 0);
  low[3] = 10;   // face 3
  good[6] = 10;  // face 10
  struct Case {
    std::string moment, fcase;
    std::int32_t aa, ksint, nsubint, debg171;
    const std::vector<std::int32_t>*data, *sol;
    std::string err;
    std::int32_t lowacc;
    std::string says;
  };
  // The first four rows share a variable face of 3 and differ in what saves the run: nothing at
  // subinterval 1 of 2, being the last subinterval, debug option 171, or aa at 1. Case "v" passes
  // over the low data face, and "veryend" stops even with aa at 1.
  const Case cases[] = {
      {"endint", "b", 0, 1, 2, 0, &good, &low, "E-Accuracy too low", 0,
       "Stopping because accuracy is too low."},
      {"endint", "b", 0, 2, 2, 0, &good, &low, "", 1, "Since this is the last subinterval"},
      {"endint", "b", 0, 1, 2, 1, &good, &low, "", 1, "Since this is the last subinterval"},
      {"endint", "b", 1, 1, 2, 0, &good, &low, "", 0, R"(Variable accuracy "face" number is 3)"},
      {"end", "b", 1, 1, 2, 0, &low, &good, "", 1,
       R"(Data accuracy "face" number is 3 (out of 10).)"},
      {"end", "v", 1, 1, 2, 0, &low, &good, "", 0, R"(Variable accuracy "face" number is 10 (out of 10).)"},
      {"endint", "x", 1, 1, 2, 0, &low, &good, "E-Unexpected CASE:x", 0, ""},
      {"later", "b", 1, 1, 2, 0, &low, &good, "E-Unexpected WhenCalled:later", 0, ""},
      {"veryend", "b", 1, 1, 2, 0, &low, &good, "E-Accuracy too low", 0,
       "was too low at the end of the final subinterval."},
  };
  for (const Case& c : cases) {
    // kgface can set this flag to 1, so it is reset to keep one row's result out of the next.
    kglowacc = 0;
    kgdebg::DEBG(171) = c.debg171;
    std::string e;
    testing::internal::CaptureStdout();
    kgface(c.moment, c.fcase, 3, c.aa, c.ksint, c.nsubint, 20, *c.data, *c.sol, e);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, c.err) << c.moment << " " << c.ksint;
    EXPECT_EQ(kglowacc, c.lowacc) << c.moment << " " << c.ksint;
    // An empty text is found in any output, so the rows for unexpected arguments test only the
    // error and the flag.
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  kgdebg::DEBG(171) = 0;
  // Only three calculations have faces.
  std::string e;
  // The same low counts that stop a run of three calculations at "veryend" pass with two.
  kgface("veryend", "b", 2, 0, 1, 1, 20, low, low, e);
  EXPECT_EQ(e, "");
  // A command-line minimum.
  kgbas1::MINVFACESETCOMMANDLINE = true;
  // The top face is 10, so a minimum of 11 makes even the best counts fail.
  kgbas1::MINVFACEINTCOMMANDLINE = 11;
  testing::internal::CaptureStdout();
  kgface("endint", "b", 3, 1, 1, 2, 20, good, good, e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-VarFaceNo less than MinVFaceIntCommandLine");
  EXPECT_NE(out.find("VarFaceNo=10 is less than MinVFaceIntCommandLine=11"), std::string::npos);
}
