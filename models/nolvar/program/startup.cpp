/*
 * Puts the shared records and the run's settings at their start values, then lets the command line
 * change them. The caller's identity is copied into the run state first, the global records are
 * cleared next and the settings follow. program_command_line has to stay behind the defaults,
 * since any setting it stores in the run state would otherwise be overwritten by them.
 */
#include "startup.h"

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "messages/status.h"
#include "multistep/complementarity_state.h"
#include "multistep/multistep_state.h"
#include "program/program_startup.h"
#include "results/coefficient_values.h"
#include "results/run_state.h"
#include "solve/residual_check.h"
#include "solve/step_records.h"
#include "tables/memory_workfiles.h"
#include "tables/run_records.h"
#include "utilities/fixed_text.h"

namespace nolvar_program {

void program_start(RunState& s, const NolvarIdentity& id) {
  s.id.identification = pad(id.identification, 70);
  s.id.version = id.version;
  s.id.generated = id.generated;
  s.id.maxwords = id.maxwords;
  s.id.axsversion = id.axsversion;
  s.id.auxstem = id.auxstem;
  s.PGNAME = pad(id.name, 512);
  s.PGNAME2 = s.PGNAME;
  // The records the library's start leaves alone.
  shsolcheck1 = {};
  // Each text is 80 blanks, not an empty string, so that it has its full width from the start.
  for (auto& t : shsolcheck2) t = std::string(80, ' ');
  sh0x(1) = 0;
  dvinc1::SCSHM = 0;
  pnwens::NWENS = 0;
  cplog1 = {};
  cplog2 = {};
  cplog3_redo_longer() = 0;
  orsng::word1 = 0;
  orsng::word2 = 0;
  kgmemwf::CSSHM = kgmemwf::NZSHM = kgmemwf::UDCSHM = kgmemwf::VCSHM = false;
  kgmemwf::USEFGAWK = kgmemwf::USEMVWK = kgmemwf::USESOL1WK = kgmemwf::USEMSTSOLWK = false;
  delnewtl::word1 = 0;
  delnewtl::word2 = 0;
  kgclospluszeros = 0;
  kganalpolclosure = 0;
  kglowacc = 0;
  // The main program's own run settings.
  s.TMPLOG = 1;
  s.KEEPTMPLOG = 0;
  s.NEWTON = 0;
  s.LUTRANS = 0;
  s.DOAPPROX = 1;
  s.CPSTEPSAPPROX = -1;
  s.CPREDOMINFRAC = 0.005f;
  s.CPREPORTCHANGES = 1;
  s.APPROXASSUBTOT = ' ';
  s.RANDOMIZE = 1;
  s.NORAVERAZ = 0;
  s.LEVRESWANTED = 1;
  s.DOLEVL = true;
  s.WANTSVI = s.WANTCLI = s.WANTCNSI = s.UDCWANTED = s.WANTCVL = 0;
  s.SSLOPT = 'n';
  s.SUPOPT = 'n';
  program_command_line(s);
  // TMPLOG keeps the default of 1 unless logoption is nonzero; the test reads what
  // program_command_line left in s.cl, so it must follow that call.
  if (s.cl.logoption != 0) s.TMPLOG = s.cl.templog;
}

}  // namespace nolvar_program
