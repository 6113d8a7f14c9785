// The Closure Information and Set/Variable Information files: kgwcli (open the file and write
// the sets, variables, statuses, types and subsets through enwcli) and vncsvi (the variables
// outside the condensed system). They read the model tables of the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Leaves the file open on unit; the model tables are not changed.
void kgwcli(std::string_view action, std::int32_t auxunit, std::string_view filename,
            std::int32_t& unit, std::string& errmes);

// The result variables compacted: names, components, arguments (their set numbers), labels,
// statuses, types and exogenous counts, in model order.
struct ResultVariables {
  std::vector<std::string> name, label, status, type;
  std::vector<std::int32_t> ncomp, nargs, exog;
  std::vector<std::int32_t> args;
};

void enwcli(std::string_view action, std::int32_t unit, const ResultVariables& rv,
            std::string& errmes);

void vncsvi(std::string_view action, std::int32_t unit, std::string& errmes);
