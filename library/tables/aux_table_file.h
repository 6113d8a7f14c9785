// The Auxiliary Table file read into the model tables: the update and coefficient-character
// headers the main program reads before the tables (kgrxt0), the statement, coefficient, set,
// subset, file, read, transfer and write tables (kgrxt1), the set-mapping headers (kgrxmf), and
// the variable, equation and complementarity tables (kgrxt2). Also the start-up allocation of
// the tables to the counts of the Auxiliary Statement file header (allocate_model_tables).
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/aux_statement_file.h"

// The Command file's extra statements by kind, counted before the tables are allocated.
// nexps, the RaveRaz brackets, is in none of the other counts; each bracket still takes an
// entry of the ordered statement list.
struct ExtraCounts {
  std::int32_t nexfl = 0, nexig = 0, nexst = 0, nexss = 0, nexwr = 0, nexds = 0, nextr = 0;
  std::int32_t nexps = 0;
};

namespace ovtables {
// Allocates every model table to the counts of the header, with room for the extra statements
// (no spare room of 50 when nospare, debug option 165). A capacity beyond 2147483647 is refused
// with "E-One array too large".
void allocate_model_tables(const AxsHeader& h, const ExtraCounts& extra, bool nospare,
                           std::string& errmes, bool quilma_build = ovrelease::older_release);
// Every table size of the header within what the Auxiliary Table file on xtun can hold (its
// bytes / 4), checked before any table is allocated; otherwise the file is named and errmes is
// "E-Auxiliary Table file damaged" under KGALTB, and false.
bool table_sizes_fit(const AxsHeader& h, std::int32_t xtun, std::string& errmes);
}  // namespace ovtables

// "TPCR", "PGCN" and the update headers "UDTP" to "UDCV": CSVRST, the update table and UDCVI
// are allocated to what they give. quilma's build reads the same headers.
void kgrxt0(std::int32_t xtun, std::string& errmes);
// created receives the file's "DTXT"; nucs the count of header "NUCS" (0 without coefficients).
// quilma_build: no "FMRA" header.
void kgrxt1(std::int32_t xtun, std::string_view caller, std::string& created, bool hasvars,
            std::int32_t pgdsim, std::int32_t& nucs, std::string& errmes,
            bool quilma_build = ovrelease::older_release);
// "NOMF", "MFDM", "MFCD", "MFGT" and "CITS": the mapping table of module klkgcom1 allocated and
// filled, each mapping's post-simulation flag taken from its statement.
void kgrxmf(std::int32_t xtun, std::string& errmes);
// ncsmvc: the length of CSMVC from record 5 of the Auxiliary Statement file.
void kgrxt2(std::int32_t xtun, std::string_view caller, bool hasvars, std::int32_t pgdsim,
            std::int32_t ncsmvc, std::string& errmes);
