#include "platform/stop_signals.h"

#include <csignal>

#include <signal.h>

namespace platform {
namespace {

// Written only by the handler, which does nothing else: the program acts on it outside.
volatile std::sig_atomic_t received = 0;

extern "C" void record_stop_signal(int signal) { received = signal; }

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = record_stop_signal;
  sigemptyset(&action.sa_mask);
  // Reads and writes under way go on; the handler is the default again once it has run.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal the program was started to ignore (nohup, a background job) stays ignored.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

int stop_signal() { return received; }

std::string stop_signal_name(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return std::to_string(signal);
  }
}

}  // namespace platform
