// The one fatal exit of a generated main program, where every failure of the run ends:
// program_fatal_exit, program_end_if_signalled.
#pragma once

#include <functional>
#include <string>

#include "program/program_state.h"

// What the exit needs to know of the run at the point of failure, and the program's own closing
// calls (each program hands its own tables to them): installed by nolvar's start-up and by the
// formula-program driver of fendro and quilma, before anything can fail.
struct FatalExitState {
  // The temporary log has not been ended yet (the failure came before or in ovtlg).
  bool before_tlg = true;
  // -log or -lon was on the command line.
  bool logoption = false;
  // The start of the library failed: the LOG file is recorded whatever the log options.
  bool startfailed = false;
  // The tables of logical files are set up, so the data files may need closing.
  bool files_set_up = false;
  std::function<void(std::string&)> close_data_files;
  std::function<void(std::string&)> end_of_run_report;
};

// Reports the failure once under "KGPROG" (the banner first for an internal error), closes the
// data files keeping what was written, writes the end-of-run report, has a master stop the
// servants it started and a servant tell its master, and stops with the exit code of the error
// text. The closing calls' statuses are not tested: the first failure is the one reported.
[[noreturn]] void program_fatal_exit(FailureKind kind, const FatalExitState& state,
                                     std::string& errmes);

// A run that a stop signal has asked to end (SIGTERM, SIGINT, SIGHUP) goes to the fatal exit
// here, as a run that failed at this point ("E-Run ended by signal SIGTERM"); otherwise returns.
void program_end_if_signalled(const FatalExitState& state, std::string& errmes);
