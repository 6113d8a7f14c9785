// Extra subset and transfer actions handed to the routines that carry them out, each told by
// the caller code "dv" that the action's first record has been read here.
#include "statements/extra_statements.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "statements/subsets.h"
#include "tables/run_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"

void kgdeac(std::string_view caller, std::int32_t unit, std::string_view actp,
            std::int32_t fstpas, bool lowmem, std::string& actpcopy, std::int32_t& ssno,
            std::int32_t& lfnord, std::int32_t rdfsno, std::int32_t rdun, std::string& errmes) {
  constexpr std::string_view me = "KGDEAC";
  // The first two characters of actp alone decide the route, so "tr" with anything after it is
  // still a transfer.
  const std::string code(actp.substr(0, 2));
  // Only caller "kg" is held to the two codes; for another caller, every code but "tr" goes on to
  // the subset branch.
  if (caller == "kg" && code != "ss" && code != "tr")
    return raise_internal(me, "E-CALLER=kg. Unexpected ACTP:" + code, errmes);
  if (lowmem) return raise_internal(me, "E-Cannot work when LOWMEM is true", errmes);
  actpcopy = code;
  if (code == "tr") {
    if (kgdeacio::transfer == nullptr)
      return raise_internal(me, "E-Hook kgdeacio::transfer not installed", errmes);
    kgdeacio::transfer("dv", unit, fstpas, errmes);
    if (failed(errmes)) peret(me);
    return;
  }
  // Starting values that match no branch below, so a settp left blank by kgrssi ends in the
  // internal error unless form is 'C'.
  std::int32_t setno = 0;
  char settp = ' ', form = ' ';
  kgrssi(unit, 0, ssno, settp, setno, form, errmes);
  if (failed(errmes)) return peret(me);
  using namespace dvinc5;
  // form is tested before settp: a 'C' goes to kgssc whatever settp holds, and only the other
  // forms are told apart by 'n' and 'i'.
  if (form == 'C') {
    kgssc("dv", unit, fstpas, MMNSS, ssno, SSMPST, setno, 0, 0, MMNST, SSZ, dvinc6::DSSMP,
          "DSSMP", dvinc6::SSMP, errmes);
  } else if (settp == 'n') {
    kgniss("dv", unit, ssno, dvinc6::DSSMP, dvinc6::SSMP, MMNST, STNM, SSZ, SZUB, ELAD,
           dvinc3::MMEL, dvinc3::STEL, MMNFL, AFN, AFS, lfnord, rdfsno, rdun, fstpas, MMNSS,
           SSMPST, errmes);
  } else if (settp == 'i') {
    kgiss("dv", unit, ssno, MMNSS, SSIOS, MMNST, SSZ, STIST, ELAD, dvinc3::MMEL, dvinc3::STEL,
          fstpas, errmes);
  } else {
    return raise_internal(me, "E-Unexpected SETTP", errmes);
  }
  if (failed(errmes)) peret(me);
}
