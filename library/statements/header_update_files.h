// Preparing the header-array files an update phase writes: kgocuf; reading past one array of a
// header-array file: skip1ha.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// kind: 2 the final update, 3 or 4 an intermediate step, 5 to 7 the last pass of a calculation
// whose results are extrapolated.
void kgocuf(std::int32_t mmnfl, std::int32_t numfl, const TableArray<std::string, 2>& afn,
            const TableArray<std::int32_t>& flsm, const TableArray<std::string>& fltyp,
            const TableArray<std::string>& flfm, const TableArray<std::int32_t>& flrls,
            const TableArray<std::string>& fludst, const TableArray<std::int32_t>& flntru,
            std::int32_t wrun, std::int32_t kind, std::string_view progid, bool termupd,
            bool extraupd, bool stepupd, std::int32_t dmstsl, std::int32_t nmstsl,
            std::span<const std::int32_t> mstsl, std::string_view method, bool fiupd,
            std::string& errmes);

// Reads past one whole array; headread: its header record has been read already (the header
// returned is then blank). nnames: the element-name arrays skipped with it.
void skip1ha(std::int32_t iunit, bool headread, std::string& header, std::string& dtype,
             std::int32_t& nnames, std::string& errmes);
