// The closure of the system variables of complementarities, set before any closure statement is
// read: kgcpbc.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "utilities/strings.h"

// Marks every column after offset "u" and clears the counts; then "$del_Comp" and each dummy
// variable become exogenous, each expression variable and changing-bound variable endogenous.
void kgcpbc(std::int32_t unused, NamesIn vcnam, std::span<const std::string> vcstat,
            std::int32_t numcvc, NamesIn cvcnam, std::span<const std::int32_t> cvcncp,
            std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t mmncol,
            std::int32_t offset, std::string& buffer, bool iscmdf, std::string& errmes);
