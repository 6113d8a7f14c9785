/*
 * Walks the Command file statements held in memory, picks out those whose first word is an extra
 * keyword, and hands each to the routine for its kind. kgpeac runs the pass: kgpebg opens the
 * scratch files, the loop fills the tables and the EXS file, and kgpend settles the outcome. The
 * routines share the counts in dvinc5, the bracket default klsdec::dfraveraz and the flag
 * pflgl[pflgl_record]. The loop does not raise that flag again, so one statement that sets it to 0
 * makes kgpend stop the run, but only after the remaining statements have been checked.
 */
#include "parser/extra_checking.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/code_records.h"
#include "parser/file_statements.h"
#include "parser/scanner.h"
#include "tables/statement_tables.h"
#include <cstdlib>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "parser/extra_drivers.h"
#include "tables/set_tables.h"
#include "utilities/strings.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"
#include "utilities/opening.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"

namespace {

// The scratch file of the codeword: the Command file's root and the suffix, or a temporary name.
void scratch_name(std::string_view codeword, std::string& name, std::string& errmes) {
  std::string suffix;
  std::int32_t suflen = 0, iscmf = 0, rootlen = 0;
  ovsuf(codeword, suffix, suflen, errmes);
  if (failed(errmes)) return;
  std::string root(512, ' ');
  kgcmrt(iscmf, root, rootlen, errmes);
  if (failed(errmes)) return;
  // A nonzero iscmf selects the Command file's root. The buffer is 512 characters wide, so only
  // the first rootlen of them are kept: root "run1" with rootlen 4 and a suffix ".exs" would give
  // "run1.exs".
  if (iscmf != 0) {
    name = root.substr(0, static_cast<std::size_t>(rootlen)) + trim(suffix);
    return;
  }
  name.assign(512, ' ');
  ovtmpn(trim(suffix), name, errmes);
}

}  // namespace

// Each flag turns true only once its own file is open, so when the INF open fails the caller sees
// exsopen true and infopen false and can clean up accordingly. The EXS unit number is obtained
// here, while infunit must already have been obtained by the caller.
void kgpebg(std::int32_t& exsunit, bool& exsopen, std::int32_t infunit, bool& infopen,
            std::string& errmes) {
  constexpr std::string_view me = "KGPEBG";
  exsopen = infopen = false;
  ovsefo(0, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string desc = "EXSUN ";
  ovuni2("new", exsunit, desc, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string name;
  std::int32_t opened = 0;
  scratch_name("exs", name, errmes);
  if (failed(errmes)) return peret(me, errmes);
  opflpn(exsunit, trim(name), "new", "unformatted", opened, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Tested apart from errmes, so that an open which reports no failure but leaves opened at 0 is
  // still stopped.
  if (opened == 0) return raise_error(me, "E-Unable to open EXS file", errmes);
  exsopen = true;
  scratch_name("inx", name, errmes);
  if (failed(errmes)) return peret(me, errmes);
  opflpn(infunit, trim(name), "new", "formatted", opened, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (opened == 0) return raise_error(me, "E-Unable to open INF file", errmes);
  infopen = true;
  ovsefo(1, errmes);
  if (failed(errmes)) return peret(me, errmes);
  pflgl[pflgl_semchk] = 1;
  pflgl[pflgl_record] = 1;
}

void kgpefl(const StatementContext& ctx, std::string& errmes) {
  constexpr std::string_view me = "KGPEFL";
  using namespace dvinc5;
  std::int32_t end = 0, newcount = 0;
  std::string info;
  klsfl(end, MMNFL, NUMFL, newcount, info, ctx, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (end != 0) return raise_internal(me, "E-EOF error", errmes);
  // klsfl raises NUMFL only for an accepted statement. After a refused one NUMFL still names the
  // previous file, and the assignments below would overwrite that file's flags.
  if (!klsdec::ovok) return;
  // A file of an extra statement has no updated version.
  FLSM(NUMFL) = 1;
  // kgpetr reads this flag: a transfer to the updated version of a file is refused unless it is
  // "y".
  FLUDST(NUMFL) = "n";
}

// Takes one token per state: 1 is "(", 2 is BEGIN or END in either case of letters, 3 is ")", 4 is
// ";". For "(begin);" the states run 1, 2, 3, 4 and the accepted ";" returns. dfraveraz changes in
// state 2, as soon as the word is read.
void klsps(std::int32_t& eof, const StatementContext& ctx, std::string& errmes) {
  constexpr std::string_view me = "KLSPS";
  eof = 0;
  int state = 1;
  std::string kind, text;
  std::int32_t start = 0, length = 0;
  for (;;) {
    length = 0;
    text.clear();
    klsnt2(0, kind, start, text, length, ctx, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string tk(token_text(text, length));
    bool ok = false;
    if (kind == "f") {
      eof = 1;
    } else if (kind != "e") {
      switch (state) {
        case 1: ok = kind == "o" && tk == "("; break;
        case 2:
          if (kind == "n" && lower_case(tk) == "begin") {
            klsdec::dfraveraz = "y";
            ok = true;
          } else if (kind == "n" && lower_case(tk) == "end") {
            klsdec::dfraveraz = "n";
            ok = true;
          }
          break;
        case 3: ok = kind == "o" && tk == ")"; break;
        case 4: ok = kind == "o" && tk == ";"; break;
        default: return raise_internal(me, "E-Unexpected state", errmes);
      }
    }
    if (ok) {
      if (state == 4) return;
      ++state;
      continue;
    }
    // The token the state does not take, and what it expected.
    if (kind != "e") {
      // A token of kind "e" gets only the expectation text; for other kinds klsse2 is called first
      // with the start of the token.
      klsse2(0, start, ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    static constexpr const char* expected[] = {" Expected '('.", R"( Expected "BEGIN" or "END".)",
                                               " Expected ')'.", " Expected '%s'."};
    // state runs from 1 to 4 and the array from 0 to 3. The ";" argument matters only to the
    // fourth text, the one with a placeholder.
    klsay(expected[state - 1], R"(\x)", ";", " ", 0, 0, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
}

// The INF file goes first, whatever the outcome, and infopen is cleared at once so that the
// caller's exit path does not close the unit a second time.
void kgpend(std::int32_t exsunit, bool codewritten, std::int32_t infunit, bool& infopen,
            std::string& errmes) {
  constexpr std::string_view me = "KGPEND";
  clseq(infunit, "delete", errmes);
  if (failed(errmes)) return peret(me, errmes);
  infopen = false;
  if (pflgl[pflgl_record] != 0) {
    // With no code written the EXS file gets neither an end record nor a rewind, so a caller has
    // to consult codewritten before reading it.
    if (!codewritten) return;
    exs_end_record(me, exsunit, errmes);
    if (failed(errmes)) return;
    ovrew(exsunit, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  ovtog('t', 0, R"(\n \%\% Stopping because errors have been found in\n%s)", R"(\x)", R"(\x)",
        R"(  the "extra" KALTOR-like statements on the Command file.)", " ", " ", 0, 0, 0.0f, 0.0f,
        errmes);
  if (failed(errmes)) return peret(me, errmes);
  errmes = R"(E-Errors found in "extra" statements on Command file)";
  peretm(me, errmes);
}

void kgpeac(std::int32_t& exsunit, bool& exsopen, bool& codewritten, bool extraok,
            std::int32_t dsvalue, std::int32_t elunit, std::string& errmes) {
  constexpr std::string_view me = "KGPEAC";
  using namespace dvinc5;
  codewritten = false;
  bool infopen = false;
  std::int32_t infunit = 0;
  // Every failure leaves with the INF file deleted.
  auto leave = [&]() {
    // The error is dealt with first and the close gets a status of its own, so trouble in deleting
    // the INF file cannot replace the error that caused the exit.
    peret(me, errmes);
    if (infopen) {
      quiet_status ignored;
      clseq(infunit, "delete", ignored);
    }
  };
  ovto1(R"(\n [Starting to check "extra" statements %t.]\n)", "on the Command file", 0, errmes);
  if (failed(errmes)) return leave();
  std::string desc = "INFUN ";
  ovuni2("new", infunit, desc, errmes);
  if (failed(errmes)) return leave();
  // The unit number must be obtained before this point: it becomes the message unit here, and
  // kgpebg then opens the INF file on it.
  units1[units1_message] = infunit;
  units1[3] = 0;
  NUMIN = 0;
  pflgl[pflgl_semchk] = 1;
  units1[units1_element] = elunit;
  dvl1 = {1, 0};
  pflgl[pflgl_record] = 1;
  // The pass starts outside a RaveRaz bracket; a value left from earlier work would otherwise mark
  // the first statements.
  klsdec::rqszub = 0;
  klsdec::dfraveraz = "n";
  klsdec::currentraveraz = "n";
  kgpebg(exsunit, exsopen, infunit, infopen, errmes);
  if (failed(errmes)) return leave();

  static constexpr std::string_view keywords[] = {"xfile", "xset", "xsubset", "xwrite",
                                                  "xdisplay", "xtransfer", "xraveraz"};
  for (std::int32_t u = 1; u <= ovcm::ncm; ++u) {
    if (ovcm::cmst[static_cast<std::size_t>(u - 1)] < 0) continue;
    std::string w0(512, ' ');
    std::int32_t next = 0;
    cmgnwc(w0, u, 1, next, 0, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    if (failed(errmes)) return leave();
    const std::string word = trim(w0);
    bool extra = false;
    for (auto k : keywords) extra = extra || word == k;
    if (!extra) continue;
    // Tested only once an extra statement has been met, so a Command file without them passes even
    // when they are not allowed.
    if (!extraok) {
      ovtog('t', 0, R"(\n Cannot have "extra" statements here.)",
            R"(\n (These can only be allowed if you rerun KALTOR\n%s)", R"(\x)",
            "  without selecting option NXS at the Code stage.)", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return leave();
      errmes = "E-Extra statements not allowed";
      peretm(me, errmes);
      return leave();
    }
    // The statement gets its place in the ordered list before it is parsed, and the room for it is
    // checked before IGTP is written. nssbfi[0] records how many subsets existed before the
    // statement.
    NUMIG += 1;
    nssbfi[0] = NUMSS;
    incpar(NUMIG, MMNIG, "MMNIG", errmes);
    if (failed(errmes)) return leave();
    std::int32_t l = 0;
    klsll(word, l, errmes);
    if (failed(errmes)) return leave();
    // ovok is renewed for each statement, unlike pflgl[pflgl_record], which carries an error
    // through to kgpend.
    klsdec::ovok = true;
    StatementContext ctx = command_statement(u);
    // Positions the scanner at the end of the keyword: with a start of 101 and l of 5, rdcpos
    // becomes 105.
    klsdec::rdcpos = std::abs(ovcm::cmst[static_cast<std::size_t>(u - 1)]) + l - 1;
    // Copied before parsing because a bracket changes the default. The statement "xraveraz
    // (begin);" is itself marked "n", and the statements after it take "y".
    const std::string raveraz = klsdec::dfraveraz;
    if (word == "xfile") {
      IGTP(NUMIG) = "fl", IGRAVERAZ(NUMIG) = raveraz;
      incpar(NUMFL + 1, MMNFL, "MMNFL", errmes);
      if (!failed(errmes)) kgpefl(ctx, errmes);
      NCSRIG(NUMIG) = 0;
    } else if (word == "xset") {
      IGTP(NUMIG) = "st";
      incpar(NUMST + 1, MMNST, "MMNST", errmes);
      // The counts are kept because a SET statement can add several subsets or, when refused,
      // nothing. With 7 before and 9 after, subsets 8 and 9 receive the flag.
      const std::int32_t before = NUMSS, sets = NUMST;
      if (!failed(errmes)) kgpest(exsunit, ctx, codewritten, errmes);
      if (!failed(errmes) && NUMST > sets) STRAVERAZ(NUMST) = klsdec::dfraveraz;
      for (std::int32_t j = before + 1; !failed(errmes) && j <= NUMSS; ++j)
        SSRAVERAZ(j) = klsdec::dfraveraz;
    } else if (word == "xsubset") {
      IGTP(NUMIG) = "ss", IGRAVERAZ(NUMIG) = raveraz;
      incpar(NUMSS + 1, MMNSS, "MMNSS", errmes);
      const std::int32_t before = NUMSS;
      if (!failed(errmes)) kgpess(exsunit, ctx, codewritten, errmes);
      NCSRIG(NUMIG) = 0;
      if (!failed(errmes) && NUMSS > before) SSRAVERAZ(NUMSS) = klsdec::dfraveraz;
    } else if (word == "xwrite" || word == "xdisplay") {
      const std::string kind = word == "xwrite" ? "wr" : "ds";
      IGTP(NUMIG) = kind;
      kgpe3t("dv", kind, exsunit, dsvalue, ctx, true, codewritten, errmes);
    } else if (word == "xtransfer") {
      IGTP(NUMIG) = "tr", IGRAVERAZ(NUMIG) = raveraz;
      kgpetr(exsunit, ctx, codewritten, errmes);
      NCSRIG(NUMIG) = 0;
    } else {
      IGTP(NUMIG) = "ps", IGRAVERAZ(NUMIG) = raveraz;
      std::int32_t eof = 0;
      klsps(eof, ctx, errmes);
      NCSRIG(NUMIG) = 0;
    }
    // Only a failed status ends the loop early; a statement merely found wrong lets the next one
    // be checked.
    if (failed(errmes)) return leave();
  }
  kgpend(exsunit, codewritten, infunit, infopen, errmes);
  if (failed(errmes)) return leave();

  // Every post-simulation flag must be "y" or "n"; all bad ones are listed first.
  bool bad = false;
  for (std::int32_t j = 1; j <= NUMST; ++j) {
    const std::string v = STRAVERAZ(j);
    if (v == "y" || v == "n") continue;
    bad = true;
    ovtog('t', 0, R"( \n \%\% STRAVERAZ(%i)="%t" - bad value - STNAM here is "%t")", R"(\x)", R"(\x)",
          v, trim(STNM(j)), " ", j, 0, 0.0f, 0.0f, errmes);
  }
  for (std::int32_t j = 1; j <= NUMSS; ++j) {
    const std::string v = SSRAVERAZ(j);
    if (v == "y" || v == "n") continue;
    bad = true;
    ovtog('t', 0, R"( \n \%\% SSRAVERAZ(%i)="%t" - bad value)", R"(\x)", R"(\x)", v, " ", " ", j, 0,
          0.0f, 0.0f, errmes);
    ovto2(R"( STNAM(LITSN)="%t" and STNAM(BIGSN)="%t" here)", R"(\x)", trim(STNM(SSLTSN(j))),
          trim(STNM(SSBGSN(j))), 0, 0, errmes);
  }
  if (failed(errmes)) return leave();
  if (bad) {
    raise_internal(me, "E-Bad ST/SSRAVERAZ - see earlier messages", errmes);
    return leave();
  }
  ovto1(R"(\n [Finished checking "extra" statements %t.]\n)", "on the Command file", 0, errmes);
  if (failed(errmes)) leave();
}
