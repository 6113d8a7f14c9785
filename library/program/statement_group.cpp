/*
 * Fills the records passed to statement groups and update routines from the run's shared words.
 */
#include "program/statement_group.h"

#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "results/run_state.h"
#include "tables/coefficient_tables.h"
#include "tables/statement_tables.h"

namespace program_groups {

// Copies values only, so it must be called again when the run's words change. The reference
// members of args are already bound by its maker and are not touched.
void copy_run_records(GroupArgs& args) {
  args.rdun = kgun1_rdun();
  args.put7rarg = MMRLR();
  args.ksint = KSINT();
  args.nsubint = NSUBINT();
  args.numfl = dvinc5::NUMFL;
  args.kmstsl = KMSTSL();
  args.autoacc = AUTOACC();
  args.rcw2c2 = std::string(1, kgrcw2_updated());
  args.rcw2c1 = std::string(1, kgrcw2_initial());
  args.axsun = kgun1_axsun();
  args.wrun = kgun1_wrun();
  args.dspun = kgun1_dspun();
  args.dspwidth = kgdspi_width();
  args.dsplength = kgdspi_length();
  args.dspdecimals = kgdspi_decimals();
  args.dspnewpage = kgdspl_newpage();
  args.dspallvalues = kgdspl_allvalues();
  args.dsponedrow = kgdspl_onedrow();
}

// Binds references, so later changes of the step show through the same record.
UpdateArgs update_args() {
  return {.method = dvinc1::METHOD,
          .dwkun = kgun1_dwkun(),
          .kstep = KSTEP(),
          .nstep = NSTEP(),
          .mmncs = dvinc1::MMNCS,
          .dwkpos = dvinc1::DWKPOS};
}

}  // namespace program_groups
