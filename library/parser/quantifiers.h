// Quantifiers "(ALL, index, set)" before a name: klsiq (does one begin here?) and klsgq (one
// parsed, its index made active and its tokens written).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/argument_lists.h"
#include "parser/parser_state.h"

// Reads up to nmchrq (1 to 3) of the tokens "(", "ALL", ","; the caller saves the position
// before and restores it after.
void klsiq(std::int32_t nmchrq, std::int32_t& scanerr, std::int32_t& isquant,
           const StatementContext& ctx, std::string& errmes);

// indexname and setname receive the names as written (255 characters, blank-filled); setno is
// also stored as the new active index's set (-1 when unknown).
void klsgq(std::string_view igtype, std::int32_t& stmtend, std::int32_t& abandon, bool condok,
           std::string& indexname, std::int32_t& indexlen, std::int32_t& indexno,
           std::string& setname, std::int32_t& setlen, std::int32_t& setno,
           std::int32_t& condfollows, std::int32_t reader, TokenRecord tokens,
           IndexNames& indices, ActiveIndices& active, const StatementContext& ctx, bool extra,
           std::string& errmes);
