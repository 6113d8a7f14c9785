// Combining the step solutions of a multi-step calculation and the solutions of successive
// subintervals: kgcbsl, kgwnch, kgsmv, kgcbs2.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "multistep/multistep_state.h"
#include "tables/table_array.h"

// Adds the step solution fulsol of column col into mstsol(:, col, kmstsl) by the rule of the
// method; lstsol(:, col) keeps the leapfrog's value one step back.
void kgcbsl(std::int32_t mbncol, std::int32_t& tbcol, std::int32_t dmstsl,
            TableArray<float, 3>& mstsol, std::int32_t kmstsl, std::span<const float> fulsol,
            std::int32_t dim1_lstsol, TableArray<float, 2>& lstsol, std::int32_t cprdos,
            std::span<const float> cpmsol, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::span<const std::string> bvctp,
            const BvcNaming& naming, std::string_view method, std::int32_t kstep,
            std::int32_t npass, std::int32_t nstep, std::int32_t& scpvoc, std::int32_t mmsbt,
            std::int32_t col, std::string& errmes);
// Warns once per variable when its compounding product outweighs the sum.
void kgwnch(std::string_view name, double w, double x, std::int32_t& warned, std::int32_t vcno,
            std::int32_t cmpno, std::int32_t numbvc, const BvcNaming& naming,
            std::string& errmes);
// Largest and mean step moves per unit of simulation length.
void kgsmv(std::int32_t mbncol, std::int32_t tbcol, std::span<const float> fulsol,
           std::int32_t dimmv, std::span<float> mvmaxc, std::span<float> mvmeac,
           std::span<std::string> mvxtpc, std::span<std::int32_t> mvsint, double l,
           std::int32_t nstep, std::int32_t kstep, std::int32_t kmstsl, std::int32_t ksint,
           std::string& errmes);
// The results new of this subinterval combined into the cumulative results cum of the earlier
// ones, with tot the cumulative total results through the previous subinterval.
void kgcbs2(std::int32_t mbncol, std::int32_t tbcol, std::span<float> cum,
            std::span<const float> newsol, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, std::span<const std::string> bvctp,
            const BvcNaming& naming, std::int32_t ksint, std::int32_t& scpvoc,
            std::span<const float> tot, std::string& errmes);
