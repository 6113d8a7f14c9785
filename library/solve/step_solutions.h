// Solving the right-hand sides of a step with the factors: kgs3c, kgs1c, and the iterative
// refinement with its accuracy warnings, m4828i.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kgsolvenames {
// The name of unknown i (variable and component) in place of the model's tables; see row_name.
inline std::function<std::string(std::int32_t)> unknown_name;
}  // namespace kgsolvenames

// One right-hand side b: x receives the solution (of the scaled system when it is scaled).
// irn is the row-index array of the factors (EQROW from ROWOFF).
void m4828i(std::string_view caller, std::int32_t n, std::int32_t origst, std::int32_t& orignz,
            std::int32_t mmnz2, std::int32_t mmnz1, std::span<float> eqcoef,
            std::span<std::int32_t> eqcol, std::span<std::int32_t> irn,
            std::span<std::int32_t> ikeep1, std::span<const float> b, std::span<float> x,
            std::span<float> r, std::span<float> simrw, std::span<float> y,
            std::span<double> itrfdr, std::span<float> itrfar, bool origfl, std::int32_t origun,
            std::string_view header, std::string_view name, bool litref, bool lma48,
            std::int32_t mmnz48, std::span<std::int32_t> iww, std::span<float> cntl,
            std::span<std::int32_t> icntl, std::span<float> error, std::span<std::int32_t> info,
            bool trans, std::string& errmes);

// All columns of one matrix of right-hand sides, leading dimension ldcol. Column 1 holds the whole
// shock and column k+1 subtotal k; they are solved subtotals first, the whole shock last.
void kgs1c(std::int32_t n, std::span<float> cols, std::span<float> rhs, std::int32_t mmnz1,
           std::int32_t mmnz, std::int32_t mmnz2, std::int32_t mmnz48, std::span<float> eqcoef,
           std::span<std::int32_t> eqcol, std::span<std::int32_t> eqrow,
           std::span<std::int32_t> ikeep1, std::span<float> simrw, bool litref, bool lwens,
           std::int32_t origst, std::int32_t rowoff, std::int32_t& orignz,
           std::span<float> itrefr, std::span<float> itrefy, std::span<double> itrfdr,
           std::span<float> itrfar, bool origfl, std::int32_t origun, bool lcpu,
           std::span<std::int32_t> debg, bool lma48, std::span<float> cntl,
           std::span<std::int32_t> icntl, std::span<float> error, std::span<std::int32_t> info,
           std::span<std::int32_t> iww, bool trans, bool scaled, std::span<const float> rscal,
           std::span<const float> cscal, std::int32_t nsubto, std::int32_t ldcol,
           std::string& errmes);

// The columns of CUMCOL (leading dimension mmnrow) and, in pass 1 of calculation 1, slices 2 and
// 3 of MSTSOL (leading dimension mbncol, mmsbt+1 columns a slice).
void kgs3c(std::int32_t mmnrow, std::int32_t n, std::span<float> cumcol, std::span<float> rhs,
           std::int32_t mmnz1, std::int32_t mmnz, std::int32_t mmnz2, std::int32_t mmnz48,
           std::span<float> eqcoef, std::span<std::int32_t> eqcol, std::span<std::int32_t> eqrow,
           std::span<std::int32_t> ikeep1, std::span<float> simrw, bool litref, bool lwens,
           std::int32_t kstep, std::int32_t origst, std::int32_t rowoff, std::int32_t& orignz,
           std::span<float> itrefr, std::span<float> itrefy, std::span<double> itrfdr,
           std::span<float> itrfar, bool origfl, std::int32_t origun, bool lcpu,
           std::span<std::int32_t> debg, bool lma48, std::span<float> cntl,
           std::span<std::int32_t> icntl, std::span<float> error, std::span<std::int32_t> info,
           std::span<std::int32_t> iww, bool trans, bool scaled, std::span<const float> rscal,
           std::span<const float> cscal, std::int32_t kmstsl, std::int32_t nmstsl,
           std::int32_t mbncol, std::span<float> mstsol, std::int32_t mmsbt, std::int32_t nsubto,
           std::string& errmes);
