// The arithmetic error report of the toy model's share formula: the failing division is found
// again in the stored expression and its numerator and denominator are printed before the whole
// statement.
#include <algorithm>
#include <filesystem>

#include "data_test_support.h"

#include "platform/fileio.h"
#include "platform/records.h"
#include "statements/arith_report.h"
#include "tables/aux_files.h"
#include "messages/aux_identity.h"
#include "tables/aux_statement_file.h"
#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"

namespace {

// The toy model's generated files must already be in the build directory under this stem.
const std::string kStem = std::string(ORVANTA_BINARY_DIR) + "/toy/toy";
const std::string kToyTime = "at 10:45:37 on 22-SEP-2017";

// Stands in for the routine that writes values. It does nothing and reports no error, so the test
// needs no assertion-failure file.
void no_values(std::string_view, std::string_view, std::int32_t, std::int32_t, std::string_view,
               std::string_view, std::string&) {}

// Works on the real files of the toy model. read_tables must run first: it opens both units and
// loads the names with which the expression is printed. to_first_formula then places the statement
// file for kgier.
class ToyArithReport : public DataFileTest {
 protected:
  void read_tables() {
    ovbas1::programfullpathnameknown = 1;
    ovbas1::programfullpathname = pad(kStem, 512);
    std::string xs = "toy", xt = "toy", e;
    std::int32_t xsop = 0, xtop = 0, cprun = 1;
    kgoaxf("kg", xs, xt, xs_, xt_, xsop, xtop, 0, e);
    ASSERT_EQ(e, "");
    kgraxs(xs_, auxid::axs_version, h_, cprun, e);
    ASSERT_EQ(e, "");
    // The table sizes come from the header just read, so allocation has to follow kgraxs and
    // precede the reads that fill the tables.
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    ASSERT_EQ(e, "");
    std::string axttime(40, ' ');
    kgcaxd("kg", h_.created, axttime, xt_, kToyTime, e);
    kgcgrn(xt_, e);
    kgrxt0(xt_, e);
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    kgrxt1(xt_, "kg", created, h_.flag(2), h_.flag(5) ? 1 : 0, nucs, e);
    kgrxmf(xt_, e);
    kgrxt2(xt_, "kg", h_.flag(2), h_.flag(5) ? 1 : 0, h_.ncsmvc, e);
    ASSERT_EQ(e, "");
  }
  // Leaves the statement file just after the kind record of the first formula.
  void to_first_formula() {
    std::vector<std::uint8_t> r;
    std::string iomsg;
    for (;;) {
      ASSERT_EQ(platform::unit_read_record(xs_, r, iomsg), 0) << iomsg;
      // A kind record is 10 bytes long with four blanks before the kind. The length is tested
      // first, so the six bytes compared are sure to exist. If no formula turns up, the read fails
      // at the end of the file and the assertion ends the loop.
      if (r.size() == 10 && std::string(r.begin(), r.begin() + 6) == "    fm") return;
    }
  }
  std::int32_t xs_ = 0, xt_ = 0;
  AxsHeader h_;
};

TEST_F(ToyArithReport, DivisionInTheShareFormula) {
  read_tables();
  to_first_formula();
  kgierio::write_values = no_values;
  aritherror::currentaction = pad(R"(formula for coefficient "SHR")", 120);
  aritherror::currentaction2 = pad("at line 36 in the model description", 120);
  aritherror::currentigtp = "fm";
  // Selects the division to be looked up in the stored expression; the share formula has just one.
  aritherror::errordivno = 1;
  aritherror::numactiveind = 0;
  std::string e;
  start();
  kgier(2, xs_, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Division by zero");
  const std::vector<std::string> want = {
      "     Expression for numerator is:",
      "      V(c,r)",
      "     Expression for the denominator is:",
      "      SUM(k,COM,V(k,r))",
      "     Expression being evaluated is:",
      "      (ALL,c,COM) (ALL,r,REG) SHR(c,r) = V(c,r) / SUM(k,COM,V(k,r))"};
  auto at = lines.begin();
  for (const auto& w : want) {
    // Each search starts where the last one ended, so the lines must come in this order, though
    // others may stand between them. Whole lines are compared, leading blanks included.
    at = std::find(at, lines.end(), w);
    ASSERT_NE(at, lines.end()) << w << "\n" << ::testing::PrintToString(lines);
  }
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "  [Extra info about the error not found in KLRWOV2]"),
            lines.end());
}

}  // namespace
