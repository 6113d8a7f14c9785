// nolvar's sample experiments, and the tariff cut with subtotals, in two subintervals, under
// automatic accuracy and with "<cmf>" in a file name, run with one and with two servants: each
// gives the arrays of the run without servants that starts the later calculations from the first
// step's pivots as they do (-likeserv1, -likeserv2), and no warning that run does not give.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nolvar_runs.h"
#include "servant_likeness.h"

namespace {

using namespace nolvar_runs;
using servant_likeness::expect_like;

struct Kind {
  const char* name;
  std::string cmf;
  const char* stem;                // of the Solution, SLC, Extrapolation Accuracy and LOG files
  const char* updated;             // the updated data file
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

std::string tariff_with(const std::string& line, const std::string& by) {
  return with(shipped("nolvar_tariff.cmf"), line, by);
}

const Kind& kind(int k) {
  static const std::vector<Kind> kinds = {
      {"tariff", shipped("nolvar_tariff.cmf"), "nolvar_tariff", "nolvar_tariff_upd.har"},
      {"numeraire", shipped("nolvar_numeraire.cmf"), "nolvar_numeraire", "nolvar_numeraire_upd.har"},
      {"productivity", shipped("nolvar_productivity.cmf"), "nolvar_productivity", "nolvar_productivity_upd.har"},
      {"subtotals",
       tariff_with("shock tms = uniform -10 ;",
                   "shock tms = uniform -10 ;\nsubtotal tms(TRAD_COMM,REG,\"r1\") = tariffs on imports into r1 ;\n"
                   "subtotal tms(TRAD_COMM,REG,\"r2\") tms(TRAD_COMM,REG,\"r3\") = the other tariffs ;"),
       "nolvar_tariff", "nolvar_tariff_upd.har"},
      // A later subinterval starts from the pivots and the pattern that the master's own last
      // calculation left. While the pattern sent to the analyse keeps growing, the master that
      // did every calculation holds a larger one than the master whose servants did the later
      // calculations, so the two runs pivot differently from the second subinterval on (in
      // the last bits). Without that growth they must agree bit for bit.
      {"subintervals",
       tariff_with("steps = 2 4 6 ;", "steps = 2 4 6 ;\nsubintervals = 2 ;\npivots keep adding MA48 = no ;"),
       "nolvar_tariff", "nolvar_tariff_upd.har"},
      {"accuracy",
       tariff_with("steps = 2 4 6 ;", "steps = 2 4 6 ;\nautomatic accuracy = yes ;\npivots keep adding MA48 = no ;"),
       "nolvar_tariff", "nolvar_tariff_upd.har"},
      // The servants run on their copies of the Command file: "<cmf>" stands for the master's
      // s.cmf there too.
      {"cmfname",
       tariff_with("updated file data = nolvar_tariff_upd.har ;", "updated file data = <cmf>_upd.har ;"),
       "nolvar_tariff", "s_upd.har"},
  };
  return kinds[static_cast<std::size_t>(k)];
}

class NolvarServantLikeness : public NolvarProgram, public ::testing::WithParamInterface<int> {};

TEST_P(NolvarServantLikeness, ServantsGiveTheArraysAndWarningsOfTheRunLikeThem) {
  const Kind& k = kind(GetParam());
  SCOPED_TRACE(k.name);
  const std::string stem = k.stem;
  const std::vector<std::string> files = {stem + ".sl4", stem + ".slc", k.updated};
  for (const char* n : {"1", "2"}) {
    const std::string serv = std::string("serv") + n, like = std::string("likeserv") + n;
    const Outcome s = run(serv, k.cmf, {"-" + serv});
    ASSERT_EQ(s.rc, 0) << serv << "\n" << s.out;
    EXPECT_NE(s.out.find("[Servant to do multi-step calculation 3 started"), std::string::npos) << serv;
    const Outcome l = run(like, k.cmf, {"-" + like});
    ASSERT_EQ(l.rc, 0) << like << "\n" << l.out;
    expect_like(like, serv, files, stem + ".log");
    servant_likeness::expect_same_text(fs::path(like) / (stem + ".xac"), fs::path(serv) / (stem + ".xac"));
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, NolvarServantLikeness, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kind(i.param).name); });

}  // namespace
