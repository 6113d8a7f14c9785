// The options menu of a model program: every program option gets its default, the user (or the
// Stored-input file) switches three-letter options on and off, and the Command file is taken.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "utilities/array.h"

// Shared run records written by the menu.
struct Kgpf1Record {
  std::array<std::int32_t, 40> word{};
  std::int32_t& operator()(int k) { return word[static_cast<std::size_t>(k - 1)]; }
  std::int32_t operator()(int k) const { return word[static_cast<std::size_t>(k - 1)]; }
};
inline Kgpf1Record kgpf1;
// Display integers: page width, page length, decimals.
inline std::array<std::int32_t, 3> kgdspi{132, 58, 6};
// Display flags: new page per coefficient, suppress identical rows, 1-dimensional as rows.
inline std::array<std::int32_t, 3> kgdspl{0, 0, 1};
// Check-on-read choices for sets, elements, coefficients and exact matches.
inline std::string kgchel = "wynn";

namespace dvinc1 {
inline std::int32_t reqf = 0;
inline std::int32_t ascpv = 1;
inline std::int32_t scpvoc = 0;
}  // namespace dvinc1

// The program options that belong to the main program and are passed to the menu.
struct KgProgramOptions {
  std::int32_t keepzero1 = 0;
  std::int32_t keepzero2 = 0;
  std::int32_t iscmdf = 0;
  std::int32_t cmfunit = 0;
  std::int32_t noeltlab = 0;
  std::int32_t dwsdisp = 0;
  std::int32_t dwsterm = 0;
  std::string twcorder = "row";
  std::int32_t neweqfile = 0;
  std::int32_t noeqns = 0;
  std::int32_t nodisp = 0;
  std::int32_t nowrite = 0;
  std::int32_t noupdate = 0;
  std::int32_t nosim = 0;
  char eaach = ' ';
  std::int32_t usema48 = 1;
  std::int32_t templog = 1;
  std::int32_t keeptemplog = 0;
  std::int32_t noassert = 0;
  std::int32_t newton = 0;
  std::int32_t saveupdinit = 0;
};

void kgcop(std::string_view caller, KgProgramOptions& opts, std::string_view identification,
           std::int32_t ndebg, OvArray<std::int32_t, 1>& debg, std::string& errmes);

// Applies the Command file's statements for the same options (code = yes|no ;, RQF =, the
// display settings, arithmetic problems =) to the values the menu left; each with a line.
void kgopcf(std::string_view caller, KgProgramOptions& opts, std::string_view identification,
            std::string& errmes);
