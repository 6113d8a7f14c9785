// The shocks of a simulation from the Command file.
#include "closure/simulation_shocks.h"

#include <vector>

#include "closure/shock_statements.h"
#include "closure/shock_work.h"
#include "closure/terminal_choice.h"
#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "results/run_state.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"

namespace {
// Stands as the second format text of ovto2 when the first already holds the whole message.
constexpr const char* kNone = R"(\x)";
}  // namespace

// Runs in a fixed order: the open data file is closed, the shocks are read by cmchsh or chosen
// through chss and pnshk, their variable types are checked, and then the finished list is trimmed,
// extended, written to swkunit and turned into column letters. Both ways of reading fill the same
// dvinc1 and dvinc5 arrays, so the later steps do not depend on where the shocks came from.
void kgshk(std::string_view caller, std::int32_t swkunit, std::int32_t setup,
           std::int32_t lastcoef, std::int32_t npass, std::int32_t nmstsl,
           std::int32_t shockunit, std::int32_t complementarities, std::int32_t nsub,
           std::int32_t autoacc, std::int32_t arginfo, std::int32_t& datafile, char& datakind,
           std::int32_t dataunit, std::int32_t dataversion, std::int32_t pgdsim,
           std::int32_t autoshocks, std::int32_t newton, std::string& errmes) {
  using namespace dvinc1;
  namespace d5 = dvinc5;
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret("KGSHK");
  if (setup == 0) return raise_internal("KGSHK", "E-Expect SZENDN true", errmes);
  std::int32_t rec = 0, cmf = 0;
  ovrec(rec, errmes);
  if (!failed(errmes)) ovcmdf(cmf, errmes);
  if (failed(errmes)) return peret("KGSHK");
  // A file still open on dataunit is closed with "keep" before the shocks are read. datafile and
  // datakind are references, so clearing them below tells the caller that nothing is open any
  // more.
  if (datafile != 0) {
    if (datakind == 'h')
      clnwhf(dataunit, "keep", errmes);
    else
      clseq(dataunit, "keep", errmes);
    if (failed(errmes)) return peret("KGSHK");
    // The status letter is stored only when both subscripts lie inside AFS. Versions 3 to 7 get
    // 'd' and other versions in range get 'k'.
    if (datafile <= d5::AFS.extent(1) && dataversion >= 1 && dataversion <= d5::AFS.extent(2))
      d5::AFS(datafile, dataversion).assign(1, dataversion >= 3 && dataversion <= 7 ? 'd' : 'k');
    datafile = 0;
    datakind = ' ';
  }
  // The sum is formed in 64 bits and then narrowed. It counts the columns of all condensed
  // variables, shocked or not, and limits the copy of the column letters at the end.
  std::int64_t tcol64 = 0;
  for (std::int32_t v = 1; v <= NUMCVC; ++v) tcol64 += CVCNCP(v);
  const auto tcol = static_cast<std::int32_t>(tcol64);

  // The table holds views and pointers, not copies: through shcomp, shlst, shock and the pointers
  // tshlst and tshock, cmchsh writes straight into the run's arrays and totals, so nothing is
  // copied back afterwards.
  ShockTables t;
  t.numcvc = NUMCVC;
  t.cvcnam = NamesIn{std::as_const(CVCNAM).span(), 15};
  t.cvcncp = std::as_const(CVCNCP).span();
  t.cvctp = std::as_const(CVCTP).span();
  t.cvclvn = NamesIn{std::as_const(CVCLVN).span(), 12};
  t.mmlist = d5::MMLIST;
  t.excmp = std::as_const(EXCMP).span();
  t.texlst = d5::TEXLST;
  t.exlst = std::as_const(d5::EXLST).span();
  t.shcomp = SHCOMP.span();
  t.tshlst = &d5::TSHLST;
  t.shlst = d5::SHLST.span();
  t.tshock = &d5::TSHOCK;
  t.mmshk = d5::MMSHK;
  t.shock = d5::SHOCK.span();
  t.mmcomp = d5::MMCOMP;
  t.names.vcnarg = std::as_const(CVCNIN).span();
  t.names.vcargs = std::as_const(CVCSTN).span();
  t.names.setkinds = std::as_const(d5::STELST).span();
  t.names.setsizes = std::as_const(d5::SSZ).span();
  t.names.firstpos = std::as_const(d5::ELAD).span();
  t.names.elnames = NamesIn{std::as_const(dvinc3::STEL).span(), 12};
  t.levels.numvc = NUMVC;
  t.levels.vcnam = NamesIn{std::as_const(VCNAM).span(), 15};
  t.levels.vclev = std::as_const(VCLEV).span();
  t.levels.vclevc = std::as_const(VCLEVC).span();
  t.levels.csnam = NamesIn{std::as_const(CSNAM).span(), 12};
  t.levels.cscalc = std::as_const(CSCALC).span();
  t.levels.cswkst = std::as_const(CSWKST).span();
  t.debg = std::as_const(kgdebg::DEBG).storage();
  t.fileunit = shockunit;
  t.lastcoef = lastcoef;
  t.argsinfo = arginfo;
  ShockSettings settings;
  settings.autoshocks = autoshocks;
  // A closure analysis runs without shock statements: the reading then puts in one zero shock.
  settings.analyse = kgclospluszeros != 0 || kganalpolclosure != 0 ? 1 : 0;

  // One round reads a full set of shocks. The loop is left when the set is acceptable and repeated
  // only in recovery mode, after a variable of unspecified type was shocked.
  for (;;) {
    if (cmf == 1) {
      ovto1(R"(\n SHOCKS\n%s\n)", " ------", 0, errmes);
      if (failed(errmes)) return peret("KGSHK");
      // Both function objects must be installed, because calling an empty std::function would
      // throw instead of giving a traceback message.
      const ClosureStatementReader& rd = closure_glue::reader;
      if (!rd.word || !rd.variable)
        return raise_internal("KGSHK", "E-Hook closure_glue::reader not installed", errmes);
      cmchsh(caller, t, settings, rd, errmes);
      if (failed(errmes)) return peret("KGSHK");
    } else {
      // The shocked components among the exogenous ones, then their values.
      ChoiceTables ct;
      ct.nvar = NUMCVC;
      ct.names = t.cvcnam;
      ct.ncomp = t.cvcncp;
      // The components offered are the exogenous ones: their counts and their list take the place
      // of a full element list, so nothing outside them is on offer.
      ct.elcount = t.excmp;
      std::int64_t nex = 0;
      for (std::int32_t v = 1; v <= NUMCVC; ++v) nex += EXCMP(v);
      ct.eltotal = static_cast<std::int32_t>(nex);
      ct.ellist = t.exlst;
      // The choice by a list takes components by their set arguments too.
      const KgSetTables sets = ovtables::run_set_tables();
      const KgVariableTable vars = ovtables::run_condensed_variables();
      ct.sets = &sets;
      ct.vars = &vars;
      ChoiceResult cr;
      // chss writes the counts and the list directly into SHCOMP and SHLST; only the two lengths
      // have to be taken over after the call.
      cr.count = SHCOMP.span();
      cr.capacity = d5::MMLIST;
      cr.list = d5::SHLST.span();
      chss("exogenous", "shocked", "am1fsLw", ct, cr, errmes);
      if (failed(errmes)) return peret("KGSHK");
      d5::TSHLST = cr.listlen;
      d5::TSHOCK = cr.total;
      // The total must fit before pnshk puts the values into SHOCK, which has room for MMSHK of
      // them.
      if (d5::MMSHK < d5::TSHOCK) {
        ovto2(R"(\n **STOP because must increase parameter MMSHK (declared)",
              " in subroutine SSEQB) to at least %i.", " ", " ", d5::TSHOCK, 0, errmes);
        if (!failed(errmes))
          ovto2(R"( (Total number of variables shocked is %i.)\n)", kNone, " ", " ", d5::TSHOCK, 0, errmes);
        if (failed(errmes)) return peret("KGSHK");
        return raise_error("KGSHK", "E-MMSHK too small", errmes);
      }
      std::string name(512, ' ');
      pnshk(NUMCVC, t.cvcnam, t.cvcncp, std::as_const(SHCOMP).span(), d5::MMSHK, d5::TSHOCK, d5::SHOCK.span(),
            shockunit, name, errmes);
      if (failed(errmes)) return peret("KGSHK");
    }
    // With one calculation and one pass the types are not checked, so a variable of unspecified
    // type may then be shocked.
    if (nmstsl <= 1 && npass <= 1) break;
    std::int32_t bad = 0;
    // Stops at the first shocked variable whose type is not c, p or n, and that one is named in
    // the message.
    for (std::int32_t v = 1; v <= NUMCVC && bad == 0; ++v) {
      const std::string tp = trim(CVCTP(v));
      if (SHCOMP(v) > 0 && tp != "c" && tp != "p" && tp != "n") bad = v;
    }
    if (bad == 0) break;
    ovto2(" Variable '%t' is of unspecified type, and so",
          "  cannot be shocked in a multi-step simulation.", trim(CVCNAM(bad)), " ", 0, 0, errmes);
    if (failed(errmes)) return peret("KGSHK");
    // Outside recovery mode nobody can be asked again, so the run ends here instead of going round
    // the loop.
    if (rec != 1) return raise_error("KGSHK", "E-Unexpected input in non-recovery mode", errmes);
    ovto(R"(\n Please re-specify the shocks.)", errmes);
    if (failed(errmes)) return peret("KGSHK");
  }
  // The steps below are parts of this routine: each has named it in the traceback already.
  kgshdz(NUMCVC, t.cvcncp, d5::MMLIST, SHCOMP.span(), d5::TSHLST, d5::SHLST.span(), d5::MMSHK,
         d5::TSHOCK, d5::SHOCK.span(), t.debg, errmes);
  if (failed(errmes)) return;
  // Must follow kgshdz: the Newton variable's own shock is 0 and could be dropped with the other
  // zero shocks if it were added first.
  if (newton != 0) {
    kgshnw(NUMCVC, t.cvcnam, SHCOMP.span(), d5::MMSHK, d5::TSHOCK, d5::SHOCK.span(), errmes);
    if (failed(errmes)) return;
  }
  // Written only now, so that the file holds the final list and values, which kgrdsk reads back
  // for the steps.
  if (pgdsim != 0) {
    kgwswk(swkunit, NUMCVC, t.excmp, d5::TEXLST, t.exlst, std::as_const(ENDCMP).span(), d5::TNDLST,
           std::as_const(d5::ENDLST).span(), std::as_const(SHCOMP).span(), d5::TSHLST,
           std::as_const(d5::SHLST).span(), d5::MMLIST, d5::TSHOCK, std::as_const(d5::SHOCK).span(),
           errmes);
    if (failed(errmes)) return;
  }
  // The letters are made only for a complementarity run that has several subintervals or automatic
  // accuracy.
  if (complementarities != 0 && (nsub > 1 || autoacc != 0)) {
    std::string x, s;
    kgcpap(d5::MMNCOL, tcol, NUMCVC, t.cvcncp, d5::MMLIST, t.excmp, t.exlst,
           std::as_const(SHCOMP).span(), std::as_const(d5::SHLST).span(), x, s, errmes);
    if (failed(errmes)) return;
    // Column j takes character j - 1, so column 1 gets x[0] and s[0]. The loop also ends at the
    // size of the shorter table.
    for (std::int32_t j = 1; j <= tcol && j <= d5::CPXNAP.size() && j <= d5::CPSHAP.size(); ++j) {
      d5::CPXNAP(j) = std::string(1, x[static_cast<std::size_t>(j - 1)]);
      d5::CPSHAP(j) = std::string(1, s[static_cast<std::size_t>(j - 1)]);
    }
  }
}
