// The temporary element file that holds the element names between start-up and set-up:
// kgrfe writes the model's fixed names to it, kgtem reads them into the element-name pool and
// deletes it.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_array.h"

namespace kgelfile {
// The Command file's name; the element file is named after it when it ends in ".cmf".
inline std::string command_file_name;
}  // namespace kgelfile

void kgrfe(std::int32_t tableunit, std::int32_t mmnst, std::int32_t numst,
           const TableArray<std::string>& stelst, TableArray<std::int32_t>& elad,
           const TableArray<std::int32_t>& szub, std::int32_t& el2un, std::string& errmes);
void kgtem(std::int32_t mmnst, std::int32_t numst, const TableArray<std::string>& stelst,
           const TableArray<std::int32_t>& elad, const TableArray<std::int32_t>& szub,
           std::int32_t& el2un, std::string& errmes);
