// The pass context of the equation groups and the frame of every compiled submatrix routine:
// SubmatrixPass, kganz2 and kgcsm2 on a pass, CompiledSubmatrix, int_one_minus.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"
#include "utilities/array.h"

// What one run of an equation group shares with its submatrices: the row buffer, the
// left-hand-side store and the group's items that reach kganz2 and kgcsm2. The model tables,
// the closure flags and the right-hand sides are read from their modules at each hand-over.
struct SubmatrixPass {
  std::int32_t mco;  // places in each row-buffer array
  TableArray<float>& ent;
  TableArray<std::int32_t>& icn;
  TableArray<std::int32_t>& adr;
  TableArray<std::int32_t>& lrw;
  std::int32_t minmmnz;
  OvArray<float, 1>& eqcoef;
  OvArray<std::int32_t, 1>& eqrow;
  OvArray<std::int32_t, 1>& eqcol;
  std::int32_t& eqnz;
  std::int32_t kstep = 0;   // the current pass of the multi-step calculation
  std::int32_t kpass = 0;   // the main program's pass counter, for kgcsm2
  std::int32_t nmstsl = 0;  // the number of multi-step calculations
  std::int32_t axsun = 0;   // unit of the Auxiliary Statement file
  std::int32_t ewkun = 0;   // unit of the file of shock entries
  bool equations = true;    // the equations switch: nothing is computed when off
  bool strhs = false;       // shock entries also go to that file
  std::int32_t nrhsrec = 0; // records written to it
  bool newton = false;      // the Newton-error switch of the described submatrices
};

// One row of equation component icomp handed to the store (nent entries of pass.ent/pass.icn;
// set back to 0). subnz and nshock count the submatrix's stored and folded entries; newton is
// the Newton-error switch.
void kganz2(SubmatrixPass& pass, std::int32_t& nent, std::int32_t icomp, std::int32_t rowbf,
            std::int32_t colbf, std::int32_t& subnz, std::int32_t& nshock, bool newton,
            std::string& errmes);

// The described submatrix of variable var in equation eq, read from the Auxiliary Statement
// file; coef (column-major over cdim) is the coefficient its description may name.
void kgcsm2(SubmatrixPass& pass, std::int32_t eq, std::int32_t var,
            const std::array<std::int32_t, 7>& cdim, std::span<const float> coef,
            std::string& errmes);

// 1 - c in 4-byte integer arithmetic; outside plus or minus 1,000,000,000 through ovintop.
std::int32_t int_one_minus(std::int32_t c);

// What a compiled routine fixes: its traceback name, its equation's statement number, the
// equation and variable numbers and names.
struct SubmatrixId {
  std::string_view routine;  // "S00450"
  std::int32_t statement;
  std::int32_t eq;
  std::int32_t var;
  std::string_view eqname;
  std::string_view varname;
};

// A loop index active at a guarded division, for the arithmetic error report.
struct ActiveIndex {
  std::string_view name;
  std::int32_t value;
  std::int32_t set;
};

// The frame of a compiled submatrix routine. The generated code calls open(); when it returns
// true it builds each row with at(), term() and row(), then calls close(), which also runs
// after a skipped open(). A call that fails has already added the routine's traceback line; the
// generated code then returns at once.
class CompiledSubmatrix {
 public:
  CompiledSubmatrix(SubmatrixPass& pass, const SubmatrixId& id, bool summing);

  // Action texts and the floating-point check; false when the submatrix is skipped or on failure.
  bool open(std::string& errmes);
  // The row (equation component) the next terms belong to.
  void at(std::int32_t p) { p_ = p; }
  // A term of the current row on variable component q: dropped when zero (unless zeros are
  // kept) or when its column is flagged "x" in a run that forms the right-hand sides; else
  // appended, or in a summing routine added to the row's entry for q.
  bool term(std::int32_t q, float v, std::string& errmes) { return put(q, v, true, errmes); }
  // A term stored without the zero test.
  bool term_always(std::int32_t q, float v, std::string& errmes) { return put(q, v, false, errmes); }
  // num / den, or 1 for a zero divisor of either sign; the first such divisor of the routine is
  // described for the report (divno: the division's number within the equation).
  float divide(float num, float den, std::int32_t divno, std::initializer_list<ActiveIndex> active);
  // ln_a: the single-precision natural logarithm of a. An a of zero or below (a NaN passes on)
  // ends the routine at once (false): the report of logarithm logno (its number within the
  // equation) and the traceback, with no further rows and no step past the statement's records.
  bool log_guard(float a, float& ln_a, std::int32_t logno, std::initializer_list<ActiveIndex> active,
                 std::string& errmes);
  // The same guard, the logarithm taken in double precision and rounded to single.
  bool log_guard_double(float a, float& ln_a, std::int32_t logno, std::initializer_list<ActiveIndex> active,
                        std::string& errmes);
  // Hands the current row to the store, also when it is empty.
  bool row(std::string& errmes);
  // The arithmetic error report, the counts, the closing floating-point check and the step
  // past the statement's records.
  void close(std::string& errmes);

 private:
  SubmatrixPass& pass_;
  const SubmatrixId& id_;
  bool summing_;
  bool computed_ = false;
  std::int32_t p_ = 0, nent_ = 0, lhs_ = 0, shocks_ = 0, ier_ = 0;
  std::int32_t rowbf_ = 0, colbf_ = 0;
  std::string where_, extra_;
  bool put(std::int32_t q, float v, bool zero_test, std::string& errmes);
  bool fail_log(float a, std::int32_t logno, std::initializer_list<ActiveIndex> active, std::string& errmes);
};
