// The timing comparison of six ways of factorising a step's LHS (debug option 177):
// begin_lu_alternatives, test_lu_alternatives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// At the entry of the step solve: the comparison needs CPU reports and no reuse of pivots, and
// cannot work on a transposed LHS.
void begin_lu_alternatives(std::int32_t ludecomposetranspose, std::string& errmes);
// The LHS (lhsnz entries sorted by columns, order n) factorised by MA48 and MA28, as it is and
// transposed, and by MA48 with full Markowitz search; then the CPU seconds and smallest sizes of
// each, and the run stops. Returns only on failure.
void test_lu_alternatives(std::string_view caller, std::int32_t n, std::int32_t lhsnz, std::int32_t kstepa,
                          std::int32_t& use48, std::string& errmes);
