// Letter case for option codes and Command-file words: the rule of utilities/letter_case.h.
#pragma once

#include "utilities/letter_case.h"
