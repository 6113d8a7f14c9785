// The file-size limit (ulimit -f): ignore_file_size_signal.
#pragma once

namespace platform {

// A write beyond the limit then fails with its error instead of killing the process, so that
// the run reports it and removes what it could not complete. Programs started afterwards (the
// servants) inherit the setting.
void ignore_file_size_signal();

}  // namespace platform
