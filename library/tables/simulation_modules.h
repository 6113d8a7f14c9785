// The small modules beside the model tables: complementarities (dvcomp), updated values
// (dvinc7), the interpreter's variable store (simres0), the submatrix work arrays (dvinc5b),
// stored set-mapping values (kgsmvl, smvlst0), the Gragg and midpoint array (dvinc8), the
// interpreter's code arrays (dvinc1b) and the accuracy-summary lines (ovaccsum), with their
// allocators: dvcomp::kgalcp, dvinc7::allucm, dvinc7::allucmextrap, simres0::allsmr,
// dvinc5b::allmco1, kgsmvl::allsmv, smvlst0::all_smvlst, dvinc8::allcow, dvinc1b::alloir,
// dvinc1b::allril, ovaccsum::kgacsall.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace dvcomp {
inline std::int32_t NUMCP = 0, MMNCP = 0, DCPCST = 0;
inline TableArray<std::int32_t, 2> CPINT;  // 11 by MMNCP
inline TableArray<float, 2> CPREAL;        // 2 by MMNCP
inline TableArray<std::string> CPCHAR;     // 63 characters
inline TableArray<float> CPEACTOL, CPBACTOL;
inline TableArray<std::string> CPCST;
void kgalcp(std::string_view action, std::int32_t n, std::string& errmes);
}  // namespace dvcomp

namespace dvinc7 {
inline std::int32_t DUCMEM = 0, DUCMEMUDX = 0;
inline TableArray<float> UCMEM, UCMEMUD5, UCMEMUD6, UCMEMUD7, UCMEMEXTRAP;
void allucm(std::string_view action, std::int32_t n, std::string& errmes);
void allucmextrap(std::int32_t n, std::string& errmes);
}  // namespace dvinc7

namespace simres0 {
inline std::int32_t DSMRES = 0;
inline TableArray<float> SIMRES;
void allsmr(std::int32_t n, std::string& errmes);
}  // namespace simres0

namespace dvinc5b {
inline std::int32_t MCO = 0;
inline TableArray<float> ENT;
inline TableArray<std::int32_t> ICN, ADR, LRW;
void allmco1(std::int32_t n, std::string& errmes);
}  // namespace dvinc5b

namespace kgsmvl {
inline std::int32_t TPSMVL = 0, DSMVAL = 0;
inline TableArray<std::int32_t> STMVAL;
void allsmv(std::string_view action, std::int32_t n, std::string& errmes);
}  // namespace kgsmvl

namespace smvlst0 {
inline TableArray<std::int32_t> SMVLST;
void all_smvlst(std::int32_t n, std::string& errmes);
}  // namespace smvlst0

namespace dvinc8 {
inline std::int32_t DRCOW = 0;
inline TableArray<float> RCOW;
void allcow(std::string_view action, std::int32_t n, std::string& errmes);
}  // namespace dvinc8

namespace dvinc1b {
inline std::int32_t DDVOP = 0, DDVINT = 0, DDVRC = 0, DDVIC = 0, DRS = 0, DIS = 0, DLG = 0;
inline TableArray<std::string> DVOP;  // 2 characters
inline TableArray<std::int32_t> DVINT, DVIC;
inline TableArray<float> DVRC;
inline TableArray<double, 2> RS;
inline TableArray<std::int32_t, 2> IS, LG;
// Sizes of a submatrix's ALL indices and variable arguments (whole submatrices of new entries).
inline std::int32_t NEQALL = 0;
inline std::array<std::int32_t, 7> ALLMAX{}, VCSSZ{};
void alloir(std::int32_t nop, std::int32_t nint, std::int32_t nrc, std::int32_t nic,
            std::string& errmes);
void allril(std::int32_t nrs, std::int32_t nis, std::int32_t nlg, std::string& errmes);
}  // namespace dvinc1b

namespace ovaccsum {
inline TableArray<std::string> VARACCSUMSTRINGS, DATAACCSUMSTRINGS;  // 132 characters
inline std::int32_t NUMVARSUMSTRINGS = 0, NUMDATASUMSTRINGS = 0;
inline char VARACCSUMTYPE = ' ', DATAACCSUMTYPE = ' ';
void kgacsall(std::string_view sumtype, std::int32_t n, std::string& errmes);
}  // namespace ovaccsum
