// The Condensation Information file: the final status of equations and variables, the matching
// of variables to equations by name and size, and the unmatched variables as a closure.
// Routines: kgcnsi, mkfmt, canwrite, blankline, mkupper, trunceq.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void kgcnsi(std::string_view filename, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const std::string> vcnam, std::span<const std::int32_t> ncp,
            std::span<const std::string> vcstat, std::int32_t mmneq, std::int32_t numeq,
            std::span<const std::string> eqnam, std::span<const std::int32_t> neq,
            std::span<const std::string> eqstat, std::string& errmes);
// "(1x" then ",A" for each A and ",I<width>" for each I of the pattern, then ")".
bool mkfmt(std::string_view pattern, std::string& format, std::int32_t width, std::string& errmes);
bool canwrite(std::string_view text, std::int32_t iunit, std::string& errmes);
bool blankline(std::int32_t iunit, std::string& errmes);
bool mkupper(std::string_view in, std::string& out, std::string& errmes);
// Takes a leading "E_$" (names longer than 3) or "E_" (at least 3) off, keeping the length.
void trunceq(std::string& name);
