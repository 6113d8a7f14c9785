// Run control: start-up, the command line, release and system identification, the log file, the
// end of the run and elapsed time, clock and calendar, operating-system services, the
// duplicate-header policy, the basic options with their help, the debug options, and the
// program-options and display-options screens.
#pragma once

#include "messages/basic_options.h"
#include "messages/clock.h"
#include "messages/cmdline.h"
#include "messages/debug.h"
#include "messages/display_options.h"
#include "messages/duplicates.h"
#include "messages/endrun.h"
#include "messages/help.h"
#include "messages/identification.h"
#include "messages/kgdebg.h"
#include "messages/logfile.h"
#include "messages/ossvc.h"
#include "messages/program_options.h"
#include "messages/run_variables.h"
#include "messages/startup.h"
#include "messages/status.h"
