// The work files of coefficient values: kgrwcv (all ordinary coefficients to or from the
// Interval Work file, the Update Work file or an SLC file) and kgwdwk (the values the next
// step's update needs, into the Data Work file).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// act "w" write or "r" read; cfhtp "b" the values at the start of the subinterval (the Interval
// Work file after subinterval 1, an SLC file in it), "u" the Update Work file on unit by name.
// uwkopen is the Update-Work-open flag; cscalc, rdtxor and rdlnm are read from an SLC file.
void kgrwcv(std::string_view caller, char act, char cfhtp, std::int32_t unit,
            std::string_view name, std::int32_t ksint, std::int32_t iwkun, std::int32_t mmncs,
            std::int32_t numcs, const TableArray<std::string>& csnam,
            const TableArray<std::int32_t>& csnind, const TableArray<std::int32_t>& csstn,
            const TableArray<std::int32_t>& csow, const TableArray<std::string>& cstp,
            const TableArray<std::int32_t>& cswkst, const TableArray<std::string>& csraveraz,
            TableArray<std::string>& cscalc, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::int32_t mmnrd, std::int32_t numrd,
            TableArray<std::string>& rdtxor, TableArray<std::string>& rdlnm, std::int32_t echo1,
            std::int32_t& uwkopen, std::span<const std::int32_t> debg, std::string& errmes);

// docbc 1 while the pass evaluates its reads and formulas; daflag set: the Data Work file is a
// direct-access file on dwkun, otherwise the values go into memarr from position DWKPOS. mmrecl
// is passed on to the direct-access writer.
void kgwdwk(std::string_view caller, std::int32_t cwkun, std::int32_t docbc, std::int32_t slcun,
            std::string_view slcname, std::int32_t ksint, std::int32_t iwkun,
            std::int32_t dwkun, bool daflag, std::span<float> memarr, std::int32_t numcs,
            const TableArray<std::int32_t>& csnind, const TableArray<std::int32_t>& csstn,
            const TableArray<std::int32_t>& dwkpos, const TableArray<std::int32_t>& cswkst,
            const TableArray<std::int32_t>& csow, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::int32_t mmrecl, std::int32_t echo1,
            std::string& errmes);

// Gives every updated coefficient of the simulation its first record on the Data Work file
// (DWKPOS), one after the other, each taking the records wr7rm needs for it at mmrecl; every
// other coefficient gets 0. Runs once the set sizes are known.
void kgdwkpos(std::int32_t mmrecl, std::string& errmes);
