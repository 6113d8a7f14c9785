// Drivers of extra statements of the Command file: kgpess (SUBSET) and kgpetr (TRANSFER). Each
// parses its statement, completes the table entries, makes the checks only a running model
// program can make, writes the statement's code records on the EXS file and sets codewritten.
#pragma once

#include <cstdint>
#include <string>

#include "parser/parser_state.h"

void kgpess(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes);
void kgpetr(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes);
