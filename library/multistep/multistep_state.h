// Run settings of the multi-step calculations that the combining and extrapolation routines read:
// the solution method, the figures of accuracy, and the flag of a vanishing level; and the naming
// tables that messages use to name a results-vector component.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "cmdfile/options_menu.h"
#include "results/cnd_workfile.h"
#include "results/run_state.h"
#include "statements/arith_report.h"
#include "utilities/strings.h"

// The solution method (dvinc1::METHOD, "euler", "midpt" or "gragg" blank padded), the shared
// coefficient memory flag (SCSHM) and the XAC-retained list (dvinc5::TSXLST, the CND Work file's
// kgmemwf flags) are the result files' run records; the figures the user requires (reqf) and the
// vanishing-level flag (scpvoc) are the options menu's.
namespace dvinc1 {
// Figures a 4-byte real carries.
inline std::int32_t MACHF = 6;
// Set during the extrapolation stage of a subinterval.
inline std::int32_t ISEXTP = 0;
}  // namespace dvinc1

// The tables that name component i of results-vector variable v in messages (they serve nothing
// else in the combining and extrapolation routines, so they travel together).
struct BvcNaming {
  std::int32_t mmnbvc = 0;
  NamesIn bvcnam{{}, 15};
  std::span<const std::int32_t> bvcnin;
  std::int32_t dbvcsn = 0;
  std::span<const std::int32_t> bvcstn;
  std::int32_t mmnst = 0;
  std::span<const std::string> stelst;
  std::span<const std::int32_t> ssz;
  std::span<const std::int32_t> elad;
  std::int32_t mmel = 0;
  NamesIn stel{{}, 12};
};


// Word 1: accuracy was too low in a subinterval the run continued past.
inline std::int32_t kglowacc = 0;

namespace kgbas1 {
// Least face numbers asked for on the command line (minvf, mindf, minoallvf, minoalldf).
inline bool MINVFACESETCOMMANDLINE = false, MINDFACESETCOMMANDLINE = false,
            MINOALLVFACESETCOMMANDLINE = false, MINOALLDFACESETCOMMANDLINE = false;
inline std::int32_t MINVFACEINTCOMMANDLINE = 0, MINDFACEINTCOMMANDLINE = 0,
                    MINOALLVFACEINTCOMMANDLINE = 0, MINOALLDFACEINTCOMMANDLINE = 0;
}  // namespace kgbas1

// Words 2 to 7 of common kgrcw1 (word 1, automatic accuracy, is AUTOACC() of the run settings):
// the limits and counts of reported range failures of initial, updated and extrapolated values.
inline std::array<std::int32_t, 8> kgrcw1w{};  // index = word number; [1] unused here
inline std::int32_t& kgrcw1_initlimit() { return kgrcw1w[2]; } // word 2: initial values, limit
inline std::int32_t& kgrcw1_initcount() { return kgrcw1w[3]; } // word 3: initial values, count
inline std::int32_t& kgrcw1_updlimit() { return kgrcw1w[4]; }  // word 4: updated values, limit
inline std::int32_t& kgrcw1_updcount() { return kgrcw1w[5]; }  // word 5: updated values, count
inline std::int32_t& kgrcw1_extlimit() { return kgrcw1w[6]; }  // word 6: extrapolated, limit
inline std::int32_t& kgrcw1_extcount() { return kgrcw1w[7]; }  // word 7: extrapolated, count
// The copy of the automatic-accuracy flag that the range tests read is cplog4 word 1 (run_state.h).

// The assertion counts (kgbas1::NASWN, MXASWN, MXASSFAILPOS, ASSERTFAILFILENAME) are the
// statements' (statements/arith_report.h).
