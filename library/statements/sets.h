// SET statements at run time: kgst works out a set's size and element names from its "st"
// record; kgrsti reads the record ahead and puts the file back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace kgsetio {
// Connects logical file elfn in version rdfsno and opens it for reading on rdun, closing the file
// lfnord that is open there; sets lfnord. Installed by nolvar, fendro and quilma at start-up; a
// set or subset read while it is not set is an internal error naming it.
using ElementFileOpener = void (*)(std::int32_t elfn, std::int32_t mmnfl,
                                   const TableArray<std::string, 2>& afn,
                                   TableArray<std::string, 2>& afs, std::int32_t& lfnord,
                                   std::int32_t rdfsno, std::int32_t rdun, std::string& errmes);
inline ElementFileOpener open_element_file = nullptr;
}  // namespace kgsetio

void kgrsti(std::string_view caller, std::int32_t iunit, std::int32_t& setno, std::int32_t& szcn,
            std::int32_t& iscn, std::int32_t& iecn, std::string& errmes);

void kgst(std::string_view caller, std::int32_t axsun, std::int32_t& setno, std::int32_t mmnst,
          std::int32_t numst, TableArray<std::int32_t>& ssz, TableArray<std::int32_t>& szub,
          TableArray<std::int32_t>& stist, TableArray<std::int32_t>& elad,
          TableArray<std::string>& stnm, TableArray<std::string>& stelst,
          TableArray<std::string>& sttp, std::int32_t mmnfl, const TableArray<std::string, 2>& afn,
          TableArray<std::string, 2>& afs, std::int32_t& lfnord, std::int32_t rdfsno,
          std::int32_t rdun, std::int32_t fstpas, std::int32_t mmncs,
          const TableArray<std::int32_t>& cspos, const TableArray<std::string>& csraveraz,
          std::int32_t mmnvc, const TableArray<std::int32_t>& vcwkst, std::int32_t dssmp,
          TableArray<std::int32_t>& ssmp, std::int32_t mmnss,
          const TableArray<std::int32_t>& ssmpst, std::int32_t serkal, std::string& errmes);
