// Set and subset tables from a Base Coefficient Values file: kgntb1 (the file has at least the
// model's sets and subsets) and kgrtb1 (sizes, set and subset tables and subset maps read in).
#pragma once

#include <cstdint>
#include <span>
#include <string>

void kgntb1(std::int32_t iunit, std::int32_t numst, std::int32_t numss, std::int32_t& nstf,
            std::int32_t& numssf, std::int32_t& nssmp, std::string& errmes);
// limits receives the file's "SZUB" (nstf entries); known the sum of the sizes of the sets whose
// elements are known. The tables of modules dvinc5 and dvinc6 are filled.
void kgrtb1(std::int32_t iunit, std::int32_t nstf, std::span<std::int32_t> limits,
            std::int32_t& known, std::string& errmes);
