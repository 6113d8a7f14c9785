// Rows and columns of the left-hand-side matrix: the check for rows and columns without entries
// or with zero entries only, and their names in the words of the model. Routines: eqrcz2,
// oveqn0, eqdvlh.
//
// The runs of table arguments are each one small struct standing in their place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Set tables: sizes, "k" where element names are known, first-name positions, names.
struct SetTablesIn {
  std::int32_t mmnst = 0, numst = 0;
  std::span<const std::int32_t> ssz;
  std::span<const std::string> stelst;
  std::span<const std::int32_t> elad;
  std::int32_t mmel = 0;
  std::span<const std::string> stel;
};
// Equation blocks: names, argument counts, status, the argument sets of all blocks in order.
struct EqTablesIn {
  std::int32_t mmneq = 0, numeq = 0;
  std::span<const std::string> eqnam;
  std::span<const std::int32_t> eqnind;
  std::span<const std::string> eqstat;
  std::span<const std::int32_t> eqstn;
  std::int32_t deqstn = 0;
};
// The variables of the columns: components, columns per variable and the component numbers of
// the partly included variables, argument counts and sets.
struct ColVarsIn {
  std::int32_t dim = 0, n = 0;
  std::span<const std::string> names;
  std::span<const std::int32_t> ncp, ncols;
  std::span<const std::int32_t> collist;
  std::span<const std::int32_t> nind, args;
  std::int32_t dimargs = 0;
};
// What the check found.
struct ZeroFlags {
  bool rownone = false, rowzero = false, colnone = false, colzero = false;
};

// type "eqs" (every component a column) or "lhs" (the endogenous components). Sorts the entries
// into column order, fills colptr (ncol + 1 entries) and reports; never fails on what it finds.
void eqrcz2(std::int32_t nrow, std::int32_t ncol, std::string_view type, std::int32_t mmnz,
            std::int32_t nnz, std::span<float> eqcoef, std::span<std::int32_t> eqrow,
            std::span<std::int32_t> eqcol, const ColVarsIn& vars, const SetTablesIn& sets,
            const EqTablesIn& eqs, std::int32_t dimrp, std::span<std::int32_t> rowptr,
            std::int32_t dimcp, std::span<std::int32_t> colptr, ZeroFlags& flags,
            std::string& errmes);
// The block and element names of a row.
void oveqn0(std::int32_t row, const SetTablesIn& sets, const EqTablesIn& eqs, std::string& name,
            std::int32_t& length, std::string& errmes);
// The variable and element names of a column.
void eqdvlh(std::int32_t col, const ColVarsIn& vars, const SetTablesIn& sets, std::string& name,
            std::int32_t& length, std::string& errmes);
