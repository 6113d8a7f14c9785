// TRANSFER statements of the Command file into the transfer table of dvinc5 (klstr) and the
// check that no two statements put the same header on the same output file (klswtr).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

// Parses the statement after its keyword into row NUMTR+1; on success NUMTR grows and newtr is
// the new row (0 when none was added). eof is set when the text ended before the statement did.
void klstr(std::int32_t& eof, std::int32_t& newtr, const StatementContext& ctx,
           std::string& errmes);

// fileno: the output file; header: its header (or " % r", " % w" for UNREAD and UNWRITTEN);
// kind "w" the file itself, "u" its updated version. Checks the writes, transfers and reads
// already counted; pos is where a duplicate is reported.
void klswtr(std::int32_t fileno, std::string_view header, std::string_view kind, std::int32_t pos,
            const StatementContext& ctx, bool& duplicate, std::string& errmes);
