// Set mappings: kgrmpe reads a mapping's values as codomain element names, kgchmr checks the
// range and the onto property, kgrsmv keeps the values in the pool of mapping values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// fileno -1 reads from the terminal; a blank header a text data file. chain: the subsets of a
// read over a subset, innermost first (nchain of them).
void kgrmpe(std::int32_t fileno, std::string_view header, std::int32_t nvalues,
            std::int32_t codsize, std::int32_t domsize, std::string_view mapname,
            std::string_view domname, std::string_view codname, std::int32_t valsize,
            std::span<std::int32_t> values, std::int32_t start, std::int32_t mmel,
            const TableArray<std::string>& stel, std::int32_t eladcod, std::int32_t eladdom,
            std::int32_t nchain, const std::array<std::int32_t, 6>& chain,
            std::string_view subsetname, char sstp0, std::string_view element,
            std::int32_t dssmp, const TableArray<std::int32_t>& ssmp, std::int32_t mmnss,
            const TableArray<std::int32_t>& ssmpst, const TableArray<std::int32_t>& ssios,
            std::int32_t rdun, std::int32_t& lfnord, std::int32_t version, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::string& errmes);

// codoffset: ELAD of the codomain less one, negative when its elements have no names.
void kgchmr(bool check, std::string_view mapname, std::int32_t domain, std::int32_t codomain,
            std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::int32_t unused,
            std::span<const std::int32_t> values, std::int32_t start, char ontoch,
            std::string_view domname, std::string_view codname, std::int32_t mmel,
            const TableArray<std::string>& stel, std::int32_t codoffset, std::string& errmes);

void kgrsmv(std::int32_t csno, std::int32_t domain, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::int32_t mmncs,
            TableArray<std::int32_t>& smvlst, std::string& errmes);
