// The check-on-read choices set for the action tests, from a unit that sees the Command-file
// records alone.
#include "cmdfile/options_menu.h"

void set_check_choices_for_test(const std::string& c) { kgchel = c; }

#include "cmdfile/end_of_run.h"

void set_saved_input_unit_for_test(std::int32_t u) { rdti[0] = u, rdti[1] = 1; }
