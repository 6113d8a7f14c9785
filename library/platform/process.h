// Starting programs: always an argument vector through posix_spawn, never a shell command line.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (searched on PATH when it has no '/'). With wait, exit_status receives its exit
// code (128 + signal when killed). Returns 0, or an errno value with message set.
int spawn_program(const std::vector<std::string>& argv, bool wait, int& exit_status,
                  std::string& message);

}  // namespace platform
