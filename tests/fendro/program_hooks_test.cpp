// fendro's start-up installs every hook of the library that a fendro run reaches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fendro/program/fendro_run.h"
#include "program/program_hooks.h"

namespace {

TEST(FendroHooks, StartUpInstallsEveryHookTheRunNeeds) {
  EXPECT_FALSE(ovhooks::missing_hooks(ovhooks::fendro).empty());
  const formula_program::FormulaModel m = fendro_program::model();
  formula_program::install_program_hooks(m);
  EXPECT_EQ(ovhooks::missing_hooks(ovhooks::fendro), std::vector<std::string>{});
  EXPECT_NE(m.allocate_coefficients, nullptr);
  EXPECT_NE(m.release_coefficients, nullptr);
  EXPECT_NE(m.check_fixed_extents, nullptr);
}

}  // namespace
