// The exchange files: what the servant (or master) reads back is what the other side wrote, the
// shock records, and the copies of the master's files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "headerarray/headerarray.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "servant_test_support.h"
#include "servants/exchange_files.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"
#include "support/release_lane.h"

namespace fs = std::filesystem;

namespace {

// Gets a free unit from the unit table, then opens the file on it. free_unit undoes both steps in
// the opposite order.
std::int32_t open_unit(const std::string& name, const char* status, const char* kind) {
  std::string e, desc = "TEST  ";
  std::int32_t u = 0, opened = 0;
  ovuni2("new", u, desc, e);
  opflpn(u, name, status, kind, opened, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(opened, 1) << name;
  return u;
}


void free_unit(std::int32_t u) {
  std::string e;
  // The file is closed and kept before its unit number is given back, since the tests read these
  // files again afterwards.
  clseq(u, "keep", e);
  ovunit("end", u, e);
  EXPECT_EQ(e, "");
}

// Writes the text as one record of exactly its own length. The tests use it for the four-letter
// names that stand in front of the shock and subinterval records, and for records cut short on
// purpose.
void write_raw(std::int32_t u, std::string_view text) {
  platform::RecordWriter w;
  w.put_text(text, text.size());
  std::string iomsg;
  ASSERT_EQ(platform::unit_write_record(u, w.bytes(), iomsg), 0);
}

// Builds one set of tables whose sizes agree with each other. Both sides start from it, so a test
// must blank the fields it expects to be read from a file, or the comparison would pass without
// any reading.
mslave::ExchangeTables sample_tables() {
  mslave::ExchangeTables t;
  t.ssz = {3, 2, 1};
  t.elad = {1, 4, 0};
  t.stel = {"agric", "manuf", "servs", "households", "government"};
  t.ssmp = {1, 3, 2};
  t.ssios = {7, 9};
  t.ssmpst = {1, 2, 4};
  t.rdtxor = {"r", "t"};
  t.rdlnm = {pad("the long name of the first read", 70), pad("second", 70)};
  t.excmp = {1, 0, 2};
  t.exlst = {1, 5, 6};
  t.endcmp = {0, 3, 0};
  t.endlst = {2, 3, 4};
  t.shcomp = {1, 0, 0};
  t.shlst = {1};
  t.mmnrow = 6;
  t.mbncol = 5;
  t.mmsbt = 2;
  t.totrow = 4;
  t.tbcol = 3;
  t.nsubto = 1;
  t.cumcol.resize(6 * 3);
  // Values run from 0.5 to 17.5 without repeats, so a shifted row or column shows up in a
  // comparison.
  std::iota(t.cumcol.begin(), t.cumcol.end(), 0.5f);
  // The layout is 5 rows by 3 columns for each of 3 calculations, so calculation i starts at
  // element (i - 1) * 15: 15 for the second and 30 for the third.
  t.mstsol.resize(5 * 3 * 3);
  std::iota(t.mstsol.begin(), t.mstsol.end(), -20.25f);
  t.piv2lh2valid = 1;
  return t;
}

// The used part (rows x cols) of a column-major array with drows declared rows.
std::vector<float> used(const float* a, int drows, int rows, int cols) {
  std::vector<float> v;
  // Walking column by column drops the unused rows, so arrays with different declared rows can be
  // compared. With 6 declared rows and 4 used, the second column starts at element 6, and elements
  // 4 and 5 are skipped.
  for (int j = 0; j < cols; ++j)
    for (int i = 0; i < rows; ++i) v.push_back(a[j * drows + i]);
  return v;
}

}  // namespace

// Fixture in which one process plays both sides. SetUp prepares the master's names and the
// directories for calculations 2 and 3, write_exchange acts as the master, and as_servant then
// switches the process to one servant. The units and tables stay in members so that tests can
// compare them with what was read back.
class ExchangeTest : public ServantTest {
 protected:
  void SetUp() override {
    ServantTest::SetUp();
    std::string e;
    // The names come first because the servant directories are built on them: "sim.sl4" leads to
    // sim-ms2 and sim-ms3.
    mslave::masterslavefilenames("kg", "sim.sl4", e);
    mslave::mastermakeslaveworkdir(2, e);
    mslave::mastermakeslaveworkdir(3, e);
    ASSERT_EQ(e, "");
    // Marks both calculations as done by servants. Calculation 1 is not marked and gets no
    // directory.
    mslave::dokmstslbyslave(2) = 1;
    mslave::dokmstslbyslave(3) = 1;
  }

  // The master's files as a run would have them open, then kgwfsl.
  // This process as the servant of calculation i: its names from its directory, as its
  // start-up makes them.
  void as_servant(std::int32_t i) {
    // The directory must be set before thisslavefilenames is called, as the servant's file names
    // are derived from it. SetUp makes directories for 2 and 3, so i should be one of these.
    mslave::thisslaveworkdir = mslave::slaveworkdir(i);
    std::string e;
    mslave::thisslavefilenames(e);
    ASSERT_EQ(e, "");
  }
  // Creates the master's files, opens them and hands them to kgwfsl. Errors in the preparation are
  // checked here through err, while the result of kgwfsl goes back to the caller in e.
  void write_exchange(std::int32_t cpdoac, std::int32_t nshocks, std::string& e) {
    shoc_.resize(static_cast<std::size_t>(nshocks));
    shci_.resize(shoc_.size());
    for (int k = 0; k < nshocks; ++k) {
      // The two series differ everywhere but at the first shock: the fifth is 1.0 in shoc_ and
      // -4.0 in shci_. This shows which of them was copied, and the values are exact in a float.
      shoc_[k] = 0.25f * k;
      shci_[k] = -1.0f * k;
    }
    swk_ = open_unit("sim.swk", "new", "unformatted");
    // The name is a record of its own, and the shock records follow it directly. Readers look for
    // the name and then read on from there.
    write_raw(swk_, "SHOC");
    std::string err;
    wr1r1b(swk_, nshocks, shoc_, 1, nshocks, 8000, "    ", err);
    write_raw(swk_, "SHCI");
    wr1r1b(swk_, nshocks, shci_, 1, nshocks, 8000, "    ", err);
    ASSERT_EQ(err, "");
    slc_ = open_unit("sim.slc", "new", "header");
    const std::int32_t one[2] = {11, 12};
    putim(slc_, "SLC1", one, 2, 1, 2, 1, "first array", err);
    ASSERT_EQ(err, "");
    std::ofstream("sim.cmf") << "method = euler ;\nsteps = 2 4 6 ;\n";
    // The length of 12 is given because the text contains a zero byte; without it the string would
    // end after the 10 letters. The copy must carry such bytes through unchanged.
    std::ofstream("model.axs", std::ios::binary) << std::string("statements\0\1", 12);
    std::ofstream("model.axt", std::ios::binary) << "tables";
    std::ofstream("sim.sbt", std::ios::binary) << "subtotals";
    std::ofstream("sim.pwk", std::ios::binary) << "pwk contents";
    std::ofstream("sim.iwk", std::ios::binary) << "iwk contents";
    axs_ = open_unit("model.axs", "old", "unformatted");
    axt_ = open_unit("model.axt", "old", "unformatted");
    sbt_ = open_unit("sim.sbt", "old", "unformatted");
    pwk_ = open_unit("sim.pwk", "wro", "unformatted");
    iwk_ = open_unit("sim.iwk", "wro", "unformatted");
    tables_ = sample_tables();
    // tshock must equal the number of shocks in the file, or kgwfsl stops with an error. mmshk is
    // a separate, larger size: 10 shocks give 13.
    tables_.tshock = nshocks;
    tables_.mmshk = nshocks + 3;
    // The distinct numbers are looked for again on the servant's side: 5 and 7 as ksint and
    // ksinta, 0.25 to 0.75 as the fractions, 0.125 under "UVAL", 4321 as lhsnz1, and 100, 200 and
    // 300 as the mmnz counts. The en0 and pn0 files are passed with unit 0, which means not open.
    mslave::kgwfsl("kg", "sim.cmf", swk_, "sim.swk", sbt_, 1, 1, slc_, "sim.slc", 1, iwk_,
                   "sim.iwk", 0, 0, "sim.en0", 0, 0, "sim.pn0", pwk_, "sim.pwk", axs_, axt_,
                   "model", "model", 5, 7, 0.25, 0.5, 0.75, 0.125f, 1, 1, 4321, 100, 200, 300,
                   cpdoac, 1, tables_, e);
  }

  std::vector<float> shoc_, shci_;
  std::int32_t swk_ = 0, slc_ = 0, axs_ = 0, axt_ = 0, sbt_ = 0, pwk_ = 0, iwk_ = 0;
  mslave::ExchangeTables tables_;
};

TEST_F(ExchangeTest, MasterFilesAreCopiedAndStayOpenOnTheirUnits) {
  std::string e;
  write_exchange(0, 10, e);
  ASSERT_EQ(e, "");
  for (const char* d : {"sim-ms2", "sim-ms3"}) {
    const std::string dir = std::string(d) + "/";
    EXPECT_EQ(read_bytes(dir + "servant-cmf.cmf"), read_bytes("sim.cmf"));
    EXPECT_EQ(read_bytes(dir + "servant-xs.axs"), read_bytes("model.axs"));
    EXPECT_EQ(read_bytes(dir + "servant-xt.axt"), read_bytes("model.axt"));
    EXPECT_EQ(read_bytes(dir + "servant-output.sbt"), "subtotals");
    EXPECT_EQ(read_bytes(dir + "servant-output.pwk"), "pwk contents");
    EXPECT_EQ(read_bytes(dir + "servant-output.iwk"), "iwk contents");
    // This comparison has to come before "SLC2" is added below, because that changes the master's
    // file but not the copies.
    EXPECT_EQ(read_bytes(dir + "servant-slc.ms0"), read_bytes("sim.slc"));
    // Work files that are not open are not copied.
    EXPECT_FALSE(fs::exists(dir + "servant-output.en0"));
    EXPECT_FALSE(fs::exists(dir + "servant-output.pn0"));
  }
  EXPECT_FALSE(fs::exists("sim-ms1"));
  // The master goes on with the same units; the SLC file takes its next array at its end.
  for (auto [u, name] : {std::pair{slc_, "sim.slc"}, {axs_, "model.axs"}, {pwk_, "sim.pwk"},
                         {iwk_, "sim.iwk"}, {sbt_, "sim.sbt"}})
    EXPECT_EQ(platform::unit_name(u), name);
  const std::int32_t two[1] = {21};
  putim(slc_, "SLC2", two, 1, 1, 1, 1, "second array", e);
  std::int32_t back[2] = {0, 0};
  std::string longname;
  // Reading the first array back shows that the new one was added behind it and did not overwrite
  // it.
  getimc(slc_, "SLC1", back, 2, 1, 2, 1, longname, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(back[0], 11);
  EXPECT_EQ(back[1], 12);
}

TEST_F(ExchangeTest, ServantReadsBackWhatTheMasterWrote) {
  std::string e;
  write_exchange(1, 8000, e);  // more shocks than one record holds
  ASSERT_EQ(e, "");
  as_servant(3);

  // Slave Job Info, one portion at a time; each action sets only its own outputs.
  mslave::ExchangeTables servant = sample_tables();
  // cumcol and piv2lh2valid are blanked so that the values checked later must come from the Slave
  // Job Info file.
  std::fill(servant.cumcol.begin(), servant.cumcol.end(), 0.0f);
  servant.piv2lh2valid = 0;
  // None of the values written is -1, so an output that still holds -1 was not touched by the
  // action.
  std::int32_t ksint = -1, ksinta = -1, lhsnz1 = -1, use48 = -1, mmnz = -1, mmnz1 = -1,
               mmnz2 = -1, cpdoac = -1, psp1 = -1;
  double f1 = -1, f2 = -1, f3 = -1;
  // All calls share the same variables, so what one action sets stays visible during the next.
  // After "ksint", for example, cpdoac must still be -1 until "rest" is read.
  auto read = [&](const char* action) {
    mslave::kgrjsl(action, 4, ksint, ksinta, f1, f2, f3, lhsnz1, use48, mmnz, mmnz1, mmnz2,
                   cpdoac, psp1, servant, e);
    ASSERT_EQ(e, "") << action;
  };
  read("psp1");
  EXPECT_EQ(psp1, 1);
  EXPECT_EQ(ksint, -1);
  read("cmffile");
  EXPECT_EQ(trim(mslave::mastercmffile), "sim.cmf");
  read("ksint");
  EXPECT_EQ(ksint, 5);
  EXPECT_EQ(ksinta, 7);
  EXPECT_EQ(f1, 0.25);
  EXPECT_EQ(f2, 0.5);
  EXPECT_EQ(f3, 0.75);
  EXPECT_EQ(cpdoac, -1);
  read("rest");
  EXPECT_EQ(cpdoac, 1);
  EXPECT_EQ(lhsnz1, 4321);
  EXPECT_EQ(use48, 1);
  EXPECT_EQ(mmnz, 100);
  EXPECT_EQ(mmnz1, 200);
  EXPECT_EQ(mmnz2, 300);
  EXPECT_EQ(servant.piv2lh2valid, 1);
  // Calculation 3's first-step results are its slice of the master's results.
  EXPECT_EQ(used(servant.cumcol.data(), 6, 4, 2),
            used(tables_.mstsol.data() + 2 * 15, 5, 4, 2));

  // Slave Set file.
  mslave::ExchangeTables sets;
  // These arrays are given their sizes before the call. stel and ssmp start empty and come back
  // filled.
  sets.ssz.assign(3, 0);
  sets.elad.assign(3, 0);
  sets.ssios.assign(2, 0);
  sets.ssmpst.assign(3, 0);
  sets.rdtxor.assign(2, "");
  mslave::kgrssl(sets, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(sets.ssz, tables_.ssz);
  EXPECT_EQ(sets.elad, tables_.elad);
  ASSERT_EQ(sets.stel.size(), 5u);
  EXPECT_EQ(trim(sets.stel[3]), "households");
  EXPECT_EQ(sets.ssmp, tables_.ssmp);
  EXPECT_EQ(sets.ssios, tables_.ssios);
  EXPECT_EQ(sets.ssmpst, tables_.ssmpst);
  EXPECT_EQ(sets.rdtxor, tables_.rdtxor);

  // Slave Top-Solution file: both shock blocks hold the master's "SHCI" values, in two records.
  const std::int32_t u = open_unit(trim(mslave::thisslaveswkfile), "old", "unformatted");
  std::int32_t counts[3], list[3];
  std::string longname;
  getimc(u, "ORND", counts, 3, 1, 3, 1, longname, e);
  getimc(u, "ORNL", list, 3, 1, 3, 1, longname, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(std::vector<std::int32_t>(counts, counts + 3), tables_.endcmp);
  EXPECT_EQ(std::vector<std::int32_t>(list, list + 3), tables_.endlst);
  // longname is overwritten by each read, so this is the name of "ORNL", the array read last.
  EXPECT_EQ(trim(longname), "LIST for Endogenous components (condensed only)");
  // With cpdoac at 1 the servant's file has both blocks, and both are compared with shci_. The
  // loop first looks at the raw layout of the first record, then reads the whole block.
  for (const char* head : {"SHOC", "SHCI"}) {
    std::string buf(4, ' ');
    posfil(u, head, buf, e);
    std::vector<std::uint8_t> rec;
    std::string iomsg;
    ASSERT_EQ(platform::unit_read_record(u, rec, iomsg), 0);
    platform::RecordReader rd(rec);
    std::string lead;
    std::int32_t tocome = 0, total = 0, here = 0;
    rd.get_text(lead, 4);
    rd.get_i32(tocome);
    rd.get_i32(total);
    rd.get_i32(here);
    EXPECT_EQ(lead, "    ");
    // The count includes the record just read: 7996 shocks are here and the remaining 4 are in the
    // second record, making 8000.
    EXPECT_EQ(tocome, 2);
    EXPECT_EQ(total, 8000);
    EXPECT_EQ(here, 7996);
    std::string err;
    std::string buf2(4, ' ');
    // The raw read used up the first record, so the file is positioned behind the name again
    // before r1r1bd reads the block from its beginning.
    posfil(u, head, buf2, err);
    std::vector<float> shocks(8000);
    std::int32_t ntot = 0;
    r1r1bd(u, 8000, "MMSHK", shocks, 1, ntot, "    ", buf2, err);
    ASSERT_EQ(err, "");
    EXPECT_EQ(ntot, 8000);
    EXPECT_EQ(shocks, shci_) << head;
  }
  float uval = 0;
  getrmc(u, "UVAL", std::span<float>(&uval, 1), 1, 1, 1, 1, longname, e);
  EXPECT_EQ(uval, 0.125f);
  EXPECT_EQ(trim(longname), "UMA28");
  free_unit(u);
}

// The counterpart with cpdoac at 0: the "SHOC" block holds the master's own "SHOC" values, and no
// "SHCI" block is written. The file is opened through the master's name for it, so as_servant is
// not needed.
TEST_F(ExchangeTest, ShocksWithoutComplementaritiesComeFromShocAlone) {
  std::string e;
  write_exchange(0, 5, e);
  ASSERT_EQ(e, "");
  const std::int32_t u = open_unit(trim(mslave::slaveswkfile(2)), "old", "unformatted");
  std::string buf(4, ' '), err;
  std::vector<float> shocks(5);
  std::int32_t ntot = 0;
  posfil(u, "SHOC", buf, err);
  r1r1bd(u, 5, "MMSHK", shocks, 1, ntot, "    ", buf, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(shocks, shoc_);
  // Reading has moved past the "SHOC" block, so the file is rewound to make the search cover all
  // of it.
  ovrew(u, err);
  // found starts at 1, so the 0 must be set by psfils, which reports a missing name this way.
  std::int32_t found = 1;
  psfils(u, "SHCI", buf, found, err);
  EXPECT_EQ(found, 0);
  free_unit(u);
}

TEST_F(ExchangeTest, WrongShockCountAndCallerAreInternalErrors) {
  std::string e;
  mslave::dokmstslbyslave(3) = 0;
  // The master's file holds 5 shocks where the tables say 6.
  swk_ = open_unit("sim.swk", "new", "unformatted");
  write_raw(swk_, "SHOC");
  std::vector<float> five(5, 1.0f);
  wr1r1b(swk_, 5, five, 1, 5, 8000, "    ", e);
  slc_ = open_unit("sim.slc", "new", "header");
  std::ofstream("sim.cmf") << "x\n";
  std::ofstream("sim.pwk") << "p";
  mslave::ExchangeTables t = sample_tables();
  t.tshock = 6;
  t.mmshk = 10;
  // Each row has a single fault. The last two use the correct count of 5, so the error comes from
  // the caller name or the SLC flag and not from the shock count.
  struct Case {
    const char* caller;
    std::int32_t tshock, slcop;
    const char* error;
  } cases[] = {{"kg", 6, 1, "E-N1/TSHOCK problem"},
               {"xx", 5, 1, "E-Unexpected CALLER:xx"},
               {"kg", 5, 0, "E-Expect SLCOP to be true"}};
  for (const auto& c : cases) {
    t.tshock = c.tshock;
    // e is cleared for each row so that the error compared is the one from this call.
    e.clear();
    start();
    mslave::kgwfsl(c.caller, "sim.cmf", swk_, "sim.swk", 0, 0, c.slcop, slc_, "sim.slc", 0, 0,
                   "", 0, 0, "", 0, 0, "", 0, "sim.pwk", 0, 0, "model", "model", 1, 1, 0, 1, 1,
                   1.0f, 0, 0, 0, 1, 1, 1, 0, 0, t, e);
    const auto out = stop();
    EXPECT_EQ(e, c.error);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
    // One traceback line of the routine, wherever in it the failure was found.
    EXPECT_EQ(std::count(out.begin(), out.end(), "   (ERROR RETURN FROM ROUTINE: KGWFSL)"), 1)
        << testing::PrintToString(out);
  }
}

// A Slave Job Info file whose subinterval record is missing or cut short: kgrjsl, which reads it,
// reports the failure.
TEST_F(ExchangeTest, DamagedSubintervalRecordIsReportedByTheJobFileReader) {
  as_servant(2);
  struct Case {
    const char* name;
    std::vector<std::string> after;  // the records after "SIDN"
    const char* error;
    const char* report;  // the first line of the read report
  };
  const Case cases[] = {
      {"nothing after the name", {}, "E--END OF FILE DURING READ",
       "   **STOP since end of file reached during"},
      {"fractions cut short", {std::string("    ") + std::string(8, '\0')}, "E-Read error",
       "   **STOP since error during read from unit number "},
  };
  const std::string name = trim(mslave::thisslavejobinfofile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is opened as "new", so the one from the previous case has to go first. Removing a
    // file that does not exist is not an error here.
    fs::remove(name);
    const std::int32_t u = open_unit(name, "new", "unformatted");
    std::string e;
    const std::int32_t ks[2] = {5, 7};
    // The array in front is complete, so the reader gets past it and fails at the subinterval
    // record.
    putim(u, "KSNT", ks, 2, 1, 2, 1, "KSINT", e);
    ASSERT_EQ(e, "");
    write_raw(u, "SIDN");
    // The first case adds nothing, so the file ends right after the name. The second adds one
    // record of 12 bytes, four blanks and eight zero bytes, too short for the fractions.
    for (const auto& r : c.after) write_raw(u, r);
    // The file must be closed before kgrjsl opens it by name.
    free_unit(u);
    std::int32_t ksint = 0, ksinta = 0, lhsnz1 = 0, use48 = 0, mmnz = 0, mmnz1 = 0, mmnz2 = 0,
                 cpdoac = 0, psp1 = 0;
    double f1 = 0, f2 = 0, f3 = 0;
    mslave::ExchangeTables t = sample_tables();
    start();
    mslave::kgrjsl("ksint", 4, ksint, ksinta, f1, f2, f3, lhsnz1, use48, mmnz, mmnz1, mmnz2,
                   cpdoac, psp1, t, e);
    const auto out = stop();
    EXPECT_EQ(e, c.error);
    // Just the start of the line is compared, since the text may go on, for example with the unit
    // number.
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(c.report, 0) == 0; }))
        << testing::PrintToString(out);
    // Guards the step back of three lines from the end, which would be undefined on a shorter
    // list.
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(out.end() - 3, out.end()),
              (std::vector<std::string>{"  ", "   (ERROR RETURN FROM ROUTINE: KGRJSL)",
                                        std::string("   (") + c.error + ")"}))
        << testing::PrintToString(out);
  }
}

TEST_F(ExchangeTest, SlaveOutputCarriesResultsRatiosAndComplementarityValues) {
  ORVANTA_NEWER_RELEASE_ONLY("Slave Output file of MSTS alone");
  as_servant(2);
  // Tells the writer which calculation's slice of mstsol to send; as_servant sets just the
  // directory and the file names.
  mslave::thisslavekmstsl = 2;
  // The pass without complementarities comes second and writes the output again, so the file then
  // has no "UCMX".
  for (std::int32_t numcp : {2, 0}) {
    mslave::ExchangeTables servant = sample_tables();
    // The master keeps the larger of the two ratios at each position: 5 against 6 leaves 6, 0.5
    // against 1 leaves 1, and 7 against 2 becomes 7.
    servant.maxresidrat[0] = 5.0f;
    servant.maxresidrat[1] = 0.5f;
    servant.maxresidrat[2] = 7.0f;
    // Index 1 belongs to calculation 2. The values are set in both passes but reach the master
    // only when numcp is above 0.
    servant.ucmemud[1] = std::vector<float>{1.5f, 2.5f, 3.5f};
    std::string e;
    mslave::kgwslo(numcp, servant, e);
    ASSERT_EQ(e, "");
    mslave::ExchangeTables master = sample_tables();
    std::fill(master.mstsol.begin(), master.mstsol.end(), 0.0f);
    master.maxresidrat[0] = 6.0f;
    master.maxresidrat[1] = 1.0f;
    master.maxresidrat[2] = 2.0f;
    // The master states the length before reading; it matches the three values the servant holds.
    master.ducmemudx = 3;
    mslave::kgrslo(2, numcp, master, e);
    ASSERT_EQ(e, "");
    // Both sides are read from element 15, where calculation 2 starts. The first column compared
    // is -5.25, -4.25, -3.25, and the second starts five elements later at -0.25.
    EXPECT_EQ(used(master.mstsol.data() + 15, 5, 3, 2), used(servant.mstsol.data() + 15, 5, 3, 2));
    EXPECT_EQ(master.mstsol[0], 0.0f);  // other calculations untouched
    EXPECT_EQ(master.maxresidrat[0], 6.0f);
    EXPECT_EQ(master.maxresidrat[1], 1.0f);
    EXPECT_EQ(master.maxresidrat[2], 7.0f);
    EXPECT_EQ(master.ucmemud[1].has_value(), numcp > 0);
    if (numcp > 0) {
      EXPECT_EQ(*master.ucmemud[1], *servant.ucmemud[1]);
    }
    if (numcp == 0) {
      // Without complementarities there is no "UCMX" to read.
      start();
      mslave::kgrslo(2, 1, master, e);
      stop();
      EXPECT_EQ(e, "E-HEADER NOT FOUND");
    }
  }
  // A servant with complementarities must have kept its values.
  mslave::ExchangeTables empty = sample_tables();
  as_servant(3);
  std::string e;
  start();
  // sample_tables leaves ucmemud without values, so asking for complementarity output must fail
  // instead of writing a file that lacks them.
  mslave::kgwslo(1, empty, e);
  stop();
  EXPECT_EQ(e, "E-Expect UcmemUD6 to be allocated");
}

TEST_F(ExchangeTest, OlderSlaveOutputHoldsTheResultsAlone) {
  // The flag is set before both calls, since in this test the writer and the reader must agree on
  // the older layout.
  mslave::olderslaveoutput = 1;
  as_servant(3);
  mslave::thisslavekmstsl = 3;
  mslave::ExchangeTables servant = sample_tables();
  servant.maxresidrat[0] = 9.0f;
  std::string e;
  mslave::kgwslo(0, servant, e);
  ASSERT_EQ(e, "");
  mslave::ExchangeTables master = sample_tables();
  std::fill(master.mstsol.begin(), master.mstsol.end(), 0.0f);
  mslave::kgrslo(3, 0, master, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(used(master.mstsol.data() + 30, 5, 3, 2), used(servant.mstsol.data() + 30, 5, 3, 2));
  // The servant's 9.0 is not carried by this layout, so the master's ratio stays at its starting
  // value of 0.
  EXPECT_EQ(master.maxresidrat[0], 0.0f);
  const std::int32_t u = open_unit(trim(mslave::slaveoutputfile(3)), "old", "header");
  std::vector<float> v(6);
  std::string longname;
  // The array is 3 by 2, which fills the six elements of v.
  getrmc(u, "MSTS", v, 3, 2, 3, 2, longname, e);
  EXPECT_EQ(trim(longname), "MSTSOL results from slave");
  start();
  // Asking for the ratios directly confirms that the header is absent from the file, and not
  // merely ignored by kgrslo.
  getrmc(u, "MXRR", v, 3, 1, 3, 1, longname, e);
  stop();
  EXPECT_EQ(e, "E-HEADER NOT FOUND");
}
