// Allocators of the variable, equation, occurrence, condensed-system, backsolved, update and
// read tables.
#include "tables/variable_tables.h"

#include "tables/table_alloc.h"

using ovtables::Allocation;

namespace dvinc1 {

// Gives the model's variable, equation and related tables their storage, one allocator per table.
// Each one records the requested size in the table's dimension variable and then runs a single
// Allocation object over its arrays. The && chains stop at the first array that fails, so earlier
// arrays stay allocated and the dimension keeps the new size; callers must look at errmes. An
// array that is already allocated counts as a failure, so a table has to be released before it is
// allocated again. The counts of entries in use are not changed here.
void allvc(std::int32_t size, std::string& errmes) {
  MMNVC = size;
  const std::int64_t n = size;
  Allocation a("ALLVC", errmes);
  a(VCNIND, n + 1) && a(VCSTNP, n) && a(NCP, n) && a(VCWKST, n + 1) && a(COLBF, n) &&
      a(NCSMVC, n) && a(VCDIM, {n, 7}) && a.text(VCNAM, n, wVCNAM) && a.text(VCPGCH, n, 1) &&
      a.text(VCSTAT, n, 1) && a.text(SMND, n, 1) && a.text(VCTP, n, 1) &&
      a.text(VCLB, n, wVCLB) && a(VCLEV, n) && a.text(VCLEVC, n, wVCLEVC);
}

void allvcs(std::int32_t size, std::string& errmes) {
  DVCSTN = size;
  Allocation a("ALLVCS", errmes);
  a(VCSTN, size);
}

void allcmv(std::int32_t size, std::string& errmes) {
  DCSMVC = size;
  Allocation a("ALLCMV", errmes);
  a(CSMVC, size);
}

void alleq(std::int32_t size, std::string& errmes) {
  MMNEQ = size;
  const std::int64_t n = size;
  Allocation a("ALLEQ", errmes);
  // Text columns start as blanks of the given width, numeric ones as zeros.
  a(EQNIND, n) && a(EQSTNP, n) && a(NEQ, n) && a(ROWBF, n) && a.text(EQPGCH, n, 1) &&
      a.text(EQSTAT, n, 1) && a.text(EQLB, n, wEQLB) && a.text(EQNAM, n, wEQNAM) &&
      a(EQNSUBMAT, n);
}

void alleqs(std::int32_t size, std::string& errmes) {
  DEQSTN = size;
  Allocation a("ALLEQS", errmes);
  a(EQSTN, size);
}

void alloccinfo(std::int32_t eqsize, std::int32_t vcsize, std::string& errmes) {
  // Sizes below 1 become 1, in the recorded dimension too: a request for 0 gives arrays of one
  // element.
  DIMEQOCCINFO = eqsize < 1 ? 1 : eqsize;
  DIMVCOCCINFO = vcsize < 1 ? 1 : vcsize;
  Allocation a("AllOccInfo", errmes);
  // The two variable lists share one dimension and so have equal length.
  a(EQOCCINFO, DIMEQOCCINFO) && a(VCOCCINFO, DIMVCOCCINFO) && a(VCOCCSINFO, DIMVCOCCINFO);
}

void allcvc(std::int32_t size, std::string& errmes) {
  MMNCVC = size;
  const std::int64_t n = size;
  Allocation a("ALLCVC", errmes);
  // CVCNAM and OVNAME take the same width as VCNAM.
  a(CVCNCP, n) && a(CVCNIN, n) && a(EXCMP, n) && a(ENDCMP, n) && a(SHCOMP, n) &&
      a(ONCOMP, n) && a(COLBFC, n) && a.text(CVCNAM, n, wVCNAM) && a.text(OVNAME, n, wVCNAM) &&
      a.text(CVCTP, n, 1) && a.text(CVCLVN, n, wCVCLVN);
}

void allcvs(std::int32_t size, std::string& errmes) {
  DCVCSN = size;
  Allocation a("ALLCVS", errmes);
  a(CVCSTN, size);
}

void allbvc(std::int32_t size, std::string& errmes) {
  MMNBVC = size;
  const std::int64_t n = size;
  Allocation a("ALLBVC", errmes);
  // The widths are borrowed from the variable and condensed-system tables, so changing wVCNAM or
  // wCVCLVN also changes these columns.
  a(BVCNCP, n) && a(BVCNIN, n) && a.text(BVCNAM, n, wVCNAM) && a.text(BVCTP, n, 1) &&
      a.text(VCLVC1, n, 1) && a(SBCOMP, n) && a.text(BVCLVN, n, wCVCLVN);
}

void allbvs(std::int32_t size, std::string& errmes) {
  DBVCSN = size;
  Allocation a("ALLBVS", errmes);
  a(BVCSTN, size);
}

void allud(std::int32_t size, std::string& errmes) {
  MMNUD = size;
  Allocation a("ALLUD", errmes);
  a(UDLSCN, size) && a(UDNCVI, size) && a(UDCVIP, size) && a.text(UDTP, size, 1);
}

void alludcvi(std::int32_t size, std::string& errmes) {
  DIMUDCVI = size;
  Allocation a("ALLUDCVI", errmes);
  a(UDCVI, size);
}

void allrd(std::int32_t size, std::string& errmes) {
  MMNRD = size;
  const std::int64_t n = size;
  Allocation a("ALLRD", errmes);
  // RDARG has one row per read and seven columns, the largest number of dimensions an array here
  // has.
  a(RDFLN, n) && a(RDDRLS, n) && a(RDCSN, n) && a.text(RDLNM, n, wRDLNM) &&
      a.text(RDTXOR, n, 1) && a(RDARG, {n, 7}) && a.text(RDINIT, n, 1) && a.text(RDHD, n, wRDHD);
}

}  // namespace dvinc1
