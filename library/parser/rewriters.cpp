/*
 * Builds rewritten code by reducing the shared stacks of klstack, where each value has a type, a
 * complexity letter and a cell count, and its cells lie end to end on vesk. klpsop stores the
 * cells of an operator already entered on opsk; klrwou, klrwob and klrwoe_from later take that
 * operator with its operands and leave one value, while klrwof assembles a function call state by
 * state. Zeros and ones are carried as type letters so that terms can be folded away. Source
 * brackets around non-logical values are dropped, and the complexity letter decides where new ones
 * are written. Callers must test errmes after a call before using the stacks again.
 */
#include "parser/rewriters.h"

#include <algorithm>
#include <array>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "parser/klstack.h"
#include "parser/parser_stacks.h"
#include "parser/token_records.h"
#include "utilities/fixed_text.h"

namespace {

using Cells = std::vector<std::string>;

// The cells of one token (an operator or a short real constant).
Cells token_cells(std::string_view type, std::string_view text) {
  // Eight blank cells are room for one token; klttk0 reports in n how many it used and the rest
  // are cut off, so the size of the result is the token's length in cells.
  Cells buf(8, "    ");
  std::int32_t n = 0;
  quiet_status ignored;
  klttk0(0, 8, "MMREC", buf, 1, type, 0, text, n, false, ignored);
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}
Cells op_token(std::string_view text) { return token_cells("op", text); }
Cells rc_token(std::string_view text) { return token_cells("rc", text); }

// Stack positions count from 1, so the tp counters double as entry counts and position k is
// element k-1. These accessors make no range check: callers must first establish that the position
// exists.
std::string& vt(std::int32_t k) { return klstack::vtsk[static_cast<std::size_t>(k - 1)]; }
std::string& ec(std::int32_t k) { return klstack::ecsk[static_cast<std::size_t>(k - 1)]; }
std::string& ei(std::int32_t k) { return klstack::eisk[static_cast<std::size_t>(k - 1)]; }
std::int32_t& vl(std::int32_t k) { return klstack::velsk[static_cast<std::size_t>(k - 1)]; }
std::string& vcell(std::int32_t p) { return klstack::vesk[static_cast<std::size_t>(p - 1)]; }
std::string& ocell(std::int32_t p) { return klstack::oesk[static_cast<std::size_t>(p - 1)]; }

char letter(const std::string& s) { return s.empty() ? ' ' : s[0]; }

// The cells are returned as a copy padded to four characters, so a caller can rebuild a value from
// them and write it over the place they came from. A count of zero or less gives an empty list.
Cells vesk_range(std::int32_t first, std::int32_t count) {
  Cells c;
  for (std::int32_t i = 0; i < count; ++i) c.push_back(pad(vcell(first + i), 4));
  return c;
}
Cells oesk_range(std::int32_t first, std::int32_t count) {
  Cells c;
  for (std::int32_t i = 0; i < count; ++i) c.push_back(pad(ocell(first + i), 4));
  return c;
}
void append(Cells& to, const Cells& from) { to.insert(to.end(), from.begin(), from.end()); }

// Writes cells at vesk from position at on and makes the last of them the top, growing vesk to
// twice the needed size when it is too small. A failed growth is the caller's to pass up.
void put_vesk(std::int32_t at, const Cells& cells, std::string& errmes) {
  // The last position needed is also the new top: 3 cells written at 10 end at 12. An empty list
  // gives at - 1, which drops everything from at onwards.
  const std::int32_t need = at + static_cast<std::int32_t>(cells.size()) - 1;
  if (need > klstack::mmvesk) {
    klstack::klavek("d", 2 * need, need, errmes);
    if (failed(errmes)) return;
  }
  for (std::size_t i = 0; i < cells.size(); ++i)
    vcell(at + static_cast<std::int32_t>(i)) = cells[i];
  klstack::tpvesk = need;
}

// Reads the token source cells first..last (a file when recunit is set).
bool source_cells(std::string_view me, std::span<const std::string> src, std::int32_t recunit,
                  std::int32_t first, std::int32_t count, Cells& out, std::string& errmes) {
  out.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    std::string c(4, ' ');
    // With recunit 0 the position indexes src counting from 1; otherwise the same position is a
    // record number handed to klgtrc. A failed read ends the loop with false and leaves out partly
    // filled.
    if (recunit != 0) {
      klgtrc(recunit, first + i, c, errmes);
      if (failed(errmes)) {
        peret(me, errmes);
        return false;
      }
    } else {
      c = pad(src[static_cast<std::size_t>(first + i - 1)], 4);
    }
    out.push_back(c);
  }
  return true;
}

bool one_of(std::string_view s, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Prints cells as a diagnostic ahead of an error. Its own status goes to a throwaway object, so a
// failed print cannot replace the error about to be raised.
void cell_lines(std::int32_t first, std::int32_t count) {
  quiet_status ignored;
  for (std::int32_t p = first; p < first + count; ++p)
    ovto1(R"(VESK(%i)="%t")", pad(vcell(p), 4), p, ignored);
}

}  // namespace

// Returns the precedence number of an operator, where a smaller number binds tighter: "^" is 5,
// "*" is 40 and "R+" is 70. An unknown operator sets errmes and gives -1000, which must not be
// compared as a real precedence.
std::int32_t klprec(std::string_view op_in, std::string& errmes) {
  const std::string op = pad(op_in, 6);
  const std::size_t blank = op.find(' ');
  // A blank in front means an empty name, and no blank at all means the name fills all six places;
  // both are refused, so the name looked up has one to five characters.
  if (blank == 0 || blank == std::string::npos) {
    raise_internal("KLPREC", "E-Length error for '" + op + "'", errmes);
    return -1000;
  }
  struct Entry {
    std::int32_t number;
    std::initializer_list<std::string_view> names;
  };
  static const std::array<Entry, 25> table = {{
      {5, {"^"}},
      {10, {"RN", "VN"}},
      {20, {"RP", "VP"}},
      {40, {"*", "/", "SM"}},
      {60, {"R-", "V-"}},
      {70, {"R+", "V+"}},
      {72, {"LT", "LE", "EQ", "NE", "GT", "GE"}},
      {74, {"NOT"}},
      {76, {"AND"}},
      {78, {"OR"}},
      {80, {"ESUM", "EMAXS", "EMINS", "ECE"}},
      {82, {"EPROD"}},
      {88, {"RPROD"}},
      {90, {"RSUM", "VSUM", "VSU(", "MAXS", "MINS", "BCE"}},
      {100, {")"}},
      {102, {"("}},
      {105, {"ECOND"}},
      {106, {"BCOND"}},
      {111, {"EFARG"}},
      {112, {"BFARG"}},
      {113, {":="}},
      {120, {"EALL"}},
      {130, {"ALL"}},
      {140, {"EEQ", "EFM", "EUD"}},
      {150, {"BEQ", "BFM", "BUD"}},
  }};
  // The lookup uses the part before the first blank, so the padding of the argument does not
  // matter: "R+    " is found as "R+".
  const std::string_view name = std::string_view(op).substr(0, blank);
  for (const auto& e : table)
    if (one_of(name, e.names)) return e.number;
  raise_internal("KLPREC", "E-Unknown operator: " + op, errmes);
  return -1000;
}

// Copies the cells first..next-1 of an operator to the top of oesk and records their number for
// the top entry of opsk. The caller must have raised tpopsk for this operator beforehand, or the
// count would overwrite that of the operator below.
void klpsop(std::int32_t recunit, std::int32_t /*capacity*/, std::span<const std::string> src,
            std::int32_t first, std::int32_t next, std::string& errmes) {
  constexpr std::string_view me = "KLPSOP";
  // The end is exclusive: first 11 and next 13 give 2 cells. Room is made before the copy, with
  // twice the needed size requested.
  const std::int32_t c = next - first;
  const std::int32_t need = klstack::tpoesk + c;
  if (need > klstack::mmoesk) {
    klstack::klaoek("d", 2 * need, need, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  for (std::int32_t i = 1; i <= c; ++i) {
    std::string cell(4, ' ');
    if (recunit != 0) {
      klgtrc(recunit, first + i - 1, cell, errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else {
      cell = pad(src[static_cast<std::size_t>(first + i - 2)], 4);
    }
    ocell(klstack::tpoesk + i) = cell;
  }
  // The top moves only after all cells have been read, so a read failure in the loop leaves the
  // recorded height of oesk as it was.
  klstack::tpoesk += c;
  klstack::oelsk[static_cast<std::size_t>(klstack::tpopsk - 1)] = c;
}

// Combines the two top values with the top operator. Types are checked first, then operands of
// zero or one are folded away, and only what remains is written out as left, operator, right with
// the brackets that the complexities call for. The result takes the place of the left value.
void klrwob(std::string_view topop_in, bool zdiverr, bool& zdivfound, bool realonly, bool trackint,
            std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KLRWOB";
  const std::string topop = pad(topop_in, 6);
  const std::string op = trim(topop);
  zdivfound = false;
  const bool known =
      realonly ? one_of(op, {"*", "/", "R+", "R-", "LT", "LE", "GT", "GE", "NE", "EQ", "AND",
                             "OR", "^"})
               : one_of(op, {"*", "/", "SM", "R+", "R-", "V+", "V-", "LT", "LE", "GT", "GE",
                             "NE", "EQ", "AND", "OR", "^", ":="});
  if (!known && quilma_build) return raise_internal(me, "E-UNEXPECTED OPERATION", errmes);
  if (!known)
    return raise_internal(
        me, std::string(realonly ? "E-UNEXPECTED OPERATION [1]:" : "E-UNEXPECTED OPERATION [2]:") + topop,
        errmes);
  // Mode 1 of klrwcm::klrw permits one repair, a real times a vector written with "*". The older
  // release has no such mode, so the value is forced to 0 there.
  const std::int32_t fixing = quilma_build ? 0 : klrwcm::klrw;
  if (klstack::tpvtsk < 2 || klstack::tpopsk < 1)
    return raise_internal(me, "E-TOO FEW VALUES ON STACK", errmes);
  const std::int32_t lk = klstack::tpvtsk - 1, rk = klstack::tpvtsk;
  char L = letter(vt(lk)), R = letter(vt(rk));
  const std::int32_t NL = vl(lk), NR = vl(rk);

  // 5. Types.
  const bool arith = one_of(op, {"*", "/", "^", "R+", "R-"});
  const bool compare = one_of(op, {"LT", "LE", "GT", "GE", "EQ", "NE"});
  // The letter i counts as real only while integers are tracked. The letters 0 and 1 are known
  // constants, which the folding below relies on.
  auto real_like = [&](char t) { return t == 'r' || t == '0' || t == '1' || (trackint && t == 'i'); };
  bool convert = false;
  bool ok = false;
  if (arith || compare) {
    ok = real_like(L) && real_like(R);
    // Only a left operand of type r qualifies, so a converted product never meets the folding
    // rules for a known 0 or 1.
    if (!ok && fixing == 1 && op == "*" && L == 'r' && R == 'v') ok = convert = true;
  } else if (op == "AND" || op == "OR") {
    ok = L == 'l' && R == 'l';
  } else if (op == "SM") {
    ok = (L == 'r' || (trackint && L == 'i')) && (R == 'v' || R == 'z');
  } else if (op == "V+" || op == "V-") {
    ok = (L == 'v' || L == 'z') && (R == 'v' || R == 'z');
  } else {  // ":="
    // The target decides what may be assigned: a real takes real values, a vector also takes a
    // plain real, and any other target type is accepted without a test of the right side.
    if (L == 'r')
      ok = real_like(R);
    else if (L == 'v')
      ok = R == 'v' || R == 'r' || R == 'z';
    else
      ok = true;
  }
  if (!ok) {
    quiet_status ignored;
    if (!quilma_build) {
      ovto2i(R"(LV1=%i, LV2=%i)", R"(\x)", NL, NR, ignored);
      cell_lines(klstack::tpvesk - NR - NL + 1, std::max(0, NL) + std::max(0, NR));
    }
    ovto1(R"( KLRWOB. OP="%t")", topop, 0, ignored);
    ovto2(R"( KLRWOB. VT1="%t", VT2="%t")", R"(\x)", std::string(1, L), std::string(1, R), 0, 0,
          ignored);
    return raise_internal(me, "E-Unexpected value types", errmes);
  }

  // 6, 7.
  const std::int32_t K = klstack::oelsk[static_cast<std::size_t>(klstack::tpopsk - 1)];
  const char CL = letter(ec(lk)), CR = letter(ec(rk));
  if (convert) {
    // The operator is changed in place by replacing its first cell, which works only if both
    // tokens have the same length. R is then treated as real so the "*" rules apply, and finish
    // sets the type back to v.
    if (op_token("*").size() != op_token("SM").size())
      return raise_internal(me, "E-ConvertMultToSM problem", errmes);
    ocell(klstack::tpoesk - K + 1) = op_token("SM")[0];
    R = 'r';
  }

  // 8. Checks.
  auto cplx_ok = [](char c) { return c == 's' || c == 't' || c == 'w'; };
  if (!cplx_ok(CL) || !cplx_ok(CR)) return raise_internal(me, "E-unexpected expression complexity", errmes);
  // OR yields complexity w, so an OR operand of AND must have passed through klrwoe_from, which
  // keeps brackets around logical values and marks them t.
  if (op == "AND" && (CL == 'w' || CR == 'w')) return raise_internal(me, "E-Unexpected EC for AND", errmes);
  // A known zero has no cells, so a nonzero length means type and length have drifted apart. Type
  // 1 is not tested, because a folded power carries the cells of "1.0".
  if ((R == '0' || R == 'z') && NR != 0) return raise_internal(me, "E-length error", errmes);
  if ((L == '0' || L == 'z') && NL != 0) return raise_internal(me, "E-length error", errmes);
  if (NR < 0 || NL < 0) return raise_internal(me, "E-LV error", errmes);

  // The right value ends at the top of vesk and the left one lies just before it. With tpvesk 20,
  // NL 3 and NR 4, the left starts at 14 and the right at 17.
  const std::int32_t lstart = klstack::tpvesk - NR - NL + 1;
  const std::int32_t rstart = lstart + NL;
  // Pops one value and the operator with its K cells. The result must already be stored at lk,
  // since a converted product has its type overwritten here.
  auto finish = [&]() {
    klstack::tpvtsk = lk;
    klstack::tpopsk -= 1;
    klstack::tpoesk -= K;
    if (vl(lk) < 0) return raise_internal(me, "E-New LV error", errmes);
    if (convert) vt(lk) = "v";
  };
  auto keep_left = [&]() {
    klstack::tpvesk = lstart + NL - 1;
    finish();
  };
  // The right cells slide down over the left ones, and type, length, complexity and ei must move
  // with them; otherwise the entry at lk would still describe the dropped left operand.
  auto keep_right = [&]() {
    const Cells right = vesk_range(rstart, NR);
    for (std::int32_t i = 0; i < NR; ++i) vcell(lstart + i) = right[static_cast<std::size_t>(i)];
    klstack::tpvesk = lstart + NR - 1;
    vt(lk) = vt(rk);
    vl(lk) = NR;
    ec(lk) = ec(rk);
    ei(lk) = ei(rk);
    finish();
  };
  auto known_value = [&](const char* type, const Cells& cells) {
    // Both operands are dropped before the constant is written. For "0" and "z" no cells are
    // passed, which keeps the rule that zeros have length 0.
    klstack::tpvesk = lstart - 1;
    if (!cells.empty()) {
      put_vesk(lstart, cells, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    vt(lk) = type;
    vl(lk) = static_cast<std::int32_t>(cells.size());
    ec(lk) = "t";
    finish();
  };

  // 9. Folding.
  if (op == "SM" && R == 'z') return known_value("z", {});
  // Division by zero is tested ahead of the rule for a zero numerator, so 0/0 is reported and not
  // folded to 0. Without zdiverr the return leaves both values and the operator on the stacks, and
  // the caller has to act on zdivfound.
  if (op == "/" && R == '0') {
    zdivfound = true;
    if (zdiverr) return raise_internal(me, "E-Division by zero", errmes);
    return;
  }
  if (op == "*" && R == '0') return known_value("0", {});
  // A power with exponent 0 becomes type 1 with the cells of "1.0", so later products can still
  // drop it. The base must not be a known zero; that case is the error below.
  if (op == "^" && L != '0' && R == '0') return known_value("1", rc_token("1.0"));
  if (op == "^" && L == '0' && R == '0')
    return raise_internal(me, "E-Zero raised to the power zero is undefined", errmes);
  if (L == '0' && (op == "*" || op == "/")) return known_value("0", {});
  // Dropping a neutral operand: x+0, x-0, x*1, x/1 and x^1 keep the left value. A base of 1 keeps
  // it too, since 1 to any power is 1.
  if (R == '0' && (op == "R+" || op == "R-")) return keep_left();
  if (R == '1' && (op == "*" || op == "/")) return keep_left();
  if (R == 'z' && (op == "V+" || op == "V-")) return keep_left();
  if (op == "^" && (L == '1' || R == '1')) return keep_left();
  if (L == '1' && op == "*") return keep_right();
  if (L == '0' && op == "R+") return keep_right();
  if (L == 'z' && op == "V+") return keep_right();
  // A zero has no cells, so an assignment must spell it out as "0.0" or the statement would end
  // after the operator. The entry keeps the type and complexity of its left side.
  if (op == ":=" && (R == '0' || R == 'z')) {
    Cells out = vesk_range(lstart, NL);
    append(out, oesk_range(klstack::tpoesk - K + 1, K));
    append(out, rc_token("0.0"));
    klstack::tpvesk = lstart - 1;
    put_vesk(lstart, out, errmes);
    if (failed(errmes)) return peret(me, errmes);
    vl(lk) = static_cast<std::int32_t>(out.size());
    return finish();
  }

  // 10. The general case.
  const bool unary_minus = (op == "V-" && L == 'z') || (op == "R-" && L == '0');
  bool lbr = false, rbr = false;
  if (op == "*" || op == "SM") {
    lbr = CL == 'w';
    rbr = CR == 'w';
  } else if (op == "/") {
    lbr = CL == 'w';
    // A divisor that is itself a product needs brackets: a/(b*c) would otherwise read as (a/b)*c.
    // A numerator needs them only for complexity w.
    rbr = CR == 's' || CR == 'w';
  } else if (op == "^") {
    // Both sides of a power are bracketed whatever their complexity.
    lbr = rbr = true;
  } else if (op == "R-" || op == "V-") {
    // Only the right side matters for a minus: a-(b+c) would change its value without brackets,
    // while a left sum can stand as it is.
    rbr = CR == 'w';
  }
  Cells left, right, middle;
  // Known zeros have no cells and are spelled "0" here, as in a comparison with zero. A zero
  // vector on the left stays empty, because what gets this far with it is the unary minus.
  if (!unary_minus && L != 'z') left = L == '0' ? rc_token("0") : vesk_range(lstart, NL);
  right = R == '0' ? rc_token("0") : vesk_range(rstart, NR);
  // A vector of complexity s already holds a scalar factor in front, so the new scalar joins it
  // with an ordinary product: a times (b SM v) becomes a*b SM v, with one SM left. For the same
  // reason a minus before such a vector is the real RN and not VN.
  if (op == "SM" && CR == 's')
    middle = op_token("*");
  else if (op == "V-" && L == 'z')
    middle = op_token(CR == 's' ? "RN" : "VN");
  else if (op == "R-" && L == '0')
    middle = op_token("RN");
  else
    middle = oesk_range(klstack::tpoesk - K + 1, K);
  Cells out;
  // An absent left operand must not leave an empty pair of brackets behind.
  if (!left.empty() || (lbr && !unary_minus && L != 'z')) {
    if (lbr) append(out, op_token("("));
    append(out, left);
    if (lbr) append(out, op_token(")"));
  }
  append(out, middle);
  if (rbr) append(out, op_token("("));
  append(out, right);
  if (rbr) append(out, op_token(")"));
  put_vesk(lstart, out, errmes);
  if (failed(errmes)) return peret(me, errmes);

  // 11. The result.
  std::string type;
  // Integer type survives only when both operands are i and the operator is not a division; an i
  // combined with a known 1 already gives r.
  if (arith)
    type = (trackint && L == 'i' && R == 'i' && op != "/") ? "i" : "r";
  else if (compare)
    type = "l";
  else if (op == "SM" || op == "V-")
    type = "v";
  else
    type = std::string(1, L);
  std::string cplx;
  // The letter tells the next operator how loosely this result is bound: s for products, t for
  // what needs no brackets, w for the rest. Powers fall in the last group with sums, so (a)^(b) is
  // bracketed again when it becomes a factor.
  if (op == "*" || op == "SM" || op == "AND") {
    cplx = "s";
  } else if (op == "/" && quilma_build) {
    cplx = "s";
  } else if (op == "/") {
    // How a quotient is ranked is a setting: with "s" it stands bare as a factor, with "w" it is
    // bracketed there. Other values are refused.
    const std::string d = klstack::divisionecskchar;
    if (d != "s" && d != "w")
      return raise_internal(me, "E-Unexpected value for DivisionECSKChar:" + d, errmes);
    cplx = d;
  } else if (unary_minus) {
    // A minus before a product stays a product for the purpose of later brackets, so it is still
    // enclosed when used as a divisor.
    cplx = CR == 's' ? "s" : "t";
  } else if (compare) {
    cplx = "t";
  } else {
    cplx = "w";
  }
  vt(lk) = type;
  vl(lk) = static_cast<std::int32_t>(out.size());
  ec(lk) = cplx;
  finish();
}

void klrwoe(std::string_view topop, std::string_view tkop, std::int32_t recunit, std::int32_t pos,
            std::int32_t nxtpos, std::int32_t& outbeg, bool realonly, bool trackint,
            std::string& errmes, bool quilma_build) {
  // The closing operator is read from vesk itself when recunit is 0.
  klrwoe_from(klstack::vesk, topop, tkop, recunit, pos, nxtpos, outbeg, realonly, trackint,
              errmes, quilma_build);
}

// Closes a bracketed construct whose body is the top value and whose opening operator is on top of
// opsk. The stored opening cells, the body and the closing cells from pos..nxtpos-1 become one
// value, unless the construct can be dropped.
void klrwoe_from(std::span<const std::string> src, std::string_view topop_in,
                 std::string_view tkop_in, std::int32_t recunit, std::int32_t pos,
                 std::int32_t nxtpos, std::int32_t& outbeg, bool realonly, bool trackint,
                 std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KLRWOE";
  const std::string topop = pad(topop_in, 6), tkop = pad(tkop_in, 6);
  const std::string open = trim(topop), close = trim(tkop);
  struct Pair {
    std::string_view open, close;
  };
  static constexpr Pair pairs[] = {
      {"BEQ", "EEQ"},     {"BUD", "EUD"},   {"BFM", "EFM"},     {"BBS", "EBS"},
      {"RSUM", "ESUM"},   {"VSUM", "ESUM"}, {"ALL", "EALL"},    {"BCOND", "ECOND"},
      {"(", ")"},         {"BFARG", "EFARG"}, {"BCE", "ECE"},   {"BCE", "ESUM"},
      {"RPROD", "EPROD"}, {"MAXS", "EMAXS"}, {"MINS", "EMINS"}};
  bool paired = false;
  // BCE may end in ECE or ESUM, so the pair has to be matched and not just the closing name. VSUM
  // is refused when only real code is expected.
  for (const auto& p : pairs)
    if (p.open == open && p.close == close && !(realonly && open == "VSUM")) paired = true;
  if (!paired) return raise_internal(me, "E-UNEXPECTED OPERATIONS", errmes);
  if (klstack::tpvtsk < 1 || klstack::tpopsk < 1) return raise_internal(me, "E-TOO FEW VALUES", errmes);
  const std::int32_t top = klstack::tpvtsk;
  char T = letter(vt(top));
  const std::int32_t N = vl(top);
  const char C = letter(ec(top));
  const std::int32_t K = klstack::oelsk[static_cast<std::size_t>(klstack::tpopsk - 1)];

  // 3. Body types.
  auto in = [](char t, std::string_view set) { return set.find(t) != std::string_view::npos; };
  bool ok;
  bool convert = false;
  if (open == "BEQ") ok = in(T, "rvz");
  else if (open == "BUD" || open == "BFM") ok = in(T, "r0");
  else if (open == "RSUM" || open == "BFARG") ok = in(T, "r01");
  else if (open == "VSUM") ok = in(T, "vz");
  else if (open == "ALL" || open == "BCE") ok = in(T, "rvz01");
  else if (open == "(") ok = in(T, "rvz01l");
  else if (open == "BCOND") ok = T == 'l';
  else if (open == "BBS") ok = true;
  else ok = T == 'r';  // RPROD, MAXS, MINS
  if (!ok && trackint && T == 'i' && open != "BEQ" && open != "BUD" && open != "VSUM") ok = true;
  // In mode 1 a real sum over a vector body is turned into a vector sum. T is then set to r for
  // the steps below, and the type goes back to v at the end.
  if (!ok && !quilma_build && klrwcm::klrw == 1 && open == "RSUM" && T == 'v') ok = convert = true;
  if (!ok) {
    quiet_status ignored;
    ovto1(R"(KLRWOE. VT="%t")", std::string(1, T), 0, ignored);
    ovto2(R"(KLRWOE. TOPOP="%t", TKOP="%t)", R"(\x)", topop, tkop, 0, 0, ignored);
    return raise_internal(
        me, quilma_build ? std::string("E-UNEXPECTED VALUE TYPE") : "E-UNEXPECTED VALUE TYPE: " + std::string(1, T),
        errmes);
  }
  if (C != 's' && C != 't' && C != 'w') return raise_internal(me, "E-Unexpected expression complexity", errmes);
  if ((T == '0' || T == 'z') && N != 0) return raise_internal(me, "E-length mismatch", errmes);

  const bool bce_esum = open == "BCE" && close == "ESUM";
  // When ESUM closes a BCE, a one-cell ECE is written in its place, so the length of the source
  // token is not used.
  const std::int32_t M = bce_esum ? 1 : nxtpos - pos;
  if (convert) {
    T = 'r';
    if (op_token("RSUM").size() != op_token("VSUM").size())
      return raise_internal(me, "E-ConvertRSUMToVSUM problem", errmes);
    ocell(klstack::tpoesk - K + 1) = op_token("VSUM")[0];
  }
  auto remove_open = [&]() {
    klstack::tpopsk -= 1;
    klstack::tpoesk -= K;
  };

  // 7. The end of a condition travels with the operator that owns it.
  if (close == "ECOND") {
    // The entry just below BCOND must be an operator that can carry a condition, because the cells
    // are handed over to it.
    if (klstack::tpopsk < 2 ||
        !one_of(trim(klstack::opsk[static_cast<std::size_t>(klstack::tpopsk - 2)]),
                {"ALL", "VSUM", "RSUM", "RPROD", "MAXS", "MINS", "BCE"}))
      return raise_internal(me, "E-Unexp OPSK at ECOND", errmes);
    Cells closing;
    if (!source_cells(me, src, recunit, pos, M, closing, errmes)) return;
    const std::int32_t need = klstack::tpoesk + N + M;
    if (need > klstack::mmoesk) {
      klstack::klaoek("d", 2 * need, need, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    const Cells cond = vesk_range(klstack::tpvesk - N + 1, N);
    for (std::int32_t i = 0; i < N; ++i) ocell(klstack::tpoesk + 1 + i) = cond[static_cast<std::size_t>(i)];
    for (std::int32_t i = 0; i < M; ++i)
      ocell(klstack::tpoesk + N + 1 + i) = closing[static_cast<std::size_t>(i)];
    // BCOND leaves opsk but its cells stay on oesk and are credited to the owner, which later
    // writes them all in front of its body. With an owner of 4 cells, BCOND 1, condition 5 and
    // ECOND 1, the owner gets 4+1+5+1 = 11, while tpoesk rises by only 6 because BCOND was already
    // counted.
    klstack::tpopsk -= 1;
    klstack::oelsk[static_cast<std::size_t>(klstack::tpopsk - 1)] += K + N + M;
    klstack::tpoesk += N + M;
    klstack::tpvtsk -= 1;
    klstack::tpvesk -= N;
    return;
  }

  // 8. Every other closing operator.
  if ((T == '0' || T == 'z') && (close == ")" || close == "ESUM" || close == "ECE")) {
    ec(top) = "t";
    remove_open();
    if (convert) vt(top) = "v";
    return;
  }
  // Brackets around a real or vector are dropped and the body keeps its complexity, from which
  // klrwob and klrwou decide whether to write new ones. Logical values go on and keep theirs.
  if (close == ")" && T != 'l') {
    remove_open();
    if (convert) vt(top) = "v";
    return;
  }
  // K includes a condition taken over at ECOND, so it comes out between the opening operator and
  // the body.
  Cells out = oesk_range(klstack::tpoesk - K + 1, K);
  bool constant = false;
  // A constant that carries no cells is spelled out here, since the enclosing construct, such as a
  // function argument, needs a body.
  if (N > 0) {
    append(out, vesk_range(klstack::tpvesk - N + 1, N));
  } else if (T == '0') {
    append(out, rc_token("0"));
    constant = true;
  } else if (T == '1') {
    append(out, rc_token("1"));
    constant = true;
  }
  if (bce_esum) {
    const Cells ece = op_token("ECE");
    tsteqi(static_cast<std::int32_t>(ece.size()), 1, "E 1 210", errmes);
    if (failed(errmes)) return peretm(me, errmes);
    append(out, ece);
  } else {
    Cells closing;
    // The closing cells are copied before put_vesk runs: src may be vesk itself, and the write can
    // cover or grow it.
    if (!source_cells(me, src, recunit, pos, M, closing, errmes)) return;
    append(out, closing);
  }
  put_vesk(klstack::tpvesk - N + 1, out, errmes);
  if (failed(errmes)) return peret(me, errmes);
  vl(top) = static_cast<std::int32_t>(out.size());
  // A construct around a constant is no longer that constant: a sum of ones is not 1. Leaving the
  // letter would let klrwob fold it away, and a 0 would break the rule of zero length.
  if (T == '1' || (T == '0' && constant)) vt(top) = "r";
  ec(top) = "t";
  if ((close == "EEQ" || close == "EALL") && letter(vt(top)) == 'z') vt(top) = "v";
  // For these statement-level constructs the caller's start is moved past the opening cells,
  // including any condition stored with them.
  if (close == "EEQ" || close == "EUD" || close == "EALL") outbeg += K;
  remove_open();
  if (convert) vt(top) = "v";
}

// Applies a sign or NOT to the top value in place; the number of values stays the same and one
// operator is popped.
void klrwou(std::string_view topop_in, bool realonly, bool trackint, std::string& errmes,
            bool quilma_build) {
  constexpr std::string_view me = "KLRWOU";
  const std::string topop = pad(topop_in, 6);
  const std::string op = trim(topop);
  auto fail = [&](const std::string& text) {
    if (klstack::tpvtsk >= 1 && !quilma_build) {
      const std::int32_t n = vl(klstack::tpvtsk);
      cell_lines(klstack::tpvesk - n + 1, std::max(0, n));
    }
    raise_internal(me, text, errmes);
  };
  const bool known = realonly ? one_of(op, {"RP", "RN", "NOT"})
                              : one_of(op, {"RP", "RN", "VP", "VN", "NOT"});
  if (!known && quilma_build) return fail("E-UNEXPECTED OPERATION");
  if (!known)
    return fail(std::string(realonly ? "E-UNEXPECTED OPERATION [1]:" : "E-UNEXPECTED OPERATION [2]:") + topop);
  if (klstack::tpvtsk < 1 || klstack::tpopsk < 1) return fail("E-TOO FEW VALUES ON STACK");
  const std::int32_t top = klstack::tpvtsk;
  char T = letter(vt(top));
  const std::int32_t N = vl(top);
  const char C = letter(ec(top));
  const std::int32_t K = klstack::oelsk[static_cast<std::size_t>(klstack::tpopsk - 1)];
  const bool real = op == "RP" || op == "RN";
  char remembered = ' ';
  // quilma's build has no message suffixes and no mode "fix".
  auto suffix = [&](const std::string& text) { return quilma_build ? std::string() : text; };
  // In mode 1 a real sign on a vector is accepted. T plays the matching real type so that the real
  // rules apply, and finish puts the remembered vector type back.
  if (!quilma_build && klrwcm::klrw == 1 && real && (T == 'v' || T == 'z')) {
    remembered = T;
    T = T == 'v' ? 'r' : '0';
  }
  if (real) {
    if (!(T == 'r' || T == '0' || T == '1' || (trackint && T == 'i'))) {
      quiet_status ignored;
      if (!quilma_build) {
        ovtol("AreFixing", klrwcm::klrw != 0, ignored);
        ovto2(R"(VT="%t", OP="%t")", R"(\x)", std::string(1, T), topop, 0, 0, ignored);
      }
      return fail("E-UNEXPECTED VALUE TYPE FOR REAL OPERATION" +
                  suffix(std::string(trackint ? " [1]:" : " [2]:") + std::string(1, T)));
    }
  } else if (op == "VP" || op == "VN") {
    if (T != 'v' && T != 'z')
      return fail("E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION" + suffix(":" + std::string(1, T)));
  } else if (T != 'l') {
    return fail("E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION" + suffix(":" + std::string(1, T)));
  }
  if (remembered != ' ') {
    if (op_token("RP").size() != op_token("VP").size()) return fail("E-ConvertROPtoVOP problem [1]");
    if (op_token("RN").size() != op_token("VN").size()) return fail("E-ConvertROPtoVOP problem [2]");
    if (op == "RP") return fail("E-Unexpected OP to be converted");
    // Only the first cell changes, hence the length tests above; op itself remains "RN" for the
    // branches below.
    ocell(klstack::tpoesk - K + 1) = op_token("VN")[0];
  }
  if (C != 's' && C != 't' && C != 'w') return fail("E-Unexpected expression complexity");
  if ((T == '0' || T == 'z') && N != 0) return fail("E-length error");
  auto finish = [&]() {
    klstack::tpopsk -= 1;
    klstack::tpoesk -= K;
    if (remembered != ' ') vt(top) = std::string(1, remembered);
  };
  // A plus sign and the negative of zero add nothing, so the operator is removed without touching
  // the cells.
  if (T == 'z' || op == "RP" || op == "VP" || (op == "RN" && T == '0')) return finish();
  // The mark in ei tells a negated known one ("N1") from other real negations ("N"); a vector
  // minus leaves ei unchanged.
  if (op == "RN") ei(top) = pad(T == '1' ? "N1" : "N", 4);
  const std::int32_t start = klstack::tpvesk - N + 1;
  const Cells body = vesk_range(start, N);
  Cells out;
  // The vector is a scalar multiple, so the minus binds to its leading scalar and is written as
  // the real sign.
  if (op == "VN" && C == 's') {
    out = op_token("RN");
    append(out, body);
  } else if (C == 'w' && op != "NOT") {
    // Without brackets the minus would reach only the first term: the negative of a+b must be
    // -(a+b).
    out = oesk_range(klstack::tpoesk - K + 1, K);
    append(out, op_token("("));
    append(out, body);
    append(out, op_token(")"));
  } else {
    out = oesk_range(klstack::tpoesk - K + 1, K);
    append(out, body);
  }
  put_vesk(start, out, errmes);
  if (failed(errmes)) return peret(me, errmes);
  vl(top) = static_cast<std::int32_t>(out.size());
  if (C == 'w') ec(top) = "t";
  // C is the complexity before this step. A comparison or a bracketed condition has t and passes;
  // a bare AND (s) or OR (w) does not.
  if (op == "NOT" && C != 't') return fail("E-NOT only applies to t");
  // A negated 1 becomes r, so later products no longer treat it as a neutral factor.
  if (op == "RN") vt(top) = (trackint && T == 'i') ? "i" : "r";
  else if (op == "VN") vt(top) = "v";
  finish();
}

// Builds a function call across several calls, with state as the memory between them: 1 takes the
// name, 6 the "(", 7 a BFARG, 8 a "," or ")". After BFARG the state is 1 again so that the
// argument can be parsed, possibly as another call; a finished call gives 2.
void klrwof(std::int32_t& state, std::string_view tktp_in, std::string_view tkop_in,
            std::string_view fname, std::int32_t fnlength, bool clearei, bool /*trackint*/,
            std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KLRWOF";
  const std::string tktp = pad(tktp_in, 2), tkop = pad(tkop_in, 6);
  const std::string op = trim(tkop);
  quiet_status ignored;
  // Writes one token after the top of vesk and returns its cell count (0 after a failure).
  auto write_vesk = [&](std::string_view type, std::string_view text) {
    std::int32_t n = 0;
    klttk(0, klstack::mmvesk, "MMVESK", {}, klstack::tpvesk + 1, type, 0, text, n, errmes);
    if (failed(errmes)) return -1;
    klstack::tpvesk += n;
    return n;
  };
  if (state == 1) {
    if (tktp != "fn") return raise_internal(me, "E-Expected function", errmes);
    // A negative length counts as 0 and one beyond the end of fname is cut to its size.
    const std::size_t len = fnlength < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(fnlength), fname.size());
    const std::int32_t n = write_vesk("fn", fname.substr(0, len));
    if (n < 0) return peret(me, errmes);
    if (klstack::tpvtsk >= klstack::mmvtsk) {
      klstack::klavtk("d", 2 * (klstack::tpvtsk + 1), klstack::tpvtsk + 1, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    klstack::tpvtsk += 1;
    vl(klstack::tpvtsk) = n;
    // Type f and a blank complexity mark an unfinished call. The arithmetic routines accept
    // neither, so the entry cannot be used as an operand before ")" completes it.
    vt(klstack::tpvtsk) = "f";
    ec(klstack::tpvtsk) = " ";
    if (clearei) ei(klstack::tpvtsk) = "    ";
    state = 6;
    if (quilma_build) return;
    // Open calls are kept on their own stack so that nested ones can be told apart; it is enlarged
    // before the new entry is made.
    if (kldvik::tpfskklrwof >= kldvik::mmfskklrwof) {
      const std::int32_t need = kldvik::tpfskklrwof + 1;
      kldvik::klafskklrwof("d", 3 * need, 3 * need, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    kldvik::tpfskklrwof += 1;
    const auto at = static_cast<std::size_t>(kldvik::tpfskklrwof - 1);
    kldvik::fnskklrwof[at] = pad(fname.substr(0, len), 12);
    kldvik::fnvtskklrwof[at] = " ";
    kldvik::fnnaskklrwof[at] = 0;
    return;
  }
  if (state != 6 && state != 7 && state != 8) return raise_internal(me, "E-Unexpected state", errmes);
  if (tktp != "op") {
    ovto1(R"(STATE=%i, TKTP=%t)", "\"" + tktp + "\"", state, ignored);
    return raise_internal(me, "E-Expected operator", errmes);
  }
  auto unexpected = [&]() {
    ovto1(R"(STATE=%i, TKOP=%t)", "\"" + tkop + "\"", state, ignored);
    raise_internal(me, "E-Unexpected operator for this state", errmes);
  };
  if (state == 6) {
    if (op != "(") return unexpected();
    if (klstack::tpvtsk < 1) return raise_internal(me, "E-Expected TPVTSK at least 1", errmes);
    const std::int32_t n = write_vesk("op", "(");
    if (n < 0) return peret(me, errmes);
    vl(klstack::tpvtsk) += n;
    state = 7;
    return;
  }
  if (state == 7) {
    if (op != "BFARG") return unexpected();
    if (klstack::tpopsk >= klstack::mmopsk) {
      klstack::klaopk("d", 2 * (klstack::tpopsk + 1), klstack::tpopsk + 1, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    // BFARG is entered like any operator, with its cells on oesk and their number in oelsk, so
    // that klrwoe_from can close it at EFARG.
    klstack::tpopsk += 1;
    klstack::opsk[static_cast<std::size_t>(klstack::tpopsk - 1)] = tkop;
    std::int32_t n = 0;
    klttk(0, klstack::mmoesk, "MMOESK", {}, klstack::tpoesk + 1, "op", 0, op, n, errmes);
    if (failed(errmes)) return peret(me, errmes);
    klstack::tpoesk += n;
    klstack::oelsk[static_cast<std::size_t>(klstack::tpopsk - 1)] = n;
    state = 1;
    return;
  }
  if (op != "," && op != ")") return unexpected();
  // The argument must be the top value and the unfinished call the one below it.
  if (klstack::tpvtsk < 2) return raise_internal(me, "E-Expected TPVTSK at least 2", errmes);
  const std::int32_t n = write_vesk("op", op);
  if (n < 0) return peret(me, errmes);
  // The argument and the new token already follow the call's cells on vesk, so merging only adds
  // lengths. A name of 3 cells and "(" make 4; with an argument of 6 and ")" of 1 the call has
  // 4+1+6 = 11.
  vl(klstack::tpvtsk - 1) += n + vl(klstack::tpvtsk);
  klstack::tpvtsk -= 1;
  if (op == ",") {
    state = 7;
    return;
  }
  // The finished call is an ordinary real that needs no brackets in later operations.
  vt(klstack::tpvtsk) = "r";
  ec(klstack::tpvtsk) = "t";
  if (clearei) ei(klstack::tpvtsk) = "    ";
  state = 2;
  if (quilma_build) return;
  // The call that ends is the innermost one, so its entry is the top. An empty stack here means
  // that starts and ends of calls do not match.
  if (kldvik::tpfskklrwof > 0) {
    kldvik::tpfskklrwof -= 1;
    return;
  }
  ovto1(R"(\n  tpfskKLRWOF=%i)", " ", kldvik::tpfskklrwof, ignored);
  raise_internal(me, "E-Expect tpfskKLRWOF>0 at end of a function", errmes);
}
