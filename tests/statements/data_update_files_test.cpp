// The files an update phase writes: the final updated file continued after its transferred
// arrays with the creation record, the intermediate versions made empty, and the repositioning
// of an approximate complementarity run.
#include "data_test_support.h"

#include <algorithm>
#include <filesystem>

#include "statements/header_update_files.h"
#include "statements/logical_files.h"

namespace {

using dvinc5::AFN;

class UpdateFilesTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    size_files(2);
    using namespace dvinc5;
    NUMFL = 1;
    FLLNAM(1) = pad("in", 20), FLTYP(1) = "old", FLFM(1) = "h", FLUDST(1) = "y", FLSM(1) = 1;
    AFN(1, 1) = pad("in.har", 512);
    AFN(1, 2) = pad("upd.har", 512);
    for (int v = 3; v <= 9; ++v) {
      AFN(1, v) = pad("in.ud" + std::to_string(v), 512);
      AFN(2, v) = pad("extra.ud" + std::to_string(v), 512);
    }
    write_ha("in.har", {{"AAAA", {1}}});
  }
  void prepare(std::int32_t kind, bool stepupd, bool termupd, std::string& e) {
    using namespace dvinc5;
    const std::vector<std::int32_t> mstsl{1};  // a Johansen run
    kgocuf(MMNFL, NUMFL, AFN, FLSM, FLTYP, FLFM, FLRLS, FLUDST, FLNTRU, kgun1_wrun(), kind,
           "Test program", termupd, false, stepupd, 1, 1, mstsl, "johans", false, e);
  }
};

TEST_F(UpdateFilesTest, FinalUpdatedFile) {
  struct Case {
    const char* what;
    bool approx, noaccurate;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"ordinary run: continued at its end", false, false,
       {"TRAN", "xxid", "TRA2", "OLD1", "XXCR"}},
      {"approximate run, accurate run follows: nothing written", true, false,
       {"TRAN", "xxid", "TRA2", "OLD1"}},
      {"approximate run alone: after the transferred arrays", true, true,
       {"TRAN", "xxid", "TRA2", "XXCR"}},
  };
  keep({"in.har"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two transferred arrays (an identification header between them), then an earlier update.
    write_ha("upd.har", {{"TRAN", {1}}, {"xxid", {0}}, {"TRA2", {2}}, {"OLD1", {3}}});
    dvinc5::FLNTRU(1) = 2;
    kgdatafiles::cpapprox = c.approx;
    kgdatafiles::cpnoaccurate = c.noaccurate;
    std::string e;
    start();
    prepare(2, false, false, e);
    stop();
    EXPECT_EQ(e, "");
    auto h = headers("upd.har");
    // The history follows the creation record.
    EXPECT_EQ(std::count(h.begin(), h.end(), "XXHS"), c.after.back() == "XXCR" ? 1 : 0);
    ASSERT_GE(h.size(), c.after.size());
    h.resize(c.after.size());
    EXPECT_EQ(h, c.after);
    EXPECT_FALSE(platform::unit_connected(kgun1_wrun()));
    expect_kept();
  }
}

TEST_F(UpdateFilesTest, IntermediateVersionsAndTheExtraFile) {
  keep({"in.har"});
  std::string e;
  prepare(3, false, false, e);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(std::filesystem::exists("in.ud3"));
  prepare(4, true, false, e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(std::filesystem::exists("in.ud4"));
  EXPECT_EQ(std::filesystem::file_size("in.ud4"), 0u);
  EXPECT_FALSE(std::filesystem::exists("extra.ud4"));
  // Updated terminal data: the extra logical file's version 5 stands for the final update.
  write_ha("upd.har", {});
  prepare(2, false, true, e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(std::filesystem::exists("extra.ud5"));
  expect_kept();
}

TEST_F(UpdateFilesTest, NoRoomForTheExtraFile) {
  size_files(1);
  dvinc5::NUMFL = 1;
  dvinc5::FLSM(1) = 1, dvinc5::FLTYP(1) = "old", dvinc5::FLFM(1) = "h", dvinc5::FLUDST(1) = "y";
  std::string e;
  start();
  prepare(2, false, true, e);
  stop();
  EXPECT_EQ(e, "E--TYPE: 1  POSITION: 430");
}

}  // namespace
