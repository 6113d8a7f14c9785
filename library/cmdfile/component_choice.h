// A choice of variable components from all statements with one keyword of the Command file
// ("cumulatively-retained endogenous", "XAC-retained", "subtotal"), drawn from candidates.
// Routines: cmchss.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdfile/set_arguments.h"

// A choice in list form: per variable the count, then the chosen component numbers variable
// after variable, each variable's numbers increasing.
struct KgChoice {
  std::vector<std::int32_t> counts;
  std::vector<std::int32_t> list;
  std::int32_t total() const;
};

// deflt: 'a' all candidates, 'n' none, 'd' the default choice, '?' a statement is required.
// sets is null when no set information is available; varinfo 0 when the variables' argument
// sets are not. subtdesc keeps its length as the field of a subtotal's description.
void cmchss(std::string_view classname, std::string_view keywrd, char deflt, const KgVariableTable& vars,
            const KgChoice& candidates, const KgChoice& defchoice, KgChoice& result,
            std::int32_t& total, const KgSetTables* sets, std::int32_t varinfo, std::string& subtdesc,
            std::int32_t capacity, std::string_view capname, std::string& errmes);
