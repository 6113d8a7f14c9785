// Logical files tied to their real files at start-up: names from the model, the Command file and
// "<cmf>", the conflicts between input, new, updated and intermediate files (also through "./"
// and links), servants, runs from Equations/BCV files, and the report-file lines. Every row ends
// by checking which files are on disk and that no input file changed.
#include "data_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "messages/run.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "servants/mslave.h"
#include "statements/logical_files.h"
#include "support/full_device.h"
#include "utilities/run_inputs.h"
#include "utilities/run_outputs.h"

namespace {

using dvinc5::AFN;
using dvinc5::AFS;

// One row of the model's logical-file table, which model() copies into the dvinc5 arrays. An empty
// anam means the model gives the file no name, so the name has to come from the Command file, the
// terminal or a default.
struct LFile {
  const char* lname;
  const char* typ;  // old, new, wuv
  const char* fm;   // h, t, g
  const char* anam = "";  // name given by the model's FILE statement
  const char* upd = "n";  // data read from it are updated
};

// The arguments of kgoadf that differ from test to test; run() fixes the others. The defaults
// describe a run with a Command file sim.cmf, one step and no updated data, so a test sets just
// what it is about.
struct Settings {
  bool hasupd = false, doud = true, dowr = true, pgdsim = false, bcvstart = false;
  std::int32_t nmstsl = 1;
  std::vector<std::int32_t> mstsl{1};
  bool termupd = false, extraupd = false, autoacc = false, stepupd = false;
  std::int32_t nsubint = 1;
  bool fiupd = false, fiupdrpt = false, hasfi = false;
  std::string cmf = "sim.cmf";
};

// Drives kgoadf on a small made-up model. A test calls model(), then command_file(), then run().
// The first fills global tables, so a loop over cases has to call it again for each case, or the
// names left by the previous case would still be there.
class StartupTest : public DataFileTest {
 protected:
  // Each test starts with a Command file in use and outside error-recovery mode. The interactive
  // tests below switch these over themselves after this has run.
  void SetUp() override {
    DataFileTest::SetUp();
    std::string e;
    ovscmf(1, e);
    ovsrec(0, e);
  }

  // With mmnfl left at 0 the tables get one slot more than there are files. That spare slot, n +
  // 1, stands for data belonging to no logical file: the test of unnamed terminal data marks it as
  // updated.
  void model(const std::vector<LFile>& files, std::int32_t mmnfl = 0) {
    const auto n = static_cast<std::int32_t>(files.size());
    size_files(mmnfl > 0 ? mmnfl : n + 1);
    dvinc5::NUMFL = n;
    // Runs over all MMNFL slots, not just the first n, because the second loop never reaches the
    // spare slot and it must still hold definite values.
    for (std::int32_t i = 1; i <= dvinc5::MMNFL; ++i) {
      dvinc5::FLSM(i) = 0;
      dvinc5::FLTEMPCOPY(i) = "n";
      dvinc5::FLUDST(i) = "n";
    }
    for (std::int32_t i = 1; i <= n; ++i) {
      const LFile& f = files[static_cast<std::size_t>(i - 1)];
      dvinc5::FLLNAM(i) = pad(f.lname, 20);
      dvinc5::FLTYP(i) = pad(f.typ, 3);
      dvinc5::FLFM(i) = f.fm;
      // "a" marks a name given by the model and "n" none. The first row of NamingSources depends
      // on it: model.har has to win over the other.har of a file statement.
      dvinc5::FLSTAT(i) = *f.anam ? "a" : "n";
      dvinc5::FLANAM(i) = pad(f.anam, 40);
      dvinc5::FLUDST(i) = f.upd;
      dvinc5::FLSM(i) = 1;
    }
  }

  // The Command file in memory, one statement per entry.
  void command_file(const std::vector<std::string>& statements) {
    cmch_.clear();
    cmst_.clear();
    cmen_.clear();
    for (const auto& s : statements) {
      // Starts and ends are 1-based and inclusive. With "file in = a.har ;" (17 characters)
      // followed by "file out = a.har ;" (18), the first statement is 1 to 17 and the second 18 to
      // 35; nothing separates them in the text.
      cmst_.push_back(static_cast<std::int32_t>(cmch_.size()) + 1);
      cmch_ += s;
      cmen_.push_back(static_cast<std::int32_t>(cmch_.size()));
    }
  }

  // Runs kgoadf on the tables as they stand and hands its error text back in e. The tables and the
  // statement positions are passed themselves, not as copies, so tests can look at what the run
  // left in them.
  void run(const Settings& s, std::string& e) {
    ovbas1::cmdfil = pad(s.cmf, 512);
    bool fiupd = s.fiupd, fiupdrpt = s.fiupdrpt;
    std::string lffowr;
    // Both start at -1, a value a successful run must replace: the check after the call wants
    // lfnord to be 0, which an untouched variable would fail.
    std::int32_t lfnord = -1, lfnowr = -1;
    using namespace dvinc5;
    kgoadf(MMNFL, NUMFL, AFN, AFS, kgun1_rdun(), kgun1_wrun(), 0, s.hasupd, s.doud, s.dowr, s.pgdsim,
           s.bcvstart, 3, s.nmstsl, s.mstsl, "johans", "Test program", lfnord, lfnowr, lffowr,
           FLRLS, static_cast<std::int32_t>(cmch_.size()), cmch_,
           static_cast<std::int32_t>(cmst_.size()), cmst_, cmen_,
           static_cast<std::int32_t>(cmst_.size()), FLSM, FLTYP, FLSTAT, FLFM, FLLNAM, FLANAM,
           FLUDST, FLNTRU, FLTEMPCOPY, s.termupd, s.extraupd, s.nsubint, s.autoacc, s.stepupd,
           fiupd, fiupdrpt, fiupnam_, s.hasfi, e);
    // A refused run may stop before the value is set, so it is checked only on success.
    if (!failed(e)) {
      EXPECT_EQ(lfnord, 0);
    }
    ovinputs::clear();  // the run is over: each row is a run of its own
    ovoutputs::clear();
  }

  // The name of file i in version v, trimmed so that a blank field compares equal to "". Version 1
  // is the original, 2 the updated file, and 3 to 9 are the names used between steps and
  // subintervals; 5, for example, ends in .ud5.
  static std::string afn(std::int32_t i, std::int32_t v) { return trim(AFN(i, v)); }
  static bool on_disk(const std::string& n) { return std::filesystem::exists(n); }

  std::string cmch_;
  // First and last character positions of the statements in cmch_. The two vectors must stay the
  // same length, since run() passes the size of cmst_ as the count for both.
  std::vector<std::int32_t> cmst_, cmen_;
  std::string fiupnam_ = std::string(512, ' ');
};

// Each row is a complete start-up with its own table and statements, checked for the error, the
// name of file 1 and the files on disk.
TEST_F(StartupTest, NamingSources) {
  struct Case {
    const char* what;
    std::vector<LFile> files;
    std::vector<std::string> statements;
    const char* cmf;
    bool servant;
    const char* err;
    const char* name1;          // AFN(1, 1) afterwards ("" blank)
    std::vector<const char*> made;    // files that must exist afterwards
    std::vector<const char*> absent;  // files that must not
  };
  // A refused row can still show a name, because statements before the refusal have taken effect:
  // in the row with a name given twice, file 1 keeps model.har and not other.har. The <cmf> row
  // also mixes cases: <CMF> and sim.CMF are accepted and give sim-in.har and sim-out.har.
  const std::vector<Case> cases = {
      {"model name beats a file statement", {{"data", "old", "h", "model.har"}},
       {"file data = other.har ;"}, "sim.cmf", false, "", "model.har", {}, {}},
      {"<cmf> with a .cmf root", {{"data", "old", "h"}, {"out", "new", "h"}},
       {"file data = <cmf>-in.har ;", "file out = <CMF>-out.har ;"}, "sim.CMF", false, "",
       "sim-in.har", {"sim-out.har"}, {}},
      {"<cmf> without a .cmf root", {{"data", "old", "h"}}, {"file data = <cmf>-in.har ;"},
       "sim.txt", false, "E-<cmf> replacement not allowed here", "", {}, {}},
      {"unknown logical name", {{"data", "old", "h"}, {"out", "new", "h"}},
       {"file data = model.har ;", "file dta = other.har ;", "file out = new.har ;"}, "sim.cmf",
       false, "E-Unknown logical file name", "model.har", {}, {"new.har"}},
      {"a name given twice", {{"data", "old", "h"}},
       {"file data = model.har ;", "file DATA = other.har ;"}, "sim.cmf", false,
       "E-Original file name specified twice", "model.har", {}, {}},
      {"no name for a new file", {{"data", "old", "h"}, {"out", "new", "h"}},
       {"file data = model.har ;"}, "sim.cmf", false, "E-One data file not named", "model.har",
       {}, {}},
      {"a file only for updated values", {{"keep", "wuv", "h"}}, {"file keep = other.har ;"},
       "sim.cmf", false, "", "", {}, {}},
      {"servant names without opening", {{"data", "old", "h"}, {"out", "new", "h"}},
       {"file data = <cmf>.har ;", "file out = new.har ;"}, "sim.cmf", true, "", "master.har",
       {}, {"new.har"}},
      {"missing input file", {{"data", "old", "h"}, {"out", "new", "h"}},
       {"file data = none.har ;", "file out = new.har ;"}, "sim.cmf", false, "E-File not opened",
       "none.har", {}, {"none.har", "new.har"}},
  };
  write_ha("model.har", {{"AAAA", {1, 2}}});
  write_ha("other.har", {{"BBBB", {3}}});
  write_ha("sim-in.har", {{"CCCC", {4}}});
  write_ha("master.har", {{"DDDD", {5}}});
  {
    // The job file of the servant row holds the master's Command-file name, master.cmf, under the
    // header MCMF. <cmf>.har must therefore become master.har; taking the row's own sim.cmf would
    // give sim.har instead.
    mslave::thisslavejobinfofile = pad("servant-job.ms0", mslave::namelen);
    std::string e;
    std::int32_t u = test_support::open_binary_unit("servant-job.ms0", true);
    const std::vector<std::string> name = {pad("master.cmf", 512)};
    putcv(u, "MCMF", StrArrayIn{name, 512}, 1, 1, 1, 512, "Master Command file name", e);
    ASSERT_EQ(e, "");
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
    ovunit("end", u, e);
  }
  // The snapshot has to follow the writing of all five files, since keep() reads their bytes at
  // this moment.
  keep({"model.har", "other.har", "sim-in.har", "master.har", "servant-job.ms0"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model(c.files);
    command_file(c.statements);
    // Set in every row, so the servant row does not leak into the one after it. The last row is
    // not a servant's, which leaves the global false for later tests.
    kgdatafiles::isslave = c.servant;
    // A servant takes the master's Command-file name from its job file, not from the main
    // program: the stale name here must not be used.
    kgdatafiles::mastercmffile = "stale.cmf";
    Settings s;
    s.cmf = c.cmf;
    std::string e;
    start();
    run(s, e);
    stop();
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(afn(1, 1), c.name1);
    // An input file that was opened has status "k", while a servant's stays "n" because it only
    // learns the name. Rows whose first file is not an old one are left out.
    if (!failed(e) && !c.servant && std::string(c.files[0].typ) == "old") {
      EXPECT_EQ(AFS(1, 1), "k");
    }
    if (c.servant) {
      EXPECT_EQ(AFS(1, 1), "n");
    }
    // Files made by a row are removed once checked. Several rows use new.har, and one left behind
    // would make a later check for its absence fail.
    for (auto n : c.made) {
      EXPECT_TRUE(on_disk(n)) << n;
      EXPECT_GT(std::filesystem::file_size(n), 0u) << n;  // made with its identification
      std::filesystem::remove(n);
    }
    for (auto n : c.absent) EXPECT_FALSE(on_disk(n)) << n;
    expect_kept();
    std::string ce;
    ovunit("end", kgun1_rdun(), ce);
    ovunit("end", kgun1_wrun(), ce);
  }
}

// Names are compared as files, not as text: "./a.har" and a link count as a.har. The old and new
// files come in both table orders, so a check that only looks back at earlier slots would miss
// one. Sharing is accepted only between two input files.
TEST_F(StartupTest, Conflicts) {
  struct Case {
    const char* what;
    std::vector<LFile> files;
    std::vector<std::string> statements;
    Settings s;
    const char* err;
    std::vector<const char*> absent;
  };
  Settings plain;
  Settings upd = plain;
  upd.hasupd = true;
  // Intermediate files come into play with pgdsim set and two steps. The settings build on one
  // another, so this one also has updated data, and a change to upd reaches inter, bcv and
  // named_cmf.
  Settings inter = upd;
  inter.pgdsim = true;
  inter.nmstsl = 2;
  Settings bcv = upd;
  bcv.bcvstart = true;
  Settings named_cmf = inter;
  // The Command file is itself called run.ud5, so the stem "run" in the row that uses it produces
  // version 5 with exactly that name.
  named_cmf.cmf = "run.ud5";
  // In the row with stem "x", version 5 would be x.ud5, the input file of in2. The run must refuse
  // it, leave that file as it was and leave no x.ud6 behind.
  const std::vector<Case> cases = {
      {"old then new, same name", {{"in", "old", "h"}, {"out", "new", "h"}},
       {"file in = a.har ;", "file out = a.har ;"}, plain, "E-File name conflict", {}},
      {"new then old, same name", {{"out", "new", "h"}, {"in", "old", "h"}},
       {"file in = a.har ;", "file out = a.har ;"}, plain, "E-File name conflict", {}},
      {"new named ./ of the old", {{"in", "old", "h"}, {"out", "new", "h"}},
       {"file in = a.har ;", "file out = ./a.har ;"}, plain, "E-File name conflict", {}},
      {"new named by a link to the old", {{"out", "new", "h"}, {"in", "old", "h"}},
       {"file in = a.har ;", "file out = link.har ;"}, plain, "E-File name conflict", {}},
      {"two old files may share a name", {{"in", "old", "h"}, {"in2", "old", "h"}},
       {"file in = a.har ;", "file in2 = ./a.har ;"}, plain, "", {}},
      {"updated named like an original of another file",
       {{"in", "old", "h", "", "y"}, {"in2", "old", "h"}},
       {"file in = a.har ;", "file in2 = b.har ;", "updated file in = ./b.har ;"}, upd,
       "E-Update file name same as orig file name", {}},
      {"updated named like a new file", {{"in", "old", "h", "", "y"}, {"out", "new", "h"}},
       {"file in = a.har ;", "file out = new.har ;", "updated file in = new.har ;"}, upd,
       "E-Updated file name same as new file name", {}},
      {"two updated files, one name", {{"in", "old", "h", "", "y"}, {"in2", "old", "h", "", "y"}},
       {"file in = a.har ;", "file in2 = b.har ;", "updated file in = u.har ;",
        "updated file in2 = u.har ;"},
       upd, "E-Update file name problem", {}},
      {"intermediate version named like an input file",
       {{"in", "old", "h", "", "y"}, {"in2", "old", "h"}},
       {"file in = a.har ;", "file in2 = x.ud5 ;", "updated file in = u.har ;",
        "intermediate file in = x ;"},
       inter, "E-Intermediate file name same as data file name", {"x.ud6"}},
      {"intermediate version named like the Command file", {{"in", "old", "h", "", "y"}},
       {"file in = a.har ;", "updated file in = u.har ;", "intermediate file in = run ;"},
       named_cmf, "E-Intermediate file name same as data file name", {}},
      {"two slots, one stem", {{"in", "old", "h", "", "y"}, {"in2", "old", "h", "", "y"}},
       {"file in = a.har ;", "file in2 = b.har ;", "updated file in = u.har ;",
        "updated file in2 = v.har ;", "intermediate file in = s ;", "intermediate file in2 = s ;"},
       inter, "E-Intermediate file name problem", {}},
      {"updated version of an unknown logical name", {{"in", "old", "h", "", "y"}},
       {"file in = a.har ;", "updated file inn = u.har ;"}, upd, "E-Unknown logical file name", {}},
      {"intermediate version of an unknown logical name", {{"in", "old", "h", "", "y"}},
       {"file in = a.har ;", "updated file in = u.har ;", "intermediate file im = s ;"}, inter,
       "E-Unknown logical file name", {}},
      {"run from BCV: a file statement still guards its name", {{"in", "old", "h", "", "y"}},
       {"file in = a.har ;", "updated file in = a.har ;"}, bcv,
       "E-Update file name same as orig file name", {}},
  };
  write_ha("a.har", {{"AAAA", {1}}});
  write_ha("b.har", {{"BBBB", {2}}});
  write_ha("x.ud5", {{"XXXX", {3}}});
  write_text("run.ud5", "file in = a.har ;\n");
  // The target is relative, so the link works only from the test's own directory. It is in the
  // kept list too: its content is read through the link, and a removed link would be noticed.
  std::filesystem::create_symlink("a.har", "link.har");
  keep({"a.har", "b.har", "x.ud5", "run.ud5", "link.har"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model(c.files);
    command_file(c.statements);
    std::string e;
    start();
    run(c.s, e);
    stop();
    EXPECT_EQ(e, c.err);
    for (auto n : c.absent) EXPECT_FALSE(on_disk(n)) << n;
    expect_kept();
    // The row is picked by the first words of its description, so rewording that text would
    // silently drop these two checks.
    if (std::string(c.what).rfind("run from BCV", 0) == 0) {
      EXPECT_EQ(afn(1, 1), "");
      EXPECT_GT(cmst_[0], 0);  // the "file" statement still counts as unused
    }
    std::string ce;
    // A refused run can stop with files still open. They are closed before the units are ended and
    // before the outputs are removed.
    platform::unit_close_all();
    ovunit("end", kgun1_rdun(), ce);
    ovunit("end", kgun1_wrun(), ce);
    // Not every row makes these files; remove() on a missing file returns false and is no error.
    for (auto n : {"new.har", "u.har", "v.har"}) std::filesystem::remove(n);
  }
}

TEST_F(StartupTest, UpdatedAndIntermediateVersions) {
  write_ha("a.har", {{"AAAA", {1}}});
  write_ha("b.har", {{"BBBB", {2}}});
  keep({"a.har", "b.har"});
  // Three cases side by side: "in" is updated and has no stem of its own, "ro" is only read, and
  // "cut" is updated with a stem from the Command file.
  model({{"in", "old", "h", "", "y"}, {"ro", "old", "h"}, {"cut", "old", "h", "", "y"}});
  command_file({"file in = a.har ;", "file ro = b.har ;", "file cut = b.har ;",
                "updated file in = upd.har ;", "updated file ro = ro-upd.har ;",
                "updated file cut = cut.har ;", "intermediate file cut = <cmf>-c ;"});
  Settings s;
  s.hasupd = s.pgdsim = true;
  s.nmstsl = 2;
  // Two subintervals are needed for versions 8 and 9, which are checked below for the read-only
  // file.
  s.nsubint = 2;
  std::string e;
  start();
  run(s, e);
  auto lines = stop();
  ASSERT_EQ(e, "");
  // The updated files exist, empty; a file nothing is updated from gets none (a note says so).
  EXPECT_TRUE(on_disk("upd.har"));
  EXPECT_EQ(std::filesystem::file_size("upd.har"), 0u);
  EXPECT_EQ(afn(2, 2), "");
  EXPECT_FALSE(on_disk("ro-upd.har"));
  EXPECT_TRUE(has_line(lines, "  [Thus a statement of the form"));
  // Default stem from the updated name, a stem from the Command file, versions 3-9 named.
  for (std::int32_t v = 3; v <= 9; ++v) {
    // The default stem drops the suffix of the updated name: upd.har gives upd, then upd.ud3 to
    // upd.ud9. For "cut", <cmf>-c with sim.cmf gives sim-c.
    EXPECT_EQ(afn(1, v), "upd.ud" + std::to_string(v));
    EXPECT_EQ(afn(3, v), "sim-c.ud" + std::to_string(v));
    EXPECT_FALSE(on_disk(afn(1, v))) << v;  // made and removed again
    EXPECT_EQ(AFS(1, v), "n");
  }
  // The read-only file starts each subinterval from its original.
  EXPECT_EQ(afn(2, 8), "b.har");
  EXPECT_EQ(afn(2, 9), "b.har");
  // The read-only file has no version 5: nothing in it changes between steps, so only the
  // subinterval versions point back to b.har.
  EXPECT_EQ(afn(2, 5), "");
  expect_kept();
}

// The updated versions of data read from the terminal and of data set by FORMULA(INITIAL)s
// need a name on the Command file; the message names what the file would hold.
TEST_F(StartupTest, UnnamedUpdatedTerminalAndFormulaInitialData) {
  struct Case {
    const char* what;
    bool termupd, fiupd;
    const char* line;
    const char* err;
  } cases[] = {
      {"terminal data", true, false, "    data read initially from the terminal..",
       "E-Updated terminal data file not named"},
      {"FORMULA(INITIAL) data", false, true, "    data set initially via FORMULA(INITIAL)s..",
       "E-Updated formula initial data file not named"},
  };
  write_ha("a.har", {{"AAAA", {1}}});
  keep({"a.har"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model({{"in", "old", "h"}});
    // Slot 2 is the spare one after the single file and stands for the terminal data. This must
    // follow model(), which sets every slot to "n".
    if (c.termupd) dvinc5::FLUDST(2) = "y";
    command_file({"file in = a.har ;"});
    Settings s;
    s.hasupd = true;
    s.termupd = c.termupd;
    s.fiupd = s.fiupdrpt = s.hasfi = c.fiupd;
    std::string e;
    start();
    run(s, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err);
    EXPECT_TRUE(has_line(lines, "  %% No name has been given to the file to hold updated versions of"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has_line(lines, c.line)) << ::testing::PrintToString(lines);
    expect_kept();
    std::string ce;
    platform::unit_close_all();
    ovunit("end", kgun1_rdun(), ce);
    ovunit("end", kgun1_wrun(), ce);
  }
}

TEST_F(StartupTest, DefaultStemsWithoutUpdatedFiles) {
  struct Case {
    const char* cmf;
    std::int32_t nfiles;  // the updated file is the last one
    // The file number is filled with X on the left: to four places after a .cmf root, so 1 gives
    // sim-OVXXX1, and to three without one, so 3 gives OVXX3 and 12 gives OVX12. The root keeps
    // its case, as in Sim-OVXXX3.
    const char* stem;
  } cases[] = {{"sim.cmf", 1, "sim-OVXXX1"}, {"Sim.CMF", 3, "Sim-OVXXX3"},
               {"sim.txt", 3, "OVXX3"}, {"sim.txt", 12, "OVX12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    std::vector<LFile> files;
    std::vector<std::string> st;
    write_ha("a.har", {{"AAAA", {1}}});
    for (int k = 1; k < c.nfiles; ++k) files.push_back({"ro", "old", "t"});
    files.push_back({"in", "old", "h", "a.har", "y"});
    model(files);
    command_file({});
    // model() has just marked all files with 1. The files before the last are unnamed and serve
    // only to push the updated file to slot nfiles, so they are set back to 0.
    for (int k = 1; k < c.nfiles; ++k) dvinc5::FLSM(k) = 0;
    Settings s;
    s.hasupd = s.pgdsim = true;
    // No updated file is written, hence there is no updated name to take a stem from and the
    // built-in default is used.
    s.doud = false;
    s.nmstsl = 2;
    s.cmf = c.cmf;
    std::string e;
    start();
    run(s, e);
    stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(afn(c.nfiles, 5), std::string(c.stem) + ".ud5");
    std::string ce;
    ovunit("end", kgun1_rdun(), ce);
    ovunit("end", kgun1_wrun(), ce);
  }
}

TEST_F(StartupTest, ReportFileLines) {
  const std::int32_t rpt = open_text_unit("run.rpt");
  std::string e;
  ovsrpt(1, rpt, e);
  write_ha("a.har", {{"AAAA", {1}}});
  keep({"a.har"});
  model({{"data", "old", "h", "", "y"}, {"out", "new", "t"}});
  command_file({"file data = ./a.har ;", "file out = res.txt ;", "updated file data = u.har ;"});
  Settings s;
  s.hasupd = true;
  // Two files are taken as counted already, so the three of this run are numbered 3, 4 and 5 and
  // the closing total is 5.
  niouf.count = 2;
  start();
  run(s, e);
  stop();
  ASSERT_EQ(e, "");
  // The report has to be closed before it is read back, or lines still in a buffer could be
  // missing.
  close_unit(rpt);
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(read_bytes("run.rpt"),
            "Lfile 3 =     HA   input   data\n"
            "File 3 = ./a.har\n"
            "Lfile 4 =     text output  out\n"
            "File 4 = res.txt\n"
            "Lfile 5 =     HA   updated data\n"
            "File 5 = u.har\n"
            "Number of IOU files = 5\n");
  expect_kept();
}

// Even with an empty table and no statements the run succeeds and still writes the total.
TEST_F(StartupTest, NoFiles) {
  const std::int32_t rpt = open_text_unit("run.rpt");
  std::string e;
  ovsrpt(1, rpt, e);
  model({});
  command_file({});
  start();
  run(Settings{}, e);
  stop();
  ASSERT_EQ(e, "");
  close_unit(rpt);
  EXPECT_EQ(read_bytes("run.rpt"), "Number of IOU files = 0\n");
}

}  // namespace

namespace {

// Without a Command file an unnamed header-array file is asked for; a name that cannot be
// opened is offered again in error-recovery mode, and stops the run outside it.
TEST_F(StartupTest, UnnamedHeaderArrayFileAskedAgain) {
  struct Case {
    const char* what;
    const char* typ;
    bool recovery;
    const char* input;
    const char* name;
    const char* err;
  };
  // The input is read line by line. In the first row missing.har cannot be opened, the empty line
  // accepts the default Y, and a.har is the new name. In the second, nodir does not exist, so
  // n.har cannot be made there. Outside recovery mode the question is never put and the name stays
  // blank.
  const Case cases[] = {
      {"original, another name", "old", true, "missing.har\n\na.har\n", "a.har", ""},
      {"new, another name", "new", true, "nodir/n.har\ny\nn.har\n", "n.har", ""},
      {"original, no other name", "old", true, "missing.har\nn\n", "missing.har",
       "E-Unable to open original data file"},
      {"original, not in recovery mode", "old", false, "missing.har\n", "",
       "E-Unexpected input in non-recovery mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string e;
    ovscmf(0, e);
    ovsrec(c.recovery ? 1 : 0, e);
    write_ha("a.har", {{"AAAA", {1}}});
    // a.har is written anew for each row, so the snapshot is taken again as well.
    kept_.clear();
    keep({"a.har"});
    model({{"data", c.typ, "h"}});
    command_file({});
    platform::console_set_input(c.input);
    start();
    run(Settings{}, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(afn(1, 1), c.name);
    const auto asked = std::count(lines.begin(), lines.end(), "  Do you wish to enter a different file name?    [Y/n]");
    EXPECT_EQ(asked, c.recovery ? 1 : 0);
    if (std::string(c.typ) == "new" && !failed(e)) EXPECT_TRUE(on_disk("n.har"));
    expect_kept();
  }
}

TEST_F(StartupTest, InteractiveRunAsksAgain) {
  std::string e;
  ovscmf(0, e);
  ovsrec(1, e);
  write_ha("a.har", {{"AAAA", {1}}});
  keep({"a.har"});
  // Three slots for two files. The third has no name of its own, yet it gets a stem for its
  // intermediate files, checked below as x.ud5.
  model({{"txt", "old", "t"}, {"data", "old", "h", "", "y"}}, 3);
  command_file({});
  Settings s;
  s.hasupd = s.pgdsim = true;
  s.nmstsl = 2;
  // The text file from the terminal; the original's name refused for the updated file; the
  // default stem taken; a blank stem without a default asked again.
  platform::console_set_input("\na.har\na.har\nu.har\n\n\nx\n");
  start();
  run(s, e);
  auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(afn(1, 1), "");
  EXPECT_EQ(AFS(1, 1), "n");
  EXPECT_EQ(afn(2, 1), "a.har");
  EXPECT_EQ(AFS(2, 1), "k");
  EXPECT_EQ(afn(2, 2), "u.har");
  EXPECT_TRUE(std::filesystem::exists("u.har"));
  EXPECT_EQ(afn(2, 5), "u.ud5");
  EXPECT_EQ(afn(3, 5), "x.ud5");
  EXPECT_FALSE(std::filesystem::exists("x.ud5"));
  int again = 0;
  for (const auto& l : lines) again += l == "  Please enter your answer again.";
  // The two repeats come from a.har offered again as the updated file and from the empty stem for
  // slot 3. The empty stem for slot 2 is no repeat, because u from u.har is its default.
  EXPECT_EQ(again, 2);
  expect_kept();
}

// The question for the stem of the intermediate files is the first line of this run; when it
// cannot be written the routine ends with the write error and its own name in the traceback,
// and asks nothing.
TEST_F(StartupTest, UnwrittenStemQuestionEndsTheRoutine) {
  ASSERT_FULL_DEVICE();
  std::string e;
  ovscmf(0, e);
  // A file only for updated values needs no input file opened, and with doud off no updated name
  // is asked for, which leaves the stem as the first question.
  model({{"upd", "wuv", "h"}});
  command_file({});
  Settings s;
  s.hasupd = s.pgdsim = true;
  s.doud = false;
  s.nmstsl = 2;
  // An answer is waiting, so a run that went on to read it would name version 5 stem.ud5; the
  // blank name checked at the end shows that it did not.
  platform::console_set_input("stem\n");
  const std::int32_t log = open_text_unit("run.log");
  // The traceback is read from this log, since the terminal output cannot be written during the
  // run.
  ovslog(1, log, 'b', e);
  ASSERT_EQ(e, "");
  // Text already waiting in the buffer must go to the real output before stdout is turned to the
  // full device. The duplicate descriptor then keeps the real output so that it can be put back.
  std::fflush(stdout);
  const int saved = ::dup(1);
  ASSERT_NE(std::freopen(test_support::kFullDevice.c_str(), "w", stdout), nullptr);
  run(s, e);
  std::fflush(stdout);
  // The failed writes leave the error flag set on stdout; it is cleared so that later output is
  // not taken for failed as well.
  std::clearerr(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  // A separate string, so that switching the log off cannot overwrite the error of the run that is
  // checked next.
  std::string off;
  ovslog(0, 0, 'n', off);
  close_unit(log);
  EXPECT_EQ(e, "E-WRITE ERROR in OVTOW");
  std::vector<std::string> traceback;
  for (const auto& l : split_lines(read_bytes("run.log")))
    if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) traceback.push_back(l);
  // The innermost routine comes first: the error starts in OVTOW and passes up through OVTOG and
  // OVTO to KGOADF. Names are padded to six characters, hence the blanks after OVTO.
  EXPECT_EQ(traceback, (std::vector<std::string>{
                           "   (ERROR RETURN FROM ROUTINE: OVTOW )", "   (ERROR RETURN FROM ROUTINE: OVTOG )",
                           "   (ERROR RETURN FROM ROUTINE: OVTO  )", "   (ERROR RETURN FROM ROUTINE: KGOADF)"}));
  EXPECT_EQ(afn(1, 5), "");
}

}  // namespace
