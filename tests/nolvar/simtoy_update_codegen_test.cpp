// modelgen's backsolve and update routines from small descriptions: the forms of the change, the
// guarded division of a backsolve, the range check after an update, and the faults that stop the
// generator, each with its line.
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
    "program t\ngenerated \"at 10:45:37 on 22-SEP-2017\"\nflags 2 3 8\n"                   // 1-3
    "file data \"Data\" name=t.har type=old form=h updated=y\n"                              // 4
    "set C \"Goods\" elements=a,b\nset R \"Regions\" elements=x,y,z\n"                        // 5-6
    "coefficient V real (C,R) \"V\" updated\ncoefficient S real (C) \"S\"\n"                  // 7-8
    "variable p (C) \"p\"\nvariable q (C) \"q\"\nvariable w (C) \"w\"\n"                      // 9-11
    "variable z (C) \"z\" status=b\nequation E_z (C) \"E_z\" status=s\n"                      // 12-13
    "phase BCBC\ngroup m00001\nset-action C\nset-action R\n"                                  // 14-17
    "read V file=data header=VVAL\nformula kal=30 (all,c,C) S(c) = SUM(k,R,V(c,k))\n";      // 18-19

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

class SolutionCodegen : public MessageTest {};

// The change of a percentage-change update: one variable times the current value, rounded, then
// divided by 100; several, each divided by 100, added from the right, times the current value. A
// change update takes its right-hand side as it stands.
TEST_F(SolutionCodegen, FormsOfTheChange) {
  struct Case {
    const char* update;
    const char* change;
  };
  const Case cases[] = {
      {"type=p : kal=40 (all,k,R)(all,c,C) V(c,k) = p(c)",
       "u00001[(x_c - 1) + (x_k - 1) * z1] = (c00001[(x_c - 1) + (x_k - 1) * z1] * v00001[(x_c - 1)]) / "
       "100.0f;"},
      {"type=p : kal=40 (all,k,R)(all,c,C) V(c,k) = p(c) * q(c) * w(c)",
       "u00001[(x_c - 1) + (x_k - 1) * z1] = (v00001[(x_c - 1)] / 100.0f + (v00002[(x_c - 1)] / 100.0f + "
       "v00003[(x_c - 1)] / 100.0f)) * c00001[(x_c - 1) + (x_k - 1) * z1];"},
      {"type=c : kal=40 (all,k,R)(all,c,C) V(c,k) = 0.5 * q(c)",
       "u00001[(x_c - 1) + (x_k - 1) * z1] = (0.5f * v00002[(x_c - 1)]);"},
  };
  for (const Case& c : cases) {
    std::string code;
    ASSERT_EQ(generate(std::string("phase BUPD\nupdate ") + c.update + "\nwrite V file=data header=VVAL update\n",
                       code),
              0)
        << code;
    EXPECT_NE(code.find(c.change), std::string::npos) << c.update << "\n" << code;
    // kguda turns the change into the updated values, with the statement's kind letter.
    EXPECT_NE(code.find(std::string("1, '") + (c.update[5] == 'p' ? "p" : "c") + "', errmes);"),
              std::string::npos)
        << c.update;
  }
}

// A backsolve that divides: a zero divisor gives 1, and its first occurrence, with the index, is
// kept for the arithmetic error report of problem 2.
TEST_F(SolutionCodegen, BacksolveWithAGuardedDivision) {
  std::string code;
  ASSERT_EQ(generate("phase BBSL\nbacksolve equation=E_z : (all,c,C) z(c) = 50 * q(c) / S(c)\n", code), 0)
      << code;
  EXPECT_NE(code.find("aritherror::currentaction2 = pad(\" using equation \\\"E_z\\\"\", 120);"),
            std::string::npos)
      << code;
  EXPECT_NE(code.find("aritherror::currentigtp = \"bs\";"), std::string::npos);
  EXPECT_NE(code.find("    if (den2 != 0.0f) {\n      q3 = num1 / den2;\n    } else if (ier == 0) {"),
            std::string::npos)
      << code;
  EXPECT_NE(code.find("aritherror::errorindval[0] = static_cast<std::int32_t>(x_c);"), std::string::npos);
  EXPECT_NE(code.find("      ier = 2;"), std::string::npos);
  EXPECT_NE(code.find("v00004[(x_c - 1)] = q3;"), std::string::npos);
  // The group announces the statement, checks its kind record and hands it the arrays.
  EXPECT_NE(code.find("ovto2(\" Backsolving for variable '%t'\", \" using equation '%t'\", \"z\", \"E_z\", 0, 0, "
                      "errmes);"),
            std::string::npos);
  EXPECT_NE(code.find("statement_kind(axsun, \"bs\", 5, errmes);\n  if (failed(errmes)) return peretm(me, errmes);"),
            std::string::npos)
      << code;
  // A kind record that cannot be read, or is another statement's, is found by the group: the
  // reading helper starts no traceback of its own.
  EXPECT_EQ(code.find("STATEMENT_KIND"), std::string::npos);
}

// A range check after an update tests the updated values and ends the group when the continue
// flag is cleared.
TEST_F(SolutionCodegen, RangeCheckOfTheUpdatedValues) {
  std::string code;
  ASSERT_EQ(generate("phase BUPD\nupdate type=p : kal=40 (all,k,R)(all,c,C) V(c,k) = p(c)\n"
                     "write V file=data header=VVAL update\nrange V GE 0 when=u\n",
                     code),
            0)
      << code;
  EXPECT_NE(code.find("kgpcuv(\"kg\", run, axsun, std::span<const float>(u, static_cast<std::size_t>(n)), 1, "
                      "inrange, rtsiok,"),
            std::string::npos)
      << code;
  EXPECT_NE(code.find("    if (rtsiok == 0) return;"), std::string::npos);
}

// Two updates of a coefficient in a row are its parts: the first clears the changes, each
// writes its own, only the last applies them; the echoes of both come before either runs; the
// groups follow the group lines.
TEST_F(SolutionCodegen, AnUpdateInPartsAndGroupLines) {
  std::string code;
  ASSERT_EQ(generate("phase BBSL\ngroup m00003\nbacksolve equation=E_z : (all,c,C) z(c) = q(c)\n"
                     "phase BUPD\ngroup m00004\nupdate type=p : kal=40 (all,k,R)(all,c,C) V(c,k) = p(c)\n"
                     "update type=p : kal=41 (all,k,R)(all,c,C) V(c,k) = q(c)\nwrite V file=data header=VVAL update\n",
                     code),
            0)
      << code;
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = code.find(what); at != std::string::npos; at = code.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("ovcvar(whole, std::span<float>(u00001, static_cast<std::size_t>(1 * z1 * z2)), 0.0f, "
                  "Sizes7{1, 1, 1, 1, 1, 1, 1}, whole, errmes);"),
            1u)
      << code;
  EXPECT_EQ(count("  kguda("), 1u);
  EXPECT_EQ(count("u00001[(x_c - 1) + (x_k - 1) * z1] = "), 2u);
  EXPECT_LT(code.find("ovcvar(whole"), code.find("v00001[(x_c - 1)]) / 100.0f;"));
  EXPECT_LT(code.find("v00002[(x_c - 1)]) / 100.0f;"), code.find("  kguda("));
  // Both parts are echoed before the first of them runs.
  EXPECT_EQ(count("ovto1(\" Update of '%t'\", \"V\", 0, errmes);"), 2u) << code;
  EXPECT_LT(code.rfind("ovto1(\" Update of '%t'\", \"V\""), code.find("statement_kind(axsun, \"ud\"")) << code;
  EXPECT_NE(code.find("void m00003([[maybe_unused]] std::int32_t icol, std::string& errmes) {"), std::string::npos);
  EXPECT_NE(code.find("void m00004("), std::string::npos);
}

TEST_F(SolutionCodegen, Faults) {
  struct Case {
    const char* body;
    const char* fault;
  };
  const Case cases[] = {
      {"phase BBSL\nbacksolve (all,c,C) z(c) = q(c)\n",
       ":21: a backsolve of a program with code names its equation (equation=)"},
      {"phase BUPD\nupdate type=p : kal=40 (all,k,R)(all,c,C) V(c,k) = p(c)\n",
       ":21: an update is followed by the write of its updated values (write ... update)"},
      {"phase BUPD\nupdate type=p : kal=40 (all,c,C)(all,k,R) V(c,k) = p(c)\n"
       "write V file=data header=VVAL update\n",
       ":21: code cannot be generated for this update: an update runs over the whole coefficient, its "
       "last index outermost"},
      {"phase BUPD\nupdate type=p : kal=40 (all,k,R)(all,c,C) V(c,k) = p(c) + q(c)\n"
       "write V file=data header=VVAL update\n",
       ":21: code cannot be generated for this update: a percentage-change update is a product of "
       "variables"},
      {"phase BUPD\nupdate type=p : (all,k,R)(all,c,C) V(c,k) = p(c)\nwrite V file=data header=VVAL update\n",
       ":21: code cannot be generated for this update: an update of a program with code needs kal="},
      {"phase BBSL\nbacksolve equation=E_z : (all,c,C) z(S(c)) = q(c)\n",
       ":21: 'S' is not a mapping"},
      {"phase BBSL\ngroup m00003\nbacksolve equation=E_z : (all,c,C) z(c) = q(c)\ngroup m00005\n",
       ":23: a backsolve or update group is mNNNNN, in turn"},
      {"phase BUPD\nupdated-set C file=data header=SETC\n", ":21: an updated set belongs to an update group"},
      {"phase BUPD\ngroup m00002\nupdated-set C file=data header=SETC5\n",
       ":22: an updated set is written: updated-set SET file=FILE header=HEAD"},
      // Two parts of one update, then a third part after another statement: the write follows
      // only the last of the first two.
      {"phase BUPD\nupdate type=p : kal=40 (all,k,R)(all,c,C) V(c,k) = p(c)\n"
       "update type=p : kal=41 (all,k,R)(all,c,C) V(c,k) = q(c)\nrange V GE 0 when=u\n",
       ":22: an update is followed by the write of its updated values (write ... update)"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_NE(generate(c.body, out), 0) << c.body;
    EXPECT_NE(out.find(c.fault), std::string::npos) << c.body << "\n" << out;
  }
}

}  // namespace
