// The states of complementarity components: the state rule, the accuracy warnings, the fraction
// of a step at which a state changes and the redo decision, the pre-step listing, the fixing of
// the accurate run's closure and shocks, and the verdict checks with their summaries.
#include <cmath>
#include <limits>

#include "complementarity_support.h"
#include "messages/runcontrol.h"
#include "support/terminal_capture.h"

using namespace cptest;

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Values of every component, before and after.
struct Vals {
  // Vals is filled by position, so the order of these members matters. The last four stay empty
  // when a bound is a plain number, and need values when make's caller switches lbkind to 'a'.
  std::vector<float> prevar, preexp, postvar, postexp, prelb, preub, postlb, postub;
};

// A complementarity named C1 over the first three (or five) condensed variables.
CpComplementarity make(char type, float lb, float ub, const Vals& v, std::int32_t ncomp,
                       std::span<const std::int32_t> list) {
  CpComplementarity cp;
  cp.name = pad("C1", 20);
  cp.number = cp.numcp = 1;
  cp.type = type;
  // With 's' a bound is the number in lbnum or ubnum. AccurateRunFixing changes lbkind to 'a' for
  // a bound that moves during the simulation.
  cp.lbkind = cp.ubkind = 's';
  cp.lbnum = lb;
  cp.ubnum = ub;
  cp.sizes = cp.sizes1 = {ncomp, 1, 1, 1, 1, 1, 1};
  cp.prevar = v.prevar;
  cp.preexp = v.preexp;
  cp.postvar = v.postvar;
  cp.postexp = v.postexp;
  cp.prelb = v.prelb;
  cp.preub = v.preub;
  cp.postlb = v.postlb;
  cp.postub = v.postub;
  // The positions count from 1 in the order given to condensed(), so xv, $e and $d must stay its
  // first three variables.
  cp.vpos = 1;
  cp.epos = 2;
  cp.dpos = 3;
  cp.varcoefname = pad("XLEV", 12);
  cp.vartype = 'p';
  cp.exptype = 'c';
  cp.complist = list;
  return cp;
}

class States : public MessageTest {
 protected:
  // Each variable has one component, so variable v sits in column v.
  void scalar() {
    condensed({{"xv", 1, 'p', 0}, {"$e", 1, 'c', 0}, {"$d", 1, 'c', 0}, {"lbv", 1, 'c', 0},
               {"lbd", 1, 'c', 0}});
  }
  // Two components each make twelve columns: component j of variable v is in column 2(v-1)+j. The
  // twelve-character mark strings of AccurateRunFixing rely on this.
  void over_set() {
    condensed({{"xv", 2, 'p', 1}, {"$e", 2, 'c', 1}, {"$d", 2, 'c', 1}, {"lbv", 2, 'c', 1},
               {"lbd", 2, 'c', 1}, {"other", 2, 'c', 1}});
  }
  // The marks are as long as TOTCOL, so scalar() or over_set() must come first. Everything starts
  // endogenous and unshocked. Note that run takes approx0 before header, while kgcps1 takes header
  // before approx0. The printed lines come back as one string.
  std::string run(std::string_view action, const CpComplementarity& cp, std::string& e,
                  std::int32_t approx0 = 1, std::int32_t header = 0, float btol = 2.0E-5f,
                  float etol = 2.0E-5f) {
    Closure c(std::string(static_cast<std::size_t>(dvinc1::TOTCOL), 'n'),
              std::string(static_cast<std::size_t>(dvinc1::TOTCOL), 'n'), {}, 1);
    CpClosure view = c.view();
    start();
    kgcps1(action, cp, view, errflag, header, approx0, etol, btol, debg, e);
    return joined(stop());
  }
  // Debug option n is element n-1, so option 186 is debg[185]. Tests that set one clear the whole
  // vector for each case.
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  std::int32_t errflag = -1;
  const std::int32_t one[1] = {1};
};

}  // namespace

// The expected states follow from the variable minus the expression, compared with the bounds:
// below the lower bound is state 1, above the upper bound state 3, otherwise state 2. With an
// upper bound of 10, 11 - 2 = 9 gives state 2 although the variable itself is above the bound, and
// 12 - 1 = 11 gives state 3.
TEST_F(States, StateRule) {
  scalar();
  struct Case {
    char type;
    float lb, ub;
    float prevar, preexp, postvar, postexp;
    float p, q;
  };
  const Case cases[] = {
      // The bound itself counts as between the bounds.
      {'L', 0, 0, 1, 1, 0, -1, 2, 2},
      {'L', 0, 0, 0, 0.5f, 0.2f, 0.1f, 1, 2},
      {'L', 1, 0, 0.5f, 0, 1, 0, 1, 2},
      {'U', 0, 10, 10, 0, 10.5f, 0, 2, 3},
      {'U', 0, 10, 11, 2, 12, 1, 2, 3},
      {'B', 0, 10, -1, 0, 5, 0, 1, 2},
      {'B', 0, 10, 11, 0, 10, 0, 3, 2},
      {'B', 0, 10, 0, 0, 12, 1, 2, 3},
  };
  for (const Case& c : cases) {
    const Vals v{{c.prevar}, {c.preexp}, {c.postvar}, {c.postexp}, {}, {}, {}, {}};
    CpComplementarity cp = make(c.type, c.lb, c.ub, v, 1, one);
    std::vector<float> info(10, -1.0f);
    cp.info = info;
    std::string e;
    run("end", cp, e);
    // Warnings are let through because several cases are deliberately inexact. The first has state
    // 2 before the simulation with an expression of 1, where an exact state 2 has 0.
    EXPECT_FALSE(failed(e)) << c.type << c.prevar;
    EXPECT_EQ(info[0], c.p) << c.type << " " << c.prevar << " " << c.preexp;
    EXPECT_EQ(info[1], c.q) << c.type << " " << c.postvar << " " << c.postexp;
  }
}

// The fraction is where the variable minus the expression meets the bound on a straight line. From
// -0.3 to 0.7 that is 0.3; leaving a bound adds one part in 100000, giving 0.300003, and a redo
// adds a margin of 0.0001, giving 0.300103. Reaching a bound has the margin alone: from 9 to 13
// with a bound of 10 gives 0.25 and then 0.2501. Where no redo is ordered, no margin is added
// either.
TEST_F(States, CrossingFractionAndRedoDecision) {
  scalar();
  struct Case {
    std::string what;
    char type;
    float lb, ub;
    float prevar, preexp, postvar, postexp;
    double cpslen;
    std::int32_t cplog5, debug;
    std::int32_t redo;
    double cpfrac;
    std::string says;
  };
  const Case cases[] = {
      {"leaves lower bound at 30%", 'L', 0, 0, 0, 0.3f, 0.7f, 0, 0.5, 1, 0, 1, 0.300103,
       "Occurs after 0.30000302 part of the step.]"},
      {"reaches lower bound", 'L', 0, 0, 1, 0, -1, 0, 0.5, 1, 0, 1, 0.5001,
       "State change from 2 to 1 during this step."},
      {"reaches upper bound", 'U', 0, 10, 9, 0, 13, 0, 0.5, 1, 0, 1, 0.2501,
       "State change from 2 to 3 during this step."},
      {"leaves upper bound", 'B', 0, 10, 12, 0, 8, 0, 0.5, 1, 0, 1, 0.500105,
       "State change from 3 to 2 during this step."},
      {"no change", 'L', 0, 0, 1, 0, 2, 0, 0.5, 1, 0, 0, 1.0, ""},
      {"step too short", 'L', 0, 0, 0, 0.3f, 0.7f, 0, 0.00001f, 1, 0, 0, 0.300003, "Occurs after"},
      {"redo switched off", 'L', 0, 0, 0, 0.3f, 0.7f, 0, 0.5, 0, 0, 0, 0.300003, "Occurs after"},
      {"no margin with debug 183", 'L', 0, 0, 0, 0.3f, 0.7f, 0, 0.5, 1, 183, 1, 0.300003, ""},
      {"more margin with debug 192", 'L', 0, 0, 0, 0.3f, 0.7f, 0, 0.5, 1, 192, 1, 0.300303, ""},
      {"short step with debug 189", 'L', 0, 0, 0, 0.3f, 0.7f, 0, 0.0001f, 1, 189, 0, 0.300003,
       ""},
  };
  for (const Case& c : cases) {
    const Vals v{{c.prevar}, {c.preexp}, {c.postvar}, {c.postexp}, {}, {}, {}, {}};
    CpComplementarity cp = make(c.type, c.lb, c.ub, v, 1, one);
    // Step 1 would also check the accuracy of the starting states, as AccuracyWarnings shows, and
    // a warning in e would fail the comparison with an empty string below.
    cp.step = 2;
    std::fill(debg.begin(), debg.end(), 0);
    if (c.debug > 0) debg[static_cast<std::size_t>(c.debug - 1)] = 1;
    CPRDOS() = 0;
    // It starts at 1 so that its fall to 0 shows a redo was ordered; without one it must stay as
    // it was.
    cplog3_redo_longer() = 1;
    cplog5_redo_steps() = c.cplog5;
    CPAPPROX() = 1;
    cplog9_changed() = 0;
    CPFRAC() = 0.1;  // set to 1 at the first complementarity
    CPSLEN() = c.cpslen;
    std::string e;
    const std::string out = run("end-step", cp, e);
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(CPRDOS(), c.redo) << c.what;
    EXPECT_EQ(cplog3_redo_longer(), c.redo != 0 ? 0 : 1) << c.what;
    // The tolerance must be tighter than 0.000005, the difference between 0.5001 for reaching a
    // bound and 0.500105 for leaving one.
    EXPECT_NEAR(CPFRAC(), c.cpfrac, 1e-7) << c.what;
    // A change is recorded even when the step is too short or redoing is switched off.
    EXPECT_EQ(cplog9_changed(), c.what == "no change" ? 0 : 1) << c.what;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << out;
    // A scalar complementarity has a blank argument text.
    if (c.what != "no change") {
      EXPECT_NE(out.find(" [Complementarity C1 :"), std::string::npos) << out;
    }
  }
}

// CPRDOS at 1 on entry means that this step is already a redo. Starting from state 2, a value of
// -1 crosses to state 1, so the redo did its work and both flags drop to 0. A value of 2 stays in
// state 2, so another, longer redo is asked for, unless debug option 187 prevents it.
TEST_F(States, RedoneStep) {
  scalar();
  struct Case {
    std::string what;
    float postvar;
    std::int32_t debg187;
    std::int32_t redo, longer;
    bool says;
  };
  const Case cases[] = {
      {"changed again", -1, 0, 0, 0, false},
      {"no change: again, longer", 2, 0, 1, 1, true},
      {"no change, debug 187", 2, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    const Vals v{{1}, {0}, {c.postvar}, {0}, {}, {}, {}, {}};
    CpComplementarity cp = make('L', 0, 0, v, 1, one);
    cp.step = 3;
    std::fill(debg.begin(), debg.end(), 0);
    debg[186] = c.debg187;
    CPRDOS() = 1;
    cplog3_redo_longer() = 1;
    CPFRAC() = 0.25;
    CPSLEN() = 0.5;
    std::string e;
    const std::string out = run("end-step", cp, e);
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(CPRDOS(), c.redo) << c.what;
    EXPECT_EQ(cplog3_redo_longer(), c.longer) << c.what;
    // A redone step keeps the fraction it was given.
    EXPECT_EQ(CPFRAC(), 0.25) << c.what;
    EXPECT_EQ(out.find("No state change when redoing this step.") != std::string::npos, c.says)
        << c.what << out;
  }
}

TEST_F(States, FractionNotAheadInTheStep) {
  scalar();
  // A crossing so close to the start that the margin cannot move it forward.
  const float tiny = std::numeric_limits<float>::denorm_min();
  // The start is below the bound by the smallest positive float, so the state does change from 1
  // to 2, but at a fraction of practically zero. This must end in an error and not in a step of no
  // length.
  const Vals v{{0}, {tiny}, {1}, {0}, {}, {}, {}, {}};
  CpComplementarity cp = make('L', 0, 0, v, 1, one);
  cp.step = 2;
  std::string e;
  run("end-step", cp, e);
  EXPECT_EQ(e, "E-STFRA0 problem");
}

// An exact state 2 has an expression of 0, and an exact state 1 has its variable on the bound.
// With run's tolerance of 0.00002 an expression of 0.01 is reported and 0.00001 is not, while
// debug option 186 reports any difference at all. The end-step action checks the starting state in
// step 1 only; end-subint checks the final one.
TEST_F(States, AccuracyWarnings) {
  scalar();
  struct Case {
    std::string what;
    std::string action;
    std::int32_t step, debg186;
    float var, exp;
    std::string err, says;
  };
  const Case cases[] = {
      {"pre state 2 inexact", "end-step", 1, 0, 1, 0.01f,
       "W-At least one pre-sim state not very accurate", "Pre-sim state 2 is not very accurate."},
      {"pre state 1 inexact", "end-step", 1, 0, 0.5f, 1,
       "W-At least one pre-sim state not very accurate", "Pre-sim state 1 is not very accurate."},
      {"pre state within tolerance", "end-step", 1, 0, 1, 0.00001f, "", ""},
      {"exact only with debug 186", "end-step", 1, 1, 1, 0.00001f,
       "W-At least one pre-sim state not very accurate", "[Difference from expected value is"},
      {"exact state with debug 186", "end-step", 1, 1, 1, 0, "", ""},
      {"later steps not checked", "end-step", 2, 0, 1, 0.01f, "", ""},
      {"post state inexact", "end-subint", 0, 0, 1, 0.01f,
       "W-At least one post-sim state not very accurate", "Post-sim state 2 is not very accurate."},
  };
  for (const Case& c : cases) {
    const Vals v{{c.var}, {c.exp}, {c.var}, {c.exp}, {}, {}, {}, {}};
    CpComplementarity cp = make('L', 0, 0, v, 1, one);
    cp.step = c.step;
    std::fill(debg.begin(), debg.end(), 0);
    debg[185] = c.debg186;
    // The end-subint action compares with the approximate run's state, so a valid one must be
    // stored. Here 2 agrees with the final state and adds no message of its own.
    cpcst(1, "2");
    std::int32_t before = 0, after = 0;
    // The warning count carries on from case to case, so only the difference between the two
    // readings is compared.
    ovwrn("hm", before);
    std::string e;
    const std::string out = run(c.action, cp, e);
    ovwrn("hm", after);
    EXPECT_EQ(e, c.err) << c.what;
    EXPECT_EQ(after - before, c.err.empty() ? 0 : 1) << c.what;
    if (c.err.empty()) {
      EXPECT_EQ(out.find("WARNING"), std::string::npos) << c.what << out;
    } else {
      EXPECT_NE(out.find(" %%WARNING for Complementarity C1 :"), std::string::npos) << out;
      EXPECT_NE(out.find(c.says), std::string::npos) << c.what << out;
    }
  }
}

// Component 1 gives 0 - 0.5, below the bound of 0, so state 1; component 2 gives 1 - 0, so state
// 2. Listing the states must leave CPFRAC alone.
TEST_F(States, PreStepStatesAndInitialNumbers) {
  over_set();
  const std::int32_t list[2] = {1, 2};
  const Vals v{{0, 1}, {0.5f, 0}, {0, 1}, {0.5f, 0}, {}, {}, {}, {}};
  CpComplementarity cp = make('L', 0, 0, v, 2, list);
  cp.step = 4;
  CPFRAC() = 0.7;
  CPRDOS() = 0;
  std::string e;
  std::string out = run("rep-states", cp, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(CPFRAC(), 0.7);
  EXPECT_EQ(out,
            "  Complementarity C1(c1): Pre-step state is 1.\n"
            "  Complementarity C1(c2): Pre-step state is 2.\n");
  cp.step = 1;
  cp.type = 'B';
  // With this upper bound component 2, at 1, moves from state 2 to state 3, while component 1
  // stays in state 1. That gives the counts 1, 0 and 1.
  cp.ubnum = 0.5f;
  const Vals w{{0, 1}, {0.5f, 0}, {0, 1}, {0.5f, 0}, {}, {}, {}, {}};
  cp.prevar = w.prevar;
  out = run("end-step", cp, e);
  EXPECT_NE(out.find(" [Complementarity C1. Numbers initially in states\n"
                     "   1, 2 and 3 are 1, 0 and 1 respectively.]"),
            std::string::npos)
      << out;
}

namespace {

// The accurate run's closure from the approximate run's states: xv and $e endogenous, the dummy
// $d exogenous, lbv and lbd (a changing bound) endogenous, "other" exogenous and shocked.
struct Fixing {
  std::string what;
  char lbkind;
  float lb;
  char vartype, exptype;
  // There is one mark per column: x or n for exogenous or endogenous in bgset1, y or n for shocked
  // or not in sbset1.
  std::string bgset1, sbset1;
  Vals v;
  // out
  std::string err;
  std::vector<float> shocks;
  std::string bgset1_after, sbset1_after, cpcst;
};

}  // namespace

// Each component exchanges its exogenous dummy for one other column, so the number of exogenous
// columns stays the same. In the first case component 1 ends at 1 - 0.5, below the bound of 1:
// state 1, so xv goes from 2 to its bound, a shock of -50 per cent. Component 2 ends at 3 - 0.1:
// state 2, so $e goes from 0.25 to 0, a change of -0.25.
TEST_F(States, AccurateRunFixing) {
  over_set();
  const std::string x = "nnnnxxnnnnxx", y = "nnnnnnnnnnyy";
  const Vals base{{2, 2}, {0, 0.25f}, {1, 3}, {0.5f, 0.1f}, {0.5f, 0.5f}, {}, {1, 0.5f}, {}};
  Vals tozero = base;
  tozero.postvar = {0, 3};
  // Both components now end in state 2, so both expressions are driven to 0. A percentage change
  // from 0.25 is -100; the expression already at 0 takes a shock of 0 without a division.
  Vals pcexp = base;
  pcexp.preexp = {0, 0.25f};
  pcexp.postvar = {3, 3};
  Vals zero = base;
  zero.prevar = {0, 2};
  const Fixing cases[] = {
      {"to a number", 's', 1, 'p', 'c', x, y, base, "", {-50, -0.25f, 7, 8}, "xnnxnnnnnnxx",
       "ynnynnnnnnyy", "12"},
      {"to zero", 's', 0, 'p', 'c', x, y, tozero, "", {-100, -0.25f, 7, 8}, "xnnxnnnnnnxx",
       "ynnynnnnnnyy", "12"},
      {"change variable", 's', 1, 'c', 'c', x, y, base, "", {-1, -0.25f, 7, 8}, "xnnxnnnnnnxx",
       "ynnynnnnnnyy", "12"},
      {"percentage-change expression", 's', 0, 'p', 'p', x, y, pcexp, "", {0, -100, 7, 8},
       "nnxxnnnnnnxx", "nnyynnnnnnyy", "22"},
      {"changing bound", 'a', 0, 'p', 'c', x, y, base, "", {-0.25f, -1.5f, 7, 8}, "nnnxnnxnnnxx",
       "nnnynnynnnyy", "12"},
      {"changing bound held exogenous", 'a', 0, 'p', 'c', "nnnnxxnnxnxx", y, base, "",
       {-50, -0.25f, 7, 8}, "xnnxnnnnxnxx", "ynnynnnnnnyy", "12"},
      {"bound variable shocked", 'a', 0, 'p', 'c', x, "nnnnnnynnnyy", base,
       "E-Expect no shock in approx run to lower-bound-diff", {}, "", "", ""},
      {"dummy shocked", 's', 1, 'p', 'c', x, "nnnnnynnnnyy", base,
       "E-Dummy variable was shocked in approx sim", {}, "", "", ""},
      {"dummy endogenous", 's', 1, 'p', 'c', "nnnnnnnnnnxx", y, base, "E-Unexpected DPOS value n",
       {}, "", "", ""},
      {"variable exogenous", 's', 1, 'p', 'c', "xnnnxxnnnnxx", y, base,
       "E-Unexpected VPOS/EPOS value x n", {}, "", "", ""},
      {"percentage change from zero", 's', 1, 'p', 'c', x, y, zero,
       "E-Division by zero getting Comp Var shock", {}, "", "", ""},
  };
  for (const Fixing& c : cases) {
    const std::int32_t list[2] = {1, 2};
    CpComplementarity cp = make('L', c.lb, 0, c.v, 2, list);
    cp.lbkind = c.lbkind;
    cp.vartype = c.vartype;
    cp.exptype = c.exptype;
    // In state 1 the shock goes to variable 4, column 7, and takes the gap between xv and the
    // bound to zero: 2 - 0.5 gives -1.5. If column 9, component 1 of variable 5, is exogenous
    // already, xv is shocked instead, from 2 to the final bound of 1, again -50 per cent.
    if (c.lbkind == 'a') {
      cp.lbchange = 1;
      cp.lbdiff = 5;
      cp.lbvar = 4;
    }
    cpcst(2);
    // Room for the two shocks already there: the list must grow for the new ones.
    Closure cl(c.bgset1, c.sbset1, {7, 8}, 2);
    CpClosure view = cl.view();
    std::string e;
    start();
    kgcps1("acc", cp, view, errflag, 0, 1, 2.0E-5f, 2.0E-5f, debg, e);
    const std::string out = joined(stop());
    EXPECT_EQ(e, c.err) << c.what;
    if (!c.err.empty()) continue;
    EXPECT_EQ(cl.shocks(), c.shocks) << c.what;
    EXPECT_GE(cl.mmshk, 4) << c.what;
    EXPECT_EQ(cl.shock.size(), cl.mmshk) << c.what;
    EXPECT_EQ(cl.bgset1, c.bgset1_after) << c.what;
    EXPECT_EQ(cl.sbset1, c.sbset1_after) << c.what;
    EXPECT_EQ(dvcomp::CPCST(1) + dvcomp::CPCST(2), c.cpcst) << c.what;
    // The counts follow the marks.
    Closure again(cl.bgset1, cl.sbset1, {}, 1);
    // A fresh count from the final marks must agree for every variable, so kgcps1 has to change
    // the counts whenever it changes a mark.
    for (std::int32_t v = 1; v <= 6; ++v) {
      EXPECT_EQ(cl.excmp(v), again.excmp(v)) << c.what << v;
      EXPECT_EQ(cl.endcmp(v), again.endcmp(v)) << c.what << v;
      EXPECT_EQ(cl.shcomp(v), again.shcomp(v)) << c.what << v;
    }
    EXPECT_NE(out.find("  [Total numbers in "), std::string::npos) << out;
  }
}

// Shocks are stored by column, so a new one may have to go between old ones. Both components end
// at 0 - 1, in state 1, and xv must reach 0 from 2 and from 3. The results -2 and -3 belong to
// columns 1 and 3, on either side of the 5 of column 2. The values in Vals follow the list, not
// the columns.
TEST_F(States, FixedComponentsKeepTheShocksInColumnOrder) {
  // The complementarity covers components 1 and 3 of xv; component 2 is exogenous and shocked.
  condensed({{"xv", 3, 'c', 0}, {"$e", 2, 'c', 0}, {"$d", 2, 'c', 0}, {"other", 2, 'c', 0}});
  const std::int32_t list[2] = {1, 3};
  const Vals v{{2, 3}, {0, 0}, {0, 0}, {1, 1}, {}, {}, {}, {}};
  CpComplementarity cp = make('L', 0, 0, v, 2, list);
  cp.vartype = 'c';
  cpcst(2);
  Closure cl("nxnnnxxxx", "nynnnnnyy", {5, 7, 8}, 10);
  CpClosure view = cl.view();
  std::string e;
  start();
  kgcps1("acc", cp, view, errflag, 0, 1, 2.0E-5f, 2.0E-5f, debg, e);
  stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(cl.sbset1, "yyynnnnyy");
  EXPECT_EQ(cl.shocks(), (std::vector<float>{-2, 5, -3, 7, 8}));
  // Room for ten is enough for five shocks, so the list is not made again.
  EXPECT_EQ(cl.mmshk, 10);
}

// A bound of 0 is held to within 0.00002 itself; other bounds allow that share of their size. For
// 100 the margin is 0.002, so 99.999 passes and 99.99 does not, and for -10 it is 0.0002, so
// -9.9999 passes. A state other than the approximate run's raises the flag, except when the values
// are so close to the corner that either state would do.
TEST_F(States, AccurateRunVerdictChecks) {
  scalar();
  struct Case {
    std::string what;
    std::string action;
    char type;
    float lb, ub;
    float postvar, postexp;
    char approx_state;
    std::int32_t approx0;
    std::int32_t flag;
    std::string says;
  };
  const Case cases[] = {
      {"close enough", "end-subint", 'L', 0, 0, 0.00001f, 0.00001f, '1', 1, 0,
       " %%INFORMATION. Complementarity C1 : State 2 after"},
      {"different state", "end-subint", 'L', 0, 0, 1, 0.5f, '1', 1, 1,
       " %% Complementarity C1 : State 2 after accurate"},
      {"lower bound 0 held", "end-subint", 'L', 0, 0, -0.00001f, 0.5f, '1', 1, 0, ""},
      {"lower bound 0 broken", "end-subint", 'L', 0, 0, -0.00003f, 0.5f, '1', 1, 1,
       "This is lower than specified lower bound of 0.0000000"},
      {"lower bound 100 held", "end-subint", 'L', 100, 0, 99.999f, 1, '1', 1, 0, ""},
      {"lower bound 100 broken", "end", 'L', 100, 0, 99.99f, 1, ' ', 1, 1,
       "XLEV after simulation is 99.989998."},
      {"upper bound held", "end-subint", 'U', 0, 10, 10.0001f, -1, '3', 1, 0, ""},
      {"upper bound broken", "end-subint", 'U', 0, 10, 10.001f, -1, '3', 1, 1,
       "This is larger than specified upper bound of 10.000000"},
      {"negative upper bound", "end", 'U', 0, -10, -9.9999f, -1, ' ', 1, 0, ""},
      {"state kept without approximate run", "end", 'L', 0, 0, 1, 0, ' ', 0, 0, ""},
      {"state moved after approximate run", "end", 'L', 0, 0, 0, 0.5f, ' ', 1, 0, ""},
      {"state moved without approximate run", "end", 'L', 0, 0, 0, 0.5f, ' ', 0, 1,
       " %% Complementarity C1 : Post-sim state 1"},
  };
  for (const Case& c : cases) {
    const Vals v{{1}, {0}, {c.postvar}, {c.postexp}, {}, {}, {}, {}};
    CpComplementarity cp = make(c.type, c.lb, c.ub, v, 1, one);
    std::vector<float> info(10, 0.0f);
    cp.info = info;
    cpcst(1, std::string(1, c.approx_state));
    std::string e;
    const std::string out = run(c.action, cp, e, c.approx0, 1);
    // States that hold only roughly are warned about, and do not stop the checks.
    EXPECT_FALSE(failed(e)) << c.what;
    EXPECT_EQ(errflag, c.flag) << c.what << out;
    if (!c.says.empty()) {
      EXPECT_NE(out.find(c.says), std::string::npos) << c.what << out;
    } else {
      EXPECT_EQ(out.find(" %% Complementarity"), std::string::npos) << c.what << out;
      EXPECT_EQ(out.find("INFORMATION"), std::string::npos) << c.what << out;
    }
  }
  // A stored state of x is an error in its own right and not a failed check, so it arrives in e.
  const Vals v{{1}, {0}, {1}, {0}, {}, {}, {}, {}};
  CpComplementarity cp = make('L', 0, 0, v, 1, one);
  cpcst(1, "x");
  std::string e;
  run("end-subint", cp, e);
  EXPECT_EQ(e, "E-Unexpected APRPST value");
}

// The values are exact and the states agree, so without the header flag nothing at all may be
// printed.
TEST_F(States, EndOfSubintervalSummaryOnlyWhenAsked) {
  scalar();
  const Vals v{{1}, {0}, {1}, {0}, {}, {}, {}, {}};
  CpComplementarity cp = make('L', 0, 0, v, 1, one);
  cpcst(1, "2");
  std::string e;
  EXPECT_EQ(run("end-subint", cp, e, 1, 0), "");
  EXPECT_EQ(run("end-subint", cp, e, 1, 1),
            "   [Are no state changes.]\n"
            "   [Total numbers in pre- and post-sim states 1 and 2 are\n"
            "     0 and 1 respectively.]\n");
}

// Component 1 goes from 0 - 1 = -1 to 12 - 1 = 11, and component 2 stays at 5. Type U has no state
// 1, so there component 1 starts in state 2.
TEST_F(States, InformationOnTheSimulation) {
  over_set();
  const std::int32_t list[2] = {1, 2};
  // Component 1 goes from state 1 to 3, component 2 stays in state 2.
  const Vals v{{0, 5}, {1, 0}, {12, 5}, {1, 0}, {}, {}, {}, {}};
  struct Case {
    std::int32_t debg181;
    char type;
    std::vector<float> info;
  };
  // Each quantity takes two places, one per component. Normally the order is states before and
  // after, variable before and after, expression before and after, then the bounds, with the lower
  // ones present for type B only. Debug option 181 puts everything from before the simulation
  // first, ending with its states, and then everything from after it in the same order.
  const Case cases[] = {
      {0, 'U', {2, 2, 3, 2, 0, 5, 12, 5, 1, 0, 1, 0, 10, 10, 10, 10}},
      {0, 'B', {1, 2, 3, 2, 0, 5, 12, 5, 1, 0, 1, 0, 0, 0, 0, 0, 10, 10, 10, 10}},
      {1, 'B', {0, 5, 1, 0, 0, 0, 10, 10, 1, 2, 12, 5, 1, 0, 0, 0, 10, 10, 3, 2}},
  };
  for (const Case& c : cases) {
    CpComplementarity cp = make(c.type, 0, 10, v, 2, list);
    std::vector<float> info(20, -9.0f);
    cp.info = info;
    std::fill(debg.begin(), debg.end(), 0);
    debg[180] = c.debg181;
    std::string e;
    const std::string out = run("end", cp, e, 1);
    EXPECT_EQ(e, "");
    // Type U fills only sixteen of the twenty places, so the rest is cut off before comparing.
    info.resize(c.info.size());
    EXPECT_EQ(info, c.info) << c.type << c.debg181;
    if (c.type == 'B') {
      EXPECT_NE(out.find("  [Are 0 changing from state 1 to state 2, and\n"
                         "        1 changing from state 1 to state 3.]"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("  [Numbers remaining unchanged in states 1,2 and 3 are\n"
                         "     0, 1 and 0 respectively.]"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("  [Total numbers in post-sim states 1,2 and 3 are\n"
                         "     0, 1 and 1 respectively.]"),
                std::string::npos)
          << out;
    }
  }
}
