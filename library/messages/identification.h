// Release, compiler and system identification (declared with the rest of run control).
#pragma once

#include "messages/run.h"
