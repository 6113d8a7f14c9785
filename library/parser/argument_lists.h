// Argument lists and index checks: klsga (the argument list after a coefficient or variable
// name, checked and written to the token records), klsitch (the intertemporal test of an
// index's set), klsmix (a quantifier's index made active); and the statement's active indices
// and index-name list they share.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parser/parser_state.h"

// The statement's active indices, one per quantifier (from 1): name (12 characters), index
// number and set number (-1 when the set was not found).
struct ActiveIndices {
  std::int32_t mminsk = 7;
  std::int32_t nquant = 0;
  std::vector<std::string> qname = std::vector<std::string>(7, std::string(12, ' '));
  std::vector<std::int32_t> qindex = std::vector<std::int32_t>(7, 0);
  std::vector<std::int32_t> qset = std::vector<std::int32_t>(7, 0);
};

// The names of the indices met so far (12 characters each, from 1); an index number is a
// position in it.
struct IndexNames {
  std::int32_t mmnin = 0;
  std::int32_t count = 0;
  std::vector<std::string> names;
  std::string_view name(std::int32_t k) const {
    return names[static_cast<std::size_t>(k - 1)];
  }
};

// A statement's token record with the count of cells written so far.
struct TokenRecord {
  std::span<std::string> rec;
  std::int32_t mmrec = 0;
  std::int32_t& count;
};

// igtype "wr" or "ds"; which "c" (cvno a coefficient), "v" (a variable) or blank (not found).
// argnum and argkind have room for 7 arguments. quilma_build: the older release's rules (no
// intertemporal test; names of coefficients and variables as arguments and index offsets are
// semantic errors).
void klsga(std::string_view igtype, std::int32_t cvno, std::string_view which, bool chkall,
           bool chkquant, bool nolhsmaps, std::int32_t& stmtend, std::int32_t& abandon,
           std::int32_t& narg, std::span<std::int32_t> argnum, std::string& argkind,
           std::string& extent, const ActiveIndices& active, const IndexNames& indices,
           TokenRecord tokens, const StatementContext& ctx, std::string& errmes,
           bool quilma_build = ovrelease::older_release);

// kind "i" an index (named), "e" an index expression, "E" the first argument of $POS. Its
// messages are marked at tokpos, the start of the token read last.
void klsitch(std::int32_t found, std::int32_t expected, std::string_view kind,
             std::string_view indexname, std::string_view currentraveraz, std::int32_t tokpos,
             const StatementContext& ctx, std::int32_t unit, std::string& errmes);

void klsmix(std::string_view name, std::int32_t tokpos, std::int32_t& indexno,
            IndexNames& indices, ActiveIndices& active, const StatementContext& ctx, bool extra,
            std::string& errmes);
