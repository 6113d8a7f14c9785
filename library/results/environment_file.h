// The Environment file, the closure at the head of an LU file, and the pivoting parameter U.
// Routines: pnesv, wren4, rden4, pnusp.
//
// The Command-file statements these routines look for are given to them already parsed (the
// statement's presence and its value), in the place of the parser's arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// "save Environment file = ... ;" and "save LU file = ... ;".
struct SaveStatements {
  bool env = false;
  std::string envname;
  bool lu = false;
  std::string luname;
};

// "Harwell parameter = ... ;"; a value that is not a number is held as NaN.
struct HarwellStatement {
  bool given = false;
  float value = 0.0f;
};

// The statements above as the run's Command file holds them (repeated statements are refused).
void pnesv_statements(SaveStatements& cmd, std::string& errmes);
void pnusp_statement(HarwellStatement& cmd, std::string& errmes);

void pnesv(bool luinuse, bool simulation, std::int32_t& iunit, bool transpose,
           std::string_view progid, std::string_view model, std::int32_t vers,
           std::string_view modid, std::int32_t numcvc, std::span<const std::string> cvcnam,
           std::span<const std::int32_t> cvcncp, std::span<const std::int32_t> excmp,
           std::span<const std::int32_t> endcmp, std::int32_t mmlist, std::int32_t texlst,
           std::span<const std::int32_t> exlst, std::int32_t tndlst,
           std::span<const std::int32_t> endlst, bool& fileopen, std::string_view oldenvname,
           bool modify, const SaveStatements& cmd, std::string& errmes);
void wren4(std::int32_t iunit, std::string_view model, std::int32_t vers, std::string_view modid,
           std::int32_t n, std::span<const std::string> names, std::span<const std::int32_t> ncp,
           std::span<const std::int32_t> excmp, std::span<const std::int32_t> endcmp,
           std::int32_t dimlist, std::int32_t texlst, std::span<const std::int32_t> exlst,
           std::int32_t tndlst, std::span<const std::int32_t> endlst, std::int32_t unused1,
           std::int32_t unused2, std::string& errmes);
void rden4(std::int32_t iunit, std::string& model, std::int32_t& vers, std::string& modid,
           std::int32_t dim, std::string_view dimname, std::int32_t& n,
           std::span<std::string> names, std::span<std::int32_t> ncp, std::int32_t& maxncp,
           std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t dimlist,
           std::string_view dimlistname, std::int32_t& texlst, std::span<std::int32_t> exlst,
           std::int32_t& tndlst, std::span<std::int32_t> endlst, bool print,
           std::string& errmes);
// U between 0.01 and 1: numbers outside are clamped with a warning; a value that is not a
// number is refused.
void pnusp(bool luinuse, std::int32_t luunit, float& u, const HarwellStatement& cmd,
           std::string& errmes);
