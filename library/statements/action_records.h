// The READ, WRITE and DISPLAY actions of the statements, carried out from their action records:
// kgscrs; and the complementarity run flags its writes consult (kgcplog).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kgcplog {
inline bool accurate = false;     // cplog1 word 1: the accurate run is under way
inline bool approximate = false;  // cplog1 word 2: the approximate run is under way
inline bool noaccurate = false;   // cplog7: no accurate run follows the approximate one
inline bool written = false;      // cplog1a: the accurate run has written its files
}  // namespace kgcplog

// Arguments in the order the generated code passes them; 4, 11, 22 and 28 are not used.
void kgscrs(std::string_view caller, std::int32_t count, bool firststep, std::int32_t unused4,
            bool dowr, bool laterstep, std::int32_t axsun, std::int32_t rdun, std::int32_t wrun,
            std::int32_t dspun, std::int32_t unused11, std::int32_t& lfnord,
            std::int32_t& lfnowr, std::string& lffowr, std::int32_t numfl, std::int32_t rdfsno,
            std::int32_t wrfsno, std::int32_t dspwidth, std::int32_t dsplength,
            std::int32_t dspdecimals, std::int32_t put7rarg, std::int32_t unused22,
            std::int32_t pass, std::int32_t npass, std::int32_t ksint, std::int32_t ksirnd,
            std::int32_t nsubint, std::int32_t unused28, bool wtalls, std::string_view tertxoo,
            bool ucshm, bool dspnewpage, bool dspallvalues, bool dsponedrow,
            std::int32_t& dsppageno, std::int32_t& dspused, std::int32_t textarg,
            bool keeplastupd, bool& iswr, std::int32_t& wrstatement, std::string& errmes);
