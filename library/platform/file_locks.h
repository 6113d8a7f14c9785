// Advisory locks on the files a run makes: hold_new_file, held_by_another_run.
//
// A file opened new is held under a lock while it is open, so that another run in the same
// folder cannot replace it under the run that is writing it. The lock belongs to the open file
// and goes with its close (or the end of the process); children started with their own program
// (the servants) do not inherit it.
#pragma once

#include <string>

namespace platform {

// Takes the lock on a file just opened new (its descriptor); a lock that cannot be had leaves
// the file open unlocked.
void hold_new_file(int fd);

// True when the named regular file is held so by another process. A file this process holds is
// open on one of its units, which the callers test first.
bool held_by_another_run(const std::string& name);

}  // namespace platform
