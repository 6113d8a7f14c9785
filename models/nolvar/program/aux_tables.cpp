/*
 * Runs the shared model-table step first, then fills the run state's counts and switches from the
 * header and tables.
 */
#include "aux_tables.h"

#include "startup.h"

#include "program/program_startup.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

namespace nolvar_program {

void aux_tables(RunState& s) {
  program_model_tables(s);
  s.NUMIG0 = s.h.numig;
  s.PGDSIM0 = dvinc1::PGDSIM;
  s.DOSIM = s.h.flag(2) ? 1 : 0;
  s.NUMFL = dvinc5::NUMFL;
  s.NUMFL0 = s.h.numfl;
  // One zero count is enough: NUMEQ = 5 with NUMVC = 0 still clears all three.
  if (dvinc1::NUMEQ == 0 || dvinc1::NUMVC == 0) s.WANTCLI = s.WANTSVI = s.WANTCNSI = 0;
  // Without complementarities there is no approximate run.
  if (dvcomp::NUMCP == 0) s.CPTWORUNS = 0;
}

}  // namespace nolvar_program
