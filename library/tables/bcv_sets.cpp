// Set and subset tables taken from a Base Coefficient Values file.
#include "tables/bcv_sets.h"

#include <algorithm>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

namespace {
// Reads one header count and clamps it into 0 to 2147483647, so a negative value comes back as 0
// and a larger one is capped rather than wrapped. The result means nothing when errmes reports a
// failure, so test errmes before using it.
std::int32_t count_of(std::int32_t unit, std::string_view hd, std::string& errmes) {
  std::int64_t n = 0;
  hahmd1(unit, hd, n, errmes);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, INT32_MAX));
}
}  // namespace

// Reads the three counts in turn, stopping at the first failure, so on an error the later outputs
// keep what the caller had. The file may hold more sets or subsets than the model, but not fewer:
// 12 sets against the model's 10 pass, 9 are refused.
void kgntb1(std::int32_t iunit, std::int32_t numst, std::int32_t numss, std::int32_t& nstf,
            std::int32_t& numssf, std::int32_t& nssmp, std::string& errmes) {
  constexpr std::string_view me = "KGNTB1";
  nstf = count_of(iunit, "SSZ ", errmes);
  if (!failed(errmes)) nssmp = count_of(iunit, "SSMP", errmes);
  if (!failed(errmes)) numssf = count_of(iunit, "SSIO", errmes);
  if (failed(errmes)) return peret(me);
  if (nstf >= numst && numssf >= numss) return;
  // The explanatory lines report into their own string, which leaves errmes for the single error
  // set at the end.
  std::string e;
  ovto1(R"(\n The BCV file you are reading is not compatible %s. )", "the model Auxiliary files", 0, e);
  if (nstf < numst) ovto2(" The BCV file has %i sets but the model has %i.", R"(\x)", "", "", nstf, numst, e);
  if (numssf < numss)
    ovto2(" The BCV file has %i subsets but the model has %i.", R"(\x)", "", "", numssf, numss, e);
  ovto1(R"(\n Rerun this, creating the Equations and BCV %s.\n)", "files from scratch", 0, e);
  errmes = "E-Incompatible BCV file";
  peretm(me, errmes);
}

void kgrtb1(std::int32_t iunit, std::int32_t nstf, std::span<std::int32_t> limits,
            std::int32_t& known, std::string& errmes) {
  constexpr std::string_view me = "KGRTB1";
  using namespace dvinc5;
  ovseha("off", errmes);
  if (failed(errmes)) return peret(me);
  // Puts the echo switched off above back to what ECHO1 says.
  auto finish = [&]() {
    std::string e;
    ovseha(dvinc1::ECHO1 != 0 ? "on" : "off", e);
  };
  std::string buf(4, ' '), ln(70, ' ');
  std::int32_t found = 0;
  // The header is looked for before it is read, so a file without it ends in the release message
  // below instead of a read error.
  psfils(iunit, "VRNO", buf, found, errmes);
  if (failed(errmes)) return peret(me);
  std::int32_t vrno[1] = {0};
  if (found == 1) getimc(iunit, "VRNO", vrno, 1, 1, 1, 1, ln, errmes);
  if (failed(errmes)) return peret(me);
  if (found == 0 || vrno[0] != 6) {
    std::string e;
    ovto2(R"(\n \%\% This BCV file cannot be used. It must have been\n%s)",
          R"( Rerun this program and create new Equations/BCV files.\n)",
          "  written by a different release of ORVANTA.", " ", 0, 0, e);
    errmes = "E-Not current BCV file";
    finish();
    return peretm(me, errmes);
  }
  // Stricter than kgntb1: the counts must equal nstf and NUMSS exactly. The capacity test that
  // follows must stay ahead of the reads, because these counts decide how many entries go into the
  // tables and into limits.
  const std::int32_t n1 = count_of(iunit, "SSZ ", errmes);
  const std::int32_t n2 = failed(errmes) ? 0 : count_of(iunit, "SSIO", errmes);
  if (failed(errmes)) return peret(me);
  if (n1 != nstf || n2 != NUMSS) return raise_internal(me, "E-NMSTF/NUMSSF problem", errmes);
  if (nstf > MMNST || nstf > static_cast<std::int64_t>(limits.size()) || NUMSS > MMNSS)
    return raise_internal(me, "E-NMSTF/NUMSSF problem", errmes);
  if (nstf > 0) {
    getimc(iunit, "SZUB", limits, static_cast<std::int32_t>(limits.size()), 1, nstf, 1, ln, errmes);
    if (!failed(errmes)) getimc(iunit, "SSZ ", SSZ.span(), MMNST, 1, nstf, 1, ln, errmes);
    if (!failed(errmes)) getimc(iunit, "SIST", STIST.span(), MMNST, 1, nstf, 1, ln, errmes);
    if (!failed(errmes)) getcvc(iunit, "STNM", StrArrayOut{STNM.span(), 12}, MMNST, 1, nstf, 12, ln, errmes);
    if (!failed(errmes)) getcvc(iunit, "STTP", StrArrayOut{STTP.span(), 1}, MMNST, 1, nstf, 1, ln, errmes);
    if (failed(errmes)) return peret(me);
  }
  getimc(iunit, "SSMP", dvinc6::SSMP.span(), dvinc6::DSSMP, 1, kgtpsi_ssmp_used(), 1, ln, errmes);
  if (!failed(errmes)) getimc(iunit, "SSIO", SSIOS.span(), MMNSS, 1, NUMSS, 1, ln, errmes);
  // This list has one entry more than there are subsets, hence the extra place in both the
  // capacity and the range: 3 subsets read 4 entries.
  if (!failed(errmes)) getimc(iunit, "SSMS", SSMPST.span(), MMNSS + 1, 1, NUMSS + 1, 1, ln, errmes);
  if (!failed(errmes)) getimc(iunit, "SSLS", SSLTSN.span(), MMNSS, 1, NUMSS, 1, ln, errmes);
  if (!failed(errmes)) getimc(iunit, "SSBS", SSBGSN.span(), MMNSS, 1, NUMSS, 1, ln, errmes);
  if (failed(errmes)) return peret(me);
  // The element status list must have one character for each set, or the loop below would pair
  // codes with the wrong sizes.
  const std::int32_t ne = count_of(iunit, "ELST", errmes);
  if (failed(errmes)) return peret(me);
  if (ne != nstf) return raise_internal(me, "E-N1/NUMSTF problem", errmes);
  getcvc(iunit, "ELST", StrArrayOut{STELST.span(), 1}, MMNST, 1, nstf, 1, ln, errmes);
  if (failed(errmes)) return peret(me);
  // Summed in 64 bits and capped on return, so large sets cannot overflow. Sizes 3, 5 and 2 where
  // only the first and last are marked "k" give 5.
  std::int64_t k = 0;
  for (std::int32_t i = 1; i <= nstf; ++i)
    if (STELST(i) == "k") k += SSZ(i);
  known = static_cast<std::int32_t>(std::min<std::int64_t>(k, INT32_MAX));
  finish();
}
