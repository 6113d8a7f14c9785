// Switching the read or write unit onto a version of a logical data file, and the check that a
// version has a name: kgcofl, kgcfn; the data-file units of record kgun1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// The data-file units handed out at start-up and kept for the whole run.
struct Kgun1Record {
  std::int32_t rdun = 0;  // word 6: data files are read here
  std::int32_t wrun = 0;  // word 7: data files are written here
};
inline Kgun1Record kgun1;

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
