// The LU file of a simulation: pnwlu (writer, in the write type of Environment files), pnrlu
// (reader), pnrnlu (the solver and the number of stored entries); kgsim4 (the MA28 size stored on
// the pivot work file).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// idisp(2) is the number of stored entries. keep is KEEP (MA48) or IKEEP (MA28).
void pnwlu(std::int32_t unit, std::int32_t use48, float u, std::int32_t n,
           const std::array<std::int32_t, 2>& idisp, std::int32_t mmnz1, std::span<const float> eqcoef,
           std::int32_t mmnz2, std::span<const std::int32_t> eqcol, std::int32_t mmnz,
           std::span<const std::int32_t> eqrow, std::int32_t mmnrow, std::span<const std::int32_t> keep,
           std::int32_t scaleq, std::int32_t dscal, std::span<const float> rscal,
           std::span<const float> cscal, std::string& errmes);
void pnrlu(std::int32_t unit, std::string_view action, std::int32_t n, std::array<std::int32_t, 2>& idisp,
           std::int32_t mmnz1, std::string_view mmnz1name, std::span<float> eqcoef,
           std::span<std::int32_t> eqcol, std::int32_t dkeep1, std::string_view dkeep1name,
           std::span<std::int32_t> keep, std::int32_t& luse48, std::int32_t mmnz48,
           std::string_view mmnz48name, std::span<std::int32_t> eqrow, std::int32_t& lscleq,
           std::int32_t dscal, std::string_view dscalname, std::span<float> rscal,
           std::span<float> cscal, std::int32_t licnplus1, std::int32_t nz, std::string& errmes);
void pnrnlu(std::int32_t unit, std::int32_t& luse48, std::int32_t& lunz, std::string& errmes);

// needanalyse = 1 when the MA28 factors stored under pivath are at least needed entries long (or
// when nothing stored may be reused), else 0.
void kgsim4(std::int32_t kstepa, std::int32_t kmstsl, std::int32_t reuse, std::int32_t notnwalnz,
            std::int32_t unit, std::int32_t needed, std::int32_t& needanalyse,
            std::array<std::int32_t, 2>& idisp, std::int32_t& stored, std::string_view pivath,
            std::string& errmes);
