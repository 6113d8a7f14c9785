// The solution-side arrays of module dvinc5 and their allocators: all_sol1, dall_sol1,
// all_lstsol, dall_lstsol, all_mstsol, dall_mstsol, all_levres, dall_levres, allmv, dallmv,
// allfga, dalfga, alllva, all_sim1, all_scal, allsrw; and readpartmstsol.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tables/table_array.h"

namespace dvinc5 {
inline std::int32_t TBCOL = 0, DMSTSL = 1, DIM1_MSTSOL = 0, DIM1_LSTSOL = 0, DLEVRES = 0,
                    DIMMV = 0, DVNFGA = 0, MMLVAL = 0, DSCAL = 0, DSIMRW = 0, DKEEP1 = 0,
                    TNUMMV = 0, TVNFGA = 0, TLVAL = 0;
inline TableArray<float> FULSOL, CPMSOL, LEVRES;
inline TableArray<float, 2> LSTSOL;   // N by MMSBT+1
inline TableArray<float, 3> MSTSOL;   // N by MMSBT+1 by DMSTSL
inline TableArray<float> MVMAXP, MVMAXC, MVMEAP, MVMEAC;
inline TableArray<std::int32_t> MVSINT;
inline TableArray<std::string> MVXTPC, VNFGA;  // 1 and 6 characters
inline TableArray<float> PRELEV, PSTLEV, PRELVI, PSTLVI;
inline TableArray<float> RHS, ITREFY, ITREFR, ITRFAR, ITREFACCWARNVALUES, RSCAL, CSCAL, SIMRW;
inline TableArray<double> ITRFDR;
inline TableArray<std::int32_t> IWW, IKEEP1;
inline constexpr float lstsol_unset = -167.123f;

void all_sol1(std::int32_t n, std::string& errmes);
void dall_sol1(std::string& errmes);
void all_lstsol(std::int32_t n, std::string& errmes);
void dall_lstsol(std::string& errmes);
void all_mstsol(std::int32_t n, std::string& errmes);
void dall_mstsol(std::string& errmes);
void all_levres(std::int32_t n, std::string& errmes);
void dall_levres(std::string& errmes);
void allmv(std::int32_t n, std::string& errmes);
void dallmv(std::string& errmes);
void allfga(std::int32_t n, std::string& errmes);
void dalfga(std::string& errmes);
void alllva(std::int32_t n, std::int32_t init, std::string& errmes);
void all_sim1(std::int32_t n, std::string& errmes);
void all_scal(std::int32_t n, std::string& errmes);
void allsrw(std::int32_t n, std::string& errmes);
void readpartmstsol(std::int32_t thissubto, std::int32_t thismstsl, std::int32_t dim,
                    std::span<float> work, std::string& errmes);
}  // namespace dvinc5
