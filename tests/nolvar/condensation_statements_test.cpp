// nolvar's formulas introduced during condensation as its Auxiliary files hold them: their
// statement numbers and kinds, blocks without kind records at the end of the formula phase in
// statement order, and the coded form of a sample written here from the model's definitions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "headerarray/finding.h"
#include "headerarray/ha_test_support.h"
#include "headerarray/matrix_reading.h"
#include "parser/token_reading.h"

using namespace hatest;

namespace {

std::string str_at(const std::vector<std::uint8_t>& r, std::size_t at, std::size_t n) {
  return std::string(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
}

std::vector<std::string> axt_strings(const std::string& header, std::int32_t len) {
  const std::int32_t u = open_unit(std::string(NOLVAR_AUX_DIR) + "/nolvar.axt", false);
  std::string e, dtype(2, ' '), ln;
  std::int32_t n1 = 0, n2 = 0, found = 0;
  fndarr(u, header, dtype, n1, n2, ln, found, e);
  EXPECT_EQ(found, 1) << header;
  std::vector<std::string> v(static_cast<std::size_t>(n1), std::string(static_cast<std::size_t>(len), ' '));
  getcvc(u, header, StrArrayOut{v, len}, n1, 1, n1, len, ln, e);
  EXPECT_EQ(e, "") << header;
  close_unit(u);
  return v;
}

// One item of the formula phase: a kind record ("fm 236"), or a block of token cells, decoded
// (operators by name, constants by text, index k as its name in the model, others as type and
// number).
struct Item {
  std::string kind;    // "fm", "rd", ...; empty for a block
  std::string tokens;  // a block's decoded cells
};

std::vector<Item> formula_phase() {
  const auto names = axt_strings("INNM", 12);
  const auto recs = records_of(file_bytes(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs"));
  std::vector<Item> out;
  std::size_t k = 0;
  while (k < recs.size() && !(recs[k].size() == 4 && str_at(recs[k], 0, 4) == "BCBC")) ++k;
  for (++k; k < recs.size(); ++k) {
    const auto& r = recs[k];
    if (r.size() == 4) break;  // the equations' marker
    if (r.size() == 10) {
      out.push_back({str_at(r, 4, 2) + " " + std::to_string(int_at(r, 6)), ""});
      continue;
    }
    // A formula's token cells: one record of four blanks, 1 (the records left), the count of
    // cells, and the cells from byte 16. Other records are the data of other statements.
    if (r.size() < 16 || int_at(r, 4) != 1) continue;
    const std::int32_t n = int_at(r, 8);
    if (n < 1 || r.size() != 16 + 4 * static_cast<std::size_t>(n)) continue;
    std::vector<std::string> cells;
    for (std::int32_t i = 0; i < n; ++i) cells.push_back(str_at(r, 16 + 4 * static_cast<std::size_t>(i), 4));
    std::int32_t pos = 1;
    std::string e, t;
    while (pos <= n && e.empty()) {
      std::string tp, tkcha(5, ' '), text(20, ' ');
      std::int32_t tkint = 0, off = 0, len = 0, next = 0;
      klnxpt2(0, n, cells, pos, n, next, tp, tkint, tkcha, off, text, len, e);
      const std::string w = tp == "op"   ? trim(tkcha)
                            : tp == "rc" ? trim(text)
                            : tp == "in" ? trim(names.at(static_cast<std::size_t>(tkint - 1)))
                                         : tp + std::to_string(tkint);
      t += (t.empty() ? "" : " ") + w;
      pos = next;
    }
    if (!e.empty() || t.rfind("BFM ", 0) != 0) continue;
    // The cells of the formula whose kind record comes just before, or a block of its own.
    const bool computed = !out.empty() && (out.back().kind.rfind("fm", 0) == 0 || out.back().kind.rfind("as", 0) == 0);
    if (!computed || !out.back().tokens.empty()) out.push_back({"", ""});
    out.back().tokens = t;
  }
  return out;
}

const std::vector<Item>& phase() {
  static const std::vector<Item> p = formula_phase();
  return p;
}

TEST(CondensationStatements, NumbersAndKinds) {
  // The odd statements 1509 to 1757 are formulas.
  const auto kinds = axt_strings("IGTP", 2);
  ASSERT_GE(kinds.size(), 1757u);
  for (std::size_t n = 1509; n <= 1757; n += 2) EXPECT_EQ(kinds[n - 1], "fm") << n;
  // Their 125 blocks close the formula phase, in statement order, with no kind record: each
  // writes the next coefficient, C00303 first.
  const auto& p = phase();
  ASSERT_GE(p.size(), 125u);
  for (std::size_t k = 0; k < 125; ++k) {
    const Item& it = p[p.size() - 125 + k];
    EXPECT_EQ(it.kind, "") << k;
    const std::string lhs = " rv" + std::to_string(303 + k) + " ";
    const auto at = it.tokens.find(":=");
    ASSERT_NE(at, std::string::npos) << k;
    EXPECT_NE(it.tokens.substr(0, at).find(lhs), std::string::npos) << k << ": " << it.tokens;
  }
  // Before them stands an ordinary formula, which writes none of C00303-C00427.
  const std::string& before = p[p.size() - 126].tokens;
  const std::string lhs = before.substr(0, before.find(":="));
  for (std::size_t c = 303; c <= 427; ++c) EXPECT_EQ(lhs.find(" rv" + std::to_string(c) + " "), std::string::npos) << before;
}

TEST(CondensationStatements, SampleFormulasCodedFromTheirDefinitions) {
  // Written from the model's definitions: "rvN" coefficient N, "stN" set N, an index by its
  // name; a recurring term stands in brackets where it is used; a mapped index (map 15 of set
  // 15, maps 5 and 7 of set 6) is coded as the index itself.
  const std::map<std::int32_t, std::string> want = {
      // -sum over TRAD_COMM of -(eg * VGAT): the negated sum of negated products.
      {303, "BFM ALL i st1 rv303 i := RN RSUM j st2 RN ( ( RN ( rv95 j i * 100 * rv94 j i ) R- ( 1 R- rv95 j i ) "
            "* 100 * rv92 j i ) * rv48 j i ) ESUM EALL EFM"},
      // 0.01 * EVSCALFACT times the ten tax sums, added left to right, negated.
      {309, "BFM ALL i st1 rv309 i := RN ( 0.01 * rv290 i * ( ( RSUM j st9 RN rv70 j i ESUM ) R+ ( RSUM k st7 "
            "RSUM l st6 RN rv68 l k i ESUM ESUM ) R+ ( RSUM k st7 RSUM j st2 RN ( rv55 j k i R+ rv56 j k i ) ESUM "
            "ESUM ) R+ ( RSUM k st7 RSUM j st2 RN ( rv53 j k i R+ rv54 j k i ) ESUM ESUM ) R+ ( RSUM j st2 RN ( "
            "rv60 j i R+ rv61 j i ) ESUM ) R+ ( RSUM j st2 RN ( rv58 j i R+ rv59 j i ) ESUM ) R+ ( RSUM j st2 RN ( "
            "rv65 j i R+ rv66 j i ) ESUM ) R+ ( RSUM j st2 RN ( rv63 j i R+ rv64 j i ) ESUM ) R+ ( RSUM k st1 RSUM "
            "j st2 RN rv72 j i k ESUM ESUM ) R+ ( RSUM k st1 RSUM j st2 RN rv74 j k i ESUM ESUM ) ) ) EALL EFM"},
      // C00311 written earlier in the group, plus the sum of ep * (IPTAX * C00076).
      {315, "BFM ALL i st1 rv315 i := rv311 i R+ ( RSUM j st2 ( RN ( rv129 j i * 100 * rv128 j i ) R- ( 1 R- "
            "rv129 j i ) * 100 * rv126 j i ) * ( rv60 j i * rv76 j ) ESUM ) EALL EFM"},
      // Over set 15, every commodity coefficient taken at map 15's position; mg first.
      {321, "BFM ALL i st1 ALL j st15 rv321 j i := ( rv76 j * rv93 j i R- rv76 j * rv95 j i * rv93 j i ) * rv13 j i "
            "R- rv93 j i * rv13 j i R- rv19 j i * rv127 j i R+ rv76 j * rv19 j i * rv127 j i R- rv76 j * rv19 j i * "
            "rv129 j i * rv127 j i R+ ( RSUM k st7 RN ( rv26 j k i * rv165 j k i ) ESUM ) EALL EALL EFM"},
      // 1 less mf, times IFTAX, summed and negated.
      {327, "BFM ALL i st1 ALL j st2 rv327 j i := RN RSUM k st7 ( 1 R- ( rv76 j * rv165 j k i R- rv76 j * rv167 j k "
            "i * rv165 j k i ) ) * rv55 j k i ESUM EALL EALL EFM"},
      // cf, which holds ef, in a nested sum.
      {328, "BFM ALL i st1 rv328 i := RN RSUM k st7 RSUM j st2 RN ( ( rv76 j * ( RN ( rv167 j k i * 100 * rv166 j k "
            "i ) R- ( 1 R- rv167 j k i ) * 100 * rv164 j k i ) R+ rv76 j * 100 * rv166 j k i ) * rv55 j k i ) ESUM "
            "ESUM EALL EFM"},
      // The completed sum of -ETAX less PTAX at maps 5 and 7, scaled and negated.
      {372, "BFM ALL s st1 ALL e st6 rv372 e s := RN ( 0.01 * rv290 s * ( ( RSUM j st7 RN rv68 e j s ESUM ) R- rv70 e "
            "s ) ) EALL EALL EFM"},
      // -VXMD and then XTAXD subtracted from the running sum, in turn.
      {374, "BFM ALL r st1 ALL i st2 rv374 i r := RN RSUM s st1 RN rv35 i r s R- rv72 i r s ESUM EALL EALL EFM"},
      // MSHRS times C00397, written by the group before.
      {407, "BFM ALL s st1 ALL i st2 rv407 i s := RSUM r st1 rv207 i r s * rv397 i r s ESUM EALL EALL EFM"},
      {427, "BFM ALL s st1 ALL i st2 ALL m st3 rv427 m i s := RN RSUM r st1 rv33 i r s * rv221 i r s * rv218 m i r s "
            "ESUM EALL EALL EALL EFM"},
  };
  const auto& p = phase();
  ASSERT_GE(p.size(), 125u);
  for (const auto& [coef, text] : want)
    EXPECT_EQ(p[p.size() - 125 + static_cast<std::size_t>(coef - 303)].tokens, text) << coef;
}

}  // namespace
