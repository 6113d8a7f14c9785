// nolvar's start-up installs every hook of the library that a nolvar run reaches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nolvar_main.h"
#include "nolvar_storage.h"
#include "pass_calls.h"
#include "program/program_hooks.h"
#include "solve/residual_check.h"

namespace {

TEST(NolvarHooks, StartUpInstallsEveryHookTheRunNeeds) {
  EXPECT_FALSE(ovhooks::missing_hooks(ovhooks::nolvar).empty());
  nolvar_program::ProgramModel m;
  m.install_storage = [] { nolvar_storage::install(nolvar_catalogue::catalogue); };
  nolvar_program::install_hooks(m);
  EXPECT_EQ(ovhooks::missing_hooks(ovhooks::nolvar), std::vector<std::string>{});
  // The reader of the subtotal statements, which nolvar hands to pnuist.
  EXPECT_TRUE(static_cast<bool>(nolvar_program::phase_state.subtotal_parse));
}

// The rows of the equation system are named in the solve's messages by the program's own
// oveqn1, the one the program hands over.
TEST(NolvarHooks, RowsAreNamedByTheProgramsOwnRoutine) {
  nolvar_program::ProgramModel m;
  m.install_storage = [] { nolvar_storage::install(nolvar_catalogue::catalogue); };
  m.oveqn1 = [](std::int32_t row, std::string& name, std::int32_t& length, std::string&) {
    name = "E_row " + std::to_string(row);
    length = static_cast<std::int32_t>(name.size());
  };
  nolvar_program::install_hooks(m);
  EXPECT_EQ(kgsolvenames::model_row_name, m.oveqn1);
  kgsolvenames::model_row_name = nullptr;
}

}  // namespace
