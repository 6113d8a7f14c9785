// modelgen's code for a description of the older release (Statement-file version 61): its
// arithmetic in double precision, a scalar allocated before the first statement, the
// zero-divide settings, a conditional value and the range checks that end the last group.
#include <chrono>
#include <fstream>
#include <thread>

#include "quilma_run.h"
#include "platform/fileio.h"
#include "support/ordinary_run.h"

namespace quilma_test {
namespace {

const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";

const std::string kHead =
    "program t\nversion 61\ngenerated \"at 10:45:37 on 22-SEP-2017\"\n"  // lines 1-3
    "set B \"Big\" elements=a,b,c\nset A \"Small\" elements=a,c\nsubset A of B\n"  // 4-6
    "coefficient V real (B) \"V\"\ncoefficient W real (A) \"W\"\ncoefficient S real \"S\"\n"  // 7-9
    "phase BCBC\ngroup m00001\n";  // 10-11

class OlderCodegen : public QuilmaRun {
 protected:
  int generate(const std::string& body, std::string& out) {
    std::ofstream("t.model") << kHead << body;
    const Outcome o = run_program(kModelgen, {"t.model", "--print-code"});
    out = o.out;
    return o.rc;
  }
};

TEST_F(OlderCodegen, WritesTheOlderForms) {
  std::string code;
  ASSERT_EQ(generate("set-action B\nset-action A\nsubset-action A of B\n"
                     "zero-divide default=1\nzero-divide nonzero-by-zero default=0\n"
                     "formula kal=12 (all,j,A) V(j:m1) = SUM(k,B,V(k) - W(j)) + 2 * W(j) / V(j:m1)\n"
                     "zero-divide nonzero-by-zero default=off\n"
                     "formula kal=14 S = SUM(k,A,IF(W(k) < 0, 1) + ABS(W(k)))\n"
                     "range V GE 0\nrange W GE 0\n",
                     code),
            0)
      << code;
  const std::vector<std::string> wanted = {
      // The scalar before the first set statement, in the older storage entry's form.
      "if (PRELIM() != 0) {  // S\n    t_c5::ssal1c(3, dvinc5::MMNST, dvinc5::SSZ, errmes);",
      "  // statement 1: set B",
      // The settings of both defaults.
      "dvinc1::zdzval = 1.0f;",
      "dvinc1::ndzval = 0.0f;",
      // A step of a sum: the total and the summand's terms in double, rounded once.
      "sum1 = static_cast<float>(static_cast<double>(sum1) + static_cast<double>(c00001[(x_k - 1)]) - "
      "static_cast<double>(c00002[(x_j - 1)]));",
      // The operands of a guarded division rounded to single; the right-hand side rounded once.
      "const float num2 = static_cast<float>((2.0 * static_cast<double>(c00002[(x_j - 1)])));",
      "const float den3 = static_cast<float>(static_cast<double>(c00001[(dvinc6::SSMP(ssmpst(1) + x_j - 1) - 1)]));",
      "= static_cast<float>((static_cast<double>(sum1) + static_cast<double>(q4)));",
      // The conditional value and the magnitude.
      "(static_cast<double>(c00002[(x_k - 1)]) < 0.0 ? 1.0 : 0.0) + std::fabs(static_cast<double>(c00002[(x_k - 1)]))",
  };
  for (const std::string& w : wanted) EXPECT_NE(code.find(w), std::string::npos) << w << "\n" << code;
  EXPECT_LT(code.find(wanted[0]), code.find(wanted[1]));
  // Both range checks are in the group, and both calls reach kgpcuv.
  std::size_t checks = 0;
  for (auto p = code.find("kgpcuv("); p != std::string::npos; p = code.find("kgpcuv(", p + 1)) ++checks;
  EXPECT_EQ(checks, 2u);
}

// The older release's Statement file holds a formula's token cells and nothing before them: the
// actions keep their kind records, and the formula's step reads no record of its own.
TEST_F(OlderCodegen, FormulaHasNoKindRecord) {
  std::string code;
  ASSERT_EQ(generate("set-action B\nset-action A\nsubset-action A of B\n"
                     "formula kal=12 (all,j,A) W(j) = V(j:m1)\nformula kal=13 S = SUM(k,A,W(k))\n",
                     code),
            0)
      << code;
  EXPECT_EQ(code.find("kgfmkd"), std::string::npos) << code;
  ASSERT_EQ(run_program(kModelgen, {"t.model", "--axs", "t.axs", "--axt", "t.axt"}).rc, 0);
  const std::int32_t u = test_support::open_binary_unit("t.axs", false);
  std::vector<std::uint8_t> r;
  std::string iomsg;
  while (platform::unit_read_record(u, r, iomsg) == 0)
    if (std::string(r.begin(), r.end()) == "BCBC") break;
  // After the marker: each action's kind record and its one record, then the two formulas'
  // arrays, each one counted record of four blanks and its cells.
  std::vector<std::string> seen;
  while (platform::unit_read_record(u, r, iomsg) == 0) {
    std::string head(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(r.size(), 6)));
    if (r.size() == 10) seen.push_back("kind " + head.substr(4));
    else if (r.size() == 4) seen.push_back("marker " + head);
    else seen.push_back(head.substr(0, 4) == "    " ? "record" : "other");
  }
  platform::unit_close(u, false, iomsg);
  ASSERT_GE(seen.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 8),
            (std::vector<std::string>{"kind st", "record", "kind st", "record", "kind ss", "record", "record",
                                      "record"}));
  for (std::size_t k = 8; k < seen.size(); ++k) EXPECT_NE(seen[k], "kind fm") << k;
}

TEST_F(OlderCodegen, NothingAfterTheRangeChecks) {
  std::string out;
  EXPECT_EQ(generate("set-action B\nset-action A\nrange V GE 0\nformula kal=1 (all,j,A) W(j) = W(j)\n", out), 1);
  EXPECT_NE(out.find("t.model:15: the range checks are the last statements of the last group"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace quilma_test
