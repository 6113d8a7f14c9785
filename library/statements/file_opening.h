// Switching the read or write unit onto a version of a logical data file, and the check that a
// version has a name: kgcofl, kgcfn, open_element_file_for_reading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmdfile/options_menu.h"
#include "tables/table_array.h"

// Fails (internally) unless 1 <= lfno <= mmnfl, 1 <= v <= 9 and afn(lfno, v) is not blank.
void kgcfn(std::int32_t mmnfl, const TableArray<std::string, 2>& afn, std::int32_t lfno,
           std::int32_t v, std::string& errmes);

// Closes the logical file now open on the unit (openfile, 0 none; form openform for a write
// unit) and opens `name` on it: action "r" from its start, "w" at its end. form "h" or "t";
// recl must be 0 for a text file.
void kgcofl(std::string_view name, std::int32_t iunit, std::int32_t& openfile,
            std::string_view openform, std::string_view action, std::string_view form,
            std::int32_t lfno, std::int32_t v, std::int32_t mmnfl, TableArray<std::string, 2>& afs,
            std::int32_t recl, std::string& errmes);

// The opener a program installs for set, subset and mapping statements that take element names
// from a data file (kgsetio::open_element_file): logical file elfn in version rdfsno, checked
// (kgcfn) and opened for reading on rdun (kgcofl) as reads do; lfnord is set.
void open_element_file_for_reading(std::int32_t elfn, std::int32_t mmnfl,
                                   const TableArray<std::string, 2>& afn,
                                   TableArray<std::string, 2>& afs, std::int32_t& lfnord,
                                   std::int32_t rdfsno, std::int32_t rdun, std::string& errmes);
