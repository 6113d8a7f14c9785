// The seams through which the library calls up into the program that runs it: which program
// installs each, which program's run reaches the routine that calls it, and whether it is set
// now. A program's set-up installs every hook its run needs; a test runs each set-up and asks.
// Routines: ovhooks::hooks, ovhooks::missing_hooks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ovhooks {

// The programs, as bits of a mask.
enum Program : unsigned { nolvar = 1u, fendro = 2u, quilma = 4u };

struct HookState {
  std::string_view name;
  unsigned needed_by = 0;  // the programs whose run reaches the routine that calls it
  bool set = false;
};

// Every hook of the library, with its state now.
std::vector<HookState> hooks();
// The names of the hooks program p needs that are not set now.
std::vector<std::string> missing_hooks(Program p);

}  // namespace ovhooks
