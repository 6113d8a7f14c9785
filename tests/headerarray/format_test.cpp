// The bytes of header-array files, against fixtures assembled by hand from the record layouts.
#include "ha_test_support.h"
#include "support/release_lane.h"

using namespace hatest;

namespace {

// Has to equal the text the library writes for XXNB, character for character; the fixture pads it
// with blanks to 70.
const std::string kLnNb = "How many blanks before each non-header record on this file";

// Three framed records, with 8 bytes of length marks around each: the header 4 + 8 = 12, the
// description 4 + 2 + 4 + 70 + 3 x 4 = 92, + 8 = 100, and the data 4 + 8 x 4 = 36, + 8 = 44.
// Together they make 156 bytes.
void add_xxnb(Fixture& fx) {
  fx.header("XXNB");
  fx.rec(Body().blank().t("2I").t("FULL").t(kLnNb, 70).i(2).i(1).i(1));
  // The leading 1 is followed by the sizes 1 and 1, the row range 1 to 1, the column range 1 to 1
  // and the value 4.
  fx.rec(Body().blank().i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(4));
}

}  // namespace

TEST(HeaderArrayFormat, BlankCountArrayIsTheListed156Bytes) {
  TempDir dir;
  const std::string name = dir.file("nb.har");
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::int32_t four = 4;
  ovflnb("wr", u, four, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  Fixture fx;
  add_xxnb(fx);
  auto got = file_bytes(name);
  ASSERT_EQ(got.size(), 156u);
  EXPECT_EQ(got, fx.bytes);
  // The lengths named by the layout: 4, 92 and 36.
  EXPECT_EQ(got[0], 4);
  // Offset 12 is the length mark of the description, 0x5C = 92. The description takes 100 bytes
  // with its marks, so the data record's mark, 0x24 = 36, stands at 112.
  EXPECT_EQ(got[12], 0x5C);
  EXPECT_EQ(got[12 + 100], 0x24);
}

// A small file of every kind of array, with the identification headers first. Only the texts of
// the release, the creation time and the compiler may differ between two writers; they are
// masked out of the comparison.
TEST(HeaderArrayFormat, SmallFileEqualsHandAssembledFixture) {
  TempDir dir;
  const std::string name = dir.file("small.har");
  // Set here because the version-2 test leaves 'y' behind, and the fixture below has only the
  // short records.
  ovbas1::writehav2char = 'n';
  ovbas1::writesparseha = true;
  std::int32_t u = open_unit(name, true);
  std::string e;
  // This one call writes three arrays, XXCR, XXCD and XXCP, which the fixture lists in that order.
  wrcref(u, "TESTPROG generated 01-JAN-2026", "header", e);
  ASSERT_EQ(e, "");
  std::string wt = "ha";
  ovflwt("wr", u, wt, e);
  std::int32_t four = 4;
  ovflnb("wr", u, four, e);
  ASSERT_EQ(e, "");

  std::vector<std::string> names = {"alpha", "beta-longer-than-8", "g"};
  // The names are handed over 12 wide but stored 8 wide, so the second one ends up as "beta-lon".
  putcv(u, "NAME", StrArrayIn{names, 12}, 3, 1, 3, 8, "Some names", e);
  std::vector<std::int32_t> ints = {1, 2, 3, 4, 5, -6};
  putim(u, "INTS", ints, 2, 3, 2, 3, "Integers", e);
  std::vector<float> reals = {1.5f, -2.0f, 3.25f, 0.0f, 1e-3f, 7.0f};
  putrm(u, "REAL", reals, 3, 2, 3, 2, "Reals", e);
  ASSERT_EQ(e, "");

  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  const Sizes7 s32{3, 2, 1, 1, 1, 1, 1};
  std::vector<float> full = {1, 2, 3, 4, 5, 6};
  std::vector<std::string> setn = {"COM", "REG"};
  // Starting positions count from 1: COM owns names 1 to 3 (food, mnfcs, svces) and REG names 4
  // and 5 (usa, row), matching the 3 x 2 array.
  std::vector<std::int32_t> zeros = {0, 0}, elad = {1, 4};
  std::vector<std::string> elts = {"food", "mnfcs", "svces", "usa", "row"};
  const SetEltInfo info = labelled_info("VAL", setn, "kk", zeros, elad, elts, true);
  put7re(u, "FULL", full, s32, ones, s32, info, "Full array", 0, 0, e);
  ASSERT_EQ(e, "");

  const Sizes7 s10{10, 1, 1, 1, 1, 1, 1};
  std::vector<float> sp(10, 0.0f);
  // Two nonzeros among ten values make the sparse form the one chosen. Their indexes 2 and 6 are
  // stored counting from 1, as 3 and 7.
  sp[2] = 2.5f;
  sp[6] = -1.0f;
  std::vector<std::string> setu = {"IND"};
  std::vector<std::int32_t> z1 = {0}, e1 = {0};
  SetEltInfo ui;
  ui.isre = 1;
  ui.ardim = true;
  ui.acdim = 1;
  ui.coefname = "SPV";
  ui.eltnames = true;
  ui.setnames = setu;
  ui.letters = "u";
  ui.argints = z1;
  // A start of 0 goes with a set whose element names are not stored; no element list is given, and
  // the fixture has no name record for IND.
  ui.elad = e1;
  ui.mmel = 1;
  put7re(u, "SPSE", sp, s10, ones, s10, ui, "Sparse array", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);

  // Hand-assembled fixture; the masked texts are written as X's.
  const std::string cr = "CREATION INFORMATION";
  const std::string mask70(70, 'X');
  Fixture fx;
  // Both XXCR texts share one description and one data record: 2 strings of 70 characters.
  fx.header("XXCR").rec(Body().blank().t("1C").t("FULL").t(cr, 70).i(2).i(2).i(70));
  fx.rec(Body().blank().i(1).i(2).i(2).t("TESTPROG generated 01-JAN-2026", 70).t(mask70));
  fx.header("XXCD").rec(Body().blank().t("1C").t("FULL").t(cr, 70).i(2).i(1).i(70));
  fx.rec(Body().blank().i(1).i(1).i(1).t(mask70));
  fx.header("XXCP").rec(Body().blank().t("1C").t("FULL").t("Name of the compiler that built the program which created this file", 70).i(2).i(1).i(6));
  fx.rec(Body().blank().i(1).i(1).i(1).t("XXXXXX"));
  fx.header("XXWT").rec(Body().blank().t("1C").t("FULL").t("How this file is written - ha or 4b", 70).i(2).i(1).i(2));
  fx.rec(Body().blank().i(1).i(1).i(1).t("ha"));
  add_xxnb(fx);
  fx.header("NAME").rec(Body().blank().t("1C").t("FULL").t("Some names", 70).i(2).i(3).i(8));
  fx.rec(Body().blank().i(1).i(3).i(3).t("alpha   ").t("beta-lon").t("g       "));
  fx.header("INTS").rec(Body().blank().t("2I").t("FULL").t("Integers", 70).i(2).i(2).i(3));
  fx.rec(Body().blank().i(1).i(2).i(3).i(1).i(2).i(1).i(3).i(1).i(2).i(3).i(4).i(5).i(-6));
  fx.header("REAL").rec(Body().blank().t("2R").t("FULL").t("Reals", 70).i(2).i(3).i(2));
  fx.rec(Body().blank().i(1).i(3).i(2).i(1).i(3).i(1).i(2).f(1.5f).f(-2.0f).f(3.25f).f(0.0f).f(1e-3f).f(7.0f));
  fx.header("FULL").rec(Body().blank().t("RE").t("FULL").t("Full array", 70).i(7).i(3).i(2).i(1).i(1).i(1).i(1).i(1));
  fx.rec(Body().blank().i(2).i(1).i(2).t("VAL", 12).i(1).t("COM", 12).t("REG", 12).t("kk").i(0).i(0).i(0));
  fx.rec(Body().blank().i(1).i(3).i(3).t("food", 12).t("mnfcs", 12).t("svces", 12));
  fx.rec(Body().blank().i(1).i(2).i(2).t("usa", 12).t("row", 12));
  // The leading numbers of the last three records run down 3, 2, 1: first the seven sizes, then
  // the first and last index in each dimension, then the values.
  fx.rec(Body().blank().i(3).i(7).i(3).i(2).i(1).i(1).i(1).i(1).i(1));
  fx.rec(Body().blank().i(2).i(1).i(3).i(1).i(2).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1));
  fx.rec(Body().blank().i(1).f(1).f(2).f(3).f(4).f(5).f(6));
  fx.header("SPSE").rec(Body().blank().t("RE").t("SPSE").t("Sparse array", 70).i(7).i(10).i(1).i(1).i(1).i(1).i(1).i(1));
  fx.rec(Body().blank().i(0).i(1).i(1).t("SPV", 12).i(1).t("IND", 12).t("u").i(0).i(0));
  // Two nonzeros, then the sizes in bytes of an integer and of a real. The record after it holds
  // the two positions ahead of the two values.
  fx.rec(Body().blank().i(2).i(4).i(4).t("", 80));
  fx.rec(Body().blank().i(1).i(2).i(2).i(3).i(7).f(2.5f).f(-1.0f));

  auto got = file_bytes(name);
  // Fatal, because the masking below writes at fixed offsets into these bytes.
  ASSERT_EQ(got.size(), fx.bytes.size());
  // Mask: the release text of XXCR, the creation time of XXCD and the compiler of XXCP.
  auto mask = [&](std::size_t at, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) got[at + k] = 'X';
  };
  // Offset of the XXCR data record: 12 for the header record and 100 for the description, so 112.
  const std::size_t xxcr_data = (4 + 8) + (92 + 8);
  // Skips the length mark (4), the blanks and three integers (16) and the first text (70), which
  // stays in the comparison.
  mask(xxcr_data + 4 + 16 + 70, 70);
  // The XXCR data record takes 16 + 140 + 8 = 164 bytes, and another header and description take
  // 112, giving 388. The same step past the 94 bytes of XXCD's data gives 594 for XXCP.
  const std::size_t xxcd_data = xxcr_data + (16 + 140 + 8) + 12 + (92 + 8);
  mask(xxcd_data + 4 + 16, 70);
  const std::size_t xxcp_data = xxcd_data + (16 + 70 + 8) + 12 + (92 + 8);
  mask(xxcp_data + 4 + 16, 6);
  EXPECT_EQ(got, fx.bytes);

  // And it reads back.
  u = open_unit(name, false);
  std::vector<std::string> rn(3, std::string(8, ' '));
  std::string ln(70, ' ');
  getcvc(u, "NAME", StrArrayOut{rn, 8}, 3, 1, 3, 8, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(rn[1], "beta-lon");
  std::vector<std::int32_t> ri(6);
  getimc(u, "INTS", ri, 2, 3, 2, 3, ln, e);
  EXPECT_EQ(ri, ints);
  std::vector<float> rr(6);
  getrmc(u, "REAL", rr, 3, 2, 3, 2, ln, e);
  EXPECT_EQ(rr, reals);
  std::vector<float> rf(6), work(1);
  // The block sets the room for element names: 10 is enough for the five that FULL carries.
  SetEltBlock blk;
  blk.eltcap = 10;
  blk.eltcapname = "MMEL";
  // The requested sizes equal those on the file, and a work vector of one element is enough for
  // that.
  fgr7ce(u, "FULL", rf, s32, ones, s32, 0, ln, 1, blk, 1, work, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(rf, full);
  EXPECT_EQ(blk.nargs, 2);
  EXPECT_EQ(blk.nnames, 5);
  EXPECT_EQ(trim(blk.eltlist[3]), "usa");
  EXPECT_EQ(trim(blk.coefname), "VAL");
  // Filled with 9 so that the zeros between the stored values must have been put there by the
  // reader.
  std::vector<float> rs(10, 9.0f);
  fgr7ce(u, "SPSE", rs, s10, ones, s10, 0, ln, 1, blk, 1, work, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(rs, sp);
  EXPECT_EQ(blk.letters[0], 'u');
  close_unit(u);
}

// The version-2 block: a long header and long set names.
TEST(HeaderArrayFormat, VersionTwoRecordsFollowTheLayout) {
  ORVANTA_NEWER_RELEASE_ONLY("version-1 arrays only");
  TempDir dir;
  const std::string name = dir.file("v2.har");
  ovbas1::writehav2char = 'y';
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::vector<float> v = {1, 2};
  putrv(u, "LONGHEADER", v, 2, 1, 2, 1, "ln", e);
  ASSERT_EQ(e, "");
  close_unit(u);
  Fixture fx;
  // The header record holds just the first four characters; the full header stands in a later
  // record.
  fx.header("LONG");
  fx.rec(Body().blank().t("02").t("FULL").t("ln", 70).i(1).i(2));
  // The 10 and the 2 are the lengths of "LONGHEADER" and "ln", which appear further down without
  // padding.
  fx.rec(Body().blank().i(5).i(10).i(2).i(12).i(12).i(12));
  fx.rec(Body().blank().i(1).i(2).i(0).i(0));
  fx.rec(Body().blank().i(0).i(1));
  fx.rec(Body().blank().t("LONGHEADER"));
  // The true type, 2R, and the sizes 2 by 1 stand here, since the first description carries the
  // type "02" instead.
  fx.rec(Body().blank().t("2R").t("FULL").i(2).i(2).i(1));
  fx.rec(Body().blank().t("ln"));
  fx.rec(Body().blank().i(4));
  // The values themselves use the same data record as a version-1 matrix.
  fx.rec(Body().blank().i(1).i(2).i(1).i(1).i(2).i(1).i(1).f(1).f(2));
  EXPECT_EQ(file_bytes(name), fx.bytes);
}
