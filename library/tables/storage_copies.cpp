// Copies between the model's storage and flat vectors.
#include "tables/storage_copies.h"

#include <algorithm>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "tables/coefficient_tables.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/sizes.h"
#include "tables/variable_tables.h"
#include "utilities/sections.h"

namespace {

// Copies whole arrays of coefficient and variable values between the model's storage and flat
// vectors. kgcuvtv reads storage out, taking it from a descriptor (caller "kg") or from the value
// pools (caller "dv"); kg1datcv writes through a descriptor. The ss wrappers fix the arguments for
// one coefficient, while kgcmpv and kgetsp loop over the variables. Those two share one vector
// layout, condensed variables back to back in number order with status "B" left out, so a vector
// filled by one can be read back by the other. Failures travel in errmes, and each caller adds its
// own name on the way out.
bool condensed_status(const std::string& s) { return s == "c" || s == "b" || s == "B"; }

// Extents of a descriptor's seven dimensions (0 when the bounds are reversed) and their product.
std::int64_t extents(const StorageDescriptor& d, Sizes7& ext) {
  // The product is kept in 64 bits and uses the uncapped extents, whereas ext is capped at
  // INT32_MAX. A caller therefore has to size its checks by the returned count, not by multiplying
  // ext.
  std::int64_t f = 1;
  for (int k = 0; k < 7; ++k) {
    // Dimensions past the rank count as 1, so a scalar gives a product of 1. Bounds 3 to 5 give 5
    // - 3 + 1 = 3; bounds 1 to 0 give 0 and make the whole product 0.
    std::int64_t e = k < d.rank ? d.upper[static_cast<std::size_t>(k)] - d.lower[static_cast<std::size_t>(k)] + 1 : 1;
    if (e < 0) e = 0;
    ext[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(std::min<std::int64_t>(e, INT32_MAX));
    f *= e;
  }
  return f;
}

}  // namespace

// Checks the request, works out the shape from the sets the item ranges over, finds the source
// values and copies them all to rvec from rpos, or to ivec from ipos for an integer coefficient.
// An item with an empty set leaves the vectors untouched.
void kgcuvtv(std::string_view caller, std::string_view kind, std::int32_t number,
             std::int32_t updated, std::int32_t rsize, std::span<float> rvec, std::int32_t rpos,
             std::int32_t isize, std::span<std::int32_t> ivec, std::int32_t ipos,
             std::string& errmes) {
  constexpr std::string_view me = "KGCUVTV";
  const bool cs = kind == "cs";
  // "vcd" is the kind the SET statements rank by: a variable, under the same checks as "vc".
  if (cs) {
    if (number < 1 || number > dvinc1::NUMCS) return raise_internal(me, "E - csno out of range", errmes);
  } else if (kind == "vc" || kind == "vcd") {
    if (number < 1 || number > dvinc1::NUMVC) return raise_internal(me, "E - vcno out of range", errmes);
    // A variable outside the condensed statuses is refused before its storage is looked up.
    if (!condensed_status(dvinc1::VCSTAT(number))) {
      std::string e;
      // The detail line has its own status e, so the error raised next is put into errmes
      // independently of how that output went.
      ovto1(R"( Variable "%t" number %i is not in condensed model)", dvinc1::VCNAM(number), number, e);
      return raise_internal(me, "E-Variable not in condensed model", errmes);
    }
  } else {
    return raise_internal(me, "E - bad csvctp (cs/vc)", errmes);
  }
  if (caller != "kg" && caller != "dv") return raise_internal(me, "E - caller should be kg or dv", errmes);
  if (!cs && updated != 0) return raise_internal(me, "E-Expect CS when are copying updated values", errmes);
  // Updated values are served just for real coefficients with CSRAVERAZ "n" and CSIUFM "y"; other
  // coefficients are refused.
  if (cs && updated != 0 &&
      !(dvinc1::CSTP(number) == "r" && dvinc1::CSRAVERAZ(number) == "n" && dvinc1::CSIUFM(number) == "y")) {
    std::string e;
    ovto1(R"(Coefficient is "%t" - not updated)", dvinc1::CSNAM(number), 0, e);
    return raise_internal(me, "E-Invalid CSNO", errmes);
  }
  const bool integer = cs && dvinc1::CSTP(number) == "i";
  const std::int32_t rank = cs ? dvinc1::CSNIND(number) : dvinc1::VCNIND(number);
  const std::int32_t first = cs ? dvinc1::CSSTNP(number) : dvinc1::VCSTNP(number);
  Sizes7 count{1, 1, 1, 1, 1, 1, 1}, ext{1, 1, 1, 1, 1, 1, 1}, start{1, 1, 1, 1, 1, 1, 1};
  std::int64_t n = 1;
  // count holds the true set sizes and ext the same sizes raised to at least 1. Sets of 3, 0 and 2
  // elements give count 3, 0, 2, ext 3, 1, 2 and n = 0, and n = 0 ends the routine before a copy.
  for (std::int32_t d = 0; d < rank; ++d) {
    const std::int32_t set = cs ? dvinc1::CSSTN(first + d) : dvinc1::VCSTN(first + d);
    const std::int32_t s = dvinc5::SSZ(set);
    count[static_cast<std::size_t>(d)] = s;
    ext[static_cast<std::size_t>(d)] = std::max(1, s);
    n *= s < 0 ? 0 : s;
  }
  // The source: the model's own array for "kg"; for "dv" a stretch of the library's value pools,
  // laid out with the extents of the sets.
  Sizes7 dext = ext;
  std::int64_t have = 0;
  const float* rsrc = nullptr;
  const std::int32_t* isrc = nullptr;
  // The descriptor is fetched before the test for n = 0, so a failure to obtain it is reported
  // even for an empty item. Its own extents replace dext, because they describe how the source is
  // really laid out.
  if (caller == "kg") {
    StorageDescriptor desc;
    if (cs && updated != 0) ssutp(number, desc, errmes);
    else if (cs) ssctp(number, desc, errmes);
    else ssvtp(number, desc, errmes);
    if (failed(errmes)) return peret(me);
    have = extents(desc, dext);
    rsrc = desc.real;
    isrc = desc.ints;
    if (n == 0) return;
  } else {
    if (n == 0) return;
    // With n nonzero no set is empty, so ext equals count and have equals n here.
    have = 1;
    for (auto e : ext) have *= e;
    const bool psim = cs && dvinc1::CSRAVERAZ(number) == "y";
    std::int64_t at = 0, size = 0;
    if (cs && updated != 0) {
      at = dvinc1::UCWKST(number);
      size = dvinc7::UCMEM.allocated() ? dvinc7::UCMEM.size() : 0;
      // Element 1 is addressed only when the pool has elements, since indexing an empty TableArray
      // is out of range. An unallocated pool keeps size 0 and fails the range test below.
      if (size > 0) rsrc = &dvinc7::UCMEM(1);
    } else if (integer) {
      const auto& pool = psim ? psimmod2::ICMEMPS : dvinc4::ICMEM;
      at = dvinc1::CSWKST(number);
      size = pool.allocated() ? pool.size() : 0;
      if (size > 0) isrc = &pool(1);
    } else if (cs) {
      const auto& pool = psim ? psimmod2::RCMEMPS : dvinc4::RCMEM;
      at = dvinc1::CSWKST(number);
      size = pool.allocated() ? pool.size() : 0;
      if (size > 0) rsrc = &pool(1);
    } else {
      at = dvinc1::VCWKST(number);
      size = simres0::SIMRES.allocated() ? simres0::SIMRES.size() : 0;
      if (size > 0) rsrc = &simres0::SIMRES(1);
    }
    // A start outside the pool, or a stretch that runs past its end, is never read.
    if (at < 1 || at + have - 1 > size) return raise_internal(me, "E-Unexpected model array", errmes);
    // The start is 1-based, so the pointer moves by one less. The unused pointer stays null.
    if (rsrc != nullptr) rsrc += at - 1;
    if (isrc != nullptr) isrc += at - 1;
  }
  if (!integer) {
    // Storage holding fewer values than the sets call for is refused, which can arise when the
    // descriptor's extents differ from the set sizes.
    if (rsrc == nullptr || have < n) return raise_internal(me, "E-Unexpected model array", errmes);
    OutArrayOpts out;
    out.flag = true;
    // The smaller of the stated size and the span's length is passed on, so an overstated rsize
    // cannot widen the destination.
    out.dimout = std::min<std::int32_t>(rsize, static_cast<std::int32_t>(rvec.size()));
    out.out = rvec;
    out.startpos = rpos;
    out.copystyle = "nogaps";
    std::int32_t nnz = 0;
    wr7rbss(0, "seq", dext, std::span<const float>(rsrc, static_cast<std::size_t>(have)), start,
            count, out, false, {}, Sizes7{1, 1, 1, 1, 1, 1, 1}, SubsetMaps{}, false, false, nnz, errmes);
    if (failed(errmes)) return peret(me);
    return;
  }
  // Integer values need room for n of them from ipos: 6 values from position 4 need 9 places.
  if (static_cast<std::int64_t>(std::min<std::int32_t>(isize, static_cast<std::int32_t>(ivec.size()))) < ipos + n - 1 ||
      ipos < 1) {
    std::string e;
    ovto2("DimOutArray=%i, needed %i", R"(\x)", "", "", isize,
          static_cast<std::int32_t>(std::min<std::int64_t>(ipos + n - 1, INT32_MAX)), e);
    return raise_internal(me, "E-DimOutArray is too small", errmes);
  }
  if (isrc == nullptr || have < n) return raise_internal(me, "E-Unexpected model array", errmes);
  oveqai(dext, std::span<const std::int32_t>(isrc, static_cast<std::size_t>(have)),
         ivec.subspan(static_cast<std::size_t>(ipos - 1)), start, count, errmes);
  if (failed(errmes)) return peret(me);
}

// Works in the opposite direction to kgcuvtv: overwrites the item's whole storage with consecutive
// values from rvec or ivec. A variable is taken as real; a coefficient is integer when its CSTP is
// "i".
void kg1datcv(std::string_view caller, std::string_view kind, std::int32_t number,
              std::int32_t rsize, std::span<const float> rvec, std::int32_t rpos,
              std::int32_t isize, std::span<const std::int32_t> ivec, std::int32_t ipos,
              std::string& errmes) {
  constexpr std::string_view me = "KG1DATCV";
  if (caller != "kg") return raise_internal(me, "E-Unexpected CALLER: " + std::string(caller), errmes);
  StorageDescriptor desc;
  bool integer = false;
  if (kind == "cs") {
    ssctp(number, desc, errmes);
    // The type is looked up only after ssctp has succeeded for this number.
    if (!failed(errmes)) integer = dvinc1::CSTP(number) == "i";
  } else if (kind == "vc") {
    ssvtp(number, desc, errmes);
  } else {
    return raise_internal(me, "E-Unexpected CSVCTP:" + std::string(kind), errmes);
  }
  if (failed(errmes)) return peret(me);
  Sizes7 ext{};
  const std::int64_t f = extents(desc, ext);
  // The extents are raised to 1 after f was computed, so an empty array still has f = 0 and
  // returns below without a copy.
  for (auto& e : ext) e = std::max(e, 1);
  if (integer) {
    // The vector must cover f values from the given start. This runs before the return for f = 0,
    // so a start below 1 is an error even for an empty array.
    const std::int64_t size = std::min<std::int64_t>(isize, static_cast<std::int64_t>(ivec.size()));
    if (size < f + ipos - 1 || ipos < 1) return raise_internal(me, "E-Not enough values in InIntArray", errmes);
  } else {
    const std::int64_t size = std::min<std::int64_t>(rsize, static_cast<std::int64_t>(rvec.size()));
    if (size < f + rpos - 1 || rpos < 1) return raise_internal(me, "E-Not enough values in InRealArray", errmes);
  }
  if (f < 1) return;
  // A released array (every handle is null during a shared-memory solve) is never written.
  if (integer ? desc.ints == nullptr : desc.real == nullptr)
    return raise_internal(me, "E-Unexpected model array", errmes);
  // The storage is treated as f consecutive elements from the descriptor's pointer, matching the
  // equally long stretch cut from the vector.
  if (integer)
    oveqi7(ext, ivec.subspan(static_cast<std::size_t>(ipos - 1), static_cast<std::size_t>(f)),
           {desc.ints, static_cast<std::size_t>(f)}, errmes);
  else
    oveqr7(ext, rvec.subspan(static_cast<std::size_t>(rpos - 1), static_cast<std::size_t>(f)),
           {desc.real, static_cast<std::size_t>(f)}, errmes);
  if (failed(errmes)) return peret(me);
}

void ssritc(std::int32_t csno, std::int32_t rsize, std::span<const float> rvec, std::int32_t isize,
            std::span<const std::int32_t> ivec, std::string& errmes) {
  kg1datcv("kg", "cs", csno, rsize, rvec, 1, isize, ivec, 1, errmes);
  if (failed(errmes)) peret("SSRITC");
}

void ssctri(std::int32_t csno, std::int32_t rsize, std::span<float> rvec, std::int32_t isize,
            std::span<std::int32_t> ivec, std::string& errmes) {
  kgcuvtv("kg", "cs", csno, 0, rsize, rvec, 1, isize, ivec, 1, errmes);
  if (failed(errmes)) peret("SSCTRI    ");
}

// Passes an empty integer vector: kgcuvtv accepts updated values for real coefficients only.
void ssctu(std::int32_t csno, std::int32_t rsize, std::span<float> rvec, std::string& errmes) {
  kgcuvtv("kg", "cs", csno, 1, rsize, rvec, 1, 0, {}, 1, errmes);
  if (failed(errmes)) peret("SSCTU     ");
}

// Gathers the variables into fulsol, with p counting the values placed so far. With sizes 3 ("c"),
// 4 ("B") and 2 ("c"), the first goes to position 1, the second is left out and the third goes to
// position 4.
void kgcmpv(std::int32_t numvc, std::int32_t mbncol, std::span<float> fulsol, std::string& errmes) {
  std::int64_t p = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::string& st = dvinc1::VCSTAT(v);
    if (!condensed_status(st)) continue;
    std::int32_t s = 0;
    kgcvsiz("vc", v, s, errmes);
    if (failed(errmes)) return peret("KGCMPV");
    if (st == "B") continue;
    kgcuvtv("kg", "vc", v, 0, mbncol, fulsol, static_cast<std::int32_t>(p + 1), 0, {}, 1, errmes);
    if (failed(errmes)) return peret("KGCMPV");
    p += s;
  }
}

// Scatters endsol back into storage using two running positions: r in the vector and b in storage.
// Storage of status "B" variables is left as it is.
void kgetsp(std::int32_t numvc, std::int32_t mbncol, std::span<const float> endsol,
            std::string& errmes) {
  std::int64_t b = 1, r = 1;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::string& st = dvinc1::VCSTAT(v);
    if (!condensed_status(st)) continue;
    std::int32_t s = 0;
    kgcvsiz("vc", v, s, errmes);
    if (failed(errmes)) return peret("KGETSP");
    // Storage has to be gapless in variable order. Sizes 3, 4 and 2 require VCWKST to be 1, 4 and
    // 8, whatever the status of the middle one.
    if (dvinc1::VCWKST(v) != b) return raise_internal("KGETSP", "E-VCWKST/SimResStart problem", errmes);
    if (st != "B") {
      kg1datcv("kg", "vc", v, mbncol, endsol, static_cast<std::int32_t>(r), 0, {}, 1, errmes);
      if (failed(errmes)) return peret("KGETSP");
      r += s;
    }
    // Unlike r, b also moves past a "B" variable, because that one occupies storage though it has
    // no place in the vector.
    b = dvinc1::VCWKST(v) + static_cast<std::int64_t>(s);
  }
}
