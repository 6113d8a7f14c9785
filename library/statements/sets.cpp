// SET statements: the size from its source (fixed, a coefficient, a header, intertemporal
// numbering, another set, a product, an expression, a set formula, a ranking), the names placed
// in the element-name pool in set-number order, and the checks that keep every set's names
// distinct and packed.
#include "statements/sets.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/status.h"
#include "statements/set_expression.h"
#include "statements/set_products.h"
#include "tables/aux_records.h"
#include "tables/coefficient_tables.h"
#include "tables/pool_growth.h"
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/storage_copies.h"
#include "utilities/fixed_text.h"
#include "utilities/hashing.h"
#include "utilities/numbers.h"

namespace {

constexpr std::string_view kMe = "KGST";

// Makes sure STEL has at least need positions, growing it through kgincp when MMEL is smaller. The
// count is 64-bit so that callers can add positions and sizes without wrapping; a sum above
// INT32_MAX is refused before it is narrowed. A need at or below MMEL, including zero for an empty
// set at position 1, changes nothing. On false, errmes is already filled and the caller just
// returns.
bool grow_stel(std::int64_t need, std::string& errmes) {
  if (need > INT32_MAX) return raise_internal(kMe, "E 1 101", errmes), false;
  if (need <= dvinc3::MMEL) return true;
  kgincp(static_cast<std::int32_t>(need), dvinc3::MMEL, "MMEL", errmes);
  if (failed(errmes)) return peret(kMe), false;
  return true;
}


// The result is false in all cases, so a check can report and fail in one return statement.
bool refuse(std::string_view field, std::string& errmes) {
  raise_internal(kMe, "E-Unexpected " + std::string(field) + " in set record", errmes);
  return false;
}

// The set and subset numbers a set record's branches go on to use, and the positions of its
// names: a damaged record is stopped before any of them addresses a table.
bool record_numbers_fit(const axsrec::SetRecord& r, std::int32_t numst, const TableArray<std::int32_t>& ssz,
                        const TableArray<std::int32_t>& elad, const TableArray<std::int32_t>& ssmpst,
                        std::string& errmes) {
  // A set number passes only if it lies within numst and within both ssz and elad, so the smallest
  // of the three is the limit.
  const std::int64_t nst = std::min<std::int64_t>({numst, ssz.size(), elad.size()});
  auto set_ok = [&](std::int32_t n) { return n >= 1 && n <= nst; };
  // NUMSS limits subset numbers only when it is positive; otherwise the length of ssmpst alone
  // decides.
  const std::int64_t nss = dvinc5::NUMSS > 0 ? std::min<std::int64_t>(dvinc5::NUMSS, ssmpst.size()) : ssmpst.size();
  auto subset_ok = [&](std::int32_t n) { return n >= 1 && n <= nss; };
  if (!set_ok(r.setno)) return refuse("SETNO", errmes);
  // Which numbers are checked depends on how the record will use them. SETNO2 has two meanings:
  // the second factor of a product is a set number, while for a set formula it is a subset number
  // that indexes ssmpst.
  const bool one = r.setcnd == '=' || r.setcnd == 'p' || r.iscomp || r.elst == '=' || r.elst == 'p' || r.elst == 'F';
  const bool two = r.setcnd == 'p' || r.elst == 'p';
  const bool mapped = r.iscomp || r.elst == 'F';
  if (one && !set_ok(r.setno1)) return refuse("SETNO1", errmes);
  if (two && !set_ok(r.setno2)) return refuse("SETNO2", errmes);
  if (mapped && !subset_ok(r.setno2)) return refuse("SETNO2", errmes);
  // ISIN is a set number only for a ranked set. For an intertemporal set the same field is the
  // fixed part of the first element number, so it must not be range-checked here.
  if ((r.setcnd == 'r' || r.elst == 'R') && !set_ok(r.isin)) return refuse("ISIN", errmes);
  return true;
}

// A set's first name at `ea` and its `n` names inside the positions a 32-bit count reaches.
bool names_fit(std::int64_t ea, std::int64_t n, std::string& errmes) {
  // An empty set passes whatever its position is, since it has no name to address; elad may still
  // be zero then.
  if (n <= 0) return true;
  // The last position is worked out in 64 bits: with ea at 2147483647 and two names it is
  // 2147483648, which is refused instead of wrapping to a negative index.
  if (ea < 1 || ea + n - 1 > INT32_MAX) return refuse("ELAD", errmes);
  return true;
}

// The advice after a name that the strict style refuses.
void illegal_name_advice(std::string& errmes) {
  // The older release names the manual section inside the advice.
  ovto1(R"(\n If you wish to use this element name, add the statement\n   "set elements read style = flexible ;" \n%s)",
        ovrelease::older_release ? " to your Command file (see section 4.6.9 of OVD-2)."
                                 : " to your Command file.",
        0, errmes);
  if (failed(errmes)) return peret(kMe);
  if (!ovrelease::older_release) ovmanref::manreftt("ovd2.4.6.9", "[See section 4.6.9 of OVD-2.]", errmes);
  if (failed(errmes)) return peret(kMe);
  raise_error(kMe, "E-Illegal element name (KALTOR style)", errmes);
}

// Names read from a file: none blank, the strict character rules when asked, no two alike.
void check_read_names(std::int32_t first, std::int32_t size, std::int32_t serkal,
                      std::string& errmes) {
  // Lower case only; capitals are folded to lower case before the lookup below.
  constexpr std::string_view allowed = "abcdefghijklmnopqrstuvwxyz0123456789_@";
  for (std::int32_t k = 1; k <= size; ++k) {
    const std::string name = pad(dvinc3::STEL(first + k - 1), 12);
    const std::size_t len = trim(name).size();
    if (len == 0) {
      ovto1(R"(\n  Element name number %i is all blanks.\n  This is not allowed.)", " ", k,
            errmes);
      if (failed(errmes)) return peret(kMe);
      return raise_error(kMe, "E-One name blank", errmes);
    }
    // With serkal zero the character rules are skipped, but the blank check above and the
    // duplicate check after the loop still apply.
    if (serkal == 0) continue;
    const char c0 = name[0];
    if (!((c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z'))) {
      ovto2(R"(\n Element number %i "%t" does not begin with a letter.)",
            R"(\n  This is normally not allowed.)", trim(name), " ", k, 0, errmes);
      if (failed(errmes)) return peret(kMe);
      return illegal_name_advice(errmes);
    }
    // The first character is known to be a letter by now and the scan stops at len, so a space
    // found here is inside the name and not trailing padding.
    for (std::size_t p = 0; p < len; ++p) {
      const char c = name[p];
      if (c == ' ') {
        ovto2(R"(\n Element number %i "%t" has a space in its name.)",
              R"(\n  Normally characters must be letters, digits, "_" or "@".)", trim(name), " ",
              k, 0, errmes);
        if (failed(errmes)) return peret(kMe);
        return illegal_name_advice(errmes);
      }
      const char lc = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      if (allowed.find(lc) == std::string_view::npos) {
        ovtog('t', 0, R"(\n Element number %i "%t" contains character "%t".)",
              R"(\n  Normally characters must be letters, digits, "_" or "@".)", R"(\x)",
              trim(name), std::string(1, c), " ", k, 0, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return peret(kMe);
        return illegal_name_advice(errmes);
      }
    }
  }
  // The first later name equal to an earlier one, ignoring case.
  std::vector<std::string> names(static_cast<std::size_t>(std::max(0, size)));
  // The duplicate search takes a list of names 12 characters wide, so the names are copied out of
  // the pool. The positions it returns count from 1 within this list, hence first + earlier - 1 to
  // get back to the pool.
  for (std::int32_t k = 0; k < size; ++k) names[k] = pad(dvinc3::STEL(first + k), 12);
  std::int32_t found = 0, earlier = 0, later = 0;
  ovcda("first", size, NamesIn{names, 12}, 1, found, earlier, later, errmes);
  if (failed(errmes)) return peret(kMe);
  if (found == 1) {
    ovtog('t', 0, R"(\n  Element numbers %i and %i are the same '%t' %s.)",
          R"(\n  This is not allowed.)", R"(\x)", trim(dvinc3::STEL(first + earlier - 1)),
          "(ignoring case)", " ", earlier, later, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(kMe);
    raise_error(kMe, "E-Duplicate names", errmes);
  }
}

}  // namespace

// Looks ahead at a set record and hands back its set number and its three coefficient numbers. For
// "kg" it reads a kind record and the set record and steps back over both; for "dv" it reads and
// steps back over one; any other caller is left positioned after the record. The stepping back
// happens only on success, so after an error the unit is not restored.
void kgrsti(std::string_view caller, std::int32_t iunit, std::int32_t& setno, std::int32_t& szcn,
            std::int32_t& iscn, std::int32_t& iecn, std::string& errmes) {
  constexpr std::string_view me = "KGRSTI";
  // The look ahead reports its own failed reads, without the unit's file or the status text.
  if (caller == "kg") {
    axsrec::KindRecord head;
    axsrec::read_kind(iunit, head, axsrec::ReadReport::plain, errmes);
    if (failed(errmes)) return peretm(me, errmes);
    if (head.kind != "st") return raise_internal(me, "E-Expected ST", errmes);
  }
  axsrec::SetRecord rec;
  axsrec::read_set(iunit, rec, axsrec::ReadReport::plain, errmes);
  if (failed(errmes)) return peretm(me, errmes);
  setno = rec.setno;
  szcn = rec.szcn;
  iscn = rec.iscn;
  iecn = rec.iecn;
  const std::int32_t back = caller == "kg" ? 2 : (caller == "dv" ? 1 : 0);
  if (back > 0) {
    ovbsp(iunit, back, errmes);
    if (failed(errmes)) return peret(me);
  }
}

// Carries out one SET record: read it, decide whether it is due in this pass, find the size, place
// the names in the pool, write them, then check the whole pool. The order matters, because
// positions depend on the final size and names depend on the positions. Caller "kg" has
// coefficient and ranking values evaluated here, while other callers have them taken from the
// pools. A record that is not due has still been read, so the unit moves on while the set's size,
// bound, position and names stay as they were.
void kgst(std::string_view caller, std::int32_t axsun, std::int32_t& setno, std::int32_t /*mmnst*/,
          std::int32_t numst, TableArray<std::int32_t>& ssz, TableArray<std::int32_t>& szub,
          TableArray<std::int32_t>& stist, TableArray<std::int32_t>& elad,
          TableArray<std::string>& stnm, TableArray<std::string>& stelst,
          TableArray<std::string>& sttp, std::int32_t mmnfl, const TableArray<std::string, 2>& afn,
          TableArray<std::string, 2>& afs, std::int32_t& lfnord, std::int32_t rdfsno,
          std::int32_t rdun, std::int32_t fstpas, std::int32_t /*mmncs*/,
          const TableArray<std::int32_t>& cspos, const TableArray<std::string>& csraveraz,
          std::int32_t /*mmnvc*/, const TableArray<std::int32_t>& vcwkst, std::int32_t /*dssmp*/,
          TableArray<std::int32_t>& ssmp, std::int32_t /*mmnss*/,
          const TableArray<std::int32_t>& ssmpst, std::int32_t serkal, std::string& errmes) {
  const bool kg = caller == "kg";
  // 1. Reading.
  std::int32_t setno0 = 0, szcn0 = 0, iscn0 = 0, iecn0 = 0;
  if (kg) {
    // The look ahead leaves the unit in front of the kind record, so the reads below start from
    // the same place. Its set number is compared with the second reading further down.
    kgrsti(caller, axsun, setno0, szcn0, iscn0, iecn0, errmes);
    if (failed(errmes)) return peret(kMe);
    axsrec::KindRecord head;
    axsrec::read_kind(axsun, head, errmes);
    if (failed(errmes)) return peretm(kMe, errmes);
    if (head.kind != "st") return raise_internal(kMe, "E-Expected ST", errmes);
  }
  axsrec::SetRecord r;
  axsrec::read_set(axsun, r, errmes);
  if (failed(errmes)) return peretm(kMe, errmes);
  // 2. Consistency.
  if ((r.setcnd != ' ' || r.iscomp) && r.type != 'n' && r.setcnd != '=')
    return raise_internal(kMe, "E-Unexpected ISCOMP/SETCND,TYPE", errmes);
  if (kg) {
    if (r.setno != setno0) return raise_internal(kMe, "E-Unexpected N1", errmes);
  } else {
    setno = r.setno;
  }
  // This has to come before the steps below, which index the set tables with these numbers. The
  // reason is already in errmes, so a bare return is enough.
  if (!record_numbers_fit(r, numst, ssz, elad, ssmpst, errmes)) return;
  setno = r.setno;
  const std::int32_t sn = setno;

  // 3. Values of the size and numbering coefficients.
  const bool prelim_running = PRELIM() != 0;
  const bool psim_second = kgraveraz1_pass2() != 0;
  // Slots 1 to 3 follow ICMEM(1) to ICMEM(3): the size, the addition to the first element number
  // and the addition to the last one. A slot stays zero when nothing fills it.
  std::int32_t icv[4] = {0, 0, 0, 0};
  if (kg) {
    if ((r.raveraz == 'n' && prelim_running) || (r.raveraz == 'y' && psim_second)) {
      dvinc4::allicm("?", 3, errmes);
      if (failed(errmes)) return peret(kMe);
      const std::int32_t cns[3] = {r.szcn, r.iscn, r.iecn};
      for (int k = 0; k < 3; ++k) {
        // A coefficient number of zero or less means the record names no coefficient for this
        // role.
        if (cns[k] <= 0) continue;
        // The one-element view at offset k makes the value land in ICMEM(k + 1), so the three
        // values keep their slots even when one of them is skipped.
        ssctri(cns[k], 0, {}, 1, dvinc4::ICMEM.span().subspan(static_cast<std::size_t>(k), 1),
               errmes);
        if (failed(errmes)) return peret(kMe);
      }
    }
    if (dvinc4::ICMEM.allocated() && dvinc4::ICMEM.size() >= 3)
      for (int k = 1; k <= 3; ++k) icv[k] = dvinc4::ICMEM(k);
  } else {
    // The interpreter's values come straight from the pools.
    const std::int32_t cns[3] = {r.szcn, r.iscn, r.iecn};
    static constexpr std::string_view what[3] = {"E-Unexpected CSWKST(SZCN)",
                                                 "E-Unexpected CSWKST(ISCN)",
                                                 "E-Unexpected CSWKST(IECN)"};
    for (int k = 0; k < 3; ++k) {
      if (cns[k] <= 0) continue;
      const std::int32_t pos = cspos(cns[k]);
      // The same position means different things in the two pools, so csraveraz must choose the
      // pool before the position is checked against its length.
      const bool ordinary = csraveraz(cns[k]) == "n";
      const auto& pool = ordinary ? dvinc4::ICMEM : psimmod2::ICMEMPS;
      if (pos < 1 || pos > pool.size()) return raise_internal(kMe, what[k], errmes);
      icv[k + 1] = pool(pos);
    }
  }

  // 4. Due now?
  const bool positions_assigned = kgprei_pools_placed() != 0;
  // With fstpas zero, an 'n' set is due in the preliminary pass, a 'y' set in the post-simulation
  // second pass, and any other set at once. With fstpas nonzero, sets are due only until the pools
  // are placed, and a 'y' set also needs the second pass. So a 'y' set with fstpas 1 is skipped
  // once the pools are placed, even in the second pass.
  bool due = false;
  if (r.raveraz == 'n')
    due = fstpas == 0 ? prelim_running : !positions_assigned;
  else if (r.raveraz == 'y')
    due = fstpas == 0 ? psim_second : (psim_second && !positions_assigned);
  else
    due = fstpas == 0 ? true : !positions_assigned;
  if (!due) return;
  // Taken before step 6 overwrites ssz(sn): step 10 needs the old value, where -1 marks a set not
  // yet sized.
  const std::int32_t oldsize = ssz(sn);
  // When this is on, the declared maximum no longer limits the size: the "too many names" tests
  // and the size tests of step 13 are skipped.
  const bool has_prelim = kgtpei_prelim_sizes() != 0;

  // 5. Bound and report line.
  if (szub(sn) != r.szub0) {
    ovto2i(R"(SZUB0=%i, SZUB(SETNO)=%i)", R"(\x)", r.szub0, szub(sn), errmes);
    return raise_internal(kMe, "E-SZUB0 problem", errmes);
  }
  ovto1(R"(Set '%t')", trim(r.name), 0, errmes);
  if (failed(errmes)) return peret(kMe);

  // 6. Size.
  std::int64_t first_number = 0;
  // Nothing is done here for an equal set; step 9 copies its size together with the check of the
  // two types.
  if (r.setcnd == '=') {
  } else if (r.setcnd == 'r') {
    ssz(sn) = ssz(r.isin);
  } else if (r.setcnd == 'p') {
    // Multiplied in 64 bits, since two sets of 50000 elements already give 2500000000, more than a
    // 32-bit size can hold.
    const std::int64_t s = static_cast<std::int64_t>(ssz(r.setno1)) * ssz(r.setno2);
    if (s > INT32_MAX) return raise_internal(kMe, "E-SSZ(SETNO) problem", errmes);
    ssz(sn) = static_cast<std::int32_t>(s);
  } else if (r.iscomp) {
    // The n entries of ssmp from start hold one flag for each element of SETNO1 and are turned in
    // place into a packed list of member numbers. Flags 0 1 1 0 1 become 2 3 5 0 0 and the size is
    // 3. Step 11 picks the names by these numbers. The flags are gone afterwards, so running this
    // twice on the same entries gives a wrong size: 2 3 5 0 0 holds no 1 and would count as empty.
    const std::int32_t start = ssmpst(r.setno2), n = ssz(r.setno1);
    if (n > 0 && (start < 1 || std::int64_t{start} + n - 1 > ssmp.size())) return void(refuse("SETNO2", errmes));
    std::vector<std::int32_t> members;
    for (std::int32_t k = 1; k <= n; ++k)
      if (ssmp(start + k - 1) == 1) members.push_back(k);
    for (std::int32_t k = 1; k <= n; ++k)
      ssmp(start + k - 1) = k <= static_cast<std::int32_t>(members.size()) ? members[k - 1] : 0;
    ssz(sn) = static_cast<std::int32_t>(members.size());
    // The count of used ssmp entries grows by the real size when the preliminary sizes apply, and
    // otherwise by the declared maximum. With a maximum of 10 and 3 members it grows by 3 or by
    // 10.
    if ((prelim_running || psim_second) && kgtpsi_prelim() != 0)
      kgtpsi_ssmp_used() += ssz(sn);
    else
      kgtpsi_ssmp_used() += r.szub0;
  } else if (r.type == 'n' && r.szst == 'f') {
    ssz(sn) = r.szub0;
  } else if (r.type == 'n' && r.szst == 'c') {
    if (r.szcn <= 0) return raise_internal(kMe, "E-Unexpected SZCN", errmes);
    // A negative or too large value is not refused here. Step 10 stops a negative size when it
    // places names, and step 13 tests both limits when preliminary sizes are off.
    ssz(sn) = icv[1];
  } else if (r.type == 'n' && r.szst == 'e') {
    // Set in step 7.
  } else if (r.type == 'i' && r.elst == 'f') {
    ssz(sn) = r.szub0;
  } else if (r.type == 'i' && r.elst == 'i') {
    // Each end is a fixed part plus an optional coefficient value. Fixed parts 0 and 2 with a
    // value of 5 for the last end give the numbers 0 to 7, so 8 elements. A last number below the
    // first gives an empty set, not an error.
    first_number = static_cast<std::int64_t>(r.isin) + (r.iscn != 0 ? icv[2] : 0);
    const std::int64_t last = static_cast<std::int64_t>(r.iein) + (r.iecn != 0 ? icv[3] : 0);
    const std::int64_t s = std::max<std::int64_t>(0, last - first_number + 1);
    if (s > INT32_MAX) return raise_internal(kMe, "E-ISTEM too long", errmes);
    // A size declared as fixed must agree exactly with the range just worked out.
    if (r.szst == 'f' && s != r.szub0)
      return raise_internal(kMe, "E-Size and Max size expected equal", errmes);
    ssz(sn) = static_cast<std::int32_t>(s);
  } else {
    ovto2(R"(TYPE="%t", SZST="%t")", R"(\x)", std::string(1, r.type), std::string(1, r.szst), 0, 0,
          errmes);
    if (failed(errmes)) return peret(kMe);
    ovto1(R"(ELST="%t")", std::string(1, r.elst), 0, errmes);
    if (failed(errmes)) return peret(kMe);
    return raise_internal(kMe, "E-Unexpected TYPE, SZST and/or ELST", errmes);
  }

  // 7. Names at a header: how many.
  std::int64_t nfound = 0;
  if (r.type == 'n' && r.elst == 'r') {
    // The opener is called only when the names are in a different logical file from the one lfnord
    // records, so sets read in a row from one file share one opening.
    if (r.elfn != lfnord) {
      if (kgsetio::open_element_file == nullptr)
        return raise_internal(kMe, "E-Hook kgsetio::open_element_file not installed", errmes);
      kgsetio::open_element_file(r.elfn, mmnfl, afn, afs, lfnord, rdfsno, rdun, errmes);
      if (failed(errmes)) return peret(kMe);
    }
    // Only the count is fetched now, because step 10 needs the size to make room before step 11
    // reads the names.
    hahmd1(rdun, r.elhd, nfound, errmes);
    if (failed(errmes)) return peret(kMe);
    // Only such a set takes its size from the header; the others keep the size of step 6, and step
    // 11 compares it with the number of names found.
    if (r.szst == 'e') {
      if (nfound > r.szub0 && !has_prelim) {
        ovtog('t', 0, R"(\n  At header '%s' expected at most %i)", R"( names but found %i.)",
              R"(\x)", r.elhd, " ", " ", r.szub0, static_cast<std::int32_t>(nfound), 0.0f, 0.0f,
              errmes);
        return raise_error(kMe, "E-Too many names", errmes);
      }
      ssz(sn) = static_cast<std::int32_t>(nfound);
    }
  }

  // 8. Set expression.
  if (r.setcnd == 'e') {
    // SETEXPARRAY holds the terms of all sets one after another in set-number order, so the terms
    // of this set start after those of the lower-numbered sets. Term counts of 3, 0 and 5 for sets
    // 1 to 3 put the first term of set 4 at position 9.
    std::int32_t p = 0;
    for (std::int32_t s = 1; s < sn; ++s) p += kgbas1::NTERMSSETEXP(s);
    const std::int32_t nt = kgbas1::NTERMSSETEXP(sn);
    bool special = false;
    // A - B with B's names unknown is sized from the two sizes; the older release sizes every
    // expression with the evaluator.
    if (nt == 3 && !ovrelease::older_release) {
      const std::int32_t t1 = kgbas1::SETEXPARRAY(p + 1), t2 = kgbas1::SETEXPARRAY(p + 2),
                         t3 = kgbas1::SETEXPARRAY(p + 3);
      // Positive terms are set numbers and -6 is the minus. The short cut applies only when the
      // names of B are unknown and those of A are not.
      special = t1 > 0 && t2 == -6 && t3 > 0 && stelst(t3) == "u" && stelst(t1) != "u";
      if (special) {
        if (stelst(sn) != "u") {
          ovto2(R"(BIGSETNO=%i, LITSETNO=%i,)", R"(\n STELST(BIGSETNO)=%t, STELST(LITSETNO)=%t)",
                stelst(t1), stelst(t3), t1, t3, errmes);
          ovto2(R"(STELST(SETNO)=%t, SETNO=%i)", R"(\x)", stelst(sn), " ", sn, 0, errmes);
          return raise_internal(kMe, "E-Expect stelstUnknown", errmes);
        }
        if (sttp(t1) != "n" || sttp(t3) != "n")
          return raise_internal(kMe, "E-Expect Non-Intertemporal sets", errmes);
        // Relies on B being contained in A: sizes 10 and 3 give 7, which is the true count only if
        // all 3 elements of B are among the 10.
        ssz(sn) = ssz(t1) - ssz(t3);
      }
    }
    if (!special) {
      std::int32_t doneok = 0, size = 0;
      std::string errortype;
      // A set whose own names are unknown needs only a size. When names are wanted, step 11 calls
      // the evaluator again after the positions are fixed.
      const std::int32_t justsize = stelst(sn) == "u" ? 1 : 0;
      kgstexp("kg", sn, 0, numst, ssz, elad, stelst, stnm, 0, 0, justsize, {}, doneok,
              errortype, size, errmes);
      if (failed(errmes)) return peret(kMe);
      if (doneok != 1) return raise_internal(kMe, "E-Expect DoneOK true [1]", errmes);
      ssz(sn) = size;
    }
  }

  // 9. Set equality.
  if (r.setcnd == '=') {
    ssz(sn) = ssz(r.setno1);
    // Equal sets may differ in type only as "n" against "i"; the conversion is reported, and for
    // "i" to "n" step 11 may also change the names.
    if (sttp(sn) != sttp(r.setno1)) {
      if (sttp(r.setno1) == "n" && sttp(sn) == "i") {
        ovto(R"(  [Converting non-intertemporal set to intertemporal])", errmes);
      } else if (sttp(r.setno1) == "i" && sttp(sn) == "n") {
        ovto(R"(  [Converting intertemporal set to non-intertemporal])", errmes);
      } else {
        return raise_internal(kMe, "E-Unexpected STTP combination in Set Equality case", errmes);
      }
      if (failed(errmes)) return peret(kMe);
    }
  }
  // The size must be final here, since positions, names and checks below work from this copy.
  const std::int32_t size = ssz(sn);

  // 10. Element positions, during the preliminary pass (or the post-simulation job's second
  // pass for a set not yet sized), kept in set-number order.
  const bool place =
      (prelim_running && kgtpei_prelim_positions() != 0) ||
      (!prelim_running && kgtpei_prelim_positions() != 0 && psim_second && oldsize == -1);
  if (place && std::string_view("ipEF=Rr").find(r.elst) != std::string_view::npos) {
    if (size < 0) return raise_internal(kMe, "E-SSZ(SETNO) problem", errmes);
    std::int32_t j = 0;
    // Finds the next higher-numbered set that already has names in the pool. Its block is where
    // the new names have to go in to keep set-number order.
    for (std::int32_t s = sn + 1; s <= numst; ++s)
      if (stelst(s) == "k" && elad(s) > 0) {
        j = s;
        break;
      }
    const std::int64_t total = static_cast<std::int64_t>(kgtpei_stel_used()) + size;
    if (!grow_stel(total, errmes)) return;
    if (j == 0) {
      // With no later set placed, the new block simply follows the last used position.
      elad(sn) = kgtpei_stel_used() + 1;
    } else {
      elad(sn) = elad(j);
      // The new set takes over the position of set j, and the blocks from j upward move up by
      // size. Going from the highest set down keeps a moved block from overwriting one still to be
      // moved. With set 3 at 5 (2 names) and set 4 at 7 (3 names), a set 2 of size 4 moves set 4
      // to 11 and set 3 to 9, and starts at 5 itself.
      for (std::int32_t s = numst; s >= j; --s) {
        if (!(stelst(s) == "k" && elad(s) > 0)) continue;
        if (std::int64_t{elad(s)} + size + std::max(szub(s), 0) - 1 > dvinc3::MMEL) return void(refuse("ELAD", errmes));
        // The last name moves first, because the old and new places overlap when the shift is
        // smaller than the block. The block length is szub, not ssz.
        for (std::int32_t k = szub(s); k >= 1; --k)
          dvinc3::STEL(elad(s) + size + k - 1) = dvinc3::STEL(elad(s) + k - 1);
        elad(s) += size;
      }
    }
    kgtpei_stel_used() = static_cast<std::int32_t>(total);
  }

  // 11. Element names.
  stist(sn) = 0;
  // Read only now, because step 10 may just have set or changed it.
  const std::int32_t ea = elad(sn);
  if (std::string_view("ir=pFER").find(r.elst) != std::string_view::npos &&
      !names_fit(ea, std::max<std::int64_t>({size, nfound, r.elst == 'R' ? std::int64_t{ssz(r.isin)} + 1 : 0}), errmes))
    return;
  if (r.elst == 'i' && r.type == 'i') {
    // An intertemporal set keeps its first element number here; for other sets the zero set above
    // stands.
    stist(sn) = static_cast<std::int32_t>(first_number);
    std::string stem = trim(r.istem);
    const std::size_t len = stem.size();
    auto pow10 = [](std::size_t e) {
      std::int64_t v = 1;
      for (std::size_t k = 0; k < e; ++k) v *= 10;
      return v;
    };
    // Names have 12 characters and the brackets take two of them, hence the 10. A stem of 4 gets
    // brackets while the size is below 1000000. A stem of 10 with size 50 fails 50 < 1 but passes
    // 50 < 100, so it is written without brackets. The length is compared first in both tests,
    // because an unsigned 10 - len or 12 - len would wrap for a longer stem.
    bool brackets = false;
    if (len <= 10 && size < pow10(10 - len))
      brackets = true;
    else if (!(len <= 12 && size < pow10(12 - len)))
      return raise_internal(kMe, "E-ISTEM too long", errmes);
    // Without preliminary sizes no more names than the declared maximum are written; step 13 then
    // reports the oversized set.
    const std::int32_t count = has_prelim ? size : std::min(size, r.szub0);
    if (!grow_stel(static_cast<std::int64_t>(ea) + size - 1, errmes)) return;
    for (std::int32_t k = 0; k < count; ++k) {
      if (ea + k > dvinc3::MMEL) return raise_internal(kMe, "E 1 101", errmes);
      const std::string num = std::to_string(first_number + k);
      std::string name = brackets ? stem + "[" + num + "]" : stem + num;
      dvinc3::STEL(ea + k) = pad(name, 12);
    }
  } else if (r.elst == 'r' && r.type == 'n') {
    // Room is made for the number found at the header, not for size, because the names are read
    // before the two counts are compared.
    if (!grow_stel(static_cast<std::int64_t>(ea) + nfound - 1, errmes)) return;
    std::int32_t nread = 0, lread = 0;
    std::string longname(70, ' ');
    getcvn(rdun, r.elhd, StrArrayOut{dvinc3::STEL.span(), 12}, dvinc3::MMEL, ea, nread, lread,
           longname, errmes);
    if (failed(errmes)) return peret(kMe);
    for (std::int32_t k = 0; k < nread; ++k)
      dvinc3::STEL(ea + k) = pad(dvinc3::STEL(ea + k), 12);
    if (nread != nfound) return raise_error(kMe, "E 1 642", errmes);
    // Step 7 made this test only for sets sized from the header; here it also covers sets whose
    // size came from elsewhere.
    if (nfound > r.szub0 && !has_prelim) {
      ovtog('t', 0, R"(\n  At header '%s' expected at most %i)", R"( names but found %i.)",
            R"(\x)", r.elhd, " ", " ", r.szub0, static_cast<std::int32_t>(nfound), 0.0f, 0.0f,
            errmes);
      return raise_error(kMe, "E-Too many names", errmes);
    }
    if (r.szst != 'e' && nfound != size) {
      ovtog('t', 0, R"(\n  At header '%s' expected %i)", R"( names but found %i.)", R"(\x)",
            r.elhd, " ", " ", size, static_cast<std::int32_t>(nfound), 0.0f, 0.0f, errmes);
      return raise_error(kMe, "E-Unexpected number of names", errmes);
    }
    // 12. Checks of names read.
    check_read_names(ea, size, serkal, errmes);
    if (failed(errmes)) return;
  } else if (r.elst == 'E') {
    std::int32_t doneok = 0, got = 0;
    std::string errortype;
    if (!grow_stel(static_cast<std::int64_t>(ea) + size - 1, errmes)) return;
    kgstexp("kg", sn, 0, numst, ssz, elad, stelst, stnm, 0, 1, 0, {}, doneok, errortype, got,
            errmes);
    if (failed(errmes)) return peret(kMe);
    // The evaluator ran in step 8 for the size and again here for the names; both runs must agree,
    // or the block reserved in step 10 has the wrong length.
    if (got != size) return raise_internal(kMe, "E-Unexpected ThisSetSize", errmes);
    if (doneok != 1) return raise_internal(kMe, "E-Expect DoneOK true [2]", errmes);
  } else if (r.elst == '=') {
    if (!grow_stel(static_cast<std::int64_t>(ea) + size - 1, errmes)) return;
    // The first source name decides for the whole set, so "t[3]" becomes "t3" throughout. The size
    // test comes first because an empty source set has no first name to look at.
    const bool strip = sttp(sn) == "n" && sttp(r.setno1) == "i" && size > 0 &&
                       dvinc3::STEL(elad(r.setno1)).find('[') != std::string::npos;
    for (std::int32_t k = 0; k < size; ++k) {
      if (ea + k > dvinc3::MMEL) return raise_internal(kMe, "E 1 106", errmes);
      std::string name = pad(dvinc3::STEL(elad(r.setno1) + k), 12);
      if (strip) {
        const auto b = name.find('[');
        if (b != std::string::npos) name.erase(b, 1);
        const auto c = name.find(']');
        if (c != std::string::npos) name.erase(c, 1);
        name = pad(name, 12);
      }
      dvinc3::STEL(ea + k) = name;
    }
  } else if (r.elst == 'p') {
    if (!grow_stel(static_cast<std::int64_t>(ea) + size - 1, errmes)) return;
    std::int32_t done = 0, i = 0, j = 0;
    std::string c1(12, ' '), c2(12, ' ');
    kgelpr(0, dvinc3::MMEL, dvinc3::STEL, stnm(r.setno1), stnm(r.setno2), stnm(sn),
           elad(r.setno1), elad(r.setno2), ea, ssz(r.setno1), ssz(r.setno2), done, c1, c2, i, j,
           errmes);
    if (failed(errmes)) return peret(kMe);
    // Names that cannot be formed are reported through done and not through errmes, with c1, c2, i
    // and j telling which pair of elements failed.
    if (done != 1) {
      ovtog('t', 0, R"( Unable to allocate names for elements of Set product.)",
            R"(\n [Problem occurs with element "%t" (number %i) of first)",
            R"(\n   set, and element "%t" (number %i) of second set.])", trim(c1), trim(c2), " ", i, j,
            0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(kMe);
      return raise_error(kMe, "E-Product not set up", errmes);
    }
  } else if (r.elst == 'F') {
    // The member numbers read below exist only if step 6 packed the ssmp entries, which it does
    // for a set formula.
    if (!r.iscomp) return raise_internal(kMe, "E-Expect SETCND", errmes);
    if (!grow_stel(static_cast<std::int64_t>(ea) + size - 1, errmes)) return;
    const std::int32_t start = ssmpst(r.setno2);
    if (start < 1 || std::int64_t{start} + size - 1 > ssmp.size()) return refuse("SETNO2", errmes), void();
    for (std::int32_t k = 0; k < size; ++k) {
      // A member number counts from 1 within SETNO1: with that set's names starting at 20, member
      // 3 is at position 22. A zero, such as the cleared tail of the list, is refused.
      const std::int32_t m = ssmp(start + k);
      if (m < 1 || m > ssz(r.setno1) || elad(r.setno1) < 1 || std::int64_t{elad(r.setno1)} + m - 1 > dvinc3::MMEL)
        return refuse("SETNO2", errmes), void();
      dvinc3::STEL(ea + k) = dvinc3::STEL(elad(r.setno1) + m - 1);
    }
  } else if (r.elst == 'R') {
    const std::int32_t n = ssz(r.isin);
    // The interpreter's ranking values come straight from the pools: a coefficient's at its
    // position in RCMEM (RCMEMPS for a post-simulation one), a variable's from SIMRES. They are
    // taken aside first, since RCMEM is also where the ranking reads them and may be regrown.
    std::vector<float> pooled;
    if (!kg && r.iein != 0 && n > 0) {
      const float* from = nullptr;
      if (r.iein > 0) {
        // The sign of IEIN tells the source: positive is a coefficient number, negative is a
        // variable number with its sign changed.
        if (r.iein > std::min(cspos.size(), csraveraz.size()))
          return raise_internal(kMe, "E-Unexpected CSWKST(IEIN)", errmes);
        const auto& pool = csraveraz(r.iein) == "n" ? dvinc4::RCMEM : psimmod2::RCMEMPS;
        const std::int64_t at = cspos(r.iein);
        if (!pool.allocated() || at < 1 || at + n - 1 > pool.size())
          return raise_internal(kMe, "E-Unexpected CSWKST(IEIN)", errmes);
        from = &pool(at);
      } else {
        // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart.
        const std::int64_t v = -static_cast<std::int64_t>(r.iein);
        if (v > vcwkst.size()) return raise_internal(kMe, "E-Unexpected VCWKST(IEIN)", errmes);
        const std::int64_t at = vcwkst(static_cast<std::int32_t>(v));
        if (!simres0::SIMRES.allocated() || at < 1 || at + n - 1 > simres0::SIMRES.size())
          return raise_internal(kMe, "E-Unexpected VCWKST(IEIN)", errmes);
        from = &simres0::SIMRES(at);
      }
      pooled.assign(from, from + n);
    }
    // At least one value is requested, so an empty set does not ask for an array of length zero.
    dvinc4::allrcm("?", std::max(1, n), errmes);
    if (failed(errmes)) return peret(kMe);
    if (r.iein == 0) return raise_internal(kMe, "E-Unexpected IEIN value for ranked set", errmes);
    if (!kg) {
      std::copy(pooled.begin(), pooled.end(), dvinc4::RCMEM.span().begin());
    } else if (r.iein > 0) {
      ssctri(r.iein, n, dvinc4::RCMEM.span(), 0, {}, errmes);
    } else {
      kgcuvtv("kg", "vcd", -r.iein, 0, n, dvinc4::RCMEM.span(), 1, 0, {}, 1, errmes);
    }
    if (failed(errmes)) return peret(kMe);
    // For a ranked set ISTEM holds the direction, a single 'd' for down or 'u' for up. Padding
    // guarantees a first character to test even when the field is empty, and an empty field is
    // then refused.
    const std::string dir = pad(r.istem, 6);
    std::int32_t down = 0;
    if (dir[0] == 'd' && trim(dir).size() == 1)
      down = 1;
    else if (!(dir[0] == 'u' && trim(dir).size() == 1))
      return raise_internal(kMe, "E-Unexpected ISTEM value for Set Ranked:" + dir, errmes);
    // One position more than the n ranked names is reserved, matching the extra one allowed for in
    // the position check above.
    if (!grow_stel(static_cast<std::int64_t>(ea) + n, errmes)) return;
    kgstrnk(n, down, elad(r.isin), ea, dvinc3::MMEL, dvinc3::STEL, dvinc4::RCMEM.span(), errmes);
    if (failed(errmes)) return peret(kMe);
  }

  // 13. Final checks.
  if (!has_prelim) {
    if (size > r.szub0) {
      ovto1(R"(\n Error in specifying size of set '%t'.)", trim(r.name), 0, errmes);
      ovto2i(R"( Specified size %i exceeds maximum size %i.)", R"(\x)", size, r.szub0, errmes);
      return raise_error(kMe, "E-Unexpected set size", errmes);
    }
    if (size < 0) {
      ovto1(R"(\n Error in specifying size of set '%t'.)", trim(r.name), 0, errmes);
      ovto(R"( Specified set size is negative.)", errmes);
      return raise_error(kMe, "E-Unexpected set size", errmes);
    }
  }
  // An empty set can be placed one past the last used name, a position that step 10 does not
  // reserve; this keeps elad inside the pool.
  if (elad(sn) > 0 && !grow_stel(elad(sn), errmes)) return;
  ovto1(R"(  [Set has size %i.])", " ", size, errmes);
  if (failed(errmes)) return peret(kMe);
  // The sets with known names must lie in the pool in set-number order without gaps or overlaps.
  // Sizes 3, 0 and 2 must start at 1, 4 and 4, and the next set at 6.
  std::int64_t expect = 1;
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (stelst(s) != "k") continue;
    // A set that has neither a size nor a position takes no room yet, so it is passed over.
    if (ssz(s) < 0 && elad(s) <= 0) continue;
    if (elad(s) != expect) {
      ovtog('t', 0, R"(\n \%\% For set number %i, ELAD is %i but it should be %r.)", R"(\x)",
            R"(\x)", " ", " ", " ", s, elad(s), static_cast<float>(expect), 0.0f, errmes);
      return raise_internal(kMe, "E-ELAD,SSZ,STELST not consistent", errmes);
    }
    // A set that is placed but not yet sized occupies its upper bound, the same length step 10
    // moves.
    expect += ssz(s) >= 0 ? ssz(s) : szub(s);
  }
  // From here on the bound is the real size. Handling the same record again would stop at the
  // SZUB0 comparison in step 5, unless the two are equal or szub is set back first.
  szub(sn) = ssz(sn);
}
