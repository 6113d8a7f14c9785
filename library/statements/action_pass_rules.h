// Whether a READ, WRITE or DISPLAY action runs in the current pass: kgactionruns.
#pragma once

#include <cstdint>
#include <string_view>

// The pass an action meets.
struct ActionPass {
  bool prelim = false;           // the preliminary pass
  bool p1 = false, p2 = false, p3 = false;  // the three post-simulation passes
  bool firststep = false;        // first step of the first multi-step calculation
  bool dowr = false;             // writes of updated data and of all sets are wanted
  std::int32_t pass = 1;         // pass number of the multi-step calculation
  std::int32_t ksint = 1;        // current subinterval
  std::int32_t ksirnd = 1;       // round of the subinterval loop
};

// The action's own fields.
struct ActionFacts {
  std::string_view kind;         // "rd", "wr" (also a mapping write) or "ds"
  char doig = 'y';               // the statement's run flag for this pass
  char prelim = 'n';             // READ: belongs to the preliminary pass
  char updated = 'n';            // READ: the coefficient is updated
  bool updmod = false;           // update-mode write
  char csraveraz = 'n';          // update mode: the coefficient is a post-simulation one
  char cstp = 'r';               // "S" the write of all sets
  std::int32_t flno = 0;         // -1 the terminal
};

bool kgactionruns(const ActionPass& pass, const ActionFacts& action);
