/*
 * Moves the run's global tables into one exchange structure and back, so that a master and its
 * servants can pass results through files. The outward copy takes every table in full up to its
 * used length. The way back is narrower: a reader takes only the fields that belong to the kind of
 * exchange it names, and the other fields are ignored. Nothing is allocated on the way back except
 * the updated values, whose storage is replaced whole.
 */
#include "pass_servants.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "closure/closure_records.h"
#include "solve/residual_check.h"
#include "solve/step_records.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

namespace nolvar_program {

namespace {

// The updated coefficient values kept for extrapolation, of calculation k + 1.
TableArray<float>* updated_values(int k) {
  // Counts from 0 while the module names end in 5 to 7, so k must be 0, 1 or 2.
  TableArray<float>* a[3] = {&dvinc7::UCMEMUD5, &dvinc7::UCMEMUD6, &dvinc7::UCMEMUD7};
  return a[k];
}

}  // namespace

mslave::ExchangeTables exchange_tables() {
  mslave::ExchangeTables t;
  using namespace dvinc5;
  for (std::int32_t k = 1; k <= NUMST; ++k) {
    t.ssz.push_back(SSZ(k));
    t.elad.push_back(ELAD(k));
  }
  // Bounded by the table's capacity as well as by the used count.
  for (std::int32_t k = 1; k <= dvinc3::MMEL && k <= kgtpei_stel_used(); ++k)
    t.stel.push_back(dvinc3::STEL(k));
  for (std::int32_t k = 1; k <= kgtpsi_ssmp_used(); ++k) t.ssmp.push_back(dvinc6::SSMP(k));
  for (std::int32_t k = 1; k <= NUMSS; ++k) t.ssios.push_back(SSIOS(k));
  // Takes one entry past the last subset when the array has it.
  for (std::int32_t k = 1; k <= NUMSS + 1 && k <= SSMPST.size(); ++k) t.ssmpst.push_back(SSMPST(k));
  for (std::int32_t k = 1; k <= dvinc1::NUMRD; ++k) {
    t.rdtxor.push_back(dvinc1::RDTXOR(k));
    t.rdlnm.push_back(dvinc1::RDLNM(k));
  }
  // Table arrays count from 1 and the vectors from 0. The copy stops at the shorter of n and the
  // array, so a count above the array's size does no harm.
  auto copy = [](const TableArray<std::int32_t>& a, std::int64_t n) {
    std::vector<std::int32_t> v;
    for (std::int64_t k = 1; k <= n && k <= a.size(); ++k) v.push_back(a(k));
    return v;
  };
  t.excmp = copy(dvinc1::EXCMP, dvinc1::NUMCVC);
  t.endcmp = copy(dvinc1::ENDCMP, dvinc1::NUMCVC);
  t.shcomp = copy(dvinc1::SHCOMP, dvinc1::NUMCVC);
  t.exlst = copy(EXLST, TEXLST);
  t.endlst = copy(ENDLST, TNDLST);
  t.shlst = copy(SHLST, TSHLST);
  t.tshock = TSHOCK;
  t.mmshk = MMSHK;
  t.mmnrow = MMNROW;
  t.mbncol = MBNCOL;
  t.mmsbt = MMSBT;
  t.totrow = dvinc1::TOTROW;
  t.tbcol = TBCOL;
  t.nsubto = NSUBTO;
  t.cumcol.assign(CUMCOL.storage().begin(), CUMCOL.storage().end());
  t.mstsol.assign(MSTSOL.storage().begin(), MSTSOL.storage().end());
  t.piv2lh2valid = kgpiv2lh2::word1;
  t.maxresidrat[0] = kgbas1::MaxResidRat1WholeSim;
  t.maxresidrat[1] = kgbas1::MaxResidRat2WholeSim;
  t.maxresidrat[2] = kgbas1::MaxResidRat3WholeSim;
  t.ducmemudx = dvinc7::DUCMEMUDX;
  // An array that is not allocated leaves its slot empty, which the reading side tests before it
  // adopts anything.
  for (int k = 0; k < 3; ++k)
    if (updated_values(k)->allocated()) t.ucmemud[k] = updated_values(k)->storage();
  return t;
}

void take_exchange_tables(ExchangeRead what, const mslave::ExchangeTables& t) {
  // The tables were copies of the run's own arrays when the file was read into them, so the
  // sizes agree; the copy never runs past either.
  auto copy_into = [](const std::vector<float>& from, std::vector<float>& to) {
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
  };
  if (what == ExchangeRead::first_step) {
    copy_into(t.cumcol, dvinc5::CUMCOL.storage());
    kgpiv2lh2::word1 = t.piv2lh2valid;
    return;
  }
  copy_into(t.mstsol, dvinc5::MSTSOL.storage());
  kgbas1::MaxResidRat1WholeSim = t.maxresidrat[0];
  kgbas1::MaxResidRat2WholeSim = t.maxresidrat[1];
  kgbas1::MaxResidRat3WholeSim = t.maxresidrat[2];
  for (int k = 0; k < 3; ++k) {
    if (!t.ucmemud[k]) continue;
    // The exchange tables are const, so a copy is made for adopt to take over. Its size is read
    // first because the order in which call arguments are set up is not fixed.
    std::vector<float> v = *t.ucmemud[k];
    const auto n = static_cast<std::int64_t>(v.size());
    updated_values(k)->adopt(std::move(v), {n});
  }
}

}  // namespace nolvar_program
