// Allocators of the logical-file, write, transfer, formula, index-name and statement tables.
#include "tables/statement_tables.h"

#include "tables/table_alloc.h"

using ovtables::Allocation;

namespace dvinc5 {

// Allocates the file, write, transfer, formula, index-name and statement tables of module dvinc5.
// Each routine stores its size in a module variable and then makes its arrays; where there are
// several, the && chain keeps later requests from being tried after one that did not succeed.
void allfl(std::int32_t size, std::string& errmes) {
  MMNFL = size;
  const std::int64_t n = size;
  Allocation a("ALLFL", errmes);
  // AFS gets 9 columns for each file, and FLTEMPCOPY comes last in the chain. kgiafs fills both up
  // to MMNFL, so the whole chain must have succeeded before it runs.
  a.text2(AFN, n, 9, wAFN) && a.text2(AFS, n, 9, 1) && a.text(FLTYP, n, wFLTYP) &&
      a.text(FLFM, n, 1) && a.text(FLUDST, n, 1) && a.text(FLSTAT, n, 1) &&
      a.text(FLSPSP, n, 1) && a.text(FLLNAM, n, wFLLNAM) && a.text(FLANAM, n, wFLANAM) &&
      a.text(FLTOO, n, wFLTOO) && a(FLRLS, n) && a(FLSM, n) && a.text(FLUDH1, n, 4) &&
      a(FLNTRU, n) && a.text(FLTEMPCOPY, n, 1);
}

void allwr(std::int32_t size, std::string& errmes) {
  MMNWR = size;
  Allocation a("ALLWR", errmes);
  a(WRFLN, size) && a.text(WRHD, size, 4) && a.text(WRVLTP, size, 1);
}

void alltr(std::int32_t size, std::string& errmes) {
  MMNTR = size;
  Allocation a("ALLTR", errmes);
  a(TRFLN1, size) && a(TRFLN2, size) && a.text(TRHD, size, 4) &&
      a.text(TRIFHEADEREXISTS, size, 1);
}

void allfm(std::int32_t size, std::string& errmes, bool quilma_build) {
  MMNFM = size;
  Allocation a("ALLFM", errmes);
  // FMHASRANDOM is made only when quilma_build is false; otherwise it is left as it was.
  if (a.text(FMHASRAS, size, 1) && !quilma_build) a.text(FMHASRANDOM, size, 1);
}

void allin(std::int32_t size, std::string& errmes) {
  MMNIN = size;
  Allocation a("ALLIN", errmes);
  a.text(INNAM, size, wINNAM);
}

void allig(std::int32_t size, std::string& errmes) {
  MMNIG = size;
  Allocation a("ALLIG", errmes);
  a(NCSRIG, size) && a.text(IGTP, size, 2) && a.text(DOIG, size, 1) &&
      a.text(IGRAVERAZ, size, 1) && a(IGLNO, size) && a(IGTBN, size);
}

void allrig(std::int32_t size, std::string& errmes) {
  DCSRIG = size;
  Allocation a("ALLRIG", errmes);
  a(CSRIG, size);
}

}  // namespace dvinc5
