// quilma's main program: one formula-only run from the command line to the exit code.
// Routines: quilma_program::identity, quilma_program::run.
#pragma once

#include <cstdint>

namespace quilma_program {

// What the program was generated with; the Auxiliary files are checked against it.
struct Identity {
  const char* progid = "KGPROG";
  const char* identification = "<quilma 26-JUL-2011 (a KALTOR-generated program)>";
  std::int32_t version = 41000;
  const char* caller = "kg";
  const char* name = "quilma";
  const char* generated = "at 11:40:19 on 26-JUL-2011";
  std::int32_t maxwords = 15;
  std::int32_t axsversion = 61;
};

inline constexpr Identity identity{};

// The whole run; never returns (the run ends through ovstop).
[[noreturn]] void run(int argc, const char* const* argv);

}  // namespace quilma_program
