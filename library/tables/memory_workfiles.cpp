// The memory work files: each group dumped to its own file as counted runs and read back.
#include "tables/memory_workfiles.h"

#include <algorithm>
#include <span>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/table_alloc.h"
#include "text/labelled_output.h"
#include "utilities/constants.h"

namespace dvinc5 {

namespace {

// Moves groups of arrays to work files so that their memory can be given up, and brings them back
// later. The writers store each array as a run with its used count, and the readers take the runs
// into arrays that have been allocated again. The runs are told apart by position, so a reader
// must take them in the order its writer put them. A flag in kgmemwf decides for each group
// whether its file is used, and Limits carries the write limits for reals, integers and
// characters. Errors travel back to the caller in errmes.
struct Limits {
  std::int32_t r = 0, i = 0, c = 0;
};
bool limits(Limits& l, std::string& errmes) {
  ovbnf1("mmrlr", l.r, errmes);
  if (!failed(errmes)) ovbnf1("mmrli", l.i, errmes);
  if (!failed(errmes)) ovbnf1("mmrlch", l.c, errmes);
  return !failed(errmes);
}

// Column s (and calculation k) of a solution array as a span of its first extent.
template <int R>
std::span<float> column(TableArray<float, R>& a, std::int64_t s, std::int64_t k = 1) {
  // The first index runs fastest. With extents 100 and 3, s 2 and k 3 give an offset of 100 + 2 *
  // 300 = 700, so the span covers elements 700 to 799.
  const std::int64_t n1 = a.extent(1);
  std::int64_t off = (s - 1) * n1;
  if constexpr (R == 3) off += (k - 1) * n1 * a.extent(2);
  return {a.data() + off, static_cast<std::size_t>(n1)};
}

bool put(std::int32_t u, std::span<const float> a, std::int32_t n, std::int32_t lim, std::string& e) {
  wr1r1(u, static_cast<std::int32_t>(a.size()), a, 1, n, lim, e);
  return !failed(e);
}
// n is an output here: it comes back as the count read, which callers compare or take over as the
// used length.
bool get(std::int32_t u, std::span<float> a, std::int32_t& n, std::string& e) {
  rd1r1(u, static_cast<std::int32_t>(a.size()), a, 1, n, e);
  return !failed(e);
}

void print_mstsol(std::int32_t n, std::string& errmes) {
  // n 10 with DMSTSL 2 and MMSBT 2 lists 60 values. The return on a missing or shorter array
  // matters because kgwdmstsol leaves MSTSOL at length 1 after writing it.
  const std::int64_t cnt = static_cast<std::int64_t>(n) * DMSTSL * (MMSBT + 1);
  if (!MSTSOL.allocated() || cnt > MSTSOL.size()) return;
  ovtoar('t', 0, static_cast<std::int32_t>(cnt), MSTSOL.span(), 1, static_cast<std::int32_t>(cnt), 1, errmes);
}

bool gm(std::string_view method) {
  const std::string_view m = method.substr(0, std::min<std::size_t>(5, method.size()));
  return m == "gragg" || m == "midpt";
}

}  // namespace

void kgwdsol1(std::int32_t n, std::string_view method, std::string& errmes) {
  constexpr std::string_view me = "KGWDSOL1";
  if (!kgmemwf::USESOL1WK) {
    dall_sol1(errmes);
    if (failed(errmes)) peret(me);
    return;
  }
  Limits l;
  if (!limits(l, errmes)) return peret(me);
  const std::int32_t u = kgmemwf::SOL1WKUN;
  ovrew(u, errmes);
  if (failed(errmes) || !put(u, FULSOL.span(), n, l.r, errmes) || !put(u, CPMSOL.span(), n, l.r, errmes))
    return peret(me);
  if (gm(method)) {
    for (std::int32_t s = 1; s <= MMSBT + 1; ++s)
      if (!put(u, column(LSTSOL, s), n, l.r, errmes)) return peret(me);
    dall_sol1(errmes);
    dall_lstsol(errmes);
    // LSTSOL is made again at length 1 so that it stays allocated while its values are on file.
    if (!failed(errmes)) all_lstsol(1, errmes);
  } else {
    dall_sol1(errmes);
  }
  if (failed(errmes)) peret(me);
}

// Allocates the group at MBNCOL and, unless doread is 0, fills it from the file. method must be of
// the same kind as at the write, since it decides whether LSTSOL runs are expected after CPMSOL.
void kgarsol1(std::int32_t doread, std::int32_t& n, std::string_view method, std::string& errmes) {
  constexpr std::string_view me = "KGARSOL1";
  if (!kgmemwf::USESOL1WK) return;
  const bool g = gm(method);
  dall_sol1(errmes);
  if (!failed(errmes)) all_sol1(MBNCOL, errmes);
  if (!failed(errmes) && g) {
    dall_lstsol(errmes);
    all_lstsol(MBNCOL, errmes);
  }
  if (failed(errmes)) return peret(me);
  if (doread == 0) return;
  const std::int32_t u = kgmemwf::SOL1WKUN;
  ovrew(u, errmes);
  if (failed(errmes) || !get(u, FULSOL.span(), n, errmes) || !get(u, CPMSOL.span(), n, errmes))
    return peret(me);
  if (g)
    for (std::int32_t s = 1; s <= MMSBT + 1; ++s) {
      std::int32_t got = 0;
      if (!get(u, column(LSTSOL, s), got, errmes)) return peret(me);
    }
}

// Lists before it writes, because the array is cut to length 1 at the end. The runs go out by s
// and, within it, by k, which kgarmstsol repeats.
void kgwdmstsol(std::int32_t n, std::int32_t debug, std::string& errmes) {
  constexpr std::string_view me = "KGWDMSTSOL";
  // Debug option 123: list the multi-step solutions.
  if (debug != 0) print_mstsol(n, errmes);
  if (failed(errmes)) return peret(me);
  if (!kgmemwf::USEMSTSOLWK) return;
  Limits l;
  if (!limits(l, errmes)) return peret(me);
  const std::int32_t u = kgmemwf::MSTSOLWKUN;
  ovrew(u, errmes);
  if (failed(errmes)) return peret(me);
  for (std::int32_t s = 1; s <= MMSBT + 1; ++s)
    for (std::int32_t k = 1; k <= DMSTSL; ++k)
      if (!put(u, column(MSTSOL, s, k), n, l.r, errmes)) return peret(me);
  dall_mstsol(errmes);
  all_mstsol(1, errmes);
  if (failed(errmes)) peret(me);
}

// n is set from the file only when the runs are read; with doread 0 or the work file off, the
// listing uses the caller's value.
void kgarmstsol(std::int32_t doread, std::int32_t& n, std::int32_t debug, std::string& errmes) {
  constexpr std::string_view me = "KGARMSTSOL";
  if (kgmemwf::USEMSTSOLWK) {
    dall_mstsol(errmes);
    all_mstsol(MBNCOL, errmes);
    if (failed(errmes)) return peret(me);
    if (doread != 0) {
      const std::int32_t u = kgmemwf::MSTSOLWKUN;
      ovrew(u, errmes);
      if (failed(errmes)) return peret(me);
      for (std::int32_t s = 1; s <= MMSBT + 1; ++s)
        for (std::int32_t k = 1; k <= DMSTSL; ++k)
          if (!get(u, column(MSTSOL, s, k), n, errmes)) return peret(me);
    }
  }
  // Debug option 123: list the multi-step solutions.
  if (debug != 0) print_mstsol(n, errmes);
  if (failed(errmes)) peret(me);
}

// Stores six arrays of TNUMMV entries each, four real, one integer and one character, and leaves
// them allocated; kgwdmv does the freeing.
void kgwmvk(std::string& errmes) {
  constexpr std::string_view me = "KGWMVK";
  if (!kgmemwf::USEMVWK) return;
  Limits l;
  if (!limits(l, errmes)) return peret(me);
  const std::int32_t u = kgmemwf::MVWKUN, n = TNUMMV;
  ovrew(u, errmes);
  if (failed(errmes) || !put(u, MVMAXP.span(), n, l.r, errmes) || !put(u, MVMAXC.span(), n, l.r, errmes) ||
      !put(u, MVMEAP.span(), n, l.r, errmes) || !put(u, MVMEAC.span(), n, l.r, errmes))
    return peret(me);
  wr1i1(u, static_cast<std::int32_t>(MVSINT.size()), MVSINT.span(), 1, n, l.i, errmes);
  if (!failed(errmes))
    wr1c1(u, static_cast<std::int32_t>(MVXTPC.size()), StrArrayIn{MVXTPC.span(), 1}, 1, n, l.c, errmes);
  if (failed(errmes)) peret(me);
}

void kgrmvk(std::string& errmes) {
  constexpr std::string_view me = "KGRMVK";
  if (!kgmemwf::USEMVWK) return;
  const std::int32_t u = kgmemwf::MVWKUN;
  ovrew(u, errmes);
  std::int32_t n = 0;
  if (failed(errmes) || !get(u, MVMAXP.span(), n, errmes) || !get(u, MVMAXC.span(), n, errmes) ||
      !get(u, MVMEAP.span(), n, errmes) || !get(u, MVMEAC.span(), n, errmes))
    return peret(me);
  rd1i1(u, static_cast<std::int32_t>(MVSINT.size()), MVSINT.span(), 1, n, errmes);
  if (!failed(errmes))
    rd1c1(u, static_cast<std::int32_t>(MVXTPC.size()), StrArrayOut{MVXTPC.span(), 1}, 1, n, errmes);
  if (failed(errmes)) return peret(me);
  // TNUMMV changes only after all six runs have been read, so a failed read leaves the old count.
  TNUMMV = n;
}

void kgwdmv(std::string& errmes) {
  kgwmvk(errmes);
  // The arrays are freed only if kgwmvk reported no error, so values are not dropped after a
  // failed write.
  if (!failed(errmes)) dallmv(errmes);
  if (failed(errmes)) peret("KGWDMV");
}

void kgarmv(std::int32_t doread, std::string& errmes) {
  dallmv(errmes);
  // A count of 0 still gets one element. The length has to come from TNUMMV as it was at the
  // write, since kgrmvk reads into these arrays.
  if (!failed(errmes)) allmv(std::max(TNUMMV, 1), errmes);
  if (!failed(errmes) && doread != 0) kgrmvk(errmes);
  if (failed(errmes)) peret("KGARMV");
}

// The entries are 6 characters wide, and kgrfga must use the same width. VNFGA stays allocated
// here.
void kgwfga(std::string& errmes) {
  constexpr std::string_view me = "KGWFGA";
  if (!kgmemwf::USEFGAWK) return;
  std::int32_t lim = 0;
  ovbnf1("mmrlch", lim, errmes);
  if (!failed(errmes)) ovrew(kgmemwf::FGAWKUN, errmes);
  if (!failed(errmes))
    wr1c1(kgmemwf::FGAWKUN, static_cast<std::int32_t>(VNFGA.size()), StrArrayIn{VNFGA.span(), 6}, 1,
          TVNFGA, lim, errmes);
  if (failed(errmes)) peret(me);
}

void kgrfga(std::string& errmes) {
  constexpr std::string_view me = "KGRFGA";
  if (!kgmemwf::USEFGAWK) return;
  ovrew(kgmemwf::FGAWKUN, errmes);
  std::int32_t n = 0;
  if (!failed(errmes))
    rd1c1(kgmemwf::FGAWKUN, static_cast<std::int32_t>(VNFGA.size()), StrArrayOut{VNFGA.span(), 6}, 1, n,
          errmes);
  if (failed(errmes)) return peret(me);
  TVNFGA = n;
}

void kgarfga(std::int32_t doread, std::string& errmes) {
  dalfga(errmes);
  allfga(std::max(TVNFGA, 1), errmes);
  if (!failed(errmes) && doread != 0) kgrfga(errmes);
  if (failed(errmes)) peret("KGARFGA");
}

// Writes and frees in turn, so one part of the memory is given back before the next is written.
// With save 0 the arrays are released or shrunk and the file is not touched.
void kgwdsimwk(std::int32_t ncol, std::int32_t save, std::string& errmes) {
  constexpr std::string_view me = "KGWDSIMWK";
  if (!kgmemwf::USESIMWK) return;
  Limits l;
  const std::int32_t u = kgmemwf::SIMWKUN;
  if (save != 0) {
    if (!limits(l, errmes)) return peret(me);
    ovrew(u, errmes);
    if (failed(errmes)) return peret(me);
    // With TLVAL 0 no level runs are written and kgarsimwk expects none, so TLVAL must be the same
    // at both calls.
    if (TLVAL > 0 && !(put(u, PRELEV.span(), TLVAL, l.r, errmes) && put(u, PSTLEV.span(), TLVAL, l.r, errmes) &&
                       put(u, PRELVI.span(), TLVAL, l.r, errmes) && put(u, PSTLVI.span(), TLVAL, l.r, errmes)))
      return peret(me);
  }
  alllva(1, 0, errmes);
  if (failed(errmes)) return peret(me);
  if (save != 0 && !(put(u, ENDSOL.span(), TBCOL, l.r, errmes) && put(u, PNDSOL.span(), TBCOL, l.r, errmes)))
    return peret(me);
  ovtables::Release r(me, errmes);
  if (!(r(ENDSOL) && r(PNDSOL))) return;
  if (save != 0) {
    wr1i1(u, static_cast<std::int32_t>(LHSMAP.size()), LHSMAP.span(), 1, ncol, l.i, errmes);
    if (!failed(errmes)) put(u, CPFSOL.span(), ncol, l.r, errmes);
    if (!failed(errmes))
      wr1c1(u, static_cast<std::int32_t>(CPXNAP.size()), StrArrayIn{CPXNAP.span(), 1}, 1, ncol, l.c, errmes);
    if (!failed(errmes))
      wr1c1(u, static_cast<std::int32_t>(CPSHAP.size()), StrArrayIn{CPSHAP.span(), 1}, 1, ncol, l.c, errmes);
    if (failed(errmes)) return peret(me);
  }
  // ENV, BGSET1, SBSET1, XSHOCK, XSHOC2 and XSHOC3 are released without being written; kgarsimwk
  // allocates them again but does not refill them from the file.
  r(ENV) && r(BGSET1) && r(SBSET1) && r(XSHOCK) && r(XSHOC2) && r(XSHOC3) && r(LHSMAP) && r(CPXNAP) &&
      r(CPSHAP) && r(CPFSOL);
}

void kgarsimwk(std::int32_t ncol, std::string& errmes) {
  constexpr std::string_view me = "KGARSIMWK";
  if (!kgmemwf::USESIMWK) return;
  const std::int32_t u = kgmemwf::SIMWKUN;
  ovrew(u, errmes);
  if (failed(errmes)) return peret(me);
  alllva(std::max(TLVAL, 1), 0, errmes);
  if (failed(errmes)) return peret(me);
  // Checks a count from the file against the one the program holds. A difference means that the
  // runs and the current tables no longer belong together, and ends the read with an internal
  // error.
  auto expect = [&](std::int32_t got, std::int32_t want, std::string_view text) {
    if (got == want) return true;
    raise_internal(me, text, errmes);
    return false;
  };
  std::int32_t got = 0;
  if (TLVAL > 0) {
    for (TableArray<float>* a : {&PRELEV, &PSTLEV, &PRELVI, &PSTLVI})
      if (!get(u, a->span(), got, errmes)) return peret(me);
      else if (!expect(got, TLVAL, "E-NHERE,TLVAL problem")) return;
  }
  ovtables::Allocation al(me, errmes);
  if (!(al(ENDSOL, MBNCOL) && al(PNDSOL, MBNCOL))) return;
  for (TableArray<float>* a : {&ENDSOL, &PNDSOL})
    if (!get(u, a->span(), got, errmes)) return peret(me);
    else if (!expect(got, TBCOL, "E-NHERE,TBCOL problem")) return;
  const std::int32_t m = MMNCOL;
  if (!(al.text(ENV, m, 1) && al.text(BGSET1, m, 1) && al.text(SBSET1, m, 1) && al(XSHOCK, m) &&
        al(XSHOC2, m) && al(XSHOC3, m) && al(LHSMAP, m) && al.text(CPXNAP, m, 1) &&
        al.text(CPSHAP, m, 1) && al(CPFSOL, m)))
    return;
  // From here the order is LHSMAP, CPFSOL, CPXNAP, CPSHAP, as in kgwdsimwk. m is the allocated
  // length, and ncol has to equal the value given at the write.
  rd1i1(u, m, LHSMAP.span(), 1, got, errmes);
  if (failed(errmes)) return peret(me);
  if (!expect(got, ncol, "E-NHERE,TOTCOL problem")) return;
  if (!get(u, CPFSOL.span(), got, errmes)) return peret(me);
  if (!expect(got, ncol, "E-NHERE,TOTCOL problem")) return;
  rd1c1(u, m, StrArrayOut{CPXNAP.span(), 1}, 1, got, errmes);
  if (failed(errmes)) return peret(me);
  if (!expect(got, ncol, "E-NHERE,TOTCOL problem")) return;
  rd1c1(u, m, StrArrayOut{CPSHAP.span(), 1}, 1, got, errmes);
  if (failed(errmes)) return peret(me);
  expect(got, ncol, "E-NHERE,TOTCOL problem");
}

}  // namespace dvinc5
