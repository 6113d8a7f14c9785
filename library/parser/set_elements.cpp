#include "parser/set_elements.h"

#include <cctype>
#include <limits>
#include <new>

#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "solve/lhs_store.h"
#include "tables/table_alloc.h"
#include "utilities/fixed_text.h"
#include "utilities/hashing.h"
#include "utilities/strings.h"

namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A digit string's value, or -1 when it does not fit 4 bytes.
std::int64_t value_of(std::string_view digits) {
  std::int64_t v = 0;
  for (char c : digits) {
    v = 10 * v + (c - '0');
    if (v > std::numeric_limits<std::int32_t>::max()) return -1;
  }
  return v;
}

}  // namespace

void element_range(std::string_view a_in, std::int32_t la, std::string_view b_in, std::int32_t lb,
                   std::int64_t room, ElementRange& r, std::string& errmes) {
  r = ElementRange{};
  // Only 12 characters of the earlier name are kept; its token may have been longer.
  const std::string a = pad(a_in.substr(0, std::min<std::size_t>(12, a_in.size())), static_cast<std::size_t>(std::max(la, 0)));
  const std::string b = pad(b_in, static_cast<std::size_t>(std::max(lb, 0)));
  auto fail = [&](std::string s1, std::string s2 = R"(\x)", std::string c1 = " ") {
    r.error = true;
    r.s1 = std::move(s1);
    r.s2 = std::move(s2);
    r.c1 = std::move(c1);
  };
  std::size_t m = 0;
  while (m < a.size() && m < b.size() && a[m] == b[m]) ++m;
  if (m == 0) return fail(" Element names before and after this have no common stem.");
  std::size_t s = m;
  while (s > 0 && digit(a[s - 1])) --s;
  const std::string stem = a.substr(0, s);
  if (s == a.size() || s == b.size())
    return fail(" Expected at least one digit after common stem in names", " before and after this.");
  const std::string da = a.substr(s), db = b.substr(s);
  for (char c : da + db)
    if (!digit(c)) return fail(" Expected digits only after common stem in names", " before and after this.");
  const std::string range = trim(a) + " - " + trim(b);
  const std::int64_t n1 = value_of(da), n2 = value_of(db);
  // A range never expands beyond what a count and the element store can hold.
  if (n1 < 0 || n2 < 0) return fail(R"( The element range "%t" is too large.)", R"(\x)", range);
  if (n1 >= n2)
    return fail(" After the common stem, expected first integer to be less", " than the second.");
  const std::size_t w1 = da.size(), w2 = db.size();
  if (w2 < w1 || (w1 < w2 && ((da[0] == '0' && w1 > 1) || db[0] == '0'))) {
    fail(" Digits before and after the common stem do not match.");
    const std::string t1 = std::to_string(n1), t2 = std::to_string(n2);
    std::string line = "   Expected '" + stem + t1 + " - " + stem + t2 + "'";
    if (t1.size() < t2.size())
      line += " or '" + stem + std::string(t2.size() - t1.size(), '0') + t1 + " - " + stem + t2 + "'";
    r.line2 = line.substr(0, 75);
    return;
  }
  if (n2 - n1 > room) return fail(R"( The element range "%t" is too large.)", R"(\x)", range);
  // The names are held twice, in this list and then in the element table: a range that the
  // memory cannot hold is too large as well, and an allocation that fails all the same is
  // reported as the shortage it is.
  const std::int64_t bytes = (n2 - n1) * 2 * static_cast<std::int64_t>(sizeof(std::string));
  if (!ovtables::allocation_allowed(bytes) || !kgmnz::default_memory_gate(bytes))
    return fail(R"( The element range "%t" is too large.)", R"(\x)", range);
  try {
    r.names.reserve(static_cast<std::size_t>(n2 - n1));
    for (std::int64_t k = n1 + 1; k <= n2; ++k) {
      std::string t = std::to_string(k);
      if (w1 == w2 && t.size() < w1) t = std::string(w1 - t.size(), '0') + t;
      r.names.push_back(pad(stem + t, 12));
    }
  } catch (const std::bad_alloc&) {
    r.names = {};
    ovaerr(5014, errmes);
  }
}

void element_duplicates(std::span<const std::string> names, std::int32_t& found,
                        std::int32_t& earlier, std::int32_t& later, std::string& errmes) {
  found = earlier = later = 0;
  if (names.size() < 2) return;
  ovcda("first", static_cast<std::int32_t>(names.size()), NamesIn{names, 12}, 1, found, earlier,
        later, errmes);
  if (failed(errmes)) peret("KLSST", errmes);
}
