// Sorting of real keys and of names, by fixed steps so that equal keys always land alike.
#include "utilities/sorting.h"

#include <algorithm>
#include <new>
#include <utility>

#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"
#include "utilities/letter_case.h"
#if ORVANTA_OLDER_RELEASE
#include "older/quick_sort.h"
#endif

namespace {

// 1-based views of the keys and the index.
struct RealSort {
  std::span<float> keys;
  std::span<std::int32_t> index;
  float& key(std::int64_t i) { return keys[i - 1]; }
  // Keys and index move together, so index[i - 1] goes on naming the place where keys[i - 1] stood
  // before the sort.
  void swap(std::int64_t a, std::int64_t b) {
    std::swap(keys[a - 1], keys[b - 1]);
    std::swap(index[a - 1], index[b - 1]);
  }
  // Partitions l..r around the middle key's value and recurses on both parts. Only ranges of seven
  // or more elements are partitioned; smaller ones go to the interchange loops below. Neither part
  // can equal the whole range, so the recursion ends.
  void qs(std::int64_t l, std::int64_t r) {
    if (r - l > 5) {
      // The pivot is a copy, because a swap may move the element it came from.
      const float p = key((l + r) / 2);
      // Both cursors start one place outside the range, since each scan steps before it tests.
      std::int64_t i = l - 1, j = r + 1;
      for (;;) {
        // The strict comparisons stop on keys equal to p. The pivot, and later the keys just
        // swapped, therefore halt the scans inside l..r without a bounds test.
        do ++i; while (key(i) < p);
        do --j; while (key(j) > p);
        if (i >= j) break;
        swap(i, j);
      }
      // When both scans stop on the same element it stays in the left part, and i steps past it so
      // that the parts do not overlap.
      if (i == j) ++i;
      if (l < j) qs(l, j);
      if (i < r) qs(i, r);
    } else if (l < r) {
      // Short ranges: interchange sort, which never swaps equal keys.
      for (std::int64_t p = l; p <= r - 1; ++p)
        for (std::int64_t k = p + 1; k <= r; ++k)
          if (key(p) > key(k)) swap(p, k);
    }
  }
};

}  // namespace

void ovqsort(std::int32_t n, std::int32_t descending, std::span<float> keys,
             std::span<std::int32_t> index) {
  // Never beyond the arrays given.
  const std::int64_t m = std::min<std::int64_t>({static_cast<std::int64_t>(n),
                                                 static_cast<std::int64_t>(keys.size()),
                                                 static_cast<std::int64_t>(index.size())});
  // A zero or negative n, or an empty span, leaves keys and index as they were.
  if (m <= 0) return;
  for (std::int64_t i = 1; i <= m; ++i) index[i - 1] = static_cast<std::int32_t>(i);
  RealSort s{keys, index};
#if ORVANTA_OLDER_RELEASE
  // The older release's inner procedures: the same steps, the exchange sort written apart.
  ovqsort::keys = keys.first(static_cast<std::size_t>(m));
  ovqsort::index = index.first(static_cast<std::size_t>(m));
  ovqsort::quick_sort_1(1, static_cast<std::int32_t>(m));
  ovqsort::keys = {};
  ovqsort::index = {};
#else
  s.qs(1, m);
#endif
  // Descending order is the ascending result reversed, so equal keys also come out reversed. Keys
  // 2, 7, 2 sort to 2, 2, 7 with index 1, 3, 2, and reversing gives 7, 2, 2 with index 2, 3, 1. An
  // odd middle element stays put.
  if (descending != 0)
    for (std::int64_t i = 1; i <= m / 2; ++i) s.swap(i, m + 1 - i);
}

void ovrank(std::int32_t n, std::int32_t descending, std::span<const float> keys,
            std::span<float> sorted, std::span<std::int32_t> index) {
  const std::int64_t m = std::min<std::int64_t>({static_cast<std::int64_t>(n),
                                                 static_cast<std::int64_t>(keys.size()),
                                                 static_cast<std::int64_t>(sorted.size())});
  if (m <= 0) return;
  // The sort works in place, so it runs on this copy and the caller's keys stay unchanged.
  std::copy(keys.begin(), keys.begin() + m, sorted.begin());
  ovqsort(static_cast<std::int32_t>(m), descending, sorted, index);
}

namespace lexicalsort {

char uppercase(char c) { return upper_char(c); }

namespace {

// sortchar pads or cuts each key to this length, which lets less read positions 0 to 49 without
// checking sizes.
constexpr std::size_t keylen = 50;

// Strict order: equal keys give false both ways. The mode comes from the shared casesensitive,
// which sortchar sets before sorting.
bool less(const std::string& a, const std::string& b) {
  if (casesensitive) {
    for (std::size_t i = 0; i < keylen; ++i) {
      // Compared as unsigned, so bytes above 127 sort after ASCII whether or not plain char is
      // signed.
      const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (x != y) return x < y;
    }
    return false;
  }
  // Beyond the longer trimmed length both keys hold only blanks. Within it the shorter key
  // supplies its padding: for "ab" and "abc" the third pair sets a blank against the letter.
  const std::size_t m = std::max(trim(a).size(), trim(b).size());
  for (std::size_t i = 0; i < m; ++i) {
    const unsigned char x = static_cast<unsigned char>(uppercase(a[i]));
    const unsigned char y = static_cast<unsigned char>(uppercase(b[i]));
    if (x != y) return x < y;
  }
  return false;
}

// Reorders the positions in idx and leaves the strings where they are. For C, A, B the index goes
// from 1, 2, 3 to 2, 1, 3 and ends as 2, 3, 1.
void qs(std::vector<std::int32_t>& idx, const std::vector<std::string>& keys, std::int64_t l,
        std::int64_t r) {
  if (l >= r) return;
  auto at = [&](std::int64_t i) -> std::int32_t& { return idx[i - 1]; };
  auto key = [&](std::int64_t i) -> const std::string& { return keys[at(i) - 1]; };
  std::swap(at(l), at((l + r) / 2));
  std::int64_t last = l;
  for (std::int64_t i = l + 1; i <= r; ++i)
    if (less(key(i), key(l))) {
      // Places l + 1 to last hold keys less than the pivot at l; those from last + 1 up to i - 1
      // hold keys that are not less.
      ++last;
      std::swap(at(last), at(i));
    }
  // Puts the pivot in its final place. Both recursive calls leave it out, so their ranges shrink.
  std::swap(at(l), at(last));
  qs(idx, keys, l, last - 1);
  qs(idx, keys, last + 1, r);
}

}  // namespace

void sortchar(NamesInOut names, std::span<std::int32_t> index, std::optional<bool> ignorecase,
              std::string& errmes) {
  casesensitive = ignorecase.has_value() ? !*ignorecase : true;
  const std::int64_t n = names.size();
  if (static_cast<std::int64_t>(index.size()) < n)
    return raise_internal("SORTCHAR", ovutil::outside_array, errmes);
  // A filled indexarray means another sort is still running, and this call is refused instead of
  // overwriting its index.
  if (indexarray.has_value()) {
    ovaerr(5014, errmes);
    return peretm("SORTCHAR", errmes);
  }
  std::vector<std::string> keys;
  try {
    // All allocation happens before any name is changed, so running out of memory leaves names and
    // index untouched.
    keys.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 1; i <= n; ++i) keys.push_back(pad(names.items[i - 1], keylen));
    indexarray.emplace(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    // Without this reset the next call would be refused as if a sort were running.
    indexarray.reset();
    ovaerr(5014, errmes);
    return peretm("SORTCHAR", errmes);
  }
  std::vector<std::int32_t>& idx = *indexarray;
  for (std::int64_t i = 0; i < n; ++i) idx[i] = static_cast<std::int32_t>(i + 1);
  qs(idx, keys, 1, n);
  for (std::int64_t i = 1; i <= n; ++i) {
    // Reads from the key copies, because names is being overwritten in the same loop.
    names.set(i, keys[idx[i - 1] - 1]);
    index[i - 1] = idx[i - 1];
  }
  indexarray.reset();
}

void sortchar(NamesInOut names, std::span<std::int32_t> index, std::string& errmes) {
  sortchar(names, index, std::nullopt, errmes);
}

}  // namespace lexicalsort
