// The coefficient-value files (SLC, CVL, UDC, temporary UDC, AVC): the header of a coefficient
// number, and the writer of the description and the values. Routines: kgcvhdr, kgwacv.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "results/run_state.h"

// kgslc1: word 1 the SLC or CVL file's unit, word 2 an SLC file is open and not completed,
// word 3 the SLC file has been kept or its first-step values are complete; kgslc2 word 1: the
// Command file said no SLC file is wanted.
#include "cmdfile/end_of_run.h"
namespace psimmod1 {
inline bool DORAVERAZPASS1 = false, DORAVERAZPASS3 = false;
}  // namespace psimmod1

// The writer of one coefficient's values to a header-array file (caller code, kind "cs",
// coefficient number, destination "har", unit, header, long name, text, integers as reals).
using CoefficientValueWriter =
    std::function<void(std::string_view caller, std::string_view kind, std::int32_t csno, std::string_view dest,
                       std::int32_t iunit, std::string_view header, std::string_view longname, std::string_view text,
                       bool intsasreals, std::string& errmes)>;
// Installed by nolvar, fendro and quilma at start-up (program_library_hooks); writing a
// coefficient while it is not set is an internal error naming it.
namespace kgwacv_settings {
inline CoefficientValueWriter kgwcvv;
}  // namespace kgwacv_settings

// The header of coefficient csno: four digits, or with lettered (post-simulation pass 1 on the
// SLC file) a letter for the thousands and three digits. A number with no header gives
// "E-Not enough headers".
void kgcvhdr(std::int32_t csno, bool lettered, std::string& header, std::string& errmes);

// stssact "all", "notstss", "juststss" or "none"; acttp "slc", "udctmp", "udc", "avc" or "top".
// The coefficient, statement, set, subset and read tables are taken from the model tables.
void kgwacv(std::string_view caller, std::string_view stssact, std::string_view acttp,
            std::int32_t udcunit, std::string_view udcname, std::int32_t avcunit, std::int32_t kmsc,
            std::int32_t lastcs, std::int32_t echo, bool firststep, std::int32_t numcp, bool cvl,
            bool allcs, std::string& errmes);
