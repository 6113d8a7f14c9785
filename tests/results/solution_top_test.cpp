// The top of the Solution file written from the model tables: read back header by header by a
// reader of the record layout and by the closure reader; the analyse-closure form, the
// comparison of a policy-closure-analyse run with its base, the 4b form and a second write.
#include "results_test_support.h"

#include <bit>
#include <fstream>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/options_menu.h"
#include "platform/system.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "results/run_state.h"
#include "results/solution_closure.h"
#include "results/solution_top.h"
#include "results/variable_headers.h"
#include "results/write_types.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "support/release_lane.h"

namespace {

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

// SetUp loads the global model tables that kgssim writes from. A test changes what it needs, calls
// open_solution, supplies the input, calls kgssim and reads the file back. The tables are shared
// globals, so a test that changes them relies on SetUp to restore them.
class SolutionTop : public ResultsTest {
 protected:
  // Variables x (condensed, 3 over COM), y (backsolved, 2 over REG), z (omitted), w and v
  // (condensed, 2 over REG). Closure: x1 shocked, x2 endogenous, x3 exogenous; w exogenous; v
  // shocked.
  void SetUp() override {
    // Runs first, so that the values below are laid over the ordinary run settings.
    ResultsTest::SetUp();
    using namespace dvinc1;
    NUMVC = MMNVC = 5;
    set(VCNAM, VS{"x", "y", "z", "w", "v"});
    set(VCSTAT, VS{"c", "b", "B", "c", "c"});
    set(VCTP, VS{"p", "c", "p", "p", "c"});
    set(VCLB, VS{"x label", "y label", "z", "w", "v"});
    set(VCNIND, VI{1, 1, 0, 1, 1});
    set(VCSTNP, VI{1, 2, 3, 3, 4});
    set(VCSTN, VI{1, 2, 2, 2});
    DVCSTN = NVCSTN = 4;
    set(SMND, VS(5, " "));
    // Condensed variables in the order x, w, v. Exogenous and endogenous counts add up to the
    // components (2+1, 2+0, 2+0), and shocked components are counted among the exogenous ones.
    NUMCVC = MMNCVC = 3;
    set(CVCNCP, VI{3, 2, 2});
    set(EXCMP, VI{2, 2, 2});
    set(ENDCMP, VI{1, 0, 0});
    set(SHCOMP, VI{1, 0, 2});
    // The same variables with backsolved y in second place. Most headers of the file follow this
    // order, so y shows up there as an extra entry.
    NUMBVC = MMNBVC = 4;
    set(BVCNAM, VS{"x", "y", "w", "v"});
    set(BVCNCP, VI{3, 2, 2, 2});
    set(BVCNIN, VI(4, 0));
    set(BVCSTN, VI(4, 0));
    DBVCSN = 4;
    // The components of the condensed variables: 3+2+2.
    TOTCOL = 7;
    model = "toy     ";
    vers = 62;
    modid = pad("the toy model", 60);
    METHOD = "gragg ";
    using namespace dvinc5;
    // Room in the component lists. The T counts below say how many entries are in use, and the
    // rest are zero filler.
    MMLIST = 10;
    MMCOMP = 3;
    MMSHK = 6;
    set(EXLST, VI{1, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    // Only x is partly exogenous, so only its components 1 and 3 are listed.
    TEXLST = 2;
    set(ENDLST, VI{2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    TNDLST = 1;
    set(SHLST, VI{1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Component 1 of x. Both components of v are shocked, so v needs no entry.
    TSHLST = 1;
    set(SHOCK, std::vector<float>{4.0f, 9.0f, 5.0f, 0, 0, 0});
    // Shock values in variable order: 4 for x1, then 9 and 5 for the two components of v.
    TSHOCK = 3;
    // These step counts reappear in the generated last line of the verbal description.
    mstsl = {2, 4, 6};
    MMNST = NUMST = 2;
    set(STNM, VS{"COM", "REG"});
    set(SSZ, VI{3, 2});
    set(SZUB, VI{3, 2});
    set(STLB, VS{"commodities", "regions"});
    set(STELST, VS{"k", "k"});
    set(ELAD, VI{1, 4});
    set(STTP, VS{"n", "n"});
    set(STRAVERAZ, VS{"n", "n"});
    set(STIST, VI{0, 0});
    set(STISTM, VS{"", ""});
    // Elements of both sets in one run: COM starts at 1 and REG at 4, as ELAD says.
    dvinc3::MMEL = 5;
    set(dvinc3::STEL, VS{"a", "b", "c", "r1", "r2"});
    kgpf1(2) = 1;
    kgpf1(7) = 3;
    // The table holds integers, so the float goes in as its bits; the first test expects 0.1f back
    // under UVAL.
    kgpf1(18) = std::bit_cast<std::int32_t>(0.1f);
    cpin1_nmstsl() = 1;
    kgmemwf::cndwkfil = pad("run.cnd", 512);
    ovbas1::programslfilewritetype = "ha";
  }
  // The file as the run settings leave it: open, its write type written.
  void open_solution(const std::string& name, bool ha = true) {
    // kgssim is given no unit, so the file must be opened here before it is called. Tests close
    // this same unit when they need the complete file.
    kgun1_slnun() = open_binary(name, true, ha);
    std::string e, wt = ha ? "ha" : "4b";
    ovflwt("wr", kgun1_slnun(), wt, e);
    ASSERT_EQ(e, "");
  }
};

TEST_F(SolutionTop, TopReadBackByTheLayoutAndByTheClosureReader) {
  open_solution("top.sl4");
  // The input has to be in place before kgssim asks for it. The middle line comes back as the
  // verbal description.
  platform::console_set_input("a\nA small run\n**end\n");
  std::string e;
  kgssim("all", 0, "n", 0, false, e);
  ASSERT_EQ(e, "");
  // Closed before the file is read by name.
  close_unit(kgun1_slnun());
  LayoutReader r("top.sl4");
  EXPECT_EQ(r.headers(),
            (VS{"XXWT", "VCNM", "VCNI", "VCSP", "VCSN", "VCS0", "VCT0", "VCL0", "MODL", "VDSC", "VARS", "VNCP", "OREX", "OREL",
                "ORND", "ORNL", "UVAL", "SHCK", "SHCL", "PSHK", "SHOC", "CINA", "CMND", "CMNL", "PCUM", "STNM", "SSZ ",
                "STLB", "SIST", "STIM", "ELST", "STEL", "ELAD", "STTP", "SSLS", "SSBS", "SSIO", "SSMS", "SSMP", "VCNA",
                "VCAR", "VCLB", "VCST"}));
  // The status "B" that SetUp gave z is written as "s"; the others are unchanged.
  EXPECT_EQ(r.find("VCS0")->strings, (VS{"c", "b", "s", "c", "c"}));
  EXPECT_EQ(r.find("MODL")->strings[1], pad("62", 60));
  EXPECT_EQ(r.find("VDSC")->strings, (VS{pad("A small run", 79), pad("[Solution method is gragg. Steps = 2,4,6.]", 79)}));
  EXPECT_EQ(r.find("VDSC")->longname, pad("Verbal description of this simulation", 70));
  // In the order x, y, w, v. Only x needs list entries, because w and v are wholly exogenous.
  EXPECT_EQ(r.find("OREX")->ints, (VI{2, 0, 2, 2}));
  EXPECT_EQ(r.find("OREL")->ints, (VI{1, 3}));
  EXPECT_EQ(r.find("ORND")->ints, (VI{1, 2, 0, 0}));
  EXPECT_EQ(r.find("ORND")->longname, pad("Endogenous components (condensed+backsolved)", 70));
  EXPECT_EQ(r.find("UVAL")->reals, (std::vector<float>{0.1f}));
  EXPECT_EQ(r.find("SHCK")->ints, (VI{1, 0, 0, 2}));
  EXPECT_EQ(r.find("SHCL")->ints, (VI{1}));
  // Start of a variable's values in SHOC, or 0 when it has no shocks: x has one value, so v starts
  // at 2.
  EXPECT_EQ(r.find("PSHK")->ints, (VI{1, 0, 0, 2}));
  EXPECT_EQ(r.find("SHOC")->reals, (std::vector<float>{4.0f, 9.0f, 5.0f}));
  EXPECT_EQ(r.find("CINA")->strings, (VS{"y", "n"}));
  // Every endogenous component is cumulatively retained.
  EXPECT_EQ(r.find("CMND")->ints, (VI{1, 2, 0, 0}));
  // Start positions of the retained results: x keeps one component and takes position 1, y starts
  // at 2, and 0 marks a variable with none.
  EXPECT_EQ(r.find("PCUM")->ints, (VI{1, 2, 0, 0}));
  EXPECT_EQ(r.find("PCUM")->longname, pad("Start pos of results for vars [header VARS] in cum've or subtot sols", 70));
  EXPECT_EQ(r.find("VCAR")->ints, (VI{1, 2, 2, 2}));
  EXPECT_EQ(r.find("VCST")->strings, (VS{"c", "b", "c", "c"}));
  // SMND was blank before the call. x is marked y and w, neither shocked nor endogenous, n; v is
  // marked y although its components are all shocked.
  EXPECT_EQ(dvinc1::SMND(1), "y");
  EXPECT_EQ(dvinc1::SMND(4), "n");
  EXPECT_EQ(dvinc1::SMND(5), "y");
  // x2, y1 and y2.
  EXPECT_EQ(dvinc1::TCNDR, 3);
  EXPECT_TRUE(kgmemwf::iscndwkfil);
  EXPECT_FALSE(kgmemwf::slxoncndwk);
  EXPECT_EQ(LayoutReader("run.cnd").headers(), (VS{"CMND", "CMNL"}));

  // The closure read back for the condensed-system variables.
  std::int32_t u = open_binary("top.sl4", false);
  std::int32_t ncvc = 0, vers = 0, tex = 0, tnd = 0;
  std::string model(8, ' '), modid(60, ' ');
  VS names(3);
  // Room for exactly the three condensed variables; the lists have the same room as MMLIST.
  VI ncp(3), exc(3), enc(3), exl(10), enl(10), work(3);
  rdensl(u, false, ncvc, 3, work, model, vers, modid, names, ncp, exc, enc, 10, "MMLIST", tex, exl, tnd, enl, false, 3, 3,
         10, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ncvc, 3);
  EXPECT_EQ(names[2], pad("v", 15));
  // The counts agree with EXCMP and ENDCMP in SetUp, so the closure survives the way through the
  // file, with y left out again.
  EXPECT_EQ(exc, (VI{2, 2, 2}));
  EXPECT_EQ(enc, (VI{1, 0, 0}));
  EXPECT_EQ(enl[0], 2);
}

TEST_F(SolutionTop, ASecondTopIsRefusedAndWritesNothing) {
  open_solution("twice.sl4");
  // Two sets of answers, so that the second call cannot fail merely for want of input.
  platform::console_set_input("a\n**end\na\n**end\n");
  std::string e;
  kgssim("all", 0, "a", 0, false, e);
  ASSERT_EQ(e, "");
  const auto size = std::filesystem::file_size("twice.sl4");
  kgssim("notstss", 0, "a", 0, false, e);
  EXPECT_TRUE(failed(e));
  // An unchanged size shows that the refusal came before anything was added to the file.
  EXPECT_EQ(std::filesystem::file_size("twice.sl4"), size);
}

TEST_F(SolutionTop, AnalyseClosureFileEndsTheRun) {
  open_solution("ac.sl4");
  kgclospluszeros = 1;
  cpin1_nmstsl() = 3;  // XAC-retained components are chosen too
  platform::console_set_input("a\n**end\n");
  std::string e;
  start();
  kgssim("notstss", 0, "n", 0, false, e);
  const auto out = stop();
  // A text beginning with "E-" is the expected end here: the file is finished and the run is
  // stopped through the error path, so e must not be tested for being empty.
  EXPECT_EQ(e, "E-Solution contains closure and zero endogenous values");
  EXPECT_EQ(kglg1_sln_done(), 1);
  LayoutReader r("ac.sl4");
  const VS h = r.headers();
  EXPECT_EQ(std::count(h.begin(), h.end(), "STNM"), 0);  // the set headers come later
  EXPECT_EQ(h.back(), "ANCL");
  // One zero for each endogenous component.
  EXPECT_EQ(r.find("CUMS")->reals, (std::vector<float>{0.0f, 0.0f, 0.0f}));  // x2, y1, y2
  EXPECT_EQ(r.find("ANCL")->strings, (VS{"y"}));
  bool said = false;
  // The command is looked for within the captured lines, so text around it does not matter.
  for (const auto& l : out) said = said || l.find("simulation = analyse-closure ;") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_FALSE(std::filesystem::exists("run.cnd"));
}

TEST_F(SolutionTop, PolicyClosureAnalyseMarksTheDifferencesFromItsBase) {
  ORVANTA_NEWER_RELEASE_ONLY("no base analyse-closure file");
  // The base file: x1 exogenous, x2 shocked, x3 endogenous; w1 shocked, w2 exogenous; v1
  // shocked, v2 endogenous.
  {
    std::int32_t b = open_binary("base.sl4", true);
    std::string e, wt = "ha";
    ovflwt("wr", b, wt, e);
    // The base has the same variables as the run but another closure, and only the headers written
    // here.
    VS vn = {pad("x", 15), pad("y", 15), pad("z", 15), pad("w", 15), pad("v", 15)};
    VS vs = {"c", "b", "s", "c", "c"};
    putcv(b, "VCNM", StrArrayIn{vn, 15}, 5, 1, 5, 15, "n", e);
    putcv(b, "VCS0", StrArrayIn{vs, 1}, 5, 1, 5, 1, "s", e);
    wmodel(b, "ha", "toy", 62, "the toy model", e);
    wrvars(b, "ha", "b", 4, 4, VS{"x", "y", "w", "v"}, VI{3, 2, 2, 2}, e);
    // Counts for x, y, w, v. The list reads x1, x2, then v1; w is wholly exogenous and not listed.
    wrptr(b, "OREX", "ha", "x", 4, 4, VI{2, 0, 2, 1}, 3, 3, VI{1, 2, 1}, e);
    // One shock each for x, w and v: x2, w1 and v1, with the values 6, 7 and 8 below.
    wrptr(b, "SHCK", "ha", "s", 4, 4, VI{1, 0, 1, 1}, 3, 3, VI{2, 1, 1}, e);
    const float shoc[3] = {6.0f, 7.0f, 8.0f};
    putrv(b, "SHOC", shoc, 3, 1, 3, 1, "v", e);
    ASSERT_EQ(e, "");
    close_unit(b);
  }
  std::string e;
  // This run takes its commands from the command table filled below, so no console input is set.
  ovscmf(1, e);
  ovbas1::cmdfil = pad("pol.cmf", 512);
  ovcm::cmch = "verbal description = policy ;";
  // Start and end of the command within the text, counted from 1 with the end included.
  ovcm::cmst = {1};
  ovcm::cmen = {static_cast<std::int32_t>(ovcm::cmch.size())};
  ovcm::ncm = ovcm::mmcm = 1;
  ovcm::mmcmch = static_cast<std::int32_t>(ovcm::cmch.size());
  kgssim_settings::base_given = true;
  // Quoted and with its suffix in capitals, so the name has to be tidied before the file made
  // above is found.
  kgssim_settings::base_name = "\"base.SL4\"";
  kganalpolclosure = 1;
  open_solution("pol.sl4");
  kgssim("all", 0, "n", 0, false, e);
  EXPECT_EQ(e, "E-Solution contains closure and zero endogenous values");
  // x: x1 shocked now and exogenous in the base keeps its shock; x3 exogenous now and endogenous
  // in the base gets 111. w1 takes the base's shock. v: both listed (no entries), 333 and 222.
  EXPECT_EQ(dvinc1::SHCOMP(1), 2);
  EXPECT_EQ(dvinc1::SHCOMP(2), 1);
  EXPECT_EQ(dvinc1::SHCOMP(3), 2);
  // Checked first because the entries are indexed next. They are x1, x3 and w1.
  ASSERT_EQ(dvinc5::TSHLST, 3);
  EXPECT_EQ(dvinc5::SHLST(1), 1);
  EXPECT_EQ(dvinc5::SHLST(2), 3);
  EXPECT_EQ(dvinc5::SHLST(3), 1);
  LayoutReader r("pol.sl4");
  // In order x1, x3, w1, v1, v2. The starts in PSHK follow from the counts: x has two values, so w
  // starts at 3 and v at 4.
  EXPECT_EQ(r.find("SHOC")->reals, (std::vector<float>{4.0f, 111.0f, 7.0f, 333.0f, 222.0f}));
  EXPECT_EQ(r.find("SHCK")->ints, (VI{2, 0, 1, 2}));
  EXPECT_EQ(r.find("PSHK")->ints, (VI{1, 0, 3, 4}));
}

TEST_F(SolutionTop, BaseFileMissingOrNotNamed) {
  ORVANTA_NEWER_RELEASE_ONLY("no base analyse-closure file");
  std::string e;
  ovscmf(1, e);
  kganalpolclosure = 1;
  open_solution("p.sl4");
  kgssim("all", 0, "n", 0, false, e);
  EXPECT_EQ(e, "E-Base analyse-closure file not specified");
  // e still holds the first refusal and has to be empty for the next call.
  e.clear();
  kgssim_settings::base_given = true;
  kgssim_settings::base_name = "absent";
  kgssim("all", 0, "n", 0, false, e);
  EXPECT_EQ(e, "E-Cannot open Base analyse-closure file");
}

TEST_F(SolutionTop, The4bFormHasNoShockStartPositions) {
  // Both the global write type and the type given to open_solution must say "4b" here.
  ovbas1::programslfilewritetype = "4b";
  open_solution("f.sl4", false);
  platform::console_set_input("a\n**end\n");
  std::string e;
  kgssim("notstss", 0, "l", 0, false, e);
  ASSERT_EQ(e, "");
  close_unit(kgun1_slnun());
  std::ifstream in("f.sl4", std::ios::binary);
  // Taken as raw bytes, because LayoutReader expects the description records of an "ha" file.
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Header records are four-byte records: the framing length 4, the name, the length 4 again.
  auto has_record = [&](const std::string& h) {
    // The explicit length 4 is needed: without it the string would end at the first zero byte.
    const std::string rec = std::string("\x04\0\0\0", 4) + h + std::string("\x04\0\0\0", 4);
    return bytes.find(rec) != std::string::npos;
  };
  EXPECT_TRUE(has_record("SHCK"));
  EXPECT_TRUE(has_record("CINA"));
  EXPECT_TRUE(has_record("UVAL"));
  EXPECT_FALSE(has_record("PSHK"));
  EXPECT_FALSE(has_record("SHOC"));
}

// Without saved step solutions the results are cumulative only, unless subtotals are done.
TEST_F(SolutionTop, SubtotalsMakeTheAnswerCumulativeAndSubtotals) {
  // The only change from the ordinary settings, and it turns the first CINA string from "y" into
  // "b".
  NSUBTOAC() = 1;
  open_solution("c.sl4");
  platform::console_set_input("a\n**end\n");
  std::string e;
  kgssim("notstss", 0, "n", 0, false, e);
  ASSERT_EQ(e, "");
  close_unit(kgun1_slnun());
  EXPECT_EQ(LayoutReader("c.sl4").find("CINA")->strings, (VS{"b", "n"}));
}

// Several multi-step calculations: XAC-retained components go to the CND Work file; the set
// headers come later, on their own.
TEST_F(SolutionTop, XacRetainedComponentsAndSetHeadersLater) {
  cpin1_nmstsl() = 3;
  open_solution("x.sl4");
  platform::console_set_input("a\n**end\n");
  std::string e;
  start();
  kgssim("notstss", 0, "a", 0, false, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  bool total = false;
  // Three components: x2, y1 and y2, the same ones that are cumulatively retained.
  for (const auto& l : out) total = total || l.find("be XAC-retained is 3.") != std::string::npos;
  EXPECT_TRUE(total);
  EXPECT_TRUE(kgmemwf::slxoncndwk);
  LayoutReader cnd("run.cnd");
  EXPECT_EQ(cnd.headers(), (VS{"CMND", "CMNL", "SLXR", "SLXL"}));
  // x starts at 1 and y at 2, as in the cumulative case; w and v have none.
  EXPECT_EQ(cnd.find("SLXR")->ints, (VI{1, 2, 0, 0}));
  // Taken between the two calls, with the unit still open, to mark where the second call begins to
  // write.
  const auto before = LayoutReader("x.sl4").headers();
  EXPECT_EQ(std::count(before.begin(), before.end(), "STNM"), 0);
  EXPECT_EQ(LayoutReader("x.sl4").find("CINA")->strings, (VS{"b", "n"}));
  // The same unit is used again; this call adds the set headers that "notstss" left out.
  kgssim("juststss", 0, "a", 0, false, e);
  ASSERT_EQ(e, "");
  close_unit(kgun1_slnun());
  const auto after = LayoutReader("x.sl4").headers();
  // Skipping as many headers as there were before leaves just those of the second call.
  EXPECT_EQ(VS(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end()),
            (VS{"STNM", "SSZ ", "STLB", "SIST", "STIM", "ELST", "STEL", "ELAD", "STTP", "SSLS", "SSBS", "SSIO", "SSMS",
                "SSMP"}));
}

}  // namespace
