// Set elements as arguments: klscen finds an element of an argument's set, or, for a set whose
// elements are known only at run time, a one-element subset "S@..." of it (made when none
// suits), in the set, element, subset and statement tables of dvinc5.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

// position and setout stay 0 after a fault in the statement (a semantic error at namestart).
// quilma_build: the older release's texts (label of a new set, intertemporal message).
void klscen(std::string_view element, std::int32_t setno, std::int32_t& position,
            std::int32_t& setout, std::string_view currentraveraz, std::int32_t unit,
            std::int32_t lineno, std::int32_t namestart, const StatementContext& ctx,
            std::string& errmes, bool quilma_build = ovrelease::older_release);
