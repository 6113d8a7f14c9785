// Module klkgcom1: the table of set mappings known to the running program and the store of
// mapping values. Routines: klkgcom1::findmfnumber, klalmf, kgallmf, kgallmfval.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace klkgcom1 {
inline std::int32_t NUMMF = 0, MMNMF = 0;
inline TableArray<std::int32_t> MFDOMAIN, MFCODOMAIN, MFSKIPPOS;
inline TableArray<std::string> MFNEEDEDFORKGORDV, MFNEEDEDHERE, MFRAVERAZ, MFVALUESCHECKED;
inline std::int32_t DIMMFVALUESARRAY = 0, TOPMFVALUESARRAY = 0;
inline TableArray<std::int32_t> MFVALUESARRAY;
inline bool MFALLDONEFSTPAS = false, HAVECONVERTEDIINSTOSUMS = false, CONVERTIINSTOSUMS = false;

void findmfnumber(std::int32_t domain, std::int32_t codomain, std::string_view code,
                  std::int32_t& found, std::int32_t& number, std::string& errmes);
// Actions "p", "d" (grow keeping the entries) and "dnc" (re-create without copying).
void klalmf(std::string_view action, std::int32_t size, std::int32_t size2, std::string& errmes);
void kgallmf(std::string_view action, std::int32_t size, std::string& errmes);
void kgallmfval(std::string_view action, std::int32_t size, std::string& errmes);
}  // namespace klkgcom1
