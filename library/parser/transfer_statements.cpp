/*
 * Parses a TRANSFER statement token by token and checks it against the reads, writes and transfers
 * already recorded. klstr runs a state machine that fills row NUMTR + 1 of the transfer tables as
 * it goes, and at the closing ';' hands file and header to klswtr, which looks for an earlier
 * statement with the same effect. Raising NUMTR makes the row count, and that happens if
 * klsdec::ovok still holds. A negative TRFLN2 means that the transfer goes to the updated version
 * of its own source file.
 */
#include "parser/transfer_statements.h"

#include "messages/messages.h"
#include "messages/release.h"
#include "messages/status.h"
#include "parser/scanner.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"

namespace {

// Stored in place of a header for UNREAD and UNWRITTEN; at exactly four characters they compare
// directly with a padded TRHD entry.
constexpr std::string_view kUnread = " % r", kUnwritten = " % w";

// Padding both sides makes a short header equal to its stored form: "ab" matches "AB  ".
bool same_nocase(std::string_view a, std::string_view b) {
  return lower_case(pad(a, 4)) == lower_case(pad(b, 4));
}

// A number outside the file table gives a blank, so a message can be built without indexing FLLNAM
// out of range.
std::string logical_name(std::int32_t f) {
  return f >= 1 && f <= dvinc5::NUMFL ? trim(dvinc5::FLLNAM(f)) : std::string(" ");
}

}  // namespace

// fileno is positive for both kinds: "w" is a write to a new file, "u" one to an updated old file.
// UNREAD and UNWRITTEN are compared with earlier transfers of that sort alone; a single header is
// looked up in the WRITE table, or for "u" the READ table, and then among the transfers. A clash
// sets duplicate.
void klswtr(std::int32_t fileno, std::string_view header_in, std::string_view kind,
            std::int32_t pos, const StatementContext& ctx, bool& duplicate, std::string& errmes) {
  constexpr std::string_view me = "KLSWTR";
  using namespace dvinc5;
  duplicate = false;
  const std::string header = pad(header_in, 4);
  if (fileno <= 0 || trim(header).empty())
    return raise_internal(me, "E-Unexpected WRFLNO/WRHEAD", errmes);
  if (kind != "w" && kind != "u") return raise_internal(me, "E-Unexpected WRFLTP", errmes);
  auto report = [&](std::string_view s1, std::string_view s2, std::string_view c1,
                    std::string_view c2) {
    duplicate = true;
    semantic_error(pos, ctx, s1, s2, c1, c2, 0, 0, errmes);
    if (failed(errmes)) peret(me, errmes);
  };
  const bool all = header == kUnread || header == kUnwritten;
  if (kind == "w" && all) {
    // The source is no parameter: it is read from the row klstr is still filling, so TRFLN1(NUMTR
    // + 1) must be set before this call.
    const std::int32_t source = TRFLN1(NUMTR + 1);
    for (std::int32_t i = 1; i <= NUMTR; ++i) {
      const std::string h = pad(TRHD(i), 4);
      if ((h != kUnread && h != kUnwritten) || TRFLN1(i) != source || TRFLN2(i) != fileno) continue;
      if (h == header) return report(" A previous TRANSFER statement already does this.", R"(\x)", " ", " ");
      // One explanation of three parts: the two transfers and what they do together.
      const bool unread = header == kUnread;
      duplicate = true;
      klsme2(klsdec::rdlno, pos, ctx, errmes);
      if (!failed(errmes))
        ovtog('b', parser_message_unit(),
              unread ? R"( This transfers all unread from file "%t" to file "%t".)"
                     : R"( This transfers all unwritten from file "%t" to file "%t".)",
              unread ? R"(\n A previous TRANSFER statement transfers all unwritten)"
                     : R"(\n A previous TRANSFER statement transfers all unread)",
              R"(\n  between the same files. \n Together these will %s.)", logical_name(source),
              logical_name(fileno), "produce duplicate headers on the new file", 0, 0, 0.0f,
              0.0f, errmes);
      if (failed(errmes)) peret(me, errmes);
      return;
    }
    return;
  }
  if (kind == "u" && all) {
    // klstr itself refuses UNWRITTEN to an updated file, which leaves UNREAD as the case to
    // compare.
    if (header != kUnread) return;
    for (std::int32_t i = 1; i <= NUMTR; ++i)
      if (pad(TRHD(i), 4) == kUnread && TRFLN1(i) == fileno && TRFLN2(i) == -fileno)
        return report(" A previous TRANSFER statement already does this.", R"(\x)", " ", " ");
    return;
  }
  const std::string name = logical_name(fileno);
  if (kind == "w") {
    for (std::int32_t i = 1; i <= NUMWR; ++i)
      if (WRFLN(i) == fileno && same_nocase(WRHD(i), header)) {
        report(" A previous WRITE statement writes to the", R"(\n  same header "%s" on this file '%t'.)",
               header, name);
        // After a clash with a WRITE the transfers are searched too, so one statement can draw two
        // reports.
        if (failed(errmes)) return;
        break;
      }
    for (std::int32_t i = 1; i <= NUMTR; ++i)
      if (TRFLN2(i) == fileno && fileno > 0 && same_nocase(TRHD(i), header))
        return report(" A previous TRANSFER statement writes to the",
                      R"(\n  same header "%s" on this file '%t'.)", header, name);
    return;
  }
  // For an updated file an earlier READ counts as a write of that header. Transfers are matched on
  // the negative number: file 3 is looked for as TRFLN2 = -3.
  for (std::int32_t i = 1; i <= dvinc1::NUMRD; ++i)
    if (dvinc1::RDFLN(i) == fileno && same_nocase(dvinc1::RDHD(i), header)) {
      report(" A previous READ statement means is a write to the",
             R"(\n  same header "%s" on updated file '%t'.)", header, name);
      if (failed(errmes)) return;
      break;
    }
  for (std::int32_t i = 1; i <= NUMTR; ++i)
    if (TRFLN2(i) == -fileno && same_nocase(TRHD(i), header))
      return report(" A previous TRANSFER statement writes to the",
                    R"(\n  same header "%s" on updated file '%t'.)", header, name);
}

// A plain transfer passes through states 1, 2, 3, 4, 5, 6, 7 and 20; one to an updated file goes
// from 6 to 11 and then 20. A qualifier leads from 1 through 8 and 9 back to 1. newtr returns the
// new row, or 0 if none was added.
void klstr(std::int32_t& eof, std::int32_t& newtr, const StatementContext& ctx,
           std::string& errmes) {
  constexpr std::string_view me = "KLSTR";
  using namespace dvinc5;
  eof = 0;
  newtr = 0;
  const std::int32_t row = NUMTR + 1;
  // The row beyond NUMTR is a work area; resetting it clears what a refused statement left there.
  TRHD(row) = "    ";
  TRFLN1(row) = TRFLN2(row) = 0;
  TRIFHEADEREXISTS(row) = "n";
  bool qualifier = false, updated = false;
  int state = 1;
  std::string kind, text;
  std::int32_t start = 0, length = 0;
  // start is captured by reference, so the report points at the token just read. Unless errmes
  // signals a failure, parsing goes on and later mistakes in the statement are found too.
  auto semantic = [&](std::string_view s1, std::string_view s2, std::string_view c1, std::int32_t i1) {
    semantic_error(start, ctx, s1, s2, c1, " ", i1, 0, errmes);
    if (failed(errmes)) peret(me, errmes);
  };
  // A token the state does not take: the error (unless the scanner reported it) and the
  // state's expectation line; the statement ends.
  auto mismatch = [&]() {
    std::string s1, c1 = " ";
    // The text follows the state at the time of the call, so state must not change before mismatch
    // runs. States without a case leave s1 empty and print no expectation.
    switch (state) {
      case 1:
        if (ovrelease::older_release) {
          s1 = R"( Expecting header or "UNREAD" or "UNWRITTEN".)";
          break;
        }
        s1 = qualifier ? " Expecting header." : R"( Expecting header or "UNREAD" or "UNWRITTEN" or %t.)";
        c1 = R"x("(IFHEADEREXISTS)")x";
        break;
      case 4: s1 = " Expecting logical name of file original data is on."; break;
      case 7:
        s1 = " Expecting logical name of file data is to be %s.";
        c1 = "transferred to";
        break;
      case 8: s1 = R"( Expecting qualifier "IFHEADEREXISTS".)"; break;
      case 9: s1 = " Expecting ')'."; break;
      case 20:
        s1 = " Expecting '%s'.";
        c1 = ";";
        break;
      default: break;
    }
    if (kind != "e") {
      klsse2(0, start, ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    if (!s1.empty()) klsay(s1, R"(\x)", c1, " ", 0, 0, errmes);
    if (failed(errmes)) peret(me, errmes);
  };
  auto word = [&](std::string_view tk, std::string_view w) {
    return kind == "n" && lower_case(std::string(tk)) == lower_case(std::string(w));
  };
  auto expect_word = [&](std::string_view tk, std::string_view w) {
    std::int32_t notfound = 0;
    klsxw(tk, kind, 0, start, w, parser_message_unit(), notfound, ctx, errmes);
    if (failed(errmes)) peret(me, errmes);
    return notfound == 0;
  };
  // A logical file by name; 0 when unknown (reported).
  auto file = [&](std::string_view tk, bool source) -> std::int32_t {
    std::int32_t found = 0, at = 0;
    gicfd(tk, static_cast<std::int32_t>(FLLNAM.size()), NamesIn{FLLNAM.span(), 20}, 1, NUMFL, found,
          at, errmes);
    if (failed(errmes)) return peret(me, errmes), 0;
    if (found == 0) {
      semantic(" Unknown logical file.", R"(\x)", " ", 0);
      return 0;
    }
    // This check and the next report a mistake but still return the file's number, so the rest of
    // the statement can be parsed.
    if (trim(FLFM(at)) != "h") {
      semantic(" Transfer statements only apply to Header Array files.",
               R"(\n  Logical file "%t" is not a Header Array file.)", trim(FLLNAM(at)), 0);
      if (failed(errmes)) return 0;
    }
    if (trim(FLTYP(at)) != (source ? "old" : "new"))
      semantic(" %s file required here.", R"(\x)", source ? "Old" : "New", 0);
    return at;
  };

  for (;;) {
    length = 0;
    text.clear();
    klsnt2(0, kind, start, text, length, ctx, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (kind == "f") {
      eof = 1;
      klsse2(0, start, ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
    const std::string tk(token_text(text, length));
    if (kind == "e") return mismatch();
    switch (state) {
      case 1:
        // UNREAD or UNWRITTEN after the qualifier is reported here yet still accepted below, so
        // that the FROM and TO parts get checked; a second '(' ends in mismatch.
        if (qualifier && kind != "q") {
          semantic(" Expecting header after qualifier (IFHEADEREXISTS).", R"(\x)", " ", 0);
          if (failed(errmes)) return;
        }
        if (kind == "q") {
          // An empty header names nothing to transfer: refused like one that is too long.
          if (trim(tk).empty()) {
            semantic(" Headers must have 1 to 4 characters.", R"(\x)", " ", 0);
            if (failed(errmes)) return;
          } else if (length > 4) {
            if (ovrelease::older_release)
              semantic(" Headers are limited to 4 characters.", R"(\x)", " ", 0);
            else
              semantic(" Headers are limited to %i characters.", R"(\x)", " ", 4);
            if (failed(errmes)) return;
          }
          TRHD(row) = pad(tk, 4);
          state = 2;
        } else if (word(tk, "UNREAD")) {
          TRHD(row) = std::string(kUnread);
          state = 2;
        } else if (word(tk, "UNWRITTEN")) {
          TRHD(row) = std::string(kUnwritten);
          state = 2;
        } else if (kind == "o" && tk == "(" && !qualifier && !ovrelease::older_release) {
          state = 8;
        } else {
          return mismatch();
        }
        break;
      case 8:
        if (kind != "n") return mismatch();
        if (!expect_word(tk, "IFHEADEREXISTS")) return;
        TRIFHEADEREXISTS(row) = "y";
        qualifier = true;
        state = 9;
        break;
      case 9:
        if (kind != "o" || tk != ")") return mismatch();
        state = 1;
        break;
      case 2:
      case 3:
      case 5:
      case 11:
        // Each of these states waits for one fixed word: 2 FROM, 3 FILE, 5 TO, 11 FILE. They then
        // move on to 3, 4, 6 and 20.
        if (!expect_word(tk, state == 2 ? "FROM" : state == 5 ? "TO" : "FILE")) return;
        state = state == 2 ? 3 : state == 3 ? 4 : state == 5 ? 6 : 20;
        break;
      case 4:
        if (kind != "n" && kind != "d") return mismatch();
        TRFLN1(row) = file(tk, true);
        if (failed(errmes)) return;
        state = 5;
        break;
      case 6:
        if (word(tk, "FILE")) {
          state = 7;
        } else if (word(tk, "UPDATED")) {
          // The negated source marks an updated file: source 3 gives -3. State 4 has set TRFLN1 by
          // now.
          TRFLN2(row) = -TRFLN1(row);
          updated = true;
          if (pad(TRHD(row), 4) == kUnwritten) {
            semantic(R"( "Transfer Unwritten from File xx to Updated File" %s.)",
                     R"x(\n  Use "Transfer Unread (etc)" instead.)x", "is not allowed", 0);
            if (failed(errmes)) return;
          }
          state = 11;
        } else {
          klsse2(0, start, ctx, errmes);
          if (failed(errmes)) return peret(me, errmes);
          return;
        }
        break;
      case 7:
        if (kind != "n" && kind != "d") return mismatch();
        TRFLN2(row) = file(tk, false);
        if (failed(errmes)) return;
        state = 20;
        break;
      case 20: {
        if (kind != "o" || tk != ";") return mismatch();
        // An unknown file name leaves 0 in the row, and klswtr raises an internal error for such a
        // number, so the check depends on ovok.
        if (klsdec::ovok) {
          bool duplicate = false;
          // For an updated file TRFLN2 is negative, so the positive TRFLN1 is passed instead.
          klswtr(updated ? TRFLN1(row) : TRFLN2(row), TRHD(row), updated ? "u" : "w", start, ctx,
                 duplicate, errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
        // Tested again because klswtr has run in between. NUMTR must be raised after that call:
        // klswtr reads the source from row NUMTR + 1 and would otherwise also find this statement
        // among the earlier ones.
        if (klsdec::ovok) {
          NUMTR = row;
          newtr = row;
        }
        return;
      }
      default:
        return raise_internal(me, "E-Unexpected state", errmes);
    }
  }
}
