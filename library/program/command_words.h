// The words of the command line that the library leaves to a generated main program: the option
// table of the program's own options, the servant option, and the pivot-reuse notices.
// Routines: read_program_options, simulation_command_line, pivot_reuse_notices.
#pragma once

#include <cstdint>
#include <string>

#include "cmdfile/solution_method.h"
#include "program/program_state.h"

// One word left by the library, as its first reading leaves it.
struct CommandWord {
  std::int32_t isoption = 0;
  std::string name;   // without the leading "-"; lower case when the word holds "="
  std::int32_t hasvalue = 0;
  std::string value;  // after the first "=", case kept
  std::int32_t isinteger = 0;
  std::int32_t intvalue = 0;  // -1 when the value is not an integer
  std::string word;   // the word as given
};

// The settings the options give; every one starts at 0 or blank. Those a program cannot use
// are read all the same (a formula-only program has no subintervals or accuracy to set).
struct ProgramCommandLine {
  std::int32_t shm = 0, nrp = 0, tr = 0, m28 = 0, nosim = 0, nps = 0, udc = 0;
  std::int32_t si = 0, sivalue = 0;
  std::int32_t meth = 0;
  std::string methvalue;   // first 6 characters
  std::int32_t aa = 0;
  std::int32_t ap = 0;
  float apvalue = 0.0f;
  std::int32_t af = 0, afvalue = 0;
  std::int32_t ac = 0;
  std::string acvalue;     // first 10 characters
  std::int32_t steps = 0;
  std::string stepsvalue;  // first 40 characters
  std::int32_t msc = 0;
  std::string mscvalue;    // first 6 characters
  std::int32_t serv = 0, servnumber = 0;
  // Test switches of automatic accuracy (a simulating program reads them).
  std::int32_t aaflsi = 0, aaflsivalue = 0;
  std::int32_t aaflsia = 0, aaflsiavalue = 0;
  std::int32_t aafllast = 0;
  std::int32_t csifludexsiset = 0, csifludexsi = 0;
  std::int32_t csiflud = 0, csifludksint = 0, csifludkmstsl = 0;
  std::int32_t likeserv1 = 0, likeserv2 = 0;
  // -log or -lon was given; the temporary log stays active unless -log was.
  std::int32_t logoption = 0;
  std::int32_t templog = 1;
};

// The options of the method, steps, subintervals and accuracy as kgondf takes them.
KgSimulationCommandLine simulation_command_line(const ProgramCommandLine& cl);

// Steps after the library's start: the permission test, both readings of the words, the
// servant start and the leftover words. On failure kind says whether the text is the program's
// own, an internal error or passed up from a called routine. older_release: the older release's
// table, without the Command-file parameters, the new Command file and the face sizes, and with
// the names in its messages cut to the widths of its error text.
void read_program_options(ProgramCommandLine& cl, FailureKind& kind, std::string& errmes,
                          bool older_release = false);

// The notices of debug option 47 on how pivots are reused.
void pivot_reuse_notices(std::string& errmes);
