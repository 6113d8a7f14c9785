// The logical-file, write, transfer, formula, index-name and ordered-statement tables of module
// dvinc5 with their allocators: dvinc5::allfl, allwr, alltr, allfm, allin, allig, allrig.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>

#include "tables/table_array.h"

namespace dvinc5 {
// Logical files.
inline std::int32_t MMNFL = 0, NUMFL = 0;
inline TableArray<std::string, 2> AFN, AFS;  // MMNFL by 9
inline TableArray<std::string> FLTYP, FLFM, FLUDST, FLSTAT, FLSPSP, FLLNAM, FLANAM, FLTOO,
    FLUDH1, FLTEMPCOPY;
inline TableArray<std::int32_t> FLRLS, FLSM, FLNTRU;  // FLSM logical
inline constexpr std::size_t wAFN = 512, wFLTYP = 3, wFLLNAM = 20, wFLANAM = 40, wFLTOO = 3;
// Writes.
inline std::int32_t MMNWR = 0, NUMWR = 0;
inline TableArray<std::int32_t> WRFLN;
inline TableArray<std::string> WRHD, WRVLTP;
// Transfers.
inline std::int32_t MMNTR = 0, NUMTR = 0;
inline TableArray<std::int32_t> TRFLN1, TRFLN2;
inline TableArray<std::string> TRHD, TRIFHEADEREXISTS;
// Formulas.
inline std::int32_t MMNFM = 0, NUMFM = 0;
inline TableArray<std::string> FMHASRAS, FMHASRANDOM;
// Index names.
inline std::int32_t MMNIN = 0, NUMIN = 0;
inline TableArray<std::string> INNAM;
inline constexpr std::size_t wINNAM = 12;
// Ordered statement list.
inline std::int32_t MMNIG = 0, NUMIG = 0;
inline TableArray<std::int32_t> NCSRIG, IGLNO, IGTBN;
inline TableArray<std::string> IGTP, DOIG, IGRAVERAZ;
inline std::int32_t DCSRIG = 0;
inline TableArray<std::int32_t> CSRIG;
inline std::int32_t NCSRIGUSED = 0;  // entries of CSRIG in use

void allfl(std::int32_t size, std::string& errmes);
void allwr(std::int32_t size, std::string& errmes);
void alltr(std::int32_t size, std::string& errmes);
// quilma_build: that build's formula table has no FMHASRANDOM.
void allfm(std::int32_t size, std::string& errmes, bool quilma_build = ovrelease::older_release);
void allin(std::int32_t size, std::string& errmes);
void allig(std::int32_t size, std::string& errmes);
void allrig(std::int32_t size, std::string& errmes);
}  // namespace dvinc5
