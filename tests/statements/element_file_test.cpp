// The element file: fixed names parked at start-up, read back at set-up, the file deleted; and
// the names of a run that starts from a BCV file.
#include "sets_test_support.h"

#include <filesystem>

#include "headerarray/identification.h"
#include "messages/run_variables.h"
#include "messages/runcontrol.h"
#include "results/set_headers.h"
#include "statements/element_file.h"

namespace {

// Follows element names from a file into the run's set tables. On one path kgrfe parks the names
// of sets marked "f" in an element file, and kgtem, called later with the same el2, loads them and
// removes that file. On the other path kgrtb2 takes names, flags and addresses straight from a BCV
// file. The tests share the global set tables and write their own small input files before calling
// these routines.
class ElementFileTest : public SetsTest {
 protected:
  // Sets 1 and 3 have fixed names (a, b and z), set 2 none.
  void table_file(std::int32_t nfixed_names = 3) {
    tables(3);
    dvinc5::STELST(1) = "f";
    dvinc5::STELST(2) = "u";
    dvinc5::STELST(3) = nfixed_names == 3 ? "f" : "u";
    dvinc5::SZUB(1) = 2;
    dvinc5::SZUB(2) = 4;
    dvinc5::SZUB(3) = 1;
    std::string e;
    const auto w = open_binary("model.axt", true);
    // Set 2 has no names, hence address 0, and set 3 begins after the two names of set 1, at 3.
    // The addresses stay the same when only two names are written.
    std::vector<std::int32_t> elad = {1, 0, 3};
    putim(w, "ELAD", elad, 3, 1, 3, 1, "positions", e);
    std::vector<std::string> names = {"a", "b", "z"};
    putcv(w, "STEL", StrArrayIn{names, 12}, 3, 1, nfixed_names, 12, "names", e);
    ASSERT_EQ(e, "");
    close_unit(w);
    axt_ = open_binary("model.axt", false);
  }
  std::int32_t axt_ = 0;
};

TEST_F(ElementFileTest, FixedNamesThroughTheFile) {
  table_file();
  ovbas1::cmdfil = pad("sim.cmf", 512);  // the run's Command file
  std::int32_t el2 = 0;
  std::string e;
  kgrfe(axt_, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgtpei(1), 3);
  EXPECT_EQ(dvinc5::ELAD(3), 3);
  EXPECT_TRUE(std::filesystem::exists("sim.el2"));
  // Emptied so that the names checked below must have come from sim.el2, which took its name from
  // sim.cmf.
  dvinc3::STEL.release();
  kgtem(dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc3::MMEL, 3);
  EXPECT_EQ(dvinc3::STEL(1), pad("a", 12));
  EXPECT_EQ(dvinc3::STEL(2), pad("b", 12));
  EXPECT_EQ(dvinc3::STEL(3), pad("z", 12));
  EXPECT_FALSE(std::filesystem::exists("sim.el2"));
}

TEST_F(ElementFileTest, NoFixedNamesAndATemporaryName) {
  table_file(2);
  // With set 1 changed too, no set is marked "f", so the count is 0 even though the file holds two
  // names.
  dvinc5::STELST(1) = "u";
  ovbas1::cmdfil = pad("run.txt", 512);
  std::int32_t el2 = 0;
  std::string e;
  kgrfe(axt_, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgtpei(1), 0);
  EXPECT_FALSE(std::filesystem::exists("run.el2"));
  dvinc3::STEL.release();
  kgtem(dvinc5::MMNST, dvinc5::NUMST, dvinc5::STELST, dvinc5::ELAD, dvinc5::SZUB, el2, e);
  ASSERT_EQ(e, "");
  // The name table still gets one entry when there are no names to load.
  EXPECT_EQ(dvinc3::MMEL, 1);
  for (const auto& f : std::filesystem::directory_iterator("."))
    EXPECT_NE(f.path().extension(), ".el2");
}

// A BCV file with sets A (a, b), B (elements unknown) and C (z) at positions 1, 0, 3.
class BcvNamesTest : public SetsTest {
 protected:
  // Only the "ha" form is given the set names; with another type wrstel is skipped, which produces
  // the file without names that the failing read needs.
  std::int32_t bcv(const std::string& wt) {
    std::string e, w = wt;
    std::int32_t u = open_binary("run.bcv", true, wt == "ha");
    ovflwt("wr", u, w, e);
    if (wt == "ha") {
      const std::vector<std::int32_t> ssz = {2, 4, 1}, elad = {1, 0, 3};
      const std::vector<std::string> elst = {"k", "u", "k"}, rav = {"n", "n", "n"};
      const std::vector<std::string> stel = {"a", "b", "z"};
      wrstel(u, "ha", 3, 3, ssz, elst, 3, stel, false, false, 3, rav, true, elad, ssz, e);
    }
    EXPECT_EQ(e, "");
    close_unit(u);
    return open_binary("run.bcv", false, wt == "ha");
  }
  static std::string echo() {
    std::string eha(5, ' '), e;
    oveha(eha, e);
    return trim(eha);
  }
  void read(std::int32_t u, std::int32_t echo1, std::string& e) {
    kgrtb2(u, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::SZUB, dvinc5::ELAD,
           dvinc5::STELST, dvinc3::MMEL, dvinc3::STEL, echo1, e);
  }
};

TEST_F(BcvNamesTest, NamesFlagsAndAddressesTakenFromTheFile) {
  for (const std::int32_t echo1 : {1, 0}) {
    tables(3, 8);
    dvinc5::SSZ(1) = 2;
    dvinc5::SSZ(2) = 4;
    dvinc5::SSZ(3) = 1;
    std::string e;
    // The echo starts opposite to what echo1 asks for, so the check at the end proves that kgrtb2
    // set it: with echo1 = 1 it goes from off to on.
    ovseha(echo1 ? "off" : "on", e);
    const std::int32_t u = bcv("ha");
    read(u, echo1, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(dvinc5::NUMST, 3);
    EXPECT_EQ(dvinc5::STELST(1), "k");
    EXPECT_EQ(dvinc5::STELST(2), "u");
    EXPECT_EQ(dvinc5::ELAD(2), 0);
    EXPECT_EQ(dvinc5::ELAD(3), 3);
    EXPECT_EQ(names_of(1), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names_of(3), (std::vector<std::string>{"z"}));
    EXPECT_EQ(echo(), echo1 ? "on" : "off");
    close_unit(u);
  }
}

TEST_F(BcvNamesTest, AFileWithoutNamesStopsTheRunWithTheEchoOff) {
  tables(3, 8);
  std::string e;
  ovseha("on", e);
  const std::int32_t u = bcv("4b");
  // The echo is on before the call and echo1 asks for it on, so "off" afterwards can only come
  // from the way the failed read ends.
  read(u, 1, e);
  EXPECT_EQ(e, "E-RDSTE2:Elements not on BCV file");
  EXPECT_EQ(echo(), "off");
  close_unit(u);
}

}  // namespace
