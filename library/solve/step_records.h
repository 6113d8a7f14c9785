// Shared records of the step solve: kg48or, pnnz2, nwnz, cd9077, kgpiv2lh2.
#pragma once

#include <cstdint>

namespace kg48or {
inline std::int32_t word1 = 0;  // "ma48 use_original": the plain MA48 routines
}  // namespace kg48or
namespace pnnz2 {
inline std::int32_t word1 = 0, word2 = 0, word3 = 0;  // store sizes that would have sufficed
}  // namespace pnnz2
namespace nwnz {
// NWMNZ, NWMNZ1: what MMNZ and MMNZ1 must grow to; word 3: 1 in the first run of a pass (0 after
// a restart for growth).
inline std::int32_t word1 = 0, word2 = 0, word3 = 1;
}  // namespace nwnz
namespace cd9077 {
inline std::int32_t word2 = 1;  // the store may grow when a factorisation needs more room
}  // namespace cd9077
namespace kgpiv2lh2 {
inline std::int32_t word1 = 0;  // 1: the group "PIV2" is current
}  // namespace kgpiv2lh2
namespace nwnz {
// NWALNZ: the pass is being run again after the store grew.
inline std::int32_t word4 = 0;
}  // namespace nwnz
namespace orsng {
// Word 1: the LHS was modified because it was structurally singular; word 2: the statement
// "structurally singular solve modified equations = yes".
inline std::int32_t word1 = 0, word2 = 0;
}  // namespace orsng
namespace kgmkow {
inline std::int32_t word1 = 0;  // "Markowitz pivots in MA48": full Markowitz search
}  // namespace kgmkow
namespace dvinc1 {
// The equations are assembled in closure mode (only endogenous columns, shocks into the
// right-hand sides); DOCBC: this pass computed its equations.
inline std::int32_t FMRHSC = 1, DOCBC = 1;
// KZC: zero coefficients are kept in the equations of this pass.
inline std::int32_t KZC = 0;
}  // namespace dvinc1
namespace delnewtl {
inline std::int32_t word1 = 0;  // the model has the Newton variable "$del_Newton"
inline std::int32_t word2 = 0;  // the Newton error terms are reported in this pass
}  // namespace delnewtl
namespace delnewti {
inline std::int32_t word1 = -1;  // the Newton variable's number, -1 when there is none
}  // namespace delnewti
namespace newtrptlog {
inline std::int32_t word5 = 0;  // only the Newton report is wanted: no step solve
}  // namespace newtrptlog
