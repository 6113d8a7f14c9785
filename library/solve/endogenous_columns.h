// Reducing the left-hand side, sorted by global columns, to its endogenous columns: pnflhm,
// with the common kgsin1.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"
#include "utilities/array.h"

namespace kgsin1 {
// Word 1: the LHS has an empty row or column (read by the main program).
inline std::int32_t word1 = 0;
}  // namespace kgsin1

// The check for empty rows and columns of the reduced LHS held by columns: given the rows, the
// columns and the entry count, it prints what it finds and returns the numbers of empty rows and
// of empty columns. The step solve binds it to the Equations-file check with the model's names.
using EmptyLinesCheck = std::function<void(
    std::int32_t nrow, std::int32_t ncol, std::int32_t lhsnz, const OvArray<std::int32_t, 1>& eqrow,
    const TableArray<std::int32_t>& colptr, std::int32_t& emptyrows, std::int32_t& emptycols,
    std::string& errmes)>;

// On entry COLPTR(c)..COLPTR(c+1)-1 are the store positions of global column c. On return
// positions 1..LHSNZ hold the endogenous columns, numbered 1..NENDOG in global order, with their
// pointers in COLPTR. work has mmcomp integers; mmnrow1 is MMNROW + 1.
void pnflhm(std::string_view caller, std::int32_t numcvc, const TableArray<std::int32_t>& cvcncp,
            std::int32_t totrow, const TableArray<std::int32_t>& endcmp, std::int32_t mmlist,
            std::int32_t tndlst, const TableArray<std::int32_t>& endlst, std::int32_t mmnz1,
            OvArray<float, 1>& eqcoef, OvArray<std::int32_t, 1>& eqcol, std::int32_t mmnz,
            OvArray<std::int32_t, 1>& eqrow, std::int32_t mmncol1, TableArray<std::int32_t>& colptr,
            bool listing, std::int32_t listlimit, bool anycount, std::int32_t& lhsnz,
            std::int32_t mmcomp, std::span<std::int32_t> work, std::int32_t mmnrow1,
            const EmptyLinesCheck& check, std::string& errmes);
