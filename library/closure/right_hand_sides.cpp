// Right-hand sides of a step from the shocked columns.
#include "closure/right_hand_sides.h"

#include <algorithm>

#include "messages/messages.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

// Turns shocks into right-hand sides by adding, for every shocked column, the shock times that
// column's sparse coefficients. One routine finds the shocked columns from per-column marks and
// serves a single shock set, while another works from counts and component lists and takes all
// shocks at once. The marks come from the set-up routines, which first mark exogenous and other
// columns and then overwrite the shocked ones, so that order matters. Positions, rows and column
// pointers are 1-based throughout.
void kgstrh(std::int32_t /*mmshk*/, std::span<const float> shock, std::int32_t mmnrow,
            std::int32_t totrow, std::int32_t mmncol, std::int32_t totcol, std::int32_t dim1,
            std::int32_t mmsbt, std::int32_t set, std::string_view shenv, std::int32_t calc,
            std::span<const std::int32_t> eqrow, std::span<const float> eqcoef,
            std::span<const std::int32_t> colptr, std::span<float> cumcol,
            std::span<float> mstsol) {
  auto target = [&](std::int32_t row) -> float& {
    if (calc == 1)
      return cumcol[static_cast<std::size_t>(static_cast<std::int64_t>(set - 1) * mmnrow + row - 1)];
    // Each calculation holds mmsbt + 1 sets side by side. With mmsbt = 2, calc = 2 and set = 3 the
    // column is 1 * 3 + 2 = 5, counted from 0.
    const std::int64_t at = (static_cast<std::int64_t>(calc - 1) * (mmsbt + 1) + (set - 1)) * dim1 + row - 1;
    return mstsol[static_cast<std::size_t>(at)];
  };
  for (std::int32_t r = 1; r <= totrow; ++r) target(r) = 0.0f;
  auto mark = [&](std::int32_t j, std::int32_t m) {
    return shenv[static_cast<std::size_t>(static_cast<std::int64_t>(m - 1) * mmncol + j - 1)];
  };
  std::int32_t i = 0;
  for (std::int32_t j = 1; j <= totcol; ++j) {
    if (mark(j, 1) != 's') continue;
    // shock holds one value per column shocked in set 1, so i must advance before the test on the
    // wanted set. If set 1 shocks columns 2, 5 and 7 and a subtotal has only 5, its value is still
    // the second one.
    ++i;
    if (mark(j, set) != 's') continue;
    const float s = shock[static_cast<std::size_t>(i - 1)];
    for (std::int32_t k = colptr[static_cast<std::size_t>(j - 1)]; k < colptr[static_cast<std::size_t>(j)]; ++k)
      target(eqrow[static_cast<std::size_t>(k - 1)]) += s * eqcoef[static_cast<std::size_t>(k - 1)];
  }
}

void pncirh(std::int32_t numcvc, std::span<const std::int32_t> cvcncp, std::int32_t totrow,
            std::span<const std::int32_t> shcomp, std::int32_t tshlst, std::int32_t mmlist,
            std::span<const std::int32_t> shlst, std::int32_t /*mmshk*/,
            std::span<const float> shock, std::span<const float> eqcoef,
            std::span<const std::int32_t> eqrow, std::span<const std::int32_t> colptr,
            std::int32_t /*mmnrow*/, std::span<float> rhs, std::int32_t& nused,
            std::int32_t /*mmcomp*/, std::span<std::int32_t> work1,
            std::span<std::int32_t> /*work2*/, std::string& errmes) {
  for (std::int32_t r = 1; r <= totrow; ++r) rhs[static_cast<std::size_t>(r - 1)] = 0.0f;
  nused = 0;
  std::int32_t listpos = 0;
  std::int64_t colbf = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t nc = cvcncp[static_cast<std::size_t>(v - 1)];
    const std::int32_t cnt = shcomp[static_cast<std::size_t>(v - 1)];
    if (cnt > 0) {
      // work1 gets, for each component, its place among this variable's shocks, with 0 or less
      // meaning not shocked; it needs room for the largest component count. Adding nused turns the
      // place into a position in the whole shock array.
      cntpos(nc, cnt, tshlst, mmlist, shlst, listpos, work1, errmes);
      if (failed(errmes)) return peret("PNCIRH");
      for (std::int32_t k = 1; k <= nc; ++k) {
        const std::int32_t r = work1[static_cast<std::size_t>(k - 1)];
        if (r <= 0) continue;
        const float s = shock[static_cast<std::size_t>(nused + r - 1)];
        const std::int64_t j = colbf + k;
        for (std::int32_t p = colptr[static_cast<std::size_t>(j - 1)]; p < colptr[static_cast<std::size_t>(j)]; ++p)
          rhs[static_cast<std::size_t>(eqrow[static_cast<std::size_t>(p - 1)] - 1)] +=
              eqcoef[static_cast<std::size_t>(p - 1)] * s;
      }
      nused += cnt;
    }
    // Columns advance for unshocked variables too, whereas nused moves only by the shocks present.
    colbf += nc;
  }
}

void kgprss(std::int32_t set, std::int32_t totcol, std::int32_t numcvc,
            std::span<const std::int32_t> cvcncp, std::span<const std::int32_t> counts,
            std::span<const std::int32_t> list, std::int32_t mmncol, std::string& shenv,
            std::string& errmes) {
  std::int64_t col = 0, listpos = 0;
  const std::int64_t base = static_cast<std::int64_t>(set - 1) * mmncol;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t nc = cvcncp[static_cast<std::size_t>(v - 1)];
    const std::int32_t cnt = counts[static_cast<std::size_t>(v - 1)];
    // A fully shocked variable has no list entries, so listpos must not move. Counts 3 of 3 and
    // then 2 of 5 with list 1, 4 mark columns 1 to 3, 4 and 7.
    if (cnt == nc) {
      for (std::int32_t k = 1; k <= nc; ++k) shenv[static_cast<std::size_t>(base + col + k - 1)] = 's';
    } else if (cnt > 0) {
      for (std::int32_t j = 1; j <= cnt; ++j) {
        const std::int32_t k = list[static_cast<std::size_t>(listpos + j - 1)];
        shenv[static_cast<std::size_t>(base + col + k - 1)] = 's';
      }
      listpos += cnt;
    }
    col += nc;
  }
  tsteqi(static_cast<std::int32_t>(col), totcol, "E 1 345", errmes);
  if (failed(errmes)) return peret("KGPRS");
}

void kgprsm(std::int32_t totcol, std::int32_t numcvc, std::span<const std::int32_t> cvcncp,
            std::int32_t mmlist, std::span<const std::int32_t> excmp,
            std::span<const std::int32_t> exlst, std::span<const std::int32_t> shcomp,
            std::span<const std::int32_t> shlst, std::int32_t mmncol, std::int32_t nsets,
            std::string& shenv, std::span<std::int32_t> lhsmap, std::string& errmes) {
  // A set's marks must fit in its mmncol places, or they would run into those of the next set.
  tstlei(totcol, mmncol, "E 1 123", errmes);
  if (failed(errmes)) return peret("KGPRS");
  for (std::int32_t m = 1; m <= nsets; ++m) {
    ssltc('x', 'n', excmp, exlst, cvcncp, totcol, numcvc, mmlist,
          static_cast<std::int32_t>(shenv.size()), (m - 1) * mmncol + 1, shenv, errmes);
    if (failed(errmes)) return peret("KGPRS");
  }
  // Has to follow the x and n marking, since s replaces the x of a shocked column.
  kgprss(1, totcol, numcvc, cvcncp, shcomp, shlst, mmncol, shenv, errmes);
  if (failed(errmes)) return;
  // Columns marked n are numbered in order and the others get 0: marks x, n, s, n give 0, 1, 0, 2.
  std::int32_t n = 0;
  for (std::int32_t j = 1; j <= totcol; ++j)
    lhsmap[static_cast<std::size_t>(j - 1)] = shenv[static_cast<std::size_t>(j - 1)] == 'n' ? ++n : 0;
}
