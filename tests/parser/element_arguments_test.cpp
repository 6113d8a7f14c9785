// Set elements as arguments: fixed sets, refused kinds, and one-element sets made and reused
// for sets whose elements are known only at run time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/manref.h"
#include "parser/element_arguments.h"
#include "parser/token_records.h"
#include "platform/fileio.h"
#include "utilities/unit_table.h"
#include "statement_fixture.h"
#include "support/release_lane.h"

namespace {

class ElementArguments : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    model_sets({
        {"COM", "n", "f", {"food", "agr", "verylongname"}},
        {"RT", "n", "r", {}},
        {"IT", "i", "i", {}, "n", "y", 0, 1, 0, 9},
        {"UN", "n", "u", {}},
        {"RT2", "i", "r", {}},
        {"ONE", "n", "f", {"wheat"}},
        {"S@rice", "n", "f", {"x", "y"}},
        {"RVR", "n", "f", {"corn"}, "y"},
    }, 4, 8, 8);
    // ONE is a subset of RT2; RVR of RT, by a RaveRaz statement.
    dvinc5::SSLTSN(1) = 6;
    dvinc5::SSBGSN(1) = 5;
    dvinc5::SSRAVERAZ(1) = "n";
    dvinc5::SSLTSN(2) = 8;
    dvinc5::SSBGSN(2) = 2;
    dvinc5::SSRAVERAZ(2) = "y";
    dvinc5::NUMSS = 2;
    hold({R"(xwrite c("e");)"});
    ctx_ = begin(1);
  }
  struct Found {
    std::int32_t position = -1, set = -1;
    std::vector<std::string> lines;
    std::string e;
  };
  Found find(const std::string& el, std::int32_t setno, const std::string& cr = "n") {
    Found f;
    start();
    klscen(el, setno, f.position, f.set, cr, inf_, 0, 11, ctx_, f.e);
    f.lines = stop();
    return f;
  }
  StatementContext ctx_;
};

TEST_F(ElementArguments, FixedAndRefusedSets) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  struct Case {
    std::string el;
    std::int32_t setno, position, set;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"FOOD", 1, 1, 1, {}},
      {"agr", 1, 2, 1, {}},
      {"VERYLONGNAMEXYZ", 1, 3, 1, {}},
      {"meat", 1, 0, 0, {"  Expected an element of the set 'COM'."}},
      {"y1", 3, 0, 0,
       {"  Intertemporal elements of intertemporal sets are not", "   allowed as arguments.",
        "   [See Section 4.2.4 of OVD-2.]"}},
      {"a", 4, 0, 0, {"  No elements of the set 'UN' have been declared."}},
  };
  std::int32_t errors = 0;
  for (const Case& c : cases) {
    const Found f = find(c.el, c.setno);
    ASSERT_EQ(f.e, "") << c.el;
    EXPECT_EQ(f.position, c.position) << c.el;
    EXPECT_EQ(f.set, c.set) << c.el;
    if (!c.messages.empty()) ++errors;
    ASSERT_GE(f.lines.size(), c.messages.size()) << c.el;
    for (std::size_t i = 0; i < c.messages.size(); ++i)
      EXPECT_EQ(f.lines[f.lines.size() - c.messages.size() + i], c.messages[i]) << c.el;
  }
  EXPECT_EQ(klsdec::nsmer, errors);
  EXPECT_EQ(dvinc5::NUMST, 8);
  EXPECT_EQ(dvinc5::NUMSS, 2);
}

TEST_F(ElementArguments, OneElementSetsMadeAndReused) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  // First use: S@food made (set 9, element 8) and made a subset of RT.
  Found f = find("food", 2);
  ASSERT_EQ(f.e, "");
  EXPECT_EQ(f.set, 9);
  EXPECT_EQ(f.position, 1);
  EXPECT_EQ(dvinc5::NUMST, 9);
  EXPECT_EQ(dvinc5::STNM(9), pad("S@food", 12));
  EXPECT_EQ(dvinc5::STLB(9), pad("Set with one element food, a subset of RT", 80));
  EXPECT_EQ(dvinc5::STELST(9), "f");
  EXPECT_EQ(dvinc5::STTP(9), "n");
  EXPECT_EQ(dvinc5::SZUB(9), 1);
  EXPECT_EQ(dvinc5::ELAD(9), 8);
  EXPECT_EQ(dvinc5::STRAVERAZ(9), "n");
  EXPECT_EQ(dvinc5::STISCN(9), -1);
  EXPECT_EQ(dvinc3::STEL(8), pad("food", 12));
  EXPECT_EQ(kgtpei(1), 8);
  EXPECT_EQ(dvinc5::NUMSS, 3);
  EXPECT_EQ(dvinc5::SSLTSN(3), 9);
  EXPECT_EQ(dvinc5::SSBGSN(3), 2);
  EXPECT_EQ(dvinc5::SSRAVERAZ(3), "n");
  EXPECT_EQ(dvinc5::NUMIG, 2);
  EXPECT_EQ(dvinc5::IGTP(1), "st");
  EXPECT_EQ(dvinc5::IGTP(2), "ss");
  // Second use: found as a subset of RT already; nothing added.
  f = find("Food", 2);
  EXPECT_EQ(f.set, 9);
  EXPECT_EQ(dvinc5::NUMST, 9);
  EXPECT_EQ(dvinc5::NUMSS, 3);
  // The one-element set ONE (a subset of RT2) is taken for RT too: one relation more.
  f = find("wheat", 2);
  EXPECT_EQ(f.set, 6);
  EXPECT_EQ(dvinc5::NUMST, 9);
  EXPECT_EQ(dvinc5::NUMSS, 4);
  EXPECT_EQ(dvinc5::SSLTSN(4), 6);
  EXPECT_EQ(dvinc5::SSBGSN(4), 2);
  // S@rice is taken by a set of two elements: the numbered name; an intertemporal argument set
  // gives its type to the new set.
  f = find("rice", 5);
  EXPECT_EQ(f.set, 10);
  EXPECT_EQ(dvinc5::STNM(10), pad("S@xxxx1", 12));
  EXPECT_EQ(dvinc5::STTP(10), "i");
  EXPECT_EQ(klsdec::nsmer, 0);
}

TEST_F(ElementArguments, RaveRazOneElementSets) {
  // Outside RaveRaz statements RVR (and its RaveRaz relation) is not seen: S@corn is made.
  Found f = find("corn", 2, "n");
  EXPECT_EQ(f.set, 9);
  EXPECT_EQ(dvinc5::STNM(9), pad("S@corn", 12));
  // In a RaveRaz statement RVR stands for corn; a new set and relation are RaveRaz ones.
  f = find("corn", 2, "y");
  EXPECT_EQ(f.set, 8);
  f = find("agr2", 2, "y");
  EXPECT_EQ(f.set, 10);
  EXPECT_EQ(dvinc5::STRAVERAZ(10), "y");
  EXPECT_EQ(dvinc5::SSRAVERAZ(dvinc5::NUMSS), "y");
}

TEST_F(ElementArguments, FullTablesAndUnknownKinds) {
  dvinc5::MMNST = 8;  // no room for a new set
  Found f = find("food", 2);
  EXPECT_EQ(f.e.substr(0, 25), "E-Parameter value problem");
  bool named = false;
  for (const std::string& l : f.lines) named = named || l.find("'MMNST'") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(f.set, 0);
  dvinc5::STELST(4) = "Z";
  f = find("a", 4);
  EXPECT_EQ(f.e.substr(0, 20), "E-Unexpected STELST");
}

}  // namespace

namespace {

TEST_F(ElementArguments, OlderReleaseTexts) {
  Found f;
  start();
  klscen("food", 2, f.position, f.set, "n", inf_, 0, 11, ctx_, f.e, true);
  klscen("y1", 3, f.position, f.set, "n", inf_, 0, 11, ctx_, f.e, true);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(f.e, "");
  EXPECT_EQ(dvinc5::STLB(9), pad("Set RT          for element food", 80));
  EXPECT_EQ(lines.back(), "   allowed as arguments. See section 4.2.4 of OVD-2.");
}

}  // namespace

namespace {

// The element names on the direct-access element file, as in the model programs.
TEST_F(ElementArguments, ElementFile) {
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = "elements.da";
  rq.status = platform::FileStatus::replace;
  rq.access = platform::FileAccess::direct;
  rq.form = platform::FileForm::unformatted;
  rq.recl = 12;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  for (std::int32_t k = 1; k <= kgtpei(1); ++k) klptrc(u, k, dvinc3::STEL(k), e);
  ASSERT_EQ(e, "");
  units1[units1_element] = u;
  dvinc3::STEL.fill(std::string(12, ' '));  // only the file holds them now
  Found f = find("Agr", 1);
  EXPECT_EQ(f.e, "");
  EXPECT_EQ(f.position, 2);
  f = find("food", 2);
  EXPECT_EQ(f.set, 9);
  std::string rec(12, ' ');
  klgtrc(u, 8, rec, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(rec, "food        ");
  EXPECT_EQ(kgtpei(1), 8);
  platform::unit_close(u, false, iomsg);
  EXPECT_EQ(read_bytes("elements.da").substr(7 * 12), "food        ");
}

}  // namespace
