#include "program/statement_group.h"

#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "tables/statement_tables.h"

namespace program_groups {

void copy_run_records(GroupArgs& args) {
  args.rdun = kgun1[5];
  args.put7rarg = kgpf1(9);
  args.ksint = kgpf1(1);
  args.nsubint = kgpf1(2);
  args.numfl = dvinc5::NUMFL;
  args.kmstsl = kgpf1(6);
  args.autoacc = kgrcw1[0];
  args.rcw2c2 = kgrcw2.substr(1, 1);
  args.rcw2c1 = kgrcw2.substr(0, 1);
  args.axsun = kgun1[7];
  args.wrun = kgun1[6];
  args.dspun = kgun1[2];
  args.dspwidth = kgdspi[0];
  args.dsplength = kgdspi[1];
  args.dspdecimals = kgdspi[2];
  args.dspnewpage = kgdspl[0];
  args.dspallvalues = kgdspl[1];
  args.dsponedrow = kgdspl[2];
}

}  // namespace program_groups
