// Printed matrices: wr2dmt, wr2drs, wr2d1r.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/page_records.h"
#include "utilities/strings.h"

// Heading-line arrays hold 200-character lines; lines(k) is lines[k-1]. The counts of lines in
// use are in and out (the page control may stop page feet).
void wr2dmt(char dtype, std::span<const float> ra, std::span<const std::int32_t> ia,
            std::int32_t rdr, std::int32_t rdc, std::int32_t idr, std::int32_t idc,
            std::int32_t nr, std::int32_t nc, std::int32_t r0, std::int32_t c0,
            std::int32_t& hasdata, ovtext::PageRecord& page, ovtext::LayoutRecord& layout,
            ovtext::NumberFormat& numfmt, std::int32_t mph, std::int32_t mpf, std::int32_t mdh,
            std::int32_t& nph, std::int32_t& npf, std::int32_t& ndh,
            std::span<const std::string> ph, std::span<const std::string> pf,
            std::span<const std::string> dh, std::int32_t iunit, std::string& pgerr,
            std::int32_t& pause, char& answer, std::int32_t firsttime, std::int32_t kfirst,
            std::int32_t showlabels, std::int32_t rowset, std::int32_t rowel,
            std::int32_t colset, std::int32_t colel, std::string_view stelst,
            std::span<const std::int32_t> elad, NamesIn stel, std::string& errmes);
// Builds the 17-character label of printed row m. An m below 1 raises an error and leaves label
// unchanged. A name follows the number only if labels are on, rowset is positive, rowel is 0 and
// the set is of kind 'k'.
void wr2drs(std::string& label, std::int32_t m, std::int32_t rowset, std::int32_t rowel,
            std::int32_t showlabels, std::string_view stelst, std::span<const std::int32_t> elad,
            NamesIn stel, std::string& errmes);
// Prints one line: the label, then nvals values from rvals for dtype 'r' or from ivals for 'i'.
// The span that is read must hold nvals values; the other may be empty. A w above 39 or a line
// grown too long raises an error before anything is printed. Integers are edited 11 wide whatever
// w is.
void wr2d1r(char dtype, std::int32_t iunit, std::int32_t decimals, std::int32_t w,
            std::string_view label, std::int32_t capacity, std::span<const float> rvals,
            std::span<const std::int32_t> ivals, std::int32_t nvals, std::string& errmes);
