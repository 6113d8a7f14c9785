// The new files that this run's statements name, kept so that no two of them take one name.
#include "utilities/run_outputs.h"

#include <filesystem>
#include <vector>

#include "messages/messages.h"
#include "platform/file_identity.h"
#include "utilities/pending_log.h"
#include "utilities/fixed_text.h"
#include "messages/status.h"

namespace ovoutputs {

namespace {

struct Claimed {
  std::string name;
  std::string statement;
};

std::vector<Claimed>& claimed() {
  static std::vector<Claimed> c;
  return c;
}

// Two names of new files are one file when they are written alike once "." and ".." are taken
// out, or when both exist as one file.
bool same_name(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const auto na = std::filesystem::path(a).lexically_normal(), nb = std::filesystem::path(b).lexically_normal();
  if (na == nb) return true;
  return platform::same_file(a, b);
}

}  // namespace

void claim(std::string_view name, std::string_view statement, std::string& errmes) {
  const std::string n = trim(name);
  if (n.empty()) return;
  for (const Claimed& c : claimed()) {
    if (c.statement == statement || !same_name(c.name, n)) continue;
    ovpendinglog::refusing(c.name);
    ovpendinglog::refusing(n);
    std::string e;
    ovtog('t', 0, R"(\n \%\% The same name '%t' is given to two new files of this run:)",
          R"(\n  by the "%t" statement)", R"(\n  and by the "%t" statement. Please change one of these.)", n,
          c.statement, statement, 0, 0, 0.0f, 0.0f, e);
    return raise_error("OVOUTPUTS", "E-Two new files with one name", errmes);
  }
  claimed().push_back({n, std::string(statement)});
}

void clear() { claimed().clear(); }

}  // namespace ovoutputs
