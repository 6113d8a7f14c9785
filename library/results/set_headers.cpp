/*
 * Writes the tables that describe sets and subsets to a file under four-character headers, and
 * reads the set tables back. The form "ha" goes through whole-array calls, while "4b" puts a
 * header record in front of blocked records, except that the joined element names and their
 * addresses use the array calls in both. The writers can leave out items marked "y"; totals,
 * addresses and set numbers are then worked out again for the items that stay. Reading has an
 * order: rdsts delivers the set count and sizes that rdste2 needs to place the element names.
 * Failures travel in errmes, which is tested before the next step runs.
 */
#include "results/set_headers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "results/header_records.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace {

std::string long70(std::string_view s) { return pad(s, 70).substr(0, 70); }
// An empty mark reads as a blank, so the mark checks below reject it as an unexpected value
// instead of indexing into an empty string.
char mark_of(std::span<const std::string> v, std::int32_t i) { return v[i].empty() ? ' ' : v[i][0]; }

// Checks the post-simulation marks of n items; tells whether any is "y" and how many are "n".
void check_marks(std::string_view me, std::string_view what, std::int32_t dim, std::int32_t n,
                 std::span<const std::string> marks, bool& anyy, std::int32_t& nn,
                 std::string& errmes) {
  anyy = false;
  nn = 0;
  // dim is the size the caller declares and marks.size() the size really passed; both must cover n
  // before the loop reads marks.
  if (dim < n || marks.size() < static_cast<std::size_t>(n))
    return raise_internal(me, "E-Dim" + std::string(what) + " error", errmes);
  // Marks n, y, n give anyy true and nn 2. Any other character ends the check with an error, so
  // after success an item not marked "n" is known to be marked "y".
  for (std::int32_t i = 0; i < n; ++i) {
    const char c = mark_of(marks, i);
    if (c == 'n') ++nn;
    else if (c == 'y') anyy = true;
    else return raise_internal(me, "E-Unexpected " + std::string(what) + " value:" + std::string(1, c), errmes);
  }
}

// A write of one array in the form asked for, under its header.
struct Out {
  std::string_view me;
  std::int32_t iunit;
  // True sends the array through putiv or putcv; false writes a header record and then blocked
  // records.
  bool ha;
  // Limits obtained from wtblocks, for character and integer records in turn. Out uses them in the
  // blocked form only.
  std::int32_t mmrlch, mmrli;
  // Writes n integers. With record false the blocked form leaves out the header record, which lets
  // several arrays follow one another under a single header.
  void ints(std::string_view head, std::span<const std::int32_t> v, std::int32_t n,
            std::string_view longname, bool record, std::string& errmes) const {
    // An empty list still gets an array dimension of 1, while n goes on unchanged as the count to
    // write.
    const std::int32_t d = std::max(n, 1);
    // Declared outside the test because v may be turned into a view of it; the storage has to live
    // until the write is done.
    std::vector<std::int32_t> one;
    if (v.size() < static_cast<std::size_t>(d)) {
      one.assign(v.begin(), v.end());
      // The missing places are filled with zeros, so a list with no entries becomes one zero word
      // and the dimension d never exceeds the storage behind v.
      one.resize(static_cast<std::size_t>(d), 0);
      v = one;
    }
    if (ha) {
      putiv(iunit, head, v, d, 1, n, 1, long70(longname), errmes);
    } else {
      if (record) put4bhead(iunit, head, errmes);
      if (!failed(errmes)) wr1i1b(iunit, d, v, 1, n, mmrli, ovresults::kLead, errmes);
    }
  }
  // Writes all of v as strings of length len. n is taken before the blank filler is added, so an
  // empty list is written with count 0 but with one element of real storage behind it.
  void strs(std::string_view head, const std::vector<std::string>& v, std::int32_t len,
            std::string_view longname, std::string& errmes) const {
    const auto n = static_cast<std::int32_t>(v.size());
    std::vector<std::string> w = v;
    if (w.empty()) w.emplace_back(static_cast<std::size_t>(len), ' ');
    const auto d = static_cast<std::int32_t>(w.size());
    if (ha) {
      putcv(iunit, head, StrArrayIn{w, len}, d, 1, n, len, long70(longname), errmes);
    } else {
      put4bhead(iunit, head, errmes);
      if (!failed(errmes)) wr1c1b(iunit, d, StrArrayIn{w, len}, 1, n, mmrlch, ovresults::kLead, errmes);
    }
  }
};

}  // namespace

// Gives each item its number among the items that stay, or 0 when it is left out. Marks n, y, n
// give ord 1, 0, 2. wrssmp uses this to renumber the sets that its subsets refer to.
void kgords(std::int32_t dim, std::int32_t n, std::span<const std::string> marks,
            std::span<std::int32_t> ord, std::string& errmes) {
  if (dim < n || marks.size() < static_cast<std::size_t>(n) || ord.size() < static_cast<std::size_t>(n))
    return raise_internal("KGORDS", "E-Array smaller than its dimension", errmes);
  std::int32_t next = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const char c = mark_of(marks, i);
    if (c == 'y') ord[i] = 0;
    else if (c == 'n') ord[i] = ++next;
    else return raise_internal("KGORDS", "E-Unexpected STRAVERAZ: " + std::string(1, c), errmes);
  }
}

// Writes names, sizes and labels of the sets, in that order. rdsts looks for the three headers in
// the same order, so the two routines must be changed together.
void wrsts(std::int32_t iunit, std::string_view wtype, std::int32_t mmnst, std::int32_t numst,
           std::span<const std::string> stnm, std::span<const std::int32_t> ssz,
           std::span<const std::string> stlb, bool psflag, bool leaveout, std::int32_t dimstrav,
           std::span<const std::string> straveraz, std::string& errmes) {
  constexpr std::string_view me = "WRSTS";
  // The form is brought to exactly two characters so that the comparisons with "ha" and "4b" hold
  // whatever length was passed.
  const std::string wt = pad(wtype, 2).substr(0, 2);
  std::int32_t mmrlch = 0, mmrli = 0;
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  if (mmnst < numst || stnm.size() < static_cast<std::size_t>(numst) ||
      ssz.size() < static_cast<std::size_t>(numst) || stlb.size() < static_cast<std::size_t>(numst))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  bool anyy = false;
  std::int32_t nn = numst;
  // Marks are looked at only when both flags are set; otherwise straveraz may be empty, since
  // nothing reads it.
  const bool select = psflag && leaveout;
  if (select) {
    check_marks(me, "STRaveraz", dimstrav, numst, straveraz, anyy, nn, errmes);
    // check_marks has already raised the error under this routine's name, so it is returned
    // without a further peret.
    if (failed(errmes)) return;
  }
  std::vector<std::string> names, labels;
  std::vector<std::int32_t> sizes;
  for (std::int32_t i = 0; i < numst; ++i) {
    // If no mark is "y", all are "n" and every set is written. The three lists grow together, so
    // position i means the same set in each.
    if (select && anyy && mark_of(straveraz, i) != 'n') continue;
    names.push_back(pad(stnm[i], 12).substr(0, 12));
    labels.push_back(pad(stlb[i], 80).substr(0, 80));
    sizes.push_back(ssz[i]);
  }
  // The number of sets copied must agree with the "n" marks counted beforehand.
  if (select && anyy && static_cast<std::int32_t>(names.size()) != nn)
    return raise_internal(me, "E-NumOrdSets problem", errmes);
  const auto n = static_cast<std::int32_t>(names.size());
  const Out out{me, iunit, wt == "ha", mmrlch, mmrli};
  out.strs("STNM", names, 12, "STNAM(NUMST) - names of the sets", errmes);
  // The sizes have a different header in each form, and rdsts looks for the same pair of names.
  if (!failed(errmes)) out.ints(wt == "ha" ? "SSZ " : "STSZ", sizes, n, "SSZ(NUMST) - sizes of the sets", true, errmes);
  if (!failed(errmes)) out.strs("STLB", labels, 80, "STLB(NUMST) - labelling information for the sets", errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Writes which sets have known elements, the element names and, with eladflag, the position where
// each set's names begin. Positions in stel and elad count from 1.
void wrstel(std::int32_t iunit, std::string_view wtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, std::span<const std::string> stelst,
            std::int32_t mmel, std::span<const std::string> stel, bool psflag, bool leaveout,
            std::int32_t dimstrav, std::span<const std::string> straveraz, bool eladflag,
            std::span<const std::int32_t> elad, std::span<const std::int32_t> szub,
            std::string& errmes) {
  constexpr std::string_view me = "WRSTEL";
  const std::string wt = pad(wtype, 2).substr(0, 2);
  std::int32_t mmrlch = 0, mmrli = 0;
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  // A negative count is raised to 0 before the conversion; as an unsigned size it would turn into
  // a huge number and the test would fail.
  const auto has = [](auto sp, std::int64_t n) { return sp.size() >= static_cast<std::size_t>(std::max<std::int64_t>(n, 0)); };
  if (mmnst < numst || !has(ssz, numst) || !has(stelst, numst) || !has(elad, numst) || !has(szub, numst) ||
      !has(stel, mmel))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  bool anyy = false;
  std::int32_t nn = numst;
  const bool select0 = psflag && leaveout;
  if (select0) {
    check_marks(me, "STRaveraz", dimstrav, numst, straveraz, anyy, nn, errmes);
    if (failed(errmes)) return;
  }
  const bool select = select0 && anyy;
  // Without selection this is true for every set and straveraz is not touched.
  const auto kept = [&](std::int32_t i) { return !select || mark_of(straveraz, i) == 'n'; };
  const auto known = [&](std::int32_t i) { return mark_of(stelst, i) == 'k'; };
  const Out out{me, iunit, wt == "ha", mmrlch, mmrli};

  // 1. Which sets have known elements.
  std::vector<std::string> flags;
  for (std::int32_t i = 0; i < numst; ++i)
    if (kept(i)) flags.push_back(pad(stelst[i], 1).substr(0, 1));
  if (select && static_cast<std::int32_t>(flags.size()) != nn) return raise_internal(me, "E-NumOrdSets problem", errmes);
  out.strs("ELST", flags, 1, "STELST(NUMST) - whether sets have known elements (k means known)", errmes);
  if (failed(errmes)) return peret(me, errmes);

  // 2. The names to write, and in the "4b" form one header per set with known elements.
  std::int64_t count = 0, run = 1;
  // count adds up the names due under STEL, from kept sets only. run is the position of the next
  // set's names in stel and moves only in the "4b" form. With known sets of sizes 3 and 2, run
  // goes 1, 4, 6.
  for (std::int32_t j = 1; j <= numst; ++j) {
    const std::int32_t i = j - 1;
    if (known(i) && ssz[i] >= 0) {
      if (kept(i)) count += ssz[i];
      if (wt == "4b") {
        // The header is "E" and three digits, as in E007. Set 1000 would need five characters,
        // which a four-character header cannot hold.
        if (j > 999) {
          ovto1("Unable to write header Eddd for set %i", " ", j, errmes);
          return raise_internal(me, "E - too many sets", errmes);
        }
        char hd[16];
        std::snprintf(hd, sizeof hd, "E%03d", j);
        // run - 1 + size is the last position this set uses, and it must lie inside stel. With run
        // 4 and size 2 that is position 5.
        if (run - 1 + ssz[i] > mmel) return raise_internal(me, "E-Not room for elements of set in STEL", errmes);
        std::vector<std::string> nm;
        for (std::int32_t k = 0; k < ssz[i]; ++k) nm.push_back(pad(stel[run - 1 + k], 12).substr(0, 12));
        out.strs(hd, nm, 12, "", errmes);
        if (failed(errmes)) return peret(me, errmes);
        run += ssz[i];
      }
    } else if (psflag && eladflag && !leaveout && known(i) && ssz[i] < 0 && elad[i] > 0) {
      // A known set with negative size but a valid address counts with its szub value instead.
      // This applies only when nothing is to be left out and the addresses are written too.
      count += szub[i];
    }
  }

  // 4. The names themselves.
  std::vector<std::string> names;
  // Without selection the names are taken as one unbroken stretch from the front of stel, so the
  // addresses in elad stay valid as they are.
  if (!select) {
    if (count > mmel) return raise_internal(me, "E-NumEltToWrite2 problem", errmes);
    for (std::int64_t k = 0; k < count; ++k) names.push_back(pad(stel[k], 12).substr(0, 12));
  } else {
    // With selection the names are gathered set by set through elad, which closes the gaps left by
    // sets that are dropped.
    for (std::int32_t i = 0; i < numst; ++i) {
      if (!kept(i) || !known(i)) continue;
      if (ssz[i] < 0) return raise_internal(me, "E-STSZ should not be negative here", errmes);
      // The sum is formed in 64 bits so that a large address plus a large size cannot overflow
      // before it is compared with mmel.
      if (elad[i] < 1 || std::int64_t{elad[i]} - 1 + ssz[i] > mmel)
        return raise_internal(me, "E-Not room for elements of set in STEL", errmes);
      for (std::int32_t k = 0; k < ssz[i]; ++k) names.push_back(pad(stel[elad[i] - 1 + k], 12).substr(0, 12));
    }
    // The names gathered must match the total counted in the pass over the sets.
    if (static_cast<std::int64_t>(names.size()) != count) return raise_internal(me, "E-NumEltToWrite2 problem", errmes);
  }
  {
    // putcv is called directly because STEL is written as an array in both forms; Out::strs would
    // choose by form. An empty list again gets one blank element and count 0.
    std::vector<std::string> w = names;
    if (w.empty()) w.emplace_back(12, ' ');
    putcv(iunit, "STEL", StrArrayIn{w, 12}, static_cast<std::int32_t>(w.size()), 1,
          static_cast<std::int32_t>(names.size()), 12, long70("STEL array"), errmes);
    if (failed(errmes)) return peret(me, errmes);
  }

  // 5. Where each set's names begin. With selection only the sets whose names were copied
  // advance the address, so that every address points at its own set's names.
  if (!eladflag) return;
  std::vector<std::int32_t> ad;
  if (!select) {
    ad.assign(elad.begin(), elad.begin() + numst);
  } else {
    // Kept sets of sizes 3 and 2 get addresses 1 and 4, the places where the gathering loop put
    // their names. A kept set without known elements gets 0 and does not move the total.
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < numst; ++i) {
      if (!kept(i)) continue;
      if (known(i) && ssz[i] >= 0) {
        ad.push_back(total + 1);
        total += ssz[i];
      } else {
        ad.push_back(0);
      }
    }
    if (static_cast<std::int32_t>(ad.size()) != nn) return raise_internal(me, "E-NumOrdSets3 problem", errmes);
  }
  // The count is taken before the filler word is added, so with no sets the file is told 0
  // entries.
  const auto n = static_cast<std::int32_t>(ad.size());
  if (ad.empty()) ad.push_back(0);
  putiv(iunit, "ELAD", ad, static_cast<std::int32_t>(ad.size()), 1, n, 1, long70("ELAD array"), errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Writes the set types, then for each subset its small set, big set, offset and start position,
// and last the mappings joined end to end.
void wrssmp(std::int32_t iunit, std::string_view wtype, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            std::span<const std::int32_t> ssios, std::span<const std::int32_t> ssmpst,
            std::int32_t mmnst, std::int32_t numst, std::span<const std::string> sttp,
            std::span<const std::int32_t> ssz, std::int32_t dssmp, std::int32_t nssmp,
            std::span<const std::int32_t> ssmp, bool psflag, bool leaveout,
            std::int32_t dimstrav, std::span<const std::string> straveraz,
            std::int32_t dimssrav, std::span<const std::string> ssraveraz, std::string& errmes) {
  constexpr std::string_view me = "WRSSMP";
  const std::string wt = pad(wtype, 2).substr(0, 2);
  std::int32_t mmrlch = 0, mmrli = 0;
  wtblocks(me, wt, mmrlch, mmrli, errmes);
  if (failed(errmes)) return;
  const auto has = [](auto sp, std::int64_t n) { return sp.size() >= static_cast<std::size_t>(std::max<std::int64_t>(n, 0)); };
  if (mmnss < numss || mmnst < numst || nssmp > dssmp || !has(ssltsn, numss) || !has(ssbgsn, numss) ||
      !has(ssios, numss) || !has(ssmpst, numss) || !has(sttp, numst) || !has(ssz, numst) || !has(ssmp, nssmp))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  bool anyy = false, anyyss = false;
  std::int32_t nn = numst, nnss = numss;
  const bool select0 = psflag && leaveout;
  if (select0) {
    // Sets and subsets carry separate marks, each checked against its own count; either kind can
    // have items left out on its own.
    check_marks(me, "STRaveraz", dimstrav, numst, straveraz, anyy, nn, errmes);
    if (!failed(errmes)) check_marks(me, "SSRaveraz", dimssrav, numss, ssraveraz, anyyss, nnss, errmes);
    if (failed(errmes)) return;
  }
  const Out out{me, iunit, wt == "ha", mmrlch, mmrli};
  std::vector<std::string> tp;
  for (std::int32_t i = 0; i < numst; ++i)
    if (!(select0 && anyy) || mark_of(straveraz, i) == 'n') tp.push_back(pad(sttp[i], 1).substr(0, 1));
  out.strs("STTP", tp, 1, "STTP(NUMST) - set types (n=nonintertemporal, i=intertemporal)", errmes);
  if (failed(errmes)) return peret(me, errmes);

  // Full copies serve when nothing is left out. Otherwise they are emptied and built again below.
  std::vector<std::int32_t> sn(ssltsn.begin(), ssltsn.begin() + numss), bn(ssbgsn.begin(), ssbgsn.begin() + numss),
      io(ssios.begin(), ssios.begin() + numss), ms(ssmpst.begin(), ssmpst.begin() + numss),
      mp(ssmp.begin(), ssmp.begin() + nssmp);
  if (select0 && (anyy || anyyss)) {
    std::vector<std::int32_t> ord(static_cast<std::size_t>(std::max(numst, 1)), 0);
    // Set numbers must be changed even if only sets were dropped. If only subsets were dropped,
    // every set is marked "n" and keeps its number.
    kgords(mmnst, numst, straveraz, ord, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // A set number outside 1..numst becomes 0, the same value that a left-out set has.
    const auto ordinal = [&](std::int32_t s) { return s >= 1 && s <= numst ? ord[s - 1] : 0; };
    sn.clear();
    bn.clear();
    io.clear();
    ms.clear();
    mp.clear();
    for (std::int32_t i = 0; i < numss; ++i) {
      if (mark_of(ssraveraz, i) != 'n') continue;
      // With set marks n, y, n, a subset of small set 3 in big set 1 is written as small 2, big 1.
      sn.push_back(ordinal(ssltsn[i]));
      bn.push_back(ordinal(ssbgsn[i]));
      io.push_back(ssios[i]);
      // The start is noted before the mapping is appended. Two mappings of lengths 2 and 3 start
      // at 1 and 3.
      ms.push_back(static_cast<std::int32_t>(mp.size()) + 1);
      const std::int32_t small = ssltsn[i];
      // A mapping has one entry for each element of the small set; a negative size counts as no
      // entries.
      const std::int32_t len = small >= 1 && small <= numst ? std::max(ssz[small - 1], 0) : 0;
      if (ssmpst[i] < 1 || std::int64_t{ssmpst[i]} - 1 + len > nssmp)
        return raise_internal(me, "E-NumOrdSubsets2 problem", errmes);
      for (std::int32_t k = 0; k < len; ++k) mp.push_back(ssmp[ssmpst[i] - 1 + k]);
    }
    if (static_cast<std::int32_t>(sn.size()) != nnss) return raise_internal(me, "E-NumOrdSubsets2 problem", errmes);
  }
  const auto ns = static_cast<std::int32_t>(sn.size());
  const auto nm = static_cast<std::int32_t>(mp.size());
  if (wt == "ha") {
    out.ints("SSLS", sn, ns, "SSLTSN(NUMSS) - Subsets. Small set numbers", true, errmes);
    if (!failed(errmes)) out.ints("SSBS", bn, ns, "SSBGSN(NUMSS) - Subsets. Big set numbers", true, errmes);
    if (!failed(errmes)) out.ints("SSIO", io, ns, "SSIOS(NUMSS) - Subsets. Offsets when sets are intertemporal", true, errmes);
    if (!failed(errmes)) out.ints("SSMS", ms, ns, "SSMPST(NUMSS) - Start position in SSMP of subset mappings", true, errmes);
  } else {
    // One header record covers four integer arrays here. They carry no headers of their own, so
    // only their order tells them apart: small sets, big sets, offsets, starts.
    put4bhead(iunit, "SSI1", errmes);
    if (!failed(errmes)) out.ints("SSI1", sn, ns, "", false, errmes);
    if (!failed(errmes)) out.ints("SSI1", bn, ns, "", false, errmes);
    if (!failed(errmes)) out.ints("SSI1", io, ns, "", false, errmes);
    if (!failed(errmes)) out.ints("SSI1", ms, ns, "", false, errmes);
  }
  if (!failed(errmes)) out.ints("SSMP", mp, nm, "SSMP(NSSMP) - Values of subset mappings - starts at header SSMS", true, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Reads names, sizes and labels. In the "4b" form a missing header is no error: the routine
// returns with found false, and numst and some arrays may already be filled.
void rdsts(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::int32_t dim,
           std::string_view dimname, bool& found, std::int32_t& numst,
           std::span<std::string> stnm, std::span<std::int32_t> ssz,
           std::span<std::string> stlb, std::string& errmes) {
  constexpr std::string_view me = "RDSTS";
  found = false;
  numst = 0;
  const auto d = static_cast<std::size_t>(std::max(dim, 0));
  if (stnm.size() < d || ssz.size() < d || stlb.size() < d)
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  std::string wt = pad(wtype, 2).substr(0, 2);
  // When the caller does not give the form, ovflwt supplies it for this unit.
  if (!wtgiven) {
    ovflwt("rd", iunit, wt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  std::string ln(70, ' ');
  if (wt == "4b") {
    std::string leadbuf(4, ' ');
    std::int32_t f = 0, n2 = 0;
    ps4bfs(iunit, "STNM", f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!f) return;
    r1c1bd(iunit, dim, dimname, StrArrayOut{stnm, 12}, 1, numst, ovresults::kLead, leadbuf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ps4bfs(iunit, "STSZ", f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!f) return;
    r1i1bd(iunit, dim, dimname, ssz, 1, n2, ovresults::kLead, leadbuf, errmes);
    // Sizes must be as many as the names read before; otherwise sizes would be matched to the
    // wrong sets.
    if (!failed(errmes)) tsteqi(n2, numst, "E 1 110", errmes);
    if (failed(errmes)) return peret(me, errmes);
    ps4bfs(iunit, "STLB", f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!f) return;
    r1c1bd(iunit, dim, dimname, StrArrayOut{stlb, 80}, 1, n2, ovresults::kLead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(n2, numst, "E 1 120", errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else {
    std::int32_t l = 0, n2 = 0;
    getcvn(iunit, "STNM", StrArrayOut{stnm, 12}, dim, 1, numst, l, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The string length found on the file must be the 12 characters that the names are held in.
    if (l != 12) return raise_internal(me, "E-NCRead/LLST problem", errmes);
    getimc(iunit, "SSZ ", ssz, dim, 1, numst, 1, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    getcvn(iunit, "STLB", StrArrayOut{stlb, 80}, dim, 1, n2, l, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (l != 80) return raise_internal(me, "E-NCRead/LLABEL problem", errmes);
  }
  found = true;
}

// Reads the element names and their addresses. In the "4b" form numst must already hold the set
// count and is compared with the file; in the other form it is set from the file. ssz must hold
// the sizes in either case.
void rdste2(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::int32_t dim,
            std::string_view dimname, std::int32_t& numst, std::span<const std::int32_t> ssz,
            std::span<std::int32_t> elad, bool& eladfound, bool& success,
            std::span<std::string> stelst, std::int32_t mmel, std::string_view mmelname,
            std::span<std::string> stel, std::int32_t& nelt, std::string& errmes) {
  constexpr std::string_view me = "RDSTE2";
  success = eladfound = false;
  nelt = 0;
  const auto d = static_cast<std::size_t>(std::max(dim, 0));
  if (elad.size() < d || stelst.size() < d || stel.size() < static_cast<std::size_t>(std::max(mmel, 0)))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  std::string wt = pad(wtype, 2).substr(0, 2);
  if (!wtgiven) {
    ovflwt("rd", iunit, wt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  std::string ln(70, ' '), leadbuf(4, ' ');
  std::int32_t f = 0;
  if (wt == "4b") {
    ps4bfs(iunit, "ELST", f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!f) return;
    std::int32_t n = 0;
    r1c1bd(iunit, dim, dimname, StrArrayOut{stelst, 1}, 1, n, ovresults::kLead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(n, numst, "E 1 110", errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else {
    std::int32_t l = 0;
    getcvn(iunit, "ELST", StrArrayOut{stelst, 1}, dim, 1, numst, l, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (l != 1) return raise_internal(me, "E-NCRead problem", errmes);
  }
  // numst may just have come from the file, so it is tested before it is used to index ssz and the
  // other tables.
  if (numst > dim || ssz.size() < static_cast<std::size_t>(std::max(numst, 0)))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  const auto known = [&](std::int32_t i) { return !stelst[i].empty() && stelst[i][0] == 'k'; };
  ps4bfs(iunit, "ELAD", f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (f) {
    std::int32_t rows = 0, cols = 0;
    getivn(iunit, "ELAD", elad, dim, 1, rows, cols, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    eladfound = true;
  } else {
    // Without ELAD the addresses follow from the sizes, with names stored in set order. Marks k,
    // u, k with sizes 3, 5, 2 give 1, 0, 4; the set marked "u" takes no room.
    std::int32_t run = 1;
    for (std::int32_t i = 0; i < numst; ++i) {
      if (ssz[i] < 0) return ovuserfiles::damaged(me, iunit, "E-Expect STSZ at least zero", errmes);
      const char c = stelst[i].empty() ? ' ' : stelst[i][0];
      if (c == 'k') {
        elad[i] = run;
        run += ssz[i];
      } else if (c == 'u') {
        elad[i] = 0;
      } else {
        return ovuserfiles::damaged(me, iunit, "E-Unexpected STELST:" + std::string(1, c), errmes);
      }
    }
  }
  // f still holds the result of the search for ELAD, so it is set again. Only the "4b" form may
  // lack STEL and go on to the headers per set.
  f = 1;
  if (wt == "4b") {
    ps4bfs(iunit, "STEL", f, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (f) {
    std::int64_t total = 0;
    hahmd1(iunit, "STEL", total, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const auto found = static_cast<std::int32_t>(total);
    std::int64_t expect = 0;
    for (std::int32_t i = 0; i < numst; ++i)
      if (known(i) && ssz[i] >= 0) expect += ssz[i];
    std::string e;
    // More names than the sizes call for are accepted; fewer are not.
    if (found < expect) {
      ovto2("NEltExpect=%i, NEltFound=%i", R"(\x)", " ", " ", static_cast<std::int32_t>(expect), found, e);
      return ovuserfiles::damaged(me, iunit, "E-NEltExpect too large", errmes);
    }
    if (found > mmel) {
      ovto2("MMEL=%i, NEltFound=%i", R"(\x)", " ", " ", mmel, found, e);
      return ovuserfiles::damaged(me, iunit, "E-MMEL not large enough", errmes);
    }
    if (found > 0) getcvc(iunit, "STEL", StrArrayOut{stel, 12}, mmel, 1, found, 12, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    nelt = found;
    // Only addresses read from the file need this test. Those built from the sizes end at the
    // expected total, which is already known not to exceed found.
    if (eladfound)
      for (std::int32_t i = 0; i < numst; ++i)
        if (known(i) && ssz[i] >= 0 && elad[i] > 0 && std::int64_t{elad[i]} + ssz[i] - 1 > found) {
          ovto1("Set number %i", " ", i + 1, e);
          return ovuserfiles::damaged(me, iunit, "E-Not room for elements of set in STEL", errmes);
        }
    success = true;
    return;
  }
  // Without STEL each known set has its own header, numbered by its place among the sets, and its
  // names go into stel from elad(i).
  for (std::int32_t i = 0; i < numst; ++i) {
    if (!known(i) || ssz[i] < 0) continue;
    if (i + 1 > 999) {
      std::string e;
      ovto1("Unable to write header Eddd for set %i", " ", i + 1, e);
      return raise_internal(me, "E - too many sets", errmes);
    }
    char hd[16];
    std::snprintf(hd, sizeof hd, "E%03d", i + 1);
    ps4bfs(iunit, hd, f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // A missing set header ends the read without an error. success stays false, while stel and
    // nelt keep what earlier sets delivered.
    if (!f) return;
    // The last position this set fills is checked against mmel before the read; address 4 with
    // size 2 needs 5 places.
    incpar(elad[i] + ssz[i] - 1, mmel, mmelname, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t n = 0;
    r1c1bd(iunit, mmel, mmelname, StrArrayOut{stel, 12}, elad[i], n, ovresults::kLead, leadbuf, errmes);
    // The record must hold exactly as many names as the set's size, or the next set's stretch in
    // stel could be overlapped or left with a gap.
    if (!failed(errmes)) tsteqi(n, ssz[i], "E 1 210", errmes);
    if (failed(errmes)) return peret(me, errmes);
    nelt += ssz[i];
  }
  success = true;
}
