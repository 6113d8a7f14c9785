// Run-control module variables of ovbas1: the command line as parsed, the program's arguments,
// the start of the run's clock and the package directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ovbas1 {
// The command line as rebuilt for the history of the Solution file: the rebuilt line in
// characters 1 to 1024, blanks after.
inline std::string ovcommandline = std::string(2048, ' ');
inline std::int32_t cmfcml = 0;
inline std::string cmdfil = std::string(512, ' ');
inline std::int32_t sticml = 0;
inline std::string stifil = std::string(512, ' ');
inline std::int32_t logcml = 0;
inline std::int32_t loncml = 0;
inline std::string logfil = std::string(512, ' ');
inline std::array<std::string, 4> pginfiles = {std::string(512, ' '), std::string(512, ' '),
                                               std::string(512, ' '), std::string(512, ' ')};
inline std::int32_t pgnuminfiles = 0;
inline std::int32_t pgmaxallowedinfiles = 0;
inline std::array<std::string, 3> pgoutfiles = {std::string(512, ' '), std::string(512, ' '),
                                                std::string(512, ' ')};
inline std::int32_t pgnumoutfiles = 0;
inline std::int32_t pgmaxallowedoutfiles = 0;
// Words of the command line left for the main program, entries 1..20 at [0]..[19].
inline std::array<std::string, 20> pgotherwordscommandline = [] {
  std::array<std::string, 20> a;
  a.fill(std::string(512, ' '));
  return a;
}();
inline std::array<std::int32_t, 20> lenpgotherwordscmdline{};
inline std::int32_t pgnumotherwordscommandline = 0;
inline std::int32_t pgmaxotherwordscommandline = 0;
inline std::int32_t programfullpathnameknown = 0;
inline std::string programfullpathname = std::string(512, ' ');
inline std::int32_t currentdirectoryknown = 0;
inline std::string currentdirectory = std::string(512, ' ');

// The program's arguments (without the program name), stored once before start-up.
inline std::vector<std::string> programarguments;
inline bool programargumentsset = false;

// Start of the run's clock: year, day number in the year, seconds since midnight.
inline std::int32_t runstartyear = -1;
inline std::int32_t runstartdayno = -1;
inline std::int32_t runstartsecondsno = -1;
// Monotonic reading taken with the start reading, so elapsed times survive clock changes.
inline double runstartmonotonic = -1.0;

inline std::int32_t pgknowscputimes = 0;

// Package directory, read once from OVDIR.
inline std::int32_t envvalueovdirknown = 0;
inline std::string envvalueovdirasstring = std::string(512, ' ');
}  // namespace ovbas1
