/*
 * Turns sets, subset relations, transfers and WRITE or DISPLAY statements into records on a unit.
 * Each group opens with a two-letter kind record, and the data records after it take their fields
 * from the set, coefficient, variable and file tables. Fields have no labels, so their order and
 * widths are the layout. Errors travel in errmes, which is tested after a write before the next
 * one follows. The statement routine is the long one: it reads the tokens through a numbered state
 * machine, settles how each argument is indexed, and then starts to write.
 */
#include "parser/code_records.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/release.h"
#include "messages/status.h"
#include "parser/subset_chains.h"
#include "parser/token_reading.h"
#include "tables/coefficient_tables.h"
#include "tables/variable_tables.h"
#include "utilities/strings.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/fixed_text.h"

namespace {

// Put ahead of the fields in every record built here, so the first field comes after four blanks.
constexpr std::string_view kIndent = "    ";

platform::RecordWriter begin_record() {
  platform::RecordWriter w;
  w.put_text(kIndent);
  return w;
}

// A status of 0 leaves errmes untouched. Otherwise the unit, status and system message go to
// ovwerr, and the caller's name goes to peretm with the result. Nothing is returned, so a caller
// with more to write must test failed(errmes) itself.
void put_record(std::string_view me, std::int32_t unit, const platform::RecordWriter& w,
                std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_record(unit, w.bytes(), iomsg);
  if (ios == 0) return;
  ovwerr(unit, ios, iomsg, errmes);
  peretm(me, errmes);
}

// An empty string counts as blank, so a one-letter code can be compared without testing the length
// first.
char first(const std::string& s) { return s.empty() ? ' ' : s[0]; }
// Same result as first, under a name that klcd3t can use: its parameter first hides the function.
char first_char_of(const std::string& s) { return first(s); }

}  // namespace

// The letters are put in a field of width 2. The data records that belong to the kind must follow
// directly.
void exs_kind_record(std::string_view me, std::int32_t exsunit, std::string_view kind,
                     std::string& errmes) {
  platform::RecordWriter w = begin_record();
  w.put_text(kind, 2);
  put_record(me, exsunit, w, errmes);
}

// The "dn" record stands alone, with no data record after it.
void exs_end_record(std::string_view me, std::int32_t exsunit, std::string& errmes) {
  exs_kind_record(me, exsunit, "dn", errmes);
}

// Writes the kind "st" and then one record holding both the raw table values of the set and a
// summary of its definition (kind, op1, op2, cond) worked out from them.
void klcdst(std::int32_t exsunit, std::int32_t setno, std::string_view raveraz,
            std::string& errmes) {
  constexpr std::string_view me = "KLCDST";
  using namespace dvinc5;
  exs_kind_record(me, exsunit, "st", errmes);
  if (failed(errmes)) return;
  // The set's definition, which counts only when both codes agree.
  char kind = ' ';
  std::int32_t op1 = 0, op2 = 0;
  bool cond = false;
  // Codes -130 and -130 with numbers 4 and 7 give '=', 4, 7. Codes -130 and -140 disagree, so the
  // summary stays blank, 0, 0, though the raw codes still go into the record.
  if (STISCN(setno) == STIECN(setno)) {
    switch (STISCN(setno)) {
      case -210: kind = 'r'; break;
      // Here the kind letter stays blank and cond marks the case instead; it is written as 1 near
      // the end of the record.
      case -200: op1 = STISIN(setno), op2 = STIEIN(setno), cond = true; break;
      case -150: kind = 'e'; break;
      case -140: kind = 'p', op1 = STISIN(setno), op2 = STIEIN(setno); break;
      case -130: kind = '=', op1 = STISIN(setno), op2 = STIEIN(setno); break;
      case -100:
        // Code -100 is accepted just for a set of type 'n' whose STELST starts with 'u'. It then
        // shares the letter 'e' with -150 and has no operands in the summary. On the error the
        // "st" record is already on the unit.
        if (first(STTP(setno)) != 'n' || first(STELST(setno)) != 'u')
          return raise_internal(me, "E-Expected simple KU set complement", errmes);
        kind = 'e';
        break;
      default: break;
    }
  }
  platform::RecordWriter w = begin_record();
  w.put_i32(setno);
  w.put_text(STNM(setno), 12);
  w.put_i32(SZUB(setno));
  w.put_text(STTP(setno), 1);
  w.put_text("f", 1);
  w.put_text(STELST(setno), 1);
  w.put_i32(STELFN(setno));
  w.put_text(STELHD(setno), 4);
  w.put_i32(STISIN(setno));
  w.put_i32(STIEIN(setno));
  // A constant that holds a place, like the "f" above. Taking it out would shift all the fields
  // after it.
  w.put_i32(0);
  w.put_i32(STISCN(setno));
  w.put_i32(STIECN(setno));
  w.put_text(STISTM(setno), 6);
  w.put_text(std::string(1, kind), 1);
  w.put_i32(op1);
  w.put_i32(op2);
  w.put_i32(cond ? 1 : 0);
  w.put_text(raveraz, 1);
  put_record(me, exsunit, w, errmes);
}

// Writes the kind "ss", a short head record with the relation's number and smaller set, and then
// one of three layouts: both sets of type 'i', both of type 'n', or, for sstp 'C', the chain of a
// complement.
void klcdss(std::int32_t exsunit, std::int32_t ssno, std::string_view raveraz,
            std::string_view sstp, std::int32_t elfile, std::string_view elheader,
            std::string& errmes) {
  constexpr std::string_view me = "KLCDSS";
  using namespace dvinc5;
  const std::int32_t lit = SSLTSN(ssno), big = SSBGSN(ssno);
  const char kind = sstp.empty() ? ' ' : sstp[0];
  exs_kind_record(me, exsunit, "ss", errmes);
  if (failed(errmes)) return;
  platform::RecordWriter head = begin_record();
  head.put_i32(ssno);
  head.put_text(STTP(lit), 1);
  head.put_i32(lit);
  head.put_text(sstp, 1);
  put_record(me, exsunit, head, errmes);
  if (failed(errmes)) return;
  const char tl = first(STTP(lit)), tb = first(STTP(big));
  platform::RecordWriter w = begin_record();
  // The inner block is entered when at least one set is not of type 'n'. From there only the pair
  // 'i', 'i' gives a record; the pair 'n', 'n' falls through to the longer layout below.
  if (kind != 'C') {
    if (tl != 'n' || tb != 'n') {
      // The "ss" and head records are already written at this point, and errmes stays clear, so
      // the caller sees success.
      if (tl != 'i' || tb != 'i') return;  // mixed types have no subset record
      // Either both STELST codes start with 'i' or neither does. 'f' with 'u' passes; 'i' with 'f'
      // is an error.
      if ((first(STELST(lit)) == 'i') != (first(STELST(big)) == 'i'))
        return raise_internal(me, "E-Expected ELST equal", errmes);
      w.put_i32(ssno);
      w.put_i32(lit);
      w.put_i32(big);
      w.put_text(STELST(lit), 1);
      w.put_text(STNM(lit), 12);
      w.put_text(STNM(big), 12);
      w.put_text(raveraz, 1);
      return put_record(me, exsunit, w, errmes);
    }
    w.put_i32(ssno);
    w.put_i32(lit);
    w.put_i32(big);
    w.put_text(sstp, 1);
    // The file number and header mean something for kind 'n' only. The other kinds write 0 and
    // blanks so that the names after them keep their places.
    w.put_i32(kind == 'n' ? elfile : 0);
    w.put_text(kind == 'n' ? elheader : "", 4);
    w.put_text(STNM(lit), 12);
    w.put_text(STNM(big), 12);
    w.put_text(raveraz, 1);
    return put_record(me, exsunit, w, errmes);
  }
  // The relation of a simple complement: the chain from the set taken away up to the bigger set.
  if (tl != 'n' || tb != 'n' || first(STELST(lit)) != 'u' || first(STELST(big)) == 'u')
    return raise_internal(me, "E-Expected special KUSimpleComplement case", errmes);
  if (STISCN(lit) != -100 || STIECN(lit) != -100)
    return raise_internal(me, "E-Unexpected STISECN values", errmes);
  // For a complement, STISIN holds the set it is taken from, which must be the bigger set of this
  // relation, and STIEIN holds the set taken away.
  tsteqi(STISIN(lit), big, "E 1 765", errmes);
  if (failed(errmes)) return peretm(me, errmes);
  const std::int32_t removed = STIEIN(lit);
  // The 200 entries match the capacity given to klsmis below; change both together. Relation k
  // sits at position k - 1 of smalls and bigs.
  std::vector<std::int32_t> path(200, 0), smalls, bigs;
  for (std::int32_t k = 1; k <= NUMSS; ++k) {
    smalls.push_back(SSLTSN(k));
    bigs.push_back(SSBGSN(k));
  }
  bool sub = false;
  std::int32_t depth = 0;
  klsmis(removed, big, first(std::string(raveraz)) == 'n', NUMSS, NUMSS, smalls, bigs, sub, depth,
         200, "DSSDEC declared locally in KLCDSS", 0, path, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // A search that failed and a search that found no chain are separate outcomes: the first shows
  // in errmes, the second in sub alone.
  if (!sub) return raise_internal(me, "E-Not subset", errmes);
  // The record gives the bigger set, the set taken away, the chain length and then that many path
  // entries. A chain of 2 gives big, removed, 2 and two more numbers. The complement's own number
  // is in the head record.
  w.put_i32(big);
  w.put_i32(removed);
  w.put_i32(depth);
  for (std::int32_t k = 0; k < depth; ++k) w.put_i32(path[static_cast<std::size_t>(k)]);
  w.put_text(STNM(lit), 12);
  w.put_text(STNM(big), 12);
  w.put_text(raveraz, 1);
  put_record(me, exsunit, w, errmes);
}

// The record's length depends on the release: the last one-character field is there only when
// older_release is false, so whatever reads it must follow the same rule.
void klcdtr(std::int32_t exsunit, std::int32_t trno, std::string& errmes) {
  constexpr std::string_view me = "KLCDTR";
  using namespace dvinc5;
  exs_kind_record(me, exsunit, "tr", errmes);
  if (failed(errmes)) return;
  platform::RecordWriter w = begin_record();
  w.put_text(TRHD(trno), 4);
  w.put_i32(TRFLN1(trno));
  w.put_i32(TRFLN2(trno));
  // The older release's transfers have no IfHeaderExists flag.
  if (!ovrelease::older_release) w.put_text(TRIFHEADEREXISTS(trno), 1);
  put_record(me, exsunit, w, errmes);
}

namespace {

// One argument of the array written or displayed.
struct Argument {
  char kind = 'i';        // "i" index, "e" element
  std::int32_t value = 0;  // index number or element number
  std::int32_t elset = 0;  // the set of an element
  std::int32_t set = 0;    // in state "S": the set recorded for it
  std::int32_t maps = 0;   // in state "S": its count of subset maps
};

}  // namespace

// Works on tokens first to last of rec. A failure while reading tokens or checking arguments
// leaves nothing on exsunit; some checks come after the "3t" record, so a later failure can leave
// a partial group there.
void klcd3t(std::int32_t stno, std::int32_t exsunit, std::string_view stcode,
            std::int32_t /*dsvalue*/, std::span<const std::string> rec, std::int32_t first,
            std::int32_t last, std::string_view raveraz, std::string_view wrinfo,
            std::string_view dsinfo, std::int32_t nss, std::string& errmes) {
  constexpr std::string_view me = "KLCD3T";
  using namespace dvinc1;
  using namespace dvinc5;
  const bool ds = stcode == "ds";
  if (!ds && stcode != "wr") return raise_internal(me, "E-Unexpected statement code: " + std::string(stcode), errmes);
  auto quiet_fail = [&](const std::string& text) {
    errmes = text;
    peretm(me, errmes);
  };
  std::string stelst;
  for (std::int32_t k = 1; k <= NUMST; ++k) stelst += first_char_of(STELST(k));
  const TokenTables tables{CSNIND.span(), VCNIND.span(), NUMST, stelst, SSZ.span(), STNM.span()};

  // 's' is an array named without arguments, 'c' one with arguments or quantifiers, and 'S' a 'c'
  // case in which some index runs over a set other than the declared one.
  char astate = 's';
  bool typerec = false, mapcrec = false, isvar = false, variable = false;
  char wrmapc = 'i', filekind = '?';
  // lnlen starts at 1, and longname at 70 blanks, so a write without a long name still has one
  // character to put in its long name record.
  std::int32_t arrayno = 0, nargs = 0, nquant = 0, flno = 0, lnlen = 1;
  std::string header = "    ", longname(70, ' ');
  std::vector<Argument> args;
  std::vector<std::pair<std::int32_t, std::int32_t>> active;  // index number, set
  // A WRITE's type of write, then its element form.
  auto write_operator = [&](const std::string& op) {
    // The first operator settles the type and the second the element form, so order matters: "rv"
    // then "el" leaves isvar false and sets wrmapc to 'c'. Callers stop coming here once both
    // flags are set.
    if (!typerec) {
      if (op == "vv") isvar = true;
      else if (op != "rv" && op != "st" && op != "as")
        return raise_internal(me, "E-Unexpected TKOP for type of write: " + op, errmes);
      typerec = true;
      return;
    }
    if (op == "el") wrmapc = 'c';
    else if (op != "in") return raise_internal(me, "E-Unexpected TKOP for WRMAPC: " + op, errmes);
    mapcrec = true;
  };
  auto push_active = [&](std::int32_t index, std::int32_t set) {
    // The limit covers the quantifiers' indices and those made later for single elements together.
    if (active.size() >= 7) return raise_internal(me, "E-TPINSK too large", errmes);
    active.emplace_back(index, set);
  };

  // States: 0 begin operator, 1 choice of form, 2 plain array, 3 quantifiers and array with
  // arguments, 4 closing operators, 5 file, 6 header, 7 long name, 8 end operator, 9 finished. A
  // display skips 5 to 7.
  std::int32_t state = 0, pos = first, next = first, closed = 0;
  std::string tktpe(2, ' '), tkcha(6, ' '), text(80, ' ');
  std::int32_t tkint = 0, length = 0;
  TokenOperand opnd;
  bool reread = false;
  while (state != 9) {
    if (!reread) {
      // Running out of tokens before the end operator is an error, which also keeps the loop from
      // reading past last.
      if (pos > last) return raise_internal(me, "E-Expected end operator", errmes);
      // A fresh operand for each token, so that nothing from the token before can be taken for
      // part of this one.
      opnd = TokenOperand{};
      opnd.kinds = std::string(8, ' ');
      opnd.mapcap = 1;
      opnd.mapcapname = "DSTMAP declared locally in KLCD3T";
      klnxt2(0, last, rec, pos, last, next, tktpe, tkint, tkcha, opnd, text, length, tables, errmes);
      if (failed(errmes)) return peret(me, errmes);
      pos = next;
    }
    reread = false;
    // Blank unless the token is an operator, so another kind of token with the text "ALL" cannot
    // match.
    const std::string op = tktpe == "op" ? trim(tkcha) : std::string();
    switch (state) {
      case 0:
        if (op != (ds ? "BDISP" : "BWRIT")) return raise_internal(me, "E-Expected begin operator", errmes);
        state = 1;
        break;
      case 1:
        // This state only picks the form. With reread set, the same token is handled again by
        // state 2 or 3, which takes the values from it.
        if (tktpe == "ar") {
          astate = 's';
          state = 2;
          reread = true;
        } else if (op == "ALL" || tktpe == "rv" || tktpe == "vv") {
          if (tktpe == "vv" && (ds || !isvar))
            return raise_internal(me, "E-Unexpected XIGTP/WRTYPEREC", errmes);
          astate = 'c';
          state = 3;
          reread = true;
        } else if (!ds && tktpe == "op" && (!typerec || !mapcrec)) {
          write_operator(op);
          if (failed(errmes)) return;
        } else {
          quiet_status ignored;
          ovto1(R"(TKTP="%t")", tktpe, 0, ignored);
          return quiet_fail("E-Expected AR, CS or ALL");
        }
        break;
      case 2: {
        if (tktpe != "ar") return quiet_fail("E-Expecting an array name");
        arrayno = tkint;
        // The sign tells what the number refers to. In a display, -12 is variable 12 and its
        // argument count comes from VCNIND(12); in a write, -12 is set 12, which has no arguments.
        if (arrayno > 0) {
          variable = isvar;
          nargs = variable ? VCNIND(arrayno) : CSNIND(arrayno);
        } else if (ds) {
          variable = true;
          nargs = VCNIND(-arrayno);
        } else {
          nargs = 0;
        }
        args.assign(static_cast<std::size_t>(std::max(0, nargs)), Argument{});
        state = ds ? 8 : 5;
        break;
      }
      case 3:
        if (op == "ALL") {
          // One index cannot be quantified twice. The pairs stay in active after the quantifiers
          // close, because the argument checks after the loop look up each index's set there.
          for (const auto& a : active)
            if (a.first == opnd.index) return quiet_fail("E-Index is already active");
          push_active(opnd.index, opnd.set);
          if (failed(errmes)) return;
          ++nquant;
        } else if (tktpe == "rv" || (tktpe == "vv" && (ds || isvar))) {
          if (!ds && (!typerec || !mapcrec))
            return raise_internal(me, "E-Expect WRTYPEREC and WRMPACREC true for complicated write", errmes);
          if (tkint <= 0) return raise_internal(me, "E-Expect CSNO > 0", errmes);
          arrayno = tkint;
          variable = tktpe == "vv";
          nargs = opnd.nargs;
          args.assign(static_cast<std::size_t>(std::max(0, nargs)), Argument{});
          // The token reader has already sorted the arguments: one letter each in kinds, the index
          // or element number in ieint, and an element's set in elstn.
          for (std::int32_t k = 0; k < nargs; ++k) {
            const auto u = static_cast<std::size_t>(k);
            args[u].kind = opnd.kinds[u];
            args[u].value = opnd.ieint[u];
            args[u].elset = opnd.elstn[u];
          }
          state = nquant > 0 ? 4 : (ds ? 8 : 5);
        } else if (!ds && tktpe == "op" && (!typerec || !mapcrec)) {
          write_operator(op);
          if (failed(errmes)) return;
        }
        break;
      case 4: {
        // One closing operator for each quantifier.
        if (nquant - closed <= 0) return quiet_fail("E-No operators on the stack");
        // With two quantifiers the first closing operator makes closed 1 and the state stays; the
        // second makes it 2 and the statement moves on.
        if (++closed < nquant) break;
        if (!ds) {
          state = 5;
        } else {
          flno = 0, filekind = ' ', header = "    ", longname.assign(70, ' '), lnlen = 1;
          state = 8;
        }
        break;
      }
      case 5:
        if (tktpe != "ln") return raise_internal(me, "E-Expecting a logical file name", errmes);
        flno = tkint;
        // Just a file whose FLFM starts with 'h' is followed by header and long name tokens. The
        // others get blank defaults, and a file number of 0 or less gets the kind 't'.
        if (flno > 0 && first_char_of(FLFM(flno)) == 'h') {
          filekind = 'h';
          state = 6;
        } else {
          header = "    ", longname.assign(70, ' '), lnlen = 1;
          filekind = flno > 0 ? first_char_of(FLFM(flno)) : 't';
          state = 8;
        }
        break;
      case 6:
        if (tktpe != "hd") return raise_internal(me, "E-Expecting a header", errmes);
        header = pad(text.substr(0, static_cast<std::size_t>(std::max(0, length))), 4);
        state = 7;
        break;
      case 7: {
        if (tktpe != "lg") return raise_internal(me, "E-Expecting long name", errmes);
        longname = pad(text.substr(0, static_cast<std::size_t>(std::max(0, length))), 70);
        std::int32_t l = 0;
        klsll(longname, l, errmes);
        if (failed(errmes)) return peret(me, errmes);
        // A blank long name gets length 1 whatever klsll returned, so the long name record is not
        // empty.
        lnlen = trim(longname).empty() ? 1 : l;
        state = 8;
        break;
      }
      case 8:
        if (op != (ds ? "EDISP" : "EWRIT")) return raise_internal(me, "E-Expected end operator", errmes);
        state = 9;
        break;
      default:
        return raise_internal(me, "E-UNEXPECTED STATE", errmes);
    }
  }

  // The array: a coefficient, a variable, a set or all sets.
  const bool allsets = !ds && header == "xXaS";
  const bool isset = !ds && arrayno < 0 && !allsets;
  const bool object = arrayno > 0 || (ds && arrayno < 0);
  const std::int32_t objno = arrayno < 0 ? -arrayno : arrayno;
  if (object && nargs >= 8) return raise_internal(me, "E-Cannot handle more than 7 arguments", errmes);
  // The declared sets of an array's arguments lie side by side in the table and k counts from 1:
  // with a start of 21, argument 3 is at 23.
  auto declared = [&](std::int32_t k) {
    return variable ? VCSTN(VCSTNP(objno) + k - 1) : CSSTN(CSSTNP(objno) + k - 1);
  };
  // One store for the chains of all arguments, laid end to end. Its size matches the capacity of
  // 60 given to klsmis for it.
  std::vector<std::int32_t> smalls, bigs, maps(60, 0);
  for (std::int32_t k = 1; k <= nss; ++k) {
    smalls.push_back(SSLTSN(k));
    bigs.push_back(SSBGSN(k));
  }
  const bool skip = !raveraz.empty() && raveraz[0] == 'n';
  std::int32_t mtotal = 0;
  if (astate == 'c' && object) {
    // An element of a one-element subset of the declared set stands for an index over it.
    for (std::int32_t k = 1; k <= nargs; ++k) {
      Argument& a = args[static_cast<std::size_t>(k - 1)];
      if (a.kind != 'e' || a.elset == declared(k)) continue;
      // The exchange is allowed only where the element's set has STELST 'f' and size 1 and the
      // element is number 1, since the index then has just that one value to take.
      if (first_char_of(STELST(a.elset)) != 'f' || SZUB(a.elset) != 1 || a.value != 1)
        return raise_internal(me, "E - KLSCEN check failed", errmes);
      bool sub = false;
      std::int32_t depth = 0;
      std::vector<std::int32_t> path(200, 0);
      klsmis(a.elset, declared(k), skip, nss, nss, smalls, bigs, sub, depth, 200,
             "MSSDE2 decared locally in KLCD3T", 0, path, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!sub) return raise_internal(me, "E - KLSCEN check - not a subset", errmes);
      // The new index is one above the highest active number, so it cannot clash: with 1 and 3
      // active it is 4. Its set differs from the declared one, which leads to state 'S' below.
      std::int32_t top = 0;
      for (const auto& x : active) top = std::max(top, x.first);
      push_active(top + 1, a.elset);
      if (failed(errmes)) return;
      a.kind = 'i';
      a.value = top + 1;
    }
    auto index_set = [&](std::int32_t index, std::int32_t& set) {
      for (const auto& x : active)
        if (x.first == index) return set = x.second, true;
      return false;
    };
    // If every index runs over exactly its declared set, no subset maps are needed and the state
    // stays 'c'.
    bool over_declared = true;
    for (std::int32_t k = 1; k <= nargs; ++k) {
      const Argument& a = args[static_cast<std::size_t>(k - 1)];
      if (a.kind == 'i') {
        std::int32_t set = 0;
        if (!index_set(a.value, set)) return raise_internal(me, "E-Index not active", errmes);
        over_declared = over_declared && set == declared(k);
      } else if (a.kind != 'e') {
        return raise_internal(me, "E-Unexpected value of INEL(I)", errmes);
      }
    }
    if (!over_declared) {
      astate = 'S';
      for (std::int32_t k = 1; k <= nargs; ++k) {
        Argument& a = args[static_cast<std::size_t>(k - 1)];
        // An element has no maps, and the declared set is recorded for it.
        if (a.kind == 'e') {
          a.maps = 0;
          a.set = declared(k);
          continue;
        }
        std::int32_t set = 0;
        if (!index_set(a.value, set)) return raise_internal(me, "E-Index not active", errmes);
        a.set = set;
        std::int32_t depth = 0;
        if (set != declared(k)) {
          bool sub = false;
          // The chain goes in from position mtotal. With depths 2 and 1, the first argument fills
          // positions 0 and 1, the second position 2, and mtotal ends at 3.
          klsmis(set, declared(k), skip, nss, nss, smalls, bigs, sub, depth, 60, "MXSSDN", mtotal,
                 maps, errmes);
          if (failed(errmes)) return peret(me, errmes);
          if (!sub) return raise_internal(me, "E-Expect subset", errmes);
        }
        const char t = first_char_of(STTP(set));
        if (t != 'i' && t != 'n') return raise_internal(me, "E-Unexpected STTP", errmes);
        // The sign carries the set's type: depth 2 is recorded as -2 for type 'i' and 2 for type
        // 'n'. The total below adds the plain depth, as it counts stored entries.
        a.maps = t == 'i' ? -depth : depth;
        mtotal += depth;
      }
    }
  }
  if (!ds && arrayno > 0 && !variable && first_char_of(CSTP(objno)) == 'i' && nargs >= 3 && astate != 's')
    return raise_internal(me, "E-Only simple write of int coeff of dim 3 plus allowed", errmes);

  // The records.
  exs_kind_record(me, exsunit, "3t", errmes);
  if (failed(errmes)) return;
  // A write of all sets is excused from the two opening operators; other writes must have had
  // both.
  if (!ds && !allsets && (!typerec || !mapcrec))
    return raise_internal(me, "E-Expect WRTYPEREC,WRMAPCREC for write", errmes);
  // Applies to writes of a coefficient with CSMPDM of at least 1. They get the code "wm" and an
  // extra record; a display stays "ds" even for such a coefficient.
  const bool mapping = !ds && arrayno > 0 && !variable && CSMPDM(objno) >= 1;
  const std::string code = ds ? "ds" : mapping ? "wm" : "wr";
  platform::RecordWriter w = begin_record();
  w.put_text(code, 2);
  w.put_i32(stno);
  put_record(me, exsunit, w, errmes);
  if (failed(errmes)) return;
  if (ds) flno = 0;
  // The element form 'c' has a place only in the "wm" record, so it cannot go with a plain "wr".
  if (code == "wr" && wrmapc != 'i') return raise_internal(me, "E-WRMAP problem", errmes);
  if (mapping) {
    w = begin_record();
    w.put_text(std::string(1, wrmapc), 1);
    w.put_i32(objno);
    w.put_text(CSNAM(objno), 12);
    w.put_i32(CSMPDM(objno));
    w.put_i32(CSMPCD(objno));
    w.put_i32(lnlen);
    put_record(me, exsunit, w, errmes);
    if (failed(errmes)) return;
  }
  // Only variables whose VCSTAT starts with 'c' or 'b' can be written or displayed. The user's
  // message goes out first under its own status, so errmes holds just the short text.
  if (object && variable && first_char_of(VCSTAT(objno)) != 'c' && first_char_of(VCSTAT(objno)) != 'b') {
    quiet_status ignored;
    ovto2(R"(\n \%\% Sorry, cannot write or display values of variable "%t")",
          R"(\n  since it has been substituted out of the model.\n)", VCNAM(objno), " ", 0, 0, ignored);
    return quiet_fail("E-Cannot write subbed out variable");
  }
  const bool sets = isset || allsets;
  w = begin_record();
  w.put_text(std::string(1, astate), 1);
  // A displayed variable 12 is recorded as -12. A written one is recorded as 12 and told apart by
  // the 1 from isvar near the end. A set keeps its negative number.
  w.put_i32(ds && variable ? -objno : (isset ? arrayno : (allsets ? arrayno : objno)));
  w.put_i32(sets ? 0 : nargs);
  for (std::int32_t k = 1; !sets && k <= nargs; ++k) w.put_i32(declared(k));
  w.put_i32(ds ? 0 : flno);
  // The file number appears twice, the second time as 0 if it is one past the table: with NUMFL 4,
  // file 5 gives 5 and then 0.
  w.put_i32(ds || flno == NUMFL + 1 ? 0 : flno);
  w.put_text(ds ? " " : std::string(1, flno <= 0 ? 't' : filekind), 1);
  const std::string hd = !ds && filekind == 'h' ? header : "    ";
  w.put_text(hd, 4);
  w.put_text(hd, 4);
  w.put_i32(lnlen);
  // 'S' for all sets, 's' for one set, 'r' for a variable; a coefficient gives its own type from
  // CSTP.
  const char type = allsets ? 'S' : isset ? 's' : variable ? 'r' : first_char_of(CSTP(objno));
  w.put_text(std::string(1, type), 1);
  w.put_i32(!sets && !variable ? CSOW(objno) : 0);
  w.put_text(allsets ? "" : isset ? STNM(objno) : variable ? VCNAM(objno) : CSNAM(objno), 15);
  w.put_i32(0);
  w.put_text("y", 1);
  w.put_text(!sets && flno > 0 ? FLTOO(flno) : "???", 3);
  w.put_text(!sets && flno > 0 ? FLSPSP(flno) : " ", 1);
  w.put_i32(0);
  w.put_text(sets ? "n" : " ", 1);
  w.put_text(sets ? "" : (ds ? dsinfo : wrinfo), 80);
  w.put_text(raveraz, 1);
  w.put_i32(isvar ? 1 : 0);
  w.put_text(" ", 1);
  put_record(me, exsunit, w, errmes);
  if (failed(errmes)) return;
  if (!ds) {
    w = begin_record();
    // Exactly lnlen characters are written, the length already given in the main record, so the
    // two must come from the same value.
    w.put_text(longname.substr(0, static_cast<std::size_t>(lnlen)));
    put_record(me, exsunit, w, errmes);
    if (failed(errmes)) return;
  }
  if (astate == 'c' || astate == 'S') {
    w = begin_record();
    // An index is shown as 0 and an element by its number: an index followed by element 4 gives 0,
    // 4.
    for (const auto& a : args) w.put_i32(a.kind == 'e' ? a.value : 0);
    if (astate == 'S') {
      // State 'S' adds the sets, the signed map counts, the total and then the chains. Counts of 2
      // and -1 are followed by the total 3 and three entries, which the counts divide among the
      // arguments in order.
      for (const auto& a : args) w.put_i32(a.set);
      for (const auto& a : args) w.put_i32(a.maps);
      w.put_i32(mtotal);
      for (std::int32_t k = 0; k < mtotal; ++k) w.put_i32(maps[static_cast<std::size_t>(k)]);
    }
    w.put_i32(0);
    put_record(me, exsunit, w, errmes);
  }
}
