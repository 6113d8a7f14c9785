// Length and character rules of the names of model objects.
#include "utilities/names.h"

#include <array>
#include <utility>

#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"
#include "utilities/strings_errors.h"
#include "utilities/letter_case.h"

// Decides whether a name suits its kind of object. The kind, compared without regard to case,
// selects a length limit; then the first letter, the length and, on request, the remaining
// characters are tested in that order, and the first failure ends the call. A bad name leaves
// valid false with a sentence in reason, while errmes reports faults in the call itself, such as
// an unknown kind.
void ovchname(std::string_view typestring, std::string_view name, std::int32_t testrest,
              bool& valid, std::string& reason, std::string& errmes) {
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 9> limits{{
      {"coefficient", 12},
      {"variable", 15},
      {"linear variable", 15},
      {"levels variable", 12},
      {"equation", 20},
      {"complementarity", 10},
      {"set", 12},
      {"set element", 12},
      {"logical file", 20},
  }};
  valid = false;
  const std::int32_t lt = klsll(typestring);
  if (lt > 20) return raise_internal("OVCHNAME", "E-MaxLenTypeString is too small", errmes);
  std::string kind = pad(typestring, 20);
  kltrcs(kind, "lower", errmes);
  if (failed(errmes)) return peret("OVCHNAME");
  // -1 marks a kind that has no table entry; the limits in the table are all positive.
  std::int32_t limit = -1;
  for (const auto& [k, n] : limits)
    if (trim(kind) == k) limit = n;
  if (limit < 0)
    return raise_internal("OVCHNAME", "E-Unexpected TypeString: " + std::string(typestring),
                            errmes);
  std::string display(typestring.substr(0, lt));
  if (!display.empty()) display[0] = upper_char(display[0]);

  bool isletter = false;
  // An empty name is tested as one blank, so name[0] is not read from an empty view.
  ovislt(name.empty() ? ' ' : name[0], isletter, errmes);
  if (!isletter) return ovutil::put_text(reason, display + " names must begin with a letter.");
  const std::int32_t l = klsll(name);
  if (l > limit) {
    std::string digits;
    std::int32_t count = 0;
    ovpitc(limit, digits, count, errmes);
    if (failed(errmes)) return peret("OVCHNAME");
    return ovutil::put_text(reason,
                            display + " names are restricted to " + digits + " characters.");
  }
  // With testrest 0 the later characters are accepted unseen: "a b" passes as a variable, but is
  // refused at its blank when testrest is set.
  if (testrest == 0 || l < 2) {
    valid = true;
    return;
  }
  for (std::int32_t i = 1; i < l; ++i) {
    const char c = name[i];
    bool letter = false, digit = false;
    ovislt(c, letter, errmes);
    ovisdg(c, digit, errmes);
    if (!letter && !digit && c != '_' && c != '@')
      return ovutil::put_text(reason, display + R"( names can contain only letters, digits, "_" or "@".)");
  }
  valid = true;
}
