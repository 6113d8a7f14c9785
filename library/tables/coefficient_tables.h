// The coefficient table of module dvinc1 and the value pools of modules dvinc4 (coefficients of
// the simulation) and psimmod2 (post-simulation coefficients), with their allocators:
// dvinc1::allcs, dvinc1::allcss, dvinc1::alcsvr, dvinc4::allrcm, dvinc4::allicm,
// psimmod2::allrcmps, psimmod2::allicmps; and the start value of a new pool element.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace dvinc1 {
inline std::int32_t MMNCS = 0, NUMCS = 0;
inline TableArray<std::int32_t> CSNIND, CSSTNP, CSWKST, UCWKST, DWKPOS, CSDIF, CSMPDM, CSMPCD,
    CSVRP;
inline TableArray<std::int32_t, 2> CSDIM;          // MMNCS by 7
// The position of each coefficient, allocated by a generated main program itself.
inline TableArray<std::int32_t> CSPOS;
inline TableArray<std::int32_t> CSOW;              // logical: 1 true, 0 false
inline TableArray<std::string> CSNAM, CSLB, CSTP, CSAS, CSIUFM, CSSMCH, CSCALC, CSNUD,
    CSRAVERAZ, CSMPTP;
inline constexpr std::size_t wCSNAM = 12, wCSLB = 80, wCSMPTP = 2;
inline std::int32_t DCSSTN = 0, NCSSTN = 0;
inline TableArray<std::int32_t> CSSTN;
inline std::int32_t DCSVRS = 0, TPCSVR = 0;
inline TableArray<std::string> CSVRST;             // one character each
// The values generated formulas store for zero divided by zero and for nonzero divided by zero.
// (Whether the statements of the pass are echoed is ECHO1, with the variable tables.)
inline float zdzval = 0.0f, ndzval = 0.0f;

void allcs(std::int32_t size, std::string& errmes);
void allcss(std::int32_t size, std::string& errmes);
void alcsvr(std::int32_t size, std::string& errmes);
}  // namespace dvinc1

namespace dvinc4 {
inline std::int32_t DRCMEM = 0, DICMEM = 0;
inline TableArray<float> RCMEM;
inline TableArray<std::int32_t> ICMEM;
void allrcm(std::string_view action, std::int32_t size, std::string& errmes);
void allicm(std::string_view action, std::int32_t size, std::string& errmes);
}  // namespace dvinc4

namespace psimmod2 {
inline std::int32_t DRCMEMPS = 0, DICMEMPS = 0, TPRCMPS = 0, TPICMPS = 0;
inline TableArray<float> RCMEMPS;
inline TableArray<std::int32_t> ICMEMPS;
void allrcmps(std::string_view action, std::int32_t size, std::string& errmes);
void allicmps(std::string_view action, std::int32_t size, std::string& errmes);
}  // namespace psimmod2

namespace ovtables {
// The start value of an element of a new value pool: the initial coefficient value when it is
// set (truncated toward zero for the integer pools), else 0.
float real_pool_start();
std::int32_t int_pool_start();
}  // namespace ovtables
