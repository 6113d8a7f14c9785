/*
 * Sets the signal to ignored for the whole process, not one thread.
 */
#include "platform/file_size_limit.h"

#include <signal.h>

namespace platform {

void ignore_file_size_signal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
