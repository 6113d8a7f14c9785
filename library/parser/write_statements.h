// WRITE and DISPLAY statements of the Command file: klsrwd (one statement parsed, checked and its
// tokens written), with the running count of the displays (klsrwdc::numds).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

namespace klsrwdc {
// DISPLAY statements parsed so far (the writes are counted in dvinc5::NUMWR).
inline std::int32_t numds = 0;
}  // namespace klsrwdc

// What the parser found in one statement.
struct WriteStatement {
  // WRITE: coefficient or variable number, minus the set number for a set, -1 for all sets;
  // DISPLAY: coefficient number or minus the variable number.
  std::int32_t object = 0;
  std::string wrtype = "c";  // "c" coefficient, "v" variable, "s" set, "S" all sets
  std::string extent = "?";  // "a" the whole array
  std::int32_t fileno = 0;   // -1 the terminal
  std::string header = "    ";
  std::string longname = std::string(70, ' ');
  std::string wrinfo = std::string(80, ' ');
  std::string dsinfo = std::string(80, ' ');
  std::string raveraz = "n";  // "y" for a RaveRaz statement
  std::int32_t number = 0;    // among the writes or the displays
  std::int32_t last = 0;      // the last cell of its tokens
  std::int32_t eof = 0;       // the text ended before the statement did
};

// kind "wr" or "ds"; the keyword has been read. Tokens go to rec (capacity mmrec) after cell
// count, which is updated, while semantic checks and the no-errors flag are on.
void klsrwd(std::string_view kind, std::span<std::string> rec, std::int32_t mmrec,
            std::int32_t& count, const StatementContext& ctx, WriteStatement& st,
            std::string& errmes);
