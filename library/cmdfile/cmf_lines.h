// The lines of the Command file read into memory with the command-line parameters <p0>..<p9>
// put in, the optional new Command file, and the Command file's root name.
// Routines: kgrwcmf, kgcmrt2, kgcmrt, kgecmf.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The command-line parameters of the Command file (-p0= .. -p9=, -newcmf=), set by the main
// program from its command line.
namespace kgbas1 {
inline std::array<std::int32_t, 10> cmfparamset{};
inline std::array<std::string, 10> cmfparam{};
inline std::array<std::int32_t, 10> lencmfparam{};
inline std::int32_t newcmfsetcommandline = 0;
inline std::string newcmfnamecommandline = std::string(512, ' ');
inline std::int32_t newcmffilewritten = 0;
inline std::string origcmfname = std::string(512, ' ');
// What kgrwcmf found: a parameter <px> anywhere in the Command file, one outside a comment.
inline std::int32_t foundparamorigfile = 0;
inline std::int32_t foundparamnoncommentpart = 0;
}  // namespace kgbas1

// Reads the Command file into ovcm::cmflines; newname is blank unless a new file was written.
void kgrwcmf(std::string_view cmfname, std::string& newname, std::string& errmes);
// iscmf 1 and the root when name ends with ".cmf" (any case) after at least one character.
void kgcmrt2(std::string_view name, std::int32_t& iscmf, std::string& root,
             std::int32_t& rootlen, std::string& errmes);
// kgcmrt2 applied to the run's Command file.
void kgcmrt(std::int32_t& iscmf, std::string& root, std::int32_t& rootlen, std::string& errmes);
// "<cmf>" in name replaced by the Command file's root.
void kgecmf(std::string& name, std::string& errmes);
