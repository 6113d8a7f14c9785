// The code generator's symbol table, module table: the set and subset tables with
// table::klalst, klalss, klfindsyssetname, klfindsetint, kladdsetint and the mapping record
// kladdmf; the other tables with their allocators klalcs, klalfm, klalig, klanin, klabst, klaomt,
// klacst, klaest, klacvu, klacsf, klavrs, klasmv, klacrg (grown keeping entries), klalvc,
// klaleq, klalud, klalrd, klalwr, klalds, klaltr, klalfl, klalzd, klavst (allocated once),
// klalvcoccinfo, klaleqoccinfo (occurrence information) and the entry initialisers klnewvc,
// klnewcs, klneweq, klnewfm, klnewud, klnewrd, klnewig.
//
// The model programs never reach these tables; they stay unallocated there. Logicals are
// 4-byte integers (1 true, 0 false).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/table_array.h"

namespace table {
using IntArray = TableArray<std::int32_t>;
using TextArray = TableArray<std::string>;

// Sets and subsets.
inline std::int32_t NUMST = 0, MMNST = 0, NUMSS = 0, MMNSS = 0;
inline TextArray STNAM, STNAMEDBY, STSZST, STELST, STELHD, STTP, STRAVERAZ, STISTM, STLB;
inline IntArray STSZUB, STADD, STSZCN, STELFN, STISCN, STIECN, STISIN, STIEIN;
inline IntArray SSLTSN, SSBGSN, SSENFN;
inline TextArray SSTP, SSENHD, SSRAVERAZ;

// Variables.
inline std::int32_t mmnvc = 0, numvc = 0;
inline TextArray vcnam, vctp, vcstat, vclb, vclevc;
inline IntArray vcnind, vclsbn, vcstnp, vcbseq, vcbsor, ncsmvc, vcsm, vclev;
// Coefficients.
inline std::int32_t mmncs = 0, numcs = 0;
inline TextArray csnam, cslb, cstp, csiufm, csmptp, csraveraz, csas;
inline IntArray cslsbn, cslmdn, csnind, csstnp, csmpdm, csmpcd, csvrp, cssm, csdif, csow;
// Equations.
inline std::int32_t mmneq = 0, numeq = 0;
inline TextArray eqnam, eqstat, eqlb, eqorig;
inline IntArray eqnind, eqstnp, eqign, eqsm, eqnsubmat, eqendename_lno, eqendename_cno,
    eqendformula_lno, eqendformula_cno, eqhomotopycsno;
// Formulas.
inline std::int32_t mmnfm = 0, numfm = 0;
inline TextArray fmlscs, fminit, fmastp, fmtp, fmlb, fmhasras, fmhasrandom;
inline IntArray fmlscn, fmncsi, fmcsip, fmsm;
// Updates.
inline std::int32_t mmnud = 0, numud = 0;
inline IntArray udlscn, udncvi, udcvip;
inline TextArray udtp, udastp, udlscs;
// Reads.
inline std::int32_t mmnrd = 0, numrd = 0;
inline IntArray rdcsn, rdfln, rdsm;
inline TextArray rdinit, rdud, rdtp, rdastp, rdifheaderexists, rdhd, rdlnm;
inline TableArray<std::int32_t, 2> rdarg;  // mmnrd by 7
// Statements.
inline std::int32_t mmnig = 0, numig = 0;
inline TextArray igtp, igraveraz, igsyer, igsmer, igiskw;
inline IntArray iglno, igsc, igec, igtbn, igcno, ncsrig, igendlno, igendcno, igslineqn,
    igelineqn;
// Writes, displays, transfers, files, indices.
inline std::int32_t mmnwr = 0, numwr = 0;
inline TextArray wrlb, wrastp, wrhd, wrln, wrvltp;
inline IntArray wrcsn, wrfln, wrsm;
inline std::int32_t mmnds = 0, numds = 0;
inline TextArray dslb, dsastp;
inline IntArray dscsn, dssm;
inline std::int32_t mmntr = 0, numtr = 0;
inline TextArray trhd, trifheaderexists;
inline IntArray trfln1, trfln2;
inline std::int32_t mmnfl = 0, numfl = 0;
inline TextArray fllnam, flstat, flanam, fltyp, fltoo, flfm, flspsp, fludst, fllb;
inline IntArray flsm;
inline std::int32_t mmnin = 0, numin = 0;
inline TextArray innam, inocsm;
inline IntArray inlsbn, inblsbn, extin, inmap;
// The bst table, the omitted variables and the zd table.
inline std::int32_t mmnbst = 0, numbst = 0;
inline IntArray bstvrn, bsteqn;
inline TextArray bsttp;
inline std::int32_t mmnomt = 0, numomt = 0;
inline IntArray omtvrn;
inline std::int32_t mmnzd = 0, numzd = 0;
inline TextArray zdtype, zdrc;
inline IntArray zdcsn;
// Lists the tables point into.
inline std::int32_t mmvstn = 0, nvcstn = 0, mmcstn = 0, ncsstn = 0, mmestn = 0, neqstn = 0;
inline IntArray vcstn, csstn, eqstn;
inline std::int32_t mmncvu = 0, mmncsf = 0;
inline IntArray udcvi, fmcsi;
inline std::int32_t dcsvrs = 0, tpcsvr = 0, dcsmvc = 0, tcsmvc = 0, dcsrig = 0, tcsrig = 0;
inline TextArray csvrst;
inline IntArray csmvc, csrig;
// Occurrence information.
inline std::int32_t dimvcoccinfo = 0, topvcoccinfo = 0, dimeqoccinfo = 0, topeqoccinfo = 0;
inline IntArray vcoccinfo, vcoccsinfo, eqoccinfo;
// Declared for the generator, used by nothing here.
inline std::int32_t numas = 0, nvcbs = 0, llstst = 0, tpcnw = 0, tprec = 0, tpstel = 0, tpsve = 0;

// action "p", "d" (grow keeping the entries) or "dnc"; n2 the size to fall back on.
void klalst(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes);
void klalss(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes);
// The first name "SYS" and digits not among names(1..num).
void klfindsyssetname(std::int32_t mmn, std::int32_t num, std::span<const std::string> names,
                      std::string& newname, std::string& errmes);
void klfindsetint(std::int32_t a, std::int32_t b, std::int32_t& found, std::int32_t& setno,
                  std::string& errmes);
void kladdsetint(std::int32_t a, std::int32_t b, std::string& errmes);
void kladdmf(std::string_view neededfor, std::int32_t domain, std::int32_t codomain,
             std::string& errmes);

// Grown keeping entries ("d"), re-made ("dnc") or first made ("p"), at fallback when size
// cannot be had.
void klalcs(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klalfm(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klalig(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klanin(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klabst(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klaomt(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klacst(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klaest(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klacvu(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klacsf(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klavrs(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klasmv(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klacrg(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
// Allocated once: "d" releases first; any other action allocates.
void klalvc(std::string_view action, std::int32_t size, std::string& errmes);
void klaleq(std::string_view action, std::int32_t size, std::string& errmes);
void klalud(std::string_view action, std::int32_t size, std::string& errmes);
void klalrd(std::string_view action, std::int32_t size, std::string& errmes);
void klalwr(std::string_view action, std::int32_t size, std::string& errmes);
void klalds(std::string_view action, std::int32_t size, std::string& errmes);
void klaltr(std::string_view action, std::int32_t size, std::string& errmes);
void klalfl(std::string_view action, std::int32_t size, std::string& errmes);
void klalzd(std::string_view action, std::int32_t size, std::string& errmes);
void klavst(std::string_view action, std::int32_t size, std::string& errmes);
// "p" or "d" (grow keeping entries); nothing is done when the arrays are big enough already.
void klalvcoccinfo(std::string_view action, std::int32_t size, std::int32_t spare,
                   std::string& errmes);
void klaleqoccinfo(std::string_view action, std::int32_t size, std::int32_t spare,
                   std::string& errmes);

void klnewvc(std::int32_t n);
void klnewcs(std::int32_t n);
void klneweq(std::int32_t n);
void klnewfm(std::int32_t n);
void klnewud(std::int32_t n);
void klnewrd(std::int32_t n);
void klnewig(std::int32_t n);
}  // namespace table
