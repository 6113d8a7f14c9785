// The Equations file and the rows and columns of the step's LHS: write_equations_file (the
// organising stage's sequence of headers), read_equations_lhs (the first step's LHS from the
// file), lhs_has_empty_lines (the LHS of a closure-mode step checked by rows and columns),
// lhs_entry_names (the equation and variable components of an entry). They are steps of kgeqb,
// kgsim and kgsim3: a failure comes back for the caller's traceback.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_array.h"
#include "utilities/array.h"

// Sets, elements, condensed variables, equations, subsets, the LHS of the store (EQNZ entries) and
// the variable types, on the Equations file (unit word 1 of kgun1) in its write type.
void write_equations_file(std::string& errmes);

// The LHS of the file into EQCOEF, EQROW and COLPTR; at kmstsl = 1 the file's numbers of rows,
// columns and entries become TOTROW, TOTCOL and EQNZ, later they must agree with the run's.
void read_equations_lhs(std::int32_t kmstsl, std::string& errmes);

// eqrcz2 over the n by n LHS (lhsnz entries): reports the empty rows and columns with their
// names; the store is left sorted by columns with EQCOL rebuilt.
bool lhs_has_empty_lines(std::int32_t n, std::int32_t lhsnz, std::string& errmes);
// The same check over the LHS that pnflhm has reduced to ncol endogenous columns: the report with
// the names, and the numbers of empty rows and of empty columns (an EmptyLinesCheck).
void lhs_empty_lines_named(std::int32_t nrow, std::int32_t ncol, std::int32_t lhsnz,
                           const OvArray<std::int32_t, 1>& eqrow, const TableArray<std::int32_t>& colptr,
                           std::int32_t& emptyrows, std::int32_t& emptycols, std::string& errmes);

// The variable component of LHS column col and the equation component of row row, with their
// elements, from the model's tables.
void lhs_entry_names(std::int32_t row, std::int32_t col, std::string& variable, std::string& equation,
                     std::string& errmes);

// The equation component of LHS row row and the variable component of LHS column col alone;
// the model's tables hold what they need when lhs_rows_named and lhs_columns_named say so.
bool lhs_rows_named();
bool lhs_columns_named();
std::string lhs_row_name(std::int32_t row, std::string& errmes);
std::string lhs_column_name(std::int32_t col, std::string& errmes);
