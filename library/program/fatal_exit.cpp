#include "program/fatal_exit.h"

#include "messages/endrun.h"
#include "messages/logfile.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "platform/stop_signals.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "servants/servant_protocol.h"
#include "utilities/fixed_text.h"

void program_fatal_exit(FailureKind kind, const FatalExitState& state, std::string& errmes) {
  if (kind == FailureKind::internal) ovpger(0, errmes);
  if (state.startfailed || (state.before_tlg && !state.logoption)) ovlfrp(quiet_status{});
  if (kind == FailureKind::passed_up)
    peret("KGPROG", errmes);
  else
    peretm("KGPROG", errmes);
  if (state.files_set_up && state.close_data_files) {
    // The data files are closed knowing the run failed: what was being written is kept with the
    // note that it may be incomplete, and intermediate versions are deleted.
    quiet_status s{errmes};
    state.close_data_files(s);
  }
  if (state.end_of_run_report) {
    // The report sees the run's error, so that files left incomplete are not taken for a fault
    // of its own bookkeeping.
    quiet_status s{errmes};
    state.end_of_run_report(s);
  }
  // A master stops the servants it started, so that none goes on writing into a servant
  // directory that the next run of the same simulation empties and uses again.
  if (mslave::ismaster != 0) mslave::masterfatalstopslaves();
  if (mslave::isslave != 0) {
    mslave::kgcmsf("fatal", errmes);
    mslave::writeslavefinishedfile(errmes);
  }
  ovstop(errmes);
}

void program_end_if_signalled(const FatalExitState& state, std::string& errmes) {
  const int signal = platform::stop_signal();
  if (signal == 0) return;
  errmes = pad("E-Run ended by signal " + platform::stop_signal_name(signal), 70);
  program_fatal_exit(FailureKind::own, state, errmes);
}
