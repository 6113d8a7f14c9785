// SUBSET statements and set names: klsss (an extra SUBSET statement into the subset table of
// dvinc5), klsmst (a set looked up by name, RaveRaz sets refused outside RaveRaz statements)
// and element_name (element k of the element file, or of dvinc3::STEL when there is none).
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

// Checks the relation against the dvinc5 set table and fills entry numss+1 of the subset table,
// raising NUMSS (handed back in newcount) when the statement is free of errors. kind is "e"
// (BY_ELEMENTS) or "n" (BY_NUMBERS, with the file number and header of the element numbers).
// quilma_build: the older release's checks (no test of intertemporal elements against fixed
// ones; a relation declared before is refused).
void klsss(std::int32_t& end, std::int32_t numfl, std::int32_t& newcount, std::string& kind,
           std::int32_t& fileno, std::string& header, const StatementContext& ctx,
           std::string& errmes, bool quilma_build = ovrelease::older_release);

void klsmst(std::string_view name, std::int32_t namestart, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::string> stnm, bool store, std::int32_t ignored,
            std::int32_t storeindex, std::span<std::int32_t> storearray, std::int32_t lineno,
            std::int32_t unit, std::string_view currentraveraz, std::int32_t& setno,
            const StatementContext& ctx, std::string& errmes);

void element_name(std::int32_t k, std::string& name, std::string& errmes);
