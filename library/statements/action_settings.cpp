/*
 * Hands out two run settings, read afresh at each call.
 */
#include "statements/action_settings.h"

#include "cmdfile/end_of_run.h"
#include "cmdfile/options_menu.h"

std::string kgaschel() { return kgchel; }
std::int32_t kgasrdti() { return rdti[0]; }
