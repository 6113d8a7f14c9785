// How well a solution satisfies the equations of a step: pnrsid, pnrsos, pnrens, with the
// whole-run maxima of kgbas1 and the warning count of pnwens.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kgbas1 {
inline float MaxResidRat1WholeSim = 0.0f;
inline float MaxResidRat2WholeSim = 0.0f;
inline float MaxResidRat3WholeSim = 0.0f;
}  // namespace kgbas1

namespace pnwens {
inline std::int32_t NWENS = 0;  // "not satisfied very accurately" warnings of the run
}  // namespace pnwens

namespace kgsolvenames {
// Names of a row and a column of the step's LHS for messages: the equation or variable
// component from the model's tables (a model without equations names them by number).
// equation_name and unknown_name override the tables; no program sets them, the solve tests
// do, on matrices that have no model behind them.
inline std::function<std::string(std::int32_t)> equation_name;
// The model program's own naming of a row (its oveqn1), which the tables name by when set.
inline void (*model_row_name)(std::int32_t row, std::string& name, std::int32_t& length,
                              std::string& errmes) = nullptr;
// A failure of the naming routines comes back in errmes, for the caller's traceback.
std::string row_name(std::int32_t i, std::string& errmes);
std::string column_name(std::int32_t c, std::string& errmes);
}  // namespace kgsolvenames

// The kept entries of A are read beside the MA48 factors (lma48: KEEP and IRN, the row-index
// array from EQROW(ROWOFF)), or as ORIGNZ entries from EQCOEF(ORIGST)/EQCOL(ORIGST) with rows IRN,
// or (origfl) from the work file origun after the record headed HEADER. mode 1 reports, 0 is
// silent. lhssum, abssum and xmax receive the sums of every row.
void pnrsid(std::int32_t n, std::int32_t origst, std::int32_t& orignz, std::int32_t mode,
            std::string_view name, std::span<float> eqcoef, std::span<const std::int32_t> eqcol,
            std::span<const std::int32_t> irn, std::span<const float> b, std::span<const float> x,
            std::span<float> r, bool origfl, std::int32_t origun, std::string_view header,
            std::span<double> lhssum, std::span<float> abssum, std::span<float> xmax,
            std::int32_t stats, bool lma48, std::span<const std::int32_t> keep, bool trans,
            double& sumrat, double& maxrat, std::string& errmes);
// The same check on the unscaled system of a scaled one (b is left divided by the row factors).
void pnrsos(std::int32_t n, std::int32_t origst, std::int32_t& orignz, std::string_view name,
            std::span<float> eqcoef, std::span<const std::int32_t> eqcol,
            std::span<const std::int32_t> irn, std::span<float> b, std::span<const float> x,
            std::span<float> r, bool origfl, std::int32_t origun, std::string_view header,
            std::span<double> lhssum, std::span<float> abssum, std::span<float> xmax,
            std::int32_t stats, bool lma48, std::span<const std::int32_t> keep, bool trans,
            double& sumrat, double& maxrat, std::span<const float> rscal,
            std::span<const float> cscal, std::string& errmes);
// End-of-run summary of the warnings.
void pnrens(std::int32_t nwens, std::int32_t autoacc, std::int32_t nwensallok, std::string& errmes);
