// Submatrices computed from their description record on the Auxiliary Statement file: kgcsm2,
// with the common cinril it reads.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"
#include "utilities/array.h"

namespace cinril {
inline std::int32_t word1 = 0;  // the model interpreter: check the coefficient against its pool
}  // namespace cinril

// The entries go to the store, the E2K file and the right-hand sides as kganz2 puts them. coef
// is the coefficient's values, column-major over the dimensions cdim; fullmode is the negation
// of FMRHSC. The records are read also when nothing is computed.
void kgcsm2(std::string_view caller, bool compute, std::int32_t unit, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::int32_t numvc, std::int32_t ncp,
            std::int32_t u8, std::int32_t poolsize, std::int32_t u10, std::int32_t kstep,
            char smnd, bool echo1, std::int32_t rowbf, std::int32_t colbf, bool skip,
            std::int32_t u17, std::int32_t u18, std::int32_t u19, std::int32_t u20,
            std::int32_t ewkunit, std::int32_t minmmnz, OvArray<float, 1>& eqcoef,
            OvArray<std::int32_t, 1>& eqrow, OvArray<std::int32_t, 1>& eqcol, std::int32_t& eqnz,
            std::int32_t u27, std::int32_t u28, const std::array<std::int32_t, 7>& cdim,
            std::span<const float> coef, bool kzc, bool ndewk, bool ndcwk, std::int32_t cstart,
            bool fullmode, std::int32_t mmnrow, TableArray<float, 2>& cumcol,
            std::int32_t dim1_mstsol, std::int32_t dmstsl, TableArray<float, 3>& mstsol,
            std::int32_t nmstsl, std::int32_t mmncol, const TableArray<std::string, 2>& shenv,
            const TableArray<std::int32_t>& lhsmap, const TableArray<float>& xshock,
            const TableArray<float>& xshoc2, const TableArray<float>& xshoc3, bool strhs,
            std::int32_t& nrhsrec, std::int32_t mmsbt, std::int32_t nsubto, bool newton,
            std::int32_t newterr_dim, TableArray<float>& newterr, std::int32_t newtonvar,
            std::string& errmes);
