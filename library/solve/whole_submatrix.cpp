// Whole submatrices for new LHS entries: the next analyse then has pivots for every position the
// submatrix can reach, so later steps are less likely to bring new positions.
#include "solve/whole_submatrix.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "solve/column_order.h"
#include "solve/lhs_store.h"
#include "sparse/mc20.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

// Adds explicit zeros to the LHS for the submatrices named by pairs of a variable and an equation.
// For each pair it finds the block's offsets and its occurrence record, then picks one of two
// fills: a narrow one that follows the equation's ALL indices, or the full block. New entries go
// behind the incoming ones in EQCOEF, EQCOL and EQROW, while COLPTR still describes just the
// incoming ones. The final sort takes in the enlarged count, so it must come last. When the store
// is full, storedok becomes 0 and the filling stops.
void kgsim3sm(std::int32_t /*maxnewsubmat*/, std::int32_t numnewsubmat, std::span<const std::int32_t> varlist,
              std::span<const std::int32_t> eqlist, std::int32_t ludecomposetranspose, std::int32_t& lhsnz,
              std::int32_t& maxeqcoefpos, std::int32_t& storedok, std::string& errmes) {
  constexpr std::string_view me = "KGSIM3SM";
  using kgdebg::DEBG;
  using namespace kgmnz;
  using namespace dvinc1;
  auto& COLPTR = dvinc5::COLPTR;
  const std::int32_t n = TOTROW;
  std::int32_t added = 0;
  const std::int32_t start = lhsnz;
  storedok = 1;
  std::vector<std::int32_t> mark;
  try {
    // Rows are numbered from 1, hence the extra element.
    mark.assign(static_cast<std::size_t>(n) + 1, 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me);
  }
  std::int32_t stamp = 0;
  // One zero entry unless the store is full; stops every later append once it is. The note that
  // it is full goes into errmes, which the caller tests.
  auto append = [&](std::int32_t row, std::int32_t col, std::string_view kind) {
    if (storedok == 0) return;
    // Computed in 64 bits so that the comparison with the store sizes cannot be upset by overflow.
    const std::int64_t at = static_cast<std::int64_t>(start) + added + 1;
    if (at <= std::min<std::int64_t>({EQCOEF.size(), EQCOL.size(), EQROW.size()})) {
      EQCOEF(at) = 0.0f;
      EQCOL(at) = col;
      EQROW(at) = row;
      ++added;
      return;
    }
    storedok = 0;
    ovtog('t', 0, std::string(kind) + ". %t. ThisEqCoefPos=%i, MaxEqCoefPosUse=%i.", R"(\x)", R"(\x)",
          "Setting StoredSubmatEntriesOk false", " ", " ", static_cast<std::int32_t>(at), maxeqcoefpos, 0.0f, 0.0f, errmes);
  };
  // Whether the LHS as it came holds (row, col).
  auto held = [&](std::int32_t row, std::int32_t col) {
    // Scans only the incoming entries of the column. Entries appended during this call are not
    // seen, so a pair repeated in the lists would have its positions appended again.
    for (std::int32_t k = COLPTR(col); k < COLPTR(col + 1); ++k)
      if (EQROW(k) == row) return true;
    return false;
  };
  for (std::int32_t pair = 1; pair <= numnewsubmat; ++pair) {
    const std::int32_t v = varlist[static_cast<std::size_t>(pair - 1)];
    const std::int32_t eq = eqlist[static_cast<std::size_t>(pair - 1)];
    std::int32_t vcno = 0;
    // The occurrence tables number variables by VCNAM, whereas varlist indexes CVCNAM, so the name
    // links the two numberings.
    for (std::int64_t i = 1; i <= VCNAM.size() && vcno == 0; ++i)
      if (trim(VCNAM(i)) == trim(CVCNAM(v))) vcno = static_cast<std::int32_t>(i);
    if (vcno == 0) return raise_internal(me, "E-NewEntryVCNO problem", errmes);
    std::int32_t eqoff = 0, varoff = 0, occbefore = 0;
    // Equation blocks lie one after another: with NEQ of 4 and 6 for the first two, the block of
    // equation 3 starts at row 11.
    for (std::int32_t k = 1; k < eq; ++k) {
      eqoff += NEQ(k);
      occbefore += EQNSUBMAT(k);
    }
    for (std::int32_t k = 1; k < v; ++k) varoff += ENDCMP(k);
    const std::int32_t neqrows = NEQ(eq), nvarcols = ENDCMP(v);
    const bool tr = ludecomposetranspose != 0;
    // For a transposed decomposition the variable's components become rows and the equations
    // become columns, so offsets and sizes swap together.
    const std::int32_t rowoff = tr ? varoff : eqoff, coloff = tr ? eqoff : varoff;
    const std::int32_t nrows = tr ? nvarcols : neqrows, ncols = tr ? neqrows : nvarcols;
    ovtog('t', 0, "[New submatrix is of size %i by %i.]", R"(\n [Eq: %t. Var: %t.])", R"(\x)", trim(EQNAM(eq)),
          trim(CVCNAM(v)), " ", nrows, ncols, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    std::int32_t nocc = 0, argst = 0;
    bool found = false;
    for (std::int32_t o = 1; o <= EQNSUBMAT(eq) && !found; ++o) {
      // Occurrence records are three words long and stored equation by equation. If the earlier
      // equations have 5 records, the first one here is in words 16 to 18: variable number, number
      // of occurrences, start of its argument list.
      const std::int32_t w = 3 * (occbefore + o - 1);
      if (EQOCCINFO(w + 1) == vcno) {
        found = true;
        nocc = EQOCCINFO(w + 2);
        argst = EQOCCINFO(w + 3);
      }
    }
    if (!found) return raise_internal(me, "E-Did not find submatrix", errmes);
    const std::int32_t before = added;
    bool special = false;
    const std::int32_t nvarg = VCNIND(vcno);
    // The narrow fill follows a single argument list, so a variable occurring more than once gets
    // the full block.
    if (nocc != 1) {
      ovto1("[NOCC=%i so not SpecialCase.]", " ", nocc, errmes);
      if (failed(errmes)) return peret(me);
    } else {
      dvinc1b::NEQALL = EQNIND(eq);
      if (dvinc1b::NEQALL < 1) {
        ovto1("[NEQALL=%i so not SpecialCase.]", " ", dvinc1b::NEQALL, errmes);
        if (failed(errmes)) return peret(me);
      } else {
        bool allargsok = true, anyeqall = false;
        for (std::int32_t j = 1; j <= nvarg; ++j) {
          const std::int32_t a = VCOCCINFO(argst + j - 1);
          // A value from 1 to NEQALL names the ALL index that supplies this argument; any other
          // value leaves the argument free.
          if (a >= 1 && a <= dvinc1b::NEQALL) anyeqall = true;
          // The position arithmetic uses the variable's own sets, so an argument ranging over a
          // different set rules out the narrow fill. The loop still runs on, because anyeqall
          // needs the remaining arguments, but only the first mismatch is reported.
          if (allargsok && VCOCCSINFO(argst + j - 1) != VCSTN(VCSTNP(vcno) + j - 1)) {
            ovto2("[Set AllArgsOk false due to arg number %i, so not %t.]", R"(\x)", "SpecialCase", " ", j, 0, errmes);
            if (failed(errmes)) return peret(me);
            allargsok = false;
          }
        }
        // Without a shared index every equation would pair with every component, which is the full
        // block anyway.
        if (!anyeqall) {
          ovto("[No EQALLs found in variable so not SpecialCase.]", errmes);
          if (failed(errmes)) return peret(me);
        } else if (allargsok) {
          // The index arrays ei and vi hold seven elements, so larger ranks must not reach the
          // narrow fill.
          if (dvinc1b::NEQALL > 7 || nvarg > 7)
            ovto2("[One of NEQALL and NVARG more than %i, so not %t.]", R"(\x)", "SpecialCase", " ", 7, 0, errmes);
          else
            special = true;
          if (failed(errmes)) return peret(me);
        }
      }
    }
    if (special) {
      const std::int32_t neqall = dvinc1b::NEQALL;
      dvinc1b::ALLMAX.fill(1);
      dvinc1b::VCSSZ.fill(1);
      for (std::int32_t i = 1; i <= neqall; ++i)
        dvinc1b::ALLMAX[static_cast<std::size_t>(i - 1)] = dvinc5::SSZ(EQSTN(EQSTNP(eq) + i - 1));
      for (std::int32_t j = 1; j <= nvarg; ++j)
        dvinc1b::VCSSZ[static_cast<std::size_t>(j - 1)] = dvinc5::SSZ(VCSTN(VCSTNP(vcno) + j - 1));
      // Every tuple of the equation's ALL indices, then the variable's own arguments that no ALL
      // index supplies; both positions with the first index fastest.
      std::array<std::int32_t, 7> ei{}, vi{};
      std::vector<std::int32_t> freeargs;
      for (std::int32_t j = 1; j <= nvarg; ++j) {
        const std::int32_t a = VCOCCINFO(argst + j - 1);
        if (a < 1 || a > neqall) freeargs.push_back(j);
      }
      // Turns zero-based indices into a position counted from 1. Indices (1, 2) with sizes (3, 4)
      // give 2, then 2 * 3 + 1 = 7, and so 8.
      auto position = [](const std::array<std::int32_t, 7>& idx, const std::array<std::int32_t, 7>& size, int rank) {
        std::int64_t p = 0;
        for (int k = rank - 1; k >= 0; --k) p = p * size[static_cast<std::size_t>(k)] + idx[static_cast<std::size_t>(k)];
        return p + 1;
      };
      ei.fill(0);
      // Runs through the equation's index tuples like an odometer. Different tuples give different
      // positions, so no entry arises twice within one pair.
      for (bool more = true; more && storedok != 0;) {
        const std::int64_t eqpos = position(ei, dvinc1b::ALLMAX, neqall);
        // Arguments tied to an ALL index take its current value and stay fixed while the free ones
        // run.
        for (std::int32_t j = 1; j <= nvarg; ++j) {
          const std::int32_t a = VCOCCINFO(argst + j - 1);
          if (a >= 1 && a <= neqall) vi[static_cast<std::size_t>(j - 1)] = ei[static_cast<std::size_t>(a - 1)];
        }
        for (const std::int32_t j : freeargs) vi[static_cast<std::size_t>(j - 1)] = 0;
        // The body runs once even when there are no free arguments, giving a single variable
        // position per equation.
        for (bool fmore = true; fmore && storedok != 0;) {
          const std::int64_t varpos = position(vi, dvinc1b::VCSSZ, nvarg);
          // Positions beyond the submatrix (components that are not LHS columns) are left out.
          if (eqpos <= neqrows && varpos <= nvarcols) {
            const std::int32_t r = static_cast<std::int32_t>(tr ? varpos : eqpos) + rowoff;
            const std::int32_t c = static_cast<std::int32_t>(tr ? eqpos : varpos) + coloff;
            // Positions here can jump between columns, so each is looked up separately rather than
            // through the per-column marks of the full fill.
            if (!held(r, c)) {
              append(r, c, "SpecialCase1");
              if (failed(errmes)) return peret(me);
              // The append may just have found the store full, in which case nothing was added to
              // report.
              if (storedok != 0)
                ovto2(" [SpecialCase1. New submatrix entry zero in row=%i, col=%i.]", R"(\x)", " ", " ", r, c, errmes);
              if (failed(errmes)) return peret(me);
            }
          }
          fmore = false;
          // Advances the first free argument and carries on wrapping: sizes 2 and 3 give (0,0),
          // (1,0), (0,1), (1,1) and so on. When all of them wrap, the loop ends.
          for (const std::int32_t j : freeargs) {
            auto& x = vi[static_cast<std::size_t>(j - 1)];
            if (++x < dvinc1b::VCSSZ[static_cast<std::size_t>(j - 1)]) {
              fmore = true;
              break;
            }
            x = 0;
          }
        }
        more = false;
        for (std::int32_t i = 0; i < neqall; ++i) {
          if (++ei[static_cast<std::size_t>(i)] < dvinc1b::ALLMAX[static_cast<std::size_t>(i)]) {
            more = true;
            break;
          }
          ei[static_cast<std::size_t>(i)] = 0;
        }
      }
    } else {
      for (std::int32_t c = coloff + 1; c <= coloff + ncols && storedok != 0; ++c) {
        // A fresh stamp for each column makes older marks stale, so the array never needs clearing
        // between columns or pairs.
        ++stamp;
        for (std::int32_t k = COLPTR(c); k < COLPTR(c + 1); ++k) mark[static_cast<std::size_t>(EQROW(k))] = stamp;
        for (std::int32_t r = rowoff + 1; r <= rowoff + nrows && storedok != 0; ++r)
          if (mark[static_cast<std::size_t>(r)] != stamp) {
            append(r, c, "DoFullSubmatrix");
            if (failed(errmes)) return peret(me);
          }
      }
    }
    // Debug option 147: trace every new entry.
    if (DEBG(147) != 0 && storedok != 0 && added > before)
      ovto1(" [Added an extra %i entries from this submatrix.]", " ", added - before, errmes);
    if (failed(errmes)) return peret(me);
  }
  ovto1("NumberNewEntries2=%i", " ", added, errmes);
  if (failed(errmes)) return peret(me);
  // Counts the entries that did fit even if the store filled up, and must precede the sort so that
  // they are sorted in with the rest.
  lhsnz += added;
  sort_lhs_by_columns(n, lhsnz);
}
