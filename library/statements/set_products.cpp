// Product names: the two element names joined by "_", shortened with a numbered prefix when
// they would not fit in 12 characters; every name is checked against the earlier ones, because
// two equal names would break every later lookup in the set.
#include "statements/set_products.h"

#include <algorithm>
#include <new>
#include <unordered_set>
#include <vector>

#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/token_records.h"
#include "utilities/fixed_text.h"
#include "utilities/sorting.h"

namespace {

constexpr std::string_view kMe = "KGELPR";

// Fetches one name at the 12-character width, from memory when eltun is 0 and otherwise from the
// element file.
bool get_name(std::int32_t eltun, TableArray<std::string>& stel, std::int32_t pos,
              std::string& name, std::string& errmes) {
  if (eltun == 0) {
    name = pad(stel(pos), 12);
    return true;
  }
  name.assign(12, ' ');
  klgtrc(eltun, pos, name, errmes);
  if (failed(errmes)) return peret(kMe), false;
  name = pad(name, 12);
  return true;
}

// The numbered prefix form of element k of a set whose name begins with setname.
std::string abbreviate(std::string_view setname, std::int32_t k, const std::string& name) {
  // The prefix is the first letter of the set name in upper case and the element number, so the
  // start of the name tells elements apart even after it is cut.
  std::string prefix = upper_case(std::string(1, setname.empty() ? ' ' : setname[0]));
  prefix += std::to_string(k);
  const std::string t = trim(name);
  std::string out;
  // A prefix that the name already carries is not doubled. For element 3 of set "Com", both "food"
  // and "c3food" become "C3food".
  if (lower_case(t.substr(0, prefix.size())) != lower_case(prefix) || t.size() < prefix.size()) {
    out = prefix + t;
  } else {
    out = prefix + t.substr(prefix.size());
  }
  if (out.size() > 12) out.resize(12);
  return out;
}

}  // namespace

void kgelpr(std::int32_t eltun, std::int32_t /*mmel*/, TableArray<std::string>& stel,
            std::string_view name1, std::string_view name2, std::string_view /*nameprod*/,
            std::int32_t elad1, std::int32_t elad2, std::int32_t eladp, std::int32_t n1,
            std::int32_t n2, std::int32_t& done, std::string& clash1, std::string& clash2,
            std::int32_t& iclash, std::int32_t& jclash, std::string& errmes) {
  done = 0;
  std::vector<std::string> s1(static_cast<std::size_t>(std::max(0, n1)));
  std::vector<std::string> s2(static_cast<std::size_t>(std::max(0, n2)));
  std::size_t l1 = 0, l2 = 0;
  // All names are read before any product is formed, since the longest name of each set decides
  // how the whole set is shortened.
  for (std::int32_t i = 1; i <= n1; ++i) {
    if (!get_name(eltun, stel, elad1 + i - 1, s1[i - 1], errmes)) return;
    l1 = std::max(l1, trimmed_length(s1[i - 1]));
  }
  for (std::int32_t j = 1; j <= n2; ++j) {
    if (!get_name(eltun, stel, elad2 + j - 1, s2[j - 1], errmes)) return;
    l2 = std::max(l2, trimmed_length(s2[j - 1]));
  }
  bool ab1 = false, ab2 = false;
  std::size_t max1 = 12, max2 = 12;
  // The "_" takes one of the 12 characters, so lengths 5 and 6 just fit. With 4 and 10 the first
  // set stays whole and the second is cut to 7. With 7 and 8 both are shortened, to 6 and 5.
  if (l1 + l2 < 12) {
  } else if (l1 < 6) {
    max1 = l1;
    ab2 = true;
    max2 = 11 - l1;
  } else if (l2 < 6) {
    ab1 = true;
    max1 = 11 - l2;
    max2 = l2;
  } else {
    ab1 = ab2 = true;
    max1 = 6;
    max2 = 5;
  }
  bool clash = false;
  std::unordered_set<std::string> seen;
  seen.reserve(static_cast<std::size_t>(std::max<std::int64_t>(
      0, static_cast<std::int64_t>(n1) * std::max(0, n2))));
  std::int32_t k = 0;
  // The element of the first set varies fastest: with n1 = 2, product 3 pairs element 1 of the
  // first set with element 2 of the second.
  for (std::int32_t j = 1; j <= n2; ++j) {
    std::string p2 = ab2 ? abbreviate(name2, j, s2[j - 1]) : trim(s2[j - 1]);
    if (p2.size() > max2) p2.resize(max2);
    for (std::int32_t i = 1; i <= n1; ++i) {
      std::string p1 = ab1 ? abbreviate(name1, i, s1[i - 1]) : trim(s1[i - 1]);
      if (p1.size() > max1) p1.resize(max1);
      const std::string name = pad(p1 + "_" + p2, 12);
      ++k;
      // Only the first clash is reported, with the full names before shortening. The loop goes on,
      // so every product name is still stored.
      if (!seen.insert(lower_case(name)).second && !clash) {
        clash = true;
        clash1 = s1[i - 1];
        clash2 = s2[j - 1];
        iclash = i;
        jclash = j;
      }
      if (eltun == 0) {
        stel(eladp + k - 1) = name;
      } else {
        klptrc(eltun, eladp + k - 1, name, errmes);
        if (failed(errmes)) return peret(kMe);
      }
    }
  }
  // An empty product has no names that could clash and counts as done.
  if (!clash || n2 <= 0) done = 1;
}

// Writes the names of a base set in the order of their values. The values themselves are not
// changed.
void kgstrnk(std::int32_t n, std::int32_t direction, std::int32_t eladbase,
             std::int32_t eladranked, std::int32_t /*mmel*/, TableArray<std::string>& stel,
             std::span<const float> values, std::string& errmes) {
  if (n <= 0) return;
  std::vector<std::int32_t> index;
  std::vector<float> sorted;
  std::vector<std::string> base;
  try {
    index.resize(static_cast<std::size_t>(n));
    sorted.resize(static_cast<std::size_t>(n));
    base.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret("KGSTRNK");
  }
  ovrank(n, direction, values.first(static_cast<std::size_t>(n)), sorted, index);
  // The names are copied before any is written, so the ranked set may share storage with the base
  // set.
  for (std::int32_t k = 0; k < n; ++k) base[k] = stel(eladbase + k);
  // index holds element numbers counted from 1. Increasing values 5, 9, 2 give 3, 1, 2, so the
  // third base name comes first.
  for (std::int32_t k = 0; k < n; ++k) stel(eladranked + k) = base[index[k] - 1];
}
