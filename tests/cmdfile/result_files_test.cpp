/*
 * Drives kgondf(), which turns a stored Command file and the run settings into named and opened
 * result files. A test reads a Command file with read_cmf(), calls ovscmf(), fills the simulation
 * settings and then calls kgondf() between start() and stop() to catch its output. Names, flags
 * and unit numbers come back in shared globals such as kgrunfiles, kglg1 and kgun1, so tests reset
 * state before a run. Files left open are closed before their headers are read back. One test
 * calls kgntds() directly to compare a display file name with the data files.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/end_of_run.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/result_files.h"
#include "cmdfile/solution_method.h"
#include "cmdfile_fixture.h"
#include "platform/fileio.h"
#include "results/variable_headers.h"
#include "../results/results_test_support.h"

namespace {

// The headers of a header-array file in their order: the records of exactly four characters.
std::vector<std::string> headers_of(const std::string& name) {
  std::vector<std::string> h;
  const int u = 289;
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  // A file that cannot be opened gives an empty list, so a missing file shows up as a failed
  // header comparison.
  if (platform::unit_open(u, rq, iomsg) != 0) return h;
  std::vector<std::uint8_t> rec;
  // The first nonzero read status ends the loop, end of file included. A data record that happens
  // to be four bytes long would be listed as a header too.
  while (platform::unit_read_record(u, rec, iomsg) == 0)
    if (rec.size() == 4) h.emplace_back(rec.begin(), rec.end());
  platform::unit_close(u, false, iomsg);
  return h;
}

// Takes one Command file through the steps that lead to kgondf() and returns the lines caught
// around that call. The settings are a member so that tests which go through the steps by hand can
// use them as well.
class ResultFiles : public CmdfileTest {
 protected:
  Lines run(const std::string& text, const std::string& cmf, std::int32_t pgdsim, std::string& e,
            std::int32_t doeqns = -1) {
    new_run();
    // This replaces the whole of kgrunfiles, so a value that a test wants to hand to run() has to
    // go into preset and not into kgrunfiles.
    kgrunfiles = preset;
    kgslc1 = {0, 0, 0};
    kgslc2 = {0};
    sim = KgSimulationSettings{};
    auxiliary_table();
    read_cmf(text, e, cmf);
    EXPECT_EQ(e, "") << text;
    ovscmf(1, e);
    ovsrec(0, e);
    sim.pgdsim = pgdsim;
    // A negative doeqns, the default, means the same value as pgdsim. Passing 0 and 1 gives a run
    // that makes equations without a simulation.
    sim.doeqns = doeqns < 0 ? pgdsim : doeqns;
    // Set after preset is copied in, which would otherwise overwrite it. The history lines of the
    // result files quote this text.
    kgrunfiles.progid = pad("<testmodel 21-DEC-2026>", 70);
    start();
    kgondf(KgSimulationCommandLine{}, sim, e);
    return stop();
  }
  KgSimulationSettings sim;
  KgRunFiles preset;
};

using H = std::vector<std::string>;

}  // namespace

TEST_F(ResultFiles, NewSolutionFileAndItsHistoryHeaders) {
  std::string e;
  run("steps = 2 4 6 ;\n! the shocks come later\n\n", "run.cmf", 1, e);
  ASSERT_EQ(e, "");
  // The Command file names no solution file, so the names come from its own: run.cmf gives run.sl4
  // and run.slc.
  EXPECT_EQ(trim(kgrunfiles.slnname), "run.sl4");
  EXPECT_EQ(trim(kgrunfiles.slcname), "run.slc");
  EXPECT_EQ(kglg1[9], 1);
  EXPECT_EQ(kgslc1_open(), 1);
  std::string iomsg;
  // kgondf() leaves both files open, the Solution file on kgun1[11] and the SLC file on
  // kgslc1_unit(). They are closed here so that they can be read back through another unit.
  platform::unit_close(kgun1[11], false, iomsg);
  platform::unit_close(kgslc1_unit(), false, iomsg);
  EXPECT_EQ(headers_of("run.sl4"), (H{"XXCR", "XXCD", "XXCP", "XXHS", "XXTD", "XXWT", "XXNB", "XXPG", "XXPR",
                                      "XXVN", "PGNM", "WDIR", "CMDL", "KLFL", "XXTT", "TSFN", "CMDF", "CMFN"}));
  // The SLC file carries a shorter set than the Solution file. It has no CMDF, for example, and so
  // no copy of the Command file's lines.
  EXPECT_EQ(headers_of("run.slc"),
            (H{"XXCR", "XXCD", "XXCP", "XXHS", "XXTD", "XXWT", "XXNB", "XXTT", "TSFN", "CMFN"}));
  // The history lines, all 60 characters; the time line depends on the clock.
  const LayoutReader sl4("run.sl4");
  const HaArray* hs = sl4.find("XXHS");
  ASSERT_NE(hs, nullptr);
  EXPECT_EQ(hs->longname, pad("HISTORY OF THIS HEADER ARRAY FILE", 70));
  ASSERT_EQ(hs->strings.size(), 5u);
  EXPECT_EQ(hs->strings[0], pad("This Solution file was created", 60));
  EXPECT_EQ(hs->strings[1].substr(0, 4), " at ");
  // The clock text in the middle varies, so just the two ends of the line are compared; " by the
  // program" is 15 characters long.
  EXPECT_EQ(trim(hs->strings[1]).substr(trim(hs->strings[1]).size() - 15), " by the program");
  EXPECT_EQ(hs->strings[2], pad("  <testmodel 21-DEC-2026>.", 60));
  // The Command file names no method, so the line shows Gragg's as the default, with the step
  // numbers joined by commas.
  EXPECT_EQ(hs->strings[3], pad("A 2,4,6-step simulation using Gragg's method.", 60));
  EXPECT_EQ(hs->strings[4], pad("Command file was \"run.cmf\"", 60));
  // The SLC file's history has no method line.
  const LayoutReader slc("run.slc");
  ASSERT_NE(slc.find("XXHS"), nullptr);
  H slchs = slc.find("XXHS")->strings;
  ASSERT_EQ(slchs.size(), 4u);
  EXPECT_EQ(slchs[1].substr(0, 4), " at ");
  // Drops the time line so that the other three can be compared in one go.
  slchs.erase(slchs.begin() + 1);
  EXPECT_EQ(slchs, (H{pad("This SLC file was created", 60), pad("  <testmodel 21-DEC-2026>.", 60),
                      pad("Command file was \"run.cmf\"", 60)}));
  // The Command file's lines, each as long as the longest without trailing blanks (blank line kept).
  const HaArray* cmdf = sl4.find("CMDF");
  ASSERT_NE(cmdf, nullptr);
  EXPECT_EQ(cmdf->longname, pad("Lines of the Command file", 70));
  // Three lines of 23 characters. The comment line is the longest at 23, "steps = 2 4 6 ;" has 15
  // and is padded, and the empty third line becomes 23 blanks.
  EXPECT_EQ(cmdf->dims, (std::vector<std::int32_t>{3, 23}));
  EXPECT_EQ(cmdf->strings, (H{pad("steps = 2 4 6 ;", 23), "! the shocks come later", pad("", 23)}));
}

TEST_F(ResultFiles, NamesFromTheCommandFile) {
  struct C {
    const char* cmf;
    const char* text;
    std::int32_t pgdsim;
    const char* error;
    // Null marks a refused run, for which no names or files are checked.
    const char* sl4;
    const char* slc;
  };
  // "<cmf>" stands for the Command file's name without its suffix, so "<cmf>-a" in run.cmf gives
  // run-a. A typed ".SL4" is not doubled and comes out in lower case. From run.txt no solution
  // file name is taken. An AVC request alone is refused but passes in the last row beside a UDC
  // request, and that row still expects an SLC name although it says "slc file = no".
  const C cases[] = {
      {"run.cmf", "steps = 2 ; solution file = <cmf>-a ;\n", 1, "", "run-a.sl4", "run-a.slc"},
      {"run.cmf", "steps = 2 ; solution file = \"<cmf>-a.SL4\" ;\n", 1, "", "run-a.sl4", "run-a.slc"},
      {"run.txt", "steps = 2 ;\n", 1, "E-Solution file name not specified", nullptr, nullptr},
      {"run.cmf", "steps = 2 ; AVC file = yes ;\n", 1, "E-AVC/SLC/UDC problem", nullptr, nullptr},
      {"run.cmf", "steps = 2 ; BCV file = x ;\n", 1, "E-BCV files no longer produced", nullptr, nullptr},
      {"run.cmf", "steps = 2 ; UDC file = yes ; AVC file = yes ; slc file = no ;\n", 1, "", "run.sl4", "run.slc"},
  };
  for (const C& c : cases) {
    std::string e;
    kgrunfiles = KgRunFiles{};
    const Lines out = run(c.text, c.cmf, c.pgdsim, e);
    EXPECT_EQ(e, c.error) << c.text << ::testing::PrintToString(out);
    if (c.sl4) {
      EXPECT_EQ(trim(kgrunfiles.slnname), c.sl4);
      EXPECT_EQ(trim(kgrunfiles.slcname), c.slc);
      EXPECT_TRUE(std::filesystem::exists(c.sl4));
    }
  }
}

TEST_F(ResultFiles, CvlFileOfAFormulaOnlyRun) {
  std::string e;
  // With pgdsim 0 and doeqns left out, both settings are 0, so the run does neither a simulation
  // nor equations.
  run("CVL file = yes ;\n", "run.cmf", 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(kgrunfiles.cvlname), "run.cvl");
  std::string iomsg;
  // The CVL file is written on the unit kept for the SLC file, so that is the one to close.
  platform::unit_close(kgslc1_unit(), false, iomsg);
  EXPECT_EQ(headers_of("run.cvl"),
            (H{"XXTD", "XXWT", "XXNB", "XXCR", "XXCD", "XXCP", "XXHS", "KLFL", "XXTT", "TSFN", "CMDF", "CMFN"}));
  const LayoutReader cvl("run.cvl");
  ASSERT_NE(cvl.find("CMDF"), nullptr);
  EXPECT_EQ(cvl.find("CMDF")->strings, (H{"CVL file = yes ;"}));
  // In a simulation the request is ignored.
  const Lines out = run("steps = 2 ; CVL file = x ;\n", "run.cmf", 1, e);
  ASSERT_EQ(e, "");
  // The request is switched off with a message and not refused, so the error stays empty and the
  // run goes on.
  EXPECT_EQ(kgrunfiles.wrcvl, 0);
  EXPECT_NE(std::find(out.begin(), out.end(), "  Ignoring request to write CVL file since are doing simulation."),
            out.end());
}

TEST_F(ResultFiles, ExistingEquationsAndSlcFiles) {
  std::string e;
  // The Equations file and SLC file of an earlier run.
  for (const char* f : {"old.eq4", "old.slc"}) std::ofstream(f) << "x";
  // The Equations file carries the model identification the run takes over.
  auto prepare = [&] {
    // The old files have to be made between new_run() and the read, an order that run() has no
    // place for, so this test goes through the steps itself.
    new_run();
    std::ofstream("old.slc") << "x";
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, "old.eq4", "new", "header", opened, e);
    std::string wt = "ha";
    ovflwt("wr", u, wt, e);
    // The Command files below give no model, version or identifier, so finding these values in
    // dvinc1 later shows that they were taken from old.eq4.
    wmodel(u, "ha", "toy", 7, "from the old run", e);
    clseq(u, "keep", e);
    ovunit("end", u, e);
    // A failed ASSERT in a lambda leaves the lambda and not the test around it.
    ASSERT_EQ(e, "");
  };
  prepare();
  kgslc1 = {0, 0, 0};
  auxiliary_table();
  // "use slc file" gives no name of its own. The expected old.slc follows the name of the
  // Equations file.
  read_cmf("steps = 2 ; use equations file old ; use slc file ; solution file = new ;\n", e, "run.cmf");
  ASSERT_EQ(e, "");
  ovscmf(1, e);
  sim = KgSimulationSettings{};
  sim.pgdsim = sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgpf1(17), 1);
  EXPECT_EQ(kglg1[19], 1);
  EXPECT_EQ(trim(kgrunfiles.slcexname), "old.slc");
  // The texts in dvinc1 are padded with blanks, to 8 characters for the model and 60 for the
  // identifier, and would compare unequal without pad().
  EXPECT_EQ(std::make_tuple(dvinc1::model, dvinc1::vers, dvinc1::modid),
            std::make_tuple(pad("toy", 8), 7, pad("from the old run", 60)));
  // The new SLC file would have the old one's name.
  prepare();
  kgslc1 = {0, 0, 0};
  auxiliary_table();
  // OLD differs from the old file's name in letter case alone, and the clash is still reported.
  read_cmf("steps = 2 ; use equations file old ; use slc file ; solution file = OLD ;\n", e, "run.cmf");
  ovscmf(1, e);
  sim = KgSimulationSettings{};
  sim.pgdsim = sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  stop();
  EXPECT_EQ(e, "E-Old/new SLC name clash");
}

TEST_F(ResultFiles, NewEquationsFileWithTheModelIdentification) {
  std::string e;
  // The last argument turns equations on while pgdsim is 0, so the Equations file is made without
  // a simulation.
  const Lines out = run("equations file = eqs ; model = toy ; version = 3 ; identifier = two words ;\n", "run.cmf",
                        0, e, 1);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(kgrunfiles.eqname), "eqs.eq4");
  EXPECT_EQ(trim(kgrunfiles.ewkname), "eqs.ewk");
  EXPECT_EQ(std::make_tuple(trim(dvinc1::model), dvinc1::vers, trim(dvinc1::modid)),
            std::make_tuple(std::string("toy"), 3, std::string("two words")));
  EXPECT_NE(std::find(out.begin(), out.end(), "  (Model is 'toy'.   Version number is 3.)"), out.end());
  std::string iomsg;
  platform::unit_close(kgun1[0], false, iomsg);
  EXPECT_EQ(headers_of("eqs.eq4"), (H{"XXCR", "XXCD", "XXCP", "XXHS", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN"}));
  const LayoutReader eq4("eqs.eq4");
  ASSERT_NE(eq4.find("XXHS"), nullptr);
  const H& hs = eq4.find("XXHS")->strings;
  // There is no method line here, unlike in the Solution file. Line hs[1] is not compared below.
  ASSERT_EQ(hs.size(), 4u);
  EXPECT_EQ(hs[0], pad("This Equations file was created", 60));
  EXPECT_EQ(hs[2], pad("  <testmodel 21-DEC-2026>.", 60));
  EXPECT_EQ(hs[3], pad("Command file was \"run.cmf\"", 60));
}

TEST_F(ResultFiles, ExtrapolationAccuracyDisplayAndWorkFiles) {
  std::string e;
  // Asks for a display file through preset, because run() overwrites kgrunfiles. Its name,
  // run.dis, then comes from the Command file.
  preset.dodisplays = 1;
  run("steps = 2 4 6 ; extrapolation accuracy file = yes ; automatic accuracy = yes ;\n", "run.cmf", 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(kgrunfiles.xacname), "run.xac");
  EXPECT_EQ(trim(kgrunfiles.displayname), "run.dis");
  EXPECT_EQ(trim(kgrunfiles.rdtname), "run.rdt");
  EXPECT_EQ(trim(kgrunfiles.assertfailfilename), "run-assert-arith-fail.har");
  EXPECT_EQ(trim(kgrunfiles.kgaal1), "run.aal");
  // The file for automatic accuracy has been created at this point but holds nothing yet.
  EXPECT_EQ(read_bytes("run.aal"), "");
  for (const char* f : {"run.swk", "run.pwk", "run.dwk", "run.iwk", "run.rdt"})
    EXPECT_TRUE(std::filesystem::exists(f)) << f;
  std::string iomsg;
  platform::unit_close(kgun1[17], false, iomsg);
  const std::string xac = read_bytes("run.xac");
  // Compares the text in front of the first "This", less the four characters just before that
  // word. If "This" is missing, the count is larger than the file and the whole text is compared.
  // The numbers 2, 4 and 6 come from the steps statement.
  EXPECT_EQ(xac.substr(0, xac.find("This") - 4),
            " \n Results shown in the extrapolation part of this file are\n"
            "   2-step,  4-step,  6-step  and extrapolated results.\n");
  // Without subtotals there are no PNS or ENS files.
  EXPECT_FALSE(std::filesystem::exists("run.en0"));
}

TEST_F(ResultFiles, RefusedCombinations) {
  struct C {
    const char* cmf;
    const char* text;
    std::int32_t displays, nzshm, cplog7;
    const char* error;
    Lines shown = {};  // lines the refusal prints, in a row
  };
  // The second row names its solution file, which gets it past the first refusal and on to the
  // missing display name. With cplog7 set, two step counts are refused while a single Euler run
  // passes. With nzshm set, an Equations file cannot be combined with a simulation, and the loop
  // below switches both on.
  const C cases[] = {
      // Each "Alternatively" note is one message of two lines, with no blank line inside it.
      {"run.txt", "steps = 2 ;\n", 0, 0, 0, "E-Solution file name not specified",
       {"  in your Command file.)", R"( (Alternatively, change Command file name suffix to ".CMF".)",
        "  Then Solution file will be given same name as Command file.)"}},
      {"run.txt", "steps = 2 ; solution file = s ;\n", 1, 0, 0, "E-Display file name not specified",
       {"  in your Command file.)", R"( (Alternatively, change Command file name suffix to ".CMF".)",
        "  Then Display file will be given same root name as the Command file.)"}},
      {"run.cmf", "steps = 2 4 ;\n", 0, 0, 1, "E-Problem setting up not to do accurate run"},
      {"run.cmf", "steps = 2 ; method = euler ;\n", 0, 0, 1, ""},
      {"run.cmf", "steps = 2 ; method = euler ; equations file = e ;\n", 0, 1, 0,
       "E-Sharing memory. Do sim or save Eq file (not both)",
       {"  %% When sharing memory, cannot save an Equations file", "   and do a simulation on the same run.",
        "  Please choose one or the other."}},
  };
  for (const C& c : cases) {
    std::string e;
    new_run();
    kgrunfiles = KgRunFiles{};
    kgrunfiles.dodisplays = c.displays;
    kgrunfiles.nzshm = c.nzshm;
    kgrunfiles.cplog7 = c.cplog7;
    kgslc1 = {0, 0, 0};
    auxiliary_table();
    read_cmf(c.text, e, c.cmf);
    // The refusal has to come from the later steps, so an error from the reader ends the test.
    ASSERT_EQ(e, "");
    ovscmf(1, e);
    sim = KgSimulationSettings{};
    sim.pgdsim = sim.doeqns = 1;
    start();
    kgondf(KgSimulationCommandLine{}, sim, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.text;
    if (c.shown.empty()) continue;
    // std::search finds the lines as one unbroken run, so a blank line slipped in between them
    // makes the check fail.
    const auto at = std::search(out.begin(), out.end(), c.shown.begin(), c.shown.end());
    EXPECT_NE(at, out.end()) << c.text << ::testing::PrintToString(out);
  }
}

TEST_F(ResultFiles, ServantAssertionFileAndSubtotalFiles) {
  std::string e;
  new_run();
  std::ofstream("master.slc") << "";
  std::ofstream("sbt.wk") << "";
  kgrunfiles = KgRunFiles{};
  kgrunfiles.isslave = 1;
  // This number returns in the name of the assertion file as "-ms3".
  kgrunfiles.thisslavekmstsl = 3;
  // A servant takes its root name from this field and not from the Command file: out3 gives
  // out3.sl4 although the Command file is run.cmf.
  kgrunfiles.thisslaveoutputfile = pad("out3", 512);
  kgrunfiles.thisslaveslcinfofile = pad("master.slc", 512);
  kgrunfiles.thisslavepwkfile = pad("p.wk", 512);
  kgrunfiles.thisslaveiwkfile = pad("i.wk", 512);
  kgrunfiles.thisslavepnsfile = pad("pn.wk", 512);
  kgrunfiles.thisslaveensfile = pad("en.wk", 512);
  for (const char* f : {"p.wk", "i.wk", "pn.wk", "en.wk"}) std::ofstream(f) << "";
  kgrunfiles.thisslavesbtfile = pad("sbt.wk", 512);
  // One subtotal is enough to bring in the subtotal files, which sets the ENS and SBT flags
  // checked at the end.
  dvinc5::NSUBTO = 1;
  std::ofstream("out3.swk") << "";
  auxiliary_table();
  read_cmf("steps = 2 4 ;\n", e, "run.cmf");
  ovscmf(1, e);
  sim = KgSimulationSettings{};
  sim.pgdsim = sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  const Lines out = stop();
  ASSERT_EQ(e, "") << ::testing::PrintToString(out);
  EXPECT_EQ(trim(kgrunfiles.slnname), "out3.sl4");
  EXPECT_EQ(trim(kgrunfiles.assertfailfilename), "out3-assert-arith-fail-ms3.har");
  EXPECT_EQ(kglg1[28], 1);  // ENS
  EXPECT_EQ(kglg1[26], 1);  // SBT
  EXPECT_EQ(kglg1[27], 0);  // PNS only with several subintervals or automatic accuracy
}

TEST_F(CmdfileTest, DisplayFileNameAgainstTheDataFiles) {
  // One row for each file, with nine names in a row. Column 0 holds the original or output name
  // and column 1 the updated name; the third row has just an updated name.
  const std::vector<std::vector<std::string>> afn = {
      {"base.har", "upd.har", "", "", "", "", "", "", ""},
      {"out.har", "", "", "", "", "", "", "", ""},
      {"", "term.har", "", "", "", "", "", "", ""},
      {"", "", "", "", "", "", "", "", ""}};
  // These describe the first two rows. The type decides the wording of the message: "old" gives
  // "original file" and "new" gives "output file". A match in the third row is reported without a
  // logical name.
  const std::vector<std::string> lnames = {"basedata", "results"};
  const std::vector<std::string> types = {"old", "new"};
  struct C {
    const char* dsp;
    const char* error;
    const char* line;
  };
  // File names on this platform are compared exactly.
  const C cases[] = {{"other.dis", "", nullptr},
                     {"BASE.HAR", "", nullptr},
                     {"base.har", "E-Display file is same as for another file",
                      "  %% The name of the original file with logical name 'basedata'"},
                     {"upd.har", "E-Display file is same as for another file",
                      "  %% The name of the updated file with logical name 'basedata'"},
                     {"out.har", "E-Display file is same as for another file",
                      "  %% The name of the output file with logical name 'results'"},
                     {"term.har", "E-Display file is same as for another file",
                      "  %% The name of the updated terminal or formula initial file"}};
  for (const C& c : cases) {
    std::string e;
    start();
    // The counts 4 and 2 match the rows of afn and the entries of lnames, and the length passed is
    // that of the display name without padding.
    kgntds(4, 2, afn, lnames, types, 1, c.dsp, static_cast<std::int32_t>(std::string(c.dsp).size()), e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.dsp;
    if (c.line) {
      ASSERT_GE(out.size(), 2u);
      // The message naming the other file is the second line shown, hence the size check before
      // it.
      EXPECT_EQ(out[1], c.line);
      EXPECT_NE(std::find(out.begin(), out.end(), "  You must change one of these names and rerun this."), out.end());
    }
  }
}

TEST_F(ResultFiles, AuxiliaryTableFileWithoutItsTimeStamp) {
  std::string e;
  new_run();
  kgrunfiles = KgRunFiles{};
  kgslc1 = {0, 0, 0};
  // The table file is made without its stamp while the Command file is a valid one, so the error
  // below comes from the table file.
  auxiliary_table(false);
  read_cmf("steps = 2 ;\n", e, "run.cmf");
  ovscmf(1, e);
  sim = KgSimulationSettings{};
  sim.pgdsim = sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  stop();
  EXPECT_EQ(e, "E-Time/date stamp not found on AXT/DVT file");
  // A table file without a stamp is recorded as an internal error as well as being returned in e.
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}
