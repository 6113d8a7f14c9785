/*
 * Decodes records made of 4-character cells into tokens. The first character of a cell is a code
 * that selects the token type, and the rest holds digits or text that may run on into further
 * cells. klnxpt2 reads one token through klnxti or klnxtc and returns the position after it;
 * klnxt4 builds on it to collect an operator's index and set or an operand's arguments. klnxpt and
 * klnxt3 do the same with integer operators renamed to their real forms, and kltoix walks a range
 * of cells to mark the numbers it meets.
 */
#include "parser/token_reading.h"

#include <array>

#include "messages/messages.h"
#include "parser/token_records.h"
#include "utilities/fixed_text.h"

namespace {

// Parallel to kTktpi: the code at index k has its type at 2k and 2k + 1. 'E' is at index 4, so its
// type is characters 8 and 9, "el". Both strings must be extended together.
constexpr std::string_view kNxti = "IJijESVACFedmn";
constexpr std::string_view kTktpi = "inini*i*elstvvarrvlnexdfmpmp";
// Codes whose cells hold text, paired with kTktpc in the same way. 'O' and 'X' both give "op";
// they differ in how klnxpt2 obtains the operator name.
constexpr std::string_view kNxtc = "OXRfHLp";
constexpr std::string_view kTktpc = "opoprcfnhdlg$p";
// A cell has room for three letters after its code, so longer operator names are stored cut. The
// form at offset 3i belongs to kLongNames[i]: "MIN" at offset 54 is entry 18, "MINS".
constexpr std::string_view kCutForms =
    "RSUVSUESUEALBREEREBWREWRBDIEDIBFAEFABCOECORPREPRMAXEMAMINEMIISUIPRIMAIMIBIC";
constexpr std::array<std::string_view, 25> kLongNames = {
    "RSUM", "VSUM", "ESUM", "EALL", "BREAD", "EREAD", "BWRIT", "EWRIT", "BDISP",
    "EDISP", "BFARG", "EFARG", "BCOND", "ECOND", "RPROD", "EPROD", "MAXS", "EMAXS",
    "MINS", "EMINS", "ISUM", "IPROD", "IMAXS", "IMINS", "BICE"};

// The cell at pos, 4 characters.
void cell_at(std::int32_t iunit, std::span<const std::string> rec, std::int32_t pos,
             std::string& cell, std::string& errmes) {
  if (iunit == 0) {
    // A record in memory ends with its array: a position beyond it is never read.
    if (pos < 1 || static_cast<std::size_t>(pos) > rec.size())
      return raise_internal("KLNXPT2", "E-Position beyond the record", errmes);
    // Padding to 4 lets the callers index the four characters without testing the length.
    cell = pad(rec[static_cast<std::size_t>(pos - 1)], 4);
    return;
  }
  cell.assign(4, ' ');
  klgtrc(iunit, pos, cell, errmes);
}

// A fixed-width decimal field in which blanks are ignored.
std::int32_t read_int(std::string_view field) {
  std::string digits;
  for (char c : field)
    if (c != ' ') digits += c;
  // A blank field or a lone sign counts as 0; std::stol would throw on it. Other fields must start
  // with a number for the same reason.
  if (digits.empty() || digits == "-" || digits == "+") return 0;
  return static_cast<std::int32_t>(std::stol(digits));
}

// Gives integer operators the names of their real counterparts for callers that do not tell them
// apart. The length of tkcha is kept, and tokens other than operators are left alone.
void real_form(std::string& tktpe, std::string& tkcha) {
  if (tktpe != "op") return;
  const std::string t = trim(tkcha);
  const std::size_t len = tkcha.size();
  if (t == "ISUM") tkcha = pad("RSUM", len);
  else if (t == "IPROD") tkcha = pad("RPROD", len);
  else if (t == "IMAXS") tkcha = pad("MAXS", len);
  else if (t == "IMINS") tkcha = pad("MINS", len);
  else if (t == "BICE") tkcha = pad("BCE", len);
}

}  // namespace

void klnxti(std::int32_t iunit, std::int32_t /*dim*/, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::string_view curcon,
            std::int32_t& tkint, std::int32_t& cells, std::string& errmes) {
  constexpr std::string_view me = "KLNXTI";
  const std::string cur = pad(curcon, 4);
  if (maxpos < stpos) {
    std::string ignored;
    // One line: the cell in double quotes, its trailing blanks kept.
    ovto2(R"(KLNXTI. STPOS=%i, MAXPOS=%i, CURCON=)", R"("%s")", cur, " ", stpos, maxpos, ignored);
    return raise_internal(me, "E-MAXPOS too small", errmes);
  }
  // A star in the last place means the number goes on in the next cell: two digits from this cell
  // and four from the next, so "I12*" and "3456" give 123456. Without the star three characters
  // are read, "I 42" giving 42.
  if (cur[3] == '*') {
    std::string next;
    cell_at(iunit, rec, stpos + 1, next, errmes);
    if (failed(errmes)) return peret(me, errmes);
    tkint = read_int(cur.substr(1, 2) + next);
    cells = 2;
  } else {
    tkint = read_int(cur.substr(1, 3));
    cells = 1;
  }
}

// Joins the text of a cell and of the cells after it that begin with '*', three characters from
// each. length is therefore a multiple of 3 and includes trailing blanks.
void klnxtc(std::int32_t iunit, std::int32_t /*dim*/, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::string_view curcon, std::string& text,
            std::int32_t& length, std::int32_t& cells, std::string& errmes) {
  constexpr std::string_view me = "KLNXTC";
  if (maxpos < stpos) return raise_internal(me, "E-MAXPOS too small", errmes);
  // The size text arrives with is the room available, so the caller has to size it beforehand; an
  // empty string has no room at all.
  const auto buflen = static_cast<std::int32_t>(text.size());
  text.assign(static_cast<std::size_t>(buflen), ' ');
  length = 0;
  cells = 1;
  std::string cur = pad(curcon, 4);
  for (;;) {
    for (std::int32_t k = 0; k < 3; ++k)
      if (length + k < buflen) text[static_cast<std::size_t>(length + k)] = cur[static_cast<std::size_t>(1 + k)];
    length += 3;
    // The last cell of the range ends the text even if a continuation cell lies beyond it.
    if (stpos + cells > maxpos) break;
    std::string next;
    cell_at(iunit, {rec}, stpos + cells, next, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // This cell belongs to the next token. It has been looked at but not counted in cells, so the
    // caller's next position points to it.
    if (next[0] != '*') break;
    if (length >= buflen) return raise_internal(me, "E-No room for continuation", errmes);
    cells += 1;
    cur = next;
  }
  // Characters that did not fit were skipped above but still counted. With room for 10, three
  // cells give 9 and pass, while four give 12 and end here.
  if (length > buflen) return raise_internal(me, "E-CHAR not long enough", errmes);
}

// Reads the token at stpos without changing operator names. Number tokens fill tkint, text tokens
// fill text and set tkint to 0, and nextpos is stpos plus the cells consumed, including those of
// an offset.
void klnxpt2(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
             std::int32_t stpos, std::int32_t maxpos, std::int32_t& nextpos, std::string& tktpe,
             std::int32_t& tkint, std::string& tkcha, std::int32_t& offset, std::string& text,
             std::int32_t& length, std::string& errmes) {
  constexpr std::string_view me = "KLNXPT2";
  std::string cell;
  cell_at(iunit, rec, stpos, cell, errmes);
  if (failed(errmes)) return peret(me, errmes);
  const char code = cell[0];
  // The result keeps the width the caller gave tkcha, or 5 for an empty string, enough for the
  // longest entry of kLongNames.
  const std::size_t tcha = tkcha.empty() ? 5 : tkcha.size();
  std::int32_t cells = 0;
  offset = 0;
  if (const std::size_t k = kNxti.find(code); k != std::string_view::npos) {
    tktpe = std::string(kTktpi.substr(2 * k, 2));
    klnxti(iunit, dim, rec, stpos, maxpos, cell, tkint, cells, errmes);
    if (failed(errmes)) return peret(me, errmes);
    tkcha.assign(tcha, ' ');
    length = 1;
    // These three codes are followed by a cell with code 'o'. "J  3" and "o -1" give tkint 3 and
    // offset -1, and use two cells.
    if (code == 'J' || code == 'j' || code == 'n') {
      std::string ocell;
      // Tested here so that a record in memory ending too early is reported as a missing offset
      // and not as a position error from cell_at.
      if (iunit == 0 && stpos + cells > static_cast<std::int32_t>(rec.size()))
        return raise_internal(me, "E-Expected offset", errmes);
      cell_at(iunit, rec, stpos + cells, ocell, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (ocell[0] != 'o') return raise_internal(me, "E-Expected offset", errmes);
      std::int32_t ocells = 0;
      klnxti(iunit, dim, rec, stpos + cells, maxpos, ocell, offset, ocells, errmes);
      if (failed(errmes)) return peret(me, errmes);
      cells += ocells;
    }
  } else if (const std::size_t c = kNxtc.find(code); c != std::string_view::npos) {
    tktpe = std::string(kTktpc.substr(2 * c, 2));
    klnxtc(iunit, dim, rec, stpos, maxpos, cell, text, length, cells, errmes);
    if (failed(errmes)) return peret(me, errmes);
    tkint = 0;
  } else {
    return raise_internal(me, "E-Unexpected next token: \"" + cell + "\"", errmes);
  }
  nextpos = stpos + cells;
  if (tktpe == "op") {
    tkcha = pad(cell.substr(1, 3), tcha);
    if (code == 'X') {
      // A match must start on a multiple of 3. "SUV" occurs at offset 1, across two forms, and is
      // refused.
      const std::size_t at = kCutForms.find(cell.substr(1, 3));
      if (at == std::string_view::npos || at % 3 != 0)
        return raise_internal(me, "E-Unexpected operator:" + cell.substr(1, 3), errmes);
      tkcha = pad(kLongNames[at / 3], tcha);
    }
  }
}

void klnxpt(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::int32_t& nextpos, std::string& tktpe,
            std::int32_t& tkint, std::string& tkcha, std::int32_t& offset, std::string& text,
            std::int32_t& length, std::string& errmes) {
  klnxpt2(iunit, dim, rec, stpos, maxpos, nextpos, tktpe, tkint, tkcha, offset, text, length,
          errmes);
  if (failed(errmes)) return peret("KLNXPT", errmes);
  // Here ISUM becomes RSUM and so on; a caller that needs the difference has to use klnxpt2.
  real_form(tktpe, tkcha);
}

// Reads a token together with what belongs to it. The caller name selects the rules: "kaltor"
// wants elements from sets marked 'f' and accepts a lone index pointer, while "kgdv" wants sets
// marked 'k' and refuses the pointer.
void klnxt4(std::string_view caller, std::int32_t iunit, std::int32_t dim,
            std::span<const std::string> rec, std::int32_t stpos, std::int32_t maxpos,
            std::int32_t& nextpos, std::string& tktpe, std::int32_t& tkint, std::string& tkcha,
            TokenOperand& opnd, std::string& text, std::int32_t& length,
            const TokenTables& tables, std::string& errmes) {
  constexpr std::string_view me = "KLNXT4";
  const bool kaltor = caller == "kaltor";
  if (!kaltor && caller != "kgdv")
    return raise_internal(me, "E-unexpected caller: " + std::string(caller), errmes);
  std::int32_t offset = 0;
  klnxpt2(iunit, dim, rec, stpos, maxpos, nextpos, tktpe, tkint, tkcha, offset, text, length,
          errmes);
  if (failed(errmes)) return peret(me, errmes);
  // A lone index, element or mapping is an index expression: it is read again as its argument.
  if (tktpe == "in" || tktpe == "el" || tktpe == "mp") {
    tktpe = "ie";
    // Going back to the start lets the argument loop below read the token again, with its offset
    // and any mappings in front of it.
    nextpos = stpos;
  }
  // x2 needs at least 3 characters, because a single text cell already yields 3 and klnxtc would
  // report a shorter buffer as too small.
  std::string t2, c2(5, ' '), x2(text.size() < 3 ? 3 : text.size(), ' ');
  std::int32_t i2 = 0, o2 = 0, l2 = 0, n2 = 0;
  auto next_token = [&](std::int32_t at) {
    klnxpt2(iunit, dim, rec, at, maxpos, n2, t2, i2, c2, o2, x2, l2, errmes);
  };
  if (tktpe == "op") {
    const std::string op = trim(tkcha);
    static constexpr std::array<std::string_view, 10> kSumLike = {
        "ALL", "VSUM", "RSUM", "RPROD", "MAXS", "MINS", "ISUM", "IPROD", "IMAXS", "IMINS"};
    bool sumlike = false;
    for (auto s : kSumLike) sumlike = sumlike || op == s;
    if (sumlike) {
      next_token(nextpos);
      if (failed(errmes)) return peret(me, errmes);
      if (t2 == "in") opnd.index = i2;
      else if (t2 == "i*") opnd.index = -i2;
      else return raise_internal(me, "E-Index expected", errmes);
      nextpos = n2;
      next_token(nextpos);
      if (failed(errmes)) return peret(me, errmes);
      if (t2 != "st") return raise_internal(me, "E-Set expected", errmes);
      opnd.set = i2;
      nextpos = n2;
    }
    if (sumlike || op == "BCE" || op == "BICE") {
      opnd.cond = 0;
      // Looks ahead for a condition without moving nextpos, so BCOND is still the next token the
      // caller reads. An operator that ends the range is not looked beyond.
      if (nextpos <= maxpos) {
        next_token(nextpos);
        if (failed(errmes)) return peret(me, errmes);
        if (t2 == "op" && trim(c2) == "BCOND") opnd.cond = 1;
      }
    }
    return;
  }
  std::int32_t nargs = 0;
  const auto beyond = [&](std::span<const std::int32_t> table) {
    return tkint < 1 || static_cast<std::size_t>(tkint) > table.size();
  };
  // For "rv" only numbers from 1 up are checked against the table, since a smaller one has a
  // meaning of its own below. For "vv" anything below 1 is out of range.
  if ((tktpe == "rv" && tkint >= 1 && beyond(tables.csnind)) || (tktpe == "vv" && beyond(tables.vcnind)))
    return raise_internal(me, "E-TKINT out of range", errmes);
  if (tktpe == "rv") {
    // A number below 1 carries the argument count itself: -2 stands for two arguments, while 7
    // takes the count from entry 7 of csnind.
    nargs = tkint < 1 ? -tkint : tables.csnind[static_cast<std::size_t>(tkint - 1)];
  } else if (tktpe == "vv") {
    nargs = tables.vcnind[static_cast<std::size_t>(tkint - 1)];
  } else if (tktpe == "$p" || tktpe == "ie") {
    nargs = 1;
  } else if (tktpe == "i*") {
    if (kaltor) return;
    return raise_internal(me, "E-Index pointers not expected here", errmes);
  } else {
    return;
  }
  opnd.nargs = nargs;
  const auto n = static_cast<std::size_t>(nargs);
  opnd.ieint.assign(n, 0);
  opnd.offsets.assign(n, 0);
  opnd.elstn.assign(n, 0);
  opnd.mapsper.assign(n, 0);
  opnd.nmaps = 0;
  opnd.mapnums.clear();
  opnd.mapoffs.clear();
  // The kinds are filled only when the caller passes a string that is not empty; it is lengthened
  // if needed but not shortened.
  const bool kinds = !opnd.kinds.empty();
  if (kinds && opnd.kinds.size() < n) opnd.kinds.resize(n, ' ');
  for (std::size_t a = 0; a < n; ++a) {
    // An argument is any number of mappings followed by an index, a pointer or an element. The
    // mappings of all arguments go into one list and mapsper divides it: counts 2 and 1 mean that
    // the third mapping belongs to the second argument.
    for (;;) {
      next_token(nextpos);
      if (failed(errmes)) return peret(me, errmes);
      nextpos = n2;
      if (t2 != "mp") break;
      opnd.nmaps += 1;
      incpar(opnd.nmaps, opnd.mapcap, opnd.mapcapname, errmes);
      if (failed(errmes)) return peret(me, errmes);
      opnd.mapsper[a] += 1;
      opnd.mapnums.push_back(i2);
      opnd.mapoffs.push_back(o2);
    }
    opnd.ieint[a] = i2;
    opnd.offsets[a] = o2;
    char kind = ' ';
    if (t2 == "in") {
      kind = 'i';
    } else if (t2 == "i*") {
      kind = '*';
    } else if (t2 == "el") {
      kind = 'e';
      // Kept aside because reading the set that follows overwrites i2.
      const std::int32_t elt = i2;
      next_token(nextpos);
      if (failed(errmes)) return peret(me, errmes);
      if (t2 != "st") return raise_internal(me, "E-Expect set following element", errmes);
      nextpos = n2;
      const std::int32_t k = i2;
      opnd.elstn[a] = k;
      const auto indrec = static_cast<std::int32_t>(a + 1);
      std::string ignored;
      // This test has to precede the lookups below, which use k - 1 as an index.
      if (k < 1 || k > tables.numst) {
        ovto2i(R"(\n ELSTN(%i)=%i is out of range.)", R"(\x)", indrec, k, ignored);
        return raise_internal(me, "E-ELSTN out of range", errmes);
      }
      const char want = kaltor ? 'f' : 'k';
      // A set beyond the end of stelst reads as blank, which matches neither wanted mark and so is
      // refused.
      const char have = static_cast<std::size_t>(k) <= tables.stelst.size()
                            ? tables.stelst[static_cast<std::size_t>(k - 1)]
                            : ' ';
      const std::string setname = trim(tables.stnm[static_cast<std::size_t>(k - 1)]);
      if (have != want) {
        ovto1(R"(tkint1=%i, stelst(tkint1)=%t)", std::string(1, have), k, ignored);
        if (kaltor) {
          ovto1(R"(\n Set '%t' does not have fixed elements.)", setname, 0, ignored);
          return raise_internal(me, "E-STELST not fixed", errmes);
        }
        ovto1(R"(\n Set '%t' does not have known elements.)", setname, 0, ignored);
        return raise_internal(me, "E-STELST not known", errmes);
      }
      // Elements are numbered from 1: in a set of size 5, numbers 1 to 5 pass and 0 or 6 do not.
      if (elt < 1 || elt > tables.ssz[static_cast<std::size_t>(k - 1)]) {
        ovto1(R"(\n Element number %i is out of range for set '%t'.)", setname, elt, ignored);
        return raise_internal(me, "E-IEINT(INDREC) out of range", errmes);
      }
    } else {
      return raise_internal(me, "E-Unexpected TKTP1: " + t2, errmes);
    }
    if (kinds) opnd.kinds[a] = kind;
  }
  // This type has its set after the argument, so it can be read only once the loop has moved
  // nextpos past the argument.
  if (tktpe == "$p") {
    next_token(nextpos);
    if (failed(errmes)) return peret(me, errmes);
    if (t2 != "st") return raise_internal(me, "E-Expect set for $POS", errmes);
    opnd.set = i2;
    nextpos = n2;
  }
}

void klnxt3(std::string_view caller, std::int32_t iunit, std::int32_t dim,
            std::span<const std::string> rec, std::int32_t stpos, std::int32_t maxpos,
            std::int32_t& nextpos, std::string& tktpe, std::int32_t& tkint, std::string& tkcha,
            TokenOperand& opnd, std::string& text, std::int32_t& length,
            const TokenTables& tables, std::string& errmes) {
  klnxt4(caller, iunit, dim, rec, stpos, maxpos, nextpos, tktpe, tkint, tkcha, opnd, text, length,
         tables, errmes);
  if (failed(errmes)) return peret("KLNXT3", errmes);
  real_form(tktpe, tkcha);
}

// klnxt3 with the caller fixed to "kaltor": elements must come from sets marked 'f', and integer
// operators arrive under their real names.
void klnxt2(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::int32_t& nextpos, std::string& tktpe,
            std::int32_t& tkint, std::string& tkcha, TokenOperand& opnd, std::string& text,
            std::int32_t& length, const TokenTables& tables, std::string& errmes) {
  klnxt3("kaltor", iunit, dim, rec, stpos, maxpos, nextpos, tktpe, tkint, tkcha, opnd, text,
         length, tables, errmes);
  if (failed(errmes)) peret("KLNXT2", errmes);
}

// Sets flags[tkint - 1] to mark for the tokens of one type between first and last. Other flags
// keep their value, so several calls can add to one string, which must hold at least largest
// characters.
void kltoix(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t first, std::int32_t last, std::string_view type, char mark,
            std::int32_t largest, std::string& flags, std::string& errmes) {
  constexpr std::string_view me = "KLTOIX";
  std::int32_t pos = first;
  // The 129 characters hold a text of up to 43 cells; a longer one ends the walk with an error.
  std::string tktpe, tkcha(5, ' '), text(129, ' ');
  std::int32_t tkint = 0, offset = 0, length = 0, next = 0;
  do {
    // klnxpt2 returns arguments as tokens of their own, so a number inside an operand's arguments
    // is marked as well. At least one token is read, so first must not exceed last.
    klnxpt2(iunit, dim, rec, pos, last, next, tktpe, tkint, tkcha, offset, text, length, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (tktpe == type) {
      if (tkint < 1 || tkint > largest) return raise_internal(me, "E-TKINT out of range", errmes);
      flags[static_cast<std::size_t>(tkint - 1)] = mark;
    }
    pos = next;
  } while (pos <= last);
}
