/*
 * Parses FILE statements and the file location part of other statements, each as a small state
 * machine over tokens. klsfl fetches its own tokens and runs until the closing ";", while klsloc
 * is given one token per call and leaves its substate with the caller. A token that does not fit
 * the grammar ends the parse, whereas a token that fits but breaks a rule is reported and parsing
 * goes on, so that later mistakes are found too. klsloc looks up logical names in the tables that
 * klsfl fills.
 */
#include "parser/file_statements.h"

#include <array>

#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/scanner.h"
#include "tables/statement_tables.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/names.h"
#include "utilities/strings.h"

namespace {

// The comparison's own status is dropped, and equal starts false, so a comparison that sets
// nothing counts as no match.
bool is_word(std::string_view text, std::string_view word) {
  std::string ignored;
  bool equal = false;
  icceq2(text, word, equal, ignored);
  return equal;
}

// The kind is tested as well as the text, so a quoted "(" is not mistaken for the operator.
bool is_op(std::string_view kind, std::string_view text, std::string_view op) {
  return kind == "o" && text == op;
}

// An empty text counts as blank too.
bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A fault of the parser itself: the notice, the status and the traceback line.
void parser_fault(std::string_view name, std::string_view text, std::string& errmes) {
  raise_internal(name, text, errmes);
}

}  // namespace

// Builds the entry in the slot just above numfl and raises numfl only at the closing ";". Until
// then the new file is outside the searched range, and an abandoned statement leaves a slot that
// the next FILE statement fills again.
void klsfl(std::int32_t& end, std::int32_t /*mmnfl*/, std::int32_t& numfl, std::int32_t& newcount,
           std::string& info, const StatementContext& ctx, std::string& errmes,
           bool quilma_build) {
  using namespace dvinc5;
  end = 0;
  newcount = numfl;
  const std::int32_t n = numfl + 1;
  // Interim values: "und" and "u" mean that no qualifier has been read yet. The real defaults are
  // settled when the logical name arrives, because the qualifiers stand in front of it.
  FLTYP(n) = "und";
  FLFM(n) = "u";
  FLTOO(n) = "   ";
  FLSPSP(n) = " ";
  FLANAM(n) = std::string(wFLANAM, ' ');
  FLSTAT(n) = "u";
  info.assign(80, ' ');
  std::int32_t tab = 0;
  ovbnf1("tab", tab, errmes);
  if (failed(errmes)) return peret("KLSFL", errmes);

  bool afterlist = false, origin = false, form = false, order = false, separator = false;
  bool actual = false, information = false;
  // Counts finished qualifiers only to word the message in state 4: from the fourth on, just ")"
  // is offered.
  std::int32_t nqual = 0;
  // State 1 awaits the name or "(", 2 follows the name, 3 awaits a qualifier, 4 follows one, 8
  // awaits "=" and 9 the separator. For (NEW, TEXT) out "x.txt" ; the tokens are taken in states
  // 1, 3, 4, 3, 4, 1, 2, 2.
  int state = 1;
  std::string kind, text;
  std::int32_t start = 0, length = 0;

  // A token the state does not expect: the state's expectation, and the parse ends.
  const auto mismatch = [&]() {
    std::string s1, s2 = R"(\x)", c1 = " ";
    switch (state) {
      case 1:
        s1 = afterlist ? " Expected logical file name." : " Expected logical file name or '('.";
        break;
      case 2:
        c1 = ";";
        if (actual && information)
          s1 = " Expected '%s'.";
        else if (actual)
          s1 = " Expected information or '%s'.";
        else if (information)
          s1 = " Expected actual file name or '%s'.";
        else
          s1 = " Expected actual file name, information or '%s'.";
        break;
      case 3:
        s1 = " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],";
        s2 = R"(\n  [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'.)";
        break;
      case 4:
        s1 = nqual < 4 ? " Expected ',' or ')'." : " Expected ')'.";
        break;
      case 8:
        s1 = " Expected '=' following 'SEPARATOR'.";
        break;
      default:
        s1 = R"( Expecting "<ch>" - SEPARATOR character.)";
        break;
    }
    if (kind == "e")
      klsay(s1, s2, c1, " ", 0, 0, errmes);
    else
      syntax_error(start, ctx, s1, s2, c1, " ", 0, 0, errmes);
    if (failed(errmes)) return peret("KLSFL", errmes);
  };
  const auto semantic = [&](std::string_view s1, std::string_view s2, std::string_view c1,
                            std::int32_t i1) {
    semantic_error(start, ctx, s1, s2, c1, " ", i1, 0, errmes);
  };
  const auto syntax = [&](std::string_view s1, std::string_view s2, std::string_view c1,
                          std::int32_t i1) {
    syntax_error(start, ctx, s1, s2, c1, " ", i1, 0, errmes);
  };

  for (;;) {
    length = 0;
    text.clear();
    klsnt2(0, kind, start, text, length, ctx, errmes);
    if (failed(errmes)) return peret("KLSFL", errmes);
    // The text ran out before ";". numfl is unchanged, and kgpefl turns end into an internal
    // error.
    if (kind == "f") {
      end = 1;
      return;
    }
    const std::string_view tk = token_text(text, length);
    switch (state) {
      case 1:
        // One qualifier list is allowed. After it, a second "(" falls to the operator branch below
        // and ends the parse.
        if (is_op(kind, tk, "(") && !afterlist) {
          state = 3;
        } else if (kind == "n" || kind == "d") {
          // A name without qualifiers becomes an old Header Array file. A new text file whose
          // order was not given is written by rows.
          if (!origin) FLTYP(n) = "old";
          if (!form) FLFM(n) = "h";
          if (FLTYP(n) == "new" && FLFM(n) == "t" && !order) FLTOO(n) = "row";
          bool valid = true;
          std::string reason;
          ovchname("logical file", tk, 0, valid, reason, errmes);
          if (failed(errmes)) return peret("KLSFL", errmes);
          if (!valid) syntax(" %t", R"(\x)", reason, 0);
          if (failed(errmes)) return peret("KLSFL", errmes);
          // Only the first numfl names are searched, so the entry being built cannot match itself.
          // A repeated name is reported, and parsing continues.
          std::int32_t found = 0, pos = 0;
          gicfd(tk, static_cast<std::int32_t>(FLLNAM.size()), NamesIn{FLLNAM.span(), 20}, 1,
                numfl, found, pos, errmes);
          if (failed(errmes)) return peret("KLSFL", errmes);
          if (found != 0) semantic(" This has already been used as a logical file name.", R"(\x)", " ", 0);
          if (failed(errmes)) return peret("KLSFL", errmes);
          FLLNAM(n) = pad(tk.substr(0, wFLLNAM), wFLLNAM);
          FLSTAT(n) = "u";
          state = 2;
        } else if (kind == "o") {
          // The two branches differ in how the manual is cited, as fixed text or through manreftt.
          // Either way the statement is abandoned.
          if (quilma_build) {
            klsse2(klsdec::rdlno, start, ctx, errmes);
            if (!failed(errmes))
              ovtog('b', parser_message_unit(), " %t is reserved as an operator.",
                    " It cannot be used as the name of a FILE.",
                    R"(\n (See section 4.2.1 of OVD-2.))", tk, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
          } else {
            syntax(" %t is reserved as an operator.", " It cannot be used as the name of a FILE.", tk, 0);
            if (!failed(errmes))
              ovmanref::manreftt("ovd2.4.2.1", "[See Section 4.2.1 of OVD-2.]", errmes);
          }
          if (failed(errmes)) return peret("KLSFL", errmes);
          return;
        } else {
          return mismatch();
        }
        break;
      case 2:
        // State 2 repeats until ";", so the actual name and the information may come in either
        // order. The flags keep the first of each and report a second.
        if (kind == "q") {
          if (!actual) {
            if (length > 40) syntax(" Actual file names are restricted to %i characters.", R"(\x)", " ", 40);
            if (!failed(errmes) && all_blank(tk))
              semantic(" First character cannot be part of a legal file name.", R"(\x)", " ", 0);
            if (failed(errmes)) return peret("KLSFL", errmes);
            // The text is cut to the field's width and then padded, so an overlong name is
            // shortened in the table even after it has been reported.
            FLANAM(n) = pad(tk.substr(0, wFLANAM), wFLANAM);
            FLSTAT(n) = "a";
            actual = true;
          } else {
            syntax(" More than one actual file name given. All but the", " first are ignored.", " ", 0);
            if (failed(errmes)) return peret("KLSFL", errmes);
          }
        } else if (kind == "i") {
          if (!information) {
            info = pad(tk.substr(0, 80), 80);
            information = true;
          } else {
            syntax(" More than one lot of information given.", "  All but the first are ignored.", " ", 0);
            if (failed(errmes)) return peret("KLSFL", errmes);
          }
        } else if (is_op(kind, tk, ";")) {
          // This is where the file comes into being. If ovok has been cleared, or semantic
          // checking is off, the count stays and the entry is not seen by later searches.
          if (semchk_on() && klsdec::ovok) {
            ++numfl;
            newcount = numfl;
          }
          return;
        } else {
          return mismatch();
        }
        break;
      case 3: {
        if (kind != "n") return mismatch();
        // The order of the words matters, since the code below works by position: 0 to 2 are
        // origins, 3 to 5 forms, 6 to 9 output orders and 10 the separator. A word added in the
        // middle shifts these ranges and the index into codes.
        static constexpr std::array<std::string_view, 11> words = {
            "OLD", "NEW", "FOR_UPDATES", "HEADER", "TEXT", "GAMS", "COL_ORDER",
            "ROW_ORDER", "SPREADSHEET", "SSE", "SEPARATOR"};
        int w = -1;
        for (int k = 0; k < 11; ++k)
          if (is_word(tk, words[static_cast<std::size_t>(k)])) {
            w = k;
            break;
          }
        if (w < 0) return mismatch();
        if (w <= 2) {
          if (origin) {
            semantic(" File origin [OLD/NEW] has already been specified.", R"(\x)", " ", 0);
          } else {
            origin = true;
            FLTYP(n) = w == 0 ? "old" : w == 1 ? "new" : "wuv";
            if (w == 2)
              semantic(" File qualifier FOR_UPDATES is not allowed in %s.", R"(\x)",
                       R"("extra" statements)", 0);
          }
        } else if (w <= 5) {
          if (form) {
            semantic(" File form [HEADER/TEXT/GAMS] has already been specified.", R"(\x)", " ", 0);
          } else {
            form = true;
            FLFM(n) = w == 3 ? "h" : w == 4 ? "t" : "g";
            // The origin must already have been read: in (GAMS, NEW) the type is still "und" at
            // this point, and GAMS is reported.
            if (w == 5 && FLTYP(n) != "new")
              semantic(" This is only valid for a NEW file.", R"(\x)", " ", 0);
          }
        } else if (w <= 9) {
          if (order) {
            semantic("Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE]",
                     " has already been specified.", " ", 0);
          } else {
            order = true;
            // NEW and TEXT must both come before the order, for the same reason.
            if (FLTYP(n) != "new" || FLFM(n) != "t") {
              semantic(" This is only valid for a NEW, TEXT file.", R"(\x)", " ", 0);
            } else {
              static constexpr std::array<std::string_view, 4> codes = {"col", "row", "sso", "sse"};
              // SPREADSHEET is word 8, so it takes codes[2], "sso".
              FLTOO(n) = std::string(codes[static_cast<std::size_t>(w - 6)]);
              // Comma is the default separator for the two spreadsheet orders; a later SEPARATOR
              // replaces it.
              if (w >= 8) FLSPSP(n) = ",";
            }
          }
        } else {
          if (separator)
            semantic("Spreadsheet output separator character", " has already been specified.", " ", 0);
          else if (FLTOO(n) != "sso" && FLTOO(n) != "sse")
            semantic(" This is only valid for a NEW, TEXT file ", "with SPREADSHEET or SSE order.", " ", 0);
          separator = true;
        }
        if (failed(errmes)) return peret("KLSFL", errmes);
        // SEPARATOR still needs "=" and its character, so it is counted in state 9 and not here.
        if (w == 10) {
          state = 8;
        } else {
          ++nqual;
          state = 4;
        }
        break;
      }
      case 4:
        if (is_op(kind, tk, ")")) {
          afterlist = true;
          state = 1;
        } else if (is_op(kind, tk, ",")) {
          state = 3;
        } else {
          return mismatch();
        }
        break;
      case 8:
        if (!is_op(kind, tk, "=")) return mismatch();
        state = 9;
        break;
      case 9:
        if (kind != "q") return mismatch();
        // One character is taken as it stands. The word TAB is replaced by the character code that
        // ovbnf1 supplied at the start.
        if (length == 1) {
          FLSPSP(n) = std::string(tk);
        } else if (is_word(tk, "TAB")) {
          FLSPSP(n) = std::string(1, static_cast<char>(tab));
        } else {
          semantic(R"( The SEPARATOR must be one character or "TAB".)", R"(\x)", " ", 0);
          if (failed(errmes)) return peret("KLSFL", errmes);
        }
        ++nqual;
        state = 4;
        break;
      default:
        return parser_fault("KLSFL", "E-Unexpected state", errmes);
    }
  }
}

// Handles one token of a location such as FROM FILE abc HEADER "ABCD", which passes through
// substates 1, 2, 3, 4 and 5. The caller repeats the call with the same substate variable until
// complete or error is set. When consumed comes back 0 the token was not part of the location, and
// the caller must use it itself.
void klsloc(std::string_view type, std::int32_t& substate, const std::string& text,
            std::int32_t length, std::string_view kind, std::int32_t start, bool harequired,
            std::int32_t& fileno, std::string& header, std::string& longname,
            std::int32_t& complete, std::int32_t& error, std::int32_t& consumed,
            std::int32_t /*mmnfl*/, std::int32_t numfl, std::span<const std::string> fllnam,
            std::span<const std::string> fltyp, std::span<const std::string> flfm,
            const StatementContext& ctx, std::string& errmes) {
  // error starts at 1 and is cleared on the accepted paths, so an early return counts as a failure
  // unless it has been cleared before.
  error = 1;
  consumed = 1;
  complete = 0;
  const std::string t0 = trim(type);
  if (t0 != "r" && t0 != "w" && t0 != "W" && t0 != "S")
    return parser_fault("KLSLOC", "E-Unexpected type", errmes);
  // Type "S" follows the rules for "w" but is complete after the logical file name, without header
  // or long name.
  const bool setwrite = t0 == "S";
  const char tp = setwrite ? 'w' : t0[0];
  const std::string_view tk = token_text(text, length);
  const bool semchk = semchk_on();
  const auto field = [](std::span<const std::string> a, std::int32_t k) {
    return trim(a[static_cast<std::size_t>(k - 1)]);
  };
  const auto semantic = [&](std::string_view s1, std::string_view s2) {
    semantic_error(start, ctx, s1, s2, " ", " ", 0, 0, errmes);
  };
  const auto expecting = [&](std::string_view what) {
    if (kind == "e")
      klsay(" Expecting %t.", R"(\x)", what, " ", 0, 0, errmes);
    else
      syntax_error(start, ctx, " Expecting %t.", R"(\x)", what, " ", 0, 0, errmes);
    if (failed(errmes)) return peret("KLSLOC", errmes);
  };
  const std::string_view fileword = "'FILE' or 'TERMINAL'";

  switch (substate) {
    case 1: {
      std::int32_t notfound = 1;
      klsxw(text, kind, klsdec::rdlno, start, tp == 'r' ? "FROM" : "TO", parser_message_unit(),
            notfound, ctx, errmes);
      if (failed(errmes)) return peret("KLSLOC", errmes);
      // The results are reset at the start of each location, even when the word is missing.
      // Strings keep the size the caller gave them; empty ones become 4 and 70 blanks.
      fileno = 0;
      header = std::string(header.empty() ? 4 : header.size(), ' ');
      longname = std::string(longname.empty() ? 70 : longname.size(), ' ');
      if (notfound != 0) return;
      substate = 2;
      error = 0;
      return;
    }
    case 2:
      if (kind == "n" && is_word(tk, "FILE")) {
        substate = 3;
        error = 0;
      } else if (kind == "n" && is_word(tk, "TERMINAL")) {
        // The terminal cannot hold a header, so it is refused where a Header Array file is
        // required.
        if (semchk && harequired) {
          syntax_error(start, ctx, " Header Array file required here.", R"(\x)", " ", " ", 0, 0,
                       errmes);
          if (!failed(errmes)) klsay(" Expecting %t.", R"(\x)", fileword, " ", 0, 0, errmes);
          if (failed(errmes)) return peret("KLSLOC", errmes);
          return;
        }
        // -1 stands for the terminal, 0 for an unknown file and a positive number for a table
        // entry. The later tests on fileno > 0 rely on this, since field subtracts 1 to index the
        // tables.
        fileno = -1;
        complete = 1;
        error = 0;
      } else {
        return expecting(fileword);
      }
      return;
    case 3: {
      if (kind != "n") return expecting("a logical file name");
      std::int32_t found = 0, pos = 0;
      gicfd(tk, static_cast<std::int32_t>(fllnam.size()), NamesIn{fllnam, 20}, 1, numfl, found,
            pos, errmes);
      if (failed(errmes)) return peret("KLSLOC", errmes);
      fileno = found != 0 ? pos : 0;
      // An unknown or unsuitable file is reported, yet error is cleared below so that the rest of
      // the location is still parsed.
      if (semchk) {
        if (fileno == 0) {
          semantic(" Unknown logical file.", R"(\x)");
        } else {
          const std::string ft = field(fltyp, fileno);
          // Reading needs an "old" file and writing a "new" one. Updated values go to a file that
          // is "old" or "wuv".
          if (tp == 'r' && ft != "old")
            semantic(" Wrong file type to read from.", R"(\x)");
          else if (tp == 'w' && ft != "new")
            semantic(" Wrong file type to write to.", R"(\x)");
          else if (tp == 'W' && ft != "old" && ft != "wuv")
            semantic(" Wrong file type to write updated values to.", R"(\x)");
          if (!failed(errmes) && harequired && field(flfm, fileno) != "h")
            semantic(" Header Array file expected.", R"(\x)");
        }
        if (failed(errmes)) return peret("KLSLOC", errmes);
      }
      error = 0;
      if (setwrite) {
        complete = 1;
        return;
      }
      substate = 4;
      return;
    }
    case 4:
      error = 0;
      // HEADER is optional to the grammar. Other tokens end the location and go back to the
      // caller, with a complaint when a Header Array file was named without a header.
      if (kind == "n" && is_word(tk, "HEADER")) {
        if (semchk && fileno > 0 && field(flfm, fileno) != "h")
          semantic(" Header specified but file is not Header Array file.", R"(\x)");
        substate = 5;
      } else {
        if (semchk && fileno > 0 && field(flfm, fileno) == "h")
          semantic(" Header not specified but file is Header Array file.", R"(\x)");
        complete = 1;
        consumed = 0;
      }
      if (failed(errmes)) return peret("KLSLOC", errmes);
      return;
    case 5: {
      if (kind != "q") return expecting("a header");
      if (semchk) {
        if (length > 4)
          semantic(" Headers must not have more than 4 characters.", R"(\x)");
        // The size is tested before the two characters are read, so a header of one character is
        // not read past its end.
        if (!failed(errmes) && tk.size() >= 2 && (tk[0] == 'X' || tk[0] == 'x') &&
            (tk[1] == 'X' || tk[1] == 'x'))
          semantic(" Headers beginning with XX are reserved for system use.", R"(\x)");
        if (!failed(errmes) && all_blank(tk))
          semantic(" Headers must contain an nonblank character.", R"(\x)");
        if (failed(errmes)) return peret("KLSLOC", errmes);
      }
      header = pad(tk.substr(0, 4), header.empty() ? 4 : header.size());
      error = 0;
      // A read ends with the header, while a write may go on to a long name.
      if (tp == 'r')
        complete = 1;
      else
        substate = 6;
      return;
    }
    case 6:
      error = 0;
      if (kind == "n" && is_word(tk, "LONGNAME")) {
        if (semchk && fileno > 0 && field(flfm, fileno) != "h")
          semantic(" Longname specified but file is not Header Array file.", R"(\x)");
        if (failed(errmes)) return peret("KLSLOC", errmes);
        substate = 7;
      } else {
        // Without LONGNAME the location is already whole, and the token is returned for the caller
        // to use.
        complete = 1;
        consumed = 0;
      }
      return;
    case 7: {
      if (kind != "q") return expecting("a long name");
      if (semchk && length > 70) {
        semantic(" Long names must not have more than 70 characters.", R"(\x)");
        if (failed(errmes)) return peret("KLSLOC", errmes);
      }
      // The caller's string sets the width: a text of 80 characters put into a string of 70 keeps
      // its first 70.
      const std::size_t cap = longname.empty() ? 70 : longname.size();
      // Only type "w" replaces a blank long name with the marker text; for "W" the blanks are
      // kept.
      if (tp == 'w' && all_blank(tk))
        longname = pad(" % Blank long name %", cap);
      else
        longname = pad(tk.substr(0, std::min(cap, tk.size())), cap);
      complete = 1;
      error = 0;
      return;
    }
    case 11:
    case 12: {
      std::int32_t notfound = 1;
      // Substates 11 and 12 take the words UPDATED and VALUE, then join the ordinary path at 1. A
      // caller that expects these words starts at 11.
      klsxw(text, kind, klsdec::rdlno, start, substate == 11 ? "UPDATED" : "VALUE",
            parser_message_unit(), notfound, ctx, errmes);
      if (failed(errmes)) return peret("KLSLOC", errmes);
      if (notfound != 0) return;
      substate = substate == 11 ? 12 : 1;
      error = 0;
      return;
    }
    default:
      return parser_fault("KLSLOC", "E-Unexpected substate", errmes);
  }
}
