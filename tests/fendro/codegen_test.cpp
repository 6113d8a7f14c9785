// modelgen's code generation from small descriptions: what it writes for a chain of subset maps
// and a guarded division, and the faults that stop it, each with its line.
#include <chrono>
#include <fstream>
#include <thread>

#include "fendro_fixture.h"
#include "platform/process.h"

namespace fendro_test {
namespace {

const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";

const std::string kHead =
    "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\n"  // lines 1-2
    "set B \"Big\" elements=a,b,c\nset A \"Small\" elements=a,c\nsubset A of B\n"  // 3-5
    "coefficient V real (B) \"V\"\ncoefficient W real (A) \"W\"\nphase BCBC\ngroup m00001\n";  // 6-9

// modelgen --print-code on the description; out receives what it wrote (the code, or the
// faults when there are any).
int generate(const std::string& body, std::string& out) {
  std::ofstream("t.model") << kHead << body;
  int pid = 0, status = -1;
  std::string message;
  EXPECT_EQ(platform::spawn_background({kModelgen, "t.model", "--print-code"}, "out.txt", pid, message), 0)
      << message;
  while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  out = read_bytes("out.txt");
  return status;
}

class Codegen : public MessageTest {};

TEST_F(Codegen, ChainOfSubsetMapsAndAGuardedDivision) {
  std::string code;
  ASSERT_EQ(generate("set-action B\nset-action A\nsubset-action A of B\n"
                     "zero-divide nonzero-by-zero default=0\n"
                     "formula kal=12 (all,j,A) V(j:m1) = 100 * (W(j) - V(j:m1)) / W(j)\n",
                     code),
            0)
      << code;
  // The target's position through map 1, and both defaults, stored as they are.
  EXPECT_NE(code.find("c00001[(dvinc6::SSMP(ssmpst(1) + x_j - 1) - 1)] = q"), std::string::npos) << code;
  EXPECT_NE(code.find("q3 = ndzval;"), std::string::npos);
  EXPECT_NE(code.find("q3 = zdzval;"), std::string::npos);
  EXPECT_NE(code.find("at line 12 in the KAL file"), std::string::npos);
  // Each array is allocated after the set statement of its last set, in the preliminary pass.
  EXPECT_NE(code.find("t_c5::ssal1c(1, 1, 2, dvinc5::MMNST"), std::string::npos);
}

TEST_F(Codegen, ZeroByZeroDefaultSetByTheGroupAndTurnedOff) {
  std::string code;
  ASSERT_EQ(generate("set-action B\nset-action A\nsubset-action A of B\nzero-divide default=1\n"
                     "formula kal=12 (all,j,B) V(j) = V(j) / V(j)\nzero-divide default=off\n"
                     "formula kal=14 (all,j,B) V(j) = V(j) / V(j)\n",
                     code),
            0)
      << code;
  // The group sets the default at the statement's place, except in post-simulation passes 2, 3.
  EXPECT_NE(code.find("if (kgraveraz1_pass2() == 0 && kgraveraz1_pass3() == 0) dvinc1::zdzval = 1.0f;"), std::string::npos);
  // Under the default, zero by zero takes zdzval and a nonzero by zero is problem 4; with the
  // default off any zero divisor is problem 2 and there is no zero-by-zero branch.
  const std::size_t second = code.find("constexpr std::string_view me = \"S00002\";");
  ASSERT_NE(second, std::string::npos);
  const std::string one = code.substr(0, second), two = code.substr(second);
  EXPECT_NE(one.find("q3 = zdzval;"), std::string::npos);
  EXPECT_NE(one.find("ier = 4;"), std::string::npos);
  EXPECT_EQ(two.find("= zdzval;"), std::string::npos);
  EXPECT_NE(two.find("ier = 2;"), std::string::npos);
  std::string out;
  EXPECT_EQ(generate("set-action B\nset-action A\nzero-divide default=W\n", out), 1);
  EXPECT_NE(out.find("t.model:12: the generated code sets the zero-by-zero default to a number only"), std::string::npos)
      << out;
}

TEST_F(Codegen, FixedElementOfASubsetThroughItsMap) {
  std::string code;
  ASSERT_EQ(generate("set-action B\nset-action A\nsubset-action A of B\n"
                     "formula kal=12 V(\"c\":m1) = W(\"c\")\n",
                     code),
            0)
      << code;
  // "c" is the second element of A: its place in B is looked up through map 1 at run time.
  EXPECT_NE(code.find("c00001[(dvinc6::SSMP(ssmpst(1) + 2 - 1) - 1)] = "), std::string::npos) << code;
  EXPECT_NE(code.find("c00002[(2 - 1)]"), std::string::npos) << code;
  // An empty A has no entry of its own in the map pool: the run stops before the loops.
  EXPECT_NE(code.find("if (std::max<std::int32_t>(ssz(2), 0) < 1) return raise_error(me, "
                      "\"E-Set A is empty: its element has no place\", errmes);"),
            std::string::npos);
}

TEST_F(Codegen, CountsInIntegerArithmetic) {
  std::string code;
  ASSERT_EQ(generate("set-action B\nset-action A\nformula kal=12 (all,j,B) V(j) = SUM(k,A,1)\n", code), 0) << code;
  // A 4-byte integer total, through ovintop only outside plus or minus 1,000,000,000, stored as
  // a real; the statement routines then need the integer operations.
  EXPECT_NE(code.find("std::int32_t count1 = 0;"), std::string::npos) << code;
  EXPECT_NE(code.find("count1 = count1 >= -1000000000 && count1 <= 1000000000 ? count1 + 1 : ovintop(\"+\", count1, 1);"),
            std::string::npos);
  EXPECT_NE(code.find("c00001[(x_j - 1)] = static_cast<float>(count1);"), std::string::npos);
  EXPECT_NE(code.find("#include \"utilities/numbers.h\""), std::string::npos);
}

TEST_F(Codegen, MapStepNamedByItsSetAndARangeCheckOutsideTheList) {
  std::string code;
  ASSERT_EQ(generate("set-action B\nset-action A\nsubset-action A of B\n"
                     "formula kal=12 (all,j,A) W(j) = V(j:B)\nrange V GE 0 unlisted\n",
                     code),
            0)
      << code;
  // The step into B is map 1; the range check follows the formula's step, under its number.
  EXPECT_NE(code.find("c00001[(dvinc6::SSMP(ssmpst(1) + x_j - 1) - 1)]"), std::string::npos) << code;
  const std::size_t step = code.find("t_model::formula_step(1, axsun, errmes);");
  const std::size_t check = code.find("// statement 4: range check");
  ASSERT_NE(step, std::string::npos);
  ASSERT_NE(check, std::string::npos);
  EXPECT_LT(step, check);
  EXPECT_NE(code.find("kgpcuv(\"kg\"", check), std::string::npos);
}

TEST_F(Codegen, FaultsNameTheirLines) {
  struct Case {
    std::string body, fault;
  };
  const std::vector<Case> cases = {
      {"set-action B\nset-action A\nformula kal=1 (all,j,A) V(j) = W(j)\n",
       "t.model:12: code cannot be generated for this formula: index 'j' of 'V' needs a chain of subset maps to its set"},
      {"set-action B\nset-action A\nformula (all,j,A) W(j) = W(j)\n",
       "t.model:12: a formula of a program with code needs kal="},
      {"set-action A\nset-action B\n", "t.model:10: set statement 1 must define set 1"},
      {"set-action B\n", "t.model:7: no set statement defines the sets of 'W'"},
      {"set-action B\nset-action A\nformula kal=1 (all,j,A) W(j) = W(j:m2)\n",
       "t.model:12: 'm2' is not a subset map (m1 to m1)"},
      {"set-action B\nset-action A\nformula kal=1 V(\"b\":m1) = 0\n", "t.model:12: 'b' is not an element of 'A'"},
      {"set-action B\nset-action A\nformula kal=1 W(\"a\":m1) = 0\n",
       "t.model:12: the chain of element 'a' does not end in the set of 'W'"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(generate(c.body, out), 1) << c.body;
    EXPECT_NE(out.find(c.fault), std::string::npos) << out;
    EXPECT_EQ(out.find("// ----"), std::string::npos);
  }
}

}  // namespace
}  // namespace fendro_test
