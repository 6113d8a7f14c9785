// The shock statements of the Command file turned into the shock list: cmchsh.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "closure/choose_components.h"
#include "closure/closure_statements.h"
#include "closure/levels_shocks.h"
#include "utilities/strings.h"

// The model tables the shock statements are read against and the shock list they fill.
struct ShockTables {
  std::int32_t numcvc = 0;
  NamesIn cvcnam;  // 15 characters
  std::span<const std::int32_t> cvcncp;
  std::span<const std::string> cvctp;
  NamesIn cvclvn;  // 12 characters
  std::int32_t mmlist = 0;
  std::span<const std::int32_t> excmp;
  std::int32_t texlst = 0;
  std::span<const std::int32_t> exlst;
  std::span<std::int32_t> shcomp;
  std::int32_t* tshlst = nullptr;
  std::span<std::int32_t> shlst;
  std::int32_t* tshock = nullptr;
  std::int32_t mmshk = 0;
  std::span<float> shock;
  std::int32_t mmcomp = 0;
  ComponentNameTables names;
  LevelsTables levels;
  std::span<const std::int32_t> debg;
  std::int32_t fileunit = 0;  // unit of shock files; 0: one is taken from the unit table
  std::int32_t lastcoef = 0;  // coefficients numbered above it are system-initiated; 0: none is
  // The set and variable argument information is there (the model programs always have it).
  std::int32_t argsinfo = 1;
};

// The run settings the reading depends on.
struct ShockSettings {
  std::int32_t autoshocks = 1;      // "auto_shocks"
  std::int32_t analyse = 0;         // "simulation = analyse-closure" or "policy-closure-analyse"
};

void cmchsh(std::string_view caller, ShockTables& t, const ShockSettings& settings,
            const ClosureStatementReader& rd, std::string& errmes);
