// The average coefficient values file (AVC): the average of every coefficient's values before
// and after the simulation, from the SLC and UDC files: kgwavc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// nucs: the number of coefficients to visit. Writes the averages to the open AVC file on avcun
// and closes it.
void kgwavc(std::string_view udcname, std::int32_t avcun, std::string_view slcname,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& szub,
            const TableArray<std::string>& stelst, const TableArray<std::string>& stnm,
            const TableArray<std::int32_t>& elad, std::int32_t mmel,
            const TableArray<std::string>& stel, const TableArray<std::string>& csnam,
            const TableArray<std::int32_t>& csnind, const TableArray<std::int32_t>& csstn,
            const TableArray<std::int32_t>& csow, const TableArray<std::string>& cstp,
            const TableArray<std::string>& csraveraz, std::int32_t nucs, std::string& errmes);
