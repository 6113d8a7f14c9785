// Closing the data files: the versions each phase disposes of, the cut-back of the final updated
// file, the temporary copies at the end of the run and the sweep after a fatal error, on real
// files whose survivors keep their bytes.
#include "data_test_support.h"

#include <filesystem>

#include "statements/data_closing.h"
#include "statements/logical_files.h"
#include "tables/run_records.h"

namespace {

using dvinc5::AFN;
using dvinc5::AFS;

// The defaults describe the end of the first of five subintervals, accepted under automatic
// accuracy. Cases change only the fields that matter to them.
struct Phase {
  std::string phase = "e";
  std::int32_t rdfsno = 1, wrfsno = 2;
  bool extraupd = false, stepupd = false, autoacc = true, accepted = true;
  std::int32_t ksint = 1, nsubint = 5;
  bool debug6 = false;
};

// Each test names one data file with nine versions, puts real files on disk, closes through kgcdf
// or kgcdfe, and then compares the survivors with the bytes noted by keep. The state of a version
// is held in AFS and must agree with what happened on disk.
class ClosingTest : public DataFileTest {
 protected:
  // One updated header-array file "in" with all its versions named.
  void one_updated_file() {
    size_files(2);
    using namespace dvinc5;
    NUMFL = 1;
    FLLNAM(1) = pad("in", 20);
    FLTYP(1) = "old";
    FLFM(1) = "h";
    FLUDST(1) = "y";
    FLSM(1) = 1;
    // Version 1 is the original and version 2 the final updated file. Versions 3 to 9 are
    // intermediate, and the digit ending their names is the version number, which the disposal
    // test uses to find the state entry.
    AFN(1, 1) = pad("in.har", 512);
    AFN(1, 2) = pad("upd.har", 512);
    for (int v = 3; v <= 9; ++v) AFN(1, v) = pad("in.ud" + std::to_string(v), 512);
  }
  void versions_on_disk() {
    write_ha("in.har", {{"AAAA", {1}}});
    // Plain text is enough for the intermediate versions, whose bytes only have to survive or
    // vanish. The final updated file is not made here; tests that need it call updated_file or
    // write their own.
    for (int v = 3; v <= 9; ++v) write_text("in.ud" + std::to_string(v), "version " + std::to_string(v));
  }
  // The final updated file: an array transferred in, the creation record, an array written later.
  void updated_file() {
    std::string e;
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, "upd.har", "new", "header", opened, e);
    putrv(u, "TRAN", std::vector<float>{1, 2}, 2, 1, 2, 1, "values of TRAN", e);
    // The creation record divides the file: cutting back removes it and what follows. So TRAN,
    // written before it, survives a cut and LATE does not.
    wrcref(u, "Test program", "header", e);
    putrv(u, "LATE", std::vector<float>{3}, 1, 1, 1, 1, "written later", e);
    clnwhf(u, "keep", e);
    ASSERT_EQ(e, "");
    ovunit("end", u, e);
  }
  void close(const Phase& p, std::string& e) {
    OvArray<std::int32_t, 1> debg(400);
    if (p.debug6) debg(6) = 1;
    using namespace dvinc5;
    // The logical file numbers are passed as members because closing sets them back to 0, which
    // the tests check afterwards.
    kgcdf(p.phase, MMNFL, NUMFL, AFN, AFS, FLSM, FLTYP, FLFM, FLUDST, FLSTAT, kgun1_rdun(), lfnord_,
          kgun1_wrun(), lfnowr_, lffowr_, p.rdfsno, p.wrfsno, p.extraupd, p.stepupd, 0, debg,
          p.autoacc, p.accepted, p.ksint, p.nsubint, e);
  }
  // Logical files open for reading and for writing; 0 means none.
  std::int32_t lfnord_ = 0, lfnowr_ = 0;
  std::string lffowr_ = " ";
};

TEST_F(ClosingTest, EndOfSubintervalDisposal) {
  struct Case {
    const char* what;
    Phase p;
    const char* gone;  // the file removed, "" none, "cut" the updated file cut back
  };
  auto at = [](std::int32_t ksint, bool accepted) {
    Phase p;
    p.ksint = ksint;
    p.accepted = accepted;
    return p;
  };
  Phase debug = at(2, true);
  debug.debug6 = true;
  Phase noacc = at(2, true);
  noacc.autoacc = false;
  // Closing after a pass that read version 8 removes that version only without automatic accuracy.
  // With it the file stays, as the step may yet have to be redone from it.
  Phase c8;
  c8.phase = "c", c8.rdfsno = 8, c8.autoacc = false;
  Phase c8debug = c8;
  c8debug.debug6 = true;
  Phase c8acc = c8;
  c8acc.autoacc = true;
  // Version 3 goes after an update phase only when step files are in use; the plain variant
  // differs in that one flag.
  Phase u3;
  u3.phase = "u", u3.rdfsno = 3, u3.stepupd = true;
  Phase u3plain = u3;
  u3plain.stepupd = false;
  // The cases fit versions 8 and 9 being written in turn, 8 by subinterval 1, 9 by 2 and 8 by 3.
  // Accepting subinterval 2 frees the version it read, 8; redoing subinterval 3 discards the one
  // it wrote, again 8. The last subinterval writes the final updated file, so redoing it cuts that
  // file back instead of deleting a version.
  const std::vector<Case> cases = {
      {"subinterval 1 accepted", at(1, true), ""},
      {"subinterval 2 accepted", at(2, true), "in.ud8"},
      {"subinterval 3 accepted", at(3, true), "in.ud9"},
      {"subinterval 3 of 5 redone", at(3, false), "in.ud8"},
      {"subinterval 4 of 5 redone", at(4, false), "in.ud9"},
      {"last subinterval redone", at(5, false), "cut"},
      {"debug option 6 keeps", debug, ""},
      {"without automatic accuracy", noacc, ""},
      {"after a pass reading version 8", c8, "in.ud8"},
      {"after a pass, debug option 6", c8debug, ""},
      {"after a pass, automatic accuracy", c8acc, ""},
      {"after an update phase of steps", u3, "in.ud3"},
      {"after an update phase, no step files", u3plain, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables and files are rebuilt for each case, since the one before may have deleted a
    // version or cut the updated file.
    one_updated_file();
    versions_on_disk();
    updated_file();
    const std::string gone = c.gone;
    std::vector<std::string> all{"in.har", "upd.har"};
    for (int v = 3; v <= 9; ++v) all.push_back("in.ud" + std::to_string(v));
    kept_.clear();
    // Whatever the case does not name as gone must keep its bytes, so a wrongly deleted version
    // fails the test as well. A cut file is left out here and compared separately.
    for (const auto& n : all)
      if (n != gone && !(gone == "cut" && n == "upd.har")) keep({n});
    std::string e;
    start();
    close(c.p, e);
    stop();
    EXPECT_EQ(e, "");
    if (gone == "cut") {
      // The cut file must equal, byte for byte, one that only ever held TRAN; merely hiding the
      // later arrays would not pass.
      write_ha("ref.har", {{"TRAN", {1, 2}}});
      EXPECT_EQ(read_bytes("upd.har"), read_bytes("ref.har"));
      EXPECT_EQ(read_ha("upd.har", "TRAN", e), (std::vector<float>{1, 2}));
    } else if (!gone.empty()) {
      EXPECT_FALSE(std::filesystem::exists(gone));
      // The last character gives the version: \"in.ud8\" leads to entry 8, which must now say
      // \"n\".
      EXPECT_EQ(AFS(1, gone.back() - '0'), "n");
    }
    expect_kept();
  }
}

TEST_F(ClosingTest, UnitsClosedAndStatesRecorded) {
  struct Case {
    bool servant;
    // State expected for version 4 after it was written: marked \"d\" in an ordinary run but \"k\"
    // in a servant. The original is \"k\" in both.
    const char* state4;
  } cases[] = {{false, "d"}, {true, "k"}};
  for (const auto& c : cases) {
    one_updated_file();
    versions_on_disk();
    keep({"in.har", "in.ud4"});
    kgdatafiles::isslave = c.servant;
    std::string e;
    // Both units are opened through kgcofl so that the logical numbers and states are those of a
    // real pass, one file read and one written.
    kgcofl("in.har", kgun1_rdun(), lfnord_, " ", "r", "h", 1, 1, 2, AFS, 0, e);
    kgcofl("in.ud4", kgun1_wrun(), lfnowr_, " ", "w", "t", 1, 4, 2, AFS, 0, e);
    lffowr_ = "t";
    ASSERT_EQ(e, "");
    Phase p;
    p.phase = "c", p.rdfsno = 1, p.wrfsno = 4;
    close(p, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(AFS(1, 1), "k");
    EXPECT_EQ(AFS(1, 4), c.state4);
    EXPECT_EQ(lfnord_, 0);
    EXPECT_EQ(lfnowr_, 0);
    EXPECT_FALSE(platform::unit_connected(kgun1_rdun()));
    EXPECT_FALSE(platform::unit_connected(kgun1_wrun()));
    expect_kept();
  }
  // A phase letter that kgcdf does not know is returned as an error.
  Phase bad;
  bad.phase = "x";
  std::string e;
  start();
  close(bad, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected PHASE");
}

// A final updated file whose first record cannot be read has nothing to cut: it stays as it is,
// byte for byte, its unit is closed and the run goes on.
TEST_F(ClosingTest, UnreadableUpdatedFileIsNotCut) {
  // One file is too short to hold a record and the other is empty, so in both cases the read of
  // the first record fails.
  for (const char* bytes : {"xyz", ""}) {
    SCOPED_TRACE(std::string("file of ") + std::to_string(std::string(bytes).size()) + " bytes");
    one_updated_file();
    versions_on_disk();
    write_text("upd.har", bytes);
    kept_.clear();
    keep({"in.har", "upd.har", "in.ud8", "in.ud9"});
    Phase p;
    // Redoing subinterval 5 of 5 is the case that normally cuts the updated file back.
    p.ksint = 5, p.accepted = false;
    std::string e;
    start();
    close(p, e);
    stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(read_bytes("upd.har"), bytes);
    EXPECT_FALSE(platform::unit_connected(kgun1_wrun()));
    expect_kept();
  }
}

// In pass 1 of the post-simulation job the program reads version 3, the updated data: closing
// keeps it ("k", not "d" as an intermediate version of the simulation), and a read of any other
// version then is an inconsistency. The end-of-run sweep finds the pass under way and says
// nothing about it.
TEST_F(ClosingTest, PostSimulationPassOneKeepsTheUpdatedData) {
  // The pass marker is global, so it is reset by a destructor, which also runs when a failed
  // ASSERT leaves the test early.
  struct Restore {
    ~Restore() { kgraveraz1_pass1() = 0; }
  } restore;
  struct Case {
    const char* what;
    bool pass1;
    std::int32_t rdfsno;
    const char* before;
    const char* after;
    const char* err;
  } cases[] = {
      {"pass 1, version 3 read", true, 3, "r", "k", ""},
      {"pass 1, version 3 kept already", true, 3, "k", "k", ""},
      {"pass 1, version 3 in another state", true, 3, "w", "w", "E-Unexpected AFS(,3) value"},
      {"pass 1, the original read", true, 1, "r", "r", "E-Expect RDFSNO=3 during RaverazPass1"},
      {"another pass, version 3 read", false, 3, "r", "d", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    one_updated_file();
    versions_on_disk();
    kept_.clear();
    keep({"in.har", "in.ud3"});
    kgraveraz1_pass1() = c.pass1 ? 1 : 0;
    std::string e;
    kgcofl(c.rdfsno == 3 ? "in.ud3" : "in.har", kgun1_rdun(), lfnord_, " ", "r", "t", 1, c.rdfsno,
           2, AFS, 0, e);
    ASSERT_EQ(e, "");
    // Opening has already recorded a state; it is overwritten here to bring in the one the case is
    // about. State \"w\" does not belong to a version being read and must be left as it was.
    AFS(1, c.rdfsno) = c.before;
    Phase p;
    p.phase = "c", p.rdfsno = c.rdfsno, p.autoacc = false;
    start();
    close(p, e);
    stop();
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(AFS(1, c.rdfsno), c.after);
    // The cases ending in an error may leave the unit connected. Closing and zeroing the number
    // lets the next round open its file afresh.
    platform::unit_close_all();
    lfnord_ = 0;
    expect_kept();
  }
  // After a fatal error in pass 1, with version 3 open for reading: kept, without a remark.
  for (bool pass1 : {true, false}) {
    SCOPED_TRACE(pass1 ? "fatal exit in pass 1" : "fatal exit in another pass");
    one_updated_file();
    versions_on_disk();
    kept_.clear();
    keep({"in.har", "in.ud3"});
    kgraveraz1_pass1() = pass1 ? 1 : 0;
    std::string e;
    kgcofl("in.ud3", kgun1_rdun(), lfnord_, " ", "r", "t", 1, 3, 2, AFS, 0, e);
    ASSERT_EQ(e, "");
    OvArray<std::int32_t, 1> debg(400);
    // A message already in e tells kgcdfe that the run is ending on a fatal error, and it must
    // come back unchanged.
    e = "E-Something went wrong";
    start();
    using namespace dvinc5;
    kgcdfe(MMNFL, NUMFL, AFN, FLTYP, FLFM, AFS, FLUDST, FLTEMPCOPY, kgun1_rdun(), lfnord_,
           kgun1_wrun(), lfnowr_, 3, 2, false, false, 0, 0, 0, 0, 0, debg, e);
    auto lines = stop();
    EXPECT_EQ(e, "E-Something went wrong");
    EXPECT_EQ(lfnord_, 0);
    // Reading version 3 is normal in pass 1 only, so the remark must appear in the other pass and
    // not in this one. The file is kept either way.
    EXPECT_EQ(has_line(lines, "  ?? [Expected RaverazPass1 true when RDFSNO=3]"), !pass1)
        << ::testing::PrintToString(lines);
    expect_kept();
  }
}

// Under debug option 201 each temporary copy deleted is named on the terminal.
TEST_F(ClosingTest, EndOfRunDeletesOnlyTemporaryCopies) {
  for (bool debug201 : {false, true}) {
    SCOPED_TRACE(debug201 ? "debug option 201" : "no debug option");
    one_updated_file();
    versions_on_disk();
    updated_file();
    write_ha("copy.har", {{"AAAA", {1}}});
    // Version 1 now names the copy. The flag set next is what allows its deletion; in.har, the
    // file it stands for, must stay.
    AFN(1, 1) = pad("copy.har", 512);
    dvinc5::FLTEMPCOPY(1) = "y";
    // At a normal end these states delete nothing: the versions are still there afterwards, unlike
    // in the fatal exit below.
    for (int v = 3; v <= 9; ++v) AFS(1, v) = "d";
    kept_.clear();
    keep({"in.har", "upd.har", "in.ud3", "in.ud5", "in.ud9"});
    OvArray<std::int32_t, 1> debg(400);
    if (debug201) debg(201) = 1;
    std::string e;
    using namespace dvinc5;
    start();
    kgcdfe(MMNFL, NUMFL, AFN, FLTYP, FLFM, AFS, FLUDST, FLTEMPCOPY, kgun1_rdun(), lfnord_, kgun1_wrun(),
           lfnowr_, 1, 2, false, false, 0, 0, 0, 0, 0, debg, e);
    const auto lines = stop();
    EXPECT_EQ(e, "");
    EXPECT_FALSE(std::filesystem::exists("copy.har"));
    // Resetting the flag keeps the tables true to the disk, where the copy no longer exists.
    EXPECT_EQ(FLTEMPCOPY(1), "n");
    expect_kept();
    const std::vector<std::string> named = {
        " Deleted following file - it is a temporary copy of an original file:", "  copy.har"};
    // The whole output is compared, so without the option the sweep has to be silent.
    EXPECT_EQ(lines, debug201 ? named : std::vector<std::string>{});
  }
}

TEST_F(ClosingTest, FatalExitKeepsWhatWasBeingWritten) {
  one_updated_file();
  versions_on_disk();
  updated_file();
  for (int v = 3; v <= 9; ++v) AFS(1, v) = "d";
  std::string e;
  // The updated file is left open for writing with a new array in it, as when an error strikes in
  // the middle of an update.
  kgcofl("upd.har", kgun1_wrun(), lfnowr_, " ", "w", "h", 1, 2, 2, AFS, 0, e);
  ASSERT_EQ(e, "");
  putrv(kgun1_wrun(), "PART", std::vector<float>{9}, 1, 1, 1, 1, "being written", e);
  keep({"in.har", "in.ud3"});
  OvArray<std::int32_t, 1> debg(400);
  // With an error pending, the sweep removes the versions marked \"d\" from 4 to 9, but version 3
  // stays and is reported as retained although it carries the same mark.
  e = "E-Something went wrong";
  start();
  using namespace dvinc5;
  kgcdfe(MMNFL, NUMFL, AFN, FLTYP, FLFM, AFS, FLUDST, FLTEMPCOPY, kgun1_rdun(), lfnord_, kgun1_wrun(),
         lfnowr_, 1, 2, false, false, 0, 0, 0, 0, 0, debg, e);
  auto lines = stop();
  EXPECT_EQ(e, "E-Something went wrong");
  std::string re;
  // Reading PART back shows that the unit was closed properly and its data reached the disk. A
  // separate error string keeps the fatal message in e untouched.
  EXPECT_EQ(read_ha("upd.har", "PART", re), (std::vector<float>{9}));
  EXPECT_TRUE(has_line(lines, " (%%Information. Retained (possibly incomplete) file 'upd.har'.)"));
  EXPECT_TRUE(has_line(lines, " (%%Information. Retained (possibly incomplete) file 'in.ud3'.)"));
  for (int v = 4; v <= 9; ++v) EXPECT_FALSE(std::filesystem::exists("in.ud" + std::to_string(v))) << v;
  expect_kept();
}

}  // namespace
