// Condensed-system tables, closure lists and component names.
#include "tables/component_names.h"

#include <utility>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"

// Copies names and component counts of the selected variables into consecutive places, in the
// order of the full variable list. Action "c" selects status "c" alone, while "b" selects both "b"
// and "c": statuses c, b, c give 2 entries for "c" and 3 for "b".
void kgcvc(std::string_view action, std::int32_t numvc, std::int32_t expected, std::string& errmes) {
  constexpr std::string_view me = "KGCVC";
  const bool c = action == "c";
  if (!c && action != "b") return raise_internal(me, "E-Unexpected ACTION", errmes);
  auto& names = c ? dvinc1::CVCNAM : dvinc1::BVCNAM;
  auto& counts = c ? dvinc1::CVCNCP : dvinc1::BVCNCP;
  std::int32_t k = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::string& st = dvinc1::VCSTAT(v);
    if (!(st == "c" || (!c && st == "b"))) continue;
    ++k;
    // Entries beyond the tables are counted but not stored, so the check after the loop still
    // compares the true number with the expected one.
    if (k <= names.size() && k <= counts.size()) {
      names(k) = pad(dvinc1::VCNAM(v), 15);
      counts(k) = dvinc1::NCP(v);
    }
  }
  tsteqi(k, expected, "E 1 100", errmes);
  if (failed(errmes)) peret(me);
}

// The two code lists hold one character per component, variable after variable, with "at" as the
// offset of the current variable. The first pass checks and counts them; the second, in build,
// writes the component lists. CVCNCP must therefore be filled beforehand, as by kgcvc with action
// "c".
void kgcpep(std::string& errmes) {
  constexpr std::string_view me = "KGCPEP";
  using namespace dvinc5;
  std::int64_t at = 0;
  dvinc1::EXCMP.fill(0);
  // Counts first, so that a bad code is found before any list is written. The shocks are the
  // run's own again, so their count follows the shocked components (an accurate run had shocked
  // the components it held in their states too).
  std::int32_t nshock = 0;
  for (std::int32_t k = 1; k <= dvinc1::NUMCVC; ++k) {
    std::int32_t nx = 0, nn = 0, ny = 0;
    for (std::int32_t i = 1; i <= dvinc1::CVCNCP(k); ++i) {
      if (at + i > CPXNAP.size() || at + i > CPSHAP.size())
        return raise_internal(me, "E-Unexpected CPXNAP character  ", errmes);
      const char x = CPXNAP(at + i)[0], y = CPSHAP(at + i)[0];
      if (x == 'x') ++nx;
      else if (x == 'n') ++nn;
      else return raise_internal(me, std::string("E-Unexpected CPXNAP character ") + x, errmes);
      if (y == 'y') ++ny;
      else if (y != 'n') return raise_internal(me, std::string("E-Unexpected CPSHAP character ") + y, errmes);
    }
    // Any code other than "x" or "n" has already been refused, so these two counts add up to the
    // variable's number of components.
    dvinc1::EXCMP(k) = nx;
    dvinc1::ENDCMP(k) = nn;
    dvinc1::SHCOMP(k) = ny;
    nshock += ny;
    at += dvinc1::CVCNCP(k);
  }
  TSHOCK = nshock;
  // A variable contributes its component numbers only when its codes are mixed.
  auto build = [&](const TableArray<std::string>& codes, char mark, TableArray<std::int32_t>& list,
                   std::int32_t& total) {
    total = 0;
    std::int64_t base = 0;
    for (std::int32_t k = 1; k <= dvinc1::NUMCVC; ++k) {
      const std::int32_t n = dvinc1::CVCNCP(k);
      std::int32_t m = 0;
      for (std::int32_t i = 1; i <= n; ++i) m += codes(base + i)[0] == mark ? 1 : 0;
      // Codes x, n, x add 1 and 3 to the "x" list. Codes x, x, x add nothing, since the count
      // stored above already shows that the whole variable is meant.
      if (m > 0 && m < n) {
        for (std::int32_t i = 1; i <= n; ++i) {
          if (codes(base + i)[0] != mark) continue;
          // Room for one more entry is checked before it is written. A failure from incpar is
          // passed on as it is; a list that is still too short raises its own error.
          incpar(total + 1, MMLIST, "MMLIST", errmes);
          if (failed(errmes) || total + 1 > list.size()) {
            if (!failed(errmes)) raise_internal(me, "E-Parameter value problem", errmes);
            else peret(me);
            return false;
          }
          // The number stored is the position within its own variable, not within the whole code
          // list.
          list(++total) = i;
        }
      }
      base += n;
    }
    return true;
  };
  if (!build(CPXNAP, 'x', EXLST, TEXLST)) return;
  if (!build(CPXNAP, 'n', ENDLST, TNDLST)) return;
  build(CPSHAP, 'y', SHLST, TSHLST);
}

// Finds the name, the number of sets and the set numbers for the kind asked for, then builds one
// of three texts: the bare name, the name with its set names, or the name with its elements. The
// elements come from positions when bynumber is 0 and from cmpno otherwise.
void kgcvac(std::string_view kind, std::int32_t number, std::int32_t bynumber, std::int32_t cmpno,
            const std::array<std::int32_t, 7>& positions, std::string_view sep, std::int32_t quote,
            std::string& text, std::int32_t& length, std::string& errmes) {
  constexpr std::string_view me = "KGCVAC";
  std::string name;
  std::int32_t rank = 0;
  std::vector<std::int32_t> sets;
  // Copies as many consecutive set numbers as rank says, so rank must be assigned before each
  // call.
  auto take = [&](const TableArray<std::int32_t>& list, std::int64_t first) {
    for (std::int32_t k = 0; k < rank; ++k) sets.push_back(list(first + k));
  };
  if (kind == "cs") {
    name = dvinc1::CSNAM(number);
    rank = dvinc1::CSNIND(number);
    take(dvinc1::CSSTN, dvinc1::CSSTNP(number));
  } else if (kind == "va") {
    name = dvinc1::VCNAM(number);
    rank = dvinc1::VCNIND(number);
    take(dvinc1::VCSTN, dvinc1::VCSTNP(number));
  } else if (kind == "vb" || kind == "vc") {
    const bool b = kind == "vb";
    const auto& nin = b ? dvinc1::BVCNIN : dvinc1::CVCNIN;
    name = b ? dvinc1::BVCNAM(number) : dvinc1::CVCNAM(number);
    rank = nin(number);
    // The start in the set list is found by adding up the set counts of the earlier variables.
    // With counts 2, 0 and 1, the third variable starts at entry 3.
    std::int64_t first = 1;
    for (std::int32_t k = 1; k < number; ++k) first += nin(k);
    take(b ? dvinc1::BVCSTN : dvinc1::CVCSTN, first);
  } else {
    return raise_internal(me, "E-Unexpected CSVCTP:" + std::string(kind), errmes);
  }
  name = trim(name);
  // Without sets there is no element to show, so cmpno is not examined, even when it is negative.
  if (rank == 0) {
    text = name;
    length = static_cast<std::int32_t>(name.size());
    return;
  }
  std::vector<std::int32_t> pos(positions.begin(), positions.end());
  std::string part(128, ' ');
  std::int32_t plen = 0;
  if (bynumber != 0) {
    if (cmpno < 0) return raise_internal(me, "E-Unexpected Cmpno", errmes);
    // Component number 0 asks for the set names in place of elements.
    if (cmpno == 0) {
      ovagst(rank, rank, sets, 1, dvinc5::MMNST, NamesIn{std::as_const(dvinc5::STNM).span(), 12}, ",", part, plen, errmes);
      if (failed(errmes)) return peret(me);
      text = name + part.substr(0, static_cast<std::size_t>(plen));
      length = static_cast<std::int32_t>(text.size());
      return;
    }
    std::vector<std::int32_t> sz;
    // The product is kept in 64 bits so that large sets cannot overflow before the comparison.
    // Sizes 3 and 4 give 12, so component 13 is refused; zero and negative numbers were dealt with
    // above.
    std::int64_t size = 1;
    for (std::int32_t s : sets) {
      sz.push_back(dvinc5::SSZ(s));
      size *= dvinc5::SSZ(s);
    }
    if (size < cmpno) {
      std::string e;
      ovto2("ThisName=%t, cmpno=%i, ThisSize=%i", R"(\x)", name, "", cmpno,
            static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX)), e);
      ovto2("CSVCNO=%i, CSVCTP=%t", R"(\x)", kind, "", number, 0, e);
      return raise_internal(me, "E-CMPNO out of range", errmes);
    }
    // Turns the component number into one position per set, in the local copy of positions, so
    // both ways of choosing an element meet in the call below.
    ovcnta(cmpno, rank, 7, sz, pos, errmes);
    if (failed(errmes)) return peret(me);
  }
  ovatc2(rank, 7, pos, sets, dvinc5::MMNST, std::as_const(dvinc5::STELST).span(),
         std::as_const(dvinc5::ELAD).span(), dvinc3::MMEL,
         NamesIn{std::as_const(dvinc3::STEL).span(), 12}, sep,
         quote, part, plen, errmes);
  if (failed(errmes)) return peret(me);
  std::string el = part.substr(0, static_cast<std::size_t>(plen));
  // Only a single element gets its parentheses here; with more sets the text is used as ovatc2
  // returned it.
  if (rank == 1) el = "(" + el + ")";
  text = name + el;
  length = static_cast<std::int32_t>(text.size());
}
