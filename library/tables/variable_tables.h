// The variable, equation, occurrence, condensed-system, backsolved, update and read tables of
// module dvinc1 with their allocators: dvinc1::allvc, allvcs, allcmv, alleq, alleqs, alloccinfo,
// allcvc, allcvs, allbvc, allbvs, allud, alludcvi, allrd.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_array.h"

namespace dvinc1 {
// Variables.
inline std::int32_t MMNVC = 0, NUMVC = 0;
// VCNIND and VCSTNP locate a variable's sets in VCSTN: with VCNIND 2 and VCSTNP 5 they are
// VCSTN(5) and VCSTN(6). VCWKST is the 1-based position of its first value in SIMRES. VCNIND and
// VCWKST are allocated one element longer than the rest.
inline TableArray<std::int32_t> VCNIND, VCSTNP, NCP, VCWKST, COLBF, NCSMVC, VCLEV;
// MMNVC by 7.
inline TableArray<std::int32_t, 2> VCDIM;
// VCSTAT "c", "b" or "B" marks a variable of the condensed system; "B" ones have storage but no
// place in the flat solution vector.
inline TableArray<std::string> VCNAM, VCPGCH, VCSTAT, SMND, VCTP, VCLB, VCLEVC;
// Widths set the blanks an element starts with; the string type itself does not enforce them.
inline constexpr std::size_t wVCNAM = 15, wVCLB = 80, wVCLEVC = 16;
// DVCSTN is the allocated length of VCSTN, set by allvcs.
inline std::int32_t DVCSTN = 0, NVCSTN = 0;
// Set numbers of all variables in one list, each variable's run being consecutive.
inline TableArray<std::int32_t> VCSTN;
inline std::int32_t DCSMVC = 0;
inline TableArray<std::int32_t> CSMVC;
// Equations.
inline std::int32_t MMNEQ = 0, NUMEQ = 0;
inline TableArray<std::int32_t> EQNIND, EQSTNP, NEQ, ROWBF, EQNSUBMAT;
inline TableArray<std::string> EQPGCH, EQSTAT, EQLB, EQNAM;
inline constexpr std::size_t wEQNAM = 20, wEQLB = 80;
inline std::int32_t DEQSTN = 0, NEQSTN = 0;
inline TableArray<std::int32_t> EQSTN;
// Occurrence lists.
inline std::int32_t DIMEQOCCINFO = 0, DIMVCOCCINFO = 0, TOPEQOCCINFO = 0, TOPVCOCCINFO = 0;
// VCOCCINFO and VCOCCSINFO both have DIMVCOCCINFO elements.
inline TableArray<std::int32_t> EQOCCINFO, VCOCCINFO, VCOCCSINFO;
// Condensed-system variables.
inline std::int32_t MMNCVC = 0, NUMCVC = 0;
inline TableArray<std::int32_t> CVCNCP, CVCNIN, EXCMP, ENDCMP, SHCOMP, ONCOMP, COLBFC;
inline TableArray<std::string> CVCNAM, OVNAME, CVCTP, CVCLVN;
// Also the width of BVCLVN in the backsolved table.
inline constexpr std::size_t wCVCLVN = 12;
inline std::int32_t DCVCSN = 0;
// DCVCSN elements, allocated apart from the table above by allcvs.
inline TableArray<std::int32_t> CVCSTN;
// Backsolved variables.
inline std::int32_t MMNBVC = 0, NUMBVC = 0;
inline TableArray<std::int32_t> BVCNCP, BVCNIN, SBCOMP;
inline TableArray<std::string> BVCNAM, BVCTP, VCLVC1, BVCLVN;
inline std::int32_t DBVCSN = 0;
inline TableArray<std::int32_t> BVCSTN;
// Updates.
inline std::int32_t MMNUD = 0, NUMUD = 0;
inline TableArray<std::int32_t> UDLSCN, UDNCVI, UDCVIP;
inline TableArray<std::string> UDTP;
inline std::int32_t DIMUDCVI = 0;
// DIMUDCVI elements; its length is independent of MMNUD.
inline TableArray<std::int32_t> UDCVI;
// Reads.
inline std::int32_t MMNRD = 0, NUMRD = 0;
inline TableArray<std::int32_t> RDFLN, RDDRLS, RDCSN;
inline TableArray<std::int32_t, 2> RDARG;  // MMNRD by 7
// RDTXOR and RDINIT are one character wide; the other two have the widths below.
inline TableArray<std::string> RDLNM, RDTXOR, RDINIT, RDHD;
inline constexpr std::size_t wRDLNM = 70, wRDHD = 4;
// Settings read by several Parts.
inline std::int32_t PGDSIM = 0;
inline std::int32_t ECHO1 = 0;
inline std::int32_t TOTCOL = 0, TOTROW = 0;

void allvc(std::int32_t size, std::string& errmes);
void allvcs(std::int32_t size, std::string& errmes);
void allcmv(std::int32_t size, std::string& errmes);
void alleq(std::int32_t size, std::string& errmes);
void alleqs(std::int32_t size, std::string& errmes);
// Raises either size to at least 1, so the lists can be allocated for an empty model.
void alloccinfo(std::int32_t eqsize, std::int32_t vcsize, std::string& errmes);
void allcvc(std::int32_t size, std::string& errmes);
void allcvs(std::int32_t size, std::string& errmes);
void allbvc(std::int32_t size, std::string& errmes);
void allbvs(std::int32_t size, std::string& errmes);
void allud(std::int32_t size, std::string& errmes);
void alludcvi(std::int32_t size, std::string& errmes);
void allrd(std::int32_t size, std::string& errmes);
}  // namespace dvinc1
