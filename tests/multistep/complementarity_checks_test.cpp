// The complementarity checks of a small model: one complementarity QUOTA over the set COM of two
// elements, its variable x, expression variable $e and dummy $d, and a shocked variable t.
#include <filesystem>

#include "closure/shock_work.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/options_menu.h"
#include "complementarity_support.h"
#include "headerarray/headerarray.h"
#include "messages/runcontrol.h"
#include "multistep/complementarity_checks.h"
#include "platform/fileio.h"
#include "solve/described_submatrix.h"
#include "support/terminal_capture.h"
#include "tables/coefficient_tables.h"
#include "tables/simulation_arrays.h"

using namespace cptest;

namespace {

// Ends every line with a newline, so the tests can compare or search for text that runs over
// several lines.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Builds the small model afresh in the program's global tables before each test. A test then
// changes the few entries it is about, loads values with pools, and drives kgcpsc through run,
// which hands back the printed lines.
class Checks : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    // Four variables of two components fill columns 1 to 8 in this order: x in 1 and 2, $e in 3
    // and 4, $d in 5 and 6, t in 7 and 8. The strings from marks and the shock order below follow
    // these columns.
    condensed({{"x", 2, 'c', 1}, {"$e", 2, 'c', 1}, {"$d", 2, 'c', 1}, {"t", 2, 'c', 1}});
    dvinc5::STTP(1) = "n";
    // Coefficients: the levels of x and of the expression.
    dvinc1::allcs(2, e);
    dvinc1::allcss(2, e);
    dvinc1::NUMCS = 2;
    for (std::int32_t c = 1; c <= 2; ++c) {
      dvinc1::CSNAM(c) = pad(c == 1 ? "XLEV" : "EXPLEV", 12);
      dvinc1::CSNIND(c) = 1;
      dvinc1::CSSTNP(c) = c;
      dvinc1::CSSTN(c) = 1;
      dvinc1::CSDIF(c) = c;
      // Both pools use the same layout: XLEV at positions 1 and 2, EXPLEV at 3 and 4.
      dvinc1::CSWKST(c) = 2 * c - 1;
      dvinc1::UCWKST(c) = 2 * c - 1;
    }
    dvinc1::allvc(4, e);
    dvinc1::NUMVC = 4;
    for (std::int32_t v = 1; v <= 4; ++v) {
      dvinc1::VCNAM(v) = dvinc1::CVCNAM(v);
      dvinc1::VCSTAT(v) = "c";
      dvinc1::NCP(v) = 2;
      // Only x and $e have levels, in coefficients 1 and 2; a 0 says that the variable has none.
      dvinc1::VCLEV(v) = v <= 2 ? v : 0;
    }
    dvcomp::kgalcp("p", 1, e);
    dvcomp::NUMCP = 1;
    // The fixed-width record holds the name in 20 characters and then the lower bound as text,
    // here 0. The bound is converted when the checks run, so a bad number shows up only there.
    dvcomp::CPCHAR(1) = pad("Lss" + pad("QUOTA", 20) + "0", 63);
    dvcomp::CPINT.fill(0);
    dvcomp::CPINT(1, 1) = 1;
    dvcomp::CPINT(2, 1) = 2;
    dvcomp::CPINT(3, 1) = 1;
    dvcomp::CPINT(4, 1) = 2;
    dvcomp::CPINT(7, 1) = 3;
    dvcomp::CPEACTOL(1) = dvcomp::CPBACTOL(1) = 2.0E-5f;
    dvinc5::allmnc(8, e);
    // The component lists start with room for one entry and the shock array, on the next line,
    // with room for two. The accurate run needs two and four, which makes it enlarge them.
    dvinc5::allmli(1, e);
    dvinc5::allsh(2, e);
    dvinc5::MMCOMP = 10;
    dvinc4::allrcm("p", 10, e);
    dvinc7::allucm("p", 10, e);
    dvinc7::DUCMEM = 10;
    dvinc7::allucmextrap(4, e);
    // With 0 the level values are copied into spare pool space, which therefore must be large
    // enough; PoolsTooSmallForTheCopies shows the other setting.
    cinril::word1 = 0;
    // The approximate run's closure: x and $e endogenous, $d and t exogenous, t shocked.
    dvinc1::EXCMP.fill(0);
    dvinc1::ENDCMP.fill(0);
    dvinc1::SHCOMP.fill(0);
    // These are counts of components per variable. A count equal to the variable's size means all
    // of it, so no component list is needed; a partial count needs its component numbers in EXLST,
    // ENDLST or the shock list.
    dvinc1::ENDCMP(1) = dvinc1::ENDCMP(2) = 2;
    dvinc1::EXCMP(3) = dvinc1::EXCMP(4) = 2;
    dvinc1::SHCOMP(4) = 2;
    dvinc5::TEXLST = dvinc5::TNDLST = dvinc5::TSHLST = 0;
    dvinc5::TSHOCK = 2;
    dvinc5::SHOCK(1) = 7;
    dvinc5::SHOCK(2) = 8;
    // A fatal failure here keeps the test body from running on a half-built model.
    ASSERT_EQ(e, "");
  }
  // rc holds the levels at the start of a step and uc those at its end, in the order x(c1), x(c2),
  // expression(c1), expression(c2). The pools count from 1. A shorter vector leaves the remaining
  // positions as they were, so an empty one changes no values.
  void pools(const std::vector<float>& rc, const std::vector<float>& uc) {
    for (std::size_t k = 0; k < rc.size(); ++k) dvinc4::RCMEM(k + 1) = rc[k];
    for (std::size_t k = 0; k < uc.size(); ++k) dvinc7::UCMEM(k + 1) = uc[k];
  }
  // Output is collected only between start and stop, so the returned text belongs to this one
  // action. The caller's call and e are passed straight on and keep whatever the action puts in
  // them.
  std::string run(std::string_view action, CpscCall& call, std::string& e) {
    start();
    kgcpsc(action, call, debg, e);
    return joined(stop());
  }
  // Gives one character per column: in BGSET1 'x' for exogenous and 'n' for endogenous, in SBSET1
  // 'y' for shocked and 'n' for not shocked.
  std::string marks(const TableArray<std::string>& t) {
    std::string s;
    for (std::int64_t k = 1; k <= dvinc1::TOTCOL; ++k) s += t(k);
    return s;
  }
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
};

}  // namespace

TEST_F(Checks, FirstStepOfTheApproximateRun) {
  // Component c1 leaves its lower bound of 0 during the step; c2 stays between.
  pools({0, 5, 0.5f, 0}, {0.6f, 5, 0, 0});
  CPRDOS() = 0;
  cplog5_redo_steps() = 1;
  CPSLEN() = 0.5;
  CpscCall call;
  call.step = 1;
  std::string e;
  const std::string out = run("end-step", call, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(marks(dvinc5::BGSET1), "nnnnxxxx");
  EXPECT_EQ(marks(dvinc5::SBSET1), "nnnnnnyy");
  EXPECT_EQ(out,
            "  [Complementarity QUOTA(c1):\n"
            "    State change from 1 to 2 during this step.\n"
            "     Occurs after 0.45455000 part of the step.]\n"
            "  [Complementarity QUOTA. Numbers initially in states\n"
            "   1 and 2 are 1 and 1 respectively.]\n");
  // The state change asks for the step to be redone.
  EXPECT_EQ(CPRDOS(), 1);
  // The fraction is set slightly beyond the crossing, about 0.45465 against 0.45455, so that a
  // step of that length ends just past the state change.
  EXPECT_NEAR(CPFRAC(), 0.5 / 1.1 * 1.00001f + 0.0001f, 1e-7);
  // Later steps neither rebuild the marks nor check the closure.
  dvinc1::EXCMP(1) = 1;
  EXPECT_EQ(run("end-step", (call.step = 2, call), e), "  [Complementarity QUOTA(c1):\n"
            "    State change from 1 to 2 during this step.\n"
            "     Occurs after 0.45455000 part of the step.]\n");
  EXPECT_EQ(marks(dvinc5::BGSET1), "nnnnxxxx");
}

TEST_F(Checks, ClosureCheckOfTheFirstStep) {
  pools({0, 5, 0.5f, 0}, {0.6f, 5, 0, 0});
  // Component 2 of x exogenous, all of $e exogenous, the dummy shocked.
  dvinc1::EXCMP(1) = 1;
  dvinc1::ENDCMP(1) = 1;
  // Only one of x's two components is exogenous, so its number has to be in the list; $e is wholly
  // exogenous and needs no entry.
  dvinc5::EXLST(1) = 2;
  dvinc5::TEXLST = 1;
  dvinc1::EXCMP(2) = 2;
  dvinc1::ENDCMP(2) = 0;
  dvinc1::SHCOMP(3) = 2;
  CpscCall call;
  call.step = 1;
  std::string e;
  const std::string out = run("end-step", call, e);
  EXPECT_EQ(e, "E-Problem with closure/shocks and complementarities");
  // All three faults must be reported by the same call, so a user sees the whole list before the
  // error ends the run.
  for (const char* s : {" %% Complementarity QUOTA. All components of the\n"
                        "   variable x relevant to this complementarity must be endogenous.\n"
                        "  However, 1 such components are exogenous.",
                        "   complementarity expression variable $e must be endogenous.\n"
                        "  However, 2 components are exogenous.",
                        "   complementarity dummy variable $d can be shocked.\n"
                        "  However, 2 components are shocked."})
    EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
  // The closure is checked before the states are compared; the pools do contain a state change for
  // c1, but it is not reported.
  EXPECT_EQ(out.find("State change"), std::string::npos);
}

// The states reached by the approximate run decide the closure of the accurate one. In state 1 the
// component of x becomes exogenous and is shocked to its bound; in state 2 the component of $e
// becomes exogenous and is shocked to zero. The dummy $d becomes endogenous in both cases.
TEST_F(Checks, AccurateRunClosureAndShocks) {
  // Levels at the start: x = 2, 2 and the expression 0, 0.25; at the end of the approximate run
  // c1 is at its lower bound of 0 and c2 between its bounds.
  const std::vector<float> levels = {2, 2, 0, 0.25f};
  // At the end c1 has 0 - 0.5 = -0.5, state 1, and c2 has 3 - 0.1 = 2.9, state 2. From the
  // starting levels both components were in state 2, since 2 - 0 and 2 - 0.25 are positive.
  pools({}, {0, 3, 0.5f, 0.1f});
  // The shocks of the approximate run on the SWK work file.
  const std::string swk = (dir_ / "run.swk").string();
  // Takes a new unit number and opens the work file on it, replacing the file when fresh is true
  // and otherwise opening the one already there. The caller must pass the unit to close, which
  // also gives the number back.
  auto open = [&](bool fresh) {
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = swk;
    rq.status = fresh ? platform::FileStatus::replace : platform::FileStatus::old_file;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(u, 1, e);
    return u;
  };
  auto close = [](std::int32_t u) {
    std::string iomsg, e;
    platform::unit_close(u, false, iomsg);
    ovunit("end", u, e);
  };
  std::string e;
  std::int32_t u = open(true);
  const std::vector<std::int32_t> none(4, 0), list(4, 0);
  // The file has to hold the approximate run's closure and its two shocks before the "acc" action,
  // which is given this unit through call.swkunit.
  kgwswk(u, 4, dvinc1::EXCMP.span(), 0, list, dvinc1::ENDCMP.span(), 0, list,
         dvinc1::SHCOMP.span(), 0, list, 4, 2, dvinc5::SHOCK.span(), e);
  ASSERT_EQ(e, "");
  CpscCall call;
  call.swkunit = u;
  call.levels = levels;
  const std::string out = run("acc", call, e);
  ASSERT_EQ(e, "") << out;
  close(u);
  // c1 has x exogenous and $e endogenous, c2 the reverse; both components of $d are endogenous and
  // t is unchanged.
  EXPECT_EQ(marks(dvinc5::BGSET1), "xnnxnnxx");
  EXPECT_EQ(marks(dvinc5::SBSET1), "ynnynnyy");
  EXPECT_EQ(dvcomp::CPCST(1) + dvcomp::CPCST(2), "12");
  // The shock list and the closure lists grew to hold what was added.
  EXPECT_EQ(dvinc5::TSHOCK, 4);
  EXPECT_EQ(dvinc5::MMSHK, 4);
  // The shocks are in column order: x(c1) from 2 to its bound 0 is -2, $e(c2) from 0.25 to 0 is
  // -0.25, then come the 7 and 8 of t. The new ones therefore go in front of the old.
  EXPECT_EQ(std::vector<float>(dvinc5::SHOCK.data(), dvinc5::SHOCK.data() + 4),
            (std::vector<float>{-2, -0.25f, 7, 8}));
  EXPECT_EQ(dvinc5::MMLIST, 2);
  EXPECT_EQ(dvinc5::TEXLST, 2);
  // The lists run variable by variable: exogenous are component 1 of x and component 2 of $e,
  // endogenous component 2 of x and component 1 of $e. The counts in EXCMP tell how many entries
  // belong to which variable.
  EXPECT_EQ(dvinc5::EXLST(1), 1);
  EXPECT_EQ(dvinc5::EXLST(2), 2);
  EXPECT_EQ(dvinc5::TNDLST, 2);
  EXPECT_EQ(dvinc5::ENDLST(1), 2);
  EXPECT_EQ(dvinc5::ENDLST(2), 1);
  EXPECT_EQ(dvinc5::TSHLST, 2);
  EXPECT_EQ((std::vector<std::int32_t>{dvinc1::EXCMP(1), dvinc1::EXCMP(2), dvinc1::EXCMP(3),
                                       dvinc1::EXCMP(4)}),
            (std::vector<std::int32_t>{1, 1, 0, 2}));
  EXPECT_EQ((std::vector<std::int32_t>{dvinc1::SHCOMP(1), dvinc1::SHCOMP(2), dvinc1::SHCOMP(3),
                                       dvinc1::SHCOMP(4)}),
            (std::vector<std::int32_t>{1, 1, 0, 2}));
  EXPECT_NE(out.find(" [Processing complementarity QUOTA.]"), std::string::npos) << out;
  EXPECT_NE(out.find("        1 changing from state 2 to state 1.]"), std::string::npos) << out;
  // The accurate run reads its shocks from the work file.
  u = open(false);
  // Starting from -1, a value that no shock has, shows that all four numbers were really read from
  // the file.
  std::vector<float> back(4, -1.0f);
  kgrdsk(u, "SHCI", 4, back, e);
  close(u);
  EXPECT_EQ(e, "");
  EXPECT_EQ(back, (std::vector<float>{-2, -0.25f, 7, 8}));
}

TEST_F(Checks, VerdictsOfTheAccurateRun) {
  // At the end c1 is between its bounds, but the approximate run ended with it at the bound.
  const std::vector<float> levels = {2, 2, 0, 0.25f};
  // The accurate result gives x = 1, 3 and an expression of 0, 0, so both components end in state
  // 2, while the approximate run is recorded below as "12". Only c1 disagrees.
  dvinc7::UCMEMEXTRAP(1) = 1;
  dvinc7::UCMEMEXTRAP(2) = 3;
  dvinc7::UCMEMEXTRAP(3) = 0;
  dvinc7::UCMEMEXTRAP(4) = 0;
  // The first five numbers are settings, and err, says, accepted and warnings are what must come
  // of them. With automatic accuracy the disagreement rejects the subinterval without an error, so
  // that it can be repeated shorter; otherwise cplog6 chooses between stopping with an "E-" text
  // and carrying on with a "W-" text and one counted warning.
  struct Case {
    std::string what;
    std::int32_t nsubint, autoacc, approx, cplog6, solution;
    std::string err, says;
    std::int32_t accepted, warnings;
  };
  const Case cases[] = {
      {"automatic accuracy shortens", 1, 1, 1, 1, 0, "",
       " [Because of errors reported earlier, will reduce subinterval length.]", 0, 0},
      {"stop", 2, 0, 1, 1, 1, "E-Problem with accurate simulation",
       "  [Keeping Solution file to help you anlayse the problem.]", 1, 0},
      {"warn", 2, 0, 1, 0, 0, "W-Problem with accurate simulation",
       " %%WARNING. Not stopping despite errors noted earlier", 1, 1},
      {"no approximate run, stop", 1, 0, 0, 1, 0, "E-Need to do approx and accurate runs",
       R"(    "complementarity do_approx_run = no ;")", 1, 0},
      {"no approximate run, warn", 1, 0, 0, 0, 0, "W-Need to do approx and accurate runs",
       "%%WARNING Not stopping despite state changes noted earlier", 1, 1},
  };
  for (const Case& c : cases) {
    // The approximate run's end states are put back for each case, so no case depends on what the
    // one before left there.
    cpcst(2, "12");
    cplog6_errors_fatal() = c.cplog6;
    kglg1[20] = c.solution;
    CpscCall call;
    call.nsubint = c.nsubint;
    call.autoacc = c.autoacc;
    call.approx = c.approx;
    call.levels = levels;
    std::int32_t before = 0, after = 0;
    // The number of warnings runs on over the cases, so it is the difference across the call that
    // is compared.
    ovwrn("hm", before);
    std::string e;
    const std::string out = run("end-subint", call, e);
    ovwrn("hm", after);
    EXPECT_EQ(e, c.err) << c.what;
    EXPECT_EQ(call.accepted, c.accepted) << c.what;
    EXPECT_EQ(after - before, c.warnings) << c.what;
    EXPECT_NE(out.find(" %% Complementarity QUOTA(c1): State 2 after accurate"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << out;
    // The separate summary for the accurate simulation is expected only with several subintervals
    // or with automatic accuracy.
    EXPECT_EQ(out.find("Summary of state changes after accurate") != std::string::npos,
              c.nsubint > 1 || c.autoacc != 0)
        << c.what;
  }
  // Without errors nothing follows the summaries.
  cpcst(2, "22");
  CpscCall call;
  call.levels = levels;
  std::string e;
  const std::string out = run("end-subint", call, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(out, "  [Processing complementarity QUOTA.]\n");
}

TEST_F(Checks, InformationOnTheSlcFile) {
  const std::vector<float> levels = {2, 2, 0, 0.25f};
  dvinc7::UCMEMEXTRAP(1) = 1;
  dvinc7::UCMEMEXTRAP(2) = 3;
  dvinc7::UCMEMEXTRAP(3) = 0.5f;
  dvinc7::UCMEMEXTRAP(4) = 0;
  // The same information is written twice: once the file is kept and read back, once kgslc2_noslc
  // asks for it to be deleted at the end.
  for (bool deleted : {false, true}) {
    const std::string slc = (dir_ / (deleted ? "b.slc" : "a.slc")).string();
    std::string e, iomsg;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = slc;
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(u, 1, e);
    kgslc1 = {u, 1, 0};
    kgslc2_noslc() = deleted ? 1 : 0;
    CpscCall call;
    call.approx = 1;
    call.slcout = 1;
    call.levels = levels;
    const std::string out = run("end", call, e);
    EXPECT_EQ(e, "") << out;
    // The "end" action must close the file itself in both cases; what differs is the kept flag and
    // whether the file still exists.
    EXPECT_EQ(kgslc1_open(), 0);
    EXPECT_EQ(kgslc1_kept(), deleted ? 0 : 1);
    EXPECT_NE(out.find(" Summary of state changes over whole simulation:"), std::string::npos);
    EXPECT_EQ(out.find("Closing and deleting new SLC file") != std::string::npos, deleted);
    EXPECT_EQ(std::filesystem::exists(slc), !deleted);
    if (deleted) continue;
    ovunit("new", u, e);
    rq.status = platform::FileStatus::old_file;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(u, 1, e);
    const Sizes7 sizes{2, 8, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
    // The expected array ends in zeros for the lower bound, so a fill of -7 tells written zeros
    // from untouched ones.
    std::vector<float> got(16, -7.0f), work(1);
    std::string ln(70, ' ');
    SetEltBlock blk;
    blk.eltcap = 20;
    blk.eltcapname = "MMEL";
    blk.namelen = 12;
    fgr7ce(u, "C001", got, sizes, ones, sizes, 0, ln, 1, blk, 1, work, 1, e);
    ASSERT_EQ(e, "");
    // States, then x, the expression and the lower bound, before and after.
    EXPECT_EQ(got, (std::vector<float>{2, 2, 2, 2, 2, 2, 1, 3, 0, 0.25f, 0.5f, 0, 0, 0, 0, 0}));
    EXPECT_EQ(trim(ln), "Complementarity QUOTA");
    ASSERT_EQ(blk.nargs, 2);
    EXPECT_EQ(trim(blk.setnames[0]), "COM");
    EXPECT_EQ(trim(blk.setnames[1]), "$CPINFO");
    std::vector<std::string> elts;
    // Both sets share one element list, and firstpos gives the start of each counted from 1, hence
    // the - 1. Index 1 is the second set, $CPINFO.
    for (std::int32_t k = 0; k < 8; ++k)
      elts.push_back(trim(blk.eltlist[static_cast<std::size_t>(blk.firstpos[1] - 1 + k)]));
    EXPECT_EQ(elts, (std::vector<std::string>{"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST",
                                              "EXP-PRE", "EXP-POST", "LB-PRE", "LB-POST"}));
    platform::unit_close(u, false, iomsg);
  }
}

// "rep-states" works from the start-of-step pool alone: c1 has 0 - 0.5, state 1, and c2 has 5 - 0,
// state 2. The faults that follow are made one at a time, with e cleared in between so that an
// expected text can only come from the latest call.
TEST_F(Checks, PreStepStatesAndFaults) {
  pools({0, 5, 0.5f, 0}, {});
  CpscCall call;
  call.step = 3;
  std::string e;
  std::string out = run("rep-states", call, e);
  EXPECT_EQ(e, "");
  EXPECT_NE(out.find("  Complementarity QUOTA(c1): Pre-step state is 1.\n"
                     "  Complementarity QUOTA(c2): Pre-step state is 2.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  Search the LOG file from the top looking for \"singular\" in\n"
                     "   order to find the start of this very long error message. **"),
            std::string::npos)
      << out;
  // Action names are case-sensitive: "end" is accepted elsewhere, "END" is not.
  run("END", call, e);
  EXPECT_EQ(e, "E-Unexpected ACTION");
  e.clear();
  dvcomp::CPCHAR(1) = pad("Lss" + pad("QUOTA", 20) + "zero", 63);
  run("rep-states", call, e);
  EXPECT_EQ(e, "E-Error converting LB to real");
  e.clear();
  // The good bound goes back first, or the conversion error would hide the next fault. Status "b"
  // then takes $d out of the condensed system.
  dvcomp::CPCHAR(1) = pad("Lss" + pad("QUOTA", 20) + "0", 63);
  dvinc1::VCSTAT(3) = "b";
  out = run("rep-states", call, e);
  EXPECT_EQ(e, "E-Var assoc with complementarity not in condensed");
  EXPECT_NE(out.find("  A variable associated with a complementarity is"), std::string::npos);
}

// Looks up the levels of one coefficient in a packed array: csdif leads from the coefficient to
// its levels entry, and the position follows from the sizes of the variables before it that have
// levels.
TEST_F(Checks, LevelsValuesOfAVariable) {
  // x (levels XLEV, two values), a backsolved variable with levels coefficient 7 (three values),
  // a variable with no levels, then $e (levels EXPLEV).
  const std::vector<std::string> st = {"c", "b", "c", "c", "x"};
  const std::vector<std::int32_t> ncp = {2, 3, 4, 2, 5}, vclev = {1, 7, 0, 2, 9};
  const std::vector<std::int32_t> csdif = {1, 2, 0, 0, 0, 0, 3, 0, 4};
  // The third variable has vclev 0 and takes no room in spite of its four components, so the 20
  // and 21 of $e directly follow the three values of the backsolved variable.
  const std::vector<float> levels = {10, 11, 70, 71, 72, 20, 21};
  const std::int32_t swap[2] = {2, 1};
  struct Case {
    std::int32_t coef, uselist, nval, cap, fill;
    std::vector<float> want;
    std::string err;
  };
  // fill is the number of places already used in vals, so coefficient 2 with fill 1 gives 0, 20,
  // 21, 0, and with cap 2 the needed 1 + 2 = 3 places do not fit. uselist 1 reads through swap and
  // turns 10, 11 into 11, 10. Coefficient 3 has csdif 0, and coefficient 9 appears in vclev only
  // at the variable with status "x", which must not count as a match.
  const Case cases[] = {
      {2, 0, 2, 4, 1, {0, 20, 21, 0}, ""},
      {1, 1, 2, 4, 0, {11, 10, 0, 0}, ""},
      {7, 0, 2, 4, 2, {0, 0, 70, 71}, ""},
      {2, 0, 2, 2, 1, {}, "E-DRCMX too small"},
      {3, 0, 1, 4, 0, {}, "E-Unexpected CSDIF"},
      {9, 0, 1, 4, 0, {}, "E-VCSN not found in VCLEV"},
  };
  for (const Case& c : cases) {
    std::vector<float> vals(4, 0.0f);
    std::string e;
    start();
    kgcplv(c.coef, c.uselist, c.nval, 0, levels, c.cap, vals, c.fill, 0, csdif, 0, 5, st, ncp,
           vclev, 0, swap, e);
    stop();
    EXPECT_EQ(e, c.err) << c.coef;
    if (c.err.empty()) {
      EXPECT_EQ(vals, c.want) << c.coef;
    }
  }
}

TEST_F(Checks, PoolsTooSmallForTheCopies) {
  // The copies of the variable's and the expression's values need 4 reals of each pool.
  pools({0, 5, 0.5f, 0}, {0.6f, 5, 0, 0});
  CpscCall call;
  call.step = 2;
  // One real short: two values of x and two of the expression are needed.
  dvinc4::DRCMEM = 3;
  std::string e;
  run("end-step", call, e);
  EXPECT_EQ(e, "E-DRCMEM too small");
  // The interpreter's values are in the pools at the coefficients' own positions.
  e.clear();
  cinril::word1 = 1;
  // With no copies made, even pools declared as size 0 are enough, and the state change is found
  // just as before.
  dvinc4::DRCMEM = dvinc7::DUCMEM = 0;
  const std::string out = run("end-step", call, e);
  EXPECT_EQ(e, "");
  EXPECT_NE(out.find("State change from 1 to 2 during this step."), std::string::npos) << out;
}

TEST_F(Checks, ElementsOfTheVariableInAnotherOrder) {
  // XLEV ranges over REV, which holds the elements of COM the other way round.
  std::string e;
  dvinc5::NUMST = 2;
  dvinc5::STNM(2) = pad("REV", 12);
  dvinc5::SSZ(2) = 2;
  dvinc5::STELST(2) = "k";
  dvinc5::STTP(2) = "n";
  dvinc5::ELAD(2) = 3;
  // COM uses entries 1 and 2 of the element table and REV, through ELAD(2) = 3, entries 3 and 4,
  // so c1 is first in COM but second in REV.
  dvinc3::STEL.adopt({pad("c1", 12), pad("c2", 12), pad("c2", 12), pad("c1", 12)}, {4});
  dvinc5::allss("p", 1, e);
  // COM is recorded as a subset of REV, and the map in SSMP, 2 then 1, gives the positions of its
  // elements there. A map that is not in rising order is what the check has to notice.
  dvinc5::NUMSS = 1;
  dvinc5::SSLTSN(1) = 1;
  dvinc5::SSBGSN(1) = 2;
  dvinc5::SSMPST(1) = 1;
  dvinc5::SSRAVERAZ(1) = "n";
  dvinc6::allssm("p", 2, e);
  dvinc6::SSMP(1) = 2;
  dvinc6::SSMP(2) = 1;
  // XLEV now has REV as its argument while the complementarity still ranges over COM, so values
  // taken in storage order would pair c1 with c2.
  dvinc1::CSSTN(1) = 2;
  ASSERT_EQ(e, "");
  pools({0, 5, 0.5f, 0}, {});
  CpscCall call;
  call.step = 3;
  const std::string out = run("rep-states", call, e);
  EXPECT_EQ(e, "E-Element order problem for a Complementarity");
  for (const char* s : {R"(  %% Complementarity "QUOTA".)",
                        "   The Complementarity statement ranges over 1 sets.",
                        R"(   The Complementarity Variable "XLEV" has 1 arguments.)",
                        "  For at least one of these 1 sets, the elements are not",
                        "   in the same order as the elements of the",
                        R"(   corresponding argument of the Complementarity Variable "XLEV.)",
                        "  Unfortunately, this is not allowed.",
                        "  [However, it should be easy for you to change the order",
                        "   of the elements in the relevant subset.]"})
    EXPECT_NE(out.find(std::string(s) + "\n"), std::string::npos) << s << "\n" << out;
}
