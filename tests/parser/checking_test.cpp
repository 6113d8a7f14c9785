// Checking and compiling the extra statements of a Command file: the statement list, the
// RaveRaz flags, the code records, and the stop after statements with errors.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manual/manref.h"
#include "messages/run_variables.h"
#include "parser/extra_checking.h"
#include "platform/fileio.h"
#include "statement_fixture.h"
#include "tables/aux_records.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

namespace {

// Fixture that holds a Command file, runs kgpeac over it and reads back the code records. run()
// must come before kinds(), since it sets the unit that kinds() reads.
class Checking : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    model_sets({{"A", "n", "f", {"a", "b"}}, {"B", "n", "f", {"a", "b", "c"}}}, 4, 8, 12);
    std::string e;
    dvinc5::allfl(4, e);
    dvinc5::alltr(4, e);
    dvinc5::allwr(2, e);
    dvinc1::allrd(1, e);
    ASSERT_EQ(e, "");
    // File "in" is already known to the model, so a TRANSFER can name it without an XFILE
    // statement. It also counts in NUMFL, which is why one new file brings the total to 2.
    dvinc5::FLLNAM(1) = pad("in", 20);
    dvinc5::FLTYP(1) = "old";
    dvinc5::FLFM(1) = "h";
    dvinc5::FLUDST(1) = "y";
    dvinc5::NUMFL = 1;
    dvinc5::NUMTR = dvinc5::NUMWR = 0;
    for (std::int32_t s = 1; s <= 2; ++s) dvinc5::STRAVERAZ(s) = "n";
    // The names sim.exs and sim.inx that the tests look for follow from this Command file name.
    ovbas1::cmdfil = pad("sim.cmf", ovbas1::cmdfil.size());
  }
  std::vector<std::string> run(bool extraok, std::string& e) {
    std::int32_t exs = 0;
    bool exsopen = false;
    start();
    kgpeac(exs, exsopen, written_, extraok, 0, 0, e);
    exs_ = exs;
    return stop();
  }
  // Rewinds the code file and collects the statement kinds. A kind record is 6 bytes long, with
  // the two letters after the first 4 bytes; records of other lengths are passed over.
  std::vector<std::string> kinds() {
    std::vector<std::string> out;
    std::string iomsg;
    platform::unit_rewind(exs_, iomsg);
    std::vector<std::uint8_t> r;
    while (platform::unit_read_record(exs_, r, iomsg) == 0)
      if (r.size() == 6) out.emplace_back(r.begin() + 4, r.end());
    return out;
  }
  std::int32_t exs_ = 0;
  bool written_ = false;
};

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(Checking, StatementsEnteredAndCompiled) {
  // Five of these seven statements enter the list; "method" and XSET do not. The RaveRaz flag
  // takes effect after its own begin statement, so begin is "n", while the transfer and the end
  // statement are "y" and the subset is "n" again.
  hold({"method = euler ;", R"(xfile (new) out "out.har" ;)", "xraveraz (begin) ;",
        R"(xtransfer "ABCD" from file in to file out ;)", "xraveraz (end) ;",
        "xsubset A is subset of B ;", "XSET C (x) ;"});
  std::string e;
  const auto lines = run(true, e);
  ASSERT_EQ(e, "") << ::testing::PrintToString(lines);
  EXPECT_TRUE(mentions(lines, R"( [Starting to check "extra" statements on the Command file.])"));
  EXPECT_TRUE(mentions(lines, R"( [Finished checking "extra" statements on the Command file.])"));
  ASSERT_EQ(dvinc5::NUMIG, 5);
  const char* tp[] = {"fl", "ps", "tr", "ps", "ss"};
  const char* rv[] = {"n", "n", "y", "y", "n"};
  for (std::int32_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(dvinc5::IGTP(k), tp[k - 1]) << k;
    EXPECT_EQ(dvinc5::IGRAVERAZ(k), rv[k - 1]) << k;
  }
  EXPECT_EQ(dvinc5::NUMFL, 2);
  EXPECT_EQ(dvinc5::NUMTR, 1);
  EXPECT_EQ(dvinc5::NUMSS, 1);
  EXPECT_EQ(dvinc5::SSRAVERAZ(1), "n");
  EXPECT_TRUE(written_);
  EXPECT_FALSE(std::filesystem::exists("sim.inx"));
  // The file and RaveRaz statements leave no kind record. "dn" is the end record, written only
  // when checking succeeds.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"tr", "ss", "dn"}));
}

TEST_F(Checking, ErrorsStopTheRunAfterEveryStatementIsChecked) {
  // The header has five characters and the second statement lacks its "(". Finding both messages
  // shows that the first error does not end the checking.
  hold({R"(xtransfer "ABCDE" from file in to file in ;)", "xraveraz begin ;",
        "xsubset A is subset of B ;"});
  std::string e;
  const auto lines = run(true, e);
  EXPECT_EQ(e, R"(E-Errors found in "extra" statements on Command file)");
  EXPECT_TRUE(mentions(lines, " Headers are limited to 4 characters."));
  EXPECT_TRUE(mentions(lines, " Expected '('."));
  EXPECT_TRUE(mentions(lines, "%% Stopping because errors have been found in"));
  EXPECT_FALSE(mentions(lines, "Finished checking"));
  EXPECT_FALSE(std::filesystem::exists("sim.inx"));
  // The correct SUBSET is still compiled, but the file gets no end record.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"ss"}));
}

TEST_F(Checking, RefusedWhenTheProgramAllowsNone) {
  // The statement itself is correct, so the refusal comes from extraok alone.
  hold({"xsubset A is subset of B ;"});
  std::string e;
  const auto lines = run(false, e);
  EXPECT_EQ(e, "E-Extra statements not allowed");
  EXPECT_TRUE(mentions(lines, R"( Cannot have "extra" statements here.)"));
  EXPECT_TRUE(mentions(lines, "without selecting option NXS at the Code stage.)"));
  EXPECT_FALSE(std::filesystem::exists("sim.inx"));
}

TEST_F(Checking, CommandFileWithoutExtraStatements) {
  hold({"method = euler ;", "steps = 2 ;"});
  std::string e;
  const auto lines = run(true, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(mentions(lines, "Starting to check"));
  EXPECT_TRUE(mentions(lines, "Finished checking"));
  // With nothing to compile, sim.exs is still created but stays without kind records, not even
  // "dn", and written_ keeps its starting false.
  EXPECT_FALSE(written_);
  EXPECT_EQ(dvinc5::NUMIG, 0);
  EXPECT_FALSE(std::filesystem::exists("sim.inx"));
  EXPECT_TRUE(std::filesystem::exists("sim.exs"));
  EXPECT_TRUE(kinds().empty());
}

}  // namespace
