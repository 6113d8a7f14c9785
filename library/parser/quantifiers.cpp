/*
 * Recognises and parses the quantifier "(ALL, index, set)", or its conditional form that ends in
 * ":" instead of ")". klsiq only looks ahead but consumes what it reads, so its caller must go
 * back before klsgq parses the same text in earnest. klsgq takes one token per step through seven
 * steps, handles the index before it looks up the set, and writes token records only once the
 * closing token has been accepted, so a broken quantifier leaves none behind.
 */
#include "parser/quantifiers.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/scanner.h"
#include "parser/subset_statements.h"
#include "parser/token_records.h"
#include "tables/set_tables.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

// The comparison's status goes to a local string, so a failure there is not passed on to the
// caller.
bool is_all(std::string_view text) {
  std::string ignored;
  bool equal = false;
  icceq2(text, "ALL", equal, ignored);
  return equal;
}

}  // namespace

void klsiq(std::int32_t nmchrq, std::int32_t& scanerr, std::int32_t& isquant,
           const StatementContext& ctx, std::string& errmes) {
  scanerr = 0;
  isquant = 0;
  if (nmchrq < 1 || nmchrq > 3)
    return raise_internal("KLSIQ", "E-Unexpected value of NMCHRQ", errmes);
  std::string kind, text;
  std::int32_t start = 0, length = 0;
  for (std::int32_t k = 1; k <= 3; ++k) {
    text.clear();
    klsnt2(0, kind, start, text, length, ctx, errmes);
    if (failed(errmes)) return peret("KLSIQ", errmes);
    // The end of the statement is no scan error: both results stay 0.
    if (kind == "f") return;
    if (kind == "e") {
      scanerr = 1;
      return;
    }
    const std::string_view tk = token_text(text, length);
    // Each token up to nmchrq must fit its place. For "(ALL,i,S)" and nmchrq 2 the answer comes at
    // "ALL" and the comma is not read; for "(ALL)" and nmchrq 3 the third token does not fit and
    // isquant stays 0.
    const bool ok = k == 1   ? kind == "o" && tk == "("
                    : k == 2 ? kind == "n" && is_all(tk)
                             : kind == "o" && tk == ",";
    if (!ok) return;
    if (k == nmchrq) {
      isquant = 1;
      return;
    }
  }
}

void klsgq(std::string_view igtype, std::int32_t& stmtend, std::int32_t& abandon, bool condok,
           std::string& indexname, std::int32_t& indexlen, std::int32_t& indexno,
           std::string& setname, std::int32_t& setlen, std::int32_t& setno,
           std::int32_t& condfollows, std::int32_t reader, TokenRecord tokens,
           IndexNames& indices, ActiveIndices& active, const StatementContext& ctx, bool extra,
           std::string& errmes) {
  condfollows = 0;
  stmtend = 0;
  abandon = 0;
  const bool semchk = semchk_on();
  std::string kind, text;
  std::int32_t start = 0, length = 0;
  // state is the place of the expected token, 1 to 7; an accepted token moves it on by one, and
  // step 7 leaves the function.
  for (int state = 1;; ++state) {
    text.clear();
    klsnt2(reader, kind, start, text, length, ctx, errmes);
    if (failed(errmes)) return peret("KLSGQ", errmes);
    // tk looks into text, which the next round clears, so the names are copied out with pad before
    // that.
    const std::string_view tk = token_text(text, length);
    bool fits = false;
    if (kind == "f") {
      stmtend = 1;
    } else if (kind != "e") {
      switch (state) {
        case 1: fits = kind == "o" && tk == "("; break;
        case 2: fits = kind == "n" && is_all(tk); break;
        case 3:
        case 5: fits = kind == "o" && tk == ","; break;
        case 4:
        case 6: fits = kind == "n"; break;
        case 7: fits = kind == "o" && (tk == ")" || tk == ":"); break;
        default: return raise_internal("KLSGQ", "E-Unexpected state", errmes);
      }
    }
    // The end of the statement and scan errors come here too, so stmtend = 1 goes together with
    // abandon = 1. With condok set nothing is reported and the caller sees only the flags.
    if (!fits) {
      abandon = 1;
      if (condok) return;
      static constexpr std::string_view items[] = {"(",        "ALL", ",", "index name",
                                                   ",",        "set name", ")"};
      const std::string_view item = items[state - 1];
      // A scan error gets just the explanation here, without another count from syntax_error.
      if (kind == "e")
        klsay(" Expecting '%s' as part of a quantifier.", R"(\x)", item, " ", 0, 0, errmes);
      else
        syntax_error(start, ctx, " Expecting '%s' as part of a quantifier.", R"(\x)", item, " ",
                     0, 0, errmes);
      if (failed(errmes)) return peret("KLSGQ", errmes);
      return;
    }
    if (state == 4) {
      indexname = pad(tk, 255);
      indexlen = length;
      // With semantic checks off, indexno is left as the caller had it, while setno below becomes
      // 0.
      if (semchk) {
        klsmix(tk, start, indexno, indices, active, ctx, extra, errmes);
        if (failed(errmes)) return peret("KLSGQ", errmes);
      }
    } else if (state == 6) {
      setname = pad(tk, 255);
      setlen = length;
      setno = 0;
      if (semchk) {
        klsmst(tk, start, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM.span(), true, 0,
               active.nquant, active.qset, klsdec::rdlno, parser_message_unit(),
               klsdec::currentraveraz, setno, ctx, errmes);
        if (failed(errmes)) return peret("KLSGQ", errmes);
      }
    } else if (state == 7) {
      const bool colon = tk == ":";
      if (colon && !condok &&
          (igtype == "cs" || igtype == "vr" || igtype == "rd" || igtype == "wr" || igtype == "ds")) {
        // For an extra statement this clears the record word of pflgl, so the records below are
        // skipped, though condfollows is still set.
        semantic_error(start, ctx, " Conditionals not allowed here.", R"(\x)", " ", " ", 0, 0, errmes);
        if (failed(errmes)) return peret("KLSGQ", errmes);
      }
      if (semchk && pflgl[pflgl_record] != 0 &&
          (igtype == "fm" || igtype == "eq" || igtype == "rd" || igtype == "wr" ||
           igtype == "ud" || igtype == "ds")) {
        const std::int32_t tu = units1[units1_token];
        std::int32_t used = 0;
        // The records follow in the order ALL, index, set, each starting after the count left by
        // the one before: from count 10, and if each uses one cell, they go to 11, 12 and 13.
        klttk1(tu, tokens.mmrec, "MMREC", tokens.rec, tokens.count + 1, "op", 0, "ALL", used, errmes);
        tokens.count += used;
        if (!failed(errmes))
          klttk1(tu, tokens.mmrec, "MMREC", tokens.rec, tokens.count + 1, "in", indexno, " ", used,
                 errmes);
        if (!failed(errmes)) tokens.count += used;
        if (!failed(errmes))
          klttk1(tu, tokens.mmrec, "MMREC", tokens.rec, tokens.count + 1, "st", setno, " ", used,
                 errmes);
        if (!failed(errmes)) tokens.count += used;
        if (failed(errmes)) return peret("KLSGQ", errmes);
      }
      if (colon) condfollows = 1;
      return;
    }
  }
}
