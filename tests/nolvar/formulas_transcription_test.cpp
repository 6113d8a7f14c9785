// nolvar's formulas of the second and third groups as its Auxiliary Statement file holds them:
// the statement numbers and kinds in model order, and the coded form of a sample of formulas
// (loop order, subset-map chains, addition order, nested sums, conditions and divisions)
// against a transcription written here from the model's own definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "formulas_support.h"

using namespace nolvar_formulas;

namespace {

TEST(FormulasTranscription, StatementNumbersOfTheSecondAndThirdGroups) {
  // Model order from statement 236 to 379: the formulas of the two groups, the one READ before
  // REGINV, the sets 20-24 with maps 19-23 and the two READs between them, as numbered in the
  // model's ordered statement list. 318 (CO2TB) and 376 (the copy to M(23, 1)) are not yet in
  // the description.
  const std::vector<std::string> want = {
      "fm 236", "fm 237", "fm 239", "fm 240", "fm 242", "fm 244", "fm 245", "fm 246", "fm 247",
      "fm 249", "fm 251", "fm 253", "fm 255", "fm 257", "fm 259", "fm 261", "fm 263", "fm 265",
      "fm 267", "fm 269", "fm 271", "fm 273", "fm 275", "fm 277", "fm 279", "fm 281", "fm 283",
      "fm 285", "fm 287", "fm 289", "fm 291", "fm 293", "fm 295", "fm 297", "fm 299", "fm 301",
      "fm 303", "rd 304", "fm 307", "fm 309", "fm 311", "fm 314", "fm 316", "st 319", "st 320",
      "st 321", "ss 322", "ss 323", "ss 324", "rd 325", "rd 326", "fm 340", "fm 344", "fm 348",
      "fm 353", "fm 357", "fm 361", "fm 366", "st 367", "ss 368", "fm 372", "fm 373", "st 374",
      "ss 375", "fm 378", "fm 379"};
  std::vector<std::string> got;
  std::int32_t reads_before = 0;
  for (const Statement& s : nolvar_statements()) {
    if (s.number > 379) break;
    if (s.number >= 236) got.push_back(s.kind + " " + std::to_string(s.number));
    else reads_before = s.kind == "rd" ? reads_before + 1 : 0;
  }
  EXPECT_EQ(got, want);
  // After the last set statement of the first group (BLOC): the mapping REGTOBLOC and the
  // group's three closing reads, then the 32 statements the library carries out at the head of
  // the second group.
  EXPECT_EQ(reads_before, 4 + 32);
}

TEST(FormulasTranscription, TheSetFormulaOfTheFirstGroup) {
  // Statement 40 makes ENDWS_COMM (set 10) from the elements of set 6 at which the integer
  // coefficient 7 is positive; the set statement of set 10 and its subset statement follow.
  const auto& all = nolvar_statements();
  const auto at = std::find_if(all.begin(), all.end(), [](const Statement& s) { return s.number == 40; });
  ASSERT_NE(at, all.end());
  EXPECT_EQ(at->kind, "fm");
  EXPECT_EQ(at->tokens, "BFM ALL in2 st6 rv7 in2 GT 0 EALL EFM");
  ASSERT_LT(at + 2, all.end());
  EXPECT_EQ((at + 1)->kind, "st");
  EXPECT_EQ((at + 2)->kind, "ss");
}

// The coded form: ALL, index and set per quantifier, outermost first; "rvN" coefficient N, "stN"
// set N, "elK stN" fixed element K of set N. Index names are written here as in the model (r, s,
// i, j) and numbered as the file numbers them, model-wide in order of first use. A subset index's
// map chain is not in the coded form: the tables derive it from the argument's set.
std::string coded(const std::string& text) {
  static const std::map<std::string, std::string> number = {{"j", "in1"}, {"e", "in2"}, {"r", "in3"}, {"i", "in4"}, {"s", "in5"}};
  std::string out, word;
  auto flush = [&] {
    if (word.empty()) return;
    const auto it = number.find(word);
    out += (out.empty() ? "" : " ") + (it == number.end() ? word : it->second);
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') flush();
    else word += c;
  }
  flush();
  return out;
}

TEST(FormulasTranscription, SampleFormulasCodedFromTheirDefinitions) {
  const std::map<std::int32_t, std::string> want = {
      // VFAD(M(5, i), j, r) = EVFA(i, j, r): r outermost, i innermost.
      {236, "BFM ALL r st1 ALL j st7 ALL i st6 rv44 i j r := rv23 i j r EALL EALL EALL EFM"},
      // VOA(M(7, M(5, i)), r) = EVOA(i, r).
      {239, "BFM ALL r st1 ALL i st6 rv45 i r := rv22 i r EALL EALL EFM"},
      // VDM = VDPM + VDGM, then the sum over set 7 of VDFM.
      {242, "BFM ALL r st1 ALL i st2 rv46 i r := rv18 i r R+ rv12 i r R+ RSUM j st7 rv30 i j r ESUM EALL EALL EFM"},
      // VOM at the set-3 positions: the sum over s, then VDM, then VST.
      {245, "BFM ALL r st1 ALL i st3 rv47 i r := RSUM s st1 rv35 i r s ESUM R+ rv46 i r R+ rv36 i r EALL EALL EFM"},
      // TIU: nested sums, DFTAX then IFTAX in each term.
      {267, "BFM ALL r st1 rv57 r := RSUM j st7 RSUM i st2 rv53 i j r R+ rv55 i j r ESUM ESUM EALL EFM"},
      // TIM(s): the sums over the second index of MTAX.
      {303, "BFM ALL s st1 rv75 s := RSUM r st1 RSUM i st2 rv74 i r s ESUM ESUM EALL EFM"},
      // CO2(r, i): r outside i; the sum of C00038, then of C00037, then the four terms in order.
      {314, "BFM ALL r st1 ALL i st2 rv81 r i := RSUM j st7 rv38 i j r ESUM R+ RSUM j st7 rv37 i j r ESUM "
            "R+ rv39 i r R+ rv40 i r R+ rv41 i r R+ rv42 i r EALL EALL EFM"},
      // GMSHR = VIGA / VGAT.
      {361, "BFM ALL r st1 ALL i st2 rv95 i r := rv13 i r / rv48 i r EALL EALL EFM"},
      // The count of set 23.
      {372, "BFM rv96 := RSUM i st23 1 ESUM EFM"},
      // The default share where the total VGAE(1, r) is exactly zero.
      {378, "BFM ALL r st1 ALL i st23 BCOND rv86 el1 st21 r EQ 0 ECOND rv97 i r := 1 / rv96 EALL EALL EFM"},
      // The share where the total is positive.
      {379, "BFM ALL r st1 ALL i st23 BCOND rv86 el1 st21 r GT 0 ECOND rv97 i r := rv84 i r / rv86 el1 st21 r "
            "EALL EALL EFM"},
  };
  std::map<std::int32_t, std::string> got;
  for (const Statement& s : nolvar_statements())
    if (want.count(s.number)) got[s.number] = s.tokens;
  for (const auto& [number, text] : want) EXPECT_EQ(got[number], coded(text)) << number;
}

}  // namespace
