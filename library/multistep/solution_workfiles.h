// The ENS and PNS work files that carry the cumulative results of every column from one
// subinterval to the next, and the closing stage of a subinterval: kgceps, kgpext.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "multistep/multistep_state.h"
#include "tables/table_array.h"

// Copies the ENS work file to the PNS work file (zeros in subinterval 1); pndsol keeps the
// cumulative column.
void kgceps(std::int32_t mbncol, std::span<float> pndsol, std::int32_t ensun, std::int32_t pnsun,
            bool ensop, bool pnsop, std::int32_t tbcol, std::int32_t nsubto, bool keepnum,
            bool force, std::int32_t ksint, std::string& errmes);

// What kgpext hands to its neighbour: the extrapolation accuracy report of the column, with the
// XAC-retained list read from the CND Work file (counts per results-vector variable, the list).
struct KgpextLinks {
  std::function<void(std::span<const float> ext, const std::vector<std::int32_t>& counts,
                     const std::vector<std::int32_t>& list, std::int32_t& xacop_out,
                     std::string& errmes)>
      report;
};

// The closing stage of a subinterval for column col: the subinterval's result (extrapolated or
// the only calculation's) combined with the earlier subintervals into endsol, reported, and
// written to the ENS work file.
void kgpext(std::int32_t isextp, std::int32_t dmstsl, std::int32_t nmstsl, std::int32_t kmstsl,
            std::int32_t mbncol, std::int32_t tbcol, std::span<const std::int32_t> mstsl,
            std::int32_t mmsbt, std::int32_t nsubto, std::int32_t col,
            TableArray<float, 3>& mstsol, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::span<const std::string> bvctp,
            const BvcNaming& naming, std::int32_t tsxlst, std::int32_t& scpvoc,
            std::int32_t ksint, std::span<float> pndsol, std::span<float> endsol,
            std::int32_t pnsun, bool pnsop, std::int32_t ensun, bool ensop,
            bool subtotals_only, const KgpextLinks& links, std::int32_t& xacop_out,
            std::string& errmes);
