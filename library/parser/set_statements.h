// SET statements of the Command file: klsst (one statement parsed into the next row of the set
// table, its elements placed in the element store).
#pragma once

#include <cstdint>
#include <string>

#include "parser/parser_state.h"

// What the statement defined, for the driver.
struct SetResult {
  std::int32_t newstn = 0;   // the set added, 0 for none
  std::string szkind = "u";  // "f" fixed, "c" a size coefficient, "e" read, ...
  std::int32_t rdflno = 0;
  std::string rdhead = "    ";
  std::int32_t szcsno = 0;
  std::int32_t itcs1 = -1, itcs2 = -1, itof1 = 0, itof2 = 0;
  std::string itstem = "      ";
  std::string stdefk = " ";
  std::int32_t lastss = 0;
  std::string ssmark = " ";
  std::int32_t condst = 0;
  std::int32_t end = 0;  // the text ended inside the statement
};

// The statement after its first word. Errors of the statement are recorded and explained and
// leave the tables as they were; only internal errors fail the call.
// quilma_build: the older release's entry check, without the two lines on the table sizes.
void klsst(const StatementContext& ctx, SetResult& r, std::string& errmes,
           bool quilma_build = false);
