#include <array>

#include "fatal_exit.h"

#include "pass_library.h"
#include "program/end_of_run_files.h"
#include "program/fatal_exit.h"
#include "program/program_state.h"
#include "cmdfile/end_of_run.h"
#include "results/cnd_workfile.h"
#include "servants/mslave.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/solution_method.h"
#include "multistep/multistep_state.h"
#include "startup.h"
#include "statements/data_closing.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace nolvar_program {

void fatal_exit_setup(RunState& s) {
  RunState* r = &s;
  // Every data file closed, new ones kept even when they may be incomplete. The units are those
  // the data files' set-up handed out: a failure inside it comes before the run keeps its copies.
  s.fx.close_data_files = [r](std::string& errmes) {
    using namespace dvinc5;
    kgcdfe(MMNFL, NUMFL, AFN, FLTYP, FLFM, AFS, FLUDST, FLTEMPCOPY, kgun1_rdun(), r->LFNORD, kgun1_wrun(),
           r->LFNOWR, r->RDFSNO, r->WRFSNO, r->h.flag(11), dvinc1::ISEXTP != 0, kgun1_uxun1(), kgun1_uxun2(),
           kgun1_uxun3(), kgun1_uxun4(), 0, kgdebg::DEBG, errmes);
  };
  s.fx.end_of_run_report = [r](std::string& errmes) {
    note_end_of_run_files();
    const std::array<std::int32_t, 3> mstsl{dvinc5::mstsl[0], dvinc5::mstsl[1], dvinc5::mstsl[2]};
    kgcmf(USOEBC(), dvinc1::PGDSIM, r->h.flag(3) ? 1 : 0, CLOSONLY(), r->cmfinuse,
          dvinc1::METHOD, rdti[0], rdti[1], r->DOLEVL ? r->LEVRESWANTED : 0, dvinc5::NSUBTO, NSUBINT(),
          NMSTSL(), mstsl, dvcomp::NUMCP, AUTOACC(), errmes);
  };
}

void end_if_signalled(RunState& s) { program_end_if_signalled(s.fx, ovmain1::errmes); }

}  // namespace nolvar_program
