// The per-component report of one results column at the extrapolation stage, with the lines of
// the Extrapolation Accuracy file and the run records of figures and codes: kgexsl.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tables/table_array.h"

// Reads the variable tables of dvinc1 (NUMVC, VCSTAT, VCNAM, VCLB, BVCNCP, BVCTP and the
// names of kgcvac) and the method and figures settings.
void kgexsl(std::int32_t unit, std::int32_t xac, std::int32_t msize, std::int32_t nmstsl,
            std::span<const std::int32_t> steps, std::int32_t mbncol,
            const TableArray<float, 3>& mstsol, std::span<const float> final_values,
            std::span<const std::int32_t> retcounts, std::int32_t work, std::int32_t tsxlst,
            std::span<const std::int32_t> retlist, std::int32_t mmlist,
            std::span<const std::int32_t> shlst, std::int32_t tshlst, std::int32_t unused,
            std::int32_t ksint, std::int32_t nsubint, std::int32_t lmmres,
            std::span<std::int32_t> codecounts_out, std::int32_t lmmfig,
            std::span<std::int32_t> levcounts_out, std::int32_t autoacc, std::int32_t dimmv,
            std::span<std::string> mvxtpc, std::int32_t mmsbt, std::int32_t nsubto,
            std::int32_t col, std::int32_t dvnfga, std::span<std::string> vnfga,
            std::string& errmes);
