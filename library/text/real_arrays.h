// Real arrays of up to seven dimensions read from and written to text data files or the terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/components.h"
#include "utilities/strings.h"

// array: the flat column-major storage of declared sizes d; vec: NVEC = vec.size() values,
// position p0 counted from 1. With avch "v" array may be empty.
void rwr7tx(char acttp, std::int32_t iunit, char avch, std::int32_t knowsz, std::int32_t keep1,
            std::int32_t nd, const Sizes7& d, std::span<float> array, const Sizes7& s,
            std::int32_t nvec, std::string_view vecname, std::span<float> vec, std::int32_t p0,
            Sizes7& n, std::string& dftopt, char sep, std::int32_t solns, std::int32_t linwid,
            std::int32_t plain, std::int32_t names, std::string_view coefname,
            const Sizes7& setnos, const Sizes7& fixidx, std::int32_t mmnst, NamesIn stnm,
            std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            NamesIn stel, std::int32_t report, std::int32_t& ok, std::int32_t hflag,
            std::string_view header, std::string_view longname, std::string& errmes);
void r7rvtx(std::int32_t iunit, std::string_view dftopt, const Sizes7& sizes, std::int32_t ns,
            std::span<float> vec, std::int32_t nvec, std::int32_t p0, std::int32_t& ok,
            std::string& errmes);
