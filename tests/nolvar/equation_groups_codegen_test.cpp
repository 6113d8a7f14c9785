// modelgen's equation groups of the catalogue frame from a small description: each group's
// source with its own compiled routines and its calls in model order, the table of the groups,
// and the faults of the group lines, each with its line.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/terminal_capture.h"

namespace {

const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";

const std::string kHead =
    "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\ncode-frame catalogue groups=1\nflags 2 3 8\n"  // 1-4
    "file data \"Data\" name=t.har type=old form=h\n"                                                // 5
    "set C \"Goods\" elements=a,b\nset R \"Regions\" elements=x,y,z\n"                               // 6-7
    "coefficient V real (C,R) \"V\"\ncoefficient S real (C) \"S\"\n"                                 // 8-9
    "variable p (C) \"p\"\nvariable q (C) \"q\"\nvariable w (R) \"w\"\n"                             // 10-12
    "equation E_p (C) \"E_p\"\nequation E_q (C) \"E_q\"\nequation E_w (R) \"E_w\"\n"                 // 13-15
    "phase BCBC\ngroup m00001\nset-action C\nset-action R\n"                                         // 16-19
    "read V file=data header=VVAL\nformula kal=30 (all,c,C) S(c) = SUM(k,R,V(c,k))\nphase BEQS\n";  // 20-22

const std::string kCompiledP = "compiled 1 E_p p statement=9 rows=(c,C)\nterm column=(c) value=S(c)\n";
const std::string kDescribedPq = "submatrix E_p q sign=- value=V loops=C further=R cargs=1,2\n";
const std::string kDescribedQq = "submatrix E_q q sign=+ value=1 loops=C\n";
const std::string kCompiledW = "compiled 4 E_w w statement=11 rows=(r,R)\nterm within=(c,C) column=(r) value=V(c,r)\n";

// modelgen --print-code on the head and body; out receives what it wrote (the code, or the
// faults when there are any).
int generate(const std::string& body, std::string& out) {
  std::ofstream("t.model") << kHead << body;
  int pid = 0, status = -1;
  std::string message;
  EXPECT_EQ(platform::spawn_background({kModelgen, "t.model", "--print-code"}, "out.txt", pid, message), 0)
      << message;
  while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in("out.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return status;
}

// The text of one generated file of --print-code's output.
std::string file_of(const std::string& out, const std::string& name) {
  const std::string mark = "// ---- " + name + "\n";
  const auto at = out.find(mark);
  if (at == std::string::npos) return "";
  const auto end = out.find("// ---- ", at + mark.size());
  return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class EquationGroupsCodegen : public MessageTest {};

// The group lines may stand anywhere in the phase; each submatrix goes to the group of its
// equation, the echo before an equation's first call, a described submatrix on a coefficient
// with the sizes of the coefficient's sets.
TEST_F(EquationGroupsCodegen, OneSourcePerGroupWithItsCallsInModelOrder) {
  std::string out;
  ASSERT_EQ(generate("group m00002 from=E_p\n" + kCompiledP + kDescribedPq + kDescribedQq +
                         "group m00003 from=E_w\n" + kCompiledW,
                     out),
            0)
      << out;
  const std::string g2 = file_of(out, "t_equations_m00002.cpp"), g3 = file_of(out, "t_equations_m00003.cpp");
  ASSERT_FALSE(g2.empty()) << out;
  ASSERT_FALSE(g3.empty()) << out;
  const char* order[] = {"void s00001(SubmatrixPass& pass, std::string& errmes) {",
                         "constexpr std::string_view me = \"M00002\";",
                         "ovto1(R\"(\\n Equation '%t')\", \"E_p\", 0, errmes);",
                         "  s00001(pass, errmes);\n  if (failed(errmes)) return peret(me, errmes);\n",
                         "  described(pass, 1, 2, 1, {1, 2}, errmes);  // q, V\n",
                         "ovto1(R\"(\\n Equation '%t')\", \"E_q\", 0, errmes);",
                         "  kgcsm2(pass, 2, 2, {1, 1, 1, 1, 1, 1, 1}, {}, errmes);  // q\n",
                         "void m00002("};
  std::size_t at = 0;
  for (const char* piece : order) {
    const auto next = g2.find(piece, at);
    ASSERT_NE(next, std::string::npos) << piece << "\n" << g2;
    at = next;
  }
  EXPECT_EQ(g2.find("s00004"), std::string::npos);
  EXPECT_NE(g3.find("  s00004(pass, errmes);"), std::string::npos);
  EXPECT_EQ(g3.find("described("), std::string::npos);
  // The group hands the count of shock records back after its calls.
  EXPECT_NE(g2.find("  run(pass, errmes);\n  nrhsrec = pass.nrhsrec;\n}"), std::string::npos);
  const std::string h = file_of(out, "t_groups.h");
  EXPECT_NE(h.find("using EquationGroupRoutine = decltype(m00002);"), std::string::npos) << h;
  EXPECT_NE(h.find("inline constexpr std::array<EquationGroupRoutine*, 2> equation_groups{\n    &m00002, &m00003};"),
            std::string::npos)
      << h;
}

// A compiled routine opens with its rows and terms as the description writes them, and every
// line that uses an element of an array names the array's coefficient; so does a formula.
TEST_F(EquationGroupsCodegen, RoutinesOpenWithTheirTermsAndNameTheirArrays) {
  std::string out;
  ASSERT_EQ(generate("group m00002 from=E_w\n" + kCompiledW, out), 0) << out;
  const std::string g = file_of(out, "t_equations_m00002.cpp");
  EXPECT_NE(g.find("// E_w on w, rows (r,R)\n//   within (c,C) column (r): V(c,r)\nvoid s00004("), std::string::npos) << g;
  const std::size_t term = g.find("sm.term(");
  ASSERT_NE(term, std::string::npos) << g;
  EXPECT_NE(g.find("  // k1 V\n", term), std::string::npos) << g;
  const std::string st = file_of(out, "t_statements.cpp");
  EXPECT_NE(st.find("sum1 = sum1 + c00001[(x_c - 1) + (x_k - 1) * c00001_s2];  // c00001 V\n"), std::string::npos) << st;
  EXPECT_NE(st.find("c00002[(x_c - 1)] = sum1;  // c00002 S\n"), std::string::npos) << st;
}

TEST_F(EquationGroupsCodegen, Faults) {
  struct Case {
    std::string body;
    const char* fault;
  };
  const Case cases[] = {
      {"group m00003 from=E_p\n" + kCompiledP, ":23: the next equation group is written: group m00002 from=EQUATION"},
      {"group m00002 E_p\n" + kCompiledP, ":23: the next equation group is written: group m00002 from=EQUATION"},
      {"group m00002 from=E_q\ngroup m00003 from=E_p\n", ":24: equation groups begin at equations in model order"},
      {"group m00002 from=E_x\n", ":23: unknown equation 'E_x'"},
      {"group m00002 from=E_q\n" + kCompiledP, ":24: the submatrix's equation comes before the first equation group"},
      {"group m00002 from=E_p\ngroup m00003 from=E_w\n" + kCompiledW + kDescribedQq,
       ":27: the submatrix's equation belongs to an earlier equation group"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_NE(generate(c.body, out), 0) << c.body;
    EXPECT_NE(out.find(c.fault), std::string::npos) << c.body << "\n" << out;
  }
}

}  // namespace
