/*
 * Turns one parsed extra statement into table entries and code records, with one driver for each
 * kind of statement. The caller must already have raised NUMIG and set IGTP for the statement. A
 * parser may append implied sets and subsets behind it, so kgpest and kgpe3t save the counts
 * beforehand and treat whatever lies above them as new. klsdec::ovok tells whether the current
 * statement is good, while pflgl[pflgl_record] tells whether the whole pass still is. codewritten
 * is set only after code records have gone out.
 */
#include "parser/extra_drivers.h"

#include "messages/messages.h"
#include "messages/release.h"
#include "messages/status.h"
#include "parser/code_records.h"
#include "parser/set_statements.h"
#include "parser/subset_statements.h"
#include "parser/transfer_statements.h"
#include "parser/write_statements.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"

#include <vector>

void kgpess(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes) {
  constexpr std::string_view me = "KGPESS";
  using namespace dvinc5;
  std::int32_t end = 0, newcount = 0, fileno = 0;
  std::string kind = "e", header = "    ";
  klsss(end, NUMFL, newcount, kind, fileno, header, ctx, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (end != 0) return raise_internal(me, "E-EOF error", errmes);
  if (!klsdec::ovok) return;
  // Only kind "n" brings a file number and header from the parser. For other kinds the entry gets
  // 0 and four blanks, so nothing from an earlier use of the slot remains.
  const bool bynumbers = kind == "n";
  SSENFN(NUMSS) = bynumbers ? fileno : 0;
  SSENHD(NUMSS) = bynumbers ? pad(header, 4) : "    ";
  klcdss(exsunit, NUMSS, klsdec::dfraveraz, kind, SSENFN(NUMSS), SSENHD(NUMSS), errmes);
  if (failed(errmes)) return peret(me, errmes);
  codewritten = true;
}

void kgpetr(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes) {
  constexpr std::string_view me = "KGPETR";
  using namespace dvinc5;
  std::int32_t eof = 0, t = 0;
  klstr(eof, t, ctx, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (eof != 0) return raise_internal(me, "E-EOF error", errmes);
  if (!klsdec::ovok) return;
  // A sum of zero means that the second file number is the negative of the first, which stands for
  // the updated version of the same file: 3 and -3 qualify, 3 and 5 do not. Files declared by
  // kgpefl carry "n" and are refused here.
  if (TRFLN1(t) + TRFLN2(t) == 0 && trim(FLUDST(TRFLN1(t))) != "y") {
    // Only a file with an updated version can take a transfer to it.
    ovtog('b', parser_message_unit(), R"(\%\% Semantic problem. Nothing on file '%t' is being)",
          R"(\n   updated, so updated version of this file is %s.)",
          R"(\n  Hence transferring to updated version is not allowed.)", trim(FLLNAM(TRFLN1(t))),
          " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // Both flags fall: ovok for this statement, and the record flag so that kgpe3t compiles
    // nothing more and kgpend ends the run.
    klsdec::ovok = false;
    pflgl[pflgl_record] = 0;
    return;
  }
  klcdtr(exsunit, t, errmes);
  if (failed(errmes)) return peret(me, errmes);
  codewritten = true;
}

// The code of implied sets and subsets is written before that of the WRITE or DISPLAY itself,
// which may depend on them. A display has no table entry here, so only "wr" checks for room and
// fills the WR tables.
void kgpe3t(std::string_view caller, std::string_view kind, std::int32_t exsunit,
            std::int32_t dsvalue, const StatementContext& ctx, bool extras, bool& codewritten,
            std::string& errmes) {
  constexpr std::string_view me = "KGPE3T";
  using namespace dvinc5;
  if (caller != "kg" && caller != "dv") return raise_internal(me, "E-unexpected caller", errmes);
  if (kind != "wr" && kind != "ds") return raise_internal(me, "E-Unexpected IGTYPE", errmes);
  if (!extras) return raise_internal(me, "E-Expect EXTRAS true", errmes);
  const bool wr = kind == "wr";
  if (wr) {
    incpar(NUMWR + 1, MMNWR, "MMNWR", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // klsrwd can raise these counts, so the statement's own place and the old totals are saved
  // first.
  const std::int32_t ig = NUMIG, sets = NUMST, subsets = NUMSS;
  constexpr std::int32_t mmrec = 1000;
  std::vector<std::string> rec(mmrec, std::string(4, ' '));
  std::int32_t count = 0;
  WriteStatement st;
  klsrwd(kind, rec, mmrec, count, ctx, st, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Only some values assigned is a warning: the statement goes on.
  const std::string warning = warned(errmes) ? errmes : std::string();
  if (st.eof != 0) return raise_internal(me, "E-EOF encountered", errmes);
  if (pflgl[pflgl_record] == 0) return;
  if (wr) {
    WRFLN(NUMWR) = st.fileno;
    WRHD(NUMWR) = pad(st.header, 4);
    WRVLTP(NUMWR) = st.wrtype;
  }
  incpar(NCSRIGUSED + 1, DCSRIG, "DCSRIG", errmes);
  if (failed(errmes)) return peret(me, errmes);
  CSRIG(++NCSRIGUSED) = st.object;
  NCSRIG(ig) = 1;
  // A "y" from the statement wins over the bracket default; otherwise the default applies. Entries
  // implied by the statement share its flag.
  const std::string flag = st.raveraz == "y" ? std::string("y") : klsdec::dfraveraz;
  for (std::int32_t j = ig; j <= NUMIG; ++j) IGRAVERAZ(j) = flag;
  // Walks the implied entries in list order and numbers them from the old totals. With 4 sets and
  // 7 subsets before, the types "st", "ss" are compiled as set 5 and subset 8.
  std::int32_t kss = subsets, kst = sets;
  for (std::int32_t j = ig + 1; j <= NUMIG; ++j) {
    NCSRIG(j) = 0;
    const std::string tp = IGTP(j);
    if (tp == "ss") {
      ++kss;
      klcdss(exsunit, kss, flag, "e", 0, "    ", errmes);
      SSRAVERAZ(kss) = flag;
    } else if (tp == "st") {
      ++kst;
      klcdst(exsunit, kst, flag, errmes);
      STRAVERAZ(kst) = flag;
    } else {
      return raise_internal(me, "E - Unexpected IGTP", errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
  }
  nssbfi[0] = NUMSS;
  // When entries were implied, the walk must have met as many "ss" entries as there are new
  // subsets; otherwise the list and the subset table disagree.
  if (NUMIG > ig && kss != NUMSS) return raise_internal(me, "E-expect NUMSS=KSS here", errmes);
  klcd3t(ig, exsunit, kind, dsvalue, rec, 1, st.last, flag, st.wrinfo, st.dsinfo, nssbfi[0],
         errmes);
  if (failed(errmes)) return peret(me, errmes);
  codewritten = true;
  // The later calls share errmes, so the warning was kept apart and is handed back only on
  // success.
  if (!warning.empty()) errmes = warning;
}

// Checks the coefficients the set depends on, completes its entry, then writes the set's code
// ahead of that of its subsets.
void kgpest(std::int32_t exsunit, const StatementContext& ctx, bool& codewritten,
            std::string& errmes) {
  constexpr std::string_view me = "KGPEST";
  using namespace dvinc5;
  const std::int32_t ig = NUMIG, subsets = NUMSS;
  SetResult r;
  klsst(ctx, r, errmes, ovrelease::older_release);
  if (failed(errmes)) return peret(me, errmes);
  if (r.end != 0) return raise_internal(me, "E-EOF error", errmes);
  if (!klsdec::ovok) return;
  std::string warning;
  // Numbers of 0 or less mean no coefficient. Status "a" passes, "s" gives a warning, and "n"
  // refuses the statement, but the loop goes on so that the other coefficients are reported too.
  for (std::int32_t c : {r.szcsno, r.itcs1, r.itcs2}) {
    if (c <= 0) continue;
    const std::string as = dvinc1::CSAS(c);
    if (as == "a") continue;
    if (as != "n" && as != "s") return raise_internal(me, "E-Unexpected CSAS", errmes);
    ovtog('b', parser_message_unit(), R"(\n Coefficient '%t' used in "extra" statement)",
          " to define set '%t'.", R"(\x)", trim(dvinc1::CSNAM(c)), trim(STNM(NUMST)), " ", 0, 0,
          0.0f, 0.0f, errmes);
    if (!failed(errmes))
      ovtog('b', parser_message_unit(),
            as == "n" ? R"(\%\% Semantic problem. No values have been %s)"
                      : R"(\%\%WARNING Only some values have been %s)",
            R"(\x)", R"(\x)", "assigned to this coefficient.", " ", " ", 0, 0, 0.0f, 0.0f,
            errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (as == "n") {
      klsdec::ovok = false;
      pflgl[pflgl_record] = 0;
    } else {
      ovwrn("in", 1);
      warning = R"(W-Only some values assigned to coefficient in "extra" set statement)";
    }
  }
  if (!klsdec::ovok) return;
  const std::int32_t s = NUMST;
  STISCN(s) = r.itcs1;
  STIECN(s) = r.itcs2;
  STISIN(s) = r.itof1;
  STIEIN(s) = r.itof2;
  STISTM(s) = pad(r.itstem, 6);
  STELHD(s) = pad(r.rdhead, 4);
  STELFN(s) = r.rdflno;
  // Cleared before append runs, because append adds to NCSRIG(ig) rather than setting it.
  for (std::int32_t j = ig; j <= NUMIG; ++j) NCSRIG(j) = 0;
  if (STTP(s) != "n" && STTP(s) != "i") return raise_internal(me, "E-Unexpected STTP", errmes);
  const auto append = [&](std::int32_t c) {
    if (c <= 0) return;
    incpar(NCSRIGUSED + 1, DCSRIG, "DCSRIG", errmes);
    if (failed(errmes)) return;
    CSRIG(++NCSRIGUSED) = c;
    NCSRIG(ig) += 1;
  };
  // Type "i" refers to up to two coefficients: with itcs1 at 12 and itcs2 at 0, only 12 enters
  // CSRIG and NCSRIG(ig) ends at 1.
  if (STTP(s) == "i") {
    append(r.itcs1);
    if (!failed(errmes)) append(r.itcs2);
  } else {
    append(r.szcsno);
    // A set ranked by a coefficient is made in the pass that works out the sets, which must
    // therefore read or compute the coefficient first.
    if (!failed(errmes) && r.stdefk == "r") append(r.itof2);
  }
  if (failed(errmes)) return peret(me, errmes);
  for (std::int32_t j = ig; j <= NUMIG; ++j) IGRAVERAZ(j) = klsdec::dfraveraz;
  klcdst(exsunit, s, klsdec::dfraveraz, errmes);
  if (failed(errmes)) return peret(me, errmes);
  codewritten = true;
  if (r.stdefk == "=" || r.stdefk == "r") {
    if (NUMSS == subsets) {
      if (r.stdefk == "r") return raise_internal(me, "E-Expect new subsets", errmes);
    } else {
      // An equality or a ranked set adds a pair of relations, the last two in the table. An
      // equality may add none, but a ranked set must add some.
      for (std::int32_t k : {NUMSS - 1, NUMSS}) {
        klcdss(exsunit, k, klsdec::dfraveraz, "e", 0, "    ", errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
    }
  } else if (r.stdefk == "e") {
    // The relation of a set less a subset whose elements come later is worked out from the
    // chain of subsets, not from element names.
    const std::string kind = r.ssmark == "C" ? "C" : "e";
    // Takes every subset added by this statement: with 7 before and 10 now, it compiles 8, 9 and
    // 10.
    for (std::int32_t k = subsets + 1; k <= NUMSS; ++k) {
      klcdss(exsunit, k, klsdec::dfraveraz, kind, 0, "    ", errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  if (!warning.empty()) errmes = warning;
}
