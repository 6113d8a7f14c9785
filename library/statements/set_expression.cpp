// Set expressions evaluated on the kgbas1 stacks: operands and their names pushed, the five
// operators applied left to right as they meet a lower or equal operator, parentheses grouping.
#include "statements/set_expression.h"

#include <algorithm>
#include <vector>

#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "parser/token_records.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "utilities/fixed_text.h"

namespace {

constexpr std::string_view kMe = "KGSTEXP";
constexpr std::string_view kMe1 = "KGSTEXP1";
// Stands for the place after the last term. A stored term of 0 is refused in both states, so the
// two can't be confused.
constexpr std::int32_t kEndMark = 0;

// Element names match whatever their case. Both are first brought to the 12-character width, so a
// trimmed name equals its blank-padded form.
bool same_name(std::string_view a, std::string_view b) {
  return lower_case(pad(a, 12)) == lower_case(pad(b, 12));
}

bool contains(const std::vector<std::string>& names, std::string_view n) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& x) { return same_name(x, n); });
}

// The stacks grow to twice what is needed, keeping their contents.
bool room_sets(std::int32_t need, std::string& errmes) {
  if (need <= kgbas1::DIMSETEXPSTACK) return true;
  kgbas1::kgrasetexpstack(2 * need, errmes);
  if (failed(errmes)) return peret(kMe), false;
  return true;
}
bool room_ops(std::int32_t need, std::string& errmes) {
  if (need <= kgbas1::DIMSETEXPOPSTACK) return true;
  kgbas1::kgrasetexpopstack(2 * need, errmes);
  if (failed(errmes)) return peret(kMe), false;
  return true;
}
bool room_elts(std::int32_t need, std::string& errmes) {
  if (need <= kgbas1::DIMSETEXPELTSTACK) return true;
  kgbas1::kgrasetexpeltstack(2 * need, errmes);
  if (failed(errmes)) return peret(kMe), false;
  return true;
}

// Returns copies of the names of the operand at this stack position. The caller needs copies
// because it writes its result from the first operand's start, over the names it is still working
// from.
std::vector<std::string> operand_names(std::int32_t top) {
  using namespace kgbas1;
  std::vector<std::string> v;
  const std::int32_t s = SETEXPSTARTSTACK(top), n = SETEXPSIZESTACK(top);
  v.reserve(static_cast<std::size_t>(std::max(0, n)));
  for (std::int32_t k = 0; k < n; ++k) v.push_back(SETEXPELTSTACK(s + k));
  return v;
}

}  // namespace

// Turns terms back into readable text: set names as they are, singletons in quotes, operators as
// characters. It changes neither the stacks nor the stored terms, so kgstexp can call it in the
// middle of an evaluation.
void kgstexp1(std::int32_t setstart, std::int32_t nsingbefore, std::int32_t firstpos,
              std::int32_t lastpos, const TableArray<std::string>& stnm,
              std::int32_t& issingleset, std::string& text, std::string& errmes) {
  using namespace kgbas1;
  // The length of text on entry is the room available. The result is left-justified in it and
  // padded with blanks.
  const std::size_t cap = text.size();
  text.assign(cap, ' ');
  // Only a lone set number counts as one set. A lone singleton, or a set in parentheses (three
  // terms), gives 0, so the caller words its message for an expression.
  issingleset = (firstpos == lastpos && SETEXPARRAY(firstpos) > 0) ? 1 : 0;
  std::int32_t nsing = nsingbefore;
  // Singleton names are stored apart from the terms and found by counting. With nsingbefore 3 and
  // one singleton between setstart and firstpos, the first singleton met in the part is number 5.
  for (std::int32_t p = setstart; p < firstpos; ++p)
    if (SETEXPARRAY(p) < -19) ++nsing;
  std::string out;
  for (std::int32_t p = firstpos; p <= lastpos; ++p) {
    const std::int32_t t = SETEXPARRAY(p);
    if (t > 0) {
      out += trim(stnm(t));
    } else if (t < -19) {
      ++nsing;
      out += "\"" + trim(SETSINGLETONARRAY(nsing)) + "\"";
    } else {
      char c = ' ';
      if (!kgintissetop(t, c, errmes) && !failed(errmes)) kgsetopaschar(t, c, errmes);  // a zero term
      if (failed(errmes)) return peret(kMe1);
      out += c;
    }
  }
  // Text that does not fit is an internal error, not cut short. Nothing has been copied at this
  // point, so text is still blank.
  if (out.size() > cap) {
    ovto2i(R"(ExpLen=%i, LenOutputString=%i)", R"(\x)", static_cast<std::int32_t>(out.size()),
           static_cast<std::int32_t>(cap), errmes);
    return raise_internal(kMe1, "E-ThisExpression not long enough", errmes);
  }
  std::copy(out.begin(), out.end(), text.begin());
}

// Evaluates the expression in one pass with an operand stack and an operator stack. Each operand
// entry holds its size, the start of its names on the element stack, and the first and last term
// it came from. The names serve the set operations and the term positions serve the error
// messages.
void kgstexp(std::string_view caller, std::int32_t setno, std::int32_t /*mmnst*/,
             std::int32_t /*numst*/, const TableArray<std::int32_t>& ssz,
             const TableArray<std::int32_t>& elad, const TableArray<std::string>& /*stelst*/,
             const TableArray<std::string>& stnm, std::int32_t eltun, std::int32_t doelements,
             std::int32_t justdosize, const SetExpressionStatement& statement,
             std::int32_t& doneok, std::string& errortype, std::int32_t& thissetsize,
             std::string& errmes) {
  const std::int32_t msgunit = statement.unit;
  using namespace kgbas1;
  errortype.assign(20, ' ');
  const bool kg = caller == "kg";
  if (!kg && caller != "kl")
    return raise_internal(kMe, "E-Unexpected CALLER: " + std::string(caller), errmes);
  // With justdosize no names are put on the element stack, so there would be nothing for
  // doelements to store.
  if (doelements != 0 && justdosize != 0)
    return raise_internal(kMe, "E-Do not allow both JustDoSize and DoElements true", errmes);
  thissetsize = 0;
  // The stacks belong to kgbas1 and are shared. Each call starts them afresh, so whatever an
  // earlier call left there is lost.
  TOPSETEXPSTACK = 0;
  TOPSETEXPELTSTACK = 0;
  TOPSETEXPOPSTACK = 0;

  std::int32_t first = 1, singpos = 0;
  // The terms of all sets lie one after another, as do the singletons. If sets 1 and 2 have 3 and
  // 5 terms, the expression of set 3 starts at term 9. A set beyond the end of NUMSETSINGLETON
  // adds no singletons.
  for (std::int32_t s = 1; s < setno; ++s) {
    first += NTERMSSETEXP(s);
    if (NUMSETSINGLETON.allocated() && s <= NUMSETSINGLETON.size()) singpos += NUMSETSINGLETON(s);
  }
  // Kept apart because singpos moves on as terms are read, while kgstexp1 needs the count as it
  // was before this set.
  const std::int32_t nsingbefore = singpos;
  const std::int32_t nterms = NTERMSSETEXP(setno);
  const std::int32_t last = first + nterms - 1;

  if (!room_ops(1, errmes)) return;
  TOPSETEXPOPSTACK = 1;
  // "B" marks the bottom of the operator stack. Pending operators are applied down to it or to an
  // open parenthesis, and it is still there at the end.
  SETEXPOPSTACK(1) = "B";
  SETEXPOPPOSSTACK(1) = first;

  // Applies the operator on top of the operator stack to the two top operands.
  auto apply = [&](char op) -> bool {
    if (TOPSETEXPSTACK < 2)
      return raise_internal(kMe, "E-Expect 2 sets on set expression stack", errmes), false;
    // The left operand lies below the right one. The order matters for both complements and for
    // the order of names in a union.
    const std::int32_t a = TOPSETEXPSTACK - 1, b = TOPSETEXPSTACK;
    std::vector<std::string> result;
    std::int32_t size = 0;
    // Sizes alone settle only "+" and "-": 5 and 2 give 7 or 3. That holds only if the sets are
    // disjoint, or the second lies within the first, and this branch does not test it. The other
    // operators need the names.
    if (justdosize != 0) {
      if (op == '+') {
        size = SETEXPSIZESTACK(a) + SETEXPSIZESTACK(b);
      } else if (op == '-') {
        size = SETEXPSIZESTACK(a) - SETEXPSIZESTACK(b);
      } else {
        return raise_internal(kMe,
                              "E-When JustDoSize is true, do not expect " + std::string(1, op),
                              errmes),
               false;
      }
    } else {
      const auto na = operand_names(a), nb = operand_names(b);
      std::string offending;
      bool bad = false;
      switch (op) {
        case 'u':
          // The names of the first operand come first in their order, followed by those of the
          // second that it lacks. For (a, b) and (B, c) the result is a, b, c.
          result = na;
          for (const auto& n : nb)
            if (!contains(na, n)) result.push_back(n);
          break;
        case '+':
          for (const auto& n : nb)
            if (contains(na, n)) {
              offending = n;
              bad = true;
              break;
            }
          result = na;
          result.insert(result.end(), nb.begin(), nb.end());
          break;
        case 'i':
          for (const auto& n : na)
            if (contains(nb, n)) result.push_back(n);
          break;
        case '-':
          // This operator demands that every name of the second operand be in the first. Once that
          // is tested, the names are taken out just as for the relative complement, which skips
          // the test.
          for (const auto& n : nb)
            if (!contains(na, n)) {
              offending = n;
              bad = true;
              break;
            }
          [[fallthrough]];
        case '\\':
          for (const auto& n : na)
            if (!contains(nb, n)) result.push_back(n);
          break;
        default:
          return raise_internal(kMe, "E-Unexpected operator in state 2: " + std::string(1, op),
                                errmes),
                 false;
      }
      // The operands are still on the stack here, so their term positions can be turned into text
      // for the message. The result built above is dropped.
      if (bad) {
        const bool disj = op == '+';
        errortype = pad(disj ? "disj union" : "set comp", 20);
        std::string ta(2048, ' '), tb(2048, ' ');
        std::int32_t sa = 0, sb = 0;
        kgstexp1(first, nsingbefore, SETEXPSTPOSSTACK(a), SETEXPENDPOSSTACK(a), stnm, sa, ta,
                 errmes);
        if (failed(errmes)) return peret(kMe), false;
        kgstexp1(first, nsingbefore, SETEXPSTPOSSTACK(b), SETEXPENDPOSSTACK(b), stnm, sb, tb,
                 errmes);
        if (failed(errmes)) return peret(kMe), false;
        const std::string xa = trim(ta), xb = trim(tb), xn = trim(offending);
        if (kg) {
          ovto1(R"(\n \%\% Sorry, there was an error while working out the\n     expression for set "%t".)",
                trim(stnm(setno)), 0, errmes);
          if (failed(errmes)) return peret(kMe), false;
        } else if (statement.ctx != nullptr) {
          // The statement's error is recorded first; the lines below explain it.
          klsme2(statement.lineno, statement.pos, *statement.ctx, errmes);
          if (failed(errmes)) return peret(kMe), false;
        }
        // Uses its own error string, and copies it to errmes only on failure. A "kl" caller with a
        // nonzero unit gets each message on that unit as well.
        auto say = [&](std::string_view m1, std::string_view m2, std::string_view c1,
                       std::string_view c2, std::string_view c3) {
          std::string e;
          ovtog('t', 0, m1, m2, R"(\x)", c1, c2, c3, 0, 0, 0.0f, 0.0f, e);
          if (!kg && msgunit != 0) ovtog('u', msgunit, m1, m2, R"(\x)", c1, c2, c3, 0, 0, 0.0f, 0.0f, e);
          if (failed(e)) errmes = e;
        };
        if (disj) {
          if (sa == 1 && sb == 1) {
            say(R"( Problem forming disjoint union of sets "%t" and "%t")",
                R"(\n  since element "%t" is in both sets.)", xa, xb, xn);
          } else {
            say(R"( Problem forming disjoint union of expressions\b  <%t> and)",
                R"(\n  <%t>\b  since element "%t" is in both sets.)", xa, xb, xn);
          }
          say(R"( Maybe use operator "UNION" here instead of "%t"?)", R"(\x)", "+", " ", " ");
        } else {
          if (sa == 1 && sb == 1) {
            // The second operand is named first, because it is the set whose complement is taken
            // and the one that holds the offending element.
            say(R"( Problem forming complement of set "%t" in "%t")",
                R"(\n  since element "%t" is in first set above but not in second.)", xb, xa, xn);
          } else {
            say(R"( Problem forming complement of expression <%t> in <%t>)",
                R"(\n  since element "%t" is in first expression above but not in second.)", xb,
                xa, xn);
          }
          say(R"( Maybe use relative complement operator "%t" here )", R"(instead of "-"?)",
              "\\", " ", " ");
        }
        if (failed(errmes)) return peret(kMe), false;
        // A "kg" caller also gets an error in errmes. A "kl" caller returns with errmes not
        // failed, and must look at doneok and errortype to learn that the operation failed.
        doneok = 0;
        if (kg)
          raise_error(kMe, disj ? "E-Sets not disjoint" : "E-Error forming set complement",
                      errmes);
        return false;
      }
      size = static_cast<std::int32_t>(result.size());
    }
    // The result takes A's place.
    const std::int32_t start = SETEXPSTARTSTACK(a);
    if (justdosize == 0) {
      if (!room_elts(start + size - 1, errmes)) return false;
      for (std::int32_t k = 0; k < size; ++k) SETEXPELTSTACK(start + k) = result[k];
      // Names beyond the result are given up. If the operands held 3 and 2 names from position 1
      // and one name remains, the top falls from 5 to 1. An empty result puts it just before
      // start.
      TOPSETEXPELTSTACK = start + size - 1;
    }
    SETEXPSIZESTACK(a) = size;
    // The joined operand now spans the terms of both, so a later message shows the whole part.
    SETEXPENDPOSSTACK(a) = SETEXPENDPOSSTACK(b);
    TOPSETEXPSTACK = a;
    return true;
  };

  // State 1 expects an operand or an opening parenthesis, state 2 an operator or a closing
  // parenthesis.
  std::int32_t state = 1;
  // The extra round past the last term applies the operators still waiting.
  for (std::int32_t p = first; p <= last + 1; ++p) {
    const bool at_end = p > last;
    const std::int32_t term = at_end ? kEndMark : SETEXPARRAY(p);
    if (!at_end && state == 1) {
      if (term == 0)
        return raise_internal(kMe, "E-Unexpected term 0 in set expression", errmes);
      if (term > 0 || term < -19) {
        std::int32_t size = 1;
        std::string single;
        if (term > 0) {
          size = ssz(term);
        } else {
          // Must advance for each singleton, since the names are matched to the terms only by
          // their order.
          ++singpos;
          if (singpos > DIMSETSINGLETONARRAY) {
            ovto2i(R"(SingletonPos=%i, DimSetSingletonArray=%i)", R"(\x)", singpos,
                   DIMSETSINGLETONARRAY, errmes);
            return raise_internal(kMe, "E-DimSetSingletonArray problem", errmes);
          }
          single = SETSINGLETONARRAY(singpos);
        }
        if (!room_sets(TOPSETEXPSTACK + 1, errmes)) return;
        ++TOPSETEXPSTACK;
        SETEXPSIZESTACK(TOPSETEXPSTACK) = size;
        // An empty set gets the position its first name would have had, and the next operand then
        // starts at the same place.
        SETEXPSTARTSTACK(TOPSETEXPSTACK) = TOPSETEXPELTSTACK + 1;
        SETEXPSTPOSSTACK(TOPSETEXPSTACK) = p;
        SETEXPENDPOSSTACK(TOPSETEXPSTACK) = p;
        if (justdosize == 0) {
          if (!room_elts(TOPSETEXPELTSTACK + std::max(size, 0), errmes)) return;
          for (std::int32_t k = 0; k < size; ++k) {
            std::string name;
            if (term < 0) {
              name = single;
            } else if (kg) {
              name = dvinc3::STEL(elad(term) + k);
            } else {
              name.assign(12, ' ');
              klgtrc(eltun, elad(term) + k, name, errmes);
              if (failed(errmes)) return peret(kMe);
            }
            SETEXPELTSTACK(++TOPSETEXPELTSTACK) = pad(name, 12);
          }
        }
        state = 2;
        continue;
      }
      char op = ' ';
      kgsetopaschar(term, op, errmes);
      if (failed(errmes)) return peret(kMe);
      if (op != '(')
        return raise_internal(kMe, "E-Unexpected OP in state 1: " + std::string(1, op), errmes);
      if (!room_ops(TOPSETEXPOPSTACK + 1, errmes)) return;
      ++TOPSETEXPOPSTACK;
      SETEXPOPSTACK(TOPSETEXPOPSTACK) = "(";
      SETEXPOPPOSSTACK(TOPSETEXPOPSTACK) = p;
      // The state stays 1, because an operand or a further parenthesis must follow.
      continue;
    }
    // Catches an expression that ends in an operator, and also one with no terms at all.
    if (at_end && state != 2)
      return raise_internal(kMe, "E-Expect STATE=2 at end of expression", errmes);
    char op = 'E';
    if (!at_end) {
      if (term >= 0 || term < -19) {
        ovto1(R"(ThisOpInt=%i)", " ", term, errmes);
        return raise_internal(kMe, "E-Unexpected value in state 2", errmes);
      }
      kgsetopaschar(term, op, errmes);
      if (failed(errmes)) return peret(kMe);
    }
    // All five operators rank equally, so the one waiting is applied before a new one is stacked.
    // In A + B - C, reading "-" first replaces A and B by their union, then stacks "-" to wait for
    // C.
    for (;;) {
      if (TOPSETEXPOPSTACK < 1)
        return raise_internal(kMe, "E-Expect at least one operator on stack in STATE 2", errmes);
      const char top = SETEXPOPSTACK(TOPSETEXPOPSTACK)[0];
      if (op == ')' && top == '(') {
        --TOPSETEXPOPSTACK;
        // The operand takes in its two parentheses, so that messages show them. State 2 is kept,
        // as an operator or another closing parenthesis may follow.
        SETEXPSTPOSSTACK(TOPSETEXPSTACK) -= 1;
        SETEXPENDPOSSTACK(TOPSETEXPSTACK) += 1;
        break;
      }
      if ((top == '(' || top == 'B') && !at_end) {
        if (!room_ops(TOPSETEXPOPSTACK + 1, errmes)) return;
        ++TOPSETEXPOPSTACK;
        SETEXPOPSTACK(TOPSETEXPOPSTACK) = std::string(1, op);
        SETEXPOPPOSSTACK(TOPSETEXPOPSTACK) = p;
        state = 1;
        break;
      }
      if (at_end && top == 'B') break;
      // A parenthesis left open also gets here at the end of the expression, and apply refuses it
      // with an internal error.
      if (!apply(top)) return;
      --TOPSETEXPOPSTACK;
    }
  }
  // One operand and the bottom marker must be left. Anything else means the terms did not form a
  // whole expression.
  if (TOPSETEXPSTACK != 1 || TOPSETEXPOPSTACK != 1) {
    ovto2i(R"(TopSetExpStack=%i, TopSetExpOpStack=%i)", R"(\x)", TOPSETEXPSTACK,
           TOPSETEXPOPSTACK, errmes);
    return raise_internal(kMe, "E-Expect TopSetExpStack=1 and TopSetExpOpStack=1", errmes);
  }
  thissetsize = SETEXPSIZESTACK(1);
  if (doelements != 0) {
    if (!kg && eltun == 0) return raise_internal(kMe, "E-Expect ELTUN nonzero", errmes);
    const std::int32_t s = SETEXPSTARTSTACK(1);
    // The names go to the set's own place, from elad(setno) on, which must already be assigned
    // with room for thissetsize names.
    for (std::int32_t k = 0; k < thissetsize; ++k) {
      if (kg) {
        dvinc3::STEL(elad(setno) + k) = SETEXPELTSTACK(s + k);
      } else {
        klptrc(eltun, elad(setno) + k, SETEXPELTSTACK(s + k), errmes);
        if (failed(errmes)) return peret(kMe);
      }
    }
  }
  doneok = 1;
}
