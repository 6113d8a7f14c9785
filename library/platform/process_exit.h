// Ending the process with an exit status, for the few places that must stop the program at once.
#pragma once

namespace platform {
[[noreturn]] void exit_process(int status);
}
