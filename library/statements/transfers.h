// Copying header arrays from a data file to a new file or to its updated version: kgtrhd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

using Texts = TableArray<std::string>;
using Ints = TableArray<std::int32_t>;

// caller "kg" reads the kind record first; any other code ("dv") has read it already.
void kgtrhd(std::string_view caller, std::int32_t axsun, bool dowr, bool doud, bool fstpas,
            bool echo1, std::int32_t rdun, std::int32_t wrun, std::int32_t& lfnord,
            std::int32_t& lfnowr, std::string& lffowr, std::int32_t mmnfl, std::int32_t numfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            const Texts& fllnam, const Texts& flfm, const Texts& fltyp, const Texts& fludst,
            Ints& flntru, std::int32_t rdfsno, std::int32_t wrfsno, std::int32_t mmnrd,
            std::int32_t numrd, const Texts& rdhd, const Ints& rdfln, std::int32_t mmnwr,
            std::int32_t numwr, const Texts& wrhd, const Ints& wrfln, std::int32_t mmntr,
            std::int32_t numtr, const Texts& trhd, const Ints& trfln1, const Ints& trfln2,
            const Texts& trifheaderexists, std::int32_t mmnst, std::int32_t numst,
            const Texts& stelhd, const Ints& stelfn, std::int32_t mmnss, std::int32_t numss,
            const Texts& ssenhd, const Ints& ssenfn, std::string& errmes);
