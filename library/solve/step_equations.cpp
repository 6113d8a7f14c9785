// The Equations file as the equation stage writes it and the step solve reads it back, and the
// empty-line check of a step's LHS, with the model's tables as the routines of the file want them.
#include "solve/step_equations.h"

#include <algorithm>
#include <new>
#include <vector>

#include "cmdfile/options_menu.h"
#include "cmdfile/result_files.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "platform/fileio.h"
#include "solve/residual_check.h"
#include "results/equations_file.h"
#include "results/rows_columns.h"
#include "results/set_headers.h"
#include "results/variable_headers.h"
#include "results/write_types.h"
#include "solve/column_order.h"
#include "solve/lhs_store.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"

namespace {

// A negative n gives an empty span and an n beyond the table gives the whole table: with 5
// entries, n = 8 yields 5 and n = -1 yields none. The callers can therefore pass a count without
// testing it against the allocation.
template <class T>
std::span<const T> first(const TableArray<T>& a, std::int64_t n) {
  const auto s = a.span();
  return s.first(static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(s.size()))));
}

SetTablesIn set_tables() {
  using namespace dvinc5;
  return {MMNST, NUMST, SSZ.span(), STELST.span(), ELAD.span(), dvinc3::MMEL, dvinc3::STEL.span()};
}

EqTablesIn equation_tables() {
  using namespace dvinc1;
  return {MMNEQ, NUMEQ, EQNAM.span(), EQNIND.span(), EQSTAT.span(), EQSTN.span(), DEQSTN};
}

// Built afresh at each call, so it takes NUMCVC and the spans as they stand at that moment. ENDLST
// is cut to its first TNDLST entries.
ColVarsIn lhs_columns() {
  using namespace dvinc1;
  return {NUMCVC, NUMCVC, CVCNAM.span(), CVCNCP.span(), ENDCMP.span(), first(dvinc5::ENDLST, dvinc5::TNDLST),
          CVCNIN.span(), CVCSTN.span(), DCVCSN};
}

}  // namespace

// Each lookup fills a blank buffer of 256 characters and gives the used length in len. The
// variable is found first, so when the equation lookup fails, variable is already set and equation
// keeps its old value.
void lhs_entry_names(std::int32_t row, std::int32_t col, std::string& variable, std::string& equation,
                     std::string& errmes) {
  std::string name(256, ' ');
  std::int32_t len = 0;
  eqdvlh(col, lhs_columns(), set_tables(), name, len, errmes);
  if (failed(errmes)) return;
  // A negative len is raised to 0 before the cast; as an unsigned number it would be huge, and
  // substr would return the whole padded buffer.
  variable = name.substr(0, static_cast<std::size_t>(std::max(len, 0)));
  name.assign(256, ' ');
  oveqn0(row, set_tables(), equation_tables(), name, len, errmes);
  if (failed(errmes)) return;
  equation = name.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

// True needs at least one equation and one set, and tables long enough for NUMEQ equations and
// NUMST sets. An empty table therefore makes it false.
bool lhs_rows_named() {
  using namespace dvinc1;
  return NUMEQ > 0 && EQNAM.size() >= NUMEQ && EQNIND.size() >= NUMEQ && EQSTAT.size() >= NUMEQ &&
         dvinc5::SSZ.size() >= dvinc5::NUMST && dvinc5::NUMST > 0;
}

bool lhs_columns_named() {
  using namespace dvinc1;
  return NUMCVC > 0 && CVCNAM.size() >= NUMCVC && CVCNCP.size() >= NUMCVC && ENDCMP.size() >= NUMCVC &&
         CVCNIN.size() >= NUMCVC && dvinc5::SSZ.size() >= dvinc5::NUMST && dvinc5::NUMST > 0;
}

std::string lhs_row_name(std::int32_t row, std::string& errmes) {
  std::string name(256, ' ');
  std::int32_t len = 0;
  // A routine installed in model_row_name takes precedence over the tables; lhs_entry_names does
  // not consult it.
  if (kgsolvenames::model_row_name != nullptr)
    kgsolvenames::model_row_name(row, name, len, errmes);
  else
    oveqn0(row, set_tables(), equation_tables(), name, len, errmes);
  if (failed(errmes)) return {};
  return name.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

std::string lhs_column_name(std::int32_t col, std::string& errmes) {
  std::string name(256, ' ');
  std::int32_t len = 0;
  eqdvlh(col, lhs_columns(), set_tables(), name, len, errmes);
  if (failed(errmes)) return {};
  return name.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

// The headers go out in a fixed sequence, and a header is written only when the ones before it
// succeeded. The first failure therefore stays in errmes, and the file ends at that point.
void write_equations_file(std::string& errmes) {
  using namespace dvinc1;
  using namespace dvinc5;
  const std::int32_t u = kgun1_eqsun();
  const std::string wt = ovbas1::programeqfilewritetype;
  const std::int32_t ns = NUMST;
  // Post-simulation sets are left out; the set numbers of the other headers follow them.
  wrsts(u, wt, MMNST, ns, first(STNM, ns), first(SSZ, ns), first(STLB, ns), true, true, ns, first(STRAVERAZ, ns),
        errmes);
  if (!failed(errmes))
    wrstel(u, wt, MMNST, ns, first(SSZ, ns), first(STELST, ns), dvinc3::MMEL, first(dvinc3::STEL, dvinc3::MMEL),
           true, true, ns, first(STRAVERAZ, ns), true, first(ELAD, ns), first(SZUB, ns), errmes);
  if (!failed(errmes))
    kgwcva("c", u, wt, NUMVC, first(VCSTAT, NUMVC), first(VCNIND, NUMVC), DVCSTN, first(VCSTN, DVCSTN),
           first(VCLB, NUMVC), true, MMNST, ns, first(STRAVERAZ, ns), errmes);
  if (!failed(errmes))
    kgwcei(u, NUMEQ, first(EQSTAT, NUMEQ), first(EQNAM, NUMEQ), first(NEQ, NUMEQ), first(EQNIND, NUMEQ), DEQSTN,
           first(EQSTN, DEQSTN), first(EQLB, NUMEQ), 1, MMNST, ns, first(STRAVERAZ, ns), errmes);
  if (!failed(errmes)) {
    const std::int32_t nss = NUMSS;
    wrssmp(u, wt, MMNSS, nss, first(SSLTSN, nss), first(SSBGSN, nss), first(SSIOS, nss), first(SSMPST, nss), MMNST,
           ns, first(STTP, ns), first(SSZ, ns), dvinc6::DSSMP, kgtpsi_ssmp_used(), first(dvinc6::SSMP, kgtpsi_ssmp_used()), true, true,
           ns, first(STRAVERAZ, ns), nss, first(SSRAVERAZ, nss), errmes);
  }
  if (failed(errmes)) return;
  std::vector<std::int32_t> rowptr;
  try {
    // One start per row plus a closing pointer, hence MMNROW + 1. A failed allocation becomes
    // message 5014 instead of an exception that leaves the routine.
    rowptr.assign(static_cast<std::size_t>(MMNROW) + 1, 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return;
  }
  std::int32_t complete = kglg1_eqs_done();
  kgoreq(u, NUMCVC, first(CVCNAM, NUMCVC), first(CVCNCP, NUMCVC), set_tables(), equation_tables(), TOTROW, TOTCOL,
         kgmnz::EQNZ, kgmnz::MMNZ, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(),
         MMNROW + 1, rowptr, MMNCOL + 1, COLPTR.span(), model, vers, modid, complete, errmes);
  // Stored back before the failure test, so the flag takes the value of complete even when kgoreq
  // fails.
  kglg1_eqs_done() = complete;
  if (failed(errmes)) return;
  wrvctp(u, wt, "c", NUMCVC, first(CVCTP, NUMCVC), errmes);
  if (failed(errmes)) return;
}

// The arrays of the store are filled before the sizes are compared, so after a mismatch they
// already hold the file's LHS and the caller must stop on errmes.
void read_equations_lhs(std::int32_t kmstsl, std::string& errmes) {
  using namespace dvinc1;
  const std::int32_t u = kgun1_eqsun();
  ovrew(u, errmes);
  if (failed(errmes)) return;
  // Names and component counts are read into scratch space and dropped on return. The vector has
  // at least one element even when NUMCVC is 0.
  std::vector<std::string> names(static_cast<std::size_t>(std::max(NUMCVC, 1)));
  std::vector<std::int32_t> ncp(names.size(), 0);
  std::int32_t numcvc = 0, nrow = 0, nnz = 0, ncol = 0;
  rdeq4(u, NUMCVC, "NUMCVC", dvinc5::MMNROW, "MMNROW", kgmnz::MMNZ1, "MMNZ1", kgmnz::MMNZ, "MMNZ", dvinc5::MMNCOL,
        "MMNCOL", model, vers, modid, numcvc, names, ncp, nrow, nnz, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(),
        ncol, dvinc5::COLPTR.span(), errmes);
  if (failed(errmes)) return;
  // The first calculation adopts the file's sizes; later ones compare. If the first read gave 120
  // rows, a later file with 118 fails at "E 1 110".
  if (kmstsl == 1) {
    TOTROW = nrow;
    TOTCOL = ncol;
    kgmnz::EQNZ = nnz;
  } else {
    tsteqi(nrow, TOTROW, "E 1 110", errmes);
    if (!failed(errmes)) tsteqi(ncol, TOTCOL, "E 1 120", errmes);
  }
  // Compared in both cases, because NUMCVC is never taken from the file here.
  if (!failed(errmes)) tsteqi(numcvc, NUMCVC, "E 1 130", errmes);
  if (failed(errmes)) return;
}

// A failure also returns false, so errmes has to be tested before false is read as "no empty
// lines".
bool lhs_has_empty_lines(std::int32_t n, std::int32_t lhsnz, std::string& errmes) {
  using namespace dvinc1;
  using namespace kgmnz;
  auto& COLPTR = dvinc5::COLPTR;
  std::vector<std::int32_t> rowptr;
  try {
    rowptr.assign(static_cast<std::size_t>(n) + 1, 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return false;
  }
  const ColVarsIn vars = lhs_columns();
  ZeroFlags flags;
  eqrcz2(n, n, "lhs", MMNZ1, lhsnz, EQCOEF.storage(), EQROW.storage(), EQCOL.storage(), vars, set_tables(),
         equation_tables(), n + 1, rowptr, static_cast<std::int32_t>(COLPTR.size()), COLPTR.span(), flags, errmes);
  if (failed(errmes)) return false;
  // EQCOL is rebuilt from the column pointers that eqrcz2 leaves, so this must follow the check.
  columns_from_pointers(n);
  return flags.rownone || flags.colnone;
}

// Works on the shared store and on dvinc5::COLPTR, not on the two unnamed arguments. Both counts
// are cleared first, so an early return on failure leaves them at 0.
void lhs_empty_lines_named(std::int32_t nrow, std::int32_t ncol, std::int32_t lhsnz,
                           const OvArray<std::int32_t, 1>& /*eqrow*/, const TableArray<std::int32_t>& /*colptr*/,
                           std::int32_t& emptyrows, std::int32_t& emptycols, std::string& errmes) {
  using namespace kgmnz;
  auto& COLPTR = dvinc5::COLPTR;
  emptyrows = emptycols = 0;
  std::vector<std::int32_t> rowptr;
  try {
    // The check is told that the array has MMNROW + 1 places, while the count below reads up to
    // index nrow; the larger of the two covers both uses.
    rowptr.assign(static_cast<std::size_t>(std::max(nrow, dvinc5::MMNROW)) + 1, 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return;
  }
  ZeroFlags flags;
  eqrcz2(nrow, ncol, "lhs", MMNZ1, lhsnz, EQCOEF.storage(), EQROW.storage(), EQCOL.storage(), lhs_columns(),
         set_tables(), equation_tables(), dvinc5::MMNROW + 1, rowptr, dvinc5::MMNCOL + 1, COLPTR.span(), flags,
         errmes);
  if (failed(errmes)) return;
  columns_from_pointers(ncol);
  // The check leaves the pointers of both sorts: an empty line is a stretch of length 0.
  for (std::int32_t i = 1; i <= nrow; ++i)
    if (rowptr[static_cast<std::size_t>(i)] == rowptr[static_cast<std::size_t>(i - 1)]) ++emptyrows;
  // Column j runs from COLPTR(j) up to COLPTR(j + 1), so the pointers 1, 4, 4, 6 describe three
  // columns of which the second is empty.
  for (std::int32_t j = 1; j <= ncol; ++j)
    if (COLPTR(j + 1) == COLPTR(j)) ++emptycols;
}
