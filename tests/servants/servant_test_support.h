// The fixture of the servant tests: an ordinary run's settings, with file openings not echoed.
#pragma once

#include "messages/terminal_capture.h"

class ServantTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovsefo(0, e);
    ovseci(0, e);
    ovseha("off", e);
    ovstlf(0, e);
    ovrun::OVRCON[15] = 'w';  // a duplicate header is only a warning
    ASSERT_EQ(e, "");
  }
};
