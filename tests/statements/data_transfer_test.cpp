// TRANSFER actions: a named header, the unread and the unwritten headers, onto a new file and
// onto the updated version, with the counts of arrays transferred onto updated files.
#include "data_test_support.h"

#include "messages/release.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "statements/logical_files.h"
#include "statements/transfers.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

namespace {

using dvinc5::AFN;
using dvinc5::AFS;

struct Transfer {
  const char* header;
  std::int32_t fln2;  // -1: the updated version of file 1
  const char* ifexists = "n";
};

class TransferTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    size_files(3);
    using namespace dvinc5;
    NUMFL = 2;
    FLLNAM(1) = pad("in", 20), FLTYP(1) = "old", FLFM(1) = "h", FLUDST(1) = "y", FLSM(1) = 1;
    FLLNAM(2) = pad("out", 20), FLTYP(2) = "new", FLFM(2) = "h", FLSM(2) = 1;
    AFN(1, 1) = pad("from.har", 512);
    AFN(1, 2) = pad("upd.har", 512);
    AFN(2, 1) = pad("new.har", 512);
    write_ha("from.har", {{"XXHS", {0}}, {"AAAA", {1}}, {"BBBB", {2}}, {"CCCC", {3}},
                          {"DDDD", {4}}, {"EEEE", {5}}, {"xxab", {6}}});
    write_ha("new.har", {{"ZZZZ", {9}}});
    write_ha("upd.har", {});
    // The model reads BBBB, takes a set's elements from CCCC, writes DDDD to "out" and names EEEE
    // in another TRANSFER to "out".
    std::string e;
    dvinc1::allrd(1, e), allwr(1, e), alltr(1, e), allst("p", 1, e), allss("p", 1, e);
    ASSERT_EQ(e, "");
    dvinc1::RDHD(1) = "BBBB", dvinc1::RDFLN(1) = 1, dvinc1::NUMRD = 1;
    WRHD(1) = "DDDD", WRFLN(1) = 2, NUMWR = 1;
    TRHD(1) = "EEEE", TRFLN2(1) = 2, NUMTR = 1;
    STELHD(1) = "CCCC", STELFN(1) = 1, NUMST = 1;
    SSENHD(1) = "    ", SSENFN(1) = 1, NUMSS = 1;
  }

  // The records of the transfers on a statement unit, positioned at the first.
  std::int32_t statements(const std::vector<Transfer>& ts) {
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = "extra.exs";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0);
    for (const auto& t : ts) {
      platform::RecordWriter k;
      k.put_text("TRNS", 4), k.put_text("tr", 2);
      platform::unit_write_record(u, k.bytes(), iomsg);
      platform::RecordWriter r;
      r.put_text("TRNS", 4), r.put_text(t.header, 4), r.put_i32(1), r.put_i32(t.fln2);
      if (!ovrelease::older_release) r.put_text(t.ifexists, 1);
      platform::unit_write_record(u, r.bytes(), iomsg);
    }
    platform::unit_rewind(u, iomsg);
    return u;
  }
  void transfer(std::int32_t axsun, bool fstpas, std::string& e) {
    using namespace dvinc5;
    kgtrhd("kg", axsun, true, true, fstpas, true, kgun1_rdun(), kgun1_wrun(), lfnord_, lfnowr_,
           lffowr_, MMNFL, NUMFL, AFN, AFS, FLLNAM, FLFM, FLTYP, FLUDST, FLNTRU, 1, 1,
           dvinc1::MMNRD, dvinc1::NUMRD, dvinc1::RDHD, dvinc1::RDFLN, MMNWR, NUMWR, WRHD, WRFLN,
           MMNTR, NUMTR, TRHD, TRFLN1, TRFLN2, TRIFHEADEREXISTS, 1, NUMST, STELHD, STELFN, 1,
           NUMSS, SSENHD, SSENFN, e);
  }
  void finish() {
    std::string e;
    if (lfnowr_) clnwhf(kgun1_wrun(), "keep", e);
    if (lfnord_) clseq(kgun1_rdun(), "keep", e);
    lfnowr_ = lfnord_ = 0;
  }
  std::int32_t lfnord_ = 0, lfnowr_ = 0;
  std::string lffowr_ = " ";
};

TEST_F(TransferTest, FormsAndDestinations) {
  struct Case {
    const char* what;
    Transfer t;
    std::vector<std::string> out, upd;  // headers afterwards
    std::int32_t counted;
  };
  const std::vector<Case> cases = {
      {"a named header to the new file", {"AAAA", 2}, {"ZZZZ", "AAAA"}, {}, 0},
      {"unread to the new file", {" % r", 2}, {"ZZZZ", "AAAA"}, {}, 0},
      {"unwritten to the new file", {" % w", 2}, {"ZZZZ", "AAAA", "BBBB", "CCCC"}, {}, 0},
      {"a named header to the updated file", {"BBBB", -1}, {"ZZZZ"}, {"BBBB"}, 1},
      {"unread to the updated file", {" % r", -1}, {"ZZZZ"}, {"AAAA", "DDDD", "EEEE"}, 3},
      {"a missing header that may be missing", {"QQQQ", 2, "y"}, {"ZZZZ"}, {}, 0},
  };
  keep({"from.har"});
  const std::string newbytes = read_bytes("new.har"), updbytes = read_bytes("upd.har");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_text("new.har", newbytes);
    write_text("upd.har", updbytes);
    dvinc5::FLNTRU(1) = 0;
    const std::int32_t axs = statements({c.t});
    std::string e;
    start();
    transfer(axs, true, e);
    auto lines = stop();
    if (ovrelease::older_release && *c.t.ifexists == 'y') {
      // The older release has no if-header-exists qualifier: the missing header stops the run.
      EXPECT_EQ(e.rfind("E-header \"QQQQ\" not found", 0), 0u) << e;
      EXPECT_FALSE(has_line(lines, R"( [Header "QQQQ" does not exist. Nothing to transfer.])"));
      finish();
      std::string ce;
      platform::unit_close(axs, false, ce);
      continue;
    }
    EXPECT_EQ(e, "");
    EXPECT_EQ(dvinc5::FLNTRU(1), c.counted);
    if (c.t.fln2 > 0) {
      // The new file stays open for the WRITEs and TRANSFERs that follow.
      EXPECT_EQ(lfnowr_, 2);
      EXPECT_EQ(AFS(2, 1), "w");
    }
    finish();
    EXPECT_EQ(headers("new.har"), c.out);
    EXPECT_EQ(headers("upd.har"), c.upd);
    EXPECT_EQ(read_bytes("new.har").substr(0, newbytes.size()), newbytes);
    if (*c.t.ifexists == 'y') {
      EXPECT_TRUE(has_line(lines, R"( [Header "QQQQ" does not exist. Nothing to transfer.])"));
    }
    expect_kept();
    std::string ce;
    platform::unit_close(axs, false, ce);
  }
}

// The headers of the model's tables are compared with the listed ones over 40 characters; the
// older release compares only their first 4, so a longer entry still names its header there.
TEST_F(TransferTest, HeaderComparisonWidth) {
  dvinc5::TRHD(1) = "EEEE+";
  keep({"from.har"});
  const std::int32_t axs = statements({{" % w", 2}});
  std::string e;
  start();
  transfer(axs, true, e);
  stop();
  EXPECT_EQ(e, "");
  finish();
  if constexpr (ovrelease::older_release)
    EXPECT_EQ(headers("new.har"), (std::vector<std::string>{"ZZZZ", "AAAA", "BBBB", "CCCC"}));
  else
    EXPECT_EQ(headers("new.har"), (std::vector<std::string>{"ZZZZ", "AAAA", "BBBB", "CCCC", "EEEE"}));
  expect_kept();
  std::string ce;
  platform::unit_close(axs, false, ce);
}

TEST_F(TransferTest, TwoTransfersAndOtherPasses) {
  keep({"from.har", "upd.har"});
  const std::string newbytes = read_bytes("new.har");
  // Outside the first pass only the records are read: the second action is still found.
  std::int32_t axs = statements({{"AAAA", 2}, {"BBBB", 2}});
  std::string e;
  start();
  transfer(axs, false, e);
  transfer(axs, false, e);
  stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_bytes("new.har"), newbytes);
  std::string ce;
  platform::unit_close(axs, false, ce);
  // Two transfers in the first pass: the second copy follows the first.
  axs = statements({{"AAAA", 2}, {"BBBB", 2}, {"QQQQ", 2}});
  start();
  transfer(axs, true, e);
  transfer(axs, true, e);
  EXPECT_EQ(e, "");
  transfer(axs, true, e);
  stop();
  EXPECT_EQ(e.rfind("E-header \"QQQQ\" not found", 0), 0u) << e;
  finish();
  EXPECT_EQ(headers("new.har"), (std::vector<std::string>{"ZZZZ", "AAAA", "BBBB"}));
  expect_kept();
}

}  // namespace
