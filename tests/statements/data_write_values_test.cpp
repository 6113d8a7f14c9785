// The values of a coefficient sent to each destination: parts chosen through subset chains and
// fixed elements for header-array files and the caller's arrays, refused for the terminal, text
// and Display files, integer parts, and the refused calls.
#include "data_test_support.h"

#include "cmdfile/options_menu.h"
#include "messages/release.h"
#include "statements/write_values.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

namespace {

// Checks how coefficient and variable values reach the caller's arrays, header-array, text and
// Display files and the terminal, and how bad requests are refused. The fixture fills the global
// set, subset, coefficient and value tables with a small model, which must be in place before a
// call because the writing routines are given numbers that index those tables. Results are judged
// from the receiving array, from files read after closing, or from terminal lines caught between
// start() and stop().
class WriteValuesTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    std::string e;
    using namespace dvinc5;
    allst("p", 3, e);
    allss("p", 1, e);
    dvinc3::allel("p", 7, e);
    dvinc6::allssm("p", 2, e);
    ASSERT_EQ(e, "");
    NUMST = 3;
    const char* names[] = {"COM", "REG", "SUB"};
    const char* els[] = {"food", "mfg", "svcs", "north", "south", "food", "svcs"};
    for (int s = 1; s <= 3; ++s) STNM(s) = pad(names[s - 1], 12), STELST(s) = "k", STTP(s) = "n";
    SSZ(1) = 3, SSZ(2) = 2, SSZ(3) = 2;
    // ELAD gives the place in STEL where a set's names begin, so it must follow the sizes: 3 names
    // of COM put REG at 4, and 2 of REG put SUB at 6.
    ELAD(1) = 1, ELAD(2) = 4, ELAD(3) = 6;
    for (int k = 1; k <= 7; ++k) dvinc3::STEL(k) = pad(els[k - 1], 12);
    // SUB = {food, svcs} is a subset of COM: its map holds their positions 1 and 3.
    NUMSS = 1;
    SSLTSN(1) = 3, SSBGSN(1) = 1, SSMPST(1) = 1, SSIOS(1) = 0, SSRAVERAZ(1) = "n";
    dvinc6::DSSMP = 2;
    dvinc6::SSMP(1) = 1, dvinc6::SSMP(2) = 3;
    using namespace dvinc1;
    allcs(3, e);
    allcss(6, e);
    ASSERT_EQ(e, "");
    NUMCS = 3;
    const char* cn[] = {"SHR", "CNT", "BIG"};
    const char* tp[] = {"r", "i", "i"};
    const std::int32_t nind[] = {2, 2, 3};
    for (int c = 1; c <= 3; ++c) {
      CSNAM(c) = pad(cn[c - 1], 12), CSTP(c) = tp[c - 1], CSNIND(c) = nind[c - 1];
      CSIUFM(c) = "n", CSRAVERAZ(c) = "n", CSOW(c) = 0, CSWKST(c) = 1;
    }
    // CSSTNP points to a coefficient's first entry in CSSTN. SHR and CNT share entries 1 and 2,
    // which give COM by REG; BIG starts at entry 3 and takes 1, 1, 2, so it is COM by COM by REG
    // with 3x3x2 = 18 values.
    CSSTNP(1) = 1, CSSTNP(2) = 1, CSSTNP(3) = 3;
    CSSTN(1) = 1, CSSTN(2) = 2, CSSTN(3) = 1, CSSTN(4) = 1, CSSTN(5) = 2, CSSTN(6) = 2;
    dvinc4::allrcm("p", 6, e);
    dvinc4::allicm("p", 18, e);
    ASSERT_EQ(e, "");
    // Each value equals its position, so a result tells which cells it came from. The first index
    // runs fastest: SHR(svcs,north) is 3 and SHR(food,south) is 4.
    for (int k = 1; k <= 6; ++k) dvinc4::RCMEM(k) = static_cast<float>(k);
    for (int k = 1; k <= 18; ++k) dvinc4::ICMEM(k) = 10 * k;
  }
  // Sends one coefficient through kgwcvva under the header HEAD. In sets and els there is one
  // entry per dimension: a set number picks the elements to take, and a nonzero element number
  // narrows that set to one element. With args false the whole array is written.
  void write(std::int32_t cs, std::string_view to, std::int32_t unit, bool args, const Sizes7& sets,
             const Sizes7& els, std::vector<float>& out, std::string& e, bool intasreal = false) {
    kgwcvva("dv", "cs", cs, false, to, unit, "HEAD", " ", false, intasreal,
            static_cast<std::int32_t>(out.size()), out, 1, args, sets, els, false, dvinc5::NUMSS, e);
  }
};

// The two array forms differ in where a chosen value lands: with gaps it keeps its position in the
// full array, while packed values close up from the front.
TEST_F(WriteValuesTest, CopiesThroughSubsetsAndElements) {
  struct Case {
    const char* what;
    const char* to;
    bool args;
    Sizes7 sets, els;
    std::vector<float> want;
  };
  // The subset {food, svcs} picks rows 1 and 3 of each column, so positions 1, 3, 4 and 6 are
  // filled. Adding element 2 of REG, south, leaves column 2 with 4 and 6. Element 2 of COM, mfg,
  // gives 2 and 5, one for each region.
  const std::vector<Case> cases = {
      {"whole array, gaps", "arr-gaps", false, {}, {}, {1, 2, 3, 4, 5, 6}},
      {"subset of COM, gaps", "arr-gaps", true, {3, 2}, {0, 0}, {1, 0, 3, 4, 0, 6}},
      {"subset and the element south, packed", "arr-nogaps", true, {3, 2}, {0, 2}, {4, 6, 0, 0, 0, 0}},
      {"element mfg over REG, packed", "arr-nogaps", true, {1, 2}, {2, 0}, {2, 5, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<float> out(6, 0.0f);
    std::string e;
    write(1, c.to, 0, c.args, c.sets, c.els, out, e);
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(out, c.want) << c.what;
  }
  // An integer coefficient as reals.
  std::vector<float> out(6, 0.0f);
  std::string e;
  write(2, "arr-nogaps", 0, true, {3, 2}, {0, 0}, out, e, true);
  EXPECT_EQ(e, "");
  EXPECT_EQ(out, (std::vector<float>{10, 30, 40, 60, 0, 0}));
}

TEST_F(WriteValuesTest, HeaderArrayFilesWholeAndInPart) {
  std::string e;
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "vals.har", "new", "header", opened, e);
  std::vector<float> none(1);
  write(1, "har", u, true, {3, 2}, {0, 0}, none, e);
  EXPECT_EQ(e, "");
  // An integer part is gathered and written with its extents as sizes.
  kgwcvva("dv", "cs", 2, false, "har", u, "INTP", " ", false, false, 1, none, 1, true, {3, 2}, {0, 0},
          false, 1, e);
  EXPECT_EQ(e, "");
  // The long name decides the label stored: a blank one put the coefficient's name CNT on INTP,
  // while %none% leaves the label of INTW blank, as the two reads of ln below confirm.
  kgwcvva("dv", "cs", 2, false, "har", u, "INTW", "%none%", false, false, 1, none, 1, false, {}, {},
          false, 1, e);
  EXPECT_EQ(e, "");
  clnwhf(u, "keep", e);
  ovunit("end", u, e);
  ASSERT_EQ(e, "");
  ovunit("new", u, e);
  opflpn(u, "vals.har", "old", "header", opened, e);
  std::vector<std::int32_t> m(6, 0);
  std::string ln(70, ' ');
  // Extents 2 by 2 match SUB by REG; the two spare places of m keep their zeros, which would show
  // an array written at full size.
  getimc(u, "INTP", m, 2, 2, 2, 2, ln, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(m, (std::vector<std::int32_t>{10, 30, 40, 60, 0, 0}));
  EXPECT_EQ(trim(ln), "CNT");
  std::fill(m.begin(), m.end(), 0);
  getimc(u, "INTW", m, 3, 2, 3, 2, ln, e);
  EXPECT_EQ(m, (std::vector<std::int32_t>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(trim(ln), "");
  std::int64_t total = 0;
  // The total is the number of values under HEAD, 2 from SUB times 2 from REG. HEAD was written
  // first and is looked up last, so the search has to find a header that lies before the arrays
  // just read.
  hahmd1(u, "HEAD", total, e);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(e, "");
  clseq(u, "keep", e);
}

// Each call must fail with its own message and leave the array alone. The vector starts at -1,
// which no value in the model equals, so even a stored zero would show.
TEST_F(WriteValuesTest, RefusedCalls) {
  struct Case {
    const char* what;
    std::int32_t cs;
    const char* to;
    bool args, updated;
    Sizes7 sets, els;
    const char* err;
  };
  // In the set cases dimension 1 is COM: set 0 with element 1 names an element without its set,
  // set 0 with element 0 names nothing, and set 2 (REG) has no relation that puts it in COM.
  // Coefficient 4 is one past NUMCS.
  const std::vector<Case> cases = {
      {"parts to a text file", 1, "txt", true, false, {3, 2}, {0, 0},
       "E-Set/Elt arguments not allowed when WriteTo=txt"},
      {"parts to the terminal", 1, "ter", true, false, {3, 2}, {0, 0},
       "E-Set/Elt arguments not allowed when WriteTo=ter"},
      {"parts to the Display file", 1, "dsp", true, false, {3, 2}, {0, 0},
       "E-Set/Elt arguments not allowed when WriteTo=dsp"},
      {"upper-case destination", 1, "HAR", false, false, {}, {}, "E-Invalid WriteTo value:HAR"},
      {"packed without a part", 1, "arr-nogaps", false, false, {}, {},
       "E-Expect UseArgInfo true in arr-nogaps case"},
      {"element of no set", 1, "har", true, false, {0, 2}, {1, 0},
       "E-Invalid input ArgSet/EltNo information"},
      {"no set", 1, "har", true, false, {0, 2}, {0, 0}, "E-Invalid input ArgSetNo information"},
      {"not a subset", 1, "arr-gaps", true, false, {2, 2}, {0, 0}, "E-Not a subset"},
      {"updated values of an integer", 2, "har", false, true, {}, {},
       "E-Invalid call with WriteUpdatedValues true"},
      {"integers into an array", 2, "arr-gaps", false, false, {}, {},
       "E-Integer coefficient not written to an array without IntAsReal"},
      {"integers of three dimensions to a text file", 3, "txt", false, false, {}, {},
       "E-Unable to write in KGWCVVA"},
      {"no such coefficient", 4, "har", false, false, {}, {}, "E - csno out of range"},
  };
  for (const auto& c : cases) {
    std::vector<float> out(6, -1.0f);
    std::string e;
    start();
    kgwcvva("dv", "cs", c.cs, c.updated, c.to, 0, "HEAD", " ", false, false, 6, out, 1, c.args,
            c.sets, c.els, false, 1, e);
    auto lines = stop();
    EXPECT_EQ(e, c.err) << c.what;
    EXPECT_EQ(out, std::vector<float>(6, -1.0f)) << c.what;
    if (c.cs == 3) {
      EXPECT_TRUE(has_line(lines, "  Can only write integer coefficients upto 2 dimensions - this coefficient has 3"));
    }
  }
  std::string e;
  start();
  // kgwcvv has no parameter for a receiving array, so arr-gaps, which kgwcvva accepts, is turned
  // down here.
  kgwcvv("dv", "cs", 1, "arr-gaps", 0, "HEAD", " ", false, false, e);
  stop();
  EXPECT_EQ(e, "E-Invalid WriteTo value for KGWCVV: arr-gaps");
}

// An array over a declared set of size 0 has no values to write: the text shows none.
TEST_F(WriteValuesTest, TextOfAnArrayOverAnEmptySet) {
  // REG loses its elements after SetUp, which makes SHR a 3 by 0 array; the size line is still
  // written, as 3 0.
  dvinc5::SSZ(2) = 0;
  const std::int32_t u = open_text_unit("empty.txt", 200);
  std::string e;
  kgwcvv("dv", "cs", 1, "txt", u, "HEAD", " ", false, false, e);
  EXPECT_EQ(e, "");
  close_unit(u);
  EXPECT_EQ(read_bytes("empty.txt"),
            " \n ! (Entries are written one \"row\" at a time - maximum of 4 per line.)\n \n"
            " 3 0  real row_order;\n \n ! (Is no data to show.)\n \n");
}

// The chain array holds 60 subset relations: a chain of 61 is refused by the search itself.
TEST_F(WriteValuesTest, SubsetChainLongerThanTheChainArray) {
  using namespace dvinc5;
  std::string e;
  allss("d", 61, e);
  ASSERT_EQ(e, "");
  NUMSS = 61;
  // SUB (3) in set 4, 4 in 5, ..., 63 in COM (1).
  for (std::int32_t r = 1; r <= 61; ++r) {
    // Relation r links set r+2 to set r+3, so the way from 3 to 1 runs through all 61: r = 2 gives
    // 4 in 5, and r = 61 closes the chain with 63 in 1. The direct step from SUB to COM made in
    // SetUp is overwritten at r = 1.
    SSLTSN(r) = r == 1 ? 3 : r + 2;
    SSBGSN(r) = r == 61 ? 1 : r + 3;
    SSRAVERAZ(r) = "n";
  }
  std::vector<float> out(6, -1.0f);
  start();
  write(1, "arr-gaps", 0, true, {3, 2}, {0, 0}, out, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Parameter value problem");
  EXPECT_EQ(out, std::vector<float>(6, -1.0f));
  // Three lines are compared from the front and five from the back, so at least 8 are needed to
  // keep the iterators inside the vector and the two groups apart.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"  ", "  (Parameter problem with 'DSSDECN local to KGWCVVA'.)",
                                      "  (Current value is 60 but should be at least 61.)"}));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
            (std::vector<std::string>{"   (ERROR RETURN FROM ROUTINE: INCPAR)", "   (E-Parameter value problem)",
                                      "   (ERROR RETURN FROM ROUTINE: KLSMNS)",
                                      "   (ERROR RETURN FROM ROUTINE: KLSMIS)",
                                      "   (ERROR RETURN FROM ROUTINE: KGWCVVA)"}));
}

TEST_F(WriteValuesTest, TextAndDisplay) {
  const std::int32_t u = open_text_unit("vals.txt", 200);
  std::string e;
  kgwcvv("dv", "cs", 1, "txt", u, "HEAD", " ", true, false, e);
  EXPECT_EQ(e, "");
  // Each array on a new page, with its page heading.
  struct Restore {
    std::array<std::int32_t, 3> v;
    ~Restore() { kgdspl = v; }
  } restore{kgdspl};
  kgdspl_newpage() = 1;
  kgwcvv("dv", "cs", 1, "dsp", u, "HEAD", " ", false, false, e);
  EXPECT_EQ(e, "");
  close_unit(u);
  const std::string out = read_bytes("vals.txt");
  EXPECT_NE(out.find(" ! Values of SHR(COM,REG) - an array of size 3x2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Page 1 of Display of (all of) 'SHR(COM,REG)'."), std::string::npos) << out;
  // The terminal gets the same comment block, whatever unit is passed.
  start();
  // Unit u is closed by now, so the lines caught here cannot have gone through it. The terminal
  // form has one more leading blank than the text file.
  kgwcvv("dv", "cs", 1, "ter", u, "HEAD", " ", true, false, e);
  auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has_line(lines, "  ! Values of SHR(COM,REG) - an array of size 3x2"));
}

// A text file written with the header-array echo on reports each array in one line; the
// terminal gets no report.
TEST_F(WriteValuesTest, TextWritesReported) {
  std::string e;
  ovseha("on", e);
  ASSERT_EQ(e, "");
  struct Case {
    std::int32_t cs;
    const char* to;
    std::vector<std::string> lines;
  } cases[] = {
      {1, "txt", {" (Written real array, size 3x2.)"}},
      {2, "txt", {" (Written integer array, size 3x2.)"}},
      {1, "ter", {}},
  };
  for (const auto& c : cases) {
    const std::int32_t u = open_text_unit("vals.txt", 200);
    start();
    kgwcvva("dv", "cs", c.cs, false, c.to, u, "HEAD", " ", false, false, 0, {}, 1, false, {}, {}, false, 1, e);
    const auto lines = stop();
    close_unit(u);
    EXPECT_EQ(e, "") << c.cs << c.to;
    std::vector<std::string> reports;
    // Only the report lines are kept, because the terminal case also prints the array itself
    // between start() and stop().
    for (const auto& l : lines)
      if (l.find("(Written") != std::string::npos) reports.push_back(l);
    EXPECT_EQ(reports, c.lines) << c.cs << c.to;
  }
}

// The Display file takes its layout from the run's Display settings: the figures after the
// decimal point here.
TEST_F(WriteValuesTest, DisplaySettings) {
  const auto saved = kgdspi;
  struct Restore {
    std::array<std::int32_t, 3> v;
    ~Restore() { kgdspi = v; }
  } restore{saved};
  auto display = [&](std::int32_t decimals) {
    kgdspi_decimals() = decimals;
    const std::int32_t u = open_text_unit("d.dsp", 200);
    std::string e;
    kgwcvv("dv", "cs", 1, "dsp", u, "HEAD", " ", false, false, e);
    EXPECT_EQ(e, "");
    close_unit(u);
    return read_bytes("d.dsp");
  };
  const std::string two = display(2), five = display(5);
  // The value 1 shows as 1.00 with two decimals and as 1.00000 with five. The blank after 1.00
  // matters: without it the longer form would match too.
  EXPECT_NE(two.find(" 1.00 "), std::string::npos) << two;
  EXPECT_EQ(two.find(" 1.00000"), std::string::npos) << two;
  EXPECT_NE(five.find(" 1.00000"), std::string::npos) << five;
}

// Only variables in the condensed model, backsolved or (newer release) marked "B" are written;
// the others are refused with a note of why. A variable that passes goes on to its values, here
// to the check that it has a place in the work store.
TEST_F(WriteValuesTest, VariableStatuses) {
  std::string e;
  dvinc1::allvc(1, e);
  ASSERT_EQ(e, "");
  dvinc1::NUMVC = 1;
  dvinc1::VCNAM(1) = pad("xq", 15);
  // The variable has no dimensions and no place in the work store, so even an accepted status ends
  // in an error. The printed lines, not e, tell the outcomes apart.
  dvinc1::VCNIND(1) = 0;
  dvinc1::VCWKST(1) = 0;
  const std::string subbed = "  Variable xq number 1 has been subbed out or omitted",
                    notin = "  Variable xq number 1 is not in condensed model";
  const std::string refused = ovrelease::older_release ? notin : subbed;
  struct Case {
    const char* status;
    bool accepted;
  } cases[] = {{"c", true}, {"b", true}, {"B", !ovrelease::older_release}, {"o", false}, {"s", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    dvinc1::VCSTAT(1) = c.status;
    e.clear();
    start();
    kgwcvv("dv", "vc", 1, "ter", 0, "HEAD", " ", false, false, e);
    const auto lines = stop();
    EXPECT_EQ(e, "E-Unable to write in KGWCVVA");
    EXPECT_TRUE(has_line(lines, R"(  Unable to write variable "xq". CSVCNO=1 in KGWCVV)"))
        << ::testing::PrintToString(lines);
    // Reaching the VCWKST check proves the status was accepted; a refused variable stops before it
    // and prints the note for its release instead.
    EXPECT_EQ(has_line(lines, "  VCWKST not set up"), c.accepted) << ::testing::PrintToString(lines);
    EXPECT_EQ(has_line(lines, refused), !c.accepted);
    EXPECT_FALSE(has_line(lines, ovrelease::older_release ? subbed : notin));
    if (!ovrelease::older_release && !c.accepted) {
      EXPECT_TRUE(has_line(lines, "     so cannot write its values."));
    }
  }
}

}  // namespace

#include "statements/header_update_files.h"

namespace {

// skip1ha passes over one array per call, and the element names stored with HEAD must be passed
// along with it, or the second call would not land on NEXT.
TEST_F(WriteValuesTest, ReadingPastAnArrayWithElementNames) {
  std::string e;
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "two.har", "new", "header", opened, e);
  std::vector<float> none(1);
  write(1, "har", u, false, {}, {}, none, e);
  putrv(u, "NEXT", std::vector<float>{7}, 1, 1, 1, 1, "next", e);
  clnwhf(u, "keep", e);
  opflpn(u, "two.har", "old", "header", opened, e);
  ASSERT_EQ(e, "");
  std::string header, dtype;
  std::int32_t nnames = -1;
  skip1ha(u, false, header, dtype, nnames, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(header, "HEAD");
  EXPECT_EQ(dtype, "RE");
  EXPECT_EQ(nnames, 2);  // the element names of COM and of REG
  skip1ha(u, false, header, dtype, nnames, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(header, "NEXT");
  EXPECT_EQ(nnames, 0);
  start();
  // Both arrays are behind the file position now, so a third skip finds nothing left to read and
  // has to fail.
  skip1ha(u, false, header, dtype, nnames, e);
  stop();
  EXPECT_TRUE(failed(e));
  clseq(u, "keep", e);
}

}  // namespace

namespace {

// kgutca copies updated values over the current ones for SHR, whose CSIUFM is set to "y" first.
// CNT, an integer coefficient still marked "n", is refused.
TEST_F(WriteValuesTest, UpdatedValuesIntoTheCurrentArray) {
  dvinc1::CSIUFM(1) = "y";
  std::vector<float> current(6, 0.5f), updated{10, 20, 30, 40, 50, 60};
  // The two hooks supply the arrays kgutca works on: a read of kind uc gets the updated values,
  // another kind the current ones, and the output hook hands over current itself, so the result is
  // stored in place. Positions 2 and 5 belong to mfg and keep 0.5.
  kgdatafiles::model_arrays = [&](std::string_view kind, std::int32_t, std::span<const float>& r,
                                  std::span<const std::int32_t>&, std::string&) {
    r = kind == "uc" ? std::span<const float>(updated) : std::span<const float>(current);
  };
  kgdatafiles::model_array_out = [&](std::int32_t, std::span<float>& r, std::string&) { r = current; };
  std::string e;
  kgutca("kg", 1, true, {3, 2}, {0, 0}, false, 1, e);
  EXPECT_EQ(e, "");
  // Only the part over the subset {food, svcs} takes the updated values.
  EXPECT_EQ(current, (std::vector<float>{10, 0.5f, 30, 40, 0.5f, 60}));
  start();
  kgutca("kg", 2, false, {}, {}, false, 1, e);
  auto lines = stop();
  EXPECT_EQ(e, "E-Invalid CSNO");
  EXPECT_TRUE(has_line(lines, R"( Coefficient is "CNT" - not updated)"));
}

}  // namespace
