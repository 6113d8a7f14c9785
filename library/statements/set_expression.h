// Evaluating the stored expression of a set (kgstexp) and the text of a part of it for messages
// (kgstexp1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/parser_state.h"
#include "tables/table_array.h"

// The statement a "kl" caller is parsing: the unit to which the messages of a failed operation
// also go (0 none), and the line, position and context under which a failed operation is
// recorded as the statement's semantic error (klsme2) before those messages are written. A
// caller without a statement (ctx null) records nothing.
struct SetExpressionStatement {
  std::int32_t unit = 0;
  std::int32_t lineno = 0;
  std::int32_t pos = 0;
  const StatementContext* ctx = nullptr;
};

// caller "kg": names from and into dvinc3::STEL; "kl": records of the element file on eltun.
// statement: for "kl" the statement being parsed (unused for "kg").
// doneok is left untouched when the routine fails other than by a failed operation.
void kgstexp(std::string_view caller, std::int32_t setno, std::int32_t mmnst, std::int32_t numst,
             const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& elad,
             const TableArray<std::string>& stelst, const TableArray<std::string>& stnm,
             std::int32_t eltun, std::int32_t doelements, std::int32_t justdosize,
             const SetExpressionStatement& statement, std::int32_t& doneok,
             std::string& errortype, std::int32_t& thissetsize, std::string& errmes);

// Text of the terms firstpos..lastpos of the expression whose first term is at setstart;
// nsingbefore singletons belong to lower-numbered sets. issingleset: the part is one set.
void kgstexp1(std::int32_t setstart, std::int32_t nsingbefore, std::int32_t firstpos,
              std::int32_t lastpos, const TableArray<std::string>& stnm,
              std::int32_t& issingleset, std::string& text, std::string& errmes);
