// The model report with the size limits of the equation system. Routines: kgapr2, ovrpsize.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

// Counts rows and columns against the largest integer, fills vcdim (mmnvc x 7) and prints the
// model report; with report 0 every output is 0 and nothing else is done.
void kgapr2(std::string_view caller, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const std::int32_t> vcnind, std::span<const std::int32_t> vcstnp,
            TableArray<std::int32_t, 2>& vcdim, std::span<const std::string> vcstat,
            std::int32_t dvcstn, std::span<const std::int32_t> vcstn, std::int32_t mmnst,
            std::span<const std::int32_t> ssz, std::int32_t mmneq, std::int32_t numeq,
            std::span<const std::int32_t> eqnind, std::span<const std::int32_t> eqstnp,
            std::span<const std::string> eqstat, std::int32_t deqstn,
            std::span<const std::int32_t> eqstn, std::int32_t report, std::int32_t pgdsim,
            std::int32_t& nrow, std::int32_t& ncol, std::int32_t& maxcmp, double& drow,
            double& dcol, double& dmaxcmp, std::string& errmes);
// A count as digits, or in thousands or millions; text keeps its length on entry (empty: 20).
void ovrpsize(float count, std::string& text, std::string& errmes);
