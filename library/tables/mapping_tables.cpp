// The set-mapping table, its growth and its value store.
#include "tables/mapping_tables.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/table_alloc.h"
#include "utilities/fixed_text.h"

using ovtables::Allocation;
using ovtables::Release;

namespace klkgcom1 {

namespace {
// Finds set mappings by domain, codomain and code, and allocates or enlarges the parallel arrays
// that describe them. The six arrays built by klalmf share one index starting at 1, NUMMF bounds
// the search and MMNMF records the length they were given. Growth goes through grown, which fills
// a new vector with a start value and copies the kept entries over it before the table adopts it.
// kgallmf runs klalmf first and then sizes MFSKIPPOS from MMNMF, while kgallmfval keeps a separate
// value store with its own length and top.
template <class T>
bool grown(const TableArray<T>& a, std::int32_t keep, std::int32_t n, const T& fresh,
           std::vector<T>& v) {
  if (!ovtables::build_array<T, 1>({n}, fresh, v)) return false;
  // The copy is held to the shortest of keep, the old length and the new one: keep 10 from 10
  // entries into n 25 copies 10 and leaves 15 at the start value.
  const std::int64_t k = std::min<std::int64_t>(std::min<std::int64_t>(keep, a.size()), n);
  if (k > 0) std::copy_n(a.data(), k, v.begin());
  return true;
}
}  // namespace

void findmfnumber(std::int32_t domain, std::int32_t codomain, std::string_view code,
                  std::int32_t& found, std::int32_t& number, std::string& /*errmes*/) {
  found = 0;
  number = 0;
  // The cap at the length of MFDOMAIN keeps the scan inside that array even if NUMMF is larger.
  const std::int32_t n = std::min<std::int32_t>(NUMMF, static_cast<std::int32_t>(MFDOMAIN.size()));
  for (std::int32_t i = 1; i <= n; ++i) {
    if (MFDOMAIN(i) == domain && MFCODOMAIN(i) == codomain &&
        trim(MFNEEDEDFORKGORDV(i)) == trim(code)) {
      found = 1;
      number = i;
      return;
    }
  }
}

void klalmf(std::string_view action, std::int32_t size, std::int32_t /*size2*/, std::string& errmes) {
  constexpr std::string_view me = "KLALMF";
  const std::string act = trim(action);
  if (act != "p" && act != "d" && act != "dnc") return ovtables::unexpected_action(me, errmes);
  // A table already long enough is left as it is for "d" and "dnc": with MMNMF 50, a size of 40
  // changes nothing.
  if (act != "p" && MMNMF >= size) return;
  if (act == "d") {
    // The grown arrays are made before the old ones go, so a failure keeps the table whole.
    const std::int32_t keep = MMNMF;
    Release r(me, errmes);
    if (!(MFDOMAIN.allocated() && MFCODOMAIN.allocated() && MFNEEDEDFORKGORDV.allocated() &&
          MFNEEDEDHERE.allocated() && MFRAVERAZ.allocated() && MFVALUESCHECKED.allocated())) {
      r.fail();
      return;
    }
    std::vector<std::int32_t> d, c;
    std::vector<std::string> g, h, p, k;
    const std::string b(1, ' ');
    if (!(grown(MFDOMAIN, keep, size, 0, d) && grown(MFCODOMAIN, keep, size, 0, c) &&
          grown(MFNEEDEDFORKGORDV, keep, size, b, g) && grown(MFNEEDEDHERE, keep, size, b, h) &&
          grown(MFRAVERAZ, keep, size, b, p) && grown(MFVALUESCHECKED, keep, size, b, k))) {
      ovaerr(5014, errmes);
      return peret(me);
    }
    MFDOMAIN.adopt(std::move(d), {size});
    MFCODOMAIN.adopt(std::move(c), {size});
    MFNEEDEDFORKGORDV.adopt(std::move(g), {size});
    MFNEEDEDHERE.adopt(std::move(h), {size});
    MFRAVERAZ.adopt(std::move(p), {size});
    MFVALUESCHECKED.adopt(std::move(k), {size});
    MMNMF = size;
    return;
  }
  if (act == "dnc") {
    Release r(me, errmes);
    if (!(r(MFDOMAIN) && r(MFCODOMAIN) && r(MFNEEDEDFORKGORDV) && r(MFNEEDEDHERE) &&
          r(MFRAVERAZ) && r(MFVALUESCHECKED)))
      return;
  }
  MMNMF = size;
  Allocation a(me, errmes);
  a(MFDOMAIN, size) && a(MFCODOMAIN, size) && a.text(MFNEEDEDFORKGORDV, size, 1) &&
      a.text(MFNEEDEDHERE, size, 1) && a.text(MFRAVERAZ, size, 1) &&
      a.text(MFVALUESCHECKED, size, 1);
}

void kgallmf(std::string_view action, std::int32_t size, std::string& errmes) {
  constexpr std::string_view me = "KGALLMF";
  const std::string act = trim(action);
  if (act != "p" && act != "d") return ovtables::unexpected_action(me, errmes);
  klalmf(act, std::max<std::int32_t>(1, size), 0, errmes);
  if (failed(errmes)) return peret(me);
  if (act == "d") {
    Release r(me, errmes);
    if (!r(MFSKIPPOS)) return;
  }
  // MFSKIPPOS takes MMNMF rather than size because klalmf may have kept a longer table, and its
  // old entries are not carried over.
  Allocation a(me, errmes);
  a(MFSKIPPOS, MMNMF, -1);
}

void kgallmfval(std::string_view action, std::int32_t size, std::string& errmes) {
  constexpr std::string_view me = "KGALLMFVAL";
  const std::string act = trim(action);
  if (act == "p") {
    DIMMFVALUESARRAY = std::max<std::int32_t>(1, size);
    Allocation a(me, errmes);
    if (a(MFVALUESARRAY, DIMMFVALUESARRAY, -1)) TOPMFVALUESARRAY = 0;
    return;
  }
  if (act != "d") return ovtables::unexpected_action(me, errmes);
  if (!MFVALUESARRAY.allocated()) {
    Release r(me, errmes);
    r.fail();
    return;
  }
  const std::int32_t n = std::max<std::int32_t>(1, size);
  std::vector<std::int32_t> v;
  // Just the first TOPMFVALUESARRAY values are kept: with 120 in use and n 200, the last 80 start
  // at -1.
  if (!grown(MFVALUESARRAY, TOPMFVALUESARRAY, n, -1, v)) {
    ovaerr(5014, errmes);
    return peret(me);
  }
  MFVALUESARRAY.adopt(std::move(v), {n});
  DIMMFVALUESARRAY = n;
}

}  // namespace klkgcom1
