// What ties a model program, its Auxiliary Statement and Table files and the library together:
// the release integer, the compiler name, the versions of the Auxiliary Statement file, each
// program's identification text and generation time, and the names and shapes of the identity
// headers. Both the library's readers and the writer of the Auxiliary files take them from here.
#pragma once

#include <cstdint>
#include <string_view>

#include "messages/release.h"

namespace auxid {

// Second integer of header "XXPR": the release of the generator, which must be the library's.
inline constexpr std::int32_t release_integer = 114003;
// The older release that quilma's build belongs to, written into the files of the programs that
// read Statement-file version 61. Nothing else fixes its value; this is the one place that does.
inline constexpr std::int32_t older_release_integer = 113001;
// First integer of "XXPR": the program version integer the programs pass at start-up.
inline constexpr std::int32_t program_version = 41000;
// Header "XXCP": the compiler name of the build, 6 characters blank-padded.
inline constexpr std::string_view compiler_name = sizeof(void*) == 4 ? "GF32  " : "GF64  ";

// Record 2 of the Auxiliary Statement file: the version the programs require.
inline constexpr std::int32_t axs_version = 62;
inline constexpr std::int32_t axs_version_quilma = 61;

// Header "90CD": "y" for a program generated for the current generation of the library.
inline constexpr std::string_view current_generation = "y";

// The release integer that belongs with a Statement-file version. The generator built with the
// older release belongs to that release, whatever the version it writes.
inline constexpr std::int32_t release_for_version(std::int32_t version) {
  return version == axs_version_quilma || ovrelease::older_release ? older_release_integer
                                                                    : release_integer;
}

struct ProgramIdentity {
  std::string_view name;            // default stem of the Auxiliary files
  std::string_view identification;  // 70 characters blank-padded when passed on
  std::string_view generated;       // 40 characters blank-padded: "DTXT" and the last AXS record
  std::int32_t axs_version;
};

inline constexpr ProgramIdentity nolvar{"nolvar",
                                        "<nolvar 22-SEP-2017 (a KALTOR-generated program)>",
                                        "at 10:45:37 on 22-SEP-2017", axs_version};
inline constexpr ProgramIdentity fendro{"fendro",
                                        "<fendro 23-JUL-2018 (a KALTOR-generated program)>",
                                        "at 10:41:04 on 23-JUL-2018", axs_version};
inline constexpr ProgramIdentity quilma{"quilma",
                                        "<quilma 26-JUL-2011 (a KALTOR-generated program)>",
                                        "at 11:40:19 on 26-JUL-2011", axs_version_quilma};

inline constexpr ProgramIdentity programs[] = {nolvar, fendro, quilma};

// The marker that a generated identification text carries.
inline constexpr std::string_view generator_marker = "(a KALTOR-generated program)";

// Widths of the identity headers of the Auxiliary Table file.
inline constexpr std::int32_t time_width = 40;      // "DTXT", one string
inline constexpr std::int32_t tsfn_width = 256;     // "TSFN", two strings
inline constexpr std::int32_t generation_width = 1; // "90CD", one string
inline constexpr std::int32_t compiler_width = 6;   // "XXCP", one string
inline constexpr std::int32_t info_file_width = 512;  // record 15 of the statement file

// Marker records of the Auxiliary Statement file.
inline constexpr std::string_view marker_version = "XSVN";
inline constexpr std::string_view marker_counts = "BENF";
inline constexpr std::string_view marker_interpreter = "DVEN";
inline constexpr std::string_view marker_program = "BPNF";
inline constexpr std::string_view marker_pass = "BCBC";
inline constexpr std::string_view marker_equations = "BEQS";
inline constexpr std::string_view marker_backsolves = "BBSL";
inline constexpr std::string_view marker_updates = "BUPD";

}  // namespace auxid
