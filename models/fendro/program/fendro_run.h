// fendro's main program: one formula-only run from the command line to the exit code.
// Routines: fendro_program::identity, fendro_program::run.
#pragma once

#include <cstdint>

namespace fendro_program {

// What the program was generated with; the Auxiliary files are checked against it.
struct Identity {
  const char* progid = "KGPROG";
  const char* identification = "<fendro 23-JUL-2018 (a KALTOR-generated program)>";
  std::int32_t version = 41000;
  const char* caller = "kg";
  const char* name = "fendro";
  const char* generated = "at 10:41:04 on 23-JUL-2018";
  std::int32_t maxwords = 15;
  std::int32_t axsversion = 62;
};

inline constexpr Identity identity{};

// The whole run; never returns (the run ends through ovstop).
[[noreturn]] void run(int argc, const char* const* argv);

}  // namespace fendro_program
