// Allocators of the set, subset, subset-map, element-name and index-value tables.
#include "tables/set_tables.h"

#include <algorithm>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

using ovtables::Allocation;
using ovtables::Release;

namespace {
char first(std::string_view action) { return action.empty() ? ' ' : action[0]; }
}  // namespace

namespace dvinc5 {

void allst(std::string_view action, std::int32_t size, std::string& errmes) {
  const char a = first(action);
  if (a == 'd') {
    Release r("ALLST", errmes);
    if (!(r(SSZ) && r(SZUB) && r(STIST) && r(ELAD) && r(STISCN) && r(STIECN) && r(STISIN) &&
          r(STIEIN) && r(STTP) && r(STELST) && r(STNM) && r(STLB) && r(STISTM) && r(STELHD) &&
          r(STELFN) && r(STRAVERAZ)))
      return;
  } else if (a != 'p') {
    return ovtables::unexpected_action("ALLST", errmes);
  }
  MMNST = std::max<std::int32_t>(size, 1);
  const std::int64_t n = MMNST;
  Allocation al("ALLST", errmes);
  al(SSZ, n, -1) && al(SZUB, n) && al(STIST, n) && al(ELAD, n) && al(STISCN, n) &&
      al(STIECN, n) && al(STISIN, n) && al(STIEIN, n) && al.text(STTP, n, 1) &&
      al.text(STELST, n, 1) && al.text(STNM, n, wSTNM) && al.text(STLB, n, wSTLB) &&
      al.text(STISTM, n, wSTISTM) && al.text(STELHD, n, wSTELHD) && al(STELFN, n) &&
      al.text(STRAVERAZ, n, 1);
}

void allss(std::string_view action, std::int32_t size, std::string& errmes) {
  const char a = first(action);
  if (a == 'd') {
    Release r("ALLSS", errmes);
    if (!(r(SSIOS) && r(SSLTSN) && r(SSBGSN) && r(SSMPST) && r(SSENFN) && r(SSENHD) &&
          r(SSRAVERAZ)))
      return;
  } else if (a != 'p') {
    return ovtables::unexpected_action("ALLSS", errmes);
  }
  MMNSS = size;
  const std::int64_t n = size;
  Allocation al("ALLSS", errmes);
  if (!(al(SSIOS, n, not_worked_out) && al(SSLTSN, n) && al(SSBGSN, n) && al(SSMPST, n + 1) &&
        al(SSENFN, n) && al.text(SSENHD, n, 4) && al.text(SSRAVERAZ, n, 1)))
    return;
  for (std::int64_t i = 1; i <= n; ++i) SSMPST(i) = not_worked_out;
}

}  // namespace dvinc5

namespace dvinc6 {
void allssm(std::string_view action, std::int32_t size, std::string& errmes) {
  const char a = first(action);
  if (a == 'd') {
    Release r("ALLSSM", errmes);
    if (!r(SSMP)) return;
  } else if (a != 'p') {
    return ovtables::unexpected_action("ALLSSM", errmes);
  }
  DSSMP = size;
  Allocation al("ALLSSM", errmes);
  al(SSMP, size);
}
}  // namespace dvinc6

namespace dvinc3 {

void allel(std::string_view action, std::int32_t size, std::string& errmes) {
  const char a = first(action);
  if (a == 'd') {
    Release r("ALLEL", errmes);
    if (!r(STEL)) return;
  } else if (a != 'p') {
    return ovtables::unexpected_action("ALLEL", errmes);
  }
  MMEL = std::max<std::int32_t>(size, 1);
  Allocation al("ALLEL", errmes);
  al.text(STEL, MMEL, wSTEL);
}

void kgaiinsvsk(std::string_view action, std::int32_t size, std::int32_t size2,
                std::string& errmes) {
  const char a = first(action);
  if (a != 'p' && a != 'd') return ovtables::unexpected_action("KLAIINSVSK", errmes);
  if (a == 'p') {
    DIM_IINS_VALUES_STACK = size;
    Allocation al("KLAIINSVSK", errmes);
    al(IINS_VALUES_STACK, size);
    return;
  }
  if (!IINS_VALUES_STACK.allocated()) {
    ovderr(1, errmes);
    return peret("KLAIINSVSK");
  }
  // The new stack is made before the old one goes, so a failed growth keeps the stack whole.
  const std::int32_t keep = std::min<std::int32_t>(
      DIM_IINS_VALUES_STACK, static_cast<std::int32_t>(IINS_VALUES_STACK.size()));
  std::vector<std::int32_t> v;
  std::int32_t got = size;
  if (!ovtables::build_array<std::int32_t, 1>({size}, 0, v)) {
    got = size2;
    if (!ovtables::build_array<std::int32_t, 1>({size2}, 0, v)) {
      ovaerr(5014, errmes);
      return peret("KLAIINSVSK");
    }
  }
  const std::int32_t ncopy = std::min<std::int32_t>(keep, got < 0 ? 0 : got);
  std::copy_n(IINS_VALUES_STACK.data(), ncopy, v.begin());
  IINS_VALUES_STACK.adopt(std::move(v), {got < 0 ? 0 : got});
  DIM_IINS_VALUES_STACK = got;
}

}  // namespace dvinc3

namespace ovtables {

bool fixed_elements_fit(std::int32_t numst, const TableArray<std::string>& stelst,
                        const TableArray<std::int32_t>& elad, const TableArray<std::int32_t>& szub,
                        std::int32_t unit, std::string_view me, std::string& errmes) {
  std::int64_t fixed = 0, all = 0;
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (stelst(s) == "f") fixed += std::max(szub(s), 0);
    all += std::max(szub(s), 0);
  }
  for (std::int32_t s = 1; s <= numst; ++s) {
    // A set whose names the run finds has no position yet (0), or one inside the table that
    // holds every set's names.
    const bool isfixed = stelst(s) == "f";
    if (!isfixed && elad(s) == 0) continue;
    if (isfixed && szub(s) <= 0) continue;
    const std::int64_t room = isfixed ? fixed : all;
    if (elad(s) >= 1 && std::int64_t{elad(s)} + std::max(szub(s), 0) - 1 <= room) continue;
    std::string e;
    const std::string name = s <= dvinc5::STNM.size() ? trim(dvinc5::STNM(s)) : std::to_string(s);
    ovto1(R"(\n \%\% The elements of set '%t' lie outside the element names)", name, 0, e);
    ovto(" on the Auxiliary Table file, which must be damaged.", e);
    ovtun(unit);
    raise_error(me, "E-Auxiliary Table file damaged", errmes);
    return false;
  }
  return true;
}

}  // namespace ovtables

namespace ovtables {
KgSetTables run_set_tables() {
  KgSetTables t;
  using namespace dvinc5;
  for (std::int32_t k = 1; k <= NUMST; ++k) {
    t.stnm.push_back(trim(STNM(k)));
    t.ssz.push_back(SSZ(k));
    t.sttp.push_back(STTP(k).empty() ? 'n' : STTP(k)[0]);
    t.elad.push_back(ELAD(k));
  }
  for (std::int32_t k = 1; k <= dvinc3::STEL.size(); ++k) t.stel.push_back(trim(dvinc3::STEL(k)));
  for (std::int32_t k = 1; k <= NUMSS; ++k) {
    t.ssltsn.push_back(SSLTSN(k));
    t.ssbgsn.push_back(SSBGSN(k));
    t.ssmpst.push_back(SSMPST(k));
    t.ssios.push_back(SSIOS(k));
  }
  for (std::int32_t k = 1; k <= dvinc6::SSMP.size(); ++k) t.ssmp.push_back(dvinc6::SSMP(k));
  return t;
}

KgVariableTable run_condensed_variables() {
  KgVariableTable v;
  std::int32_t at = 1;
  for (std::int32_t k = 1; k <= dvinc1::NUMCVC; ++k) {
    v.names.push_back(trim(dvinc1::CVCNAM(k)));
    v.ncmp.push_back(dvinc1::CVCNCP(k));
    const std::int32_t n = dvinc1::CVCNIN(k);
    v.narg.push_back(n);
    std::vector<std::int32_t> sets;
    for (std::int32_t j = 0; j < n; ++j) sets.push_back(dvinc1::CVCSTN(at++));
    v.argsets.push_back(sets);
  }
  return v;
}
}  // namespace ovtables
