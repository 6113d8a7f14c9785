// Platform and format constants asked for by key word: integer constants (`ovbnf1`), character
// constants (`ovbnfc`) and the operating-system kind (`ovwopsys`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Keys: "ff", "mmrli", "mmrlr", "mmrlch", "mmrdr", "tab", "page width", "page length", "chprl",
// "chpi", "machf", "mxrecl", "max read length", "case-sensitive file names", "ctrlz", "dirsep".
void ovbnf1(std::string_view key, std::int32_t& value, std::string& errmes);
// Keys: "npch", "max real", "min real", "max int", "min int". text keeps its length on entry
// (empty: the natural length).
void ovbnfc(std::string_view key, std::string& text, std::int32_t& length, std::string& errmes);
// "windows" or "unix", fixed when the library is built; kind keeps its length on entry (empty:
// 7 characters).
void ovwopsys(std::string& kind, std::string& errmes);

namespace ovconstants {
// The answer of `ovbnf1` for a given operating-system kind (7 characters); `ovbnf1` passes
// the kind of this build.
void ovbnf1_for(std::string_view opsys, std::string_view key, std::int32_t& value,
                std::string& errmes);
}  // namespace ovconstants
