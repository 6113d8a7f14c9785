// fendro's run loops, run as a program: debug option 141's listing of the sets and subset maps
// in the formula pass, and a servant's passes. fendro is never a master, so the test writes the
// master's files into the servant directory itself (through the master's own routine) and starts
// fendro with -servantN on it.
#if defined(ORVANTA_FENDRO)  // built only together with the program

#include <array>
#include <chrono>
#include <thread>

#include "fendro_support.h"
#include "headerarray/headerarray.h"
#include "platform/fileio.h"
#include "platform/process.h"
#include "platform/records.h"
#include "servants/exchange_files.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "support/terminal_capture.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

using fendro_e2e::Outcome;
using fendro_e2e::text_of;
using fendro_e2e::write_text;
namespace fs = std::filesystem;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// fendro's 23 sets: those stored at fixed extents at their sizes; and its 13 subset maps (small
// set, superset).
constexpr std::array<std::int32_t, 23> kSizes = {3, 4, 2, 5, 6, 7, 1, 8, 9, 10, 7, 2, 8, 4, 3, 2, 3, 4, 2, 2, 3, 1, 11};
constexpr std::array<std::array<std::int32_t, 2>, 13> kMaps = {{
    {3, 2}, {4, 2}, {2, 8}, {5, 8}, {6, 9}, {2, 9}, {9, 10}, {5, 10}, {8, 10}, {7, 6}, {12, 11}, {9, 23}, {22, 23},
}};
constexpr std::int32_t kReads = 98;

class FendroLoops : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovsefo(0, e);
    ovseci(0, e);
    ovseha("off", e);
    ovstlf(0, e);
    ASSERT_EQ(e, "");
    for (const auto& f : fs::directory_iterator(fendro_e2e::kDataDir)) fs::copy_file(f.path(), f.path().filename());
  }

  Outcome run(const std::vector<std::string>& args, const std::string& program = fendro_e2e::kFendro) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string outname = (fs::current_path() / "terminal.txt").string();
    int pid = 0;
    std::string message;
    Outcome o;
    if (platform::spawn_background(argv, outname, pid, message) != 0) {
      ADD_FAILURE() << message;
      return o;
    }
    int status = -1;
    while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    o.rc = status;
    o.out = text_of(outname);
    return o;
  }

  static std::int32_t open_unit(const std::string& name, const char* status, const char* kind) {
    std::string e, desc = "TEST  ";
    std::int32_t u = 0, opened = 0;
    ovuni2("new", u, desc, e);
    opflpn(u, name, status, kind, opened, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(opened, 1) << name;
    return u;
  }

  // The files a master hands the servant of calculation k, in fendro-msk: its Command file (the
  // sample's, with the extra lines), the sets and subset maps of the preliminary pass, the job,
  // the SLC file and the closure and shocks (none: fendro's model has no variables).
  void servant_directory(std::int32_t k, const std::string& extra) {
    std::string e;
    write_text("fendro.cmf", text_of("fendro.cmf") + extra);
    mslave::masterslavefilenames("kg", "fendro.sl4", e);
    mslave::mastermakeslaveworkdir(k, e);
    ASSERT_EQ(e, "");
    mslave::dokmstslbyslave(k) = 1;
    const std::int32_t swk = open_unit("fendro.swk", "new", "unformatted");
    {
      platform::RecordWriter w;
      w.put_text("SHOC", 4);
      std::string iomsg;
      ASSERT_EQ(platform::unit_write_record(swk, w.bytes(), iomsg), 0);
      const std::vector<float> none(1, 0.0f);
      wr1r1b(swk, 1, none, 1, 0, 8000, "    ", e);
    }
    const std::int32_t slc = open_unit("fendro.slc", "new", "header");
    const std::int32_t one[1] = {1};
    putim(slc, "SLC1", one, 1, 1, 1, 1, "an array", e);
    ASSERT_EQ(e, "");
    fs::copy_file(fs::path(fendro_e2e::kAuxDir) / "fendro.axs", "fendro.axs");
    fs::copy_file(fs::path(fendro_e2e::kAuxDir) / "fendro.axt", "fendro.axt");
    write_text("fendro.pwk", "pwk");
    const std::int32_t pwk = open_unit("fendro.pwk", "wro", "unformatted");
    const std::int32_t axs = open_unit("fendro.axs", "old", "unformatted");
    const std::int32_t axt = open_unit("fendro.axt", "old", "unformatted");
    mslave::ExchangeTables t;
    std::int32_t at = 1;
    for (std::size_t s = 0; s < kSizes.size(); ++s) {
      t.ssz.push_back(kSizes[s]);
      t.elad.push_back(at);
      for (std::int32_t j = 1; j <= kSizes[s]; ++j) t.stel.push_back(pad("s" + std::to_string(s + 1) + "e" + std::to_string(j), 12));
      at += kSizes[s];
    }
    for (const auto& m : kMaps) {
      t.ssmpst.push_back(static_cast<std::int32_t>(t.ssmp.size()) + 1);
      t.ssios.push_back(0);
      const std::int32_t big = kSizes[static_cast<std::size_t>(m[1] - 1)];
      for (std::int32_t j = 1; j <= kSizes[static_cast<std::size_t>(m[0] - 1)]; ++j) t.ssmp.push_back((j - 1) % big + 1);
    }
    t.ssmpst.push_back(static_cast<std::int32_t>(t.ssmp.size()) + 1);
    t.rdtxor.assign(kReads, "n");
    t.rdlnm.assign(kReads, std::string(70, ' '));
    // The lists of one variable with no component in them: the master's files are those of a
    // model with variables.
    t.excmp = t.endcmp = t.shcomp = {0};
    t.exlst = t.endlst = t.shlst = {1};
    t.mmnrow = t.mbncol = t.totrow = t.tbcol = t.mmshk = 1;
    t.cumcol.assign(1, 0.0f);
    t.mstsol.assign(3, 0.0f);
    mslave::kgwfsl("kg", "fendro.cmf", swk, "fendro.swk", 0, 0, 1, slc, "fendro.slc", 0, 0, "fendro.iwk", 0, 0,
                   "fendro.en0", 0, 0, "fendro.pn0", pwk, "fendro.pwk", axs, axt, "fendro", "fendro", 1, 1, 0.0,
                   1.0, 1.0, 0.1f, 1, 0, 0, 100, 200, 300, 0, 0, t, e);
    ASSERT_EQ(e, "");
  }
};

}  // namespace

// The listing of debug option 141 is given once, in the formula pass, with the numbers of sets
// and subsets and each subset map.
TEST_F(FendroLoops, DebugOption141ListsTheSetsInTheFormulaPass) {
  write_text("fendro.cmf", text_of("fendro.cmf") + "debug options = 141 ;\n");
  const Outcome o = run({"-cmf", "fendro.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(count(o.out, " NUMST=23, NUMSS=13"), 1u) << o.out;
  EXPECT_EQ(count(o.out, "This is subset mapping "), 13u);
  EXPECT_GT(o.out.find(" NUMST=23"), o.out.find("--->  Beginning the reads, formulas (etc)."));
}

// The servant of calculation 2 of a run that has one: at the head of its formula pass it goes to
// the end of the calculation without its reports, and writes no Servant Output file.
TEST_F(FendroLoops, ServantOfAnotherCalculationGivesNoReportOfIt) {
  servant_directory(2, "cpu = yes ;\n");
  const Outcome o = run({"-servant2=fendro-ms2"});
  EXPECT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(count(o.out, "--->  Beginning the preliminary pass"), 1u) << o.out;
  EXPECT_EQ(o.out.find("[CPU for all of this"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("Elapsed time for all this"), std::string::npos);
  EXPECT_EQ(o.out.find(" [Reading closure and shock information.]"), std::string::npos);
  EXPECT_FALSE(fs::exists("fendro-ms2/servant-output"));
  EXPECT_EQ(text_of("fendro-ms2/servant-finished.ms0"), "Finished\n");
}

// A servant reads the copies of the Auxiliary files that its master made in the servant
// directory, not those beside the program: a copy of the program with no Auxiliary files of its
// own runs as a servant, and the program beside its own files stops without the copies.
TEST_F(FendroLoops, ServantReadsTheMastersCopiesOfTheAuxiliaryFiles) {
  servant_directory(2, "");
  fs::create_directory("bare");
  fs::copy_file(fendro_e2e::kFendro, "bare/fendro");
  Outcome o = run({"-servant2=fendro-ms2"}, (fs::current_path() / "bare" / "fendro").string());
  EXPECT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(text_of("fendro-ms2/servant-finished.ms0"), "Finished\n");
  fs::remove("fendro-ms2/servant-finished.ms0");
  fs::remove("fendro-ms2/servant-xs.axs");
  o = run({"-servant2=fendro-ms2"});
  EXPECT_NE(o.rc, 0);
  EXPECT_NE(o.out.find("%% UNABLE TO OPEN EXISTING FILE 'fendro-ms2/servant-xs.axs'."), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("(ERROR RETURN FROM ROUTINE: KGOAXF)"), std::string::npos);
}

#endif
