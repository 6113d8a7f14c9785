// Platform and format constants.
#include "utilities/constants.h"

#include <array>
#include <utility>

#include "messages/messages.h"
#include "messages/release.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"

namespace {
// Fixed when the library is built: file names and separators follow the system it runs on.
#ifdef _WIN32
constexpr std::string_view build_opsys = "windows";
#else
constexpr std::string_view build_opsys = "unix";
#endif

// An entry answers a request only when the whole trimmed key equals its text, so keys are
// case-sensitive. Answers that depend on the operating system are not listed here; ovbnf1_for
// works them out from opsys.
struct IntConst {
  std::string_view key;
  std::int32_t value;
};
constexpr std::array<IntConst, 14> int_constants{{
    {"ff", 12},
    {"mmrli", 8000},
    {"mmrlr", 8000},
    {"mmrlch", 30000},
    {"mmrdr", 200},
    {"tab", 9},
    // The older release prints for 80-column pages.
    {"page width", ovrelease::older_release ? 80 : 132},
    {"page length", 58},
    {"chprl", 4},
    {"chpi", 4},
    {"machf", 6},
    {"mxrecl", 32000},
    {"max read length", 512},
    {"ctrlz", 26},
}};
}  // namespace

void ovwopsys(std::string& kind, std::string&) {
  if (kind.empty()) kind.assign(7, ' ');
  kind = pad(build_opsys, kind.size());
}

namespace ovconstants {
// The table is searched before opsys is looked at, so an unknown system kind fails only for the
// two keys that depend on it. On failure value is left as it was.
void ovbnf1_for(std::string_view opsys, std::string_view key, std::int32_t& value,
                std::string& errmes) {
  const std::string k = trim(key);
  for (const auto& c : int_constants) {
    if (k == c.key) {
      value = c.value;
      return;
    }
  }
  if (k == "case-sensitive file names" || k == "dirsep") {
    const std::string os = pad(opsys, 7);
    const bool win = trim(os) == "windows", unix_ = trim(os) == "unix";
    if (!win && !unix_) return raise_internal("OVBNF1", "E-Unexpected OpSystem:" + os, errmes);
    // These are character codes: 92 is the backslash and 47 the slash. Callers cast the number to
    // char before searching names with it.
    if (k == "dirsep")
      value = win ? 92 : 47;
    else
      value = win ? 0 : 1;
    return;
  }
  raise_internal("OVBNF1", "E-Unexpected key", errmes);
}
}  // namespace ovconstants

void ovbnf1(std::string_view key, std::int32_t& value, std::string& errmes) {
  std::string os(7, ' ');
  ovwopsys(os, errmes);
  // ovwopsys does not write errmes, so a failure seen here was already set by the caller; the
  // lookup is then skipped.
  if (failed(errmes)) return peret("OVBNF1", errmes);
  ovconstants::ovbnf1_for(os, key, value, errmes);
}

void ovbnfc(std::string_view key, std::string& text, std::int32_t& length, std::string& errmes) {
  static const std::array<std::pair<std::string_view, std::string_view>, 5> table{{
      {"npch", "\x01"},
      {"max real", "3.39E38"},
      {"min real", "-3.39E38"},
      {"max int", "2147483647"},
      {"min int", "-2147483647"},
  }};
  const std::string k = trim(key);
  for (const auto& [name, value] : table) {
    if (k == name) {
      ovutil::put_text(text, value);
      // length counts the constant itself, not the field: "max int" gives 10 even when text came
      // in with 20 characters.
      length = static_cast<std::int32_t>(value.size());
      return;
    }
  }
  ovto1(R"(\n Unexpected KEY '%t'.)", key, 0, errmes);
  if (failed(errmes)) return peret("OVBNFC", errmes);
  raise_error("OVBNFC", "E-Unexpected key", errmes);
}
