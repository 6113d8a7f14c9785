// Starting programs: always an argument vector through posix_spawn, never a shell command line.
// Routines: spawn_program, spawn_background, child_ended, terminate_process.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (searched on PATH when it has no '/'). With wait, exit_status receives its exit
// code (128 + signal when killed). Returns 0, or an errno value with message set.
int spawn_program(const std::vector<std::string>& argv, bool wait, int& exit_status,
                  std::string& message);

// Starts argv[0] without waiting, standard input from /dev/null and standard output and error
// both to output_file (created or emptied). pid receives the child's process id. Returns 0, or
// an errno value with message set.
int spawn_background(const std::vector<std::string>& argv, const std::string& output_file,
                     int& pid, std::string& message);

// Whether the child pid has ended, asked without blocking. Once it has been reaped the answer
// and exit_status (exit code, or 128 + signal) are kept, so that asking again gives the same.
// A pid that is not a child of this process counts as not ended.
bool child_ended(int pid, int& exit_status);

// Asks the process to end (SIGTERM). Returns 0, or an errno value.
int terminate_process(int pid);

}  // namespace platform
