/*
 * Parses one WRITE or DISPLAY statement from after its keyword to the closing ";", filling a
 * WriteStatement and appending coded tokens to the caller's record. One pass goes through
 * quantifiers and qualifiers, then the object and its arguments, then for a WRITE the destination,
 * then the labelling information. The scanner's current token is shared by the local lambdas, so
 * each stage starts from the token the last one left. A grammar error ends the statement at once,
 * while a semantic error is reported and parsing goes on. The write and display counters grow only
 * when ";" has been reached.
 */
#include "parser/write_statements.h"

#include <vector>

#include "messages/messages.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "parser/argument_lists.h"
#include "parser/file_statements.h"
#include "parser/quantifiers.h"
#include "parser/scanner.h"
#include "parser/token_records.h"
#include "parser/transfer_statements.h"
#include "tables/coefficient_tables.h"
#include "tables/run_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

// The comparison's own message is dropped, and the result starts as false, so a word test never
// puts anything in the statement's errmes.
bool is_word(std::string_view text, std::string_view word) {
  std::string ignored;
  bool equal = false;
  icceq2(text, word, equal, ignored);
  return equal;
}

// Stands in the header field of a WRITE(ALLSETS), where a normal write has its own header. The
// check on earlier writes compares WRHD with it exactly to recognise such a statement.
constexpr std::string_view kAllSetsHeader = "xXaS";

}  // namespace

// On an early return st.number and st.last are still 0, but count may already have grown by the
// tokens put before that point. An empty errmes therefore does not mean that the statement was
// complete.
void klsrwd(std::string_view kind, std::span<std::string> rec, std::int32_t mmrec,
            std::int32_t& count, const StatementContext& ctx, WriteStatement& st,
            std::string& errmes) {
  constexpr std::string_view me = "KLSRWD";
  using namespace dvinc5;
  using dvinc1::CSNAM;
  if (kind == "rd") return ovncal("KLSRWD", errmes);
  if (kind != "wr" && kind != "ds") return raise_internal(me, "E-Unexpected IGTYPE", errmes);
  const bool wr = kind == "wr";
  st = WriteStatement{};
  // Each statement starts from the default again; a RAVERAZ qualifier below changes the setting
  // for this statement only. This has to come before the object is looked up, because the checks
  // there read it.
  klsdec::currentraveraz = klsdec::dfraveraz;
  const std::int32_t unit = parser_message_unit();
  const std::int32_t tu = units1[units1_token];
  // Asked again at each token rather than once, so a flag that changes midway through the
  // statement takes effect from the next token on.
  const auto recording = [] { return semchk_on() && pflgl[pflgl_record] != 0; };
  // Writes at cell count + 1 and moves count only on success: with count 10 and a token of 2
  // cells, count becomes 12. When nothing is being recorded count stays put, so callers need no
  // test of their own.
  const auto put = [&](std::string_view type, std::int32_t value, std::string_view text) {
    if (!recording()) return;
    std::int32_t used = 0;
    klttk1(tu, mmrec, "MMREC", rec, count + 1, type, value, text, used, errmes);
    if (!failed(errmes)) count += used;
  };
  TokenRecord tokens{rec, mmrec, count};
  ActiveIndices active;
  IndexNames indices;
  indices.mmnin = 50;
  indices.names.assign(50, std::string(12, ' '));

  std::string tkind, text;
  std::int32_t start = 0, length = 0;
  const auto tk = [&]() { return token_text(text, length); };
  // False means only that errmes reports a failure. The end of the text (kind "f") and a scanner
  // error (kind "e") both give true, so the kind must be tested after each call.
  const auto next = [&]() {
    text.clear();
    klsnt2(0, tkind, start, text, length, ctx, errmes);
    return !failed(errmes);
  };
  // A token the grammar does not allow: the message (recorded unless the scanner already
  // has); the end of the text also marks the statement as ended early.
  const auto refuse = [&](std::string_view s1, std::string_view s2, std::string_view c1) {
    if (tkind == "f") st.eof = 1;
    if (tkind == "e")
      klsay(s1, s2, c1, " ", 0, 0, errmes);
    else
      syntax_error(start, ctx, s1, s2, c1, " ", 0, 0, errmes);
    if (failed(errmes)) peret(me, errmes);
  };
  // Returns to the code that called it without ending the statement, so later parts are still
  // parsed and checked. Callers test errmes afterwards, since reporting can itself fail.
  const auto semantic = [&](std::int32_t at, std::string_view s1, std::string_view s2,
                            std::string_view c1, std::string_view c2) {
    semantic_error(at, ctx, s1, s2, c1, c2, 0, 0, errmes);
  };
  // For messages in three pieces with three inserted texts, where semantic has room for two of
  // each. The position is reported first, then the message.
  const auto semantic3 = [&](std::int32_t at, std::string_view s1, std::string_view s2,
                             std::string_view s3, std::string_view c1, std::string_view c2,
                             std::string_view c3) {
    klsme2(klsdec::rdlno, at, ctx, errmes);
    if (!failed(errmes)) ovtog('b', unit, s1, s2, s3, c1, c2, c3, 0, 0, 0.0f, 0.0f, errmes);
  };
  constexpr std::string_view kLooking = " Looking for a quantifier or a coefficient name.";
  constexpr std::string_view kEnded = " End of file reached while still processing statement.";

  put("op", 0, wr ? "BWRIT" : "BDISP");
  if (failed(errmes)) return peret(me, errmes);

  bool qualifiers = false, typegiven = false, byelements = false, rrqual = false;
  std::string qtype = "c";
  std::int32_t nquant = 0;
  // Quantifiers, then the qualifier list or the object.
  for (;;) {
    // The outer loop comes back here after a qualifier list, so quantifiers are accepted both
    // before and after the list.
    for (;;) {
      std::int32_t scanerr = 0, isquant = 0;
      klssrp(errmes);
      // Only tests whether a quantifier comes next. The quantifier is then parsed by klsgq, or the
      // token is read by next().
      klsiq(3, scanerr, isquant, ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
      klsrrp(errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (scanerr != 0) {
        klsay(kLooking, R"(\x)", " ", " ", 0, 0, errmes);
        if (failed(errmes)) peret(me, errmes);
        return;
      }
      if (isquant == 0) break;
      std::int32_t stmtend = 0, abandon = 0, ilen = 0, ino = 0, slen = 0, sno = 0, cond = 0;
      std::string iname, sname;
      klsgq(kind, stmtend, abandon, false, iname, ilen, ino, sname, slen, sno, cond, 0, tokens,
            indices, active, ctx, true, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (stmtend != 0) st.eof = 1;
      if (stmtend != 0 || abandon != 0 || tkind == "e") return;
      // Kept separately from active.nquant; the two are compared once the object is done. It also
      // decides how many EALL tokens are put.
      ++nquant;
    }
    if (!next()) return peret(me, errmes);
    if (tkind == "e") return;
    // The name is left as the current token and is picked up as the object after the loop.
    if (tkind == "n") break;
    // A second "(" that is not a quantifier is refused too, because qualifiers is already true by
    // then.
    if (qualifiers || !(tkind == "o" && tk() == "("))
      return refuse(tkind == "f" ? kEnded : kLooking, R"(\x)", " ");
    qualifiers = true;
    if (wr) {
      constexpr std::string_view kQual = " Expecting a WRITE qualifier %t.";
      constexpr std::string_view kClose = " Expecting ')' to end WRITE qualifier SET.";
      // Each pass takes one qualifier and its separator. For "(SET, RAVERAZ)" the first pass sets
      // qtype to "s" and continues at the comma; the second sets rrqual and leaves at ")".
      for (;;) {
        if (!next()) return peret(me, errmes);
        if (tkind != "n") return refuse(kQual, R"(\x)", "SET/ALLSETS/BY_ELEMENTS/RAVERAZ");
        const bool set = is_word(tk(), "SET"), all = is_word(tk(), "ALLSETS"),
                   el = is_word(tk(), "BY_ELEMENTS");
        if (set || all || el) {
          // The first type given stays in force: "(SET, ALLSETS)" is reported and parsed on as a
          // set write.
          if (typegiven) {
            semantic(start, " WRITE type [SET or ALLSETS or BY_ELEMENTS] has %s.", R"(\x)",
                     "already been specified", " ");
          } else {
            typegiven = true;
            if (set) qtype = "s";
            if (all) qtype = "S";
            byelements = el;
          }
        } else if (is_word(tk(), "RAVERAZ")) {
          if (rrqual)
            semantic(start, R"(Qualifier "RaveRaz" has already been specified.)", R"(\x)", " ",
                     " ");
          rrqual = true;
          klsdec::currentraveraz = "y";
        } else {
          return refuse(kQual, R"(\x)", "SET/ALLSETS/BY_ELEMENTS/RAVERAZ");
        }
        if (failed(errmes)) return peret(me, errmes);
        if (!next()) return peret(me, errmes);
        if (tkind == "o" && tk() == ",") continue;
        if (tkind == "o" && tk() == ")") break;
        return refuse(kClose, R"(\x)", " ");
      }
      // ALLSETS has no object name, so the outer loop is left here instead of looking for one.
      if (qtype == "S") break;
    } else {
      if (!next()) return peret(me, errmes);
      if (!(tkind == "n" && is_word(tk(), "RAVERAZ")))
        return refuse(tkind == "f" ? kEnded : " Expecting the DISPLAY qualifier RAVERAZ.", R"(\x)", " ");
      rrqual = true;
      klsdec::currentraveraz = "y";
      if (!next()) return peret(me, errmes);
      if (!(tkind == "o" && tk() == ")"))
        return refuse(tkind == "f" ? kEnded : " Expecting '%s' to end a DISPLAY qualifier.", R"(\x)", ")");
    }
  }

  const bool allsets = wr && qtype == "S";
  const bool setwrite = wr && qtype == "s";
  std::string cv = " ";  // "c", "v" or blank
  std::int32_t number = 0, objstart = 0;
  bool somevalues = false;
  if (allsets) {
    // Set number 1 also gives -1 below, so object alone does not identify an ALLSETS write; wrtype
    // does, being "S" here and "s" for one set.
    st.object = -1;
    st.extent = "a";
    put("ar", -1, " ");
    if (failed(errmes)) return peret(me, errmes);
  } else {
    const std::string name(tk());
    const std::int32_t at = start;
    objstart = at;
    if (setwrite) {
      std::int32_t found = 0;
      gicfd(name, MMNST, NamesIn{STNM.span(), 12}, 1, NUMST, found, number, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (found == 0) {
        // Zero marks an unknown object from here on. It keeps the rest of the statement parseable,
        // and the later table lookups by number are guarded against it.
        number = 0;
        semantic(at, " Unknown set.", R"(\x)", " ", " ");
      } else if (STELST(number) == "u") {
        semantic(at, " The elements of this set have not been specified.", R"(\x)", " ", " ");
      } else if (klsdec::currentraveraz == "n") {
        std::string flag;
        klsstp(number, flag, errmes);
        if (!failed(errmes) && flag == "y")
          semantic(at, R"( This set "%t" is a Raveraz one, so is)",
                   "  only allowed in Raveraz statements.", trim(STNM(number)), " ");
      }
      if (failed(errmes)) return peret(me, errmes);
      // Unlike the checks above, this ends the statement.
      if (nquant > 0)
        return refuse(" No quantifiers are allowed when writing a set.", R"(\x)", " ");
      st.object = -number;
      st.extent = "a";
    } else {
      using namespace dvinc1;
      std::int32_t found = 0;
      std::string rr;
      // Searches the coefficient and variable tables together. cv tells which one number indexes:
      // "c" for the CS tables, "v" for the VC tables.
      klsmcv(name, found, cv, number, MMNCS, NUMCS, CSNAM.span(), MMNVC, NUMVC, VCNAM.span(), rr,
             errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (found == 0) {
        cv = " ";
        number = 0;
        semantic(at, " Unknown coefficient.", R"(\x)", " ", " ");
      } else if (cv == "c") {
        const std::string cname = trim(CSNAM(number));
        if (rr == "y" && klsdec::currentraveraz == "n")
          semantic(at, R"( This coefficient "%t" is a Raveraz one, so is)",
                   "  only allowed in Raveraz statements.", cname, " ");
        if (!failed(errmes) && byelements) {
          // Both mapping entries must be at least 1 before the next branch uses CSMPCD as an index
          // into the set tables.
          if (CSMPDM(number) < 1 || CSMPCD(number) < 1)
            semantic(at, " Only set mappings can be read/written BY_ELEMENTS.", R"(\x)", " ",
                     " ");
          else if (STELST(CSMPCD(number)) == "u")
            semantic(at, R"( Elements of codomain set "%t" are not known.)",
                     R"(\n  Hence cannot read/write values of mapping BY_ELEMENTS.)",
                     trim(STNM(CSMPCD(number))), " ");
        }
        if (!failed(errmes) && wr && CSTP(number) == "i" && CSNIND(number) > 2 && nquant > 0)
          semantic(at, " Only simple writes are allowed from integer",
                   R"(\n    coefficients of dimension 3 or more.)", " ", " ");
        // What an extra statement can see of the coefficient's values.
        if (!failed(errmes) && ctx.extra) {
          // The cases are tried in order: no values at all, values not in memory, then values only
          // partly assigned. The first two are errors; the last is only a warning, remembered in
          // somevalues for the end of the statement.
          const std::string as = CSAS(number);
          if (as == "n") {
            semantic(at, R"( Coefficient '%t' cannot be written %s in an "extra")",
                     R"(\n  statement since no values have been assigned to it.)", cname,
                     "or displayed");
          } else if (CSOW(number) != 0) {
            semantic(at, R"( Coefficient '%t' cannot be written %s in an "extra")",
                     R"(\n  statement since it is not in memory.)", cname, "or displayed");
          } else if (as == "s") {
            ovtog('b', unit, R"(\n %sOnly some values have been assigned %s)",
                  R"(\n '%t' which is being written or displayed in )",
                  R"(an "extra" statement.\n)", "%%WARNING.  ", "to coefficient", cname, 0, 0,
                  0.0f, 0.0f, errmes);
            if (!failed(errmes)) ovwrn("in", 1);
            somevalues = true;
          }
        }
      } else {
        // A variable needs either the Raveraz default or an explicit RAVERAZ qualifier on this
        // statement.
        if (klsdec::dfraveraz != "y" && !rrqual)
          semantic(at, " A variable must not occur here.", R"(\x)", " ", " ");
      }
      if (failed(errmes)) return peret(me, errmes);
      // Only a displayed variable is negated. Variable 7 gives -7 in a DISPLAY but 7 in a WRITE,
      // where wrtype "v" tells it from coefficient 7.
      st.object = cv == "v" && !wr ? -number : number;
    }

    // The object's tokens, its arguments and the end of its quantifiers.
    if (wr) {
      put("op", 0, cv == "v" ? "vv" : setwrite ? "st" : "rv");
      put("op", 0, byelements ? "el" : "in");
    }
    const std::string objtok = cv == "v" ? "vv" : "rv";
    // Remembers where the object's token starts, because without quantifiers it goes in as a whole
    // array ("ar") before it is known whether arguments follow. If they do, the token is rewritten
    // in place further down.
    const std::int32_t arpos = count + 1;
    if (nquant > 0)
      put(objtok, number, " ");
    else
      put("ar", st.object, " ");
    if (failed(errmes)) return peret(me, errmes);
    // With count 20 before the token and 21 after it, arpos is 21 and this gives 1 cell.
    const std::int32_t arcells = count + 1 - arpos;
    std::int32_t narg = 0;
    if (!setwrite) {
      std::int32_t stmtend = 0, abandon = 0;
      std::vector<std::int32_t> argnum(7, 0);
      std::string argkind(7, ' ');
      klsga(kind, number, cv, true, true, false, stmtend, abandon, narg, argnum, argkind,
            st.extent, active, indices, tokens, ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (stmtend != 0) st.eof = 1;
      if (stmtend != 0 || abandon != 0) return;
      // With neither quantifiers nor arguments the whole array is meant, whatever extent klsga
      // left.
      if (nquant == 0 && narg == 0) st.extent = "a";
    }
    // A displayed variable is read back whole or over its quantifiers; with element arguments
    // and no quantifier the statement is refused here, not in the middle of the run.
    if (!wr && cv == "v" && nquant == 0 && narg > 0) {
      semantic(objstart, " A variable can only be displayed whole or over ALL quantifiers.", R"(\x)", " ",
               " ");
      if (failed(errmes)) return peret(me, errmes);
    }
    // Turns the provisional "ar" token into an "rv" or "vv" one now that arguments have been
    // found. Argument tokens may already follow it, so the new token must fill exactly the same
    // cells; klttk0 gives the size needed before klttk1 overwrites anything.
    if (nquant == 0 && narg > 0 && recording()) {
      std::int32_t need = 0;
      klttk0(tu, mmrec, "MMREC", rec, arpos, objtok, number, " ", need, true, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (need != arcells) {
        ovto2i("NREC=%i, NSAVE=%i", R"(\x)", need, arcells, errmes);
        return raise_internal(me, "E-NREC mismatch", errmes);
      }
      // Not added to count, since these cells were counted when the first token was put.
      std::int32_t used = 0;
      klttk1(tu, mmrec, "MMREC", rec, arpos, objtok, number, " ", used, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    // An unknown object has number 0 and a blank cv, so this test keeps the declaration tables
    // from being indexed with it.
    if (klsdec::ovok && number > 0 && cv != " ") {
      const std::int32_t ndecl = cv == "c" ? dvinc1::CSNIND(number) : dvinc1::VCNIND(number);
      if (ndecl > 7)
        semantic_error(start, ctx, " Cannot %t coefficients with more than 7 arguments.",
                       R"(\x)", wr ? " write" : " display", " ", 0, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    // Closes the quantifiers, one token for each: two quantifiers give two EALL tokens after the
    // object's own.
    for (std::int32_t q = 1; q <= nquant; ++q) put("op", 0, "EALL");
    if (failed(errmes)) return peret(me, errmes);
    if (nquant != active.nquant)
      return raise_internal(me, "E-Unexpected value of TPINSK", errmes);
  }

  // Where a WRITE goes.
  bool have = false;  // the current token is not yet taken
  bool hafile = false;
  if (wr) {
    // sub holds the position within the destination between calls of klsloc, which handles one
    // token at a time until it sets complete or error.
    std::int32_t sub = 1, complete = 0, error = 0, consumed = 1;
    for (;;) {
      if (!next()) return peret(me, errmes);
      // The text ends: where the long name may follow, the statement lacks what step 9 asks
      // for; after LONGNAME, the long name itself.
      if (tkind == "f" && sub == 6) {
        // Leaves the end of the text as the current token. The information loop then meets it
        // first and refuses it, which also sets st.eof.
        consumed = 0;
        break;
      }
      if (tkind == "f") return refuse(sub == 7 ? " Expecting a long name." : kEnded, R"(\x)", " ");
      klsloc(allsets ? "S" : "w", sub, text, length, tkind, start, allsets, st.fileno, st.header,
             st.longname, complete, error, consumed, MMNFL, NUMFL, FLLNAM.span(), FLTYP.span(),
             FLFM.span(), ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (error != 0) return;
      if (complete != 0) break;
    }
    // When klsloc has looked at a token without taking it, the information loop must handle that
    // token before reading another.
    have = consumed == 0;
    if (allsets) st.header = std::string(kAllSetsHeader);
    const std::int32_t f = st.fileno;
    // The terminal is file -1 and has no row in the file tables, so the form stays empty and the
    // checks on both file kinds are passed over.
    const std::string form = f > 0 ? trim(FLFM(f)) : std::string();
    hafile = form == "h";
    // Looks back over the writes already counted. NUMWR has not grown for this statement yet, so
    // it cannot clash with itself.
    if (pflgl[pflgl_record] != 0 && hafile) {
      bool earlier = false, earlierall = false;
      for (std::int32_t i = 1; i <= NUMWR; ++i) {
        if (WRFLN(i) != f) continue;
        earlier = true;
        earlierall = earlierall || WRHD(i) == kAllSetsHeader;
      }
      // The order gives one message per clash. If file 2 already has a WRITE(ALLSETS), a later
      // header write to it stops at the second branch and its header is not compared at all.
      if (allsets && earlier) {
        semantic(start, " Cannot WRITE(ALLSETS) to this file since is",
                 R"(\n  an earlier write to this same file.)", " ", " ");
      } else if (earlierall) {
        semantic(start, " Cannot write again to this file since is an.",
                 R"(\n  an earlier WRITE(ALLSETS) to this file.)", " ", " ");
      } else if (!allsets) {
        bool duplicate = false;
        klswtr(f, st.header, "w", start, ctx, duplicate, errmes);
        // Runs only when klswtr found no duplicate, and stops at the first match, so the same
        // header is not reported twice.
        for (std::int32_t i = 1; !failed(errmes) && !duplicate && i <= NUMWR; ++i) {
          bool same = false;
          if (WRFLN(i) == f) icceq2(WRHD(i), st.header, same, errmes);
          if (same) {
            semantic3(start, " Header '%s' has already been used on the WRITE ", "file with",
                      R"(\n  logical name '%s'.)", trim(st.header), trim(FLLNAM(f)), " ");
            duplicate = true;
          }
        }
      }
      if (failed(errmes)) return peret(me, errmes);
    } else if (pflgl[pflgl_record] != 0 && form == "g") {
      if (nquant > 0)
        semantic(start, " No ALL quantifiers are allowed in WRITEs to a GAMS file.", R"(\x)", " ",
                 " ");
      if (!failed(errmes) && klsdec::dfraveraz == "y")
        semantic(start, " Writes to a GAMS file are not allowed in the Raveraz %t.", R"(\x)",
                 "of a KAL file", " ");
      if (!failed(errmes) && cv == "c") {
        using namespace dvinc1;
        // The argument sets of a coefficient lie side by side in CSSTN from CSSTNP on: with CSSTNP
        // 12, argument 2 is CSSTN(13). Entries of 0 or less are passed over, as they cannot index
        // the set tables.
        for (std::int32_t k = 1; !failed(errmes) && k <= CSNIND(number); ++k) {
          const std::int32_t s = CSSTN(CSSTNP(number) + k - 1);
          if (s > 0 && STELST(s) == "u")
            semantic3(start, " Elements have not been specified for the set '%t' over",
                      R"(\n  which one of the arguments of the coefficient '%t' %s.)", R"(\x)",
                      trim(STNM(s)), trim(CSNAM(number)), "range");
        }
      }
      if (failed(errmes)) return peret(me, errmes);
    }
    put("ln", st.fileno, " ");
    // Only a file of form "h" gets header and long name tokens; the long name follows after the
    // information, just before EWRIT.
    if (hafile) put("hd", 0, trim(st.header));
    if (failed(errmes)) return peret(me, errmes);
  }

  // Information, then ";".
  bool info = false;
  // Takes a token left over from the destination first, then reads on. Leaving by break needs a
  // ";"; every other way out returns before the statement is counted.
  for (;;) {
    if (!have && !next()) return peret(me, errmes);
    have = false;
    if (tkind == "e") return;
    if (tkind == "i") {
      // A second lot is reported and skipped, so the first one stays in st.
      if (info) {
        syntax_error(start, ctx, " More than one lot of information given.",
                     "  All but the first are ignored.", " ", " ", 0, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
      } else {
        // The text is cut to 80 characters, or filled up with blanks to that width.
        info = true;
        (wr ? st.wrinfo : st.dsinfo) = pad(tk().substr(0, 80), 80);
      }
      continue;
    }
    if (tkind == "o" && tk() == ";") break;
    if (!wr) return refuse(" Expected information or '%s'.", R"(\x)", ";");
    if (allsets)
      return refuse(" Expected labelling information or '%s'.",
                    R"(\n (Neither header nor long name allowed here.))", ";");
    return refuse(" Expected information, '%s' or 'LONGNAME'.", R"(\x)", ";");
  }

  // A written variable has no qualifier of its own, so cv overrides qtype here. ALLSETS leaves cv
  // blank and keeps "S".
  st.wrtype = cv == "v" ? "v" : qtype;
  // Writes and displays are numbered separately. A statement with semantic errors that got this
  // far is counted as well; a refused one is not.
  if (wr) {
    ++NUMWR;
    st.number = NUMWR;
  } else {
    st.number = ++klsrwdc::numds;
  }
  st.raveraz = rrqual || klsdec::currentraveraz == "y" ? "y" : "n";
  if (wr && hafile) put("lg", 0, trim(st.longname).empty() ? std::string(" ") : trim(st.longname));
  put("op", 0, wr ? "EWRIT" : "EDISP");
  if (failed(errmes)) return peret(me, errmes);
  // Taken after the closing token, so that EWRIT or EDISP is included.
  st.last = count;
  // Set as the last step, after the tests of errmes above, so the warning reaches the caller
  // without disturbing them.
  if (somevalues && !failed(errmes))
    errmes = R"(W-Only some values assigned to coefficient in "extra" write/display)";
}
