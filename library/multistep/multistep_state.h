// Run settings of the multi-step calculations that the combining and extrapolation routines read:
// the solution method, the figures of accuracy, and the flag of a vanishing level; and the naming
// tables that messages use to name a results-vector component.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "utilities/strings.h"

namespace dvinc1 {
// "euler", "midpt" or "gragg" (6 characters, blank padded).
inline std::string METHOD = "euler ";
// Figures a 4-byte real carries, and those the user requires (0: none).
inline std::int32_t MACHF = 6;
inline std::int32_t REQF = 0;
// Set the first time a cumulative percentage change reaches -100 or below.
inline std::int32_t SCPVOC = 0;
// Set during the extrapolation stage of a subinterval.
inline std::int32_t ISEXTP = 0;
// Set when coefficient memory is shared with the simulation arrays.
inline bool SCSHM = false;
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

namespace kgmemwf {
// The CND Work file is in use, and it holds the list of XAC-retained components.
inline bool ISCNDWKFIL = false;
inline bool SLXONCNDWK = false;
}  // namespace kgmemwf

// Word 1: accuracy was too low in a subinterval the run continued past.
inline std::int32_t kglowacc = 0;

namespace kgbas1 {
// Least face numbers asked for on the command line (minvf, mindf, minoallvf, minoalldf).
inline bool MINVFACESETCOMMANDLINE = false, MINDFACESETCOMMANDLINE = false,
            MINOALLVFACESETCOMMANDLINE = false, MINOALLDFACESETCOMMANDLINE = false;
inline std::int32_t MINVFACEINTCOMMANDLINE = 0, MINDFACEINTCOMMANDLINE = 0,
                    MINOALLVFACEINTCOMMANDLINE = 0, MINOALLDFACEINTCOMMANDLINE = 0;
}  // namespace kgbas1

// The AAL file (automatic-accuracy log): kgaal2 word 1 on, kgaal1 its name.
inline std::int32_t kgaal2 = 0;
inline std::string kgaal1 = std::string(512, ' ');

// Words 2 to 7 of common kgrcw1 (word 1, automatic accuracy, is kgrcw1[0] of the run settings):
// the limits and counts of reported range failures of initial, updated and extrapolated values.
inline std::array<std::int32_t, 8> kgrcw1w{};  // index = word number; [1] unused here
// Word 1: the copy of the automatic-accuracy flag that the range tests read.
inline std::int32_t cplog4 = 0;

namespace kgbas1 {
// Assertions failed in warning mode, how many are shown in full, failing positions shown per
// assertion, and the file of the values involved.
inline std::int32_t NASWN = 0, MXASWN = 5, MXASSFAILPOS = 20;
inline std::string ASSERTFAILFILENAME = std::string(512, ' ');
}  // namespace kgbas1

namespace dvinc5 {
// Entries of the list of XAC-retained components.
inline std::int32_t TSXLST = 0;
}  // namespace dvinc5
