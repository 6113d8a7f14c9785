// Integer matrices and arrays of strings in text data files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

// array: flat column-major storage of D1 x D2 values.
void rwi2tx(char acttp, std::int32_t iunit, std::string& dftopt, std::int32_t nd,
            std::span<std::int32_t> array, char sep, std::int32_t linwid, std::int32_t d1,
            std::int32_t d2, std::int32_t s1, std::int32_t s2, std::int32_t n1, std::int32_t n2,
            std::int32_t plain, std::int32_t names, std::string_view coefname,
            std::int32_t set1, std::int32_t set2, std::int32_t unused1, std::int32_t unused2,
            std::int32_t mmnst, NamesIn stnm, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, NamesIn stel,
            std::int32_t report, std::int32_t& ok, std::int32_t hflag, std::string_view header,
            std::string_view longname, std::string& errmes);
void r2iatx(std::int32_t iunit, std::int32_t d1, std::int32_t d2, std::span<std::int32_t> array,
            std::int32_t s1, std::int32_t s2, std::int32_t n1, std::int32_t n2, std::int32_t ns,
            std::int32_t sig1, std::int32_t sig2, std::string_view dftopt, std::int32_t& ok,
            std::string& errmes);
// Values at positions first, first + stride, ... (from 1) of array.
void txwiss(std::int32_t iunit, std::int32_t total, std::span<const std::int32_t> array,
            std::int32_t first, std::int32_t count, std::int32_t stride, std::int32_t linwid,
            char sep, std::int32_t& ok, std::string& errmes);
// strings(1 ... m) are strings[0 ... m-1], each of storage length len.
void txwcar(std::int32_t iunit, std::span<const std::string> strings, std::int32_t len,
            std::int32_t m, std::int32_t s, std::int32_t c, std::int32_t w, std::int32_t hflag,
            std::string_view header, std::string_view longname, std::string& errmes);
