// The state of each component of a complementarity: 1 at the lower bound, 2 between the bounds,
// 3 at the upper bound, from the variable less the expression. The approximate run redoes a step
// in which a state changes; the accurate run holds every component in the state the approximate
// run ended in, and is judged by whether the states and bounds still hold.
#include "multistep/complementarity_states.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "multistep/complementarity_state.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

// Handed to the error reports as the name of the reporting routine.
constexpr const char* me = "KGCPS1";
// Passed to say for a message part that has no text of its own.
constexpr const char* kNone = R"(\x)";

// Counts kept over the calls of one action: reset at complementarity 1.
std::int32_t nstch = 0, npstdf = 0, nbnder = 0;

// Options count from 1. One beyond the end of debg counts as off, so a short or empty span is
// accepted.
bool debug_on(std::span<const std::int32_t> debg, std::size_t k) {
  return debg.size() >= k && debg[k - 1] != 0;
}

// Turns a number counted from 1 into an index from 0. The number must be at least 1, because 0
// would wrap to a huge index.
std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i - 1); }

// Components past the end of the slice read as 0, which is how an empty slice stands for values
// that do not exist. j must be at least 1.
float value(std::span<const float> slice, std::int32_t j) {
  return static_cast<std::size_t>(j) <= slice.size() ? slice[at(j)] : 0.0f;
}

// Fixes the first two arguments of ovtog for the messages here. A failure comes back in errmes, so
// callers test failed(errmes) after it.
void say(std::string_view m1, std::string_view m2, std::string_view m3, std::string_view c1,
         std::string_view c2, std::string_view c3, std::int32_t i1, std::int32_t i2, float r1,
         float r2, std::string& errmes) {
  ovtog('t', 0, m1, m2, m3, c1, c2, c3, i1, i2, r1, r2, errmes);
}

// Gives a count as text, for messages that need three counts: say carries two integers, so the
// third goes in through a %t.
std::string count_text(std::int32_t n, std::string& errmes) {
  std::string chr(20, ' ');
  std::int32_t count = 0;
  ovpitc(n, chr, count, errmes);
  return chr;
}

// The argument string of component cmp of condensed variable v: its text without the name.
std::string argument_text(std::int32_t v, std::int32_t cmp, std::string& errmes) {
  using namespace dvinc1;
  // ovcta2 writes the full component name into text and its length into len; the trimmed variable
  // name is then cut off the front. For a variable "abc" and the text "abc(x,y)" the result is
  // "(x,y)". The result is empty when nothing follows the name, and also on failure, so errmes has
  // to be tested to tell the two apart.
  std::string text;
  std::int32_t len = 0;
  ovcta2(v, cmp, NUMCVC, NUMCVC, NamesIn{CVCNAM.span(), 15}, CVCNIN.span(), DCVCSN,
         CVCSTN.span(), dvinc5::MMNST, dvinc5::STELST.span(), dvinc5::SSZ.span(),
         dvinc5::ELAD.span(), dvinc3::MMEL, NamesIn{dvinc3::STEL.span(), 12}, ",", 0, text, len,
         errmes);
  if (failed(errmes)) return {};
  text.resize(static_cast<std::size_t>(len));
  const std::size_t name = trim(pad(CVCNAM(v), 15)).size();
  return name < text.size() ? text.substr(name) : std::string();
}

// The column of component cmp of condensed variable v.
std::int32_t column(std::int32_t v, std::int32_t cmp) { return dvinc1::COLBFC(v) + cmp; }

// Columns count from 1. One outside the string gives a blank, which equals none of the marks "x",
// "n" and "y", so callers can test a mark without checking the range first.
char mark(const std::string& marks, std::int32_t col) {
  return col >= 1 && static_cast<std::size_t>(col) <= marks.size() ? marks[at(col)] : ' ';
}

// Where the next shock of a fixed variable goes in the shock list. Shocks follow the order of the
// columns, so the place is found from the shocked columns before the one fixed; the scan goes
// on from the last column fixed, as the components of a variable come in increasing order.
struct Insertion {
  std::int32_t var = 0;   // condensed number; 0 when absent
  std::int32_t pos = 0;   // place of the next shock, from 1
  std::int32_t scan = 0;  // last column counted
};

// Counts the shocked columns up to COLBFC(v), the last column before the variable's own. With
// COLBFC(v) = 4 and marks "ynyn" two shocks come before, so pos is 3 and scan is 4. An absent
// variable keeps var at 0, and fix then leaves its place alone.
void prepare(Insertion& ins, std::int32_t v, const std::string& sbset1) {
  ins.var = v;
  if (v <= 0) return;
  const std::int32_t first = dvinc1::COLBFC(v);
  std::int32_t before = 0;
  for (std::int32_t c = 1; c <= first; ++c)
    if (mark(sbset1, c) == 'y') ++before;
  ins.pos = 1 + before;
  ins.scan = first;
}

// Room for n more shocks; the list is grown rather than written past.
bool shock_room(CpClosure& cl, std::int64_t n, std::string& errmes) {
  // Added in 64 bits, so that the sum cannot overflow before it is compared with INT32_MAX.
  const std::int64_t need = static_cast<std::int64_t>(cl.tshock) + n;
  // Both the recorded room and the real size must suffice, as fix writes up to tshock + 1 without
  // checking.
  if (need <= cl.mmshk && need <= cl.shock.size()) return true;
  if (need > INT32_MAX) {
    raise_error(me, "E-Too many shocks for the shock list", errmes);
    return false;
  }
  try {
    std::vector<float> grown(static_cast<std::size_t>(need), 0.0f);
    // Copies no more than the old list really holds. The old list is replaced after the copy is
    // complete, so a failed allocation leaves it as it was.
    const std::int64_t keep = std::min<std::int64_t>(cl.tshock, cl.shock.size());
    for (std::int64_t k = 1; k <= keep; ++k) grown[at(k)] = cl.shock(k);
    cl.shock.adopt(std::move(grown), {need});
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    peret(me, errmes);
    return false;
  }
  // mmshk has to follow the new size, or the next call would judge the room by the old one.
  cl.mmshk = static_cast<std::int32_t>(need);
  return true;
}

// Holds variable v exogenous at column col with shock s.
void fix(CpClosure& cl, Insertion (&ins)[4], std::int32_t which, std::int32_t col, float s) {
  // Keeps marks, counts and shock list in step for one column. Needs room for one more shock,
  // which shock_room provides beforehand, and an Insertion set by prepare whose var is not 0.
  Insertion& me4 = ins[which];
  const std::int32_t v = me4.var;
  // Shocks already standing between the last column counted and this one come first in the list,
  // so the place moves past them.
  for (std::int32_t c = me4.scan + 1; c < col; ++c)
    if (mark(cl.sbset1, c) == 'y') ++me4.pos;
  me4.scan = col;
  cl.bgset1[at(col)] = 'x';
  cl.excmp(v) += 1;
  cl.endcmp(v) -= 1;
  cl.sbset1[at(col)] = 'y';
  cl.shcomp(v) += 1;
  // Moves the later shocks up by one, starting from the last so that none is overwritten. With
  // tshock = 3 and pos = 2, entry 3 goes to 4 and entry 2 to 3, and the new shock is written at 2.
  for (std::int64_t k = cl.tshock; k >= me4.pos; --k) cl.shock(k + 1) = cl.shock(k);
  cl.shock(me4.pos) = s;
  cl.tshock += 1;
  me4.pos += 1;
  // Variables with a higher condensed number have their shocks further on in the list, so their
  // prepared places shift by one too. Without this their next shock would land one entry early.
  for (std::int32_t k = 0; k < 4; ++k)
    if (k != which && ins[k].var > v) ins[k].pos += 1;
}

}  // namespace

namespace {

// The work of kgcps1; a warning is kept in warning and given back once the work is done.
void states(std::string_view action, const CpComplementarity& cp, CpClosure& cl,
            std::int32_t& errflag, std::int32_t header, std::int32_t approx0, float etol,
            float btol, std::span<const std::int32_t> debg, std::string& warning,
            std::string& errmes) {
  // One call handles one complementarity. The loop finds each component's state before (p) and
  // after (q), and the action decides what follows: "rep-states" reports, "end-step" looks for the
  // first change, "acc" fixes the closure, and "end-subint" and "end" judge the result. Tallies
  // and the decision to redo the step come after the loop. Calls for one action must run from
  // number 1 to numcp, because the counts and CPFRAC build up over them.
  const std::string a = trim(action);
  const bool endstep = a == "end-step", rep = a == "rep-states", acc = a == "acc",
             subint = a == "end-subint", end = a == "end";
  if (!(endstep || rep || acc || subint || end))
    return raise_internal(me, "E-Unexpected ACTION", errmes);
  // "rep-states" comes before the step, so the post values are not read and stay 0.
  const bool post = !rep;
  const std::string name = trim(cp.name);
  // The first complementarity starts the counts afresh; later ones add to them. errflag is
  // likewise cleared here for the two judging actions, and so carries an error from one
  // complementarity to the next.
  if (cp.number == 1) {
    nstch = 0;
    if (subint || end) {
      npstdf = 0;
      nbnder = 0;
      errflag = 0;
    }
    if (endstep) {
      // On the first pass of a step CPFRAC starts at 1.0, the whole step, and the loop lowers it
      // to the earliest change. On a redo it is left as it is, and the request for a longer step
      // is withdrawn until the end of this pass.
      if (CPRDOS() == 0)
        CPFRAC() = 1.0;
      else
        cplog3_redo_longer() = 0;
    }
  }
  // A product over all the sizes, so unused dimensions must be 1.
  std::int64_t ncomp = 1;
  for (std::int32_t s : cp.sizes) ncomp *= s;
  {
    using dvinc1::CVCNCP;
    // The dummy, expression and bound variables need exactly one component per component of the
    // complementarity. The variable itself may have more, since complist picks out those that
    // belong.
    bool ok = CVCNCP(cp.dpos) == ncomp && CVCNCP(cp.epos) == ncomp && CVCNCP(cp.vpos) >= ncomp;
    if (cp.lbvar > 0 && CVCNCP(cp.lbvar) != ncomp) ok = false;
    if (cp.ubvar > 0 && CVCNCP(cp.ubvar) != ncomp) ok = false;
    if (!ok) return raise_internal(me, "E-CVCNCP problem", errmes);
  }
  const bool haslb = cp.type == 'L' || cp.type == 'B';
  const bool hasub = cp.type == 'U' || cp.type == 'B';

  Insertion ins[4];
  // All four places are worked out before the first column is fixed; fix then keeps them up to
  // date. The order variable, expression, lower bound, upper bound is the meaning of the index
  // which further down.
  if (acc) {
    for (std::int32_t j = 1; j <= dvinc1::CVCNCP(cp.dpos); ++j)
      if (mark(cl.sbset1, column(cp.dpos, j)) == 'y')
        return raise_internal(me, "E-Dummy variable was shocked in approx sim", errmes);
    prepare(ins[0], cp.vpos, cl.sbset1);
    prepare(ins[1], cp.epos, cl.sbset1);
    prepare(ins[2], cp.lbvar, cl.sbset1);
    prepare(ins[3], cp.ubvar, cl.sbset1);
    // One shock for every component fixed.
    if (!shock_room(cl, ncomp, errmes)) return;
  }

  // Debug option 186: zero tolerances for the accuracy of the states.
  const bool exact = debug_on(debg, 186);
  // The zero tolerances apply to the accuracy warnings alone. The closeness of states and the
  // bound checks go on using etol and btol as given.
  const float btol0 = exact ? 0.0f : btol, etol0 = exact ? 0.0f : etol;
  std::int32_t table[4][4] = {};  // C(P, Q), from 1
  std::string argtext;
  std::int32_t argfor = 0;
  // Builds the argument text when a message first needs it and keeps it for further messages on
  // the same component. Most components may need none. Callers test errmes after the call.
  auto text = [&](std::int32_t j) -> const std::string& {
    if (argfor != j) {
      argtext = argument_text(cp.vpos, cp.complist[at(j)], errmes);
      argfor = j;
    }
    return argtext;
  };

  for (std::int32_t j = 1; j <= ncomp; ++j) {
    const float prevar = value(cp.prevar, j), preexp = value(cp.preexp, j);
    const float postvar = post ? value(cp.postvar, j) : 0.0f;
    const float postexp = post ? value(cp.postexp, j) : 0.0f;
    float prelb = 0.0f, postlb = 0.0f, preub = 0.0f, postub = 0.0f;
    if (haslb) {
      // A bound of kind "s" is one number for all components, the same before and after; otherwise
      // it is read for each component.
      prelb = cp.lbkind == 's' ? cp.lbnum : value(cp.prelb, j);
      postlb = cp.lbkind == 's' ? cp.lbnum : post ? value(cp.postlb, j) : 0.0f;
    }
    if (hasub) {
      preub = cp.ubkind == 's' ? cp.ubnum : value(cp.preub, j);
      postub = cp.ubkind == 's' ? cp.ubnum : post ? value(cp.postub, j) : 0.0f;
    }
    // The states follow from comparing variable less expression with the bounds. With a lower
    // bound of 0, a variable of 2 and an expression of 0 give 2, which is state 2; a variable of 0
    // and an expression of 3 give -3, which is state 1.
    const float dpre = prevar - preexp, dpost = postvar - postexp;
    std::int32_t p = 2, q = 2;
    if (cp.type == 'L') {
      p = prelb <= dpre ? 2 : 1;
      q = postlb <= dpost ? 2 : 1;
    } else if (cp.type == 'U') {
      p = preub < dpre ? 3 : 2;
      q = postub < dpost ? 3 : 2;
    } else {
      // A difference exactly equal to a bound counts as state 2, here as in the one-sided types.
      // With bounds 0 and 10, a difference of 10 is state 2 and one of 12 is state 3.
      p = dpre < prelb ? 1 : preub < dpre ? 3 : 2;
      q = dpost < postlb ? 1 : postub < dpost ? 3 : 2;
    }
    // Leaves before the table is filled, as there is no post state to count.
    if (rep) {
      const std::string& t = text(j);
      if (failed(errmes)) return peret(me, errmes);
      say(" Complementarity %t%t: Pre-step state is %i.", kNone, kNone, name, t, "", p, 0, 0.0f,
          0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      continue;
    }
    // Which states (almost) hold at the end, for telling a harmless difference from an error.
    char close[4] = {'n', 'n', 'n', 'n'};
    if (subint) {
      // States 1 and 3 hold when the variable is within btol of its bound, state 2 when the
      // expression is within etol of 0. The state found is marked "a", another that holds as well
      // "c"; near a corner two can hold at once.
      const bool holds[4] = {false, haslb && std::fabs(postvar - postlb) <= btol,
                             std::fabs(postexp) <= etol,
                             hasub && std::fabs(postvar - postub) <= btol};
      for (std::int32_t s = 1; s <= 3; ++s)
        if (holds[s]) close[s] = s == q ? 'a' : 'c';
    }
    // How accurately the states hold.
    auto accuracy = [&](std::int32_t state, float var, float exp, float lb, float ub, float& diff) {
      // The distance from what the state demands: the variable at its bound in states 1 and 3, the
      // expression at 0 in state 2.
      diff = state == 1 ? var - lb : state == 2 ? exp : var - ub;
      return std::fabs(diff) <= (state == 2 ? etol0 : btol0);
    };
    float dp = 0.0f, dq = 0.0f;
    const bool preok = accuracy(p, prevar, preexp, prelb, preub, dp);
    const bool postok = accuracy(q, postvar, postexp, postlb, postub, dq);
    // The pre values are judged in step 1 and the post values at "end-subint", so one inaccurate
    // start is not reported again at each later step.
    if ((endstep && cp.step == 1 && !preok) || (subint && !postok)) {
      const std::string& t = text(j);
      if (failed(errmes)) return peret(me, errmes);
      const bool pre = endstep;
      say(R"( \%\%WARNING for Complementarity %t%t:)",
          pre ? R"(\n   Pre-sim state %i is not very accurate.)"
              : R"(\n   Post-sim state %i is not very accurate.)",
          R"(\n   [Difference from expected value is %r.])", name, t, "", pre ? p : q, 0,
          pre ? dp : dq, 0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      ovwrn("in", 1);
      warning = pre ? "W-At least one pre-sim state not very accurate"
                   : "W-At least one post-sim state not very accurate";
    }
    // The part of the step after which the state changes, taking variable less expression to move
    // along a straight line from its pre to its post value.
    double f = 1.0;
    if (endstep && p != q) {
      const double dpr = dpre, dpo = dpost, plb = prelb, qlb = postlb, pub = preub, qub = postub;
      if (q == 1) {
        // Falls to the lower bound: a distance of 3 above it before and 1 below it after gives 3 /
        // (3 + 1) = 0.75.
        const double num = dpr - plb, den = num - (dpo - qlb);
        if (den == 0.0) return raise_internal(me, "E-Division by zero 1", errmes);
        f = num / den;
      } else if (q == 2) {
        double num = 0.0, den = 0.0;
        // State 2 is entered over the bound that was left. From 1 below the lower bound to 3 above
        // it gives 1 / 4 = 0.25; from 2 above the upper bound to 2 below it gives 2 / 4 = 0.5.
        if (p == 1) {
          num = -(dpr - plb);
          den = (dpo - qlb) - (dpr - plb);
        } else {
          num = dpr - pub;
          den = num - (dpo - qub);
        }
        if (den == 0.0) return raise_internal(me, "E-Division by zero 2", errmes);
        // Just past the crossing, so that the redone step ends in the new state.
        f = (num / den) * 1.00001f;
        // Compared as floats, to make sure that the small factor has not been lost in rounding.
        if (!(static_cast<float>(f) > static_cast<float>(num / den)))
          return raise_internal(me, "E-STFRA0 problem", errmes);
      } else {
        // Rises to the upper bound: from 8 to 13 with a fixed bound of 10 gives 2 / 5 = 0.4.
        const double num = -(dpr - pub), den = (dpo - qub) - (dpr - pub);
        if (den == 0.0) return raise_internal(me, "E-Division by zero 3", errmes);
        f = num / den;
      }
      // Keeps the earliest change over all components and complementarities, on the first pass
      // only. A NaN is replaced explicitly, because no comparison with it would succeed.
      if (CPRDOS() == 0 && (f < CPFRAC() || std::isnan(CPFRAC()))) CPFRAC() = f;
    }
    // Row is the pre state, column the post state. nstch adds up the changes over all
    // complementarities and later decides whether a redone step is accepted.
    table[p][q] += 1;
    if (p != q) ++nstch;
    if (acc) {
      // Stores the state as a digit, which "end-subint" reads back and compares with the accurate
      // result. "acc" must therefore have run before it.
      dvcomp::CPCST(cp.cpcstpos + j) = std::string(1, static_cast<char>('0' + q));
      // The variable held fixed, its column and its shock.
      std::int32_t which = 1, col = column(cp.epos, j);
      float s = 0.0f;
      bool atvar = false;
      float bound = 0.0f;
      if (q == 2) {
        // Brings the expression to 0: a change of -4 from a level of 4, or -100 for a percentage
        // variable. An expression already at 0 gets no shock.
        s = cp.exptype == 'p' ? (preexp == 0.0f ? 0.0f : -100.0f) : -preexp;
      } else {
        const bool lower = q == 1;
        const std::int32_t change = lower ? cp.lbchange : cp.ubchange;
        const std::int32_t diff = lower ? cp.lbdiff : cp.ubdiff;
        const std::int32_t bvar = lower ? cp.lbvar : cp.ubvar;
        // At a bound, the variable itself is fixed if the bound does not change, has no difference
        // variable, or that variable's column is not endogenous. Otherwise the column of the bound
        // variable is fixed in its place.
        if (change == 0 || diff <= 0 || mark(cl.bgset1, column(diff, j)) != 'n') {
          atvar = true;
          bound = lower ? postlb : postub;
          which = 0;
          col = column(cp.vpos, cp.complist[at(j)]);
        } else {
          which = lower ? 2 : 3;
          col = column(bvar, j);
          // Pre bound less pre variable: a bound of 2 and a variable of 5 give -3.
          s = (lower ? prelb : preub) - prevar;
        }
      }
      // The swap relies on the marks left by the approximate run: dummy exogenous, variable and
      // expression endogenous. Anything else would upset the balance of the closure.
      const char dm = mark(cl.bgset1, column(cp.dpos, j));
      if (dm != 'x')
        return raise_internal(me, std::string("E-Unexpected DPOS value ") + dm, errmes);
      const char vm = mark(cl.bgset1, column(cp.vpos, cp.complist[at(j)]));
      const char em = mark(cl.bgset1, column(cp.epos, j));
      if (vm != 'n' || em != 'n')
        return raise_internal(me, std::string("E-Unexpected VPOS/EPOS value ") + vm + ' ' + em,
                              errmes);
      const std::int32_t dcol = column(cp.dpos, j);
      // The dummy component becomes endogenous here and fix makes one other component exogenous,
      // so the number of exogenous columns stays the same.
      cl.bgset1[at(dcol)] = 'n';
      cl.excmp(cp.dpos) -= 1;
      cl.endcmp(cp.dpos) += 1;
      if (mark(cl.sbset1, dcol) == 'y')
        return raise_error(me, "E-Expect no shock in approx run to dummy variable", errmes);
      if (cp.lbvar > 0 && mark(cl.sbset1, column(cp.lbvar, j)) == 'y')
        return raise_error(me, "E-Expect no shock in approx run to lower-bound-diff", errmes);
      if (cp.ubvar > 0 && mark(cl.sbset1, column(cp.ubvar, j)) == 'y')
        return raise_error(me, "E-Expect no shock in approx run to upper-bound-diff", errmes);
      if (atvar) {
        // A percentage variable going from 50 to a bound of 40 gets 100 * (40 - 50) / 50 = -20.
        // Equality is tested first, so that 0 to 0 gives no shock; from 0 to any other bound there
        // is no finite percentage, which is an error.
        if (cp.vartype == 'p') {
          if (bound == prevar) {
            s = 0.0f;
          } else if (bound == 0.0f) {
            s = -100.0f;
          } else {
            if (prevar == 0.0f)
              return raise_error(me, "E-Division by zero getting Comp Var shock", errmes);
            s = static_cast<float>(100.0 * (static_cast<double>(bound) - prevar) / prevar);
          }
        } else {
          s = bound - prevar;
        }
      }
      fix(cl, ins, which, col, s);
    }
    if (endstep && p != q) {
      const std::string& t = text(j);
      if (failed(errmes)) return peret(me, errmes);
      say(" [Complementarity %t%t:", R"(\n   State change from %i to %i during this step.)",
          R"(\n    Occurs after %r part of the step.])", name, t, "", p, q, static_cast<float>(f),
          0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // Recorded for the approximate run only.
      if (CPAPPROX() != 0) cplog9_changed() = 1;
    }
    bool informed = false;
    if (subint) {
      // An empty entry reads as a blank and ends in the error below, as does anything but the
      // digits 1 to 3.
      const char ac = dvcomp::CPCST(cp.cpcstpos + j).empty() ? ' '
                                                              : dvcomp::CPCST(cp.cpcstpos + j)[0];
      if (ac != '1' && ac != '2' && ac != '3')
        return raise_internal(me, "E-Unexpected APRPST value", errmes);
      const std::int32_t ap = ac - '0';
      if (q != ap) {
        const std::string& t = text(j);
        if (failed(errmes)) return peret(me, errmes);
        // Harmless when the accurate state and the approximate one both hold within the
        // tolerances; otherwise the difference counts as an error.
        if (close[q] == 'a' && close[ap] == 'c') {
          say(R"( \%\%INFORMATION. Complementarity %t%t: State %i after)",
              R"(\n   accurate simulation is different from state %i after)",
              R"(\n    approx run, but states are sufficiently close to %t.)", name, t, "be ok", q,
              ap, 0.0f, 0.0f, errmes);
          if (failed(errmes)) return peret(me, errmes);
          informed = true;
        } else {
          say(R"( \%\% Complementarity %t%t: State %i after accurate)",
              R"(\n   simulation is different from state %i after approx)",
              R"(\n    run (so complementarity simulation has not worked).\n )", name, t, "", q,
              ap, 0.0f, 0.0f, errmes);
          if (failed(errmes)) return peret(me, errmes);
          ++npstdf;
          errflag = 1;
        }
      }
    }
    // With approx0 nonzero a change between the pre and post state is no error.
    if (end && p != q && approx0 == 0) {
      const std::string& t = text(j);
      if (failed(errmes)) return peret(me, errmes);
      say(R"( \%\% Complementarity %t%t: Post-sim state %i)",
          R"(\n   is different from pre-sim state %i)",
          R"(\n    so complementarity simulation has not worked.\n )", name, t, "", q, p, 0.0f,
          0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      ++npstdf;
      errflag = 1;
    }
    // Skipped for a component just reported as sufficiently close.
    if ((subint || end) && !informed) {
      // A value beyond a bound by more than the relative tolerance.
      bool below = false, above = false;
      if (haslb) {
        // The sign decides which way the bound is widened. With btol = 0.00002, a lower bound of
        // 100 is broken below 99.998 and one of -100 below -100.002. At a bound of 0 a relative
        // margin would vanish, so btol itself is the margin.
        below = postlb > 0.0f   ? postvar < (1.0f - btol) * postlb
                : postlb < 0.0f ? postvar < (1.0f + btol) * postlb
                                : postvar < -btol;
      }
      if (hasub) {
        above = postub > 0.0f   ? postvar > (1.0f + btol) * postub
                : postub < 0.0f ? postvar > (1.0f - btol) * postub
                                : postvar > btol;
      }
      for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? below : above)) continue;
        const std::string& t = text(j);
        if (failed(errmes)) return peret(me, errmes);
        const std::string vtext = pad(trim(cp.varcoefname) + t, 128);
        say(R"( \%\% Complementarity %t: Value of complementarity variable)",
            subint ? R"(\n   %t after accurate simulation is %r.)"
                   : R"(\n   %t after simulation is %r.)",
            k == 0 ? R"(\n  This is lower than specified lower bound of %r\n%t\n )"
                   : R"(\n  This is larger than specified upper bound of %r\n%t\n )",
            name, vtext,
            subint ? "    (so complementarity simulation has not worked)."
                   : "    so complementarity simulation has not worked.",
            0, 0, postvar, k == 0 ? postlb : postub, errmes);
        if (failed(errmes)) return peret(me, errmes);
        ++nbnder;
        errflag = 1;
      }
    }
    if (end) {
      const float ps = static_cast<float>(p), qs = static_cast<float>(q);
      std::vector<float> row;
      // Debug option 181: the state report in the order pre values, then post values.
      if (!debug_on(debg, 181)) {
        // States first, then pre and post pairs: 6 values, and 2 more for each bound.
        row = {ps, qs, prevar, postvar, preexp, postexp};
        if (haslb) row.insert(row.end(), {prelb, postlb});
        if (hasub) row.insert(row.end(), {preub, postub});
      } else {
        row = {prevar, preexp};
        if (haslb) row.push_back(prelb);
        if (hasub) row.push_back(preub);
        row.insert(row.end(), {ps, postvar, postexp});
        if (haslb) row.push_back(postlb);
        if (hasub) row.push_back(postub);
        row.push_back(qs);
      }
      for (std::size_t b = 0; b < row.size(); ++b) {
        // The values lie in blocks of ncomp, one block for each entry of row. With ncomp = 4, the
        // second entry (b = 1) of component 2 goes to place 6. Values past the end of info are
        // dropped.
        const std::int64_t k = static_cast<std::int64_t>(b) * ncomp + j;
        if (static_cast<std::size_t>(k) <= cp.info.size()) cp.info[at(k)] = row[b];
      }
    }
  }

  // "end-subint" prints its tallies when a heading was written or an error has been found in this
  // or an earlier complementarity.
  if (acc || end || (subint && (header != 0 || errflag != 0))) {
    auto& c = table;
    // Column sums, the numbers in each post state.
    const std::int32_t t1 = c[1][1] + c[2][1] + c[3][1], t2 = c[1][2] + c[2][2] + c[3][2],
                       t3 = c[1][3] + c[2][3] + c[3][3];
    // Returns false on failure, so that the && chains below stop at the first message that fails.
    auto pair = [&](std::string_view m1, std::string_view m2, std::int32_t i1, std::int32_t i2,
                    std::string_view c1 = "") {
      say(m1, m2, kNone, c1, "", "", i1, i2, 0.0f, 0.0f, errmes);
      return !failed(errmes);
    };
    bool ok = true;
    if (cp.type == 'L') {
      // A one-sided type has two possible states, so these two entries are all its changes. If
      // both are 0, the pre and post totals agree and one line serves for both.
      if (c[1][2] + c[2][1] == 0) {
        ok = pair("  [Are no state changes.]", kNone, 0, 0) &&
             pair("  [Total numbers in pre- and post-sim states 1 and 2 are",
                  R"(\n    %i and %i respectively.])", t1, t2);
      } else {
        ok = pair("  [Are %i changing from state 1 to state 2, and",
                  R"(\n       %i changing from state 2 to state 1.])", c[1][2], c[2][1]) &&
             pair("  [Are %i remaining unchanged in state 1, and",
                  R"(\n       %i remaining unchanged in state 2.])", c[1][1], c[2][2]) &&
             pair("  [Total numbers in post-sim states 1 and 2 are",
                  R"(\n    %i and %i respectively.])", t1, t2);
      }
    } else if (cp.type == 'U') {
      if (c[2][3] + c[3][2] == 0) {
        ok = pair("  [Are no state changes.]", kNone, 0, 0) &&
             pair("  [Total numbers in pre- and post-sim states 2 and 3 are",
                  R"(\n    %i and %i respectively.])", t2, t3);
      } else {
        ok = pair("  [Are %i changing from state 2 to state 3, and",
                  R"(\n       %i changing from state 3 to state 2.])", c[2][3], c[3][2]) &&
             pair("  [Are %i remaining unchanged in state 2, and",
                  R"(\n       %i remaining unchanged in state 3.])", c[2][2], c[3][3]) &&
             pair("  [Total numbers in post-sim states 2 and 3 are",
                  R"(\n    %i and %i respectively.])", t2, t3);
      }
    } else {
      const std::int32_t changes = c[1][2] + c[1][3] + c[2][1] + c[2][3] + c[3][1] + c[3][2];
      if (changes == 0) {
        const std::string third = count_text(t3, errmes);
        ok = !failed(errmes) && pair("  [Are no state changes.]", kNone, 0, 0) &&
             pair("  [Total numbers in pre- and post-sim states 1,2 and 3 are",
                  R"(\n    %i, %i and %t respectively.])", t1, t2, third);
      } else {
        const std::string same3 = count_text(c[3][3], errmes);
        const std::string third = failed(errmes) ? std::string() : count_text(t3, errmes);
        ok = !failed(errmes) &&
             pair("  [Are %i changing from state 1 to state 2, and",
                  R"(\n       %i changing from state 1 to state 3.])", c[1][2], c[1][3]) &&
             pair("  [Are %i changing from state 2 to state 1, and",
                  R"(\n       %i changing from state 2 to state 3.])", c[2][1], c[2][3]) &&
             pair("  [Are %i changing from state 3 to state 1, and",
                  R"(\n       %i changing from state 3 to state 2.])", c[3][1], c[3][2]) &&
             pair("  [Numbers remaining unchanged in states 1,2 and 3 are",
                  R"(\n    %i, %i and %t respectively.])", c[1][1], c[2][2], same3) &&
             pair("  [Total numbers in post-sim states 1,2 and 3 are",
                  R"(\n    %i, %i and %t respectively.])", t1, t2, third);
      }
    }
    if (!ok) return peret(me, errmes);
  }
  if (!endstep) return;

  if (cp.step == 1 && CPRDOS() == 0) {
    const auto& c = table;
    // Row sums, the numbers in each pre state, reported once at the first pass of step 1.
    const std::int32_t p1 = c[1][1] + c[1][2] + c[1][3], p2 = c[2][1] + c[2][2] + c[2][3],
                       p3 = c[3][1] + c[3][2] + c[3][3];
    const char* head = " [Complementarity %t. Numbers initially in states";
    if (cp.type == 'L') {
      say(head, R"(\n  1 and 2 are %i and %i respectively.])", kNone, name, "", "", p1, p2, 0.0f,
          0.0f, errmes);
    } else if (cp.type == 'U') {
      say(head, R"(\n  2 and 3 are %i and %i respectively.])", kNone, name, "", "", p2, p3, 0.0f,
          0.0f, errmes);
    } else {
      const std::string first = count_text(p1, errmes);
      if (!failed(errmes))
        say(head, R"(\n  1, 2 and 3 are %t, %i and %i respectively.])", kNone, name, first, "",
            p2, p3, 0.0f, 0.0f, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
  }
  // The decision needs the changes of all complementarities, so it waits for the last one.
  if (cp.number != cp.numcp) return;

  // Whether the step is redone, once all complementarities have been looked at.
  const double cpslen = CPSLEN();
  if (CPRDOS() == 0) {
    // Debug option 189: no redo once the step is at most 0.0001 long.
    if (debug_on(debg, 189) && cpslen <= 0.0001f) return;
    if (cplog5_redo_steps() == 0) return;
    // A step that is already very short, or whose first change comes at its very end, is kept. A
    // step without changes is kept too, since CPFRAC is then still 1.0.
    if (cpslen <= 0.00001f || CPFRAC() >= 0.999f) return;
    // Marks the next pass as a redo. A first change at 0.75 makes CPFRAC 0.7501, or 0.7503 with
    // option 192 as well.
    CPRDOS() = 1;
    cplog3_redo_longer() = 0;
    // Redone a little past the first change, so that it ends in the new state.
    // Debug option 183: redo only up to the first state change, not a little past it.
    if (!debug_on(debg, 183)) CPFRAC() += 0.0001f;
    // Debug option 192: redo a further 0.0002 past the first state change.
    if (debug_on(debg, 192)) CPFRAC() += 0.0002f;
    return;
  }
  // Debug option 187: accept a redone step even when no state changed in it.
  if (nstch > 0 || debug_on(debg, 187)) {
    // The redone step reached a change and is accepted; clearing CPRDOS lets the next step begin
    // as a first pass.
    CPRDOS() = 0;
    cplog3_redo_longer() = 0;
    return;
  }
  // CPRDOS stays set, so the next pass is again a redo, this time with a longer step asked for.
  cplog3_redo_longer() = 1;
  say(R"(\n No state change when redoing this step.\n%t.)", kNone, kNone,
      " Will increase step length slightly and redo the step again", "", "", 0, 0, 0.0f, 0.0f,
      errmes);
  if (failed(errmes)) return peret(me, errmes);
}

}  // namespace

// A warning is handed back in errmes only if the work succeeded, so that it cannot replace an
// error.
void kgcps1(std::string_view action, const CpComplementarity& cp, CpClosure& closure,
            std::int32_t& errflag, std::int32_t header, std::int32_t approx0, float etol,
            float btol, std::span<const std::int32_t> debg, std::string& errmes) {
  std::string warning;
  states(action, cp, closure, errflag, header, approx0, etol, btol, debg, warning, errmes);
  if (!failed(errmes) && !warning.empty()) errmes = warning;
}
