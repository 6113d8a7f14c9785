// Preparing the header-array files an update phase writes: kgocuf; reading past one array of a
// header-array file: skip1ha; the hook that writes a file's history header.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace kgdatafiles {
// Writes the history header of an updated file (unit, file type, program identification, the
// declared size and count of the multi-step calculations, their step numbers, the method); set
// by the layer of the result files. Unset: no history is written.
inline std::function<void(std::int32_t, std::string_view, std::string_view, std::int32_t,
                          std::int32_t, std::span<const std::int32_t>, std::string_view,
                          std::string&)>
    history_writer;
}  // namespace kgdatafiles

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
