// Header and description records: ovbas1::inithaextrainfo, writer2ha7, writer2ham, rdr2hav2,
// rdr2ha, ishav1dtype, isdummyhav2dtype.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

namespace ovbas1 {
// Declares the writers and readers of the records that describe an array ahead of its data, and
// the two tests that tell version 1 types from version marks. The writers and readers report
// failure through errmes; this one resets extra to its defaults.
void inithaextrainfo(HaExtraInfo& extra, std::string& errmes);
}  // namespace ovbas1
// ndim must be 2 or 7; version returns the 1 or 2 that was chosen.
void writer2ha7(std::int32_t iunit, std::string_view header, std::string_view dtype,
                std::string_view stmeth, std::string_view longname, std::int32_t ndim,
                const Sizes7& sizes, std::int32_t nruns, std::int32_t nnames,
                std::int32_t setlen, std::int32_t eltlen, std::int32_t coeflen,
                std::int32_t& version, std::string& errmes);
void writer2ham(std::int32_t iunit, std::string_view header, std::string_view dtype,
                std::string_view stmeth, std::string_view longname, std::int32_t n1,
                std::int32_t n2, std::int32_t& version, std::string& errmes);
// sizes receives at most capacity entries, and an array with more dimensions is refused.
void rdr2hav2(std::int32_t iunit, std::string& dtype, std::string& stmeth, std::int32_t capacity,
              std::int32_t& ndim, std::span<std::int32_t> sizes, std::string& longname,
              std::string_view expected, std::int32_t longok, std::int32_t reposition,
              std::int32_t& isv2, HaExtraInfo& extra, std::string& errmes);
void rdr2ha(std::int32_t iunit, std::string& dtype, std::string& stmeth, std::int32_t capacity,
            std::int32_t& ndim, std::span<std::int32_t> sizes, std::string& longname,
            std::string& errmes);
// flag comes back as 1 or 0, and errmes is left untouched.
void ishav1dtype(std::string_view dtype, std::int32_t& flag, std::string& errmes);
void isdummyhav2dtype(std::string_view dtype, std::int32_t& flag, std::int32_t& version,
                      std::string& errmes);
