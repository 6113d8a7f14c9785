// Module kgmemwf: the memory-sharing flags and the five memory work files (FGA, MV, SOL1,
// MSTSOL, SIM) with the routines that dump a group to its file and restore it: kgwdsol1,
// kgarsol1, kgwdmstsol, kgarmstsol, kgwmvk, kgrmvk, kgwdmv, kgarmv, kgwfga, kgrfga, kgarfga,
// kgwdsimwk, kgarsimwk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kgmemwf {
inline bool NZSHM = false, CSSHM = false, VCSHM = false, UDCSHM = false;
inline bool USESOL1WK = false, USEMSTSOLWK = false, USEMVWK = false, USEFGAWK = false,
            USESIMWK = false;
inline std::int32_t SOL1WKUN = 0, MSTSOLWKUN = 0, MVWKUN = 0, FGAWKUN = 0, SIMWKUN = 0;
inline bool SOL1WKOP = false, MSTSOLWKOP = false, MVWKOP = false, FGAWKOP = false,
            SIMWKOP = false;
inline std::string SOL1WKFIL = std::string(512, ' '), MSTSOLWKFIL = std::string(512, ' '),
                   MVWKFIL = std::string(512, ' '), FGAWKFIL = std::string(512, ' '),
                   SIMWKFIL = std::string(512, ' ');
}  // namespace kgmemwf

namespace dvinc5 {
void kgwdsol1(std::int32_t n, std::string_view method, std::string& errmes);
void kgarsol1(std::int32_t doread, std::int32_t& n, std::string_view method, std::string& errmes);
void kgwdmstsol(std::int32_t n, std::int32_t debug, std::string& errmes);
void kgarmstsol(std::int32_t doread, std::int32_t& n, std::int32_t debug, std::string& errmes);
void kgwmvk(std::string& errmes);
void kgrmvk(std::string& errmes);
void kgwdmv(std::string& errmes);
void kgarmv(std::int32_t doread, std::string& errmes);
void kgwfga(std::string& errmes);
void kgrfga(std::string& errmes);
void kgarfga(std::int32_t doread, std::string& errmes);
void kgwdsimwk(std::int32_t ncol, std::int32_t save, std::string& errmes);
void kgarsimwk(std::int32_t ncol, std::string& errmes);
}  // namespace dvinc5
