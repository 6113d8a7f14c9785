// Face numbers: ten times the mean number of agreeing figures, read into a 0 to 10 scale.
#include "multistep/face_numbers.h"

#include <cmath>

#include "cmdfile/kgdebg.h"
#include "messages/messages.h"
#include "multistep/accuracy_report.h"
#include "multistep/multistep_state.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

// Turns counts of agreeing figures into a face number from 0 to 10 and decides whether the run may
// go on. kgface gets its faces from face_number, prints them, and tests them against the
// command-line minimums and then against the fixed limit of 4. A face below 4 at the end of the
// run only sets kglowacc and lets the files be completed, while an earlier one normally stops the
// run. The call with moment "veryend" is the one that then raises the fatal error. A face of -1
// means that nothing was counted, and it passes the tests.
std::int32_t face_number(std::span<const std::int32_t> counts, std::int32_t machf,
                         std::string& errmes) {
  float n = 0.0f, s = 0.0f;
  for (std::int32_t k = 0; k <= machf; ++k) {
    n += static_cast<float>(counts[static_cast<std::size_t>(k)]);
    s += static_cast<float>(k) * static_cast<float>(counts[static_cast<std::size_t>(k)]);
  }
  if (n < 1.0f) return -1;
  // Two values with 3 figures and two with 6 have a mean of 4.5, so the score is 45 and the face
  // is 5, the first whose upper limit is not below 45. With machf at 6 the score cannot exceed 60,
  // the last limit.
  const auto score = static_cast<std::int32_t>(std::lround(10.0f * s / n));
  static const std::int32_t upper[] = {8, 16, 24, 32, 39, 45, 50, 54, 57, 59, 60};
  for (std::int32_t f = 0; f <= 10; ++f)
    if (score <= upper[f]) return f;
  raise_internal("KGFACE", "E-ScoreDeterminingFaceNo too large", errmes);
  return -1;
}

void kgface(std::string_view moment, std::string_view fcase, std::int32_t nmstsl,
            std::int32_t autoacc, std::int32_t ksint, std::int32_t nsubint, std::int32_t mmfig,
            std::span<const std::int32_t> datacounts, std::span<const std::int32_t> solcounts,
            std::string& errmes) {
  constexpr std::string_view me = "KGFACE";
  if (nmstsl != 3) return;
  const std::string when = trim(moment), c = trim(fcase);
  // Debug option 171: the accuracy warning at the end of each subinterval.
  const bool each = kgdebg::DEBG(171) != 0;
  // Raises the error without looking at any counts, so this moment is only for a run whose
  // accuracy is already known to be too low.
  if (when == "veryend") {
    ovto2(R"(\n \%\% Stopping with a fatal error since accuracy)",
          R"(\n  was too low at the end of %t subinterval.)", each ? "one" : "the final", "", 0,
          0, errmes);
    if (failed(errmes)) return peret(me);
    ovto2(R"( Check the "face" numbers and the accuracy summaries)",
          R"(\n  at the end of %t subinterval.)", each ? "each" : "the final", "", 0, 0, errmes);
    if (failed(errmes)) return peret(me);
    return raise_error(me, "E-Accuracy too low", errmes);
  }
  if (c != "b" && c != "v") return raise_internal(me, "E-Unexpected CASE:" + c, errmes);
  if (when != "endint" && when != "end")
    return raise_internal(me, "E-Unexpected WhenCalled:" + when, errmes);
  // With automatic accuracy no subinterval counts as the last; only the overall call does.
  const bool last = when == "end" || (autoacc == 0 && ksint == nsubint);
  std::int32_t machf = 0;
  ovbnf1("machf", machf, errmes);
  if (failed(errmes)) return peret(me);
  if (mmfig > LMMFIG) return raise_internal(me, "E-LMMFIG too small", errmes);
  if (machf > mmfig) return raise_internal(me, "E-MMFIG to small", errmes);
  const std::int32_t vf = face_number(solcounts, machf, errmes);
  if (failed(errmes)) return;
  // Stays -1 for case "v", which switches off the data face tests and leaves datacounts unread.
  std::int32_t df = -1;
  if (c == "b") {
    df = face_number(datacounts, machf, errmes);
    if (failed(errmes)) return;
  }
  if (vf >= 0 && df >= 0)
    ovto2i(R"(\n Variable accuracy "face" number is %i (out of 10).)",
           R"(\n Data accuracy "face" number is %i (out of 10).\n)", vf, df, errmes);
  else if (vf >= 0)
    ovto1(R"(\n Variable accuracy "face" number is %i (out of 10).\n)", R"(\x)", vf, errmes);
  else if (df >= 0)
    ovto1(R"(\n Data accuracy "face" number is %i (out of 10).\n)", R"(\x)", df, errmes);
  if (failed(errmes)) return peret(me);
  bool toolow = false;
  if (last || autoacc == 0) {
    // A data face counts only beside a variable face: 5 and 3 are too low, but -1 and 3 are not.
    // With automatic accuracy, the faces of a subinterval are not judged here.
    if (vf >= 0 && vf < 4) toolow = true;
    if (vf >= 0 && df >= 0 && (vf < 4 || df < 4)) toolow = true;
  }
  struct Minimum {
    bool set;
    std::int32_t min, face;
    const char *shown, *text;
  };
  const Minimum mins[] = {
      {kgbas1::MINVFACESETCOMMANDLINE, kgbas1::MINVFACEINTCOMMANDLINE, vf,
       "VarFaceNo=%i is less than MinVFaceIntCommandLine=%i",
       "E-VarFaceNo less than MinVFaceIntCommandLine"},
      {kgbas1::MINDFACESETCOMMANDLINE, kgbas1::MINDFACEINTCOMMANDLINE, df,
       "DataFaceNo=%i is less than MinDFaceIntCommandLine=%i",
       "E-DataFaceNo less than MinDFaceIntCommandLine"},
      {when == "end" && kgbas1::MINOALLVFACESETCOMMANDLINE, kgbas1::MINOALLVFACEINTCOMMANDLINE,
       vf, "VarFaceNo=%i is less than MinOALLVFaceIntCommandLine=%i",
       "E-VarFaceNo less than MinOALLVFaceIntCommandLine"},
      {when == "end" && kgbas1::MINOALLDFACESETCOMMANDLINE, kgbas1::MINOALLDFACEINTCOMMANDLINE,
       df, "DataFaceNo=%i is less than MinOALLDFaceIntCommandLine=%i",
       "E-DataFaceNo less than MinOALLDFaceIntCommandLine"},
  };
  // A command-line minimum fails the run at once, even in the last subinterval and whatever debug
  // option 191 says, because it is tested first. A face equal to its minimum passes.
  for (const Minimum& m : mins) {
    if (m.set && m.face >= 0 && m.face < m.min) {
      ovto2i(m.shown, R"(\x)", m.face, m.min, errmes);
      if (failed(errmes)) return peret(me);
      return raise_error(me, m.text, errmes);
    }
  }
  // Debug option 191: no warning or failure when the accuracy is too low.
  if (kgdebg::DEBG(191) != 0 || !toolow) return;
  if (last || each) {
    ovto2(R"(\n \%\%WARNING. Accuracy is too low - see the)",
          R"(\n    latest "face" number(s) and the\n%t.)", "  accuracy summaries just above", "",
          0, 0, errmes);
    if (failed(errmes)) return peret(me);
    ovto2("Since this is the last subinterval, will continue to the end",
          R"(\n  to complete all files, but will then end with %t.\n)", "a fatal error", "", 0,
          0, errmes);
    if (failed(errmes)) return peret(me);
    kglowacc = 1;
    return;
  }
  // Reached only with automatic accuracy off, before the last subinterval and without debug option
  // 171.
  ovto2(R"(\n \%\% Stopping because accuracy is too low.)",
        R"(\n  Check the latest "face" number(s) and the\n%t.\n)",
        "  accuracy summaries just above", "", 0, 0, errmes);
  if (failed(errmes)) return peret(me);
  raise_error(me, "E-Accuracy too low", errmes);
}
