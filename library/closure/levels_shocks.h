// Levels-based and rate shocks of one shock statement: the levels values of the variable
// (cmshlv) and the values turned into shocks of the variable's type (cmshcv).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "closure/choose_components.h"
#include "utilities/strings.h"

// The model tables the levels values come from. For the model program (caller "kg") a
// coefficient's values are copied from its storage into the real pool RCMEM from position 1.
struct LevelsTables {
  std::int32_t numvc = 0;
  NamesIn vcnam;                          // 15 characters
  std::span<const std::int32_t> vclev;    // coefficient number, 0 none, -1 constant text
  std::span<const std::string> vclevc;    // the constant, 16 characters
  NamesIn csnam;                          // 12 characters
  std::span<const std::string> cscalc;    // "y" when calculated
  std::span<const std::int32_t> cswkst;   // start of the values in the pool ("dv")
  std::span<const float> rcmem;           // the pool of caller "dv" (caller "kg" copies into RCMEM)
};

// kind "l", "c", "p" or blank with rate set; levels(1 ... ncomp) receive the levels values.
// csno out: the levels coefficient (0 for a constant).
void cmshlv(std::string_view caller, char kind, std::int32_t rate, std::string_view vname,
            std::string_view levname, std::int32_t ncomp, const LevelsTables& t,
            std::vector<float>& levels, std::int32_t& csno, std::string& errmes);

// The n values shock(base + 1 ... base + n) of the components list(1 ... n) of condensed
// variable vcno, converted in place. family 's', 'a' or 't'; keyword the statement's first word.
// marks: the mark of each component of the variable (1 ... ncomp) after the choice; p: shocks
// held for the variables before this one.
void cmshcv(std::string_view keyword, char kind, std::int32_t rate, char cvctp,
            std::int32_t vcno, std::int32_t numcvc, NamesIn cvcnam, std::string_view csname,
            std::span<const float> levels, std::int32_t n, std::span<const std::int32_t> list,
            std::string_view marks, std::int32_t p, std::span<float> shock, std::int32_t base,
            const ComponentNameTables& names, std::span<const std::int32_t> debg,
            std::string& errmes);
