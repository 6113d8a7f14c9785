// The states of one complementarity before and after a stretch of the simulation, their changes
// within a step, the fixing of the accurate run's closure and the verdict checks: kgcps1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"
#include "utilities/components.h"

// What the caller works out for one complementarity. Condensed numbers index the condensed
// tables of dvinc1; a changing bound's variables are 0 when absent.
struct CpComplementarity {
  std::string name;  // 20 characters
  std::int32_t number = 0, numcp = 0;
  char type = ' ', lbkind = ' ', ubkind = ' ';  // "L", "U" or "B"; "s" or "a"
  float lbnum = 0.0f, ubnum = 0.0f;             // bounds written in the statement
  std::int32_t lbchange = 0, lbdiff = 0, lbvar = 0;
  std::int32_t ubchange = 0, ubdiff = 0, ubvar = 0;
  Sizes7 sizes1{1, 1, 1, 1, 1, 1, 1}, sizes{1, 1, 1, 1, 1, 1, 1};
  // One value per component; a slice that does not exist is empty.
  std::span<const float> prevar, preexp, postvar, postexp, prelb, preub, postlb, postub;
  std::int32_t varcoef = 0, expcoef = 0;
  std::int32_t vpos = 0, epos = 0, dpos = 0;
  std::string varcoefname;            // 12 characters
  char vartype = ' ', exptype = ' ';  // "p" percentage change
  float target = 0.0f;
  std::int32_t cpcstpos = 0;  // entries of CPCST before this complementarity's first
  std::int32_t step = 0;
  std::span<const std::int32_t> complist;  // component of the variable for each component
  std::span<float> info;                   // "end": pre and post values and states
};

// The closure and shocks that fixing the accurate run's states changes. Marks are one character
// per column of the condensed system, column c at [c-1]. The shock list grows when it is full,
// so mmshk follows the size of shock.
struct CpClosure {
  std::string& bgset1;  // "x" exogenous, "n" endogenous
  std::string& sbset1;  // "y" shocked, "n" not
  TableArray<std::int32_t>& excmp;
  TableArray<std::int32_t>& endcmp;
  TableArray<std::int32_t>& shcomp;
  TableArray<float>& shock;
  std::int32_t& mmshk;
  std::int32_t& tshock;
};

// ACTION "end-step", "rep-states", "acc", "end-subint" or "end". errflag is set on a state or
// bound error of "end-subint" and "end"; header is set when "end-subint" wrote its heading.
void kgcps1(std::string_view action, const CpComplementarity& cp, CpClosure& closure,
            std::int32_t& errflag, std::int32_t header, std::int32_t approx0, float etol,
            float btol, std::span<const std::int32_t> debg, std::string& errmes);
