// The files that this run reads, kept so that no new file replaces one of them.
#include "utilities/run_inputs.h"

#include <algorithm>
#include <vector>

#include "platform/file_identity.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"

namespace ovinputs {

namespace {

struct Kept {
  std::string name;
  std::string role;
  std::string tag;
};

std::vector<Kept>& kept() {
  static std::vector<Kept> k;
  return k;
}

}  // namespace

void keep(std::string_view name, std::string_view role, std::string_view tag) {
  const std::string n = trim(name);
  if (n.empty()) return;
  kept().push_back({n, std::string(role), lower_case(trim(tag))});
}

void release(std::string_view tag) {
  const std::string t = lower_case(trim(tag));
  if (t.empty()) return;
  auto& k = kept();
  k.erase(std::remove_if(k.begin(), k.end(), [&](const Kept& e) { return e.tag == t; }), k.end());
}

// A name counts as kept when it is written the same way or leads to the same file on disk (so
// "./a.har", a link to it or another spelling of its folder count too).
std::string role_of(std::string_view name) {
  const std::string n = trim(name);
  if (n.empty()) return {};
  for (const Kept& e : kept())
    if (e.name == n || platform::same_file(e.name, n)) return e.role;
  return {};
}

void clear() { kept().clear(); }

}  // namespace ovinputs
