// Signals that ask a run to end (SIGTERM, SIGINT, SIGHUP): catch_stop_signals, stop_signal,
// stop_signal_name.
#pragma once

#include <string>

namespace platform {

// From here on the first of these signals only records that it came, so that the program can
// end the run in order at its next check; a second one of the same kind ends the process at
// once, as without this call. A signal the program was started to ignore stays ignored.
// Programs started afterwards (the servants) make their own call.
void catch_stop_signals();

// The signal that asked the run to end, or 0 while none has come.
int stop_signal();

// "SIGTERM", "SIGINT" or "SIGHUP" (the number for any other).
std::string stop_signal_name(int signal);

}  // namespace platform
