// nolvar's groups 4 to 8 as its Auxiliary Statement file holds them: the statements in model
// order (formulas by number, the library's reads, sets and subsets by kind and map), where the
// library statements of groups 4 and 5 are numbered, and the coded form of a sample of formulas
// of every family against a transcription written here from their definitions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "statement_list.h"

using namespace nolvar_axs;

namespace {

// A statement as the tests write it: "fm 380" for a formula, "rd" and "st" for a read and a set
// statement, "ss mK sA sB" for subset map K of set A in set B.
std::string seen(const Statement& s) {
  if (s.kind == "fm") return "fm " + std::to_string(s.number);
  if (s.kind == "ss") return "ss " + s.tokens;
  return s.kind;
}

std::vector<const Statement*> between(std::int32_t first, std::int32_t last) {
  std::vector<const Statement*> out;
  for (const Statement& s : nolvar_statements())
    if (s.number >= first && s.number <= last) out.push_back(&s);
  return out;
}

TEST(FormulasGroupsFourToEight, StatementsInModelOrder) {
  // Each block of a member set: the read of its coefficient, its set statement, its map, the
  // size, total, composite and shares. Sets 2, 8, 22, 39 and 50 are the supersets the formulas
  // reach; map 24 leads into PROD_COMM (set 7), where the bundle demands read their elasticities
  // at its first element; the supersets of maps 32, 34, 36, 39, 49-51, 54, 55, 64 and 65, which
  // nothing uses, are the description's.
  const std::vector<std::string> want = {
      // group 4
      "fm 380", "fm 381", "fm 383", "fm 384", "rd", "st", "ss m24 s25 s7", "st", "ss m25 s26 s22", "fm 395",
      "fm 396", "st", "ss m26 s27 s22", "fm 399", "fm 401", "fm 402", "fm 403", "fm 404", "fm 406", "fm 407",
      "rd", "st", "ss m27 s28 s22", "fm 416", "fm 417", "st", "ss m28 s29 s22", "fm 420", "fm 422", "fm 423",
      "fm 424", "fm 425", "fm 427", "fm 428", "rd", "st", "ss m29 s30 s22", "fm 437", "fm 438", "st",
      "ss m30 s31 s22", "fm 441", "fm 443", "fm 444", "rd", "st", "ss m31 s32 s22", "fm 452", "st",
      "ss m32 s33 s22",
      // group 5
      "fm 455", "fm 457", "fm 459", "fm 460", "rd", "st", "ss m33 s34 s2", "ss m34 s34 s22", "fm 468", "st",
      "ss m35 s35 s22", "fm 471", "fm 473", "fm 475", "fm 476", "rd", "st", "ss m36 s36 s22", "rd", "st", "st",
      "st", "ss m37 s2 s39", "ss m38 s37 s39", "ss m39 s38 s39", "rd", "rd", "fm 509", "fm 516", "fm 520",
      "fm 527", "fm 531", "fm 536", "fm 540", "st", "ss m40 s40 s39", "fm 546", "fm 547", "ss m41 s24 s39",
      "fm 549", "fm 551", "fm 552", "fm 553", "fm 554", "fm 556", "fm 557", "rd", "st", "ss m42 s41 s39",
      "fm 566",
      // group 6
      "fm 567", "ss m43 s27 s39", "fm 569", "fm 571", "fm 572", "fm 573", "fm 574", "fm 576", "fm 577", "rd",
      "st", "ss m44 s42 s39", "fm 586", "fm 587", "ss m45 s29 s39", "fm 589", "fm 591", "fm 592", "fm 593",
      "fm 594", "fm 596", "fm 597", "rd", "st", "ss m46 s43 s39", "fm 605", "ss m47 s31 s39", "fm 607",
      "fm 609", "fm 611", "fm 612", "rd", "st", "ss m48 s44 s39", "fm 620", "fm 621", "fm 623", "fm 625",
      "fm 626", "rd", "st", "ss m49 s45 s39", "st", "st", "ss m50 s46 s39", "ss m51 s45 s47", "ss m52 s47 s39",
      "rd", "rd", "fm 643",
      // group 7
      "fm 644", "fm 646", "fm 648", "fm 649", "fm 651", "fm 653", "fm 654", "fm 659", "st", "st", "st",
      "ss m53 s8 s50", "ss m54 s48 s50", "ss m55 s49 s50", "rd", "rd", "fm 684", "fm 692", "fm 696", "fm 701",
      "fm 705", "fm 711", "fm 715", "st", "ss m56 s51 s50", "fm 727", "st", "ss m57 s52 s50", "fm 730",
      "fm 732", "fm 734", "fm 735", "rd", "st", "ss m58 s53 s50", "fm 742", "st", "ss m59 s54 s50", "fm 745",
      "fm 747", "fm 749", "fm 750", "rd", "st", "ss m60 s55 s50", "fm 758", "fm 759", "ss m61 s33 s50",
      "fm 761", "fm 763",
      // group 8
      "fm 764", "rd", "st", "ss m62 s56 s50", "fm 771", "st", "ss m63 s57 s50", "fm 774", "fm 776", "fm 778",
      "fm 779", "rd", "st", "st", "ss m64 s13 s50", "ss m65 s58 s50", "ss m66 s59 s50", "fm 789", "st",
      "ss m67 s60 s50", "fm 792", "fm 794", "fm 796", "fm 797", "rd", "st", "ss m68 s61 s50", "fm 805",
      "fm 806", "ss m69 s24 s50", "fm 808", "fm 810", "fm 811", "fm 812", "fm 813", "fm 815", "fm 816", "rd",
      "st", "ss m70 s62 s50", "fm 825", "fm 826", "ss m71 s27 s50", "fm 828", "fm 830", "fm 831", "fm 832",
      "fm 833", "fm 835", "fm 836"};
  std::vector<std::string> got;
  for (const Statement* s : between(380, 836)) got.push_back(seen(*s));
  EXPECT_EQ(got, want);
}

TEST(FormulasGroupsFourToEight, LibraryStatementsOfGroupsFourAndFiveKeepTheirNumbers) {
  // Every read, set and subset statement of groups 4 and 5 lies in one of the stretches of
  // statement numbers the library works in, between the formulas around it.
  const std::vector<std::pair<std::int32_t, std::int32_t>> stretches = {
      {385, 394}, {397, 398}, {408, 415}, {418, 419}, {429, 436}, {439, 440}, {445, 451}, {453, 454},
      {461, 467}, {469, 470}, {477, 508}, {541, 545}, {548, 548}, {558, 565}};
  std::int32_t library = 0;
  for (const Statement* s : between(380, 566)) {
    if (s->kind == "fm") continue;
    ++library;
    bool inside = false;
    for (const auto& [first, last] : stretches) inside = inside || (s->number >= first && s->number <= last);
    EXPECT_TRUE(inside) << s->kind << " " << s->number;
  }
  // Group 4: four reads, nine sets, nine subsets; group 5: six reads, eight sets, ten subsets.
  EXPECT_EQ(library, 4 + 9 + 9 + 6 + 8 + 10);
}

TEST(FormulasGroupsFourToEight, SampleFormulasCodedFromTheirDefinitions) {
  const std::map<std::int32_t, std::string> want = {
      // Nest total: VGGE(M(23, 1), r) = sum over j of VGG(M(22, j), r); the composite is element 1
      // of set 24, placed in set 22 through map 23.
      {380, "BFM ALL r st1 rv90 el1 st24 r := RSUM j st23 rv89 j r ESUM EALL EFM"},
      // Count of set 26.
      {395, "BFM rv100 := RSUM i st26 1 ESUM EFM"},
      // Default share where VGAE(2, r) is zero, and the share where it is positive.
      {401, "BFM ALL r st1 ALL i st26 BCOND rv86 el2 st21 r EQ 0 ECOND rv101 i r := 1 / rv100 EALL EALL EFM"},
      {402, "BFM ALL r st1 ALL i st26 BCOND rv86 el2 st21 r GT 0 ECOND rv101 i r := rv84 i r / rv86 el2 st21 r "
            "EALL EALL EFM"},
      // VGAS(2, r): the members of set 34 reach set 22 through set 2.
      {468, "BFM ALL r st1 rv85 el2 st20 r := RSUM j st34 rv84 j r ESUM EALL EFM"},
      // VGP at M(37, M(16, M(18, k))) from VGPD and VGPM at M(18, k), in that order.
      {509, "BFM ALL r st1 ALL k st18 rv123 k r := rv121 k r R+ rv122 k r EALL EALL EFM"},
      // PMSHR: the region's index is named s.
      {536, "BFM ALL s st1 ALL i st2 rv129 i s := rv19 i s / rv50 i s EALL EALL EFM"},
      // VPAS at element 1 of set 37, its own set.
      {620, "BFM ALL r st1 rv119 el1 st37 r := RSUM j st44 rv118 j r ESUM EALL EFM"},
      // PSHUP: the member over the sum of VPA over set 47.
      {643, "BFM ALL r st1 ALL i st47 rv150 i r := rv118 i r / RSUM k st47 rv118 k r ESUM EALL EALL EFM"},
      // APE's diagonal: 2 ALPHA, less the weighted sum, less ALPHA over PSHUP.
      {649, "BFM ALL r st1 ALL i st47 rv152 i i r := 2 * rv151 i r R- RSUM m st47 rv150 m r * rv151 m r ESUM "
            "R- rv151 i r / rv150 i r EALL EALL EFM"},
      // EY: the reciprocal of the first sum times the second sum and the own term, then ALPHA, less
      // the third sum.
      {651, "BFM ALL r st1 ALL i st47 rv153 i r := ( 1.0 / RSUM m st47 rv150 m r * rv148 m r ESUM ) * "
            "( RSUM m st47 rv150 m r * rv148 m r * rv151 m r ESUM R+ ( 1.0 R- rv151 i r ) * rv148 i r ) "
            "R+ rv151 i r R- RSUM m st47 rv150 m r * rv151 m r ESUM EALL EALL EFM"},
      // VGF at M(53, M(6, M(16, M(18, c)))): loops r, a, c.
      {684, "BFM ALL r st1 ALL a st7 ALL c st18 rv161 c a r := rv159 c a r R+ rv160 c a r EALL EALL EALL EFM"},
      // A ratio under the zero-divide default: SHVDFANC = VDFANC / VDFA, loops r, j, i.
      {692, "BFM ALL r st1 ALL j st7 ALL i st2 rv163 i j r := rv25 i j r / rv24 i j r EALL EALL EALL EFM"},
      // FMSHR over the element of VFAD at M(6, i), the region named s.
      {711, "BFM ALL s st1 ALL j st7 ALL i st2 rv167 i j s := rv26 i j s / rv44 i j s EALL EALL EALL EFM"},
      // The VAEN composite, element 1 of set 60 placed in set 50, from element 1 of VFAS.
      {792, "BFM ALL r st1 ALL j st7 rv156 el1 st60 j r := rv157 el1 st48 j r EALL EALL EFM"},
      // An equal share over three loops: FSHEPP where VGFE(4, j, r) is zero.
      {835, "BFM ALL r st1 ALL j st7 ALL i st62 BCOND rv162 el4 st49 j r EQ 0 ECOND rv189 i j r := 1 / rv187 "
            "EALL EALL EALL EFM"},
  };
  std::map<std::int32_t, std::string> got;
  for (const Statement& s : nolvar_statements())
    if (want.count(s.number)) got[s.number] = s.tokens;
  for (const auto& [number, text] : want) EXPECT_EQ(got[number], coded(text)) << number;
}

}  // namespace
