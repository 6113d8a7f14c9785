// The update of the data after the extrapolation: kgudex walks the action records that follow
// the marker "BUDX" of the Auxiliary Statement file, extrapolating the updated arrays of the
// two or three multi-step calculations (versions 5 to 7 of each data file) and writing them to
// the updated data files (last subinterval) or to versions 8 and 9 for the next subinterval.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// xdend: the extra data is written at the end of the last subinterval; xdfile: the extra-data
// file is written (subintervals before the last, and the post-simulation pass). sup is the
// value of the program option SUP ("a" keep every calculation's version, "l" the last one's);
// sui the formula-initial switch with suifile its file. reqf is clamped into 0..MACHF in place.
// codes (lmmres) and figs (entries 0..MACHF) receive the counts over all updated data; rcw1
// word 1 (the record kgrcw1) is automatic accuracy, rtupd the setting of "range test updated
// values". contsi is the main program's in-range flag, rtsiok (set to 1 at entry) its
// subinterval-usable flag.
void kgudex(std::string_view caller, std::int32_t axsun, std::int32_t un5, std::int32_t un6,
            std::int32_t un7, std::int32_t wrun, std::int32_t dmstsl, std::int32_t nmstsl,
            std::span<const std::int32_t> mstsl, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& elad,
            std::int32_t mmel, TableArray<std::string>& stel, std::int32_t mmncs,
            std::int32_t numcs, const TableArray<std::string>& csnam,
            const TableArray<std::int32_t>& csnind, std::int32_t dcsstn,
            const TableArray<std::int32_t>& csstn, std::int32_t mmnfl, std::int32_t numfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            TableArray<std::int32_t>& flrls, const TableArray<std::string>& fludst,
            const TableArray<std::string>& fllnam, TableArray<std::string>& fludh1,
            std::int32_t mmnrd, TableArray<std::string>& rdtxor, TableArray<std::string>& rdlnm,
            std::int32_t mmrlr, std::string_view method, std::int32_t echo1, std::int32_t ksint,
            std::int32_t nsubint, std::string_view progid, std::int32_t xdend,
            std::int32_t xdfile, const TableArray<std::string>& stnm,
            const TableArray<std::string>& stelst, std::int32_t nel, char sup, std::int32_t sui,
            std::string_view suifile, std::int32_t& reqf, std::int32_t lmmres,
            std::span<std::int32_t> codes, std::int32_t lmmfig, std::span<std::int32_t> figs,
            std::span<const std::int32_t> rcw1, char rtupd, double sublen, float minlen,
            char minsfl, std::int32_t dimdbg, std::span<const std::int32_t> debg,
            std::int32_t& contsi, std::int32_t& rtsiok, std::string& errmes);
