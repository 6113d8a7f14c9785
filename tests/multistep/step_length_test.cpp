// The run's flags of what is done, the switch between the approximate and the accurate
// complementarity run, and the lengths of steps that are moved on from or redone.
#include <cmath>
#include <limits>

#include "multistep/complementarity_state.h"
#include "multistep/step_length.h"
#include "support/terminal_capture.h"

namespace {

// Puts a newline after each captured line, so that one search covers the whole output; no lines
// give an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

class StepLength : public MessageTest {};

// One redo: c, d and done go in as CPSLEN, CPFRAC and CPDONE, and f, next and frac are the values
// expected back in CPSLEN, CPNEXT and CPFRAC.
struct Redo {
  std::string what;
  std::int32_t longer, debg190;
  double c, d, done;
  float minfrac;
  double f, next, frac;
};

}  // namespace

// When longer is 1 the length is multiplied by a growth factor, and the fraction is scaled by the
// same ratio: 0.0005 becomes 0.00054, a factor of 1.08, and 0.5 becomes 0.54. Otherwise the new
// length is the old one times the larger of the fraction and the minimum: 0.5 * 0.005 = 0.0025 for
// a fraction of 0.001. A NaN minimum has no effect. At the end of the run the cut comes last: from
// 0.9 only 0.1 is left, half of 0.2, so the fraction 1.0 becomes 0.5.
TEST_F(StepLength, RedoneStepLengths) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Redo cases[] = {
      // A redone step that changed nothing grows by a factor that is larger for short steps.
      {"longer, short step", 1, 0, 0.0005, 0.5, 0.0, 0.005f, 0.00054, 0.00054, 0.54},
      {"longer, long step", 1, 0, 0.1, 0.5, 0.0, 0.005f, 0.101, 0.101, 0.505},
      {"longer, tiny step", 1, 0, 0.00005, 1.0, 0.0, 0.005f, 0.0000575, 0.0000575, 1.15},
      {"longer, tinier step", 1, 0, 0.000005, 1.0, 0.0, 0.005f, 0.0000065, 0.0000065, 1.3},
      // A change early in the step is held back by the minimum fraction.
      {"minimum fraction", 0, 0, 0.5, 0.001, 0.0, 0.005f, 0.0025, 0.0025, 0.005},
      {"fraction above minimum", 0, 0, 0.5, 0.3, 0.25, 0.005f, 0.15, 0.4, 0.3},
      {"no minimum with debug 190", 0, 1, 0.5, 0.001, 0.0, 0.005f, 0.0005, 0.0005, 0.001},
      {"minimum not a number", 0, 0, 0.5, 0.001, 0.0, nan, 0.0005, 0.0005, 0.001},
      // The step never passes the end of the run.
      {"cut at the end", 1, 0, 0.2, 1.0, 0.9, 0.005f, 0.1, 1.0, 0.5},
  };
  for (const Redo& c : cases) {
    std::vector<std::int32_t> debg(400, 0);
    // Debug options are numbered from 1 and the vector from 0, so option 190 is element 189.
    debg[189] = c.debg190;
    std::int32_t longer = c.longer, wfile = 7, ewkcnt = 5;
    double cpslen = c.c, cpdone = c.done, cpnext = -1, cpfrac = c.d;
    std::string e;
    start();
    kgcprs(1, longer, 0, 0, wfile, cpslen, cpdone, cpnext, 0.25, cpfrac, c.minfrac, 0, ewkcnt, 0,
           400, debg, e);
    const std::string out = joined(stop());
    EXPECT_EQ(e, "") << c.what;
    // The tolerance is relative because the lengths run from about 0.000005 to 0.15; a fixed one
    // would hide errors in the shortest steps.
    EXPECT_NEAR(cpslen, c.f, 1e-7 * c.f) << c.what;
    EXPECT_NEAR(cpnext, c.next, 1e-7) << c.what;
    EXPECT_NEAR(cpfrac, c.frac, 1e-6 * c.frac) << c.what;
    // A redo starts from the same point, so the part already done must not move; only the length
    // and the planned end change.
    EXPECT_EQ(cpdone, c.done) << c.what;
    // The flag is left standing by a redo. Moving on from an accepted step is what clears it.
    EXPECT_EQ(longer, c.longer) << c.what;
    EXPECT_EQ(wfile, 7) << c.what;
    EXPECT_EQ(ewkcnt, 5) << c.what;
    EXPECT_NE(out.find("(Redoing this step to change state more gradually.)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("of the approximate run so far."), std::string::npos) << out;
    EXPECT_NE(out.find("by the end of this (redone) step."), std::string::npos) << out;
    EXPECT_EQ(out.find("CPSLEN="), std::string::npos) << out;
  }
}

// Same kind of redo, but with the third argument and the one before ewkcnt set to 1. Both counters
// must then return to 0, where the plain redo above keeps 7 and 5.
TEST_F(StepLength, RedoWithoutAccurateRunReopensWritesAndRewritesEquationsWork) {
  const std::int32_t u = open_text_unit("ewk.txt");
  std::vector<std::int32_t> debg(400, 0);
  // Element 187 is debug option 188, which adds the CPSLEN line that the plain redo must not
  // print.
  debg[187] = 1;
  std::int32_t longer = 0, wfile = 7, ewkcnt = 5;
  double cpslen = 0.5, cpdone = 0.0, cpnext = 0.5, cpfrac = 0.5;
  std::string e;
  start();
  kgcprs(1, longer, 1, 0, wfile, cpslen, cpdone, cpnext, 0.5, cpfrac, 0.005f, 1, ewkcnt, u, 400,
         debg, e);
  const std::string out = joined(stop());
  EXPECT_EQ(e, "");
  EXPECT_EQ(wfile, 0);
  EXPECT_EQ(ewkcnt, 0);
  EXPECT_NE(out.find("[CPSLEN="), std::string::npos) << out;
  close_unit(u);
}

// An accepted step is added to CPDONE, its length is kept as the last length, and the next step
// takes the nominal length or what is left of the run. From 0.5 with a step of 0.1, done becomes
// 0.6, and the nominal 0.5 is cut to 0.4. In the rounded case 0.4999996 + 0.5 falls just short of
// 1, so CPNEXT is set to exactly 1. Once the run is done, CPNEXT is -1 and the length stays as it
// was.
TEST_F(StepLength, MovingOnAfterAnAcceptedStep) {
  struct Case {
    std::string what;
    double slen, done, nomlen;
    double new_slen, new_done, new_next, last;
  };
  const Case cases[] = {
      {"ordinary", 0.25, 0.5, 0.25, 0.25, 0.75, 1.0, 0.25},
      {"after a short step", 0.1, 0.2, 0.25, 0.25, 0.3, 0.55, 0.1},
      {"next one cut", 0.1, 0.5, 0.5, 0.4, 0.6, 1.0, 0.1},
      {"end rounded", 0.2999996, 0.2, 0.5, 0.5, 0.4999996, 1.0, 0.2999996},
      {"run done", 0.25, 0.75, 0.25, 0.25, 1.0, -1.0, -1.0},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> debg(400, 0);
    std::int32_t longer = 1, wfile = 3, ewkcnt = 2;
    double cpslen = c.slen, cpdone = c.done, cpnext = -1.0, cpfrac = 0.4;
    // Set to -1 so that the last row can show that finishing the run leaves the last length alone.
    cpdbl3_last_length() = -1.0;
    std::string e;
    start();
    kgcprs(0, longer, 1, 0, wfile, cpslen, cpdone, cpnext, c.nomlen, cpfrac, 0.005f, 1, ewkcnt,
           0, 400, debg, e);
    EXPECT_TRUE(stop().empty()) << c.what;
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(longer, 0) << c.what;
    EXPECT_NEAR(cpslen, c.new_slen, 1e-12) << c.what;
    EXPECT_NEAR(cpdone, c.new_done, 1e-12) << c.what;
    EXPECT_NEAR(cpnext, c.new_next, 1e-12) << c.what;
    EXPECT_NEAR(cpdbl3_last_length(), c.last, 1e-12) << c.what;
    // The fraction and both counters belong to redoing a step, so moving on leaves them unchanged,
    // even with the switches that reset the counters in a redo.
    EXPECT_EQ(cpfrac, 0.4) << c.what;
    EXPECT_EQ(wfile, 3) << c.what;
    EXPECT_EQ(ewkcnt, 2) << c.what;
  }
}

// The approximate run overwrites the caller's settings in place, and the accurate call must bring
// them back. The stored method data differ on purpose from what is passed in: nmstsl goes in as 3
// and steps as 2, 4, 6, but 4 and 3, 5, 7 come back, which proves they are read from the stored
// values.
TEST_F(StepLength, ApproximateThenAccurateSettings) {
  cpch1 = "gragg ";
  cpin1_nmstsl() = 4;
  cpin1_step1() = 3;
  cpin1_step2() = 5;
  cpin1_step3() = 7;
  AUTAC0() = 1;
  std::string method = "gragg ", e;
  std::int32_t nmstsl = 3, nsubint = 4, extrap = 1, autoacc = 1, neweqf = 1, dowr = 1, dods = 1;
  std::vector<std::int32_t> steps = {2, 4, 6};
  start();
  kgcppr("approx", 0, 0, method, 0, nmstsl, 0, steps, nsubint, extrap, autoacc, neweqf, 0, 0,
         dowr, dods, 1, 0, 1, e);
  std::string out = joined(stop());
  ASSERT_EQ(e, "");
  EXPECT_EQ(method, "euler ");
  EXPECT_EQ(nmstsl, 1);
  // With no step count asked for, the approximate run takes the sum of the steps of all
  // calculations: 2 + 4 + 6 = 12.
  EXPECT_EQ(steps[0], 12);
  EXPECT_EQ(nsubint, 1);
  EXPECT_EQ(extrap, 0);
  EXPECT_EQ(autoacc, 0);
  EXPECT_EQ(dowr, 0);
  EXPECT_EQ(dods, 0);
  EXPECT_NE(out.find(" ===> Beginning approximate complementarity run (12-step Euler)."),
            std::string::npos)
      << out;
  start();
  kgcppr("accurate", 0, 0, method, 0, nmstsl, 0, steps, nsubint, extrap, autoacc, neweqf, 0, 0,
         dowr, dods, 1, 0, 2, e);
  out = joined(stop());
  ASSERT_EQ(e, "");
  EXPECT_EQ(method, "gragg ");
  EXPECT_EQ(nmstsl, 4);
  EXPECT_EQ(steps, (std::vector<std::int32_t>{3, 5, 7}));
  // The first call reduced this variable to 1 and the test stores no copy of it, so the value 4
  // can only return if that call saved it.
  EXPECT_EQ(nsubint, 4);
  EXPECT_EQ(extrap, 1);
  EXPECT_EQ(autoacc, 1);
  EXPECT_EQ(neweqf, 0);
  EXPECT_EQ(dowr, 1);
  EXPECT_EQ(dods, 1);
  EXPECT_NE(out.find(" ===> Beginning accurate complementarity calculation."), std::string::npos);
}

// The three accepted rows show what survives into the approximate run. Without an accurate run to
// follow, the subintervals and both kinds of output are kept; otherwise subintervals drop to 1 and
// only the output requested for all steps remains. A requested step count of 5 replaces the sum 2
// + 4 = 6.
TEST_F(StepLength, ApproximateRunAloneAndRefusals) {
  struct Case {
    std::string what;
    std::int32_t nstapx, noacc, tws, dws, dolevl, oldeq;
    std::int32_t steps1, nsubint, dowr, dods;
    std::string err, says;
  };
  const Case cases[] = {
      {"no accurate run keeps writes", 0, 1, 0, 0, 1, 0, 6, 4, 1, 1, "", ""},
      {"steps asked", 5, 0, 0, 1, 1, 0, 5, 1, 0, 1, "", ""},
      {"terminal writes at all steps", 0, 0, 1, 0, 1, 0, 6, 1, 1, 0, "", ""},
      {"old equations", 0, 0, 0, 0, 1, 1, 0, 0, 0, 0,
       "E-Using old Eq/BCV not allowed with complementarities",
       "Cannot use existing Equations and BCV file"},
      {"no levels", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       "E-Ignoring levels results not allowed with complementarities",
       R"(Remove "levels results = no ;" statement from CMF file.)"},
  };
  for (const Case& c : cases) {
    std::string method = "euler ", e;
    std::int32_t nmstsl = 2, nsubint = 4, extrap = 0, autoacc = 0, neweqf = 0, dowr = 1, dods = 1;
    std::vector<std::int32_t> steps = {2, 4, 0};
    start();
    // The call takes dws before tws, the reverse of their order in Case.
    kgcppr("approx", c.nstapx, c.noacc, method, 0, nmstsl, 0, steps, nsubint, extrap, autoacc,
           neweqf, c.dws, c.tws, dowr, dods, c.dolevl, c.oldeq, 1, e);
    const std::string out = joined(stop());
    EXPECT_EQ(e, c.err) << c.what;
    // An empty text is found in any output, so this line checks only the refused rows.
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << out;
    if (!c.err.empty()) continue;
    EXPECT_EQ(steps[0], c.steps1) << c.what;
    EXPECT_EQ(nsubint, c.nsubint) << c.what;
    EXPECT_EQ(dowr, c.dowr) << c.what;
    EXPECT_EQ(dods, c.dods) << c.what;
  }
  std::string method = "euler ", e;
  std::int32_t n = 1, zero = 0;
  std::vector<std::int32_t> steps = {2, 0, 0};
  // The choice is matched in lower case only. Several output arguments share one variable here,
  // which does no harm because only the error is examined.
  kgcppr("ACCURATE", 0, 0, method, 0, n, 0, steps, n, zero, zero, zero, 0, 0, zero, zero, 1, 0, 1,
         e);
  EXPECT_EQ(e, "E-Unexpected WHICH");
}

// Each row gives the requests and the flags kgpop must settle on. Having no equations switches off
// simulation and both kinds of update but not displays, writes or assertions. Final updates are
// dropped when nud is set, and refused with complementarities unless the simulation is off as
// well.
TEST_F(StepLength, RunFlags) {
  struct Case {
    std::string what;
    std::int32_t doeq, dosim, doupd, hascp, neq, nds, nwr, nsm, nud, nas;
    char eaa;
    std::int32_t numtr;
    // out: doeq dosim doupd dofupd echo neweqf dods dowr doas disps writs assrs
    std::array<std::int32_t, 12> want;
    std::string err;
  };
  const Case cases[] = {
      {"simulation", 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, ' ', 0, {1, 1, 1, 1, 0, 0, 1, 1, 1, 3, 2, 4}, ""},
      {"simulation, echo all", 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 'y', 2,
       {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, ""},
      {"transfers alone make writes", 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, ' ', 1,
       {1, 1, 1, 0, 0, 0, 1, 1, 1, 3, 2, 4}, ""},
      {"complementarities refuse nud", 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, ' ', 0,
       {1, 1, 1, 0, 0, 0, 1, 1, 1, 3, 2, 4}, "E-Must do final updates when are complementarities"},
      {"no simulation, nud allowed", 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, ' ', 0,
       {1, 0, 0, 0, 1, 1, 1, 1, 1, 3, 2, 4}, ""},
      {"no simulation, updates done", 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 'n', 0,
       {1, 0, 1, 1, 0, 1, 1, 1, 1, 3, 2, 4}, ""},
      {"no equations", 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, ' ', 0, {0, 0, 0, 0, 1, 0, 1, 1, 1, 3, 2, 4},
       ""},
  };
  for (const Case& c : cases) {
    // Pure outputs start at -1, so one that is never set cannot match an expected 0 or 1. The
    // three counts start at 1 because kgpop adds to them.
    std::int32_t doeq = c.doeq, dods = -1, dowr = -1, dosim = c.dosim, doupd = c.doupd, doas = -1,
                 dofupd = -1, echo = -1, neweqf = 0, disps = 1, writs = 1, assrs = 1;
    std::string e;
    start();
    // Displays 1 + 5 - 3, writes 1 + 4 - 3, assertions 1 + 6 - 3.
    kgpop(doeq, dods, dowr, dosim, doupd, doas, c.hascp, c.neq, c.nds, c.nwr, c.nsm, c.nud, c.eaa,
          dofupd, echo, neweqf, c.nas, 5, 3, disps, 4, 3, writs, 6, 3, assrs, c.numtr, e);
    const std::string out = joined(stop());
    // The order follows the list beside want, not the argument order of kgpop; a new flag has to
    // be added at the same place in both.
    const std::array<std::int32_t, 12> got = {doeq,   dosim, doupd, dofupd, echo,  neweqf,
                                              dods,   dowr,  doas,  disps,  writs, assrs};
    EXPECT_EQ(e, c.err) << c.what;
    // On a refusal only the message and the error are compared, so the want of that row has no
    // effect.
    if (c.err.empty()) {
      EXPECT_EQ(got, c.want) << c.what;
      EXPECT_TRUE(out.empty()) << c.what << out;
    } else {
      EXPECT_NE(out.find(" %% You must do final updates for models containing Complementarity "
                         "statements."),
                std::string::npos)
          << out;
      EXPECT_NE(out.find(R"([Remove "nud = yes ;" from your Command file if it is there.])"),
                std::string::npos)
          << out;
    }
  }
}
