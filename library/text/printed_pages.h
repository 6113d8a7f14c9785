// Printed pages of arrays of up to seven dimensions: wr7dmt (with the printed matrices and the
// page control it builds on).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/page_control.h"
#include "text/page_records.h"
#include "text/printed_matrices.h"
#include "utilities/components.h"
#include "utilities/strings.h"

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

