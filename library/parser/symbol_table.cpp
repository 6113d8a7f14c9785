/*
 * Allocates, grows and re-makes the arrays of the code generator's tables, and adds sets, subsets
 * and mapping records to them. The arrays of a table are wrapped as a list of Column objects, so
 * that grow, once and occurrence can resize integer and text arrays together. An allocator passes
 * that list with the table's capacity variable; the count of entries in use is a separate variable
 * that the allocators leave alone. Errors travel in errmes, which has to be tested before the
 * tables are used again. The entry initialisers write defaults into one entry, which must already
 * be allocated.
 */
#include "parser/symbol_table.h"

#include <functional>
#include <memory>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/mapping_tables.h"
#include "tables/set_expressions.h"
#include "tables/table_alloc.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace table {
namespace {

// One array of a table, seen through what allocation, growth and release need of it.
struct Column {
  // Growth calls these in the order save, release, build, restore: build refuses an array that is
  // still allocated, and restore needs what save put aside.
  std::function<bool()> allocated;
  std::function<bool(std::int64_t)> build;  // false: still allocated, or no memory
  std::function<void()> release;
  std::function<bool(std::int64_t)> save;   // entries 1..old kept aside; false: no memory
  std::function<void(std::int64_t)> restore;
};

// The functions hold the array by reference, so it has to outlive the Column. extra adds entries
// beyond the size asked for: vcnind passes 1, so a size of 100 gives it 101 entries.
template <class T>
Column col(TableArray<T>& a, T init = T{}, std::int64_t extra = 0) {
  // save and restore are separate function objects, and copying a Column copies both. The shared
  // pointer keeps them on one vector; a vector captured by value would leave restore with an empty
  // one.
  auto kept = std::make_shared<std::vector<T>>();
  Column c;
  c.allocated = [&a] { return a.allocated(); };
  c.build = [&a, init, extra](std::int64_t n) {
    if (a.allocated()) return false;
    // A size below zero makes an empty array instead of reaching the allocation as a negative
    // extent.
    const std::int64_t m = n + extra < 0 ? 0 : n + extra;
    std::vector<T> v;
    if (!ovtables::build_array<T, 1>({m}, init, v)) return false;
    a.adopt(std::move(v), {m});
    return true;
  };
  c.release = [&a] { a.release(); };
  c.save = [&a, kept](std::int64_t old) {
    // Bounded by the array's own size as well, so a capacity larger than the array does not lead
    // to a read past its end.
    const std::int64_t m = std::min<std::int64_t>(old, a.size());
    if (!ovtables::build_array<T, 1>({m}, T{}, *kept)) return false;
    for (std::int64_t k = 1; k <= m; ++k) (*kept)[static_cast<std::size_t>(k - 1)] = a(k);
    return true;
  };
  c.restore = [&a, kept](std::int64_t) {
    // Stops at the shorter of the kept copy and the new array. Entries beyond the kept ones hold
    // the initial value that build gave them.
    for (std::size_t k = 0; k < kept->size() && static_cast<std::int64_t>(k) < a.size(); ++k)
      a(static_cast<std::int64_t>(k + 1)) = (*kept)[k];
    // Swapping with an empty vector hands the memory back, which clear() need not do; the copy
    // would otherwise stay as long as the Column.
    std::vector<T>().swap(*kept);
  };
  return c;
}

// Cells start as blanks of the full width, so an entry not yet filled already has the length that
// fixed-width comparisons expect.
Column text(TextArray& a, std::size_t width) { return col<std::string>(a, std::string(width, ' ')); }

// The read table's seven integers per read.
Column rows7(TableArray<std::int32_t, 2>& a) {
  auto kept = std::make_shared<std::vector<std::int32_t>>();
  Column c;
  c.allocated = [&a] { return a.allocated(); };
  c.build = [&a](std::int64_t n) {
    if (a.allocated()) return false;
    const std::int64_t m = n < 0 ? 0 : n;
    std::vector<std::int32_t> v;
    if (!ovtables::build_array<std::int32_t, 2>({m, 7}, 0, v)) return false;
    a.adopt(std::move(v), {m, 7});
    return true;
  };
  c.release = [&a] { a.release(); };
  c.save = [&a, kept](std::int64_t old) {
    const std::int64_t m = std::min<std::int64_t>(old, a.extent(1));
    if (!ovtables::build_array<std::int32_t, 1>({m * 7}, 0, *kept)) return false;
    // The copy is flat, one of the seven columns after another: with m = 10, a(3, 2) goes to index
    // (2 - 1) * 10 + 3 - 1 = 12.
    for (std::int64_t j = 1; j <= 7; ++j)
      for (std::int64_t k = 1; k <= m; ++k) (*kept)[static_cast<std::size_t>((j - 1) * m + k - 1)] = a(k, j);
    return true;
  };
  c.restore = [&a, kept](std::int64_t old) {
    // The row count is taken from the copy and not from old, because save may have kept fewer
    // rows; the same m has to be used in the index below.
    const std::int64_t m = static_cast<std::int64_t>(kept->size()) / 7;
    (void)old;
    for (std::int64_t j = 1; j <= 7; ++j)
      for (std::int64_t k = 1; k <= m && k <= a.extent(1); ++k)
        a(k, j) = (*kept)[static_cast<std::size_t>((j - 1) * m + k - 1)];
    std::vector<std::int32_t>().swap(*kept);
  };
  return c;
}

// Stops at the first array that cannot be built and leaves the earlier ones allocated. grow
// therefore calls release_built before it tries a second size.
bool build_all(std::vector<Column>& cols, std::int64_t n) {
  for (Column& c : cols)
    if (!c.build(n)) return false;
  return true;
}

// Unlike release_all, this accepts arrays that are not allocated, which is the normal state after
// a build that stopped halfway.
void release_built(std::vector<Column>& cols) {
  for (Column& c : cols)
    if (c.allocated()) c.release();
}

// Here an unallocated array is an error, reported under the table's name. The arrays before it in
// the list have been released by then.
bool release_all(std::vector<Column>& cols, std::string_view name, std::string& errmes) {
  for (Column& c : cols) {
    if (!c.allocated()) {
      ovderr(1, errmes);
      peretm(name, errmes);
      return false;
    }
    c.release();
  }
  return true;
}

void no_memory(std::string_view name, std::string& errmes) {
  ovaerr(5014, errmes);
  peretm(name, errmes);
}

// The whole table is copied before anything is released, so running out of memory here leaves the
// arrays as they were.
bool save_all(std::vector<Column>& cols, std::int64_t old, std::string_view name,
              std::string& errmes) {
  for (Column& c : cols)
    if (!c.save(old)) {
      no_memory(name, errmes);
      return false;
    }
  return true;
}

// A table grown keeping its entries ("d"), re-made ("dnc") or first made ("p"); with
// `fallback_ok` a size that cannot be had is tried again at the fallback.
void grow(std::vector<Column> cols, std::string_view name, std::int32_t& capacity,
          std::string_view action, std::int32_t size, std::int32_t fallback, bool fallback_ok,
          std::string& errmes) {
  const std::string a = trim(action);
  const std::int32_t old = capacity;
  // Only "d" keeps entries, and with an old capacity of 0 there is nothing to keep. This has to
  // come before the release below.
  if (a == "d" && old >= 1 && !save_all(cols, old, name, errmes)) return;
  if (a != "d" && a != "dnc" && a != "p")
    return raise_internal(name, "E-Unexpected ACTION", errmes);
  if ((a == "d" || a == "dnc") && !release_all(cols, name, errmes)) return;
  // The capacity is set ahead of the build and corrected to the fallback if the first size fails,
  // so after success it matches the size that was built.
  capacity = size;
  if (!build_all(cols, size)) {
    // A first allocation is not tried at the fallback; that is reserved for tables that existed
    // already and may do with a smaller increase.
    if (a == "p" || !fallback_ok) return no_memory(name, errmes);
    // The arrays that were built at the larger size must go first, since build returns false for
    // one that is still allocated.
    release_built(cols);
    capacity = fallback;
    if (!build_all(cols, fallback)) return no_memory(name, errmes);
  }
  // This also runs after the fallback. Entries that no longer fit are dropped by restore's own
  // bound, so a fallback above the old capacity keeps them all.
  if (a == "d" && old >= 1)
    for (Column& c : cols) c.restore(old);
}

// A table allocated once: "d" releases it first; any action then allocates.
void once(std::vector<Column> cols, std::string_view name, std::int32_t& capacity,
          std::string_view action, std::int32_t size, std::string& errmes) {
  // Nothing is saved, so after "d" the entries hold their initial values. With another action the
  // arrays must be unallocated, because a refused build is reported by the same message as a lack
  // of memory.
  if (trim(action) == "d" && !release_all(cols, name, errmes)) return;
  capacity = size;
  if (!build_all(cols, size)) no_memory(name, errmes);
}

// A variant of grow without "dnc" and without a second size to try: a size that cannot be had is
// an error at once.
void occurrence(std::vector<Column> cols, std::string_view name, std::int32_t& capacity,
                std::string_view action, std::int32_t size, std::string& errmes) {
  const std::string a = trim(action);
  // Arrays of 100 entries asked for 80 stay as they are. "p" skips this test because it makes the
  // arrays for the first time.
  if (a != "p" && capacity >= size) return;
  const std::int32_t old = capacity;
  if (a == "d") {
    if (old >= 1 && !save_all(cols, old, name, errmes)) return;
    if (!release_all(cols, name, errmes)) return;
  } else if (a != "p") {
    return raise_internal(name, "E-Unexpected ACTION", errmes);
  }
  capacity = size;
  if (!build_all(cols, size)) return no_memory(name, errmes);
  if (a == "d" && old >= 1)
    for (Column& c : cols) c.restore(old);
}

// The widths must agree with what is stored later: kladdsetint pads a name to 12 and a label to
// 80. An array missing from this list would keep its old size when klalst grows the table.
std::vector<Column> set_columns() {
  return {text(STNAM, 12),  col(STSZUB),      text(STNAMEDBY, 1), text(STSZST, 1),
          col(STADD),       text(STELST, 1),  col(STSZCN),        col(STELFN),
          text(STELHD, 4),  text(STTP, 1),    text(STRAVERAZ, 1), col(STISCN),
          col(STIECN),      col(STISIN),      col(STIEIN),        text(STISTM, 6),
          text(STLB, 80)};
}

std::vector<Column> subset_columns() {
  return {col(SSLTSN), col(SSBGSN), col(SSENFN), text(SSTP, 1), text(SSENHD, 4),
          text(SSRAVERAZ, 1)};
}

// Decimal text of v without padding; ovpitc reports the length in n, and just that many characters
// are kept.
std::string digits(std::int32_t v) {
  std::string s;
  std::int32_t n = 0;
  std::string ignored;
  ovpitc(v, s, n, ignored);
  return s.substr(0, static_cast<std::size_t>(n));
}

// Set expressions lie end to end in SETEXPARRAY, so the lengths of those before set i give its
// offset. With lengths 3, 0 and 3, set 3 has offset 3 and its terms are at 4 to 6.
std::int64_t terms_before(std::int32_t i) {
  std::int64_t p = 0;
  for (std::int32_t k = 1; k < i; ++k) p += kgbas1::NTERMSSETEXP(k);
  return p;
}

}  // namespace

void klalst(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes) {
  const std::string a = trim(action);
  if (a != "p" && n1 <= MMNST) return;
  // Taken before grow changes MMNST. When "d" goes from 10 to 21, entries 11 to 21 are marked and
  // the first ten keep their marks; the other actions mark them all.
  const std::int32_t old = MMNST;
  grow(set_columns(), "KLALST", MMNST, action, n1, n2, true, errmes);
  if (failed(errmes)) return;
  // Every new entry is named by nobody yet.
  for (std::int32_t k = a == "d" ? old + 1 : 1; k <= MMNST; ++k) STNAMEDBY(k) = "u";
}

void klalss(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes) {
  if (trim(action) != "p" && n1 <= MMNSS) return;
  // The false argument switches the second try off: n2 is passed on but not used, and a size that
  // cannot be had is an error.
  grow(subset_columns(), "KLALSS", MMNSS, action, n1, n2, false, errmes);
}

void klfindsyssetname(std::int32_t mmn, std::int32_t num, std::span<const std::string> names,
                      std::string& newname, std::string& errmes) {
  // The length newname arrives with decides the width of the result, so it is read before the
  // blanks are assigned; an empty string means 12.
  const std::size_t len = newname.empty() ? 12 : newname.size();
  newname.assign(len, ' ');
  const std::int32_t width = names.empty() ? 12 : static_cast<std::int32_t>(names[0].size());
  // The limit has nine digits, which with the three letters of "SYS" just fill a name of 12
  // characters.
  for (std::int32_t n = 1; n <= 999999999; ++n) {
    const std::string candidate = pad("SYS" + digits(n), 12);
    std::int32_t found = 0, pos = 0;
    // Only the first num names are searched. The candidate is padded to 12 so that it has the
    // width of the stored names.
    gicfd(candidate, mmn, NamesIn{names, width}, 1, num, found, pos, errmes);
    if (failed(errmes)) return peret("KLFindSYSSetName", errmes);
    if (found == 0) {
      newname = pad(candidate, len);
      return;
    }
  }
  raise_internal("KLFindSYSSetName", "E-Did not find new set name", errmes);
}

// Looks for a set whose stored expression is exactly a, the intersection operator, b. The order
// counts: a set made from b and a is not found. Without a match found and setno are both 0, which
// is not an error.
void klfindsetint(std::int32_t a, std::int32_t b, std::int32_t& found, std::int32_t& setno,
                  std::string& errmes) {
  found = 0;
  setno = 0;
  const std::int32_t op = kgbas1::kgsetopasint('i', errmes);
  if (failed(errmes)) return peret("KLFindSetINT", errmes);
  for (std::int32_t i = 1; i <= NUMST; ++i) {
    // Testing the kind and the length first avoids summing the lengths of all earlier expressions
    // for sets that cannot match.
    if (STELST(i) != "E" || kgbas1::NTERMSSETEXP(i) != 3) continue;
    const std::int64_t p = terms_before(i);
    if (kgbas1::SETEXPARRAY(p + 1) == a && kgbas1::SETEXPARRAY(p + 2) == op &&
        kgbas1::SETEXPARRAY(p + 3) == b) {
      found = 1;
      setno = i;
      return;
    }
  }
}

// Appends the set and its name, its three-term expression, and two subset relations that place it
// inside a and inside b. It does not look for an equal intersection; klfindsetint does that.
void kladdsetint(std::int32_t a, std::int32_t b, std::string& errmes) {
  if (NUMST >= MMNST) {
    // Growth doubles and adds one: 100 becomes 201, or 101 if that much memory is not available.
    // The added one lets a table of capacity 0 grow.
    klalst("d", 2 * MMNST + 1, MMNST + 1, errmes);
    if (failed(errmes)) return peret("KLADDSetINT", errmes);
  }
  const std::int32_t n = ++NUMST;
  STTP(n) = "n";
  const std::string na = trim(STNAM(a)), nb = trim(STNAM(b));
  const std::string da = digits(a), db = digits(b);
  // Sets 3 and 12 give "S3INTS12". If that name is already in use, a free name of the "SYS" kind
  // takes its place.
  std::string name = pad("S" + da + "INTS" + db, 12);
  std::int32_t found = 0, pos = 0;
  // Only n - 1 names are searched, as entry n is the one being named.
  gicfd(name, MMNST, NamesIn{STNAM.span(), 12}, 1, n - 1, found, pos, errmes);
  if (failed(errmes)) return peret("KLADDSetINT", errmes);
  if (found != 0) {
    klfindsyssetname(MMNST, NUMST, STNAM.span(), name, errmes);
    if (failed(errmes)) return peret("KLADDSetINT", errmes);
  }
  STNAM(n) = name;
  STNAMEDBY(n) = "s";
  STLB(n) = pad("Intersection of set " + da + " \"" + na + "\" and set " + db + " \"" + nb + "\"", 80);
  // The array of expression lengths is not grown here, so it must already reach entry n.
  if (kgbas1::DIMNTERMSSETEXP < n) {
    std::string e2;
    ovto2i("NUMST=%i, DimNTermsSetExp=%i", R"(\x)", NUMST, kgbas1::DIMNTERMSSETEXP, e2);
    return raise_internal("KLADDSetINT", "E-DimNTermsSetExp is too small", errmes);
  }
  kgbas1::NTERMSSETEXP(n) = 3;
  const std::int64_t p = terms_before(n);
  // Three terms are about to be written behind the p existing ones. With p = 20, 23 places are
  // needed, and a shorter array is extended to 46.
  if (kgbas1::DIMSETEXPARRAY < p + 3) {
    kgbas1::kgrasetexparray(static_cast<std::int32_t>(2 * (p + 3)), errmes);
    if (failed(errmes)) return peret("KLADDSetINT", errmes);
  }
  const std::int32_t op = kgbas1::kgsetopasint('i', errmes);
  if (failed(errmes)) return peret("KLADDSetINT", errmes);
  // The same order of terms and the same operator code that klfindsetint compares, so the new set
  // can be found again.
  kgbas1::SETEXPARRAY(p + 1) = a;
  kgbas1::SETEXPARRAY(p + 2) = op;
  kgbas1::SETEXPARRAY(p + 3) = b;
  kgbas1::NUMSETSINGLETON(n) = 0;
  STSZST(n) = "e";
  STELST(n) = "E";
  STISCN(n) = -150;
  STIECN(n) = -150;
  STSZCN(n) = 0;
  // Two relations follow, so two free entries are needed. With a capacity of 10, a count of 8
  // still fits and a count of 9 makes the table grow to 21.
  if (NUMSS + 1 >= MMNSS) {
    klalss("d", 2 * MMNSS + 1, MMNSS + 1, errmes);
    if (failed(errmes)) return peret("KLADDSetINT", errmes);
  }
  for (std::int32_t k = 1; k <= 2; ++k) {
    const std::int32_t r = NUMSS + k;
    SSTP(r) = "e";
    SSLTSN(r) = n;
    SSBGSN(r) = k == 1 ? a : b;
    SSENHD(r) = "    ";
    SSENFN(r) = 0;
  }
  // Raised only after both entries are complete; the loop addresses them relative to the old
  // count.
  NUMSS += 2;
}

// Records a mapping between two sets once for each use letter: a record already there for the same
// domain, codomain and letter ends the call without change.
void kladdmf(std::string_view neededfor, std::int32_t domain, std::int32_t codomain,
             std::string& errmes) {
  // Only the first character counts, and an empty argument becomes a blank, which the test below
  // refuses.
  const std::string letter = neededfor.empty() ? " " : std::string(1, neededfor[0]);
  if (letter != "t" && letter != "g")
    return raise_internal("KLADDMF", "E-Unexpected NeededFor: " + std::string(neededfor), errmes);
  std::int32_t found = 0, number = 0;
  klkgcom1::findmfnumber(domain, codomain, letter, found, number, errmes);
  if (failed(errmes)) return peret("KLADDMF", errmes);
  if (found != 0) return;
  using namespace klkgcom1;
  if (NUMMF >= MMNMF) {
    klalmf("d", 2 * MMNMF + 1, MMNMF + 1, errmes);
    if (failed(errmes)) return peret("KLADDMF", errmes);
  }
  ++NUMMF;
  MFDOMAIN(NUMMF) = domain;
  MFCODOMAIN(NUMMF) = codomain;
  MFNEEDEDFORKGORDV(NUMMF) = letter;
}

// The variable arguments become the braced Column list that grow takes, so an array is added to a
// table by naming it in the lists below.
#define GROWABLE(fn, tb, cap, ...)                                                              \
  void fn(std::string_view action, std::int32_t size, std::int32_t fallback,                   \
          std::string& errmes) {                                                                \
    grow({__VA_ARGS__}, tb, cap, action, size, fallback, true, errmes);                         \
  }
#define ONCE(fn, tb, cap, ...)                                                                  \
  void fn(std::string_view action, std::int32_t size, std::string& errmes) {                   \
    once({__VA_ARGS__}, tb, cap, action, size, errmes);                                         \
  }

GROWABLE(klalcs, "KLALCS", mmncs, text(csnam, 12), col(cslsbn), col(cslmdn), col(csnind),
         col(csstnp), text(cslb, 80), text(cstp, 1), text(csiufm, 1), col(csmpdm), col(csmpcd),
         text(csmptp, 2), text(csraveraz, 1), text(csas, 1), col(csvrp), col(cssm), col(csdif),
         col(csow))
GROWABLE(klalfm, "KLALFM", mmnfm, text(fmlscs, 12), col(fmlscn), col(fmncsi), col(fmcsip),
         text(fminit, 1), text(fmastp, 1), text(fmtp, 1), text(fmlb, 80), col(fmsm),
         text(fmhasras, 1), text(fmhasrandom, 1))
GROWABLE(klalig, "KLALIG", mmnig, text(igtp, 2), col(iglno), col(igsc), col(igec),
         text(igraveraz, 1), col(igtbn), col(igcno), col(ncsrig), text(igsyer, 1),
         text(igsmer, 1), text(igiskw, 1), col(igendlno), col(igendcno), col(igslineqn),
         col(igelineqn))
GROWABLE(klanin, "KLANIN", mmnin, text(innam, 12), text(inocsm, 1), col(inlsbn), col(inblsbn),
         col(extin), col(inmap))
GROWABLE(klabst, "KLABST", mmnbst, col(bstvrn), col(bsteqn), text(bsttp, 1))
GROWABLE(klaomt, "KLAOMT", mmnomt, col(omtvrn))
GROWABLE(klacst, "KLACST", mmcstn, col(csstn))
GROWABLE(klaest, "KLAEST", mmestn, col(eqstn))
GROWABLE(klacvu, "KLACVU", mmncvu, col(udcvi))
GROWABLE(klacsf, "KLACSF", mmncsf, col(fmcsi))
GROWABLE(klavrs, "KLAVRS", dcsvrs, text(csvrst, 1))
GROWABLE(klasmv, "KLASMV", dcsmvc, col(csmvc))
GROWABLE(klacrg, "KLACRG", dcsrig, col(csrig))

ONCE(klalvc, "KLALVC", mmnvc, text(vcnam, 15), col(vcnind, 0, 1), text(vctp, 1), col(vclsbn),
     col(vcstnp), col(vcbseq), col(vcbsor), text(vcstat, 1), text(vclb, 80), col(ncsmvc),
     col(vcsm), col(vclev), text(vclevc, 16))
ONCE(klaleq, "KLALEQ", mmneq, text(eqnam, 20), col(eqnind), col(eqstnp), col(eqign),
     text(eqstat, 1), text(eqlb, 80), col(eqsm), col(eqnsubmat), text(eqorig, 6),
     col(eqendename_lno), col(eqendename_cno), col(eqendformula_lno), col(eqendformula_cno),
     col(eqhomotopycsno))
ONCE(klalud, "KLALUD", mmnud, col(udlscn), col(udncvi), col(udcvip), text(udtp, 1),
     text(udastp, 1), text(udlscs, 12))
ONCE(klalrd, "KLALRD", mmnrd, col(rdcsn), col(rdfln), text(rdinit, 1), text(rdud, 1),
     text(rdtp, 1), text(rdastp, 1), text(rdifheaderexists, 1), text(rdhd, 4), col(rdsm),
     rows7(rdarg), text(rdlnm, 70))
ONCE(klalwr, "KLALWR", mmnwr, text(wrlb, 80), col(wrcsn), col(wrfln), text(wrastp, 1),
     text(wrhd, 4), text(wrln, 70), col(wrsm), text(wrvltp, 1))
ONCE(klalds, "KLALDS", mmnds, text(dslb, 80), col(dscsn), text(dsastp, 1), col(dssm))
ONCE(klaltr, "KLALTR", mmntr, text(trhd, 4), col(trfln1), col(trfln2), text(trifheaderexists, 1))
ONCE(klalfl, "KLALFL", mmnfl, text(fllnam, 20), text(flstat, 1), text(flanam, 40),
     text(fltyp, 3), text(fltoo, 3), text(flfm, 1), text(flspsp, 1), text(fludst, 1), col(flsm),
     text(fllb, 80))
ONCE(klalzd, "KLALZD", mmnzd, text(zdtype, 2), col(zdcsn), text(zdrc, 20))
ONCE(klavst, "KLAVST", mmvstn, col(vcstn))

#undef GROWABLE
#undef ONCE

void klalvcoccinfo(std::string_view action, std::int32_t size, std::int32_t /*spare*/,
                   std::string& errmes) {
  // Both arrays share one capacity variable, so they have to be resized in the same call.
  occurrence({col(vcoccinfo), col(vcoccsinfo)}, "KLALVcOccInfo", dimvcoccinfo, action, size,
             errmes);
}

void klaleqoccinfo(std::string_view action, std::int32_t size, std::int32_t /*spare*/,
                   std::string& errmes) {
  occurrence({col(eqoccinfo)}, "KLALEqOccInfo", dimeqoccinfo, action, size, errmes);
}

// Puts the defaults into entry n without changing numvc. The blank strings have the widths given
// to klalvc, and "p" and "c" replace the blanks that a fresh array holds.
void klnewvc(std::int32_t n) {
  vcnam(n) = std::string(15, ' ');
  vcnind(n) = 0;
  vctp(n) = "p";
  vclsbn(n) = vcstnp(n) = vcbseq(n) = vcbsor(n) = 0;
  vcstat(n) = "c";
  vclb(n) = std::string(80, ' ');
  ncsmvc(n) = 0;
  vcsm(n) = 0;
  vclev(n) = 0;
  vclevc(n) = std::string(16, ' ');
}

void klnewcs(std::int32_t n) {
  csnam(n) = std::string(12, ' ');
  cslsbn(n) = cslmdn(n) = csnind(n) = csstnp(n) = 0;
  cslb(n) = std::string(80, ' ');
  cstp(n) = " ";
  csiufm(n) = "n";
  csmpdm(n) = csmpcd(n) = 0;
  csmptp(n) = "? ";
  csraveraz(n) = "n";
  csas(n) = "n";
  csvrp(n) = 0;
  cssm(n) = 0;
  csdif(n) = 0;
  csow(n) = 0;
}

void klneweq(std::int32_t n) {
  eqnam(n) = std::string(20, ' ');
  eqnind(n) = eqstnp(n) = eqign(n) = 0;
  eqstat(n) = "c";
  eqlb(n) = std::string(80, ' ');
  eqsm(n) = 0;
  eqorig(n) = std::string(6, ' ');
  // The positions start at -1 and not at 0 like the numbers above, so a test for an unset position
  // must not compare with 0.
  eqendename_lno(n) = eqendename_cno(n) = eqendformula_lno(n) = eqendformula_cno(n) = -1;
  eqhomotopycsno(n) = 0;
}

void klnewfm(std::int32_t n) {
  fmlscs(n) = std::string(12, ' ');
  fmlscn(n) = fmncsi(n) = fmcsip(n) = 0;
  fminit(n) = "n";
  fmastp(n) = " ";
  fmtp(n) = "u";
  fmlb(n) = std::string(80, ' ');
  fmsm(n) = 0;
  fmhasras(n) = "n";
  fmhasrandom(n) = "n";
}

void klnewud(std::int32_t n) {
  udlscn(n) = udncvi(n) = udcvip(n) = 0;
  udtp(n) = "p";
  udastp(n) = "n";
  udlscs(n) = std::string(12, ' ');
}

void klnewrd(std::int32_t n) {
  rdcsn(n) = rdfln(n) = 0;
  rdinit(n) = rdud(n) = "n";
  rdtp(n) = " ";
  rdastp(n) = rdifheaderexists(n) = "n";
  rdhd(n) = "    ";
  rdsm(n) = 0;
  // The seven integers of a read form one row of rdarg and are cleared one by one.
  for (std::int32_t j = 1; j <= 7; ++j) rdarg(n, j) = 0;
  rdlnm(n) = std::string(70, ' ');
}

// The integers are set to -1 here, whereas klalig builds them as 0, so a new entry needs this call
// before -1 can be relied on as its starting value.
void klnewig(std::int32_t n) {
  igtp(n) = "  ";
  iglno(n) = igsc(n) = igec(n) = -1;
  igraveraz(n) = "n";
  igtbn(n) = igcno(n) = ncsrig(n) = -1;
  igsyer(n) = igsmer(n) = igiskw(n) = "n";
  igendlno(n) = igendcno(n) = igslineqn(n) = igelineqn(n) = -1;
}

}  // namespace table
