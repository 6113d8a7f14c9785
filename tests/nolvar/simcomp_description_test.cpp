// The complementarities of a model description as the run reads them: the count in the
// Auxiliary Statement file's header, and the 63-character texts and eleven integers of each in
// the Auxiliary Table file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"
#include "support/ordinary_run.h"
#include "messages/aux_identity.h"
#include "tables/aux_statement_file.h"
#include "tables/simulation_modules.h"

namespace {

using namespace simtoy_run;

class SimcompDescription : public SimtoyProgram {
 protected:
  // The test model with the declarations the complementarities name and the lines given.
  std::string model(const std::string& lines) {
    std::ifstream in(std::string(ORVANTA_FIXTURES) + "/simtoy/simtoy.model");
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const std::string decl =
        "coefficient XL real (COM) \"Levels of x\"\n"
        "coefficient EL real (COM) \"Levels of the expression\"\n"
        "coefficient LB real (COM) \"Lower bound\"\n"
        "variable x (COM) \"Complementarity variable\" levels=XL\n"
        "variable ex (COM) \"Expression\" levels=EL\n"
        "variable dum (COM) \"Dummy\"\n"
        "variable lbm (COM) \"Move of the lower bound\"\n"
        "equation E_cq@L (COM) \"Lower bound of cq\"\n";
    const auto at = text.find("\nphase BCBC\n");
    EXPECT_NE(at, std::string::npos);
    text.insert(at + 1, decl + lines + "\n");
    return text;
  }
  // modelgen on the description; its exit status and what it printed.
  Outcome generate(const std::string& text) {
    std::ofstream("comp.model") << text;
    const std::vector<std::string> gen = {std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen", "comp.model",
                                          "--axs", "comp.axs", "--axt", "comp.axt"};
    int pid = 0;
    std::string message;
    Outcome o;
    if (platform::spawn_background(gen, "gen.txt", pid, message) != 0) {
      ADD_FAILURE() << message;
      return o;
    }
    while (!platform::child_ended(pid, o.rc)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    o.out = text_of("gen.txt");
    return o;
  }
  // The last n bytes of a header's last record on the table file: its values.
  std::string tail(const std::string& header, std::size_t n) {
    const auto r = records_of("comp.axt");
    const Record* last = nullptr;
    for (const Record& x : r)
      if (x.header == header && x.bytes != header) last = &x;
    if (last == nullptr || last->bytes.size() < n) {
      ADD_FAILURE() << "no values at " << header;
      return {};
    }
    return last->bytes.substr(last->bytes.size() - n);
  }
};

std::string text63(const std::string& head, const std::string& name, const std::string& lower,
                   const std::string& upper) {
  auto field = [](std::string s) {
    s.resize(20, ' ');
    return s;
  };
  return head + field(name) + field(lower) + field(upper);
}

// Coefficients 1-4 and variables 1-3 are the test model's own: XL, EL and LB are coefficients 5, 6
// and 7, and x, ex, dum and lbm variables 4 to 7.
TEST_F(SimcompDescription, TheTablesOfTheComplementarities) {
  const Outcome o = generate(model(
      "complementarity cq type=L lower=LB variable-levels=XL expression-levels=EL variable=x "
      "expression=ex dummy=dum lower-variable=lbm\n"
      "complementarity cu type=U upper=2.5 variable-levels=XL expression-levels=EL variable=x "
      "expression=ex dummy=dum\n"
      "complementarity cb type=B lower=-1 upper=LB variable-levels=EL expression-levels=XL variable=ex "
      "expression=x dummy=dum\n"));
  ASSERT_EQ(o.rc, 0) << o.out;
  const std::string texts = tail("CPCH", 3 * 63);
  EXPECT_EQ(texts, text63("La ", "cq", "LB", "") + text63("U s", "cu", "", "2.5") +
                       text63("Bsa", "cb", "-1", "LB"));
  const std::string ints = tail("CPIN", 33 * 4);
  std::vector<std::int32_t> cpin(33, 0);
  if (ints.size() == 33 * 4) std::memcpy(cpin.data(), ints.data(), ints.size());
  EXPECT_EQ(cpin, (std::vector<std::int32_t>{5, 6, 4, 5, 7, 0, 6, 0, 7, 0, 0,  //
                                             5, 6, 4, 5, 0, 0, 6, 0, 0, 0, 0,  //
                                             6, 5, 5, 4, 0, 7, 6, 0, 0, 0, 0}));

  // The count as the run's reader of the statement file's header takes it; the run with its
  // complementarity runs is kept.
  test_support::ordinary_run_settings();
  const std::int32_t u = test_support::open_binary_unit("comp.axs", false, false);
  AxsHeader h;
  std::int32_t cprun = 1;
  std::string e;
  kgraxs(u, auxid::axs_version, h, cprun, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvcomp::NUMCP, 3);
  EXPECT_EQ(cprun, 1);
}

// What a complementarity line must hold.
TEST_F(SimcompDescription, FaultsOfTheLine) {
  const std::string rest = " variable-levels=XL expression-levels=EL variable=x expression=ex dummy=dum";
  struct Case {
    std::string line;
    const char* fault;
  };
  const Case cases[] = {
      {"complementarity c1 type=L" + rest, "a complementarity of type L needs its lower bound"},
      {"complementarity c1 type=U lower=1 upper=2" + rest, "a complementarity of type U has no lower bound"},
      {"complementarity c1 type=X lower=1" + rest, "complementarity type must be L, U or B"},
      {"complementarity c1 type=L lower=1 lower-variable=lbm" + rest,
       "a lower bound that is a number does not move"},
      {"complementarity c1 type=L lower=NOSUCH" + rest, "unknown coefficient 'NOSUCH'"},
      {"complementarity c1 type=L lower=1 variable-levels=XL expression-levels=EL variable=x expression=ex",
       "a complementarity needs dummy=VAR"},
      {"complementarity c1 type=L lower=1 dummy=zz" + rest.substr(0, rest.find(" dummy")),
       "unknown variable 'zz'"},
      {"complementarity name_of_twenty_one_ch type=L lower=1" + rest,
       "complementarity name 'name_of_twenty_one_ch' must have 1 to 20 characters"},
      {"complementarity c1 type=L lower=1" + rest + "\ncomplementarity C1 type=L lower=1" + rest,
       "complementarity 'C1' declared twice"},
  };
  for (const Case& c : cases) {
    const Outcome o = generate(model(c.line + "\n"));
    EXPECT_NE(o.rc, 0) << c.line;
    EXPECT_NE(o.out.find(c.fault), std::string::npos) << c.line << "\n" << o.out;
  }
}

}  // namespace
