// The left-hand side in the store put in column order: MC20A sorts the entries by columns and
// leaves the column starts in COLPTR, and EQCOL gets each entry's column back from them.
// Routines: sort_lhs_by_columns, columns_from_pointers.
#pragma once

#include <cstdint>

// Sorts the first lhsnz entries of the store by columns (COLPTR(n + 1) = lhsnz + 1).
void sort_lhs_by_columns(std::int32_t n, std::int32_t lhsnz);
// EQCOL(k) = j for the entries k of column j, from COLPTR.
void columns_from_pointers(std::int32_t n);
