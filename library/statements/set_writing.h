// Writing the element names of sets: kgwase (every set with known elements to a header-array
// file), kgwse (one set in the file's form), kgwseg (a GAMS set declaration), kgusel (one set
// onto the updated data file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace kgsetio {
// Opens logical file lfno in version v for writing in header-array form on wrun, closing the
// file lfnowr that is open there; sets lfnowr and lffowr. Installed by nolvar, fendro and quilma
// at start-up (program_library_hooks); only nolvar's update groups reach it (kgusel), and
// kgusel stops with an internal error naming it when it is not set.
using OutputFileOpener = void (*)(std::int32_t lfno, std::int32_t v, std::int32_t mmnfl,
                                  const TableArray<std::string, 2>& afn,
                                  TableArray<std::string, 2>& afs, std::int32_t wrun,
                                  std::int32_t& lfnowr, std::string& lffowr, std::string& errmes);
inline OutputFileOpener open_output_file = nullptr;
}  // namespace kgsetio

void kgwase(char flform, std::int32_t iunit, bool fstpas, bool raverazpass3, std::int32_t mmnst,
            std::int32_t numst, const TableArray<std::string>& stnm,
            const TableArray<std::int32_t>& ssz, const TableArray<std::string>& stelst,
            const TableArray<std::int32_t>& elad, const TableArray<std::string>& stlb,
            const TableArray<std::string>& stelhd, const TableArray<std::string>& straveraz,
            std::int32_t mmel, const TableArray<std::string>& stel, std::string& errmes);
void kgwse(char flform, std::int32_t iunit, std::int32_t setno, std::int32_t mmnst,
           const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
           const TableArray<std::string>& stelst, const TableArray<std::int32_t>& elad,
           std::int32_t mmel, const TableArray<std::string>& stel, std::string_view header,
           std::string_view longname, std::string& errmes);
void kgwseg(std::int32_t iunit, std::int32_t setno, std::int32_t mmnst,
            const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
            const TableArray<std::string>& stelst, const TableArray<std::int32_t>& elad,
            std::int32_t mmel, const TableArray<std::string>& stel, std::string& errmes);
void kgusel(std::string_view header, std::int32_t lfno, std::int32_t size, std::int32_t mmel,
            const TableArray<std::string>& stel, std::int32_t elad, std::string_view setname,
            std::string_view setlabel, std::string_view longname, std::int32_t wrun,
            std::int32_t& lfnowr, std::string& lffowr, std::int32_t version, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::string& errmes);
