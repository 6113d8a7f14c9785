// The set and subset tables of module dvinc5, the subset-map pool of module dvinc6 and the
// element-name pool and index-value stack of module dvinc3, with their allocators:
// dvinc5::allst, dvinc5::allss, dvinc6::allssm, dvinc3::allel, dvinc3::kgaiinsvsk; and the
// check of the fixed sets' element positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmdfile/set_arguments.h"
#include "tables/table_array.h"

namespace dvinc5 {
// Sets.
inline std::int32_t MMNST = 0, NUMST = 0;
inline TableArray<std::int32_t> SSZ, SZUB, STIST, ELAD, STISCN, STIECN, STISIN, STIEIN, STELFN;
inline TableArray<std::string> STTP, STELST, STNM, STLB, STISTM, STELHD, STRAVERAZ;
inline constexpr std::size_t wSTNM = 12, wSTLB = 80, wSTISTM = 6, wSTELHD = 4;
// Subsets.
inline std::int32_t MMNSS = 0, NUMSS = 0;
inline TableArray<std::int32_t> SSIOS, SSLTSN, SSBGSN, SSMPST, SSENFN;
inline TableArray<std::string> SSENHD, SSRAVERAZ;
inline constexpr std::int32_t not_worked_out = -9653;

void allst(std::string_view action, std::int32_t size, std::string& errmes);
void allss(std::string_view action, std::int32_t size, std::string& errmes);
}  // namespace dvinc5

namespace dvinc6 {
inline std::int32_t DSSMP = 0;
inline TableArray<std::int32_t> SSMP;
void allssm(std::string_view action, std::int32_t size, std::string& errmes);
}  // namespace dvinc6

namespace dvinc3 {
inline std::int32_t MMEL = 0;
inline TableArray<std::string> STEL;  // 12 characters each
inline constexpr std::size_t wSTEL = 12;
inline std::int32_t DIM_IINS_VALUES_STACK = 0;
inline TableArray<std::int32_t> IINS_VALUES_STACK;
void allel(std::string_view action, std::int32_t size, std::string& errmes);
// "p" first allocation, "d" growth keeping the contents; size2 is tried when size cannot be had.
void kgaiinsvsk(std::string_view action, std::int32_t size, std::int32_t size2,
                std::string& errmes);
}  // namespace dvinc3

namespace ovtables {
// The elements of every fixed set (STELST "f") lie among the fixed element names that the
// Auxiliary Table file on `unit` holds, one after the other from ELAD: 1 <= ELAD and
// ELAD + SZUB - 1 <= the sum of the fixed sets' SZUB. Every other set has ELAD 0 (its names are
// placed by the run) or 1 <= ELAD and ELAD + SZUB - 1 <= the sum of every set's SZUB. Otherwise
// the file is damaged: the set and the file are named, errmes is "E-Auxiliary Table file damaged"
// under `me`, and false.
bool fixed_elements_fit(std::int32_t numst, const TableArray<std::string>& stelst,
                        const TableArray<std::int32_t>& elad, const TableArray<std::int32_t>& szub,
                        std::int32_t unit, std::string_view me, std::string& errmes);
}  // namespace ovtables

namespace ovtables {
// The set, subset, element-name and subset-map tables of the run, as the readers of component
// lists and set arguments take them (names trimmed).
KgSetTables run_set_tables();
// The condensed variables of the run with their argument sets, as those readers take them.
KgVariableTable run_condensed_variables();
}  // namespace ovtables
