/*
 * Parses one SET statement and enters the set as row NUMST + 1 of the set tables. klsst is a state
 * machine: it reads a token, acts on it according to the current state, and fills both the new row
 * and the result while the statement is still being read. NUMST is raised only after the statement
 * has ended properly with klsdec::ovok still true, so a refused statement leaves an unused row
 * behind. Sets defined by an expression are collected as a list of terms and passed at the end to
 * store_expression, which also adds the subset relations they imply. Failures in errmes end the
 * call at once, whereas errors in the statement are reported and parsing often goes on to find
 * more.
 */
#include "parser/set_statements.h"

#include <new>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "parser/file_statements.h"
#include "parser/scanner.h"
#include "parser/quantifiers.h"
#include "parser/set_elements.h"
#include "parser/subset_statements.h"
#include "parser/subset_chains.h"
#include "parser/token_records.h"
#include "statements/set_expression.h"
#include "statements/set_products.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"
#include "utilities/names.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace {

// A comparison that fails leaves equal false, so trouble here reads as "not this word" and its
// status is dropped.
bool is_word(std::string_view text, std::string_view word) {
  std::string ignored;
  bool equal = false;
  icceq2(text, word, equal, ignored);
  return equal;
}

// Picks out operator words that may serve as element names. An empty text gives false.
bool all_letters(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// A subset relation implied by a definition, with its entry in the statement list.
void implied_relation(std::int32_t small, std::int32_t big, std::string& errmes) {
  using namespace dvinc5;
  // Each relation takes one row in the subset table and one entry in the statement list, so both
  // counts rise together. incpar is called before the rows are written, and a failure returns with
  // nothing stored in them.
  NUMSS += 1;
  incpar(NUMSS, MMNSS, "MMNSS", errmes);
  if (failed(errmes)) return;
  NUMIG += 1;
  incpar(NUMIG, MMNIG, "MMNIG", errmes);
  if (failed(errmes)) return;
  // The first set is a subset of the second: implied_relation(3, 7) records that set 3 lies within
  // set 7.
  SSLTSN(NUMSS) = small, SSBGSN(NUMSS) = big;
  IGTP(NUMIG) = "ss";
}

// The terms of new set n go to the set-expression tables; when every set in the expression
// has fixed elements the elements are worked out now and placed in the element store. Then
// the subset relations the expression implies are added.
void store_expression(std::int32_t n, const std::vector<std::int32_t>& terms,
                      const std::vector<std::string>& singletons, std::int32_t elunit,
                      std::int32_t unit, std::int32_t start, const StatementContext& ctx,
                      SetResult& r, std::string& errmes) {
  constexpr std::string_view me = "KLSST";
  using namespace dvinc5;
  using namespace kgbas1;
  // Debug option 211 grows the pools to the exact need.
  const bool exact = kgdebg::DEBG(211) != 0;
  // Growing to twice the need makes repeated growth rare: a need of 1200 gives 2400, or exactly
  // 1200 with the debug option on. The product is formed in 64 bits and capped at the largest
  // 32-bit value.
  const auto grown = [&](std::int64_t need) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(exact ? need : 2 * need, 2147483647));
  };
  const auto nt = static_cast<std::int32_t>(terms.size());
  const auto ns = static_cast<std::int32_t>(singletons.size());
  NTERMSSETEXP(n) = nt;
  std::int32_t before = 0;
  // The terms of all sets lie one after another in a single array, so the new ones start after the
  // total of the rows before n. If the earlier sets have 3 and 5 terms, before is 8 and the first
  // new term goes to place 9. NUMST must still be n - 1 here, or the new set's own terms would be
  // counted in.
  inttot(NTERMSSETEXP.size(), NUMST, NTERMSSETEXP.span(), before, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (std::int64_t{before} + nt > DIMSETEXPARRAY) {
    kgrasetexparray(grown(std::int64_t{before} + nt), errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  for (std::int32_t k = 1; k <= nt; ++k)
    SETEXPARRAY(before + k) = terms[static_cast<std::size_t>(k - 1)];
  NUMSETSINGLETON(n) = ns;
  // before is used again, now for the singleton names, which are packed in the same way in an
  // array of their own.
  inttot(NUMSETSINGLETON.size(), NUMST, NUMSETSINGLETON.span(), before, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (std::int64_t{before} + ns > DIMSETSINGLETONARRAY) {
    kgrasetsingletonarray(grown(std::int64_t{before} + ns), errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // Names were collected with up to 16 characters and are cut to the 12 that element names have.
  for (std::int32_t k = 1; k <= ns; ++k)
    SETSINGLETONARRAY(before + k) =
        pad(singletons[static_cast<std::size_t>(k - 1)].substr(0, 12), 12);
  // The state for an expression whose elements cannot be worked out yet; it is replaced below when
  // all its sets have fixed elements.
  r.szkind = "e";
  STELST(n) = "E";
  r.itcs1 = r.itcs2 = -150;

  // Only positive terms are set numbers. Operators and singletons are negative and do not count
  // against a fixed result, so an expression made of singletons alone is fixed too.
  bool fixed = true;
  for (std::int32_t t : terms)
    if (t > 0 && STELST(t) != "f") fixed = false;
  if (fixed) {
    r.szkind = "f";
    STELST(n) = "f";
    // The elements go right after the used part of the store. The address has to be set before the
    // call, which is given ELAD and works on row n.
    ELAD(n) = kgtpei_stel_used() + 1;
    std::int32_t doneok = 0, size = 0;
    std::string errortype;
    const SetExpressionStatement statement{unit, klsdec::rdlno, start, &ctx};
    kgstexp("kl", n, MMNST, NUMST, SZUB, ELAD, STELST, STNM, elunit, 1, 0, statement, doneok,
            errortype, size, errmes);
    // The return below comes before any subset relation is added. That keeps NUMSS and NUMIG as
    // they were, which klsst checks at its end for a refused statement.
    if (failed(errmes)) return peret(me, errmes);
    // A failed operation has been recorded as the statement's error and explained: the
    // statement is refused.
    if (doneok != 1) return;
    SZUB(n) = size;
  }

  // The operator codes are asked for rather than written out, so this code and the stored terms
  // cannot drift apart.
  std::int32_t lb = 0, rb = 0, uni = 0, inter = 0, plus = 0, minus = 0, rel = 0;
  for (auto [op, code] : {std::pair<char, std::int32_t*>{'(', &lb}, {')', &rb}, {'u', &uni},
                          {'i', &inter}, {'+', &plus}, {'-', &minus}, {'\\', &rel}}) {
    *code = kgbas1::kgsetopasint(op, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // Operator codes lie in -19..-1. Singletons start at -21, so the two ranges do not meet.
  const auto is_op = [](std::int32_t t) { return t >= -19 && t <= -1; };
  // Each flag holds until an operator breaks it; outside also needs a set as the first term. For A
  // - (B + C) the plus breaks differences and the minus breaks unions and intersections, but
  // outside survives because the only operator at bracket depth 0 is the minus. The result is then
  // known to lie within A.
  bool unions = true, intersections = true, differences = true, outside = terms[0] > 0;
  std::int32_t depth = 0;
  for (std::int32_t t : terms) {
    if (!is_op(t)) continue;
    if (t == lb) ++depth;
    if (t == rb) --depth;
    if (t == lb || t == rb) continue;
    unions = unions && (t == plus || t == uni);
    intersections = intersections && t == inter;
    differences = differences && (t == minus || t == rel);
    if (depth == 0) outside = outside && (t == minus || t == rel);
  }
  if (unions) {
    // With nothing but unions, each operand set is a subset of the new one: A + B + C gives three
    // relations. Singletons are skipped, as they have no set number.
    for (std::int32_t t : terms)
      if (t > 0 && !failed(errmes)) implied_relation(t, n, errmes);
  } else if (intersections) {
    // With nothing but intersections the direction turns round: the new set lies within each
    // operand set.
    for (std::int32_t t : terms)
      if (t > 0 && !failed(errmes)) implied_relation(n, t, errmes);
  } else if (terms.back() > 0) {
    // For a mixed expression that ends in a set, the operator before that set decides: (A + B)
    // INTERSECT C lies within C, while (A - B) + C contains C. This rests on the last operator
    // acting on everything before it. After a difference nothing follows for the last set.
    std::int32_t last = 0;
    for (auto t = terms.rbegin() + 1; t != terms.rend() && last == 0; ++t)
      if (is_op(*t)) last = *t;
    if (last == inter)
      implied_relation(n, terms.back(), errmes);
    else if (last == plus || last == uni)
      implied_relation(terms.back(), n, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
  if (nt == 3 && terms[0] > 0 && (terms[1] == minus || terms[1] == rel)) {
    // For A - B the sign "-" demands that B is a subset of A, while "\" makes no such demand. The
    // test comes before a relation is added for this form, so refusing the statement leaves the
    // subset counts unchanged. A singleton on the right is not tested here.
    if (terms[1] == minus && terms[2] > 0) {
      std::vector<std::int32_t> path(200, 0);
      bool subset = false;
      std::int32_t chain = 0;
      klsmis(terms[2], terms[0], klsdec::currentraveraz == "n", MMNSS, NUMSS, SSLTSN.span(),
             SSBGSN.span(), subset, chain, 200, "MSSDEC declared locally in KLSST", 0, path, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!subset)
        semantic_error(start, ctx, " Set '%t' is not a subset of set '%t'.", R"(\x)",
                       trim(STNM(terms[2])), trim(STNM(terms[0])), 0, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    if (klsdec::ovok) implied_relation(n, terms[0], errmes);
  } else if (nt > 3 && klsdec::ovok && (differences || outside)) {
    // The new set is tied to the first set written, and the loop stops there: (A - B) - C starts
    // with a bracket, so it gets here through differences and is recorded as a subset of A.
    for (std::int32_t t : terms)
      if (t > 0) {
        implied_relation(n, t, errmes);
        break;
      }
  }
  if (failed(errmes)) return peret(me, errmes);
  r.lastss = NUMSS;
  r.ssmark = "e";
}

}  // namespace

// Parses one statement from ctx. r is filled as parsing goes on, and r.newstn receives the new
// set's number only when the set is really entered. quilma_build selects the smaller token buffer
// and leaves out two lines of detail when a table is full.
void klsst(const StatementContext& ctx, SetResult& r, std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KLSST";
  using namespace dvinc5;
  r = SetResult{};
  const std::int32_t n = NUMST + 1;
  // The counts on entry are kept for the last check, which makes sure that a refused statement has
  // not moved them.
  const std::int32_t st0 = NUMST, ss0 = NUMSS, ig0 = NUMIG;
  // The new set's expression goes to the next row of the set-expression tables.
  if (NUMST >= kgbas1::DIMNTERMSSETEXP) {
    if (!quilma_build) {
      // The detail lines get a status of their own, so that trouble in printing them does not take
      // the place of the error raised below.
      quiet_status ignored;
      ovto2i("NUMST=%i, DimNTermsSetExp=%i", R"(\x)", NUMST, kgbas1::DIMNTERMSSETEXP, ignored);
      ovto1(R"(NUMIG=%i, IGTP(NUMIG-1)="%t")", NUMIG >= 2 ? IGTP(NUMIG - 1) : std::string("  "),
            NUMIG, ignored);
    }
    return raise_internal(me, "E-DimNTermsSetExp is too small", errmes);
  }
  if (NUMST >= kgbas1::DIMNUMSETSINGLETON)
    return raise_internal(me, "E-DimNumSetSingleton is too small", errmes);
  // Row n may hold what a refused statement left there, since only NUMST says which rows are in
  // use. Its fields are therefore set afresh before parsing.
  kgbas1::NTERMSSETEXP(n) = 0;
  kgbas1::NUMSETSINGLETON(n) = 0;
  klsdec::currentraveraz = klsdec::dfraveraz;
  STNM(n) = std::string(12, ' ');
  ELAD(n) = 0;
  SZUB(n) = 0;
  // The state of the elements. "u" means unknown and holds until a form of definition replaces it:
  // "f" for names placed in the element store, "i" for intertemporal ones, "r" for elements read
  // from a file, "=" for a copy, "p" for a product, "E" for an expression and "R" for a ranked
  // set.
  STELST(n) = "u";
  STLB(n) = std::string(80, ' ');
  STTP(n) = "n";
  const std::int32_t unit = parser_message_unit();
  // When this unit is 0 the elements are kept in memory in dvinc3::STEL; otherwise they are
  // records of the file on this unit. The code below handles both cases wherever it stores or
  // reads names.
  const std::int32_t elunit = units1[units1_element];

  // The token buffer: the scanner hands out at most its length (the older release's holds 80).
  const std::string tokenbuf = quilma_build ? std::string(80, ' ') : std::string();
  std::string tkind, text = tokenbuf;
  std::int32_t start = 0, length = 0;
  const auto tk = [&]() { return token_text(text, length); };
  // Reports at the current token and leaves the state alone, so parsing goes on unless the caller
  // also sets done. error_path, in contrast, ends the statement.
  const auto syntax = [&](std::string_view s1, std::string_view s2, std::string_view c1) {
    syntax_error(start, ctx, s1, s2, c1, " ", 0, 0, errmes);
  };
  const auto semantic = [&](std::string_view s1, std::string_view s2, std::string_view c1,
                            std::int32_t i1, std::int32_t i2) {
    semantic_error(start, ctx, s1, s2, c1, " ", i1, i2, errmes);
  };

  bool qualgiven = false, labelgiven = false, maxgiven = false;
  std::int32_t count = 0;  // elements written so far
  bool rangepending = false;
  std::string prevname(12, ' ');
  std::int32_t prevlen = 0;
  std::int32_t sub = 1;  // read location substate
  // The intertemporal elements being read.
  bool firstend = true, minus = false, intseen = false, coefseen = false;
  std::int32_t sign = 1;
  std::string firststem(6, ' ');
  // A set expression: its terms (set numbers, operator codes, singleton codes) and singletons.
  constexpr std::size_t max_terms = 500, max_singletons = 500;
  std::vector<std::int32_t> terms;
  std::vector<std::string> singletons;
  std::int32_t open = 0;      // brackets not yet closed
  bool complement = false;    // a set of known elements less one whose elements come later
  bool down = false;          // ranked DOWN
  // State 1 takes the name, 22 and 23 a qualifier before it, and 2 chooses the form. From there 3
  // and 8 read a size, 4 and 5 a list of elements, 7, 12 and 13 the READ form, and 31 to 35
  // intertemporal elements. After "=", 41 and 42 sort out the forms, 43 is a product, 44 to 46 a
  // ranking, and 51 and 52 an expression. State 20 expects the closing semicolon.
  std::int32_t state = 1;
  // With need false the next round uses the current token again, which lets one state pass a token
  // on to another. stored means that the statement reached its semicolon properly; done alone does
  // not say so.
  bool need = true, done = false, stored = false;

  const auto expectation = [&]() -> std::string {
    switch (state) {
      case 1: return qualgiven ? "Expecting set name." : "Expecting set name or '('.";
      case 2:
        return maxgiven     ? "Expecting 'SIZE'."
               : labelgiven ? "Expecting 'MAXIMUM', 'SIZE' or '('."
                            : "Looking for information, 'MAXIMUM', 'SIZE' or '('.";
      case 3: return maxgiven ? "Expecting set maximum size." : "Expecting set size.";
      case 4:
        return count == 0 ? R"x(Expecting a set element name [or ")" if defining empty set].)x"
                          : "Expecting a set element name.";
      case 5: return "Expecting ',' or '-' or ')' as part of list of fixed set elements.";
      case 7:
        if (STTP(n) != "n")
          return maxgiven ? "Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                          : "Expecting '(', ';' or 'READ ELEMENTS FROM ...'.";
        return maxgiven ? "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                        : "Expecting ';' or 'READ ELEMENTS FROM ...'.";
      case 8: return "Expecting integer coefficient name.";
      case 41: return "Expecting first set name as part of set complement statement.";
      case 42: return R"(Expecting "x", "ranked" or ";"  in set product/ranked/equality.)";
      case 43: return "Expecting second set name as part of set product statement.";
      case 44: return R"(Expecting "UP" or "DOWN" as part of Set Ranked statement.)";
      case 46: return "Expecting Coefficient or Variable name as part of Set Ranked statement.";
      case 51: return "Expecting set name or element or ( as part of set expression.";
      case 52: return "Expecting set operator or ) as part of set expression.";
      case 31: return "Expecting intertemporal element stem.";
      case 32: return "Expecting '[' as part of intertemporal element specification.";
      case 33:
        return minus || coefseen ? "Expecting integer as part of intertemporal element."
                                 : "Expecting coefficient or integer as part of intertemporal element.";
      case 34:
        return intseen ? "Expecting ']' as part of intertemporal element specification."
                       : "Expecting '+', '-' or ']' as part of intertemporal element.";
      case 35:
        return firstend ? "Expecting '-' or ')' as part of intertemporal element specification."
                        : "Expecting ')' as part of intertemporal element specification.";
      case 20: return R"(Expecting ";" to end a SET statement.)";
      case 22: return "Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.";
      case 23: return R"x(Expecting ")" to end SET qualifier.)x";
      default: return std::string();
    }
  };
  const auto say_expectation = [&]() {
    const std::string line = expectation();
    if (line.empty()) return raise_internal(me, "E-Unexpected message state", errmes);
    ovtog('b', unit, "%s", R"(\x)", R"(\x)", pad(line, 75), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  };
  // The error path: a syntax error with the state's expectation, and the statement ends.
  const auto error_path = [&]() {
    klsse2(klsdec::rdlno, start, ctx, errmes);
    if (!failed(errmes)) say_expectation();
    done = true;
  };
  // k counts from 1 within this set. The names go beyond the used part of the store, and the used
  // count is raised only when the set is entered, so names from a refused statement are simply
  // overwritten by the next one.
  const auto put_element = [&](std::int32_t k, const std::string& name) {
    const std::int32_t pos = kgtpei_stel_used() + k;
    if (elunit != 0) return klptrc(elunit, pos, pad(name, 12), errmes);
    if (pos > dvinc3::STEL.size())
      return raise_internal(me, "E-Element store too small", errmes);
    dvinc3::STEL(pos) = pad(name, 12);
  };
  // The names already written for this set are not yet in the used count, so they are taken off
  // separately. With a store of 1000 places, 940 used and 10 names written, 50 are left. For a
  // file the limit is the largest 32-bit record number.
  const auto element_room = [&]() -> std::int64_t {
    if (elunit != 0) return std::int64_t{2147483647} - kgtpei_stel_used() - count;
    return dvinc3::STEL.size() - kgtpei_stel_used() - count;
  };
  // The next token is one of the words or operators given (looked at, not taken).
  const auto ahead_is = [&](std::initializer_list<std::string_view> any) {
    // The position is saved, one token is read into separate variables and the position is put
    // back, so the current token and its start are not disturbed. A saved position serves one
    // restore, so each save here is matched by one.
    klssrp(errmes);
    std::string k2, t2 = tokenbuf;
    std::int32_t s2 = 0, l2 = 0;
    klsnt2(0, k2, s2, t2, l2, ctx, errmes);
    if (!failed(errmes)) klsrrp(errmes);
    bool hit = false;
    for (std::string_view w : any) hit = hit || is_word(token_text(t2, l2), w);
    // The kind is tested as well, so quoted text that happens to read like the word or operator
    // does not count.
    return hit && (k2 == "o" || k2 == "n");
  };
  // Reports a coefficient that cannot serve as a size, without stopping the parse. The bounds of
  // intertemporal elements go through the same test.
  const auto size_coefficient = [&](std::int32_t c) {
    using namespace dvinc1;
    if (CSTP(c) != "i")
      semantic(" This is not an integer coefficient.", R"(\x)", " ", 0, 0);
    else if (CSNIND(c) != 0)
      semantic(" Set size coefficients must have no arguments.", R"(\x)", " ", 0, 0);
    else if (CSDIF(c) != 0 && klsdec::dfraveraz != "y")
      semantic(" Set size coefficients must be parameters.", R"(\x)", " ", 0, 0);
  };

  // Appending to the expression; the tag tells the place of a limit exceeded.
  const auto add_term = [&](std::int32_t term, std::string_view tag) {
    if (terms.size() >= max_terms) {
      quiet_status ignored;
      ovto2i("NTermsExpression=%i, MaxTermsExpression=%i", R"(\x)",
             static_cast<std::int32_t>(terms.size()) + 1, static_cast<std::int32_t>(max_terms),
             ignored);
      return raise_internal(me, "E-MaxTermsExpression is too small [" + std::string(tag) + "]",
                            errmes);
    }
    terms.push_back(term);
  };
  const auto add_singleton = [&](std::string_view name, std::string_view tag) {
    if (singletons.size() >= max_singletons) {
      quiet_status ignored;
      ovto2i("NSingletonExpression=%i, MaxSingletonExpression=%i", R"(\x)",
             static_cast<std::int32_t>(singletons.size()) + 1,
             static_cast<std::int32_t>(max_singletons), ignored);
      return raise_internal(
          me, "E-MaxSingletonExpression is too small [" + std::string(tag) + "]", errmes);
    }
    // The name has to be added first, because its term is made from the new count: the first
    // singleton becomes -21, the second -22. The offset of 20 keeps these codes clear of the
    // operator codes, which end at -19.
    singletons.push_back(pad(name.substr(0, 16), 16));
    add_term(-(static_cast<std::int32_t>(singletons.size()) + 20), tag);
  };
  const auto op_code = [&](char op) { return kgbas1::kgsetopasint(op, errmes); };
  // The operator of an expression token, or blank.
  const auto expression_operator = [&]() -> char {
    // The kind is tested first, so a quoted "+" or "union" is a singleton and not an operator.
    if (tkind == "o" && (tk() == "+" || tk() == "-" || tk() == "\\")) return tk()[0];
    if (tkind == "n" && is_word(tk(), "UNION")) return 'u';
    if (tkind == "n" && is_word(tk(), "INTERSECT")) return 'i';
    return ' ';
  };
  // A set equal to another, or ranked from it: each a subset of the other.
  const auto mutual_relations = [&](std::int32_t other) {
    // Both counts rise by two before the rows are written, and the pair is then placed in the last
    // two rows. Each relation gets its own "ss" entry in the statement list.
    NUMSS += 2;
    incpar(NUMSS, MMNSS, "MMNSS", errmes);
    if (failed(errmes)) return;
    NUMIG += 2;
    incpar(NUMIG, MMNIG, "MMNIG", errmes);
    if (failed(errmes)) return;
    SSLTSN(NUMSS - 1) = other, SSBGSN(NUMSS - 1) = n;
    SSLTSN(NUMSS) = n, SSBGSN(NUMSS) = other;
    IGTP(NUMIG - 1) = "ss", IGTP(NUMIG) = "ss";
    r.lastss = NUMSS;
    r.ssmark = "e";
  };
  // A set that was not found has the number 0, for which there is no row to take a name from.
  const auto set_name = [&](std::int32_t s) { return s > 0 ? trim(STNM(s)) : std::string(); };

  // These stay 0 until a set is found. Later steps test for a positive number before using one as
  // an index, since parsing goes on after an unknown name.
  std::int32_t set1 = 0, set2 = 0;
  while (!done) {
    if (need) {
      // The scanner takes the longest token allowed from the size of this buffer, so the buffer is
      // renewed before each call.
      text = tokenbuf;
      klsnt2(0, tkind, start, text, length, ctx, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // The text ran out before the semicolon. r.end tells the caller so, besides the syntax
      // error.
      if (tkind == "f") {
        r.end = 1;
        error_path();
        break;
      }
      // The scanner has already recorded the error, so only the line saying what was expected is
      // added.
      if (tkind == "e") {
        say_expectation();
        break;
      }
    }
    need = true;
    const bool word = tkind == "n";
    switch (state) {
      case 1:
        if (word || tkind == "d") {
          bool valid = true;
          std::string reason;
          // An invalid or repeated name is reported, yet parsing carries on with state 2 so that
          // errors later in the statement are found too.
          ovchname("set", tk(), 1, valid, reason, errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (!valid) syntax(" %t", R"(\x)", trim(reason));
          std::int32_t found = 0, pos = 0;
          // Only the first NUMST rows are searched, so the new row cannot match itself. Names
          // count by their first 12 characters.
          if (!failed(errmes)) gicfd(tk(), MMNST, NamesIn{STNM.span(), 12}, 1, NUMST, found, pos, errmes);
          if (!failed(errmes) && found != 0)
            semantic(" This has already been used as a set.", R"(\x)", " ", 0, 0);
          STNM(n) = pad(tk().substr(0, 12), 12);
          state = 2;
        } else if (tkind == "o" && tk() == "(" && !qualgiven) {
          state = 22;
        } else if (tkind == "o") {
          syntax(" %t is reserved as an operator.", " It cannot be used as a SET name.",
                 std::string(tk()));
          if (!failed(errmes)) ovmanref::manreftt("ovd2.4.2.1", "[See Section 4.2.1 of OVD-2.]", errmes);
          done = true;
        } else {
          error_path();
        }
        break;
      case 22:
        if (!word) {
          error_path();
          break;
        }
        if (is_word(tk(), "INTERTEMPORAL")) {
          STTP(n) = "i";
        } else if (is_word(tk(), "NON_INTERTEMPORAL")) {
          STTP(n) = "n";
        } else {
          // The unknown qualifier is marked and reported, and the closing bracket is still
          // expected, so the rest of the statement can be checked.
          STTP(n) = "u";
          semantic(" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or",
                   " 'NON_INTERTEMPORAL'.", " ", 0, 0);
        }
        state = 23;
        break;
      case 23:
        if (tkind == "o" && tk() == ")") {
          qualgiven = true;
          state = 1;
        } else {
          error_path();
        }
        break;
      case 2:
        // After MAXIMUM only a word can follow, and below only SIZE leads on to a size.
        if (maxgiven && !word) {
          error_path();
        } else if (tkind == "i") {
          if (labelgiven) {
            syntax(" More than one lot of information given.", "  All but the first are ignored.", " ");
          } else {
            labelgiven = true;
            STLB(n) = pad(tk().substr(0, 80), 80);
          }
        } else if (word && is_word(tk(), "SIZE")) {
          // SIZE alone fixes the size, while MAXIMUM SIZE gives a bound only, so the kind is left
          // open in that case.
          if (!maxgiven) r.szkind = "f";
          state = 3;
        } else if (word && is_word(tk(), "MAXIMUM") && !maxgiven) {
          maxgiven = true;
        } else if (word) {
          // Another word, such as READ, is passed on unread: state 7 looks at the same token.
          state = 7;
          need = false;
        } else if (tkind == "o" && tk() == "(") {
          if (STTP(n) == "i") {
            // "(" then a name then "[" opens intertemporal elements.
            klssrp(errmes);
            std::string k2, t2;
            std::int32_t s2 = 0, l2 = 0;
            // Two tokens are read past the bracket, the name and what follows it. Only "(p[" is
            // the intertemporal form; "(a, b)" for an intertemporal set is an ordinary list of
            // names. In the first case the position is restored and the bracket itself is kept for
            // state 7.
            for (int ahead = 0; ahead < 2 && !failed(errmes); ++ahead) {
              t2 = tokenbuf;
              klsnt2(0, k2, s2, t2, l2, ctx, errmes);
            }
            if (failed(errmes)) return peret(me, errmes);
            klsrrp(errmes);
            if (k2 == "o" && token_text(t2, l2) == "[") {
              state = 7;
              need = false;
              break;
            }
          }
          r.szkind = "f";
          STELST(n) = "f";
          count = 0;
          state = 4;
        } else if (tkind == "o" && tk() == "=") {
          std::int32_t scanerr = 0, isquant = 0;
          klssrp(errmes);
          // Looks ahead for a definition by condition, which is refused here with r.condst set.
          // The position is restored afterwards, so the other forms are read from the token after
          // "=".
          klsiq(3, scanerr, isquant, ctx, errmes);
          if (failed(errmes)) return peret(me, errmes);
          klsrrp(errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (isquant != 0) {
            r.condst = 1;
            semantic_error(start, ctx, " At present, sets defined by %s",
                           R"(\n  allowed in "extra" statements (that is, those on %s).)",
                           "a condition are not", "a Command file", 0, 0, errmes);
            done = true;
            break;
          }
          // An opening bracket can only start an expression, so state 51 reads it. Otherwise the
          // first set is read by state 41, which needs a look at the next token to tell an
          // expression from an equality, a product or a ranking.
          const bool bracket = ahead_is({"("});
          if (failed(errmes)) return peret(me, errmes);
          if (bracket) r.stdefk = "e";
          state = bracket ? 51 : 41;
        } else {
          error_path();
        }
        break;
      case 3:
        if (tkind == "d") {
          std::int32_t value = 0;
          // Nine digits are the most that surely fit: 999999999 is below the 32-bit limit of
          // 2147483647, while ten digits may pass it.
          if (length > 9) {
            // The size is taken as 0, without the size-zero error.
            syntax_error(start, ctx, " Set sizes are restricted to %i characters.", R"(\x)", " ",
                         " ", 9, 0, errmes);
          } else {
            ovchti(tk(), value, errmes);
            if (failed(errmes)) return peret(me, errmes);
            if (value == 0) semantic(" At present, size zero is not allowed.", R"(\x)", " ", 0, 0);
          }
          SZUB(n) = value;
          state = 7;
        } else if (tkind == "r") {
          syntax(" Set sizes cannot contain a decimal point.", R"(\x)", " ");
          done = true;
        } else if (word) {
          // A name in place of a number means the size comes from a coefficient. State 8 looks the
          // name up from this same token.
          r.szkind = "c";
          state = 8;
          need = false;
        } else {
          error_path();
        }
        break;
      case 8:
        if (!word) {
          error_path();
          break;
        } else {
          std::int32_t found = 0, c = 0;
          gicfd(tk(), dvinc1::MMNCS, NamesIn{dvinc1::CSNAM.span(), 12}, 1, dvinc1::NUMCS, found, c,
                errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (found == 0) {
            semantic(" Unknown coefficient.", R"(\x)", " ", 0, 0);
          } else {
            size_coefficient(c);
            r.szcsno = c;
          }
          state = 20;
        }
        break;
      case 7:
        if (STTP(n) == "i") {
          if (word && is_word(tk(), "READ")) {
            syntax(R"( "READ ELEMENTS" is not allowed for intertemporal sets.)", R"(\x)", " ");
            if (!failed(errmes)) ovmanref::manreftt("ovd2.3.1", "[See Section 3.1 of OVD-2.]", errmes);
            done = true;
          } else if (tkind == "o" && tk() == "(") {
            firstend = true;
            state = 31;
          } else if (tkind == "o" && tk() == ";" && !maxgiven) {
            // The semicolon is handed on, so that state 20 alone decides whether the statement
            // closes properly.
            state = 20;
            need = false;
          } else {
            error_path();
          }
        } else if (tkind == "o" && tk() == ";" && !maxgiven) {
          state = 20;
          need = false;
        } else if (word && is_word(tk(), "READ")) {
          STELST(n) = "r";
          // A plain SIZE keeps its fixed kind when the elements are read from a file. After
          // MAXIMUM SIZE, or with no size at all, the number of elements is left to the file.
          if (r.szkind != "f") r.szkind = "e";
          state = 12;
        } else if (word && maxgiven && is_word(tk(), "SIZE")) {
          r.szkind = "c";
          state = 8;
        } else {
          error_path();
        }
        break;
      case 12: {
        std::int32_t notfound = 1;
        klsxw(text, tkind, klsdec::rdlno, start, "ELEMENTS", unit, notfound, ctx, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (notfound != 0) {
          done = true;
          break;
        }
        state = 13;
        break;
      }
      case 13: {
        std::int32_t complete = 0, error = 0, consumed = 1;
        std::string longname(70, ' ');
        // The location is parsed one token per round, with sub and longname's results carried by
        // klsloc's arguments; complete says that the location has ended. When consumed is 0 the
        // token was not part of it and goes unread to the next state.
        klsloc("r", sub, text, length, tkind, start, true, r.rdflno, r.rdhead, longname, complete,
               error, consumed, MMNFL, NUMFL, FLLNAM.span(), FLTYP.span(), FLFM.span(), ctx, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (error != 0) {
          done = true;
          break;
        }
        need = consumed != 0;
        if (complete != 0) state = 20;
        break;
      }
      case 41:
        if (word || tkind == "d") {
          klsmst(tk(), start, MMNST, NUMST, STNM.span(), false, 0, 0, {}, klsdec::rdlno, unit,
                 klsdec::currentraveraz, set1, ctx, errmes);
          if (failed(errmes)) return peret(me, errmes);
          // One look ahead separates the forms. After "= A" an operator means an expression, and
          // the operator is left for state 52; anything else, be it ";", "x" or "RANKED", goes to
          // state 42.
          const bool expression = ahead_is({"-", "\\", "+", "UNION", "INTERSECT"});
          if (failed(errmes)) return peret(me, errmes);
          if (!expression) {
            state = 42;
            break;
          }
          // An expression needs element names for its sets. The one exception, for the set taken
          // away in a complement, is made in state 51 and does not cover the first set.
          if (set1 > 0 && STELST(set1) == "u")
            semantic_error(start, ctx, " Sets in set expression statements must have %t",
                           R"(\n   But this set '%t' has unknown elements.)", "element names.",
                           set_name(set1), 0, 0, errmes);
          if (!failed(errmes) && set1 > 0 && STTP(set1) == "i")
            semantic(" Intertemporal sets are not allowed in SET statements",
                     R"(\n  of the form "set1 = set2 <etc> ;".)", " ", 0, 0);
          if (failed(errmes)) return peret(me, errmes);
          r.stdefk = "e";
          add_term(set1, "1");
          state = 52;
        } else if (tkind == "q") {
          add_singleton(tk(), "1");
          r.stdefk = "e";
          state = 52;
        } else {
          error_path();
        }
        break;
      case 42:
        if (tkind == "o" && tk() == ";") {
          r.stdefk = "=";
          if (set1 > 0 && STTP(set1) == "i") {
            // An equality with an intertemporal set needs an explicit qualifier, and it must be
            // the other one: (INTERTEMPORAL) is refused here and a missing qualifier below, so
            // only (NON_INTERTEMPORAL) passes.
            if (qualgiven && STTP(n) == "i")
              semantic(" Set statments of the form %t",
                       R"(\n   where set2 is an intertemporal set are not allowed.)",
                       R"("SET (INTERTEMPORAL) set1 = set2 ;")", 0, 0);
            else if (!qualgiven) {
              klsme2(klsdec::rdlno, start, ctx, errmes);
              if (!failed(errmes))
                ovtog('b', unit, " Intertemporal sets are only allowed in SET statements",
                      R"(\n  of the form "set1 = set2 ;" when an explicit qualifier)",
                      R"x(\n   "(INTERTEMPORAL)" or "(NON_INTETEMPORAL)" is included.)x", " ", " ",
                      " ", 0, 0, 0.0f, 0.0f, errmes);
            }
          }
          if (!failed(errmes) && set1 > 0 && STELST(set1) == "u")
            semantic_error(start, ctx, " Sets in set equality statements must have %t",
                           R"(\n   But this set '%t' has unknown elements.)", "element names.",
                           set_name(set1), 0, 0, errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (klsdec::ovok && set1 > 0) {
            r.szkind = "?";
            SZUB(n) = SZUB(set1);
            STELST(n) = "=";
            // Fixed names are copied, so that the new set has places of its own. With 60 places
            // used and set1 at 41..45, the copies go to 61..65. For other sets the state "=" stays
            // and no names are placed.
            if (STELST(set1) == "f") {
              STELST(n) = "f";
              ELAD(n) = kgtpei_stel_used() + 1;
              for (std::int32_t i = 1; i <= SZUB(set1) && !failed(errmes); ++i) {
                std::string name;
                element_name(ELAD(set1) + i - 1, name, errmes);
                if (!failed(errmes)) put_element(i, name);
              }
              if (failed(errmes)) return peret(me, errmes);
            }
            // A negative value marks the kind of definition, where an intertemporal set would hold
            // a coefficient's number or 0: here -130 for an equality, elsewhere -140 for a
            // product, -150 for an expression, -210 for a ranking and -100 for a complement. itof1
            // and itof2 then name the sets or objects involved.
            r.itcs1 = r.itcs2 = -130;
            r.itof1 = r.itof2 = set1;
            // The two sets count as subsets of each other only when both have the same type, so a
            // non-intertemporal copy of an intertemporal set gets no relations.
            if (STTP(n) == STTP(set1)) mutual_relations(set1);
            if (failed(errmes)) return peret(me, errmes);
          }
          // The semicolon has been taken as part of this form, so the statement ends here without
          // passing through state 20.
          done = true;
          stored = true;
        } else if (word && (is_word(tk(), "x") || is_word(tk(), "RANKED"))) {
          const bool ranked = is_word(tk(), "RANKED");
          r.stdefk = ranked ? "r" : "p";
          if (ranked && set1 > 0 && STELST(set1) == "u") {
            klsme2(klsdec::rdlno, start, ctx, errmes);
            if (!failed(errmes))
              ovtog('b', unit, R"( Sets in set %t \n    statements must %t)",
                    R"(\n   But the earlier set "%t" has unknown elements.)", R"(\x)",
                    "union/intersect/prod/complement/ranked ", "have element names.",
                    set_name(set1), 0, 0, 0.0f, 0.0f, errmes);
          }
          if (!failed(errmes) && set1 > 0 && STTP(set1) == "i")
            semantic(" Intertemporal sets are not allowed in SET",
                     R"(\n   union/interesct/prod/complement/ranked statements.)", " ", 0, 0);
          if (!failed(errmes) && qualgiven && STTP(n) == "i")
            semantic(R"x( The set qualifier "(INTERTEMPORAL)" is not allowed in SET)x",
                     R"(\n   union/interesct/prod/complement/ranked statements.)", " ", 0, 0);
          if (failed(errmes)) return peret(me, errmes);
          state = ranked ? 44 : 43;
        } else {
          error_path();
        }
        break;
      case 43: {
        if (r.stdefk != "p") return raise_internal(me, "E-Expect set product in STATE 43", errmes);
        if (!word && tkind != "d") {
          error_path();
          break;
        }
        klsmst(tk(), start, MMNST, NUMST, STNM.span(), false, 0, 0, {}, klsdec::rdlno, unit,
               klsdec::currentraveraz, set2, ctx, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (klsdec::ovok && set1 > 0 && set2 > 0) {
          r.szkind = "p";
          // The product is formed in 64 bits: 50000 times 50000 gives 2500000000, which is over
          // the limit of 2147483647. It is reported and the size is set to 0.
          const std::int64_t size = std::int64_t{SZUB(set1)} * SZUB(set2);
          if (size > std::int64_t{2147483647}) {
            // A wrapped size would give the set a meaningless bound.
            semantic(" The size of this set product is too large.", R"(\x)", " ", 0, 0);
            if (failed(errmes)) return peret(me, errmes);
          }
          SZUB(n) = size < 0 || size > std::int64_t{2147483647} ? 0
                                                                  : static_cast<std::int32_t>(size);
          // The test of klsdec::ovok is repeated because the size check above may have refused the
          // statement; no names are made in that case. Both factors need names in the store for
          // the product's names to be formed now.
          if (klsdec::ovok && STELST(set1) == "f" && STELST(set2) == "f") {
            STELST(n) = "f";
            ELAD(n) = kgtpei_stel_used() + 1;
            if (elunit == 0 && std::int64_t{kgtpei_stel_used()} + SZUB(n) > dvinc3::STEL.size())
              return raise_internal(me, "E-Element store too small", errmes);
            std::int32_t made = 0, i = 0, j = 0;
            std::string c1(12, ' '), c2(12, ' ');
            kgelpr(elunit, dvinc3::MMEL, dvinc3::STEL, STNM(set1), STNM(set2), STNM(n),
                   ELAD(set1), ELAD(set2), ELAD(n), SZUB(set1), SZUB(set2), made, c1, c2, i, j,
                   errmes);
            if (failed(errmes)) return peret(me, errmes);
            // The names could not be formed. The call has handed back the pair of elements at
            // fault, by name and by number, for the message.
            if (made != 1) {
              klsme2(klsdec::rdlno, start, ctx, errmes);
              if (!failed(errmes))
                ovtog('b', unit, " Unable to allocate names for elements of Set product.",
                      R"(\n [Problem occurs with element "%t" (number %i) of first)",
                      R"(\n   set, and element "%t" (number %i) of second set.])", trim(c1),
                      trim(c2), " ", i, j, 0.0f, 0.0f, errmes);
              if (failed(errmes)) return peret(me, errmes);
            }
          } else if (klsdec::ovok) {
            // When both factors have known elements the product's names can be made later; with
            // one of them unknown, so is the product.
            STELST(n) = STELST(set1) != "u" && STELST(set2) != "u" ? "p" : "u";
          }
          STTP(n) = "n";
          r.itcs1 = -140;
        }
        r.itcs2 = r.itcs1;
        r.itof1 = set1;
        r.itof2 = set2;
        state = 20;
        break;
      }
      case 44:
        if (word && (is_word(tk(), "UP") || is_word(tk(), "DOWN"))) {
          down = is_word(tk(), "DOWN");
          state = 45;
        } else {
          error_path();
        }
        break;
      case 45: {
        std::int32_t notfound = 1;
        klsxw(text, tkind, klsdec::rdlno, start, "BY", unit, notfound, ctx, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (notfound != 0) {
          done = true;
          break;
        }
        state = 46;
        break;
      }
      case 46: {
        if (!word) {
          error_path();
          break;
        }
        using namespace dvinc1;
        std::int32_t found = 0, c = 0, object = 0;
        std::string kind, rr;
        klsmcv(tk(), found, kind, c, MMNCS, NUMCS, CSNAM.span(), MMNVC, NUMVC, VCNAM.span(), rr,
               errmes);
        if (failed(errmes)) return peret(me, errmes);
        // The set of the one argument: the argument lists lie one after another.
        const auto argument_set = [&](const TableArray<std::int32_t>& nind,
                                      const TableArray<std::int32_t>& stn) {
          std::int32_t before = 0;
          // The argument sets of all objects lie in one list, so the total for the first c - 1
          // objects gives the place before this one's. If the earlier three have 2, 0 and 1
          // arguments, the total is 3 and the set sought is at place 4. This is called only for an
          // object with exactly one argument.
          inttot(nind.size(), c - 1, nind.span(), before, errmes);
          return failed(errmes) ? 0 : stn(before + 1);
        };
        if (found == 0) {
          semantic(" Unknown coefficient or variable.", R"(\x)", " ", 0, 0);
        } else if (kind == "c") {
          object = c;
          if (rr == "y" && klsdec::currentraveraz == "n") {
            semantic_error(start, ctx, R"( This coefficient "%t" is a Raveraz one, so is)",
                           "  only allowed in Raveraz statements.", trim(CSNAM(c)), " ", 0, 0,
                           errmes);
          } else if (CSTP(c) != "r") {
            semantic_error(start, ctx, R"( This Coefficient "%t" is not a REAL Coefficient)",
                           " so is not allowed here.", trim(CSNAM(c)), " ", 0, 0, errmes);
          } else if (CSNIND(c) == 1) {
            const std::int32_t s = argument_set(CSNIND, CSSTN);
            if (!failed(errmes) && s != set1)
              semantic_error(start, ctx,
                             R"( The argument of this Coefficient does not range %t "%t".)",
                             R"(\x)", "over the set", set_name(set1), 0, 0, errmes);
          } else {
            semantic(" Only Coefficients with one argument are allowed here, but",
                     R"(\n  this Coefficient has %i arguments.)", " ", CSNIND(c), 0);
          }
        } else {
          // A variable is kept as a negative number and a coefficient as a positive one, so that
          // itof2 alone tells them apart.
          object = -c;
          if (klsdec::currentraveraz == "n") {
            semantic_error(start, ctx, R"( This variable "%t" is)",
                           " only allowed in Raveraz statements.", trim(VCNAM(c)), " ", 0, 0,
                           errmes);
          } else if (VCNIND(c) == 1) {
            const std::int32_t s = argument_set(VCNIND, VCSTN);
            if (!failed(errmes) && s != set1)
              semantic_error(start, ctx,
                             R"( The argument of this variable does not range %t "%t".)",
                             R"(\x)", "over the set", set_name(set1), 0, 0, errmes);
          } else {
            semantic(" Only variables with one argument are allowed here, but",
                     R"(\n  this variable has %i arguments.)", " ", VCNIND(c), 0);
          }
        }
        if (failed(errmes)) return peret(me, errmes);
        r.itcs1 = r.itcs2 = -210;
        r.itof1 = set1;
        r.itof2 = object;
        // For a ranked set this field carries the direction rather than an element stem.
        r.itstem = pad(down ? "d" : "u", 6);
        if (klsdec::ovok && set1 > 0) {
          // A ranking keeps the size of its set and changes only the order, which depends on
          // values. The names are therefore not placed in the store here.
          r.szkind = "?";
          SZUB(n) = SZUB(set1);
          STELST(n) = "R";
        }
        state = 20;
        break;
      }
      case 51: {
        if (word || tkind == "d") {
          std::int32_t s = 0;
          klsmst(tk(), start, MMNST, NUMST, STNM.span(), false, 0, 0, {}, klsdec::rdlno, unit,
                 klsdec::currentraveraz, s, ctx, errmes);
          if (failed(errmes)) return peret(me, errmes);
          // A set followed by a semicolon ends the expression, so state 20 comes next; otherwise
          // an operator or a closing bracket must follow. The check below for a complement needs
          // this too.
          const bool last = ahead_is({";"});
          if (failed(errmes)) return peret(me, errmes);
          if (s > 0 && STTP(s) == "i")
            semantic(" Intertemporal sets are not allowed in SET statements",
                     R"(\n  of the form "set1 = set2 <etc> ;".)", " ", 0, 0);
          if (failed(errmes)) return peret(me, errmes);
          const std::int32_t minus = op_code('-');
          if (failed(errmes)) return peret(me, errmes);
          // This is exactly "= A - B;": two terms are already held, A and the minus, and B is the
          // last. Only here may B have unknown elements, provided A's are known and neither set is
          // intertemporal. In any other place a set with unknown elements is an error.
          if (s > 0 && last && terms.size() == 2 && terms[0] > 0 && terms[1] == minus &&
              STTP(terms[0]) == "n" && STTP(s) == "n" && STELST(terms[0]) != "u" &&
              STELST(s) == "u") {
            // Its elements follow during the run, from those of the first set.
            complement = true;
            r.itof1 = terms[0];
            r.itof2 = s;
          } else if (s > 0 && STELST(s) == "u") {
            semantic_error(start, ctx, " Sets in set expression statements must have %t",
                           R"(\n   But this set '%t' has unknown elements.)", "element names.",
                           set_name(s), 0, 0, errmes);
            if (failed(errmes)) return peret(me, errmes);
          }
          add_term(s, "4");
          state = last ? 20 : 52;
        } else if (tkind == "o" && tk() == "(") {
          // An opening bracket leaves the state at 51, since another bracket or an operand must
          // follow it.
          const std::int32_t code = op_code('(');
          if (!failed(errmes)) add_term(code, "2");
          ++open;
        } else if (tkind == "q") {
          add_singleton(tk(), "3");
          const bool last = !failed(errmes) && ahead_is({";"});
          state = last ? 20 : 52;
        } else {
          error_path();
        }
        break;
      }
      case 52: {
        const char op = expression_operator();
        if (tkind == "o" && tk() == ")") {
          const std::int32_t code = op_code(')');
          if (!failed(errmes)) add_term(code, "5");
          if (failed(errmes)) return peret(me, errmes);
          // An unmatched closing bracket is reported without lowering the count, so open cannot go
          // below 0. For "(A + B)" it rises to 1 at the first bracket and is back at 0 after the
          // second.
          if (open == 0)
            syntax(" %t", R"(\x)", R"(Is no earlier matching "(")");
          else
            --open;
          const bool last = !failed(errmes) && ahead_is({";"});
          state = last ? 20 : 52;
        } else if (op != ' ') {
          const std::int32_t code = op_code(op);
          if (!failed(errmes)) add_term(code, "5");
          state = 51;
        } else {
          error_path();
        }
        break;
      }
      case 31:
        if (!word) {
          error_path();
          break;
        }
        // Too long a stem is reported and parsing goes on with its first 6 characters. For the
        // second end, those are compared with the first end's stem, so "p[0] - q[5]" is refused.
        if (length > 6)
          syntax_error(start, ctx, " Intertemporal element stem names are ",
                       "restricted to %i characters.", " ", " ", 6, 0, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (firstend) {
          firststem = pad(tk().substr(0, 6), 6);
        } else {
          bool same = false;
          icceq2(pad(tk().substr(0, 6), 6), firststem, same, errmes);
          if (!failed(errmes) && !same)
            semantic(" Intertemporal elements stems are different.", R"(\x)", " ", 0, 0);
        }
        state = 32;
        break;
      case 32:
        if (tkind == "o" && tk() == "[") {
          // Each end starts afresh, so a sign or a coefficient in the first end does not affect
          // the second.
          sign = 1;
          minus = intseen = coefseen = false;
          state = 33;
        } else {
          error_path();
        }
        break;
      case 33: {
        // An end is kept as a coefficient's number plus an offset, in the first or the second pair
        // of fields. "p[3]" gives 0 and 3; "p[N - 2]" gives the number of N and -2; "p[-4]" gives
        // 0 and -4.
        std::int32_t& itcs = firstend ? r.itcs1 : r.itcs2;
        std::int32_t& itof = firstend ? r.itof1 : r.itof2;
        if (tkind == "d" && !intseen) {
          std::int32_t value = 0;
          ovchti(tk(), value, errmes);
          if (failed(errmes)) return peret(me, errmes);
          itof = value * sign;
          if (!coefseen) itcs = 0;
          intseen = true;
          state = 34;
        } else if (tkind == "o" && tk() == "-" && !minus) {
          // A leading minus keeps the state, and the integer after it is multiplied by the sign.
          // Since minus is now set, a coefficient can no longer follow: "[-N]" is an error.
          minus = true;
          sign = -1;
        } else if (word && !minus && !coefseen) {
          std::int32_t found = 0, c = 0;
          std::string kind, rr;
          using namespace dvinc1;
          klsmcv(tk(), found, kind, c, MMNCS, NUMCS, CSNAM.span(), MMNVC, NUMVC, VCNAM.span(), rr,
                 errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (found == 0) {
            semantic(" Unknown coefficient.", R"(\x)", " ", 0, 0);
          } else if (kind == "v") {
            semantic(" Variables are not expected here.", R"(\x)", " ", 0, 0);
          } else if (rr == "y" && klsdec::currentraveraz == "n") {
            semantic_error(start, ctx, R"( This coefficient "%t" is a Raveraz one, so is)",
                           "  only allowed in Raveraz statements.", trim(CSNAM(c)), " ", 0, 0,
                           errmes);
          } else {
            itcs = c;
            // The offset is 0 unless an integer follows, which state 34 allows after "+" or "-".
            itof = 0;
            size_coefficient(c);
          }
          if (failed(errmes)) return peret(me, errmes);
          coefseen = true;
          minus = false;
          state = 34;
        } else {
          error_path();
        }
        break;
      }
      case 34:
        if (tkind == "o" && tk() == "]") {
          state = 35;
        } else if (tkind == "o" && (tk() == "+" || tk() == "-") && !intseen) {
          sign = tk() == "+" ? 1 : -1;
          state = 33;
        } else {
          error_path();
        }
        break;
      case 35:
        if (tkind == "o" && tk() == "-" && firstend) {
          firstend = false;
          state = 31;
        } else if (tkind == "o" && tk() == ")") {
          // With one end only, as in "(p[3])", the second end is made equal to the first, and the
          // set has one element.
          if (klsdec::ovok && firstend) {
            r.itcs2 = r.itcs1;
            r.itof2 = r.itof1;
          }
          // The count means something only when both ends use the same coefficient or none, since
          // that part then cancels. p[0] - p[5] gives 6, and p[N] - p[N + 3] gives 4. The branches
          // below compare itcs1 and itcs2 before relying on it.
          const std::int32_t number = r.itof2 - r.itof1 + 1;
          if (r.szkind == "f") {
            if (klsdec::ovok && r.itcs1 == r.itcs2 && number != SZUB(n))
              semantic(" Number of elements %i does not agree with set size %i ", "specified.",
                       " ", number, SZUB(n));
            else if (klsdec::ovok && r.itcs1 != r.itcs2)
              semantic(" Set size fixed but not a fixed number of elements.",
                       R"(\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ])", " ", 0, 0);
          } else if (r.itcs1 < 0 || r.itcs1 != r.itcs2) {
            r.szkind = "i";
          } else {
            r.szkind = "f";
            if (klsdec::ovok) {
              // MAXIMUM SIZE with ends that fix the number is accepted only when the bound is that
              // very number; without it the size is taken from the ends.
              if (maxgiven && number != SZUB(n)) {
                klsme2(klsdec::rdlno, start, ctx, errmes);
                if (!failed(errmes))
                  ovtog('b', unit, " The fixed number %i of elements does not agree with the",
                        R"(\n  MAXIMUM SIZE %i specified. )",
                        "[ Use just 'SIZE', not 'MAXIMUM SIZE'. ]", " ", " ", " ", number,
                        SZUB(n), 0.0f, 0.0f, errmes);
              } else {
                SZUB(n) = number;
              }
            }
          }
          if (failed(errmes)) return peret(me, errmes);
          if (klsdec::ovok) {
            STELST(n) = "i";
            r.itstem = firststem;
          }
          state = 20;
        } else {
          error_path();
        }
        break;
      case 4: {
        // The scanner hands out words such as "if" or "sum" as operators in capitals. They are
        // allowed as element names, so "if" in a list is stored as "IF".
        const bool asword = word || (tkind == "o" && all_letters(tk()));
        // "()" gives an empty set. After a comma the bracket is not accepted, because count is
        // then above 0.
        if (tkind == "o" && tk() == ")" && count == 0) {
          SZUB(n) = 0;
          state = 20;
          break;
        }
        if (!asword && tkind != "d") {
          error_path();
          break;
        }
        bool valid = true;
        std::string reason;
        ovchname("set element", tk(), 1, valid, reason, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (!valid) syntax(" %t", R"(\x)", trim(reason));
        if (failed(errmes)) return peret(me, errmes);
        // The first name of a range was stored when it was read, so the range adds only those
        // after it. For "c01 - c04", c01 is element 1, and element_range then gives c02, c03 and
        // c04, which brings count to 4.
        if (!rangepending) {
          ++count;
          put_element(count, std::string(tk().substr(0, 12)));
          if (failed(errmes)) return peret(me, errmes);
          // Only 12 characters are kept, together with the length of the token as written;
          // element_range needs both to compare the stems.
          prevname = pad(tk().substr(0, 12), 12);
          prevlen = length;
        } else {
          ElementRange range;
          element_range(prevname, prevlen, tk(), length, element_room(), range, errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (range.error) {
            // A range that cannot be expanded is reported and adds no names; the list is then read
            // on from state 5.
            klsme2(klsdec::rdlno, start, ctx, errmes);
            if (!failed(errmes))
              ovtog('b', unit, range.s1, range.s2, R"(\x)", range.c1, " ", " ", 0, 0, 0.0f, 0.0f,
                    errmes);
            if (!failed(errmes) && !range.line2.empty())
              ovtog('b', unit, "%s", R"(\x)", R"(\x)", range.line2, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
          } else {
            for (const std::string& name : range.names) {
              ++count;
              put_element(count, name);
              if (failed(errmes)) break;
            }
          }
          if (failed(errmes)) return peret(me, errmes);
        }
        state = 5;
        break;
      }
      case 5:
        if (tkind == "o" && tk() == ",") {
          rangepending = false;
          state = 4;
        } else if (tkind == "o" && tk() == "-") {
          rangepending = true;
          state = 4;
        } else if (tkind == "o" && tk() == ")") {
          SZUB(n) = count;
          // Every list of two or more, ranges included, is searched for a name given twice.
          if (count >= 2) {
            // The list of the names read back: a list the memory cannot hold ends the call.
            std::vector<std::string> names;
            const std::int64_t bytes = std::int64_t{count} * static_cast<std::int64_t>(sizeof(std::string));
            bool held = ovtables::allocation_allowed(bytes);
            if (held) {
              try {
                names.resize(static_cast<std::size_t>(count));
              } catch (const std::bad_alloc&) {
                held = false;
              }
            }
            if (!held) {
              ovaerr(5014, errmes);
              return peret(me, errmes);
            }
            // The names are read back from wherever put_element placed them, in memory or on file,
            // because ranges and single names were stored one by one without a list being kept.
            for (std::int32_t k = 1; k <= count; ++k) {
              const std::int32_t pos = kgtpei_stel_used() + k;
              std::string& name = names[static_cast<std::size_t>(k - 1)];
              if (elunit != 0) {
                name.assign(12, ' ');
                klgtrc(elunit, pos, name, errmes);
              } else {
                name = dvinc3::STEL(pos);
              }
              if (failed(errmes)) return peret(me, errmes);
            }
            std::int32_t found = 0, earlier = 0, later = 0;
            element_duplicates(names, found, earlier, later, errmes);
            if (failed(errmes)) return peret(me, errmes);
            // The element numbers count from 1, in the order of the list, hence the step back by
            // one when the name is taken from the vector.
            if (found != 0)
              semantic(R"( The same name (ignoring case) "%t" has been used for)",
                       R"(\n  element numbers %i and %i in this set.)",
                       trim(names[static_cast<std::size_t>(earlier - 1)]), earlier, later);
          }
          state = 20;
        } else {
          error_path();
        }
        break;
      case 20:
        if (tkind == "o" && tk() == ";") {
          done = true;
          // A bracket still open is reported and stored stays false, so the expression is not
          // worked on although the statement has ended.
          if (open > 0)
            syntax(" Bracket mismatch problem in set expression.", R"(\x)", " ");
          else
            stored = true;
        } else {
          error_path();
        }
        break;
      default:
        return raise_internal(me, "E-Unexpected state", errmes);
    }
    // Many cases leave the switch without testing the status after their last call; this check
    // catches those failures before another token is read.
    if (failed(errmes)) return peret(me, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);

  // An intertemporal set passes with intertemporal ends, as a copy, or with a fixed size and its
  // names or ends given. One that has only a maximum size, or nothing at all, is refused here.
  if (stored && klsdec::ovok && STTP(n) == "i" &&
      !(r.szkind == "i" && STELST(n) == "i") && STELST(n) != "=" &&
      !(r.szkind == "f" && (STELST(n) == "f" || STELST(n) == "i"))) {
    klsme2(klsdec::rdlno, start, ctx, errmes);
    if (!failed(errmes))
      ovtog('b', unit, R"( Intertemporal sets must have fixed elements or intertemporal elements.\n)",
            R"(  Fixed elements should be specified as in case (1) of the reference\n  given here.)",
            R"( Intertemporal elements should be specified as in case (5)\n  of the reference given here.)",
            " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (!failed(errmes)) ovmanref::manreftt("ovd2.3.1", "[See Section 3.1 of OVD-2.]", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (stored && klsdec::ovok) {
    // Only positive values are coefficient numbers; 0 and the negative marks are passed over. This
    // must come before relations are added below, since a refused statement may not have raised
    // those counts.
    for (std::int32_t c : {r.szcsno, r.itcs1, r.itcs2}) {
      if (c <= 0 || dvinc1::CSOW(c) == 0) continue;
      semantic_error(start, ctx, " Coefficient '%t' cannot be used %s",
                     R"(\n  an "extra" set since it is not in memory.)",
                     trim(dvinc1::CSNAM(c)), "in the definition of", 0, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  // The relations of a ranked set wait for the statement's end, so that an error after the
  // ranking leaves the subset table as it was.
  if (stored && klsdec::ovok && r.stdefk == "r" && set1 > 0) {
    mutual_relations(set1);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (stored && klsdec::ovok && r.stdefk == "e") {
    // This runs while NUMST still excludes the new set, as the totals in store_expression require.
    // It may also refuse the statement, so klsdec::ovok is tested again before the set is entered.
    store_expression(n, terms, singletons, elunit, unit, start, ctx, r, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (stored && klsdec::ovok) {
    // From here on the row counts as a set.
    NUMST += 1;
    // Ends written in falling order give a negative number: p[5] - p[2] yields 2 - 5 + 1 = -2.
    // Such a set is entered as empty.
    if (SZUB(NUMST) < 0) SZUB(NUMST) = 0;
    // The names already placed become part of the used store. With 60 places used and 5 elements,
    // the set's address is 61 and the next set starts after 65. Intertemporal sets reserve their
    // places here only when kgprei_has_prelim() is 0.
    if (STELST(NUMST) == "f" || (STELST(NUMST) == "i" && kgprei_has_prelim() == 0)) {
      ELAD(NUMST) = kgtpei_stel_used() + 1;
      kgtpei_stel_used() += SZUB(NUMST);
    }
    r.newstn = NUMST;
  }
  if (complement && klsdec::ovok && r.newstn > 0) {
    // These replace what store_expression set for an ordinary expression. The elements go back to
    // unknown, since those of the second set are still to come; itof1 and itof2 keep the two sets
    // noted in state 51.
    r.ssmark = "C";
    r.itcs1 = r.itcs2 = -100;
    STELST(NUMST) = "u";
  }
  if (!klsdec::ovok && (NUMST != st0 || NUMSS != ss0 || NUMIG != ig0))
    return raise_internal(me, "E-Must not increase NUMST/SS/IG if OVOK is false", errmes);
}
