// Subset maps: the position in the superset of each element of the subset, found from names,
// read as numbers from a file, or derived from a set difference; an intertemporal subset keeps
// one offset instead.
#include "statements/subsets.h"

#include <algorithm>
#include <new>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/status.h"
#include "statements/sets.h"
#include "tables/aux_records.h"
#include "tables/run_records.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/sorting.h"
#include "utilities/strings.h"

namespace {

// Whether a subset statement with this post-simulation flag is carried out in this pass.
bool runs_now(char flag, std::int32_t fstpas, std::string_view me, std::string& errmes) {
  // For flag n the choice depends on whether there is a preliminary pass: without one, fstpas
  // decides; with one, PRELIM() decides and fstpas is ignored.
  if (flag == 'n') return (fstpas != 0 && kgprei_has_prelim() == 0) || (kgprei_has_prelim() != 0 && PRELIM() != 0);
  if (flag == 'y') return kgraveraz1_pass2() != 0;
  // An unknown flag also returns false, so a caller has to look at errmes to tell a failure from a
  // statement that belongs to another pass.
  raise_internal(me, "E-Invalid value for SSRAVERAZ", errmes);
  return false;
}

// The subset readers report their own failed reads, head record or subset record, in the plain
// form: the two lines of the stop, without the unit's file or the status text.
bool head_record(std::string_view caller, std::int32_t iunit, std::string_view me,
                 std::string& errmes) {
  // For "dv" nothing is read here, so the next read on iunit must already find the subset record.
  // For "kg" the head record comes first and is consumed here, and its kind has to be "ss".
  if (caller == "dv") return true;
  if (caller != "kg") return raise_internal(me, "E-Unexpected CALLER", errmes), false;
  axsrec::KindRecord head;
  axsrec::read_kind(iunit, head, axsrec::ReadReport::plain, errmes);
  if (failed(errmes)) return peretm(me, errmes), false;
  if (head.kind != "ss") return raise_internal(me, "E-Expected SS", errmes), false;
  return true;
}

bool as_subset_line(std::string_view small, std::string_view big, std::string_view me,
                    std::string& errmes) {
  ovto2(R"('%t' as a subset of '%t')", R"(\x)", trim(small), trim(big), 0, 0, errmes);
  if (failed(errmes)) return peret(me), false;
  return true;
}

// The look-up table is the element names of all sets together, 12 characters each. A search is
// confined to one set by passing that set's start in elad and its size, and the position that
// comes back counts from the start of the whole table.
NamesIn set_names(const TableArray<std::string>& stel) { return NamesIn{stel.span(), 12}; }

// The report of an element of the small set missing from the big one; false (status set) when
// writing it failed, true when the caller goes on to fail.
bool report_missing(const TableArray<std::string>& stnm, std::int32_t smallset, std::int32_t bigset,
                    const std::string& missing, std::int32_t n, std::string& errmes) {
  constexpr std::string_view me = "KGSSEL";
  ovto1(R"(\n Must stop because set '%t' is not)", stnm(smallset), 0, errmes);
  ovto1(R"(  a subset of the set '%t'. This is because)", stnm(bigset), 0, errmes);
  ovto2(R"(   element '%t' of set '%t' is not)", R"(\x)", missing, stnm(smallset), 0, 0, errmes);
  ovto1(R"(    an element of set '%t'.)", stnm(bigset), 0, errmes);
  if (failed(errmes)) return peret(me), false;
  const std::string sname = trim(stnm(smallset));
  bool sat = false;
  // The extra note is limited to one-element sets whose name goes on after the prefix: "S@1" can
  // qualify, the bare name "S@" cannot.
  if (n == 1 && sname.size() > 2) {
    iccheq(sname.substr(0, 2), "S@", sat, errmes);
    if (failed(errmes)) return peret(me), false;
  }
  if (sat) {
    ovtog('t', 0, R"( Please note that the set '%t' is probably a set)",
          R"(\n  introduced by KALTOR to handle the quoted element)",
          R"(\n  "%t" in a statement in your KALTOR Input file.)", sname, trim(missing), " ", 0, 0,
          0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me), false;
    // The older release gives the manual section as a line of the note.
    if (ovrelease::older_release)
      ovto("  [See section 4.2.4 of OVD-2.]", errmes);
    else
      ovmanref::manreftt("ovd2.4.2.4", "[See section 4.2.4 of OVD-2.]", errmes);
    if (failed(errmes)) return peret(me), false;
  }
  return true;
}

}  // namespace

// Fills map[i] with the 1-based place in bigset of element i+1 of smallset. The older release
// looks names up one by one; otherwise upper-case copies of both name lists are sorted and walked
// together in a single pass, and the result is carried back to the subset's own order. An empty
// subset returns with map untouched.
void kgssel(std::int32_t smallset, std::int32_t bigset, std::int32_t dimmap,
            std::span<std::int32_t> map, std::int32_t mmel, const TableArray<std::string>& stel,
            std::int32_t /*mmnst*/, const TableArray<std::string>& stnm,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& elad,
            std::string& errmes) {
  constexpr std::string_view me = "KGSSEL";
  const std::int32_t n = ssz(smallset), m = ssz(bigset);
  if (dimmap < n) return raise_error(me, "E-DIMMAP is too small", errmes);
  if (n <= 0) return;
  if (ovrelease::older_release) {
    // One method only: each element in the subset's own order, looked up by name at once.
    for (std::int32_t i = 0; i < n; ++i) {
      std::int32_t found = 0, pos = 0;
      gicfd(stel(elad(smallset) + i), mmel, set_names(stel), elad(bigset), m, found, pos, errmes);
      if (failed(errmes)) return peret(me);
      if (found == 0) {
        if (!report_missing(stnm, smallset, bigset, pad(stel(elad(smallset) + i), 12), n, errmes)) return;
        return raise_error(me, "E-Subset declaration not satisfied", errmes);
      }
      // gicfd gives a place in the whole name table, so the superset's start is taken off: with
      // elad(bigset) 21, an element found at 25 has position 5.
      map[i] = pos - elad(bigset) + 1;
    }
    return;
  }
  std::vector<std::int32_t> fast, ismall, ibig;
  std::vector<std::string> csmall, cbig;
  try {
    fast.assign(static_cast<std::size_t>(std::max(1, dimmap)), 0);
    ismall.assign(static_cast<std::size_t>(n), 0);
    ibig.assign(static_cast<std::size_t>(std::max(0, m)), 0);
    csmall.resize(static_cast<std::size_t>(n));
    cbig.resize(static_cast<std::size_t>(std::max(0, m)));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me);
  }
  for (std::int32_t i = 0; i < n; ++i) {
    // The copies are folded to upper case so that names differing only in case match, and brought
    // to 12 characters so that trailing blanks cannot make equal names compare unequal. stel
    // itself keeps its spelling.
    csmall[i] = pad(stel(elad(smallset) + i), 12);
    kltrcs(csmall[i], "UPPER", errmes);
    if (failed(errmes)) return peret(me);
  }
  for (std::int32_t i = 0; i < m; ++i) {
    cbig[i] = pad(stel(elad(bigset) + i), 12);
    kltrcs(cbig[i], "UPPER", errmes);
    if (failed(errmes)) return peret(me);
  }
  // sortchar reorders the names and records in ismall, for each sorted place, the 1-based place
  // the name had before. The merge below needs both lists in the same order and uses these indices
  // to undo the sorting.
  lexicalsort::sortchar(NamesInOut{csmall, 12}, ismall, false, errmes);
  if (failed(errmes)) return peret(me);
  if (m > 0) {
    lexicalsort::sortchar(NamesInOut{cbig, 12}, ibig, false, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Because both lists are sorted, c only moves forward and a matched superset name is not used
  // again. Example: the superset B, D, A, C sorts to A, B, C, D with ibig 3, 1, 4, 2, and the
  // subset D, B sorts to B, D with ismall 2, 1. B matches at q 1 and sets fast[1] to 1; D matches
  // at q 3 and sets fast[0] to 2.
  std::int32_t c = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    std::int32_t q = c;
    while (q < m && cbig[q] != csmall[j]) ++q;
    if (q >= m) {
      // The name is fetched again from stel through ismall so that the message shows it as it was
      // spelled, not in upper case. The one reported is the first missing in sorted order, which
      // need not be the first in the subset.
      const std::string missing = pad(stel(elad(smallset) + ismall[j] - 1), 12);
      if (!report_missing(stnm, smallset, bigset, missing, n, errmes)) return;
      return raise_error(me, "E-Subset declaration not satisfied", errmes);
    }
    fast[ismall[j] - 1] = ibig[q];
    c = q + 1;
  }
  // Debug option 248: check the subset map against a look-up by name.
  if (kgdebg::DEBG(248) != 0) {
    for (std::int32_t i = 0; i < n; ++i) {
      std::int32_t found = 0, pos = 0;
      gicfd(stel(elad(smallset) + i), mmel, set_names(stel), elad(bigset), m, found, pos, errmes);
      if (failed(errmes)) return peret(me);
      if (found == 0) return raise_error(me, "E-Subset declaration not satisfied", errmes);
      map[i] = pos - elad(bigset) + 1;
    }
    // Both methods must give the same map. The first difference is printed with its 1-based index
    // and both values before the internal error is raised.
    for (std::int32_t i = 0; i < n; ++i) {
      if (map[i] == fast[i]) continue;
      ovto2i(R"( [KGSSEL] SSMAP(%i)=%i)", R"(\x)", i + 1, map[i], errmes);
      ovto2i(R"( [KGSSEL] SSMAP_FAST(%i)=%i)", R"(\x)", i + 1, fast[i], errmes);
      return raise_internal(me, "E-SSMAP debg(248) check has failed", errmes);
    }
    ovto(R"(debg(248): SSMAP agrees with SSMAP_FAST)", errmes);
    if (failed(errmes)) return peret(me);
  }
  // The result is copied only after every element has been matched, so unless debug option 248 is
  // on, a failed check leaves the caller's map as it was.
  std::copy(fast.begin(), fast.begin() + n, map.begin());
}

// Reads the positions straight into map and then checks them: the shape, the count n, the range 1
// to bigsize and that no value occurs twice. The order of the numbers is free. Since the read
// comes first, map already holds the file's values when one of the checks fails.
void kgssen(std::int32_t fileno, std::int32_t& lfnord, std::int32_t version, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::int32_t rdun, std::string_view header, std::int32_t n, std::int32_t bigsize,
            std::int32_t dim, std::span<std::int32_t> map, std::string& errmes) {
  constexpr std::string_view me = "KGSSEN";
  // The file is opened only when it is not the one already on rdun. The opener updates lfnord,
  // which lets a later read from the same file skip this step.
  if (fileno != lfnord) {
    if (kgsetio::open_element_file == nullptr)
      return raise_internal(me, "E-Hook kgsetio::open_element_file not installed", errmes);
    kgsetio::open_element_file(fileno, mmnfl, afn, afs, lfnord, version, rdun, errmes);
    if (failed(errmes)) return peret(me);
  }
  std::int32_t rows = 0, cols = 0;
  std::string longname(70, ' ');
  getivn(rdun, header, map, dim, 1, rows, cols, longname, errmes);
  if (failed(errmes)) return peret(me);
  if (rows != 1 && cols != 1) {
    ovtog('t', 0, R"(\n  At header '%s' expected vector of %i integers but)", R"(\x)", R"(\x)",
          header, " ", " ", n, 0, 0.0f, 0.0f, errmes);
    ovto2i(R"(   found a matrix of size %i by %i.)", R"(\x)", rows, cols, errmes);
    return raise_error(me, "E-Matrix found when vector expected", errmes);
  }
  // A row and a column are both accepted, so the length is the larger of the two dimensions: 1 by
  // 5 and 5 by 1 both count as 5 integers.
  if (std::max(rows, cols) != n) {
    ovtog('t', 0, R"(\n  At header '%s' expected %i integers but found %i.)", R"(\x)", R"(\x)",
          header, " ", " ", n, std::max(rows, cols), 0.0f, 0.0f, errmes);
    return raise_error(me, "E-Size mismatch", errmes);
  }
  for (std::int32_t i = 0; i < n; ++i) {
    if (map[i] < 1 || map[i] > bigsize) {
      ovtog('t', 0, R"(\n  At header '%s' expected numbers between one and %i)",
            R"(\n    but one is equal to %i.)", R"(\x)", header, " ", " ", bigsize, map[i], 0.0f,
            0.0f, errmes);
      return raise_error(me, "E-Value out of range", errmes);
    }
  }
  bool increasing = true;
  // Strictly increasing numbers are certainly distinct, which spares the comparison of all pairs
  // below. For example 2, 5, 9 returns at once; 5, 2, 9 goes through the pairs and is accepted; 5,
  // 2, 5 stops with the value 5 reported.
  for (std::int32_t i = 1; i < n; ++i)
    if (map[i] <= map[i - 1]) increasing = false;
  if (increasing) return;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = i + 1; j < n; ++j)
      if (map[i] == map[j]) {
        ovtog('t', 0, R"(\n  At header '%s' expected numbers to be distinct,but)",
              R"(\n   found two equal to %i.)", R"(\x)", header, " ", " ", map[i], 0, 0.0f, 0.0f,
              errmes);
        return raise_error(me, "E-Values not distinct", errmes);
      }
}

// The subset record is read before the pass is tested, so a statement that is not carried out now
// still moves iunit past its record. After that the map goes into the stretch of ssmp starting at
// ssmpst(ssno), filled by kgssel for type e or by kgssen for type n.
void kgniss(std::string_view caller, std::int32_t iunit, std::int32_t ssno, std::int32_t dssmp,
            TableArray<std::int32_t>& ssmp, std::int32_t mmnst,
            const TableArray<std::string>& stnm, const TableArray<std::int32_t>& ssz,
            const TableArray<std::int32_t>& /*szub*/, const TableArray<std::int32_t>& elad,
            std::int32_t mmel, const TableArray<std::string>& stel, std::int32_t mmnfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            std::int32_t& lfnord, std::int32_t version, std::int32_t rdun, std::int32_t fstpas,
            std::int32_t /*mmnss*/, const TableArray<std::int32_t>& ssmpst, std::string& errmes) {
  constexpr std::string_view me = "KGNISS";
  if (!head_record(caller, iunit, me, errmes)) return;
  axsrec::SubsetRecord r;
  axsrec::read_subset(iunit, r, axsrec::ReadReport::plain, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  const bool now = runs_now(r.raveraz, fstpas, me, errmes);
  if (failed(errmes) || !now) return;
  if (!as_subset_line(r.small_name, r.big_name, me, errmes)) return;
  // The record carries its own subset number; a difference means the file and the caller's loop
  // are out of step, and the map would land in another subset's stretch.
  if (r.ssno != ssno) return raise_internal(me, "E-Unexpected N1", errmes);
  const std::int32_t n = ssz(r.small);
  // The check is on the last entry the map will occupy, before anything is written: a start of 101
  // with 20 elements needs dssmp to be at least 120.
  incpar(ssmpst(ssno) + n - 1, dssmp, "DSSMP", errmes);
  if (failed(errmes)) return peret(me);
  if (r.sstp == 'e' || r.sstp == 'n') {
    // In the preliminary pass a start must already have been assigned. In other passes a start
    // below 1 is taken as 1 by the next statement.
    if (PRELIM() != 0 && ssmpst(ssno) <= 0)
      return raise_internal(me, "E-Expect SSMPST(SSNO) > 0", errmes);
    const std::int32_t start = std::max(1, ssmpst(ssno));
    // ssmp is addressed from 1 and the span from 0, hence start - 1. The callee sees only this
    // subset's n entries and writes from map[0].
    std::span<std::int32_t> slice =
        ssmp.span().subspan(static_cast<std::size_t>(start - 1),
                            static_cast<std::size_t>(std::max(0, n)));
    if (r.sstp == 'e') {
      kgssel(r.small, r.big, n, slice, mmel, stel, mmnst, stnm, ssz, elad, errmes);
    } else {
      kgssen(r.file, lfnord, version, mmnfl, afn, afs, rdun, r.header, n, ssz(r.big), n, slice,
             errmes);
    }
    if (failed(errmes)) return peret(me);
    return;
  }
  // Type f passes the size check above but writes nothing to ssmp here.
  if (r.sstp == 'f') return;
  raise_internal(me, "E-Unexpected SSTP", errmes);
}

// Elements of an intertemporal subset must be consecutive in the superset, so one number describes
// the map: superset position = subset position + ssios(ssno). For elst i the offset comes from the
// two starting values in stist; for f and = it comes from looking up element names.
void kgiss(std::string_view caller, std::int32_t iunit, std::int32_t ssno, std::int32_t /*mmnss*/,
           TableArray<std::int32_t>& ssios, std::int32_t /*mmnst*/,
           const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& stist,
           const TableArray<std::int32_t>& elad, std::int32_t mmel,
           const TableArray<std::string>& stel, std::int32_t fstpas, std::string& errmes) {
  constexpr std::string_view me = "KGISS";
  if (!head_record(caller, iunit, me, errmes)) return;
  axsrec::IntertemporalSubsetRecord r;
  axsrec::read_intertemporal_subset(iunit, r, axsrec::ReadReport::plain, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  const bool now = runs_now(r.raveraz, fstpas, me, errmes);
  if (failed(errmes) || !now) return;
  if (!as_subset_line(r.small_name, r.big_name, me, errmes)) return;
  if (r.ssno != ssno) return raise_internal(me, "E-N1 unexpected value", errmes);
  const std::int32_t n = ssz(r.small), m = ssz(r.big);
  if (r.elst == 'i') {
    // Example: a superset starting at 0 with 10 elements and a subset starting at 3 with 4 give k
    // 3, and 3 + 4 fits in 10. With 8 elements the end would be 11, so the last element is
    // reported as outside. A negative k means the subset starts too early. The offset is stored
    // before these tests.
    const std::int32_t k = stist(r.small) - stist(r.big);
    ssios(ssno) = k;
    const char* msg = nullptr;
    if (k < 0)
      msg = R"(\n The first element of '%t' is not in '%t'.)";
    else if (m < k + n)
      msg = R"(\n The last element of '%t' is not in '%t'.)";
    if (msg == nullptr) return;
    ovto2(msg, R"(\x)", trim(r.small_name), trim(r.big_name), 0, 0, errmes);
    if (failed(errmes)) return peret(me);
    return raise_error(me, "E-Not a subset", errmes);
  }
  if (r.elst != 'f' && r.elst != '=')
    return raise_internal(me, "E-Unexpected ELST:" + std::string(1, r.elst), errmes);
  // An empty subset sits at the start of its superset.
  if (n <= 0) {
    ssios(ssno) = 0;
    return;
  }
  // The older release looks up only the first element and takes the offset from it.
  const std::int32_t checked = ovrelease::older_release ? 1 : n;
  std::int32_t prev = 0;
  for (std::int32_t i = 1; i <= checked; ++i) {
    std::int32_t found = 0, pos = 0;
    gicfd(stel(elad(r.small) + i - 1), mmel, set_names(stel), elad(r.big), m, found, pos, errmes);
    if (failed(errmes)) return peret(me);
    // A name that is absent altogether raises an internal error; only names that are present but
    // not consecutive get the explanatory messages further down.
    if (found == 0)
      return raise_internal(me, i == 1 ? "E-Element not found" : "E-Expected element not found",
                            errmes);
    const std::int32_t p = pos - elad(r.big) + 1;
    if (i == 1) {
      // The first element fixes the offset and each later one must sit exactly one place after its
      // predecessor. Positions 4, 5, 6 give offset 3; positions 4, 6 or 5, 4 stop with the message
      // about gaps or order.
      ssios(ssno) = p - 1;
    } else if (p != prev + 1) {
      ovto2(R"(\n Intertemporal set %t is not a subset of intertemporal set %t.)", R"(\x)",
            trim(r.small_name), trim(r.big_name), 0, 0, errmes);
      ovto2(R"( The elements of %t have gaps or do not respect the order of %t.)", R"(\x)",
            trim(r.small_name), trim(r.big_name), 0, 0, errmes);
      if (failed(errmes)) return peret(me);
      ovmanref::manreftt("ovd2.7.2.1", "[See section 7.2.1 of OVD-2.]", errmes);
      if (failed(errmes)) return peret(me);
      return raise_error(me, "E-Not an intertemporal subset", errmes);
    }
    prev = p;
  }
}

// Builds the map of a set difference without looking at names: it marks the superset positions
// taken by the removed set and lists the rest in increasing order. The maps named in the record's
// chain are read from ssmp, so they have to be filled before this runs.
void kgssc(std::string_view caller, std::int32_t iunit, std::int32_t fstpas, std::int32_t /*mmnss*/,
           std::int32_t ssno, const TableArray<std::int32_t>& ssmpst, std::int32_t smallset,
           std::int32_t /*unused1*/, std::int32_t /*unused2*/, std::int32_t /*mmnst*/,
           const TableArray<std::int32_t>& ssz, std::int32_t dssmp, std::string_view dssmpname,
           TableArray<std::int32_t>& ssmp, std::string& errmes) {
  constexpr std::string_view me = "KGSSC";
  if (!head_record(caller, iunit, me, errmes)) return;
  axsrec::SetDifferenceRecord r;
  axsrec::read_set_difference(iunit, r, axsrec::ReadReport::plain, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  // This statement is always treated as flag n, so it never runs on the strength of the
  // second-pass test.
  const bool now = runs_now('n', fstpas, me, errmes);
  if (failed(errmes) || !now) return;
  if (!as_subset_line(r.small_name, r.big_name, me, errmes)) return;
  incpar(ssmpst(ssno) + ssz(smallset) - 1, dssmp, dssmpname, errmes);
  if (failed(errmes)) return peret(me);
  const std::int32_t na = ssz(r.superset), nb = ssz(r.removed);
  // One extra entry lets reached be indexed directly by the 1-based superset position; entry 0
  // stays unused.
  std::vector<char> reached(static_cast<std::size_t>(std::max(0, na)) + 1, 0);
  for (std::int32_t k = 1; k <= nb; ++k) {
    std::int32_t q = k;
    // Each map in the chain takes a position in one set to a position in the next larger one. If
    // the first map sends 2 to 4 and the second sends 4 to 7, element 2 of the removed set marks
    // position 7. An empty chain leaves q equal to k.
    for (std::int32_t t : r.chain) q = ssmp(ssmpst(t) + q - 1);
    // A position outside the superset removes nothing and is passed over without an error.
    if (q >= 1 && q <= na) reached[q] = 1;
  }
  std::int32_t count = 0;
  for (std::int32_t j = 1; j <= na; ++j) {
    if (reached[j]) continue;
    // With 5 superset elements and positions 2 and 4 marked, the map becomes 1, 3, 5. Writing
    // stops at the declared size so that a neighbouring map is not overwritten, while count runs
    // on so that the comparison below sees the true number.
    if (count < ssz(smallset)) ssmp(ssmpst(ssno) + count) = j;
    ++count;
  }
  tsteqi(count, ssz(smallset), "E 1 100", errmes);
  if (failed(errmes)) return peretm(me, errmes);
}
