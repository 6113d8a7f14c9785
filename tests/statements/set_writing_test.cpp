// Sets written: every known set under a header of its own, the GAMS declaration, and the
// updated-data write that acts only for the updated versions.
#include "sets_test_support.h"

#include "statements/set_writing.h"

namespace {

// Checks the routines that write sets: kgwase for every known set, kgwse for a single one, and
// kgusel for the updated data. The fixture fills the set tables with three sets whose headers are
// chosen to clash, and the tests write binary or text files from them. A written file is closed
// and then opened again, either by headers(), which lists the header names in file order, or as
// plain text. Changes to the tables carry on through a test, so the order of the writes matters.
class SetWritingTest : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    tables(3);
    known(1, 1, {"x"});
    known(2, 2, {"AUS", "USA"});
    known(3, 4, {"p", "q"});
    dvinc5::STNM(1) = pad("A", 12);
    dvinc5::STNM(2) = pad("REG", 12);
    dvinc5::STNM(3) = pad("C", 12);
    for (int s = 1; s <= 3; ++s) {
      dvinc5::STRAVERAZ(s) = "n";
      dvinc5::STLB(s) = pad("label " + std::to_string(s), 80);
    }
    dvinc5::STELHD(1) = "HA01";
    // A blank header makes the set take its number, here 0002, which is just what set 3 has been
    // given as its own header.
    dvinc5::STELHD(2) = "    ";
    dvinc5::STELHD(3) = "0002";
  }
  std::vector<std::string> headers(const std::string& name) {
    const auto u = open_binary(name, false);
    // Room for ten headers of 40 characters; the list is cut below to the number found.
    std::vector<std::string> heads(10, std::string(40, ' '));
    std::int32_t n = 0;
    std::string e;
    lsthd2(u, 0, 10, "MX", StrArrayOut{heads, 40}, n, e);
    EXPECT_EQ(e, "");
    heads.resize(static_cast<std::size_t>(n));
    for (auto& h : heads) h = trim(h);
    close_unit(u);
    return heads;
  }
};

TEST_F(SetWritingTest, AllSetsUnderUniqueHeaders) {
  auto u = open_binary("sets.har", true);
  start();
  std::string e;
  kgwase('h', u, true, false, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM, dvinc5::SSZ,
         dvinc5::STELST, dvinc5::ELAD, dvinc5::STLB, dvinc5::STELHD, dvinc5::STRAVERAZ,
         dvinc3::MMEL, dvinc3::STEL, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  close_unit(u);
  EXPECT_TRUE(has_line(lines, " (Writing all sets with known elements.)"));
  EXPECT_TRUE(has_line(lines, " (Set 'REG')"));
  // Set 2 would default to 0002, but set 3 holds that name, so it moves to 2 + 3 = 0005. Set 3
  // keeps its header.
  EXPECT_EQ(headers("sets.har"), (std::vector<std::string>{"HA01", "0005", "0002"}));
  // Equal headers in any case: the later set moves to its number plus NUMST.
  dvinc5::STELHD(3) = "ha01";
  // Marks set 2 as post-simulation, so the first pass leaves it out.
  dvinc5::STRAVERAZ(2) = "y";
  u = open_binary("sets2.har", true);
  kgwase('h', u, true, false, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM, dvinc5::SSZ,
         dvinc5::STELST, dvinc5::ELAD, dvinc5::STLB, dvinc5::STELHD, dvinc5::STRAVERAZ,
         dvinc3::MMEL, dvinc3::STEL, quiet_status{});
  close_unit(u);
  // HA01 and ha01 count as equal, and both sets end up under numbers: set 1 at 1 + 3 = 0004 and
  // set 3 at 3 + 3 = 0006.
  EXPECT_EQ(headers("sets2.har"), (std::vector<std::string>{"0004", "0006"}));
  // Post-simulation pass 3 writes only the post-simulation sets.
  u = open_binary("sets3.har", true);
  kgwase('h', u, false, true, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM, dvinc5::SSZ,
         dvinc5::STELST, dvinc5::ELAD, dvinc5::STLB, dvinc5::STELHD, dvinc5::STRAVERAZ,
         dvinc3::MMEL, dvinc3::STEL, quiet_status{});
  close_unit(u);
  // Set 2 has its plain number this time, because set 3 no longer carries the header 0002.
  EXPECT_EQ(headers("sets3.har"), (std::vector<std::string>{"0002"}));
  e.clear();
  start();
  // With neither pass flag set there is no rule for choosing sets, so the call is refused; the
  // unit is already closed by now.
  kgwase('h', u, false, false, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM, dvinc5::SSZ,
         dvinc5::STELST, dvinc5::ELAD, dvinc5::STLB, dvinc5::STELHD, dvinc5::STRAVERAZ,
         dvinc3::MMEL, dvinc3::STEL, e);
  stop();
  EXPECT_EQ(e, "E-Expect FSTPAS or RaverazPass3 to be true here");
}

TEST_F(SetWritingTest, GamsDeclaration) {
  const auto u = open_text_unit("sets.gms");
  std::string e;
  kgwse('g', u, 2, dvinc5::MMNST, dvinc5::STNM, dvinc5::SSZ, dvinc5::STELST, dvinc5::ELAD,
        dvinc3::MMEL, dvinc3::STEL, "    ", "", e);
  ASSERT_EQ(e, "");
  close_unit(u);
  const auto lines = split_lines(read_bytes("sets.gms"));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines, (std::vector<std::string>{" ", "SET REG /", " ", "AUS", "USA", " ", "/;"}));
  // The elements of set 2 are still in the pool, so the status alone causes the refusal.
  dvinc5::STELST(2) = "u";
  start();
  kgwse('g', u, 2, dvinc5::MMNST, dvinc5::STNM, dvinc5::SSZ, dvinc5::STELST, dvinc5::ELAD,
        dvinc3::MMEL, dvinc3::STEL, "    ", "", e);
  stop();
  EXPECT_EQ(e, "E-Unexpected STELST u");
}

TEST_F(SetWritingTest, UpdatedDataOnlyForUpdatedVersions) {
  std::int32_t lfnowr = 0;
  std::string lffowr = " ", e;
  // Version 1: nothing opened, nothing written, no opener needed.
  kgusel("SETR", 1, 2, dvinc3::MMEL, dvinc3::STEL, 2, "REG", "regions", "", 0, lfnowr, lffowr, 1,
         dvinc5::MMNFL, dvinc5::AFN, dvinc5::AFS, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(lfnowr, 0);
  const auto u = open_binary("upd.har", true);
  // Tells kgusel that the output unit is already connected, so it has no need to open a file by
  // name.
  lfnowr = 1;
  kgusel("SETR", 1, 2, dvinc3::MMEL, dvinc3::STEL, 2, "REG", "regions", "", u, lfnowr, lffowr, 2,
         dvinc5::MMNFL, dvinc5::AFN, dvinc5::AFS, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  EXPECT_EQ(headers("upd.har"), (std::vector<std::string>{"SETR"}));
  // Version 5 counts as an updated one, so the call gets as far as the size check, and -1 is
  // refused there.
  kgusel("SETR", 1, -1, dvinc3::MMEL, dvinc3::STEL, 2, "REG", "regions", "", u, lfnowr, lffowr, 5,
         dvinc5::MMNFL, dvinc5::AFN, dvinc5::AFS, e);
  EXPECT_EQ(e, "E-Size too small");
}

}  // namespace
