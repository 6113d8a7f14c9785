#include "program/statement_group.h"

#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "results/run_state.h"
#include "tables/coefficient_tables.h"
#include "tables/statement_tables.h"

namespace program_groups {

void copy_run_records(GroupArgs& args) {
  args.rdun = kgun1_rdun();
  args.put7rarg = MMRLR();
  args.ksint = KSINT();
  args.nsubint = NSUBINT();
  args.numfl = dvinc5::NUMFL;
  args.kmstsl = KMSTSL();
  args.autoacc = AUTOACC();
  args.rcw2c2 = kgrcw2.substr(1, 1);
  args.rcw2c1 = kgrcw2.substr(0, 1);
  args.axsun = kgun1_axsun();
  args.wrun = kgun1_wrun();
  args.dspun = kgun1_dspun();
  args.dspwidth = kgdspi[0];
  args.dsplength = kgdspi[1];
  args.dspdecimals = kgdspi[2];
  args.dspnewpage = kgdspl[0];
  args.dspallvalues = kgdspl[1];
  args.dsponedrow = kgdspl[2];
}

UpdateArgs update_args() {
  return {.method = dvinc1::METHOD,
          .dwkun = kgun1_dwkun(),
          .kstep = KSTEP(),
          .nstep = NSTEP(),
          .mmncs = dvinc1::MMNCS,
          .dwkpos = dvinc1::DWKPOS};
}

}  // namespace program_groups
