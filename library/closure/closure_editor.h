// The interactive closure editor: enmod (the command loop) with enswp (swap), enchv (a whole
// variable), enwxn and endec (which components are exogenous or endogenous) and enhlp (help).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "closure/closure_statements.h"
#include "cmdfile/set_arguments.h"

// The model description written with a saved closure and the Environment file's unit.
struct EditorFile {
  std::int32_t unit = 0;
  std::string_view suffix = ".en4";
  std::string_view model, modid;
  std::int32_t vers = 0;
};

// Edits the closure in t (its status letters, counts and lists); valid is 1 when the user
// finishes with a valid closure, 0 after an abort. sets and vars (may be null) serve the
// argument forms of the commands that set variables.
void enmod(ClosureTables& t, std::int32_t totrow, const EditorFile& file, const KgSetTables* sets,
           const KgVariableTable* vars, std::int32_t& valid, std::string& errmes);
