// Duplicate names through an open-addressing hash table of name positions.
#include "utilities/hashing.h"

#include <new>
#include <utility>

#include "messages/kgdebg.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"
#include "utilities/letter_case.h"


namespace {
// State of a duplicate search carried from one call to the next.
std::string previousaction(20, ' ');
std::int32_t previousskips = 0;
// Position of the last duplicate in an "allfirst" series; "allcontinue" resumes one past it. It is
// 0 once a search found nothing more, when the table is gone too.
std::int32_t previousendpos = 0;

}  // namespace

namespace ovdup1 {

void ovelfhsh(std::string_view name, std::int32_t tablesize, std::int32_t& slot,
              std::string& errmes) {
  if (tablesize < 1) return raise_internal("OVELFHSH", ovutil::outside_array, errmes);
  const std::int32_t l = klsll(name);
  std::uint32_t h = 0;
  // The name is hashed from its last character to its first. Folding the top four bits back in and
  // clearing them keeps h below 2^28, so the next shift loses nothing. With l = 2, "ab" gives 98,
  // then 98 * 16 + 97 = 1665; a table of 7 gives 1665 % 7 + 1 = slot 7.
  for (std::int32_t k = l; k >= 1; --k) {
    h = (h << 4) + static_cast<unsigned char>(name[k - 1]);
    const std::uint32_t g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  slot = static_cast<std::int32_t>(h % static_cast<std::uint32_t>(tablesize)) + 1;
}

// Linear probing from the slot of the hash. result has two meanings: with found = 1 the position
// of the equal name, with found = 0 the empty slot where the caller may enter this one. skips is
// only added to, not reset, so the caller can sum it over many names.
void ovhashpr(std::string_view name, NamesIn names, std::int32_t, std::int32_t keylen,
              std::int32_t ignorecase, std::span<const std::int32_t> table,
              std::int32_t tablesize, std::int32_t& result, std::int32_t& found,
              std::int32_t& skips, std::string& errmes) {
  found = 0;
  std::string key = pad(name, keylen > 0 ? keylen : 0);
  // Case is folded before hashing, since names that count as equal must start at the same slot.
  if (ignorecase != 0) key = upper_case(key);
  std::int32_t s0 = 0;
  ovelfhsh(key, tablesize, s0, errmes);
  if (failed(errmes)) return peret("OVHASHPR");
  std::int32_t s = s0;
  for (;;) {
    if (s < 1 || s > tablesize || static_cast<std::size_t>(s) > table.size())
      return raise_internal("OVHASHPR", "E-Inx out of range", errmes);
    const std::int32_t v = table[s - 1];
    if (v == -1) {
      result = s;
      found = 0;
      return;
    }
    if (v <= 0 || v > tablesize || v > names.size())
      return raise_internal("OVHASHPR", "E-Q out of range", errmes);
    std::string other = pad(names(v), keylen > 0 ? keylen : 0);
    if (ignorecase != 0) other = upper_case(other);
    if (other == key) {
      result = v;
      found = 1;
      return;
    }
    s = s < tablesize ? s + 1 : 1;
    // Back at the first slot with no empty one met: without this stop a full table would be
    // searched for ever.
    if (s == s0) return raise_internal("OVHASHPR", "E-Hash table full", errmes);
    ++skips;
  }
}

void allhst(std::string_view action, std::int32_t size, std::string& errmes) {
  const std::string a = trim(action);
  if (a != "p" && a != "d") return raise_internal("ALLHST", "E-Unexpected ACTION", errmes);
  if (a == "p" && hashtable.has_value()) {
    ovaerr(5014, errmes);
    return peretm("ALLHST", errmes);
  }
  if (a == "d") {
    if (!hashtable.has_value()) {
      ovderr(1, errmes);
      return peretm("ALLHST", errmes);
    }
    // Action "d" starts afresh: the old entries are dropped, not carried over as in alldup1.
    hashtable.reset();
  }
  const std::int32_t n = size > 1 ? size : 1;
  // Built apart and moved in: a failed allocation leaves the table as it was (none).
  std::vector<std::int32_t> fresh;
  try {
    fresh.assign(static_cast<std::size_t>(n), -1);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peretm("ALLHST", errmes);
  }
  hashtable.emplace(std::move(fresh));
  lenhashtable = n;
}

// lenhashtable keeps its old value, so whether a table exists is told by has_value() alone.
void dallhst(std::string&) { hashtable.reset(); }

void alldup1(std::string_view action, std::int32_t size, std::string& errmes) {
  const std::string a = trim(action);
  if (a != "p" && a != "d") return raise_internal("ALLDUP1", "E-Unexpected ACTION", errmes);
  const std::size_t n = size > 0 ? static_cast<std::size_t>(size) : 0;
  try {
    if (a == "p") {
      if (dupteststrings.has_value()) {
        ovaerr(5014, errmes);
        return peretm("ALLDUP1", errmes);
      }
      dupteststrings.emplace(n, std::string(12, ' '));
      dimdupteststrings = size;
      return;
    }
    if (!dupteststrings.has_value()) {
      ovderr(1, errmes);
      return peretm("ALLDUP1", errmes);
    }
    // The texts held are kept: a smaller store would lose some of them.
    if (size < dimdupteststrings) return raise_internal("ALLDUP1", "E-New size below old size", errmes);
    dupteststrings2 = std::move(dupteststrings);
    // A moved-from optional still counts as holding a value. The reset makes has_value() false, by
    // which the handler below knows that the new store was not made and the old texts must go
    // back.
    dupteststrings.reset();
    dupteststrings.emplace(n, std::string(12, ' '));
    for (std::int32_t i = 0; i < dimdupteststrings; ++i) (*dupteststrings)[i] = (*dupteststrings2)[i];
    dupteststrings2.reset();
    dimdupteststrings = size;
  } catch (const std::bad_alloc&) {
    if (!dupteststrings.has_value() && dupteststrings2.has_value()) {
      dupteststrings = std::move(dupteststrings2);  // keep the old texts
      dupteststrings2.reset();
    }
    ovaerr(5014, errmes);
    peretm("ALLDUP1", errmes);
  }
}

void dalldup1(std::string&) {
  dupteststrings.reset();
}

void ovedp1(std::string& errmes) {
  dallhst(errmes);
  dalldup1(errmes);
}

}  // namespace ovdup1

void ovcda(std::string_view action, std::int32_t n, NamesIn names, std::int32_t ignorecase,
           std::int32_t& found, std::int32_t& first, std::int32_t& position, std::string& errmes) {
  const std::string a = trim(action);
  if (a != "first" && a != "allfirst" && a != "allcontinue")
    return raise_internal("OVCDA ", "E-Unexpected Action: " + std::string(action), errmes);
  const std::string prev = trim(previousaction);
  if (a == "allcontinue" && prev != "allfirst" && prev != "allcontinue")
    return raise_internal("OVCDA ", "E-PreviousAction problem", errmes);
  found = 0;
  first = 0;
  position = 0;
  std::int32_t skips = 0;
  if (n > 0) {
    if (n > names.size()) return raise_internal("OVCDA ", ovutil::outside_array, errmes);
    std::int64_t start = 1;
    bool have_table = true;
    if (a == "allcontinue") {
      skips = previousskips;
      start = static_cast<std::int64_t>(previousendpos) + 1;
      have_table = ovdup1::hashtable.has_value();  // none after a search that ended
    } else {
      // Three slots for each name keep the table at most a third full, unless capped, and the
      // probe runs short; 64 bits hold the product before it is cut to the largest 32-bit value.
      const std::int64_t slots = 3 * static_cast<std::int64_t>(n);
      ovdup1::allhst("p", static_cast<std::int32_t>(std::min<std::int64_t>(slots, INT32_MAX)), errmes);
      if (failed(errmes)) return peret("OVCDA ");
    }
    // Only names without an equal are entered, so first is the earliest position. For A, B, A, B
    // "allfirst" stops at position 3 with first = 1, and "allcontinue" at position 4 with first =
    // 2; as 4 is n, the table goes, and a further call finds nothing.
    for (std::int64_t i = start; have_table && i <= n; ++i) {
      std::int32_t result = 0, fnd = 0;
      ovdup1::ovhashpr(names(i), names, n, names.len, ignorecase, *ovdup1::hashtable,
                       ovdup1::lenhashtable, result, fnd, skips, errmes);
      if (failed(errmes)) return peret("OVCDA ");
      if (fnd == 1) {
        found = 1;
        first = result;
        position = static_cast<std::int32_t>(i);
        break;
      }
      (*ovdup1::hashtable)[result - 1] = static_cast<std::int32_t>(i);
    }
    // Debug option 185: report the number of skips of the duplicate-name search.
    if (kgdebg::DEBG(185) != 0) {
      ovto1(" [%t. SKIPS=%i]", "OVCDA ", skips, errmes);
      if (failed(errmes)) return peret("OVCDA ");
    }
    // A series that stops before the end leaves the table for "allcontinue". A new "first" or
    // "allfirst" in between would fail in allhst, which refuses a second table.
    if (found == 0 || position == n || a == "first") ovdup1::dallhst(errmes);
  }
  previousaction = pad(a, 20);
  if (a != "first") {
    previousskips = found ? skips : 0;
    previousendpos = position;
  }
}
