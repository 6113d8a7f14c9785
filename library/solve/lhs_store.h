// Module kgmnz: the left-hand side of a step in coordinate form, which is also the work space of
// the sparse LU factorisation. Nonzero k is (EQCOEF(k), EQROW(k), EQCOL(k)).
//
// After every operation here MMNZ, MMNZ1 and MMNZ2 are the allocated sizes of EQROW, EQCOEF and
// EQCOL, MMNZ48 = min(MMNZ, MMNZ1) and MINMMNZ = min(MMNZ48, MMNZ2). Any call that may grow the
// store reallocates the arrays: take their addresses again afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "utilities/array.h"

namespace ovbas1 {
// Name of the work file through which the store keeps its contents while it is reallocated. The
// file actually used is made unique to the process (see kgmnz::workfile_name).
inline std::string kgmnzworkfile = "ovxxx.w5k";
// Growth rate of the store: "slow", "medium", "fast" or "veryfast"; only ever lowered by the
// growth routine near the integer limit.
inline std::string increasemmnzratema48 = "fast";
// "no " at the start of a run; "yes" (or "few") makes the growable MA48 analyse compress its work
// arrays instead of asking for more room. Set by the run settings and by kgmnz::kgsvramnz.
inline std::string compressma48a = "no ";
// Run totals of the CPU seconds spent growing the store for MA48 and compressing in its analyse.
inline float totalcpuforreallocatesma48 = 0.0f;
inline float totalcpuforcompressionsma48a = 0.0f;
}  // namespace ovbas1

namespace kgmnz {

inline OvArray<float, 1> EQCOEF;         // values, MMNZ1 entries
inline OvArray<std::int32_t, 1> EQROW;   // row numbers, MMNZ entries
inline OvArray<std::int32_t, 1> EQCOL;   // column numbers, MMNZ2 entries
inline bool eqcoef_allocated = false;    // an array of size 0 may still be allocated
inline bool eqrow_allocated = false;
inline bool eqcol_allocated = false;

inline std::int32_t MMNZ = 0;
inline std::int32_t MMNZ1 = 0;
inline std::int32_t MMNZ2 = 0;
inline std::int32_t MMNZ48 = 0;
inline std::int32_t MINMMNZ = 0;
inline std::int32_t EQNZ = 0;          // nonzeros of the current left-hand side
inline std::int32_t NUMNWALNZ = 0;     // successful growths in the run
inline std::int32_t NUMTRY1FAILS = 0;  // first tries of a growth that failed
inline std::int32_t NUMTRY2FAILS = 0;  // second tries that failed

// ACTION 'p' first allocation, 'd' exact re-allocation, 'e' re-allocation with room to spare.
// Sizes: N1 for EQROW, N2 for EQCOEF, N3 for EQCOL. Contents are not kept.
void allmnz2(char action, std::int32_t n1, std::int32_t n2, std::int32_t n3,
             std::string& errmes);
void allmnz(char action, std::int32_t n1, std::int32_t n2, std::string& errmes);
// Cut EQCOL back to newval entries keeping the first newval.
void kgsvraeqcol(std::int32_t newval, std::string& errmes);
// Grow EQCOEF by inc1, EQROW by inc and EQCOL by inc2 entries (positive increments only).
void kgsvramnzxx(std::int32_t inc1, std::int32_t inc, std::int32_t inc2, std::string& errmes);
// Growth on demand keeping the contents. dowhich "3" (all three arrays) or "fr" (EQCOEF and
// EQROW); withfactors 0 asks for exactly newminvalue. compressnow returns 1 when compression in
// the MA48 analyse was turned on instead of growing.
void kgsvramnz(std::string_view calledby, std::string_view dowhich, std::int32_t withfactors,
               std::int32_t newminvalue, std::int32_t& compressnow, std::string& errmes);

// The store checks every allocation against the memory the machine can still give (an
// allocation that overcommits would be killed later, not refused). A gate answers whether an
// allocation of so many bytes may go ahead; tests install their own. An empty gate restores the
// default check against platform::available_memory_bytes() less a margin.
using MemoryGate = std::function<bool(std::int64_t bytes)>;
inline MemoryGate memory_gate;  // the gate installed
void set_memory_gate(MemoryGate gate);
// The default check.
bool default_memory_gate(std::int64_t bytes);

// The work file name used by this process: the name setting with the process id inserted before
// its suffix, in the setting's directory.
std::string workfile_name();

}  // namespace kgmnz
