// Pivot reuse between the steps of a simulation: the step's LHS against the pattern stored with
// the pivots on the pivot work file.
#include "solve/pivot_reuse.h"

#include <algorithm>
#include <new>
#include <vector>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "headerarray/counted_runs.h"
#include "headerarray/finding.h"
#include "messages/clock.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/record_io.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "platform/fileio.h"
#include "solve/column_order.h"
#include "solve/analyse_call.h"
#include "manual/manref.h"
#include "messages/lines.h"
#include "solve/debug_modes.h"
#include "solve/lhs_store.h"
#include "solve/pivot_modify.h"
#include "solve/step_equations.h"
#include "solve/whole_submatrix.h"
#include "solve/step_records.h"
#include "sparse/keep_layout.h"
#include "sparse/mc20.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

// The four-character record lead, given both to the writes of the LHS pattern in kgsim3 and to the
// reads of it in kgsim3pr.
constexpr std::string_view lead = "    ";

bool rewind_unit(std::int32_t unit, std::string& errmes) {
  ovrew(unit, errmes);
  return !failed(errmes);
}

// The rewind comes first, so the search for the named header starts at the beginning of the file
// wherever the unit stood. On success the unit is ready to read or write what follows that header;
// on false, errmes holds the reason.
bool position_after(std::int32_t unit, std::string_view name, std::string& errmes) {
  if (!rewind_unit(unit, errmes)) return false;
  std::string buffer(4, ' ');
  posfil(unit, name, buffer, errmes);
  return !failed(errmes);
}

// Every entry of column j gets j, from the column pointers.
std::string block_of(std::string_view name, std::size_t width) {
  // The element part is cut off at the first bracket, so an entry called x(c3) gives x. A name
  // with no bracket is kept whole, because find then returns npos. The width limit is applied
  // after the cut.
  name = name.substr(0, name.find('('));
  return trim(name.substr(0, std::min(name.size(), width)));
}

// A new entry named for the traces (rows and columns exchanged for the transposed LHS), and the
// condensed-variable and equation numbers of the submatrix that holds it.
void name_entry(std::int32_t row, std::int32_t col, std::int32_t transpose, std::string& var, std::string& eq,
                std::int32_t& varno, std::int32_t& eqno, std::string& errmes) {
  constexpr std::string_view me = "KGSIM3";
  // The LHS may be held transposed, in which case the row of the entry is the column of the real
  // system. The two are exchanged here so that var and eq come out the right way round in both
  // cases.
  lhs_entry_names(transpose != 0 ? col : row, transpose != 0 ? row : col, var, eq, errmes);
  if (failed(errmes)) return peret(me);
  const std::string v = block_of(var, 15), q = block_of(eq, 20);
  varno = eqno = 0;
  // Linear search that stops at the first match, since varno leaves 0 then. 0 therefore means "not
  // found" after the loop, which is an internal error because the entry's name came from the same
  // model tables.
  for (std::int64_t i = 1; i <= dvinc1::CVCNAM.size() && varno == 0; ++i)
    if (trim(dvinc1::CVCNAM(i)) == v) varno = static_cast<std::int32_t>(i);
  if (varno == 0) return raise_internal(me, "E-Unknown CVC variable", errmes);
  for (std::int64_t i = 1; i <= dvinc1::EQNAM.size() && eqno == 0; ++i)
    if (trim(dvinc1::EQNAM(i)) == q) eqno = static_cast<std::int32_t>(i);
  if (eqno == 0) return raise_internal(me, "E-Unknown equation block", errmes);
}

}  // namespace

// Places permuted position (p, q) relative to the diagonal blocks, using the table kgsim3pr built
// in IWW. Row p's block spans columns first to last: q before first is "below", q within is "in",
// q past last is "above". With blocks of order 2 and 3, row 4 has first 3 and last 5, so q = 2 is
// below and q = 5 is in; row 1 with q = 3 is above. Block and order stay -1 unless the answer is
// "in".
void kgsim3pm2(std::int32_t p, std::int32_t q, std::int32_t n, std::int32_t s,
               std::string& posstr, std::int32_t& block, std::int32_t& order) {
  auto& IWW = dvinc5::IWW;
  block = order = -1;
  // The first column is stored negated for a triangular block, hence the absolute value.
  if (q < std::abs(IWW(s + p))) {
    posstr = "below";
  } else if (q <= IWW(s + n + p)) {
    posstr = "in";
    block = IWW(s + 2 * n + p);
    order = IWW(s + 3 * n + p);
  } else {
    posstr = "above";
  }
}

// Classifies one new entry and adds it to the counters that kgsim3m later turns into shifts. The
// row is an original LHS row, while q is already a permuted column. Each new entry must pass
// through here exactly once, or the shifts will not agree with the number of entries to be placed.
void kgsim3pm1(std::int32_t row, std::int32_t q, std::int32_t n, std::int32_t s,
               std::string& posstr, std::int32_t& numabove, std::int32_t& numin,
               std::int32_t& numbelow, std::span<std::int32_t> newpercol,
               std::span<std::int32_t> newinperpcol, std::span<std::int32_t> newaboveperpcol,
               std::int32_t /*nblk*/, std::span<std::int32_t> newperblock, std::string& errmes) {
  auto& KEEP = dvinc5::IKEEP1;
  auto at = [](std::span<std::int32_t> v, std::int32_t i) -> std::int32_t& {
    return v[static_cast<std::size_t>(i - 1)];
  };
  const std::int32_t p = KEEP(row);
  // This counter goes by original column, as the stored LHS does, so q is mapped back through the
  // column permutation. The "in" and "above" counters go by permuted column, the order of the
  // factorisation's row list.
  ++at(newpercol, KEEP(ma48keep::KeepLayout(n, n).colperm() + q));
  std::int32_t block = 0, order = 0;
  kgsim3pm2(p, q, n, s, posstr, block, order);
  if (posstr == "below") {
    ++numbelow;
  } else if (posstr == "above") {
    ++numabove;
    ++at(newaboveperpcol, q);
  } else if (posstr == "in") {
    ++numin;
    ++at(newinperpcol, q);
    ++at(newperblock, block);
  } else {
    return raise_internal("KGSIM3PM1", "E-Unexpected PosString: " + posstr, errmes);
  }
  // Debug option 147: trace every new entry.
  if (kgdebg::DEBG(147) != 0) {
    ovto2(" This entry would be in row %i and col %i of permuted matrix.", R"(\x)", " ", " ", p, q, errmes);
    if (failed(errmes)) return peret("KGSIM3PM1");
    std::string where = posstr;
    if (posstr == "in") {
      where = p == q ? "in (on " : (p < q ? "in (above " : "in (below ");
      where += dvinc5::IWW(s + p) < 0 ? "diag in triangular)" : "diagonal)";
    }
    ovto1(" This entry would be %t diagonal blocks in permuted matrix.", where, 0, errmes);
    if (failed(errmes)) return peret("KGSIM3PM1");
    if (posstr == "in") ovto2(" This is diagonal block number %i, of size %i.", R"(\x)", " ", " ", block, order, errmes);
    if (failed(errmes)) return peret("KGSIM3PM1");
  }
}

// Prepares the comparison: the step's LHS moves up behind room for the stored pattern, the stored
// rows and pointers are read into positions 1 to ne with zero values, and, if entries may be added
// or pivots modified, IKEEP1 is read and the block table built. A gotostr of "6499" means reuse is
// given up with the LHS untouched; blanks mean carry on.
void kgsim3pr(std::int32_t trymodify, std::int32_t addnew, std::int32_t cpurep,
              std::int32_t& allold, std::int32_t& lhsnz, std::int32_t& ran, std::int32_t& lhsnzin,
              std::int32_t /*lhsnzpivot*/, std::int32_t n, std::int32_t unit, std::int32_t ne,
              std::string_view lhsath, std::string_view pivath, std::int32_t& ikeep1read,
              std::int32_t& nblk, std::int32_t& keeplen, std::int32_t& iptrl, std::int32_t& iptru,
              std::int32_t& iptrd, std::int32_t& iptro, std::int32_t& nblock,
              std::int32_t& mblock, std::int32_t& s, std::string& gotostr, std::string& errmes) {
  constexpr std::string_view me = "KGSIM3PR";
  using namespace kgmnz;
  auto& COLPTR = dvinc5::COLPTR;
  auto& IWW = dvinc5::IWW;
  gotostr = "    ";
  allold = 1;
  ran = 1;
  lhsnzin = lhsnz;
  write_lhs_dump(lhsnz, n, errmes);
  if (failed(errmes)) return;
  // The shift writes all three arrays, so the room is the shortest of them.
  if (static_cast<std::int64_t>(MINMMNZ) < static_cast<std::int64_t>(lhsnz) + ne) {
    ovto("(Unable to reuse pivots - MMNZ too small)", errmes);
    if (failed(errmes)) return peret(me);
    gotostr = "6499";
    return;
  }
  // Runs from the top down because the two ranges may overlap. With ne = 3 and lhsnz = 5, going
  // upwards would overwrite entry 4 with entry 1 before entry 4 had been moved.
  for (std::int32_t i = lhsnz; i >= 1; --i) {
    EQCOEF(i + ne) = EQCOEF(i);
    EQROW(i + ne) = EQROW(i);
    EQCOL(i + ne) = EQCOL(i);
  }
  // The step's column pointers must be saved before the stored ones are read over COLPTR. They
  // still count from the unshifted position, so their users add ne. kgsim3cl copies them back when
  // reuse fails.
  for (std::int32_t j = 1; j <= n; ++j) IWW(j) = COLPTR(j);
  IWW(n + 1) = lhsnz + 1;
  // The rows come first and the column pointers second, the order in which kgsim3 writes them. The
  // counts read are checked against ne and n, so a pattern of another size stops the run instead
  // of being compared.
  if (!position_after(unit, lhsath, errmes)) return peret(me);
  std::string leadbuf(4, ' ');
  std::int32_t ntot = 0;
  rd1i1b(unit, ne, EQROW.storage(), 1, ntot, lead, leadbuf, errmes);
  if (!failed(errmes)) tsteqi(ntot, ne, "E 1 642", errmes);
  if (failed(errmes)) return peret(me);
  rd1i1b(unit, n, COLPTR.span(), 1, ntot, lead, leadbuf, errmes);
  if (!failed(errmes)) tsteqi(ntot, n, "E 1 643", errmes);
  if (failed(errmes)) return peret(me);
  // Only n pointers are on the file; the closing one follows from the number of entries.
  COLPTR(n + 1) = ne + 1;
  // A stored position that the step does not fill must count as an explicit zero, because the
  // stored pivots expect the whole stored pattern.
  for (std::int32_t k = 1; k <= ne; ++k) EQCOEF(k) = 0.0f;
  // Plain reuse needs only the pattern comparison, so IKEEP1 and the block table are left unset
  // here. Code that uses the permutations or blocks must first check that one of these two flags
  // was on.
  if (trymodify == 0 && addnew == 0) return;
  if (ikeep1read != 0) return raise_internal(me, "E-IKEEP1Read should never be true here", errmes);
  std::int32_t irn = 0;
  kgsim5a(unit, n, ne, cpurep, pivath, 1, keeplen, nblk, irn, dvinc5::IKEEP1.span(), errmes);
  if (failed(errmes)) return peret(me);
  ikeep1read = 1;
  auto& KEEP = dvinc5::IKEEP1;
  const ma48keep::KeepLayout L(n, n);
  // Inverts the column permutation: IWW(n+1+j) is the permuted place of original column j. IWW now
  // holds the saved pointers in 1 to n+1, this inverse in n+2 to 2n+1, and the four block vectors
  // of n words each from s+1 onwards, 6n+1 words in all.
  for (std::int32_t p = 1; p <= n; ++p) IWW(n + 1 + KEEP(L.colperm() + p)) = p;
  iptrl = static_cast<std::int32_t>(L.iptrl());
  iptru = static_cast<std::int32_t>(L.iptru());
  iptrd = static_cast<std::int32_t>(L.iptrd());
  iptro = static_cast<std::int32_t>(L.iptro());
  nblock = static_cast<std::int32_t>(L.nblock());
  mblock = static_cast<std::int32_t>(L.mblock());
  s = 2 * n + 1;
  std::int32_t before = 0;
  // Spreads the block data over the rows so that kgsim3pm2 needs no search. For orders 2 and 3
  // with the second block triangular, rows 1 and 2 get first 1, last 2, and rows 3 to 5 get first
  // -3, last 5, block 2, order 3. A negative MBLOCK word is what marks a block as triangular.
  for (std::int32_t b = 1; b <= nblk; ++b) {
    const std::int32_t order = KEEP(nblock + 3 * b), last = before + order;
    if (order > 0) {
      const std::int32_t first = KEEP(mblock + 3 * b) < 0 ? -(before + 1) : before + 1;
      for (std::int32_t r = before + 1; r <= last; ++r) {
        IWW(s + r) = first;
        IWW(s + n + r) = last;
        IWW(s + 2 * n + r) = b;
        IWW(s + 3 * n + r) = order;
      }
    }
    before = last;
  }
  // The orders of the blocks must add up to n; otherwise some rows would have no block data and
  // kgsim3pm2 would classify by leftover words.
  if (before != n) return raise_internal(me, "E-ColsBefore problem", errmes);
}

// Decides what happens once the scan in kgsim3 has met new entries. It either has kgsim3m fit them
// into the stored pivots ("6600"), or merges them with the stored pattern for a fresh analyse, or
// puts the step's own LHS back (both "6499"). The last two leave COLPTR and lhsnz describing the
// LHS to be analysed.
void kgsim3cl(std::int32_t n, std::int32_t& lhsnz, std::int32_t& lhsnzpivot, std::int32_t numnew,
              std::int32_t /*kmstsl*/, std::int32_t /*kstepa*/, std::int32_t s, std::int32_t iptro,
              std::int32_t iptrd, std::int32_t unit, std::int32_t /*nblock*/, std::int32_t mblock,
              std::int32_t nblk, std::span<std::int32_t> newperblock, std::int32_t keepadding,
              std::int32_t cpurep, std::string_view pivath, std::int32_t keeplen, std::int32_t lhsnzin,
              std::int32_t addnew, std::int32_t maxnewsubmat, std::int32_t numnewsubmat,
              std::span<std::int32_t> varlist, std::span<std::int32_t> eqlist, std::int32_t addwhole,
              std::int32_t& storedsubmatok, std::int32_t ludecomposetranspose, std::int32_t storednewok,
              std::int32_t maymodify, std::int32_t triangularrefused, std::int32_t newaboveonly,
              std::int32_t trymodify, std::int32_t islast, std::int32_t& modifypivotinfo,
              std::int32_t& nonewindiagblocks, std::int32_t numabove, std::int32_t numin,
              std::int32_t numbelow, std::int32_t maxeqcoefpos, std::int32_t /*lhsnzpivotin*/,
              std::int32_t basecoef, std::int32_t baserow, std::int32_t basecol,
              std::span<std::int32_t> newpercol, std::span<std::int32_t> inshift,
              std::span<std::int32_t> offshift, std::span<std::int32_t> wherenewincol,
              std::span<std::int32_t> wherenewinoffdiagcol, std::span<std::int32_t> wherenewindiagcol,
              std::span<std::int32_t> newinperpcol, std::span<std::int32_t> newaboveperpcol,
              std::int32_t& mapoffset, std::string& gotostr, std::string& errmes) {
  constexpr std::string_view me = "KGSIM3CL";
  using kgdebg::DEBG;
  using namespace kgmnz;
  auto& COLPTR = dvinc5::COLPTR;
  auto& IWW = dvinc5::IWW;
  gotostr = "    ";
  if (trymodify != 0) {
    // While modification is still possible the scan stops only at the last entry, so anything else
    // means that the counts below are incomplete.
    if (islast == 0) return raise_internal(me, "E-Expect IsLastLHSEntry to be true", errmes);
    ovto1(R"(Are %i "new" entries %t the diagonal blocks.)", "above", numabove, errmes);
    if (failed(errmes)) return peret(me);
    ovto1(R"(Are %i "new" entries %t the diagonal blocks.)", "in", numin, errmes);
    if (failed(errmes)) return peret(me);
    ovto1(R"(Are %i "new" entries %t the diagonal blocks.)", "below", numbelow, errmes);
    if (failed(errmes)) return peret(me);
    // Debug option 153: report the new entries of each diagonal block.
    if (numin >= 1 && DEBG(153) != 0) {
      std::int32_t nontri = 0, size = 0;
      for (std::int32_t b = 1; b <= nblk; ++b) {
        const std::int32_t found = newperblock[static_cast<std::size_t>(b - 1)];
        if (found <= 0) continue;
        const bool tri = dvinc5::IKEEP1(mblock + 3 * b) < 0;
        const std::int32_t order = dvinc5::IKEEP1(ma48keep::KeepLayout(n, n).nblock() + 3 * b);
        ovtog('t', 0, R"([Found %i "new" entries in %t block number %i size %r])", R"(\x)", R"(\x)",
              tri ? "originally triangular" : "non-triangular", " ", " ", found, b, static_cast<float>(order), 0.0f,
              errmes);
        if (failed(errmes)) return peret(me);
        if (!tri) {
          ++nontri;
          size += order;
        }
      }
      ovtog('t', 0, R"(Found "new" entries in %i %t of total size %i)", R"(\x)", R"(\x)", " non-triangluar blocks", " ",
            " ", nontri, size, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
    }
  }
  // Modification needs every new entry stored and none below the blocks, as one there would break
  // the block triangular form the factorisation relies on. So 3 above and 2 in can go ahead, while
  // a single one below cannot.
  if (storednewok != 0 && maymodify != 0 && triangularrefused == 0 && numabove + numin > 0 && numbelow == 0) {
    if (newaboveonly != 0 && numin > 0) {
      ovto2c(R"(\n [Not reusing pivots since are "new" entries in)", R"(\n   the diagonal blocks.])", " ", " ", errmes);
      if (failed(errmes)) return peret(me);
      ovmanref::manreftt("ovd9.5.2", "[See section 5.2 of OVD-9.]", errmes);
      if (failed(errmes)) return peret(me);
    } else {
      modifypivotinfo = 1;
      // With no new entry inside a block, kgsim3m also keeps the factors' row indices, moving them
      // up behind the longer LHS row list.
      nonewindiagblocks = numin == 0 ? 1 : 0;
    }
  }
  if (modifypivotinfo != 0) {
    // The new entries lie from the base positions + 1 in all three arrays. kgsim3m raises
    // lhsnzpivot by numnew, and kgsim3 then takes its lhsnz from that value.
    kgsim3m(nblk, keeplen, pivath, cpurep, unit, iptrd, iptro, mblock, s, numnew, lhsnzpivot, numin,
            nonewindiagblocks, n, inshift, offshift, newpercol, wherenewincol, wherenewinoffdiagcol,
            wherenewindiagcol, newinperpcol, newaboveperpcol, basecoef, baserow, basecol, mapoffset, errmes);
    if (failed(errmes)) return peret(me);
    gotostr = "6600";
    return;
  }
  if (storednewok != 0 && keepadding != 0) {
    // Keep adding: the stored pattern (the values the step lacks 0) and the new entries together.
    columns_from_pointers(n);
    // The new entries move down to lie directly behind the stored pattern, over step values that
    // have already been copied into their stored slots. With 100 stored entries, 90 in the step
    // and 3 new, positions 191 to 193 go to 101 to 103 and lhsnz becomes 103.
    for (std::int32_t i = 1; i <= numnew; ++i) {
      EQCOEF(lhsnzpivot + i) = EQCOEF(basecoef + i);
      EQROW(lhsnzpivot + i) = EQROW(baserow + i);
      EQCOL(lhsnzpivot + i) = EQCOL(basecol + i);
    }
    lhsnz = lhsnzpivot + numnew;
    // The appended entries are out of column order, so the merged list has to be sorted before it
    // can be analysed or written as the next stored pattern.
    sort_lhs_by_columns(n, lhsnz);
    if (addwhole != 0 && storednewok != 0) {
      std::int32_t mx = maxeqcoefpos;
      kgsim3sm(maxnewsubmat, numnewsubmat, varlist, eqlist, ludecomposetranspose, lhsnz, mx, storedsubmatok,
               errmes);
      if (failed(errmes)) return peret(me);
    }
  } else {
    if (addnew != 0 && islast == 0) return raise_internal(me, "E-Should not get here", errmes);
    lhsnz = lhsnzin;
    // Undoes the shift made by kgsim3pr. The copy goes downwards in position, so ascending order
    // never overwrites an entry still to be moved.
    for (std::int32_t i = 1; i <= lhsnz; ++i) {
      EQCOEF(i) = EQCOEF(lhsnzpivot + i);
      EQROW(i) = EQROW(lhsnzpivot + i);
      EQCOL(i) = EQCOL(lhsnzpivot + i);
    }
    // COLPTR describes the stored pattern until here; the step's own pointers come back from the
    // copy in IWW.
    for (std::int32_t j = 1; j <= n; ++j) COLPTR(j) = IWW(j);
    COLPTR(n + 1) = IWW(n + 1);
  }
  ovto(lhsnzpivot < lhsnzin ? "(Unable to reuse pivots - more LHS entries this time)"
                            : "(Unable to reuse pivots - one entry in new position)",
       errmes);
  if (failed(errmes)) return peret(me);
  gotostr = "6499";
}

// Decides whether this step's LHS can use the stored pivots. It compares the step with the stored
// pattern entry by entry, hands new entries to kgsim3cl, and leaves needanalyse at 0 when the
// pivots stand, possibly after modification. When an analyse or a modification changes what goes
// with the pivots, the new pattern is written to the work file for the next step's comparison.
void kgsim3(std::int32_t reuse, std::int32_t notnwalnz, std::int32_t retrynoreuse,
            std::int32_t usedlu, std::int32_t cpurep, std::int32_t kstepa, std::int32_t ksint,
            std::int32_t ksinta, std::int32_t kmstsl, std::int32_t& lhsnz,
            std::int32_t& lhsnzpivot, std::int32_t& lhsnz1, std::int32_t /*unused13*/,
            std::int32_t maxreclen, std::int32_t unit, std::int32_t& needanalyse,
            std::string& lhsath, std::int32_t keepadding, std::int32_t ludecomposetranspose,
            std::string_view pivath, std::int32_t& modifypivotinfo,
            std::int32_t& nonewindiagblocks, std::int32_t& analyseflag180,
            std::string_view modpiv, std::int32_t& ikeep1read, std::string& errmes) {
  constexpr std::string_view me = "KGSIM3";
  using kgdebg::DEBG;
  using namespace kgmnz;
  auto& COLPTR = dvinc5::COLPTR;
  auto& IWW = dvinc5::IWW;
  auto& KEEP = dvinc5::IKEEP1;
  const std::int32_t n = dvinc1::TOTROW;
  modifypivotinfo = 0;
  nonewindiagblocks = 0;
  const std::int32_t maxeqcoefpos = MMNZ48;
  const std::string mp = trim(modpiv);
  std::int32_t maymodify = mp != "no" ? 1 : 0;
  // When set, a new entry inside a diagonal block already rules out modification; only entries
  // above the blocks are accepted.
  const std::int32_t newaboveonly = (mp == "above" || kgmemwf::NZSHM || kg48or::word1 != 0) ? 1 : 0;
  // Debug option 47: reports on the pivot-reuse strategy.
  if (DEBG(47) != 0 && maymodify != 0)
    ovto2c(" [Release 10 reuse of pivots idea - call MA48B if all",
           newaboveonly != 0 ? R"(\n  "new" entries are above (but not IN) diagonal of \n%t)"
                             : R"(\n  "new" entries are in or above diagonal of \n%t)",
           "   permuted matrix - now in force.]", " ", errmes);
  if (failed(errmes)) return peret(me);
  // maymodify is the permission for the whole step, while trymodify is the current state: the scan
  // turns it off at the first entry that cannot be fitted in. addnew lets the scan go on
  // collecting entries even then.
  std::int32_t trymodify = maymodify;
  std::int32_t addnew = keepadding;
  // Debug option 147: modify the pivots and keep adding, tracing every new entry.
  if (DEBG(147) != 0) trymodify = addnew = 1;
  // Debug option 98: never add new entries.
  if (DEBG(98) != 0) addnew = 0;
  float t0 = 0.0f;
  ovcpu(t0, quiet_status{});
  // Analyse is the default, so each early way out below leads to fresh pivots; only a completed
  // comparison or modification clears it.
  needanalyse = 1;
  bool compare = !(reuse == 0 || notnwalnz == 0 || retrynoreuse != 0);
  bool pass1extend = false;
  if (compare && kstepa == 1) {
    // At pass 1 a comparison is worth making only to extend the pattern, which needs keepadding
    // and a stored pattern from an earlier step.
    if (keepadding == 0 || ksinta == 1 || CPACCURATE() != 0 || CPAPPROX() != 0) {
      compare = false;
      // Debug option 120: ordinary reuse at pass 1.
    } else if (DEBG(120) == 0) {
      // The stored pattern is used here just to widen this step's pattern. Modification is
      // switched off, and the analyse is forced again after the scan.
      maymodify = 0;
      pass1extend = true;
      // Debug option 147: modify the pivots and keep adding, tracing every new entry.
      if (DEBG(147) == 0) trymodify = 0;
    }
  }
  if (compare && usedlu != 0 && ksint == 1 && kstepa == 2) compare = false;

  bool prepared = false;
  std::int32_t lhsnzin = lhsnz, mapoffset = 0;
  if (compare) {
    // RowCol, RowPos, then the eight per-column vectors of the classification and modification.
    std::vector<std::int32_t> rowcol, rowpos, newperblock, varlist, eqlist;
    // In the order of their use: 0 new entries per original column, 1 and 2 the shifts of the
    // block and off-diagonal parts, 3 to 5 the next free places, 6 and 7 the "in" and "above"
    // counts per permuted column. All start at zero because kgsim3pm1 only increments.
    std::vector<std::vector<std::int32_t>> w(8);
    try {
      rowcol.assign(static_cast<std::size_t>(n) + 1, 0);
      rowpos.assign(static_cast<std::size_t>(n) + 1, 0);
      for (auto& v : w) v.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret(me);
    }
    std::int32_t storedok = 0, numnew = 0, numnewsubmat = 0;
    std::int64_t base = 0;
    if (trymodify != 0 || addnew != 0) {
      storedok = (keepadding != 0 || maymodify != 0) ? 1 : 0;
      // New entries are collected above both the stored pattern (1 to lhsnzpivot) and the shifted
      // step entries behind it, so neither is overwritten during the scan.
      base = static_cast<std::int64_t>(lhsnzpivot) + lhsnz;
    }
    // Debug option 149: add whole submatrices of new entries.
    const std::int32_t addwhole = DEBG(149) != 0 && keepadding != 0 ? 1 : 0;
    // Debug option 47: reports on the pivot-reuse strategy.
    if (DEBG(47) != 0 && addwhole != 0)
      ovto1(R"( [Release 10 reuse of pivots idea - add whole\n%t)",
            R"(    submatrix when get "new" entry - now in force.])", 0, errmes);
    if (failed(errmes)) return peret(me);
    // More entries than the stored pattern has cannot all fall on stored positions, so without
    // adding or modifying there is no need to read the file.
    if (lhsnz > lhsnzpivot && addnew == 0 && trymodify == 0) {
      ovto("(Unable to reuse pivots - more LHS entries this time)", errmes);
      if (failed(errmes)) return peret(me);
    } else {
      std::int32_t allold = 1, ran = 0, nblk = 0, keeplen = 0, iptrl = 0, iptru = 0, iptrd = 0, iptro = 0,
                   nblock = 0, mblock = 0, s = 0;
      std::string gotostr;
      kgsim3pr(trymodify, addnew, cpurep, allold, lhsnz, ran, lhsnzin, lhsnzpivot, n, unit, lhsnzpivot, lhsath,
               pivath, ikeep1read, nblk, keeplen, iptrl, iptru, iptrd, iptro, nblock, mblock, s, gotostr,
               errmes);
      if (failed(errmes)) return peret(me);
      if (gotostr != "6499") {
        if (trim(gotostr) != "")
          return raise_internal(me, "E-Unexpected KGSIM3PR gotoString: " + gotostr, errmes);
        prepared = true;
        const bool keepin = trymodify != 0 || addnew != 0;
        // Sized only now because nblk comes from the IKEEP1 data that kgsim3pr reads.
        if (keepin) newperblock.assign(static_cast<std::size_t>(std::max(nblk, 0)), 0);
        if (addwhole != 0) {
          varlist.assign(600, 0);
          eqlist.assign(600, 0);
        }
        // Debug option 92: columns in the stored factorisation's order.
        const bool permorder = (maymodify != 0 || DEBG(92) != 0) && keepin;
        // Each new entry is written at the same index in all three arrays, so the shortest one
        // sets the limit.
        const std::int64_t room = std::min<std::int64_t>({EQCOEF.size(), EQROW.size(), EQCOL.size()});
        std::int32_t count = 0, numabove = 0, numin = 0, numbelow = 0, triangularrefused = 0;
        bool islast = false, decide = false;
        for (std::int32_t p = 1; p <= n && !decide; ++p) {
          const std::int32_t j = permorder ? KEEP(ma48keep::KeepLayout(n, n).colperm() + p) : p;
          // Marks the stored rows of column j, so that each step entry is looked up without a
          // search. If column 4 holds rows 2 and 7 at positions 11 and 12, a step entry in row 7
          // goes to position 12, and one in row 5 is new. The marks need no clearing, since the
          // next column compares with a different j.
          for (std::int32_t k = COLPTR(j); k < COLPTR(j + 1); ++k) {
            rowcol[static_cast<std::size_t>(EQROW(k))] = j;
            rowpos[static_cast<std::size_t>(EQROW(k))] = k;
          }
          for (std::int32_t q = IWW(j); q < IWW(j + 1) && !decide; ++q) {
            const std::int32_t pos = q + lhsnzpivot;
            // Counts entries in the order visited, which may be the permuted one. Thus islast
            // means that all of the step's entries have been seen, not that the last position was
            // reached.
            ++count;
            islast = count == lhsnzin;
            if (EQCOL(pos) != j) {
              std::string e;
              ovto2(" COL=%i, CurrentCol=%i", R"(\x)", " ", " ", EQCOL(pos), j, e);
              return raise_internal(me, "E-COL/CurrentCol problem", errmes);
            }
            const std::int32_t row = EQROW(pos);
            if (rowcol[static_cast<std::size_t>(row)] == j) {
              // The value goes into the stored slot, so that at the end positions 1 to lhsnzpivot
              // hold the step's values in the stored order.
              EQCOEF(rowpos[static_cast<std::size_t>(row)]) = EQCOEF(pos);
              // An old entry may be the last one after new ones were collected, and the decision
              // on those is still due. If all were old, decide stays false and the pivots are
              // reused as they are.
              if (islast && allold == 0 && (trymodify != 0 || addnew != 0)) decide = true;
              continue;
            }
            allold = 0;
            std::int32_t varno = 0, eqno = 0;
            // Debug option 147: trace every new entry.
            if (DEBG(147) != 0 || addwhole != 0) {
              std::string var, eq;
              name_entry(row, j, ludecomposetranspose, var, eq, varno, eqno, errmes);
              if (failed(errmes)) return peret(me);
              if (DEBG(147) != 0)
                ovtog('t', 0, R"([KGSIM3. "New" entry %r in row %i, col %i (%t).])",
                      R"(\n [Eq: %t. Var: %t.] [OrigEntryPos=%r])", R"(\x)", "unpermuted LHS", eq, var, row, j,
                      EQCOEF(pos), static_cast<float>(pos), errmes);
              if (failed(errmes)) return peret(me);
            }
            if (trymodify != 0) {
              const std::int32_t qq = IWW(n + 1 + j);
              std::string where;
              kgsim3pm1(row, qq, n, s, where, numabove, numin, numbelow, w[0], w[6], w[7], nblk, newperblock,
                        errmes);
              if (failed(errmes)) return peret(me);
              // An entry below the blocks cannot be fitted in. The scan still goes on when addnew
              // is set, to gather the remaining entries for the merged pattern.
              if (where == "below") {
                trymodify = 0;
              } else if (where == "in") {
                const std::int32_t pr = KEEP(row);
                if (newaboveonly != 0) {
                  trymodify = 0;
                  // Debug option 169: a triangular diagonal block may become non-triangular.
                } else if (pr > qq && IWW(s + pr) < 0 && DEBG(169) == 0) {
                  trymodify = 0;
                  triangularrefused = 1;
                  ovto2(R"(\n [Not reusing pivots since otherwise triangular diagonal)",
                        R"(\n  block number %i would be no longer triangular.])", " ", " ", IWW(s + 2 * n + pr), 0,
                        errmes);
                  if (failed(errmes)) return peret(me);
                  ovmanref::manreftt("ovd9.5.4", "[See section 5.4 of OVD-9.]", errmes);
                  if (failed(errmes)) return peret(me);
                }
              } else if (where != "above") {
                return raise_internal(me, "E-Unexpected PosString (1): " + where, errmes);
              }
            }
            if (addnew != 0 || trymodify != 0) {
              if (addwhole != 0) {
                bool seen = false;
                // Each submatrix is listed once, however many of its entries are new. The limit of
                // 600 must match the list sizes set above and the maximum passed to kgsim3cl.
                for (std::int32_t i = 0; i < numnewsubmat && !seen; ++i)
                  seen = varlist[static_cast<std::size_t>(i)] == varno && eqlist[static_cast<std::size_t>(i)] == eqno;
                if (!seen) {
                  if (numnewsubmat >= 600) return raise_error(me, "E-MaxNewSubmat is too small", errmes);
                  varlist[static_cast<std::size_t>(numnewsubmat)] = varno;
                  eqlist[static_cast<std::size_t>(numnewsubmat)] = eqno;
                  ++numnewsubmat;
                }
              }
              // With 100 stored entries and 90 in the step, the third new entry goes to position
              // 193. The sum is kept in 64 bits so that it can be compared with the room before
              // any index is used.
              const std::int64_t at = base + numnew + 1;
              if (at <= room) {
                EQCOEF(at) = EQCOEF(pos);
                EQCOL(at) = j;
                EQROW(at) = row;
                ++numnew;
                // Debug option 147: trace every new entry.
                if (DEBG(147) != 0) {
                  ovto1("Increasing NumberNewEntries to %i", " ", numnew, errmes);
                  if (failed(errmes)) return peret(me);
                  ovtog('t', 0, "[Added single entry %r, row=%i, col=%i.]", R"(\x)", R"(\x)", " ", " ", " ", row, j,
                        EQCOEF(at), 0.0f, errmes);
                  if (failed(errmes)) return peret(me);
                }
              } else {
                // numnew stays as it is, so later new entries find no room either. The cleared
                // flag makes kgsim3cl put the step's own LHS back rather than work with an
                // incomplete list.
                storedok = 0;
                // Debug option 147: trace every new entry.
                if (DEBG(147) != 0)
                  ovtog('t', 0, "SingleEntry. %t. ThisEqCoefPos=%i, MaxEqCoefPosUse=%i.", R"(\x)", R"(\x)",
                        "Setting StoredNewEntriesOk false", " ", " ", static_cast<std::int32_t>(at), maxeqcoefpos,
                        0.0f, 0.0f, errmes);
                if (failed(errmes)) return peret(me);
              }
              if (islast) decide = true;
            } else {
              // With neither adding nor modifying left, one new entry settles the matter and the
              // rest of the scan is skipped.
              storedok = 0;
              decide = true;
            }
          }
        }
        if (decide) {
          std::int32_t storedsubmatok = 1;
          kgsim3cl(n, lhsnz, lhsnzpivot, numnew, kmstsl, kstepa, s, iptro, iptrd, unit, nblock, mblock, nblk,
                   newperblock, keepadding, cpurep, pivath, keeplen, lhsnzin, addnew, 600, numnewsubmat, varlist,
                   eqlist, addwhole, storedsubmatok, ludecomposetranspose, storedok, maymodify, triangularrefused,
                   newaboveonly, trymodify, islast ? 1 : 0, modifypivotinfo, nonewindiagblocks, numabove, numin,
                   numbelow, maxeqcoefpos, lhsnzpivot, static_cast<std::int32_t>(base),
                   static_cast<std::int32_t>(base), static_cast<std::int32_t>(base), w[0], w[1], w[2], w[3], w[4],
                   w[5], w[6], w[7], mapoffset, gotostr, errmes);
          if (failed(errmes)) return peret(me);
          if (gotostr != "6600" && gotostr != "6499")
            return raise_internal(me, "E-Unexpected KGSIM3CL gotoString: " + gotostr, errmes);
        }
        // Reached when all entries were old or the modification succeeded. In both cases the
        // values already lie in the order that goes with the pivots, and lhsnzpivot, raised by
        // kgsim3m if it ran, is the new length.
        if (!decide || gotostr == "6600") {
          lhsnz = lhsnzpivot;
          needanalyse = 0;
          // kgsim3pr reads back rows and pointers but no column numbers, so the EQCOL entries of
          // the stored part must be rebuilt before the analyse that follows at pass 1.
          if (pass1extend) columns_from_pointers(n);
        }
      }
    }
  }
  if (prepared && lhsnz > lhsnzin) {
    if (needanalyse != 0)
      ovto2(" (Increased number of entries on left hand side",
            R"(\n    from %i to %i to assist in reusing pivots.))", " ", " ", lhsnzin, lhsnz, errmes);
    else if (modifypivotinfo != 0)
      ovto2(" (Increased number of entries on left hand side",
            R"(\n    from %i to %i as part of modifying pivots for reuse.))", " ", " ", lhsnzin, lhsnz, errmes);
    if (failed(errmes)) return peret(me);
  }
  // The scan clears needanalyse when it finds nothing new, but pass 1 only borrowed the stored
  // pattern and still needs its own pivots.
  if (pass1extend) needanalyse = 1;
  // Room for two copies of the entries, plus n words when the arrays are not shared: 1000 entries
  // and n = 200 ask for 2200. The entry count may have grown above, so the check has to come after
  // the scan.
  const std::int64_t need = 2 * static_cast<std::int64_t>(lhsnz) + (kgmemwf::NZSHM ? 0 : n);
  if (MINMMNZ < need) {
    ovto2(R"(\n [Need to increase MinMMNZ to at least %i (%t).])", R"(\x)", "KGSIM3", " ",
          static_cast<std::int32_t>(need), 0, errmes);
    if (failed(errmes)) return peret(me);
    std::int32_t compress = 0;
    kgsvramnz("KGSIM3", "3", kgmemwf::NZSHM ? 0 : 1, static_cast<std::int32_t>(need), compress, errmes);
    if (failed(errmes)) return peret(me);
  }
  // The stored pattern must belong to the pivots that follow it on the file, so it is rewritten
  // whenever those change. Plain reuse leaves both alone.
  if (reuse != 0 && (needanalyse != 0 || modifypivotinfo != 0)) {
    const bool first = kstepa == 1 && kmstsl == 1;
    if (first) {
      lhsath = "LH1 ";
      // At the first step the file is started afresh with this header; later steps find the
      // existing header and write over what follows it.
      if (ksint == 1) {
        if (!rewind_unit(unit, errmes)) return peret(me);
        if (!record_io::write_record_name(unit, "LH1 ", errmes)) return peretm(me, errmes);
      } else if (!position_after(unit, "LH1 ", errmes)) {
        return peret(me);
      }
    } else {
      lhsath = "LH2 ";
      if (!position_after(unit, "LH2 ", errmes)) return peret(me);
    }
    // After a modification the rows in column order lie above mapoffset; EQROW is in factor order.
    if (modifypivotinfo != 0)
      wr1i1b(unit, MMNZ2, EQCOL.storage(), mapoffset + 1, lhsnz, maxreclen, lead, errmes);
    else
      wr1i1b(unit, MMNZ, EQROW.storage(), 1, lhsnz, maxreclen, lead, errmes);
    // The last pointer is left out, as kgsim3pr restores it from the entry count. The pivot header
    // comes after the pattern, leaving the unit where the pivots are to be written.
    if (!failed(errmes)) wr1i1b(unit, n + 1, COLPTR.span(), 1, n, maxreclen, lead, errmes);
    if (failed(errmes)) return peret(me);
    if (!record_io::write_record_name(unit, first ? "PIV1" : "PIV2", errmes)) return peretm(me, errmes);
    if (!first) kgpiv2lh2::word1 = 0;
    // The next comparison reads exactly this many rows, so the count has to change together with
    // the pattern on the file.
    lhsnzpivot = lhsnz;
    if (first) lhsnz1 = lhsnz;
  }
  // Debug option 180: analyse with the stored pivot order.
  if (compare && DEBG(180) != 0) analyseflag180 = 1;
  // Debug option 3: the CPU time of the reuse check.
  if (DEBG(3) != 0) {
    float t1 = 0.0f;
    ovcpu(t1, quiet_status{});
    ovto2r(R"(\n  Total CPU time for %t is %r seconds.)", R"(\x)",
           needanalyse != 0 ? "checking if could reuse pivots" : "reordering LHS for MA48B", " ", t1 - t0, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}
