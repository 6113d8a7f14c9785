// Closing the data files after a phase, a subinterval and at the end of the run: kgcdf, kgcdfe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_array.h"
#include "utilities/array.h"

// phase "c" after a pass, "u" after an update phase, "e" at the end of a subinterval.
void kgcdf(std::string_view phase, std::int32_t mmnfl, std::int32_t numfl,
           const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
           const TableArray<std::int32_t>& flsm, const TableArray<std::string>& fltyp,
           const TableArray<std::string>& flfm, const TableArray<std::string>& fludst,
           const TableArray<std::string>& unused10, std::int32_t rdun, std::int32_t& lfnord,
           std::int32_t wrun, std::int32_t& lfnowr, std::string& lffowr, std::int32_t rdfsno,
           std::int32_t wrfsno, bool extraupd, bool stepupd, std::int32_t unused20,
           const OvArray<std::int32_t, 1>& debg, bool autoacc, bool accepted, std::int32_t ksint,
           std::int32_t nsubint, std::string& errmes);

// Deletes the data-file version open on `unit`, marks its state "n" and, under the echo switch, says
// so. A failed echo line is given back in echo_errmes: the file has gone by then either way, and
// each caller decides what the failed line means for it.
void delete_open_version(std::int32_t unit, std::string& state, std::string& echo_errmes,
                         std::string& errmes);

// At the end of the run (errmes blank) or from the fatal exit (errmes the failure, given back
// unchanged). units: the units of versions 5, 6, 7 and of the other versions.
void kgcdfe(std::int32_t mmnfl, std::int32_t numfl, const TableArray<std::string, 2>& afn,
            const TableArray<std::string>& fltyp, const TableArray<std::string>& flfm,
            const TableArray<std::string, 2>& afs, const TableArray<std::string>& fludst,
            TableArray<std::string>& fltempcopy, std::int32_t rdun, std::int32_t& lfnord,
            std::int32_t wrun, std::int32_t& lfnowr, std::int32_t rdfsno, std::int32_t wrfsno,
            bool extraupd, bool isextp, std::int32_t unit5, std::int32_t unit6,
            std::int32_t unit7, std::int32_t unitother, std::int32_t unused21,
            const OvArray<std::int32_t, 1>& debg, std::string& errmes);
