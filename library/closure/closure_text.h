// The closure reported as Command-file statements grouped by argument type: enecl.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "utilities/strings.h"

// Writes a closure out as statements, with variables grouped by their set arguments. The argument
// sets are packed in variable order, cvcnin holding each variable's count and cvcstn the sets, so
// counts of 2 and 3 put the second variable's sets at positions 3 to 5. Failures come back in
// errmes.
void enecl(std::int32_t dimcvc, std::int32_t numcvc, NamesIn cvcnam,
           std::span<const std::int32_t> cvcncp, std::span<const std::int32_t> cvcnin,
           std::int32_t dcvcsn, std::span<const std::int32_t> cvcstn, std::int32_t mmneq,
           std::int32_t numeq, NamesIn eqnam, std::span<const std::int32_t> eqnind,
           std::span<const std::string> eqstat, std::int32_t deqstn,
           std::span<const std::int32_t> eqstn, std::int32_t mmnst, std::int32_t numst,
           NamesIn stnm, std::span<const std::int32_t> ssz, std::span<const std::int32_t> excmp,
           std::span<const std::int32_t> endcmp, std::int32_t mmlist, std::int32_t texlst,
           std::span<const std::int32_t> exlst, std::int32_t tndlst,
           std::span<const std::int32_t> endlst, std::string& errmes);
