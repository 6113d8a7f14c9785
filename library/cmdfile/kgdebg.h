// Module kgdebg, the debug options, lives with the run control (messages/kgdebg.h), where the
// lower layers read it too; the run's subsystems may keep including it by this name.
#pragma once

#include "messages/kgdebg.h"
