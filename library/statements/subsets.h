// Subset statements: kgniss (a subset of a non-intertemporal set, its map built from names or
// read as element numbers by kgssen), kgiss (an intertemporal subset's offset), kgssc (the map
// of a set difference) and kgssel (the membership check that fills a map from names).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// A return without an error does not mean that ssmp was filled: the statement may belong to
// another pass. When it is carried out, entry ssmpst(ssno) + i - 1 holds the superset position of
// subset element i.
void kgniss(std::string_view caller, std::int32_t iunit, std::int32_t ssno, std::int32_t dssmp,
            TableArray<std::int32_t>& ssmp, std::int32_t mmnst,
            const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
            const TableArray<std::int32_t>& szub, const TableArray<std::int32_t>& elad,
            std::int32_t mmel, const TableArray<std::string>& stel, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::int32_t& lfnord, std::int32_t version, std::int32_t rdun, std::int32_t fstpas,
            std::int32_t mmnss, const TableArray<std::int32_t>& ssmpst, std::string& errmes);

// n is the count the file must supply, dim the room offered to the read, and map must hold at
// least dim entries. Keep lfnord between calls, as it tells which file is open on rdun.
void kgssen(std::int32_t fileno, std::int32_t& lfnord, std::int32_t version, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::int32_t rdun, std::string_view header, std::int32_t n, std::int32_t bigsize,
            std::int32_t dim, std::span<std::int32_t> map, std::string& errmes);

// Needs no space in ssmp. An offset of 3 in ssios(ssno) sends subset element 1 to superset
// position 4.
void kgiss(std::string_view caller, std::int32_t iunit, std::int32_t ssno, std::int32_t mmnss,
           TableArray<std::int32_t>& ssios, std::int32_t mmnst,
           const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& stist,
           const TableArray<std::int32_t>& elad, std::int32_t mmel,
           const TableArray<std::string>& stel, std::int32_t fstpas, std::string& errmes);

// ssz(smallset) must be set beforehand: it limits what is written and is then compared with the
// number of elements left. dssmpname is the name handed to the size check for dssmp.
void kgssc(std::string_view caller, std::int32_t iunit, std::int32_t fstpas, std::int32_t mmnss,
           std::int32_t ssno, const TableArray<std::int32_t>& ssmpst, std::int32_t smallset,
           std::int32_t unused1, std::int32_t unused2, std::int32_t mmnst,
           const TableArray<std::int32_t>& ssz, std::int32_t dssmp, std::string_view dssmpname,
           TableArray<std::int32_t>& ssmp, std::string& errmes);

// The sizes, starts and element names of both sets must be in place before the call. dimmap is the
// room in map and must be at least ssz(smallset).
void kgssel(std::int32_t smallset, std::int32_t bigset, std::int32_t dimmap,
            std::span<std::int32_t> map, std::int32_t mmel, const TableArray<std::string>& stel,
            std::int32_t mmnst, const TableArray<std::string>& stnm,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& elad,
            std::string& errmes);
