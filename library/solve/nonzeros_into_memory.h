// Bringing every assembled nonzero into the left-hand-side store with room for the
// factorisation: kgcmnz, and the commons kgnzbg and kgstmnz it reads.
#pragma once

#include <cstdint>
#include <string>

#include "utilities/array.h"

namespace kgnzbg {
// Largest MMNZ, MMNZ1 and MMNZ2 used so far in the run (kept while memory is shared), and the
// largest number of entries factorised.
inline std::int32_t word1 = 0, word2 = 0, word3 = 0, word4 = 0;
}  // namespace kgnzbg

// kgstmnz: the start sizes of "start with MMNZ =" and its siblings (below 1: not given), kept by
// the Command file's start-size statements.
#include "cmdfile/start_sizes.h"

// The E2K file is the unit of e2wk (see lhs_assembly.h). pgdsim: the program simulates; debg
// holds ndebg options (95: free-memory reports, 106: no room beyond 2*EQNZ, 125: keep the
// in-memory part in scratch arrays).
void kgcmnz(std::int32_t pgdsim, bool autoacc, bool saveeq, std::int32_t kgpf1w2, bool usema48,
            bool cpurep, std::int32_t totrow, std::int32_t ndebg, OvArray<std::int32_t, 1>& debg,
            std::string& errmes);
