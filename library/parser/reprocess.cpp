// The driver reads the statement's tokens once, pushing operands on the value stack and operators
// on the operator stack, and rewrites an operator when the next one does not bind tighter. The
// statement is read from a copy of its cells, so that the rebuilt code written into klstack::vesk
// (with the brackets the rewriters add) can never overwrite a cell not yet read.
#include "parser/reprocess.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/klstack.h"
#include "parser/parser_stacks.h"
#include "parser/rewriters.h"
#include "parser/token_reading.h"
#include "parser/token_records.h"
#include "utilities/component_lists.h"
#include "utilities/fixed_text.h"

namespace {

constexpr std::string_view kMe = "KLRWOV2";

// The comparison is exact, so blank-filled operators must be trimmed before they are passed.
bool one_of(std::string_view s, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Grows a stack of top entries when it is full: to twice the top, at least one more.
template <class Alloc>
bool room(std::int32_t top, std::int32_t mm, Alloc alloc, std::string& errmes) {
  // The entry about to be written is number top + 1, so top < mm is enough. A false result means
  // errmes is already set. With an empty stack of size 0 the request is for 1, since twice the top
  // would ask for nothing.
  if (top < mm) return true;
  alloc("d", std::max(2 * top, top + 1), top + 1, errmes);
  if (failed(errmes)) {
    peret(kMe, errmes);
    return false;
  }
  return true;
}

}  // namespace

// Rewrites one statement by operator precedence, driven by state: -1 wants the begin operator, 0
// quantifiers, 1 an operand or prefix operator, 2 an operator after a complete operand, 6 to 8
// belong to function arguments, 16 wants BCOND, and 26 and 27 read the rest of an "index IN set"
// condition. After a full run the result is cells outbeg to outend of klstack::vesk. A run that
// stops early at a located operation or a zero division does not set outend.
void klrwov2(std::string_view caller, std::int32_t /*igno*/, std::string_view sttype,
             std::int32_t recunit, bool checkfornewmfactions, std::string_view checkfixaction,
             std::int32_t rdbeg, std::int32_t rdend, std::int32_t /*numvc*/, std::string_view keep,
             bool zdiverr, bool& zdivfound, std::int32_t outbase, std::int32_t& outbeg,
             std::int32_t& outend, std::int32_t inskip, std::int32_t& nquant,
             std::int32_t /*mmncs*/, std::span<const std::int32_t> csnind, std::string_view cstp,
             std::int32_t /*mmnvc*/, std::span<const std::int32_t> vcnind, std::int32_t /*mmnst*/,
             std::int32_t numst, std::string_view stelst, std::span<const std::int32_t> ssz,
             std::span<const std::string> stnm, bool trackint, bool doarith,
             std::string_view arithtype, std::int32_t errordivno, std::int32_t errorpowerno,
             std::int32_t errorlog10no, std::int32_t errorlogeno, std::int32_t errorsqrtno,
             std::int32_t errorlognormalno, std::int32_t errorcumlognormalno, bool& found,
             std::int32_t& lastcell, std::int32_t& lenop1, std::int32_t& lenop2,
             std::string& errmes, bool quilma_build) {
  // 1. Caller and mode.
  const std::string who = trim(caller);
  if (who == "kgdv") {
    if (checkfornewmfactions && !quilma_build)
      return raise_internal(kMe, "E-Expect IsKALTOR true when CheckForNewMFActions is true", errmes);
  } else if (who != "kaltor") {
    return raise_internal(kMe, "E-unexpected caller: " + std::string(caller), errmes);
  }
  const bool kaltor = who == "kaltor";
  // Under quilma_build checkfixaction is not examined and klrwcm::klrw keeps its earlier value;
  // otherwise the text must be "check" or "fix".
  const std::string mode = trim(checkfixaction);
  if (quilma_build)
    ;  // no mode in the older release
  else if (mode == "check")
    klrwcm::klrw = 0;
  else if (mode == "fix")
    klrwcm::klrw = 1;
  else
    return raise_internal(kMe, "E-Unexpected CheckFixACTION:" + std::string(checkfixaction), errmes);
  // These read 0 unless an operation is located. found is reset only under doarith, and zdivfound
  // is not reset in this function, so the caller must give it a start value.
  lastcell = lenop1 = lenop2 = 0;

  // 2. Stacks for locating an arithmetic problem.
  const std::string kind = trim(arithtype);
  if (doarith) {
    if (!one_of(kind, {"divz", "power", "log10", "loge", "logn", "clogn", "sqrt"}))
      return raise_internal(kMe, "E-Unexpected ArithErrorType: " + std::string(arithtype), errmes);
    found = false;
    klstack::klaopk("p", 10000, 10000, errmes);
    if (!failed(errmes)) klstack::klavtk("p", 10000, 10000, errmes);
    if (!failed(errmes)) klstack::klamok("p", 10000, 10000, errmes);
    if (!failed(errmes)) klstack::klaink("p", 10000, 10000, errmes);
    if (!failed(errmes)) klstack::klaoek("p", 10000, 10000, errmes);
    if (!failed(errmes)) kldvik::klafsk("p", 10000, 10000, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    // fnsk holds the names of the functions now open; state 1 pushes them and state 8 pops them at
    // the closing bracket.
    kldvik::tpfsk = 0;
  }
  // 3.
  kldvik::tpfskklrwof = 0;
  // Allocated once and kept for later calls. Its top starts at 0 and has to be back at 0 at the
  // end, which finish checks.
  if (!quilma_build && kldvik::mmfskklrwof == 0) {
    kldvik::klafskklrwof("p", 100, 100, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
  }
  klstack::tpncsk = 0;

  // 4. Statement kind.
  const std::string st = pad(sttype, 2);
  // Under kaltor a type that is not accepted fails at once. Under kgdv it leaves stkind empty:
  // "eq", for instance, gives an empty begin, and state -1 then refuses the first operator. "bs",
  // "sm" and "eq" all open with BEQ.
  std::string stkind;
  if (st == "fm" || st == "ud" || (!kaltor && (st == "bs" || (st == "sm" && !quilma_build))) ||
      (kaltor && st == "eq"))
    stkind = st;
  else if (kaltor)
    return raise_internal(kMe, "E-Unexpected type:" + st, errmes);
  const bool fmud = stkind == "fm" || stkind == "ud";
  const bool withlhs = fmud || stkind == "bs";
  const std::string begin = stkind == "fm" ? "BFM" : stkind == "ud" ? "BUD" : stkind.empty() ? "" : "BEQ";

  // 5. Start values. The statement is read from its own copy of the cells.
  std::vector<std::string> input;
  if (recunit == 0) {
    // Cells 1 to rdend are copied, not just those from rdbeg on, so positions in the copy equal
    // positions in the statement. Cells beyond the end of vesk stay four blanks.
    const auto n = static_cast<std::size_t>(std::max(0, rdend));
    input.assign(n, std::string(4, ' '));
    for (std::size_t i = 0; i < n && i < klstack::vesk.size(); ++i) input[i] = klstack::vesk[i];
  }
  const std::span<const std::string> src(input);
  std::int32_t state = -1, prevstate = -1;
  // tpvesk is the number of the last output cell in use, so the first cell written is outbase + 1,
  // the value state -1 gives to outbeg.
  klstack::tpvesk = outbase;
  klstack::tpvtsk = klstack::tpopsk = klstack::tpoesk = klstack::tpmosk = 0;
  std::int32_t ndiv = 0, npow = 0, nfun = 0;
  // inpos is the last place in use on the index stack: places up to inskip are left alone, the
  // quantifiers come next and the open VSUMs after them. nquant and neall count quantifiers opened
  // and closed and must agree at the end.
  std::int32_t inpos = inskip, nxtpos = rdbeg, neall = 0, nvsum = 0, remembered = 0, iestart = 0;
  bool endmet = false, lhsexpected = false, assignexpected = false;
  std::string lastname;
  const TokenTables tables{csnind, vcnind, numst, stelst, ssz, stnm};

  auto copy_out = [&](std::int32_t first, std::int32_t count) {
    // Appends cells first to first + count - 1 of the statement to the output. With 40 cells in
    // use, 3 to add and room for 42, need is 43, so 86 are requested and 43 accepted as the least.
    // The top is raised after the last cell is stored, so a failed read leaves it unchanged.
    const std::int32_t need = klstack::tpvesk + count;
    if (need > klstack::mmvesk) {
      klstack::klavek("d", 2 * need, need, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
    }
    for (std::int32_t i = 0; i < count; ++i) {
      std::string cell(4, ' ');
      if (recunit != 0) {
        klgtrc(recunit, first + i, cell, errmes);
        if (failed(errmes)) return peret(kMe, errmes);
      } else {
        cell = pad(input[static_cast<std::size_t>(first + i - 1)], 4);
      }
      klstack::vesk[static_cast<std::size_t>(klstack::tpvesk + i)] = cell;
    }
    klstack::tpvesk = need;
  };
  auto push_operator = [&](const std::string& tkop, std::int32_t pos) {
    // This helper and the ones below return nothing, so each caller has to test errmes before it
    // goes on.
    if (!room(klstack::tpopsk, klstack::mmopsk, klstack::klaopk, errmes)) return;
    klstack::tpopsk += 1;
    klstack::opsk[static_cast<std::size_t>(klstack::tpopsk - 1)] = tkop;
    klpsop(recunit, klstack::mmvesk, src, pos, nxtpos, errmes);
    if (failed(errmes)) peret(kMe, errmes);
  };
  // Letters on mosk name the open constructs: a for a quantifier with a condition, s for RSUM or
  // VSUM, e for BCE, p for RPROD, x for MAXS, n for MINS, and c on top of one of these while its
  // condition is read. E replaces e once an IN condition has been met.
  auto push_construct = [&](char c) {
    if (!room(klstack::tpmosk, klstack::mmmosk, klstack::klamok, errmes)) return;
    klstack::tpmosk += 1;
    klstack::mosk[static_cast<std::size_t>(klstack::tpmosk - 1)] = std::string(1, c);
  };
  auto push_value = [&]() {
    // Only the two type codes get a start value; the caller must set the length in velsk itself,
    // because the rewriting and locating steps rely on it.
    if (!room(klstack::tpvtsk, klstack::mmvtsk, klstack::klavtk, errmes)) return;
    klstack::tpvtsk += 1;
    klstack::vtsk[static_cast<std::size_t>(klstack::tpvtsk - 1)] = "t";
    klstack::ecsk[static_cast<std::size_t>(klstack::tpvtsk - 1)] = "t";
  };
  auto store_index = [&](std::int32_t at, std::int32_t index, std::int32_t set) {
    // Places count from 1, and index and set are kept at the same place of two parallel arrays.
    if (at > klstack::mminsk) {
      klstack::klaink("d", 2 * at, at, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
    }
    klstack::innisk[static_cast<std::size_t>(at - 1)] = index;
    klstack::stnisk[static_cast<std::size_t>(at - 1)] = set;
  };
  auto mosk_at = [](std::int32_t k) -> std::string& {
    return klstack::mosk[static_cast<std::size_t>(k - 1)];
  };
  auto vl = [](std::int32_t k) -> std::int32_t& {
    return klstack::velsk[static_cast<std::size_t>(k - 1)];
  };
  // 12. The end of the call.
  auto finish = [&]() {
    // Runs under doarith or with zdivfound may stop in the middle of an expression, with functions
    // still open, and under quilma_build the stack is not set up here, so the check applies to
    // none of them.
    if (doarith || zdivfound || quilma_build) return;
    if (kldvik::tpfskklrwof != 0) {
      quiet_status ignored;
      ovto1(R"(\n  tpfskKLRWOF=%i)", " ", kldvik::tpfskklrwof, ignored);
      raise_internal(kMe, "E-Expect tpfskKLRWOF=0 at end of KLRWOV2", errmes);
    }
  };
  // Called before the operation is rewritten, so the operands are still the last cells of vesk.
  // For two plain operands of 4 and 3 cells with lastcell 50, the second is cells 48 to 50 and the
  // first 44 to 47. A function has one operand and gives l1 as 0.
  auto located = [&](std::int32_t l1, std::int32_t l2) {
    found = true;
    lastcell = klstack::tpvesk;
    lenop1 = l1;
    lenop2 = l2;
  };

  // 6. The token loop.
  std::string tktp(2, ' '), tkcha(6, ' '), text(24, ' ');
  for (;;) {
    // A token covers cells pos to nxtpos - 1: from pos 12 with nxtpos 15 it has 3 cells.
    const std::int32_t pos = nxtpos;
    std::int32_t tkint = 0, length = 0;
    TokenOperand opnd;
    opnd.kinds = " ";
    // Room for the set mappings of one token's arguments.
    opnd.mapcap = 100;
    opnd.mapcapname = "DSTMAP local to KLRWOV";
    klnxt3(kaltor ? "kaltor" : "kgdv", recunit, rdend, src, pos, rdend, nxtpos, tktp, tkint, tkcha,
           opnd, text, length, tables, errmes);
    if (failed(errmes)) return peret(kMe, errmes);
    // When integers are not tracked a constant is handled as rv, so state 1 gives it type r
    // without looking for a decimal point.
    if (tktp == "rc" && !trackint) tktp = "rv";
    const std::string tkop = pad(tkcha, 6);
    const std::string op = trim(tkop);
    // The cases change state, so the state that handled this token is kept for prevstate; state 1
    // needs it to see that BCOND came just before, and state 2 that a set did.
    const std::int32_t handled = state;

    switch (state) {
      case -1: {
        if (tktp != "op") {
          errmes = "E-BEQ operator expected";
          return peretm(kMe, errmes);
        }
        // begin is empty when the statement kind was not accepted above, so such a statement ends
        // here.
        if (begin.empty() || op != begin)
          return raise_internal(kMe, "E-Begin operator expected. TKOP=" + tkop, errmes);
        push_operator(tkop, pos);
        if (failed(errmes)) return;
        neall = nvsum = 0;
        endmet = false;
        nquant = 0;
        outbeg = outbase + 1;
        state = 0;
        break;
      }
      case 0: {
        if (tktp == "op" && op == "ALL") {
          push_operator(tkop, pos);
          if (failed(errmes)) return;
          // With inskip 2 and one quantifier already read, the second goes to place 4.
          inpos = inskip + nquant + 1;
          store_index(inpos, opnd.index, opnd.set);
          if (failed(errmes)) return;
          nquant += 1;
          // The condition is read as an expression of its own through state 16; its ECOND brings
          // control back to state 0 for the next quantifier or the body.
          if (opnd.cond != 0) {
            if (!fmud) return raise_internal(kMe, "E-ALL condition not allowed in eq/bs", errmes);
            push_construct('a');
            if (failed(errmes)) return;
            state = 16;
          }
        } else {
          // The token belongs to the body, so the position is set back and state 1 reads it again.
          nxtpos = pos;
          if (withlhs) lhsexpected = true;
          state = 1;
        }
        break;
      }
      case 1: {
        // lhsexpected holds for the first operand only. Once that is on the stack, assignexpected
        // makes state 2 insist on ":=".
        if (lhsexpected) {
          if (fmud && tktp != "rv")
            return raise_internal(kMe, "E-Expected LHS of update/formula", errmes);
          if (stkind == "bs" && tktp != "vv")
            return raise_internal(kMe, "E-Expected LHS of backsolve", errmes);
        }
        if (tktp == "op") {
          if (!one_of(op, {"(", "RN", "RP", "VN", "VP", "NOT", "RSUM", "BCE", "RPROD", "MAXS",
                           "MINS", "VSUM"})) {
            errmes = "E-Invalid operator for state 1: " + tkop;
            return peretm(kMe, errmes);
          }
          // A prefix operator or opener has no finished operand to its left, so nothing is
          // rewritten yet; state stays 1 unless a condition follows.
          push_operator(tkop, pos);
          if (failed(errmes)) return;
          const bool sum = op.size() >= 4 && op.substr(1, 3) == "SUM";
          if (sum || one_of(op, {"BCE", "RPROD", "MAXS", "MINS"})) {
            push_construct(sum ? 's' : op == "BCE" ? 'e' : op == "RPROD" ? 'p' : op == "MAXS" ? 'x' : 'n');
            if (failed(errmes)) return;
            if (op == "VSUM") {
              // nvsum is raised first, so nquant + nvsum - 1 is the number of entries already
              // there: with 2 quantifiers and the first VSUM it is 2. An index may not be active
              // twice. The other constructs do not enter their index on this stack.
              nvsum += 1;
              std::int32_t there = 0, at = 0;
              iarfd(opnd.index, static_cast<std::int32_t>(klstack::innisk.size()), klstack::innisk,
                    inskip + 1, nquant + nvsum - 1, there, at, errmes);
              if (failed(errmes)) return peret(kMe, errmes);
              if (there != 0) {
                // The diagnostic output has its own status, so a failure in printing cannot
                // replace the error raised below.
                quiet_status ig;
                ovto2i(R"(\n INSKIP=%i, TKINDN=%i)", R"(\x)", inskip, opnd.index, ig);
                ovto2i(R"(TKSETN=%i, NVSUM=%i)", R"(\x)", opnd.set, nvsum, ig);
                ovto2i(R"(NQUANT=%i, POS=%i)", R"(\x)", nquant, pos, ig);
                ovto1(R"(INPOS=%i)", " ", inpos, ig);
                for (std::int32_t k = 1; k <= inpos && k <= klstack::mminsk; ++k) {
                  const std::int32_t s = klstack::stnisk[static_cast<std::size_t>(k - 1)];
                  ovto2i(R"(INNISK(%i)=%i)", R"(\x)", k,
                         klstack::innisk[static_cast<std::size_t>(k - 1)], ig);
                  const std::string name =
                      s >= 1 && static_cast<std::size_t>(s) <= stnm.size() ? stnm[static_cast<std::size_t>(s - 1)] : " ";
                  ovtog('t', 0, R"(STNISK(%i)=%i "%t")", R"(\x)", R"(\x)", trim(name).empty() ? " " : trim(name),
                        " ", " ", k, s, 0.0f, 0.0f, ig);
                }
                return raise_internal(kMe,
                                      quilma_build ? "E-Index is already on index stack"
                                                   : "E-VSUM Index TKINDN is already on index stack",
                                      errmes);
              }
              // The place is given back at the matching ESUM, so a later VSUM may use the same
              // index again.
              inpos += 1;
              store_index(inpos, opnd.index, opnd.set);
              if (failed(errmes)) return;
            }
            if (opnd.cond != 0) state = 16;
          }
        } else if (tktp == "fn") {
          lastname = trim(text.substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0, 24))));
          if (doarith) {
            // lastname is overwritten by a nested function, so under doarith the names are
            // stacked: in SQRT(LOGE(X)) the first closing bracket pops LOGE and the second SQRT.
            // CUMLOGNORMAL, the longest name compared later, just fills the 12 characters.
            if (!room(kldvik::tpfsk, kldvik::mmfsk,
                      [](std::string_view a, std::int32_t s, std::int32_t f, std::string& e) {
                        kldvik::klafsk(a, s + 2, f, e);
                      },
                      errmes))
              return;
            kldvik::tpfsk += 1;
            kldvik::fnsk[static_cast<std::size_t>(kldvik::tpfsk - 1)] = pad(lastname, 12);
          }
          if (lastname == "RAS_MATRIX") {
            // 11. Passed through unchanged.
            klstack::tpvesk = outbase;
            copy_out(rdbeg, rdend - rdbeg + 1);
            if (failed(errmes)) return;
            klstack::tpvesk = outend = outbase + rdend - rdbeg + 1;
            return finish();
          }
          // klrwof moves state on into the function states; 6 and 7 are entered through it alone.
          klrwof(state, tktp, tkop, lastname, static_cast<std::int32_t>(lastname.size()), false,
                 trackint, errmes, quilma_build);
          if (failed(errmes)) return peret(kMe, errmes);
        } else if (tktp == "ie") {
          // An element token is accepted only as the first token of a BCE condition: BCOND was
          // just handled in state 16, c is on top of mosk and e below it.
          const bool incond = prevstate == 16 && klstack::tpmosk >= 2 && mosk_at(klstack::tpmosk) == "c" &&
                              mosk_at(klstack::tpmosk - 1) == "e";
          if (!incond) return raise_internal(kMe, "E-IE not allowed here", errmes);
          copy_out(pos, nxtpos - pos);
          if (failed(errmes)) return;
          // Index, IN and set end up as a single value, so the start is kept for the length
          // computed in state 27.
          iestart = pos;
          if (opnd.kinds.empty() || opnd.kinds[0] != 'i')
            return raise_internal(kMe, "E-Expect index here", errmes);
          state = 26;
        } else if (tktp == "rv" || tktp == "vv" || tktp == "rc" || tktp == "$p") {
          push_value();
          if (failed(errmes)) return;
          std::string& t = klstack::vtsk[static_cast<std::size_t>(klstack::tpvtsk - 1)];
          if (tktp == "vv") {
            // keep has one letter for each variable number. A number outside it gives a blank,
            // which ends in the internal error below rather than in a read past the end.
            const char k = tkint >= 1 && static_cast<std::size_t>(tkint) <= keep.size()
                               ? keep[static_cast<std::size_t>(tkint - 1)]
                               : ' ';
            if (k == 'k') {
              t = (stkind == "sm" || stkind == "eq") ? "v" : (withlhs ? "r" : "t");
            } else if (k == 'o') {
              // For the other statement kinds the "t" from push_value stays.
              if (stkind == "eq") t = "z";
              else if (stkind == "ud" || stkind == "bs") t = "0";
            } else {
              return raise_internal(kMe, "E-unexpected keep character:" + std::string(1, k), errmes);
            }
          } else if (tktp == "rc") {
            // A constant is an integer only if written without a point: "2" gives i and "2.5"
            // gives r.
            t = text.find('.') != std::string::npos ? "r" : "i";
          } else {
            t = "r";
            if (trackint) {
              if (tktp == "$p") t = "i";
              else if (tkint >= 1 && static_cast<std::size_t>(tkint) <= cstp.size() &&
                       cstp[static_cast<std::size_t>(tkint - 1)] == 'i')
                t = "i";
            }
          }
          // A value of type 0 or z contributes no cells, so its length must be 0; the others are
          // copied and their length is the number of cells copied. This keeps velsk in step with
          // vesk.
          if (t == "0" || t == "z") {
            vl(klstack::tpvtsk) = 0;
          } else {
            vl(klstack::tpvtsk) = nxtpos - pos;
            copy_out(pos, nxtpos - pos);
            if (failed(errmes)) return;
          }
          if (lhsexpected) {
            lhsexpected = false;
            assignexpected = true;
          }
          state = 2;
        } else {
          errmes = "E-Invalid token type";
          return peretm(kMe, errmes);
        }
        break;
      }
      case 2: {
        if (tktp != "op") return raise_internal(kMe, "E-Expected OP in state 2", errmes);
        // After "index IN set" the condition has to close at once.
        if (prevstate == 27 && op != "ECOND") return raise_internal(kMe, "E-Expect ECOND", errmes);
        if (assignexpected) {
          if (op != ":=") return raise_internal(kMe, "E-Expected :=", errmes);
          assignexpected = false;
        }
        std::string topop;
        // Operators on the stack are rewritten until one is met whose klprec value is greater than
        // the new one's; a smaller value binds tighter. Equal values are rewritten too, so in
        // A-B-C the first subtraction is done before the second is pushed. An opener must stop the
        // loop: if one gets past this test, it falls to the error branch below.
        for (;;) {
          if (klstack::tpopsk < 1) {
            errmes = "E- No operators in stack";
            return peretm(kMe, errmes);
          }
          topop = pad(klstack::opsk[static_cast<std::size_t>(klstack::tpopsk - 1)], 6);
          const std::int32_t pin = klprec(tkop, errmes);
          if (failed(errmes)) return peret(kMe, errmes);
          const std::int32_t ptop = klprec(topop, errmes);
          if (failed(errmes)) return peret(kMe, errmes);
          if (pin < ptop) break;
          const std::string t = trim(topop);
          if (one_of(t, {"RP", "RN", "NOT", "VP", "VN"})) {
            klrwou(topop, false, trackint, errmes, quilma_build);
            if (failed(errmes)) return peret(kMe, errmes);
          } else if (one_of(t, {"*", "/", "R+", "R-", "V+", "V-", "LT", "LE", "GT", "GE", "EQ",
                                "NE", "AND", "OR", "^", ":=", "SM"})) {
            // 10. Divisions and powers are counted in the order they are rewritten.
            if (doarith && ((kind == "divz" && t == "/") || (kind == "power" && t == "^"))) {
              // In A/B/C the division A/B is number 1 and the one by C number 2. With errordivno 2
              // the second is located before klrwob changes its operands.
              std::int32_t& n = t == "/" ? ndiv : npow;
              n += 1;
              if (n == (t == "/" ? errordivno : errorpowerno)) {
                located(vl(klstack::tpvtsk - 1), vl(klstack::tpvtsk));
                return finish();
              }
            }
            klrwob(topop, zdiverr, zdivfound, false, trackint, errmes, quilma_build);
            if (failed(errmes)) return peret(kMe, errmes);
            if (zdivfound) return finish();
          } else {
            quiet_status ignored;
            ovto1(R"(\n [TOPOP=%t])", "\"" + topop + "\"", 0, ignored);
            errmes = "E-Invalid use of an operation";
            return peretm(kMe, errmes);
          }
        }
        const bool closing = one_of(op, {")", "ESUM", "EALL", "EEQ", "EUD", "EFM", "ECE", "EPROD",
                                         "EMAXS", "EMINS", "ECOND", "EFARG"});
        // Any other operator needs a right operand, so it waits on the stack while state 1 reads
        // one.
        if (!closing) {
          push_operator(tkop, pos);
          if (failed(errmes)) return;
          state = 1;
          break;
        }
        const bool end = one_of(op, {"EEQ", "EUD", "EFM"});
        if (end || op == "EALL") {
          // The body ends at the first EALL, or at the end operator when there are no quantifiers.
          // Its length is taken once, before klrwoe_from deals with that closer: with outbase 100
          // and tpvesk 130 it is 30, and with outbeg 101 outend becomes 130.
          if (!endmet) {
            endmet = true;
            remembered = klstack::tpvesk - outbase;
          }
          if (op == "EALL") neall += 1;
        }
        // Decided from the copy in topop before klrwoe_from runs, since closing takes the opener
        // off the operator stack.
        const bool closesvsum = op == "ESUM" && trim(topop) == "VSUM";
        if (closesvsum) nvsum -= 1;
        klrwoe_from(src, topop, tkop, recunit, pos, nxtpos, outbeg, false, trackint, errmes,
                    quilma_build);
        if (failed(errmes)) return peret(kMe, errmes);
        if (end) {
          // A sound statement leaves no operator, exactly one value, as many EALLs as quantifiers,
          // and a position just past rdend.
          if (klstack::tpopsk != 0 || nquant != neall || nxtpos != rdend + 1 || klstack::tpvtsk != 1) {
            quiet_status ig;
            ovto2i(R"(TPOPSK=%i, TPVTSK=%i)", R"(\x)", klstack::tpopsk, klstack::tpvtsk, ig);
            ovto2i(R"(NEALL=%i, NQUANT=%i)", R"(\x)", neall, nquant, ig);
            ovto2i(R"(NXTPOS=%i, RDEND=%i)", R"(\x)", nxtpos, rdend, ig);
            return raise_internal(kMe, "E-problem at EEQ", errmes);
          }
          outend = remembered + outbeg - 1;
          return finish();
        }
        // The closer must match the innermost construct. state stays 2, because the closed
        // construct is now an operand that an operator may follow.
        if (one_of(op, {"ESUM", "ECE", "EPROD", "EMAXS", "EMINS"})) {
          const std::string top = klstack::tpmosk > 0 ? mosk_at(klstack::tpmosk) : " ";
          const bool match = (op == "ESUM" && top == "s") || (op == "ECE" && (top == "e" || top == "E")) ||
                             (op == "EPROD" && top == "p") || (op == "EMAXS" && top == "x") ||
                             (op == "EMINS" && top == "n");
          if (!match) return raise_internal(kMe, "E-Expect s/e/p/x/n on MOSK", errmes);
          klstack::tpmosk -= 1;
          if (closesvsum) inpos -= 1;
        } else if (op == "ECOND") {
          if (klstack::tpmosk < 2) return raise_internal(kMe, "E-TPMOSK too small at ECOND", errmes);
          const std::string below = mosk_at(klstack::tpmosk - 1);
          // A quantifier's condition ends its construct, so both letters go. For a sum or the like
          // only c goes: its own letter stays until ESUM, EPROD and so on, and state 1 reads the
          // body.
          if (mosk_at(klstack::tpmosk) == "c" && below == "a") {
            klstack::tpmosk -= 2;
            state = 0;
          } else if (mosk_at(klstack::tpmosk) == "c" && one_of(below, {"s", "e", "E", "p", "x", "n"})) {
            klstack::tpmosk -= 1;
            state = 1;
          } else {
            return raise_internal(kMe, "E-Expect 'c' and 's/a/e' on MOSK", errmes);
          }
        } else if (op == "EFARG") {
          // The argument is complete; state 8 takes the token that follows it.
          state = 8;
        }
        break;
      }
      case 6:
      case 7:
      case 8: {
        // A function is counted when its bracket closes, so in LOGE(LOGE(X)) the inner one is
        // number 1. The test comes before klrwof, while the value on top of the stack is still the
        // argument.
        if (state == 8 && doarith && tktp == "op" && op == ")") {
          if (kldvik::tpfsk < 1) return raise_internal(kMe, "E-Expect TPFSK>=1", errmes);
          const std::string name = trim(kldvik::fnsk[static_cast<std::size_t>(kldvik::tpfsk - 1)]);
          kldvik::tpfsk -= 1;
          struct Fn {
            std::string_view kind, name;
            std::int32_t ordinal;
          } const fns[] = {{"log10", "LOG10", errorlog10no},
                           {"loge", "LOGE", errorlogeno},
                           {"sqrt", "SQRT", errorsqrtno},
                           {"logn", "LOGNORMAL", errorlognormalno},
                           {"clogn", "CUMLOGNORMAL", errorcumlognormalno}};
          // A call looks for a single kind of problem, so one counter, nfun, serves all five
          // functions.
          for (const auto& f : fns)
            if (kind == f.kind && name == f.name) {
              nfun += 1;
              if (nfun == f.ordinal) {
                located(0, vl(klstack::tpvtsk));
                return finish();
              }
            }
        }
        klrwof(state, tktp, tkop, lastname, static_cast<std::int32_t>(lastname.size()), false,
               trackint, errmes, quilma_build);
        if (failed(errmes)) return peret(kMe, errmes);
        break;
      }
      case 16: {
        if (tktp != "op" || op != "BCOND") return raise_internal(kMe, "E-Expected BCOND", errmes);
        // BCOND goes on the operator stack like an opener, so the condition's operators are
        // rewritten down to it when ECOND arrives.
        push_operator(tkop, pos);
        if (failed(errmes)) return;
        push_construct('c');
        if (failed(errmes)) return;
        state = 1;
        break;
      }
      case 26: {
        if (tktp != "op" || op != "IN") return raise_internal(kMe, "E-Expected IN", errmes);
        copy_out(pos, nxtpos - pos);
        if (failed(errmes)) return;
        if (klstack::tpmosk < 2) return raise_internal(kMe, "E-Unexpected TPMOSK", errmes);
        if (mosk_at(klstack::tpmosk - 1) != "e") return raise_internal(kMe, "E-Expect e on MOSK", errmes);
        // The change marks that IN has been read; ECOND and ECE accept either letter.
        mosk_at(klstack::tpmosk - 1) = "E";
        state = 27;
        break;
      }
      case 27: {
        if (tktp != "st") return raise_internal(kMe, "E-Expected set", errmes);
        copy_out(pos, nxtpos - pos);
        if (failed(errmes)) return;
        // The whole test becomes one value, and IN never reaches the operator stack. If the index
        // starts at cell 20 and the set ends at cell 24, nxtpos is 25 and the length 5, the number
        // of cells copied since iestart.
        push_value();
        if (failed(errmes)) return;
        klstack::vtsk[static_cast<std::size_t>(klstack::tpvtsk - 1)] = "l";
        klstack::ecsk[static_cast<std::size_t>(klstack::tpvtsk - 1)] = "s";
        vl(klstack::tpvtsk) = nxtpos - iestart;
        state = 2;
        break;
      }
      default:
        return raise_internal(kMe, "E-Unexpected state", errmes);
    }
    prevstate = handled;
  }
}
