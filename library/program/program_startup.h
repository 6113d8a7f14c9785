// The start-up that every generated main program shares, up to the model tables filled from the
// Auxiliary files: program_command_line, program_command_file, program_model_tables,
// program_subtotals.
// Each ends the run through the fatal exit when it fails.
#pragma once

#include <cstdint>
#include <string>

#include "cmdfile/command_options.h"
#include "cmdfile/options_menu.h"
#include "program/command_words.h"
#include "program/fatal_exit.h"
#include "program/program_state.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"

// What a program was generated with.
struct ProgramIdentity {
  std::string progid = "KGPROG";
  std::string identification;  // e.g. "<fendro 23-JUL-2018 (a KALTOR-generated program)>"
  std::int32_t version = 41000;
  std::string caller = "kg";
  std::string generated;       // the generation time the Auxiliary files must carry
  std::int32_t maxwords = 15;  // words of the command line the program accepts
  std::int32_t axsversion = 62;
  std::string auxstem;         // the Auxiliary files' path without suffix, unless the Command
                               // file names them
};

// The run's state the start-up fills and the rest of the main program reads.
struct ProgramRun {
  ProgramIdentity id;
  ProgramCommandLine cl;
  FatalExitState fx;
  KgProgramOptions opts;
  KgOptionSettings set;
  AxsHeader h;
  ExtraCounts extra;
  std::int32_t cmfinuse = 0;
  std::int32_t reportused = 0, reportunit = 0;
  std::string pnv = std::string(70, ' ');  // name-and-version text
  std::int32_t approxrun = 0;
  float cpustart = 0.0f;
  std::int32_t nucs = 0;
  bool extrastatements = false;  // the Command file's extra statements are on the EXS file
  std::int32_t el2un = 0;  // the temporary file of fixed set elements, until kgtem reads it
  std::string xsstem, xtstem;  // the Auxiliary files' stems as opened (a master copies them)
};

// Starting values of the shared records, the library's start and the program's own options.
void program_command_line(ProgramRun& r);
// The Command file into memory, the Auxiliary files opened, the run options with the
// command-line settings on top.
void program_command_file(ProgramRun& r);
// A servant's settings after its run options: its writes count as those of a run past its first
// files (cplog1a), no displays at all steps (with the note that says so) and no approximate
// complementarity run. Nothing for a run that is not a servant.
void servant_display_settings(ProgramRun& r, std::string& errmes);
// The header of the Auxiliary Statement file, every model table allocated and read from the
// Auxiliary Table file, the checks that program and files belong together.
void program_model_tables(ProgramRun& r);
// The subtotal count after the subtotal statements are counted: the approximate complementarity
// run's solution as one more subtotal when the Command file's choice (or, with subtotals, the
// default "first") asks for it; none for a servant of a model with complementarities. Sets
// kgsubt1 word 1, cpch2 and MMSBT.
void program_subtotals(const ProgramRun& r, std::string& errmes);
