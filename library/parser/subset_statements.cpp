/*
 * Parses one SUBSET statement into the next row of the subset table. klsss pulls the tokens one at
 * a time, has klsmst turn each set name into a set number, and compares the elements of the two
 * sets through element_name when both are fixed. The row at NUMSS + 1 is filled during parsing but
 * counts only once NUMSS is raised at the very end, so a statement given up earlier adds nothing
 * and leaves newcount at 0. Mistakes in the statement are explained to the user, while errmes
 * carries failures of the calls themselves and is therefore tested after nearly every step.
 */
#include "parser/subset_statements.h"

#include <vector>

#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/file_statements.h"
#include "parser/scanner.h"
#include "parser/subset_chains.h"
#include "parser/token_records.h"
#include "tables/run_tables.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

bool is_word(std::string_view text, std::string_view word) {
  // An error of the comparison is dropped here, so the caller gets a plain yes or no and its own
  // errmes stays untouched.
  std::string ignored;
  bool equal = false;
  icceq2(text, word, equal, ignored);
  return equal;
}

}  // namespace

void element_name(std::int32_t k, std::string& name, std::string& errmes) {
  // Unit 0 means the element names are held in memory; otherwise record k of the unit is read.
  // Both ways aim at a name 12 characters wide, and k is a position in the whole element store,
  // not within one set.
  const std::int32_t unit = units1[units1_element];
  if (unit == 0) {
    name = pad(dvinc3::STEL(k), 12);
    return;
  }
  name.assign(12, ' ');
  klgtrc(unit, k, name, errmes);
}

void klsmst(std::string_view name, std::int32_t namestart, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::string> stnm, bool store, std::int32_t /*ignored*/,
            std::int32_t storeindex, std::span<std::int32_t> storearray, std::int32_t lineno,
            std::int32_t unit, std::string_view currentraveraz, std::int32_t& setno,
            const StatementContext& ctx, std::string& errmes) {
  setno = 0;
  const std::string cr = trim(currentraveraz);
  // Anything but "y" or "n" is a mistake of the calling code, not of the statement, so it is
  // raised as an internal error before any lookup.
  if (cr != "y" && cr != "n")
    return raise_internal("KLSMST", "E-Unexpected value of CurrentRaveraz: " + cr, errmes);
  std::int32_t found = 0, pos = 0;
  gicfd(name, mmnst, NamesIn{stnm, 12}, 1, numst, found, pos, errmes);
  if (failed(errmes)) return peret("KLSMST", errmes);
  // An unknown name does not fail the call: the message goes out, errmes stays empty and setno
  // stays 0. Callers must therefore test setno as well as errmes. The optional store array gets -1
  // in that case, and storeindex counts from 1.
  if (found == 0) {
    if (store) storearray[static_cast<std::size_t>(storeindex - 1)] = -1;
    klsme2(lineno, namestart, ctx, errmes);
    if (!failed(errmes))
      ovtog('b', unit, " Unknown set.", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("KLSMST", errmes);
    return;
  }
  setno = pos;
  if (store) storearray[static_cast<std::size_t>(storeindex - 1)] = pos;
  // The restriction applies only outside Raveraz statements. setno keeps the number found even
  // when the message is given, so a positive setno does not mean the set was allowed here.
  if (cr == "n") {
    std::string flag;
    klsstp(pos, flag, errmes);
    if (failed(errmes)) return peret("KLSMST", errmes);
    if (flag == "y") {
      klsme2(lineno, namestart, ctx, errmes);
      if (!failed(errmes))
        ovtog('b', unit, R"( This set "%t" is a Raveraz one, so is)",
              "  only allowed in Raveraz statements.", R"(\x)",
              stnm[static_cast<std::size_t>(pos - 1)], " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("KLSMST", errmes);
    }
  }
}

void klsss(std::int32_t& end, std::int32_t numfl, std::int32_t& newcount, std::string& kind,
           std::int32_t& fileno, std::string& header, const StatementContext& ctx,
           std::string& errmes) {
  using namespace dvinc5;
  end = 0;
  newcount = 0;
  fileno = 0;
  header.assign(4, ' ');
  kind = "e";
  // This row lies one past the counted ones, so what is written to it stays outside the table
  // until NUMSS is raised. Both numbers start at 0, which the chain search takes as not to be
  // used.
  const std::int32_t n = NUMSS + 1;
  SSLTSN(n) = 0;
  SSBGSN(n) = 0;
  const std::int32_t unit = parser_message_unit();

  std::string tkind, text;
  std::int32_t start = 0, length = 0;
  // Reads the next token; false when the statement has ended early or a call failed.
  const auto next = [&]() {
    text.clear();
    klsnt2(0, tkind, start, text, length, ctx, errmes);
    if (failed(errmes)) return false;
    // Token kind "f" is the end of the text. It is reported through end and not through errmes, so
    // a false from this lambda covers two different outcomes.
    if (tkind == "f") {
      end = 1;
      return false;
    }
    return true;
  };
  const auto tk = [&]() { return token_text(text, length); };
  // A token the grammar does not allow here: the message of the state, and the parse ends.
  const auto refuse = [&](std::string_view s1, std::string_view c1) {
    // For kind "e" the message is given without a position in the statement; for other tokens it
    // is tied to start.
    if (tkind == "e")
      klsay(s1, R"(\x)", c1, " ", 0, 0, errmes);
    else
      syntax_error(start, ctx, s1, R"(\x)", c1, " ", 0, 0, errmes);
    if (failed(errmes)) return peret("KLSSS", errmes);
  };
  const auto keyword = [&](std::string_view word) {
    if (!next()) return false;
    if (tkind == "e") return false;
    // Starts as not found, so the word counts as present only if klsxw clears the value.
    std::int32_t notfound = 1;
    klsxw(text, tkind, klsdec::rdlno, start, word, unit, notfound, ctx, errmes);
    return !failed(errmes) && notfound == 0;
  };
  const auto fail_or_end = [&]() {
    // Reached after an early end as well as after a failed call; only the failure is passed on,
    // and the early end returns quietly.
    if (failed(errmes)) peret("KLSSS", errmes);
  };
  const auto set_name = [&](std::int32_t s) { return STNM(s); };
  // Looks the set up and makes the checks every set of the statement gets.
  const auto one_set = [&](std::int32_t& s) {
    const std::int32_t at = start;
    klsmst(tk(), at, MMNST, NUMST, STNM.span(), false, 0, 0, {}, klsdec::rdlno, unit,
           klsdec::currentraveraz, s, ctx, errmes);
    if (failed(errmes) || s <= 0) return;
    // These tests depend on kind, which is settled by then because the qualifier stands before
    // both names. BY_ELEMENTS needs elements that are already specified, while BY_NUMBERS rules
    // out intertemporal sets.
    if (kind == "e" && STELST(s) == "u")
      semantic_error(at, ctx, " Cannot be a subset (BY_ELEMENTS) as no elements ",
                     "of it have been specified.", " ", " ", 0, 0, errmes);
    else if (kind == "n" && STTP(s) == "i")
      semantic_error(at, ctx, " Intertemporal sets are not allowed in SUBSET (BY_NUMBERS).",
                     R"(\x)", " ", " ", 0, 0, errmes);
  };

  // The qualifier is optional: in "(BY_NUMBERS) A IS SUBSET OF B" the first token is "(", while in
  // "A IS SUBSET OF B" it is already the small set and kind keeps its default "e".
  if (!next()) return fail_or_end();
  if (tkind == "o" && tk() == "(") {
    if (!next()) return fail_or_end();
    if (tkind == "n" && is_word(tk(), "BY_ELEMENTS"))
      kind = "e";
    else if (tkind == "n" && is_word(tk(), "BY_NUMBERS"))
      kind = "n";
    else
      return refuse(" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS).", " ");
    if (!next()) return fail_or_end();
    if (!(tkind == "o" && tk() == ")")) return refuse(" Expecting '%s'.", ")");
    if (!next()) return fail_or_end();
  }
  if (tkind != "n") return refuse(" Expecting name of the small set.", " ");
  std::int32_t small = 0, big = 0;
  one_set(small);
  if (failed(errmes)) return peret("KLSSS", errmes);
  if (small > 0) SSLTSN(n) = small;
  for (std::string_view w : {"IS", "SUBSET", "OF"})
    if (!keyword(w)) return fail_or_end();
  if (!next()) return fail_or_end();
  if (tkind != "n") return refuse(" Expecting name of the big set.", " ");
  const std::int32_t bigstart = start;
  one_set(big);
  if (failed(errmes)) return peret("KLSSS", errmes);
  if (big > 0) SSBGSN(n) = big;

  // Comparing the two sets makes sense only when both names were found; an unknown one has had its
  // message from klsmst.
  if (klsdec::ovok && small > 0 && big > 0) {
    const auto semantic = [&](std::string_view s1, std::string_view s2, std::string_view c1,
                              std::string_view c2) {
      semantic_error(bigstart, ctx, s1, s2, c1, c2, 0, 0, errmes);
    };
    const std::string &es = STELST(small), &eb = STELST(big);
    // Differing types matter only if one of them is "i"; two other types may differ without a
    // message.
    if (STTP(small) != STTP(big) && (STTP(small) == "i" || STTP(big) == "i")) {
      semantic(" Sets '%t' and '%t' are of different types; one is",
               R"(\n  intertemporal, the other is not.)", set_name(small), set_name(big));
    }
    if (!failed(errmes) && kind == "n" && es != "u" && eb != "u")
      semantic(" Cannot be 'BY_NUMBERS' as both sets have elements ", "specified.", " ", " ");
    // Sets that are not both fixed are compared by their "i" status, stems and end points, since
    // there are no two lists of names to match. If neither has "i" elements, nothing further is
    // tested here.
    if (!failed(errmes) && !(es == "f" && eb == "f")) {
      if ((es == "i") != (eb == "i")) {
        semantic(es == "i" ? " Set %t has intertemporal elements and set %t does not have intertemporal elements. This is not allowed in a subset statement."
                           : " Set %t does not have intertemporal elements and set %t has intertemporal elements. This is not allowed in a subset statement.",
                 R"(\x)", set_name(small), set_name(big));
        if (!failed(errmes))
          ovto1(" When using intertemporal sets in a subset statement both sets must be declared as intertemporal sets and both sets must have fixed elements, or, both sets must have intertemporal elements.",
                " ", 0, errmes);
        if (!failed(errmes))
          ovmanref::manreftt("ovd2.7.2.1", "[See section 7.2.1 of OVD-2.]", errmes);
      } else if (es == "i") {
        bool same = false;
        icceq2(STISTM(small), STISTM(big), same, errmes);
        if (!same) semantic(" The sets have different intertemporal elements stems.", R"(\x)", " ", " ");
        // Start points can be compared only if both have the same non-negative STISCN; then STISIN
        // decides. With 0 for the small set and 1 for the big one, the small set starts too early
        // and the message is given. Differing STISCN values pass without a test.
        if (!failed(errmes) && STISCN(small) == STISCN(big) && STISCN(small) >= 0 &&
            STISIN(small) < STISIN(big)) {
          klsme2(klsdec::rdlno, bigstart, ctx, errmes);
          if (!failed(errmes))
            ovto2(" The first element of '%t' is not in '%t'.", R"(\x)", set_name(small),
                  set_name(big), 0, 0, errmes);
        }
        // The same test at the other end, with the order reversed: 3 for the small set against 2
        // for the big one runs past the end.
        if (!failed(errmes) && STIECN(small) == STIECN(big) && STIECN(small) >= 0 &&
            STIEIN(big) < STIEIN(small)) {
          klsme2(klsdec::rdlno, bigstart, ctx, errmes);
          if (!failed(errmes))
            ovto2(" The last element of '%t' is not in '%t'.", R"(\x)", set_name(small),
                  set_name(big), 0, 0, errmes);
        }
      }
    } else if (!failed(errmes)) {
      // Both fixed: every element of the small set must be one of the big set's, in order
      // without gaps for an intertemporal set.
      std::vector<std::string> bignames(static_cast<std::size_t>(std::max(SZUB(big), 0)));
      // The big set's names are fetched once up front, because each fetch may be a read from a
      // unit and the loop below goes through them for every small element.
      for (std::int32_t k = 1; k <= SZUB(big) && !failed(errmes); ++k)
        element_name(ELAD(big) + k - 1, bignames[static_cast<std::size_t>(k - 1)], errmes);
      std::int32_t prev = 0;
      for (std::int32_t k = 1; k <= SZUB(small) && !failed(errmes); ++k) {
        std::string el;
        element_name(ELAD(small) + k - 1, el, errmes);
        if (failed(errmes)) break;
        std::int32_t pos = 0;
        for (std::size_t j = 0; j < bignames.size() && pos == 0; ++j) {
          bool eq = false;
          icceq2(el, bignames[j], eq, errmes);
          if (eq) pos = static_cast<std::int32_t>(j + 1);
        }
        if (pos == 0) {
          semantic(" Element '%t' of the first set is not in this set.", R"(\x)", el, " ");
          continue;
        }
        // If the big set is y1 to y5 and the small one y2, y4, the positions are 2 and 4; 4 is not
        // 2 + 1, so a gap is reported. The first element found may stand anywhere, as prev is
        // still 0. An element out of order or repeated fails the same test, and one that is
        // missing leaves prev unchanged.
        if (STTP(small) == "i" && prev > 0 && pos != prev + 1)
          semantic(" This intertemporal set has a gap in its elements.", R"(\x)", " ", " ");
        prev = pos;
      }
    }
    if (failed(errmes)) return peret("KLSSS", errmes);
  }

  if (!next()) return fail_or_end();
  if (kind == "n") {
    // READ ELEMENT NUMBERS and where from.
    std::int32_t notfound = 1;
    for (std::string_view w : {"READ", "ELEMENT", "NUMBERS"}) {
      // READ is already in hand from the call before this block, so only the later words fetch a
      // token.
      if (w != "READ" && !next()) return fail_or_end();
      if (tkind == "e") return;
      klsxw(text, tkind, klsdec::rdlno, start, w, unit, notfound, ctx, errmes);
      if (failed(errmes)) return peret("KLSSS", errmes);
      if (notfound != 0) return;
    }
    std::int32_t sub = 1, complete = 0, error = 0, consumed = 1;
    std::string longname(70, ' ');
    // klsloc takes the file location one token per call and keeps its progress in sub, complete,
    // error and consumed, which must therefore live outside the loop.
    for (;;) {
      if (!next()) return fail_or_end();
      klsloc("r", sub, text, length, tkind, start, true, fileno, header, longname, complete,
             error, consumed, MMNFL, numfl, FLLNAM.span(), FLTYP.span(), FLFM.span(), ctx,
             errmes);
      if (failed(errmes)) return peret("KLSSS", errmes);
      if (error != 0) return;
      if (complete != 0) break;
    }
    // A consumed of 0 means the last token was not part of the location, so it is kept and tested
    // as the ";" below.
    if (consumed != 0 && !next()) return fail_or_end();
  }
  if (!(tkind == "o" && tk() == ";")) return refuse(" Expecting '%s'.", ";");

  if (semchk_on() && klsdec::ovok) {
    std::vector<std::int32_t> path(200, 0);
    bool result = false;
    std::int32_t depth = 0;
    // NUMSS does not yet count the new row, so the search sees earlier statements only; otherwise
    // the statement would always prove itself. The capacity of 200 must match the size of path.
    // Outside Raveraz statements, those flagged by klsssp are skipped.
    klsmis(small, big, klsdec::currentraveraz == "n", MMNSS, NUMSS, SSLTSN.span(),
           SSBGSN.span(), result, depth, 200, "MSSDEC declared locally in KLSSS", 0, path, errmes);
    if (failed(errmes)) return peret("KLSSS", errmes);
    // A relation that already follows is only noted, and the statement is still added. A set
    // declared a subset of itself gets the note too, as klsmis answers true for equal sets.
    if (result) {
      ovtog('b', unit, "Declaration of '%t' as a SUBSET of '%t'.",
            R"(\n%s Information only. \n    This subset relation is a)",
            " consequence of earlier subset declarations.", set_name(small), set_name(big), "%%",
            0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("KLSSS", errmes);
    }
    if (klsdec::ovok) {
      // This is the step that makes the row count, and newcount gives the caller its number.
      ++NUMSS;
      newcount = NUMSS;
    }
  }
}
