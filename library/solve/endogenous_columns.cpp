// Reducing the left-hand side to its endogenous columns, in place, in one pass over the store.
#include "solve/endogenous_columns.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"

// Squeezes the exogenous columns out of the column-sorted store, then renumbers, checks and
// reports what is left. One pass over the variables copies the rows and values of the kept columns
// downwards and rewrites COLPTR as it goes; the column numbers are rebuilt from those pointers
// afterwards. The supplied check then looks for empty lines, and finding one sets kgsin1 word 1
// and fails before the endogenous count is compared with the number of equations. The store has
// been overwritten by then, so these errors leave it reduced.
void pnflhm(std::string_view caller, std::int32_t numcvc, const TableArray<std::int32_t>& cvcncp,
            std::int32_t totrow, const TableArray<std::int32_t>& endcmp, std::int32_t /*mmlist*/,
            std::int32_t /*tndlst*/, const TableArray<std::int32_t>& endlst, std::int32_t /*mmnz1*/,
            OvArray<float, 1>& eqcoef, OvArray<std::int32_t, 1>& eqcol, std::int32_t /*mmnz*/,
            OvArray<std::int32_t, 1>& eqrow, std::int32_t /*mmncol1*/,
            TableArray<std::int32_t>& colptr, bool listing, std::int32_t listlimit, bool anycount,
            std::int32_t& lhsnz, std::int32_t /*mmcomp*/, std::span<std::int32_t> work,
            std::int32_t mmnrow1, const EmptyLinesCheck& check, std::string& errmes) {
  constexpr std::string_view me = "PNFLHM";
  if (caller != "pn" && caller != "kg") return raise_internal(me, "E-Unexpected CALLER", errmes);
  std::int64_t k = 0;
  std::int32_t nendog = 0, inlist = 0, c = 0;
  // Column pointers are overwritten only at places already read: the packed columns never
  // overtake the global ones.
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t ncp = cvcncp(v), nend = endcmp(v);
    if (nend == 0) {
      c += ncp;
      continue;
    }
    if (nend == ncp) {
      for (std::int32_t j = 1; j <= ncp; ++j) work[static_cast<std::size_t>(j - 1)] = j;
    } else {
      std::fill(work.begin(), work.begin() + ncp, 0);
      // ENDLST holds component numbers within the variable, and is used only for partly endogenous
      // variables, so inlist advances here alone. With ncp 3 and list entries 1 and 3, work
      // becomes 1, 0, 2 and component 2 is dropped.
      for (std::int32_t i = 1; i <= nend; ++i)
        work[static_cast<std::size_t>(endlst(inlist + i) - 1)] = i;
      inlist += nend;
    }
    for (std::int32_t j = 1; j <= ncp; ++j) {
      // Both pointers are read before COLPTR(nendog) is written, since nendog can equal c + j.
      // With pointers 1, 3, 7, 8 and the second column dropped, entries 1, 2 and 7 move to 1, 2
      // and 3 and the pointers become 1, 3, 4.
      const std::int32_t first = colptr(c + j), last = colptr(c + j + 1) - 1;
      if (work[static_cast<std::size_t>(j - 1)] == 0) continue;
      ++nendog;
      colptr(nendog) = static_cast<std::int32_t>(k + 1);
      for (std::int32_t p = first; p <= last; ++p) {
        ++k;
        eqrow(static_cast<std::int32_t>(k)) = eqrow(p);
        eqcoef(static_cast<std::int32_t>(k)) = eqcoef(p);
      }
    }
    c += ncp;
  }
  colptr(nendog + 1) = static_cast<std::int32_t>(k + 1);
  tstlei(nendog, mmnrow1 - 1, "E 3 250", errmes);
  if (failed(errmes)) return peret(me);
  lhsnz = static_cast<std::int32_t>(k);
  // EQCOL still has its old contents at this point, as the pass moved only rows and values.
  for (std::int32_t j = 1; j <= nendog; ++j)
    for (std::int32_t p = colptr(j); p < colptr(j + 1); ++p) eqcol(p) = j;
  std::int32_t emptyrows = 0, emptycols = 0;
  check(totrow, nendog, lhsnz, eqrow, colptr, emptyrows, emptycols, errmes);
  if (failed(errmes)) return peret(me);
  // Every message below fails the reduction when it cannot be written.
  auto ok = [&] { return !failed(errmes); };
  ovto1(R"(\n  (Total number of endogenous variables is %i.))", " ", nendog, errmes);
  if (!ok()) return peret(me);
  ovto2i("  (Total number of nonzero entries ", R"(\n   in the left hand side matrix is %i.))",
         lhsnz, 0, errmes);
  if (!ok()) return peret(me);
  // The limit is strict: a matrix of exactly listlimit entries is not listed.
  if (listing && lhsnz < listlimit) {
    ovto(R"(\n  Array A)", errmes);
    if (!ok()) return peret(me);
    for (std::int32_t p = 1; p <= lhsnz; ++p) {
      ovto2r("   %r", R"(\x)", " ", " ", eqcoef(p), 0.0f, errmes);
      if (!ok()) return peret(me);
    }
    ovto(R"(\n  Array IRN)", errmes);
    if (!ok()) return peret(me);
    for (std::int32_t p = 1; p <= lhsnz; ++p) {
      ovto1("   %i", " ", eqrow(p), errmes);
      if (!ok()) return peret(me);
    }
    ovto(R"(\n  Array ICN)", errmes);
    if (!ok()) return peret(me);
    for (std::int32_t p = 1; p <= lhsnz; ++p) {
      ovto1("   %i", " ", eqcol(p), errmes);
      if (!ok()) return peret(me);
    }
    ovto(R"(\n  Array COLPTR)", errmes);
    if (!ok()) return peret(me);
    for (std::int32_t j = 1; j <= nendog + 1; ++j) {
      ovto1("   %i", " ", colptr(j), errmes);
      if (!ok()) return peret(me);
    }
  }
  if (emptyrows > 0 || emptycols > 0) {
    // One message of four texts: its third text places the last two as values.
    ovtog('t', 0, R"(\n  LHS matrix must be structurally singular, because )",
          "   at least one row or column contains no entries.", "%s%s",
          "  See above for detailed information about which row(s)", " and/or column(s).", " ", 0, 0,
          0.0f, 0.0f, errmes);
    if (!ok()) return peret(me);
    kgsin1::word1 = 1;
    return raise_error(me, "E-One row or column of LHS matrix has no entries", errmes);
  }
  if (nendog == totrow || anycount) return;
  // The explanation is printed with a status of its own, so a failed print does not touch errmes
  // before the error is raised.
  std::string e;
  ovto1(" **STOP since NENDOG is not equal to the %s", "number of equations.", 0, e);
  ovto(" DO NOT do LU decomposition.", e);
  raise_error(me, "E-NENDOG does not equal NEQUAT", errmes);
}
