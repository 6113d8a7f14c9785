// Logical files of extra statements: klsfl (a FILE statement into the file table of dvinc5) and
// klsloc (a file location, one token per call).
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

// Fills entry numfl+1 of the dvinc5 file table from the statement and raises numfl (handed back
// in newcount) when the statement is free of errors; info receives the text between "#"s (80
// characters). end is set when the statement ends before its ";". quilma_build: the older
// release's reference text inside the reserved-operator message.
void klsfl(std::int32_t& end, std::int32_t mmnfl, std::int32_t& numfl, std::int32_t& newcount,
           std::string& info, const StatementContext& ctx, std::string& errmes,
           bool quilma_build = ovrelease::older_release);

// One token of a location: type "r" read, "w" write, "S" write of a set (ends after the logical
// name), "W" write of updated values. The caller starts with substate 1 and calls until
// complete or error; consumed clear means the token is not the location's.
void klsloc(std::string_view type, std::int32_t& substate, const std::string& text,
            std::int32_t length, std::string_view kind, std::int32_t start, bool harequired,
            std::int32_t& fileno, std::string& header, std::string& longname,
            std::int32_t& complete, std::int32_t& error, std::int32_t& consumed,
            std::int32_t mmnfl, std::int32_t numfl, std::span<const std::string> fllnam,
            std::span<const std::string> fltyp, std::span<const std::string> flfm,
            const StatementContext& ctx, std::string& errmes);
