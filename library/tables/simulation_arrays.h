// The per-column, per-row, closure-list, shock, Newton-error and backsolve arrays of module
// dvinc5 with their allocators: dvinc5::allmnc, allmnr, allbnc, dallbnc, allmli, allsh,
// all_newterr, dall_newterr.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_array.h"

namespace dvinc5 {
inline std::int32_t MMNCOL = 0, MMNROW = 0, MMLIST = 0, MMSHK = 0, MBNCOL = 0, MMCOMP = 1;
inline std::int32_t MMSBT = 0, NSUBTO = 0, NEWTERR_DIM = 0;
inline TableArray<std::int32_t> COLPTR, LHSMAP;
inline TableArray<float> XSHOCK, XSHOC2, XSHOC3, CPFSOL;
inline TableArray<std::string> ENV, BGSET1, SBSET1, CPXNAP, CPSHAP;
inline TableArray<std::string, 2> SHENV;  // MMNCOL by MMSBT+1
inline TableArray<float, 2> CUMCOL;      // MMNROW by MMSBT+1
inline TableArray<float> ENDSOL, PNDSOL;
inline TableArray<std::int32_t> EXLST, ENDLST, SHLST, SBLIST;
inline std::int32_t TEXLST = 0, TNDLST = 0, TSHLST = 0, TSUBLI = 0;
inline TableArray<float> SHOCK;
inline std::int32_t TSHOCK = 0;
inline TableArray<float> NEWTERR;

void allmnc(std::int32_t size, std::string& errmes);
void allmnr(std::int32_t size, std::string& errmes);
void allbnc(std::int32_t size, std::string& errmes);
void dallbnc(std::string& errmes);
void allmli(std::int32_t size, std::string& errmes);
void allsh(std::int32_t size, std::string& errmes);
void all_newterr(std::int32_t size, std::string& errmes);
void dall_newterr(std::string& errmes);
}  // namespace dvinc5
