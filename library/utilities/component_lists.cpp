// Component lists, their character form, and small search and sum routines.
#include "utilities/component_lists.h"

#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"

using ovutil::outside_array;

namespace {
// i counted from 1.
template <class T>
bool has(std::span<T> a, std::int64_t i) {
  // Both ends are checked, in 64 bits, so callers can pass a sum of offsets without it wrapping
  // first.
  return i >= 1 && i <= static_cast<std::int64_t>(a.size());
}
// Asks whether the first m elements exist. Zero or a negative m passes, which suits callers whose
// loops then do not run.
bool has_m(std::size_t size, std::int64_t m) { return m <= static_cast<std::int64_t>(size); }
}  // namespace

// Sums the first n elements. total is written only at the end, so it keeps its old value when a
// check fails; n = 0 gives 0.
void inttot(std::int32_t, std::int32_t n, std::span<const std::int32_t> array, std::int32_t& total,
            std::string& errmes) {
  tstlei(0, n, "E 1 110", errmes);
  if (failed(errmes)) return peret("INTTOT");
  if (!has_m(array.size(), n)) return raise_internal("INTTOT", outside_array, errmes);
  // Unsigned arithmetic makes overflow well defined: 2147483647 + 1 comes back as -2147483648,
  // where a signed sum would be undefined behaviour.
  std::uint32_t sum = 0;  // 4-byte sum, wrapping
  for (std::int32_t i = 0; i < n; ++i) sum += static_cast<std::uint32_t>(array[i]);
  total = static_cast<std::int32_t>(sum);
}

// Copies a component list. All four spans are checked before the first store, so a failure leaves
// the outputs as they were. Elements of newlist beyond listlen are not cleared.
void eqptr(std::int32_t m, std::span<const std::int32_t> counts, std::int32_t,
           std::int32_t listlen, std::span<const std::int32_t> list,
           std::span<std::int32_t> newcounts, std::int32_t& newlistlen,
           std::span<std::int32_t> newlist, std::string& errmes) {
  if (m > 0 && (!has_m(counts.size(), m) || !has_m(newcounts.size(), m)))
    return raise_internal("EQPTR ", outside_array, errmes);
  if (listlen > 0 && (!has_m(list.size(), listlen) || !has_m(newlist.size(), listlen)))
    return raise_internal("EQPTR ", outside_array, errmes);
  for (std::int32_t i = 0; i < m; ++i) newcounts[i] = counts[i];
  for (std::int32_t i = 0; i < listlen; ++i) newlist[i] = list[i];
  newlistlen = listlen;
}

// Makes the list empty by zeroing the counts and the length. The list storage itself is not
// touched, so old entries may remain there and must not be read past listlen.
void zroptr(std::int32_t m, std::span<std::int32_t> counts, std::int32_t& listlen,
            std::span<std::int32_t>, std::string& errmes) {
  if (m > 0 && !has_m(counts.size(), m)) return raise_internal("ZROPTR", outside_array, errmes);
  for (std::int32_t i = 0; i < m; ++i) counts[i] = 0;
  listlen = 0;
}

// Chooses just those items that have a single component which is already chosen. Such items are
// completely chosen, and complete items have no entries in a list, so the new list length is 0.
void mcptr(std::int32_t m, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> counts, std::span<std::int32_t> newcounts,
           std::int32_t& newlistlen, std::int32_t& nchosen, std::string& errmes) {
  if (m > 0 && (!has_m(sizes.size(), m) || !has_m(counts.size(), m) || !has_m(newcounts.size(), m)))
    return raise_internal("MCPTR ", outside_array, errmes);
  nchosen = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    newcounts[i] = (sizes[i] == 1 && counts[i] == 1) ? 1 : 0;
    nchosen += newcounts[i];
  }
  newlistlen = 0;
}

// Builds the complement of a component list. Only partly chosen items have list entries, in the
// old list and in the new one; complete and empty items just exchange their counts. For size 5
// with components 2 and 4 chosen, the new count is 3 and the new entries are 1, 3, 5. work needs
// room for the largest partly chosen item.
void opptr(std::int32_t m, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> counts, std::int32_t,
           std::span<const std::int32_t> list, std::int32_t capacity, std::int32_t,
           std::span<std::int32_t> newcounts, std::int32_t& newlistlen,
           std::span<std::int32_t> newlist, std::span<std::int32_t> work, std::string& errmes) {
  newlistlen = 0;
  if (m > 0 && (!has_m(sizes.size(), m) || !has_m(counts.size(), m) || !has_m(newcounts.size(), m)))
    return raise_internal("OPPTR ", outside_array, errmes);
  std::int64_t q = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    const std::int32_t size = sizes[i], count = counts[i];
    newcounts[i] = size - count;
    // Items with none or all chosen own no list entries, so q must not move for them; otherwise
    // later items would read the wrong entries.
    if (count <= 0 || count >= size) continue;
    if (!has_m(work.size(), size)) return raise_internal("OPPTR ", outside_array, errmes);
    for (std::int32_t j = 0; j < size; ++j) work[j] = 0;
    for (std::int32_t j = 1; j <= count; ++j) {
      if (!has(list, q + j)) return raise_internal("OPPTR ", outside_array, errmes);
      const std::int32_t c = list[q + j - 1];
      if (c < 1 || c > size) return raise_internal("OPPTR ", outside_array, errmes);
      work[c - 1] = 1;
    }
    std::int32_t added = 0;
    for (std::int32_t j = 1; j <= size; ++j) {
      if (work[j - 1] != 0) continue;
      const std::int64_t k = static_cast<std::int64_t>(newlistlen) + 1;
      // Two separate limits apply: the stated capacity, tested through incpar under the name
      // MMLIST, and the real length of newlist. newlistlen grows only after a store, so on failure
      // it counts the entries actually written.
      incpar(static_cast<std::int32_t>(k), capacity, "MMLIST", errmes);
      if (failed(errmes)) return peret("OPPTR ");
      if (!has(newlist, k)) return raise_internal("OPPTR ", outside_array, errmes);
      newlist[k - 1] = j;
      newlistlen = static_cast<std::int32_t>(k);
      ++added;
    }
    // Catches a component listed twice. With size 5, count 2 and entries 3, 3, only one component
    // is marked, so 4 are added where 3 were expected.
    if (added != size - count) return raise_error("OPPTR ", "E-addition check failed", errmes);
    q += count;
  }
}

// For one item, sets places to the order number of each component among the chosen ones, with 0
// for those not chosen. position is the number of list entries used by earlier items, and the
// caller carries it from item to item. With size 4, count 2 and entries 4, 1, places becomes 2, 0,
// 0, 1. A count above size returns with nothing changed.
void cntpos(std::int32_t size, std::int32_t count, std::int32_t, std::int32_t,
            std::span<const std::int32_t> list, std::int32_t& position,
            std::span<std::int32_t> places, std::string& errmes) {
  if (count > size) return;
  if (size > 0 && !has_m(places.size(), size)) return raise_internal("CNTPOS", outside_array, errmes);
  // A complete item has no list entries: each component is its own order number and position stays
  // where it is.
  if (count == size) {
    for (std::int32_t j = 1; j <= size; ++j) places[j - 1] = j;
    return;
  }
  for (std::int32_t j = 0; j < size; ++j) places[j] = 0;
  for (std::int32_t j = 1; j <= count; ++j) {
    const std::int64_t at = static_cast<std::int64_t>(position) + j;
    if (!has(list, at)) return raise_internal("CNTPOS", outside_array, errmes);
    const std::int32_t c = list[at - 1];
    if (c < 1 || c > size) return raise_internal("CNTPOS", outside_array, errmes);
    places[c - 1] = j;
  }
  if (count > 0) position += count;
}

// Stores value for the chosen components of one item and leaves the other flags alone, so the
// caller must set them beforehand. That also allows several calls to be laid over each other, as
// sbset does. position moves on only after a partly chosen item has been read without error.
void vlset(std::int32_t size, std::int32_t count, std::int32_t value, std::int32_t,
           std::int32_t, std::span<const std::int32_t> list, std::int32_t& position,
           std::span<std::int32_t> flags, std::string& errmes) {
  if (count <= 0 || count > size) return;
  if (!has_m(flags.size(), size)) return raise_internal("VLSET ", outside_array, errmes);
  if (count == size) {
    for (std::int32_t j = 0; j < size; ++j) flags[j] = value;
    return;
  }
  for (std::int32_t j = 1; j <= count; ++j) {
    const std::int64_t at = static_cast<std::int64_t>(position) + j;
    if (!has(list, at)) return raise_internal("VLSET ", outside_array, errmes);
    const std::int32_t c = list[at - 1];
    if (c < 1 || c > size) return raise_internal("VLSET ", outside_array, errmes);
    flags[c - 1] = value;
  }
  position += count;
}

// Describes a second choice relative to a first one. For each component in the first, flags gets 1
// if it is also in the second and 0 if not, with nentries counting the flags and nones the ones
// among them. With size 4, first choice 1, 3, 4 and second choice 3, the flags are 0, 1, 0.
void sbset(std::int32_t m, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> counts1, std::int32_t d1, std::int32_t d2,
           std::span<const std::int32_t> list1, std::span<const std::int32_t> counts2,
           std::int32_t d3, std::span<const std::int32_t> list2, std::int32_t mostentries,
           std::int32_t largestsize, std::span<std::int32_t> flags, std::int32_t& nentries,
           std::int32_t& nones, std::span<std::int32_t> work, std::string& errmes) {
  nentries = 0;
  nones = 0;
  std::int32_t p1 = 0, p2 = 0;
  if (m > 0 && (!has_m(sizes.size(), m) || !has_m(counts1.size(), m) || !has_m(counts2.size(), m)))
    return raise_internal("SBSET ", outside_array, errmes);
  for (std::int32_t i = 0; i < m; ++i) {
    // Items empty in the first choice are passed over without moving p2, so the second choice must
    // have no list entries for them; otherwise the reads of list2 get out of step.
    if (counts1[i] == 0) continue;
    const std::int32_t size = sizes[i];
    tstlei(size, largestsize, "E 3 110", errmes);
    if (failed(errmes)) return peretm("SBSET ", errmes);
    if (size > 0 && !has_m(work.size(), size)) return raise_internal("SBSET ", outside_array, errmes);
    for (std::int32_t j = 0; j < size; ++j) work[j] = 0;
    // The order matters: the first choice writes -1 and the second then overwrites its own
    // components with 1. What is still -1 belongs to the first only, and 0 to neither.
    vlset(size, counts1[i], -1, d1, d2, list1, p1, work, errmes);
    if (failed(errmes)) return peret("SBSET ");
    vlset(size, counts2[i], 1, d3, d3, list2, p2, work, errmes);
    if (failed(errmes)) return peret("SBSET ");
    for (std::int32_t j = 0; j < size; ++j) {
      if (work[j] == 0) continue;
      ++nentries;
      // nentries has already been raised here, so after a failed test it is one more than the
      // number of flags stored.
      tstlei(nentries, mostentries, "E 3 120", errmes);
      if (failed(errmes)) return peretm("SBSET ", errmes);
      if (!has(flags, nentries)) return raise_internal("SBSET ", outside_array, errmes);
      flags[nentries - 1] = work[j] == 1 ? 1 : 0;
      if (work[j] == 1) ++nones;
    }
  }
}

// Writes one character per component, item after item from position start: mark for chosen, fill
// for the rest. With sizes 2 and 3, counts 2 and 1, list entry 3, mark y and fill n, the text is
// yynny. total should be the sum of the sizes, since it fixes the range that is filled.
void ssltc2(std::int32_t keep, char mark, char fill, std::span<const std::int32_t> counts,
            std::span<const std::int32_t> list, std::span<const std::int32_t> sizes,
            std::int32_t total, std::int32_t m, std::int32_t, std::int32_t buflen,
            std::int32_t start, std::string& buffer, std::string& errmes) {
  const std::int64_t last = static_cast<std::int64_t>(start) + total - 1;
  // The end position is worked out in 64 bits and capped for the 32-bit argument, so a huge total
  // is tested as too large instead of wrapping to a small number.
  tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(last, INT32_MAX)), buflen, "E 1 110", errmes);
  if (failed(errmes)) {
    ovpger(0, errmes);
    return peretm("SSLTC2", errmes);
  }
  // The buffer positions written must exist, whatever the sizes say.
  const std::int64_t limit = std::min<std::int64_t>(buflen, static_cast<std::int64_t>(buffer.size()));
  if (start < 1 || (total > 0 && last > limit)) return raise_internal("SSLTC2", outside_array, errmes);
  if (m > 0 && (!has_m(counts.size(), m) || !has_m(sizes.size(), m)))
    return raise_internal("SSLTC2", outside_array, errmes);
  // With keep nonzero the old characters stay, and the marks are laid over what the buffer already
  // holds.
  if (keep == 0)
    for (std::int64_t p = start; p <= last; ++p) buffer[p - 1] = fill;
  std::int64_t p = start, q = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    const std::int32_t size = sizes[i], count = counts[i];
    if (count == size) {
      if (size > 0 && (p + size - 1 > limit)) return raise_internal("SSLTC2", outside_array, errmes);
      for (std::int32_t j = 0; j < size; ++j) buffer[p + j - 1] = mark;
    } else if (count > 0 && count < size) {
      for (std::int32_t j = 1; j <= count; ++j) {
        if (!has(list, q + j)) return raise_internal("SSLTC2", outside_array, errmes);
        const std::int64_t at = p + list[q + j - 1] - 1;
        if (at < 1 || at > limit) return raise_internal("SSLTC2", outside_array, errmes);
        buffer[at - 1] = mark;
      }
      // q passes over list entries and moves for partly chosen items only, while p passes over
      // characters and moves by size for each item.
      q += count;
    }
    p += size;
  }
}

void ssltc(char mark, char fill, std::span<const std::int32_t> counts,
           std::span<const std::int32_t> list, std::span<const std::int32_t> sizes,
           std::int32_t total, std::int32_t m, std::int32_t declen, std::int32_t buflen,
           std::int32_t start, std::string& buffer, std::string& errmes) {
  ssltc2(0, mark, fill, counts, list, sizes, total, m, declen, buflen, start, buffer, errmes);
  if (failed(errmes)) return peret("SSLTC ");
}

// The reverse of ssltc: reads marks from the buffer and rebuilds the list, checking each count
// against expected. The text nyy with mark y gives count 2 and entries 2, 3, while yyy gives count
// 3 and no entries. newlistlen counts only what this call adds after listoffset.
void ssctl(char mark, std::int32_t, std::int32_t start, std::string_view buffer, std::int32_t m,
           std::span<const std::int32_t> sizes, std::int32_t, std::int32_t countoffset,
           std::span<const std::int32_t> expected, std::int32_t capacity,
           std::string_view capname, std::int32_t listoffset, std::span<std::int32_t> newlist,
           std::int32_t& newlistlen, std::string& errmes) {
  newlistlen = 0;
  if (m > 0 && !has_m(sizes.size(), m)) return raise_internal("SSCTL ", outside_array, errmes);
  std::int64_t p = start;
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::int32_t s = sizes[i - 1];
    if (s <= 0) continue;
    if (p < 1 || p + s - 1 > static_cast<std::int64_t>(buffer.size()))
      return raise_internal("SSCTL ", outside_array, errmes);
    const std::string_view chars = buffer.substr(p - 1, s);
    std::int32_t count = 0;
    // A run of one repeated character means all or none chosen, which needs no list entries. A
    // size of 1 always ends up here. chars[0] exists because sizes of zero or less were skipped
    // above.
    if (chars.find_first_not_of(chars[0]) == std::string_view::npos) {
      count = chars[0] == mark ? s : 0;
    } else {
      for (std::int32_t j = 1; j <= s; ++j) {
        if (chars[j - 1] != mark) continue;
        const std::int64_t k = static_cast<std::int64_t>(listoffset) + newlistlen + 1;
        incpar(static_cast<std::int32_t>(std::min<std::int64_t>(k, INT32_MAX)), capacity, capname, errmes);
        if (failed(errmes)) return peret("SSCTL ");
        if (!has(newlist, k)) return raise_internal("SSCTL ", outside_array, errmes);
        newlist[k - 1] = j;
        ++newlistlen;
        ++count;
      }
    }
    // The index uses the item number i, so items skipped for their size still hold their place in
    // expected.
    const std::int64_t e = static_cast<std::int64_t>(countoffset) + i;
    if (!has(expected, e)) return raise_internal("SSCTL ", outside_array, errmes);
    if (count != expected[e - 1]) return raise_internal("SSCTL ", "E-Count mismatch", errmes);
    p += s;
  }
}

// Looks for the first match among count elements from start. position is counted from the
// beginning of the array, not from start: with start 5, a match on the third element tried gives
// 7. No match is not an error and leaves both results 0.
void iarfd(std::int32_t value, std::int32_t arraysize, std::span<const std::int32_t> array,
           std::int32_t start, std::int32_t count, std::int32_t& found, std::int32_t& position,
           std::string& errmes) {
  found = 0;
  position = 0;
  const std::int64_t end = static_cast<std::int64_t>(start) + count - 1;
  if (end > arraysize) return raise_internal("IARFD ", "E-END too large", errmes);
  if (count <= 0) return;
  if (!has(array, start) || !has(array, end)) return raise_internal("IARFD ", outside_array, errmes);
  for (std::int64_t i = start; i <= end; ++i)
    if (array[i - 1] == value) {
      found = 1;
      position = static_cast<std::int32_t>(i);
      return;
    }
}

// Finds the first entry equal to name, apart from trailing blanks and differences that the chcs
// text allows for. position is counted from the beginning of names. An absent name, or one longer
// than the entries, gives found 0 without an error.
void gicfd(std::string_view name, std::int32_t arraysize, NamesIn names, std::int32_t start,
           std::int32_t count, std::int32_t& found, std::int32_t& position, std::string& errmes) {
  found = 0;
  position = 0;
  tstlei(1, start, "E 1 110", errmes);
  if (failed(errmes)) return peretm("GICFD ", errmes);
  const std::int64_t end = static_cast<std::int64_t>(start) + count - 1;
  tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(end, INT32_MAX)), arraysize, "E 1 120", errmes);
  if (failed(errmes)) return peretm("GICFD ", errmes);
  if (count <= 0) return;
  if (end > names.size()) return raise_internal("GICFD ", outside_array, errmes);
  const std::int32_t len = names.len;
  const std::int32_t l = name.empty() ? 0 : klsll(name);
  if (l > len) return;
  // A blank name is a request for the first blank entry.
  if (l == 0) {
    for (std::int64_t k = start; k <= end; ++k)
      if (trim(names(k)).empty()) {
        found = 1;
        position = static_cast<std::int32_t>(k);
        return;
      }
    return;
  }
  if (l > 200) {
    ovtog('t', 0, R"(\n Must increase parameter MMLEN )", "declared locally in subroutine '%t'.", R"(\x)",
          "GICFD ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("GICFD ");
    incpar(l, 200, "MMLEN", errmes);
    if (failed(errmes)) return peret("GICFD ");
  }
  std::string swapped;
  chcs(name.substr(0, l), swapped, errmes);
  for (std::int64_t k = start; k <= end; ++k) {
    const std::string e = names(k);
    // Text beyond the length of name rules the entry out, so abc does not match abcd.
    if (l < len && e.find_first_not_of(' ', l) != std::string::npos) continue;
    if (e[l - 1] == ' ') continue;
    bool same = true;
    // Each character may match either name or the chcs text at the same place, so one entry can
    // match partly through the one and partly through the other.
    for (std::int32_t i = 0; i < l && same; ++i) same = e[i] == name[i] || e[i] == swapped[i];
    if (same) {
      found = 1;
      position = static_cast<std::int32_t>(k);
      return;
    }
  }
}
