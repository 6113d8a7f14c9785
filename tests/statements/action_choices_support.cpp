// The check-on-read choices set for the action tests, from a unit that sees the Command-file
// records alone.
#include "cmdfile/options_menu.h"

void set_check_choices_for_test(const std::string& c) { kgchel = c; }
