// Allocators of the simulation-side modules.
#include "tables/simulation_modules.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/table_alloc.h"

using ovtables::Allocation;
using ovtables::Release;

namespace {
// Gives the simulation-side modules their arrays, with the first character of an action word
// choosing how. In kgalcp, allucm and allcow, 'p' allocates and 'd' releases the old arrays before
// allocating anew, so their values are lost. In allsmv, 'd' instead grows the array and keeps its
// stored values. An empty action reads as a blank, which matches none of the letters tested.
char first(std::string_view a) { return a.empty() ? ' ' : a[0]; }
}  // namespace

namespace dvcomp {
void kgalcp(std::string_view action, std::int32_t n, std::string& errmes) {
  const char a = first(action);
  if (a == 'd') {
    Release r("KGALCP", errmes);
    // A release that does not succeed ends the routine here, before MMNCP takes the new size.
    if (!(r(CPINT) && r(CPREAL) && r(CPCHAR) && r(CPEACTOL) && r(CPBACTOL))) return;
  } else if (a != 'p') {
    return ovtables::unexpected_action("KGALCP", errmes);
  }
  MMNCP = n;
  Allocation al("KGALCP", errmes);
  al(CPINT, {11, n}) && al(CPREAL, {2, n}) && al.text(CPCHAR, n, 63) && al(CPEACTOL, n) &&
      al(CPBACTOL, n);
}
}  // namespace dvcomp

namespace dvinc7 {
void allucm(std::string_view action, std::int32_t n, std::string& errmes) {
  const char a = first(action);
  // With '?' a store of at least n elements is kept and DUCMEM is left alone, while a smaller one
  // is dropped without saving its values. With 500 elements stored, asking for 400 returns at once
  // and asking for 600 releases and allocates again.
  if (a == '?') {
    if (UCMEM.allocated() && UCMEM.size() >= n) return;
    if (UCMEM.allocated()) UCMEM.release();
  } else if (a == 'd') {
    Release r("ALLUCM", errmes);
    if (!r(UCMEM)) return;
  } else if (a != 'p') {
    return ovtables::unexpected_action("ALLUCM", errmes);
  }
  DUCMEM = n;
  Allocation al("ALLUCM", errmes);
  al(UCMEM, n);
}
void allucmextrap(std::int32_t n, std::string& errmes) {
  DUCMEMUDX = n;
  Allocation al("ALLUCMExtrap", errmes);
  al(UCMEMUD5, n) && al(UCMEMUD6, n) && al(UCMEMUD7, n) && al(UCMEMEXTRAP, n);
}
}  // namespace dvinc7

namespace simres0 {
void allsmr(std::int32_t n, std::string& errmes) {
  DSMRES = n;
  Allocation al("ALLSMR", errmes);
  al(SIMRES, n);
}
}  // namespace simres0

namespace dvinc5b {
void allmco1(std::int32_t n, std::string& errmes) {
  // LRW is the last of the four to be allocated below, so finding it allocated means an earlier
  // chain ran to its end and the other three were made too.
  if (LRW.allocated()) {
    Release r("ALLMCO", errmes);
    if (!(r(LRW) && r(ADR) && r(ICN) && r(ENT))) return;
  }
  MCO = n;
  Allocation al("ALLMCO", errmes);
  al(ENT, n) && al(ICN, n) && al(ADR, n) && al(LRW, n);
}
}  // namespace dvinc5b

namespace kgsmvl {
void allsmv(std::string_view action, std::int32_t n, std::string& errmes) {
  const char a = first(action);
  if (a == 'p') {
    DSMVAL = n;
    Allocation al("ALLSMV", errmes);
    al(STMVAL, n);
    return;
  }
  // This path only grows the array: a size not above DSMVAL, or an action other than 'p' or 'd',
  // returns with the array and errmes untouched.
  if (a != 'd' || n <= DSMVAL) return;
  if (!STMVAL.allocated()) {
    Release r("ALLSMV", errmes);
    r.fail();
    return;
  }
  // The grown store is made first, so a failed growth keeps the stored values.
  std::vector<std::int32_t> v;
  if (!ovtables::build_array<std::int32_t, 1>({n}, 0, v)) {
    ovaerr(5014, errmes);
    return peret("ALLSMV");
  }
  // The count copied is TPSMVL, held between 0 and the smaller of the old size and n, so neither
  // store is overrun. With TPSMVL 120, an old size of 100 and n 200, 100 values are copied.
  const std::int64_t keep = std::clamp<std::int64_t>(TPSMVL, 0, std::min<std::int64_t>(STMVAL.size(), n));
  std::copy_n(STMVAL.data(), keep, v.begin());
  STMVAL.adopt(std::move(v), {n});
  // The size is recorded after the new store is in place, so a growth that stopped earlier leaves
  // DSMVAL describing the old array.
  DSMVAL = n;
}
}  // namespace kgsmvl

namespace smvlst0 {
void all_smvlst(std::int32_t n, std::string& errmes) {
  Allocation al("ALL_SMVLST", errmes);
  al(SMVLST, n, -1);
}
}  // namespace smvlst0

namespace dvinc8 {
void allcow(std::string_view action, std::int32_t n, std::string& errmes) {
  const char a = first(action);
  if (a == 'd') {
    Release r("ALLCOW", errmes);
    if (!r(RCOW)) return;
  } else if (a != 'p') {
    return ovtables::unexpected_action("ALLCOW", errmes);
  }
  DRCOW = n;
  Allocation al("ALLCOW", errmes);
  al(RCOW, n);
}
}  // namespace dvinc8

namespace dvinc1b {
void alloir(std::int32_t nop, std::int32_t nint, std::int32_t nrc, std::int32_t nic,
            std::string& errmes) {
  DDVOP = nop;
  DDVINT = nint;
  DDVRC = nrc;
  DDVIC = nic;
  Allocation al("ALLOIR", errmes);
  al.text(DVOP, nop, 2) && al(DVINT, nint) && al(DVRC, nrc) && al(DVIC, nic);
}
void allril(std::int32_t nrs, std::int32_t nis, std::int32_t nlg, std::string& errmes) {
  DRS = nrs;
  DIS = nis;
  DLG = nlg;
  Allocation al("ALLRIL", errmes);
  al(RS, {50, nrs}) && al(IS, {50, nis}) && al(LG, {50, nlg});
}
}  // namespace dvinc1b

namespace ovaccsum {
void kgacsall(std::string_view sumtype, std::int32_t n, std::string& errmes) {
  const char t = first(sumtype);
  if (t != 'v' && t != 'd') return raise_internal("KGACSALL", "E-Unexpected SumType", errmes);
  TableArray<std::string>& lines = t == 'v' ? VARACCSUMSTRINGS : DATAACCSUMSTRINGS;
  // An earlier array is released whatever its size, so its lines are lost. The matching type and
  // count are reset only once the new array has been allocated.
  if (lines.allocated()) lines.release();
  Allocation al("KGACSALL", errmes);
  if (!al.text(lines, n, 132)) return;
  (t == 'v' ? VARACCSUMTYPE : DATAACCSUMTYPE) = ' ';
  (t == 'v' ? NUMVARSUMSTRINGS : NUMDATASUMSTRINGS) = 0;
}
}  // namespace ovaccsum
