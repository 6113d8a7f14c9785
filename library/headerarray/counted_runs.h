// Counted runs of reals, integers and strings: wr1r1, wr1i1, wr1c1, rd1r1, rd1i1, rd1c1, wr1r1b,
// wr1i1b, wr1c1b, rd1i1b, rd1c1b, r1r1bd, r1i1bd, r1c1bd.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// Declares how one vector is stored in a file, and fetched from it, as a run of counted records.
// Writers take the n values from position start and split them into records according to mmrecl;
// readers follow the counts in the records, fill arr from start and return the length of the run
// in ntot. Positions count from 1 and dim is the declared size of arr. Failures are reported
// through errmes, which the caller must test after a call.
void wr1r1(std::int32_t iunit, std::int32_t dim, std::span<const float> arr, std::int32_t start,
           std::int32_t n, std::int32_t mmrecl, std::string& errmes);
void wr1i1(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> arr,
           std::int32_t start, std::int32_t n, std::int32_t mmrecl, std::string& errmes);
void wr1c1(std::int32_t iunit, std::int32_t dim, StrArrayIn arr, std::int32_t start,
           std::int32_t n, std::int32_t mmrecl, std::string& errmes);
// start must lie within 1 to dim even when the run proves to be empty.
void rd1r1(std::int32_t iunit, std::int32_t dim, std::span<float> arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes);
void rd1i1(std::int32_t iunit, std::int32_t dim, std::span<std::int32_t> arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes);
void rd1c1(std::int32_t iunit, std::int32_t dim, StrArrayOut arr, std::int32_t start,
           std::int32_t& ntot, std::string& errmes);
void wr1r1b(std::int32_t iunit, std::int32_t dim, std::span<const float> arr, std::int32_t start,
            std::int32_t n, std::int32_t mmrecl, std::string_view lead, std::string& errmes);
void wr1i1b(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> arr,
            std::int32_t start, std::int32_t n, std::int32_t mmrecl, std::string_view lead,
            std::string& errmes);
void wr1c1b(std::int32_t iunit, std::int32_t dim, StrArrayIn arr, std::int32_t start,
            std::int32_t n, std::int32_t mmrecl, std::string_view lead, std::string& errmes);
// leadbuf must come in with the length of lead and receives the lead found in the file.
void rd1i1b(std::int32_t iunit, std::int32_t dim, std::span<std::int32_t> arr, std::int32_t start,
            std::int32_t& ntot, std::string_view lead, std::string& leadbuf, std::string& errmes);
void rd1c1b(std::int32_t iunit, std::int32_t dim, StrArrayOut arr, std::int32_t start,
            std::int32_t& ntot, std::string_view lead, std::string& leadbuf, std::string& errmes);
// A run too long for dim is reported under capname together with the size needed; ntot is set in
// that case too.
void r1r1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname, std::span<float> arr,
            std::int32_t start, std::int32_t& ntot, std::string_view lead, std::string& leadbuf,
            std::string& errmes);
void r1i1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname,
            std::span<std::int32_t> arr, std::int32_t start, std::int32_t& ntot,
            std::string_view lead, std::string& leadbuf, std::string& errmes);
void r1c1bd(std::int32_t iunit, std::int32_t dim, std::string_view capname, StrArrayOut arr,
            std::int32_t start, std::int32_t& ntot, std::string_view lead, std::string& leadbuf,
            std::string& errmes);
