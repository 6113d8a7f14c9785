// The routine type of one reads-and-formulas statement group of a generated program, the
// record the main program hands every group, and the record a group hands every statement
// routine: program_groups::GroupArgs, copy_run_records, StatementGroup, StatementArgs,
// statement_args, SolutionArgs, solution_args, UpdateArgs, update_args.
#pragma once

#include <cstdint>
#include <string>

#include "tables/set_tables.h"
#include "tables/table_array.h"
#include "tables/variable_tables.h"

namespace program_groups {

// What a statement group reads and writes of the run. The references are words the main program
// keeps and reads back after the group (a group's write reaches the run at once); the values are
// the main program's working copies of its records and settings, shared by the groups it runs
// with the same record. Flags are 4-byte integers (non-zero is true); single characters are texts
// of length 1.
struct GroupArgs {
  std::int32_t rdun = 0;         // kgun1 word 6: the unit the statements are read from
  std::int32_t put7rarg = 0;     // kgpf1 word 9, passed on to the reads from the terminal
  std::int32_t& lfnord;          // logical file being read (set up by kgoadf)
  std::int32_t& lfnowr;          // logical file being written (set up by kgoadf)
  std::string& lffowr;           // its form (1 character, set up by kgoadf)
  std::int32_t& rdfsno;          // data-file version index
  std::int32_t& wrfsno;          // data-reading-pass flag
  std::string tertxoo = "   ";   // the twcorder run setting (3 characters)
  std::int32_t ksint = 0;        // kgpf1 word 1: the subinterval
  std::int32_t nsubint = 0;      // kgpf1 word 2: the number of subintervals
  std::int32_t& ksirnd;          // entry count of the subinterval loop
  std::int32_t numfl = 0;        // number of logical files
  std::int32_t& inrange;         // coefficients-in-range flag
  std::int32_t kmstsl = 0;       // kgpf1 word 6: the multi-step calculation
  std::int32_t autoacc = 0;      // kgrcw1 word 1: automatic accuracy
  std::string rcw2c2 = " ";     // kgrcw2 character 2: the update mode
  std::string rcw2c1 = " ";     // kgrcw2 character 1: the initial mode
  std::int32_t& rtsiok;          // continue flag of the range checks (0: stop the group)
  std::int32_t axsun = 0;        // kgun1 word 8: unit of the Auxiliary Statement file
  std::int32_t wrun = 0;         // kgun1 word 7
  std::int32_t dspun = 0;        // kgun1 word 3: unit of the Display file
  std::int32_t dspwidth = 0;     // kgdspi word 1
  std::int32_t dsplength = 0;    // kgdspi word 2
  std::int32_t dspdecimals = 0;  // kgdspi word 3
  std::int32_t dowr = 0;         // flag of the Statement file header
  std::int32_t wtalls = 0;       // run setting of the options
  std::int32_t& pass;            // pass number shown
  std::int32_t& npass;           // number of passes of the calculation
  std::int32_t serkal = 0;       // run setting of the options
  std::int32_t dspnewpage = 0;   // kgdspl word 1
  std::int32_t dspallvalues = 0; // kgdspl word 2
  std::int32_t dsponedrow = 0;   // kgdspl word 3
  std::int32_t& dsppageno;       // kgdspi word 4
  std::int32_t& dspused;         // kgdspi word 5
  std::int32_t textarg = 0;      // run setting of the options
  std::int32_t& firststep;       // first-step flag
  std::int32_t& fstpas;          // first-formula-pass flag
  std::int32_t& laterstep;       // later-pass flag
  std::int32_t keeplastupd = 0;  // run setting of the options
};

// The fields the main program copies from the run's records as they stand: the units, the
// subinterval counters, the accuracy and update settings, the display settings and the number of
// logical files.
void copy_run_records(GroupArgs& args);

// One statement group; every group takes the same record.
using StatementGroup = void(GroupArgs& args, std::string& errmes);

// What every generated statement routine reads of the run besides its arrays: the set and
// element tables, the echo switch, the Auxiliary Statement file and the statement's own
// do-it-or-skip-it switch.
struct StatementArgs {
  std::int32_t& echo1;               // dvinc1::ECHO1
  std::int32_t& mmnst;               // dvinc5::MMNST
  TableArray<std::int32_t>& ssz;     // dvinc5::SSZ: the size of each set
  TableArray<std::int32_t>& elad;    // dvinc5::ELAD
  TableArray<std::string>& stelst;   // dvinc5::STELST
  std::int32_t& mmel;                // dvinc3::MMEL
  TableArray<std::string>& stel;     // dvinc3::STEL
  TableArray<std::int32_t>& ssmpst;  // dvinc5::SSMPST: where each subset map starts
  std::int32_t& axsun;               // unit of the Auxiliary Statement file
  std::string& doig;                 // the statement's DOIG entry ("n": pass over it)
};

// The record for the statement whose DOIG entry is doig.
inline StatementArgs statement_args(std::int32_t& axsun, std::string& doig) {
  return {.echo1 = dvinc1::ECHO1,
          .mmnst = dvinc5::MMNST,
          .ssz = dvinc5::SSZ,
          .elad = dvinc5::ELAD,
          .stelst = dvinc5::STELST,
          .mmel = dvinc3::MMEL,
          .stel = dvinc3::STEL,
          .ssmpst = dvinc5::SSMPST,
          .axsun = axsun,
          .doig = doig};
}

// What every generated backsolve and update routine reads of the run besides its arrays: the set
// and subset tables, the subset maps, the echo switch and the Auxiliary Statement file.
struct SolutionArgs {
  std::int32_t& mmnss;               // dvinc5::MMNSS
  TableArray<std::int32_t>& ssios;   // dvinc5::SSIOS
  std::int32_t& echo1;               // dvinc1::ECHO1
  std::int32_t& mmnst;               // dvinc5::MMNST
  TableArray<std::int32_t>& ssz;     // dvinc5::SSZ: the size of each set
  TableArray<std::int32_t>& stist;   // dvinc5::STIST
  TableArray<std::int32_t>& ssmpst;  // dvinc5::SSMPST: where each subset map starts
  std::int32_t& dssmp;               // dvinc6::DSSMP
  TableArray<std::int32_t>& ssmp;    // dvinc6::SSMP: the subset maps
  std::int32_t& axsun;               // unit of the Auxiliary Statement file
};

// The record for a backsolve or update routine.
inline SolutionArgs solution_args(std::int32_t& axsun) {
  return {.mmnss = dvinc5::MMNSS,
          .ssios = dvinc5::SSIOS,
          .echo1 = dvinc1::ECHO1,
          .mmnst = dvinc5::MMNST,
          .ssz = dvinc5::SSZ,
          .stist = dvinc5::STIST,
          .ssmpst = dvinc5::SSMPST,
          .dssmp = dvinc6::DSSMP,
          .ssmp = dvinc6::SSMP,
          .axsun = axsun};
}

// What an update routine also takes, to apply the changes of the step: the solution method,
// the Data Work file and the positions of the coefficients' changes on it, and the steps.
struct UpdateArgs {
  std::string& method;               // dvinc1::METHOD
  std::int32_t& dwkun;               // kgun1 word 17: unit of the Data Work file
  std::int32_t& kstep;               // kgpf1 word 3: the current step
  std::int32_t& nstep;               // kgpf1 word 4: the number of steps
  std::int32_t& mmncs;               // dvinc1::MMNCS
  TableArray<std::int32_t>& dwkpos;  // dvinc1::DWKPOS: each coefficient's place on the Data Work file
};

// The record of the run as it stands.
UpdateArgs update_args();

}  // namespace program_groups
