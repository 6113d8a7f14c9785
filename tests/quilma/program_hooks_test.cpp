// quilma's start-up installs every hook of the library that a quilma run reaches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_hooks.h"
#include "quilma/program/quilma_run.h"

namespace {

TEST(QuilmaHooks, StartUpInstallsEveryHookTheRunNeeds) {
  EXPECT_FALSE(ovhooks::missing_hooks(ovhooks::quilma).empty());
  const formula_program::FormulaModel m = quilma_program::model();
  formula_program::install_program_hooks(m);
  EXPECT_EQ(ovhooks::missing_hooks(ovhooks::quilma), std::vector<std::string>{});
  EXPECT_NE(m.allocate_coefficients, nullptr);
  EXPECT_NE(m.release_coefficients, nullptr);
}

}  // namespace
