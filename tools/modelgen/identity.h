// Identity of the Auxiliary files: the values the programs' readers compare with their own.
// These must stay the same as the library's own constants (release integer, compiler code,
// Statement-file versions); a program refuses Auxiliary files whose values differ.
#pragma once

#include <cstdint>
#include <string_view>

namespace modelgen {

// Release integer of the library (word 14 of ovruni), written as the generator's release.
inline constexpr std::int32_t kReleaseInteger = 114003;
// The older release that quilma's build belongs to. Nothing fixes its value; this is the one
// place that chooses it.
inline constexpr std::int32_t kOlderReleaseInteger = 113001;
// Statement-file versions: the current programs require 62, quilma's older build 61.
inline constexpr std::int32_t kStatementFileVersion = 62;
inline constexpr std::int32_t kOlderStatementFileVersion = 61;
// First integer of header "XXPR": the program version integer the programs pass at start-up.
inline constexpr std::int32_t kProgramVersion = 41000;
// Header "XXCP": the compiler name of the build (6 characters, blank-padded).
inline constexpr std::string_view kCompilerName = "GF64";
// "y": generated for the current library generation (header "90CD").
inline constexpr std::string_view kGeneration = "y";

// Each model program's own identification and generation time, compiled into the program and
// compared with the files at start-up; a description of one of these programs must give the same.
struct ProgramIdentity {
  std::string_view name;
  std::string_view identification;
  std::string_view generated;
  std::int32_t version;
};
inline constexpr ProgramIdentity kPrograms[] = {
    {"nolvar", "<nolvar 22-SEP-2017 (a KALTOR-generated program)>", "at 10:45:37 on 22-SEP-2017",
     kStatementFileVersion},
    {"fendro", "<fendro 23-JUL-2018 (a KALTOR-generated program)>", "at 10:41:04 on 23-JUL-2018",
     kStatementFileVersion},
    {"quilma", "<quilma 26-JUL-2011 (a KALTOR-generated program)>", "at 11:40:19 on 26-JUL-2011",
     kOlderStatementFileVersion},
};

}  // namespace modelgen
