// The statement scanner: klsnt2 (the next token), klsgnc (the next character), klsrrp (back to
// the position klssrp saved, for a one-token lookahead) and klsxw (the current token must be a
// given keyword).
//
// Token kinds: "o" operator, "n" name, "d" integer, "r" real, "$" the word $POS, "q" text in
// double quotes, "i" text between "#", "f" end of the statement, "e" a syntax error has been
// reported. The text is written into the caller's buffer (its size, 255 when empty), padded
// with blanks; the length is at least 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

void klsnt2(std::int32_t reader, std::string& kind, std::int32_t& start, std::string& text,
            std::int32_t& length, const StatementContext& ctx, std::string& errmes);
void klsgnc(std::int32_t reader, bool& atend, bool& atline, char& ch, std::string_view cmch,
            std::int32_t last, bool extra, std::string& errmes);
void klsrrp(std::string& errmes);
// notfound is 0 when the token is the name `expected` (any case); otherwise a syntax error is
// recorded at the token's start with " Expecting '%s'.".
void klsxw(std::string_view text, std::string_view kind, std::int32_t lineno, std::int32_t start,
           std::string_view expected, std::int32_t unit, std::int32_t& notfound,
           const StatementContext& ctx, std::string& errmes);
