// Error status, traceback, the message formatter, the line writers and the memory and I/O
// error reports. Every routine that can fail takes the error text last (see status.h).
#pragma once

#include "messages/arithmetic.h"
#include "messages/formatter.h"
#include "messages/input.h"
#include "messages/lines.h"
#include "messages/prompts.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "messages/traceback.h"
