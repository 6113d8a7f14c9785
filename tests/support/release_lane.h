// Tests of behaviour that only the newer release has: the older release lane skips them, and
// tests/older holds that release's own forms.
#pragma once

#include <gtest/gtest.h>

#include "messages/release.h"

#define ORVANTA_NEWER_RELEASE_ONLY(why)                                   \
  do {                                                                    \
    if (ovrelease::older_release) GTEST_SKIP() << "older release: " why; \
  } while (0)
