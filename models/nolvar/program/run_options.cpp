#include "run_options.h"

#include "startup.h"

#include "closure/closure_records.h"
#include "multistep/complementarity_state.h"
#include "program/program_startup.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "solve/equation_organisation.h"
#include "solve/step_records.h"

namespace nolvar_program {

void run_options(RunState& s) {
  program_command_file(s);
  // The run settings under the main program's names.
  s.TMPLOG = s.opts.templog;
  s.KEEPTMPLOG = s.opts.keeptemplog;
  s.USEMA48 = s.opts.usema48;
  s.NEWTON = s.opts.newton;
  s.LUTRANS = s.set.lutranspose;
  // The two MA48 choices of the Command file are switches of the step solve itself.
  kgmkow::word1 = s.set.kgmkow;
  kg48or::word1 = s.set.kg48or;
  s.NOSIM = s.opts.nosim;
  // The kind of simulation: closure analysis of the base or of the policy closure.
  kgclospluszeros = s.set.kgclospluszeros;
  kganalpolclosure = s.set.kganalpolclosure;
  s.DISALL = s.opts.dwsdisp;
  s.DWS = s.opts.dwsterm;
  s.DOAPPROX = s.set.cpapprox;
  s.CPSTEPSAPPROX = s.set.cpapproxsteps;
  s.CPREDOMINFRAC = s.set.cpredomin;
  s.CPREPORTCHANGES = s.set.cpreport;
  s.APPROXASSUBTOT = s.set.cpsubtotch;
  s.CPNOACC = s.set.cplog7;
  mirror_complementarity_runs(s.CPNOACC);
  s.CPSUBTOTAPPROX = s.set.cplog8;
  cplog5_redo_steps() = s.set.cplog5;
  cplog6_errors_fatal() = s.set.cplog6;
  // Shock statements for a variable with no exogenous component; the threshold of the Newton
  // error terms listed.
  sh0x(1) = s.set.sh0x;
  newtr::word1 = s.set.newtr;
  s.RANDOMIZE = s.set.randstart;
  s.NORAVERAZ = s.set.noraveraz;
  s.LEVRESWANTED = s.set.levresults;
  s.SSLOPT = s.set.sslch;
  s.SUPOPT = s.set.supch;
  s.WANTCLI = s.set.cliflag;
  s.WANTSVI = s.set.sviflag;
  s.WANTCNSI = s.set.cifflag;
  s.EAA = s.opts.eaach == 'y' ? 1 : 0;
  // The approximate run belongs to the master; a servant does its part of the accurate one.
  s.CPTWORUNS = s.DOAPPROX != 0 && mslave::isslave == 0 ? 1 : 0;
  if (mslave::isslave != 0) s.DOAPPROX = 0;
}

}  // namespace nolvar_program
