#include "platform/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
[[noreturn]] void exit_process(int status) {
  std::fflush(nullptr);
  std::exit(status);
}
}  // namespace platform
