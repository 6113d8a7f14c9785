// Printed matrices and pages of arrays of up to seven dimensions, with page control.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/components.h"
#include "utilities/strings.h"

namespace ovtext {
// Page record: page length, page width, page number, paging flags, lines used, rows together.
using PageRecord = std::array<std::int32_t, 6>;
// Layout record: layout code, row label origin, column label origin, a word always 1.
using LayoutRecord = std::array<std::int32_t, 4>;
// Number format: field width, decimals, 1 or 2, identical-row threshold, 0 or 1.
using NumberFormat = std::array<std::int32_t, 5>;
inline constexpr std::int32_t mmnc = 100;  // columns of one block
}  // namespace ovtext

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
void wr2drs(std::string& label, std::int32_t m, std::int32_t rowset, std::int32_t rowel,
            std::int32_t showlabels, std::string_view stelst, std::span<const std::int32_t> elad,
            NamesIn stel, std::string& errmes);
void wr2d1r(char dtype, std::int32_t iunit, std::int32_t decimals, std::int32_t w,
            std::string_view label, std::int32_t capacity, std::span<const float> rvals,
            std::span<const std::int32_t> ivals, std::int32_t nvals, std::string& errmes);

// dh is written into: the piece heading lines go after the display-head lines in use.
void wr7dmt(char dtype, std::span<const float> ra, std::span<const std::int32_t> ia,
            const Sizes7& rdims, const Sizes7& idims, const Sizes7& sizes, const Sizes7& starts,
            std::int32_t rank, std::int32_t usewk, std::int32_t rwkcap, std::string_view rwkname,
            std::span<float> rwk, std::int32_t iwkcap, std::string_view iwkname,
            std::span<std::int32_t> iwk, std::int32_t& hasdata, ovtext::PageRecord& page,
            ovtext::LayoutRecord& layout, ovtext::NumberFormat& numfmt, std::int32_t mph,
            std::int32_t mpf, std::int32_t mdh, std::int32_t& nph, std::int32_t& npf,
            std::int32_t& ndh, std::span<const std::string> ph, std::span<const std::string> pf,
            std::span<std::string> dh, std::int32_t iunit, std::string& pgerr,
            std::int32_t& pause, char& answer, std::int32_t firsttime, std::int32_t kfirst,
            std::int32_t showlabels, std::string_view arrayname, const Sizes7& setnos,
            const Sizes7& elidx, NamesIn setnames, std::string_view stelst,
            std::span<const std::int32_t> elad, NamesIn stel, std::int32_t onedrow,
            std::string& errmes);

// Page control before each printed row and at the end of a display (mode 2).
void chknpg(std::int32_t iunit, std::int32_t row, std::int32_t firstrow, std::int32_t lastrow,
            std::int32_t& pageopen, std::int32_t avail, std::int32_t width,
            std::int32_t together, std::int32_t& pageno, char ff, std::int32_t mph,
            std::int32_t nph, std::span<const std::string> ph, std::int32_t mdh,
            std::int32_t ndh, std::span<const std::string> dh, std::int32_t mpf,
            std::int32_t& npf, std::span<const std::string> pf, std::int32_t layoutcode,
            std::int32_t totals, std::int32_t rowoff, std::int32_t coloff,
            std::int32_t firstcol, std::int32_t lastcol, std::int32_t rem, std::int32_t w,
            std::int32_t totalsonly, std::int32_t& mode, std::int32_t& used,
            std::int32_t& pause, char& answer, std::int32_t& firsttime, std::int32_t kfirst,
            std::string_view labelline, std::string& errmes);
void ovpaus(char& answer, std::string& errmes);
