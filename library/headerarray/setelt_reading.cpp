// Reading the set and element information of "RE" arrays, and check-on-read against the model.
#include <climits>
#include <new>

#include "headerarray/ha_internal.h"
#include "messages/runcontrol.h"
#include "utilities/component_lists.h"

using namespace hadetail;

namespace {

// Reads back the set and element records of an "RE" array into a SetEltBlock, and compares that
// block with what a model expects. Reading has two halves that must run in order on the same block
// and file: the first takes the information record and works out how long the element list will
// be, the second reads or skips the element runs that follow. Both go through rdhse, and when
// labels are wanted they use the same walk over the arguments, so that their counts can be held
// against each other. kgcse reads nothing itself and works on a filled block.
constexpr std::string_view kRdhse = "RDHSE";
// Names are held in 40-character fields.
constexpr std::int32_t kMaxNameLen = 40;

// The argument walk shared by the two halves. In mode 'T' nothing is read; in 'B' each new
// known set's run is read into `temp` and copied into the caller's list.
void walk(bool readruns, std::int32_t iunit, const Sizes7& sizes, const HaExtraInfo& extra, SetEltBlock& b,
          std::vector<std::string>* temp, std::string& errmes) {
  const bool v2 = extra.version == 2;
  const std::int32_t n = b.nargs;
  // The number of entries of the element list used so far. It is kept in 64 bits so that a sum of
  // sizes cannot wrap.
  std::int64_t p = 0;
  std::int32_t nknown = 0, ne = 0;
  b.knownsizes.assign(static_cast<std::size_t>(std::max(7, b.maxargs)), 0);
  // Only seven sizes exist, so an argument beyond them counts as size 1.
  auto size_of = [&](int j) { return j <= 7 ? sizes[static_cast<std::size_t>(j - 1)] : 1; };
  std::string buf(4, ' ');
  for (int j = 1; j <= n; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j - 1);
    // Each argument starts as its own representative. In mode 'B' a repeated known set is pointed
    // at its first appearance instead.
    b.samesets[jj] = j;
    const char let = b.letters[jj];
    if (let == 'k') {
      int same = 0;
      for (int i = 1; i < j && !same; ++i)
        if (b.letters[static_cast<std::size_t>(i - 1)] == 'k' &&
            eq_nocase_trim(b.setnames[static_cast<std::size_t>(i - 1)], b.setnames[jj]))
          same = i;
      // A repeated set has no run of its own on the file, so it takes over the first one's
      // position and leaves p and nknown alone. Letters "kek" with one set of 3 elements in both
      // 'k' places take p to 3, then 4, and leave it there.
      if (same) {
        if (readruns) {
          b.samesets[jj] = same;
          b.firstpos[jj] = b.firstpos[static_cast<std::size_t>(same - 1)];
        }
        if (size_of(same) != size_of(j)) return void(damaged(kRdhse, iunit, "E-Size problem (known elements case)", errmes));
        continue;
      }
      // In mode 'T' the size stands in for the run length. In mode 'B' it is replaced by the
      // number of names really read, and the test below then catches a run that does not fit the
      // array.
      std::int64_t got = size_of(j);
      if (readruns) {
        b.firstpos[jj] = static_cast<std::int32_t>(p + 1);
        std::int32_t nread = 0;
        // The run is read after the p entries already in use. Names take eltnamelen characters in
        // version 2 and 12 otherwise, which is why they pass through temp before being padded to
        // the caller's namelen.
        xmrcbd(iunit, b.eltcap, b.eltcapname, StrArrayOut{*temp, v2 ? kMaxNameLen : 12}, static_cast<std::int32_t>(p + 1),
               v2 ? extra.eltnamelen : 12, nread, kBlank4, buf, errmes);
        if (failed(errmes)) return peret(kRdhse, errmes);
        for (std::int64_t i = p; i < p + nread && i < static_cast<std::int64_t>(b.eltlist.size()); ++i)
          b.eltlist[static_cast<std::size_t>(i)] = pad((*temp)[static_cast<std::size_t>(i)], static_cast<std::size_t>(b.namelen));
        b.knownsizes[static_cast<std::size_t>(nknown)] = nread;
        got = nread;
      }
      ++nknown;
      p += got;
      if (got != size_of(j)) return void(damaged(kRdhse, iunit, "E-Size problem (known elements case)", errmes));
    } else if (let == 'e') {
      ++ne;
      ++p;
      if (readruns) {
        // The capacity is tested before the name is stored. p is capped because the call takes a
        // 32-bit number.
        file_incpar(iunit, static_cast<std::int32_t>(std::min<std::int64_t>(p, INT32_MAX)), b.eltcap, b.eltcapname, errmes);
        if (failed(errmes)) return peret(kRdhse, errmes);
        if (ne > b.nelt || p > static_cast<std::int64_t>(b.eltlist.size())) {
          file_tsteqi(iunit, ne, b.nelt, "E 1 170", errmes);
          // The test above compares only ne with nelt. When it was p that ran past the list it may
          // find nothing wrong, so a message is set here to make sure the return counts as a
          // failure.
          if (!failed(errmes)) errmes = "E 1 170";
          return peret(kRdhse, errmes);
        }
        b.eltlist[static_cast<std::size_t>(p - 1)] = pad(b.enames[static_cast<std::size_t>(ne - 1)], static_cast<std::size_t>(b.namelen));
        b.firstpos[jj] = static_cast<std::int32_t>(p);
      }
    } else if (let == 'u') {
      if (readruns) {
        // Known arguments are compared only with earlier known ones, so an unknown one looks both
        // before and after itself for the same set with another size.
        for (int i = 1; i <= n; ++i) {
          if (i == j) continue;
          char li = b.letters[static_cast<std::size_t>(i - 1)];
          if ((li == 'k' || li == 'u') && eq_nocase_trim(b.setnames[static_cast<std::size_t>(i - 1)], b.setnames[jj]) &&
              size_of(i) != size_of(j))
            return void(damaged(kRdhse, iunit, "E-Size problem (Unknown elements case)", errmes));
        }
        // Zero means that no element names are held for this argument, as real positions start at
        // 1.
        b.firstpos[jj] = 0;
      }
    } else {
      return void(damaged(kRdhse, iunit, std::string("E-Unexpected RDELST ") + let, errmes));
    }
  }
  for (std::size_t j = static_cast<std::size_t>(n); j < b.samesets.size(); ++j) b.samesets[j] = 0;
  if (!readruns) {
    // The total is left in the block, where a caller can use it to size the list before mode 'B'.
    b.nnames = static_cast<std::int32_t>(std::min<std::int64_t>(p, INT32_MAX));
    return;
  }
  // The second walk must arrive at the total the first one stored. A difference means that the
  // block or the file does not match the earlier half.
  if (b.nnames != p) return void(damaged(kRdhse, iunit, "E-TPSTEL problem", errmes));
  b.nknown = nknown;
  file_tsteqi(iunit, nknown, b.nruns, "E 1 160", errmes);
  if (!failed(errmes)) file_tsteqi(iunit, ne, b.nelt, "E 1 170", errmes);
  if (failed(errmes)) return peret(kRdhse, errmes);
}

}  // namespace

// Lower case modes are for callers who want no labels: 't' takes just the number of runs and 'b'
// uses it to skip them. Upper case modes keep everything. The modes of a pair are linked by the
// fields of b and by the file position, so 'T' goes with 'B' and 't' with 'b'.
void rdhse(char mode, std::int32_t iunit, const Sizes7& sizes, const HaExtraInfo& extra,
           SetEltBlock& b, std::string& errmes) {
  Rec rec;
  std::string blank;
  if (mode == 't') {
    // ios carries the first failure along: once it is not zero the later reads are passed over and
    // that code is reported.
    int ios = read_rec(iunit, rec);
    if (ios == 0) ios = rec.rd.get_text(blank, 4);
    if (ios == 0) ios = rec.rd.get_i32(b.nruns);
    if (ios != 0) {
      report_read(iunit, ios, errmes);
      return peretm(kRdhse, errmes);
    }
    return;
  }
  if (mode == 'b') {
    if (b.nruns > 0) {
      std::string buf(4, ' ');
      skarb(iunit, b.nruns, kBlank4, buf, errmes);
      if (failed(errmes)) return peret(kRdhse, errmes);
    }
    return;
  }
  if (mode != 'T' && mode != 'B') return raise_internal(kRdhse, "E-Unexpected HMTORD", errmes);
  // The lists are sized by maxargs while up to seven arguments are accepted, so fewer than seven
  // places are refused.
  if (b.maxargs < 7) return raise_internal(kRdhse, "E-DDSET problem", errmes);
  const bool v2 = extra.version == 2;
  const std::size_t d = static_cast<std::size_t>(b.maxargs);
  if (mode == 'T') {
    const std::int32_t clen = v2 ? extra.coefnamelen : 12, slen = v2 ? extra.setnamelen : 12,
                       elen = v2 ? extra.eltnamelen : 12;
    // These lengths come from the file and set how much text is taken from the record, so they are
    // held to the 40 characters of a name field before use.
    if (clen > kMaxNameLen || slen > kMaxNameLen || elen > kMaxNameLen || clen < 0 || slen < 0 || elen < 0)
      return void(damaged(kRdhse, iunit, "E-Name length on file above what this reader holds", errmes));
    // The record is read into local variables first. A record that breaks off halfway therefore
    // leaves the caller's block as it was.
    std::int32_t nruns = 0, ardim = 0, n = 0, eltn = 0, m = 0;
    std::string coef;
    int ios = read_rec(iunit, rec);
    auto& r = rec.rd;
    if (ios == 0) ios = r.get_text(blank, 4);
    if (ios == 0) ios = r.get_i32(nruns);
    if (ios == 0) ios = r.get_i32(ardim);
    if (ios == 0) ios = r.get_i32(n);
    if (ios == 0) ios = r.get_text(coef, static_cast<std::size_t>(clen));
    if (ios == 0) ios = r.get_i32(eltn);
    if (ios != 0) {
      report_read(iunit, ios, errmes);
      return peretm(kRdhse, errmes);
    }
    ovclog(ardim);
    ovclog(eltn);
    // n sizes the lists below and decides how many fields are read, so it is tested before either
    // happens.
    if (n < 0 || n > std::min<std::int32_t>(b.maxargs, 7)) return void(damaged(kRdhse, iunit, "E-ACDIM problem", errmes));
    std::vector<std::string> sn(static_cast<std::size_t>(n));
    std::string lets;
    std::vector<std::int32_t> ints(static_cast<std::size_t>(n), 0);
    for (auto& s : sn)
      if (ios == 0) ios = r.get_text(s, static_cast<std::size_t>(slen));
    if (ios == 0) ios = r.get_text(lets, static_cast<std::size_t>(n));
    for (auto& v : ints)
      if (ios == 0) ios = r.get_i32(v);
    if (ios == 0) ios = r.get_i32(m);
    if (ios != 0) {
      report_read(iunit, ios, errmes);
      return peretm(kRdhse, errmes);
    }
    // The same care for m, the number of single-element names that end the record.
    if (m < 0 || m > std::min<std::int32_t>(b.maxargs, 7)) return void(damaged(kRdhse, iunit, "E-NELTRD problem", errmes));
    std::vector<std::string> en(static_cast<std::size_t>(m));
    for (auto& s : en)
      if (ios == 0) ios = r.get_text(s, static_cast<std::size_t>(elen));
    if (ios != 0) {
      report_read(iunit, ios, errmes);
      return peretm(kRdhse, errmes);
    }
    b.nruns = nruns;
    b.acdmkn = ardim != 0;
    b.nargs = n;
    b.eltnames = eltn != 0;
    b.coefname = pad(coef, static_cast<std::size_t>(b.namelen));
    // The lists get a place for each of the maxargs arguments, with blanks or zeros past n, so
    // nothing from an earlier array remains in them.
    b.setnames.assign(d, std::string(static_cast<std::size_t>(b.namelen), ' '));
    b.letters.assign(d, ' ');
    b.argints.assign(d, 0);
    b.samesets.assign(d, 0);
    b.firstpos.assign(d, 0);
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
      b.setnames[j] = pad(sn[j], static_cast<std::size_t>(b.namelen));
      b.letters[j] = lets[j];
      b.argints[j] = ints[j];
    }
    b.nelt = m;
    // These names stay at 40 characters whatever namelen is, and walk pads them again when it puts
    // them in the element list.
    b.enames.assign(d, std::string(40, ' '));
    for (std::size_t j = 0; j < static_cast<std::size_t>(m); ++j) b.enames[j] = pad(en[j], 40);
    // Without element names there is nothing to place or count, so the walk is left out.
    if (!b.eltnames) return;
    walk(false, iunit, sizes, extra, b, nullptr, errmes);
    if (failed(errmes)) return;
    return;
  }
  // Mode 'B'.
  if (!b.eltnames) {
    // An array without element names may have neither runs nor single-element names on the file.
    file_tsteqi(iunit, 0, b.nruns, "E 1 160", errmes);
    if (!failed(errmes)) file_tsteqi(iunit, 0, b.nelt, "E 1 170", errmes);
    if (failed(errmes)) return peret(kRdhse, errmes);
    return;
  }
  std::vector<std::string> temp;
  try {
    // temp has the width the names are read at, and eltlist the caller's width. A negative
    // capacity is taken as zero, and the first name to be stored then meets the capacity tests.
    temp.assign(static_cast<std::size_t>(std::max(0, b.eltcap)), std::string(v2 ? 40 : 12, ' '));
    b.eltlist.resize(static_cast<std::size_t>(std::max(0, b.eltcap)), std::string(static_cast<std::size_t>(b.namelen), ' '));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(kRdhse, errmes);
  }
  walk(true, iunit, sizes, extra, b, &temp, errmes);
}

// Run this before rdhseb, with the file standing at the information record. Without labels only
// nruns is taken from that record.
void rdhset(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes) {
  blk.sizes = sizes;
  rdhse(labels ? 'T' : 't', iunit, sizes, extra, blk, errmes);
  if (failed(errmes)) return peret("RDHSET", errmes);
}

// Relies on what rdhset left in blk, and on the file still standing just after the information
// record. labels must choose the same case in both calls.
void rdhseb(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes) {
  rdhse(labels ? 'B' : 'b', iunit, sizes, extra, blk, errmes);
  if (failed(errmes)) return peret("RDHSEB", errmes);
}

// Runs both halves with no pause between them, so the capacity in blk must be set beforehand: the
// caller gets no chance to size the list from nnames.
void rdhase(std::int32_t iunit, const Sizes7& sizes, std::int32_t labels,
            const HaExtraInfo& extra, SetEltBlock& blk, std::string& errmes) {
  rdhset(iunit, sizes, labels, extra, blk, errmes);
  if (!failed(errmes)) rdhseb(iunit, sizes, labels, extra, blk, errmes);
  if (failed(errmes)) return peret("RDHASE", errmes);
}

// Compares the file's arguments with the expected ones and sets ok to 1 for a match and 0 for a
// discrepancy. The letters of choices govern sets, elements and the coefficient in that order: 'n'
// turns a check off, 'f' makes it fatal and 'w' gives a warning. A fourth letter 'y' asks for an
// exact comparison of all arguments.
void kgcse(std::string_view choices, std::string_view header, std::string_view expcoef,
           std::int32_t expnargs, std::span<const std::int32_t> expsets,
           std::span<const std::int32_t> exppos, std::int32_t mmnst, std::int32_t numst,
           std::span<const std::string> stnm, std::span<const std::int32_t> ssz,
           std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
           std::span<const std::string> stel, const SetEltBlock& info, const Sizes7& sizes,
           std::int32_t& ok, std::string& errmes) {
  constexpr std::string_view me = "KGCSE";
  ok = 1;
  const std::string ch = pad(choices, 4);
  const char cs = ch[0], ce = ch[1], cc = ch[2];
  const bool exact = ch[3] == 'y';
  // The number of arguments is checked only in an exact comparison, and then as strictly as the
  // sets are.
  const char cn = exact ? cs : 'n';
  auto set_ok = [&](std::int32_t s) {
    return s >= 1 && s <= numst && static_cast<std::size_t>(s) <= stnm.size() && static_cast<std::size_t>(s) <= ssz.size();
  };
  auto model_known = [&](std::int32_t s) { return static_cast<std::size_t>(s) <= stelst.size() && stelst[static_cast<std::size_t>(s - 1)] == 'k'; };
  // Both i and elad count from 1: a set starting at 5 has its third element at 5 + 3 - 1 = 7. A
  // position outside the list gives an empty name.
  auto model_elt = [&](std::int32_t s, std::int64_t i) -> std::string {  // element i of model set s
    if (static_cast<std::size_t>(s) > elad.size()) return "";
    std::int64_t at = std::int64_t{elad[static_cast<std::size_t>(s - 1)]} + i - 1;
    if (at < 1 || at > mmel || at > static_cast<std::int64_t>(stel.size())) return "";
    return pad(stel[static_cast<std::size_t>(at - 1)], 12);
  };
  // have tells the caller whether the position exists, so that a missing element is not mistaken
  // for a blank name.
  auto file_elt = [&](std::int64_t at, bool& have) -> std::string {
    have = at >= 1 && at <= info.nnames && at <= static_cast<std::int64_t>(info.eltlist.size());
    return have ? pad(info.eltlist[static_cast<std::size_t>(at - 1)], 12) : std::string(12, ' ');
  };
  // The status of the messages: the details written before an ending, and the ending's own. A
  // failed write ends the check with that failure.
  std::string e;
  // Both kinds set ok to 0. A fatal one raises an error, while a warning leaves its text in errmes
  // and is counted. If writing the messages failed, that failure is returned instead of either.
  auto ending = [&](bool fatal, std::string_view kind) {
    const std::string k80 = pad(kind, 80);
    ok = 0;
    if (!failed(e)) {
      if (fatal) {
        ovto2("(%t information mismatch reading", " from header '%t')", k80, header, 0, 0, e);
        if (!failed(e)) ovto(" You can turn off check-on-read.", e);
      } else {
        ovto2(R"((\%\%WARNING. %t info mismatch reading)", " from header '%t')", k80, header, 0, 0, e);
      }
    }
    if (!failed(e)) nb_manref("ovd3.4.4", "[See section 4.4 of OVD-3.]", e);
    if (failed(e)) {
      errmes = e;
      return peret(me, errmes);
    }
    if (fatal) return raise_error(me, "E:Check-on-read fatal error", errmes);
    errmes = "W-Check-on-read warning";
    nb_warning_count_add(1);
  };
  // 1. Expected arguments.
  std::vector<int> expl;
  for (int k = 1; k <= expnargs && static_cast<std::size_t>(k) <= expsets.size() && static_cast<std::size_t>(k) <= exppos.size(); ++k) {
    std::int32_t s = expsets[static_cast<std::size_t>(k - 1)];
    if (!set_ok(s)) return raise_internal(me, "E-Unexpected set number", errmes);
    // Unless the check is exact, arguments fixed at an element and sets of size 1 are left out,
    // since they add no real dimension. With sizes 5, 1 and 3 and the last fixed at element 2,
    // only the first is kept.
    if (exact || (exppos[static_cast<std::size_t>(k - 1)] == 0 && ssz[static_cast<std::size_t>(s - 1)] > 1)) expl.push_back(k);
  }
  // 2. File arguments.
  std::vector<int> filel;
  bool silent_end = false;
  for (int j = 1; j <= info.nargs && static_cast<std::size_t>(j) <= info.setnames.size(); ++j) {
    const std::size_t jj = static_cast<std::size_t>(j - 1);
    if (exact) {
      filel.push_back(j);
      continue;
    }
    // The file's side is thinned by the same rule, so that the two lists can be paired by
    // position: fixed elements go here and dimensions of size 1 below.
    if (info.argints[jj] != 0) continue;
    std::int32_t inmodel = 0, at = 0;
    gicfd(info.setnames[jj], mmnst, NamesIn{stnm, 12}, 1, numst, inmodel, at, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!inmodel) {
      // A set unknown to the model ends the check at once when sets are fatal. With 'w' it is only
      // remembered, so that a fatal discrepancy found later still comes first.
      if (cs == 'f') {
        ovto2(R"(\n \%\% Unexpected set "%t" on the file.)", R"(\n   Unexpected since this set is not in the KAL file.)",
              info.setnames[jj], "", 0, 0, e);
        return ending(true, "Set");
      }
      if (cs == 'w') silent_end = true;
    }
    if (j <= 7 && sizes[jj] > 1) filel.push_back(j);
  }
  if (!info.acdmkn) return;
  // Arguments are paired in order, and the pairs stop at the end of the shorter list.
  const std::size_t npair = std::min(expl.size(), filel.size());
  // One pass over the checks: pass 1 reports fatal discrepancies in detail, pass 2 takes the
  // first discrepancy of any check that is on as a warning. Returns true when it ended.
  auto run = [&](int pass) -> bool {
    // Fatal checks all run before any warning is given. With sets on 'w' and the coefficient on
    // 'f', a file wrong in both ends with the fatal coefficient error, although sets are compared
    // first within a pass.
    auto act = [&](char choice) { return pass == 1 ? choice == 'f' : choice != 'n'; };
    auto hit = [&](std::string_view kind) {
      ending(pass == 1, kind);
      return true;
    };
    if (info.eltnames) {
      if (exact && act(cn) && info.nargs != expnargs) {
        if (pass == 1)
          ovto2(R"(\n\%\% Number of arguments on file is %i, expected %i.)", R"(\x)", "", "", info.nargs, expnargs, e);
        return hit("Number of arguments");
      }
      if (cs != 'n' || ce != 'n') {
        for (std::size_t q = 0; q < npair; ++q) {
          const int k = expl[q], j = filel[q];
          const std::size_t jj = static_cast<std::size_t>(j - 1);
          const std::int32_t s = expsets[static_cast<std::size_t>(k - 1)];
          const std::int32_t epos = exppos[static_cast<std::size_t>(k - 1)];
          // Takes the name from the first argument over the same set, or from the argument itself
          // when samesets holds no number.
          const std::int32_t same = info.samesets[jj] >= 1 ? info.samesets[jj] : j;
          const std::string& fset = info.setnames[static_cast<std::size_t>(same - 1)];
          const std::string& mset = stnm[static_cast<std::size_t>(s - 1)];
          const bool setsdiffer = !eq_nocase_trim(mset, fset);
          if (setsdiffer && act(cs)) {
            if (pass == 1) ovto2(R"(\n\%\% Set at argument %i on file is '%t' but)", " expected '%t'.", fset, mset, k, 0, e);
            return hit("Set");
          }
          if (!exact) continue;
          const std::int32_t fint = info.argints[jj];
          // A whole set facing a single element is both a set and an element matter, so either
          // choice is enough to turn this check on.
          const bool se_on = pass == 1 ? (ce == 'f' || cs == 'f') : (ce != 'n' || cs != 'n');
          if (epos > 0 && fint == 0 && model_known(s) && se_on) {
            if (pass == 1)
              ovto2(R"(\n\%\% Found set '%t' at argument %i on file but)", R"(\n  expected element '%t'.)", fset,
                    model_elt(s, epos), k, 0, e);
            return hit("Set/Element");
          }
          if (epos == 0 && fint > 0 && se_on) {
            bool have = false;
            // Finds the element inside its set's part of the file list: a set starting at 4 with
            // fixed element 2 gives position 5. For an unknown set the name may be missing, and a
            // question mark is shown.
            std::string fe = file_elt(std::int64_t{info.firstpos[jj]} + fint - 1, have);
            if (pass == 1)
              ovto2(R"(\n\%\% Found element '%t' at argument %i on file but)", R"(\n  expected set '%t'.)",
                    have ? fe : std::string("?"), mset, k, 0, e);
            return hit("Set/Element");
          }
          // Both sides are fixed at an element of the same set. The names are compared and not the
          // positions, so an element that has moved within the set still matches. One that cannot
          // be found counts as different.
          if (epos > 0 && fint > 0 && !setsdiffer && model_known(s) && info.letters[jj] == 'k' && act(ce)) {
            bool have = false;
            std::string fe = file_elt(std::int64_t{info.firstpos[jj]} + fint - 1, have);
            std::string ee = model_elt(s, epos);
            if (!have || !equal_nocase(fe, ee)) {
              if (pass == 1)
                ovto2(R"(\n\%\% Element at argument %i on file is '%t' but)", R"(\n  expected '%t'.)", fe, ee, k, 0, e);
              return hit("Element");
            }
          }
        }
      }
      if (ce != 'n' && act(ce)) {
        for (std::size_t q = 0; q < npair; ++q) {
          const int k = expl[q], j = filel[q];
          const std::size_t jj = static_cast<std::size_t>(j - 1);
          const std::int32_t s = expsets[static_cast<std::size_t>(k - 1)];
          const std::int32_t same = info.samesets[jj] >= 1 ? info.samesets[jj] : j;
          const std::string& fset = info.setnames[static_cast<std::size_t>(same - 1)];
          if (!eq_nocase_trim(stnm[static_cast<std::size_t>(s - 1)], fset) || !model_known(s) || info.letters[jj] != 'k')
            continue;
          // Here order matters: element i of the model must be element i on the file, ignoring
          // case. The first difference ends the check, so later ones are not listed.
          for (std::int32_t i = 1; i <= ssz[static_cast<std::size_t>(s - 1)]; ++i) {
            bool have = false;
            std::string fe = file_elt(std::int64_t{info.firstpos[jj]} + i - 1, have);
            std::string ee = model_elt(s, i);
            if (have && equal_nocase(fe, ee)) continue;
            if (pass == 1) {
              ovto2(R"(\n\%\% Element number %i in set at argument %i on file)", R"(\n  is '%t' but expected '%t'.)",
                    fe, ee, i, k, e);
              ovto1("(Set is '%t'.)", fset, 0, e);
            }
            return hit("Element");
          }
        }
      }
    }
    // This stands outside the test on eltnames, so the coefficient is compared even when the file
    // holds no element names.
    if (cc != 'n' && act(cc) && !eq_nocase_trim(expcoef, info.coefname)) {
      if (pass == 1) ovto2(R"(\n\%\% Coefficient name on file is '%t' but)", " expected '%t'.", info.coefname, expcoef, 0, 0, e);
      return hit("Coefficient");
    }
    return false;
  };
  // The order decides the outcome: fatal errors, then the remembered unknown set, then warnings.
  // The unknown set gives ok 0 with no message, and no warning is looked for after it.
  if (run(1)) return;
  if (silent_end) {
    ok = 0;
    return;
  }
  if (run(2)) return;
  ok = 1;
}
