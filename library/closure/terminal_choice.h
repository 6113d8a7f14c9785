// Choosing variables and components at the terminal: chss (the menu), chfew, chsome, avlc, the
// list commands chssl with chasl, chwch and chhlp (with chsvs of choose_components.h), whichc
// and chgcn.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmdfile/set_arguments.h"
#include "utilities/strings.h"

// The variables a choice is made among and what is eligible. Component lists hold entries only
// for the variables of which some but not all components are counted, in variable order.
struct ChoiceTables {
  std::int32_t nvar = 0;
  NamesIn names;  // 15 characters
  std::span<const std::int32_t> ncomp;
  std::span<const std::int32_t> elcount;
  std::int32_t eltotal = 0;
  std::span<const std::int32_t> ellist;
  std::int32_t width = 79;
  // The set and variable-argument tables of argument forms; null when not available.
  const KgSetTables* sets = nullptr;
  const KgVariableTable* vars = nullptr;
};

// What the choice gives: counts per variable, the list and its length, the total; the variables
// with a chosen component when wantvars is set.
struct ChoiceResult {
  std::span<std::int32_t> count;
  std::int32_t capacity = 0;
  std::string_view capname = "MMLIST";
  std::span<std::int32_t> list;
  std::int32_t listlen = 0;
  std::int32_t total = 0;
  bool wantvars = false;
  std::span<std::int32_t> vars;
  std::int32_t nvars = 0;
};

void chss(std::string_view kind, std::string_view target, std::string_view choices,
          const ChoiceTables& t, ChoiceResult& r, std::string& errmes);

// Which components of variable v are eligible; start is the number of list entries before it.
void avlc(std::string_view kind, std::int32_t v, const ChoiceTables& t, std::int32_t start,
          std::string& errmes);
// Every variable's eligible components.
void whichc(std::int32_t unit, std::string_view kind, const ChoiceTables& t, std::string& errmes);
// Asks for the number of components of vname to set and then for the numbers, which go after
// the first `already` entries of list.
void chgcn(std::string_view vname, std::int32_t ncomp, std::string_view purpose,
           std::int32_t capacity, std::string_view capname, std::int32_t already,
           std::span<std::int32_t> list, std::int32_t linelen, std::int32_t& count,
           std::int32_t& ok, std::string& errmes);

// One a or s command of the list language on the words of rest, for the closure editor: every
// component may be chosen, a chosen one gets finalmark in marks (one letter per component) and
// r.count counts the components that have it.
void chasl(std::string_view rest, char command, std::string_view kind, std::string_view target,
           char finalmark, const ChoiceTables& t, std::string& marks, ChoiceResult& r,
           std::string& errmes);
