// The Display file: settings checked, decimals clamped, the headings of whole arrays and parts,
// and the note for an empty set in new-page and continuous modes, compared with text written by
// hand from the page rules.
#include "data_test_support.h"

#include "statements/display_file.h"
#include "tables/set_tables.h"

namespace {

// Runs kgdsp on a small 3x2 array, SHR(COM,REG), and checks the text it writes. Shown bundles the
// arguments that a test may vary. The fixture fills the shared set and element tables, then show
// opens a text unit, makes the call, closes the unit and returns the file's bytes. Decimals,
// pageno and used also carry results, so a test reads them back from its Shown after the call.
struct Shown {
  std::string caller = "kg";
  bool newpage = true;
  std::int32_t width = 70, length = 20, decimals = 2;
  Sizes7 psizes{3, 2, 1, 1, 1, 1, 1}, pels{0, 0, 0, 0, 0, 0, 0};
  std::vector<std::string> labels;
  std::int32_t pageno = 1, used = 15;
};

class DisplayTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    std::string e;
    using namespace dvinc5;
    allst("p", 2, e);
    dvinc3::allel("p", 5, e);
    ASSERT_EQ(e, "");
    NUMST = 2;
    STNM(1) = pad("COM", 12), STNM(2) = pad("REG", 12);
    SSZ(1) = 3, SSZ(2) = 2;
    STELST(1) = "k", STELST(2) = "k";
    // ELAD is where a set's elements begin in STEL: COM has three from 1 (food, mfg, svcs), so REG
    // starts at 1 + 3 = 4 (north, south). Keep it in step with SSZ.
    ELAD(1) = 1, ELAD(2) = 4;
    const char* els[] = {"food", "mfg", "svcs", "north", "south"};
    for (int k = 1; k <= 5; ++k) dvinc3::STEL(k) = pad(els[k - 1], 12);
  }
  // SHR(COM,REG), 3 x 2, shown whole or in part.
  std::string show(Shown& s, std::string& e) {
    const std::int32_t u = open_text_unit("shr.dsp", 200);
    const std::vector<float> v{1, 2, 3, 4, 5, 6};
    const std::vector<std::int32_t> none{0};
    std::vector<float> rwk(6);
    std::vector<std::int32_t> iwk(6);
    const Sizes7 dims{3, 2, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1}, sets{1, 2, 0, 0, 0, 0, 0};
    using namespace dvinc5;
    kgdsp(s.caller, u, "r", v, none, "SHR", 2, dims, one, one, s.psizes, dims, sets, sets, s.pels,
          MMNST, STNM, STELST, ELAD, dvinc3::MMEL, dvinc3::STEL,
          static_cast<std::int32_t>(s.labels.size()), s.labels, s.newpage, false, false, s.pageno,
          s.used, s.width, s.length, s.decimals, 1, 6, "DWA", rwk, 6, "DIWA", iwk, e);
    close_unit(u);
    return read_bytes("shr.dsp");
  }
};

TEST_F(DisplayTest, SettingsChecked) {
  // Widths 70 and 200 pass while 69 and 201 are refused; length 20 passes while 19 is refused.
  // Decimals out of range are no error: -1 becomes 0 and 11 becomes 10.
  struct Case {
    std::int32_t width, length, decimals;
    const char* err;
    std::int32_t clamped;
  } cases[] = {{70, 20, -1, "", 0},  {200, 20, 11, "", 10},
               {69, 20, 2, "E-DSPWID or DSPLPG not as expected", 2},
               {201, 20, 2, "E-DSPWID or DSPLPG not as expected", 2},
               {70, 19, 2, "E-DSPWID or DSPLPG not as expected", 2}};
  for (const auto& c : cases) {
    Shown s;
    s.width = c.width, s.length = c.length, s.decimals = c.decimals;
    std::string e;
    start();
    const std::string out = show(s, e);
    stop();
    EXPECT_EQ(e, c.err) << c.width << " " << c.length;
    EXPECT_EQ(s.decimals, c.clamped);
    if (*c.err) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_NE(out.find("Display of (all of) 'SHR(COM,REG)'."), std::string::npos);
      EXPECT_NE(out.find(" This coefficient is of size 3x2."), std::string::npos);
    }
  }
}

TEST_F(DisplayTest, PartsAndLabels) {
  Shown s;
  s.psizes = {1, 2, 1, 1, 1, 1, 1};
  // Fixing element 2 of COM puts "mfg" in the heading; 0 keeps the whole of REG.
  s.pels = {2, 0, 0, 0, 0, 0, 0};
  // The blank label takes no line: the size line is followed directly by the second label, with
  // its padding trimmed.
  s.labels = {pad(" ", 80), pad("Regional shares", 80)};
  std::string e;
  const std::string out = show(s, e);
  EXPECT_EQ(e, "");
  EXPECT_NE(out.find("Page 1 of Display of the SHR(\"mfg\",REG) part of"), std::string::npos) << out;
  EXPECT_NE(out.find(" 'SHR(COM,REG)'. This part is of size 1x2.\nRegional shares\n"), std::string::npos)
      << out;
}

TEST_F(DisplayTest, EmptySetNote) {
  const std::string dashes(66, '-');
  const std::string title = "Display of the SHR(COM,REG) part of";
  const std::string size = " 'SHR(COM,REG)'. This part is of size 0x2.";
  const std::string note = " \n \n  (There is no data to show since one of the sets is empty.)\n \n \n";
  {
    Shown s;
    s.psizes = {0, 2, 1, 1, 1, 1, 1};
    s.pageno = 7;
    std::string e;
    const std::string out = show(s, e);
    EXPECT_EQ(e, "");
    std::string want = "\f\nPage 1 of " + title + "\n" + size + "\n" + dashes + "\n" + note;
    // Nine blank lines fill the page: 1 form-feed line, 3 of heading, 5 of note, these 9 and 2 of
    // footer make the page length of 20.
    for (int k = 0; k < 20 - 3 - 8; ++k) want += " \n";
    want += dashes + "\nPage 1 of " + title + "\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(s.pageno, 1);
    EXPECT_EQ(s.used, 8);
  }
  {
    Shown s;
    s.newpage = false;
    s.caller = "lx";
    s.psizes = {0, 2, 1, 1, 1, 1, 1};
    s.pageno = 4, s.used = 30;
    std::string e;
    const std::string out = show(s, e);
    EXPECT_EQ(e, "");
    // The list writer keeps the last column of the page free.
    EXPECT_EQ(out, " \n \n \n \n" + std::string(69, '+') + "\n" + title + "\n" + size + "\n \n" + note);
    // Continuous mode leaves the page number at 4 and adds to the incoming line count, where
    // new-page mode above restarted both.
    EXPECT_EQ(s.pageno, 4);
    EXPECT_EQ(s.used, 30 + 4 + 3 + 5);
  }
  Shown bad;
  bad.newpage = false;
  bad.caller = "zz";
  std::string e;
  start();
  EXPECT_EQ(show(bad, e), "");
  stop();
  EXPECT_EQ(e, "E-Unexpected CALLER");
}

}  // namespace
