#include "support/module_state.h"

#include <utility>
#include <vector>

namespace test_support {

namespace {

struct KeptState {
  std::function<void()> keep, restore;
};

// Function-local, so that the lists are there whatever order the files' initialisers run in.
std::vector<std::unique_ptr<KeptVariable>>& variables() {
  static std::vector<std::unique_ptr<KeptVariable>> v;
  return v;
}

std::vector<KeptState>& states() {
  static std::vector<KeptState> s;
  return s;
}

}  // namespace

void add_kept_variable(std::unique_ptr<KeptVariable> v) { variables().push_back(std::move(v)); }

void add_kept_state(std::function<void()> keep, std::function<void()> restore) {
  states().push_back({std::move(keep), std::move(restore)});
}

void keep_module_state() {
  for (auto& v : variables()) v->keep();
  for (auto& s : states()) s.keep();
}

void restore_module_state() {
  // The library's inner state first: closing the units a case left open may still read records.
  for (auto it = states().rbegin(); it != states().rend(); ++it) it->restore();
  for (auto& v : variables()) v->restore();
}

}  // namespace test_support
