// The READ, WRITE and DISPLAY actions carried out from their records: header reads straight into
// the coefficient with the check of labels in the first step, records of actions that do not run
// consumed, writes with their default long names, update-mode writes, displays of variables
// only from values in memory.
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "data_test_support.h"
#include "support/release_lane.h"

#include "platform/fileio.h"
#include "platform/records.h"
#include "platform/system.h"
#include "statements/action_records.h"
#include "statements/write_values.h"
#include "tables/coefficient_tables.h"
#include "tables/model_storage.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

void set_check_choices_for_test(const std::string& c) { kgchel = c; }
void set_saved_input_unit_for_test(std::int32_t u) { rdti[0] = u, rdti[1] = 1; }

namespace {

// One action's records as the generator writes them.
struct Act {
  // The defaults describe a whole READ of SHR(COM, REG) from header "SHR" of file 1, so a test
  // sets only the fields in which its action differs. The kinds the tests run are "rd", "wr", "wm"
  // for a mapping and "ds" for a display.
  std::string kind = "rd";
  std::int32_t stmt = 1;
  // Decides whether a further record follows the action record: 's' takes the whole array and adds
  // none, 'c' adds the fixed positions, 'S' adds the subsets and their maps as well.
  char actp = 's';
  // nargs goes into the record on its own and must equal the size of sets, because the reader has
  // only that count to tell where the set numbers end. Set writes carry minus the set's number in
  // csno.
  std::int32_t csno = 1, nargs = 2;
  std::vector<std::int32_t> sets{1, 2};
  // A subscript of the file tables AFN and FLFM; -1 stands for the terminal.
  std::int32_t flno = 1, nwflno = 0;
  char form = 'h';
  std::string header = "SHR", header2 = "    ";
  // The action record holds only the length of this text. The text follows in a record of its own,
  // which write_actions puts for kinds "wr" and "wm" alone.
  std::string longname;  // "wr" only
  char cstp = 'r';
  std::string cvname = "SHR";
  bool updmod = false;
  // With 'n' a READ is passed over in pass 1 of subinterval 1, though its records are still
  // consumed.
  char prelim = 'y';
  std::string txoo = "row";
  // Subscript of the READ tables such as RDLNM. SetUp makes NUMRD 2, so 3 is already out of range.
  std::int32_t readno = 1;
  char updated = 'n';
  std::string label = "Shares";
  bool isvar = false;
  char ifexists = 'n';
  // One entry per argument: a position in the argument's set fixes it, 0 lets it run. For SHR(COM,
  // REG), {2, 0} picks mfg over both regions.
  std::vector<std::int32_t> ieint;              // ACTP "c" and "S"
  // ssets gives the set each argument really runs over, nssmap how many subset maps lead from it
  // to the declared set, and maps lists those map numbers one argument after another. {3, 2}, {1,
  // 0}, {1} means SUB through map 1 for the first argument and REG itself for the second.
  std::vector<std::int32_t> ssets, nssmap, maps;  // ACTP "S"
  std::string mapname;                          // kind "wm": the mapping record
  std::int32_t domain = 0, codomain = 0;
  // With 'p' a mapping is written as integer positions in the codomain, with 'c' as the codomain's
  // element names.
  char mapform = 'p';
};

// Builds a tiny model directly in the run's tables, with the values held in the fixture's own
// vectors. A test writes its data file if it needs one, writes the action records, calls run, then
// checks the vectors, the files or the captured lines.
class ActionTest : public DataFileTest {
 protected:
  // The order matters: the tables are sized first, then filled, and last come the callbacks that
  // lead from coefficient and variable numbers to the fixture's vectors.
  void SetUp() override {
    DataFileTest::SetUp();
    std::string e;
    using namespace dvinc5;
    // The four sizing calls share e, which is checked once after them and before the first
    // subscript is used. Their counts have to cover what follows: 3 sets, 1 subset, 7 element
    // names in all and 2 map entries.
    allst("p", 3, e);
    allss("p", 1, e);
    dvinc3::allel("p", 7, e);
    dvinc6::allssm("p", 2, e);
    ASSERT_EQ(e, "");
    NUMST = 3;
    const char* names[] = {"COM", "REG", "SUB"};
    const char* els[] = {"food", "mfg", "svcs", "north", "south", "food", "svcs"};
    for (int s = 1; s <= 3; ++s) STNM(s) = pad(names[s - 1], 12), STELST(s) = "k", STTP(s) = "n";
    STLB(1) = pad("Commodities", 80);
    SSZ(1) = 3, SSZ(2) = 2, SSZ(3) = 2;
    // ELAD is where each set's names begin in the single list STEL: COM takes 1 to 3, REG 4 and 5,
    // SUB 6 and 7. A change of a set's size moves every later start.
    ELAD(1) = 1, ELAD(2) = 4, ELAD(3) = 6;
    for (int k = 1; k <= 7; ++k) dvinc3::STEL(k) = pad(els[k - 1], 12);
    NUMSS = 1;
    // Subset 1 says that SUB (set 3) lies in COM (set 1) and that its map starts at entry 1 of
    // SSMP.
    SSLTSN(1) = 3, SSBGSN(1) = 1, SSMPST(1) = 1, SSIOS(1) = 0, SSRAVERAZ(1) = "n";
    dvinc6::DSSMP = 2;
    // The map gives the place in COM of each element of SUB: food is 1 and svcs is 3. Subset reads
    // and writes in the tests rest on the skipped place 2, mfg.
    dvinc6::SSMP(1) = 1, dvinc6::SSMP(2) = 3;
    using namespace dvinc1;
    allcs(2, e);
    allcss(4, e);
    allvc(1, e);
    allvcs(1, e);
    allrd(2, e);
    allig(4, e);
    ASSERT_EQ(e, "");
    NUMCS = 2, NUMVC = 1, NUMRD = 2, NUMIG = 4;
    CSNAM(1) = pad("SHR", 12), CSTP(1) = "r", CSLB(1) = pad("Shares", 80);
    CSNAM(2) = pad("CNT", 12), CSTP(2) = "i", CSLB(2) = pad(" ", 80);
    for (int c = 1; c <= 2; ++c) {
      // CSSTNP points at a coefficient's first argument in the shared list CSSTN. Coefficient 1
      // has entries 1 and 2, coefficient 2 has entries 3 and 4, and both pairs are COM, REG.
      CSNIND(c) = 2, CSSTNP(c) = 2 * c - 1, CSIUFM(c) = "n", CSRAVERAZ(c) = "n", CSOW(c) = 0;
      CSSTN(2 * c - 1) = 1, CSSTN(2 * c) = 2;
    }
    CSIUFM(1) = "y";
    VCNAM(1) = pad("p_X", 15), VCNIND(1) = 1, VCSTNP(1) = 1, VCSTAT(1) = "c", VCWKST(1) = 1;
    VCLB(1) = pad("Output", 80);
    VCSTN(1) = 1;
    for (int k = 1; k <= 4; ++k) IGTP(k) = "rd", DOIG(k) = "y";
    size_files(2);
    NUMFL = 2;
    AFN(1, 1) = pad("data.har", 512);
    AFN(2, 1) = pad("out.har", 512);
    FLFM(1) = "h", FLFM(2) = "h";
    // -1 occurs in none of the data the tests read, so an element that was not written stays
    // recognisable. The updated values differ from the plain ones so that a mix-up of the two
    // shows.
    shr_.assign(6, -1.0f);
    upd_ = {10, 20, 30, 40, 50, 60};
    cnt_.assign(6, 0);
    var_ = {7, 8, 9};
    // Makes a callback that describes one vector as a real array; n2 = 0 gives rank 1. The vector
    // is held by reference and its address is taken at each call, so tests may assign new values
    // between runs.
    auto real = [](std::vector<float>& v, std::int32_t n1, std::int32_t n2) {
      return [&v, n1, n2](std::int32_t, StorageDescriptor& d, std::string&) {
        d.rank = n2 > 0 ? 2 : 1;
        d.upper = {n1, n2 > 0 ? n2 : 0, 0, 0, 0, 0, 0};
        d.real = v.data();
      };
    };
    // Number 1 is the real SHR and any other number the integer CNT. The shape stays 3 x 2 even
    // when a mapping test sets CSNIND(2) to 1; the mapping then uses the first three elements of
    // cnt_.
    auto coefs = [this](std::int32_t n, StorageDescriptor& d, std::string&) {
      d.rank = 2;
      d.upper = {3, 2, 0, 0, 0, 0, 0};
      if (n == 1) d.real = shr_.data();
      else d.integer = true, d.ints = cnt_.data();
    };
    ovtables::set_model_storage(coefs, real(upd_, 3, 2), real(var_, 3, 0));
    // Fills exactly one of the two spans: "vc" gives the variable, "uc" the updated values, and
    // otherwise the number chooses between SHR and CNT. The spans view the fixture's vectors
    // without a copy. The callback captures this fixture, so each test has to install its own.
    kgdatafiles::model_arrays = [this](std::string_view k, std::int32_t n, std::span<const float>& r,
                                       std::span<const std::int32_t>& i, std::string&) {
      if (k == "vc") r = var_;
      else if (k == "uc") r = upd_;
      else if (n == 1) r = shr_;
      else i = cnt_;
    };
    kgdatafiles::model_array_out = [this](std::int32_t, std::span<float>& r, std::string&) { r = shr_; };
  }

  // The labelled data file: SHR over COM and REG with the given region names.
  void write_data(const std::vector<std::string>& regions, const std::string& regset = "REG") {
    // Creates data.har from nothing: a unit is taken, opened, written, closed and handed back,
    // since run opens the file again by itself. The element list is COM's three names followed by
    // the given regions, so the tests can put names on the file that disagree with the model's.
    std::string e;
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, "data.har", "new", "header", opened, e);
    ASSERT_EQ(opened, 1) << e;
    std::vector<std::string> setnames{pad("COM", 12), pad(regset, 12)};
    std::vector<std::string> elts{"food", "mfg", "svcs"};
    for (const auto& r : regions) elts.push_back(r);
    for (auto& s : elts) s = pad(s, 12);
    // elad gives the place in elts where each argument's names start: COM at 1, the regions at 4,
    // just after food, mfg and svcs.
    const std::vector<std::int32_t> ints{0, 0}, elad{1, 4};
    SetEltInfo info;
    info.isre = 1;
    info.ardim = true;  // the sizes past the arguments were checked: check-on-read looks further
    info.acdim = 2;
    info.coefname = "SHR";
    info.eltnames = true;
    info.setnames = setnames;
    info.letters = "kk";
    info.argints = ints;
    info.elad = elad;
    info.mmel = static_cast<std::int32_t>(elts.size());
    info.eltlist = elts;
    const std::vector<float> v{1, 2, 3, 4, 5, 6};
    const Sizes7 s{3, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
    put7re(u, "SHR ", v, s, ones, s, info, "Shares on file", 0, 0, e);
    ASSERT_EQ(e, "");
    clnwhf(u, "keep", e);
    ovunit("end", u, e);
    ASSERT_EQ(e, "");
  }

  // The Auxiliary Statement file holding the actions, opened at its start. A file cut short
  // ends after its first `records` records, the last of them cut to `bytes` bytes when given.
  void write_actions(const std::vector<Act>& acts, std::size_t records = SIZE_MAX,
                     std::size_t bytes = SIZE_MAX) {
    // Takes a new unit into axs_ on each call, so a test that calls this in a loop closes and
    // returns the old unit first. The records are left unread; run works through them from the
    // start.
    std::string e, iomsg;
    std::size_t written = 0;
    ovunit("new", axs_, e);
    platform::OpenRequest rq;
    rq.name = "acts.axs";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    ASSERT_EQ(platform::unit_open(axs_, rq, iomsg), 0) << iomsg;
    // Counts the records over all the actions, not per action. With records = 2 and bytes = 60,
    // the kind record goes out whole, the action record is cut to 60 bytes and a third record is
    // dropped. The writer is cleared before the count is tested, so a dropped record leaves
    // nothing behind for the next one.
    auto put = [&](platform::RecordWriter& w) {
      std::vector<std::uint8_t> b = w.bytes();
      w.clear();
      if (++written > records) return;
      if (written == records && bytes < b.size()) b.resize(bytes);
      ASSERT_EQ(platform::unit_write_record(axs_, b, iomsg), 0);
    };
    for (const Act& a : acts) {
      platform::RecordWriter w;
      w.put_text("TAG ", 4);
      w.put_text(a.kind, 2);
      w.put_i32(a.stmt);
      put(w);
      // Only a mapping has this record, and it stands between the kind record and the action
      // record.
      if (a.kind == "wm") {
        w.put_text("TAG ", 4);
        w.put_text(std::string(1, a.mapform), 1);
        w.put_i32(99);
        w.put_text(a.mapname, 12);
        w.put_i32(a.domain);
        w.put_i32(a.codomain);
        put(w);
      }
      w.put_text("TAG ", 4);
      w.put_text(std::string(1, a.actp), 1);
      w.put_i32(a.csno);
      w.put_i32(a.nargs);
      // As many numbers as sets holds, whatever nargs says; every later field shifts if the two
      // disagree.
      for (auto s : a.sets) w.put_i32(s);
      w.put_i32(a.flno);
      w.put_i32(a.nwflno);
      w.put_text(std::string(1, a.form), 1);
      w.put_text(a.header, 4);
      w.put_text(a.header2, 4);
      w.put_i32(static_cast<std::int32_t>(a.longname.size()));
      w.put_text(std::string(1, a.cstp), 1);
      w.put_i32(0);
      w.put_text(a.cvname, 15);
      w.put_i32(a.updmod ? 1 : 0);
      w.put_text(std::string(1, a.prelim), 1);
      w.put_text(a.txoo, 3);
      w.put_text(",", 1);
      w.put_i32(a.readno);
      w.put_text(std::string(1, a.updated), 1);
      w.put_text(a.label, 80);
      w.put_text(" ", 1);
      w.put_i32(a.isvar ? 1 : 0);
      w.put_text(std::string(1, a.ifexists), 1);
      put(w);
      // Put even when longname is empty, in which case it holds the tag alone. The default long
      // name is thus asked for by a length of 0, not by a missing record.
      if (a.kind == "wr" || a.kind == "wm") {
        w.put_text("TAG ", 4);
        w.put_text(a.longname, a.longname.size());
        put(w);
      }
      if (a.actp == 'c') {
        w.put_text("TAG ", 4);
        for (auto i : a.ieint) w.put_i32(i);
        w.put_i32(0);
        put(w);
      } else if (a.actp == 'S') {
        // For SUB x REG the integers are 0 0, 3 2, 1 0, then the map count 1, the map 1 and a
        // closing 0. The count is the size of maps, not the sum of nssmap, which lets a test make
        // the two disagree.
        w.put_text("TAG ", 4);
        for (auto i : a.ieint) w.put_i32(i);
        for (auto i : a.ssets) w.put_i32(i);
        for (auto i : a.nssmap) w.put_i32(i);
        w.put_i32(static_cast<std::int32_t>(a.maps.size()));
        for (auto i : a.maps) w.put_i32(i);
        w.put_i32(0);
        put(w);
      }
    }
    // Rewound here and not in run, so that successive calls of run go on from one action to the
    // next.
    ASSERT_EQ(platform::unit_rewind(axs_, iomsg), 0);
  }

  // Carries out the next count actions from where the unit axs_ stands. With several actions in
  // the file a test can change values between calls or capture the lines of one action alone. The
  // numbers of the open files stay in lfnord_ and lfnowr_ from one call to the next, so a test
  // that closes such a file and goes on to another sets them back to 0.
  void run(std::int32_t count, bool firststep, std::string& e, std::int32_t ksint = 1,
           std::int32_t pass = 1, bool laterstep = false) {
    bool iswr = false;
    std::int32_t wrst = 0, page = 1, used = 0;
    kgscrs("kg", count, firststep, 0, true, laterstep, axs_, kgun1_rdun(), kgun1_wrun(), dsp_, 0,
           lfnord_, lfnowr_, lffowr_, 2, 1, 1, 80, 60, 3, 0, 0, pass, 4, ksint, 1, 2, 0, true,
           "row", false, false, false, false, page, used, 0, false, iswr, wrst, e);
    iswr_ = iswr;
  }

  // Stored with the first argument running fastest: element (i, j) of SHR is at place (j - 1) * 3
  // + i. So (mfg, south) is place 5, and the fixed row mfg is places 2 and 5.
  std::vector<float> shr_, upd_, var_;
  std::vector<std::int32_t> cnt_;
  // lfnord_ and lfnowr_ hold the number of the file now open for READs and for WRITEs, 0 for none.
  // Tests use a 0 after a run as proof that no file was opened.
  std::int32_t axs_ = 0, dsp_ = 0, lfnord_ = 0, lfnowr_ = 0;
  std::string lffowr_ = " ";
  bool iswr_ = false;
};

const std::vector<std::string> kRegions{"north", "south"};

TEST_F(ActionTest, HeaderReadFillsCoefficientAndKeepsItsLongName) {
  write_data(kRegions);
  keep({"data.har"});
  write_actions({Act{}});
  std::string e;
  run(1, true, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shr_, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(dvinc1::RDLNM(1), pad("Shares on file", 70));
  EXPECT_EQ(lfnord_, 1);
  expect_kept();
}

// SHR on the file with a middle argument of size 1 (sizes 3, 1, 2) read into the model's
// SHR(COM, REG): the size-1 argument is left out of the comparison, so the stored sets match
// under every choice of the sets check.
TEST_F(ActionTest, CheckOnReadLeavesOutAFileArgumentOfSizeOne) {
  // The middle argument has the letter 'u' and the start 0, and no name of its own in the element
  // list. The regions therefore still start at place 4.
  auto write_three = [&]() {
    std::string e;
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, "data.har", "new", "header", opened, e);
    ASSERT_EQ(opened, 1) << e;
    std::vector<std::string> setnames{pad("COM", 12), pad("SUB", 12), pad("REG", 12)};
    std::vector<std::string> elts{"food", "mfg", "svcs", "north", "south"};
    for (auto& n : elts) n = pad(n, 12);
    const std::vector<std::int32_t> ints{0, 0, 0}, elad{1, 0, 4};
    SetEltInfo info;
    info.isre = 1;
    info.ardim = true;
    info.acdim = 3;
    info.coefname = "SHR";
    info.eltnames = true;
    info.setnames = setnames;
    info.letters = "kuk";
    info.argints = ints;
    info.elad = elad;
    info.mmel = static_cast<std::int32_t>(elts.size());
    info.eltlist = elts;
    const std::vector<float> v{1, 2, 3, 4, 5, 6};
    const Sizes7 sz{3, 1, 2, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
    put7re(u, "SHR ", v, sz, ones, sz, info, "Shares on file", 0, 0, e);
    ASSERT_EQ(e, "");
    clnwhf(u, "keep", e);
    ovunit("end", u, e);
    ASSERT_EQ(e, "");
  };
  for (const std::string choices : {"wfnn", "ffnn"}) {
    SCOPED_TRACE(choices);
    set_check_choices_for_test(choices);
    write_three();
    write_actions({Act{}});
    shr_.assign(6, -1.0f);
    std::string e;
    lfnord_ = 0;
    start();
    run(1, true, e);
    const auto lines = stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(shr_, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    for (const auto& l : lines) EXPECT_EQ(l.find("mismatch"), std::string::npos) << l;
    // Both files are released before the next round: write_actions takes a fresh unit into axs_,
    // and data.har is created anew. The errors go to ce so that e keeps the result of the run.
    std::string ce;
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
    if (lfnord_ != 0) clseq(kgun1_rdun(), "keep", ce);
  }
}

TEST_F(ActionTest, CheckOnReadOnlyInTheFirstStepOfSubintervalOne) {
  struct Case {
    std::string choices, regset;
    std::vector<std::string> regions;
    std::int32_t ksint;
    bool firststep;
    std::string want, line;
  };
  // The first case sets the pattern and the next three each change one thing: the subinterval, the
  // step or the choices. The same file with the strange set name then passes, so the check itself,
  // not the data, causes the failure.
  const std::vector<Case> cases = {
      {"fynn", "RGN", kRegions, 1, true, "E:Check-on-read fatal error",
       "  %% Unexpected set \"RGN\" on the file."},
      {"fynn", "RGN", kRegions, 2, true, "", ""},
      {"fynn", "RGN", kRegions, 1, false, "", ""},
      {"nnnn", "RGN", kRegions, 1, true, "", ""},
      // The default choices as the Command file hands them on ("wynn" with "y" made "f"): other
      // element names of the read set are fatal.
      {"wfnn", "REG", {"east", "west"}, 1, true, "E:Check-on-read fatal error", ""},
  };
  for (const Case& c : cases) {
    set_check_choices_for_test(c.choices);
    write_data(c.regions, c.regset);
    write_actions({Act{}});
    std::string e;
    lfnord_ = 0;
    start();
    // Pass 2 so that the READ runs also when it is not the first step.
    run(1, c.firststep, e, c.ksint, 2);
    const auto lines = stop();
    EXPECT_EQ(e, c.want) << c.choices << c.ksint;
    // An empty line means that no particular message is asked for; it does not demand a silent
    // run.
    if (!c.line.empty()) {
      EXPECT_TRUE(has_line(lines, c.line)) << c.choices << c.ksint;
    }
    std::string ce;
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
    if (lfnord_ != 0) clseq(kgun1_rdun(), "keep", ce);
  }
}

TEST_F(ActionTest, ActionsThatDoNotRunConsumeTheirRecords) {
  write_ha("data.har", {{"SHR ", {7, 8}}});
  // Pass 1 of subinterval 1 reads only READs of the preliminary pass: the first is skipped, its
  // subset record consumed; the second reads the part SUB x south.
  Act skipped;
  skipped.prelim = 'n';
  skipped.actp = 'S';
  skipped.ieint = {0, 0};
  skipped.ssets = {3, 2};
  skipped.nssmap = {1, 0};
  skipped.maps = {1};
  Act part = skipped;
  part.prelim = 'y';
  part.ieint = {0, 2};
  part.readno = 2;
  Act later;  // never reached: the count is 2
  later.header = "NONE";
  write_actions({skipped, part, later});
  std::string e;
  // The count of 2 includes the skipped READ. If its subset record were left unread, the second
  // action would start in the wrong place. South is the second region, so food and svcs land in
  // places 4 and 6, and the other places keep -1.
  run(2, true, e, 1, 1);
  ASSERT_EQ(e, "");
  // The header holds the part: (food, south) and (svcs, south).
  EXPECT_EQ(shr_, (std::vector<float>{-1, -1, -1, 7, -1, 8}));
  EXPECT_EQ(dvinc1::RDLNM(2), pad("values of SHR ", 70));
}

// The long name of a header read back from a file.
std::string long_name_on(const std::string& file, const std::string& header, std::vector<float>& v,
                         const Sizes7& d = {3, 2, 1, 1, 1, 1, 1}) {
  // Returns the error text in place of the long name when the read fails, so the caller's
  // comparison fails and shows the reason. v is sized from the first two sizes alone, which suits
  // arrays of at most two dimensions.
  std::string e, ln(70, ' ');
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, file, "old", "header", opened, e);
  v.assign(static_cast<std::size_t>(d[0] * d[1]), 0.0f);
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  SetEltBlock blk;
  std::vector<float> work(1);
  fgr7ce(u, header, v, d, ones, d, 0, ln, 0, blk, 1, work, 1, e);
  std::string ce;
  clseq(u, "keep", ce);
  ovunit("end", u, ce);
  return e.empty() ? ln : e;
}

TEST_F(ActionTest, HeaderWritesTakeTheirDefaultLongNames) {
  struct Case {
    const char* what;
    std::string longname, label;
    std::int32_t earlier_read;  // statement 1 a READ of SHR over COM x REG with this long name
    std::string want;
  };
  const std::vector<Case> cases = {
      {"own long name", "Given name", "Shares", 0, "Given name"},
      {"blank marker", " % Blank long name %", "Shares", 0, ""},
      {"earlier READ's long name", "", "Shares", 1, "Read long name"},
      {"whole write takes the label", "", "Shares", 0, "Shares"},
      {"no label: name and arguments", "", " ", 0, "SHR(COM:REG)"},
      {"part: name, arguments and label", "", "Shares", 0, "SHR(\"mfg\":REG) Shares"},
  };
  for (const Case& c : cases) {
    using namespace dvinc1;
    CSLB(1) = pad(c.label, 80);
    // Sets up or removes the earlier READ by its file number alone; its other entries stay the
    // same in every case. The WRITE is statement 2, so that READ of statement 1 comes before it.
    RDFLN(1) = c.earlier_read ? 1 : 0, RDINIT(1) = "y", RDCSN(1) = 1;
    RDARG(1, 1) = 1, RDARG(1, 2) = 2;
    RDLNM(1) = pad("Read long name", 70);
    shr_ = {1, 2, 3, 4, 5, 6};
    Act w;
    w.kind = "wr";
    w.stmt = 2;
    w.flno = 2;
    w.header = "OUT";
    w.longname = c.longname;
    w.label = c.label;
    // The case whose name starts with "part" fixes COM at mfg and lets REG run. The file then
    // holds a 1 x 2 array with places 2 and 5 of SHR, the values 2 and 5.
    if (std::string(c.what).rfind("part", 0) == 0) {
      w.actp = 'c';
      w.ieint = {2, 0};
    }
    write_actions({w});
    // The output file has to exist with some header before the run, as the WRITE adds its array to
    // it. It is removed at the end of the round so that no header is left over from the case
    // before.
    write_ha("out.har", {{"XXXX", {0}}});
    std::string e;
    lfnowr_ = 0;
    run(1, true, e);
    ASSERT_EQ(e, "") << c.what;
    EXPECT_TRUE(iswr_);
    std::string ce;
    clseq(kgun1_wrun(), "keep", ce);
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
    std::vector<float> v;
    if (w.actp == 's') {
      EXPECT_EQ(long_name_on("out.har", "OUT ", v), pad(c.want, 70)) << c.what;
      EXPECT_EQ(v, shr_) << c.what;
    } else {
      EXPECT_EQ(long_name_on("out.har", "OUT ", v, {1, 2, 1, 1, 1, 1, 1}), pad(c.want, 70)) << c.what;
      EXPECT_EQ(v, (std::vector<float>{2, 5}));
    }
    std::filesystem::remove("out.har");
  }
}

// With the statements echoed and the header-array echo on, a WRITE to a header-array file reports
// the array it wrote; without the statements' echo it reports nothing.
TEST_F(ActionTest, EchoedHeaderWriteReportsTheArray) {
  ORVANTA_NEWER_RELEASE_ONLY("the report line of the newer release");
  ovrun::OVRCON[12] = 'y';
  shr_ = {1, 2, 3, 4, 5, 6};
  Act w;
  w.kind = "wr";
  w.stmt = 2;
  w.flno = 2;
  w.header = "OUT";
  w.longname = "Given name";
  // The header-array echo stays on in both rounds and only ECHO1 changes, so the empty list of
  // lines in the second round is due to ECHO1.
  for (const std::int32_t echo : {1, 0}) {
    write_actions({w});
    write_ha("out.har", {{"XXXX", {0}}});
    dvinc1::ECHO1 = echo;
    lfnowr_ = 0;
    std::string e;
    start();
    run(1, true, e);
    const auto lines = stop();
    ASSERT_EQ(e, "");
    if (echo != 0)
      EXPECT_EQ(lines, (std::vector<std::string>{" Writing 'SHR'",
                                                 R"( (Written real array, size 3x2, header "OUT".))"}));
    else
      EXPECT_EQ(lines, std::vector<std::string>{});
    std::string ce;
    clseq(kgun1_wrun(), "keep", ce);
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
    std::filesystem::remove("out.har");
  }
}

TEST_F(ActionTest, WritesToFilesOnlyInTheirStep) {
  // Not the first step: the file write is left out and out.har is not even opened.
  Act w;
  w.kind = "wr";
  w.flno = 2;
  w.header = "OUT";
  write_actions({w});
  std::string e;
  run(1, false, e, 1, 2);
  ASSERT_EQ(e, "");
  EXPECT_EQ(lfnowr_, 0);
  // Together with the 0 in lfnowr_ this shows that the file was neither opened nor created; the
  // test does not make it beforehand.
  EXPECT_FALSE(std::filesystem::exists("out.har"));
}

TEST_F(ActionTest, UpdateModeWritesUpdatedValuesUnderTheReadsLongName) {
  using namespace dvinc1;
  RDLNM(1) = pad("Shares read", 70);
  size_files(3);
  dvinc5::AFN(1, 1) = pad("data.har", 512);
  dvinc5::AFN(3, 1) = pad("upd.har", 512);
  write_ha("upd.har", {{"XXXX", {0}}});
  dvinc5::FLFM(3) = "h";
  shr_ = {1, 2, 3, 4, 5, 6};
  Act w;
  w.kind = "wr";
  w.updmod = true;
  w.form = 't';
  w.flno = 3;
  w.nwflno = 3;
  w.header = "SHR";
  w.updated = 'y';
  w.longname = "ignored";
  // The second action differs only in its READ number, and NUMRD is 2. It is reached by the second
  // call of run, after the first has succeeded.
  Act bad = w;
  bad.readno = 3;  // beyond the read tables
  write_actions({w, bad});
  std::string e;
  // Turns on the trace lines that are looked for below; without it the captured output would lack
  // them.
  kgdebg::DEBG(204) = 1;
  start();
  run(1, true, e);
  const auto trace = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_line(trace, R"x( KGSCRS. UPDMOD. ACTP="s")x"));
  EXPECT_TRUE(has_line(trace, R"x( KGSCRS. UPDMOD. CVNAME="SHR", HEADER="SHR", FLNO=3)x"));
  run(1, true, e);
  EXPECT_EQ(e, "E-READNO out of range");
  std::string ce;
  clseq(kgun1_wrun(), "keep", ce);
  std::vector<float> v;
  EXPECT_EQ(long_name_on("upd.har", "SHR ", v), pad("Shares read", 70));
  // The file holds 10 to 60 and not the 1 to 6 of SHR. Together with the long name from RDLNM this
  // shows that neither the coefficient's own values nor the action's text "ignored" was used.
  EXPECT_EQ(v, upd_);
}

TEST_F(ActionTest, LaterStepReadTakesUpdatedValuesWithoutTheFile) {
  Act r;
  r.updated = 'y';
  write_actions({r});
  std::string e;
  // Subinterval 2 and not the first step. No data.har is written in this test, so the READ can
  // only succeed by taking the values from memory.
  run(1, false, e, 2, 1);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shr_, upd_);
  EXPECT_EQ(lfnord_, 0);
}

TEST_F(ActionTest, MissingOptionalHeaderLeavesTheCoefficient) {
  write_ha("data.har", {{"OTHR", {1, 2}}});
  Act r;
  r.ifexists = 'y';
  write_actions({r});
  dvinc1::ECHO1 = 1;
  std::string e;
  start();
  run(1, true, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_line(lines, R"(   [Header "SHR" does not exist so nothing read.])"));
  EXPECT_EQ(shr_, std::vector<float>(6, -1.0f));
}

TEST_F(ActionTest, DisplayOfAVariableOnlyFromValuesInMemory) {
  dsp_ = open_text_unit("run.dsp", 132);
  Act d;
  d.kind = "ds";
  d.csno = -1;
  d.nargs = 1;
  d.sets = {1};
  d.cvname = "p_X";
  d.label = "Output";
  Act omitted = d;
  write_actions({d, omitted});
  std::string e;
  run(1, true, e);
  ASSERT_EQ(e, "");
  // The status changes from "c" to "o" between two identical displays, so only the status can
  // explain why the second one prints a message in place of values.
  dvinc1::VCSTAT(1) = "o";
  start();
  run(1, true, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_line(lines, R"(  [Values of variable "p_X" are not in memory, so they are not shown.])"));
  close_unit(dsp_);
  const std::string text = read_bytes("run.dsp");
  EXPECT_NE(text.find("7.000"), std::string::npos) << text;
  EXPECT_NE(text.find("9.000"), std::string::npos) << text;
  // One display only: the omitted variable printed nothing.
  EXPECT_EQ(text.find("p_X", text.find("9.000")), std::string::npos) << text;
}

TEST_F(ActionTest, TextWriteReadBackAndPartialTextRead) {
  using namespace dvinc5;
  AFN(2, 1) = pad("out.txt", 512);
  FLFM(2) = "t";
  AFN(1, 1) = pad("part.txt", 512);
  FLFM(1) = "t";
  write_text("out.txt", "");
  write_text("part.txt", "1 2 real row_order;\n9 10\n");
  keep({"part.txt"});
  shr_ = {1, 2, 3, 4, 5, 6};
  Act w;
  w.kind = "wr";
  w.form = 't';
  w.flno = 2;
  Act r = w;
  r.kind = "rd";
  Act part;
  part.form = 't';
  part.actp = 'c';
  part.ieint = {2, 0};  // mfg, over REG
  part.readno = 2;
  // The three actions are run one at a time, because the file in use has to be closed in between:
  // out.txt after it is written and again after it is read, before part.txt is opened.
  write_actions({w, r, part});
  std::string e;
  run(1, true, e);
  ASSERT_EQ(e, "");
  std::string ce;
  clseq(kgun1_wrun(), "keep", ce);
  const std::string text = read_bytes("out.txt");
  EXPECT_NE(text.find("3 2  real row_order;"), std::string::npos) << text;
  // Cleared so that the values compared below must have come back from the file.
  shr_.assign(6, 0.0f);
  run(1, true, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shr_, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(dvinc1::RDTXOR(1), "r");
  clseq(kgun1_rdun(), "keep", ce);
  // Marks that no READ file is open any more, so the next action opens part.txt. Its 9 and 10 go
  // to mfg, places 2 and 5, and leave the other four values as they were.
  lfnord_ = 0;
  run(1, true, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shr_, (std::vector<float>{1, 9, 3, 4, 10, 6}));
  expect_kept();
}

TEST_F(ActionTest, TerminalReadReplayedFromTheSavedInput) {
  // The saved input of READ 1 as the preliminary pass leaves it.
  std::string e;
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "saved.rdt", "new", "header", opened, e);
  ASSERT_EQ(opened, 1) << e;
  const std::vector<float> typed{11, 12, 13, 14, 15, 16};
  const Sizes7 d{3, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  // The header is the READ's number in four digits, so READ 1 finds its values under "0001". The
  // long name stored here is the one expected in RDLNM after the replay.
  put7r(u, "0001", typed, d, ones, d, pad("Read number 0001 from terminal", 70), 0, 0, e);
  ASSERT_EQ(e, "");
  set_saved_input_unit_for_test(u);
  // Selects the replay of saved input; the test below sets kgprei(2) instead, which saves what is
  // typed.
  kgprei(3) = 1;
  Act r;
  r.form = 't';
  r.flno = -1;
  write_actions({r});
  run(1, true, e, 1, 1);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shr_, typed);
  EXPECT_EQ(dvinc1::RDLNM(1), pad("Read number 0001 from terminal", 70));
}

TEST_F(ActionTest, TerminalReadInThePreliminaryPassIsSaved) {
  std::string e;
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "saved.rdt", "new", "header", opened, e);
  ASSERT_EQ(opened, 1) << e;
  set_saved_input_unit_for_test(u);
  kgprei(2) = 1;
  ovscmf(0, e);
  // The "r" answers for row order. Each line is then one commodity over the two regions, so 1 4, 2
  // 5, 3 6 is stored as 1 to 6 with COM running fastest.
  platform::console_set_input("r\n1 4\n2 5\n3 6\n");
  Act r;
  r.form = 't';
  r.flno = -1;
  write_actions({r});
  start();
  run(1, true, e, 1, 1);
  const auto lines = stop();
  ASSERT_EQ(e, "") << testing::PrintToString(lines);
  EXPECT_EQ(shr_, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  clnwhf(u, "keep", e);
  ovunit("end", u, e);
  std::vector<float> saved;
  EXPECT_EQ(long_name_on("saved.rdt", "0001", saved), pad("Read number 0001 from terminal", 70));
  EXPECT_EQ(saved, shr_);
}

TEST_F(ActionTest, IntegerTextWriteReadBack) {
  using namespace dvinc5;
  AFN(2, 1) = pad("cnt.txt", 512);
  FLFM(2) = "t";
  write_text("cnt.txt", "");
  cnt_ = {1, 2, 3, 4, 5, 6};
  Act w;
  w.kind = "wr";
  w.form = 't';
  w.flno = 2;
  w.csno = 2;
  w.cstp = 'i';
  w.cvname = "CNT";
  Act r = w;
  r.kind = "rd";
  write_actions({w, r});
  std::string e;
  run(1, true, e);
  ASSERT_EQ(e, "");
  std::string ce;
  clseq(kgun1_wrun(), "keep", ce);
  const std::string text = read_bytes("cnt.txt");
  EXPECT_NE(text.find("3 2  integer row_order;"), std::string::npos) << text;
  cnt_.assign(6, 0);
  run(1, true, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(cnt_, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ActionTest, MappingWriteNamesItsSets) {
  // CNT holds the mapping M from COM (3 elements) to REG (2).
  dvinc1::CSNIND(2) = 1;
  // The values are positions in REG: food goes to south (2), mfg to north (1) and svcs to south
  // (2). The last three elements lie outside the one-argument mapping.
  cnt_ = {2, 1, 2, 0, 0, 0};
  Act w;
  w.kind = "wm";
  w.mapname = "M";
  w.domain = 1;
  w.codomain = 2;
  w.csno = 2;
  w.nargs = 1;
  w.sets = {1};
  w.cstp = 'i';
  w.cvname = "M";
  w.flno = 2;
  w.header = "MAPM";
  write_actions({w});
  write_ha("out.har", {{"XXXX", {0}}});
  std::string e;
  run(1, true, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(iswr_);
  std::string ce;
  clseq(kgun1_wrun(), "keep", ce);
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "out.har", "old", "header", opened, e);
  std::vector<std::int32_t> got(3, 0);
  std::string ln(70, ' ');
  getisc(u, "MAPM", got, 3, 1, 1, 1, 3, 1, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(got, (std::vector<std::int32_t>{2, 1, 2}));
  EXPECT_EQ(ln, pad("Mapping M from COM(3) to REG(2)", 70));
}

TEST_F(ActionTest, DamagedRecordsAreInternalErrors) {
  Act bad_kind;
  bad_kind.kind = "xx";
  Act too_many;
  too_many.actp = 'S';
  too_many.ieint = {0, 0};
  too_many.ssets = {3, 2};
  // 61 maps for a single argument, which is past the limit that the expected message names. The
  // count of maps agrees with it, so the limit is the only thing wrong.
  too_many.nssmap = {61, 0};
  too_many.maps.assign(61, 1);
  Act fixed_and_mapped = too_many;
  // The first argument is fixed at position 1 and also given a subset map, two settings that
  // exclude each other.
  fixed_and_mapped.ieint = {1, 0};
  fixed_and_mapped.nssmap = {1, 0};
  fixed_and_mapped.maps = {1};
  Act outside;
  outside.sets = {1, 9};
  Act miscounted = fixed_and_mapped;
  miscounted.ieint = {0, 0};
  // The first argument now claims two maps while the list holds one, so the count written into the
  // record disagrees with the sum of nssmap.
  miscounted.nssmap = {2, 0};
  struct Case {
    Act act;
    std::string want;
    std::vector<std::string> trace;
  };
  const std::string kgscrs = "   (ERROR RETURN FROM ROUTINE: KGSCRS)";
  const std::vector<Case> cases = {
      {bad_kind, "E-Unexpected IGTYPE:xx", {kgscrs}},
      {too_many, "E-MXMPSK too small", {kgscrs}},
      {fixed_and_mapped, "E-IEINT,NSSMAP error", {kgscrs}},
      // A set number beyond the tables is refused as the record is read.
      {outside, "E-Unexpected argument set in action record", {kgscrs}},
      {miscounted, "E--TYPE: 1  POSITION: 123", {"   (ERROR RETURN FROM ROUTINE: TSTEQI)", kgscrs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    write_actions({c.act});
    std::string e;
    // Cleared in every round, since a 1 left by the case before would make the check below pass by
    // itself.
    ovbas1::ovinternalerroroccurred = 0;
    start();
    run(1, true, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.want);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
    // Each routine line is followed by the message; the action routine's is the last line but one.
    std::vector<std::string> trace;
    for (const auto& l : lines)
      if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) trace.push_back(l);
    EXPECT_EQ(trace, c.trace);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"  ", kgscrs, "   (" + c.want + ")"}));
    EXPECT_EQ(shr_, std::vector<float>(6, -1.0f));
    std::string ce;
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
  }
}

// An action's records cut short: the end of the file or the short record is reported for the
// unit of the Auxiliary Statement file, and the traceback starts at the action routine itself.
TEST_F(ActionTest, RecordsCutShortEndUnderTheActionRoutine) {
  Act wr;
  wr.kind = "wr";
  wr.flno = 2;
  wr.header = "OUT";
  wr.longname = "Shares written";
  Act sub;
  sub.actp = 'S';
  sub.ieint = {0, 0};
  sub.ssets = {3, 2};
  sub.nssmap = {1, 0};
  sub.maps = {1};
  struct Case {
    const char* what;
    Act act;
    std::size_t records, bytes;
    bool eof;
  };
  // The byte counts follow from the layout of the records. After 47 bytes of tag and fields comes
  // the 15-character cvname, so 60 ends inside it. 8 bytes hold the tag, actp and three of the
  // four bytes of csno. 28 bytes of the subset record hold the tag and six integers, which are
  // ieint, ssets and nssmap, so the map count is the first thing lacking.
  const Case cases[] = {
      {"no records at all", Act{}, 0, SIZE_MAX, true},
      {"the file ends after the kind record", Act{}, 1, SIZE_MAX, true},
      {"the action record ends inside its fields", Act{}, 2, 60, false},
      {"the action record ends before its argument count", Act{}, 2, 8, false},
      {"the long-name record of a WRITE is missing", wr, 2, SIZE_MAX, true},
      {"the subset record ends inside its map list", sub, 3, 28, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_actions({c.act}, c.records, c.bytes);
    // Unit number and file name are noted while the unit is still open, as both appear in the
    // expected report.
    const std::string unit = std::to_string(axs_);
    const std::string file = trim(platform::unit_name(axs_));
    std::string e;
    start();
    run(1, true, e);
    const auto lines = stop();
    const std::vector<std::string> want =
        c.eof ? std::vector<std::string>{"  ", "   **STOP since end of file reached during",
                                         "     a read statement from unit number " + unit + ".",
                                         "  File is: " + file, "  ", "  ",
                                         "   (ERROR RETURN FROM ROUTINE: KGSCRS)",
                                         "   (E--END OF FILE DURING READ)"}
              : std::vector<std::string>{"  ", "   **STOP since error during read from unit number " + unit + ".",
                                         "      (IOSTAT value is 5016.)", "  File is: " + file, "  ", "  ",
                                         " %% The following is the error message from the compiler's run-time:",
                                         " Attempted to read more data than exists in a record", "  ", "  ",
                                         "   (ERROR RETURN FROM ROUTINE: KGSCRS)", "   (E-Read error)"};
    EXPECT_EQ(lines, want);
    EXPECT_EQ(e, c.eof ? "E--END OF FILE DURING READ" : "E-Read error");
    EXPECT_EQ(shr_, std::vector<float>(6, -1.0f));
    std::string ce;
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
  }
}

TEST_F(ActionTest, CountOfNoneReadsNothing) {
  write_data(kRegions);
  write_actions({Act{}});
  std::string e;
  // A count of 0 must leave the records untouched; the second call then finds the READ still at
  // the start of the file.
  run(0, true, e);
  ASSERT_EQ(e, "");
  run(1, true, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shr_, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ActionTest, TerminalWriteOfAVariablePrintsItsCurrentValues) {
  Act w;
  w.kind = "wr";
  w.form = 't';
  w.flno = -1;
  w.csno = 1;
  w.isvar = true;
  w.nargs = 1;
  w.sets = {1};
  w.cvname = "p_X";
  write_actions({w, w});
  std::string e;
  start();
  // The same step and pass in which a WRITE to a file is left out. A WRITE to the terminal does
  // run here.
  run(1, false, e, 1, 2);
  var_ = {4, 5, 6};
  run(1, false, e, 1, 2);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  // Both writes ran outside the first step, each with the values it found.
  EXPECT_TRUE(has_line(lines, "  7.0000000       8.0000000       9.0000000"));
  EXPECT_TRUE(has_line(lines, "  4.0000000       5.0000000       6.0000000"));
  EXPECT_TRUE(has_line(lines, "  ! Values of p_X(COM) - an array of size 3"));
}

TEST_F(ActionTest, MappingOfNamesWrittenAsCodomainElements) {
  dvinc1::CSNIND(2) = 1;
  cnt_ = {2, 1, 2, 0, 0, 0};
  Act w;
  w.kind = "wm";
  w.mapform = 'c';
  w.mapname = "M";
  w.domain = 1;
  w.codomain = 2;
  w.csno = 2;
  w.nargs = 1;
  w.sets = {1};
  w.cstp = 'i';
  w.cvname = "M";
  w.flno = 2;
  w.header = "MAPM";
  Act t = w;
  t.flno = -1;
  t.form = 't';
  // Over the subset SUB (food, svcs) the names are written without comments.
  Act part = t;
  part.actp = 'S';
  part.ieint = {0};
  part.ssets = {3};
  part.nssmap = {1};
  part.maps = {1};
  // Each action gets its own call of run, the first for the file and the other two for the
  // terminal, so that the captured lines can be told apart.
  write_actions({w, t, part});
  write_ha("out.har", {{"XXXX", {0}}});
  std::string e;
  run(1, true, e);
  ASSERT_EQ(e, "");
  start();
  run(1, true, e);
  const auto whole = stop();
  ASSERT_EQ(e, "");
  // The whole mapping goes to the terminal as a text array with a comment on every value.
  const std::vector<std::string> want{"  3 strings length 12 longname",
                                      R"x(  "Mapping M from COM(3) to REG(2)" ;)x",
                                      " south          ! food maps to south",
                                      " north          ! mfg maps to north",
                                      " south          ! svcs maps to south"};
  for (const auto& l : want) EXPECT_TRUE(has_line(whole, l)) << l;
  start();
  run(1, true, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has_line(lines, " 2 strings length 12 ;"));
  EXPECT_TRUE(has_line(lines, " south"));
  // food and svcs both map to south, and only the omitted mfg maps to north. A "north" line would
  // mean that the subset had been ignored.
  EXPECT_FALSE(has_line(lines, " north"));
  std::string ce;
  clseq(kgun1_wrun(), "keep", ce);
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "out.har", "old", "header", opened, e);
  std::vector<std::string> got(3, std::string(12, ' '));
  std::int32_t n = 0;
  std::string ln(70, ' ');
  std::int32_t len = 0;
  getcvn(u, "MAPM", StrArrayOut{got, 12}, 3, 1, n, len, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(got, (std::vector<std::string>{pad("south", 12), pad("north", 12), pad("south", 12)}));
  EXPECT_EQ(ln, pad("Mapping M from COM(3) to REG(2)", 70));
}

TEST_F(ActionTest, IntegerReadOverASubsetTakesAHeaderOfThePartsSizes) {
  struct Case {
    std::int32_t rows, cols;
    std::string want;
    std::vector<std::int32_t> after;
  };
  // The 2 x 2 header holds 1 to 4, which go to food and svcs in each region, places 1, 3, 4 and 6,
  // while mfg keeps its 9 at places 2 and 5. A header of the full size 3 x 2 is refused and
  // changes no element.
  const std::vector<Case> cases = {
      {2, 2, "", {1, 9, 2, 3, 9, 4}},
      {3, 2, "E-Size mismatch", {9, 9, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    cnt_.assign(6, 9);
    std::string e;
    std::int32_t u = 0, opened = 0;
    ovunit("new", u, e);
    opflpn(u, "data.har", "new", "header", opened, e);
    std::vector<std::int32_t> vals(static_cast<std::size_t>(c.rows * c.cols));
    for (std::size_t k = 0; k < vals.size(); ++k) vals[k] = static_cast<std::int32_t>(k + 1);
    putim(u, "CNT ", vals, c.rows, c.cols, c.rows, c.cols, "counts", e);
    clnwhf(u, "keep", e);
    ovunit("end", u, e);
    ASSERT_EQ(e, "");
    Act r;
    r.csno = 2;
    r.cstp = 'i';
    r.cvname = "CNT";
    r.header = "CNT";
    r.actp = 'S';
    r.ieint = {0, 0};
    r.ssets = {3, 2};
    r.nssmap = {1, 0};
    r.maps = {1};
    write_actions({r});
    lfnord_ = 0;
    run(1, true, e);
    EXPECT_EQ(e, c.want);
    EXPECT_EQ(cnt_, c.after);
    std::string ce;
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
    clseq(kgun1_rdun(), "keep", ce);
  }
}
TEST_F(ActionTest, SetWritesInEachFormOfFile) {
  using namespace dvinc5;
  for (int k = 1; k <= 3; ++k) STELHD(k) = "    ", STRAVERAZ(k) = "n";
  AFN(1, 1) = pad("out.gms", 512);
  FLFM(1) = "g";
  // The two nonzero values mark (food, north) and (svcs, south). The GAMS output expected below
  // lists just these two and leaves out the zeros.
  shr_ = {1, 0, 0, 0, 0, 6};
  // A set is passed as minus its number, with no arguments. cstp 's' writes that one set; 'S'
  // writes every set, under the headers "0001", "0002" and "0003".
  auto set_write = [](std::int32_t setno, const char* name, char cstp, std::int32_t flno, char form,
                      const char* header) {
    Act w;
    w.kind = "wr";
    w.cstp = cstp;
    w.csno = -setno;
    w.nargs = 0;
    w.sets = {};
    w.cvname = name;
    w.flno = flno;
    w.form = form;
    w.header = header;
    w.label = " ";
    return w;
  };
  Act shr;  // SHR as a GAMS data statement
  shr.kind = "wr";
  shr.flno = 1;
  shr.form = 'g';
  write_actions({set_write(2, "REG", 's', 2, 'h', "REGS"), set_write(1, "COM", 'S', 2, 'h', "    "),
                 set_write(1, "COM", 's', -1, 't', "    "), set_write(2, "REG", 's', 1, 'g', "    "),
                 shr});
  write_ha("out.har", {{"XXXX", {0}}});
  write_text("out.gms", "");
  std::string e;
  // The five actions are run as two, one and two, so that start and stop enclose just the terminal
  // write of COM.
  run(2, true, e);
  ASSERT_EQ(e, "");
  start();
  run(1, true, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  run(2, true, e);
  ASSERT_EQ(e, "");
  std::string ce;
  clseq(kgun1_wrun(), "keep", ce);
  EXPECT_EQ(lines, (std::vector<std::string>{"  ", " ! Elements of the set 'COM'",
                                              " ! -------------------------", "  ",
                                              "  3 strings length 12 ;", " food", " mfg", " svcs"}));
  // The set REG and then SHR over COM and REG, both in GAMS form.
  EXPECT_EQ(read_bytes("out.gms"),
            " \nSET REG /\n \nnorth\nsouth\n \n/;\n"
            " \nPARAMETER SHR( COM, REG)  /\n \n"
            "\"food\".\"north\"    0.100000000000E+01\n"
            "\"svcs\".\"south\"    0.600000000000E+01\n \n/;\n");
  // The header-array file: REG under its header with its default long name, then every set.
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "out.har", "old", "header", opened, e);
  struct Want {
    std::string header;
    std::vector<std::string> names;
    std::string longname;
  };
  const std::vector<Want> want = {
      {"REGS", {"north", "south"}, "Set REG"},
      {"0001", {"food", "mfg", "svcs"}, "Set COM          Commodities"},
      {"0002", {"north", "south"}, "Set REG"},
      {"0003", {"food", "svcs"}, "Set SUB"},
  };
  for (const auto& w : want) {
    std::vector<std::string> got(3, std::string(12, ' '));
    std::int32_t n = 0, len = 0;
    std::string ln(70, ' ');
    getcvn(u, w.header, StrArrayOut{got, 12}, 3, 1, n, len, ln, e);
    ASSERT_EQ(e, "") << w.header;
    // getcvn reports in n how many names it read. The buffer has room for three, so the spare
    // entry is cut off before the lists are compared.
    got.resize(static_cast<std::size_t>(n));
    std::vector<std::string> names;
    for (const auto& s : w.names) names.push_back(pad(s, 12));
    EXPECT_EQ(got, names) << w.header;
    EXPECT_EQ(ln, pad(w.longname, 70)) << w.header;
  }
}

TEST_F(ActionTest, SetActionsOutsideTheirRules) {
  Act one;
  one.kind = "wr";
  one.cstp = 's';
  one.csno = 1;  // a coefficient's number, not minus a set's
  one.flno = 2;
  // Starts from the first action but has a valid negative number, so that this case fails for its
  // form and file and not for the sign.
  Act all = one;
  all.cstp = 'S';
  all.csno = -1;
  all.form = 't';  // all sets only to a header-array file
  all.flno = -1;
  write_ha("out.har", {{"XXXX", {0}}});
  struct Case {
    Act act;
    std::string want;
  };
  for (const Case& c : std::vector<Case>{{one, "E-Unexpected when CSTP=s"},
                                         {all, "E-Problem when CSTP=S"}}) {
    write_actions({c.act});
    std::string e;
    run(1, true, e);
    EXPECT_EQ(e, c.want);
    std::string ce;
    platform::unit_close(axs_, false, ce);
    ovunit("end", axs_, ce);
  }
}
}  // namespace
