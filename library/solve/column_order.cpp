/*
 * Puts the stored entries into column order, then rebuilds their column numbers from the column
 * starts, an empty column yielding none.
 */
#include "solve/column_order.h"

#include "solve/lhs_store.h"
#include "sparse/mc20.h"
#include "tables/simulation_arrays.h"

void columns_from_pointers(std::int32_t n) {
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t k = dvinc5::COLPTR(j); k < dvinc5::COLPTR(j + 1); ++k) kgmnz::EQCOL(k) = j;
}

void sort_lhs_by_columns(std::int32_t n, std::int32_t lhsnz) {
  using namespace kgmnz;
  MC20A(n, lhsnz, EQCOEF.storage(), EQROW.storage(), dvinc5::COLPTR.span(), EQCOL.storage(), 0);
  // Ends column n for the loop that follows: 7 entries in 3 columns give COLPTR(4) = 8.
  dvinc5::COLPTR(n + 1) = lhsnz + 1;
  columns_from_pointers(n);
}
