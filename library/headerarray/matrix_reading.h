// Reading matrices, vectors and strings: getcvc, getcvn, getisc, getimc, getrsc, getrmc, getivn,
// getrvn, xmrcbd, xr2i2b, xr2i1b, xr2r1b, xr2r2b.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

// Declares the reading side in two layers. The get routines take a header name, check its
// description and then fill caller storage; the xmrcbd and xr2 routines read only the data
// records, so they take a lead text and buffer in place of a header. Storage is passed with
// declared extents or a capacity, and start positions count from 1. Failure is reported in errmes
// alone, so it must be tested after each call.
void getcvc(std::int32_t iunit, std::string_view header, StrArrayOut strings, std::int32_t cap,
            std::int32_t start, std::int32_t n, std::int32_t l, std::string& longname,
            std::string& errmes);
// n and l are outputs here, taken from the file, where getcvc treats them as requirements.
void getcvn(std::int32_t iunit, std::string_view header, StrArrayOut strings, std::int32_t cap,
            std::int32_t start, std::int32_t& n, std::int32_t& l, std::string& longname,
            std::string& errmes);
void getisc(std::int32_t iunit, std::string_view header, std::span<std::int32_t> m,
            std::int32_t drows, std::int32_t dcols, std::int32_t row0, std::int32_t col0,
            std::int32_t rows, std::int32_t cols, std::string& longname, std::string& errmes);
void getimc(std::int32_t iunit, std::string_view header, std::span<std::int32_t> m,
            std::int32_t drows, std::int32_t dcols, std::int32_t rows, std::int32_t cols,
            std::string& longname, std::string& errmes);
void getrsc(std::int32_t iunit, std::string_view header, std::span<float> m, std::int32_t drows,
            std::int32_t dcols, std::int32_t row0, std::int32_t col0, std::int32_t rows,
            std::int32_t cols, std::string& longname, std::string& errmes);
void getrmc(std::int32_t iunit, std::string_view header, std::span<float> m, std::int32_t drows,
            std::int32_t dcols, std::int32_t rows, std::int32_t cols, std::string& longname,
            std::string& errmes);
// The caller needs no size in advance; cap - start + 1 places are open to the rows x cols values,
// stored by column.
void getivn(std::int32_t iunit, std::string_view header, std::span<std::int32_t> v,
            std::int32_t cap, std::int32_t start, std::int32_t& rows, std::int32_t& cols,
            std::string& longname, std::string& errmes);
void getrvn(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::int32_t start, std::int32_t& rows, std::int32_t& cols, std::string& longname,
            std::string& errmes);
// lead and leadbuf must be equally long, and k is the length of each string on the file.
void xmrcbd(std::int32_t iunit, std::int32_t cap, std::string_view capname, StrArrayOut strings,
            std::int32_t start, std::int32_t k, std::int32_t& nread, std::string_view lead,
            std::string& leadbuf, std::string& errmes);
// drows is the column length of m, so it decides where values land as well as what fits.
void xr2i2b(std::int32_t iunit, std::int32_t drows, std::int32_t dcols, std::span<std::int32_t> m,
            std::int32_t row0, std::int32_t col0, std::int32_t& rows, std::int32_t& cols,
            std::string_view lead, std::string& leadbuf, std::string& errmes);
void xr2i1b(std::int32_t iunit, std::int32_t cap, std::span<std::int32_t> v, std::int32_t start,
            std::int32_t& rows, std::int32_t& cols, std::string_view lead, std::string& leadbuf,
            std::string& errmes);
void xr2r1b(std::int32_t iunit, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, std::int32_t& rows, std::int32_t& cols, std::string_view lead,
            std::string& leadbuf, std::string& errmes);
void xr2r2b(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<float> arr,
            std::int32_t s1, std::int32_t s2, std::int32_t& rows, std::int32_t& cols,
            std::string_view lead, std::string& leadbuf, std::string& errmes);
