// Element names of the sets: kgrfe, kgtem, kgrtb2.
// The temporary element file (named after a Command file whose name ends in ".cmf", else a
// temporary name) holds the names between start-up and set-up: kgrfe writes the
// model's fixed names to it, kgtem reads them into the element-name pool and deletes it. kgrtb2
// takes the names from a BCV file instead.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_array.h"

void kgrfe(std::int32_t tableunit, std::int32_t mmnst, std::int32_t numst,
           const TableArray<std::string>& stelst, TableArray<std::int32_t>& elad,
           const TableArray<std::int32_t>& szub, std::int32_t& el2un, std::string& errmes);
void kgtem(std::int32_t mmnst, std::int32_t numst, const TableArray<std::string>& stelst,
           const TableArray<std::int32_t>& elad, const TableArray<std::int32_t>& szub,
           std::int32_t& el2un, std::string& errmes);
// The BCV file is open on bcvun; the header-array echo is off while it is read and then follows
// echo1. numst is that of the file's element flags, as rdste2 reads it.
void kgrtb2(std::int32_t bcvun, std::int32_t mmnst, std::int32_t& numst,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& szub,
            TableArray<std::int32_t>& elad, TableArray<std::string>& stelst, std::int32_t mmel,
            TableArray<std::string>& stel, std::int32_t echo1, std::string& errmes);
