// modelgen's code for a description of the older release (Statement-file version 61): its
// arithmetic in double precision, a scalar allocated before the first statement, the
// zero-divide settings, a conditional value and the range checks that end the last group.
#include <chrono>
#include <fstream>
#include <thread>

#include "quilma_run.h"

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

TEST_F(OlderCodegen, NothingAfterTheRangeChecks) {
  std::string out;
  EXPECT_EQ(generate("set-action B\nset-action A\nrange V GE 0\nformula kal=1 (all,j,A) W(j) = W(j)\n", out), 1);
  EXPECT_NE(out.find("t.model:15: the range checks are the last statements of the last group"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace quilma_test
