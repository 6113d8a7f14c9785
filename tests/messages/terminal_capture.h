// The terminal capture and message-test fixture now live in tests/support.
#pragma once

#include "support/terminal_capture.h"
