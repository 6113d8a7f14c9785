// Adding the rows of a submatrix to the left-hand-side store: kganz2, kgnztl, and the E2K
// file's common e2wk.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"
#include "utilities/array.h"

// e2wk (the Command file's run record): word 1 the unit of the E2K file, word 2 nonzeros beyond
// the store's room go to the E2K file (off: they are only counted), word 3 the file is open.
#include "cmdfile/end_of_run.h"

// One list of entries of one equation component (argument 3) against its variable. ENT and ICN
// hold the entry count's values and variable component numbers. The CUMCOL column j+1 takes the
// right-hand side of subtotal j (j = 0 the whole shock); MSTSOL(row, j+1, k) that of calculation k.
// SHENV(c, j+1) is the status of global column c in subtotal plane j.
void kganz2(std::int32_t mco, std::int32_t& nent, std::int32_t icomp, std::span<const float> ent,
            std::span<const std::int32_t> icn, std::int32_t minmmnz, OvArray<float, 1>& eqcoef,
            OvArray<std::int32_t, 1>& eqrow, OvArray<std::int32_t, 1>& eqcol, std::int32_t rowbf,
            std::int32_t colbf, std::int32_t& eqnz, std::int32_t& subnz, bool fmrhsc,
            std::int32_t mmncol, const TableArray<float>& xshock, const TableArray<float>& xshoc2,
            const TableArray<float>& xshoc3, const TableArray<std::int32_t>& lhsmap,
            const TableArray<std::string, 2>& shenv, std::int32_t mmnrow,
            TableArray<float, 2>& cumcol, std::int32_t dim1_mstsol, std::int32_t dmstsl,
            TableArray<float, 3>& mstsol, std::int32_t kstep, std::int32_t nmstsl,
            std::int32_t& nshock, bool kzc, bool ndewk, std::int32_t ewkunit, bool strhs,
            std::int32_t& nrhsrec, std::int32_t mmsbt, std::int32_t nsubto, bool newton,
            std::int32_t newterr_dim, TableArray<float>& newterr, std::string& errmes);

// The nonzero count has passed the largest 4-byte integer; descstring "eq" or "lhs".
void kgnztl(std::string_view descstring, std::string& errmes);
