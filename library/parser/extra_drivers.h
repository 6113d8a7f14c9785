// Drivers of extra statements of the Command file: kgpest (SET), kgpess (SUBSET), kgpetr
// (TRANSFER) and kgpe3t (WRITE and DISPLAY). Each
// parses its statement, completes the table entries, makes the checks only a running model
// program can make, writes the statement's code records on the EXS file and sets codewritten.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

void kgpess(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes);
void kgpetr(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes);
// caller "kg" or "dv"; kind "wr" or "ds". The statement is compiled only while no extra
// statement has had an error; its coefficient or variable enters CSRIG.
void kgpe3t(std::string_view caller, std::string_view kind, std::int32_t exsunit,
            std::int32_t dsvalue, const StatementContext& ctx, bool extras, bool& codewritten,
            std::string& errmes);
// The coefficients a new set depends on must have values; the set and the subsets its
// definition implies are compiled, its coefficients entered in CSRIG.
void kgpest(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes);
