// Shared records of the closure and shocks: `sh0x` (word 1: shock statements for a variable with
// no exogenous component are accepted).
#pragma once

#include "tables/run_records.h"

inline WordRecord<1> sh0x;

#include <string>

// The complementarity run's records. cplog1: word 1 the accurate run is under way, word 2 the
// approximate run. cplog2: word 1 the step is being redone, word 2 only part of the step is
// done. cpdbl2: the part-step fractions F1 and F2 (the step's length and the part of the run
// done before it), word 3 the part done at the end of the step. cpch1: the run's solution method.
inline WordRecord<2> cplog1;
inline std::int32_t& CPACCURATE() { return cplog1(1); }  // word 1: the accurate run is under way
inline std::int32_t& CPAPPROX() { return cplog1(2); }    // word 2: the approximate run is under way
inline WordRecord<2> cplog2;
inline std::int32_t& CPRDOS() { return cplog2(1); }      // word 1: the step is being redone
inline std::int32_t& CPSTEPFRAC() { return cplog2(2); }  // word 2: only part of the step is done
inline double cpdbl2[3] = {0.0, 0.0, 0.0};
inline double& CPSLEN() { return cpdbl2[0]; }  // word 1: F1, the length of the current step
inline double& CPDONE() { return cpdbl2[1]; }  // word 2: F2, the part of the run done before it
inline double& CPNEXT() { return cpdbl2[2]; }  // word 3: the part done at the end of the step
inline std::string cpch1 = "      ";
// cpch2: the approximate run's solution as a subtotal: blank none, "f" the first, "l" the last.
inline std::string cpch2 = " ";
inline char& cpch2_subtotal() { return cpch2[0]; }  // its one character

#include <array>

// The record of the check of shocked results, kept for the whole run: an error was found, the
// size of the recorded error, the number of errors; and the five texts describing it.
struct ShSolCheck1 {
  std::int32_t found = 0;
  float size = 0.0f;
  std::int32_t count = 0;
};
inline ShSolCheck1 shsolcheck1;
inline std::array<std::string, 5> shsolcheck2 = {std::string(80, ' '), std::string(80, ' '),
                                                 std::string(80, ' '), std::string(80, ' '),
                                                 std::string(80, ' ')};
