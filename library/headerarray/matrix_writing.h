// Writing matrices, vectors and strings: putrv, putrs, putrm, putiv, putis, putim, putcv, xw1r2b,
// xw1i2b, xw2r2b, xw2i2b, xmpwcb.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// Declares two families of routines that share one calling pattern: a unit number first, the
// values as a read-only span or a StrArrayIn, then int32 extents and counts, and errmes last as
// the one argument passed by non-const reference. The put routines take a header and a longname
// along with the values. The xw routines take neither, but a limit and a lead string instead. Both
// families come in float, int32 and string forms.
void putrv(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t dim, std::int32_t first, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
// Has both d1 and d2 and a row0 and col0 pair, where putrv has a single dim and first.
void putrs(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t row0, std::int32_t col0,
           std::int32_t rows, std::int32_t cols, std::string_view longname, std::string& errmes);
// Takes no row0 or col0, so a caller that needs another origin has to use putrs.
void putrm(std::int32_t iunit, std::string_view header, std::span<const float> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
void putiv(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t dim, std::int32_t first, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
void putis(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t row0, std::int32_t col0,
           std::int32_t rows, std::int32_t cols, std::string_view longname, std::string& errmes);
void putim(std::int32_t iunit, std::string_view header, std::span<const std::int32_t> vals,
           std::int32_t d1, std::int32_t d2, std::int32_t rows, std::int32_t cols,
           std::string_view longname, std::string& errmes);
// Strings come as a StrArrayIn with one count n and a wlen, not as rows and cols.
void putcv(std::int32_t iunit, std::string_view header, StrArrayIn strings, std::int32_t dim,
           std::int32_t first, std::int32_t n, std::int32_t wlen, std::string_view longname,
           std::string& errmes);
// Nothing here carries the header or longname, so a caller has to deal with those separately.
void xw1r2b(std::int32_t iunit, std::int32_t dim, std::span<const float> vals,
            std::int32_t first, std::int32_t rows, std::int32_t cols, std::int32_t limit,
            std::string_view lead, std::string& errmes);
void xw1i2b(std::int32_t iunit, std::int32_t dim, std::span<const std::int32_t> vals,
            std::int32_t first, std::int32_t rows, std::int32_t cols, std::int32_t limit,
            std::string_view lead, std::string& errmes);
void xw2r2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<const float> vals,
            std::int32_t row0, std::int32_t col0, std::int32_t rows, std::int32_t cols,
            std::int32_t limit, std::string_view lead, std::string& errmes);
void xw2i2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2,
            std::span<const std::int32_t> vals, std::int32_t row0, std::int32_t col0,
            std::int32_t rows, std::int32_t cols, std::int32_t limit, std::string_view lead,
            std::string& errmes);
// The string member of the xw group, with the same limit and lead arguments as the numeric ones.
void xmpwcb(std::int32_t iunit, std::int32_t dim, StrArrayIn strings, std::int32_t first,
            std::int32_t n, std::int32_t wlen, std::int32_t limit, std::string_view lead,
            std::string& errmes);
